#pragma once

#include "user_reports/Modelo.h"

#include <QString>

#include <functional>
#include <optional>

// The template files of the report folder.
namespace relusr {

// The installation's report folder (PastaSistema's "Relatorios"), with its
// trailing "/".
QString PastaRelatorios();
// The file of a catalogue entry: the folder, the name and ".vrel".
QString CaminhoRelatorio(const QString &nomeArquivo);

// Whether a typed catalogue file name may be used: a plain name that stays
// inside the report folder (no separator, "..", drive, or a character
// AjustaNomeArquivo removes), not empty and not the model "Novo".
bool NomeArquivoValido(const QString &nomeArquivo);
inline const QString MensagemNomeArquivoInvalido =
    QStringLiteral("Este nome de arquivo não pode ser utilizado. Por favor, informe outro nome.");

// The template of a file. A missing, unreadable or malformed file gives
// `erro` = "Não foi possível abrir o relatório "<arquivo>": <motivo>
// (linha <n>)." (the line only when one is known).
struct Carregado
{
    std::optional<Modelo> modelo;
    QString erro;
};
Carregado CarregarRelatorio(const QString &caminho);

// Why a template's query may not run, empty when it may.
using VerificadorConsulta = std::function<QString(const ConsultaModelo &)>;

// Checks every expression (and, given `verificar`, every query), then
// writes the canonical text to a temporary name renamed when whole; throws
// ErroModelo (the file unchanged) or std::runtime_error when the file
// cannot be written.
void GravarRelatorio(const QString &caminho, Modelo &modelo, const VerificadorConsulta &verificar = {});

} // namespace relusr
