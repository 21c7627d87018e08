/*
 * Configures the settlement-history window for owner receipts and adds a month, a payment date, an
 * owner or tenant filter, batch reversal and a printed statement. Most filter changes end in
 * RGSelecaoClick, which builds one condition from whatever is filled in and reopens the base
 * class's list. Batch reversals gather the receipt numbers first and pass them to estornarLote,
 * which calls the base's estornar for each. A panel over the grids tells the user what is running
 * during these steps.
 */
#include "receipts/UEstornaQuitacaoProprietario.h"

#include "receipts/relatorios/URelatorioExtrato.h"

#include "clients/ControlesCliente.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/library/FuncoesData.h"
#include "contracts/reajustes/SelecaoLocacao.h"
#include "platform/core/Relogio.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Initialised by position in the order of Definicao. The rental column RP_LOCACAO is both the
// typed code's column and the look-up's.
const TFrm_EstornaQuitacao::Definicao Proprietario{
    "Frm_EstornaQuitacaoProprietario",
    "QUITAÇÕES DOS PROPRIETÁRIOS - Histórico",
    "Histórico de Quitações dos Proprietários",
    EstornoRecibos::Origem::HistoricoProprietario,
    &TDMSearch::cds_recibproestorno,
    &TDMSearch::cds_DReProEstorno,
    "PDRP_RECIBO",
    "RP_CODIGO",
    "RP_LOCACAO",
    "US_OPESTPROPRIETARIOS",
    "Locação",
    "Locação ou Imóvel",
    {SelecaoLocacao::Selecionada, SelecaoLocacao::Filtradas, SelecaoLocacao::Todas},
    "Código de locação inválido. Por favor, informe um código válido.",
    "Erro (Código da Locação)",
    "Locação informada não possui nenhuma quitação para exibir.",
    "Atenção (Código da Locação)",
    &TDMSearch::cds_procura_locacao_estornoProp,
    "LOCAÇÕES COM ALUGUEIS A ESTORNAR - Consulta",
    "RP_LOCACAO",
    {{"RP_CODIGO", "Rec."}, {"RP_LOCACAO", "Locação"}, {"IM_CODIGO", "Imóvel", Qt::AlignCenter}, {"IM_ENDERECO", "Endereço"},
     {"NOMEPROPRIETARIODIMOB", "Proprietário"}, {"RP_MESREF", "Mes/Ref"}, {"RP_DATAPGTO", "Data Pgto"}, {"RP_VALORPAGO", "Valor Pago"},
     {"RP_OBS", "Observações"}},
    {{"DRP_DESCRICAO", "Descrição"}, {"DRP_MESREF", "Mes/Ref"}, {"DRP_VALOR", "Valor"}, {"DRP_VENCIMENTO", "Vencimento"},
     {"DRP_VALORPAGO", "Valor Pago"}},
};

// Name under which the statement window is looked up in RegistroJanelas, both to enable the print
// button and to make the window.
const QString Extrato = QStringLiteral("Tfrm_RelatorioExtrato");

// Accepts a complete month such as "03/24", read as the date "01/03/24". "13/24" fails as a date
// and "3/24" fails on its length, so text still being typed does not pass.
bool mesValido(const QString &mes)
{
    return mes.size() == 5 && QDate::fromString(QStringLiteral("01/") + mes, QStringLiteral("dd/MM/yy")).isValid();
}

} // namespace

TFrm_EstornaQuitacaoProprietario::TFrm_EstornaQuitacaoProprietario(QWidget *dono, TDMSearch &busca, const QSqlDatabase &db)
    : TFrm_EstornaQuitacao(dono, busca, db, Proprietario)
    , EdtLocacao(EdtCodigo)
    , BtnLocacao(BtnCodigo)
    , edtMesRef(new QLineEdit(this))
    , edtDataPgto(new QLineEdit(this))
    , BtnFiltrarEspecial(Botao(this, "BtnFiltrarEspecial", QStringLiteral("Fi&ltrar")))
    , btnRecibosSelecionados(Botao(this, "btnRecibosSelecionados", QStringLiteral("ESTORNAR RECIBOS SELECIONADOS")))
    , btnExtornarTodos(Botao(this, "btnExtornarTodos", QStringLiteral("Estornar Todos Recibos")))
    , BtnImprimir(Botao(this, "BtnImprimir", QStringLiteral("Extrato Proprietário")))
    , pnBuscandoRegistros(new QFrame(this))
    , lblBusca(new QLabel(QStringLiteral("AGUARDE, BUSCANDO DADOS..."), pnBuscandoRegistros))
{
    edtMesRef->setObjectName(QStringLiteral("edtMesRef"));
    edtDataPgto->setObjectName(QStringLiteral("edtDataPgto"));
    edtMesRef->setMaxLength(5);
    edtMesRef->setMaximumWidth(70);
    edtDataPgto->setMaximumWidth(100);
    edtDataPgto->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    // Starts at the reference month before the current one. It is set before textChanged is
    // connected, so filling it in starts no listing.
    edtMesRef->setText(ReferenciaAnterior(DataParaReferencia(Relogio::Hoje())));
    m_topo->addWidget(new QLabel(QStringLiteral("Mês Ref.:"), this));
    m_topo->addWidget(edtMesRef);
    m_topo->addWidget(new QLabel(QStringLiteral("Data Pgto:"), this));
    m_topo->addWidget(edtDataPgto);
    m_topo->addWidget(BtnFiltrarEspecial);
    m_topo->addStretch();
    // The base put label, receipts grid, label and items grid in m_corpo; position 2 is right
    // below the receipts grid.
    m_corpo->insertWidget(2, new QLabel(QStringLiteral("PARA SELECIONAR MAIS DE UM RECIBO, SEGURE O CTRL PRESSIONADO E MARQUE OS RECIBOS"), this));
    // Positions 1 to 3 lie between the base's reversal button and its stretch, which keeps the
    // close button at the far end.
    m_botoes->insertWidget(1, btnRecibosSelecionados);
    m_botoes->insertWidget(2, btnExtornarTodos);
    m_botoes->insertWidget(3, BtnImprimir);
    BtnImprimir->setToolTip(QStringLiteral("Gerar relatório com informações listadas"));
    btnRecibosSelecionados->hide();

    // The panel is in no layout of the window: it floats over the grids and is placed by
    // CentralizarPainelBusca.
    pnBuscandoRegistros->setObjectName(QStringLiteral("pnBuscandoRegistros"));
    pnBuscandoRegistros->setFrameShape(QFrame::Box);
    pnBuscandoRegistros->setAutoFillBackground(true);
    auto *busy = new QVBoxLayout(pnBuscandoRegistros);
    QFont negrito = lblBusca->font();
    negrito.setBold(true);
    lblBusca->setFont(negrito);
    busy->addWidget(lblBusca, 0, Qt::AlignCenter);
    busy->addWidget(new QLabel(QStringLiteral("CONSULTANDO BANCO DE DADOS"), pnBuscandoRegistros), 0, Qt::AlignCenter);
    pnBuscandoRegistros->resize(360, 70);
    pnBuscandoRegistros->hide();

    (busca.*Proprietario.recibos)->setPacketRecords(1024);
    GridRecibos->setMultiSelect(true);
    // The rows picked with Ctrl stand out in bold.
    GridRecibos->onDrawRow = [this](ds::DataSet &d, int linha, ds::DbGrid::EstiloLinha &estilo) {
        if (GridRecibos->selectedBookmarks().contains(d.bookmarkAt(linha)))
            estilo.fonte.setBold(true);
    };
    // The button for selected receipts needs no such line, since AtualizarBotaoSelecionados keeps
    // it hidden under the "C" right.
    if (m_consulta)
        btnExtornarTodos->hide();

    connect(GridRecibos->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { AtualizarBotaoSelecionados(); });
    connect(edtMesRef, &QLineEdit::textChanged, this, Seguro([this] { edtMesRefChange(); }));
    connect(edtMesRef, &QLineEdit::editingFinished, this, Seguro([this] { edtMesRefExit(); }));
    connect(edtDataPgto, &QLineEdit::editingFinished, this, Seguro([this] { edtDataPgtoExit(); }));
    connect(BtnFiltrarEspecial, &QPushButton::clicked, this, Seguro([this] { BtnFiltrarEspecialClick(); }));
    connect(btnRecibosSelecionados, &QPushButton::clicked, this, Seguro([this] { btnRecibosSelecionadosClick(); }));
    connect(btnExtornarTodos, &QPushButton::clicked, this, Seguro([this] { btnExtornarTodosClick(); }));
    connect(BtnImprimir, &QPushButton::clicked, this, Seguro([this] { BtnImprimirClick(); }));
    // The base constructor could reach just its own version, so the buttons added here get their
    // first state now.
    atualizarBotoes();
    EdtLocacao->setFocus();
}

void TFrm_EstornaQuitacaoProprietario::ListarCodigo()
{
    // Tested here as well as in the base, so that leaving an empty field does not flash the panel.
    if (EdtLocacao->text().trimmed().isEmpty())
        return;
    mostrarBusca(QStringLiteral("Listando recibos..."));
    // Hides the panel however the listing ends, an exception included.
    const auto ocultar = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    TFrm_EstornaQuitacao::ListarCodigo();
}

// Gives an invalid date for empty or incomplete text; callers test isValid.
QDate TFrm_EstornaQuitacaoProprietario::dataPgto() const
{
    return QDate::fromString(edtDataPgto->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// Narrows a typed code's listing by the month, if there is one. With "03/24" it adds the condition
// and binds PMES to that text; the name in the text and in valores must agree.
QString TFrm_EstornaQuitacaoProprietario::condicaoExtra(QList<std::pair<QString, QVariant>> &valores) const
{
    const QString mes = edtMesRef->text().trimmed();
    if (mes.isEmpty())
        return {};
    valores.append({QStringLiteral("PMES"), mes});
    return QStringLiteral(" and RP_MESREF = :PMES");
}

// Builds the listing from month or date, plus a pending special filter. It replaces the base
// version altogether, so listarSemCodigo plays no part in this window.
void TFrm_EstornaQuitacaoProprietario::RGSelecaoClick()
{
    mostrarBusca(QStringLiteral("Listando recibos..."));
    const auto ocultar = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    const QString mes = edtMesRef->text().trimmed();
    // Month and date exclude each other, and the month wins. With a month, the date is cleared and
    // disabled and the month stays enabled; with just a date, the month is disabled until the date
    // is emptied.
    if (!mes.isEmpty())
        edtDataPgto->clear();
    edtDataPgto->setEnabled(mes.isEmpty());
    if (!edtDataPgto->text().trimmed().isEmpty())
        edtMesRef->clear();
    edtMesRef->setEnabled(edtDataPgto->text().trimmed().isEmpty());
    m_selecao->habilitarCodigo();
    // This mode waits for a code; month and filter are not applied here.
    if (m_selecao->modo() == SelecaoLocacao::Selecionada) {
        m_lista->restaurarBase();
        atualizarBotoes();
        return;
    }
    EdtLocacao->clear();
    QStringList condicoes;
    QList<std::pair<QString, QVariant>> valores;
    if (mesValido(mes)) {
        condicoes << QStringLiteral("RP_MESREF = :PMES");
        valores.append({QStringLiteral("PMES"), mes});
    } else if (dataPgto().isValid()) {
        condicoes << QStringLiteral("RP_DATAPGTO = :PDATA");
        valores.append({QStringLiteral("PDATA"), dataPgto()});
    }
    // The special filter serves one listing: it is cleared once used, so a later change of month,
    // date or mode lists without it. Its :PFILTRO takes the value kept in m_valorFiltro, and the
    // label, written before this call, is shown again.
    if (!FiltroEspecial.isEmpty()) {
        condicoes << FiltroEspecial;
        valores.append({QStringLiteral("PFILTRO"), m_valorFiltro});
        FiltroEspecial.clear();
        m_selecao->mostrarFiltro(lblFiltro->text());
    } else {
        m_selecao->mostrarFiltro({});
    }
    // For month "03/24" and owner 12 the text is "RP_MESREF = :PMES and (CLD.CL_CODIGO = :PFILTRO)
    // order by RP_CODIGO desc". With no condition at all the base listing is reopened.
    if (condicoes.isEmpty())
        m_lista->reabrirBase();
    else
        m_lista->reabrir(condicoes.join(QStringLiteral(" and ")) + QStringLiteral(" order by RP_CODIGO desc"), valores);
    atualizarBotoes();
}

// Runs on each change of the text, but lists just when the month is complete.
void TFrm_EstornaQuitacaoProprietario::edtMesRefChange()
{
    if (mesValido(edtMesRef->text()))
        RGSelecaoClick();
}

void TFrm_EstornaQuitacaoProprietario::edtMesRefExit()
{
    const QString mes = edtMesRef->text().trimmed();
    // Four characters without a slash get one: "0324" becomes "03/24". Setting the text fires
    // edtMesRefChange, which then lists a valid month. Other text shorter than five characters is
    // cleared.
    if (mes.size() == 4 && !mes.contains(u'/'))
        edtMesRef->setText(mes.left(2) + u'/' + mes.right(2));
    else if (mes.size() < 5)
        edtMesRef->clear();
    edtDataPgto->setEnabled(edtMesRef->text().trimmed().isEmpty());
}

void TFrm_EstornaQuitacaoProprietario::edtDataPgtoExit()
{
    edtMesRef->setEnabled(edtDataPgto->text().trimmed().isEmpty());
    // Runs with an emptied date too, which takes the date condition off the listing.
    RGSelecaoClick();
}

void TFrm_EstornaQuitacaoProprietario::BtnFiltrarEspecialClick()
{
    FiltroEspecial.clear();
    TFrm_FiltroLocacoesEspecial filtro(this);
    // Only the owner and the tenant choose here.
    for (int i = 0; i < filtro.PageControl1->count(); ++i)
        for (QWidget *w : filtro.PageControl1->widget(i)->findChildren<QWidget *>())
            w->setEnabled(false);
    // The loop above disabled everything on the pages. In Qt a widget stays disabled while a
    // parent is, so the parents are enabled as well, up to the page control; their other children
    // were disabled one by one and stay so.
    for (int c : {CriteriosLocacoes::Proprietario, CriteriosLocacoes::Locatario}) {
        for (QWidget *w : {static_cast<QWidget *>(filtro.EdtCodigo[c]), static_cast<QWidget *>(filtro.EdtNome[c]),
                           static_cast<QWidget *>(filtro.BtnConsulta[c])}) {
            for (QWidget *p = w; p && p != filtro.PageControl1; p = p->parentWidget())
                p->setEnabled(true);
        }
        for (QLineEdit *e : {filtro.EdtCodigo[c], filtro.EdtNome[c]})
            e->setStyleSheet(QStringLiteral("background-color: #E8FFFF;"));
    }
    filtro.exec();
    if (filtro.GetCancelado())
        return;
    const QString dono = filtro.EdtCodigo[CriteriosLocacoes::Proprietario]->text().trimmed();
    const QString locatario = filtro.EdtCodigo[CriteriosLocacoes::Locatario]->text().trimmed();
    // If both codes are filled in, the owner's is used and the tenant's ignored.
    const bool porDono = !dono.isEmpty();
    if (porDono || !locatario.isEmpty()) {
        bool numero = false;
        const int codigo = (porDono ? dono : locatario).toInt(&numero);
        // Text such as "12a" is reported and the base listing reopened, with no special filter
        // left pending.
        if (!numero) {
            Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! Código inválido: ") + (porDono ? dono : locatario),
                                 Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            m_lista->reabrirBase();
            atualizarBotoes();
            return;
        }
        // The receipt's owner, or the contract's tenant.
        FiltroEspecial = porDono ? QStringLiteral("(CLD.CL_CODIGO = :PFILTRO)") : QStringLiteral("(CL.CL_CODIGO = :PFILTRO)");
        m_valorFiltro = codigo;
        // Written before RGSelecaoClick, which reads the label back when it applies the filter.
        m_selecao->mostrarFiltro((porDono ? QStringLiteral("Proprietário igual a ") : QStringLiteral("Locatário igual a "))
                                 + filtro.EdtNome[porDono ? CriteriosLocacoes::Proprietario : CriteriosLocacoes::Locatario]->text());
    }
    // The mode must change first: under "Selecionada" RGSelecaoClick returns before it reaches the
    // filter. With neither code given, the listing depends on month and date alone.
    m_selecao->escolher(SelecaoLocacao::Filtradas);
    RGSelecaoClick();
}

// Printing depends on a window being registered under the statement's name, not on the current
// receipt.
void TFrm_EstornaQuitacaoProprietario::atualizarBotoes()
{
    TFrm_EstornaQuitacao::atualizarBotoes();
    btnExtornarTodos->setEnabled(reciboAtual() > 0);
    BtnImprimir->setEnabled(RegistroJanelas::Principal().TemJanela(Extrato));
    AtualizarBotaoSelecionados();
}

void TFrm_EstornaQuitacaoProprietario::AtualizarBotaoSelecionados()
{
    const qsizetype n = GridRecibos->selectedBookmarks().size();
    // Shown from two receipts on; for a single one the ordinary button serves. The caption carries
    // the count, such as "(3)".
    btnRecibosSelecionados->setVisible(n >= 2 && !m_consulta);
    btnRecibosSelecionados->setText(QStringLiteral("ESTORNAR RECIBOS SELECIONADOS (%1)").arg(n));
}

void TFrm_EstornaQuitacaoProprietario::CentralizarPainelBusca()
{
    // In a window of 1000 by 600 the panel of 360 by 70 goes to 314, 263: the exact centre less 6
    // and 2.
    pnBuscandoRegistros->move((width() - pnBuscandoRegistros->width()) / 2 - 6, (height() - pnBuscandoRegistros->height()) / 2 - 2);
}

void TFrm_EstornaQuitacaoProprietario::resizeEvent(QResizeEvent *evento)
{
    TFrm_EstornaQuitacao::resizeEvent(evento);
    CentralizarPainelBusca();
}

void TFrm_EstornaQuitacaoProprietario::showEvent(QShowEvent *evento)
{
    TFrm_EstornaQuitacao::showEvent(evento);
    CentralizarPainelBusca();
}

void TFrm_EstornaQuitacaoProprietario::mostrarBusca(const QString &texto)
{
    lblBusca->setText(texto);
    pnBuscandoRegistros->raise();
    pnBuscandoRegistros->show();
    // The queries that follow block this thread, so pending events are handled now to get the
    // panel painted. User input is held back, so a click cannot start a second operation from in
    // here.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Reverses the receipts in the order given and stops at the first refusal; those already reversed
// stay so, each being a transaction of its own.
bool TFrm_EstornaQuitacaoProprietario::estornarLote(const QList<int> &recibos)
{
    mostrarBusca(QStringLiteral("Estornando recibos selecionados..."));
    // Runs on success, refusal and exception alike, so the list is refreshed even after a partly
    // completed batch.
    const auto fim = qScopeGuard([this] {
        pnBuscandoRegistros->hide();
        GridRecibos->clearSelection();
        m_lista->cadeia().refresh();
        atualizarBotoes();
    });
    Cadeia &lista = m_lista->cadeia();
    for (int recibo : recibos) {
        // Finding the row serves the panel's text alone; a receipt not found in the list is still
        // passed to estornar.
        if (lista.locate(QStringLiteral("RP_CODIGO"), recibo))
            mostrarBusca(QString::number(recibo) + QStringLiteral(" - ") + lista.field(QStringLiteral("NOMEPROPRIETARIODIMOB")).asString());
        if (!estornar(recibo))
            return false;
    }
    return true;
}

void TFrm_EstornaQuitacaoProprietario::btnRecibosSelecionadosClick()
{
    // Bookmarks are turned into receipt numbers before anything is reversed, so the batch does not
    // depend on row positions. A bookmark that no longer leads to a row is left out.
    Cadeia &lista = m_lista->cadeia();
    QList<int> recibos;
    const QList<ds::Bookmark> marcados = GridRecibos->selectedBookmarks();
    // From the last one selected to the first.
    for (auto it = marcados.crbegin(); it != marcados.crend(); ++it)
        if (lista.gotoBookmark(*it))
            recibos << lista.field(QStringLiteral("RP_CODIGO")).asInteger();
    if (recibos.isEmpty() || m_consulta)
        return;
    // A refusal has already shown its own message in estornar, so just the full success is
    // announced.
    if (estornarLote(recibos))
        Dialogos::MessageBox(QStringLiteral("Recibos selecionados estornados com sucesso!"), QStringLiteral("[SUCESSO - ESTORNO]"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

void TFrm_EstornaQuitacaoProprietario::btnExtornarTodosClick()
{
    if (m_consulta || reciboAtual() <= 0)
        return;
    if (Dialogos::MessageBox(QStringLiteral("Deseja realmente estornar todos os recibos listados?"), QStringLiteral("[IMPORTANTE]"),
                             Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        return;
    Cadeia &lista = m_lista->cadeia();
    QList<int> recibos;
    // The numbers are collected in a full pass first, because estornarLote moves the current row
    // of this same list.
    for (lista.first(); !lista.eof(); lista.next())
        recibos << lista.field(QStringLiteral("RP_CODIGO")).asInteger();
    estornarLote(recibos);
}

// Passes the listed receipts, row by row, to the statement window and shows it modally. It is held
// by a unique_ptr, so it is freed on each way out.
void TFrm_EstornaQuitacaoProprietario::BtnImprimirClick()
{
    const Cadeia &lista = m_lista->cadeia();
    if (!lista.isActive())
        return;
    // The test looks at the SQL text now in the dataset: without a WHERE in it, upper or lower
    // case, the statement is refused.
    if (!m_lista->cadeia().dst().sql().toUpper().contains(QStringLiteral("WHERE"))) {
        Dialogos::MessageBox(QStringLiteral("Atenção, para utilizar esta função, especifique ao menos um filtro na parte superior."),
                             QStringLiteral("[BLOQUEIO DE GERAÇÃO]"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(Extrato);
    if (!fabrica)
        return;
    std::unique_ptr<QWidget> janela(fabrica(this));
    auto *extrato = qobject_cast<Tfrm_RelatorioExtrato *>(janela.get());
    if (!extrato)
        return;
    Cadeia &recibos = m_lista->cadeia();
    // 0 stands for no bookmark, as with an empty list, and is not returned to afterwards.
    const ds::Bookmark marca = recibos.isEmpty() ? 0 : recibos.bookmark();
    // Keeps the grid and the items from following each row of the pass. The old row is restored
    // before the controls are enabled again, so they come back where the user was.
    recibos.disableControls();
    for (recibos.first(); !recibos.eof(); recibos.next())
        extrato->AdicionarRecibo(recibos);
    if (marca)
        recibos.gotoBookmark(marca);
    recibos.enableControls();
    extrato->Concluir();
    extrato->exec();
}
