#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <optional>

// The actions of the owner entries registry on a stored entry apart from its
// window: whether it was posted to a book, its delete with the entries of its
// pass-on link and the reversal of its postings, and the receipt's parties.
namespace ExclusaoLancPro {

// "CONTACORRENTE" when a bank-account line of link kind `recLocPro` ("A"
// tenant entry, "B" owner entry) carries the entry's code with a sequence
// above 0, else "CAIXA" for such a cash-book line, else "NAO".
QString LivroDoLancamento(const QSqlDatabase &db, const QString &recLocPro, int codigo);

// The refusal of a second posting of an entry (link kind `recLocPro`: "A"
// tenant, "B" owner), whichever book holds the first; none when it was never
// posted.
std::optional<QString> RecusaSegundoLancamento(const QSqlDatabase &db, const QString &recLocPro, int codigo);

// The question of a delete that would take the entries of the selected
// entry's pass-on link with it; empty when it has no link or the link has
// no entries.
QString PerguntaExclusaoVinculada(const QSqlDatabase &db, int codigo);

// Deletes the entry (with `vinculados`, every tenant and owner entry of its
// pass-on link instead, itself included) and writes, dated today, one
// reversal line per book that holds a posting of it, all in one
// transaction. The number of reversal lines.
int Excluir(const QSqlDatabase &db, int codigo, bool vinculados);

// The stand-alone receipt of an entry: a debit is paid by the owner, a
// credit by the agency to the owner, who issues it.
struct Recibo
{
    QString pagante;
    bool pagantePessoaJuridica = false;
    QString paganteDocumento;
    QString emitente;
    bool emitentePessoaJuridica = false;
    QString emitenteDocumento;
    QString endereco, cep, bairro, cidade, estado;
    QString valor;       // empty when the value is not above 0
    QString referente;
};
Recibo DadosRecibo(const QSqlDatabase &db, int codigo, const QString &nomeImobiliaria, const QString &cnpjImobiliaria);

} // namespace ExclusaoLancPro
