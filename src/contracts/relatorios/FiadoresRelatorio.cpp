#include "contracts/relatorios/FiadoresRelatorio.h"

#include "platform/data/SqlQuery.h"
#include "platform/report/Relatorio.h"

#include <QFontMetricsF>

namespace {

const char *const Campos[] = {"FL_LOCACAO", "CL_NOME", "CL_FONERES", "CL_FONECOM", "CL_CELULAR"};

QList<rel::Campo> DefinicaoCampos()
{
    QList<rel::Campo> campos;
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
    {"Fiador:", "CL_NOME", 250},
    {"Fone Res.:", "CL_FONERES", 90},
    {"Fone Com.:", "CL_FONECOM", 90},
    {"Fone Cel.:", "CL_CELULAR", 90},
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
    qreal x = esquerda;
    for (const auto &item : Linha) {
        const QString rotulo = QString::fromUtf8(item.rotulo);
        const qreal largura = QFontMetricsF(Arial(true)).horizontalAdvance(rotulo) + 4;
        banda->adicionar<rel::Rotulo>(QRectF(x, 1, largura, 14), rotulo)->setFonte(Arial(true));
        auto *valor = banda->adicionar<rel::TextoCampo>(QRectF(x + largura, 1, item.largura, 14), QString::fromLatin1(item.campo));
        valor->setFonte(Arial(false));
        valor->setAjustarLargura(false);
        x += largura + item.largura + 6;
    }
    const rel::Relatorio *rep = &relatorio;
    detalhe.antesImprimir = [this, rep, antes = detalhe.antesImprimir](rel::Banda &b, bool &imprimir) {
        if (antes)
            antes(b, imprimir);
        m_linhas.Carregar(rep->dados()->valor(QStringLiteral("LO_CODIGO")));
    };
    relatorio.antesImprimir = [this, db, antes = relatorio.antesImprimir](bool &imprimir) {
        if (antes)
            antes(imprimir);
        if (!imprimir)
            return;
        SqlQuery q(db);
        q.setSql(QStringLiteral("select FL.FL_LOCACAO, CL.CL_NOME, CL.CL_FONERES, CL.CL_FONECOM, CL.CL_CELULAR from FIADLOC FL "
                                "join CLIENTES CL on CL.CL_CODIGO = FL.FL_FIADOR order by FL.FL_LOCACAO, CL.CL_NOME"));
        m_linhas.Ler(q);
    };
}
