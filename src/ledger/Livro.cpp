/*
 * Posts, changes, reverses and deletes lines of the cash and bank-account books, whose columns
 * differ mainly by prefix, so one set of statements serves both through Tabela. Lancar is the way
 * in for new lines: it validates, gives the line the day's next sequence and moves on to higher
 * numbers when another workstation holds that one. Estornar finds the books an origin touched and
 * posts through Lancar, while Alterar and ExcluirDaOrigem work on stored lines. These four refuse
 * to run outside an open transaction, so a failure part way is undone by the caller's rollback.
 * Instalar offers the same rules to callers that know the books by table name and column map.
 */
#include "ledger/Livro.h"

#include "ledger/ContasBancarias.h"

#include "common/data/Contador.h"
#include "common/forms/LancamentoFinanceiro.h"
#include "common/data/PortaLivros.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/data/SqlQuery.h"

#include <QStringList>

#include <iterator>

namespace Razao {

namespace {

// The engine's code for a duplicate key: the one error Lancar answers by trying another sequence.
constexpr int ChaveDuplicada = -803;
// Lines another workstation may have posted on the same day since the
// caller's transaction began (it does not see them): each is passed over.
constexpr int TentativasSequencia = 50;
constexpr int LarguraDocumento = 15;
constexpr int LarguraHistorico = 51;

// A book's table name and column prefix: coluna("SEQ") gives CX_SEQ for the cash book and CC_SEQ
// for the bank book.
struct Tabela
{
    QString nome;
    QString prefixo;

    QString coluna(const char *c) const { return prefixo + QLatin1String(c); }
};

const Tabela &TabelaDe(Livro livro)
{
    static const Tabela caixa{QStringLiteral("CAIXA"), QStringLiteral("CX_")};
    static const Tabela contaCorrente{QStringLiteral("CONTACORRENTE"), QStringLiteral("CC_")};
    return livro == Livro::Caixa ? caixa : contaCorrente;
}

// Estornar and ExcluirDaOrigem visit the books in this order, and its size and order also fit the
// two statement texts cached in Lancar.
constexpr Livro Livros[] = {Livro::Caixa, Livro::ContaCorrente};

void ExigirTransacao(const QSqlDatabase &db)
{
    // The transaction's own engine handle, not the registry alone: a lost
    // one throws here before anything is posted.
    if (!RegistroTransacoes::Motor(db))
        throw LancamentoRecusado(QStringLiteral("O caixa e a conta corrente só recebem lançamentos dentro de uma transação."));
}

// The comparison is exact, so callers trim stored values first. The empty entry accepts a line
// without an origin.
bool OrigemConhecida(const QString &origem)
{
    static const QStringList origens{QString(), QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("B"),
                                     QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("0")};
    return origens.contains(origem);
}

// The book's next sequence on the date bound to `:parametro`, read through
// its descending index on date and sequence.
QString ProximaSequencia(const Tabela &t, const QString &parametro)
{
    // A day without lines gives 1, and a day whose largest sequence is 7 gives 8; gaps left by
    // deleted lines below the largest are not filled.
    return QStringLiteral("(select coalesce(max(%1), 0) + 1 from %2 where %3 = :%4)").arg(t.coluna("SEQ"), t.nome, t.coluna("DATA"), parametro);
}

} // namespace

// Engine code 0 keeps a refusal apart from a duplicate key, so the handlers in Lancar pass it on
// instead of trying again.
LancamentoRecusado::LancamentoRecusado(const QString &mensagem)
    : ErroBanco(mensagem, 0, QString())
{
}

int SequenciaDoDia(const QSqlDatabase &db, Livro livro, const QDate &data)
{
    // RDB$DATABASE holds a single row, so the select gives one value even on a day without lines.
    // Nothing is reserved: another transaction can take the same number before the caller inserts.
    SqlQuery q(db);
    q.setSql(QStringLiteral("select ") + ProximaSequencia(TabelaDe(livro), QStringLiteral("PDATA")) + QStringLiteral(" from RDB$DATABASE"));
    q.setParam(QStringLiteral("PDATA"), data);
    q.open();
    return q.value(0).toInt();
}

namespace {

LancamentoRecusado ContaRecusada(int conta)
{
    return LancamentoRecusado(QStringLiteral("A conta bancária %1 não existe ou não recebe lançamentos.").arg(conta));
}

// VerificarLancamento; with `contaNaInsercao` a named bank account is left
// for the insert to check.
int Verificar(const QSqlDatabase &db, const Lancamento &l, bool contaNaInsercao)
{
    if (!l.data.isValid() || l.data.year() < 1900)
        throw LancamentoRecusado(QStringLiteral("Data do lançamento inválida."));
    if (l.tipo != QStringLiteral("E") && l.tipo != QStringLiteral("S"))
        throw LancamentoRecusado(
            QStringLiteral("Tipo de lançamento inválido: \"%1\". Use \"E\" (entrada) ou \"S\" (saída).").arg(l.tipo));
    if (l.valor.isZero())
        throw LancamentoRecusado(QStringLiteral("O valor do lançamento não pode ser zero."));
    // A line is never below zero: it would move the money the other way
    // under the wrong name. Receipts and reversals turn theirs round first
    // (SentidoPeloSinal).
    if (l.valor < Currency())
        throw LancamentoRecusado(QStringLiteral("O valor de um lançamento de %1 não pode ser negativo: %2.")
                                     .arg(l.tipo == QStringLiteral("E") ? QStringLiteral("entrada") : QStringLiteral("saída"), l.valor.toBr()));
    // Units are ten-thousandths, so whole cents are multiples of 100: 12.34 is 123400 and passes,
    // 12.345 is 123450 and leaves 50, which is refused.
    if (l.valor.units() % 100 != 0)
        throw LancamentoRecusado(QStringLiteral("O valor do lançamento deve ser em centavos: %1.").arg(l.valor.toSql(4)));
    if (!OrigemConhecida(l.origem))
        throw LancamentoRecusado(QStringLiteral("Origem de lançamento desconhecida: \"%1\".").arg(l.origem));
    // The cash book has no bank account; whatever `conta` holds is ignored.
    if (l.livro == Livro::Caixa)
        return 0;
    int conta = l.conta;
    // The default is looked up without an agency, so the lowest code marked default serves,
    // whatever the line's `agencia` says.
    if (conta == 0) {
        const auto padrao = ContaBancariaPadrao(db);
        if (!padrao)
            throw LancamentoRecusado(QStringLiteral("Informe a conta bancária do lançamento: não há conta bancária padrão."));
        // Found among the book's own accounts: no second look.
        return padrao->codigo;
    }
    // With `contaNaInsercao` the account goes back unchecked, and the caller must use an insert
    // that writes no row for an account the book does not take.
    if (!contaNaInsercao && !ContaBancariaDe(db, conta))
        throw ContaRecusada(conta);
    return conta;
}

} // namespace

int VerificarLancamento(const QSqlDatabase &db, const Lancamento &l)
{
    return Verificar(db, l, false);
}

namespace {

// A stored line changed (`feito`: "alterado", "excluído") by hand: only on
// its own date, and never one an operation keeps.
void VerificarMudanca(const QDate &dataGravada, const QString &origem, const QString &feito)
{
    // An invalid stored date differs from today too, and is refused the same way.
    if (dataGravada != Relogio::Hoje())
        throw LancamentoRecusado(QStringLiteral("Desculpe, permitido apenas alteração em lançamentos da data atual!"));
    // "A", "B" and the empty origin are left out on purpose of this list: such lines pass and can
    // be changed or removed by hand on their own day.
    static const QList<std::pair<QString, QString>> operacoes{
        {QStringLiteral("L"), QStringLiteral("da quitação de um recibo de locatário")},
        {QStringLiteral("P"), QStringLiteral("do pagamento de um recibo de proprietário")},
        {QStringLiteral("R"), QStringLiteral("da quitação de uma conta a receber")},
        {QStringLiteral("S"), QStringLiteral("do pagamento de uma conta a pagar")},
        {QStringLiteral("0"), QStringLiteral("do lançamento de uma venda")},
    };
    for (const auto &[tipo, operacao] : operacoes)
        if (origem.trimmed() == tipo)
            throw LancamentoRecusado(QStringLiteral("Este lançamento é %1 e não pode ser %2 aqui: "
                                                    "estorne ou exclua a operação que o gerou.")
                                         .arg(operacao, feito));
}

// The columns a line's own values fill, as `l` and its checked bank account
// give them: what a change by hand may set.
QVariantMap ValoresDaLinha(const Tabela &t, const Lancamento &l, int conta)
{
    // Date, sequence, origin and code stay out of this map because Alterar writes it whole; adding
    // one here would let a change by hand overwrite it. Longer texts are cut without an error.
    QVariantMap linha{{t.coluna("DOCUMENTO"), l.documento.left(LarguraDocumento)},
                      {t.coluna("TIPO"), l.tipo},
                      {t.coluna("VALOR"), l.valor.toVariant()},
                      {t.coluna("HISTORICO"), l.historico.left(LarguraHistorico)}};
    if (l.livro == Livro::Caixa) {
        const QString agencia = l.agencia.trimmed();
        // An empty value goes in as a typed null rather than being left out: Alterar can then
        // clear the column, and the insert text cached in Lancar finds the same columns for any
        // line.
        linha.insert(QStringLiteral("CX_CENTRODECUSTOS"),
                     l.centroDeCustos != 0 ? QVariant(l.centroDeCustos) : QVariant(QMetaType::fromType<int>()));
        linha.insert(QStringLiteral("CX_AGENCIA"), agencia.isEmpty() ? QVariant(QMetaType::fromType<int>()) : QVariant(agencia.toInt()));
    } else {
        linha.insert(QStringLiteral("CC_COBRANCA"), conta);
    }
    return linha;
}

} // namespace

void VerificarAlteracao(const QDate &dataGravada, const QString &origem)
{
    VerificarMudanca(dataGravada, origem, QStringLiteral("alterado"));
}

void VerificarExclusao(const QDate &dataGravada, const QString &origem)
{
    VerificarMudanca(dataGravada, origem, QStringLiteral("excluído"));
}

// Works in two ways. Without `sequenciaTomada` the insert computes the sequence itself, saving a
// query; if that hits a duplicate key, or if the caller wants the number back, the sequence is
// read first and raised by one for each further duplicate. Both ways share one count of attempts.
int Lancar(const QSqlDatabase &db, const Lancamento &l, int *sequenciaTomada)
{
    ExigirTransacao(db);
    // A bank line's account is checked by the insert that takes the day's
    // sequence, in the same statement; not for a line that takes a number of
    // its own first (a refused line would spend it) nor for the insert with
    // a sequence of the caller's.
    const bool contaNaInsercao = !sequenciaTomada && !l.codigoProprio;
    const int conta = Verificar(db, l, contaNaInsercao);
    const Tabela &t = TabelaDe(l.livro);
    // The counter moves after Verificar, so a line refused there spends no number.
    const int codigo = l.codigoProprio ? int(AvancarContador(db, QStringLiteral("CONFIGURACOES"), QStringLiteral("CF_CODLANCLIVROS")))
                                       : l.codigo.value_or(0);
    QVariantMap linha = ValoresDaLinha(t, l, conta);
    linha.insert(t.coluna("DATA"), l.data);
    linha.insert(t.coluna("RECLOCPRO"), l.origem);
    // A line without a code stores null, although the caller gets 0; a code of 0 given explicitly
    // is stored as 0.
    linha.insert(t.coluna("CODIGO"), l.codigoProprio || l.codigo ? QVariant(codigo) : QVariant(QMetaType::fromType<int>()));
    EscritaLinha escrita(db);
    int tentativa = 1;
    if (!sequenciaTomada) {
        // The day's next sequence taken in the insert itself. A book's lines
        // always fill the same columns, so its text is built once.
        thread_local QString textos[std::size(Livros)];
        // One text per book and per thread, so threads need no lock to build or read it.
        QString &sql = textos[l.livro == Livro::Caixa ? 0 : 1];
        if (sql.isEmpty()) {
            QStringList nomes, marcas;
            // The map runs in key order and both lists are filled in the same pass, so names and
            // markers stay paired.
            for (auto i = linha.cbegin(); i != linha.cend(); ++i) {
                nomes << IdentificadorSql(i.key());
                marcas << u':' + i.key();
            }
            // The sequence must stay last: the cast loop for the bank book stops one short of the
            // end to leave this subselect as it is.
            nomes << IdentificadorSql(t.coluna("SEQ"));
            marcas << ProximaSequencia(t, QStringLiteral("PDATASEQUENCIA"));
            if (l.livro == Livro::Caixa) {
                sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(IdentificadorSql(t.nome), nomes.join(u','), marcas.join(u','));
            } else {
                // The row comes from the account's own row, so an account
                // the book does not take inserts nothing. Markers in a select
                // list carry no type of their own: each takes its column's.
                for (qsizetype i = 0; i + 1 < marcas.size(); ++i)
                    marcas[i] = QStringLiteral("cast(%1 as type of column %2.%3)").arg(marcas[i], IdentificadorSql(t.nome), nomes[i]);
                // CC_CODIGO means two things here: in the column list it is the book's origin
                // code, in the where clause the account's own code in CONFIGURACOES_COBRANCA.
                sql = QStringLiteral("insert into %1 (%2) select %3 from CONFIGURACOES_COBRANCA where CC_CODIGO = :PCONTALANCAMENTO and %4")
                          .arg(IdentificadorSql(t.nome), nomes.join(u','), marcas.join(u','), QLatin1String(CondicaoContaBancaria));
            }
        }
        // A copy takes the extra parameters, because the fallback below hands `linha` to Inserir,
        // where each key is a column.
        QVariantMap valores = linha;
        valores.insert(QStringLiteral("PDATASEQUENCIA"), l.data);
        if (l.livro == Livro::ContaCorrente)
            valores.insert(QStringLiteral("PCONTALANCAMENTO"), conta);
        try {
            // Zero rows means the account row was not found or is a collection account. The
            // refusal passes through the catch below and is thrown again there, its code not being
            // ChaveDuplicada.
            if (escrita.Executar(sql, valores) == 0)
                throw ContaRecusada(conta);
            return codigo;
        } catch (const ErroBanco &e) {
            // The failed statement alone is undone; the next sequences are tried below.
            if (e.codigo() != ChaveDuplicada)
                throw;
        }
        // The failed insert counts as the first attempt, which also moves the starting sequence
        // below one further on.
        ++tentativa;
    }
    // If the transaction sees 7 as the largest, the insert above tried 8; `tentativa` is now 2, so
    // the loop starts at 8 + 2 - 1 = 9. When the insert was skipped, `tentativa` is 1 and the loop
    // starts at 8.
    int sequencia = SequenciaDoDia(db, l.livro, l.data) + tentativa - 1;
    for (;; ++tentativa, ++sequencia) {
        linha.insert(t.coluna("SEQ"), sequencia);
        try {
            // This plain insert does not check the account. That is already settled: either
            // Verificar looked it up, or the first insert reached a duplicate key, which takes a
            // row from an accepted account.
            escrita.Inserir(t.nome, linha);
            // Set after the insert succeeds; when Lancar throws, the caller's variable keeps its
            // old value.
            if (sequenciaTomada)
                *sequenciaTomada = sequencia;
            return codigo;
        } catch (const ErroBanco &e) {
            // The failed statement alone is undone; the transaction goes on.
            if (e.codigo() != ChaveDuplicada || tentativa == TentativasSequencia)
                throw;
        }
    }
}

// `l` comes by value because its origin is replaced by the stored one before the checks.
void Alterar(const QSqlDatabase &db, Lancamento l, int sequencia)
{
    ExigirTransacao(db);
    const Tabela &t = TabelaDe(l.livro);
    const QVariantMap chave{{t.coluna("DATA"), l.data}, {t.coluna("SEQ"), sequencia}};
    SqlQuery q(db);
    // "with lock" holds the row until the transaction ends, so the line cannot be changed or
    // deleted elsewhere between these checks and the update.
    q.setSql(QStringLiteral("select %1 from %2 where %3 = :PDATA and %4 = :PSEQ with lock")
                 .arg(t.coluna("RECLOCPRO"), t.nome, t.coluna("DATA"), t.coluna("SEQ")));
    q.setParam(QStringLiteral("PDATA"), l.data);
    q.setParam(QStringLiteral("PSEQ"), sequencia);
    q.open();
    if (q.eof())
        throw LancamentoRecusado(QStringLiteral("Este lançamento não existe mais: outro usuário o excluiu."));
    // The stored origin decides, not the one the caller sent; otherwise a blank origin would open
    // an operation's line to changes by hand.
    l.origem = q.value(0).toString().trimmed();
    q.close();
    // The row was found by `l.data`, so that is the stored date.
    VerificarAlteracao(l.data, l.origem);
    // An account of 0 becomes the default account here, and the update then moves the bank line to
    // it.
    const int conta = VerificarLancamento(db, l);
    AtualizarLinha(db, t.nome, ValoresDaLinha(t, l, conta), chave);
}

// Copies without checking; Lancar or VerificarLancamento judges the result. A type such as
// "Entrada" becomes "E", and a missing cost centre becomes 0, which ValoresDaLinha stores as null.
Lancamento LinhaDoPedido(const PedidoLancamento &pedido)
{
    Lancamento l;
    l.livro = pedido.contaCorrente ? Livro::ContaCorrente : Livro::Caixa;
    l.data = pedido.data;
    l.conta = pedido.conta;
    l.documento = pedido.documento;
    l.historico = pedido.historico;
    l.tipo = pedido.tipo.left(1);
    l.valor = pedido.valor;
    l.origem = pedido.origem;
    l.codigo = pedido.codigoOrigem;
    if (!pedido.contaCorrente) {
        l.centroDeCustos = pedido.centroDeCustos.value_or(0);
        if (pedido.agencia)
            l.agencia = QString::number(*pedido.agencia);
    }
    return l;
}

// For example, "E" with -30.00 becomes "S" with 30.00. Zero is returned unchanged, and Verificar
// refuses it later.
Lancamento SentidoPeloSinal(Lancamento l)
{
    if (l.valor < Currency()) {
        l.tipo = l.tipo == QStringLiteral("E") ? QStringLiteral("S") : QStringLiteral("E");
        l.valor = -l.valor;
    }
    return l;
}

// A stored line merely shows that the book took part; the amount comes from `e`, not from that
// line. Several matching lines in a book still give one counter-line.
int Estornar(const QSqlDatabase &db, const Estorno &e)
{
    ExigirTransacao(db);
    if (e.valor.isZero())
        return 0;
    int escritas = 0;
    for (const Livro livro : Livros) {
        const Tabela &t = TabelaDe(livro);
        SqlQuery q(db);
        // The cash book has no account column, so a literal 0 keeps the result to one column for
        // both books.
        q.setSql(QStringLiteral("select first 1 %1 from %2 where %3 = :PTIPO and %4 = :PCODIGO and %5 > 0")
                     .arg(livro == Livro::Caixa ? QStringLiteral("0") : t.coluna("COBRANCA"), t.nome, t.coluna("RECLOCPRO"),
                          t.coluna("CODIGO"), t.coluna("SEQ")));
        q.setParam(QStringLiteral("PTIPO"), e.origem);
        q.setParam(QStringLiteral("PCODIGO"), e.codigo);
        q.open();
        if (q.eof())
            continue;
        Lancamento l;
        l.livro = livro;
        l.data = Relogio::Hoje();
        l.conta = q.value(0).toInt();
        l.documento = e.documento;
        l.historico = e.historico;
        l.tipo = e.tipo;
        l.valor = e.valor;
        l.origem = e.origem;
        // Without a code the counter-line stores null, so later searches by origin and code do not
        // find it.
        if (!e.semCodigo)
            l.codigo = e.codigo;
        q.close();
        // A negative amount turns the direction round: "S" with -20.00 is posted as "E" with
        // 20.00. If the second book refuses its line, the first one's is already written and goes
        // away with the caller's rollback.
        Lancar(db, SentidoPeloSinal(l));
        ++escritas;
    }
    return escritas;
}

// Takes at most one line from each book, even if the origin has more there. VerificarExclusao is
// not applied, since this is how an operation removes its own line, on any date.
int ExcluirDaOrigem(const QSqlDatabase &db, const QString &origem, int codigo, std::optional<Livro> livro)
{
    ExigirTransacao(db);
    int excluidas = 0;
    for (const Livro l : Livros) {
        if (livro && *livro != l)
            continue;
        const Tabela &t = TabelaDe(l);
        SqlQuery q(db);
        q.setSql(QStringLiteral("select first 1 %1, %2 from %3 where %4 = :PTIPO and %5 = :PCODIGO order by %1, %2")
                     .arg(t.coluna("DATA"), t.coluna("SEQ"), t.nome, t.coluna("RECLOCPRO"), t.coluna("CODIGO")));
        q.setParam(QStringLiteral("PTIPO"), origem);
        q.setParam(QStringLiteral("PCODIGO"), codigo);
        q.open();
        if (q.eof())
            continue;
        // The key is copied out before the close because the same query object then runs the
        // delete.
        const QVariant data = q.value(0);
        const QVariant sequencia = q.value(1);
        q.close();
        q.setSql(QStringLiteral("delete from %1 where %2 = :PDATA and %3 = :PSEQ").arg(t.nome, t.coluna("DATA"), t.coluna("SEQ")));
        q.setParam(QStringLiteral("PDATA"), data);
        q.setParam(QStringLiteral("PSEQ"), sequencia);
        // Adds the rows really deleted, so a line that vanished since the select is not counted.
        excluidas += q.execSql();
    }
    return excluidas;
}

namespace {

// The match is exact, including case. Another name raises std::invalid_argument, not
// LancamentoRecusado, so handlers for ErroBanco do not catch it.
Livro LivroDaTabela(const QString &tabela)
{
    if (tabela == QStringLiteral("CAIXA"))
        return Livro::Caixa;
    if (tabela == QStringLiteral("CONTACORRENTE"))
        return Livro::ContaCorrente;
    throw std::invalid_argument("não é um livro financeiro: " + tabela.toStdString());
}

// A line given by its columns, as the data module holds it.
Lancamento DaLinha(const QString &tabela, const QVariantMap &linha)
{
    // A column missing from the map reads as an empty value and is left for Verificar to judge.
    Lancamento l;
    l.livro = LivroDaTabela(tabela);
    const Tabela &t = TabelaDe(l.livro);
    const auto valor = [&](const char *c) { return linha.value(t.coluna(c)); };
    l.data = valor("DATA").toDate();
    l.documento = valor("DOCUMENTO").toString();
    l.historico = valor("HISTORICO").toString();
    // Trimmed because Verificar compares the type, and the origin below, exactly.
    l.tipo = valor("TIPO").toString().trimmed();
    l.valor = Currency::fromVariant(valor("VALOR"));
    l.origem = valor("RECLOCPRO").toString().trimmed();
    const QVariant codigo = valor("CODIGO");
    // A row without a code asks for a new number of its own, unlike a Lancamento built directly,
    // where a missing code is stored as null. A code of 0 counts as given.
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        l.codigoProprio = true;
    else
        l.codigo = codigo.toInt();
    if (l.livro == Livro::Caixa) {
        l.centroDeCustos = linha.value(QStringLiteral("CX_CENTRODECUSTOS")).toInt();
        l.agencia = linha.value(QStringLiteral("CX_AGENCIA")).toString();
    } else {
        l.conta = linha.value(QStringLiteral("CC_COBRANCA")).toInt();
    }
    return l;
}

} // namespace

// Each lambda turns the table name, and the column map where there is one, into this module's
// types and calls the matching function, so both routes obey the same checks.
void Instalar()
{
    PortaLivros porta;
    porta.sequenciaDoDia = [](const QSqlDatabase &db, const QString &tabela, const QDate &data) {
        return SequenciaDoDia(db, LivroDaTabela(tabela), data);
    };
    // `linha` is changed in place: a bank row that came with account 0 leaves with the default
    // account's code, so the caller stores the account that was checked.
    porta.verificar = [](const QSqlDatabase &db, const QString &tabela, QVariantMap &linha) {
        const Lancamento l = DaLinha(tabela, linha);
        const int conta = VerificarLancamento(db, l);
        if (l.livro == Livro::ContaCorrente)
            linha.insert(QStringLiteral("CC_COBRANCA"), conta);
    };
    porta.verificarAlteracao = VerificarAlteracao;
    porta.verificarExclusao = VerificarExclusao;
    porta.lancar = [](const QSqlDatabase &db, const QString &tabela, const QVariantMap &linha) { return Lancar(db, DaLinha(tabela, linha)); };
    // The table names the book, so the other book keeps its line of the same origin.
    porta.excluirDaOrigem = [](const QSqlDatabase &db, const QString &tabela, const QString &origem, int codigo) {
        return ExcluirDaOrigem(db, origem, codigo, LivroDaTabela(tabela));
    };
    PortaLivros::Instalar(std::move(porta));
}

} // namespace Razao
