#pragma once

#include "contracts/reajustes/ListaFiltrada.h"
#include "receipts/ImpressaoDados.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>
#include <memory>

class Cadeia;
class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QButtonGroup;
class RegistroJanelas;
class SelecaoLocacao;
class TDM;
class TDMSearch;
struct CadeiasNFSe;
namespace ds {
class DataSource;
class DbGrid;
class Field;
}
namespace txt {
class TrabalhoTexto;
}

// The second copy of settled receipts: the receipts of a contract (the
// tenant's within a payment-date range), of a filtered set or of all, and
// the reprint of one of them on the pre-defined layout, marked a second copy,
// or through a report template. Nothing is written. The tenant and owner
// windows are this one with their own lists, texts and controls.
class TFrm_SegundaViaRecibo : public QWidget
{
    Q_OBJECT

public:
    struct Definicao
    {
        const char *objeto;
        const char *titulo;
        const char *cabecalho;
        bool proprietario;
        Cadeia CadeiasNFSe::*recibos;
        Cadeia CadeiasNFSe::*itens;
        const char *parametroItens;  // PDRL_RECIBO, PDRP_RECIBO
        const char *prefixo;         // RL_, RP_
        const char *grupo;           // the report templates' group ("… 2ªVia": every group holding "… 2")
        Cadeia *TDMSearch::*procura;
        const char *campoProcura;
        QList<ListaFiltrada::Coluna> colunasRecibos;
        QList<ListaFiltrada::Coluna> colunasItens;
    };

    TFrm_SegundaViaRecibo(QWidget *dono, TDM &dm, TDMSearch &busca, const Definicao &definicao);
    ~TFrm_SegundaViaRecibo() override;

    QLineEdit *EdtLocacao;
    QPushButton *BtnLocacao;
    QButtonGroup *RGSelecao;
    QWidget *pnFiltro;
    QLabel *lblFiltro;
    QPushButton *btnFiltrar;
    QPushButton *BtnFiltrarEspecial;
    QDateEdit *EdtDataIni = nullptr;  // tenant only
    QDateEdit *EdtDataFim = nullptr;
    QPushButton *BtnPesquisar = nullptr;
    ds::DbGrid *GridRecibos;
    ds::DbGrid *GridItens;
    QPushButton *BtnVisualizar;
    QPushButton *BtnVisualizarTodos = nullptr;
    QPushButton *BtnImprimir;
    QPushButton *BtnFormatos;
    QMenu *PopupFormatos;
    QAction *PreDefinido1Via;
    QAction *PreDefinido2Vias;
    QAction *DefinidoGerador;
    QAction *DefinidoWord;
    QAction *Todos1Via = nullptr;
    QPushButton *BtnFechar;

    // Where a laid-out receipt goes: the preview, or the printer. `lote`
    // marks the jobs of one "Todos (1 Via)..." run, which asks for the
    // printer once. Unset: the program's preview and print dialog.
    std::function<void(const txt::TrabalhoTexto &trabalho, bool visualizar, bool lote)> Saida;

    void Pesquisar();
    void RGSelecaoClick();
    void btnFiltrarClick();
    void BtnFiltrarEspecialClick();
    void BtnLocacaoClick();
    void BtnVisualizarClick();
    void BtnVisualizarTodosClick();
    void BtnImprimirClick();
    void BtnFormatosClick();
    // The formats menu's entries: the print kind ("P", "G") and the copies
    // for this run, then preview or print by the menu's action.
    void Formato(const QString &tipo, const QString &duasVias);
    void Todos1ViaClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    Cadeia &recibos() const;
    Cadeia &itens() const;
    QString campo(const char *nome) const;
    int reciboAtual() const;
    QString modelo() const;
    void reciboMudou();
    void habilitarImpressao(bool habilitar);
    // The payment-date range, bound (tenant).
    QString condicaoDatas(QList<std::pair<QString, QVariant>> &valores) const;
    void aplicarFiltro(const QString &condicao, const QString &descricao);
    void mostrarLocacaoAtual();
    void imprimir(bool lote = false);
    void imprimirTexto(bool lote);
    void geradorRelatorios();
    void ordenar(ds::DbGrid *grade, ds::Field *campo);

    const Definicao &m_def;
    TDM &m_dm;
    TDMSearch &m_busca;
    QSqlDatabase m_db;
    ConfiguracaoImpressao m_config;
    SelecaoLocacao *m_selecao;
    std::unique_ptr<ListaFiltrada> m_lista;
    ds::DataSource *DtSrcRecibos;
    ds::DataSource *DtSrcItens;
    QString m_tipoImpressao;  // empty until a preview or a format sets it
    QString m_acaoMenu;       // "VISUALIZAR" or "IMPRIMIR"
    QString m_duasVias;       // "S" or "N"
    bool m_visualizar = false;
    std::unique_ptr<QPrinter> m_impressoraLote;
    bool m_loteCancelado = false;
    int m_itensDe = 0;
    bool m_buscaAoSair = true;
};

class TFrm_SegundaViaReciboLocatario : public TFrm_SegundaViaRecibo
{
    Q_OBJECT

public:
    TFrm_SegundaViaReciboLocatario(QWidget *dono, TDM &dm, TDMSearch &busca);
};

class TFrm_SegundaViaReciboProprietario : public TFrm_SegundaViaRecibo
{
    Q_OBJECT

public:
    TFrm_SegundaViaReciboProprietario(QWidget *dono, TDM &dm, TDMSearch &busca);
};

// Both windows, under their class names.
void RegistrarJanelasSegundaVia(RegistroJanelas &registro, std::function<TDM *()> dm);
