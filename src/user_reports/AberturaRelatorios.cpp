#include "user_reports/AberturaRelatorios.h"

#include "common/data/UDMRelatoriosFastReport.h"
#include "platform/report/FonteDataSet.h"

namespace relusr {

QString AberturaRelatorios::sqlCatalogo() const
{
    switch (condicao) {
    case Condicao::Todos:
        break;
    case Condicao::Igual:
        return QStringLiteral("select * from RELATORIOS where RL_GRUPO = :PGRUPO");
    case Condicao::Contendo:
        return QStringLiteral("select * from RELATORIOS where RL_GRUPO like :PGRUPO");
    }
    return QStringLiteral("select * from RELATORIOS");
}

QVariant AberturaRelatorios::valorCatalogo() const
{
    if (condicao == Condicao::Contendo)
        return QStringLiteral("%") + valorCondicao + QStringLiteral("%");
    return condicao == Condicao::Igual ? QVariant(valorCondicao) : QVariant();
}

ColocacaoConjuntos::ColocacaoConjuntos(TDMRelatoriosFastReport &modulo, const AberturaRelatorios &abertura)
{
    try {
        for (const auto &[nome, conjunto] : modulo.ConjuntosAbertos()) {
            m_fontes.push_back(std::make_unique<rel::FonteDataSet>(*conjunto));
            m_conjuntos.insert(nome, m_fontes.back().get());
        }
        for (const ConjuntoColocado &c : abertura.conjuntos) {
            if (c.memoria) {
                m_conjuntos.insert(c.nome, c.memoria);
                continue;
            }
            Cadeia *cadeia = modulo.CadeiaDoConjunto(c.nome);
            if (!cadeia)
                throw std::runtime_error(QStringLiteral("Conjunto de dados desconhecido: %1").arg(c.nome).toStdString());
            Guardado g{cadeia, cadeia->commandText(), {}, cadeia->indexFieldNames()};
            for (const QString &p : cadeia->dst().paramNames())
                g.parametros.append({p, cadeia->dst().param(p)});
            m_guardados.append(g);
            cadeia->close();
            if (!c.sql.isEmpty())
                cadeia->setCommandText(c.sql);
            for (const auto &[nome, valor] : c.parametros)
                cadeia->dst().setParam(nome, valor);
            cadeia->setIndexFieldNames(c.ordem);
            cadeia->open();
        }
    } catch (...) {
        restaurar();
        throw;
    }
}

ColocacaoConjuntos::~ColocacaoConjuntos()
{
    restaurar();
}

void ColocacaoConjuntos::restaurar()
{
    // Last placed first: a dataset placed twice ends with its first text.
    for (qsizetype i = m_guardados.size() - 1; i >= 0; --i) {
        const Guardado &g = m_guardados.at(i);
        g.cadeia->close();
        g.cadeia->setCommandText(g.sql);
        for (const auto &[nome, valor] : g.parametros)
            g.cadeia->dst().setParam(nome, valor);
        g.cadeia->setIndexFieldNames(g.ordem);
    }
    m_guardados.clear();
}

} // namespace relusr
