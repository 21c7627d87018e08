#pragma once

#include <QColor>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

// The service orders of a property (IMOVEISORDEMSERVICO): what the order
// window looks up, and the words of its letters.
namespace ordens {

// A client as the order takes it: code, name and the phone to call (the home
// phone, else the mobile).
struct Pessoa
{
    int codigo = 0;
    QString nome;
    QString fone;
};

// The contract running on the property (PossuiLocacaoAtiva's rule: no end,
// not archived) and its tenant.
struct LocacaoEmCurso
{
    int locacao = 0;
    std::optional<Pessoa> locatario;
};
std::optional<LocacaoEmCurso> LocacaoDoImovel(const QSqlDatabase &db, int imovel);

// The owners who may answer for the order: the property's owner first,
// then every co-owner.
QList<Pessoa> Proprietarios(const QSqlDatabase &db, int imovel, const Pessoa &dono);

// A supplier typed by code: found only with a name.
std::optional<Pessoa> FornecedorDoCodigo(const QSqlDatabase &db, const QString &digitado);
// A resident typed by code: a registered tenant.
std::optional<Pessoa> LocatarioDoCodigo(const QSqlDatabase &db, const QString &digitado);
// The client's name, empty when it cannot be read.
QString NomeCliente(const QSqlDatabase &db, const QVariant &codigo);
// The client's home phone, else the mobile.
QString FoneCliente(const QSqlDatabase &db, const QVariant &codigo);

// The situation panel of an order: label and colours by its letter.
struct Situacao
{
    QString rotulo;
    QColor fundo;
    QColor letra;
};
std::optional<Situacao> SituacaoDaLetra(const QString &letra);
// The combo's letters, item 0 to 3.
inline const QString LetrasSituacao = QStringLiteral("AECF");

// The printed words of billing and payment.
QString CobrancaImpressa(const QString &letra);
QString FormaPagamentoImpressa(const QString &letra);

} // namespace ordens
