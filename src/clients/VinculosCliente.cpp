/*
 * Keeps two read-only lists for a client: the properties it owns and the rentals it is connected
 * with. Abrir gives the client's code to all parameters of the chosen list, remembers it so that a
 * repeated call can refresh, and limits the visible columns. CorDaLinha and Legenda read the same
 * table of roles, so the row colours and the legend agree.
 */
#include "clients/VinculosCliente.h"

namespace {

// The outer joins keep a property whose neighbourhood, city or agent is missing. The city is
// reached through the neighbourhood.
const QString SqlImoveis = QStringLiteral(
    "select \r\n  IM.*, CL.CL_CODIGO, CL.CL_NOME, BA.BA_CODIGO, BA.BA_NOME, BA.BA_CIDADE, CO.CO_CODIGO, CO.CO_NOME, CI.CI_CODIGO, CI.CI_NOME\r\n"
    "from \r\n  IMOVEIS IM\r\n"
    "left outer join CLIENTES CL on CL.CL_CODIGO=IM.IM_PROPIETARIO\r\n"
    "left outer join BAIRROS BA on BA.BA_CODIGO=IM.IM_BAIRRO\r\n"
    "left outer join CORRETOR CO on CO.CO_CODIGO=IM.IM_AGENCIADOR\r\n"
    "left outer join CIDADES CI on CI.CI_CODIGO=BA.BA_CIDADE\r\n"
    "where IM.IM_PROPIETARIO = :PCLIENTE");

// The client code is selected three times, for tenant, owner and guarantor, and the dataset knows
// them as CL_CODIGO, CL_CODIGO_1 and CL_CODIGO_2, so reordering the columns would swap the roles.
// The participant joins filter by client inside the join, so other participants add no rows.
// Guarantors and secondary tenants are not filtered there: a tenant's rental with two guarantors
// and three secondary tenants gives six rows.
const QString SqlLocacoes = QStringLiteral(
    "select lo.lo_codigo, lo.lo_excluida, im.im_codigo, im.im_endereco, im.im_excluido, cl.cl_codigo, cl.cl_nome, "
    "pr.cl_codigo, pr.cl_nome, fi.cl_codigo, fi.cl_nome, ip.ip_cliente, lp.lp_cliente, ls.ls_locatariosecundario, "
    "case when LO.LO_EXCLUIDA = 'S' then 'EXCLUIDA' when LO.LO_DATAFIMLOCACAO IS NULL then 'NORMAL' else 'ENCERRADA' end as SITUACAO "
    "from locacoes lo "
    "left outer join clientes cl on cl.cl_codigo = lo.lo_locatario "
    "left outer join imoveis im on im.im_codigo = lo.lo_imovel "
    "left outer join clientes pr on pr.cl_codigo = im.im_propietario "
    "left outer join imovelparticipantes ip on ip.ip_imovel = im.im_codigo and ip.IP_CLIENTE = :PCLIENTE1 "
    "left outer join locacaoparticipantes lp on lp.lp_locacao = lo.lo_codigo and lp.LP_CLIENTE = :PCLIENTE2 "
    "left outer join locacoesoutroslocatarios ls on ls.ls_locacao = lo.lo_codigo "
    "left outer join fiadloc fl on fl.fl_locacao = lo.lo_codigo "
    "left outer join clientes fi on fi.cl_codigo = fl.fl_fiador "
    "where (cl.cl_codigo = :PCLIENTE3) or (pr.cl_codigo = :PCLIENTE4) or (fl.fl_fiador = :PCLIENTE5) "
    "or (ip.ip_cliente = :PCLIENTE6) or (lp.lp_cliente = :PCLIENTE7) or (ls.ls_locatariosecundario = :PCLIENTE8) "
    "order by lo.lo_codigo");

struct Papel
{
    const char *palavra;
    const char *coluna;
    QColor cor;
};

// Order matters twice. CorDaLinha lets the last match win, so an owner who is also guarantor gets
// the guarantor's colour, and Legenda merges equal words only when they are neighbours, so the two
// "Participante" entries must stay together.
const Papel Papeis[] = {
    {"Locatário", "CL_CODIGO", Qt::blue},
    {"Proprietário", "CL_CODIGO_1", Qt::darkGreen},
    {"Fiador", "CL_CODIGO_2", QColor(128, 0, 0)},
    {"Participante", "IP_CLIENTE", QColor(255, 128, 64)},
    {"Participante", "LP_CLIENTE", QColor(255, 128, 64)},
    {"Locatário Secundário", "LS_LOCATARIOSECUNDARIO", QColor(128, 0, 255)},
};

} // namespace

VinculosCliente::VinculosCliente(const QSqlDatabase &db, QObject *dono)
    : QObject(dono)
    , m_imoveis(this, QStringLiteral("cds_imoveiscliente"), QStringLiteral("IMOVEIS"), SqlImoveis)
    , m_locacoes(this, QStringLiteral("cds_locacoesrelacionadas"), QStringLiteral("LOCACOES"), SqlLocacoes)
{
    LigarCadeias(*this, db);
    m_imoveis.declarar({{"IM_CODIGO", ds::FieldType::Integer, 0, "Código", DefCampo::Chave, "0000"}});
    // SITUACAO is 9 wide to hold "ENCERRADA", the longest of the words the query produces.
    m_locacoes.declarar({
        {"LO_CODIGO", ds::FieldType::Integer, 0, "Locação", 0, "0000"},
        {"SITUACAO", ds::FieldType::String, 9, "Situação"},
        {"IM_CODIGO", ds::FieldType::Integer, 0, "Imóvel", 0, "00000"},
        {"IM_ENDERECO", ds::FieldType::String, 100, "Endereço"},
        {"CL_CODIGO_1", ds::FieldType::Integer, 0, "Proprietário", 0, "00000"},
        {"CL_NOME_1", ds::FieldType::String, 51, "Proprietário"},
        {"CL_CODIGO", ds::FieldType::Integer, 0, "Locatário", 0, "00000"},
        {"CL_NOME", ds::FieldType::String, 51, "Locatário"},
        {"CL_CODIGO_2", ds::FieldType::Integer, 0, "Fiador", 0, "00000"},
        {"CL_NOME_2", ds::FieldType::String, 51, "Fiador"},
    });
    for (Cadeia *c : {&m_imoveis, &m_locacoes})
        c->setReadOnly(true);
}

int VinculosCliente::Abrir(Cadeia &lista, qint64 cliente)
{
    // The list is recognised by its address, and anything but m_imoveis counts as the rentals, so
    // pass only one of this object's two lists. Being a reference, aberto updates the member
    // itself.
    qint64 &aberto = &lista == &m_imoveis ? m_clienteImoveis : m_clienteLocacoes;
    if (lista.isActive() && aberto == cliente) {
        lista.refresh();
    } else {
        lista.close();
        // Covers the single parameter of the property query and the eight numbered ones of the
        // rental query alike.
        for (const QString &p : lista.dst().paramNames())
            lista.dst().setParam(p, cliente);
        lista.open();
        // Recorded only after open returns, so a failed open does not mark the new client as
        // loaded.
        aberto = cliente;
    }
    // Needed for the colours or the status but not for display. Names that a list does not have
    // are skipped.
    for (const char *oculto : {"LO_EXCLUIDA", "IM_EXCLUIDO", "IP_CLIENTE", "LP_CLIENTE", "LS_LOCATARIOSECUNDARIO"})
        if (ds::Field *f = lista.findField(QString::fromLatin1(oculto)))
            f->setVisible(false);
    if (&lista == &m_imoveis)
        for (int i = 0; i < lista.fieldCount(); ++i) {
            const QString nome = lista.field(i).name();
            // The property query returns all columns of its table, so the visible ones are listed
            // and everything else is hidden, including columns added to the table later.
            lista.field(i).setVisible(QStringList{QStringLiteral("IM_CODIGO"), QStringLiteral("IM_TIPO"), QStringLiteral("IM_ENDERECO"),
                                                  QStringLiteral("IM_REFERENCIA"), QStringLiteral("IM_BAIRRO"),
                                                  QStringLiteral("IM_QUANTQUARTOS")}
                                          .contains(nome));
        }
    // Going to the end first keeps the count from depending on how many rows have been fetched so
    // far; the cursor then returns to the top.
    lista.last();
    const int linhas = lista.recordCount();
    lista.first();
    return linhas;
}

QColor VinculosCliente::CorDaLinha(const ds::DataSet &linha, qint64 cliente)
{
    QColor cor;
    // There is no early exit, because later roles must overwrite earlier ones. The null test keeps
    // an unmatched outer join from being compared as a number.
    for (const Papel &p : Papeis)
        if (const ds::Field *f = linha.findField(QString::fromLatin1(p.coluna)); f && !f->isNull() && f->asLargeInt() == cliente)
            cor = p.cor;
    return cor;
}

QList<std::pair<QString, QColor>> VinculosCliente::Legenda()
{
    QList<std::pair<QString, QColor>> r;
    // Comparing with the last entry alone turns the six roles into five legend items.
    for (const Papel &p : Papeis)
        if (r.isEmpty() || r.last().first != QString::fromUtf8(p.palavra))
            r.append({QString::fromUtf8(p.palavra), p.cor});
    return r;
}
