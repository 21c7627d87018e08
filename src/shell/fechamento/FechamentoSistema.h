#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// The scheduled shutdown, apart from timers and widgets. A tool outside the
// program writes FECHAMENTOSISTEMA and counts its remaining time down; each
// program polls it (every 55 s, every 5 s during a countdown), warns once,
// ends itself when the row is gone, and drops a countdown that stood still.

// Where the schedule lives; the program's own is the database, tests script it.
class FonteFechamento
{
public:
    struct Agendamento
    {
        QString usuario;
        QString mensagem;
        QString tempoFechamento;
        QString tempoRestante;
        QDate data;
    };

    virtual ~FonteFechamento() = default;
    // The current row with a remaining time, none when there is none. May throw.
    virtual std::optional<Agendamento> Ler() = 0;
    // Clears the remaining time of every pending row (a stale schedule).
    virtual void LimparTemposRestantes() = 0;
    // Deletes every pending row (a countdown that stood still).
    virtual void ExcluirPendentes() = 0;
    // Deletes the row last read (the dialog saw its countdown stand still).
    virtual void ExcluirAtual() = 0;
};

class TDM_2;

// The schedule as the second data module's cds_fechamento shows it.
class FonteFechamentoBanco : public FonteFechamento
{
public:
    explicit FonteFechamentoBanco(TDM_2 &dm2)
        : m_dm2(dm2)
    {
    }
    std::optional<Agendamento> Ler() override;
    void LimparTemposRestantes() override;
    void ExcluirPendentes() override;
    void ExcluirAtual() override;

private:
    TDM_2 &m_dm2;
};

// A time text as the dialog reads it; "00:00:10" when it does not convert.
QTime TempoDeTexto(const QString &texto);

class ControleFechamento
{
public:
    explicit ControleFechamento(FonteFechamento &fonte)
        : m_fonte(fonte)
    {
    }

    enum class Aviso { Nenhum, Mostrar };
    // The 55-s poll: clears a schedule dated more than two days away from
    // `hoje`; with a countdown under way starts the fast poll and asks for the
    // dialog. Errors are swallowed.
    Aviso PollVersao(const QDate &hoje);

    enum class Passo { Encerrar, Abandonar, Piscar };
    // The 5-s poll during a countdown. Errors are swallowed (Piscar with the
    // last text).
    Passo PollControle();

    bool contagemAtiva() const { return m_contagemAtiva; }
    // The notice's first enlargement happens once per countdown.
    bool ampliarPainel();
    // The remaining time last read.
    QString tempoRestante() const { return m_tempoLido; }
    QString textoAviso() const { return QStringLiteral("Atenção, o sistema será fechado em ") + m_tempoLido; }
    int contagemSemMudanca() const { return m_contagemSemMudanca; }

private:
    FonteFechamento &m_fonte;
    bool m_contagemAtiva = false;
    bool m_painelAmpliado = false;
    QString m_ultimoTempoRestante;
    QString m_tempoLido;
    int m_contagemSemMudanca = 0;
};

// The countdown dialog's own check every 25 s: the remaining time seen at the
// opening must have decreased; otherwise the schedule is dropped.
class VigiaDialogoFechamento
{
public:
    explicit VigiaDialogoFechamento(const QString &tempoNaAbertura)
        : m_lembrado(TempoDeTexto(tempoNaAbertura))
    {
    }
    // True when the countdown still moves.
    bool Andando(const QString &tempoAtual) const { return m_lembrado > TempoDeTexto(tempoAtual); }

private:
    QTime m_lembrado;
};
