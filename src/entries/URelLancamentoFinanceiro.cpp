/*
 * Builds the grouped entries report from a ready list of lines. The memory source holds just a
 * line's index and its group key; while printing, the detail callback uses the index to fetch the
 * line from m_linhas. The constructor sums the totals per key and per side in one pass, then
 * creates the bands. The detail callback leaves the current key in m_grupoAtual, and the group
 * footers look their totals up under it. Lines with the same key must be adjacent, or the group
 * closes more than once, each time with the key's full totals.
 */
#include "entries/URelLancamentoFinanceiro.h"

#include "entries/ApoioRelatoriosLancamentos.h"

namespace {

// The system's hot-light colour, for owner lines.
const QColor CorProprietario(0, 102, 204);

// A line without an amount prints a blank cell. Totals are plain Currency values that convert to a
// filled optional, so a zero total still goes through ValorRelatorio.
QString valor(const std::optional<Currency> &v)
{
    return v ? ValorRelatorio(*v) : QString();
}

// The campo text does not fetch data: it serves to find the rental column. The valor flag goes to
// both the heading and the cell, so the two are laid out alike.
struct Coluna
{
    const char *titulo;
    const char *campo;
    qreal x, largura;
    bool valor;
};

// The order must match the textos array in the detail callback, since cells are filled by
// position. Each column starts 2 units after the one before it ends: 0 + 52 + 2 = 54, then 54 + 80
// + 2 = 136, up to the last, which ends at 858 + 80 = 938.
const Coluna Colunas[] = {
    {"Lanç Para", "LANCAMENTO_PARA", 0, 52, false},     {"Vinculado com", "REPASSARPARA", 54, 80, false},
    {"Grupo", "GRUPO", 136, 34, false},                 {"Locação", "LOCACAO_IMOVEL", 172, 44, false},
    {"Cliente", "CLIENTE", 218, 158, false},           {"Descrição", "DESCRICAO", 378, 168, false},
    {"Mês/Ref", "MESREF", 548, 40, false},              {"Vencimento", "VENCIMENTO", 590, 60, false},
    {"Valor Crédito", "VALOR_CREDITO", 652, 70, true},  {"Valor Débito", "VALOR_DEBITO", 724, 70, true},
    {"Taxa Adm", "VALOR_TAXAADM", 796, 60, true},       {"Valor a Receber", "VALORTOTAL", 858, 80, true},
};

} // namespace

// Used for both the totals and the group breaks, so the two cannot disagree. A field name not
// tested here falls back to the entry group. An invalid due date gives an empty key, which puts
// undated lines under one key.
QString TFrm_RelLancamentoFinanceiro::ChaveGrupo(const LinhaControle &l, const QString &campo)
{
    if (campo == QStringLiteral("REPASSARPARA"))
        return l.repassarPara;
    if (campo == QStringLiteral("LOCACAO_IMOVEL"))
        return l.locacaoImovel;
    if (campo == QStringLiteral("VENCIMENTO"))
        return l.vencimento.toString(Qt::ISODate);
    return l.grupo;
}

// The lines are copied into the object because the band callbacks read them at print time, after
// this constructor has returned.
TFrm_RelLancamentoFinanceiro::TFrm_RelLancamentoFinanceiro(QObject *owner, TDM &dm, const QList<LinhaControle> &linhas,
                                                           const QString &campoGrupo, FiltroControleLancamentos::Lado lado)
    : TFrm_RelPaiSimples(owner, dm)
    , m_linhas(linhas)
    , m_campoGrupo(campoGrupo)
    , m_fonte({rel::Campo{QStringLiteral("INDICE"), QString(), ds::FieldType::Integer},
               rel::Campo{QStringLiteral("CHAVE"), QString(), ds::FieldType::String}})
{
    SetPaisagem();
    TotaisVinculados geralLocatario;
    TotaisVinculados geralProprietario;
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaControle &l = m_linhas.at(i);
        const QString chave = ChaveGrupo(l, campoGrupo);
        m_fonte.adicionar({i, chave});
        // A new key starts with empty totals: first is the tenant side, second the owner side. The
        // reference is used up within this pass, before another key is inserted, as an insertion
        // may move the hash's entries.
        auto &totais = m_totaisGrupo[chave];
        const bool locatario = l.lancamentoPara == QStringLiteral("L");
        // Only "L" counts as tenant; any other code is added to the owner side, in the group and
        // in the general total alike.
        SomarVinculados(locatario ? totais.first : totais.second, l);
        SomarVinculados(locatario ? geralLocatario : geralProprietario, l);
    }
    Rep1.setDados(&m_fonte);

    // Each side is dropped only when the other one was chosen alone, so any further value of lado
    // shows both.
    const bool comLocatario = lado != FiltroControleLancamentos::Proprietario;
    const bool comProprietario = lado != FiltroControleLancamentos::Locatario;
    RLBand4 = Rep1.adicionarBanda(rel::TipoBanda::CabecalhoColunas, 56);
    RLBand4->setBordas(rel::Banda::Base);
    if (comLocatario) {
        RotuloRelatorio(RLBand4, 0, 2, 120, QStringLiteral("Dados Locatário"), true);
        RotuloRelatorio(RLBand4, 0, 16, 160, QStringLiteral("Crédito: Valor negativo"));
        RotuloRelatorio(RLBand4, 170, 16, 160, QStringLiteral("Débito: Valor positivo"));
    }
    if (comProprietario) {
        RotuloRelatorio(RLBand4, 400, 2, 120, QStringLiteral("Dados Proprietário"), true);
        RotuloRelatorio(RLBand4, 400, 16, 160, QStringLiteral("Crédito: Valor positivo"));
        RotuloRelatorio(RLBand4, 570, 16, 160, QStringLiteral("Débito: Valor negativo"));
    }
    RLDetailGrid2 = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 16);
    QList<rel::Rotulo *> celulas;
    for (const Coluna &c : Colunas) {
        auto *titulo = RotuloRelatorio(RLBand4, c.x, 38, c.largura, QString::fromUtf8(c.titulo), true, c.valor);
        // The heading is kept in a public member so that its text can be changed after
        // construction.
        if (QLatin1String(c.campo) == QLatin1String("LOCACAO_IMOVEL"))
            RLLabelLocacao = titulo;
        celulas << RotuloRelatorio(RLDetailGrid2, c.x, 1, c.largura, {}, false, c.valor);
    }
    // The list of cells is captured by copy, since the local one is gone by the time the band
    // prints.
    RLDetailGrid2->antesImprimir = [this, celulas](rel::Banda &, bool &) {
        const int i = m_fonte.valor(QStringLiteral("INDICE")).toInt();
        const LinhaControle &l = m_linhas.at(i);
        // Kept for the footers, so that their totals do not depend on which row the source stands
        // on when a group ends.
        m_grupoAtual = m_fonte.texto(QStringLiteral("CHAVE"));
        const QString textos[] = {l.lancamentoPara, l.repassarPara, l.grupo, l.locacaoImovel, l.cliente, l.descricao, l.mesRef,
                                  l.vencimento.toString(QStringLiteral("dd/MM/yyyy")), valor(l.credito), valor(l.debito), valor(l.taxa),
                                  valor(l.total)};
        const QColor cor = l.lancamentoPara == QStringLiteral("P") ? CorProprietario : QColor(Qt::black);
        // The loop runs over the cells, twelve like the texts. A column added to Colunas without a
        // text here would read past the array.
        for (qsizetype c = 0; c < celulas.size(); ++c) {
            celulas.at(c)->setTexto(textos[c]);
            celulas.at(c)->setCor(cor);
        }
    };

    // Two groups on the same key: the inner one closes with the tenant
    // summary, the outer one with the owner summary.
    const auto chave = [](const rel::FonteDados &d) { return d.texto(QStringLiteral("CHAVE")); };
    rel::Grupo *externo = Rep1.adicionarGrupo(QStringLiteral("CHAVE"));
    externo->chave = chave;
    rel::Grupo *interno = Rep1.adicionarGrupo(QStringLiteral("CHAVE"));
    interno->chave = chave;
    // A height of 86 fits montarResumo's four rows: the last starts at 30 + 14 * 3 = 72 and has 14
    // units left.
    bdLocatario = interno->adicionarRodape(86);
    bdProprietario = externo->adicionarRodape(86);
    m_resumoLocatario = montarResumo(bdLocatario, QStringLiteral("Resumo Locatário"), true);
    m_resumoProprietario = montarResumo(bdProprietario, QStringLiteral("Resumo Proprietário"), false);
    bdLocatario->setVisible(comLocatario);
    bdProprietario->setVisible(comProprietario);
    // value() is used instead of the index operator, so an unknown key yields empty totals and
    // adds nothing to the hash.
    bdLocatario->antesImprimir = [this](rel::Banda &, bool &) { preencher(m_resumoLocatario, m_totaisGrupo.value(m_grupoAtual).first); };
    bdProprietario->antesImprimir = [this](rel::Banda &, bool &) {
        preencher(m_resumoProprietario, m_totaisGrupo.value(m_grupoAtual).second);
    };

    // The band ends 20 units below the top of its last total: 44 + 20 with both sides, 26 + 20
    // with one.
    RLBand3->setAltura(comLocatario && comProprietario ? 64 : 46);
    auto *rotuloLocatario = RotuloRelatorio(RLBand3, 300, 26, 160, QStringLiteral("Total Geral Locatário:"), true);
    lblTotalGeralLocatario = RotuloRelatorio(RLBand3, 460, 26, 100, valor(geralLocatario.geral), true, true);
    auto *rotuloProprietario = RotuloRelatorio(RLBand3, 300, 44, 160, QStringLiteral("Total Geral Proprietário:"), true);
    lblTotalGeralProprietario = RotuloRelatorio(RLBand3, 460, 44, 100, valor(geralProprietario.geral), true, true);
    rotuloLocatario->setVisible(comLocatario);
    lblTotalGeralLocatario->setVisible(comLocatario);
    rotuloProprietario->setVisible(comProprietario);
    lblTotalGeralProprietario->setVisible(comProprietario);
    // With the owner side alone its total moves up by 18, from 44 to 26, into the tenant's place;
    // otherwise it would fall at the edge of the 46-unit band.
    if (!comLocatario)
        for (rel::Rotulo *r : {rotuloProprietario, lblTotalGeralProprietario})
            r->setArea(r->area().translated(0, 6 - 44 + 20));
}

// Creates the fixed captions and eight empty value labels, and returns pointers to the latter for
// preencher to fill at print time. descontandoTaxa adds a caption and changes no amount.
TFrm_RelLancamentoFinanceiro::Resumo TFrm_RelLancamentoFinanceiro::montarResumo(rel::Banda *banda, const QString &titulo, bool descontandoTaxa)
{
    banda->setBordas(rel::Banda::Topo);
    RotuloRelatorio(banda, 0, 2, 200, titulo, true);
    RotuloRelatorio(banda, 0, 16, 120, QStringLiteral("TOTAIS VINCULADOS"), true);
    if (descontandoTaxa)
        RotuloRelatorio(banda, 124, 16, 160, QStringLiteral("Descontando a taxa de adm"));
    Resumo r{};
    // The tables pair each caption with the address of its member in r, so the loop below stores
    // each new label straight into the struct. A value added to Resumo needs an entry here and one
    // in preencher.
    const std::pair<const char *, rel::Rotulo **> esquerda[] = {
        {"Fornecedor", &r.fornecedor}, {"Imobiliária", &r.imobiliaria}, {"Proprietário", &r.proprietario}, {"Locatário", &r.locatario}};
    const std::pair<const char *, rel::Rotulo **> direita[] = {
        {"Total Crédito", &r.credito}, {"Total Débito", &r.debito}, {"Total Geral", &r.geral}, {"Total Tx Adm", &r.taxa}};
    for (int i = 0; i < 4; ++i) {
        RotuloRelatorio(banda, 0, 30 + 14 * i, 90, QString::fromUtf8(esquerda[i].first));
        *esquerda[i].second = RotuloRelatorio(banda, 90, 30 + 14 * i, 100, {}, false, true);
        RotuloRelatorio(banda, 300, 30 + 14 * i, 90, QString::fromUtf8(direita[i].first));
        *direita[i].second = RotuloRelatorio(banda, 390, 30 + 14 * i, 100, {}, false, true);
    }
    return r;
}

// The labels are reused from group to group, so all eight are rewritten each time and no figure of
// the previous group is left behind.
void TFrm_RelLancamentoFinanceiro::preencher(const Resumo &r, const TotaisVinculados &t)
{
    const std::pair<rel::Rotulo *, Currency> valores[] = {{r.fornecedor, t.fornecedor}, {r.imobiliaria, t.imobiliaria},
                                                          {r.proprietario, t.proprietario}, {r.locatario, t.locatario},
                                                          {r.credito, t.credito}, {r.debito, t.debito},
                                                          {r.geral, t.geral}, {r.taxa, t.taxa}};
    for (const auto &[rotuloValor, v] : valores)
        rotuloValor->setTexto(valor(v));
}
