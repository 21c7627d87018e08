/*
 * Puts a narrowed statement and its values into a shared chain and opens it, then restores the
 * chain when the object goes away.
 */
#include "properties/search/ConsultaRestrita.h"

#include "common/data/Cadeia.h"
#include "common/forms/CadastroPai.h"
#include "platform/data/SqlQuery.h"

ConsultaRestrita::ConsultaRestrita(Cadeia &cadeia, const QString &condicao, const QList<std::pair<QString, QVariant>> &valores)
    : m_cadeia(cadeia)
    , m_consulta(cadeia)
{
    m_consulta.devolver(cadeia, ControleCadastro::ComCondicao(m_consulta.texto(), condicao));
    for (const auto &[nome, valor] : valores)
        cadeia.dst().setParam(nome, valor);
    try {
        cadeia.open();
    } catch (...) {
        // A destructor does not run for an object whose constructor threw, so the chain gets its
        // own query back here before the error goes on.
        m_consulta.devolver(cadeia);
        throw;
    }
}

ConsultaRestrita::~ConsultaRestrita()
{
    m_consulta.devolver(m_cadeia);
}
