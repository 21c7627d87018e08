/*
 * Classifies an SQL text by having the engine prepare it and then asking for the statement type.
 * Ler rewrites named parameters with ComMarcadores, starts a transaction on the connection's own
 * attachment, allocates and prepares a statement, then branches: a refusal goes through Codigo, a
 * plain select through Descrever, and other types only set r.tipo. Statement and transaction are
 * released below the branches, so a branch added there must fall through to that point rather than
 * return.
 */
#include "platform/firebird/TipoComando.h"

#include "platform/firebird/StatusMotor.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QVariant>

#include <algorithm>

#include <ibase.h>

namespace TipoComando {
namespace {

// ":NOME" outside quotes and comments becomes "?", as the driver binds it;
// the engine ends a "--" comment at a line feed or a carriage return.
QString ComMarcadores(const QString &sql)
{
    QString saida;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        qsizetype fim = -1;
        // A doubled quote needs no case of its own: 'it''s :x' reads as two quoted pieces side by
        // side, so :x stays text.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            fim = sql.indexOf(c, i + 1);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            fim = i + 2;
            while (fim < n && sql.at(fim) != QLatin1Char('\n') && sql.at(fim) != QLatin1Char('\r'))
                ++fim;
            // Back to the comment's last character; the line end itself is copied by the next turn
            // of the loop.
            --fim;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            fim = sql.indexOf(QLatin1String("*/"), i + 2);
            if (fim >= 0)
                ++fim;
        } else if (c == QLatin1Char(':') && i + 1 < n && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            ++i;
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_')))
                ++i;
            // The for loop advances i again: in "a=:ID+1" the scan stops on "+", which would be
            // lost without this step back.
            --i;
            saida += QLatin1Char('?');
            continue;
        } else {
            saida += c;
            continue;
        }
        // A quote or comment goes as it stands, to its end.
        const qsizetype ate = fim < 0 ? n - 1 : fim;
        // An unclosed quote or block comment leaves fim at -1 and is copied through to the end of
        // the text.
        saida += QStringView(sql).mid(i, ate - i + 1);
        i = ate;
    }
    return saida;
}

// The name comes with its own length instead of relying on a terminator. The clamp keeps the read
// within 32 bytes and turns a negative length into an empty name.
QString Nome(const char *texto, short tamanho)
{
    return QString::fromUtf8(texto, std::clamp<int>(tamanho, 0, 32)).trimmed();
}

// The output columns of a prepared statement with their origins.
bool Descrever(ISC_STATUS *status, isc_stmt_handle &comando, QList<Coluna> &colunas)
{
    short n = 16;
    for (;;) {
        QByteArray memoria(XSQLDA_LENGTH(n), '\0');
        auto *da = reinterpret_cast<XSQLDA *>(memoria.data());
        da->version = SQLDA_VERSION1;
        da->sqln = n;
        if (isc_dsql_describe(status, &comando, SQL_DIALECT_V6, da))
            return false;
        // sqld is how many columns the statement has, sqln how many there was room for: 40 against
        // 16 rebuilds the area with n = 40 and describes again.
        if (da->sqld > da->sqln) {
            n = da->sqld;
            continue;
        }
        for (short i = 0; i < da->sqld; ++i) {
            const XSQLVAR &v = da->sqlvar[i];
            // The low bit of sqltype only says that the column may be null, so it is masked off
            // before the comparison.
            colunas.append({Nome(v.relname, v.relname_length), Nome(v.sqlname, v.sqlname_length),
                            Nome(v.aliasname, v.aliasname_length), (v.sqltype & ~1) == SQL_BLOB});
        }
        return true;
    }
}

// The codes of a refusal with the texts that go with each; the first is
// the refusal's own.
void Codigo(const ISC_STATUS *status, Resultado &r)
{
    // The vector has no count, only isc_arg_end. Entries take two slots, except isc_arg_cstring
    // with three (tag, length, pointer); a wrong step would read data as tags.
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        switch (*p) {
        case isc_arg_gds:
            r.codigos.append(std::pair<long, QStringList>(long(p[1]), QStringList()));
            p += 2;
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state:
            if (*p == isc_arg_string && !r.codigos.isEmpty())
                r.codigos.last().second << QString::fromUtf8(reinterpret_cast<const char *>(p[1])).trimmed();
            p += 2;
            break;
        case isc_arg_cstring:
            if (!r.codigos.isEmpty())
                r.codigos.last().second << QString::fromUtf8(reinterpret_cast<const char *>(p[2]), int(p[1])).trimmed();
            p += 3;
            break;
        default:
            p += 2;
            break;
        }
    }
    if (!r.codigos.isEmpty()) {
        r.codigo = r.codigos.first().first;
        r.argumentos = r.codigos.first().second;
    }
}

} // namespace

Resultado Ler(const QSqlDatabase &db, const QString &sql)
{
    Resultado r;
    const QVariant v = db.isOpen() ? db.driver()->handle() : QVariant();
    if (v.metaType() != QMetaType::fromType<isc_db_handle>()) {
        r.erro = QStringLiteral("banco de dados fechado");
        return r;
    }
    isc_db_handle banco = v.value<isc_db_handle>();
    ISC_STATUS_ARRAY status;
    isc_tr_handle transacao = 0;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
    // Straight to the engine: the program's isc_start_transaction keeps the
    // last start of each attachment for the transactions the driver opens.
    struct
    {
        // The fields follow the order isc_start_multiple reads for each database: attachment,
        // length of the parameter block, the block.
        isc_db_handle *banco;
        int tamanho;
        const char *tpb;
    } teb{&banco, int(sizeof tpb), tpb};
    if (isc_start_multiple(status, &transacao, 1, &teb)) {
        r.erro = TextoStatusMotor(status);
        return r;
    }
    isc_stmt_handle comando = 0;
    const QByteArray texto = ComMarcadores(sql).toUtf8();
    if (isc_dsql_allocate_statement(status, &banco, &comando)
        || isc_dsql_prepare(status, &transacao, &comando, 0, texto.constData(), SQL_DIALECT_V6, nullptr)) {
        Codigo(status, r);
        r.erro = TextoStatusMotor(status);
    } else {
        const char pedido[] = {isc_info_sql_stmt_type};
        char resposta[16] = {};
        if (isc_dsql_sql_info(status, &comando, sizeof pedido, pedido, sizeof resposta, resposta) == 0
            && resposta[0] == isc_info_sql_stmt_type) {
            // The reply is an item byte, a two-byte length, then the value: with a length of 4,
            // the type is the integer in bytes 3 to 6.
            const short tamanho = short(isc_vax_integer(resposta + 1, 2));
            switch (isc_vax_integer(resposta + 3, tamanho)) {
            case isc_info_sql_stmt_select:
                r.tipo = Tipo::Select;
                // Columns are appended only once a describe succeeds, so a result left as Select
                // has its full list.
                if (!Descrever(status, comando, r.colunas)) {
                    r.tipo = Tipo::Invalido;
                    r.erro = TextoStatusMotor(status);
                }
                break;
            case isc_info_sql_stmt_select_for_upd:
                r.tipo = Tipo::SelectComTrava;
                break;
            default:
                r.tipo = Tipo::Outro;
                break;
            }
        } else {
            r.erro = TextoStatusMotor(status);
        }
    }
    ISC_STATUS_ARRAY outro;
    if (comando)
        isc_dsql_free_statement(outro, &comando, DSQL_drop);
    // Nothing was executed, so the rollback has no work to undo and just ends the transaction.
    isc_rollback_transaction(outro, &transacao);
    return r;
}

} // namespace TipoComando
