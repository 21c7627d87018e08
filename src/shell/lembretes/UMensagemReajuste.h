#pragma once

#include "platform/data/MemDataSet.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TDM;
class TFrm_Principal;
namespace ds {
class DataSource;
class DbGrid;
}

// "Velq - Lembretes do Sistema": a summary panel per category with its
// counts, and the lists of birthdays and rent adjustments. In "RECIBOS" mode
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
    void PersonalizarLembretes();
    void IrParaAba(int categoria);
    void IrParaReajustes();

    // A field of the logged user's record (rights); empty means allowed.
    std::function<QString(const QString &)> DireitoUsuario;

    QTabWidget *PageControl;
    QHash<int, QGroupBox *> Paineis;
    QHash<int, QPushButton *> Contagens;
    QLabel *LblTextoReajuste;
    ds::DbGrid *GridReajustes;
    QPushButton *BtnIrReajustes;
    ds::DbGrid *GridAniversariantes;
    QCheckBox *CkArquivoMorto;
    QComboBox *CbEnviarAniversariantes;
    QPushButton *BtnCentralEmail;
    QPushButton *BtnPersonalizar;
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
