/*
 * Parses the compiled municipality list once, looks codes up in it, and uses it to fill
 * CIDADE_IBGE and the missing codes of CIDADES on a database where the reference table is still
 * empty. CidadesIbge supplies the parsed list to both the look-up and the fill. The fill indexes
 * it by state and simplified name, with NomeComparavelIbge applied to both sides so that spelling
 * differences in accents or punctuation don't matter. Everything the fill writes belongs to one
 * transaction, and a failure is logged rather than passed on.
 */
#include "common/data/CidadesIbge.h"

#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/log/Diagnostico.h"

#include <QHash>

#include <algorithm>

const QList<CidadeIbge> &CidadesIbge()
{
    // Parsed on the first call and kept for the life of the program; C++ makes this initialisation
    // run once even if threads call together. The returned reference therefore stays valid.
    static const QList<CidadeIbge> lista = [] {
        QList<CidadeIbge> cidades;
        const QStringList linhas = QString::fromUtf8(DadosCidadesIbge).split(u'\n', Qt::SkipEmptyParts);
        cidades.reserve(linhas.size());
        for (const QString &linha : linhas) {
            const QStringList colunas = linha.split(u'\t');
            // A line without exactly three columns is dropped silently, so a missing or extra tab
            // in the data makes that municipality disappear.
            if (colunas.size() == 3)
                cidades.append({colunas[0], colunas[1], colunas[2]});
        }
        return cidades;
    }();
    return lista;
}

std::optional<CidadeIbge> CidadeIbgeDoCodigo(const QString &codigo)
{
    const QString procurado = codigo.trimmed();
    const QList<CidadeIbge> &lista = CidadesIbge();
    // The binary search relies on the list being in ascending code order. Codes are compared as
    // text, which agrees with numeric order because they all have seven digits.
    const auto i = std::lower_bound(lista.cbegin(), lista.cend(), procurado,
                                    [](const CidadeIbge &c, const QString &v) { return c.codigo < v; });
    // lower_bound stops at the first code not below the one sought, so equality must still be
    // checked: "1100020" lands on 1100023 and gives nothing. The six-digit "110001" lands on
    // 1100015 and gives nothing either.
    if (i == lista.cend() || i->codigo != procurado)
        return std::nullopt;
    return *i;
}

QString NomeComparavelIbge(const QString &nome)
{
    QString s;
    // Form D splits an accented letter into the plain letter and a combining mark, and the mark is
    // then dropped because it is neither letter nor number. "São Luís" becomes "SAOLUIS" and
    // "Espigão D'Oeste" becomes "ESPIGAODOESTE".
    for (const QChar c : nome.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber())
            s += c.toUpper();
    return s;
}

// Returns the counts of what was committed; both are zero when the table already had rows and when
// the fill failed, so the result alone does not tell these cases apart.
PreenchimentoIbge PreencherCidadesIbge(const QSqlDatabase &db)
{
    PreenchimentoIbge feito;
    try {
        Transacao t(db);
        SqlQuery q(db);
        // Asks for one row at most, since only the presence of rows matters. The check is made
        // inside the transaction that does the inserts.
        q.setSql(QStringLiteral("select first 1 1 from CIDADE_IBGE"));
        q.open();
        if (!q.eof())
            return feito;
        q.close();
        q.setSql(QStringLiteral("insert into CIDADE_IBGE (MUNICIPIO, IBGE, CODIGO, CIDADE, UF) values (:M, :I, :C, :N, :U)"));
        // The state and matching name of each municipality; a name twice in a state matches neither.
        QHash<QString, QString> porNome;
        for (const CidadeIbge &c : CidadesIbge()) {
            q.setParam(QStringLiteral("M"), c.codigo);
            q.setParam(QStringLiteral("I"), c.codigo);
            // The first six of the seven digits: 1100015 is stored as 110001.
            q.setParam(QStringLiteral("C"), c.codigo.left(6));
            q.setParam(QStringLiteral("N"), c.nome);
            q.setParam(QStringLiteral("U"), c.uf);
            q.execSql();
            ++feito.municipios;
            // The state is part of the key because names repeat between states; Bom Jesus, for
            // instance, is in PI, RN, PB, SC and RS.
            const QString chave = c.uf + u'|' + NomeComparavelIbge(c.nome);
            // A repeated name is blanked, not removed: the key stays, so a third occurrence also
            // finds it and remains blank instead of being taken as unique.
            porNome.insert(chave, porNome.contains(chave) ? QString() : c.codigo);
        }
        SqlQuery cidades(db);
        cidades.setSql(QStringLiteral("select CI_CODIGO, CI_NOME, CI_ESTADO from CIDADES "
                                      "where CI_CODIBGE is null or trim(CI_CODIBGE) = ''"));
        cidades.open();
        // Matches are gathered first and written after the query is closed, so CIDADES is not
        // updated while it is still being read.
        QList<std::pair<int, QString>> codigos;
        for (; !cidades.eof(); cidades.next()) {
            // value() gives an empty string for an unknown key, the same as a blanked duplicate,
            // so the one test below skips both. The state is trimmed and put in upper case to
            // agree with the list's form.
            const QString codigo = porNome.value(cidades.asString(QStringLiteral("CI_ESTADO")).trimmed().toUpper() + u'|'
                                                 + NomeComparavelIbge(cidades.asString(QStringLiteral("CI_NOME"))));
            if (!codigo.isEmpty())
                codigos.append({cidades.asInteger(QStringLiteral("CI_CODIGO")), codigo});
        }
        cidades.close();
        q.setSql(QStringLiteral("update CIDADES set CI_CODIBGE = :I where CI_CODIGO = :C"));
        for (const auto &[cidade, codigo] : codigos) {
            q.setParam(QStringLiteral("I"), codigo);
            q.setParam(QStringLiteral("C"), cidade);
            // Adds the rows the update reports, so the total counts rows changed, not matches
            // found.
            feito.cidades += q.execSql();
        }
        // The reference rows and the city codes become permanent together. If only the first part
        // were kept, the next start would find the table filled and never code the cities.
        t.commit();
    } catch (const std::exception &e) {
        // Another workstation filled it meanwhile, or the database refused: the program starts all the same.
        qCWarning(velqBanco) << "CIDADE_IBGE não foi preenchida:" << e.what();
        // An empty result instead of feito, whose counts may already have grown for inserts that
        // were not committed.
        return {};
    }
    return feito;
}
