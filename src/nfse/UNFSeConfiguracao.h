#pragma once

#include <QDialog>
#include <QHash>
#include <functional>

class ConfiguracaoNFSe;
class TDM;
class TDM_2;
class TDM_NFSe;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
namespace ds {
class DataSource;
class DbGrid;
}

// One agency's NFS-e settings (agency 0: the single issuer) over
// TDM_NFSe::cds_NFSeConfiguracao, its advanced withholding defaults over
// TDM_2::cds_nfseconfiguracoesavancadas. Nothing is stored before "&Gravar";
// passwords are typed into boxes that never show the stored one and keep it
// when left empty.
class TFrm_NFSeConfiguracao : public QDialog
{
    Q_OBJECT

public:
    TFrm_NFSeConfiguracao(TDM &dm, TDM_2 &dm2, int agencia, QWidget *parent = nullptr);
    ~TFrm_NFSeConfiguracao() override;

    // The file and folder pickers (tests answer them): title, starting
    // place, filter; an empty answer changes nothing.
    std::function<QString(const QString &titulo, const QString &inicio, const QString &filtro)> EscolherArquivo;
    std::function<QString(const QString &inicio)> EscolherPasta;

    QWidget *controle(const QString &nome) const { return m_controles.value(nome); }
    QPushButton *botao(const QString &nome) const;

    QTabWidget *PageControl1 = nullptr;
    QLabel *LblAgencia = nullptr;
    QLabel *LblNomeAgencia = nullptr;
    QComboBox *CBCidades = nullptr;
    QLineEdit *EdtUF = nullptr;
    QLineEdit *EdtCodCidade = nullptr;
    QLabel *LblProvedor = nullptr;     // the provider the actions would use, and its source
    QLineEdit *EdtQuebraLinha = nullptr;  // the provider's line-break character
    QLabel *LblCertificado = nullptr;  // holder and validity of the file last read
    ds::DbGrid *DBGridAvancadas = nullptr;
    QMenu *PopupAvancadas = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnCancelar = nullptr;

    void BtnVerificarDisponibilidadeClick();
    // Reads the certificate file with the typed (else the stored) password:
    // fills the serial and shows holder and validity, or says why not.
    void BtnLerCertificadoClick();
    void EscolherCodigoTributario(int tipo);
    void InformarClick(const QString &relacao);
    void DeletarConfiguracaoClick();
    void BtnGravarClick();

protected:
    void reject() override;

private:
    void montar();
    QWidget *pagina(const QString &titulo);
    QLineEdit *caixa(const char *coluna, bool senha = false);
    QCheckBox *marca(const char *coluna, const QString &legenda);
    QPushButton *novoBotao(const QString &nome, const QString &legenda, std::function<void()> acao);
    bool editarLinha();
    void cidadeAlterada();
    QString texto(const char *coluna) const;
    ConfiguracaoNFSe configuracaoNaTela() const;
    void carregarParticularidades();
    void gravarParticularidades();
    bool enderecosAceitos();
    void atualizarInformar();
    void abrirListaAvancadas();
    bool gravarSenhas();
    void encerrar();

    TDM &m_dm;
    TDM_2 &m_dm2;
    TDM_NFSe &m_nfse;
    int m_agencia;
    ds::DataSource *DtSrc = nullptr;
    ds::DataSource *DtSrcAvancadas = nullptr;
    QHash<QString, QWidget *> m_controles;
    QHash<QString, QLineEdit *> m_senhas;
    bool m_encerrado = false;
};

// The settings window of `agencia`, shown modally and freed; what the
// configuration form's "Co&nfigurar NFS-e" opens.
void AbrirConfiguracaoNFSe(QWidget *dono, TDM &dm, TDM_2 &dm2, int agencia);
