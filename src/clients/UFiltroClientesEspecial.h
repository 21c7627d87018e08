#pragma once

#include "clients/CriteriosClientes.h"

#include "common/forms/UFiltroEspecial.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The special client filter: fixed client criteria turned by
// CriteriosClientes into an SQL condition and its description. The caller
// runs it modally and reads the three results right afterwards.
class TFrm_FiltroClientesEspecial : public TFrm_FiltroEspecial
{
    Q_OBJECT

public:
    explicit TFrm_FiltroClientesEspecial(QWidget *owner);

    void BtnGrupoClick();
    void EdtCodClienteIExit();
    void EdtCodGrupoExit();

    // What the screen holds, as the filter's criteria.
    CriteriosClientes Criterios() const;
    QString CondicaoDaLista() const override { return Criterios().CondicaoPorCliente(GetFiltroSQL()); }

    std::array<QRadioButton *, CriteriosClientes::Todos + 1> RGTipo;
    QLineEdit *EdtCodClienteI;
    QLineEdit *EdtCodClienteF;
    QLineEdit *EdtDataCadastroI;
    QLineEdit *EdtDataCadastroF;
    QLineEdit *EdtCodGrupo;
    QLineEdit *EdtGrupo;
    QPushButton *BtnGrupo;
    QCheckBox *CBCarteira;
    QCheckBox *CBBancaria;
    QCheckBox *CBJuridica;

protected:
    ResultadoFiltro Montar() const override { return Criterios().Montar(); }
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *criarAbaCadastro();
};
