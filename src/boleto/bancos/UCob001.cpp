/*
 * Prints and exchanges the boletos of bank 001: our-number digit, the 25-digit free field of the
 * barcode, the texts of the slip, and the CNAB 240 remittance and return. Each CNAB record is a
 * table of fields with a position, a width and a function that fetches or stores the value; the
 * tables are built once, on first use, and shared from then on. A remittance checks that there are
 * titles, because its headers take the beneficiary from the first one, and then goes out through
 * the batch writer. A return reads its two header lines into a scratch title first, and the
 * beneficiary found there is copied to each title taken from segments T and U. The entry points
 * for remittance and return hand over a CNAB 240 and a CNAB 400 routine, of which one is run.
 */
#include "boleto/bancos/UCob001.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoEspecies.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab240.h"
#include "platform/core/Digitos.h"
#include "platform/core/Dinheiro.h"

#include <QStringBuilder>

#include <algorithm>

namespace {

// Kept in a local static so that the text is built on first use, whatever the start-up order of
// other statics, and can be handed out by reference without a copy.
const QString &codigo001()
{
    static const QString c = QStringLiteral("001");
    return c;
}

const QString &nome001()
{
    static const QString n = QStringLiteral("BANCO DO BRASIL");
    return n;
}

// Fills on the left: agency "123" in four places is "0123", and an empty text is all zeros. The
// free field relies on this to reach its length when a number is short.
QString zeros(const QString &texto, int tamanho) { return FormatarCampo(texto, tamanho, false, u'0'); }

// Always asked for in two places, because the wallet closes the free field and is compared with
// two-character codes. A wallet of one digit gets a blank, not a zero, so "1" does not become
// "01".
QString carteira2(const TBoletoTitulo &t) { return FormatarCampo(t.Carteira, 2, true, u' '); }
QString agencia4(const TBoletoTitulo &t) { return zeros(t.Cedente.ContaBancaria.CodigoAgencia, 4); }
const QString &convenio(const TBoletoTitulo &t) { return t.Cedente.ContaBancaria.Convenio; }

// Wallets whose our-number is built around the agreement. The free field asks this twice, to
// refuse an agreement of the wrong length and to choose how the number is put together, and both
// answers have to agree.
bool carteiraDeConvenio(const TBoletoTitulo &t)
{
    const QString c = carteira2(t);
    return c == QLatin1String("16") || c == QLatin1String("17") || c == QLatin1String("18");
}

} // namespace

// Each flag stands for an override of this class below. The two sides are kept by hand: an
// operation added or dropped in the class needs its flag changed here too.
OperacoesBanco TBoletoBanco001::Operacoes() const
{
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
}

QString TBoletoBanco001::GetNomeBanco() const
{
    return nome001();
}

quint8 TBoletoBanco001::GetImagem() const
{
    return 0;
}

// The digit covers the agreement as well in the two layouts that carry it in front of ten or five
// digits: agreement "1234567" and number "42" are summed over "12345670000000042". The remaining
// layouts sum the number alone in eleven places. They are listed one by one, without a default, so
// that a compiler can warn when a layout is added to the enumeration.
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

// Whatever the branch, the result has to be 25 digits. Outside the agreement wallets that is 11 of
// number + 4 of agency + 8 of beneficiary code + 2 of wallet. Inside them the 11 come from
// agreement and number, as 4 + 7 or 6 + 5. With a seven-digit agreement it is 6 zeros + 7 + 10 +
// 2, and agency and beneficiary code do not appear.
QString TBoletoBanco001::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    const QString carteira = carteira2(Titulo);
    // The length is that of the text as it is stored, leading zeros included: "001234" counts as
    // six and takes the 6 + 5 shape, while "1234" takes 4 + 7. Changing how the agreement is typed
    // therefore changes the barcode.
    const qsizetype l = convenio(Titulo).size();
    // A seven-digit agreement takes its number inside the agreement wallets
    // only; a longer one fits none of their shapes. Either way the field
    // would not have 25 digits and the bank could not credit the title.
    if ((l == 7 && !carteiraDeConvenio(Titulo)) || (l > 7 && carteiraDeConvenio(Titulo)))
        throw EBoleto(QStringLiteral("Banco 001, boleto do título %1: o convênio \"%2\" não forma o campo livre do código "
                                     "de barras com a carteira \"%3\"")
                          .arg(Titulo.NossoNumero, convenio(Titulo), Titulo.Carteira));

    QString numero;
    // The order of the tests matters. Outside the agreement wallets the agreement is left out
    // altogether, so its length plays no part; inside them anything above seven was refused above,
    // which leaves exactly seven for the last branch. An empty agreement falls in the first length
    // and becomes "0000".
    if (!carteiraDeConvenio(Titulo))
        numero = zeros(Titulo.NossoNumero, 11);
    else if (l <= 4)
        numero = zeros(convenio(Titulo), 4) + zeros(Titulo.NossoNumero, 7);
    else if (l <= 6)
        numero = zeros(convenio(Titulo), 6) + zeros(Titulo.NossoNumero, 5);
    else
        numero = zeros(convenio(Titulo), 7) + zeros(Titulo.NossoNumero, 10);

    // Testing the length alone is enough here: a seven-digit agreement outside the agreement
    // wallets has already been refused, so the number now holds 17 digits.
    if (l == 7)
        return QStringLiteral("000000") + numero + carteira;
    return numero + agencia4(Titulo) + zeros(Titulo.Cedente.CodigoCedente, 8) + carteira;
}

// The four texts are results for the printed slip, and the title itself is only read. Agency
// "1234" with digit "5" and beneficiary code "678" with digit "9" give "1234-5/00000000678-9";
// with no agency digit the separators change too, giving "1234.00000000678.9".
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
    // The shape printed follows the title's layout, not the length of its agreement. With
    // seven-digit agreements the 17 digits stand without a check digit, while the shorter
    // agreements and the plain numbers get a dot and the digit. In lnN16 the text must already be
    // filled when this is called, since nothing is assigned to it.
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

namespace banco001 {

namespace {

using C = CampoRegistro;
using L = ContextoLeitura;
using V = ValorCampo;

// Works only while a title's own records are being written or read, when the context points at
// one. Header fields go through the first title instead.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// Needs a list that is not empty. Both headers depend on it, which is why the remittance refuses
// an empty list before any record is written. It also means that one beneficiary, the first
// title's, speaks for the whole file.
const TBoletoTitulo &primeiroTitulo(const ContextoRegistro &c) { return c.remessa->Titulos[0]; }
const TBoletoContaBancaria &contaPrimeiro(const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.ContaBancaria; }
const TBoletoContaBancaria &contaTitulo(const ContextoRegistro &c) { return tituloDe(c).Cedente.ContaBancaria; }

// Takes no width, so the text must have exactly as many characters as the field: "0014" at 42
// fills 42 to 45. The name is decoded as UTF-8 because it has accents and is shown to people; the
// text goes into the record and is plain ASCII.
C constante(const char *nome, int posicao, const char *texto)
{
    return C::Constante(QString::fromUtf8(nome), posicao, QString::fromLatin1(texto));
}

// Records are put together in a vector and copied into their layout once:
// a QList of fields grown in place is reported by the sanitizer build as
// writing past its buffer.
using Campos = std::vector<C>;

// The overload for fields written out in braces; the one after it takes a run already put together
// by a helper, such as the agency and account. Both append, so the fields stay in the order of the
// calls.
void juntar(Campos &campos, std::initializer_list<C> mais)
{
    campos.insert(campos.end(), mais);
}

void juntar(Campos &campos, const Campos &mais)
{
    campos.insert(campos.end(), mais.begin(), mais.end());
}

// Fixes the record at 240 columns. Positions in the fields count from 1, and each table below
// covers 1 to 240 with no gap, blanks and zeros included, so widening one field means moving or
// narrowing its neighbours.
LayoutRegistro layout(const char *nome, const Campos &campos)
{
    return {codigo001(), QString::fromLatin1(nome), 240, QList<C>(campos.begin(), campos.end())};
}

// The first fields of every record: bank, batch and record type.
Campos inicio(const char *lote, const char *tipo)
{
    return {constante("Banco", 1, "001"), constante("Lote", 4, lote), constante("Tipo de registro", 8, tipo)};
}

// Agency, account and their digits as the headers and segment P write them.
Campos agenciaConta(int posicao, const std::function<const TBoletoContaBancaria &(const ContextoRegistro &)> &conta)
{
    // Nineteen positions in a row: 5 of agency, 1 of digit, 12 of account, 1 of digit. From 18
    // that is 18 to 36. Each function keeps its own copy of conta, because the fields are used
    // long after this call has returned.
    return {C::Numero(QStringLiteral("Agência"), posicao, 5, [conta](const ContextoRegistro &c) { return conta(c).CodigoAgencia; }),
            C::Numero(QStringLiteral("Dígito da agência"), posicao + 5, 1,
                      [conta](const ContextoRegistro &c) { return conta(c).DigitoAgencia; }),
            C::Numero(QStringLiteral("Conta"), posicao + 6, 12, [conta](const ContextoRegistro &c) { return conta(c).NumeroConta; }),
            C::Numero(QStringLiteral("Dígito da conta"), posicao + 18, 1,
                      [conta](const ContextoRegistro &c) { return conta(c).DigitoConta; })};
}

// Kind and number of the beneficiary, agreement, wallet and its variation:
// the same run of fields in both headers, the number one wider in the batch.
Campos convenio(int posicao, int larguraInscricao)
{
    // Worked for the file header, from 18 with 14 digits: kind at 18, number 19-32, agreement
    // 33-41, fixed code 42-45, wallet 46-47, variation 48-50, blanks 51-52, agency and account
    // 53-71. In the batch header the number has 15 digits, so everything after it moves one place
    // and the run ends at 72. The caller's next field has to start right after that.
    int p = posicao;
    Campos campos{C::Numero(QStringLiteral("Tipo de inscrição do beneficiário"), p, 1,
                            [](const ContextoRegistro &c) { return cnab240::TipoInscricaoCabecalho(primeiroTitulo(c).Cedente.TipoInscricao); }),
                  C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), p + 1, larguraInscricao,
                            [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.NumeroCPFCGC; })};
    p += 1 + larguraInscricao;
    juntar(campos, {C::Numero(QStringLiteral("Convênio"), p, 9, [](const ContextoRegistro &c) { return contaPrimeiro(c).Convenio; }),
                    constante("Cobrança", p + 9, "0014"),
                    C::Numero(QStringLiteral("Carteira"), p + 13, 2, [](const ContextoRegistro &c) { return primeiroTitulo(c).Carteira; }),
                    C::Numero(QStringLiteral("Variação da carteira"), p + 15, 3,
                              [](const ContextoRegistro &c) { return primeiroTitulo(c).VariacaoCarteira; }),
                    C::Brancos(p + 18, 2)});
    juntar(campos, agenciaConta(p + 20, contaPrimeiro));
    return campos;
}

V sequenciaLote(const ContextoRegistro &c) { return qint64(c.sequencial); }

// Interest, discount and protest blocks of segment P.
bool temJuros(const TBoletoTitulo &t) { return t.ValorMoraJuros > Currency(); }
// The code, date and amount fields of a block all ask the same test, so they cannot disagree: with
// no discount the code is "0", the date is empty and the amount is zero, even if the title has a
// discount date. A negative amount counts as none.
bool temDesconto(const TBoletoTitulo &t) { return t.ValorDesconto > Currency(); }
// Both dates must be valid and the protest strictly after the due date, which makes the number of
// days written in segment P at least 1. A protest on the due date itself counts as no protest:
// code "3" and zero days.
bool temProtesto(const TBoletoTitulo &t)
{
    return t.DataProtesto.isValid() && t.DataVencimento.isValid() && t.DataProtesto > t.DataVencimento;
}

// A value outside the enumeration is written like a slip the client issues, "22". The switch has
// no default so that a compiler can point out a new kind of issue that was given no code.
QString emissao(TEmissaoBoleto e)
{
    switch (e) {
    case ebBancoEmite: return QStringLiteral("11");
    case ebClienteEmite: return QStringLiteral("22");
    case ebBancoReemite: return QStringLiteral("41");
    case ebBancoNaoReemite: return QStringLiteral("52");
    }
    return QStringLiteral("22");
}

// The our-number in its ten digits: leading zeros drop, digits that would
// not fit are refused (a cut number is another title).
V nossoNumero10(const ContextoRegistro &c)
{
    // "0000012345678" has thirteen characters but becomes "12345678", which fits the ten places.
    // The loop stops at one character, so "000" ends as "0", and an empty number also gives "0".
    QString n = tituloDe(c).NossoNumero.trimmed();
    while (n.size() > 1 && n.startsWith(u'0'))
        n.remove(0, 1);
    return n.isEmpty() ? QStringLiteral("0") : n;
}

} // namespace

// First record of the file, batch "0000" and type "0". The file number has six places here and
// eight in the batch header, so this field is the one that limits it, to 999999.
LayoutRegistro CabecalhoArquivo240()
{
    Campos campos = inicio("0000", "0");
    juntar(campos, {C::Brancos(9, 9)});
    juntar(campos, convenio(18, 14));
    juntar(campos, {C::Brancos(72, 1),
                    C::Texto(QStringLiteral("Nome do beneficiário"), 73, 30, [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.Nome; }),
                    C::Texto(QStringLiteral("Nome do banco"), 103, 30, [](const ContextoRegistro &) { return nome001(); }),
                    C::Brancos(133, 10),
                    constante("Remessa", 143, "1"),
                    C::Data(QStringLiteral("Data de geração"), 144, 8, FormatoData::DDMMAAAA,
                            [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
                    C::Hora(QStringLiteral("Hora de geração"), 152, 6, FormatoHora::HHMMSS,
                            [](const ContextoRegistro &c) { return c.remessa->DataArquivo.time(); }),
                    C::Inteiro(QStringLiteral("Número do arquivo"), 158, 6,
                               [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); }),
                    constante("Versão do layout", 164, "000"),
                    C::Zeros(167, 5),
                    C::Brancos(172, 51),
                    constante("Uso do banco", 223, "CSP"),
                    constante("Uso do banco", 226, "000"),
                    C::Brancos(229, 12)});
    return layout("CNAB240 remessa header de arquivo", campos);
}

// Opens the single batch, "0001", a number that the segments and the batch trailer repeat. File
// number and date stand at 184 and 192, the same places from which the return's batch header is
// read.
LayoutRegistro CabecalhoLote240()
{
    Campos campos = inicio("0001", "1");
    juntar(campos, {constante("Operação", 9, "R"), constante("Serviço", 10, "01"), constante("Forma de lançamento", 12, "00"),
                    constante("Versão do layout", 14, "000"), C::Brancos(17, 1)});
    juntar(campos, convenio(18, 15));
    juntar(campos, {C::Brancos(73, 1),
                    C::Texto(QStringLiteral("Nome do beneficiário"), 74, 30, [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.Nome; }),
                    C::Brancos(104, 80),
                    C::Inteiro(QStringLiteral("Número do arquivo"), 184, 8,
                               [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); }),
                    C::Data(QStringLiteral("Data de gravação"), 192, 8, FormatoData::DDMMAAAA,
                            [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
                    constante("Data do crédito", 200, "00000000"),
                    C::Brancos(208, 33)});
    return layout("CNAB240 remessa header de lote", campos);
}

// First of the two records of a title. Amounts, dates and instructions go here and the payer in
// segment Q, so both have to carry the same movement code, which they get from the same call.
LayoutRegistro SegmentoP()
{
    Campos campos = inicio("0001", "3");
    juntar(campos, {C::Inteiro(QStringLiteral("Sequencial no lote"), 9, 5, sequenciaLote),
                    constante("Segmento", 14, "P"),
                    C::Brancos(15, 1),
                    C::Numero(QStringLiteral("Código de movimento"), 16, 2,
                              [](const ContextoRegistro &c) { return cnab240::CodigoMovimento(cnab240::Movimentos(), tituloDe(c)); })});
    // The account is the title's own here, whereas both headers take it from the first title of
    // the remittance.
    juntar(campos, agenciaConta(18, contaTitulo));
    // Agreement at 38-44 and our-number at 45-54 are 7 + 10 = 17 characters in a row, the same
    // stretch that segment T of the return reads as one our-number. The agreement has nine places
    // in the headers but only seven here.
    juntar(campos, {C::Brancos(37, 1),
                    C::Numero(QStringLiteral("Convênio"), 38, 7, [](const ContextoRegistro &c) { return contaTitulo(c).Convenio; }),
                    C::Inteiro(QStringLiteral("Nosso número"), 45, 10, nossoNumero10),
                    C::Brancos(55, 3),
                    constante("Carteira", 58, "1"),
                    constante("Cadastramento", 59, "1"),
                    constante("Tipo de documento", 60, "1"),
                    C::Numero(QStringLiteral("Emissão e distribuição"), 61, 2, [](const ContextoRegistro &c) { return emissao(tituloDe(c).EmissaoBoleto); }),
                    C::Numero(QStringLiteral("Seu número"), 63, 10, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
                    C::Zeros(73, 5),
                    C::Data(QStringLiteral("Vencimento"), 78, 8, FormatoData::DDMMAAAA,
                            [](const ContextoRegistro &c) { return tituloDe(c).DataVencimento; }),
                    C::Valor(QStringLiteral("Valor do título"), 86, 15, [](const ContextoRegistro &c) { return tituloDe(c).ValorDocumento; }),
                    C::Zeros(101, 5),
                    C::Brancos(106, 1),
                    C::Numero(QStringLiteral("Espécie"), 107, 2,
                              [](const ContextoRegistro &c) { return *cnab240::Especies().codigo(tituloDe(c).EspecieDocumento); }),
                    C::Texto(QStringLiteral("Aceite"), 109, 1,
                             [](const ContextoRegistro &c) { return tituloDe(c).AceiteDocumento == adSim ? QStringLiteral("A") : QStringLiteral("N"); }),
                    C::Data(QStringLiteral("Data de emissão"), 110, 8, FormatoData::DDMMAAAA,
                            [](const ContextoRegistro &c) { return tituloDe(c).DataDocumento; }),
                    C::Numero(QStringLiteral("Código de juros"), 118, 1,
                              [](const ContextoRegistro &c) { return temJuros(tituloDe(c)) ? QStringLiteral("1") : QStringLiteral("3"); }),
                    C::Data(QStringLiteral("Data de juros"), 119, 8, FormatoData::DDMMAAAA,
                            [](const ContextoRegistro &c) -> V {
                                // The result type is spelled out so that the function gives the
                                // field a value of the common type. Without interest the date
                                // stays empty, in step with code "3", even when the title has one.
                                const TBoletoTitulo &t = tituloDe(c);
                                return temJuros(t) ? t.DataMoraJuros : QDate();
                            }),
                    // The title carries interest as a percentage a day; the
                    // field holds the amount a day.
                    C::Valor(QStringLiteral("Juros por dia"), 127, 15,
                             [](const ContextoRegistro &c) -> V {
                                 // A title of 1000.00 with 0.10 per cent a day is written as 1.00.
                                 // Segment U of the return stores an amount in this same member of
                                 // the title, so a title read back must not be taken as holding a
                                 // percentage.
                                 const TBoletoTitulo &t = tituloDe(c);
                                 return temJuros(t) ? ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros) : Currency();
                             }),
                    C::Numero(QStringLiteral("Código de desconto"), 142, 1,
                              [](const ContextoRegistro &c) { return temDesconto(tituloDe(c)) ? QStringLiteral("1") : QStringLiteral("0"); }),
                    C::Data(QStringLiteral("Data do desconto"), 143, 8, FormatoData::DDMMAAAA,
                            [](const ContextoRegistro &c) -> V {
                                const TBoletoTitulo &t = tituloDe(c);
                                return temDesconto(t) ? t.DataDesconto : QDate();
                            }),
                    C::Valor(QStringLiteral("Valor do desconto"), 151, 15,
                             [](const ContextoRegistro &c) -> V {
                                 const TBoletoTitulo &t = tituloDe(c);
                                 return temDesconto(t) ? t.ValorDesconto : Currency();
                             }),
                    C::Valor(QStringLiteral("Valor do IOF"), 166, 15, [](const ContextoRegistro &c) { return tituloDe(c).ValorIOF; }),
                    C::Valor(QStringLiteral("Valor do abatimento"), 181, 15, [](const ContextoRegistro &c) { return tituloDe(c).ValorAbatimento; }),
                    C::Texto(QStringLiteral("Identificação do título na empresa"), 196, 25,
                             [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
                    C::Numero(QStringLiteral("Código de protesto"), 221, 1,
                              [](const ContextoRegistro &c) { return temProtesto(tituloDe(c)) ? QStringLiteral("1") : QStringLiteral("3"); }),
                    // More days than the field holds are refused: cut to their
                    // last digits the bank would protest on another day.
                    C::Inteiro(QStringLiteral("Dias de protesto"), 222, 2,
                               [](const ContextoRegistro &c) -> V {
                                   // Due on the 10th and protest on the 15th of one month gives 5.
                                   // Two places hold up to 99 days. The zero of the other branch
                                   // goes with code "3".
                                   const TBoletoTitulo &t = tituloDe(c);
                                   return temProtesto(t) ? t.DataVencimento.daysTo(t.DataProtesto) : 0;
                               }),
                    constante("Código de baixa", 224, "0"),
                    constante("Dias de baixa", 225, "000"),
                    constante("Moeda", 228, "09"),
                    constante("Contrato", 230, "0000000000"),
                    C::Brancos(240, 1)});
    return layout("CNAB240 remessa segmento P", campos);
}

// Second record of a title. Many of its fields return the address of a text in the title instead
// of a copy, which is why these functions name V as their result; the title has to stay alive and
// unchanged while its record is written.
LayoutRegistro SegmentoQ()
{
    // Built apart from the list because its filling is changed from the default before it is
    // copied in: a short postal code is completed with zeros. The state is built apart for the
    // same reason, to be aligned to the right.
    C cep = C::Texto(QStringLiteral("CEP"), 129, 8, [](const ContextoRegistro &c) -> V { return &tituloDe(c).Sacado.Endereco.CEP.texto(); });
    cep.preenchimento = u'0';
    C estado = C::Texto(QStringLiteral("Estado"), 152, 2,
                        [](const ContextoRegistro &c) -> V { return &tituloDe(c).Sacado.Endereco.Estado.texto(); });
    estado.alinharEsquerda = false;

    Campos campos = inicio("0001", "3");
    juntar(campos, {C::Inteiro(QStringLiteral("Sequencial no lote"), 9, 5, sequenciaLote),
                    constante("Segmento", 14, "Q"),
                    C::Brancos(15, 1),
                    C::Numero(QStringLiteral("Código de movimento"), 16, 2,
                              [](const ContextoRegistro &c) { return cnab240::CodigoMovimento(cnab240::Movimentos(), tituloDe(c)); }),
                    C::Numero(QStringLiteral("Tipo de inscrição do pagador"), 18, 1,
                              [](const ContextoRegistro &c) { return cnab240::TipoInscricaoPagador(tituloDe(c).Sacado.TipoInscricao); }),
                    C::Numero(QStringLiteral("CPF/CNPJ do pagador"), 19, 15, [](const ContextoRegistro &c) -> V { return &tituloDe(c).Sacado.NumeroCPFCGC; }),
                    C::Texto(QStringLiteral("Nome do pagador"), 34, 40, [](const ContextoRegistro &c) -> V { return &tituloDe(c).Sacado.Nome; }),
                    // Put together in a text kept from one record to the next,
                    // so that no record allocates its own.
                    C::Texto(QStringLiteral("Endereço do pagador"), 74, 40,
                             [](const ContextoRegistro &c) -> V {
                                 // One buffer for each thread, so two threads can write
                                 // remittances at once. The address returned is good only until
                                 // the next segment Q of the same thread overwrites the buffer, so
                                 // the value must be used before then and never kept.
                                 static thread_local QString endereco;
                                 const TBoletoEndereco &e = tituloDe(c).Sacado.Endereco;
                                 // The size must match the copies below to the character, since
                                 // they write through a bare pointer. The 2 stands for the two
                                 // spaces: "Rua A", "10" and no complement make 5 + 2 + 0 + 2 = 9,
                                 // "Rua A 10 " with a space at the end. A new part needs its
                                 // length added here as well.
                                 endereco.resize(e.Rua.size() + e.Numero.size() + e.Complemento.size() + 2);
                                 QChar *p = std::copy(e.Rua.cbegin(), e.Rua.cend(), endereco.data());
                                 *p++ = u' ';
                                 p = std::copy(e.Numero.cbegin(), e.Numero.cend(), p);
                                 *p++ = u' ';
                                 std::copy(e.Complemento.cbegin(), e.Complemento.cend(), p);
                                 return &endereco;
                             }),
                    C::Texto(QStringLiteral("Bairro"), 114, 15, [](const ContextoRegistro &c) -> V { return &tituloDe(c).Sacado.Endereco.Bairro; }),
                    cep,
                    C::Texto(QStringLiteral("Cidade"), 137, 15, [](const ContextoRegistro &c) -> V { return &tituloDe(c).Sacado.Endereco.Cidade; }),
                    estado,
                    constante("Tipo de inscrição do avalista", 154, "0"),
                    C::Zeros(155, 15),
                    C::Brancos(170, 40),
                    constante("Banco correspondente", 210, "000"),
                    C::Brancos(213, 28)});
    return layout("CNAB240 remessa segmento Q", campos);
}

// The counter that numbers the segments within the batch is written here as the batch's record
// count. Whoever drives the records has to set it for the trailer before this field is fetched.
LayoutRegistro TrailerLote240()
{
    Campos campos = inicio("0001", "5");
    juntar(campos, {C::Brancos(9, 9),
                    C::Inteiro(QStringLiteral("Quantidade de registros do lote"), 18, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); }),
                    C::Zeros(24, 92),
                    C::Brancos(116, 125)});
    return layout("CNAB240 remessa trailer de lote", campos);
}

// Batch "9999" and type "9" close the file. The number of batches is a constant because one batch
// is all this layout is meant for; the count here is that of the file's records, from the same
// counter as in the batch trailer.
LayoutRegistro TrailerArquivo240()
{
    Campos campos = inicio("9999", "9");
    juntar(campos, {C::Brancos(9, 9),
                    constante("Quantidade de lotes", 18, "000001"),
                    C::Inteiro(QStringLiteral("Quantidade de registros"), 24, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); }),
                    C::Brancos(30, 211)});
    return layout("CNAB240 remessa trailer de arquivo", campos);
}

// Reads the beneficiary into whatever title the context points at. For a return that is a scratch
// title and not one of the list. The bank code lies in the stretch skipped as blanks, so the
// reader sets it separately.
LayoutRegistro CabecalhoArquivoRetorno240()
{
    const auto cedente = [](L &c) -> TBoletoCedente & { return c.titulo->Cedente; };
    return {codigo001(),
            QStringLiteral("CNAB240 retorno header de arquivo"),
            240,
            {C::Brancos(1, 17),
             C::Texto(QStringLiteral("Tipo de inscrição do beneficiário"), 18, 1)
                 .lendo([cedente](L &c, const V &v) { cedente(c).TipoInscricao = cnab240::TipoInscricaoLido(VistaDe(v)); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 19, 14)
                 .lendo([cedente](L &c, const V &v) { cedente(c).NumeroCPFCGC = TextoDe(v); }),
             C::Texto(QStringLiteral("Código do beneficiário"), 33, 16)
                 .lendo([cedente](L &c, const V &v) { cedente(c).CodigoCedente = TextoDe(v); }),
             C::Brancos(49, 4),
             C::Numero(QStringLiteral("Agência"), 53, 5)
                 .lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.CodigoAgencia = TextoDe(v); }),
             C::Texto(QStringLiteral("Dígito da agência"), 58, 1)
                 .lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.DigitoAgencia = TextoDe(v); }),
             C::Numero(QStringLiteral("Conta"), 59, 12)
                 .lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.NumeroConta = TextoDe(v); }),
             C::Texto(QStringLiteral("Dígito da conta"), 71, 1)
                 .lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.DigitoConta = TextoDe(v); }),
             C::Brancos(72, 1),
             C::Texto(QStringLiteral("Nome do beneficiário"), 73, 30).lendo([cedente](L &c, const V &v) { cedente(c).Nome = TextoDe(v); }),
             C::Brancos(103, 138)}};
}

// Stores in the remittance, not in a title: the file's number, and its date with the time set to
// midnight because this record is read for the day alone.
LayoutRegistro CabecalhoLoteRetorno240()
{
    return {codigo001(),
            QStringLiteral("CNAB240 retorno header de lote"),
            240,
            {C::Brancos(1, 183),
             C::Inteiro(QStringLiteral("Número do arquivo"), 184, 8)
                 .lendo([](L &c, const V &v) { c.remessa->NumeroArquivo = int(InteiroDe(v)); }),
             C::Data(QStringLiteral("Data de gravação"), 192, 8, FormatoData::DDMMAAAA)
                 .lendo([](L &c, const V &v) { c.remessa->DataArquivo = QDateTime(DataDe(v), QTime(0, 0)); }),
             C::Brancos(200, 41)}};
}

// Movement code and our-number have a place in the table but no function to store them: the return
// reader takes both from the raw line, since the code needs translating and the place of the
// number comes from its parameters.
LayoutRegistro SegmentoT()
{
    return {codigo001(),
            QStringLiteral("CNAB240 retorno segmento T"),
            240,
            {C::Brancos(1, 15),
             C::Texto(QStringLiteral("Código de movimento"), 16, 2),
             C::Brancos(18, 20),
             // Agreement and number as the bank wrote them: the our-number is
             // found by these characters, never by their numeric value.
             C::Texto(QStringLiteral("Nosso número"), 38, 17),
             C::Brancos(55, 27),
             // The return's face value is what the title is settled for.
             C::Valor(QStringLiteral("Valor do título"), 82, 15).lendo([](L &c, const V &v) {
                 // The amount received starts as the face value and segment U replaces it when
                 // there was a payment. T must therefore be read before U; the other way round the
                 // amount paid would be lost.
                 c.titulo->ValorDocumento = ValorDe(v);
                 c.titulo->ValorRecebido = ValorDe(v);
             }),
             C::Brancos(97, 9),
             C::Texto(QStringLiteral("Seu número"), 106, 25).lendo([](L &c, const V &v) { c.titulo->SeuNumero = TextoDe(v); }),
             C::Brancos(131, 2),
             C::Texto(QStringLiteral("Tipo de inscrição do pagador"), 133, 1)
                 .lendo([](L &c, const V &v) { c.titulo->Sacado.TipoInscricao = cnab240::TipoInscricaoLido(VistaDe(v)); }),
             C::Numero(QStringLiteral("CPF/CNPJ do pagador"), 134, 15)
                 .lendo([](L &c, const V &v) { c.titulo->Sacado.NumeroCPFCGC = TextoDe(v); }),
             C::Texto(QStringLiteral("Nome do pagador"), 149, 40).lendo([](L &c, const V &v) { c.titulo->Sacado.Nome = TextoDe(v); }),
             C::Brancos(189, 10),
             C::Valor(QStringLiteral("Despesa de cobrança"), 199, 15)
                 .lendo([](L &c, const V &v) { c.titulo->ValorDespesaCobranca = ValorDe(v); }),
             C::Texto(QStringLiteral("Motivos de rejeição"), 214, 10)
                 .lendo([](L &c, const V &v) { c.titulo->MotivoRejeicaoComando = TextoDe(v); }),
             C::Brancos(224, 17)}};
}

// Completes the title that segment T began. The amounts here replace what the title held, except
// the payment, which has a condition of its own.
LayoutRegistro SegmentoU()
{
    return {codigo001(),
            QStringLiteral("CNAB240 retorno segmento U"),
            240,
            {C::Brancos(1, 17),
             C::Valor(QStringLiteral("Juros de mora"), 18, 15).lendo([](L &c, const V &v) { c.titulo->ValorMoraJuros = ValorDe(v); }),
             C::Valor(QStringLiteral("Valor do desconto"), 33, 15).lendo([](L &c, const V &v) { c.titulo->ValorDesconto = ValorDe(v); }),
             C::Valor(QStringLiteral("Valor do abatimento"), 48, 15).lendo([](L &c, const V &v) { c.titulo->ValorAbatimento = ValorDe(v); }),
             C::Valor(QStringLiteral("Valor do IOF"), 63, 15).lendo([](L &c, const V &v) { c.titulo->ValorIOF = ValorDe(v); }),
             // What the payer paid: a title paid short or over is settled for
             // it. Events without a payment carry zeros and keep the face value.
             C::Valor(QStringLiteral("Valor pago"), 78, 15).lendo([](L &c, const V &v) {
                 // A title of 100.00 paid with 95.00 ends with 95.00 received and 100.00 as face
                 // value. With zeros in the field the 100.00 set by segment T stays as the amount
                 // received.
                 if (const Currency pago = ValorDe(v); !pago.isZero())
                     c.titulo->ValorRecebido = pago;
             }),
             C::Brancos(93, 15),
             C::Valor(QStringLiteral("Outras despesas"), 108, 15)
                 .lendo([](L &c, const V &v) { c.titulo->ValorOutrasDespesas = ValorDe(v); }),
             C::Valor(QStringLiteral("Outros créditos"), 123, 15)
                 .lendo([](L &c, const V &v) { c.titulo->ValorOutrosCreditos = ValorDe(v); }),
             // Zeros, as events without a payment carry, are no date.
             C::Data(QStringLiteral("Data da ocorrência"), 138, 8, FormatoData::DDMMAAAA)
                 .lendo([](L &c, const V &v) { c.titulo->DataOcorrencia = DataDe(v); }),
             // A credit date that is no date leaves the title without one.
             C::Texto(QStringLiteral("Data do crédito"), 146, 8).lendo([](L &c, const V &v) {
                 // "05032024" is cut into year 2024, month 03 and day 05. "00000000" also has
                 // eight digits and gives an invalid date, which ends up as no credit date. The
                 // digit test comes before the cutting, so the pieces always convert to numbers.
                 const QString t = TextoDe(v);
                 // Eight digits are read directly; anything else as Qt reads it.
                 const QDate d = t.size() == 8 && SoDigitos(t)
                     ? QDate(QStringView(t).sliced(4, 4).toInt(), QStringView(t).sliced(2, 2).toInt(), QStringView(t).sliced(0, 2).toInt())
                     : QDate::fromString(t, QStringLiteral("ddMMyyyy"));
                 // Separates a date that is absent from one that is well formed but in an unlikely
                 // year. The second stops the reading, naming file, line and field, before the
                 // title is given the date.
                 if (!DataDeRetornoPlausivel(d))
                     throw EBoleto(MensagemErroLinha(c.arquivo, c.linha, QStringLiteral("Data do crédito"), DataForaDosAnos(d)));
                 c.titulo->DataCredito = d;
             }),
             C::Brancos(154, 87)}};
}

} // namespace banco001

namespace {

// Holds the ten tables by value, so the address of each lasts as long as the object. They follow
// the order of the file: six for the remittance, four for the return.
struct Layouts001
{
    LayoutRegistro cabecalho = banco001::CabecalhoArquivo240();
    LayoutRegistro lote = banco001::CabecalhoLote240();
    LayoutRegistro p = banco001::SegmentoP();
    LayoutRegistro q = banco001::SegmentoQ();
    LayoutRegistro trailerLote = banco001::TrailerLote240();
    LayoutRegistro trailerArquivo = banco001::TrailerArquivo240();
    LayoutRegistro cabecalhoRetorno = banco001::CabecalhoArquivoRetorno240();
    LayoutRegistro loteRetorno = banco001::CabecalhoLoteRetorno240();
    LayoutRegistro t = banco001::SegmentoT();
    LayoutRegistro u = banco001::SegmentoU();
};

// Built on the first call and never changed after. C++ makes that first call wait for other
// threads, and the addresses given out by Layouts() and to the batch writer stay valid until the
// program ends.
const Layouts001 &layouts()
{
    static const Layouts001 l;
    return l;
}

// Gives the shared check the shape of a function of one title, so that the batch writer can be
// handed it together with the tables.
void conferirBanco(const TBoletoTitulo &t)
{
    cnab240::ConferirBancoDoTitulo(t, codigo001(), nome001());
}

} // namespace

// The two writers come as parameters, so a bank with records of its own can reuse the choice. For
// laOutro neither is run: the answer is false, no exception is raised and Arquivo keeps whatever
// it held.
bool banco001::GerarPorLayout(TBoletoRemessa &Remessa, QStringList &Arquivo, const GravacaoLayout &Cnab240,
                              const GravacaoLayout &Cnab400)
{
    switch (Remessa.LayoutArquivo) {
    case laCNAB240: return Cnab240(Remessa, Arquivo);
    case laCNAB400: return Cnab400(Remessa, Arquivo);
    case laOutro: break;
    }
    return false;
}

// Capturing this is sound because the chosen function runs before GerarPorLayout returns; neither
// is stored.
bool TBoletoBanco001::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    return banco001::GerarPorLayout(
        Remessa, Arquivo, [this](TBoletoRemessa &r, QStringList &a) { return GerarRemessaCNAB240(r, a); },
        [this](TBoletoRemessa &r, QStringList &a) { return GerarRemessaCNAB400(r, a); });
}

// Hands over both readers and leaves the choice to LerRetornoPorTamanho, unlike the remittance,
// where the caller's LayoutArquivo decides.
bool TBoletoBanco001::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    return LerRetornoPorTamanho(
        Retorno, Arquivo, [this](TBoletoRemessa &r, const QStringList &a) { return LerRetornoCNAB240(r, a); },
        [this](TBoletoRemessa &r, const QStringList &a) { return LerRetornoCNAB400(r, a); });
}

// The lines are cleared before the check, so a refused remittance leaves an empty list and not the
// lines of an earlier one. Problems come out as exceptions; the result, when there is one, is
// true.
bool TBoletoBanco001::GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    Arquivo.clear();
    if (Remessa.Titulos.Count() == 0)
        throw EBoleto(QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    const Layouts001 &l = layouts();
    // The order inside the braces is part of the format: file header, batch header, the segments
    // of a title with P before Q, batch trailer, file trailer. The bank check goes along as a
    // function.
    cnab240::GravarLote(Remessa, Arquivo, {l.cabecalho, l.lote, {&l.p, &l.q}, l.trailerLote, l.trailerArquivo, conferirBanco});
    return true;
}

bool TBoletoBanco001::LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    const Layouts001 &l = layouts();
    // The prefix banco001:: is needed to reach the shared reader, because the plain name would
    // find this member function. 38 and 17 are the place and width of the our-number in segment T
    // and have to change together with that table.
    banco001::LerRetornoCNAB240(Retorno, Arquivo, {codigo001(), nome001(), l.cabecalhoRetorno, l.loteRetorno, l.t, l.u, 38, 17});
    return true;
}

// Bank, tables and place of the our-number all come in Leitura, so nothing here is tied to bank
// 001. The list is emptied before the checks, and a file that is refused leaves no titles from an
// earlier reading.
void banco001::LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo, const Retorno240 &Leitura)
{
    Retorno.Titulos.Clear();
    cnab240::ConferirRetorno(Retorno, Arquivo, Leitura.banco, Leitura.nomeBanco);

    // A scratch title that never joins the list. The reading functions store through the context's
    // title, and this gives the header somewhere to put the beneficiary before the first real
    // title exists.
    TBoletoTitulo cabecalho;
    ContextoLeitura leitura{Retorno.NomeArquivo, 1, &Retorno, &cabecalho};
    LerRegistro(Leitura.cabecalho, Arquivo.at(0), leitura);
    // Set by hand after the header is read, since the table passes over the bank's columns. It
    // must come before the segments, which copy this beneficiary into each title.
    cabecalho.Cedente.ContaBancaria.Banco.setCodigo(Leitura.banco);
    leitura.linha = 2;
    LerRegistro(Leitura.lote, Arquivo.at(1), leitura);

    // The function holds references to the scratch title and to Leitura, both alive only during
    // this call. It gets the raw line because what it fills is not stored by the table of segment
    // T.
    cnab240::LerSegmentosTU(Retorno, Arquivo,
                            {Leitura.t, Leitura.u, [&cabecalho, &Leitura](ContextoLeitura &c, const QString &linha) {
                                 // Positions of the layout count from 1 and mid() from 0: 16
                                 // becomes 15. The view avoids a copy of the line for two
                                 // characters.
                                 const int codigo = cnab240::CodigoLido(c, QStringLiteral("Código de movimento"), QStringView(linha).mid(15, 2));
                                 c.titulo->TipoOcorrencia = *cnab240::OcorrenciasRetorno().codigo(codigo);
                                 // For bank 001 this is mid(37, 17), agreement and number
                                 // together, with zeros and blanks kept. A search by our-number
                                 // must use the text in this form.
                                 c.titulo->NossoNumero = linha.mid(Leitura.inicioNossoNumero - 1, Leitura.tamanhoNossoNumero);
                                 // Each title gets its own copy of the header's beneficiary, so
                                 // changing one title later does not touch the others.
                                 c.titulo->Cedente.Assign(cabecalho.Cedente);
                             }});
}

// The pointers lead into the shared tables, so the caller must neither delete nor change them. The
// CNAB 240 tables come first, in file order, and those of CNAB 400 follow. A table added to
// Layouts001 has to be listed here as well.
QList<const LayoutRegistro *> TBoletoBanco001::Layouts() const
{
    const Layouts001 &l = layouts();
    return QList<const LayoutRegistro *>{&l.cabecalho, &l.lote, &l.p, &l.q, &l.trailerLote, &l.trailerArquivo,
                                         &l.cabecalhoRetorno, &l.loteRetorno, &l.t, &l.u}
        + banco001::LayoutsCNAB400();
}

// Leaves a function that makes a new object at each call, owned by whoever asked for it. Nothing
// in this code calls it by itself, so it has to be run before bank 001 is looked up.
void RegistrarBanco001()
{
    RegistrarClasseBanco(NomeClasseBanco(QStringLiteral("001")), [] { return std::make_unique<TBoletoBanco001>(); });
}
