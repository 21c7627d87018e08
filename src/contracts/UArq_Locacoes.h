#pragma once

#include "common/data/Cadeia.h"
#include "common/forms/UArq_Pai.h"

class QLabel;
class QLineEdit;
class QTabWidget;
class TDM;

// The archived contracts (LO_EXCLUIDA = 'S') over the main data module's
// cds_arqlocacoes: quick search by code or by tenant, owners and address,
// the filter, the contract's record with its guarantors, its groups,
// restore to the registry and deletion for good.
class TFrm_Arq_Locacoes : public TFrm_Arq_Pai
{
    Q_OBJECT

public:
    explicit TFrm_Arq_Locacoes(TDM &dm, QWidget *owner = nullptr);
    ~TFrm_Arq_Locacoes() override;

    void AtualizarBotoes() override;

    QPushButton *BtnGrupos;
    // "Cadastro": the header and its inner tabs.
    QLabel *LblEncerrada;
    QLabel *LblValorComBonus;
    QTabWidget *PageControl2;
    QWidget *TSLocacao;
    QWidget *TSCobranca;
    QWidget *TSFiadores;
    QWidget *TSObservacoes;
    // The guarantors of the current contract, a child made after the tab's
    // grid so it outlives it.
    Cadeia *cds_fiad_loc;

protected:
    void FormCreate() override;
    void BtnRestaurarClick() override;
    QList<PesquisaRapida> Pesquisas(const QString &texto) const override;
    bool Restaurar() override;
    QString MensagemRestaurado() const override;
    bool ExcluirDefinitivamente() override;

private:
    void montarCadastro();
    void mostrarContrato();
    void abrirFiadores();
    void BtnGruposClick();
    // The restore's refusals, read again inside its transaction: the
    // property must be free and hold no running contract.
    bool podeRestaurar(const QSqlDatabase &db, int imovel);

    TDM &m_dm;
    QVariant m_fiadoresDe;
};
