#pragma once

#include "common/data/Cadeia.h"

// The agency's further collection accounts, the archive lists of properties,
// prospects, rentals and sales, the prospects' attendances, the document
// templates, the type-specific details of a property and the log of CPF
// credit look-ups. Rules in UDM_Configuracoes.cpp; the settings row itself
// is TDM::cds_configuracoes.
struct CadeiasConfiguracoes
{
    explicit CadeiasConfiguracoes(QObject *dono);

    // Applied by the accounts dialog, not at each post.
    Cadeia cds_configuracoes_cobranca;
    Cadeia cds_arqimoveis;
    Cadeia cds_arqinteressados;
    Cadeia cds_arqlocacoes;
    Cadeia CDS_ArqVendas;
    Cadeia cds_atendimentos;
    Cadeia cds_documentos;
    Cadeia cds_dadaptos;
    Cadeia cds_DadCasas;
    Cadeia cds_dadGalpao;
    Cadeia cds_DadLojas;
    Cadeia cds_DadSalas;
    Cadeia cds_dadterrenos;
    Cadeia cds_gravaconsulta;
};

// The collection accounts (CC_GERARCOBRANCA = 'S') with every column.
QString SqlContasCobranca();
// BANCO_AGENCIA_CONTA of a collection account: bank, branch and account
// joined by "-".
void BancoAgenciaConta(ds::DataSet &d);
// The value a new installation's settings row starts with in `coluna`
// (a CF_ column); null when it starts empty.
QVariant ValorPadraoConfiguracao(const QString &coluna);
// A prospect's INTERESSE and SITUACAO words, as the prospect lists show them.
void PalavrasInteressado(ds::DataSet &d);
