#pragma once

#include "common/forms/PesquisaRapida.h"
#include "common/forms/UCad_Pai.h"

#include <QList>
#include <QVariant>

class QPushButton;

// The base of the archive windows (clients, prospects, properties, rentals,
// sales): the registry form over a chain of archived rows, without
// inclusion and saving buttons. It gives the quick search (the searches a
// descendant builds, tried in order), the filter builder, "Retira Filtro",
// "&Restaurar" and "&Excluir" (for good) with their questions, the
// consult-only mode of the user's right, tabs listing rows of the current
// record, and "Ver Tutorial" (its address the setting TUTORIAL_<class> of
// [CONFIG] in Velquora.ini; hidden when empty). A user with full rights may
// change the record: with no saving button, the change is posted and applied
// as the record is left (another row, back to "Consulta", closing); refused,
// the record stays in edit on "Cadastro" and the window stays open.
class TFrm_Arq_Pai : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    // `campoChave`: the list's key, which the tabs' lists take as parameter;
    // `direito`: the user's right column ("C" consults only).
    TFrm_Arq_Pai(QWidget *owner, const FonteCadastro &fonte, ds::ClientDataSet &dados, const QString &nome,
                 const QString &campoChave, const QString &direito);

    void AtualizarBotoes() override;

    QPushButton *BtnRestaurar;
    QPushButton *BtnTutorial;

    // A tab listing `lista` for the current record: shown, it opens the list
    // with `parametro` set to the record's key when the record changed (or
    // the list is closed), else refreshes it; with no key it closes it.
    QWidget *AdicionarAbaLista(const QString &titulo, ds::ClientDataSet &lista, const QString &parametro,
                               const QStringList &colunas);

protected:
    void FormCreate() override;
    void BtnExecutaPesquisaClick() override;
    void btnExcluirClick() override;
    void TSConsultaEnter() override;
    void closeEvent(QCloseEvent *evento) override;
    virtual void BtnRestaurarClick();

    // The searches a typed text runs, in order: the next one is tried when
    // opening the list with the previous one fails.
    virtual QList<PesquisaRapida> Pesquisas(const QString &texto) const = 0;
    // Puts the current row back into its registry; false when it failed
    // (the failure already told).
    virtual bool Restaurar() = 0;
    virtual QString MensagemRestaurado() const = 0;
    // Deletes the current row for good; the database's constraints decide.
    virtual bool ExcluirDefinitivamente() = 0;

    QVariant chaveAtual() const;

private:
    struct AbaLista
    {
        QWidget *aba;
        ds::ClientDataSet *lista;
        QString parametro;
        QVariant chave;
    };
    void abaMostrada();
    void depoisDeAlterar();
    // Posts and applies the record being edited; false when it stays in edit.
    bool gravarAoSair();

    QString m_campoChave;
    QString m_direito;
    QList<AbaLista> m_abas;
};
