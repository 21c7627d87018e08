/*
 * Feeds the report templates with their data: nine chains over the main database connection and
 * two in-memory sets, handed out under the names users see. The constructor gives the chains their
 * SQL and creates the in-memory sets, but opens no chain. ConjuntosAbertos then closes the chains,
 * binds them to the current connection, rewrites three of the SELECT texts, opens them again and
 * labels the columns of two. Those three texts list their columns from the Firebird catalogue, so
 * that secret and protected columns can be dropped while newly added ones still appear.
 * CadeiaDoConjunto maps a user name back to its chain and must stay in step with the list
 * ConjuntosAbertos returns.
 */
#include "common/data/UDMRelatoriosFastReport.h"

#include "common/data/SqlContratos.h"
#include "common/library/Instalacao.h"
#include "platform/data/SqlQuery.h"

// Set at the end of the constructor, so the module built last is the one seen here; null before
// the first and after that one is destroyed.
TDMRelatoriosFastReport *DMRelatoriosFastReport = nullptr;

namespace {

// One column of Cds_RecibosTemp. The constructor goes over the table twice: once to define the
// columns, once to label or hide them.
struct CampoDocumento
{
    const char *nome;
    ds::FieldType tipo;
    // Size of a text column; the Date column passes 0.
    int tamanho;
    // Null hides the column, as for Pagante. Labels need not be unique: ValorExtenso and Data both
    // show "Extenso", so code must find a column by nome. The text is read as Latin-1, so it has
    // to stay plain ASCII in this UTF-8 source.
    const char *rotulo;
};

// The cheque grid's columns first, in its order; the other documents'
// fields follow, hidden in that grid.
const CampoDocumento CamposDocumento[] = {
    {"Valor", ds::FieldType::String, 50, "Valor"},
    {"ValorExtenso", ds::FieldType::String, 200, "Extenso"},
    {"Referente", ds::FieldType::String, 200, "Referente"},
    {"Local", ds::FieldType::String, 100, "Local"},
    {"DataNormal", ds::FieldType::Date, 0, "DataNormal"},
    {"Data", ds::FieldType::String, 100, "Extenso"},
    {"Emitente", ds::FieldType::String, 100, "Nominal"},
    {"ChequeBanco", ds::FieldType::String, 50, "Banco"},
    {"ChequeAgencia", ds::FieldType::String, 30, "Agencia"},
    {"ChequeConta", ds::FieldType::String, 30, "Conta"},
    {"ChequeCruzado", ds::FieldType::String, 1, "Cruzado"},
    {"Pagante", ds::FieldType::String, 100, nullptr},
    {"PaganteCPF", ds::FieldType::String, 30, nullptr},
    {"EmitenteEndereco", ds::FieldType::String, 100, nullptr},
    {"EmitenteCEP", ds::FieldType::String, 9, nullptr},
    {"EmitenteBairro", ds::FieldType::String, 100, nullptr},
    {"EmitenteCidade", ds::FieldType::String, 100, nullptr},
    {"EmitenteEstado", ds::FieldType::String, 2, nullptr},
    {"EmitenteCPF", ds::FieldType::String, 30, nullptr},
    {"Parcelas", ds::FieldType::String, 10, nullptr},
    {"Vencimento", ds::FieldType::String, 100, nullptr},
    {"DataExt", ds::FieldType::String, 100, nullptr},
    {"Avalista_1", ds::FieldType::String, 55, nullptr},
    {"Avalista_Cpf", ds::FieldType::String, 55, nullptr},
    {"ParcelaPaga", ds::FieldType::String, 28, nullptr},
};

// Pairs a database column with the display label a template knows it by.
struct Apelido
{
    const char *campo;
    // Read as UTF-8, unlike campo, because labels such as "Código" carry accents.
    const char *apelido;
};

// The names templates use for the columns (as the report tool aliased them).
const Apelido ApelidosCidades[] = {
    {"CI_CODIGO", "Código"}, {"CI_NOME", "Nome"}, {"CI_ESTADO", "Estado"}, {"CI_CODDIMOB", "DIMOB"}, {"CI_CEP", "CEP"},
};
// A settings column not listed here keeps its own label. "Estado" is also a label in the cities
// set, which does not clash because each table is applied to its own dataset.
const Apelido ApelidosConfiguracoes[] = {
    {"CF_NOMEIMOB", "Nome Imobiliária"},
    {"CF_RAZAOIMOB", "Razão Social Imobiliária"},
    {"CF_ENDERECOIMOB", "Endereço Imobiliária"},
    {"CF_BAIRROIMOB", "Bairro Imobiliária"},
    {"CF_CIDADEIMOB", "Cidade Imobiliária"},
    {"CF_CEPIMOB", "CEP Imobiliária"},
    {"CF_FONE", "Fone Imobiliária"},
    {"CF_FAX", "Fax Imobiliária"},
    {"CF_CNPJ", "CNPJ Imobiliária"},
    {"CF_CRECI", "CRECI Imobiliária"},
    {"CF_LOGOREL", "Logotipo Imobiliária Relatórios"},
    {"CF_LOGOEMPRESA", "Logotipo Imobiliária"},
    {"CF_UFIMOB", "Estado"},
};

// Works on the dataset's fields, so it is called once the dataset is open. Only the display label
// changes; the field name used by SQL and code stays the same.
void Apelidar(ds::DataSet &conjunto, std::span<const Apelido> apelidos)
{
    for (const Apelido &a : apelidos) {
        // A column the query did not return is skipped, so a row of the table may name a column
        // that is absent from this database.
        if (ds::Field *f = conjunto.findField(QString::fromLatin1(a.campo)))
            f->setDisplayLabel(QString::fromUtf8(a.apelido));
    }
}

// The secrets the program sends on to peers. They are kept encrypted, so a
// template that names one reads only the stored form; the named sets leave
// them out all the same.
const char *const ColunasSegredo[] = {
    "CF_SITESENHA",        "CF_SITESENHA_TESTE", "CF_PORTALCRECISPSENHA", "CF_PIX_SENHA", "CF_PIX_TOKEN",
    "CF_CONSULTACPFSENHA", "CL_SENHASITE",
};

// The columns of `tabela` but the secret and protected ones, in the table's
// order, each prefixed with `apelido` and a dot when given, read from the
// catalogue so that a column a later script adds is offered too.
QString ColunasSemSegredos(const QSqlDatabase &db, const QString &tabela, const QString &apelido = {})
{
    SqlQuery q(db);
    // Firebird pads catalogue names with blanks, and an untrimmed name would match neither
    // exclusion list.
    q.setSql(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :PTABELA "
                            "order by RDB$FIELD_POSITION"));
    // Compared exactly, so the table name must be spelled as the catalogue stores it, in capitals
    // for these tables. A name that matches nothing yields an empty list, which would leave the
    // caller's SELECT without these columns.
    q.setParam(QStringLiteral("PTABELA"), tabela);
    q.open();
    QStringList colunas;
    for (; !q.eof(); q.next()) {
        const QString coluna = q.value(0).toString().trimmed();
        // Compared by column name alone, so a listed name is dropped whichever table it is read
        // from.
        const bool segredo = std::any_of(std::begin(ColunasSegredo), std::end(ColunasSegredo),
                                         [&](const char *c) { return coluna == QLatin1String(c); });
        // The protected list is keyed by table and column: US_SENHA read from USUARIO becomes
        // "USUARIO.US_SENHA", is found there and is left out. A column that passes, such as
        // CL_NOME with the prefix CL, is added as "CL.CL_NOME".
        if (!segredo && !ColunasProtegidasRelatorios().contains(tabela + QLatin1Char('.') + coluna))
            colunas.append(apelido.isEmpty() ? coluna : apelido + QLatin1Char('.') + coluna);
    }
    return colunas.join(QStringLiteral(", "));
}

// %1 takes the client columns, either CL.* or a filtered list, and those must carry the CL prefix.
// CIDADES is joined once for each of the client's three city columns; the outer joins keep a
// client with no city. A null CL_EXCLUIDO counts as 'N', so such a client is listed.
const QString SqlClientes = QStringLiteral(
    "select %1, CI.CI_NOME, CI.CI_ESTADO, CI2.CI_NOME, CI2.CI_ESTADO, CI3.CI_NOME, CI3.CI_ESTADO from CLIENTES CL "
    "left outer join CIDADES CI on CI.CI_CODIGO = CL.CL_CIDADERES "
    "left outer join CIDADES CI2 on CI2.CI_CODIGO = CL.CL_CIDADECOM "
    "left outer join CIDADES CI3 on CI3.CI_CODIGO = CL.CL_CIDADECORRESPONDENCIA "
    "where coalesce(CL.CL_EXCLUIDO, 'N') <> 'S' order by CL.CL_NOME");

} // namespace

const QStringList &ColunasProtegidasRelatorios()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QStringList colunas{
        QStringLiteral("USUARIO.US_SENHA"),
        QStringLiteral("SEGREDOS_VERIFICACAO.SV_VERIFICACAO"),
    };
    return colunas;
}

// The settings and user chains start with no SQL because their column lists need an open
// connection; ConjuntosAbertos writes them. In the property query, LO_CODIGO is the highest code
// among contracts that are not excluded and have no end date, null when there is none. In the
// sales query only VE_ATIVA = 'N' gives INATIVA, so a null shows as ATIVA.
TDMRelatoriosFastReport::TDMRelatoriosFastReport(TDM &dm, QObject *parent)
    : ModuloDados(dm, parent)
    , cds_cidades(this, QStringLiteral("cds_cidades"), QStringLiteral("CIDADES"),
                  QStringLiteral("select * from CIDADES order by CI_NOME"))
    , cds_configuracoes(this, QStringLiteral("cds_configuracoes"), QStringLiteral("CONFIGURACOES"), QString())
    , cds_clientes(this, QStringLiteral("cds_clientes"), QStringLiteral("CLIENTES"), SqlClientes.arg(QStringLiteral("CL.*")))
    , cds_usuarios(this, QStringLiteral("cds_usuarios"), QStringLiteral("USUARIO"), QString())
    , cds_imoveis(this, QStringLiteral("cds_imoveis"), QStringLiteral("IMOVEIS"),
                  // With the code of its running contract.
                  SqlListaImoveis(QStringLiteral(", (select max(LO.LO_CODIGO) from LOCACOES LO where LO.LO_IMOVEL = IM.IM_CODIGO "
                                                 "and coalesce(LO.LO_EXCLUIDA, 'N') <> 'S' and LO.LO_DATAFIMLOCACAO is null) "
                                                 "as LO_CODIGO"))
                      + QStringLiteral(" where coalesce(IM.IM_EXCLUIDO, 'N') <> 'S' order by IM.IM_CODIGO"))
    , cds_locacoes(this, QStringLiteral("cds_locacoes"), QStringLiteral("LOCACOES"),
                   SqlListaContratos() + QStringLiteral(" where coalesce(LO.LO_EXCLUIDA, 'N') <> 'S' order by LO.LO_CODIGO"))
    , cds_reservas(this, QStringLiteral("cds_reservas"), QStringLiteral("RESERVAS"),
                   QStringLiteral("select RE.*, IM.IM_ENDERECO, PR.CL_NOME as PROPRIETARIO from RESERVAS RE "
                                  "left outer join IMOVEIS IM on IM.IM_CODIGO = RE.RE_IMOVEL "
                                  "left outer join CLIENTES PR on PR.CL_CODIGO = IM.IM_PROPIETARIO order by RE.RE_CODIGO"))
    , cds_vendas(this, QStringLiteral("cds_vendas"), QStringLiteral("VENDAS"),
                 QStringLiteral("select VE.*, IM.IM_ENDERECO, CP.CL_NOME as COMPRADOR, PR.CL_NOME as PROPRIETARIO, "
                                "CO.CO_NOME as CORRETOR, AG.CO_NOME as AGENCIADOR, "
                                "case when VE.VE_ATIVA = 'N' then 'INATIVA' else 'ATIVA' end as SITUACAO from VENDAS VE "
                                "left outer join IMOVEIS IM on IM.IM_CODIGO = VE.VE_IMOVEL "
                                "left outer join CLIENTES CP on CP.CL_CODIGO = VE.VE_COMPRADOR "
                                "left outer join CLIENTES PR on PR.CL_CODIGO = IM.IM_PROPIETARIO "
                                "left outer join CORRETOR CO on CO.CO_CODIGO = VE.VE_CORRETOR "
                                "left outer join CORRETOR AG on AG.CO_CODIGO = IM.IM_AGENCIADOR order by VE.VE_CODIGO"))
    , cds_vendalancamentos(this, QStringLiteral("cds_vendalancamentos"), QStringLiteral("VENDALANCAMENTOS"),
                           QStringLiteral("select VL.*, CO.CO_CODIGO, CO.CO_NOME from VENDALANCAMENTOS VL "
                                          "left outer join CORRETOR CO on CO.CO_CODIGO = VL.VL_CORRETOR "
                                          "order by VL.VL_VENDA, VL.VL_DATA"))
{
    setObjectName(QStringLiteral("DMRelatoriosFastReport"));
    Cds_RecibosTemp.setObjectName(QStringLiteral("Cds_RecibosTemp"));
    for (const CampoDocumento &c : CamposDocumento)
        Cds_RecibosTemp.addFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    // The dataset is still closed here, so this call creates it from the definitions just added;
    // it must come after that loop and before the fields are labelled.
    EsvaziarRecibosTemp();
    for (const CampoDocumento &c : CamposDocumento) {
        ds::Field &f = Cds_RecibosTemp.field(QString::fromLatin1(c.nome));
        if (c.rotulo)
            f.setDisplayLabel(QString::fromLatin1(c.rotulo));
        else
            f.setVisible(false);
    }
    CdsTemp.setObjectName(QStringLiteral("CdsTemp"));
    CdsTemp.addFieldDef(QStringLiteral("ValorTotalComissao"), ds::FieldType::Currency);
    CdsTemp.createDataSet();
    DMRelatoriosFastReport = this;
}

TDMRelatoriosFastReport::~TDMRelatoriosFastReport()
{
    // A module created later may have taken over the pointer; destroying the older one must not
    // clear it.
    if (DMRelatoriosFastReport == this)
        DMRelatoriosFastReport = nullptr;
}

void TDMRelatoriosFastReport::EsvaziarRecibosTemp()
{
    // An open dataset is only emptied, keeping its structure; a closed one has to be created
    // before rows can be added.
    if (Cds_RecibosTemp.isActive())
        Cds_RecibosTemp.emptyDataSet();
    else
        Cds_RecibosTemp.createDataSet();
}

// The order matters: close, bind, set texts and parameter, open, then label. The in-memory sets
// are not emptied, so rows placed in them beforehand reach the report. The returned pointers refer
// to members of this module and are valid only while it lives.
QList<QPair<QString, ds::DataSet *>> TDMRelatoriosFastReport::ConjuntosAbertos()
{
    // Each opening reads the rows as they are now, on the connection of now.
    const QSqlDatabase db = SQLConnect();
    for (Cadeia *c : cadeias())
        c->close();
    LigarCadeias(*this, db);
    cds_configuracoes.setCommandText(QStringLiteral("select %1 from CONFIGURACOES").arg(ColunasSemSegredos(db, QStringLiteral("CONFIGURACOES"))));
    // Starts again from the template text with %1, not from the chain's current text, so repeated
    // calls give a correct SELECT each time.
    cds_clientes.setCommandText(SqlClientes.arg(ColunasSemSegredos(db, QStringLiteral("CLIENTES"), QStringLiteral("CL"))));
    // The logged user's row only; none when nobody logged in.
    cds_usuarios.setCommandText(QStringLiteral("select %1 from USUARIO where US_CODIGO = :PUSUARIO")
                                    .arg(ColunasSemSegredos(db, QStringLiteral("USUARIO"))));
    // A value that is not a number becomes 0 through toInt().
    cds_usuarios.dst().setParam(QStringLiteral("PUSUARIO"), Instalacao::CampoUsuarioLogado(QStringLiteral("US_CODIGO")).toInt());
    for (Cadeia *c : cadeias())
        c->open();
    Apelidar(cds_cidades, ApelidosCidades);
    Apelidar(cds_configuracoes, ApelidosConfiguracoes);
    // Created only when closed, so a row already filled in for the sale ledger survives this call.
    if (!CdsTemp.isActive())
        CdsTemp.createDataSet();
    return {
        {QStringLiteral("Cidades"), &cds_cidades},
        {QStringLiteral("Configurações"), &cds_configuracoes},
        {QStringLiteral("Clientes"), &cds_clientes},
        {QStringLiteral("Usuarios"), &cds_usuarios},
        {QStringLiteral("Imovel"), &cds_imoveis},
        {QStringLiteral("Locacoes"), &cds_locacoes},
        {QStringLiteral("Reservas"), &cds_reservas},
        {QStringLiteral("Vendas - Principal"), &cds_vendas},
        {QStringLiteral("Vendas - Todas Parcelas do Corretor na Venda"), &cds_vendalancamentos},
        {QStringLiteral("Recibos"), &Cds_RecibosTemp},
        {QStringLiteral("Temporario - Campos"), &CdsTemp},
    };
}

// The chains that ConjuntosAbertos closes and reopens. A chain added to the module has to be
// entered here, in the list returned there and in CadeiaDoConjunto.
QList<Cadeia *> TDMRelatoriosFastReport::cadeias()
{
    return {&cds_cidades, &cds_configuracoes, &cds_clientes, &cds_usuarios, &cds_imoveis,
            &cds_locacoes, &cds_reservas, &cds_vendas, &cds_vendalancamentos};
}

// Only looks the chain up; it neither binds nor opens it, so its state is whatever the last caller
// left.
Cadeia *TDMRelatoriosFastReport::CadeiaDoConjunto(const QString &nome)
{
    const QPair<const char *, Cadeia *> cadeias[] = {
        {"Cidades", &cds_cidades},
        {"Configurações", &cds_configuracoes},
        {"Clientes", &cds_clientes},
        {"Usuarios", &cds_usuarios},
        {"Imovel", &cds_imoveis},
        {"Locacoes", &cds_locacoes},
        {"Reservas", &cds_reservas},
        {"Vendas - Principal", &cds_vendas},
        {"Vendas - Todas Parcelas do Corretor na Venda", &cds_vendalancamentos},
    };
    for (const auto &[n, c] : cadeias) {
        // The match is exact, including case and accents. The names are decoded as UTF-8 because
        // "Configurações" would otherwise never equal the name given out by ConjuntosAbertos.
        if (nome == QString::fromUtf8(n))
            return c;
    }
    return nullptr;
}
