/*
 * Builds and reads the 400-column collection files of bank 041. Each record is declared as a list
 * of fields, with 1-based position, width and a lambda that fetches or stores the value; shared
 * cnab400 routines do the actual writing and walking of lines. For a remittance, every title gets
 * a detail record plus message records carrying its instructions three at a time. For a return,
 * the header is checked by hand before any field is read, then each detail line fills one title
 * and its occurrence and motive codes are translated through tables. The layouts are built once
 * and shared by pointer, so they must outlive every call.
 */
#include "boleto/bancos/UCob041.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab240.h"
#include "boleto/bancos/UCob000.h"
#include "platform/core/Dinheiro.h"

#include <deque>

namespace {

using C = CampoRegistro;
using L = ContextoLeitura;
using V = ValorCampo;

const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// The header has no title of its own, so it borrows the first one; the remittance must therefore
// hold at least one title when these fields are written.
const TBoletoTitulo &primeiroTitulo(const ContextoRegistro &c) { return c.remessa->Titulos[0]; }

C constante(const char *nome, int posicao, const char *texto)
{
    // No width is passed, so the text's own length sets it: "01REMESSA" at 1 fills 1 to 9, and the
    // next field starts at 10. Lengthening a constant means moving its neighbour. The name may
    // have accents and is read as UTF-8; the text is plain ASCII.
    return C::Constante(QString::fromUtf8(nome), posicao, QString::fromLatin1(texto));
}

// Agency (4) and beneficiary code with its digit (9).
QString codigoBeneficiario(const TBoletoTitulo &t)
{
    const TBoletoCedente &c = t.Cedente;
    // Both parts are filled with zeros to fixed widths, 4 + 9 = 13, which is the width
    // beneficiario() declares. The digit is joined to the code before the padding, so the zeros go
    // around the pair and not between code and digit.
    return FormatarCampo(c.ContaBancaria.CodigoAgencia, 4, false, u'0') + FormatarCampo(c.CodigoCedente + c.DigitoCodigoCedente, 9, false, u'0');
}

C beneficiario(int posicao, bool doPrimeiro)
{
    // The flag is captured by value because the lambda runs later, when a record is written. The
    // header passes true and reads the first title; details and messages pass false and read the
    // title being written.
    return C::Numero(QStringLiteral("Código do beneficiário"), posicao, 13,
                     [doPrimeiro](const ContextoRegistro &c) { return codigoBeneficiario(doPrimeiro ? primeiroTitulo(c) : tituloDe(c)); });
}

C sequencial() { return C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); }); }

QList<C> nossoNumero()
{
    // These two fields fill 63 to 70 and 71 to 72. Detail and message records both take them from
    // here, so a title's number reads the same in each of its records.
    return {C::Numero(QStringLiteral("Nosso número"), 63, 8, [](const ContextoRegistro &c) { return banco041::NossoNumero8(tituloDe(c)); }),
            C::Numero(QStringLiteral("Dígitos do nosso número"), 71, 2, [](const ContextoRegistro &c) { return tituloDe(c).GetDigitoNossoNumero(); })};
}

const TabelaCodigos<TTipoOcorrencia, QString> &comandos()
{
    // There is no fallback code: a remittance command outside this list has no number here, and a
    // new command needs its own row.
    static const TabelaCodigos<TTipoOcorrencia, QString> tabela{{{toRemessaRegistrar, QStringLiteral("01")},
                                                                 {toRemessaBaixar, QStringLiteral("02")},
                                                                 {toRemessaConcederAbatimento, QStringLiteral("04")},
                                                                 {toRemessaCancelarAbatimento, QStringLiteral("05")},
                                                                 {toRemessaAlterarVencimento, QStringLiteral("06")},
                                                                 {toRemessaProtestar, QStringLiteral("09")},
                                                                 {toRemessaCancelarInstrucaoProtesto, QStringLiteral("10")},
                                                                 {toRemessaDispensarJuros, QStringLiteral("11")},
                                                                 {toRemessaAlterarNomeEnderecoSacado, QStringLiteral("19")},
                                                                 {toRemessaAlterarNumeroControle, QStringLiteral("07")}},
                                                                std::nullopt};
    return tabela;
}

const TabelaCodigos<int, TTipoOcorrencia> &ocorrencias()
{
    // Several bank codes share one type, such as 9, 25 and 26 for a return to the beneficiary, so
    // the table works in one direction only and the original code is kept apart in
    // OcorrenciaOriginal. The last argument answers for unlisted codes, which is what lets
    // LerRetornoCNAB400 dereference the lookup without a test.
    static const TabelaCodigos<int, TTipoOcorrencia> tabela{{{2, toRetornoRegistroConfirmado},
                                                             {3, toRetornoRegistroRecusado},
                                                             {4, toRetornoBaixadoFrancoPagamento},
                                                             {6, toRetornoLiquidado},
                                                             {7, toRetornoLiquidadoParcialmente},
                                                             {8, toRetornoBaixado},
                                                             {10, toRetornoBaixado},
                                                             {9, toRetornoBaixadoPorDevolucao},
                                                             {25, toRetornoBaixadoPorDevolucao},
                                                             {26, toRetornoBaixadoPorDevolucao},
                                                             {12, toRetornoAbatimentoConcedido},
                                                             {13, toRetornoAbatimentoCancelado},
                                                             {14, toRetornoVencimentoAlterado},
                                                             {15, toRetornoLiquidadoEmCartorio},
                                                             {16, toRetornoDadosAlterados},
                                                             {18, toRetornoDadosAlterados},
                                                             {42, toRetornoDadosAlterados},
                                                             {19, toRetornoProtestado},
                                                             {20, toRetornoRecebimentoInstrucaoSustarProtesto},
                                                             {21, toRetornoProtestoSustado},
                                                             {23, toRetornoEncaminhadoACartorio},
                                                             {45, toRetornoEncaminhadoACartorio},
                                                             {44, toRetornoManutencaoTituloVencido}},
                                                            toRetornoOutrasOcorrencias};
    return tabela;
}

// The bank's own texts, kept as its return listing shows them.
const QHash<int, QString> &motivos()
{
    // The map is keyed by the number as an integer, without its leading zero: "08" is looked up as
    // 8. Each entry has to begin with its code for that to work.
    static const QHash<int, QString> tabela = TextosPorCodigo({
        "01 - Código do Banco inválido",
        "02 - Agência/Conta/Número de Controle – Inválido",
        "04 - Código do movimento não permitido para a carteira",
        "05 - Código do movimento inválido",
        "08 - Nosso Número inválido",
        "09 - Nosso número duplicado",
        "10 - Carteira inválida",
        "15 - Características da cobrança incompatíveis",
        "16 - Data de vencimento inválida",
        "17 - Data de vencimento anterior a data de emissão",
        "18 - Vencimento fora do prazo de operação",
        "20 - Valor do título inválido (não numérico)",
        "21 - Espécie do título inválida (arquivo de registro)",
        "23 - Aceite inválido - verifica conteúdo válido",
        "24 - Data de emissão inválida - verifica se a data é numérica e se está no formato válido",
        "25 - Data de emissão posterior a data de processamento",
        "26 - Código de juros de mora inválido",
        "27 - Valor/taxa de juros de mora inválido",
        "28 - Código do desconto inválido",
        "29 - Valor do desconto maior ou igual ao valor do título",
        "30 - Desconto a conceder não confere",
        "32 - Valor do IOF inválido:",
        "33 - Valor do abatimento inválido",
        "34 - Valor do abatimento maior ou igual ao valor do título",
        "37 - Código para protesto inválido",
        "38 - Prazo para protesto inválido",
        "39 - Pedido de protesto não permitido para o título",
        "40 - Título com ordem de protesto emitida (para retorno de alteração)",
        "41 - Pedido de cancelamento/sustação de protesto inválido",
        "42 - Código para baixa/devolução ou instrução inválido",
        "43 - Prazo para baixa/devolução inválido",
        "44 - Código da moeda inválido",
        "45 - Nome do sacado inválido ou alteração do sacado não permitida",
        "46 - Tipo/número de inscrição do sacado inválido",
        "47 - Endereço não informado ou alteração de endereço não permitida",
        "48 - CEP inválido ou alteração de CEP não permitida",
        "49 - CEP sem praça de cobrança ou alteração de cidade não permitida",
        "50 - CEP referente a um Banco Correspondente",
        "52 - Unidade de Federação inválida ou alteração de UF não permitida",
        "53 - Tipo/Número de inscrição do Sacador/Avalista inválido",
        "54 - Sacador/Avalista não informado",
        "57 - Código da multa inválido",
        "58 - Data da multa inválida",
        "59 - Valor/percentual da multa inválido",
        "60 - Movimento para título não cadastrado - alteração ou devolução",
        "62 - Tipo de impressão inválido - Segmento 3S",
        "63 - Entrada para título já cadastrado",
        "79 - Data de juros de mora inválido",
        "80 - Data do desconto inválida",
        "86 - Seu número inválido (para retorno de alteração)",
    });
    return tabela;
}

const char *const detalhe = "CNAB400 remessa detalhe";

// The fine's percentage (×10, "2,00" → "020") and days after the due date,
// zeros when either is missing; a percentage that is no number stops the file.
std::optional<Currency> percentualMulta(const TBoletoTitulo &t)
{
    // Spaces alone count as no fine, hence the trim before the test; the refusal message below
    // quotes the text as it was given.
    const QString texto = t.PercentualMulta.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    // The text is read in Brazilian form, with a decimal comma. Blank and unreadable texts part
    // ways here: the first gives nullopt and zeros in the file, the second throws, so a mistyped
    // fine can't go out as no fine.
    const auto p = Currency::parseBr(texto);
    if (!p)
        throw cnab400::RecusaDeCampo(t, banco041::Codigo(), QString::fromLatin1(detalhe), QStringLiteral("Multa"),
                                     QStringLiteral("não aceita \"%1\": não é um número").arg(t.PercentualMulta));
    return p;
}

qint64 diasMulta(const TBoletoTitulo &t)
{
    // The count runs from the due date to the fine date: due on the 10th with a fine from the 12th
    // gives 2. The same day gives 0 and an earlier fine date a negative number, both of which
    // temMulta() takes as no fine. The validity test comes first because daysTo means nothing on
    // an invalid date.
    return t.DataMulta.isValid() && t.DataVencimento.isValid() ? t.DataVencimento.daysTo(t.DataMulta) : 0;
}

// Percentage and days stand or fall together, so the two fields of the detail can't disagree. The
// percentage is tested first, and for presence rather than size; an unreadable one therefore
// throws even when the title has no fine date.
bool temMulta(const TBoletoTitulo &t) { return percentualMulta(t) && diasMulta(t) > 0; }

LayoutRegistro cabecalhoRemessa()
{
    // The fields run without a gap from 1 to 400, each starting where the one before ends: the 11
    // characters of the bank constant at 77 reach 87, and the blanks take over at 88. The sequence
    // is a constant because the header is the first record of the file.
    return {banco041::Codigo(),
            QStringLiteral("CNAB400 remessa header"),
            400,
            {constante("Identificação", 1, "01REMESSA"), C::Brancos(10, 17), beneficiario(27, true), C::Brancos(40, 7),
             C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30, [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.Nome; }),
             constante("Banco", 77, "041BANRISUL"), C::Brancos(88, 7),
             C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA, [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
             C::Brancos(101, 294), constante("Sequencial", 395, "000001")}};
}

// The family's detail with the fields Banrisul writes otherwise.
LayoutRegistro detalheRemessa()
{
    // This list holds only the replacements. Columns it doesn't name, such as 121 to 142, keep
    // what cnab400::DetalheRemessa puts there, so a change in that shared layout also reaches this
    // bank.
    QList<C> trocas{C::Brancos(2, 16), beneficiario(18, false), C::Brancos(31, 7)};
    // Added as a block because the message records use the same two fields at the same positions.
    trocas += nossoNumero();
    // Anything but ebBancoEmite is written as "08" in the issue field, including values added to
    // that enumeration later.
    trocas += QList<C>{
        C::Brancos(73, 35),
        constante("Carteira", 108, "1"),
        C::Numero(QStringLiteral("Ocorrência"), 109, 2, [](const ContextoRegistro &c) { return CodigoMovimento(comandos(), tituloDe(c)); }),
        C::Texto(QStringLiteral("Seu número"), 111, 10, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
        C::Brancos(143, 5),
        C::Numero(QStringLiteral("Emissão"), 148, 2,
                  [](const ContextoRegistro &c) { return tituloDe(c).EmissaoBoleto == ebBancoEmite ? QStringLiteral("06") : QStringLiteral("08"); }),
        constante("Instrução 1", 157, "18"),
        C::Brancos(159, 2),
        constante("Código de juros", 161, "0"),
        // The title carries interest as a percentage a day; the field holds
        // the amount a day in cents.
        C::Valor(QStringLiteral("Juros por dia"), 162, 12,
                 [](const ContextoRegistro &c) {
                     // For a title of 1.000,00 at 0,10 a day the result is 1,00, written as
                     // 000000000100.
                     const TBoletoTitulo &t = tituloDe(c);
                     return ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros);
                 }),
        C::Texto(QStringLiteral("Nome do pagador"), 235, 35, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Nome; }),
        C::Brancos(270, 5),
        C::Brancos(315, 7),
        C::Valor(
            QStringLiteral("Multa"), 322, 3,
            [](const ContextoRegistro &c) -> V {
                // The dereference relies on temMulta() having found a percentage first. The field
                // has three digits with one decimal, so 99,9 is the largest percentage it can
                // show.
                const TBoletoTitulo &t = tituloDe(c);
                return temMulta(t) ? *percentualMulta(t) : Currency();
            },
            1),
        // More days than the field holds are refused, never cut.
        C::Inteiro(QStringLiteral("Dias de multa"), 325, 2,
                   [](const ContextoRegistro &c) -> V {
                       // Goes through the same temMulta() test as the percentage: without a fine
                       // both fields are zeros, and a negative day count never reaches the file.
                       const TBoletoTitulo &t = tituloDe(c);
                       return temMulta(t) ? diasMulta(t) : 0;
                   }),
        C::Brancos(352, 43),
    };
    // The replacements are laid over the shared detail, with the bank's code going to the layout
    // itself.
    return cnab400::ComCampos(cnab400::DetalheRemessa(banco041::Codigo()), trocas);
}

// Message record k of a title: its instruction lines 3k+1 to 3k+3.
LayoutRegistro mensagem(int k)
{
    // Both k and i are captured by value, since the returned lambda outlives this call inside the
    // kept layout. Past the end of the list, value() gives an empty string instead of failing:
    // with four instructions, record 1 prints index 3 and leaves indexes 4 and 5 blank.
    const auto linha = [k](int i) {
        return [k, i](const ContextoRegistro &c) { return tituloDe(c).Instrucoes.value(3 * k + i); };
    };
    // Unlike the detail, this record is not based on a shared layout, so the list itself must
    // cover 1 to 400. It repeats the title's beneficiary, own number and bank number, which tie
    // the message to its title.
    QList<C> campos{constante("Tipo de registro", 1, "1"), constante("Tipo de inscrição", 2, "02"),
                    C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14, [](const ContextoRegistro &c) { return tituloDe(c).Cedente.NumeroCPFCGC; }),
                    beneficiario(18, false), C::Brancos(31, 7),
                    C::Texto(QStringLiteral("Seu número"), 38, 25, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; })};
    campos += nossoNumero();
    campos += QList<C>{C::Brancos(73, 35), constante("Carteira", 108, "1"), constante("Ocorrência", 109, "98"), C::Brancos(111, 1),
                       C::Texto(QStringLiteral("Instrução %1").arg(3 * k + 1), 112, 90, linha(0)), C::Brancos(202, 1),
                       C::Texto(QStringLiteral("Instrução %1").arg(3 * k + 2), 203, 90, linha(1)), C::Brancos(293, 1),
                       C::Texto(QStringLiteral("Instrução %1").arg(3 * k + 3), 294, 90, linha(2)), C::Brancos(384, 11), sequencial()};
    return {banco041::Codigo(), QStringLiteral("CNAB400 remessa mensagem"), 400, campos};
}

// The message records a title needs, built once each and kept.
const LayoutRegistro &mensagemDoTitulo(int k)
{
    // Callers keep pointers to these layouts, and a deque doesn't move its elements when push_back
    // adds another. A vector could reallocate and leave those pointers dangling.
    static std::deque<LayoutRegistro> mensagens;
    // Missing layouts are built in order, so the index in the deque equals k: asking first for k =
    // 2 builds 0, 1 and 2. Later calls for any of them find them ready.
    while (int(mensagens.size()) <= k)
        mensagens.push_back(mensagem(int(mensagens.size())));
    return mensagens.at(size_t(k));
}

LayoutRegistro trailerRemessa()
{
    // The total is added up from the remittance's titles when the trailer is written, not from the
    // detail records already produced. It uses the face value ValorDocumento, without rebates or
    // discounts.
    return {banco041::Codigo(),
            QStringLiteral("CNAB400 remessa trailer"),
            400,
            {constante("Tipo de registro", 1, "9"), C::Brancos(2, 26),
             C::Valor(QStringLiteral("Valor total"), 28, 13,
                      [](const ContextoRegistro &c) {
                          Currency total;
                          for (int i = 0; i < c.remessa->Titulos.Count(); ++i)
                              total += c.remessa->Titulos[i].ValorDocumento;
                          return total;
                      }),
             C::Brancos(41, 354), sequencial()}};
}

LayoutRegistro cabecalhoRetorno()
{
    // When reading, a blank stretch marks columns to pass over, not columns that must be empty: 1
    // to 46 hold the file's signature and 77 to 79 the bank code, both checked in
    // LerRetornoCNAB400. The beneficiary's name has no reader here because that method cuts it out
    // for every title. The file date has no time of day, so midnight is stored.
    return {banco041::Codigo(),
            QStringLiteral("CNAB400 retorno header"),
            400,
            {C::Brancos(1, 46), C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30), C::Brancos(77, 18),
             C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA)
                 .lendo([](L &c, const V &v) { c.remessa->DataArquivo = QDateTime(DataDe(v), QTime(0, 0)); }),
             C::Brancos(101, 285),
             C::Inteiro(QStringLiteral("Número do arquivo"), 386, 9).lendo([](L &c, const V &v) { c.remessa->NumeroArquivo = int(InteiroDe(v)); }),
             C::Brancos(395, 6)}};
}

LayoutRegistro detalheRetorno()
{
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // the assignments below would be lost. The closures hold a copy of this helper, which has no
    // state.
    const auto cedente = [](L &c) -> TBoletoCedente & { return c.titulo->Cedente; };
    // Occurrence and motive are declared without a reader; LerRetornoCNAB400 cuts them from the
    // line itself because they need translating. The nine-character beneficiary code is stored
    // whole in CodigoCedente, its digit not split off. Columns 71 to 107 are skipped, so
    // NossoNumero gets eight characters without the two digits the remittance writes after it.
    // ValorMoraJuros receives an amount here, while the remittance reads that same field as a
    // daily percentage.
    return {banco041::Codigo(),
            QStringLiteral("CNAB400 retorno detalhe"),
            400,
            {C::Brancos(1, 1),
             C::Texto(QStringLiteral("Tipo de inscrição do beneficiário"), 2, 2)
                 .lendo([cedente](L &c, const V &v) { cedente(c).TipoInscricao = cnab400::TipoInscricaoLido(TextoDe(v)); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14).lendo([cedente](L &c, const V &v) { cedente(c).NumeroCPFCGC = TextoDe(v); }),
             C::Numero(QStringLiteral("Agência"), 18, 4).lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.CodigoAgencia = TextoDe(v); }),
             C::Numero(QStringLiteral("Código do beneficiário"), 22, 9).lendo([cedente](L &c, const V &v) { cedente(c).CodigoCedente = TextoDe(v); }),
             C::Brancos(31, 7),
             C::Texto(QStringLiteral("Número do documento"), 38, 25).lendo([](L &c, const V &v) { c.titulo->NumeroDocumento = TextoDe(v); }),
             C::Texto(QStringLiteral("Nosso número"), 63, 8).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
             C::Brancos(71, 37),
             C::Texto(QStringLiteral("Carteira"), 108, 1).lendo([](L &c, const V &v) { c.titulo->Carteira = TextoDe(v); }),
             C::Texto(QStringLiteral("Ocorrência"), 109, 2),
             C::Data(QStringLiteral("Data da ocorrência"), 111, 6, FormatoData::DDMMAA)
                 .lendo([](L &c, const V &v) { c.titulo->DataOcorrencia = DataDe(v); }),
             C::Brancos(117, 36),
             C::Valor(QStringLiteral("Valor do título"), 153, 13).lendo([](L &c, const V &v) { c.titulo->ValorDocumento = ValorDe(v); }),
             C::Brancos(166, 10),
             C::Valor(QStringLiteral("Despesa de cobrança"), 176, 13).lendo([](L &c, const V &v) { c.titulo->ValorDespesaCobranca = ValorDe(v); }),
             C::Brancos(189, 39),
             C::Valor(QStringLiteral("Valor do abatimento"), 228, 13).lendo([](L &c, const V &v) { c.titulo->ValorAbatimento = ValorDe(v); }),
             C::Valor(QStringLiteral("Valor do desconto"), 241, 13).lendo([](L &c, const V &v) { c.titulo->ValorDesconto = ValorDe(v); }),
             C::Brancos(254, 13),
             C::Valor(QStringLiteral("Juros de mora"), 267, 13).lendo([](L &c, const V &v) { c.titulo->ValorMoraJuros = ValorDe(v); }),
             C::Valor(QStringLiteral("Outros créditos"), 280, 13).lendo([](L &c, const V &v) { c.titulo->ValorOutrosCreditos = ValorDe(v); }),
             C::Brancos(293, 3),
             C::Data(QStringLiteral("Data do crédito"), 296, 6, FormatoData::DDMMAA).lendo([](L &c, const V &v) { c.titulo->DataCredito = DataDe(v); }),
             C::Brancos(302, 81),
             C::Texto(QStringLiteral("Motivo"), 383, 10),
             C::Brancos(393, 8)}};
}

struct Layouts400
{
    LayoutRegistro cabecalho = cabecalhoRemessa();
    LayoutRegistro detalhe = detalheRemessa();
    LayoutRegistro trailer = trailerRemessa();
    // The :: is needed because the member has the function's name and hides it inside the struct.
    // The same goes for the next line.
    LayoutRegistro cabecalhoRetorno = ::cabecalhoRetorno();
    LayoutRegistro detalheRetorno = ::detalheRetorno();
};

const Layouts400 &layouts()
{
    // Built on first use and kept until the program ends, so pointers and references to its
    // members stay valid for callers.
    static const Layouts400 l;
    return l;
}

} // namespace

namespace banco041 {

QList<const LayoutRegistro *> LayoutsCNAB400()
{
    const Layouts400 &l = layouts();
    // Message record 0 stands for all of them: the others differ only in which instruction lines
    // they take. The order is that of the file, remittance first and then return.
    return {&l.cabecalho, &l.detalhe, &mensagemDoTitulo(0), &l.trailer, &l.cabecalhoRetorno, &l.detalheRetorno};
}

} // namespace banco041

bool TBoletoBanco041::GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    const Layouts400 &l = layouts();
    // The lambda is asked for the extra records of each title, so their number may differ from one
    // title to the next. The list holds pointers into the kept deque, not copies.
    cnab400::GravarRemessa(Remessa, Arquivo, banco041::Codigo(), banco041::Nome(), l.cabecalho, l.detalhe, l.trailer,
                           [](const TBoletoTitulo &t) {
                               // Three lines a record, and one blank record for a title without any.
                               QList<const LayoutRegistro *> mensagens;
                               // Adding 2 before the division rounds up: 3 lines give 5 / 3 = 1
                               // record, 4 give 6 / 3 = 2. With no lines, 2 / 3 = 0 and max raises
                               // it to 1.
                               const int registros = std::max(1, int((t.Instrucoes.size() + 2) / 3));
                               for (int k = 0; k < registros; ++k)
                                   mensagens << &mensagemDoTitulo(k);
                               return mensagens;
                           });
    // There is no false result: a refused field leaves through an exception, as percentualMulta()
    // does.
    return true;
}

bool TBoletoBanco041::LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // Cleared before any check, so a rejected file leaves no titles from an earlier reading
    // behind.
    Retorno.Titulos.Clear();
    // Fewer than three lines can't hold a header, a detail and a trailer.
    if (Arquivo.size() < 3)
        throw EBoleto(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const QString &cabecalho = Arquivo.first();
    // Only the header's length is tested here. The layout is set to laOutro before the throw, so a
    // caller that catches the error can still tell that the size was wrong.
    if (cabecalho.size() != 400) {
        Retorno.LayoutArquivo = laOutro;
        throw EBoleto(QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes").arg(cabecalho.size()));
    }
    Retorno.LayoutArquivo = laCNAB400;
    if (!cabecalho.startsWith(QLatin1String("02RETORNO01COBRANCA")))
        throw EBoleto(Retorno.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
    // mid() counts from 0, so 76 is column 77, the place where the remittance header also writes
    // the bank code.
    if (cabecalho.mid(76, 3) != banco041::Codigo())
        throw EBoleto(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2").arg(banco041::Codigo(), banco041::Nome()));
    const Layouts400 &l = layouts();
    // The reading context needs a title even for the header, which belongs to none; this scratch
    // one is dropped afterwards.
    TBoletoTitulo vazio;
    ContextoLeitura leitura{Retorno.NomeArquivo, 1, &Retorno, &vazio};
    LerRegistro(l.cabecalhoRetorno, cabecalho, leitura);
    // Columns 47 to 76. The detail lines don't have the name, so it is kept and copied into each
    // title below.
    const QString nomeCedente = cabecalho.mid(46, 30).trimmed();

    LerDetalhesCNAB400(Retorno, Arquivo, l.detalheRetorno, [&](ContextoLeitura &c, const QString &linha) {
        TBoletoTitulo &t = *c.titulo;
        t.Cedente.Nome = nomeCedente;
        t.Cedente.ContaBancaria.Banco.setCodigo(banco041::Codigo());
        // Columns 109 and 110, kept as text so the bank's own code survives the translation to a
        // type on the next line.
        t.OcorrenciaOriginal = linha.mid(108, 2);
        t.TipoOcorrencia = *ocorrencias().codigo(cnab240::CodigoLido(c, QStringLiteral("Ocorrência"), t.OcorrenciaOriginal));
        // Ten spaces, the width of the motive field, are the value for titles that were not
        // refused. A refused title with a blank field ends with an empty string instead.
        t.MotivoRejeicaoComando = QString(10, u' ');
        if (t.TipoOcorrencia == toRetornoRegistroRecusado || t.TipoOcorrencia == toRetornoComandoRecusado) {
            // The whole field is one number: "0800000000" is no motive 08.
            t.MotivoRejeicaoComando = linha.mid(382, 10).trimmed();
            // A blank field has no number to convert, so the lookup is skipped.
            if (!t.MotivoRejeicaoComando.isEmpty()) {
                const int numero = cnab240::CodigoLido(c, QStringLiteral("Motivo"), t.MotivoRejeicaoComando);
                // The raw text goes along for numbers the table doesn't have. "08" followed by
                // blanks is trimmed, read as 8 and finds its entry.
                t.MotivoRejeicaoComando = MotivoOuOutros(motivos(), numero, t.MotivoRejeicaoComando);
            }
        }
    });
    return true;
}
