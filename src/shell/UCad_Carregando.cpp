/*
 * Keeps a small modal window on screen for a set time. Mostrar() sets the timer's interval and
 * blocks in exec(); showEvent() starts the timer, whose timeout closes the window and so ends
 * exec(). frm_Cad_Carregando points to the window while it is up, without owning it.
 */
#include "shell/UCad_Carregando.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

Tfrm_Cad_Carregando *frm_Cad_Carregando = nullptr;

Tfrm_Cad_Carregando::Tfrm_Cad_Carregando(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , tm1(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Carregando"));
    setModal(true);
    setStyleSheet(QStringLiteral("Tfrm_Cad_Carregando { background: black; } #painel { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("painel"));
    painel->setAttribute(Qt::WA_StyledBackground);
    auto *rotulo = new QLabel(QStringLiteral("Carregando"), painel);
    rotulo->setAlignment(Qt::AlignCenter);
    auto *animacao = new QProgressBar(painel);
    animacao->setRange(0, 0);
    animacao->setTextVisible(false);
    auto *interno = new QVBoxLayout(painel);
    interno->addWidget(rotulo);
    interno->addWidget(animacao);
    auto *moldura = new QVBoxLayout(this);
    moldura->setContentsMargins(3, 3, 3, 3);
    moldura->addWidget(painel);
    setFixedSize(220, 80);

    tm1->setSingleShot(true);
    connect(tm1, &QTimer::timeout, this, &QDialog::close);
}

Tfrm_Cad_Carregando::~Tfrm_Cad_Carregando()
{
    // A window opened later may have taken the pointer, which is then left alone.
    if (frm_Cad_Carregando == this)
        frm_Cad_Carregando = nullptr;
}

void Tfrm_Cad_Carregando::Mostrar(int milissegundos, QWidget *centro)
{
    try {
        Tfrm_Cad_Carregando janela;
        frm_Cad_Carregando = &janela;
        janela.tm1->setInterval(qMax(0, milissegundos));
        // A centre at (500, 400) less this window's own (109, 39) puts its corner at (391, 361).
        if (centro)
            janela.move(centro->frameGeometry().center() - janela.rect().center());
        janela.exec();
    } catch (...) {
        // A pause that cannot be shown is simply skipped.
    }
}

void Tfrm_Cad_Carregando::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Started here and not in Mostrar(), so the time counts from the showing.
    tm1->start();
    QApplication::processEvents();
}
