/*
 * Holds the contract registry's calculations and queries, apart from its screens. The search
 * builder returns SQL text with its parameters and label and runs nothing itself. Other functions
 * query or advance a counter on the connection they are given. The rest work on their arguments
 * alone: months, dates, labels and the link between rent, bonus and fee.
 */
#include "contracts/RegrasLocacoes.h"

#include "common/forms/PesquisaRapida.h"
#include "common/library/FuncoesSql.h"
#include "common/data/Contador.h"
#include "platform/core/Dinheiro.h"
#include "platform/data/SqlQuery.h"

namespace {

// Looks for WHERE in the text built so far, so conditions can be added in any number: on a base
// without one, code 12 and agency 3 give "WHERE LO.LO_CODIGO = ... AND IM.IM_AGENCIA = ...".
void acrescentar(QString &sql, const QString &condicao)
{
    sql += (ContemPalavraSQL(QStringLiteral("WHERE"), sql) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + condicao;
}

const char *const ColunasNome[] = {"CL.CL_NOME", "CL2.CL_NOME", "CL3.CL_NOME", "IM.IM_ENDERECO"};

// An instalment counts as unpaid while CP_VALORQUITADO is null; one row is enough for the answer.
bool TemContas(const QSqlDatabase &db, int cliente)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 CR.CR_CLIENTE from CONTASRECEBERPARC CP left outer join CONTASRECEBER CR on CR.CR_CONTA = CP.CP_CONTA "
                            "where CP.CP_VALORQUITADO is null and CR.CR_CLIENTE = :PCLIENTE"));
    q.setParam(QStringLiteral("PCLIENTE"), cliente);
    q.open();
    return !q.eof();
}

} // namespace

// The order clause is appended last, so the base text must not bring its own. Blank text adds no
// search condition, but the agency may still narrow the list.
PesquisaLocacoes MontarPesquisaLocacoes(const QString &sqlBase, const AgenciaPesquisa &agencia, const QString &texto, bool contendo)
{
    PesquisaLocacoes p{sqlBase, {}, {}, false};
    const QString t = texto.trimmed();
    if (!t.isEmpty()) {
        if (const auto numero = CodigoDeChave(t)) {
            acrescentar(p.sql, QStringLiteral(" LO.LO_CODIGO = :PPESQUISA"));
            p.parametros.append({QStringLiteral("PPESQUISA"), *numero});
            p.rotulo = QStringLiteral("Código igual a ") + t;
        } else {
            // The one pattern, bound once per column.
            const QVariant padrao = contendo ? t : PadraoContem(t);
            // One condition per column, each with its own parameter name, PPESQUISA1 to
            // PPESQUISA4, all holding the same value.
            QStringList condicoes;
            int n = 0;
            for (const char *coluna : ColunasNome) {
                const QString parametro = QStringLiteral("PPESQUISA%1").arg(++n);
                condicoes << (contendo ? QStringLiteral("(%1 CONTAINING :%2)").arg(QLatin1String(coluna), parametro)
                                       : CondicaoNome(QLatin1String(coluna), BuscaNome::Cast, parametro));
                p.parametros.append({parametro, padrao});
            }
            // The parentheses keep the OR group whole; without them the agency condition added
            // below would bind to the last column only.
            acrescentar(p.sql, QStringLiteral(" (") + condicoes.join(QStringLiteral(" OR ")) + u')');
            p.rotulo = QStringLiteral("Proprietário, Locatário ou Endereço Contém ") + t;
            p.porNome = true;
        }
    }
    if (!contendo && agencia.tipo != AgenciaPesquisa::Tipo::Todas) {
        if (agencia.tipo == AgenciaPesquisa::Tipo::Sem) {
            acrescentar(p.sql, QStringLiteral("(IM.IM_AGENCIA IS NULL)"));
        } else {
            acrescentar(p.sql, QStringLiteral("IM.IM_AGENCIA = :PAGENCIA"));
            p.parametros.append({QStringLiteral("PAGENCIA"), agencia.codigo});
        }
        p.rotulo += (p.rotulo.isEmpty() ? QStringLiteral("Agência igual a ") : QStringLiteral(" / Agência igual a ")) + agencia.texto;
    }
    p.sql += QStringLiteral(" ORDER BY LO_CODIGO");
    return p;
}

std::optional<QString> GerarCodigoAuxiliar(const QSqlDatabase &db, int agencia)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select AC_GERAAUXILIAR, AC_SIGLA from AGENCIA where AC_CODIGO = :PAGENCIA"));
    q.setParam(QStringLiteral("PAGENCIA"), agencia);
    q.open();
    // An unknown agency is treated like one that generates no code, and the counter is not touched
    // in either case.
    if (q.eof() || q.asString(QStringLiteral("AC_GERAAUXILIAR")) != QLatin1String("S"))
        return std::nullopt;
    const QString sigla = q.asString(QStringLiteral("AC_SIGLA")).trimmed();
    const qint64 numero = AvancarContador(db, QStringLiteral("AGENCIA"), QStringLiteral("AC_SEQUENCIAL"), QStringLiteral("AC_CODIGO"), agencia);
    // Padding never cuts: with prefix AB, 57 gives AB0057 and 12345 gives AB12345.
    return sigla + QString::number(numero).rightJustified(4, u'0');
}

bool CodigoAuxiliarEmUso(const QSqlDatabase &db, const QString &codigo, int locacao)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 LO_CODIGO from LOCACOES where LO_CODIGOAUXILIAR = :PCODIGO and LO_CODIGO <> :PLOCACAO"));
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.setParam(QStringLiteral("PLOCACAO"), locacao);
    q.open();
    return !q.eof();
}

QString AvisoContasEmAberto(const QSqlDatabase &db, int locatario, int proprietario)
{
    const bool doLocatario = TemContas(db, locatario);
    // An owner code of 0 or less means no owner, and no query is run for it.
    const bool doProprietario = proprietario > 0 && TemContas(db, proprietario);
    const QString fim = QStringLiteral(" possui contas em aberto.\r\rVerifique para efetuar a cobrança ou faça os lançamentos correspondentes.");
    if (doLocatario && doProprietario)
        return QStringLiteral("Atenção\r\rAnbos   \"LOCATÁRIO\" e \"PROPRIETÁRIO\" possuem contas em aberto.\r\r"
                              "Verifique para efetuar a cobrança ou faça os lançamentos correspondentes.");
    if (doLocatario)
        return QStringLiteral("Atenção\r\r\"LOCATÁRIO\"") + fim;
    if (doProprietario)
        return QStringLiteral("Atenção\r\r\"PROPRIETÁRIO\"") + fim;
    return {};
}

// 365 days are 12 months and 5 days, giving 12. A remainder of exactly 15 goes to the even side:
// 375 days stay at 12, while 405 days, 13 and a half, become 14.
int MesesDoContrato(const QDate &inicio, const QDate &fim)
{
    const qint64 dias = inicio.daysTo(fim);
    qint64 meses = dias / 30;
    qint64 resto = dias % 30;
    // Integer division truncates towards zero, so an end before the start leaves a negative
    // remainder. This moves it into 0 to 29: -10 days become -1 month and 20 days, which then
    // round to 0.
    if (resto < 0) {
        resto += 30;
        --meses;
    }
    if (resto * 2 > 30 || (resto * 2 == 30 && meses % 2 != 0))
        ++meses;
    return int(meses);
}

// The month text is cut by position, so it needs two digits, one separator and two digits: day 5
// with "03/24" gives "05/03/2024". The century is fixed at 20.
QString InicioPelaBase(int diaBase, const QString &inicioCobranca)
{
    const QString mes = inicioCobranca.trimmed();
    return QString::number(diaBase).rightJustified(2, u'0') + u'/' + mes.left(2) + QStringLiteral("/20") + mes.mid(3, 2);
}

QString DescontoOutrosRamos(Currency original, Currency aluguel)
{
    // The plain number: no thousands, no trailing zeros.
    QString numero = (aluguel.isZero() ? original : original - aluguel).toSql(4);
    // The decimal point stops this loop, so 150.0000 becomes "150." and then "150", not "15";
    // 149.5000 ends as "R$ 149,5".
    while (numero.endsWith(u'0'))
        numero.chop(1);
    if (numero.endsWith(u'.'))
        numero.chop(1);
    return QStringLiteral("R$ ") + numero.replace(u'.', u',');
}

bool TipoComFinalidade(const QString &tipo)
{
    static const QStringList Tipos{QStringLiteral("LJ"), QStringLiteral("SL"), QStringLiteral("GL"), QStringLiteral("OU")};
    return Tipos.contains(tipo.trimmed());
}

// The value just typed is kept and its counterpart is derived. The first three cases leave the
// switch to recompute the fee amount, because it depends on both the bonus and the fee rate.
TaxasLocacao RecalcularTaxas(TaxasLocacao t, TaxaDigitada digitada)
{
    switch (digitada) {
    case TaxaDigitada::DescontoPercentual:
        t.descontoValor = BonusETaxaDoAluguel(t.aluguel, t.desconto, t.taxa).bonus;
        break;
    case TaxaDigitada::DescontoValor:
        t.desconto = PercentualDoValor(t.descontoValor, t.aluguel).value_or(t.desconto);
        break;
    case TaxaDigitada::TaxaPercentual:
        break;
    case TaxaDigitada::TaxaValor:
        // The rate is taken on the rent less the bonus: rent 1000, bonus 100 and fee 90 give 90
        // over 900, or 10%. Returning here keeps the typed amount from being replaced by one
        // recalculated from a rounded rate.
        t.taxa = PercentualDoValor(t.taxaValor, t.aluguel - t.descontoValor).value_or(t.taxa);
        return t;
    }
    t.taxaValor = TaxaSobreAluguel(t.aluguel, t.descontoValor, t.taxa);
    return t;
}

std::optional<int> DiaDoContrato(const QString &texto)
{
    bool ok = false;
    const int dia = texto.trimmed().toInt(&ok);
    // The limit of 28 keeps the day valid in every month, February included; "29", "0" and text
    // that is not a number give none.
    return ok && dia >= 1 && dia <= 28 ? std::optional<int>(dia) : std::nullopt;
}
