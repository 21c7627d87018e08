#pragma once

#include "collection/AcoesTitulos.h"
#include "collection/CompartilharTitulo.h"
#include "collection/CorridaBoletos.h"
#include "collection/PesquisaTitulos.h"

#include <QDialog>
#include <QSqlDatabase>

class QAction;
class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TDM;
class Cadeia;
namespace ds {
class DataSource;
class DbGrid;
}

// "COBRANÇA BANCÁRIA - Títulos": the working list of the stored collection
// titles with their items. The search binds every value; the commands
// follow the current title (`ComandosDoTitulo`) and the user's right; the
// commands whose routines other libraries install (`AcoesDosTitulos()`)
// stay disabled until installed, and the list is read again after each.
class TFrm_CobrancaBancaria : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_CobrancaBancaria(TDM &dm, QWidget *dono = nullptr);
    ~TFrm_CobrancaBancaria() override;

    void BtnPesquisaClick();
    void btnMaisClick();
    void BtnLocacaoClick();
    void BtnBaixarClick();
    // A slip run over the list (previewed once per layout).
    void GerarBoletos(ModoImpressao modo);
    void BtnExcluirMultiplosClick();
    // An e-mail run over the list into the e-mail centre, then shown.
    void EnviarEmail(ModoImpressao modo, bool somenteMarcados);
    // "Gerar Re&messa": the accounts with titles waiting for a file, the
    // choice of one, and its file.
    void BtnGerarClick();
    void RgFiltroClick();
    // Opened from a rental's titles: every interval, and the search.
    Q_INVOKABLE void PesquisarDeFora();

    // The current title's key (account and our-number as stored).
    ChaveTitulo TituloAtual() const;

    void whatsSelecionadoClick();
    void whatsMsgClick();
    void imgPixapayClick();

    QComboBox *CBExibir;
    QLineEdit *EdtNossoNumero;
    QLineEdit *EdtLocacao;
    QPushButton *BtnLocacao;
    QComboBox *CBIntervalo;
    QLineEdit *EdtDataIni;
    QLineEdit *EdtDataFim;
    QComboBox *CBConta;
    QComboBox *CbOrigem;
    QLineEdit *edtnossonumerode;
    QLineEdit *edtnossonumeroate;
    QLineEdit *edtLocacaoDe;
    QLineEdit *edtLocacaoAte;
    QLineEdit *edtQtdeRegistros;
    QPushButton *BtnPesquisa;
    QPushButton *btnMais;
    QGroupBox *GrupoFiltro;
    QWidget *SegundaLinha;
    QLabel *LblAviso;
    QLabel *LblPesquisando;
    QLabel *LblRegistros;

    ds::DbGrid *GridTitulos;
    ds::DbGrid *GridItens;
    QList<QLineEdit *> Liquidacao;

    QPushButton *BtnGerar;
    QPushButton *BtnApropriar;
    QPushButton *BtnExcluir;
    QPushButton *BtnMaisOpcoes;
    QPushButton *BtnBoleto;
    QPushButton *BtnEmail;
    QPushButton *BtnRelatorio;
    QToolButton *imgPixapay;
    QPushButton *BtnCancelar;
    QPushButton *BtnExcluirMultiplos;
    QPushButton *BitBtn2;
    QPushButton *BtnExcluirTitulo;
    QPushButton *BtnBaixar;
    QMenu *MenuMaisOpcoes;
    QMenu *MenuBoleto;
    QMenu *MenuEmail;
    QAction *EmailSelecionado;
    QAction *EmailCarne;
    QAction *EmailTodos;
    QAction *EmailMarcados;
    QMenu *MenuUltima;
    QAction *Conferencia;
    QAction *Apropriacao;
    QAction *Arquivos;
    QAction *BoletoSelecionado;
    QAction *BoletoCarne;
    QAction *BoletoTodos;
    QAction *ExcluirUltimaRemessa;
    QList<QAction *> EntradasWhatsApp;  // heading, separator, both entries
    QAction *whatsSelecionado;
    QAction *whatsMsg;

    // The deletion panel.
    QFrame *PNExcMultiplos;
    QButtonGroup *RgFiltro;
    QList<QGroupBox *> GruposExclusao;
    QLineEdit *ExcDe[3];
    QLineEdit *ExcAte[3];
    QLineEdit *ExcArquivo;
    QLineEdit *ExcNossoNumeroDe;
    QLineEdit *ExcNossoNumeroAte;
    QLineEdit *ExcMes;
    QPushButton *BtnExcluirFiltro;
    QPushButton *BtnFecharPainel;
    QLabel *LblVoltar;
    QLabel *LblFiltroUsado;

    Cadeia &Titulos;
    Cadeia &Itens;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void criarJanela();
    void criarPainelExclusao();
    void criarBotoes(QBoxLayout *principal);
    void preencherContas();
    FiltroTitulos filtro() const;
    void tituloMudou();
    void carregarItens();
    void centralizarPesquisando();
    // The warning of a file without return: the panel, and with `mensagem` its message too.
    void mostrarAviso(bool mensagem = false);
    void limiteRegistros();
    void ordenarPor(const QString &campo);
    void tituloDuploClique();
    // Runs an installed routine, then reads the list again.
    void executarAcao(const std::function<void()> &acao);
    bool podeAlterarTitulos() const;
    void excluirFiltrados();
    void fecharPainelExclusao();
    void PainelClick();
    std::optional<TituloCompartilhado> tituloDoProvedor() const;

    TDM &m_dm;
    QSqlDatabase m_db;
    ds::DataSource *m_fonteTitulos;
    ds::DataSource *m_fonteItens;
    QList<QWidget *> m_camposFiltro;
    QString m_chaveLimite;
    bool m_somenteConsulta = false;
    bool m_painelProvedor = false;
};

// Registers "TFrm_CobrancaBancaria" over the data module `dm` gives.
class RegistroJanelas;
void RegistrarTelaCobranca(RegistroJanelas &registro, std::function<TDM *()> dm);
