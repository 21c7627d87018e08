/*
 * A dialog that gathers owner receipts, lets the user drop some of them and turns the rest into
 * owner statements to preview or e-mail. The caller adds receipts one by one with AdicionarRecibo
 * and then calls Concluir. Two in-memory tables hold the state, receipts and their items, joined
 * only by the receipt code: filtrarItens keeps the item table filtered to the current receipt, and
 * the removal commands delete through that filter. Extratos reads both tables back and groups the
 * receipts by owner; the preview and the e-mail both start from its result.
 */
#include "receipts/relatorios/URelatorioExtrato.h"

#include "common/data/UDM.h"
#include "common/forms/CentralEnvioEmail.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/report/Saidas.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "receipts/relatorios/EnvioExtratos.h"
#include "receipts/relatorios/UExtratoProprietario.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString Formato = QStringLiteral("###,###,###,##0.00");

// Gives a null value when the source has no such field, so receipts can come from data sets that
// lack some of the columns.
QVariant Valor(const ds::DataSet &d, const char *campo)
{
    const ds::Field *f = d.findField(QString::fromLatin1(campo));
    return f ? f->value() : QVariant();
}

} // namespace

// The tables exist before the sources and grids that show them, and the signals are connected
// last, so that filtrarItens cannot be called while the buttons it consults are still missing.
Tfrm_RelatorioExtrato::Tfrm_RelatorioExtrato(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
    , m_db(dm.SQLConnect())
{
    setObjectName(QStringLiteral("frm_RelatorioExtrato"));
    setWindowTitle(QStringLiteral("HISTÓRICO DE RECIBOS - PROPRIETÁRIO"));
    resize(900, 600);
    // The size matters for the text fields only; the other types pass 0.
    const struct
    {
        const char *nome;
        ds::FieldType tipo;
        int tamanho;
    } cabecalho[] = {{"RECIBO_CODIGO", ds::FieldType::Integer, 0}, {"RECIBO_TOTAL", ds::FieldType::Currency, 0},
                     {"MESREF", ds::FieldType::String, 5},          {"COD_LOCACAO", ds::FieldType::Integer, 0},
                     {"COD_IMOVEL", ds::FieldType::Integer, 0},     {"IM_CODIGO", ds::FieldType::Integer, 0},
                     {"IM_ENDERECO", ds::FieldType::String, 125},   {"COD_PROPRIETARIO", ds::FieldType::Integer, 0},
                     {"COD_LOCATARIO", ds::FieldType::Integer, 0},  {"NOME_PROPRIETARIO", ds::FieldType::String, 100},
                     {"NOME_LOCATARIO", ds::FieldType::String, 100}, {"LO_INICIOLOCACAO", ds::FieldType::Date, 0},
                     {"LO_ULTIMOREAJUSTE", ds::FieldType::Date, 0}, {"CL_BANCO", ds::FieldType::String, 50},
                     {"CL_AGENCIA", ds::FieldType::String, 10},     {"CL_CONTA", ds::FieldType::String, 10}};
    for (const auto &c : cabecalho)
        cdsCabecalho.addFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    cdsCabecalho.createDataSet();
    cdsCabecalho.field(QStringLiteral("RECIBO_TOTAL")).setDisplayFormat(Formato);
    for (const char *c : {"COD_LOCACAO", "COD_IMOVEL"})
        cdsCabecalho.field(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("00000"));
    // Sorting by owner name keeps an owner's receipts next to each other, which Extratos needs to
    // gather them in one statement.
    cdsCabecalho.setIndexFieldNames(QStringLiteral("NOME_PROPRIETARIO;COD_IMOVEL;COD_LOCACAO"));
    const struct
    {
        const char *nome;
        ds::FieldType tipo;
        int tamanho;
    } itens[] = {{"ITEM_RECIBO", ds::FieldType::Integer, 0},  {"ITEM_CODIGO", ds::FieldType::Integer, 0},
                 {"ITEM_DESCRICAO", ds::FieldType::String, 125}, {"ITEM_VENCIMENTO", ds::FieldType::Date, 0},
                 {"ITEM_VALOR", ds::FieldType::Currency, 0},  {"ITEM_VALORPAGO", ds::FieldType::Currency, 0},
                 {"ITEM_TIPO", ds::FieldType::String, 1},     {"ITEM_PROPRIETARIO", ds::FieldType::Integer, 0},
                 {"ITEM_LOCACAO", ds::FieldType::Integer, 0}, {"ITEM_IMOVEL", ds::FieldType::Integer, 0}};
    for (const auto &c : itens)
        cdsItens.addFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    cdsItens.createDataSet();
    for (const char *c : {"ITEM_VALOR", "ITEM_VALORPAGO"})
        cdsItens.field(QString::fromLatin1(c)).setDisplayFormat(Formato);

    m_fonteCabecalho = new ds::DataSource(&cdsCabecalho, this);
    m_fonteItens = new ds::DataSource(&cdsItens, this);
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Relatório de Recibos Quitados - Proprietários"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    auto *aviso = new QLabel(QStringLiteral("BOTÃO DIREITO NO RECIBO QUE DESEJA REMOVER DA IMPRESSÃO DO EXTRATO"), this);
    aviso->setStyleSheet(QStringLiteral("color: white; background: red; font-weight: bold; padding: 2px;"));
    layout->addWidget(titulo);
    layout->addWidget(aviso);

    auto *exibir = new QGroupBox(QStringLiteral("Exibir"), this);
    auto *linhaExibir = new QHBoxLayout(exibir);
    RgTipoRecibo = new QButtonGroup(exibir);
    RgTipoRecibo->setObjectName(QStringLiteral("RgTipoRecibo"));
    // The ids follow the order of the texts, 0 analytic and 1 synthetic, and sintetico() tests for
    // 1; changing the order would swap the two modes.
    int id = 0;
    for (const QString &texto : {QStringLiteral("Analitico"), QStringLiteral("Sintético")}) {
        auto *b = new QRadioButton(texto, exibir);
        RgTipoRecibo->addButton(b, id++);
        linhaExibir->addWidget(b);
    }
    RgTipoRecibo->button(0)->setChecked(true);
    layout->addWidget(exibir);

    GridRecibos = new ds::DbGrid(this);
    GridRecibos->setObjectName(QStringLiteral("GridRecibos"));
    GridRecibos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridRecibos->setDataSource(m_fonteCabecalho);
    GridRecibos->setHighlightOrderTitle(true);
    GridRecibos->modelo()->definirColunas({{QStringLiteral("RECIBO_CODIGO"), QStringLiteral("Recibo")},
                                           {QStringLiteral("COD_IMOVEL"), QStringLiteral("Imóvel")},
                                           {QStringLiteral("COD_LOCACAO"), QStringLiteral("Locação")},
                                           {QStringLiteral("NOME_PROPRIETARIO"), QStringLiteral("Proprietário")},
                                           {QStringLiteral("NOME_LOCATARIO"), QStringLiteral("Locatário")},
                                           {QStringLiteral("MESREF"), QStringLiteral("Mês")},
                                           {QStringLiteral("RECIBO_TOTAL"), QStringLiteral("Total")}});
    // Zero is painted red as well as negative totals, in line with Excluirrecibosnegativos1Click,
    // which removes both.
    GridRecibos->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &e) {
        if (d.field(QStringLiteral("RECIBO_TOTAL")).asCurrency() <= Currency())
            e.texto = QColor(Qt::red);
    };
    GridItens = new ds::DbGrid(this);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridItens->setDataSource(m_fonteItens);
    GridItens->modelo()->definirColunas({{QStringLiteral("ITEM_CODIGO"), QStringLiteral("Código")},
                                         {QStringLiteral("ITEM_DESCRICAO"), QStringLiteral("Descrição")},
                                         {QStringLiteral("ITEM_VALOR"), QStringLiteral("Valor")},
                                         {QStringLiteral("ITEM_VENCIMENTO"), QStringLiteral("Vencimento")},
                                         {QStringLiteral("ITEM_VALORPAGO"), QStringLiteral("Valor Pago")}});
    layout->addWidget(GridRecibos, 3);
    layout->addWidget(GridItens, 2);

    auto *botoes = new QHBoxLayout;
    BtnImprimir = new QPushButton(QStringLiteral("Visualizar Extrato Proprietário"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    Btnemail = new QPushButton(QStringLiteral("Enviar Por E-Mail"), this);
    Btnemail->setObjectName(QStringLiteral("Btnemail"));
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(Btnemail);
    layout->addLayout(botoes);

    PopupRecibos = new QMenu(this);
    Excluirrecibo1 = PopupRecibos->addAction(QStringLiteral("Excluir Recibo Selecionado"));
    Excluirrecibosnegativos1 = PopupRecibos->addAction(QStringLiteral("Excluir Recibos Negativos"));
    // Without this policy the grid would not emit customContextMenuRequested. For a scrolling
    // widget the point is relative to the viewport, hence the mapping through it.
    GridRecibos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridRecibos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupRecibos->popup(GridRecibos->viewport()->mapToGlobal(p)); });
    connect(Excluirrecibo1, &QAction::triggered, this, [this] { Excluirrecibo1Click(); });
    connect(Excluirrecibosnegativos1, &QAction::triggered, this, [this] { Excluirrecibosnegativos1Click(); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(Btnemail, &QPushButton::clicked, this, [this] { BtnemailClick(); });
    // The empty filter makes sure filtrarItens finds a different text and applies the new one
    // instead of returning early. idClicked comes from clicks, not from setChecked.
    connect(RgTipoRecibo, &QButtonGroup::idClicked, this, [this] {
        cdsItens.setFilter(QString());
        filtrarItens();
    });
    connect(m_fonteCabecalho, &ds::DataSource::scrolled, this, [this] { filtrarItens(); });
    connect(m_fonteCabecalho, &ds::DataSource::dataSetChanged, this, [this] { filtrarItens(); });
    // The clicked column becomes the first sort key, with property and rental to break ties: a
    // click on the month gives "MESREF;COD_IMOVEL;COD_LOCACAO".
    connect(GridRecibos, &ds::DbGrid::titleClicked, this, [this](ds::Field *f) {
        if (f)
            cdsCabecalho.setIndexFieldNames(f->name() + QStringLiteral(";COD_IMOVEL;COD_LOCACAO"));
    });
}

bool Tfrm_RelatorioExtrato::sintetico() const { return RgTipoRecibo->checkedId() == 1; }

// Makes the item grid follow the current receipt. It does nothing while the receipt table's
// controls are disabled, which lets the loops in this class walk that table without refiltering
// the items at each step.
void Tfrm_RelatorioExtrato::filtrarItens()
{
    if (cdsCabecalho.controlsDisabled())
        return;
    // With no receipts, -1 leaves the item grid empty. Receipt 120 in synthetic mode gives
    // "ITEM_RECIBO = 120 and ITEM_TIPO <> 'D'".
    QString filtro = cdsCabecalho.isEmpty() ? QStringLiteral("ITEM_RECIBO = -1")
                                            : QStringLiteral("ITEM_RECIBO = ") + cdsCabecalho.field(QStringLiteral("RECIBO_CODIGO")).asString();
    if (sintetico())
        filtro += QStringLiteral(" and ITEM_TIPO <> 'D'");
    // Several signals can lead here for the same receipt; leaving an equal filter alone keeps the
    // user's place in the item grid.
    if (cdsItens.filtered() && cdsItens.filter() == filtro)
        return;
    cdsItens.setFilter(filtro);
    cdsItens.setFiltered(true);
    cdsItens.first();
}

// Copies the current row of `l` into the receipt table, without moving `l`, then loads that
// receipt's items from DREPRO. Concluir has to follow the last call, to put the grids on the first
// receipt.
void Tfrm_RelatorioExtrato::AdicionarRecibo(const ds::DataSet &l)
{
    const QVariant recibo = Valor(l, "RP_CODIGO");
    // Stays in force until the method returns, so neither the new receipt row nor the loading of
    // its items triggers filtrarItens halfway.
    cdsCabecalho.disableControls();
    const auto fim = qScopeGuard([this] { cdsCabecalho.enableControls(); });
    cdsCabecalho.append();
    const auto gravar = [this](const char *campo, const QVariant &valor) { cdsCabecalho.field(QString::fromLatin1(campo)).setValue(valor); };
    gravar("RECIBO_CODIGO", recibo);
    gravar("RECIBO_TOTAL", Valor(l, "RP_VALORPAGO"));
    gravar("MESREF", Valor(l, "RP_MESREF"));
    // May be null; Extratos then tells owners apart by name and takes the bank data stored in this
    // row.
    gravar("COD_PROPRIETARIO", Valor(l, "CODIGOPROPRIETARIODIMOB"));
    gravar("NOME_PROPRIETARIO", Valor(l, "NOMEPROPRIETARIODIMOB"));
    gravar("COD_LOCATARIO", Valor(l, "CL_CODIGO"));
    gravar("NOME_LOCATARIO", Valor(l, "CL_NOME"));
    gravar("IM_CODIGO", Valor(l, "IM_CODIGO"));
    gravar("IM_ENDERECO", Valor(l, "IM_ENDERECO"));
    gravar("COD_IMOVEL", Valor(l, "RP_IMOVEL"));
    gravar("COD_LOCACAO", Valor(l, "LO_CODIGO"));
    gravar("LO_INICIOLOCACAO", Valor(l, "LO_DATAINICIOCONTR"));
    gravar("LO_ULTIMOREAJUSTE", Valor(l, "LO_DATAINICIOCONTR"));
    gravar("CL_BANCO", Valor(l, "BN_DESCRICAO"));
    gravar("CL_AGENCIA", Valor(l, "CL_AGENCIA"));
    gravar("CL_CONTA", Valor(l, "CL_CONTA"));
    cdsCabecalho.post();

    SqlQuery q(m_db);
    // Items are appended in item order, and Extratos later reads them in the order of the table.
    q.setSql(QStringLiteral("select * from DREPRO where DRP_RECIBO = :RECIBO order by DRP_ITEM"));
    q.setParam(QStringLiteral("RECIBO"), recibo);
    q.open();
    for (; !q.eof(); q.next()) {
        cdsItens.append();
        const auto item = [&](const char *campo, const char *coluna) {
            cdsItens.field(QString::fromLatin1(campo)).setValue(q.value(QString::fromLatin1(coluna)));
        };
        item("ITEM_RECIBO", "DRP_RECIBO");
        item("ITEM_CODIGO", "DRP_ITEM");
        item("ITEM_DESCRICAO", "DRP_DESCRICAO");
        item("ITEM_TIPO", "DRP_TIPO");
        item("ITEM_VALOR", "DRP_VALOR");
        item("ITEM_VALORPAGO", "DRP_VALORPAGO");
        item("ITEM_VENCIMENTO", "DRP_VENCIMENTO");
        item("ITEM_PROPRIETARIO", "DRP_PROPRIETARIO");
        item("ITEM_LOCACAO", "DRP_LOCACAO");
        item("ITEM_IMOVEL", "DRP_IMOVEL");
        cdsItens.post();
    }
}

// To be called once after the receipts are added. Clearing the filter forces filtrarItens to apply
// it again, over the items that have just been loaded.
void Tfrm_RelatorioExtrato::Concluir()
{
    cdsCabecalho.first();
    cdsItens.setFilter(QString());
    filtrarItens();
}

void Tfrm_RelatorioExtrato::Excluirrecibo1Click()
{
    // The removal below deletes whatever the item table shows, so it must not run unfiltered: it
    // would take the items of every receipt.
    if (!cdsItens.filtered() || cdsCabecalho.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("[RECIBO]\r\n\r\nNenhum recibo selecionado.\r\nSelecione um recibo e tente novamente!"),
                             Dialogos::TituloAplicacao(), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }
    // Noted before the deletion, after which this row can no longer be looked up.
    const int linha = cdsCabecalho.rowOf(cdsCabecalho.bookmark());
    // Each deletion takes a row out of the filtered view, so the first row is always the next to
    // go and the loop ends when the view is empty.
    while (!cdsItens.isEmpty()) {
        cdsItens.first();
        cdsItens.deleteRecord();
    }
    cdsCabecalho.deleteRecord();
    if (!cdsCabecalho.isEmpty()) {
        // Selects the receipt that moved into the deleted one's place, or the new last one:
        // deleting row 4 of five leaves four, and min(4, 3) picks row 3.
        cdsCabecalho.gotoBookmark(cdsCabecalho.bookmarkAt(std::min(linha, cdsCabecalho.recordCount() - 1)));
    }
    filtrarItens();
}

// Removes the receipts whose total is negative, zero or null, together with their items, and
// reports how many went. Receipts with a positive total are kept.
void Tfrm_RelatorioExtrato::Excluirrecibosnegativos1Click()
{
    int removidos = 0;
    {
        // The inner block exists for the guard: controls must be enabled again before the
        // filtrarItens call after it, which would otherwise return without filtering.
        cdsCabecalho.disableControls();
        const auto fim = qScopeGuard([this] { cdsCabecalho.enableControls(); });
        cdsCabecalho.first();
        while (!cdsCabecalho.eof()) {
            const ds::Field &total = cdsCabecalho.field(QStringLiteral("RECIBO_TOTAL"));
            // Only a kept receipt calls next(); after a deletion the loop relies on the cursor
            // already being on the following row.
            if (!total.isNull() && total.asCurrency() > Currency()) {
                cdsCabecalho.next();
                continue;
            }
            // With controls disabled the item filter does not follow the receipt, so it is set by
            // hand, without the 'D' condition, to reach all of the receipt's items. If filtering
            // is off the text would have no effect and the loop would empty the table, hence the
            // test.
            if (cdsItens.filtered()) {
                cdsItens.setFilter(QStringLiteral("ITEM_RECIBO = ") + cdsCabecalho.field(QStringLiteral("RECIBO_CODIGO")).asString());
                while (!cdsItens.isEmpty()) {
                    cdsItens.first();
                    cdsItens.deleteRecord();
                }
            }
            cdsCabecalho.deleteRecord();
            ++removidos;
        }
        cdsCabecalho.first();
        // Dropped so that filtrarItens builds the filter anew for the receipt that is now first.
        cdsItens.setFilter(QString());
    }
    filtrarItens();
    Dialogos::MessageBox(QStringLiteral("[RECIBOS]\r\n\r\nRecibos negativos excluídos com sucesso!\r\n\r\nRecibos removidos do relatório: ")
                             + QString::number(removidos),
                         Dialogos::TituloAplicacao(), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

// Works in two passes: the items are first collected by receipt code, then the receipts are walked
// in their current order and added to their owner's statement. The item filter and the selected
// receipt are put back, so the user sees no change in the grids.
QList<ExtratoProprietario> Tfrm_RelatorioExtrato::Extratos()
{
    QHash<int, QList<ItemExtrato>> itensPorRecibo;
    const QString filtro = cdsItens.filter();
    const bool filtrado = cdsItens.filtered();
    // The filter shows one receipt's items, and this pass needs those of all receipts.
    cdsItens.setFiltered(false);
    for (cdsItens.first(); !cdsItens.eof(); cdsItens.next()) {
        // The mode has to be tested here again, because the filter that hides these items is off.
        if (sintetico() && cdsItens.field(QStringLiteral("ITEM_TIPO")).asString() == u"D")
            continue;
        const QDate vencimento = cdsItens.field(QStringLiteral("ITEM_VENCIMENTO")).asDate();
        itensPorRecibo[cdsItens.field(QStringLiteral("ITEM_RECIBO")).asInteger()]
            << ItemExtrato{cdsItens.field(QStringLiteral("ITEM_CODIGO")).asString(), cdsItens.field(QStringLiteral("ITEM_DESCRICAO")).asString(),
                           vencimento.isValid() ? vencimento.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                           cdsItens.field(QStringLiteral("ITEM_VALOR")).asCurrency(), cdsItens.field(QStringLiteral("ITEM_VALORPAGO")).asCurrency()};
    }
    cdsItens.setFilter(filtro);
    cdsItens.setFiltered(filtrado);

    const LeitorExtrato leitor(m_db);
    SqlQuery banco(m_db);
    // The outer join still returns agency and account for a client with no matching bank.
    banco.setSql(QStringLiteral("SELECT CL.CL_AGENCIA, CL.CL_CONTA, BN.BN_DESCRICAO FROM CLIENTES CL "
                                "left outer join BANCOS BN on BN.BN_CODIGO = CL.CL_BANCO WHERE CL_CODIGO = :CODIGO"));
    SqlQuery endereco(m_db);
    endereco.setSql(QStringLiteral("select IM_ENDERECO from IMOVEIS where IM_CODIGO = :CODIGO"));

    QList<ExtratoProprietario> extratos;
    // An empty table has no row to come back to; 0 stands for that, and the guard then skips the
    // jump.
    const ds::Bookmark marca = cdsCabecalho.isEmpty() ? 0 : cdsCabecalho.bookmark();
    cdsCabecalho.disableControls();
    // Goes back to the user's row before enabling the controls, so filtrarItens never reacts to
    // the rows visited in between. As a guard it also runs if a query throws.
    const auto fim = qScopeGuard([&] {
        if (marca)
            cdsCabecalho.gotoBookmark(marca);
        cdsCabecalho.enableControls();
    });
    for (cdsCabecalho.first(); !cdsCabecalho.eof(); cdsCabecalho.next()) {
        const auto campo = [this](const char *nome) -> const ds::Field & { return cdsCabecalho.field(QString::fromLatin1(nome)); };
        const QVariant codigo = campo("COD_PROPRIETARIO").value();
        const QString nome = campo("NOME_PROPRIETARIO").asString();
        // A new statement at each change of owner (by code; by name for receipts without one).
        if (extratos.isEmpty() || extratos.constLast().codigo != codigo || (codigo.isNull() && extratos.constLast().nome != nome)) {
            // Month, rental, property and vacant properties are taken from the owner's first
            // receipt; later ones add only their lines and totals. Codes 7, 7, then two receipts
            // without code for different names make three statements.
            ExtratoProprietario e;
            e.codigo = codigo;
            e.nome = nome;
            e.cliente = codigo;
            e.mesRef = campo("MESREF").asString();
            e.locacao = campo("COD_LOCACAO").value();
            e.imovel = campo("COD_IMOVEL").value();
            // Without a code there is no client to look up, so the bank data saved with the
            // receipt is used.
            if (codigo.isNull()) {
                e.banco = campo("CL_BANCO").asString();
                e.agencia = campo("CL_AGENCIA").asString();
                e.conta = campo("CL_CONTA").asString();
            } else {
                e.usuarioSite = leitor.UsuarioSite(codigo);
                // The query is reused for all owners; it is closed and opened again so that it
                // runs with the new code.
                banco.close();
                banco.setParam(QStringLiteral("CODIGO"), codigo);
                banco.open();
                if (!banco.eof()) {
                    e.banco = banco.asString(QStringLiteral("BN_DESCRICAO")).trimmed();
                    e.agencia = banco.asString(QStringLiteral("CL_AGENCIA")).trimmed();
                    e.conta = banco.asString(QStringLiteral("CL_CONTA")).trimmed();
                }
            }
            // Receipts without COD_IMOVEL fall back on the code of the property row they came
            // with.
            e.imoveisVagos = leitor.ImoveisVagos(campo("COD_IMOVEL").isNull() ? campo("IM_CODIGO").value() : campo("COD_IMOVEL").value());
            extratos << e;
        }
        // Taken after the append above, which may move the list's elements; it is the new
        // statement or the one still being filled.
        ExtratoProprietario &e = extratos.last();
        ReciboExtrato r;
        // A null or zero rental makes it a property receipt, which decides both the heading and
        // which of the two totals it adds to.
        r.imovel = campo("COD_LOCACAO").isNull() || campo("COD_LOCACAO").asInteger() == 0;
        r.cabecalho = r.imovel ? QStringLiteral("Imóvel: ") + campo("COD_IMOVEL").asString()
                               : QStringLiteral("Locação: ") + campo("COD_LOCACAO").asString();
        QString texto = campo("IM_ENDERECO").asString().trimmed();
        if (texto.isEmpty() && !campo("COD_IMOVEL").isNull()) {
            endereco.close();
            endereco.setParam(QStringLiteral("CODIGO"), campo("COD_IMOVEL").value());
            endereco.open();
            if (!endereco.eof())
                texto = endereco.asString(QStringLiteral("IM_ENDERECO")).trimmed();
            // Only an address read from IMOVEIS is folded: 70 characters become lines of 50 and
            // 20, and anything past 100 is cut. One that came with the receipt is used whole.
            texto = texto.left(50) + (texto.size() > 50 ? QStringLiteral("\n") + texto.mid(50, 50) : QString());
        }
        r.endereco = texto;
        r.locatario = campo("NOME_LOCATARIO").asString();
        const QDate inicio = campo("LO_INICIOLOCACAO").asDate();
        r.inicio = inicio.isValid() ? inicio.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        r.total = campo("RECIBO_TOTAL").asCurrency();
        // A receipt with no collected items gets an empty list.
        r.itens = itensPorRecibo.value(campo("RECIBO_CODIGO").asInteger());
        // The owner's total sums the paid values of the items listed, so in synthetic mode the 'D'
        // items are not in it, whereas the rental and property totals add the receipt's own total.
        for (const ItemExtrato &i : r.itens)
            e.totalProprietario += i.valorPago;
        (r.imovel ? e.totalImovel : e.totalLocacao) += r.total;
        e.recibos << r;
    }
    return extratos;
}

// Previews all statements in one report. The month in its subtitle is that of the selected
// receipt, and stays blank when the list is empty.
void Tfrm_RelatorioExtrato::BtnImprimirClick()
{
    const QString mes = cdsCabecalho.isEmpty() ? QString() : cdsCabecalho.field(QStringLiteral("MESREF")).asString();
    TFrm_RelAlugueisPagarPorProprietario relatorio(nullptr, m_dm, Extratos(), QStringLiteral("Ref Mês ") + mes,
                                                   {.vias = 1, .mostrarTaxa = true, .semReajuste = true});
    rel::Visualizar(relatorio.Gerar(), this);
}

// Records one e-mail per statement and then opens the e-mail window on them. The window is created
// through the registry by name, and nothing happens if it is not registered or does not implement
// CentralEnvioEmail.
void Tfrm_RelatorioExtrato::BtnemailClick()
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_EMail"));
    if (!fabrica)
        return;
    // Owned here although it also has this dialog as parent: a Qt child deleted early removes
    // itself from its parent, so it is not destroyed twice.
    std::unique_ptr<QWidget> janela(fabrica(this));
    auto *central = dynamic_cast<CentralEnvioEmail *>(janela.get());
    if (!central)
        return;
    // The list needs its structure before Gravar can fill it.
    central->ListaEmails().createDataSet();
    central->DefinirTipoEnvio(QStringLiteral("RECIBO"));
    SqlQuery maior(m_db);
    maior.setSql(QStringLiteral("select max(CE_CODIGO) from CENTRALEMAIL"));
    maior.open();
    // max() over an empty table returns a null row, which counts as 0, so the first code is 1;
    // with 41 as the highest, it is 42.
    const int primeiro = (maior.eof() || maior.value(0).isNull() ? 0 : maior.value(0).toInt()) + 1;
    envio_extratos::Envio envio;
    envio.db = m_db;
    envio.apagarAntigo = true;
    // Each statement becomes a report of its own, labelled with its own month rather than that of
    // the selected receipt.
    envio.gerar = [this](const ExtratoProprietario &e) {
        return TFrm_RelAlugueisPagarPorProprietario(nullptr, m_dm, {e}, QStringLiteral("Ref Mês ") + e.mesRef,
                                                    {.vias = 1, .mostrarTaxa = true, .semReajuste = true})
            .Gerar();
    };
    // Codes are consecutive from the one computed above: with 42 as the first, order 3 gets 45.
    envio.codigo = [primeiro](const ExtratoProprietario &, int ordem) { return QVariant(primeiro + ordem); };
    envio_extratos::Gravar(envio, Extratos(), central->ListaEmails());
    central->ListaEmails().first();
    // exec() blocks until the window is closed, so it is destroyed only after the user has
    // finished with it.
    if (auto *dialogo = qobject_cast<QDialog *>(janela.get()))
        dialogo->exec();
}
