#pragma once

#include "platform/report/Documento.h"
#include "user_reports/Modelo.h"

#include <QMap>
#include <functional>
#include <memory>
#include <optional>

namespace rel {
class FonteDados;
class Relatorio;
} // namespace rel

namespace relusr {

// The datasets placed for one run, by the user name templates read.
using ConjuntosRelatorio = QMap<QString, rel::FonteDados *>;

// Runs a template's own query with its parameter values (bound, in the
// template's order) and returns its rows; throws std::runtime_error with the
// reason when it refuses or fails.
using ExecutorConsulta =
    std::function<std::unique_ptr<rel::FonteDados>(const ConsultaModelo &consulta, const QVariantList &valores)>;

// The field a total ("soma", "media") reads: its bare name, also when it is
// written in the dataset-qualified form of expressions (Clientes."CL_RENDA").
QString CampoDoTotal(const QString &campo);
// Whether the dataset has the column, by name or by alias, case ignored.
bool TemColuna(const rel::FonteDados &fonte, const QString &coluna);

// A column the template reads that its placed dataset does not have.
struct ColunaAusente
{
    const ObjetoModelo *objeto = nullptr;  // none for a band's condition or a group's expression
    QString conjunto;
    QString coluna;
    int linha = 0;
};
// The first such column of a validated template (ValidarModelo); the
// template's own queries and the datasets not placed are not checked.
std::optional<ColunaAusente> ColunaDesconhecida(const Modelo &modelo, const ConjuntosRelatorio &conjuntos);

// A template laid out over the placed datasets as a band report.
class RelatorioUsuario
{
public:
    // Throws ErroModelo when a dataset the template reads was not placed, or
    // a query fails; the template's own queries run here, once.
    RelatorioUsuario(const Modelo &modelo, const ConjuntosRelatorio &conjuntos, const QString &pastaModelo = {},
                     const ExecutorConsulta &consultas = {});
    ~RelatorioUsuario();
    RelatorioUsuario(const RelatorioUsuario &) = delete;
    RelatorioUsuario &operator=(const RelatorioUsuario &) = delete;

    rel::Relatorio &relatorio();
    // Throws ErroModelo when an expression fails on the data (a division by
    // zero, a text where a number belongs).
    rel::Documento gerar();

    class Ambiente;

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace relusr
