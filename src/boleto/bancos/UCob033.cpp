/*
 * Works out bank 033's slip values and sends file work to the code for the right layout. The
 * printed number, its check digit and the bar code's free field all start from NossoNumero7, so
 * they agree on the same seven digits. A remittance goes by the layout set in the TBoletoRemessa,
 * while a return goes through LerRetornoPorTamanho, which is handed one reader per layout.
 * RegistrarBanco033 enters the class under its bank code.
 */
#include "boleto/bancos/UCob033.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Textos033.h"

namespace {

QString zeros(const QString &texto, int tamanho) { return FormatarCampo(texto, tamanho, false, u'0'); }

QString numero7(const TBoletoTitulo &t) { return banco033::NossoNumero7(t); }

} // namespace

namespace banco033 {

const QString &Codigo()
{
    static const QString c = QStringLiteral("033");
    return c;
}

const QString &Nome()
{
    static const QString n = QStringLiteral("BANESPA");
    return n;
}

// The digit covers seven digits while the slip shows twelve: a longer number
// would be printed whole but checked by its last seven, so the bank would
// credit another title.
QString NossoNumero7(const TBoletoTitulo &t)
{
    QString n = t.NossoNumero.trimmed();
    // One character is left standing, so "000" ends as "0" rather than as an empty text.
    while (n.size() > 1 && n.front() == u'0')
        n.remove(0, 1);
    // The zeros go before the length test: "000001234567" passes as "1234567", while "12345678" is
    // refused.
    if (n.size() > 7)
        throw EBoleto(QStringLiteral("Banco 033, título %1: o nosso número passa de 7 dígitos").arg(t.NossoNumero));
    return zeros(n, 7);
}

} // namespace banco033

OperacoesBanco TBoletoBanco033::Operacoes() const
{
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
}

QString TBoletoBanco033::GetNomeBanco() const
{
    return banco033::Nome();
}

quint8 TBoletoBanco033::GetImagem() const
{
    return 12;
}

QString TBoletoBanco033::CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const
{
    return Modulo11(numero7(Titulo), 9, false);
}

QString TBoletoBanco033::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    const QString carteira = Titulo.Carteira.trimmed();
    if (carteira.size() != 3)
        throw EBoleto(QStringLiteral("Banco 033, título %1: a carteira \"%2\" não tem três caracteres")
                          .arg(Titulo.NossoNumero, Titulo.Carteira));
    // The parts add up to 1 + 7 + 12 + 1 + 1 + 3 = 25 positions, so a wallet of another length
    // would shift or shorten the field. In the twelve positions of the number, five zeros stand
    // before its seven digits.
    return u'9' + zeros(Titulo.Cedente.CodigoCedente, 7) + zeros(numero7(Titulo), 12) + Titulo.GetDigitoNossoNumero()
        + u'0' + carteira;
}

void TBoletoBanco033::FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero,
                                     QString &Carteira, QString &EspecieDocumento) const
{
    const TBoletoCedente &cedente = Titulo.Cedente;
    AgenciaCodigoCedente = zeros(cedente.ContaBancaria.CodigoAgencia, 4) + u'-' + cedente.ContaBancaria.DigitoAgencia + u'/'
        + zeros(cedente.CodigoCedente, 7);
    NossoNumero = zeros(numero7(Titulo), 12) + u'-' + Titulo.GetDigitoNossoNumero();
    Carteira = FormatarCampo(Titulo.Carteira, 3, true, u' ');
    // This bank gives the slip no document kind; clearing drops whatever the caller's string held.
    EspecieDocumento.clear();
}

QString TBoletoBanco033::VerificaOcorrenciaOriginal(const QString &Codigo, TLayoutArquivo Layout)
{
    return banco033::TextoOcorrencia(Codigo, Layout);
}

QString TBoletoBanco033::VerificaMotivoRejeicaoComando(const QString &Ocorrencia, const QString &Motivo, TLayoutArquivo Layout)
{
    return banco033::TextoMotivo(Ocorrencia, Motivo, Layout);
}

bool TBoletoBanco033::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    switch (Remessa.LayoutArquivo) {
    case laCNAB240: return GerarRemessaCNAB240(Remessa, Arquivo);
    case laCNAB400: return GerarRemessaCNAB400(Remessa, Arquivo);
    // An unknown layout leaves Arquivo untouched. Naming the value instead of using a default lets
    // the compiler warn when the enum gains a layout.
    case laOutro: break;
    }
    return false;
}

bool TBoletoBanco033::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // The 240 reader comes first and the 400 reader second. Both have the same signature, so
    // swapping them would still compile.
    return LerRetornoPorTamanho(
        Retorno, Arquivo, [this](TBoletoRemessa &r, const QStringList &a) { return LerRetornoCNAB240(r, a); },
        [this](TBoletoRemessa &r, const QStringList &a) { return LerRetornoCNAB400(r, a); });
}

QList<const LayoutRegistro *> TBoletoBanco033::Layouts() const
{
    return banco033::LayoutsCNAB400() + banco033::LayoutsCNAB240();
}

void RegistrarBanco033()
{
    RegistrarClasseBanco(NomeClasseBanco(QStringLiteral("033")), [] { return std::make_unique<TBoletoBanco033>(); });
}
