#pragma once

#include "nfse/provedor/ProvedorNFSe.h"

#include <QList>
#include <QString>

class QSqlDatabase;
class TFrm_Cad_NFSE;

// The states a note can be sent from.
inline constexpr char CondicaoPendenteNFSe[] =
    "((NF_SITUACAO = 'AGUARDANDO') OR (NF_SITUACAO = 'NAO RECEB') OR (NF_SITUACAO = 'ERRO'))";

// One batch numbered and signed: its numbers are committed before it is sent.
struct LoteNFSe
{
    int lote = 0;
    QList<int> codigos;  // NF_CODIGO in RPS order
    QList<RpsAbrasf> rps;
    QByteArray xml;      // signed and schema-checked
};

// Why the note (an NFSE row by column) cannot go in a batch: its service item
// or an element the schema requires of its taker (ProblemaRps); empty when it can.
QString ProblemaNotaNFSe(const QVariantMap &nota, const ConfiguracaoNFSe &configuracao, const ProvedorNFSe &provedor);
// The notes of `codigos` that can go, in their order; a line in `recusas` for
// each of the others.
QList<int> SeparaNotasProntas(const QSqlDatabase &db, const ConfiguracaoNFSe &configuracao, const ProvedorNFSe &provedor,
                              const QList<int> &codigos, QStringList &recusas);

// Builds and signs the batch of `codigos` with the agency's next numbers and,
// only when that succeeded, writes NF_RPS / NF_LOTE and moves NC_PROXIMORPS /
// NC_PROXIMOLOTE in one transaction. Each note is claimed there only while it
// is still pending with the state, RPS and batch it was read with, before the
// counters move; a note another workstation took (or holds) leaves the batch
// and goes into `tomadas`, and the batch is built again with the rest. The
// same when another workstation took the numbers meanwhile. A taker's UF
// taken from its municipality code is written with the numbers. Empty with
// `erro` when the batch could not be made (a note that cannot go refuses the
// whole batch here), and with `erro` empty when no note was left: then no
// number was taken.
std::optional<LoteNFSe> NumerarLoteNFSe(const QSqlDatabase &db, const ConfiguracaoNFSe &configuracao, ProvedorNFSe &provedor,
                                        const QList<int> &codigos, QString *erro, QList<int> *tomadas = nullptr);

// The line that names a note another workstation took.
QString NotaTomadaNFSe(int codigo);

// What sending one batch gave.
struct EnvioLoteNFSe
{
    bool aceito = false;   // every note recorded as sent
    bool erro = false;     // the notes were marked "ERRO"
    bool semProtocolo = false;  // answered with neither protocol nor message: `resultado.mensagem` says so
    ResultadoNFSe resultado;
    QStringList arquivosNotas;  // the note files the batch query wrote or replaced, for the DANFSE
    QList<int> tomadas;  // notes that another workstation changed after the numbering: not sent
};

// Sends the numbered batch and records the reply in one transaction, begun
// before the send by holding the notes that still carry the batch's numbers
// (the others leave it, into `tomadas`, and it is signed again without them;
// nothing is sent when none is left): accepted
// → "ENVIADA" with protocol and reception time (and, when `consultarAposEnvio`,
// the issued notes matched by RPS); a transport failure or an unreadable reply
// → "ERRO"; a refusal by the municipality changes nothing.
EnvioLoteNFSe EnviarLoteNFSe(const QSqlDatabase &db, ProvedorNFSe &provedor, const LoteNFSe &lote, bool consultarAposEnvio);

// Notes in "ERRO" that already carry an RPS number may have reached the
// municipality before a time-out: each is asked for by its RPS, and one the
// municipality issued is recorded as sent (and leaves `codigos`) while the
// record is still in "ERRO" with that RPS; one another workstation changed
// meanwhile goes into `tomadas`. Each note file the answers wrote or
// replaced goes into `arquivosNotas`, for its DANFSE, whether or not a record
// took it. False with `erro` when the municipality could not be asked.
bool ConferirNotasComErro(const QSqlDatabase &db, ProvedorNFSe &provedor, QList<int> &codigos, QStringList &arquivosNotas,
                          QString *erro, QList<int> *tomadas = nullptr);

// The registry's sending: "UNICA" the current note, "LOTE" every listed note.
void GerarEnviarLotesNFSe(TFrm_Cad_NFSE &tela, const QString &modo);
void EnviarUnicaNFSe(TFrm_Cad_NFSE &tela);
void EnviarTodosNFSe(TFrm_Cad_NFSE &tela);
// "Atualizar Situação": the status refresh window over the sent batches.
void AtualizarSituacaoNFSe(TFrm_Cad_NFSE &tela);

struct RespostaIPM;
// The own-layout municipality's accepted answer recorded on the note in one
// transaction, every value bound: NF_RPS only when the number is numeric,
// "CANCELADA" for exactly "Cancelada" or a cancellation (which also frees
// the note's owner receipts). A value longer than its column is reported
// (std::runtime_error), never cut.
void RegistrarRespostaIPM(const QSqlDatabase &db, int codigo, const RespostaIPM &resposta, bool cancelamento = false);
// The own-layout runs: "UNICA" the current note, "LOTE" every listed note,
// each written to its file, uploaded and its answer recorded. A refusal ends
// the run; an answer that cannot be read ends it with nothing recorded.
enum class OperacaoIPM { Emitir, Cancelar, Consultar };
void ExecutarNFSeIPM(TFrm_Cad_NFSE &tela, const ConfiguracaoNFSe &configuracao, OperacaoIPM operacao, const QString &modo);

// Puts an exchange on the "Comunicação" pages.
void MostrarComunicacaoNFSe(TFrm_Cad_NFSE &tela, const ResultadoNFSe &resultado);
