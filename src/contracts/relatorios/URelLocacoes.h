#pragma once

#include "common/reports/URelPai.h"
#include "contracts/relatorios/FiadoresRelatorio.h"
#include "platform/core/Currency.h"

#include <QSqlDatabase>
#include <span>

// The contract listings over the report module's contract frame: a column
// per field, laid out over the page's width, and for some the guarantors
// under each contract.
class TFrm_RelLocacoesLista : public TFrm_RelPai
{
    Q_OBJECT

public:
    struct Coluna
    {
        const char *titulo;
        const char *campo;
        qreal largura;  // share of the page's width
        bool direita = false;  // amounts, to the right
    };

    // An amount as the totals show it ("1.234,56").
    static QString Dinheiro(const Currency &valor);

protected:
    TFrm_RelLocacoesLista(QObject *owner, TDM &dm, std::span<const Coluna> colunas, bool paisagem);
    // A line per guarantor under each contract, read from `db`.
    void MostrarFiadores(const QSqlDatabase &db);
    // A total in the summary, under the column.
    rel::Rotulo *RotuloTotal(int coluna);
    // The detail's field of a column (columns with a field only, in order).
    rel::TextoCampo *CampoDaColuna(int coluna);
    // Where each column starts, in order.
    QList<qreal> m_esquerdas;
    QList<qreal> m_larguras;

private:
    FiadoresRelatorio m_fiadores;
};

// "Com Valores": a running number per tenant pay day (shown when ordered by
// it), the sums of the positive rents, discounted rents and owner amounts,
// and the fee total when it is above 0.
class TFrm_RelLocacoesValores : public TFrm_RelLocacoesLista
{
    Q_OBJECT

public:
    TFrm_RelLocacoesValores(QObject *owner, TDM &dm, bool numerarPorDia);

    rel::Rotulo *LblNumero;
    rel::Rotulo *LblTotalAluguel;
    rel::Rotulo *LblTotalTaxa;
    rel::Rotulo *LblTotalDesconto;
    rel::Rotulo *LblTotalAPagar;

private:
    void RLDetailGrid1BeforePrint();
    void RLDetailGrid1AfterPrint();
    void RLBand3BeforePrint();

    int m_numero = 0;
    QVariant m_diaAnterior;
    Currency m_aluguel;
    Currency m_desconto;
    Currency m_aPagar;
};

// "Com Endereços", portrait and landscape.
class TFrm_RelLocacoesEnderecos : public TFrm_RelLocacoesLista
{
    Q_OBJECT

public:
    TFrm_RelLocacoesEnderecos(QObject *owner, TDM &dm);

protected:
    TFrm_RelLocacoesEnderecos(QObject *owner, TDM &dm, bool paisagem);
};

class TFrm_RelLocacoesEnderecosPaisagem : public TFrm_RelLocacoesEnderecos
{
    Q_OBJECT

public:
    TFrm_RelLocacoesEnderecosPaisagem(QObject *owner, TDM &dm);
};

// "Com Telefones e Fiadores".
class TFrm_RelLocacoesTelefones : public TFrm_RelLocacoesLista
{
    Q_OBJECT

public:
    TFrm_RelLocacoesTelefones(QObject *owner, TDM &dm, const QSqlDatabase &db);
};

// The phones listing with the policy, company and due date of the fire
// insurance or of the rent-guarantee insurance.
class TFrm_RelLocacoesSegIncendio : public TFrm_RelLocacoesLista
{
    Q_OBJECT

public:
    TFrm_RelLocacoesSegIncendio(QObject *owner, TDM &dm, const QSqlDatabase &db);
};

class TFrm_RelLocacoesSegFianca : public TFrm_RelLocacoesLista
{
    Q_OBJECT

public:
    TFrm_RelLocacoesSegFianca(QObject *owner, TDM &dm, const QSqlDatabase &db);
};

// The fire insurances to renew, latest due date first, up to a date.
class TFrm_RelLocacoesSeguroInc : public TFrm_RelLocacoesLista
{
    Q_OBJECT

public:
    // `ate`: the final date as typed.
    TFrm_RelLocacoesSeguroInc(QObject *owner, TDM &dm, const QString &ate);

    rel::Rotulo *LblVencidos;
};
