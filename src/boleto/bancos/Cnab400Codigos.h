#pragma once

#include "boleto/UBoletoTipos.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class TBoletoTitulo;

// The two-digit codes and return texts that Banco do Brasil's CNAB 400 files
// and the banks writing the same family of files share. The rows are kept
// once; what a bank answers for a value the rows do not list is its own.
namespace cnab400 {

// Rows of value and code, and the answer for a value not among them: a code,
// or none when such a value cannot be written.
template<typename Enum>
class TabelaCodigos
{
public:
    using Linha = std::pair<Enum, const char *>;

    TabelaCodigos(QList<Linha> linhas, std::optional<const char *> semCodigo)
        : m_linhas(std::move(linhas))
        , m_semCodigo(semCodigo)
    {
    }

    std::optional<QString> Codigo(Enum valor) const
    {
        for (const Linha &l : m_linhas) {
            if (l.first == valor)
                return QString::fromLatin1(l.second);
        }
        if (m_semCodigo)
            return QString::fromLatin1(*m_semCodigo);
        return std::nullopt;
    }

private:
    QList<Linha> m_linhas;
    std::optional<const char *> m_semCodigo;
};

// The remittance commands (positions 109-110 of a detail): "01" register …
// "12" change the payer's name and address.
TabelaCodigos<TTipoOcorrencia> Comandos(std::optional<const char *> SemCodigo);
// The document kinds (positions 148-149): "01" trade bill … "99" others.
TabelaCodigos<TEspecieDocumento> Especies(const char *SemCodigo);

// The command's code of the table; a command it cannot write raises EBoleto
// "Ocorrência inválida em remessa - Nosso número: … / Seu número: …".
QString CodigoComando(const TabelaCodigos<TTipoOcorrencia> &Tabela, const TBoletoTitulo &Titulo);

// The texts of a return's occurrence codes (25) and of the motives of a
// refused command (72), each beginning with its two-digit code; empty for a
// code they do not list.
QString TextoOcorrencia(int Codigo);
QString TextoMotivo(int Codigo);

// The code as a return line holds it: two blanks are no code (empty text),
// otherwise it is read as a number, and a text that is not one raises
// EBoleto naming it.
QString TextoOcorrencia(const QString &Codigo);
QString TextoMotivo(const QString &Codigo);

} // namespace cnab400
