/*
 * Runs the archive windows on top of the registry form: the search tries several conditions until
 * one opens the list, and the record is saved on leaving it because there is no saving button.
 * gravarAoSair decides whether the window may close or the page be left. Restoring and deleting
 * ask first, hand the work to the descendant and end in depoisDeAlterar, which reads the list
 * again. The tabs in m_abas load when shown, keyed by chaveAtual.
 */
#include "common/forms/UArq_Pai.h"

#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

TFrm_Arq_Pai::TFrm_Arq_Pai(QWidget *owner, const FonteCadastro &fonte, ds::ClientDataSet &dados, const QString &nome,
                           const QString &campoChave, const QString &direito)
    : TFrm_Cad_Pai(owner, fonte, dados, nome)
    , BtnRestaurar(new QPushButton(QStringLiteral("&Restaurar"), BtnExcluir->parentWidget()))
    , BtnTutorial(new QPushButton(QStringLiteral("Ver Tutorial"), EdtPesquisa->parentWidget()))
    , m_campoChave(campoChave)
    , m_direito(direito)
{
    // Hiding these also stops the clicks of F2, F3, F5 and F8, since the base's shortcuts skip a
    // button that isn't visible, and makes Esc close the window instead of cancelling.
    for (QPushButton *b : {BtnIncluir, BtnClonar, BtnGravar, BtnCancelar, BtnRelatorio})
        b->hide();
    BtnExcluir->setToolTip(QStringLiteral("F9 - Excluir definitivamente o registro atual"));
    BtnRestaurar->setObjectName(QStringLiteral("BtnRestaurar"));
    BtnRestaurar->setToolTip(QStringLiteral("Devolve o registro atual ao cadastro"));
    BtnRestaurar->setFocusPolicy(Qt::NoFocus);
    BtnRestaurar->setMinimumWidth(BtnExcluir->minimumWidth());
    // The cast relies on the base having laid this bar out with a QHBoxLayout; the new button goes
    // just before BtnExcluir.
    auto *barra = static_cast<QBoxLayout *>(BtnExcluir->parentWidget()->layout());
    barra->insertWidget(barra->indexOf(BtnExcluir), BtnRestaurar);
    BtnTutorial->setObjectName(QStringLiteral("BtnTutorial"));
    BtnTutorial->setFocusPolicy(Qt::NoFocus);
    auto *rodape = static_cast<QBoxLayout *>(EdtPesquisa->parentWidget()->layout());
    rodape->insertWidget(rodape->indexOf(BtnExecutaPesquisa) + 1, BtnTutorial);
    controle().AtualizarAoEntrarConsulta = false;

    connect(BtnRestaurar, &QPushButton::clicked, this, [this] {
        try {
            BtnRestaurarClick();
        } catch (...) {
            TratarErro(std::current_exception());
        }
        AtualizarBotoes();
    });
    connect(BtnTutorial, &QPushButton::clicked, this, [this] {
        AreaTrabalho::Abrir(LerIniSistema(QStringLiteral("CONFIG"), QStringLiteral("TUTORIAL_") + objectName()));
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFrm_Arq_Pai::abaMostrada);
}

void TFrm_Arq_Pai::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    BtnTutorial->setVisible(!LerIniSistema(QStringLiteral("CONFIG"), QStringLiteral("TUTORIAL_") + objectName()).trimmed().isEmpty());
    // SomenteLeitura hides the base's editing buttons but knows nothing of BtnRestaurar, so that
    // one is hidden here.
    if (DireitosUsuario::Flag(m_direito) == QLatin1String("C")) {
        SomenteLeitura();
        BtnRestaurar->hide();
    }
}

void TFrm_Arq_Pai::AtualizarBotoes()
{
    TFrm_Cad_Pai::AtualizarBotoes();
    BtnRestaurar->setEnabled(BtnExcluir->isEnabled());
}

QVariant TFrm_Arq_Pai::chaveAtual() const
{
    const ds::ClientDataSet &d = const_cast<TFrm_Arq_Pai *>(this)->controle().dados();
    // A null value stands for no current record; abaMostrada closes its list on it.
    return d.isActive() && !d.isEmpty() ? d.field(m_campoChave).value() : QVariant();
}

void TFrm_Arq_Pai::BtnExecutaPesquisaClick()
{
    ControleCadastro &c = controle();
    const QString texto = EdtPesquisa->text();
    if (texto.trimmed().isEmpty()) {
        btnRemoverClick();
        if (!c.dados().isActive())
            c.dados().open();
        StsBr1->setText(c.TotalRegistros());
        return;
    }
    pnBuscandoRegistrosInterior->setText(QStringLiteral("CARREGANDO REGISTROS..."));
    CentralizarPainelBusca();
    pnBuscandoRegistros->show();
    // The query below blocks the event loop, so the panel is painted now; user input stays queued,
    // which keeps a second search from starting inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const auto fim = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    SqlQuery &query = c.fonte();
    const QList<PesquisaRapida> pesquisas = Pesquisas(texto);
    // With two searches, a failure at i = 0 moves on because 1 < 2; a failure at i = 1 finds 2 < 2
    // false, so the error is told and the method ends.
    for (qsizetype i = 0; i < pesquisas.size(); ++i) {
        const PesquisaRapida &p = pesquisas[i];
        c.dados().close();
        try {
            query.close();
            // The condition is added to the original SQL, not to the current one, so a failed
            // attempt or an earlier filter leaves nothing behind.
            query.setSql(ControleCadastro::ComCondicao(c.SQLOriginal, p.condicao.trimmed()));
            for (const auto &[nome, valor] : p.parametros)
                query.setParam(nome, valor);
            c.dados().open();
        } catch (const std::exception &erro) {
            if (i + 1 < pesquisas.size())
                continue;
            c.reportarErroFiltro(erro, {});
            StsBr1->setText(c.TotalRegistros());
            return;
        }
        c.lblFiltro = p.descricao;
        c.filtroAtivo = true;
        break;
    }
    if (c.filtroMudou)
        c.filtroMudou();
    EdtPesquisa->setFocus();
    EdtPesquisa->selectAll();
    StsBr1->setText(c.TotalRegistros());
}

bool TFrm_Arq_Pai::gravarAoSair()
{
    ControleCadastro &c = controle();
    const auto editando = [&c] {
        return c.dados().state() == ds::DataSetState::Edit || c.dados().state() == ds::DataSetState::Insert;
    };
    if (editando())
        c.btnGravarClick();
    // The state is read again because saving can end without an exception and still leave the
    // record in edit. A record that was not being edited gives true at once.
    return !editando();
}

void TFrm_Arq_Pai::TSConsultaEnter()
{
    bool gravou = false;
    // Runs as the method ends, also by an exception: gravou is still false then, and the user is
    // taken back to the record that was not saved.
    const auto volta = qScopeGuard([this, &gravou] {
        if (!gravou)
            PageControl1->setCurrentWidget(TSCadastro);
    });
    gravou = gravarAoSair();
    TFrm_Cad_Pai::TSConsultaEnter();
}

void TFrm_Arq_Pai::closeEvent(QCloseEvent *evento)
{
    bool gravou = false;
    try {
        gravou = gravarAoSair();
    } catch (...) {
        TratarErro(std::current_exception());
    }
    if (gravou) {
        TFrm_Cad_Pai::closeEvent(evento);
        return;
    }
    PageControl1->setCurrentWidget(TSCadastro);
    evento->ignore();
}

void TFrm_Arq_Pai::BtnRestaurarClick()
{
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente restaurar este registro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    if (!Restaurar())
        return;
    depoisDeAlterar();
    Dialogos::MessageDlg(MensagemRestaurado(), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

void TFrm_Arq_Pai::btnExcluirClick()
{
    if (Dialogos::MessageDlg(QStringLiteral("Deseja excluir definitivamente este registro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    ExcluirDefinitivamente();
    depoisDeAlterar();
}

void TFrm_Arq_Pai::depoisDeAlterar()
{
    ds::ClientDataSet &d = controle().dados();
    if (d.isActive())
        d.refresh();
    StsBr1->setText(controle().TotalRegistros());
    AtualizarBotoes();
}

QWidget *TFrm_Arq_Pai::AdicionarAbaLista(const QString &titulo, ds::ClientDataSet &lista, const QString &parametro,
                                         const QStringList &colunas)
{
    auto *aba = new QWidget;
    auto *grade = new ds::DbGrid(aba);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The tab owns the grid and its data source but not the list, which must stay alive as long as
    // m_abas can open it.
    grade->setDataSource(new ds::DataSource(&lista, aba));
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(grade);
    lista.setReadOnly(true);
    const auto colunasVisiveis = [grade, colunas] {
        for (int i = 0; grade->fieldAt(i); ++i)
            grade->setColumnHidden(i, !colunas.contains(grade->fieldAt(i)->name()));
    };
    // The columns are chosen again after each reset of the model, so the choice follows the fields
    // the grid then has.
    connect(grade->modelo(), &QAbstractItemModel::modelReset, grade, colunasVisiveis);
    PageControl1->addTab(aba, titulo);
    m_abas.append({aba, &lista, parametro, {}});
    return aba;
}

void TFrm_Arq_Pai::abaMostrada()
{
    for (AbaLista &a : m_abas) {
        if (PageControl1->currentWidget() != a.aba)
            continue;
        const QVariant chave = chaveAtual();
        // Example: the tab opened for key 10 is only refreshed when shown again on 10; on 11 the
        // list is closed, given the new parameter and opened.
        if (chave.isNull()) {
            a.lista->close();
            a.chave.clear();
        } else if (!a.lista->isActive() || a.chave != chave) {
            a.lista->close();
            a.lista->setParam(a.parametro, chave);
            a.lista->open();
            a.chave = chave;
        } else {
            a.lista->refresh();
        }
    }
}
