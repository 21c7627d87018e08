#include "common/reports/LinhasPorChave.h"

#include "platform/data/SqlQuery.h"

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

void LinhasPorChave::Carregar(const QVariant &chave)
{
    m_dados.limpar();
    for (const QVariantList &linha : m_porChave.value(chave.toString()))
        m_dados.adicionar(linha);
}
