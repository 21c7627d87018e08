#pragma once

#include "common/reports/URelPai.h"
#include "properties/reports/DescricaoImovelFicha.h"

#include <QHash>
#include <QSqlDatabase>
#include <array>

// What the callers of the property sheet choose: the title (label and
// report), whether the internal "Outros" block and the observations print
// (not for a client's copy), and the entity name of the two headings
// (the agency's other trade's name with CF_OUTROSRAMOS).
struct OpcoesFicha
{
    QString titulo = QStringLiteral("Ficha do Imóvel");
    bool ocultarOutros = false;
    QString nomeEntidade = QStringLiteral("Imóvel");
};

// The characteristics rows of the properties `imoveis` (code and type),
// keyed by code: per characteristics table one statement for each batch of
// 1 500 codes, never one per property.
QHash<int, ValoresLinha> LerDetalhesImoveis(const QSqlDatabase &db, const QList<std::pair<int, QString>> &imoveis);

// The property sheet: one page per property of the report dataset
// (cds_imoveisrel), with its picture, values, areas, descriptions, the
// details text of DescricaoImovelFicha, the boundaries and the internal data.
class TFrm_RelImoveisFicha : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelImoveisFicha(QObject *owner, TDM &dm, ds::DataSet &imoveis, const OpcoesFicha &opcoes = {});

    rel::Banda *RLDetailGrid1;  // the property's header, picture, values and areas
    rel::Banda *BandDescricao;
    rel::Banda *BandDetalhes;
    rel::Banda *PnlOutros;
    rel::Banda *BandObs;
    rel::Rotulo *RLLabel1;   // entity name over the header
    rel::Rotulo *RLLabel14;  // entity name over the picture
    rel::Rotulo *LblTipo;
    rel::Imagem *ImgFoto;
    std::array<rel::Rotulo *, 3> LblArea;
    std::array<rel::Rotulo *, 3> LblAreaValor;
    rel::Rotulo *LblLimites;  // the boundaries' heading
    std::array<rel::Rotulo *, 4> LblLimite;
    rel::Memo *MemoDetalhes;
    rel::Memo *memoObs;
    rel::Rotulo *LblObs;

private:
    void LerDetalhes();
    void RLDetailGrid1BeforePrint();
    void CarregarFoto(int imovel);

    ds::DataSet &m_imoveis;
    QHash<int, ValoresLinha> m_detalhes;
};
