/*
 * Produces the financial movements of a period by running registered generators step by step.
 * GerarMovimentos checks the user's permission, reads a shared context through LerContextoCentral,
 * then walks the steps and hands the context and one common movement list to the generators of the
 * marked ones. Progress goes out through the caller's callback, whose false answer cancels the
 * run. Generators are kept in a table by step and order, which RegistrarGerador can extend.
 * ContaDaLocacao uses the same context to settle which bank account a rental's movement belongs
 * to.
 */
#include "finance/movements/CentralMovimentos.h"

#include "finance/movements/GeradoresContas.h"
#include "finance/movements/GeradoresImoveis.h"
#include "finance/movements/GeradoresLocacao.h"
#include "finance/movements/GeradoresRecibos.h"
#include "finance/movements/PeriodoCentral.h"

#include "common/library/DireitosUsuario.h"
#include "common/library/FuncoesData.h"
#include "ledger/ContasBancarias.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "receipt_run/ExecucaoComum.h"
#include "receipt_run/ListaContratos.h"

#include <algorithm>
#include <map>

namespace {

struct Registro
{
    // Position within the step: lower numbers run first.
    int ordem = 0;
    GeradorCentral gerador;
};

std::map<PassoCentral, QList<Registro>> &Registros()
{
    // Built on first use, so a registration made during another file's static initialisation still
    // finds these defaults. The gaps of ten leave room between them: a generator registered for
    // Locacoes with 25 runs after 20 and before 30.
    static std::map<PassoCentral, QList<Registro>> registros = [] {
        std::map<PassoCentral, QList<Registro>> r;
        r[PassoCentral::ContasPagar] = {{10, GerarContasPagar}};
        r[PassoCentral::ContasReceber] = {{10, GerarContasReceber}};
        r[PassoCentral::Imoveis] = {{10, GerarLancamentosImoveis}, {20, GerarRecibosPagosImovel}};
        r[PassoCentral::Locacoes] = {{10, GerarPendenciasLocacao},
                                     {20, GerarValoresPagarLocacao},
                                     {30, GerarRecibosRecebidos},
                                     {40, GerarRecibosPagosLocacao}};
        return r;
    }();
    return registros;
}

struct Passo
{
    PassoCentral passo;
    const char *legenda;
};

// The order is the running order, and GerarMovimentos takes entries 2 and 3 by index when no
// forecast is asked, so moving a row changes that choice too.
const Passo PassosPrevisao[] = {
    {PassoCentral::ContasPagar, "Gerando Contas a Pagar..."},
    {PassoCentral::ContasReceber, "Gerando Contas a Receber..."},
    {PassoCentral::Imoveis, "Gerando Cobranças do Imóvel..."},
    {PassoCentral::Locacoes, "Gerando Cobranças da Locação..."},
};

// The months a rental's walk may reach: the one before the period's first
// (rent in arrears) through its last.
QStringList MesesDoPeriodo(const QDate &de, const QDate &ate)
{
    // A period from 10 March to 20 April gives February, March and April.
    return MesesEntre(ReferenciaAnterior(DataParaReferencia(de)), DataParaReferencia(ate));
}

} // namespace

void RegistrarGerador(PassoCentral passo, int ordem, const GeradorCentral &gerador)
{
    QList<Registro> &lista = Registros()[passo];
    qsizetype i = 0;
    // Passing equal numbers puts a newcomer after those already there, so ties run in order of
    // registration. GerarMovimentos walks this same list, so nothing may be registered while it
    // runs.
    while (i < lista.size() && lista.at(i).ordem <= ordem)
        ++i;
    lista.insert(i, {ordem, gerador});
}

bool PassoRegistrado(PassoCentral passo)
{
    // Looks up with find because operator[] would add an empty list for a step merely asked about.
    const auto i = Registros().find(passo);
    return i != Registros().end() && !i->second.isEmpty();
}

QString MensagemSemPermissaoCentral(const QString &usuario)
{
    return QStringLiteral("Atenção, o usuário ") + usuario +
           QStringLiteral(" não possui permissão para utilizar esta função do sistema!\n\nFUNÇÃO\nPrevisão financeira da empresa.");
}

// what() carries only a short fixed text; the message meant for the user, with the name in it, is
// kept in m_mensagem.
ErroSemPermissaoCentral::ErroSemPermissaoCentral(const QString &usuario)
    : std::runtime_error("sem permissão"), m_mensagem(MensagemSemPermissaoCentral(usuario))
{
}

bool PodeUsarCentral()
{
    // A maintenance login passes without the user's flag being consulted.
    return DireitosUsuario::LoginManutencao() || !DireitosUsuario::Negado(QStringLiteral("US_FINANCEIRO_PREVISAO"));
}

// Reads what the generators share, inside one transaction that ends in a rollback since nothing is
// written. The rentals come first because their codes, with the months, decide what is read for
// tenants and owners.
ContextoCentral LerContextoCentral(const QSqlDatabase &db, const QDate &de, const QDate &ate)
{
    ContextoCentral ctx;
    ctx.db = db;
    ctx.de = de;
    ctx.ate = ate;
    ctx.meses = ContarMeses(de.toString(QStringLiteral("dd/MM/yyyy")), ate.toString(QStringLiteral("dd/MM/yyyy")));
    const QStringList meses = MesesDoPeriodo(de, ate);
    Transacao leitura(db);
    ctx.cfg = LerConfiguracaoRecibos(db);
    {
        const CondicaoContratos todas = CondicaoTodas(TipoLista::Locacao);
        SqlQuery q(db);
        // The condition is appended with AND, so the base statement must already end inside a
        // where clause.
        q.setSql(SqlBaseListaRecibos() + QStringLiteral(" AND ") + todas.texto);
        for (const auto &[nome, valor] : todas.valores)
            q.setParam(nome, valor);
        q.open();
        // The row's columns by name, found once for the whole list: a row
        // asks for the same names in the same order as the one before, so
        // the n-th name asked is first matched against the n-th of that row.
        QHash<QString, int> colunas;
        for (const QString &nome : q.fieldNames())
            colunas.insert(nome, int(colunas.size()));
        QList<std::pair<QString, int>> pedidas;
        qsizetype n = 0;
        // The first row fills `pedidas` through the hash; later rows asking for the same names hit
        // it directly. A different name at position n is looked up again and replaces that slot. A
        // name not among the columns goes to the query itself and does not advance n.
        const auto valor = [&](const QString &campo) {
            if (n < pedidas.size() && pedidas.at(n).first == campo)
                return q.value(pedidas.at(n++).second);
            const auto i = colunas.constFind(campo);
            if (i == colunas.cend())
                return q.value(campo);
            if (n < pedidas.size())
                pedidas[n] = {campo, *i};
            else
                pedidas.append({campo, *i});
            ++n;
            return q.value(*i);
        };
        for (; !q.eof(); q.next()) {
            // Each row starts again from the first name asked; otherwise the comparison would run
            // past the remembered ones.
            n = 0;
            ctx.locacoes.append(ContratoDaLinha(valor));
        }
        // In rental order, sorted here: the list's distinct already sorts its
        // wide rows once, a second sort by the engine cost more than the walk.
        const auto antes = [](const ContratoRecibo &a, const ContratoRecibo &b) { return a.codigo < b.codigo; };
        // The sort is skipped when the rows already come in order, and being stable it keeps rows
        // of the same rental in the order they were read.
        if (!std::is_sorted(ctx.locacoes.cbegin(), ctx.locacoes.cend(), antes))
            std::stable_sort(ctx.locacoes.begin(), ctx.locacoes.end(), antes);
    }
    QList<int> codigos;
    for (const ContratoRecibo &c : ctx.locacoes)
        codigos.append(c.codigo);
    ctx.locatario = LerDadosExecucao(db, codigos, meses);
    ctx.proprietario = LerDadosProprietario(db, ctx.locacoes, meses, false, ParametrosExecucao::Recibo::Locacao);
    QList<QVariant> refs;
    for (const QString &m : meses)
        refs.append(m);
    // A title is found by its account and our-number together: another
    // account may use the same our-number.
    LerEmBlocos(db,
                QStringLiteral("select RI.RI_LOCACAO, RI.RI_MESREF, RM.RM_CONTA from REMESSAITEM RI join REMESSA RM on "
                               "LPAD(RM.RM_CONTA, 10, '0') || LPAD(TRIM(RM.RM_NOSSONUMERO), 20, '0') = "
                               "LPAD(RI.RI_CONTA, 10, '0') || LPAD(TRIM(RI.RI_NOSSONUMERO), 20, '0') "
                               "where RI.RI_TIPO = 'A' and RM.RM_SITUACAO <> 'LIQUIDADO' and RM.RM_SITUACAO <> 'BAIXADO' "
                               "and RM.RM_SITUACAO <> 'BAIXADOMAN'"),
                QStringLiteral("RI.RI_MESREF"), refs, QString(), [&](const SqlQuery &q) {
                    // A null account is stored as -1, not dropped or read as 0: ContaDaLocacao
                    // takes 0 for the configured account, and the title must still count when it
                    // checks that there is just one.
                    ctx.titulosAbertos[Chave(q.value(0).toInt(), Aparado(q.value(1)))].append(
                        q.value(2).isNull() ? -1 : q.value(2).toInt());
                });
    ctx.contasBancarias = Razao::ContasBancarias(db);
    // Without a default account the first of the list stands in; with no accounts at all
    // contaPadrao keeps its initial value.
    if (const auto padrao = Razao::ContaBancariaPadrao(db))
        ctx.contaPadrao = padrao->codigo;
    else if (!ctx.contasBancarias.isEmpty())
        ctx.contaPadrao = ctx.contasBancarias.first().codigo;
    leitura.rollback();
    return ctx;
}

// Returns -1 for a rental whose billing type is not B. Otherwise it starts from the linked
// account, lets a single open title override it when receiving, and falls back to the default
// account.
int ContaDaLocacao(const ContextoCentral &ctx, const ContratoRecibo &c, const QString &mes, bool pagar)
{
    if (c.tipoCobranca != u"B")
        return -1;
    // Null and blank become 0, which means "no account" in the rest of this method.
    const auto numero = [](const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty() ? 0 : v.toInt(); };
    int conta = numero(ContaBancariaVinculada(true, c.contaPadrao, ctx.cfg.contaBancaria,
                                              ctx.proprietario.contasDaCobranca.value(c.contaSecundaria.toInt()),
                                              ctx.contaPadrao));
    if (!pagar) {
        const QList<int> titulos = ctx.titulosAbertos.value(Chave(c.codigo, mes));
        // Only one open title with a known account decides. With two titles for the month the
        // linked account stays, as neither can be preferred.
        if (titulos.size() == 1 && titulos.first() >= 0) {
            const int doTitulo = titulos.first() == 0 ? numero(ctx.cfg.contaBancaria)
                                                      : numero(ctx.proprietario.contasDaCobranca.value(titulos.first()));
            // A title whose account cannot be resolved leaves the linked one in place.
            if (doTitulo != 0)
                conta = doTitulo;
        }
    }
    return conta != 0 ? conta : ctx.contaPadrao;
}

ResultadoCentral GerarMovimentos(const QSqlDatabase &db, const PedidoCentral &pedido)
{
    // Checked before anything is read; the caller gets an exception, not an empty result.
    if (!PodeUsarCentral())
        throw ErroSemPermissaoCentral(DireitosUsuario::Flag(QStringLiteral("US_USUARIO")));
    ResultadoCentral r;
    // The generators read in the context's snapshot too.
    Transacao leitura(db);
    const ContextoCentral ctx = LerContextoCentral(db, pedido.de, pedido.ate);
    QList<Passo> passos;
    if (pedido.previsao)
        passos = QList<Passo>(std::begin(PassosPrevisao), std::end(PassosPrevisao));
    else
        passos = {PassosPrevisao[2], PassosPrevisao[3]};
    const int total = int(passos.size());
    bool parar = false;
    for (int i = 0; i < total && !parar; ++i) {
        const Passo &p = passos.at(i);
        ProgressoCentral pg;
        pg.passo = i + 1;
        pg.passos = total;
        pg.legenda = QString::fromUtf8(p.legenda);
        // Reported even for a step that is then skipped, so the count stays steady: with only
        // Locacoes marked and no forecast, the caller still sees 1 of 2 and then 2 of 2.
        if (pedido.progresso && !pedido.progresso(pg)) {
            parar = true;
            break;
        }
        // The synthesis generates nothing for properties.
        if (!pedido.marcados.contains(p.passo) || (!pedido.previsao && p.passo == PassoCentral::Imoveis))
            continue;
        const auto registros = Registros().find(p.passo);
        if (registros == Registros().end())
            continue;
        for (const Registro &g : registros->second) {
            // The generator gets false when it should stop. Once cancelled, the caller's callback
            // is not asked again; without a callback the run goes on to its end.
            g.gerador(ctx, r.movimentos, [&](int linha, int n, const QString &texto) {
                if (parar)
                    return false;
                ProgressoCentral x = pg;
                x.linha = linha;
                x.total = n;
                x.texto = texto;
                parar = pedido.progresso && !pedido.progresso(x);
                return !parar;
            });
            if (parar)
                break;
        }
    }
    // A cancelled run drops the movements gathered so far and returns only the cancelled mark, so
    // no partial list reaches the caller.
    if (parar)
        return {{}, {}, true};
    // Opening balances belong to the forecast alone and are read before the transaction ends, like
    // the movements.
    if (pedido.previsao)
        r.saldosIniciais = LerSaldosIniciais(db, pedido.de);
    leitura.rollback();
    return r;
}
