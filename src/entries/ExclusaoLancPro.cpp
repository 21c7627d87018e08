/*
 * Reads and deletes stored owner entries (LANCPRO) and builds the texts shown about them. One
 * shared select, opened by abrir, feeds the linked-delete question, the delete and the receipt, so
 * a column dropped from it affects all three. The book lookup runs on its own small query, and the
 * refusal of a second posting is built on its answer. PerguntaExclusaoVinculada writes nothing: it
 * words the choice that Excluir takes as its vinculados flag. Excluir is the one function here
 * that changes data, and it does its deletes and the reversal inside a single GravarComChaves
 * call.
 */
#include "entries/ExclusaoLancPro.h"

#include "common/data/RegrasLancamentos.h"
#include "ledger/Livro.h"
#include "platform/data/SqlQuery.h"

namespace ExclusaoLancPro {

namespace {

// Tests for one matching row rather than counting them. Table and column prefix are spliced into
// the SQL because identifiers cannot be bound, so pass just fixed names here; the kind and the
// code go in as parameters. With prefix CC the filter reads CC_RECLOCPRO, CC_CODIGO and CC_SEQ.
bool lancado(const QSqlDatabase &db, const char *tabela, const char *prefixo, const QString &recLocPro, int codigo)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 1 from %1 where %2_RECLOCPRO = :PTIPO and %2_CODIGO = :PCODIGO and %2_SEQ > 0")
                 .arg(QLatin1String(tabela), QLatin1String(prefixo)));
    q.setParam(QStringLiteral("PTIPO"), recLocPro);
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.open();
    return !q.eof();
}

// The selected entry with the names its question and receipt show.
const QString SqlLancamento = QStringLiteral(
    "select LP.LP_CODIGO, LP.LP_LOCACAO, LP.LP_DESCRICAO, LP.LP_VALOR, LP.LP_DEBCRED, LP.LP_CODLANCREPASSE, LP.LP_PARTICIPANTE, "
    "coalesce(CL.CL_NOME, '') as LOCATARIO, coalesce(CLP.CL_NOME, '') as PARTICIPANTE, PR.CL_NOME, PR.CL_TIPOPESSOA, PR.CL_CPF, PR.CL_CNPJ, PR.CL_ENDERECORES, "
    "PR.CL_CEPRES, PR.CL_BAIRRORES, CI.CI_NOME, CI.CI_ESTADO from LANCPRO LP "
    "left outer join LOCACOES LO on LO.LO_CODIGO = LP.LP_LOCACAO "
    "left outer join IMOVEIS IM on IM.IM_CODIGO = coalesce(LO.LO_IMOVEL, LP.LP_IMOVEL) "
    "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
    "left outer join CLIENTES PR on PR.CL_CODIGO = IM.IM_PROPIETARIO "
    "left outer join CIDADES CI on CI.CI_CODIGO = PR.CL_CIDADERES "
    "left outer join CLIENTES CLP on CLP.CL_CODIGO = LP.LP_PARTICIPANTE where LP.LP_CODIGO = :PCODIGO");

// Leaves q open on the entry's row, or at eof when the code does not exist, so each caller tests
// eof before reading a column. The property comes from the rental when there is one, else from the
// entry itself, which is how an entry without a rental still finds its owner.
void abrir(SqlQuery &q, int codigo)
{
    q.setSql(SqlLancamento);
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.open();
}

// Document text of the reversal: entry 345 of rental 12 gives "loc12lanc345". Needs a query opened
// by abrir and standing on a row.
QString documento(const SqlQuery &q)
{
    return QStringLiteral("loc") + q.asString(QStringLiteral("LP_LOCACAO")) + QStringLiteral("lanc") + q.asString(QStringLiteral("LP_CODIGO"));
}

// Runs a statement whose one parameter is PCODIGO. It takes a QVariant so that both an int code
// and a link value read straight from a row can be bound.
void executar(const QSqlDatabase &db, const QString &sql, const QVariant &codigo)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.execSql();
}

} // namespace

// The bank account is asked first, so an entry posted to both books answers CONTACORRENTE and the
// cash book is not queried.
QString LivroDoLancamento(const QSqlDatabase &db, const QString &recLocPro, int codigo)
{
    if (lancado(db, "CONTACORRENTE", "CC", recLocPro, codigo))
        return QStringLiteral("CONTACORRENTE");
    if (lancado(db, "CAIXA", "CX", recLocPro, codigo))
        return QStringLiteral("CAIXA");
    return QStringLiteral("NAO");
}

// Any answer other than NAO refuses. The book name is spelled out for the message, so
// CONTACORRENTE is shown as two words.
std::optional<QString> RecusaSegundoLancamento(const QSqlDatabase &db, const QString &recLocPro, int codigo)
{
    const QString livro = LivroDoLancamento(db, recLocPro, codigo);
    if (livro == u"NAO")
        return std::nullopt;
    return QStringLiteral("Registro já foi lançado no %1.\rNão será possível lançar novamente.")
        .arg(livro == u"CAIXA" ? QStringLiteral("CAIXA") : QStringLiteral("CONTA CORRENTE"));
}

QString PerguntaExclusaoVinculada(const QSqlDatabase &db, int codigo)
{
    SqlQuery sel(db);
    abrir(sel, codigo);
    // An entry without a pass-on link has nothing to take along; the empty text tells the caller
    // there is no question to ask.
    if (sel.eof() || !TemCodigoRepasse(sel.value(QStringLiteral("LP_CODLANCREPASSE"))))
        return {};
    const QVariant vinculo = sel.value(QStringLiteral("LP_CODLANCREPASSE"));

    QString lista;
    SqlQuery loc(db);
    // Reads just the link's tenant entry with the lowest code, so the question names one tenant
    // entry even when the link holds more. The name shown beside it is the property owner's.
    loc.setSql(QStringLiteral("select first 1 LL.LL_CODIGO, LL.LL_DESCRICAO, PR.CL_NOME from LANCLOC LL "
                              "left outer join LOCACOES LO on LO.LO_CODIGO = LL.LL_LOCACAO "
                              "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                              "left outer join CLIENTES PR on PR.CL_CODIGO = IM.IM_PROPIETARIO "
                              "where LL.LL_CODLANCREPASSE = :PCODIGO order by LL.LL_CODIGO"));
    loc.setParam(QStringLiteral("PCODIGO"), vinculo);
    loc.open();
    const bool locatarios = !loc.eof();
    if (locatarios)
        lista = QStringLiteral("Locatários\rLançamento: %1, %2, Descrição  %3\r\r")
                    .arg(loc.asString(QStringLiteral("LL_CODIGO")), loc.asString(QStringLiteral("CL_NOME")), loc.asString(QStringLiteral("LL_DESCRICAO")));

    SqlQuery pro(db);
    pro.setSql(QStringLiteral("select LP.LP_CODIGO, LP.LP_DESCRICAO, LP.LP_PARTICIPANTE, coalesce(CLP.CL_NOME, PR.CL_NOME) from LANCPRO LP "
                              "left outer join LOCACOES LO on LO.LO_CODIGO = LP.LP_LOCACAO "
                              "left outer join IMOVEIS IM on IM.IM_CODIGO = coalesce(LO.LO_IMOVEL, LP.LP_IMOVEL) "
                              "left outer join CLIENTES PR on PR.CL_CODIGO = IM.IM_PROPIETARIO "
                              "left outer join CLIENTES CLP on CLP.CL_CODIGO = LP.LP_PARTICIPANTE "
                              "where LP.LP_CODLANCREPASSE = :PCODIGO order by LP.LP_CODIGO"));
    pro.setParam(QStringLiteral("PCODIGO"), vinculo);
    pro.open();
    // Taken before the loop below, which runs the cursor to the end and would make this test
    // false.
    const bool proprietarios = !pro.eof();
    if (proprietarios)
        lista += QStringLiteral("Proprietários\r");
    const QString participante = sel.asString(QStringLiteral("LP_PARTICIPANTE"));
    // Lists the owner entries whose participant differs from the selected entry's; the selected
    // entry has its own heading in the final text. The name is read by position, 3, because the
    // coalesce column has no alias.
    for (; !pro.eof(); pro.next())
        if (pro.asString(QStringLiteral("LP_PARTICIPANTE")) != participante)
            lista += QStringLiteral("Lançamento: %1, %2, Descrição  %3\r")
                         .arg(pro.asString(QStringLiteral("LP_CODIGO")), pro.value(3).toString(), pro.asString(QStringLiteral("LP_DESCRICAO")));
    if (!locatarios && !proprietarios)
        return {};

    // An entry without a participant is shown under the rental's tenant name instead.
    const bool semParticipante = sel.value(QStringLiteral("LP_PARTICIPANTE")).isNull();
    const QString nome = semParticipante ? sel.asString(QStringLiteral("LOCATARIO")) : sel.asString(QStringLiteral("PARTICIPANTE"));
    // The last case needs no test of its own: with neither side found the function has already
    // returned, so no tenant entries here means owner entries.
    const QString fim = locatarios && proprietarios ? QStringLiteral("todos os lançamentos proprietários e locatários vinculados?")
                        : locatarios               ? QStringLiteral("todos os lançamentos locatários vinculados?")
                                                   : QStringLiteral("todos os lançamentos proprietários vinculados?");
    // arg fills just the first literal, and lista is appended afterwards, so a percent sign in a
    // listed description is not taken for a placeholder.
    return QStringLiteral("Atenção, Existem lançamentos vinculados com o lançamento selecionado.\r\rLançamento Selecionado\rLançamento: %1, %2, "
                          "Descrição  %3\r\r")
               .arg(sel.asString(QStringLiteral("LP_CODIGO")), nome, sel.asString(QStringLiteral("LP_DESCRICAO")))
           + lista + QStringLiteral("\rDeseja Excluir também ") + fim;
}

// Returns 0 and changes nothing when the entry no longer exists. With vinculados false, or without
// a usable link, the entry alone is deleted and the others of its link stay.
int Excluir(const QSqlDatabase &db, int codigo, bool vinculados)
{
    int estornos = 0;
    GravarComChaves(db, [&] {
        SqlQuery sel(db);
        // The row must be read before the deletes: the link, value, description and document used
        // further down all come from it, and a later select would find nothing.
        abrir(sel, codigo);
        if (sel.eof())
            return;
        const QVariant vinculo = sel.value(QStringLiteral("LP_CODLANCREPASSE"));
        if (vinculados && TemCodigoRepasse(vinculo)) {
            executar(db, QStringLiteral("DELETE FROM LANCLOC WHERE LL_CODLANCREPASSE = :PCODIGO"), vinculo);
            executar(db, QStringLiteral("DELETE FROM LANCPRO WHERE LP_CODLANCREPASSE = :PCODIGO"), vinculo);
        }
        // Runs in both cases. When the link delete already took the entry, this one matches no row
        // and does no harm.
        executar(db, QStringLiteral("DELETE FROM LANCPRO WHERE LP_CODIGO = :PCODIGO"), codigo);
        // Side of the reversal: an entry marked D is reversed with E, one with any other mark with
        // S. The mark is trimmed so that padding blanks do not defeat the comparison.
        const bool debito = sel.asString(QStringLiteral("LP_DEBCRED")).trimmed() == u"D";
        estornos = Razao::Estornar(db, {QStringLiteral("B"), codigo, debito ? QStringLiteral("E") : QStringLiteral("S"),
                                           sel.asCurrency(QStringLiteral("LP_VALOR")),
                                           QStringLiteral("ESTORNO ") + sel.asString(QStringLiteral("LP_DESCRICAO")), documento(sel)});
    });
    return estornos;
}

// A code that is not found gives a Recibo with its defaults. The agency's name and CNPJ are used
// just for an entry that is not a debit.
Recibo DadosRecibo(const QSqlDatabase &db, int codigo, const QString &nomeImobiliaria, const QString &cnpjImobiliaria)
{
    SqlQuery q(db);
    abrir(q, codigo);
    Recibo r;
    if (q.eof())
        return r;
    // Anything but F counts as a company, a blank type included, and then the CNPJ is taken rather
    // than the CPF.
    const bool juridica = q.asString(QStringLiteral("CL_TIPOPESSOA")).trimmed() != u"F";
    const QString doc = juridica ? q.asString(QStringLiteral("CL_CNPJ")) : q.asString(QStringLiteral("CL_CPF"));
    // For a debit the owner fills the payer fields, and the issuer and address stay empty.
    // Otherwise the agency pays and the owner's name, document and home address describe the
    // issuer.
    if (q.asString(QStringLiteral("LP_DEBCRED")).trimmed() == u"D") {
        r.pagante = q.asString(QStringLiteral("CL_NOME"));
        r.pagantePessoaJuridica = juridica;
        r.paganteDocumento = doc;
    } else {
        r.pagante = nomeImobiliaria;
        r.pagantePessoaJuridica = true;
        r.paganteDocumento = cnpjImobiliaria;
        r.emitente = q.asString(QStringLiteral("CL_NOME"));
        r.emitentePessoaJuridica = juridica;
        r.emitenteDocumento = doc;
        r.endereco = q.asString(QStringLiteral("CL_ENDERECORES"));
        r.cep = q.asString(QStringLiteral("CL_CEPRES"));
        r.bairro = q.asString(QStringLiteral("CL_BAIRRORES"));
        r.cidade = q.asString(QStringLiteral("CI_NOME"));
        r.estado = q.asString(QStringLiteral("CI_ESTADO"));
    }
    const Currency valor = q.asCurrency(QStringLiteral("LP_VALOR"));
    if (valor > Currency())
        r.valor = valor.toBr();
    r.referente = QStringLiteral("%1 (lançamento %2 ref. locação %3)")
                      .arg(q.asString(QStringLiteral("LP_DESCRICAO")), q.asString(QStringLiteral("LP_CODIGO")), q.asString(QStringLiteral("LP_LOCACAO")));
    return r;
}

} // namespace ExclusaoLancPro
