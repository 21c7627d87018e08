/*
 * Turns one picture file into a JPEG, resized and watermarked as asked. The caller sets the paths
 * and the two switches, then calls Processar(), which reads, resizes, flattens onto white, stamps
 * and writes, in that order. One object can serve many photos: the mark's picture stays loaded
 * between calls, and a missing mark stays flagged.
 */
#include "properties/photos/MarcaDAgua.h"

#include "platform/data/DataSet.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace {

QString Texto(const ds::DataSet &d, const char *coluna)
{
    const ds::Field *f = d.isActive() ? d.findField(QString::fromLatin1(coluna)) : nullptr;
    return f ? f->asString().trimmed() : QString();
}

} // namespace

// Altura and Largura become 0 when their setting is empty or not a number, and Processar() then
// skips the resize that needs them.
TMarcaDAgua::TMarcaDAgua(const ds::DataSet &configuracoes)
    : CaminhoMarca(Texto(configuracoes, "CF_IMAGEMMARCADAGUA"))
    , PosicaoMarca(Texto(configuracoes, "CF_FOTOSPOSITIONMARCA"))
    , TipoRedimensionar(Texto(configuracoes, "CF_FOTOSTIPOREDIMENSIONAR"))
    , Altura(Texto(configuracoes, "CF_FOTOSALTURA").toInt())
    , Largura(Texto(configuracoes, "CF_FOTOSLARGURA").toInt())
{
}

const QImage &TMarcaDAgua::marca()
{
    if (!m_marcaLida) {
        // Set before the read, so a mark that cannot be read is not tried again for each photo.
        m_marcaLida = true;
        if (!CaminhoMarca.isEmpty())
            QImageReader(CaminhoMarca).read(&m_marca);
    }
    return m_marca;
}

void TMarcaDAgua::estampar(QImage &foto)
{
    const QImage &m = marca();
    if (m.isNull()) {
        m_marcaAusente = true;
        return;
    }
    // A mark larger than the photo is fitted inside it.
    const QImage ajustada = m.width() > foto.width() || m.height() > foto.height()
                                ? m.scaled(foto.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                : m;
    // The free space decides the corner: an 800 x 600 photo with a 200 x 100 mark leaves 600 and
    // 500, so the centre is (300, 250) and "bot-direito" is (600, 500).
    const int livreX = foto.width() - ajustada.width();
    const int livreY = foto.height() - ajustada.height();
    QPoint canto(livreX / 2, livreY / 2);
    if (PosicaoMarca == QLatin1String("top-esquerdo"))
        canto = {0, 0};
    else if (PosicaoMarca == QLatin1String("top-direito"))
        canto = {livreX, 0};
    else if (PosicaoMarca == QLatin1String("bot-esquerdo"))
        canto = {0, livreY};
    else if (PosicaoMarca == QLatin1String("bot-direito"))
        canto = {livreX, livreY};
    QPainter p(&foto);
    p.drawImage(canto, ajustada);
}

bool TMarcaDAgua::Processar()
{
    m_motivo.clear();
    if (Destino.isEmpty()) {
        m_motivo = QStringLiteral("Destino da foto não informado.");
        return false;
    }
    if (Destino != Origem && QFile::exists(Destino))
        QFile::remove(Destino);
    QImageReader leitor(Origem);
    leitor.setAutoTransform(true);
    QImage foto;
    if (!leitor.read(&foto)) {
        m_motivo = QStringLiteral("Não foi possível ler a imagem %1: %2.").arg(Origem, leitor.errorString());
        return false;
    }
    if (Redimensionar) {
        // The settings give "proporcional" the height alone (its width box is
        // hidden and may keep an old value); the width follows the picture.
        // A smaller picture stays as it is: enlarged it would only blur.
        if (TipoRedimensionar == QLatin1String("fixo")) {
            if (Largura > 0 && Altura > 0)
                foto = foto.scaled(Largura, Altura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else if (Altura > 0 && foto.height() > Altura) {
            foto = foto.scaledToHeight(Altura, Qt::SmoothTransformation);
        }
    }
    // JPEG has no transparency: a transparent PNG goes onto white.
    QImage saida(foto.size(), QImage::Format_RGB32);
    saida.fill(Qt::white);
    {
        // The block ends this painter before estampar() opens its own on the same image; a QImage
        // takes one active painter at a time.
        QPainter p(&saida);
        p.drawImage(0, 0, foto);
    }
    if (AplicarMarca)
        estampar(saida);
    QSaveFile arquivo(Destino);
    QImageWriter escritor(&arquivo, "jpg");
    escritor.setQuality(90);
    // The file appears under its name only at commit(), so a failed write leaves no partial JPEG.
    if (!arquivo.open(QIODevice::WriteOnly) || !escritor.write(saida) || !arquivo.commit()) {
        // UnknownError means the writer itself reported nothing, so the failure came from opening
        // or committing and the file has the message.
        m_motivo = QStringLiteral("Não foi possível gravar a foto %1: %2.")
                       .arg(Destino, escritor.error() != QImageWriter::UnknownError ? escritor.errorString() : arquivo.errorString());
        return false;
    }
    return true;
}
