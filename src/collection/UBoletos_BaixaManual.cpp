/*
 * Asks what to do with one title or a filtered list of them (write off, delete, or settle with a
 * payment) and runs BaixarTitulos with the answer. The radio buttons drive the captions and the
 * payment group; BtnBaixarClick turns the choices into a PedidoBaixa, checks it and passes the
 * window itself along to receive progress and answer for cancelling. During the run m_executando
 * makes reject() record a cancel instead of closing, and Cancelado() hands that flag to the run.
 * The criticisms are shown afterwards, and the window closes unless the run was interrupted.
 */
#include "collection/UBoletos_BaixaManual.h"

#include "collection/ControlesTitulos.h"
#include "collection/UApropriaRetornoCritica.h"
#include "common/data/ChaveNossoNumero.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>


TFrm_Boletos_BaixaManual::TFrm_Boletos_BaixaManual(QWidget *dono, const QSqlDatabase &db, const SelecaoTitulos &selecao)
    : QDialog(dono), m_db(db), m_selecao(selecao)
{
    setObjectName(QStringLiteral("TFrm_Boletos_BaixaManual"));
    setWindowTitle(QStringLiteral("Cobrança Bancária - Baixa Manual"));
    auto *layout = new QVBoxLayout(this);
    auto *grupos = new QHBoxLayout;
    RbSelecionado = new QRadioButton(QStringLiteral("Selecionado"));
    RbFiltrados = new QRadioButton(QStringLiteral("Filtrados"));
    RbBaixar = new QRadioButton(QStringLiteral("Baixar Manualmente"));
    RbExcluir = new QRadioButton(QStringLiteral("Excluir Título"));
    RbLiquidar = new QRadioButton(QStringLiteral("Liquidar Título e Quitar Recibo "));
    auto *titulo = GrupoOpcoes(this, QStringLiteral("Título"), {RbSelecionado, RbFiltrados});
    auto *acao = GrupoOpcoes(this, QStringLiteral("Ação"), {RbBaixar, RbExcluir, RbLiquidar});
    grupos->addWidget(titulo);
    grupos->addWidget(acao);

    Db3 = new QGroupBox(QStringLiteral("Dados para quitação"), this);
    auto *dados = new QFormLayout(Db3);
    EdDataPgto = new QDateEdit(Db3);
    EdDataPgto->setObjectName(QStringLiteral("EdDataPgto"));
    EdDataPgto->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EdDataPgto->setCalendarPopup(true);
    EdValorPago = new QLineEdit(Db3);
    EdValorPago->setObjectName(QStringLiteral("EdValorPago"));
    EdValorPago->setAlignment(Qt::AlignRight);
    dados->addRow(QStringLiteral("Data de Pagamento"), EdDataPgto);
    dados->addRow(QStringLiteral("Valor Pago"), EdValorPago);
    RbContaCorrente = new QRadioButton(QStringLiteral("Conta Corrente"));
    RbCaixa = new QRadioButton(QStringLiteral("Caixa"));
    auto *lancar = GrupoOpcoes(Db3, QStringLiteral("Lançar"), {RbContaCorrente, RbCaixa});
    dados->addRow(lancar);
    RbCaixa->setChecked(true);
    grupos->addWidget(Db3);
    layout->addLayout(grupos);

    Lb1 = new QLabel(this);
    Panel6 = new QLabel(this);
    LbProgresso = new QLabel(this);
    for (QLabel *l : {Lb1, Panel6, LbProgresso}) {
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
    }
    QFont negrito = Lb1->font();
    negrito.setBold(true);
    Lb1->setFont(negrito);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnBaixar = new QPushButton(QStringLiteral("Aplicar"), this);
    BtnBaixar->setObjectName(QStringLiteral("BtnBaixar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(BtnBaixar);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);

    // A change of action toggles two buttons, the one left and the one chosen, so the slot can run
    // twice; it reads the buttons' state each time and ends with the same result.
    connect(RbBaixar, &QRadioButton::toggled, this, &TFrm_Boletos_BaixaManual::RgAcaoClick);
    connect(RbExcluir, &QRadioButton::toggled, this, &TFrm_Boletos_BaixaManual::RgAcaoClick);
    connect(RbLiquidar, &QRadioButton::toggled, this, &TFrm_Boletos_BaixaManual::RgAcaoClick);
    // One button of the pair is enough, since it toggles whichever of the two is chosen.
    connect(RbSelecionado, &QRadioButton::toggled, this, &TFrm_Boletos_BaixaManual::RgTituloClick);
    connect(BtnBaixar, &QPushButton::clicked, this, &TFrm_Boletos_BaixaManual::BtnBaixarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrm_Boletos_BaixaManual::reject);

    // The current title's origin names the third action; its value is the
    // payment proposed.
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("select RM_ORIGEM, RM_DOCUMENTOVALOR from REMESSA where RM_CONTA = :PCONTA and %1 = :PCHAVE")
                 .arg(ChaveNossoNumeroSql(QStringLiteral("RM_NOSSONUMERO"))));
    q.setParam(QStringLiteral("PCONTA"), selecao.atual.conta);
    try {
        // A number that cannot be made into a key throws here, before open(), and the query is
        // then never run. Only this exception is absorbed; one of another type leaves the
        // constructor.
        q.setParam(QStringLiteral("PCHAVE"), ChaveNossoNumero(selecao.atual.nossoNumero));
        q.open();
    } catch (const std::invalid_argument &) {
    }
    // Without a row the origin stays empty, which keeps the caption given above, and the proposed
    // payment is a default Currency.
    const QString origem = q.eof() ? QString() : q.asString(QStringLiteral("RM_ORIGEM")).trimmed();
    m_valorDocumento = q.eof() ? Currency() : q.asCurrency(QStringLiteral("RM_DOCUMENTOVALOR"));
    if (origem == u"LOCACAO")
        RbLiquidar->setText(QStringLiteral("Liquidar Título e Quitar Recibo"));
    else if (origem == u"CONTA REC")
        RbLiquidar->setText(QStringLiteral("Líquidar Título e Quitar Parcela"));
    RbSelecionado->setChecked(true);
    // Must come after the connections and after m_valorDocumento is read: checking this button
    // fires RgAcaoClick, which puts that value into the payment field.
    RbLiquidar->setChecked(true);
    // Called directly so that Panel6 gets its text even if checking the button above changed
    // nothing and sent no signal.
    RgTituloClick();
}

void TFrm_Boletos_BaixaManual::RgAcaoClick()
{
    if (RbBaixar->isChecked())
        Lb1->setText(QStringLiteral("Apenas Baixar Título Manualmente"));
    else if (RbExcluir->isChecked())
        Lb1->setText(QStringLiteral("Excluir Título Selecionado"));
    else
        Lb1->setText(QStringLiteral("Líquidar Título Manualmente e Quitar Recibo Automaticamente"));
    Db3->setVisible(RbLiquidar->isChecked());
    // Each return to settling proposes today and the title's own value again, replacing what was
    // typed in these two fields before.
    if (RbLiquidar->isChecked()) {
        EdDataPgto->setDate(Relogio::Hoje());
        EdValorPago->setText(m_valorDocumento.toBr());
    }
}

void TFrm_Boletos_BaixaManual::RgTituloClick()
{
    Panel6->setText(RbSelecionado->isChecked() ? QStringLiteral("Baixar título selecionado")
                                               : QStringLiteral("Baixar títulos ativos e confirmados filtrados"));
}

void TFrm_Boletos_BaixaManual::BtnBaixarClick()
{
    PedidoBaixa p;
    p.acao = RbBaixar->isChecked() ? AcaoBaixa::Baixar : RbExcluir->isChecked() ? AcaoBaixa::Excluir : AcaoBaixa::Liquidar;
    p.filtrados = RbFiltrados->isChecked();
    // The current title becomes a list of one, so the run receives the same shape in both cases.
    p.titulos = p.filtrados ? m_selecao.filtrados : QList<ChaveTitulo>{m_selecao.atual};
    p.dataPagamento = EdDataPgto->date();
    p.livro = RbContaCorrente->isChecked() ? Razao::Livro::ContaCorrente : Razao::Livro::Caixa;
    // The typed value is read for a single title only; for a filtered list p.valorPago keeps its
    // initial value.
    if (!p.filtrados) {
        const auto valor = Currency::parseBr(EdValorPago->text().trimmed());
        // Unreadable and negative values are refused for every action, even while the payment
        // group is hidden, but zero only for settling: 0,00 stops a settlement and lets a
        // write-off or a deletion through.
        if (!valor || *valor < Currency() || (p.acao == AcaoBaixa::Liquidar && valor->isZero())) {
            Dialogos::MessageBox(QStringLiteral("Informe um valor pago válido."), windowTitle(), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
            EdValorPago->setFocus();
            return;
        }
        p.valorPago = *valor;
    } else if (p.titulos.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Nenhum título na lista."), windowTitle(), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }

    const QString titulo = windowTitle();
    m_executando = true;
    // The window stays open after an interrupted run, so a cancel left from that run would
    // otherwise stop this one too.
    m_cancelado = false;
    // Cancelado() lets events through in the middle of the run. With the other controls disabled,
    // a second click on the apply button cannot start a run inside this one, and the choices
    // cannot change under it.
    for (QWidget *w : findChildren<QWidget *>())
        if (w != BtnCancelar && w != LbProgresso && !w->isWindow())
            w->setEnabled(false);
    setWindowTitle(QStringLiteral("Gerando"));
    BtnCancelar->setText(QStringLiteral("Cancelar"));
    BtnCancelar->setEnabled(true);
    const ResultadoBaixa r = BaixarTitulos(m_db, p, *this);
    // From here on the button closes the window again instead of asking for a cancel.
    m_executando = false;
    setWindowTitle(titulo);
    BtnCancelar->setText(QStringLiteral("&Voltar"));
    LbProgresso->clear();
    // No earlier state was noted, so all the child widgets are simply enabled; a control meant to
    // stay disabled would need its own handling here.
    for (QWidget *w : findChildren<QWidget *>())
        w->setEnabled(true);
    MostrarCriticas(this, r.criticas);
    // An interrupted run leaves the window open with its choices, ready to be applied again; a run
    // that reached its end closes it even when there were criticisms.
    if (!r.interrompido)
        accept();
}

// Esc and the window's close box arrive here too, through QDialog. While a run is on, closing must
// wait, because BaixarTitulos is still reporting to this object; the request is only noted, and
// the user can close once the run has returned.
void TFrm_Boletos_BaixaManual::reject()
{
    if (m_executando) {
        m_cancelado = true;
        return;
    }
    QDialog::reject();
}

void TFrm_Boletos_BaixaManual::Progresso(int atual, int total)
{
    // Setting the text only schedules a repaint; it becomes visible when events are next handled,
    // as in Cancelado().
    LbProgresso->setText(QStringLiteral("Baixando Títulos Selecionados %1 de %2").arg(atual).arg(total));
}

bool TFrm_Boletos_BaixaManual::Cancelado()
{
    // The run holds the interface thread, so a click on the cancel button waits in the queue until
    // this call delivers it to reject(). It must come before the flag is read, and a cancel takes
    // effect only as often as the run asks.
    QApplication::processEvents();
    return m_cancelado;
}
