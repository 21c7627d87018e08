/*
 * Turns the collection screen's filters into a statement with named parameters, lists the accounts
 * to choose from, and derives the commands and colour of a row from its title. Our-numbers are
 * compared by key on both sides: ChaveTitulo for the column, ChaveNossoNumero for the value.
 * ReativarTitulo is the one function here that writes, in a transaction of its own.
 */
#include "collection/PesquisaTitulos.h"

#include "common/data/ChaveNossoNumero.h"
#include "common/data/UDM_Cobranca.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

#include <stdexcept>

namespace {

const QString Provedor = QStringLiteral("Pixapay");
// The expression names the column through the alias RM, so a statement that uses it must give
// REMESSA that alias, as both statements of ReativarTitulo do.
const QString ChaveTitulo = ChaveNossoNumeroSql(QStringLiteral("RM.RM_NOSSONUMERO"));

// "Situação" by position: caption and the state it selects ("Não Enviados"
// selects by file name). The second "Protestado" selects as the first.
struct Situacao
{
    const char *texto;
    const char *estado;
};
const Situacao Situacoes[] = {
    {"Todos", nullptr},
    {"Ativos", "ATIVO"},
    {"Liquidados", "LIQUIDADO"},
    {"Baixados", "BAIXADO"},
    {"Baixados Manualmente", "BAIXADOMAN"},
    {"Confirmado", "CONFIRMADO"},
    {"Recusado", "RECUSADO"},
    {"Protestado", "PROTESTADO"},
    {"Em Cartório", "EMCARTORIO"},
    {"Retirado Cartório", "RETCARTORI"},
    {"Protestado", "PROTESTADO"},
    {"Não Enviados", nullptr},
};
// The index of the last entry of Situacoes; it has to move with the table when entries are added
// or reordered.
constexpr int NaoEnviados = 11;

// The date columns of "Intervalo" 1 to 3.
const char *const ColunasIntervalo[] = {nullptr, "RM_DOCUMENTODATA", "RM_DATAVENCIMENTO", "RM_DATAPGTO"};

// Throws on text that is no whole number, so that "12a" stops the search and does not turn into
// rental 0.
int Inteiro(const QString &texto)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument("locação inválida");
    return valor;
}

// Text in another form, or a day that does not exist such as 31/02/2024, gives an invalid date,
// which the search answers with nullopt.
QDate Data(const QString &texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

} // namespace

QStringList SituacoesPesquisa()
{
    QStringList textos;
    for (const Situacao &s : Situacoes)
        textos << QString::fromUtf8(s.texto);
    return textos;
}

std::optional<PesquisaTitulos> MontarPesquisaTitulos(const FiltroTitulos &f)
{
    PesquisaTitulos p;
    QStringList condicoes;
    // Called right after each condition is added, so that a parameter is bound exactly when its
    // name stands in the statement.
    const auto valor = [&p](const char *nome, const QVariant &v) { p.parametros.append({QString::fromLatin1(nome), v}); };
    if (!f.nossoNumero.trimmed().isEmpty()) {
        condicoes << ChaveTitulo + QStringLiteral(" = :PNOSSONUMERO");
        valor("PNOSSONUMERO", ChaveNossoNumero(f.nossoNumero));
    } else {
        if (!f.locacao.trimmed().isEmpty()) {
            condicoes << QStringLiteral("RM.RM_LOCACAO = :PLOCACAO");
            valor("PLOCACAO", Inteiro(f.locacao));
        }
        if (f.situacao == NaoEnviados) {
            // A title never sent has no file name: null or empty.
            condicoes << QStringLiteral("(RM.RM_REMESSANOME is null or RM.RM_REMESSANOME = '')");
        } else if (f.situacao > 0 && f.situacao < int(std::size(Situacoes))) {
            // The state is never null here: position 0 adds no condition, position 11 was taken
            // above and a position outside the table is ignored. Position 4, for example, binds
            // "BAIXADOMAN".
            condicoes << QStringLiteral("RM.RM_SITUACAO = :PSITUACAO");
            valor("PSITUACAO", QString::fromLatin1(Situacoes[f.situacao].estado));
        }
        // A range counts only with both ends filled; a single end is ignored and does not open the
        // range.
        if (!f.nossoNumeroDe.trimmed().isEmpty() && !f.nossoNumeroAte.trimmed().isEmpty()) {
            condicoes << ChaveTitulo + QStringLiteral(" >= :PNOSSONUMERODE and ") + ChaveTitulo + QStringLiteral(" <= :PNOSSONUMEROATE");
            valor("PNOSSONUMERODE", ChaveNossoNumero(f.nossoNumeroDe));
            valor("PNOSSONUMEROATE", ChaveNossoNumero(f.nossoNumeroAte));
        }
        if (!f.locacaoDe.trimmed().isEmpty() && !f.locacaoAte.trimmed().isEmpty()) {
            condicoes << QStringLiteral("RM.RM_LOCACAO >= :PLOCACAODE and RM.RM_LOCACAO <= :PLOCACAOATE");
            valor("PLOCACAODE", Inteiro(f.locacaoDe));
            valor("PLOCACAOATE", Inteiro(f.locacaoAte));
        }
        if (f.intervalo >= 1 && f.intervalo <= 3) {
            const QDate ini = Data(f.dataIni);
            const QDate fim = Data(f.dataFim);
            // One bad date gives up the whole search, since dropping the condition would list
            // titles outside the wanted interval.
            if (!ini.isValid() || !fim.isValid())
                return std::nullopt;
            // A column name cannot be a bound value, so it is put into the text; it comes from the
            // fixed table, not from what was typed.
            const QString coluna = QStringLiteral("RM.") + QString::fromLatin1(ColunasIntervalo[f.intervalo]);
            condicoes << QStringLiteral("((%1 >= :PDATAINI) and (%1 <= :PDATAFIM))").arg(coluna);
            valor("PDATAINI", ini);
            valor("PDATAFIM", fim);
        }
        if (f.conta) {
            condicoes << QStringLiteral("RM.RM_CONTA = :PCONTA");
            valor("PCONTA", *f.conta);
        }
        if (f.origem == 1 || f.origem == 2) {
            condicoes << QStringLiteral("RM.RM_ORIGEM = :PORIGEM");
            valor("PORIGEM", f.origem == 1 ? QStringLiteral("CONTA REC") : QStringLiteral("LOCACAO"));
        }
    }
    p.sql = SqlTitulosRemessa();
    // Without conditions the statement has no WHERE, and the titles are not narrowed at all.
    if (!condicoes.isEmpty())
        p.sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    p.sql += QStringLiteral(" ORDER BY NOSSONUMERO, RM.RM_CONTA");
    return p;
}

QList<LinhaConta> LinhasContasCobranca(const QSqlDatabase &db)
{
    QList<LinhaConta> linhas;
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CF_COBRANCACODIGOBANCO, CF_COBRANCACODIGOAGENCIA, CF_COBRANCABANCONUMEROCONTA from CONFIGURACOES"));
    q.open();
    if (!q.eof())
        linhas.append({0, QStringLiteral("000 - %1 - %2 - %3").arg(q.asString(QStringLiteral("CF_COBRANCACODIGOBANCO")),
                                                                  q.asString(QStringLiteral("CF_COBRANCACODIGOAGENCIA")),
                                                                  q.asString(QStringLiteral("CF_COBRANCABANCONUMEROCONTA")))});
    q.setSql(QStringLiteral("select CC_CODIGO, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, CC_COBRANCABANCONUMEROCONTA "
                            "from CONFIGURACOES_COBRANCA where CC_GERARCOBRANCA = 'S' order by CC_CODIGO"));
    q.open();
    for (; !q.eof(); q.next()) {
        const int codigo = q.asInteger(QStringLiteral("CC_CODIGO"));
        // All four values go in with one arg call, so a "%1" inside an account's own text is not
        // taken for a place to fill.
        linhas.append({codigo, QStringLiteral("%1 - %2 - %3 - %4")
                                   .arg(QString::number(codigo).rightJustified(3, u'0'), q.asString(QStringLiteral("CC_COBRANCACODIGOBANCO")),
                                        q.asString(QStringLiteral("CC_COBRANCACODIGOAGENCIA")),
                                        q.asString(QStringLiteral("CC_COBRANCABANCONUMEROCONTA")))});
    }
    return linhas;
}

bool TituloDoProvedor(const LinhaTitulo &titulo) { return titulo.remessaNome.trimmed() == Provedor; }

// Works by overriding: general rules first, then the our-number, then the provider, so the order
// of the steps decides the result. A title without our-number returns before the last two and can
// be neither written off nor reactivated.
ComandosTitulo ComandosDoTitulo(const std::optional<LinhaTitulo> &titulo, bool somenteConsulta)
{
    ComandosTitulo c;
    if (!titulo)
        return c;
    const LinhaTitulo &t = *titulo;
    // The prefix covers both "BAIXADO" and "BAIXADOMAN".
    const bool baixado = t.situacao.startsWith(QLatin1String("BAIXADO"));
    c.gerarBoleto = c.compartilhar = c.gerarRemessa = true;
    // Deletion needs a receipt that was not settled with the write-off, and a title that is either
    // active and in no file or already written off.
    c.excluirTitulo = c.excluirMultiplos = t.reciboBaixaManual != QLatin1String("S")
                                           && ((t.remessaNome.trimmed().isEmpty() && t.situacao == QLatin1String("ATIVO")) || baixado);
    c.excluirUltima = true;
    c.baixarVisivel = !somenteConsulta;
    if (t.nossoNumero.trimmed().isEmpty())
        return c;
    c.baixar = !baixado && t.situacao != QLatin1String("LIQUIDADO");
    // The button serves both ways: a manual write-off, just excluded as already written off,
    // enables it again to reactivate.
    if (t.situacao == QLatin1String("BAIXADOMAN"))
        c.baixar = c.reativar = true;
    if (TituloDoProvedor(t)) {
        // Replaces the deletion rule above, so a provider title can be deleted even in a state
        // that rule refuses.
        c.excluirTitulo = c.excluirMultiplos = true;
        c.excluirTitulosRemessa = c.excluirUltima = c.gerarRemessa = false;
        c.whatsapp = true;
    } else {
        c.excluirTitulosRemessa = !t.remessaNome.trimmed().isEmpty();
    }
    return c;
}

// States not named here, such as "RECUSADO", fall through to the invalid colour.
QColor CorDaSituacao(const QString &situacao)
{
    if (situacao.startsWith(QLatin1String("BAIXADO")))
        return QColor(Qt::red);
    if (situacao == QLatin1String("LIQUIDADO"))
        return QColor(Qt::blue);
    if (situacao == QLatin1String("ATIVO"))
        return QColor(Qt::black);
    if (situacao == QLatin1String("CONFIRMADO"))
        return QColor(0x80, 0, 0);
    return {};
}

Reativacao ReativarTitulo(const QSqlDatabase &db, int conta, const QString &nossoNumero)
{
    Transacao t(db);
    SqlQuery q(db);
    // The lock holds the row until the transaction ends, so its state and its settled mark cannot
    // change between this check and the update below.
    q.setSql(QStringLiteral("select RM_RECIBOBAIXAMANUAL from REMESSA RM where RM.RM_CONTA = :PCONTA and ") + ChaveTitulo
             + QStringLiteral(" = :PNOSSONUMERO and RM.RM_SITUACAO = 'BAIXADOMAN' with lock"));
    q.setParam(QStringLiteral("PCONTA"), conta);
    q.setParam(QStringLiteral("PNOSSONUMERO"), ChaveNossoNumero(nossoNumero));
    q.open();
    if (q.eof())
        return Reativacao::NaoEncontrado;
    if (q.asString(QStringLiteral("RM_RECIBOBAIXAMANUAL")).trimmed() == QLatin1String("S"))
        return Reativacao::Recusado;
    q.close();
    SqlQuery u(db);
    // Changing the state alone would leave a payment date and a paid value on a title that is
    // active again.
    u.setSql(QStringLiteral("update REMESSA RM set RM_SITUACAO = 'ATIVO', RM_ENVIADOSITE = 'N', RM_DATAPGTO = null, RM_VALORPAGO = null "
                            "where RM.RM_CONTA = :PCONTA and ") + ChaveTitulo + QStringLiteral(" = :PNOSSONUMERO"));
    u.setParam(QStringLiteral("PCONTA"), conta);
    u.setParam(QStringLiteral("PNOSSONUMERO"), ChaveNossoNumero(nossoNumero));
    u.execSql();
    t.commit();
    return Reativacao::Reativado;
}
