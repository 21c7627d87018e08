/*
 * Frame shared by the special filter dialogs, with an exit through Aplicar and one through
 * Cancelar. Aplicar asks the subclass's Montar() for a result and, if it is accepted, stores the
 * condition and its description before closing; Cancelar raises the cancelled flag and closes. The
 * tab control starts empty, so a subclass adds its pages in its own constructor.
 */
#include "common/forms/UFiltroEspecial.h"

#include "common/forms/ControlesFiltro.h"
#include "common/forms/InstrucoesFiltros.h"
#include "common/forms/uFiltroDados.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFrm_FiltroEspecial::TFrm_FiltroEspecial(QWidget *owner, const QString &titulo, const QString &subtitulo)
    : QDialog(owner)
    , LblTitulo(Titulo(this, titulo))
    , lbSubTitulo(new QLabel(subtitulo, this))
    , PageControl1(new QTabWidget(this))
    , BtnAplicar(Botao(this, QStringLiteral("A&plicar")))
    , BtnCancelar(Botao(this, QStringLiteral("&Cancelar")))
    , BtnInstrucao(Botao(this, QStringLiteral("Instrução de Uso")))
{
    setWindowTitle(titulo);
    // CustomizeWindowHint switches off the default title-bar buttons and only the title is asked
    // for again, so no close button is shown.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    BtnAplicar->setToolTip(QStringLiteral("Confirma a aplicação do filtro"));
    BtnCancelar->setToolTip(QStringLiteral("Cancela a aplicação do filtro"));
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto *geral = new QVBoxLayout(this);
    geral->addWidget(LblTitulo);
    geral->addWidget(lbSubTitulo);
    geral->addWidget(PageControl1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnInstrucao);
    botoes->addStretch();
    botoes->addWidget(BtnAplicar);
    botoes->addWidget(BtnCancelar);
    geral->addLayout(botoes);

    connect(BtnAplicar, &QPushButton::clicked, this, &TFrm_FiltroEspecial::BtnAplicarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrm_FiltroEspecial::BtnCancelarClick);
    connect(BtnInstrucao, &QPushButton::clicked, this, &AbrirInstrucoes<Tfrm_ins_FiltroVermelho>);
}

void TFrm_FiltroEspecial::BtnAplicarClick()
{
    // A refused Aplicar leaves no partial condition behind.
    m_filtroSQL.clear();
    m_descricaoFiltro.clear();
    const ResultadoFiltro r = Montar();
    // On refusal the dialog stays open with both strings already empty, and m_cancelado keeps the
    // value it had.
    if (!ResultadoAceito(r))
        return;
    m_filtroSQL = r.filtroSQL;
    m_descricaoFiltro = r.descricao;
    m_cancelado = false;
    accept();
}

void TFrm_FiltroEspecial::BtnCancelarClick()
{
    // The strings are not cleared here: a dialog run a second time still holds its last accepted
    // condition, so GetCancelado() has to be asked first.
    m_cancelado = true;
    reject();
}

void TFrm_FiltroEspecial::keyPressEvent(QKeyEvent *evento)
{
    // A key that clicked neither button, which includes one whose button is disabled, gets
    // QDialog's normal handling.
    if (!TfrmFiltroDados::TeclaAplicarCancelar(evento, BtnAplicar, BtnCancelar))
        QDialog::keyPressEvent(evento);
}
