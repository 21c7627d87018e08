// The report chains: their SQL, parameters, money formats and the calculated
// fields the reports print (contract values, phones, holders, offer, key and
// prospect words, the sale month).
#include "common/data/UDMReport.h"
#include "common/data/QuadrosRelatorio.h"

#include "common/library/FuncoesData.h"
#include "common/library/PalavrasCodigo.h"
#include "common/data/SqlContratos.h"
#include "common/data/TaxaAdministracao.h"
#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"

#include <QRegularExpression>
#include <QSet>

#include <exception>
#include <string_view>
#include <stdexcept>

using ds::DataSet;
using ds::FieldType;

namespace {

// Decodes as UTF-8 because some statements carry accented literals, such as 'Não' in
// cds_relLocacoesGarantia. QLatin1String would turn each accented letter into two wrong ones, so
// it is kept for aliases, table names and other plain ASCII pieces.
QString sql(const char *texto)
{
    return QString::fromUtf8(texto);
}

// A contract's report row: the columns of JuncoesContrato's tables.
const char *const ColunasContrato =
    "IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_ENDERECOCOMPL, IM.IM_REFERENCIA, IM.IM_PROPIETARIO, "
    "CL.CL_CODIGO, CL.CL_NOME, CL.CL_CPF, CL.CL_CNPJ, CL.CL_TIPOPESSOA, CL.CL_FONERES, CL.CL_FONECOM, CL.CL_CELULAR, "
    "CL.CL_EMAIL, CL2.CL_CODIGO, CL2.CL_NOME, CL2.CL_CPF, CL2.CL_CNPJ, CL2.CL_TIPOPESSOA, CL2.CL_FONERES, "
    "CL2.CL_FONECOM, CL2.CL_CELULAR, CL2.CL_EMAIL, CL2.CL_TAXACONTRATO, CL2.CL_TAXAADM, ID.ID_CODIGO, ID.ID_INDICE, "
    "CI.CI_CODIGO, CI.CI_NOME, CI.CI_ESTADO, CD.CD_CODIGO, CD.CD_NOME, AD.AD_CODIGO, AD.AD_NOME, AC.AC_CODIGO, "
    "AC.AC_NOME, AC.AC_SIGLA, GO.GO_CODIGO, GO.GO_DESCRICAO, GO.GO_SIGLA, CL3.CL_CODIGO, CL3.CL_NOME";
const char *const MascaraCep = "99999-999;0;_";
// Ten digits as "(19) 3222-3333", eleven as "(19) 93222-3333".
const char *const MascaraFone = "(99) c999-9999;0;_";
const char *const MascaraCelular = "!(99) c 9999-9999;0;_";
// The receipt queries reach LO through a left outer join, so a receipt whose contract is not found
// also has a null end date and shows as 'NORMAL'.
const char *const Situacao = "case when LO.LO_DATAFIMLOCACAO is null then 'NORMAL' else 'ENCERRADA' end as SITUACAO";

// A receipt (alias %1, table %2) with its contract and the contract's joins.
QString sqlRecibo(const char *alias, const char *tabela, const char *imovel, const char *dono, const char *fim,
                  const char *extraColunas = "")
{
    // DISTINCT works on the whole row, not just on the code in parentheses: two rows fold only
    // when all their columns agree. With alias RL and table RECIBLOC the text begins "select
    // DISTINCT (RL.RL_CODIGO) AS COD, RL.*, LO.*" and reads "from RECIBLOC RL". The five pieces go
    // in with one arg call, so a percent sign inside an inserted piece is not taken for a marker.
    // `fim` is appended after the contract's joins and may hold more joins, a where or an order
    // by.
    return QStringLiteral("select DISTINCT (%1.%1_CODIGO) AS COD, %1.*, LO.*, %3, %4%5 from %2 %1 "
                          "left outer join LOCACOES LO on LO.LO_CODIGO = %1.%1_LOCACAO")
               .arg(QLatin1String(alias), QLatin1String(tabela), sql(ColunasContrato), sql(Situacao), sql(extraColunas))
           + JuncoesContrato(imovel, dono) + u' ' + sql(fim);
}

// The same columns, in the same order and under the same names, for the
// receipts whose codes the table LR (column CODIGO) holds: one row each, no
// DISTINCT over the wide rows.
QString sqlRecibosDe(const QString &codigos, const char *alias, const char *tabela, const char *imovel, const char *dono,
                     const char *extraColunas)
{
    // The text is built from two templates, each with its own numbering: %2 is the contract's
    // columns in the first and the receipt table in the second. `codigos` is joined by plain
    // concatenation, so percent signs in it stay untouched. It must be a table expression that
    // ends up under the alias LR with a column CODIGO. With no DISTINCT here, a code that LR holds
    // twice gives its receipt twice, and a code without a receipt gives no row.
    return QStringLiteral("select %1.%1_CODIGO AS COD, %1.*, LO.*, %2, %3%4 from ")
               .arg(QLatin1String(alias), sql(ColunasContrato), sql(Situacao), sql(extraColunas))
           + codigos
           + QStringLiteral(" join %2 %1 on %1.%1_CODIGO = LR.CODIGO left outer join LOCACOES LO on LO.LO_CODIGO = %1.%1_LOCACAO")
                 .arg(QLatin1String(alias), QLatin1String(tabela))
           + JuncoesContrato(imovel, dono);
}

QString sqlLocacoes()
{
    // LOCACOESGRUPOS and FIADLOC can match several rows of one contract: two groups and three
    // guarantors make six. None of their columns is selected, so DISTINCT folds those copies
    // again. Selecting an LG or FL column would bring the repeated contracts back. The ordering
    // column CI.CI_NOME must stay in the select list, because a distinct query can order only by
    // what it selects.
    return QStringLiteral("select distinct LO.*, ") + sql(ColunasContrato)
           + QStringLiteral(", BAIMOV.BA_NOME, CIIMOV.CI_NOME, CIIMOV.CI_ESTADO, BN.BN_CODIGO, BN.BN_DESCRICAO from LOCACOES LO")
           + JuncoesContrato()
           + sql(" left outer join BAIRROS BAIMOV on BAIMOV.BA_CODIGO = IM.IM_BAIRRO "
                 "left outer join CIDADES CIIMOV on CIIMOV.CI_CODIGO = BAIMOV.BA_CIDADE "
                 "left outer join BANCOS BN on BN.BN_CODIGO = LO.LO_BANCO "
                 "left outer join LOCACOESGRUPOS LG on LG.LG_LOCACAO = LO.LO_CODIGO "
                 "left outer join FIADLOC FL on FL.FL_LOCACAO = LO.LO_CODIGO "
                 "order by CI.CI_NOME");
}

// The joins the special contract filter's criteria name, beyond the contract's own.
const char *const JuncoesFiltroEspecial =
    "left outer join LOCACOESGRUPOS LG on LG.LG_LOCACAO = LO.LO_CODIGO "
    "left outer join FIADLOC FL on FL.FL_LOCACAO = LO.LO_CODIGO "
    "left outer join IMOVELPARTICIPANTES IP on IP.IP_IMOVEL = LO.LO_IMOVEL ";

// An owner receipt made by the run names no property: it is the contract's.
const char *const ImovelReciboProprietario = "coalesce(RP.RP_IMOVEL, LO.LO_IMOVEL)";

} // namespace

QString SqlQuadroRecibosProprietario()
{
    // The text ends in the filter's joins, with neither where nor order by, so a condition added
    // behind it has to bring its own "where". The tenant's counterpart, SqlQuadroRecibosLocatario,
    // already ends inside a where.
    return sqlRecibo("RP", "RECIBPRO", ImovelReciboProprietario, "RP.RP_PROPIETARIO", JuncoesFiltroEspecial, ", CL2.CL_TIPOPGTO");
}

QString SqlQuadroRecibosLocatario()
{
    // The text ends in a where, so further conditions continue it with "and". The coalesce keeps
    // contracts whose LO_EXCLUIDA is null, and receipts without a contract, which a bare <> 'S'
    // would drop. The temporary QByteArray lives until the end of the full expression, so the
    // pointer from constData() stays valid while sqlRecibo copies the text.
    return sqlRecibo("RL", "RECIBLOC", "LO.LO_IMOVEL", "IM.IM_PROPIETARIO",
                     (QByteArray(JuncoesFiltroEspecial) + "where coalesce(LO.LO_EXCLUIDA, 'N') <> 'S'").constData(), ", CL.CL_TIPOPGTO");
}

QString SqlRecibosProprietarioDe(const QString &codigos)
{
    // The extra column and the property and owner expressions must stay equal to those of
    // SqlQuadroRecibosProprietario. The two texts promise the same columns in the same order, and
    // a column added to just one of them would shift the names of the repeated ones.
    return sqlRecibosDe(codigos, "RP", "RECIBPRO", ImovelReciboProprietario, "RP.RP_PROPIETARIO", ", CL2.CL_TIPOPGTO");
}

QString SqlRecibosLocatarioDe(const QString &codigos)
{
    // Kept in step with SqlQuadroRecibosLocatario in the same way. The filter on LO_EXCLUIDA is
    // not repeated here: whoever fills LR decides which receipts appear.
    return sqlRecibosDe(codigos, "RL", "RECIBLOC", "LO.LO_IMOVEL", "IM.IM_PROPIETARIO", ", CL.CL_TIPOPGTO");
}

namespace {

// Where each character of a statement lies at its own level: outside
// parentheses and quoted literals or names.
QList<bool> NivelProprio(const QString &sql)
{
    // One flag for each character, false until the scan proves it lies at the outer level. The
    // parentheses and quotes themselves stay false. In "a (b) c" the flags are true for "a " and "
    // c" and false for "(b)". SemJuncoesNaoUsadas asks these flags whether a "join" or "where" it
    // found belongs to the statement itself or to something nested.
    QList<bool> proprio(sql.size(), false);
    int nivel = 0;
    QChar aspa;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!aspa.isNull()) {
            // Only the same kind of quote closes a literal, so an apostrophe inside a quoted name
            // is ordinary text. A doubled quote, as in 'D''Avila', closes the literal and opens it
            // again at once, which leaves both halves marked as quoted.
            if (c == aspa)
                aspa = QChar();
            continue;
        }
        // Quotes are looked at before parentheses, and quoted characters never reach this point,
        // so a parenthesis inside a literal does not change the level.
        if (c == u'\'' || c == u'"')
            aspa = c;
        else if (c == u'(')
            ++nivel;
        else if (c == u')' && nivel > 0)
            --nivel;
        else
            proprio[i] = nivel == 0;
    }
    return proprio;
}

// The words a condition may hold besides aliased columns and parameters.
bool PalavraDaLinguagem(const QString &palavra)
{
    // A bare word missing from this set is taken for a column without an alias, and then
    // SemJuncoesNaoUsadas returns its text unchanged. A missing word therefore costs the
    // shortening, not the result. Adding a word that is also used as a bare column name would be
    // worse: the join that column depends on could be dropped unnoticed.
    static const QSet<QString> palavras = {
        QStringLiteral("AND"),      QStringLiteral("OR"),        QStringLiteral("NOT"),          QStringLiteral("IS"),
        QStringLiteral("NULL"),     QStringLiteral("LIKE"),      QStringLiteral("IN"),           QStringLiteral("BETWEEN"),
        QStringLiteral("CONTAINING"), QStringLiteral("STARTING"), QStringLiteral("WITH"),        QStringLiteral("UPPER"),
        QStringLiteral("LOWER"),    QStringLiteral("COALESCE"),  QStringLiteral("CAST"),         QStringLiteral("AS"),
        QStringLiteral("DATE"),     QStringLiteral("TIMESTAMP"), QStringLiteral("INTEGER"),      QStringLiteral("VARCHAR"),
        QStringLiteral("CHAR"),     QStringLiteral("NUMERIC"),   QStringLiteral("ESCAPE"),       QStringLiteral("TRIM"),
        QStringLiteral("EXTRACT"),  QStringLiteral("FROM"),      QStringLiteral("YEAR"),         QStringLiteral("MONTH"),
        QStringLiteral("DAY"),      QStringLiteral("CURRENT_DATE"), QStringLiteral("TRUE"),      QStringLiteral("FALSE"),
    };
    return palavras.contains(palavra.toUpper());
}

// The aliases a text names ("CL2" in "CL2.CL_NOME"), upper-case; false when
// it names a column without one.
bool AliasesNomeados(const QString &texto, QSet<QString> &aliases)
{
    // The order of the alternatives matters: quoted literals and names are consumed whole first,
    // so words inside them are not seen. Then come words, with an optional leading colon for
    // parameters and an optional dot caught in group 1, and last numbers. In "CL2.CL_NOME = :P"
    // the matches are "CL2." (an alias), "CL_NOME" (skipped, it follows a dot) and ":P" (a
    // parameter).
    static const QRegularExpression palavra(QStringLiteral("'[^']*'|\"[^\"]*\"|:?[A-Za-z_][A-Za-z0-9_$]*(\\s*\\.)?|\\d+(\\.\\d+)?"));
    for (auto it = palavra.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        const QString t = m.captured();
        const QChar inicio = t.front();
        if (inicio == u'\'' || inicio == u'"' || inicio == u':' || inicio.isDigit())
            continue;
        const qsizetype antes = m.capturedStart() - 1;
        if (antes >= 0 && texto.at(antes) == u'.')
            continue;  // the column after an alias
        // Group 1 holds the dot, so a filled group means the word is an alias; "CL2 ." with a
        // space before the dot also gives "CL2" after trimming. A word without a dot must be part
        // of the language, otherwise nobody can tell which table it belongs to and the caller has
        // to give up. `aliases` may already hold some entries by then.
        if (!m.captured(1).isEmpty())
            aliases.insert(t.left(t.indexOf(u'.')).trimmed().toUpper());
        else if (!PalavraDaLinguagem(t))
            return false;
    }
    return true;
}

} // namespace

// Takes a statement from its "from" on and removes the left outer joins whose alias nothing else
// names. Such a join can only repeat rows, so the result is the same set of rows but possibly with
// fewer duplicates: the caller needs a DISTINCT, as LerValoresContratos has. The select list is
// not seen here, so the caller must select from the first table only. Whatever does not fit the
// expected shape comes back unchanged.
QString SemJuncoesNaoUsadas(const QString &deOnde)
{
    // The longer forms stand before the bare "join", so that a match starts at "left" or "inner".
    // Otherwise those words would be left at the end of the previous join's text.
    static const QRegularExpression juncao(QStringLiteral("\\b(left\\s+outer\\s+join|inner\\s+join|join)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    // One join must read as kind, table, alias, "on" and condition. A joined subselect or a join
    // without an alias does not match, and then the whole text stays as it was. The dot also
    // matches line breaks, so a condition may run over several lines.
    static const QRegularExpression partes(
        QStringLiteral("^\\s*(left\\s+outer\\s+join|inner\\s+join|join)\\s+\\w+\\s+(\\w+)\\s+on\\s+(.+?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The first table must come alone and with an alias, as in "from LOCACOES LO". A list of
    // tables separated by commas does not match and stops the shortening.
    static const QRegularExpression origem(QStringLiteral("^\\s*from\\s+\\w+\\s+(\\w+)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    const QList<bool> proprio = NivelProprio(deOnde);
    // Positions count from the start of deOnde. They remain valid for matches found in
    // deOnde.left(...), since cutting the end moves nothing.
    const auto propria = [&proprio](const QRegularExpressionMatch &m) { return proprio.value(m.capturedStart()); };

    // The joins end at the first "where" of the statement itself, or at the end of the text when
    // there is none. A "where" inside a parenthesised subselect is passed over.
    qsizetype fimJuncoes = deOnde.size();
    for (auto it = where.globalMatch(deOnde); it.hasNext();) {
        const auto m = it.next();
        if (propria(m)) {
            fimJuncoes = m.capturedStart();
            break;
        }
    }
    // The start of each join, closed by the end of the joins: n joins give n + 1 cuts, and join i
    // is the text between cuts i and i + 1. The closing cut is there even without joins, so
    // constFirst() below is valid and then marks the end of the "from" part.
    QList<qsizetype> cortes;
    for (auto it = juncao.globalMatch(deOnde.left(fimJuncoes)); it.hasNext();) {
        const auto m = it.next();
        if (propria(m))
            cortes << m.capturedStart();
    }
    cortes << fimJuncoes;
    const auto primeira = origem.match(deOnde.left(cortes.constFirst()));
    if (!primeira.hasMatch())
        return deOnde;

    // One join of the text, cut out so that it can be put back letter for letter.
    struct Juncao
    {
        // Runs up to the next cut and so includes its trailing space, which keeps the pieces apart
        // when they are joined again.
        QString texto;
        QString alias;
        bool opcional;  // a left outer join
        // The aliases its condition names, upper-case. Its own is normally among them, along with
        // those of the earlier joins it hangs on.
        QSet<QString> usa;
    };
    QList<Juncao> juncoes;
    for (qsizetype i = 0; i + 1 < cortes.size(); ++i) {
        const QString texto = deOnde.mid(cortes.at(i), cortes.at(i + 1) - cortes.at(i));
        const auto m = partes.match(texto);
        // Of the three kinds that can match, only "left outer join" begins with an "l". When the
        // pattern failed the captures are empty, and the check that follows leaves before the
        // entry is used.
        Juncao j{texto, m.captured(2).toUpper(), m.captured(1).startsWith(u'l', Qt::CaseInsensitive), {}};
        if (!m.hasMatch() || !AliasesNomeados(m.captured(3), j.usa))
            return deOnde;
        juncoes << j;
    }
    // Starts with the first table's alias and gathers each alias the statement still needs.
    QSet<QString> usados{primeira.captured(1).toUpper()};
    // The word "where" is taken out first, because it is not among the accepted words and would
    // pass for a column without an alias. Other clauses stop the shortening: "select" in a
    // subselect or "order" in an order by is an unknown bare word, so the text returns whole. That
    // is why LerValoresContratos cuts off the order by before calling.
    if (!AliasesNomeados(deOnde.mid(fimJuncoes).replace(where, QString()), usados))
        return deOnde;
    // From the last join back: a join kept makes the ones it names kept.
    QList<bool> manter(juncoes.size(), false);
    // Going backwards is enough because a join can name only tables that come before it. Take LO
    // with joins IM (on LO), BA (on IM) and BN (on LO), and a condition on BA. BN is not named and
    // goes; BA stays and adds IM to the set; IM is then found there and stays too. Going forwards,
    // IM would be judged before BA had asked for it.
    for (qsizetype i = juncoes.size() - 1; i >= 0; --i) {
        // An inner join also removes rows that have no match, so it is kept even when nothing
        // names its alias.
        manter[i] = !juncoes.at(i).opcional || usados.contains(juncoes.at(i).alias);
        if (manter.at(i))
            usados.unite(juncoes.at(i).usa);
    }
    QString texto = deOnde.left(cortes.constFirst());
    for (qsizetype i = 0; i < juncoes.size(); ++i) {
        if (manter.at(i))
            texto += juncoes.at(i).texto;
    }
    return texto + deOnde.mid(fimJuncoes);
}

QString SqlQuadroLocacoes()
{
    // Unlike sqlLocacoes, the property's district and city get names of their own, so a reader
    // does not depend on the numbered suffixes of CI_NOME. The text ends in joins that can repeat
    // a contract, which DISTINCT folds, and it leaves where and order by to whoever extends it.
    return QStringLiteral("select distinct LO.*, ") + sql(ColunasContrato)
           + QStringLiteral(", BAIMOV.BA_NOME as IMOVEL_BAIRRO, CIIMOV.CI_NOME as IMOVEL_CIDADE, CIIMOV.CI_ESTADO as IMOVEL_ESTADO "
                            "from LOCACOES LO")
           + JuncoesContrato()
           + sql(" left outer join BAIRROS BAIMOV on BAIMOV.BA_CODIGO = IM.IM_BAIRRO "
                 "left outer join CIDADES CIIMOV on CIIMOV.CI_CODIGO = BAIMOV.BA_CIDADE ")
           + sql(JuncoesFiltroEspecial);
}

namespace {

// One row per rental and owner (the property's main owner and each
// participant, CLP); the special contract filter's frame (CL2, CD, AD, LG, FL)
// joined for its conditions only.
const char *const SqlLocacoesIR =
    "select distinct CLP.CL_CODIGO, LO.*, LO.LO_PROPRIETARIO as DRP_PROPRIETARIO, IM.IM_CODIGO, IM.IM_ENDERECO, "
    "IM.IM_ENDERECOCOMPL, IM.IM_CEP, IM.IM_PROPIETARIO, BA.BA_NOME, CI.CI_NOME, CI.CI_ESTADO, CL.CL_NOME, CL.CL_CPF, CL.CL_CNPJ, CL.CL_TIPOPESSOA, "
    "CL.CL_FONERES, CL.CL_FONECOM, CL.CL_CELULAR, CLP.CL_NOME, CLP.CL_CPF, CLP.CL_CNPJ, CLP.CL_TIPOPESSOA, "
    "CLP.CL_FONERES, CLP.CL_FONECOM, CLP.CL_CELULAR from LOCACOES LO "
    "join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
    "left outer join IMOVELPARTICIPANTES IP on IP.IP_IMOVEL = IM.IM_CODIGO "
    "join CLIENTES CLP on CLP.CL_CODIGO = IM.IM_PROPIETARIO or CLP.CL_CODIGO = IP.IP_CLIENTE "
    "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
    "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE "
    "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
    "left outer join DREPRO DP on DP.DRP_LOCACAO = LO.LO_CODIGO "
    "left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO "
    "left outer join CONDOMINIOS CD on CD.CD_CODIGO = IM.IM_CONDOMINIO "
    "left outer join ADMINISTRADORAS AD on AD.AD_CODIGO = CD.CD_ADMINISTRADORA "
    "left outer join LOCACOESGRUPOS LG on LG.LG_LOCACAO = LO.LO_CODIGO "
    "left outer join FIADLOC FL on FL.FL_LOCACAO = LO.LO_CODIGO "
    "order by CI.CI_NOME";

// The rentals of the document generator. Repeated column names take "_1",
// "_2"... in this order, which the rental documents rely on: the tenant's
// CL_ columns plain and the owner's "_1"; CI_NOME the owner's home city, "_1"
// his commercial city, "_2" and "_3" the tenant's, "_4" the property's.
QString sqlLocacoesDoc()
{
    // The suffixes follow the select list and not the joins, so the joins can be reordered but the
    // list cannot. A new column whose name already occurs belongs after the existing ones of that
    // name, or the later suffixes move. The text ends in a closed where condition, so a further
    // one is added with "and".
    return sql("select LO.*, IM.*, CLLOC.*, CLPRO.*, ID.ID_CODIGO, ID.ID_INDICE, CIPRO.*, CIPROCOM.*, CILOC.*, CILOCCOM.*, "
               "BAIMOV.*, CIIMOV.*, BANCO.BN_DESCRICAO, TIPO.TI_DESCRICAO, TIPO.TI_TIPO, ST.* from LOCACOES LO "
               "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
               "left outer join CLIENTES CLLOC on CLLOC.CL_CODIGO = LO.LO_LOCATARIO "
               "left outer join CLIENTES CLPRO on CLPRO.CL_CODIGO = IM.IM_PROPIETARIO "
               "left outer join INDICES ID on ID.ID_CODIGO = LO.LO_INDICE "
               "left outer join CIDADES CIPRO on CIPRO.CI_CODIGO = CLPRO.CL_CIDADERES "
               "left outer join CIDADES CIPROCOM on CIPROCOM.CI_CODIGO = CLPRO.CL_CIDADECOM "
               "left outer join CIDADES CILOC on CILOC.CI_CODIGO = CLLOC.CL_CIDADERES "
               "left outer join CIDADES CILOCCOM on CILOCCOM.CI_CODIGO = CLLOC.CL_CIDADECOM "
               "left outer join BAIRROS BAIMOV on BAIMOV.BA_CODIGO = IM.IM_BAIRRO "
               "left outer join CIDADES CIIMOV on CIIMOV.CI_CODIGO = BAIMOV.BA_CIDADE "
               "left outer join BANCOS BANCO on BANCO.BN_CODIGO = CLPRO.CL_BANCO "
               "left outer join TIPOIMOVEL TIPO on TIPO.TI_CODIGO = IM.IM_TIPOIMOVEL "
               "left outer join SUBTIPO ST on ST.ST_CODIGO = IM.IM_SUBTIPO "
               "where (coalesce(LO.LO_EXCLUIDA, 'N') <> 'S')");
}

// One property with its contracts, tenants (CL, city CI2), index, owner (CL2,
// city CI), district and city (CI3), guarantors (CL3, city CI4); %1 and %2
// add columns and joins, %3 ends the text.
const char *const SqlImovel =
    "select IM.*, LO.*, CL.*, ID.ID_CODIGO, ID.ID_INDICE, CL2.*, CI.CI_NOME, CI.CI_ESTADO, CI2.CI_NOME, CI2.CI_ESTADO, "
    "BA.BA_NOME, CI3.CI_NOME, CI3.CI_ESTADO, FL.*, CL3.*, CI4.CI_NOME, CI4.CI_ESTADO%1 from IMOVEIS IM "
    "left outer join LOCACOES LO on LO.LO_IMOVEL = IM.IM_CODIGO "
    "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
    "left outer join INDICES ID on ID.ID_CODIGO = LO.LO_INDICE "
    "left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO "
    "left outer join CIDADES CI on CI.CI_CODIGO = CL2.CL_CIDADERES "
    "left outer join CIDADES CI2 on CI2.CI_CODIGO = CL.CL_CIDADERES "
    "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
    "left outer join CIDADES CI3 on CI3.CI_CODIGO = BA.BA_CIDADE "
    "left outer join FIADLOC FL on FL.FL_LOCACAO = LO.LO_CODIGO "
    "left outer join CLIENTES CL3 on CL3.CL_CODIGO = FL.FL_FIADOR "
    "left outer join CIDADES CI4 on CI4.CI_CODIGO = CL3.CL_CIDADERES %2"
    "where IM.IM_CODIGO = :PIM_CODIGO%3";

// The markers touch their neighbours in the template. `juncoes` must end in a space, because
// "where" follows at once. `fim` must begin with one, because it follows :PIM_CODIGO and would
// otherwise become part of the parameter's name. All three may be empty, as they are for
// cds_Imoveis.
QString sqlImovel(const char *colunas, const char *juncoes, const char *fim)
{
    return sql(SqlImovel).arg(QLatin1String(colunas), QLatin1String(juncoes), QLatin1String(fim));
}

// Used by two chains, cds_vendasdoc and cds_vendasdoc1, which thus hold the same columns under the
// same names. The aliases IM, CL and CL2 come from ImovelComNomes, so its text must stand before
// the joins that lean on them. Repeated names are numbered by their place in the select list.
QString sqlVendasDoc()
{
    // Buyer CL_…, owner CL_…_1; then the cities in the sale documents' order:
    // the owner's home CI_NOME and work "_1", the buyer's "_2" and "_3", the
    // property's district "_4".
    return QStringLiteral("select VE.*, IM.*, CL.*, CL2.*, CIPRO.CI_NOME, CIPRO.CI_ESTADO, CIPROCOM.CI_NOME, "
                          "CIPROCOM.CI_ESTADO, CICOMP.CI_NOME, CICOMP.CI_ESTADO, CICOMPCOM.CI_NOME, CICOMPCOM.CI_ESTADO, "
                          "CIIM.CI_NOME, CIIM.CI_ESTADO, BA.BA_NOME, BN.BN_DESCRICAO, TI.TI_DESCRICAO, ST.ST_DESCRICAO "
                          "from VENDAS VE")
           + ImovelComNomes("VE.VE_IMOVEL", "VE.VE_COMPRADOR")
           + QStringLiteral(" left outer join CIDADES CIPRO on CIPRO.CI_CODIGO = CL2.CL_CIDADERES"
                            " left outer join CIDADES CIPROCOM on CIPROCOM.CI_CODIGO = CL2.CL_CIDADECOM"
                            " left outer join CIDADES CICOMP on CICOMP.CI_CODIGO = CL.CL_CIDADERES"
                            " left outer join CIDADES CICOMPCOM on CICOMPCOM.CI_CODIGO = CL.CL_CIDADECOM"
                            " left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO"
                            " left outer join CIDADES CIIM on CIIM.CI_CODIGO = BA.BA_CIDADE"
                            " left outer join BANCOS BN on BN.BN_CODIGO = CL2.CL_BANCO"
                            " left outer join TIPOIMOVEL TI on TI.TI_CODIGO = IM.IM_TIPOIMOVEL"
                            " left outer join SUBTIPO ST on ST.ST_CODIGO = IM.IM_SUBTIPO");
}

// The codes of IM_CHAVESCOM with the words the property report prints. A new word has to fit the
// calculated field CHAVESCOM, declared with 35 characters.
const PalavraCodigo ChavesCom[] = {{"I", "Imobiliária"}, {"P", "Proprietário"}, {"V", "Vizinho"}, {"O", "Outro"}};
// The codes of IN_TIPO_INTERESSE. The field INTERESSE holds 10 characters and the longest word
// here, "Captação", takes 8.
const PalavraCodigo TipoInteresse[] = {{"L", "Alugar"}, {"V", "Comprar"}, {"C", "Captação"}};
// The codes of IN_SITUACAO. The field SITUACAO of cds_interessados holds 15 characters; it is
// unrelated to the SITUACAO column that the receipt queries compute.
const PalavraCodigo SituacaoInteressado[] = {{"A", "Ativo"}, {"I", "Inativo"}, {"J", "Já Comprou"}};
// The property types a prospect looks for, in the order they are listed.
const PalavraCodigo TiposProcurados[] = {
    {"IN_TIPO_CC", "CASA COMERCIAL"}, {"IN_TIPO_CR", "CASA RESIDENCIAL"}, {"IN_TIPO_AP", "APARTAMENTO"},
    {"IN_TIPO_LJ", "LOJA"},           {"IN_TIPO_SL", "SALA"},             {"IN_TIPO_GL", "GALPÃO"},
    {"IN_TIPO_TR", "TERRENO"},        {"IN_TIPO_OU", "OUTROS"},
};

// Works on a const record, which lets the calculations over a const DataSet use it; campo is for
// fields that are to be changed.
QString texto(const DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString();
}

ds::Field &campo(DataSet &d, const char *nome)
{
    return d.field(QString::fromLatin1(nome));
}

// Money columns shown with `formato`; those in `comTexto` through the shared
// money text ("0,00" for an empty value).
void dinheiro(Cadeia &c, std::initializer_list<const char *> nomes, const char *formato,
              std::initializer_list<const char *> comTexto = {})
{
    for (const char *nome : nomes) {
        ds::Field &f = c.addField(QString::fromLatin1(nome), FieldType::Currency);
        // A null `formato` leaves the field without a display format, as the property documents
        // want it for their plain numbers.
        if (formato)
            f.setDisplayFormat(QString::fromLatin1(formato));
    }
    // Runs after the fields have been added, since it looks them up by name: a name in `comTexto`
    // should also be in `nomes` or exist already.
    for (const char *nome : comTexto)
        campo(c, nome).onGetText = TDM::ValorExibido;
}

// A person's CPF, CNPJ, CEP and phones (the spouse's CPF too when
// `conjuge`, the phones only when `fones`, the CEP only when `cep`) through
// their masks: the client columns with `sufixo`.
void mascarasPessoa(Cadeia &c, const char *sufixo, bool conjuge, bool fones = true, bool cep = true)
{
    struct Mascara { const char *coluna; int tamanho; const char *mascara; };
    const Mascara mascaras[] = {
        {"CL_CPF", 11, MascaraCpf},     {"CL_CPFCONJ", 11, MascaraCpf},  {"CL_CNPJ", 14, MascaraCnpj},
        {"CL_CEPRES", 8, MascaraCep},   {"CL_FONERES", 10, MascaraFone}, {"CL_CELULAR", 11, MascaraCelular},
    };
    for (const Mascara &m : mascaras) {
        // Compared as a string_view so that == looks at the characters. Two plain char pointers
        // would be compared by address.
        const std::string_view coluna(m.coluna);
        if ((!conjuge && coluna == "CL_CPFCONJ") || (!fones && (coluna == "CL_FONERES" || coluna == "CL_CELULAR"))
            || (!cep && coluna == "CL_CEPRES"))
            continue;
        // `sufixo` chooses the person when a query selects several clients: empty for the first,
        // "_1" for the second. The name is kept in a local because the field definition holds only
        // a pointer to its characters, which must stay valid until declarar has run.
        const QByteArray nome = QByteArray(m.coluna) + sufixo;
        c.declarar({{nome.constData(), FieldType::String, m.tamanho, nullptr, DefCampo::Juntado, nullptr, m.mascara}});
    }
}

// The calculated contract values of a contract chain.
void camposContrato(Cadeia &c, bool comPercentual, int tamanhoFones)
{
    // These are the fields valoresContrato fills, so a chain needs both: this call and that method
    // in its onCalcFields. The flag `comPercentual` must be the same in both places, true for
    // cds_locacoes and false for cds_locacoesIR, since the field PercentualTaxa exists only when
    // it is true here.
    CampoCalculado(c, "ValorCDesconto", FieldType::Currency, 0, FormatoValor);
    CampoCalculado(c, "ValorAPagar", FieldType::Currency, 0, FormatoValor);
    CampoCalculado(c, "ValorTaxa", FieldType::Currency, 0, FormatoValor);
    if (comPercentual)
        CampoCalculado(c, "PercentualTaxa", FieldType::Currency, 0, FormatoImovel);
    CampoCalculado(c, "FoneLoc", FieldType::String, tamanhoFones);
    CampoCalculado(c, "FoneProp", FieldType::String, tamanhoFones);
    CampoCalculado(c, "ValorTaxaContr", FieldType::Currency, 0, FormatoValor);
}

} // namespace

// The current report module. The constructor sets it and the destructor clears it; the pointer
// does not own the object.
TDMReport *DMReport = nullptr;

TDMReport::~TDMReport()
{
    // A newer module may have taken the pointer over in the meantime, and destroying the older one
    // must not clear it.
    if (DMReport == this)
        DMReport = nullptr;
}

// The initialisers give each chain its name, table and SQL. The body then declares fields,
// formats, indexes and calculations, and links the chains to the database at the end. Three texts
// (phone book, current account, protocols) are read from `dm` here, so its chains must already
// exist, and a later change to those texts does not reach the reports. `informar` receives a
// progress message and may be empty.
TDMReport::TDMReport(TDM &dm, const std::function<void(const QString &)> &informar, QObject *parent)
    : ModuloDados(dm, parent)
    , cds_cidades(this, QStringLiteral("cds_cidades"), QStringLiteral("CIDADES"), QStringLiteral("select * from CIDADES"))
    , cds_clientes(this, QStringLiteral("cds_clientes"), QStringLiteral("CLIENTES"),
                   sql("select CL.*, CI.CI_NOME, CI.CI_ESTADO, CI2.CI_NOME, CI2.CI_ESTADO, CI3.CI_NOME, CI3.CI_ESTADO, "
                       "CO.CO_CODIGO, CO.CO_NOME, BN.BN_CODIGO, BN.BN_DESCRICAO, BC.BN_CODIGO, BC.BN_DESCRICAO from CLIENTES CL "
                       "left outer join CIDADES CI on CI.CI_CODIGO = CL.CL_CIDADERES "
                       "left outer join CIDADES CI2 on CI2.CI_CODIGO = CL.CL_CIDADECOM "
                       "left outer join CIDADES CI3 on CI3.CI_CODIGO = CL.CL_CIDADECORRESPONDENCIA "
                       "left outer join CORRETOR CO on CO.CO_CODIGO = CL.CL_CORRETOR "
                       "left outer join BANCOS BN on BN.BN_CODIGO = CL.CL_BANCO "
                       "left outer join BANCOS BC on BC.BN_CODIGO = CL.CL_CHEQUEBANCO "
                       "order by CL.CL_NOME"))
    , cds_Imoveis(this, QStringLiteral("cds_Imoveis"), QStringLiteral("IMOVEIS"), sqlImovel("", "", ""))
    // The inspection document's: the type, and the owner's (CI_NOME_4) and
    // tenant's (CI_NOME_5) business cities after the four of cds_Imoveis.
    , cds_imoveisVistoria(this, QStringLiteral("cds_imoveisVistoria"), QStringLiteral("IMOVEIS"),
                          sqlImovel(", TI.TI_DESCRICAO, CIPC.CI_NOME, CIPC.CI_ESTADO, CILC.CI_NOME, CILC.CI_ESTADO",
                                    "left outer join TIPOIMOVEL TI on TI.TI_CODIGO = IM.IM_TIPOIMOVEL "
                                    "left outer join CIDADES CIPC on CIPC.CI_CODIGO = CL2.CL_CIDADECOM "
                                    "left outer join CIDADES CILC on CILC.CI_CODIGO = CL.CL_CIDADECOM ",
                                    " order by LO.LO_CODIGO desc"))
    , cds_imoveisrel(this, QStringLiteral("cds_imoveisrel"), QStringLiteral("IMOVEIS"),
                     sql("select IM.*, CL.*, BA.BA_NOME, CO.CO_CODIGO, CO.CO_NOME, CI.CI_NOME, CI.CI_ESTADO, BN.BN_CODIGO, "
                         "BN.BN_DESCRICAO, CD.CD_CODIGO, CD.CD_NOME, AC.AC_CODIGO, AC.AC_NOME, AC.AC_SIGLA, EM.EM_CODIGO, "
                         "EM.EM_NOME, TI.TI_DESCRICAO, CIRES.CI_NOME, CIRES.CI_ESTADO, CICOM.CI_NOME, CICOM.CI_ESTADO, "
                         "ST.ST_DESCRICAO from IMOVEIS IM "
                         "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                         "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
                         "left outer join CORRETOR CO on CO.CO_CODIGO = IM.IM_AGENCIADOR "
                         "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE "
                         "left outer join BANCOS BN on BN.BN_CODIGO = CL.CL_BANCO "
                         "left outer join CONDOMINIOS CD on CD.CD_CODIGO = IM.IM_CONDOMINIO "
                         "left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA "
                         "left outer join EMPREEND EM on EM.EM_CODIGO = IM.IM_EMPREENDIMENTO "
                         "left outer join TIPOIMOVEL TI on TI.TI_CODIGO = IM.IM_TIPOIMOVEL "
                         // The owner's own cities (CI_NOME_1 home, CI_NOME_2 business) and the
                         // subtype, for the property documents; CI_NOME stays the district's city.
                         "left outer join CIDADES CIRES on CIRES.CI_CODIGO = CL.CL_CIDADERES "
                         "left outer join CIDADES CICOM on CICOM.CI_CODIGO = CL.CL_CIDADECOM "
                         "left outer join SUBTIPO ST on ST.ST_CODIGO = IM.IM_SUBTIPO "
                         "where coalesce(IM.IM_EXCLUIDO, 'N') <> 'S'"))
    , cds_imoveisIPTU(this, QStringLiteral("cds_imoveisIPTU"), QStringLiteral("IMOVEIS"),
                      sql("select IM.*, CL.CL_CODIGO, CL.CL_NOME, CL.CL_CPF, CL.CL_CNPJ, CL.CL_TIPOPESSOA, BA.BA_NOME, "
                          "CI.CI_CODIGO, CI.CI_NOME, CI.CI_ESTADO, "
                          // The renting contract: the highest code not archived (a null flag is not archived).
                          "(select max(LO.LO_CODIGO) from LOCACOES LO where LO.LO_IMOVEL = IM.IM_CODIGO "
                          "and coalesce(LO.LO_EXCLUIDA, 'N') <> 'S') as LO_CODIGOATUAL from IMOVEIS IM "
                          "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                          "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
                          "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE "
                          "where coalesce(IM.IM_EXCLUIDO, 'N') <> 'S' and (coalesce(IM.IM_INSCRIMOB1, '') <> '' "
                          "or coalesce(IM.IM_INSCRIMOB2, '') <> '' or coalesce(IM.IM_INSCRIMOB3, '') <> '')"))
    , cds_recibloc(this, QStringLiteral("cds_recibloc"), QStringLiteral("RECIBLOC"),
                   sqlRecibo("RL", "RECIBLOC", "LO.LO_IMOVEL", "IM.IM_PROPIETARIO", "where coalesce(LO.LO_EXCLUIDA, 'N') <> 'S'"))
    , cds_DReLoc(this, QStringLiteral("cds_DReLoc"), QStringLiteral("DRELOC"),
                 sql("select * from DRELOC where DRL_RECIBO = :PRECIBO and DRL_TIPO <> 'D'"))
    , cds_recibpro(this, QStringLiteral("cds_recibpro"), QStringLiteral("RECIBPRO"),
                   sqlRecibo("RP", "RECIBPRO", ImovelReciboProprietario, "RP.RP_PROPIETARIO", "order by RP.RP_CODIGO"))
    , cds_DRePro(this, QStringLiteral("cds_DRePro"), QStringLiteral("DREPRO"),
                 sql("select * from DREPRO where DRP_RECIBO = :PRECIBO order by DRP_RECIBO, DRP_ITEM"))
    , cds_DRePro2(this, QStringLiteral("cds_DRePro2"), QStringLiteral("DREPRO"),
                  sql("select DP.*, CL.CL_NOME, RP.RP_MESREF, RP.RP_DATAPGTO, (DP.DRP_VALOR - DP.DRP_VALORPAGO) as TAXA, "
                      "lpad(cast(extract(month from DP.DRP_VENCIMENTO) as varchar(2)), 2, '0') || '/' || "
                      "cast(extract(year from DP.DRP_VENCIMENTO) as varchar(4)) as MESVENCIMENTO from DREPRO DP "
                      "join RECIBPRO RP on RP.RP_CODIGO = DP.DRP_RECIBO "
                      "left outer join CLIENTES CL on CL.CL_CODIGO = DP.DRP_PROPRIETARIO "
                      "where DP.DRP_LOCACAO = :PLOCACAO and (DP.DRP_TIPO = 'A' or DP.DRP_LANCARDIMOB = 'S') "
                      "order by RP.RP_DATAPGTO, DP.DRP_RECIBO, DP.DRP_ITEM"))
    , cds_dreprotaxa(this, QStringLiteral("cds_dreprotaxa"), QStringLiteral("DREPRO"),
                     // The other joins serve the filter buttons' conditions, which may name
                     // their aliases; DISTINCT folds the rows that groups and guarantors repeat.
                     sql("  select DISTINCT DP.*, LO.lo_ativa, RP.rp_datapgto, RP.rp_valorpago, "
                         "(DP.drp_valor - DP.drp_valorpago) AS TAXA, drl.drl_valorpago, "
                         "(drl.drl_valorpago - dp.drp_valorpago) as TAXAEMULTA, CL.cl_nome"
                         "  from DREPRO DP"
                         "  left outer join recibpro RP on RP.rp_codigo = DP.drp_recibo"
                         "  left outer join dreloc DRL on (DRL.drl_locacao = DP.drp_locacao) and (DRL.drl_mesref = DP.drp_mesref) "
                         "and DRL.drl_tipo = 'A'"
                         "  left outer join locacoes LO on LO.lo_codigo = DP.drp_locacao"
                         "  left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL"
                         "  left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO"
                         "  left outer join INDICES ID on ID.ID_CODIGO = LO.LO_INDICE"
                         "  left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO"
                         "  left outer join CIDADES CI on CI.CI_CODIGO = LO.LO_CIDADECORRESPONDENCIA"
                         "  left outer join CONDOMINIOS CD on CD.CD_CODIGO = IM.IM_CONDOMINIO"
                         "  left outer join ADMINISTRADORAS AD on AD.AD_CODIGO = CD.CD_ADMINISTRADORA"
                         "  left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA"
                         "  left outer join GRUPLOC GO on GO.GO_CODIGO = LO.LO_GRUPO"
                         "  left outer join CLIENTES CL3 on CL3.CL_CODIGO = LO.LO_PROPRIETARIO"
                         "  left outer join LOCACOESGRUPOS LG on LG.lg_locacao = LO.lo_codigo"
                         "  left outer join FIADLOC FL on FL.fl_locacao = LO.lo_codigo"
                         "  where (DP.DRP_VALOR <> DP.DRP_VALORPAGO)"
                         "  and (DRL.drl_valorpago > 0)"
                         "  and ((DP.DRP_TIPO = 'A') or (DP.DRP_TIPO = 'L' and DP.drp_lancardimob = 'S'))"))
    , cds_locacoes(this, QStringLiteral("cds_locacoes"), QStringLiteral("LOCACOES"), sqlLocacoes())
    , cds_locacoesIR(this, QStringLiteral("cds_locacoesIR"), QStringLiteral("LOCACOES"), sql(SqlLocacoesIR))
    , cds_fiadores(this, QStringLiteral("cds_fiadores"), QStringLiteral("FIADLOC"),
                   sql("select FL.*, CL.* from FIADLOC FL left outer join CLIENTES CL on CL.CL_CODIGO = FL.FL_FIADOR "
                       "where FL.FL_LOCACAO = :PLOCACAO"))
    , cds_relLocacoesGarantia(
          this, QStringLiteral("cds_relLocacoesGarantia"), QStringLiteral("LOCACOES"),
          sql("select distinct LO.LO_CODIGO, CL2.CL_NOME as PROPRIETARIO, CL.CL_NOME as LOCATARIO, IM.IM_ENDERECO, "
              "IM.IM_ENDERECOCOMPL, case when FL.FL_LOCACAO is null then 'Não' else 'Sim' end as TEM_FIADOR, "
              "LO.LO_SEGUROFIANCAAPOLICE as APOLICE, LO.LO_SEGUROFIANCAVENCIMENTO as VENCIMENTO, "
              "LO.LO_SEGUROFIANCACOMPANHIA as COMPANHIA, LO.LO_CAUCAO as CAUCAO from LOCACOES LO")
              + ImovelComNomes("LO.LO_IMOVEL", "LO.LO_LOCATARIO")
              + QStringLiteral(" left outer join FIADLOC FL on FL.FL_LOCACAO = LO.LO_CODIGO"))
    , cds_locacoesdoc(this, QStringLiteral("cds_locacoesdoc"), QStringLiteral("LOCACOES"), sqlLocacoesDoc())
    , cds_Remessa(this, QStringLiteral("cds_Remessa"), QStringLiteral("REMESSA"),
                  sql("select RM.*, cast(RM.RM_NOSSONUMERO as BIGINT) AS NOSSONUMERO from REMESSA RM"))
    , cds_RemessaItem(this, QStringLiteral("cds_RemessaItem"), QStringLiteral("REMESSAITEM"),
                      sql("select * from REMESSAITEM order by RI_ITEM"))
    , cds_agendatelefonica(this, QStringLiteral("cds_agendatelefonica"), QStringLiteral("AGENDATELEFONICA"),
                           dm.cds_agendatelefonica.dst().sql())
    , cds_caixa(this, QStringLiteral("cds_caixa"), QStringLiteral("CAIXA"),
                QStringLiteral("select CX.*, CC.CC_DESCRICAO from CAIXA CX "
                               "left outer join CENTROCUSTO CC on CC.CC_CODIGO = CX.CX_CENTRODECUSTOS"))
    , cds_contacorrente(this, QStringLiteral("cds_contacorrente"), QStringLiteral("CONTACORRENTE"),
                        dm.cds_contacorrente.dst().sql())
    , cds_contasreceber(this, QStringLiteral("cds_contasreceber"), QStringLiteral("CONTASRECEBERPARC"),
                        QStringLiteral("select CP.*, CR.*, CL.CL_NOME, IM.IM_ENDERECO, FP.FP_DESCRICAO, CC.CC_DESCRICAO "
                                       "from CONTASRECEBERPARC CP join CONTASRECEBER CR on CR.CR_CONTA = CP.CP_CONTA "
                                       "left outer join CLIENTES CL on CL.CL_CODIGO = CR.CR_CLIENTE "
                                       "left outer join IMOVEIS IM on IM.IM_CODIGO = CR.CR_IMOVEL "
                                       "left outer join FORMAPAGAMENTO FP on FP.FP_CODIGO = CR.CR_FORMAPGTO "
                                       "left outer join CENTROCUSTO CC on CC.CC_CODIGO = CR.CR_CENTROCUSTO"))
    , cds_contaspagar(this, QStringLiteral("cds_contaspagar"), QStringLiteral("CONTASPAGARPARC"),
                      QStringLiteral("select CGP.*, CG.*, FO.FO_NOME, FP.FP_DESCRICAO, CC.CC_DESCRICAO "
                                     "from CONTASPAGARPARC CGP join CONTASPAGAR CG on CG.CG_CONTA = CGP.CGP_CONTA "
                                     "left outer join FORNECEDORES FO on FO.FO_CODIGO = CG.CG_FORNECEDOR "
                                     "left outer join FORMAPAGAMENTO FP on FP.FP_CODIGO = CG.CG_FORMAPGTO "
                                     "left outer join CENTROCUSTO CC on CC.CC_CODIGO = CG.CG_CENTROCUSTO"))
    , cds_interessados(this, QStringLiteral("cds_interessados"), QStringLiteral("INTERESSADOS"),
                       sql("select IR.*, VI.VI_CODIGO, VI.VI_NOME from INTERESSADOS IR "
                           "left outer join VEICULO VI on VI.VI_CODIGO = IR.IN_VEICULO order by IR.IN_DATA descending"))
    , cds_interessadoimoveis(this, QStringLiteral("cds_interessadoimoveis"), QStringLiteral("INTERESSADOIMOVEIS"),
                             sql("select II.*, IM.IM_ENDERECO, IM.IM_ENDERECOCOMPL, IM.IM_VALORESPLOCACAO, "
                                 "IM.IM_VALORESPVENDA, CL.CL_NOME, BA.BA_NOME, CI.CI_NOME, CI.CI_ESTADO from INTERESSADOIMOVEIS II "
                                 "left outer join IMOVEIS IM on IM.IM_CODIGO = II.II_IMOVEL "
                                 "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                 "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
                                 "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE "
                                 "where II.II_INTERESSADO = :PII_INTERESSADO"))
    , cds_atendimentos(this, QStringLiteral("cds_atendimentos"), QStringLiteral("ATENDIMENTOS"),
                       sql("select ATD.*, TC.TC_DESCRICAO from ATENDIMENTOS ATD "
                           "left outer join TIPOCONTATO TC on TC.TC_CODIGO = ATD.AT_TIPOCONTATO "
                           "where ATD.AT_INTERESSADO = :PAT_INTERESSADO"))
    , cds_interessadocorretores(this, QStringLiteral("cds_interessadocorretores"), QStringLiteral("INTERESSADOCORRETORES"),
                                sql("select IC.*, CO.CO_CODIGO, CO.CO_NOME from INTERESSADOCORRETORES IC "
                                    "left outer join CORRETOR CO on CO.CO_CODIGO = IC.IC_CORRETOR "
                                    "where IC.IC_INTERESSADO = :PIC_INTERESSADO"))
    // The proposal documents: the owner's plain CL_ columns, his home city
    // CI_NOME, business city "_1", the district's city "_2"; the subtype at
    // the end.
    , cds_ImovelPropostas(
          this, QStringLiteral("cds_ImovelPropostas"), QStringLiteral("IMOVELPROPOSTAS"),
          sql("select IR.*, IM.*, IT.*, CO.CO_CODIGO, CO.CO_NOME, CO.CO_CRECI, CLPRO.*, CIPRO.*, CIPROCOM.*, BAIMOV.*, "
              "CIIMOV.*, BANCO.BN_DESCRICAO, TIPO.TI_DESCRICAO, ST.ST_DESCRICAO "
              "from IMOVELPROPOSTAS IR "
              "left outer join IMOVEIS IM on IM.IM_CODIGO = IR.IR_IMOVEL "
              "left outer join INTERESSADOS IT on IT.IN_CODIGO = IR.IR_INTERESSADO "
              "left outer join CORRETOR CO on CO.CO_CODIGO = IR.IR_CORRETOR "
              "left outer join CLIENTES CLPRO on CLPRO.CL_CODIGO = IM.IM_PROPIETARIO "
              "left outer join CIDADES CIPRO on CIPRO.CI_CODIGO = CLPRO.CL_CIDADERES "
              "left outer join CIDADES CIPROCOM on CIPROCOM.CI_CODIGO = CLPRO.CL_CIDADECOM "
              "left outer join BAIRROS BAIMOV on BAIMOV.BA_CODIGO = IM.IM_BAIRRO "
              "left outer join CIDADES CIIMOV on CIIMOV.CI_CODIGO = BAIMOV.BA_CIDADE "
              "left outer join BANCOS BANCO on BANCO.BN_CODIGO = CLPRO.CL_BANCO "
              "left outer join TIPOIMOVEL TIPO on TIPO.TI_CODIGO = IM.IM_TIPOIMOVEL "
              "left outer join SUBTIPO ST on ST.ST_CODIGO = IM.IM_SUBTIPO"))
    , Cds_RelVendas(
          this, QStringLiteral("Cds_RelVendas"), QStringLiteral("VENDAS"),
          sql("select VE.*, IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_ENDERECOCOMPL, IM.IM_REFERENCIA, IM.IM_VALORESPVENDA, "
              "CL.CL_CODIGO, CL.CL_NOME, CL.CL_CPF, CL.CL_CNPJ, CL.CL_TIPOPESSOA, CL2.CL_CODIGO, CL2.CL_NOME, "
              "CL2.CL_TAXACONTRATO, CL2.CL_TAXAADM, CO.CO_CODIGO, CO.CO_NOME, CO.CO_COMISSAO, CO2.CO_CODIGO, CO2.CO_NOME, "
              "CO2.CO_COMISSAO, AC.AC_NOME, "
              "cast(substring(cast(VE.VE_DATA as varchar(10)) from 3 for 2) || "
              "substring(cast(VE.VE_DATA as varchar(10)) from 6 for 2) as integer) as SEQUENCIAL from VENDAS VE "
              "left outer join IMOVEIS IM on IM.IM_CODIGO = VE.VE_IMOVEL "
              "left outer join CLIENTES CL on CL.CL_CODIGO = VE.VE_COMPRADOR "
              "left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO "
              "left outer join CORRETOR CO on CO.CO_CODIGO = VE.VE_CORRETOR "
              "left outer join CORRETOR CO2 on CO2.CO_CODIGO = IM.IM_AGENCIADOR "
              "left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA"))
    , Cds_NFSE(this, QStringLiteral("Cds_NFSE"), QStringLiteral("NFSE"),
               sql("select NF.*, CL.CL_CODIGO, CL.CL_NOME, AC.AC_NOME from NFSE NF "
                   "left outer join CLIENTES CL on CL.CL_CODIGO = NF.NF_CLIENTE "
                   "left outer join AGENCIA AC on AC.AC_CODIGO = NF.NF_AGENCIA"))
    // The protocol sheet reads the protocols' own text (made before any screen changes it).
    , cds_relprotocolos(this, QStringLiteral("cds_relprotocolos"), QStringLiteral("PROTOCOLOS"), dm.cds_protocolos.dst().sql())
    , cds_LancLoc(this, QStringLiteral("cds_LancLoc"), QStringLiteral("LANCLOC"), sql("select * from LANCLOC"))
    , cds_lancpro(this, QStringLiteral("cds_lancpro"), QStringLiteral("LANCPRO"), sql("select * from LANCPRO"))
    , cds_vendasdoc(this, QStringLiteral("cds_vendasdoc"), QStringLiteral("VENDAS"), sqlVendasDoc())
    , cds_vendasdoc1(this, QStringLiteral("cds_vendasdoc1"), QStringLiteral("VENDAS"), sqlVendasDoc())
    , cds_locacoesdocTEMP(this, QStringLiteral("cds_locacoesdocTEMP"), QStringLiteral("LOCACOES"), sqlLocacoesDoc())
    , cds_vendalancamentos(this, QStringLiteral("cds_vendalancamentos"), QStringLiteral("VENDALANCAMENTOS"),
                           sql("select VL.*, CO.CO_NOME from VENDALANCAMENTOS VL "
                               "left outer join CORRETOR CO on CO.CO_CODIGO = VL.VL_CORRETOR"))
    // The visit documents: the visitor's client CL_, the owner's name and
    // documents "_1" (the tax holder when the property names none).
    , cds_docvisitas(this, QStringLiteral("cds_docvisitas"), QStringLiteral("VISITAS"),
                     sql("select VS.*, IM.*, IT.*, CL.*, AC.*, PR.CL_NOME, PR.CL_CPF, PR.CL_CNPJ from VISITAS VS "
                         "left outer join IMOVEIS IM on IM.IM_CODIGO = VS.VS_IMOVEL "
                         "left outer join CLIENTES CL on CL.CL_CODIGO = VS.VS_CLIENTE "
                         "left outer join INTERESSADOS IT on IT.IN_CODIGO = VS.VS_INTERESSADO "
                         "left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA "
                         "left outer join CLIENTES PR on PR.CL_CODIGO = IM.IM_PROPIETARIO"))
{
    setObjectName(QStringLiteral("DMReport"));
    DMReport = this;
    if (informar)
        informar(QStringLiteral("Carregando base de relatórios..."));

    cds_cidades.declarar(TDM::CamposCidade());
    // The select has no order by, so the names are put in order by this index.
    cds_cidades.setIndexFieldNames(QStringLiteral("CI_NOME"));
    cds_agendatelefonica.setIndexFieldNames(QStringLiteral("AG_NOME"));
    cds_caixa.declarar(TDM::CamposCaixa());
    cds_caixa.declarar({{"CC_DESCRICAO", FieldType::String, 30, "Centro de Custos", DefCampo::Juntado}});
    cds_contacorrente.declarar(TDM::CamposContaCorrente());
    // Orders the entries by date and, within one date, by CC_SEQ.
    cds_contacorrente.setIndexFieldNames(QStringLiteral("CC_DATA;CC_SEQ"));
    // One account has several instalments, so a row is identified by account and instalment
    // together. The payables below use the same pair of keys.
    cds_contasreceber.declarar({
        {"CP_CONTA", FieldType::Integer, 0, "Conta", DefCampo::Chave},
        {"CP_PARCELA", FieldType::Integer, 0, "Parcela", DefCampo::Chave},
        {"CP_VALOR", FieldType::Currency, 0, "Valor", 0, FormatoValor},
        {"CP_VALORQUITADO", FieldType::Currency, 0, "Valor Quitado", 0, FormatoValor},
    });
    cds_contaspagar.declarar({
        {"CGP_CONTA", FieldType::Integer, 0, "Conta", DefCampo::Chave},
        {"CGP_PARCELA", FieldType::Integer, 0, "Parcela", DefCampo::Chave},
        {"CGP_VALOR", FieldType::Currency, 0, "Valor", 0, FormatoValor},
        {"CGP_VALORQUITADO", FieldType::Currency, 0, "Valor Quitado", 0, FormatoValor},
    });

    // A property's values show the plain number here.
    for (Cadeia *c : {&cds_Imoveis, &cds_imoveisVistoria}) {
        // The null format leaves three of the values as plain numbers, while the rent goes through
        // TDM::ValorExibido, the shared money text.
        dinheiro(*c, {"IM_VALORESPLOCACAO", "IM_VALORESPVENDA", "IM_VALORAPROXCONDOMINIO", "IM_VALORAPROXIPTU"}, nullptr,
                 {"IM_VALORESPLOCACAO"});
        dinheiro(*c, {"LO_VALOR"}, FormatoValor);
        CampoCalculado(*c, "LOC_VALORCOMBONUS", FieldType::Currency, 0, FormatoValor);
        ParametroVazio(*c, "PIM_CODIGO");
    }
    // The inspection document shows the tenant's and the owner's documents
    // and CEP through their masks, the contract in four digits.
    mascarasPessoa(cds_imoveisVistoria, "", true, false);
    // The select lists CL.* before CL2.* and CL3.*, so the plain columns are the tenant's, "_1"
    // the owner's and "_2" the guarantor's. The guarantor's columns get no masks here. With
    // `fones` false the phones stay as stored.
    mascarasPessoa(cds_imoveisVistoria, "_1", true, false);
    cds_imoveisVistoria.declarar({{"LO_CODIGO", FieldType::Integer, 0, nullptr, DefCampo::Juntado, "0000"}});

    dinheiro(cds_imoveisrel, {"IM_VALORESPLOCACAO", "IM_VALORESPVENDA"}, FormatoImovel);
    dinheiro(cds_imoveisrel, {"IM_VALORAPROXCONDOMINIO", "IM_VALORAPROXIPTU"}, FormatoValor);
    // The owner's CPF, CNPJ and CEP show their masks in the property
    // documents; the spouse's CPF stays as stored.
    cds_imoveisrel.declarar({{"IM_CODIGO", FieldType::Integer, 0, nullptr, DefCampo::Juntado, "0000"}});
    // The property report joins the owner's phones as stored ("Fones").
    mascarasPessoa(cds_imoveisrel, "", false, false);
    // The client documents' list: the code in five digits, the documents
    // and phones through their masks.
    cds_clientes.declarar({{"CL_CODIGO", FieldType::Integer, 0, nullptr, DefCampo::Juntado, "00000"}});
    // The single client of this query has the plain column names, and the spouse's CPF is masked
    // too. CL_FONECOM is not among the masked columns.
    mascarasPessoa(cds_clientes, "", true);
    CampoCalculado(cds_imoveisrel, "Fones", FieldType::String, 50);
    CampoCalculado(cds_imoveisrel, "OFERTA", FieldType::String, 30);
    CampoCalculado(cds_imoveisrel, "CHAVESCOM", FieldType::String, 35);
    // This handler needs nothing but the record and is assigned directly. The contract chains need
    // the module's state and use a lambda instead.
    cds_imoveisrel.onCalcFields = cds_imoveisrelCalcFields;

    // The masks do more than format the columns themselves: cds_imoveisIPTUCalcFields copies the
    // masked text of one of them into C_CPFTITULAR. Without them the holder's number would appear
    // as bare digits.
    cds_imoveisIPTU.declarar({
        {"CL_CPF", FieldType::String, 11, "CPF", DefCampo::Juntado, nullptr, MascaraCpf},
        {"CL_CNPJ", FieldType::String, 14, "CNPJ", DefCampo::Juntado, nullptr, MascaraCnpj},
    });
    CampoCalculado(cds_imoveisIPTU, "C_NOMETITULAR", FieldType::String, 50);
    // Twenty characters leave room for a CNPJ with its usual punctuation, which takes 18.
    CampoCalculado(cds_imoveisIPTU, "C_CPFTITULAR", FieldType::String, 20);
    cds_imoveisIPTU.onCalcFields = cds_imoveisIPTUCalcFields;

    dinheiro(cds_recibloc, {"RL_VALORPAGO", "LO_VALOR"}, FormatoValor);
    cds_recibloc.setPacketRecords(100);
    dinheiro(cds_DReLoc, {"DRL_VALOR", "DRL_VALORPAGO"}, FormatoValor);
    // PRECIBO is the receipt whose items are wanted. The text leaves out items of type 'D' and
    // also items without a type, because in SQL null <> 'D' is not true.
    ParametroVazio(cds_DReLoc, "PRECIBO");

    dinheiro(cds_recibpro, {"RP_VALORPAGO", "LO_VALOR"}, FormatoValor);
    CampoCalculado(cds_recibpro, "TESTE_RELATORIO", FieldType::Integer);
    cds_recibpro.onCalcFields = cds_recibproCalcFields;
    cds_recibpro.setPacketRecords(100);
    dinheiro(cds_DRePro, {"DRP_VALOR", "DRP_VALORPAGO"}, FormatoValor);
    // Filled by cds_DReProCalcFields, while cds_DRePro2 gets the same difference from its SQL as
    // TAXA.
    CampoCalculado(cds_DRePro, "TAXAADM", FieldType::Currency, 0, FormatoValor);
    cds_DRePro.onCalcFields = cds_DReProCalcFields;
    ParametroVazio(cds_DRePro, "PRECIBO");
    dinheiro(cds_DRePro2, {"DRP_VALOR", "DRP_VALORPAGO", "TAXA"}, FormatoImovel);
    // PLOCACAO is the contract whose receipt items are listed. The text also builds MESVENCIMENTO
    // from the due date, padding the month to two digits: a due date of 5 March 2024 gives
    // "03/2024".
    ParametroVazio(cds_DRePro2, "PLOCACAO");
    // TAXA is the item's value less what the owner was paid; TAXAEMULTA is what the tenant paid
    // less that same payment. With a value of 1000, 900 paid to the owner and 1050 paid by the
    // tenant they are 100 and 150. The condition drl_valorpago > 0 also drops items without a
    // matching tenant item, in spite of the left outer join.
    dinheiro(cds_dreprotaxa, {"DRP_VALOR", "DRP_VALORPAGO", "RP_VALORPAGO", "TAXA", "DRL_VALORPAGO", "TAXAEMULTA"},
             FormatoValor);

    dinheiro(cds_locacoes, {"LO_VALOR", "LO_DESCONTO", "LO_DESCONTOVALOR", "LO_TAXAADMVALOR"}, FormatoValor,
             {"LO_VALOR", "LO_DESCONTO"});
    // Adds PercentualTaxa and gives the phone fields 50 characters. The values are set record by
    // record in valoresContrato.
    camposContrato(cds_locacoes, true, 50);
    // The lambda carries `this` because the calculation writes PercentualTaxaAdm and reads the
    // values that LerValoresContratos stored in this module.
    cds_locacoes.onCalcFields = [this](DataSet &d) { cds_locacoesCalcFields(d); };
    dinheiro(cds_locacoesIR, {"LO_VALOR", "LO_DESCONTOVALOR", "LO_TAXAADMVALOR"}, FormatoValor);
    // The income tax listing has no percentage column, and its phone fields hold 15 characters
    // instead of 50.
    camposContrato(cds_locacoesIR, false, 15);
    cds_locacoesIR.onCalcFields = [this](DataSet &d) { cds_locacoesIRCalcFields(d); };
    ParametroVazio(cds_fiadores, "PLOCACAO");
    dinheiro(cds_relLocacoesGarantia, {"CAUCAO"}, FormatoValor);
    // The contracts of the documents carry the value fields, which nothing fills.
    for (Cadeia *c : {&cds_locacoesdoc, &cds_locacoesdocTEMP}) {
        c->declarar({
            {"LO_CODIGO", FieldType::Integer, 0, nullptr, DefCampo::Juntado, "0000"},
            {"LO_DIABASE", FieldType::Integer, 0, nullptr, DefCampo::Juntado, "00"},
            {"LO_PERIODO", FieldType::Integer, 0, nullptr, DefCampo::Juntado, "000"},
        });
        // CLLOC.* stands before CLPRO.* in sqlLocacoesDoc, so the plain names are the tenant's and
        // "_1" the owner's. Both get the complete set of masks, spouse included.
        for (const char *sufixo : {"", "_1"})
            mascarasPessoa(*c, sufixo, true);
        dinheiro(*c, {"LO_VALOR"}, FormatoValor);
        CampoCalculado(*c, "ValorCDesconto", FieldType::Currency, 0, FormatoValor);
        CampoCalculado(*c, "ValorAPagar", FieldType::Currency, 0, FormatoValor);
        CampoCalculado(*c, "FoneProp", FieldType::String, 50);
        CampoCalculado(*c, "FoneLoc", FieldType::String, 50);
    }

    dinheiro(cds_Remessa, {"RM_DOCUMENTOVALOR", "RM_VALORPAGO"}, FormatoValor);
    dinheiro(cds_RemessaItem, {"RI_VALOR", "RI_VALORPAGO"}, FormatoValor);

    dinheiro(cds_interessados, {"IN_VALOR_MIN", "IN_VALOR_MAX"}, FormatoImovel);
    CampoCalculado(cds_interessados, "INTERESSE", FieldType::String, 10);
    CampoCalculado(cds_interessados, "SITUACAO", FieldType::String, 15);
    CampoCalculado(cds_interessados, "IMOVEL", FieldType::String, 100);
    cds_interessados.onCalcFields = cds_interessadosCalcFields;
    dinheiro(cds_interessadoimoveis, {"IM_VALORESPLOCACAO", "IM_VALORESPVENDA"}, FormatoImovel);
    ParametroVazio(cds_interessadoimoveis, "PII_INTERESSADO");
    ParametroVazio(cds_atendimentos, "PAT_INTERESSADO");
    ParametroVazio(cds_interessadocorretores, "PIC_INTERESSADO");

    dinheiro(cds_ImovelPropostas, {"IR_VALORPROPOSTA", "IR_VALORCONTRAPROPOSTA"}, FormatoValor);
    dinheiro(cds_ImovelPropostas, {"IM_VALORESPLOCACAO", "IM_VALORESPVENDA"}, FormatoImovel);
    dinheiro(cds_ImovelPropostas, {"IM_VALORAPROXCONDOMINIO"}, FormatoValor);
    // The owner's CEP stays as stored in the proposal documents.
    cds_ImovelPropostas.declarar({
        {"IR_CODIGO", FieldType::Integer, 0, nullptr, DefCampo::Juntado, "00000"},
        {"IM_CODIGO", FieldType::Integer, 0, nullptr, DefCampo::Juntado, "0000"},
        {"IN_CPF", FieldType::String, 11, nullptr, DefCampo::Juntado, nullptr, MascaraCpf},
        {"IN_FONE", FieldType::String, 11, nullptr, DefCampo::Juntado, nullptr, MascaraFone},
        {"IN_CELULAR", FieldType::String, 11, nullptr, DefCampo::Juntado, nullptr, MascaraCelular},
    });
    mascarasPessoa(cds_ImovelPropostas, "", true, true, false);
    cds_docvisitas.declarar({
        {"VS_CPF", FieldType::String, 11, nullptr, DefCampo::Juntado, nullptr, MascaraCpf},
        {"CL_CPF_1", FieldType::String, 11, nullptr, DefCampo::Juntado, nullptr, MascaraCpf},
        {"CL_CNPJ_1", FieldType::String, 14, nullptr, DefCampo::Juntado, nullptr, MascaraCnpj},
    });
    dinheiro(cds_docvisitas, {"VS_VALORPROPOSTO", "IM_VALORESPLOCACAO", "IM_VALORESPVENDA"}, nullptr);
    dinheiro(Cds_RelVendas, {"VE_VALORTOTAL", "VE_COMISSAO"}, FormatoValor, {"VE_VALORTOTAL", "VE_COMISSAO"});
    dinheiro(Cds_RelVendas, {"IM_VALORESPVENDA"}, FormatoImovel);
    CampoCalculado(Cds_RelVendas, "VE_MESREFEXTENSO", FieldType::String, 30);
    Cds_RelVendas.onCalcFields = Cds_RelVendasCalcFields;
    // The list is given twice below: once to add the currency fields with their format and once to
    // show them through the shared money text. Keeping it in one variable makes sure that each
    // name in the second use has been added by the first. The values of the list live as long as
    // this variable.
    const auto valoresNota = {"NF_VALORTOTALSERVICOS", "NF_VALORDEDUCOES", "NF_VALORPIS",        "NF_VALORCOFINS",
                              "NF_VALORINSS",          "NF_VALORIR",       "NF_TOTALLIQUIDONFSE"};
    dinheiro(Cds_NFSE, valoresNota, FormatoValor, valoresNota);

    dinheiro(cds_LancLoc, {"LL_VALOR"}, FormatoValor);
    dinheiro(cds_lancpro, {"LP_VALOR"}, FormatoValor);
    dinheiro(cds_vendalancamentos, {"VL_VALOR"}, FormatoValor);
    for (Cadeia *c : {&cds_vendasdoc, &cds_vendasdoc1})
        dinheiro(*c, {"VE_VALORTOTAL", "VE_COMISSAO"}, FormatoValor);

    // Links the chains to the connection as it is now; the signal connected next repeats this
    // whenever the main connection is exchanged. Qt removes that connection when either object is
    // destroyed, so no call reaches a dead module.
    ligarAoBanco();
    connect(&dm, &TDM::conexaoTrocada, this, &TDMReport::ligarAoBanco);
}

// The chains follow the main connection when it is opened again.
void TDMReport::ligarAoBanco()
{
    // SQLConnect() is asked again on each call, so the chains receive the connection that is valid
    // at that moment and not a remembered one.
    LigarCadeias(*this, SQLConnect());
}

Currency TDMReport::CalcularValorAPagar()
{
    // Works on the record cds_locacoes stands on. The calculations use the overload with an
    // explicit record, since they also serve cds_locacoesIR.
    return CalcularValorAPagar(cds_locacoes);
}

Currency TDMReport::CalcularValorAPagar(const DataSet &contrato)
{
    // Needs ValorCDesconto already calculated for this record, which is why valoresContrato fills
    // that field first. Besides its result the method leaves the percentage in PercentualTaxaAdm,
    // and valoresContrato reads it from there straight afterwards.
    const ds::Field &comDesconto = contrato.field(QStringLiteral("ValorCDesconto"));
    // With 'S' the percentage does not come from the contract's LO_TAXAADM but from
    // TaxaAdministracaoLocacao, or from the values already read by LerValoresContratos.
    if (texto(contrato, "LO_TAXASIMOVEL") == QLatin1String("S")) {
        const qint64 codigo = contrato.field(QStringLiteral("LO_CODIGO")).value().toLongLong();
        // Saves a lookup per contract while a list is being filled. A contract that is not among
        // the values read ahead is still looked up by itself, so a partial set does no harm to the
        // percentage.
        if (m_valoresLidos && m_valoresLidos->contains(codigo))
            PercentualTaxaAdm = m_valoresLidos->value(codigo).percentual;
        else
            PercentualTaxaAdm = TaxaAdministracaoLocacao(DM, texto(contrato, "LO_CODIGO"), true);
    } else
        PercentualTaxaAdm = contrato.field(QStringLiteral("LO_TAXAADM")).asCurrency();
    // Comes after the percentage has been set: a contract without a value gets zero here, yet
    // PercentualTaxaAdm is already its own and not left over from the previous record.
    if (comDesconto.isNull())
        return {};
    const Currency valor = comDesconto.asCurrency();
    const Currency taxaFixa = contrato.field(QStringLiteral("LO_TAXAADMVALOR")).asCurrency();
    // A fixed fee above zero takes the place of the percentage, but not for contracts marked 'S'.
    // With 900 after discount, a fixed fee of 50 gives 850; without it, a fee of 10 percent gives
    // 810. PercentualTaxaAdm keeps LO_TAXAADM in the first case too, although it is not applied.
    if (texto(contrato, "LO_TAXASIMOVEL") != QLatin1String("S") && taxaFixa > Currency())
        return valor - taxaFixa;
    return valor - valor.percent(PercentualTaxaAdm.toSql(4));
}

Currency TDMReport::CalcularTaxaContrato()
{
    return CalcularTaxaContrato(cds_locacoes);
}

Currency TDMReport::CalcularTaxaContrato(const DataSet &contrato)
{
    const QVariant codigo = contrato.field(QStringLiteral("LO_CODIGO")).value();
    // Values read ahead win over the two queries below. They hold a real sum only if
    // LerValoresContratos was asked for the contract fee; otherwise the stored amount is zero, and
    // valoresContrato does not call this method.
    if (m_valoresLidos && m_valoresLidos->contains(codigo.toLongLong()))
        return m_valoresLidos->value(codigo.toLongLong()).taxaContrato;
    // A SUM over no rows still returns one row, holding null, so a contract without flagged
    // entries needs no test for an empty result.
    const auto soma = [&](const char *texto) {
        SqlQuery q(SQLConnect());
        q.setSql(sql(texto));
        q.setParam(QStringLiteral("PLO_CODIGO"), codigo);
        q.open();
        return Currency::fromVariant(q.value(0));
    };
    // A part that cannot be read counts as nothing.
    Currency total;
    // The two parts are tested one by one, and a sum that is not above zero is left out, not
    // subtracted: 120 from LANCPRO and -30 from DREPRO give 120, not 90. LerValoresContratos
    // repeats this rule for its own sums, so a change belongs in both places.
    for (const char *parte : {"select SUM(LP.LP_VALOR) from LANCPRO LP where LP.LP_LOCACAO = :PLO_CODIGO and LP.LP_TAXACONTR = 'S'",
                              "select SUM(DRP.DRP_VALOR) from DREPRO DRP where DRP.DRP_LOCACAO = :PLO_CODIGO "
                              "and DRP.DRP_TAXACONTR = 'S'"}) {
        // The try is inside the loop so that a failure in the first table does not lose the sum of
        // the second.
        try {
            const Currency valor = soma(parte);
            if (valor > Currency())
                total += valor;
        } catch (const std::exception &) {
        }
    }
    return total;
}

// The rules of CalcularValorAPagar and CalcularTaxaContrato over values
// read for every listed contract at once: the contract-fee sums by
// correlated reads on their contract's index, the fee levels joined.
void TDMReport::LerValoresContratos(const QString &sqlContratos, const QList<std::pair<QString, QVariant>> &parametros,
                                    bool taxaContrato)
{
    // The listing is reused from its "from" on, so the values cover the very contracts its joins
    // and conditions select. The search is case-sensitive and wants exactly this spelling, with a
    // space in front and the alias LO, because the codes are taken from LO.LO_CODIGO.
    const qsizetype de = sqlContratos.indexOf(QStringLiteral(" from LOCACOES LO"));
    if (de < 0)
        throw std::invalid_argument("LerValoresContratos: texto sem \"from LOCACOES LO\"");
    // The listing's own order means nothing to the codes (and a distinct
    // list cannot be ordered by what it does not select).
    qsizetype fim = sqlContratos.lastIndexOf(QStringLiteral(" order by "), -1, Qt::CaseInsensitive);
    // lastIndexOf gives -1 when there is no order by, which is below `de`, so the text is used to
    // its end. A closing parenthesis after the words means the order by found may belong to
    // something nested, and cutting there would leave a parenthesis open; then too the text is
    // kept whole.
    if (fim < de || sqlContratos.indexOf(QLatin1Char(')'), fim) >= 0)
        fim = sqlContratos.size();
    SqlQuery q(SQLConnect());
    // The inner select reduces the listing to distinct codes, so rows repeated by its joins count
    // once and the joins that nothing names can be left out. The outer part adds the property and
    // its owner, both looked up by code. The two sums are subselects and not joins: joining both
    // tables would multiply their rows with each other and inflate the totals.
    q.setSql(QStringLiteral("select L.CODIGO, IM.IM_TAXASPROPRIETARIO, IM.IM_COMISSAOLOCACAO, CLD.CL_TAXASCONFIGURACOES, "
                            "CLD.CL_COMISSAOLOCACAO, IM.IM_CODIGO as IMOVEL")
             + (taxaContrato ? QStringLiteral(", (select sum(LP.LP_VALOR) from LANCPRO LP where LP.LP_LOCACAO = L.CODIGO "
                                              "and LP.LP_TAXACONTR = 'S') as TAXA_LANCAMENTOS, "
                                              "(select sum(DRP.DRP_VALOR) from DREPRO DRP where DRP.DRP_LOCACAO = L.CODIGO "
                                              "and DRP.DRP_TAXACONTR = 'S') as TAXA_RECIBOS")
                             : QString())
             + QStringLiteral(" from (select distinct LO.LO_CODIGO as CODIGO")
             + SemJuncoesNaoUsadas(sqlContratos.mid(de, fim - de))
             + QStringLiteral(") L join LOCACOES LOC on LOC.LO_CODIGO = L.CODIGO "
                              "left outer join IMOVEIS IM on IM.IM_CODIGO = LOC.LO_IMOVEL "
                              "left outer join CLIENTES CLD on CLD.CL_CODIGO = IM.IM_PROPIETARIO"));
    // The listing's conditions stay in the text, so the parameters it was opened with are needed
    // again under the same names.
    for (const auto &[nome, valor] : parametros)
        q.setParam(nome, valor);
    // Filled apart from the member, so that an exception while reading leaves the values of the
    // previous call in place and not a half-filled set.
    QHash<qint64, ValoresLidos> lidos;
    q.open();
    for (; !q.eof(); q.next()) {
        ValoresLidos v;
        // A contract whose property is gone has no fee of its own.
        if (!q.value(QStringLiteral("IMOVEL")).isNull())
            v.percentual = TaxaAdministracaoDosValores(DM, q.asString(QStringLiteral("IM_TAXASPROPRIETARIO")),
                                                       q.asCurrency(QStringLiteral("IM_COMISSAOLOCACAO")),
                                                       q.asString(QStringLiteral("CL_TAXASCONFIGURACOES")),
                                                       q.asCurrency(QStringLiteral("CL_COMISSAOLOCACAO")));
        for (const char *parte : {"TAXA_LANCAMENTOS", "TAXA_RECIBOS"}) {
            // The two sums are in the select list only when `taxaContrato` is true, so they must
            // not be asked for otherwise. Sums that are not above zero are left out, as in
            // CalcularTaxaContrato.
            const Currency valor = taxaContrato ? q.asCurrency(QString::fromLatin1(parte)) : Currency();
            if (valor > Currency())
                v.taxaContrato += valor;
        }
        // Column 0 is L.CODIGO, the contract's code, under which the calculations look the values
        // up. The contract is entered even when its property was not found, so no single lookup
        // follows for it.
        lidos.insert(q.value(0).toLongLong(), v);
    }
    q.close();
    m_valoresLidos = std::move(lidos);
    // Remembers whether the stored contract-fee sums mean anything. If they were not read,
    // valoresContrato leaves ValorTaxaContr empty and does not show a zero that nobody calculated.
    m_taxaContratoLida = taxaContrato;
}

void TDMReport::EsquecerValoresContratos()
{
    // The values read ahead are a snapshot that stays in use until the next LerValoresContratos or
    // this call, so changes to fees or entries do not show before then. Afterwards the percentage
    // and the contract fee are again looked up contract by contract, and the flag returns to true
    // to match.
    m_valoresLidos.reset();
    m_taxaContratoLida = true;
}

void TDMReport::valoresContrato(DataSet &d, bool comPercentual)
{
    // A tag other than zero on the record set switches these calculations off, and the fields stay
    // empty.
    if (d.tag() != 0)
        return;
    // Whatever fails leaves the fields not yet set empty.
    try {
        const ds::Field &valor = d.field(QStringLiteral("LO_VALOR"));
        ds::Field &comDesconto = campo(d, "ValorCDesconto");
        // The order of the steps is fixed, since each builds on the one before. A rent of 1000
        // with a discount of 100 gives ValorCDesconto 900; a fee of 10 percent gives ValorAPagar
        // 810 and ValorTaxa 90. A discount that is not above zero is ignored. Without a rent
        // ValorCDesconto and ValorTaxa stay empty, while ValorAPagar is set to zero.
        if (!valor.isNull()) {
            const Currency desconto = d.field(QStringLiteral("LO_DESCONTOVALOR")).asCurrency();
            comDesconto.setAsCurrency(desconto > Currency() ? valor.asCurrency() - desconto : valor.asCurrency());
        }
        const Currency aPagar = CalcularValorAPagar(d);
        campo(d, "ValorAPagar").setAsCurrency(aPagar);
        if (!comDesconto.isNull())
            campo(d, "ValorTaxa").setAsCurrency(comDesconto.asCurrency() - aPagar);
        // Must follow CalcularValorAPagar, which has just set PercentualTaxaAdm for this record;
        // before that call it would still hold the previous contract's percentage.
        if (comPercentual)
            campo(d, "PercentualTaxa").setAsCurrency(PercentualTaxaAdm);
        campo(d, "FoneLoc").setValue(FonesCliente(d));
        // The suffix "_1" reaches the second set of client columns, which in cds_locacoes is the
        // main owner CL2 and in cds_locacoesIR the owner or participant CLP of that row.
        campo(d, "FoneProp").setValue(FonesCliente(d, "_1"));
        // Without values read ahead the fee is queried for each record. With them it is taken from
        // memory, unless they were read without the contract fee; then the field stays empty.
        if (!m_valoresLidos || m_taxaContratoLida)
            campo(d, "ValorTaxaContr").setAsCurrency(CalcularTaxaContrato(d));
    } catch (const std::exception &) {
    }
}

void TDMReport::cds_locacoesCalcFields(DataSet &d)
{
    valoresContrato(d, true);
}

void TDMReport::cds_locacoesIRCalcFields(DataSet &d)
{
    // The flag is false because camposContrato created no PercentualTaxa field for this chain.
    valoresContrato(d, false);
}

// An item without one of its values has no fee.
void TDMReport::cds_DReProCalcFields(DataSet &d)
{
    const ds::Field &valor = d.field(QStringLiteral("DRP_VALOR"));
    const ds::Field &pago = d.field(QStringLiteral("DRP_VALORPAGO"));
    // An item of 1000 of which 900 was paid gives a fee of 100. A difference below zero is kept as
    // it is.
    if (!valor.isNull() && !pago.isNull())
        campo(d, "TAXAADM").setAsCurrency(valor.asCurrency() - pago.asCurrency());
}

void TDMReport::cds_imoveisIPTUCalcFields(DataSet &d)
{
    // With 'O' the holder's name and number come from the property's own IPTU columns, and the
    // number is copied as stored. With any other content, an empty one included, the owner counts
    // as the holder.
    if (texto(d, "IM_IPTU_TITULAR") == QLatin1String("O")) {
        campo(d, "C_NOMETITULAR").setValue(texto(d, "IM_IPTU_NOMETITULAR"));
        campo(d, "C_CPFTITULAR").setValue(texto(d, "IM_IPTU_CPFCNPJ"));
        return;
    }
    campo(d, "C_NOMETITULAR").setValue(texto(d, "CL_NOME"));
    // Only 'F' chooses the CPF; any other person type, an empty one too, leads to the CNPJ.
    const char *documento = texto(d, "CL_TIPOPESSOA") == QLatin1String("F") ? "CL_CPF" : "CL_CNPJ";
    // displayText() gives the number with the mask declared for the column in the constructor,
    // where texto would give the bare digits.
    campo(d, "C_CPFTITULAR").setValue(campo(d, documento).displayText());
}

void TDMReport::cds_imoveisrelCalcFields(DataSet &d)
{
    campo(d, "CHAVESCOM").setValue(PalavraDoCodigo(ChavesCom, texto(d, "IM_CHAVESCOM")));
    campo(d, "Fones").setValue(FonesCliente(d));
    const bool venda = texto(d, "IM_OFERTA_VENDA") == QLatin1String("S");
    const bool locacao = texto(d, "IM_OFERTA_LOCACAO") == QLatin1String("S");
    // Tests both flags first, since each single test would also be true for a property offered for
    // sale and for rent. A flag other than 'S' counts as not offered. The longest text, "Não está
    // em oferta", has 18 characters and fits the 30 of OFERTA.
    const char *oferta = venda && locacao ? "Venda e Locação" : venda ? "Venda" : locacao ? "Locação" : "Não está em oferta";
    campo(d, "OFERTA").setValue(QString::fromUtf8(oferta));
}

void TDMReport::cds_interessadosCalcFields(DataSet &d)
{
    campo(d, "INTERESSE").setValue(PalavraDoCodigo(TipoInteresse, texto(d, "IN_TIPO_INTERESSE")));
    campo(d, "SITUACAO").setValue(PalavraDoCodigo(SituacaoInteressado, texto(d, "IN_SITUACAO")));
    QStringList tipos;
    for (const PalavraCodigo &t : TiposProcurados)
        if (texto(d, t.codigo) == QLatin1String("S"))
            tipos << QString::fromUtf8(t.palavra);
    // The types appear in the order of TiposProcurados, for example "APARTAMENTO - LOJA"; with
    // none marked the text is empty. All eight together take 68 letters and spaces plus seven
    // separators of 3, which is 89 of the 100 characters of IMOVEL. A further type has to fit in
    // what remains.
    campo(d, "IMOVEL").setValue(tipos.join(QLatin1String(" - ")));
}

void TDMReport::cds_recibproCalcFields(DataSet &d)
{
    campo(d, "TESTE_RELATORIO").setValue(10);
}

// A sale without a date has no month.
void TDMReport::Cds_RelVendasCalcFields(DataSet &d)
{
    // The date is taken as text with day, month and year in that order, and four digits for the
    // year: in "05/03/2024" the year starts at position 6.
    const QString data = texto(d, "VE_DATA");
    // NomeMes runs before setValue, so when it refuses the text the field is simply left empty.
    // Only invalid_argument is caught here; any other exception goes on to the caller.
    try {
        campo(d, "VE_MESREFEXTENSO").setValue(NomeMes(data) + QStringLiteral(" de ") + data.mid(6, 4));
    } catch (const std::invalid_argument &) {
    }
}
