/*
 * Runs the settlement-history windows from a Definicao, which names the datasets, columns and
 * texts each window uses. A typed or looked-up code reaches ListarCodigo, which reopens the
 * receipts list with a condition; the list's signals then lead to reciboMudou, which sets the
 * buttons and opens the items of the current receipt. A reversal goes through estornar, then a
 * refresh, then reciboMudou again. Both datasets belong to the TDMSearch passed in, not to the
 * window, so their original state has to be put back on closing and on destruction.
 */
#include "receipts/UEstornaQuitacao.h"

#include "clients/ControlesCliente.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/reajustes/SelecaoLocacao.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Makes a read-only grid that shows just the named fields. The object name is the control's name
// as given by the caller.
ds::DbGrid *grade(QWidget *dono, const char *nome, ds::DataSource *fonte, const QStringList &campos)
{
    auto *g = new ds::DbGrid(dono);
    g->setObjectName(QString::fromLatin1(nome));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setDataSource(fonte);
    MostrarSoCampos(g, campos);
    return g;
}

// Reduces the column definitions to their field names, in the same order, which is the form grade
// needs; titles are applied elsewhere.
QStringList campos(const QList<ListaFiltrada::Coluna> &colunas)
{
    QStringList nomes;
    for (const ListaFiltrada::Coluna &c : colunas)
        nomes << QString::fromLatin1(c.campo);
    return nomes;
}

} // namespace

// The definition is kept by reference, so it must outlive the window; the derived windows pass
// constants of their own source for this reason. The receipts dataset is reached through a pointer
// to member applied to busca, so two windows whose definitions name the same member work on the
// same dataset.
TFrm_EstornaQuitacao::TFrm_EstornaQuitacao(QWidget *dono, TDMSearch &busca, const QSqlDatabase &db, const Definicao &definicao)
    : QWidget(dono)
    , m_def(definicao)
    , m_busca(busca)
    , m_db(db)
    , m_selecao(new SelecaoLocacao(this, QString::fromUtf8(definicao.rotuloSelecao), definicao.modos))
    , m_lista(std::make_unique<ListaFiltrada>(*(busca.*definicao.recibos), definicao.colunasRecibos))
    , DtSrcRecibos(new ds::DataSource(busca.*definicao.recibos, this))
    , DtSrcItens(new ds::DataSource(busca.*definicao.itens, this))
    , m_consulta(DireitosUsuario::Flag(QString::fromLatin1(definicao.direito)) == QLatin1String("C"))
{
    setObjectName(QString::fromLatin1(m_def.objeto));
    setWindowTitle(QString::fromUtf8(m_def.titulo));
    // These controls are made by SelecaoLocacao; the window keeps second pointers to them so that
    // its own code and the derived windows can use them directly.
    EdtCodigo = m_selecao->EdtLocacao;
    BtnCodigo = m_selecao->BtnLocacao;
    RGSelecao = m_selecao->RGSelecao;
    pnFiltro = m_selecao->pnFiltro;
    lblFiltro = m_selecao->lblFiltro;
    btnRemover = m_selecao->btnRemover;
    // Hidden by default; a window that offers the generic filter shows it again and connects it
    // itself.
    m_selecao->btnFiltrar->hide();
    EdtCodigo->setToolTip(QStringLiteral("Informe o código da locação"));
    EdtCodigo->setMaximumWidth(90);

    GridRecibos = grade(this, "GridRecibos", DtSrcRecibos, campos(m_def.colunasRecibos));
    DBGridLista = grade(this, "DBGridLista", DtSrcItens, campos(m_def.colunasItens));
    BtnEstornaRecibo = Botao(this, "BtnEstornaRecibo", QStringLiteral("Estornar Recibo"));
    BtnCancelar = Botao(this, "BtnCancelar", QStringLiteral("&Fechar"));
    DtSrcRecibos->setAutoEdit(false);
    DtSrcItens->setAutoEdit(false);

    // The three layouts are members because derived constructors add their controls to them after
    // this one has run. The owner window inserts by position into m_botoes and m_corpo, so a
    // change to the order of widgets here moves its controls too.
    m_topo = new QHBoxLayout;
    m_topo->addWidget(new QLabel(QString::fromUtf8(m_def.rotuloCodigo), this));
    m_topo->addWidget(EdtCodigo);
    m_topo->addWidget(BtnCodigo);
    m_topo->addWidget(m_selecao->caixa);
    m_botoes = new QHBoxLayout;
    m_botoes->addWidget(BtnEstornaRecibo);
    m_botoes->addStretch();
    m_botoes->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Titulo(this, QString::fromUtf8(m_def.cabecalho)));
    v->addLayout(m_topo);
    v->addWidget(pnFiltro);
    m_corpo = new QVBoxLayout;
    m_corpo->addWidget(new QLabel(QStringLiteral("Recibos Quitados"), this));
    m_corpo->addWidget(GridRecibos, 3);
    m_corpo->addWidget(new QLabel(QStringLiteral("Itens do Recibo"), this));
    m_corpo->addWidget(DBGridLista, 2);
    v->addLayout(m_corpo, 1);
    v->addLayout(m_botoes);
    resize(1000, 600);

    // With the "C" right the window can list but not reverse. Hiding the button is backed by a
    // test of m_consulta in the click handler.
    if (m_consulta)
        BtnEstornaRecibo->hide();
    // Both lists stay closed until a search; read once without a row, their
    // grids show every column under its title meanwhile.
    m_lista->reabrir(QStringLiteral("1 = 0"));
    m_lista->restaurarBase();
    // Opened with receipt 0 just to get the fields and their titles. m_itensDe stays 0, so the
    // first real receipt still opens its items.
    abrirItens(0);
    (busca.*m_def.itens)->close();

    // Turns a method into a handler run through Seguro. The call goes through a member pointer, so
    // a derived window's override of ListarCodigo or RGSelecaoClick is the one that runs.
    const auto seguro = [this](void (TFrm_EstornaQuitacao::*passo)()) { return Seguro([this, passo] { (this->*passo)(); }); };
    connect(EdtCodigo, &QLineEdit::editingFinished, this, seguro(&TFrm_EstornaQuitacao::ListarCodigo));
    connect(BtnCodigo, &QPushButton::clicked, this, seguro(&TFrm_EstornaQuitacao::BtnCodigoClick));
    connect(RGSelecao, &QButtonGroup::idClicked, this, seguro(&TFrm_EstornaQuitacao::RGSelecaoClick));
    connect(btnRemover, &QPushButton::clicked, this, seguro(&TFrm_EstornaQuitacao::btnRemoverClick));
    connect(BtnEstornaRecibo, &QPushButton::clicked, this, seguro(&TFrm_EstornaQuitacao::BtnEstornaReciboClick));
    connect(BtnCancelar, &QPushButton::clicked, this, &QWidget::close);
    // A click on a title sorts that grid's dataset by the column's field; a title without a field
    // is ignored.
    for (ds::DbGrid *g : {GridRecibos, DBGridLista})
        connect(g, &ds::DbGrid::titleClicked, this, [g](ds::Field *campo) {
            if (campo)
                g->dataSource()->dataSet()->setIndexFieldNames(campo->name());
        });
    // Connected after the first opening and closing above, so those do not reach reciboMudou
    // through the signals.
    connect(DtSrcRecibos, &ds::DataSource::dataSetChanged, this, &TFrm_EstornaQuitacao::reciboMudou);
    connect(DtSrcRecibos, &ds::DataSource::scrolled, this, &TFrm_EstornaQuitacao::reciboMudou);
    // During construction the virtual atualizarBotoes resolves to the version of this class. A
    // derived window with buttons of its own has to call it again at the end of its constructor.
    reciboMudou();
}

TFrm_EstornaQuitacao::~TFrm_EstornaQuitacao()
{
    // The lists are the look-up module's: their text goes back as it was.
    m_lista->restaurarBase();
    (m_busca.*m_def.itens)->close();
    // Deleted by hand although they are children of the window: each grid must go before the
    // source it reads. Left to Qt, the sources, created first, would go first.
    delete GridRecibos;
    delete DBGridLista;
    delete DtSrcRecibos;
    delete DtSrcItens;
}

// Static, so the right can be tested before any window or list is touched. It shows the refusal
// itself; the caller needs just the result.
bool TFrm_EstornaQuitacao::Permitido(const char *direito)
{
    if (!DireitosUsuario::Negado(QString::fromLatin1(direito)))
        return true;
    Dialogos::ShowMessage(QStringLiteral("Desculpe, você não possui acesso a esta tela."));
    return false;
}

// Escape takes the same way out as the close button, through closeEvent, so the lists are put back
// here too.
void TFrm_EstornaQuitacao::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(evento);
}

void TFrm_EstornaQuitacao::closeEvent(QCloseEvent *evento)
{
    // Done here as well as in the destructor, because a closed widget may merely be hidden and
    // live on while others use the same datasets.
    m_lista->restaurarBase();
    (m_busca.*m_def.itens)->close();
    QWidget::closeEvent(evento);
}

// Returns 0 when the list is closed or empty. Callers take anything not above 0 as no receipt.
int TFrm_EstornaQuitacao::reciboAtual() const
{
    const Cadeia &lista = *(m_busca.*m_def.recibos);
    return lista.isActive() && !lista.isEmpty() ? lista.field(QString::fromLatin1(m_def.campoRecibo)).asInteger() : 0;
}

void TFrm_EstornaQuitacao::atualizarBotoes()
{
    BtnEstornaRecibo->setEnabled(reciboAtual() > 0);
}

// Brings buttons and items in line with the current receipt. It is reached by both signals of the
// receipts source and by direct calls after the list is reopened or restored, so it has to bear
// being called repeatedly for the same row.
void TFrm_EstornaQuitacao::reciboMudou()
{
    atualizarBotoes();
    Cadeia &itens = *(m_busca.*m_def.itens);
    const int recibo = reciboAtual();
    // Without a receipt the items are closed and the remembered number is cleared, so old items do
    // not stay beside an empty list.
    if (recibo <= 0) {
        itens.close();
        m_itensDe = 0;
        return;
    }
    // The same receipt is not queried twice, but a dataset closed in the meantime is opened again.
    if (recibo == m_itensDe && itens.isActive())
        return;
    abrirItens(recibo);
    // Recorded after the opening succeeded; if abrirItens throws, the next signal tries again.
    m_itensDe = recibo;
}

// The parameter takes effect on opening, hence close, set, open. Titles are applied after each
// opening, and a column the dataset lacks is skipped.
void TFrm_EstornaQuitacao::abrirItens(int recibo)
{
    Cadeia &itens = *(m_busca.*m_def.itens);
    itens.close();
    itens.dst().setParam(QString::fromLatin1(m_def.parametroItens), recibo);
    itens.open();
    for (const ListaFiltrada::Coluna &c : m_def.colunasItens)
        if (ds::Field *f = itens.findField(QString::fromLatin1(c.campo)))
            f->setDisplayLabel(QString::fromUtf8(c.titulo));
}

// Empty or non-numeric text gives 0.
int TFrm_EstornaQuitacao::codigo() const { return EdtCodigo->text().toInt(); }

// Entry for callers outside the window's own signal handlers, which have no Seguro around them;
// whatever the listing throws is handed to TratarErro instead of reaching the caller.
void TFrm_EstornaQuitacao::listar(int codigo)
{
    EdtCodigo->setText(QString::number(codigo));
    try {
        ListarCodigo();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

QString TFrm_EstornaQuitacao::condicaoExtra(QList<std::pair<QString, QVariant>> &) const { return {}; }

void TFrm_EstornaQuitacao::ListarCodigo()
{
    // An empty field leaves the present listing alone, since editingFinished also comes when the
    // user just passes through the field.
    if (EdtCodigo->text().trimmed().isEmpty())
        return;
    const auto codigo = m_selecao->CodigoDigitado();
    if (!codigo) {
        m_lista->restaurarBase();
        // List, items and buttons are settled before the modal message opens, so nothing stale is
        // shown behind it.
        reciboMudou();
        Dialogos::MessageBox(QString::fromUtf8(m_def.mensagemInvalido), QString::fromUtf8(m_def.tituloInvalido),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        EdtCodigo->setFocus();
        return;
    }
    QList<std::pair<QString, QVariant>> valores{{QStringLiteral("PCODIGO"), *codigo}};
    // Must run before reabrir, because an override may append to valores the parameters its
    // condition names. For the tenant window and code 123 the text becomes "RL_LOCACAO = :PCODIGO
    // order by RL_CODIGO desc" with PCODIGO 123, newest number first.
    const QString extra = condicaoExtra(valores);
    m_lista->reabrir(QLatin1String(m_def.colunaCodigo) + QStringLiteral(" = :PCODIGO") + extra + QStringLiteral(" order by ")
                         + QLatin1String(m_def.campoRecibo) + QStringLiteral(" desc"),
                     valores);
    if (m_lista->cadeia().isEmpty()) {
        m_lista->restaurarBase();
        reciboMudou();
        Dialogos::MessageBox(QString::fromUtf8(m_def.mensagemVazio), QString::fromUtf8(m_def.tituloVazio),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        EdtCodigo->clear();
        EdtCodigo->setFocus();
        return;
    }
    // The code may have been typed or set from outside under another mode, so the mode is brought
    // in line with what is now listed.
    m_selecao->escolher(SelecaoLocacao::Selecionada);
    m_selecao->habilitarCodigo();
    reciboMudou();
}

void TFrm_EstornaQuitacao::listarSemCodigo()
{
    m_lista->reabrirBase();
}

// "Todas" lists at once and drops code and filter text; the other modes take the listing away and
// wait for a code or a filter.
void TFrm_EstornaQuitacao::RGSelecaoClick()
{
    m_selecao->habilitarCodigo();
    if (m_selecao->modo() == SelecaoLocacao::Todas) {
        EdtCodigo->clear();
        lblFiltro->clear();
        listarSemCodigo();
    } else {
        m_lista->restaurarBase();
    }
    m_selecao->mostrarFiltro(lblFiltro->text());
    reciboMudou();
}

void TFrm_EstornaQuitacao::btnRemoverClick()
{
    m_selecao->mostrarFiltro({});
    m_lista->reabrirBase();
    reciboMudou();
}

void TFrm_EstornaQuitacao::BtnCodigoClick()
{
    Cadeia &procura = *(m_busca.*m_def.procura);
    // Declared before the dialog, so it runs after the dialog is destroyed, and on a cancel or an
    // exception too.
    const auto fim = qScopeGuard([&procura] { procura.close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, procura));
    consulta->setWindowTitle(QString::fromUtf8(m_def.tituloProcura));
    consulta->BtnCadastrar->setEnabled(false);
    if (consulta->exec() == QDialog::Accepted && procura.isActive() && !procura.isEmpty()) {
        EdtCodigo->setText(procura.field(QString::fromLatin1(m_def.campoProcura)).asString());
        // setText does not emit editingFinished, so the listing is started explicitly.
        ListarCodigo();
        GridRecibos->setFocus();
    }
}

// Does not refresh the list; the caller does, once, after one receipt or a whole batch. An
// ErroEstorno becomes a warning and false, while other exceptions go on to the caller with the tag
// already reset.
bool TFrm_EstornaQuitacao::estornar(int recibo)
{
    Cadeia &lista = *(m_busca.*m_def.recibos);
    // No per-row look-ups while the receipt goes.
    lista.setTag(1);
    const auto tag = qScopeGuard([&lista] { lista.setTag(0); });
    try {
        EstornoRecibos::Estornar(m_db, m_def.origem, recibo);
    } catch (const EstornoRecibos::ErroEstorno &erro) {
        Dialogos::MessageBox(erro.mensagem(), QStringLiteral("Atenção (Estorno de recibo)"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return false;
    }
    return true;
}

void TFrm_EstornaQuitacao::BtnEstornaReciboClick()
{
    const int recibo = reciboAtual();
    if (recibo <= 0 || m_consulta)
        return;
    const bool estornado = estornar(recibo);
    // Refreshed after a refusal as well, and before the success message, so the list is current
    // when the message appears.
    m_lista->cadeia().refresh();
    reciboMudou();
    if (estornado)
        Dialogos::MessageBox(QStringLiteral("Recibo estornado com sucesso."), QStringLiteral("Atenção (Estorno de recibo)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}
