/*
 * Talks to the Pixapay web API: logs in, creates and cancels Pix charges and boletos, lists the
 * paid ones and opens the dashboard. A public operation runs inside Registrar, which logs a
 * failure with its last exchange, secrets masked; the dashboard calls stay outside it. Beneath it,
 * Requisitar finds the base address, obtains a token from memory, the database or a new login,
 * sends through Trocar and lets Classificar turn the transport result into a Desfecho. Creates and
 * lists add JSON reading on top, and a missing field is an error there. Network settings are
 * shared by the whole process.
 */
#include "pix/Pixapay.h"

#include "common/data/BancoPrincipal.h"
#include "common/library/ArquivosIni.h"
#include "common/library/Segredos.h"
#include "pix/LoginDashPixapay.h"
#include "pix/ValidacaoCobranca.h"
#include "platform/core/FormatosProcesso.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/json/EscritorJson.h"
#include "platform/json/LeitorJson.h"
#include "platform/log/Diagnostico.h"
#include "platform/log/Mascaramento.h"
#include "platform/ui/AreaTrabalho.h"

#include <QUrl>

#include <iterator>

namespace {

// One copy for the process, built on first use. PedidoPixapay reads it for each request it builds,
// so a change made through DefinirRedePixapay applies from the next request on.
RedePixapay &Rede()
{
    static RedePixapay rede;
    return rede;
}

// Page sizes sent as qtde_registros. LerPaginas also compares each page with them to recognise the
// last one, so the provider has to honour the number asked for.
constexpr int PaginaPix = 96;
constexpr int PaginaBoleto = 50;

QString Ambiente(bool producao)
{
    return producao ? QStringLiteral("Produção") : QStringLiteral("Sandbox");
}

// A base address from the settings: https, or http to this machine only.
Desfecho EnderecoConfigurado(const QString &chave, const QString &oque, bool producao, QString &base)
{
    base = LerIniSistema(TPixapay::Secao, chave).trimmed();
    // The paths appended later begin with a slash, so trailing ones are dropped here to avoid a
    // double slash. A value made of slashes alone becomes empty and is reported as not configured.
    while (base.endsWith(u'/'))
        base.chop(1);
    if (base.isEmpty())
        return Desfecho::Falha(MotivoFalha::Configuracao,
                               QStringLiteral("Endereço %1 da Pixapay (%2) não configurado: informe a chave %3 da seção [%4] do "
                                              "Velquora.ini.")
                                   .arg(oque, Ambiente(producao), chave, TPixapay::Secao));
    if (!Http::EnderecoPermitido(QUrl(base)))
        return Desfecho::Falha(MotivoFalha::Configuracao,
                               QStringLiteral("Endereço %1 da Pixapay (%2) inválido na chave %3 da seção [%4] do Velquora.ini: "
                                              "use https.")
                                   .arg(oque, Ambiente(producao), chave, TPixapay::Secao));
    return {};
}

// The result is pasted straight into a query string, so the space between date and time is written
// as %20.
QString DataHoraConsulta(const QDateTime &momento)
{
    return momento.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")).replace(u' ', QStringLiteral("%20"));
}

// The time of day is dropped, so a range built from two of these covers whole days.
QString DataConsulta(const QDateTime &momento)
{
    return momento.date().toString(QStringLiteral("dd-MM-yyyy"));
}

Desfecho Ausente(const QString &membro)
{
    return Desfecho::Falha(MotivoFalha::MembroAusente,
                           QStringLiteral("A resposta da Pixapay não traz o campo \"%1\".").arg(membro));
}

// Reads one text member into `destino`; a missing member fails.
bool LerTexto(const ValorJson &objeto, const QString &nome, QString &destino, Desfecho &desfecho)
{
    // Being present is the one thing required; the member's type is not checked here. On failure
    // destino keeps its earlier value and the outcome names the field.
    const ValorJson *valor = objeto.membro(nome);
    if (!valor) {
        desfecho = Ausente(nome);
        return false;
    }
    destino = valor->comoTexto();
    return true;
}

// An amount: a number (or a numeric text) kept exactly; null is zero.
bool LerMoeda(const ValorJson &objeto, const QString &nome, Currency &destino, Desfecho &desfecho)
{
    const ValorJson *valor = objeto.membro(nome);
    if (!valor) {
        desfecho = Ausente(nome);
        return false;
    }
    if (valor->ehNulo()) {
        destino = {};
        return true;
    }
    // Text or numbers that cannot be read as an amount fail with the same kind as a missing field,
    // and the message tells the two apart.
    const std::optional<Currency> moeda = valor->comoMoeda();
    if (!moeda) {
        desfecho = Desfecho::Falha(MotivoFalha::MembroAusente,
                                   QStringLiteral("A resposta da Pixapay traz no campo \"%1\" um valor inválido.").arg(nome));
        return false;
    }
    destino = *moeda;
    return true;
}

// Builds one body for both kinds of charge, which differ in more than the prefix. Pix sends the
// CPF/CNPJ and the CEP as digits alone, while a boleto sends them as stored; a boleto also has
// double quotes removed from the street address.
QByteArray CorpoCobranca(const DadosCobranca &d, bool boleto)
{
    // Most names are made from this prefix: the payer's name goes out as fmp_sacado_nome for Pix
    // and as fmb_sacado_nome for a boleto.
    const QString p = boleto ? QStringLiteral("fmb_") : QStringLiteral("fmp_");
    EscritorJson j;
    j.abrirObjeto()
        .texto(p + QStringLiteral("sacado_nome"), d.SacadoNome)
        .texto(p + QStringLiteral("sacado_cnpj_cpf"), boleto ? d.SacadoCnpjCpf : SomenteDigitos(d.SacadoCnpjCpf))
        .texto(p + QStringLiteral("sacado_endereco"), boleto ? QString(d.Endereco).remove(u'"') : d.Endereco)
        .texto(p + QStringLiteral("sacado_endereco_numero"), d.Numero)
        .texto(p + QStringLiteral("sacado_endereco_complemento"), d.Complemento)
        .texto(p + QStringLiteral("sacado_bairro"), d.Bairro)
        .texto(p + QStringLiteral("sacado_cep"), boleto ? d.Cep : SomenteDigitos(d.Cep))
        .texto(p + QStringLiteral("sacado_cidade"), d.Cidade)
        .texto(p + QStringLiteral("sacado_uf"), d.Uf)
        // These three keep the Pix prefix on a boleto too.
        .texto(QStringLiteral("fmp_sacado_pais"), d.Pais)
        .texto(QStringLiteral("fmp_email"), d.Email)
        .texto(QStringLiteral("fmp_telefone"), d.Telefone);
    // The notification block goes along when a sharing channel is set, the same condition under
    // which Compartilhamento adds its query parameters; the two must stay in step. Its last three
    // closings end the second tag, the tag list and the block, so the fields after it land in the
    // main object again.
    if (!d.CompartilharPor.isEmpty()) {
        j.abrirObjeto(QStringLiteral("notificacao"))
            .texto(QStringLiteral("fin_email"), d.FinEmail)
            .texto(QStringLiteral("fin_email_bcc"), d.FinEmailBcc)
            .texto(QStringLiteral("fin_email_reply_to"), d.FinEmailReplyTo)
            .abrirLista(QStringLiteral("tags"))
            .abrirObjeto()
            .texto(QStringLiteral("nome"), QStringLiteral("email_assunto"))
            .texto(QStringLiteral("valor"), d.EmailAssunto)
            .fechar()
            .abrirObjeto()
            .texto(QStringLiteral("nome"), QStringLiteral("mensagem"))
            .texto(QStringLiteral("valor"), d.Mensagem)
            .fechar()
            .fechar()
            .fechar();
    }
    j.moeda(p + QStringLiteral("valor"), d.Valor)
        .texto(p + QStringLiteral("vencimento"), d.Vencimento)
        .texto(p + QStringLiteral("referencia"), d.Referencia)
        .texto(p + QStringLiteral("instrucao"), d.Instrucao)
        .texto(p + QStringLiteral("desconto_tipo"), d.DescontoTipo);
    if (boleto)
        j.texto(QStringLiteral("fmb_numero_documento"), d.NumeroDocumento);
    j.moeda(p + QStringLiteral("desconto_valor"), d.DescontoValor)
        .moeda(p + QStringLiteral("juros_mensal"), d.JurosMensal)
        .moeda(p + QStringLiteral("multa"), d.Multa)
        .fechar();
    return j.json().toUtf8();
}

// The text starts with "&", so it has to follow a query that already has a parameter. Channel "x"
// with template "7" gives "&compartilhar_por=x&template_id=7". A template without a channel is
// ignored.
QString Compartilhamento(const DadosCobranca &d)
{
    if (d.CompartilharPor.isEmpty())
        return {};
    QString query = QStringLiteral("&compartilhar_por=") + d.CompartilharPor;
    if (!d.TemplateId.isEmpty())
        query += QStringLiteral("&template_id=") + d.TemplateId;
    return query;
}

// The transport's outcome in the client's terms. A create whose request may
// have reached the provider and got no answer is "sem resposta": the charge
// may exist, so no caller may take it for a refusal.
Desfecho Classificar(const Http::Resposta &r, bool criacao)
{
    using Http::Falha;
    switch (r.falha) {
    case Falha::Nenhuma:
        // No transport failure is not yet success: a status outside 200 to 299 falls into the
        // Status case and is reported with its number.
        if (r.status >= 200 && r.status < 300)
            return {};
        [[fallthrough]];
    case Falha::Status:
        return Desfecho::Falha(MotivoFalha::StatusHttp, QStringLiteral("A Pixapay respondeu com o status HTTP %1.").arg(r.status),
                               r.status);
    case Falha::Endereco:
        return Desfecho::Falha(MotivoFalha::Configuracao, QStringLiteral("Endereço da Pixapay inválido."));
    case Falha::Conexao:
    // These failures count as happening before the request was delivered, so even a create gets
    // the plain connection error and not the "may exist" warning.
    case Falha::TempoConexao:
        return Desfecho::Falha(MotivoFalha::Conexao, QStringLiteral("Não foi possível conectar à Pixapay: %1.").arg(r.erro));
    case Falha::Certificado:
        return Desfecho::Falha(MotivoFalha::Certificado,
                               QStringLiteral("O certificado do servidor da Pixapay não pôde ser verificado: %1.").arg(r.erro));
    case Falha::TempoInatividade:
    case Falha::TempoTotal:
    case Falha::Transporte:
        // This test comes before the two ordinary outcomes so that a create which stalled, timed
        // out or was cut off reports SemResposta in all three cases.
        if (criacao)
            return Desfecho::Falha(MotivoFalha::SemResposta,
                                   QStringLiteral("Sem resposta da Pixapay (%1). A cobrança pode ter sido criada: confira no "
                                                  "painel da Pixapay antes de gerá-la de novo.")
                                       .arg(r.erro));
        if (r.falha == Falha::Transporte)
            return Desfecho::Falha(MotivoFalha::Transporte,
                                   QStringLiteral("A comunicação com a Pixapay foi interrompida: %1.").arg(r.erro));
        return Desfecho::Falha(MotivoFalha::TempoEsgotado, QStringLiteral("A Pixapay não respondeu a tempo: %1.").arg(r.erro));
    }
    return {};
}

// Builds a request without sending it. The body is used for Post alone, so other methods may pass
// anything there, and the endereco must already be complete, query included.
Http::Pedido PedidoPixapay(Http::Metodo metodo, const QString &endereco, const QByteArray &corpo, const QString &token)
{
    const RedePixapay &rede = Rede();
    Http::Pedido pedido;
    pedido.metodo = metodo;
    pedido.endereco = endereco.toUtf8();
    if (metodo == Http::Metodo::Post) {
        pedido.corpo = corpo;
        pedido.tipoConteudo = QByteArrayLiteral("application/json; charset=utf-8");
    }
    // The login passes an empty token, because it is the call that obtains one, and so goes out
    // without the authorization header.
    if (!token.isEmpty())
        pedido.cabecalhos.append({TPixapay::CabecalhoToken, TPixapay::EsquemaToken + token.toUtf8()});
    pedido.cabecalhos.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    pedido.limiteConexaoMs = rede.limiteConexaoMs;
    pedido.limiteInatividadeMs = rede.limiteInatividadeMs;
    pedido.limiteTotalMs = rede.limiteTotalMs;
    pedido.arquivoCa = rede.arquivoCa;
    return pedido;
}

// The token columns of the account's row: fixed names chosen here.
struct ColunasToken
{
    QString tabela, token, data, ambiente, filtro;
};

// Account 0 is the general settings table, read without a filter; any other number is a row of
// CONFIGURACOES_COBRANCA. Callers must bind :CONTA exactly when filtro is not empty. SemConta has
// no row of its own, so it has to be ruled out before calling this.
ColunasToken Colunas(int conta)
{
    if (conta == 0)
        return {QStringLiteral("CONFIGURACOES"), QStringLiteral("CF_PIX_TOKEN"), QStringLiteral("CF_PIX_TOKEN_DATA"),
                QStringLiteral("CF_PIX_TOKEN_TIPO_API"), QString()};
    return {QStringLiteral("CONFIGURACOES_COBRANCA"), QStringLiteral("CC_PIX_TOKEN"), QStringLiteral("CC_PIX_TOKEN_DATA"),
            QStringLiteral("CC_PIX_TOKEN_TIPO_API"), QStringLiteral(" where CC_CODIGO = :CONTA")};
}

} // namespace

void DefinirRedePixapay(const RedePixapay &rede)
{
    // The whole set is replaced, so a field left unset in rede returns to its default and does not
    // keep the earlier value.
    Rede() = rede;
}

// Reads one account's login data and environment from the database. An account that isn't found
// leaves the caller's credentials as they were; a password that cannot be deciphered leaves them
// empty.
Desfecho LerCredenciaisPixapay(int conta, CredenciaisPixapay &credenciais)
{
    const QString p = conta == 0 ? QStringLiteral("CF_") : QStringLiteral("CC_");
    SqlQuery q(BancoPrincipal());
    // The same prefix serves all the columns: account 0 reads CF_PIX_EMAIL from CONFIGURACOES,
    // account 7 reads CC_PIX_EMAIL from CONFIGURACOES_COBRANCA where CC_CODIGO is 7.
    q.setSql(QStringLiteral("select %1PIX_EMAIL, %1PIX_SENHA, %1PIX_SISTEMA_IDPK, %1PIX_EMPRESA_IDPK, %1PIX_FILIAL_IDPK, "
                            "%1PIX_TIPO_API from %2%3")
                 .arg(p, Colunas(conta).tabela, Colunas(conta).filtro));
    if (conta != 0)
        q.setParam(QStringLiteral("CONTA"), conta);
    q.open();
    if (q.eof())
        return Desfecho::Falha(MotivoFalha::Configuracao,
                               QStringLiteral("Conta de cobrança %1 não encontrada para a Pixapay.").arg(conta));
    credenciais = {};
    credenciais.conta = conta;
    credenciais.Email = q.asString(p + QStringLiteral("PIX_EMAIL")).trimmed();
    try {
        credenciais.Senha = Segredos::Decifrar(q.asString(p + QStringLiteral("PIX_SENHA")));
    } catch (const Segredos::ErroChave &erro) {
        // The account and e-mail are already filled in by now; they are cleared so that nobody
        // goes on with half a set of credentials.
        credenciais = {};
        return Desfecho::Falha(MotivoFalha::Configuracao, erro.mensagem());
    }
    credenciais.SistemaIdpk = q.asString(p + QStringLiteral("PIX_SISTEMA_IDPK"));
    credenciais.EmpresaIdpk = q.value(p + QStringLiteral("PIX_EMPRESA_IDPK")).toLongLong();
    credenciais.FilialIdpk = q.value(p + QStringLiteral("PIX_FILIAL_IDPK")).toLongLong();
    // Any value but zero selects production. The choice decides the base address and whether a
    // stored token may be reused.
    credenciais.Producao = q.asInteger(p + QStringLiteral("PIX_TIPO_API")) != 0;
    q.close();
    return {};
}

TPixapay::TPixapay(const CredenciaisPixapay &credenciais)
    : m_credenciais(credenciais)
{
    // The password joins the list of texts to mask from the start, because the login body that
    // Trocar records contains it. An empty one offers nothing to mask.
    if (!m_credenciais.Senha.isEmpty())
        m_segredos.append(m_credenciais.Senha);
}

// Sends a request and keeps a text copy of both directions for Registrar. Each call overwrites the
// last, so after a repeated request the log shows the second exchange.
Http::Resposta TPixapay::Trocar(const Http::Pedido &pedido)
{
    // Indexed by the numeric value of Http::Metodo, so the order here must match the enumeration;
    // a new method needs its name added in the same place.
    static const char *metodos[] = {"GET", "POST", "DELETE"};
    m_enviado = QString::fromLatin1(metodos[int(pedido.metodo)]) + u' ' + QString::fromUtf8(pedido.endereco);
    if (!pedido.corpo.isEmpty())
        m_enviado += u'\n' + QString::fromUtf8(pedido.corpo);
    const Http::Resposta resposta = Http::Enviar(pedido);
    // The copy holds the unmasked secrets and must reach the log through MascararSegredos alone.
    m_recebido = QStringLiteral("HTTP %1 %2").arg(resposta.status).arg(resposta.erro);
    // The log copy stops at 4000 bytes of the answer; the caller still receives the complete body.
    if (!resposta.corpo.isEmpty())
        m_recebido += u'\n' + QString::fromUtf8(resposta.corpo.left(4000));
    return resposta;
}

// Runs an operation and logs it if it fails, returning its outcome unchanged. Login can run inside
// another operation, in which case a failed login is logged under both names.
template <typename Operacao>
Desfecho TPixapay::Registrar(const QString &operacao, Operacao executar)
{
    // Without this, an operation that fails before sending, for instance on a missing address,
    // would be logged with the previous operation's exchange.
    m_enviado.clear();
    m_recebido.clear();
    const Desfecho desfecho = executar();
    if (!desfecho.ok()) {
        // What went and came back, every secret masked.
        QString texto = QStringLiteral("Pixapay %1: %2").arg(operacao, desfecho.mensagem);
        // An empty m_enviado means that nothing was sent, and the log then carries the message
        // alone.
        if (!m_enviado.isEmpty())
            texto += QStringLiteral("\nEnviado: ") + m_enviado + QStringLiteral("\nRecebido: ") + m_recebido;
        // The list of secrets is read at this point, after the operation ran, so a token obtained
        // during it is masked as well.
        qCWarning(velqProvedor).noquote() << MascararSegredos(texto, m_segredos);
    }
    return desfecho;
}

Desfecho TPixapay::BaseApi(QString &base) const
{
    return EnderecoConfigurado(m_credenciais.Producao ? QStringLiteral("ApiProducao") : QStringLiteral("ApiSandbox"),
                               QStringLiteral("da API"), m_credenciais.Producao, base);
}

// A zero branch means none was set, and the parameter is left out. The leading "&" means that this
// must follow the first query parameter.
QString TPixapay::Filial() const
{
    return m_credenciais.FilialIdpk != 0 ? QStringLiteral("&filial_idpk=") + QString::number(m_credenciais.FilialIdpk)
                                         : QString();
}

// Exchanges the e-mail and password for a token, then keeps it in memory and, when possible, in
// the account's row. It doesn't look at any token already held, so ObterToken and Requisitar
// decide when a login is needed.
Desfecho TPixapay::Login()
{
    return Registrar(QStringLiteral("Login"), [&]() -> Desfecho {
        QString base;
        Desfecho desfecho = BaseApi(base);
        if (!desfecho.ok())
            return desfecho;
        // Both gaps are collected before failing, so the user reads "o e-mail e a senha" at once
        // and not one after the other.
        QStringList faltam;
        if (m_credenciais.Email.isEmpty())
            faltam << QStringLiteral("o e-mail");
        if (m_credenciais.Senha.isEmpty())
            faltam << QStringLiteral("a senha");
        if (!faltam.isEmpty())
            return Desfecho::Falha(MotivoFalha::Configuracao,
                                   QStringLiteral("Configuração da Pixapay incompleta: informe %1.").arg(faltam.join(QStringLiteral(" e "))));

        EscritorJson corpo;
        corpo.abrirObjeto()
            .texto(QStringLiteral("sistema_idpk"), m_credenciais.SistemaIdpk)
            .texto(QStringLiteral("email"), m_credenciais.Email)
            .texto(QStringLiteral("senha"), m_credenciais.Senha)
            .fechar();
        const Http::Resposta r = Trocar(PedidoPixapay(Http::Metodo::Post, base + CaminhoLogin, corpo.json().toUtf8(), {}));
        // Marked as not a create: a login that gets no answer leaves no charge behind, so the
        // ordinary timeout message fits.
        desfecho = Classificar(r, false);
        if (!desfecho.ok())
            return desfecho;
        QString erro;
        const std::optional<ValorJson> json = LerJson(r.corpo, &erro);
        if (!json || !json->ehObjeto())
            return Desfecho::Falha(MotivoFalha::NaoJson, QStringLiteral("A resposta da Pixapay ao login não é JSON válido."));
        const ValorJson *token = json->membro(QStringLiteral("token"));
        // No token, or an empty one, is a refused login: nothing is cached.
        if (!token || token->tipo() != ValorJson::Tipo::Texto || token->comoTexto().isEmpty())
            return Desfecho::Falha(MotivoFalha::Recusa,
                                   QStringLiteral("A Pixapay recusou o login: confira o e-mail, a senha e o código do sistema."));
        m_token = token->comoTexto();
        // Added to the earlier ones, not put in their place, so a token replaced during this
        // object's life is still masked.
        m_segredos.append(m_token);
        try {
            // Memory already holds the token, so a failure to encrypt it for storage does not
            // spoil the login.
            GuardarToken(m_token);
        } catch (const Segredos::ErroChave &) {
            // Not kept without the key: the next session logs in again.
        }
        return {};
    });
}

// Stores the token with today's date and its environment, the two values ObterToken checks before
// reusing it. An empty token erases the stored one.
void TPixapay::GuardarToken(const QString &token) const
{
    // These credentials belong to no database row, so their token lives in this object alone.
    if (m_credenciais.conta == CredenciaisPixapay::SemConta)
        return;
    const ColunasToken c = Colunas(m_credenciais.conta);
    Transacao transacao(BancoPrincipal());
    SqlQuery q(BancoPrincipal());
    // Table and column names cannot be bound as parameters, so they come from the fixed set in
    // Colunas, while the values are bound. For account 0 there is no filter and the statement
    // updates CONFIGURACOES as a whole.
    q.setSql(QStringLiteral("update %1 set %2 = :TOKEN, %3 = :DATA, %4 = :AMBIENTE%5").arg(c.tabela, c.token, c.data, c.ambiente, c.filtro));
    // Erasing writes a typed null in both the token and the date. Cifrar may throw when the key is
    // not available; the update and the commit are then not reached.
    q.setParam(QStringLiteral("TOKEN"), token.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(Segredos::Cifrar(token)));
    q.setParam(QStringLiteral("DATA"), token.isEmpty() ? QVariant(QMetaType::fromType<QDate>()) : QVariant(Relogio::Hoje()));
    q.setParam(QStringLiteral("AMBIENTE"), m_credenciais.Producao ? 1 : 0);
    if (!c.filtro.isEmpty())
        q.setParam(QStringLiteral("CONTA"), m_credenciais.conta);
    q.execSql();
    transacao.commit();
}

// Makes sure that m_token is filled, trying the cheapest source first: memory, then the account's
// row, then a login. On success the caller can use m_token at once.
Desfecho TPixapay::ObterToken()
{
    if (!m_token.isEmpty())
        return {};
    if (m_credenciais.conta != CredenciaisPixapay::SemConta) {
        const ColunasToken c = Colunas(m_credenciais.conta);
        SqlQuery q(BancoPrincipal());
        q.setSql(QStringLiteral("select %1, %2, %3 from %4%5").arg(c.token, c.data, c.ambiente, c.tabela, c.filtro));
        if (!c.filtro.isEmpty())
            q.setParam(QStringLiteral("CONTA"), m_credenciais.conta);
        q.open();
        // A stored token counts only on the day it was saved and in the same environment, so a
        // sandbox token is not sent to production. The null test keeps a row whose environment was
        // not recorded from being compared as if it held a value.
        if (!q.eof() && q.asDate(c.data) == Relogio::Hoje() && !q.value(c.ambiente).isNull()
            && (q.asInteger(c.ambiente) != 0) == m_credenciais.Producao) {
            try {
                m_token = Segredos::Decifrar(q.asString(c.token));
            } catch (const Segredos::ErroChave &) {
                // A token that cannot be opened is not used: the login says why.
            }
        }
        // A token from the database has to be masked in the log just like one from a login.
        if (!m_token.isEmpty())
            m_segredos.append(m_token);
        q.close();
        // An empty column or a token that could not be deciphered ends up here with nothing in
        // memory, and the login below takes over.
        if (!m_token.isEmpty())
            return {};
    }
    return Login();
}

// Sends an authorized request and hands back the raw body. The caminho starts with a slash and
// carries its whole query; resposta is written on success alone. A create passes criacao as true
// so that a lost answer is not reported as a refusal.
Desfecho TPixapay::Requisitar(Http::Metodo metodo, const QString &caminho, const QByteArray &corpo, bool criacao,
                              QByteArray &resposta)
{
    QString base;
    // The address is settled before the token, so a missing setting is reported without any login
    // attempt.
    Desfecho desfecho = BaseApi(base);
    if (!desfecho.ok())
        return desfecho;
    desfecho = ObterToken();
    if (!desfecho.ok())
        return desfecho;
    Http::Resposta r = Trocar(PedidoPixapay(metodo, base + caminho, corpo, m_token));
    // HTTP 401 means that the request was turned away for its credentials and not carried out,
    // which is why even a create can be repeated here.
    if (r.status == 401) {
        // A token the provider no longer takes: dropped, one new login, one repeat.
        m_token.clear();
        // The stored copy goes before the new login: should that login fail, the next session
        // won't pick up the rejected token from the row.
        GuardarToken({});
        desfecho = Login();
        if (!desfecho.ok())
            return desfecho;
        // The second answer is final. Another 401 goes to Classificar and comes back as a
        // StatusHttp failure, so there is no endless loop of logins.
        r = Trocar(PedidoPixapay(metodo, base + caminho, corpo, m_token));
    }
    desfecho = Classificar(r, criacao);
    if (desfecho.ok())
        resposta = r.corpo;
    return desfecho;
}

// Adds parsing to Requisitar and insists on an object at the root, so callers can look up members
// straight away. The json argument is left alone on any failure.
Desfecho TPixapay::RequisitarJson(Http::Metodo metodo, const QString &caminho, const QByteArray &corpo, bool criacao,
                                  ValorJson &json)
{
    QByteArray resposta;
    const Desfecho desfecho = Requisitar(metodo, caminho, corpo, criacao, resposta);
    if (!desfecho.ok())
        return desfecho;
    QString erro;
    std::optional<ValorJson> lido = LerJson(resposta, &erro);
    if (!lido || !lido->ehObjeto())
        return Desfecho::Falha(MotivoFalha::NaoJson,
                               QStringLiteral("A resposta da Pixapay não é JSON válido%1.")
                                   .arg(erro.isEmpty() ? QString() : QStringLiteral(": ") + erro));
    json = std::move(*lido);
    return {};
}

namespace {

// The first element of a create answer's "registros".
Desfecho PrimeiroRegistro(const ValorJson &json, const ValorJson *&registro)
{
    const ValorJson *registros = json.membro(QStringLiteral("registros"));
    // The checks run in this order because each depends on the one before: the member exists, is a
    // list, has an element, and that element is an object. Failing any of them is reported as a
    // missing "registros".
    if (!registros || !registros->ehLista() || registros->itens().empty() || !registros->itens().front().ehObjeto())
        return Ausente(QStringLiteral("registros"));
    // This points into json and is not a copy, so json must stay alive and unchanged while the
    // record is in use.
    registro = &registros->itens().front();
    return {};
}

Desfecho Recusada(const QString &texto)
{
    return Desfecho::Falha(MotivoFalha::Recusa, texto.isEmpty() ? QStringLiteral("A Pixapay recusou a cobrança.")
                                                                : QStringLiteral("A Pixapay recusou a cobrança: %1").arg(texto));
}

} // namespace

// Shared by both kinds of charge. The caller supplies the table of fields to copy out and a
// function that finds the refusal text, since the two answers keep it in different places.
Desfecho TPixapay::Criar(const QString &caminho, const QByteArray &corpo, MembrosCriacao membros, QString &recusa,
                         const std::function<Desfecho(const ValorJson &registro, QString &texto)> &lerRecusa)
{
    ValorJson json;
    Desfecho desfecho = RequisitarJson(Http::Metodo::Post, caminho, corpo, true, json);
    const ValorJson *registro = nullptr;
    // The second half runs when the request succeeded, and its assignment replaces desfecho, so
    // the return below carries whichever of the two failed.
    if (!desfecho.ok() || !(desfecho = PrimeiroRegistro(json, registro)).ok())
        return desfecho;
    QString status;
    if (!LerTexto(*registro, QStringLiteral("status"), status, desfecho))
        return desfecho;
    // A refusal arrives with a successful HTTP status, so the record's own status decides.
    // Anything other than exactly "sucesso" is taken as refused.
    if (status != QLatin1String("sucesso")) {
        desfecho = lerRecusa(*registro, recusa);
        // When the reason itself cannot be read, the missing-field error is returned in place of
        // the refusal.
        return desfecho.ok() ? Recusada(recusa) : desfecho;
    }
    // The provider has already reported success here, so a missing field in this loop does not
    // mean that the charge was refused. Fields read before the missing one keep their values.
    for (const auto &[nome, membro] : membros)
        if (!LerTexto(*registro, QString::fromLatin1(nome), *membro, desfecho))
            return desfecho;
    return {};
}

Desfecho TPixapay::CriarCobrancaPix(const DadosCobranca &dados, TRetornaPix &retorno)
{
    return Registrar(QStringLiteral("CriarCobrancaPix"), [&]() -> Desfecho {
        // Cleared first, so that a failed attempt doesn't leave an earlier charge's link or key in
        // the result.
        retorno = {};
        const QString caminho = QStringLiteral("/api/v1/FinanceiroMovimento/PixCobranca?empresa_idpk=")
            + QString::number(m_credenciais.EmpresaIdpk) + QStringLiteral("&gerar_pdf=S&gerar_link_compartilhamento=S") + Filial()
            + Compartilhamento(dados);
        // A refused Pix charge says why inside its "mensagem".
        const auto recusa = [](const ValorJson &registro, QString &texto) {
            // The text sits one level down, in mensagem.message. It ends up in retorno.Status,
            // which stays empty when the charge is accepted.
            const ValorJson *mensagem = registro.membro(QStringLiteral("mensagem"));
            Desfecho desfecho;
            if (!mensagem)
                return Ausente(QStringLiteral("mensagem"));
            // The returned flag can be ignored because a missing "message" has already been
            // written into desfecho.
            LerTexto(*mensagem, QStringLiteral("message"), texto, desfecho);
            return desfecho;
        };
        return Criar(caminho, CorpoCobranca(dados, false),
                     {{"fmp_idpk", &retorno.Idpk},
                      {"fmp_pix_tipo", &retorno.PixTipo},
                      {"fmp_link_url", &retorno.LinkUrl},
                      {"fmp_hash", &retorno.Hash},
                      {"fmp_descricao", &retorno.Descricao},
                      {"fmp_chave", &retorno.Chave},
                      {"fmp_link_compartilhamento", &retorno.LinkCompartilhamento},
                      {"compartilhado", &retorno.Compartilhado}},
                     retorno.Status, recusa);
    });
}

// Follows the same path as CriarCobrancaPix, with another endpoint, the fmb_ names and no
// gerar_pdf parameter. Here too retorno.Status holds the refusal text and is empty on success.
Desfecho TPixapay::CriarBoleto(const DadosCobranca &dados, TRetornoBoleto &retorno)
{
    return Registrar(QStringLiteral("CriarBoleto"), [&]() -> Desfecho {
        retorno = {};
        const QString caminho = QStringLiteral("/api/v1/FinanceiroMovimento/Boleto?empresa_idpk=")
            + QString::number(m_credenciais.EmpresaIdpk) + QStringLiteral("&gerar_link_compartilhamento=S") + Filial()
            + Compartilhamento(dados);
        // A refused boleto says why in its own "message".
        const auto recusa = [](const ValorJson &registro, QString &texto) {
            Desfecho desfecho;
            // Unlike Pix, the text is directly on the record, so no nested object is looked up.
            LerTexto(registro, QStringLiteral("message"), texto, desfecho);
            return desfecho;
        };
        return Criar(caminho, CorpoCobranca(dados, true),
                     {{"fmb_idpk", &retorno.Idpk},
                      {"fmb_link_url", &retorno.LinkUrl},
                      {"fmb_chave", &retorno.Chave},
                      {"fmb_link_compartilhamento", &retorno.LinkCompartilhamento},
                      {"compartilhado", &retorno.Compartilhado}},
                     retorno.Status, recusa);
    });
}

namespace {

// Reads a paged list: the first request asks for the total, each one for
// its page; pages follow while their first index does not pass the total.
// `ler` takes one page's "registros"; any failure ends the read.
template <typename Requisitar, typename Ler>
Desfecho LerPaginas(const QString &consulta, int tamanhoPagina, Requisitar requisitar, Ler ler)
{
    // With pages of 50 and a total of 120, requests start at 0, 50 and 100, and the third brings
    // 20 records and ends the read. With a total of exactly 100 the third request is still made,
    // since 100 does not pass the total, and its empty page ends the loop.
    qint64 inicio = 0;
    qint64 total = 0;
    bool primeira = true;
    do {
        const QString caminho = consulta + (primeira ? QStringLiteral("&total_registros=S") : QString())
            + QStringLiteral("&registro_inicial=") + QString::number(inicio) + QStringLiteral("&qtde_registros=")
            + QString::number(tamanhoPagina);
        ValorJson json;
        Desfecho desfecho = requisitar(caminho, json);
        if (!desfecho.ok())
            return desfecho;
        // The total is asked for and read on the first page alone; later pages are not expected to
        // bring it. Without a whole number there, the read fails before any record is handled.
        if (primeira) {
            const ValorJson *t = json.membro(QStringLiteral("total_registros"));
            const std::optional<qint64> n = t ? t->comoInteiro() : std::nullopt;
            if (!n)
                return Ausente(QStringLiteral("total_registros"));
            total = *n;
        }
        const ValorJson *registros = json.membro(QStringLiteral("registros"));
        if (!registros || !registros->ehLista())
            return Ausente(QStringLiteral("registros"));
        // Elements that are not objects are skipped without an error, yet they still count towards
        // the page size checked below.
        for (const ValorJson &registro : registros->itens())
            if (registro.ehObjeto() && !(desfecho = ler(registro)).ok())
                return desfecho;
        // The total is the provider's word; the pages are what it holds. A
        // page short of full (or empty) is the last, whatever total it named.
        if (std::ssize(registros->itens()) < tamanhoPagina)
            break;
        inicio += tamanhoPagina;
        primeira = false;
    } while (inicio <= total);
    return {};
}

} // namespace

// Lists the Pix charges paid from DataDe until now. The result is replaced as a whole on success
// and left empty on failure, so a caller cannot mistake a partial read for a complete one.
Desfecho TPixapay::ListarPixLiquidados(const QDateTime &DataDe, TRetornaPixList &lista)
{
    return Registrar(QStringLiteral("ListarPixLiquidados"), [&]() -> Desfecho {
        lista = {};
        // Taken once before the first page, so all the pages ask for the same period. A moving end
        // could shift records from one page to another.
        const QDateTime ate = Relogio::Agora();
        const QString consulta = QStringLiteral("/api/v1/FinanceiroMovimento/PixCobranca?empresa_idpk=")
            + QString::number(m_credenciais.EmpresaIdpk) + Filial() + QStringLiteral("&status=Liquidado&pagamento_de=")
            + DataHoraConsulta(DataDe) + QStringLiteral("&pagamento_ate=") + DataHoraConsulta(ate);
        // Records gather in a local list, which is handed over once the last page has been read.
        TRetornaPixList lidos;
        const Desfecho desfecho = LerPaginas(
            consulta, PaginaPix,
            [this](const QString &caminho, ValorJson &json) { return RequisitarJson(Http::Metodo::Get, caminho, {}, false, json); },
            [&lidos](const ValorJson &registro) {
                TRetornaPix pix;
                Desfecho d;
                const ValorJson *pagamento = nullptr;
                // The chain stops at the first field that fails, and d then names that field. One
                // bad record ends the whole listing.
                const bool ok = LerTexto(registro, QStringLiteral("fmp_idpk"), pix.Idpk, d)
                    && LerTexto(registro, QStringLiteral("fmp_sacado_nome"), pix.SacadoNome, d)
                    && LerMoeda(registro, QStringLiteral("fmp_valor"), pix.Valor, d)
                    && LerTexto(registro, QStringLiteral("fmp_status"), pix.Status, d)
                    && LerTexto(registro, QStringLiteral("fmp_vencimento"), pix.Vencimento, d)
                    && LerMoeda(registro, QStringLiteral("fmp_cobranca_valor_recebido"), pix.ValorRecebido, d);
                if (!ok)
                    return d;
                // The payment date comes in a nested object, which a charge listed as paid is
                // required to have.
                pagamento = registro.membro(QStringLiteral("pagamento"));
                if (!pagamento || !pagamento->ehObjeto())
                    return Ausente(QStringLiteral("pagamento"));
                if (!LerTexto(*pagamento, QStringLiteral("fmp_pagamento_data"), pix.PagamentoData, d))
                    return d;
                lidos.itens.append(pix);
                return Desfecho{};
            });
        if (!desfecho.ok())
            return desfecho;
        // Tells the caller where the period really ended, which is the moment before the first
        // request and not the time of the answer.
        lidos.pagamentoAte = ate;
        lista = lidos;
        return {};
    });
}

// Lists paid boletos for one of two situations, which need different filters and date formats.
// Other rules follow ListarPixLiquidados: one period for all the pages and an empty list on
// failure.
Desfecho TPixapay::ListarBoletosLiquidados(const QString &Situacao, const QDateTime &DataDe, TRetornaBoletoList &lista)
{
    return Registrar(QStringLiteral("ListarBoletosLiquidados"), [&]() -> Desfecho {
        lista = {};
        const QDateTime ate = Relogio::Agora();
        QString consulta = QStringLiteral("/api/v1/FinanceiroMovimento/Boleto?empresa_idpk=") + QString::number(m_credenciais.EmpresaIdpk)
            + Filial();
        // Stays invalid for any other Situacao. That query goes out without status or dates, and
        // the list then names no end of period.
        QDateTime enviado;
        if (Situacao == SituacaoLiquidado) {
            // This is the percent-encoded form of status=["Liquidado"], equals sign included.
            // Dates go without a time here, so the period covers whole days from DataDe's day
            // through today.
            consulta += QStringLiteral("&status%3D%5B%22Liquidado%22%5D&pagamento_de=") + DataConsulta(DataDe)
                + QStringLiteral("&pagamento_ate=") + DataConsulta(ate);
            enviado = ate;
        } else if (Situacao == SituacaoLiquidadoPix) {
            // Boletos paid through Pix are filtered with the time of day as well, so here the
            // period starts at the exact moment of DataDe.
            consulta += QStringLiteral("&status%3D%5B%22Liquidado%20Pix%22%5D&pagamento_de=") + DataHoraConsulta(DataDe)
                + QStringLiteral("&pagamento_ate=") + DataHoraConsulta(ate);
            enviado = ate;
        }
        TRetornaBoletoList lidos;
        const Desfecho desfecho = LerPaginas(
            consulta, PaginaBoleto,
            [this](const QString &caminho, ValorJson &json) { return RequisitarJson(Http::Metodo::Get, caminho, {}, false, json); },
            [&lidos](const ValorJson &registro) {
                const ValorJson *pago = registro.membro(QStringLiteral("fmb_cobranca_data_pagamento"));
                if (!pago)
                    return Ausente(QStringLiteral("fmb_cobranca_data_pagamento"));
                // A null payment date means that the boleto is not paid yet: it is skipped and the
                // listing goes on. A missing field, tested just above, is a malformed answer and
                // ends it. The test matters most when no status filter was sent.
                if (pago->ehNulo())
                    return Desfecho{};
                TRetornoBoleto boleto;
                Desfecho d;
                const bool ok = LerTexto(registro, QStringLiteral("fmb_idpk"), boleto.Idpk, d)
                    && LerTexto(registro, QStringLiteral("fmb_sacado_nome"), boleto.SacadoNome, d)
                    && LerMoeda(registro, QStringLiteral("fmb_valor"), boleto.Valor, d)
                    && LerTexto(registro, QStringLiteral("fmb_status"), boleto.Status, d)
                    && LerTexto(registro, QStringLiteral("fmb_cobranca_data_pagamento"), boleto.DataPagamento, d)
                    && LerTexto(registro, QStringLiteral("fmb_vencimento"), boleto.Vencimento, d)
                    && LerMoeda(registro, QStringLiteral("fmb_cobranca_valor_recebido"), boleto.ValorRecebido, d);
                if (!ok)
                    return d;
                lidos.itens.append(boleto);
                return Desfecho{};
            });
        if (!desfecho.ok())
            return desfecho;
        lidos.pagamentoAte = enviado;
        lista = lidos;
        return {};
    });
}

// Serves both kinds of charge, with tipo as a segment of the path. Resposta receives the
// provider's text, on a refusal too, and is empty when the request itself failed.
Desfecho TPixapay::Cancelar(const QString &tipo, qint64 Idpk, QString &Resposta)
{
    return Registrar(QStringLiteral("Cancelar"), [&]() -> Desfecho {
        Resposta.clear();
        // For tipo "Boleto", charge 7, company 3 and no branch this gives
        // /api/v1/FinanceiroMovimento/Boleto/7?empresa_idpk=3.
        const QString caminho = QStringLiteral("/api/v1/FinanceiroMovimento/") + tipo + QLatin1Char('/') + QString::number(Idpk)
            + QStringLiteral("?empresa_idpk=") + QString::number(m_credenciais.EmpresaIdpk) + Filial();
        QByteArray corpo;
        // Goes through Requisitar and not RequisitarJson, because the answer is compared as plain
        // text and need not be a JSON object.
        const Desfecho desfecho = Requisitar(Http::Metodo::Delete, caminho, {}, false, corpo);
        if (!desfecho.ok())
            return desfecho;
        Resposta = QString::fromUtf8(corpo);
        // A refusal can come with a successful status and the bare word "erro" as its body. The
        // comparison is exact, so any other text counts as cancelled.
        if (Resposta == QLatin1String("erro"))
            return Desfecho::Falha(MotivoFalha::Recusa, QStringLiteral("A Pixapay recusou o cancelamento da cobrança %1.").arg(Idpk));
        return {};
    });
}

Desfecho TPixapay::CancelarPix(qint64 Idpk, QString &Resposta)
{
    return Cancelar(QStringLiteral("Pix"), Idpk, Resposta);
}

Desfecho TPixapay::CancelarBoleto(qint64 Idpk, QString &Resposta)
{
    return Cancelar(QStringLiteral("Boleto"), Idpk, Resposta);
}

// Puts the address together from the settings and the credentials, without a token or a request to
// the API. On failure endereco is left empty.
Desfecho TPixapay::EnderecoPainel(QString &endereco) const
{
    endereco.clear();
    QString base;
    const Desfecho desfecho = EnderecoConfigurado(m_credenciais.Producao ? QStringLiteral("PainelProducao")
                                                                          : QStringLiteral("PainelSandbox"),
                                                  QStringLiteral("do painel"), m_credenciais.Producao, base);
    if (!desfecho.ok())
        return desfecho;
    TLoginDashPixapay pedido;
    pedido.SetEmail(m_credenciais.Email);
    pedido.SetSenha(m_credenciais.Senha);
    pedido.SetRedirectIdpk(0);
    // Both ends of the period are today, so the dashboard opens on the current day's charges.
    pedido.SetDataInicio(FormatosProcesso::DataCurta(Relogio::Hoje()));
    pedido.SetDataFim(FormatosProcesso::DataCurta(Relogio::Hoje()));
    endereco = EnderecoPainelPixapay(base, pedido);
    return {};
}

// Runs outside Registrar, so a failure comes back to the caller without a log entry, and the
// address with its password is not recorded here.
Desfecho TPixapay::AbrirPainel()
{
    QString endereco;
    const Desfecho desfecho = EnderecoPainel(endereco);
    if (!desfecho.ok())
        return desfecho;
    if (!AreaTrabalho::Abrir(endereco))
        return Desfecho::Falha(MotivoFalha::Transporte, QStringLiteral("Não foi possível abrir o painel da Pixapay no navegador."));
    return {};
}
