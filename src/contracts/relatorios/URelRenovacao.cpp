#include "contracts/relatorios/URelRenovacao.h"

#include <QFontMetricsF>

namespace {

// A caption and its field in the block, at a column of 90 px and a line.
struct ItemBloco
{
    const char *rotulo;
    const char *campo;
    int coluna;
    int linha;
    int largura;  // columns the value spans
};

const ItemBloco Bloco[] = {
    {"Locação:", "LO_CODIGO", 0, 0, 1},           {"Endereço:", "IM_ENDERECO", 2, 0, 4},
    {"Compl.:", "IM_ENDERECOCOMPL", 6, 0, 2},
    {"Bairro:", "IMOVEL_BAIRRO", 0, 1, 3},        {"Cidade:", "IMOVEL_CIDADE", 4, 1, 2},
    {"Estado:", "IMOVEL_ESTADO", 7, 1, 1},
    {"Proprietário:", "CL_NOME_1", 0, 2, 3},      {"Fone Res.:", "CL_FONERES_1", 4, 2, 1},
    {"Fone Com.:", "CL_FONECOM_1", 5, 2, 1},      {"Fone Cel.:", "CL_CELULAR_1", 6, 2, 1},
    {"Locatário:", "CL_NOME", 0, 3, 3},           {"Fone Res.:", "CL_FONERES", 4, 3, 1},
    {"Fone Com.:", "CL_FONECOM", 5, 3, 1},        {"Fone Cel.:", "CL_CELULAR", 6, 3, 1},
    {"Data Incial:", "LO_DATAINICIOCONTR", 0, 4, 1}, {"Data Final:", "LO_DATAFIMCONTR", 2, 4, 1},
    {"Reajuste:", "LO_PERIODO", 4, 4, 1},         {"Valor:", "LO_VALOR", 5, 4, 1},
    {"Valor com Bônus:", "ValorCDesconto", 6, 4, 2},
};

constexpr qreal Coluna = 90;
constexpr qreal Linha = 16;

QFont Arial(bool negrito)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(negrito);
    return f;
}

} // namespace

TFrm_RelRenovacao::TFrm_RelRenovacao(QObject *owner, TDM &dm, const QSqlDatabase &db)
    : TFrm_RelPaiSimples(owner, dm)
{
    RLDetailGrid1 = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 5 * Linha + 8);
    RLDetailGrid1->setBordas(rel::Banda::Topo);
    // Each caption, then its value over the columns the item spans.
    for (const ItemBloco &item : Bloco) {
        const qreal x = item.coluna * Coluna;
        const qreal y = 4 + item.linha * Linha;
        const QString rotulo = QString::fromUtf8(item.rotulo);
        const qreal larguraRotulo = QFontMetricsF(Arial(true)).horizontalAdvance(rotulo) + 4;
        auto *r = RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(x, y, larguraRotulo, 14), rotulo);
        r->setFonte(Arial(true));
        auto *t = RLDetailGrid1->adicionar<rel::TextoCampo>(
            QRectF(x + larguraRotulo, y, item.largura * Coluna - larguraRotulo - 2, 14), QString::fromLatin1(item.campo));
        t->setFonte(Arial(false));
        t->setAjustarLargura(false);
    }
    m_fiadores.Instalar(Rep1, *RLDetailGrid1, db);
}
