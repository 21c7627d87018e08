#pragma once

#include "platform/core/Currency.h"
#include "receipt_run/GeracaoLocatario.h"
#include "receipt_run/TaxaAdministracao.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace ds {
class DataSet;
}

// The rent forecast of one rental and reference month: what the agency will
// collect from the tenant and pass on to the owner. It applies the receipt
// run's month rules (adjustment walk, proration, fee cascade) with the
// forecast's own differences: the owner side always counts the real month
// length, the commercial month holds on the tenant side only, a lease ending
// on February's last day is prorated like any other, and the extra-fee month
// is the agency's, whatever the level that defines the fee. The tenant's
// schedules are the run's own instalments (ParcelaDoLocatario).

// A rental as the forecast reads it: the contract the receipt run reads
// from its row (ContratoDaLinha), and the figures the forecast takes from it.
struct LocacaoPrevisao
{
    ContratoRecibo contrato;    // its LO_DIABASE 1 when empty or 0
    int codigo = 0;             // LO_CODIGO
    int imovel = 0;             // LO_IMOVEL
    int diaBase = 1;            // LO_DIABASE; empty or 0 counts as 1
    QDate inicio;               // LO_DATAINICIOLOCACAO
    QDate fim;                  // LO_DATAFIMLOCACAO
    QDate ultimoReajuste;       // LO_ULTIMOREAJUSTE
    Currency valor;             // LO_VALOR
    Currency valorCDesconto;    // LO_VALOR less LO_DESCONTOVALOR when that is above 0
    QVariant taxaAdm;           // LO_TAXAADM
    QVariant taxaAdmValor;      // LO_TAXAADMVALOR
    QString taxasImovel;        // LO_TAXASIMOVEL
    QString tipoCobranca;       // LO_TIPOCOBRANCA
    QString cobrarTaxaBancaria; // LO_COBRARTAXABANCARIA
    QString inicioCobranca;     // LO_INICIOCOBRANCA, "MM/YY"
    bool rescindido = false;    // LO_CONTRATORESCINDIDO "S"

    static LocacaoPrevisao DoContrato(const ContratoRecibo &c);
    // The row of the forecast select, read by the run's own routine.
    static LocacaoPrevisao DaLinha(const ds::DataSet &linha);
};

struct PrevisaoLocacaoMes
{
    Currency ValorLocatario;          // the tenant's "Valor": LO_VALOR prorated, no adjustment or discount
    Currency ValorPrevisto;           // the rent after discount, adjustments and proration
    bool Ajustado = false;            // ValorPrevisto changed within the month
    Currency LancamentosLocatario;    // debits less credits, bank fee and instalments
    Currency TaxaBancaria;
    Currency LancamentosProprietario; // credits less debits and instalments
    bool MesTaxa13 = false;
    Currency PercentualTaxa;
    Currency ValorTaxa;
    Currency ValorLiquidoProprietario;

    Currency TotalLocatario() const { return ValorPrevisto + LancamentosLocatario; }
    Currency TotalProprietario() const { return ValorPrevisto + LancamentosProprietario - ValorTaxa; }
};

// Whose entries count.
struct OpcoesPrevisao
{
    bool proprietarios = true;
    bool locatarios = true;
};

// A schedule's instalment falls in month `mes`.
bool ParcelaNoMes(const QString &mesAnoIni, int quantParc, const QString &mes);

// An entry of the month, as far as the forecast goes.
struct LancamentoPrevisao
{
    int locacao = 0;
    bool credito = false;
    Currency valor;
    bool repassado = false;   // linked to an entry passed on to the other side
    bool comTaxa = false;     // LP_TAXAADM "S"
    bool semTaxa = false;     // LP_TAXAADM filled and not "S"; an empty one is neither
    QVariant porcentagem;     // LP_TAXAADMPORCENTAGEM
};

// A schedule with an instalment in the month.
struct ProgramadoPrevisao
{
    int locacao = 0;
    bool credito = false;
    Currency valor;
    QString locProp;          // "L" tenant, "P" owner
    QVariant repassar;        // LLP_REPASSAR: "S" passed on; empty is neither "S" nor another value
    ProgramadoDoContrato programado;  // as the tenant run reads it
};

// What one run reads for its month and rentals, in a few bound statements.
struct DadosPrevisao
{
    QString mes;
    ConfiguracaoRecibos cfg;
    QList<LancamentoPrevisao> lancamentosLocatario;   // the month's, every rental
    QList<LancamentoPrevisao> lancamentosProprietario;
    QList<ProgramadoPrevisao> programados;            // with an instalment in the month, every rental
    QHash<int, QList<ReajusteContrato>> reajustes;    // newest first
    QHash<int, FontesTaxa> imoveis;                  // the fee cascade of each property, with the agency's level
    QHash<int, QList<int>> lancLocPorLocacao, lancProPorLocacao, programadosPorLocacao;  // indexes into the lists

    static DadosPrevisao Ler(const QSqlDatabase &db, const QString &mes, const QList<LocacaoPrevisao> &locacoes);
};

// The extra-fee month: CF_APLICA13 "S" and CF_MES13 naming the month.
bool MesTaxa13Previsao(const ConfiguracaoRecibos &cfg, const QString &mes);

// The forecast of rental `l` in the run's month; every amount in cents.
PrevisaoLocacaoMes CalcularPrevisaoLocacaoMes(const LocacaoPrevisao &l, const DadosPrevisao &d, const OpcoesPrevisao &opcoes);

// An owner entry with the fee: what it pays the owner, a debit negative.
Currency ValorLancamentoComTaxa(const LancamentoPrevisao &e);

// The month's entries of every rental, each side's nets in two blocks:
// those not passed on and those passed on to the other side.
struct BlocoResumo
{
    Currency liquido, credito, debito;
};
struct ResumoLancamentos
{
    BlocoResumo locatarioNaoRepassados, locatarioRepassados;
    BlocoResumo proprietarioNaoRepassados, proprietarioRepassados;
};
// `taxasBancarias` goes with the tenant's entries not passed on.
ResumoLancamentos CalculaResumoLancamentos(const DadosPrevisao &d, Currency taxasBancarias);
