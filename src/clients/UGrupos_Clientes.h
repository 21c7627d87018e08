#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
class FieldBinding;
}

// The groups a client belongs to (CLIENTESGRUPOS): picked from the client
// groups, each kept once, applied as it is saved. The groups' query is the
// data module's, narrowed to the client while the dialog lives.
class TFrm_Grupos_Clientes : public QDialog
{
    Q_OBJECT

public:
    TFrm_Grupos_Clientes(QWidget *owner, TDM &dm);
    ~TFrm_Grupos_Clientes() override;

    ds::DataSource *DtSrc;
    QLabel *LblCliente;
    ds::DbGrid *DBGrid1;
    QLineEdit *EdtGrupo;
    QLineEdit *EdtGrupoNome;
    QPushButton *BtnGrupo;
    QPushButton *BtnIncluir;
    QPushButton *BtnGravar;
    QPushButton *BtnExcluir;
    QPushButton *BtnFechar;

    void BtnGrupoClick();
    void BtnIncluirClick();
    void BtnGravarClick();
    void BtnExcluirClick();

private:
    void atualizar();
    TDM &m_dm;
    QString m_sql;
    ds::FieldBinding *m_ligacaoGrupo = nullptr;
};
