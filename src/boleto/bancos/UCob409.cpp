// Kept for the titles agencies still hold: Unibanco no longer issues slips.

#include "boleto/bancos/UCob409.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob000.h"
#include "platform/core/Digitos.h"
#include "platform/core/Dinheiro.h"

#include <QHash>

namespace {

using C = CampoRegistro;

// The static is built on the first call, so the layout builders and RegistrarBanco409 get a
// finished string whenever they run. The returned reference stays valid for the rest of the
// program.
const QString &codigo409()
{
    static const QString c = QStringLiteral("409");
    return c;
}

const QString &nome409()
{
    static const QString n = QStringLiteral("UNIBANCO");
    return n;
}

// Dereferences the title of the context, so it is meant for fields of a detail record. The
// header's fields don't use it: they go through remessa->Titulos[0], and the trailer needs no
// title.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// Aligns to the right and fills with zeros on the left: "789" at width 15 becomes
// "000000000000789".
QString zeros(const QString &texto, int tamanho) { return FormatarCampo(texto, tamanho, false, u'0'); }

// The five commands the bank lists; any other is refused, never sent under
// another code.
QString codigoMovimento(const TBoletoTitulo &t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    default: break;
    }
    // Called from the field at position 109, so the exception comes up in the middle of
    // GerarRemessa, when the detail of the offending title is being produced. Both values go into
    // one arg() call, which fills the two places in a single pass; a percent sign inside a number
    // is therefore not taken for another placeholder.
    throw EBoleto(QStringLiteral("Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2").arg(t.NossoNumero, t.SeuNumero));
}

// Unlike codigoMovimento, a kind without a case is not refused: it goes out as "99". A new case
// changes what the bank receives for that kind, with no error to show it was missing before.
QString codigoEspecie(TEspecieDocumento especie)
{
    switch (especie) {
    case edDuplicataMercantil: return QStringLiteral("01");
    case edNotaPromissoria: return QStringLiteral("02");
    case edRecibo: return QStringLiteral("05");
    case edLetraCambio: return QStringLiteral("10");
    case edDuplicataServico: return QStringLiteral("11");
    default: break;
    }
    return QStringLiteral("99");
}

// Describes the first record of the remittance, with the beneficiary's data taken from the first
// title. The remittance must hold at least one title by the time the fields are evaluated, and
// titles of another account would still travel under the first one's header.
LayoutRegistro cabecalhoRemessa()
{
    // The explicit return type matters: without it the lambda would return by value and copy a
    // whole title for each field. The field lambdas capture it by value because they outlive this
    // function inside the returned layout.
    const auto primeiro = [](const ContextoRegistro &c) -> const TBoletoTitulo & { return c.remessa->Titulos[0]; };
    // Each field gives its first position, counted from 1, and its width or a constant that sets
    // the width. They must follow on without gap or overlap up to 400: "01REMESSA01" has 11
    // characters, so the next field starts at 12, and the sequence number at 395 with width 6 ends
    // the record. Changing one width means moving its neighbours or resizing a filler.
    return {codigo409(),
            QStringLiteral("CNAB400 remessa header"),
            400,
            {C::Constante(QStringLiteral("Identificação"), 1, QStringLiteral("01REMESSA01")),
             C::Constante(QStringLiteral("Serviço"), 12, QStringLiteral("COBRANCA")),
             C::Brancos(20, 7),
             C::Numero(QStringLiteral("Agência"), 27, 3,
                       [primeiro](const ContextoRegistro &c) { return primeiro(c).Cedente.ContaBancaria.CodigoAgencia; }),
             C::Numero(QStringLiteral("Dígito da agência"), 30, 1,
                       [primeiro](const ContextoRegistro &c) { return primeiro(c).Cedente.ContaBancaria.DigitoAgencia; }),
             C::Numero(QStringLiteral("Conta"), 31, 6,
                       [primeiro](const ContextoRegistro &c) { return primeiro(c).Cedente.ContaBancaria.NumeroConta; }),
             C::Texto(QStringLiteral("Dígito da conta"), 37, 1,
                      [primeiro](const ContextoRegistro &c) { return primeiro(c).Cedente.ContaBancaria.DigitoConta; }),
             C::Zeros(38, 9),
             C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30, [primeiro](const ContextoRegistro &c) { return primeiro(c).Cedente.Nome; }),
             C::Constante(QStringLiteral("Banco"), 77, codigo409()),
             C::Constante(QStringLiteral("Nome do banco"), 80, nome409()),
             C::Brancos(88, 7),
             C::Data(QStringLiteral("Data de processamento"), 95, 6, FormatoData::DDMMAA,
                     [primeiro](const ContextoRegistro &c) { return primeiro(c).DataProcessamento; }),
             C::Constante(QStringLiteral("Densidade"), 101, QStringLiteral("01600")),
             C::Constante(QStringLiteral("Unidade de densidade"), 106, QStringLiteral("BPI")),
             C::Zeros(109, 286),
             C::Constante(QStringLiteral("Sequencial"), 395, QStringLiteral("000001"))}};
}

// Describes one record per title; the lambdas are stored here and read the title only when a
// record is written. Three fields are built ahead of the list because their alignment or fill has
// to be changed after construction.
LayoutRegistro detalheRemessa()
{
    // Returns a reference to the title's own account, so the four agency and account fields below
    // read it without copying it.
    const auto conta = [](const ContextoRegistro &c) -> const TBoletoContaBancaria & { return tituloDe(c).Cedente.ContaBancaria; };
    // A longer text keeps its last 30 characters.
    C instrucoes = C::Texto(QStringLiteral("Instruções"), 74, 30, [](const ContextoRegistro &c) {
        const QStringList &linhas = tituloDe(c).Instrucoes;
        // Each instruction ends with a line break, the last one too, and these breaks count
        // towards the 30 positions. An empty list gives an empty text instead of a lone break.
        return linhas.isEmpty() ? QString() : linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    });
    instrucoes.alinharEsquerda = false;
    C cep = C::Texto(QStringLiteral("CEP"), 327, 8, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.CEP.texto(); });
    // A postal code shorter than eight characters is completed with zeros, not with the blanks a
    // text field would otherwise get.
    cep.preenchimento = u'0';
    C estado = C::Texto(QStringLiteral("Estado"), 350, 2, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Estado.texto(); });
    // Right alignment only shows when the state has fewer than two characters: a single letter
    // would land in position 351 and not in 350.
    estado.alinharEsquerda = false;
    // The same rule as in the header holds: the start of a field plus its width is the start of
    // the next, as in 63 + 11 = 74 for the instructions and 327 + 8 = 335 for the city. The
    // constants, such as the two instruction codes and the days of protest, go out alike for every
    // title, whatever the title carries.
    return {
        codigo409(),
        QStringLiteral("CNAB400 remessa detalhe"),
        400,
        {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
         C::Numero(QStringLiteral("Tipo de inscrição do beneficiário"), 2, 2,
                   [](const ContextoRegistro &c) { return cnab400::TipoInscricao(tituloDe(c).Cedente.TipoInscricao); }),
         C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14, [](const ContextoRegistro &c) { return tituloDe(c).Cedente.NumeroCPFCGC; }),
         C::Numero(QStringLiteral("Agência"), 18, 3, [conta](const ContextoRegistro &c) { return conta(c).CodigoAgencia; }),
         C::Numero(QStringLiteral("Dígito da agência"), 21, 1, [conta](const ContextoRegistro &c) { return conta(c).DigitoAgencia; }),
         C::Numero(QStringLiteral("Conta"), 22, 6, [conta](const ContextoRegistro &c) { return conta(c).NumeroConta; }),
         C::Texto(QStringLiteral("Dígito da conta"), 28, 1, [conta](const ContextoRegistro &c) { return conta(c).DigitoConta; }),
         C::Zeros(29, 9),
         C::Texto(QStringLiteral("Seu número"), 38, 25, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
         cnab400::NossoNumero(QStringLiteral("Nosso número"), 63, 11),
         instrucoes,
         C::Constante(QStringLiteral("Moeda"), 104, QStringLiteral("R$14")),
         C::Texto(QStringLiteral("Carteira"), 108, 1, [](const ContextoRegistro &c) { return tituloDe(c).Carteira; }),
         C::Numero(QStringLiteral("Ocorrência"), 109, 2, [](const ContextoRegistro &c) { return codigoMovimento(tituloDe(c)); }),
         C::Texto(QStringLiteral("Número do documento"), 111, 10, [](const ContextoRegistro &c) { return tituloDe(c).NumeroDocumento; }),
         C::Data(QStringLiteral("Vencimento"), 121, 6, FormatoData::DDMMAA,
                 [](const ContextoRegistro &c) { return tituloDe(c).DataVencimento; }),
         C::Valor(QStringLiteral("Valor do título"), 127, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorDocumento; }),
         C::Constante(QStringLiteral("Banco cobrador"), 140, codigo409()),
         C::Zeros(143, 5),
         C::Numero(QStringLiteral("Espécie"), 148, 2, [](const ContextoRegistro &c) { return codigoEspecie(tituloDe(c).EspecieDocumento); }),
         C::Texto(QStringLiteral("Aceite"), 150, 1,
                  [](const ContextoRegistro &c) { return tituloDe(c).AceiteDocumento == adSim ? QStringLiteral("A") : QStringLiteral("N"); }),
         C::Data(QStringLiteral("Data de emissão"), 151, 6, FormatoData::DDMMAA,
                 [](const ContextoRegistro &c) { return tituloDe(c).DataDocumento; }),
         C::Constante(QStringLiteral("Instrução 1"), 157, QStringLiteral("01")),
         C::Constante(QStringLiteral("Instrução 2"), 159, QStringLiteral("00")),
         // The title carries interest as a percentage a day; the field holds
         // the amount a day.
         C::Valor(QStringLiteral("Juros por dia"), 161, 13,
                  [](const ContextoRegistro &c) {
                      const TBoletoTitulo &t = tituloDe(c);
                      // A title of 1,000.00 with 0.1 percent a day gives 1.00 a day. The base is
                      // the face value, before any discount or rebate.
                      return ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros);
                  }),
         C::Data(QStringLiteral("Data do desconto"), 174, 6, FormatoData::DDMMAA,
                 [](const ContextoRegistro &c) { return tituloDe(c).DataDesconto; }),
         C::Valor(QStringLiteral("Valor do desconto"), 180, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorDesconto; }),
         C::Valor(QStringLiteral("Valor do IOF"), 193, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorIOF; }),
         C::Valor(QStringLiteral("Valor do abatimento"), 206, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorAbatimento; }),
         C::Numero(QStringLiteral("Tipo de inscrição do pagador"), 219, 2,
                   [](const ContextoRegistro &c) { return cnab400::TipoInscricao(tituloDe(c).Sacado.TipoInscricao); }),
         C::Numero(QStringLiteral("CPF/CNPJ do pagador"), 221, 14, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.NumeroCPFCGC; }),
         C::Texto(QStringLiteral("Nome do pagador"), 235, 30, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Nome; }),
         C::Zeros(265, 10),
         C::Texto(QStringLiteral("Endereço do pagador"), 275, 40,
                  [](const ContextoRegistro &c) {
                      const TBoletoEndereco &e = tituloDe(c).Sacado.Endereco;
                      // The two blanks are added even when the number or the complement is empty,
                      // and they take up part of the 40 positions. The district has a field of its
                      // own at 315 and is not joined here.
                      return e.Rua + u' ' + e.Numero + u' ' + e.Complemento;
                  }),
         C::Texto(QStringLiteral("Bairro"), 315, 12, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Bairro; }),
         cep,
         C::Texto(QStringLiteral("Cidade"), 335, 15, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Cidade; }),
         estado,
         C::Brancos(352, 30),
         C::Zeros(382, 10),
         C::Constante(QStringLiteral("Dias de protesto"), 392, QStringLiteral("00")),
         C::Constante(QStringLiteral("Moeda"), 394, QStringLiteral("0")),
         C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
}

// Closes the remittance: zeros fill 2 to 391, then come the file number and the record's sequence
// number. The file number has three positions, so 999 is the highest that fits.
LayoutRegistro trailerRemessa()
{
    return {codigo409(),
            QStringLiteral("CNAB400 remessa trailer"),
            400,
            {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("9")), C::Zeros(2, 390),
             C::Inteiro(QStringLiteral("Número do arquivo"), 392, 3, [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); }),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
}

// Describes the first line of a return. Only the recording date and the file number have a reader
// attached and reach the remittance object; the beneficiary's name and the bank are declared to
// cover their positions, and LerRetorno takes both straight from the line.
LayoutRegistro cabecalhoRetorno()
{
    // The constant at position 1 has 19 characters and equals the prefix LerRetorno tests before
    // it reads this layout, so the two have to change together. The date carries no time of day
    // and is stored as midnight.
    return {codigo409(),
            QStringLiteral("CNAB400 retorno header"),
            400,
            {C::Constante(QStringLiteral("Identificação"), 1, QStringLiteral("02RETORNO01COBRANCA")),
             C::Brancos(20, 27),
             C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30),
             C::Texto(QStringLiteral("Banco"), 77, 3),
             C::Brancos(80, 15),
             C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA)
                 .lendo([](ContextoLeitura &c, const ValorCampo &v) { c.remessa->DataArquivo = QDateTime(DataDe(v), QTime(0, 0)); }),
             C::Brancos(101, 291),
             C::Inteiro(QStringLiteral("Número do arquivo"), 392, 3)
                 .lendo([](ContextoLeitura &c, const ValorCampo &v) { c.remessa->NumeroArquivo = int(InteiroDe(v)); }),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6)}};
}

// Describes one title of the return. Each field with a reader writes to the title of the reading
// context; the occurrence at 109 and the rejection reason at 380 have none, because the callback
// in LerRetorno cuts them from the line and turns them into codes and texts.
LayoutRegistro detalheRetorno()
{
    using L = ContextoLeitura;
    using V = ValorCampo;
    // The blank fields keep the positions in step, as in 127 + 26 = 153 for the face value. These
    // positions differ from those of the remittance, where the value stands at 127 and the
    // document number at 111 instead of 117, so a change in one layout must not be carried over to
    // the other.
    return {codigo409(),
            QStringLiteral("CNAB400 retorno detalhe"),
            400,
            {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
             C::Texto(QStringLiteral("Tipo de inscrição do beneficiário"), 2, 2)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.TipoInscricao = cnab400::TipoInscricaoLido(TextoDe(v)); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.NumeroCPFCGC = TextoDe(v); }),
             C::Numero(QStringLiteral("Agência"), 18, 4)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.ContaBancaria.CodigoAgencia = TextoDe(v); }),
             C::Numero(QStringLiteral("Conta"), 22, 6)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.ContaBancaria.NumeroConta = TextoDe(v); }),
             C::Texto(QStringLiteral("Dígito da conta"), 28, 1)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.ContaBancaria.DigitoConta = TextoDe(v); }),
             C::Brancos(29, 9),
             C::Texto(QStringLiteral("Seu número"), 38, 25).lendo([](L &c, const V &v) { c.titulo->SeuNumero = TextoDe(v); }),
             C::Numero(QStringLiteral("Nosso número"), 63, 10).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
             C::Brancos(73, 35),
             C::Texto(QStringLiteral("Carteira"), 108, 1).lendo([](L &c, const V &v) { c.titulo->Carteira = TextoDe(v); }),
             C::Texto(QStringLiteral("Ocorrência"), 109, 2),
             C::Data(QStringLiteral("Data da ocorrência"), 111, 6, FormatoData::DDMMAA).lendo([](L &c, const V &v) {
                 c.titulo->DataOcorrencia = DataDe(v);
                 // The layout takes a single date from the record, so the credit date is set equal
                 // to the occurrence date, whatever the occurrence is.
                 c.titulo->DataCredito = DataDe(v);
             }),
             C::Texto(QStringLiteral("Número do documento"), 117, 10).lendo([](L &c, const V &v) { c.titulo->NumeroDocumento = TextoDe(v); }),
             C::Brancos(127, 26),
             C::Valor(QStringLiteral("Valor do título"), 153, 13).lendo([](L &c, const V &v) { c.titulo->ValorDocumento = ValorDe(v); }),
             C::Brancos(166, 10),
             C::Valor(QStringLiteral("Despesa de cobrança"), 176, 13)
                 .lendo([](L &c, const V &v) { c.titulo->ValorDespesaCobranca = ValorDe(v); }),
             C::Brancos(189, 39),
             C::Valor(QStringLiteral("Valor do abatimento"), 228, 13).lendo([](L &c, const V &v) { c.titulo->ValorAbatimento = ValorDe(v); }),
             C::Valor(QStringLiteral("Valor do desconto"), 241, 13).lendo([](L &c, const V &v) { c.titulo->ValorDesconto = ValorDe(v); }),
             C::Brancos(254, 13),
             C::Valor(QStringLiteral("Juros de mora"), 267, 13).lendo([](L &c, const V &v) { c.titulo->ValorMoraJuros = ValorDe(v); }),
             C::Brancos(280, 67),
             C::Texto(QStringLiteral("Nome do pagador"), 347, 30).lendo([](L &c, const V &v) { c.titulo->Sacado.Nome = TextoDe(v); }),
             C::Brancos(377, 3),
             C::Texto(QStringLiteral("Motivo da rejeição"), 380, 2),
             C::Brancos(382, 13),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6)}};
}

// Holds the five record layouts together so that they are built once and keep a fixed address.
// GerarRemessa uses the first three, LerRetorno the last two, and Layouts() hands out pointers to
// all five.
struct Layouts409
{
    LayoutRegistro cabecalho = cabecalhoRemessa();
    LayoutRegistro detalhe = detalheRemessa();
    LayoutRegistro trailer = trailerRemessa();
    // The leading :: is needed here and on the next member: inside the struct the plain name finds
    // the member being declared, not the function that builds the layout.
    LayoutRegistro cabecalhoRetorno = ::cabecalhoRetorno();
    LayoutRegistro detalheRetorno = ::detalheRetorno();
};

// The set is built on the first call and then shared by every TBoletoBanco409. It is const and
// lives until the program ends, which is what keeps the pointers from Layouts() valid.
const Layouts409 &layouts()
{
    static const Layouts409 l;
    return l;
}

// The bank's mapping, kept as it stands even where its own texts say
// otherwise ("06" reads as changed data).
TTipoOcorrencia tipoOcorrencia(int codigo)
{
    // Works on the number, so "02" and "2" would reach the same case. Several codes share one
    // type: 2, 23 and 24 are all toRetornoBaixado, and 21 and 22 are both toRetornoLiquidado. A
    // caller that has to tell them apart needs OcorrenciaOriginal.
    switch (codigo) {
    case 1: return toRetornoRegistroConfirmado;
    case 2:
    case 23:
    case 24: return toRetornoBaixado;
    case 3: return toRetornoAbatimentoConcedido;
    case 4: return toRetornoAbatimentoCancelado;
    case 5: return toRetornoVencimentoAlterado;
    case 20: return toRetornoTituloEmSer;
    case 21:
    case 22: return toRetornoLiquidado;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoEncaminhadoACartorio;
    case 27: return toRetornoProtestoSustado;
    case 28:
    case 29: return toRetornoProtestoOuSustacaoEstornado;
    case 31:
    case 32: return toRetornoDebitoTarifas;
    case 33: return toRetornoBaixaOuLiquidacaoEstornada;
    case 99: return toRetornoRegistroRecusado;
    default: break;
    }
    // Tested after the switch, so a case added above for one of these codes takes precedence. Code
    // 12 is still changed data; 13 is outside the range and falls through to the last return.
    if ((codigo >= 6 && codigo <= 12) || codigo == 30)
        return toRetornoDadosAlterados;
    // An unknown code does not stop the reading of the return. The title gets this general type
    // and keeps the bank's two characters in OcorrenciaOriginal.
    return toRetornoOutrasOcorrencias;
}

} // namespace

OperacoesBanco TBoletoBanco409::Operacoes() const
{
    // Each flag stands for a method this class overrides. An operation added to or removed from
    // the class needs its flag changed here as well.
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
}

QString TBoletoBanco409::GetNomeBanco() const
{
    return nome409();
}

quint8 TBoletoBanco409::GetImagem() const
{
    return 15;
}

QString TBoletoBanco409::CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const
{
    // The number is filled to 14 digits before the sum, so "123" is calculated as
    // "00000000000123". The width belongs to the calculation alone: the slip and the free field
    // show the number with 15 digits.
    return Modulo11(zeros(Titulo.NossoNumero, 14), 9, false);
}

// No check digit of its own: the bank's free field as it was issued.
QString TBoletoBanco409::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    // The parts add up to the 25 positions of a barcode's free field: 1 + 7 + 2 + 15. Code and
    // digit are joined before the zeros are added, so the digit keeps the last place: code
    // "12345", digit "6" and number "789" give "5", "0123456", "00" and "000000000000789".
    return u'5' + zeros(Titulo.Cedente.CodigoCedente + Titulo.Cedente.DigitoCodigoCedente, 7) + QStringLiteral("00")
        + zeros(Titulo.NossoNumero, 15);
}

void TBoletoBanco409::FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                                     QString &EspecieDocumento) const
{
    // Both parts are shown as they are stored, without filling, unlike the number below.
    AgenciaCodigoCedente = Titulo.Cedente.ContaBancaria.CodigoAgencia + u'/' + Titulo.Cedente.CodigoCedente;
    // The digit is asked of the title and not calculated here. Number "789" is printed as
    // "000000000000789", a hyphen and the digit.
    NossoNumero = zeros(Titulo.NossoNumero, 15) + u'-' + Titulo.GetDigitoNossoNumero();
    // Aligned to the left over three characters, so a one-character wallet stands first.
    Carteira = FormatarCampo(Titulo.Carteira, 3, true);
    // The kind of document is emptied on purpose of the out parameter, so a text the caller had in
    // it does not survive the call.
    EspecieDocumento.clear();
}

bool TBoletoBanco409::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    // Any other layout is answered with false and leaves Arquivo untouched. A title that cannot be
    // sent is a different matter and is reported by an exception, as in codigoMovimento.
    if (Remessa.LayoutArquivo != laCNAB400)
        return false;
    const Layouts409 &l = layouts();
    cnab400::GravarRemessa(Remessa, Arquivo, codigo409(), nome409(), l.cabecalho, l.detalhe, l.trailer);
    return true;
}

// Reads the return in a fixed order: the size check, the two tests that identify the file, the
// header, and then the details. The tests come before the header is read, so a file of another
// kind or bank is refused before anything from its records is stored in Retorno.
bool TBoletoBanco409::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // Has to stand before first(), which Qt allows only on a list that is not empty.
    cnab400::ConferirTamanhoRetorno(Retorno, Arquivo, codigo409());
    const QString &cabecalho = Arquivo.first();
    if (!cabecalho.startsWith(QLatin1String("02RETORNO01COBRANCA")))
        throw EBoleto(Retorno.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
    // mid() counts from 0 and the layouts from 1, so position 77 is index 76 here. The same shift
    // gives 46 for the name, 108 for the occurrence and 379 for the reason.
    if (cabecalho.mid(76, 3) != codigo409())
        throw EBoleto(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2").arg(codigo409(), nome409()));

    // The reading context takes a title as well, but the header's readers write only to the
    // remittance, so this one merely fills the place and is dropped at the end.
    TBoletoTitulo vazio;
    ContextoLeitura leitura{Retorno.NomeArquivo, 1, &Retorno, &vazio};
    LerRegistro(layouts().cabecalhoRetorno, cabecalho, leitura);
    // Positions 47 to 76 of the header. The detail layout has no name of the beneficiary, so this
    // one is kept and given to each title below.
    const QString nomeCedente = cabecalho.mid(46, 30).trimmed();

    // The lambda completes each title with what the detail layout does not store. It captures by
    // reference, nomeCedente among others, so it must not be kept beyond this call.
    LerDetalhesCNAB400(Retorno, Arquivo, layouts().detalheRetorno, [&](ContextoLeitura &c, const QString &linha) {
        TBoletoTitulo &t = *c.titulo;
        t.Cedente.Nome = nomeCedente;
        t.Cedente.ContaBancaria.Banco.setCodigo(codigo409());
        t.OcorrenciaOriginal = linha.mid(108, 2);
        // The two characters are stored before they are converted, so the title holds the bank's
        // own code next to the number. That number then feeds both the type and the description.
        const int codigo = cnab400::CodigoNumerico(c, QStringLiteral("Ocorrência"), t.OcorrenciaOriginal);
        t.TipoOcorrencia = tipoOcorrencia(codigo);
        t.DescricaoOcorrenciaOriginal = DescricaoOcorrencia(codigo);
        t.MotivoRejeicaoComando = linha.mid(379, 2);
        // Looked up for each title, not just for refused ones; a reason that is not in the table
        // leaves the description empty.
        t.DescricaoMotivoRejeicaoComando = DescricaoMotivo(t.MotivoRejeicaoComando);
    });
    return true;
}

// Gives the text for an occurrence from a table that is separate from tipoOcorrencia; a change in
// one does not reach the other. Codes absent here, such as 1 or 25, return an empty string
// although they do have a type.
QString TBoletoBanco409::DescricaoOcorrencia(int Codigo)
{
    static const QHash<int, QString> textos = {
        {2, QStringLiteral("02-ENTRADA CONFIRMADA")},
        {3, QStringLiteral("03-ENTRADA REJEITADA")},
        {6, QStringLiteral("06-LIQUIDAÇÃO NORMAL")},
        {7, QStringLiteral("07-LIQUIDAÇÃO POR CONTA")},
        {8, QStringLiteral("08-LIQUIDAÇÃO POR SALDO")},
        {9, QStringLiteral("09-BAIXADO AUTOMATICAMENTE")},
        {10, QStringLiteral("10-BAIXADO CONFORME INSTRUÇÃO")},
        {12, QStringLiteral("12-ABATIMENTO CONCEDIDO")},
        {14, QStringLiteral("14-VENCIMENTO ALTERADO")},
        {16, QStringLiteral("16-SEU NUMERO ALTERADO")},
        {18, QStringLiteral("18-DESPESA DE PROTESTO EFETIVADO")},
        {19, QStringLiteral("19-DESPESA DE SUSTAÇÃO DE TÍTULO")},
        {20, QStringLiteral("20-DESPESA COM ENTRADA EM CARTÓRIO")},
        {21, QStringLiteral("21-SOLICITAÇÃO DE SUSTAÇÃO CONFIRMADA")},
        {22, QStringLiteral("22-ENTRADA POR TRANSFERÊNCIA")},
        {23, QStringLiteral("23-EMISSÇO DE CARTA DE PROTESTO")},
        {30, QStringLiteral("30-BAIXA POR TRANSFERÉNCIA")},
        {31, QStringLiteral("31-SUSTAÇÃO EFETIVADA")},
        {33, QStringLiteral("33-PEDIDO DE PROTESTO CONFIRMADO")},
        {34, QStringLiteral("34-INÍCIO DO PROCESSO DE PROTESTO")},
        {35, QStringLiteral("35-TARIFA DE SUSTAÇÃO DE PROTESTO")},
        {36, QStringLiteral("36-TARIFA DE PROTESTO")},
        {37, QStringLiteral("37-TARIFA DE PERMANÊNCIA EM CARTEIRA")},
        {38, QStringLiteral("38-TARIFA DE REAPRESENTAÇÃO")},
        {39, QStringLiteral("39-TARIFA DE GARANTIA DE CRÉDITO")},
        {41, QStringLiteral("41-ENTRADA EM CARTÓRIO CONFIRMADA")},
        {45, QStringLiteral("45-DÉBITO DE TARIFA ACUMULADA")},
        {77, QStringLiteral("77-INSTRUÇÃO REJEITADA")},
        {86, QStringLiteral("86-PAGAMENTO INFORMATIVO")},
        {87, QStringLiteral("87-PAGAMENTO PARCIAL INFORMATIVO")},
        {88, QStringLiteral("88-PAGAMENTO APÓS BAIXA INFORMATIVO")},
        {89, QStringLiteral("89-TÍTULO PAGO EM CARTÓRIO INFORMATIVO")},
        {98, QStringLiteral("98-PAGAMENTO APÓS BAIXA")},
        {99, QStringLiteral("99-PAGAMENTO EM CARTÓRIO")},
    };
    return textos.value(Codigo);
}

QString TBoletoBanco409::DescricaoMotivo(const QString &Codigo)
{
    // Keyed by number, so the two characters "05" from the file find entry 5. The table is built
    // once and shared by later calls.
    static const QHash<int, QString> textos = {
        {5, QStringLiteral("05-Tipo de transação / código do movimento inválido")},
        {7, QStringLiteral("07-Agência / conta e dígito inválido")},
        {8, QStringLiteral("08-Nosso número inválido")},
        {9, QStringLiteral("09-Nosso número duplicado")},
        {10, QStringLiteral("10-Carteira inválida")},
        {11, QStringLiteral("11-Forma de cadastramento do título inválida (Cliente não é troca de fitas)")},
        {12, QStringLiteral("12-Tipo de documento inválido")},
        {13, QStringLiteral("13-Identificação de emissão de bloqueto inválido")},
        {15, QStringLiteral("15-Características cobrança incompatível")},
        {16, QStringLiteral("16-Data de vencimento inválida")},
        {18, QStringLiteral("18-Vencimento fora do prazo de operação")},
    };
    // Only digits are converted. A reason with letters gives an empty text, and so does a number
    // without an entry, such as "06".
    return SoDigitos(Codigo) ? textos.value(Codigo.toInt()) : QString();
}

QList<const LayoutRegistro *> TBoletoBanco409::Layouts() const
{
    const Layouts409 &l = layouts();
    // The pointers lead into the shared static set: callers must not delete them, and they stay
    // valid after this object is gone.
    return {&l.cabecalho, &l.detalhe, &l.trailer, &l.cabecalhoRetorno, &l.detalheRetorno};
}

void RegistrarBanco409()
{
    // The class is registered under a name derived from "409", together with a function that makes
    // a new object on each call and passes its ownership to the caller.
    RegistrarClasseBanco(NomeClasseBanco(codigo409()), [] { return std::make_unique<TBoletoBanco409>(); });
}
