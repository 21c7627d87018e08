#pragma once

#include "common/data/Cadeia.h"
#include "common/data/ModuloDados.h"
#include "platform/data/MemDataSet.h"

#include <QList>
#include <QPair>
#include <QStringList>

// The report-template data module (the user report templates and their datasets).
// Created once at start-up, in its place in the creation order.
class TDMRelatoriosFastReport : public ModuloDados
{
    Q_OBJECT

public:
    explicit TDMRelatoriosFastReport(TDM &dm, QObject *parent = nullptr);
    ~TDMRelatoriosFastReport() override;

    // The stand-alone documents, in memory: the rows the documents window
    // and the receipts form's cheques hand to the report templates as
    // "Recibos" (receipt, promissory note and cheque fields).
    ds::MemDataSet Cds_RecibosTemp;
    // Empty and open.
    void EsvaziarRecibosTemp();

    // The datasets templates print, over the main connection; each opens
    // when a report asks for it. The settings and the user leave their
    // passwords and peers' secrets out.
    Cadeia cds_cidades;
    Cadeia cds_configuracoes;
    Cadeia cds_clientes;
    Cadeia cds_usuarios;
    Cadeia cds_imoveis;          // "Imovel"
    Cadeia cds_locacoes;         // "Locacoes"
    Cadeia cds_reservas;         // "Reservas"
    Cadeia cds_vendas;           // "Vendas - Principal"
    Cadeia cds_vendalancamentos; // "Vendas - Todas Parcelas do Corretor na Venda"
    // "Temporario - Campos": one row the sale ledger fills.
    ds::MemDataSet CdsTemp;

    // The datasets by the user names templates read, each opened (a closed
    // chain with its query as it stands).
    QList<QPair<QString, ds::DataSet *>> ConjuntosAbertos();
    // The chain behind a user name; none for an in-memory set or an unknown
    // name.
    Cadeia *CadeiaDoConjunto(const QString &nome);

private:
    QList<Cadeia *> cadeias();
};

// The columns no report template reads, as "RELATION.FIELD": the users'
// password hashes and the key-check value. The datasets above leave them
// out, and a template's own query that names one, or whose output comes
// from one, is refused.
const QStringList &ColunasProtegidasRelatorios();

// The module while it lives (none in tests that do not make one).
extern TDMRelatoriosFastReport *DMRelatoriosFastReport;
