/*
 * Builds a print job in memory as pages of character cells, addressed by line and column from 1,
 * and returns it as plain text. abrir() comes first, since printing needs a page to write on;
 * novaPagina() adds pages and fechar() ends the last one. Printing goes to the last page, so the
 * moment a hook runs decides where its output lands.
 */
#include "platform/textprint/TrabalhoTexto.h"

#include "platform/data/FormatoDelphi.h"

#include <QFile>
#include <QSaveFile>

namespace txt {

// The match is exact and case-sensitive: "hp", an empty name or an unknown one gives Epson.
Modelo ModeloPorNome(const QString &nome)
{
    static const struct
    {
        const char *nome;
        Modelo modelo;
    } modelos[] = {
        {"HP", Modelo::HP},
        {"Rima", Modelo::Rima},
        {"Grafico", Modelo::Grafico},
        {"Bobina", Modelo::Bobina},
    };
    for (const auto &m : modelos) {
        if (nome == QLatin1String(m.nome))
            return m.modelo;
    }
    return Modelo::Epson;
}

TrabalhoTexto::TrabalhoTexto(int colunas)
    : m_colunas(colunas)
{
}

void TrabalhoTexto::abrir()
{
    m_paginas.clear();
    m_aberto = true;
    m_paginas.append(PaginaTexto{});
    if (aoNovaPagina)
        aoNovaPagina();
}

void TrabalhoTexto::novaPagina()
{
    // Runs before the append, so what it prints still lands on the page being left.
    if (antesNovaPagina)
        antesNovaPagina();
    m_paginas.append(PaginaTexto{});
    if (aoNovaPagina)
        aoNovaPagina();
}

void TrabalhoTexto::fechar()
{
    if (!m_aberto)
        return;
    // No novaPagina() follows the last page, so its closing hook runs here; m_aberto keeps a
    // second call from repeating it.
    if (antesNovaPagina)
        antesNovaPagina();
    m_aberto = false;
}

void TrabalhoTexto::abortar()
{
    // No hook runs, and a later fechar() does nothing.
    m_paginas.clear();
    m_aberto = false;
}

void TrabalhoTexto::imprimir(int linha, int coluna, const QString &texto, Estilos estilo)
{
    colocar(linha, coluna, texto, estilo, false);
}

void TrabalhoTexto::imprimirValor(int linha, int coluna, Currency valor, const QString &mascara, Estilos estilo)
{
    const QString numero = ds::Formato::FormatFloat(mascara, valor.toSql(4));
    // Numbers line up on the right, and the padding blanks leave the cells under them untouched. A
    // 5-character result in an 8-character mask starts 3 cells after coluna; one longer than the
    // mask is not shortened to it.
    colocar(linha, coluna, numero.rightJustified(int(mascara.size())), estilo, true);
}

void TrabalhoTexto::colocar(int linha, int coluna, const QString &texto, Estilos estilo, bool pularBrancosIniciais)
{
    if (m_paginas.isEmpty() || linha < 1 || linha > m_linhasPorPagina || coluna < 1)
        return;
    const QString convertido = m_conversao ? m_conversao(texto) : texto;
    QList<QList<Celula>> &linhas = m_paginas.last().linhas;
    while (linhas.size() < linha)
        linhas.append(QList<Celula>(m_colunas));
    QList<Celula> &celulas = linhas[linha - 1];
    const bool largo = estilo.testFlag(Estilo::Expandido);
    int c = coluna - 1;
    bool inicio = pularBrancosIniciais;
    for (const QChar caractere : convertido) {
        if (c >= m_colunas)
            break;
        if (inicio && caractere == QLatin1Char(' ')) {
            ++c;
            continue;
        }
        inicio = false;
        celulas[c] = Celula{caractere, estilo, false};
        ++c;
        // The blank here makes a wide character fill two columns in texto() too; in the last
        // column it gets no second cell.
        if (largo && c < m_colunas)
            celulas[c++] = Celula{QLatin1Char(' '), estilo, true};
    }
}

QString TrabalhoTexto::texto() const
{
    QStringList paginas;
    for (const PaginaTexto &pagina : m_paginas) {
        QStringList linhas;
        // Runs to the full page length, so unprinted lines come out empty and pages keep equal
        // line counts.
        for (int l = 0; l < m_linhasPorPagina; ++l) {
            QString linha;
            if (l < pagina.linhas.size()) {
                for (const Celula &celula : pagina.linhas.at(l))
                    linha += celula.caractere;
            }
            while (linha.endsWith(QLatin1Char(' ')))
                linha.chop(1);
            linhas << linha;
        }
        paginas << linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
    return paginas.join(QChar(0x0C));
}

bool TrabalhoTexto::salvarTexto(const QString &caminho)
{
    // Closing first lets the last page's hook print before the text is built.
    fechar();
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    arquivo.write(texto().toUtf8());
    return arquivo.commit();
}

} // namespace txt
