#pragma once

#include "collection/GeracaoTitulos.h"
#include "pix/ProvedorCobranca.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class ConfiguracaoConta;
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
void TratarTituloProvedor(const QSqlDatabase &db, ExecucaoGeracaoTitulos &execucao, InterlocutorGeracao &interlocutor, const TituloGeracao &titulo);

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

// What a charge of an account carries besides the payer: the account's three
// messages (and the item lines), the monthly interest (the account's daily
// rate x 30, rounded once) and the fine.
struct TaxasCobranca
{
    QString instrucao;
    Currency jurosMensal;
    Currency multa;
};
TaxasCobranca LerTaxasCobranca(const ConfiguracaoConta &cfg, const QList<QHash<QString, QVariant>> &itens);

// A charge as the provider answered it.
struct CobrancaCriada
{
    QString idpk, tipo, link, hash, descricao, chave, compartilhamento, compartilhado;

    // The title's provider columns, PIX_IDPK to LINK_COMPARTILHAMENTO.
    QList<std::pair<QString, QVariant>> colunas() const;
};

// One charge asked of the provider with `conta`'s credentials: a Pix charge
// or a boleto. A failure (credentials, connection, refusal) is the outcome.
Desfecho EnviarCobranca(int conta, bool pix, const DadosCobranca &dados, CobrancaCriada &cobranca);

// The PDF of a stored charge: its stored file while it exists, else fetched
// from its link into the provider folder (empty when that fails). `pix`
// tells a Pix charge.
QString PdfCobrancaGravada(const QSqlDatabase &db, const QString &cobranca, bool &pix);

// The texts of a charge not created (`titulo` names what it was for) and of
// one created but not stored, which the user must cancel at the provider.
QString MensagemCobrancaNaoCriada(const QString &titulo, const Desfecho &desfecho);
QString MensagemCobrancaNaoGravada(const QString &idpk, const QString &titulo, const QString &erro);
