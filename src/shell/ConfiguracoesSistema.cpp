/*
 * Builds one SELECT from the asked column names and returns their texts by name; the single-column
 * form goes through the same path.
 */
#include "shell/ConfiguracoesSistema.h"

#include "common/BancoPrincipal.h"
#include "platform/data/SqlQuery.h"

#include <QRegularExpression>
#include <stdexcept>

QHash<QString, QString> LerConfiguracoes(const QStringList &campos)
{
    // Column names cannot be bound as parameters, so each must match before it enters the
    // statement: TAXA_2 passes, taxa throws.
    static const QRegularExpression nomeColuna(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    for (const QString &campo : campos) {
        if (!nomeColuna.match(campo).hasMatch())
            throw std::invalid_argument("nome de coluna inválido: " + campo.toStdString());
    }
    QHash<QString, QString> valores;
    // Every asked name gets a key, even without a row.
    for (const QString &campo : campos)
        valores.insert(campo, QString());
    SqlQuery q(BancoPrincipal());
    q.setSql(QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM CONFIGURACOES"));
    q.open();
    if (!q.isEmpty()) {
        for (const QString &campo : campos)
            valores[campo] = q.asString(campo);
    }
    return valores;
}

QString LerConfiguracao(const QString &campo)
{
    return LerConfiguracoes({campo}).value(campo);
}
