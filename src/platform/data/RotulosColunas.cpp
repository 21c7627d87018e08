/*
 * Looks captions up in a table read once from an embedded tab-separated resource, trying the full
 * name before the name without its numeric suffix.
 */
#include "platform/data/RotulosColunas.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringConverter>
#include <QTextStream>

// Q_INIT_RESOURCE must be used outside any namespace, hence this global helper.
static void CarregarRecursoRotulos()
{
    Q_INIT_RESOURCE(RotulosColunas);
}

namespace RotulosColunas {

QString Rotulo(const QString &coluna)
{
    static const QHash<QString, QString> rotulos = [] {
        CarregarRecursoRotulos();
        QHash<QString, QString> tabela;
        QFile arquivo(QStringLiteral(":/platform/RotulosColunas.tsv"));
        // The empty table then stays for the whole run, and every caption comes back empty.
        if (!arquivo.open(QIODevice::ReadOnly))
            return tabela;
        QTextStream leitura(&arquivo);
        leitura.setEncoding(QStringConverter::Utf8);
        while (!leitura.atEnd()) {
            const QString linha = leitura.readLine();
            if (linha.isEmpty() || linha.startsWith(u'#'))
                continue;
            const qsizetype tab = linha.indexOf(u'\t');
            // Lines with no tab or no name before it are skipped; a repeated name keeps its last
            // caption.
            if (tab > 0)
                tabela.insert(linha.left(tab).trimmed().toUpper(), linha.mid(tab + 1).trimmed());
        }
        return tabela;
    }();
    const QString nome = coluna.trimmed().toUpper();
    if (const auto achado = rotulos.constFind(nome); achado != rotulos.constEnd())
        return *achado;
    // A query naming the same column twice gets "CL_NOME_1" for the second.
    static const QRegularExpression repetida(QStringLiteral("_[0-9]+$"));
    // In "CL_NOME_1" the match starts at 7, leaving "CL_NOME".
    const QRegularExpressionMatch m = repetida.match(nome);
    return m.hasMatch() ? rotulos.value(nome.left(m.capturedStart())) : QString();
}

bool EhNomeDeColuna(const QString &texto)
{
    // Case is not folded here: "Cl_Nome" counts as a caption.
    static const QRegularExpression nome(QStringLiteral("^[A-Z][A-Z0-9]*(_[A-Z0-9]*)+$"));
    return nome.match(texto.trimmed()).hasMatch();
}

} // namespace RotulosColunas
