/*
 * Builds the table that configures the reference-data screens and hands it out whole or by window
 * class. Montar describes one screen after another in a single DefRegistro variable and appends a
 * copy of each to the list. RegistrosBasicos runs it once and keeps the result for the rest of the
 * program, and RegistroBasico searches that list and returns a pointer into it. The texts are
 * pointers to string literals, so copying a row never leaves them dangling.
 */
#include "shell/RegistrosBasicos.h"

#include <optional>

namespace {

using T = CampoBasico::Tipo;
using N = DefRegistro::Nome;

// Each block starts with a full assignment to `d`, which puts every flag it does not name back to
// the header's default. For example, Condomínios turns atualizaConsulta off, and the assignment
// for Administradoras turns it on again. A new registry must therefore start with its own `d =
// {...}`, set its flags after that and end with r.append(d), since changes made after the append
// do not reach the stored row.
QList<DefRegistro> Montar()
{
    // Takes the place of the default "Nome Contém " in registries whose name column is a
    // description. The trailing space is part of the text, as in the default. Rows copy only the
    // pointer, which stays valid after this function returns because it points to a literal.
    const char *Descricao = "Descrição Contém ";
    QList<DefRegistro> r;
    // A list of one field labelled "Nome" that keeps the chain's own title for the list. It suits
    // registries with nothing but the name to edit.
    const auto nome = [](const char *coluna) { return QList<CampoBasico>{{coluna, nullptr, "Nome"}}; };
    // Sets the page on its own copy of the field and returns it. This lets a field be written with
    // just its first values: `pagina` comes after objeto, nome, botao and itens, which would
    // otherwise all have to be spelled out to reach it.
    const auto na = [](int pagina, CampoBasico campo) {
        campo.pagina = pagina;
        return campo;
    };

    // The values are positional and follow the order of DefRegistro: class, caption, heading,
    // chain, key, name column, right, then optionally the search kind and its wording. Most of
    // them are plain strings, so two swapped values still compile.
    DefRegistro d{"TFrm_Cad_Condominios", "CONDOMÍNIOS - Cadastro", "Cadastro de Condomínios", "cds_condominios",
                  "CD_CODIGO", "CD_NOME", "US_CADCONDOMINIOS"};
    d.focaNome = true;
    d.atualizaConsulta = false;
    // Each field gives column, list title, label, kind, control, name edit and button, in that
    // order. CD_SINDICO names no control and so gets "EdtCD_SINDICO", while CD_ENDERECO asks for
    // "EdtEndereco". A null title keeps the chain's. CI_NOME has no label because a Lista field
    // has no place on the record tab; its entry only gives the column the title "Cidade".
    d.campos = {{"CD_NOME", nullptr, "Nome"},
                {"CD_ENDERECO", nullptr, "Endereço", T::Texto, "EdtEndereco"},
                {"CD_BAIRRO", nullptr, "Bairro", T::Consulta, "DBEdit1", "EdtBairro", "BtnCadCidades"},
                {"CD_CEP", nullptr, "CEP", T::Cep, "EdtCEP", nullptr, "PesquisaCEP"},
                {"CD_ADMINISTRADORA", nullptr, "Administradora", T::Consulta, "EdtAdministradora", "EdtNomeAdministradora",
                 "BtnCadAdministradoras"},
                {"CD_SINDICO", "Síndico", "Síndico"},
                {"CD_FONESINDICO", nullptr, "Telefone"},
                {"CD_ZELADOR", "Zelador", "Zelador"},
                {"CD_FONEZELADOR", nullptr, "Telefone"},
                {"CD_EMAIL", "e-mail", "e-mail"},
                {"CD_DIAVENCIMENTO", "Dia Vencimento", "Dia Vencimento"},
                {"CD_OBS", "Observações", "Observações", T::Memo},
                {"CI_NOME", "Cidade", nullptr, T::Lista}};
    // The shown columns are chosen apart from the fields: CI_CODIGO appears here without an entry
    // in `campos`, so no title is set for it.
    d.colunasLista = "CD_CODIGO;CD_NOME;CD_ENDERECO;CD_BAIRRO;CD_CEP;CD_ADMINISTRADORA;CD_SINDICO;CD_FONESINDICO;CD_ZELADOR;"
                     "CD_FONEZELADOR;CD_EMAIL;CD_DIAVENCIMENTO;CD_OBS;CI_CODIGO;CI_NOME";
    r.append(d);

    d = {"TFrm_Cad_Administradoras", "ADMINISTRADORAS DE CONDOMÍNIOS - Cadastro", "Cadastro de Administradoras de Condomínios",
         "cds_administradoras", "AD_CODIGO", "AD_NOME", "US_CADADMINISTRADORAS"};
    d.focaNome = true;
    // The district is plain text here, while the city is a look-up with a code edit (DBEdit1), a
    // name edit (EdtCidade) and a button. PreencherCEPComCidade finds its controls by the names
    // EdtCEP, EdtEndereco and EdtCidade, so a screen that uses that fill must keep these names.
    d.campos = {{"AD_NOME", nullptr, "Nome"},
                {"AD_ENDERECO", nullptr, "Endereço", T::Texto, "EdtEndereco"},
                {"AD_BAIRRO", "Bairro", "Bairro", T::Texto, "EdtBairro"},
                {"AD_CIDADE", nullptr, "Cidade", T::Consulta, "DBEdit1", "EdtCidade", "BtnCadCidades"},
                {"AD_CEP", nullptr, "CEP", T::Cep, "EdtCEP", nullptr, "PesquisaCEP"},
                {"AD_FONE", nullptr, "Telefone"},
                {"AD_CELULAR", nullptr, "Celular"},
                {"AD_FAX", nullptr, "Fax"},
                {"AD_RESPONSAVEL", "Responsável", "Responsável"},
                {"AD_CARGO", "Cargo", "Cargo"},
                {"AD_EMAIL", "e-mail", "e-mail"},
                {"AD_OBS", "Observações", "Observações", T::Memo},
                {"AD_TIPOPESSOA", "Tipo Pessoa", nullptr, T::Lista},
                {"CI_CODIGO", "Código da Cidade", nullptr, T::Lista},
                {"CI_NOME", "Nome da Cidade", nullptr, T::Lista}};
    d.colunasLista = "AD_CODIGO;AD_NOME;AD_ENDERECO;AD_BAIRRO;AD_CIDADE;CI_NOME;AD_CEP;AD_FONE;AD_CELULAR;AD_FAX;AD_RESPONSAVEL;"
                     "AD_CARGO;AD_EMAIL;AD_TIPOPESSOA;AD_OBS";
    r.append(d);

    d = {"TFrm_Cad_Agencias", "Agências - Cadastro", "Cadastro de Agências", "cds_Agencias", "AC_CODIGO", "AC_NOME",
         "US_CADAGENCIAS"};
    d.focaNome = true;
    d.atualizaConsulta = false;
    // AC_GERAAUXILIAR has two texts: "Gera Código Auxiliar" heads the list column and "Gerar
    // automaticamente" stands beside the check box, which stores "S" or "N".
    d.campos = {{"AC_NOME", nullptr, "Nome"},
                {"AC_SIGLA", nullptr, "Sigla", T::Maiusculas},
                {"AC_SEQUENCIAL", "Sequencial", "Sequencial"},
                {"AC_GERAAUXILIAR", "Gera Código Auxiliar", "Gerar automaticamente", T::Marca, "CbGeraAuxiliar"},
                {"AC_RAZAOIMOB", "Razão Social", "Razão Social Imobiliária"},
                {"AC_CNPJ", nullptr, "CNPJ"},
                {"AC_CPFRESP", nullptr, "CPF Responsável da Agência"},
                {"AC_ENDERECOIMOB", "Endereço", "Endereço"},
                {"AC_BAIRROIMOB", "Bairro", "Bairro"},
                {"AC_UFIMOB", "UF", "UF", T::Maiusculas},
                {"AC_CODCIDADEIMOB", "Cidade DIMOB", "Código Cidade DIMOB"},
                {"AC_CIDADEIMOB", "Cidade", "Cidade"}};
    // Of the twelve fields only the first four are listed, next to the key. The company data from
    // AC_RAZAOIMOB on is seen on the record tab alone.
    d.colunasLista = "AC_CODIGO;AC_NOME;AC_SIGLA;AC_SEQUENCIAL;AC_GERAAUXILIAR";
    r.append(d);

    // N::Maiusculas replaces the default search kind N::Cast; PesquisaDe passes it on to the quick
    // search. The search wording after it is left out and stays "Nome Contém ".
    d = {"TFrm_Cad_Cidades", "CIDADES - Cadastro", "Cadastro de Cidades", "cds_cidades", "CI_CODIGO", "CI_NOME", "US_CADCIDADES",
         N::Maiusculas};
    d.focaNome = true;
    d.atualizaConsulta = false;
    d.painelBusca = true;
    // No other registry sets this flag, so a change to the empty search or to the handling of a
    // lost connection under it touches the cities alone.
    d.buscaPropria = true;
    d.campos = nome("CI_NOME");
    // CI_ESTADO, CI_CODDIMOB and CI_CODIBGE are shown in the list although this row describes no
    // control for them.
    d.colunasLista = "CI_CODIGO;CI_NOME;CI_ESTADO;CI_CODDIMOB;CI_CODIBGE";
    r.append(d);

    d = {"TFrm_Cad_Estados", "ESTADOS - Cadastro", "Cadastro de Estados", "cds_estados", "ES_UF", "ES_NOME", "US_CADESTADOS"};
    // The key is the state's abbreviation in ES_UF, which the user types. PesquisaDe hands the
    // flag to the quick search as well, so it affects more than the record tab.
    d.chaveDigitada = true;
    d.campos = nome("ES_NOME");
    d.colunasLista = "ES_UF;ES_NOME";
    r.append(d);

    d = {"TFrm_Cad_Bairros", "BAIRROS - Cadastro", "Cadastro de Bairros", "cds_bairros", "BA_CODIGO", "BA_NOME", "US_CADBAIRROS",
         N::Maiusculas};
    d.atualizaConsulta = false;
    d.campos = nome("BA_NOME");
    d.colunasLista = "BA_CODIGO;BA_NOME;CI_NOME;BA_CIDADE";
    r.append(d);

    d = {"TFrm_Cad_Bancos", "BANCOS - Cadastro", "Cadastro de Bancos", "cds_bancos", "BN_CODIGO", "BN_DESCRICAO", "US_CADBANCOS"};
    d.atualizaConsulta = false;
    // BN_CODBANCO is an ordinary field beside the key BN_CODIGO, and the two must not be confused.
    // With no colunasLista the list shows all the chain's columns, and the titles given here apply
    // to two of them.
    d.campos = {{"BN_DESCRICAO", "Nome Banco", "Nome"}, {"BN_CODBANCO", "Código Banco", "Código Banco"}};
    r.append(d);

    d = {"TFrm_Cad_AgendaTelefonica", "AGENDA TELEFÔNICA - Cadastro", "Agenda Telefônica", "cds_agendatelefonica", "AG_CODIGO",
         "AG_NOME", ""};
    d.focaNome = true;
    d.campos = {{"AG_NOME", nullptr, "Nome"},
                {"AG_CONTATO", "Contato", "Contato"},
                {"AG_EMAIL", "E-Mail", "E-mail"},
                {"AG_FONECOMERCIAL", nullptr, "Fone Comercial"},
                {"AG_FONERESIDENCIAL", nullptr, "Fone Residencial"},
                {"AG_FONECELULAR", nullptr, "Fone Celular"},
                {"AG_FONEFAX", nullptr, "Fone Fax"},
                {"AG_CIDADE", "Cidade", "Cidade"}};
    d.colunasLista = "AG_CODIGO;AG_NOME;AG_FONECELULAR;AG_FONERESIDENCIAL;AG_FONECOMERCIAL;AG_FONEFAX;AG_CIDADE;AG_CONTATO;AG_EMAIL";
    r.append(d);

    d = {"TFrm_Cad_GrupoImo", "GRUPO DE IMÓVEIS - Cadastro", "Cadastro Grupos de Imóveis", "cds_grupimo", "GI_CODIGO",
         "GI_DESCRICAO", "US_CADGRUPOIMOVEIS"};
    d.campos = {{"GI_DESCRICAO", "Descrição", "Descrição"}, {"GI_SIGLA", "SIGLA", "Sigla"}};
    d.colunasLista = "GI_CODIGO;GI_DESCRICAO;GI_SIGLA";
    r.append(d);

    d = {"TFrm_Cad_Empreendimentos", "EMPREENDIMENTOS - Cadastro", "Cadastro de Empreendimentos", "cds_empreendimentos",
         "EM_CODIGO", "EM_NOME", "US_CADEMPREENDIMENTOS"};
    // The position in this text is the page number used by na(): 1 is "Dados Gerais" and 2 is
    // "Dados Complementares". Reordering the names without renumbering the fields would move the
    // fields to the wrong page.
    d.paginas = "Dados Gerais;Dados Complementares";
    // Name, type and the active mark carry no page, so they stay at 0, above the page control. In
    // RGTipo, choosing "Loteamento" stores "L", and the "&" marks the shortcut letter. The two
    // nulls before the items skip the name edit and button, which a radio group does not have. The
    // Lista entries at the end need no na(), since they have no control to place.
    d.campos = {{"EM_NOME", nullptr, "Nome"},
                {"EM_TIPO", "Tipo", "Tipo Empreendimento", T::Opcoes, "RGTipo", nullptr, nullptr,
                 "&Prédio=P;&Loteamento=L;&Condomínio=C;&Outros=O"},
                {"EM_ATIVO", "Ativo", "Inativo", T::Marca, "CBInativo"},
                na(1, {"EM_ENDERECO", nullptr, "Endereço", T::Texto, "EdtEndereco"}),
                na(1, {"EM_BAIRRO", "Bairro", "Bairro", T::Texto, "EdtBairro"}),
                na(1, {"EM_CIDADE", nullptr, "Cidade", T::Consulta, "DBEdit1", "EdtCidade", "PesquisaCidade"}),
                na(1, {"EM_CEP", nullptr, "CEP", T::Cep, "EdtCEP", nullptr, "PesquisaCEP"}),
                na(1, {"EM_PROPIETARIO", nullptr, "Proprietário", T::Texto, "EdtProprietario"}),
                na(1, {"EM_AGENCIADOR", nullptr, "Agenciador", T::Consulta, "DBEdit4", "EdtAgenciador", "BtnAgenciador"}),
                na(1, {"EM_COMISSAO", "Comissão", "Comissão"}),
                na(1, {"EM_AGENTEFINANC", "Agente Finanaceiro", "Agente Financeiro"}),
                na(1, {"EM_REAJUSTE", "Reajuste", "Reajuste"}),
                na(1, {"EM_PRAZOENTREGA", "Prazo Entrega", "Prazo Entrega (dias)"}),
                na(1, {"EM_PRAZO", "Prazo", "Prazo"}),
                na(1, {"EM_CONDICOES", "Condições", "Condições"}),
                na(1, {"EM_DATACADASTRO", "Data Cadastro", "Data Cadastro", T::Texto, "EdtDataCadastro"}),
                na(1, {"EM_EXCLUSIVIDADE", "Exclusividade", "Exclusividade", T::Marca, "CBExclusividade"}),
                na(1, {"EM_DATAEXCLUISIVIDADE", "Data Exclusividade", "Data", T::Texto, "EdtDataExclusividade"}),
                na(2, {"EM_INSCRIMOB1", "inscr. Imob 1", "Inscrição Imobiliária 1"}),
                na(2, {"EM_INSCRIMOB2", "inscr. Imob 2", "Inscrição Imobiliária 2"}),
                na(2, {"EM_INSCRIMOB3", "inscr. Imob 3", "Inscrição Imobiliária 3"}),
                na(2, {"EM_IMEDIACOES", "Imediações", "Imediações"}),
                na(2, {"EM_ELEVADOR", "Elevador", "Possui Elevador", T::Marca, "CBElevador"}),
                na(2, {"EM_OBS", "Observações", "Observações", T::Memo}),
                {"EM_NUMERO", "Número", nullptr, T::Lista},
                {"CI_CODIGO", "Cidade Código", nullptr, T::Lista},
                {"CI_NOME", "Cidade Nome", nullptr, T::Lista},
                {"CO_CODIGO", "Agenciador Código", nullptr, T::Lista},
                {"CO_NOME", "Agenciador Nome", nullptr, T::Lista}};
    // None of the page 2 fields is listed, nor is EM_DATAEXCLUISIVIDADE. Columns are matched by
    // name, so unusual spellings such as EM_PROPIETARIO must be the same here and in `campos`.
    d.colunasLista = "EM_CODIGO;EM_ATIVO;EM_NOME;EM_PROPIETARIO;EM_AGENCIADOR;EM_TIPO;EM_ENDERECO;EM_NUMERO;EM_BAIRRO;EM_CIDADE;"
                     "EM_CEP;EM_COMISSAO;EM_PRAZOENTREGA;EM_DATACADASTRO;EM_EXCLUSIVIDADE;EM_AGENTEFINANC;EM_REAJUSTE;EM_PRAZO;"
                     "EM_CONDICOES;CI_CODIGO;CI_NOME;CO_CODIGO;CO_NOME";
    r.append(d);

    d = {"TFrm_Cad_GrupoLoc", "GRUPO DE LOCAÇÕES - Cadastro", "Cadastro Grupo de Locações", "cds_gruploc", "GO_CODIGO",
         "GO_DESCRICAO", "US_CADGRUPOLOC"};
    // The only registry that turns this off: after a save in blank mode its list is not narrowed
    // to the saved record.
    d.gravaEmBranco = false;
    d.campos = {{"GO_DESCRICAO", "Descrição", "Descrição"}, {"GO_SIGLA", "Sigla", "Sigla", T::Maiusculas}};
    r.append(d);

    d = {"TFrm_Cad_CentroCustos", "CENTRO DE CUSTOS - Cadastro", "Cadastro de Centro de Custos", "cds_centrocustos", "CC_CODIGO",
         "CC_DESCRICAO", "US_CADCENTROCUSTO"};
    d.focaNome = true;
    d.campos = {{"CC_DESCRICAO", "Descrição", "Descrição"}};
    d.colunasLista = "CC_CODIGO;CC_DESCRICAO";
    r.append(d);

    d = {"TFrm_Cad_FormasPagamento", "FORMAS DE PAGAMENTO - Cadastro", "Cadastro de Formas de Pagamento", "cds_formaspagamento",
         "FP_CODIGO", "FP_DESCRICAO", "US_CADFORMASPAGAMENTO"};
    d.focaNome = true;
    // T::Texto is the default kind, but it has to be written out for FP_PARCELAS to reach the
    // control's name that follows it. Without that name the control would be "EdtFP_PARCELAS"
    // instead of "EdtParcelas".
    d.campos = {{"FP_DESCRICAO", "Descrição", "Descrição"},
                {"FP_PARCELAS", nullptr, "Quant. Parcelas", T::Texto, "EdtParcelas"},
                {"FP_VENCAUTOMATICO", "Vencimento Automático", "Vencimento Automático", T::Marca, "CkVencAutomatico"},
                {"FP_VENCPRIMEIRO", "Primeiro Vencimento", "Solicitar Primeiro Vencimento", T::Marca, "CkVencPrimeiro"}};
    r.append(d);

    d = {"TFrm_Cad_Historicos", "HISTÓRICOS - Cadastro", "Cadastro de Históricos", "cds_historicos", "HS_CODIGO", "HS_DESCRICAO",
         "US_CADHISTORICOS"};
    d.focaNome = true;
    d.campos = {{"HS_DESCRICAO", "Descrição", "Descrição"}};
    r.append(d);

    d = {"TFrm_Cad_GrupoCli", "GRUPO DE CLIENTES - Cadastro", "Cadastro Grupos de Clientes", "cds_grupcli", "GC_CODIGO",
         "GC_DESCRICAO", "US_CADGRUPOCLIENTES"};
    d.campos = {{"GC_DESCRICAO", "Descrição", "Descrição"}};
    d.colunasLista = "GC_CODIGO;GC_DESCRICAO";
    r.append(d);

    d = {"TFrm_Cad_Fornecedores", "FORNECEDORES - Cadastro", "Cadastro de Fornecedores", "cds_fornecedores", "FO_CODIGO",
         "FO_NOME", "US_CADFORNECEDORES"};
    d.focaNome = true;
    // The two radio groups need different control names, RGTipo and RGTipoConta, and store one
    // letter each: "Física" gives "F" and "Poupança" gives "P". FO_CEP is a plain text field here,
    // unlike the T::Cep fields of other registries, so it has no button for the postal-code fill.
    d.campos = {{"FO_NOME", "Nome", "Nome"},
                {"FO_TIPOPESSOA", "Pessoa", "Tipo Pessoa", T::Opcoes, "RGTipo", nullptr, nullptr, "Física=F;Juridica=J"},
                {"FO_CPF", nullptr, "CPF", T::Texto, "EdtCPF"},
                {"FO_RG", "RG", "Identidade (RG)", T::Texto, "EdtId"},
                {"FO_RIC", "RIC", "RIC"},
                {"FO_CNPJ", nullptr, "CNPJ", T::Texto, "EdtCNPJ"},
                {"FO_ENDERECO", "Endereço", "Endereço"},
                {"FO_BAIRRO", "Bairro", "Bairro"},
                {"FO_CIDADE", "Cidade", "Cidade", T::Consulta, "DBEdit7", "EdtCidade", "BtnCadCidades"},
                {"FO_CEP", nullptr, "CEP"},
                {"FO_FONE", nullptr, "Fone"},
                {"FO_CELULAR", nullptr, "Celular"},
                {"FO_FAX", nullptr, "Fax"},
                {"FO_CONTATO", "Contato", "Contato"},
                {"FO_EMAIL", "Email", "E-mail"},
                {"FO_SITE", "Site", "Site"},
                {"FO_BANCO", "Banco", "Banco"},
                {"FO_AGENCIA", "Agencia", "Agência"},
                {"FO_CONTA", "Conta", "Conta"},
                {"FO_CONTA_TITULAR", "Conta Titular", "Titular da conta"},
                {"FO_CONTA_TIPO", "Conta Tipo", "Tipo Conta", T::Opcoes, "RGTipoConta", nullptr, nullptr, "Corrente=C;Poupança=P"},
                {"CI_NOME", "Cidade", nullptr, T::Lista}};
    // FO_CONTA_TITULAR and FO_CONTA_TIPO are left out, so those two account fields are seen on the
    // record tab only. CI_NOME shows the city's name beside the code in FO_CIDADE.
    d.colunasLista = "FO_CODIGO;FO_NOME;FO_ENDERECO;FO_CONTATO;FO_FONE;FO_CELULAR;FO_FAX;FO_TIPOPESSOA;FO_CPF;FO_RIC;FO_RG;FO_CNPJ;"
                     "FO_BAIRRO;FO_CIDADE;FO_CEP;FO_BANCO;FO_AGENCIA;FO_CONTA;FO_EMAIL;FO_SITE;CI_CODIGO;CI_NOME";
    r.append(d);

    d = {"TFrm_Cad_Veiculos", "VEÍCULO DE CAPTAÇÃO - Cadastro", "Cadastro de Veículos de Captação", "cds_veiculos", "VI_CODIGO",
         "VI_NOME", "US_CADVEICULOS"};
    d.enterPesquisa = false;
    // Cities and this registry are the two that show the busy panel during the quick search.
    d.painelBusca = true;
    d.atualizaConsulta = false;
    d.campos = {{"VI_NOME", "Nome", "Nome"}};
    r.append(d);

    // N::Cast is already the default, but it must be given because the search wording comes after
    // it in the positional list.
    d = {"TFrm_Cad_TiposContato", "TIPOS DE CONTATO - Cadastro", "Cadastro de Tipos de Contato", "cds_tipocontato", "TC_CODIGO",
         "TC_DESCRICAO", "US_CADTIPOCONTATO", N::Cast, Descricao};
    d.enterPesquisa = false;
    d.campos = {{"TC_DESCRICAO", "Descrição", "Nome"}};
    r.append(d);

    d = {"TFrm_Cad_Subtipo", "SUBTIPO - Cadastro", "Cadastro de Subtipos de Imóveis", "cds_subtipo", "ST_CODIGO", "ST_DESCRICAO",
         "US_CAD_SUBTIPOIMOVEIS", N::Cast, Descricao};
    d.enterPesquisa = false;
    // The label of ST_DESCRICAO is "Subtipo" while its list title is "Descrição": the two texts
    // are independent, and changing one does not change the other. ST_TIPO is edited with the
    // characteristic radio group, yet this row leaves exigeCaracteristica at false, unlike the
    // property types.
    d.campos = {{"ST_DESCRICAO", "Descrição", "Subtipo"},
                {"ST_DESCRICAORESUMIDA", "Descrição Resumida", "Subtipo Resumido"},
                {"ST_TIPO", "Tipo", "Características do Imóvel", T::Caracteristica}};
    r.append(d);

    d = {"TFrm_Cad_ServicosNFSE", "Serviços para NFS-e", "Cadastro de Serviços para NFS-e", "cds_NFSEServicos", "NS_CODIGO",
         "NS_DESCRICAO", "US_CADNFSESERVICOS", N::Cast, Descricao};
    d.focaNome = true;
    d.campos = {{"NS_DESCRICAO", "Descrição", "Nome"}};
    d.colunasLista = "NS_CODIGO;NS_DESCRICAO";
    r.append(d);

    d = {"TFrm_Cad_TipoImoveis", "TIPO DE IMÓVEIS - Cadastro", "Cadastro de Tipos de Imóveis", "cds_TipoImoveis", "TI_CODIGO",
         "TI_DESCRICAO", "US_CAD_TIPOIMOVEIS", N::Cast, Descricao};
    d.enterPesquisa = false;
    // Set for property types alone. It goes with the T::Caracteristica field TI_TIPO below, so
    // that field should not be removed while the flag is on.
    d.exigeCaracteristica = true;
    // No other registry gives the key a title of its own; the rest leave this null.
    d.tituloChave = "Tipo";
    d.campos = {{"TI_DESCRICAO", "Descrição", "Tipo"}, {"TI_TIPO", "Tipo", "Características do tipo", T::Caracteristica}};
    r.append(d);

    d = {"TFrm_Cad_GrupoLanc", "GRUPOS DE LANÇAMENTO - Cadastro", "Cadastro Grupos de Lançamento", "cds_grupolanc", "GL_CODIGO",
         "GL_DESCRICAO", "US_CADGRUPOS"};
    d.focaNome = true;
    d.campos = {{"GL_DESCRICAO", nullptr, "Descrição"}};
    // `dica` is the last member of CampoBasico, so it is set by name rather than by filling in
    // every value before it. The line must come after `campos` is assigned, because first() needs
    // a list that is not empty. QList detaches on write, so rows already appended are not changed.
    d.campos.first().dica = "Informe a descrição do grupo de lançamentos";
    r.append(d);

    // The right comes from US_CADGRUPOS, the same column the launch groups use, so one setting in
    // the user's record governs both screens.
    d = {"TFrm_Cad_GrupoProtoc", "GRUPOS DE PROTOCOLOS- Cadastro", "Cadastro Grupos de Protocolos", "cds_grupprot", "GP_CODIGO",
         "GP_DESCRICAO", "US_CADGRUPOS"};
    d.focaNome = true;
    // The only registry whose toolbar has no filter button.
    d.filtro = false;
    d.campos = {{"GP_DESCRICAO", nullptr, "Descrição"}};
    d.campos.first().dica = "Informe a descrição do grupo de lançamentos";
    r.append(d);
    return r;
}

} // namespace

// The table is built on the first call, and C++ makes that initialisation run once even if threads
// meet here. The list is const from then on, so references and pointers to its rows stay valid
// until the program ends.
const QList<DefRegistro> &RegistrosBasicos()
{
    static const QList<DefRegistro> registros = Montar();
    return registros;
}

// Compares the whole class name, case included, and returns null when no row has it, so the caller
// must test the result. "TFrm_Cad_Bancos" yields the seventh row, while "tfrm_cad_bancos" yields
// null. The first match wins, so a second row with the same class would never be found. The row
// belongs to the table and must not be deleted.
const DefRegistro *RegistroBasico(const QString &classe)
{
    // `d` must stay a reference: its address is returned, and that of a copy would dangle once the
    // function ends.
    for (const DefRegistro &d : RegistrosBasicos())
        if (classe == QLatin1String(d.classe))
            return &d;
    return nullptr;
}
