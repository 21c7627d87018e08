#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlQuery.h"

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

class TDM;
class Cadeia;

// A write that goes with one post of a row (shares, property flags,
// histories): run on the chain's connection inside the row's apply
// transaction, after the row's own statement. Throwing refuses the row.
using ComandoLateral = std::function<void(const QSqlDatabase &)>;

// A statement with bound values as a side write; with `umaLinha` it refuses
// the row unless it touched exactly one row.
ComandoLateral ComandoSql(const QString &sql, const QList<std::pair<QString, QVariant>> &parametros, bool umaLinha = false);

// How a new row gets its key: the largest key of the table plus one (1 for
// an empty table), among the rows that share the values of `grupo` (the day
// of a book line, the parent of a child row).
struct ChaveNova
{
    enum class Inicio {
        Nenhum,      // only before posting
        AoIniciar,   // when the record is begun (after insert)
        NosPadroes,  // with the new-record defaults
    };
    QString campo;
    QStringList grupo = {};
    Inicio inicio = Inicio::AoIniciar;
    // The begin step (key and the defaults that go with it) is skipped while
    // the registries open blank (CF_CADASTROSEMBRANCO = "S").
    bool emBranco = true;
    bool antesDeGravar = true;
    // The key read before posting (and on a retry), when it is not the
    // table's own largest plus one.
    std::function<int(Cadeia &)> aoGravar = {};
};

// A child row takes its parent's code from the parent's current record.
struct CodigoDoPai
{
    QString campo;
    const ds::DataSet *pai = nullptr;
    QString campoPai;
};

// The rules a chain follows besides the shared steps of the data module.
struct RegrasCadeia
{
    std::optional<ChaveNova> chave;
    std::optional<CodigoDoPai> codigoDoPai;
    ds::DataSet::Evento padroes;        // new-record defaults
    ds::DataSet::Evento aoIniciar;      // after the key of a begun record
    ds::DataSet::Evento antesDeGravar;  // after the required fields and the key
    bool camposObrigatorios = true;     // VerificaCamposObrigatorios before a post
    // Side writes of a row inside its apply transaction, on the chain's
    // connection: before the row's own statement, and after it for writes
    // that need the row (foreign keys). They commit with the row or not at
    // all; throwing refuses the row.
    std::function<void(const ds::Delta &)> antesDoRegistro;
    std::function<void(const ds::Delta &)> depoisDoRegistro;
    // Steps that run only once a post or delete of a row reached the
    // database: after the caller's commit when the chain is applied inside
    // a caller's transaction, never after a refusal or a rollback.
    std::function<void(ds::UpdateKind)> depoisDeAplicar;
    // False: a post is applied by the screen, and the pending changes after
    // every refresh.
    bool aplicarAoGravar = true;
    // True: an error of the apply after a delete that emptied the dataset
    // (going back into edit on no record) is ignored.
    bool ignorarErroAoEsvaziar = true;
    // False: a refusal for a missing value shows the database's text like
    // any other instead of naming the column.
    bool erroCampoObrigatorio = true;
    // A row refused by one of these unique indexes (by name) gives its
    // message, with the record kept in edit.
    QList<std::pair<QString, QString>> mensagensIndiceUnico;
};

// One field of a chain as the screens know it.
struct DefCampo
{
    enum Opcao : unsigned {
        Obrigatorio = 0x1,
        Chave = 0x2,    // part of the update key
        Juntado = 0x4,  // a column of a joined table or an expression: never written
        Local = 0x8,    // kept on the client only
    };
    const char *nome;
    ds::FieldType tipo;
    int tamanho = 0;
    const char *rotulo = nullptr;
    unsigned opcoes = 0;
    const char *formato = nullptr;  // display format
    const char *mascara = nullptr;  // edit mask
};

// Display formats and edit masks the chains share.
inline constexpr const char *FormatoValor = "###,###,###,##0.00";
inline constexpr const char *FormatoImovel = "###,###,##0.00";
inline constexpr const char *MascaraCpf = "999.999.999-99;0;_";
inline constexpr const char *MascaraCnpj = "99.999.999/9999-99;0;_";

// A chain of the data module: the query (dst_), the provider over it (dsp_)
// and the client dataset the screens use (cds_), one object named after the
// client dataset. Rows are written to `tabela`.
class Cadeia : public ds::ClientDataSet
{
    Q_OBJECT

public:
    Cadeia(QObject *dono, const QString &nome, const QString &tabela, const QString &sql);

    SqlQuery &dst() { return m_dst; }
    ds::Provider &dsp() { return m_dsp; }
    QString tabela() const { return m_dsp.tableName(); }
    // The last post was refused by a row another workstation changed, and
    // the user has been told so.
    bool recusaAvisada() const { return m_recusaAvisada; }

    // Declares fields in this order; undeclared result columns follow with
    // their defaults when the chain opens.
    void declarar(std::span<const DefCampo> campos);
    void declarar(std::initializer_list<DefCampo> campos) { declarar(std::span(campos.begin(), campos.size())); }

    RegrasCadeia regras;

private:
    friend class TDM;
    friend bool GravarComComandos(Cadeia &c, QList<ComandoLateral> comandos);

    // The side writes of the post under way, run with the current row's own
    // statement (a retried key runs them again in the new apply).
    void executarComandosLaterais(const ds::Delta &delta);

    SqlQuery m_dst;
    QList<ComandoLateral> m_comandosLaterais;
    ds::Provider m_dsp;
    // The shared after-post step at work, and whether a refused duplicate key
    // may be chosen again.
    bool m_aplicando = false;
    bool m_recusaAvisada = false;
    bool m_podeRepetirChave = false;
    bool m_repetirChave = false;
    // The kind of the last row the provider wrote.
    std::optional<ds::UpdateKind> m_aplicada;
};

// Posts the row being edited (the chain applies it at once) with `comandos`
// as its one-shot side writes: they commit with the row or not at all, and
// are dropped after this post whatever its outcome. When the row has no
// change to apply they run alone in one transaction. False: the row was
// refused (it stays in edit) and nothing was written.
bool GravarComComandos(Cadeia &c, QList<ComandoLateral> comandos);

// Points the queries of the chains directly under `dono` at `db`; their rows
// stay in memory.
void LigarCadeias(QObject &dono, const QSqlDatabase &db);

// A calculated field of the chain, shown with `formato` when one is given.
ds::Field &CampoCalculado(Cadeia &c, const char *nome, ds::FieldType tipo, int tamanho = 0, const char *formato = nullptr);

// An integer parameter, bound empty until a caller sets it (a detail list
// opened before its parent chose one lists nothing).
void ParametroVazio(Cadeia &c, const char *nome);

// The display texts of a client's three phones (CL_FONERES, CL_FONECOM,
// CL_CELULAR, each with `sufixo`) joined by "/".
QString FonesCliente(const ds::DataSet &d, const char *sufixo = "");

// The handlers' small reads and writes of a row.
inline bool EmEdicao(const ds::DataSet &d)
{
    return d.state() == ds::DataSetState::Edit || d.state() == ds::DataSetState::Insert;
}
inline ds::Field &CampoDe(ds::DataSet &d, const char *nome)
{
    return d.field(QString::fromLatin1(nome));
}
inline QString TextoDoCampo(const ds::DataSet &d, const char *nome)
{
    return d.field(QString::fromLatin1(nome)).asString();
}
