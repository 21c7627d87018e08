#pragma once

#include "nfse/TotaisNFSe.h"

#include <QDialog>
#include <QSqlDatabase>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;

// The sums of the NFS-e records of a state, batch and issue period: one line
// per agency and the total line; the boxes show the line chosen (the total
// at first).
class TFrm_CadNFSETotalizadores : public QDialog
{
    Q_OBJECT

public:
    // Ids of the "Situação" options.
    enum Situacao { Aguardando, Enviadas, Canceladas, Todas };

    explicit TFrm_CadNFSETotalizadores(const QSqlDatabase &db, QWidget *parent = nullptr);

    void Visualizar();
    QLineEdit *caixa(const QString &nome) const;
    const QList<TotaisNFSe> &linhas() const { return m_linhas; }

    QLineEdit *EdtLote = nullptr;
    QLineEdit *EdtDe = nullptr;
    QLineEdit *EdtAte = nullptr;
    QButtonGroup *RGSituacao = nullptr;
    QPushButton *BtnVisualizar = nullptr;
    QPushButton *BtnFechar = nullptr;
    QListWidget *LBAgencias = nullptr;

private:
    std::optional<FiltroTotaisNFSe> filtro() const;
    void mostrar(int linha);

    QSqlDatabase m_db;
    QList<TotaisNFSe> m_linhas;
    QList<QLineEdit *> m_caixas;
};

// The registry's "&Totais": the batch of the current note filled in (none:
// the waiting notes), computed at once, shown modally.
void AbrirTotaisNFSe(QWidget *dono, const QSqlDatabase &db, std::optional<int> lote);
