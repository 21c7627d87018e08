#pragma once

#include "receipt_run/GeracaoLocatario.h"
#include "receipt_run/TaxaAdministracao.h"

#include <optional>

// The owner side of the receipt run: what the agency owes each contract's
// owner and co-owners (rent net of the fee, passed-on fine, owner entries
// and instalments), and the receipts of properties' own entries. Same
// parameters, reasons and hand-over as the tenant side; nothing is written.

struct AluguelDoLocatario
{
    Currency valor;
    Currency valorPago;
    Currency multa;
};

// An owner entry (LANCPRO) of a contract or a property.
struct LancamentoProprietario
{
    int codigo = 0;
    int locacao = 0;
    int imovel = 0;
    int participante = 0;  // 0 when empty
    QString mesRef;
    QString tipo;
    QVariant grupo;
    QString descricao;
    QString debCred;
    Currency valor;
    QDate vencimento;
    QString obs;
    QVariant recPro;
    QVariant garantia;
    QVariant lancLoc;
    QString taxaAdm;
    QString taxaAdmSo;
    QVariant taxaAdmPorcentagem;
    QString taxaAdmOpcao;
    QVariant contaPagar;
    QVariant fornecedor;
    QVariant multiplosCod;
    QString dividirPart;
    QString comGarantia;
    int codLancRepasse = 0;
    QString lancarDImob;
    QString taxaContr;
};

// A scheduled entry (LANCPRG) reaching owners.
struct ProgramadoProprietario
{
    LancamentoProgramado parcelas;
    int codigo = 0;
    int participante = 0;  // 0 when empty
    QString locProp;
    QString repassar;
    QString debCred;
    bool todosProprietarios = false;
    bool lancImovel = false;
    QVariant grupo;
    QVariant taxaAdmPorcentagem;
    QString taxaAdmOpcao;
    QVariant contaPagar;
    QVariant fornecedor;
};

struct Participante
{
    int cliente = 0;
    Currency percentual;
    QString nome;
    QVariant codigo;  // CL_CODIGO, null when the client row is missing
};

struct ImovelDaExecucao
{
    int proprietario = 0;
    QString endereco;
    bool excluido = false;
    QVariant comissao;          // IM_COMISSAOLOCACAO
    QString taxasProprietario;  // IM_TAXASPROPRIETARIO
    QVariant taxa13;
    bool livre = true;          // no running contract, or only an archived one
};

struct ClienteDaExecucao
{
    QString nome;
    QString banco;              // the name of its bank
    QVariant comissao;          // CL_COMISSAOLOCACAO
    QString taxasConfiguracoes;
    QVariant taxa13;
};

struct RepassePendente
{
    int locacao = 0;
    QString descricao;
};

struct DadosProprietario
{
    QSet<QString> alugueisPagos;          // "contrato/MM/YY": an owner's settled rent line
    QSet<QString> alugueisPagosAo;        // "contrato/MM/YY/cliente": … of that line's owner
    QSet<QString> alugueisPagosNoRecibo;  // "contrato/MM/YY/cliente": … in a receipt of that owner
    QSet<QString> parcelasPagas;          // "programado/MM/YY/cliente": an instalment paid to that owner
    QHash<QString, AluguelDoLocatario> alugueisLocatario;  // "contrato/MM/YY": the tenant's settled rent
    QHash<QString, Currency> parcelasLocatario;  // "programado/MM/YY": what the tenant paid of it
    QHash<int, QStringList> ultimoReciboLocatario;  // contract → rent months of its newest tenant receipt
    QHash<int, QList<ReajusteContrato>> reajustes;
    QHash<QString, QList<LancamentoProprietario>> lancamentos;  // "contrato/MM/YY", in code order
    QHash<int, QList<ProgramadoProprietario>> programados;      // contract, in code order
    QHash<int, QList<LancamentoProprietario>> lancamentosImovel;  // property, in code order
    QHash<int, QList<ProgramadoProprietario>> programadosImovel;  // property, in code order
    QHash<int, QList<Participante>> participantesImovel;   // in client code order
    QHash<int, QList<Participante>> participantesLocacao;  // in client code order
    QHash<int, ImovelDaExecucao> imoveis;
    QHash<int, ClienteDaExecucao> clientes;
    QHash<int, QString> bancos;
    QHash<int, RepassePendente> repassesPendentes;  // LL_CODLANCREPASSE of pending tenant entries
    QHash<int, QVariant> contasDaCobranca;
};

// Reads in blocks what the owner run needs for the list's rows and months
// (property receipts "since the start" reach months before them), the
// properties' own entries only for the rows whose kind of receipt pays them.
DadosProprietario LerDadosProprietario(const QSqlDatabase &db, const QList<ContratoRecibo> &linhas, const QStringList &meses,
                                       bool desdeOInicio, ParametrosExecucao::Recibo recibo);

// A percentage as owner receipts write it: 25 → "25", 12,5 → "12,5".
QString NumeroTexto(Currency c);

// A property's own entry on `cliente`'s receipt: a debit negative, its fee
// taken when it has its own percentage.
ItemRecibo ItemLancamentoImovel(const LancamentoProprietario &l, int item, int imovel, int cliente);
// The instalment of month `m` of a property's schedule on `cliente`'s
// receipt (an all-owners schedule's share, with " (p%)" in its text; a debit
// negative); none when the schedule has none that month or that owner was
// already paid it.
std::optional<ItemRecibo> ParcelaImovel(const ProgramadoProprietario &s, const QString &m, int imovel, int cliente,
                                        const QList<Participante> &participantes, int principal, const DadosProprietario &d,
                                        int item);

// The rows the run goes through: from the first one to the end, or the
// first alone for a chosen contract.
qsizetype LinhasDaExecucao(const ParametrosExecucao &p);

// Whether month `mes` of the contract lies within its rent guarantee
// (LO_GARANTIA_PERIODO months after the tenant's newest receipt). A refusal
// registers "RECIBO_QUITADO_PROLOC" under `nome` in `motivos`.
bool VerificarPeriodoGarantia(const ContratoRecibo &c, const DadosProprietario &d, const QString &mes,
                              const QString &nome, QStringList &motivos);

// The owner receipts of the list's rows. Throws ErroDataRecibo and
// ErroSemProprietario (the run stops, nothing is handed over); a stop
// asked through the progress hands over nothing.
ResultadoExecucao GerarRecibosProprietario(const ParametrosExecucao &p, const DadosProprietario &dados,
                                           const ConfiguracaoRecibos &cfg);

// The whole run on the database: settings and tables read in one snapshot.
ResultadoExecucao ExecutarRecibosProprietario(const QSqlDatabase &db, const ParametrosExecucao &p);
