#pragma once

#include "platform/report/FonteDataSet.h"
#include "platform/report/Relatorio.h"

#include <QObject>
#include <functional>
#include <memory>

class TDM;
class QWidget;

namespace ds {
class DataSet;
}

// The page frame of the reports that lay out their own bands: page header
// with the agency's logo (CF_LOGOREL), title, company name (CF_NOMEIMOB),
// description and the full date; summary with the record count; page footer
// with the corporate name (CF_RAZAOIMOB) and "Página: n/N". A caller sets
// the title and description, the rows (SetDados), then previews or prints.
class TFrm_RelPaiSimples : public QObject
{
    Q_OBJECT

public:
    TFrm_RelPaiSimples(QObject *owner, TDM &dm);
    ~TFrm_RelPaiSimples() override;

    // The rows of the detail bands.
    void SetDados(ds::DataSet &dataSet);
    // Title label and the report's title together.
    void SetTitulo(const QString &titulo);
    // A landscape page, the date and the page number at its right edge.
    virtual void SetPaisagem();

    rel::Documento Gerar();
    // Modal preview; false when there is nothing to show.
    bool Visualizar(QWidget *pai = nullptr);
    // The system's print dialog, then the printer; false when cancelled.
    bool Imprimir(QWidget *pai = nullptr);

    rel::Relatorio Rep1;
    rel::Banda *RLBand1;  // page header
    rel::Banda *RLBand3;  // summary
    rel::Banda *RLBand2;  // page footer
    rel::Imagem *RLDBImage1;
    rel::Rotulo *LblTitulo;
    rel::Rotulo *LblEmpresa;
    rel::Rotulo *LblDescr;
    rel::Rotulo *LblEmpresaRazao;
    rel::TextoSistema *RLSystemInfoData;
    rel::TextoSistema *RLSystemInfoPagina;

protected:
    TDM &DM;

private:
    std::unique_ptr<rel::FonteDataSet> m_ds;
};

// The list-report frame: the simple frame with a column header, a detail
// line per record (each descendant adds its columns) and, in the middle of
// each page footer, the agency of an agency-bound user. The frame sets
// Rep1.antesImprimir for the agency look-up.
class TFrm_RelPai : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelPai(QObject *owner, TDM &dm);

    // The logged user's agency code (US_AGENCIA); blank for a user bound to
    // no agency. The login sets its source; tests replace it.
    static std::function<QString()> AgenciaUsuarioLogado;

    // A column: its heading on the column header and its field on the detail
    // (none for an empty field: the descendant prints that column itself).
    void AdicionarColuna(const QString &titulo, const QString &campo, qreal esquerda, qreal largura,
                         const QString &formato = {});
    void SetPaisagem() override;

    rel::Banda *RLBand4;        // column header
    rel::Banda *RLDetailGrid1;  // detail
    rel::Rotulo *rlAgenciaRel;

private:
    void LerAgencia();
    void RLBand2BeforePrint();

    // "Agência: " and the name, read once per generation; empty for none.
    QString m_agencia;
};
