#pragma once

#include "common/data/ConsultaGuardada.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

class Cadeia;

// A shared chain narrowed by one more condition with its own bound values,
// opened, for as long as this lives; then closed with its own text and
// values given back.
class ConsultaRestrita
{
public:
    ConsultaRestrita(Cadeia &cadeia, const QString &condicao, const QList<std::pair<QString, QVariant>> &valores);
    ~ConsultaRestrita();
    ConsultaRestrita(const ConsultaRestrita &) = delete;
    ConsultaRestrita &operator=(const ConsultaRestrita &) = delete;

private:
    Cadeia &m_cadeia;
    const ConsultaGuardada m_consulta;
};
