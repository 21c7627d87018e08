#pragma once

#include "properties/publication/MarcacaoPublicacao.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QProgressBar;
class QPushButton;
class TDM;
class TFrm_RelPaiSimples;
class Cadeia;
namespace ds {
class DataSource;
class DbGrid;
}

// "MARCAR IMÓVEIS - PUBLICAÇÃO SITE": the available properties with their
// site state, the four filters, the site options set for every listed
// property or for one, and the two lists printed. The option boxes only
// say what "Aplicar" will write: nothing reaches the database before it,
// and "Voltar" or Esc drop them.
class TFrm_IntegracaoSiteTodos : public QWidget
{
    Q_OBJECT

public:
    TFrm_IntegracaoSiteTodos(QWidget *owner, TDM &dm);
    ~TFrm_IntegracaoSiteTodos() override;

    QButtonGroup *RgImoveis;
    QButtonGroup *RgSituacao;
    QButtonGroup *RgOfertas;
    QComboBox *CbPortais;
    ds::DbGrid *DBGridLista;
    QLabel *LblQuantidade;
    QLabel *pnBuscando;
    QPushButton *SpeedButton2;
    QPushButton *BtnRelacao;
    QMenu *PopupRelatorios;
    QAction *ImveisPublicadosSite1;
    QAction *ImveisPublicadosPortais1;
    QGroupBox *Panel4;
    QCheckBox *CheckBox1; // "Enviar Site"
    QCheckBox *CheckBox2; // "Destaque"
    QCheckBox *CheckBox3; // "Exibir Mapa"
    QCheckBox *CheckBox4; // "Exibir Valor"
    QCheckBox *CheckBox5; // "Todos Portais"
    QCheckBox *CheckBox6; // "Exibir Endereço"
    QCheckBox *CheckBox7; // "Desmarcar Todos" / "Excluir Imóvel Site"
    QCheckBox *CbAlterarTodos;
    QPushButton *BtnAplicartodos;
    QPushButton *BtnAplicarUnico;
    QPushButton *BrnRetirarSite; // "Voltar"
    QProgressBar *Gauge;
    QLabel *LblAguarde;

    void ListarImoveisPublicacao();
    void SpeedButton2Click();
    void DBGridListaDblClick();
    void BtnAplicartodosClick();
    void BtnAplicarUnicoClick();
    void BrnRetirarSiteClick();
    void ImprimirRelatorio(bool portais);

protected:
    // Shows the report (tests keep it instead).
    virtual void EmitirRelatorio(TFrm_RelPaiSimples &relatorio);
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    FiltrosPublicacao filtros() const;
    OpcoesMarcacao opcoes() const;
    bool podeGravar() const;
    void opcaoEnviarSite();
    void opcaoDesmarcarTodos();
    void opcaoAlterarTodos();
    void esconderMarcacao();
    void ordenarPor(const QString &campo);

    TDM &m_dm;
    Cadeia &m_lista;
    QString m_sqlBase;
    ds::DataSource *DtSrc;
};
