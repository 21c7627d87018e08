#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Columns of the agency's settings row (CONFIGURACOES) by name, read on the
// main connection. Names are the program's own column names; a missing row
// gives empty texts. Database errors reach the caller (ErroBanco).
QHash<QString, QString> LerConfiguracoes(const QStringList &campos);
QString LerConfiguracao(const QString &campo);
