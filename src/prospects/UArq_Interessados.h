#pragma once

#include "common/data/Cadeia.h"
#include "common/forms/UArq_Pai.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDM;
namespace ds {
class DbGrid;
}

// "INTERESSADOS - Arquivo Morto": the archived prospects over the main data
// module's cds_arqinteressados. A broker user sees only their own unless
// "Permissões Gerenciais" is ticked; the agency bar narrows the list. The
// record in the registry's layout, read-only, with its brokers (a broker
// may be added), attendances and selected properties, the matching
// properties and the transfers log; restore to the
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
    QWidget *TSLog;
    QPushButton *BtnRelacao;
    QLabel *LblIndicados;

    // "Cadastro": the registry's record, shown only.
    QLabel *LblExclusao;
    QLineEdit *EdtNome, *EdtClienteNome, *EdtVeiculoNome, *EdtUltimoAtendimento;
    QTabWidget *PageControl2;
    QWidget *TSInteresse;
    QWidget *TSAtendimentos;
    QWidget *TSSelecionados;
    QList<QCheckBox *> CBTipos;
    ds::DbGrid *GridCorretores;
    QPushButton *BtnCorretores;
    QLineEdit *EdtAgendaData, *EdtAgendaHora, *EdtAgendaDescricao;
    ds::DbGrid *GridAtendimentos;
    ds::DbGrid *GridSelecionados;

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
    void montarCadastro();
    void mostrarRegistro();
    // The list of the sub-tab shown, reopened when the prospect changed.
    void abrirSubAba();

    TDM &m_dm;
    std::unique_ptr<Cadeia> m_corretores;
    std::unique_ptr<Cadeia> m_atendimentos;
    std::unique_ptr<Cadeia> m_selecionados;
    std::unique_ptr<Cadeia> m_log;
    std::unique_ptr<Cadeia> m_indicados;
    QHash<const Cadeia *, QVariant> m_abertasDe;
};
