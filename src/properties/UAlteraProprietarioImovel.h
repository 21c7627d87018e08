#pragma once

#include <QDate>
#include <QDialog>
#include <QVariantMap>
#include <functional>
#include <optional>

class Cadeia;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;

namespace ds {
class DataSource;
class DbGrid;
}

// The steps of the owner change of a rented property: end the running
// contract, give the property its new owners, clone the ended contract,
// done.
enum class PassoAlteracaoProprietario { Encerrar, Proprietarios, Clonar, Concluido };

// What a step shows: which banners are current (lime, the others white),
// the step 2 panel, the return link, which of the two step buttons work,
// and the step 2 caption.
struct AparenciaPasso
{
    bool passo1Atual;
    bool passo2Atual;
    bool passo3Atual;
    bool passo4Atual;
    bool painelPasso2;
    bool retorno;
    bool encerrar;
    bool clonar;
    const char *legendaPasso2;
};
AparenciaPasso AparenciaDoPasso(PassoAlteracaoProprietario passo);

// The wizard's statement of the property's contracts (archived ones left
// out), narrowed to the property and to the contracts running or ended on
// or after :PDATAFIM (none ended while that is empty), bound.
QString SqlLocacoesAlteracaoProprietario();

// The owner-change wizard of a property under a running contract
// ("Imóvel - Alterar Proprietários"), on the current property of
// TDM::cds_imoveis. Its list of the property's contracts is its own; the
// contract chain (TDM::cds_locacoes) is narrowed to one contract only while
// a contract is ended, reactivated, cloned or its clone removed, and then
// gets back its text, parameters and row. While the wizard is open it holds
// the ended contract and its former owner's name for the chain's PropTemp.
class TFrm_AlteraProprietarioImovel : public QDialog
{
    Q_OBJECT

public:
    TFrm_AlteraProprietarioImovel(QWidget *dono, TDM &dm);
    ~TFrm_AlteraProprietarioImovel() override;

    // Ends contract N through the closing screen: the end date it left, or
    // none (left without one, or no closing screen registered).
    std::function<std::optional<QDate>(int locacao)> EncerrarLocacao;
    // The start texts of the clone (contract column → text), or none when
    // the user left by "Sair" (the old contract's dates are kept).
    std::function<std::optional<QVariantMap>()> DadosNovaLocacao;

    PassoAlteracaoProprietario passo() const { return m_passo; }
    // The contract this wizard created, 0 while none.
    int locacaoClonada() const { return m_locacaoClonada; }
    int locacaoEncerrada() const { return m_locacaoEncerrada; }

    QLabel *Pn_P1;
    QLabel *Pn_P11;
    QLabel *Pn_P2;
    QLabel *Pn_P3;
    QLabel *Pn_P33;
    QLabel *Pn_P333;
    QLabel *Pn_p4;
    QLabel *Pn_p44;
    QLabel *LblEncerramentoIndisponivel;
    ds::DbGrid *GridLocacoes;
    QPushButton *BtnEncerra;
    QPushButton *BtnClonar;
    QPushButton *BtnExcClonagem;
    QPushButton *BtnSair;
    QLabel *Pn2passo;
    QLabel *LbRetorno;
    QWidget *PnPasso2;
    QLabel *LblCodigoImovel;
    QLineEdit *DBEdit1;
    QLineEdit *EdtProprietario;
    QPushButton *BtnProprietario;
    QLabel *LblEndereco;
    ds::DbGrid *GridParticipantes;
    QPushButton *BtnIncluiParticipante;
    QLabel *LblPercentual;
    QLabel *LbStatus;
    QPushButton *SpeedButton1;
    Cadeia *Locacoes;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void BtnEncerraClick();
    void BtnProprietarioClick();
    void DBEdit1Exit();
    void BtnIncluiParticipanteClick();
    void SpeedButton1Click();
    void LbRetornoClick();
    void BtnClonarClick();
    void BtnExcClonagemClick();
    void DsLocacaoDataChange();
    void DsImovelDataChange();
    void DsParticipantesDataChange();

    void irPara(PassoAlteracaoProprietario passo);
    void recarregar(const std::optional<QDate> &fimDesde, int selecionar = 0);
    void mostrarPercentual();
    bool gravarImovelEParticipantes();
    std::optional<QDate> encerrarPelaTela(int locacao);
    std::optional<QVariantMap> dadosPelaTela();
    bool somenteLeitura() const;

    TDM &m_dm;
    QVariant m_imovel;
    PassoAlteracaoProprietario m_passo = PassoAlteracaoProprietario::Encerrar;
    std::optional<QDate> m_fimLocacao;
    int m_locacaoEncerrada = 0;
    QVariant m_proprietarioAnteriorCodigo;
    QString m_proprietarioAnteriorNome;
    int m_locacaoClonada = 0;
    ds::DataSource *m_fonteImovel;
    ds::DataSource *m_fonteParticipantes;
    ds::DataSource *m_fonteLocacoes;
};
