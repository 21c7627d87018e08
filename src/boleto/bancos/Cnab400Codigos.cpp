/*
 * Holds the CNAB 400 code tables for both directions. For a remittance, an enum value is looked up
 * in a TabelaCodigos, whose second member decides the answer for a value without a row. For a
 * return, a code is looked up by number in a hash of texts, either straight from an int or through
 * a helper that first checks the text form. The tables are static locals built on first use and
 * handed out as const references, so a bank that needs a variation works on a copy.
 */
#include "boleto/bancos/Cnab400Codigos.h"

#include "boleto/UBoletoErro.h"
#include "platform/core/Digitos.h"

#include <QHash>

namespace cnab400 {

const TabelaCodigos<TTipoOcorrencia, QString> &Comandos()
{
    // The std::nullopt at the end makes codigo() answer nothing for a command without a row, and
    // CodigoMovimento turns that into an exception. toRemessaProtestar gives "09"; no row yields
    // "08". Giving this table a default code would stop the refusal for each bank that uses it
    // unchanged.
    static const TabelaCodigos<TTipoOcorrencia, QString> tabela{{{toRemessaRegistrar, QStringLiteral("01")},
                                                                 {toRemessaBaixar, QStringLiteral("02")},
                                                                 {toRemessaDebitarEmConta, QStringLiteral("03")},
                                                                 {toRemessaConcederAbatimento, QStringLiteral("04")},
                                                                 {toRemessaCancelarAbatimento, QStringLiteral("05")},
                                                                 {toRemessaAlterarVencimento, QStringLiteral("06")},
                                                                 {toRemessaAlterarNumeroControle, QStringLiteral("07")},
                                                                 {toRemessaProtestar, QStringLiteral("09")},
                                                                 {toRemessaCancelarInstrucaoProtesto, QStringLiteral("10")},
                                                                 {toRemessaDispensarJuros, QStringLiteral("11")},
                                                                 {toRemessaAlterarNomeEnderecoSacado, QStringLiteral("12")}},
                                                                std::nullopt};
    return tabela;
}

const TabelaCodigos<TEspecieDocumento, QString> &Especies()
{
    // "99" appears twice with different roles: as the row of edOutros and as the answer for kinds
    // without a row. A copy made with semLinha("00") changes just the second, so edOutros still
    // gives "99" there while an unlisted kind gives "00". Removing the edOutros row as redundant
    // would break that.
    static const TabelaCodigos<TEspecieDocumento, QString> tabela{{{edDuplicataMercantil, QStringLiteral("01")},
                                                                   {edNotaPromissoria, QStringLiteral("02")},
                                                                   {edNotaSeguro, QStringLiteral("03")},
                                                                   {edRecibo, QStringLiteral("05")},
                                                                   {edLetraCambio, QStringLiteral("08")},
                                                                   {edWarrant, QStringLiteral("09")},
                                                                   {edCheque, QStringLiteral("10")},
                                                                   {edDuplicataServico, QStringLiteral("12")},
                                                                   {edNotaDebito, QStringLiteral("13")},
                                                                   {edApoliceSeguro, QStringLiteral("15")},
                                                                   {edDividaAtivaUniao, QStringLiteral("25")},
                                                                   {edDividaAtivaEstado, QStringLiteral("26")},
                                                                   {edDividaAtivaMunicipio, QStringLiteral("27")},
                                                                   {edOutros, QStringLiteral("99")}},
                                                                  QStringLiteral("99")};
    return tabela;
}

namespace {

// Common path of the two text overloads: blank gives no text, digits are looked up, and anything
// else raises an error. An unlisted number and a blank code both come back as an empty string, so
// the caller can't tell them apart from the result.
QString texto(const QHash<int, QString> &tabela, const QString &codigo)
{
    // Blank has to be handled before the digit check, since a field left unfilled in the return is
    // a normal case and not an error.
    if (codigo.trimmed().isEmpty())
        return QString();
    const QString numero = codigo.trimmed();
    // toInt() gives 0 for a text it can't convert, which would look just like an unlisted code.
    // Checking the digits first makes a damaged field raise an error instead. The message quotes
    // the code untrimmed, as it was received.
    if (!SoDigitos(numero))
        throw EBoleto(QStringLiteral("O código \"%1\" não é um número").arg(codigo));
    // Leading zeros don't matter to the lookup: "06" and "6" both become 6 and give "06-Liquidação
    // Normal". QHash::value returns an empty QString for a number without a row and, unlike
    // operator[], adds nothing to a table.
    return tabela.value(numero.toInt());
}

const QHash<int, QString> &ocorrencias()
{
    // Rows are keyed by their two leading digits and may have gaps: 04, 16 and 18, for instance,
    // have no row and give an empty text.
    static const QHash<int, QString> tabela = TextosPorCodigo({
        "02-Confirmação de Entrada de Título",
        "03-Comando recusado",
        "05-Liquidado sem registro",
        "06-Liquidação Normal",
        "07-Liquidação por Conta",
        "08-Liquidação por Saldo",
        "09-Baixa de Título",
        "10-Baixa Solicitada",
        "11-Titulos em Ser",
        "12-Abatimento Concedido",
        "13-Abatimento Cancelado",
        "14-Alteração de Vencimento do Titulo",
        "15-Liquidação em Cartório",
        "19-Confirmação de recebimento de instruções para protesto",
        "20-Débito em Conta",
        "21-Alteração do Nome do Sacado",
        "22-Alteração do Endereço do Sacado",
        "23-Indicação de encaminhamento a cartório",
        "24-Sustar Protesto",
        "25-Dispensar Juros",
        "28-Manutenção de titulo vencido",
        "72-Alteração de tipo de cobrança",
        "96-Despesas de Protesto",
        "97-Despesas de Sustação de Protesto",
        "98-Débito de Custas Antecipadas",
    });
    return tabela;
}

// The numbers run from 01 to 66 without a gap, then 80 to 84 and 99. The missing hyphen in "22"
// does no harm to the lookup, because the key is cut from the first two characters and no
// separator is searched for.
const QHash<int, QString> &motivos()
{
    // "22" has no hyphen: the bank's own text.
    static const QHash<int, QString> tabela = TextosPorCodigo({
        "01-Identificação inválida",
        "02-Variação da carteira inválida",
        "03-Valor dos juros por um dia inválido",
        "04-Valor do desconto inválido",
        "05-Espécie de título inválida para carteira",
        "06-Espécie de valor variável inválido",
        "07-Prefixo da agência usuária inválido",
        "08-Valor do título/apólice inválido",
        "09-Data de vencimento inválida",
        "10-Fora do prazo",
        "11-Inexistência de margem para desconto",
        "12-O Banco não tem agência na praça do sacado",
        "13-Razões cadastrais",
        "14-Sacado interligado com o sacador",
        "15-Título sacado contra orgão do Poder Público",
        "16-Título preenchido de forma irregular",
        "17-Título rasurado",
        "18-Endereço do sacado não localizado ou incompleto",
        "19-Código do cedente inválido",
        "20-Nome/endereco do cliente não informado /ECT/",
        "21-Carteira inválida",
        "22Quantidade de valor variável inválida",
        "23-Faixa nosso número excedida",
        "24-Valor do abatimento inválido",
        "25-Novo número do título dado pelo cedente inválido",
        "26-Valor do IOF de seguro inválido",
        "27-Nome do sacado/cedente inválido ou não informado",
        "28-Data do novo vencimento inválida",
        "29-Endereco não informado",
        "30-Registro de título já liquidado",
        "31-Numero do bordero inválido",
        "32-Nome da pessoa autorizada inválido",
        "33-Nosso número já existente",
        "34-Numero da prestação do contrato inválido",
        "35-Percentual de desconto inválido",
        "36-Dias para fichamento de protesto inválido",
        "37-Data de emissão do título inválida",
        "38-Data do vencimento anterior a data da emissão do título",
        "39-Comando de alteração indevido para a carteira",
        "40-Tipo de moeda inválido",
        "41-Abatimento não permitido",
        "42-CEP do sacado inválido /ECT/",
        "43-Codigo de unidade variavel incompativel com a data emissão do título",
        "44-Dados para debito ao sacado inválidos",
        "45-Carteira",
        "46-Convenio encerrado",
        "47-Título tem valor diverso do informado",
        "48-Motivo de baixa inválido para a carteira",
        "49-Abatimento a cancelar não consta do título",
        "50-Comando incompativel com a carteira",
        "51-Codigo do convenente inválido",
        "52-Abatimento igual ou maior que o valor do título",
        "53-Título já se encontra situação pretendida",
        "54-Título fora do prazo admitido para a conta 1",
        "55-Novo vencimento fora dos limites da carteira",
        "56-Título não pertence ao convenente",
        "57-Variação incompativel com a carteira",
        "58-Impossivel a transferencia para a carteira indicada",
        "59-Título vencido em transferencia para a carteira 51",
        "60-Título com prazo superior a 179 dias em transferencia para carteira 51",
        "61-Título já foi fichado para protesto",
        "62-Alteração da situação de debito inválida para o codigo de responsabilidade",
        "63-DV do nosso número inválido",
        "64-Título não passivel de debito/baixa - situação anormal",
        "65-Título com ordem de não protestar-não pode ser encaminhado a cartorio",
        "66-Título/carne rejeitado",
        "80-Nosso número inválido",
        "81-Data para concessão do desconto inválida",
        "82-CEP do sacado inválido",
        "83-Carteira/variação não localizada no cedente",
        "84-Título não localizado na existencia",
        "99-Outros motivos",
    });
    return tabela;
}

} // namespace

// The int overloads skip the digit check and never raise EBoleto for a code; a number without a
// row, zero or negative included, gives an empty text. They suit callers that have already
// converted the field and want their own rule for bad input.
QString TextoOcorrencia(int Codigo)
{
    return ocorrencias().value(Codigo);
}

QString TextoMotivo(int Codigo)
{
    return motivos().value(Codigo);
}

// This overload differs from the int one in raising an error for a text that is not a number, so
// the choice of argument type also chooses how bad input is handled.
QString TextoOcorrencia(const QString &Codigo)
{
    return texto(ocorrencias(), Codigo);
}

QString TextoMotivo(const QString &Codigo)
{
    return texto(motivos(), Codigo);
}

} // namespace cnab400
