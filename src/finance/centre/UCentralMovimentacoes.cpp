/*
 * Collects a period and a set of kinds, runs the generation over them and hands the outcome on to
 * a report or to the list window. BtnLocClick drives it: it validates, switches the dialog to
 * busy, calls GerarMovimentos and stores the records before anything else opens. The generation
 * runs on this thread and calls back for progress; that callback pumps events, so clicks and keys
 * arrive in the middle of a run. The flags m_ocupado, m_cancelar and m_semPermissao therefore
 * decide what each handler may do.
 */
#include "finance/centre/UCentralMovimentacoes.h"

#include "common/forms/EscolhaMes.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/FuncoesData.h"
#include "common/library/FuncoesTexto.h"
#include "finance/movements/PeriodoCentral.h"
#include "platform/core/Relogio.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

Tfrm_CentralMovimentacoes *frm_CentralMovimentacoes = nullptr;

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");
// Heights in pixels: the busy one gives 80 more, room for the two progress panels that
// AlternarProcessamento shows.
constexpr int AlturaOcioso = 324;
constexpr int AlturaOcupado = 404;
// The light yellow of the panels while a generation runs (12645624).
const QColor AmareloOcupado(248, 244, 192);

QFrame *Painel(QWidget *pai, const char *nome)
{
    auto *p = new QFrame(pai);
    p->setObjectName(QString::fromLatin1(nome));
    // Without this the Window colour that AlternarProcessamento puts in the palette would not be
    // painted on the panel.
    p->setAutoFillBackground(true);
    return p;
}

QLineEdit *CampoData(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // Digits only, with the slashes fixed, so the text has the shape of FormatoData; an impossible
    // day such as 31/02 can still be typed and has to be caught when the date is parsed.
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setFixedWidth(90);
    return e;
}

} // namespace

// The function object is a local static returned by reference: it exists from the first call on,
// whoever makes it, and the caller can assign to it, test it or run it.
std::function<void(Tfrm_CentralMovimentacoes &)> &Tfrm_CentralMovimentacoes::Sintese()
{
    static std::function<void(Tfrm_CentralMovimentacoes &)> sintese;
    return sintese;
}

Tfrm_CentralMovimentacoes::Tfrm_CentralMovimentacoes(QWidget *parent, const QSqlDatabase &db)
    : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frm_CentralMovimentacoes"));
    setWindowTitle(QStringLiteral("Financeiro"));
    setModal(true);
    // Published here because the list's factory receives no centre as an argument and looks for it
    // through this pointer.
    frm_CentralMovimentacoes = this;

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->setSpacing(4);

    auto *topo = new QHBoxLayout;
    pnVisualizar = Painel(this, "pnVisualizar");
    auto *vis = new QVBoxLayout(pnVisualizar);
    vis->setContentsMargins(4, 2, 4, 2);
    vis->addWidget(new QLabel(QStringLiteral("Visualizar movimentos:"), pnVisualizar));
    rgPrevisaoSaldo = new QRadioButton(QStringLiteral("Previsão de Saldo"), pnVisualizar);
    rgPrevisaoSaldo->setObjectName(QStringLiteral("rgPrevisaoSaldo"));
    rgSintese = new QRadioButton(QStringLiteral("Síntese Financeira"), pnVisualizar);
    rgSintese->setObjectName(QStringLiteral("rgSintese"));
    vis->addWidget(rgPrevisaoSaldo);
    vis->addWidget(rgSintese);
    topo->addWidget(pnVisualizar);

    pnPeriodo = Painel(this, "pnPeriodo");
    auto *per = new QGridLayout(pnPeriodo);
    per->setContentsMargins(4, 2, 4, 2);
    per->addWidget(new QLabel(QStringLiteral("Período:"), pnPeriodo), 0, 0, 1, 2);
    per->addWidget(new QLabel(QStringLiteral("Inicial"), pnPeriodo), 1, 0);
    per->addWidget(new QLabel(QStringLiteral("Final"), pnPeriodo), 1, 1);
    edtDe = CampoData(pnPeriodo, "edtDe");
    edtAte = CampoData(pnPeriodo, "edtAte");
    per->addWidget(edtDe, 2, 0);
    per->addWidget(edtAte, 2, 1);
    topo->addWidget(pnPeriodo);

    pnPeriodoSintese = Painel(this, "pnPeriodoSintese");
    auto *sin = new QGridLayout(pnPeriodoSintese);
    sin->setContentsMargins(4, 2, 4, 2);
    sin->addWidget(new QLabel(QStringLiteral("Período:"), pnPeriodoSintese), 0, 0, 1, 3);
    edtDe1 = CampoData(pnPeriodoSintese, "edtDe1");
    edtAte1 = CampoData(pnPeriodoSintese, "edtAte1");
    edtDe1->setReadOnly(true);
    edtAte1->setReadOnly(true);
    SpeedButton1 = new QPushButton(QStringLiteral("ALTERAR"), pnPeriodoSintese);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    sin->addWidget(edtDe1, 1, 0);
    sin->addWidget(edtAte1, 1, 1);
    sin->addWidget(SpeedButton1, 1, 2);
    topo->addWidget(pnPeriodoSintese);
    raiz->addLayout(topo);

    pnTipos = Painel(this, "pnTipos");
    auto *tipos = new QGridLayout(pnTipos);
    tipos->setContentsMargins(4, 2, 4, 2);
    tipos->addWidget(new QLabel(QStringLiteral("Gerar informações sobre:"), pnTipos), 0, 0, 1, 2);
    // Builds a box inside pnTipos; that panel must exist before the first call. The text goes
    // through fromUtf8 because of the accents.
    const auto caixa = [&](const char *nome, const char *texto) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), pnTipos);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    cbContaPagar = caixa("cbContaPagar", "Contas a Pagar");
    cbContaReceber = caixa("cbContaReceber", "Contas a Receber");
    cbImoveis = caixa("cbImoveis", "Imóveis");
    cbLocacoes = caixa("cbLocacoes", "Locações");
    cbVendas = caixa("cbVendas", "Vendas");
    tipos->addWidget(cbContaPagar, 1, 0);
    tipos->addWidget(cbContaReceber, 2, 0);
    tipos->addWidget(cbImoveis, 3, 0);
    tipos->addWidget(cbLocacoes, 1, 1);
    auto *participantes = new QLabel(QStringLiteral("Desconsiderado previsão Participantes"), pnTipos);
    participantes->setStyleSheet(QStringLiteral("color: red;"));
    tipos->addWidget(participantes, 2, 1);
    tipos->addWidget(cbVendas, 3, 1);
    // The boxes stay under their caption; the panel's spare height goes below them.
    tipos->setRowStretch(4, 1);
    raiz->addWidget(pnTipos);

    pnCidades = Painel(this, "pnCidades");
    auto *cid = new QHBoxLayout(pnCidades);
    cid->setContentsMargins(4, 2, 4, 2);
    cid->addWidget(new QLabel(QStringLiteral("CIDADES"), pnCidades));
    cbCidades = new QComboBox(pnCidades);
    cbCidades->setObjectName(QStringLiteral("cbCidades"));
    cid->addWidget(cbCidades, 1);
    raiz->addWidget(pnCidades);

    auto *botoes = new QHBoxLayout;
    BtnLoc = new QPushButton(QStringLiteral("Gerar Dados Agora"), this);
    BtnLoc->setObjectName(QStringLiteral("BtnLoc"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch();
    botoes->addWidget(btnCancelar);
    botoes->addWidget(BtnLoc);
    raiz->addLayout(botoes);

    pngerando = Painel(this, "pngerando");
    auto *ger = new QVBoxLayout(pngerando);
    ger->setContentsMargins(4, 2, 4, 2);
    lbGerando = new QLabel(QStringLiteral("Gerando dados de ..."), pngerando);
    lbGerando->setObjectName(QStringLiteral("lbGerando"));
    pb1 = new QProgressBar(pngerando);
    pb1->setObjectName(QStringLiteral("pb1"));
    ger->addWidget(lbGerando);
    ger->addWidget(pb1);
    raiz->addWidget(pngerando);
    pnGerandoTudo = Painel(this, "pnGerandoTudo");
    auto *tudo = new QVBoxLayout(pnGerandoTudo);
    tudo->setContentsMargins(4, 2, 4, 2);
    pb2 = new QProgressBar(pnGerandoTudo);
    pb2->setObjectName(QStringLiteral("pb2"));
    tudo->addWidget(pb2);
    raiz->addWidget(pnGerandoTudo);
    raiz->addStretch();

    // Defaults.
    const QDate hoje = Relogio::Hoje();
    // The forecast starts today and ends 14 days later, so 01/03 gives 01/03 to 15/03, fifteen
    // days with both ends counted.
    edtDe->setText(hoje.toString(FormatoData));
    edtAte->setText(hoje.addDays(14).toString(FormatoData));
    // The synthesis works on a whole month, the current one at first; its two fields are read-only
    // and change only through SpeedButton1Click.
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    edtDe1->setText(primeiro.toString(FormatoData));
    edtAte1->setText(UltimoDiaMes(primeiro).toString(FormatoData));
    ListarCidades();
    // A kind whose generator is not there yet can be neither checked nor run.
    const std::pair<QCheckBox *, PassoCentral> passos[] = {{cbContaPagar, PassoCentral::ContasPagar},
                                                           {cbContaReceber, PassoCentral::ContasReceber},
                                                           {cbImoveis, PassoCentral::Imoveis},
                                                           {cbLocacoes, PassoCentral::Locacoes}};
    for (const auto &[c, passo] : passos) {
        c->setEnabled(PassoRegistrado(passo));
        c->setChecked(c->isEnabled());
    }
    // No PassoCentral is tied to this box, so it is kept off and never adds a kind to the request.
    cbVendas->setChecked(false);
    cbVendas->setEnabled(false);
    rgPrevisaoSaldo->setChecked(true);
    // Read once, here: the callback has to be installed before the centre is built for the option
    // to be usable.
    rgSintese->setEnabled(static_cast<bool>(Sintese()));

    connect(rgPrevisaoSaldo, &QRadioButton::clicked, this, &Tfrm_CentralMovimentacoes::rgPrevisaoSaldoClick);
    connect(rgSintese, &QRadioButton::clicked, this, &Tfrm_CentralMovimentacoes::rgPrevisaoSaldoClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_CentralMovimentacoes::SpeedButton1Click);
    connect(BtnLoc, &QPushButton::clicked, this, &Tfrm_CentralMovimentacoes::BtnLocClick);
    // Only raises the flag. The run notices it at its next progress call, so the generation stops
    // between rows or steps and not at the click itself.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { m_cancelar = true; });
    // setChecked above does not emit clicked, so the panels are brought into line with the chosen
    // view by hand, and the next call hides the progress panels.
    rgPrevisaoSaldoClick();
    AlternarProcessamento(true);
}

Tfrm_CentralMovimentacoes::~Tfrm_CentralMovimentacoes()
{
    // Another centre may have been built since and taken the pointer; only the instance it still
    // names may clear it.
    if (frm_CentralMovimentacoes == this)
        frm_CentralMovimentacoes = nullptr;
}

// Fills the combo with the fixed entry for all cities, then the names from the table without
// accents. Index 0 must stay that fixed entry, since the synthesis reads an index above 0 as a
// city to filter by.
void Tfrm_CentralMovimentacoes::ListarCidades()
{
    cbCidades->clear();
    cbCidades->addItem(QStringLiteral("TODAS AS CIDADES CADASTRADAS..."));
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("select DISTINCT(UPPER(CI_NOME)) as CI_NOME from cidades ORDER BY CI_NOME"));
    for (q.open(); !q.eof(); q.next()) {
        const QString nome = RemoveAcentos(q.value(QStringLiteral("CI_NOME")).toString().trimmed());
        // DISTINCT works on the accented names, so two rows can become equal once the accents are
        // gone: SÃO PEDRO and SAO PEDRO leave a single entry. The match is on the whole text, so a
        // name that merely begins like another one is still added.
        if (cbCidades->findText(nome, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            cbCidades->addItem(nome);
    }
    cbCidades->setCurrentIndex(0);
}

void Tfrm_CentralMovimentacoes::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The height is fixed again on showing, from the current state, so a centre without permission
    // keeps the taller layout when it is shown again.
    setFixedHeight(m_ocupado || m_semPermissao ? AlturaOcupado : AlturaOcioso);
}

bool Tfrm_CentralMovimentacoes::event(QEvent *evento)
{
    // The base class handles the event first; the permission is checked on activation, when the
    // window is already up to own the message and show its locked state.
    const bool r = QDialog::event(evento);
    if (evento->type() == QEvent::WindowActivate)
        VerificarPermissao();
    return r;
}

// Checks the user's right to the centre and locks the dialog when it is missing. The lock lasts as
// long as the dialog does: nothing here sets m_semPermissao back to false.
void Tfrm_CentralMovimentacoes::VerificarPermissao()
{
    if (PodeUsarCentral() || m_semPermissao)
        return;
    // Set before the message opens. Closing the message activates this window again, which leads
    // back here through event(), and the flag is what keeps the message from appearing a second
    // time.
    m_semPermissao = true;
    Dialogos::MessageDlg(MensagemSemPermissaoCentral(DireitosUsuario::Flag(QStringLiteral("US_USUARIO"))), Dialogos::Tipo::Erro,
                         Dialogos::BotaoOk);
    BtnLoc->setEnabled(false);
    setWindowTitle(windowTitle() + QStringLiteral(" (SEM PERMISSÃO DE USO)"));
    // Reuses the busy look to disable the panels. As m_semPermissao is already set, the cancel
    // button stays hidden and Esc still closes the dialog.
    AlternarProcessamento(false);
}

// Serves both radio buttons and reads the state instead of the sender. The synthesis switches
// payables and receivables off and unchecks them; going back to the forecast enables them again
// where a generator is registered, but leaves them unchecked. Properties and rentals keep their
// state in both views.
void Tfrm_CentralMovimentacoes::rgPrevisaoSaldoClick()
{
    const bool previsao = rgPrevisaoSaldo->isChecked();
    pnPeriodo->setVisible(previsao);
    pnPeriodoSintese->setVisible(!previsao);
    if (previsao) {
        cbContaPagar->setEnabled(PassoRegistrado(PassoCentral::ContasPagar));
        cbContaReceber->setEnabled(PassoRegistrado(PassoCentral::ContasReceber));
    } else {
        cbContaPagar->setEnabled(false);
        cbContaPagar->setChecked(false);
        cbContaReceber->setEnabled(false);
        cbContaReceber->setChecked(false);
    }
    pnTipos->setFixedHeight(previsao ? 170 : 160);
    pnCidades->setVisible(!previsao);
}

// Lets the user pick the month of the synthesis and writes its first and last day. When the picker
// yields no valid date, the period goes back to the current month and does not keep the one shown
// before.
void Tfrm_CentralMovimentacoes::SpeedButton1Click()
{
    const QDate atual = QDate::fromString(edtDe1->text(), FormatoData);
    std::optional<QDate> mes;
    if (atual.isValid())
        mes = EscolherMes(this, atual);
    if (!mes || !mes->isValid()) {
        const QDate hoje = Relogio::Hoje();
        mes = QDate(hoje.year(), hoje.month(), 1);
    }
    edtDe1->setText(mes->toString(FormatoData));
    edtAte1->setText(UltimoDiaMes(*mes).toString(FormatoData));
}

// Switches the whole dialog between idle and busy. The panels are disabled while busy so that the
// view, the period and the kinds cannot change under a run that is pumping events; BtnLoc stays
// enabled, and the test at the top of BtnLocClick is what refuses a second run.
void Tfrm_CentralMovimentacoes::AlternarProcessamento(bool ocioso)
{
    m_ocupado = !ocioso;
    setFixedHeight(ocioso ? AlturaOcioso : AlturaOcupado);
    pngerando->setVisible(!ocioso);
    pnGerandoTudo->setVisible(!ocioso);
    btnCancelar->setVisible(!ocioso && !m_semPermissao);
    for (QFrame *p : {pnTipos, pnPeriodo, pnPeriodoSintese, pnCidades, pnVisualizar}) {
        p->setEnabled(ocioso);
        QPalette cores = p->palette();
        // The idle colour is taken from the dialog's own palette and not from the panel's, which
        // may still hold the yellow of the last run.
        cores.setColor(QPalette::Window, ocioso ? palette().color(QPalette::Button) : AmareloOcupado);
        p->setPalette(cores);
    }
    pb1->setValue(0);
    pb2->setValue(0);
}

// Common end of a run that gave no usable result. The dialog is idle again before the message
// opens; BtnLocClick has already emptied the balances and kinds at its start, so only the records
// are dropped here.
void Tfrm_CentralMovimentacoes::Falhar(const QString &mensagem, const QString &titulo, unsigned icone)
{
    m_movimentos.clear();
    AlternarProcessamento(true);
    Dialogos::MessageBox(mensagem, titulo, Dialogos::MB_OK | icone);
}

void Tfrm_CentralMovimentacoes::BtnLocClick()
{
    // A click can arrive from inside the progress callback; without this test a second generation
    // would start within the first.
    if (m_ocupado || m_semPermissao)
        return;
    const bool previsao = rgPrevisaoSaldo->isChecked();
    // The forecast texts are passed in both views, with `previsao` telling which one is in force;
    // the last argument says whether at least one kind is checked.
    const PeriodoValidado periodo = ValidarPeriodo(edtDe->text(), edtAte->text(), previsao,
                                                   cbContaPagar->isChecked() || cbContaReceber->isChecked() ||
                                                       cbImoveis->isChecked() || cbLocacoes->isChecked() || cbVendas->isChecked());
    if (!periodo.valido) {
        Dialogos::MessageBox(periodo.mensagem, periodo.titulo, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    // The texts the validation gives back replace the typed ones, because these fields are read
    // again for the list window and by its factory.
    edtDe->setText(periodo.de);
    edtAte->setText(periodo.ate);
    m_movimentos.clear();
    m_saldos.clear();
    m_gerados.clear();
    // Must be cleared before the run: a flag left over from an earlier cancel would end this one
    // at its first progress call.
    m_cancelar = false;
    AlternarProcessamento(false);

    PedidoCentral pedido;
    pedido.previsao = previsao;
    // The forecast takes the validated dates, the synthesis the month in its own two fields.
    pedido.de = QDate::fromString(previsao ? periodo.de : edtDe1->text(), FormatoData);
    pedido.ate = QDate::fromString(previsao ? periodo.ate : edtAte1->text(), FormatoData);
    const std::pair<QCheckBox *, PassoCentral> caixas[] = {{cbContaPagar, PassoCentral::ContasPagar},
                                                           {cbContaReceber, PassoCentral::ContasReceber},
                                                           {cbImoveis, PassoCentral::Imoveis},
                                                           {cbLocacoes, PassoCentral::Locacoes}};
    for (const auto &[c, passo] : caixas)
        if (c->isChecked())
            pedido.marcados.insert(passo);
    // Called back during the generation. The lower bar follows the steps and the upper one the
    // rows of the current step: step 2 of 4 at row 10 of 50 gives 2/4 and 10/50. With no row total
    // the upper bar goes to zero and the step's caption is shown.
    pedido.progresso = [this](const ProgressoCentral &p) {
        pb2->setMaximum(p.passos);
        pb2->setValue(p.passo);
        if (p.total > 0) {
            pb1->setMaximum(p.total);
            pb1->setValue(p.linha);
            lbGerando->setText(p.texto);
        } else {
            pb1->setValue(0);
            lbGerando->setText(p.legenda);
        }
        // Repaints the bars and lets a click on Cancelar or an Esc through; the flag they raise is
        // then answered on the next line, where false asks the generation to stop.
        QCoreApplication::processEvents();
        return !m_cancelar;
    };
    ResultadoCentral r;
    // Each failure ends in Falhar, which is what brings the dialog back from busy to idle; a new
    // error type raised by the generation needs the same treatment.
    try {
        r = GerarMovimentos(m_db, pedido);
    } catch (const ErroSemPermissaoCentral &e) {
        Falhar(e.mensagem(), QStringLiteral("[SEM PERMISSÃO]"), Dialogos::MB_ICONERROR);
        return;
    } catch (const ErroDataRecibo &e) {
        Falhar(e.mensagem(), windowTitle(), Dialogos::MB_ICONERROR);
        return;
    } catch (const ErroSemProprietario &e) {
        Falhar(e.mensagem(), windowTitle(), Dialogos::MB_ICONERROR);
        return;
    } catch (const ErroBanco &e) {
        Falhar(e.mensagem(), windowTitle(), Dialogos::MB_ICONERROR);
        return;
    }
    if (r.cancelado) {
        Falhar(QStringLiteral("Processo cancelado."), windowTitle(), Dialogos::MB_ICONINFORMATION);
        return;
    }
    // Stored before any window opens, since both the synthesis and the list read them back through
    // the centre's accessors.
    m_movimentos = r.movimentos;
    m_saldos = r.saldosIniciais;
    m_gerados = pedido.marcados;
    AlternarProcessamento(true);
    // The synthesis gets control even with no records; the check for an empty result below belongs
    // to the forecast.
    if (!previsao) {
        if (Sintese())
            Sintese()(*this);
        return;
    }
    if (m_movimentos.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, não existem movimentações com os dados informados!"),
                             QStringLiteral("[SEM MOVIMENTOS]"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    // The window is found by its registered name, so this file needs no knowledge of its class. An
    // unregistered name ends the run quietly, with the records kept.
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("Tfrm_Movimentacoes"));
    if (!fabrica)
        return;
    QWidget *tela = fabrica(nullptr);
    if (!tela)
        return;
    // The window was made without a parent, so nobody else would delete it; the guard does so on
    // every way out, after exec() has returned.
    const auto liberar = qScopeGuard([tela] { delete tela; });
    // The fields are looked up by object name and a window lacking them is accepted. They receive
    // the centre's texts before the window is shown.
    if (auto *ini = tela->findChild<QLineEdit *>(QStringLiteral("edtIni")))
        ini->setText(edtDe->text());
    if (auto *fim = tela->findChild<QLineEdit *>(QStringLiteral("edtFim")))
        fim->setText(edtAte->text());
    if (auto *d = qobject_cast<QDialog *>(tela))
        d->exec();
}

void Tfrm_CentralMovimentacoes::keyPressEvent(QKeyEvent *evento)
{
    // Esc is taken here before QDialog sees it: during a run it asks for a stop, otherwise it
    // closes, also when the busy look only means that permission is missing.
    if (evento->key() == Qt::Key_Escape) {
        if (m_ocupado && !m_semPermissao)
            m_cancelar = true;
        else
            close();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The window's own close button ends here too, because QDialog's close event calls reject();
// during a run it therefore cancels and leaves the window open.
void Tfrm_CentralMovimentacoes::reject()
{
    // Esc while generating stops the generation; the dialog stays.
    if (m_ocupado && !m_semPermissao) {
        m_cancelar = true;
        return;
    }
    QDialog::reject();
}
