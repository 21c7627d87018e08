#pragma once

#include "common/reports/UFiltro_Pai.h"
#include "common/reports/URelPai.h"
#include "platform/core/Currency.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class TDMReport;

// The four amounts of a line of the fees report, and their sums.
struct SomasTaxas
{
    Currency valor, recebido, taxa, taxaEMulta;

    SomasTaxas &operator+=(const SomasTaxas &outra);
};

// The totals of the fees report: all lines, the special rentals' lines
// (LO_ATIVA "S") and the others'.
struct TotaisTaxasRecebidas
{
    SomasTaxas todas, especial, naoEspecial;
};

// One line's amounts: what the tenant paid, or what went to the owner when
// the tenant's amount is not above 0; the fee and fine, or the fee alone.
SomasTaxas SomasDaLinha(const ds::DataSet &linhas);
TotaisTaxasRecebidas SomarTaxasRecebidas(ds::DataSet &linhas);

// The administration fees the agency kept from the rents it passed on to
// owners, for a month of account or a payment period, over the report
// module's fees statement (cds_dreprotaxa).
class TFrm_FiltroTaxasRecebidas : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroTaxasRecebidas(QWidget *owner, TDMReport &dmReport);

    void BtnImprimirClick() override;

    QButtonGroup *RGReferente;  // "Mês" (0), "Data" (1)
    QLabel *LblInicio;
    QLineEdit *EdtInicio;
    QLabel *LblAte;
    QLineEdit *EdtFim;
    QButtonGroup *RGOrdemTaxas;  // "&Data", "&Locação", "&Recibo"

private:
    bool porMes() const;
    void RGReferenteClick();
    void EdtExit();
    void restaurar();

    TDMReport &m_dmReport;
};

class TFrm_RelTaxasRecebidas : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelTaxasRecebidas(QObject *owner, TDM &dm, ds::DataSet &linhas, const TotaisTaxasRecebidas &totais);
};
