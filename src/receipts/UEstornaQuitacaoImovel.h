#pragma once

#include "receipts/UEstornaQuitacao.h"

// The settled owner receipts of properties without a contract, and their
// reversal; opened by the property registry.
class TFrm_EstornaQuitacaoImovel : public TFrm_EstornaQuitacao
{
    Q_OBJECT
    Q_PROPERTY(int imovel READ imovel WRITE setImovel)

public:
    TFrm_EstornaQuitacaoImovel(QWidget *dono, TDMSearch &busca, const QSqlDatabase &db);
    ~TFrm_EstornaQuitacaoImovel() override;

    QLineEdit *EdtImovel;
    QPushButton *BtnImovel;

    int imovel() const { return codigo(); }
    void setImovel(int imovel) { listar(imovel); }

public slots:
    void EdtImovelExit() { ListarCodigo(); }

protected:
    void listarSemCodigo() override;
};
