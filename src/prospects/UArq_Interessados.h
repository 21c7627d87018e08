#pragma once

#include "common/data/Cadeia.h"
#include "common/forms/UArq_Pai.h"

#include <memory>

class QLabel;
class QPushButton;
class TDM;
namespace ds {
class DbGrid;
}

// "INTERESSADOS - Arquivo Morto": the archived prospects over the main data
// module's cds_arqinteressados. A broker user sees only their own unless
// "Permissões Gerenciais" is ticked; the agency bar narrows the list. The
// record with its brokers (a broker may be added), its attendances,
// selected and matching properties and transfers log; restore to the
// registry with an attendance scheduled today; deletion for good with the
// prospect's own rows; "&Relação" of the archived prospects.
class TFrm_Arq_Interessados : public TFrm_Arq_Pai
{
    Q_OBJECT

public:
    explicit TFrm_Arq_Interessados(TDM &dm, QWidget *owner = nullptr);
    ~TFrm_Arq_Interessados() override;

    void BtnCorretoresClick();
    void BtnRelacaoClick();
    void TSIndicadosShow();

    QWidget *TSIndicados;
    QWidget *TSAtendimentos;
    QWidget *TSSelecionados;
    QWidget *TSLog;
    ds::DbGrid *GridCorretores;
    QPushButton *BtnCorretores;
    QPushButton *BtnRelacao;
    QLabel *LblIndicados;
    QLabel *LblExclusao;

protected:
    void FormShow() override;
    void BtnExecutaPesquisaClick() override;
    void btnRemoverClick() override;
    QList<PesquisaRapida> Pesquisas(const QString &texto) const override;
    bool Restaurar() override;
    QString MensagemRestaurado() const override;
    bool ExcluirDefinitivamente() override;

private:
    bool doCorretor() const;
    // Opens the list: the source (every archived prospect or the broker's
    // own), the agency bar's condition and the typed text.
    void abrirLista(const QString &texto);
    void mostrarRegistro();

    TDM &m_dm;
    std::unique_ptr<Cadeia> m_corretores;
    std::unique_ptr<Cadeia> m_atendimentos;
    std::unique_ptr<Cadeia> m_selecionados;
    std::unique_ptr<Cadeia> m_log;
    std::unique_ptr<Cadeia> m_indicados;
    QVariant m_corretoresDe;
};
