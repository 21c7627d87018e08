#pragma once

#include "common/forms/UCad_Pai.h"

#include <functional>

class Cadeia;
class QButtonGroup;
class QComboBox;
class QPlainTextEdit;
class TDM;
namespace ds {
class Field;
}

// The reservations of properties: the queue of each property ("Prioridade"),
// write-off and reactivation, liquidation into the rental or sale registry,
// the date rules, the person by its kind and the conversion into a client.
class TFrm_Cad_Reservas : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Reservas(QWidget *owner, TDM &dm);
    ~TFrm_Cad_Reservas() override;

    void AtualizarBotoes() override;

    void BtnPrioridadeClick();
    void BtnAlugarClick();
    void BtnBaixarClick();
    void BtnImovelClick();
    void BtnPessoaClick();
    void BtnCadastrarClick();

    QPushButton *BtnPrioridade = nullptr;
    QPushButton *BtnAlugar = nullptr;
    QPushButton *BtnBaixar = nullptr;
    QPushButton *BtnCadastrar = nullptr;
    QMenu *PopRelatorio = nullptr;
    QAction *AcaoDadosFiltrados = nullptr;
    QAction *AcaoFiltroReservas = nullptr;

    QLineEdit *EdtImovel = nullptr;
    QLineEdit *EdtEndereco = nullptr;
    QPushButton *BtnImovel = nullptr;
    QLineEdit *EdtProprietario = nullptr;
    QLineEdit *EdtProprietarioNome = nullptr;
    QLineEdit *EdtUsuario = nullptr;
    QLineEdit *EdtCodigo = nullptr;
    QLabel *LblPrioridade = nullptr;
    QLineEdit *EdtDataReserva = nullptr;
    QLineEdit *EdtDataAte = nullptr;
    QButtonGroup *RGTipoInteresse = nullptr;
    QLineEdit *EdtValor = nullptr;
    QLineEdit *EdtFinalidade = nullptr;
    QButtonGroup *RGTipoCliente = nullptr;
    QLineEdit *EdtCliente = nullptr;
    QLineEdit *EdtInteressado = nullptr;
    QLineEdit *EdtPessoaNome = nullptr;
    QPushButton *BtnPessoa = nullptr;
    QLineEdit *EdtNome = nullptr;
    QLineEdit *EdtFone = nullptr;
    QLineEdit *EdtCelular = nullptr;
    QLineEdit *EdtEnderecoPessoa = nullptr;
    QLineEdit *EdtRG = nullptr;
    QLineEdit *EdtCPF = nullptr;
    QLineEdit *EdtContato = nullptr;
    QLineEdit *EdtTrabalho = nullptr;
    QComboBox *CBGarantia = nullptr;
    QPlainTextEdit *MemoObs = nullptr;
    QButtonGroup *RGStatus = nullptr;
    QWidget *GBStatus = nullptr;

protected:
    void FormCreate() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnExcluirClick() override;
    void BtnExecutaPesquisaClick() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    Cadeia &reservas() const;
    bool navegandoLinha() const;
    // A current reservation the user may change (else the message why not).
    bool reservaParaAlterar();
    void montarCadastro();
    void atualizarPessoa();
    void conferirImovelDigitado();
    // The set-text of the two dates: the property first, a real date, and
    // the latest end date among the property's reservations.
    void digitarData(ds::Field &campo, const QString &texto, bool inicio);
    // Opens the registry of `acao` (its window of `classe`) on a new record.
    TFrm_Cad_Pai *abrirNovoRegistro(const QString &acao, const QString &classe);

    TDM &m_dm;
    QString m_sqlBase;
    std::function<void(ds::Field &, const QString &)> m_textoDataReservaAnterior;
    std::function<void(ds::Field &, const QString &)> m_textoDataAteAnterior;
};
