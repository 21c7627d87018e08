/*
 * Lays out a landscape report that prints a header line for each access and the justification
 * beneath it. Everything happens in the constructor: it defines the group whose key decides when a
 * new header starts, places caption and field pairs on that header, and adds a detail band holding
 * the memo. No data is read at this point; the bands refer to their columns by name.
 */
#include "clients/URelClientesAcessos.h"

#include "platform/report/FonteDados.h"

#include <QFontMetricsF>

TFrm_RelClientesAcessos::TFrm_RelClientesAcessos(QObject *owner, TDM &dm)
    : TFrm_RelPaiSimples(owner, dm)
{
    SetPaisagem();
    SetTitulo(QStringLiteral("Acessos ao Cadastro de Clientes pelos Corretores"));
    LblDescr->setTexto(QString());
    rel::Grupo *grupo = Rep1.adicionarGrupo(QStringLiteral("IA_USUARIO"));
    // A change in user, client or time starts a new header. User 3 opening client 12 gives
    // "3|12|2024-05-01T10:00:00"; the bars keep 1 and 23 apart from 12 and 3. ISODate carries no
    // milliseconds, so repeats within one second share a header.
    grupo->chave = [](const rel::FonteDados &d) {
        return d.texto(QStringLiteral("IA_USUARIO")) + u'|' + d.texto(QStringLiteral("IA_CLIENTE")) + u'|'
               + d.valor(QStringLiteral("IA_DATA")).toDateTime().toString(Qt::ISODate);
    };
    RLGroup1 = grupo->adicionarCabecalho(20);
    RLGroup1->setBordas(rel::Banda::Topo);
    QFont negrito(QStringLiteral("Arial"));
    negrito.setPixelSize(11);
    negrito.setBold(true);
    QFont normal(QStringLiteral("Arial"));
    normal.setPixelSize(11);
    struct Coluna
    {
        const char *rotulo;
        const char *campo;
        qreal x, largura;
    };
    const Coluna colunas[] = {{"Data", "IA_DATA", 0, 120},        {"Nome", "IA_USUARIONOME", 155, 150},
                              {"Usuário", "IA_USUARIO", 345, 40}, {"Cliente", "IA_CLIENTE", 430, 50},
                              {"Nome", "CL_NOME", 515, 400}};
    for (const Coluna &c : colunas) {
        // The value starts where its bold caption ends, plus 4, so a longer caption pushes it
        // right. The date value is 120 wide and the next column starts at 155, which leaves 35 for
        // its caption.
        const qreal rotulo = QFontMetricsF(negrito).horizontalAdvance(QString::fromUtf8(c.rotulo)) + 4;
        auto *r = RLGroup1->adicionar<rel::Rotulo>(QRectF(c.x, 3, rotulo, 14), QString::fromUtf8(c.rotulo));
        r->setFonte(negrito);
        auto *t = RLGroup1->adicionar<rel::TextoCampo>(QRectF(c.x + rotulo, 3, c.largura, 14), QString::fromLatin1(c.campo));
        t->setFonte(normal);
        t->setAjustarLargura(false);
    }
    RLDetailGrid1 = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 18);
    auto *justificativa = RLDetailGrid1->adicionar<rel::Memo>(QRectF(20, 2, Rep1.larguraUtil() - 20, 14));
    justificativa->setCampo(QStringLiteral("IA_JUSTIFICATIVA"));
    justificativa->setQuebraAutomatica(true);
    justificativa->setExpandir(true);
    justificativa->setFonte(normal);
}
