#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QString>
#include <optional>

// One row of the movements centre's list: an expected or realised money
// movement. Money in is positive, money out negative.
struct Movimento
{
    QString dadosDeLoc;  // "RECEBER" / "RECEBIDO" on the receiving side
    QString dadosDePro;  // "PAGAR" / "PAGO" on the paying side
    QString informacoesSobre;  // "C. PAGAR", "C. RECEBER", "IMOVEL", "LOCACAO"
    int codigo = 0;
    QString mesRef;
    std::optional<int> codigoProprietario;
    std::optional<Currency> valorEsperado;
    std::optional<Currency> valorReceberPagar;  // open rows
    std::optional<Currency> valorRecebidoPago;  // settled rows
    QDate dataVencimento;
    QDate dataPgto;
    QDate venctoPgto;  // the day the row counts in the forecast
    QString lancamento;  // "LOC", "PRO", "PRG"
    std::optional<int> lancamentoCodigo;
    std::optional<int> contaParcela;
    // -1 the cash book, a bank account's code, -99 a settled account
    // instalment; none on a settled receipt's line (in no book's forecast).
    std::optional<int> previsaoEntrada = -1;
    // A receipt item's kind ("A" rent, "L" entry, "D" description line,
    // "T" bank fee, "P" postage) on a settled receipt's line.
    QString tipoItem;

    // The receiving side's state, else the paying side's.
    QString dadosDeLocPro() const { return dadosDeLoc.isEmpty() ? dadosDePro : dadosDeLoc; }
    const QString &descricao() const { return m_descricao; }
    // The list holds 50 characters of it.
    void definirDescricao(const QString &texto) { m_descricao = texto.left(50); }

private:
    QString m_descricao;
};
// Its members move as bytes: a long list grows without copying its rows.
Q_DECLARE_TYPEINFO(Movimento, Q_RELOCATABLE_TYPE);
