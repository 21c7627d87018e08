/*
 * Builds the conditions of the publication list and rewrites the publication columns of a set of
 * properties. AplicarMarcacaoPublicacao reads each row into a LinhaPublicacao, lets
 * MarcarLinhaPublicacao decide in memory what it becomes, and writes it back. The Colunas table
 * drives both the select and the update, so a field added there is read and written alike; the
 * address alone is read and not written. The rows share one transaction, committed after the last
 * of them.
 */
#include "properties/publication/MarcacaoPublicacao.h"

#include "common/forms/CadastroPai.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

#include <stdexcept>

namespace {

const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");

// Column of each field of LinhaPublicacao, in reading order.
const std::pair<const char *, QString LinhaPublicacao::*> Colunas[] = {
    {"IM_ENDERECO", &LinhaPublicacao::endereco},        {"IM_SITENORMAL", &LinhaPublicacao::siteNormal},
    {"IM_SITEDESTAQUE", &LinhaPublicacao::destaque},    {"IM_SITEMAPA", &LinhaPublicacao::mapa},
    {"IM_SITEVALOR", &LinhaPublicacao::valor},          {"IM_PORTALTODOS", &LinhaPublicacao::todosPortais},
    {"IM_SITEENDERECO", &LinhaPublicacao::exibirEndereco}, {"IM_SITESITUACAO", &LinhaPublicacao::situacao},
};

// Clears the six flags and turns the state to E, an empty state included, unless it is N, which
// stays. For example, P with destaque S ends as E with destaque N.
void desmarcar(LinhaPublicacao &l)
{
    for (QString *c : {&l.siteNormal, &l.destaque, &l.mapa, &l.valor, &l.todosPortais, &l.exibirEndereco})
        *c = N;
    if (l.situacao != N)
        l.situacao = QStringLiteral("E");
}

} // namespace

const QStringList &TitulosPortaisPublicacao()
{
    // The position is the combo's index and must match CamposPortaisPublicacao: index 4 is Olx
    // here and IM_PORTALOLX there.
    static const QStringList titulos = {
        QStringLiteral("Todos"),     QStringLiteral("Imóvel Web"),  QStringLiteral("Web Casas"),
        QStringLiteral("Creci/SP"),  QStringLiteral("Olx"),         QStringLiteral("Viva Real"),
        QStringLiteral("Super Achei"), QStringLiteral("Top Casas"), QStringLiteral("Tique Imóveis"),
        QStringLiteral("Imóveis do Rio Grande "),
    };
    return titulos;
}

const QStringList &CamposPortaisPublicacao()
{
    static const QStringList campos = {
        QStringLiteral("IM_PORTALTODOS"),      QStringLiteral("IM_PORTALIMOVELWEB"), QStringLiteral("IM_PORTALWEBCASAS"),
        QStringLiteral("IM_PORTALCRECISP"),    QStringLiteral("IM_PORTALOLX"),       QStringLiteral("IM_PORTALVIVAREAL"),
        QStringLiteral("IM_PORTALSUPERACHEI"), QStringLiteral("IM_PORTALTOPCASAS"),  QStringLiteral("IM_PORTALTIQUEIMOVEIS"),
        QStringLiteral("IM_PORTALIMOVEISDORIOGRANDE"),
    };
    return campos;
}

QString SqlListaPublicacao(const QString &base, const FiltrosPublicacao &f)
{
    QStringList condicoes;
    if (f.imoveis == 1)
        condicoes << QStringLiteral("IM_SITENORMAL = 'S'");
    else if (f.imoveis == 2)
        condicoes << QStringLiteral("IM_SITENORMAL = 'N'");
    if (f.situacao == 1)
        condicoes << (f.imoveis != 0 ? QStringLiteral("(((IM_SITESITUACAO = 'I')))")
                                     : QStringLiteral("(((IM_SITESITUACAO = 'I')) OR ((IM_SITENORMAL = 'S') AND (IM_SITESITUACAO <> 'A') "
                                                      "AND (IM_SITESITUACAO <> 'E') AND (IM_SITESITUACAO <> 'P')))"));
    else if (f.situacao == 2)
        condicoes << QStringLiteral("(IM_SITESITUACAO = 'A')");
    else if (f.situacao == 3)
        condicoes << QStringLiteral("(IM_SITESITUACAO = 'E')");
    if (f.ofertas == 1)
        condicoes << QStringLiteral("(IM_OFERTA_VENDA = 'S')");
    else if (f.ofertas == 2)
        condicoes << QStringLiteral("(IM_OFERTA_LOCACAO = 'S')");
    // Index 0 adds no condition although it has a column, and an index outside the list, such as a
    // combo's -1, is ignored too.
    if (f.portal > 0 && f.portal < CamposPortaisPublicacao().size())
        condicoes << QStringLiteral("(") + CamposPortaisPublicacao().at(f.portal) + QStringLiteral(" = 'S')");
    return condicoes.isEmpty() ? base : ControleCadastro::ComCondicao(base, condicoes.join(QStringLiteral(" AND ")));
}

bool MarcarLinhaPublicacao(LinhaPublicacao &l, const OpcoesMarcacao &o, ModoMarcacao modo)
{
    // Taken before the row changes, since situacao may turn to A in the loop below.
    const bool publicado = l.situacao == QLatin1String("P");
    // The two bulk choices return early, so alterarTodosPublicados wins over desmarcarTodos and
    // both ignore the other boxes. Clearing also reaches rows with no address, which the test
    // further down would skip.
    if (modo == ModoMarcacao::Todos && o.alterarTodosPublicados) {
        if (l.siteNormal != S || l.endereco.trimmed().isEmpty())
            return false;
        l.situacao = QStringLiteral("A");
        return true;
    }
    if (modo == ModoMarcacao::Todos && o.desmarcarTodos) {
        desmarcar(l);
        return true;
    }
    if (modo == ModoMarcacao::Todos && l.endereco.trimmed().isEmpty())
        return false;
    // Without enviarSite a bulk apply keeps the row's siteNormal, while a single apply writes N.
    if (o.enviarSite)
        l.siteNormal = S;
    else if (modo == ModoMarcacao::Unico)
        l.siteNormal = N;
    const std::pair<bool, QString *> caixas[] = {{o.destaque, &l.destaque},         {o.exibirMapa, &l.mapa},
                                                 {o.exibirValor, &l.valor},         {o.todosPortais, &l.todosPortais},
                                                 {o.exibirEndereco, &l.exibirEndereco}};
    // These five are written in both modes, so an unticked box puts N over an earlier S. On a row
    // in state P one ticked box is enough to give A; other states stay.
    for (const auto &[marcada, coluna] : caixas) {
        *coluna = marcada ? S : N;
        if (marcada && publicado)
            l.situacao = QStringLiteral("A");
    }
    // Runs last in single mode, so clearing overrides what the boxes have just set.
    if (modo == ModoMarcacao::Unico && o.desmarcarTodos)
        desmarcar(l);
    return true;
}

int AplicarMarcacaoPublicacao(const QSqlDatabase &db, const QList<int> &imoveis, const OpcoesMarcacao &opcoes, ModoMarcacao modo)
{
    QStringList lidas;
    QStringList gravadas;
    for (const auto &[coluna, membro] : Colunas) {
        lidas << QString::fromLatin1(coluna);
        if (membro != &LinhaPublicacao::endereco)
            gravadas << QString::fromLatin1(coluna) + QStringLiteral(" = :") + QString::fromLatin1(coluna);
    }
    Transacao transacao(db);
    int alterados = 0;
    for (const int codigo : imoveis) {
        try {
            SqlQuery leitura(db);
            leitura.setSql(QStringLiteral("select %1 from IMOVEIS where IM_CODIGO = :PCODIGO").arg(lidas.join(QStringLiteral(", "))));
            leitura.setParam(QStringLiteral("PCODIGO"), codigo);
            leitura.open();
            if (leitura.eof())
                continue;
            LinhaPublicacao linha;
            for (const auto &[coluna, membro] : Colunas)
                linha.*membro = leitura.asString(QString::fromLatin1(coluna)).trimmed();
            if (!MarcarLinhaPublicacao(linha, opcoes, modo))
                continue;
            SqlQuery escrita(db);
            escrita.setSql(QStringLiteral("update IMOVEIS set %1 where IM_CODIGO = :PCODIGO").arg(gravadas.join(QStringLiteral(", "))));
            // An empty value goes to the database as NULL, not as an empty string.
            for (const auto &[coluna, membro] : Colunas)
                if (membro != &LinhaPublicacao::endereco)
                    escrita.setParam(QString::fromLatin1(coluna), (linha.*membro).isEmpty() ? QVariant() : QVariant(linha.*membro));
            escrita.setParam(QStringLiteral("PCODIGO"), codigo);
            escrita.execSql();
            ++alterados;
        } catch (const std::exception &erro) {
            // Throwing here leaves the function before the commit, and the message keeps the
            // original error's text after the property's code.
            throw std::runtime_error(QStringLiteral("Não foi possível marcar o imóvel %1 para o site; nenhum imóvel foi alterado.\r\n%2")
                                         .arg(codigo)
                                         .arg(QString::fromUtf8(erro.what()))
                                         .toStdString());
        }
    }
    transacao.commit();
    return alterados;
}
