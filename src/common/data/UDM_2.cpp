// The second data module's chains: their SQL, parameters and packets, the
// fields screens rely on, the loading notice, the new collection account, the
// phone defaults and the calculated texts.
#include "common/data/UDM_2.h"

#include "common/data/AvisoCarregando.h"
#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"

#include <tuple>
#include <utility>

using ds::DataSet;
using ds::FieldType;

namespace {

// Key column and required at once. The technical codes of the two phone lists use DefCampo::Chave
// alone instead, so they are keys that are not marked as required.
constexpr auto Chave = DefCampo::Chave | DefCampo::Obrigatorio;
constexpr auto Obrigatorio = DefCampo::Obrigatorio;

// More than 100 rows after opening, or any further packet: 200 ms of notice.
constexpr AvisoCarregando Aviso{100, 200};

// One row describes one chain, and the table is walked twice: criarCadeias creates a chain from
// each row, and ligarRegras reads the rows again to decide which chains get the loading notice.
// Fields, key rules and calculated texts are not part of the row; they are added afterwards
// through the named member.
struct DefCadeia
{
    Cadeia *TDM_2::*membro;
    const char *nome;
    const char *tabela;
    const char *sql;
    // Has to match the :name written in sql. A nullptr makes criarCadeias skip the parameter, as
    // for the queries that read a whole table.
    const char *parametro;  // one integer parameter, or none
    // Also decides the loading notice: ligarRegras attaches its handlers only where this is above
    // zero, so changing a row from 30 to -1 silences the notice for that chain as well.
    int pacote;             // rows per packet; -1 all at once
};

// clang-format off
const DefCadeia Cadeias[] = {
    {&TDM_2::cds_relprotocolos, "cds_relprotocolos", "PROTOCOLOS",
     "select PR.*, CL.CL_NOME, CL1.CL_NOME, US.US_USUARIO from PROTOCOLOS PR "
     "left outer join CLIENTES CL on CL.CL_CODIGO = PR.PR_REMETENTE "
     "left outer join CLIENTES CL1 on CL1.CL_CODIGO = PR.PR_DESTINATARIO "
     "left outer join USUARIO US on US.US_CODIGO = PR.PR_USUARIO", nullptr, -1},
    {&TDM_2::Cds_DataVistoria, "Cds_DataVistoria", "VISTORIA",
     "SELECT DISTINCT VI_CODIGO, VI_DATA, VI_IMOVEL FROM VISTORIA\n WHERE VI_IMOVEL = :vi_imovel", "vi_imovel", 30},
    {&TDM_2::cds_DataVistoriaSaida, "cds_DataVistoriaSaida", "VISTORIASAIDA",
     "SELECT DISTINCT VS_CODIGO, VS_DATA, VS_IMOVEL FROM VISTORIASAIDA\n WHERE VS_IMOVEL = :vs_imovel", "vs_imovel", 30},
    {&TDM_2::cds_VendascontasreceberParc, "cds_VendascontasreceberParc", "CONTASRECEBERPARC",
     "select * from CONTASRECEBERPARC", nullptr, 50},
    {&TDM_2::cds_interessadosemail, "cds_interessadosemail", "INTERESSADOCORRETORES",
     "SELECT * FROM INTERESSADOCORRETORES", nullptr, -1},
    {&TDM_2::cds_emailcli, "cds_emailcli", "CENTRALEMAIL",
     "SELECT * FROM CENTRALEMAIL\n WHERE CE_CLIENTES = :ce_clientes ORDER BY CE_CODIGO DESC", "ce_clientes", 30},
    {&TDM_2::cds_imoveispontosfortes, "cds_imoveispontosfortes", "IMOVEISPONTOSFORTES",
     "SELECT IP_IMOVEL, IP_ITEM, IP_PONTOSFORTES FROM IMOVEISPONTOSFORTES \nWHERE \n IP_IMOVEL = :ip_imovel  ORDER BY IP_ITEM DESC",
     "ip_imovel", 30},
    {&TDM_2::cds_recibproFiltro, "cds_recibproFiltro", "RECIBPRO",
     "select RP.*, CL.CL_NOME from RECIBPRO RP left outer join CLIENTES CL ON CL.CL_CODIGO = RP.RP_PROPIETARIO\n"
     " WHERE RP_IMOVEL = :rp_imovel ORDER BY RP_DATAPGTO DESC", "rp_imovel", 30},
    {&TDM_2::cds_DReProFiltro, "cds_DReProFiltro", "DREPRO",
     "select * from DREPRO where DRP_RECIBO = :drp_recibo ORDER BY DRP_ITEM", "drp_recibo", 30},
    {&TDM_2::cds_lancimovel, "cds_lancimovel", "LANCPRO",
     "select LP.*, CL.CL_NOME, CL.CL_CODIGO, CL1.CL_NOME, CL1.CL_CODIGO from LANCPRO LP "
     "left outer join IMOVEIS IM on IM.IM_CODIGO = LP.LP_IMOVEL "
     "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
     "left outer join CLIENTES CL1 on CL1.CL_CODIGO = LP.LP_PARTICIPANTE "
     "where LP.LP_IMOVEL = :lp_imovel order by LP.LP_VENCIMENTO", "lp_imovel", 30},
    {&TDM_2::cds_atendimentosat, "cds_atendimentosat", "ATENDIMENTOS",
     "select A.*, TC.TC_CODIGO, TC.TC_DESCRICAO, IM.IM_ENDERECO from ATENDIMENTOS A "
     "left outer join TIPOCONTATO TC on TC.TC_CODIGO = A.AT_TIPOCONTATO "
     "left outer join IMOVEIS IM on IM.IM_CODIGO = A.AT_IMOVEL "
     "where A.AT_INTERESSADO = :at_interessado order by A.AT_DATA desc, A.AT_HORA desc, A.AT_CODIGO desc",
     "at_interessado", 30},
    {&TDM_2::cds_interessadosat, "cds_interessadosat", "INTERESSADOS",
     "select IR.IN_CODIGO, IR.IN_NOME, IR.IN_FONE, IR.IN_CELULAR, IR.IN_EMAIL, IR.IN_EXCLUIDO, "
     "max(A.AT_DATA) as ULTIMOATENDIMENTO from INTERESSADOS IR "
     "inner join ATENDIMENTOS A on A.AT_INTERESSADO = IR.IN_CODIGO "
     "group by IR.IN_CODIGO, IR.IN_NOME, IR.IN_FONE, IR.IN_CELULAR, IR.IN_EMAIL, IR.IN_EXCLUIDO order by IR.IN_NOME",
     nullptr, 30},
    {&TDM_2::cds_corretores, "cds_corretores", "INTERESSADOCORRETORES",
     "select IC.*, CO.CO_CODIGO, CO.CO_NOME from INTERESSADOCORRETORES IC "
     "inner join CORRETOR CO on CO.CO_CODIGO = IC.IC_CORRETOR "
     "where IC.IC_INTERESSADO = :ic_interessado order by CO.CO_NOME", "ic_interessado", 30},
    {&TDM_2::cds_ofertaimoveis, "cds_ofertaimoveis", "OFERTAIMOVEIS", "SELECT * FROM OFERTAIMOVEIS", nullptr, -1},
    {&TDM_2::cds_vendascompsecundarios, "cds_vendascompsecundarios", "VENDACOMPRADORESSECUNDARIOS",
     "select * from VENDACOMPRADORESSECUNDARIOS", nullptr, 30},
    {&TDM_2::cds_vendasVendedsecundarios, "cds_vendasVendedsecundarios", "VENDAVENDEDORESSECUNDARIOS",
     "SELECT * FROM VENDAVENDEDORESSECUNDARIOS", nullptr, 30},
    {&TDM_2::cds_nfseconfiguracoesavancadas, "cds_nfseconfiguracoesavancadas", "NFSECONFIGURACAO_AVANCADA",
     "SELECT * FROM NFSECONFIGURACAO_AVANCADA", nullptr, -1},
    {&TDM_2::cds_cobrancaBancaria, "cds_cobrancaBancaria", "CONFIGURACOES_COBRANCA",
     "select CC_CODIGO, CC_RAZAOIMOB, CC_ENDERECOIMOB, CC_BAIRROIMOB, CC_CIDADEIMOB, CC_UFIMOB, CC_CNPJ, CC_CPFRESP, "
     "CC_CEPIMOB, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, CC_COBRANCADIGITOAGENCIA, "
     "CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_AGENCIA "
     "from CONFIGURACOES_COBRANCA WHERE CC_GERARCOBRANCA <> 'S'", nullptr, 30},
    {&TDM_2::cds_cliente_telefones, "cds_cliente_telefones", "CLIENTESTELEFONES",
     "SELECT * FROM CLIENTESTELEFONES \nWHERE \nCT_CLIENTE = :ct_cliente", "ct_cliente", 30},
    {&TDM_2::cds_interessadosTelefones, "cds_interessadosTelefones", "INTERESSADOSTELEFONES",
     " SELECT * FROM INTERESSADOSTELEFONES \n WHERE IT_CLIENTE = :it_cliente\n order by IT_NOME", "it_cliente", 30},
    {&TDM_2::cds_fechamento, "cds_fechamento", "FECHAMENTOSISTEMA",
     "SELECT * FROM FECHAMENTOSISTEMA WHERE NOT (FS_TEMPORESTANTE IS NULL) AND (FS_TEMPORESTANTE <> '')", nullptr, -1},
};
// clang-format on

const char *const MascaraData = "!99/99/0000;1;_";

// A prospect's broker (both lists over INTERESSADOCORRETORES).
const DefCampo CamposInteressadoCorretor[] = {
    {"IC_INTERESSADO", FieldType::Integer, 0, "Interessado", Chave},
    {"IC_CORRETOR", FieldType::Integer, 0, "Corretor", Chave},
};

// Trimmed, so that a column holding only blanks compares as empty and a padded flag still equals
// its single letter.
QString texto(const DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString().trimmed();
}

} // namespace

TDM_2 *DM_2 = nullptr;

// The order matters: ligarRegras dereferences the members that criarCadeias fills, and DM_2 is set
// last, so code reading the pointer finds a module whose chains and rules are complete.
TDM_2::TDM_2(TDM &dm, QObject *parent)
    : ModuloDados(dm, parent)
{
    setObjectName(QStringLiteral("DM_2"));
    criarCadeias();
    ligarRegras();
    // criarCadeias gives each chain the connection current at construction. When the main module
    // announces another one, the chains must be bound again, or they would go on using the earlier
    // connection.
    connect(&dm, &TDM::conexaoTrocada, this, &TDM_2::ligarAoBanco);
    DM_2 = this;
}

TDM_2::~TDM_2()
{
    // Cleared only while it still points here; if another instance has taken over the pointer
    // since, destroying this one must not erase it.
    if (DM_2 == this)
        DM_2 = nullptr;
}

// Works in two passes: the loop creates every chain of the table in the same way, then the named
// members get their declared and calculated fields. The second pass depends on the first, since it
// goes through those members. cds_interessadosat and cds_fechamento get no declarations here.
void TDM_2::criarCadeias()
{
    for (const DefCadeia &def : Cadeias) {
        auto *c = new Cadeia(this, QString::fromLatin1(def.nome), QString::fromLatin1(def.tabela), QString::fromLatin1(def.sql));
        c->dst().setDatabase(SQLConnect());
        if (def.parametro)
            ParametroVazio(*c, def.parametro);
        c->setPacketRecords(def.pacote);
        // Writes the new chain into the member the row points to. A table row without its own
        // member, or two rows naming the same one, would leave a chain that no named member
        // reaches.
        this->*def.membro = c;
    }

    cds_relprotocolos->declarar({{"PR_CODIGO", FieldType::Integer, 0, "Código", Chave}});
    CampoCalculado(*cds_relprotocolos, "PR_NOME_REMETENTE", FieldType::String, 120);
    CampoCalculado(*cds_relprotocolos, "PR_NOME_DESTINATARIO", FieldType::String, 120);
    Cds_DataVistoria->declarar({
        {"VI_CODIGO", FieldType::Integer, 0, "Vistoria", Chave},
        {"VI_DATA", FieldType::Date, 0, "Data", 0, nullptr, MascaraData},
        {"VI_IMOVEL", FieldType::Integer, 0, "Imóvel", Chave},
    });
    cds_DataVistoriaSaida->declarar({
        {"VS_CODIGO", FieldType::Integer, 0, "Vistoria", Chave},
        {"VS_DATA", FieldType::Date, 0, "Data", 0, nullptr, MascaraData},
        {"VS_IMOVEL", FieldType::Integer, 0, "Imóvel", Chave},
    });
    cds_VendascontasreceberParc->declarar({
        {"CP_CONTA", FieldType::Integer, 0, "Conta", Chave, "00000"},
        {"CP_PARCELA", FieldType::Integer, 0, "Parcela", Chave, "00"},
        {"CP_VALOR", FieldType::Currency, 0, "Valor"},
        {"CP_VALORQUITADO", FieldType::Currency},
        {"CP_ACRESCIMO", FieldType::Currency},
        {"CP_DESCONTO", FieldType::Currency},
    });
    TDM::CamposDinheiro(*cds_VendascontasreceberParc, {"CP_VALOR", "CP_VALORQUITADO", "CP_ACRESCIMO", "CP_DESCONTO"});
    cds_interessadosemail->declarar(CamposInteressadoCorretor);
    cds_emailcli->declarar({{"CE_CODIGO", FieldType::Integer, 0, "Código", Chave}});
    // Filled by cds_emailcliCalcFields. The longer of its two texts, AGUARDANDO, has 10 characters
    // and so fits the width of 11; a longer state would need a wider field.
    cds_emailcli->addField(QStringLiteral("Situação"), FieldType::String, 11, ds::FieldKind::Calculated);
    cds_imoveispontosfortes->declarar({
        {"IP_IMOVEL", FieldType::Integer, 0, "Imóvel", Chave},
        {"IP_ITEM", FieldType::Integer, 0, "Item", Chave},
        {"IP_PONTOSFORTES", FieldType::String, 3000, "Pontos Fortes"},
    });
    cds_recibproFiltro->declarar({
        {"RP_CODIGO", FieldType::Integer, 0, "Recibo", Chave},
        {"RP_VALORPAGO", FieldType::Currency, 0, "Valor Pago"},
    });
    // CamposDinheiro works from the names passed to it, so a further currency column must be
    // listed in this call as well as declared above.
    TDM::CamposDinheiro(*cds_recibproFiltro, {"RP_VALORPAGO"});
    cds_DReProFiltro->declarar({
        {"DRP_RECIBO", FieldType::Integer, 0, "Recibo", Chave},
        {"DRP_ITEM", FieldType::Integer, 0, "Item", Chave},
        {"DRP_VALOR", FieldType::Currency, 0, "Valor"},
        {"DRP_VALORPAGO", FieldType::Currency, 0, "Valor Pago"},
    });
    TDM::CamposDinheiro(*cds_DReProFiltro, {"DRP_VALOR", "DRP_VALORPAGO"});
    cds_lancimovel->declarar({
        {"LP_CODIGO", FieldType::Integer, 0, "Código", Chave},
        {"LP_VALOR", FieldType::Currency, 0, "Valor"},
    });
    TDM::CamposDinheiro(*cds_lancimovel, {"LP_VALOR"});
    // Both fields are filled by cds_lancimovelCalcFields, which picks either the entry's
    // participant or the property's owner.
    CampoCalculado(*cds_lancimovel, "PRO_CODIGO", FieldType::Integer);
    CampoCalculado(*cds_lancimovel, "PRO_NOME", FieldType::String, 150);
    cds_atendimentosat->declarar({
        {"AT_INTERESSADO", FieldType::Integer, 0, "Interessado", Chave},
        {"AT_CODIGO", FieldType::Integer, 0, "Código", Chave},
    });
    cds_corretores->declarar(CamposInteressadoCorretor);
    cds_ofertaimoveis->declarar({
        {"OI_CODIGO", FieldType::Integer, 0, "Código", Chave},
        {"OI_MESREF", FieldType::String, 5, "Mês", Chave},
        {"OI_QTDE", FieldType::Integer, 0, "Quantidade"},
    });
    cds_vendascompsecundarios->declarar({
        {"VCS_VENDA", FieldType::Integer, 0, "Venda", Chave},
        {"VCS_PROPRIETARIO", FieldType::Integer, 0, "Comprador", Chave},
    });
    // Filled row by row by nomeSecundario from VCS_PROPRIETARIO, because this chain's SELECT reads
    // its own table only and brings no client name.
    CampoCalculado(*cds_vendascompsecundarios, "NOME", FieldType::String, 60);
    cds_vendasVendedsecundarios->declarar({
        {"VVS_VENDA", FieldType::Integer, 0, "Venda", Chave},
        {"VVS_PROPRIETARIO", FieldType::Integer, 0, "Vendedor", Chave},
    });
    CampoCalculado(*cds_vendasVendedsecundarios, "NOME", FieldType::String, 60);
    cds_nfseconfiguracoesavancadas->declarar({
        {"NCA_AGENCIA", FieldType::Integer, 0, "Agência", Chave},
        {"NCA_RELACAO", FieldType::String, 1, "Relação", Chave},
    });
    // Gathers each name as the loop declares it, so the list handed to CamposDinheiro cannot drift
    // from the declared columns. A new amount is added in one place, the loop's list.
    QStringList retencoes;
    for (const char *campo : {"NCA_PIS", "NCA_INSS", "NCA_CSLL", "NCA_COFINS", "NCA_IR", "NCA_DEDUCOES", "NCA_BASECALCULO",
                              "NCA_ISSRETIDOVALOR", "NCA_OUTRASRETENCOES", "NCA_DESCCONDICIONADO", "NCA_DESCINCONDICIONADO"}) {
        cds_nfseconfiguracoesavancadas->declarar({{campo, FieldType::Currency}});
        retencoes << QString::fromLatin1(campo);
    }
    TDM::CamposDinheiro(*cds_nfseconfiguracoesavancadas, retencoes);
    cds_cobrancaBancaria->declarar({
        {"CC_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"},
        {"CC_RAZAOIMOB", FieldType::String, 50, "Razão Social", Obrigatorio},
        {"CC_ENDERECOIMOB", FieldType::String, 50, "Endereço", Obrigatorio},
        {"CC_CIDADEIMOB", FieldType::String, 50, "Cidade", Obrigatorio},
    });
    // The two phone tables have the same columns apart from the prefix, so one loop declares both:
    // "CT_" with "FONE" gives CT_FONE, "IT_" gives IT_FONE. The owner column ends in CLIENTE in
    // both tables, also where the owner is a prospect; only its title differs.
    for (const auto &[fones, prefixo, dono] : {std::tuple{cds_cliente_telefones, "CT_", "Cliente"},
                                               std::tuple{cds_interessadosTelefones, "IT_", "Interessado"}}) {
        // Returns a temporary byte array. The constData pointers taken from it below stay valid
        // only until the declarar call ends, so they must not be kept in a variable for later use.
        const auto nome = [prefixo](const char *coluna) { return QByteArray(prefixo) + coluna; };
        fones->declarar({
            {nome("CLIENTE").constData(), FieldType::Integer, 0, dono, Obrigatorio},
            {nome("NOME").constData(), FieldType::String, 100, "Nome"},
            {nome("FONE").constData(), FieldType::String, 11, "Telefone"},
            {nome("CELULARFIXO").constData(), FieldType::String, 1, "Celular/Fixo"},
        });
    }
}

// Sets the key and default rules first, then links the edited chains to the main module, then
// attaches the event handlers. The two lists of secondary buyers and sellers must come after the
// general loop, because they replace the afterOpen which that loop gives them.
void TDM_2::ligarRegras()
{
    // The lists screens edit post at once, as the main module's do.
    cds_cobrancaBancaria->regras.chave = ChaveNova{QStringLiteral("CC_CODIGO"), {}, ChaveNova::Inicio::NosPadroes, false};
    cds_cobrancaBancaria->regras.padroes = [this](DataSet &d) { cds_cobrancaBancariaNewRecord(d); };
    cds_cliente_telefones->regras.padroes = [this](DataSet &d) { cds_cliente_telefonesNewRecord(d); };
    // A technical key: two equal phones of a client are two rows, each deleted alone.
    cds_cliente_telefones->declarar({{"CT_CODIGO", FieldType::Integer, 0, "Código", DefCampo::Chave}});
    // With the key alone identifying a row, an update or delete looks for CT_CODIGO and ignores
    // the other columns. Two rows with the same client and phone but codes 7 and 8 stay distinct:
    // deleting 7 leaves 8. This relies on CT_CODIGO being declared as key just above; CT_CLIENTE
    // is required but not a key.
    cds_cliente_telefones->dsp().setUpdateMode(ds::Provider::UpdateMode::KeyOnly);
    cds_cliente_telefones->regras.chave = ChaveNova{QStringLiteral("CT_CODIGO"), {}, ChaveNova::Inicio::Nenhum};
    cds_interessadosTelefones->regras.padroes = [this](DataSet &d) { cds_interessadosTelefonesNewRecord(d); };
    cds_interessadosTelefones->declarar({{"IT_CODIGO", FieldType::Integer, 0, "Código", DefCampo::Chave}});
    // Same arrangement as for the clients' phones, with IT_CODIGO telling equal rows apart.
    cds_interessadosTelefones->dsp().setUpdateMode(ds::Provider::UpdateMode::KeyOnly);
    cds_interessadosTelefones->regras.chave = ChaveNova{QStringLiteral("IT_CODIGO"), {}, ChaveNova::Inicio::Nenhum};
    // A property's strong points are numbered within it.
    cds_imoveispontosfortes->regras.codigoDoPai = CodigoDoPai{QStringLiteral("IP_IMOVEL"), &DM.cds_imoveis, QStringLiteral("IM_CODIGO")};
    // The second argument limits the count to rows of the same IP_IMOVEL, so items of property 13
    // do not affect the next number of property 12. The property code itself comes from the
    // codigoDoPai rule above.
    cds_imoveispontosfortes->regras.chave = ChaveNova{QStringLiteral("IP_ITEM"), {QStringLiteral("IP_IMOVEL")}, ChaveNova::Inicio::AoIniciar, false};
    // Chains that screens edit have to be named here; those left out carry no key or default rule
    // in this method.
    for (Cadeia *c : {cds_VendascontasreceberParc, cds_imoveispontosfortes, cds_vendascompsecundarios, cds_vendasVendedsecundarios,
                      cds_nfseconfiguracoesavancadas, cds_cobrancaBancaria, cds_cliente_telefones, cds_interessadosTelefones})
        DM.LigarCadeia(*c);

    for (const DefCadeia &def : Cadeias) {
        Cadeia *c = this->*def.membro;
        // A chain fetched all at once has no further packet to announce, so it gets neither
        // handler.
        if (def.pacote <= 0)
            continue;
        // The two handlers carry the name of cds_cobrancaBancaria but serve every chain with a
        // packet size; the DataSet argument tells them which chain is meant.
        c->afterOpen = [this](DataSet &d) { cds_cobrancaBancariaAfterOpen(d); };
        c->onBeforeGetRecords = [this](DataSet &d) { cds_cobrancaBancariaBeforeGetRecords(d); };
    }

    cds_emailcli->onCalcFields = cds_emailcliCalcFields;
    cds_lancimovel->onCalcFields = cds_lancimovelCalcFields;
    // One loop for both lists, which differ only in the column holding the client code. That
    // column name is captured by value as a QString, since the handler runs long after the loop
    // variables are gone.
    for (const auto &[lista, campo] : {std::pair{cds_vendascompsecundarios, "VCS_PROPRIETARIO"},
                                       std::pair{cds_vendasVendedsecundarios, "VVS_PROPRIETARIO"}}) {
        lista->onCalcFields = [this, campo = QString::fromLatin1(campo)](DataSet &d) { nomeSecundario(d, campo); };
        // Names are read again for every opening.
        lista->afterOpen = [this](DataSet &d) {
            // Must come before recalc. Rows calculated while the list was opening may have taken
            // names from the previous opening; dropping this list's cache first makes recalc read
            // them again. If client 15 was renamed between two openings, recalculating with the
            // old cache would still show the former name.
            m_nomes.remove(&d);
            d.recalc();
            // This handler replaces the one set by the general loop, so it has to call the loading
            // notice itself.
            cds_cobrancaBancariaAfterOpen(d);
        };
    }
}

void TDM_2::ligarAoBanco()
{
    LigarCadeias(*this, SQLConnect());
}

void TDM_2::cds_cobrancaBancariaAfterOpen(DataSet &d)
{
    // MostrarCarregando is passed at the time of the event, not copied when the handler is
    // attached, so a callback assigned after construction is still used.
    Aviso.aoAbrir(d, MostrarCarregando);
}

void TDM_2::cds_cobrancaBancariaBeforeGetRecords(DataSet &d)
{
    Aviso.antesDoPacote(d, MostrarCarregando);
}

// The key (largest + 1 over the whole table) comes with these defaults from
// the shared step, and is read again before the post: the settings' own
// collection-account chain numbers the same column.
void TDM_2::cds_cobrancaBancariaNewRecord(DataSet &d)
{
    d.field(QStringLiteral("CC_COBRANCACODIGOBANCO")).setValue(QStringLiteral("748 - Sicredi"));
    // The list's own query keeps rows with CC_GERARCOBRANCA <> 'S'. In SQL a null does not satisfy
    // that comparison, so without this N a new account would be saved but missing at the next
    // opening.
    d.field(QStringLiteral("CC_GERARCOBRANCA")).setValue(QStringLiteral("N"));
    d.field(QStringLiteral("CC_CONTAPADRAO")).setValue(QStringLiteral("N"));
}

namespace {

// The code of the current record of one of the main module's chains, null
// when it is closed or empty.
QVariant codigoAtual(const ds::ClientDataSet *d, const char *campo)
{
    // The null pointer case arises for chains looked up by object name, where findChild may find
    // nothing. In all three cases the result is an empty QVariant, so the caller sets a null code
    // instead of reading a record that is not there.
    if (!d || !d->isActive() || d->isEmpty())
        return {};
    return d->field(QString::fromLatin1(campo)).value();
}

} // namespace

// A new phone starts with C in CT_CELULARFIXO and belongs to the client that is current in the
// main module at that moment. With no client open, CT_CLIENTE is set to null although it is
// declared required, so the client must be opened first.
void TDM_2::cds_cliente_telefonesNewRecord(DataSet &d)
{
    d.field(QStringLiteral("CT_CELULARFIXO")).setValue(QStringLiteral("C"));
    d.field(QStringLiteral("CT_CLIENTE")).setValue(codigoAtual(&DM.cds_clientes, "CL_CODIGO"));
}

void TDM_2::cds_interessadosTelefonesNewRecord(DataSet &d)
{
    d.field(QStringLiteral("IT_CELULARFIXO")).setValue(QStringLiteral("C"));
    // The prospects' chain is found by its object name among the main module's direct children.
    // Renaming it or giving it another parent would still compile, but new phones would then get a
    // null owner.
    d.field(QStringLiteral("IT_CLIENTE")).setValue(codigoAtual(DM.findChild<ds::ClientDataSet *>(QStringLiteral("cds_interessados"), Qt::FindDirectChildrenOnly),
                                                                 "IN_CODIGO"));
}

// A message counts as waiting if its flag is N, whatever the dates say, or if it has neither a
// sending date nor a time. Flag S with no date but the time 10:30 gives ENVIADO; flag S with both
// missing gives AGUARDANDO.
void TDM_2::cds_emailcliCalcFields(DataSet &d)
{
    const bool aguardando = texto(d, "CE_ENVIADO") == QLatin1String("N")
                            || (d.field(QStringLiteral("CE_DATAENVIO")).isNull() && texto(d, "CE_HORAENVIO").isEmpty());
    d.field(QStringLiteral("Situação")).setValue(aguardando ? QStringLiteral("AGUARDANDO") : QStringLiteral("ENVIADO"));
}

void TDM_2::cds_lancimovelCalcFields(DataSet &d)
{
    ds::Field &codigo = d.field(QStringLiteral("PRO_CODIGO"));
    ds::Field &nome = d.field(QStringLiteral("PRO_NOME"));
    // The SELECT brings CL_CODIGO and CL_NOME twice, first for the owner and then for the
    // participant; the second pair carries the suffix _1. Trying _1 first gives the participant
    // precedence, with the owner as fallback. Changing the column order in the SQL would swap the
    // two roles without any error.
    for (const char *sufixo : {"_1", ""}) {
        const ds::Field &cliente = d.field(QStringLiteral("CL_CODIGO") + QLatin1String(sufixo));
        // Tests the joined client's code, not LP_PARTICIPANTE, so a participant code with no
        // matching client also falls back to the owner.
        if (!cliente.isNull()) {
            codigo.setValue(cliente.value());
            nome.setValue(d.field(QStringLiteral("CL_NOME") + QLatin1String(sufixo)).value());
            return;
        }
    }
    // Reached when neither join found a client; both fields are emptied so that they hold no
    // earlier value.
    codigo.clear();
    nome.clear();
}

// Looks up one client by a code given as text and returns a null string for everything that yields
// no name: text that is not a number, an unknown code or a failed query. Callers cannot tell these
// cases apart.
QString TDM_2::NomeCliente(const QString &codigo) const
{
    bool ok = false;
    // " 42 " is read as 42, while an empty text, "12a" or a number beyond the int range leaves ok
    // false and returns before any query is run.
    const int numero = codigo.trimmed().toInt(&ok);
    if (!ok)
        return {};
    try {
        SqlQuery q(SQLConnect());
        q.setSql(QStringLiteral("Select CL_NOME FROM CLIENTES WHERE CL_CODIGO = :CL_CODIGO"));
        q.setParam(QStringLiteral("CL_CODIGO"), numero);
        q.open();
        return q.eof() ? QString() : q.value(0).toString();
    } catch (const std::exception &) {
        // The lookup runs while rows are being calculated, so a database error leaves the name
        // blank instead of stopping the list.
        return {};
    }
}

// Runs for each calculated row, so names are cached per list and client code: 40 rows with 3
// different codes cost 3 queries. Blank results are cached too, including those from a failed
// query, and stay until the list is opened again and its afterOpen drops the cache.
void TDM_2::nomeSecundario(DataSet &d, const QString &campoCliente)
{
    const QString codigo = d.field(campoCliente).asString();
    // Creates an empty cache on the list's first row. The dataset's address is the key, so the
    // buyers' and sellers' lists stay separate and each can be dropped without touching the other.
    QHash<QString, QString> &nomes = m_nomes[&d];
    auto it = nomes.constFind(codigo);
    if (it == nomes.constEnd())
        it = nomes.insert(codigo, NomeCliente(codigo));
    d.field(QStringLiteral("NOME")).setValue(*it);
}
