#pragma once

#include <QWidget>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Cadeia;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// "PROPOSTA DE COMPRA/LOCAÇÃO - Consulta": the proposals by validity or
// deletion, of every broker or of one (a broker user sees only his own),
// with the chosen one's details below the list; "&Cadastro" opens the
// proposal window on it. The list is the window's own: the look-up module's
// proposals are narrowed to one property by the property registry.
class TFrm_PropostaConsulta : public QWidget
{
    Q_OBJECT

public:
    TFrm_PropostaConsulta(QWidget *owner, TDM &dm);
    ~TFrm_PropostaConsulta() override;

    Cadeia &Lista() { return *m_lista; }

    void BtnVerClick();
    void BtnCadastroClick();
    void BtnCorretorClick();
    // Leaving the broker code box: the code padded and looked up.
    void EdtCorretorExit();

    QButtonGroup *RGMostrar;
    QWidget *PnlDatas;
    QLineEdit *EdtDe, *EdtAte;
    QGroupBox *GBCorretor;
    QButtonGroup *RGCorretor;
    QWidget *PnlCorretor;
    QLineEdit *EdtCorretor, *EdtCorretorNome;
    QPushButton *BtnCorretor;
    QPushButton *BtnVer;
    ds::DbGrid *GridPropostas;
    QLineEdit *EdtImovel, *EdtInteressado, *EdtCorretorProposta;
    QLineEdit *EdtDataProposta, *EdtValidadeProposta, *EdtValorProposta;
    QLineEdit *EdtDataContraproposta, *EdtValidadeContraproposta, *EdtValorContraproposta;
    QPushButton *BtnCadastro;
    QPushButton *BtnFechar;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrarDetalhes();

    TDM &m_dm;
    std::unique_ptr<Cadeia> m_lista;
    ds::DataSource *m_fonte;
};
