#pragma once

#include "common/reports/LinhasPorChave.h"

#include <QSqlDatabase>

namespace rel {
class Banda;
class Relatorio;
}

// The guarantors of the contracts a listing prints, read in one statement
// when the listing starts, and the sub-band that prints them under each
// contract: "Fiador:" with the name and the three phones.
class FiadoresRelatorio
{
public:
    FiadoresRelatorio();

    // Adds the sub-band to `relatorio` at `esquerda`; each row of `detalhe`
    // (whose rows carry LO_CODIGO) gets its contract's guarantors; `db` is
    // read when the report is generated.
    void Instalar(rel::Relatorio &relatorio, rel::Banda &detalhe, const QSqlDatabase &db, qreal esquerda = 0);

private:
    LinhasPorChave m_linhas;
};
