#pragma once

#include <QList>
#include <exception>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class SqlQuery;
namespace ds {
class ClientDataSet;
class DataSet;
class Field;
}

// What a registry's constructor fixes: the source query under its client
// dataset, the list dataset of the list variants, multi-delete and the agency bar.
struct FonteCadastro
{
    QString TipoFonte;  // "QUERY" or "DATASET"
    SqlQuery *FonteQuery = nullptr;
    SqlQuery *FonteDataSet = nullptr;
    ds::ClientDataSet *Lista = nullptr;
    QString ExcluiMultiplos = QStringLiteral("N");
    bool mostrarAgencia = false;
    QString CodigoAgencia;
    bool gerente = false;
};

// The logic of the base registry form, without widgets: button and tab
// states, include/save/delete/cancel, the generic and quick filters on
// SQLOriginal, ordering, packet size, window size, multi-delete and clone.
// The form shows what it says and forwards the user's actions to it.
class ControleCadastro
{
public:
    ControleCadastro(const FonteCadastro &fonte, ds::ClientDataSet &dados, const QString &nomeForm);
    ~ControleCadastro();
    ControleCadastro(const ControleCadastro &) = delete;
    ControleCadastro &operator=(const ControleCadastro &) = delete;

    // ---- state the constructors set ----
    QString ExcluiMultiplos;
    QString CodigoAgencia;
    QString TipoFonte;
    QString SQLOriginal;
    QString Prefixo;
    QString Tabela;
    SqlQuery *FonteDataSet;
    SqlQuery *FonteQuery;
    ds::ClientDataSet *Lista;
    bool mostrarAgencia;
    bool gerente;

    ds::ClientDataSet &dados() const { return m_dados; }
    // The list dataset, else DtSrc's.
    ds::ClientDataSet &lista() const;
    SqlQuery &fonte() const;
    QString nomeForm() const { return m_nomeForm; }
    bool emBranco() const;

    // A user whose right is consultation only: the registry inserts, clones,
    // edits, deletes and posts nothing, and its datasets refuse editing
    // while it lives, whatever path asks.
    void SomenteLeitura();
    bool somenteLeitura() const { return m_somenteLeitura; }
    // A further dataset the registry edits (a detail of its record) that a
    // read-only registry locks too.
    void TravarTambem(ds::DataSet &dados);
    // False, after telling the user, when the registry may only be consulted.
    bool podeAlterar() const;

    struct Botoes
    {
        bool filtrar, pesquisa, incluir, gravar, cancelar, excluir, clonar;
        QString estado;        // status panel 0
        bool cadastroVisivel;  // the Cadastro tab
    };
    Botoes AtualizarBotoes() const;
    // "Total de %d registros." for an open dataset, else empty.
    QString TotalRegistros() const;

    // ---- what the view hears ----
    std::function<void(bool)> mostrarBusca;  // busy panel
    std::function<void()> filtroMudou;       // filtroAtivo / lblFiltro
    // The form's own "Retira Filtro" handler, which registries extend; the
    // controller's removal when no form listens.
    std::function<void()> removerFiltro;

    bool filtroAtivo = false;
    QString lblFiltro;
    QString edtQtdeRegistros = QStringLiteral("20000");
    // Entering the Consulta tab reads the list again; a registry whose list
    // must stay as the user left it turns this off.
    bool AtualizarAoEntrarConsulta = true;

    // ---- handlers ----
    void FormCreate();
    void FormShow();
    void FormActivate();
    void TSConsultaEnter();
    void btnIncluirClick();
    void btnGravarClick();
    void btnExcluirClick();
    // The delete's question alone, and the delete without it: a caller that
    // deletes inside a transaction asks before the transaction begins.
    bool confirmarExclusao() const;
    void excluirConfirmado();
    void btnCancelarClick();
    // The generic filter's result applied on SQLOriginal.
    void AplicarFiltroGenerico(const QString &condicao, const QString &descricao);
    void AplicarFiltroQuery(SqlQuery &query, const QString &coluna, const QString &valor);
    // A search or filter that failed: the source query's base text back; a
    // lost connection (told by the application's handler) leaves the list
    // closed, anything else is shown and the list reopened.
    void reportarErroFiltro(const std::exception &erro, const QString &separador);
    void btnRemoverClick();
    void edtQtdeRegistrosExit(const QString &texto);
    void DBGridListaTitleClick(const ds::Field &campo);
    // Whether the registry may close now (asks when a record is being edited).
    bool FormCloseQuery(bool buscando) const;
    void FormClose();

    struct PadraoTela
    {
        bool maximizado = false;
        std::optional<int> largura;
        std::optional<int> altura;
    };
    PadraoTela LerPadraoTela() const;
    void GravarPadraoTela(bool maximizado, int largura, int altura) const;

    // ---- multi-delete and clone ----
    static QString PrefixoCampos(const ds::DataSet &lista);
    static QString TabelaDoSql(const QString &sql);
    bool marcado() const;
    void AlternarMarca();
    void MarcarTodos(QChar modo);
    // The keys of the marked rows; empty (after telling the user) when none is.
    QList<qint64> CodigosMarcados();
    // Deletes the marked rows in one transaction; true when they are gone.
    bool ExcluirMarcados();
    // Starts a new record as a copy of the current one; false (after the
    // message) without a current record.
    bool Clonar();

    // SQL text rules, shared by the filters and ordering.
    static QString ComCondicao(const QString &sql, const QString &condicao);
    static QString OrdenadoPor(const QString &sql, const QString &campo);
    // The text without its own closing ORDER BY (one inside a subselect or a
    // quoted text stays).
    static QString SemOrdem(const QString &sql);
    // Whether the text is a whole number (a code rather than a name).
    static bool EhInteiro(const QString &texto);
    // Rows deleted by one statement of the multi-delete.
    static constexpr int LoteExclusao = 500;

private:
    // Reads a browsing list again, unless it holds changes not yet applied.
    void atualizarLista();
    void reabrir(SqlQuery &query, const QString &sql);
    void abrirDados();
    void busca(bool visivel) const;
    void retirarFiltro();
    ds::ClientDataSet &m_dados;
    QString m_nomeForm;
    bool m_somenteLeitura = false;
    // The datasets made read-only here, with what they were before.
    std::vector<std::pair<QPointer<ds::DataSet>, bool>> m_travados;
};
