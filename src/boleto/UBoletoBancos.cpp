#include "boleto/UBoletoBancos.h"

#include "boleto/UBoletoErro.h"
#include "boleto/bancos/UCob000.h"
#include "boleto/bancos/UCob001.h"
#include "boleto/bancos/UCob033.h"
#include "boleto/bancos/UCob041.h"
#include "boleto/bancos/UCob085.h"
#include "boleto/bancos/UCob104.h"
#include "boleto/bancos/UCob237.h"
#include "boleto/bancos/UCob275.h"
#include "boleto/bancos/UCob341.h"
#include "boleto/bancos/UCob356.h"
#include "boleto/bancos/UCob399.h"
#include "boleto/bancos/UCob409.h"
#include "boleto/bancos/UCob748.h"
#include "boleto/bancos/UCob756.h"
#include "boleto/bancos/UCob999.h"
#include "boleto/UBoletoFuncoes.h"
#include "platform/core/Digitos.h"

#include <QHash>

#include <array>
#include <initializer_list>

namespace {

// One registration routine per bank unit of boleto/bancos/, run once before
// the first look-up.
const std::initializer_list<void (*)()> registrosDoPrograma = {RegistrarBanco000, RegistrarBanco001, RegistrarBanco033,
                                                               RegistrarBanco041, RegistrarBanco085, RegistrarBanco104, RegistrarBanco237,
                                                               RegistrarBanco275, RegistrarBanco341, RegistrarBanco356, RegistrarBanco399,
                                                               RegistrarBanco409, RegistrarBanco748, RegistrarBanco756, RegistrarBanco999};

// A function, not a static: bank units may register during static start-up.
QString prefixoClasse()
{
    return QStringLiteral("TBoletoBanco");
}

struct Registro
{
    QHash<QString, FabricaBanco> porNome;
    // One instance per bank code, made on first use: the classes keep no
    // state, so the engine's look-ups (two per slip) build none each time.
    QHash<QString, std::shared_ptr<const TBoletoBancoClasse>> porCodigo;
    // The same instances by the code's number, so that a slip's look-ups
    // hash no text; emptied by every registration.
    std::array<const TBoletoBancoClasse *, 1000> porNumero{};
};

// The number of a code of three digits, or -1.
int numeroCodigo(const QString &Codigo)
{
    if (Codigo.size() != 3)
        return -1;
    const QChar *c = Codigo.constData();
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        if (c[i] < u'0' || c[i] > u'9')
            return -1;
        n = n * 10 + (c[i].unicode() - u'0');
    }
    return n;
}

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
    r.porNumero.fill(nullptr);
    if (Nome.startsWith(prefixoClasse()))
        r.porCodigo.remove(Nome.mid(prefixoClasse().size()));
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

const TBoletoBancoClasse *ClasseComOperacao(const QString &CodigoTresDigitos, OperacaoBanco Operacao, const char *semClasse,
                                            const char *semOperacao, const QString &CodigoMostrado)
{
    Registro &r = registro();
    const int numero = numeroCodigo(CodigoTresDigitos);
    if (numero >= 0) {
        const TBoletoBancoClasse *classe = r.porNumero[std::size_t(numero)];
        if (classe && classe->Operacoes().testFlag(Operacao))
            return classe;
    }
    const QString &mostrado = CodigoMostrado.isEmpty() ? CodigoTresDigitos : CodigoMostrado;
    auto it = r.porCodigo.find(CodigoTresDigitos);
    if (it == r.porCodigo.end()) {
        const auto fabrica = r.porNome.constFind(NomeClasseBanco(CodigoTresDigitos));
        if (fabrica == r.porNome.cend())
            throw EBoleto(QString::fromUtf8(semClasse).arg(mostrado));
        it = r.porCodigo.insert(CodigoTresDigitos, std::shared_ptr<const TBoletoBancoClasse>((*fabrica)()));
    }
    const TBoletoBancoClasse *classe = it->get();
    if (!classe)
        throw EBoleto(QString::fromUtf8(semClasse).arg(mostrado));
    if (numero >= 0)
        r.porNumero[std::size_t(numero)] = classe;
    if (!classe->Operacoes().testFlag(Operacao))
        throw EBoleto(QString::fromUtf8(semOperacao).arg(mostrado));
    return classe;
}
