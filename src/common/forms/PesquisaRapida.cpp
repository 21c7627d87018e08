#include "common/forms/PesquisaRapida.h"

#include <limits>

std::optional<qint64> NumeroInteiro(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<qint64> CodigoDeChave(const QString &texto)
{
    const auto n = NumeroInteiro(texto);
    return n && *n >= std::numeric_limits<qint32>::min() && *n <= std::numeric_limits<qint32>::max() ? n : std::nullopt;
}

QString PadraoContem(const QString &texto)
{
    QString t = texto;
    t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return u'%' + t + u'%';
}

// The pattern is cast apart from the column: typed into the column's own
// type, a text longer than the column is refused by the engine ("expected
// length"); as it is, longer than anything stored, it finds nothing.
QString CondicaoNome(const QString &coluna, BuscaNome busca, const QString &parametro)
{
    if (busca == BuscaNome::Maiusculas)
        return QStringLiteral(" (UPPER(%1) LIKE cast(:%2 as varchar(8000)) ESCAPE '\\')").arg(coluna, parametro);
    return QStringLiteral(" ((cast(%1 as varchar(100) CHARACTER SET ISO8859_1) COLLATE PT_BR like cast(:%2 as varchar(8000) CHARACTER SET "
                          "ISO8859_1) ESCAPE '\\'))")
        .arg(coluna, parametro);
}

PesquisaRapida MontarPesquisa(const DefPesquisa &def, const QString &texto)
{
    if (const auto numero = CodigoDeChave(texto); numero && !def.chaveDigitada)
        return {QStringLiteral(" %1 = :%2").arg(QLatin1String(def.chave), ParametroPesquisa), {{ParametroPesquisa, *numero}},
                QStringLiteral("Código igual a ") + texto};
    const QString valor = def.busca == BuscaNome::Maiusculas ? texto.toUpper() : texto;
    return {CondicaoNome(QLatin1String(def.colunaNome), def.busca, ParametroPesquisa), {{ParametroPesquisa, PadraoContem(valor)}},
            QString::fromUtf8(def.palavra) + texto};
}
