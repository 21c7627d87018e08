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

// The groups the current property belongs to (IMOVEISGRUPOS), over the data
// module's group chain narrowed to the property by a bound parameter while
// the dialog lives; the chain's own text is back once it closes. A group is
// kept once per property. A consult-only user sees the groups and changes
// nothing.
class TFrm_Grupos_Imoveis : public QDialog
{
    Q_OBJECT

public:
    TFrm_Grupos_Imoveis(QWidget *owner, TDM &dm, bool somenteLeitura);
    ~TFrm_Grupos_Imoveis() override;

    ds::DataSource *DsGruposImoveis;
    QLabel *LblTitulo;
    QLabel *LblLocacao;
    ds::DbGrid *DBGrid1;
    QLineEdit *EdtCodLocatario;
    QLineEdit *EdtNomeGrupo;
    QPushButton *BtnProprietario;
    QPushButton *BtnIncluir;
    QPushButton *BtnGravar;
    QPushButton *BtnExcluir;
    QPushButton *BtnFechar;

    void BtnIncluirClick();
    void BtnProprietarioClick();
    void BtnGravarClick();
    void BtnExcluirClick();

private:
    void atualizar();
    void restaurarTexto();

    TDM &m_dm;
    QString m_sql;
    ds::FieldBinding *m_ligacaoGrupo = nullptr;
};
