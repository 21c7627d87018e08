#pragma once

#include "common/data/Cadeia.h"
#include "common/data/ModuloDados.h"

#include <QHash>
#include <functional>

// The second data module: detail lists that single screens show beside their
// main record (a property's inspections, owner entries, receipts and strong
// points; a client's phones and e-mails; a prospect's phones, attendances and
// brokers; a sale's instalments and secondary buyers and sellers), the further
// collection accounts, the advanced NFS-e settings and the scheduled-shutdown
// rows. Created once at start-up, after the main data module; every chain
// stays closed until a screen opens it, on the main connection.
class TDM_2 : public ModuloDados
{
    Q_OBJECT

public:
    explicit TDM_2(TDM &dm, QObject *parent = nullptr);
    ~TDM_2() override;

    // The main window's loading notice for so many milliseconds; set by the
    // start-up once the main window exists.
    std::function<void(int)> MostrarCarregando;

    Cadeia *cds_relprotocolos = nullptr;
    Cadeia *Cds_DataVistoria = nullptr;
    Cadeia *cds_DataVistoriaSaida = nullptr;
    Cadeia *cds_VendascontasreceberParc = nullptr;
    Cadeia *cds_interessadosemail = nullptr;
    Cadeia *cds_emailcli = nullptr;
    Cadeia *cds_imoveispontosfortes = nullptr;
    Cadeia *cds_recibproFiltro = nullptr;
    Cadeia *cds_DReProFiltro = nullptr;
    Cadeia *cds_lancimovel = nullptr;
    Cadeia *cds_atendimentosat = nullptr;
    Cadeia *cds_interessadosat = nullptr;
    // The brokers of one prospect (not the main module's broker registry).
    Cadeia *cds_corretores = nullptr;
    Cadeia *cds_ofertaimoveis = nullptr;
    Cadeia *cds_vendascompsecundarios = nullptr;
    Cadeia *cds_vendasVendedsecundarios = nullptr;
    Cadeia *cds_nfseconfiguracoesavancadas = nullptr;
    Cadeia *cds_cobrancaBancaria = nullptr;
    Cadeia *cds_cliente_telefones = nullptr;
    Cadeia *cds_interessadosTelefones = nullptr;
    Cadeia *cds_fechamento = nullptr;

    // The client's name (empty for no client, a code that is no number or
    // any failure).
    QString NomeCliente(const QString &codigo) const;

    // Loading notice of the lists fetched in packets.
    void cds_cobrancaBancariaAfterOpen(ds::DataSet &d);
    void cds_cobrancaBancariaBeforeGetRecords(ds::DataSet &d);
    void cds_cobrancaBancariaNewRecord(ds::DataSet &d);
    void cds_cliente_telefonesNewRecord(ds::DataSet &d);
    void cds_interessadosTelefonesNewRecord(ds::DataSet &d);
    static void cds_emailcliCalcFields(ds::DataSet &d);
    static void cds_lancimovelCalcFields(ds::DataSet &d);

private:
    void criarCadeias();
    void ligarRegras();
    void ligarAoBanco();
    // NOME of a secondary buyer or seller, from the name cache of the list.
    void nomeSecundario(ds::DataSet &d, const QString &campoCliente);

    // Client names read by the secondary buyer and seller lists, kept until
    // the list is opened again.
    QHash<const ds::DataSet *, QHash<QString, QString>> m_nomes;
};

// The program's second data module, while it exists.
extern TDM_2 *DM_2;
