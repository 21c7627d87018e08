/*
 * Translates the occurrence and motive codes of a return into the bank's texts, for either file
 * layout. CNAB 400 codes go to the shared cnab400 tables after being checked here, while CNAB 240
 * codes use the four tables below. In CNAB 240 a motive number has no meaning alone: the
 * occurrence it came with chooses between refusals, charges and kinds of settlement. Blank codes
 * and unlisted numbers give an empty text, and a code that has to be looked up but is not a number
 * raises EBoleto.
 */
#include "boleto/bancos/Textos033.h"

#include "boleto/UBoletoErro.h"
#include "boleto/bancos/Cnab400Codigos.h"
#include "platform/core/Digitos.h"

#include <QHash>

namespace banco033 {

namespace {

// Misspellings are the bank's own texts, kept as the return listing shows them.
const QHash<int, QString> &ocorrencias240()
{
    // These numbers are not interchangeable with the CNAB 400 ones: 24 is "Retirada de cartorio e
    // manutenção em carteira" here and "Sustar Protesto" there. Numbers without a row, such as 07,
    // 10 and 16, give an empty text.
    static const QHash<int, QString> tabela = TextosPorCodigo({
        "02-Entrada confirmada",
        "03-Entrada rejeitada",
        "04-Transferencia de carteira/entrada",
        "05-Transferencia de carteira/baixa",
        "06-Liquidação",
        "09-Baixa",
        "11-Titulos em carteira /em ser/",
        "12-Confirmação recebimento instrução de abatimento",
        "13-Confirmação recebimento instrução de cancelamento abatimento",
        "14-Confirmação recebimento instrução alteração de vencimento",
        "15-Franco de pagamento",
        "17-Liquidação após baixa ou liquidação título não registrado",
        "19-Confirmação de recebimento de instruções para protesto",
        "20-Confirmação recebimento instrução de sustção/cancelamento de protesto",
        "23-Remessa a cartorio",
        "24-Retirada de cartorio e manutenção em carteira",
        "25-Protestado e baixado /baixa por ter sido protestado/",
        "26-Instrução rejeitada",
        "27-Confirmação do pedido de alteração de outros dados",
        "28-Manutenção de tarifas/custas",
        "29-Ocorrencias do sacado",
        "30-Alteração de dados rejeitada",
    });
    return tabela;
}

// Motives for occurrences 02, 03, 26 and 30. The rows run from 01 to 86 without a gap, followed by
// 88 and 99. Not each one is a refusal: 68, for example, reports a scheduled automatic debit,
// which is why a confirmed entry (02) also looks here.
const QHash<int, QString> &recusas240()
{
    static const QHash<int, QString> tabela = TextosPorCodigo({
        "01-Código do banco inválido",
        "02-Código do registro detalhe inválido",
        "03-Código do segmento inválido",
        "04-Código de movimento não permitido para carteira",
        "05-Código de movimento inválido",
        "06-Tipo/Número de inscrição do cedente inválidos",
        "07-Agência/Conta/DV inválido",
        "08-Nosso número inválido",
        "09-Nosso número duplicado",
        "10-Carteira inválida",
        "11-Forma de cadastramento do título inválido",
        "12-Tipo de documento inválido",
        "13-Identificação da emissão do bloqueto inválida",
        "14-Identificação da distribuição do bloqueto inválida",
        "15-Características da cobrança incompatíveis",
        "16-Data de vencimento inválida",
        "17-Data de vencimento anterior a data de emissão",
        "18-Vencimento fora do prazo de operação",
        "19-Títulos a cargo de bancos correspondendtes com vencimento inferiror a XX dias",
        "20-Valor do título inválido",
        "21-Espécie do título inválida",
        "22-Espécie do título não permitida para a carteira",
        "23-Aceite inválido",
        "24-Data da emissão inválida",
        "25-Data da emissão posterior a data de entrada",
        "26-Código de juros de mora inválido",
        "27-Valor/Taxa de juros de mora inválido",
        "28-Código do desconto inválido",
        "29-Valor do desconto maior ou igual ao valor do título",
        "30-Desconto a conceder não confere",
        "31-Concessão de desconto - Já existe desconto anterior",
        "32-Valor do IOF iválido",
        "33-Valor do abatimento inválido",
        "34-Valor do abatimento maior ou igual ao valor do título",
        "35-Valor a conceder não confere",
        "36-Concessão de abatimento - Já existe abatimento anterior",
        "37-Código para protesto inválido",
        "38-Prazo para protesto inválido",
        "39-Pedido de protesto não permitido para o título",
        "40-Título com ordem de protesto emitida",
        "41-Pedido de cancelamento/sustação para títulos sem instrução de protesto",
        "42-Código para Baixa/Devolução Inválido",
        "43-Prazo para baixa/devolução inválido",
        "44-Código da moeda inválido",
        "45-Nome do sacado não informado",
        "46-Tipo/Número de inscrição do sacado inválidos",
        "47-Endereco do sacado não informado",
        "48-CEP inválido",
        "49-CEP sem praça de cobrança (não localizado)",
        "50-CEP referente a um banco correspondente",
        "51-CEP incompatível com a Unidade da Federação",
        "52-Unidade da Federação inválida",
        "53-Tipo/Número de inscrição do Sacador/Avalista inválido",
        "54-Sacador/Avalista não informado",
        "55-Nosso número no banco correspondente não informado",
        "56-Código do banco correspondente não informado",
        "57-Código da multa inválido",
        "58-Data da multa inválida",
        "59-Valor/Percentual da multa inválido",
        "60-Movimento para título não cadastrado",
        "61-Alteração da agência cobradora/DV inválida",
        "62-Tipo de emissão inválido",
        "63-Entrada para título já cadastrada",
        "64-Número da linha inválido",
        "65-Código do banco para débido inválido",
        "66-Agência/Conta/DV para débito inválido",
        "67-Dados para débito incompatível com a identificação da emissão do bloqueto",
        "68-Débito automático agendado",
        "69-Débito não agendado - Erro nos dados da remessa",
        "70-Débito não agendado - Sacado não consta do cadastro de autorizante",
        "71-Débito não agendado - Cedente não autorizado pelo sacado",
        "72-Débito não agendado - Cedente não participa da modalidade débito automático",
        "73-Débito não agendado - Código de moeda diferente de Real (R$)",
        "74-Débito não agendado - Data de vencimento inválida",
        "75-Débito não agendado, conforme seu pedido, titulo não registrado",
        "76-Débito não agendado, Tipo/Número da inscrição do debitado, inválido",
        "77-Transferencia para desconto não permitida para carteira do título",
        "78-Data inferior ou igual ao vencimento para débito automático",
        "79-Data juros de mora inválida",
        "80-Data do desconto Inválida",
        "81-Tentativas de débito esgotadas - Baixado",
        "82-Tentativas de débito esgotadas - Pendente",
        "83-Limite excedido",
        "84-Número autorização inexistente",
        "85-Título com pagamento vinculado",
        "86-Seu número inválido",
        "88-Arquivo em duplicidade",
        "99-Contrato inexistente",
    });
    return tabela;
}

// Motives for occurrence 28, where the number names the charge or cost. It is a separate table
// because its numbers, 01 to 20, overlap those of the refusals.
const QHash<int, QString> &tarifas240()
{
    static const QHash<int, QString> tabela = TextosPorCodigo({
        "01-Tarifa de extrato de posição",
        "02-Tarifa de manutençaõ de título vencido",
        "03-Tarifa de sustação",
        "04-Tarifa de Protesto",
        "05-Tarifa de outras insturções",
        "06-Tarifa de outras ocorrencias",
        "07-Tarifa de envio de duplicata ao sacado",
        "08-Custas de protesto",
        "09-Custas de sustação de protestos",
        "10-Custas de cartório distribuidor",
        "11-Custas de edital",
        "12-Tarifa sobre devolução de título vencido",
        "13-Tarifa sobre registro cobrada na baixa/liquidação",
        "14-Tarifa sobre reapresentação automática",
        "15-Tarifa sobre rateio de crédito",
        "16-Tarifa sobre informações via fax",
        "17-Tarifa sobre prorrogação de vencimento",
        "18-Tarifa sobre alteração de abatimento/desconto",
        "19-Tarifa sobre arquivo mensal (em ser)",
        "20-Tarifa de emissão de bloquto pré-emitido pelo banco",
    });
    return tabela;
}

// Motives for occurrences 06, 09 and 17, telling how the title was settled or written off. Numbers
// 01 to 15 again overlap the other tables.
const QHash<int, QString> &liquidacoes240()
{
    static const QHash<int, QString> tabela = TextosPorCodigo({
        "01-Por saldo",
        "02-Por Conta",
        "03-No próprio banco",
        "04-Compensação eletônica",
        "05-Compensação convencional",
        "06-Por meio eletônico",
        "07-Após feriado local",
        "08-Em cartório",
        "09-Comandada banco",
        "10-Comandada cliente arquivo remessa",
        "11-Comandada cliente on-line",
        "12-Decurso prazo - Cliente",
        "13-Decurso prazo - Banco",
        "14-Protestado",
        "15-Título excluído",
    });
    return tabela;
}

// Converts a code to the table key, or raises EBoleto quoting the text it was given. Unlike the
// helper in Cnab400Codigos.cpp it treats blank as an error, so both callers return early for a
// blank field before they reach it.
int numero(const QString &codigo)
{
    const QString n = codigo.trimmed();
    if (n.isEmpty() || !SoDigitos(n))
        throw EBoleto(QStringLiteral("O código \"%1\" não é um número").arg(codigo));
    return n.toInt();
}

// The comparison is on the exact text, not the number: "02" matches "02" but "2" does not. The
// caller has to trim blanks first and keep the leading zero.
bool umDe(const QString &codigo, std::initializer_list<const char *> codigos)
{
    for (const char *c : codigos) {
        if (codigo == QLatin1String(c))
            return true;
    }
    return false;
}

} // namespace

QString TextoOcorrencia(const QString &Codigo, TLayoutArquivo Layout)
{
    // A blank code returns before the layout is looked at, because numero would raise an error for
    // it.
    if (Codigo.trimmed().isEmpty())
        return QString();
    switch (Layout) {
    case laCNAB240: return ocorrencias240().value(numero(Codigo));
    // numero returns an int, so this picks the int overload of cnab400::TextoOcorrencia, and the
    // check for digits has already been made here.
    case laCNAB400: return cnab400::TextoOcorrencia(numero(Codigo));
    case laOutro: break;
    }
    return QString();
}

// Ocorrencia matters only for CNAB 240. Motive "08" there gives "08-Nosso número inválido" with
// occurrence "03", "08-Custas de protesto" with "28" and "08-Em cartório" with "06". In CNAB 400
// the same "08" gives "08-Valor do título/apólice inválido" whatever the occurrence.
QString TextoMotivo(const QString &Ocorrencia, const QString &Motivo, TLayoutArquivo Layout)
{
    const QString m = Motivo.trimmed();
    // A field filled with zeros means no motive, in the two-character and the ten-character form
    // alike. Both comparisons are made after trimming, so padding blanks don't matter.
    if (m.isEmpty() || m == QLatin1String("00") || m == QLatin1String("0000000000"))
        return QString();
    const QString ocorrencia = Ocorrencia.trimmed();
    switch (Layout) {
    // The first two characters of the trimmed field are what is translated, so "0800000000" is
    // read as 8. An error raised by numero quotes just those two characters and not the whole
    // field.
    case laCNAB400: return cnab400::TextoMotivo(numero(m.left(2)));
    case laCNAB240:
        // A new occurrence that carries motives must be added to one of these three groups, or its
        // motives give an empty text. The groups don't overlap, so their order has no effect on
        // the result.
        if (umDe(ocorrencia, {"02", "03", "26", "30"}))
            return recusas240().value(numero(m.left(2)));
        if (umDe(ocorrencia, {"28"}))
            return tarifas240().value(numero(m.left(2)));
        if (umDe(ocorrencia, {"06", "09", "17"}))
            return liquidacoes240().value(numero(m.left(2)));
        // Other occurrences, such as "12", have no motive table. The motive is not converted on
        // this path, so even one that is not a number gives an empty text here and no exception.
        return QString();
    case laOutro: break;
    }
    return QString();
}

} // namespace banco033
