#pragma once

#include "platform/data/MemDataSet.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class Cadeia;
class TDM;
class TFrm_Principal;
namespace ds {
class DataSource;
class DbGrid;
class Field;
}

// "Velq - Lembretes do Sistema": a summary panel per category with its
// counts, and a tab with each category's list, whose buttons open the screen
// where the matter is handled. In "RECIBOS" mode
// (the receipt run) only the adjustments show, and "&Prosseguir mesmo assim"
// answers OK.
class TFrm_MensagemReajuste : public QDialog
{
    Q_OBJECT

public:
    TFrm_MensagemReajuste(TDM &dm, const QString &origem, ds::DataSet *reajustes, QWidget *parent = nullptr);
    ~TFrm_MensagemReajuste() override;

    void CarregarLembretes();
    void CarregarAniversariantes();
    void EnviarAniversariantes();
    // Asks the current birthday client's e-mail and keeps it in the client's record.
    void AtualizarEmailAniversariante();
    void PersonalizarLembretes();
    void IrParaAba(int categoria);
    // The attendance tab at one of its six lists.
    void IrParaAtendimento(int lista);
    // The prospect registry at the list's current prospect; the reminders close.
    void AbrirInteressado(int lista);
    void OrdenarAtendimento(int lista, ds::Field *campo);
    void IrParaReajustes();
    // The button (or double click) of a category's list tab.
    void AcaoLista(int categoria);

    // A field of the logged user's record (rights); empty means allowed.
    std::function<QString(const QString &)> DireitoUsuario;

    QTabWidget *PageControl;
    QHash<int, QGroupBox *> Paineis;
    QHash<int, QPushButton *> Contagens;
    QTabWidget *PageAtendimentos;
    std::array<Cadeia *, 6> CdsAtendimentos;
    std::array<ds::DbGrid *, 6> GridsAtendimento;
    std::array<QPushButton *, 6> BtnsAtendimento;
    std::array<QPushButton *, 6> ContagensAtendimento;
    // The list tabs of payables, receivables, insurance renewals, properties
    // not updated, and (under 0) the new properties.
    QHash<int, Cadeia *> ListasCategoria;
    QHash<int, ds::DbGrid *> GridsCategoria;
    QHash<int, QPushButton *> BotoesCategoria;
    QLabel *LblTextoReajuste;
    ds::DbGrid *GridReajustes;
    QPushButton *BtnIrReajustes;
    ds::DbGrid *GridAniversariantes;
    QCheckBox *CkArquivoMorto;
    QComboBox *CbEnviarAniversariantes;
    QPushButton *BtnCentralEmail;
    QPushButton *BtnPersonalizar;
    // Opens the confirmed titles due for a write-off at the bank.
    QPushButton *BtnBoletosBaixa;
    QPushButton *BtnProsseguir;
    QPushButton *BtnFechar;
    ds::MemDataSet CdsAniversariantes;
    QSet<int> Visiveis;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    QGroupBox *painel(int categoria, const QString &titulo);
    // The tab holding a category's list, none for a category without one.
    QWidget *abaDe(int categoria) const;
    QWidget *abaAtendimentos();
    QWidget *abaLista(int categoria);
    // Reads a list tab again with its date parameters; its row count.
    int carregarLista(int categoria, const QList<std::pair<QString, QDate>> &datas);
    // A registered screen shown modally; false when it is not registered or the button is hidden.
    bool abrirJanelaModal(const QString &classe, const QPushButton *botao);
    void carregarAtendimentos(const QDate &hoje);
    void contar(int categoria, const QString &texto, bool vermelho = false);
    QString configuracao(const char *campo) const;
    int dias(const char *campo) const;

    TDM &m_dm;
    QString m_origem;
    QSize m_tamanho;
    ds::DataSource *m_fonteReajustes;
    ds::DataSource *m_fonteAniversariantes;
};

// The main window's reminders: the adjustment list built from the contracts,
// then the window (main-window hook and the "Lembretes" button).
void AbrirLembretes(TFrm_Principal &principal);
