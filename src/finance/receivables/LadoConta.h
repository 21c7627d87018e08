#pragma once

#include <QString>

// Receivables and payables are kept the same way: one head row per account
// and one row per instalment. A side names its tables, prefixes and the few
// words in which the two differ; every rule of the pair takes one.
struct LadoConta
{
    enum Tipo { Receber, Pagar };

    Tipo tipo;
    QString tabela;          // CONTASRECEBER
    QString prefixo;         // CR_
    QString tabelaParcelas;  // CONTASRECEBERPARC
    QString prefixoParcela;  // CP_
    QString modo;            // "RECEBER": the base-date dialog's mode
    QString nome;            // "conta a receber"
    QString colunaPessoa;    // CR_CLIENTE
    QString direito;         // US_CADCONTASRECEBER
    // Settlement words: the posting's type, origin kind, document and
    // history prefixes, and the list's code column of the person.
    QString tipoLancamento;  // "ENTRADA"
    QString origem;          // "R"
    QString documento;       // "CR "
    QString historico;       // "Recebimento de conta "
    QString codigoPessoa;    // CL_CODIGO

    bool receber() const { return tipo == Receber; }
    QString conta() const { return prefixo + QStringLiteral("CONTA"); }
    QString campo(const char *nome) const { return prefixo + QString::fromLatin1(nome); }
    QString campoParcela(const char *nome) const { return prefixoParcela + QString::fromLatin1(nome); }

    static const LadoConta &De(Tipo tipo);
};
