// Rules of the settings, collection-account, archive, attendance, document,
// property-detail and CPF look-up chains.
#include "common/data/UDM_Configuracoes.h"

#include "common/data/SqlContratos.h"
#include "common/data/UDM.h"
#include "common/library/PalavrasCodigo.h"
#include "common/library/Segredos.h"
#include "platform/core/Relogio.h"

using ds::DataSet;
using ds::FieldType;

namespace {

// Builds the chains in two steps: the CadeiasConfiguracoes constructor gives each one its table
// and statement, then TDM::ligarConfiguracoes declares the columns, attaches the rules and links
// them. After that the work is done by handlers: calculated fields turn stored codes into words
// and join labels, defaults fill new rows, and rules before saving complete keys. The
// property-detail chains share one loop driven by the table DetalhesImovel instead of code of
// their own. The second step also works on chains constructed elsewhere, namely the settings row,
// the prospects and the properties.
constexpr auto Chave = DefCampo::Chave;
constexpr auto Obrigatorio = DefCampo::Obrigatorio;

// The left side is what the column stores, the right side only what is shown. A letter has a
// meaning per table: "I" is "PARA INCLUIR" here, "Inativo" for a prospect and "imóvel" for a
// document, so each handler must use the table of its own column.
const PalavraCodigo SituacaoSite[] = {
    {"N", "NOVO"}, {"P", "PUBLICADO"}, {"E", "PARA EXCLUIR"}, {"A", "PARA ALTERAR"}, {"I", "PARA INCLUIR"},
};
const PalavraCodigo TipoInteresse[] = {{"L", "Alugar"}, {"V", "Comprar"}, {"C", "Captação"}};
const PalavraCodigo SituacaoInteressado[] = {{"A", "Ativo"}, {"I", "Inativo"}, {"J", "já Comprou"}};
const PalavraCodigo TipoDocumento[] = {
    {"L", "Locação"}, {"V", "Venda"}, {"I", "imóvel"}, {"C", "Clientes"}, {"D", "Débitos"}, {"S", "Visitas"}, {"P", "Propostas"},
};

// The collection settings a new account takes from a new installation's
// settings row, by logical key.
constexpr const char *ChavesCobrancaPadrao[] = {
    "COBRANCANUMARQ",      "COBRANCANUMREG",      "COBRANCATAXA",       "COBRANCACODIGOBANCO",
    "COBRANCAMENSAGEM",    "COBRANCABOLETOLAYOUT", "COBRANCAIMPRESSAO", "COBRANCAREGISTRO",
    "COBRANCALAYOUT",      "COBRANCAFORMA",       "TAXABANCARIATEXTO",  "COBRANCALANCARTAXABANCARIA",
    "COBRANCALANCARVALORLIQUIDO",
};

QString texto(const DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString();
}

void definir(DataSet &d, const char *campo, const QVariant &valor)
{
    d.field(QString::fromLatin1(campo)).setValue(valor);
}

// Each logical key serves two tables: COBRANCATAXA fills CC_COBRANCATAXA with the default of
// CF_COBRANCATAXA. A key added to the list therefore needs a column of that name under both
// prefixes.
void novaContaCobranca(DataSet &d)
{
    for (const char *chave : ChavesCobrancaPadrao)
        d.field(QStringLiteral("CC_") + QLatin1String(chave))
            .setValue(ValorPadraoConfiguracao(QStringLiteral("CF_") + QLatin1String(chave)));
    // SqlContasCobranca selects only accounts with "S" here; without this a new account would be
    // absent the next time the list is opened.
    definir(d, "CC_GERARCOBRANCA", QStringLiteral("S"));
}

// The details a new row of each property type starts with: counts 0 and the
// flags "N", besides a few own values.
struct DetalheImovel
{
    // A pointer to member, not to a chain: the table can exist before any module does, and
    // ligarConfiguracoes applies it to its own object.
    Cadeia CadeiasConfiguracoes::*cadeia;
    // Includes the underscore. It is put before every column name of the row and also forms the
    // key and the parameter, as in DA_IMOVEL and PDA_IMOVEL.
    const char *prefixo;
    // An initializer_list does not own its elements. They last here because the rows are built in
    // place in a table that lives for the whole run; a row made inside a function would lose its
    // lists on return.
    std::initializer_list<const char *> contagens;
    std::initializer_list<const char *> sinalizadores;
    std::initializer_list<std::pair<const char *, const char *>> outros;
};

// Shops and rooms share their flags under their own prefixes.
constexpr std::initializer_list<const char *> SinalizadoresLojaSala = {
    "BWCPRIVATIVO", "COZINHA",   "ELEVADOR",     "FRENTE",  "FUNDOS",      "GASCENTRAL", "INSTFONE",
    "MOBILIADO",    "ONIBUSPROXIMO", "PORTARIA", "QUITADO", "RUACALCADA",  "SALAOFESTAS", "SOBRELOJA",
    "TERREO",       "VIGIANOTURNO", "GARAGEM",  "OCUPADO", "HIPOTECADO",  "HOMEOFFICE",
};

// One row per property type. Each name, with the prefix in front, must be a column of that type's
// table, because padroesDetalhe sets it by name on every new row. An empty list simply sets
// nothing: a new warehouse row gets only DG_AREA "R" and DG_MATERIAL "A".
const DetalheImovel DetalhesImovel[] = {
    {&CadeiasConfiguracoes::cds_dadaptos,
     "DA_",
     {"DORMSEMSUITE", "DORMCOMSUITE", "CLOSETS", "BANHSOCIAIS", "BANHSERVICO", "BANHHIDRO", "SACADAS", "VAGASGARAGEM",
      "ANDAR", "APTOSANDAR", "APTOSCONDOMINIO", "NUMPAVIMENTOS", "IDADECONSTR"},
     {"COPA",           "COZINHA",       "AREASERVICO",     "LAVANDERIA",      "DEPENDEMPREGADA",    "LAVABOS",
      "SALAESTAR",      "SALATV",        "AMBLIVING",       "TERRACO",         "CHURRASQUEIRA",      "SAUNA",
      "PISCINA",        "TELEFONE",      "TVCABO",          "ONIBUSPROX",      "MOBILIADO",          "FRENTE",
      "FUNDOS",         "LATERAL",       "JARDIM",          "ELEVADOR",        "ESTACIONAMENTO",     "GASCENTRAL",
      "ANTENACOLETIVA", "ANTENAPARABOLICA", "APTOZELADOR",  "CHURRASQUEIRAPREDIO", "PISCINAPREDIO",  "PLAYGROUND",
      "PORTARIA",       "QUADRAESPORTES", "SALAMUSCULACAO", "SALAOFESTAS",    "SAUNAPREDIO",        "VIGIANOTURNO",
      "QUITADO",        "OCUPADO",       "HIPOTECADO",      "HOMEOFFICE"},
     {{"TIPOPREDIO", "R"}}},
    {&CadeiasConfiguracoes::cds_DadCasas,
     "DC_",
     {},
     {"ADEGA",       "ALARME",         "ANTENAPARAB",  "AQUECSOLAR",       "ARCONDICIONADO",  "AREASERVICO",  "ARMARIO",
      "BAR",         "BWCAUXILIARED",  "CANIL",        "CERCA",            "CHURRASQUEIRA",   "COPA",         "COZINHA",
      "DEPEMPREGADA", "DESPENSA",      "DORMITORIOED", "ENTRADALATERAL",   "ESCRITORIO",      "ESQUINA",      "FORRO",
      "FRENTE",      "FUNDOS",         "GASCENTRAL",   "GEMINADA",         "GRADJANELA",      "HIPOTECADO",   "HOMEOFFICE",
      "INSTFONE",    "INTERFONE",      "JARDIM",       "LADODIREITO",      "LADOESQUERDO",    "LAREIRA",      "LATERAL",
      "LAVANDERIA",  "LAVANDERIAED",   "MESANIMO",     "MOBILIADO",        "OCUPADO",         "ONIBUSPROX",   "PATIO",
      "PISCINA",     "PLAYGROUND",     "PORTAOELETR",  "PORTARIA24H",      "QUADRAPOLIESPORTIVA", "QUADRATENIS", "QUINTAL",
      "QUITADO",     "RUACALCADA",     "SACADA",       "SALAED",           "SALAESTAR",       "SALAJANTAR",   "SALAOFESTAS",
      "SALAOJOGOS",  "SALATV",         "SAUNA",        "SOTAO",            "SUITEMASTER",     "TERRACO",      "VARANDA"},
     {}},
    {&CadeiasConfiguracoes::cds_dadGalpao, "DG_", {}, {}, {{"AREA", "R"}, {"MATERIAL", "A"}}},
    {&CadeiasConfiguracoes::cds_DadLojas, "DL_", {}, SinalizadoresLojaSala, {}},
    {&CadeiasConfiguracoes::cds_DadSalas, "DS_", {}, SinalizadoresLojaSala, {}},
    {&CadeiasConfiguracoes::cds_dadterrenos, "DT_", {}, {"PLANO", "SEMIPLANO", "EMACLIVE", "EMDECLIVE", "HIPOTECADO"}, {}},
};

// The returned handler keeps a reference to the row, not a copy, and stays with the chain for the
// run; pass only elements of DetalhesImovel, never a temporary. For the apartments it sets
// DA_ANDAR to 0, DA_COPA to "N" and DA_TIPOPREDIO to "R".
ds::DataSet::Evento padroesDetalhe(const DetalheImovel &detalhe)
{
    return [&detalhe](DataSet &d) {
        const QString prefixo = QString::fromLatin1(detalhe.prefixo);
        for (const char *campo : detalhe.contagens)
            d.field(prefixo + QLatin1String(campo)).setValue(0);
        for (const char *campo : detalhe.sinalizadores)
            d.field(prefixo + QLatin1String(campo)).setValue(QStringLiteral("N"));
        // Runs last, so a column that also stood among the counts or flags would end with the
        // value given here.
        for (const auto &[campo, valor] : detalhe.outros)
            d.field(prefixo + QLatin1String(campo)).setValue(QString::fromLatin1(valor));
    };
}

// DADAPTOS with DA_ gives "select * from DADAPTOS where DA_IMOVEL = :PDA_IMOVEL". The parameter
// name has to match the one ligarConfiguracoes sets for the same prefix.
QString sqlDetalhe(const char *tabela, const char *prefixo)
{
    return QStringLiteral("select * from %1 where %2IMOVEL = :P%2IMOVEL").arg(QLatin1String(tabela), QLatin1String(prefixo));
}

} // namespace

// Accounts whose flag is null or anything but "S" stay out. The main account is not listed either,
// since its data is in CONFIGURACOES.
QString SqlContasCobranca()
{
    return QStringLiteral("select * from CONFIGURACOES_COBRANCA where CC_GERARCOBRANCA = 'S'");
}

// Gives the same form as RotuloContaCobranca, such as "001-1234-567", but from the row in memory,
// so it follows unsaved edits. Keep the two alike, or one account would show under two labels. The
// chain must have BANCO_AGENCIA_CONTA as a field.
void BancoAgenciaConta(DataSet &d)
{
    definir(d, "BANCO_AGENCIA_CONTA",
            QStringList{texto(d, "CC_COBRANCACODIGOBANCO"), texto(d, "CC_COBRANCACODIGOAGENCIA"), texto(d, "CC_COBRANCABANCONUMEROCONTA")}
                .join(u'-'));
}

// Needs the fields INTERESSE and SITUACAO on the chain it is attached to. A row with
// IN_TIPO_INTERESSE "V" and IN_SITUACAO "J" shows "Comprar" and "já Comprou".
void PalavrasInteressado(DataSet &d)
{
    definir(d, "INTERESSE", PalavraDoCodigo(TipoInteresse, texto(d, "IN_TIPO_INTERESSE")));
    definir(d, "SITUACAO", PalavraDoCodigo(SituacaoInteressado, texto(d, "IN_SITUACAO")));
}

// Sets only names, tables and statements; the chains have no rules until ligarConfiguracoes runs.
// The outer joins keep an archived record in its list when its broker, city or other related row
// is gone. Properties, prospects and contracts count as archived with "S", while sales are taken
// with anything other than "N"; a sale whose VE_EXCLUIDA is null is left out, because in SQL that
// comparison is not true.
CadeiasConfiguracoes::CadeiasConfiguracoes(QObject *dono)
    : cds_configuracoes_cobranca(dono, QStringLiteral("cds_configuracoes_cobranca"), QStringLiteral("CONFIGURACOES_COBRANCA"),
                                 SqlContasCobranca())
    , cds_sitemenu(dono, QStringLiteral("cds_sitemenu"), QStringLiteral("SITEMENU"),
                   QStringLiteral("select SM_CODIGO, SM_DESCRICAO from SITEMENU order by SM_CODIGO"))
    , cds_arqimoveis(dono, QStringLiteral("cds_arqimoveis"), QStringLiteral("IMOVEIS"),
                     QStringLiteral("select IM.*, CL.CL_CODIGO, CL.CL_NOME, BA.BA_CODIGO, BA.BA_NOME, CO.CO_CODIGO, CO.CO_NOME, "
                                    "CI.CI_CODIGO, CI.CI_NOME, VE.VE_CODIGO, VE.VE_DATA, AC.AC_CODIGO, AC.AC_NOME, CD.CD_CODIGO, "
                                    "CD.CD_NOME, EM.EM_CODIGO, EM.EM_NOME from IMOVEIS IM "
                                    "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                    "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
                                    "left outer join CORRETOR CO on CO.CO_CODIGO = IM.IM_AGENCIADOR "
                                    "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE "
                                    // The latest sale only: one row per property.
                                    "left outer join VENDAS VE on VE.VE_CODIGO = "
                                    "(select max(V2.VE_CODIGO) from VENDAS V2 where V2.VE_IMOVEL = IM.IM_CODIGO) "
                                    "left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA "
                                    "left outer join CONDOMINIOS CD on CD.CD_CODIGO = IM.IM_CONDOMINIO "
                                    "left outer join EMPREEND EM on EM.EM_CODIGO = IM.IM_EMPREENDIMENTO "
                                    "where IM.IM_EXCLUIDO = 'S' order by IM.IM_ENDERECO"))
    , cds_arqinteressados(dono, QStringLiteral("cds_arqinteressados"), QStringLiteral("INTERESSADOS"),
                          QStringLiteral("select IR.*, VI.VI_CODIGO, VI.VI_NOME from INTERESSADOS IR "
                                         "left outer join VEICULO VI on VI.VI_CODIGO = IR.IN_VEICULO "
                                         "where IR.IN_EXCLUIDO = 'S' order by IR.IN_NOME"))
    , cds_arqlocacoes(dono, QStringLiteral("cds_arqlocacoes"), QStringLiteral("LOCACOES"),
                      QStringLiteral("select LO.*, IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_PROPIETARIO, IM.IM_CONDOMINIO, CL.CL_CODIGO, "
                                     "CL.CL_NOME, CL2.CL_CODIGO, CL2.CL_NOME, CL2.CL_TAXACONTRATO, CL2.CL_TAXAADM, ID.ID_CODIGO, "
                                     "ID.ID_INDICE, CI.CI_CODIGO, CI.CI_NOME, CD.CD_CODIGO, CD.CD_NOME, AC.AC_CODIGO, AC.AC_NOME, "
                                     "GO.GO_CODIGO, GO.GO_DESCRICAO, GO.GO_SIGLA, CL3.CL_CODIGO, CL3.CL_NOME, "
                                     "case when LO.LO_DATAFIMLOCACAO is null then 'NORMAL' else 'ENCERRADA' end as SITUACAO "
                                     "from LOCACOES LO")
                          + JuncoesContrato() + QStringLiteral(" where LO.LO_EXCLUIDA = 'S' order by LO.LO_CODIGO"))
    , CDS_ArqVendas(dono, QStringLiteral("CDS_ArqVendas"), QStringLiteral("VENDAS"),
                    QStringLiteral("select VE.*, IM.IM_CODIGO, IM.IM_ENDERECO, CL.CL_CODIGO, CL.CL_NOME, CL2.CL_CODIGO, CL2.CL_NOME, "
                                   "CO.CO_CODIGO, CO.CO_NOME, CO2.CO_CODIGO, CO2.CO_NOME, CO2.CO_COMISSAO from VENDAS VE")
                        + ImovelComNomes("VE.VE_IMOVEL", "VE.VE_COMPRADOR")
                        + QStringLiteral(" left outer join CORRETOR CO on CO.CO_CODIGO = VE.VE_CORRETOR "
                                         "left outer join CORRETOR CO2 on CO2.CO_CODIGO = IM.IM_AGENCIADOR "
                                         "where VE.VE_EXCLUIDA <> 'N' order by VE.VE_CODIGO"))
    , cds_atendimentos(dono, QStringLiteral("cds_atendimentos"), QStringLiteral("ATENDIMENTOS"),
                       QStringLiteral("select ATD.*, TC.TC_CODIGO, TC.TC_DESCRICAO from ATENDIMENTOS ATD "
                                      "left outer join TIPOCONTATO TC on TC.TC_CODIGO = ATD.AT_TIPOCONTATO "
                                      "where ATD.AT_INTERESSADO = :PAT_INTERESSADO order by ATD.AT_DATA"))
    , cds_documentos(dono, QStringLiteral("cds_documentos"), QStringLiteral("DOCUMENT"), QStringLiteral("select * from DOCUMENT"))
    , cds_dadaptos(dono, QStringLiteral("cds_dadaptos"), QStringLiteral("DADAPTOS"), sqlDetalhe("DADAPTOS", "DA_"))
    , cds_DadCasas(dono, QStringLiteral("cds_DadCasas"), QStringLiteral("DADCASAS"), sqlDetalhe("DADCASAS", "DC_"))
    , cds_dadGalpao(dono, QStringLiteral("cds_dadGalpao"), QStringLiteral("DADGALPA"), sqlDetalhe("DADGALPA", "DG_"))
    , cds_DadLojas(dono, QStringLiteral("cds_DadLojas"), QStringLiteral("DADLOJAS"), sqlDetalhe("DADLOJAS", "DL_"))
    , cds_DadSalas(dono, QStringLiteral("cds_DadSalas"), QStringLiteral("DADSALAS"), sqlDetalhe("DADSALAS", "DS_"))
    , cds_dadterrenos(dono, QStringLiteral("cds_dadterrenos"), QStringLiteral("DADTERRE"), sqlDetalhe("DADTERRE", "DT_"))
    , cds_gravaconsulta(dono, QStringLiteral("cds_gravaconsulta"), QStringLiteral("CONSULTACPF"), QStringLiteral("select * from CONSULTACPF"))
{
}

// For each chain the columns are declared first, since field() then finds them by name to attach
// handlers and flags. The chains of CadeiasConfiguracoes are members of this same object, which is
// why the detail table's member pointers can be applied to it.
void TDM::ligarConfiguracoes()
{
    // The settings row, edited and applied by the configuration form.
    cds_configuracoes.regras.aplicarAoGravar = false;
    CampoCalculado(cds_configuracoes, "ENDERECOCOMPLETO", FieldType::String, 250);
    // "Rua A", "Centro", "Curitiba" and "PR" give "Rua A, Centro, Curitiba - PR". The separators
    // are fixed, so without a district the result is "Rua A, , Curitiba - PR".
    cds_configuracoes.onCalcFields = [](DataSet &d) {
        definir(d, "ENDERECOCOMPLETO",
                texto(d, "CF_ENDERECOIMOB") + QStringLiteral(", ") + texto(d, "CF_BAIRROIMOB") + QStringLiteral(", ")
                    + texto(d, "CF_CIDADEIMOB") + QStringLiteral(" - ") + texto(d, "CF_UFIMOB"));
    };
    // The four integer columns hold the codes that the look-ups below bind to.
    cds_configuracoes.declarar({
        {"CF_COBRANCAPORTE", FieldType::Currency, 0, nullptr, 0, FormatoValor},
        {"CF_GRUPOTAXACONTRATO", FieldType::Integer},
        {"CF_MODELORECIBOLOCCOD", FieldType::Integer},
        {"CF_MODELORECIBOPROCOD", FieldType::Integer},
        {"CF_NFSEITEMSERVICO", FieldType::Integer},
    });
    LigarCadeia(cds_configuracoes);
    LigarConsulta(cds_configuracoes, {"CF_GRUPOTAXACONTRATO", "gruplanc", "GL_CODIGO", "GL_DESCRICAO", "GRUPLANC"});
    LigarConsulta(cds_configuracoes, {"CF_MODELORECIBOLOCCOD", "document", "DC_CODIGO", "DC_DESCRICAO", "DOCUMENT"});
    // Both receipt templates are looked up in the same table. The extra name gives the second one
    // its own description field, so that it does not share DC_DESCRICAO with the contract
    // template.
    LigarConsulta(cds_configuracoes, {"CF_MODELORECIBOPROCOD", "document", "DC_CODIGO", "DC_DESCRICAO", "DOCUMENT", "DC_DESCRICAO_1"});
    LigarConsulta(cds_configuracoes, {"CF_NFSEITEMSERVICO", "nfseservico", "NS_CODIGO", "NS_DESCRICAO", "Serviço NFSE"});

    // Further collection accounts, applied by their dialog.
    Cadeia &contas = cds_configuracoes_cobranca;
    // The two password columns take their width from the stored form of the longest text that may
    // be typed, not from the typed length. The fee, the interest and the fine show four decimals:
    // 2.5 appears as 2.5000 before any locale formatting.
    contas.declarar({
        {"CC_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"CC_COBRANCACODIGOBANCO", FieldType::String, 30, "Banco"},
        {"CC_COBRANCACODIGOAGENCIA", FieldType::String, 15, "Agência"},
        {"CC_COBRANCABANCONUMEROCONTA", FieldType::String, 30, "Conta"},
        {"CC_COBRANCATAXA", FieldType::Currency, 0, "Valor da Taxa Bancária", 0, "###,###,###,##0.0000"},
        {"CC_JUROSMORA", FieldType::Currency, 0, "Juros de Mora", 0, "###,###,###,##0.0000"},
        {"CC_MULTAPERC", FieldType::Currency, 0, "Multa", 0, "###,###,###,##0.0000"},
        {"CC_PIX_FILIAL_IDPK", FieldType::Integer, 0, nullptr, 0, "0"},
        {"CC_COBRANCANUMREG", FieldType::Integer},
        {"CC_COBRANCANUMARQ", FieldType::Integer},
        {"CC_PIX_SENHA", FieldType::String, Segredos::TamanhoGuardado(Segredos::TamanhoDigitavel(QStringLiteral("CC_PIX_SENHA")))},
        {"CC_CONSULTACPFSENHA", FieldType::String,
         Segredos::TamanhoGuardado(Segredos::TamanhoDigitavel(QStringLiteral("CC_CONSULTACPFSENHA")))},
    });
    for (const char *campo : {"CC_COBRANCATAXA", "CC_JUROSMORA", "CC_MULTAPERC", "CC_PIX_FILIAL_IDPK"})
        contas.field(QString::fromLatin1(campo)).onGetText = ValorExibido;
    // Sent on to the payment provider and the credit bureau: stored
    // encrypted (Segredos), never shown.
    for (const char *campo : {"CC_PIX_SENHA", "CC_CONSULTACPFSENHA"})
        contas.field(QString::fromLatin1(campo)).onGetText = [](ds::Field &, bool) { return QString(); };
    // A run may take numbers while the account is being edited: the counters
    // do not find the row, so a save of other columns is not refused, and
    // untouched they are not written.
    for (const char *campo : {"CC_COBRANCANUMREG", "CC_COBRANCANUMARQ"}) {
        ds::Field &f = contas.field(QString::fromLatin1(campo));
        // Only this flag is removed, the others stay. Say the account was opened with
        // CC_COBRANCANUMREG at 100 and a run has since taken it to 120: a save of the fine alone
        // does not compare the 100, so it goes through and the 120 remains.
        f.setProviderFlags(f.providerFlags() & ~ds::ProviderFlags(ds::ProviderFlag::InWhere));
    }
    contas.setPacketRecords(30);
    // Wide enough for the longest label: 30 for the bank, 15 for the agency, 30 for the account
    // and 2 dashes make 77. Widening one of those columns means checking this size too.
    CampoCalculado(contas, "BANCO_AGENCIA_CONTA", FieldType::String, 80);
    contas.onCalcFields = BancoAgenciaConta;
    // Posting a row only keeps it in the chain; nothing reaches the database until the dialog
    // applies it.
    contas.regras.aplicarAoGravar = false;
    contas.regras.padroes = novaContaCobranca;
    contas.regras.chave = ChaveNova{QStringLiteral("CC_CODIGO"), {}, ChaveNova::Inicio::NosPadroes, false};
    LigarCadeia(contas);

    cds_sitemenu.declarar({
        {"SM_CODIGO", FieldType::Integer, 0, "Código", Chave},
        {"SM_DESCRICAO", FieldType::String, 51, "Descrição"},
    });
    cds_sitemenu.regras.chave = ChaveNova{QStringLiteral("SM_CODIGO")};
    LigarCadeia(cds_sitemenu);

    // Archives.
    cds_arqimoveis.declarar({{"IM_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"}});
    // The archived record shows the registry's money as the registry does.
    QStringList dinheiroImovel;
    // The names are gathered while the fields are added, because CamposDinheiro needs the same
    // list further down. A money column added to this loop is covered in both places.
    for (const char *c : {"IM_COMISSAOLOCACAO", "IM_COMISSAOVENDA", "IM_TAXA13", "IM_TAXACONTR", "IM_VALORAPROXCONDOMINIO",
                          "IM_VALORAPROXIPTU", "IM_VALORAPROXSEGURO", "IM_VALORAVALIACAOVENDA", "IM_VALORESPLOCACAO", "IM_VALORESPVENDA"}) {
        dinheiroImovel << QString::fromLatin1(c);
        cds_arqimoveis.addField(dinheiroImovel.last(), FieldType::Currency);
    }
    CampoCalculado(cds_arqimoveis, "SITE_SITUACAO", FieldType::String, 20);
    // "A" shows "PARA ALTERAR". A code that is empty or not in the table has no word and shows "EM
    // BRANCO", so the column is not left blank.
    cds_arqimoveis.onCalcFields = [](DataSet &d) {
        const QString palavra = PalavraDoCodigo(SituacaoSite, texto(d, "IM_SITESITUACAO"));
        definir(d, "SITE_SITUACAO", palavra.isEmpty() ? QStringLiteral("EM BRANCO") : palavra);
    };
    cds_arqinteressados.declarar({{"IN_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"}});
    // The calculated fields must hold the longest word of their tables: "Captação" takes 8 of
    // these 10 characters, and "já Comprou" 10 of the 15 in SITUACAO. Check the widths when a word
    // is changed.
    CampoCalculado(cds_arqinteressados, "INTERESSE", FieldType::String, 10);
    CampoCalculado(cds_arqinteressados, "SITUACAO", FieldType::String, 15);
    cds_arqinteressados.onCalcFields = PalavrasInteressado;
    // The seven Currency columns are named again in the CamposDinheiro call below; keep both lists
    // equal. SITUACAO is not calculated for contracts as it is for prospects: the statement itself
    // derives it from the end date, "NORMAL" while that is null and "ENCERRADA" once it is filled.
    cds_arqlocacoes.declarar({
        {"LO_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"LO_PROPRIETARIO", FieldType::Integer, 0, "Proprietário"},
        {"LO_VALOR", FieldType::Currency, 0, "Valor"},
        {"LO_DESCONTO", FieldType::Currency, 0, "Bonificação (%)"},
        {"LO_DESCONTOVALOR", FieldType::Currency, 0, "Bonificação"},
        {"LO_TAXAADM", FieldType::Currency, 0, "Taxa (%)"},
        {"LO_TAXAADMVALOR", FieldType::Currency, 0, "Taxa"},
        {"LO_SEGUROINCENDIOVALORCOBERTURA", FieldType::Currency, 0, "Cobertura"},
        {"LO_SEGUROINCENDIOVALORAPOLICE", FieldType::Currency, 0, "Prêmio"},
    });
    CDS_ArqVendas.declarar({{"VE_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"}});
    // ValoresDaVenda is the single list of a sale's money columns, used here for their type and
    // below for CamposDinheiro.
    for (const QString &nome : ValoresDaVenda())
        CDS_ArqVendas.declarar({{nome.toLatin1().constData(), FieldType::Currency, 0}});
    cds_arqinteressados.declarar({{"IN_VALOR_MIN", FieldType::Currency, 0, "Valor Mínimo"}, {"IN_VALOR_MAX", FieldType::Currency, 0, "Valor Máximo"}});
    for (Cadeia *c : {&cds_arqimoveis, &cds_arqinteressados, &cds_arqlocacoes, &CDS_ArqVendas})
        LigarCadeia(*c);
    // Comes after the columns were declared as Currency, which the calls rely on finding by name.
    CamposDinheiro(cds_arqimoveis, dinheiroImovel);
    CamposDinheiro(CDS_ArqVendas, ValoresDaVenda());
    CamposDinheiro(cds_arqinteressados, {QStringLiteral("IN_VALOR_MIN"), QStringLiteral("IN_VALOR_MAX")});
    CamposDinheiro(cds_arqlocacoes, {QStringLiteral("LO_VALOR"), QStringLiteral("LO_DESCONTO"), QStringLiteral("LO_DESCONTOVALOR"),
                                     QStringLiteral("LO_TAXAADM"), QStringLiteral("LO_TAXAADMVALOR"),
                                     QStringLiteral("LO_SEGUROINCENDIOVALORCOBERTURA"), QStringLiteral("LO_SEGUROINCENDIOVALORAPOLICE")});
    // Typing into the owner re-reads the contract's stored owner.
    cds_arqlocacoes.field(QStringLiteral("LO_PROPRIETARIO")).onSetText = [this](ds::Field &f, const QString &) {
        SqlQuery q(SQLConnect());
        q.setSql(QStringLiteral("SELECT CL.CL_CODIGO, CL.CL_NOME FROM CLIENTES CL WHERE CL.CL_CODIGO = :PCL_CODIGO"));
        // The query takes the value the field already holds; the typed text is an unnamed argument
        // and is not used. Nothing here assigns the field itself, so typing does not change the
        // contract's owner.
        q.setParam(QStringLiteral("PCL_CODIGO"), f.value());
        q.open();
        // With no client under that code, the shown code and name keep what they had.
        if (q.eof())
            return;
        // The statement selects CL_CODIGO and CL_NOME from three joined client rows, and the
        // numbered names tell the repeats apart. They depend on the order of the selected columns,
        // so moving one of those joins in the select list could make these lines write to another
        // person's fields.
        definir(*f.dataSet(), "CL_CODIGO_2", q.value(0));
        definir(*f.dataSet(), "CL_NOME_2", q.value(1));
    };
    // Archived sales: a refusal is undone and the record reopened, without
    // the shared step's guard for an emptied list.
    const auto aplicarVenda = [this](DataSet &) {
        // No error is tolerated. A result above 0 means the sale was refused, and the row goes
        // back to edit so that the user can correct it.
        if (CDS_ArqVendas.applyUpdates(0) > 0)
            CDS_ArqVendas.edit();
    };
    // Assigned after LigarCadeia, so these are the handlers that stand for this chain. Posting and
    // deleting share one handler, since both leave a pending change that has to be sent.
    CDS_ArqVendas.afterPost = aplicarVenda;
    CDS_ArqVendas.afterDelete = aplicarVenda;

    // Attendances of one prospect.
    cds_atendimentos.declarar({
        {"AT_INTERESSADO", FieldType::Integer, 0, "Interessado", Chave},
        {"AT_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"AT_TIPOCONTATO", FieldType::Integer, 0, "Tipo de Contato"},
    });
    // Until a prospect is chosen the parameter has no value; in SQL a comparison with null is not
    // true, so the list opens empty rather than with everyone's attendances.
    ParametroVazio(cds_atendimentos, "PAT_INTERESSADO");
    cds_atendimentos.regras.padroes = [](DataSet &d) {
        // The clock is read once for both fields. Two readings around midnight could pair the old
        // day's date with a time just after 00:00.
        const QDateTime agora = Relogio::Agora();
        definir(d, "AT_DATA", agora.date());
        definir(d, "AT_HORA", agora.time());
    };
    // Numbered within the prospect: the first of each is 1.
    cds_atendimentos.regras.codigoDoPai = CodigoDoPai{QStringLiteral("AT_INTERESSADO"), &cds_interessados, QStringLiteral("IN_CODIGO")};
    // AT_CODIGO is counted among the rows with the same AT_INTERESSADO, so the prospect's code,
    // taken from IN_CODIGO, has to be in the row first. Prospects 7 and 8 may both have an
    // attendance 1, which is why the two columns together form the key.
    cds_atendimentos.regras.chave = ChaveNova{QStringLiteral("AT_CODIGO"), {QStringLiteral("AT_INTERESSADO")}, ChaveNova::Inicio::AoIniciar, false};
    LigarCadeia(cds_atendimentos);
    LigarConsulta(cds_atendimentos, {"AT_TIPOCONTATO", "tipocontato", "TC_CODIGO", "TC_DESCRICAO", "TIPOCONTATO"});

    // Document templates.
    cds_documentos.declarar({{"DC_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"},
                             {"DC_SIGLA", FieldType::String, 2, "Sigla", Obrigatorio},
                             {"DC_NOME", FieldType::String, 250, "Nome", Obrigatorio},
                             {"DC_DESCRICAO", FieldType::String, 51, "Descrição", Obrigatorio},
                             {"DC_TIPO", FieldType::String, 1, "Tipo"}});
    CampoCalculado(cds_documentos, "TIPO", FieldType::String, 30).setDisplayLabel(QStringLiteral("Dados"));
    // Calculated from the letter in DC_TIPO, so "P" shows "Propostas"; the word is not stored.
    cds_documentos.onCalcFields = [](DataSet &d) { definir(d, "TIPO", PalavraDoCodigo(TipoDocumento, texto(d, "DC_TIPO"))); };
    // A new template starts as "L" and therefore shows "Locação" until another type is chosen.
    cds_documentos.regras.padroes = [](DataSet &d) { definir(d, "DC_TIPO", QStringLiteral("L")); };
    cds_documentos.regras.chave = ChaveNova{QStringLiteral("DC_CODIGO")};
    LigarCadeia(cds_documentos);

    // The details of one property, one row per type table.
    for (const DetalheImovel &detalhe : DetalhesImovel) {
        // Picks this object's chain for the row. The loop variable is a reference into
        // DetalhesImovel, so what padroesDetalhe captures outlives the loop.
        Cadeia &c = this->*detalhe.cadeia;
        // The key column of the type, for example DA_IMOVEL for apartments. It is captured by
        // value in the rule below, because this local ends with each turn of the loop.
        const QString imovel = QString::fromLatin1(detalhe.prefixo) + QStringLiteral("IMOVEL");
        c.declarar({{imovel.toLatin1().constData(), FieldType::Integer, 0, "Imóvel", Chave}});
        // A null that still carries the integer type: opened before a property is chosen, the
        // statement finds no row, and the parameter's type is already known.
        c.setParam(QStringLiteral("P") + imovel, QVariant(QMetaType::fromType<int>()));
        c.regras.padroes = padroesDetalhe(detalhe);
        // Saved from the property screen without its code: the property being edited.
        c.regras.antesDeGravar = [this, imovel](DataSet &d) {
            // Only an empty code is filled, from the current row of cds_imoveis; a code already
            // set is kept. Without it the detail row would have no property to belong to, and the
            // statement, which selects by that column, would not find it again.
            if (d.field(imovel).isNull())
                d.field(imovel).setValue(cds_imoveis.field(QStringLiteral("IM_CODIGO")).value());
        };
        LigarCadeia(c);
    }

    // The CPF look-up log: the key before posting, no required fields.
    cds_gravaconsulta.declarar({
        {"CC_CODIGO", FieldType::Integer, 0, "Código", Chave},
        {"CC_DATACONSULTA", FieldType::Date, 0, "Data Consulta"},
        {"CC_NOME", FieldType::String, 51, "Nome"},
        {"CC_NOMEMAE", FieldType::String, 51, "Nome da Mãe"},
        {"CC_DATANASC", FieldType::Date, 0, "Data Nasc."},
        {"CC_SITUACAODOCUMENTO", FieldType::String, 30, "Situação"},
        {"CC_TOTALOCORRENCIAS", FieldType::String, 10, "Ocorrências"},
        {"CC_MENSAGEM", FieldType::String, 30, "Mensagem"},
    });
    // This CC_CODIGO belongs to CONSULTACPF. The collection accounts use the same prefix and the
    // same key name in another table, so a field name alone does not tell which chain is meant.
    cds_gravaconsulta.regras.chave = ChaveNova{QStringLiteral("CC_CODIGO"), {}, ChaveNova::Inicio::Nenhum};
    // A look-up may come back without some data, such as the mother's name, and the row can still
    // be logged.
    cds_gravaconsulta.regras.camposObrigatorios = false;
    LigarCadeia(cds_gravaconsulta);
}
