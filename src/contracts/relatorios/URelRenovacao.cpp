/*
 * Prints each contract as a block of captions and values instead of a row of columns. The
 * constructor walks the Bloco table, places a caption and a data field per entry on the detail
 * band, then attaches the guarantor lines to that band.
 */
#include "contracts/relatorios/URelRenovacao.h"

#include <QFontMetricsF>

namespace {

// A caption and its field in the block: where the caption starts, its line
// and the width caption and value share (px); phones and dates get room for
// their whole text.
struct ItemBloco
{
    const char *rotulo;
    const char *campo;
    qreal x;
    int linha;
    qreal largura;
};

// Lines count from 0. The last item of a line ends at 718 at most, for example 561 + 157 for the
// mobile phones.
const ItemBloco Bloco[] = {
    {"Locação:", "LO_CODIGO", 0, 0, 110},
    {"Endereço:", "IM_ENDERECO", 115, 0, 380},
    {"Compl.:", "IM_ENDERECOCOMPL", 500, 0, 218},
    {"Bairro:", "IMOVEL_BAIRRO", 0, 1, 300},
    {"Cidade:", "IMOVEL_CIDADE", 305, 1, 280},
    {"Estado:", "IMOVEL_ESTADO", 590, 1, 128},
    {"Proprietário:", "CL_NOME_1", 0, 2, 240},
    {"Fone Res.:", "CL_FONERES_1", 245, 2, 155},
    {"Fone Com.:", "CL_FONECOM_1", 403, 2, 155},
    {"Fone Cel.:", "CL_CELULAR_1", 561, 2, 157},
    {"Locatário:", "CL_NOME", 0, 3, 240},
    {"Fone Res.:", "CL_FONERES", 245, 3, 155},
    {"Fone Com.:", "CL_FONECOM", 403, 3, 155},
    {"Fone Cel.:", "CL_CELULAR", 561, 3, 157},
    {"Data Incial:", "LO_DATAINICIOCONTR", 0, 4, 150},
    {"Data Final:", "LO_DATAFIMCONTR", 155, 4, 145},
    {"Reajuste:", "LO_PERIODO", 305, 4, 100},
    {"Valor:", "LO_VALOR", 410, 4, 130},
    {"Valor com Bônus:", "ValorCDesconto", 545, 4, 173},
};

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
        const qreal x = item.x;
        const qreal y = 4 + item.linha * Linha;
        const QString rotulo = QString::fromUtf8(item.rotulo);
        // Measured in the bold font the caption prints in, plus a gap of 4. If a caption of the
        // 110 px contract item measures 50, its value starts at 54 and gets 110 - 54 - 2 = 54 px.
        const qreal larguraRotulo = QFontMetricsF(Arial(true)).horizontalAdvance(rotulo) + 4;
        auto *r = RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(x, y, larguraRotulo, 14), rotulo);
        r->setFonte(Arial(true));
        auto *t = RLDetailGrid1->adicionar<rel::TextoCampo>(
            QRectF(x + larguraRotulo, y, item.largura - larguraRotulo - 2, 14), QString::fromLatin1(item.campo));
        t->setFonte(Arial(false));
        t->setAjustarLargura(false);
    }
    m_fiadores.Instalar(Rep1, *RLDetailGrid1, db);
}
