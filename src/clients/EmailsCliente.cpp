/*
 * Checks a typed address, queues a sent e-mail again, opens its attachments and writes the
 * mailing-list file, using message boxes for what the user has to know. The functions share no
 * state: those that take a dataset work on its current row or walk its rows. Re-sending copies the
 * row into a new CENTRALEMAIL record and leaves the old one as it is, and the export returns to
 * the row it started from.
 */
#include "clients/EmailsCliente.h"

#include "common/library/FuncoesDocumento.h"
#include "platform/core/Windows1252.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/Dialogos.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

namespace {

const QString TituloReenvio = QStringLiteral("Atenção (Reenvio de email)");

QString texto(const ds::DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString();
}

} // namespace

void VerificarEmailDigitado(const QString &texto)
{
    if (!ValidaEmails(texto) && texto.size() < 20)
        Dialogos::MessageBox(QStringLiteral("Atenção! Campo e-mail inválido.\rIsso poderá causar problemas no envio de notas eletrônicas, "
                                            "boletos, recibos e e-mails em geral."),
                             QStringLiteral("Atenção (e-mail)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
}

bool ReenviarEmail(const QSqlDatabase &db, const ds::DataSet &emails)
{
    if (!emails.isActive() || emails.isEmpty())
        return false;
    // Compares with "S" exactly, so a copy queued below with "N" cannot itself be sent again until
    // its row says "S".
    if (texto(emails, "CE_ENVIADO") != QLatin1String("S")) {
        Dialogos::MessageBox(QStringLiteral("Este e-mail não foi enviado até o momento..."), TituloReenvio,
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return false;
    }
    // Each optional reference enters the column list, the value list and the parameters together;
    // one flag for each keeps the three in step, and a null reference leaves its column out of the
    // insert.
    const bool cliente = !emails.field(QStringLiteral("CE_CLIENTES")).isNull();
    const bool nfse = !emails.field(QStringLiteral("CE_NFSE")).isNull();
    const QString corpo = QStringLiteral("Olá, segue e-mail enviado anteriormente...\r\n\r\n\r\nData:") + texto(emails, "CE_DATAENVIO")
        + QStringLiteral(", ") + texto(emails, "CE_HORAENVIO") + QStringLiteral("\r\nPara: ") + texto(emails, "CE_EMAILCLIENTE")
        + QStringLiteral("\r\nFonte de Envio: Sistema Velq\r\nAssunto: ") + texto(emails, "CE_ASSUNTO") + QStringLiteral("\r\n\r\n")
        + texto(emails, "CE_MENSAGEM");
    Transacao t(db);
    SqlQuery chave(db);
    chave.setSql(QStringLiteral("SELECT MAX(CE_CODIGO) FROM CENTRALEMAIL"));
    chave.open();
    // One more than the highest code: 41 gives 42, and an empty table, where MAX is null, gives 0
    // + 1 = 1. It is read within the transaction that also holds the insert.
    const qint64 codigo = chave.value(0).toLongLong() + 1;
    SqlQuery q(db);
    q.setSql(QStringLiteral("INSERT INTO CENTRALEMAIL (CE_CODIGO, CE_CLIENTE, CE_EMAILCLIENTE, CE_TIPO, CE_ENVIADO, CE_ANEXO, "
                            "CE_REFERENCIA, CE_ASSUNTO, CE_MENSAGEM, CE_ANEXO_2")
             + (cliente ? QStringLiteral(", CE_CLIENTES") : QString()) + (nfse ? QStringLiteral(", CE_NFSE") : QString())
             + QStringLiteral(") VALUES (:codigo, :cliente, :emailCliente, :tipo, :enviado, :anexo, :referencia, :assunto, :mensagem, "
                              ":anexo_2")
             + (cliente ? QStringLiteral(", :clientes") : QString()) + (nfse ? QStringLiteral(", :nfse") : QString()) + u')');
    q.setParam(QStringLiteral("codigo"), codigo);
    q.setParam(QStringLiteral("cliente"), emails.field(QStringLiteral("CE_CLIENTE")).value());
    q.setParam(QStringLiteral("emailCliente"), emails.field(QStringLiteral("CE_EMAILCLIENTE")).value());
    q.setParam(QStringLiteral("tipo"), emails.field(QStringLiteral("CE_TIPO")).value());
    q.setParam(QStringLiteral("enviado"), QStringLiteral("N"));
    q.setParam(QStringLiteral("anexo"), emails.field(QStringLiteral("CE_ANEXO")).value());
    q.setParam(QStringLiteral("referencia"), emails.field(QStringLiteral("CE_REFERENCIA")).value());
    // Only the new subject gets the prefix; the body built above quotes the old one. Re-sending a
    // copy adds a further "Fw: ".
    q.setParam(QStringLiteral("assunto"), QStringLiteral("Fw: ") + texto(emails, "CE_ASSUNTO"));
    q.setParam(QStringLiteral("mensagem"), corpo);
    q.setParam(QStringLiteral("anexo_2"), emails.field(QStringLiteral("CE_ANEXO_2")).value());
    if (cliente)
        q.setParam(QStringLiteral("clientes"), emails.field(QStringLiteral("CE_CLIENTES")).value());
    if (nfse)
        q.setParam(QStringLiteral("nfse"), emails.field(QStringLiteral("CE_NFSE")).value());
    q.execSql();
    t.commit();
    return true;
}

void AbrirAnexoEmail(const ds::DataSet &emails, int anexo)
{
    if (!emails.isActive() || emails.isEmpty())
        return;
    const QString caminho = texto(emails, anexo == 1 ? "CE_ANEXO" : "CE_ANEXO_2").trimmed();
    const QString numero = anexo == 1 ? QStringLiteral("01") : QStringLiteral("02");
    if (caminho.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Este e-mail não possui anexo ") + numero + u'.', QStringLiteral("Sem Anexo"), Dialogos::MB_OK);
        return;
    }
    // isFile is false for a folder as well as for a missing path, so neither reaches the desktop.
    if (!QFileInfo(caminho).isFile()) {
        Dialogos::MessageBox(QStringLiteral("O anexo ") + numero + QStringLiteral(" deste e-mail não foi encontrado:\r") + caminho,
                             QStringLiteral("Sem Anexo"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    AreaTrabalho::Abrir(caminho);
}

bool ExportarMalaDireta(ds::DataSet &clientes, const QString &pasta)
{
    if (!clientes.isActive() || clientes.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Por favor, selecione os clientes antes de efetuar este procedimento."), QStringLiteral("Atenção"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return false;
    }
    clientes.disableControls();
    // Turns the controls back on at each return below, the failed write included.
    const auto liberar = qScopeGuard([&clientes] { clientes.enableControls(); });
    const ds::Bookmark posicao = clientes.bookmark();
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("EMAILSMALADIRETA.txt"));
    QByteArray conteudo;
    int contados = 0;
    // Goes to the last row before counting, so that a dataset that fetches in steps has read them
    // all; the loop then starts again from the first.
    const int listados = [&clientes] {
        clientes.last();
        return clientes.recordCount();
    }();
    for (clientes.first(); !clientes.eof(); clientes.next()) {
        const QString email = clientes.field(QStringLiteral("CL_EMAIL")).asString();
        if (email.isEmpty())
            continue;
        ++contados;
        // With three clients that all have an e-mail the lines are "a;", "b;" and "c". If one has
        // none, contados stops at 2, still below 3, and the last line keeps its ";".
        conteudo += Windows1252::codificar(email + (contados < listados ? QStringLiteral(";") : QString())) + "\r\n";
    }
    // The walk moved the cursor, so the user's row is put back before the file is written and the
    // result is told.
    clientes.gotoBookmark(posicao);
    QSaveFile saida(arquivo);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // or short write leaves an earlier list as it was. If no client has an e-mail, an empty file
    // is written and reported as a success.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(conteudo) != conteudo.size() || !saida.commit()) {
        Dialogos::MessageBox(QStringLiteral("Não foi possível gravar o arquivo \"") + QDir::toNativeSeparators(arquivo) + QStringLiteral("\".\r")
                                 + saida.errorString(),
                             QStringLiteral("Atenção"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return false;
    }
    Dialogos::MessageBox(QStringLiteral("Arquivo \"") + QDir::toNativeSeparators(arquivo)
                             + QStringLiteral("\" gerado com sucesso.\r\rVocê já pode utilizá-lo para importação no programa de envio de Mala Direta."),
                         QStringLiteral("Atenção"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    return true;
}
