#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The filters of the collection screen as typed.
struct FiltroTitulos
{
    QString nossoNumero;  // when filled, every other filter is ignored
    QString locacao;
    int situacao = 0;     // position in "Situação"
    QString nossoNumeroDe;
    QString nossoNumeroAte;
    QString locacaoDe;
    QString locacaoAte;
    int intervalo = 1;    // 0 Todos, 1 issue, 2 due, 3 payment date
    QString dataIni;      // dd/MM/yyyy as typed
    QString dataFim;
    std::optional<int> conta;  // none: "Todas"
    int origem = 0;       // 0 TODAS, 1 CONTAS A RECEBER, 2 LOCAÇÕES
};

// The title list's statement with its bound values.
struct PesquisaTitulos
{
    QString sql;
    QList<QPair<QString, QVariant>> parametros;
};

// The captions of "Situação", in order.
QStringList SituacoesPesquisa();

// Builds the search; nullopt when an interval date is no valid date. Throws
// std::invalid_argument for an our-number or rental that is not a number.
// Our-numbers, single or ranges, are compared by their key, so "100"-"199"
// leaves out "1000" and "0015" finds "15".
std::optional<PesquisaTitulos> MontarPesquisaTitulos(const FiltroTitulos &filtro);

// A line of "Conta": the account's code and its text.
struct LinhaConta
{
    int codigo = 0;
    QString texto;
};
// "000 - " and the main settings' bank, agency and account, then every
// collection account by code ("007 - …", a longer code as it is).
QList<LinhaConta> LinhasContasCobranca(const QSqlDatabase &db);

// What the screen reads of its current title to enable its commands.
struct LinhaTitulo
{
    QString nossoNumero;
    QString situacao;
    QString remessaNome;
    QString reciboBaixaManual;
};

bool TituloDoProvedor(const LinhaTitulo &titulo);

// The commands of the screen that follow the current title.
struct ComandosTitulo
{
    bool gerarBoleto = false;
    bool compartilhar = false;
    bool gerarRemessa = false;
    bool excluirTitulo = false;
    bool excluirMultiplos = false;
    bool excluirTitulosRemessa = false;
    bool excluirUltima = false;  // ">"
    bool baixar = false;
    bool baixarVisivel = false;
    bool reativar = false;       // the write-off button reads "&Reativar Título"
    bool whatsapp = false;
};
// A pure function of the current title (none: empty list) and whether the
// user may only consult (the write-off button is hidden then).
ComandosTitulo ComandosDoTitulo(const std::optional<LinhaTitulo> &titulo, bool somenteConsulta);

// The text colour of a title row by its state; invalid keeps the grid's own.
QColor CorDaSituacao(const QString &situacao);

enum class Reativacao { Reativado, Recusado, NaoEncontrado };
// Puts a title written off manually back to "ATIVO", by account and
// our-number key; refused when its receipt was settled with the write-off.
Reativacao ReativarTitulo(const QSqlDatabase &db, int conta, const QString &nossoNumero);
