#pragma once

#include "platform/core/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class TFrm_RecibosLocacoes;
namespace ds {
class DataSet;
}

// What an owner statement prints, owner by owner: the printed receipts with
// their items, the owner's sums, bank data, site user and vacant
// properties. Owners are told apart by their code (two owners of one name
// get two statements) and come in the order of their names.

struct ItemExtrato
{
    QString codigo;
    QString descricao;
    QString vencimento;
    Currency valor;
    Currency valorPago;
};

struct ReciboExtrato
{
    QString cabecalho;  // "Locação: 12" or "Imóvel: 5"
    bool imovel = false;  // a property's receipt: no tenant, start or adjustment
    QString endereco;
    QString locatario;
    QString inicio;
    QString proximoReajuste;  // empty: not shown
    Currency total;
    QList<ItemExtrato> itens;
};

struct ExtratoProprietario
{
    QVariant codigo;
    QString nome;
    QString usuarioSite;
    QString banco;
    QString agencia;
    QString conta;
    QStringList imoveisVagos;  // "code - address"
    QList<ReciboExtrato> recibos;  // the printed ones
    Currency totalProprietario;    // the items printed
    Currency totalLocacao;         // every rental receipt's total, blocked or not
    Currency totalImovel;          // every property receipt's total
    // The owner's first receipt, for the e-mail list.
    QVariant locacao;
    QVariant imovel;
    QVariant cliente;
    QString mesRef;
};

// "Recebi da empresa …" above zero, else "Devo para a empresa …", with the
// amount in words.
QString TextoReciboProprietario(const QString &razaoSocial, Currency total);

// The statements of the receipts form's owner receipts in the list's order
// (the caller orders it): blocked receipts print nothing but still count in
// "Total Locação"/"Total Imóvel".
QList<ExtratoProprietario> ExtratosDoFormulario(TFrm_RecibosLocacoes &form);

// Look-ups of a statement, on bound statements.
class LeitorExtrato
{
public:
    explicit LeitorExtrato(const QSqlDatabase &db) : m_db(db) {}
    QString UsuarioSite(const QVariant &cliente) const;
    // Vacant properties of the owner of the property `imovel`.
    QStringList ImoveisVagos(const QVariant &imovel) const;
    // The contract's last adjustment plus its period, "dd/MM/yyyy"; empty
    // when either is missing.
    QString ProximoReajuste(const QVariant &locacao) const;

private:
    QSqlDatabase m_db;
};
