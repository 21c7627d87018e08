#pragma once

#include "platform/data/ExpressaoFiltro.h"
#include "platform/data/Field.h"

#include <QFlags>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ds {

class DataSource;

// Inactive = closed; Browse = reading; Edit and Insert = a row being changed.
enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// A stable handle of a row, valid across filter and index changes; 0 is none.
using Bookmark = quint64;

// Rows in memory with typed fields, a cursor, a client filter and index, and
// the editing states. Rows are changed one at a time: edit() or insert(),
// field writes, then post() or cancel(). Event handlers refuse an operation
// by throwing (EAbort when they have already told the user why).
class DataSet : public QObject
{
    Q_OBJECT

public:
    using Evento = std::function<void(DataSet &)>;

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // Fields are declared while the dataset is closed.
    Field &addField(const FieldDef &def);
    Field &addField(const QString &name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);
    const QList<Field *> &fields() const { return m_listaCampos; }
    int fieldCount() const { return int(m_listaCampos.size()); }
    // By name without regard to case; throws "Field 'X' not found".
    Field &field(const QString &name) const;
    Field &field(int index) const;
    Field *findField(const QString &name) const;
    // Changes whenever a field is added or removed: a handler that keeps the
    // fields it looked up by name looks them up again when this moves.
    quint64 geracaoCampos() const { return m_geracaoCampos; }
    // Titles for columns declared or read without one: given to fields as
    // they are made, and to those already there that have none.
    void setColumnLabels(const QHash<QString, QString> &rotulos);

    void open();
    void close();
    bool isActive() const { return m_estado != DataSetState::Inactive; }
    DataSetState state() const { return m_estado; }
    // "Fechado", "Consultando", "Alterando", "Inserindo": the status bar's words.
    QString stateName() const;
    static QString stateName(DataSetState estado);

    // Moving while a row is being changed posts it when it was modified and
    // cancels it otherwise.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_visao.isEmpty(); }
    // Rows visible through the filter.
    int recordCount() const { return int(m_visao.size()); }
    // 1-based position in the current order; 0 when there is no row.
    int recNo() const { return m_atual + 1; }
    void setRecNo(int numero);

    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark marca);
    bool bookmarkValid(Bookmark marca) const;
    // The handle of the visible row at `linha` (0-based), and back; 0 / -1 for none.
    Bookmark bookmarkAt(int linha) const;
    int rowOf(Bookmark marca) const;
    // Finds the first visible row in the current order whose field holds the
    // value (converted to the field's type: "0001" finds 1) and moves to it.
    bool locate(const QString &fieldName, const QVariant &valor, LocateOptions opcoes = {});

    // A client filter (see ExpressaoFiltro); a text that does not parse throws
    // DataSetError and leaves the previous filter in force. Text and flag
    // survive close and open.
    void setFilter(const QString &texto);
    QString filter() const { return m_filtro; }
    void setFiltered(bool filtrado);
    bool filtered() const { return m_filtrado; }
    // "A;B;C": ascending, stable, nulls first; "" is the source's order.
    // Kept across close and open; a calculated field cannot be indexed.
    void setIndexFieldNames(const QString &nomes);
    QString indexFieldNames() const { return m_indice; }

    void edit();
    // A new row before the current one (insert) or at the end (append).
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    bool modified() const { return m_modificado; }
    // Posts a modified row, cancels an unmodified one.
    void checkBrowseMode();
    // Has the controls write the text typed into them and not yet written.
    void updateRecord() { atualizarDadosDosControles(); }
    // Puts the current row's change that is still waiting to be applied back
    // into editing: the row returns to its values as read (an inserted row is
    // again a row being inserted) and the changed values become the edited
    // ones, so that cancel() drops the change and post() logs it anew. A row
    // without such a change is simply edited. No handler runs but beforeEdit
    // and afterEdit of that plain edit.
    void reeditarAlteracao();

    // Nested: while disabled no data source is told anything; the last
    // enableControls() tells them once that the whole dataset changed.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_desabilitados > 0; }

    virtual void refresh();

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool r) { m_readOnly = r; }
    bool autoCalcFields() const { return m_autoCalc; }
    void setAutoCalcFields(bool a) { m_autoCalc = a; }
    // Runs the calculated-fields handler again for every row (the handler's
    // own conditions may have changed).
    void recalc();

    // Whether rows the source holds are still to be fetched, and fetching
    // the next packet of them.
    virtual bool hasMoreRows() const { return false; }
    void fetchMoreRows();

    // While it lives, the fields read the row at `linha` (0-based in the
    // current order) without moving the cursor or telling anyone: for grids
    // and row-painting handlers.
    class LeituraLinha
    {
    public:
        LeituraLinha(DataSet &ds, int linha);
        ~LeituraLinha();
        LeituraLinha(const LeituraLinha &) = delete;
        LeituraLinha &operator=(const LeituraLinha &) = delete;

    private:
        DataSet &m_ds;
        QVector<QVariant> *m_anterior;
    };

    Evento onNewRecord;  // defaults of a new row (they do not mark it modified)
    Evento afterInsert;
    Evento beforeEdit;
    Evento afterEdit;
    Evento beforePost;
    Evento afterPost;
    Evento afterCancel;
    Evento beforeDelete;
    Evento afterDelete;
    Evento afterOpen;
    Evento afterRefresh;
    Evento onCalcFields;

protected:
    enum class Situacao { Inalterada, Inserida, Modificada, Excluida };
    struct Linha
    {
        QVector<QVariant> valores;    // one per field, calculated ones included
        QVector<QVariant> originais;  // before the first change (modified, deleted)
        Situacao situacao = Situacao::Inalterada;
        Bookmark id = 0;
        quint64 ordemAlteracao = 0;
        quint32 geracaoCalculo = 0;
        int posicaoOriginal = 0;  // where a deleted row stood
    };

    // Loads the rows (and creates the fields a source brings).
    virtual void abrirDados() = 0;
    virtual void fecharDados() {}
    // Brings the next packet of rows; false when nothing remained.
    virtual bool buscarPacote() { return false; }
    // Brings every row still held by the source.
    virtual void buscarTudo() {}
    // Whether inserted, modified and deleted rows are kept for applying.
    virtual bool registraAlteracoes() const { return false; }
    // A row was posted or deleted, or the rows were emptied.
    virtual void dadosAlterados() {}

    Field &adicionarCampoDinamico(const FieldDef &def);
    void removerCamposDinamicos(const QStringList &manter);
    void adicionarLinha(QVector<QVariant> valores);
    void limparLinhas();
    // Live rows in the source's order (inserted ones where they were inserted).
    const std::vector<std::unique_ptr<Linha>> &linhas() const { return m_linhas; }
    // Changed rows (deleted ones included) in the order they were changed.
    QList<Linha *> linhasAlteradas() const;
    int contarAlteracoes() const;
    // An applied change: the row becomes unchanged (a deleted one goes).
    void confirmarLinha(Linha *linha);
    // A change undone: the row returns to its values as read.
    void reverterLinha(Linha *linha);
    // The current row, in browse and without pending changes, takes these
    // values (by field index) as the source holds them now.
    void recarregarAtual(const QList<std::pair<int, QVariant>> &valores);
    // After rows were confirmed, reverted or reloaded: rebuilds the visible
    // rows, staying on `manter` when it is still visible.
    void reconstruir(Bookmark manter);
    void avisarConjunto();
    void exigirAtivo() const;
    void exigirFechado() const;

private:
    friend class Field;
    friend class DataSource;
    enum class Aviso { Estado, Campo, Rolagem, Conjunto };

    void avisar(Aviso aviso, Field *campo = nullptr);
    void atualizarAtivo();
    void moverPara(int posicao);
    void calcular(QVector<QVariant> &valores);
    void calcularAtual();
    bool temCalculados() const { return m_temCalculados && onCalcFields; }
    void gravarCampo(Field &campo, const QVariant &valor);
    void iniciarNovo(bool noFim);
    void descartarEdicao();
    void descartarLinha(Linha *linha);
    bool emEdicao() const { return m_estado == DataSetState::Edit || m_estado == DataSetState::Insert; }
    bool passaFiltro(const Linha &linha) const;
    bool antes(const Linha *a, const Linha *b) const;
    void reconstruirVisao(const Linha *manter);
    void reposicionar(Linha *linha);
    void aplicarIndiceEFiltro();
    std::optional<ExpressaoFiltro> compilarFiltro(const QString &texto) const;
    QVector<int> camposIndice(const QString &nomes) const;
    int posicaoArmazenada(const Linha *linha) const;
    void reindexarCampos();
    // Appends one field to the position list and the name index.
    void indexarCampo(Field &f);
    void exigirEdicaoPossivel() const;
    void conectar(DataSource *fonte);
    void desconectar(DataSource *fonte);
    void atualizarDadosDosControles();

    std::vector<std::unique_ptr<Field>> m_campos;
    QHash<QString, QString> m_rotulosColunas;  // by upper-case name
    QList<Field *> m_listaCampos;
    QHash<QString, Field *> m_porNome;
    bool m_temCalculados = false;
    quint64 m_geracaoCampos = 0;

    std::vector<std::unique_ptr<Linha>> m_linhas;     // the source's order
    std::vector<std::unique_ptr<Linha>> m_excluidas;  // deleted, waiting to be applied
    QVector<Linha *> m_visao;                         // filtered and ordered
    int m_atual = -1;
    bool m_bof = true;
    bool m_eof = true;
    Bookmark m_proximoId = 0;
    quint64 m_proximaAlteracao = 0;
    quint32 m_geracaoCalculo = 1;

    DataSetState m_estado = DataSetState::Inactive;
    QVector<QVariant> m_buffer;  // the row being edited or inserted
    QVector<QVariant> m_vazio;   // what the fields read when there is no row
    QVector<QVariant> *m_ativo = &m_vazio;
    bool m_modificado = false;
    bool m_calculando = false;

    QString m_filtro;
    bool m_filtrado = false;
    std::optional<ExpressaoFiltro> m_expressao;
    QString m_indice;
    QVector<int> m_camposIndice;

    QList<QPointer<DataSource>> m_fontes;
    int m_desabilitados = 0;
    DataSetState m_estadoAoDesabilitar = DataSetState::Inactive;

    int m_tag = 0;
    bool m_readOnly = false;
    bool m_autoCalc = true;
};

} // namespace ds

Q_DECLARE_OPERATORS_FOR_FLAGS(ds::LocateOptions)
