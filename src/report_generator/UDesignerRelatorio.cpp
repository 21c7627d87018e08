/*
 * Edits a report template held in m_modelo through a tree of its parts, a table of editors for the
 * current node and a drawn preview. Tree nodes carry index paths and editors carry closures over
 * template fields, so structural changes are followed by montarArvore, which rebuilds both.
 * Changes go through alterado, which marks the template unsaved, drops cached query rows and
 * restarts the preview timer. AtualizarPrevia draws from a copy; a query without cached rows is
 * thrown out of the generation, run on its own thread, stored by consultaPreviaTerminada, and the
 * drawing starts again. Gravar validates and writes the file.
 */
#include "report_generator/UDesignerRelatorio.h"

#include "platform/report/Documento.h"
#include "platform/report/FonteDados.h"
#include "platform/ui/Dialogos.h"
#include "report_generator/EsperaConsultaJanela.h"
#include "user_reports/ArquivosRelatorio.h"
#include "user_reports/ConsultasRelatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace relusr;

namespace {

// Stored as a number at the head of each node's path. Conjunto, Consulta and Grupo index their own
// template list; Pasta marks a heading, which has no properties and can be neither moved nor
// deleted.
enum class TipoNo { Pagina, Conjunto, Consulta, Grupo, Banda, Objeto, Pasta };

// The parts of a group: its own properties, its header band, its footer.
enum Parte { Solta = 0, Cabecalho = 1, Rodape = 2 };

// Feeds both the "Banda" menu, in this order, and the tree labels. No() finds nodes by label, so
// changing a name here changes the paths it accepts.
const std::pair<TipoBandaModelo, const char *> NomesBandas[] = {
    {TipoBandaModelo::Titulo, "Título"},
    {TipoBandaModelo::CabecalhoPagina, "Cabeçalho de página"},
    {TipoBandaModelo::CabecalhoColunas, "Cabeçalho de colunas"},
    {TipoBandaModelo::Dados, "Dados"},
    {TipoBandaModelo::Detalhe, "Detalhe"},
    {TipoBandaModelo::Resumo, "Resumo"},
    {TipoBandaModelo::RodapePagina, "Rodapé de página"},
};

// Besides the menu and the tree labels, these names are the starting content of new text objects.
const std::pair<TipoObjeto, const char *> NomesObjetos[] = {
    {TipoObjeto::Texto, "Texto"},         {TipoObjeto::Campo, "Campo"},       {TipoObjeto::Memo, "Memo"},
    {TipoObjeto::TextoRico, "Texto rico"}, {TipoObjeto::Linha, "Linha"},      {TipoObjeto::Retangulo, "Retângulo"},
    {TipoObjeto::Imagem, "Imagem"},       {TipoObjeto::Marcacao, "Marcação"}, {TipoObjeto::Pagina, "Página"},
    {TipoObjeto::Data, "Data"},           {TipoObjeto::Soma, "Soma"},         {TipoObjeto::Contagem, "Contagem"},
    {TipoObjeto::Media, "Média"},
};

// Linear search of one of the name tables. A type missing from the table gives an empty name
// instead of failing, so a new type needs its entry there too.
template<class T, size_t N>
QString Nome(const std::pair<T, const char *> (&tabela)[N], T tipo)
{
    for (const auto &[t, nome] : tabela) {
        if (t == tipo)
            return QString::fromUtf8(nome);
    }
    return {};
}

// Types whose "texto" is prose that may contain expressions; it is edited as "Texto" and parsed by
// TextoComExpressoes.
bool TemTexto(TipoObjeto t)
{
    return t == TipoObjeto::Texto || t == TipoObjeto::Memo || t == TipoObjeto::TextoRico;
}

// Types that keep a single expression in the same "texto" field; it is edited as "Expressão" and
// parsed whole. No type is in both this set and that of TemTexto.
bool TemExpressao(TipoObjeto t)
{
    return t == TipoObjeto::Campo || t == TipoObjeto::Marcacao || t == TipoObjeto::Imagem;
}

// Totals read "campo" instead of "texto", and their column is checked against the data band's
// dataset.
bool Agregado(TipoObjeto t)
{
    return t == TipoObjeto::Soma || t == TipoObjeto::Contagem || t == TipoObjeto::Media;
}

QString RotuloObjeto(const ObjetoModelo &o)
{
    // The summary comes from whichever field the type uses, with the label as last resort. A text
    // of 45 characters is cut to 40 plus an ellipsis; a Memo with no text is shown as plain
    // "Memo".
    QString resumo = TemTexto(o.tipo) || TemExpressao(o.tipo) ? o.texto : Agregado(o.tipo) ? o.campo : o.rotulo;
    resumo.replace(u'\n', u' ');
    if (resumo.size() > 40)
        resumo = resumo.left(40) + QStringLiteral("…");
    return resumo.isEmpty() ? Nome(NomesObjetos, o.tipo) : Nome(NomesObjetos, o.tipo) + QStringLiteral(": ") + resumo;
}

// Where a node of the tree points in the template.
QList<int> Ref(TipoNo no, int a = -1, int b = -1, int c = -1, int d = -1)
{
    // The order must match Referencia::De. The second object of the first band outside the groups
    // is {Objeto, -1, Solta, 0, 1}, the first object of the first group's footer {Objeto, 0,
    // Rodape, -1, 0}.
    return {int(no), a, b, c, d};
}

} // namespace

// A node's path decoded from its item data. It holds positions, not identities, so it is good only
// while the template's lists keep the order they had when the tree was built.
struct TFrm_DesignerRelatorio::Referencia
{
    TipoNo no = TipoNo::Pasta;
    int a = -1;  // dataset, query or group; the band's group (-1: a band of its own)
    int b = -1;  // the band's part (Parte)
    int c = -1;  // the band among the template's bands
    int d = -1;  // the object

    static Referencia De(const QVariant &dados)
    {
        const QList<int> l = dados.value<QList<int>>();
        // Data that is not a full path decodes as Pasta, the kind for which the other methods do
        // nothing.
        if (l.size() != 5)
            return {};
        return {TipoNo(l.at(0)), l.at(1), l.at(2), l.at(3), l.at(4)};
    }
};

// One row of the property table. The two closures work on the template field itself, so copies of
// this struct still read and write the same field; "escolhas" matters only to Tipo::Escolha.
struct TFrm_DesignerRelatorio::Propriedade
{
    // Picks the editor widget and, for the kinds edited as a line of text, which check runs while
    // the user types.
    enum class Tipo { Texto, Numero, Booleano, Escolha, Expressao, TextoComExpressoes, CampoTotal };
    QString nome;
    Tipo tipo;
    std::function<QVariant()> ler;
    std::function<void(const QVariant &)> gravar;
    QStringList escolhas = {};
};

// Builds the widgets and connects them, but reads no template: the tree stays empty until Carregar
// succeeds.
TFrm_DesignerRelatorio::TFrm_DesignerRelatorio(const QString &caminho, const ConjuntosRelatorio &conjuntos,
                                               const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent)
    , m_caminho(caminho)
    , m_conjuntos(conjuntos)
    , m_db(db)
    , m_anexo(std::make_unique<AnexoRelatorios>(db))
{
    setObjectName(QStringLiteral("Frm_DesignerRelatorio"));
    Arvore = new QTreeWidget(this);
    Arvore->setObjectName(QStringLiteral("Arvore"));
    Arvore->setHeaderHidden(true);
    Propriedades = new QTableWidget(0, 2, this);
    Propriedades->setObjectName(QStringLiteral("Propriedades"));
    Propriedades->setHorizontalHeaderLabels({QStringLiteral("Propriedade"), QStringLiteral("Valor")});
    Propriedades->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Propriedades->verticalHeader()->hide();
    Propriedades->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LblErro = new QLabel(this);
    LblErro->setObjectName(QStringLiteral("LblErro"));
    LblErro->setStyleSheet(QStringLiteral("color: #b00000"));
    LblErro->setWordWrap(true);
    Previa = new QLabel(this);
    Previa->setObjectName(QStringLiteral("Previa"));
    Previa->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto *rolagem = new QScrollArea(this);
    rolagem->setWidget(Previa);
    rolagem->setWidgetResizable(true);
    rolagem->setBackgroundRole(QPalette::Dark);
    LblPrevia = new QLabel(this);
    LblPrevia->setObjectName(QStringLiteral("LblPrevia"));
    SpnPagina = new QSpinBox(this);
    SpnPagina->setObjectName(QStringLiteral("SpnPagina"));
    SpnPagina->setPrefix(QStringLiteral("Página "));
    SpnPagina->setMinimum(1);

    auto botao = [this](const char *texto, const char *nome) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        // Push buttons in a QDialog are auto-default, so Enter in a property's line edit would
        // otherwise press one of them.
        b->setAutoDefault(false);
        return b;
    };
    BtnIncluir = botao("&Incluir", "BtnIncluir");
    BtnExcluir = botao("E&xcluir", "BtnExcluir");
    BtnSubir = botao("S&ubir", "BtnSubir");
    BtnDescer = botao("D&escer", "BtnDescer");
    BtnGravar = botao("&Gravar", "BtnGravar");
    BtnSair = botao("&Sair", "BtnSair");
    MenuIncluir = new QMenu(this);
    MenuIncluir->setObjectName(QStringLiteral("MenuIncluir"));
    QMenu *bandas = MenuIncluir->addMenu(QStringLiteral("Banda"));
    for (const auto &[tipo, nome] : NomesBandas) {
        QAction *acao = bandas->addAction(QString::fromUtf8(nome));
        connect(acao, &QAction::triggered, this, [this, t = tipo] { incluirBanda(t); });
        // Kept so that montarArvore can disable it while the template already has its data band.
        if (tipo == TipoBandaModelo::Dados)
            m_acaoDados = acao;
    }
    QMenu *objetos = MenuIncluir->addMenu(QStringLiteral("Objeto"));
    for (const auto &[tipo, nome] : NomesObjetos)
        connect(objetos->addAction(QString::fromUtf8(nome)), &QAction::triggered, this, [this, t = tipo] { incluirObjeto(t); });
    connect(MenuIncluir->addAction(QStringLiteral("Conjunto de dados")), &QAction::triggered, this, &TFrm_DesignerRelatorio::incluirConjunto);
    connect(MenuIncluir->addAction(QStringLiteral("Consulta")), &QAction::triggered, this, &TFrm_DesignerRelatorio::incluirConsulta);
    connect(MenuIncluir->addAction(QStringLiteral("Grupo")), &QAction::triggered, this, &TFrm_DesignerRelatorio::incluirGrupo);
    BtnIncluir->setMenu(MenuIncluir);

    auto *esquerda = new QWidget(this);
    auto *ve = new QVBoxLayout(esquerda);
    ve->setContentsMargins(0, 0, 0, 0);
    ve->addWidget(Arvore, 1);
    auto *edicao = new QHBoxLayout;
    for (QPushButton *b : {BtnIncluir, BtnExcluir, BtnSubir, BtnDescer})
        edicao->addWidget(b);
    ve->addLayout(edicao);
    ve->addWidget(Propriedades, 1);
    ve->addWidget(LblErro);
    auto *direita = new QWidget(this);
    auto *vd = new QVBoxLayout(direita);
    vd->setContentsMargins(0, 0, 0, 0);
    auto *topo = new QHBoxLayout;
    topo->addWidget(LblPrevia, 1);
    topo->addWidget(SpnPagina);
    vd->addLayout(topo);
    vd->addWidget(rolagem, 1);
    auto *divisor = new QSplitter(this);
    divisor->addWidget(esquerda);
    divisor->addWidget(direita);
    divisor->setSizes({430, 820});
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnSair);
    auto *v = new QVBoxLayout(this);
    v->addWidget(divisor, 1);
    v->addLayout(botoes);

    m_relogioPrevia = new QTimer(this);
    m_relogioPrevia->setSingleShot(true);
    // alterado restarts this single-shot timer at each change, so a burst of typing is drawn once:
    // keys at 0, 100 and 200 ms give one preview at about 500 ms.
    m_relogioPrevia->setInterval(300);
    connect(m_relogioPrevia, &QTimer::timeout, this, &TFrm_DesignerRelatorio::AtualizarPrevia);
    connect(Arvore, &QTreeWidget::currentItemChanged, this, &TFrm_DesignerRelatorio::mostrarPropriedades);
    // Turning the page redraws at once, without the timer; the queries' rows then come from the
    // cache.
    connect(SpnPagina, &QSpinBox::valueChanged, this, &TFrm_DesignerRelatorio::AtualizarPrevia);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrm_DesignerRelatorio::excluir);
    connect(BtnSubir, &QPushButton::clicked, this, [this] { mover(-1); });
    connect(BtnDescer, &QPushButton::clicked, this, [this] { mover(1); });
    connect(BtnGravar, &QPushButton::clicked, this, &TFrm_DesignerRelatorio::Gravar);
    // Goes through reject, as Esc and the title bar do, so the question about unsaved changes is
    // asked in all three cases.
    connect(BtnSair, &QPushButton::clicked, this, &TFrm_DesignerRelatorio::reject);
    resize(1300, 720);
}

TFrm_DesignerRelatorio::~TFrm_DesignerRelatorio()
{
    // The run was given *m_anexo, so it is ended here, while all members still exist, whatever
    // order they are declared in.
    m_fioPrevia.reset();
}

// On failure it shows the reason, returns false and leaves the template as it was. On success it
// fills the tree and draws directly, without alterado, so a template just opened does not count as
// changed.
bool TFrm_DesignerRelatorio::Carregar()
{
    Carregado c = CarregarRelatorio(m_caminho);
    if (!c.modelo) {
        Dialogos::MessageBox(c.erro, QStringLiteral("Informação"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return false;
    }
    m_modelo = *c.modelo;
    setWindowTitle(QStringLiteral("Velq - Formato do Relatório - ") + QFileInfo(m_caminho).fileName());
    montarArvore();
    AtualizarPrevia();
    return true;
}

// Rebuilds the tree from the template, then selects the node whose path equals "selecao", or the
// one that was current if none is given. When no node has that path, the page node is selected.
// The property table is rebuilt as well, because its closures may refer to items that have moved.
void TFrm_DesignerRelatorio::montarArvore(const QList<int> &selecao)
{
    // Read before the tree is cleared, since the current item is deleted with the others.
    const QList<int> manter = selecao.isEmpty() && Arvore->currentItem()
                                  ? Arvore->currentItem()->data(0, Qt::UserRole).value<QList<int>>()
                                  : selecao;
    // Without this, clearing and refilling would emit currentItemChanged and build property
    // editors for a half-built tree.
    Arvore->blockSignals(true);
    Arvore->clear();
    auto item = [](QTreeWidgetItem *pai, const QString &texto, const QList<int> &ref) {
        auto *i = new QTreeWidgetItem(pai, QStringList{texto});
        i->setData(0, Qt::UserRole, QVariant::fromValue(ref));
        return i;
    };
    auto raiz = [this](const QString &texto, const QList<int> &ref) {
        auto *i = new QTreeWidgetItem(Arvore, QStringList{texto});
        i->setData(0, Qt::UserRole, QVariant::fromValue(ref));
        QFont f = i->font(0);
        f.setBold(true);
        i->setFont(0, f);
        return i;
    };
    raiz(QStringLiteral("Página"), Ref(TipoNo::Pagina));
    QTreeWidgetItem *conjuntos = raiz(QStringLiteral("Conjuntos"), Ref(TipoNo::Pasta));
    for (int i = 0; i < m_modelo.conjuntos.size(); ++i)
        item(conjuntos, m_modelo.conjuntos.at(i), Ref(TipoNo::Conjunto, i));
    QTreeWidgetItem *consultas = raiz(QStringLiteral("Consultas"), Ref(TipoNo::Pasta));
    for (int i = 0; i < m_modelo.consultas.size(); ++i)
        item(consultas, m_modelo.consultas.at(i).nome, Ref(TipoNo::Consulta, i));
    // Adds a band's objects with the band's own address in their paths: bands of a group pass the
    // group and part with band index -1, the others pass group -1 and their index. banda() relies
    // on that difference.
    auto objetos = [&](QTreeWidgetItem *pai, const BandaModelo &b, int g, int parte, int indice) {
        for (int j = 0; j < b.objetos.size(); ++j)
            item(pai, RotuloObjeto(b.objetos.at(j)), Ref(TipoNo::Objeto, g, parte, indice, j));
    };
    QTreeWidgetItem *grupos = raiz(QStringLiteral("Grupos"), Ref(TipoNo::Pasta));
    for (int i = 0; i < m_modelo.grupos.size(); ++i) {
        const GrupoModelo &g = m_modelo.grupos.at(i);
        QTreeWidgetItem *grupo = item(grupos, QStringLiteral("Grupo: ") + g.expressao, Ref(TipoNo::Grupo, i));
        objetos(item(grupo, QStringLiteral("Cabeçalho"), Ref(TipoNo::Banda, i, Cabecalho)), g.cabecalho, i, Cabecalho, -1);
        objetos(item(grupo, QStringLiteral("Rodapé"), Ref(TipoNo::Banda, i, Rodape)), g.rodape, i, Rodape, -1);
    }
    QTreeWidgetItem *bandas = raiz(QStringLiteral("Bandas"), Ref(TipoNo::Pasta));
    for (int i = 0; i < m_modelo.bandas.size(); ++i) {
        const BandaModelo &b = m_modelo.bandas.at(i);
        QString rotulo = Nome(NomesBandas, b.tipo);
        if (!b.conjunto.isEmpty())
            rotulo += QStringLiteral(": ") + b.conjunto;
        objetos(item(bandas, rotulo, Ref(TipoNo::Banda, -1, Solta, i)), b, -1, Solta, i);
    }
    Arvore->expandAll();
    Arvore->blockSignals(false);
    QTreeWidgetItem *escolhido = Arvore->topLevelItem(0);
    for (QTreeWidgetItemIterator it(Arvore); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).value<QList<int>>() == manter)
            escolhido = *it;
    }
    Arvore->setCurrentItem(escolhido);
    mostrarPropriedades();
    // Each structural change ends here, so the menu entry follows both the inclusion and the
    // removal of the data band.
    m_acaoDados->setEnabled(!temBandaDados());
}

// Walks down one label per step and takes the first sibling that matches, either whole or up to
// the ": " of its summary, so {"Bandas", "Dados"} finds a node labelled "Dados: X". A step without
// a match gives null, as does an empty path.
QTreeWidgetItem *TFrm_DesignerRelatorio::No(const QStringList &caminho) const
{
    QTreeWidgetItem *atual = nullptr;
    for (const QString &texto : caminho) {
        QTreeWidgetItem *achado = nullptr;
        const int total = atual ? atual->childCount() : Arvore->topLevelItemCount();
        for (int i = 0; i < total && !achado; ++i) {
            QTreeWidgetItem *filho = atual ? atual->child(i) : Arvore->topLevelItem(i);
            if (filho->text(0) == texto || filho->text(0).startsWith(texto + QStringLiteral(": ")))
                achado = filho;
        }
        if (!achado)
            return nullptr;
        atual = achado;
    }
    return atual;
}

// With no current item the answer is a default Referencia, of kind Pasta, so callers need no
// separate null case.
TFrm_DesignerRelatorio::Referencia TFrm_DesignerRelatorio::atual() const
{
    return Arvore->currentItem() ? Referencia::De(Arvore->currentItem()->data(0, Qt::UserRole)) : Referencia();
}

// Resolves a band node, or an object node to the band that holds it; other kinds and indexes
// outside the lists give null. The pointer goes into m_modelo's lists and must not be kept across
// an inclusion, removal or move.
BandaModelo *TFrm_DesignerRelatorio::banda(const Referencia &r)
{
    if (r.no != TipoNo::Banda && r.no != TipoNo::Objeto)
        return nullptr;
    // The group is tested first: its bands carry no index of their own, and a part other than
    // Cabecalho means the footer.
    if (r.a >= 0 && r.a < m_modelo.grupos.size())
        return r.b == Cabecalho ? &m_modelo.grupos[r.a].cabecalho : &m_modelo.grupos[r.a].rodape;
    return r.c >= 0 && r.c < m_modelo.bandas.size() ? &m_modelo.bandas[r.c] : nullptr;
}

// Lists the editable fields of a node, in table order. The closures hold references into m_modelo,
// so the result lasts only until the list holding the item changes. Dataset, query and group
// indexes are used directly, which requires a tree built from the present lists.
QList<TFrm_DesignerRelatorio::Propriedade> TFrm_DesignerRelatorio::propriedadesDe(const Referencia &r)
{
    using T = Propriedade::Tipo;
    QList<Propriedade> p;
    // Capturing the reference parameter binds the template's field, not the parameter, so the
    // closures stay usable after this helper returns. The two helpers below work the same way.
    auto texto = [](QString &campo) {
        return std::pair{std::function<QVariant()>([&campo] { return QVariant(campo); }),
                         std::function<void(const QVariant &)>([&campo](const QVariant &v) { campo = v.toString(); })};
    };
    auto numero = [](qreal &campo) {
        return std::pair{std::function<QVariant()>([&campo] { return QVariant(campo); }),
                         std::function<void(const QVariant &)>([&campo](const QVariant &v) { campo = v.toDouble(); })};
    };
    auto logico = [](bool &campo) {
        return std::pair{std::function<QVariant()>([&campo] { return QVariant(campo); }),
                         std::function<void(const QVariant &)>([&campo](const QVariant &v) { campo = v.toBool(); })};
    };
    auto incluir = [&p](const char *nome, T tipo, const auto &acesso, QStringList escolhas = {}) {
        p.append({QString::fromUtf8(nome), tipo, acesso.first, acesso.second, escolhas});
    };
    switch (r.no) {
    case TipoNo::Pagina: {
        PaginaModelo &pg = m_modelo.pagina;
        incluir("Título", T::Texto, texto(m_modelo.titulo));
        incluir("Tamanho", T::Escolha, texto(pg.tamanho), {QStringLiteral("A4"), QStringLiteral("Carta"), QStringLiteral("Oficio")});
        incluir("Paisagem", T::Booleano, logico(pg.paisagem));
        // QMarginsF-style margins are reached through getters and setters, with no field to bind,
        // so these rows spell out their closures.
        p.append({QStringLiteral("Margem esquerda"), T::Numero, [&pg] { return QVariant(pg.margens.left()); },
                  [&pg](const QVariant &v) { pg.margens.setLeft(v.toDouble()); }});
        p.append({QStringLiteral("Margem superior"), T::Numero, [&pg] { return QVariant(pg.margens.top()); },
                  [&pg](const QVariant &v) { pg.margens.setTop(v.toDouble()); }});
        p.append({QStringLiteral("Margem direita"), T::Numero, [&pg] { return QVariant(pg.margens.right()); },
                  [&pg](const QVariant &v) { pg.margens.setRight(v.toDouble()); }});
        p.append({QStringLiteral("Margem inferior"), T::Numero, [&pg] { return QVariant(pg.margens.bottom()); },
                  [&pg](const QVariant &v) { pg.margens.setBottom(v.toDouble()); }});
        incluir("Fonte", T::Texto, texto(pg.fonte));
        incluir("Tamanho da fonte", T::Numero, numero(pg.tamanhoFonte));
        break;
    }
    case TipoNo::Conjunto:
        // The choices here are the datasets handed to the designer, while a band chooses among
        // those already placed in the template.
        incluir("Nome", T::Escolha, texto(m_modelo.conjuntos[r.a]), m_conjuntos.keys());
        break;
    case TipoNo::Consulta: {
        ConsultaModelo &c = m_modelo.consultas[r.a];
        incluir("Nome", T::Texto, texto(c.nome));
        incluir("SQL", T::Texto, texto(c.sql));
        // Each parameter gets a row of its own for its value; the name only labels the row and
        // cannot be edited here.
        for (ParametroModelo &par : c.parametros)
            p.append({QStringLiteral("Parâmetro ") + par.nome, T::Expressao, [&par] { return QVariant(par.valor); },
                      [&par](const QVariant &v) { par.valor = v.toString(); }});
        break;
    }
    case TipoNo::Grupo: {
        GrupoModelo &g = m_modelo.grupos[r.a];
        incluir("Expressão", T::Expressao, texto(g.expressao));
        incluir("Quebra de página", T::Booleano, logico(g.quebraPagina));
        break;
    }
    case TipoNo::Banda: {
        BandaModelo *b = banda(r);
        if (!b)
            break;
        incluir("Altura", T::Numero, numero(b->altura));
        if (b->tipo == TipoBandaModelo::Dados || b->tipo == TipoBandaModelo::Detalhe)
            incluir("Conjunto", T::Escolha, texto(b->conjunto), m_modelo.conjuntos);
        if (b->tipo == TipoBandaModelo::Detalhe)
            incluir("Ligação", T::Texto, texto(b->ligacao));
        incluir("Divisível", T::Booleano, logico(b->divisivel));
        incluir("Condição", T::Expressao, texto(b->condicao));
        break;
    }
    case TipoNo::Objeto: {
        BandaModelo *b = banda(r);
        // An object's index is checked against its band, and a stale one gives an empty table.
        if (!b || r.d < 0 || r.d >= b->objetos.size())
            break;
        ObjetoModelo &o = b->objetos[r.d];
        if (TemTexto(o.tipo))
            incluir("Texto", T::TextoComExpressoes, texto(o.texto));
        if (TemExpressao(o.tipo))
            incluir("Expressão", T::Expressao, texto(o.texto));
        if (Agregado(o.tipo))
            incluir("Campo", T::CampoTotal, texto(o.campo));
        incluir("X", T::Numero, numero(o.x));
        incluir("Y", T::Numero, numero(o.y));
        incluir("Largura", T::Numero, numero(o.largura));
        incluir("Altura", T::Numero, numero(o.altura));
        if (o.tipo == TipoObjeto::Campo || o.tipo == TipoObjeto::Soma || o.tipo == TipoObjeto::Media || o.tipo == TipoObjeto::Pagina
            || o.tipo == TipoObjeto::Data)
            incluir("Formato", T::Texto, texto(o.formato));
        if (o.tipo == TipoObjeto::Campo)
            incluir("Máscara", T::Texto, texto(o.mascara));
        if (o.tipo == TipoObjeto::Imagem)
            incluir("Arquivo", T::Texto, texto(o.arquivo));
        if (o.tipo == TipoObjeto::Pagina || o.tipo == TipoObjeto::Data)
            incluir("Rótulo", T::Texto, texto(o.rotulo));
        if (o.tipo != TipoObjeto::Linha && o.tipo != TipoObjeto::Retangulo && o.tipo != TipoObjeto::Imagem) {
            incluir("Fonte", T::Texto, texto(o.fonte));
            incluir("Tamanho da fonte", T::Numero, numero(o.tamanhoFonte));
            incluir("Negrito", T::Booleano, logico(o.negrito));
            incluir("Itálico", T::Booleano, logico(o.italico));
            p.append({QStringLiteral("Alinhamento"), T::Escolha,
                      [&o] { return QVariant(QStringList{QStringLiteral("Esquerda"), QStringLiteral("Centro"), QStringLiteral("Direita")}.at(int(o.alinhamento))); },
                      [&o](const QVariant &v) {
                          // The list's order must match the values of Alinhamento, since the
                          // position is cast: "Centro" is 1. The combo accepts typing, so a
                          // partial "Cen" is not found, gives -1 and is raised to 0, "Esquerda",
                          // until the word is complete.
                          const qsizetype i = QStringList{QStringLiteral("Esquerda"), QStringLiteral("Centro"), QStringLiteral("Direita")}.indexOf(v.toString());
                          o.alinhamento = Alinhamento(std::max<qsizetype>(i, 0));
                      },
                      {QStringLiteral("Esquerda"), QStringLiteral("Centro"), QStringLiteral("Direita")}});
        }
        incluir("Cor", T::Texto, texto(o.cor));
        if (o.tipo == TipoObjeto::Retangulo || TemTexto(o.tipo))
            incluir("Fundo", T::Texto, texto(o.fundo));
        if (o.tipo == TipoObjeto::Linha || o.tipo == TipoObjeto::Retangulo)
            incluir("Espessura", T::Numero, numero(o.espessura));
        if (o.tipo == TipoObjeto::Memo || o.tipo == TipoObjeto::TextoRico)
            incluir("Cresce", T::Booleano, logico(o.cresce));
        break;
    }
    case TipoNo::Pasta:
        break;
    }
    return p;
}

// Rebuilds the editors for the current node. Dropping the rows deletes the former editors and
// their connections, so the error count restarts from zero with them.
void TFrm_DesignerRelatorio::mostrarPropriedades()
{
    Propriedades->setRowCount(0);
    LblErro->clear();
    m_errosExpressao = 0;
    const Referencia r = atual();
    // The page, the headings and the header and footer of a group are fixed. A band with r.a >= 0
    // belongs to a group and goes only with it. excluir and mover apply the same rule themselves.
    BtnExcluir->setEnabled(r.no != TipoNo::Pagina && r.no != TipoNo::Pasta && !(r.no == TipoNo::Banda && r.a >= 0));
    BtnSubir->setEnabled(BtnExcluir->isEnabled());
    BtnDescer->setEnabled(BtnExcluir->isEnabled());
    const QList<Propriedade> propriedades = propriedadesDe(r);
    Propriedades->setRowCount(int(propriedades.size()));
    for (int i = 0; i < propriedades.size(); ++i) {
        const Propriedade &p = propriedades.at(i);
        auto *nome = new QTableWidgetItem(p.nome);
        Propriedades->setItem(i, 0, nome);
        QWidget *editor = nullptr;
        // Copied because the property list is local to this call, while the slots below live as
        // long as their editors.
        const auto gravar = p.gravar;
        switch (p.tipo) {
        case Propriedade::Tipo::Numero: {
            auto *e = new QDoubleSpinBox;
            e->setRange(0, 2000);
            e->setDecimals(1);
            // Set before the signal is connected, so showing a value is not taken for an edit.
            // With one decimal, a stored 12.34 shows as 12.3, and the template keeps 12.34 until
            // the user changes the box.
            e->setValue(p.ler().toDouble());
            connect(e, &QDoubleSpinBox::valueChanged, this, [this, gravar](double v) {
                gravar(v);
                alterado();
            });
            editor = e;
            break;
        }
        case Propriedade::Tipo::Booleano: {
            auto *e = new QCheckBox;
            e->setChecked(p.ler().toBool());
            connect(e, &QCheckBox::toggled, this, [this, gravar](bool v) {
                gravar(v);
                alterado();
            });
            editor = e;
            break;
        }
        case Propriedade::Tipo::Escolha: {
            auto *e = new QComboBox;
            // Lets a stored value that is not among the choices still be shown, and other names be
            // typed.
            e->setEditable(true);
            e->addItems(p.escolhas);
            e->setCurrentText(p.ler().toString());
            connect(e, &QComboBox::currentTextChanged, this, [this, gravar](const QString &v) {
                gravar(v);
                alterado();
                // The rebuild deletes this very combo, so it waits for the event loop instead of
                // running inside the combo's own signal. It is needed because the labels of
                // datasets and bands show the chosen value.
                QTimer::singleShot(0, this, [this] { montarArvore(); });
            });
            editor = e;
            break;
        }
        case Propriedade::Tipo::Texto:
        case Propriedade::Tipo::Expressao:
        case Propriedade::Tipo::TextoComExpressoes:
        case Propriedade::Tipo::CampoTotal: {
            auto *e = new QLineEdit(p.ler().toString());
            const auto tipo = p.tipo;
            const QString rotulo = p.nome;
            // Checks the text and marks the editor, without preventing the edit: the template
            // holds what was typed even when it is wrong. A plain Texto has nothing to check, and
            // an empty expression or total field is accepted.
            auto conferir = [this, e, tipo, rotulo] {
                QString erro;
                try {
                    QList<QPair<QString, QString>> campos;
                    if (tipo == Propriedade::Tipo::Expressao && !e->text().trimmed().isEmpty())
                        campos = Expressao::Ler(e->text()).campos();
                    else if (tipo == Propriedade::Tipo::TextoComExpressoes)
                        campos = TextoComExpressoes::Ler(e->text()).campos();
                    else if (tipo == Propriedade::Tipo::CampoTotal && !e->text().trimmed().isEmpty())
                        campos = {{conjuntoDados(), CampoDoTotal(e->text().trimmed())}};
                    for (const auto &[conjunto, coluna] : campos) {
                        const rel::FonteDados *f = m_conjuntos.value(conjunto);
                        // Only datasets handed to the designer can be checked here; a name not
                        // among them, such as that of a template query, passes without an error.
                        if (f && !TemColuna(*f, coluna)) {
                            erro = QStringLiteral("%1: o conjunto \"%2\" não tem a coluna \"%3\"").arg(rotulo, conjunto, coluna);
                            break;
                        }
                    }
                } catch (const ErroExpressao &x) {
                    // Positions count from zero, so an error at the first character is reported as
                    // position 1.
                    erro = QStringLiteral("%1: %2 (posição %3)").arg(rotulo, x.mensagem()).arg(x.posicao() + 1);
                }
                const bool tinha = e->property("erro").toBool();
                e->setProperty("erro", !erro.isEmpty());
                // The property remembers what this editor last added to the shared count, so only
                // a change of state moves it: right to wrong adds 1, wrong to wrong adds 0, wrong
                // to right subtracts 1.
                m_errosExpressao += (erro.isEmpty() ? 0 : 1) - (tinha ? 1 : 0);
                e->setStyleSheet(erro.isEmpty() ? QString() : QStringLiteral("background: #ffd0d0"));
                e->setToolTip(erro);
                LblErro->setText(erro);
            };
            // textEdited fires for the user's typing only, not for text set by code. The field is
            // written first, so that what alterado schedules sees the new value.
            connect(e, &QLineEdit::textEdited, this, [this, gravar, conferir](const QString &v) {
                gravar(v);
                conferir();
                alterado();
            });
            connect(e, &QLineEdit::editingFinished, this, [this] {
                // Tree labels show names and expressions, so they are refreshed once the edit is
                // finished; the page node's label is fixed and needs no rebuild. The zero timer
                // lets the line edit leave its signal before the rebuild deletes it.
                if (Arvore->currentItem() && Referencia::De(Arvore->currentItem()->data(0, Qt::UserRole)).no != TipoNo::Pagina)
                    QTimer::singleShot(0, this, [this] { montarArvore(); });
            });
            // Run once on creation, so an error already in the template shows as soon as its node
            // is selected.
            conferir();
            editor = e;
            break;
        }
        }
        editor->setObjectName(p.nome);
        Propriedades->setCellWidget(i, 1, editor);
    }
    Propriedades->resizeColumnToContents(0);
}

// Finds an editor by the name in the first column, or gives null when the current node lacks that
// property. The widget lives only until the table is next rebuilt.
QWidget *TFrm_DesignerRelatorio::Editor(const QString &propriedade) const
{
    for (int i = 0; i < Propriedades->rowCount(); ++i) {
        if (Propriedades->item(i, 0)->text() == propriedade)
            return Propriedades->cellWidget(i, 1);
    }
    return nullptr;
}

// To be called after each change to m_modelo. It does not tell query edits from others: the cached
// rows go in either case, and the next preview runs the queries again.
void TFrm_DesignerRelatorio::alterado()
{
    m_alterado = true;
    m_consultasPrevia.clear();
    // The run under way reads the template as it was: the engine stops it
    // and the preview starts over once it ended.
    if (m_fioPrevia) {
        m_fioPrevia->cancelar();
        m_previaDeNovo = true;
    }
    // Restarts the wait if it is already counting. Should it expire while the cancelled run is
    // still ending, AtualizarPrevia returns at once and consultaPreviaTerminada starts the timer
    // again.
    m_relogioPrevia->start();
}

namespace {

// Shared by the preview and Gravar, so both give the same reason. When an object reads the column
// it is named by its tree label, which lets the user find it.
QString MotivoColunaAusente(const ColunaAusente &a)
{
    return a.objeto ? QStringLiteral("o objeto \"%1\" lê a coluna \"%2\", que o conjunto \"%3\" não tem")
                          .arg(RotuloObjeto(*a.objeto), a.coluna, a.conjunto)
                    : QStringLiteral("o conjunto \"%1\" não tem a coluna \"%2\"").arg(a.conjunto, a.coluna);
}

// A query of the preview not run yet: it goes to its thread, and the
// preview is drawn once its rows are there.
struct ConsultaPendente
{
    ConsultaModelo consulta;
    QVariantList valores;
};

} // namespace

// Draws the page chosen in the spin box. It is reached from the timer, the spin box, Carregar and
// the end of a query run, and may need several passes before anything is drawn.
void TFrm_DesignerRelatorio::AtualizarPrevia()
{
    m_relogioPrevia->stop();
    // Drawn again when the run ends.
    if (m_fioPrevia)
        return;
    // Validation gets a copy, so whatever it does to its argument cannot reach the template being
    // edited.
    relusr::Modelo copia = m_modelo;
    try {
        ValidarModelo(copia);
        // A column the placed set lacks would print as empty or zero:
        // "Gravar"'s refusal instead.
        if (const std::optional<ColunaAusente> a = ColunaDesconhecida(copia, m_conjuntos)) {
            QString texto = MotivoColunaAusente(*a);
            if (a->linha > 0)
                texto += QStringLiteral(" (linha %1)").arg(a->linha);
            LblPrevia->setText(QStringLiteral("Prévia indisponível: ") + texto);
            Previa->clear();
            return;
        }
        // Answers the generator from the cache alone. An entry serves only if name, SQL and
        // parameter values all match, since the same query may be asked again with other values.
        const ExecutorConsulta executor = [this](const ConsultaModelo &c, const QVariantList &valores) -> std::unique_ptr<rel::FonteDados> {
            for (const ConsultaPrevia &p : std::as_const(m_consultasPrevia)) {
                if (p.nome != c.nome || p.sql != c.sql || p.valores != valores)
                    continue;
                // A failure is cached like a result, so turning pages repeats its message without
                // running the query again; the next edit clears it.
                if (p.erro)
                    std::rethrow_exception(p.erro);
                // The generator takes ownership of what it receives, so it gets a copy and the
                // cached rows remain for the next drawing.
                if (const auto *memoria = dynamic_cast<const rel::FonteMemoria *>(p.fonte.get()))
                    return std::make_unique<rel::FonteMemoria>(*memoria);
            }
            // Abandons this generation to have the query run. With two queries not yet cached
            // there are three passes: the first stops at one query, the second finds it cached and
            // stops at the other, the third draws.
            throw ConsultaPendente{c, valores};
        };
        RelatorioUsuario relatorio(copia, m_conjuntos, QFileInfo(m_caminho).absolutePath(), executor);
        const rel::Documento documento = relatorio.gerar();
        const int total = int(documento.paginas.size());
        // Lowering the maximum can lower the value too, and the resulting valueChanged would enter
        // this method again in the middle of a drawing.
        SpnPagina->blockSignals(true);
        SpnPagina->setMaximum(std::max(total, 1));
        SpnPagina->blockSignals(false);
        // The spin box counts from 1 and the pages from 0. If the user was on page 5 and the
        // report now has 3, the new maximum brings the value to 3 and index 2 is drawn.
        const int pagina = std::min(SpnPagina->value(), std::max(total, 1)) - 1;
        LblPrevia->setText(QStringLiteral("Prévia: %1 página(s)").arg(total));
        if (total == 0) {
            Previa->clear();
            return;
        }
        // Used for both the image size and the painter, which must agree or the page would be cut
        // or leave a blank margin.
        const qreal escala = 1.0;
        QImage imagem((documento.tamanho * escala).toSize(), QImage::Format_RGB32);
        imagem.fill(Qt::white);
        QPainter pintor(&imagem);
        pintor.scale(escala, escala);
        rel::PintarPagina(pintor, documento, pagina, true);
        // The painter must let go of the image before it is converted to a pixmap.
        pintor.end();
        Previa->setPixmap(QPixmap::fromImage(imagem));
    } catch (const ConsultaPendente &p) {
        // An exception thrown inside a handler is not caught by its sibling handlers, so a run
        // that cannot be created needs its own try here.
        try {
            m_fioPrevia = std::make_unique<ConsultaEmFio>(*m_anexo, p.consulta, p.valores);
        } catch (const std::exception &e) {
            LblPrevia->setText(QStringLiteral("Prévia indisponível: ") + QString::fromUtf8(e.what()));
            return;
        }
        // The exception object dies with this handler, and consultaPreviaTerminada needs the
        // values as part of the cache key.
        m_valoresPrevia = p.valores;
        LblPrevia->setText(QStringLiteral("Prévia: executando a consulta \"%1\"…").arg(p.consulta.nome));
        connect(m_fioPrevia->fio(), &QThread::finished, this, &TFrm_DesignerRelatorio::consultaPreviaTerminada);
        // Ended before the connection: its signal was missed.
        if (m_fioPrevia->terminada())
            QTimer::singleShot(0, this, &TFrm_DesignerRelatorio::consultaPreviaTerminada);
    } catch (const std::exception &e) {
        LblPrevia->setText(QStringLiteral("Prévia indisponível: ") + QString::fromUtf8(e.what()));
    }
}

// Takes the rows of the finished run and resumes the preview. The signal and the zero timer can
// both lead here for one run; the second call finds no run, or a newer one still working, and
// returns.
void TFrm_DesignerRelatorio::consultaPreviaTerminada()
{
    if (!m_fioPrevia || !m_fioPrevia->terminada())
        return;
    // Emptying the member first matters: AtualizarPrevia returns at once while m_fioPrevia is set.
    // The finished run is destroyed when this method leaves.
    const std::unique_ptr<ConsultaEmFio> fio = std::move(m_fioPrevia);
    if (m_previaDeNovo) {
        // Cancelled by a change: nothing of it is drawn.
        m_previaDeNovo = false;
        // Back to the timer rather than straight to drawing, so changes still being typed are
        // gathered into the same preview.
        m_relogioPrevia->start();
        return;
    }
    // The key is the query as it ran plus its values. Of the two null members, one is filled
    // below: the rows on success, the exception on failure.
    ConsultaPrevia p{fio->consulta().nome, fio->consulta().sql, m_valoresPrevia, nullptr, nullptr};
    try {
        p.fonte = fio->resultado();
    } catch (...) {
        p.erro = std::current_exception();
    }
    m_consultasPrevia.append(std::move(p));
    AtualizarPrevia();
}

// The dataset whose columns a total may add up, taken from the first data band. Without such a
// band the name is empty.
QString TFrm_DesignerRelatorio::conjuntoDados() const
{
    for (const BandaModelo &b : m_modelo.bandas) {
        if (b.tipo == TipoBandaModelo::Dados)
            return b.conjunto;
    }
    return {};
}

// Returns true only after the file was written. reject depends on this to keep the window open
// when the user asked to save and saving was refused.
bool TFrm_DesignerRelatorio::Gravar()
{
    try {
        relusr::Modelo copia = m_modelo;
        ValidarModelo(copia);
        // The same check the preview makes, thrown as ErroModelo so that it shares the message
        // below, with the line when there is one.
        if (const std::optional<ColunaAusente> a = ColunaDesconhecida(copia, m_conjuntos))
            throw ErroModelo(MotivoColunaAusente(*a), a->linha);
        // Checked on the queries' own thread, with "Cancelar" after half a
        // second: the engine's prepare never holds the designer.
        GravarRelatorio(m_caminho, m_modelo, VerificadorDoBanco(*m_anexo, EsperaComJanela(this)));
    } catch (const ErroModelo &e) {
        QString texto = QStringLiteral("O relatório não foi gravado: ") + e.motivo();
        if (e.linha() > 0)
            texto += QStringLiteral(" (linha %1)").arg(e.linha());
        Dialogos::MessageBox(texto + u'.', QStringLiteral("Atenção!"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return false;
    } catch (const std::exception &e) {
        Dialogos::MessageBox(QString::fromUtf8(e.what()), QStringLiteral("Atenção!"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return false;
    }
    // Reached only without an exception, so a refused save leaves the template marked as changed.
    m_alterado = false;
    return true;
}

void TFrm_DesignerRelatorio::reject()
{
    if (m_alterado) {
        const int resposta = Dialogos::MessageBox(QStringLiteral("O relatório foi alterado. Deseja gravar as alterações?"),
                                                  Dialogos::TituloAplicacao(),
                                                  Dialogos::MB_YESNOCANCEL | Dialogos::MB_ICONQUESTION);
        // Cancelling the question, or answering yes to a save that fails, keeps the designer open;
        // answering no goes on and drops the changes.
        if (resposta == Dialogos::Cancelar || (resposta == Dialogos::Sim && !Gravar()))
            return;
    }
    // Closed mid-query: the engine stops it, and the thread is waited for.
    m_relogioPrevia->stop();
    m_fioPrevia.reset();
    // The restart request belonged to the run just dropped. Left set, it would make the next run's
    // rows be thrown away.
    m_previaDeNovo = false;
    QDialog::reject();
}

bool TFrm_DesignerRelatorio::temBandaDados() const
{
    return std::any_of(m_modelo.bandas.cbegin(), m_modelo.bandas.cend(),
                       [](const BandaModelo &b) { return b.tipo == TipoBandaModelo::Dados; });
}

void TFrm_DesignerRelatorio::incluirBanda(TipoBandaModelo tipo)
{
    // A template has one data band: a second would never be saved.
    if (tipo == TipoBandaModelo::Dados && temBandaDados())
        return;
    BandaModelo b;
    b.tipo = tipo;
    b.altura = 10;
    // Only these two kinds read a dataset; the template's first one is a starting choice that the
    // property table can change.
    if ((tipo == TipoBandaModelo::Dados || tipo == TipoBandaModelo::Detalhe) && !m_modelo.conjuntos.isEmpty())
        b.conjunto = m_modelo.conjuntos.constFirst();
    m_modelo.bandas.append(b);
    alterado();
    montarArvore(Ref(TipoNo::Banda, -1, Solta, int(m_modelo.bandas.size()) - 1));
}

// Works with either a band or one of its objects selected, since banda() resolves both; with other
// nodes selected it asks for a band and changes nothing.
void TFrm_DesignerRelatorio::incluirObjeto(TipoObjeto tipo)
{
    Referencia r = atual();
    BandaModelo *b = banda(r);
    if (!b) {
        Dialogos::MessageBox(QStringLiteral("Escolha a banda do novo objeto."), QStringLiteral("Informação"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    ObjetoModelo o;
    o.tipo = tipo;
    // Sizes are in millimetres: 40 by 5 in general, 4 by 4 for a check mark, and height 0 for a
    // line, which makes it horizontal.
    o.largura = tipo == TipoObjeto::Marcacao ? 4 : 40;
    o.altura = tipo == TipoObjeto::Linha ? 0 : tipo == TipoObjeto::Marcacao ? 4 : 5;
    // Starting content keeps the new object visible and its editor free of errors: the type's name
    // for text, a constant expression for a check mark.
    if (TemTexto(tipo))
        o.texto = Nome(NomesObjetos, tipo);
    if (tipo == TipoObjeto::Marcacao)
        o.texto = QStringLiteral("True");
    // Beside the band's objects while the line has room, so that it does
    // not hide one of them.
    const PaginaModelo &p = m_modelo.pagina;
    const QSizeF folha = QPageSize(p.tamanho == QLatin1String("Carta")    ? QPageSize::Letter
                                   : p.tamanho == QLatin1String("Oficio") ? QPageSize::Legal
                                                                          : QPageSize::A4)
                             .size(QPageSize::Millimeter);
    // Width left between the margins. A4 is 210 by 297 mm, so with side margins of 10 each it is
    // 190 upright and 277 in landscape, where the sheet's height becomes its width.
    const qreal util = (p.paisagem ? folha.height() : folha.width()) - p.margens.left() - p.margens.right();
    // Finds the right edge of the band's rightmost object. With usable width 190 and objects 40
    // wide side by side from 0, a third goes to 80; a fifth would start at 160 and end at 200, so
    // it returns to 0.
    for (const ObjetoModelo &outro : std::as_const(b->objetos))
        o.x = std::max(o.x, outro.x + outro.largura);
    if (o.x + o.largura > util)
        o.x = 0;
    b->objetos.append(o);
    // A group's header or footer has a separate flag for being present, and receiving an object
    // turns it on.
    if (r.a >= 0)
        (r.b == Cabecalho ? m_modelo.grupos[r.a].temCabecalho : m_modelo.grupos[r.a].temRodape) = true;
    alterado();
    montarArvore(Ref(TipoNo::Objeto, r.a, r.b, r.c, int(b->objetos.size()) - 1));
}

// Proposes the first available dataset the template does not use yet. When all are placed, or none
// was given, a generic name is added for the user to replace.
void TFrm_DesignerRelatorio::incluirConjunto()
{
    QString nome;
    for (const QString &n : m_conjuntos.keys()) {
        if (!m_modelo.conjuntos.contains(n)) {
            nome = n;
            break;
        }
    }
    if (nome.isEmpty())
        nome = QStringLiteral("Conjunto");
    m_modelo.conjuntos.append(nome);
    alterado();
    montarArvore(Ref(TipoNo::Conjunto, int(m_modelo.conjuntos.size()) - 1));
}

void TFrm_DesignerRelatorio::incluirConsulta()
{
    ConsultaModelo c;
    // Numbered from the present count: with two queries in the template, the new one is
    // "Consulta3".
    c.nome = QStringLiteral("Consulta%1").arg(m_modelo.consultas.size() + 1);
    c.sql = QStringLiteral("select * from CIDADES");
    m_modelo.consultas.append(c);
    alterado();
    montarArvore(Ref(TipoNo::Consulta, int(m_modelo.consultas.size()) - 1));
}

void TFrm_DesignerRelatorio::incluirGrupo()
{
    GrupoModelo g;
    // A constant that already parses as an expression, meant to be replaced by the one the group
    // breaks on. Both bands are marked present at once, so they need no object for that.
    g.expressao = QStringLiteral("True");
    g.temCabecalho = g.temRodape = true;
    g.cabecalho.altura = g.rodape.altura = 7;
    m_modelo.grupos.append(g);
    alterado();
    montarArvore(Ref(TipoNo::Grupo, int(m_modelo.grupos.size()) - 1));
}

// Removes the current node's item by its index and then selects the page, because the removed
// item's path may now belong to the sibling that took its place.
void TFrm_DesignerRelatorio::excluir()
{
    const Referencia r = atual();
    switch (r.no) {
    case TipoNo::Conjunto:
        m_modelo.conjuntos.removeAt(r.a);
        break;
    case TipoNo::Consulta:
        m_modelo.consultas.removeAt(r.a);
        break;
    case TipoNo::Grupo:
        m_modelo.grupos.removeAt(r.a);
        break;
    case TipoNo::Banda: {
        // The header and footer of a group are fields of it, not entries of a list, so they cannot
        // be removed alone.
        if (r.a >= 0)
            return;
        // An empty band goes without a question. With objects, an answer other than yes leaves the
        // template untouched and unmarked.
        const qsizetype objetos = m_modelo.bandas.at(r.c).objetos.size();
        if (objetos > 0
            && Dialogos::MessageBox(QStringLiteral("A banda \"%1\" tem %2 objeto(s), que serão excluídos com ela. Deseja excluir?")
                                        .arg(Arvore->currentItem()->text(0))
                                        .arg(objetos),
                                    Dialogos::TituloAplicacao(), Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
                   != Dialogos::Sim)
            return;
        m_modelo.bandas.removeAt(r.c);
        break;
    }
    case TipoNo::Objeto:
        // An object node's path leads to an existing band as long as the tree matches the
        // template, which is why the pointer is used without a test.
        banda(r)->objetos.removeAt(r.d);
        break;
    case TipoNo::Pagina:
    case TipoNo::Pasta:
        return;
    }
    alterado();
    montarArvore(Ref(TipoNo::Pagina));
}

// Exchanges the current item with its neighbour, -1 being up and 1 down. At either end of the list
// nothing changes and the template is not marked as altered.
void TFrm_DesignerRelatorio::mover(int passo)
{
    Referencia r = atual();
    // Updates the index in place so that the path in "r" follows the item. In a list of three,
    // index 1 with step 1 becomes 2; a further step would give 3 and is refused.
    auto trocar = [passo](auto &lista, int &indice) {
        const int destino = indice + passo;
        if (destino < 0 || destino >= lista.size())
            return false;
        lista.swapItemsAt(indice, destino);
        indice = destino;
        return true;
    };
    bool mudou = false;
    switch (r.no) {
    case TipoNo::Conjunto:
        mudou = trocar(m_modelo.conjuntos, r.a);
        break;
    case TipoNo::Consulta:
        mudou = trocar(m_modelo.consultas, r.a);
        break;
    case TipoNo::Grupo:
        mudou = trocar(m_modelo.grupos, r.a);
        break;
    case TipoNo::Banda:
        // The header and footer of a group keep their places; only bands of the template's own
        // list move.
        mudou = r.a < 0 && trocar(m_modelo.bandas, r.c);
        break;
    case TipoNo::Objeto:
        // The exchange stays within one band; an object does not pass to another this way.
        mudou = trocar(banda(r)->objetos, r.d);
        break;
    case TipoNo::Pagina:
    case TipoNo::Pasta:
        break;
    }
    if (!mudou)
        return;
    alterado();
    // The indexes were updated by the exchange, so the moved item stays selected and can be moved
    // again.
    montarArvore(Ref(r.no, r.a, r.b, r.c, r.d));
}
