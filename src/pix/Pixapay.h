#pragma once

#include "pix/ProvedorCobranca.h"
#include "platform/http/PostHttp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

class ValorJson;

// One account's provider settings: the main account (0, CF_PIX_* of
// CONFIGURACOES) or a further one (its CC_CODIGO, CC_PIX_*), or credentials
// typed on a screen (`conta` SemConta: nothing is cached for them).
struct CredenciaisPixapay
{
    static constexpr int SemConta = -1;

    int conta = SemConta;
    QString Email;
    QString Senha;
    QString SistemaIdpk;
    qint64 EmpresaIdpk = 0;
    qint64 FilialIdpk = 0;  // 0: none
    bool Producao = true;   // a non-zero PIX_TIPO_API
};

// Reads the settings of account `conta` (0 the main one), bound by its code.
Desfecho LerCredenciaisPixapay(int conta, CredenciaisPixapay &credenciais);

// Limits of every provider request, and certificates trusted besides the
// system's (only a local test server's own).
struct RedePixapay
{
    int limiteConexaoMs = 15000;
    int limiteInatividadeMs = 30000;
    int limiteTotalMs = 90000;
    QString arquivoCa;
};
void DefinirRedePixapay(const RedePixapay &rede);

// The Pixapay REST client. Addresses come from Velquora.ini, section
// [PIXAPAY]: ApiProducao, ApiSandbox, PainelProducao, PainelSandbox (https,
// or http to this machine only). The token is cached in the account's own
// row with the day it was obtained and its environment: one login per
// account, environment and day; a 401 drops it, logs in once and repeats the
// request once.
class TPixapay : public ProvedorCobranca
{
public:
    explicit TPixapay(const CredenciaisPixapay &credenciais);

    Desfecho Login() override;
    Desfecho CriarCobrancaPix(const DadosCobranca &dados, TRetornaPix &retorno) override;
    Desfecho CriarBoleto(const DadosCobranca &dados, TRetornoBoleto &retorno) override;
    Desfecho ListarPixLiquidados(const QDateTime &DataDe, TRetornaPixList &lista) override;
    Desfecho ListarBoletosLiquidados(const QString &Situacao, const QDateTime &DataDe, TRetornaBoletoList &lista) override;
    Desfecho CancelarPix(qint64 Idpk, QString &Resposta) override;
    Desfecho CancelarBoleto(qint64 Idpk, QString &Resposta) override;
    Desfecho AbrirPainel() override;

    // The dashboard's address (it carries the password: never log it).
    Desfecho EnderecoPainel(QString &endereco) const;

    static inline const QString Secao = QStringLiteral("PIXAPAY");
    static inline const QString CaminhoLogin = QStringLiteral("/api/v1/Login/Logar");
    // How a request carries the token.
    static inline const QByteArray CabecalhoToken = QByteArrayLiteral("Authorization");
    static inline const QByteArray EsquemaToken = QByteArrayLiteral("Bearer ");

private:
    // Sends and keeps what went and came back, for the log of a failure.
    Http::Resposta Trocar(const Http::Pedido &pedido);
    // Runs an operation and logs its failure, secrets masked.
    template <typename Operacao>
    Desfecho Registrar(const QString &operacao, Operacao executar);
    Desfecho BaseApi(QString &base) const;
    Desfecho ObterToken();
    void GuardarToken(const QString &token) const;
    Desfecho Requisitar(Http::Metodo metodo, const QString &caminho, const QByteArray &corpo, bool criacao,
                        QByteArray &resposta);
    Desfecho RequisitarJson(Http::Metodo metodo, const QString &caminho, const QByteArray &corpo, bool criacao,
                            ValorJson &json);
    // A charge created by a POST of `corpo` to `caminho`. When the answer's
    // first record says "sucesso", each member takes the record's text of its
    // name; any other status is the provider's refusal, whose text
    // `lerRecusa` reads from the record into `recusa`.
    using MembrosCriacao = std::initializer_list<std::pair<const char *, QString *>>;
    Desfecho Criar(const QString &caminho, const QByteArray &corpo, MembrosCriacao membros, QString &recusa,
                   const std::function<Desfecho(const ValorJson &registro, QString &texto)> &lerRecusa);
    Desfecho Cancelar(const QString &tipo, qint64 Idpk, QString &Resposta);
    QString Filial() const;

    CredenciaisPixapay m_credenciais;
    QString m_token;
    QStringList m_segredos;  // the password and every token seen
    QString m_enviado;
    QString m_recebido;
};
