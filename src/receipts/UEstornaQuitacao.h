#pragma once

#include "contracts/reajustes/ListaFiltrada.h"
#include "receipts/EstornoRecibos.h"

#include <QWidget>
#include <memory>

class Cadeia;
class QBoxLayout;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SelecaoLocacao;
class TDMSearch;
namespace ds {
class DataSource;
class DbGrid;
}

// The settlement histories: the settled receipts of one contract or
// property, of a filtered set or of all, their items, and the reversal of a
// receipt (one transaction each). Each window is one of these with its own
// lists, texts and extra controls.
class TFrm_EstornaQuitacao : public QWidget
{
    Q_OBJECT

public:
    struct Definicao
    {
        const char *objeto;
        const char *titulo;
        const char *cabecalho;
        EstornoRecibos::Origem origem;
        Cadeia *TDMSearch::*recibos;
        Cadeia *TDMSearch::*itens;
        const char *parametroItens;  // PDRL_RECIBO, PDRP_RECIBO
        const char *campoRecibo;     // RL_CODIGO, RP_CODIGO
        const char *colunaCodigo;    // the listing's column of the typed code
        const char *direito;         // US_OPEST…
        const char *rotuloCodigo;    // "Locação", "Imóvel"
        const char *rotuloSelecao;
        QList<int> modos;
        const char *mensagemInvalido;
        const char *tituloInvalido;
        const char *mensagemVazio;
        const char *tituloVazio;
        Cadeia *TDMSearch::*procura;
        const char *tituloProcura;
        const char *campoProcura;    // the look-up's code column
        QList<ListaFiltrada::Coluna> colunasRecibos;
        QList<ListaFiltrada::Coluna> colunasItens;
    };

    TFrm_EstornaQuitacao(QWidget *dono, TDMSearch &busca, const QSqlDatabase &db, const Definicao &definicao);
    ~TFrm_EstornaQuitacao() override;

    // A refusal of the "N" right, in the main window's words; the window is not made.
    static bool Permitido(const char *direito);

    QLineEdit *EdtCodigo;
    QPushButton *BtnCodigo;
    QButtonGroup *RGSelecao;
    QWidget *pnFiltro;
    QLabel *lblFiltro;
    QPushButton *btnRemover;
    ds::DbGrid *GridRecibos;
    ds::DbGrid *DBGridLista;
    QPushButton *BtnEstornaRecibo;
    QPushButton *BtnCancelar;

    // Lists the receipts of the typed code (called by the registries too).
    virtual void ListarCodigo();
    // The registries' code: typed and listed.
    int codigo() const;
    void listar(int codigo);
    virtual void RGSelecaoClick();
    void btnRemoverClick();
    void BtnEstornaReciboClick();
    void BtnCodigoClick();

protected:
    // The condition of the typed code's listing, beside the code itself.
    virtual QString condicaoExtra(QList<std::pair<QString, QVariant>> &valores) const;
    // "Todas" (and "Filtradas" once a filter is chosen): the listing without a code.
    virtual void listarSemCodigo();
    // After the listing or its current row changed.
    virtual void atualizarBotoes();
    // Reverses receipt `recibo`; false (after its message) when refused.
    bool estornar(int recibo);
    int reciboAtual() const;

    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

    const Definicao &m_def;
    TDMSearch &m_busca;
    QSqlDatabase m_db;
    SelecaoLocacao *m_selecao;
    std::unique_ptr<ListaFiltrada> m_lista;
    ds::DataSource *DtSrcRecibos;
    ds::DataSource *DtSrcItens;
    bool m_consulta; // the right is "C"
    QHBoxLayout *m_topo;
    QHBoxLayout *m_botoes;
    QBoxLayout *m_corpo;

private:
    void reciboMudou();
    // The items list open on `recibo`, its columns under their titles.
    void abrirItens(int recibo);
    int m_itensDe = 0;
};
