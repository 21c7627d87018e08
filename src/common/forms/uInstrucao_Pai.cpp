/*
 * Builds a fixed-size window of instruction tabs from the content it is handed and steps through
 * them with the footer buttons. The constructor lays out header, tabs and footer, then asks the
 * question in a message box and records the answer as the visibility of LbPergunta, which
 * InstrucoesDesejadas reads back. Page moves go through the tab widget's current index, and
 * AtualizarBotoes derives the state of both buttons from that index and QuantidadePaginas.
 */
#include "common/forms/uInstrucao_Pai.h"

#include "platform/ui/Dialogos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPushButton *botaoRodape(const QString &texto, const char *cor, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(cor)));
    return botao;
}

// Builds one tab sheet and hands its text box back through memo, so the constructor can list it in
// Memos; the sheet keeps ownership of it.
QWidget *paginaInstrucao(const PaginaInstrucao &pagina, QPlainTextEdit *&memo, QWidget *pai)
{
    auto *folha = new QWidget(pai);
    memo = new QPlainTextEdit(pagina.texto, folha);
    memo->setReadOnly(true);
    memo->setFont(QFont(QStringLiteral("Tahoma"), 9, QFont::Bold));
    auto *layout = new QHBoxLayout(folha);
    if (pagina.imagem.isEmpty()) {
        layout->addWidget(memo);  // no picture: the text takes the whole sheet instead of an empty half
        return folha;
    }
    auto *imagem = new QLabel(folha);
    imagem->setAlignment(Qt::AlignCenter);
    imagem->setPixmap(QPixmap(pagina.imagem));
    // The text keeps 329 pixels, and the picture, the only item with a stretch factor, takes the
    // remaining width.
    memo->setFixedWidth(329);
    layout->addWidget(imagem, 1);
    layout->addWidget(memo);
    return folha;
}

} // namespace

TFrm_Ins_Pai::TFrm_Ins_Pai(const ConteudoInstrucoes &conteudo, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , LbPergunta(new QLabel(conteudo.pergunta, this))
    , PgInstrucoes(new QTabWidget(this))
    , BtnAnterior(botaoRodape(QStringLiteral("Anterior"), "#c00000", this))
    , BtnProximo(botaoRodape(QStringLiteral("Próximo"), "#008000", this))
    , BtnFechar(botaoRodape(QStringLiteral("Entendi, Sair agora..."), "black", this))
{
    setWindowTitle(conteudo.legenda);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto *Panel2 = new QWidget(this);
    Panel2->setAttribute(Qt::WA_StyledBackground);
    Panel2->setStyleSheet(QStringLiteral("background: white;"));
    Panel2->setFixedHeight(62);
    auto *Label1 = new QLabel(QStringLiteral("Instruções de Uso"), Panel2);
    Label1->setFont(QFont(QStringLiteral("Tahoma"), 17));
    auto *Label2 = new QLabel(QStringLiteral("Velq"), Panel2);
    auto *cabecalho = new QVBoxLayout(Panel2);
    cabecalho->addWidget(Label1);
    cabecalho->addWidget(Label2);
    LbPergunta->setParent(Panel2);
    cabecalho->addWidget(LbPergunta);

    for (const PaginaInstrucao &pagina : conteudo.paginas) {
        QPlainTextEdit *memo = nullptr;
        PgInstrucoes->addTab(paginaInstrucao(pagina, memo, PgInstrucoes), pagina.titulo);
        Memos.append(memo);
    }

    auto *PnRodape = new QWidget(this);
    PnRodape->setAttribute(Qt::WA_StyledBackground);
    PnRodape->setStyleSheet(QStringLiteral("background: white;"));
    PnRodape->setFixedHeight(35);
    auto *rodape = new QHBoxLayout(PnRodape);
    rodape->setContentsMargins(4, 2, 4, 2);
    rodape->addStretch();
    rodape->addWidget(BtnAnterior);
    rodape->addWidget(BtnProximo);
    rodape->addWidget(BtnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel2);
    layout->addWidget(PgInstrucoes, 1);
    layout->addWidget(PnRodape);
    setFixedSize(770, 445);
    // Comes after setFixedSize because rect() must already have the final size: 770 x 445 has its
    // centre at (384, 222), so a parent centred on (960, 540) puts the window at (576, 318).
    if (parent)
        move(parent->window()->frameGeometry().center() - rect().center());

    BtnAnterior->setEnabled(false);
    connect(BtnAnterior, &QPushButton::clicked, this, &TFrm_Ins_Pai::PaginaAnterior);
    connect(BtnProximo, &QPushButton::clicked, this, &TFrm_Ins_Pai::ProximaPagina);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);

    const int resposta = Dialogos::MessageDlg(conteudo.pergunta, Dialogos::Tipo::Confirmacao,
                                              Dialogos::BotaoSim | Dialogos::BotaoNao);
    // The label is the only record of the answer: yes hides it, anything else leaves it to be
    // shown.
    LbPergunta->setVisible(resposta != Dialogos::Sim);
    QuantidadePaginas = PgInstrucoes->count();
    PgInstrucoes->setCurrentIndex(0);
    // Connected last, since adding the first tab already changes the current index, and
    // AtualizarBotoes would then compare against a QuantidadePaginas still at 0. From here on, a
    // click on a tab updates the buttons too.
    connect(PgInstrucoes, &QTabWidget::currentChanged, this, &TFrm_Ins_Pai::AtualizarBotoes);
}

bool TFrm_Ins_Pai::InstrucoesDesejadas() const
{
    // isHidden() reports an explicit hide, whereas isVisible() would also be false for a label
    // whose window has not been shown yet.
    return LbPergunta->isHidden();
}

void TFrm_Ins_Pai::PaginaAnterior()
{
    PgInstrucoes->setCurrentIndex(PgInstrucoes->currentIndex() - 1);
    AtualizarBotoes();
}

void TFrm_Ins_Pai::ProximaPagina()
{
    PgInstrucoes->setCurrentIndex(PgInstrucoes->currentIndex() + 1);
    AtualizarBotoes();
}

void TFrm_Ins_Pai::AtualizarBotoes()
{
    const int atual = PgInstrucoes->currentIndex();
    BtnAnterior->setEnabled(atual != 0);
    // With 2 pages, index 0 gives 1 != 2 and enables the button; index 1 gives 2 and disables it.
    BtnProximo->setEnabled(atual + 1 != QuantidadePaginas);
}
