/*
 * Writes, reverses and deletes lines of the tables CAIXA and CONTACORRENTE, whose common columns
 * differ only in their prefix, so one set of helpers serves both through a Livro value. The insert
 * routines add the columns peculiar to their book and hand over to inserir, which numbers the line
 * and tries again when its key is taken. EstornarLancamento looks for a posting in each book and
 * writes the counter-line through those same routines. Deletion goes either by code or by the date
 * and sequence of the first matching line. No state is kept between calls.
 */
#include "common/data/LancamentosLivros.h"

#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/core/Relogio.h"

namespace {

constexpr int Tentativas = 3;
constexpr int LarguraDocumento = 15;
constexpr int LarguraHistorico = 51;

struct Livro
{
    const char *tabela;
    const char *prefixo;
};

const Livro Caixa{"CAIXA", "CX_"};
const Livro ContaCorrente{"CONTACORRENTE", "CC_"};

QString coluna(const Livro &livro, const char *nome)
{
    return QLatin1String(livro.prefixo) + QLatin1String(nome);
}

// A max over no rows still returns one row holding null, so an empty table or a day without lines
// starts at 1; a largest value of 7 gives 8. The date is bound only when valid, which lets the
// code lookup, whose SQL has no :PDATA, share this helper.
int maiorMaisUm(const QSqlDatabase &db, const QString &sql, const QDate &data = {})
{
    SqlQuery q(db);
    q.setSql(sql);
    if (data.isValid())
        q.setParam(QStringLiteral("PDATA"), data);
    q.open();
    return q.value(0).isNull() ? 1 : q.value(0).toInt() + 1;
}

// The columns besides the common ones: (column, value) pairs.
using Extras = QList<std::pair<QString, QVariant>>;

int inserir(const QSqlDatabase &db, const Livro &livro, const LancamentoLivro &l, const Extras &extras)
{
    const QString tabela = QLatin1String(livro.tabela);
    QStringList colunas;
    for (const char *nome : {"DATA", "SEQ", "DOCUMENTO", "TIPO", "VALOR", "HISTORICO", "RECLOCPRO", "CODIGO"})
        colunas << coluna(livro, nome);
    for (const auto &[nome, valor] : extras)
        colunas << nome;
    // Each column name doubles as its parameter name, so the extras are bound below by the same
    // names that listed them.
    QStringList parametros;
    for (const QString &c : colunas)
        parametros << u':' + c;
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela, colunas.join(u','), parametros.join(u','));

    // Each attempt runs in its own transaction and reads the largest sequence again, since the
    // number that collided is of no use to the next try.
    for (int tentativa = 1;; ++tentativa) {
        Transacao t(db);
        try {
            // A given code wins over the largest plus one. For a line without code the 0 is only
            // the return value; the column itself is bound as a null integer below.
            const int codigo = l.semCodigo ? 0
                               : l.codigo.isValid() && !l.codigo.isNull()
                                   ? l.codigo.toInt()
                                   : maiorMaisUm(db, QStringLiteral("select max(%1) from %2").arg(coluna(livro, "CODIGO"), tabela));
            SqlQuery q(db);
            q.setSql(sql);
            q.setParam(coluna(livro, "DATA"), l.data);
            q.setParam(coluna(livro, "SEQ"), ProximaSequenciaDoDia(db, tabela, QLatin1String(livro.prefixo), l.data));
            q.setParam(coluna(livro, "DOCUMENTO"), l.documento.left(LarguraDocumento));
            q.setParam(coluna(livro, "TIPO"), l.tipo);
            q.setParam(coluna(livro, "VALOR"), l.valor.toVariant());
            q.setParam(coluna(livro, "HISTORICO"), l.historico.left(LarguraHistorico));
            q.setParam(coluna(livro, "RECLOCPRO"), l.recLocPro);
            q.setParam(coluna(livro, "CODIGO"), l.semCodigo ? QVariant(QMetaType::fromType<int>()) : QVariant(codigo));
            for (const auto &[nome, valor] : extras)
                q.setParam(nome, valor);
            q.execSql();
            t.commit();
            return codigo;
        } catch (const ErroBanco &e) {
            t.rollback();
            // -803 is the database's duplicate-key code. Another error, or a third collision, goes
            // on to the caller after this attempt has been rolled back.
            if (e.codigo() != -803 || tentativa == Tentativas)
                throw;
        }
    }
}

// Matches on the code alone, whereas ExcluirLancamentoDaOrigem also compares the link kind.
void excluir(const QSqlDatabase &db, const Livro &livro, const QVariant &codigo)
{
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        return;
    SqlQuery q(db);
    q.setSql(QStringLiteral("delete from %1 where %2 = :PCODIGO").arg(QLatin1String(livro.tabela), coluna(livro, "CODIGO")));
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.execSql();
}

// With several accounts marked 'S' the lowest code wins; with none the invalid variant leaves the
// line's account null.
QVariant contaPadrao(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CC_CODIGO from CONFIGURACOES_COBRANCA where CC_CONTAPADRAO = 'S' order by CC_CODIGO"));
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

} // namespace

int ProximaSequenciaDoDia(const QSqlDatabase &db, const QString &tabela, const QString &prefixo, const QDate &data)
{
    return maiorMaisUm(db, QStringLiteral("select max(%1SEQ) from %2 where %1DATA = :PDATA").arg(prefixo, tabela), data);
}

int InserirLancamentoCaixa(const QSqlDatabase &db, const LancamentoLivro &l)
{
    const QString agencia = l.agencia.trimmed();
    // A blank agency has to be caught before toInt, which would turn it into agency 0 instead of
    // null.
    return inserir(db, Caixa, l,
                   {{QStringLiteral("CX_CENTRODECUSTOS"), l.centroDeCustos},
                    {QStringLiteral("CX_AGENCIA"), agencia.isEmpty() ? QVariant() : QVariant(agencia.toInt())}});
}

int InserirLancamentoContaCorrente(const QSqlDatabase &db, const LancamentoLivro &l)
{
    return inserir(db, ContaCorrente, l,
                   {{QStringLiteral("CC_COBRANCA"), l.contaCobranca != 0 ? QVariant(l.contaCobranca) : contaPadrao(db)}});
}

void ExcluirLancamentoCaixa(const QSqlDatabase &db, const QVariant &codigo)
{
    excluir(db, Caixa, codigo);
}

// Writes at most one line per book, however many postings the entry has there. The amount comes
// from the request, not from the posting found, and the cost centre and agency keep their
// defaults.
int EstornarLancamento(const QSqlDatabase &db, const EstornoLancamento &e)
{
    LancamentoLivro linha;
    linha.data = Relogio::Hoje();
    linha.documento = e.documento;
    linha.tipo = e.tipo;
    linha.valor = e.valor;
    linha.historico = e.historico;
    linha.recLocPro = e.recLocPro;
    linha.codigo = e.codigo;
    linha.semCodigo = e.semCodigo;
    int escritas = 0;
    for (const Livro &livro : {Caixa, ContaCorrente}) {
        // Compares pointers, not text: the copies of Livro in the loop's list still point at the
        // same table name as Caixa.
        const bool caixa = livro.tabela == Caixa.tabela;
        SqlQuery q(db);
        // CAIXA has no collection account to read, so a constant 0 fills the selected column and
        // the query serves as an existence test.
        q.setSql(QStringLiteral("select first 1 %1 from %2 where %3 = :PTIPO and %4 = :PCODIGO and %5 > 0")
                     .arg(caixa ? QStringLiteral("0") : coluna(livro, "COBRANCA"), QLatin1String(livro.tabela), coluna(livro, "RECLOCPRO"),
                          coluna(livro, "CODIGO"), coluna(livro, "SEQ")));
        q.setParam(QStringLiteral("PTIPO"), e.recLocPro);
        q.setParam(QStringLiteral("PCODIGO"), e.codigo);
        q.open();
        if (q.eof())
            continue;
        if (caixa) {
            InserirLancamentoCaixa(db, linha);
        } else {
            // A null account in the posting reads as 0, which makes the insert fall back to the
            // default collection account.
            linha.contaCobranca = q.value(0).toInt();
            InserirLancamentoContaCorrente(db, linha);
        }
        ++escritas;
    }
    return escritas;
}

void ExcluirLancamentoContaCorrente(const QSqlDatabase &db, const QVariant &codigo)
{
    excluir(db, ContaCorrente, codigo);
}

// The date and sequence of the earliest match are read first and the delete then names that key,
// so later lines with the same link stay. The result is therefore 0, 1 or 2.
int ExcluirLancamentoDaOrigem(const QSqlDatabase &db, const QString &recLocPro, int codigo)
{
    int excluidas = 0;
    for (const Livro &livro : {Caixa, ContaCorrente}) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select first 1 %1, %2 from %3 where %4 = :PTIPO and %5 = :PCODIGO order by %1, %2")
                     .arg(coluna(livro, "DATA"), coluna(livro, "SEQ"), QLatin1String(livro.tabela), coluna(livro, "RECLOCPRO"),
                          coluna(livro, "CODIGO")));
        q.setParam(QStringLiteral("PTIPO"), recLocPro);
        q.setParam(QStringLiteral("PCODIGO"), codigo);
        q.open();
        if (q.eof())
            continue;
        const QVariant data = q.value(0);
        const QVariant seq = q.value(1);
        q.close();
        q.setSql(QStringLiteral("delete from %1 where %2 = :PDATA and %3 = :PSEQ")
                     .arg(QLatin1String(livro.tabela), coluna(livro, "DATA"), coluna(livro, "SEQ")));
        q.setParam(QStringLiteral("PDATA"), data);
        q.setParam(QStringLiteral("PSEQ"), seq);
        q.execSql();
        ++excluidas;
    }
    return excluidas;
}
