#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QSqlDatabase;

// The agency's fees on settled owner receipts, invoiced to the owners as
// NFS-e records waiting to be sent. No widgets here.

// What the selection window asks for.
struct FiltroRecibosNFSe
{
    bool porDataPagamento = false;  // "Data Pgto": de/ate; "Mês Ref": mes ("MM/YY")
    QString mes;
    QDate de, ate;
    QString especiais;              // "S", "N"; empty: every rental
    bool individual = false;        // one rental (locacao) instead of agency/group
    int agencia = -1;               // -1: any
    int grupo = -1;
    int locacao = 0;
};

// One selection row: a receipt's items of one rental and month that qualify
// (a rent item and the DIMOB entries of the same owner share the one fee).
struct LinhaReciboNFSe
{
    bool marcado = false;
    int recibo = 0;
    QList<int> itens;  // DRP_ITEM of every item the row covers, in item order
    int locacao = 0;
    QString mesRecibo, mesItem, tipo, descricao;
    QDate dataPagamento;
    Currency valor, valorPago;
    std::optional<Currency> comissao;  // none without an administration-fee item
    int cliente = 0;
    QString nome, cpf, cnpj, email, endereco, bairro, cep, telefone;
    int cidade = 0;
    QString cidadeNome, uf, ibge, dimob;
    int agencia = 0;
    QString sigla;
    QString bairroImovel, enderecoImovel, cepImovel;
    int cidadeImovel = 0;
    QString cidadeImovelNome, ufImovel, ibgeImovel, dimobImovel;
    QString especial;
};

// The rows of the filter, ordered by owner and rental; every value bound.
// Throws std::invalid_argument for a period that is no valid date or month.
QList<LinhaReciboNFSe> SelecionarRecibosNFSe(const QSqlDatabase &db, const FiltroRecibosNFSe &filtro);

struct OpcoesGeracaoNFSe
{
    QString observacoes;  // "Obs p/Nota"
    QDate competencia;    // used when later than 01/01/2000; else today
    bool agrupar = false; // one NFS-e per owner over rows that follow one another
    std::function<bool()> parar;                         // asked before each NFS-e
    std::function<void(int atual, int total)> progresso;
};

struct ResultadoGeracaoNFSe
{
    QString recusa;        // why nothing ran (no default service)
    int geradas = 0;
    int semCidade = 0;
    int semDocumento = 0;
    QList<int> cidades;    // CI_CODIGO of the cities without the code needed, each once
    QList<int> notas;      // NF_CODIGO of the records made
    bool parado = false;
};

// One NFS-e per row (or per owner's run of rows), each in its own
// transaction: the record, its items, every covered receipt item and its
// receipt marked, then the amounts. A stop or an error leaves whole notes only.
ResultadoGeracaoNFSe GerarNFSeRecibos(const QSqlDatabase &db, const QList<LinhaReciboNFSe> &linhas, const OpcoesGeracaoNFSe &opcoes);
