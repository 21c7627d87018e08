#pragma once

#include "common/forms/UCad_Pai.h"

class Cadeia;
class QLineEdit;
class QPlainTextEdit;
class TDM;

// "VISTORIA - Modelo": the inspection templates and their items, from which
// the inspections are filled. Items are edited one by one in the same item
// editor as the inspections'.
class TFrm_Cad_VistoriaModelo : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_VistoriaModelo(QWidget *owner, TDM &dm);

    QLineEdit *DBEdtCodigo;
    QLineEdit *DBEdtDescricao;
    QWidget *TSItens;
    ds::DbGrid *DBGridItens;
    QPlainTextEdit *DBMemoItem;
    QPushButton *BtnIncluirVistoria;
    QPushButton *BtnAlterarVistoria;
    QPushButton *BtnExcluirVistoria;

    void BtnIncluirVistoriaClick();
    void BtnAlterarVistoriaClick();
    void BtnExcluirVistoriaClick();

protected:
    void FormCreate() override;
    void FormShow() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void BtnExecutaPesquisaClick() override;

private:
    void DtSrcDataChange();
    void DtSrcStateChange();
    void mostrarItem();
    void editarItem();

    TDM &m_dm;
    Cadeia &m_modelos;
    Cadeia &m_itens;
    QString m_sqlPesquisa;
    ds::DataSource *DtSrcItens;
};
