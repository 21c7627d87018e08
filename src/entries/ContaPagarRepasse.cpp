/*
 * Turns a registry's freshly saved entries into one supplier payable, or undoes the request. The
 * entries arrive with -1 in their payable column, and that mark is the shared state: Confirmar
 * replaces it with the new account's code, Cancelar with null, and both touch just the rows that
 * still carry it. Entries must therefore be saved before either call. ParcelasDoCredito supplies
 * the instalments and Contas the account choices that Confirmar takes.
 */
#include "entries/ContaPagarRepasse.h"

#include "common/data/RegrasLancamentos.h"
#include "ledger/ContasBancarias.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

#include <stdexcept>

namespace ContaPagarRepasse {

namespace {

constexpr int LarguraDocumento = 30;

struct Tabela
{
    const char *tabela;
    const char *prefixo;
};

// The last case is answered after the switch, so there is a table on every path; column names are
// built from the prefix, which must match it.
Tabela tabelaDa(Origem origem)
{
    switch (origem) {
    case Origem::Locatario:
        return {"LANCLOC", "LL_"};
    case Origem::Proprietario:
        return {"LANCPRO", "LP_"};
    case Origem::Programado:
        break;
    }
    return {"LANCPRG", "LLP_"};
}

// No row and a null column both come back as a null variant, so callers test isNull once for
// either. An invalid parameter is not bound, for texts without :P.
QVariant ler(const QSqlDatabase &db, const QString &sql, const QVariant &parametro = {})
{
    SqlQuery q(db);
    q.setSql(sql);
    if (parametro.isValid())
        q.setParam(QStringLiteral("P"), parametro);
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

// An empty table gives a null maximum, which reads as 0, so the first code is 1. The number is not
// reserved: it must be used in the same transaction as the insert.
int maiorMaisUm(const QSqlDatabase &db, const QString &coluna, const QString &tabela)
{
    return ler(db, QStringLiteral("select max(%1) from %2").arg(coluna, tabela)).toInt() + 1;
}

void executar(const QSqlDatabase &db, const QString &sql, const QList<std::pair<QString, QVariant>> &parametros)
{
    SqlQuery q(db);
    q.setSql(sql);
    for (const auto &[nome, valor] : parametros)
        q.setParam(nome, valor);
    q.execSql();
}

// Takes the lowest code among methods with this many instalments; for 3 with no match it adds one
// called 3 PARCELAS.
int formaDePagamento(const QSqlDatabase &db, int parcelas)
{
    const QVariant existente = ler(db, QStringLiteral("select first 1 FP_CODIGO from FORMAPAGAMENTO where FP_PARCELAS = :P order by FP_CODIGO"), parcelas);
    if (!existente.isNull())
        return existente.toInt();
    const int codigo = maiorMaisUm(db, QStringLiteral("FP_CODIGO"), QStringLiteral("FORMAPAGAMENTO"));
    executar(db,
             QStringLiteral("insert into FORMAPAGAMENTO (FP_CODIGO, FP_DESCRICAO, FP_PARCELAS, FP_VENCPRIMEIRO, FP_VENCAUTOMATICO) "
                            "values (:C, :D, :N, 'S', 'S')"),
             {{QStringLiteral("C"), codigo}, {QStringLiteral("D"), QStringLiteral("%1 PARCELAS").arg(parcelas)}, {QStringLiteral("N"), parcelas}});
    return codigo;
}

int centroDeCusto(const QSqlDatabase &db, const QString &nome)
{
    // CONTAINING matches a part of the description without regard to case, so a longer centre name
    // holding this text is reused too, the lowest code first.
    const QVariant existente =
        ler(db, QStringLiteral("select first 1 CC_CODIGO from CENTROCUSTO where CC_DESCRICAO containing :P order by CC_CODIGO"), nome);
    if (!existente.isNull())
        return existente.toInt();
    const int codigo = maiorMaisUm(db, QStringLiteral("CC_CODIGO"), QStringLiteral("CENTROCUSTO"));
    executar(db, QStringLiteral("insert into CENTROCUSTO (CC_CODIGO, CC_DESCRICAO) values (:C, :D)"),
             {{QStringLiteral("C"), codigo}, {QStringLiteral("D"), nome}});
    return codigo;
}

// Sets the payable columns of this save's marked entries.
void marcarLancamentos(const QSqlDatabase &db, const Dados &d, const QString &atribuicoes, const QVariant &conta)
{
    const Tabela t = tabelaDa(d.origem);
    const QString p = QLatin1String(t.prefixo);
    // The assignments get their prefix first and the outer text is then filled in one pass. For a
    // tenant entry: update LANCLOC set LL_CONTAPAGAR = :CONTA where LL_CODIGO = :CODIGO and
    // LL_CONTAPAGAR = -1.
    const QString sql = QStringLiteral("update %1 set %2 where %3CODIGO = :CODIGO and %3CONTAPAGAR = -1")
                            .arg(QLatin1String(t.tabela), atribuicoes.arg(p), p);
    for (int codigo : d.lancamentos) {
        QList<std::pair<QString, QVariant>> parametros{{QStringLiteral("CODIGO"), codigo}};
        // Cancelling passes no account, and its text has no :CONTA to bind.
        if (conta.isValid())
            parametros.append({QStringLiteral("CONTA"), conta});
        executar(db, sql, parametros);
    }
}

} // namespace

QList<Parcela> ParcelasDoCredito(Currency total, int quantidade, const QDate &primeiroVencimento)
{
    QList<Parcela> parcelas;
    int numero = 0;
    for (const Currency &valor : DividirTotalEmParcelas(total, quantidade)) {
        // Plain 30-day steps, not calendar months: from 10 January the second falls on 9 February.
        parcelas.append({numero + 1, primeiroVencimento.addDays(30 * numero), valor});
        ++numero;
    }
    return parcelas;
}

QString CentroDeCusto(Origem origem, bool ladoLocatario)
{
    switch (origem) {
    case Origem::Locatario:
        return QStringLiteral("LANCAMENTO LOCATARIO");
    case Origem::Proprietario:
        return QStringLiteral("LANCAMENTO PROPRIETARIO");
    case Origem::Programado:
        break;
    }
    return ladoLocatario ? QStringLiteral("LANCAMENTO PRG LOCATARIO") : QStringLiteral("LANCAMENTO PRG PROPRIETARIO");
}

QList<Conta> Contas(const QSqlDatabase &db, const QVariant &locacao, int &proposta)
{
    QVariant contaProposta;
    if (!locacao.toString().trimmed().isEmpty()) {
        SqlQuery lo(db);
        lo.setSql(QStringLiteral("select LO.LO_TIPOCOBRANCA, LO.LO_CONTAPADRAO, LO.LO_CONTASECUNDARIA_CODIGO, CC.CC_CONTABANCARIA "
                                 "from LOCACOES LO left outer join CONFIGURACOES_COBRANCA CC on CC.CC_CODIGO = LO.LO_CONTASECUNDARIA_CODIGO "
                                 "where LO.LO_CODIGO = :P"));
        lo.setParam(QStringLiteral("P"), locacao);
        lo.open();
        if (!lo.eof() && lo.value(0).toString() == u"B") {
            // For type B, P takes the account in the settings; otherwise the secondary account's
            // CC_CONTABANCARIA is proposed, or its own code when that is null. Another type leaves
            // the proposal null, hence the cash line at index 0.
            if (lo.value(1).toString() == u"P")
                contaProposta = ler(db, QStringLiteral("select CF_CONTABANCARIA from CONFIGURACOES"));
            else
                contaProposta = lo.value(3).isNull() ? lo.value(2) : lo.value(3);
        }
    }
    QList<Conta> contas{{QStringLiteral("CAIXA DA IMOBILIÁRIA"), {}, true}};
    proposta = 0;
    for (const Razao::ContaBancaria &conta : Razao::ContasBancarias(db)) {
        contas.append({conta.entrada(), conta.codigo, false});
        if (!contaProposta.isNull() && conta.codigo == contaProposta.toInt())
            proposta = int(contas.size()) - 1;
    }
    // With no registered bank account a line without a code stands in, proposed when the rental
    // points to a nonzero account.
    if (contas.size() == 1) {
        contas.append({QStringLiteral("CONTA BANCÁRIA"), {}, false});
        if (!contaProposta.isNull() && contaProposta.toInt() != 0)
            proposta = 1;
    }
    return contas;
}

int Confirmar(const QSqlDatabase &db, const Dados &d, const QList<Parcela> &parcelas, const Conta &conta)
{
    if (parcelas.isEmpty())
        throw std::invalid_argument("sem parcelas");
    int codigo = 0;
    // The new codes are worked out in the same unit as the inserts that use them; codigo lives
    // outside it to carry the result back.
    GravarComChaves(db, [&] {
        const int forma = formaDePagamento(db, int(parcelas.size()));
        const int centro = centroDeCusto(db, CentroDeCusto(d.origem, d.ladoLocatario));
        codigo = maiorMaisUm(db, QStringLiteral("CG_CONTA"), QStringLiteral("CONTASPAGAR"));
        // The header takes the full credit and nothing here compares it with the instalments, so
        // they must be split from the same total.
        executar(db,
                 QStringLiteral("insert into CONTASPAGAR (CG_CONTA, CG_FORNECEDOR, CG_DATA, CG_DOCUMENTO, CG_FORMAPGTO, CG_VALORTOTAL, "
                                "CG_ENTRADA, CG_CENTROCUSTO, CG_OBSERVACOES, CG_COBRANCA, CG_CAIXACONTABANCARIA) "
                                "values (:C, :F, :D, :DOC, :FP, :V, 0, :CC, ' ', :COB, :CB)"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("F"), d.fornecedor},
                  {QStringLiteral("D"), Relogio::Hoje()},
                  {QStringLiteral("DOC"), d.descricao.left(LarguraDocumento)},
                  {QStringLiteral("FP"), forma},
                  {QStringLiteral("V"), d.totalCredito.toVariant()},
                  {QStringLiteral("CC"), centro},
                  {QStringLiteral("COB"), conta.codigo},
                  {QStringLiteral("CB"), conta.caixa ? QStringLiteral("C") : QStringLiteral("B")}});
        // Overwrites the -1 mark, so a later Cancelar for these entries finds nothing to change.
        marcarLancamentos(db, d, QStringLiteral("%1CONTAPAGAR = :CONTA"), codigo);
        for (const Parcela &p : parcelas)
            executar(db,
                     QStringLiteral("insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR) values (:C, :N, :D, :V)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), p.numero}, {QStringLiteral("D"), p.vencimento},
                      {QStringLiteral("V"), p.valor.toVariant()}});
    });
    return codigo;
}

void Cancelar(const QSqlDatabase &db, const Dados &d)
{
    Transacao t(db);
    marcarLancamentos(db, d, QStringLiteral("%1CONTAPAGAR = null, %1REPASSARPARA = 'IMOBILIARIA', %1FORNECEDOR = null"), {});
    t.commit();
}

} // namespace ContaPagarRepasse
