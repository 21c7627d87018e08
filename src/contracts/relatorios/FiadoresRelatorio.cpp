/*
 * Prints the guarantors under each contract of a listing from rows held in memory. Instalar hooks
 * two events: when the report starts, one query loads the guarantors of all contracts, and before
 * each detail row the ones of that contract are picked for the sub-band. The hooks capture this
 * object and the band points to its rows, so it must outlive the printing.
 */
#include "contracts/relatorios/FiadoresRelatorio.h"

#include "platform/data/SqlQuery.h"
#include "platform/report/Relatorio.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

// The contract code comes first, and the select in Instalar returns the columns in this same
// order.
const char *const Campos[] = {"FL_LOCACAO", "CL_NOME", "CL_FONERES", "CL_FONECOM", "CL_CELULAR"};

QList<rel::Campo> DefinicaoCampos()
{
    QList<rel::Campo> campos;
    // The comparison with Campos[0] is between pointers; it works because nome is copied out of
    // the same array.
    for (const char *nome : Campos)
        campos.append({QString::fromLatin1(nome), {}, nome == Campos[0] ? ds::FieldType::Integer : ds::FieldType::String});
    return campos;
}

QFont Arial(bool negrito)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(negrito);
    return f;
}

// Caption, field and the width the value gets.
const struct
{
    const char *rotulo;
    const char *campo;
    qreal largura;
} Linha[] = {
    {"Fiador:", "CL_NOME", 0},  // what the phones leave of the line
    {"Fone Res.:", "CL_FONERES", 85},
    {"Fone Com.:", "CL_FONECOM", 85},
    {"Fone Cel.:", "CL_CELULAR", 85},
};

} // namespace

FiadoresRelatorio::FiadoresRelatorio()
    : m_linhas(DefinicaoCampos())
{
}

void FiadoresRelatorio::Instalar(rel::Relatorio &relatorio, rel::Banda &detalhe, const QSqlDatabase &db, qreal esquerda)
{
    rel::Banda *banda = relatorio.adicionarBanda(rel::TipoBanda::SubDetalhe, 16);
    banda->setDados(&m_linhas.dados());
    const auto larguraRotulo = [](const char *rotulo) {
        return QFontMetricsF(Arial(true)).horizontalAdvance(QString::fromUtf8(rotulo)) + 4;
    };
    qreal usado = 0;
    for (const auto &item : Linha)
        usado += larguraRotulo(item.rotulo) + item.largura + 6;
    // If the captions take 200 in all, usado is 200 + 3 * 85 + 4 * 6 = 479, and a usable width of
    // 718 with esquerda 0 leaves 239 for the name. It never gets less than 120.
    const qreal nome = std::max<qreal>(120, relatorio.larguraUtil() - esquerda - usado);
    qreal x = esquerda;
    for (const auto &item : Linha) {
        const QString rotulo = QString::fromUtf8(item.rotulo);
        const qreal largura = larguraRotulo(item.rotulo);
        banda->adicionar<rel::Rotulo>(QRectF(x, 1, largura, 14), rotulo)->setFonte(Arial(true));
        const qreal larguraValor = item.largura > 0 ? item.largura : nome;
        auto *valor = banda->adicionar<rel::TextoCampo>(QRectF(x + largura, 1, larguraValor, 14), QString::fromLatin1(item.campo));
        valor->setFonte(Arial(false));
        valor->setAjustarLargura(false);
        x += largura + larguraValor + 6;
    }
    const rel::Relatorio *rep = &relatorio;
    // A handler already set on the band is kept in the capture and runs first, so installing the
    // guarantors does not replace it.
    detalhe.antesImprimir = [this, rep, antes = detalhe.antesImprimir](rel::Banda &b, bool &imprimir) {
        if (antes)
            antes(b, imprimir);
        m_linhas.Carregar(rep->dados()->valor(QStringLiteral("LO_CODIGO")));
    };
    relatorio.antesImprimir = [this, db, antes = relatorio.antesImprimir](bool &imprimir) {
        if (antes)
            antes(imprimir);
        // When the earlier handler has called the printing off, the query is not run.
        if (!imprimir)
            return;
        SqlQuery q(db);
        q.setSql(QStringLiteral("select FL.FL_LOCACAO, CL.CL_NOME, CL.CL_FONERES, CL.CL_FONECOM, CL.CL_CELULAR from FIADLOC FL "
                                "join CLIENTES CL on CL.CL_CODIGO = FL.FL_FIADOR order by FL.FL_LOCACAO, CL.CL_NOME"));
        m_linhas.Ler(q);
    };
}
