/*
 * Reads and clears the scheduled shutdown in the database and decides, without timers or widgets,
 * how the program reacts to it. PollVersao finds a running countdown and marks it active;
 * PollControle then compares each remaining time with the one before and answers whether to end,
 * give up or keep blinking. Both get the row through Ler, which refreshes or opens the shared data
 * set at each call.
 */
#include "shell/fechamento/FechamentoSistema.h"

#include "common/data/UDM_2.h"
#include "platform/data/SqlQuery.h"

#include <cstdlib>

namespace {
const QString Pendentes = QStringLiteral("NOT (FS_TEMPORESTANTE IS NULL) AND (FS_TEMPORESTANTE <> '')");
}

std::optional<FonteFechamento::Agendamento> FonteFechamentoBanco::Ler()
{
    Cadeia &cds = *m_dm2.cds_fechamento;
    if (cds.isActive())
        cds.refresh();
    else
        cds.open();
    if (cds.isEmpty())
        return std::nullopt;
    const auto texto = [&cds](const char *campo) { return cds.field(QString::fromLatin1(campo)).asString(); };
    return Agendamento{texto("FS_USUARIO"), texto("FS_MENSAGEM"), texto("FS_TEMPOFECHAMENTO"), texto("FS_TEMPORESTANTE"),
                       cds.field(QStringLiteral("FS_DATA")).asDate()};
}

void FonteFechamentoBanco::LimparTemposRestantes()
{
    SqlQuery::executarDireto(m_dm2.SQLConnect(),
                             QStringLiteral("UPDATE FECHAMENTOSISTEMA SET FS_TEMPORESTANTE = '' WHERE (FS_TEMPORESTANTE <> '')"));
    Cadeia &cds = *m_dm2.cds_fechamento;
    // The UPDATE went past the data set, so it is closed and reopened to drop the old rows. If
    // reopening fails, the next Ler tries again.
    cds.close();
    try {
        cds.open();
    } catch (...) {
    }
}

void FonteFechamentoBanco::ExcluirPendentes()
{
    m_dm2.cds_fechamento->close();
    SqlQuery::executarDireto(m_dm2.SQLConnect(), QStringLiteral("DELETE FROM FECHAMENTOSISTEMA WHERE ") + Pendentes);
}

void FonteFechamentoBanco::ExcluirAtual()
{
    Cadeia &cds = *m_dm2.cds_fechamento;
    if (!cds.isActive() || cds.isEmpty())
        return;
    cds.deleteRecord();
    // A refused delete (the tool changed the row meanwhile) must not block the next refresh.
    if (cds.applyUpdates(0) > 0)
        cds.cancelUpdates();
    cds.refresh();
}

QTime TempoDeTexto(const QString &texto)
{
    // The first format that fits wins: "1:30" becomes 01:30:00, an hour and a half, not ninety
    // seconds.
    for (const char *formato : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime tempo = QTime::fromString(texto.trimmed(), QString::fromLatin1(formato));
        if (tempo.isValid())
            return tempo;
    }
    return QTime(0, 0, 10);
}

ControleFechamento::Aviso ControleFechamento::PollVersao(const QDate &hoje)
{
    try {
        const std::optional<FonteFechamento::Agendamento> atual = m_fonte.Ler();
        // With today on the 10th, a row for the 12th is two days off and stays, while one for the
        // 13th is cleared.
        if (atual && atual->data.isValid() && atual->data > QDate(2000, 1, 1)
            && std::abs(hoje.daysTo(atual->data)) > 2) {
            m_fonte.LimparTemposRestantes();
            return Aviso::Nenhum;
        }
    } catch (...) {
    }
    try {
        const std::optional<FonteFechamento::Agendamento> atual = m_fonte.Ler();
        // Equal texts mean the countdown has not moved yet: 00:10:00 against 00:10:00 gives no
        // notice, 00:10:00 against 00:09:55 does.
        if (!atual || atual->tempoFechamento.trimmed() == atual->tempoRestante.trimmed())
            return Aviso::Nenhum;
        m_contagemAtiva = true;
        m_tempoLido = atual->tempoRestante;
        return Aviso::Mostrar;
    } catch (...) {
        return Aviso::Nenhum;
    }
}

bool ControleFechamento::ampliarPainel()
{
    const bool primeira = !m_painelAmpliado;
    m_painelAmpliado = true;
    return primeira;
}

ControleFechamento::Passo ControleFechamento::PollControle()
{
    std::optional<FonteFechamento::Agendamento> atual;
    try {
        atual = m_fonte.Ler();
    } catch (...) {
        // A failed read must not pass for a missing row, which would end the program.
        return Passo::Piscar;
    }
    if (!atual)
        return Passo::Encerrar;
    m_tempoLido = atual->tempoRestante;
    if (atual->tempoRestante != m_ultimoTempoRestante) {
        m_contagemSemMudanca = 0;
        m_ultimoTempoRestante = atual->tempoRestante;
    } else {
        ++m_contagemSemMudanca;
    }
    // A new value sets the counter to 0 and four equal readings after it bring it to 4, so the
    // fifth equal reading gives up, about 20 seconds later at the 5-second poll.
    if (m_contagemSemMudanca < 4)
        return Passo::Piscar;
    m_contagemAtiva = false;
    m_contagemSemMudanca = 0;
    try {
        m_fonte.ExcluirPendentes();
    } catch (...) {
    }
    return Passo::Abandonar;
}
