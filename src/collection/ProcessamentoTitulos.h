#pragma once

#include "boleto/UBoletoTipos.h"
#include "collection/BoletoDoTitulo.h"
#include "collection/CobrancasProvedor.h"
#include "collection/GeracaoTitulos.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class TBoletoRemessa;

// The generation routine of the remittance screen (ProcessarTitulos) over
// its assembled titles: slips previewed or e-mailed (nothing written), titles
// stored, or titles stored with one remittance file per account.
//
// Stored titles take their our-numbers from the account's counter in the
// transaction that stores them: a title is written whole with its items and
// its number, or not at all. A remittance account group is one transaction
// with its file: the file is written under a temporary name beside its final
// one before the commit and renamed after it, so no title is recorded as sent
// without its file and no file exists whose titles were rolled back.
void ExecutarProcessarTitulos(ExecucaoGeracaoTitulos &execucao);
// Installs it as the screen's routine.
void InstalarProcessarTitulos();

// The remittance file of one account group, as the step that writes it
// knows it.
struct ArquivoRemessaConta
{
    int conta = 0;
    QString banco;       // COBRANCACODIGOBANCO
    QString caminho;     // final path, free when chosen
    QString temporario;  // the path written before the commit
    QString nome;        // file name of `caminho`, the name stored with the titles
    qint64 numero = 0;   // COBRANCANUMARQ taken for it
    TLayoutArquivo layout = laCNAB400;
    QString nomeLayout;  // COBRANCALAYOUT as set
};

// A file the account already made today (REMESSANOME), for the same-day
// question: its name and sequence.
struct RemessaDoDia
{
    QString nome;
    QString sequencial;
};
std::optional<RemessaDoDia> RemessaGeradaNoDia(const QSqlDatabase &db, int conta, const QDate &dia);
// "Já foi gerado um aquivo de remessa nesta data.…Deseja gerar outra remessa nesta data?"
QString PerguntaRemessaDoDia(const RemessaDoDia &remessa);

// One account group's file step, in one transaction (run again when another
// workstation took a number in between): the file number taken, the free
// path chosen, the REMESSANOME row written, `gravarTitulos` called to store
// the group's titles and add their slips (built for UsoBoleto::Remessa) to
// the file's list, and the file written under its temporary name. A false
// answer of the writer, or any error, rolls everything back, removes the
// temporary file, tells which bank and layout wrote nothing and gives none.
// After the commit the file is renamed; a failed rename names both files
// and also gives none (the titles stay stored under the final name).
std::optional<ArquivoRemessaConta> GerarRemessaConta(const QSqlDatabase &db, const ContaBoleto &conta,
                                                     const std::function<void(const ArquivoRemessaConta &, TBoletoRemessa &)> &gravarTitulos,
                                                     InterlocutorGeracao &interlocutor);
// The success text of a written file, with the counters as stored now.
QString MensagemRemessaGerada(const QSqlDatabase &db, const ArquivoRemessaConta &arquivo);

// An our-number for a title of `conta` inside the caller's transaction:
// `atual` when it is not empty and no title of the account holds it, else
// the counter's next that no title holds (each one tried is taken).
QString NumerarTitulo(const QSqlDatabase &db, int conta, const QString &atual);
bool TituloGravado(const QSqlDatabase &db, int conta, const QString &nossoNumero);

// The REMESSA row of an assembled title: the payer, document and rental
// fields of the set, "ATIVO", "N", "LOCACAO", and the further columns given.
void GravarLinhaTitulo(const QSqlDatabase &db, const TituloGeracao &t, const QString &numero, const QString &nomeRemessa, qint64 sequencial,
                       const QList<std::pair<QString, QVariant>> &outras);

// A title's items (DRL_ fields by name, in order) stored anew under the
// title's key: the old ones deleted, the new numbered from one; empty
// integer fields written as 0.
void GravarItensTitulo(const QSqlDatabase &db, int conta, const QString &numero, const QList<QHash<QString, QVariant>> &itens,
                       const QString &nomeRemessa, qint64 sequencial);

// One row of the run's e-mail centre: the rental's tenant, the rental's bank
// e-mail or else the tenant's, the settings' subject and message, the PDF.
void AdicionarEmailBoleto(const QSqlDatabase &db, ExecucaoGeracaoTitulos &execucao, int locacao, const QString &mesRef, const QString &anexo,
                          const QString &tipo);
