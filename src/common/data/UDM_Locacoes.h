#pragma once

#include "common/data/Cadeia.h"

#include <QSqlDatabase>
#include <memory>

// The window of the entries subsystem that hands a property's pending owner
// and programmed entries over to a new contract. The contract rules make it
// when a new contract is posted, show it when it lists something, read its
// result and, once the contract's row is written, move the entries in the
// same transaction.
class TransferenciaLancamentos
{
public:
    virtual ~TransferenciaLancamentos() = default;
    // Entries listed as pending for the property.
    virtual int Pendentes() const = 0;
    virtual void Mostrar() = 0;
    // "EFETUADO", "NÃO_EFETUADO", or empty when no choice was made.
    virtual QString Resultado() const = 0;
    // Moves the chosen entries to the contract and deletes the ones marked,
    // on `db` inside the contract's insert transaction.
    virtual void EfetivarTransferencia(const QSqlDatabase &db, int locacao) = 0;
};

// Two contracts never share an auxiliary code.
inline const QString CodigoAuxiliarRepetido =
    QStringLiteral("Desculpe, código auxiliar já cadastrado em outra locação.\rInforme outro código auxiliar");

// The contract, index and group tables. Rules in UDM_Locacoes.cpp.
struct CadeiasLocacoes
{
    explicit CadeiasLocacoes(QObject *dono);

    Cadeia cds_locacoes;
    Cadeia cds_locacoesgrupos;
    Cadeia cds_locacoesoutroslocatarios;
    Cadeia cds_fiadloc;  // the guarantors of one contract (PFL_LOCACAO)
    Cadeia cds_indices;
    Cadeia cds_indicevalor;

    // Filled by the entries subsystem: the transfer window for a new contract
    // (its code, the property, whether to offer the usage instructions).
    std::function<std::unique_ptr<TransferenciaLancamentos>(int locacao, int imovel, bool perguntarInstrucoes)>
        CriarTransferenciaLancamentos;
    // Filled by the owner-change window while it is open: the contract it
    // clones and the owner's name it carries over.
    struct ProprietarioEmTroca
    {
        int locacao = 0;
        QString nome;
    };
    std::function<ProprietarioEmTroca()> TrocaDeProprietario;

    // The transfer chosen for the contract being posted, until its apply.
    std::unique_ptr<TransferenciaLancamentos> TransferenciaPendente;
};
