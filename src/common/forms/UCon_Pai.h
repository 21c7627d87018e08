#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class SqlQuery;
namespace ds {
class ClientDataSet;
class DataSource;
class DbGrid;
}

// The look-up dialog: the user types part of a name, the look-up dataset
// is searched with that text in its parameters and the chosen row is the
// dataset's current one when the dialog returns Accepted.
class TFrm_Con_Pai : public QDialog
{
    Q_OBJECT

public:
    static TFrm_Con_Pai *CreateLista(QWidget *owner, ds::ClientDataSet &lista);
    static TFrm_Con_Pai *CreateListaQueryAgencia(QWidget *owner, ds::ClientDataSet &lista, SqlQuery &query,
                                                 const QString &agencia, const QString &codigoAgencia,
                                                 const QString &gerente, const QString &condicao);
    ~TFrm_Con_Pai() override;

    // The result line for a search.
    static QString TextoResultado(const QString &texto, int quantidade);

    QString SQLFonte;
    QString TipoFonte;
    QString CodigoAgencia;
    QString SQLOriginal;
    bool SQLAlterado = false;
    // Parameters the search leaves as the caller bound them (the type a
    // subtype list is narrowed to); the others take the typed text.
    QStringList ParametrosFixos;
    SqlQuery *FonteQuery = nullptr;

    ds::DataSource *DtSrc;
    QLineEdit *EdtPesquisa;
    QPushButton *BtnExecutaPesquisa;
    QWidget *pnAgenciaBottom;
    QComboBox *cbAgenciaNome;
    QCheckBox *cbBottomGerente;
    ds::DbGrid *DBGridLista;
    QLineEdit *edtQtdeRegistros;
    QPushButton *BtnCadastrar;
    QPushButton *BtnSelecionar;
    QPushButton *BtnCancelar;
    QLabel *StsBr1;
    QWidget *pnBuscandoRegistros;
    QTimer *tmExecuta;

    void BtnExecutaPesquisaClick();
    void BtnCadastrarClick();
    void tmExecutaTimer();
    void edtQtdeRegistrosExit();
    void CentralizarPainelBusca();

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TFrm_Con_Pai(QWidget *owner, ds::ClientDataSet &lista);
    void FormCreate();
    void colunasBox();
    ds::ClientDataSet &lista() const;
};
