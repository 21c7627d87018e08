#pragma once

#include "common/data/UDM.h"

#include <QObject>
#include <QSqlDatabase>

// A data module beside the main one: it lives for the whole run and works on
// the main data module's connection.
class ModuloDados : public QObject
{
    Q_OBJECT

public:
    explicit ModuloDados(TDM &dm, QObject *parent = nullptr)
        : QObject(parent)
        , DM(dm)
    {
    }

    QSqlDatabase SQLConnect() const { return DM.SQLConnect(); }

    TDM &DM;
};
