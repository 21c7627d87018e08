/*
 * Builds the birthday list's statement, binds its dates and works out the age reached. Sql and
 * DefinirParametros must get the same interval, because its length decides whether MD_FIM appears
 * in the text. Both sides turn a day into a month-and-day number, in SQL through Dia and in C++
 * through MesDia, and the two must stay in step.
 */
#include "clients/AniversariosClientes.h"

#include "platform/data/SqlQuery.h"

namespace AniversariosClientes {

namespace {

// A birth on 15 March gives 315, whatever the year.
const QString Dia = QStringLiteral("(extract(month from CL.CL_NASCIMENTO) * 100 + extract(day from CL.CL_NASCIMENTO))");

int MesDia(const QDate &data)
{
    return data.month() * 100 + data.day();
}

// 28/02 closing the interval in a year without 29/02 takes those born on it.
int MesDiaFinal(const QDate &fim)
{
    return fim.month() == 2 && fim.day() == 28 && !QDate::isLeapYear(fim.year()) ? 229 : MesDia(fim);
}

bool CobreUmAno(const QDate &inicio, const QDate &fim)
{
    // From 01/01/2023 to 31/12/2023 the day after the end is 01/01/2024, exactly one year on, so
    // the whole year is covered.
    return fim.addDays(1) >= inicio.addYears(1);
}

QDate AniversarioNoAno(const QDate &nascimento, int ano)
{
    // Building 29/02 in a common year gives an invalid date, which is how the move to 28/02 is
    // triggered.
    const QDate dia(ano, nascimento.month(), nascimento.day());
    return dia.isValid() ? dia : QDate(ano, 2, 28);
}

} // namespace

QString Sql(const QDate &inicio, const QDate &fim, Selecao selecao, Situacao situacao)
{
    QString sql = QStringLiteral(
        "select CL.*, CI.*, CI2.*, CI3.*, CO.CO_CODIGO, CO.CO_NOME, BN.BN_CODIGO, BN.BN_DESCRICAO, BC.BN_CODIGO, BC.BN_DESCRICAO"
        " from CLIENTES CL"
        " left outer join CIDADES CI on CI.CI_CODIGO=CL.CL_CIDADERES"
        " left outer join CIDADES CI2 on CI2.CI_CODIGO=CL.CL_CIDADECOM"
        " left outer join CIDADES CI3 on CI3.CI_CODIGO=CL.CL_CIDADECORRESPONDENCIA"
        " left outer join CORRETOR CO on CO.CO_CODIGO=CL.CL_CORRETOR"
        " left outer join BANCOS BN on BN.BN_CODIGO=CL.CL_BANCO"
        " left outer join BANCOS BC on BC.BN_CODIGO=CL.CL_CHEQUEBANCO"
        " where CL.CL_NASCIMENTO is not null");
    // From 15/01 to 10/02 is 115 to 210, a plain "between". From 20/12 to 10/01 is 1220 to 110, so
    // a day matches on either side of the year's end.
    if (!CobreUmAno(inicio, fim))
        sql += MesDia(inicio) <= MesDiaFinal(fim) ? QStringLiteral(" and ") + Dia + QStringLiteral(" between :MD_INI and :MD_FIM")
                                                   : QStringLiteral(" and (") + Dia + QStringLiteral(" >= :MD_INI or ") + Dia
                                                         + QStringLiteral(" <= :MD_FIM)");
    if (selecao == Selecao::Proprietarios)
        sql += QStringLiteral(" and CL.CL_PROPIETARIO = 'S'");
    else if (selecao == Selecao::Locatarios)
        sql += QStringLiteral(" and CL.CL_LOCATARIO = 'S'");
    // A null mark would make the "<>" test unknown and drop the row, hence the coalesce; the
    // archived test needs none.
    if (situacao == Situacao::Ativos)
        sql += QStringLiteral(" and coalesce(CL.CL_EXCLUIDO, 'N') <> 'S'");
    else if (situacao == Situacao::ArquivoMorto)
        sql += QStringLiteral(" and CL.CL_EXCLUIDO = 'S'");
    // From the first day of the interval on, wrapping at the year's end.
    return sql + QStringLiteral(" order by case when ") + Dia + QStringLiteral(" >= :MD_INI then 0 else 1 end, ") + Dia
           + QStringLiteral(", CL.CL_NOME");
}

void DefinirParametros(SqlQuery &consulta, const QDate &inicio, const QDate &fim)
{
    const QStringList nomes = consulta.paramNames();
    consulta.setParam(QStringLiteral("MD_INI"), MesDia(inicio));
    // An interval of a year or more has no MD_FIM to bind, while MD_INI is still there in the
    // ordering.
    if (nomes.contains(QStringLiteral("MD_FIM")))
        consulta.setParam(QStringLiteral("MD_FIM"), MesDiaFinal(fim));
}

int IdadeNoAniversario(const QDate &nascimento, const QDate &inicio)
{
    QDate aniversario = AniversarioNoAno(nascimento, inicio.year());
    // Born on 29/02/2000 with a start of 01/03/2023: 28/02/2023 has passed, so 29/02/2024 counts
    // and the age is 24.
    if (aniversario < inicio)
        aniversario = AniversarioNoAno(nascimento, inicio.year() + 1);
    return aniversario.year() - nascimento.year();
}

} // namespace AniversariosClientes
