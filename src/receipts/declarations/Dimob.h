#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

// The yearly declaration of the agency's rentals to the tax authority: the
// selection of the owner receipt items of a calendar year, the month and the
// amounts each item declares, and the checks of the declarant's data. The
// file itself is written by ArquivoDimob.
namespace dimob {

// "Informar Valores por": decides the selection and the month of each item.
enum class Periodo { DataPagamento = 0, MesReferencia = 1, MesPagamento = 2 };
// "Tipo Locações".
enum class TipoLocacoes { Especiais = 0, NaoEspeciais = 1, Todas = 2 };

struct Filtro
{
    int ano = 0;
    Periodo periodo = Periodo::DataPagamento;
    TipoLocacoes tipo = TipoLocacoes::Todas;
    std::optional<int> agencia;
    std::optional<int> grupo;
};

struct Pessoa
{
    QString codigo;
    QString nome;
    QString tipoPessoa;  // "F" person, "J" company
    QString cpf;
    QString cnpj;
};

// One owner receipt item of the detailed selection.
struct Item
{
    QString locacao;
    QString tipo;
    Currency valor;
    Currency valorPago;
    QString mesRef;
    QDate dataPagamento;
    QString mesRefRecibo;
    QDate inicioContrato;
    std::optional<Currency> taxaAdm;
    QString especial;
    Pessoa locatario;
    Pessoa proprietario;
    QString tipoImovel;
    QString endereco;
    QString cep;
    std::optional<int> codigoDimob;
    QString estado;
    QString cidade;
    QString codigoCidade;

    Currency comissao() const { return valor - valorPago; }
};

// The selection in the order the file is written: rental, owner, tenant,
// contract date, reference month. Every value is bound.
QString SqlDetalhada(const Filtro &filtro);
QList<Item> SelecionarItens(const QSqlDatabase &db, const Filtro &filtro);
// One row per rental, owner, tenant and property with the sums, always by
// payment date and without fines, for the conference grid and report.
QString SqlSintetica(const Filtro &filtro);
// The bound values of either text.
QList<QPair<QString, QVariant>> ParametrosSelecao(const Filtro &filtro, bool sintetica);

// The month (1 to 12) an item is declared in; 0 when it has none.
int MesDoItem(const Item &item, Periodo periodo);

// What an item declares. A rent or fine passed on whole declares the gross
// that the fee was taken from; otherwise the value and what the agency kept.
struct Valores
{
    Currency aluguel;
    Currency comissao;
    bool taxaInvalida = false;  // a fee of 100 % or more: declared without gross-up
};
Valores ValoresDoItem(const Item &item);

// The declarant's data as typed on the screen.
struct Declarante
{
    QString ano;
    QString razao;
    QString cnpj;
    QString cpf;
    QString endereco;
    QString uf;
    QString cidade;
};

// The edit a failed check puts the focus in.
enum class CampoDeclarante { Cidade, Ano, Razao, CNPJ, CPF, UF };
struct ErroDeclarante
{
    QString mensagem;
    CampoDeclarante campo;
};
// The checks before a selection, in their order; the first failure.
std::optional<ErroDeclarante> ValidarDeclarante(const Declarante &d);

// Findings on the first item of one record: the short texts joined (kept to
// 100 characters on the row) and one line per finding for the critiques memo.
struct Criticas
{
    QString texto;
    QStringList linhas;
    void adicionar(const QString &curta, const QString &detalhe);
};
Criticas CriticarRegistroDIMOB(const Item &item);

} // namespace dimob
