#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

class ConfiguracaoConta;
class TFrm_RecibosLocacoes;
namespace ds {
class MemDataSet;
}

// A receipt on its way to the bank: the header fields the titles read and
// the items the receipts form shows for it, in the item set's order, each as
// its DRL_ fields by name.
struct ReciboParaTitulo
{
    int locacao = 0;
    QString mesRef;
    Currency valor, valorPago;
    QList<QHash<QString, QVariant>> itens;
};

// The receipts the form would send to the bank, by tenant: neither settled nor
// blocked, each with the items the form's own filter shows for it. The form's
// cursor, order and item filter are left as they were.
QList<ReciboParaTitulo> RecibosParaTitulos(TFrm_RecibosLocacoes &form);

// The assembled titles and their items (CdsRemessaTemp, CdsRemessaItemTemp),
// created empty. Each title also keeps the receipt it collects: RL_MESREF,
// RL_VALOR and RL_VALORPAGO beside RM_LOCACAO.
void CriarTitulosTemp(ds::MemDataSet &titulos, ds::MemDataSet &itens);

// The kind of a criticism: "NOME", "CPF/CNPJ", "CPF", "CNPJ", "ENDERECO",
// "CEP", "UF" or "CIDADE", the first that occurs in the text; empty for none.
QString TipoCritica(const QString &texto);

// Turns receipts into collection titles in memory and criticises them: one
// title per receipt, or per receipt and month with "Mês a Mês". Nothing is
// written to the database.
class MontagemTitulos
{
public:
    MontagemTitulos(const QSqlDatabase &db, ds::MemDataSet &titulos, ds::MemDataSet &itens);
    ~MontagemTitulos();

    // Empties both sets and assembles the receipts; `progresso` is told each
    // receipt's position.
    void MontarTitulos(const QList<ReciboParaTitulo> &recibos, const std::function<void(int)> &progresso = {});
    // Criticises the current title over its own items (found by CHAVE).
    void CriticarTitulo();
    // The current title's payer read again from the registry, then criticised.
    void AtualizarSacadoTitulo();

    bool ExisteErro = false;
    bool ExisteAviso = false;

private:
    struct Locacao;
    // A rent item of a title, as the criticism reads it.
    struct AluguelTitulo
    {
        bool temLocacao = false;
        int locacao = 0;
        QString mes;
        QVariant item;
    };
    AluguelTitulo aluguelAtual() const;
    QList<AluguelTitulo> alugueisDoTitulo();
    void criticar(const QList<AluguelTitulo> *alugueis);
    Locacao lerLocacao(int codigo) const;
    const ConfiguracaoConta &configuracao(int conta);
    void montarRecibo(const ReciboParaTitulo &recibo);
    void abrirTitulo(const ReciboParaTitulo &recibo, const Locacao &loc, const ConfiguracaoConta &cfg, const QString &mesGrupo);
    void preencherSacado(const Locacao &loc);
    void fecharGrupo(const Locacao &loc, const QString &mesGrupo, const QString &anoRecibo, Currency pago, Currency valor);
    void acrescentarErro(const QString &texto);
    QList<QString> mesesEmAberto(int locacao) const;
    bool geradoAnteriormente(int locacao, const QString &mes) const;

    QSqlDatabase m_db;
    ds::MemDataSet &m_titulos;
    ds::MemDataSet &m_itens;
    QHash<int, ConfiguracaoConta *> m_configuracoes;
    QHash<int, QString> m_rotulos;
    QString m_vencItemBoleto;
    int m_proximaChave = 1;
};

// The due date of a payment day in a month "MM/YY": a day the month lacks is
// its last day; invalid (null) without a day or a month; before today, today.
QDate VencimentoTitulo(int diaPagamento, const QString &mesRef, const QDate &hoje);
