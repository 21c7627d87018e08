/*
 * Reads a query's whole result through the provider, hands the rows to the in-memory dataset a
 * packet at a time and writes edits back. Opening and refresh go through lerResultado, which parks
 * undelivered rows in m_pendentes; buscarPacote and buscarTudo move them on with entregar. Changed
 * rows stay local until applyUpdates turns each into a Delta for the provider inside one
 * transaction, or cancelUpdates reverts them. Without a provider, opening, closing and refresh use
 * the base class, while commands and parameters throw.
 */
#include "platform/data/ClientDataSet.h"

#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

#include <QHash>

#include <limits>

namespace ds {

ClientDataSet::ClientDataSet(QObject *parent)
    : MemDataSet(parent)
{
}

ClientDataSet::~ClientDataSet() = default;

SqlQuery &ClientDataSet::consulta() const
{
    if (!m_provider || !m_provider->dataSet())
        throw DataSetError(QStringLiteral("Missing data provider or data packet"));
    return *m_provider->dataSet();
}

QString ClientDataSet::commandText() const
{
    return consulta().sql();
}

void ClientDataSet::setCommandText(const QString &sql)
{
    consulta().setSql(sql);
}

void ClientDataSet::setParam(const QString &nome, const QVariant &valor)
{
    consulta().setParam(nome, valor);
}

void ClientDataSet::setParam(int indice, const QVariant &valor)
{
    consulta().setParam(indice, valor);
}

QVariant ClientDataSet::param(const QString &nome) const
{
    return consulta().param(nome);
}

QStringList ClientDataSet::paramNames() const
{
    return consulta().paramNames();
}

void ClientDataSet::abrirDados()
{
    if (!m_provider) {
        MemDataSet::abrirDados();
        return;
    }
    SqlQuery &q = consulta();
    q.open();
    QStringList nomes;
    for (const SqlQuery::Coluna &c : q.colunas())
        nomes << c.nome;
    removerCamposDinamicos(nomes);
    // With no table name set, the first column's table becomes the one updates go to, so the order
    // of the SELECT list matters here.
    if (m_provider->tableName().isEmpty() && !q.colunas().isEmpty())
        m_provider->setTableName(q.colunas().constFirst().tabela);
    const QString tabela = m_provider->tableName().toUpper();
    for (const SqlQuery::Coluna &c : q.colunas()) {
        // A field that already exists keeps its own type and provider flags; the column only
        // supplies its values.
        if (findField(c.nome))
            continue;
        FieldDef def;
        def.name = c.nome;
        def.type = c.tipo;
        def.size = c.tamanho;
        def.precision = c.precisao;
        def.scale = c.escala;
        Field &f = adicionarCampoDinamico(def);
        // A joined table's column is read, never written.
        if (!c.tabela.isEmpty() && c.tabela != tabela)
            f.setProviderFlags({});
    }
    // A packet size below 1 means no limit. With a packet of 50 and 120 rows, 50 enter the dataset
    // now and 70 wait in m_pendentes.
    lerResultado(m_pacote < 1 ? std::numeric_limits<qsizetype>::max() : m_pacote);
}

// Reads to the end and closes the query whatever the packet size, so later packets come from
// memory and need no open cursor. abrirDados arrives with the query open; refresh may not, hence
// the check.
void ClientDataSet::lerResultado(qsizetype imediatas)
{
    SqlQuery &q = consulta();
    if (!q.isOpen())
        q.open();
    QVector<std::pair<int, int>> mapa;  // field index, result column
    for (const Field *f : fields()) {
        if (f->kind() != FieldKind::Data)
            continue;
        const int coluna = q.fieldIndex(f->name());
        // A data field without a column fails before m_pendentes is cleared, so rows still waiting
        // are kept.
        if (coluna < 0) {
            q.close();
            throw DataSetError(QStringLiteral("Field '%1' not found").arg(f->name()));
        }
        mapa.append({f->index(), coluna});
    }
    const QList<Field *> &campos = fields();
    m_pendentes.clear();
    m_proximo = 0;
    for (qsizetype lidas = 0; !q.eof(); q.next(), ++lidas) {
        // Sized for every field, so those that are not data fields keep a null value in their
        // slot.
        QVector<QVariant> valores(fieldCount());
        for (const auto &[campo, coluna] : std::as_const(mapa))
            valores[campo] = campos.at(campo)->doBanco(q.value(coluna));
        if (lidas < imediatas)
            adicionarLinha(std::move(valores));
        else
            m_pendentes << std::move(valores);
    }
    q.close();
}

// Delivered slots stay in the list until the last one goes, which avoids shifting the rest. With
// 70 waiting and packets of 50, the first call moves m_proximo to 50, the second stops at 70 and
// clears the list.
void ClientDataSet::entregar(qsizetype quantidade)
{
    const qsizetype fim = qMin(m_pendentes.size(), m_proximo + quantidade);
    for (; m_proximo < fim; ++m_proximo)
        adicionarLinha(std::move(m_pendentes[m_proximo]));
    if (m_proximo >= m_pendentes.size()) {
        m_pendentes.clear();
        m_proximo = 0;
    }
}

bool ClientDataSet::buscarPacote()
{
    if (!hasMoreRows())
        return false;
    if (onBeforeGetRecords)
        onBeforeGetRecords(*this);
    entregar(m_pacote < 1 ? m_pendentes.size() : m_pacote);
    avisarConjunto();
    return true;
}

void ClientDataSet::buscarTudo()
{
    if (!hasMoreRows())
        return;
    if (onBeforeGetRecords)
        onBeforeGetRecords(*this);
    entregar(m_pendentes.size());
    // Rows can be delivered while the dataset is not active; then nobody is notified.
    if (isActive())
        avisarConjunto();
}

void ClientDataSet::fecharDados()
{
    if (!m_provider) {
        MemDataSet::fecharDados();
        return;
    }
    m_pendentes.clear();
    m_proximo = 0;
}

// An insertion carries nulls as its old values. A deletion carries the original values on both
// sides, so edits made before the row was deleted do not reach the provider.
Delta ClientDataSet::delta(const Linha &linha) const
{
    Delta d;
    d.campos = fields();
    switch (linha.situacao) {
    case Situacao::Inserida:
        d.kind = UpdateKind::Insert;
        d.antigos = QVector<QVariant>(fieldCount());
        d.novos = linha.valores;
        break;
    case Situacao::Excluida:
        d.kind = UpdateKind::Delete;
        d.antigos = d.novos = linha.originais;
        break;
    default:
        d.kind = UpdateKind::Modify;
        d.antigos = linha.originais;
        d.novos = linha.valores;
        break;
    }
    return d;
}

// Returns the number of refused rows. A negative maxErrors sets no limit: good rows are committed
// and refused ones stay changed. With 0 the first refusal rolls everything back, with 2 the third
// does.
int ClientDataSet::applyUpdates(int maxErrors)
{
    exigirAtivo();
    checkBrowseMode();
    if (!m_provider)
        throw DataSetError(QStringLiteral("Missing data provider or data packet"));
    const QList<Linha *> alteradas = linhasAlteradas();
    if (alteradas.isEmpty())
        return 0;
    struct Falha
    {
        Linha *linha;
        UpdateError erro;
    };
    QList<Falha> falhas;
    QList<Linha *> aplicadas;
    {
        Transacao transacao(consulta().database(), m_esperaTrava);
        bool esperaEsgotada = false;
        for (Linha *linha : alteradas) {
            const Delta d = delta(*linha);
            try {
                // A refused row takes its handlers' side writes with it.
                Transacao daLinha(consulta().database());
                m_provider->aplicar(d);
                daLinha.commit();
                aplicadas << linha;
            } catch (const ErroBanco &e) {
                falhas << Falha{linha, UpdateError{d, e}};
                // An exhausted lock wait ends the run whatever maxErrors says, rather than waiting
                // again for each remaining row.
                esperaEsgotada = esperaEsgotada || e.esperaEsgotada();
            } catch (const DataSetError &e) {
                // Wrapped so that onReconcileError receives one error type for both kinds of
                // refusal.
                falhas << Falha{linha, UpdateError{d, ErroBanco(e.mensagem(), 0, QString())}};
            }
            if (esperaEsgotada || (maxErrors >= 0 && falhas.size() > maxErrors))
                break;
        }
        if (esperaEsgotada || (maxErrors >= 0 && falhas.size() > maxErrors)) {
            transacao.rollback();
        } else {
            // Rows are confirmed only after the commit returns; if it throws, they all still count
            // as changed and can be applied again.
            transacao.commit();
            for (Linha *linha : std::as_const(aplicadas))
                confirmarLinha(linha);
        }
    }
    Bookmark atual = bookmark();
    try {
        for (const Falha &falha : std::as_const(falhas)) {
            // Without a handler each refused row is skipped and keeps its change. Abort stops the
            // questions, leaving the remaining refused rows as they are.
            const ReconcileAction acao = onReconcileError ? onReconcileError(*this, falha.erro) : ReconcileAction::Skip;
            if (acao == ReconcileAction::Abort)
                break;
            if (acao == ReconcileAction::Cancel) {
                // A deletion undone brings its row back as the current one.
                if (falha.erro.delta.kind == UpdateKind::Delete)
                    atual = falha.linha->id;
                reverterLinha(falha.linha);
                // Rebuilt inside the loop so that the next handler call sees the rows with this
                // reversal in place.
                reconstruir(atual);
            }
        }
    } catch (...) {
        // A handler may throw after some rows were reverted, so the view is rebuilt before the
        // exception goes on.
        reconstruir(atual);
        avisarConjunto();
        throw;
    }
    reconstruir(atual);
    avisarConjunto();
    return int(falhas.size());
}

void ClientDataSet::cancelUpdates()
{
    exigirAtivo();
    // The edit in progress is dropped first, so the bookmark and the list of changed rows are
    // taken from settled rows.
    cancel();
    const Bookmark atual = bookmark();
    for (Linha *linha : linhasAlteradas())
        reverterLinha(linha);
    reconstruir(atual);
    avisarConjunto();
}

// Rereads the current row by its key. It returns quietly, leaving the row as it is, during an
// edit, without key or updatable fields, or when the table no longer has the row.
void ClientDataSet::refreshRecord()
{
    if (!m_provider || state() != DataSetState::Browse || isEmpty())
        return;
    // The table's own columns: the query's expressions and joined columns
    // are no column of it and keep what they hold.
    QHash<QString, int> colunas;
    QStringList chave;
    QVariantList valoresChave;
    for (const Field *f : fields()) {
        if (f->kind() != FieldKind::Data)
            continue;
        const ProviderFlags flags = f->providerFlags();
        if (flags.testFlag(ProviderFlag::InUpdate))
            colunas.insert(Provider::nome(*f).toUpper(), f->index());
        if (flags.testFlag(ProviderFlag::InKey)) {
            valoresChave << f->value();
            // The value is appended first, so the size numbers the parameter from 1: two keys A
            // and B give "A = :K1 AND B = :K2".
            chave << Provider::nome(*f) + QStringLiteral(" = :K%1").arg(valoresChave.size());
        }
    }
    if (colunas.isEmpty() || chave.isEmpty())
        return;
    SqlQuery q(consulta().database());
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(m_provider->tableName(), chave.join(QStringLiteral(" AND "))));
    for (int i = 0; i < valoresChave.size(); ++i)
        q.setParam(QStringLiteral("K%1").arg(i + 1), valoresChave.at(i));
    q.open();
    if (q.eof())
        return;
    QList<std::pair<int, QVariant>> valores;
    const QVector<SqlQuery::Coluna> &lidas = q.colunas();
    for (int i = 0; i < lidas.size(); ++i) {
        const auto indice = colunas.constFind(lidas.at(i).nome.toUpper());
        // SELECT * may bring columns the dataset has no updatable field for; they are ignored.
        if (indice != colunas.cend())
            valores.append({*indice, fields().at(*indice)->doBanco(q.value(i))});
    }
    recarregarAtual(valores);
}

void ClientDataSet::refresh()
{
    if (!m_provider) {
        MemDataSet::refresh();
        return;
    }
    exigirAtivo();
    checkBrowseMode();
    // The reload replaces every row, so unapplied changes would be lost.
    if (changeCount() > 0)
        throw DataSetError(QStringLiteral("Must apply updates before refreshing data"));
    // Key values and position are noted before the rows are replaced, to find the same record
    // afterwards.
    QList<std::pair<int, QVariant>> chave;
    for (const Field *f : fields()) {
        if (f->providerFlags().testFlag(ProviderFlag::InKey))
            chave.append({f->index(), f->value()});
    }
    const int posicao = recNo();
    const qsizetype lidas = qsizetype(linhas().size());
    lerResultado(0);  // the rows in force stay until the new ones are all read
    limparLinhas();
    // An index or a filter needs every row; otherwise as many as were read.
    const bool tudo = m_pacote < 1 || !indexFieldNames().isEmpty() || (filtered() && !filter().trimmed().isEmpty());
    // Keeps at least as many rows as were loaded: with a packet of 50, 150 loaded rows come back
    // as 150, and 20 as up to 50.
    entregar(tudo ? m_pendentes.size() : qMax(lidas, qsizetype(m_pacote)));
    reconstruir(0);
    Bookmark alvo = 0;
    if (!chave.isEmpty()) {
        // Only delivered rows are searched; a record still in m_pendentes is not found, and the
        // old position is used instead.
        for (const auto &linha : linhas()) {
            const bool igual = std::all_of(chave.begin(), chave.end(), [&](const auto &c) {
                return valoresIguais(fields().at(c.first)->type(), linha->valores.at(c.first), c.second);
            });
            if (igual) {
                alvo = linha->id;
                break;
            }
        }
    }
    if (alvo != 0)
        gotoBookmark(alvo);
    else if (posicao > 0)
        setRecNo(qMin(posicao, recordCount()));
    else
        first();
    avisarConjunto();
    if (afterRefresh)
        afterRefresh(*this);
}

} // namespace ds
