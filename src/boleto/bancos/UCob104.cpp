/*
 * Turns a title's number, agency, beneficiary code and wallet into check digits, the bar code's
 * free field and the texts printed on the slip, and hands remittances and returns to the writer or
 * reader of their layout. The length of the beneficiary code picks SICOB or SIGCB, and the general
 * methods pass the title on to that system's variant. Numbers go through digitos, which pads them
 * or throws EBoleto, so the pieces have fixed widths and can be joined by position. FormatarBoleto
 * can also overwrite the title's SeuNumero and NumeroDocumento, so calling it before a remittance
 * may change what the remittance writes.
 */
#include "boleto/bancos/UCob104.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoEspecies.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"

using banco104::Sistema;

namespace {

const QString &nome104() { return banco104::Nome(); }

QString zeros(const QString &texto, int tamanho) { return FormatarCampo(texto, tamanho, false, u'0'); }

// The modulo-11 digit of the system (weights 2 to 9; remainders 0 and 1 give 0).
QString dv(const QString &numero) { return Modulo11(numero, 9, false); }

// Marked noreturn so that a branch ending here, such as the reissue cases of the SIGCB free field,
// needs no value or break after it.
[[noreturn]] void recusarBoleto(const TBoletoTitulo &t, const QString &motivo)
{
    throw EBoleto(QStringLiteral("Banco 104, boleto do título %1: %2").arg(t.NossoNumero, motivo));
}

// A number in Tamanho digits: its leading zeros go, and digits that would
// still not fit are refused; cut to its last digits it would be another
// title's number or another beneficiary's code.
QString digitos(const TBoletoTitulo &t, const QString &texto, int tamanho, const char *oQue)
{
    // In 10 digits "0000123" becomes "123" and then "0000000123"; an empty text or one made of
    // zeros gives ten zeros. The width is checked after the zeros are gone, so fifteen characters
    // with ten leading zeros still fit.
    QString numero = texto.trimmed();
    qsizetype inicio = 0;
    while (inicio < numero.size() && numero.at(inicio) == u'0')
        ++inicio;
    numero.remove(0, inicio);
    if (numero.size() > tamanho)
        recusarBoleto(t, QStringLiteral("%1 \"%2\" tem mais de %3 dígitos").arg(QString::fromUtf8(oQue), texto.trimmed()).arg(tamanho));
    return zeros(numero, tamanho);
}

QString nn(const TBoletoTitulo &t, int tamanho) { return digitos(t, t.NossoNumero, tamanho, "o nosso número"); }
QString cedente(const TBoletoTitulo &t, int tamanho) { return digitos(t, t.Cedente.CodigoCedente, tamanho, "o código do cedente"); }
QString agencia4(const TBoletoTitulo &t) { return zeros(t.Cedente.ContaBancaria.CodigoAgencia, 4); }
QString carteira2(const QString &carteira) { return FormatarCampo(carteira, 2, true, u' '); }

} // namespace

namespace banco104 {

const QString &Codigo()
{
    static const QString c = QStringLiteral("104");
    return c;
}

const QString &Nome()
{
    static const QString n = QStringLiteral("Caixa Econ. Federal");
    return n;
}

Sistema SistemaDoTitulo(const TBoletoTitulo &Titulo)
{
    // Characters are counted, not value: "0123456" has seven and is SICOB, although six digits
    // remain without its zero.
    return Titulo.Cedente.CodigoCedente.trimmed().size() > 6 ? Sistema::SICOB : Sistema::SIGCB;
}

QString Modalidade(const TBoletoTitulo &Titulo)
{
    const QStringView carteira = QStringView(Titulo.Carteira).trimmed();
    // Whatever is not ebClienteEmite counts here as issued by the bank, the two reissue forms
    // included; the SIGCB free field refuses those two instead.
    const bool cliente = Titulo.EmissaoBoleto == ebClienteEmite;
    if (carteira == QLatin1String("RG") || carteira == QLatin1String("CR"))
        return cliente ? QStringLiteral("14") : QStringLiteral("11");
    if (carteira == QLatin1String("SR"))
        return cliente ? QStringLiteral("24") : QStringLiteral("21");
    return QString();
}

} // namespace banco104

OperacoesBanco TBoletoBanco104::Operacoes() const
{
    // Each flag stands for a method this class overrides, so an operation added to or removed from
    // the class has to change here too.
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
}

QString TBoletoBanco104::GetNomeBanco() const
{
    return nome104();
}

quint8 TBoletoBanco104::GetImagem() const
{
    return 4;
}

QString TBoletoBanco104::CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const
{
    return banco104::SistemaDoTitulo(Titulo) == Sistema::SICOB ? CalcularDigitoNossoNumeroSICOB(Titulo)
                                                               : CalcularDigitoNossoNumeroSIGCB(Titulo);
}

QString TBoletoBanco104::CalcularDigitoNossoNumeroSICOB(const TBoletoTitulo &Titulo) const
{
    return dv(nn(Titulo, Titulo.Carteira.trimmed() == QLatin1String("SR") ? 18 : 10));
}

QString TBoletoBanco104::CalcularDigitoNossoNumeroSIGCB(const TBoletoTitulo &Titulo) const
{
    return dv(QStringLiteral("24") + nn(Titulo, 15));
}

QString TBoletoBanco104::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    return banco104::SistemaDoTitulo(Titulo) == Sistema::SICOB ? GetCampoLivreCodigoBarraSICOB(Titulo)
                                                               : GetCampoLivreCodigoBarraSIGCB(Titulo);
}

QString TBoletoBanco104::GetCampoLivreCodigoBarraSICOB(const TBoletoTitulo &Titulo) const
{
    // Both forms add up to 25 digits: 1 + 6 + 18 for wallet "1", 10 + 4 + 11 for the others. A
    // SICOB code fits the six positions when its extra characters are leading zeros: "0123456" is
    // written "123456", while "1234567" raises.
    if (Titulo.Carteira.trimmed() == QLatin1String("1"))
        return QStringLiteral("1") + cedente(Titulo, 6) + nn(Titulo, 18);
    return nn(Titulo, 10) + agencia4(Titulo) + cedente(Titulo, 11);
}

QString TBoletoBanco104::GetCampoLivreCodigoBarraSIGCB(const TBoletoTitulo &Titulo) const
{
    QString prefixo;
    // After the switch prefixo has two characters, because the reissue forms leave by exception;
    // prefixo.at(0) and at(1) below rely on that.
    switch (Titulo.EmissaoBoleto) {
    case ebClienteEmite: prefixo = QStringLiteral("14"); break;
    case ebBancoEmite: prefixo = QStringLiteral("11"); break;
    case ebBancoReemite:
    case ebBancoNaoReemite:
        recusarBoleto(Titulo, QStringLiteral("o campo livre do SIGCB só se forma para boletos emitidos pelo banco ou pelo cliente"));
    }
    // A digit of another width gives a free field no bank reads.
    const QString digito = Titulo.Cedente.DigitoCodigoCedente.trimmed();
    if (digito.size() != 1)
        recusarBoleto(Titulo, QStringLiteral("o dígito do código do cedente (COBRANCADIGITOCODIGOCEDENTE) \"%1\" deve ter um caractere")
                                  .arg(Titulo.Cedente.DigitoCodigoCedente));
    // n has 17 digits, and the field interleaves its parts with the prefix: 6 + 1 + 3 + 1 + 3 + 1
    // + 9 = 24, and dv adds the 25th. For code 123456, digit 7 and number 123456789 issued by the
    // client, n is "14000000123456789" and f is "123456" "7" "000" "1" "000" "4" "123456789".
    const QString n = prefixo + nn(Titulo, 15);
    const QString f = cedente(Titulo, 6) + digito + n.mid(2, 3) + prefixo.at(0) + n.mid(5, 3) + prefixo.at(1) + n.mid(8, 9);
    return f + dv(f);
}

QString TBoletoBanco104::FormataNossoNumero(const TBoletoTitulo &Titulo) const
{
    const QString modalidade = banco104::Modalidade(Titulo);
    if (modalidade.isEmpty())
        return QString();
    // The digit covers the modality as well as the number, 17 digits in all, and the result has 19
    // characters.
    const QString n = modalidade + nn(Titulo, 15);
    return n + u'-' + dv(n);
}

void TBoletoBanco104::FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero,
                                     QString &Carteira, QString &EspecieDocumento) const
{
    if (banco104::SistemaDoTitulo(Titulo) == Sistema::SICOB)
        FormatarBoletoSICOB(Titulo, AgenciaCodigoCedente, NossoNumero, Carteira, EspecieDocumento);
    else
        FormatarBoletoSIGCB(Titulo, AgenciaCodigoCedente, NossoNumero, Carteira, EspecieDocumento);
}

void TBoletoBanco104::FormatarBoletoSICOB(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero,
                                          QString &Carteira, QString &EspecieDocumento) const
{
    const TBoletoCedente &c = Titulo.Cedente;
    // Carteira is read before it is written: the caller's text chooses the form here, whereas the
    // other branch prints the wallet held by the title.
    if (Carteira.trimmed() == QLatin1String("1")) {
        AgenciaCodigoCedente = agencia4(Titulo) + u'/' + cedente(Titulo, 6) + u'-' + c.DigitoCodigoCedente;
        NossoNumero = nn(Titulo, 18) + u'-' + CalcularDigitoNossoNumero(Titulo);
        Carteira = QStringLiteral("SR");
    } else {
        // Agency 1234, code "12345678901" and digit 5 are printed as "1234.123.45678901-5".
        const QString codigo = c.CodigoCedente.trimmed();
        AgenciaCodigoCedente = agencia4(Titulo) + u'.' + codigo.left(3) + u'.' + zeros(codigo.mid(3, 8), 8) + u'-' + c.DigitoCodigoCedente;
        NossoNumero = nn(Titulo, 10) + u'-' + CalcularDigitoNossoNumero(Titulo);
        // The first digits are replaced in place, one for a registered title and two otherwise, so
        // the text keeps its 12 characters: "0012345678-" and the digit start with "90" or "82"
        // afterwards.
        if (Titulo.TipoCarteira == tcRegistrada)
            NossoNumero.replace(0, 1, u'9');
        else
            NossoNumero.replace(0, 2, QStringLiteral("82"));
        // The printed number becomes the title's own number, which segment P of the CNAB 240
        // remittance writes; wallet "1" leaves both fields alone.
        Titulo.NumeroDocumento = NossoNumero;
        Titulo.SeuNumero = NossoNumero;
        Carteira = carteira2(Titulo.Carteira);
    }
    EspecieDocumento = SiglaEspecieDocumento(Titulo.EspecieDocumento);
}

void TBoletoBanco104::FormatarBoletoSIGCB(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero,
                                          QString &Carteira, QString &EspecieDocumento) const
{
    AgenciaCodigoCedente = agencia4(Titulo) + u'/' + cedente(Titulo, 6) + u'-' + Titulo.Cedente.DigitoCodigoCedente;
    // For a wallet without modality this is empty, and the two title fields below become empty
    // with it.
    NossoNumero = FormataNossoNumero(Titulo);
    Titulo.NumeroDocumento = NossoNumero;
    Titulo.SeuNumero = NossoNumero;
    Carteira = carteira2(Titulo.Carteira);
    EspecieDocumento = SiglaEspecieDocumento(Titulo.EspecieDocumento);
}

void RegistrarBanco104()
{
    // The registry receives a function that makes a new object, not a shared instance.
    RegistrarClasseBanco(NomeClasseBanco(QStringLiteral("104")), [] { return std::make_unique<TBoletoBanco104>(); });
}

bool TBoletoBanco104::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    switch (Remessa.LayoutArquivo) {
    case laCNAB240: return GerarRemessaCNAB240(Remessa, Arquivo);
    case laCNAB400: return GerarRemessaCNAB400(Remessa, Arquivo);
    // Arquivo is left as it came in this case; the CNAB 240 writer, in contrast, clears it first.
    case laOutro: break;
    }
    return false;
}

bool TBoletoBanco104::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // Titles of an earlier reading go before the checks, so a refused file leaves the list empty.
    Retorno.Titulos.Clear();
    if (Arquivo.isEmpty())
        throw EBoleto(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const QString &cabecalho = Arquivo.first();
    // Index 163 is position 164 of the header. A line too short to reach it gives an empty text,
    // counts as SICOB and is then refused by its length.
    const QString versao = cabecalho.mid(163, 3);
    const Sistema sistema = versao == QLatin1String("040") || versao == QLatin1String("050") ? Sistema::SIGCB : Sistema::SICOB;
    if (cabecalho.size() == 240) {
        Retorno.LayoutArquivo = laCNAB240;
        return LerRetornoCNAB240(Retorno, Arquivo, sistema);
    }
    if (cabecalho.size() == 400) {
        Retorno.LayoutArquivo = laCNAB400;
        return LerRetornoCNAB400(Retorno, Arquivo, sistema);
    }
    // The layout is set before the exception, so the caller does not keep the one of a file read
    // earlier.
    Retorno.LayoutArquivo = laOutro;
    throw EBoleto(QStringLiteral("Tamanho de registro inválido: %1").arg(cabecalho.size()));
}

QList<const LayoutRegistro *> TBoletoBanco104::Layouts() const
{
    return banco104::LayoutsCNAB240() + banco104::LayoutsCNAB400();
}
