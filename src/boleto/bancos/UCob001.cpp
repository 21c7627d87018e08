#include "boleto/bancos/UCob001.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoEspecies.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoTitulo.h"

namespace {

QString zeros(const QString &texto, int tamanho) { return FormatarCampo(texto, tamanho, false, u'0'); }

QString carteira2(const TBoletoTitulo &t) { return FormatarCampo(t.Carteira, 2, true, u' '); }
QString agencia4(const TBoletoTitulo &t) { return zeros(t.Cedente.ContaBancaria.CodigoAgencia, 4); }
const QString &convenio(const TBoletoTitulo &t) { return t.Cedente.ContaBancaria.Convenio; }

bool carteiraDeConvenio(const TBoletoTitulo &t)
{
    const QString c = carteira2(t);
    return c == QLatin1String("16") || c == QLatin1String("17") || c == QLatin1String("18");
}

} // namespace

OperacoesBanco TBoletoBanco001::Operacoes() const
{
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto;
}

QString TBoletoBanco001::GetNomeBanco() const
{
    return QStringLiteral("BANCO DO BRASIL");
}

quint8 TBoletoBanco001::GetImagem() const
{
    return 0;
}

QString TBoletoBanco001::CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const
{
    switch (Titulo.LayoutNN) {
    case lnC7_N10: return Modulo11X(convenio(Titulo) + zeros(Titulo.NossoNumero, 10));
    case lnC6_N5: return Modulo11X(convenio(Titulo) + zeros(Titulo.NossoNumero, 5));
    case lnN11:
    case lnN16:
    case lnN17:
    case lnC4_N7:
    case lnLIVRE: break;
    }
    return Modulo11X(zeros(Titulo.NossoNumero, 11));
}

QString TBoletoBanco001::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    const QString carteira = carteira2(Titulo);
    const qsizetype l = convenio(Titulo).size();
    // A seven-digit agreement takes its number inside the agreement wallets
    // only; a longer one fits none of their shapes. Either way the field
    // would not have 25 digits and the bank could not credit the title.
    if ((l == 7 && !carteiraDeConvenio(Titulo)) || (l > 7 && carteiraDeConvenio(Titulo)))
        throw EBoleto(QStringLiteral("Banco 001, boleto do título %1: o convênio \"%2\" não forma o campo livre do código "
                                     "de barras com a carteira \"%3\"")
                          .arg(Titulo.NossoNumero, convenio(Titulo), Titulo.Carteira));

    QString numero;
    if (!carteiraDeConvenio(Titulo))
        numero = zeros(Titulo.NossoNumero, 11);
    else if (l <= 4)
        numero = zeros(convenio(Titulo), 4) + zeros(Titulo.NossoNumero, 7);
    else if (l <= 6)
        numero = zeros(convenio(Titulo), 6) + zeros(Titulo.NossoNumero, 5);
    else
        numero = zeros(convenio(Titulo), 7) + zeros(Titulo.NossoNumero, 10);

    if (l == 7)
        return QStringLiteral("000000") + numero + carteira;
    return numero + agencia4(Titulo) + zeros(Titulo.Cedente.CodigoCedente, 8) + carteira;
}

void TBoletoBanco001::FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero,
                                     QString &Carteira, QString &EspecieDocumento) const
{
    const TBoletoCedente &cedente = Titulo.Cedente;
    const QString digitoAgencia = cedente.ContaBancaria.DigitoAgencia.trimmed();
    const QString codigo = zeros(cedente.CodigoCedente, 11);
    if (!digitoAgencia.isEmpty())
        AgenciaCodigoCedente = agencia4(Titulo) + u'-' + cedente.ContaBancaria.DigitoAgencia + u'/' + codigo + u'-'
            + cedente.DigitoCodigoCedente;
    else
        AgenciaCodigoCedente = agencia4(Titulo) + u'.' + codigo + u'.' + cedente.DigitoCodigoCedente;

    const QString &numero = Titulo.NossoNumero;
    switch (Titulo.LayoutNN) {
    case lnN11: NossoNumero = zeros(numero, 11) + u'.' + Titulo.GetDigitoNossoNumero(); break;
    case lnN16: break; // as the engine prepared it: number-digit
    case lnN17: NossoNumero = zeros(numero, 17) + u'.' + Titulo.GetDigitoNossoNumero(); break;
    case lnC7_N10: NossoNumero = zeros(convenio(Titulo), 7) + zeros(numero, 10); break;
    case lnC4_N7: NossoNumero = zeros(convenio(Titulo), 4) + zeros(numero, 7) + u'.' + Titulo.GetDigitoNossoNumero(); break;
    case lnC6_N5: NossoNumero = zeros(convenio(Titulo), 6) + zeros(numero, 5) + u'.' + Titulo.GetDigitoNossoNumero(); break;
    case lnLIVRE: NossoNumero = numero; break;
    }
    Carteira = carteira2(Titulo);
    EspecieDocumento = SiglaEspecieDocumento(Titulo.EspecieDocumento);
}

void RegistrarBanco001()
{
    RegistrarClasseBanco(NomeClasseBanco(QStringLiteral("001")), [] { return std::make_unique<TBoletoBanco001>(); });
}
