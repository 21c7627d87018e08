/*
 * Builds the visit sheet of one prospect and hands it to a replaceable display function. The
 * prospect's data becomes fixed label text while the constructor runs, whereas the visits stay a
 * data set from which the detail band prints. The layout goes from the title band through a
 * heading and the visits to the inherited RLBand3, which holds blanks to fill in by hand.
 * ImprimirVisitasAtivas ties the two steps together.
 */
#include "prospects/URelVisitasAtivas.h"

#include "platform/data/DataSet.h"
#include "platform/report/Elementos.h"
#include "platform/report/Relatorio.h"

namespace {

QFont Fonte(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

rel::Rotulo *Rotulo(rel::Banda *banda, qreal x, qreal y, qreal largura, const QString &texto, bool negrito = false)
{
    auto *r = banda->adicionar<rel::Rotulo>(QRectF(x, y, largura, 16), texto);
    r->setFonte(Fonte(12, negrito));
    return r;
}

rel::TextoCampo *Campo(rel::Banda *banda, qreal x, qreal y, qreal largura, const char *campo, const QString &formato = {})
{
    auto *t = banda->adicionar<rel::TextoCampo>(QRectF(x, y, largura, 16), QString::fromLatin1(campo), formato);
    t->setFonte(Fonte(12));
    return t;
}

} // namespace

// Returns a reference to a function-local static, so assigning to the result changes how sheets
// are shown for the rest of the program's run.
std::function<void(TFrm_RelVisitasAtivas &, QWidget *)> &TFrm_RelVisitasAtivas::Emissao()
{
    static std::function<void(TFrm_RelVisitasAtivas &, QWidget *)> emissao = [](TFrm_RelVisitasAtivas &r, QWidget *pai) {
        r.Visualizar(pai);
    };
    return emissao;
}

TFrm_RelVisitasAtivas::TFrm_RelVisitasAtivas(QObject *owner, TDM &dm, const ds::DataSet &interessado, ds::DataSet &visitas)
    : TFrm_RelPaiSimples(owner, dm)
{
    SetTitulo(QStringLiteral("Ficha de Visitas do Cliente Interessado"));
    LblDescr->setTexto(QString());
    SetDados(visitas);
    // Reads the prospect's current record as display text. Capturing by reference is enough
    // because the lambda is not kept beyond the constructor; later changes to the record do not
    // reach the sheet.
    const auto valor = [&interessado](const char *c) { return interessado.field(QString::fromLatin1(c)).displayText().trimmed(); };

    // The last row starts at 78 and is 16 high, so it ends at 94, just inside the band's 96.
    rel::Banda *dados = Rep1.adicionarBanda(rel::TipoBanda::Titulo, 96);
    Rotulo(dados, 0, 4, 300, QStringLiteral("Dados do Cliente/Interessado"), true);
    Rotulo(dados, 0, 24, 360, QStringLiteral("Código: ") + valor("IN_CODIGO"));
    Rotulo(dados, 0, 42, 700, QStringLiteral("Cliente: ") + valor("IN_NOME"));
    Rotulo(dados, 0, 60, 230, QStringLiteral("CPF: ") + valor("IN_CPF"));
    Rotulo(dados, 240, 60, 230, QStringLiteral("Fone: ") + valor("IN_FONE"));
    Rotulo(dados, 480, 60, 230, QStringLiteral("Celular: ") + valor("IN_CELULAR"));
    Rotulo(dados, 0, 78, 360, QStringLiteral("Identidade: ") + valor("IN_RG"));

    rel::Banda *titulo = Rep1.adicionarBanda(rel::TipoBanda::CabecalhoColunas, 22);
    titulo->setBordas(rel::Banda::Base);
    Rotulo(titulo, 0, 4, 300, QStringLiteral("Dados dos Imóveis"), true);

    // Rows are 18 apart, at 4, 22 and 40. The last ends at 56, which leaves 20 blank before the
    // bottom border.
    rel::Banda *visita = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 76);
    visita->setBordas(rel::Banda::Base);
    Rotulo(visita, 0, 4, 50, QStringLiteral("Imóvel"), true);
    Campo(visita, 52, 4, 60, "VS_IMOVEL");
    Rotulo(visita, 120, 4, 60, QStringLiteral("Endereço:"), true);
    Campo(visita, 182, 4, 530, "IM_ENDERECO");
    Rotulo(visita, 0, 22, 100, QStringLiteral("Valor Proposto:"), true);
    Campo(visita, 102, 22, 100, "VS_VALORPROPOSTO", QStringLiteral("###,###,##0.00"));
    Rotulo(visita, 210, 22, 50, QStringLiteral("Chaves:"), true);
    Campo(visita, 262, 22, 40, "IM_QUANTCHAVES");
    Rotulo(visita, 310, 22, 70, QStringLiteral("Controles:"), true);
    Campo(visita, 382, 22, 40, "IM_QUANTCONTROLES");
    Rotulo(visita, 430, 22, 70, QStringLiteral("Ponto Ref:"), true);
    Campo(visita, 502, 22, 210, "IM_REFERENCIA");
    Rotulo(visita, 0, 40, 70, QStringLiteral("Atendente:"), true);
    Campo(visita, 72, 40, 160, "US_USUARIO");
    Rotulo(visita, 240, 40, 90, QStringLiteral("Data Retirada:"), true);
    Campo(visita, 332, 40, 80, "VS_DATAVISITA");
    Rotulo(visita, 420, 40, 110, QStringLiteral("Previsão Entrega:"), true);
    Campo(visita, 532, 40, 80, "VS_DATAATE");
    Campo(visita, 614, 40, 60, "VS_HORAATE");

    // The signature line at 296 ends at 312, within the 330 set here; anything added below it
    // needs a taller band.
    RLBand3->setAltura(330);
    const QStringList blocos{QStringLiteral("Retirada das Chaves"), QStringLiteral("Devolução das Chaves")};
    for (int i = 0; i < blocos.size(); ++i) {
        // Sets the two blocks side by side: the withdrawal of the keys from 0 to 340 and their
        // return from 360 to 700, with 20 between them.
        const qreal x = i * 360;
        Rotulo(RLBand3, x, 30, 340, blocos.at(i), true);
        Rotulo(RLBand3, x, 50, 340, QStringLiteral("VISITANTE: ______________________________"));
        Rotulo(RLBand3, x, 70, 340, QStringLiteral("Horário: ____:____"));
        Rotulo(RLBand3, x, 90, 340, QStringLiteral("Chaves/Controles: ____________________"));
    }
    Rotulo(RLBand3, 0, 120, 340, QStringLiteral("Resultado das Visitas"), true);
    Rotulo(RLBand3, 0, 140, 700, QStringLiteral("( ) Reservar     ( ) Interessado     ( ) Não Interessado"));
    Rotulo(RLBand3, 0, 166, 340, QStringLiteral("Observações"), true);
    Rotulo(RLBand3, 0, 186, 710, QString(100, u'_'));
    Rotulo(RLBand3, 0, 206, 710, QString(100, u'_'));
    Rotulo(RLBand3, 0, 236, 340, QStringLiteral("Imóveis:"), true);
    Rotulo(RLBand3, 0, 256, 710, QString(100, u'_'));
    Rotulo(RLBand3, 0, 296, 600, QStringLiteral("Assinatura do Atendente: ________________________________________"), true);
}

TFrm_RelVisitasAtivas::~TFrm_RelVisitasAtivas() = default;

void ImprimirVisitasAtivas(QWidget *dono, TDM &dm, const ds::DataSet &interessado, ds::DataSet &visitas)
{
    // The report lives on the stack, so it gets no owner that could delete it as well. It is
    // destroyed when this function returns, so the function held by Emissao has to be done with
    // the reference by then.
    TFrm_RelVisitasAtivas relatorio(nullptr, dm, interessado, visitas);
    TFrm_RelVisitasAtivas::Emissao()(relatorio, dono);
}
