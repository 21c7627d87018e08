/*
 * Serves the parts of the bank class that do not depend on a file format: slip texts, the
 * barcode's free field and the two check digits both rely on. The our-number passes through
 * NossoNumero8 before it is printed, checked or encoded, so the places that use it agree on the
 * same eight digits. Remittances and returns are handed on to the CNAB 240 or CNAB 400 methods.
 * RegistrarBanco041 has to run before the class can be found by its bank code.
 */
#include "boleto/bancos/UCob041.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"

namespace {

QString zeros(const QString &texto, int tamanho) { return FormatarCampo(texto, tamanho, false, u'0'); }

QString numero8(const TBoletoTitulo &t) { return banco041::NossoNumero8(t); }

} // namespace

namespace banco041 {

const QString &Codigo()
{
    static const QString c = QStringLiteral("041");
    return c;
}

const QString &Nome()
{
    static const QString n = QStringLiteral("BANRISUL");
    return n;
}

// A longer number would be cut to its last eight: two titles would share one
// slip and one credit.
QString NossoNumero8(const TBoletoTitulo &t)
{
    QString n = t.NossoNumero.trimmed();
    // One character is kept, so "000" becomes "0" and not an empty text. Zeros go before the
    // length test: "000000009274" passes as 9274 and comes out as "00009274".
    while (n.size() > 1 && n.front() == u'0')
        n.remove(0, 1);
    if (n.size() > 8)
        throw EBoleto(QStringLiteral("Banco 041, título %1: o nosso número passa de 8 dígitos").arg(t.NossoNumero));
    return zeros(n, 8);
}

} // namespace banco041

int CalculaPrimeiroDigitoASBACE(const QString &Digitos)
{
    const int d = DigitoModulo10(Digitos);
    if (d < 0 || Digitos.isEmpty())
        throw EBoleto(QStringLiteral("O texto \"%1\" não é um número").arg(Digitos));
    return d;
}

int CalculaSegundoDigitoASBACE(const QString &Digitos, int &PrimeiroDigito)
{
    // A remainder of 1 would give 11 - 1 = 10, which is not one digit. "00000016" with first digit
    // 6 sums 12 + 18 + 4 = 34, remainder 1; the first digit becomes 7, the sum 36, the remainder
    // 3, and the result is 8.
    for (;;) {
        const int r = Modulo11(Digitos + QString::number(PrimeiroDigito), 7, true).toInt();
        if (r == 0)
            return 0;
        if (r > 1)
            return 11 - r;
        PrimeiroDigito = (PrimeiroDigito + 1) % 10;
    }
}

OperacoesBanco TBoletoBanco041::Operacoes() const
{
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
}

QString TBoletoBanco041::CalculaDigitosChaveASBACE(const QString &Digitos)
{
    int primeiro = CalculaPrimeiroDigitoASBACE(Digitos);
    // This call may change primeiro, so the text is put together after it, never before.
    const int segundo = CalculaSegundoDigitoASBACE(Digitos, primeiro);
    return QString::number(primeiro) + QString::number(segundo);
}

QString TBoletoBanco041::GetNomeBanco() const
{
    return banco041::Nome();
}

quint8 TBoletoBanco041::GetImagem() const
{
    return 20;
}

QString TBoletoBanco041::CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const
{
    return CalculaDigitosChaveASBACE(numero8(Titulo));
}

QString TBoletoBanco041::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    // 2 + 4 + 7 + 8 + 2 gives 23 digits; the two check digits over them fill the 25 positions of
    // the free field.
    const QString campo = QStringLiteral("21") + zeros(Titulo.Cedente.ContaBancaria.CodigoAgencia, 4)
        + zeros(Titulo.Cedente.CodigoCedente, 7) + numero8(Titulo) + QStringLiteral("40");
    return campo + CalculaDigitosChaveASBACE(campo);
}

void TBoletoBanco041::FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero,
                                     QString &Carteira, QString &EspecieDocumento) const
{
    const TBoletoCedente &cedente = Titulo.Cedente;
    AgenciaCodigoCedente = cedente.ContaBancaria.CodigoAgencia + u'-' + cedente.ContaBancaria.DigitoAgencia + u'/'
        + cedente.CodigoCedente + u'-' + cedente.DigitoCodigoCedente;
    NossoNumero = numero8(Titulo) + u'.' + Titulo.GetDigitoNossoNumero();
    // The slip gets no wallet and no document kind from this bank, whatever the caller's strings
    // held before.
    Carteira.clear();
    EspecieDocumento.clear();
}

bool TBoletoBanco041::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    switch (Remessa.LayoutArquivo) {
    case laCNAB240: return GerarRemessaCNAB240(Remessa, Arquivo);
    case laCNAB400: return GerarRemessaCNAB400(Remessa, Arquivo);
    case laOutro: break;
    }
    return false;
}

bool TBoletoBanco041::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    return LerRetornoPorTamanho(
        Retorno, Arquivo, [this](TBoletoRemessa &r, const QStringList &a) { return LerRetornoCNAB240(r, a); },
        [this](TBoletoRemessa &r, const QStringList &a) { return LerRetornoCNAB400(r, a); });
}

QList<const LayoutRegistro *> TBoletoBanco041::Layouts() const
{
    return banco041::LayoutsCNAB240() + banco041::LayoutsCNAB400();
}

void RegistrarBanco041()
{
    RegistrarClasseBanco(NomeClasseBanco(QStringLiteral("041")), [] { return std::make_unique<TBoletoBanco041>(); });
}
