#pragma once

#include "platform/data/MemDataSet.h"

#include <QDialog>
#include <QSqlDatabase>

class QPushButton;
namespace ds {
class DataSource;
class DbGrid;
}

// "COBRANÇA BANCÁRIA - Arquivos de Remessa e Retorno": the remittance files
// written and the return files applied. "&Excluir Remessa" deletes one
// remittance: its titles of that account with their items and its row, in
// one transaction, offering to step the account's file counter back when it
// was the last number given; the file itself is deleted afterwards from its
// folder.
class TFrm_CobrancaBancariaArquivos : public QDialog
{
    Q_OBJECT

public:
    TFrm_CobrancaBancariaArquivos(const QSqlDatabase &db, QWidget *dono = nullptr);

    void BtnExcluirClick();
    // The folder the file of a remittance row lies in.
    static QString PastaDoArquivo(const QString &banco, const QString &numeroConta, const QString &ano);

    ds::MemDataSet Remessas;
    ds::MemDataSet Retornos;
    ds::DbGrid *GridRemessas;
    ds::DbGrid *GridRetornos;
    QPushButton *BtnExcluir;
    QPushButton *BtnFechar;

private:
    void carregar();

    QSqlDatabase m_db;
};
