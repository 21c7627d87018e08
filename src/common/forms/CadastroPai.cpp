/*
 * Drives a registry screen without widgets: it opens, filters, orders, edits and deletes through
 * client datasets fed by a source query. SQLOriginal is the base text: each filter is built from
 * it, and removing a filter, a failed filter or closing the form puts it back on the source.
 * FormCreate runs before the multi-delete, because it derives the table name and key prefix the
 * delete uses. Operations on the list go through lista(), which is the separate list dataset when
 * there is one and the edited dataset otherwise. A read-only registry is enforced twice, by
 * podeAlterar in the handlers and by locks on the datasets themselves.
 */
#include "common/forms/CadastroPai.h"

#include "common/forms/AmbienteCadastros.h"
#include "common/data/Cadeia.h"
#include "common/library/ArquivosIni.h"
#include "common/data/FiltroDados.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/library/ConexaoPerdida.h"
#include "common/library/FuncoesSql.h"
#include "platform/core/EAbort.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Conexao.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

using ds::DataSetState;

namespace {

const QString Marcado = QStringLiteral("MARCADO");
// Must select the same values that marcado() and CodigosMarcados() accept, 'a' and '+', or
// unmarking would miss rows that the delete still takes.
const QString FiltroMarcados = QStringLiteral("MARCADO = 'a' or MARCADO = '+'");

// Marks the dataset's rows as changed only in their mark while it lives.
class SoMarca
{
public:
    explicit SoMarca(ds::DataSet &d)
        : m_d(d)
    {
        // Set before any edit, so whatever reacts to the dataset's changes can already read the
        // tag.
        m_d.setTag(1);
        m_d.disableControls();
    }
    ~SoMarca()
    {
        m_d.enableControls();
        // Goes back to 0, not to the earlier value, so two of these must not be nested on one
        // dataset: the inner one would end the mark early.
        m_d.setTag(0);
    }

private:
    ds::DataSet &m_d;
};

} // namespace

// The query that matches TipoFonte must not be null, since its text is read here. The agency code
// is kept only when the agency bar is shown; otherwise it stays empty.
ControleCadastro::ControleCadastro(const FonteCadastro &fonte, ds::ClientDataSet &dados, const QString &nomeForm)
    : ExcluiMultiplos(fonte.ExcluiMultiplos)
    , CodigoAgencia(fonte.mostrarAgencia ? fonte.CodigoAgencia.trimmed() : QString())
    , TipoFonte(fonte.TipoFonte)
    , FonteDataSet(fonte.FonteDataSet)
    , FonteQuery(fonte.FonteQuery)
    , Lista(fonte.Lista)
    , mostrarAgencia(fonte.mostrarAgencia)
    , gerente(fonte.gerente)
    , m_dados(dados)
    , m_nomeForm(nomeForm)
{
    SQLOriginal = fonte.TipoFonte == QLatin1String("DATASET") ? FonteDataSet->sql() : FonteQuery->sql();
}

// The datasets belong to the data module and outlive the registry: they get
// back what they allowed before.
ControleCadastro::~ControleCadastro()
{
    // A dataset destroyed in the meantime leaves a null QPointer and is skipped.
    for (const auto &[dados, antes] : m_travados)
        if (dados)
            dados->setReadOnly(antes);
}

// Can be called again without effect. Lista may be null, and TravarTambem ignores it if it is the
// same dataset as m_dados.
void ControleCadastro::SomenteLeitura()
{
    if (m_somenteLeitura)
        return;
    // Set before the loop, because TravarTambem does nothing while the registry is not read-only.
    m_somenteLeitura = true;
    for (ds::ClientDataSet *d : {&m_dados, Lista})
        if (d)
            TravarTambem(*d);
}

// Does nothing on a registry that may write, so callers can pass detail datasets without asking
// first. The duplicate test protects the saved state: a second entry would record "read-only" as
// the earlier value, and the destructor would leave the dataset locked.
void ControleCadastro::TravarTambem(ds::DataSet &dados)
{
    if (!m_somenteLeitura
        || std::any_of(m_travados.begin(), m_travados.end(), [&dados](const auto &t) { return t.first.data() == &dados; }))
        return;
    // An edit in progress is dropped before the lock, and the earlier flag is read before it is
    // overwritten on the next lines.
    dados.cancel();
    m_travados.emplace_back(&dados, dados.readOnly());
    dados.setReadOnly(true);
}

// Opens a message box when it refuses, so it belongs in answers to a user action. AtualizarBotoes,
// which only computes states, reads the flag directly instead.
bool ControleCadastro::podeAlterar() const
{
    if (!m_somenteLeitura)
        return true;
    Dialogos::MessageDlg(QStringLiteral("Seu acesso a este cadastro é somente para consulta."), Dialogos::Tipo::Aviso,
                         Dialogos::BotaoOk);
    return false;
}

ds::ClientDataSet &ControleCadastro::lista() const
{
    return Lista ? *Lista : m_dados;
}

SqlQuery &ControleCadastro::fonte() const
{
    return TipoFonte == QLatin1String("DATASET") ? *FonteDataSet : *FonteQuery;
}

// False when no CadastrosEmBranco function is set. When true, the registry is kept closed until a
// filter is applied, and inserting is ignored.
bool ControleCadastro::emBranco() const
{
    return Ambiente().CadastrosEmBranco && Ambiente().CadastrosEmBranco();
}

void ControleCadastro::busca(bool visivel) const
{
    if (mostrarBusca)
        mostrarBusca(visivel);
}

// Derives everything from the dataset's state. Browsing a list with rows gives filter, search,
// insert, delete and clone, but neither save nor cancel; Edit or Insert gives just save and
// cancel. A closed dataset still allows insert, because btnIncluirClick opens it.
ControleCadastro::Botoes ControleCadastro::AtualizarBotoes() const
{
    const DataSetState s = m_dados.state();
    const bool consulta = s == DataSetState::Inactive || s == DataSetState::Browse;
    const bool editando = s == DataSetState::Edit || s == DataSetState::Insert;
    const bool escrita = !m_somenteLeitura;
    const bool excluir = escrita && s == DataSetState::Browse && !m_dados.isEmpty();
    // Filled by position, so the order must follow the fields of Botoes. Cancel does not depend on
    // the write right, unlike save.
    return {consulta, consulta, consulta && escrita, editando && escrita, editando, excluir, excluir, m_dados.stateName(),
            (m_dados.isActive() && !m_dados.isEmpty()) || editando};
}

QString ControleCadastro::TotalRegistros() const
{
    return m_dados.isActive() ? QStringLiteral("Total de %1 registros.").arg(m_dados.recordCount()) : QString();
}

// Prefix and table are worked out only for registries with a separate list. PrefixoCampos throws
// EAbort when it finds no prefix, which stops the creation here.
void ControleCadastro::FormCreate()
{
    if (Lista) {
        Prefixo = PrefixoCampos(*Lista);
        Tabela = TabelaDoSql(fonte().sql());
    }
    // The same key, "CADASTRO_" plus the list's object name, is written by edtQtdeRegistrosExit;
    // change both together or the saved limit is lost.
    LerLimiteRegistros(QStringLiteral("CADASTRO_") + lista().objectName(), edtQtdeRegistros);
    lista().setPacketRecords(edtQtdeRegistros.toInt());
    m_dados.close();
    if (!emBranco())
        m_dados.open();
    // A local index is set only when the packet size is below 1. It uses the first field of an
    // open dataset and the second of one left closed; requiring more than one field keeps both
    // positions valid.
    if (m_dados.packetRecords() < 1 && m_dados.fieldCount() > 1) {
        const int campo = m_dados.isActive() ? 0 : 1;
        m_dados.setIndexFieldNames(m_dados.field(campo).name());
    }
}

void ControleCadastro::FormShow()
{
    // Takes the base text again, so a statement changed since construction becomes what the
    // filters start from. The source must carry no filter at this moment, or that filter would
    // become permanent; FormClose sees to this by restoring the text.
    SQLOriginal = fonte().sql();
}

void ControleCadastro::FormActivate()
{
    atualizarLista();
}

void ControleCadastro::TSConsultaEnter()
{
    if (AtualizarAoEntrarConsulta)
        atualizarLista();
}

void ControleCadastro::atualizarLista()
{
    if (m_dados.state() == DataSetState::Browse && m_dados.changeCount() == 0)
        m_dados.refresh();
}

// Tries the open a second time if the first fails. A second failure goes to the caller, which the
// filter methods turn into reportarErroFiltro.
void ControleCadastro::abrirDados()
{
    m_dados.close();
    try {
        m_dados.open();
    } catch (const std::exception &) {
        m_dados.open();
    }
}

void ControleCadastro::btnIncluirClick()
{
    // The blank test comes first, so in that mode the click is ignored without the read-only
    // message.
    if (emBranco() || !podeAlterar())
        return;
    if (!m_dados.isActive())
        m_dados.open();
    m_dados.append();
}

// Posts the record and then sends it to the database. It counts as refused if the dataset did not
// return to Browse after the post, or if applyUpdates reports at least one error; with no pending
// changes nothing is sent.
void ControleCadastro::btnGravarClick()
{
    const DataSetState s = m_dados.state();
    if (s != DataSetState::Edit && s != DataSetState::Insert)
        return;
    if (!podeAlterar())
        return;
    m_dados.post();
    const bool recusado = m_dados.state() != DataSetState::Browse
                          || (m_dados.changeCount() > 0 && m_dados.applyUpdates(0) > 0);
    if (recusado) {
        // A screen that saves inside its own transaction says it after that
        // one; a row another workstation changed has been told in its own box.
        const auto *cadeia = qobject_cast<const Cadeia *>(&m_dados);
        // A dataset that is not a Cadeia gives a null pointer here and gets the general message.
        if (!cadeia || !cadeia->recusaAvisada())
            RegistroTransacoes::QuandoLivre([] {
                // The lambda captures nothing, so it can run after this method has returned.
                Dialogos::MessageBox(QStringLiteral("Não foi possível gravar o registro. Verifique os dados."), QStringLiteral("Erro (Gravar)"),
                                     Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            });
        // Puts the refused record back in edit so the user can correct it and save again. If the
        // post itself failed, the dataset is still editing and needs nothing.
        if (m_dados.state() == DataSetState::Browse && !m_dados.isEmpty())
            m_dados.edit();
    }
}

void ControleCadastro::btnExcluirClick()
{
    // The right is tested before the question, so a consultation user is not asked to confirm a
    // delete that will not happen.
    if (podeAlterar() && confirmarExclusao())
        excluirConfirmado();
}

bool ControleCadastro::confirmarExclusao() const
{
    return Dialogos::MessageDlg(QStringLiteral("Deseja realmente excluir este registro?"), Dialogos::Tipo::Confirmacao,
                                Dialogos::BotaoSim | Dialogos::BotaoNao)
           == Dialogos::Sim;
}

// Expects the caller to have dealt with the right and the question already. It deletes the current
// row of lista(), which may be a different dataset from the one being edited.
void ControleCadastro::excluirConfirmado()
{
    ds::ClientDataSet &d = lista();
    // Counted before the delete: with one row left, the count would be 0 afterwards.
    const bool unico = d.recordCount() <= 1;
    if (d.isEmpty())
        return;
    d.deleteRecord();
    const bool aplicado = d.changeCount() == 0 || d.applyUpdates(0) == 0;
    // In blank mode, deleting the only row a filter found leaves nothing to show, so the filter
    // goes too. A refused delete keeps it.
    if (emBranco() && aplicado && filtroAtivo && unico)
        retirarFiltro();
}

// Drops the open edit first, then the changes posted but not yet applied. A failure in the second
// step is swallowed so the blank-mode return to an unfiltered, closed registry still happens.
void ControleCadastro::btnCancelarClick()
{
    m_dados.cancel();
    try {
        m_dados.cancelUpdates();
    } catch (const std::exception &) {
    }
    if (emBranco())
        retirarFiltro();
}

// Prefers the form's handler. That handler may itself call btnRemoverClick without looping, since
// btnRemoverClick never comes back through here.
void ControleCadastro::retirarFiltro()
{
    if (removerFiltro)
        removerFiltro();
    else
        btnRemoverClick();
}

// Surrounding spaces and a sign are accepted; an empty text, "12a" or a number beyond 64 bits is
// not, and AplicarFiltroQuery then treats the value as a name.
bool ControleCadastro::EhInteiro(const QString &texto)
{
    bool ok = false;
    texto.toLongLong(&ok);
    return ok;
}

namespace {

// Which characters of a statement are its own: not inside parentheses (a
// subselect, a function's arguments) nor inside a quoted literal or name.
// A WHERE or ORDER BY found elsewhere belongs to something else.
class ClausulasProprias
{
public:
    explicit ClausulasProprias(const QString &sql)
        : m_propria(sql.size() + 1, true)
    {
        // One pass with two pieces of state, the parenthesis depth and the open quote. Inside a
        // quote, parentheses are not counted. A doubled quote as in 'a''b' closes and reopens at
        // once, so the whole literal stays excluded.
        int nivel = 0;
        QChar aspa;
        for (qsizetype i = 0; i < sql.size(); ++i) {
            const QChar c = sql.at(i);
            if (!aspa.isNull()) {
                m_propria[i] = false;
                if (c == aspa)
                    aspa = QChar();
                continue;
            }
            if (c == u'\'' || c == u'"') {
                aspa = c;
                m_propria[i] = false;
            } else if (c == u'(') {
                // The depth rises before the flag below is written, so "(" itself is excluded; ")"
                // needs its own test there because the depth has already dropped.
                ++nivel;
            } else if (c == u')' && nivel > 0) {
                // A closing parenthesis without an opening one does not take the depth below zero,
                // which would exclude the rest of the statement.
                --nivel;
            }
            m_propria[i] = m_propria[i] && nivel == 0 && c != u')';
        }
    }

    // The first match of `clausula` in `texto` (the statement or a start of
    // it) that is the statement's own.
    QRegularExpressionMatch primeira(const QRegularExpression &clausula, const QString &texto) const
    {
        // Tests only where a match starts. Positions are those of the full statement, so `texto`
        // must be the statement or a prefix of it, not a piece from the middle.
        for (auto it = clausula.globalMatch(texto); it.hasNext();) {
            const auto m = it.next();
            if (m_propria.at(m.capturedStart()))
                return m;
        }
        return QRegularExpressionMatch();
    }

private:
    QList<bool> m_propria;
};

} // namespace

// For example, "SELECT * FROM T WHERE A = 1 OR B = 2 ORDER BY A" with "C = 3" is cut before "
// ORDER BY A" and becomes "SELECT * FROM T WHERE (A = 1 OR B = 2) AND C = 3 ORDER BY A". Without a
// WHERE of its own, the statement gets one.
QString ControleCadastro::ComCondicao(const QString &sql, const QString &condicao)
{
    // The condition goes before an ORDER BY (or GROUP BY) of the text, never
    // after it; conditions already there with an OR among them go between
    // parentheses, so that the OR cannot escape the new one. The text keeps
    // its case: literals in it are values. Only the statement's own clauses
    // count.
    static const QRegularExpression fim(QStringLiteral("\\s(GROUP|ORDER)\\s+BY\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ou(QStringLiteral("\\bOR\\b"), QRegularExpression::CaseInsensitiveOption);
    const ClausulasProprias proprias(sql);
    const auto m = proprias.primeira(fim, sql);
    // The match starts at the whitespace before GROUP or ORDER, so the tail brings its own
    // separator.
    const qsizetype corte = m.hasMatch() ? m.capturedStart() : sql.size();
    const QString corpo = sql.left(corte);
    const QString cauda = sql.mid(corte);
    const auto w = proprias.primeira(where, corpo);
    if (!w.hasMatch())
        return corpo + QStringLiteral(" WHERE ") + condicao + cauda;
    const QString existentes = corpo.mid(w.capturedEnd());
    // This test looks at the whole remaining text, even inside literals and subselects. A false
    // hit merely adds parentheses that do not change the result.
    if (!ou.match(existentes).hasMatch())
        return corpo + QStringLiteral(" AND ") + condicao + cauda;
    return corpo.left(w.capturedEnd()) + QStringLiteral(" (") + existentes.trimmed() + QStringLiteral(") AND ") + condicao + cauda;
}

// Cuts from the first ORDER BY of its own to the end, so "SELECT A FROM T ORDER BY A" gives
// "SELECT A FROM T". A text without one comes back untouched.
QString ControleCadastro::SemOrdem(const QString &sql)
{
    static const QRegularExpression ordem(QStringLiteral("\\bORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
    const auto m = ClausulasProprias(sql).primeira(ordem, sql);
    return m.hasMatch() ? sql.left(m.capturedStart()).trimmed() : sql;
}

QString ControleCadastro::OrdenadoPor(const QString &sql, const QString &campo)
{
    return SemOrdem(sql) + QStringLiteral(" ORDER BY ") + campo;
}

void ControleCadastro::reabrir(SqlQuery &query, const QString &sql)
{
    // The query is closed before its text changes, and abrirDados then closes and opens the client
    // dataset so that it reads the new result.
    query.close();
    query.setSql(sql);
    abrirDados();
}

void ControleCadastro::reportarErroFiltro(const std::exception &erro, const QString &separador)
{
    // The base text is restored before the kind of error is examined, so even after a lost
    // connection the next open does not repeat the failing statement.
    fonte().close();
    fonte().setSql(SQLOriginal);
    // A lost connection is told by the application's handler; the list stays closed.
    if (EntregarConexaoPerdida(erro))
        return;
    Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + separador + QString::fromUtf8(erro.what()),
                         Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    abrirDados();
}

void ControleCadastro::AplicarFiltroGenerico(const QString &condicao, const QString &descricao)
{
    try {
        // Starts from the base text and not from the current one, so a new filter replaces the
        // previous one instead of adding to it.
        QString sql = SQLOriginal;
        if (!condicao.trimmed().isEmpty())
            sql = ComCondicao(sql, condicao);
        reabrir(fonte(), sql);
        lblFiltro = descricao;
        filtroAtivo = true;
    } catch (const std::exception &erro) {
        reportarErroFiltro(erro, QStringLiteral("\n"));
    }
    // Called on success and on failure, so the view redraws its filter state either way.
    if (filtroMudou)
        filtroMudou();
}

// Chooses the condition by the value's form. "007" is a code and gives "column = 7", while the
// description keeps the text as typed; "ana" becomes a LIKE with "%" on both sides; an empty value
// selects the rows where the column is not null.
void ControleCadastro::AplicarFiltroQuery(SqlQuery &query, const QString &coluna, const QString &valor)
{
    m_dados.close();
    QString condicao;
    QString descricao;
    if (EhInteiro(valor)) {
        condicao = coluna + QStringLiteral(" = ") + QString::number(valor.toLongLong());
        descricao = QStringLiteral("Código igual a ") + valor;
    } else {
        condicao = valor.isEmpty() ? QStringLiteral("not (") + coluna + QStringLiteral(" is null) ")
                                   : coluna + QStringLiteral(" LIKE ") + ModeloFiltro::LiteralLike(QStringLiteral("%"), valor, QStringLiteral("%"));
        descricao = QStringLiteral("Nome Contém ") + valor;
    }
    try {
        // The tag is 1 only while the filtered list opens. Both paths set it back to 0, and the
        // failing one does so before reportarErroFiltro opens the list again.
        m_dados.setTag(1);
        reabrir(query, ComCondicao(SQLOriginal, condicao));
        m_dados.setTag(0);
        lblFiltro = descricao;
        filtroAtivo = true;
    } catch (const std::exception &erro) {
        m_dados.setTag(0);
        reportarErroFiltro(erro, {});
    }
    if (filtroMudou)
        filtroMudou();
}

void ControleCadastro::btnRemoverClick()
{
    busca(true);
    // Hides the busy panel on every way out, including an exception from the reopening.
    const auto fim = qScopeGuard([this] { busca(false); });
    fonte().close();
    fonte().setSql(SQLOriginal);
    m_dados.close();
    // In blank mode the list stays closed once the filter is gone.
    if (!emBranco())
        abrirDados();
    lblFiltro.clear();
    filtroAtivo = false;
    if (filtroMudou)
        filtroMudou();
}

// Text that is not a whole number falls back to 20000: " 500 " is stored as "500", "abc" as
// "20000". The value is saved and also set on the list dataset at once.
void ControleCadastro::edtQtdeRegistrosExit(const QString &texto)
{
    edtQtdeRegistros = EhInteiro(texto.trimmed()) ? texto.trimmed() : QStringLiteral("20000");
    GravarLimiteRegistros(QStringLiteral("CADASTRO_") + lista().objectName(), edtQtdeRegistros);
    lista().setPacketRecords(edtQtdeRegistros.toInt());
}

void ControleCadastro::DBGridListaTitleClick(const ds::Field &campo)
{
    busca(true);
    const auto fim = qScopeGuard([this] { busca(false); });
    // Ordering is refused during an edit, since it would reopen or reindex the data under the
    // record being changed.
    if (m_dados.state() != DataSetState::Browse && m_dados.state() != DataSetState::Inactive) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, você está em modo de edição neste momento!"), QStringLiteral("[ATENÇÃO]"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    try {
        // Thrown inside the try so that a field which is not a plain data field ends in the same
        // message as an ordering that fails.
        if (campo.kind() != ds::FieldKind::Data)
            throw ds::DataSetError(QStringLiteral("Field '%1' cannot be ordered").arg(campo.name()));
        // A separate list is ordered by the database, through a new ORDER BY on its current text,
        // which keeps an active filter. Without one, the client dataset is ordered locally by an
        // index.
        if (Lista) {
            Lista->close();
            // The local index is cleared so that it cannot override the order of the statement.
            Lista->setIndexFieldNames({});
            fonte().setSql(OrdenadoPor(fonte().sql(), campo.name()));
            Lista->open();
        } else {
            m_dados.setIndexFieldNames(campo.name());
        }
    } catch (const std::exception &) {
        // Only a list that the attempt left closed is restored, from the base text. If the failure
        // came before the close, the list is still open as it was.
        if (Lista && !Lista->isActive()) {
            fonte().setSql(SQLOriginal);
            Lista->open();
        }
        Dialogos::MessageBox(QStringLiteral("Desculpe, esta coluna não suporta ordenação. Por favor, escolha outro campo para "
                                            "ordenar os registros!"),
                             QStringLiteral("Atenção (Ordenação)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    }
}

bool ControleCadastro::FormCloseQuery(bool buscando) const
{
    // While a search is running, closing is refused without a question.
    if (buscando)
        return false;
    const DataSetState s = m_dados.state();
    if (s != DataSetState::Edit && s != DataSetState::Insert)
        return true;
    return Dialogos::MessageDlg(QStringLiteral("Existe um registro em edição ou inclusão. Deseja cancelar as alterações e "
                                               "fechar o cadastro?"),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
           == Dialogos::Sim;
}

// Puts the source back on its base text, which the next FormShow takes as SQLOriginal. A failing
// cancel is ignored so the restoring and the enableControls still run.
void ControleCadastro::FormClose()
{
    m_dados.disableControls();
    try {
        m_dados.cancel();
    } catch (const std::exception &) {
    }
    fonte().close();
    fonte().setSql(SQLOriginal);
    m_dados.enableControls();
}

ControleCadastro::PadraoTela ControleCadastro::LerPadraoTela() const
{
    const QString arquivo = QStringLiteral("PADRAO_TELAS.INI");
    PadraoTela p;
    // Any stored value other than WSNORMAL, in either case, counts as maximised; a missing entry
    // counts as normal.
    p.maximizado = LerIniPersonalizado(arquivo, m_nomeForm, QStringLiteral("WINDOW_STATE"), QStringLiteral("WSNORMAL")).toUpper()
                   != QLatin1String("WSNORMAL");
    bool ok = false;
    const int largura = LerIniPersonalizado(arquivo, m_nomeForm, QStringLiteral("LARGURA")).trimmed().toInt(&ok);
    // A missing or non-numeric size leaves the optional empty, so the caller can tell "nothing
    // stored" from a real width.
    if (ok)
        p.largura = largura;
    const int altura = LerIniPersonalizado(arquivo, m_nomeForm, QStringLiteral("ALTURA")).trimmed().toInt(&ok);
    if (ok)
        p.altura = altura;
    return p;
}

void ControleCadastro::GravarPadraoTela(bool maximizado, int largura, int altura) const
{
    const QString arquivo = QStringLiteral("PADRAO_TELAS.INI");
    const QString grava = QStringLiteral("GRAVA");
    QString nada;
    LerGravarIniPersonalizado(arquivo, grava, m_nomeForm, QStringLiteral("WINDOW_STATE"),
                              maximizado ? QStringLiteral("WSMAXIMIZED") : QStringLiteral("WSNORMAL"), nada);
    LerGravarIniPersonalizado(arquivo, grava, m_nomeForm, QStringLiteral("LARGURA"), QString::number(largura), nada);
    LerGravarIniPersonalizado(arquivo, grava, m_nomeForm, QStringLiteral("ALTURA"), QString::number(altura), nada);
}

// Looks at the first four fields for an underscore in the second to fourth character. "CI_CODIGO"
// has it at index 2 and gives "CI_"; "MARCADO" has none and is passed over. Throws EAbort when
// none of them fits.
QString ControleCadastro::PrefixoCampos(const ds::DataSet &lista)
{
    for (int i = 0; i < 4 && i < lista.fieldCount(); ++i) {
        const QString nome = lista.field(i).name();
        for (int pos = 1; pos <= 3; ++pos)
            if (nome.size() > pos && nome.at(pos) == u'_')
                return nome.left(pos + 1);
    }
    throw EAbort();
}

// Takes the word after the first FROM, up to the next whitespace: "select * from CIDADES order by
// 1" gives "CIDADES". Without a FROM the result is empty.
QString ControleCadastro::TabelaDoSql(const QString &sql)
{
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(\\S+)"), QRegularExpression::CaseInsensitiveOption);
    return from.match(sql).captured(1);
}

bool ControleCadastro::marcado() const
{
    const QString v = lista().field(Marcado).asString();
    return v == QLatin1String("a") || v == QLatin1String("+");
}

void ControleCadastro::AlternarMarca()
{
    ds::ClientDataSet &d = lista();
    if (d.state() != DataSetState::Browse || d.isEmpty())
        return;
    // Read before the edit starts, since it decides whether the mark is set or cleared.
    const bool estava = marcado();
    SoMarca so(d);
    d.edit();
    d.field(Marcado).setValue(estava ? QString() : QStringLiteral("a"));
    d.post();
}

// 'D' clears the marks and any other value sets them. Clearing works through a filter, so only the
// marked rows are visited.
void ControleCadastro::MarcarTodos(QChar modo)
{
    ds::ClientDataSet &d = lista();
    if (!d.isActive())
        d.open();
    if (d.isEmpty())
        return;
    const bool desmarcar = modo == u'D';
    if (desmarcar) {
        d.setFilter(FiltroMarcados);
        d.setFiltered(true);
    }
    {
        SoMarca so(d);
        d.first();
        while (!d.eof()) {
            d.edit();
            d.field(Marcado).setValue(desmarcar ? QString() : QStringLiteral("a"));
            d.post();
            // When clearing, each posted row drops out of the filter and the next one takes its
            // place, so calling next() would skip rows. The loop then ends when the filtered set
            // is empty.
            if (!desmarcar)
                d.next();
            else if (d.isEmpty())
                break;
        }
    }
    d.setFiltered(false);
}

QList<qint64> ControleCadastro::CodigosMarcados()
{
    ds::ClientDataSet &d = lista();
    QList<qint64> codigos;
    // Prefixo comes from FormCreate: "CI_" makes the key field "CI_CODIGO".
    const QString chave = Prefixo + QStringLiteral("CODIGO");
    for (int linha = 0; linha < d.recordCount(); ++linha) {
        ds::DataSet::LeituraLinha leitura(d, linha);
        const QString v = d.field(Marcado).asString();
        if (v == QLatin1String("a") || v == QLatin1String("+"))
            codigos.append(d.field(chave).asLargeInt());
    }
    if (codigos.isEmpty())
        Dialogos::MessageDlg(QStringLiteral("Desculpe, nenhum registro está selecionado para ser excluído!"), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
    return codigos;
}

// Deletes directly in the table, not through the list dataset, so the caller has to read the list
// again after a true result.
bool ControleCadastro::ExcluirMarcados()
{
    if (!podeAlterar())
        return false;
    if (Dialogos::MessageBox(QStringLiteral("Deseja realmente excluir todas as locações marcadas?"),
                             QStringLiteral("[Processo Irreversível]"), Dialogos::MB_OKCANCEL | Dialogos::MB_ICONQUESTION)
        != Dialogos::Ok)
        return false;
    const QList<qint64> codigos = CodigosMarcados();
    if (codigos.isEmpty())
        return false;
    const QSqlDatabase db = fonte().database();
    try {
        // One transaction covers all batches, and the commit comes after the last one. If a batch
        // throws, the object is destroyed before the catch runs, so the error box does not wait
        // with a transaction open.
        Transacao transacao(db);
        for (qsizetype inicio = 0; inicio < codigos.size(); inicio += LoteExclusao) {
            // mid() stops at the end of the list: 1200 codes go in batches of 500, 500 and 200.
            const QList<qint64> lote = codigos.mid(inicio, LoteExclusao);
            QStringList marcas;
            for (qsizetype i = 0; i < lote.size(); ++i)
                marcas.append(QStringLiteral(":P%1").arg(i));
            // Table and column names cannot be bound as parameters, so they are joined into the
            // text, while the codes are bound. Numbering restarts in each batch; three codes give
            // "IN (:P0, :P1, :P2)".
            SqlQuery q(db);
            q.setSql(QStringLiteral("Delete FROM ") + Tabela + QStringLiteral(" WHERE ") + Prefixo + QStringLiteral("CODIGO IN (")
                     + marcas.join(QStringLiteral(", ")) + u')');
            for (qsizetype i = 0; i < lote.size(); ++i)
                q.setParam(QStringLiteral("P%1").arg(i), lote.at(i));
            q.execSql();
        }
        transacao.commit();
    } catch (const std::exception &erro) {
        Dialogos::MessageDlg(QStringLiteral("Não foi possível excluir os registros marcados; nenhum registro foi excluído.")
                                 + QStringLiteral("\r\rMensagem nativa: \r\"") + QString::fromUtf8(erro.what()) + u'"',
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return false;
    }
    Dialogos::MessageDlg(QStringLiteral("Registros selecionados excluídos com sucesso!"), Dialogos::Tipo::Informacao,
                         Dialogos::BotaoOk);
    return true;
}

bool ControleCadastro::Clonar()
{
    if (!podeAlterar())
        return false;
    if (!m_dados.isActive() || m_dados.isEmpty() || m_dados.recNo() < 1) {
        Dialogos::MessageDlg(QStringLiteral("A tabela não está ativa. Esta função deve ser chamada após ter selecionado um "
                                            "registro! "),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return false;
    }
    const ds::Field &primeiro = m_dados.field(0);
    // The key is the first field, or the second when the first has no provider flags, so such a
    // dataset needs at least two fields.
    const ds::Field &chave = primeiro.providerFlags() ? primeiro : m_dados.field(1);
    DuplicaRegistro(m_dados, m_dados.recNo(), {}, chave.name());
    return true;
}
