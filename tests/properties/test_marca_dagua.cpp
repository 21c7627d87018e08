// The watermark job and the quarter turns of the photo import, on small
// picture files written for each case.
#include "properties/photos/MarcaDAgua.h"
#include "properties/photos/RotacaoImagem.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace teste_marca_dagua {

// Writes a picture of a single colour and returns its path. The format is passed separately and
// decides the encoding, whatever the name says. A failed save is reported with EXPECT because
// ASSERT cannot be used in a function that returns a value.
QString Gravar(const QTemporaryDir &dir, const QString &nome, const QSize &tamanho, const QColor &cor, const char *formato)
{
    QImage imagem(tamanho, QImage::Format_ARGB32);
    imagem.fill(cor);
    const QString caminho = dir.filePath(nome);
    EXPECT_TRUE(imagem.save(caminho, formato));
    return caminho;
}

// Wide limits instead of an exact colour, because the result is a JPEG and its lossy compression
// shifts the values slightly.
bool Vermelho(const QColor &c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool Branco(const QColor &c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

class MarcaDAguaTeste : public ::testing::Test
{
protected:
    // Every job writes to the same saida.jpg in the test's folder, so a later job replaces the
    // earlier result and a case has to check its output before the next one runs. Resizing and the
    // mark are left as the class sets them; a test turns on what it needs.
    TMarcaDAgua job(const QString &origem)
    {
        TMarcaDAgua m;
        m.Origem = origem;
        m.Destino = dir.filePath(QStringLiteral("saida.jpg"));
        m.Largura = 200;
        m.Altura = 100;
        return m;
    }

    // Removed together with its files when the test ends, so each test starts with an empty
    // folder.
    QTemporaryDir dir;
};

} // namespace teste_marca_dagua

using namespace teste_marca_dagua;

TEST_F(MarcaDAguaTeste, TamanhoPorModoEJpegNaSaidaDePngOuJpeg)
{
    struct Caso
    {
        const char *formato;
        QSize origem;
        bool redimensionar;
        const char *tipo;
        QSize esperado;
        QSize tamanho{200, 100};  // the settings' width and height
    };
    // Worked sizes: 400 x 300 at height 100 gives 400 * 100 / 300 = 133, and 300 x 600 gives 50.
    // For 6000 x 4000 at height 600 the width is 900, whether the settings say 0 or 200. A fixed
    // size with width 0 leaves the picture at 400 x 300.
    const Caso casos[] = {
        {"png", {400, 300}, true, "fixo", {200, 100}},
        {"jpg", {400, 300}, true, "fixo", {200, 100}},
        {"jpg", {400, 300}, true, "proporcional", {133, 100}},
        {"png", {300, 600}, true, "proporcional", {50, 100}},
        {"jpg", {400, 300}, false, "fixo", {400, 300}},
        // "proporcional" gives the height alone: the width follows the picture.
        {"jpg", {6000, 4000}, true, "proporcional", {900, 600}, {0, 600}},
        {"jpg", {6000, 4000}, true, "proporcional", {900, 600}, {200, 600}},
        {"jpg", {400, 300}, true, "fixo", {400, 300}, {0, 600}},
        // A picture already smaller than the height is never enlarged.
        {"jpg", {640, 480}, true, "proporcional", {640, 480}, {800, 600}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.formato) + " " + c.tipo + " " + std::to_string(c.tamanho.width()));
        TMarcaDAgua m = job(Gravar(dir, QStringLiteral("origem.") + QString::fromLatin1(c.formato), c.origem, Qt::green, c.formato));
        m.Redimensionar = c.redimensionar;
        m.TipoRedimensionar = QString::fromLatin1(c.tipo);
        m.Largura = c.tamanho.width();
        m.Altura = c.tamanho.height();
        ASSERT_TRUE(m.Processar()) << qPrintable(m.Motivo());
        QImageReader leitor(m.Destino);
        EXPECT_EQ(leitor.format(), QByteArray("jpeg"));
        EXPECT_EQ(leitor.size(), c.esperado);
    }
}

TEST_F(MarcaDAguaTeste, MarcaNasCincoPosicoesEOutroTextoNoCentro)
{
    // The mark is 12 pixels square and the photo 100 x 80, so a point 3 or 4 pixels from a corner
    // lies inside a mark placed there, while the opposite corner stays white.
    const QString marca = Gravar(dir, QStringLiteral("marca.png"), {12, 12}, Qt::red, "png");
    const QString foto = Gravar(dir, QStringLiteral("foto.png"), {100, 80}, Qt::white, "png");
    struct Caso
    {
        const char *posicao;
        QPoint dentro;
        QPoint fora;
    };
    // "meio" is expected in the centre just like "centro", which is how a position outside the
    // named ones is treated.
    const Caso casos[] = {
        {"top-esquerdo", {3, 3}, {96, 76}}, {"top-direito", {96, 3}, {3, 76}}, {"bot-esquerdo", {3, 76}, {96, 3}},
        {"bot-direito", {96, 76}, {3, 3}},  {"centro", {50, 40}, {3, 3}},      {"meio", {50, 40}, {96, 76}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.posicao);
        TMarcaDAgua m = job(foto);
        m.AplicarMarca = true;
        m.CaminhoMarca = marca;
        m.PosicaoMarca = QString::fromLatin1(c.posicao);
        ASSERT_TRUE(m.Processar()) << qPrintable(m.Motivo());
        EXPECT_FALSE(m.MarcaAusente());
        const QImage saida(m.Destino);
        ASSERT_EQ(saida.size(), QSize(100, 80));
        EXPECT_TRUE(Vermelho(saida.pixelColor(c.dentro)));
        EXPECT_TRUE(Branco(saida.pixelColor(c.fora)));
    }
}

TEST_F(MarcaDAguaTeste, OrigemIlegivelNaoDeixaDestinoEMarcaAusenteDeixaAFotoSemMarca)
{
    const QString corrompida = dir.filePath(QStringLiteral("corrompida.jpg"));
    QFile f(corrompida);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Begins like a JPEG but holds no picture, so the failure has to come from decoding and not
    // from a missing file.
    f.write("\xFF\xD8 isto nao e uma foto");
    f.close();
    TMarcaDAgua m = job(corrompida);
    m.Redimensionar = true;
    EXPECT_FALSE(m.Processar());
    EXPECT_TRUE(m.Motivo().contains(corrompida)) << qPrintable(m.Motivo());
    // A failed job must leave nothing at the destination, so that a caller cannot take a leftover
    // for a finished photo.
    EXPECT_FALSE(QFile::exists(m.Destino));

    TMarcaDAgua semMarca = job(Gravar(dir, QStringLiteral("foto.jpg"), {40, 30}, Qt::white, "jpg"));
    semMarca.AplicarMarca = true;
    semMarca.CaminhoMarca = dir.filePath(QStringLiteral("nao-existe.png"));
    semMarca.PosicaoMarca = QStringLiteral("centro");
    // A missing mark is no failure: the photo is still written, and MarcaAusente tells the caller
    // that it went out without the mark.
    ASSERT_TRUE(semMarca.Processar());
    EXPECT_TRUE(semMarca.MarcaAusente());
    EXPECT_TRUE(Branco(QImage(semMarca.Destino).pixelColor(20, 15)));
}

TEST(RotacaoImagem, PixelAPixelNosDoisSentidosETamanhoTrocado)
{
    // 3 x 2, every pixel its own colour: (x, y) holds red 10x + 1, green 10y + 1.
    QImage origem(3, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            origem.setPixel(x, y, qRgb(10 * x + 1, 10 * y + 1, 0));
    const QImage anti = RotacionarAntiHorario(origem);
    const QImage horario = RotacionarHorario(origem);
    ASSERT_EQ(anti.size(), QSize(2, 3));
    ASSERT_EQ(horario.size(), QSize(2, 3));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // With width 3 and height 2, anticlockwise takes (x, y) to (y, 2 - x) and clockwise to
            // (1 - y, x). For example (2, 0) goes to (0, 0) anticlockwise and to (1, 2) clockwise.
            EXPECT_EQ(anti.pixel(y, 3 - 1 - x), origem.pixel(x, y));
            EXPECT_EQ(horario.pixel(2 - 1 - y, x), origem.pixel(x, y));
        }
    // The top-left corner goes down-left anticlockwise, up-right clockwise.
    EXPECT_EQ(anti.pixel(0, 2), qRgb(1, 1, 0));
    EXPECT_EQ(horario.pixel(1, 0), qRgb(1, 1, 0));

    // Its pixels are never filled, so only the size may be checked. It also covers RGB32, a format
    // without alpha, beside the ARGB32 used above.
    const QImage grande(400, 300, QImage::Format_RGB32);
    EXPECT_EQ(RotacionarAntiHorario(grande).size(), QSize(300, 400));
    EXPECT_EQ(RotacionarHorario(grande).size(), QSize(300, 400));
}
