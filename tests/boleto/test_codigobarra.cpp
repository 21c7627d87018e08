/*
 * Fills titles for test banks and checks the 44-digit barcode, the typed line made from it and the
 * interleaved 2 of 5 bars drawn from it. Slices of the code are compared with fixed text or with
 * digits recomputed through Modulo10 and Modulo11, and refusals through the message that
 * mensagemDe gives back. The last test closes the circle: bars saved as PNG and as a PDF page must
 * decode to the digits they were made from. The test bank's free field function is shared state,
 * so a test that replaces it has to put it back.
 */
#include "BancoTeste.h"
#include "CodigosPdf.h"
#include "LeituraArquivos.h"
#include "MensagemBoleto.h"

#include "boleto/UBoletoCodBar.h"
#include "platform/report/Saidas.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace codigobarra_teste {

// A title of the test bank: agency 1234, wallet 17, account 7654321.
void tituloTeste(TBoletoTitulo &t, const QString &nossoNumero, QDate vencimento, Currency valor, const QString &banco = QStringLiteral("990"))
{
    t.Cedente.ContaBancaria.Banco.setCodigo(banco);
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("1234");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("7654321");
    t.Carteira = QStringLiteral("17");
    t.NossoNumero = nossoNumero;
    t.DataVencimento = vencimento;
    t.ValorDocumento = valor;
}

// Restores the test bank's own free field at the end of a test that changes it.
struct CampoLivreTrocado
{
    // The replacement lasts as long as the object, so it needs a named variable: a temporary would
    // restore the function before the next statement.
    explicit CampoLivreTrocado(std::function<QString(const TBoletoTitulo &)> f) { bancoteste::campoLivre() = std::move(f); }
    // This puts back the default, not the function found on entry, so a nested replacement would
    // also undo the outer one.
    ~CampoLivreTrocado() { bancoteste::campoLivre() = bancoteste::campoLivrePadrao; }
};

TEST(BoletoCodigoBarra, PosicoesDoCodigoDe44Digitos)
{
    TBoletoTitulo t;
    tituloTeste(t, QStringLiteral("12345678901"), QDate(2025, 2, 22), Currency::fromCents(123456));
    const QString cb = t.GetCodigoBarra();
    ASSERT_EQ(cb.size(), 44);
    EXPECT_EQ(cb.mid(0, 3), QStringLiteral("990"));
    EXPECT_EQ(cb.mid(3, 1), QStringLiteral("9"));
    EXPECT_EQ(cb.mid(5, 4), QStringLiteral("1000"));
    EXPECT_EQ(cb.mid(9, 10), QStringLiteral("0000123456"));
    // The free field fills 25 positions: agency 4, wallet 2, our number 11, account 7 and a
    // closing zero.
    EXPECT_EQ(cb.mid(19, 25), QStringLiteral("1234" "17" "12345678901" "7654321" "0"));
    // The general digit, at index 4, is computed over the other 43 digits, so it is cut out first.
    const QString semDigito = cb.left(4) + cb.mid(5);
    const QString geral = Modulo11(semDigito, 9, false);
    EXPECT_EQ(cb.mid(4, 1), geral == QLatin1String("0") ? QStringLiteral("1") : geral);
    // This digit covers the wallet too, 17 before 12345678901, and its weights stop at 7 instead
    // of 9.
    EXPECT_EQ(t.GetDigitoNossoNumero(), Modulo11(QStringLiteral("1712345678901"), 7, false));
}

TEST(BoletoCodigoBarra, FatorValorEDigitoGeral)
{
    // The factor falls from 9999 to 1000 on 22/02/2025, so 01/01/2030, 1774 days later, gives
    // 2774. A null date gives 0000. Units are ten-thousandths: 2851 is 28.51 cents, written as 29.
    // The last amount is the largest that ten digits of cents can hold.
    const struct {
        QDate vencimento;
        Currency valor;
        const char *fator;
        const char *valorCampo;
    } casos[] = {
        {QDate(2025, 2, 21), Currency::fromCents(29), "9999", "0000000029"},
        {QDate(2025, 2, 22), Currency::fromCents(29), "1000", "0000000029"},
        {QDate(2025, 2, 23), Currency::fromUnits(2950), "1001", "0000000030"},  // 0,295: halves to even
        {QDate(2030, 1, 1), Currency::fromUnits(2850), "2774", "0000000028"},   // 0,285
        {QDate(2000, 7, 3), Currency::fromUnits(2851), "1000", "0000000029"},
        {QDate(), Currency::fromCents(Q_INT64_C(9999999999)), "0000", "9999999999"},
    };
    for (const auto &c : casos) {
        TBoletoTitulo t;
        tituloTeste(t, QStringLiteral("15"), c.vencimento, c.valor);
        const QString cb = t.GetCodigoBarra();
        EXPECT_EQ(cb.mid(5, 4), QLatin1String(c.fator)) << c.vencimento.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(cb.mid(9, 10), QLatin1String(c.valorCampo)) << c.vencimento.toString(Qt::ISODate).toStdString();
    }

    // Some our-number makes the general digit compute to 0: it is written as 1.
    bool achou = false;
    for (int n = 1; n < 500 && !achou; ++n) {
        TBoletoTitulo t;
        tituloTeste(t, QString::number(n), QDate(2025, 3, 1), Currency::fromCents(10000));
        const QString cb = t.GetCodigoBarra();
        if (Modulo11(cb.left(4) + cb.mid(5), 9, false) == QLatin1String("0")) {
            achou = true;
            EXPECT_EQ(cb.at(4), u'1');
        }
        EXPECT_NE(cb.at(4), u'0');
    }
    // Without this the test would pass even if the search never met the case it is for.
    EXPECT_TRUE(achou);
}

TEST(BoletoCodigoBarra, RecusaOQueNaoDa44Digitos)
{
    const QString erro = QStringLiteral("Desculpe, não foi possível formular o código de barras deste boleto!");
    TBoletoTitulo t;
    // Each refusal below comes from one change to an otherwise valid title, so the message can be
    // tied to that change.
    tituloTeste(t, QStringLiteral("15"), QDate(2025, 3, 1), -Currency::fromCents(1));
    EXPECT_EQ(mensagemDe([&] { t.GetCodigoBarra(); }), erro);
    t.ValorDocumento = Currency::fromCents(Q_INT64_C(10000000000));
    EXPECT_EQ(mensagemDe([&] { t.GetCodigoBarra(); }), erro);
    t.ValorDocumento = Currency::fromUnits(Q_INT64_C(99999999999951));  // rounds to 10 000 000 000 cents
    EXPECT_EQ(mensagemDe([&] { t.GetLinhaDigitavel(); }), erro);
    t.ValorDocumento = Currency::fromCents(100);
    t.DataVencimento = QDate(1997, 10, 1);  // before the factor's base date
    EXPECT_EQ(mensagemDe([&] { t.GetCodigoBarra(); }), erro);
    t.DataVencimento = QDate(2025, 3, 1);
    {
        CampoLivreTrocado curto([](const TBoletoTitulo &x) { return bancoteste::campoLivrePadrao(x).left(24); });
        EXPECT_EQ(mensagemDe([&] { t.GetCodigoBarra(); }), erro);
    }
    {
        // The length is right here, 24 digits and a letter, so a check of the size alone would let
        // it through.
        CampoLivreTrocado comLetra([](const TBoletoTitulo &x) { return bancoteste::campoLivrePadrao(x).left(24) + u'A'; });
        EXPECT_EQ(mensagemDe([&] { t.GetLinhaDigitavel(); }), erro);
    }
    // Both replacements have left their scopes, so the same title must form a code again.
    EXPECT_EQ(t.GetCodigoBarra().size(), 44);
}

TEST(BoletoCodigoBarra, BancoSemClasseOuSemOperacao)
{
    TBoletoTitulo t;
    tituloTeste(t, QStringLiteral("15"), QDate(2025, 3, 1), Currency::fromCents(100), QStringLiteral("123"));
    EXPECT_EQ(mensagemDe([&] { t.GetDigitoNossoNumero(); }), QStringLiteral("Os boletos para o banco 123 não estão disponíveis"));
    EXPECT_EQ(mensagemDe([&] { t.GetCodigoBarra(); }), QStringLiteral("Os boletos para o banco 123 não estão disponíveis"));
    EXPECT_EQ(mensagemDe([&] { t.GetLinhaDigitavel(); }), QStringLiteral("Os boletos para o banco 123 não estão disponíveis"));
    // Bank 991 has a class but lacks these operations, so each message names the operation. The
    // title is reused: the class must follow its current bank code.
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("991"));
    EXPECT_EQ(mensagemDe([&] { t.GetDigitoNossoNumero(); }),
              QStringLiteral("O cálculo do dígito do nosso número para o banco 991 não está disponível"));
    EXPECT_EQ(mensagemDe([&] { t.GetCodigoBarra(); }),
              QStringLiteral("A geração de código de barras para títulos do banco 991 não está disponível"));
}

TEST(BoletoLinhaDigitavel, CincoCamposComTresDigitosModulo10)
{
    TBoletoTitulo t;
    tituloTeste(t, QStringLiteral("12345678901"), QDate(2025, 2, 22), Currency::fromCents(123456));
    const QString cb = t.GetCodigoBarra();
    const QString linha = t.GetLinhaDigitavel();
    // Fields of 11, 12 and 12 characters, the general digit, 14 digits of factor and amount, and
    // four blanks make 54.
    ASSERT_EQ(linha.size(), 54);
    for (int ponto : {5, 17, 30})
        EXPECT_EQ(linha.at(ponto), u'.') << ponto;
    for (int branco : {11, 24, 37, 39})
        EXPECT_EQ(linha.at(branco), u' ') << branco;
    // The free field is split into 5, 10 and 10 digits, the first part following bank and
    // currency: 9909 and 12341 give 990912341, then come 7123456789 and 0176543210.
    const QString campo1 = cb.left(4) + cb.mid(19, 5);
    const QString campo2 = cb.mid(24, 10);
    const QString campo3 = cb.mid(34, 10);
    EXPECT_EQ(linha.mid(0, 5) + linha.mid(6, 4), campo1);
    EXPECT_EQ(linha.mid(10, 1), Modulo10(campo1));
    EXPECT_EQ(linha.mid(12, 5) + linha.mid(18, 5), campo2);
    EXPECT_EQ(linha.mid(23, 1), Modulo10(campo2));
    EXPECT_EQ(linha.mid(25, 5) + linha.mid(31, 5), campo3);
    EXPECT_EQ(linha.mid(36, 1), Modulo10(campo3));
    EXPECT_EQ(linha.mid(38, 1), cb.mid(4, 1));
    EXPECT_EQ(linha.mid(40), cb.mid(5, 14));
    // A code of 43 digits gives empty text here, while GetLinhaDigitavel raises an error when the
    // title cannot form a code.
    EXPECT_EQ(FormatarLinhaDigitavel(TBoletoCodBar{cb.left(43)}), QString());
}

TEST(BoletoBarras, PadraoIntercaladoDoisDeCinco)
{
    // 1 is a wide element and 0 a narrow one, bars and spaces in turn. The bars carry digit 1 as
    // 10001 and the spaces digit 2 as 01001, which interleave to 1001000011 between start 0000 and
    // stop 100.
    EXPECT_EQ(GerarBarrasI25(TBoletoCodBar{QStringLiteral("12")}), QStringLiteral("0000" "1001000011" "100"));
    // An odd count is led by a "0".
    EXPECT_EQ(GerarBarrasI25(TBoletoCodBar{QStringLiteral("1")}), QStringLiteral("0000" "0100101001" "100"));
    EXPECT_EQ(GerarBarrasI25(TBoletoCodBar{QString(44, u'7')}).size(), 227);
    EXPECT_EQ(GerarBarrasI25(TBoletoCodBar{QStringLiteral("12A4")}), QStringLiteral("Erro"));

    const QImage barras = DesenharCodigoBarra(TBoletoCodBar{QStringLiteral("12")});
    EXPECT_EQ(barras.height(), 50);
    // A wide element takes three pixels and a narrow one takes one: 4 for the start, 18 for the
    // pair and 5 for the stop, 27 in total.
    EXPECT_EQ(barras.width(), 4 + (1 + 3 + 1 + 1 + 3 + 1 + 1 + 1 + 3 + 3) + (3 + 1 + 1));
    // Start code: bar, space, bar, space, one pixel each.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(qGray(barras.pixel(x, 25)) < 128, x % 2 == 0) << x;
    EXPECT_EQ(qGray(barras.pixel(4, 0)), 0);  // the first wide bar, three pixels
    EXPECT_EQ(qGray(barras.pixel(6, 49)), 0);
    EXPECT_EQ(qGray(barras.pixel(7, 25)), 255);

    const QImage erro = DesenharCodigoBarra(TBoletoCodBar{QStringLiteral("12A4")});
    EXPECT_EQ(erro.height(), 50);
    EXPECT_LT(erro.width(), 60);
}

QString decodificar(const QString &imagem)
{
    QProcess zbar;
    // With --raw the symbology's name is not printed, and -q drops the statistics, which leaves
    // the digits. If the program cannot start, the output is empty and the comparison fails.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), imagem});
    zbar.waitForFinished(60000);
    return QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();
}

// The bars on a white sheet with ten narrow widths of quiet zone each side.
QImage barrasComMargem(const QString &padrao, int fina)
{
    int largura = 0;
    for (QChar c : padrao)
        largura += c == u'1' ? 3 * fina : fina;
    QImage imagem(largura + 20 * fina, 50 * fina + 20, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    PintarBarras(pintor, padrao, QPointF(10 * fina, 10), fina, 50 * fina);
    return imagem;
}

TEST(BoletoBarras, LeitorDeCodigoDeBarrasLeOs44DigitosNaImagemENoPdf)
{
    QTemporaryDir pasta;
    for (const QDate vencimento : {QDate(2025, 2, 21), QDate(2025, 2, 22), QDate(2031, 7, 15)}) {
        TBoletoTitulo t;
        tituloTeste(t, QStringLiteral("98765432109"), vencimento, Currency::fromCents(345678));
        const TBoletoCodBar codigo = t.GerarCodigoBarra();
        const QString padrao = GerarBarrasI25(codigo);
        const QString nome = vencimento.toString(QStringLiteral("yyyyMMdd"));

        for (int fina : {1, 3}) {
            const QString png = pasta.filePath(QStringLiteral("%1-%2.png").arg(nome).arg(fina));
            ASSERT_TRUE(barrasComMargem(padrao, fina).save(png));
            EXPECT_EQ(decodificar(png), codigo.Codigo) << png.toStdString();
        }
        const QString png = pasta.filePath(nome + QStringLiteral("-desenho.png"));
        QImage desenho(DesenharCodigoBarra(codigo).width() + 20, 70, QImage::Format_RGB32);
        desenho.fill(Qt::white);
        // The temporary painter ends with this statement, so the drawing is finished before the
        // image is saved.
        QPainter(&desenho).drawImage(10, 10, DesenharCodigoBarra(codigo));
        ASSERT_TRUE(desenho.save(png));
        EXPECT_EQ(decodificar(png), codigo.Codigo);

        // On a report page, as filled rectangles: a PDF of vectors.
        rel::Documento documento;
        documento.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        documento.tamanho = QSizeF(210 * rel::PixelsPorMm, 297 * rel::PixelsPorMm);
        rel::BandaImpressa banda;
        banda.altura = 200;
        banda.itens = ItensBarras(padrao, QPointF(40, 60), 1, 50);
        documento.paginas.append(rel::Pagina{{banda}});
        const QString pdf = pasta.filePath(nome + QStringLiteral(".pdf"));
        ASSERT_TRUE(rel::SalvarPdf(documento, pdf));
        EXPECT_EQ(leitura::ImagensPdf(pdf), 0);
        // Comparing with a list of one element also fails when a second code is read on the page.
        EXPECT_EQ(decodificarPagina(pdf, 1, pasta.path()), QStringList{codigo.Codigo});
    }
}

} // namespace codigobarra_teste
