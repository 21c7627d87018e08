#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <memory>

class SqlQuery;

// The agency's settings the receipts form follows, read once when it opens.
struct ConfiguracoesRecibos
{
    QString duasVias;                // CF_RECIBOSDUASVIAS
    bool quitarConsulta = false;     // CF_QUITARRECIBOSCONSULTA = "S"
    bool outrosRamos = false;        // CF_OUTROSRAMOS = "S"
    QString outrosRamosNome;         // CF_OUTROSRAMOS_NOME
    bool imprimirDepoisQuitado = false;  // CF_IMPRIMIRRECIBODEPOISQUITADO = "S"
    bool descriminar = false;        // CF_RECIBO_DESCRIMINAR = "S"
    QString nomeImobiliaria;         // CF_NOMEIMOB
};
ConfiguracoesRecibos LerConfiguracoesRecibos(const QSqlDatabase &db);

// Reads a receipt's contract (or property) with its other party, and the
// receipt's client, on two bound statements prepared once.
class LeitorCamposRecibo
{
public:
    LeitorCamposRecibo(const QSqlDatabase &db, bool proprietario);
    ~LeitorCamposRecibo();

    // The calculated header fields by name (IM_CODIGO, BA_NOME, …,
    // ParcelaPaga). `locacao` null for a property receipt; `mesRef` the
    // receipt's month (the run's when the receipt has none). A failed read
    // leaves the rest out.
    QVariantHash Ler(const QVariant &locacao, const QVariant &imovel, const QVariant &cliente, const QString &mesRef);

private:
    std::unique_ptr<SqlQuery> m_locacao;
    std::unique_ptr<SqlQuery> m_imovel;
    std::unique_ptr<SqlQuery> m_cliente;
};
