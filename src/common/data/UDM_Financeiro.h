#pragma once

#include "common/data/Cadeia.h"

// The cash book, the bank-account book, payables and receivables with their
// instalments, and the small finance registries (banks, cost centres,
// payment methods and their schedules, standard descriptions, entry groups).
// Rules in UDM_Financeiro.cpp.
struct CadeiasFinanceiro
{
    explicit CadeiasFinanceiro(QObject *dono);

    Cadeia cds_bancos;
    Cadeia cds_caixa;
    Cadeia cds_centrocustos;
    Cadeia cds_contacorrente;
    Cadeia cds_contaspagar;
    Cadeia cds_contaspagarparc;
    // The settlement screens' lists: one row per instalment of a client
    // (supplier), read only.
    Cadeia cds_ContasPagConsulta;
    Cadeia cds_contasconsulta;
    Cadeia cds_contasreceber;
    Cadeia cds_contasreceberparc;
    Cadeia cds_formapagamentoparc;
    Cadeia cds_formaspagamento;
    Cadeia cds_grupolanc;
    Cadeia cds_historicos;
};
