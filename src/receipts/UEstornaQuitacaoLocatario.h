#pragma once

#include "receipts/UEstornaQuitacao.h"

// The settled tenant receipts and their reversal, with the generic and the
// special contract filters.
class TFrm_EstornaQuitacaoLocatario : public TFrm_EstornaQuitacao
{
    Q_OBJECT
    Q_PROPERTY(int locacao READ locacao WRITE setLocacao)

public:
    TFrm_EstornaQuitacaoLocatario(QWidget *dono, TDMSearch &busca, const QSqlDatabase &db);

    QLineEdit *EdtLocacao;
    QPushButton *BtnLocacao;
    QPushButton *btnFiltrar;
    QPushButton *BtnFiltrarEspecial;

    int locacao() const { return codigo(); }
    void setLocacao(int locacao) { listar(locacao); }

public slots:
    void EdtLocacaoExit() { ListarCodigo(); }

public:
    void btnFiltrarClick();
    void BtnFiltrarEspecialClick();

private:
    void mostrarLocacaoAtual();
};
