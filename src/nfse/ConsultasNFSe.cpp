/*
 * Carries out the registry screen's provider queries, cancellations and batch deletion. The
 * single-note actions start from the dataset's current row: LayoutProprio or Carregar reads the
 * agency's settings, the provider is called, and the reply is shown on the screen. A confirmed
 * cancellation goes through GravarCancelamento, which updates the note, frees its receipts and
 * then remakes the PDF. The bulk run first copies the listed rows, because its later steps move
 * the dataset. Deletion and cancellation finish by clicking the search button, so the list is read
 * again from the database.
 */
#include "nfse/ConsultasNFSe.h"

#include "nfse/DanfseNFSe.h"

#include "common/data/UDM.h"
#include "common/library/CaminhosArquivos.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/EnvioNFSe.h"
#include "nfse/MarcasRecibos.h"
#include "nfse/UCadNFSECancelamento.h"
#include "nfse/UCad_NFSE.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <map>
#include <memory>

namespace {

void Aviso(const QString &texto, const QString &titulo)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

void Indisponivel()
{
    Aviso(QStringLiteral("Para a agência selecionada esta rotina não está disponível."), QStringLiteral("Atenção (Status NFS-e)"));
}

QString Campo(TFrm_Cad_NFSE &tela, const char *nome)
{
    return tela.dm().cds_NFSE.field(QString::fromLatin1(nome)).asString().trimmed();
}

// The current note's agency settings and provider; empty when the note's
// agency cannot use one (it has said why).
struct Contexto
{
    ConfiguracaoNFSe configuracao;
    std::unique_ptr<ProvedorNFSe> provedor;
};

// Passes three gates in order: a current note, a settings row, and a municipality that is not of
// the own-layout kind. The provider is loaded last. An empty result means stop: except when there
// is no current note, the user has already been told the reason, so callers return without another
// message.
std::optional<Contexto> Carregar(TFrm_Cad_NFSE &tela)
{
    Cadeia &nf = tela.dm().cds_NFSE;
    if (!nf.isActive() || nf.isEmpty())
        return std::nullopt;
    std::optional<ConfiguracaoNFSe> cfg = CarregarConfiguracaoNFSe(tela.dm().SQLConnect(), nf.field(QStringLiteral("NF_AGENCIA")).value());
    if (!cfg)
        return std::nullopt;
    if (cfg->layoutProprio()) {
        Indisponivel();
        return std::nullopt;
    }
    CarregamentoProvedor c = CarregarProvedorNFSe(*cfg, Relogio::Agora().toUTC());
    if (!c.provedor) {
        Dialogos::MessageDlg(c.mensagem, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return std::nullopt;
    }
    return Contexto{*cfg, std::move(c.provedor)};
}

// Shows a query's reply on the "Comunicação" pages, and what stopped it or the
// municipality's messages.
void Mostrar(TFrm_Cad_NFSE &tela, const ResultadoNFSe &r)
{
    MostrarComunicacaoNFSe(tela, r);
    // The tab widget needs the page itself, found here as the memo's grandparent; nesting the memo
    // at another depth would break the switch.
    tela.PageControl1->setCurrentWidget(tela.MemoRespostas->parentWidget()->parentWidget());
    if (!r.texto().isEmpty())
        Dialogos::MessageDlg(r.texto(), r.respondeu() ? Dialogos::Tipo::Informacao : Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

// Empty both when the user cancels and when the date is invalid; the second case has already been
// reported. 31/02/2024 fits the pattern but is no real date, so it is refused too.
std::optional<QDate> PedirData(const QString &rotulo)
{
    QString texto;
    if (!Dialogos::InputQuery(QStringLiteral("Consultar NFSe por Período"), rotulo, texto))
        return std::nullopt;
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        Dialogos::MessageDlg(QStringLiteral("'%1' não é uma data válida.").arg(texto.trimmed()), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return std::nullopt;
    }
    return data;
}

// The municipality's cancellation on the note, with its owner receipts made free again.
void GravarCancelamento(const QSqlDatabase &db, int nota, const QString &codigo, const QDateTime &quando)
{
    // The note's new state and the release of its receipts belong together, so both sit in one
    // transaction.
    Transacao t(db);
    SqlQuery q(db);
    q.setSql(QStringLiteral("update NFSE set NF_SITUACAO = 'CANCELADA', NF_RETORNO_CANCELAMENTO = :C, NF_RETORNO_DHCANCELAMENTO = :D "
                            "where NF_CODIGO = :N"));
    q.setParam(QStringLiteral("C"), codigo);
    // The time is stored as formatted text, or as null when the reply carried no valid time.
    q.setParam(QStringLiteral("D"), quando.isValid() ? QVariant(quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))) : QVariant());
    q.setParam(QStringLiteral("N"), nota);
    q.execSql();
    LimparMarcasNFSeRecibos(db, nota);
    // The commit comes before the PDF work, so the recorded cancellation does not depend on a file
    // that may be missing or fail to be written.
    t.commit();
    // The PDF made at issue is marked now, so that no copy goes without the mark.
    q.setSql(QStringLiteral("select NF_AGENCIA, NF_XML from NFSE where NF_CODIGO = :N"));
    q.setParam(QStringLiteral("N"), nota);
    q.open();
    const QString xml = q.eof() ? QString() : AjustarCaminhoArquivo(q.asString(QStringLiteral("NF_XML")).trimmed());
    if (xml.isEmpty() || !QFileInfo(xml).isFile())
        return;
    // The silent reader is used here: the cancellation is already recorded, and missing settings
    // merely mean that no PDF is remade.
    if (const std::optional<ConfiguracaoNFSe> cfg = LerConfiguracaoNFSe(db, q.asInteger(QStringLiteral("NF_AGENCIA"))))
        RefazerPdfDanfseCancelada(*cfg, xml);
}

} // namespace

// The own-layout municipality's settings of the current note's agency; empty
// for any other municipality.
static std::optional<ConfiguracaoNFSe> LayoutProprio(TFrm_Cad_NFSE &tela)
{
    // Stays silent when the settings row is missing. The caller then goes on to Carregar, which
    // reads the settings again and tells the user what is wrong, so the message appears once.
    Cadeia &nf = tela.dm().cds_NFSE;
    if (!nf.isActive() || nf.isEmpty())
        return std::nullopt;
    std::optional<ConfiguracaoNFSe> cfg = LerConfiguracaoNFSe(tela.dm().SQLConnect(), nf.field(QStringLiteral("NF_AGENCIA")).asInteger());
    return cfg && cfg->layoutProprio() ? cfg : std::nullopt;
}

void ConsultarNFSeRegistro(TFrm_Cad_NFSE &tela)
{
    // This test has to come before Carregar, which turns own-layout municipalities away as
    // unavailable.
    if (const std::optional<ConfiguracaoNFSe> proprio = LayoutProprio(tela)) {
        if (Campo(tela, "NF_RETORNO_CODIGOVERIFICACAO").isEmpty())
            Aviso(QStringLiteral("A consulta ao provedor IPM somente poderá ser realizada após o envio da NFS-e."), QStringLiteral("Atenção (Status NFS-e)"));
        else
            ExecutarNFSeIPM(tela, *proprio, OperacaoIPM::Consultar, QStringLiteral("UNICA"));
        return;
    }
    std::optional<Contexto> c = Carregar(tela);
    if (!c)
        return;
    Mostrar(tela, c->provedor->ConsultarNotaPorRps(Campo(tela, "NF_RPS").toInt(), QStringLiteral("UNICA"), 1));
}

void ConsultaPeriodoRegistro(TFrm_Cad_NFSE &tela)
{
    std::optional<Contexto> c = Carregar(tela);
    if (!c)
        return;
    // The dates are asked for after the provider is loaded, so nobody types a period for a note
    // whose agency cannot be queried.
    const std::optional<QDate> inicio = PedirData(QStringLiteral("Data Inicial (DD/MM/AAAA):"));
    if (!inicio)
        return;
    const std::optional<QDate> fim = PedirData(QStringLiteral("Data Final (DD/MM/AAAA):"));
    if (!fim)
        return;
    Mostrar(tela, c->provedor->ConsultarNotasPorPeriodo(*inicio, *fim));
}

void ConsultarSituacaoRegistro(TFrm_Cad_NFSE &tela)
{
    std::optional<Contexto> c = Carregar(tela);
    if (!c)
        return;
    // The query is the same as in ConsultarLoteRegistro, but it runs with Modo set to
    // ENVIANDO_NOTA. The previous value is put back before the reply is shown.
    const QString modo = std::exchange(tela.Modo, QStringLiteral("ENVIANDO_NOTA"));
    const ResultadoNFSe r = c->provedor->ConsultarLote(Campo(tela, "NF_RETORNO_PROTOCOLO"));
    tela.Modo = modo;
    Mostrar(tela, r);
}

void ConsultarLoteRegistro(TFrm_Cad_NFSE &tela)
{
    std::optional<Contexto> c = Carregar(tela);
    if (!c)
        return;
    Mostrar(tela, c->provedor->ConsultarLote(Campo(tela, "NF_RETORNO_PROTOCOLO")));
}

void CancelarNFSeRegistro(TFrm_Cad_NFSE &tela)
{
    if (const std::optional<ConfiguracaoNFSe> proprio = LayoutProprio(tela)) {
        ExecutarNFSeIPM(tela, *proprio, OperacaoIPM::Cancelar, QStringLiteral("UNICA"));
        return;
    }
    std::optional<Contexto> c = Carregar(tela);
    if (!c)
        return;
    // The note's values are taken before the dialog and the provider call, so the later steps work
    // on the note the user started from, wherever the dataset stands by then.
    const QString numero = Campo(tela, "NF_RETORNO_NUMERONFSE");
    const int codigoNota = tela.dm().cds_NFSE.field(QStringLiteral("NF_CODIGO")).asInteger();
    const bool jaCancelada = Campo(tela, "NF_SITUACAO") == QLatin1String("CANCELADA");
    const QString arquivo = AjustarCaminhoArquivo(Campo(tela, "NF_XML"));
    // The dialog starts from reason 1 and the chosen value is read back below. A choice of 2 is
    // sent as "2", unless the provider's peculiarities fix the code at E506.
    tela.MotivoCancelamento = 1;
    if (!EscolherMotivoCancelamento(&tela, numero, false, tela.MotivoCancelamento))
        return;
    const QString codigo = c->provedor->peculiaridades().cancelamentoFixoE506 ? QStringLiteral("E506")
                                                                              : QString::number(tela.MotivoCancelamento);
    const ResultadoNFSe r = c->provedor->CancelarNota(numero, codigo);
    MostrarComunicacaoNFSe(tela, r);
    // Two replies count as success: an explicit cancellation, or code E79 for a note not yet
    // marked CANCELADA here. In the second case the local record catches up with the reply. If the
    // note was already CANCELADA, E79 writes nothing and the reply's messages are shown instead.
    const bool cancelada = r.resposta.cancelada || (r.respondeu() && r.resposta.temCodigo(QStringLiteral("E79")) && !jaCancelada);
    const QDateTime quando = r.resposta.dataCancelamento;
    if (cancelada)
        GravarCancelamento(tela.dm().SQLConnect(), codigoNota, codigo, quando);
    // The code stays blank unless the cancellation counted, while the date shows whatever valid
    // time the reply gave.
    tela.MemoDados->setPlainText(QStringLiteral("Arquivo Carregado de: %1\nRetorno do Cancelamento:\nCód. Cancelamento: %2\nData / Hora      : %3")
                                     .arg(arquivo, cancelada ? codigo : QString(),
                                          quando.isValid() ? quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString()));
    if (cancelada)
        Aviso(QStringLiteral("NFS-e %1 cancelada com sucesso!").arg(numero), QStringLiteral("Cancelamento NFS-e"));
    else if (!r.texto().isEmpty())
        Dialogos::MessageDlg(r.texto(), r.respondeu() ? Dialogos::Tipo::Informacao : Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    tela.PageControl1->setCurrentWidget(tela.TSConsulta);
    tela.BtnExecutaPesquisa->click();
}

void ExcluirLoteRegistro(TFrm_Cad_NFSE &tela)
{
    Cadeia &nf = tela.dm().cds_NFSE;
    if (!nf.isActive() || nf.isEmpty())
        return;
    const QSqlDatabase db = tela.dm().SQLConnect();
    const int agencia = nf.field(QStringLiteral("NF_AGENCIA")).asInteger();
    const std::optional<ConfiguracaoNFSe> cfg = LerConfiguracaoNFSe(db, agencia);
    if (cfg && cfg->layoutProprio()) {
        Indisponivel();
        return;
    }
    // The current note's state decides whether the batch may be deleted at all; the query below
    // then applies the same two states to each of its notes.
    const QString situacao = Campo(tela, "NF_SITUACAO");
    if (situacao != QLatin1String("AGUARDANDO") && situacao != QLatin1String("ERRO")) {
        Dialogos::MessageDlg(QStringLiteral("Desculpe, Lote não pode ser excluído!\r\rÉ permitida a exclusão apenas antes de efetuar o envio do mesmo."),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    // A note without a batch needs its own condition, since in SQL an equality with null matches
    // no row. Parameter L is therefore bound only when the text contains it.
    const QVariant lote = nf.field(QStringLiteral("NF_LOTE")).value();
    // Only notes not yet sent of the note's agency: a batch number is the agency's own.
    const QString condicao = QStringLiteral("NF_AGENCIA = :A and NF_SITUACAO in ('AGUARDANDO', 'ERRO') and ")
                             + (lote.isNull() ? QStringLiteral("NF_LOTE is null") : QStringLiteral("NF_LOTE = :L"));
    SqlQuery q(db);
    q.setSql(QStringLiteral("select NF_CODIGO from NFSE where ") + condicao + QStringLiteral(" order by NF_CODIGO"));
    q.setParam(QStringLiteral("A"), agencia);
    if (!lote.isNull())
        q.setParam(QStringLiteral("L"), lote);
    q.open();
    // The codes are collected before the question, so the user sees exactly which notes are meant.
    // The deletion later goes by these codes, not by the condition, so a note that joins the batch
    // while the question is open stays.
    QList<int> codigos;
    QStringList nomes;
    for (; !q.eof(); q.next()) {
        codigos << q.value(0).toInt();
        nomes << q.value(0).toString();
    }
    q.close();
    const QString pergunta = lote.isNull()
        ? QStringLiteral("Atenção!\r\rEste procedimento irá excluir TODAS as NFS-e que estão sem lote definido.\r\r"
                         "Tem certeza de que deseja realizar este procedimento?")
        : QStringLiteral("Atenção! \r\rEste procedimento irá excluir TODAS as NFS-e do lote \"%1\"\r\r"
                         "Tem certeza de que deseja realizar este procedimento?").arg(lote.toInt());
    if (Dialogos::MessageBox(pergunta + QStringLiteral("\r\rNFS-e: ") + nomes.join(QStringLiteral(", ")), QStringLiteral("Atenção (Exclusão)"),
                             Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        return;
    {
        // One transaction covers the whole list, and the receipts of a note are freed before its
        // row is deleted.
        Transacao t(db);
        SqlQuery apagar(db);
        apagar.setSql(QStringLiteral("delete from NFSE where NF_CODIGO = :C"));
        for (int codigo : std::as_const(codigos)) {
            LimparMarcasNFSeRecibos(db, codigo);
            apagar.setParam(QStringLiteral("C"), codigo);
            apagar.execSql();
        }
        t.commit();
    }
    tela.BtnExecutaPesquisa->click();
    Dialogos::MessageDlg(lote.isNull() ? QStringLiteral("Todas as NFS-e sem lote foram excluídas com sucesso.")
                                       : QStringLiteral("Lote de NFS-e \"%1\" excluído com sucesso.").arg(lote.toInt()),
                         Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

void CancelarSelecionadasRegistro(TFrm_Cad_NFSE &tela)
{
    Cadeia &nf = tela.dm().cds_NFSE;
    if (!nf.isActive() || nf.isEmpty())
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente cancelar todas as notas deste filtro?\r[%1] notas listadas!").arg(nf.recordCount()),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    tela.MotivoCancelamento = 2;
    if (!EscolherMotivoCancelamento(&tela, QString(), true, tela.MotivoCancelamento))
        return;
    struct Linha
    {
        int codigo, agencia;
        QString situacao, numero;
    };
    // The listed rows are copied first, because the own-layout branch moves the dataset with
    // locate and the loop must not depend on its position.
    QList<Linha> linhas;
    for (nf.first(); !nf.eof(); nf.next())
        linhas.append({nf.field(QStringLiteral("NF_CODIGO")).asInteger(), nf.field(QStringLiteral("NF_AGENCIA")).asInteger(),
                       nf.field(QStringLiteral("NF_SITUACAO")).asString().trimmed(),
                       nf.field(QStringLiteral("NF_RETORNO_NUMERONFSE")).asString().trimmed()});
    const QSqlDatabase db = tela.dm().SQLConnect();
    // One provider per agency is kept for the run: ten notes of agency 3 load it once. When
    // loading fails the slot stays empty, so the next note of that agency tries again.
    std::map<int, std::shared_ptr<ProvedorNFSe>> provedores;
    for (const Linha &l : std::as_const(linhas)) {
        if (l.situacao != QLatin1String("ENVIADA"))
            continue;
        try {
            // ExecutarNFSeIPM receives the screen and no note code, so the note must be made
            // current first. If the dataset no longer holds it, the note is passed over.
            if (const std::optional<ConfiguracaoNFSe> proprio = LerConfiguracaoNFSe(db, l.agencia); proprio && proprio->layoutProprio()) {
                // Its own cancellation run reports on its own.
                if (nf.isActive() && nf.locate(QStringLiteral("NF_CODIGO"), l.codigo))
                    ExecutarNFSeIPM(tela, *proprio, OperacaoIPM::Cancelar, QStringLiteral("UNICA"));
                continue;
            }
            if (l.numero.isEmpty()) {
                // Sent and never issued: back to waiting only when its batch was not received or failed.
                SqlQuery q(db);
                // The condition checks the number again in the table, because the copied row may
                // be older than what is stored.
                q.setSql(QStringLiteral("update NFSE set NF_SITUACAO = 'AGUARDANDO' where NF_CODIGO = :C and NF_RETORNO_NUMERONFSE is null "
                                        "and NF_RETORNO_SITUACAO in ('1', '3')"));
                q.setParam(QStringLiteral("C"), l.codigo);
                q.execSql();
                continue;
            }
            // This is a reference to the map's own slot, so filling it below also keeps the
            // provider for later notes.
            std::shared_ptr<ProvedorNFSe> &provedor = provedores[l.agencia];
            if (!provedor) {
                const std::optional<ConfiguracaoNFSe> cfg = LerConfiguracaoNFSe(db, l.agencia);
                if (!cfg || cfg->layoutProprio())
                    continue;
                CarregamentoProvedor c = CarregarProvedorNFSe(*cfg, Relogio::Agora().toUTC());
                if (!c.provedor)
                    continue;
                provedor = std::move(c.provedor);
            }
            const QString codigo = provedor->peculiaridades().cancelamentoFixoE506 ? QStringLiteral("E506")
                                                                                   : QString::number(tela.MotivoCancelamento);
            const ResultadoNFSe r = provedor->CancelarNota(l.numero, codigo);
            MostrarComunicacaoNFSe(tela, r);
            // E79 needs no check for an earlier cancellation here, unlike in CancelarNFSeRegistro,
            // because rows other than ENVIADA were skipped above.
            if (!(r.resposta.cancelada || (r.respondeu() && r.resposta.temCodigo(QStringLiteral("E79")))))
                continue;
            const QDateTime quando = r.resposta.dataCancelamento;
            GravarCancelamento(db, l.codigo, codigo, quando);
            Aviso(QStringLiteral("NFS-e %1 cancelada com sucesso!").arg(l.numero), QStringLiteral("Cancelamento NFS-e"));
        } catch (const std::exception &) {
            // Each note on its own: the run goes on with the next.
        }
    }
    // The refresh waits until the loop has ended, so the list is searched once and not after every
    // note.
    tela.BtnExecutaPesquisa->click();
}
