#pragma once

#include "common/forms/EscolhaMes.h"

#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

// A month to look at or pick: the grid (weeks from Sunday, today's month at
// first), month and year buttons and the title "Setembro, 1997". A caller
// may set the day, month and year before showing it modally and read the
// month and year when it returns; the window frees itself afterwards.
class TFrmCalendario : public QDialog, public EscolhaMes
{
    Q_OBJECT

public:
    explicit TFrmCalendario(QWidget *parent = nullptr);

    void setDia(int dia);
    void setMes(int mes);
    void setAno(int ano);
    int Mes() const override;
    int Ano() const override;
    void DefinirData(const QDate &data) override;

    void done(int resultado) override;

    QCalendarWidget *Calendar1;
    QLabel *LblTitulo;
    QPushButton *BtnMesAnterior;
    QPushButton *BtnMesPosterior;
    QPushButton *BtnAnoAnterior;
    QPushButton *BtnAnoPosterior;
    QPushButton *BtnOK;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    // Moves the date keeping the day where the month allows it.
    void DefinirData(int dia, int mes, int ano);
    void AtualizarTitulo();

    // The day a caller asked for, kept while it sets a month too short for it.
    int m_dia = 0;
};
