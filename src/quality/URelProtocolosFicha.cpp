#include "quality/URelProtocolosFicha.h"

#include "common/data/Cadeia.h"
#include "common/data/UDMReport.h"
#include "common/forms/CadastroPai.h"
#include "platform/report/FonteDados.h"
#include "quality/ElementosRelatorio.h"
#include "quality/RegrasProtocolos.h"

namespace {

constexpr qreal AlturaBloco = 330;

} // namespace

using relqualidade::Fonte;

TFrm_RelProtocolosFicha::TFrm_RelProtocolosFicha(QObject *owner, TDM &dm, TDMReport &relatorios, bool fechamento)
    : TFrm_RelPai(owner, dm)
    , m_relatorios(relatorios)
    , m_sqlOriginal(relatorios.cds_relprotocolos.dst().sql())
    , m_fechamento(fechamento)
{
    SetTitulo(QStringLiteral("Ficha de Protocolo"));
    LblDescr->setTexto(QStringLiteral("Relatório Sistema Velquora"));
    RLBand4->setVisible(false);
    RLBand3->setVisible(false);
    LblEmpresaRazao->setVisible(false);
    RLSystemInfoPagina->setVisible(false);
    RLDetailGrid1->setVisible(false);

    RLDetalhe = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 2 * AlturaBloco);
    RLDetalhe->setFonte(Fonte(12));
    for (int copia = 0; copia < 2; ++copia) {
        const qreal y = copia * AlturaBloco;
        const auto rotulo = [&](qreal x, qreal dy, qreal largura, const QString &texto, bool negrito = true) {
            auto *r = RLDetalhe->adicionar<rel::Rotulo>(QRectF(x, y + dy, largura, 16), texto);
            r->setFonte(Fonte(12, negrito));
            return r;
        };
        const auto campo = [&](qreal x, qreal dy, qreal largura, const char *nome, const QString &formato = {}) {
            return RLDetalhe->adicionar<rel::TextoCampo>(QRectF(x, y + dy, largura, 16), QString::fromLatin1(nome), formato);
        };
        RLDetalhe->adicionar<rel::Moldura>(QRectF(0, y + 4, 718, AlturaBloco - 14));
        rotulo(8, 10, 110, QStringLiteral("Protocolo - Nº"))->setFonte(Fonte(15, true));
        campo(120, 10, 80, "PR_CODIGO", QStringLiteral("0000"))->setFonte(Fonte(15, true));
        rotulo(230, 12, 160, QStringLiteral("Situação do Protocolo:"));
        campo(395, 12, 100, "PR_SITUACAO");
        rotulo(560, 12, 40, QStringLiteral("Data:"));
        campo(605, 12, 100, "PR_DATA");
        rotulo(8, 40, 100, QStringLiteral("Remetente:"));
        campo(110, 40, 600, "PR_NOMEREMETENTE");
        rotulo(110, 58, 70, QStringLiteral("Telefone:"), false);
        campo(180, 58, 150, "PR_REMETENTEFONE");
        rotulo(340, 58, 60, QStringLiteral("E-mail:"), false);
        campo(400, 58, 300, "PR_REMETENTEEMAIL");
        rotulo(8, 82, 100, QStringLiteral("Destinatário:"));
        campo(110, 82, 600, "PR_NOMEDESTINATARIO");
        rotulo(110, 100, 70, QStringLiteral("Telefone:"), false);
        campo(180, 100, 150, "PR_DESTINATARIOFONE");
        rotulo(340, 100, 60, QStringLiteral("E-mail:"), false);
        campo(400, 100, 300, "PR_DESTINATARIOEMAIL");
        rotulo(8, 124, 100, QStringLiteral("Usuário:"));
        campo(110, 124, 300, "US_USUARIO");
        rotulo(8, 148, 100, QStringLiteral("Descrição:"));
        campo(110, 148, 600, "PR_DESCRICAO");
        rotulo(8, 172, 100, QStringLiteral("Observações"));
        auto *obs = RLDetalhe->adicionar<rel::Memo>(QRectF(110, y + 172, 600, 50));
        obs->setCampo(QStringLiteral("PR_OBSERVACAO"));
        obs->setExpandir(false);
        LblFinalizado[copia] = rotulo(8, 228, 700, QStringLiteral("PROTOCOLO FINALIZADO COM SUCESSO."));
        LblFinalizado[copia]->setVisible(m_fechamento);
        LblDeclaracao[copia] = rotulo(8, 250, 700, QString(), false);
        rotulo(8, 288, 40, QStringLiteral("Ass.:"));
        RLDetalhe->adicionar<rel::Linha>(QLineF(50, y + 302, 410, y + 302));
        rotulo(450, 288, 260, QStringLiteral("Data:  ____/____/________"));
    }
    RLDetalhe->antesImprimir = [this](rel::Banda &, bool &) {
        const QStringList declaracoes =
            m_fechamento ? QStringList(2, QStringLiteral("A Imobiliária Declara o Fechamento Deste Protocolo com a Devolução dos "
                                                          "Itens Descritos no Campo Descrição."))
                         : protocolos::DeclaracoesFicha(Rep1.dados()->texto(QStringLiteral("PR_TIPO")).trimmed());
        for (int copia = 0; copia < 2; ++copia)
            LblDeclaracao[copia]->setTexto(declaracoes[copia]);
    };
}

TFrm_RelProtocolosFicha::~TFrm_RelProtocolosFicha()
{
    Cadeia &c = m_relatorios.cds_relprotocolos;
    c.close();
    c.dst().setSql(m_sqlOriginal);
}

void TFrm_RelProtocolosFicha::Abrir(const PesquisaRapida &selecao)
{
    Cadeia &c = m_relatorios.cds_relprotocolos;
    c.close();
    SqlQuery &q = c.dst();
    q.setSql(selecao.condicao.trimmed().isEmpty() ? m_sqlOriginal : ControleCadastro::ComCondicao(m_sqlOriginal, selecao.condicao));
    for (const auto &[nome, valor] : selecao.parametros)
        q.setParam(nome, valor);
    c.open();
    c.setIndexFieldNames(QStringLiteral("PR_CODIGO"));
    SetDados(c);
}
