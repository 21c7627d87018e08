#pragma once

#include "user_reports/AberturaRelatorios.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <stdexcept>

// The catalogue of report templates (RELATORIOS): its rows for an opening
// and the changes the generator makes, each applied at once.
namespace relusr {

struct LinhaRelatorio
{
    int codigo = 0;
    QString pai;          // RL_PAI, the folder
    QString nome;         // RL_NOME
    QString nomeArquivo;  // RL_NOMEARQUIVO, without ".vrel"
    bool alterarLayout = true;
    QString descricao;
    QString grupo;
};

// A change the catalogue refuses, with the message the user reads.
class RecusaCatalogo : public std::runtime_error
{
public:
    explicit RecusaCatalogo(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
        , m_mensagem(mensagem)
    {
    }
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The rows the opening offers, in key order.
QList<LinhaRelatorio> LerCatalogo(const QSqlDatabase &db, const AberturaRelatorios &abertura);

// Whether any row names this folder (exact).
bool PastaCadastrada(const QSqlDatabase &db, const QString &pai);
// The distinct folders containing `texto` (case ignored), in order.
QStringList PastasContendo(const QSqlDatabase &db, const QString &texto);
// "pai/nome" of the row that already has this file name; empty when none.
QString CadastroDoArquivo(const QSqlDatabase &db, const QString &nomeArquivo);

// How a new row gets its template file.
enum class OrigemArquivo {
    Modelo,     // a copy of the model "Novo"
    Duplicata,  // a copy of `arquivoOrigem`
    Existente,  // the file is already in the folder
    Externo,    // a copy of the file at the path `arquivoOrigem`
};

// Inserts a user's report (RL_ALTERARLAYOUT "S") with the next key. The
// file is copied before the row is written, never over another file: a
// copy that fails refuses the row, and a row that fails takes its new file
// away again. Throws RecusaCatalogo with the user's message.
LinhaRelatorio IncluirRelatorio(const QSqlDatabase &db, LinhaRelatorio linha, OrigemArquivo origem,
                                const QString &arquivoOrigem = {});
// Writes the name and the group of a row.
void RenomearRelatorio(const QSqlDatabase &db, const LinhaRelatorio &linha);
// Deletes the row, then its file (a delivered report is refused).
void ExcluirRelatorio(const QSqlDatabase &db, const LinhaRelatorio &linha);

// A template file chosen anywhere for "A&dicionar Novo...": its catalogue
// file name (the file's own name without ".vrel") and how the row gets it
// (a file outside the folder is copied in when the row is saved). Throws
// RecusaCatalogo for a name the catalogue cannot use.
struct ArquivoEscolhido
{
    QString nome;
    OrigemArquivo origem = OrigemArquivo::Existente;
    QString caminho;
};
ArquivoEscolhido ArquivoParaAdicionar(const QString &arquivo);

inline const QString MensagemArquivoExiste =
    QStringLiteral("Já existe um arquivo de relatório com este nome. Por favor informe outro nome!");

} // namespace relusr
