#pragma once

#include "platform/core/Currency.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the payment provider's operations give back. Every operation returns
// its outcome with the reason of a failure; the client shows nothing, its
// callers show `mensagem`. No message ever holds the password or the token.
enum class MotivoFalha {
    Nenhum,
    Configuracao,   // a missing setting or address: nothing was sent
    Conexao,        // no connection (refused, unknown host, no link in time)
    Certificado,    // the server's certificate could not be verified
    TempoEsgotado,  // connected, then no whole answer in time
    SemResposta,    // a create with no answer: the charge may exist
    Transporte,     // the connection broke
    StatusHttp,     // an answer with an HTTP error status
    NaoJson,        // an answer that is no JSON
    MembroAusente,  // a member the client reads is missing or of the wrong kind
    Recusa,         // the provider refused (its own text)
};

struct Desfecho
{
    MotivoFalha motivo = MotivoFalha::Nenhum;
    QString mensagem;  // Portuguese, for the caller to show
    int status = 0;    // the HTTP status when one came

    bool ok() const { return motivo == MotivoFalha::Nenhum; }
    static Desfecho Falha(MotivoFalha motivo, const QString &mensagem, int status = 0) { return {motivo, mensagem, status}; }
};

// A Pix charge: filled by a create (identifier, kind, links, hash,
// description, key, sharing) or a list (identifier, payer, amounts, status,
// dates). Texts as the provider sent them; amounts exact.
struct TRetornaPix
{
    QString PixTipo;
    QString Idpk;
    QString LinkUrl;
    QString Hash;
    QString Descricao;
    QString Chave;
    QString Status;  // a refused create: the provider's text
    QString SacadoNome;
    Currency Valor;
    QString PagamentoData;
    QString Vencimento;
    Currency ValorRecebido;
    QString LinkCompartilhamento;
    QString Compartilhado;
};

struct TRetornoBoleto
{
    QString Chave;
    QString Idpk;
    QString LinkUrl;
    QString Status;  // a refused create: the provider's text
    QString SacadoNome;
    Currency Valor;
    Currency ValorRecebido;
    QString DataPagamento;
    QString Vencimento;
    QString LinkCompartilhamento;
    QString Compartilhado;
};

// A complete read of settled charges and the end of the period actually
// asked for (null when the request carried no dates). Whoever applies the
// records records that end as the start of the next read.
struct TRetornaPixList
{
    QList<TRetornaPix> itens;
    QDateTime pagamentoAte;
};

struct TRetornaBoletoList
{
    QList<TRetornoBoleto> itens;
    QDateTime pagamentoAte;
};

// The payer and the charge, as a create sends them. `NumeroDocumento` is a
// boleto's only; the notification fields go only with `CompartilharPor`.
struct DadosCobranca
{
    QString SacadoNome;
    QString SacadoCnpjCpf;
    QString Endereco;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cep;
    QString Cidade;
    QString Uf;
    QString Pais;
    QString Email;
    QString Telefone;
    QString NumeroDocumento;
    Currency Valor;
    QString Vencimento;
    QString Referencia;
    QString Instrucao;
    QString DescontoTipo;
    Currency DescontoValor;
    Currency JurosMensal;
    Currency Multa;
    QString CompartilharPor;
    QString TemplateId;
    QString EmailAssunto;
    QString Mensagem;
    QString FinEmail;
    QString FinEmailReplyTo;
    QString FinEmailBcc;
};

// The boleto situations the settled list filters on.
inline const QString SituacaoLiquidado = QStringLiteral("LIQUIDADO");
inline const QString SituacaoLiquidadoPix = QStringLiteral("LIQUIDADO PIX");

// The payment provider as collection, return and finance use it, bound to
// one account's credentials and environment.
class ProvedorCobranca
{
public:
    virtual ~ProvedorCobranca() = default;

    // Logs in anew (the connection test); the token stays inside.
    virtual Desfecho Login() = 0;
    virtual Desfecho CriarCobrancaPix(const DadosCobranca &dados, TRetornaPix &retorno) = 0;
    virtual Desfecho CriarBoleto(const DadosCobranca &dados, TRetornoBoleto &retorno) = 0;
    // Charges paid from `DataDe` to now. A read that fails part-way gives
    // the failure and no records.
    virtual Desfecho ListarPixLiquidados(const QDateTime &DataDe, TRetornaPixList &lista) = 0;
    virtual Desfecho ListarBoletosLiquidados(const QString &Situacao, const QDateTime &DataDe, TRetornaBoletoList &lista) = 0;
    // `Resposta` is the provider's answer text; "erro" is a refusal.
    virtual Desfecho CancelarPix(qint64 Idpk, QString &Resposta) = 0;
    virtual Desfecho CancelarBoleto(qint64 Idpk, QString &Resposta) = 0;
    // Opens the provider's dashboard, logged in, in the user's browser.
    virtual Desfecho AbrirPainel() = 0;
};
