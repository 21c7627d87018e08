#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TFrmPesquisaImoveis;

// "Opções de Pesquisa": recent registration or change and the site flags,
// given to the search window for its next search, which runs at once.
class TFrm_PesquisaOpcoes : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_PesquisaOpcoes(TFrmPesquisaImoveis &pesquisa);

    QCheckBox *CBNovos;
    QCheckBox *CBAlterados;
    QCheckBox *CBSite;
    QCheckBox *CBDestaque;
    QLineEdit *EdtPrazo;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

    void BtnOKClick();

private:
    TFrmPesquisaImoveis &m_pesquisa;
};
