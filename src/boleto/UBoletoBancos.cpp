#include "boleto/UBoletoBancos.h"

#include "boleto/UBoletoErro.h"
#include "boleto/bancos/UCob000.h"
#include "boleto/UBoletoFuncoes.h"
#include "platform/core/Digitos.h"

#include <QHash>

#include <initializer_list>

namespace {

// One registration routine per bank unit of boleto/bancos/, run once before
// the first look-up.
const std::initializer_list<void (*)()> registrosDoPrograma = {RegistrarBanco000};

// A function, not a static: bank units may register during static start-up.
QString prefixoClasse()
{
    return QStringLiteral("TBoletoBanco");
}

struct Registro
{
    QHash<QString, FabricaBanco> porNome;
    // The same factories by what follows the prefix: the engine's look-ups
    // by bank code need not build the name each time.
    QHash<QString, FabricaBanco> porCodigo;
};

Registro &armazenamento()
{
    static Registro r;
    return r;
}

// The registrations of the program's banks are made on first use; they add
// to the storage directly, since this routine is still filling it.
Registro &registro()
{
    Registro &r = armazenamento();
    static const bool preenchido = [] {
        for (auto registrar : registrosDoPrograma)
            registrar();
        return true;
    }();
    Q_UNUSED(preenchido);
    return r;
}

[[noreturn]] void naoOferecida()
{
    throw EBoleto(QStringLiteral("Operação não oferecida pela classe do banco"));
}

} // namespace

QString TBoletoBancoClasse::GetNomeBanco() const { naoOferecida(); }
quint8 TBoletoBancoClasse::GetImagem() const { naoOferecida(); }
QString TBoletoBancoClasse::CalcularDigitoNossoNumero(const TBoletoTitulo &) const { naoOferecida(); }
QString TBoletoBancoClasse::GetCampoLivreCodigoBarra(const TBoletoTitulo &) const { naoOferecida(); }
void TBoletoBancoClasse::FormatarBoleto(TBoletoTitulo &, QString &, QString &, QString &, QString &) const { naoOferecida(); }
bool TBoletoBancoClasse::GerarRemessa(TBoletoRemessa &, QStringList &) const { naoOferecida(); }
bool TBoletoBancoClasse::LerRetorno(TBoletoRemessa &, const QStringList &) const { naoOferecida(); }

void RegistrarClasseBanco(const QString &Nome, FabricaBanco Fabrica)
{
    Registro &r = armazenamento();
    if (Nome.startsWith(prefixoClasse()))
        r.porCodigo.insert(Nome.mid(prefixoClasse().size()), Fabrica);
    r.porNome.insert(Nome, std::move(Fabrica));
}

std::unique_ptr<TBoletoBancoClasse> CriarClasseBanco(const QString &Nome)
{
    const auto &fabricas = registro().porNome;
    const auto it = fabricas.constFind(Nome);
    return it == fabricas.cend() ? nullptr : (*it)();
}

QStringList ClassesBancoRegistradas()
{
    QStringList nomes = registro().porNome.keys();
    nomes.sort();
    return nomes;
}

QString CodigoBancoFormatado(const QString &Codigo)
{
    if (Codigo.size() == 3 && SoDigitos(Codigo))
        return Codigo;
    return FormatarCampo(Codigo, 3, false, QLatin1Char('0'));
}

QString NomeClasseBanco(const QString &CodigoTresDigitos)
{
    return prefixoClasse() + CodigoTresDigitos;
}

std::unique_ptr<TBoletoBancoClasse> ClasseComOperacao(const QString &CodigoTresDigitos, OperacaoBanco Operacao,
                                                      const char *semClasse, const char *semOperacao,
                                                      const QString &CodigoMostrado)
{
    const QString &mostrado = CodigoMostrado.isEmpty() ? CodigoTresDigitos : CodigoMostrado;
    const auto &fabricas = registro().porCodigo;
    const auto it = fabricas.constFind(CodigoTresDigitos);
    auto classe = it == fabricas.cend() ? nullptr : (*it)();
    if (!classe)
        throw EBoleto(QString::fromUtf8(semClasse).arg(mostrado));
    if (!classe->Operacoes().testFlag(Operacao))
        throw EBoleto(QString::fromUtf8(semOperacao).arg(mostrado));
    return classe;
}
