#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

// What the contract listings' filter asks for, read from its window once
// before printing; the conditions it adds to the contract frame carry every
// typed value as a bound parameter.
struct PedidoLocacoes
{
    enum Tipo { Valores, Enderecos, Telefones, SeguroIncendio, SeguroFianca, Garantia };
    enum Ordem { Codigo, CodigoLocatario, CodigoProprietario, NomeLocatario, NomeProprietario, DiaPgtoLocatario };
    enum Situacao { Todas, Normais, Encerradas, ArqMorto };
    // "Formato": portrait or landscape addresses; for fire insurance, by
    // date or to renew.
    enum Formato { Retrato, Paisagem, PorData = Retrato, ARenovar = Paisagem };

    Tipo tipo = Valores;
    Ordem ordem = Codigo;
    Situacao situacao = Todas;
    Formato formato = Retrato;
    // Empty when not typed; checked to be integers before printing.
    QString codigoIni;
    QString codigoFim;
    bool intervaloData = true;
    QDate dataIni;
    QDate dataFim;

    bool seguro() const { return tipo == SeguroIncendio || tipo == SeguroFianca; }
    bool seguroARenovar() const { return tipo == SeguroIncendio && formato == ARenovar; }
};

// A condition over the contract frame and the values it binds.
struct CondicaoLocacoes
{
    QString sql;  // empty: nothing to add
    QList<std::pair<QString, QVariant>> parametros;
};

// The contracts of a situation ("&Todas": none).
QString CondicaoSituacao(PedidoLocacoes::Situacao situacao);
// The situation and code range (first three types) or the insurance
// conditions, for the frame's query.
CondicaoLocacoes MontarCondicaoLocacoes(const PedidoLocacoes &pedido);
// The guarantee listing's own query: one row per contract with the kind of
// its guarantee, the situation and each typed code bound on its own;
// `restricao`, when given, is one more condition on the contracts.
CondicaoLocacoes MontarConsultaGarantia(const PedidoLocacoes &pedido, const QString &restricao = {});
// The field the listing is ordered by (the dataset's index); empty for the
// insurance to renew, which the query orders by due date, latest first.
QString CampoOrdem(const PedidoLocacoes &pedido);
