#pragma once

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDM;
namespace ds {
class DataSource;
class Field;
}

// "COBRANÇA BANCÁRIA - OUTRAS CONTAS": one further collection account, the
// current row of the data module's cds_configuracoes_cobranca (appended by
// the caller for a new one). The controls are laid out from one table of
// fields; pages and groups follow the bank and the collection type. Saving
// writes the row's changed columns only.
class TFrm_ConfiguracoesOutrosBancos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_ConfiguracoesOutrosBancos(TDM &dm, QWidget *parent = nullptr);

    // A bound control by its column (a column's second control "_2").
    QWidget *Controle(const QString &nome) const { return m_controles.value(nome); }
    QGroupBox *Grupo(const QString &titulo) const { return m_grupos.value(titulo); }
    QWidget *Pagina(const QString &titulo) const { return m_paginas.value(titulo); }

    QTabWidget *PageControl1 = nullptr;
    QLabel *LblPostoCedente = nullptr;
    QPushButton *SpeedButton7 = nullptr;
    QPushButton *sbTrocaBancoLocacoes = nullptr;
    QPushButton *btnTestarApi = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnFechar = nullptr;
    ds::DataSource *DtSrc = nullptr;

    void CBBancoChange();
    void CBTipoCobrancaChange();
    void CBProtestarClick();
    void SpeedButton7Click();
    void sbTrocaBancoLocacoesClick();
    void btnTestarApiClick();
    void BtnOKClick();
    void BtnFecharClick();

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void reject() override;

private:
    void montar();
    QFormLayout *formulario(const QString &pagina, const QString &grupo);
    void paginasDoBanco(bool aoMostrar);
    bool somenteConsulta() const;
    bool podeGravar();
    ds::Field &campo(const char *coluna) const;

    TDM &m_dm;
    QHash<QString, QWidget *> m_controles;
    QHash<QString, QGroupBox *> m_grupos;
    QHash<QString, QWidget *> m_paginas;
    QHash<QString, QFormLayout *> m_formularios;
    QHash<QString, QWidget *> m_linhas;
    QLineEdit *m_senha = nullptr;
    bool m_fechando = false;
};
