#pragma once

#include "boleto/UBoletoTipos.h"

#include <QDate>
#include <QString>

class TBoletoTitulo;

// Names and folders of remittance files and of the PDFs of slip and provider
// runs. Parts taken from settings or user data never leave their folder: a
// bank text or account number that would (a separator, "..", a control
// character) is refused with a message; names that are only local copies
// (PDF attachments) have such characters replaced.

// The month code of remittance names: "1"…"9", "O", "N", "D".
QString CodigoMesRemessa(const QDate &data);

// The settings of the account whose file is named.
struct ContaArquivoRemessa
{
    QString banco;       // COBRANCACODIGOBANCO, compared whole ("748 - Sicredi")
    QString numeroConta; // COBRANCABANCONUMEROCONTA, as stored
    QString convenio;    // COBRANCAAILOSCONVENIO
};

// The file's name: Sicredi account + month code + day + ".CRM"; AILOS
// agreement (7 digits) + account (8 digits) + ddMMyyyy + ".TXT", longer
// values whole; any other bank account + month code + day + ".TXT".
QString NomeArquivoRemessa(const ContaArquivoRemessa &conta, const QDate &hoje);
// base/bank text/account/yy, each level created when missing, from the top.
// Throws std::runtime_error when a level cannot be made.
QString PastaRemessa(const QString &base, const ContaArquivoRemessa &conta, const QDate &hoje);
// The first of the path and its numbered candidates that does not exist:
// Sicredi ".CRM" → ".RM2", ".RM3"…; others "X.TXT" → "X_2.TXT", "X_3.TXT"….
QString CaminhoLivreRemessa(const QString &caminho, const QString &banco);
// The whole path of the account's next file: its folder created, its name free.
QString CaminhoArquivoRemessa(const QString &base, const ContaArquivoRemessa &conta, const QDate &hoje);
// The remittances' base: the data folder's "Cobranca".
QString PastaBaseRemessas();
// Remittance files left under their temporary name (".parcial") anywhere
// below `base`: a run cut short while writing it, or between storing its
// titles and renaming it.
QStringList RemessasNaoConcluidas(const QString &base);

// The folder of slips e-mailed by a user (under the local scratch folder:
// agency, user, "email"), created when missing.
QString PastaEmailBoletos(const QString &nomeImobiliaria, const QString &usuario);
// A local file name: "/", "\\", ":" and control characters become "_".
QString NomeArquivoLocal(const QString &nome);
// "BOLETO" + the trimmed document number + ".PDF".
QString NomePdfBoleto(const QString &numeroDocumento);
// A receivable's slip: "CR - BOLETO" + year and month (yyyyMM) + "-" + the
// slip's own number + ".PDF".
QString NomePdfBoletoConta(const QDate &mes, const QString &nossoNumero);
// "PixapayPixCobranca" or "PixapayBoleto" + the charge number + ".PDF".
QString NomePdfPixapay(bool pixCobranca, const QString &cobranca);
// <executable>/Pixapay/PixCobranca/ or …/PixBoleto/, created when missing.
QString PastaPdfPixapay(const QString &pastaExecutavel, bool pixCobranca);
// A downloaded provider PDF's name: the last 18 characters of its link.
QString NomeDownloadPdfPixapay(const QString &link);

// The our-number layout a COBRANCABOLETOLAYOUTNN text names: the code before
// " - " ("lnN17 - Livre, Nosso Núm 17 dígitos" → lnN17); anything else lnC7_N10.
TLayoutNN LayoutNossoNumero(const QString &texto);
void AplicarLayoutNossoNumero(TBoletoTitulo &titulo, const QString &texto);
