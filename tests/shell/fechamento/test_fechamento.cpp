/*
 * Tests the scheduled shutdown from the bare rules up to the main window and the database. A
 * source hands over at most one schedule row; PollVersao decides from its date and times whether
 * to warn and start a countdown, and PollControle then reads the row again and answers blink,
 * abandon or end the program. The countdown state lives in the controller, so PollVersao has to
 * arm it before PollControle is polled. The first tests change a scripted row between polls, while
 * the last one runs the same rules over SQL.
 */
#include "../BancoIniciado.h"
#include "RelogioTeste.h"
#include "common/data/UDM_2.h"
#include "shell/fechamento/FechamentoSistema.h"
#include "shell/fechamento/UFecharSistema.h"

#include <QLabel>
#include <QTimer>

#include <QList>
#include <stdexcept>

#include <gtest/gtest.h>

namespace fechamento_teste {

// The outside tool played by a script of readings.
class FonteTeste : public FonteFechamento
{
public:
    // Hands out a copy of the scripted row, so a test changes what the next poll sees by editing
    // linha; the throw plays a lost connection, which is not the same as an empty row.
    std::optional<Agendamento> Ler() override
    {
        if (falhar)
            throw std::runtime_error("conexão perdida");
        return linha;
    }
    void LimparTemposRestantes() override
    {
        ++limpezas;
        linha.reset();
    }
    void ExcluirPendentes() override
    {
        ++exclusoes;
        linha.reset();
    }
    // Shares the counter with ExcluirPendentes, so exclusoes does not tell the two deletions
    // apart.
    void ExcluirAtual() override { ExcluirPendentes(); }

    std::optional<Agendamento> linha;
    bool falhar = false;
    int limpezas = 0;
    int exclusoes = 0;
};

FonteFechamento::Agendamento Agenda(const QString &total, const QString &restante, const QDate &data)
{
    return {QStringLiteral("ADMIN"), QStringLiteral("Atualização"), total, restante, data};
}

const QDate Hoje(2026, 5, 10);

} // namespace fechamento_teste
using namespace fechamento_teste;

TEST(FechamentoSistema, PollDe55Segundos)
{
    struct Caso { const char *nome; std::optional<FonteFechamento::Agendamento> linha; bool mostra; int limpezas; };
    // Two days back is still accepted and three days, past or future, clears the row: 08/05 warns,
    // 07/05 and 13/05 do not. A remaining time equal to the total, blanks ignored, means the tool
    // has not started counting. A missing date passes, and so does 31/12/1999, which would be
    // stale by distance alone.
    const Caso casos[] = {
        {"sem agendamento", std::nullopt, false, 0},
        {"três dias atrás", Agenda("00:10:00", "00:09:00", Hoje.addDays(-3)), false, 1},
        {"daqui a três dias", Agenda("00:10:00", "00:09:00", Hoje.addDays(3)), false, 1},
        {"dois dias atrás, correndo", Agenda("00:10:00", "00:09:00", Hoje.addDays(-2)), true, 0},
        {"hoje, não iniciada", Agenda("00:10:00", " 00:10:00 ", Hoje), false, 0},
        {"sem data, correndo", Agenda("00:10:00", "00:09:55", QDate()), true, 0},
        {"data antiga de 2000", Agenda("00:10:00", "00:09:55", QDate(1999, 12, 31)), true, 0},
    };
    for (const Caso &c : casos) {
        FonteTeste fonte;
        fonte.linha = c.linha;
        ControleFechamento controle(fonte);
        EXPECT_EQ(controle.PollVersao(Hoje) == ControleFechamento::Aviso::Mostrar, c.mostra) << c.nome;
        EXPECT_EQ(controle.contagemAtiva(), c.mostra) << c.nome;
        EXPECT_EQ(fonte.limpezas, c.limpezas) << c.nome;
    }
    // A read that throws must stay inside PollVersao and count as no warning; an escaping
    // exception would fail the test.
    FonteTeste fora;
    fora.falhar = true;
    ControleFechamento controle(fora);
    EXPECT_EQ(controle.PollVersao(Hoje), ControleFechamento::Aviso::Nenhum);
}

TEST(FechamentoSistema, ContagemEmAndamento)
{
    FonteTeste fonte;
    fonte.linha = Agenda("00:10:00", "00:09:00", Hoje);
    ControleFechamento controle(fonte);
    ASSERT_EQ(controle.PollVersao(Hoje), ControleFechamento::Aviso::Mostrar);
    // The enlargement happens once, whatever the later polls see.
    EXPECT_TRUE(controle.ampliarPainel());
    EXPECT_EQ(controle.PollVersao(Hoje), ControleFechamento::Aviso::Mostrar);
    EXPECT_FALSE(controle.ampliarPainel());

    using P = ControleFechamento::Passo;
    fonte.linha->tempoRestante = QStringLiteral("00:08:55");
    EXPECT_EQ(controle.PollControle(), P::Piscar);
    EXPECT_EQ(controle.textoAviso(), QStringLiteral("Atenção, o sistema será fechado em 00:08:55"));
    // A failed read neither ends the program nor counts as an identical reading: the loop below
    // would otherwise start at 2.
    fonte.falhar = true;
    EXPECT_EQ(controle.PollControle(), P::Piscar);
    fonte.falhar = false;
    // Four readings still: the fifth identical one ends the countdown and deletes it.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(controle.PollControle(), P::Piscar) << i;
        EXPECT_EQ(controle.contagemSemMudanca(), i);
    }
    // 00:08:55 was read once as new and three times unchanged, so this is the fourth repeat.
    EXPECT_EQ(controle.PollControle(), P::Abandonar);
    EXPECT_EQ(fonte.exclusoes, 1);
    EXPECT_FALSE(controle.contagemAtiva());

    // The row gone (the tool ended the countdown): the program ends.
    fonte.linha = Agenda("00:10:00", "00:01:00", Hoje);
    ASSERT_EQ(controle.PollVersao(Hoje), ControleFechamento::Aviso::Mostrar);
    // An empty read during an active countdown means end the program, in contrast to the failed
    // read above.
    fonte.linha.reset();
    EXPECT_EQ(controle.PollControle(), P::Encerrar);
}

TEST(FechamentoSistema, DialogoVigiaATempoRestante)
{
    struct Caso { const char *abertura, *atual; bool andando; };
    // The watch holds the time shown at opening and calls the countdown moving only when the
    // current one is lower: 03:35 against 04:00 is, 04:00 and 04:05 are not. Unreadable text acts
    // like zero, so as the current time it counts as moving, and as the opening time nothing can
    // be below it.
    const Caso casos[] = {
        {"00:04:00", "00:03:35", true},
        {"00:04:00", "00:04:00", false},
        {"00:04:00", "00:04:05", false},
        {"00:04:00", "lixo", true},
        {"lixo", "00:00:10", false},
        {"0:30", "0:05", true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(VigiaDialogoFechamento(QString::fromLatin1(c.abertura)).Andando(QString::fromLatin1(c.atual)), c.andando)
            << c.abertura << " -> " << c.atual;
}

TEST(FechamentoSistema, JanelaPrincipalDuranteAContagem)
{
    BancoIniciado banco;
    RelogioTeste relogio(Hoje);
    TFrm_Principal principal(banco.dm);
    // The controller takes ownership of the source, so the reference is taken before the move and
    // stays valid only while the controller lives.
    auto fonteDona = std::make_unique<FonteTeste>();
    FonteTeste &fonte = *fonteDona;
    ControladorFechamento controlador(principal, std::move(fonteDona));
    int dialogos = 0;
    // Replaces the showing of the dialog so that no modal loop blocks the test; it reads
    // fonte.linha, so a row must be present whenever a poll warns.
    controlador.MostrarDialogo = [&](Tfrm_FecharSistema &dialogo) {
        ++dialogos;
        EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Sistema - Encerramento Previsto"));
        EXPECT_EQ(dialogo.LblTempoRestante->text(), fonte.linha->tempoRestante);
        EXPECT_TRUE(dialogo.tm->isActive());
    };
    // Milliseconds: 55 s between schedule polls and 5 s between countdown polls. The test calls
    // the tick methods itself instead of waiting.
    EXPECT_EQ(controlador.TimerVersao->interval(), 55000);
    EXPECT_EQ(controlador.tmControlaFechamento->interval(), 5000);

    controlador.TimerVersaoTimer();
    EXPECT_EQ(dialogos, 0);
    EXPECT_FALSE(controlador.tmControlaFechamento->isActive());

    // Measured before the first warning, because the enlargement is checked relative to these
    // sizes.
    const int altura = principal.Panel1->height();
    const int fonteVersao = principal.pnVersao->font().pointSize();
    fonte.linha = Agenda("00:10:00", "00:09:00", Hoje);
    controlador.TimerVersaoTimer();
    fonte.linha->tempoRestante = QStringLiteral("00:08:05");
    controlador.TimerVersaoTimer();
    EXPECT_EQ(dialogos, 2);
    EXPECT_TRUE(controlador.TimerVersao->isActive());
    EXPECT_TRUE(controlador.tmControlaFechamento->isActive());
    EXPECT_EQ(principal.Panel1->minimumHeight(), altura + 8);
    EXPECT_EQ(principal.pnVersao->font().pointSize(), fonteVersao + 2);

    controlador.tmControlaFechamentoTimer();
    EXPECT_EQ(principal.pnVersao->text(), QStringLiteral("Atenção, o sistema será fechado em 00:08:05"));
    const QString cor = principal.pnVersao->styleSheet();
    controlador.tmControlaFechamentoTimer();
    EXPECT_NE(principal.pnVersao->styleSheet(), cor);
    // With the two ticks above these make five readings of 00:08:05, the number that abandons the
    // countdown.
    for (int i = 0; i < 3; ++i)
        controlador.tmControlaFechamentoTimer();
    EXPECT_EQ(principal.pnVersao->text(), QStringLiteral("Novidades Do Sistema"));
    EXPECT_FALSE(controlador.tmControlaFechamento->isActive());
    EXPECT_EQ(fonte.exclusoes, 1);

    // The tool deletes the row during a countdown: the program ends, in order.
    fonte.linha = Agenda("00:10:00", "00:02:00", Hoje);
    controlador.TimerVersaoTimer();
    fonte.linha.reset();
    controlador.tmControlaFechamentoTimer();
    EXPECT_EQ(banco.encerramentos, 1);

    // The dialog: a countdown that did not move after 25 s deletes the schedule and closes.
    fonte.linha = Agenda("00:10:00", "00:04:00", Hoje);
    // The dialog opens at 00:04:00: a reading of 00:03:35 leaves it open, while one of 00:04:00 is
    // not lower than the opening time, so the second tick deletes and closes.
    Tfrm_FecharSistema dialogo(fonte, *fonte.linha);
    dialogo.show();
    fonte.linha->tempoRestante = QStringLiteral("00:03:35");
    dialogo.tmTimer();
    EXPECT_TRUE(dialogo.isVisible());
    fonte.linha->tempoRestante = QStringLiteral("00:04:00");
    dialogo.tmTimer();
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(fonte.exclusoes, 2);
}

TEST(FechamentoSistema, ContraOBanco)
{
    BancoIniciado banco;
    TDM_2 dm2(banco.dm);
    FonteFechamentoBanco fonte(dm2);
    ControleFechamento controle(fonte);
    const auto agendar = [&](const char *restante, const char *data) {
        banco.executar(QStringLiteral("INSERT INTO FECHAMENTOSISTEMA (FS_USUARIO, FS_MENSAGEM, FS_TEMPOFECHAMENTO, "
                                      "FS_TEMPORESTANTE, FS_DATA) VALUES ('ADMIN', 'Atualização', '00:10:00', '%1', '%2')")
                           .arg(QString::fromLatin1(restante), QString::fromLatin1(data)));
    };

    // Stale: every pending remaining time is cleared, no warning.
    agendar("00:09:00", "2026-05-07");
    EXPECT_EQ(controle.PollVersao(Hoje), ControleFechamento::Aviso::Nenhum);
    EXPECT_EQ(banco.valor(QStringLiteral("SELECT FS_TEMPORESTANTE FROM FECHAMENTOSISTEMA")).toString(), QString());
    banco.executar(QStringLiteral("DELETE FROM FECHAMENTOSISTEMA"));

    // The outside tool counts down, then stops: the fifth identical reading deletes the schedule.
    agendar("00:09:00", "2026-05-10");
    ASSERT_EQ(controle.PollVersao(Hoje), ControleFechamento::Aviso::Mostrar);
    // Moves on from the 00:09:00 seen by PollVersao, so the first countdown poll is a new reading
    // and four repeats follow.
    banco.executar(QStringLiteral("UPDATE FECHAMENTOSISTEMA SET FS_TEMPORESTANTE = '00:08:55'"));
    ControleFechamento::Passo passo = ControleFechamento::Passo::Piscar;
    int leituras = 0;
    while (passo == ControleFechamento::Passo::Piscar && leituras < 10) {
        passo = controle.PollControle();
        ++leituras;
    }
    EXPECT_EQ(passo, ControleFechamento::Passo::Abandonar);
    EXPECT_EQ(leituras, 5);
    EXPECT_EQ(banco.valor(QStringLiteral("SELECT COUNT(*) FROM FECHAMENTOSISTEMA")).toInt(), 0);

    // The tool removes the row: the next poll ends the program.
    agendar("00:01:00", "2026-05-10");
    ASSERT_EQ(controle.PollVersao(Hoje), ControleFechamento::Aviso::Mostrar);
    banco.executar(QStringLiteral("DELETE FROM FECHAMENTOSISTEMA"));
    EXPECT_EQ(controle.PollControle(), ControleFechamento::Passo::Encerrar);

    // The dialog's own check: a countdown that stood still for 25 s has its row deleted through the chain.
    agendar("00:04:00", "2026-05-10");
    const std::optional<FonteFechamento::Agendamento> lida = fonte.Ler();
    ASSERT_TRUE(lida);
    // The row still holds the 00:04:00 the dialog opened with, so one tick is enough to judge it
    // stalled.
    Tfrm_FecharSistema dialogo(fonte, *lida);
    dialogo.show();
    dialogo.tmTimer();
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(banco.valor(QStringLiteral("SELECT COUNT(*) FROM FECHAMENTOSISTEMA")).toInt(), 0);
    EXPECT_TRUE(dm2.cds_fechamento->isEmpty());
}
