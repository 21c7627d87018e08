/*
 * Describes one opening of the report generator, shows the generator window for it, and puts the
 * datasets it names in place on the data module. An opening starts as plain data from the helper
 * functions; its condition becomes the catalogue SQL and bound value, and a ColocacaoConjuntos
 * turns its datasets into report sources. That object rewrites queries held by the module, so it
 * must outlive every use of the source map it hands out, and its end puts the queries back.
 */
#include "user_reports/AberturaRelatorios.h"

#include "common/data/UDMRelatoriosFastReport.h"
#include "common/forms/ExibirModal.h"
#include "platform/report/FonteDataSet.h"
#include "platform/ui/Dialogos.h"
#include "user_reports/CatalogoRelatorios.h"

#include <QWidget>

namespace relusr {

namespace {

// A dataset seen through a receipt's narrowing: while the narrowing names a
// code, only the row with that key; otherwise every row. Nothing is
// copied: the rows are the dataset's own.
class FonteRestrita : public rel::FonteDados
{
public:
    FonteRestrita(rel::FonteDados &fonte, QString chave, std::function<std::optional<int>()> codigo)
        : m_fonte(fonte)
        , m_chave(std::move(chave))
        , m_codigo(std::move(codigo))
    {
    }

    void primeiro() override
    {
        m_fonte.primeiro();
        pular();
    }
    void proximo() override
    {
        m_fonte.proximo();
        pular();
    }
    bool fim() const override { return m_fonte.fim(); }
    // Although const, a read may move the underlying dataset's cursor, which other readers of that
    // dataset share.
    QVariant valor(const QString &campo) const override
    {
        posicionar();
        return m_fonte.valor(campo);
    }
    QString texto(const QString &campo) const override
    {
        posicionar();
        return m_fonte.texto(campo);
    }
    QList<rel::Campo> campos() const override { return m_fonte.campos(); }

private:
    bool fora(std::optional<int> codigo) const { return codigo && m_fonte.valor(m_chave).toInt() != *codigo; }
    // Stays on the current row if it already matches, so callers move first. The code is fetched
    // once and holds for the whole scan: with code 7 and keys 3, 5, 7 it halts on the third row,
    // and with no match it runs to the end.
    void pular() const
    {
        const std::optional<int> codigo = m_codigo();
        while (!m_fonte.fim() && fora(codigo))
            m_fonte.proximo();
    }
    // A band of another dataset reads this one where it stands: on the
    // narrowed row.
    void posicionar() const
    {
        const std::optional<int> codigo = m_codigo();
        // A matching row is kept, so a walk over several rows with the same key is not thrown back
        // to the first of them. Otherwise the search restarts from the top, since the wanted row
        // may lie behind the cursor.
        if (!codigo || (!m_fonte.fim() && !fora(codigo)))
            return;
        m_fonte.primeiro();
        pular();
    }

    rel::FonteDados &m_fonte;
    QString m_chave;
    std::function<std::optional<int>()> m_codigo;
};

} // namespace

QString AberturaRelatorios::sqlCatalogo() const
{
    // LerCatalogo appends an order by clause to this text and binds :PGRUPO for the two conditions
    // that contain it.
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

ConjuntoColocado ConjuntoDaLista(const QString &nome, Cadeia &lista)
{
    ConjuntoColocado c{nome, lista.dst().sql(), {}, lista.indexFieldNames()};
    for (const QString &p : lista.dst().paramNames())
        c.parametros.append({p, lista.dst().param(p)});
    return c;
}

AberturaRelatorios AberturaDoCadastro(const QString &grupo, const ConjuntoColocado &lista)
{
    AberturaRelatorios a;
    a.grupo = grupo;
    a.condicao = AberturaRelatorios::Condicao::Igual;
    a.valorCondicao = grupo;
    a.conjuntos = {lista};
    return a;
}

AberturaRelatorios AberturaRecibos(const QString &grupo, ds::DataSet &recibos, ds::DataSet &itens)
{
    AberturaRelatorios a;
    a.grupo = grupo;
    const qsizetype segundaVia = grupo.indexOf(QStringLiteral("2ª"));
    a.condicao = segundaVia >= 0 ? AberturaRelatorios::Condicao::Contendo : AberturaRelatorios::Condicao::Igual;
    // The cut keeps the digit and drops the ordinal sign onwards: in "Recibo 2ªVia" the index is
    // 7, left(8) gives "Recibo 2", and valorCatalogo then binds "%Recibo 2%".
    a.valorCondicao = segundaVia >= 0 ? grupo.left(segundaVia + 1) : grupo;
    // Both item names wrap the same dataset, so they share one cursor.
    a.conjuntos = {{QStringLiteral("Recibos"), {}, {}, {}, nullptr, &recibos},
                   {QStringLiteral("Recibos - Itens"), {}, {}, {}, nullptr, &itens},
                   {QStringLiteral("RecibosItens"), {}, {}, {}, nullptr, &itens}};
    return a;
}

ColocacaoConjuntos::ColocacaoConjuntos(TDMRelatoriosFastReport &modulo, const AberturaRelatorios &abertura)
{
    try {
        // The module's own datasets go in first, so that an opening's entry inserted under the
        // same name takes its place.
        for (const auto &[nome, conjunto] : modulo.ConjuntosAbertos()) {
            m_fontes.push_back(std::make_unique<rel::FonteDataSet>(*conjunto));
            m_conjuntos.insert(nome, m_fontes.back().get());
        }
        for (const ConjuntoColocado &c : abertura.conjuntos) {
            if (c.dados) {
                m_fontes.push_back(std::make_unique<rel::FonteDataSet>(*c.dados));
                m_conjuntos.insert(c.nome, m_fontes.back().get());
                continue;
            }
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
            // Recorded before the first change, so a failure in a later step, open() included,
            // still restores this dataset.
            m_guardados.append(g);
            cadeia->close();
            if (!c.sql.isEmpty())
                cadeia->setCommandText(c.sql);
            for (const auto &[nome, valor] : c.parametros)
                cadeia->dst().setParam(nome, valor);
            cadeia->setIndexFieldNames(c.ordem);
            cadeia->open();
        }
        if (abertura.restricao)
            restringir(abertura);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the queries are
        // put back here.
        restaurar();
        throw;
    }
}

void ColocacaoConjuntos::restringir(const AberturaRelatorios &abertura)
{
    const auto restricao = abertura.restricao;
    const struct
    {
        const char *conjunto;
        const char *chave;
        int Restricao::*codigo;
    } restritos[] = {{"Locacoes", "LO_CODIGO", &Restricao::locacao},
                     {"Imovel", "IM_CODIGO", &Restricao::imovel},
                     {"Clientes", "CL_CODIGO", &Restricao::cliente}};
    for (const auto &r : restritos) {
        const QString nome = QString::fromLatin1(r.conjunto);
        rel::FonteDados *fonte = m_conjuntos.value(nome);
        if (!fonte)
            continue;
        const auto codigo = r.codigo;
        // The wrapper refers to the source it replaces in the map, so that source must stay alive
        // in m_fontes or with its owner. The lambda holds its own copy of the callback and asks it
        // at each call, which lets one wrapper follow the report from receipt to receipt.
        m_fontes.push_back(std::make_unique<FonteRestrita>(*fonte, QString::fromLatin1(r.chave), [restricao, codigo]() -> std::optional<int> {
            const std::optional<Restricao> atual = restricao();
            return atual ? std::optional<int>((*atual).*codigo) : std::nullopt;
        }));
        m_conjuntos.insert(nome, m_fontes.back().get());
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
        // The dataset is not reopened: it ends closed, with its saved text, values and order.
        g.cadeia->close();
        g.cadeia->setCommandText(g.sql);
        for (const auto &[nome, valor] : g.parametros)
            g.cadeia->dst().setParam(nome, valor);
        g.cadeia->setIndexFieldNames(g.ordem);
    }
    // Emptied so that a second call finds nothing to restore.
    m_guardados.clear();
}

void AbrirGeradorRelatorios(QWidget *dono, const QSqlDatabase &db, const AberturaRelatorios &abertura)
{
    if (abertura.condicao != AberturaRelatorios::Condicao::Todos && LerCatalogo(db, abertura).isEmpty()) {
        Dialogos::MessageBox(abertura.mensagemVazio, abertura.tituloVazio, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    ExibirJanelaPreparada(dono, QStringLiteral("TFrm_GeradorRelatorios"), [&abertura](QWidget &janela) {
        janela.setProperty("grupo", abertura.grupo);
        auto *gerador = dynamic_cast<JanelaGerador *>(&janela);
        // A window of another type is shown without preparation; a JanelaGerador can refuse by
        // returning false.
        return !gerador || gerador->Preparar(abertura);
    });
}

} // namespace relusr
