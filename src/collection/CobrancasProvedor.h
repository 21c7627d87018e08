#pragma once

#include "collection/GeracaoTitulos.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class ProvedorCobranca;
struct CredenciaisPixapay;

// One assembled title of the screen's set and its items, as the generation
// routine reads them: every field by name.
struct TituloGeracao
{
    int chave = 0;
    QString rotulo;  // CONTA, the account's label
    int conta = 0;   // RM_CONTACOBRANCA
    QHash<QString, QVariant> c;
    QList<QHash<QString, QVariant>> itens;

    QString t(const char *nome) const { return c.value(QString::fromLatin1(nome)).toString(); }
    Currency v(const char *nome) const { return Currency::fromVariant(c.value(QString::fromLatin1(nome))); }
    QDate d(const char *nome) const { return c.value(QString::fromLatin1(nome)).toDate(); }
    bool provedor() const;
    // "Pixapay Pix Cobranca" in the label: a Pix charge, else a boleto.
    bool pix() const;
};

// Titles of a payment-provider account met by the generation routine: a
// charge created and stored in titles and remittance runs, the charge's PDF
// opened or attached to an e-mail in slip and e-mail runs. Provider titles
// never enter a remittance file nor an account's counter.
//
// A title the provider would refuse (value, due date, address) stops the run
// before anything is sent (the check's message, then EAbort). A refused
// charge, or one without answer, is passed over with the provider's message.
void TratarTituloProvedor(const QSqlDatabase &db, ExecucaoGeracao &execucao, InterlocutorGeracao &interlocutor, const TituloGeracao &titulo);

// A provider charge's PDF (its PIX_IDPK): the stored one while its file
// exists, else fetched from its link into the provider folder under a safe
// name and remembered in PIX_CAMINHO (emptied when the fetch fails, so the
// next print tries again). Empty when there is none.
struct PdfProvedor
{
    QString caminho;
    bool pix = false;  // PIX_TIPO "C": a Pix charge
    QString locacao, mesRef;
};
PdfProvedor PdfCobrancaProvedor(const QSqlDatabase &db, const QString &idpk);

// The provider client of an account's credentials: TPixapay unless a test
// installs another; an empty function restores it.
using FabricaProvedor = std::function<std::unique_ptr<ProvedorCobranca>(const CredenciaisPixapay &)>;
void DefinirFabricaProvedor(FabricaProvedor fabrica);

// The instruction text of a charge: one line per item, " || " between them.
QString InstrucaoCobranca(const QString &mensagens, const QList<QHash<QString, QVariant>> &itens);
