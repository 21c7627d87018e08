#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

#include <optional>
#include <stdexcept>

// A multiple entry (LANCMULT) and the entries it generates, one per rental
// of its selection, without widgets: the rentals selection, its stored text
// and the writes, each in one transaction.

// How the rentals were chosen (LM_LANCAMENTO) and the choice within the mode.
struct SelecaoLocacoes
{
    enum Modo { Especiais = 0, Grupos = 1, Locacoes = 2, Proprietario = 3 };
    // "Especiais": 0 "Especial", 1 "Não Especial"; "Locações": 0 "Todas",
    // 1 "Ativas", 2 "Selecionada"; "Proprietário": 0 "Todas", 1 "Ativas".
    Modo modo = Especiais;
    int escolha = 0;
    // No choice made yet in the mode: every rental is listed.
    bool semCondicao = false;
    QList<int> grupos;
    std::optional<int> codigo; // the single rental, or the owner

    bool operator==(const SelecaoLocacoes &) const = default;
};

struct LocacaoListada
{
    int locacao = 0;
    QString proprietario;
    QString endereco;
    QString locatario;
    QString taxasImovel; // LO_TAXASIMOVEL
};

// The text a selection is stored as (LM_SQLLOCACOES): the rentals list's
// base statement and the mode's condition with its whole-number values.
QString TextoSelecao(const SelecaoLocacoes &selecao);
// A stored text read back: the base statement and one known condition with
// whole numbers, nothing else; none when it is anything else.
std::optional<SelecaoLocacoes> ReconhecerSelecao(const QString &texto);

// The rentals of a selection, one per rental in list order, values bound.
// "Selecionada" without a rental and "Proprietário" without an owner list
// nothing.
QList<LocacaoListada> ListarLocacoes(const QSqlDatabase &db, const SelecaoLocacoes &selecao);
// The rentals of a stored selection; a text not recognised shows
// "Seleção de locações deste lançamento múltiplo não reconhecida." and
// gives none (nothing of the text is run).
std::optional<QList<LocacaoListada>> ListarLocacoesGravadas(const QSqlDatabase &db, const QString &texto);

// The multiple entry's columns the generated entries copy.
struct LancamentoMultiplo
{
    int codigo = 0;
    QString tipo = QStringLiteral("L"); // "L" tenant side, "P" owner side
    QString descricao;
    Currency valor;
    QDate vencimento;
    QString mesRef;
    std::optional<Currency> multa;
    QString obs;
    QString debCred = QStringLiteral("D");
    QString taxaAdmOpcao = QStringLiteral("L");
    Currency taxaAdmPorcentagem;
    QString lancarDimob = QStringLiteral("N");
    QString taxaContr = QStringLiteral("N");
    QString taxaAdm = QStringLiteral("N");
    QString taxaAdmSo = QStringLiteral("N");
    QDate data;
    std::optional<int> grupo;
};

// The next key: the largest LM_CODIGO plus one.
int ChaveLancMult(const QSqlDatabase &db);

// What a save did to the generated entries.
enum class GravacaoMultiplo { Criados, Reescritos };

// Saves a multiple entry, all or nothing. A new one is stored with its
// selection's text and mode; a stored one keeps them and has its own
// columns rewritten. Then, when entries of its side are still pending, they
// are rewritten (each kept on its rental); when none is, one entry per
// rental of the (stored) selection is created. A stored selection that is
// not recognised refuses the save (ErroSelecao), nothing written.
// `passo` hears each rental done and how many there are.
GravacaoMultiplo GravarLancamentoMultiplo(const QSqlDatabase &db, const LancamentoMultiplo &lancamento, const SelecaoLocacoes &selecao,
                                          const std::function<void(int feitas, int total)> &passo = {});

class ErroSelecao : public std::runtime_error
{
public:
    ErroSelecao();
};

// Deletes the pending entries of the side, then the multiple entry, all or
// nothing.
void ExcluirLancamentoMultiplo(const QSqlDatabase &db, int codigo, const QString &tipo);
