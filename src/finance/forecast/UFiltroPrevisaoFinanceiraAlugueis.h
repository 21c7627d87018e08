#pragma once

#include "common/reports/UFiltro_Pai.h"

class QCheckBox;
class QDate;
class SqlQuery;
class QGroupBox;
class TDMReport;

// The window that asks for the rent forecast of a month: the month, the
// order, whose entries count, the per-owner totaliser and, through the
// base's filters, which rentals. It works on the report module's rental
// select (cds_locacoes), which holds the forecast select while it is open
// and gets back the statement it had when it closes.
class TFrm_FiltroPrevisaoFinanceiraAlugueis : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroPrevisaoFinanceiraAlugueis(QWidget *owner, TDMReport &dmReport);

    // The rentals with their property, tenant (CL) and owner (CL2), and the
    // joins the filters' conditions name.
    static QString SqlPrevisao();
    // `q`'s statement narrowed to the rentals not archived and in force in
    // the month that starts on `primeiro`.
    static void NoMes(SqlQuery &q, const QDate &primeiro);

    void BtnImprimirClick() override;

    QLineEdit *EdtMes;
    QGroupBox *GBTipo;
    QButtonGroup *RGTipo;  // "&Locação", "&Proprietário", "&Locatário"
    QCheckBox *CBProprietarios;
    QCheckBox *CBLocatarios;
    QCheckBox *CbTotalizador;

protected:
    void done(int resultado) override;

private:
    void EdtMesExit();
    void CbTotalizadorClick();
    void restaurar();

    TDMReport &m_dmReport;
    // The statement the rental select held before the window.
    QString m_sqlAnterior;
};
