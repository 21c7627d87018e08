/*
 * Builds the slip reports and runs them over the slip dataset. Each layout method of Privado makes
 * a new report, adds its bands and fills them through section functions that draw from a top
 * position y; those that return a value give the y below them, so sections stack in call order.
 * Elements that show record data hold field names, and the values are read when a band prints.
 * What a field name cannot express, such as the service lines and the booklet's stub texts, is set
 * in antesImprimir through pointers into the report built last.
 */
#include "boleto/UBoletoLayout.h"

#include "boleto/UBoletoCodBar.h"
#include "platform/data/DataSet.h"
#include "platform/report/Elementos.h"
#include "platform/report/FonteDataSet.h"
#include "platform/report/Relatorio.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <array>

namespace {

using rel::Banda;

QFont letra(qreal pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    // The size is set in pixels because rotulo derives a label's height from pixelSize(), which is
    // -1 for a font set in points.
    f.setPixelSize(int(pixels));
    f.setBold(negrito);
    return f;
}

const QFont &fonteLegenda()
{
    // Made once, since it is the default font of every caption; the value font below works the
    // same way.
    static const QFont f = letra(8);
    return f;
}

const QFont &fonteValor()
{
    static const QFont f = letra(10, true);
    return f;
}

// Without a width the label starts 10 wide and is left to adjust itself, and alinhamento is
// ignored. With a width the box is fixed, which right-aligned and centred texts need.
void rotulo(Banda &b, qreal x, qreal y, const QString &texto, const QFont &f = fonteLegenda(), qreal largura = 0,
            Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop)
{
    auto *r = b.adicionar<rel::Rotulo>(QRectF(x, y, largura > 0 ? largura : 10, f.pixelSize() + 4), texto);
    r->setFonte(f);
    if (largura > 0) {
        r->setAjustarLargura(false);
        r->setAlinhamento(alinhamento);
    }
}

// nome is a dataset field, not a text. The width is fixed so that alignment works against the area
// given.
void campo(Banda &b, const QRectF &area, const QString &nome, const QFont &f = fonteValor(),
           Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop)
{
    auto *t = b.adicionar<rel::TextoCampo>(area, nome);
    t->setFonte(f);
    t->setAjustarLargura(false);
    t->setAlinhamento(alinhamento);
}

void memo(Banda &b, const QRectF &area, const QString &nome, const QFont &f = letra(9))
{
    auto *m = b.adicionar<rel::Memo>(area);
    m->setCampo(nome);
    m->setFonte(f);
    // The sections below stand at fixed positions, so a long instruction text must not make the
    // memo grow.
    m->setExpandir(false);
}

// A box of the slip's grid: its frame, the caption at the top and a field or
// a fixed text below it.
void caixa(Banda &b, const QRectF &area, const QString &legenda, const QString &nomeCampo = QString(),
           const QString &fixo = QString(), Qt::Alignment alinhamento = Qt::AlignLeft)
{
    b.adicionar<rel::Moldura>(area, 0.5);
    rotulo(b, area.x() + 2, area.y() + 1, legenda);
    // The value starts 10 below the top edge, under the caption, and 3 in from each side. When
    // both a field and a fixed text are given the field wins; with neither, the box holds its
    // caption only.
    const QRectF valor(area.x() + 3, area.y() + 10, area.width() - 6, area.height() - 11);
    if (!nomeCampo.isEmpty())
        campo(b, valor, nomeCampo, fonteValor(), alinhamento | Qt::AlignTop);
    else if (!fixo.isEmpty())
        rotulo(b, valor.x(), valor.y(), fixo, fonteValor(), valor.width(), alinhamento | Qt::AlignTop);
}

// The bank logo n from the agency's folder, or a box with the bank number.
class LogoBanco : public rel::Elemento
{
public:
    using Elemento::Elemento;

    qreal imprimir(const rel::Contexto &c, const QFont &, QList<rel::ItemImpresso> &itens) const override
    {
        // ImagemBanco carries the logo number as text; the record has "0" there when the bank's
        // class supplies none.
        const QImage logo = imagem(c.texto(nullptr, QStringLiteral("ImagemBanco")).trimmed());
        rel::ItemImpresso item;
        item.area = area();
        if (!logo.isNull()) {
            item.tipo = rel::ItemImpresso::Tipo::Imagem;
            item.imagem = logo;
            itens.append(item);
        } else {
            // Without a picture the same item is appended twice over the same area, first as a
            // frame and then as the bank number. append() copies it, so changing it between the
            // calls is fine.
            item.tipo = rel::ItemImpresso::Tipo::Retangulo;
            item.espessura = 0.5;
            itens.append(item);
            item.tipo = rel::ItemImpresso::Tipo::Texto;
            item.texto = c.texto(nullptr, QStringLiteral("NumeroBanco"));
            item.fonte = letra(16, true);
            item.alinhamento = Qt::AlignCenter;
            itens.append(item);
        }
        // The bottom is the same whether a logo was found or not, so a missing picture does not
        // move anything.
        return area().bottom();
    }

private:
    static QImage imagem(const QString &indice)
    {
        // Kept for the life of the process and keyed by the number text. A picture that could not
        // be read is kept too, as a null image, so its file is tried once; a logo added later
        // appears after a restart.
        static QHash<QString, QImage> lidas;
        const auto it = lidas.constFind(indice);
        if (it != lidas.cend())
            return *it;
        // Only a text that reads as a whole number becomes a file name; an empty or other text
        // gives the null image and with it the drawn box.
        bool numero = false;
        indice.toInt(&numero);
        const QImage lida = numero ? QImage(TFrmBoletoLayout::PastaLogos() + u'/' + indice + QStringLiteral(".png")) : QImage();
        lidas.insert(indice, lida);
        return lida;
    }
};

// The bars of the record's 44 digits as filled rectangles, a narrow element
// one pixel wide, centred in the area so that blank quiet zones stay on
// either side.
class BarrasBoleto : public rel::Elemento
{
public:
    using Elemento::Elemento;

    qreal imprimir(const rel::Contexto &c, const QFont &, QList<rel::ItemImpresso> &itens) const override
    {
        // The pattern is made anew for each record from the digits, not from the stored PNG, so
        // the bars stay vectors.
        const QString padrao = GerarBarrasI25(TBoletoCodBar{c.texto(nullptr, QStringLiteral("CodigoBarraDigitos"))});
        // Digits that give no usable pattern leave the area blank and still return its bottom.
        if (padrao == QLatin1String("Erro") || padrao.size() < 5)
            return area().bottom();
        // Counts a wide element as three and a narrow one as one, the same ratio ItensBarras draws
        // with; the two must stay alike for the bars to be centred. With the standard's start and
        // stop elements 44 digits take 4 + 44 × 9 + 5 = 405, which leaves 26.5 on either side of
        // an area 458 wide.
        qreal largura = 0;
        for (QChar e : padrao)
            largura += e == u'1' ? 3 : 1;
        // A pattern wider than the area starts at its left edge instead of before it.
        const QPointF origem(area().x() + std::max<qreal>(0, (area().width() - largura) / 2), area().y());
        itens += ItensBarras(padrao, origem, 1, area().height());
        return area().bottom();
    }
};

// Logo, bank number and the text at the right (a section's title or the
// digitable line).
// The booklet's compact slip takes a smaller logo and smaller figures.
struct Cabecalho
{
    // The defaults serve the full-page sections. The booklet gives its four values by position, so
    // the order of these members matters.
    qreal larguraLogo = 155;
    qreal alturaLogo = 38;
    qreal letraNumero = 24;
    qreal letraLinha = 16;
};

// Draws from left to right the logo, a rule, the bank number, a second rule and the text, which
// takes the width that is left. titulo is used only when linhaDigitavel is false.
void cabecalhoBanco(Banda &b, qreal x, qreal y, qreal largura, const QString &titulo, bool linhaDigitavel,
                    const Cabecalho &medidas = Cabecalho())
{
    const qreal larguraLogo = medidas.larguraLogo, alturaLogo = medidas.alturaLogo;
    b.adicionar<LogoBanco>(QRectF(x, y, larguraLogo, alturaLogo));
    const qreal xNumero = x + larguraLogo + 4;
    // The number's width follows its letter size: 24 gives 76.8, room for a text like "237-2".
    const qreal larguraNumero = medidas.letraNumero * 3.2;
    b.adicionar<rel::Linha>(QLineF(xNumero, y + 8, xNumero, y + alturaLogo), 1.5);
    campo(b, QRectF(xNumero + 2, y + alturaLogo - medidas.letraNumero - 4, larguraNumero, medidas.letraNumero + 4),
          QStringLiteral("NumeroBanco"), letra(medidas.letraNumero, true), Qt::AlignHCenter);
    b.adicionar<rel::Linha>(QLineF(xNumero + larguraNumero + 4, y + 8, xNumero + larguraNumero + 4, y + alturaLogo), 1.5);
    const qreal xResto = xNumero + larguraNumero + 8;
    // With x 0, width 775 and the default sizes this starts at 155 + 4 + 76.8 + 8 = 243.8 and is
    // 531.2 wide. The number and this text both end at the foot of the logo, whatever their letter
    // sizes.
    const QRectF resto(xResto, y + alturaLogo - medidas.letraLinha - 4, x + largura - xResto, medidas.letraLinha + 4);
    if (linhaDigitavel)
        campo(b, resto, QStringLiteral("LinhaDigitavel"), letra(medidas.letraLinha, true), Qt::AlignRight);
    else
        rotulo(b, resto.x(), resto.y(), titulo, letra(13, true), resto.width(), Qt::AlignRight | Qt::AlignTop);
    // The closing rule lies one below the logo. Callers start the grid just under it: at 41 for a
    // logo 38 high, at 32 for the booklet's 30.
    b.adicionar<rel::Linha>(QLineF(x, y + alturaLogo + 1, x + largura, y + alturaLogo + 1), 1.5);
}

// Returns no position: the caller leaves the room itself, by starting the next section 12 to 14
// below the y it passes here.
void corte(Banda &b, qreal y, qreal largura)
{
    rotulo(b, 0, y, QString(140, u'-') + QStringLiteral(" Corte na linha pontilhada ") + QString(140, u'-'), fonteLegenda(),
           largura, Qt::AlignHCenter);
}

constexpr qreal L = 24;  // height of a grid row

// The four rows shared by the payer's receipt and the clearing slip.
qreal grade(Banda &b, qreal y, qreal w, bool cnpjAoLadoDoNome)
{
    // The right column has a fixed width and the left one takes the rest, so the same grid fits
    // the full page and the narrower booklet. The four rows add 4 × 24 = 96 to y.
    const qreal direita = 195, esquerda = w - direita;
    caixa(b, {0, y, esquerda, L}, QStringLiteral("Local de Pagamento"), QStringLiteral("LocalPagamento"));
    caixa(b, {esquerda, y, direita, L}, QStringLiteral("Vencimento"), QStringLiteral("DataVencimento"), {}, Qt::AlignRight);
    y += L;
    caixa(b, {0, y, esquerda, L}, QStringLiteral("Beneficiário"), QStringLiteral("NomeCedente"));
    // Written into the right end of the payee's box, ending 4 before the column border. The
    // receipt passes false because it prints the number in its own payee lines.
    if (cnpjAoLadoDoNome)
        campo(b, QRectF(esquerda - 190, y + 10, 186, L - 11), QStringLiteral("CNPJCedente"), fonteValor(), Qt::AlignRight);
    caixa(b, {esquerda, y, direita, L}, QStringLiteral("Agência / Código do Beneficiário"), QStringLiteral("CodigoCedente"), {},
          Qt::AlignRight);
    y += L;
    // The third and fourth rows are divided in sixths of the left column. The factors of each row
    // must add up to 6 (1 + 1.6 + 0.8 + 0.6 + 2 and 1 + 0.8 + 0.8 + 1.6 + 1.8), or a gap opens
    // before the right column.
    const qreal u = esquerda / 6;
    caixa(b, {0, y, u, L}, QStringLiteral("Data do Documento"), QStringLiteral("DataDocumento"));
    caixa(b, {u, y, 1.6 * u, L}, QStringLiteral("Número do Documento"), QStringLiteral("NumeroDocumento"));
    caixa(b, {2.6 * u, y, 0.8 * u, L}, QStringLiteral("Espécie Doc."), QStringLiteral("EspecieDoc"));
    caixa(b, {3.4 * u, y, 0.6 * u, L}, QStringLiteral("Aceite"), QStringLiteral("Aceite"));
    caixa(b, {4 * u, y, 2 * u, L}, QStringLiteral("Data do Processamento"), QStringLiteral("DataProcessamento"));
    caixa(b, {esquerda, y, direita, L}, QStringLiteral("Nosso Número"), QStringLiteral("NossoNumero"), {}, Qt::AlignRight);
    y += L;
    caixa(b, {0, y, u, L}, QStringLiteral("Uso do Banco"));
    caixa(b, {u, y, 0.8 * u, L}, QStringLiteral("Carteira"), QStringLiteral("Carteira"));
    caixa(b, {1.8 * u, y, 0.8 * u, L}, QStringLiteral("Espécie"), {}, QStringLiteral("R$"));
    caixa(b, {2.6 * u, y, 1.6 * u, L}, QStringLiteral("Quantidade"), QStringLiteral("Quantidade"));
    // The multiplication sign sits across the border between quantity and value, so it is drawn
    // apart from both boxes.
    rotulo(b, 4.2 * u - 4, y + 10, QStringLiteral("x"), fonteValor());
    caixa(b, {4.2 * u, y, 1.8 * u, L}, QStringLiteral("Valor"), QStringLiteral("ValorMoeda"));
    caixa(b, {esquerda, y, direita, L}, QStringLiteral("( = ) Valor do Documento"), QStringLiteral("ValorDocumento"), {},
          Qt::AlignRight);
    return y + L;
}

// DuasCaixas sets the short instructions and the informative ones side by side; the other two give
// a single text the whole box.
enum class Instrucoes { DuasCaixas, Completo, SemDetalhes };

// The instruction boxes and, at the right, the amount boxes.
qreal instrucoes(Banda &b, qreal y, qreal w, qreal altura, Instrucoes tipo)
{
    const qreal direita = 195, esquerda = w - direita;
    b.adicionar<rel::Moldura>(QRectF(0, y, esquerda, altura), 0.5);
    if (tipo == Instrucoes::DuasCaixas) {
        b.adicionar<rel::Linha>(QLineF(esquerda / 2, y, esquerda / 2, y + altura), 0.5);
        memo(b, QRectF(3, y + 3, esquerda / 2 - 6, altura - 6), QStringLiteral("InstrucoesSemDetalhes"));
        memo(b, QRectF(esquerda / 2 + 3, y + 3, esquerda / 2 - 6, altura - 6), QStringLiteral("InstrucoesInformativo"));
    } else {
        memo(b, QRectF(3, y + 3, esquerda - 6, altura - 6),
             tipo == Instrucoes::Completo ? QStringLiteral("InstrucoesCompleto") : QStringLiteral("InstrucoesSemDetalhes"));
    }
    // The first two amount boxes are at most a grid row high and the third takes what is left: a
    // height of 76 gives 24, 24 and 28, a height of 58 gives three of about 19.3, and 384 gives
    // 24, 24 and 336.
    const qreal passo = std::min<qreal>(L, altura / 3);
    caixa(b, {esquerda, y, direita, passo}, QStringLiteral("( - ) Desconto / Abatimento"), QStringLiteral("Desconto"));
    caixa(b, {esquerda, y + passo, direita, passo}, QStringLiteral("( + ) Mora / Multa"), QStringLiteral("MoraMulta"));
    caixa(b, {esquerda, y + 2 * passo, direita, altura - 2 * passo}, QStringLiteral("( = ) Valor Cobrado"));
    return y + altura;
}

// campoBaixa is the field shown under "Código de Baixa": the receipt passes NossoNumero, the
// clearing slip CodigoBaixa. The section takes 66 in all, 52 for the frame with its gap and 14 for
// the guarantor's line.
qreal pagador(Banda &b, qreal y, qreal w, const QString &campoBaixa)
{
    b.adicionar<rel::Moldura>(QRectF(0, y, w, 50), 0.5);
    rotulo(b, 2, y + 2, QStringLiteral("Pagador:"));
    // The three payer lines end at w - 210, ten short of the column at w - 200.
    campo(b, QRectF(50, y + 2, w - 260, 13), QStringLiteral("NomeSacado"));
    campo(b, QRectF(50, y + 15, w - 260, 13), QStringLiteral("EnderecoSacado"), letra(9));
    campo(b, QRectF(50, y + 28, w - 260, 13), QStringLiteral("CidadeSacado"), letra(9));
    rotulo(b, w - 200, y + 2, QStringLiteral("CPF / CNPJ"));
    campo(b, QRectF(w - 200, y + 11, 196, 13), QStringLiteral("CpfCnpjSacado"), letra(9));
    rotulo(b, w - 200, y + 25, QStringLiteral("Código de Baixa"));
    campo(b, QRectF(w - 200, y + 34, 196, 13), campoBaixa, letra(9));
    y += 52;
    rotulo(b, 2, y, QStringLiteral("Sacador/Avalista:"));
    campo(b, QRectF(80, y, w - 84, 12), QStringLiteral("SacadorAvalista"), letra(9));
    return y + 14;
}

struct LinhasServico
{
    // The labels belong to the band they were added to; these pointers are good only while that
    // report exists.
    std::array<rel::Rotulo *, 4> rotulos{};
};

// The payer's receipt. `linhas` gets its four service lines.
qreal recibo(Banda &b, qreal y, qreal w, Instrucoes tipo, qreal alturaInstrucoes, LinhasServico &linhas)
{
    // The whole receipt takes 313 plus alturaInstrucoes: 389 with a height of 76, 697 with 384. A
    // section that grows moves everything below it, so check that sum against the band height in
    // padrao and fatura.
    cabecalhoBanco(b, 0, y, w, QStringLiteral("Recibo do Pagador"), false);
    y = grade(b, y + 41, w, false);
    rotulo(b, 2, y + 1,
           QStringLiteral("Instruções de responsabilidade do beneficiário. Qualquer dúvida sobre este boleto contate o beneficiário."));
    y = instrucoes(b, y + 12, w, alturaInstrucoes, tipo);
    y = pagador(b, y + 2, w, QStringLiteral("NossoNumero"));
    rotulo(b, 2, y, QStringLiteral("Recebimento através do cheque número                         do banco"));
    rotulo(b, 2, y + 11, QStringLiteral("Esta quitação só terá validade após o pagamento do cheque pelo banco sacado."));
    y += 24;
    rotulo(b, 2, y, QStringLiteral("Beneficiário:"));
    campo(b, QRectF(62, y, 300, 12), QStringLiteral("NomeCedente"), letra(9));
    campo(b, QRectF(366, y, 170, 12), QStringLiteral("CNPJCedente"), letra(9));
    campo(b, QRectF(62, y + 12, w - 64, 12), QStringLiteral("EnderecoCedente"), letra(9));
    y += 26;
    // The service lines start empty and hidden, because the bank is known only when a record
    // prints; mostrarLinhasServico fills them then. Four lines at steps of 11 fit in the 46 added
    // on return.
    for (int i = 0; i < 4; ++i) {
        auto *r = b.adicionar<rel::Rotulo>(QRectF(2, y + 11 * i, w - 200, 12));
        r->setFonte(letra(9));
        r->setAjustarLargura(false);
        r->setVisible(false);
        linhas.rotulos[std::size_t(i)] = r;
    }
    rotulo(b, w - 190, y, QStringLiteral("Autenticação Mecânica"));
    return y + 46;
}

// The clearing slip, its bars at the band's foot.
void ficha(Banda &b, qreal y, qreal w, Instrucoes tipo, qreal alturaInstrucoes, qreal alturaBanda)
{
    // The title is empty because the digitable line takes its place in the heading.
    cabecalhoBanco(b, 0, y, w, QString(), true);
    y = grade(b, y + 41, w, true);
    y = instrucoes(b, y + 2, w, alturaInstrucoes, tipo);
    y = pagador(b, y + 2, w, QStringLiteral("CodigoBaixa"));
    rotulo(b, w - 260, y, QStringLiteral("Autenticação Mecânica - Ficha de Compensação"));
    // Measured from the foot of the band and not from y, so the bars keep their place when the
    // sections above change. Those sections must end above alturaBanda - 66.
    b.adicionar<BarrasBoleto>(QRectF(14, alturaBanda - 62 - 4, 458, 62));
}

qreal comprovante(Banda &b, qreal w)
{
    cabecalhoBanco(b, 0, 0, w, QStringLiteral("Comprovante de Entrega"), false);
    qreal y = 41;
    // The right column is 295 wide here, not the 195 of grade, because the signature box below
    // shares it. The section ends at 41 + 3 × 24 + 62 + 24 = 199.
    const qreal direita = 295, esquerda = w - direita;
    caixa(b, {0, y, esquerda, L}, QStringLiteral("Beneficiário"), QStringLiteral("NomeCedente"));
    caixa(b, {esquerda, y, direita, L}, QStringLiteral("Agência/Código do Beneficiário"), QStringLiteral("CodigoCedente"));
    y += L;
    caixa(b, {0, y, esquerda, L}, QStringLiteral("Pagador"), QStringLiteral("NomeSacado"));
    caixa(b, {esquerda, y, direita, L}, QStringLiteral("Nosso Número"), QStringLiteral("NossoNumero"));
    y += L;
    const qreal q = esquerda / 3;
    caixa(b, {0, y, q, L}, QStringLiteral("Vencimento"), QStringLiteral("DataVencimento"));
    caixa(b, {q, y, q, L}, QStringLiteral("Número do Documento"), QStringLiteral("NumeroDocumento"));
    caixa(b, {2 * q, y, q, L}, QStringLiteral("Espécie"), {}, QStringLiteral("R$"));
    caixa(b, {esquerda, y, direita, L}, QStringLiteral("Valor do Documento"), QStringLiteral("ValorDocumento"));
    y += L;
    b.adicionar<rel::Moldura>(QRectF(0, y, esquerda, 62), 0.5);
    rotulo(b, 2, y + 1, QStringLiteral("Motivos de não entrega"));
    // The loop below counts to nine, so a reason added or removed here needs the bound changed as
    // well. The texts hold accents and are read as UTF-8.
    static const char *const motivos[] = {"(   ) Mudou-se",        "(   ) Recusado",          "(   ) Desconhecido",
                                          "(   ) Ausente",         "(   ) Não procurado",     "(   ) Endereço insuficiente",
                                          "(   ) Não existe n.º indicado", "(   ) Falecido", "(   ) Outros (especificar)"};
    // Three columns and three rows: the entry with i = 5 goes to column 5 % 3 = 2 and row 5 / 3 =
    // 1.
    for (int i = 0; i < 9; ++i)
        rotulo(b, 4 + (i % 3) * (esquerda / 3), y + 14 + (i / 3) * 15, QString::fromUtf8(motivos[i]), letra(9));
    b.adicionar<rel::Moldura>(QRectF(esquerda, y, direita, 62), 0.5);
    rotulo(b, esquerda + 4, y + 2, QStringLiteral("Recebi(emos) o bloqueto"));
    rotulo(b, esquerda + 4, y + 30, QStringLiteral("Data"));
    rotulo(b, esquerda + 70, y + 30, QStringLiteral("Assinatura"));
    rotulo(b, esquerda + 4, y + 46, QStringLiteral("Data"));
    rotulo(b, esquerda + 70, y + 46, QStringLiteral("Entregador"));
    y += 62;
    caixa(b, {0, y, esquerda, L}, QStringLiteral("Local de Pagamento"), QStringLiteral("LocalPagamento"));
    caixa(b, {esquerda, y, direita, L}, QStringLiteral("Data do Processamento"), QStringLiteral("DataProcessamento"));
    return y + L;
}

// The mailing face printed on the back of an FV slip.
void verso(Banda &b, qreal w)
{
    // This face has a band to itself, so its positions are absolute and nothing is returned. Only
    // the widths follow w.
    b.adicionar<rel::Moldura>(QRectF(w / 2, 20, w / 2 - 10, 170), 0.5);
    rotulo(b, w / 2 + 8, 26, QStringLiteral("PARA USO DO CORREIO"), letra(10, true));
    // The last two marks are empty brackets, for a reason written by hand.
    static const char *const marcas[] = {"[  ] MUDOU-SE",
                                         "[  ] DESCONHECIDO",
                                         "[  ] RECUSADO",
                                         "[  ] FALECIDO",
                                         "[  ] INFORMAÇÃO ESCRITA PELO PORTEIRO/SÍNDICO",
                                         "[  ] ENDEREÇO INSUFICIENTE",
                                         "[  ] NÃO EXISTE O NÚMERO INDICADO",
                                         "[  ] ",
                                         "[  ] "};
    for (int i = 0; i < 9; ++i)
        rotulo(b, w / 2 + 8, 42 + 12 * i, QString::fromUtf8(marcas[i]), letra(9));
    rotulo(b, w / 2 + 8, 152, QStringLiteral("REINTEGRADO AO SERVIÇO POSTAL"), letra(9));
    rotulo(b, w / 2 + 8, 166, QStringLiteral("EM __/__/____   RESP: __________________ VISTO_____________"), letra(9));
    rotulo(b, 20, 260, QStringLiteral("Remetente:"), letra(10, true));
    campo(b, QRectF(20, 276, w / 2, 14), QStringLiteral("NomeCedente"), letra(10));
    campo(b, QRectF(20, 292, w - 40, 14), QStringLiteral("EnderecoCedente"), letra(10));
    // The frame with the payer's address is w / 2 wide and centred, and the texts in it are inset
    // by 10.
    b.adicionar<rel::Moldura>(QRectF(w / 4, 420, w / 2, 90), 0.5);
    campo(b, QRectF(w / 4 + 10, 430, w / 2 - 20, 16), QStringLiteral("NomeSacado"), letra(12, true));
    campo(b, QRectF(w / 4 + 10, 450, w / 2 - 20, 16), QStringLiteral("EnderecoSacado"), letra(11));
    campo(b, QRectF(w / 4 + 10, 470, w / 2 - 20, 16), QStringLiteral("CidadeSacado"), letra(11));
    rotulo(b, w / 4 + 10, 490, QStringLiteral("VENCIMENTO: "), letra(11, true));
    campo(b, QRectF(w / 4 + 100, 490, 120, 16), QStringLiteral("DataVencimento"), letra(11, true));
}

// The service lines of the banks that ask for them on the payer's receipt.
void mostrarLinhasServico(const LinhasServico &linhas, const QString &numeroBanco)
{
    // numeroBanco must be the text NumeroBancoBoleto makes, check digit included. Any other bank
    // leaves the list empty, which hides all four labels.
    QStringList textos;
    if (numeroBanco == QLatin1String("041-8")) {
        textos = {QStringLiteral("SAC BANRISUL-0800 646 1515"), QStringLiteral("OUVIDORIA BANRISUL-0800 644 2200")};
    } else if (numeroBanco == QLatin1String("104-0")) {
        textos = {QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)"),
                  QStringLiteral("Para pessoas com deficiência auditiva ou de fala: 0800 726 2492"),
                  QStringLiteral("Ouvidoria: 0800 725 7474"), QStringLiteral("Site: www.caixa.gov.br")};
    }
    // A run may mix banks: each record shows only its own lines.
    for (std::size_t i = 0; i < linhas.rotulos.size(); ++i) {
        // With two texts the first two labels show and the other two are hidden and emptied. A
        // fifth text would have no label to go to.
        linhas.rotulos[i]->setVisible(int(i) < textos.size());
        linhas.rotulos[i]->setTexto(int(i) < textos.size() ? textos.at(int(i)) : QString());
    }
}

} // namespace

struct TFrmBoletoLayout::Privado
{
    explicit Privado(ds::DataSet &boletos) : fonte(boletos) {}

    // The report keeps the address of this member, so it is declared before relatorio: members are
    // destroyed in reverse order and the report goes first.
    rel::FonteDataSet fonte;
    std::unique_ptr<rel::Relatorio> relatorio;
    // This and the next two members point to elements owned by relatorio. novo() destroys their
    // targets, and they are read only by the band handler of the layout that set them: padrao and
    // fatura set linhas, carne the other two.
    LinhasServico linhas;
    rel::Memo *memoInstrucoes = nullptr;
    rel::Rotulo *lblLocacao = nullptr;

    // Replaces the previous report, so a reference handed out for an earlier layout no longer
    // holds after this call.
    rel::Relatorio &novo(const QString &titulo, const QMarginsF &margens)
    {
        relatorio = std::make_unique<rel::Relatorio>();
        relatorio->setTitulo(titulo);
        relatorio->setMargens(margens);
        relatorio->setFonte(::letra(13));
        relatorio->setDados(&fonte);
        return *relatorio;
    }

    Banda &bandaComLinhas(rel::Relatorio &r, qreal altura)
    {
        Banda &b = *r.adicionarBanda(rel::TipoBanda::Detalhe, altura);
        // Runs before the band prints, when fonte stands at the record about to be shown. It
        // captures this, which outlives the report because the report is a member.
        b.antesImprimir = [this](Banda &, bool &) { mostrarLinhasServico(linhas, fonte.texto(QStringLiteral("NumeroBanco"))); };
        return b;
    }

    // Delivery receipt, payer's receipt and clearing slip on one band. The first ends at 199, the
    // second runs from 217 to 606, and the slip starts at 620 with its sections ending at 903,
    // well above the bars at 1103 - 66 = 1037.
    void padrao(bool frenteEVerso)
    {
        rel::Relatorio &r = novo(frenteEVerso ? QStringLiteral("BoletoPadraoFV") : QStringLiteral("BoletoPadrao"), {2, 5, 3, 0});
        const qreal w = 775, h = 1103;
        Banda &b = bandaComLinhas(r, h);
        qreal y = comprovante(b, w);
        corte(b, y + 4, w);
        y = recibo(b, y + 18, w, Instrucoes::DuasCaixas, 76, linhas);
        corte(b, y + 2, w);
        ficha(b, y + 14, w, Instrucoes::DuasCaixas, 76, h);
        // The mailing face is a detail band of its own, added after the front so that it follows
        // it.
        if (frenteEVerso)
            verso(*r.adicionarBanda(rel::TipoBanda::Detalhe, 1101), w);
    }

    // Leaves out the delivery receipt and gives the room to the complete instructions, 384 high.
    // The receipt then ends at 697 and the clearing slip's sections at 994, above the bars at 1101
    // - 66 = 1035. The slip itself carries the short instructions.
    void fatura(bool frenteEVerso)
    {
        rel::Relatorio &r = novo(frenteEVerso ? QStringLiteral("boletoFaturaFV") : QStringLiteral("BoletoFatura"), {2, 5, 2, 0});
        const qreal w = 778, h = 1101;
        Banda &b = bandaComLinhas(r, h);
        const qreal y = recibo(b, 0, w, Instrucoes::Completo, 384, linhas);
        corte(b, y + 2, w);
        ficha(b, y + 14, w, Instrucoes::SemDetalhes, 76, h);
        if (frenteEVerso)
            verso(*r.adicionarBanda(rel::TipoBanda::Detalhe, 1101), w);
    }

    void carne()
    {
        rel::Relatorio &r = novo(QStringLiteral("BoletoCarne"), {8, 5, 5, 5});
        // The stub takes 145 and a gap of 10, so the slip beside it starts at 155 and is 590 wide.
        const qreal h = 357, canhoto = 145, x0 = canhoto + 10, w = 745 - x0;
        Banda &b = *r.adicionarBanda(rel::TipoBanda::Detalhe, h);
        // The stub.
        rotulo(b, 0, 0, QStringLiteral("Recibo do Pagador"), letra(10, true));
        b.adicionar<LogoBanco>(QRectF(0, 14, canhoto, 36));
        campo(b, QRectF(0, 52, canhoto, 12), QStringLiteral("NomeCedente"), letra(8, true));
        rotulo(b, 0, 66, QStringLiteral("Locação"));
        // Kept for the handler below: the text is taken from part of the document number, which a
        // plain field element cannot do.
        lblLocacao = b.adicionar<rel::Rotulo>(QRectF(40, 64, canhoto - 40, 14));
        lblLocacao->setFonte(fonteValor());
        lblLocacao->setAjustarLargura(false);
        caixa(b, {0, 80, canhoto, L}, QStringLiteral("Vencimento"), QStringLiteral("DataVencimento"));
        caixa(b, {0, 80 + L, canhoto, L}, QStringLiteral("Agência / Código do Beneficiário"), QStringLiteral("CodigoCedente"));
        b.adicionar<rel::Moldura>(QRectF(0, 80 + 2 * L, canhoto, 100), 0.5);
        rotulo(b, 2, 81 + 2 * L, QStringLiteral("Instruções (Texto de responsabilidade do beneficiário)"), letra(6));
        memoInstrucoes = b.adicionar<rel::Memo>(QRectF(2, 90 + 2 * L, canhoto - 4, 88));
        memoInstrucoes->setFonte(letra(6));
        // The handler sets one shortened instruction per line, so the memo is not to break them
        // again.
        memoInstrucoes->setQuebraAutomatica(false);
        memoInstrucoes->setExpandir(false);
        // The stub's lower rows start at 230. Four boxes bring them to 326, and the last payer
        // line ends at 326 + 31 = 357, exactly the band's height, so nothing can be added here
        // without making the band higher.
        qreal y = 182 + 2 * L;
        caixa(b, {0, y, canhoto, L}, QStringLiteral("( = ) Valor do Documento"), QStringLiteral("ValorDocumento"));
        caixa(b, {0, y + L, canhoto, L}, QStringLiteral("( - ) Desconto / (+) Acréscimos"));
        caixa(b, {0, y + 2 * L, canhoto, L}, QStringLiteral("( = ) Valor Cobrado"));
        caixa(b, {0, y + 3 * L, canhoto, L}, QStringLiteral("Nosso Número"), QStringLiteral("NossoNumero"));
        rotulo(b, 0, y + 4 * L + 1, QStringLiteral("Pagador"));
        campo(b, QRectF(0, y + 4 * L + 9, canhoto, 11), QStringLiteral("NomeSacado"), letra(7, true));
        campo(b, QRectF(0, y + 4 * L + 20, canhoto, 11), QStringLiteral("CpfCnpjSacado"), letra(7));
        b.adicionar<rel::Linha>(QLineF(canhoto + 5, 0, canhoto + 5, h - 4), 0.5);
        // The compact clearing slip, built from the shared sections at the
        // left and moved beside the stub.
        const auto aDireita = [&](auto &&construir) {
            // The shared sections all draw from x = 0. This notes how many elements the band has,
            // lets construir add its own and moves only the new ones by x0, so the stub stays
            // where it is.
            const std::size_t antes = b.elementos().size();
            construir();
            for (std::size_t i = antes; i < b.elementos().size(); ++i) {
                rel::Elemento *e = b.elementos()[i].get();
                e->setArea(e->area().translated(x0, 0));
            }
        };
        aDireita([&] {
            // Logo, letters and instruction box are smaller so that the sections end at 254: the
            // grid runs from 32 to 128, the instructions from 129 to 187 and the payer from 188.
            // The bars follow at 357 - 61 = 296.
            cabecalhoBanco(b, 0, 0, w, QString(), true, Cabecalho{120, 30, 16, 12});
            qreal yy = grade(b, 32, w, true);
            yy = instrucoes(b, yy + 1, w, 58, Instrucoes::DuasCaixas);
            yy = pagador(b, yy + 1, w, QStringLiteral("CodigoBaixa"));
            // pagador returned the y below the guarantor's line; going back 12 puts both captions
            // beside that line.
            rotulo(b, w - 250, yy - 12, QStringLiteral("Autenticação Mecânica"));
            rotulo(b, w - 120, yy - 12, QStringLiteral("Ficha de Compensação"), letra(8, true));
            b.adicionar<BarrasBoleto>(QRectF(0, h - 59 - 2, 457, 59));
        });
        b.antesImprimir = [this](Banda &, bool &) {
            QStringList linhas = fonte.texto(QStringLiteral("InstrucoesInformativo")).split(QStringLiteral("\r\n"));
            // Each stored line ends in CR LF, so the split leaves an empty piece at the end. An
            // empty field gives that piece alone, and the list becomes empty.
            if (!linhas.isEmpty() && linhas.last().isEmpty())
                linhas.removeLast();
            // A line that starts with "CIRT:" is blanked but keeps its place, so the lines after
            // it do not move up.
            for (QString &l : linhas)
                l = l.startsWith(QLatin1String("CIRT:")) ? QString() : AbreviarTexto(l, 35);
            memoInstrucoes->setLinhas(linhas);
            lblLocacao->setTexto(Locacao(fonte.texto(QStringLiteral("NumeroDocumento"))));
        };
    }
};

TFrmBoletoLayout::TFrmBoletoLayout(ds::DataSet &Boletos)
    : d(std::make_unique<Privado>(Boletos))
{
}

// Defined here because unique_ptr can delete Privado only where the type is complete.
TFrmBoletoLayout::~TFrmBoletoLayout() = default;

// Builds the layout anew on each call. The reference returned holds until the next call or the end
// of this object, whichever comes first.
rel::Relatorio &TFrmBoletoLayout::Relatorio(TBoletoLayout Layout)
{
    switch (Layout) {
    case blPadrao: d->padrao(false); break;
    case blPadraoFV: d->padrao(true); break;
    case blCarne: d->carne(); break;
    case blFatura: d->fatura(false); break;
    case blFaturaFV: d->fatura(true); break;
    }
    return *d->relatorio;
}

rel::Documento TFrmBoletoLayout::Gerar(TBoletoLayout Layout)
{
    return Relatorio(Layout).gerar();
}

// Shortens words from the left, keeping four letters of each, until enough characters are dropped;
// the rest of the text then follows untouched after "..". "Pagamento referente" (19) with Maximo
// 15 has four to drop: "m", "e", "n" and "t" count, and the result is "Paga..to referente". A text
// made only of words of up to four letters comes back whole.
QString TFrmBoletoLayout::AbreviarTexto(const QString &Texto, int Maximo)
{
    const qsizetype tamanho = Texto.size();
    if (tamanho <= Maximo)
        return Texto;
    QString r;
    int naPalavra = 0;
    qsizetype retirados = 0;
    for (qsizetype i = 0; i + 1 < tamanho; ++i) {
        const QChar c = Texto.at(i);
        ++naPalavra;
        if (naPalavra <= 4) {
            r += c;
            if (c == u' ')
                naPalavra = 0;
        } else if (c == u' ') {
            // At the blank after a shortened word the rest may already fit, and then it is kept as
            // it is. "Pagamento do mes" with Maximo 10 has kept "Paga" and has "do mes" left: 4 +
            // 6 - 2 = 8, so it returns "Paga do mes".
            const QString resto = Texto.mid(i + 1);
            if (r.size() + resto.size() - 2 <= Maximo)
                return r + u' ' + resto;
            r += c;
            naPalavra = 0;
        } else if (++retirados >= tamanho - Maximo) {
            // The character that reaches the count is the first one kept again, so mid(i) starts
            // with it.
            return r + QStringLiteral("..") + Texto.mid(i);
        }
    }
    // The loop stops before the last character so that it is kept even when the last word is
    // shortened.
    return r + Texto.back();
}

QString TFrmBoletoLayout::Locacao(const QString &NumeroDocumento)
{
    // Five characters are taken when they read as a whole number, otherwise four: "12345/01" gives
    // "12345", while "1234/01" fails on "1234/" and gives "1234".
    const QString cinco = NumeroDocumento.left(5).trimmed();
    bool inteiro = false;
    cinco.toInt(&inteiro);
    return inteiro ? cinco : NumeroDocumento.left(4).trimmed();
}

QString TFrmBoletoLayout::PastaLogos()
{
    // The folder lies beside the executable and holds files named by logo number, such as "1.png".
    // The path needs an existing QCoreApplication.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Logos");
}
