#pragma once

#include "platform/core/Currency.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <functional>

namespace txt {

// Type styles of a character cell. Wide type is bold expanded: each of its
// characters takes two cells of the 80-column line.
enum class Estilo : unsigned char {
    Negrito = 1,
    Italico = 2,
    Sublinhado = 4,
    Expandido = 8,
};
Q_DECLARE_FLAGS(Estilos, Estilo)
Q_DECLARE_OPERATORS_FOR_FLAGS(Estilos)

inline constexpr Estilos Largo = Estilos(Estilo::Negrito) | Estilo::Expandido;

// The printer models a job is set up for. Their control codes are not sent:
// every job reaches the printer through the system's print dialog.
enum class Modelo { Epson, Rima, HP, Grafico, Bobina };
// "HP", "Rima", "Grafico", "Bobina"; any other name is Epson.
Modelo ModeloPorNome(const QString &nome);

struct Celula
{
    QChar caractere = QLatin1Char(' ');
    Estilos estilo;
    // The right half of a wide character.
    bool continuacao = false;
};

// linhas[l][c] is line l + 1, column c + 1.
struct PaginaTexto
{
    QList<QList<Celula>> linhas;
};

// A text print job: pages of N lines × 80 character cells. Texts and values
// are placed by line and column (from 1); a later text overwrites the cells
// it covers, and whatever falls outside the page is dropped. Opening the job
// starts page 1; each page start raises aoNovaPagina (the heading) and each
// page end, closing and saving included, antesNovaPagina (the footer).
class TrabalhoTexto
{
public:
    explicit TrabalhoTexto(int colunas = 80);

    void setLinhasPorPagina(int linhas) { m_linhasPorPagina = linhas; }
    int linhasPorPagina() const { return m_linhasPorPagina; }
    int colunas() const { return m_colunas; }
    void setModelo(Modelo modelo) { m_modelo = modelo; }
    Modelo modelo() const { return m_modelo; }
    // Applied to every text placed (the accents setting); none keeps it as is.
    void setConversaoTexto(std::function<QString(const QString &)> conversao) { m_conversao = std::move(conversao); }

    std::function<void()> aoNovaPagina;
    std::function<void()> antesNovaPagina;

    void abrir();
    void novaPagina();
    // Ends the last page (its footer); the pages stay for the outputs.
    void fechar();
    // Drops every page.
    void abortar();
    bool aberto() const { return m_aberto; }
    // The page being filled, from 1.
    int pagina() const { return int(m_paginas.size()); }
    const QList<PaginaTexto> &paginas() const { return m_paginas; }

    void imprimir(int linha, int coluna, const QString &texto, Estilos estilo = {});
    // The value under a FormatFloat mask, right-aligned within the mask's
    // width from the column; its leading blanks leave the cells as they are.
    void imprimirValor(int linha, int coluna, Currency valor, const QString &mascara, Estilos estilo = {});

    // One line per page line with trailing blanks trimmed, CR LF line ends, a
    // form feed between pages; a wide character is followed by a blank.
    QString texto() const;
    // Closes the job when open, then writes texto() in UTF-8; false when the
    // file could not be written.
    bool salvarTexto(const QString &caminho);

private:
    void colocar(int linha, int coluna, const QString &texto, Estilos estilo, bool pularBrancosIniciais);

    int m_colunas;
    int m_linhasPorPagina = 66;
    Modelo m_modelo = Modelo::Epson;
    std::function<QString(const QString &)> m_conversao;
    QList<PaginaTexto> m_paginas;
    bool m_aberto = false;
};

} // namespace txt
