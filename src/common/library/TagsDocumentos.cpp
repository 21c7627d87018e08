/*
 * Holds the catalogue of placeholders that document templates may use, grouped into tabs and
 * titled sections, and turns a tab into its help text. Two tables, each built on first use and
 * only read afterwards, carry the data: one maps a placeholder to its explanation, the other lists
 * which placeholders each tab offers and in what order. They are joined only by the exact spelling
 * of the placeholder, when the help text looks up each listed one. Nothing here fills in a
 * template, so a new placeholder needs an entry in both tables and its value from elsewhere.
 */
#include "common/library/TagsDocumentos.h"

#include <QHash>

namespace {

// Placeholder lists are one text each, placeholders separated by blanks.
SecaoTags Secao(const QString &titulo, const QString &nota, const char *tags)
{
    // The split is on the blank character alone, so a placeholder can't contain one, while
    // "@cpf/cnpjtitulariptu@" with its slash stays whole. The long lists are adjacent literals
    // that the compiler glues together, so each piece but the last must end in a blank: without it
    // "@taxa13@" and "@taxacomissaovenda@" would fuse into one unknown entry. Skipping empty parts
    // makes doubled or trailing blanks harmless. Repeated placeholders are kept, in the order
    // written. The braces fill the result by position, and title and note are both strings, so
    // swapping them would still compile.
    return {titulo, nota, QString::fromUtf8(tags).split(QLatin1Char(' '), Qt::SkipEmptyParts)};
}

// What each placeholder gives, as the help window explains it.
const QHash<QString, QString> &Descricoes()
{
    // Keys are matched whole and with case, delimiters included: "@observacaoImovel@" is found,
    // "@observacaoimovel@" is not. Odd spellings such as "@insricaoimobiliaria1@" or
    // "@orgraoemissorrgcliente@" are therefore part of the key and must be the same here and in
    // the tab lists. The X in "@nomefiadorX@" is a literal letter, so "@nomefiador1@" has no
    // entry. A hash keeps no order, so the order of these rows never reaches the help text. If a
    // key were written twice, the later row would replace the earlier one without any notice.
    static const QHash<QString, QString> descricoes = {
        {QStringLiteral("#assinaturacliente#"), QStringLiteral("Linha de assinatura com o nome do cliente")},
        {QStringLiteral("#assinaturacomprador#"), QStringLiteral("Linha de assinatura com o nome do comprador")},
        {QStringLiteral("#assinaturafiador#"), QStringLiteral("Linhas de assinatura dos fiadores")},
        {QStringLiteral("#assinaturainteressado#"), QStringLiteral("Linha de assinatura com o nome do interessado")},
        {QStringLiteral("#assinaturalocatario#"), QStringLiteral("Linha de assinatura com o nome do locatário")},
        {QStringLiteral("#assinaturaparticipante#"), QStringLiteral("Linhas de assinatura dos proprietários participantes")},
        {QStringLiteral("#assinaturaproprietario#"), QStringLiteral("Linha de assinatura com o nome do proprietário")},
        {QStringLiteral("#conjfia#"), QStringLiteral("Qualificação do cônjuge de cada fiador")},
        {QStringLiteral("#conjloc#"), QStringLiteral("Qualificação do cônjuge do locatário (ou do comprador)")},
        {QStringLiteral("#conjpart#"), QStringLiteral("Qualificação do cônjuge de cada proprietário participante")},
        {QStringLiteral("#conjprop#"), QStringLiteral("Qualificação do cônjuge (do proprietário ou do cliente), quando houver")},
        {QStringLiteral("#dadoscliente#"), QStringLiteral("Qualificação completa do cliente")},
        {QStringLiteral("#dadoscomprador#"), QStringLiteral("Qualificação completa do comprador")},
        {QStringLiteral("#dadosfiador#"), QStringLiteral("Qualificação completa de cada fiador")},
        {QStringLiteral("#dadosinteressado#"), QStringLiteral("Qualificação completa do interessado")},
        {QStringLiteral("#dadoslocatario#"), QStringLiteral("Qualificação completa do locatário")},
        {QStringLiteral("#dadosparticipante#"), QStringLiteral("Qualificação completa de cada proprietário participante")},
        {QStringLiteral("#dadosproprietario#"), QStringLiteral("Qualificação completa do proprietário (nome, nacionalidade, estado civil, profissão, documentos e endereço)")},
        {QStringLiteral("#imoveis#"), QStringLiteral("Lista dos imóveis visitados")},
        {QStringLiteral("#resploc#"), QStringLiteral("Dados do responsável / representante do locatário (ou do comprador)")},
        {QStringLiteral("#resppro#"), QStringLiteral("Dados do responsável / representante do proprietário")},
        {QStringLiteral("@agencia@"), QStringLiteral("Agência do depósito")},
        {QStringLiteral("@agenciacliente@"), QStringLiteral("Agência bancária do cliente")},
        {QStringLiteral("@agenciadorimovel@"), QStringLiteral("Agenciador do imóvel")},
        {QStringLiteral("@agenciaimovel@"), QStringLiteral("Agência (filial) responsável pelo imóvel")},
        {QStringLiteral("@agenciaparticipanteX@"), QStringLiteral("Agência bancária do proprietário participante X")},
        {QStringLiteral("@agenciaproprietario@"), QStringLiteral("Agência bancária do proprietário")},
        {QStringLiteral("@bairrocliente@"), QStringLiteral("Bairro do cliente")},
        {QStringLiteral("@bairrocomprador@"), QStringLiteral("Bairro do comprador")},
        {QStringLiteral("@bairrocompradorX@"), QStringLiteral("Bairro do comprador secundário X")},
        {QStringLiteral("@bairrofiadorX@"), QStringLiteral("Bairro do fiador X")},
        {QStringLiteral("@bairroimovel@"), QStringLiteral("Bairro do imóvel")},
        {QStringLiteral("@bairrolocatario@"), QStringLiteral("Bairro do locatário")},
        {QStringLiteral("@bairroparticipanteX@"), QStringLiteral("Bairro do proprietário participante X")},
        {QStringLiteral("@bairroproprietario@"), QStringLiteral("Bairro do proprietário")},
        {QStringLiteral("@banco@"), QStringLiteral("Banco do depósito")},
        {QStringLiteral("@bancocliente@"), QStringLiteral("Banco do cliente")},
        {QStringLiteral("@bancoparticipanteX@"), QStringLiteral("Banco do proprietário participante X")},
        {QStringLiteral("@bancoproprietario@"), QStringLiteral("Banco do proprietário")},
        {QStringLiteral("@celularcliente@"), QStringLiteral("Celular do cliente")},
        {QStringLiteral("@celularinteressado@"), QStringLiteral("Celular do interessado")},
        {QStringLiteral("@celularlocatario@"), QStringLiteral("Celular do locatário")},
        {QStringLiteral("@celularproprietario@"), QStringLiteral("Celular do proprietário")},
        {QStringLiteral("@cepcliente@"), QStringLiteral("CEP do cliente")},
        {QStringLiteral("@cepcomprador@"), QStringLiteral("CEP do comprador")},
        {QStringLiteral("@cepcompradorX@"), QStringLiteral("CEP do comprador secundário X")},
        {QStringLiteral("@cepfiadorX@"), QStringLiteral("CEP do fiador X")},
        {QStringLiteral("@cepimovel@"), QStringLiteral("CEP do imóvel")},
        {QStringLiteral("@ceplocatario@"), QStringLiteral("CEP do locatário")},
        {QStringLiteral("@cepparticipanteX@"), QStringLiteral("CEP do proprietário participante X")},
        {QStringLiteral("@cepproprietario@"), QStringLiteral("CEP do proprietário")},
        {QStringLiteral("@chavenumero@"), QStringLiteral("Número da chave")},
        {QStringLiteral("@chavequantidade@"), QStringLiteral("Quantidade de chaves")},
        {QStringLiteral("@chequenome@"), QStringLiteral("Nome para emissão de cheque")},
        {QStringLiteral("@chequenomeparticipanteX@"), QStringLiteral("Nome para emissão de cheque do proprietário participante X")},
        {QStringLiteral("@chequenomeproprietario@"), QStringLiteral("Nome para emissão de cheque do proprietário")},
        {QStringLiteral("@cidade@"), QStringLiteral("Cidade da imobiliária")},
        {QStringLiteral("@cidadecliente@"), QStringLiteral("Cidade do cliente")},
        {QStringLiteral("@cidadecomprador@"), QStringLiteral("Cidade do comprador")},
        {QStringLiteral("@cidadecompradorX@"), QStringLiteral("Cidade do comprador secundário X")},
        {QStringLiteral("@cidadefiadorX@"), QStringLiteral("Cidade do fiador X")},
        {QStringLiteral("@cidadeimovel@"), QStringLiteral("Cidade do imóvel")},
        {QStringLiteral("@cidadelocatario@"), QStringLiteral("Cidade do locatário")},
        {QStringLiteral("@cidadematriz@"), QStringLiteral("Cidade da matriz da imobiliária")},
        {QStringLiteral("@cidadeparticipanteX@"), QStringLiteral("Cidade do proprietário participante X")},
        {QStringLiteral("@cidadeproprietario@"), QStringLiteral("Cidade do proprietário")},
        {QStringLiteral("@codigoauxiliar@"), QStringLiteral("Código auxiliar do contrato")},
        {QStringLiteral("@codigocorretor@"), QStringLiteral("Código do corretor")},
        {QStringLiteral("@codigoimovel@"), QStringLiteral("Código do imóvel")},
        {QStringLiteral("@codigolocacao@"), QStringLiteral("Código da locação")},
        {QStringLiteral("@codigoproposta@"), QStringLiteral("Código da proposta")},
        {QStringLiteral("@codigovenda@"), QStringLiteral("Código da venda")},
        {QStringLiteral("@comissaolocacaocliente@"), QStringLiteral("Comissão de locação do cliente")},
        {QStringLiteral("@comissaovenda@"), QStringLiteral("Valor da comissão da venda")},
        {QStringLiteral("@comissaovendacliente@"), QStringLiteral("Comissão de venda do cliente")},
        {QStringLiteral("@conjclicpf@"), QStringLiteral("CPF ou CNPJ do cônjuge do cliente")},
        {QStringLiteral("@conjclinacionalidade@"), QStringLiteral("Nacionalidade do cônjuge do cliente")},
        {QStringLiteral("@conjclinome@"), QStringLiteral("Nome do cônjuge do cliente")},
        {QStringLiteral("@conjcliprofissao@"), QStringLiteral("Profissão do cônjuge do cliente")},
        {QStringLiteral("@conjclirg@"), QStringLiteral("RG do cônjuge do cliente")},
        {QStringLiteral("@conjcomprcpf@"), QStringLiteral("CPF ou CNPJ do cônjuge do comprador")},
        {QStringLiteral("@conjcomprcpfX@"), QStringLiteral("CPF ou CNPJ do cônjuge do comprador")},
        {QStringLiteral("@conjcomprnacionalidade@"), QStringLiteral("Nacionalidade do cônjuge do comprador")},
        {QStringLiteral("@conjcomprnacionalidadeX@"), QStringLiteral("Nacionalidade do cônjuge do comprador")},
        {QStringLiteral("@conjcomprnome@"), QStringLiteral("Nome do cônjuge do comprador")},
        {QStringLiteral("@conjcomprnomeX@"), QStringLiteral("Nome do cônjuge do comprador")},
        {QStringLiteral("@conjcomprprofissao@"), QStringLiteral("Profissão do cônjuge do comprador")},
        {QStringLiteral("@conjcomprprofissaoX@"), QStringLiteral("Profissão do cônjuge do comprador")},
        {QStringLiteral("@conjcomprrg@"), QStringLiteral("RG do cônjuge do comprador")},
        {QStringLiteral("@conjcomprrgX@"), QStringLiteral("RG do cônjuge do comprador")},
        {QStringLiteral("@conjfiacpfX@"), QStringLiteral("CPF ou CNPJ do cônjuge do fiador X")},
        {QStringLiteral("@conjfianacionalidadeX@"), QStringLiteral("Nacionalidade do cônjuge do fiador X")},
        {QStringLiteral("@conjfianomeX@"), QStringLiteral("Nome do cônjuge do fiador X")},
        {QStringLiteral("@conjfiaprofissaoX@"), QStringLiteral("Profissão do cônjuge do fiador X")},
        {QStringLiteral("@conjfiargX@"), QStringLiteral("RG do cônjuge do fiador X")},
        {QStringLiteral("@conjloccpf@"), QStringLiteral("CPF ou CNPJ do cônjuge do locatário")},
        {QStringLiteral("@conjlocnacionalidade@"), QStringLiteral("Nacionalidade do cônjuge do locatário")},
        {QStringLiteral("@conjlocnome@"), QStringLiteral("Nome do cônjuge do locatário")},
        {QStringLiteral("@conjlocprofissao@"), QStringLiteral("Profissão do cônjuge do locatário")},
        {QStringLiteral("@conjlocrg@"), QStringLiteral("RG do cônjuge do locatário")},
        {QStringLiteral("@conjpartcpfX@"), QStringLiteral("CPF ou CNPJ do cônjuge do participante X")},
        {QStringLiteral("@conjpartnacionalidadeX@"), QStringLiteral("Nacionalidade do cônjuge do participante X")},
        {QStringLiteral("@conjpartnomeX@"), QStringLiteral("Nome do cônjuge do participante X")},
        {QStringLiteral("@conjpartprofissaoX@"), QStringLiteral("Profissão do cônjuge do participante X")},
        {QStringLiteral("@conjpartrgX@"), QStringLiteral("RG do cônjuge do participante X")},
        {QStringLiteral("@conjpropcpf@"), QStringLiteral("CPF ou CNPJ do cônjuge do proprietário")},
        {QStringLiteral("@conjpropnacionalidade@"), QStringLiteral("Nacionalidade do cônjuge do proprietário")},
        {QStringLiteral("@conjpropnome@"), QStringLiteral("Nome do cônjuge do proprietário")},
        {QStringLiteral("@conjpropprofissao@"), QStringLiteral("Profissão do cônjuge do proprietário")},
        {QStringLiteral("@conjproprg@"), QStringLiteral("RG do cônjuge do proprietário")},
        {QStringLiteral("@conta@"), QStringLiteral("Conta do depósito")},
        {QStringLiteral("@contacliente@"), QStringLiteral("Conta bancária do cliente")},
        {QStringLiteral("@contaparticipanteX@"), QStringLiteral("Conta bancária do proprietário participante X")},
        {QStringLiteral("@contaproprietario@"), QStringLiteral("Conta bancária do proprietário")},
        {QStringLiteral("@contatointeressado@"), QStringLiteral("Contato do interessado")},
        {QStringLiteral("@controlequantidade@"), QStringLiteral("Quantidade de controles")},
        {QStringLiteral("@cpf/cnpjtitulariptu@"), QStringLiteral("CPF ou CNPJ do titular do IPTU")},
        {QStringLiteral("@cpfcliente@"), QStringLiteral("CPF ou CNPJ do cliente")},
        {QStringLiteral("@cpfcomprador@"), QStringLiteral("CPF ou CNPJ do comprador")},
        {QStringLiteral("@cpfcompradorX@"), QStringLiteral("CPF ou CNPJ do comprador secundário X")},
        {QStringLiteral("@cpffiadorX@"), QStringLiteral("CPF ou CNPJ do fiador X")},
        {QStringLiteral("@cpfinteressado@"), QStringLiteral("CPF ou CNPJ do interessado")},
        {QStringLiteral("@cpflocatario@"), QStringLiteral("CPF ou CNPJ do locatário")},
        {QStringLiteral("@cpfparticipanteX@"), QStringLiteral("CPF ou CNPJ do proprietário participante X")},
        {QStringLiteral("@cpfproprietario@"), QStringLiteral("CPF ou CNPJ do proprietário")},
        {QStringLiteral("@crecicorretor@"), QStringLiteral("Número do CRECI do corretor")},
        {QStringLiteral("@dataatual@"), QStringLiteral("Data de hoje")},
        {QStringLiteral("@datacadastroimovel@"), QStringLiteral("Data de cadastro do imóvel")},
        {QStringLiteral("@datacontraproposta@"), QStringLiteral("Data da contraproposta")},
        {QStringLiteral("@dataemissaoRGcomprador@"), QStringLiteral("Data de emissão do RG do comprador")},
        {QStringLiteral("@dataemissaoRGcompradorX@"), QStringLiteral("Data de emissão do RG do comprador secundário X")},
        {QStringLiteral("@dataemissaorgcliente@"), QStringLiteral("Data de emissão do RG do cliente")},
        {QStringLiteral("@dataemissaorgfiadorX@"), QStringLiteral("Data de emissão do RG do fiador X")},
        {QStringLiteral("@dataemissaorglocatario@"), QStringLiteral("Data de emissão do RG do locatário")},
        {QStringLiteral("@dataemissaorgparticipanteX@"), QStringLiteral("Data de emissão do RG do proprietário participante X")},
        {QStringLiteral("@dataemissaorgproprietario@"), QStringLiteral("Data de emissão do RG do proprietário")},
        {QStringLiteral("@datafimcontrato@"), QStringLiteral("Data de término do contrato")},
        {QStringLiteral("@datafimlocacao@"), QStringLiteral("Data de término da locação")},
        {QStringLiteral("@datainiciocontrato@"), QStringLiteral("Data de início do contrato")},
        {QStringLiteral("@datainiciolocacao@"), QStringLiteral("Data de início da locação")},
        {QStringLiteral("@datapagamento@"), QStringLiteral("Data do pagamento")},
        {QStringLiteral("@dataproposta@"), QStringLiteral("Data da proposta")},
        {QStringLiteral("@datareajuste@"), QStringLiteral("Data do último reajuste")},
        {QStringLiteral("@datavenda@"), QStringLiteral("Data da venda")},
        {QStringLiteral("@descricaocontraproposta@"), QStringLiteral("Descrição da contraproposta")},
        {QStringLiteral("@descricaogarantiaX@"), QStringLiteral("Descrição da garantia dada pelo fiador X")},
        {QStringLiteral("@descricaoimovel@"), QStringLiteral("Descrição do imóvel")},
        {QStringLiteral("@descricaoproposta@"), QStringLiteral("Descrição da proposta")},
        {QStringLiteral("@descricoesitens@"), QStringLiteral("Descrição de cada item do recibo")},
        {QStringLiteral("@diabaselocacao@"), QStringLiteral("Dia base da locação (exemplo: dia base 6 - o mês de locação vai do dia 6 ao dia 5 do mês seguinte)")},
        {QStringLiteral("@diainiciolocacao@"), QStringLiteral("Dia do início da locação")},
        {QStringLiteral("@emailcliente@"), QStringLiteral("E-mail do cliente")},
        {QStringLiteral("@emailcomprador@"), QStringLiteral("E-mail do comprador")},
        {QStringLiteral("@emailcompradorX@"), QStringLiteral("E-mail do comprador secundário X")},
        {QStringLiteral("@emailfiadorX@"), QStringLiteral("E-mail do fiador X")},
        {QStringLiteral("@emailinteressado@"), QStringLiteral("E-mail do interessado")},
        {QStringLiteral("@emaillocatario@"), QStringLiteral("E-mail do locatário")},
        {QStringLiteral("@emailparticipanteX@"), QStringLiteral("E-mail do proprietário participante X")},
        {QStringLiteral("@emailproprietario@"), QStringLiteral("E-mail do proprietário")},
        {QStringLiteral("@enderecocliente@"), QStringLiteral("Endereço do cliente")},
        {QStringLiteral("@enderecocomcomprador@"), QStringLiteral("Endereço comercial do comprador")},
        {QStringLiteral("@enderecocomcompradorX@"), QStringLiteral("Endereço comercial do comprador secundário X")},
        {QStringLiteral("@enderecocomprador@"), QStringLiteral("Endereço do comprador")},
        {QStringLiteral("@enderecocompradorX@"), QStringLiteral("Endereço do comprador secundário X")},
        {QStringLiteral("@enderecofiadorX@"), QStringLiteral("Endereço do fiador X")},
        {QStringLiteral("@enderecoimovel@"), QStringLiteral("Endereço do imóvel")},
        {QStringLiteral("@enderecointeressado@"), QStringLiteral("Endereço do interessado")},
        {QStringLiteral("@enderecolocatario@"), QStringLiteral("Endereço do locatário")},
        {QStringLiteral("@enderecomcoproprietario@"), QStringLiteral("Endereço comercial do proprietário")},
        {QStringLiteral("@enderecoparticipanteX@"), QStringLiteral("Endereço do proprietário participante X")},
        {QStringLiteral("@enderecoproprietario@"), QStringLiteral("Endereço do proprietário")},
        {QStringLiteral("@estadocivilcliente@"), QStringLiteral("Estado civil do cliente")},
        {QStringLiteral("@estadocivilcomprador@"), QStringLiteral("Estado civil do comprador")},
        {QStringLiteral("@estadocivilcompradorX@"), QStringLiteral("Estado civil do comprador secundário X")},
        {QStringLiteral("@estadocivilfiadorX@"), QStringLiteral("Estado civil do fiador X")},
        {QStringLiteral("@estadocivillocatario@"), QStringLiteral("Estado civil do locatário")},
        {QStringLiteral("@estadocivilparticipanteX@"), QStringLiteral("Estado civil do proprietário participante X")},
        {QStringLiteral("@estadocivilproprietario@"), QStringLiteral("Estado civil do proprietário")},
        {QStringLiteral("@estadocliente@"), QStringLiteral("Estado (UF) do cliente")},
        {QStringLiteral("@estadocomprador@"), QStringLiteral("Estado (UF) do comprador")},
        {QStringLiteral("@estadocompradorX@"), QStringLiteral("Estado (UF) do comprador secundário X")},
        {QStringLiteral("@estadofiadorX@"), QStringLiteral("Estado (UF) do fiador X")},
        {QStringLiteral("@estadoimovel@"), QStringLiteral("Estado (UF) do imóvel")},
        {QStringLiteral("@estadolocatario@"), QStringLiteral("Estado (UF) do locatário")},
        {QStringLiteral("@estadoparticipanteX@"), QStringLiteral("Estado (UF) do proprietário participante X")},
        {QStringLiteral("@estadoproprietario@"), QStringLiteral("Estado (UF) do proprietário")},
        {QStringLiteral("@finalidadeimovel@"), QStringLiteral("Finalidade do imóvel (residencial ou comercial)")},
        {QStringLiteral("@finalidadelocacaocomercial@"), QStringLiteral("Finalidade da locação comercial")},
        {QStringLiteral("@foneinteressado@"), QStringLiteral("Telefone do interessado")},
        {QStringLiteral("@formapagamento@"), QStringLiteral("Forma de pagamento")},
        {QStringLiteral("@garagemnumero@"), QStringLiteral("Número da garagem")},
        {QStringLiteral("@horaatual@"), QStringLiteral("Hora atual")},
        {QStringLiteral("@imovel_cidadeagencia@"), QStringLiteral("Cidade da agência do imóvel")},
        {QStringLiteral("@imovel_codigo@"), QStringLiteral("Código do imóvel")},
        {QStringLiteral("@imovel_cpf/cnpjtitulariptu@"), QStringLiteral("CPF ou CNPJ do titular do IPTU")},
        {QStringLiteral("@imovel_datacadastro@"), QStringLiteral("Data de cadastro do imóvel")},
        {QStringLiteral("@imovel_descricao@"), QStringLiteral("Descrição do imóvel")},
        {QStringLiteral("@imovel_endereco@"), QStringLiteral("Endereço do imóvel")},
        {QStringLiteral("@imovel_insricaoimobiliaria1@"), QStringLiteral("Inscrição imobiliária 1")},
        {QStringLiteral("@imovel_insricaoimobiliaria2@"), QStringLiteral("Inscrição imobiliária 2")},
        {QStringLiteral("@imovel_insricaoimobiliaria3@"), QStringLiteral("Inscrição imobiliária 3")},
        {QStringLiteral("@imovel_nomeagencia@"), QStringLiteral("Agência (filial) do imóvel")},
        {QStringLiteral("@imovel_quantidadechaves@"), QStringLiteral("Quantidade de chaves")},
        {QStringLiteral("@imovel_quantidadecontroles@"), QStringLiteral("Quantidade de controles")},
        {QStringLiteral("@imovel_quartos@"), QStringLiteral("Número de quartos")},
        {QStringLiteral("@imovel_referencia@"), QStringLiteral("Referência do imóvel")},
        {QStringLiteral("@imovel_taxa13@"), QStringLiteral("Taxa sobre o 13º aluguel")},
        {QStringLiteral("@imovel_taxacomissaolocacao@"), QStringLiteral("Taxa de comissão de locação")},
        {QStringLiteral("@imovel_taxacomissaovenda@"), QStringLiteral("Taxa de comissão de venda")},
        {QStringLiteral("@imovel_taxacontratolocacao@"), QStringLiteral("Taxa de contrato de locação")},
        {QStringLiteral("@imovel_tipo@"), QStringLiteral("Tipo do imóvel")},
        {QStringLiteral("@imovel_titulariptu@"), QStringLiteral("Titular do IPTU")},
        {QStringLiteral("@imovel_valorparalocacao@"), QStringLiteral("Valor para locação")},
        {QStringLiteral("@imovel_valorparavenda@"), QStringLiteral("Valor para venda")},
        {QStringLiteral("@indicecorrecao@"), QStringLiteral("Índice de correção do aluguel")},
        {QStringLiteral("@indicedoreajuste@"), QStringLiteral("Índice usado no último reajuste")},
        {QStringLiteral("@insricaoimobiliaria1@"), QStringLiteral("Inscrição imobiliária 1 do imóvel")},
        {QStringLiteral("@insricaoimobiliaria2@"), QStringLiteral("Inscrição imobiliária 2 do imóvel")},
        {QStringLiteral("@insricaoimobiliaria3@"), QStringLiteral("Inscrição imobiliária 3 do imóvel")},
        {QStringLiteral("@locacaocomgarantiacliente@"), QStringLiteral("Se o cliente tem locação com garantia")},
        {QStringLiteral("@locatariosSecundarios@"), QStringLiteral("Nomes de todos os locatários secundários, separados por vírgula")},
        {QStringLiteral("@mesreferencia@"), QStringLiteral("Mês de referência do recibo")},
        {QStringLiteral("@motivodoreajuste@"), QStringLiteral("Motivo do último reajuste")},
        {QStringLiteral("@nacionalidadecliente@"), QStringLiteral("Nacionalidade do cliente")},
        {QStringLiteral("@nacionalidadecomprador@"), QStringLiteral("Nacionalidade do comprador")},
        {QStringLiteral("@nacionalidadecompradorX@"), QStringLiteral("Nacionalidade do comprador secundário X")},
        {QStringLiteral("@nacionalidadefiadorX@"), QStringLiteral("Nacionalidade do fiador X")},
        {QStringLiteral("@nacionalidadelocatario@"), QStringLiteral("Nacionalidade do locatário")},
        {QStringLiteral("@nacionalidadeparticipanteX@"), QStringLiteral("Nacionalidade do proprietário participante X")},
        {QStringLiteral("@nacionalidadeproprietario@"), QStringLiteral("Nacionalidade do proprietário")},
        {QStringLiteral("@nascimentocliente@"), QStringLiteral("Data de nascimento do cliente")},
        {QStringLiteral("@nascimentocomprador@"), QStringLiteral("Data de nascimento do comprador")},
        {QStringLiteral("@nascimentocompradorX@"), QStringLiteral("Data de nascimento do comprador secundário X")},
        {QStringLiteral("@nascimentolocatario@"), QStringLiteral("Data de nascimento do locatário")},
        {QStringLiteral("@nascimentoparticipanteX@"), QStringLiteral("Data de nascimento do proprietário participante X")},
        {QStringLiteral("@nascimentoproprietario@"), QStringLiteral("Data de nascimento do proprietário")},
        {QStringLiteral("@nomecliente@"), QStringLiteral("Nome do cliente")},
        {QStringLiteral("@nomecomprador@"), QStringLiteral("Nome do comprador")},
        {QStringLiteral("@nomecompradorX@"), QStringLiteral("Nome do comprador secundário X")},
        {QStringLiteral("@nomecorretor@"), QStringLiteral("Nome do corretor")},
        {QStringLiteral("@nomefiadorX@"), QStringLiteral("Nome do fiador X")},
        {QStringLiteral("@nomeinteressado@"), QStringLiteral("Nome do interessado")},
        {QStringLiteral("@nomelocatario@"), QStringLiteral("Nome do locatário")},
        {QStringLiteral("@nomeparticipanteX@"), QStringLiteral("Nome do proprietário participante X")},
        {QStringLiteral("@nomeproprietario@"), QStringLiteral("Nome do proprietário")},
        {QStringLiteral("@observacaoImovel@"), QStringLiteral("Observações do imóvel")},
        {QStringLiteral("@observacoes@"), QStringLiteral("Observações da venda")},
        {QStringLiteral("@observacoeslocacao@"), QStringLiteral("Observações da locação")},
        {QStringLiteral("@orgaofinanceiro@"), QStringLiteral("Órgão financiador")},
        {QStringLiteral("@orgemissorRGcomprador@"), QStringLiteral("Órgão emissor do RG do comprador")},
        {QStringLiteral("@orgemissorRGcompradorX@"), QStringLiteral("Órgão emissor do RG do comprador secundário X")},
        {QStringLiteral("@orgraoemissorrgcliente@"), QStringLiteral("Órgão emissor do RG do cliente")},
        {QStringLiteral("@orgraoemissorrgfiadorX@"), QStringLiteral("Órgão emissor do RG do fiador X")},
        {QStringLiteral("@orgraoemissorrglocatario@"), QStringLiteral("Órgão emissor do RG do locatário")},
        {QStringLiteral("@orgraoemissorrgparticipanteX@"), QStringLiteral("Órgão emissor do RG do proprietário participante X")},
        {QStringLiteral("@orgraoemissorrgproprietario@"), QStringLiteral("Órgão emissor do RG do proprietário")},
        {QStringLiteral("@percentualreajuste@"), QStringLiteral("Percentual do último reajuste")},
        {QStringLiteral("@periodo@"), QStringLiteral("Período de reajuste")},
        {QStringLiteral("@porcentagemparticipanteX@"), QStringLiteral("Percentual de participação no imóvel do proprietário participante X")},
        {QStringLiteral("@profissaocliente@"), QStringLiteral("Profissão do cliente")},
        {QStringLiteral("@profissaocomprador@"), QStringLiteral("Profissão do comprador")},
        {QStringLiteral("@profissaocompradorX@"), QStringLiteral("Profissão do comprador secundário X")},
        {QStringLiteral("@profissaofiadorX@"), QStringLiteral("Profissão do fiador X")},
        {QStringLiteral("@profissaolocatario@"), QStringLiteral("Profissão do locatário")},
        {QStringLiteral("@profissaoparticipanteX@"), QStringLiteral("Profissão do proprietário participante X")},
        {QStringLiteral("@profissaoproprietario@"), QStringLiteral("Profissão do proprietário")},
        {QStringLiteral("@quantidadedemesesdocontrato@"), QStringLiteral("Quantidade de meses do contrato")},
        {QStringLiteral("@quartosimovel@"), QStringLiteral("Número de quartos do imóvel")},
        {QStringLiteral("@referenciaimovel@"), QStringLiteral("Referência do imóvel")},
        {QStringLiteral("@rgcliente@"), QStringLiteral("RG do cliente")},
        {QStringLiteral("@rgcomprador@"), QStringLiteral("RG do comprador")},
        {QStringLiteral("@rgcompradorX@"), QStringLiteral("RG do comprador secundário X")},
        {QStringLiteral("@rgfiadorX@"), QStringLiteral("RG do fiador X")},
        {QStringLiteral("@rginteressado@"), QStringLiteral("RG do interessado")},
        {QStringLiteral("@rglocatario@"), QStringLiteral("RG do locatário")},
        {QStringLiteral("@rgparticipanteX@"), QStringLiteral("RG do proprietário participante X")},
        {QStringLiteral("@rgproprietario@"), QStringLiteral("RG do proprietário")},
        {QStringLiteral("@segurofiancaapolice@"), QStringLiteral("Apólice do seguro fiança")},
        {QStringLiteral("@segurofiancacompanhia@"), QStringLiteral("Companhia do seguro fiança")},
        {QStringLiteral("@segurofiancavencimento@"), QStringLiteral("Vencimento do seguro fiança")},
        {QStringLiteral("@seguroincendioapolice@"), QStringLiteral("Apólice do seguro incêndio")},
        {QStringLiteral("@seguroincendiocompanhia@"), QStringLiteral("Companhia do seguro incêndio")},
        {QStringLiteral("@seguroincendiovalorapolice@"), QStringLiteral("Valor da apólice do seguro incêndio")},
        {QStringLiteral("@seguroincendiovalorcobertura@"), QStringLiteral("Valor de cobertura do seguro incêndio")},
        {QStringLiteral("@seguroincendiovencimento@"), QStringLiteral("Vencimento do seguro incêndio")},
        {QStringLiteral("@subtipoimovel@"), QStringLiteral("Subtipo do imóvel")},
        {QStringLiteral("@taxa13@"), QStringLiteral("Taxa de administração sobre o 13º aluguel")},
        {QStringLiteral("@taxa13cliente@"), QStringLiteral("Taxa sobre o 13º aluguel do cliente")},
        {QStringLiteral("@taxaadmitens@"), QStringLiteral("Taxa de administração de cada item do recibo")},
        {QStringLiteral("@taxacomissaolocacao@"), QStringLiteral("Taxa de comissão de locação")},
        {QStringLiteral("@taxacomissaovenda@"), QStringLiteral("Taxa de comissão de venda")},
        {QStringLiteral("@taxacontratocliente@"), QStringLiteral("Taxa de contrato do cliente")},
        {QStringLiteral("@taxacontratolocacao@"), QStringLiteral("Taxa de contrato de locação")},
        {QStringLiteral("@telefonecliente@"), QStringLiteral("Telefone do cliente")},
        {QStringLiteral("@telefonelocatario@"), QStringLiteral("Telefone do locatário")},
        {QStringLiteral("@telefoneproprietario@"), QStringLiteral("Telefone do proprietário")},
        {QStringLiteral("@tipoimovel@"), QStringLiteral("Tipo do imóvel")},
        {QStringLiteral("@titularconta@"), QStringLiteral("Titular da conta do depósito")},
        {QStringLiteral("@titulariptu@"), QStringLiteral("Titular do IPTU")},
        {QStringLiteral("@titularparticipanteX@"), QStringLiteral("Titular da conta bancária do proprietário participante X")},
        {QStringLiteral("@titularproprietario@"), QStringLiteral("Titular da conta bancária do proprietário")},
        {QStringLiteral("@trabalhointeressado@"), QStringLiteral("Local de trabalho do interessado")},
        {QStringLiteral("@validadecontrapropostadata@"), QStringLiteral("Data de validade da contraproposta")},
        {QStringLiteral("@validadecontrapropostadias@"), QStringLiteral("Validade da contraproposta em dias")},
        {QStringLiteral("@validadepropostadata@"), QStringLiteral("Data de validade da proposta")},
        {QStringLiteral("@validadepropostadias@"), QStringLiteral("Validade da proposta em dias")},
        {QStringLiteral("@valorato@"), QStringLiteral("Valor pago no ato")},
        {QStringLiteral("@valoratodescricao@"), QStringLiteral("Valor pago no ato por extenso")},
        {QStringLiteral("@valorbonificacao@"), QStringLiteral("Valor da bonificação")},
        {QStringLiteral("@valorchaves@"), QStringLiteral("Valor pago na entrega das chaves")},
        {QStringLiteral("@valorchavesdescricao@"), QStringLiteral("Valor pago na entrega das chaves por extenso")},
        {QStringLiteral("@valorcombonus@"), QStringLiteral("Valor do aluguel com a bonificação")},
        {QStringLiteral("@valorcondominio@"), QStringLiteral("Valor do condomínio")},
        {QStringLiteral("@valorcontraproposta@"), QStringLiteral("Valor da contraproposta")},
        {QStringLiteral("@valoresitens@"), QStringLiteral("Valor de cada item do recibo")},
        {QStringLiteral("@valorespagositens@"), QStringLiteral("Valor pago de cada item do recibo")},
        {QStringLiteral("@valorfinanciamento@"), QStringLiteral("Valor financiado")},
        {QStringLiteral("@valorfinanciamentodescricao@"), QStringLiteral("Valor financiado por extenso")},
        {QStringLiteral("@valoriptu@"), QStringLiteral("Valor do IPTU")},
        {QStringLiteral("@valorlocacao@"), QStringLiteral("Valor do aluguel")},
        {QStringLiteral("@valorlocacao_anterior@"), QStringLiteral("Valor do aluguel antes do último reajuste")},
        {QStringLiteral("@valorlocacao_reajustado@"), QStringLiteral("Valor do aluguel reajustado")},
        {QStringLiteral("@valorpago@"), QStringLiteral("Valor pago")},
        {QStringLiteral("@valorpagoext@"), QStringLiteral("Valor pago por extenso")},
        {QStringLiteral("@valorparalocacao@"), QStringLiteral("Valor do imóvel para locação")},
        {QStringLiteral("@valorparavenda@"), QStringLiteral("Valor do imóvel para venda")},
        {QStringLiteral("@valorpoupanca@"), QStringLiteral("Valor da poupança")},
        {QStringLiteral("@valorpoupancadescricao@"), QStringLiteral("Valor da poupança por extenso")},
        {QStringLiteral("@valorproposta@"), QStringLiteral("Valor da proposta")},
        {QStringLiteral("@valorreforco@"), QStringLiteral("Valor do reforço")},
        {QStringLiteral("@valorreforcodescricao@"), QStringLiteral("Valor do reforço por extenso")},
        {QStringLiteral("@valorseguro@"), QStringLiteral("Valor do seguro")},
        {QStringLiteral("@valorsinal@"), QStringLiteral("Valor do sinal")},
        {QStringLiteral("@valorsinaldescricao@"), QStringLiteral("Valor do sinal por extenso")},
        {QStringLiteral("@valorvenda@"), QStringLiteral("Valor da venda")},
        {QStringLiteral("@valorvendadescricao@"), QStringLiteral("Valor da venda por extenso")},
        {QStringLiteral("@vencimentositens@"), QStringLiteral("Vencimento de cada item do recibo")},
        {QStringLiteral("@visita_atendentelogado@"), QStringLiteral("Usuário que registrou a visita")},
        {QStringLiteral("@visita_chavesretiradas@"), QStringLiteral("Se as chaves foram retiradas")},
        {QStringLiteral("@visita_codigo@"), QStringLiteral("Código da visita")},
        {QStringLiteral("@visita_data@"), QStringLiteral("Data da visita")},
        {QStringLiteral("@visita_finalidadeimovel@"), QStringLiteral("Finalidade do imóvel visitado")},
        {QStringLiteral("@visita_observacao@"), QStringLiteral("Observações da visita")},
        {QStringLiteral("@visita_previsaodata@"), QStringLiteral("Data prevista para a devolução das chaves")},
        {QStringLiteral("@visita_previsaohora@"), QStringLiteral("Hora prevista para a devolução das chaves")},
        {QStringLiteral("@visita_situacao@"), QStringLiteral("Situação da visita")},
        {QStringLiteral("@visita_valorproposto@"), QStringLiteral("Valor proposto na visita")},
        {QStringLiteral("@visitante_celular@"), QStringLiteral("Celular do visitante")},
        {QStringLiteral("@visitante_contato@"), QStringLiteral("Contato do visitante")},
        {QStringLiteral("@visitante_cpf@"), QStringLiteral("CPF do visitante")},
        {QStringLiteral("@visitante_endereco@"), QStringLiteral("Endereço do visitante")},
        {QStringLiteral("@visitante_fone@"), QStringLiteral("Telefone do visitante")},
        {QStringLiteral("@visitante_garantia@"), QStringLiteral("Garantia oferecida pelo visitante")},
        {QStringLiteral("@visitante_nome@"), QStringLiteral("Nome do visitante")},
        {QStringLiteral("@visitante_rg@"), QStringLiteral("RG do visitante")},
        {QStringLiteral("@visitante_tipocliente@"), QStringLiteral("Tipo de cliente do visitante")},
        {QStringLiteral("@visitante_tipointeresse@"), QStringLiteral("Interesse do visitante (locação ou compra)")},
        {QStringLiteral("@visitante_trabalho@"), QStringLiteral("Local de trabalho do visitante")},
    };
    // The table is a function-local static, so it is built on the first call, once even if two
    // threads arrive together, and lives until the program ends. That is what makes returning a
    // reference valid. Building it on demand also means that no other static object can meet it
    // before it is constructed.
    return descricoes;
}

} // namespace

// Gives the tabs in the order written: Locações, Vendas, Imóveis, Clientes, Débitos, Propostas,
// Vistorias, Visitas. The reference stays valid for the rest of the program and always names the
// same list. Sections that are identical in several tabs are defined once above the list and named
// in it; a section that differs by even one placeholder is written out in its tab, often under the
// same title. Before changing a shared section, check which tabs name it, since the change shows
// in all of them; before changing a written-out one, look for its near copies in the other tabs.
const QList<AbaTags> &AbasTagsDocumentos()
{
    // Named by six tabs: Locações, Vendas, Imóveis, Débitos, Propostas and Vistorias. Clientes
    // does not use it, but its own automatic section borrows "#conjprop#" and "#resppro#" between
    // "#dadoscliente#" and "#assinaturacliente#". This is why the explanation of "#conjprop#"
    // speaks of the owner or the client: there is one text per placeholder, whatever tab it is
    // shown in. Like the other shared sections it is declared before the list of tabs because the
    // initialiser of that list reads it. The empty note means that no line in parentheses follows
    // the title.
    static const SecaoTags ProprietarioMontagem = Secao(QStringLiteral("DADOS DO PROPRIETÁRIO COM MONTAGEM AUTOMATICA"), QString(),
        "#dadosproprietario# #conjprop# #resppro# #assinaturaproprietario#");
    // Named by Locações, Vendas and Imóveis, each time right after the section with the
    // participants' single fields. Those fields need a number in place of the X, while these three
    // placeholders carry none: as the title tells the user, one of them brings all participants.
    // There is no counterpart of "#resppro#" here, so the section has three entries against the
    // owner's four. The title is shown to the user exactly as it is written.
    static const SecaoTags ParticipantesMontagem = Secao(QStringLiteral("DADOS DOS PROPRIETÁRIOS PARTICIPANTES COM MONTAGEM AUTOMATICA (SE TIVER MAIS QUE UMPARTICIPANTE TRAS TODOS)"), QString(),
        "#dadosparticipante# #conjpart# #assinaturaparticipante#");
    // Named by Locações, Débitos and Vistorias. Two of its four placeholders, "#conjloc#" and
    // "#resploc#", are also listed in the buyer's automatic section of Vendas, together with
    // "#dadoscomprador#" and "#assinaturacomprador#". Their explanations therefore name the tenant
    // and, in parentheses, the buyer. Rewording either explanation for rentals alone would make
    // the Vendas help misleading, because both tabs read the same row of the table.
    static const SecaoTags LocatarioMontagem = Secao(QStringLiteral("DADOS DO LOCATARIO COM MONTAGEM AUTOMATICA"), QString(),
        "#dadoslocatario# #conjloc# #resploc# #assinaturalocatario#");
    // Named by Locações and Vistorias only. Débitos offers the same three placeholders under a
    // shorter title, without the remark that all guarantors are brought, and so writes its section
    // out by itself. A placeholder added here does not appear there: the two lists have to be
    // changed together if they are to stay equal. As with the participants, these entries take no
    // number, unlike the guarantor's single fields, which end in X.
    static const SecaoTags FiadoresMontagem = Secao(QStringLiteral("DADOS DOS FIADORES COM MONTAGEM AUTOMATICA (SE TIVER MAIS QUE UM FIADOR TRAS TODOS)"), QString(),
        "#dadosfiador# #conjfia# #assinaturafiador#");
    // Closes every tab except Visitas. That tab instead ends its section on the visited property
    // with "@dataatual@", "@horaatual@" and "@cidadematriz@", so it offers the head office's city
    // where the others offer "@cidade@", and a placeholder added here would not reach it. In the
    // help text this section becomes four lines: the title, "@dataatual@ = Data de hoje",
    // "@horaatual@ = Hora atual" and "@cidade@ = Cidade da imobiliária".
    static const SecaoTags DadosAtuais = Secao(QStringLiteral("DADOS ATUAIS"), QString(),
        "@dataatual@ @horaatual@ @cidade@");
    // Named by Vendas and Imóveis. Locações writes out a section with the same title and note,
    // because it also offers "@orgraoemissorrgparticipanteX@" and "@dataemissaorgparticipanteX@":
    // 26 placeholders against the 24 here. The note is needed because the X is shown as it stands;
    // nothing in this file replaces it by a number, so the user has to be told to type
    // "@nomeparticipante1@" for the first participant. All entries here, the spouse's and the
    // bank's included, end in X before the closing sign, and a new one should follow that to agree
    // with the note.
    static const SecaoTags Participante = Secao(QStringLiteral("DADOS PROPRIETÁRIO PARTICIPANTE"), QStringLiteral("No lugar do X informe o número do proprietário participante (1, 2, 3, ...)."),
        "@nomeparticipanteX@ @porcentagemparticipanteX@ @nacionalidadeparticipanteX@ "
        "@nascimentoparticipanteX@ @estadocivilparticipanteX@ @cpfparticipanteX@ @rgparticipanteX@ "
        "@profissaoparticipanteX@ @enderecoparticipanteX@ @bairroparticipanteX@ "
        "@cidadeparticipanteX@ @estadoparticipanteX@ @emailparticipanteX@ @cepparticipanteX@ "
        "@conjpartnomeX@ @conjpartnacionalidadeX@ @conjpartprofissaoX@ @conjpartcpfX@ @conjpartrgX@ "
        "@bancoparticipanteX@ @agenciaparticipanteX@ @contaparticipanteX@ @titularparticipanteX@ "
        "@chequenomeparticipanteX@");
    // Named by Imóveis, Débitos and Propostas. Three other tabs write their own section under this
    // same title. Locações adds the telephone, the mobile number and the issuer and date of the
    // identity document; Vendas adds only the business address, "@enderecomcoproprietario@";
    // Vistorias leaves out the five bank and cheque entries. A placeholder meant for the owner in
    // every tab that shows one therefore has to be added in four places: here and in those three.
    // Clientes lists the same kind of data under different names, such as "@nomecliente@", and is
    // not affected.
    static const SecaoTags Proprietario = Secao(QStringLiteral("DADOS DO PROPRIETÁRIO"), QString(),
        "@nomeproprietario@ @nacionalidadeproprietario@ @estadocivilproprietario@ @cpfproprietario@ "
        "@rgproprietario@ @profissaoproprietario@ @enderecoproprietario@ @bairroproprietario@ "
        "@cidadeproprietario@ @estadoproprietario@ @conjpropnome@ @conjpropnacionalidade@ "
        "@conjpropprofissao@ @conjpropcpf@ @conjproprg@ @bancoproprietario@ @agenciaproprietario@ "
        "@contaproprietario@ @titularproprietario@ @chequenomeproprietario@ @emailproprietario@ "
        "@nascimentoproprietario@ @cepproprietario@");
    // Named by Débitos and Vistorias. Locações has its own section with this title, which adds
    // "@telefonelocatario@", "@celularlocatario@", "@orgraoemissorrglocatario@" and
    // "@dataemissaorglocatario@" to these 18 entries. The placeholders carry no X, since they
    // stand for one tenant; further tenants are reached only in Locações, through
    // "@locatariosSecundarios@", which gives all their names in one text. The five spouse entries
    // start with "conjloc", as does the automatic "#conjloc#", but the delimiter is part of the
    // key, so the two forms can't be confused in a lookup.
    static const SecaoTags Locatario = Secao(QStringLiteral("DADOS DO LOCATÁRIO"), QString(),
        "@nomelocatario@ @nacionalidadelocatario@ @estadocivillocatario@ @cpflocatario@ "
        "@rglocatario@ @profissaolocatario@ @enderecolocatario@ @bairrolocatario@ @cidadelocatario@ "
        "@estadolocatario@ @emaillocatario@ @nascimentolocatario@ @ceplocatario@ @conjlocnome@ "
        "@conjlocnacionalidade@ @conjlocprofissao@ @conjloccpf@ @conjlocrg@");
    // Named by Débitos and Vistorias, followed in both by an automatic section for the guarantors.
    // Locações writes out its own, with three more entries: "@orgraoemissorrgfiadorX@",
    // "@dataemissaorgfiadorX@" and "@descricaogarantiaX@". The note works as it does for the
    // participants: for the second guarantor the user types "@nomefiador2@". There is no birth
    // date among the 17 entries, and the table of explanations has none for a guarantor either, so
    // adding one here means adding its row there as well.
    static const SecaoTags Fiador = Secao(QStringLiteral("DADOS DO FIADOR"), QStringLiteral("No lugar do X informe o número do fiador (1, 2, 3, ...)."),
        "@nomefiadorX@ @nacionalidadefiadorX@ @estadocivilfiadorX@ @cpffiadorX@ @rgfiadorX@ "
        "@profissaofiadorX@ @enderecofiadorX@ @bairrofiadorX@ @cidadefiadorX@ @estadofiadorX@ "
        "@emailfiadorX@ @cepfiadorX@ @conjfianomeX@ @conjfianacionalidadeX@ @conjfiaprofissaoX@ "
        "@conjfiacpfX@ @conjfiargX@");
    // Named by Débitos and Propostas. The other tabs that describe the property differ and write
    // their own list: Vendas has these 20 entries and "@observacaoImovel@"; Locações adds the
    // postal code, the condominium fee, the holder of the property tax with the holder's document,
    // and the remarks; Imóveis adds keys, garage, fees and agency data; Vistorias keeps only a
    // short list of address and description. Visitas uses another family of names, with the prefix
    // "imovel_", so that "@codigoimovel@" here and "@imovel_codigo@" there are separate keys with
    // separate rows of explanation.
    static const SecaoTags Imovel = Secao(QStringLiteral("DADOS DO IMÓVEL"), QString(),
        "@codigoimovel@ @tipoimovel@ @subtipoimovel@ @enderecoimovel@ @bairroimovel@ @cidadeimovel@ "
        "@estadoimovel@ @referenciaimovel@ @datacadastroimovel@ @insricaoimobiliaria1@ "
        "@insricaoimobiliaria2@ @insricaoimobiliaria3@ @quartosimovel@ @valorparalocacao@ "
        "@descricaoimovel@ @valorparavenda@ @taxacontratolocacao@ @taxa13@ @taxacomissaovenda@ "
        "@taxacomissaolocacao@");
    // Each outer entry is a tab name with its sections, and the order written is the order shown.
    // Shared sections are given by name, the others built in place by Secao. A placeholder may
    // appear in several tabs and then has the same explanation in each. Where a note is given it
    // tells the user something the names can't: in Vendas, that secondary buyers are numbered 1 to
    // 10, and in Débitos, that the receipt's item fields belong inside a table of the template,
    // one row per item. These remarks are only text; no code here enforces them.
    static const QList<AbaTags> abas = {
        {QStringLiteral("Locações"), {
            Secao(QStringLiteral("DADOS DO PROPRIETÁRIO"), QString(),
                  "@nomeproprietario@ @nacionalidadeproprietario@ @estadocivilproprietario@ @cpfproprietario@ "
                  "@rgproprietario@ @profissaoproprietario@ @enderecoproprietario@ @bairroproprietario@ "
                  "@cidadeproprietario@ @estadoproprietario@ @telefoneproprietario@ @celularproprietario@ "
                  "@conjpropnome@ @conjpropnacionalidade@ @conjpropprofissao@ @conjpropcpf@ @conjproprg@ "
                  "@bancoproprietario@ @agenciaproprietario@ @contaproprietario@ @titularproprietario@ "
                  "@chequenomeproprietario@ @orgraoemissorrgproprietario@ @dataemissaorgproprietario@ "
                  "@emailproprietario@ @nascimentoproprietario@ @cepproprietario@"),
            ProprietarioMontagem,
            Secao(QStringLiteral("DADOS PROPRIETÁRIO PARTICIPANTE"), QStringLiteral("No lugar do X informe o número do proprietário participante (1, 2, 3, ...)."),
                  "@nomeparticipanteX@ @porcentagemparticipanteX@ @nacionalidadeparticipanteX@ "
                  "@nascimentoparticipanteX@ @estadocivilparticipanteX@ @cpfparticipanteX@ @rgparticipanteX@ "
                  "@profissaoparticipanteX@ @enderecoparticipanteX@ @bairroparticipanteX@ "
                  "@cidadeparticipanteX@ @estadoparticipanteX@ @orgraoemissorrgparticipanteX@ "
                  "@dataemissaorgparticipanteX@ @emailparticipanteX@ @cepparticipanteX@ @conjpartnomeX@ "
                  "@conjpartnacionalidadeX@ @conjpartprofissaoX@ @conjpartcpfX@ @conjpartrgX@ "
                  "@bancoparticipanteX@ @agenciaparticipanteX@ @contaparticipanteX@ @titularparticipanteX@ "
                  "@chequenomeparticipanteX@"),
            ParticipantesMontagem,
            Secao(QStringLiteral("DADOS DO LOCATÁRIO"), QString(),
                  "@nomelocatario@ @nacionalidadelocatario@ @estadocivillocatario@ @cpflocatario@ "
                  "@rglocatario@ @profissaolocatario@ @enderecolocatario@ @bairrolocatario@ @cidadelocatario@ "
                  "@estadolocatario@ @telefonelocatario@ @celularlocatario@ @orgraoemissorrglocatario@ "
                  "@dataemissaorglocatario@ @emaillocatario@ @nascimentolocatario@ @ceplocatario@ "
                  "@conjlocnome@ @conjlocnacionalidade@ @conjlocprofissao@ @conjloccpf@ @conjlocrg@ "
                  "@orgraoemissorrglocatario@ @dataemissaorglocatario@"),
            LocatarioMontagem,
            Secao(QStringLiteral("DADOS DO FIADOR"), QStringLiteral("No lugar do X informe o número do fiador (1, 2, 3, ...)."),
                  "@nomefiadorX@ @nacionalidadefiadorX@ @estadocivilfiadorX@ @cpffiadorX@ @rgfiadorX@ "
                  "@profissaofiadorX@ @enderecofiadorX@ @bairrofiadorX@ @cidadefiadorX@ @estadofiadorX@ "
                  "@orgraoemissorrgfiadorX@ @dataemissaorgfiadorX@ @emailfiadorX@ @cepfiadorX@ @conjfianomeX@ "
                  "@conjfianacionalidadeX@ @conjfiaprofissaoX@ @conjfiacpfX@ @conjfiargX@ "
                  "@descricaogarantiaX@"),
            FiadoresMontagem,
            Secao(QStringLiteral("DADOS DO IMÓVEL"), QString(),
                  "@codigoimovel@ @tipoimovel@ @subtipoimovel@ @enderecoimovel@ @bairroimovel@ @cidadeimovel@ "
                  "@estadoimovel@ @cepimovel@ @referenciaimovel@ @datacadastroimovel@ @insricaoimobiliaria1@ "
                  "@insricaoimobiliaria2@ @insricaoimobiliaria3@ @quartosimovel@ @valorparalocacao@ "
                  "@descricaoimovel@ @valorparavenda@ @valorcondominio@ @taxacontratolocacao@ @taxa13@ "
                  "@taxacomissaovenda@ @taxacomissaolocacao@ @titulariptu@ @cpf/cnpjtitulariptu@ "
                  "@observacaoImovel@"),
            Secao(QStringLiteral("DADOS DA LOCAÇÃO"), QString(),
                  "@codigolocacao@ @codigoauxiliar@ @datainiciolocacao@ @datafimlocacao@ @datainiciocontrato@ "
                  "@datafimcontrato@ @diainiciolocacao@ @diabaselocacao@ @quantidadedemesesdocontrato@ "
                  "@valorlocacao@ @valorbonificacao@ @valorcombonus@ @indicecorrecao@ @periodo@ "
                  "@seguroincendiocompanhia@ @seguroincendioapolice@ @seguroincendiovencimento@ "
                  "@seguroincendiovalorcobertura@ @seguroincendiovalorapolice@ @segurofiancacompanhia@ "
                  "@segurofiancaapolice@ @segurofiancavencimento@ @finalidadelocacaocomercial@ "
                  "@observacoeslocacao@ @locatariosSecundarios@"),
            Secao(QStringLiteral("DADOS DO ÚLTIMO REAJUSTE DA LOCACAO (só funcionará se a locação já tiver sido reajustada)"), QString(),
                  "@valorlocacao_anterior@ @valorlocacao_reajustado@ @datareajuste@ @percentualreajuste@ "
                  "@indicedoreajuste@ @motivodoreajuste@"),
            DadosAtuais,
        }},
        {QStringLiteral("Vendas"), {
            Secao(QStringLiteral("DADOS DO PROPRIETÁRIO"), QString(),
                  "@nomeproprietario@ @nacionalidadeproprietario@ @estadocivilproprietario@ @cpfproprietario@ "
                  "@rgproprietario@ @profissaoproprietario@ @enderecoproprietario@ @enderecomcoproprietario@ "
                  "@bairroproprietario@ @cidadeproprietario@ @estadoproprietario@ @conjpropnome@ "
                  "@conjpropnacionalidade@ @conjpropprofissao@ @conjpropcpf@ @conjproprg@ @bancoproprietario@ "
                  "@agenciaproprietario@ @contaproprietario@ @titularproprietario@ @chequenomeproprietario@ "
                  "@emailproprietario@ @nascimentoproprietario@ @cepproprietario@"),
            ProprietarioMontagem,
            Participante,
            ParticipantesMontagem,
            Secao(QStringLiteral("DADOS DO COMPRADOR PRINCIPAL"), QString(),
                  "@nomecomprador@ @nacionalidadecomprador@ @estadocivilcomprador@ @cpfcomprador@ "
                  "@rgcomprador@ @profissaocomprador@ @enderecocomprador@ @enderecocomcomprador@ "
                  "@bairrocomprador@ @cidadecomprador@ @estadocomprador@ @emailcomprador@ "
                  "@nascimentocomprador@ @cepcomprador@ @conjcomprnome@ @conjcomprnacionalidade@ "
                  "@conjcomprprofissao@ @conjcomprcpf@ @conjcomprrg@ @dataemissaoRGcomprador@ "
                  "@orgemissorRGcomprador@"),
            Secao(QStringLiteral("DADOS DOS COMPRADORES SECUNDÁRIOS (NO LUGAR DO X INFORME O NÚMERO DO COMPRADOR (1, 2, 3, ..., 10))"), QStringLiteral("No lugar do X informe o número do comprador secundário, de 1 a 10."),
                  "@nomecompradorX@ @nacionalidadecompradorX@ @estadocivilcompradorX@ @cpfcompradorX@ "
                  "@rgcompradorX@ @profissaocompradorX@ @enderecocompradorX@ @enderecocomcompradorX@ "
                  "@bairrocompradorX@ @cidadecompradorX@ @estadocompradorX@ @emailcompradorX@ "
                  "@nascimentocompradorX@ @cepcompradorX@ @conjcomprnomeX@ @conjcomprnacionalidadeX@ "
                  "@conjcomprprofissaoX@ @conjcomprcpfX@ @conjcomprrgX@ @dataemissaoRGcompradorX@ "
                  "@orgemissorRGcompradorX@"),
            Secao(QStringLiteral("DADOS DO COMPRADOR COM MONTAGEM AUTOMATICA"), QString(),
                  "#dadoscomprador# #conjloc# #resploc# #assinaturacomprador#"),
            Secao(QStringLiteral("DADOS DO IMÓVEL"), QString(),
                  "@codigoimovel@ @tipoimovel@ @subtipoimovel@ @enderecoimovel@ @bairroimovel@ @cidadeimovel@ "
                  "@estadoimovel@ @referenciaimovel@ @datacadastroimovel@ @insricaoimobiliaria1@ "
                  "@insricaoimobiliaria2@ @insricaoimobiliaria3@ @quartosimovel@ @valorparalocacao@ "
                  "@descricaoimovel@ @valorparavenda@ @taxacontratolocacao@ @taxa13@ @taxacomissaovenda@ "
                  "@taxacomissaolocacao@ @observacaoImovel@"),
            Secao(QStringLiteral("DADOS DA VENDA"), QString(),
                  "@codigovenda@ @datavenda@ @valorvenda@ @valorvendadescricao@ @comissaovenda@ "
                  "@formapagamento@ @valorato@ @valoratodescricao@ @valorpoupanca@ @valorpoupancadescricao@ "
                  "@valorreforco@ @valorreforcodescricao@ @valorchaves@ @valorchavesdescricao@ @valorsinal@ "
                  "@valorsinaldescricao@ @valorfinanciamento@ @valorfinanciamentodescricao@ @orgaofinanceiro@ "
                  "@observacoes@"),
            DadosAtuais,
        }},
        {QStringLiteral("Imóveis"), {
            Proprietario,
            ProprietarioMontagem,
            Participante,
            ParticipantesMontagem,
            Secao(QStringLiteral("DADOS DO IMÓVEL"), QString(),
                  "@codigoimovel@ @tipoimovel@ @subtipoimovel@ @enderecoimovel@ @bairroimovel@ @cidadeimovel@ "
                  "@estadoimovel@ @cepimovel@ @referenciaimovel@ @datacadastroimovel@ @insricaoimobiliaria1@ "
                  "@insricaoimobiliaria2@ @insricaoimobiliaria3@ @finalidadeimovel@ @quartosimovel@ "
                  "@valorparalocacao@ @descricaoimovel@ @valorparavenda@ @taxacontratolocacao@ @taxa13@ "
                  "@taxacomissaovenda@ @taxacomissaolocacao@ @chavenumero@ @garagemnumero@ @valorcondominio@ "
                  "@valoriptu@ @valorseguro@ @chavequantidade@ @controlequantidade@ @agenciaimovel@ "
                  "@agenciadorimovel@ @observacaoImovel@"),
            DadosAtuais,
        }},
        {QStringLiteral("Clientes"), {
            Secao(QStringLiteral("DADOS DO CLIENTE"), QString(),
                  "@nomecliente@ @nacionalidadecliente@ @estadocivilcliente@ @cpfcliente@ @rgcliente@ "
                  "@orgraoemissorrgcliente@ @dataemissaorgcliente@ @profissaocliente@ @enderecocliente@ "
                  "@bairrocliente@ @cidadecliente@ @estadocliente@ @cepcliente@ @emailcliente@ "
                  "@nascimentocliente@ @telefonecliente@ @celularcliente@ @bancocliente@ @agenciacliente@ "
                  "@contacliente@ @conjclinome@ @conjclinacionalidade@ @conjcliprofissao@ @conjclicpf@ "
                  "@conjclirg@ @comissaovendacliente@ @comissaolocacaocliente@ @taxacontratocliente@ "
                  "@taxa13cliente@ @locacaocomgarantiacliente@"),
            Secao(QStringLiteral("DADOS DO CLIENTE COM MONTAGEM AUTOMATICA"), QString(),
                  "#dadoscliente# #conjprop# #resppro# #assinaturacliente#"),
            DadosAtuais,
        }},
        {QStringLiteral("Débitos"), {
            Secao(QStringLiteral("DADOS DO RECIBO"), QString(),
                  "@datapagamento@ @valorpago@ @valorpagoext@ @mesreferencia@ @banco@ @agencia@ @conta@ "
                  "@titularconta@ @chequenome@"),
            Secao(QStringLiteral("DADOS DOS ITENS DO RECIBO"), QStringLiteral("Estes campos devem ficar dentro de uma tabela do modelo: cada item do recibo ocupa uma linha da tabela."),
                  "@descricoesitens@ @vencimentositens@ @valoresitens@ @valorespagositens@ @taxaadmitens@"),
            Proprietario,
            ProprietarioMontagem,
            Locatario,
            LocatarioMontagem,
            Fiador,
            Secao(QStringLiteral("DADOS DOS FIADORES COM MONTAGEM AUTOMATICA"), QString(),
                  "#dadosfiador# #conjfia# #assinaturafiador#"),
            Imovel,
            Secao(QStringLiteral("DADOS DA LOCAÇÃO"), QString(),
                  "@codigolocacao@ @datainiciolocacao@ @datafimlocacao@ @valorlocacao@ @indicecorrecao@ "
                  "@periodo@ @seguroincendiocompanhia@ @seguroincendioapolice@ @seguroincendiovencimento@ "
                  "@seguroincendiovalorcobertura@ @seguroincendiovalorapolice@ @segurofiancacompanhia@ "
                  "@segurofiancaapolice@ @segurofiancavencimento@"),
            DadosAtuais,
        }},
        {QStringLiteral("Propostas"), {
            Proprietario,
            ProprietarioMontagem,
            Secao(QStringLiteral("DADOS DO INTERESSADO"), QString(),
                  "@nomeinteressado@ @cpfinteressado@ @rginteressado@ @trabalhointeressado@ "
                  "@contatointeressado@ @enderecointeressado@ @foneinteressado@ @celularinteressado@ "
                  "@emailinteressado@"),
            Secao(QStringLiteral("DADOS DO INTERESSADO COM MONTAGEM AUTOMATICA"), QString(),
                  "#dadosinteressado# #assinaturainteressado#"),
            Secao(QStringLiteral("DADOS DO CORRETOR"), QString(),
                  "@codigocorretor@ @nomecorretor@ @crecicorretor@"),
            Imovel,
            Secao(QStringLiteral("DADOS DA PROPOSTA"), QString(),
                  "@codigoproposta@ @dataproposta@ @valorproposta@ @descricaoproposta@ @validadepropostadias@ "
                  "@validadepropostadata@"),
            Secao(QStringLiteral("DADOS DA CONTRAPROPOSTA"), QString(),
                  "@datacontraproposta@ @valorcontraproposta@ @descricaocontraproposta@ "
                  "@validadecontrapropostadias@ @validadecontrapropostadata@"),
            DadosAtuais,
        }},
        {QStringLiteral("Vistorias"), {
            Secao(QStringLiteral("DADOS DO PROPRIETÁRIO"), QString(),
                  "@nomeproprietario@ @nacionalidadeproprietario@ @estadocivilproprietario@ @cpfproprietario@ "
                  "@rgproprietario@ @profissaoproprietario@ @enderecoproprietario@ @bairroproprietario@ "
                  "@cidadeproprietario@ @estadoproprietario@ @emailproprietario@ @nascimentoproprietario@ "
                  "@cepproprietario@ @conjpropnome@ @conjpropnacionalidade@ @conjpropprofissao@ @conjpropcpf@ "
                  "@conjproprg@"),
            ProprietarioMontagem,
            Locatario,
            LocatarioMontagem,
            Fiador,
            FiadoresMontagem,
            Secao(QStringLiteral("DADOS DO IMÓVEL"), QString(),
                  "@codigoimovel@ @tipoimovel@ @subtipoimovel@ @enderecoimovel@ @bairroimovel@ @cidadeimovel@ "
                  "@estadoimovel@ @descricaoimovel@"),
            DadosAtuais,
        }},
        {QStringLiteral("Visitas"), {
            Secao(QStringLiteral("DADOS DA VISITA"), QString(),
                  "@visita_codigo@ @visita_data@ @visita_valorproposto@ @visita_finalidadeimovel@ "
                  "@visita_chavesretiradas@ @visita_situacao@ @visita_previsaodata@ @visita_previsaohora@ "
                  "@visita_observacao@ @visita_atendentelogado@"),
            Secao(QStringLiteral("DADOS DO CLIENTE EM VISITAÇÃO"), QString(),
                  "@visitante_nome@ @visitante_endereco@ @visitante_cpf@ @visitante_rg@ @visitante_fone@ "
                  "@visitante_celular@ @visitante_trabalho@ @visitante_contato@ @visitante_tipointeresse@ "
                  "@visitante_garantia@ @visitante_tipocliente@"),
            Secao(QStringLiteral("DADOS DO IMÓVEL VISITADO"), QString(),
                  "#imoveis# @imovel_codigo@ @imovel_tipo@ @imovel_endereco@ @imovel_referencia@ "
                  "@imovel_datacadastro@ @imovel_quantidadechaves@ @imovel_quantidadecontroles@ "
                  "@imovel_insricaoimobiliaria1@ @imovel_insricaoimobiliaria2@ @imovel_insricaoimobiliaria3@ "
                  "@imovel_titulariptu@ @imovel_cpf/cnpjtitulariptu@ @imovel_quartos@ "
                  "@imovel_valorparalocacao@ @imovel_valorparavenda@ @imovel_descricao@ "
                  "@imovel_taxacontratolocacao@ @imovel_taxa13@ @imovel_taxacomissaovenda@ "
                  "@imovel_taxacomissaolocacao@ @imovel_nomeagencia@ @imovel_cidadeagencia@ "
                  "@observacaoImovel@ @dataatual@ @horaatual@ @cidadematriz@"),
        }},
    };
    // The sections and this list were all initialised before the first return, and later calls
    // come straight here without building anything. The caller receives a const reference, so a
    // tab picked from it can be passed on to TextoAjudaTags without copying, and can be kept by
    // reference or pointer for as long as the program runs.
    return abas;
}

// Takes the placeholder as it appears in the tab lists, with its delimiters: "@taxa13@" gives
// "Taxa de administração sobre o 13º aluguel", while "taxa13" gives an empty string. The caller
// can't tell an unknown placeholder from one with an empty explanation, and no error is raised. A
// numbered form that a user typed, such as "@nomefiador2@", counts as unknown, because the table
// holds it only with the X; the number has to be turned back into X before asking.
QString DescricaoTag(const QString &tag)
{
    // Looking up with value() returns a default, empty string for a missing key and leaves the
    // table as it is. The const reference returned by Descricoes() rules out an insertion in any
    // case, so asking for an unknown placeholder never adds a row. The first call pays for
    // building the table; after that the cost is one hash lookup, however many placeholders there
    // are.
    return Descricoes().value(tag);
}

// Renders one tab as plain text, section by section, and looks each explanation up at that moment,
// so the tab itself needs to hold only the names. Any AbaTags will do, not just one from
// AbasTagsDocumentos. A section with a note, such as the guarantor's, comes out as its title, then
// "(No lugar do X informe o número do fiador (1, 2, 3, ...).)", then "@nomefiadorX@ = Nome do
// fiador X" and the rest in order. Nothing is escaped or marked up, so a view that reads rich text
// would have to be told that this is plain.
QString TextoAjudaTags(const AbaTags &aba)
{
    // Lines are gathered without their line breaks and joined at the end. This puts a break only
    // between lines, so the text neither starts nor ends with one, and it lets the loop ask
    // whether anything has been written yet.
    QStringList linhas;
    // Sections are taken in the order of the tab, by reference, since they are only read. A tab
    // without sections skips the loop, and the result is then an empty string.
    for (const SecaoTags &secao : aba.secoes) {
        // An empty entry becomes a blank line once joined, and it goes before each section except
        // the first. Testing the whole output is enough for that: each section appends at least
        // its title, so the list is empty only on the first pass. Adding the blank after a section
        // instead would leave one at the end of the text. For a tab with three sections the result
        // has two blank separators.
        if (!linhas.isEmpty())
            linhas.append(QString());
        // The title is appended without a condition, even if it is empty. The separator test above
        // relies on this: a section that added nothing would let the next one start without its
        // blank line.
        linhas.append(secao.titulo);
        // The brackets are added here and are not part of the note, so a note should be written as
        // a plain sentence. Without this test, a section with no note, which is the usual case,
        // would show an empty pair "()" under its title. A note that has brackets of its own, like
        // the one with "(1, 2, 3, ...)", ends up with nested ones.
        if (!secao.nota.isEmpty())
            linhas.append(QLatin1Char('(') + secao.nota + QLatin1Char(')'));
        // One line per placeholder, in the order of the section and with repeats kept, for example
        // "@valorpago@ = Valor pago". If a listed placeholder has no row in the table of
        // explanations, its line still appears but ends after the equals sign: "@novo@ = " with
        // nothing behind it. That is the visible sign that the two tables disagree, since neither
        // the compiler nor this loop reports it. A section with an empty list contributes just its
        // title and, if it has one, its note.
        for (const QString &tag : secao.tags)
            linhas.append(tag + QStringLiteral(" = ") + DescricaoTag(tag));
    }
    // A single line feed separates the lines on every platform. For a tab holding only the DADOS
    // ATUAIS section this joins four entries with three breaks.
    return linhas.join(QLatin1Char('\n'));
}
