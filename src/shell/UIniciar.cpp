/*
 * Shows the start-up window with its messages and progress bar, and supplies a build stamp and a
 * logo label. The constructor publishes the window in FrmIniciar and the destructor withdraws it,
 * so code using that pointer must test it for null. The three update methods repaint at once.
 */
#include "shell/UIniciar.h"

#include "common/library/FuncoesTexto.h"
#include "platform/core/FormatosProcesso.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TFrmIniciar *FrmIniciar = nullptr;

// Takes the file's last modification time as the build time and removes the spaces from the text.
// If the given path does not exist, the running program's own file is used.
QString CarimboCompilacao(const QString &executavel)
{
    QFileInfo arquivo(executavel);
    if (!arquivo.exists())
        arquivo = QFileInfo(QCoreApplication::applicationFilePath());
    const QDateTime quando = arquivo.lastModified();
    const QString texto = FormatosProcesso::DataCurta(quando.date()) + u' ' + FormatosProcesso::HoraCurta(quando.time());
    return QStringLiteral("Comp.: ") + SubstituiCaractere(AjustaNomeArquivo(texto), u' ', QString());
}

QLabel *CriarLogotipo(int pontos, QWidget *pai)
{
    auto *logotipo = new QLabel(QStringLiteral("Velq"), pai);
    QFont fonte = logotipo->font();
    fonte.setPointSize(pontos);
    fonte.setBold(true);
    logotipo->setFont(fonte);
    logotipo->setStyleSheet(QStringLiteral("color: #1f3b5a;"));
    return logotipo;
}

TFrmIniciar::TFrmIniciar(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , LblCarregando(new QLabel(QStringLiteral("Aguarde, carregando sistema..."), this))
    , LblVersao(new QLabel(this))
    , LblInforma(new QLabel(this))
    , ProgressBar1(new QProgressBar(this))
{
    FrmIniciar = this;
    setObjectName(QStringLiteral("FrmIniciar"));
    setWindowTitle(QStringLiteral("Velq - Sistema de Controle de Imobiliárias"));
    setStyleSheet(QStringLiteral("TFrmIniciar { background: white; border: 1px solid #1f3b5a; }"));
    // A QWidget subclass needs this attribute to paint the background and border set by the style
    // sheet.
    setAttribute(Qt::WA_StyledBackground);

    auto *titulo = CriarLogotipo(28, this);
    auto *subtitulo = new QLabel(QStringLiteral("Sistema de Controle de Imobiliárias"), this);
    QFont fonteCarregando = LblCarregando->font();
    fonteCarregando.setBold(true);
    LblCarregando->setFont(fonteCarregando);
    LblVersao->setAlignment(Qt::AlignRight);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(titulo);
    layout->addWidget(subtitulo);
    layout->addStretch();
    layout->addWidget(LblCarregando);
    layout->addWidget(LblInforma);
    layout->addWidget(ProgressBar1);
    layout->addWidget(LblVersao);
    setFixedSize(460, 260);
    // The size must be fixed before this, since rect() gives the offset: on an available area of
    // 1920 by 1040 at the origin, (959, 519) minus (229, 129) puts the corner at (730, 390).
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

TFrmIniciar::~TFrmIniciar()
{
    // A window created later may have taken over the pointer, which must then be left alone.
    if (FrmIniciar == this)
        FrmIniciar = nullptr;
}

void TFrmIniciar::Informar(const QString &texto)
{
    LblInforma->setText(texto);
    // setText only schedules a redraw for the event loop, which may not run while start-up work
    // keeps the thread busy; repaint draws immediately.
    LblInforma->repaint();
}

void TFrmIniciar::Carregando(const QString &texto)
{
    LblCarregando->setText(texto);
    LblCarregando->repaint();
}

// The bar's range is 0 to 100, and QProgressBar ignores a value outside it.
void TFrmIniciar::DefinirProgresso(int valor)
{
    ProgressBar1->setValue(valor);
    ProgressBar1->repaint();
}
