#pragma once

#include "properties/inspections/Vistorias.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// "Seleção de Modelo de Vistoria": the templates and their items, read-only;
// "&Usar Modelo" replaces the items of one inspection by the chosen
// template's, in one transaction.
class TFrmVistoriaModeloConsulta : public QDialog
{
    Q_OBJECT

public:
    TFrmVistoriaModeloConsulta(QWidget *parent, TDM &dm, const TipoVistoria &tipo, int imovel, const vistorias::Vistoria &vistoria,
                               bool temItens);

    QLabel *LblTitulo;
    ds::DbGrid *DBGrid1;
    ds::DbGrid *DBGrid2;
    QPlainTextEdit *DBMemo1;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

    void BtnOKClick();

    static QString PerguntaSubstituir();

private:
    void ModeloAlterado();
    void ItemAlterado();

    TDM &m_dm;
    const TipoVistoria &m_tipo;
    int m_imovel;
    vistorias::Vistoria m_vistoria;
    bool m_temItens;
};
