/*
 * Shows one property's photos from a working folder as a strip of thumbnails above one large
 * picture. MostrarFotosImovel has the folder written first, then builds the dialog, may load a
 * chosen photo and runs it; the show event fills the strip and loads the first photo if none is
 * there yet. The folder listing is the shared state: a thumbnail's position is its file's position
 * by name. The stretch options live in the large picture and pass through the ini file between
 * viewings.
 */
#include "properties/photos/UFrmFotos.h"

#include "common/library/ArquivosIni.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "properties/photos/LocaisFotos.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int Miniaturas = 20;
const QString Secao = QStringLiteral("FOTOGRANDE");

// Without a valid size the picture is read at full resolution. With one, the decoder scales while
// reading, so a 4000x3000 photo asked for at 160x120 never becomes a full-size image. A file that
// cannot be read gives a null image.
QImage LerFoto(const QString &arquivo, const QSize &tamanho = {})
{
    QImageReader leitor(arquivo);
    // Applies the orientation stored in the photo, so that pictures taken with the camera on its
    // side appear upright.
    leitor.setAutoTransform(true);
    if (tamanho.isValid() && leitor.size().isValid())
        leitor.setScaledSize(leitor.size().scaled(tamanho, Qt::KeepAspectRatio));
    return leitor.read();
}

QString SimNao(bool valor)
{
    return valor ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

// ---------------------------------------------------------------- large picture

ImagemFotoGrande::ImagemFotoGrande(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Image1"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ImagemFotoGrande::DefinirImagem(const QImage &imagem)
{
    m_imagem = imagem;
    update();
}

// Centres the picture in the widget. With both options on, a 1600x900 picture in a 1000x600 widget
// becomes 1000x562 and starts at y = 19. Unstretched, a picture larger than the widget gets
// negative offsets and its edges are cut. Proporcional has no effect unless Esticada is set.
QRect ImagemFotoGrande::AreaDesenho() const
{
    if (m_imagem.isNull())
        return {};
    QSize tamanho = m_imagem.size();
    if (Esticada)
        tamanho = Proporcional ? tamanho.scaled(size(), Qt::KeepAspectRatio) : size();
    return QRect(QPoint((width() - tamanho.width()) / 2, (height() - tamanho.height()) / 2), tamanho);
}

void ImagemFotoGrande::paintEvent(QPaintEvent *)
{
    if (m_imagem.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(AreaDesenho(), m_imagem);
}

void ImagemFotoGrande::mouseReleaseEvent(QMouseEvent *evento)
{
    // Left button only: the right one opens the context menu and must not close the viewer.
    if (evento->button() == Qt::LeftButton)
        emit clicada();
}

// ---------------------------------------------------------------- viewer

TFrmFotos::TFrmFotos(QWidget *parent, const QString &pasta)
    : QDialog(parent)
    , m_pasta(pasta)
{
    setObjectName(QStringLiteral("FrmFotos"));
    setWindowTitle(QStringLiteral("Fotos"));
    QFont negrito = font();
    negrito.setBold(true);
    LblCodigo = new QLabel(this);
    LblCodigo->setObjectName(QStringLiteral("LblCodigo"));
    LblCodigo->setFont(negrito);
    LblEndereco = new QLabel(this);
    LblEndereco->setObjectName(QStringLiteral("LblEndereco"));
    LblEndereco->setFont(negrito);
    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(LblCodigo);
    cabecalho->addWidget(LblEndereco, 1);

    auto *faixa = new QHBoxLayout;
    faixa->setSpacing(2);
    for (int n = 1; n <= Miniaturas; ++n) {
        auto *coluna = new QVBoxLayout;
        coluna->setSpacing(1);
        auto *miniatura = new QLabel(this);
        miniatura->setObjectName(QStringLiteral("ImgFoto%1").arg(n));
        miniatura->setScaledContents(true);
        miniatura->setFixedSize(62, 46);
        miniatura->setCursor(Qt::PointingHandCursor);
        // Labels have no click signal, so the dialog watches their events in eventFilter.
        miniatura->installEventFilter(this);
        auto *legenda = new QLabel(this);
        legenda->setObjectName(QStringLiteral("lb%1").arg(n));
        // A description wider than its thumbnail breaks into lines, not off the edge.
        QFont pequena = negrito;
        pequena.setPointSizeF(negrito.pointSizeF() * 0.85);
        legenda->setFont(pequena);
        legenda->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        legenda->setWordWrap(true);
        legenda->setFixedWidth(62);
        // Two lines at most, so that a long one does not push the picture
        // down; the whole text is in the tooltip.
        legenda->setFixedHeight(2 * QFontMetrics(pequena).lineSpacing());
        coluna->addWidget(miniatura);
        coluna->addWidget(legenda);
        faixa->addLayout(coluna);
        ImgFoto.append(miniatura);
        lb.append(legenda);
    }
    faixa->addStretch();

    Image1 = new ImagemFotoGrande(this);
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu = new QMenu(this);
    Mudaformatodevisualizacao1 = PopupMenu->addAction(QStringLiteral("A&ltera formato de visualização (Normal ou Expandido)"));
    AlteraformatodevisualizaoNormalouProporciona1 =
        PopupMenu->addAction(QStringLiteral("Al&tera formato de visualização (Extendido ou Proporcional)"));
    // The signal gives a point inside the picture, while a popup needs screen coordinates.
    connect(Image1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { PopupMenu->popup(Image1->mapToGlobal(p)); });
    connect(Mudaformatodevisualizacao1, &QAction::triggered, this, [this] {
        Image1->Esticada = !Image1->Esticada;
        Image1->update();
    });
    connect(AlteraformatodevisualizaoNormalouProporciona1, &QAction::triggered, this, [this] {
        Image1->Proporcional = !Image1->Proporcional;
        Image1->update();
    });
    // The click closes through accept, which ends in done, where the options are saved.
    connect(Image1, &ImagemFotoGrande::clicada, this, &QDialog::accept);

    auto *v = new QVBoxLayout(this);
    v->addLayout(cabecalho);
    v->addLayout(faixa);
    v->addWidget(Image1, 1);

    // Anything but "N" counts as on, a missing entry included. The key's spelling, "Strech", must
    // stay the same here and in done, or the saved choice is lost.
    Image1->Esticada = LerIniSistema(Secao, QStringLiteral("Strech"), QStringLiteral("S")) != QLatin1String("N");
    Image1->Proporcional = LerIniSistema(Secao, QStringLiteral("Proportional"), QStringLiteral("S")) != QLatin1String("N");
    resize(1000, 700);
}

// Drops the three digits in front and the four characters of the extension. "001.jpg" has exactly
// those 7 characters, so its caption is empty.
QString TFrmFotos::Legenda(const QString &nomeArquivo)
{
    return nomeArquivo.size() > 7 ? nomeArquivo.mid(3, nomeArquivo.size() - 7) : QString();
}

// Read from disk at each call. The zero-padded number at the start of a name makes name order the
// photo order.
QStringList TFrmFotos::arquivos() const
{
    return QDir(m_pasta).entryList(QDir::Files, QDir::Name);
}

QString TFrmFotos::CaminhoFoto(int n) const
{
    const QStringList lista = arquivos();
    return n >= 1 && n <= lista.size() ? QDir(m_pasta).filePath(lista.at(n - 1)) : QString();
}

// A number beyond the last file clears the large picture instead of keeping the previous one.
void TFrmFotos::MostrarFoto(int n)
{
    const QString caminho = CaminhoFoto(n);
    Image1->DefinirImagem(caminho.isEmpty() ? QImage() : LerFoto(caminho));
}

void TFrmFotos::CarregarFotoGrande(const QString &arquivo)
{
    Image1->DefinirImagem(LerFoto(arquivo));
}

void TFrmFotos::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    FormShow();
}

void TFrmFotos::FormShow()
{
    const QStringList lista = arquivos();
    for (int i = 0; i < Miniaturas; ++i) {
        if (i < lista.size()) {
            ImgFoto[i]->setPixmap(QPixmap::fromImage(LerFoto(QDir(m_pasta).filePath(lista.at(i)), QSize(160, 120))));
            lb[i]->setText(Legenda(lista.at(i)));
            lb[i]->setToolTip(lb[i]->text());
        } else {
            // Emptied too, since the dialog can be shown again with fewer files than before.
            ImgFoto[i]->clear();
            lb[i]->clear();
            lb[i]->setToolTip(QString());
        }
    }
    // A photo loaded by the opener is already in place here and is kept.
    if (Image1->imagem().isNull() && !lista.isEmpty())
        MostrarFoto(1);
}

bool TFrmFotos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonPress)
        if (const qsizetype i = ImgFoto.indexOf(static_cast<QLabel *>(objeto)); i >= 0) {
            MostrarFoto(int(i) + 1);
            return true;
        }
    return QDialog::eventFilter(objeto, evento);
}

// Every way out (Esc, a click on the picture, the window's close) keeps the
// display options for the next viewing.
void TFrmFotos::done(int resultado)
{
    QString valor;
    LerGravarIniSistema(QStringLiteral("GRAVA"), Secao, QStringLiteral("Strech"), SimNao(Image1->Esticada), valor);
    LerGravarIniSistema(QStringLiteral("GRAVA"), Secao, QStringLiteral("Proportional"), SimNao(Image1->Proporcional), valor);
    QDialog::done(resultado);
}

void MostrarFotosImovel(QWidget *dono, TDM &dm, int codigo, const QString &endereco, int foto)
{
    const QString pasta = LocaisFotos::PastaUsuario(dm, QStringLiteral("Fotos/"));
    // What the store could not write is simply not shown.
    fotos_ArquivosSalvar(LocaisFotos::Banco(dm), codigo, pasta, 0);
    TFrmFotos visualizador(dono, pasta);
    visualizador.LblCodigo->setText(QString::number(codigo));
    visualizador.LblEndereco->setText(endereco);
    if (foto > 0) {
        // Photo 7 becomes "007" and matches "007*.jpg". With no match nothing is loaded here, and
        // the show event falls back to the first photo.
        const QString prefixo = QStringLiteral("%1").arg(foto, 3, 10, QLatin1Char('0'));
        const QStringList arquivos = QDir(pasta).entryList({prefixo + QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        if (!arquivos.isEmpty())
            visualizador.CarregarFotoGrande(QDir(pasta).filePath(arquivos.first()));
    }
    visualizador.setWindowState(Qt::WindowMaximized);
    visualizador.exec();
}
