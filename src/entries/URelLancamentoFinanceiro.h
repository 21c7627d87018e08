#pragma once

#include "common/reports/URelPai.h"
#include "entries/ControleLancamentos.h"
#include "platform/report/FonteDados.h"

#include <QHash>

// The landscape entries control report: the lines grouped by the chosen
// field, each group closed by the tenant and the owner summary (totals per
// link, credit, debit, general and fee), the report by each side's general
// total. Totals are collected before printing.
class TFrm_RelLancamentoFinanceiro : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    // `campoGrupo`: "GRUPO", "REPASSARPARA", "LOCACAO_IMOVEL" or
    // "VENCIMENTO"; the lines come in the report's order.
    TFrm_RelLancamentoFinanceiro(QObject *owner, TDM &dm, const QList<LinhaControle> &linhas, const QString &campoGrupo,
                                 FiltroControleLancamentos::Lado lado);

    rel::Banda *RLBand4;           // legends and column headings
    rel::Banda *RLDetailGrid2;
    rel::Banda *bdLocatario;       // tenant summary of a group
    rel::Banda *bdProprietario;    // owner summary of a group
    rel::Rotulo *RLLabelLocacao;   // "Locação" / "Imóvel"
    rel::Rotulo *lblTotalGeralLocatario;
    rel::Rotulo *lblTotalGeralProprietario;

    // The line's group key as the group band breaks on it.
    static QString ChaveGrupo(const LinhaControle &linha, const QString &campoGrupo);

private:
    struct Resumo
    {
        rel::Rotulo *fornecedor, *imobiliaria, *proprietario, *locatario, *credito, *debito, *geral, *taxa;
    };
    Resumo montarResumo(rel::Banda *banda, const QString &titulo, bool descontandoTaxa);
    static void preencher(const Resumo &r, const TotaisVinculados &t);

    QList<LinhaControle> m_linhas;
    QString m_campoGrupo;
    rel::FonteMemoria m_fonte;
    QHash<QString, std::pair<TotaisVinculados, TotaisVinculados>> m_totaisGrupo;
    QString m_grupoAtual;
    Resumo m_resumoLocatario;
    Resumo m_resumoProprietario;
};
