/*
 * Copies eight paired personal fields from a client row to the linked prospect row, or the other
 * way round. Both entry points run the same routine and differ only in the constant that supplies
 * table and column names. The routine reads the source row, finds the target through the link held
 * on either side, then writes the filled fields in one update. Values come from the database, so
 * an edit must be stored before the call to be copied.
 */
#include "common/data/ClienteInteressado.h"

#include "platform/data/SqlQuery.h"

#include <QStringList>

namespace {

// The paired fields, client first.
constexpr std::pair<const char *, const char *> Campos[] = {
    {"CL_NOME", "IN_NOME"},     {"CL_CPF", "IN_CPF"}, {"CL_ENDERECORES", "IN_ENDERECO"}, {"CL_NASCIMENTO", "IN_NASCIMENTO"},
    {"CL_RG", "IN_RG"},         {"CL_EMAIL", "IN_EMAIL"}, {"CL_FONERES", "IN_FONE"},   {"CL_CELULAR", "IN_CELULAR"},
};

// One direction of the copy.
struct Sentido
{
    // These names are joined straight into the SQL text, so they must stay fixed identifiers; only
    // codes and field values travel as parameters.
    const char *origem;         // table read
    const char *chaveOrigem;
    const char *marca;          // "S" when the source names its other record
    const char *outro;          // the other record's code in the source
    const char *destino;        // table written
    const char *chaveDestino;
    const char *marcaVolta;     // the same pair in the target, pointing back
    const char *volta;
    bool origemCliente;
    // The named record counts only with the mark set; from the prospect side
    // it also counts when a record points back.
    bool outroSemMarcaComVolta;
};

constexpr Sentido ClienteParaInteressado{"CLIENTES", "CL_CODIGO", "CL_INTERESSADOCADASTRADO", "CL_INTERESSADOCODIGO",
                                         "INTERESSADOS", "IN_CODIGO", "IN_CLIENTECADASTRADO", "IN_CLIENTE", true, false};
constexpr Sentido InteressadoParaCliente{"INTERESSADOS", "IN_CODIGO", "IN_CLIENTECADASTRADO", "IN_CLIENTE",
                                         "CLIENTES", "CL_CODIGO", "CL_INTERESSADOCADASTRADO", "CL_INTERESSADOCODIGO", false, true};

QString L(const char *texto)
{
    return QString::fromLatin1(texto);
}

void Copiar(const QSqlDatabase &db, const Sentido &s, const QString &codigoTexto)
{
    if (codigoTexto.trimmed().isEmpty())
        return;
    const int codigo = codigoTexto.trimmed().toInt();

    // The link columns are read together with the data, so one select serves both finding the
    // target and copying.
    QStringList colunas{L(s.marca), L(s.outro)};
    for (const auto &[cliente, interessado] : Campos)
        colunas << L(s.origemCliente ? cliente : interessado);
    SqlQuery origem(db);
    origem.setSql(QStringLiteral("select ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" from ") + L(s.origem)
                  + QStringLiteral(" where ") + L(s.chaveOrigem) + QStringLiteral(" = :PCODIGO"));
    origem.setParam(QStringLiteral("PCODIGO"), codigo);
    origem.open();
    if (origem.eof())
        return;

    // The link may be recorded only in the target table, so a row there that is marked and names
    // this code is looked up too; 0 stands for none.
    SqlQuery volta(db);
    volta.setSql(QStringLiteral("select first 1 ") + L(s.chaveDestino) + QStringLiteral(" from ") + L(s.destino)
                 + QStringLiteral(" where ") + L(s.marcaVolta) + QStringLiteral(" = 'S' and ") + L(s.volta)
                 + QStringLiteral(" = :PCODIGO"));
    volta.setParam(QStringLiteral("PCODIGO"), codigo);
    volta.open();
    const int p2 = volta.eof() ? 0 : volta.value(0).toInt();

    const bool marcado = origem.asString(L(s.marca)) == QLatin1String("S");
    const int outro = origem.asInteger(L(s.outro));
    // With the mark unset, other code 7 and row 12 pointing back, a prospect source gives p1 = 7
    // and p2 = 12, so both clients are written; a client source gives p1 = 0 and only prospect 12
    // is written.
    const int p1 = outro > 0 && (marcado || (s.outroSemMarcaComVolta && p2 > 0)) ? outro : 0;
    if (p1 <= 0 && p2 <= 0)
        return;

    QStringList sets;
    QList<std::pair<QString, QVariant>> valores;
    for (const auto &[cliente, interessado] : Campos) {
        const QVariant valor = origem.value(L(s.origemCliente ? cliente : interessado));
        // A blank source field is left out of the update, so it never erases what the target
        // already holds.
        if (valor.isNull() || valor.toString().trimmed().isEmpty())
            continue;
        const QString alvo = L(s.origemCliente ? interessado : cliente);
        // The parameter takes its name from the target column, as in "IN_EMAIL = :PIN_EMAIL"; the
        // column prefixes keep it apart from PP1 and PP2.
        sets << alvo + QStringLiteral(" = :P") + alvo;
        valores.append({QStringLiteral("P") + alvo, valor});
    }
    // With no field to copy, the update would have an empty set list and be invalid SQL.
    if (sets.isEmpty())
        return;
    SqlQuery gravar(db);
    gravar.setSql(QStringLiteral("update ") + L(s.destino) + QStringLiteral(" set ") + sets.join(QStringLiteral(", "))
                  + QStringLiteral(" where ") + L(s.chaveDestino) + QStringLiteral(" = :PP1 or ") + L(s.chaveDestino)
                  + QStringLiteral(" = :PP2"));
    for (const auto &[nome, valor] : valores)
        gravar.setParam(nome, valor);
    gravar.setParam(QStringLiteral("PP1"), p1);
    gravar.setParam(QStringLiteral("PP2"), p2);
    gravar.execSql();
}

} // namespace

void AtualizarInteressadoPeloCliente(const QSqlDatabase &db, const QString &Cliente)
{
    Copiar(db, ClienteParaInteressado, Cliente);
}

void AtualizarClientePeloInteressado(const QSqlDatabase &db, const QString &Interessado)
{
    Copiar(db, InteressadoParaCliente, Interessado);
}
