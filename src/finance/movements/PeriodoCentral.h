#pragma once

#include <QDate>
#include <QString>

// The checks before a generation of the movements centre, on the forecast
// period as typed (dd/MM/yyyy).
struct PeriodoValidado
{
    bool valido = false;
    QString mensagem;  // the refusal and its title, when not valid
    QString titulo;
    QString de;  // the texts, exchanged when the end came first
    QString ate;
};
// `previsao` the forecast view (which limits the period to 31 days);
// `algumMarcado` any of the kinds to generate is checked.
PeriodoValidado ValidarPeriodo(const QString &de, const QString &ate, bool previsao, bool algumMarcado);

// The reference months of a period, its first and last included.
int ContarMeses(const QString &de, const QString &ate);
