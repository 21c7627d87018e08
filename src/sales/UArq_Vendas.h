#pragma once

#include "common/data/Cadeia.h"
#include "common/forms/UArq_Pai.h"

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TDM;
namespace ds {
class DbGrid;
}

// "VENDAS - Arquivo Morto": the archived sales (VE_EXCLUIDA not "N") over the
// main data module's CDS_ArqVendas: the quick search by code or by buyer,
// owner and address, the filter, the sale read-only with its own
// participants and ledger rows, restore to the registry and deletion for
// good of a sale nothing else names.
class TFrm_Arq_Vendas : public TFrm_Arq_Pai
{
    Q_OBJECT

public:
    explicit TFrm_Arq_Vendas(TDM &dm, QWidget *owner = nullptr);
    ~TFrm_Arq_Vendas() override;

    QTabWidget *PageControl2;
    QWidget *TSVenda;
    QWidget *TSPagamento;
    QWidget *TSComissoes;
    QWidget *TSMovimentacoes;
    QWidget *TSObservacoes;
    ds::DbGrid *GridParticipantes;
    ds::DbGrid *GridLancamentos;
    QLabel *LblTotalRecebido;
    QLabel *LblTotalPago;
    QLabel *LblSaldo;
    // "Forma de Pagamento" of a sale of the agency's own property.
    QLabel *LblParcelas;
    QCheckBox *CbImovelProprio;
    QLabel *LblRepasse;
    QPushButton *BtnAbrir;
    QPushButton *BtnQuitar;
    ds::DbGrid *GridParcelas;
    // The archived sale's own rows, children made after their grids.
    Cadeia *cds_participantes;
    Cadeia *cds_lancamentos;
    Cadeia *cds_parcelas;

protected:
    void FormCreate() override;
    QList<PesquisaRapida> Pesquisas(const QString &texto) const override;
    bool Restaurar() override;
    QString MensagemRestaurado() const override;
    bool ExcluirDefinitivamente() override;
    void BtnExecutaPesquisaClick() override;

private:
    void montarCadastro();
    void mostrarVenda();
    void mostrarPagamento();
    void carregarParcelas();
    void BtnAbrirClick();
    void BtnQuitarClick();

    TDM &m_dm;
    QVariant m_linhasDe;
    // What the list allowed before this window locked it.
    std::optional<bool> m_listaAntes;
};
