/*
 * Prints quality non-conformities with their actions and an efficacy block. The hook on the first
 * band drives the rest: it words the type, copies the two efficacy answers into members and
 * reopens the actions dataset for the current code. The sub-detail band then lists those actions,
 * and the footer of a group on SN_CODIGO shows the copied answers. Both datasets belong to the
 * data module, and printing moves the actions one to another parameter value.
 */
#include "quality/URelSGQNaoConformidades.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "quality/ElementosRelatorio.h"

using namespace relqualidade;

TFrm_RelSGQNaoConformidades::TFrm_RelSGQNaoConformidades(QObject *owner, TDM &dm)
    : TFrm_RelPaiSimples(owner, dm)
{
    SetTitulo(QStringLiteral("SGQ - Relatório de Não Conformidade"));
    LblDescr->setTexto(QStringLiteral("Ações Corretivas Preventivas e Melhorias"));
    RLBand3->setVisible(false);

    RLDetalhe = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 44);
    RLDetalhe->setBordas(rel::Banda::Topo);
    // Empty until the hook below words it from the row's type.
    LblTipo = Rotulo(RLDetalhe, QRectF(0, 4, 300, 16), QString());
    LblTipo->setFonte(Fonte(13, true));
    Rotulo(RLDetalhe, QRectF(0, 24, 150, 16), QStringLiteral("Responsável pelo Setor:"));
    Campo(RLDetalhe, QRectF(150, 24, 180, 16), "SN_RESP_SETOR_NC");
    Rotulo(RLDetalhe, QRectF(335, 24, 60, 16), QStringLiteral("Emitente:"));
    Campo(RLDetalhe, QRectF(395, 24, 90, 16), "SN_USUARIO_NC");
    Rotulo(RLDetalhe, QRectF(490, 24, 40, 16), QStringLiteral("Data:"));
    Campo(RLDetalhe, QRectF(530, 24, 80, 16), "SN_DATA");
    Rotulo(RLDetalhe, QRectF(615, 24, 60, 16), QStringLiteral("Reunião:"));
    Campo(RLDetalhe, QRectF(675, 24, 43, 16), "SN_CODIGO");
    // Has to stay on the first band of the row, since the action lines and the efficacy footer
    // rely on what it prepares.
    RLDetalhe->antesImprimir = [this](rel::Banda &, bool &) {
        const rel::FonteDados &nc = *Rep1.dados();
        // Just "I" counts as internal; a blank or any other value prints as external. Trimming
        // lets a padded "I " match as well.
        LblTipo->setTexto(nc.texto(QStringLiteral("SN_TIPO")).trimmed() == QLatin1String("I")
                              ? QStringLiteral("Não Conformidade Interna")
                              : QStringLiteral("Não Conformidade Externa"));
        // The answers are copied while this row is current; the footer's hook reads the copies and
        // not the row.
        m_sim = nc.texto(QStringLiteral("SN_EFEITO_EFICACIA_SIM")).trimmed() == QLatin1String("S");
        m_nao = nc.texto(QStringLiteral("SN_EFEITO_EFICACIA_NAO")).trimmed() == QLatin1String("S");
        // The actions printed below are this non-conformity's own.
        Cadeia &acoes = DM.cds_SGQNaoConformidades_Acao;
        // The new code takes effect when the query runs again, hence close, set the parameter,
        // open. Without this the band below would list the previous non-conformity's actions.
        acoes.close();
        acoes.dst().setParam(QStringLiteral("PSNA_CODIGONC"), nc.valor(QStringLiteral("SN_CODIGO")));
        acoes.open();
    };

    RLDescricao = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 40);
    Rotulo(RLDescricao, QRectF(0, 2, 300, 16), QStringLiteral("Descrição da Não Conformidade"));
    Texto(RLDescricao, QRectF(0, 20, 718, 16), "SN_DESCRICAO_NC");

    RLCausa = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 40);
    Rotulo(RLCausa, QRectF(0, 2, 300, 16), QStringLiteral("Investigação da Causa"));
    Texto(RLCausa, QRectF(0, 20, 718, 16), "SN_DESCRICAO_CAUSA");

    RLAcoes = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 44);
    Rotulo(RLAcoes, QRectF(0, 2, 90, 16), QStringLiteral("Responsável:"));
    Campo(RLAcoes, QRectF(90, 2, 250, 16), "SN_RESPONSAVEL_CAUSA");
    Rotulo(RLAcoes, QRectF(490, 2, 40, 16), QStringLiteral("Data:"));
    Campo(RLAcoes, QRectF(530, 2, 90, 16), "SN_DATA_CAUSA");
    Rotulo(RLAcoes, QRectF(0, 24, 50, 16), QStringLiteral("Ações"))->setFonte(Fonte(12, true));
    // These positions repeat the left edges of the action fields below (60, 140, 450, 560, 640),
    // so a column has to be moved in both places.
    const std::pair<qreal, const char *> colunas[] = {{60, "Tipo"}, {140, "Descrição"}, {450, "Responsável"}, {560, "Data"},
                                                      {640, "Situação"}};
    for (const auto &[x, titulo] : colunas)
        Rotulo(RLAcoes, QRectF(x, 26, 100, 16), QString::fromUtf8(titulo));

    // The band receives a bare pointer to this source, so the report owns it as a member and keeps
    // it alive while printing.
    m_acoes = std::make_unique<rel::FonteDataSet>(DM.cds_SGQNaoConformidades_Acao);
    rel::Banda *acao = Rep1.adicionarBanda(rel::TipoBanda::SubDetalhe, 18);
    acao->setDados(m_acoes.get());
    // Not bound to a field, because the stored letter is turned into a word by the hook below,
    // which captures this label.
    auto *tipo = Rotulo(acao, QRectF(60, 1, 80, 16), QString(), false);
    Texto(acao, QRectF(140, 1, 305, 16), "SNA_DESCRICAO");
    Campo(acao, QRectF(450, 1, 105, 16), "SNA_USUARIO");
    Campo(acao, QRectF(560, 1, 75, 16), "SNA_DATA");
    Campo(acao, QRectF(640, 1, 78, 16), "SNA_SITUACAO");
    acao->antesImprimir = [this, tipo](rel::Banda &, bool &) {
        // "P" prints as preventive; everything else, blank included, prints as corrective.
        tipo->setTexto(m_acoes->texto(QStringLiteral("SNA_TIPO")).trimmed() == QLatin1String("P") ? QStringLiteral("Preventiva")
                                                                                                : QStringLiteral("Corretiva"));
    };

    // Each non-conformity's efficacy after its actions: a group of its own.
    rel::Grupo *porNaoConformidade = Rep1.adicionarGrupo(QStringLiteral("SN_CODIGO"));
    // The footer comes when SN_CODIGO changes, after the action lines, so consecutive rows with
    // the same code would share one block.
    RLEficacia = porNaoConformidade->adicionarRodape(88);
    Rotulo(RLEficacia, QRectF(0, 6, 300, 16), QStringLiteral("Verificação da Eficácia"))->setFonte(Fonte(12, true));
    Rotulo(RLEficacia, QRectF(0, 26, 240, 16), QStringLiteral("As ações previstas foram eficazes?"));
    LblSim = Rotulo(RLEficacia, QRectF(245, 26, 40, 16), QStringLiteral("SIM"));
    LblNao = Rotulo(RLEficacia, QRectF(290, 26, 40, 16), QStringLiteral("NÃO"));
    Rotulo(RLEficacia, QRectF(0, 46, 90, 16), QStringLiteral("Responsável:"));
    Campo(RLEficacia, QRectF(90, 46, 250, 16), "SN_USUARIO_EFICACIA");
    Rotulo(RLEficacia, QRectF(490, 46, 40, 16), QStringLiteral("Data:"));
    Campo(RLEficacia, QRectF(530, 46, 90, 16), "SN_DATA_EFICACIA");
    Texto(RLEficacia, QRectF(0, 68, 718, 16), "SN_DESCRICAO_EFICACIA");
    RLEficacia->antesImprimir = [this](rel::Banda &, bool &) {
        // The answers come from two separate fields, so the labels are switched independently:
        // with "S" in neither, the question is printed with no answer.
        LblSim->setVisible(m_sim);
        LblNao->setVisible(m_nao);
    };

    SetDados(DM.cds_SGQNaoConformidades);
}

// Defined here because destroying m_acoes needs the complete rel::FonteDataSet type.
TFrm_RelSGQNaoConformidades::~TFrm_RelSGQNaoConformidades() = default;
