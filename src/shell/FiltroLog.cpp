/*
 * Turns the viewer's choices into one SELECT on LOG, adding a condition and its parameter only for
 * the choices that are set. Text and values grow side by side and reach the closed dataset
 * together at the end.
 */
#include "shell/FiltroLog.h"

#include "platform/data/ClientDataSet.h"

#include <QDateTime>
#include <QVariant>

void AplicarFiltroLog(ds::ClientDataSet &log, const FiltroLog &filtro)
{
    log.close();
    QString sql = QStringLiteral("select * from LOG WHERE DATA_ALTERACAO >= :PDE and DATA_ALTERACAO <= :PATE");
    // For a last day of the 10th the limit is the 11th at 00:00, so the whole 10th is covered.
    QList<std::pair<QString, QVariant>> valores = {
        {QStringLiteral("PDE"), QDateTime(filtro.de, QTime(0, 0))},
        {QStringLiteral("PATE"), QDateTime(filtro.ate.addDays(1), QTime(0, 0))},
    };
    const auto condicao = [&](const std::optional<QString> &valor, const char *coluna, const char *parametro) {
        if (!valor)
            return;
        sql += QStringLiteral(" and %1 = :%2").arg(QLatin1String(coluna), QLatin1String(parametro));
        valores.append({QString::fromLatin1(parametro), *valor});
    };
    condicao(filtro.usuario, "USUARIO", "PUSUARIO");
    condicao(filtro.tabela, "TABELA", "PTABELA");
    condicao(filtro.terminal, "TERMINAL", "PTERMINAL");
    // EVENTO is compared with the first letter alone: "INCLUSÃO" becomes "I".
    condicao(filtro.operacao ? std::optional<QString>(filtro.operacao->left(1)) : std::nullopt, "EVENTO", "PEVENTO");
    const QString contendo = filtro.contendo.trimmed();
    if (!contendo.isEmpty()) {
        sql += QStringLiteral(" and TEXTO CONTAINING :PTEXTO");
        valores.append({QStringLiteral("PTEXTO"), contendo});
    }
    log.setCommandText(sql);
    for (const auto &[nome, valor] : valores)
        log.setParam(nome, valor);
}
