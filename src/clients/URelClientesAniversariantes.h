#pragma once

#include "common/reports/URelPai.h"

#include <QDate>

// The birthday list: the client list's columns, "Aniversário" (dd/mm of the
// birth date) and "Idade", the age completed on the birthday that falls in
// the interval starting at InicioIntervalo.
class TFrm_RelClientesAniversariantes : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelClientesAniversariantes(QObject *owner, TDM &dm, const QDate &inicioIntervalo);

    rel::Rotulo *LblAniversario;
    rel::Rotulo *LblIdade;

private:
    void RLDetailGrid1BeforePrint();

    QDate m_inicio;
};
