/*
 * Builds the printed list of adjustments on the base report by adding label and field pairs to its
 * detail band from a table of positions. The rows come later from the dataset given through
 * SetDados, so the field names here must exist in it.
 */
#include "contracts/reajustes/URelReajuste.h"

#include "platform/report/Elementos.h"

TFrm_RelReajuste::TFrm_RelReajuste(QObject *owner, TDM &dm, const QString &limite)
    : TFrm_RelPai(owner, dm)
{
    SetTitulo(QStringLiteral("Contratos de Locação a Reajustar"));
    LblDescr->setTexto(QStringLiteral("Até ") + limite);
    RLBand4->setVisible(false);
    RLDetailGrid1->setAltura(52);
    struct Par { const char *rotulo; const char *campo; const char *formato; qreal x, y; };
    // Lines start at 2, 18 and 34; with a height of 14 the last ends at 48, inside the band's 52.
    const Par pares[] = {
        {"Locação:", "RJ_LOCACAO", "0000", 0, 2},
        {"Proprietário:", "CL_NOMEPROP", nullptr, 130, 2},
        {"Locatário:", "CL_NOME", nullptr, 430, 2},
        {"Último Reajuste:", "RJ_DATA", nullptr, 0, 18},
        {"Data Reajuste:", "RJ_DATAREAJUSTE", nullptr, 200, 18},
        {"Valor Anterior:", "RJ_VALORANTERIOR", "###,###,##0.00", 0, 34},
        {"Valor Reajustado:", "RJ_VALORREAJUSTADO", "###,###,##0.00", 200, 34},
        {"% Reajuste:", "RJ_PERCENTUALREAJ", "###,###,##0.00", 430, 34},
    };
    for (const Par &p : pares) {
        RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(p.x, p.y, 85, 14), QString::fromUtf8(p.rotulo));
        // The value starts 88 after its label: one at 130 has its field at 218. No format means an
        // empty one.
        auto *texto = RLDetailGrid1->adicionar<rel::TextoCampo>(QRectF(p.x + 88, p.y, 200, 14), QString::fromLatin1(p.campo),
                                                               p.formato ? QString::fromLatin1(p.formato) : QString());
        texto->setAjustarLargura(false);
    }
}
