#pragma once

#include "common/forms/UCad_Pai.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class TDM;

// The adjustment indexes and their monthly variations.
class TFrm_Cad_Indices : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Indices(QWidget *owner, TDM &dm);

    QLabel *DBTCodigo;
    QLineEdit *EdtDescricao;
    QButtonGroup *RGTipo;
    ds::DataSource *DsIndiceValor;
    ds::DbGrid *DBGrid1;  // "Variações", beside the list
    ds::DbGrid *DBGrid2;  // "Valores", on the record tab
    QPushButton *BtnIncluirValor;
    QPushButton *BtnAlterarValor;
    QPushButton *BtnExcluirValor;
    QLabel *Label5;
    // The source query's text when the screen was created.
    QString SQLPesquisa;

    void BtnIncluirValorClick();
    void BtnAlterarValorClick();
    void BtnExcluirValorClick();
    void Label5Click();

protected:
    void FormCreate() override;
    void BtnExecutaPesquisaClick() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;

private:
    void montarConsulta();
    void montarCadastro();
    void DtSrcDataChange();
    void DsIndiceValorDataChange();
    void abrirValor(bool incluindo);

    TDM &m_dm;
};

// The page of the IGP-M variations the registry's link opens: the setting
// CONFIG/ENDERECO_IGPM, only an http or https address.
QString EnderecoIGPM();
