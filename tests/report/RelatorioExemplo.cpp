/*
 * Builds a sample client report in memory and gives tests the means to write it to a PDF. The
 * constructor fills the data source, hands its address to the report and then adds the bands,
 * keeping pointers to several of them so that a test can change the layout before anything is
 * generated. Pages are laid out when pdf() calls gerar(), so changes made between construction and
 * that call take part in the result. The free functions supply client names and one-colour PNG
 * pictures that follow the same conventions.
 */
#include "RelatorioExemplo.h"

#include "platform/core/Currency.h"
#include "platform/report/Saidas.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace rel;

namespace RelatorioExemplo_teste {

QFont arial(int pixels, bool negrito = false, bool italico = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

// Measures 136 by 52, the same as the rectangle of the logo item, so the picture fills it without
// distortion.
QImage logotipo()
{
    QImage imagem(136, 52, QImage::Format_RGB32);
    imagem.fill(QColor(20, 60, 140));
    QPainter p(&imagem);
    p.fillRect(10, 10, 40, 32, Qt::yellow);
    return imagem;
}

} // namespace RelatorioExemplo_teste
using namespace RelatorioExemplo_teste;

QString NomeCliente(int numero)
{
    // Pads the number to three digits, so 7 gives "CLIENTE 007" and names sort in number order up
    // to 999.
    return QStringLiteral("CLIENTE %1").arg(numero, 3, 10, QLatin1Char('0'));
}

// The order of the columns here is the order in which each row passes its values. porCidade is a
// divisor and must not be zero.
RelatorioExemplo::RelatorioExemplo(int clientes, int porCidade)
    : dados({{QStringLiteral("CL_CODIGO"), QStringLiteral("Código"), ds::FieldType::Integer},
             {QStringLiteral("CL_NOME"), QStringLiteral("Nome"), ds::FieldType::String},
             {QStringLiteral("CI_NOME"), QStringLiteral("Cidade"), ds::FieldType::String},
             {QStringLiteral("CL_SALDO"), QStringLiteral("Saldo"), ds::FieldType::Currency}})
{
    for (int i = 1; i <= clientes; ++i) {
        // Integer division deals out the cities in runs: with 10 per city, clients 1 to 10 get
        // "CIDADE A" and 11 to 20 get "CIDADE B". Rows of one city are therefore adjacent, as the
        // grouping by CI_NOME needs. Client 1 owes 100025 cents, and the odd 25 cents make the
        // decimals of a total depend on how many rows were added.
        dados.adicionar({i, NomeCliente(i), QStringLiteral("CIDADE %1").arg(char('A' + (i - 1) / porCidade)),
                         QVariant::fromValue(Currency::fromCents(100000 * i + 25))});
    }
    // dados is declared before relatorio in the struct, so it is destroyed after the report that
    // holds its address.
    relatorio.setDados(&dados);
    relatorio.setTitulo(QStringLiteral("Relatório de Clientes"));
    const qreal largura = relatorio.larguraUtil();

    cabecalho = relatorio.adicionarBanda(TipoBanda::CabecalhoPagina, 72);
    cabecalho->setBordas(Banda::Base);
    logo = cabecalho->adicionar<Imagem>(QRectF(0, 4, 136, 52));
    logo->setImagem(logotipo());
    titulo = cabecalho->adicionar<Rotulo>(QRectF(150, 4, 400, 24), QStringLiteral("Relatório de Clientes"));
    titulo->setFonte(arial(19, true));
    cabecalho->adicionar<Rotulo>(QRectF(150, 30, 400, 16), QStringLiteral("IMOBILIÁRIA MODELO"))->setFonte(arial(13, true));
    auto *descricao = cabecalho->adicionar<Rotulo>(QRectF(150, 50, 573, 14), QStringLiteral("Ordenado por Nome"));
    descricao->setFonte(arial(11, false, true));
    descricao->setAjustarLargura(false);
    auto *data = cabecalho->adicionar<TextoSistema>(QRectF(largura - 300, 4, 300, 16), TextoSistema::Info::DataExtenso);
    data->setAlinhamento(Qt::AlignRight);

    auto *colunas = relatorio.adicionarBanda(TipoBanda::CabecalhoColunas, 20);
    colunas->setBordas(Banda::Base);
    colunas->adicionar<Rotulo>(QRectF(0, 2, 60, 16), QStringLiteral("Código"));
    colunas->adicionar<Rotulo>(QRectF(70, 2, 300, 16), QStringLiteral("Nome"));
    // The balance column starts at largura - 150 and is 150 wide, so it ends at the right margin.
    // The detail, the city footer and the summary repeat these figures to keep the amounts under
    // this heading.
    colunas->adicionar<Rotulo>(QRectF(largura - 150, 2, 150, 16), QStringLiteral("Saldo"))->setAlinhamento(Qt::AlignRight);

    cidade = relatorio.adicionarGrupo(QStringLiteral("CI_NOME"));
    auto *cabecalhoCidade = cidade->adicionarCabecalho(20);
    cabecalhoCidade->adicionar<Rotulo>(QRectF(0, 2, 60, 16), QStringLiteral("Cidade:"))->setFonte(arial(13, true));
    cabecalhoCidade->adicionar<TextoCampo>(QRectF(70, 2, 300, 16), QStringLiteral("CI_NOME"))->setFonte(arial(13, true));
    auto *rodapeCidade = cidade->adicionarRodape(22);
    rodapeCidade->setBordas(Banda::Topo);
    rodapeCidade->adicionar<Rotulo>(QRectF(70, 3, 100, 16), QStringLiteral("Clientes em"));
    rodapeCidade->adicionar<TextoCampo>(QRectF(160, 3, 100, 16), QStringLiteral("CI_NOME"));
    // The count needs no field. The same kinds of aggregate appear in the summary, and the band
    // they sit in decides whether they cover one city or the whole list.
    rodapeCidade->adicionar<Agregado>(QRectF(270, 3, 60, 16), Agregado::Funcao::Contagem);
    rodapeCidade->adicionar<Agregado>(QRectF(largura - 150, 3, 150, 16), Agregado::Funcao::Soma, QStringLiteral("CL_SALDO"),
                                      QStringLiteral("###,###,###,##0.00"))
        ->setAlinhamento(Qt::AlignRight);

    detalhe = relatorio.adicionarBanda(TipoBanda::Detalhe, 16);
    detalhe->adicionar<TextoCampo>(QRectF(0, 0, 60, 16), QStringLiteral("CL_CODIGO"));
    detalhe->adicionar<TextoCampo>(QRectF(70, 0, 300, 16), QStringLiteral("CL_NOME"));
    detalhe->adicionar<TextoCampo>(QRectF(largura - 150, 0, 150, 16), QStringLiteral("CL_SALDO"), QStringLiteral("###,###,###,##0.00"))
        ->setAlinhamento(Qt::AlignRight);

    resumo = relatorio.adicionarBanda(TipoBanda::Resumo, 40);
    resumo->setBordas(Banda::Topo);
    resumo->adicionar<Rotulo>(QRectF(0, 4, 130, 16), QStringLiteral("Total de registros:"));
    resumo->adicionar<Agregado>(QRectF(130, 4, 60, 16), Agregado::Funcao::Contagem);
    resumo->adicionar<Rotulo>(QRectF(largura - 300, 4, 100, 16), QStringLiteral("Total geral:"));
    // No mask is passed here, so the grand total takes the default format, unlike the city totals.
    resumo->adicionar<Agregado>(QRectF(largura - 150, 4, 150, 16), Agregado::Funcao::Soma, QStringLiteral("CL_SALDO"))
        ->setAlinhamento(Qt::AlignRight);

    rodape = relatorio.adicionarBanda(TipoBanda::RodapePagina, 20);
    rodape->setFonte(arial(12, false, true));
    rodape->adicionar<Rotulo>(QRectF(0, 2, 300, 16), QStringLiteral("Imobiliária Modelo Ltda."));
    rodape->adicionar<TextoSistema>(QRectF(largura - 150, 2, 150, 16), TextoSistema::Info::PaginaDeTotal, QStringLiteral("Página: "))
        ->setAlinhamento(Qt::AlignRight);
}

QString RelatorioExemplo::pdf(const QTemporaryDir &pasta, const QString &nome)
{
    const QString caminho = pasta.filePath(nome);
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. A failed
    // save marks the test as failed, but the path is still returned. The file lasts only as long
    // as pasta does.
    EXPECT_TRUE(SalvarPdf(relatorio.gerar(), caminho));
    return caminho;
}

QByteArray LogoPng(int largura, int altura, const QColor &cor)
{
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to tell it from.
    imagem.save(&buffer, "PNG");
    return png;
}
