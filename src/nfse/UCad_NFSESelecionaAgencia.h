#pragma once

#include "platform/core/Currency.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// The agency whose waiting notes go into the next batch, from the lines the
// caller gives (LinhaAgenciaNFSe); the code is the number in a line's first
// three characters ("000": the single issuer).
class TFrm_Cad_NFSESelecionaAgencia : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_Cad_NFSESelecionaAgencia(const QStringList &linhas, QWidget *parent = nullptr);

    // The chosen agency once confirmed; 0 before.
    int AgenciaEscolhida() const { return m_agencia; }

    QListWidget *LBAgencias = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;

    void BtnConfirmarClick();

private:
    int m_agencia = 0;
};

// A line of the list: "012 - CENTRO - Quantidade de NFS-e: [ 3 ] Total: R$1.234,56";
// agency 0 is "000 - EMITENTE ÚNICO".
QString LinhaAgenciaNFSe(int agencia, const QString &nome, int quantidade, Currency total);
