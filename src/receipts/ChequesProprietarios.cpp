/*
 * Turns the paid receipts of a run into cheques for the owners and copies those into a documents
 * dataset. MontarCheques filters the receipts, reads how each is paid, and then splits the amount
 * into several cheques or merges it into the owner's previous one. Merging looks at the last
 * cheque alone, so the list is sorted by owner beforehand. AcrescentarCheques is a separate step
 * that takes the finished list.
 */
#include "receipts/ChequesProprietarios.h"

#include "documents/UPreencheDocumentos.h"
#include "platform/core/Dinheiro.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"

#include <algorithm>
#include <optional>

namespace {

// The defaults mean "not paid by cheque", and LerPagamento returns them unchanged when a row is
// missing or the settings name another form of payment.
struct PagamentoCheque
{
    bool cheque = false;
    QString nome;
    int cheques = 1;
};

// The contract's payment settings, or, when the contract leaves them to the
// client, those of the receipt's own owner: a co-owner's receipt is paid to
// the co-owner, not to the property's main owner.
PagamentoCheque LerPagamento(SqlQuery &locacao, SqlQuery &cliente, const ReciboCheque &r, bool unico)
{
    PagamentoCheque p;
    // Both queries are reused from receipt to receipt, so each is closed before its parameter
    // changes and it is opened again.
    locacao.close();
    locacao.setParam(QStringLiteral("LOCACAO"), r.locacao);
    locacao.open();
    if (locacao.eof())
        return p;
    const auto texto = [](SqlQuery &q, const char *campo) { return q.asString(QString::fromLatin1(campo)).trimmed(); };
    const QString origem = texto(locacao, "LO_PAGAMENTOCLILOC");
    if (origem == u"L") {
        if (texto(locacao, "LO_TIPOPGTO") != u"C" || texto(locacao, "LO_TIPOPGTOCARTEIRAFORMA") != u"C")
            return p;
        p.cheque = true;
        p.nome = texto(locacao, "LO_CHEQUENOME");
        const int partes = locacao.value(QStringLiteral("LO_TIPOPGTOCARTEIRADIVIDIRQUANT")).toInt();
        // Splitting needs the "S" flag and more than one part, and it is disabled for a single
        // cheque per owner, where amounts are joined instead.
        if (!unico && texto(locacao, "LO_TIPOPGTOCARTEIRADIVIDIR") == u"S" && partes > 1)
            p.cheques = partes;
    } else if (origem == u"C") {
        // Client settings have no split columns in the query, so this path leaves the count at 1.
        cliente.close();
        cliente.setParam(QStringLiteral("CLIENTE"), r.proprietario);
        cliente.open();
        if (cliente.eof() || texto(cliente, "CL_TIPOPGTO") != u"C" || texto(cliente, "CL_TIPOPGTOCARTEIRAFORMA") != u"C")
            return p;
        p.cheque = true;
        p.nome = texto(cliente, "CL_CHEQUENOME");
    }
    return p;
}

bool Considerado(const ReciboCheque &r, EscopoCheques escopo)
{
    switch (escopo) {
    case EscopoCheques::Marcados:
        return r.marcado;
    case EscopoCheques::NaoMarcados:
        return !r.marcado;
    default:
        return true;
    }
}

QString Referencia(const ReciboCheque &r)
{
    return QStringLiteral("L ") + QString::number(r.locacao) + QStringLiteral(" ref ") + r.mesRef;
}

} // namespace

QList<Cheque> MontarCheques(const QSqlDatabase &db, const QList<ReciboCheque> &recibos, const OpcoesCheques &opcoes, bool *soPelaOpcao)
{
    bool positivos = false;
    bool todosPelaOpcao = true;
    QList<ReciboCheque> lista = recibos;
    // The code breaks ties between owners of the same name, which keeps their receipts from
    // interleaving. The stable sort preserves the given order within one owner.
    if (opcoes.unico)
        std::stable_sort(lista.begin(), lista.end(), [](const ReciboCheque &a, const ReciboCheque &b) {
            if (a.nomeProprietario != b.nomeProprietario)
                return a.nomeProprietario < b.nomeProprietario;
            return a.proprietario < b.proprietario;
        });
    SqlQuery locacao(db);
    locacao.setSql(QStringLiteral("select LO_PAGAMENTOCLILOC, LO_TIPOPGTO, LO_TIPOPGTOCARTEIRAFORMA, LO_CHEQUENOME, "
                                  "LO_TIPOPGTOCARTEIRADIVIDIR, LO_TIPOPGTOCARTEIRADIVIDIRQUANT FROM LOCACOES where LO_CODIGO = :LOCACAO"));
    SqlQuery cliente(db);
    cliente.setSql(QStringLiteral("select CL_TIPOPGTO, CL_TIPOPGTOCARTEIRAFORMA, CL_CHEQUENOME from CLIENTES where CL_CODIGO = :CLIENTE"));

    QList<Cheque> cheques;
    // The owner of the last cheque and what that cheque holds so far.
    std::optional<int> donoUltimo;
    Currency somaDono;
    for (const ReciboCheque &r : std::as_const(lista)) {
        // Receipts outside the scope or without a positive amount are dropped before positivos is
        // set, so they do not influence soPelaOpcao.
        if (!Considerado(r, opcoes.escopo) || r.valorPago <= Currency())
            continue;
        positivos = true;
        const PagamentoCheque pagamento = LerPagamento(locacao, cliente, r, opcoes.unico);
        if (!pagamento.cheque && opcoes.apenasComCheque)
            continue;
        todosPelaOpcao = false;
        // The registered cheque name wins, then the owner's name if nominal is on; otherwise the
        // payee stays empty.
        const QString emitente = !pagamento.nome.isEmpty() ? pagamento.nome : opcoes.nominal ? r.nomeProprietario : QString();
        // No cheque of less than a cent: as many as the amount has cents, at most those asked.
        const int quantidade = int(std::min<int64_t>(pagamento.cheques, r.valorPago.units() / Currency::fromCents(1).units()));
        // An amount of 0,02 set for 3 parts gives a quantity of 2. A quantity of 0, for a positive
        // amount below a cent, takes the single-cheque path too.
        const QList<Currency> partes = quantidade > 1 ? DividirTotalEmParcelas(r.valorPago, quantidade) : QList<Currency>{r.valorPago};
        for (qsizetype i = 0; i < partes.size(); ++i) {
            // An empty donoUltimo equals no owner code, so the first receipt starts a cheque. A
            // merged cheque keeps the payee and date of its first receipt.
            if (opcoes.unico && donoUltimo == r.proprietario && !cheques.isEmpty()) {
                somaDono += partes.at(i);
                cheques.last().valor = somaDono;
                if (opcoes.referencia)
                    cheques.last().referente += u' ' + Referencia(r);
                continue;
            }
            Cheque c;
            c.valor = partes.at(i);
            c.emitente = emitente;
            c.data = r.dataPagamento;
            if (opcoes.referencia) {
                c.referente = Referencia(r);
                if (partes.size() > 1)
                    c.referente += QStringLiteral(" cheque %1/%2").arg(i + 1).arg(partes.size());
            }
            cheques << c;
            donoUltimo = r.proprietario;
            // The running sum restarts with the new cheque, ready for further receipts of the same
            // owner.
            somaDono = c.valor;
        }
    }
    // The result is false when no positive receipt was considered, so an empty run is not blamed
    // on the option.
    if (soPelaOpcao)
        *soPelaOpcao = positivos && todosPelaOpcao;
    return cheques;
}

void AcrescentarCheques(ds::DataSet &documentos, const QList<Cheque> &cheques, const QString &local, bool cruzado)
{
    for (const Cheque &c : cheques) {
        DocumentoCheque d;
        // The amount goes in twice, as formatted text and as a Currency value, both from the same
        // source.
        d.valor = c.valor.toBr();
        d.quantia = c.valor;
        d.data = c.data;
        d.local = local;
        d.nominal = c.emitente;
        d.referente = c.referente;
        d.cruzado = cruzado;
        AcrescentarDocumentoCheque(documentos, d);
    }
}
