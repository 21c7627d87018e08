#pragma once

#include <QDialog>
#include <QSqlDatabase>

#include "platform/data/MemDataSet.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace ds {
class DataSource;
class DbGrid;
}

// "Campos Obrigatórios": which columns of a table must be filled. The
// working list shows each column's current state and the change asked for
// ("ALTERAR PARA"), set by a double click or for all rows at once; applying
// changes the flags the catalogue keeps, all in one transaction. With the
// settings right "C" (consultation) nothing that writes is enabled.
class TFrm_CamposObrigatorios : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_CamposObrigatorios(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TFrm_CamposObrigatorios() override;

    void CarregarCampos();
    void DefinirTodos(const QString &Valor);
    void BtnAplicarClick();

    QListWidget *LstTabelas;
    QCheckBox *ChkTodasTabelas;
    ds::DbGrid *DBGrid1;
    QPushButton *BtnRetirarTodos;
    QPushButton *BtnTornarTodos;
    QPushButton *BtnAplicar;
    QPushButton *BtnFechar;
    QProgressBar *ProgressBar1;
    // The working list: TABELA, CAMPOS, OBRIGATORIO, "-", OBRIGAR.
    ds::MemDataSet cdsCampos;

protected:
    void showEvent(QShowEvent *evento) override;
    void done(int resultado) override;

private:
    void AbrirTabelas();
    void AlternarLinha();

    QSqlDatabase m_db;
    ds::DataSource *m_fonte;
    bool m_somenteConsulta;
};
