/*
 * Lays out three printed reports over one query of prospects. The base layout puts a block of
 * labels and fields on one detail band and takes the band's height from where the block ends. The
 * analytic layout adds pairs of sub-detail bands, a heading and its rows, driven by a static
 * table; it reads those rows for the whole list when printing starts and picks the current
 * prospect's share by IN_CODIGO before the detail prints. The summary layout is a plain set of
 * columns.
 */
#include "prospects/URelInteressadosRelacao.h"

#include "common/data/Cadeia.h"
#include "common/data/UDMReport.h"
#include "common/forms/CadastroPai.h"
#include "platform/report/Elementos.h"
#include "platform/data/SqlQuery.h"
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

void Campo(rel::Banda *banda, qreal x, qreal y, qreal largura, const QString &campo, const QString &formato = {})
{
    auto *t = banda->adicionar<rel::TextoCampo>(QRectF(x, y, largura, 14), campo, formato);
    t->setFonte(Fonte(11));
    // The slots sit side by side, so a field that grew with its text would run into the next
    // label.
    t->setAjustarLargura(false);
}

} // namespace

// The band starts at height 0 because its height is known only after the layout: BlocoInteressado
// gives 88 without the scheduled attendance and 104 with it.
TFrm_RelInteressadosRelacao::TFrm_RelInteressadosRelacao(QObject *owner, TDMReport &dmReport, bool agendamento)
    : TFrm_RelPaiSimples(owner, dmReport.DM)
    , RLDetail(Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 0))
    , m_dmReport(dmReport)
{
    SetDados(dmReport.cds_interessados);
    RLDetail->setBordas(rel::Banda::Base);
    RLDetail->setAltura(BlocoInteressado(agendamento));
}

// Rows are 16 apart, at 4, 20, 36 and 52. The optional attendance row goes at 68 and pushes the
// remarks down to 84. The result is the remarks' top plus 20, their 14 of height and 6 to spare,
// so a row added here has to move y as well.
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

namespace {

// A sub-list: the fields it reads (its key first, then those it prints),
// the statement that reads it and the field that orders each prospect's
// rows.
struct Sublista
{
    const char *titulo;
    QList<rel::Campo> campos;
    std::vector<qreal> larguras;  // of the printed fields, after the key
    const char *de;               // joined to the listed prospects as LI
    const char *ordem;
};

rel::Campo Inteiro(const char *nome)
{
    return {QString::fromLatin1(nome), {}, ds::FieldType::Integer};
}

rel::Campo Texto(const char *nome)
{
    return {QString::fromLatin1(nome), {}, ds::FieldType::String};
}

const Sublista &Sublistas(int i)
{
    // The widths decide how many fields print. Brokers read four fields but have two widths, so
    // CO_CODIGO and CO_NOME print, while the trailing IC_CORRETOR serves the ordering. AT_CODIGO
    // does the same for attendances, whereas II_IMOVEL both prints and orders. A new printed field
    // goes before such a trailing one and needs its own width.
    static const Sublista sublistas[] = {
        {"Corretores",
         {Inteiro("IC_INTERESSADO"), Inteiro("CO_CODIGO"), Texto("CO_NOME"), Inteiro("IC_CORRETOR")},
         {60, 400},
         "join INTERESSADOCORRETORES IC on IC.IC_INTERESSADO = LI.IN_CODIGO "
         "left outer join CORRETOR CO on CO.CO_CODIGO = IC.IC_CORRETOR",
         "IC_CORRETOR"},
        {"Atendimentos Realizados",
         {Inteiro("AT_INTERESSADO"), {QStringLiteral("AT_DATA"), {}, ds::FieldType::Date},
          {QStringLiteral("AT_HORA"), {}, ds::FieldType::Time}, Texto("AT_DESCRICAO"), Inteiro("AT_CODIGO")},
         {80, 60, 560},
         "join ATENDIMENTOS ATD on ATD.AT_INTERESSADO = LI.IN_CODIGO",
         "AT_CODIGO"},
        {"Imóveis Selecionados",
         {Inteiro("II_INTERESSADO"), Inteiro("II_IMOVEL"), Texto("IM_ENDERECO"), Texto("BA_NOME"), Texto("CL_NOME")},
         {60, 300, 150, 190},
         "join INTERESSADOIMOVEIS II on II.II_INTERESSADO = LI.IN_CODIGO "
         "left outer join IMOVEIS IM on IM.IM_CODIGO = II.II_IMOVEL "
         "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
         "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO",
         "II_IMOVEL"},
    };
    return sublistas[i];
}

// Has to match the number of entries in Sublistas, since the loops below use it as their bound and
// index the table directly.
constexpr int QuantasSublistas = 3;

// The sub-list's rows of every prospect the report lists, in one statement
// over the list's own text and parameters; only the list's codes are joined,
// and the list's own order is left out (it would only sort every listed
// prospect's whole row once more).
// Each prospect's rows are put in order here: sorted by the engine, every row
// carried the attendance's text at its full declared length, and that sort
// was most of the report's reading.
void LerSublista(LinhasPorChave &linhas, const Sublista &s, Cadeia &lista)
{
    QStringList colunas;
    for (const rel::Campo &c : s.campos)
        colunas << c.nome;
    SqlQuery q(lista.dst().database());
    // The columns follow campos, key first, the same order in which the row store was declared.
    // They carry no table alias, so their names must be unambiguous among the joined tables.
    q.setSql(QStringLiteral("select ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" from (select LT.IN_CODIGO from (")
             + ControleCadastro::SemOrdem(lista.commandText()) + QStringLiteral(") LT) LI ") + QString::fromLatin1(s.de));
    // The list's text is embedded with its parameter markers, so the same names need the same
    // values here.
    for (const QString &nome : lista.paramNames())
        q.setParam(nome, lista.param(nome));
    linhas.Ler(q);
    linhas.OrdenarPor(QString::fromLatin1(s.ordem));
}

} // namespace

TFrm_RelInteressadosRelacao2::TFrm_RelInteressadosRelacao2(QObject *owner, TDMReport &dmReport)
    : TFrm_RelInteressadosRelacao(owner, dmReport, true)
{
    for (int i = 0; i < QuantasSublistas; ++i) {
        const Sublista &s = Sublistas(i);
        // The heading band gets a one-row source of its own. The bands receive plain pointers, so
        // m_titulos and m_sublistas keep the objects alive; moving a unique_ptr does not change
        // the address already handed over.
        auto titulo = std::make_unique<rel::FonteMemoria>(QList<rel::Campo>{{QStringLiteral("T"), {}, ds::FieldType::String}});
        titulo->adicionar({QString::fromUtf8(s.titulo)});
        rel::Banda *cabecalho = Rep1.adicionarBanda(rel::TipoBanda::SubDetalhe, 18);
        cabecalho->setDados(titulo.get());
        Rotulo(cabecalho, 20, 3, 300, QString::fromUtf8(s.titulo));
        m_titulos.push_back(std::move(titulo));
        auto linhas = std::make_unique<LinhasPorChave>(s.campos);
        rel::Banda *banda = Rep1.adicionarBanda(rel::TipoBanda::SubDetalhe, 15);
        banda->setDados(&linhas->dados());
        qreal x = 20;
        // Index c + 1 skips the key. For the brokers CO_CODIGO gets x 20 and width 56, then
        // CO_NOME x 80 and width 396; the 4 taken off is the gap between columns.
        for (size_t c = 0; c < s.larguras.size(); ++c) {
            Campo(banda, x, 0, s.larguras[c] - 4, s.campos.at(qsizetype(c) + 1).nome);
            x += s.larguras[c];
        }
        m_sublistas.push_back(std::move(linhas));
    }
    RLDetail->antesImprimir = [this](rel::Banda &, bool &) { DsDataChange(); };
    // The handler already set on Rep1 is captured before it is replaced and runs first; if it
    // clears imprimir, the sub-lists are not queried. Reading here uses the list's text and
    // parameters as they stand when printing starts.
    Rep1.antesImprimir = [this, anterior = Rep1.antesImprimir](bool &imprimir) {
        if (anterior)
            anterior(imprimir);
        if (!imprimir)
            return;
        for (int i = 0; i < QuantasSublistas; ++i)
            LerSublista(*m_sublistas[size_t(i)], Sublistas(i), m_dmReport.cds_interessados);
    };
}

TFrm_RelInteressadosRelacao2::~TFrm_RelInteressadosRelacao2() = default;

// Depends on the start handler having filled m_sublistas; the detail band calls it before
// printing, so the sub-detail bands that follow find the right rows.
void TFrm_RelInteressadosRelacao2::DsDataChange()
{
    const QVariant codigo = m_dmReport.cds_interessados.field(QStringLiteral("IN_CODIGO")).value();
    for (const auto &linhas : m_sublistas)
        linhas->Carregar(codigo);
}

// Position and width leave 2 between columns: the first covers 0 to 50 and the next starts at 52.
// Widening one means shifting those after it.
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
