/*
 * Finds sent NFS-e batches whose notes are still open, asks the provider for each batch's
 * situation and writes the answer to the matching NFSE rows. The dialog gets its list from
 * LotesPendentesSituacao, hands one batch or the whole list to AtualizarSituacaoLotesNFSe, and
 * then reads the list again. Each batch is written in its own transaction through GravarLote, so
 * stopping halfway keeps the batches already recorded. Updates repeat the agency, batch, protocol
 * and open-note conditions, so a row that changed since the list was read is left alone.
 */
#include "nfse/UCadNFSESituacao.h"

#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/DanfseNFSe.h"
#include "nfse/provedor/ProvedorNFSe.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Notes of a batch that a refresh may still change.
const QString NotasAbertas = QStringLiteral(
    "((NF_RETORNO_SITUACAO IS NULL) OR (NF_RETORNO_SITUACAO <> '4') OR (NF_SITUACAO = 'ERRO'))");

// The batch's open notes as the refresh read them: another workstation that
// sent one of them again meanwhile gave it another batch and protocol.
const QString NotasDoLoteLido = QStringLiteral("NF_AGENCIA = :A and NF_LOTE = :L and NF_RETORNO_PROTOCOLO = :P and ") + NotasAbertas;

// Fills the three parameters named in NotasDoLoteLido. A statement that ends with that condition
// needs this call before it runs.
void ParametrosLote(SqlQuery &q, const LoteSituacaoNFSe &l)
{
    q.setParam(QStringLiteral("A"), l.agencia);
    q.setParam(QStringLiteral("L"), l.lote);
    q.setParam(QStringLiteral("P"), l.protocolo);
}

// Runs `gravar` in a transaction of its own. A note another workstation holds
// or changed since this one began keeps what that workstation wrote: the batch
// is left for the next refresh.
bool GravarLote(const QSqlDatabase &db, const std::function<void()> &gravar)
{
    Transacao t(db);
    try {
        gravar();
    } catch (const ErroBanco &e) {
        // Only a conflict or an exhausted lock wait is turned into a false result. Other database
        // errors are thrown on and end the refresh, since the loop over the batches does not catch
        // them.
        if (!e.conflito() && !e.esperaEsgotada())
            throw;
        t.rollback();
        return false;
    }
    t.commit();
    return true;
}

// Writes one situation and return code to the open notes of a batch. The result says whether the
// transaction was committed, not whether a row matched: an update that finds no open note still
// returns true.
bool GravarSituacao(const QSqlDatabase &db, const LoteSituacaoNFSe &l, const char *situacao, int codigo)
{
    return GravarLote(db, [&] {
        SqlQuery q(db);
        q.setSql(QStringLiteral("update NFSE set NF_SITUACAO = :S, NF_RETORNO_SITUACAO = :R where ") + NotasDoLoteLido);
        q.setParam(QStringLiteral("S"), QString::fromLatin1(situacao));
        q.setParam(QStringLiteral("R"), QString::number(codigo));
        ParametrosLote(q, l);
        q.execSql();
    });
}

} // namespace

// A batch holds several notes, so distinct reduces them to one entry for each agency, batch and
// protocol. The order uses column positions: batch number first, then agency.
QList<LoteSituacaoNFSe> LotesPendentesSituacao(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select distinct COALESCE(NF_AGENCIA, 0), NF_LOTE, NF_RETORNO_PROTOCOLO from NFSE where NF_LOTE is not null "
                            "and NF_RETORNO_PROTOCOLO is not null and NF_SITUACAO <> 'CANCELADA' and ")
             + NotasAbertas + QStringLiteral(" order by 2, 1"));
    q.open();
    QList<LoteSituacaoNFSe> lotes;
    // Fields are read by position, so the select list must keep the order agency, batch, protocol.
    // The protocol is trimmed here and compared in that form by the later updates.
    for (; !q.eof(); q.next())
        lotes.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed()});
    return lotes;
}

// Handles the batches one after the other and returns the counts for the closing summary. An
// unusable answer or a write conflict skips to the next batch, while missing settings or a missing
// provider end the run with interrompido set.
ResumoSituacaoNFSe AtualizarSituacaoLotesNFSe(const QSqlDatabase &db, const QList<LoteSituacaoNFSe> &lotes,
                                              const std::function<void(const QString &)> &progresso)
{
    ResumoSituacaoNFSe resumo;
    for (const LoteSituacaoNFSe &l : lotes) {
        // Settings and provider are loaded again for each batch because consecutive batches may
        // belong to different agencies.
        const std::optional<ConfiguracaoNFSe> cfg = CarregarConfiguracaoNFSe(db, l.agencia);
        if (!cfg) {
            resumo.interrompido = true;
            return resumo;
        }
        const CarregamentoProvedor carregado = CarregarProvedorNFSe(*cfg, Relogio::Agora().toUTC());
        if (!carregado.provedor) {
            Dialogos::MessageDlg(carregado.mensagem, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            resumo.interrompido = true;
            return resumo;
        }
        // The first word matters: Atualizar advances its progress bar on texts that start with
        // "Aguarde". A change to this wording must be made there as well.
        if (progresso)
            progresso(QStringLiteral("Aguarde. Consultando Situação do Lote %1...").arg(l.lote));
        ResultadoNFSe r = carregado.provedor->ConsultarLote(l.protocolo);
        // A note file written or replaced has its DANFSE made again, whether or
        // not one of the batch's open records takes it now.
        const QStringList guardados = carregado.provedor->GuardarNotas(r);
        GerarPdfDanfse(*cfg, guardados);
        // Stored before the answer is judged, so an unusable reply can be shown too. Each batch
        // overwrites the previous one, leaving the reply of the last batch asked. The batch count
        // also rises here, so it includes failed queries.
        resumo.ultimaResposta = QString::fromUtf8(r.respostaBruta);
        ++resumo.lotes;
        // Situations 1 to 4 are the ones handled below. With a 0 or a 7, for instance, the batch's
        // rows stay as they are, consultasOk turns false for the final warning, and the loop goes
        // on.
        if (!r.respondeu() || r.resposta.situacao < 1 || r.resposta.situacao > 4) {
            resumo.consultasOk = false;
            continue;
        }
        switch (r.resposta.situacao) {
        case 1:
            // The bool result adds 1 or 0, so these counters count batches, not notes. A batch
            // given up because of a conflict raises none of them, though it is already included in
            // resumo.lotes.
            resumo.naoRecebidos += GravarSituacao(db, l, "NAO RECEB", 1);
            break;
        case 2:
            resumo.naoProcessados += GravarSituacao(db, l, "NAO PROCES", 2);
            break;
        case 3:
            // Return code 3 still satisfies NotasAbertas, so a batch in error is listed and asked
            // about again at the next refresh.
            resumo.comErro += GravarSituacao(db, l, "ERRO", 3);
            break;
        // The range test above leaves only situation 4 for this branch. The reply's notes are
        // matched one by one to the batch's rows by RPS number.
        default: {
            if (progresso)
                progresso(QStringLiteral("Lote %1 processado. Buscando informações das NFS-e...").arg(l.lote));
            // Kept apart from the summary until the commit: after a rollback the rows counted
            // inside the transaction are not stored and must not be reported.
            int registros = 0;
            const bool gravou = GravarLote(db, [&] {
                SqlQuery q(db);
                q.setSql(QStringLiteral("update NFSE set NF_XML = :XML, NF_RETORNO_CODIGOVERIFICACAO = :CV, NF_RETORNO_SITUACAO = '4', "
                                        "NF_SITUACAO = 'ENVIADA', NF_RETORNO_NUMERONFSE = :N where NF_RPS = :R and ")
                         + NotasDoLoteLido);
                for (const NotaRetornoNFSe &n : r.resposta.notas) {
                    bool numerico = false;
                    const int rps = n.rpsNumero.trimmed().toInt(&numerico);
                    // A note with an unreadable RPS, no NFS-e number or a text over its length
                    // limit is passed over without failing the batch. An RPS of " 123 " becomes
                    // 123, while "12A" is skipped. The skipped note's row stays open and is asked
                    // about again, and the other notes are still written.
                    if (!numerico || n.numero.trimmed().isEmpty() || n.numero.trimmed().size() > 30 || n.codigoVerificacao.size() > 100
                        || n.arquivo.size() > 250)
                        continue;
                    q.setParam(QStringLiteral("XML"), n.arquivo);
                    q.setParam(QStringLiteral("CV"), n.codigoVerificacao.trimmed());
                    q.setParam(QStringLiteral("N"), n.numero.trimmed());
                    q.setParam(QStringLiteral("R"), rps);
                    ParametrosLote(q, l);
                    // Adds 1 when the update changed at least one row. If the reply repeats an
                    // RPS, the first update has already closed the row, so the second finds
                    // nothing and adds 0.
                    registros += q.execSql() > 0;
                }
            });
            // Leaves the batch for a later refresh. It remains in the total of batches asked, but
            // not among the successful ones.
            if (!gravou)
                continue;
            resumo.registros += registros;
            ++resumo.lotesSucesso;
        }
        }
    }
    return resumo;
}

// Keeps the connection's name rather than the database object, and looks the connection up by that
// name at each use. The closing Reabrir loads the lists, so a caller can test vazio() right after
// construction.
TFrm_Cad_NFSE_Situacao::TFrm_Cad_NFSE_Situacao(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent)
    , m_conexao(db.connectionName())
{
    setObjectName(QStringLiteral("Frm_Cad_NFSE_Situacao"));
    setWindowTitle(QStringLiteral("NFS-e Atualização da Situação das Notas"));
    resize(900, 480);
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Atualização da Situação das NFS-e"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    v->addWidget(titulo);
    auto *h = new QHBoxLayout;
    GridLotes = new QTableWidget(0, 1, this);
    GridLotes->setObjectName(QStringLiteral("GridLotes"));
    GridLotes->setHorizontalHeaderLabels({QStringLiteral("Lote")});
    GridLotes->setFixedWidth(110);
    GridNotas = new QTableWidget(0, 8, this);
    GridNotas->setObjectName(QStringLiteral("GridNotas"));
    GridNotas->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Situação"), QStringLiteral("Lote"), QStringLiteral("RPS"),
                                          QStringLiteral("Tomador"), QStringLiteral("Protocolo"), QStringLiteral("Retorno"),
                                          QStringLiteral("NFS-e")});
    for (QTableWidget *g : {GridLotes, GridNotas}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->verticalHeader()->hide();
    }
    // A width of 0 marks the column that gets no fixed size: column 4, the Tomador, stretches over
    // the space left.
    const int larguras[] = {60, 90, 60, 60, 0, 120, 60, 80};
    for (int c = 0; c < 8; ++c)
        if (larguras[c] > 0)
            GridNotas->setColumnWidth(c, larguras[c]);
    GridNotas->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    h->addWidget(GridLotes);
    h->addWidget(GridNotas, 1);
    v->addLayout(h, 1);
    LblAguarde = new QLabel(this);
    LblAguarde->setObjectName(QStringLiteral("LblAguarde"));
    PbAtualizacao = new QProgressBar(this);
    v->addWidget(LblAguarde);
    v->addWidget(PbAtualizacao);
    LblAguarde->hide();
    PbAtualizacao->hide();
    auto *botoes = new QHBoxLayout;
    BtnAtualizarLote = new QPushButton(QStringLiteral("&Atualizar Lote"), this);
    BtnAtualizarTodas = new QPushButton(QStringLiteral("&Atualizar Todas"), this);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    for (QPushButton *b : {BtnAtualizarLote, BtnAtualizarTodas, BtnFechar})
        botoes->addWidget(b);
    v->addLayout(botoes);
    // Connected before Reabrir runs, so selecting the first batch there already loads its notes.
    connect(GridLotes, &QTableWidget::currentCellChanged, this, [this] { mostrarNotas(); });
    connect(BtnAtualizarLote, &QPushButton::clicked, this, [this] { Atualizar(true); });
    connect(BtnAtualizarTodas, &QPushButton::clicked, this, [this] { Atualizar(false); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    Reabrir();
}

bool TFrm_Cad_NFSE_Situacao::vazio() const
{
    return m_lotes.isEmpty();
}

// Reads the pending batches again and selects the first. Row i of GridLotes stands for m_lotes[i],
// so the two must be filled together and in the same order. The list is replaced first because
// selecting a cell calls mostrarNotas, which reads it.
void TFrm_Cad_NFSE_Situacao::Reabrir()
{
    m_lotes = LotesPendentesSituacao(QSqlDatabase::database(m_conexao, false));
    GridLotes->setRowCount(int(m_lotes.size()));
    // The number is padded to six digits, so batch 42 appears as 000042.
    for (int i = 0; i < m_lotes.size(); ++i)
        GridLotes->setItem(i, 0, new QTableWidgetItem(QStringLiteral("%1").arg(m_lotes[i].lote, 6, 10, QLatin1Char('0'))));
    if (!m_lotes.isEmpty())
        GridLotes->setCurrentCell(0, 0);
    // Called directly as well, because the selection signal does not fire when the list is empty
    // or when cell 0,0 was already the current one.
    mostrarNotas();
}

// Shows the open notes of the selected batch. Without a valid selection the grid stays empty and
// both refresh buttons are disabled.
void TFrm_Cad_NFSE_Situacao::mostrarNotas()
{
    GridNotas->setRowCount(0);
    const int linha = GridLotes->currentRow();
    if (linha >= 0 && linha < m_lotes.size()) {
        SqlQuery q(QSqlDatabase::database(m_conexao, false));
        q.setSql(QStringLiteral("select NF_CODIGO, NF_SITUACAO, NF_LOTE, NF_RPS, NF_TOMADORRAZAOSOCIAL, NF_RETORNO_PROTOCOLO, "
                                "NF_RETORNO_SITUACAO, NF_RETORNO_NUMERONFSE from NFSE where NF_AGENCIA = :A and NF_LOTE = :L and ")
                 + NotasAbertas + QStringLiteral(" order by NF_RPS"));
        q.setParam(QStringLiteral("A"), m_lotes[linha].agencia);
        q.setParam(QStringLiteral("L"), m_lotes[linha].lote);
        q.open();
        for (int i = 0; !q.eof(); q.next(), ++i) {
            GridNotas->insertRow(i);
            // The eight grid columns take the query's fields by position, so the select list and
            // the header captions must stay in the same order.
            for (int c = 0; c < 8; ++c)
                GridNotas->setItem(i, c, new QTableWidgetItem(q.value(c).toString()));
        }
    }
    const bool temNotas = GridNotas->rowCount() > 0;
    BtnAtualizarLote->setEnabled(temNotas);
    BtnAtualizarTodas->setEnabled(temNotas);
}

// Refreshes the selected batch or the whole list, reports the counts and reloads. It works on a
// copy of the list, and returns without doing anything if one batch was asked for and none is
// selected.
void TFrm_Cad_NFSE_Situacao::Atualizar(bool somenteAtual)
{
    QList<LoteSituacaoNFSe> lotes = m_lotes;
    if (somenteAtual) {
        const int linha = GridLotes->currentRow();
        if (linha < 0 || linha >= m_lotes.size())
            return;
        lotes = {m_lotes[linha]};
    }
    LblAguarde->setText(QStringLiteral("Aguarde. Atualizando Status das NFS-e..."));
    LblAguarde->show();
    PbAtualizacao->setRange(0, int(lotes.size()));
    PbAtualizacao->setValue(0);
    PbAtualizacao->show();
    int passo = 0;
    // Each batch sends one "Aguarde" text, which moves the bar, and a processed batch sends a
    // second text that changes only the label. With three batches the bar goes 1, 2, 3, each step
    // taken before the query it announces.
    const ResumoSituacaoNFSe r = AtualizarSituacaoLotesNFSe(QSqlDatabase::database(m_conexao, false), lotes, [&](const QString &texto) {
        LblAguarde->setText(texto);
        if (texto.startsWith(QLatin1String("Aguarde")))
            PbAtualizacao->setValue(++passo);
        // The refresh runs inside the button's click handler, so pending events are processed here
        // to let the new label and bar be painted.
        QApplication::processEvents();
    });
    LblAguarde->hide();
    PbAtualizacao->hide();
    UltimaResposta = r.ultimaResposta;
    // The counts are incomplete after an interruption, so no summary is shown. The lists are still
    // reloaded because earlier batches may already have been written.
    if (r.interrompido) {
        Reabrir();
        return;
    }
    const auto aviso = [](const QString &texto) {
        Dialogos::MessageBox(texto, QStringLiteral("Atenção (Atualização)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    };
    if (!r.consultasOk)
        aviso(QStringLiteral("Não foi possível processar corretamente as atualizações.\r\rClique no botão \"Situação Lote\" no cadastro das "
                             "NFS-e para verificar se a comunicação está normal."));
    aviso(QStringLiteral("Total de Lotes Processados: %1\rLotes Processados com Sucesso: %2\rRegistros Atualizados com Sucesso: %3\r"
                         "Lotes Não Recebidos: %4\rLotes Não Processados: %5\rLotes com Erros: %6")
              .arg(r.lotes)
              .arg(r.lotesSucesso)
              .arg(r.registros)
              .arg(r.naoRecebidos)
              .arg(r.naoProcessados)
              .arg(r.comErro));
    if (r.comErro > 0)
        aviso(QStringLiteral("Existem lotes processados com erros.\r\rClique no botão \"Situação Lote\" no cadastro das NFS-e para verificar o "
                             "motivo dos erros."));
    Reabrir();
    // Once no open batch remains, the dialog closes itself as accepted, whereas the Fechar button
    // ends it as rejected.
    if (vazio())
        accept();
}
