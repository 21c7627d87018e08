// The placeholder table against the sections as the help for template
// writers lists them: tab, heading and placeholders in order.
#include "ImpressaoQt.h"
#include "common/library/TagsDocumentos.h"

#include <gtest/gtest.h>

namespace tagsdocumentos_teste {

// One expected section, flattened to a row: the library nests sections inside tabs, while here the
// tab title is repeated on each row. The fields are plain pointers to UTF-8 literals, so the tests
// must go through QString::fromUtf8 before comparing, or the accented titles would depend on
// another conversion.
struct SecaoEsperada
{
    // Tab the section belongs to. Rows of one tab have to stay together and the tabs have to
    // follow the library's order, because the test walks both sides in step and never searches for
    // a row.
    const char *aba;
    // Heading, compared character for character. It is not unique on its own: "DADOS ATUAIS"
    // closes seven of the eight tabs, so a row is only identified together with its tab.
    const char *titulo;
    // The text is cut at each single blank, so "@dataatual@ @horaatual@ @cidade@" gives three
    // entries. A doubled or trailing blank would add an empty entry and fail the comparison, and a
    // placeholder can't contain a blank itself.
    const char *tags;  // separated by blanks
};

// Holds 62 rows: 12 for Locações, 10 for Vendas, 6 for Imóveis, 3 for Clientes, 11 for Débitos, 9
// for Propostas, 8 for Vistorias and 3 for Visitas. Row order is part of the expectation. A
// section added to the library needs its row at the same position here, otherwise the rows behind
// it are compared with the wrong sections. Similar sections differ between tabs on purpose of the
// comparison, so a change to one tab's owner list must not be copied blindly to the others.
const SecaoEsperada Esperadas[] = {
    {"Locações", "DADOS DO PROPRIETÁRIO",
     "@nomeproprietario@ @nacionalidadeproprietario@ @estadocivilproprietario@ @cpfproprietario@ @rgproprietario@ @profissaoproprietario@ @enderecoproprietario@ @bairroproprietario@ @cidadeproprietario@ @estadoproprietario@ @telefoneproprietario@ @celularproprietario@ @conjpropnome@ @conjpropnacionalidade@ @conjpropprofissao@ @conjpropcpf@ @conjproprg@ @bancoproprietario@ @agenciaproprietario@ @contaproprietario@ @titularproprietario@ @chequenomeproprietario@ @orgraoemissorrgproprietario@ @dataemissaorgproprietario@ @emailproprietario@ @nascimentoproprietario@ @cepproprietario@"},
    {"Locações", "DADOS DO PROPRIETÁRIO COM MONTAGEM AUTOMATICA",
     "#dadosproprietario# #conjprop# #resppro# #assinaturaproprietario#"},
    {"Locações", "DADOS PROPRIETÁRIO PARTICIPANTE",
     "@nomeparticipanteX@ @porcentagemparticipanteX@ @nacionalidadeparticipanteX@ @nascimentoparticipanteX@ @estadocivilparticipanteX@ @cpfparticipanteX@ @rgparticipanteX@ @profissaoparticipanteX@ @enderecoparticipanteX@ @bairroparticipanteX@ @cidadeparticipanteX@ @estadoparticipanteX@ @orgraoemissorrgparticipanteX@ @dataemissaorgparticipanteX@ @emailparticipanteX@ @cepparticipanteX@ @conjpartnomeX@ @conjpartnacionalidadeX@ @conjpartprofissaoX@ @conjpartcpfX@ @conjpartrgX@ @bancoparticipanteX@ @agenciaparticipanteX@ @contaparticipanteX@ @titularparticipanteX@ @chequenomeparticipanteX@"},
    {"Locações", "DADOS DOS PROPRIETÁRIOS PARTICIPANTES COM MONTAGEM AUTOMATICA (SE TIVER MAIS QUE UMPARTICIPANTE TRAS TODOS)",
     "#dadosparticipante# #conjpart# #assinaturaparticipante#"},
    {"Locações", "DADOS DO LOCATÁRIO",
     "@nomelocatario@ @nacionalidadelocatario@ @estadocivillocatario@ @cpflocatario@ @rglocatario@ @profissaolocatario@ @enderecolocatario@ @bairrolocatario@ @cidadelocatario@ @estadolocatario@ @telefonelocatario@ @celularlocatario@ @orgraoemissorrglocatario@ @dataemissaorglocatario@ @emaillocatario@ @nascimentolocatario@ @ceplocatario@ @conjlocnome@ @conjlocnacionalidade@ @conjlocprofissao@ @conjloccpf@ @conjlocrg@ @orgraoemissorrglocatario@ @dataemissaorglocatario@"},
    {"Locações", "DADOS DO LOCATARIO COM MONTAGEM AUTOMATICA",
     "#dadoslocatario# #conjloc# #resploc# #assinaturalocatario#"},
    {"Locações", "DADOS DO FIADOR",
     "@nomefiadorX@ @nacionalidadefiadorX@ @estadocivilfiadorX@ @cpffiadorX@ @rgfiadorX@ @profissaofiadorX@ @enderecofiadorX@ @bairrofiadorX@ @cidadefiadorX@ @estadofiadorX@ @orgraoemissorrgfiadorX@ @dataemissaorgfiadorX@ @emailfiadorX@ @cepfiadorX@ @conjfianomeX@ @conjfianacionalidadeX@ @conjfiaprofissaoX@ @conjfiacpfX@ @conjfiargX@ @descricaogarantiaX@"},
    {"Locações", "DADOS DOS FIADORES COM MONTAGEM AUTOMATICA (SE TIVER MAIS QUE UM FIADOR TRAS TODOS)",
     "#dadosfiador# #conjfia# #assinaturafiador#"},
    {"Locações", "DADOS DO IMÓVEL",
     "@codigoimovel@ @tipoimovel@ @subtipoimovel@ @enderecoimovel@ @bairroimovel@ @cidadeimovel@ @estadoimovel@ @cepimovel@ @referenciaimovel@ @datacadastroimovel@ @insricaoimobiliaria1@ @insricaoimobiliaria2@ @insricaoimobiliaria3@ @quartosimovel@ @valorparalocacao@ @descricaoimovel@ @valorparavenda@ @valorcondominio@ @taxacontratolocacao@ @taxa13@ @taxacomissaovenda@ @taxacomissaolocacao@ @titulariptu@ @cpf/cnpjtitulariptu@ @observacaoImovel@"},
    {"Locações", "DADOS DA LOCAÇÃO",
     "@codigolocacao@ @codigoauxiliar@ @datainiciolocacao@ @datafimlocacao@ @datainiciocontrato@ @datafimcontrato@ @diainiciolocacao@ @diabaselocacao@ @quantidadedemesesdocontrato@ @valorlocacao@ @valorbonificacao@ @valorcombonus@ @indicecorrecao@ @periodo@ @seguroincendiocompanhia@ @seguroincendioapolice@ @seguroincendiovencimento@ @seguroincendiovalorcobertura@ @seguroincendiovalorapolice@ @segurofiancacompanhia@ @segurofiancaapolice@ @segurofiancavencimento@ @finalidadelocacaocomercial@ @observacoeslocacao@ @locatariosSecundarios@"},
    {"Locações", "DADOS DO ÚLTIMO REAJUSTE DA LOCACAO (só funcionará se a locação já tiver sido reajustada)",
     "@valorlocacao_anterior@ @valorlocacao_reajustado@ @datareajuste@ @percentualreajuste@ @indicedoreajuste@ @motivodoreajuste@"},
    {"Locações", "DADOS ATUAIS",
     "@dataatual@ @horaatual@ @cidade@"},
    {"Vendas", "DADOS DO PROPRIETÁRIO",
     "@nomeproprietario@ @nacionalidadeproprietario@ @estadocivilproprietario@ @cpfproprietario@ @rgproprietario@ @profissaoproprietario@ @enderecoproprietario@ @enderecomcoproprietario@ @bairroproprietario@ @cidadeproprietario@ @estadoproprietario@ @conjpropnome@ @conjpropnacionalidade@ @conjpropprofissao@ @conjpropcpf@ @conjproprg@ @bancoproprietario@ @agenciaproprietario@ @contaproprietario@ @titularproprietario@ @chequenomeproprietario@ @emailproprietario@ @nascimentoproprietario@ @cepproprietario@"},
    {"Vendas", "DADOS DO PROPRIETÁRIO COM MONTAGEM AUTOMATICA",
     "#dadosproprietario# #conjprop# #resppro# #assinaturaproprietario#"},
    {"Vendas", "DADOS PROPRIETÁRIO PARTICIPANTE",
     "@nomeparticipanteX@ @porcentagemparticipanteX@ @nacionalidadeparticipanteX@ @nascimentoparticipanteX@ @estadocivilparticipanteX@ @cpfparticipanteX@ @rgparticipanteX@ @profissaoparticipanteX@ @enderecoparticipanteX@ @bairroparticipanteX@ @cidadeparticipanteX@ @estadoparticipanteX@ @emailparticipanteX@ @cepparticipanteX@ @conjpartnomeX@ @conjpartnacionalidadeX@ @conjpartprofissaoX@ @conjpartcpfX@ @conjpartrgX@ @bancoparticipanteX@ @agenciaparticipanteX@ @contaparticipanteX@ @titularparticipanteX@ @chequenomeparticipanteX@"},
    {"Vendas", "DADOS DOS PROPRIETÁRIOS PARTICIPANTES COM MONTAGEM AUTOMATICA (SE TIVER MAIS QUE UMPARTICIPANTE TRAS TODOS)",
     "#dadosparticipante# #conjpart# #assinaturaparticipante#"},
    {"Vendas", "DADOS DO COMPRADOR PRINCIPAL",
     "@nomecomprador@ @nacionalidadecomprador@ @estadocivilcomprador@ @cpfcomprador@ @rgcomprador@ @profissaocomprador@ @enderecocomprador@ @enderecocomcomprador@ @bairrocomprador@ @cidadecomprador@ @estadocomprador@ @emailcomprador@ @nascimentocomprador@ @cepcomprador@ @conjcomprnome@ @conjcomprnacionalidade@ @conjcomprprofissao@ @conjcomprcpf@ @conjcomprrg@ @dataemissaoRGcomprador@ @orgemissorRGcomprador@"},
    {"Vendas", "DADOS DOS COMPRADORES SECUNDÁRIOS (NO LUGAR DO X INFORME O NÚMERO DO COMPRADOR (1, 2, 3, ..., 10))",
     "@nomecompradorX@ @nacionalidadecompradorX@ @estadocivilcompradorX@ @cpfcompradorX@ @rgcompradorX@ @profissaocompradorX@ @enderecocompradorX@ @enderecocomcompradorX@ @bairrocompradorX@ @cidadecompradorX@ @estadocompradorX@ @emailcompradorX@ @nascimentocompradorX@ @cepcompradorX@ @conjcomprnomeX@ @conjcomprnacionalidadeX@ @conjcomprprofissaoX@ @conjcomprcpfX@ @conjcomprrgX@ @dataemissaoRGcompradorX@ @orgemissorRGcompradorX@"},
    {"Vendas", "DADOS DO COMPRADOR COM MONTAGEM AUTOMATICA",
     "#dadoscomprador# #conjloc# #resploc# #assinaturacomprador#"},
    {"Vendas", "DADOS DO IMÓVEL",
     "@codigoimovel@ @tipoimovel@ @subtipoimovel@ @enderecoimovel@ @bairroimovel@ @cidadeimovel@ @estadoimovel@ @referenciaimovel@ @datacadastroimovel@ @insricaoimobiliaria1@ @insricaoimobiliaria2@ @insricaoimobiliaria3@ @quartosimovel@ @valorparalocacao@ @descricaoimovel@ @valorparavenda@ @taxacontratolocacao@ @taxa13@ @taxacomissaovenda@ @taxacomissaolocacao@ @observacaoImovel@"},
    {"Vendas", "DADOS DA VENDA",
     "@codigovenda@ @datavenda@ @valorvenda@ @valorvendadescricao@ @comissaovenda@ @formapagamento@ @valorato@ @valoratodescricao@ @valorpoupanca@ @valorpoupancadescricao@ @valorreforco@ @valorreforcodescricao@ @valorchaves@ @valorchavesdescricao@ @valorsinal@ @valorsinaldescricao@ @valorfinanciamento@ @valorfinanciamentodescricao@ @orgaofinanceiro@ @observacoes@"},
    {"Vendas", "DADOS ATUAIS",
     "@dataatual@ @horaatual@ @cidade@"},
    {"Imóveis", "DADOS DO PROPRIETÁRIO",
     "@nomeproprietario@ @nacionalidadeproprietario@ @estadocivilproprietario@ @cpfproprietario@ @rgproprietario@ @profissaoproprietario@ @enderecoproprietario@ @bairroproprietario@ @cidadeproprietario@ @estadoproprietario@ @conjpropnome@ @conjpropnacionalidade@ @conjpropprofissao@ @conjpropcpf@ @conjproprg@ @bancoproprietario@ @agenciaproprietario@ @contaproprietario@ @titularproprietario@ @chequenomeproprietario@ @emailproprietario@ @nascimentoproprietario@ @cepproprietario@"},
    {"Imóveis", "DADOS DO PROPRIETÁRIO COM MONTAGEM AUTOMATICA",
     "#dadosproprietario# #conjprop# #resppro# #assinaturaproprietario#"},
    {"Imóveis", "DADOS PROPRIETÁRIO PARTICIPANTE",
     "@nomeparticipanteX@ @porcentagemparticipanteX@ @nacionalidadeparticipanteX@ @nascimentoparticipanteX@ @estadocivilparticipanteX@ @cpfparticipanteX@ @rgparticipanteX@ @profissaoparticipanteX@ @enderecoparticipanteX@ @bairroparticipanteX@ @cidadeparticipanteX@ @estadoparticipanteX@ @emailparticipanteX@ @cepparticipanteX@ @conjpartnomeX@ @conjpartnacionalidadeX@ @conjpartprofissaoX@ @conjpartcpfX@ @conjpartrgX@ @bancoparticipanteX@ @agenciaparticipanteX@ @contaparticipanteX@ @titularparticipanteX@ @chequenomeparticipanteX@"},
    {"Imóveis", "DADOS DOS PROPRIETÁRIOS PARTICIPANTES COM MONTAGEM AUTOMATICA (SE TIVER MAIS QUE UMPARTICIPANTE TRAS TODOS)",
     "#dadosparticipante# #conjpart# #assinaturaparticipante#"},
    {"Imóveis", "DADOS DO IMÓVEL",
     "@codigoimovel@ @tipoimovel@ @subtipoimovel@ @enderecoimovel@ @bairroimovel@ @cidadeimovel@ @estadoimovel@ @cepimovel@ @referenciaimovel@ @datacadastroimovel@ @insricaoimobiliaria1@ @insricaoimobiliaria2@ @insricaoimobiliaria3@ @finalidadeimovel@ @quartosimovel@ @valorparalocacao@ @descricaoimovel@ @valorparavenda@ @taxacontratolocacao@ @taxa13@ @taxacomissaovenda@ @taxacomissaolocacao@ @chavenumero@ @garagemnumero@ @valorcondominio@ @valoriptu@ @valorseguro@ @chavequantidade@ @controlequantidade@ @agenciaimovel@ @agenciadorimovel@ @observacaoImovel@"},
    {"Imóveis", "DADOS ATUAIS",
     "@dataatual@ @horaatual@ @cidade@"},
    {"Clientes", "DADOS DO CLIENTE",
     "@nomecliente@ @nacionalidadecliente@ @estadocivilcliente@ @cpfcliente@ @rgcliente@ @orgraoemissorrgcliente@ @dataemissaorgcliente@ @profissaocliente@ @enderecocliente@ @bairrocliente@ @cidadecliente@ @estadocliente@ @cepcliente@ @emailcliente@ @nascimentocliente@ @telefonecliente@ @celularcliente@ @bancocliente@ @agenciacliente@ @contacliente@ @conjclinome@ @conjclinacionalidade@ @conjcliprofissao@ @conjclicpf@ @conjclirg@ @comissaovendacliente@ @comissaolocacaocliente@ @taxacontratocliente@ @taxa13cliente@ @locacaocomgarantiacliente@"},
    {"Clientes", "DADOS DO CLIENTE COM MONTAGEM AUTOMATICA",
     "#dadoscliente# #conjprop# #resppro# #assinaturacliente#"},
    {"Clientes", "DADOS ATUAIS",
     "@dataatual@ @horaatual@ @cidade@"},
    {"Débitos", "DADOS DO RECIBO",
     "@datapagamento@ @valorpago@ @valorpagoext@ @mesreferencia@ @banco@ @agencia@ @conta@ @titularconta@ @chequenome@"},
    {"Débitos", "DADOS DOS ITENS DO RECIBO",
     "@descricoesitens@ @vencimentositens@ @valoresitens@ @valorespagositens@ @taxaadmitens@"},
    {"Débitos", "DADOS DO PROPRIETÁRIO",
     "@nomeproprietario@ @nacionalidadeproprietario@ @estadocivilproprietario@ @cpfproprietario@ @rgproprietario@ @profissaoproprietario@ @enderecoproprietario@ @bairroproprietario@ @cidadeproprietario@ @estadoproprietario@ @conjpropnome@ @conjpropnacionalidade@ @conjpropprofissao@ @conjpropcpf@ @conjproprg@ @bancoproprietario@ @agenciaproprietario@ @contaproprietario@ @titularproprietario@ @chequenomeproprietario@ @emailproprietario@ @nascimentoproprietario@ @cepproprietario@"},
    {"Débitos", "DADOS DO PROPRIETÁRIO COM MONTAGEM AUTOMATICA",
     "#dadosproprietario# #conjprop# #resppro# #assinaturaproprietario#"},
    {"Débitos", "DADOS DO LOCATÁRIO",
     "@nomelocatario@ @nacionalidadelocatario@ @estadocivillocatario@ @cpflocatario@ @rglocatario@ @profissaolocatario@ @enderecolocatario@ @bairrolocatario@ @cidadelocatario@ @estadolocatario@ @emaillocatario@ @nascimentolocatario@ @ceplocatario@ @conjlocnome@ @conjlocnacionalidade@ @conjlocprofissao@ @conjloccpf@ @conjlocrg@"},
    {"Débitos", "DADOS DO LOCATARIO COM MONTAGEM AUTOMATICA",
     "#dadoslocatario# #conjloc# #resploc# #assinaturalocatario#"},
    {"Débitos", "DADOS DO FIADOR",
     "@nomefiadorX@ @nacionalidadefiadorX@ @estadocivilfiadorX@ @cpffiadorX@ @rgfiadorX@ @profissaofiadorX@ @enderecofiadorX@ @bairrofiadorX@ @cidadefiadorX@ @estadofiadorX@ @emailfiadorX@ @cepfiadorX@ @conjfianomeX@ @conjfianacionalidadeX@ @conjfiaprofissaoX@ @conjfiacpfX@ @conjfiargX@"},
    {"Débitos", "DADOS DOS FIADORES COM MONTAGEM AUTOMATICA",
     "#dadosfiador# #conjfia# #assinaturafiador#"},
    {"Débitos", "DADOS DO IMÓVEL",
     "@codigoimovel@ @tipoimovel@ @subtipoimovel@ @enderecoimovel@ @bairroimovel@ @cidadeimovel@ @estadoimovel@ @referenciaimovel@ @datacadastroimovel@ @insricaoimobiliaria1@ @insricaoimobiliaria2@ @insricaoimobiliaria3@ @quartosimovel@ @valorparalocacao@ @descricaoimovel@ @valorparavenda@ @taxacontratolocacao@ @taxa13@ @taxacomissaovenda@ @taxacomissaolocacao@"},
    {"Débitos", "DADOS DA LOCAÇÃO",
     "@codigolocacao@ @datainiciolocacao@ @datafimlocacao@ @valorlocacao@ @indicecorrecao@ @periodo@ @seguroincendiocompanhia@ @seguroincendioapolice@ @seguroincendiovencimento@ @seguroincendiovalorcobertura@ @seguroincendiovalorapolice@ @segurofiancacompanhia@ @segurofiancaapolice@ @segurofiancavencimento@"},
    {"Débitos", "DADOS ATUAIS",
     "@dataatual@ @horaatual@ @cidade@"},
    {"Propostas", "DADOS DO PROPRIETÁRIO",
     "@nomeproprietario@ @nacionalidadeproprietario@ @estadocivilproprietario@ @cpfproprietario@ @rgproprietario@ @profissaoproprietario@ @enderecoproprietario@ @bairroproprietario@ @cidadeproprietario@ @estadoproprietario@ @conjpropnome@ @conjpropnacionalidade@ @conjpropprofissao@ @conjpropcpf@ @conjproprg@ @bancoproprietario@ @agenciaproprietario@ @contaproprietario@ @titularproprietario@ @chequenomeproprietario@ @emailproprietario@ @nascimentoproprietario@ @cepproprietario@"},
    {"Propostas", "DADOS DO PROPRIETÁRIO COM MONTAGEM AUTOMATICA",
     "#dadosproprietario# #conjprop# #resppro# #assinaturaproprietario#"},
    {"Propostas", "DADOS DO INTERESSADO",
     "@nomeinteressado@ @cpfinteressado@ @rginteressado@ @trabalhointeressado@ @contatointeressado@ @enderecointeressado@ @foneinteressado@ @celularinteressado@ @emailinteressado@"},
    {"Propostas", "DADOS DO INTERESSADO COM MONTAGEM AUTOMATICA",
     "#dadosinteressado# #assinaturainteressado#"},
    {"Propostas", "DADOS DO CORRETOR",
     "@codigocorretor@ @nomecorretor@ @crecicorretor@"},
    {"Propostas", "DADOS DO IMÓVEL",
     "@codigoimovel@ @tipoimovel@ @subtipoimovel@ @enderecoimovel@ @bairroimovel@ @cidadeimovel@ @estadoimovel@ @referenciaimovel@ @datacadastroimovel@ @insricaoimobiliaria1@ @insricaoimobiliaria2@ @insricaoimobiliaria3@ @quartosimovel@ @valorparalocacao@ @descricaoimovel@ @valorparavenda@ @taxacontratolocacao@ @taxa13@ @taxacomissaovenda@ @taxacomissaolocacao@"},
    {"Propostas", "DADOS DA PROPOSTA",
     "@codigoproposta@ @dataproposta@ @valorproposta@ @descricaoproposta@ @validadepropostadias@ @validadepropostadata@"},
    {"Propostas", "DADOS DA CONTRAPROPOSTA",
     "@datacontraproposta@ @valorcontraproposta@ @descricaocontraproposta@ @validadecontrapropostadias@ @validadecontrapropostadata@"},
    {"Propostas", "DADOS ATUAIS",
     "@dataatual@ @horaatual@ @cidade@"},
    {"Vistorias", "DADOS DO PROPRIETÁRIO",
     "@nomeproprietario@ @nacionalidadeproprietario@ @estadocivilproprietario@ @cpfproprietario@ @rgproprietario@ @profissaoproprietario@ @enderecoproprietario@ @bairroproprietario@ @cidadeproprietario@ @estadoproprietario@ @emailproprietario@ @nascimentoproprietario@ @cepproprietario@ @conjpropnome@ @conjpropnacionalidade@ @conjpropprofissao@ @conjpropcpf@ @conjproprg@"},
    {"Vistorias", "DADOS DO PROPRIETÁRIO COM MONTAGEM AUTOMATICA",
     "#dadosproprietario# #conjprop# #resppro# #assinaturaproprietario#"},
    {"Vistorias", "DADOS DO LOCATÁRIO",
     "@nomelocatario@ @nacionalidadelocatario@ @estadocivillocatario@ @cpflocatario@ @rglocatario@ @profissaolocatario@ @enderecolocatario@ @bairrolocatario@ @cidadelocatario@ @estadolocatario@ @emaillocatario@ @nascimentolocatario@ @ceplocatario@ @conjlocnome@ @conjlocnacionalidade@ @conjlocprofissao@ @conjloccpf@ @conjlocrg@"},
    {"Vistorias", "DADOS DO LOCATARIO COM MONTAGEM AUTOMATICA",
     "#dadoslocatario# #conjloc# #resploc# #assinaturalocatario#"},
    {"Vistorias", "DADOS DO FIADOR",
     "@nomefiadorX@ @nacionalidadefiadorX@ @estadocivilfiadorX@ @cpffiadorX@ @rgfiadorX@ @profissaofiadorX@ @enderecofiadorX@ @bairrofiadorX@ @cidadefiadorX@ @estadofiadorX@ @emailfiadorX@ @cepfiadorX@ @conjfianomeX@ @conjfianacionalidadeX@ @conjfiaprofissaoX@ @conjfiacpfX@ @conjfiargX@"},
    {"Vistorias", "DADOS DOS FIADORES COM MONTAGEM AUTOMATICA (SE TIVER MAIS QUE UM FIADOR TRAS TODOS)",
     "#dadosfiador# #conjfia# #assinaturafiador#"},
    {"Vistorias", "DADOS DO IMÓVEL",
     "@codigoimovel@ @tipoimovel@ @subtipoimovel@ @enderecoimovel@ @bairroimovel@ @cidadeimovel@ @estadoimovel@ @descricaoimovel@"},
    {"Vistorias", "DADOS ATUAIS",
     "@dataatual@ @horaatual@ @cidade@"},
    {"Visitas", "DADOS DA VISITA",
     "@visita_codigo@ @visita_data@ @visita_valorproposto@ @visita_finalidadeimovel@ @visita_chavesretiradas@ @visita_situacao@ @visita_previsaodata@ @visita_previsaohora@ @visita_observacao@ @visita_atendentelogado@"},
    {"Visitas", "DADOS DO CLIENTE EM VISITAÇÃO",
     "@visitante_nome@ @visitante_endereco@ @visitante_cpf@ @visitante_rg@ @visitante_fone@ @visitante_celular@ @visitante_trabalho@ @visitante_contato@ @visitante_tipointeresse@ @visitante_garantia@ @visitante_tipocliente@"},
    {"Visitas", "DADOS DO IMÓVEL VISITADO",
     "#imoveis# @imovel_codigo@ @imovel_tipo@ @imovel_endereco@ @imovel_referencia@ @imovel_datacadastro@ @imovel_quantidadechaves@ @imovel_quantidadecontroles@ @imovel_insricaoimobiliaria1@ @imovel_insricaoimobiliaria2@ @imovel_insricaoimobiliaria3@ @imovel_titulariptu@ @imovel_cpf/cnpjtitulariptu@ @imovel_quartos@ @imovel_valorparalocacao@ @imovel_valorparavenda@ @imovel_descricao@ @imovel_taxacontratolocacao@ @imovel_taxa13@ @imovel_taxacomissaovenda@ @imovel_taxacomissaolocacao@ @imovel_nomeagencia@ @imovel_cidadeagencia@ @observacaoImovel@ @dataatual@ @horaatual@ @cidadematriz@"},
};

} // namespace tagsdocumentos_teste
using namespace tagsdocumentos_teste;

// Walks the library's nested table and the flat expected one side by side with a single index.
// Three things are settled: the tab titles, the content of each section, and that neither side has
// sections left over.
TEST(TagsDocumentos, TabsSectionsAndPlaceholdersInOrderRepeatsKept)
{
    QList<SecaoEsperada> lidas;
    QStringList abas;
    // The titles are gathered in a pass of their own because the walk below only sees a tab
    // through its sections; a tab with no sections would go unnoticed there.
    for (const AbaTags &aba : AbasTagsDocumentos())
        abas.append(aba.titulo);
    // The order matters beyond this test: the help text test picks Clientes and Débitos by their
    // positions 3 and 4, so moving a tab breaks it as well.
    EXPECT_EQ(abas, (QStringList{QStringLiteral("Locações"), QStringLiteral("Vendas"), QStringLiteral("Imóveis"),
                                 QStringLiteral("Clientes"), QStringLiteral("Débitos"), QStringLiteral("Propostas"),
                                 QStringLiteral("Vistorias"), QStringLiteral("Visitas")}));
    // Runs across all tabs and is not reset between them. After the 12 sections of Locações it
    // stands at 12, which is the first Vendas row.
    qsizetype i = 0;
    for (const AbaTags &aba : AbasTagsDocumentos()) {
        for (const SecaoTags &secao : aba.secoes) {
            // Has to be an ASSERT and has to come before the lookup: with one section too many in
            // the library, the next line would read past the end of the array. The cast keeps both
            // sides signed, as std::size is unsigned.
            ASSERT_LT(i, qsizetype(std::size(Esperadas)));
            // The index moves on exactly once per section, whatever the checks below say, so one
            // mismatch doesn't shift the following rows and the final value equals the number of
            // sections read.
            const SecaoEsperada &e = Esperadas[i++];
            // Adds the expected heading to any failure message until the end of this iteration.
            // The checks below carry little context of their own, and a differing tag list would
            // be hard to place without it.
            SCOPED_TRACE(e.titulo);
            // Needed next to the heading check because headings recur: a section moved from the
            // end of one tab to the start of the next would keep its place in the flat order and
            // only differ here.
            EXPECT_EQ(aba.titulo, QString::fromUtf8(e.aba));
            EXPECT_EQ(secao.titulo, QString::fromUtf8(e.titulo));
            // Compares complete lists, so count, order and repeats all matter. In the Locações
            // section for the locatário, "@orgraoemissorrglocatario@" and
            // "@dataemissaorglocatario@" appear twice, and removing the duplicates on either side
            // alone would fail.
            EXPECT_EQ(secao.tags, QString::fromUtf8(e.tags).split(u' '));
            // Each placeholder needs a description of its own to be shown in the help. The lookup
            // takes the placeholder alone, without its tab, so "@dataatual@" has one description
            // wherever it is listed, and numbered ones are looked up with the literal X still in
            // them.
            for (const QString &tag : secao.tags)
                EXPECT_FALSE(DescricaoTag(tag).isEmpty()) << tag.toStdString();
        }
    }
    // Covers the opposite case to the bound check in the loop: if the library ended early, the
    // loop would simply stop and pass with expected rows never compared. Only an index of 62 means
    // that both sides ran out together.
    EXPECT_EQ(i, qsizetype(std::size(Esperadas)));
}

// Checks notes in both directions: listed headings must carry a note with the given words, and
// unlisted ones must have none. It then looks at three details inside placeholder descriptions
// that a template writer can't guess from the name.
TEST(TagsDocumentos, NotesSayWhatTheReaderMustKnow)
{
    struct Nota
    {
        // Matched without the tab, so one entry speaks for each section with that heading, in
        // whatever tab it stands.
        const char *titulo;
        // Only a fragment that has to occur in the note, so the wording around it may change
        // without touching this test.
        const char *trecho;
    };
    // Adding a note to another section means adding its heading here and raising the total checked
    // after the loop.
    const Nota notas[] = {
        {"DADOS PROPRIETÁRIO PARTICIPANTE", "No lugar do X informe o número"},
        {"DADOS DO FIADOR", "No lugar do X informe o número do fiador"},
        {"DADOS DOS COMPRADORES SECUNDÁRIOS (NO LUGAR DO X INFORME O NÚMERO DO COMPRADOR (1, 2, 3, ..., 10))", "de 1 a 10"},
        {"DADOS DOS ITENS DO RECIBO", "tabela do modelo"},
    };
    // Counts matching sections, not entries of the list, because an entry can match in several
    // tabs.
    int vistas = 0;
    for (const AbaTags &aba : AbasTagsDocumentos())
        for (const SecaoTags &secao : aba.secoes) {
            // Compares whole headings. "DADOS DO FIADOR" therefore does not pick up the "DADOS DOS
            // FIADORES COM MONTAGEM AUTOMATICA" sections, which are expected to have no note.
            const auto nota = std::find_if(std::begin(notas), std::end(notas),
                                           [&](const Nota &n) { return secao.titulo == QString::fromUtf8(n.titulo); });
            // Reaching the end of the list means that no note is expected for this heading, which
            // is itself a rule to check and not a reason to skip the section.
            if (nota == std::end(notas)) {
                EXPECT_TRUE(secao.nota.isEmpty()) << secao.titulo.toStdString();
                // Must leave the iteration here, since nota points past the end of the array and
                // is dereferenced below.
                continue;
            }
            ++vistas;
            EXPECT_TRUE(secao.nota.contains(QString::fromUtf8(nota->trecho))) << secao.titulo.toStdString();
        }
    // The summands follow the order of the list: the participante heading occurs in Locações,
    // Vendas and Imóveis, the fiador heading in Locações, Débitos and Vistorias, the other two
    // once each, which makes 8. Without this total, a section that was renamed and lost its note
    // would pass as one that needs none.
    EXPECT_EQ(vistas, 3 + 3 + 1 + 1);
    // The description has to explain the base day through a worked case, not just name it. This
    // line wants the starting point of the example, a base day of 6, and the next one wants its
    // result, day 5 of the following month.
    EXPECT_TRUE(DescricaoTag(QStringLiteral("@diabaselocacao@")).contains(QStringLiteral("dia base 6")));
    EXPECT_TRUE(DescricaoTag(QStringLiteral("@diabaselocacao@")).contains(QStringLiteral("dia 5 do mês seguinte")));
    // The value can hold several names, so the description must say how they are joined.
    EXPECT_TRUE(DescricaoTag(QStringLiteral("@locatariosSecundarios@")).contains(QStringLiteral("separados por vírgula")));
}

// Fixes the layout of the generated help: heading, an optional note in parentheses, one
// "placeholder = description" line each, and an empty line between sections. Clientes serves as
// the case without notes and Débitos as the case with one.
TEST(TagsDocumentos, HelpTextIsHeadingNoteAndOneLinePerPlaceholder)
{
    // Position 3 is Clientes in the tab order required by the first test. Its three sections have
    // no notes, so only headings, placeholders and separators can appear in the text.
    const AbaTags &clientes = AbasTagsDocumentos().at(3);
    // The split keeps empty parts, which is what makes separators countable further down. It also
    // means that a newline at the very end of the text would show up as an extra empty last line.
    const QStringList linhas = TextoAjudaTags(clientes).split(u'\n');
    // The text starts directly with the first section's heading, so neither the tab title nor an
    // empty line may come before it.
    EXPECT_EQ(linhas.first(), QStringLiteral("DADOS DO CLIENTE"));
    // With no note, the first placeholder follows the heading immediately; an empty note must not
    // leave a line behind. The expected description is fetched from the library, so rewording it
    // does not break this check.
    EXPECT_EQ(linhas.at(1), QStringLiteral("@nomecliente@ = ") + DescricaoTag(QStringLiteral("@nomecliente@")));
    // The last placeholder of the last section ends the text. A trailing separator or newline
    // would make the last line empty and fail here.
    EXPECT_EQ(linhas.last(), QStringLiteral("@cidade@ = ") + DescricaoTag(QStringLiteral("@cidade@")));
    // Separators stand between sections and not after each one: three sections give two empty
    // lines. A null QString compares equal to an empty one, so it finds them.
    EXPECT_EQ(linhas.count(QString()), clientes.secoes.size() - 1);
    // Position 4 is Débitos, used because its second section, the receipt items, is the one in
    // this tab whose note is easy to find by a unique heading.
    const QStringList debitos = TextoAjudaTags(AbasTagsDocumentos().at(4)).split(u'\n');
    // Looks for a line equal to the heading, not merely containing it, and gives -1 if there is
    // none.
    const qsizetype itens = debitos.indexOf(QStringLiteral("DADOS DOS ITENS DO RECIBO"));
    ASSERT_GT(itens, 0);
    // The note sits directly under its heading and opens with a parenthesis, which sets it apart
    // from placeholder lines beginning with @ or #.
    EXPECT_TRUE(debitos.at(itens + 1).startsWith(u'(')) << debitos.at(itens + 1).toStdString();
    // Two lines below the heading is the first placeholder, so the note has to fit on one line; a
    // line break inside it would push the placeholder down.
    EXPECT_TRUE(debitos.at(itens + 2).startsWith(QStringLiteral("@descricoesitens@ = ")));
}
