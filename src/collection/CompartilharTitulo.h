#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// What a provider title's message says of it.
struct TituloCompartilhado
{
    QString pagador;
    QString vencimento;  // dd/MM/yyyy
    QString origem;
    QString locacao;
    QString mesRef;
    QString link;
};

// The WhatsApp message as the payer reads it.
QString MensagemWhatsApp(const TituloCompartilhado &titulo);
// The message the user pastes himself, the link kept as it is.
QString MensagemCopiada(const TituloCompartilhado &titulo);
// The WhatsApp send address: the payer's mobile digits after "55" (none:
// no "phone=") and the message percent-encoded, so "&", "#" and line breaks
// reach the payer as typed.
QString EnderecoWhatsApp(const QString &celular, const QString &mensagem);
// The mobile phone of who pays the title: a rental's tenant, otherwise the
// client of the receivable.
QString CelularDoPagador(const QSqlDatabase &db, const QString &origem, int locacao, int contaReceber);

// The provider account whose panel the logo opens: the current provider
// title's account, else the main account when it is a provider one, else
// the lowest-coded provider account; none when the agency has none.
std::optional<int> ContaPainelProvedor(const QSqlDatabase &db, std::optional<int> contaTitulo);
// The provider's public site ([PIXAPAY] Site of Velquora.ini), for an agency
// without a provider account; empty when not set.
QString SiteProvedor();
