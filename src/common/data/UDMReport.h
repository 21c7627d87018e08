#pragma once

#include "common/data/Cadeia.h"
#include "common/data/ModuloDados.h"
#include "platform/core/Currency.h"

#include <QHash>
#include <functional>
#include <optional>

// The report data module (the datasets of the fixed reports), read-only
// chains on the main data module's connection. Created once at start-up,
// in its place in the creation order. The report filters put their
// conditions into the chains' queries; every chain stays closed until a
// filter or report opens it.
class TDMReport : public ModuloDados
{
    Q_OBJECT

public:
    // `informar` writes the splash window's step line.
    explicit TDMReport(TDM &dm, const std::function<void(const QString &)> &informar = {}, QObject *parent = nullptr);
    ~TDMReport() override;

    // The cities list, by name.
    Cadeia cds_cidades;
    // Clients with their three cities, broker and two banks, by name.
    Cadeia cds_clientes;
    // One property (PIM_CODIGO) with its contracts, tenants, index, owner,
    // guarantors and their cities; the second one adds the type, newest
    // contract first.
    Cadeia cds_Imoveis;
    Cadeia cds_imoveisVistoria;
    // Properties not deleted, with what the property reports print.
    Cadeia cds_imoveisrel;
    // Properties with a municipal registration and the IPTU holder.
    Cadeia cds_imoveisIPTU;
    // Tenant receipts and their items (PRECIBO), owner receipts and their
    // items (PRECIBO), a contract's declarable items (PLOCACAO) and the fees
    // kept on paid rents.
    Cadeia cds_recibloc;
    Cadeia cds_DReLoc;
    Cadeia cds_recibpro;
    Cadeia cds_DRePro;
    Cadeia cds_DRePro2;
    Cadeia cds_dreprotaxa;
    // Contracts with their values, for the contract reports and for the
    // income declarations.
    Cadeia cds_locacoes;
    Cadeia cds_locacoesIR;
    // A contract's guarantors (PLOCACAO); every contract's guarantee.
    Cadeia cds_fiadores;
    Cadeia cds_relLocacoesGarantia;
    // Contracts for the documents.
    Cadeia cds_locacoesdoc;
    // Bank collection titles and their items.
    Cadeia cds_Remessa;
    Cadeia cds_RemessaItem;
    // The phone book, by name.
    Cadeia cds_agendatelefonica;
    // Cash-book lines with their cost centre's description.
    Cadeia cds_caixa;
    // Current-account lines with their collection account's agency, by date
    // and sequence.
    Cadeia cds_contacorrente;
    // Instalments with their account, its client or supplier, property,
    // payment method and cost centre.
    Cadeia cds_contasreceber;
    Cadeia cds_contaspagar;
    // Prospects, newest first, and a prospect's properties of interest
    // (PII_INTERESSADO), attendances (PAT_INTERESSADO) and brokers
    // (PIC_INTERESSADO).
    Cadeia cds_interessados;
    Cadeia cds_interessadoimoveis;
    Cadeia cds_atendimentos;
    Cadeia cds_interessadocorretores;
    // Proposals, sales, NFS-e invoices and protocols.
    Cadeia cds_ImovelPropostas;
    Cadeia Cds_RelVendas;
    Cadeia Cds_NFSE;
    Cadeia cds_relprotocolos;
    // Entries and documents no screen opens yet.
    Cadeia cds_LancLoc;
    Cadeia cds_lancpro;
    Cadeia cds_vendasdoc;
    Cadeia cds_vendasdoc1;
    Cadeia cds_locacoesdocTEMP;
    Cadeia cds_vendalancamentos;
    Cadeia cds_docvisitas;

    // What the owner receives of the current contract of cds_locacoes (or
    // of `contrato`, a dataset with the same columns): the rent after
    // discount less the administration fee. Sets the fee percentage.
    Currency CalcularValorAPagar();
    Currency CalcularValorAPagar(const ds::DataSet &contrato);
    // The contract fees of the current contract: its owner entries and
    // owner-receipt items flagged as contract fee.
    Currency CalcularTaxaContrato();
    Currency CalcularTaxaContrato(const ds::DataSet &contrato);
    // For a listing of many contracts: the fee levels and contract fees of
    // every contract of `sqlContratos` (a contract listing's text from
    // " from LOCACOES LO" on, its values in `parametros`) read in one
    // statement, which the two routines above then take instead of a read
    // per contract, until EsquecerValoresContratos. Without `taxaContrato`
    // (a listing that does not show it) the contract fees are not read and
    // ValorTaxaContr stays empty meanwhile.
    void LerValoresContratos(const QString &sqlContratos, const QList<std::pair<QString, QVariant>> &parametros,
                             bool taxaContrato = true);
    void EsquecerValoresContratos();

    // Calculated fields. Contract rows are left alone while their dataset's
    // tag is not 0.
    void cds_locacoesCalcFields(ds::DataSet &d);
    void cds_locacoesIRCalcFields(ds::DataSet &d);
    static void cds_DReProCalcFields(ds::DataSet &d);
    static void cds_imoveisIPTUCalcFields(ds::DataSet &d);
    static void cds_imoveisrelCalcFields(ds::DataSet &d);
    static void cds_interessadosCalcFields(ds::DataSet &d);
    static void cds_recibproCalcFields(ds::DataSet &d);
    static void Cds_RelVendasCalcFields(ds::DataSet &d);

private:
    void valoresContrato(ds::DataSet &d, bool comPercentual);
    void ligarAoBanco();

    // The fee percentage found by the last CalcularValorAPagar.
    Currency PercentualTaxaAdm;

    // What LerValoresContratos read, by contract code.
    struct ValoresLidos
    {
        Currency percentual;    // when the contract takes the property's fees
        Currency taxaContrato;
    };
    std::optional<QHash<qint64, ValoresLidos>> m_valoresLidos;
    bool m_taxaContratoLida = true;
};

// The program's report module while it exists.
extern TDMReport *DMReport;
