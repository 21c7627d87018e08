#pragma once

#include "user_reports/RelatorioUsuario.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Cadeia;
class QSqlDatabase;
namespace ds {
class DataSet;
}
class QWidget;
class TDMRelatoriosFastReport;

// What a screen hands the report generator for one opening: its group, the
// catalogue rows to offer, its message when there are none, and the data
// the templates print.
namespace relusr {

// One dataset placed for the opening under the user name templates read:
// a query of the template data module with the screen's own SQL, bound
// values and order, or rows the screen holds in memory (a report source, or
// a dataset read where the report moves its cursor).
struct ConjuntoColocado
{
    QString nome;
    QString sql;  // empty: the module's own query
    QList<QPair<QString, QVariant>> parametros;
    QString ordem;  // index field names
    rel::FonteDados *memoria = nullptr;
    ds::DataSet *dados = nullptr;
};

// The contract, property and client a receipt narrows "Locacoes", "Imovel"
// and "Clientes" to while a report prints it.
struct Restricao
{
    int locacao = 0;
    int imovel = 0;
    int cliente = 0;
};

struct AberturaRelatorios
{
    enum class Condicao { Todos, Igual, Contendo };

    QString grupo;  // the calling screen's group (GrupoCadastro); empty from the menu
    Condicao condicao = Condicao::Todos;
    QString valorCondicao;  // compared with RL_GRUPO
    QString mensagemVazio = QStringLiteral("Desculpe, não existem relatórios configurados para este cadastro.");
    QString tituloVazio = QStringLiteral("Gerador de Relatórios");
    QList<ConjuntoColocado> conjuntos;
    // Read on every value of the narrowed datasets: the narrowing of the
    // row the report is printing, or none (every row).
    std::function<std::optional<Restricao>()> restricao;

    // The catalogue query of the opening, its value bound as :PGRUPO.
    QString sqlCatalogo() const;
    QVariant valorCatalogo() const;
};

// A registry's list as its screen holds it: its SQL, bound values and order,
// placed under the user name `nome`.
ConjuntoColocado ConjuntoDaLista(const QString &nome, Cadeia &lista);
// The opening of a registry screen: the reports of `grupo` over its list.
AberturaRelatorios AberturaDoCadastro(const QString &grupo, const ConjuntoColocado &lista);

// The opening of the receipt screens over their receipts and items
// ("Recibos", "Recibos - Itens" and "RecibosItens"): the reports of `grupo`;
// for a second copy ("… 2ªVia") those whose group holds its text up to the
// "2", whatever the case of what follows.
AberturaRelatorios AberturaRecibos(const QString &grupo, ds::DataSet &recibos, ds::DataSet &itens);

// Places an opening's datasets on the template data module while it lives:
// each replaced query gets the screen's SQL, values and order, and gets its
// own text, values and order back when this ends, also when placing fails.
class ColocacaoConjuntos
{
public:
    // Throws std::runtime_error (an unknown dataset, a query the engine
    // refuses) after restoring what it had changed.
    ColocacaoConjuntos(TDMRelatoriosFastReport &modulo, const AberturaRelatorios &abertura);
    ~ColocacaoConjuntos();
    ColocacaoConjuntos(const ColocacaoConjuntos &) = delete;
    ColocacaoConjuntos &operator=(const ColocacaoConjuntos &) = delete;

    const ConjuntosRelatorio &conjuntos() const { return m_conjuntos; }

private:
    struct Guardado
    {
        Cadeia *cadeia;
        QString sql;
        QList<QPair<QString, QVariant>> parametros;
        QString ordem;
    };
    void restaurar();

    void restringir(const AberturaRelatorios &abertura);

    QList<Guardado> m_guardados;
    std::vector<std::unique_ptr<rel::FonteDados>> m_fontes;
    ConjuntosRelatorio m_conjuntos;
};

// The generator window as the opening routine hands it the opening.
class JanelaGerador
{
public:
    virtual ~JanelaGerador() = default;
    // False (after telling the user why) when the opening's data cannot be
    // placed; the window is then not shown.
    virtual bool Preparar(const AberturaRelatorios &abertura) = 0;
};

// The one way into the user report generator: with a group condition and
// no matching catalogue row, the opening's message under its title;
// otherwise the registered window "TFrm_GeradorRelatorios" prepared with
// the opening, shown modally and freed (the placed queries restored).
void AbrirGeradorRelatorios(QWidget *dono, const QSqlDatabase &db, const AberturaRelatorios &abertura);

} // namespace relusr
