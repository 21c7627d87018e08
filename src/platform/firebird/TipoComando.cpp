#include "platform/firebird/TipoComando.h"

#include "platform/firebird/StatusMotor.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QVariant>

#include <algorithm>

#include <ibase.h>

namespace TipoComando {
namespace {

// ":NOME" outside quotes becomes "?", as the driver binds it.
QString ComMarcadores(const QString &sql)
{
    QString saida;
    QChar aspa;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!aspa.isNull()) {
            saida += c;
            if (c == aspa)
                aspa = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspa = c;
            saida += c;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            ++i;
            while (i < sql.size() && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_')))
                ++i;
            --i;
            saida += QLatin1Char('?');
            continue;
        }
        saida += c;
    }
    return saida;
}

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
        if (da->sqld > da->sqln) {
            n = da->sqld;
            continue;
        }
        for (short i = 0; i < da->sqld; ++i) {
            const XSQLVAR &v = da->sqlvar[i];
            colunas.append({Nome(v.relname, v.relname_length), Nome(v.sqlname, v.sqlname_length),
                            Nome(v.aliasname, v.aliasname_length)});
        }
        return true;
    }
}

// The first code of a refusal and the texts that go with it.
void Codigo(const ISC_STATUS *status, Resultado &r)
{
    if (status[0] != isc_arg_gds)
        return;
    r.codigo = long(status[1]);
    for (const ISC_STATUS *p = status + 2; *p == isc_arg_string || *p == isc_arg_cstring;) {
        if (*p == isc_arg_string) {
            r.argumentos << QString::fromUtf8(reinterpret_cast<const char *>(p[1])).trimmed();
            p += 2;
        } else {
            r.argumentos << QString::fromUtf8(reinterpret_cast<const char *>(p[2]), int(p[1])).trimmed();
            p += 3;
        }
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
            const short tamanho = short(isc_vax_integer(resposta + 1, 2));
            switch (isc_vax_integer(resposta + 3, tamanho)) {
            case isc_info_sql_stmt_select:
                r.tipo = Tipo::Select;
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
    isc_rollback_transaction(outro, &transacao);
    return r;
}

} // namespace TipoComando
