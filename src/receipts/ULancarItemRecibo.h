#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrm_RecibosLocacoes;
namespace ds {
class DataSource;
}

// "RECIBO - Lançamento de Itens": one more line on the current receipt,
// only on it ("Lançamento Rápido") or also stored at once as a pending
// entry of the tenant or the owner ("Gravar Lançamento").
class TFrm_LancarItemRecibo : public QDialog
{
    Q_OBJECT

public:
    TFrm_LancarItemRecibo(QWidget *dono, TFrm_RecibosLocacoes &recibos);
    ~TFrm_LancarItemRecibo() override;

    enum { Debito, Credito };
    enum { LancamentoRapido, GravarLancamento };
    enum { Personalizado, Configuracoes };

    void BtnOKClick();
    void BtnCancelarClick();
    void BtnGrupoClick();
    void EdtCodGrupoExit();
    void EdtMesExit();
    void RadioGroup1Click();
    void RadioGroup2Click();
    void CBTaxaClick();
    void Edit1Exit();
    void DBEdit4Exit();

    QLabel *LblLocacao;
    QLineEdit *EdtCodGrupo;
    QLineEdit *EdtGrupo;
    QPushButton *BtnGrupo;
    QLineEdit *EdtDescr;
    QLineEdit *EdtMes;
    QButtonGroup *RadioGroup3;
    QLineEdit *DBEdit5;
    QLineEdit *DBEdit4;
    QLabel *Label1;
    QButtonGroup *RadioGroup1;
    QGroupBox *GroupBox10;
    QCheckBox *CBTaxa;
    QButtonGroup *RadioGroup2;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *EdtValorFinal;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    bool proprietario() const;
    QString taxaConfiguracao() const;
    void mostrarSinal();
    void mostrarValorFinal();
    // The entry's rights for its direction; false (and says so) when refused.
    bool podeGravar() const;
    int gravarLancamento();

    TFrm_RecibosLocacoes &m_recibos;
    ds::DataSource *DsDRecLocTemp;
    int FNovoItem = 0;
    int FNovoCodigo = 0;
};
