/*
 * Prints meeting minutes, giving a dataset row four detail bands in creation order: heading,
 * inputs, outputs, then attendees with the next meeting. Plain fields are bound by name, while the
 * inputs and outputs are converted to HTML just before their bands print. The constructor neither
 * filters nor opens cds_SGQAtas itself; it attaches it as the last step.
 */
#include "quality/URelSGQAtas.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "quality/ElementosRelatorio.h"
#include "quality/TextoRtf.h"

using namespace relqualidade;

TFrm_RelSGQAtas::TFrm_RelSGQAtas(QObject *owner, TDM &dm)
    : TFrm_RelPaiSimples(owner, dm)
{
    SetTitulo(QStringLiteral("REUNIÃO GRUPO GESTOR - SGQ"));
    LblDescr->setTexto(QStringLiteral("Ata da Reunião"));
    RLBand3->setVisible(false);

    RLDetalhe = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 64);
    // The top border is the line that separates one minute from the one before.
    RLDetalhe->setBordas(rel::Banda::Topo);
    Rotulo(RLDetalhe, QRectF(0, 4, 60, 16), QStringLiteral("Reunião:"));
    Campo(RLDetalhe, QRectF(62, 4, 60, 16), "SA_CODIGO");
    Rotulo(RLDetalhe, QRectF(130, 4, 40, 16), QStringLiteral("Data:"));
    Campo(RLDetalhe, QRectF(172, 4, 90, 16), "SA_DATA");
    Rotulo(RLDetalhe, QRectF(280, 4, 80, 16), QStringLiteral("Hora Início:"));
    Campo(RLDetalhe, QRectF(362, 4, 60, 16), "SA_HORAINI");
    Rotulo(RLDetalhe, QRectF(440, 4, 90, 16), QStringLiteral("Hora Término:"));
    Campo(RLDetalhe, QRectF(532, 4, 60, 16), "SA_HORAFIM");
    Rotulo(RLDetalhe, QRectF(0, 24, 80, 16), QStringLiteral("Convocados:"));
    // Ends at 82 + 636 = 718, the same right edge as the rich text boxes.
    Texto(RLDetalhe, QRectF(82, 24, 636, 16), "SA_CONVOCADOS");

    // Long inputs and outputs run on to the next page.
    const auto rico = [this](const QString &titulo) {
        // Returns the band with its text box so that std::tie can store both members at once. The
        // box starts at 20, clear of the title that ends at 2 + 16 = 18.
        rel::Banda *b = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 40);
        b->setDivisivel(true);
        Rotulo(b, QRectF(0, 2, 100, 16), titulo);
        return std::pair{b, b->adicionar<rel::TextoRico>(QRectF(0, 20, 718, 16))};
    };
    std::tie(RLEntradas, RichEntradas) = rico(QStringLiteral("Entradas:"));
    std::tie(RLSaidas, RichSaidas) = rico(QStringLiteral("Saídas:"));
    // The stored text needs converting, so it can't simply be bound by name like the other fields.
    // Doing it in the band's own hook takes the text from the row being printed.
    RLEntradas->antesImprimir = [this](rel::Banda &, bool &) {
        RichEntradas->setHtml(HtmlDoTextoRico(Rep1.dados()->texto(QStringLiteral("SA_ENTRADAS"))));
    };
    RLSaidas->antesImprimir = [this](rel::Banda &, bool &) {
        RichSaidas->setHtml(HtmlDoTextoRico(Rep1.dados()->texto(QStringLiteral("SA_SAIDAS"))));
    };

    // Each minute's attendees and next meeting, under it.
    RLPresentes = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 48);
    Rotulo(RLPresentes, QRectF(0, 4, 120, 16), QStringLiteral("Próxima Reunião:"));
    Campo(RLPresentes, QRectF(122, 4, 90, 16), "SA_PROXIMAREUNIAODATA");
    Rotulo(RLPresentes, QRectF(230, 4, 40, 16), QStringLiteral("Hora:"));
    Campo(RLPresentes, QRectF(272, 4, 60, 16), "SA_PROXIMAREUNIAOHORA");
    Rotulo(RLPresentes, QRectF(0, 24, 80, 16), QStringLiteral("Presentes:"));
    Texto(RLPresentes, QRectF(82, 24, 636, 16), "SA_PRESENTES");

    SetDados(DM.cds_SGQAtas);
}
