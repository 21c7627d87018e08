// The look-up lists: SQL of each, packets, the loading notice, money texts and
// the calculated fields of the listings and the collection accounts.
#include "common/UDMSearch.h"

#include "common/PalavrasCodigo.h"
#include "common/UDM.h"

#include <span>
#include <utility>

using ds::DataSet;
using ds::FieldType;

namespace {

// Lists with more rows than this show the loading notice when they open.
constexpr int LinhasSemAviso = 30;
constexpr int TempoAviso = 250;
const char *const FormatoImovel = "###,###,##0.00";
const char *const FormatoComissao = "###,###,###,##0.00";

// A look-up by name: every column where the upper-cased `campo` contains the
// upper-cased text (or begins with it), and the extra condition, by `campo`.
struct ListaNome
{
    // A pointer to member lets one loop in the constructor create and assign all the lists of the
    // table below.
    Cadeia *TDMSearch::*membro;
    const char *nome;
    const char *tabela;
    // Also names the query's parameter: the list on CI_NOME is filtered through PCI_NOME, so
    // changing the column changes the parameter its callers must set.
    const char *campo;
    // Appended after " and " without brackets of its own, so a condition with an "or" at its top
    // level has to bring them. It must not be null, as its first character is read to see whether
    // it is empty.
    const char *condicao = "";
    // Rows per packet; zero or less keeps the dataset's default and leaves the list without the
    // loading notice.
    int pacote = -1;
    const char *colunas = "*";
    const char *origem = nullptr;  // FROM text when it joins other tables
    bool doInicio = false;
    bool ordenar = true;
};

// The outer join keeps a district in the list even when its city code matches no city.
const char *const BairroComCidade = "BAIRROS BA left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE";

// The entries are positional, so a later member can be set only by writing out those before it:
// cds_procura_condominios repeats the defaults up to origem just to switch doInicio on.
const ListaNome ListasNome[] = {
    {&TDMSearch::cds_procura_cidades, "cds_procura_cidades", "CIDADES", "CI_NOME"},
    {&TDMSearch::cds_procura_bairros, "cds_procura_bairros", "BAIRROS", "BA_NOME", "", 30,
     "BA.*, CI.CI_CODIGO, CI.CI_NOME, CI.CI_CEP, CI.CI_ESTADO", BairroComCidade},
    {&TDMSearch::cds_bairros, "cds_bairros", "BAIRROS", "BA_NOME", "", 30, "BA.*, CI.CI_NOME", BairroComCidade},
    {&TDMSearch::cds_clientes, "cds_clientes", "CLIENTES", "CL_NOME", "", 30},
    {&TDMSearch::cds_propietarios, "cds_propietarios", "CLIENTES", "CL_NOME", "CL_PROPIETARIO = 'S' and CL_EXCLUIDO <> 'S'", 50},
    {&TDMSearch::cds_locatarios, "cds_locatarios", "CLIENTES", "CL_NOME", "CL_LOCATARIO = 'S' and CL_EXCLUIDO <> 'S'", 50},
    {&TDMSearch::cds_compradores, "cds_compradores", "CLIENTES", "CL_NOME", "CL_COMPRADOR = 'S' and CL_EXCLUIDO <> 'S'", 30},
    {&TDMSearch::cds_fiadores, "cds_fiadores", "CLIENTES", "CL_NOME", "(CL_ATIVO = 'S') and (CL_FIADOR = 'S')", 50},
    {&TDMSearch::cds_corretores, "cds_corretores", "CORRETOR", "CO_NOME", "", 30},
    {&TDMSearch::cds_procura_corretor, "cds_procura_corretor", "CORRETOR", "CO_NOME"},
    {&TDMSearch::cds_procura_agencias, "cds_procura_agencias", "AGENCIA", "AC_NOME", "", 30},
    {&TDMSearch::cds_procura_administradoras, "cds_procura_administradoras", "ADMINISTRADORAS", "AD_NOME"},
    {&TDMSearch::cds_procura_condominios, "cds_procura_condominios", "CONDOMINIOS", "CD_NOME", "", -1, "*", nullptr, true},
    {&TDMSearch::cds_procura_empreendimentos, "cds_procura_empreendimentos", "EMPREEND", "EM_NOME"},
    {&TDMSearch::cds_procurabanco, "cds_procurabanco", "BANCOS", "BN_DESCRICAO"},
    {&TDMSearch::cds_procura_gruplanc, "cds_procura_gruplanc", "GRUPLANC", "GL_DESCRICAO", "", 30},
    {&TDMSearch::cds_procura_grupimo, "cds_procura_grupimo", "GRUPIMO", "GI_DESCRICAO"},
    {&TDMSearch::cds_gruposimoveis, "cds_gruposimoveis", "GRUPIMO", "GI_DESCRICAO"},
    {&TDMSearch::cds_procura_grupLoc, "cds_procura_grupLoc", "GRUPLOC", "GO_DESCRICAO"},
    {&TDMSearch::cds_gruposlocacoes, "cds_gruposlocacoes", "GRUPLOC", "GO_DESCRICAO"},
    {&TDMSearch::cds_gruposclientes, "cds_gruposclientes", "GRUPCLI", "GC_DESCRICAO"},
    {&TDMSearch::cds_procura_historicos, "cds_procura_historicos", "HISTORICOS", "HS_DESCRICAO", "", 30},
    {&TDMSearch::cds_formapagamento, "cds_formapagamento", "FORMAPAGAMENTO", "FP_DESCRICAO", "", 30},
    {&TDMSearch::cds_centrocusto, "cds_centrocusto", "CENTROCUSTO", "CC_DESCRICAO", "", 30},
    {&TDMSearch::cds_fornecedores, "cds_fornecedores", "FORNECEDORES", "FO_NOME"},
    {&TDMSearch::cds_procura_veiculo, "cds_procura_veiculo", "VEICULO", "VI_NOME"},
    {&TDMSearch::cds_procura_tipocontato, "cds_procura_tipocontato", "TIPOCONTATO", "TC_DESCRICAO"},
    {&TDMSearch::cds_procura_subtipo, "cds_procura_subtipo", "SUBTIPO", "ST_DESCRICAO", "ST_TIPO = :PST_TIPO"},
    {&TDMSearch::cds_cidadeIBGE, "cds_cidadeIBGE", "CIDADE_IBGE", "CIDADE", "", 30},
    {&TDMSearch::cds_ContaBancaria, "cds_ContaBancaria", "CONFIGURACOES_COBRANCA", "CC_RAZAOIMOB", "CC_GERARCOBRANCA <> 'S'", 30,
     "CC_CODIGO, CC_RAZAOIMOB, CC_ENDERECOIMOB, CC_BAIRROIMOB, CC_CIDADEIMOB, CC_UFIMOB, CC_CNPJ, CC_CPFRESP, CC_CEPIMOB, "
     "CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, CC_COBRANCADIGITOAGENCIA, CC_COBRANCABANCONUMEROCONTA, "
     "CC_COBRANCABANCODIGITOCONTA, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_AGENCIA"},
    {&TDMSearch::cds_visitasA, "cds_visitasA", "VISITAS", "VS_NOME", "", -1, "*", nullptr, false, false},
};

// Properties whose upper-cased address or owner name contains the text.
const char *const ImovelComDono = "from IMOVEIS IM left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO ";
// Needs both parameters set, usually to the same typed text. The outer brackets keep the "or"
// together when other conditions stand before it, and because the text ends in an order by it must
// be the last piece of a query.
const char *const EnderecoOuDono =
    "((UPPER(IM.IM_ENDERECO) CONTAINING UPPER(:PIM_ENDERECO)) or (UPPER(CL.CL_NOME) CONTAINING UPPER(:PCL_NOME))) "
    "order by IM.IM_ENDERECO";

// For cds_procura_condominios this gives: select * from CONDOMINIOS where (UPPER(CD_NOME) STARTING
// WITH UPPER(:PCD_NOME)) order by CD_NOME. The fixed condition, when there is one, goes between
// the name test and the order by.
QString sqlPorNome(const ListaNome &l)
{
    const QString campo = QString::fromLatin1(l.campo);
    QString sql = QStringLiteral("select %1 from %2 where (UPPER(%3) %4 UPPER(:P%3))")
                      .arg(QString::fromLatin1(l.colunas), QString::fromLatin1(l.origem ? l.origem : l.tabela), campo,
                           l.doInicio ? QStringLiteral("STARTING WITH") : QStringLiteral("CONTAINING"));
    if (*l.condicao)
        sql += QStringLiteral(" and ") + QString::fromLatin1(l.condicao);
    return l.ordenar ? sql + QStringLiteral(" order by ") + campo : sql;
}

// The listing's type line by IM_TIPO; the first three go with a room count.
struct TipoImovel
{
    const char *tipo;
    const char *texto;
    // True makes a missing or zero room count show as "0" instead of staying blank.
    bool dormitorios;
};

// The texts hold accented letters and have to be read as UTF-8, unlike the plain ASCII column
// names, which are read as Latin-1.
const TipoImovel TiposImovel[] = {
    {"AP", "TIPO:  APARTAMENTO   -   DORMITÓRIOS: ", true},
    {"CR", "TIPO:  CASA RESIDENCIAL   -   DORMITÓRIOS: ", true},
    {"CC", "TIPO:  CASA COMERCIAL   -   DORMITÓRIOS: ", true},
    {"LJ", "TIPO:  LOJA TERREA", false},
    {"SL", "TIPO:  SALA COMERCIAL", false},
    {"GL", "TIPO:  GALPÃO", false},
    {"TR", "TIPO:  TERRENO", false},
    {"RR", "TIPO:  RURAL", false},
    {"OU", "TIPO:  OUTROS", false},
};

// The code must match exactly, with no trimming or change of case. An unknown or empty one gives
// null, which the caller has to test; a found entry lies in the static table and stays valid.
const TipoImovel *tipoImovel(const QString &tipo)
{
    for (const TipoImovel &t : TiposImovel)
        if (tipo == QLatin1String(t.tipo))
            return &t;
    return nullptr;
}

QString texto(const DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString();
}

void definir(DataSet &d, const char *campo, const QVariant &valor)
{
    d.field(QString::fromLatin1(campo)).setValue(valor);
}

// The words shown for status and interest letters; other letters show nothing.
using Palavra = PalavraCodigo;

const Palavra StatusReserva[] = {{"A", "ATIVA"}, {"B", "BAIXADA"}, {"L", "LIQUIDADA"}};
const Palavra StatusVisita[] = {{"A", "ATIVA"}, {"B", "BAIXADA"}, {"L", "LIQUIDADAÇÃO"}, {"R", "RESERVA"}};
const Palavra Interesse[] = {{"A", "ALUGAR"}, {"C", "COMPRAR"}};

// The calculated STATUS and INTERESSE of a reservation or visit list.
void statusEInteresse(Cadeia &lista, const char *prefixo, std::span<const Palavra> status, int tamanho)
{
    // The size has to hold the longest word of either column: reservations pass 10 for "LIQUIDADA"
    // with 9 letters, visits pass 15 because one of their words has 12.
    lista.addField(QStringLiteral("STATUS"), FieldType::String, tamanho, ds::FieldKind::Calculated);
    lista.addField(QStringLiteral("INTERESSE"), FieldType::String, tamanho, ds::FieldKind::Calculated);
    // The prefix "RE" gives RE_STATUS and RE_TIPOINTERESSE, so a table can use this helper only if
    // it names its two columns that way.
    const QString colunaStatus = QString::fromLatin1(prefixo) + QStringLiteral("_STATUS");
    const QString colunaInteresse = QString::fromLatin1(prefixo) + QStringLiteral("_TIPOINTERESSE");
    // The handler runs long after this function has returned, so it holds copies. The copy of
    // `status` is still only a view of the words, which is why it must refer to an array that
    // outlives the list, such as those at file scope.
    lista.onCalcFields = [=](DataSet &d) {
        definir(d, "STATUS", PalavraDoCodigo(status, d.field(colunaStatus).asString()));
        definir(d, "INTERESSE", PalavraDoCodigo(Interesse, d.field(colunaInteresse).asString()));
    };
}

// Money columns of a list, shown with `formato` ("0,00" when they cannot be).
void camposDinheiro(Cadeia &lista, std::initializer_list<const char *> nomes, const char *formato)
{
    QStringList campos;
    for (const char *nome : nomes) {
        campos << QString::fromLatin1(nome);
        lista.addField(campos.last(), FieldType::Currency).setDisplayFormat(QString::fromLatin1(formato));
    }
    TDM::CamposDinheiro(lista, campos);
}

} // namespace

// Each list has to be created before fields or handlers are put on it, and the member pointers are
// usable only once this constructor has assigned them. The progress callback may be left empty.
TDMSearch::TDMSearch(TDM &dm, const std::function<void(const QString &)> &informar, QObject *parent)
    : ModuloDados(dm, parent)
    , cdsLogin(dm.SQLConnect())
{
    setObjectName(QStringLiteral("DMSearch"));
    if (informar)
        informar(QStringLiteral("Carregando base de consultas..."));
    cdsLogin.setSql(QStringLiteral("select US_USUARIO, US_SENHA, US_CODIGO from USUARIO where US_USUARIO=:PUS_USUARIO"));

    for (const ListaNome &l : ListasNome)
        this->*l.membro = criar(QString::fromLatin1(l.nome), QString::fromLatin1(l.tabela), sqlPorNome(l), l.pacote);
    camposDinheiro(*cds_corretores, {"CO_COMISSAO"}, FormatoComissao);
    camposDinheiro(*cds_procura_corretor, {"CO_COMISSAO"}, FormatoComissao);

    // Takes the accounts whose flag is 'S', while cds_ContaBancaria takes those where it differs
    // from 'S'. A null flag satisfies neither comparison in SQL.
    cds_configuracoes_cobranca = criar(QStringLiteral("cds_configuracoes_cobranca"), QStringLiteral("CONFIGURACOES_COBRANCA"),
                                       QStringLiteral("select * from CONFIGURACOES_COBRANCA where CC_GERARCOBRANCA = 'S'"), -1);
    cds_configuracoes_cobranca->addField(QStringLiteral("BANCO_AGENCIA_CONTA"), FieldType::String, 30, ds::FieldKind::Calculated);
    cds_configuracoes_cobranca->onCalcFields = cds_configuracoes_cobrancaCalcFields;
    // The subtypes of one property type; PST_TIPO has to be set before opening and again whenever
    // the type changes.
    cds_SubTipo = criar(QStringLiteral("cds_SubTipo"), QStringLiteral("SUBTIPO"),
                        QStringLiteral("select * from SUBTIPO where ST_TIPO = :PST_TIPO order by ST_DESCRICAO"), -1);
    cds_TipoImoveis = criar(QStringLiteral("cds_TipoImoveis"), QStringLiteral("TIPOIMOVEL"),
                            QStringLiteral("select * from TIPOIMOVEL order by TI_DESCRICAO"), -1);
    cds_veiccaptacao = criar(QStringLiteral("cds_veiccaptacao"), QStringLiteral("VEICULO"),
                             QStringLiteral("select * from VEICULO order by VI_CODIGO"), -1);

    cds_reservas = criar(QStringLiteral("cds_reservas"), QStringLiteral("RESERVAS"),
                         QStringLiteral("select * from RESERVAS where RE_IMOVEL = :re_imovel"), -1);
    statusEInteresse(*cds_reservas, "RE", StatusReserva, 10);
    cds_visitas = criar(QStringLiteral("cds_visitas"), QStringLiteral("VISITAS"),
                        QStringLiteral("select * from VISITAS where VS_IMOVEL = :vs_imovel"), -1);
    statusEInteresse(*cds_visitas, "VS", StatusVisita, 15);

    // The fixed conditions end in "and" so that the bracketed address-or-owner test can follow: a
    // property must be active and not excluded whichever of the two names matched.
    cds_imoveisativos = criar(QStringLiteral("cds_imoveisativos"), QStringLiteral("IMOVEIS"),
                              QStringLiteral("select distinct IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_OFERTA_LOCACAO, IM.IM_OFERTA_VENDA, "
                                             "IM.IM_VALORESPLOCACAO, CL.CL_NOME, CL.CL_CODIGO, AC.AC_SIGLA ")
                                  + QString::fromLatin1(ImovelComDono)
                                  + QStringLiteral("left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA "
                                                   "where IM.IM_ATIVO = 'S' and IM.IM_EXCLUIDO = 'N' and ")
                                  + QString::fromLatin1(EnderecoOuDono),
                              -1);
    camposDinheiro(*cds_imoveisativos, {"IM_VALORESPLOCACAO"}, FormatoImovel);
    // No test on IM_ATIVO or IM_EXCLUIDO here, so unlike cds_imoveisativos this search also finds
    // inactive and excluded properties. Its packet size of 30 is what makes `criar` install the
    // notice handler that is moved below.
    cds_procura_imovelProprietario =
        criar(QStringLiteral("cds_procura_imovelProprietario"), QStringLiteral("IMOVEIS"),
              QStringLiteral("select CL.CL_NOME, IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_ENDERECOCOMPL ") + QString::fromLatin1(ImovelComDono)
                  + QStringLiteral("where ") + QString::fromLatin1(EnderecoOuDono),
              30);
    // This one shows the notice after a refresh, not after opening.
    cds_procura_imovelProprietario->afterRefresh = std::exchange(cds_procura_imovelProprietario->afterOpen, {});

    // Created without table or SQL: whoever opens it supplies the query, which must return the
    // IM_, CL_ and AC_ columns that Cds_GeralCalcFields reads.
    Cds_Geral = criar(QStringLiteral("Cds_Geral"), QString(), QString(), -1);
    camposDinheiro(*Cds_Geral, {"IM_VALORESPLOCACAO", "IM_VALORESPVENDA", "IM_VALORAPROXCONDOMINIO", "IM_VALORAPROXIPTU"},
                   FormatoImovel);
    Cds_Geral->addField(QStringLiteral("MARCADO"), FieldType::String, 1, ds::FieldKind::Calculated);
    Cds_Geral->addField(QStringLiteral("ValorFinal"), FieldType::Currency, 0, ds::FieldKind::Calculated)
        .setDisplayFormat(QString::fromLatin1(FormatoImovel));
    Cds_Geral->addField(QStringLiteral("Fones"), FieldType::String, 50, ds::FieldKind::Calculated);
    Cds_Geral->addField(QStringLiteral("TIPOIMOVEL"), FieldType::String, 90, ds::FieldKind::Calculated);
    Cds_Geral->addField(QStringLiteral("DORMITORIOS"), FieldType::String, 2, ds::FieldKind::Calculated);
    // ValorFinal is registered on its own because it already exists as a calculated field;
    // camposDinheiro would add it again as an ordinary column.
    TDM::CamposDinheiro(*Cds_Geral, {QStringLiteral("ValorFinal")});
    Cds_Geral->onCalcFields = Cds_GeralCalcFields;

    // When the main connection is replaced, the queries would otherwise keep the old one. Qt drops
    // this link by itself when either object is destroyed.
    connect(&dm, &TDM::conexaoTrocada, this, &TDMSearch::ligarAoBanco);
}

// The new chain is a child of this module, which therefore deletes it; callers must not. The same
// parentage is how ligarAoBanco finds it later.
Cadeia *TDMSearch::criar(const QString &nome, const QString &tabela, const QString &sql, int pacote)
{
    auto *c = new Cadeia(this, nome, tabela, sql);
    c->dst().setDatabase(SQLConnect());
    // Only lists read in packets get the two notice handlers. They capture this module, which is
    // sound because it owns the chains that call them.
    if (pacote > 0) {
        c->setPacketRecords(pacote);
        c->afterOpen = [this](DataSet &d) { cds_imoveissite1AfterOpen(d); };
        c->onBeforeGetRecords = [this](DataSet &d) { cds_imoveissite1BeforeGetRecords(d); };
    }
    return c;
}

// The lists' queries follow the main connection when it is opened again.
void TDMSearch::ligarAoBanco()
{
    const QSqlDatabase db = SQLConnect();
    // The login query is not among the chains found below, so it needs its own line.
    cdsLogin.setDatabase(db);
    for (Cadeia *c : findChildren<Cadeia *>(Qt::FindDirectChildrenOnly))
        c->dst().setDatabase(db);
}

void TDMSearch::cds_imoveissite1AfterOpen(DataSet &d)
{
    // Exactly 30 rows show nothing, 31 show the notice. The callback is optional, so it is tested
    // before the call.
    if (d.recordCount() > LinhasSemAviso && MostrarCarregando)
        MostrarCarregando(TempoAviso);
}

void TDMSearch::cds_imoveissite1BeforeGetRecords(DataSet &d)
{
    // The test for an open dataset limits this to fetches made after opening, such as scrolling on
    // to the next packet; the opening itself is left to the handler above.
    if (qobject_cast<ds::ClientDataSet *>(&d) && d.isActive() && MostrarCarregando)
        MostrarCarregando(TempoAviso);
}

void TDMSearch::Cds_GeralCalcFields(DataSet &d)
{
    // With automatic calculation switched off, the calculated columns are left as they are, which
    // spares the work below for each row.
    if (!d.autoCalcFields())
        return;
    Currency total;
    // The monthly cost to a tenant, so the sale price stays out: a rent of 1000.00, a condominium
    // fee of 300.00 and a tax of 50.00 give 1350.00.
    for (const char *campo : {"IM_VALORESPLOCACAO", "IM_VALORAPROXCONDOMINIO", "IM_VALORAPROXIPTU"})
        total += d.field(QString::fromLatin1(campo)).asCurrency();
    definir(d, "ValorFinal", QVariant::fromValue(total));

    QStringList fones;
    // All three are joined even when empty, so the text has two slashes in every case and a
    // number's place tells which one it is: with only the mobile filled it begins with "//".
    for (const char *campo : {"CL_FONERES", "CL_FONECOM", "CL_CELULAR"})
        fones << d.field(QString::fromLatin1(campo)).displayText();
    definir(d, "Fones", fones.join(u'/'));

    const QString tipo = texto(d, "IM_TIPO");
    // Null for a code missing from TiposImovel; TIPOIMOVEL is then not set, and the room count
    // below is judged without the table.
    const TipoImovel *t = tipoImovel(tipo);
    if (t)
        definir(d, "TIPOIMOVEL", QString::fromUtf8(t->texto));
    const QString quartos = texto(d, "IM_QUANTQUARTOS");
    // These are the same six codes that have `dormitorios` false in TiposImovel. A new type
    // without rooms has to be entered in both places, or its room count would still be shown.
    static const QStringList semQuartos = {QStringLiteral("OU"), QStringLiteral("RR"), QStringLiteral("TR"),
                                           QStringLiteral("GL"), QStringLiteral("SL"), QStringLiteral("LJ")};
    // A shop (LJ) with 2 rooms gives blank, an unknown type with 3 gives "3", and an unknown type
    // with 0 gives blank.
    QString dormitorios = quartos != QStringLiteral("0") && !semQuartos.contains(tipo) ? quartos : QString();
    // Puts back the "0" for homes only: an apartment (AP) with 0 or no room count comes out blank
    // above and becomes "0" here, completing the type line that ends in "DORMITÓRIOS: ".
    if (dormitorios.isEmpty() && t && t->dormitorios)
        dormitorios = QStringLiteral("0");
    definir(d, "DORMITORIOS", dormitorios);

    // Only an empty name is replaced. The constructor adds no AC_NOME field, so the query given to
    // Cds_Geral has to bring it.
    if (texto(d, "AC_NOME").isEmpty())
        definir(d, "AC_NOME", QStringLiteral("SEM AGÊNCIA"));
}

void TDMSearch::cds_configuracoes_cobrancaCalcFields(DataSet &d)
{
    // Bank "001", agency "1234" and account "56789" give "001-1234-56789". The check digits are
    // left out, and an empty part still keeps its hyphen.
    definir(d, "BANCO_AGENCIA_CONTA",
            QStringList{texto(d, "CC_COBRANCACODIGOBANCO"), texto(d, "CC_COBRANCACODIGOAGENCIA"),
                        texto(d, "CC_COBRANCABANCONUMEROCONTA")}
                .join(u'-'));
}
