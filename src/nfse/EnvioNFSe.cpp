/*
 * Numbers pending service notes (NFS-e) into batches, sends them to the municipality and records
 * the outcome on each NFSE row. On the provider path, notes in "ERRO" are first looked up by their
 * RPS, unfit notes are set aside, and each remaining slice is numbered, sent and recorded before
 * the next one starts. Municipalities with their own layout take a second path, with one file per
 * note and the reply recorded note by note. Several workstations may work on the same rows, so
 * updates are conditional and rows are locked; a note lost to another workstation is collected and
 * reported instead of failing the run. The screen functions drive these steps and hold the screen
 * in a sending mode while they run.
 */
#include "nfse/EnvioNFSe.h"

#include "nfse/OperacoesNFSe.h"

#include "common/data/Contador.h"
#include "common/data/UDM.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/DanfseNFSe.h"
#include "nfse/MarcasRecibos.h"
#include "nfse/ConsultasNFSe.h"
#include "nfse/RespostaXml.h"
#include "nfse/UCadNFSESituacao.h"
#include "nfse/UCad_NFSE.h"
#include "nfse/UCad_NFSESelecionaAgencia.h"
#include "nfse/provedor/LayoutProprioIPM.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

const QString TextoDataHora = QStringLiteral("dd/MM/yyyy hh:mm:ss");

// Returns the row keyed by upper-case column name, or an empty map when the code does not exist.
// An empty map has no NF_SITUACAO, so Pendente() rejects it and a deleted note drops out of the
// batch like one that was taken.
QVariantMap LerNota(const QSqlDatabase &db, int codigo)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select * from NFSE where NF_CODIGO = :C"));
    q.setParam(QStringLiteral("C"), codigo);
    q.open();
    QVariantMap nota;
    if (!q.eof())
        for (const QString &campo : q.fieldNames())
            nota.insert(campo.toUpper(), q.value(campo));
    return nota;
}

// The stored counters as they are (empty counts as 0), for the move that
// expects them unchanged.
std::pair<qint64, qint64> LerContadores(const QSqlDatabase &db, int agencia)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select COALESCE(NC_PROXIMORPS, 0), COALESCE(NC_PROXIMOLOTE, 0) from NFSECONFIGURACAO where NC_AGENCIA = :A"));
    q.setParam(QStringLiteral("A"), agencia);
    q.open();
    // Every agency that sends needs a settings row, since the counters live there. Without one the
    // batch cannot be numbered at all, so this throws instead of starting from 1.
    if (q.eof())
        throw ErroBanco(QStringLiteral("A agência %1 não tem configuração de NFS-e").arg(agencia), 0, q.sql());
    return {q.value(0).toLongLong(), q.value(1).toLongLong()};
}

// A value of the municipality's reply that does not fit its column is
// reported, never cut.
QString Cabe(const QString &valor, int tamanho, const char *coluna)
{
    // The limit is inclusive: 30 characters fit a limit of 30 and 31 throw. Callers run this while
    // binding parameters, before execSql, so an oversized value stops the statement before it
    // writes anything.
    if (valor.size() > tamanho)
        throw std::runtime_error(QStringLiteral("A prefeitura devolveu em %1 um valor de %2 caracteres (o limite é %3): %4")
                                     .arg(QLatin1String(coluna))
                                     .arg(valor.size())
                                     .arg(tamanho)
                                     .arg(valor.left(40))
                                     .toStdString());
    return valor;
}

// Compares as text after trimming, so " 12 " matches RPS 12 but "012" does not. The pointer refers
// to an element of the list passed in and lasts only as long as that list is left alone; null
// means the reply has no such RPS.
const NotaRetornoNFSe *NotaDoRps(const QList<NotaRetornoNFSe> &notas, int rps)
{
    for (const NotaRetornoNFSe &n : notas)
        if (n.rpsNumero.trimmed() == QString::number(rps))
            return &n;
    return nullptr;
}

// Marks the notes whose outcome is unknown, all in one transaction and whatever state they were
// in. "ERRO" keeps them pending, yet makes ConferirNotasComErro ask the municipality about their
// RPS before they are numbered again.
void MarcarErro(const QSqlDatabase &db, const QList<int> &codigos)
{
    Transacao t(db);
    SqlQuery q(db);
    q.setSql(QStringLiteral("update NFSE set NF_SITUACAO = 'ERRO' where NF_CODIGO = :C"));
    for (int codigo : codigos) {
        q.setParam(QStringLiteral("C"), codigo);
        q.execSql();
    }
    t.commit();
}

// Writes an issued note onto its record while it still carries `rps`; with
// `soEmErro` only while it is still "ERRO" as well. The rows it wrote.
int GravarNotaEmitida(SqlQuery &q, int codigo, int rps, const NotaRetornoNFSe &nota, bool soEmErro = false)
{
    // The NF_RPS condition protects a note that was renumbered in the meantime: a reply about the
    // old number then updates no row and the result is 0. ConferirNotasComErro relies on that 0 to
    // tell that another workstation got there first.
    q.setSql(QStringLiteral("update NFSE set NF_SITUACAO = 'ENVIADA', NF_RETORNO_SITUACAO = '4', NF_XML = :XML, "
                            "NF_RETORNO_CODIGOVERIFICACAO = :CV, NF_RETORNO_NUMERONFSE = :N where NF_CODIGO = :C and NF_RPS = :RPS")
             + (soEmErro ? QStringLiteral(" and NF_SITUACAO = 'ERRO'") : QString()));
    q.setParam(QStringLiteral("XML"), Cabe(nota.arquivo, 250, "NF_XML"));
    q.setParam(QStringLiteral("CV"), Cabe(nota.codigoVerificacao.trimmed(), 100, "NF_RETORNO_CODIGOVERIFICACAO"));
    q.setParam(QStringLiteral("N"), Cabe(nota.numero.trimmed(), 30, "NF_RETORNO_NUMERONFSE"));
    q.setParam(QStringLiteral("C"), codigo);
    q.setParam(QStringLiteral("RPS"), rps);
    return q.execSql();
}

// Another workstation holds the row, or changed it after this transaction began.
bool OutraEstacaoTem(const ErroBanco &e)
{
    // Callers take these two cases as a note lost to someone else and carry on without it. Any
    // other database error is rethrown.
    return e.conflito() || e.esperaEsgotada();
}

// The three states from which a note may still be numbered and sent. The column is trimmed before
// comparing, and a missing value counts as not pending.
bool Pendente(const QVariantMap &nota)
{
    const QString situacao = nota.value(QStringLiteral("NF_SITUACAO")).toString().trimmed();
    return situacao == QLatin1String("AGUARDANDO") || situacao == QLatin1String("NAO RECEB") || situacao == QLatin1String("ERRO");
}

// Whether the stored note is still the one read: pending, with the same
// state, RPS and batch.
bool ComoLida(const QVariantMap &lida, const QVariantMap &agora)
{
    for (const char *coluna : {"NF_SITUACAO", "NF_RPS", "NF_LOTE"})
        if (lida.value(QLatin1String(coluna)) != agora.value(QLatin1String(coluna)))
            return false;
    return Pendente(agora);
}

// Claims each note for the batch in the open transaction, as long as it is
// still as read: false at the first that is not, `indice` then naming it
// (also when the engine refused its claim).
bool ReivindicarNotas(const QSqlDatabase &db, const LoteNFSe &lote, const QList<QVariantMap> &notas, qsizetype &indice)
{
    SqlQuery q(db);
    // The update repeats the state, RPS and batch that were read, so it changes the row only if
    // nobody touched it since. "is not distinct from" treats two nulls as equal; a plain "=" would
    // never match a note that has not been numbered yet.
    q.setSql(QStringLiteral("update NFSE set NF_RPS = :R, NF_LOTE = :L where NF_CODIGO = :C and ") + QLatin1String(CondicaoPendenteNFSe)
             + QStringLiteral(" and NF_SITUACAO = :SL and NF_RPS is not distinct from :RL and NF_LOTE is not distinct from :LL"));
    // The loop runs on the caller's variable itself, so that when execSql throws, `indice` still
    // points at the note whose claim failed.
    for (indice = 0; indice < notas.size(); ++indice) {
        const QVariantMap &nota = notas[indice];
        q.setParam(QStringLiteral("R"), lote.rps[indice].numero);
        q.setParam(QStringLiteral("L"), lote.lote);
        q.setParam(QStringLiteral("C"), lote.rps[indice].codigoNota);
        q.setParam(QStringLiteral("SL"), nota.value(QStringLiteral("NF_SITUACAO")));
        q.setParam(QStringLiteral("RL"), nota.value(QStringLiteral("NF_RPS")));
        q.setParam(QStringLiteral("LL"), nota.value(QStringLiteral("NF_LOTE")));
        if (q.execSql() != 1)
            return false;
    }
    return true;
}

void Informar(const QString &texto)
{
    Dialogos::MessageDlg(texto, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

void Erro(const QString &texto)
{
    Dialogos::MessageDlg(texto, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

QList<int> CodigosDaLista(TFrm_Cad_NFSE &tela, bool todos)
{
    Cadeia &nf = tela.dm().cds_NFSE;
    QList<int> codigos;
    if (!nf.isActive() || nf.isEmpty())
        return codigos;
    if (!todos)
        return {nf.field(QStringLiteral("NF_CODIGO")).asInteger()};
    const int atual = nf.field(QStringLiteral("NF_CODIGO")).asInteger();
    for (nf.first(); !nf.eof(); nf.next())
        codigos << nf.field(QStringLiteral("NF_CODIGO")).asInteger();
    nf.locate(QStringLiteral("NF_CODIGO"), atual);
    return codigos;
}

// The screen in "ENVIANDO_NOTA" with its actions held while this lives;
// then its mode back and the waiting panel hidden.
class EnviandoNFSe
{
public:
    // std::exchange saves the current mode and sets the new one in a single step, so m_modo holds
    // what terminar() must put back. The screen is kept by reference and has to outlive this
    // object.
    explicit EnviandoNFSe(TFrm_Cad_NFSE &tela)
        : m_tela(tela)
        , m_modo(std::exchange(tela.Modo, QStringLiteral("ENVIANDO_NOTA")))
    {
        tela.Enviando = true;
    }
    ~EnviandoNFSe() { terminar(); }
    EnviandoNFSe(const EnviandoNFSe &) = delete;
    EnviandoNFSe &operator=(const EnviandoNFSe &) = delete;

    // Before the closing messages and the buttons they click.
    void terminar()
    {
        // Makes a second call harmless. The senders call terminar() before their closing messages
        // and the destructor calls it again; without this check the destructor would put the old
        // mode back over whatever the clicked buttons had set since.
        if (!m_ativo)
            return;
        m_ativo = false;
        m_tela.Modo = m_modo;
        m_tela.Enviando = false;
        m_tela.PnAguarde->hide();
    }

private:
    TFrm_Cad_NFSE &m_tela;
    QString m_modo;
    bool m_ativo = true;
};

// The waiting panel with what the run is doing.
void Aguardar(TFrm_Cad_NFSE &tela, const QString &texto)
{
    tela.LblAguarde->setText(texto);
    tela.PnAguarde->show();
    // The send runs on the interface thread, so the panel would not be painted until the end
    // without this. It also delivers pending user input, which is why the screen is put in its
    // sending mode beforehand.
    QApplication::processEvents();
}

void Log(TFrm_Cad_NFSE &tela, const QString &linha)
{
    tela.MemoLog->appendPlainText(linha);
}

} // namespace

QString NotaTomadaNFSe(int codigo)
{
    return QStringLiteral("A NFS-e %1 já foi enviada por outra estação.").arg(codigo);
}

// Builds the RPS with number 0 only to check its contents, so a note can be tested without
// spending a number from the agency's counter.
QString ProblemaNotaNFSe(const QVariantMap &nota, const ConfiguracaoNFSe &configuracao, const ProvedorNFSe &provedor)
{
    return ProblemaRps(MontarRps(nota, configuracao, 0, provedor.peculiaridades()),
                       nota.value(QStringLiteral("NF_ITEMLISTASERVICO")).toString());
}

// Splits the codes into those that can go, in their original order, and the reasons for the
// others, which are added to `recusas`. It writes nothing, so a refused note keeps its state and
// numbers.
QList<int> SeparaNotasProntas(const QSqlDatabase &db, const ConfiguracaoNFSe &configuracao, const ProvedorNFSe &provedor,
                              const QList<int> &codigos, QStringList &recusas)
{
    QList<int> prontas;
    for (int codigo : codigos) {
        if (const QString problema = ProblemaNotaNFSe(LerNota(db, codigo), configuracao, provedor); !problema.isEmpty())
            recusas << problema;
        else
            prontas << codigo;
    }
    return prontas;
}

// Takes numbers for the notes optimistically: read the counters, build the XML, then claim notes
// and counters in one transaction that succeeds only if nothing moved. An empty result has two
// meanings: with `erro` filled the batch failed, with `erro` empty all its notes went to other
// workstations. `tomadas` receives the notes that left, also when a batch is returned.
std::optional<LoteNFSe> NumerarLoteNFSe(const QSqlDatabase &db, const ConfiguracaoNFSe &configuracao, ProvedorNFSe &provedor,
                                        const QList<int> &codigos, QString *erro, QList<int> *tomadas)
{
    if (erro)
        erro->clear();
    QList<QVariantMap> notas;
    const auto deixar = [tomadas](int codigo) {
        if (tomadas)
            *tomadas << codigo;
    };
    for (int codigo : codigos) {
        QVariantMap nota = LerNota(db, codigo);
        // A note that is no longer pending was handled elsewhere after the list was loaded; it
        // leaves the batch without being an error.
        if (!Pendente(nota)) {
            deixar(codigo);
            continue;
        }
        // Unlike a taken note, an unfit one stops the whole batch. No counter has moved yet, so no
        // number is lost.
        if (const QString problema = ProblemaNotaNFSe(nota, configuracao, provedor); !problema.isEmpty()) {
            if (erro)
                *erro = problema;
            return std::nullopt;
        }
        notas << nota;
    }
    // Each round either takes the batch or finds a note or a counter another
    // workstation moved: a note that is no longer as read leaves the batch.
    for (qsizetype tentativa = 0; tentativa < notas.size() + 3; ++tentativa) {
        // The number of rounds follows the current list size plus 3: two notes that both stay get
        // up to 5 rounds, and the limit shrinks as notes leave. Once none is left there is nothing
        // to number, and `erro` is not set here.
        if (notas.isEmpty())
            return std::nullopt;
        // Read again in every round, since a failed round usually means that another workstation
        // moved them. The raw values are kept because MoverContador is given them as the expected
        // ones.
        const auto [rpsGuardado, loteGuardado] = LerContadores(db, configuracao.agencia());
        LoteNFSe lote;
        // An empty or zero counter starts at 1, while loteGuardado keeps the stored 0 for the
        // comparison made later.
        lote.lote = int(std::max<qint64>(loteGuardado, 1));
        const int primeiro = int(std::max<qint64>(rpsGuardado, 1));
        // Numbers are consecutive from the counter: with 41 stored, three notes get 41, 42 and 43.
        // notas[i], lote.rps[i] and lote.codigos[i] describe the same note, and ReivindicarNotas
        // depends on that shared index.
        for (qsizetype i = 0; i < notas.size(); ++i) {
            lote.codigos << notas[i].value(QStringLiteral("NF_CODIGO")).toInt();
            lote.rps << MontarRps(notas[i], configuracao, primeiro + int(i), provedor.peculiaridades());
        }
        MotivoNFSe motivo = MotivoNFSe::Nenhum;
        // The XML is built before the transaction opens, so no row is locked meanwhile and a batch
        // that cannot be built spends no number. It carries the numbers of this round and is
        // therefore rebuilt in each one.
        lote.xml = provedor.MontarLote(lote.lote, lote.rps, erro, &motivo);
        if (lote.xml.isEmpty())
            return std::nullopt;

        Transacao t(db);
        qsizetype reivindicando = 0;
        bool ocupada = false;
        try {
            // The notes first: the counters move only for a batch that holds them.
            if (ReivindicarNotas(db, lote, notas, reivindicando)) {
                // All notes are claimed, so a failure from here on concerns the counters. With -1
                // no index matches in the loop that rereads the notes, and none is dropped by
                // mistake as the busy one.
                reivindicando = -1;
                const QVariant agencia(configuracao.agencia());
                const QString tabela = QStringLiteral("NFSECONFIGURACAO"), chave = QStringLiteral("NC_AGENCIA");
                // The RPS counter moves by the number of notes and the batch counter by one, each
                // only from the value read above. If either was moved by someone else, the round
                // is rolled back together with the claims.
                if (MoverContador(db, tabela, QStringLiteral("NC_PROXIMORPS"), chave, agencia,
                                  PassoContador{qint64(notas.size()), 1, 0, rpsGuardado})
                    && MoverContador(db, tabela, QStringLiteral("NC_PROXIMOLOTE"), chave, agencia, PassoContador{1, 1, 0, loteGuardado})) {
                    // The state the batch sent for a taker without one stays on the record.
                    SqlQuery q(db);
                    // Done in the same transaction as the numbering, so the record and the batch
                    // agree on the taker's state. Only notes flagged by tomadorUfDoMunicipio are
                    // touched.
                    q.setSql(QStringLiteral("update NFSE set NF_TOMADORUF = :UF where NF_CODIGO = :C"));
                    for (const RpsAbrasf &r : lote.rps)
                        if (r.tomadorUfDoMunicipio) {
                            q.setParam(QStringLiteral("UF"), r.tomadorUf);
                            q.setParam(QStringLiteral("C"), r.codigoNota);
                            q.execSql();
                        }
                    t.commit();
                    return lote;
                }
            }
        } catch (const ErroBanco &e) {
            if (!OutraEstacaoTem(e))
                throw;
            // After an expired wait the other workstation may not have committed yet, so the note
            // could still read as unchanged. It is remembered here and dropped by its index; after
            // a conflict, reading the row again decides.
            ocupada = e.esperaEsgotada();
        }
        // Has to come before the notes are read again. Otherwise LerNota would see this round's
        // own NF_RPS and NF_LOTE, and ComoLida would take every claimed note for one changed by
        // another workstation.
        t.rollback();
        // Read again as the other workstation left them: what it took goes.
        QList<QVariantMap> restantes;
        for (qsizetype i = 0; i < notas.size(); ++i) {
            const int codigo = notas[i].value(QStringLiteral("NF_CODIGO")).toInt();
            const QVariantMap agora = LerNota(db, codigo);
            if (!ComoLida(notas[i], agora) || (ocupada && i == reivindicando))
                deixar(codigo);
            else
                restantes << agora;
        }
        // The next round works with the fresh rows. If the second of three notes was taken, the
        // first and third go on and receive consecutive numbers again, leaving no gap for the lost
        // one.
        notas = restantes;
    }
    // Reached when the rounds run out with notes still left, for instance when the counters kept
    // moving. Nothing was claimed, so the user can simply send again.
    if (erro)
        *erro = QStringLiteral("Outra estação tomou os números de RPS desta agência durante a montagem do lote. Envie novamente.");
    return std::nullopt;
}

namespace {

// Holds the batch's notes that still carry its numbers in the open
// transaction; the others leave the batch, and are returned.
QList<int> ReterNotasDoLote(const QSqlDatabase &db, LoteNFSe &lote)
{
    // Must run inside the caller's open transaction, since the row locks last only as long as it
    // does. When notes leave, lote.xml still describes the full batch and the caller has to build
    // it again.
    QList<int> tomadas;
    LoteNFSe retido = lote;
    retido.codigos.clear();
    retido.rps.clear();
    SqlQuery q(db);
    // Matches only while the row still carries this batch's RPS and number, and locks it in the
    // same step. A row that was renumbered gives no result, and one held elsewhere raises an
    // error; both count as taken.
    q.setSql(QStringLiteral("select NF_CODIGO from NFSE where NF_CODIGO = :C and NF_RPS = :R and NF_LOTE = :L with lock"));
    for (const RpsAbrasf &r : std::as_const(lote.rps)) {
        q.setParam(QStringLiteral("C"), r.codigoNota);
        q.setParam(QStringLiteral("R"), r.numero);
        q.setParam(QStringLiteral("L"), lote.lote);
        bool retida = false;
        try {
            q.open();
            retida = !q.eof();
        } catch (const ErroBanco &e) {
            if (!OutraEstacaoTem(e))
                throw;
        }
        q.close();
        if (retida) {
            retido.codigos << r.codigoNota;
            retido.rps << r;
        } else {
            tomadas << r.codigoNota;
        }
    }
    lote = retido;
    return tomadas;
}

// Sends the batch and sorts the outcome. A refusal leaves the records alone; no answer, or an
// answer without protocol, puts the notes in "ERRO"; a protocol is recorded on every note, with
// the issued data where it is already known. Expects the caller to hold the rows.
void TransmitirRegistrarLote(const QSqlDatabase &db, ProvedorNFSe &provedor, const LoteNFSe &lote, bool consultarAposEnvio,
                             EnvioLoteNFSe &envio)
{
    envio.resultado = provedor.TransmitirLote(lote.lote, lote.xml);
    // A reference, not a copy: what is later written to envio.resultado also shows through `r`.
    // That is why semProtocolo is worked out before the message is filled in.
    const ResultadoNFSe &r = envio.resultado;
    if (r.respondeu() && !r.aceito())
        return;  // refused: the records stay as they were
    // Here the municipality may or may not have the batch. Leaving the notes as they were could
    // lead to a second issue under new numbers, so they go to "ERRO" and are looked up by RPS
    // first.
    if (!r.respondeu() || r.resposta.protocolo.trimmed().isEmpty()) {
        MarcarErro(db, lote.codigos);
        envio.erro = true;
        envio.semProtocolo = r.respondeu() && r.texto().trimmed().isEmpty();
        if (envio.semProtocolo)
            envio.resultado.mensagem = QStringLiteral("A prefeitura respondeu ao lote %1 sem protocolo e sem mensagem; as NFS-e ficaram em ERRO "
                                                      "e serão conferidas pelo RPS antes de novo envio.")
                                           .arg(lote.lote);
        return;
    }
    // The list stays empty unless the immediate query reports situation 4. That is no failure: the
    // notes are still recorded as sent with their protocol, only without a note number.
    QList<NotaRetornoNFSe> notas;
    if (consultarAposEnvio) {
        ResultadoNFSe consulta = provedor.ConsultarLote(r.resposta.protocolo);
        if (consulta.respondeu() && consulta.resposta.situacao == 4) {
            envio.arquivosNotas = provedor.GuardarNotas(consulta);
            notas = consulta.resposta.notas;
        }
    }
    try {
        Transacao t(db);
        SqlQuery q(db);
        for (const RpsAbrasf &rps : lote.rps) {
            // The statement is set again for each note because GravarNotaEmitida replaces the SQL
            // of the same query object. It also clears the number, verification code and situation
            // left by an earlier attempt, before any new ones are written.
            q.setSql(QStringLiteral("update NFSE set NF_SITUACAO = 'ENVIADA', NF_RETORNO_PROTOCOLO = :P, "
                                    "NF_RETORNO_DHRECEBIMENTO = :DH, NF_RETORNO_SITUACAO = NULL, NF_RETORNO_CODIGOVERIFICACAO = NULL, "
                                    "NF_RETORNO_NUMERONFSE = NULL where NF_CODIGO = :C"));
            q.setParam(QStringLiteral("P"), Cabe(r.resposta.protocolo.trimmed(), 100, "NF_RETORNO_PROTOCOLO"));
            // The date is stored as text like "05/03/2024 14:07:09", or as null when the reply had
            // no valid one.
            q.setParam(QStringLiteral("DH"), r.resposta.dataRecebimento.isValid() ? QVariant(r.resposta.dataRecebimento.toString(TextoDataHora))
                                                                                   : QVariant());
            q.setParam(QStringLiteral("C"), rps.codigoNota);
            q.execSql();
            if (const NotaRetornoNFSe *nota = NotaDoRps(notas, rps.numero); nota && !nota->numero.trimmed().isEmpty())
                GravarNotaEmitida(q, rps.codigoNota, rps.numero, *nota);
        }
        t.commit();
    } catch (const std::exception &e) {
        // The municipality has accepted the batch, but its reply could not be stored, for example
        // because Cabe() refused a value. The notes go to "ERRO" so that the next run finds them
        // by RPS instead of issuing them twice.
        MarcarErro(db, lote.codigos);
        envio.erro = true;
        envio.resultado.motivo = MotivoNFSe::Ilegivel;
        envio.resultado.mensagem = QString::fromUtf8(e.what());
        return;
    }
    // Set only after the commit, so an accepted batch is also a recorded one.
    envio.aceito = true;
}

} // namespace

// Sends a numbered batch while holding its rows. The caller reads the result from several fields:
// `tomadas` with every note means nothing was sent, and `aceito` means sent and recorded.
// Otherwise `resultado` has the message, with `erro` set when the notes were put in "ERRO".
EnvioLoteNFSe EnviarLoteNFSe(const QSqlDatabase &db, ProvedorNFSe &provedor, const LoteNFSe &numerado, bool consultarAposEnvio)
{
    EnvioLoteNFSe envio;
    // The batch's notes are held from before the send until their reply is
    // recorded: a workstation that read them meanwhile waits, then finds them changed.
    Transacao retencao(db);
    // Works on a copy, because ReterNotasDoLote shortens the batch and the caller compares
    // `tomadas` with the size of the original.
    LoteNFSe lote = numerado;
    envio.tomadas = ReterNotasDoLote(db, lote);
    if (!envio.tomadas.isEmpty() && !lote.rps.isEmpty()) {
        // Their numbers stay spent; the batch goes with the notes it still holds.
        lote.xml = provedor.MontarLote(lote.lote, lote.rps, &envio.resultado.mensagem, &envio.resultado.motivo);
        // The reduced batch could not be built, so nothing was transmitted. The commit only
        // releases the rows; the notes stay pending with the numbers they had.
        if (lote.xml.isEmpty()) {
            retencao.commit();
            return envio;
        }
    }
    if (!lote.rps.isEmpty())
        TransmitirRegistrarLote(db, provedor, lote, consultarAposEnvio, envio);
    retencao.commit();
    return envio;
}

// Settles notes left in "ERRO" before a new send. Those already issued are recorded and leave
// `codigos`; those the municipality does not know stay in it. On false, `codigos` is unchanged
// although earlier notes may already have been recorded, and their files are in `arquivosNotas`.
bool ConferirNotasComErro(const QSqlDatabase &db, ProvedorNFSe &provedor, QList<int> &codigos, QStringList &arquivosNotas,
                          QString *erro, QList<int> *tomadas)
{
    QList<int> restantes;
    for (int codigo : std::as_const(codigos)) {
        const QVariantMap nota = LerNota(db, codigo);
        const QVariant rps = nota.value(QStringLiteral("NF_RPS"));
        // Only a note in "ERRO" that once had an RPS can have reached the municipality unnoticed.
        // The others pass straight on without a query.
        if (nota.value(QStringLiteral("NF_SITUACAO")).toString().trimmed() != QLatin1String("ERRO") || rps.isNull()) {
            restantes << codigo;
            continue;
        }
        ResultadoNFSe r = provedor.ConsultarNotaPorRps(rps.toInt(), QStringLiteral("UNICA"), 1);
        // Different queries may give the same file, and the list later feeds the PDF generator, so
        // each name is kept once.
        for (const QString &arquivo : provedor.GuardarNotas(r))
            if (!arquivosNotas.contains(arquivo))
                arquivosNotas << arquivo;
        // Without an answer it is unknown whether the note exists, and sending it again could
        // issue it twice. The whole check stops here, and the caller sends nothing.
        if (!r.respondeu()) {
            if (erro)
                *erro = QStringLiteral("Não foi possível confirmar na prefeitura se o RPS %1 já foi recebido: %2").arg(rps.toInt()).arg(r.texto());
            return false;
        }
        const NotaRetornoNFSe *emitida = NotaDoRps(r.resposta.notas, rps.toInt());
        // An answer without this RPS, or without a note number, means the note was not issued. It
        // returns to the list and will get a new RPS in NumerarLoteNFSe.
        if (!emitida || emitida->numero.trimmed().isEmpty()) {
            restantes << codigo;
            continue;
        }
        // Recorded only while the note is still in "ERRO" with that RPS.
        Transacao t(db);
        SqlQuery q(db);
        int gravadas = 0;
        try {
            gravadas = GravarNotaEmitida(q, codigo, rps.toInt(), *emitida, true);
        } catch (const ErroBanco &e) {
            // A conflict leaves `gravadas` at 0, the same as a row that no longer matches, so both
            // end up in `tomadas`.
            if (!OutraEstacaoTem(e))
                throw;
        }
        t.commit();
        if (gravadas == 0 && tomadas)
            *tomadas << codigo;
    }
    codigos = restantes;
    return true;
}

// Fills the four reply panes from one result. When the reply is empty, as after a failed
// connection, the first pane shows the result's own text so that the user still sees a reason.
void MostrarComunicacaoNFSe(TFrm_Cad_NFSE &tela, const ResultadoNFSe &resultado)
{
    // The municipality's message as the reader takes it: a carrier's text, else the whole reply.
    QString resposta = ConteudoPortadora(resultado.respostaBruta);
    if (resposta.isEmpty())
        resposta = QString::fromUtf8(resultado.respostaBruta);
    tela.MemoRespostas->setPlainText(LinhasExibidas(resposta.isEmpty() ? resultado.texto() : resposta));
    MostrarRespostaXml(*tela.MemoXmlResposta, resposta);
    tela.MemoRetornoWS->setPlainText(LinhasExibidas(QString::fromUtf8(resultado.respostaBruta)));
    tela.MemoDados->setPlainText(LinhasExibidas(QString::fromUtf8(resultado.pedido)));
}

// Runs a complete send for the provider path: load settings and provider, settle notes in "ERRO",
// set aside unfit ones, then number and send slice by slice. "LOTE" takes the whole list in slices
// of the configured size; another mode sends just the current note.
void GerarEnviarLotesNFSe(TFrm_Cad_NFSE &tela, const QString &modo)
{
    const bool lote = modo == QLatin1String("LOTE");
    Cadeia &nf = tela.dm().cds_NFSE;
    if (!nf.isActive() || nf.isEmpty())
        return;
    const QSqlDatabase db = tela.dm().SQLConnect();
    const QVariant agencia = nf.field(QStringLiteral("NF_AGENCIA")).value();
    const std::optional<ConfiguracaoNFSe> configuracao =
        CarregarConfiguracaoNFSe(db, agencia, nf.field(QStringLiteral("NF_CODIGO")).asInteger());
    if (!configuracao)
        return;
    const CarregamentoProvedor carregado = CarregarProvedorNFSe(*configuracao, Relogio::Agora().toUTC());
    if (!carregado.provedor) {
        Erro(carregado.mensagem);
        return;
    }
    // A reference to the object owned by `carregado`, which therefore has to stay alive until the
    // function ends.
    ProvedorNFSe &provedor = *carregado.provedor;

    EnviandoNFSe enviando(tela);
    tela.AtualizarRegistro();

    QList<int> codigos = CodigosDaLista(tela, lote);
    QStringList arquivosNotas;
    QString erro;
    QList<int> tomadas;
    const qsizetype listadas = codigos.size();
    const bool conferiu = ConferirNotasComErro(db, provedor, codigos, arquivosNotas, &erro, &tomadas);
    // Notes found already issued are in neither list. With 5 listed, 3 left to send and 1 taken, 3
    // + 1 < 5 shows that one was found issued.
    const bool achouEmitidas = codigos.size() + tomadas.size() < listadas;
    if (!conferiu) {
        // Notes settled before the query failed are already recorded, so their PDFs are still made
        // although the send stops.
        GerarPdfDanfse(*configuracao, arquivosNotas);
        Erro(erro);
        return;
    }
    // Each note alone before any number is taken: one that cannot go stays as
    // it was, and the others go without it.
    QStringList recusas;
    codigos = SeparaNotasProntas(db, *configuracao, provedor, codigos, recusas);
    if (!recusas.isEmpty())
        Erro(recusas.join(u'\r'));
    const int tamanho = lote ? configuracao->quantidadeRpsLote() : 1;
    // Rounds up: 7 notes in slices of 3 give (7 + 2) / 3 = 3 batches of 3, 3 and 1. With no notes
    // the result is 0 and the loop does not run. The slice size has to be at least 1.
    const int lotes = int((codigos.size() + tamanho - 1) / tamanho);
    tela.PbLote->setRange(0, lotes);
    tela.PbNotas->setRange(0, tamanho);
    // Three states: empty while no batch of this workstation has had an outcome, otherwise whether
    // the last one was accepted. Later tests written as `!ultimo` ask whether it is empty, not
    // whether it is false.
    std::optional<bool> ultimo;
    for (int i = 0; i < lotes; ++i) {
        const QList<int> parte = codigos.mid(qsizetype(i) * tamanho, tamanho);
        tela.PbLote->setValue(i + 1);
        tela.PbNotas->setValue(int(parte.size()));
        Aguardar(tela, QStringLiteral("Aguarde, gerando lote de NFS-e..."));
        const std::optional<LoteNFSe> numerado = NumerarLoteNFSe(db, *configuracao, provedor, parte, &erro, &tomadas);
        // NumerarLoteNFSe clears `erro` when it starts, so an empty text here really belongs to
        // this batch and not to an earlier step.
        if (!numerado && erro.isEmpty())
            continue;  // every note of this batch went with another workstation
        if (!numerado) {
            tela.PnAguarde->hide();
            Erro(ComMensagem(QStringLiteral("Erro ao criar/imprimir NFSe!\r"), erro));
            ultimo = false;
            break;
        }
        tela.LoteEnvio = numerado->lote;
        Aguardar(tela, QStringLiteral("Gerando Lote de NFS-e... Lote: %1 RPS: %2").arg(numerado->lote).arg(numerado->rps.value(0).numero));
        Log(tela, QStringLiteral("antes envio"));
        Aguardar(tela, QStringLiteral("Aguarde, enviando lote de NFS-e... Lote: %1").arg(numerado->lote));
        // A single note is queried right after sending, so its number can be recorded at once. For
        // a list this is left to the status update offered at the end.
        const EnvioLoteNFSe envio = EnviarLoteNFSe(db, provedor, *numerado, !lote);
        tomadas << envio.tomadas;
        // Nothing was transmitted, so `ultimo` keeps the outcome of the previous batch and there
        // is no reply to show.
        if (envio.tomadas.size() == numerado->rps.size())
            continue;
        ultimo = envio.aceito;
        MostrarComunicacaoNFSe(tela, envio.resultado);
        // No message stands behind the waiting panel.
        tela.PnAguarde->hide();
        arquivosNotas << envio.arquivosNotas;
        if (envio.aceito) {
            Log(tela, QStringLiteral("passou envio"));
        } else if (envio.semProtocolo) {
            // Tested before `erro`, because a reply without protocol sets both flags and already
            // has its complete message.
            Erro(envio.resultado.mensagem);
        } else if (envio.erro) {
            Erro(ComMensagem(QStringLiteral("Erro ao criar/imprimir NFSe!\r"), envio.resultado.texto()));
        } else if (!envio.resultado.texto().isEmpty()) {
            Informar(envio.resultado.texto());
        }
        // The question appears only when a batch failed and others remain; after the last one
        // there is nothing to decide. Answering no leaves the remaining notes unnumbered.
        if (!envio.aceito && i + 1 < lotes
            && Dialogos::MessageDlg(QStringLiteral("Atenção!\r\rO processo de envio do lote %1 não foi encerrado da forma esperada.\r\r"
                                                   "Deseja prosseguir com a emissão?")
                                        .arg(numerado->lote),
                                    Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
                   != Dialogos::Sim)
            break;
    }
    // No batch was needed because the check found the notes already issued, so the run counts as a
    // success. A refused note rules this out.
    if (!ultimo && achouEmitidas && codigos.isEmpty() && recusas.isEmpty())
        ultimo = true;  // every note found already issued
    GerarPdfDanfse(*configuracao, arquivosNotas);
    // Restores the screen's mode before the messages and clicks below, since the buttons would
    // otherwise find it still in the sending state.
    enviando.terminar();
    if (!tomadas.isEmpty()) {
        QStringList linhas;
        for (int codigo : std::as_const(tomadas))
            linhas << NotaTomadaNFSe(codigo);
        Informar(linhas.join(u'\r'));
        // An empty `ultimo` means no batch had an outcome here, so neither closing message would
        // fit. The list is refreshed to show what the other workstation did.
        if (!ultimo) {
            tela.BtnExecutaPesquisa->click();
            return;  // nothing of this workstation's went
        }
    }
    if (ultimo.value_or(false)) {
        if (!lote)
            Informar(QStringLiteral("Lote Único de NFS-e enviado com sucesso."));
        else if (Dialogos::MessageDlg(QStringLiteral("Lote(s) de NFS-e enviado(s) com sucesso.\r\rVocê deve efetuar a \"Atualização do "
                                                     "Status\" para concluir o processo.\r\rDeseja efetuar neste instante?"),
                                      Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
                 == Dialogos::Sim) {
            enviando.terminar();
            tela.BtnExecutaPesquisa->click();
            tela.BtnAtualizarSituacao->click();
            return;
        }
    } else {
        Informar(QStringLiteral("Houveram problemas no envio do(s) Lote(s) de NFS-e. Realize os ajustes necessários e envie novamente."));
    }
    tela.BtnExecutaPesquisa->click();
}

// Stores the own-layout reply on the note, in one transaction. Used for issue, query and
// cancellation alike; a value too long for its column throws before the update runs.
void RegistrarRespostaIPM(const QSqlDatabase &db, int codigo, const RespostaIPM &r, bool cancelamento)
{
    bool numerico = false;
    // The note number also becomes the RPS, but only when it is a whole number: "123" is stored in
    // NF_RPS, while an empty or non-numeric text leaves that column out of the update.
    const int rps = r.numero.trimmed().toInt(&numerico);
    // The note is cancelled either because this was a cancellation request or because the reply
    // itself says so, which is how a query picks up a cancellation made elsewhere.
    const bool cancelada = cancelamento || r.situacao == QLatin1String("Cancelada");
    Transacao t(db);
    SqlQuery q(db);
    q.setSql(QStringLiteral("update NFSE set %1NF_SITUACAO = :SITUACAO, NF_XML = :XML, "
                            "NF_RETORNO_CODIGOVERIFICACAO = :CODIGO, NF_RETORNO_SITUACAO = :RETORNO, NF_RETORNO_DHRECEBIMENTO = :DH, "
                            "NF_RETORNO_NUMERONFSE = :NUMERO, NF_LINKNFSE = :LINK where NF_CODIGO = :NF")
                 .arg(numerico ? QStringLiteral("NF_RPS = :RPS, ") : QString()));
    // The parameter exists in the statement only when the column was included above, so both
    // depend on the same flag.
    if (numerico)
        q.setParam(QStringLiteral("RPS"), rps);
    q.setParam(QStringLiteral("SITUACAO"), cancelada ? QStringLiteral("CANCELADA") : QStringLiteral("ENVIADA"));
    q.setParam(QStringLiteral("XML"), Cabe(r.arquivo, 250, "NF_XML"));
    q.setParam(QStringLiteral("CODIGO"), Cabe(r.codigoVerificacao, 100, "NF_RETORNO_CODIGOVERIFICACAO"));
    q.setParam(QStringLiteral("RETORNO"), Cabe(r.situacao, 30, "NF_RETORNO_SITUACAO"));
    q.setParam(QStringLiteral("DH"), Cabe(r.dataHora, 30, "NF_RETORNO_DHRECEBIMENTO"));
    q.setParam(QStringLiteral("NUMERO"), Cabe(r.numero, 30, "NF_RETORNO_NUMERONFSE"));
    // A link that is no web address is not kept: the screen would open it.
    q.setParam(QStringLiteral("LINK"), ProblemaLinkNFSe(r.link).isEmpty() ? QVariant(Cabe(r.link, 250, "NF_LINKNFSE")) : QVariant());
    q.setParam(QStringLiteral("NF"), codigo);
    q.execSql();
    // Runs within the same transaction, so the note's cancellation and the clearing of its receipt
    // marks are committed together.
    if (cancelamento)
        LimparMarcasNFSeRecibos(db, codigo);
    t.commit();
}

namespace {

// Returns the note's items in NFI_ITEM order with upper-case column names, like LerNota. A note
// without items gives an empty list.
QList<QVariantMap> LerItensNota(const QSqlDatabase &db, int codigo)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select * from NFSE_ITEM where NFI_NFSECODIGO = :C order by NFI_ITEM"));
    q.setParam(QStringLiteral("C"), codigo);
    QList<QVariantMap> itens;
    for (q.open(); !q.eof(); q.next()) {
        QVariantMap item;
        for (const QString &campo : q.fieldNames())
            item.insert(campo.toUpper(), q.value(campo));
        itens << item;
    }
    return itens;
}

const QString ProblemasEnvio =
    QStringLiteral("Houveram problemas no envio do(s) Lote(s) de NFS-e. Realize os ajustes necessários e envie novamente.");

} // namespace

// Issues, queries or cancels notes in the municipality's own layout. Each note goes through the
// full cycle of building, saving, sending, showing and recording before the next, and the first
// failure ends the loop. Notes already recorded stay recorded, since each has its own transaction.
void ExecutarNFSeIPM(TFrm_Cad_NFSE &tela, const ConfiguracaoNFSe &cfg, OperacaoIPM operacao, const QString &modo)
{
    const bool lote = modo == QLatin1String("LOTE");
    const bool consulta = operacao == OperacaoIPM::Consultar;
    const QSqlDatabase db = tela.dm().SQLConnect();
    const QList<int> codigos = CodigosDaLista(tela, lote);
    if (codigos.isEmpty())
        return;
    const QString problemas =
        consulta ? QStringLiteral("Houveram problemas no envio da consulta de NFS-e. Realize os ajustes necessários e envie novamente.") : ProblemasEnvio;
    EnviandoNFSe enviando(tela);
    tela.PnAguarde->show();
    tela.PbLote->setRange(0, int(codigos.size()));
    // Becomes true once at least one note has been sent and recorded, and chooses the closing
    // message.
    bool enviou = false;
    for (int i = 0; i < codigos.size(); ++i) {
        const int codigo = codigos.at(i);
        tela.PbLote->setValue(i + 1);
        Log(tela, QStringLiteral("%1 NFS-e... %2 de %3")
                      .arg(consulta ? QStringLiteral("Consultando") : operacao == OperacaoIPM::Cancelar ? QStringLiteral("Cancelando")
                                                                                                        : QStringLiteral("Gerando"))
                      .arg(i + 1)
                      .arg(codigos.size()));
        QApplication::processEvents();
        const QVariantMap nota = LerNota(db, codigo);
        const QByteArray conteudo = consulta ? XmlConsultaIPM(nota)
                                             : XmlNotaIPM(nota, LerItensNota(db, codigo), cfg, operacao == OperacaoIPM::Cancelar);
        // The middle part of the file name tells the operations apart: "CONSULTA_" for a query,
        // nothing for a cancellation, and the position in the list for an issue, such as "3_" for
        // the third note.
        const QString meio = consulta ? QStringLiteral("CONSULTA_") : operacao == OperacaoIPM::Cancelar ? QString() : QStringLiteral("%1_").arg(i + 1);
        QString erro;
        // The request is saved first because the sender works from the file. An empty name means
        // it could not be written, and then nothing is sent.
        const QString arquivo = GravarArquivoIPM(cfg, NomeArquivoIPM(meio, Relogio::Agora()), conteudo, &erro);
        if (arquivo.isEmpty()) {
            Erro(erro);
            break;
        }
        const EnvioIPM envio = EnviarArquivoIPM(cfg, arquivo);
        // Wraps the reply in the provider path's result type, so that both paths share the same
        // panes.
        ResultadoNFSe exibido;
        exibido.pedido = conteudo;
        exibido.respostaBruta = envio.http.corpo;
        exibido.mensagem = envio.erro;
        MostrarComunicacaoNFSe(tela, exibido);
        if (!envio.erro.isEmpty()) {
            // The request failed: what went before stands.
            Erro(ComMensagem(QStringLiteral("Erro ao enviar NFSe!\r"), envio.erro));
            break;
        }
        if (!envio.resposta.legivel) {
            // The municipality may have done it: nothing is recorded or sent again before the note is looked up.
            Erro(QStringLiteral("A resposta da prefeitura para a NFS-e %1 não pôde ser lida; a operação pode ter sido realizada. "
                                "Consulte a nota na prefeitura antes de enviá-la novamente.")
                     .arg(codigo));
            break;
        }
        if (!envio.resposta.aceita) {
            Dialogos::MessageBox(QStringLiteral("Erro ao enviar lote!\rConsulte o retorno do servidor da prefeitura."), QStringLiteral("Erro"),
                                 Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            // A page in a QTabWidget has the internal stack as parent and the tab widget as
            // grandparent. Two steps up from the memo therefore reach its tab widget, which is
            // selected in the outer control before the memo's own tab.
            tela.PageControl1->setCurrentWidget(tela.MemoXmlResposta->parentWidget()->parentWidget());
            if (auto *abas = qobject_cast<QTabWidget *>(tela.MemoXmlResposta->parentWidget()->parentWidget()))
                abas->setCurrentWidget(tela.MemoXmlResposta);
            // This exit shows its message with the screen already released, and returns without
            // refreshing the list, so the refusal stays in view.
            enviando.terminar();
            Informar(problemas);
            return;
        }
        try {
            RegistrarRespostaIPM(db, codigo, envio.resposta, operacao == OperacaoIPM::Cancelar);
            // Checked after recording: a link that is not accepted is reported, but the note is
            // stored all the same, with a null link.
            if (const QString link = ProblemaLinkNFSe(envio.resposta.link); !link.isEmpty())
                Erro(link);
        } catch (const std::exception &e) {
            // The municipality has already carried out the operation, so the user is told exactly
            // that. The loop stops before more notes end up in the same situation.
            Erro(QStringLiteral("A prefeitura atendeu a NFS-e %1, mas a resposta não pôde ser gravada: %2").arg(codigo).arg(QString::fromUtf8(e.what())));
            break;
        }
        enviou = true;
    }
    enviando.terminar();
    if (consulta)
        Informar(enviou ? QStringLiteral("Consulta enviada com sucesso.")
                        : QStringLiteral("Houveram problemas na consulta de NFS-e. Realize os ajustes necessários e envie novamente."));
    else if (!enviou)
        Informar(ProblemasEnvio);
    else if (!lote)
        Informar(QStringLiteral("Lote Único de NFS-e enviado com sucesso."));
    else if (Dialogos::MessageDlg(QStringLiteral("Lote(s) de NFS-e enviado(s) com sucesso.\r\rVocê deve efetuar a \"Atualização do Status\" para "
                                                 "concluir o processo.\r\rDeseja efetuar neste instante?"),
                                  Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
             == Dialogos::Sim)
        tela.BtnAtualizarSituacao->click();
    tela.BtnExecutaPesquisa->click();
}

// The own-layout municipality has its own upload; the others go through the provider.
static void EnviarPeloProvedor(TFrm_Cad_NFSE &tela, const QString &modo)
{
    const std::optional<ConfiguracaoNFSe> cfg =
        LerConfiguracaoNFSe(tela.dm().SQLConnect(), tela.dm().cds_NFSE.field(QStringLiteral("NF_AGENCIA")).asInteger());
    // When no settings are found, the provider path is taken; it loads them itself and stops
    // without them.
    if (cfg && cfg->layoutProprio()) {
        ExecutarNFSeIPM(tela, *cfg, OperacaoIPM::Emitir, modo);
        return;
    }
    GerarEnviarLotesNFSe(tela, modo);
}

void EnviarUnicaNFSe(TFrm_Cad_NFSE &tela)
{
    Cadeia &nf = tela.dm().cds_NFSE;
    if (!nf.isActive() || nf.isEmpty())
        return;
    // Situation "2" means the note was sent and awaits processing, so a second send is refused and
    // the user is pointed to the status update.
    if (nf.field(QStringLiteral("NF_RETORNO_SITUACAO")).asString().trimmed() == QLatin1String("2")) {
        Informar(QStringLiteral("NFSE já foi enviada para a prefeitura, mas ainda não foi processada\r\nPor favor, tente atualizar a situação"));
        return;
    }
    EnviarPeloProvedor(tela, QStringLiteral("UNICA"));
}

// Lets the user choose an agency among those with pending notes, filters the screen's list to them
// and sends that list as "LOTE". Until the filter is applied, nothing on the screen or in the
// records has changed, so leaving at either dialog has no effect.
void EnviarTodosNFSe(TFrm_Cad_NFSE &tela)
{
    const QSqlDatabase db = tela.dm().SQLConnect();
    Log(tela, QStringLiteral("1"));
    SqlQuery q(db);
    q.setSql(QStringLiteral("select AC.AC_CODIGO, AC.AC_NOME, COUNT(NF.nf_codigo) AS QUANTIDADE, SUM(NF_TOTALLIQUIDONFSE) AS TOTALNFSE "
                            "from NFSE NF left outer join AGENCIA AC on AC.AC_CODIGO=NF.NF_AGENCIA where ")
             + QLatin1String(CondicaoPendenteNFSe) + QStringLiteral(" GROUP by AC.ac_codigo, AC.AC_NOME"));
    q.open();
    QStringList linhas;
    QHash<int, QString> nomes;
    for (; !q.eof(); q.next()) {
        const int quantidade = q.value(2).toInt();
        if (quantidade == 0)
            continue;
        // The outer join keeps notes whose agency is missing. They arrive with a null code and are
        // listed under 0.
        const int codigo = q.value(0).isNull() ? 0 : q.value(0).toInt();
        nomes.insert(codigo, q.value(1).toString());
        linhas << LinhaAgenciaNFSe(codigo, q.value(1).toString(), quantidade, Currency::fromVariant(q.value(3)));
    }
    q.close();
    Log(tela, QStringLiteral("2"));
    if (linhas.isEmpty()) {
        Informar(QStringLiteral("Não existe nenhuma NFS-e AGUARDANDO para ser enviada."));
        return;
    }
    Log(tela, QStringLiteral("3"));
    TFrm_Cad_NFSESelecionaAgencia escolha(linhas, &tela);
    if (escolha.exec() != QDialog::Accepted)
        return;
    const int agencia = escolha.AgenciaEscolhida();
    Log(tela, QStringLiteral("4"));
    if (Dialogos::MessageDlg(QStringLiteral("Atenção!\r\rEste procedimento irá enviar TODAS as NFS-e que estão sem lote definido ou que ainda "
                                            "não foram enviadas.\r\rApós o envio não será permitido excluir nem alterar. Apenas será "
                                            "possível cancelar NFS-e individualmente.\r\rTem certeza de que as informações estão corretas "
                                            "e deseja enviar neste instante?"),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    Log(tela, QStringLiteral("5"));
    QString rotulo = QStringLiteral("Status: AGUARDANDO");
    if (agencia > 0 && !nomes.value(agencia).isEmpty())
        rotulo += QStringLiteral(", Agência: ") + nomes.value(agencia);
    // The filtered list is what gets sent, since the senders take their codes from it. Going on
    // after a false result would send whatever the list held before. A code of 0 or less adds no
    // agency condition, so all pending notes are listed.
    if (!tela.FiltrarLista(QLatin1String(CondicaoPendenteNFSe) + (agencia > 0 ? QStringLiteral(" AND NF.NF_AGENCIA = :PAGENCIA") : QString()),
                           agencia > 0 ? QVariantMap{{QStringLiteral("PAGENCIA"), agencia}} : QVariantMap{}, rotulo))
        return;
    Log(tela, QStringLiteral("6"));
    Cadeia &nf = tela.dm().cds_NFSE;
    // The sender takes the agency, and with it the settings, from the current record, so the
    // cursor is placed on the first one.
    nf.first();
    EnviarPeloProvedor(tela, QStringLiteral("LOTE"));
}

// Opens the status window for notes already sent, unless the agency uses its own layout, which
// this routine does not cover. Afterwards it shows the last reply and refreshes the list.
void AtualizarSituacaoNFSe(TFrm_Cad_NFSE &tela)
{
    const QSqlDatabase db = tela.dm().SQLConnect();
    Cadeia &nf = tela.dm().cds_NFSE;
    // With no record to take it from, agency 0 is passed on, and CarregarConfiguracaoNFSe decides
    // whether there are settings to work with.
    const QVariant agencia = nf.isActive() && !nf.isEmpty() ? nf.field(QStringLiteral("NF_AGENCIA")).value() : QVariant(0);
    const std::optional<ConfiguracaoNFSe> cfg = CarregarConfiguracaoNFSe(db, agencia);
    if (!cfg)
        return;
    if (cfg->layoutProprio()) {
        Dialogos::MessageBox(QStringLiteral("Para a agência selecionada esta rotina não está disponível."), QStringLiteral("Atenção (Status NFS-e)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    TFrm_Cad_NFSE_Situacao janela(db, &tela);
    if (janela.vazio()) {
        Dialogos::MessageBox(QStringLiteral("Todas as NFS-e ENVIADAS estão devidamente atualizadas!\r\rNão é necessário realizar este procedimento."),
                             QStringLiteral("Atenção (Situação NFS-e)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    janela.exec();
    // Only the reply text is available here, so the request pane is left empty. If the window
    // received no reply, the panes keep their earlier contents.
    if (!janela.UltimaResposta.isEmpty()) {
        ResultadoNFSe r;
        r.respostaBruta = janela.UltimaResposta.toUtf8();
        MostrarComunicacaoNFSe(tela, r);
    }
    tela.BtnExecutaPesquisa->click();
}

// Connects the screen's operations to their implementations by filling the shared table. It has to
// run before the screen uses an entry; a later call just assigns the same functions again.
void InstalarOperacoesProvedorNFSe()
{
    OperacoesNFSe &op = OperacoesRegistroNFSe();
    op.AtualizarSituacao = AtualizarSituacaoNFSe;
    op.ConsultarNFSe = ConsultarNFSeRegistro;
    op.ConsultaPeriodo = ConsultaPeriodoRegistro;
    op.ConsultarSituacao = ConsultarSituacaoRegistro;
    op.Consultar = ConsultarLoteRegistro;
    op.CancelarNFSe = CancelarNFSeRegistro;
    op.CancelarSelecionadas = CancelarSelecionadasRegistro;
    op.ExcluirLote = ExcluirLoteRegistro;
    op.EnviarUnica = EnviarUnicaNFSe;
    op.EnviarTodos = EnviarTodosNFSe;
}
