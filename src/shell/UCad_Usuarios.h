#pragma once

#include "common/forms/UCad_Pai.h"

class Cadeia;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;
class RegistroJanelas;
class TDM;

// The registry of the people who may log in: login, password (typed twice,
// kept only as its salted hash), broker, agency and manager flag.
class TFrm_Cad_Usuarios : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Usuarios(QWidget *owner, Cadeia &usuarios);

    QString SQLPesquisa;
    QLineEdit *EdtNome;
    QLabel *DBTCodigo;
    QLineEdit *EdtSenha1;
    QLineEdit *EdtSenha2;
    QCheckBox *CBCorretor;
    QLineEdit *EdtCorretor;
    QLineEdit *EdtAgenciador;
    QPushButton *BtnAgenciador;
    QGroupBox *RGCorretor;
    QCheckBox *DBCheckBox1;
    QComboBox *cbAgencia;
    QCheckBox *DBCheckBox2;
    QPushButton *BtnAreas;

protected:
    void FormCreate() override;
    void FormShow() override;
    void BtnExecutaPesquisaClick() override;
    void btnRemoverClick() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montarCadastro();
    // The agency bar's condition and the label it adds; empty for all agencies.
    QString condicaoAgencia(QString &rotulo) const;
    void DtSrcDataChange();
    void DtSrcStateChange();
    void CBCorretorClick();
    void cbAgenciaChange();
    void BtnAreasClick();
    // Writes the typed password pair into the row being posted.
    void gravarSenhaDigitada();
    void aplicarColunas();
    // The broker picker: the look-up of brokers of the agency bar's agency.
    void BtnAgenciadorClick();

    Cadeia &m_usuarios;
};

void RegistrarCadastroUsuarios(RegistroJanelas &registro);
