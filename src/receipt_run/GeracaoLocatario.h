#pragma once

#include "common/data/RegrasLancamentos.h"
#include "receipt_run/MultaJuros.h"
#include "receipt_run/ReciboEmMemoria.h"
#include "receipt_run/RegrasRecibo.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <stdexcept>

// One row of the run's contract list: what the tenant run reads of it.
struct ContratoRecibo
{
    int codigo = 0;
    int locatario = 0;
    Currency valor;
    int diaPgtoLoc = 0;  // 0 when empty
    bool antecipado = false;
    QVariant diaBase;
    QDate inicioLocacao;
    QDate fimLocacao;
    QString inicioCobranca;
    QDate ultimoReajuste;
    QDate inicioContrato;
    QDate fimContrato;
    QVariant periodo;
    Currency desconto;       // percentage
    QVariant descontoValor;  // amount
    QString tipoCobranca;
    QString cobrarTaxaBancaria;
    bool rescindido = false;
    QString processoExecucao;
    QString processoSinistro;
    QString bloqueioProp;
    QString bloqueioPropMes;
    QString bloqueioLoc;
    QString bloqueioLocMes;
    QString numeroPasta;
    QString endereco;
    QString nomeLocatario;
    QString nomeProprietario;
    QVariant codigoProprietario;
    QString contaPadrao;           // LO_CONTAPADRAO
    QVariant contaSecundaria;      // LO_CONTASECUNDARIA_CODIGO
    bool multaPropria = false;     // LO_MULTAAPLICA "P"
    RegrasMulta regrasMultaProprias;
    RegraBonus bonus;
    ContratoMotivo motivo;
    // What the owner run reads besides.
    int imovel = 0;                 // IM_CODIGO
    int proprietarioImovel = 0;     // IM_PROPIETARIO
    int proprietarioContrato = 0;   // LO_PROPRIETARIO, 0 when empty
    bool excluida = false;          // LO_EXCLUIDA "S"
    bool imovelExcluido = false;    // IM_EXCLUIDO "S"
    QString garantia;               // LO_GARANTIA
    QVariant garantiaPeriodo;       // LO_GARANTIA_PERIODO
    bool repassarMulta = false;     // LO_REPASSARMULTA "S"
    int diaPgtoProp = 0;            // LO_DIAPGTOPROP, 0 when empty
    QString mesVencProp;            // LO_MESVENCPROP
    QString pagamentoCliLoc;        // LO_PAGAMENTOCLILOC
    QVariant banco;                 // LO_BANCO
    QString taxasImovel;            // LO_TAXASIMOVEL
    QVariant taxaAdm;               // LO_TAXAADM
    QVariant taxaAdmValor;          // LO_TAXAADMVALOR
};
// Reads a list row through `campo` (a column name of the list's statement).
ContratoRecibo ContratoDaLinha(const std::function<QVariant(const QString &)> &campo);

// The agency's settings the run reads.
struct ConfiguracaoRecibos
{
    int diaPgtoLoc = 0;
    bool mesComercial = false;
    QString tirarBonus;         // CF_RECLOCTIRARBONUS
    QString multaLancamentos;   // CF_MULTALANCAMENTOS
    QString vencFeriado;        // CF_VENCFERIADO
    bool discriminar = false;   // CF_RECIBO_DESCRIMINAR "S"
    Currency taxaBancaria;
    QString textoTaxaBancaria;
    Currency porte;
    QString textoPorte;
    QVariant contaBancaria;     // CF_CONTABANCARIA
    RegrasMulta regrasMulta;
    // Owner receipts.
    bool exibirValorOriginal = false;  // CF_EXIBIRVALORORIGINAL "S"
    QVariant taxaAdm;           // CF_TAXAADM
    QVariant taxa13;            // CF_TAXA13
    QString aplica13;           // CF_APLICA13
    QString mes13;              // CF_MES13
};
ConfiguracaoRecibos LerConfiguracaoRecibos(const QSqlDatabase &db);

// What the run reads from the tables, set-wise, for its contracts and months.
struct LancamentoLocatario
{
    int codigo = 0;
    QString tipo;
    QVariant grupo;
    QString descricao;
    QString debCred;
    Currency valor;
    QDate vencimento;
    QString mesRef;
    QString obs;
    QVariant recLoc;
    QVariant taxaAdmPorcentagem;
    QString taxaAdmOpcao;
    QVariant contaPagar;
    QVariant fornecedor;
    QVariant codLancRepasse;
};
// A scheduled entry of a contract: its instalments by the entry rules, and
// what the receipt line carries of it.
struct ProgramadoDoContrato
{
    LancamentoProgramado parcelas;
    int codigo = 0;
    QString locProp;
    QString debCred;
    QVariant grupo;
    QVariant taxaAdmPorcentagem;
    QString taxaAdmOpcao;
    QVariant contaPagar;
    QVariant fornecedor;
};
struct ReajusteContrato
{
    QDate data;
    Currency anterior;
    Currency reajustado;
};
struct DadosExecucao
{
    QSet<QString> alugueisQuitados;           // "contrato/MM/YY" with a settled rent line
    QHash<QString, bool> parcelasQuitadas;    // "programado/MM/YY" → a line with a receipt number
    QHash<int, QList<ReajusteContrato>> reajustes;  // newest first
    QHash<QString, QList<LancamentoLocatario>> lancamentos;  // "contrato/MM/YY", in code order
    QHash<int, QList<ProgramadoDoContrato>> programados;     // in code order
    QHash<int, QVariant> contasDaCobranca;    // CC_CODIGO → CC_CONTABANCARIA
};
// The adjustments of the contracts, newest first.
void LerReajustes(const QSqlDatabase &db, const QList<int> &contratos, QHash<int, QList<ReajusteContrato>> &reajustes);
// CC_CODIGO → CC_CONTABANCARIA.
QHash<int, QVariant> LerContasDaCobranca(const QSqlDatabase &db);
// `meses` are the reference months the run may reach.
DadosExecucao LerDadosExecucao(const QSqlDatabase &db, const QList<int> &contratos, const QStringList &meses);

struct ProgressoExecucao
{
    int linha = 0;  // 1-based
    int total = 0;
    QString texto;  // "Loc 0001 Mês 05/24"
};

struct ParametrosExecucao
{
    QList<ContratoRecibo> contratos;  // the list's rows, the one to process first in "Selecionada"
    bool selecionada = false;
    QString mesInicial;
    QString mesFinal;
    bool acumulado = false;
    QDate pagamento;
    bool mesAMes = false;
    QString observacao;
    QVariant contaCobrancaPadrao;
    int ordemDescricao = 10;  // the window's description-line counter
    // Called once per contract; false asks the run to stop.
    std::function<bool(const ProgressoExecucao &)> progresso;
    // Owner runs.
    enum class Recibo { LocacaoEImovel, Locacao, Imovel };
    Recibo recibo = Recibo::Locacao;          // "Recibo de"
    bool desconsiderarGarantia = false;
    int somenteProprietario = 0;              // the owner filter: that owner's code, 0 when off
    int ultimoItemParticipante = 0;           // the window's last co-owner line number, run on
    // A warning the run shows and goes on.
    std::function<void(const QString &)> aviso;
};

struct ResultadoExecucao
{
    QList<ReciboEmMemoria> recibos;
    QStringList motivos;
    int ordemDescricao = 10;
    int ultimoItemParticipante = 0;
    bool cancelado = false;
};

// A date that does not exist in its month (a pay day of 31 in April).
class ErroDataRecibo : public std::runtime_error
{
public:
    ErroDataRecibo(const QString &data, int contrato, const QString &mes);
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The months of the run for every contract, in order ("MM/YY").
QStringList MesesDaExecucao(const ParametrosExecucao &p);

// The tenant receipts of the contracts and months, with the reasons for
// what was left out. Throws ErroDataRecibo; a stop asked through the
// progress hands over no receipt.
ResultadoExecucao GerarRecibosLocatario(const ParametrosExecucao &p, const DadosExecucao &dados,
                                        const ConfiguracaoRecibos &cfg);

// The whole run on the database: settings and tables read in one snapshot.
ResultadoExecucao ExecutarRecibosLocatario(const QSqlDatabase &db, const ParametrosExecucao &p);

// Contracts due for a rent adjustment by the end of month `mesFinal`. (Not
// the adjustment review's computed row, `ReajustePendente`: one name for two
// layouts let one unit's list be destroyed as the other's.)
struct ReajusteDaExecucao
{
    int locacao = 0;
    QDate data;
    QString endereco;
    QString locatario;
    QString proprietario;
};
QList<ReajusteDaExecucao> ReajustesDaExecucao(const QList<ContratoRecibo> &contratos, const QString &mesFinal);
// The next adjustment date: last adjustment (or contract start) plus the period.
QDate ProximoReajuste(const ContratoRecibo &c);
