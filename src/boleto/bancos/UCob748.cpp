/*
 * Builds the numbers printed on a slip of bank 748: the nosso número with its check digit, the
 * barcode's free field and the texts of the form. Small helpers turn the title into fixed-width
 * pieces, digito() runs modulo 11 over them, and the public methods join the same pieces, so the
 * slip and the barcode agree. Nothing is stored between calls. A title needs a valid document date
 * and a number of at most five digits; otherwise the helpers throw EBoleto.
 */
#include "boleto/bancos/UCob748.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoTitulo.h"
#include "platform/core/Digitos.h"

namespace {

QString zeros(const QString &texto, int tamanho) { return FormatarCampo(texto, tamanho, false, u'0'); }

// The year of the document, never the day of the run.
QString ano(const TBoletoTitulo &t)
{
    if (!t.DataDocumento.isValid())
        throw EBoleto(QStringLiteral("Banco 748, título %1: sem a data do documento, que dá o ano do nosso número").arg(t.NossoNumero));
    return t.DataDocumento.toString(QStringLiteral("yy"));
}

// The five digits of the number; a wider one would be another title.
QString numero5(const TBoletoTitulo &t)
{
    // Leading zeros are dropped before the width is tested, so "0000012345" passes as "12345"
    // while "123456" is refused. The loop leaves one character, so "000" ends up as "00000".
    QString n = t.NossoNumero.trimmed();
    while (n.size() > 1 && n.startsWith(u'0'))
        n.remove(0, 1);
    if (n.size() > 5 || !SoDigitos(n))
        throw EBoleto(QStringLiteral("Banco 748, título %1: o nosso número não cabe em 5 dígitos").arg(t.NossoNumero));
    return zeros(n, 5);
}

QString contaBeneficiario(const TBoletoTitulo &t)
{
    const TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
    // Eleven digits, 4 + 2 + 5: agency "165", agency digit "2" and account "623" give
    // "01650200623". Both the check digit and the free field depend on these widths.
    return zeros(conta.CodigoAgencia, 4) + zeros(conta.DigitoAgencia, 2) + zeros(conta.NumeroConta, 5);
}

QString digito(const TBoletoTitulo &t)
{
    // The order is part of the calculation, since modulo 11 weighs each digit by its place:
    // account, year, the fixed 2, number.
    return Modulo11(contaBeneficiario(t) + ano(t) + u'2' + numero5(t));
}

} // namespace

const QString &banco748::Codigo()
{
    static const QString c = QStringLiteral("748");
    return c;
}

const QString &banco748::Nome()
{
    static const QString n = QStringLiteral("BANSICREDI");
    return n;
}

QString banco748::NossoNumero9(const TBoletoTitulo &t)
{
    // Nine digits, 2 + 1 + 5 + 1: number "123" of 2025 gives "25", "2", "00123" and the check
    // digit.
    return ano(t) + u'2' + numero5(t) + digito(t);
}

QString banco748::LetraEspecie(TEspecieDocumento e)
{
    switch (e) {
    case edDuplicataRural: return QStringLiteral("B");
    case edNotaPromissoria: return QStringLiteral("C");
    case edNotaPromissoriaRural: return QStringLiteral("D");
    case edNotaSeguro: return QStringLiteral("E");
    case edRecibo: return QStringLiteral("G");
    case edLetraCambio: return QStringLiteral("H");
    case edNotaDebito: return QStringLiteral("I");
    case edDuplicataServico: return QStringLiteral("J");
    case edOutros: return QStringLiteral("K");
    default: break;
    }
    // Kinds without a case, edDuplicataMercantil among them, get "A" and not the "K" of edOutros.
    return QStringLiteral("A");
}

OperacoesBanco TBoletoBanco748::Operacoes() const
{
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
}

QString TBoletoBanco748::GetNomeBanco() const
{
    return banco748::Nome();
}

quint8 TBoletoBanco748::GetImagem() const
{
    return 19;
}

QString TBoletoBanco748::CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const
{
    return digito(Titulo);
}

QString TBoletoBanco748::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    // 1 + 1 + 9 + 11 + 2 makes 24 digits, and the modulo 11 digit over all of them completes the
    // 25 of the free field.
    const QString campo = (Titulo.TipoCarteira == tcSemRegistro ? QStringLiteral("3") : QStringLiteral("1")) + u'1' + banco748::NossoNumero9(Titulo)
        + contaBeneficiario(Titulo) + QStringLiteral("10");
    return campo + Modulo11(campo);
}

void TBoletoBanco748::FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero,
                                     QString &Carteira, QString &EspecieDocumento) const
{
    const TBoletoContaBancaria &conta = Titulo.Cedente.ContaBancaria;
    // The last part is the beneficiary code, not the account number that contaBeneficiario uses.
    AgenciaCodigoCedente = zeros(conta.CodigoAgencia, 4) + u'.' + zeros(conta.DigitoAgencia, 2) + u'/' + zeros(Titulo.Cedente.CodigoCedente, 5);
    // Number "123" of 2025 is printed as "25/200123", a hyphen and the digit; the fixed 2 follows
    // the slash.
    NossoNumero = ano(Titulo) + QStringLiteral("/2") + numero5(Titulo) + u'-' + Titulo.GetDigitoNossoNumero();
    Carteira = FormatarCampo(Titulo.Carteira, 3, false, u' ');
    EspecieDocumento = banco748::LetraEspecie(Titulo.EspecieDocumento);
}

void RegistrarBanco748()
{
    RegistrarClasseBanco(NomeClasseBanco(banco748::Codigo()), [] { return std::make_unique<TBoletoBanco748>(); });
}
