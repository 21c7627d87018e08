#pragma once

#include "bank_return/ApropriacaoRetorno.h"

#include <QDialog>
#include <QSqlDatabase>

class QLabel;
class QPushButton;
class QTableWidget;

// The titles whose state the last application run changed, coloured by
// outcome (blue: settled with a different value; red: written off or
// refused, red winning), ordered by a click on a column title; the e-mail
// button hands the settled ones to the e-mail centre as settlement notices.
class TFrm_UltimaApropriacao : public QDialog
{
    Q_OBJECT
public:
    TFrm_UltimaApropriacao(QWidget *dono, const QSqlDatabase &db, const QList<TituloApropriado> &titulos);

    QTableWidget *DBGridLista = nullptr;
    QLabel *LblReg = nullptr;
    QPushButton *Btnemail = nullptr;
    QPushButton *BtnCancelar = nullptr;

    // The colour a row's text is drawn in.
    static QColor CorDaLinha(const QString &situacao, const QString &valorDiferente);

private:
    void BtnemailClick();

    QSqlDatabase m_db;
    QList<TituloApropriado> m_titulos;
};
