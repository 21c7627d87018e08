/*
 * Prints a protocol as two stacked copies of one form, built once by the constructor and given
 * their declaration texts as a row starts printing. Abrir narrows the protocol dataset by swapping
 * its SQL, opens it and hands the rows to the report, so it has to run before printing. The
 * dataset belongs to TDMReport and is shared: the constructor saves its SQL, and the destructor
 * closes it and puts that SQL back.
 */
#include "quality/URelProtocolosFicha.h"

#include "common/data/Cadeia.h"
#include "common/data/UDMReport.h"
#include "common/forms/CadastroPai.h"
#include "platform/report/FonteDados.h"
#include "quality/ElementosRelatorio.h"
#include "quality/RegrasProtocolos.h"

namespace {

// The sheet's frame around each copy: the band borders, so that it grows
// with the remarks and follows them over a page break.
constexpr auto BordasLados = rel::Banda::Bordas(rel::Banda::Esquerda) | rel::Banda::Direita;

} // namespace

using relqualidade::Fonte;

// The dataset must still hold its unfiltered SQL at this point, because the saved text is both the
// base Abrir adds its condition to and what the destructor restores.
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

    // Each copy is three bands printed one after the other for the row: the
    // parties, the remarks (as tall as their text, split over pages when
    // longer than one) and the declaration with the signature below them.
    for (int copia = 0; copia < 2; ++copia) {
        // One copy takes 168 + 22 + 96 + 12 = 298 units before the remarks grow, so two take 596.
        // The bands print in the order they are added.
        rel::Banda *dados = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 168);
        rel::Banda *observacoes = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 22);
        rel::Banda *assinatura = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 96);
        // An empty band without borders, which leaves a gap between the frames of the two copies.
        Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 12);
        // The frame is closed by three bands together: top edge here, sides on all three, bottom
        // edge on the signature band. A band put between them needs the side borders too.
        dados->setBordas(BordasLados | rel::Banda::Topo);
        observacoes->setBordas(BordasLados);
        observacoes->setDivisivel(true);
        assinatura->setBordas(BordasLados | rel::Banda::Base);
        // Only the first copy's band is kept, because its hook below fills the declarations of
        // both copies.
        if (copia == 0)
            RLDetalhe = dados;
        const auto rotulo = [](rel::Banda *banda, qreal x, qreal y, qreal largura, const QString &texto, bool negrito = true) {
            auto *r = banda->adicionar<rel::Rotulo>(QRectF(x, y, largura, 16), texto);
            r->setFonte(Fonte(12, negrito));
            return r;
        };
        // Captures this pass's band, so the fields land in the copy being built. The returned
        // field lets a caller replace the default font, as the protocol number does.
        const auto campo = [dados](qreal x, qreal y, qreal largura, const char *nome, const QString &formato = {}) {
            auto *c = dados->adicionar<rel::TextoCampo>(QRectF(x, y, largura, 16), QString::fromLatin1(nome), formato);
            c->setFonte(Fonte(12));
            return c;
        };
        rotulo(dados, 8, 6, 110, QStringLiteral("Protocolo - Nº"))->setFonte(Fonte(15, true));
        campo(120, 6, 80, "PR_CODIGO", QStringLiteral("0000"))->setFonte(Fonte(15, true));
        rotulo(dados, 230, 8, 160, QStringLiteral("Situação do Protocolo:"));
        campo(395, 8, 100, "PR_SITUACAO");
        rotulo(dados, 560, 8, 40, QStringLiteral("Data:"));
        campo(605, 8, 100, "PR_DATA");
        rotulo(dados, 8, 36, 100, QStringLiteral("Remetente:"));
        campo(110, 36, 600, "PR_NOMEREMETENTE");
        rotulo(dados, 110, 54, 70, QStringLiteral("Telefone:"), false);
        campo(180, 54, 150, "PR_REMETENTEFONE");
        rotulo(dados, 340, 54, 60, QStringLiteral("E-mail:"), false);
        campo(400, 54, 300, "PR_REMETENTEEMAIL");
        rotulo(dados, 8, 78, 100, QStringLiteral("Destinatário:"));
        campo(110, 78, 600, "PR_NOMEDESTINATARIO");
        rotulo(dados, 110, 96, 70, QStringLiteral("Telefone:"), false);
        campo(180, 96, 150, "PR_DESTINATARIOFONE");
        rotulo(dados, 340, 96, 60, QStringLiteral("E-mail:"), false);
        campo(400, 96, 300, "PR_DESTINATARIOEMAIL");
        rotulo(dados, 8, 120, 100, QStringLiteral("Usuário:"));
        campo(110, 120, 300, "US_USUARIO");
        rotulo(dados, 8, 144, 100, QStringLiteral("Descrição:"));
        campo(110, 144, 600, "PR_DESCRICAO");

        rotulo(observacoes, 8, 0, 100, QStringLiteral("Observações"));
        auto *obs = observacoes->adicionar<rel::Memo>(QRectF(110, 0, 600, 16));
        obs->setCampo(QStringLiteral("PR_OBSERVACAO"));
        obs->setFonte(Fonte(12));

        // Created for both kinds of sheet and merely hidden on an ordinary one, so the declaration
        // stays at the same height either way.
        LblFinalizado[copia] = rotulo(assinatura, 8, 4, 700, QStringLiteral("PROTOCOLO FINALIZADO COM SUCESSO."));
        LblFinalizado[copia]->setVisible(m_fechamento);
        // Left empty here since the wording depends on the row; the hook on RLDetalhe sets it.
        LblDeclaracao[copia] = rotulo(assinatura, 8, 26, 700, QString(), false);
        rotulo(assinatura, 8, 64, 40, QStringLiteral("Ass.:"));
        assinatura->adicionar<rel::Linha>(QLineF(50, 78, 410, 78));
        rotulo(assinatura, 450, 64, 260, QStringLiteral("Data:  ____/____/________"));
    }
    // Runs before the row's first band, ahead of both signature bands, so the two labels are ready
    // when they print. A closing sheet repeats one sentence twice; otherwise the trimmed PR_TIPO
    // picks the texts. The list must hold at least two entries, as indexes 0 and 1 are read.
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
    // Closed first so that no rows of the filtered query stay open under the restored SQL.
    Cadeia &c = m_relatorios.cds_relprotocolos;
    c.close();
    c.dst().setSql(m_sqlOriginal);
}

void TFrm_RelProtocolosFicha::Abrir(const PesquisaRapida &selecao)
{
    Cadeia &c = m_relatorios.cds_relprotocolos;
    c.close();
    SqlQuery &q = c.dst();
    // Starts from the saved SQL and not from the current one, so a second call replaces the
    // earlier condition instead of adding to it. A blank condition runs the saved query as it is.
    q.setSql(selecao.condicao.trimmed().isEmpty() ? m_sqlOriginal : ControleCadastro::ComCondicao(m_sqlOriginal, selecao.condicao));
    // Values are bound after the text that names them is in place and before open runs it.
    for (const auto &[nome, valor] : selecao.parametros)
        q.setParam(nome, valor);
    c.open();
    c.setIndexFieldNames(QStringLiteral("PR_CODIGO"));
    SetDados(c);
}
