/*
 * Settles rent receipts held in two in-memory datasets, headers and items, and stores them in the
 * database. The run indexes the items once, visits the chosen headers in order and gives each
 * receipt its own transaction, so one refusal leaves the receipts already committed in place.
 * Inside that transaction the contract or property is locked first, then checked for an earlier
 * settlement, then numbered and written. The rows in memory are marked settled only after the
 * commit. Tenant and owner receipts share this path and differ by the table names and prefixes in
 * a constant passed along with them.
 */
#include "receipts/QuitacaoRecibos.h"

#include "common/data/RegrasLancamentos.h"
#include "common/data/SituacaoTitulo.h"
#include "common/library/ArquivosIni.h"
#include "common/library/FuncoesData.h"
#include "ledger/Livro.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/log/Diagnostico.h"
#include "platform/ui/Dialogos.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <stdexcept>

namespace {

// Total tries for one receipt, the first included: collisions on tries 1 and 2 start again, and a
// collision on try 3 is reported.
constexpr int Tentativas = 3;
// Compared with the database error's code; a duplicate key is retried just as an update conflict
// is, because a new try reads the data again and draws new keys.
constexpr int ChaveDuplicada = -803;

const QString Sim = QStringLiteral("S");
const QString TituloGravar = QStringLiteral("Erro (Gravar)");
const QString TituloRecibos = QStringLiteral("Atenção (Recibos)");
const QString TituloQuitar = QStringLiteral("Erro (Quitar)");

// The receipt's settlement refused for a reason the user can act on (it is
// already stored, its entry is gone): said in full, and the run goes on.
class ReciboRecusado : public std::runtime_error
{
public:
    // The base class gets a UTF-8 copy for what(), while the QString is kept beside it so that the
    // dialog shows the accented text without converting it back.
    explicit ReciboRecusado(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem)
    {
    }
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// What a settlement of one side writes: tenant receipts (RECIBLOC/DRELOC,
// LANCLOC) or owner receipts (RECIBPRO/DREPRO, LANCPRO).
struct Lado
{
    bool proprietario;
    // The prefixes are joined to bare column names, so the same code writes DRL_VALOR for a tenant
    // and DRP_VALOR for an owner. `origem` goes into the ledger entry with the receipt number.
    QString sequencia, cabecalho, itens, prefixoItem, lancamentos, prefixoLancamento, origem;
};

const Lado Locatario{false, QStringLiteral("SEQ_RECIBLOC"), QStringLiteral("RECIBLOC"), QStringLiteral("DRELOC"),
                     QStringLiteral("DRL_"), QStringLiteral("LANCLOC"), QStringLiteral("LL_"), QStringLiteral("L")};
const Lado Proprietario{true, QStringLiteral("SEQ_RECIBPRO"), QStringLiteral("RECIBPRO"), QStringLiteral("DREPRO"),
                        QStringLiteral("DRP_"), QStringLiteral("LANCPRO"), QStringLiteral("LP_"), QStringLiteral("P")};

// True for null and for blank text. Zero is a value here and does not count as empty, which is why
// codes are tested with Positivo instead.
bool Vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// Tells whether a code column really points at something: null, blank, zero, negative and
// non-numeric text all give false, since toLongLong yields 0 for text it cannot read.
bool Positivo(const QVariant &v)
{
    return !Vazio(v) && v.toLongLong() > 0;
}

// An in-memory line as read before the transaction: its place in the
// dataset and its values (money as exact text, ready to bind).
struct Linha
{
    // Used after the commit to find this same row again and write the receipt number on it.
    ds::Bookmark marca = 0;
    QVariantMap campos;

    // A column name that is not in the map gives an invalid QVariant, which Vazio and Positivo
    // treat as empty. A mistyped name therefore raises no error and simply reads as no value.
    QVariant operator[](const char *nome) const { return campos.value(QLatin1String(nome)); }
    QString texto(const char *nome) const { return campos.value(QLatin1String(nome)).toString().trimmed(); }
    // Null or missing becomes 0, which the callers take as "no code".
    int inteiro(const char *nome) const { return campos.value(QLatin1String(nome)).toInt(); }
    Currency dinheiro(const char *nome) const { return Currency::fromVariant(campos.value(QLatin1String(nome))); }
};

// Copies the row the cursor is on and does not move the cursor. The copy lets the transaction work
// without touching the datasets, and a retry starts from the same values.
Linha LerLinha(const ds::DataSet &d)
{
    Linha l;
    l.marca = d.bookmark();
    for (const ds::Field *f : d.fields()) {
        QVariant v = f->value();
        // Money goes through Currency so that it is bound as an exact decimal. A null amount stays
        // null instead of becoming zero.
        if (f->type() == ds::FieldType::Currency && !v.isNull())
            v = f->asCurrency().toVariant();
        l.campos.insert(f->name(), v);
    }
    return l;
}

struct Recibo
{
    Linha cabecalho;
    QList<Linha> itens;

    // Zero when the header has no rental, and that zero is what makes the receipt a property
    // receipt in the lock, the header columns, the ledger text and the messages.
    int locacao() const { return cabecalho.inteiro("RL_LOCACAO"); }
    int imovel() const { return cabecalho.inteiro("RP_IMOVEL"); }
    QString mes() const { return cabecalho.texto("RL_MESREF"); }
};

// Pads but does not cut: 7 gives "0007" and 12345 stays "12345".
QString Codigo4(int codigo)
{
    return QString::number(codigo).rightJustified(4, u'0');
}

QString Codigo5(int codigo)
{
    return QString::number(codigo).rightJustified(5, u'0');
}

// "Locação "0007"" or "Imóvel "0003"": what a receipt is of, for messages.
QString DoQue(const Recibo &r)
{
    return r.locacao() ? QStringLiteral("Locação \"%1\"").arg(Codigo4(r.locacao()))
                       : QStringLiteral("Imóvel \"%1\"").arg(Codigo4(r.imovel()));
}

// The items of every receipt, in the item dataset's order, grouped by what
// they are of (rental, or property without rental): one pass for the run.
class IndiceItens
{
public:
    // Walks the whole item dataset and leaves its cursor at the end. A filter would hide items
    // from the index, so it has to be built while EstadoDataSets has the filter off.
    IndiceItens(ds::DataSet &itens)
    {
        const ds::Field &locacao = itens.field(QStringLiteral("DRL_LOCACAO"));
        const ds::Field &imovel = itens.field(QStringLiteral("DRP_IMOVEL"));
        for (itens.first(); !itens.eof(); itens.next()) {
            // The rental wins when an item has both codes; a null or zero rental falls back to the
            // property. An item with neither is not indexed and so belongs to no receipt.
            if (!locacao.isNull() && locacao.asInteger())
                m_porLocacao[locacao.asInteger()].append(LerLinha(itens));
            else if (!imovel.isNull())
                m_porImovel[imovel.asInteger()].append(LerLinha(itens));
        }
    }

    // The items of the receipt whose header is `c`.
    QList<Linha> DoRecibo(const Linha &c, const OpcoesQuitacao &o) const
    {
        // Rental and property codes are separate number ranges kept in separate maps, so rental 12
        // does not pick up the items of property 12. A code with no items gives an empty list,
        // which the caller reports.
        const int locacao = c.inteiro("RL_LOCACAO");
        const QList<Linha> candidatos = locacao ? m_porLocacao.value(locacao) : m_porImovel.value(c.inteiro("RP_IMOVEL"));
        const QVariant parte = c["RL_LOCATARIO"];
        QList<Linha> itens;
        for (const Linha &i : candidatos) {
            // RL_LOCATARIO on the header is matched with DRL_PROPRIETARIO on the item, which
            // separates the receipts of several owners of one rental. With a blank header code,
            // the items are not narrowed by owner.
            if (!Vazio(parte) && i.inteiro("DRL_PROPRIETARIO") != parte.toInt())
                continue;
            // Month by month, a rental with pending items in two months has each receipt take just
            // its own month. Without this option the items of both months go into the same
            // receipt.
            if (o.mesAMes && i.texto("DRL_MESREF") != c.texto("RL_MESREF"))
                continue;
            // The synthetic option leaves type "D" items out of the receipt, so they are neither
            // stored nor marked as settled.
            if (o.sintetico && i.texto("DRL_TIPO") == QStringLiteral("D"))
                continue;
            itens.append(i);
        }
        return itens;
    }

private:
    QHash<int, QList<Linha>> m_porLocacao;
    QHash<int, QList<Linha>> m_porImovel;
};

// The bank titles of the rental and month still open at the bank, with the
// columns a write-off changes as they were before it.
struct Titulo
{
    // TitulosEmAberto fills these by position, so their order must stay the same as the order of
    // the columns in its select.
    QVariant conta, nossoNumero, situacao, enviadoSite, baixaManual, dataPagamento, valorPago;
};

// Shared by both title queries so that they agree on what "open" means. In SQL a null RM_SITUACAO
// does not satisfy <>, so a title with no status is not selected.
const QString DeTitulosEmAberto = QStringLiteral(
    "from REMESSAITEM RI join REMESSA RM on RM.RM_CONTA = RI.RI_CONTA and RM.RM_NOSSONUMERO = RI.RI_NOSSONUMERO "
    "where RM.RM_SITUACAO <> 'BAIXADO' and RM.RM_SITUACAO <> 'BAIXADOMAN' and RM.RM_SITUACAO <> 'LIQUIDADO'");

QList<Titulo> TitulosEmAberto(const QSqlDatabase &db, const Recibo &r)
{
    SqlQuery q(db);
    // A title may have several items for the same rental and month; distinct brings it once, so it
    // is written off once and its former state is stored once.
    q.setSql(QStringLiteral("select distinct RM.RM_CONTA, RM.RM_NOSSONUMERO, RM.RM_SITUACAO, RM.RM_ENVIADOSITE, "
                            "RM.RM_RECIBOBAIXAMANUAL, RM.RM_DATAPGTO, RM.RM_VALORPAGO ") + DeTitulosEmAberto +
             QStringLiteral(" and RI.RI_LOCACAO = :PLOCACAO and RI.RI_MESREF = :PMESREF"));
    q.setParam(QStringLiteral("PLOCACAO"), r.locacao());
    q.setParam(QStringLiteral("PMESREF"), r.mes());
    QList<Titulo> titulos;
    for (q.open(); !q.eof(); q.next())
        titulos.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)});
    return titulos;
}

// The month must be trimmed by the caller, since the set is searched by exact text: rental 12 and
// month "03/2024" give "12/03/2024". Both the query results and the receipt's month are trimmed
// before they get here.
QString ChaveMes(int locacao, const QString &mes)
{
    return QString::number(locacao) + u'/' + mes;
}

// The rentals and months with a title open at the bank, read once per run
// to know which receipts to ask about; the receipt's transaction reads its
// titles again before writing them off.
QSet<QString> MesesComTituloEmAberto(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select distinct RI.RI_LOCACAO, RI.RI_MESREF ") + DeTitulosEmAberto);
    QSet<QString> meses;
    for (q.open(); !q.eof(); q.next())
        meses.insert(ChaveMes(q.value(0).toInt(), q.value(1).toString().trimmed()));
    return meses;
}

// The receipt a rent item (rental, month, and owner on owner receipts)
// or a scheduled instalment (schedule, month) is already stored in.
std::optional<int> ReciboGravado(const QSqlDatabase &db, const Lado &lado, const char *condicao, const QVariant &codigo, const QString &mes,
                                 const QVariant &proprietario)
{
    // The same few texts for every receipt of a run: each built once.
    thread_local QHash<std::pair<bool, const char *>, QString> textos;
    // The key holds the address of the condition, not its text, so callers must pass the shared
    // constants CondicaoAluguel or CondicaoParcela. The cache is per thread and needs no lock.
    auto sql = textos.constFind({lado.proprietario, condicao});
    if (sql == textos.cend()) {
        const QString p = lado.prefixoItem;
        // The condition has its own %1 filled before it is put into the outer text. For a tenant's
        // rent the result is: select first 1 DRL_RECIBO from DRELOC where DRL_TIPO = 'A' and
        // DRL_LOCACAO = :PCODIGO and DRL_MESREF = :PMESREF.
        QString texto = QStringLiteral("select first 1 %1RECIBO from %2 where %3 and %1MESREF = :PMESREF")
                            .arg(p, lado.itens, QString::fromLatin1(condicao).arg(p));
        // One rental can be paid to several owners in the same month, so a receipt already stored
        // for one owner must not block another owner's.
        if (lado.proprietario)
            texto += QStringLiteral(" and DRP_PROPRIETARIO = :PPROPRIETARIO");
        sql = textos.insert({lado.proprietario, condicao}, texto);
    }
    SqlQuery q(db);
    q.setSql(*sql);
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.setParam(QStringLiteral("PMESREF"), mes);
    if (lado.proprietario)
        q.setParam(QStringLiteral("PPROPRIETARIO"), proprietario);
    q.open();
    return q.eof() ? std::nullopt : std::optional<int>(q.value(0).toInt());
}

const char *const CondicaoAluguel = "%1TIPO = 'A' and %1LOCACAO = :PCODIGO";
const char *const CondicaoParcela = "%1LANCPRG = :PCODIGO";

// Writes one receipt inside the open transaction and gives its number.
// `depoisDoCabecalho` tells, on a refusal, whether the items had begun.
class GravacaoRecibo
{
public:
    // Keeps references to everything but the flag, so the arguments must outlive the object. One
    // object serves one attempt, and a retry builds a new one with a new number.
    GravacaoRecibo(const QSqlDatabase &db, const Lado &lado, const OpcoesQuitacao &o, const Recibo &r, bool baixarTitulos)
        : m_db(db), m_lado(lado), m_o(o), m_r(r), m_baixarTitulos(baixarTitulos)
    {
    }

    // The caller reads this after an exception, which is why the object is created outside the try
    // block.
    bool depoisDoCabecalho = false;

    // Needs a transaction opened by the caller and does not commit. Any exception must end that
    // transaction, because the header, the ledger entry or some items may already be written.
    int Gravar()
    {
        // The lock has to come before the check. In the other order two stations could both find
        // the month unsettled and both store a receipt for it.
        travar();
        recusarJaGravado();
        m_numero = proximoNumero();
        gravarCabecalho();
        if (m_o.lancar)
            lancar();
        depoisDoCabecalho = true;
        if (m_baixarTitulos)
            baixarTitulos();
        int contador = 0;
        for (const Linha &i : m_r.itens) {
            // An owner item tied to neither a rental nor a property is skipped before the counter
            // moves, so the stored items stay numbered without gaps: of three items with the
            // second skipped, the others become 1 and 2.
            if (m_lado.proprietario && !Positivo(i["DRL_LOCACAO"]) && Vazio(i["DRP_IMOVEL"]))
                continue;
            gravarItem(i, ++contador);
            // The item is stored first and the pending entry it came from is removed afterwards,
            // in the same transaction, so the entry is not lost without its stored item.
            consumir(i["DRL_CODLANC"], i);
            if (m_o.lancamentoRapido)
                consumir(i["LANCRAPIDGRAV"], i);
            // Only a type "P" item whose amount was adjusted leaves a difference to carry forward.
            if (i.texto("DRL_TIPO") == QStringLiteral("P") && i.texto("LANC_AJUSTADO") == Sim)
                transportarDiferenca(i);
        }
        return m_numero;
    }

private:
    // Holds the contract (the property for a property receipt) until the
    // commit: a second settlement of it waits here, then finds this one.
    // The wait is bounded: past the limit the receipt is refused.
    void travar()
    {
        try {
            if (m_r.locacao()) {
                TravarLocacaoRecibo(m_db, m_r.locacao());
            } else {
                SqlQuery q(m_db);
                q.setSql(QStringLiteral("select IM_CODIGO from IMOVEIS where IM_CODIGO = :PCODIGO with lock"));
                q.setParam(QStringLiteral("PCODIGO"), m_r.imovel());
                q.open();
            }
        } catch (const ErroBanco &e) {
            // Only a wait that ran out becomes a refusal, which lets the run go on to the next
            // receipt. Other errors are rethrown for QuitarRecibos, which retries or stops.
            if (!e.esperaEsgotada())
                throw;
            RegistrarRecusaBanco(QStringLiteral("Quitação do recibo"), e);
            throw ReciboRecusado(QStringLiteral("%1: outra estação de trabalho está quitando %2 agora. "
                                                "Tente novamente em alguns instantes.")
                                     .arg(DoQue(m_r), m_r.locacao() ? QStringLiteral("esta locação") : QStringLiteral("este imóvel")));
        }
    }

    // The receipt a rent item (rental, month, and owner on owner receipts)
    // or a scheduled instalment (schedule, month) is already stored in.
    std::optional<int> reciboGravado(const char *condicao, const QVariant &codigo, const Linha &i) const
    {
        return ReciboGravado(m_db, m_lado, condicao, codigo, i.texto("DRL_MESREF"), i["DRL_PROPRIETARIO"]);
    }

    // Must run under the lock taken by travar. An item can be subject to both checks, the rent one
    // and the instalment one; items subject to neither rely on consumir, which refuses when their
    // pending entry is gone. One stored item is enough to refuse the whole receipt.
    void recusarJaGravado() const
    {
        for (const Linha &i : m_r.itens) {
            const QString mes = i.texto("DRL_MESREF");
            if (i.texto("DRL_TIPO") == QStringLiteral("A") && Positivo(i["DRL_LOCACAO"])) {
                if (const auto n = reciboGravado(CondicaoAluguel, i["DRL_LOCACAO"], i))
                    throw ReciboRecusado(QStringLiteral("Locação \"%1\" mês \"%2\" já foi quitada no recibo %3.")
                                             .arg(Codigo4(i.inteiro("DRL_LOCACAO")), mes, Codigo5(*n)));
            }
            if (Positivo(i["DRL_LANCPRG"])) {
                if (const auto n = reciboGravado(CondicaoParcela, i["DRL_LANCPRG"], i))
                    throw ReciboRecusado(
                        QStringLiteral("%1 mês \"%2\": a parcela do lançamento programado %3 já foi quitada no recibo %4.")
                            .arg(DoQue(m_r), mes, QString::number(i.inteiro("DRL_LANCPRG")), Codigo5(*n)));
            }
        }
    }

    int proximoNumero() const
    {
        // A sequence value is not given back on rollback, so a failed or retried receipt leaves a
        // gap in the numbering.
        SqlQuery q(m_db);
        q.setSql(QStringLiteral("select next value for %1 from RDB$DATABASE").arg(m_lado.sequencia));
        q.open();
        return q.value(0).toInt();
    }

    QString formaPagamento() const
    {
        if (m_lado.proprietario)
            return m_o.recebidoPeloBanco ? QStringLiteral("BANCO") : QStringLiteral("CAIXA");
        return m_o.recebidoPeloBanco ? QStringLiteral("MANUAL - VIA BANCO") : QStringLiteral("CAIXA");
    }

    void gravarCabecalho() const
    {
        const Linha &c = m_r.cabecalho;
        // Only the target columns change prefix. The in-memory header uses the RL_ names for both
        // kinds of receipt.
        const QString p = m_lado.proprietario ? QStringLiteral("RP_") : QStringLiteral("RL_");
        QVariantMap l{{p + QStringLiteral("CODIGO"), m_numero},
                      {p + QStringLiteral("MESREF"), c["RL_MESREF"]},
                      {p + QStringLiteral("DATAPGTO"), c["RL_DATAPGTO"]},
                      {p + QStringLiteral("VALORPAGO"), c["RL_VALORPAGO"]},
                      {p + QStringLiteral("OBS"), c["RL_OBSERVACAO"]}};
        if (m_lado.proprietario) {
            // Exactly one of the two codes is written, so the stored owner receipt belongs to a
            // rental or to a property, not both.
            if (m_r.locacao())
                l.insert(QStringLiteral("RP_LOCACAO"), m_r.locacao());
            else
                l.insert(QStringLiteral("RP_IMOVEL"), m_r.imovel());
            // On an owner receipt the header's RL_LOCATARIO carries the owner's code, in keeping
            // with the match made in IndiceItens::DoRecibo.
            l.insert(QStringLiteral("RP_PROPIETARIO"), c["RL_LOCATARIO"]);
            l.insert(QStringLiteral("RP_PAGOVIA"), formaPagamento());
            l.insert(QStringLiteral("RP_ENVIADOSITE"), QStringLiteral("N"));
        } else {
            l.insert(QStringLiteral("RL_LOCACAO"), c["RL_LOCACAO"]);
            l.insert(QStringLiteral("RL_LOCATARIO"), c["RL_LOCATARIO"]);
            l.insert(QStringLiteral("RL_RECEBIDOVIA"), formaPagamento());
        }
        InserirLinha(m_db, m_lado.cabecalho, l);
    }

    // The receipt's line in the cash book, or in the bank account when the
    // bank received it. A receipt that moved no money posts nothing.
    void lancar() const
    {
        // Runs after the header is written and takes the amount from the header, not from a sum of
        // the items. The receipt number goes in as the entry's code, so the number must already be
        // drawn.
        const Linha &c = m_r.cabecalho;
        Razao::Lancamento l;
        l.livro = m_o.recebidoPeloBanco ? Razao::Livro::ContaCorrente : Razao::Livro::Caixa;
        l.data = c["RL_DATAPGTO"].toDate();
        l.valor = c.dinheiro("RL_VALORPAGO");
        l.origem = m_lado.origem;
        l.codigo = m_numero;
        l.conta = c.inteiro("CONTABANCARIAVINCULADA");
        const QString mes = m_r.mes();
        // A rental receipt comes in as "E" from a tenant and goes out as "S" to an owner. For
        // rental 7 the document is "Loc 7-" followed by the month. A property receipt is entered
        // as "S", with wording that depends on whether the bank took part.
        if (m_r.locacao()) {
            l.documento = QStringLiteral("Loc %1-%2").arg(m_r.locacao()).arg(mes);
            l.tipo = m_lado.proprietario ? QStringLiteral("S") : QStringLiteral("E");
            l.historico = (m_lado.proprietario ? QStringLiteral("Pg Aluguel ") : QStringLiteral("Rec Aluguel ")) + c.texto("CL_NOME");
        } else if (m_o.recebidoPeloBanco) {
            l.documento = QStringLiteral("Imóvel %1-%2").arg(m_r.imovel()).arg(mes);
            l.tipo = QStringLiteral("S");
            l.historico = QStringLiteral("Lanç Imóvel ") + c.texto("CL_NOME");
        } else {
            l.documento = QStringLiteral("Imóvel - %1-%2").arg(m_r.imovel()).arg(mes);
            l.tipo = QStringLiteral("S");
            l.historico = QStringLiteral("Imóvel - ") + c.texto("CL_NOME_1");
        }
        if (l.valor.isZero())
            return;
        // A ledger refusal is turned into a receipt refusal, so the user sees which receipt it
        // concerns and the run goes on. It is thrown before the commit, so the header just written
        // does not stand alone.
        try {
            Razao::Lancar(m_db, Razao::SentidoPeloSinal(l));
        } catch (const Razao::LancamentoRecusado &e) {
            throw ReciboRecusado(DoQue(m_r) + QStringLiteral(": ") + e.mensagem());
        }
    }

    // The receipt's titles still open at the bank, written off by hand with
    // the receipt (so not reactivated while it stands); each one's former
    // state is kept for a reversal to put back.
    void baixarTitulos() const
    {
        // Read again here because the set built at the start of the run may be old by now: the
        // user may have taken time to answer the questions.
        for (const Titulo &t : TitulosEmAberto(m_db, m_r)) {
            // A title whose state does not permit a manual settlement is left as it is, and the
            // receipt is still settled.
            if (DecidirMovimentoTitulo(t.situacao.toString(), t.baixaManual.toString(), MovimentoTitulo::QuitacaoManual)
                != DecisaoTitulo::Permitido)
                continue;
            SqlQuery q(m_db);
            q.setSql(QStringLiteral("update REMESSA set RM_SITUACAO = 'BAIXADOMAN', RM_ENVIADOSITE = 'N', RM_RECIBOBAIXAMANUAL = 'S' "
                                    "where RM_CONTA = :PCONTA and RM_NOSSONUMERO = :PNOSSONUMERO"));
            q.setParam(QStringLiteral("PCONTA"), t.conta);
            q.setParam(QStringLiteral("PNOSSONUMERO"), t.nossoNumero);
            q.execSql();
            // The values come from `t`, read before the update above, so this row keeps the state
            // the title had and not the new BAIXADOMAN.
            InserirLinha(m_db, QStringLiteral("RECIBLOCTITULOS"),
                            {{QStringLiteral("RT_RECIBO"), m_numero},
                             {QStringLiteral("RT_CONTA"), t.conta},
                             {QStringLiteral("RT_NOSSONUMERO"), t.nossoNumero},
                             {QStringLiteral("RT_SITUACAO"), t.situacao},
                             {QStringLiteral("RT_ENVIADOSITE"), t.enviadoSite},
                             {QStringLiteral("RT_RECIBOBAIXAMANUAL"), t.baixaManual},
                             {QStringLiteral("RT_DATAPGTO"), t.dataPagamento},
                             {QStringLiteral("RT_VALORPAGO"), t.valorPago}});
        }
    }

    void gravarItem(const Linha &i, int numero)
    {
        auto c = [this](const char *nome) { return m_lado.prefixoItem + QLatin1String(nome); };
        QVariantMap l{{c("RECIBO"), m_numero},          {c("ITEM"), numero},
                      {c("TIPO"), i["DRL_TIPO"]},       {c("DESCRICAO"), i["DRL_DESCRICAO"]},
                      {c("VALOR"), i["DRL_VALOR"]},     {c("VENCIMENTO"), i["DRL_VENCIMENTO"]},
                      {c("MESREF"), i["DRL_MESREF"]},   {c("VALORPAGO"), i["DRL_VALORPAGO"]},
                      {c("OBS"), i["DRL_OBS"]},         {c("CODLANCREPASSE"), i["DRL_CODLANCREPASSE"]},
                      {c("LANCPRG"), i["DRL_LANCPRG"]}};
        // Optional codes are left out of the insert when they are empty, so no zero or blank code
        // is stored as though it referred to something.
        if (Positivo(i["DRL_GRUPO"]))
            l.insert(c("GRUPO"), i["DRL_GRUPO"]);
        if (!Vazio(i["DRL_CONTAPAGAR"]))
            l.insert(c("CONTAPAGAR"), i["DRL_CONTAPAGAR"]);
        if (!Vazio(i["DRL_FORNECEDOR"]))
            l.insert(c("FORNECEDOR"), i["DRL_FORNECEDOR"]);
        if (m_lado.proprietario) {
            if (Positivo(i["DRL_LOCACAO"]))
                l.insert(QStringLiteral("DRP_LOCACAO"), i["DRL_LOCACAO"]);
            else
                l.insert(QStringLiteral("DRP_IMOVEL"), i["DRP_IMOVEL"]);
            l.insert(QStringLiteral("DRP_GARANTIA"), i["DRL_GARANTIA"]);
            l.insert(QStringLiteral("DRP_LANCLOC"), i["DRL_LANCLOC"]);
            l.insert(QStringLiteral("DRP_TAXAADM"), i["DRL_TAXAADM"]);
            l.insert(QStringLiteral("DRP_TAXAADMSO"), i["DRL_TAXAADMSO"]);
            l.insert(QStringLiteral("DRP_RECPRO"), i["DRL_RECPRO"]);
            // A blank percentage is stored as 0 for an owner, while the tenant branch below leaves
            // the column out.
            l.insert(QStringLiteral("DRP_TAXAADMPORCENTAGEM"), Vazio(i["DRP_TAXAADMPORCENTAGEM"]) ? QVariant(0) : i["DRP_TAXAADMPORCENTAGEM"]);
            l.insert(QStringLiteral("DRP_TAXAADMOPCAO"), i["DRP_TAXAADMOPCAO"]);
            if (Positivo(i["DRP_MULTIPLOSCOD"]))
                l.insert(QStringLiteral("DRP_MULTIPLOSCOD"), i["DRP_MULTIPLOSCOD"]);
            l.insert(QStringLiteral("DRP_PROPRIETARIO"), i["DRL_PROPRIETARIO"]);
            for (const char *nome : {"DRP_DIVIDIRPART", "DRP_LANCARDIMOB", "DRP_TAXACONTR"})
                l.insert(QLatin1String(nome), i[nome]);
        } else {
            l.insert(QStringLiteral("DRL_LOCACAO"), i["DRL_LOCACAO"]);
            l.insert(QStringLiteral("DRL_MULTA"), i["DRL_MULTA"]);
            l.insert(QStringLiteral("DRL_RECLOC"), i["DRL_RECLOC"]);
            // The dataset holds the fee under DRP_ names for both sides, so a tenant item reads
            // DRP_ and writes DRL_. The option is stored only together with a percentage.
            if (!Vazio(i["DRP_TAXAADMPORCENTAGEM"])) {
                l.insert(QStringLiteral("DRL_TAXAADMPORCENTAGEM"), i["DRP_TAXAADMPORCENTAGEM"]);
                l.insert(QStringLiteral("DRL_TAXAADMOPCAO"), i["DRP_TAXAADMOPCAO"]);
            }
        }
        m_escrita.Inserir(m_lado.itens, l);
    }

    // Removes the pending entry an item consumed. Scheduled instalments are
    // never removed (their stored item marks the month done). The entry must
    // still be there: gone, another settlement took it.
    void consumir(const QVariant &codigo, const Linha &i)
    {
        // Three cases have nothing to delete: no entry code, a scheduled instalment, and a type
        // "D" item. They return quietly and do not count as a missing entry.
        if (!Positivo(codigo) || Positivo(i["DRL_LANCPRG"]) || i.texto("DRL_TIPO") == QStringLiteral("D"))
            return;
        const int removidos = m_escrita.Executar(
            QStringLiteral("delete from %1 where %2CODIGO = :PCODIGO").arg(m_lado.lancamentos, m_lado.prefixoLancamento),
            {{QStringLiteral("PCODIGO"), codigo}});
        // The count of deleted rows is the test for concurrency: 0 means the entry vanished after
        // the dataset was loaded, and throwing here undoes the whole receipt.
        if (removidos == 1)
            return;
        throw ReciboRecusado(QStringLiteral("%1 mês \"%2\": o lançamento %3 não está mais pendente; "
                                            "outro usuário já o quitou ou excluiu.")
                                 .arg(DoQue(m_r), i.texto("DRL_MESREF"), QString::number(codigo.toInt())));
    }

    // A partial payment's difference becomes a pending entry of a later
    // month, the opposite way: a tenant owes what was paid short, an owner
    // is owed it.
    void transportarDiferenca(const Linha &i) const
    {
        // The sign of DRL_VALOR chooses the direction and the stored amount is made positive. For
        // a tenant, -30.00 becomes 30.00 with "D" and 30.00 becomes 30.00 with "C"; for an owner
        // the letters are the other way round.
        const Currency valor = i.dinheiro("DRL_VALOR");
        const bool positivo = valor > Currency();
        // A month chosen on the item takes precedence; when it is blank, the month after the
        // item's own is used.
        QString mes = i.texto("MESLANCAMENTO");
        if (mes.isEmpty())
            mes = ProximaReferencia(i.texto("DRL_MESREF"));
        const QString p = m_lado.prefixoLancamento;
        QVariantMap l{{p + QStringLiteral("TIPO"), i["DRL_TIPO"]},
                      {p + QStringLiteral("DESCRICAO"), QStringLiteral("Diferenca do mes anterior")},
                      {p + QStringLiteral("VALOR"), (positivo ? valor : -valor).toVariant()},
                      {p + QStringLiteral("VENCIMENTO"), i["DRL_VENCIMENTO"]},
                      {p + QStringLiteral("MESREF"), mes}};
        if (m_lado.proprietario) {
            l.insert(QStringLiteral("LP_DEBCRED"), positivo ? QStringLiteral("D") : QStringLiteral("C"));
            l.insert(QStringLiteral("LP_DIVIDIRPART"), QStringLiteral("N"));
            // Ties the new entry to the receipt that created it, as LL_RECLOC does on the tenant
            // side.
            l.insert(QStringLiteral("LP_RECPRO"), m_numero);
            if (Positivo(i["DRL_LOCACAO"]))
                l.insert(QStringLiteral("LP_LOCACAO"), i["DRL_LOCACAO"]);
            else
                l.insert(QStringLiteral("LP_IMOVEL"), i["DRP_IMOVEL"]);
            // Called once the other columns are in the map, since it works on the entry as filled
            // so far; the key is added last.
            DerivarNovoLancPro(l);
            l.insert(QStringLiteral("LP_CODIGO"), ChaveLancPro(m_db));
        } else {
            l.insert(QStringLiteral("LL_DEBCRED"), positivo ? QStringLiteral("C") : QStringLiteral("D"));
            l.insert(QStringLiteral("LL_LOCACAO"), i["DRL_LOCACAO"]);
            l.insert(QStringLiteral("LL_MULTA"), i["DRL_MULTA"]);
            l.insert(QStringLiteral("LL_RECLOC"), m_numero);
            DerivarNovoLancLoc(l);
            l.insert(QStringLiteral("LL_CODIGO"), ChaveLancLoc(m_db));
        }
        InserirLinha(m_db, m_lado.lancamentos, l);
    }

    const QSqlDatabase &m_db;
    // Built from m_db, so it must stay declared after it: members are initialised in the order of
    // declaration. It is shared by the item inserts and the entry deletes of this receipt.
    EscritaLinha m_escrita{m_db};
    const Lado &m_lado;
    const OpcoesQuitacao &m_o;
    const Recibo &m_r;
    bool m_baixarTitulos;
    int m_numero = 0;
};

void Mensagem(const QString &texto, const QString &titulo, unsigned icone)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | icone);
}

// Freezes both datasets' grids and shows every item for the run; puts the
// item filter and both cursors back when the run ends, however it ends.
class EstadoDataSets
{
public:
    // The filter state and both bookmarks are taken before anything changes, because turning the
    // filter off may move the item cursor.
    EstadoDataSets(ds::MemDataSet &cabecalhos, ds::MemDataSet &itens)
        : m_cabecalhos(cabecalhos), m_itens(itens), m_filtrado(itens.filtered()),
          m_marcaCabecalho(cabecalhos.bookmark()), m_marcaItem(itens.bookmark())
    {
        m_cabecalhos.disableControls();
        m_itens.disableControls();
        if (m_filtrado)
            m_itens.setFiltered(false);
    }
    // The filter is restored before the cursors, since setting it may move the item cursor. The
    // controls come back last, so the grids do not show the steps between.
    ~EstadoDataSets()
    {
        if (m_filtrado)
            m_itens.setFiltered(true);
        m_cabecalhos.gotoBookmark(m_marcaCabecalho);
        // With the filter on again, the former item may no longer be reachable, so the bookmark is
        // checked first.
        if (m_itens.bookmarkValid(m_marcaItem))
            m_itens.gotoBookmark(m_marcaItem);
        m_itens.enableControls();
        m_cabecalhos.enableControls();
    }
    // A copy would restore the datasets and enable the controls a second time.
    EstadoDataSets(const EstadoDataSets &) = delete;
    EstadoDataSets &operator=(const EstadoDataSets &) = delete;

private:
    ds::MemDataSet &m_cabecalhos;
    ds::MemDataSet &m_itens;
    bool m_filtrado;
    ds::Bookmark m_marcaCabecalho;
    ds::Bookmark m_marcaItem;
};

// The settled receipt in memory: its number on the header and its items.
void MarcarQuitado(ds::MemDataSet &cabecalhos, ds::MemDataSet &itens, const Recibo &r, int numero)
{
    // Moves both cursors and needs the item filter off, so it must run while EstadoDataSets is
    // alive; that object puts the cursors back afterwards.
    for (const Linha &i : r.itens) {
        if (!itens.gotoBookmark(i.marca))
            continue;
        itens.edit();
        itens.field(QStringLiteral("DRL_RECIBO")).setAsInteger(numero);
        itens.post();
    }
    cabecalhos.gotoBookmark(r.cabecalho.marca);
    cabecalhos.edit();
    cabecalhos.field(QStringLiteral("RL_CODIGO")).setAsInteger(numero);
    // This is the mark that makes a later run on the same data report the receipt as already
    // settled instead of storing it again.
    cabecalhos.field(QStringLiteral("QUITADO")).setAsString(Sim);
    cabecalhos.post();
}

} // namespace

std::optional<int> ReciboLocatarioDoAluguel(const QSqlDatabase &db, int locacao, const QString &mes)
{
    // The owner argument is left empty because the tenant query has no owner condition and does
    // not bind it.
    return ReciboGravado(db, Locatario, CondicaoAluguel, locacao, mes, {});
}

std::optional<int> ReciboLocatarioDaParcela(const QSqlDatabase &db, int lancamentoProgramado, const QString &mes)
{
    return ReciboGravado(db, Locatario, CondicaoParcela, lancamentoProgramado, mes, {});
}

// Needs an open transaction, since the row lock lasts until that transaction ends. Returns the
// contract's LO_LOCATARIO, or 0 when the contract does not exist. A wait that runs out reaches the
// caller as a database error.
int TravarLocacaoRecibo(const QSqlDatabase &db, int locacao)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select LO_CODIGO, LO_LOCATARIO from LOCACOES where LO_CODIGO = :PCODIGO with lock"));
    q.setParam(QStringLiteral("PCODIGO"), locacao);
    q.open();
    return q.eof() ? 0 : q.value(1).toInt();
}

// The block covers its own month and all earlier ones: blocked up to March, the receipts of
// February and March are held and April's is free. If either month cannot be read as a date, the
// receipt is not blocked.
bool ReciboBloqueado(const QString &bloqueio, const QString &mesBloqueio, const QString &mesRef)
{
    if (bloqueio.trimmed() != Sim)
        return false;
    const QDate ate = PrimeiroDiaReferencia(mesBloqueio.trimmed());
    const QDate mes = PrimeiroDiaReferencia(mesRef.trimmed());
    return ate.isValid() && mes.isValid() && ate >= mes;
}

// Judges the header row the cursor is on. A receipt without a rental has no contract to carry a
// block, so it is not blocked.
bool ReciboBloqueado(const ds::MemDataSet &cabecalhos, const QString &modoRecibo)
{
    auto texto = [&](const char *nome) { return cabecalhos.field(QLatin1String(nome)).asString(); };
    if (cabecalhos.field(QStringLiteral("RL_LOCACAO")).isNull())
        return false;
    const bool proprietario = modoRecibo == QStringLiteral("PROPRIETARIO");
    return proprietario ? ReciboBloqueado(texto("LO_BLOQUEIOPROP"), texto("LO_BLOQUEIOPROPMES"), texto("RL_MESREF"))
                        : ReciboBloqueado(texto("LO_BLOQUEIOLOC"), texto("LO_BLOQUEIOLOCMES"), texto("RL_MESREF"));
}

ResultadoQuitacao QuitarRecibos(const QSqlDatabase &db, ds::MemDataSet &cabecalhos, ds::MemDataSet &itens,
                                const OpcoesQuitacao &o, InterlocutorQuitacao &interlocutor)
{
    ResultadoQuitacao resultado;
    bool cancelado = false;
    // A receipt passed over with its own message needs no general one after.
    bool explicado = false;
    // Only this mode is limited to the current row. The others walk every header, and "MARCADOS"
    // drops the unmarked ones inside the loop.
    const bool selecionado = o.modo == QStringLiteral("SELECIONADO");
    const bool marcados = o.modo == QStringLiteral("MARCADOS");
    if (o.modo == QStringLiteral("TODOS") && !interlocutor.Perguntar(QStringLiteral("Tem certeza de que deseja quitar todos os recibos?")))
        return resultado;
    if (marcados && !interlocutor.Perguntar(QStringLiteral("Tem certeza de que deseja quitar todos os recibos marcados?")))
        return resultado;
    if (cabecalhos.isEmpty())
        return resultado;

    const Lado &lado = o.modoRecibo == QStringLiteral("PROPRIETARIO") ? Proprietario : Locatario;
    {
        // The inner block ends before the closing messages, so the filter, cursors and grids are
        // already restored when the user reads them. The index below depends on the filter being
        // off.
        EstadoDataSets estado(cabecalhos, itens);
        const IndiceItens indice(itens);
        // Bank titles concern tenant receipts only. For owners the set stays empty, so the
        // question is not asked and no title is written off.
        const QSet<QString> titulosEmAberto = lado.proprietario ? QSet<QString>() : MesesComTituloEmAberto(db);
        // The positions are collected before any work starts, because settling a receipt edits
        // rows and moves the cursor, which would disturb a walk in progress.
        QList<ds::Bookmark> ordem;
        if (selecionado) {
            ordem.append(cabecalhos.bookmark());
        } else {
            for (cabecalhos.first(); !cabecalhos.eof(); cabecalhos.next())
                ordem.append(cabecalhos.bookmark());
        }
        const int total = int(ordem.size());
        int numero = 0;
        for (const ds::Bookmark marca : ordem) {
            // Cancelling takes effect between receipts, so a receipt is not cut in the middle and
            // those already committed stay settled.
            if (interlocutor.Cancelado()) {
                resultado.interrompido = cancelado = true;
                break;
            }
            cabecalhos.gotoBookmark(marca);
            ++numero;
            // Blocked receipts are passed over without a message and without setting `explicado`,
            // so a run that settles nothing because of them ends with the general message that
            // mentions blocking.
            if (ReciboBloqueado(cabecalhos, o.modoRecibo))
                continue;
            // Skipped receipts count too, as the number is the position in the list: receipt 3 of
            // 8 shows 300 / 8 = 37 percent.
            interlocutor.Progresso(numero * 100 / total, QStringLiteral("Quitando %1/%2").arg(numero).arg(total));
            Recibo r;
            r.cabecalho = LerLinha(cabecalhos);
            if (marcados && r.cabecalho.texto("MARCADO") != Sim)
                continue;
            bool baixarTitulos = false;
            if (titulosEmAberto.contains(ChaveMes(r.locacao(), r.mes()))) {
                if (!interlocutor.Perguntar(QStringLiteral("A locação \"%1\" referente ao mês \"%2\" foi enviada para o banco "
                                                           "no arquivo de remessa.\r\rDeseja quitá-la manualmente assim mesmo?")
                                                .arg(r.cabecalho.texto("RL_LOCACAO"), r.mes())))
                    continue;
                baixarTitulos = true;
            }
            const QString locacao = QStringLiteral("Locação \"%1\"").arg(r.cabecalho.texto("RL_LOCACAO"));
            if (r.cabecalho.texto("QUITADO") == Sim) {
                Mensagem(locacao + QStringLiteral(" já está quitada."), Dialogos::TituloAplicacao(), Dialogos::MB_ICONINFORMATION);
                explicado = true;
                continue;
            }
            r.itens = indice.DoRecibo(r.cabecalho, o);
            if (r.itens.isEmpty()) {
                Mensagem(locacao + QStringLiteral(" não possui itens a serem quitados."), Dialogos::TituloAplicacao(),
                         Dialogos::MB_ICONERROR);
                explicado = true;
                continue;
            }
            // Each pass uses a new writer and a new transaction. Only a collision goes round
            // again; success, refusal and other failures reach a break.
            for (int tentativa = 1;; ++tentativa) {
                GravacaoRecibo gravacao(db, lado, o, r, baixarTitulos);
                try {
                    // The wait is rounded up to whole seconds, so 1.5 s becomes 2 s and a wait
                    // below one second does not turn into zero.
                    Transacao t(db, std::chrono::ceil<std::chrono::seconds>(o.esperaTrava));
                    const int numeroRecibo = gravacao.Gravar();
                    t.commit();
                    // Done only after the commit, so the datasets do not show a number for a
                    // receipt that was rolled back.
                    MarcarQuitado(cabecalhos, itens, r, numeroRecibo);
                    ++resultado.quitados;
                } catch (const ReciboRecusado &e) {
                    // A refusal concerns this receipt alone: it is counted and shown, and the run
                    // continues with the next one.
                    ++resultado.erros;
                    explicado = true;
                    Mensagem(e.mensagem(), TituloGravar, Dialogos::MB_ICONERROR);
                } catch (const ErroBanco &e) {
                    // The receipt is tried again from the lock onwards, so if another station has
                    // settled it meanwhile, the new try finds that and refuses with the receipt
                    // number.
                    const bool colisao = e.codigo() == ChaveDuplicada || e.conflito();
                    if (colisao && tentativa < Tentativas)
                        continue;
                    RegistrarRecusaBanco(QStringLiteral("Quitação do recibo"), e);
                    ++resultado.erros;
                    // Reached when the wait runs out on a statement after the first lock, as
                    // travar turns its own timeout into a refusal. It counts as an error but does
                    // not stop the run.
                    if (e.esperaEsgotada()) {
                        Mensagem(EsperaEsgotada(DoQue(r), QStringLiteral("este recibo")).mensagem(), TituloGravar,
                                 Dialogos::MB_ICONERROR);
                        break;
                    }
                    // Any other database failure ends the whole run, as the receipts still to come
                    // would probably meet it too.
                    resultado.interrompido = true;
                    Mensagem(gravacao.depoisDoCabecalho ? QStringLiteral("Não foi possível quitar o recibo. Verifique os itens.")
                                                        : QStringLiteral("Não foi possível quitar o recibo. Verifique os dados."),
                             TituloGravar, Dialogos::MB_ICONERROR);
                }
                break;
            }
            if (resultado.interrompido)
                break;
        }
    }
    if (resultado.interrompido) {
        // A database failure has already shown its own message, so only a cancelled run is
        // announced here. Either way the print question is skipped, and the result still carries
        // the count of receipts settled.
        if (cancelado)
            Mensagem(QStringLiteral("Processo encerrado."), TituloRecibos, Dialogos::MB_ICONINFORMATION);
        return resultado;
    }
    if (resultado.quitados == 0) {
        // A receipt already settled has said so; a refused one leaves nothing to print.
        if (!explicado || resultado.erros > 0)
            Mensagem(QStringLiteral("Não foi possível quitar nenhum recibo. Verifique se os recibos estão bloqueados."), TituloQuitar,
                     Dialogos::MB_ICONERROR);
    } else if (resultado.quitados == 1)
        resultado.imprimir = interlocutor.Perguntar(QStringLiteral("Recibo quitado com sucesso. Deseja imprimir recibo?"));
    else
        resultado.imprimir = interlocutor.Perguntar(
            QStringLiteral("%1 recibos quitados com sucesso. Deseja imprimir recibos?").arg(resultado.quitados));
    return resultado;
}

