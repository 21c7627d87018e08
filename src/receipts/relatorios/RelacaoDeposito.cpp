/*
 * Works out the deposits that pay the owners from a list of receipts. RecibosParaDeposito reads
 * the form into plain records, and MontarDepositos makes two passes over them: the first writes
 * the contract-paid lines at once and sums the rest per owner, the second splits each sum over the
 * accounts of the owner's programme or, without one, pays it to the account on the receipt.
 * DiaDeposito supplies the due dates, and OrdenarDepositos sorts the finished lines.
 */
#include "receipts/relatorios/RelacaoDeposito.h"

#include "common/data/RateioPagamento.h"
#include "common/library/FuncoesData.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "receipts/URecibosLocacoes.h"

#include <QHash>
#include <algorithm>

QDate DiaDeposito(int dia, int diaPadrao, const QString &mesExecucao)
{
    // With "01/25" the reference becomes "02/25", so mes is 2 and ano 2025; day 31 is then cut to
    // 28 and the result is 28/02/2025. Years are read as 20YY.
    const QString seguinte = ProximaReferencia(mesExecucao);
    const int mes = seguinte.left(2).toInt();
    const int ano = 2000 + seguinte.mid(3, 2).toInt();
    // A reference that does not parse leaves the month at 0, and the caller gets an invalid date.
    // The same happens below when neither day is above 0.
    if (mes < 1 || mes > 12)
        return {};
    const int escolhido = dia > 0 ? dia : diaPadrao;
    if (escolhido <= 0)
        return {};
    const QDate primeiro(ano, mes, 1);
    return QDate(ano, mes, std::min(escolhido, primeiro.daysInMonth()));
}

namespace {

// Account types other than "C" and "P" pass through unchanged, including an empty one.
QString TipoContaTexto(const QString &tipo)
{
    if (tipo == u"C")
        return QStringLiteral("C/Corrente");
    if (tipo == u"P")
        return QStringLiteral("C/Poupança");
    return tipo;
}

// One account of a payout programme; `sequencial` ties it to its part of the split.
struct ContaDeposito
{
    int sequencial;
    QVariant banco;
    QString nomeBanco;
    QString agencia;
    QString conta;
    QString tipo;
    QString titular;
};

// The first receipt of an owner and the sum of all the owner's receipts that reach the second
// pass. Payment day, names, bank data and contract of the result come from that first receipt.
struct TotalProprietario
{
    ReciboDeposito primeiro;
    Currency total;
};

} // namespace

RelacaoDeposito MontarDepositos(const QSqlDatabase &db, const QList<ReciboDeposito> &recibos, const QString &mesExecucao,
                                int diaPadrao, const ProgressoDepositos &progresso)
{
    RelacaoDeposito r;
    QList<TotalProprietario> totais;
    // Owner code to position in `totais`. The sums stay in a list so that owners keep the order in
    // which they first appear; the hash alone would lose it.
    QHash<QString, qsizetype> indice;
    int posicao = 0;
    for (const ReciboDeposito &rec : recibos) {
        // Called before the blocked check, so the position runs through to the maximum even when
        // receipts are skipped. The empty message keeps the text shown so far.
        if (progresso)
            progresso({}, ++posicao, int(recibos.size()));
        if (rec.bloqueado)
            continue;
        // Paid by contract: one line per receipt with the receipt's own bank data and amount,
        // never summed or split.
        if (rec.pagamentoNaLocacao) {
            LinhaDeposito l;
            l.codBanco = rec.banco;
            l.nomeBanco = rec.nomeBanco;
            l.codigoProprietario = rec.proprietario;
            l.nomeProprietario = rec.nomeProprietario;
            l.agencia = rec.agencia;
            l.conta = rec.conta;
            l.tipo = l.tipoConta = rec.tipoConta;
            l.titular = rec.titular;
            l.vencimento = DiaDeposito(rec.diaPagamento, diaPadrao, mesExecucao);
            l.valor = rec.valor;
            // A null or zero contract marks a property's receipt. The line then carries the
            // property and leaves the contract null, or the other way round, and `agrupar` takes
            // the same number.
            const bool imovel = rec.locacao.isNull() || rec.locacao.toInt() == 0;
            (imovel ? l.imovel : l.locacao) = imovel ? rec.imovel : rec.locacao;
            l.agrupar = imovel ? rec.imovel.toInt() : rec.locacao.toInt();
            r.linhas << l;
            continue;
        }
        const QString chave = rec.proprietario.toString();
        const auto i = indice.constFind(chave);
        if (i != indice.constEnd()) {
            // Receipts of 300 and 200 for one owner end as a single total of 500 under the first
            // receipt.
            totais[*i].total += rec.valor;
        } else {
            indice.insert(chave, totais.size());
            totais << TotalProprietario{rec, rec.valor};
        }
    }

    const QString mes = mesExecucao.left(2);
    // "03/25" gives 01/03/2025, the day on which a programme must be in force to be used.
    const QDate primeiroDia(2000 + mesExecucao.mid(3, 2).toInt(), mes.toInt(), 1);
    // The forms and accounts of every owner at once: a statement per owner
    // would cost more than the whole list.
    QHash<int, QList<ProgramacaoRateio>> programacoesDe;
    QHash<std::pair<int, int>, QList<ContaDeposito>> contasDe;
    // Skipped when every receipt was blocked or paid by contract, as neither table is needed then.
    if (!totais.isEmpty()) {
        programacoesDe = LerProgramacoesRateioDeTodos(db);
        SqlQuery contas(db);
        // The first four columns are read by position below, so their order must not change. The
        // outer join keeps accounts whose bank has no row in BANCOS; they come with an empty bank
        // name. The sort puts each owner's accounts in sequence order.
        contas.setSql(QStringLiteral("select CFC.CFC_CLIENTEFORMAPAG, CFC.CFC_CODIGOFORMAPAG, CFC.CFC_SEQUENCIAL, CFC.CFC_BANCO, "
                                     "CFC.CFC_AGENCIA, CFC.CFC_CONTA, CFC.CFC_TIPOCONTA, CFC.CFC_TITULAR, BN.BN_DESCRICAO from "
                                     "CLIFORMAPAGCONTA CFC left outer join BANCOS BN on BN.BN_CODIGO = CFC.CFC_BANCO "
                                     "order by CFC.CFC_CLIENTEFORMAPAG, CFC.CFC_CODIGOFORMAPAG, CFC.CFC_SEQUENCIAL"));
        for (contas.open(); !contas.eof(); contas.next())
            contasDe[{contas.value(0).toInt(), contas.value(1).toInt()}]
                << ContaDeposito{contas.value(2).toInt(), contas.value(3), contas.asString(QStringLiteral("BN_DESCRICAO")).trimmed(),
                                 contas.asString(QStringLiteral("CFC_AGENCIA")).trimmed(), contas.asString(QStringLiteral("CFC_CONTA")).trimmed(),
                                 contas.asString(QStringLiteral("CFC_TIPOCONTA")).trimmed(),
                                 contas.asString(QStringLiteral("CFC_TITULAR")).trimmed()};
    }
    // The second pass counts owners, not receipts, so position and maximum start afresh.
    posicao = 0;
    for (const TotalProprietario &t : totais) {
        const ReciboDeposito &p = t.primeiro;
        if (progresso) {
            const bool semLocacao = p.locacao.isNull() || p.locacao.toInt() == 0;
            progresso(semLocacao ? QStringLiteral("Montando Rateios... IMV(") + p.imovel.toString() + u')'
                                 : QStringLiteral("Montando Rateios... LOC(") + p.locacao.toString() + u')',
                      ++posicao, int(totais.size()));
        }
        // What the lines of one owner have in common; each line below starts as a copy and adds
        // its account and amount.
        LinhaDeposito base;
        base.codigoProprietario = p.proprietario;
        base.nomeProprietario = p.nomeProprietario;
        base.vencimento = DiaDeposito(p.diaPagamento, diaPadrao, mesExecucao);
        base.tipoConta = p.tipoConta;
        const bool imovel = p.locacao.isNull() || p.locacao.toInt() == 0;
        (imovel ? base.imovel : base.locacao) = imovel ? p.imovel : p.locacao;

        const QList<ProgramacaoRateio> programacoes = programacoesDe.value(p.proprietario.toInt());
        // Points into `programacoes`, which therefore has to be a local that outlives the split.
        const ProgramacaoRateio *vigente = ProgramacaoVigente(programacoes, primeiroDia);
        // No programme in force: the whole sum goes as one line to the account of the owner's
        // first receipt.
        if (!vigente) {
            LinhaDeposito l = base;
            l.codBanco = p.banco;
            l.nomeBanco = p.nomeBanco;
            l.agencia = p.agencia;
            l.conta = p.conta;
            l.tipo = p.tipoConta;
            l.titular = p.titular;
            l.valor = t.total;
            r.linhas << l;
            continue;
        }
        const ResultadoRateio rateio = Ratear(*vigente, t.total);
        bool semValor = false;
        // Looked up by owner and programme code, so accounts of the owner's other programmes stay
        // out.
        for (const ContaDeposito &c : contasDe.value({p.proprietario.toInt(), vigente->codigo})) {
            LinhaDeposito l = base;
            l.codBanco = c.banco;
            l.nomeBanco = c.nomeBanco;
            l.agencia = c.agencia;
            l.conta = c.conta;
            l.tipo = c.tipo;
            // The type text of the first receipt wins; the account's own letter is spelled out
            // just when that text is empty.
            if (l.tipoConta.isEmpty())
                l.tipoConta = TipoContaTexto(l.tipo);
            l.titular = c.titular;
            const int sequencial = c.sequencial;
            const auto parte = std::find_if(rateio.partes.cbegin(), rateio.partes.cend(),
                                            [&](const ParteRateio &x) { return x.sequencial == sequencial; });
            // An account without a calculated part still gets its line, with `valor` unset instead
            // of zero, so the gap can be told from a real zero.
            if (parte != rateio.partes.cend() && parte->calculado)
                l.valor = parte->valor;
            else
                semValor = true;
            r.linhas << l;
        }
        // After the loop, so an owner is named once however many of the accounts lack an amount.
        if (semValor)
            r.avisos << p.nomeProprietario;
    }
    OrdenarDepositos(r.linhas, QStringLiteral("NOMEBANCO;NOMEPROPRIETARIO;AGENCIA;CONTA;AGRUPAR"));
    return r;
}

void OrdenarDepositos(QList<LinhaDeposito> &linhas, const QString &ordem)
{
    const QStringList campos = ordem.split(u';');
    // Strings compare by character code, not by local alphabet, and numbers as numbers, so
    // contract 9 comes before 10. A missing amount sorts as zero. An unknown field name yields an
    // empty variant, which decides nothing and leaves the order to the next field.
    const auto chave = [](const LinhaDeposito &l, const QString &campo) -> QVariant {
        if (campo == u"NOMEBANCO")
            return l.nomeBanco;
        if (campo == u"NOMEPROPRIETARIO")
            return l.nomeProprietario;
        if (campo == u"AGENCIA")
            return l.agencia;
        if (campo == u"CONTA")
            return l.conta;
        if (campo == u"AGRUPAR")
            return l.agrupar;
        if (campo == u"VALOR")
            return qlonglong(l.valor.value_or(Currency()).units());
        if (campo == u"LOCACAO")
            return l.locacao.toInt();
        if (campo == u"IMOVEL")
            return l.imovel.toInt();
        return {};
    };
    // Stable, so lines equal in all the fields keep the order they were built in. Fields are tried
    // from left to right, and the first that differs decides: with equal banks the owner's name
    // settles it.
    std::stable_sort(linhas.begin(), linhas.end(), [&](const LinhaDeposito &a, const LinhaDeposito &b) {
        for (const QString &c : campos) {
            const QVariant x = chave(a, c), y = chave(b, c);
            const QPartialOrdering o = QVariant::compare(x, y);
            if (o == QPartialOrdering::Less)
                return true;
            if (o == QPartialOrdering::Greater)
                return false;
        }
        return false;
    });
}

QList<ReciboDeposito> RecibosParaDeposito(TFrm_RecibosLocacoes &form)
{
    QList<ReciboDeposito> lista;
    ds::DataSet &r = form.CdsRecLocTemp();
    // Set before first(), so the walk begins at the first row of the new order. The index stays on
    // the form's dataset afterwards, and the cursor is left at the end.
    r.setIndexFieldNames(QStringLiteral("RL_LOCATARIO"));
    for (r.first(); !r.eof(); r.next()) {
        const auto campo = [&](const char *nome) -> const ds::Field & { return r.field(QString::fromLatin1(nome)); };
        ReciboDeposito d;
        d.bloqueado = campo("BLOQUEADO").asString() == u"S";
        d.pagamentoNaLocacao = campo("LO_PAGAMENTOCLILOC").asString() == u"L";
        d.proprietario = campo("RL_LOCATARIO").value();
        d.nomeProprietario = campo("CL_NOME_1").asString();
        d.diaPagamento = campo("CL_DIAPGTO").asInteger();
        d.valor = campo("RL_VALORPAGO").asCurrency();
        d.banco = campo("BN_CODIGO").value();
        d.nomeBanco = campo("BN_DESCRICAO").asString().trimmed();
        d.agencia = campo("CL_AGENCIA").asString();
        d.conta = campo("CL_CONTA").asString();
        d.tipoConta = campo("CL_CONTATIPO").asString();
        d.titular = campo("CL_TITULARCONTA").asString();
        d.locacao = campo("RL_LOCACAO").value();
        d.imovel = campo("RP_IMOVEL").value();
        lista << d;
    }
    return lista;
}
