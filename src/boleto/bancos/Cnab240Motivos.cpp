/*
 * Turns the motive code of a CNAB 240 return record into readable text. The code arrives as the
 * record holds it, CodigoLido makes a number of it, and that number selects a row of one fixed
 * table; a number without a row gets a fallback built from the code itself. The table is built on
 * the first call and only read afterwards, so no set-up or order of calls is needed.
 */
#include "boleto/bancos/Cnab240Motivos.h"

#include "boleto/bancos/Cnab240.h"
#include "boleto/bancos/TabelaCodigos.h"

namespace cnab240 {

// Misspellings and missing accents are the banks' own texts, kept as the
// return listing shows them.
const QHash<int, QString> &MotivosRecusa()
{
    // TextosPorCodigo takes the key from the first two characters of a row, so "08 - Nosso numero
    // invalido" is stored under 8 with the prefix still in the text. A new row must therefore
    // begin with two digits, and a repeated number would replace the earlier row. The numbering
    // has gaps, such as 04, 17 and 25, and those numbers find no text here.
    static const QHash<int, QString> tabela = TextosPorCodigo({
        "01 - Codigo do banco invalido",
        "02 - Código do registro invalido",
        "03 - Código do segmento invalido",
        "05 - Código de movimento invalido",
        "06 - Tipo/numero de inscricao do cedente invalidos",
        "07 - Agência/Conta/DV invalido",
        "08 - Nosso numero invalido",
        "09 - Nosso numero duplicado",
        "10 - Carteira invalida",
        "11 - Forma de cadastramento do titulo invalido",
        "12 - Tipo de documento invalido",
        "13 - Identificacao da emissao do bloqueto invalida",
        "14 - Identificacao da distribuicao do bloqueto invalida",
        "15 - Caracteristicas da cobrança incompativeis",
        "16 - Data de vencimento invalida",
        "20 - Valor do titulo invalido",
        "21 - Especie do titulo invalida",
        "23 - Aceite invalido",
        "24 - Data da emissao invalida",
        "26 - Codigo de juros de mora invalido",
        "27 - Valor/Taxa de juros de mora invalido",
        "28 - Codigo do desconto invalido",
        "29 - Valor do desconto maior ou igual ao valor do titulo",
        "30 - Desconto a conceder nao confere",
        "32 - Valor do IOF invalido",
        "33 - Valor do abatimento invalido",
        "37 - Codigo para protesto invalido",
        "38 - Prazo para protesto invalido",
        "40 - Titulo com ordem de protesto emitida",
        "42 - Codigo para baixa/devolucao invalido",
        "43 - Prazo para baixa/devolucao invalido",
        "44 - Codigo da moeda invalido",
        "45 - Nome do sacado nao informado",
        "46 - Tipo/numero de inscricao do sacado invalidos",
        "47 - Endereco do sacado não informado",
        "48 - CEP invalido",
        "49 - CEP sem praca de cobranca (nao localizado)",
        "52 - Unidade da federacao invalida",
        "53 - Tipo/numero de inscricao do sacador/avalista invalidos",
        "57 - Codigo da multa invalido",
        "58 - Data da multa invalida",
        "59 - Valor/Percentual da multa invalido",
        "60 - Movimento para titulo nao cadastrado",
        "61 - Agencia cobradora invalida",
        "62 - Tipo de impressao invalido",
        "63 - Entrada para titulo ja cadastrado",
        "68 - Movimentacao invalida para o titulo",
        "69 - Alteracao de dados invalida",
        "70 - Apelido do cliente nao cadastrado",
        "71 - Erro na composição do arquivo",
        "72 - Lote de servico invalido",
        "73 - Codigo do cedente invalido",
        "74 - Cedente nao pertence a cobranca eletronica/apelido nao confere com cedente",
        "75 - Nome da empresa invalido",
        "76 - Nome do banco invalido",
        "77 - Codigo da remessa invalido",
        "78 - Data/Hora de geracao do arquivo invalida",
        "79 - Numero sequencial do arquivo invalido",
        "80 - Numero da versao do Layout do arquivo/lote invalido",
        "81 - Literal 'REMESSA-TESTE' valida somente para fase de testes",
        "82 - Literal 'REMESSA-TESTE' obrigatorio para fase de testes",
        "83 - Tipo/numero de inscricao da empresa invalidos",
        "84 - Tipo de operacao invalido",
        "85 - Tipo de servico invalido",
        "86 - Forma de lancamento invalido",
        "87 - Numero da remessa invalido",
        "88 - Numero da remessa menor/igual que da remessa anterior",
        "89 - Lote de servico divergente",
        "90 - Numero sequencial do registro invalido",
        "91 - Erro na sequência de segmento do registro detalhe",
        "92 - Código de movimento divergente entre grupo de segmentos",
        "93 - Quantidade de registros no lote invalido",
        "94 - Quantidade de registros no lote divergente",
        "95 - Quantidade de lotes do arquivo invalido",
        "96 - Quantidade de lotes no arquivo divergente",
        "97 - Quantidade de registros no arquivo invalido",
        "98 - Quantidade de registros no arquivo divergente",
    });
    // The table is a static local, so the returned reference stays valid until the program shuts
    // down.
    return tabela;
}

QString MotivoRecusaLido(const ContextoLeitura &Contexto, const QString &Campo, const QString &Codigo)
{
    // Codigo is used twice: as a number for the lookup and unchanged for the fallback. "08"
    // becomes 8 and gives "08 - Nosso numero invalido", while "17" has no row and gives "17 -
    // Outros motivos". The conversion runs before the lookup, so a code that is not a number ends
    // in an exception and not in the fallback text.
    return MotivoOuOutros(MotivosRecusa(), CodigoLido(Contexto, Campo, Codigo), Codigo);
}

} // namespace cnab240
