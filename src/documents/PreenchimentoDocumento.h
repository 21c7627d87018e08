#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace docx {
class DocumentoDocx;
}

// The agency's settings that shape every filled document, read once when a
// generator starts.
struct OpcoesDocumento
{
    QString caixaNomes;        // CF_DOCUMENTOSCHARCASE: the letter case of names
    bool comEndereco = true;   // CF_DOCUMENTOSSEMENDERECO "N": addresses in qualification texts
    QString cidadeImobiliaria; // CF_CIDADEIMOB, as stored
};

OpcoesDocumento LerOpcoesDocumento(const QSqlDatabase &db);

// The document a record is being written into, with what the builders read
// besides the record. Every placement covers the newest copy of the template
// only, so a placeholder an earlier record left is never filled by a later
// one.
struct ContextoDocumento
{
    docx::DocumentoDocx &documento;
    QSqlDatabase db;
    OpcoesDocumento opcoes;
    // The logged user's login ("Atendente: " of the visit documents).
    QString usuario = {};

    // Every occurrence of the placeholder in the current copy.
    void Substituir(const QString &marcador, const QString &valor) const;
    // A name in the agency's letter case.
    QString Nome(const QString &nome) const;
    // An address piece: empty when the agency leaves addresses out.
    QString Endereco(const QString &trecho) const { return opcoes.comEndereco ? trecho : QString(); }
};

// A long text (the old 250-character limit of a replacement no longer
// applies): every occurrence of the placeholder receives the whole text, and
// no continuation marker ("@1@") is written or filled.
void SubstituirEmPartes(const ContextoDocumento &ctx, const QString &texto, const QString &marcador);

// A number of two decimals in general form, decimal comma, no thousands
// separator: «50», «33,33», «1562,5»; null gives the empty text.
QString NumeroGeral(const QVariant &valor);
