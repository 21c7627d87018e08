/*
 * Implements bank 237: check digit and free field of the barcode, the texts printed on the slip,
 * and 400-column remittance and return files. Files go through static field layouts, which the
 * shared writer and reader apply record by record; GerarRemessa and LerRetorno first refuse
 * layouts they do not handle. On the way in, the layout's setters fill most of a title and a
 * callback adds occurrence, due date and reason. The number, wallet and account are padded by the
 * same helper for check digit, barcode and slip. RegistrarBanco237 makes the class available
 * through a factory.
 */
#include "boleto/bancos/UCob237.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoEspecies.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob000.h"
#include "platform/core/Digitos.h"
#include "platform/core/Dinheiro.h"

#include <QHash>

namespace {

using C = CampoRegistro;

// One source for the bank's code: the layouts, the header check of the return and the class
// registration all use it. As a static inside a function it is ready whenever it is first called,
// even during start-up.
const QString &codigo237()
{
    static const QString c = QStringLiteral("237");
    return c;
}

const QString &nome237()
{
    static const QString n = QStringLiteral("BRADESCO");
    return n;
}

// For detail records only, since the pointer is dereferenced without a check.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// Fills with zeros up to the given width. Check digit, barcode and slip all go through it, so that
// they work on the same digits.
QString zeros(const QString &texto, int tamanho) { return FormatarCampo(texto, tamanho, false, u'0'); }

// Tells whether the title asks for protest. Both dates must be set and the protest must fall after
// the due date; on the same day it does not count, so the number of days sent is at least 1. Both
// protest fields of the detail use this test and therefore agree.
bool comProtesto(const TBoletoTitulo &t)
{
    return t.DataProtesto.isValid() && t.DataVencimento.isValid() && t.DataProtesto > t.DataVencimento;
}

// Every command has its code; one the bank does not list is refused, never
// sent as "01" (a write-off or a discount would register the title anew).
QString codigoMovimento(const TBoletoTitulo &t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: break;
    }
    // Thrown from inside a field's lambda, so it interrupts the writing of the file at that title.
    // The message quotes both numbers because the user needs them to find it among the others.
    throw EBoleto(QStringLiteral("Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2").arg(t.NossoNumero, t.SeuNumero));
}

// Translates the kind of document for columns 148 and 149.
QString codigoEspecie(TEspecieDocumento especie)
{
    switch (especie) {
    case edDuplicataMercantil: return QStringLiteral("01");
    case edNotaPromissoria: return QStringLiteral("02");
    case edNotaSeguro: return QStringLiteral("03");
    case edRecibo: return QStringLiteral("05");
    case edLetraCambio: return QStringLiteral("10");
    case edNotaDebito: return QStringLiteral("11");
    case edDuplicataServico: return QStringLiteral("12");
    default: break;
    }
    // Here, unlike with commands, an unlisted kind is not an error: it goes out as 99 and the
    // title is still registered.
    return QStringLiteral("99");
}

// Builds the opening record of the remittance, with the company's code and name taken from the
// first title.
LayoutRegistro cabecalhoRemessa()
{
    // Needs a non-empty title list. The explicit reference return type keeps each field from
    // copying a whole title, and the fields capture the helper by value because they outlast this
    // function.
    const auto primeiro = [](const ContextoRegistro &c) -> const TBoletoTitulo & { return c.remessa->Titulos[0]; };
    // Fields follow one another from column 1 to 400 without gaps: 27 plus 20 columns of company
    // code lead to the name at 47, and the blanks at 118 run for 277 columns up to the sequence
    // number at 395. Code and name of the bank are fixed here and not read from the title's
    // account.
    return {codigo237(),
            QStringLiteral("CNAB400 remessa header"),
            400,
            {C::Constante(QStringLiteral("Identificação"), 1, QStringLiteral("01REMESSA01")),
             C::Texto(QStringLiteral("Serviço"), 12, 15, [](const ContextoRegistro &) { return QStringLiteral("COBRANCA"); }),
             C::Numero(QStringLiteral("Código da empresa"), 27, 20,
                       [primeiro](const ContextoRegistro &c) { return primeiro(c).Cedente.CodigoCedente; }),
             C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30, [primeiro](const ContextoRegistro &c) { return primeiro(c).Cedente.Nome; }),
             C::Constante(QStringLiteral("Banco"), 77, codigo237()),
             C::Texto(QStringLiteral("Nome do banco"), 80, 15, [](const ContextoRegistro &) { return nome237(); }),
             C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA,
                     [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
             C::Brancos(101, 8),
             C::Constante(QStringLiteral("Identificação do sistema"), 109, QStringLiteral("MX")),
             C::Inteiro(QStringLiteral("Número do arquivo"), 111, 7,
                        [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); }),
             C::Brancos(118, 277),
             C::Constante(QStringLiteral("Sequencial"), 395, QStringLiteral("000001"))}};
}

// Builds the record sent for a title; its lambdas run when the record is formatted, with that
// title in the context.
LayoutRegistro detalheRemessa()
{
    const auto conta = [](const ContextoRegistro &c) -> const TBoletoContaBancaria & { return tituloDe(c).Cedente.ContaBancaria; };
    // Kept in a variable because the padding has to be changed before the field joins the list.
    C cep = C::Texto(QStringLiteral("CEP"), 327, 8, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.CEP.texto(); });
    // Zeros instead of the usual fill of a text field, so a short CEP leaves no blanks in its
    // eight columns.
    cep.preenchimento = u'0';
    // Each start is the previous start plus its length: the number at 71 takes 11 columns, so its
    // digit stands at 82. That digit is a text field and not a numeric one because
    // CalcularDigitoNossoNumero may return the letter P. SeuNumero and NumeroDocumento are
    // separate fields here, at 38 and 111. Acceptance is a constant, whatever the title holds.
    return {
        codigo237(),
        QStringLiteral("CNAB400 remessa detalhe"),
        400,
        {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
         C::Zeros(2, 19),
         C::Constante(QStringLiteral("Zero"), 21, QStringLiteral("0")),
         C::Numero(QStringLiteral("Carteira"), 22, 3, [](const ContextoRegistro &c) { return tituloDe(c).Carteira; }),
         C::Numero(QStringLiteral("Agência"), 25, 5, [conta](const ContextoRegistro &c) { return conta(c).CodigoAgencia; }),
         C::Numero(QStringLiteral("Conta"), 30, 7, [conta](const ContextoRegistro &c) { return conta(c).NumeroConta; }),
         C::Texto(QStringLiteral("Dígito da conta"), 37, 1, [conta](const ContextoRegistro &c) { return conta(c).DigitoConta; }),
         C::Texto(QStringLiteral("Seu número"), 38, 25, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
         C::Zeros(63, 3),
         C::Zeros(66, 5),
         cnab400::NossoNumero(QStringLiteral("Nosso número"), 71, 11),
         C::Texto(QStringLiteral("Dígito do nosso número"), 82, 1,
                  [](const ContextoRegistro &c) { return tituloDe(c).GetDigitoNossoNumero(); }),
         C::Zeros(83, 10),
         C::Constante(QStringLiteral("Emissão do boleto"), 93, QStringLiteral("2N")),
         C::Brancos(95, 11),
         C::Constante(QStringLiteral("Rateio"), 106, QStringLiteral("0")),
         C::Brancos(107, 2),
         C::Numero(QStringLiteral("Ocorrência"), 109, 2, [](const ContextoRegistro &c) { return codigoMovimento(tituloDe(c)); }),
         C::Texto(QStringLiteral("Número do documento"), 111, 10, [](const ContextoRegistro &c) { return tituloDe(c).NumeroDocumento; }),
         C::Data(QStringLiteral("Vencimento"), 121, 6, FormatoData::DDMMAA,
                 [](const ContextoRegistro &c) { return tituloDe(c).DataVencimento; }),
         C::Valor(QStringLiteral("Valor do título"), 127, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorDocumento; }),
         C::Zeros(140, 8),
         C::Numero(QStringLiteral("Espécie"), 148, 2, [](const ContextoRegistro &c) { return codigoEspecie(tituloDe(c).EspecieDocumento); }),
         C::Constante(QStringLiteral("Aceite"), 150, QStringLiteral("N")),
         C::Data(QStringLiteral("Data de emissão"), 151, 6, FormatoData::DDMMAA,
                 [](const ContextoRegistro &c) { return tituloDe(c).DataDocumento; }),
         C::Numero(QStringLiteral("Instrução 1"), 157, 2,
                   [](const ContextoRegistro &c) {
                       const TBoletoTitulo &t = tituloDe(c);
                       // Protest is tested first, so it wins even when the command is
                       // toRemessaOutrasOcorrencias.
                       if (comProtesto(t))
                           return QStringLiteral("06");
                       // That command puts 99 here and 99 in the days field below; the two lambdas
                       // must keep the same order of tests to stay a matching pair.
                       return t.TipoOcorrencia == toRemessaOutrasOcorrencias ? QStringLiteral("99") : QStringLiteral("00");
                   }),
         // Protest days that do not fit are refused, never cut.
         C::Inteiro(QStringLiteral("Dias de protesto"), 159, 2,
                    [](const ContextoRegistro &c) -> ValorCampo {
                        const TBoletoTitulo &t = tituloDe(c);
                        // Due on 10 March with protest on 15 March gives 5. The field has two
                        // columns, so 99 days is the most it can hold.
                        if (comProtesto(t))
                            return t.DataVencimento.daysTo(t.DataProtesto);
                        return t.TipoOcorrencia == toRemessaOutrasOcorrencias ? qint64(99) : qint64(0);
                    }),
         // The title carries interest as a percentage a day; the field holds
         // the amount a day.
         C::Valor(QStringLiteral("Juros por dia"), 161, 13,
                  [](const ContextoRegistro &c) {
                      const TBoletoTitulo &t = tituloDe(c);
                      // A title of 1000.00 with 0.03 percent a day gives 0.30. Mind that
                      // ValorMoraJuros is a percentage on the way out, whereas the return file
                      // stores an amount of money in the same member.
                      return ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros);
                  }),
         C::Zeros(174, 6),
         C::Zeros(180, 13),
         C::Zeros(193, 13),
         C::Zeros(206, 13),
         C::Numero(QStringLiteral("Tipo de inscrição do pagador"), 219, 2,
                   [](const ContextoRegistro &c) { return cnab400::TipoInscricao(tituloDe(c).Sacado.TipoInscricao); }),
         C::Numero(QStringLiteral("CPF/CNPJ do pagador"), 221, 14, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.NumeroCPFCGC; }),
         C::Texto(QStringLiteral("Nome do pagador"), 235, 40, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Nome; }),
         C::Texto(QStringLiteral("Endereço do pagador"), 275, 40,
                  [](const ContextoRegistro &c) {
                      // The layout has no columns of their own for district, city and state, so
                      // the whole address shares these 40.
                      const TBoletoEndereco &e = tituloDe(c).Sacado.Endereco;
                      // join keeps empty parts, so an address without complement shows two blanks
                      // in a row where it would have been.
                      return QStringList{e.Rua, e.Numero, e.Complemento, e.Bairro, e.Cidade, e.Estado.texto()}.join(u' ');
                  }),
         C::Brancos(315, 12),
         cep,
         // Line breaks become blanks.
         C::Texto(QStringLiteral("Mensagem"), 335, 60,
                  [](const ContextoRegistro &c) {
                      const QStringList &linhas = tituloDe(c).Instrucoes;
                      // The last line gets a line break too, but an empty list gives empty text
                      // and not a lone break. The breaks take up room in the 60 columns: the lines
                      // A and B make a text of six characters.
                      return linhas.isEmpty() ? QString() : linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
                  }),
         C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
}

// The due date is read in the completion: its year is always 20yy.
LayoutRegistro detalheRetorno()
{
    using L = ContextoLeitura;
    using V = ValorCampo;
    // Fields with lendo store their value in the title. Occurrence, due date and reason are plain
    // text without a setter, because LerRetorno takes them from the raw line and applies rules of
    // its own; the sequence number is not stored either. If one of those three moves, the offsets
    // in LerRetorno must move with it.
    return {codigo237(),
            QStringLiteral("CNAB400 retorno detalhe"),
            400,
            {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
             C::Texto(QStringLiteral("Tipo de inscrição do beneficiário"), 2, 2)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.TipoInscricao = cnab400::TipoInscricaoLido(TextoDe(v)); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.NumeroCPFCGC = TextoDe(v); }),
             C::Brancos(18, 4),
             C::Numero(QStringLiteral("Carteira"), 22, 3).lendo([](L &c, const V &v) { c.titulo->Carteira = TextoDe(v); }),
             C::Numero(QStringLiteral("Agência"), 25, 5)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.ContaBancaria.CodigoAgencia = TextoDe(v); }),
             C::Numero(QStringLiteral("Conta"), 30, 7)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.ContaBancaria.NumeroConta = TextoDe(v); }),
             C::Texto(QStringLiteral("Dígito da conta"), 37, 1)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.ContaBancaria.DigitoConta = TextoDe(v); }),
             C::Texto(QStringLiteral("Seu número"), 38, 25).lendo([](L &c, const V &v) { c.titulo->SeuNumero = TextoDe(v); }),
             C::Brancos(63, 8),
             C::Numero(QStringLiteral("Nosso número"), 71, 11).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
             C::Brancos(82, 27),
             C::Texto(QStringLiteral("Ocorrência"), 109, 2),
             C::Data(QStringLiteral("Data da ocorrência"), 111, 6, FormatoData::DDMMAA)
                 .lendo([](L &c, const V &v) { c.titulo->DataOcorrencia = DataDe(v); }),
             C::Texto(QStringLiteral("Número do documento"), 117, 10).lendo([](L &c, const V &v) { c.titulo->NumeroDocumento = TextoDe(v); }),
             C::Brancos(127, 20),
             C::Texto(QStringLiteral("Vencimento"), 147, 6),
             C::Valor(QStringLiteral("Valor do título"), 153, 13).lendo([](L &c, const V &v) { c.titulo->ValorDocumento = ValorDe(v); }),
             C::Brancos(166, 10),
             C::Valor(QStringLiteral("Despesa de cobrança"), 176, 13)
                 .lendo([](L &c, const V &v) { c.titulo->ValorDespesaCobranca = ValorDe(v); }),
             C::Valor(QStringLiteral("Outras despesas"), 189, 13)
                 .lendo([](L &c, const V &v) { c.titulo->ValorOutrasDespesas = ValorDe(v); }),
             C::Brancos(202, 13),
             C::Valor(QStringLiteral("Valor do IOF"), 215, 13).lendo([](L &c, const V &v) { c.titulo->ValorIOF = ValorDe(v); }),
             C::Valor(QStringLiteral("Valor do abatimento"), 228, 13).lendo([](L &c, const V &v) { c.titulo->ValorAbatimento = ValorDe(v); }),
             C::Valor(QStringLiteral("Valor do desconto"), 241, 13).lendo([](L &c, const V &v) { c.titulo->ValorDesconto = ValorDe(v); }),
             C::Valor(QStringLiteral("Valor pago"), 254, 13).lendo([](L &c, const V &v) { c.titulo->ValorRecebido = ValorDe(v); }),
             C::Valor(QStringLiteral("Juros de mora"), 267, 13).lendo([](L &c, const V &v) { c.titulo->ValorMoraJuros = ValorDe(v); }),
             C::Valor(QStringLiteral("Outros créditos"), 280, 13)
                 .lendo([](L &c, const V &v) { c.titulo->ValorOutrosCreditos = ValorDe(v); }),
             C::Brancos(293, 3),
             C::Data(QStringLiteral("Data do crédito"), 296, 6, FormatoData::DDMMAA)
                 .lendo([](L &c, const V &v) { c.titulo->DataCredito = DataDe(v); }),
             C::Brancos(302, 17),
             C::Texto(QStringLiteral("Motivo da rejeição"), 319, 2),
             C::Brancos(321, 74),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6)}};
}

// Groups the layouts so that a single static holds them. Trailer and return header come from the
// shared CNAB400 code and need only the bank's code.
struct Layouts237
{
    LayoutRegistro cabecalho = cabecalhoRemessa();
    LayoutRegistro detalhe = detalheRemessa();
    LayoutRegistro trailer = cnab400::TrailerRemessa(codigo237());
    LayoutRegistro cabecalhoRetorno = cnab400::CabecalhoRetorno(codigo237());
    // Without the :: the name would mean this member and not the function that builds the layout.
    LayoutRegistro detalheRetorno = ::detalheRetorno();
};

const Layouts237 &layouts()
{
    // Created on the first call and never changed afterwards; references and pointers to its
    // members stay valid until the program ends.
    static const Layouts237 l;
    return l;
}

// Reduces the bank's occurrence number to the engine's type. Several numbers may share a type, as
// 9 and 10 both mean toRetornoBaixado. The texts live apart in DescricaoOcorrencia, so a new
// number has to be entered in both places.
TTipoOcorrencia tipoOcorrencia(int codigo)
{
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3:
    case 24:
    case 99: return toRetornoRegistroRecusado;
    case 6:
    case 16: return toRetornoLiquidado;
    case 9:
    case 10: return toRetornoBaixado;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 15: return toRetornoLiquidadoEmCartorio;
    case 17: return toRetornoLiquidadoSemRegistro;
    case 18: return toRetornoAcertoDepositaria;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 21: return toRetornoDadosAlterados;
    case 22:
    case 33: return toRetornoRecebimentoInstrucaoAlterarDados;
    case 23: return toRetornoEncaminhadoACartorio;
    case 27:
    case 30:
    case 32: return toRetornoComandoRecusado;
    case 28: return toRetornoDebitoTarifas;
    case 34: return toRetornoRetiradoDeCartorio;
    default: break;
    }
    // Unlisted numbers are accepted: 35 ends up here, yet it still gets its own text from
    // DescricaoOcorrencia.
    return toRetornoOutrasOcorrencias;
}

// Years of the due date are always this century; no date is zeros.
QDate vencimento(const ContextoLeitura &c, const QString &campo)
{
    // Trimming lets a field of blanks count as empty.
    const QString t = campo.trimmed();
    // Must come before the conversion: zeros have month zero and would otherwise be reported as an
    // invalid date.
    if (t.isEmpty() || t == QLatin1String("000000"))
        return QDate();
    // Reads ddmmyy. Length and digits are tested first, so the conversions cannot fail; 150399
    // becomes 15 March 2099, with no pivot involved.
    const QDate d = t.size() == 6 && SoDigitos(t) ? QDate(2000 + t.mid(4, 2).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt()) : QDate();
    // Wrong length, letters and impossible days such as 310225 all arrive here as an invalid date.
    // The exception ends the reading of the file, and its message names file and line and quotes
    // the field before trimming.
    if (!d.isValid())
        throw EBoleto(MensagemErroLinha(c.arquivo, c.linha, QStringLiteral("Vencimento"), QStringLiteral("\"%1\" não é uma data").arg(campo)));
    return d;
}

} // namespace

// The flags match the methods defined below. When an operation is added or dropped, change this
// set together with it.
OperacoesBanco TBoletoBanco237::Operacoes() const
{
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
}

QString TBoletoBanco237::GetNomeBanco() const
{
    return nome237();
}

quint8 TBoletoBanco237::GetImagem() const
{
    return 6;
}

// Computes the digit from wallet and number, padded to 2 and 11 digits, so 13 digits enter the
// calculation however short the stored texts are. The same padding is used for the slip.
QString TBoletoBanco237::CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const
{
    // The variable holds the remainder of the division by 11, and the digit is derived from it
    // below.
    const int resto = Modulo11(zeros(Titulo.Carteira, 2) + zeros(Titulo.NossoNumero, 11), 7, true).toInt();
    // 11 minus 1 would be 10, which does not fit in one position, so the letter P takes its place.
    // Callers must therefore treat the digit as text.
    if (resto == 1)
        return QStringLiteral("P");
    // 11 minus 0 would be 11, again two positions; 0 is used instead.
    if (resto == 0)
        return QStringLiteral("0");
    // Remainders 2 to 10 are left and give 9 down to 1; a remainder of 3, for example, gives 8.
    return QString::number(11 - resto);
}

// Builds the part of the barcode whose content the bank defines. The widths 4, 2, 11, 7 and the
// closing zero add up to the 25 positions of that field.
QString TBoletoBanco237::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    const TBoletoContaBancaria &conta = Titulo.Cedente.ContaBancaria;
    // Branch 1234, wallet 9, number 123 and account 4567 give 1234, 09, 00000000123, 0004567 and 0
    // in a row. The check digits of branch, account and number are not part of it.
    return zeros(conta.CodigoAgencia, 4) + zeros(Titulo.Carteira, 2) + zeros(Titulo.NossoNumero, 11) + zeros(conta.NumeroConta, 7)
        + u'0';
}

// Fills the four output texts for the slip and may also change the title itself, through
// LocalPagamento.
void TBoletoBanco237::FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                                     QString &EspecieDocumento) const
{
    // Only this exact default text is replaced; a place of payment typed by the user differs from
    // it and is kept.
    if (Titulo.LocalPagamento == QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"))
        Titulo.LocalPagamento = QStringLiteral("PAGAR PREFERENCIALMENTE EM QUALQUER AGÊNCIA BRADESCO.");
    const TBoletoContaBancaria &conta = Titulo.Cedente.ContaBancaria;
    // Branch 1234 with digit 5 and account 4567 with digit 8 are printed as 1234-5/0004567-8.
    AgenciaCodigoCedente = zeros(conta.CodigoAgencia, 4) + u'-' + conta.DigitoAgencia + u'/' + zeros(conta.NumeroConta, 7) + u'-'
        + conta.DigitoConta;
    // The digit comes from the same call that fills column 82 of the remittance, so slip and file
    // show the same one.
    NossoNumero = zeros(Titulo.Carteira, 2) + u'/' + zeros(Titulo.NossoNumero, 11) + u'-' + Titulo.GetDigitoNossoNumero();
    // Three digits here but two in the line above: wallet 9 is printed as 009 on its own and as 09
    // in front of the number.
    Carteira = zeros(Titulo.Carteira, 3);
    EspecieDocumento = SiglaEspecieDocumento(Titulo.EspecieDocumento);
}

// Writes the remittance for the layout requested in Remessa. A layout other than laCNAB400 is
// refused before Arquivo is passed on.
bool TBoletoBanco237::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    switch (Remessa.LayoutArquivo) {
    case laCNAB240:
        throw EBoleto(QStringLiteral("A geração de arquivo de remessa para o %1 não está está disponível para o layout laCNAB240").arg(nome237()));
    case laOutro: throw EBoleto(QStringLiteral("Layout de arquivo inválido. Diferente de laCNAB400"));
    case laCNAB400: break;
    }
    const Layouts237 &l = layouts();
    // Errors raised by the field lambdas, such as an unlisted command, leave through this call;
    // the true below is reached only without an exception.
    cnab400::GravarRemessa(Remessa, Arquivo, codigo237(), nome237(), l.cabecalho, l.detalhe, l.trailer);
    return true;
}

// Loads a return file into Retorno, replacing its titles. Checks on length, header text and bank
// come first and work on the raw header, so a foreign file gets a message that says what is wrong
// and not a complaint about one field.
bool TBoletoBanco237::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // Done first, so that after a refused file no titles of an earlier read remain.
    Retorno.Titulos.Clear();
    // Protects the call to first() below, which needs at least one line.
    if (Arquivo.isEmpty())
        throw EBoleto(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const QString &cabecalho = Arquivo.first();
    // 240 columns get a branch of their own so that the user reads that this format is not
    // available, and not merely that the length is wrong. The layout is recorded before the throw
    // so that the caller can inspect it.
    if (cabecalho.size() == 240) {
        Retorno.LayoutArquivo = laCNAB240;
        throw EBoleto(QStringLiteral("A leitura de arquivo de retorno para o %1 não está está disponível para o layout laCNAB240").arg(nome237()));
    }
    if (cabecalho.size() != 400) {
        Retorno.LayoutArquivo = laOutro;
        throw EBoleto(QStringLiteral("Tamanho de registro inválido: %1").arg(cabecalho.size()));
    }
    Retorno.LayoutArquivo = laCNAB400;
    if (!cabecalho.startsWith(QLatin1String("02RETORNO01COBRANCA")))
        throw EBoleto(Retorno.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança"));
    // Offset 76 counted from 0 is column 77, where the outgoing header also has the bank's code.
    if (cabecalho.mid(76, 3) != codigo237())
        throw EBoleto(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2").arg(codigo237(), nome237()));

    // Stands in for the title that the reading context asks for, as the header record has none.
    // Declared before the context, which keeps its address.
    TBoletoTitulo vazio;
    ContextoLeitura leitura{Retorno.NomeArquivo, 1, &Retorno, &vazio};
    LerRegistro(layouts().cabecalhoRetorno, cabecalho, leitura);
    // Read once from columns 47 to 76; the detail layout has no name field, so the callback copies
    // it into the titles.
    const QString nomeCedente = cabecalho.mid(46, 30).trimmed();

    // Completes each title with what the layout does not store. The callback holds references to
    // local variables, so it must not be kept beyond this call.
    LerDetalhesCNAB400(Retorno, Arquivo, layouts().detalheRetorno, [&](ContextoLeitura &c, const QString &linha) {
        TBoletoTitulo &t = *c.titulo;
        t.Cedente.Nome = nomeCedente;
        t.Cedente.ContaBancaria.Banco.setCodigo(codigo237());
        // The two characters are kept as the file has them, in addition to the type and text
        // derived from them.
        t.OcorrenciaOriginal = linha.mid(108, 2);
        // Converted once, so type and description below come from the same number.
        const int codigo = cnab400::CodigoNumerico(c, QStringLiteral("Ocorrência"), t.OcorrenciaOriginal);
        t.TipoOcorrencia = tipoOcorrencia(codigo);
        t.DescricaoOcorrenciaOriginal = DescricaoOcorrencia(codigo);
        // Blanks or zeros leave the title without a due date, while any other text that is no date
        // stops the reading with an error.
        t.DataVencimento = vencimento(c, linha.mid(146, 6));
        // "00" or blanks: no reason.
        const QString motivo = linha.mid(318, 2);
        // Not limited to refusals: a charge reported as occurrence 28 may bring a reason as well,
        // and it is stored in the same two members.
        if (motivo != QLatin1String("00") && !motivo.trimmed().isEmpty()) {
            t.MotivoRejeicaoComando = motivo;
            t.DescricaoMotivoRejeicaoComando = DescricaoMotivo(motivo);
        }
    });
    return true;
}

// Text for an occurrence number, with the number in front so that it can be shown as it is.
QString TBoletoBanco237::DescricaoOcorrencia(int Codigo)
{
    static const QHash<int, QString> textos = {
        {2, QStringLiteral("02-Entrada Confirmada")},
        {3, QStringLiteral("03-Entrada Rejeitada")},
        {6, QStringLiteral("06-Liquidação normal")},
        {9, QStringLiteral("09-Baixado Automaticamente via Arquivo")},
        {10, QStringLiteral("10-Baixado conforme instruções da Agência")},
        {11, QStringLiteral("11-Em Ser - Arquivo de Títulos pendentes")},
        {12, QStringLiteral("12-Abatimento Concedido")},
        {13, QStringLiteral("13-Abatimento Cancelado")},
        {14, QStringLiteral("14-Vencimento Alterado")},
        {15, QStringLiteral("15-Liquidação em Cartório")},
        {17, QStringLiteral("17-Liquidação após baixa ou Título não registrado")},
        {18, QStringLiteral("18-Acerto de Depositária")},
        {19, QStringLiteral("19-Confirmação Recebimento Instrução de Protesto")},
        {20, QStringLiteral("20-Confirmação Recebimento Instrução Sustação de Protesto")},
        {21, QStringLiteral("21-Acerto do Controle do Participante")},
        {23, QStringLiteral("23-Entrada do Título em Cartório")},
        {24, QStringLiteral("24-Entrada rejeitada por CEP Irregular")},
        {27, QStringLiteral("27-Baixa Rejeitada")},
        {28, QStringLiteral("28-Débito de tarifas/custas")},
        {30, QStringLiteral("30-Alteração de Outros Dados Rejeitados")},
        {32, QStringLiteral("32-Instrução Rejeitada")},
        {33, QStringLiteral("33-Confirmação Pedido Alteração Outros Dados")},
        {34, QStringLiteral("34-Retirado de Cartório e Manutenção Carteira")},
        {35, QStringLiteral("35-Desagendamento do débito automático")},
        {68, QStringLiteral("68-Acerto dos dados do rateio de Crédito")},
        {69, QStringLiteral("69-Cancelamento dos dados do rateio")},
    };
    // A number that is not listed gives an empty string and no error.
    return textos.value(Codigo);
}

// Text for the two characters of the reason field. Takes the raw text and not a number, because
// the fallback shows the code just as the file had it.
QString TBoletoBanco237::DescricaoMotivo(const QString &Codigo)
{
    static const QHash<int, QString> textos = {
        {4, QStringLiteral("04-Tarifa de protesto")},
        {8, QStringLiteral("08-Tarifa de protesto")},
        {14, QStringLiteral("14-Título protestado")},
        {15, QStringLiteral("15-Título pago com cheque")},
        {16, QStringLiteral("16-Título baixado pelo Banco por decurso Prazo")},
        {17, QStringLiteral("17-Data de vencimento anterior a data de emissão")},
        {20, QStringLiteral("20-Título baixado e transferido para desconto")},
        {21, QStringLiteral("21-Espécie do Título inválido")},
        {24, QStringLiteral("24-Data da emissão inválida")},
        {38, QStringLiteral("38-Prazo para protesto inválido")},
        {39, QStringLiteral("39-Pedido para protesto não permitido para título")},
        {43, QStringLiteral("43-Prazo para baixa e devolução inválido")},
        {45, QStringLiteral("45-Nome do Sacado inválido")},
        {46, QStringLiteral("46-Tipo/num. de inscrição do Sacado inválidos")},
        {47, QStringLiteral("47-Endereço do Sacado não informado")},
        {48, QStringLiteral("48-CEP irregular")},
        {50, QStringLiteral("50-CEP referente a Banco correspondente")},
        {53, QStringLiteral("53-Nº de inscrição do Sacador/avalista inválidos (CPF/CNPJ)")},
        {54, QStringLiteral("54-Sacador/avalista não informado")},
        {63, QStringLiteral("63-Titulo já cadastrado")},
        {67, QStringLiteral("67-Débito automático agendado")},
        {68, QStringLiteral("68-Débito não agendado - erro nos dados de remessa")},
        {69, QStringLiteral("69-Débito não agendado - Sacado não consta no cadastro de autorizante")},
        {70, QStringLiteral("70-Débito não agendado - Cedente não autorizado pelo Sacado")},
        {71, QStringLiteral("71-Débito não agendado - Cedente não participa da modalidade de débito automático")},
        {72, QStringLiteral("72-Débito não agendado - Código de moeda diferente de R$")},
        {73, QStringLiteral("73-Débito não agendado - Data de vencimento inválida")},
        {75, QStringLiteral("75-Débito não agendado - Tipo do número de inscrição do sacado debitado inválido")},
        {86, QStringLiteral("86-Seu número do documento inválido")},
    };
    // The keys are integers, so 04 finds entry 4. toInt would turn letters into 0, hence the test
    // for digits first; codes with other characters go straight to the fallback.
    const auto it = SoDigitos(Codigo) ? textos.constFind(Codigo.toInt()) : textos.cend();
    // A code without an entry is still reported: 05 becomes 05-Outros motivos, with its leading
    // zero.
    return it != textos.cend() ? *it : Codigo + QStringLiteral("-Outros motivos");
}

// Lists the layouts of both directions. The pointers lead into the static behind layouts() and are
// not the caller's to delete.
QList<const LayoutRegistro *> TBoletoBanco237::Layouts() const
{
    const Layouts237 &l = layouts();
    return {&l.cabecalho, &l.detalhe, &l.trailer, &l.cabecalhoRetorno, &l.detalheRetorno};
}

// Registers a factory under the class name derived from the bank's code. It has to run before the
// class is looked up by that name; each call of the factory creates a new object, owned by whoever
// receives the pointer.
void RegistrarBanco237()
{
    RegistrarClasseBanco(NomeClasseBanco(codigo237()), [] { return std::make_unique<TBoletoBanco237>(); });
}
