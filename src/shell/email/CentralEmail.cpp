/*
 * Stores and reads the SMTP account, passes attachment lists through an INI file, sends messages
 * and supplies the queries on the e-mail log. When sending, EnviarPorSmtp takes the account from
 * ContaSmtpDeEnvio, which decrypts what LerContaSmtp read, and the attachments from the file whose
 * path GravarAnexosIni returned. The account lives in the single row with EC_CODIGO 1. The log
 * count and the log listing share one condition, so equal parameters select the same rows in both.
 */
#include "shell/email/CentralEmail.h"

#include "common/data/BancoPrincipal.h"
#include "common/library/ArquivosIni.h"
#include "common/library/Instalacao.h"
#include "common/library/Segredos.h"
#include "platform/data/SqlQuery.h"
#include "platform/ini/IniFile.h"

#include <QDir>

namespace {

const QString SecaoAnexos = QStringLiteral("Anexos");

// Both date limits are inclusive. The leading space lets the text be appended directly to a
// select; whoever runs it must bind DE, ATE and TIPO.
const QString CondicaoLog = QStringLiteral(" where ce_dataenvio >= :DE and ce_dataenvio <= :ATE and ce_tipo = :TIPO");

} // namespace

// Returns a default account when the row does not exist. The password comes back as stored, still
// encrypted; use ContaSmtpDeEnvio for an account to send with.
Mail::Conta LerContaSmtp(const QSqlDatabase &db)
{
    Mail::Conta conta;
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT * FROM CONFIGURACOES_EMAIL WHERE EC_CODIGO = 1"));
    q.open();
    if (q.eof())
        return conta;
    conta.servidor = q.asString(QStringLiteral("EC_SERVIDOR")).trimmed();
    conta.porta = q.asInteger(QStringLiteral("EC_PORTA"));
    conta.seguranca = Mail::SegurancaDeTexto(q.asString(QStringLiteral("EC_SEGURANCA")));
    conta.usuario = q.asString(QStringLiteral("EC_USUARIO")).trimmed();
    conta.senha = q.asString(QStringLiteral("EC_SENHA"));
    conta.remetente = q.asString(QStringLiteral("EC_REMETENTE")).trimmed();
    return conta;
}

// The password comes from `senhaNova`; conta.senha is ignored. An empty `senhaNova` keeps the
// stored password of an existing row, and `limparSenha` empties it even if a new one was typed.
void GravarContaSmtp(const QSqlDatabase &db, const Mail::Conta &conta, const QString &senhaNova, bool limparSenha)
{
    // Indexed by the numeric value of conta.seguranca, so the order here must follow that enum,
    // and a new enum value needs an entry.
    static const char *seguranca[] = {"NENHUMA", "STARTTLS", "SSL"};
    SqlQuery existe(db);
    existe.setSql(QStringLiteral("SELECT COUNT(*) FROM CONFIGURACOES_EMAIL WHERE EC_CODIGO = 1"));
    existe.open();
    // COUNT(*) returns a row even for an empty table, so no eof test is needed.
    const bool nova = existe.value(0).toInt() == 0;
    const bool trocarSenha = limparSenha || !senhaNova.isEmpty();
    const QString guardada = limparSenha ? QString() : Segredos::Cifrar(senhaNova);

    SqlQuery q(db);
    if (nova)
        q.setSql(QStringLiteral("INSERT INTO CONFIGURACOES_EMAIL (EC_CODIGO, EC_SERVIDOR, EC_PORTA, EC_SEGURANCA, "
                                "EC_USUARIO, EC_SENHA, EC_REMETENTE) VALUES (1, :EC_SERVIDOR, :EC_PORTA, "
                                ":EC_SEGURANCA, :EC_USUARIO, :EC_SENHA, :EC_REMETENTE)"));
    else
        q.setSql(QStringLiteral("UPDATE CONFIGURACOES_EMAIL SET EC_SERVIDOR = :EC_SERVIDOR, EC_PORTA = :EC_PORTA, "
                                "EC_SEGURANCA = :EC_SEGURANCA, EC_USUARIO = :EC_USUARIO, EC_REMETENTE = :EC_REMETENTE")
                 + (trocarSenha ? QStringLiteral(", EC_SENHA = :EC_SENHA") : QString())
                 + QStringLiteral(" WHERE EC_CODIGO = 1"));
    q.setParam(QStringLiteral("EC_SERVIDOR"), conta.servidor.trimmed());
    q.setParam(QStringLiteral("EC_PORTA"), conta.porta);
    q.setParam(QStringLiteral("EC_SEGURANCA"), QString::fromLatin1(seguranca[int(conta.seguranca)]));
    q.setParam(QStringLiteral("EC_USUARIO"), conta.usuario.trimmed());
    q.setParam(QStringLiteral("EC_REMETENTE"), conta.remetente.trimmed());
    // Same condition as in the SQL above: an update that keeps the password has no :EC_SENHA to
    // bind.
    if (nova || trocarSenha)
        q.setParam(QStringLiteral("EC_SENHA"), guardada);
    q.execSql();
}

// Writes to an INI file beside the executable and leaves EC_REMETENTE in the account row
// unchanged.
void GravarRemetenteResposta(const QString &remetente)
{
    IniFile(Instalacao::PastaExecutavel() + QStringLiteral("/Zovir77.ini"))
        .writeString(QStringLiteral("Email"), QStringLiteral("From"), remetente.trimmed());
}

// With no attachments it returns an empty path and leaves an earlier file untouched; LerAnexosIni
// turns that empty path into an empty list, so the old entries are not sent.
QString GravarAnexosIni(const std::optional<QStringList> &anexos)
{
    if (!anexos || anexos->isEmpty())
        return {};
    QDir().mkpath(PastaPersonalizada());
    const QString arquivo = PastaPersonalizada() + QStringLiteral("/emailanexos.ini");
    QList<std::pair<QString, QString>> chaves;
    for (qsizetype i = 0; i < anexos->size(); ++i)
        chaves.append({QString::number(i + 1), anexos->at(i)});
    // The whole section is replaced because the reader goes on until a key is missing: after a
    // list of three, a list of two must not leave key 3 behind.
    IniFile(arquivo).replaceSection(SecaoAnexos, chaves);
    return arquivo;
}

QStringList LerAnexosIni(const QString &arquivo)
{
    QStringList anexos;
    if (arquivo.isEmpty())
        return anexos;
    const IniFile ini(arquivo);
    // Keys must run from 1 without gaps. With keys 1, 2 and 4 only the first two are returned, and
    // an empty value also ends the list.
    for (int n = 1;; ++n) {
        const QString caminho = ini.readString(SecaoAnexos, QString::number(n));
        if (caminho.isEmpty())
            return anexos;
        anexos.append(caminho);
    }
}

bool UsaServidorSmtp(const QString &formaEnvio, const Mail::Conta &conta)
{
    return formaEnvio == QLatin1String("Zovir77.dll") || !conta.servidor.isEmpty();
}

Mail::Conta ContaSmtpDeEnvio(const QSqlDatabase &db)
{
    Mail::Conta conta = LerContaSmtp(db);
    conta.senha = Segredos::Decifrar(conta.senha);
    return conta;
}

// Only a key error while decrypting becomes a failed result with its message; other exceptions
// from reading the account pass to the caller.
ResultadoEnvio EnviarPorSmtp(const QString &para, const QString &assunto, const QString &mensagem,
                             const QString &arquivoAnexos)
{
    Mail::Conta conta;
    try {
        conta = ContaSmtpDeEnvio(BancoPrincipal());
    } catch (const Segredos::ErroChave &erro) {
        return {false, erro.mensagem()};
    }
    const Mail::Resultado r = Mail::EnviarAguardando(conta, {para, assunto, mensagem, LerAnexosIni(arquivoAnexos)});
    return {r.enviado, r.erro};
}


int ContarLogEmail(const QSqlDatabase &db, const FiltroLogEmail &filtro)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select count(*) qtdeRegistros from centralemail") + CondicaoLog);
    ParametrosLogEmail(q, filtro);
    q.open();
    return q.value(0).toInt();
}

// Returns only the text; the caller binds the same three parameters that ContarLogEmail sets
// through ParametrosLogEmail.
QString SqlLogEmail()
{
    return QStringLiteral("select ce_cliente, ce_emailcliente, ce_tipo, ce_dataenvio,  ce_horaenvio, ce_referencia "
                          "from centralemail")
           + CondicaoLog + QStringLiteral(" order by ce_dataenvio, ce_horaenvio desc");
}
