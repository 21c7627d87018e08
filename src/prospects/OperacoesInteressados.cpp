/*
 * Holds the statements and transactions behind the prospects' windows, with no user interface of
 * its own. The Sql functions only build text and matching parameters, which the caller opens;
 * conditions are collected in a string that Juntar extends. The functions that take a database
 * read or write at once, and those that change a prospect's brokers or its archive state do so in
 * one transaction with the log entry. Scope follows one pattern: a given broker is tested through
 * INTERESSADOCORRETORES, otherwise the chosen agency may limit the rows.
 */
#include "prospects/OperacoesInteressados.h"

#include "common/data/ComandosSql.h"
#include "common/forms/PesquisaRapida.h"
#include "common/library/EsperaTrava.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "prospects/RegrasInteressados.h"

#include <QStringList>

namespace {

// "a AND b" or " WHERE a" after what the statement holds so far.
void Juntar(QString &onde, const QString &condicao)
{
    // An empty condition adds nothing, so callers can pass on a scope that turned out to have no
    // limit.
    if (condicao.isEmpty())
        return;
    // The first condition brings the "where" and later ones an "and". Text that already starts
    // with a where clause simply gets the "and".
    onde += onde.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ");
    onde += condicao;
}

void JuntarAgencia(QString &onde, ParametrosSql &parametros, const AgenciaEscolhida &agencia, const QString &coluna)
{
    // The condition and its parameters come from the same call and are added together, so the
    // statement and its values stay in step.
    const CondicaoAgencia c = CondicaoAgenciaInteressados(agencia.item, agencia.codigo, agencia.texto, coluna);
    Juntar(onde, c.condicao);
    parametros << c.parametros;
}

// Tests with exists instead of a join, so a prospect with several brokers is still listed once.
// The parameter name is an argument because one statement can carry this test twice with different
// brokers.
QString CorretorDoInteressado(const QString &coluna, const QString &parametro)
{
    return QStringLiteral("exists (select 1 from INTERESSADOCORRETORES ICX where ICX.IC_INTERESSADO = %1 and ICX.IC_CORRETOR = :%2)")
        .arg(coluna, parametro);
}

QString NomePorCodigo(const QSqlDatabase &db, const QString &sql, const QString &codigo)
{
    const auto numero = NumeroInteiro(codigo);
    // Text that is no number, a negative one or one above the largest signed 32-bit integer gives
    // an empty name, and no query is run.
    if (!numero || *numero > 2147483647 || *numero < 0)
        return {};
    return LerValorSql(db, sql, {{QStringLiteral("PCODIGO"), *numero}}).toString().trimmed();
}

} // namespace

// Turns a combo's text and code into the item number that the queries test: 2 for a given agency,
// 1 for a text starting with "SEM" in either case, 0 for the rest. The code is looked at first, so
// an entry that has one is always item 2, whatever its text says.
AgenciaEscolhida AgenciaEscolhida::De(const QString &texto, const QVariant &codigo)
{
    const QString t = texto.trimmed();
    if (codigo.isValid() && !codigo.isNull() && !codigo.toString().trimmed().isEmpty())
        return {2, codigo, t};
    if (t.startsWith(QStringLiteral("SEM"), Qt::CaseInsensitive))
        return {1, {}, t};
    return {0, {}, t};
}

// ---- special filter ----

ResultadoFiltro CriteriosInteressadosEspecial::Montar() const
{
    // Joins the filled criteria into one filter and a readable description. The first invalid code
    // stops the work and returns the message for the user, so a later criterion is not checked in
    // that call. Broker 12 and vehicle 3 give "(exists (... = 12) and (IR.IN_VEICULO = 3))".
    ResultadoFiltro r;
    QStringList condicoes;
    QStringList palavras;
    QString sql;
    if (!corretor.trimmed().isEmpty()) {
        // The checked number is left in `sql` and goes into the text from there, not from what the
        // user typed. The variable is used again for the vehicle, after the broker's condition has
        // already been built.
        if (!MontagemFiltro::Inteiro(corretor, 9, sql)) {
            r.estado = ResultadoFiltro::Invalido;
            r.mensagem = QStringLiteral("Código inválido, proceda a correção.\r\nCorretor: ") + corretor.trimmed();
            return r;
        }
        condicoes << QStringLiteral("exists (select 1 from INTERESSADOCORRETORES ICF where ICF.IC_INTERESSADO = IR.IN_CODIGO "
                                    "and ICF.IC_CORRETOR = %1)")
                         .arg(sql);
        palavras << QStringLiteral("Corretor igual a ") + corretor.trimmed() + u' ' + nomeCorretor.trimmed();
    }
    if (!veiculo.trimmed().isEmpty()) {
        if (!MontagemFiltro::Inteiro(veiculo, 9, sql)) {
            r.estado = ResultadoFiltro::Invalido;
            r.mensagem = QStringLiteral("Código inválido, proceda a correção.\r\nVeículo de Captação: ") + veiculo.trimmed();
            return r;
        }
        condicoes << QStringLiteral("(IR.IN_VEICULO = %1)").arg(sql);
        palavras << QStringLiteral("código de captação igual a ") + veiculo.trimmed() + u' ' + nomeVeiculo.trimmed();
    }
    static const char *const Tipos[] = {"", "V", "L", "C"};
    if (interesse != Todos)
        condicoes << QStringLiteral("(IR.IN_TIPO_INTERESSE = '%1')").arg(QLatin1String(Tipos[interesse]));
    // With no criteria the result goes back without the Montado state, so the caller can tell it
    // from a filter to apply.
    if (condicoes.isEmpty())
        return r;
    r.estado = ResultadoFiltro::Montado;
    // The outer parentheses let the caller add the filter to other conditions without changing its
    // meaning.
    r.filtroSQL = u'(' + condicoes.join(QStringLiteral(" and ")) + u')';
    r.descricao = palavras.join(QStringLiteral(" e "));
    return r;
}

QString NomeCorretorPorCodigo(const QSqlDatabase &db, const QString &codigo)
{
    return NomePorCodigo(db, QStringLiteral("SELECT CO_NOME from CORRETOR where CO_CODIGO = :PCODIGO"), codigo);
}

QString NomeVeiculoPorCodigo(const QSqlDatabase &db, const QString &codigo)
{
    return NomePorCodigo(db, QStringLiteral("SELECT VI_NOME from VEICULO where VI_CODIGO = :PCODIGO"), codigo);
}

// ---- look-up of every prospect and take-over ----

ConsultaInteressados SqlConsultaClientesInteressados(const QString &texto)
{
    // The left joins give one row for each broker of a prospect: two brokers make two rows, and
    // none still makes one, with the text "Cliente sem Corretor" in CORRETOR. Archived prospects
    // are included, with IN_EXCLUIDO among the columns to tell them apart.
    ConsultaInteressados c;
    c.sql = QStringLiteral("Select IT.IN_NOME, IT.IN_EXCLUIDO, IT.IN_CODIGO, IT.IN_CPF, IT.IN_RG, IT.IN_FONE, IT.IN_CELULAR, CO.CO_NOME, "
                           "coalesce(CO.CO_NOME, 'Cliente sem Corretor') as CORRETOR, "
                           "(select max(ATD.AT_DATA) from ATENDIMENTOS ATD where ATD.AT_INTERESSADO = IT.IN_CODIGO) as ULTIMOATENDIMENTO "
                           "FROM INTERESSADOS IT LEFT OUTER JOIN INTERESSADOCORRETORES IC ON IC.IC_INTERESSADO = IT.IN_CODIGO "
                           "LEFT OUTER JOIN CORRETOR CO ON CO.CO_CODIGO = IC.IC_CORRETOR WHERE ");
    const QString t = texto.trimmed();
    // Text accepted as a code searches by the code alone; other text searches the names and the
    // telephones.
    if (const auto numero = CodigoDeChave(t)) {
        c.sql += QStringLiteral("IT.IN_CODIGO = :PCODIGO");
        c.parametros = {{QStringLiteral("PCODIGO"), *numero}};
    } else {
        // The parenthesis opened here is closed after the telephone condition, so the two
        // alternatives stay together as one condition.
        c.sql += u'(' + CondicaoNome(QStringLiteral("IT.IN_NOME"), BuscaNome::Cast, QStringLiteral("PNOME"));
        c.parametros = {{QStringLiteral("PNOME"), PadraoContem(t)}};
        // Receives the parameter list already holding PNOME, so that it can add its own; assigning
        // the list after this call would lose them.
        c.sql += CondicaoFonesInteressado(QStringLiteral("IT"), t, c.parametros) + u')';
    }
    c.sql += QStringLiteral(" ORDER BY IT.IN_NOME, IT.IN_CODIGO, CO.CO_NOME");
    return c;
}

// Integer division by months of 30 days: 100 days read as 3 months, and fewer than 30 as 0.
QString TextoMesesSemAtendimento(int dias)
{
    return QStringLiteral("Cliente Interessado com mais de %1 meses sem atendimento.").arg(dias / 30);
}

bool CorretorParticipa(const QSqlDatabase &db, const QVariant &interessado, const QVariant &corretor)
{
    return LerValorSql(db,
                       QStringLiteral("SELECT Count(*) FROM INTERESSADOCORRETORES WHERE IC_INTERESSADO = :PINTERESSADO "
                                      "AND IC_CORRETOR = :PCORRETOR"),
                       {{QStringLiteral("PINTERESSADO"), interessado}, {QStringLiteral("PCORRETOR"), corretor}})
               .toInt()
           > 0;
}

// Makes the given broker the only one of the prospect. Links, agencies and log entries are written
// in one transaction, so a failure leaves none of them behind. A broker who already takes part
// gets JaParticipa and nothing is changed, even if the prospect has other brokers.
ResultadoAssuncao AssumirInteressado(const QSqlDatabase &db, const QVariant &interessado, const QVariant &corretor, const QString &usuario)
{
    // The order matters: the prospect is taken below with first() and the broker with last().
    const ParametrosSql p{{QStringLiteral("PINTERESSADO"), interessado}, {QStringLiteral("PCORRETOR"), corretor}};
    // Has no limit in its header, but only the first attempt can continue, so there are at most
    // two.
    for (int tentativa = 1;; ++tentativa) {
        try {
            // Declared inside the try, so it is destroyed before a catch block runs and the second
            // attempt begins a transaction of its own.
            Transacao t(db, EsperaTrava());
            // Holding the prospect's row makes a second take-over wait for this one.
            LerValorSql(db, QStringLiteral("select IN_CODIGO from INTERESSADOS where IN_CODIGO = :PINTERESSADO with lock"), {p.first()});
            // Tested after the row is locked, so that a take-over finished during the wait is
            // taken into account.
            if (CorretorParticipa(db, interessado, corretor))
                return {Assuncao::JaParticipa, {}};
            // The names of the brokers about to leave are read before the delete, as the log needs
            // them and the links will be gone. The outer join keeps a link whose broker has no
            // record; its name is then empty.
            SqlQuery outros(db);
            outros.setSql(QStringLiteral("select CO.CO_NOME from INTERESSADOCORRETORES IC left outer join CORRETOR CO on CO.CO_CODIGO = "
                                         "IC.IC_CORRETOR where IC.IC_INTERESSADO = :PINTERESSADO and IC.IC_CORRETOR <> :PCORRETOR "
                                         "order by IC.IC_CORRETOR"));
            for (const auto &[nome, valor] : p)
                outros.setParam(nome, valor);
            outros.open();
            QStringList excluidos;
            for (; !outros.eof(); outros.next())
                excluidos << outros.value(0).toString().trimmed();
            ExecutarSql(db, QStringLiteral("insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (:PINTERESSADO, :PCORRETOR)"),
                        p);
            ExecutarSql(db, QStringLiteral("delete from INTERESSADOCORRETORES where IC_INTERESSADO = :PINTERESSADO and IC_CORRETOR <> :PCORRETOR"),
                        p);
            // Comes after the insert and the delete, so it works on the prospect's new set of
            // brokers.
            AtualizarAgenciasInteressado(db, interessado);
            GravarLogInteressado(db, interessado, usuario,
                                 QStringLiteral("Incluído corretor ")
                                     + LerValorSql(db, QStringLiteral("select CO_NOME from CORRETOR where CO_CODIGO = :PCORRETOR"), {p.last()})
                                           .toString()
                                           .trimmed());
            // One log entry for each broker removed, under the same user as the inclusion.
            for (const QString &nome : excluidos)
                GravarLogInteressado(db, interessado, usuario, QStringLiteral("Excluído corretor ") + nome);
            t.commit();
            return {Assuncao::Assumida, {}};
        } catch (const ErroBanco &e) {
            // Another take-over committed while this one waited: once more,
            // in a transaction that sees it.
            if (e.conflito() && tentativa == 1)
                continue;
            // RecusarGravacao reports by throwing, so the message is collected from the exception
            // and handed back as a refusal instead of reaching the window as an error.
            try {
                RecusarGravacao(e, QStringLiteral("Assunção do interessado"),
                                QStringLiteral("Interessado %1").arg(interessado.toString()), QStringLiteral("este interessado"));
            } catch (const EsperaEsgotada &espera) {
                return {Assuncao::Recusada, espera.mensagem()};
            } catch (const ErroBanco &outro) {
                return {Assuncao::Recusada, outro.mensagem()};
            }
        }
    }
}

// ---- scheduled attendances ----

ConsultaInteressados SqlAtendimentosAgendados(const QVariant &corretor, const AgenciaEscolhida &agencia, const QDate &ate)
{
    ConsultaInteressados c;
    c.sql = QStringLiteral("select IT.IN_CODIGO, IT.IN_NOME, IT.IN_ATENDIMENTODATA, IT.IN_ATENDIMENTOHORA, IT.IN_ATENDIMENTODESCRICAO "
                           "from INTERESSADOS IT");
    // The date is an upper limit only: attendances scheduled for earlier days and still marked are
    // listed too. A prospect without a date does not pass the comparison.
    QString onde = QStringLiteral(" where IT.IN_ATENDIMENTOAGENDADO = 'S' and IT.IN_SITUACAO = 'A' and IT.IN_ATENDIMENTODATA <= :PDATA");
    c.parametros = {{QStringLiteral("PDATA"), ate}};
    // A given broker replaces the agency as the scope; the agency is looked at only when there is
    // none.
    if (!corretor.isNull()) {
        Juntar(onde, CorretorDoInteressado(QStringLiteral("IT.IN_CODIGO"), QStringLiteral("PIC_CORRETOR")));
        c.parametros.append({QStringLiteral("PIC_CORRETOR"), corretor});
    } else {
        JuntarAgencia(onde, c.parametros, agencia, QStringLiteral("IT.IN_AGENCIA"));
    }
    c.sql += onde + QStringLiteral(" order by IT.IN_ATENDIMENTODATA, IT.IN_ATENDIMENTOHORA, IT.IN_CODIGO");
    return c;
}

// ---- overdue attendances ----

ConsultaInteressados SqlAtendimentosEmAtraso(const EscopoAtraso &e)
{
    // Built in two layers: the inner select applies status, broker and agency and works out each
    // prospect's last attendance, and the outer one filters and sorts by it. The layers are needed
    // because a where clause cannot use a column alias of its own select.
    ConsultaInteressados c;
    QString onde;
    switch (e.status) {
    case StatusInteressados::ArqMorto:
        Juntar(onde, QStringLiteral("(IT.IN_EXCLUIDO = 'S')"));
        break;
    case StatusInteressados::SomenteAtivos:
        Juntar(onde, QStringLiteral("((IT.IN_EXCLUIDO <> 'S') and (IT.IN_SITUACAO = 'A'))"));
        break;
    case StatusInteressados::Todos:
        break;
    }
    // Without a broker the agency normally limits the list. When `agenciaComoCorretor` is set, it
    // does so only for a specific agency, item 2; items 0 and 1 then add no agency condition.
    if (!e.corretor.isNull()) {
        Juntar(onde, CorretorDoInteressado(QStringLiteral("IT.IN_CODIGO"), QStringLiteral("PIC_CORRETOR")));
        c.parametros.append({QStringLiteral("PIC_CORRETOR"), e.corretor});
    } else if (!e.agenciaComoCorretor || e.agencia.item == 2) {
        JuntarAgencia(onde, c.parametros, e.agencia, QStringLiteral("IT.IN_AGENCIA"));
    }
    QString lista = QStringLiteral("select IT.IN_CODIGO, IT.IN_NOME, IT.IN_FONE, IT.IN_CELULAR, IT.IN_EMAIL, IT.IN_EXCLUIDO, "
                                   "(select max(ATD.AT_DATA) from ATENDIMENTOS ATD where ATD.AT_INTERESSADO = IT.IN_CODIGO) as ULTIMOATENDIMENTO "
                                   "from INTERESSADOS IT")
                    + onde;
    QString filtro;
    switch (e.atendimentos) {
    case FiltroAtendimentos::EmDia:
        filtro = QStringLiteral(" where L.ULTIMOATENDIMENTO >= :PLIMITE");
        break;
    case FiltroAtendimentos::Vencidos:
        // A prospect never attended has a null date, which no comparison accepts, so the null test
        // is what brings it into the overdue list.
        filtro = QStringLiteral(" where (L.ULTIMOATENDIMENTO <= :PLIMITE or L.ULTIMOATENDIMENTO is null)");
        break;
    case FiltroAtendimentos::Todos:
        break;
    }
    // PLIMITE is added only when the statement mentions it; the unfiltered list has no such
    // parameter.
    if (!filtro.isEmpty())
        c.parametros.append({QStringLiteral("PLIMITE"), e.limite});
    // Prospects without an attendance come first, then those waiting longest; the code gives equal
    // dates a fixed order.
    c.sql = QStringLiteral("select L.ULTIMOATENDIMENTO, L.IN_EXCLUIDO, L.IN_CODIGO, L.IN_NOME, L.IN_FONE, L.IN_CELULAR, L.IN_EMAIL from (")
            + lista + QStringLiteral(") L") + filtro + QStringLiteral(" order by L.ULTIMOATENDIMENTO nulls first, L.IN_CODIGO");
    return c;
}

// With 30 days and a last attendance on 1 March, 31 March is still in time and 1 April is overdue.
// An invalid date, meaning no attendance, is overdue whatever the number of days.
bool AtendimentoEmAtraso(const QDate &ultimo, int dias, const QDate &hoje)
{
    return !ultimo.isValid() || hoje > ultimo.addDays(dias);
}

// Lists only brokers linked to at least one prospect. Item 2 limits them to that agency and item 1
// to brokers without an agency, except for a manager, who gets them all, as with item 0.
ConsultaInteressados SqlCorretoresComInteressados(bool gerente, const AgenciaEscolhida &agencia)
{
    ConsultaInteressados c;
    c.sql = QStringLiteral("select CO.CO_CODIGO, CO.CO_NOME from CORRETOR CO where exists (select 1 from INTERESSADOCORRETORES IC "
                           "where IC.IC_CORRETOR = CO.CO_CODIGO)");
    if (agencia.item == 2) {
        c.sql += QStringLiteral(" and CO.CO_CODAGENCIA = :PAGENCIA");
        c.parametros = {{QStringLiteral("PAGENCIA"), agencia.codigo.toInt()}};
    } else if (agencia.item == 1 && !gerente) {
        c.sql += QStringLiteral(" and CO.CO_CODAGENCIA is null");
    }
    c.sql += QStringLiteral(" order by CO.CO_NOME, CO.CO_CODIGO");
    return c;
}

QString TituloExportacaoAtraso(StatusInteressados status, FiltroAtendimentos atendimentos)
{
    // The row is the attendance filter and the column is the status, both taken from the enums'
    // numeric values. Reordering either enum, or adding a value to it, means changing this table
    // as well.
    static const char *const Titulos[3][3] = {
        {"Interessados - Todos Atendimentos", "Interessados Arquivo Morto - Todos Atendimentos", "Interessados Ativos - Todos Atendimentos"},
        {"Interessados - Todos os Atendimentos em Dia", "Interessados Arquivo Morto - Atendimentos em Dia",
         "Interessados Ativos - Atendimentos em Dia"},
        {"Interessados - Todos os Interessados com Atendimentos Vencidos", "Interessados Arquivo Morto - Somente Atendimentos Vencidos",
         "Interessados Ativos - Atendimentos Vencidos"},
    };
    return QStringLiteral("Sistema Velq: ")
           + QString::fromUtf8(Titulos[static_cast<int>(atendimentos)][static_cast<int>(status)]);
}

// ---- list report ----

ConsultaInteressados SqlRelacaoInteressados(const FiltroRelacaoInteressados &f)
{
    ConsultaInteressados c;
    QString onde = f.morto ? QStringLiteral(" where IR.IN_EXCLUIDO = 'S'") : QStringLiteral(" where IR.IN_EXCLUIDO = 'N'");
    if (!f.corretor.isNull()) {
        Juntar(onde, CorretorDoInteressado(QStringLiteral("IR.IN_CODIGO"), QStringLiteral("PIC_CORRETOR")));
        c.parametros.append({QStringLiteral("PIC_CORRETOR"), f.corretor});
    } else {
        JuntarAgencia(onde, c.parametros, f.agencia, QStringLiteral("IR.IN_AGENCIA"));
    }
    // Added on top of the scope above, not in its place. If a chosen broker and the user's broker
    // are both given, the prospect must be linked to both, which is why this test has its own
    // parameter name.
    if (!f.corretorUsuario.isNull()) {
        Juntar(onde, CorretorDoInteressado(QStringLiteral("IR.IN_CODIGO"), QStringLiteral("PCORRETOR_USUARIO")));
        c.parametros.append({QStringLiteral("PCORRETOR_USUARIO"), f.corretorUsuario});
    }
    // Here value 0 is V: unlike the special filter's table, this one has no blank entry in front.
    // The "all" value is excluded before indexing, and the same goes for the situations below.
    static const char *const Interesses[] = {"V", "L", "C"};
    if (f.interesse != FiltroRelacaoInteressados::TodosInteresses)
        Juntar(onde, QStringLiteral("IR.IN_TIPO_INTERESSE = '%1'").arg(QLatin1String(Interesses[f.interesse])));
    static const char *const Situacoes[] = {"A", "I", "J"};
    if (f.situacao != FiltroRelacaoInteressados::TodasSituacoes)
        Juntar(onde, QStringLiteral("IR.IN_SITUACAO = '%1'").arg(QLatin1String(Situacoes[f.situacao])));
    // Both end dates are included. A prospect without a registration date is left out of the
    // report.
    Juntar(onde, QStringLiteral("(IR.IN_DATA >= :PDATAI) and (IR.IN_DATA <= :PDATAF)"));
    c.parametros.append({QStringLiteral("PDATAI"), f.de});
    c.parametros.append({QStringLiteral("PDATAF"), f.ate});
    // The outer join keeps prospects that have no capture vehicle. Unless the order is by code,
    // the newest registrations come first, with the code settling equal dates.
    c.sql = QStringLiteral("select IR.*, VI.VI_CODIGO, VI.VI_NOME from INTERESSADOS IR left outer join VEICULO VI on VI.VI_CODIGO = IR.IN_VEICULO")
            + onde
            + (f.porCodigo ? QStringLiteral(" order by IR.IN_CODIGO") : QStringLiteral(" order by IR.IN_DATA descending, IR.IN_CODIGO"));
    return c;
}

// ---- archive ----

QString SqlArquivoInteressados(bool doCorretor)
{
    // No order is given, so sorting is up to the list that opens it. With `doCorretor` the caller
    // must also supply the value of ParametroCorretorInteressados.
    QString sql = QStringLiteral("select IR.*, VI.VI_CODIGO, VI.VI_NOME from INTERESSADOS IR left outer join VEICULO VI on "
                                 "VI.VI_CODIGO = IR.IN_VEICULO where (IR.IN_EXCLUIDO = 'S')");
    if (doCorretor)
        sql += QStringLiteral(" and ") + CorretorDoInteressado(QStringLiteral("IR.IN_CODIGO"), ParametroCorretorInteressados);
    return sql;
}

// Besides leaving the archive, the prospect gets an attendance scheduled for `hoje`, so if its
// situation is A it turns up in the list of SqlAtendimentosAgendados. The log entry and the update
// are committed together, and a database error goes on to the caller.
void RestaurarInteressado(const QSqlDatabase &db, const QVariant &interessado, const QString &usuario, const QDate &hoje)
{
    Transacao t(db, EsperaTrava());
    GravarLogInteressado(db, interessado, usuario, QStringLiteral("Restaurado do arquivo morto"));
    ExecutarSql(db,
                QStringLiteral("update INTERESSADOS set IN_EXCLUIDO = 'N', IN_ATENDIMENTOAGENDADO = 'S', IN_ATENDIMENTODATA = :PHOJE, "
                               "IN_ATENDIMENTODESCRICAO = 'Restaurado do arquivo morto' where IN_CODIGO = :PINTERESSADO"),
                {{QStringLiteral("PHOJE"), hoje}, {QStringLiteral("PINTERESSADO"), interessado}});
    t.commit();
}

// An empty result means that the prospect was deleted; any other text is the reason for the
// refusal, to be shown to the user. Database errors are not turned into text and go on to the
// caller.
QString ExcluirInteressadoDefinitivo(const QSqlDatabase &db, const QVariant &interessado)
{
    Transacao t(db, EsperaTrava());
    const ParametrosSql p{{QStringLiteral("PINTERESSADO"), interessado}};
    // One proposal is enough to refuse, and the lowest code is taken so that the message names the
    // same one each time. The check shares the transaction with the delete.
    const QVariant proposta =
        LerValorSql(db, QStringLiteral("select first 1 IR_CODIGO from IMOVELPROPOSTAS where IR_INTERESSADO = :PINTERESSADO order by IR_CODIGO"), p);
    if (!proposta.isNull())
        return QStringLiteral("Operação não permitida: o interessado consta na proposta %1.\r\rTabela \"IMOVELPROPOSTAS\"")
            .arg(proposta.toString());
    ExecutarSql(db, QStringLiteral("delete from INTERESSADOS where IN_CODIGO = :PINTERESSADO"), p);
    t.commit();
    return {};
}

// Adds a broker beside those already there, where AssumirInteressado replaces them. False means
// that the broker already took part and nothing was written. The name is used only for the log, so
// it must be the one that belongs to `corretor`.
bool AdicionarCorretorInteressado(const QSqlDatabase &db, const QVariant &interessado, const QVariant &corretor, const QString &nome,
                                  const QString &usuario)
{
    Transacao t(db, EsperaTrava());
    if (CorretorParticipa(db, interessado, corretor))
        return false;
    ExecutarSql(db, QStringLiteral("insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (:PINTERESSADO, :PCORRETOR)"),
                {{QStringLiteral("PINTERESSADO"), interessado}, {QStringLiteral("PCORRETOR"), corretor}});
    GravarLogInteressado(db, interessado, usuario, QStringLiteral("Incluído corretor ") + nome.trimmed());
    // Follows the insert, so the new broker counts when the prospect's agencies are updated, and
    // comes before the commit that makes the link, the log entry and the agencies permanent
    // together.
    AtualizarAgenciasInteressado(db, interessado);
    t.commit();
    return true;
}
