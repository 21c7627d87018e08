#pragma once

// The bulk publication marking without its window: the list's filters as
// conditions and the site options written to one property or to every
// listed one, each apply in one transaction.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// "Filtrar Imóveis", each by the index of its chosen item.
struct FiltrosPublicacao
{
    int imoveis = 0;  // "Todos", "Publicados", "Não Publicados"
    int situacao = 0; // "Todas", "Inclusão", "Alteração", "Exclusão"
    int ofertas = 0;  // "Todas", "Vendas", "Locações"
    int portal = 0;   // index in TitulosPortaisPublicacao(); 0 "Todos"
};

// The "Portal" combo's items and the column each stands for.
const QStringList &TitulosPortaisPublicacao();
const QStringList &CamposPortaisPublicacao();

// The list's statement: the base with the filters' conditions before its
// ORDER BY.
QString SqlListaPublicacao(const QString &base, const FiltrosPublicacao &filtros);

// The marking panel's boxes.
struct OpcoesMarcacao
{
    bool enviarSite = false;
    bool destaque = false;
    bool exibirMapa = false;
    bool exibirValor = false;
    bool todosPortais = false;
    bool exibirEndereco = false;
    // "Desmarcar Todos" in bulk, "Excluir Imóvel Site" for one property.
    bool desmarcarTodos = false;
    bool alterarTodosPublicados = false;
};

// One property's publication columns, as read and as to be written.
struct LinhaPublicacao
{
    QString endereco;
    QString siteNormal;
    QString destaque;
    QString mapa;
    QString valor;
    QString todosPortais;
    QString exibirEndereco;
    QString situacao;
};

enum class ModoMarcacao { Todos, Unico };

// The row as the options leave it; false when the bulk apply skips it (no
// address, or not on the site for "Alterar Todos Imóveis Publicados").
bool MarcarLinhaPublicacao(LinhaPublicacao &linha, const OpcoesMarcacao &opcoes, ModoMarcacao modo);

// Writes the options to the listed properties in one transaction and gives
// the number changed; a failure writes nothing and names the property.
int AplicarMarcacaoPublicacao(const QSqlDatabase &db, const QList<int> &imoveis, const OpcoesMarcacao &opcoes, ModoMarcacao modo);
