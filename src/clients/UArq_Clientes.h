#pragma once

#include "common/data/Cadeia.h"
#include "common/forms/UArq_Pai.h"

class FichaCliente;
class QLineEdit;
class TDM;

// The archived clients (CL_EXCLUIDO = 'S') over the main data module's
// cds_arqclientes: quick search by code, CPF, CNPJ or name, the filter,
// restore to the registry, deletion for good, the client's record (with its
// representatives), properties and the e-mails sent to it.
class TFrm_Arq_Clientes : public TFrm_Arq_Pai
{
    Q_OBJECT

public:
    explicit TFrm_Arq_Clientes(TDM &dm, QWidget *owner = nullptr);
    ~TFrm_Arq_Clientes() override;

    // The lists of the tabs "Imóveis do Cliente" and "E-Mail Enviados",
    // children made after the tabs' grids, so they outlive them.
    Cadeia *cds_imoveiscliente;
    Cadeia *cds_emailscliente;
    QWidget *TSImoveis;
    QWidget *TSEmails;
    // "Cadastro": the client's record as the registry lays it out.
    FichaCliente *Ficha;
    QLineEdit *EdtBancoNome;  // the bank's name beside its code

protected:
    QList<PesquisaRapida> Pesquisas(const QString &texto) const override;
    bool Restaurar() override;
    QString MensagemRestaurado() const override;
    bool ExcluirDefinitivamente() override;

private:
    TDM &m_dm;
};
