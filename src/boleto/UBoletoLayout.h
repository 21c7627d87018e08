#pragma once

#include "boleto/UBoletoTipos.h"
#include "platform/report/Documento.h"

#include <QString>

#include <memory>

namespace ds {
class DataSet;
}
namespace rel {
class FonteDados;
class Relatorio;
}

// The printed face of the slips: five report designs over the slip dataset,
// one per BoletoLayout, built from shared sections (delivery receipt, payer's
// receipt, clearing slip, booklet stub, mailing back page). Lives for one
// preview or one print.
class TFrmBoletoLayout
{
public:
    explicit TFrmBoletoLayout(ds::DataSet &Boletos);
    ~TFrmBoletoLayout();

    // The report of the layout (BoletoPadrao, BoletoPadraoFV, BoletoCarne,
    // BoletoFatura, boletoFaturaFV), bound to the slips.
    rel::Relatorio &Relatorio(TBoletoLayout Layout);
    rel::Documento Gerar(TBoletoLayout Layout);

    // Shortens a booklet stub line: long words lose letters until the text
    // fits, the rest kept whole (it may pass Maximo by up to three).
    static QString AbreviarTexto(const QString &Texto, int Maximo);
    // The rental number on the booklet stub: the first five characters of
    // the document number when they are an integer, else its first four.
    static QString Locacao(const QString &NumeroDocumento);
    // Where an agency may place bank logos: "<n>.png" for logo index n.
    static QString PastaLogos();

private:
    struct Privado;
    std::unique_ptr<Privado> d;
};
