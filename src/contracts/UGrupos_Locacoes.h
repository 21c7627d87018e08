#pragma once

#include "common/forms/DialogoVinculos.h"

// The groups of one contract (LOCACOESGRUPOS), for the registry and the
// archive: the caller sets `locacao` before running it. While the dialog
// lives the data module's group list is narrowed to that contract; closing
// gives the list its unfiltered text back.
class TFrm_Grupos_Locacoes : public DialogoVinculos
{
    Q_OBJECT
    Q_PROPERTY(int locacao READ locacao WRITE setLocacao)

public:
    TFrm_Grupos_Locacoes(QWidget *owner, TDM &dm);
    ~TFrm_Grupos_Locacoes() override;

    QLabel *const LblLocacao = LblDono;

    int locacao() const { return m_dono.toInt(); }
    void setLocacao(int codigo);

protected:
    void showEvent(QShowEvent *evento) override;

private:
    bool m_aberto = false;
};
