#include "prospects/URelInteressadosRelacao.h"

#include "common/data/Cadeia.h"
#include "common/data/UDMReport.h"
#include "platform/report/Elementos.h"
#include "platform/report/FonteDataSet.h"
#include "platform/report/Relatorio.h"

namespace {

QFont Fonte(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

void Rotulo(rel::Banda *banda, qreal x, qreal y, qreal largura, const QString &texto)
{
    banda->adicionar<rel::Rotulo>(QRectF(x, y, largura, 14), texto)->setFonte(Fonte(11, true));
}

void Campo(rel::Banda *banda, qreal x, qreal y, qreal largura, const char *campo, const QString &formato = {})
{
    auto *t = banda->adicionar<rel::TextoCampo>(QRectF(x, y, largura, 14), QString::fromLatin1(campo), formato);
    t->setFonte(Fonte(11));
    t->setAjustarLargura(false);
}

// Reopens a list of the prospect when its parameter names another.
void Seguir(Cadeia &lista, const char *parametro, const QVariant &codigo)
{
    if (lista.isActive() && lista.param(QString::fromLatin1(parametro)) == codigo)
        return;
    lista.close();
    lista.setParam(QString::fromLatin1(parametro), codigo);
    lista.open();
}

} // namespace

TFrm_RelInteressadosRelacao::TFrm_RelInteressadosRelacao(QObject *owner, TDMReport &dmReport, bool agendamento)
    : TFrm_RelPaiSimples(owner, dmReport.DM)
    , RLDetail(Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 0))
    , m_dmReport(dmReport)
{
    SetDados(dmReport.cds_interessados);
    RLDetail->setBordas(rel::Banda::Base);
    RLDetail->setAltura(BlocoInteressado(agendamento));
}

qreal TFrm_RelInteressadosRelacao::BlocoInteressado(bool agendamento)
{
    rel::Banda *b = RLDetail;
    Rotulo(b, 0, 4, 50, QStringLiteral("Código:"));
    Campo(b, 52, 4, 60, "IN_CODIGO", QStringLiteral("00000"));
    Rotulo(b, 120, 4, 40, QStringLiteral("Data:"));
    Campo(b, 162, 4, 80, "IN_DATA");
    Rotulo(b, 250, 4, 45, QStringLiteral("Nome:"));
    Campo(b, 297, 4, 420, "IN_NOME");
    Rotulo(b, 0, 20, 40, QStringLiteral("Fone:"));
    Campo(b, 42, 20, 110, "IN_FONE");
    Rotulo(b, 160, 20, 55, QStringLiteral("Celular:"));
    Campo(b, 217, 20, 110, "IN_CELULAR");
    Rotulo(b, 335, 20, 55, QStringLiteral("Contato:"));
    Campo(b, 392, 20, 200, "IN_CONTATO");
    Rotulo(b, 600, 20, 55, QStringLiteral("Quartos:"));
    Campo(b, 657, 20, 50, "IN_QUANT_QUARTOS");
    Rotulo(b, 0, 36, 50, QStringLiteral("Imóvel:"));
    Campo(b, 52, 36, 660, "IMOVEL");
    Rotulo(b, 0, 52, 85, QStringLiteral("Valor Mínimo:"));
    Campo(b, 87, 52, 100, "IN_VALOR_MIN");
    Rotulo(b, 195, 52, 90, QStringLiteral("Valor Máximo:"));
    Campo(b, 287, 52, 100, "IN_VALOR_MAX");
    Rotulo(b, 395, 52, 65, QStringLiteral("Interesse:"));
    Campo(b, 462, 52, 80, "INTERESSE");
    Rotulo(b, 550, 52, 55, QStringLiteral("Veículo:"));
    Campo(b, 607, 52, 110, "VI_NOME");
    qreal y = 68;
    if (agendamento) {
        Rotulo(b, 0, y, 150, QStringLiteral("Atendimento Agendado:"));
        Campo(b, 152, y, 80, "IN_ATENDIMENTODATA");
        Campo(b, 235, y, 60, "IN_ATENDIMENTOHORA");
        Campo(b, 300, y, 410, "IN_ATENDIMENTODESCRICAO");
        y += 16;
    }
    Rotulo(b, 0, y, 90, QStringLiteral("Observações:"));
    auto *obs = b->adicionar<rel::TextoCampo>(QRectF(92, y, 620, 14), QStringLiteral("IN_OBS"));
    obs->setFonte(Fonte(11));
    obs->setAjustarLargura(false);
    return y + 20;
}

TFrm_RelInteressadosRelacao2::TFrm_RelInteressadosRelacao2(QObject *owner, TDMReport &dmReport)
    : TFrm_RelInteressadosRelacao(owner, dmReport, true)
{
    struct Sublista
    {
        const char *titulo;
        Cadeia *lista;
        std::vector<std::pair<const char *, qreal>> colunas;  // field and width
    };
    const Sublista sublistas[] = {
        {"Corretores", &dmReport.cds_interessadocorretores, {{"CO_CODIGO", 60}, {"CO_NOME", 400}}},
        {"Atendimentos Realizados", &dmReport.cds_atendimentos, {{"AT_DATA", 80}, {"AT_HORA", 60}, {"AT_DESCRICAO", 560}}},
        {"Imóveis Selecionados", &dmReport.cds_interessadoimoveis, {{"II_IMOVEL", 60}, {"IM_ENDERECO", 300}, {"BA_NOME", 150}, {"CL_NOME", 190}}},
    };
    for (const Sublista &s : sublistas) {
        auto titulo = std::make_unique<rel::FonteMemoria>(QList<rel::Campo>{{QStringLiteral("T"), {}, ds::FieldType::String}});
        titulo->adicionar({QString::fromUtf8(s.titulo)});
        rel::Banda *cabecalho = Rep1.adicionarBanda(rel::TipoBanda::SubDetalhe, 18);
        cabecalho->setDados(titulo.get());
        Rotulo(cabecalho, 20, 3, 300, QString::fromUtf8(s.titulo));
        m_fontes.push_back(std::move(titulo));
        auto linhas = std::make_unique<rel::FonteDataSet>(*s.lista);
        rel::Banda *banda = Rep1.adicionarBanda(rel::TipoBanda::SubDetalhe, 15);
        banda->setDados(linhas.get());
        qreal x = 20;
        for (const auto &[campo, largura] : s.colunas) {
            Campo(banda, x, 0, largura - 4, campo);
            x += largura;
        }
        m_fontes.push_back(std::move(linhas));
    }
    RLDetail->antesImprimir = [this](rel::Banda &, bool &) { DsDataChange(); };
    Rep1.antesImprimir = [this, anterior = Rep1.antesImprimir](bool &imprimir) {
        if (anterior)
            anterior(imprimir);
        for (Cadeia *c : {&m_dmReport.cds_interessadocorretores, &m_dmReport.cds_atendimentos, &m_dmReport.cds_interessadoimoveis})
            c->close();
    };
}

TFrm_RelInteressadosRelacao2::~TFrm_RelInteressadosRelacao2() = default;

void TFrm_RelInteressadosRelacao2::DsDataChange()
{
    const QVariant codigo = m_dmReport.cds_interessados.field(QStringLiteral("IN_CODIGO")).value();
    Seguir(m_dmReport.cds_interessadocorretores, "PIC_INTERESSADO", codigo);
    Seguir(m_dmReport.cds_atendimentos, "PAT_INTERESSADO", codigo);
    Seguir(m_dmReport.cds_interessadoimoveis, "PII_INTERESSADO", codigo);
}

TFrm_RelInteressadosRelacao3::TFrm_RelInteressadosRelacao3(QObject *owner, TDMReport &dmReport)
    : TFrm_RelPai(owner, dmReport.DM)
{
    SetDados(dmReport.cds_interessados);
    AdicionarColuna(QStringLiteral("Código"), QStringLiteral("IN_CODIGO"), 0, 50, QStringLiteral("00000"));
    AdicionarColuna(QStringLiteral("Data"), QStringLiteral("IN_DATA"), 52, 70);
    AdicionarColuna(QStringLiteral("Interessado"), QStringLiteral("IN_NOME"), 124, 250);
    AdicionarColuna(QStringLiteral("Fone"), QStringLiteral("IN_FONE"), 376, 85);
    AdicionarColuna(QStringLiteral("Celular"), QStringLiteral("IN_CELULAR"), 463, 90);
    AdicionarColuna(QStringLiteral("Valor Máximo"), QStringLiteral("IN_VALOR_MAX"), 555, 90);
    AdicionarColuna(QStringLiteral("Interesse"), QStringLiteral("INTERESSE"), 647, 70);
}
