#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// Queues a bank title (by its our-number) or, without one, a receipt to be
// taken off the agency's website, with the caller's description of what
// happened; nothing when both are blank, when the website integration is
// off (CF_BOLETOSRECIBOSSITE "D") or when only statements go to the website
// (CF_ENVIARRECIBOBOLETO 2). Errors reach the caller.
void IncluirExclusaoSite(const QSqlDatabase &db, const QString &NossoNumero, const QString &Recibo, const QString &Descricao);

// The same queue for a run of many titles: the settings are read once, at
// the run's first row (a run does not change them), and each row after is
// a plain insert.
class FilaExclusaoSite
{
public:
    explicit FilaExclusaoSite(const QSqlDatabase &db);
    void Incluir(const QString &NossoNumero, const QString &Recibo, const QString &Descricao);

private:
    QSqlDatabase m_db;
    std::optional<bool> m_desligada;
};
