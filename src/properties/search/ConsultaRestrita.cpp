#include "properties/search/ConsultaRestrita.h"

#include "common/data/Cadeia.h"
#include "common/forms/CadastroPai.h"
#include "platform/data/SqlQuery.h"

ConsultaRestrita::ConsultaRestrita(Cadeia &cadeia, const QString &condicao, const QList<std::pair<QString, QVariant>> &valores)
    : m_cadeia(cadeia)
{
    SqlQuery &q = cadeia.dst();
    m_texto = q.sql();
    for (const QString &nome : q.paramNames())
        m_valores.append({nome, q.param(nome)});
    cadeia.close();
    q.close();
    q.setSql(ControleCadastro::ComCondicao(m_texto, condicao));
    for (const auto &[nome, valor] : m_valores)
        q.setParam(nome, valor);
    for (const auto &[nome, valor] : valores)
        q.setParam(nome, valor);
    try {
        cadeia.open();
    } catch (...) {
        restaurar();
        throw;
    }
}

ConsultaRestrita::~ConsultaRestrita()
{
    restaurar();
}

void ConsultaRestrita::restaurar()
{
    SqlQuery &q = m_cadeia.dst();
    m_cadeia.close();
    q.close();
    q.setSql(m_texto);
    for (const auto &[nome, valor] : m_valores)
        q.setParam(nome, valor);
}
