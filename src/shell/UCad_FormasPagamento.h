#pragma once

#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "shell/UCad_Basico.h"

class QCheckBox;
class QLabel;
namespace ds {
class DbGrid;
}

// Payment methods with the terms of their instalments. The terms follow the
// count typed in memory and are written with the method when it is saved;
// a cancelled edit shows the stored terms again.
class TFrm_Cad_FormasPagamento : public TFrm_Cad_Basico
{
    Q_OBJECT

public:
    TFrm_Cad_FormasPagamento(QWidget *owner, TDM &dm, const DefRegistro &def);

    QLineEdit *EdtParcelas;
    QCheckBox *CkVencAutomatico;
    QLabel *EdtParcelas2;
    ds::DbGrid *GridParcelas;
    ds::MemDataSet Parcelas;
    ds::DataSource dsParcelas;

protected:
    void btnGravarClick() override;

private:
    void EdtParcelasChange(const QString &texto);
    void CkVencAutomaticoClick(bool marcado);
    void mostrarParcelas(const QList<std::pair<int, int>> &prazos);
    void carregarParcelas();
    void gerarParcelas(int quantidade);
    void gravarParcelas(qint64 forma, const QList<std::pair<int, int>> &prazos);

    bool m_parcelasAlteradas = false;
};
