#pragma once

#include "platform/data/MemDataSet.h"
#include "receipts/relatorios/ExtratoProprietario.h"

#include <QDialog>
#include <QSqlDatabase>

class QAction;
class QButtonGroup;
class QMenu;
class QPushButton;
class TDM;
namespace ds {
class DataSet;
class DataSource;
class DbGrid;
}

// "HISTÓRICO DE RECIBOS - PROPRIETÁRIO": the settled owner receipts a
// history listing handed over, in memory; the user removes those that
// should not appear, then previews the statement or e-mails one PDF per
// owner. Nothing here writes the database.
class Tfrm_RelatorioExtrato : public QDialog
{
    Q_OBJECT

public:
    Tfrm_RelatorioExtrato(QWidget *dono, TDM &dm);

    // Header and item rows of one listed receipt; the listing's fields by
    // name. The items are read from the database by the receipt's code.
    void AdicionarRecibo(const ds::DataSet &listagem);
    // Call after the last receipt: the first one current.
    void Concluir();

    ds::MemDataSet cdsCabecalho;
    ds::MemDataSet cdsItens;

    ds::DbGrid *GridRecibos;
    ds::DbGrid *GridItens;
    QButtonGroup *RgTipoRecibo;  // "Analitico", "Sintético"
    QPushButton *BtnImprimir;
    QPushButton *Btnemail;
    QMenu *PopupRecibos;
    QAction *Excluirrecibo1;
    QAction *Excluirrecibosnegativos1;

    void BtnImprimirClick();
    void BtnemailClick();
    void Excluirrecibo1Click();
    void Excluirrecibosnegativos1Click();
    // The statements of the receipts as the window holds them.
    QList<ExtratoProprietario> Extratos();

private:
    void filtrarItens();
    bool sintetico() const;

    TDM &m_dm;
    QSqlDatabase m_db;
    ds::DataSource *m_fonteCabecalho;
    ds::DataSource *m_fonteItens;
};
