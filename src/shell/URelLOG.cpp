/*
 * Lays out the printed activity log, all of it in the constructor: title and data set first, then
 * a group on ID whose header shows the record number, then a detail band with two lines of fields
 * and the change's text. The field names given to the bands are columns of cds_log.
 */
#include "shell/URelLOG.h"

#include "common/data/UDM.h"

namespace {

QFont Negrito()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

// A bold label and its field on one line of the band.
void RotuloECampo(rel::Banda *banda, qreal x, qreal y, qreal largura, const QString &rotulo, const QString &campo)
{
    // The label takes 60 units and a gap of 2, the value the rest of `largura`. With x 230 and
    // largura 250 the value runs from 292 to 480, clear of the next label at 490.
    banda->adicionar<rel::Rotulo>(QRectF(x, y, 60, 16), rotulo + QLatin1Char(':'))->setFonte(Negrito());
    auto *valor = banda->adicionar<rel::TextoCampo>(QRectF(x + 62, y, largura - 62, 16), campo);
    valor->setAjustarLargura(false);
}

} // namespace

TFrm_RelLOG::TFrm_RelLOG(QObject *owner, TDM &dm)
    : TFrm_RelPaiSimples(owner, dm)
{
    setObjectName(QStringLiteral("Frm_RelLOG"));
    SetTitulo(QStringLiteral("Relatório Log de Transações"));
    LblDescr->setTexto(QString());
    SetDados(dm.cds_log);

    RLGroup1 = Rep1.adicionarGrupo(QStringLiteral("ID"));
    RLBand4 = RLGroup1->adicionarCabecalho(22);
    RLBand4->setBordas(rel::Banda::Base);
    RotuloECampo(RLBand4, 0, 4, 200, QStringLiteral("Registro"), QStringLiteral("ID"));

    RLBand5 = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 62);
    RotuloECampo(RLBand5, 0, 2, 220, QStringLiteral("Evento"), QStringLiteral("EVENTODESCR"));
    RotuloECampo(RLBand5, 230, 2, 250, QStringLiteral("Tabela"), QStringLiteral("TABELA"));
    RotuloECampo(RLBand5, 490, 2, 228, QStringLiteral("Data"), QStringLiteral("DATA_ALTERACAO"));
    RotuloECampo(RLBand5, 0, 20, 220, QStringLiteral("Estação"), QStringLiteral("TERMINAL"));
    RotuloECampo(RLBand5, 230, 20, 250, QStringLiteral("Usuário"), QStringLiteral("USUARIO"));
    auto *texto = RLBand5->adicionar<rel::Memo>(QRectF(0, 40, 718, 18));
    texto->setCampo(QStringLiteral("TEXTO"));
}
