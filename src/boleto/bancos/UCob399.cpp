/*
 * Computes the slip data of bank 399 and writes and reads its CNAB 400 files. The our-number in 13
 * digits and the beneficiary code in 7 feed both the check text and the bar code's free field, so
 * a code that does not fit throws before a slip comes out of it. Remittance and return are tables
 * of fields, built once and shared, that the cnab400 writer and reader go through; values that
 * need a rule of their own come from the small functions ahead of the tables. A return must pass
 * the size check before it is read.
 */
#include "boleto/bancos/UCob399.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob000.h"
#include "platform/core/Digitos.h"
#include "platform/core/Dinheiro.h"

namespace {

using C = CampoRegistro;

const QString &codigo399()
{
    static const QString c = QStringLiteral("399");
    return c;
}

const QString &nome399()
{
    static const QString n = QStringLiteral("HSBC");
    return n;
}

// The context must hold a title: the pointer is followed with no test. The header's fields
// therefore go through the remittance instead.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }

// The one form of the our-number for the check text, the free field and the slip. The free field
// counts on its 13 characters to reach its full length.
QString numero13(const TBoletoTitulo &t) { return FormatarCampo(t.NossoNumero, 13, false, u'0'); }

// The beneficiary code enters the check text and the free field in seven
// digits: a longer one would make a slip the bank cannot credit.
bool cedenteCabe(const TBoletoTitulo &t)
{
    QString codigo = t.Cedente.CodigoCedente.trimmed();
    // Leading zeros beyond seven characters do not count against the code: "0001234567" shrinks to
    // "1234567" and fits, while "12345678" stays at eight and does not. An empty code fits too.
    while (codigo.size() > 7 && codigo.startsWith(u'0'))
        codigo.remove(0, 1);
    return codigo.size() <= 7;
}

QString cedente7(const TBoletoTitulo &t)
{
    // Throwing here keeps a code that is too long out of both the check text and the free field,
    // the two places that use this form.
    if (!cedenteCabe(t))
        throw EBoleto(QStringLiteral("Banco 399, título %1: o código do beneficiário \"%2\" tem mais de 7 dígitos")
                          .arg(t.NossoNumero, t.Cedente.CodigoCedente));
    // The code goes in as typed but for the outer blanks, leading zeros included, since
    // cedenteCabe strips only its own copy.
    return FormatarCampo(t.Cedente.CodigoCedente.trimmed(), 7, false, u'0');
}

bool comProtesto(const TBoletoTitulo &t)
{
    // The protest date must fall after the due date: with both on the 10th there is no protest,
    // with the 11th there is. The detail asks this twice, for the instruction at 157 and for the
    // days at 392, and the two fields must agree.
    return t.DataProtesto.isValid() && t.DataProtesto > t.DataVencimento;
}

QString codigoMovimento(const TBoletoTitulo &t)
{
    // An occurrence outside this list throws instead of falling back to a code, because a wrong
    // code would order the bank to do something else with the title.
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaDispensarJuros: return QStringLiteral("11");
    default: break;
    }
    throw EBoleto(QStringLiteral("Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2").arg(t.NossoNumero, t.SeuNumero));
}

QString codigoEspecie(TEspecieDocumento especie)
{
    // Unlike the occurrence, a kind outside the list is no error: it goes as 99, apart from
    // edOutros, which has its own 98.
    switch (especie) {
    case edDuplicataMercantil: return QStringLiteral("01");
    case edNotaPromissoria: return QStringLiteral("02");
    case edNotaSeguro: return QStringLiteral("03");
    case edRecibo: return QStringLiteral("05");
    case edDuplicataServico: return QStringLiteral("10");
    case edOutros: return QStringLiteral("98");
    default: break;
    }
    return QStringLiteral("99");
}

// Shared by the table and the refusals thrown inside its fields, so that an error names the same
// record as the layout.
const QString &nomeDetalhe()
{
    static const QString n = QStringLiteral("CNAB400 remessa detalhe");
    return n;
}

LayoutRegistro cabecalhoRemessa()
{
    // The header has room for one account and takes it from the first title, so the remittance
    // must hold at least one. The return type is spelled out to give a reference; without it the
    // lambda would copy the whole account at each field.
    const auto conta = [](const ContextoRegistro &c) -> const TBoletoContaBancaria & { return c.remessa->Titulos[0].Cedente.ContaBancaria; };
    // Fields follow each other with no gap up to 400, and a constant is as wide as its text. The
    // two blanks that end "01600BPI  " therefore count: they fill 101-110, and the next field
    // starts at 111. The sequence number is fixed because the header is the first line.
    return {codigo399(),
            QStringLiteral("CNAB400 remessa header"),
            400,
            {C::Constante(QStringLiteral("Identificação"), 1, QStringLiteral("01REMESSA01")),
             C::Texto(QStringLiteral("Serviço"), 12, 15, [](const ContextoRegistro &) { return QStringLiteral("COBRANCA"); }),
             C::Constante(QStringLiteral("Zero"), 27, QStringLiteral("0")),
             C::Numero(QStringLiteral("Agência"), 28, 4, [conta](const ContextoRegistro &c) { return conta(c).CodigoAgencia; }),
             C::Constante(QStringLiteral("Sub-conta"), 32, QStringLiteral("55")),
             C::Numero(QStringLiteral("Agência da conta"), 34, 4, [conta](const ContextoRegistro &c) { return conta(c).CodigoAgencia; }),
             C::Numero(QStringLiteral("Conta"), 38, 5, [conta](const ContextoRegistro &c) { return conta(c).NumeroConta; }),
             C::Numero(QStringLiteral("Dígito da conta"), 43, 2, [conta](const ContextoRegistro &c) { return conta(c).DigitoConta; }),
             C::Brancos(45, 2),
             C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30,
                      [](const ContextoRegistro &c) { return c.remessa->Titulos[0].Cedente.Nome; }),
             C::Constante(QStringLiteral("Banco"), 77, codigo399()),
             C::Texto(QStringLiteral("Nome do banco"), 80, 15, [](const ContextoRegistro &) { return nome399(); }),
             C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA,
                     [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
             C::Constante(QStringLiteral("Densidade"), 101, QStringLiteral("01600BPI  ")),
             C::Constante(QStringLiteral("Sigla"), 111, QStringLiteral("COBHSBC")),
             C::Brancos(118, 277),
             C::Constante(QStringLiteral("Sequencial"), 395, QStringLiteral("000001"))}};
}

LayoutRegistro detalheRemessa()
{
    // Here the account comes from the title being written, not from the first one as in the
    // header.
    const auto conta = [](const ContextoRegistro &c) -> const TBoletoContaBancaria & { return tituloDe(c).Cedente.ContaBancaria; };
    // This field and the CEP are made apart because their alignment or filling is changed before
    // they go into the table. The table takes copies, so a change made after that point would have
    // no effect.
    C cpfPagador = C::Numero(QStringLiteral("CPF/CNPJ do pagador"), 221, 14,
                             [](const ContextoRegistro &c) { return tituloDe(c).Sacado.NumeroCPFCGC; });
    // Left-aligned with zeros after: a CPF gets "000".
    cpfPagador.alinharEsquerda = true;
    // A missing or short CEP is filled with zeros, not with the blanks of a text field.
    C cep = C::Texto(QStringLiteral("CEP"), 327, 8, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.CEP.texto(); });
    cep.preenchimento = u'0';
    // Each field starts where the one before it ends: 63 with 10 positions leads to 73, and 73
    // with 1 leads to 74. Changing a width means moving its neighbours so that the record still
    // closes at 400.
    return {
        codigo399(),
        nomeDetalhe(),
        400,
        {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
         C::Numero(QStringLiteral("Tipo de inscrição do beneficiário"), 2, 2,
                   [](const ContextoRegistro &c) { return cnab400::TipoInscricao(tituloDe(c).Cedente.TipoInscricao); }),
         C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14, [](const ContextoRegistro &c) { return tituloDe(c).Cedente.NumeroCPFCGC; }),
         C::Constante(QStringLiteral("Zero"), 18, QStringLiteral("0")),
         C::Numero(QStringLiteral("Agência"), 19, 4, [conta](const ContextoRegistro &c) { return conta(c).CodigoAgencia; }),
         C::Constante(QStringLiteral("Sub-conta"), 23, QStringLiteral("55")),
         C::Numero(QStringLiteral("Agência da conta"), 25, 4, [conta](const ContextoRegistro &c) { return conta(c).CodigoAgencia; }),
         C::Numero(QStringLiteral("Conta"), 29, 5, [conta](const ContextoRegistro &c) { return conta(c).NumeroConta; }),
         C::Numero(QStringLiteral("Dígito da conta"), 34, 2, [conta](const ContextoRegistro &c) { return conta(c).DigitoConta; }),
         C::Brancos(36, 27),
         cnab400::NossoNumero(QStringLiteral("Nosso número"), 63, 10),
         C::Texto(QStringLiteral("Dígito do nosso número"), 73, 1,
                  [](const ContextoRegistro &c) {
                      const TBoletoTitulo &t = tituloDe(c);
                      // Tested before the digit is asked for, so that the refusal names the record
                      // and the field; the exception from cedente7 names just the title and the
                      // code.
                      if (!cedenteCabe(t))
                          throw cnab400::RecusaDeCampo(t, codigo399(), nomeDetalhe(), QStringLiteral("Código do beneficiário"),
                                                       QStringLiteral("tem mais de 7 dígitos: \"%1\"").arg(t.Cedente.CodigoCedente));
                      // The check text has three characters and the record a single position, so
                      // the last one goes: "447" is sent as 7. That is the digit that also covers
                      // the beneficiary code and the due date.
                      return t.GetDigitoNossoNumero().right(1);
                  }),
         C::Zeros(74, 6),
         C::Zeros(80, 11),
         C::Zeros(91, 6),
         C::Zeros(97, 11),
         C::Texto(QStringLiteral("Carteira"), 108, 1,
                  [](const ContextoRegistro &c) {
                      const QString &carteira = tituloDe(c).Carteira;
                      // The last character stands for the wallet, so "12" is sent as 2; a title
                      // without one sends 0.
                      return carteira.isEmpty() ? QStringLiteral("0") : carteira.right(1);
                  }),
         C::Numero(QStringLiteral("Ocorrência"), 109, 2, [](const ContextoRegistro &c) { return codigoMovimento(tituloDe(c)); }),
         C::Texto(QStringLiteral("Seu número"), 111, 10, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
         C::Data(QStringLiteral("Vencimento"), 121, 6, FormatoData::DDMMAA,
                 [](const ContextoRegistro &c) { return tituloDe(c).DataVencimento; }),
         C::Valor(QStringLiteral("Valor do título"), 127, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorDocumento; }),
         C::Constante(QStringLiteral("Banco cobrador"), 140, codigo399()),
         C::Zeros(143, 5),
         C::Numero(QStringLiteral("Espécie"), 148, 2,
                   [](const ContextoRegistro &c) { return codigoEspecie(tituloDe(c).EspecieDocumento); }),
         C::Texto(QStringLiteral("Aceite"), 150, 1,
                  [](const ContextoRegistro &c) {
                      // Any state other than adSim is sent as not accepted.
                      return tituloDe(c).AceiteDocumento == adSim ? QStringLiteral("A") : QStringLiteral("N");
                  }),
         C::Data(QStringLiteral("Data de emissão"), 151, 6, FormatoData::DDMMAA,
                 [](const ContextoRegistro &c) { return tituloDe(c).DataDocumento; }),
         C::Numero(QStringLiteral("Instrução 1"), 157, 2,
                   [](const ContextoRegistro &c) { return comProtesto(tituloDe(c)) ? QStringLiteral("77") : QStringLiteral("00"); }),
         C::Constante(QStringLiteral("Instrução 2"), 159, QStringLiteral("00")),
         // The title carries interest as a percentage a day; the field holds
         // the amount a day.
         C::Valor(QStringLiteral("Juros por dia"), 161, 13,
                  [](const ContextoRegistro &c) {
                      const TBoletoTitulo &t = tituloDe(c);
                      // On a title of 1.000,00 with 0,033 per cent a day, the field holds 0,33.
                      return ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros);
                  }),
         C::Brancos(174, 6),
         C::Valor(QStringLiteral("Valor do desconto"), 180, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorDesconto; }),
         C::Valor(QStringLiteral("Valor do IOF"), 193, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorIOF; }),
         // No abatement: blanks, not zeros.
         C::Texto(QStringLiteral("Valor do abatimento"), 206, 13,
                  [](const ContextoRegistro &c) {
                      const TBoletoTitulo &t = tituloDe(c);
                      // An empty text is what leaves the 13 positions blank. This is why the field
                      // is declared as text and formats the amount by itself.
                      if (t.ValorAbatimento <= Currency())
                          return QString();
                      // Units are ten-thousandths, and adding 50 before dividing by 100 rounds
                      // half a cent up: 12,3450 is 123450 units, then 123500 / 100 = 1235, sent as
                      // 0000000001235.
                      const QString centavos = QString::number((t.ValorAbatimento.units() + 50) / 100);
                      if (centavos.size() > 13)
                          throw cnab400::RecusaDeCampo(t, codigo399(), nomeDetalhe(), QStringLiteral("Valor do abatimento"),
                                                       QStringLiteral("não comporta %1 em 13 posições").arg(t.ValorAbatimento.toBr()));
                      return centavos.rightJustified(13, u'0');
                  }),
         C::Numero(QStringLiteral("Tipo de inscrição do pagador"), 219, 2,
                   [](const ContextoRegistro &c) { return cnab400::TipoInscricao(tituloDe(c).Sacado.TipoInscricao); }),
         cpfPagador,
         C::Texto(QStringLiteral("Nome do pagador"), 235, 40, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Nome; }),
         C::Texto(QStringLiteral("Endereço do pagador"), 275, 38,
                  [](const ContextoRegistro &c) {
                      const TBoletoEndereco &e = tituloDe(c).Sacado.Endereco;
                      // The parts are joined as they are, so an empty number or complement still
                      // leaves its blank.
                      return e.Rua + u' ' + e.Numero + u' ' + e.Complemento;
                  }),
         C::Brancos(313, 2),
         C::Texto(QStringLiteral("Bairro"), 315, 12, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Bairro; }),
         cep,
         C::Texto(QStringLiteral("Cidade"), 335, 15, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Cidade; }),
         C::Texto(QStringLiteral("Estado"), 350, 2, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Estado.texto(); }),
         C::Brancos(352, 39),
         C::Constante(QStringLiteral("Tipo de bloqueto"), 391, QStringLiteral("E")),
         C::Texto(QStringLiteral("Dias de protesto"), 392, 2,
                  [](const ContextoRegistro &c) { return comProtesto(tituloDe(c)) ? QStringLiteral("07") : QString(); }),
         C::Constante(QStringLiteral("Moeda"), 394, QStringLiteral("9")),
         C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
}

LayoutRegistro detalheRetorno()
{
    using L = ContextoLeitura;
    using V = ValorCampo;
    // Fields with a lendo function put their value on the title. Those without one, such as the
    // occurrence at 109-110 and the rejection reasons at 378-385, hold their place in the record,
    // and this table stores nothing for them. The blanks between fields keep the count running to
    // 400.
    return {codigo399(),
            QStringLiteral("CNAB400 retorno detalhe"),
            400,
            {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
             C::Texto(QStringLiteral("Tipo de inscrição do beneficiário"), 2, 2)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.TipoInscricao = cnab400::TipoInscricaoLido(TextoDe(v)); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14).lendo([](L &c, const V &v) {
                 c.titulo->Cedente.NumeroCPFCGC = TextoDe(v);
                 // This table has no separate field for the beneficiary code, so the CPF/CNPJ
                 // fills both. A title read from a return may thus carry a code longer than the
                 // seven digits that cedente7 accepts.
                 c.titulo->Cedente.CodigoCedente = TextoDe(v);
             }),
             C::Numero(QStringLiteral("Agência"), 18, 5)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.ContaBancaria.CodigoAgencia = TextoDe(v); }),
             C::Brancos(23, 2),
             C::Numero(QStringLiteral("Conta"), 25, 11)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.ContaBancaria.NumeroConta = TextoDe(v); }),
             C::Brancos(36, 2),
             C::Texto(QStringLiteral("Seu número"), 38, 16).lendo([](L &c, const V &v) { c.titulo->SeuNumero = TextoDe(v); }),
             C::Brancos(54, 9),
             C::Numero(QStringLiteral("Nosso número"), 63, 16).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
             C::Brancos(79, 4),
             C::Data(QStringLiteral("Data do crédito"), 83, 6, FormatoData::DDMMAA)
                 .lendo([](L &c, const V &v) { c.titulo->DataCredito = DataDe(v); }),
             C::Brancos(89, 19),
             C::Texto(QStringLiteral("Carteira"), 108, 1).lendo([](L &c, const V &v) { c.titulo->Carteira = TextoDe(v); }),
             C::Texto(QStringLiteral("Ocorrência"), 109, 2),
             C::Data(QStringLiteral("Data da ocorrência"), 111, 6, FormatoData::DDMMAA).lendo([](L &c, const V &v) {
                 // The record's one date serves as the date of the occurrence and of the
                 // write-off, whatever the occurrence is.
                 c.titulo->DataOcorrencia = DataDe(v);
                 c.titulo->DataBaixa = DataDe(v);
             }),
             C::Brancos(117, 30),
             C::Data(QStringLiteral("Vencimento"), 147, 6, FormatoData::DDMMAA)
                 .lendo([](L &c, const V &v) { c.titulo->DataVencimento = DataDe(v); }),
             C::Valor(QStringLiteral("Valor do título"), 153, 13).lendo([](L &c, const V &v) { c.titulo->ValorDocumento = ValorDe(v); }),
             C::Brancos(166, 8),
             C::Inteiro(QStringLiteral("Espécie"), 174, 2)
                 .lendo([](L &c, const V &v) { c.titulo->EspecieDocumento = cnab400::EspecieRetorno(int(InteiroDe(v))); }),
             C::Brancos(176, 65),
             C::Valor(QStringLiteral("Valor do desconto"), 241, 13).lendo([](L &c, const V &v) { c.titulo->ValorDesconto = ValorDe(v); }),
             C::Brancos(254, 13),
             C::Valor(QStringLiteral("Juros de mora"), 267, 13).lendo([](L &c, const V &v) { c.titulo->ValorMoraJuros = ValorDe(v); }),
             C::Brancos(280, 98),
             C::Texto(QStringLiteral("Motivos de rejeição"), 378, 8),
             C::Brancos(386, 9),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6)}};
}

struct Layouts399
{
    LayoutRegistro cabecalho = cabecalhoRemessa();
    LayoutRegistro detalhe = detalheRemessa();
    LayoutRegistro trailer = cnab400::TrailerRemessa(codigo399());
    LayoutRegistro cabecalhoRetorno = cnab400::CabecalhoRetorno(codigo399());
    // The :: is needed: inside the struct the plain name would find this member, not the function
    // that builds the table.
    LayoutRegistro detalheRetorno = ::detalheRetorno();
};

const Layouts399 &layouts()
{
    // Built on the first call, by when the texts it uses can be built too, and kept until the
    // program ends. The pointers given out by Layouts() rest on that.
    static const Layouts399 l;
    return l;
}

} // namespace

OperacoesBanco TBoletoBanco399::Operacoes() const
{
    // These are the seven operations that the class implements below.
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
}

QString TBoletoBanco399::GetNomeBanco() const
{
    return nome399();
}

quint8 TBoletoBanco399::GetImagem() const
{
    return 14;
}

// Gives three characters: a digit over the our-number, an identifier that tells whether the due
// date takes part, and a digit over the sum of all the terms. Throws when the beneficiary code
// does not fit in seven digits.
QString TBoletoBanco399::CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const
{
    const QString n = numero13(Titulo);
    const QString c = cedente7(Titulo);
    const QString d1 = Modulo11(n, 9, false);
    // One test chooses the identifier and decides whether the date is added below. The two must
    // stay together, since 4 announces a date in the sum and 5 its absence.
    const bool comVencimento = Titulo.DataVencimento.isValid();
    const QString identificador = comVencimento ? QStringLiteral("4") : QStringLiteral("5");
    // The first term has up to 15 digits.
    qint64 soma = (n + d1 + identificador).toLongLong() + c.toLongLong();
    // The terms are added as numbers, so leading zeros vanish. With our-number 123, a first digit
    // of 4, beneficiary 1234567 and a due date of 05/07/2024, the sum is 12344 + 1234567 + 50724 =
    // 1297635, and the last digit is taken over that.
    if (comVencimento)
        soma += Titulo.DataVencimento.toString(QStringLiteral("ddMMyy")).toLongLong();
    // The order matters to the remittance, which sends the last character alone.
    return d1 + identificador + Modulo11(QString::number(soma), 9, false);
}

QString TBoletoBanco399::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    // The parts fill the 25 positions of the free field: 7 + 13 + 4 + 1. This holds without a due
    // date as well, since DataJuliana then gives four zeros.
    return cedente7(Titulo) + numero13(Titulo) + DataJuliana(Titulo.DataVencimento) + u'2';
}

void TBoletoBanco399::FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                                     QString &EspecieDocumento) const
{
    // The slip shows the code as typed, not the seven-digit form used in the calculations.
    AgenciaCodigoCedente = Titulo.Cedente.CodigoCedente;
    // Thirteen digits and the three of the check text make 16, the width of the our-number field
    // in the return.
    NossoNumero = numero13(Titulo) + Titulo.GetDigitoNossoNumero();
    // Printed whatever the title's own wallet is; the remittance takes that one. The kind is
    // cleared, so the slip gets none.
    Carteira = QStringLiteral("CNR");
    EspecieDocumento.clear();
}

// The file is always CNAB 400, the one layout the bank takes; the
// remittance says so to whoever saves it.
bool TBoletoBanco399::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    // Changes the caller's object before anything is written, so the new layout stays even if a
    // field then refuses its value.
    Remessa.LayoutArquivo = laCNAB400;
    const Layouts399 &l = layouts();
    // No function for further records is passed, so what the bank gets about a title is in its
    // detail.
    cnab400::GravarRemessa(Remessa, Arquivo, codigo399(), nome399(), l.cabecalho, l.detalhe, l.trailer);
    return true;
}

bool TBoletoBanco399::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // Must come before the reading, which cuts each line by position. LerRetornoCNAB400 can be
    // called directly and then goes without this check.
    cnab400::ConferirTamanhoRetorno(Retorno, Arquivo, codigo399());
    return LerRetornoCNAB400(Retorno, Arquivo);
}

bool TBoletoBanco399::LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // The return table has no field for the payer's registration, so the function given to the
    // reader marks its kind as tiOutro. The text it receives is not used.
    cnab400::LerRetorno(Retorno, Arquivo, codigo399(), nome399(), layouts().cabecalhoRetorno, layouts().detalheRetorno,
                        [](ContextoLeitura &c, const QString &) { c.titulo->Sacado.TipoInscricao = tiOutro; });
    return true;
}

QString TBoletoBanco399::DataJuliana(const QDate &Data)
{
    // Keeps the width of four that the free field needs. It cannot be taken for a date, as days of
    // the year start at 1.
    if (!Data.isValid())
        return QStringLiteral("0000");
    // Day of the year in three digits, then the last digit of the year: 05/07/2024 is day 187 and
    // gives 1874, 01/01/2025 gives 0015. The same text comes back every ten years.
    return QStringLiteral("%1").arg(Data.dayOfYear(), 3, 10, QLatin1Char('0')) + QString::number(Data.year() % 10);
}

QList<const LayoutRegistro *> TBoletoBanco399::Layouts() const
{
    const Layouts399 &l = layouts();
    // Pointers into the shared tables, remittance first and then return; the caller must not
    // delete them.
    return {&l.cabecalho, &l.detalhe, &l.trailer, &l.cabecalhoRetorno, &l.detalheRetorno};
}

void RegistrarBanco399()
{
    // Has to run before the bank can be created by its class name. The function makes a new object
    // at each call, and the tables stay shared among them.
    RegistrarClasseBanco(NomeClasseBanco(codigo399()), [] { return std::make_unique<TBoletoBanco399>(); });
}
