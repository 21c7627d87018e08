/*
 * Goes through the contracts that have a bonus period and records the outcome of today's check on
 * each. VencimentoBonificacao::Decidir makes the decision; the code here either ends the bonus or
 * just stores the reference of the check, in one transaction per contract. Contracts whose months
 * cannot be read are returned, and those held or changed by another workstation go into the
 * caller's list. Two further functions turn these lists into texts for the user.
 */
#include "contracts/ciclo/AjusteBonificacoes.h"

#include "common/library/EsperaTrava.h"
#include "contracts/ciclo/VencimentoBonificacao.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/log/Diagnostico.h"
#include "platform/data/SqlQuery.h"

#include <QStringList>

namespace {

// In SQL a NULL flag does not satisfy <> 'S', so without the IS NULL branches contracts with an
// unfilled flag would be left out. A bonus already ended no longer matches, because ending it
// clears the start month and the period.
const QString Selecao = QStringLiteral(
    "SELECT LO_CODIGO, LO_BONIFICACAO_CODIGO, LO_BONIFICACAO_ULTIMAVERIF, LO_TAXASIMOVEL, LO_COBRAALUGUELANTECIPADO, "
    "LO_TAXAADMVALOR, LO_DESCONTO, LO_DESCONTOVALOR, LO_VALOR, LO_TAXAADM, LO_BONIFICACAO_PERIODO, LO_BONIFICACAO_MESINICIO "
    "FROM LOCACOES"
    " WHERE ((LO_EXCLUIDA <> 'S') OR (LO_EXCLUIDA IS NULL)) AND ((LO_CONTRATORESCINDIDO <> 'S') OR (LO_CONTRATORESCINDIDO IS NULL))"
    " AND (NOT(LO_BONIFICACAO_MESINICIO IS NULL) AND NOT(LO_BONIFICACAO_PERIODO IS NULL))");

void executar(const QSqlDatabase &db, const QString &sql, std::initializer_list<std::pair<const char *, QVariant>> params)
{
    SqlQuery q(db);
    q.setSql(sql);
    for (const auto &[nome, valor] : params)
        q.setParam(QString::fromLatin1(nome), valor);
    q.execSql();
}

void EncerrarBonificacao(const QSqlDatabase &db, const SqlQuery &c, const QString &referencia)
{
    const QVariant codigo = c.value(QStringLiteral("LO_CODIGO"));
    // The fee is worked out from LO_VALOR and LO_TAXAADM alone, with a zero amount between them;
    // the same update sets both discount columns to 0.
    const Currency taxa = TaxaSobreAluguel(c.asCurrency(QStringLiteral("LO_VALOR")), Currency(), c.asCurrency(QStringLiteral("LO_TAXAADM")));
    executar(db,
             QStringLiteral("UPDATE LOCACOES SET LO_BONIFICACAO_MESINICIO = NULL, LO_BONIFICACAO_PERIODO = NULL, "
                            "LO_TAXAADMVALOR = :lo_taxaadmvalor, LO_DESCONTO = 0, LO_DESCONTOVALOR = 0, "
                            "LO_BONIFICACAO_CODIGO = '-1', LO_BONIFICACAO_ULTIMAVERIF = :lo_info WHERE LO_CODIGO = :lo_codigo"),
             {{"lo_taxaadmvalor", taxa.toVariant()}, {"lo_info", referencia}, {"lo_codigo", codigo}});
    // Read from the row fetched before the update, so it still gives the old history code although
    // the table now holds '-1'.
    const QString historico = c.asString(QStringLiteral("LO_BONIFICACAO_CODIGO")).trimmed();
    bool numero = false;
    const int bh = historico.toInt(&numero);
    // Only a code that reads as a number closes a history row: "17" puts today's date on row 17,
    // while an empty text leaves the history untouched.
    if (numero)
        executar(db, QStringLiteral("UPDATE BONIFICACAO_HISTORICO SET BH_DATAFIM = :hoje WHERE BH_CODIGO = :bh_codigo"),
                 {{"hoje", Relogio::Hoje()}, {"bh_codigo", bh}});
}

} // namespace

// An empty list gives an empty text, so there is nothing to show. Codes are padded to five digits:
// 42 appears as "00042".
QString AvisoBonificacoesIgnoradas(const QList<int> &contratos)
{
    if (contratos.isEmpty())
        return {};
    QStringList codigos;
    for (int codigo : contratos)
        codigos << QStringLiteral("%1").arg(codigo, 5, 10, QChar(u'0'));
    return QStringLiteral("A bonificação destes contratos não foi atualizada, pois o mês de início ou o da última verificação "
                          "não pôde ser lido: %1.\rConfira a bonificação desses contratos.")
        .arg(codigos.join(QStringLiteral(", ")));
}

QString SelecaoBonificacoes()
{
    return Selecao;
}

// Without a travados list every database refusal is thrown to the caller; with one, lock waits and
// conflicts are collected and the loop goes on.
QList<int> AjustarBonificacoes(const QSqlDatabase &db, QList<int> *travados)
{
    QList<int> ignorados;
    const QDate hoje = Relogio::Hoje();
    SqlQuery c(db);
    c.setSql(Selecao);
    for (c.open(); !c.eof(); c.next()) {
        VencimentoBonificacao::Bonificacao b;
        b.ultimaVerificacao = c.asString(QStringLiteral("LO_BONIFICACAO_ULTIMAVERIF"));
        b.cobraAntecipado = c.asString(QStringLiteral("LO_COBRAALUGUELANTECIPADO")) == u"S";
        b.mesInicio = c.asString(QStringLiteral("LO_BONIFICACAO_MESINICIO"));
        b.periodo = c.asInteger(QStringLiteral("LO_BONIFICACAO_PERIODO"));
        bool ilegivel = false;
        const auto decisao = VencimentoBonificacao::Decidir(b, hoje, ilegivel);
        // Noted before the test below, so an unreadable contract is reported even when there is no
        // decision to write.
        if (ilegivel)
            ignorados << c.asInteger(QStringLiteral("LO_CODIGO"));
        // No transaction is opened for a contract with nothing to record.
        if (!decisao || !decisao->gravarVerificacao)
            continue;
        try {
            // One transaction per contract: if the third fails, the first two stay committed. The
            // bonus and its history row are changed together or not at all.
            Transacao t(db, EsperaTrava());
            if (decisao->expirou)
                EncerrarBonificacao(db, c, decisao->referencia);
            else
                executar(db, QStringLiteral("UPDATE LOCACOES SET LO_BONIFICACAO_ULTIMAVERIF = :lo_info WHERE LO_CODIGO = :lo_codigo"),
                         {{"lo_info", decisao->referencia}, {"lo_codigo", c.value(QStringLiteral("LO_CODIGO"))}});
            t.commit();
        } catch (const ErroBanco &e) {
            // Logged before the choice below, so refusals that are merely collected leave a trace
            // as well.
            RegistrarRecusaBanco(QStringLiteral("Vencimento das bonificações"), e);
            // Held past the limit, or changed by another workstation while
            // this one waited (its decision read the row as it was before):
            // the next opening looks at it again.
            if (!(e.esperaEsgotada() || e.conflito()) || !travados)
                throw;
            travados->append(c.asInteger(QStringLiteral("LO_CODIGO")));
        }
    }
    return ignorados;
}

// Builds one message per contract, with the code padded to four digits (42 as "0042"), and joins
// them with line breaks. An empty list gives an empty text.
QString MensagemBonificacoesTravadas(const QList<int> &travados)
{
    QStringList mensagens;
    for (const int locacao : travados)
        mensagens << EsperaEsgotada(QStringLiteral("Bonificação da locação \"%1\"").arg(QString::number(locacao).rightJustified(4, u'0')),
                                    QStringLiteral("esta locação"))
                         .mensagem();
    return mensagens.join(u'\r');
}
