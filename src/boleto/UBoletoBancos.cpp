#include "boleto/UBoletoBancos.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"

#include <QHash>

#include <initializer_list>

namespace {

// One registration routine per bank unit of boleto/bancos/, run once before
// the first look-up.
const std::initializer_list<void (*)()> registrosDoPrograma = {};

QHash<QString, FabricaBanco> &registro()
{
    static QHash<QString, FabricaBanco> fabricas;
    static const bool preenchido = [] {
        for (auto registrar : registrosDoPrograma)
            registrar();
        return true;
    }();
    Q_UNUSED(preenchido);
    return fabricas;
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
    registro().insert(Nome, std::move(Fabrica));
}

std::unique_ptr<TBoletoBancoClasse> CriarClasseBanco(const QString &Nome)
{
    const auto &fabricas = registro();
    const auto it = fabricas.constFind(Nome);
    return it == fabricas.cend() ? nullptr : (*it)();
}

QStringList ClassesBancoRegistradas()
{
    QStringList nomes = registro().keys();
    nomes.sort();
    return nomes;
}

QString CodigoBancoFormatado(const QString &Codigo)
{
    return FormatarCampo(Codigo, 3, false, QLatin1Char('0'));
}

QString NomeClasseBanco(const QString &CodigoTresDigitos)
{
    return QStringLiteral("TBoletoBanco") + CodigoTresDigitos;
}

std::unique_ptr<TBoletoBancoClasse> ClasseComOperacao(const QString &Nome, OperacaoBanco Operacao,
                                                      const QString &semClasse, const QString &semOperacao)
{
    auto classe = CriarClasseBanco(Nome);
    if (!classe)
        throw EBoleto(semClasse);
    if (!classe->Operacoes().testFlag(Operacao))
        throw EBoleto(semOperacao);
    return classe;
}
