/*
 * Shows a month grid with arrow buttons and hands back the month and year picked. Calendar1 holds
 * the selected date, while m_dia keeps just the day a caller asked for. The arrows, setDia, setMes
 * and setAno all end in the three-number DefinirData, which fits the day to the month, turns the
 * grid and rewrites the title. A click on the grid reaches the title through selectionChanged
 * instead.
 */
#include "shell/UCalendario.h"

#include "common/library/FuncoesData.h"
#include "platform/core/Relogio.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *BotaoSeta(const QString &texto, const QString &dica, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setToolTip(dica);
    // An auto-default button in a dialog would be pressed by Enter.
    b->setAutoDefault(false);
    b->setFixedWidth(32);
    return b;
}

} // namespace

TFrmCalendario::TFrmCalendario(QWidget *parent)
    : QDialog(parent)
    , Calendar1(new QCalendarWidget(this))
    , LblTitulo(new QLabel(this))
    , BtnMesAnterior(BotaoSeta(QStringLiteral("<"), QStringLiteral("Mês anterior."), this))
    , BtnMesPosterior(BotaoSeta(QStringLiteral(">"), QStringLiteral("Mês posterior."), this))
    , BtnAnoAnterior(BotaoSeta(QStringLiteral("<<"), QStringLiteral("Ano anterior."), this))
    , BtnAnoPosterior(BotaoSeta(QStringLiteral(">>"), QStringLiteral("Ano posterior."), this))
    , BtnOK(new QPushButton(QStringLiteral("&OK"), this))
{
    setObjectName(QStringLiteral("FrmCalendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    Calendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Calendar1->setFirstDayOfWeek(Qt::Sunday);
    Calendar1->setNavigationBarVisible(false);
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setToolTip(QStringLiteral("Selecione uma data com o mouse ou com as setas de movimentação."));
    Calendar1->setSelectedDate(Relogio::Hoje());
    QFont fonteTitulo = LblTitulo->font();
    fonteTitulo.setBold(true);
    fonteTitulo.setPixelSize(16);
    LblTitulo->setFont(fonteTitulo);
    LblTitulo->setAlignment(Qt::AlignCenter);
    BtnOK->setToolTip(QStringLiteral("Transfere a data selecionada."));
    BtnOK->setAutoDefault(false);

    // addMonths shortens the day where needed, and the shortened day then stays: 31 January goes
    // to 28 February and on to 28 March. m_dia plays no part here.
    const auto mover = [this](int meses) {
        const QDate d = Calendar1->selectedDate().addMonths(meses);
        DefinirData(d.day(), d.month(), d.year());
    };
    connect(BtnMesAnterior, &QPushButton::clicked, this, [mover] { mover(-1); });
    connect(BtnMesPosterior, &QPushButton::clicked, this, [mover] { mover(1); });
    connect(BtnAnoAnterior, &QPushButton::clicked, this, [mover] { mover(-12); });
    connect(BtnAnoPosterior, &QPushButton::clicked, this, [mover] { mover(12); });
    connect(Calendar1, &QCalendarWidget::selectionChanged, this, &TFrmCalendario::AtualizarTitulo);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *navegacao = new QGridLayout;
    navegacao->addWidget(new QLabel(QStringLiteral("Mês"), this), 0, 1, Qt::AlignCenter);
    navegacao->addWidget(BtnMesAnterior, 0, 0);
    navegacao->addWidget(BtnMesPosterior, 0, 2);
    navegacao->addWidget(new QLabel(QStringLiteral("Ano"), this), 0, 5, Qt::AlignCenter);
    navegacao->addWidget(BtnAnoAnterior, 0, 4);
    navegacao->addWidget(BtnAnoPosterior, 0, 6);
    navegacao->setColumnStretch(3, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(BtnOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(navegacao);
    layout->addWidget(LblTitulo);
    layout->addWidget(Calendar1, 1);
    layout->addLayout(rodape);
    // The first date was set before selectionChanged was connected, so the title has to be filled
    // by hand.
    AtualizarTitulo();
}

// Remembers the day as asked, even if the present month is too short for it: setDia(31) in April
// selects the 30th, and setMes(5) then selects 31 May. Zero counts as no day asked for.
void TFrmCalendario::setDia(int dia)
{
    m_dia = dia;
    const QDate d = Calendar1->selectedDate();
    DefinirData(dia, d.month(), d.year());
}

void TFrmCalendario::setMes(int mes)
{
    const QDate d = Calendar1->selectedDate();
    DefinirData(m_dia ? m_dia : d.day(), mes, d.year());
}

void TFrmCalendario::setAno(int ano)
{
    const QDate d = Calendar1->selectedDate();
    DefinirData(m_dia ? m_dia : d.day(), d.month(), ano);
}

int TFrmCalendario::Mes() const
{
    return Calendar1->selectedDate().month();
}

int TFrmCalendario::Ano() const
{
    return Calendar1->selectedDate().year();
}

void TFrmCalendario::DefinirData(int dia, int mes, int ano)
{
    const QDate primeiro(ano, mes, 1);
    // A month outside 1 to 12, or year 0, leaves the selection as it was.
    if (!primeiro.isValid())
        return;
    // Day 31 with month 4 becomes 30, and day 0 becomes 1.
    const QDate data(ano, mes, qBound(1, dia, primeiro.daysInMonth()));
    Calendar1->setSelectedDate(data);
    Calendar1->setCurrentPage(ano, mes);
    AtualizarTitulo();
}

void TFrmCalendario::AtualizarTitulo()
{
    const QDate d = Calendar1->selectedDate();
    LblTitulo->setText(NomeMes(d.toString(QStringLiteral("dd/MM/yyyy"))) + QStringLiteral(", ") + QString::number(d.year()));
}

void TFrmCalendario::showEvent(QShowEvent *evento)
{
    AtualizarTitulo();
    QDialog::showEvent(evento);
}

// The day goes first so that setMes and setAno can restore it. Going from 2023 to 29/02/2024,
// setMes stops at 28 February 2023 and setAno then reaches the 29th through m_dia.
void TFrmCalendario::DefinirData(const QDate &data)
{
    setDia(data.day());
    setMes(data.month());
    setAno(data.year());
}

void TFrmCalendario::done(int resultado)
{
    // Closing by OK or by cancelling passes through here. Because the window deletes itself, it
    // must be created with new, and a caller must not keep the pointer after going back to the
    // event loop.
    QDialog::done(resultado);
    // Freed once the caller has read the month and year.
    deleteLater();
}
