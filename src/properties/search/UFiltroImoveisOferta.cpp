/*
 * Prints the result of the property search in the layout chosen in a dialog. Both output buttons
 * run BtnImprimirClick, which differs between them only in the Visualizar flag, saves the position
 * in the result and calls the method of the checked layout. The plain listings print straight from
 * the search's chain, the two-column one first copies the rows in pairs to a source in memory, and
 * the sheet narrows the report module's own query to one property. The methods hand the finished
 * report to EmitirRelatorio, which passes it to the function held by Emissao.
 */
#include "properties/search/UFiltroImoveisOferta.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/reports/URelPai.h"
#include "platform/report/Elementos.h"
#include "platform/report/FonteDados.h"
#include "platform/ui/Dialogos.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/TratamentoErro.h"
#include "properties/reports/URelImoveisFicha.h"
#include "properties/search/ConsultaRestrita.h"
#include "properties/search/UPesqImoveis.h"

#include <array>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Width the layouts are drawn to: the last columns end there, as in 618 + 100 and 584 + 134.
constexpr qreal Largura = 718;
const QString Titulo = QStringLiteral("Imóveis em Oferta");

// Sized in pixels and not in points, so the size does not depend on the resolution of the device.
QFont fonte(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

rel::Rotulo *rotulo(rel::Banda *banda, qreal x, qreal y, qreal largura, const QString &texto)
{
    auto *r = banda->adicionar<rel::Rotulo>(QRectF(x, y, largura, 14), texto);
    r->setFonte(fonte(10, true));
    return r;
}

rel::TextoCampo *campo(rel::Banda *banda, qreal x, qreal y, qreal largura, const QString &nome, bool direita = false)
{
    auto *t = banda->adicionar<rel::TextoCampo>(QRectF(x, y, largura, 14), nome);
    t->setFonte(fonte(10));
    if (direita)
        t->setAlinhamento(Qt::AlignRight | Qt::AlignVCenter);
    return t;
}

// The cell's fields of the two-column listings, each with a left ("E_")
// and a right ("D_") copy in a row of two properties.
const char *const CamposCelula[] = {"IM_CODIGO",        "IM_TIPO",          "CL_NOME",      "Fones",        "IM_ENDERECO", "BA_NOME",
                                    "IM_QUANTQUARTOS", "IM_VALORESPVENDA", "IM_VALORESPLOCACAO", "IM_DESCRICAO", "IM_OBSERVACAO"};

// A letter other than these three gives an empty string, which the group header tests for before
// it changes its caption.
QString finalidade(const QString &letra)
{
    if (letra == QLatin1String("C"))
        return QStringLiteral("Finalidade: Comercial");
    if (letra == QLatin1String("R"))
        return QStringLiteral("Finalidade: Residencial");
    if (letra == QLatin1String("L"))
        return QStringLiteral("Finalidade: Lazer");
    return {};
}

} // namespace

TFrm_FiltroImoveisOferta::TFrm_FiltroImoveisOferta(TFrmPesquisaImoveis &pesquisa, TDM &dm)
    : QDialog(&pesquisa)
    , m_pesquisa(pesquisa)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_FiltroImoveisOferta"));
    setWindowTitle(QStringLiteral("IMVÓVEIS EM OFERTA - Relatório"));
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Relatório de Imóveis em Oferta"), this);
    QFont grande = titulo->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 3);
    titulo->setFont(grande);
    v->addWidget(titulo);
    auto *nome = new QHBoxLayout;
    nome->addWidget(new QLabel(QStringLiteral("Nome Relatório"), this));
    EdtNomeRel = new QLineEdit(this);
    EdtNomeRel->setObjectName(QStringLiteral("EdtNomeRel"));
    nome->addWidget(EdtNomeRel, 1);
    v->addLayout(nome);
    auto *tipos = new QGroupBox(QStringLiteral(" Tipo"), this);
    auto *grade = new QGridLayout(tipos);
    RGTipo = new QButtonGroup(tipos);
    const char *const itens[] = {"&Normal", "&Simplificado", "&Ficha", "2 &Colunas (8 por página)", "2 Co&lunas (6 por página)", "&Consulta"};
    // The button ids follow the order of the captions and are later compared with Normal, Ficha
    // and the other layout names, so a caption cannot move without its name. The grid fills by
    // column, three rows each: index 4 lands in row 1, column 1.
    for (int i = 0; i < 6; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(itens[i]), tipos);
        RGTipo->addButton(r, i);
        grade->addWidget(r, i % 3, i / 3);
    }
    // The sheet reads the report module's property query.
    RGTipo->button(Ficha)->setEnabled(DMReport != nullptr);
    // Picks just the starting choice. Consulta stays selectable with the setting off, and
    // BtnImprimirClick then answers with a message.
    RGTipo->button(configuracao("CF_OUTROSRAMOS") == QLatin1String("S") ? Consulta : Normal)->setChecked(true);
    v->addWidget(tipos);
    auto *botoes = new QHBoxLayout;
    BtnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    BtnVisualizar->setToolTip(QStringLiteral("Visualiza relatório na tela"));
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setToolTip(QStringLiteral("Imprime relatório"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    BtnFechar->setToolTip(QStringLiteral("Fechar a janela corrente"));
    botoes->addStretch();
    for (QPushButton *b : {BtnVisualizar, BtnImprimir, BtnFechar})
        botoes->addWidget(b);
    v->addLayout(botoes);
    // Visualizar is set before the handler runs, because the layout methods read it when they emit
    // the report. Exceptions are caught here, as they must not pass through Qt's event handling,
    // and after a handled error the flag is still cleared.
    const auto executar = [this](bool visualizar) {
        Visualizar = visualizar;
        try {
            BtnImprimirClick();
        } catch (...) {
            TratarErro(std::current_exception());
        }
        Visualizar = false;
    };
    connect(BtnVisualizar, &QPushButton::clicked, this, [executar] { executar(true); });
    connect(BtnImprimir, &QPushButton::clicked, this, [executar] { executar(false); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFrm_FiltroImoveisOferta::configuracao(const char *coluna) const
{
    // With no Configuracao function installed the answer is an empty string, so the comparisons
    // with "S" fail and the ordinary layouts and names apply.
    return Ambiente().Configuracao ? Ambiente().Configuracao(QString::fromLatin1(coluna)).trimmed() : QString();
}

void TFrm_FiltroImoveisOferta::BtnImprimirClick()
{
    Cadeia &r = m_pesquisa.Resultado();
    if (RGTipo->checkedId() == Consulta && configuracao("CF_OUTROSRAMOS") != QLatin1String("S")) {
        Dialogos::MessageDlg(QStringLiteral("Este Relatório não está disponível."), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    // A closed or empty result ends the click without a message.
    if (!r.isActive() || r.isEmpty())
        return;
    // Printing moves through the same chain the search window shows, so its controls are switched
    // off and the current row is remembered. The guard undoes both on every way out, an exception
    // included, and returns to the row first so that the controls wake up on it.
    r.disableControls();
    const ds::Bookmark atual = r.bookmark();
    const auto volta = qScopeGuard([&r, atual] {
        r.gotoBookmark(atual);
        r.enableControls();
    });
    switch (RGTipo->checkedId()) {
    case Normal:
        listagemNormal();
        break;
    case Simplificado:
        listagemSimplificada();
        break;
    // Both two-column choices share one method, and the flag only changes the height of a line.
    case DuasColunas8:
    case DuasColunas6:
        duasColunas(RGTipo->checkedId() == DuasColunas6);
        break;
    case Ficha:
        ficha();
        break;
    case Consulta:
        consulta();
        break;
    default:
        break;
    }
}

// Holds the one function through which the reports go out and returns it by reference, so
// assigning to the result replaces preview and printing for every dialog of this class. The
// default previews or prints according to the flag.
std::function<void(TFrm_RelPaiSimples &, bool, QWidget *)> &TFrm_FiltroImoveisOferta::Emissao()
{
    static std::function<void(TFrm_RelPaiSimples &, bool, QWidget *)> emissao = [](TFrm_RelPaiSimples &r, bool visualizar, QWidget *dono) {
        if (visualizar)
            r.Visualizar(dono);
        else
            r.Imprimir(dono);
    };
    return emissao;
}

void TFrm_FiltroImoveisOferta::EmitirRelatorio(TFrm_RelPaiSimples &relatorio, bool visualizar)
{
    Emissao()(relatorio, visualizar, this);
}

void TFrm_FiltroImoveisOferta::listagemNormal()
{
    TFrm_RelPaiSimples relatorio(this, m_dm);
    relatorio.SetTitulo(Titulo);
    relatorio.LblDescr->setVisible(false);
    relatorio.SetDados(m_pesquisa.Resultado());
    rel::Banda *d = relatorio.Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 66);
    d->setBordas(rel::Banda::Base);
    // Caption, its left, line, width, then the field and its width beside it.
    const struct {
        const char *rotulo;
        qreal x, y, largura;
        const char *campo;
        qreal larguraCampo;
    } linhas[] = {
        {"Imóvel", 0, 2, 45, "IM_CODIGO", 45},          {"Tipo", 95, 2, 30, "IM_TIPO", 25},
        {"Proprietário", 155, 2, 70, "CL_NOME", 200},   {"Valor Locação", 560, 2, 79, "IM_VALORESPLOCACAO", 78},
        {"Endereço", 0, 18, 55, "IM_ENDERECO", 300},    {"Cidade", 360, 18, 40, "CI_NOME", 150},
        {"Valor Venda", 560, 18, 79, "IM_VALORESPVENDA", 78}, {"Dorm", 0, 34, 35, "IM_QUANTQUARTOS", 30},
        {"Fone (Res/Com/Cel)", 70, 34, 115, "Fones", 200}, {"Bairro", 390, 34, 40, "BA_NOME", 200},
    };
    // A field starts one unit after its caption: "Valor Locação" at 560 with width 79 puts its
    // field at 640, and 78 more reach the right edge at 718. Fields whose name begins with
    // IM_VALOR are aligned right.
    for (const auto &l : linhas) {
        rotulo(d, l.x, l.y, l.largura, QString::fromUtf8(l.rotulo));
        campo(d, l.x + l.largura + 1, l.y, l.larguraCampo, QString::fromLatin1(l.campo), QLatin1String(l.campo).startsWith(QLatin1String("IM_VALOR")));
    }
    rotulo(d, 0, 50, 80, QStringLiteral("Observações"));
    // Starts one unit after the caption, like the other fields, and runs to the edge: 81 + 637 =
    // 718.
    auto *obs = d->adicionar<rel::Memo>(QRectF(81, 50, 637, 14));
    obs->setCampo(QStringLiteral("IM_OBSERVACAO"));
    obs->setFonte(fonte(10));
    EmitirRelatorio(relatorio, Visualizar);
}

// One line a property; the purpose keeps the values it deals in.
void TFrm_FiltroImoveisOferta::listagemSimplificada()
{
    TFrm_RelPaiSimples relatorio(this, m_dm);
    relatorio.SetTitulo(Titulo);
    relatorio.LblDescr->setVisible(false);
    relatorio.SetDados(m_pesquisa.Resultado());
    // The configured name replaces "Imóvel" only when the flag is "S" and the name is not blank,
    // so the column never prints without a title.
    const QString nomeImovel = configuracao("CF_OUTROSRAMOS") == QLatin1String("S") && !configuracao("CF_OUTROSRAMOS_NOME").isEmpty()
                                   ? configuracao("CF_OUTROSRAMOS_NOME")
                                   : QStringLiteral("Imóvel");
    rel::Banda *titulos = relatorio.Rep1.adicionarBanda(rel::TipoBanda::CabecalhoColunas, 32);
    titulos->setBordas(rel::Banda::Base);
    rel::Banda *d = relatorio.Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 32);
    const struct {
        const char *titulo;
        const char *campo;
        qreal x, largura;
    } colunas[] = {{"", "IM_CODIGO", 0, 45},  {"Tipo", "IM_TIPO", 48, 30},      {"Dorm", "IM_QUANTQUARTOS", 80, 35},
                   {"Endereço", "IM_ENDERECO", 118, 250}, {"Bairro", "BA_NOME", 370, 120}, {"Cidade", "CI_NOME", 492, 120}};
    for (const auto &c : colunas) {
        // An empty title in the table marks the column that is headed by nomeImovel.
        rotulo(titulos, c.x, 2, c.largura, *c.titulo ? QString::fromUtf8(c.titulo) : nomeImovel);
        campo(d, c.x, 2, c.largura, QString::fromLatin1(c.campo));
    }
    auto *tituloLocacao = rotulo(titulos, 618, 2, 100, QStringLiteral("Valor Locação"));
    auto *locacao = campo(d, 618, 2, 100, QStringLiteral("IM_VALORESPLOCACAO"), true);
    auto *tituloVenda = rotulo(titulos, 618, 16, 100, QStringLiteral("Valor Venda"));
    auto *venda = campo(d, 618, 16, 100, QStringLiteral("IM_VALORESPVENDA"), true);
    // Ids 0 and 1 of the search's purpose group mean sale and rental, as the captions in
    // duasColunas show; other ids keep both values.
    const int para = m_pesquisa.RGPara->checkedId();
    // For sales the rental pair is hidden and the sale pair moves up from the second line into its
    // place.
    if (para == 0) {
        tituloLocacao->setVisible(false);
        locacao->setVisible(false);
        tituloVenda->setArea(QRectF(618, 1, 100, 14));
        venda->setArea(QRectF(618, 0, 100, 14));
    } else if (para == 1) {
        tituloVenda->setVisible(false);
        venda->setVisible(false);
    }
    EmitirRelatorio(relatorio, Visualizar);
}

// Two properties to a line, grouped by purpose, each purpose on its own pages.
void TFrm_FiltroImoveisOferta::duasColunas(bool seisPorPagina)
{
    Cadeia &r = m_pesquisa.Resultado();
    // Pairing and the report group both need the rows of one purpose to be adjacent; within a
    // purpose the order is district, then code.
    r.setIndexFieldNames(QStringLiteral("IM_FINALIDADE;BA_NOME;IM_CODIGO"));
    // Puts the code order back on every way out. This guard ends with the method, so the order is
    // restored before the guard in BtnImprimirClick goes back to the saved row.
    const auto ordemCodigo = qScopeGuard([&r] { r.setIndexFieldNames(QStringLiteral("IM_CODIGO")); });
    // A line holds its purpose, the number of properties on it and both halves.
    QList<rel::Campo> campos{{QStringLiteral("IM_FINALIDADE"), {}}, {QStringLiteral("QUANTIDADE"), {}}};
    // The columns must come in the order in which the loop below appends values: purpose,
    // quantity, 11 left fields, 11 right fields, 24 in all.
    for (const char *lado : {"E_", "D_"})
        for (const char *c : CamposCelula)
            campos.append({QString::fromLatin1(lado) + QString::fromLatin1(c), {}});
    rel::FonteMemoria pares(campos);
    const qsizetype celula = qsizetype(std::size(CamposCelula));
    QVariantList linha;
    // Ends a line. The quantity comes from the cells filled so far, so it has to be worked out
    // before the padding: 13 values give (13 - 2) / 11 = 1 and 24 give 2. A half line is then
    // filled up with null values to the full 24 columns.
    const auto fechar = [&] {
        linha[1] = (linha.size() - 2) / celula;
        while (linha.size() < campos.size())
            linha.append(QVariant());
        pares.adicionar(linha);
        linha.clear();
    };
    // A line is closed before the next property goes in, when the purpose changes or both halves
    // are taken. Purposes R, R, R, C give three lines: R with 2, R with 1 and C with 1.
    for (r.first(); !r.eof(); r.next()) {
        const QString letra = r.field(QStringLiteral("IM_FINALIDADE")).asString().trimmed();
        if (!linha.isEmpty() && (linha.first().toString() != letra || linha.size() >= 2 + 2 * celula))
            fechar();
        if (linha.isEmpty())
            linha << letra << 0;
        // Takes the display text, so the values are paired in the form the chain shows them and
        // not as raw numbers.
        for (const char *c : CamposCelula)
            linha.append(r.field(QString::fromLatin1(c)).displayText());
    }
    // The last line is still open when the loop ends, whether it holds one property or two.
    if (!linha.isEmpty())
        fechar();

    TFrm_RelPaiSimples relatorio(this, m_dm);
    relatorio.SetTitulo(Titulo);
    const int para = m_pesquisa.RGPara->checkedId();
    relatorio.LblDescr->setTexto(para == 0   ? QStringLiteral("Imóveis para Venda")
                           : para == 1 ? QStringLiteral("Imóveis para Locação")
                                       : QStringLiteral("Imóveis para Venda e Locação"));
    auto *nomeRel = relatorio.RLBand1->adicionar<rel::Rotulo>(QRectF(Largura - 300, 34, 300, 16), EdtNomeRel->text());
    nomeRel->setAlinhamento(Qt::AlignRight | Qt::AlignVCenter);
    nomeRel->setFonte(fonte(12, true));
    // pares is declared before relatorio, so the report that reads from it is destroyed first.
    relatorio.Rep1.setDados(&pares);
    // The total counts properties, two to most lines.
    rel::Agregado *contagem = nullptr;
    // Finds the first aggregate in the base form's closing band, which serves as the model for the
    // new total.
    for (const auto &e : relatorio.RLBand3->elementos())
        if (!contagem)
            contagem = dynamic_cast<rel::Agregado *>(e.get());
    if (contagem) {
        contagem->setVisible(false);
        // Takes the place and font of the hidden count. For lines holding 2, 1 and 1 properties
        // the sum prints 4, where a count of lines would print 3.
        auto *soma = relatorio.RLBand3->adicionar<rel::Agregado>(contagem->area(), rel::Agregado::Funcao::Soma, QStringLiteral("QUANTIDADE"),
                                                                 QStringLiteral("0"));
        if (const auto f = contagem->fonte())
            soma->setFonte(*f);
    }
    rel::Grupo *grupo = relatorio.Rep1.adicionarGrupo(QStringLiteral("IM_FINALIDADE"));
    grupo->quebraPagina = true;
    rel::Banda *cabecalho = grupo->adicionarCabecalho(24);
    auto *titulo = cabecalho->adicionar<rel::Rotulo>(QRectF(0, 4, 400, 16), QStringLiteral("Finalidade:"));
    titulo->setFonte(fonte(13, true));
    cabecalho->antesImprimir = [titulo, &pares](rel::Banda &, bool &) {
        if (const QString texto = finalidade(pares.texto(QStringLiteral("IM_FINALIDADE"))); !texto.isEmpty())
            titulo->setTexto(texto);
    };
    // Three lines of 300 or four of 225 both come to 900 units, which gives the six or eight
    // properties to a page that the choices name.
    const qreal altura = seisPorPagina ? 300 : 225;
    rel::Banda *d = relatorio.Rep1.adicionarBanda(rel::TipoBanda::Detalhe, altura);
    d->setBordas(rel::Banda::Base);
    for (int lado = 0; lado < 2; ++lado) {
        // The left half runs from 0 to 351. The right one starts at 359 + 4 = 363 and ends at 714,
        // which leaves a gap of 12 between them.
        const qreal x = lado * (Largura / 2 + 4);
        const qreal w = Largura / 2 - 8;
        const QString p = lado ? QStringLiteral("D_") : QStringLiteral("E_");
        campo(d, x, 2, 60, p + QStringLiteral("IM_CODIGO"))->setFonte(fonte(11, true));
        campo(d, x + 62, 2, 30, p + QStringLiteral("IM_TIPO"));
        campo(d, x, 18, w / 2, p + QStringLiteral("CL_NOME"));
        campo(d, x + w / 2, 18, w / 2, p + QStringLiteral("Fones"));
        campo(d, x, 34, w, p + QStringLiteral("IM_ENDERECO"));
        campo(d, x, 50, w / 2, p + QStringLiteral("BA_NOME"));
        auto *rotuloDorm = rotulo(d, x + w / 2, 50, 40, QStringLiteral("Dorm.:"));
        campo(d, x + w / 2 + 40, 50, 30, p + QStringLiteral("IM_QUANTQUARTOS"));
        auto *rotuloVenda = rotulo(d, x, 66, 45, QStringLiteral("Venda:"));
        auto *venda = campo(d, x + 46, 66, 100, p + QStringLiteral("IM_VALORESPVENDA"));
        auto *rotuloLocacao = rotulo(d, x + w / 2, 66, 55, QStringLiteral("Locação:"));
        auto *locacao = campo(d, x + w / 2 + 56, 66, 100, p + QStringLiteral("IM_VALORESPLOCACAO"));
        // A search for rentals hides the sale pair, one for sales hides the rental pair, and any
        // other choice shows both.
        rotuloVenda->setVisible(para != 1);
        venda->setVisible(para != 1);
        rotuloLocacao->setVisible(para != 0);
        locacao->setVisible(para != 0);
        // The hook is set in the second pass, when the three captions are those of the right half.
        // The left half needs none, since a line is not started without a property. Captions are
        // fixed text and would print beside the empty fields.
        if (lado == 1)
            // The right half of a purpose's last, odd line stays blank.
            d->antesImprimir = [&pares, para, rotulos = std::array{rotuloDorm, rotuloVenda, rotuloLocacao}](rel::Banda &, bool &) {
                // An empty code in the right half marks a line that was padded when it was closed.
                const bool ocupada = !pares.texto(QStringLiteral("D_IM_CODIGO")).isEmpty();
                rotulos[0]->setVisible(ocupada);
                // The purpose is tested again, because showing the caption for an occupied half
                // would otherwise bring back the one hidden above.
                rotulos[1]->setVisible(ocupada && para != 1);
                rotulos[2]->setVisible(ocupada && para != 0);
            };
        // The two memos share the height below y 84. At 300 each gets 105, and the second runs
        // from 191 to 296; at 225 each gets 67.5, and the second ends at 221.
        const qreal memo = (altura - 90) / 2;
        for (const auto &[nome, y] : {std::pair{"IM_DESCRICAO", 84.0}, {"IM_OBSERVACAO", 86.0 + memo}}) {
            auto *m = d->adicionar<rel::Memo>(QRectF(x, y, w, memo));
            m->setCampo(p + QString::fromLatin1(nome));
            // Long texts must not stretch the memo, or the line would outgrow the height on which
            // the number per page depends.
            m->setExpandir(false);
            m->setFonte(fonte(9));
        }
    }
    EmitirRelatorio(relatorio, Visualizar);
}

// The selected property's sheet for a client, from the report module's
// property query narrowed to its code; the query is given back afterwards.
void TFrm_FiltroImoveisOferta::ficha()
{
    // The constructor disables this choice when there is no report module; the test also keeps the
    // lines below from using a null pointer.
    if (!DMReport)
        return;
    Cadeia &imoveis = DMReport->cds_imoveisrel;
    // Takes the code from the search's current row, which BtnImprimirClick has not moved. The
    // object opens the narrowed chain and is declared before the report, so the report is gone by
    // the time the chain gets its own query back.
    const ConsultaRestrita doImovel(imoveis, QStringLiteral("IM.IM_CODIGO = :PFICHA_IMOVEL"),
                                    {{QStringLiteral("PFICHA_IMOVEL"), m_pesquisa.Resultado().field(QStringLiteral("IM_CODIGO")).asInteger()}});
    OpcoesFicha opcoes;
    opcoes.ocultarOutros = true;
    // In the ordinary line of business nomeEntidade keeps the default that OpcoesFicha gives it.
    if (configuracao("CF_OUTROSRAMOS") == QLatin1String("S"))
        opcoes.nomeEntidade = configuracao("CF_OUTROSRAMOS_NOME");
    TFrm_RelImoveisFicha relatorio(this, DMReport->DM, imoveis, opcoes);
    relatorio.SetTitulo(opcoes.titulo);
    relatorio.SetDados(imoveis);
    EmitirRelatorio(relatorio, Visualizar);
}

// Prints general property fields under captions of the other line of business: IM_REFERENCIA as
// "Area M²", IM_INSCRIMOB2 as "Comprimento", IM_INSCRIMOB3 as "Altura". The table below is the one
// place that ties each caption to its field, so a change to either belongs there.
void TFrm_FiltroImoveisOferta::consulta()
{
    TFrm_RelPaiSimples relatorio(this, m_dm);
    relatorio.SetTitulo(Titulo);
    relatorio.LblDescr->setVisible(false);
    relatorio.SetDados(m_pesquisa.Resultado());
    rel::Banda *titulos = relatorio.Rep1.adicionarBanda(rel::TipoBanda::CabecalhoColunas, 18);
    titulos->setBordas(rel::Banda::Base);
    rel::Banda *d = relatorio.Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 18);
    const struct {
        const char *titulo;
        const char *campo;
        qreal x, largura;
    } colunas[] = {{"Box", "IM_CODIGO", 0, 50},           {"Corredor", "IM_ENDERECO", 52, 160},  {"Andar", "IM_ENDERECOCOMPL", 214, 70},
                   {"Area M²", "IM_REFERENCIA", 286, 70}, {"Area M³", "IM_REFERENCIA_2", 358, 70}, {"Comprimento", "IM_INSCRIMOB2", 430, 80},
                   {"Altura", "IM_INSCRIMOB3", 512, 70},  {"Valor Locação", "IM_VALORESPLOCACAO", 584, 134}};
    // Title and field take the same left edge and width from the table, which keeps the two bands
    // aligned; only the rental value is set to the right.
    for (const auto &c : colunas) {
        rotulo(titulos, c.x, 2, c.largura, QString::fromUtf8(c.titulo));
        campo(d, c.x, 2, c.largura, QString::fromLatin1(c.campo), QLatin1String(c.campo) == QLatin1String("IM_VALORESPLOCACAO"));
    }
    EmitirRelatorio(relatorio, Visualizar);
}
