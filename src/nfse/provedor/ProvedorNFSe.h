#pragma once

#include "nfse/provedor/CertificadoA1.h"
#include "nfse/provedor/RespostaAbrasf.h"
#include "nfse/provedor/RpsAbrasf.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ConfiguracaoNFSe;

// What an exchange with the municipality is doing, for the status window.
enum class EstadoNFSe { Ocioso, Enviando, Consultando, Cancelando, EnviandoEmail };
// Told at every change of state; the program installs the status window here.
std::function<void(EstadoNFSe)> &AvisoEstadoNFSe();

// Why an operation gave no usable answer, or none at all.
enum class MotivoNFSe {
    Nenhum,        // answered (the municipality's messages may still refuse)
    Configuracao,  // settings, address or provider missing
    Certificado,   // the A1 file: missing, password, format, validity
    Esquema,       // the request failed the provider's schema
    Conexao,       // no connection, TLS, or the connection broke
    SemResposta,   // a limit ran out with no answer
    Http,          // an HTTP status other than 2xx
    Falha,         // a SOAP fault
    Ilegivel,      // an answer that could not be read
};

// One operation's result: its reason, the municipality's reading and the
// raw exchange for the screen's "Comunicação" pages.
struct ResultadoNFSe
{
    MotivoNFSe motivo = MotivoNFSe::Nenhum;
    QString mensagem;  // the reason in the user's words, empty when answered
    RespostaAbrasf resposta;
    QByteArray pedido;
    QByteArray respostaBruta;
    QString arquivoResposta;  // where the reply was saved, when it was

    bool respondeu() const { return motivo == MotivoNFSe::Nenhum; }
    // Answered with no refusal among the messages.
    bool aceito() const { return respondeu() && resposta.mensagens.isEmpty() && resposta.falhaSoap.isEmpty(); }
    // The reason, or the municipality's messages.
    QString texto() const;
};

// A note loaded from its saved XML file.
struct NotaNFSeXml
{
    QString arquivo;
    QString numero, codigoVerificacao, rpsNumero, rpsSerie, rpsTipo;
    QDateTime dataEmissao;
    QByteArray xml;  // the file as saved, for the printed form
};
// Reads an issued NFS-e (or a signed RPS) file; empty with `erro` set when it cannot.
std::optional<NotaNFSeXml> CarregarXmlNota(const QString &arquivo, QString *erro = nullptr);

// A municipality's web service as the registry uses it. Every operation runs
// on the calling thread for signing and on a worker thread for the call,
// keeping the windows painted meanwhile.
class ProvedorNFSe
{
public:
    virtual ~ProvedorNFSe() = default;

    virtual QString nome() const = 0;
    virtual const PeculiaridadesProvedor &peculiaridades() const = 0;

    // The signed, schema-checked batch; empty with `erro` when it cannot be made.
    virtual QByteArray MontarLote(int lote, const QList<RpsAbrasf> &rps, QString *erro, MotivoNFSe *motivo) = 0;
    virtual ResultadoNFSe TransmitirLote(int lote, const QByteArray &loteAssinado) = 0;
    // The 2.04 batch query: situation, and the notes once processed.
    virtual ResultadoNFSe ConsultarLote(const QString &protocolo) = 0;
    virtual ResultadoNFSe ConsultarNotaPorRps(int numero, const QString &serie, int tipo) = 0;
    // The notes issued in the period (2.04 takes the period or a number, not both).
    virtual ResultadoNFSe ConsultarNotasPorPeriodo(const QDate &inicio, const QDate &fim) = 0;
    virtual ResultadoNFSe CancelarNota(const QString &numeroNfse, const QString &codigoCancelamento) = 0;
    // Keeps each issued note of a reply as its file and names it in `arquivo`:
    // one file per provider (CNPJ), number and RPS, written when the note has
    // none yet, then replaced only by a fuller copy (`SubstituiNotaGuardada`).
    // A note stored under the older name (its number alone) is taken only
    // when its content shows this provider, number and RPS; a file that holds
    // another note is neither reused nor replaced. Called where a record gets
    // its note; a query from the screen only shows its reply. Returns each
    // file it wrote or replaced, whose DANFSE is then out of date.
    virtual QStringList GuardarNotas(ResultadoNFSe &resultado) = 0;
};

// Whether `nova` may replace the stored note `guardada`: another text of the
// same number holding each of its values (element or attribute by the path of
// local names, text trimmed) at least as many times.
bool SubstituiNotaGuardada(const QByteArray &guardada, const QByteArray &nova);

// The agency's NFS-e folder: NC_PASTAARQUIVOS (empty: "NFSE" beside the executable).
QString PastaRaizArquivosNFSe(const ConfiguracaoNFSe &configuracao);
// Where a provider's files go: the agency's NFS-e folder, a folder per month.
QString PastaArquivosNFSe(const ConfiguracaoNFSe &configuracao, const QDate &mes);
// Writes the file whole (temporary name, then renamed); false when it could not.
bool GravarArquivoNFSe(const QString &arquivo, const QByteArray &conteudo);

// The agency's provider from its settings: the municipality's provider and
// addresses from the data file (an agency file of the same form beside
// Velquora.ini fills or replaces entries), the certificate read and checked.
// Empty with the reason when something is missing; no number has been taken.
struct CarregamentoProvedor
{
    std::unique_ptr<ProvedorNFSe> provedor;
    MotivoNFSe motivo = MotivoNFSe::Nenhum;
    QString mensagem;
};
CarregamentoProvedor CarregarProvedorNFSe(const ConfiguracaoNFSe &configuracao, const QDateTime &agora);
