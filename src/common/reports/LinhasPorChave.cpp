/*
 * Runs a query once and groups its rows by the text of their first field, so one key's rows can be
 * loaded into m_dados without querying again. Ler comes first, then OrdenarPor if wanted, then
 * Carregar per key.
 */
#include "common/reports/LinhasPorChave.h"

#include "platform/data/SqlQuery.h"

#include <algorithm>

LinhasPorChave::LinhasPorChave(QList<rel::Campo> campos)
    : m_campos(campos)
    , m_dados(std::move(campos))
{
}

void LinhasPorChave::Ler(SqlQuery &consulta)
{
    m_porChave.clear();
    m_dados.limpar();
    consulta.open();
    QList<int> colunas;
    for (const rel::Campo &c : std::as_const(m_campos))
        colunas << consulta.fieldIndex(c.nome);
    for (; !consulta.eof(); consulta.next()) {
        QVariantList linha;
        linha.reserve(colunas.size());
        for (int coluna : std::as_const(colunas))
            linha << consulta.value(coluna);
        m_porChave[linha.constFirst().toString()].append(linha);
    }
    consulta.close();
}

// The sort is stable, so ties keep the query's order. Rows already in m_dados are not reordered.
void LinhasPorChave::OrdenarPor(const QString &campo)
{
    const auto it = std::find_if(m_campos.cbegin(), m_campos.cend(), [&campo](const rel::Campo &c) { return c.nome == campo; });
    if (it == m_campos.cend())
        return;
    const qsizetype coluna = it - m_campos.cbegin();
    for (QList<QVariantList> &linhas : m_porChave) {
        std::stable_sort(linhas.begin(), linhas.end(), [coluna](const QVariantList &a, const QVariantList &b) {
            return QVariant::compare(a.at(coluna), b.at(coluna)) == QPartialOrdering::Less;
        });
    }
}

void LinhasPorChave::Carregar(const QVariant &chave)
{
    m_dados.limpar();
    // An unknown key yields an empty list, leaving m_dados without rows.
    for (const QVariantList &linha : m_porChave.value(chave.toString()))
        m_dados.adicionar(linha);
}
