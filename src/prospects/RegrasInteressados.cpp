/*
 * Builds the SQL for listing, filtering and searching prospects, and keeps up the data derived
 * from their brokers, attendances and log. List texts share one column set, and the condition
 * builders return SQL fragments together with the parameters they name, so the caller must bind
 * both as a pair. The agency data exists twice, as rows and as a ";"-ended text on the prospect;
 * the agency filter reads the text, so the rebuild must run after broker links change. Writing
 * functions open no transaction here and leave its bounds to the caller.
 */
#include "prospects/RegrasInteressados.h"

#include "common/data/ComandosSql.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"

#include <QSet>

namespace {

// Ends in its from clause so that callers can append another join or a where. The last attendance
// is a subselect, not a join, so several attendances do not multiply the prospect's row; it is
// null when there are none. The outer join keeps prospects without a channel.
const char *const ColunasLista = "select IR.*, VI.VI_CODIGO, VI.VI_NOME, "
                                 "(select max(ATD.AT_DATA) from ATENDIMENTOS ATD where ATD.AT_INTERESSADO = IR.IN_CODIGO) as DATAULTIMOATENDIMENTO "
                                 "from INTERESSADOS IR left outer join VEICULO VI on VI.VI_CODIGO = IR.IN_VEICULO";

} // namespace

QString SqlListaInteressados()
{
    // A null IN_EXCLUIDO also drops the row, since comparing null with 'S' is not true.
    return QLatin1String(ColunasLista) + QStringLiteral(" where (IR.IN_EXCLUIDO <> 'S')");
}

// The text carries :PIC_CORRETOR, which the caller must bind. Filtering the join by a single
// broker keeps the prospect from repeating for its other brokers.
QString SqlListaInteressadosCorretor()
{
    return QLatin1String(ColunasLista)
           + QStringLiteral(" inner join INTERESSADOCORRETORES IC on IC.IC_INTERESSADO = IR.IN_CODIGO "
                            "where (IR.IN_EXCLUIDO <> 'S') and (IC.IC_CORRETOR = :PIC_CORRETOR)");
}

// The manager flag matters only for a broker user. Callers need the same test to know whether
// :PIC_CORRETOR is there to bind.
QString SqlBaseInteressados(bool usuarioCorretor, bool gerente)
{
    return usuarioCorretor && !gerente ? SqlListaInteressadosCorretor() : SqlListaInteressados();
}

// Item 0 or less adds no condition, 1 finds prospects without agency, and higher items look the
// code up in the ";"-ended text. Code 3 searches "%;3;%": a stored "1;3;" becomes ";1;3;" and
// matches, while "13;" becomes ";13;" and does not. `coluna` goes into the SQL as text, so it must
// be a column name set by the code.
CondicaoAgencia CondicaoAgenciaInteressados(int item, const QVariant &codigo, const QString &textoItem, const QString &coluna)
{
    if (item <= 0)
        return {};
    const QString descricao = QStringLiteral("Agência igual a ") + textoItem + QStringLiteral(" / ");
    if (item == 1)
        return {QStringLiteral("((%1 IS NULL) OR (%1 = ''))").arg(coluna), {}, descricao};
    bool ok = false;
    // A code that is no number binds "-", a pattern without wildcards; the compared text starts
    // with ";", so no row matches.
    const int agencia = codigo.toInt(&ok);
    // A whole element of the list: ";" before the text makes every code start after a ";".
    return {QStringLiteral("((';' || %1) LIKE :PAGENCIA_INTERESSADO)").arg(coluna),
            {{QStringLiteral("PAGENCIA_INTERESSADO"), ok ? QStringLiteral("%;%1;%").arg(agencia) : QStringLiteral("-")}},
            descricao};
}

// Returns pieces starting with " OR ", so they must follow another condition inside parentheses.
// Only blanks are removed, and other punctuation counts towards the length: 10 characters test
// both columns, 11 only the mobile, and 12 add nothing.
QString CondicaoFonesInteressado(const QString &alias, const QString &texto, QList<std::pair<QString, QVariant>> &parametros)
{
    // A text longer than the column cannot equal it (and would not fit its parameter).
    const QString digitos = QString(texto).remove(u' ');
    QString condicao;
    const struct
    {
        const char *coluna;
        const char *parametro;
        qsizetype tamanho;
    } fones[] = {{"IN_FONE", "PFONE", 10}, {"IN_CELULAR", "PCELULAR", 11}};
    for (const auto &f : fones) {
        if (digitos.size() > f.tamanho)
            continue;
        condicao += QStringLiteral(" OR (REPLACE(%1.%2, ' ', '') = :%3)").arg(alias, QLatin1String(f.coluna), QLatin1String(f.parametro));
        // Appended only together with its condition, so no parameter is left without a place in
        // the SQL.
        parametros.append({QLatin1String(f.parametro), digitos});
    }
    return condicao;
}

// A text that CodigoDeChave reads as a number searches the code alone; names and phones are
// compared only for other texts.
PesquisaRapida PesquisaInteressados(const QString &texto)
{
    const QString t = texto.trimmed();
    if (const auto numero = CodigoDeChave(t))
        return {QStringLiteral(" IR.IN_CODIGO = :%1").arg(ParametroPesquisa), {{ParametroPesquisa, *numero}},
                QStringLiteral("Código igual a ") + t};
    PesquisaRapida p{{}, {{ParametroPesquisa, PadraoContem(t)}}, QStringLiteral("Nome, Celular ou Fone é igual a ") + QString(t).remove(u' ')};
    // The outer parentheses hold the OR parts together when the caller joins this condition to
    // others with "and". The phone parameters are added after the name's, in the same list.
    p.condicao = u'(' + CondicaoNome(QStringLiteral("IR.IN_NOME"), BuscaNome::Cast, ParametroPesquisa)
                 + CondicaoFonesInteressado(QStringLiteral("IR"), t, p.parametros) + u')';
    return p;
}

// Keeps the first appearance of each code and skips blanks: 3, 1, 3 gives "3;1;". The ";" after
// the last code is needed, because CondicaoAgenciaInteressados looks for a code between two of
// them.
QString TextoAgenciasInteressado(const QList<QVariant> &agencias)
{
    QString texto;
    QSet<QString> vistas;
    for (const QVariant &a : agencias) {
        const QString codigo = a.toString().trimmed();
        if (codigo.isEmpty() || vistas.contains(codigo))
            continue;
        vistas.insert(codigo);
        texto += codigo + u';';
    }
    return texto;
}

// Replaces the agency rows and the text from the current broker links, so call it after linking or
// unlinking. Run it in the caller's transaction, so that the rows and the text change together.
void AtualizarAgenciasInteressado(const QSqlDatabase &db, const QVariant &interessado)
{
    const std::pair<QString, QVariant> p{QStringLiteral("interessado"), interessado};
    ExecutarSql(db, QStringLiteral("DELETE FROM INTERESSADOS_AGENCIA WHERE IA_INTERESSADOS = :interessado"), {p});
    SqlQuery q(db);
    // Brokers without an agency, or links without a broker row, give null and are skipped below.
    // Ordering by broker code keeps the text the same between runs.
    q.setSql(QStringLiteral("SELECT CR.CO_CODAGENCIA FROM INTERESSADOCORRETORES IC "
                            "LEFT OUTER JOIN CORRETOR CR ON CR.CO_CODIGO = IC.IC_CORRETOR "
                            "WHERE IC.IC_INTERESSADO = :interessado ORDER BY IC.IC_CORRETOR"));
    q.setParam(p.first, p.second);
    q.open();
    QList<QVariant> agencias;
    for (; !q.eof(); q.next())
        if (!q.value(0).isNull())
            agencias << q.value(0);
    const QString texto = TextoAgenciasInteressado(agencias);
    // Split from the finished text rather than the raw list, so repeated agencies are inserted
    // once.
    for (const QString &a : texto.split(u';', Qt::SkipEmptyParts))
        ExecutarSql(db, QStringLiteral("INSERT INTO INTERESSADOS_AGENCIA (IA_INTERESSADOS, IA_AGENCIA) values (:interessado, :agencia)"),
                 {p, {QStringLiteral("agencia"), a.toInt()}});
    // Runs even when no agency is left, so the old text is cleared and the prospect falls under
    // the "without agency" condition.
    ExecutarSql(db, QStringLiteral("UPDATE INTERESSADOS SET IN_AGENCIA = :agencia WHERE IN_CODIGO = :codigo"),
             {{QStringLiteral("agencia"), texto}, {QStringLiteral("codigo"), interessado}});
}

// Counts attendances whose date plus the period is still after today; none means expired. With 5
// days and an attendance on the 1st, the 5th is still in time and the 6th is expired. A prospect
// never attended counts as expired.
bool PrazoAtendimentoVencido(const QSqlDatabase &db, const QVariant &interessado, int dias, const QDate &hoje)
{
    const QVariant n = LerValorSql(db,
                             QStringLiteral("SELECT Count(*) FROM ATENDIMENTOS WHERE AT_INTERESSADO = :PINTERESSADO "
                                            "AND (AT_DATA + cast(:PDIAS as integer)) > :PHOJE"),
                             {{QStringLiteral("PINTERESSADO"), interessado}, {QStringLiteral("PDIAS"), dias}, {QStringLiteral("PHOJE"), hoje}});
    return n.toInt() <= 0;
}

// Attendances are numbered per prospect, so AT_CODIGO identifies one only together with
// AT_INTERESSADO. With no attendance the maximum is null, read as 0, and the first number is 1.
// The number is not reserved until the row is inserted.
int ProximoAtendimento(const QSqlDatabase &db, const QVariant &interessado)
{
    return LerValorSql(db, QStringLiteral("SELECT MAX(AT_CODIGO) FROM ATENDIMENTOS WHERE AT_INTERESSADO = :PINTERESSADO"),
                 {{QStringLiteral("PINTERESSADO"), interessado}})
               .toInt()
           + 1;
}

void RegistrarAtendimentoCadastro(const QSqlDatabase &db, const QVariant &interessado, const QString &usuario)
{
    // Read once, so date and time belong to the same moment even around midnight. The time is
    // rebuilt below without its milliseconds.
    const QDateTime agora = Relogio::Agora();
    ExecutarSql(db,
             QStringLiteral("INSERT INTO ATENDIMENTOS (AT_CODIGO, AT_INTERESSADO, AT_DATA, AT_HORA, AT_DESCRICAO) "
                            "VALUES (:PCODIGO, :PINTERESSADO, :PDATA, :PHORA, :PDESCRICAO)"),
             {{QStringLiteral("PCODIGO"), ProximoAtendimento(db, interessado)},
              {QStringLiteral("PINTERESSADO"), interessado},
              {QStringLiteral("PDATA"), agora.date()},
              {QStringLiteral("PHORA"), QTime(agora.time().hour(), agora.time().minute(), agora.time().second())},
              {QStringLiteral("PDESCRICAO"), QStringLiteral("Efetuado cadastro do Interessado pelo usuário(a) ") + usuario}});
}

// A period below 1 becomes 5 days, and an invalid last date counts from today: never attended,
// period 0, today the 10th gives the 15th. With an old attendance the result can lie in the past.
QDate DataProximoAtendimento(const QDate &ultimoAtendimento, int diasConfigurados, const QDate &hoje)
{
    const int dias = diasConfigurados < 1 ? 5 : diasConfigurados;
    return (ultimoAtendimento.isValid() ? ultimoAtendimento : hoje).addDays(dias);
}

// Without attendances the null result becomes an invalid date, which DataProximoAtendimento
// replaces with today.
QDate UltimoAtendimento(const QSqlDatabase &db, const QVariant &interessado)
{
    return LerValorSql(db, QStringLiteral("SELECT max(AT_DATA) from ATENDIMENTOS where AT_INTERESSADO = :PINTERESSADO"),
                 {{QStringLiteral("PINTERESSADO"), interessado}})
        .toDate();
}

// User and description are cut to 30 and 100 characters, so a longer text loses its end in the
// log.
void GravarLogInteressado(const QSqlDatabase &db, const QVariant &interessado, const QString &usuario, const QString &descricao)
{
    const QDateTime agora = Relogio::Agora();
    ExecutarSql(db,
             QStringLiteral("insert into INTERESSADOLOG (IG_INTERESSADO, IG_DATA, IG_HORA, IG_USUARIO, IG_DESCRICAO) "
                            "VALUES (:PINTERESSADO, :PDATA, :PHORA, :PUSUARIO, :PDESCRICAO)"),
             {{QStringLiteral("PINTERESSADO"), interessado},
              {QStringLiteral("PDATA"), agora.date()},
              {QStringLiteral("PHORA"), QTime(agora.time().hour(), agora.time().minute(), agora.time().second())},
              {QStringLiteral("PUSUARIO"), usuario.left(30)},
              {QStringLiteral("PDESCRICAO"), descricao.left(100)}});
}

QString RotuloDuplicidade(TipoDuplicidade tipo)
{
    switch (tipo) {
    case TipoDuplicidade::Email:
        return QStringLiteral("E-mail");
    case TipoDuplicidade::Celular:
        return QStringLiteral("Celular");
    case TipoDuplicidade::Fone:
        return QStringLiteral("Telefone");
    case TipoDuplicidade::Nome:
        break;
    }
    return QStringLiteral("Nome");
}

// Looks for an exact match and returns the first row found; without an order, which of several
// duplicates comes back is not fixed. The value is compared as given, so the caller must pass it
// in its stored form.
std::optional<InteressadoDuplicado> BuscarDuplicado(const QSqlDatabase &db, TipoDuplicidade tipo, const QString &valor)
{
    // Indexed by the enumerator's value less one: the enumerators must count from 1 in this column
    // order.
    static const char *const Colunas[] = {"IN_EMAIL", "IN_CELULAR", "IN_FONE", "IN_NOME"};
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT IN_CODIGO, IN_NOME, IN_FONE, IN_CELULAR, IN_EMAIL, IN_CPF FROM INTERESSADOS WHERE %1 = :PVALOR")
                 .arg(QLatin1String(Colunas[int(tipo) - 1])));
    q.setParam(QStringLiteral("PVALOR"), valor);
    q.open();
    if (q.eof())
        return std::nullopt;
    // The CPF is read last but stands third in the structure, hence the index 5 before 2.
    InteressadoDuplicado d{q.value(0), q.value(1).toString().trimmed(), q.value(5).toString().trimmed(),
                           q.value(2).toString().trimmed(), q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), {}};
    SqlQuery c(db);
    c.setSql(QStringLiteral("SELECT CO.CO_NOME FROM INTERESSADOCORRETORES IC LEFT OUTER JOIN CORRETOR CO ON CO.CO_CODIGO = IC.IC_CORRETOR "
                            "WHERE IC.IC_INTERESSADO = :PINTERESSADO"));
    c.setParam(QStringLiteral("PINTERESSADO"), d.codigo);
    c.open();
    for (; !c.eof(); c.next())
        d.corretores << c.value(0).toString().trimmed();
    return d;
}

QString DadosDuplicado(const InteressadoDuplicado &d)
{
    return QStringLiteral("Código: ") + d.codigo.toString() + QStringLiteral("\rNome: ") + d.nome + QStringLiteral("\rCPF: ") + d.cpf
           + QStringLiteral("\rFone: ") + d.fone + QStringLiteral("\rCelular: ") + d.celular + QStringLiteral("\rE-mail: ") + d.email;
}

// Asks `valor` for each IN_TIPO_ column and keeps those marked "S". The result follows the order
// of OrdemTiposInteressado.
QStringList TiposDesejados(const std::function<QString(const QString &coluna)> &valor)
{
    QStringList tipos;
    for (const QString &t : OrdemTiposInteressado)
        if (valor(QStringLiteral("IN_TIPO_") + t).trimmed() == u"S")
            tipos << t;
    return tipos;
}

// Without a known type there is no query at all, rather than one listing properties of every type.
// A property with several LOCACOES rows appears once for each.
std::optional<ConsultaIndicados> MontarImoveisIndicados(const DesejosInteressado &desejos)
{
    QStringList tipos;
    // Types are written into the SQL text instead of bound, so only those found in the fixed list
    // may pass.
    for (const QString &t : desejos.tipos)
        if (OrdemTiposInteressado.contains(t))
            tipos << QStringLiteral("im.im_tipo = '%1'").arg(t);
    if (tipos.isEmpty())
        return std::nullopt;
    ConsultaIndicados c;
    c.sql = QStringLiteral("select im.*, LO.LO_CODIGO from imoveis im  LEFT OUTER JOIN LOCACOES LO ON LO.LO_IMOVEL = IM.IM_CODIGO "
                           "where IM.IM_ATIVO = 'S' AND IM.IM_STATUS = 'D' AND IM.IM_EXCLUIDO = 'N' AND (")
            + tipos.join(QStringLiteral(" or ")) + u')';
    // Both limits must be filled in: with a minimum of 0 and a maximum of 500, neither the price
    // range nor the offer flag is tested.
    const bool limites = !desejos.valorMinimo.isZero() && !desejos.valorMaximo.isZero();
    const auto faixa = [&c, &desejos](const char *oferta, const char *valor) {
        c.sql += QStringLiteral(" and im.%1 = 'S' and im.%2 >= :PVALORMIN and im.%2 <= :PVALORMAX").arg(QLatin1String(oferta), QLatin1String(valor));
        c.parametros.append({QStringLiteral("PVALORMIN"), desejos.valorMinimo.toVariant()});
        c.parametros.append({QStringLiteral("PVALORMAX"), desejos.valorMaximo.toVariant()});
    };
    if (limites && desejos.interesse == u"L")
        faixa("im_oferta_locacao", "im_valoresplocacao");
    else if (limites && desejos.interesse == u"V")
        faixa("im_oferta_venda", "im_valorespvenda");
    // Asks for exactly this number of rooms, not at least; 0 leaves the condition out.
    if (desejos.quartos > 0) {
        c.sql += QStringLiteral(" and im.im_quantquartos = :PQUARTOS");
        c.parametros.append({QStringLiteral("PQUARTOS"), desejos.quartos});
    }
    return c;
}

QString TextoImoveisIndicados(int quantidade)
{
    return QStringLiteral("Existem %1 imóveis indicados para este interessado").arg(quantidade);
}
