#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

struct PaginaInstrucao
{
    QString titulo;
    QString imagem;  // a picture file or resource; empty for none
    QString texto;
};

struct ConteudoInstrucoes
{
    QString legenda = QStringLiteral("Pai - Instruções");
    QString pergunta = QStringLiteral("Informe um texto para confirmar abertura das instruções...");
    QList<PaginaInstrucao> paginas = {{QStringLiteral("1º Passo"), {}, {}}, {QStringLiteral("2º Passo"), {}, {}}};
};

// The base of the step-by-step usage instructions: a modal window paging
// through numbered steps, each a picture of the screen beside a read-only
// text. Creating it asks the user whether the instructions are wanted; the
// caller shows it only when LbPergunta was hidden (the answer was yes), and
// frees it in every case. Each kind of instructions is a descendant that
// passes its caption, question and pages.
class TFrm_Ins_Pai : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_Ins_Pai(const ConteudoInstrucoes &conteudo = ConteudoInstrucoes{}, QWidget *parent = nullptr);

    // True when the user answered yes to the question (LbPergunta hidden).
    bool InstrucoesDesejadas() const;

    void PaginaAnterior();
    void ProximaPagina();
    void AtualizarBotoes();

    int QuantidadePaginas = 0;

    QLabel *LbPergunta;
    QTabWidget *PgInstrucoes;
    QPushButton *BtnAnterior;
    QPushButton *BtnProximo;
    QPushButton *BtnFechar;
    // The read-only text of each page, in page order.
    QList<QPlainTextEdit *> Memos;
};
