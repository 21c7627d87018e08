/*
 * Writes, deletes and marks rows of CHAT, and supplies the SELECT texts the message lists are read
 * with. A row's box is decided by its owner column: CH_CAIXA_ENVIADAS or CH_CAIXA_RECEBIDAS holds
 * the user whose copy it is, while a general notice is known by CH_PARA 0. Deleting and marking
 * repeat the user in their WHERE clause, so the code of another user's copy touches no row and
 * gives false.
 */
#include "shell/mensagens/ComunicacaoInterna.h"

#include "platform/core/FormatosProcesso.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

namespace ComunicacaoInterna {

namespace {

void Inserir(const QSqlDatabase &db, const QString &caixa, int de, int para, const QString &assunto,
             const QString &mensagem, const QVariant &dono)
{
    SqlQuery q(db);
    const QString colunaCaixa = caixa.isEmpty() ? QString() : QStringLiteral(", ") + caixa;
    const QString parametroCaixa = caixa.isEmpty() ? QString() : QStringLiteral(", :") + caixa;
    // The box column enters the column list and the value list at the same position, just before
    // CH_LIDA; an empty `caixa` leaves both out. The name is joined into the SQL text, so it must
    // be a fixed column name and not typed input.
    q.setSql(QStringLiteral("insert into CHAT(CH_DE, CH_PARA, CH_DATA, CH_HORA, CH_ASSUNTO, CH_MENSAGEM") + colunaCaixa
             + QStringLiteral(", CH_LIDA) VALUES (:CH_DE, :CH_PARA, :CH_DATA, :CH_HORA, :CH_ASSUNTO, :CH_MENSAGEM")
             + parametroCaixa + QStringLiteral(", :CH_LIDA)"));
    // One clock reading fills both columns, so date and time cannot fall on different sides of
    // midnight.
    const QDateTime agora = Relogio::Agora();
    q.setParam(QStringLiteral("CH_DE"), de);
    q.setParam(QStringLiteral("CH_PARA"), para);
    q.setParam(QStringLiteral("CH_DATA"), agora.date());
    q.setParam(QStringLiteral("CH_HORA"), agora.time());
    q.setParam(QStringLiteral("CH_ASSUNTO"), assunto);
    q.setParam(QStringLiteral("CH_MENSAGEM"), mensagem);
    if (!caixa.isEmpty())
        q.setParam(caixa, dono);
    q.setParam(QStringLiteral("CH_LIDA"), QStringLiteral("0"));
    q.execSql();
}

} // namespace

QString ValidarEnvio(const QString &mensagem, bool geral, int destinatario)
{
    if (mensagem.trimmed().isEmpty())
        return QStringLiteral("Por favor, preencha o campo mensagem antes de enviar!");
    // Code 0 stands for no recipient chosen, which only a general notice may have.
    if (!geral && destinatario <= 0)
        return QStringLiteral("Por favor, selecione o usuário que receberá a mensagem antes de enviar!");
    return {};
}

void EnviarGeral(const QSqlDatabase &db, int de, const QString &assunto, const QString &mensagem)
{
    Inserir(db, {}, de, 0, assunto, mensagem, {});
}

void EnviarPessoal(const QSqlDatabase &db, int de, int para, const QString &assunto, const QString &mensagem)
{
    // The commit is reached only after both inserts have returned, so one copy is not committed
    // without the other.
    Transacao transacao(db);
    Inserir(db, QStringLiteral("CH_CAIXA_ENVIADAS"), de, para, assunto, mensagem, de);
    Inserir(db, QStringLiteral("CH_CAIXA_RECEBIDAS"), de, para, assunto, mensagem, para);
    transacao.commit();
}

bool Excluir(const QSqlDatabase &db, Caixa caixa, int codigo, int usuario)
{
    // Indexed by the value of Caixa, so the order must stay Enviadas, Recebidas, Geral.
    static const char *donos[] = {"CH_CAIXA_ENVIADAS", "CH_CAIXA_RECEBIDAS", "CH_DE"};
    SqlQuery q(db);
    // For a notice, CH_DE alone would also match the personal messages the same user sent; CH_PARA
    // = 0 keeps those out.
    q.setSql(QStringLiteral("DELETE FROM CHAT WHERE CH_CODIGO = :CH_CODIGO AND %1 = :USUARIO").arg(QString::fromLatin1(donos[int(caixa)]))
             + (caixa == Caixa::Geral ? QStringLiteral(" AND CH_PARA = 0") : QString()));
    q.setParam(QStringLiteral("CH_CODIGO"), codigo);
    q.setParam(QStringLiteral("USUARIO"), usuario);
    return q.execSql() > 0;
}

bool MarcarLida(const QSqlDatabase &db, int codigo, int usuario)
{
    SqlQuery q(db);
    // Asking for CH_LIDA = '0' keeps the first reading moment: a second call matches no row and
    // returns false.
    q.setSql(QStringLiteral("UPDATE CHAT SET CH_LIDA = '1', CH_LIDAEM = :CH_LIDAEM WHERE CH_CODIGO = :CH_CODIGO "
                            "AND CH_CAIXA_RECEBIDAS = :USUARIO AND CH_LIDA = '0'"));
    q.setParam(QStringLiteral("CH_LIDAEM"), FormatosProcesso::DataHoraCurta(Relogio::Agora()));
    q.setParam(QStringLiteral("CH_CODIGO"), codigo);
    q.setParam(QStringLiteral("USUARIO"), usuario);
    return q.execSql() > 0;
}

QString SqlLista(Caixa caixa)
{
    // Each entry pairs the column joined to USUARIO with the filter. Sent messages show the
    // recipient's name, the other two the author's. The general filter has no :USUARIO.
    static const char *condicoes[][2] = {
        {"CH_PARA", "C.CH_CAIXA_ENVIADAS = :USUARIO"},
        {"CH_DE", "C.CH_CAIXA_RECEBIDAS = :USUARIO"},
        {"CH_DE", "C.CH_PARA = 0"},
    };
    const auto &[juncao, condicao] = condicoes[int(caixa)];
    return QStringLiteral("SELECT U.US_USUARIO, C.* FROM CHAT C LEFT OUTER JOIN USUARIO U ON U.US_CODIGO = C.%1 "
                          "WHERE %2 ORDER BY C.CH_DATA, C.CH_HORA, C.CH_CODIGO")
        .arg(QString::fromLatin1(juncao), QString::fromLatin1(condicao));
}

QString SqlUsuarios()
{
    return QStringLiteral("SELECT U.US_CODIGO, U.US_USUARIO, CO.CO_CODIGO, CO.CO_NOME FROM USUARIO U "
                          "LEFT OUTER JOIN CORRETOR CO ON CO.CO_CODIGO = U.US_CORRETOR "
                          "WHERE U.US_COMUNICACAOINTERNA = 'S' ORDER BY U.US_USUARIO");
}

} // namespace ComunicacaoInterna
