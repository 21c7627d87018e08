#pragma once

#include <QDate>
#include <optional>

class QWidget;

// A month picker the shell registers (TFrmCalendario), for the screens below
// it: the caller sets the date it starts on and reads the month and year.
class EscolhaMes
{
public:
    virtual ~EscolhaMes() = default;
    virtual void DefinirData(const QDate &data) = 0;
    virtual int Mes() const = 0;
    virtual int Ano() const = 0;
};

// Opens the registered picker modally on `inicial`; the first day of the
// month chosen, none when no picker is registered.
std::optional<QDate> EscolherMes(QWidget *dono, const QDate &inicial);
