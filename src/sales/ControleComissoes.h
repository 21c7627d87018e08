#pragma once

#include "platform/core/Currency.h"
#include "sales/RegrasComissao.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

// The commission control without a window: the brokers who take part in
// sales, each broker's sales with what is due, paid and pending, the sale's
// cash balance and the broker's part of it, and the payments generated from
// them. Every figure is a pure function of one row as read.

// Which sales the control looks at, by the agency of the sale's main broker.
struct RestricaoAgencia
{
    enum class Tipo { Todas, SemAgencia, Agencia };
    Tipo tipo = Tipo::Todas;
    int codigo = 0;

    // The sale registry's hand-over: empty for all agencies, "0" for none,
    // else the agency's code.
    static RestricaoAgencia DoRegistro(const QString &agencia);
};

// One broker of the list (VENDAPARTICIPANTES joined to CORRETOR).
struct CorretorComissao
{
    int codigo = 0;
    QString nome;
    std::optional<int> agencia;
    QString endereco, bairro, cidade, cep, cpf, telefone, email, banco, agenciaBanco, conta;
};

// Brokers offered: mode 1 only `corretorUsuario`; otherwise every broker
// who takes part in a sale, narrowed by the chosen agency item (its data).
std::vector<CorretorComissao> LerCorretoresComissao(const QSqlDatabase &db, int modo, std::optional<int> corretorUsuario,
                                                   const RestricaoAgencia &agencia);

// One sale of a broker as read once: the broker's due and paid commission,
// the sale's credits and debits (every broker, every kind) and the broker's
// percentage sum on the sale.
struct VendaComissao
{
    int corretor = 0;
    int venda = 0;
    QDate data;
    QVariant comprador;
    QString nomeComprador;
    QVariant vendedor;
    QString nomeVendedor;
    Currency comissao;
    Currency valorTotal;
    QString imovel;
    QString endereco;
    std::optional<int> agenciaImovel;
    std::optional<int> agenciaCorretor;
    std::optional<Currency> pago;    // VALOR_PAGO
    std::optional<Currency> devido;  // VALOR_A_PAGAR
    Currency creditos;
    Currency debitos;
    std::optional<Percentual> percentual;
};

struct FiltroComissoes
{
    RestricaoAgencia agencia;  // mode 2 only; Todas elsewhere
    bool periodo = true;       // "VENDAS"
    QDate de;
    QDate ate;
};

// The broker's sales in one bound read, in sale order (archived ones too).
std::vector<VendaComissao> LerVendasComissao(const QSqlDatabase &db, int corretor, const FiltroComissoes &filtro);

// "Somente com Comissão Positiva": more than 0,10 between due and paid either
// way, or nothing paid and something due.
bool ComissaoPositiva(const VendaComissao &v);

// The computed columns of a row; all empty (and no mark) while the positive
// box is unticked.
struct FigurasComissao
{
    bool calculadas = false;
    std::optional<Currency> pendente;  // ComissaoTotalCliente
    Currency saldo;                    // SaldoTotalVenda
    Currency proporcional;             // SaldoProporcionalConta, at most the pending amount
    bool marcada = false;              // "a" tick, else "r" cross
};
FigurasComissao Figuras(const VendaComissao &v, bool somentePositiva);

// The mark is drawn red when the sale has (next to) nothing to pay or no balance.
bool MarcaVermelha(const VendaComissao &v, const FigurasComissao &f, bool somenteComSaldo);

struct TotaisComissoes
{
    Currency pendente;
    Currency total;
    Currency pago;
};
TotaisComissoes SomarTotais(const std::vector<VendaComissao> &vendas, bool somentePositiva);

// What the control lists: the read rows, narrowed by the positive box.
std::vector<VendaComissao> FiltrarPositivas(std::vector<VendaComissao> vendas, bool somentePositiva);

// ---- the payments generated for the payment screen ----

// One commission to pay (the payment screen's commission list).
struct LinhaQuitacao
{
    int venda = 0;
    QString recPag = QStringLiteral("D");
    QDate data;
    QString forma = QStringLiteral("Dinheiro");
    QString historico;
    QString pagador = QStringLiteral("C");
    Currency valor;      // pending on the sale
    Currency valorPago;  // to pay now
    bool quitou = false;
    std::optional<int> codLancamento;  // the ledger row the payment wrote
    Currency comissaoTotal;
    Currency comissaoPaga;
    QString imEndereco;
    QString imCodigo;

    Currency valorPendente() const { return valor - valorPago; }
};

// The broker being paid (the payment screen's broker row).
struct CorretorQuitacao
{
    CorretorComissao corretor;
    Currency valor;
    Currency valorPago;
    bool quitado = false;
};

struct GeracaoComissoes
{
    std::vector<LinhaQuitacao> linhas;
    CorretorQuitacao corretor;
    QString motivo;  // why nothing was generated
    bool gerou() const { return !linhas.empty(); }
};

// "&Gerar Selecionado" (`vendas` holds the current sale) or "&Gerar
// Pendentes" (`todas`, every listed sale):
// a sale is taken when its pending amount's whole part is above 0 (so below
// 1,00 counts as received) and, with "Gerar Somente com Saldo Positivo", when
// its balance is above 0. The amount proposed is the broker's part of the
// balance, never above the pending amount.
GeracaoComissoes GerarComissoes(const CorretorComissao &corretor, const std::vector<VendaComissao> &vendas, bool todas,
                                bool somentePositiva, bool somenteComSaldo, const QDate &hoje);

inline const QString MensagemNenhumaComissao = QStringLiteral("Nenhuma Comissão Encontrada. Tente novamente!");
inline const QString MensagemSemVendasPendentes =
    QStringLiteral("Desculpe, não existe nenhuma venda pendente para ser recebida pelo corretor selecionado!");
