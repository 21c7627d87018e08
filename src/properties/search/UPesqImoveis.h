#pragma once

#include "properties/FichaImovel.h"
#include "properties/search/PesquisaOfertas.h"

#include <QDialog>
#include <QSet>
#include <array>
#include <optional>

class Cadeia;
class TDM;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QFrame;
class QPushButton;
class QTabWidget;
class QWidget;
namespace ds {
class DataSource;
class DbGrid;
class Field;
}

// "Velq - Pesquisa Imóveis em Oferta": the criteria of a client who wants to
// buy or rent, the properties on offer that meet them (the search module's
// Cds_Geral), four approximate alternatives with their counts, the quick
// search, and what the user does with a row of the result. Opened by the
// main window, and by the prospect registry with the prospect's wishes (the
// properties `tipos`, `para`, `quartos`, `valorDe`, `valorAte`,
// `interessado`, `nomeInteressado`, read when the window is shown).
class PaginasTipoImovel;

class TFrmPesquisaImoveis : public QDialog, public FichaImovel
{
    Q_OBJECT

public:
    TFrmPesquisaImoveis(QWidget *owner, TDM &dm);
    ~TFrmPesquisaImoveis() override;

    // Criteria.
    QButtonGroup *RGPara;
    QCheckBox *CBTipoTodos;
    std::array<QCheckBox *, 9> CaixasTipo{}; // in the order of TiposPesquisa()
    QLineEdit *EdtValorDe;
    QLineEdit *EdtValorAte;
    QLineEdit *EdtQuartosDe;
    QLineEdit *EdtQuartosAte;
    QCheckBox *CBPermuta;
    QCheckBox *CBFinanciamento;
    QCheckBox *CBPublicacaoimpressa;
    Cadeia *cds_cidades;
    Cadeia *cds_bairros;
    ds::DbGrid *GridCidades;
    ds::DbGrid *GridBairros;
    QPushButton *BtnAplicar;
    QPushButton *BtnOpcoes;
    QPushButton *BtnCidadeBairro;
    QPushButton *BtnPublicacao;
    QPushButton *BtnRelacao;
    QPushButton *BtnMapas;
    QPushButton *BtnFechar;
    // The approximate alternatives.
    QGroupBox *GBPesquisaAproximada;
    std::array<QWidget *, 4> PnlAproximada{};
    std::array<QLabel *, 4> LblQuantAproximada{};
    std::array<QLabel *, 4> LblAproximada{};
    std::array<QPushButton *, 4> BtnAplicarAproximada{};
    // The result.
    QTabWidget *PageControl1;
    ds::DbGrid *GridImoveis;
    QLabel *PnlRegistros;
    QPlainTextEdit *MemoObs;
    QPlainTextEdit *MemoDescr;
    QLineEdit *EdtPesquisa;
    QPushButton *BtnExecutaPesquisa;
    QLabel *pnBuscandoRegistros;
    QWidget *PnlEstado;
    QLabel *LblEstado;
    QLabel *LblOcupante;
    QLabel *LblPrevisao;
    QLabel *PnlAvisoDesocupacao;
    QPushButton *BtnCadReserva;
    QPushButton *BtnCadVisita;
    // The reservation, visit and proposal strip of the selected property.
    QPushButton *btnConsultaReservaVisitaProposta;
    QLabel *LblReserva;
    QLabel *LblVisita;
    QLabel *LblProposta;
    QPushButton *BtnReserva;
    QPushButton *BtnVisita;
    QPushButton *SpeedButton1;  // "Efetuar outra reserva"
    QPushButton *SpeedButton2;  // "Efetuar outra visita"
    QPushButton *BtnProposta;
    QPushButton *LblFotoLink;
    // "Vídeos" and "Informações Detalhadas".
    QWidget *TabSheet7;
    ds::DbGrid *GridVideo;
    QWidget *TSDetalhes;
    Cadeia *cds_detalhes;
    PaginasTipoImovel *PaginasTipo;
    // The criteria (the other line of business hides them).
    QWidget *PnlCriterios;
    QWidget *pnConsultarReservaVisitaProposta;
    // The other line of business.
    QWidget *PnlRamoDiferenciado;
    QLineEdit *EdtValorDe2;
    QLineEdit *EdtValorAte2;
    QPushButton *BtnAplicar2;
    // The prospect's chosen properties.
    QWidget *PnlInteressado;
    QLabel *LblInteressado;
    ds::DbGrid *DBGrid1;
    QPushButton *BtnAdicionaImovel;
    QPushButton *BtnExcluiImovel;
    QMenu *PopupInteresse;
    QAction *AdicionarListaInteresse;

    // Written by the options dialog for the next search alone.
    std::optional<OpcoesPesquisa> SQLOpcoes;
    QString CodigoInteressado;

    CriteriosPesquisa Criterios() const;
    void BtnAplicarClick();
    // "N registros encontrados" for the list as it stands.
    void MostrarContagem();
    void BtnAplicarAproximadaClick(int alternativa);
    void BtnExecutaPesquisaClick();
    void BtnAplicar2Click();
    void FiltrarBairrosDasCidades();
    void MarcarTodosTipos();
    void PrepararParaInteressado();
    void BtnAdicionaImovelClick();
    void BtnExcluiImovelClick();
    void DBGrid1DblClick();
    void BtnCadReservaClick();
    void BtnCadVisitaClick();
    void BtnPropostaClick();
    void GridImoveisDblClick();
    void BtnOpcoesClick();
    void BtnCidadeBairroClick();
    void btnConsultaReservaVisitaPropostaClick();
    void BtnMapasClick();
    void LblFotoLinkClick();
    // False (after the message, back on "Seleção") when the property has no video.
    bool TabSheet7Show();
    void GridVideoDblClick();
    void TSDetalhesShow();
    // The owner stays under "Proprietário" until "Exibir".
    void CobrirProprietario();
    QFrame *PnlProprietario = nullptr;
    QPushButton *BitBtn1 = nullptr;  // "Exibir"
    Cadeia &Resultado() const;
    // Closes and opens a city or district list: its marks are gone.
    void reabrirLista(Cadeia &lista);

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    // Builds and opens the result, giving its statement; none when no type was ticked.
    std::optional<ConsultaOfertas> MontarPesquisaImoveis(int alternativa);
    void abrirResultado(const ConsultaOfertas &consulta);
    void contarAlternativas(const CriteriosPesquisa &c);
    void DtSrcImoveisDataChange();
    void reabrirListaInteressado();
    void atualizarBotoesResultado();
    void iniciarRegistro(const QString &acao, const QString &classe, const QString &pergunta, const QString &campoImovel);
    void montarOutrosRamos();
    void colunasOutrosRamos();
    void ocultarColunas();
    void montarAbas();
    QString configuracao(const char *coluna) const;
    bool outrosRamos() const;

    TDM &m_dm;
    ds::DataSource *DtSrcImoveis;
    int m_alternativaAplicada = 0;
    bool m_preparado = false;
    QSet<int> m_colunasOcultas;
};
