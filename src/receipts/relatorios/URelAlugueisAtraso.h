#pragma once

#include "receipts/relatorios/RelatorioItensRecibos.h"

#include <QDate>

// "Relatório de Aluguéis em Atraso": the receipts of the receipts form that
// hold items due before the run's base date ("Vencidos Até"), only those
// items, with the tenant's and the guarantors' contact data. An item without
// a due date is not overdue; blocked receipts are left out.
class TFrm_RelAlugueisAtraso : public RelatorioItensRecibos
{
    Q_OBJECT

public:
    // `dataBase` must be valid.
    TFrm_RelAlugueisAtraso(QObject *owner, TDM &dm, TFrm_RecibosLocacoes &recibos, const QDate &dataBase);

    static bool Vencido(const QDate &vencimento, const QDate &dataBase)
    {
        return vencimento.isValid() && vencimento < dataBase;
    }

    rel::Rotulo *LblVencidos;
};
