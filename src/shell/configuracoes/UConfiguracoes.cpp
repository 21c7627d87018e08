/*
 * Builds a tabbed settings dialog from the control table, binds its widgets to the settings row
 * held by the shared data module, and saves that row together with the installation's INI values.
 * The constructor makes pages, rows, extra buttons and signal connections in that order, and
 * FormCreate then opens the datasets. From there the dataset signals drive the screen: each change
 * re-reads the row's columns and shows, hides or enables what depends on them. OK writes the INI
 * values first and posts the row after its checks, while done() drops whatever is still unsaved.
 * The datasets and their fields are not owned by the dialog, so state put on them here has to be
 * cleaned up when it closes.
 */
#include "shell/configuracoes/UConfiguracoes.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UAguarde.h"
#include "common/forms/UCon_Pai.h"
#include "common/forms/UEditor.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Instalacao.h"
#include "common/library/Segredos.h"
#include "common/library/Utilitarios.h"
#include "pix/TesteLoginPixapay.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ftp/TesteFtp.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"
#include "shell/JanelasMdi.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/RegistroJanelas.h"
#include "shell/RotinasPrincipal.h"
#include "collection/BancosCobranca.h"
#include "shell/configuracoes/ServicosConfiguracao.h"
#include "shell/configuracoes/TabelaConfiguracoes.h"
#include "shell/configuracoes/UtilitariosConfiguracao.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

using TabelaConfiguracoes::Tipo;

// DbModoChange compares CF_SITEURL with this text to tell which of the two sets of site settings
// is in use. The match is exact, so the stored test address must be written the same way, without
// a slash at the end.
const QString TFrmConfiguracoes::EnderecoSiteTeste = QStringLiteral("https://siteteste.velquora.com.br");

namespace {

// The program and the server program checked in the folders the user picks.
const QString ExecutavelSistema = QStringLiteral("velquora");
const QString ExecutavelServer = QStringLiteral("velquora-server");
const QString TituloGravar = QStringLiteral("Erro (Gravar)");
const QString TituloComissoes = QStringLiteral("Erro (Comissões)");
const QString TituloPublicacao = QStringLiteral("Atenção (Publicação)");
// Names the kind of stored document in the file store. Together with key 1 or 2 it separates the
// two inspection templates: 2 is used when the handlers are called with saida true, 1 otherwise.
const QString TipoModeloVistoria = QStringLiteral("MODELO_VISTORIA");

// The fourteen website settings the test mode exchanges with their "_TESTE" twins.
constexpr const char *ConfiguracoesSite[] = {
    "CF_SITEFTP",           "CF_SITEPORTA",              "CF_SITEUSUARIO",           "CF_SITESENHA",
    "CF_PASTA_CARGAXML_SITE", "CF_PASTA_CARGAXML_PORTAIS", "CF_PASTA_CARGAXML_BOLETOS", "CF_PASTA_CARGAXML_RECIBOS",
    "CF_PASTA_FOTOS",       "CF_URL_FOTOS",              "CF_SITEURL",               "CF_SITELAYOUTEXPORTACAO",
    "CF_SITEIDIMOBILIARIA", "CF_SITEESPACONOMES",
};

// Watermark positions: the word stored and the caption.
const std::pair<const char *, const char *> PosicoesMarca[] = {
    {"centro", "Centro"},
    {"top-esquerdo", "Superior esquerdo"},
    {"top-direito", "Superior direito"},
    {"bot-esquerdo", "Inferior esquerdo"},
    {"bot-direito", "Inferior direito"},
};

// The portals' and services' public pages behind the link labels.
struct Portal
{
    // The full tab key as the control table spells it, because recipiente finds the page by this
    // text.
    const char *aba;
    // Serves both as the link's target and as its visible text.
    const char *endereco;
};
const Portal Portais[] = {
    {"Central de Integração/WebCasas", "https://www.webcasas.com.br"},
    {"Central de Integração/ImovelWeb", "https://www.imovelweb.com.br"},
    {"Central de Integração/CRECI/SP", "https://www.crecisp.gov.br"},
    {"Central de Integração/OLX", "https://www.olx.com.br"},
    {"Central de Integração/Viva Real", "https://www.vivareal.com.br"},
    {"Central de Integração/Super Achei", "https://www.superachei.com.br"},
    {"Central de Integração/Top Casas", "https://www.topcasas.com.br"},
    {"Central de Integração/Tique Imóveis", "https://www.tiqueimoveis.com.br"},
    {"Central de Integração/Imóveis do Rio Grande", "https://www.imoveisdoriogrande.com.br"},
    {"Central de Integração/Chaves na Mão", "https://www.chavesnamao.com.br"},
    {"Consulta CPF", "https://www.serasaexperian.com.br"},
};

// Gives a folder in the form the other helpers can append a file name to: trimmed, with forward
// slashes and one closing slash. On Windows "F:\VELQUORA" becomes "F:/VELQUORA/". An empty folder
// stays empty instead of turning into "/", which would point at the root.
QString comBarra(const QString &pasta)
{
    QString p = QDir::fromNativeSeparators(pasta.trimmed());
    if (!p.isEmpty() && !p.endsWith(u'/'))
        p += u'/';
    return p;
}

// True only when the name exists in the folder and is a file; a directory of that name or an
// unreachable path gives false. The folder goes through comBarra, so callers may pass it with or
// without the closing slash.
bool pastaTem(const QString &pasta, const QString &executavel)
{
    return QFileInfo(comBarra(pasta) + executavel).isFile();
}

// Writes one value to the system INI. The routine behind it both reads and writes and hands text
// back through its last argument, which is what this returns; the callers here ignore it.
QString gravarIni(const QString &secao, const QString &chave, const QString &valor)
{
    QString naoUsado;
    LerGravarIniSistema(QStringLiteral("GRAVA"), secao, chave, valor, naoUsado);
    return naoUsado;
}

// The counterpart of gravarIni for the user's own INI. BtnOKClick writes the installation folder
// and the watermark path to both files, so a change to one of those pairs belongs in both calls.
void gravarIniUsuario(const QString &secao, const QString &chave, const QString &valor)
{
    QString naoUsado;
    LerGravarIniPersonalizado(QStringLiteral("CONFIGURACAO"), QStringLiteral("GRAVA"), secao, chave, valor, naoUsado);
}

QPushButton *botao(const QString &nome, const QString &legenda, QWidget *pai)
{
    auto *b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and a focused one
    // would then be clicked by Enter. With this off the key travels on to keyPressEvent, which
    // swallows it.
    b->setAutoDefault(false);
    return b;
}

// Anything other than an explicit yes counts as a refusal, so callers can simply return on false.
bool sim(const QString &texto, const QString &titulo)
{
    return Dialogos::MessageBox(texto, titulo, Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION) == Dialogos::Sim;
}

void informar(const QString &texto, const QString &titulo)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

void erro(const QString &texto, const QString &titulo)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
}

} // namespace

// The data module is used until the destructor has run, and the registry stays connected to the
// dialog, so both have to outlive it. A null registry selects the program's main one; passing
// another lets the dialog work with a separate set of windows.
TFrmConfiguracoes::TFrmConfiguracoes(TDM &dm, QWidget *parent, RegistroJanelas *registro)
    : QDialog(parent)
    , m_dm(dm)
    , m_registro(registro ? *registro : RegistroJanelas::Principal())
{
    setObjectName(QStringLiteral("FrmConfiguracoes"));
    setWindowTitle(QStringLiteral("Configurações do Sistema"));
    // The dialog deletes itself when it closes, so it has to be created with new, and a caller
    // must not use its pointer after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(1060, 686);

    // The data sources come before any widget because montarControle and montarExtras bind
    // controls and grids to them.
    DtSrc = new ds::DataSource(&dm.cds_configuracoes, this);
    dsSiteMenu = new ds::DataSource(&dm.cds_sitemenu, this);
    DsConfiguracoesCobranca = new ds::DataSource(&dm.cds_configuracoes_cobranca, this);
    DsAgencias = new ds::DataSource(&dm.cds_Agencias, this);
    // The agency list is for choosing and deleting, so its grid must not put the dataset into edit
    // by itself.
    DsAgencias->setAutoEdit(false);

    auto *titulo = new QLabel(QStringLiteral("Configurações do Sistema"), this);
    titulo->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    auto *marca = new QLabel(QStringLiteral("Velq"), this);
    marca->setStyleSheet(QStringLiteral("color: gray;"));
    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(titulo);
    cabecalho->addStretch();
    cabecalho->addWidget(marca);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tabs are made before the rows so that their order follows Abas() and each page already
    // sits in its tab widget when a row asks for it.
    montarAbas();
    for (const TabelaConfiguracoes::Controle &c : TabelaConfiguracoes::Controles())
        montarControle(c);
    // Must follow the loop above: the extra buttons and descriptions are put into rows that are
    // looked up by control name.
    montarExtras();

    BtnOK = botao(QStringLiteral("BtnOK"), QStringLiteral("&OK"), this);
    BtnCancelar = botao(QStringLiteral("BtnCancelar"), QStringLiteral("&Cancelar"), this);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(BtnOK);
    rodape->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(rodape);

    connect(BtnOK, &QPushButton::clicked, this, &TFrmConfiguracoes::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Runs once all rows and extras are placed, because it judges by its child widgets whether a
    // main tab's own page is empty. Connecting the signals and opening the datasets come last,
    // when every widget the handlers touch exists.
    ajustarAbas();
    ligarRegras();
    FormCreate();
}

// A tab with sub-tabs shows its own rows, unscrolled, above them.
void TFrmConfiguracoes::ajustarAbas()
{
    for (auto i = m_subAbas.cbegin(); i != m_subAbas.cend(); ++i) {
        QWidget *folha = m_paginas.value(i.key() + QStringLiteral("#folha"));
        // QScrollArea puts its content inside a viewport widget, so the scroll area is the
        // content's grandparent, not its parent.
        auto *rolagem = qobject_cast<QScrollArea *>(m_paginas.value(i.key())->parentWidget()->parentWidget());
        auto *v = static_cast<QVBoxLayout *>(folha->layout());
        // The content has to be taken out before the scroll area is deleted, otherwise it would be
        // destroyed with it. From here it has no owner until it is deleted or put into the layout
        // below.
        QWidget *conteudo = rolagem->takeWidget();
        delete rolagem;
        // Layouts and stretches are not widgets, so a page that received no block has no direct
        // child widgets and is dropped. Its entry leaves m_paginas too, so that the map holds no
        // pointer to a deleted page.
        if (conteudo->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty()) {
            delete conteudo;
            m_paginas.remove(i.key());
            continue;
        }
        // Position 0 puts the tab's own rows above the sub-tabs, and the stretch given to the
        // sub-tab widget lets it take the spare height.
        v->insertWidget(0, conteudo);
        v->setStretchFactor(i.value(), 1);
    }
}

// Undoes what the dialog left on objects that live longer than it. The child widgets are destroyed
// only after this body, in the base class.
TFrmConfiguracoes::~TFrmConfiguracoes()
{
    // Destroying the children can move the focus, and the focusChanged handler would then run
    // GroupBox14Exit on a half-destroyed dialog. Cutting the connection first prevents that.
    disconnect(qApp, nullptr, this, nullptr);
    // montarControle marks these fields read-only on the shared dataset itself. Without this loop
    // they would stay locked for other users of the dataset after the dialog is gone.
    for (const TabelaConfiguracoes::Controle &c : TabelaConfiguracoes::Controles())
        if (c.opcoes & TabelaConfiguracoes::SomenteLeitura)
            if (ds::Field *f = m_dm.cds_configuracoes.findField(QString::fromLatin1(c.coluna)))
                f->setReadOnly(false);
}

// ---- building the tabs from the control table ----

void TFrmConfiguracoes::montarAbas()
{
    for (const QString &aba : TabelaConfiguracoes::Abas()) {
        // Only the first slash separates tab from sub-tab. "Central de Integração/CRECI/SP"
        // therefore gives the tab "Central de Integração" with the sub-tab "CRECI/SP".
        const qsizetype barra = aba.indexOf(u'/');
        const QString principal = aba.left(barra < 0 ? aba.size() : barra);
        // A main tab is made the first time its name appears, even when that is as the front part
        // of a sub-tab. Its sheet is kept under the name plus "#folha", beside the scrolled
        // content, which pagina keeps under the bare name.
        if (!m_paginas.contains(principal)) {
            auto *folha = new QWidget(PageControl1);
            folha->setObjectName(principal);
            auto *v = new QVBoxLayout(folha);
            // This is the first request for the main tab's page, so pagina returns the scroll
            // area, which is what has to go into the layout. A later call would return the inner
            // content instead.
            v->addWidget(pagina(principal));
            PageControl1->addTab(folha, principal);
            m_paginas.insert(principal + QStringLiteral("#folha"), folha);
        }
        if (barra < 0)
            continue;
        QTabWidget *sub = m_subAbas.value(principal);
        // The inner tab widget is made with the first sub-tab, so a main tab without sub-tabs has
        // no entry in m_subAbas and ajustarAbas leaves it scrolling.
        if (!sub) {
            sub = new QTabWidget(m_paginas.value(principal + QStringLiteral("#folha")));
            sub->setObjectName(principal + QStringLiteral("#abas"));
            m_paginas.value(principal + QStringLiteral("#folha"))->layout()->addWidget(sub);
            m_subAbas.insert(principal, sub);
        }
        // For a name with a slash pagina returns the content, so the scroll area to be added as
        // the tab is two parents up, past the viewport.
        sub->addTab(pagina(aba)->parentWidget()->parentWidget(), aba.mid(barra + 1));
    }
}

// The scrolled content of a tab or sub-tab: two columns of blocks.
QWidget *TFrmConfiguracoes::pagina(const QString &aba)
{
    // m_paginas stores the inner content and not the scroll area, so a repeated call returns the
    // content whatever the kind of tab.
    if (QWidget *feita = m_paginas.value(aba))
        return feita;
    auto *rolagem = new QScrollArea;
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto *conteudo = new QWidget(rolagem);
    conteudo->setObjectName(aba + QStringLiteral("#conteudo"));
    auto *colunas = new QHBoxLayout(conteudo);
    for (int i = 0; i < 2; ++i) {
        auto *coluna = new QVBoxLayout;
        coluna->setObjectName(QStringLiteral("coluna%1").arg(i));
        // The stretch keeps the blocks at the top of the column. It must stay the last item,
        // because recipiente inserts new blocks just before it.
        coluna->addStretch();
        colunas->addLayout(coluna, 1);
    }
    rolagem->setWidget(conteudo);
    m_paginas.insert(aba, conteudo);
    // A main tab's first call returns the scroll area and a sub-tab's the content. montarAbas
    // depends on this difference, so change both together.
    return aba.contains(u'/') ? conteudo : rolagem;
}

// The block of a tab that holds the group's rows (the tab's own rows for no
// group), made on first use in the shorter column.
QVBoxLayout *TFrmConfiguracoes::recipiente(const QString &aba, const QString &grupo)
{
    // The key joins tab and group, so the same group title on two tabs gives two blocks, and an
    // empty group gives the tab's block of unframed rows.
    const QString chave = aba + u'|' + grupo;
    if (QVBoxLayout *feito = m_recipientes.value(chave))
        return feito;
    QWidget *conteudo = m_paginas.value(aba);
    // A tab name that Abas() does not list still gets a page here, but no tab widget would show
    // it. Names passed in by code must therefore match the table.
    if (!conteudo) {
        pagina(aba);
        conteudo = m_paginas.value(aba);
    }
    auto *colunas = static_cast<QHBoxLayout *>(conteudo->layout());
    auto *esquerda = static_cast<QVBoxLayout *>(colunas->itemAt(0)->layout());
    auto *direita = static_cast<QVBoxLayout *>(colunas->itemAt(1)->layout());
    // Estimates a column's height from the "linhas" property of its blocks plus 2 for each block.
    // Blocks of 5 rows and 1 row count as 7 + 3 = 10. The closing stretch holds no widget and is
    // skipped.
    const auto altura = [](QVBoxLayout *l) {
        int total = 0;
        for (int i = 0; i < l->count(); ++i)
            if (QWidget *w = l->itemAt(i)->widget())
                total += w->property("linhas").toInt() + 2;
        return total;
    };
    // A tie goes to the left column: with 10 on the left and 7 on the right the block goes right,
    // with 7 and 7 it goes left. The choice is made once, on the rows present at that moment, and
    // blocks are not moved later.
    QVBoxLayout *destino = altura(direita) < altura(esquerda) ? direita : esquerda;
    QWidget *bloco = nullptr;
    if (grupo.isEmpty()) {
        bloco = new QWidget(conteudo);
    } else {
        auto *caixa = new QGroupBox(grupo, conteudo);
        caixa->setObjectName(grupo);
        // This map is keyed by the title alone, unlike m_recipientes. The display rules find
        // groups through it, so a group they show or hide needs a title no other tab uses; a
        // second one would replace the first.
        m_grupoBox.insert(grupo, caixa);
        bloco = caixa;
    }
    auto *linhas = new QVBoxLayout(bloco);
    // The form layout must be the block's first item: montarControle and the commission total
    // fetch it with itemAt(0). Widgets added by montarExtras follow below it.
    linhas->addLayout(new QFormLayout);
    destino->insertWidget(destino->count() - 1, bloco);
    m_recipientes.insert(chave, linhas);
    return linhas;
}

// Turns one table entry into a row. It applies the mask, read-only flag and range to the shared
// field, builds the widget for the kind, binds it to DtSrc and registers it under its name. The
// rest of the dialog reaches the control and its row through those names.
void TFrmConfiguracoes::montarControle(const TabelaConfiguracoes::Controle &c)
{
    const QString nome = TabelaConfiguracoes::NomeControle(c);
    const QString coluna = QString::fromLatin1(c.coluna);
    // A caption such as "Até…dias" splits into a label before the control and one after it.
    // Without the ellipsis the second part is simply empty, since value() returns an empty string
    // past the end.
    const QStringList partes = QString::fromUtf8(c.legenda).split(u'…');
    const QString antes = partes.value(0);
    const QString depois = partes.value(1);
    QVBoxLayout *bloco = recipiente(QString::fromUtf8(c.aba), QString::fromUtf8(c.grupo));
    QWidget *pai = bloco->parentWidget();
    // Keeps the row count that recipiente uses to balance the columns; a memo counts as four rows.
    pai->setProperty("linhas", pai->property("linhas").toInt() + (c.tipo == Tipo::Memo ? 4 : 1));
    auto *formulario = static_cast<QFormLayout *>(bloco->itemAt(0)->layout());
    ds::Field &campo = m_dm.cds_configuracoes.field(coluna);
    if (*c.mascara)
        campo.setEditMask(QString::fromLatin1(c.mascara));
    // This is set on the field and not just on the widget, so code that writes the field is
    // subject to it as well. The destructor takes it back.
    if (c.opcoes & TabelaConfiguracoes::SomenteLeitura)
        campo.setReadOnly(true);
    if (*c.faixa) {
        // Splitting on two dots leaves a single decimal point alone: "0.5..10" gives "0.5" and
        // "10". Both limits must be present, because at() does not accept a missing element.
        const QStringList limites = QString::fromLatin1(c.faixa).split(QStringLiteral(".."));
        const Currency minimo = Currency::fromVariant(limites.at(0));
        const Currency maximo = Currency::fromVariant(limites.at(1));
        // Both limits are allowed: with "0..100" the value 100 passes and 100.01 is refused by the
        // exception. A null passes, so the range does not make the column mandatory. The limits
        // are captured by value because the field keeps this function after the dialog is gone.
        campo.onValidate = [minimo, maximo, limites](ds::Field &f) {
            if (f.isNull())
                return;
            const Currency v = f.asCurrency();
            if (v < minimo || v > maximo)
                throw ds::DataSetError(QStringLiteral("O valor %1 não é válido para o campo %2. Informe um valor de %3 a %4.")
                                           .arg(f.text(), f.displayLabel(), limites.at(0), limites.at(1)));
        };
    }

    // Control, trailing label and any added buttons share one cell widget, so hiding the form row
    // hides them together.
    auto *celula = new QWidget(pai);
    auto *h = new QHBoxLayout(celula);
    h->setContentsMargins(0, 0, 0, 0);
    QWidget *controle = nullptr;
    switch (c.tipo) {
    case Tipo::Texto: {
        auto *e = new QLineEdit(celula);
        // The validator limits what the user types but leaves text set by code alone. A maximum
        // length on the edit would cut a longer stored value as soon as it was displayed.
        if (c.maximo > 0)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.{0,%1}$").arg(c.maximo)), e));
        if (c.opcoes & TabelaConfiguracoes::Senha) {
            // Write-only: masked, never filled with the stored value.
            e->setEchoMode(QLineEdit::Password);
            e->setPlaceholderText(QStringLiteral("(inalterada)"));
            e->setMaxLength(Segredos::TamanhoDigitavel(coluna));
            // textEdited fires for typing only, not for clear() or setText(). Typing puts the row
            // into edit and so enables OK, which matters because this box is bound to no field.
            connect(e, &QLineEdit::textEdited, this, [this] { editar(); });
            // Keyed by column, not by control name, since senha and gravarSenhas look the boxes up
            // by the column they stand for.
            m_senhas.insert(coluna, e);
        } else {
            ds::FieldBinding::ligar(e, DtSrc, coluna);
        }
        // Short and numeric columns get a narrow box: a size of 2 gives at most 60 pixels, a size
        // of 10 or a numeric field without a size at most 140. Longer columns, and text without a
        // size, get at least 260.
        if (campo.isNumeric() || (campo.size() > 0 && campo.size() <= 15))
            e->setMaximumWidth(campo.size() > 0 && campo.size() <= 3 ? 60 : 140);
        else
            e->setMinimumWidth(260);
        controle = e;
        break;
    }
    case Tipo::Memo: {
        auto *m = new QPlainTextEdit(celula);
        m->setMinimumHeight(110);
        ds::FieldBinding::ligar(m, DtSrc, coluna);
        controle = m;
        break;
    }
    case Tipo::Lista: {
        auto *combo = new QComboBox(celula);
        combo->addItems(TabelaConfiguracoes::Legendas(c));
        ds::FieldBinding::ligar(combo, DtSrc, coluna);
        controle = combo;
        break;
    }
    case Tipo::Opcoes: {
        auto *caixa = new QGroupBox(antes, celula);
        const QStringList legendas = TabelaConfiguracoes::Legendas(c);
        // Side by side while they fit half a tab.
        const bool empilhar = legendas.size() > 3 || (legendas.size() > 2 && legendas.join(QString()).size() > 45);
        // Four or more options are always stacked and two always stand side by side. Three are
        // stacked when their captions together pass 45 characters, so three captions of 16 letters
        // (48) go below each other.
        QBoxLayout *botoes = empilhar ? static_cast<QBoxLayout *>(new QVBoxLayout(caixa))
                                      : static_cast<QBoxLayout *>(new QHBoxLayout(caixa));
        auto *grupo = new QButtonGroup(caixa);
        grupo->setObjectName(nome);
        for (int i = 0; i < legendas.size(); ++i) {
            auto *opcao = new QRadioButton(legendas.at(i), caixa);
            botoes->addWidget(opcao);
            // The button's id is its position in the list. The binding below receives the codes in
            // the same order, so captions and codes must keep the same length and sequence.
            grupo->addButton(opcao, i);
        }
        ds::FieldBinding::ligar(grupo, DtSrc, coluna, TabelaConfiguracoes::Codigos(c));
        // Grupo() returns the button group from here, while m_controles holds the framed box of
        // the same name. Handlers that need the chosen option connect to the group.
        m_grupos.insert(nome, grupo);
        controle = caixa;
        break;
    }
    case Tipo::Caixa: {
        auto *caixa = new QCheckBox(antes, celula);
        ds::FieldBinding::ligar(caixa, DtSrc, coluna);
        controle = caixa;
        break;
    }
    case Tipo::Imagem: {
        auto *imagem = new QLabel(celula);
        imagem->setFixedSize(240, 80);
        imagem->setFrameShape(QFrame::Box);
        imagem->setAlignment(Qt::AlignCenter);
        // Redraws the picture from the blob whenever the row changes. A closed dataset, an empty
        // blob or data that is no image leaves the pixmap null and clears the label. The
        // connections use the label as context, so they end with it.
        const auto mostrar = [this, imagem, coluna] {
            QPixmap figura;
            if (m_dm.cds_configuracoes.isActive())
                figura.loadFromData(m_dm.cds_configuracoes.field(coluna).value().toByteArray());
            imagem->setPixmap(figura.isNull() ? QPixmap() : figura.scaled(imagem->size(), Qt::KeepAspectRatio));
        };
        connect(DtSrc, &ds::DataSource::dataChanged, imagem, mostrar);
        connect(DtSrc, &ds::DataSource::dataSetChanged, imagem, mostrar);
        // The dataset may already be open when the dialog is built, so the picture is drawn once
        // without waiting for a signal.
        mostrar();
        controle = imagem;
        break;
    }
    }
    controle->setObjectName(nome);
    h->addWidget(controle);
    if (!depois.isEmpty())
        h->addWidget(new QLabel(depois, celula));
    // A memo takes the whole width. The other kinds keep their size and are pushed left by this
    // stretch, in front of which acrescentar places its extras.
    if (c.tipo != Tipo::Memo)
        h->addStretch();
    // Radio groups and tick boxes already carry the caption themselves, so their row gets no
    // label.
    if (c.tipo == Tipo::Opcoes || c.tipo == Tipo::Caixa)
        formulario->addRow(celula);
    else
        formulario->addRow(antes, celula);
    m_controles.insert(nome, controle);
    m_linhas.insert(nome, {formulario, celula});
    // A hidden row is still built and bound, so code can look it up and use its column like any
    // other.
    if (c.opcoes & TabelaConfiguracoes::Oculto)
        formulario->setRowVisible(celula, false);
}

// Only these columns of a list other screens show whole.
void TFrmConfiguracoes::mostrarColunas(ds::DbGrid *grade, const QSet<QString> &colunas)
{
    // Works on the grid's present columns, so it is called after the dataset has been opened. A
    // column without a field behind it is hidden too.
    for (int i = 0; i < grade->model()->columnCount(); ++i) {
        const ds::Field *f = grade->fieldAt(i);
        grade->setColumnHidden(i, !f || !colunas.contains(f->name()));
    }
}

QWidget *TFrmConfiguracoes::linha(const QString &nome) const
{
    return m_linhas.value(nome).campo;
}

// Puts a widget beside an existing control, before the cell's last item. Repeated calls therefore
// line up from left to right, as with "Localizar" and then "&Editar Modelo". The row must already
// exist, since the cell is used without a check.
void TFrmConfiguracoes::acrescentar(const QString &nome, QWidget *extra)
{
    QWidget *celula = linha(nome);
    auto *h = static_cast<QHBoxLayout *>(celula->layout());
    extra->setParent(celula);
    h->insertWidget(h->count() - 1, extra);
    // Room for what stands beside a long text.
    if (auto *e = qobject_cast<QLineEdit *>(h->itemAt(0)->widget()); e && e->minimumWidth() > 160)
        e->setMinimumWidth(160);
}

// A name without a row gives an empty entry and nothing happens, so a rule may name a control that
// the table does not contain.
void TFrmConfiguracoes::mostrarLinha(const QString &nome, bool visivel)
{
    const Linha l = m_linhas.value(nome);
    if (l.formulario)
        l.formulario->setRowVisible(l.campo, visivel);
}

// What is not a column of the row: descriptions of the looked-up codes, the
// buttons, the lists and the installation's INI values.
void TFrmConfiguracoes::montarExtras()
{
    // Makes the box beside a code that shows the looked-up description. It starts read-only and is
    // bound to no column; atualizarDescricoes fills it.
    const auto descricao = [this](const QString &nome, const QString &ao) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setReadOnly(true);
        e->setMinimumWidth(220);
        acrescentar(ao, e);
        return e;
    };
    const auto novoBotao = [this](const QString &nome, const QString &legenda, const QString &ao) {
        // Captions of up to three characters, such as "..." and "?", get a fixed narrow width so
        // that they sit beside the edit like an icon.
        QPushButton *b = botao(nome, legenda, this);
        if (legenda.size() <= 3)
            b->setFixedWidth(32);
        acrescentar(ao, b);
        return b;
    };
    // Adds a widget below the rows of a group, outside its form layout, and counts it as one more
    // row so that later blocks are still balanced.
    const auto naLinhaNova = [this](const QString &aba, const QString &grupo, QWidget *w) {
        QVBoxLayout *bloco = recipiente(aba, grupo);
        w->setParent(bloco->parentWidget());
        bloco->addWidget(w);
        bloco->parentWidget()->setProperty("linhas", bloco->parentWidget()->property("linhas").toInt() + 1);
    };
    const auto fila = [](std::initializer_list<QWidget *> itens) {
        auto *w = new QWidget;
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget *i : itens)
            h->addWidget(i);
        h->addStretch();
        return w;
    };

    // Empresa
    ImgLogoRel = static_cast<QLabel *>(Controle(QStringLiteral("CF_LOGOREL")));
    BtnLogotipo = novoBotao(QStringLiteral("BtnLogotipo"), QStringLiteral("Carregar Logotipo"), QStringLiteral("CF_LOGOREL"));
    BtnLimpaLogoRel = novoBotao(QStringLiteral("BtnLimpaLogoRel"), QStringLiteral("Limpar"), QStringLiteral("CF_LOGOREL"));
    BtnLogoEmpresa = novoBotao(QStringLiteral("BtnLogoEmpresa"), QStringLiteral("Carregar Logotipo"), QStringLiteral("CF_LOGOEMPRESA"));
    BtnLogoEmpresa->hide();

    // Site and portals
    BitBtn1 = novoBotao(QStringLiteral("BitBtn1"), QStringLiteral("Testar Conexão"), QStringLiteral("CF_SITEPORTA"));
    BitBtn2 = botao(QStringLiteral("BitBtn2"), QStringLiteral("Fazer publicação de toda base"), this);
    naLinhaNova(QStringLiteral("Central de Integração/Site"), QStringLiteral("Configuração"), fila({BitBtn2}));
    GridSiteMenu = new ds::DbGrid(this);
    GridSiteMenu->setObjectName(QStringLiteral("GridSiteMenu"));
    GridSiteMenu->setDataSource(dsSiteMenu);
    GridSiteMenu->setMinimumHeight(140);
    auto *menus = new QGroupBox(QStringLiteral("Menus do Site"));
    (new QVBoxLayout(menus))->addWidget(GridSiteMenu);
    naLinhaNova(QStringLiteral("Central de Integração/Site"), QString(), menus);
    BitBtn3 = botao(QStringLiteral("BitBtn3"), QStringLiteral("Fazer publicação de toda base"), this);
    naLinhaNova(QStringLiteral("Central de Integração/CRECI/SP"), QString(), fila({BitBtn3}));
    BtnBoletos = botao(QStringLiteral("BtnBoletos"), QStringLiteral("Fazer publicação de toda base de boletos"), this);
    BtnRecibos = botao(QStringLiteral("BtnRecibos"), QStringLiteral("Fazer publicação de toda base de demonstrativos"), this);
    naLinhaNova(QStringLiteral("Central de Integração/Boletos e Demonstrativos"), QString(), fila({BtnBoletos, BtnRecibos}));
    int n = 0;
    for (const Portal &p : Portais) {
        auto *rotulo = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(p.endereco)));
        rotulo->setObjectName(QStringLiteral("LabelPortal%1").arg(++n));
        rotulo->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // A label does not open links by itself unless told to, so the click is passed to the
        // program's own routine for opening files and sites.
        connect(rotulo, &QLabel::linkActivated, this, [](const QString &endereco) { AbrirArquivoOuSite(endereco); });
        naLinhaNova(QString::fromUtf8(p.aba), QString(), rotulo);
    }

    // Cobrança Bancária
    LblPostoCedente = new QLabel(QStringLiteral("Posto Cedente"));
    LblPostoCedente->setObjectName(QStringLiteral("LblPostoCedente"));
    LblPostoCedente->setStyleSheet(QStringLiteral("color: gray;"));
    acrescentar(QStringLiteral("CF_COBRANCACODIGOAGENCIA"), LblPostoCedente);
    SpeedButton7 = novoBotao(QStringLiteral("SpeedButton7"), QStringLiteral("..."), QStringLiteral("CF_CONTABANCARIA"));
    SpeedButton7->setToolTip(QStringLiteral("Vincular Conta Bancária"));
    SpeedButton2 = novoBotao(QStringLiteral("SpeedButton2"), QStringLiteral("?"), QStringLiteral("CF_COBRANCANUMARQ"));
    SpeedButton3 = novoBotao(QStringLiteral("SpeedButton3"), QStringLiteral("?"), QStringLiteral("DBEdit17"));
    BtnMensagem = novoBotao(QStringLiteral("BtnMensagem"), QStringLiteral("Instruções"), QStringLiteral("CF_COBRANCAMENSAGEM"));
    sbTrocaBancoLocacoes = botao(QStringLiteral("sbTrocaBancoLocacoes"), QStringLiteral("Atualizar locações para esse banco"), this);
    naLinhaNova(QStringLiteral("Cobrança Bancária/Dados da Conta"), QStringLiteral("Conta"), fila({sbTrocaBancoLocacoes}));
    btnTestarApi = botao(QStringLiteral("btnTestarApi"), QStringLiteral("Testar Configurações"), this);
    naLinhaNova(QStringLiteral("Cobrança Bancária/Dados da Conta Pixapay"), QString(), fila({btnTestarApi}));
    GrpOutrasContas = new QGroupBox(QStringLiteral("Configuração de Cobrança para Outras Contas Bancárias"));
    GrpOutrasContas->setObjectName(QStringLiteral("GrpOutrasContas"));
    GridContas = new ds::DbGrid(GrpOutrasContas);
    GridContas->setObjectName(QStringLiteral("GridContas"));
    GridContas->setDataSource(DsConfiguracoesCobranca);
    GridContas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridContas->setFixedHeight(110);
    BtnIncluir = botao(QStringLiteral("BtnIncluir"), QStringLiteral("&Incluir"), GrpOutrasContas);
    BtnEditar = botao(QStringLiteral("BtnEditar"), QStringLiteral("&Editar"), GrpOutrasContas);
    BtnExcluir = botao(QStringLiteral("BtnExcluir"), QStringLiteral("&Excluir"), GrpOutrasContas);
    auto *contas = new QHBoxLayout(GrpOutrasContas);
    contas->addWidget(GridContas, 1);
    auto *botoesContas = new QVBoxLayout;
    for (QPushButton *b : {BtnIncluir, BtnEditar, BtnExcluir})
        botoesContas->addWidget(b);
    botoesContas->addStretch();
    contas->addLayout(botoesContas);
    // Goes to the main tab's own page, not to a sub-tab. ajustarAbas then places it above the
    // sub-tabs, so it stays in view whichever of them is selected.
    naLinhaNova(QStringLiteral("Cobrança Bancária"), QString(), GrpOutrasContas);

    // Documentos
    BtnLocModelo = novoBotao(QStringLiteral("BtnLocModelo"), QStringLiteral("Localizar"), QStringLiteral("CF_MODELOVISTORIA"));
    BtnDocumentos = novoBotao(QStringLiteral("BtnDocumentos"), QStringLiteral("&Editar Modelo"), QStringLiteral("CF_MODELOVISTORIA"));
    BtnLocModeloSaida =
        novoBotao(QStringLiteral("BtnLocModeloSaida"), QStringLiteral("Localizar"), QStringLiteral("CF_MODELOVISTORIASAIDA"));
    BtnDocumentosSaida =
        novoBotao(QStringLiteral("BtnDocumentosSaida"), QStringLiteral("&Editar Modelo"), QStringLiteral("CF_MODELOVISTORIASAIDA"));

    // Fotos
    BtnMarca = novoBotao(QStringLiteral("BtnMarca"), QStringLiteral("Carregar"), QStringLiteral("edtMarcaDagua"));
    ImgMarcaDagua = new QLabel;
    ImgMarcaDagua->setObjectName(QStringLiteral("ImgMarcaDagua"));
    ImgMarcaDagua->setFixedSize(200, 120);
    ImgMarcaDagua->setFrameShape(QFrame::Box);
    ImgMarcaDagua->setAlignment(Qt::AlignCenter);
    // A plain label has no double-click signal; eventFilter catches the event and loads a picture
    // as the button does.
    ImgMarcaDagua->installEventFilter(this);
    GrpPosicaoMarca = new QGroupBox(QStringLiteral("Posição"));
    GrpPosicaoMarca->setObjectName(QStringLiteral("GrpPosicaoMarca"));
    RadioGroup1 = new QButtonGroup(GrpPosicaoMarca);
    auto *posicoes = new QVBoxLayout(GrpPosicaoMarca);
    n = 0;
    for (const auto &[palavra, legenda] : PosicoesMarca) {
        auto *opcao = new QRadioButton(QString::fromUtf8(legenda), GrpPosicaoMarca);
        posicoes->addWidget(opcao);
        // The id is the index into PosicoesMarca. RadioGroup1Click turns it back into the stored
        // word and TabSheet9Show does the reverse, so the order of the table and of the buttons
        // must stay the same.
        RadioGroup1->addButton(opcao, n++);
    }
    naLinhaNova(QStringLiteral("Fotos"), QStringLiteral("Marca D'Água"), fila({ImgMarcaDagua, GrpPosicaoMarca}));

    // Instalação
    const QString instalacao = QStringLiteral("Instalação");
    EdtPastaSistema = new QLineEdit;
    EdtPastaSistema->setObjectName(QStringLiteral("EdtPastaSistema"));
    BtnPasta = botao(QStringLiteral("BtnPasta"), QStringLiteral("..."), this);
    BtnPasta->setFixedWidth(32);
    EdtPastaCEP = new QLineEdit;
    EdtPastaCEP->setObjectName(QStringLiteral("EdtPastaCEP"));
    SpeedButton1 = botao(QStringLiteral("SpeedButton1"), QStringLiteral("..."), this);
    SpeedButton1->setFixedWidth(32);
    auto *pastas = new QWidget;
    auto *formPastas = new QFormLayout(pastas);
    auto *sistema = fila({EdtPastaSistema, BtnPasta});
    EdtPastaSistema->setMinimumWidth(320);
    formPastas->addRow(QStringLiteral("Pasta do sistema no servidor"), sistema);
    formPastas->addRow(QString(), new QLabel(QStringLiteral("Ex.: F:\\VELQUORA\\ (usada para - Fotos e - Documentos)")));
    EdtPastaCEP->setMinimumWidth(320);
    formPastas->addRow(QStringLiteral("Base de CEP's"), fila({EdtPastaCEP, SpeedButton1}));
    formPastas->addRow(QString(), new QLabel(QStringLiteral("Ex.: localhost:C:\\CEP.FDB")));
    naLinhaNova(instalacao, QString(), pastas);
    auto *banco = new QGroupBox(QStringLiteral("Banco de dados localizado na"));
    banco->setObjectName(QStringLiteral("rgBanco"));
    rgBanco = new QButtonGroup(banco);
    auto *bancoLinha = new QHBoxLayout(banco);
    n = 0;
    for (const QString &legenda : {QStringLiteral("Rede Interna"), QStringLiteral("Internet")}) {
        auto *opcao = new QRadioButton(legenda, banco);
        bancoLinha->addWidget(opcao);
        // Id 0 is the internal network and id 1 the Internet. FormCreate and BtnOKClick rely on
        // these numbers, so the order of the captions matters.
        rgBanco->addButton(opcao, n++);
    }
    naLinhaNova(instalacao, QString(), banco);
    auto *perda = new QGroupBox(QStringLiteral("AO PERDER CONEXÃO COM O BANCO DE DADOS, RECONECTAR AUTOMATICAMENTE"));
    rgSim = new QRadioButton(QStringLiteral("SIM"), perda);
    rgSim->setObjectName(QStringLiteral("rgSim"));
    rgNao = new QRadioButton(QStringLiteral("NÃO"), perda);
    rgNao->setObjectName(QStringLiteral("rgNao"));
    auto *perdaLinha = new QHBoxLayout(perda);
    perdaLinha->addWidget(rgSim);
    perdaLinha->addWidget(rgNao);
    naLinhaNova(instalacao, QString(), perda);

    // NFS-e
    EdtServicoDescricao = descricao(QStringLiteral("EdtServicoDescricao"), QStringLiteral("EdtServico"));
    BtnServico = novoBotao(QStringLiteral("BtnServico"), QStringLiteral("..."), QStringLiteral("EdtServico"));
    PnNFSe = new QWidget;
    PnNFSe->setObjectName(QStringLiteral("PnNFSe"));
    DBGridAgencias = new ds::DbGrid(PnNFSe);
    DBGridAgencias->setObjectName(QStringLiteral("DBGridAgencias"));
    DBGridAgencias->setDataSource(DsAgencias);
    DBGridAgencias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridAgencias->setContextMenuPolicy(Qt::ActionsContextMenu);
    DeletarRegistro1 = new QAction(QStringLiteral("Deletar Registro..."), DBGridAgencias);
    DeletarRegistro1->setObjectName(QStringLiteral("DeletarRegistro1"));
    DBGridAgencias->addAction(DeletarRegistro1);
    BtnNFSe = botao(QStringLiteral("BtnNFSe"), QStringLiteral("Co&nfigurar NFS-e"), PnNFSe);
    auto *nfse = new QVBoxLayout(PnNFSe);
    nfse->setContentsMargins(0, 0, 0, 0);
    nfse->addWidget(DBGridAgencias);
    nfse->addWidget(fila({BtnNFSe}));
    naLinhaNova(QStringLiteral("NFS-e"), QString(), PnNFSe);

    // Parâmetros
    EdtTotal = new QLineEdit;
    EdtTotal->setObjectName(QStringLiteral("EdtTotal"));
    EdtTotal->setReadOnly(true);
    EdtTotal->setMaximumWidth(140);
    // recipiente returns the block the table already made for this group. Index 2 makes the total
    // the third row of its form, so adding or moving rows of the group in the table shifts what
    // stands above it.
    static_cast<QFormLayout *>(recipiente(QStringLiteral("Parâmetros"), QStringLiteral("Percentuais para Vendas"))->itemAt(0)->layout())
        ->insertRow(2, QStringLiteral("Total (%)"), EdtTotal);
    BtnRedirecionar = botao(QStringLiteral("BtnRedirecionar"), QStringLiteral("Vincular Lançamentos Locatários com seus Repasses"), this);
    naLinhaNova(QStringLiteral("Parâmetros"), QStringLiteral("Acesso ao Cadastro de Clientes pelos Corretores"), fila({BtnRedirecionar}));

    // Recibos Locação and Taxa Contrato
    EdtModeloLoc = descricao(QStringLiteral("EdtModeloLoc"), QStringLiteral("EdtModeloLocCod"));
    // Opened for typing again because its text is the search text BtnCadModeloClick starts the
    // look-up with. Typing here changes no column, and the next refresh of the descriptions puts
    // the row's own text back.
    EdtModeloLoc->setReadOnly(false);
    BtnCadModeloLoc = novoBotao(QStringLiteral("BtnCadModeloLoc"), QStringLiteral("..."), QStringLiteral("EdtModeloLocCod"));
    EdtModeloPro = descricao(QStringLiteral("EdtModeloPro"), QStringLiteral("EdtModeloProCod"));
    EdtModeloPro->setReadOnly(false);
    BtnCadModeloPro = novoBotao(QStringLiteral("BtnCadModeloPro"), QStringLiteral("..."), QStringLiteral("EdtModeloProCod"));
    EdtGrupo = descricao(QStringLiteral("EdtGrupo"), QStringLiteral("DBEdit43"));
    EdtGrupo->setReadOnly(false);
    BtnGrupo = novoBotao(QStringLiteral("BtnGrupo"), QStringLiteral("..."), QStringLiteral("DBEdit43"));

    // Server
    SpeedButton6 = novoBotao(QStringLiteral("SpeedButton6"), QStringLiteral("..."), QStringLiteral("CF_PASTAVELQUORASERVER"));

    // Utilitários
    BtnAtualizaStatus = botao(QStringLiteral("BtnAtualizaStatus"), QStringLiteral("Atualizar Status Imóveis"), this);
    BtnGeraUsuarioeSenha =
        botao(QStringLiteral("BtnGeraUsuarioeSenha"), QStringLiteral("Gerar Usuário e Senha para Clientes que não Possuem"), this);
    BitBtn5 = botao(QStringLiteral("BitBtn5"), QStringLiteral("Campos Obrigatórios"), this);
    BitBtn4 = botao(QStringLiteral("BitBtn4"), QStringLiteral("Limpar Memória Ram"), this);
    BitBtn4->hide();
    for (QPushButton *b : {BtnAtualizaStatus, BtnGeraUsuarioeSenha, BitBtn5, BitBtn4})
        naLinhaNova(QStringLiteral("Utilitários"), QString(), fila({b}));

    // Lets F3, and Enter in the two model descriptions, open the look-ups; eventFilter decides
    // which key does what.
    for (QLineEdit *e : {EdtModeloLoc, EdtModeloPro, EdtGrupo, EdtServicoDescricao})
        e->installEventFilter(this);
    for (const char *nome : {"DBEdit43", "EdtServico", "EdtModeloLocCod"})
        Controle(QString::fromLatin1(nome))->installEventFilter(this);
}

// ---- wiring ----

void TFrmConfiguracoes::ligarRegras()
{
    // Any change of the row runs the display rules again. They read the row's columns and not the
    // widgets, so it makes no difference whether the user or code changed the value.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this] {
        atualizarDescricoes();
        atualizarBotaoOK();
        CBBancoChange();
    });
    connect(DtSrc, &ds::DataSource::stateChanged, this, [this] {
        atualizarBotaoOK();
        CBBancoChange();
    });
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, [this] {
        atualizarDescricoes();
        CBBancoChange();
    });
    for (ds::DataSource *fonte : {dsSiteMenu})
        connect(fonte, &ds::DataSource::stateChanged, this, &TFrmConfiguracoes::atualizarBotaoOK);
    connect(DsConfiguracoesCobranca, &ds::DataSource::stateChanged, this, &TFrmConfiguracoes::atualizarBotoesContas);
    connect(DsConfiguracoesCobranca, &ds::DataSource::dataSetChanged, this, &TFrmConfiguracoes::atualizarBotoesContas);
    // The two folder boxes belong to the INI files and to no dataset, so typing in them changes no
    // dataset state and has to enable OK by itself.
    for (QLineEdit *e : {EdtPastaSistema, EdtPastaCEP})
        connect(e, &QLineEdit::textEdited, this, [this] { BtnOK->setEnabled(true); });

    // Choosing a payment-provider bank fills its defaults.
    connect(static_cast<QComboBox *>(Controle(QStringLiteral("CBBanco"))), &QComboBox::activated, this, [this] {
        // Reads the column rather than the combo box, so it depends on the binding having stored
        // the choice first. activated fires only when the user picks an item, so showing a saved
        // row does not overwrite its values.
        if (!editando() || !texto("CF_COBRANCACODIGOBANCO").startsWith(QLatin1String("000 - Pixapay")))
            return;
        // The branch starts at 0 and the API type at 1, which btnTestarApiClick reads as
        // production because it treats any non-zero type that way.
        definir("CF_PIX_FILIAL_IDPK", 0);
        definir("CF_PIX_TIPO_API", 1);
    });
    connect(Grupo(QStringLiteral("DbModo")), &QButtonGroup::idClicked, this, &TFrmConfiguracoes::DbModoChange);
    connect(Grupo(QStringLiteral("DbGarantirLancamentos")), &QButtonGroup::idClicked, this,
            &TFrmConfiguracoes::DbGarantirLancamentosClick);
    connect(static_cast<QCheckBox *>(Controle(QStringLiteral("DBCBAniversariantes"))), &QCheckBox::clicked, this,
            &TFrmConfiguracoes::DBCBAniversariantesClick);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, &TFrmConfiguracoes::RadioGroup1Click);
    connect(rgSim, &QRadioButton::clicked, this, &TFrmConfiguracoes::rgSimClick);
    connect(rgNao, &QRadioButton::clicked, this, &TFrmConfiguracoes::rgNaoClick);
    // The filter reports when either percentage box loses the focus, so that the other share can
    // be worked out.
    for (const char *nome : {"dbEdtPercImob", "dbEdtPercCorr"})
        Controle(QString::fromLatin1(nome))->installEventFilter(this);
    // Qt has no signal for leaving a group box, so it is derived here: the old widget was inside
    // the group and the new one is not. Moving between the two shares does not count. A null new
    // widget, as when the program loses the focus, does count as leaving.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *agora) {
        QWidget *grupo = m_grupoBox.value(QStringLiteral("Percentuais para Vendas"));
        if (antes && grupo && grupo->isAncestorOf(antes) && !(agora && grupo->isAncestorOf(agora)))
            GroupBox14Exit();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int indice) {
        // Tabs are recognised by caption, so they can be reordered in the table without touching
        // this handler. Renaming one needs the same change here.
        const QString aba = PageControl1->tabText(indice);
        if (aba == QLatin1String("Parâmetros"))
            TabSheet2Show();
        else if (aba == QLatin1String("Cobrança Bancária"))
            TabSheet4Show();
        else if (aba == QLatin1String("Fotos"))
            TabSheet9Show();
        else if (aba == QLatin1String("NFS-e"))
            TSNFSeShow();
        else if (aba == QLatin1String("Central de Integração"))
            m_subAbas.value(aba)->setCurrentIndex(0);
    });

    // The handlers listed here take no arguments and share one wrapper, so a button whose click
    // may throw only needs a new pair in this list.
    const QList<std::pair<QPushButton *, void (TFrmConfiguracoes::*)()>> botoes = {
        {BtnLogotipo, &TFrmConfiguracoes::BtnLogotipoClick},
        {BtnLogoEmpresa, &TFrmConfiguracoes::BtnLogotipoClick},
        {BtnLimpaLogoRel, &TFrmConfiguracoes::BtnLimpaLogoRelClick},
        {BtnMarca, &TFrmConfiguracoes::BtnMarcaClick},
        {BtnPasta, &TFrmConfiguracoes::BtnPastaClick},
        {SpeedButton1, &TFrmConfiguracoes::SpeedButton1Click},
        {SpeedButton6, &TFrmConfiguracoes::SpeedButton6Click},
        {SpeedButton7, &TFrmConfiguracoes::SpeedButton7Click},
        {SpeedButton2, &TFrmConfiguracoes::SpeedButton2Click},
        {SpeedButton3, &TFrmConfiguracoes::SpeedButton3Click},
        {BtnServico, &TFrmConfiguracoes::BtnServicoClick},
        {BtnGrupo, &TFrmConfiguracoes::BtnGrupoClick},
        {BitBtn1, &TFrmConfiguracoes::BitBtn1Click},
        {btnTestarApi, &TFrmConfiguracoes::btnTestarApiClick},
        {BtnNFSe, &TFrmConfiguracoes::BtnNFSeClick},
        {BtnIncluir, &TFrmConfiguracoes::BtnIncluirClick},
        {BtnEditar, &TFrmConfiguracoes::BtnEditarClick},
        {BtnExcluir, &TFrmConfiguracoes::BtnExcluirClick},
        {BtnMensagem, &TFrmConfiguracoes::BtnMensagemClick},
        {BitBtn5, &TFrmConfiguracoes::BitBtn5Click},
        {BtnRedirecionar, &TFrmConfiguracoes::BtnRedirecionarClick},
        {BtnAtualizaStatus, &TFrmConfiguracoes::BtnAtualizaStatusClick},
        {BtnGeraUsuarioeSenha, &TFrmConfiguracoes::BtnGeraUsuarioeSenhaClick},
        {sbTrocaBancoLocacoes, &TFrmConfiguracoes::sbTrocaBancoLocacoesClick},
    };
    // Qt does not support an exception leaving a slot through its event loop, so it is caught here
    // and handed to the common error handler.
    for (const auto &[b, handler] : botoes)
        connect(b, &QPushButton::clicked, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (...) {
                TratarErro(std::current_exception());
            }
        });
    connect(BitBtn4, &QPushButton::clicked, this, [] { LiberaMemoria(); });
    connect(BtnLocModelo, &QPushButton::clicked, this, [this] { BtnLocModeloClick(false); });
    connect(BtnLocModeloSaida, &QPushButton::clicked, this, [this] { BtnLocModeloClick(true); });
    connect(BtnDocumentos, &QPushButton::clicked, this, [this] { BtnDocumentosClick(false); });
    connect(BtnDocumentosSaida, &QPushButton::clicked, this, [this] { BtnDocumentosClick(true); });
    connect(BtnCadModeloLoc, &QPushButton::clicked, this, [this] { BtnCadModeloClick(false); });
    connect(BtnCadModeloPro, &QPushButton::clicked, this, [this] { BtnCadModeloClick(true); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Republicar(0); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { Republicar(1); });
    connect(BtnBoletos, &QPushButton::clicked, this, [this] { Republicar(2); });
    connect(BtnRecibos, &QPushButton::clicked, this, [this] { Republicar(3); });
    connect(DeletarRegistro1, &QAction::triggered, this, &TFrmConfiguracoes::DeletarRegistro1Click);

    // Windows and clients of later subsystems: their buttons wait for them.
    const auto disponibilidade = [this] {
        // Without this exit, a window registered later would enable buttons that aplicarDireitos
        // has disabled.
        if (m_somenteConsulta)
            return;
        BtnIncluir->setEnabled(m_registro.TemJanela(QStringLiteral("TFrm_ConfiguracoesOutrosBancos")));
        atualizarBotoesContas();
        BtnMensagem->setEnabled(m_registro.TemJanela(QStringLiteral("TFrm_BoletoMensagem")));
        BitBtn5->setEnabled(m_registro.TemJanela(QStringLiteral("TFrm_CamposObrigatorios")));
        BtnNFSe->setEnabled(static_cast<bool>(Servicos().ConfigurarNFSe));
    };
    // The check runs now and again each time a window is registered, so a button becomes usable
    // while the dialog is open. The first run comes before FormCreate applies the user's rights,
    // which then take precedence.
    connect(&m_registro, &RegistroJanelas::registrado, this, disponibilidade);
    disponibilidade();
}

// Opens the data and fills what no binding fills: the installation folder, the database location
// and the postal code base. It runs after the signals are connected, so opening the datasets
// already passes through the display rules.
void TFrmConfiguracoes::FormCreate()
{
    PageControl1->setCurrentIndex(0);
    // A dataset some other screen already opened is refreshed so that the form starts from current
    // values; otherwise it is opened here.
    for (ds::DataSet *d : {static_cast<ds::DataSet *>(&m_dm.cds_configuracoes), static_cast<ds::DataSet *>(&m_dm.cds_sitemenu),
                           static_cast<ds::DataSet *>(&m_dm.cds_configuracoes_cobranca)}) {
        if (d->isActive())
            d->refresh();
        else
            d->open();
    }
    mostrarColunas(GridContas, {QStringLiteral("CC_CODIGO"), QStringLiteral("CC_COBRANCACODIGOBANCO"),
                                QStringLiteral("CC_COBRANCACODIGOAGENCIA"), QStringLiteral("CC_COBRANCABANCONUMEROCONTA")});
    // The right "C" means consultation only. It is applied after opening the data and before the
    // boxes are filled by code, which read-only edits still allow.
    if (DireitosUsuario::Flag(QStringLiteral("US_CONFIG")) == u'C')
        aplicarDireitos();

    QString pasta;
    // The folder is settled in steps: the configured one if it exists, else the one in the system
    // INI, with the program's own folder as that entry's default. In Internet mode a folder that
    // does not hold the program is replaced by the program's own.
    PastaSistema(QString(), pasta);
    if (!QFileInfo(pasta).isDir())
        pasta = LerIniSistema(QStringLiteral("INSTALACAO"), QStringLiteral("Caminho"), Instalacao::PastaExecutavel() + u'/');
    if (m_dm.BancoNa == QLatin1String("INTERNET") && !pastaTem(pasta, ExecutavelSistema))
        pasta = Instalacao::PastaExecutavel() + u'/';
    EdtPastaSistema->setText(pasta);
    // Only the word "REDE_INTERNA" selects the first button, and it is also the default when the
    // entry is absent. Any other word selects Internet.
    rgBanco->button(LerIniSistema(QStringLiteral("INSTALACAO"), QStringLiteral("BancoNa"), QStringLiteral("REDE_INTERNA"))
                                == QLatin1String("REDE_INTERNA")
                            ? 0
                            : 1)
        ->setChecked(true);
    EdtPastaCEP->setText(
        LerIniSistema(QStringLiteral("BASECEP"), QStringLiteral("Caminho"), Instalacao::PastaExecutavel() + QStringLiteral("/CEP.FDB")));
    // These calls bring the screen into step explicitly, so that it is right even for parts no
    // signal has touched yet.
    atualizarDescricoes();
    atualizarBotaoOK();
    atualizarBotoesContas();
    atualizarTotalComissao();
    CBBancoChange();
}

// Consultation only: nothing on the form writes.
void TFrmConfiguracoes::aplicarDireitos()
{
    // The flag comes first because the display rules and the key handling check it. Disabling
    // widgets once would not be enough, since those rules run again on later changes and could
    // enable them.
    m_somenteConsulta = true;
    // With automatic edit off, typing in a bound control can no longer put the row or the menu
    // list into edit.
    DtSrc->setAutoEdit(false);
    dsSiteMenu->setAutoEdit(false);
    for (QPushButton *b : {BtnOK, BtnLogotipo, BtnLogoEmpresa, BtnLocModelo, BtnPasta})
        b->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{
             BtnLimpaLogoRel, BtnMarca, GrpPosicaoMarca, BtnLocModeloSaida, BtnDocumentos, BtnDocumentosSaida, BtnCadModeloLoc,
             BtnCadModeloPro, BtnServico, BtnGrupo, SpeedButton7, SpeedButton1, SpeedButton6, BtnIncluir, BtnEditar, BtnExcluir,
             BtnMensagem, sbTrocaBancoLocacoes, BitBtn2, BitBtn3, BtnBoletos, BtnRecibos, BtnRedirecionar, BtnAtualizaStatus,
             BtnGeraUsuarioeSenha, BitBtn5, BtnNFSe, rgSim, rgNao, rgBanco->button(0), rgBanco->button(1)})
        w->setEnabled(false);
    DeletarRegistro1->setEnabled(false);
    for (QLineEdit *e : {EdtPastaSistema, EdtPastaCEP, EdtModeloLoc, EdtModeloPro, EdtGrupo})
        e->setReadOnly(true);
    // The password boxes are bound to no field, so the data source does not lock them.
    for (QLineEdit *e : std::as_const(m_senhas))
        e->setReadOnly(true);
    GridSiteMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TFrmConfiguracoes::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A dialog gets a show event each time it becomes visible, so the flag limits the first-time
    // set-up to one run.
    if (m_mostrado)
        return;
    m_mostrado = true;
    (m_dm.PerdaConexao == QLatin1String("RECONECTAR") ? rgSim : rgNao)->setChecked(true);
    // Gives a newly inserted row the same defaults as choosing the bank in the list. A row that
    // already exists keeps its stored values, because its state is not Insert.
    if (texto("CF_COBRANCACODIGOBANCO").startsWith(QLatin1String("000 - Pixapay"))
        && m_dm.cds_configuracoes.state() == ds::DataSetState::Insert) {
        definir("CF_PIX_FILIAL_IDPK", 0);
        definir("CF_PIX_TIPO_API", 1);
    }
    CBBancoChange();
    LiberaMemoria();
}

// ---- state ----

bool TFrmConfiguracoes::editando() const
{
    const ds::DataSetState e = m_dm.cds_configuracoes.state();
    return e == ds::DataSetState::Edit || e == ds::DataSetState::Insert;
}

// After true the row is in edit or insert and definir may be called. False means the dataset is
// closed, and the callers then stop. A row already being edited is left as it is, so calling this
// repeatedly does no harm.
bool TFrmConfiguracoes::editar()
{
    if (!m_dm.cds_configuracoes.isActive())
        return false;
    if (!editando())
        m_dm.cds_configuracoes.edit();
    return true;
}

// Every typed password is encrypted before any is stored: without the key
// none is, and the boxes keep what was typed.
bool TFrmConfiguracoes::gravarSenhas()
{
    // The whole set is encrypted before the loop touches the row, so a failure leaves both the row
    // and the boxes as they were. Callers stop on false.
    const auto cifradas = Segredos::CifrarDigitadas(m_senhas);
    if (!cifradas)
        return false;
    for (const auto &[coluna, cifrada] : *cifradas) {
        if (!editar())
            return false;
        m_dm.cds_configuracoes.field(coluna).setValue(cifrada);
        // Emptying the box shows that nothing is pending, and keeps the same password from being
        // taken up again by the next call. clear() does not fire textEdited, so it starts no new
        // edit.
        m_senhas.value(coluna)->clear();
    }
    return true;
}

// The password typed in its box, else the stored one opened (throws
// Segredos::ErroChave when it cannot be).
QString TFrmConfiguracoes::senha(const char *coluna) const
{
    const QLineEdit *caixa = m_senhas.value(QString::fromLatin1(coluna));
    // What stands in the box wins over the stored value, so the connection tests try a new
    // password before it has been saved.
    if (caixa && !caixa->text().isEmpty())
        return caixa->text();
    return Segredos::Decifrar(texto(coluna));
}

// A closed dataset gives an empty string, which lets the display rules run before the first
// opening and while releConfiguracoes reopens the row. On an open dataset the column must exist.
QString TFrmConfiguracoes::texto(const char *coluna) const
{
    const ds::DataSet &d = m_dm.cds_configuracoes;
    return d.isActive() ? d.field(QString::fromLatin1(coluna)).asString() : QString();
}

// Expects the row to be in edit or insert already; callers make sure with editando() or editar().
// It also sets columns that only carry a looked-up description, such as DC_DESCRICAO.
void TFrmConfiguracoes::definir(const char *coluna, const QVariant &valor)
{
    m_dm.cds_configuracoes.field(QString::fromLatin1(coluna)).setValue(valor);
}

void TFrmConfiguracoes::atualizarDescricoes()
{
    EdtModeloLoc->setText(texto("DC_DESCRICAO"));
    EdtModeloPro->setText(texto("DC_DESCRICAO_1"));
    EdtGrupo->setText(texto("GL_DESCRICAO"));
    EdtServicoDescricao->setText(texto("NS_DESCRICAO"));
}

// OK is available while either the settings row or the site menu list is being edited. The folder
// handlers enable it directly instead.
void TFrmConfiguracoes::atualizarBotaoOK()
{
    const ds::DataSetState menus = m_dm.cds_sitemenu.state();
    BtnOK->setEnabled(editando() || menus == ds::DataSetState::Edit || menus == ds::DataSetState::Insert);
}

// Edit needs a current account and the registered account window, whereas delete needs only the
// account. Both stay off while an account is being inserted or edited.
void TFrmConfiguracoes::atualizarBotoesContas()
{
    if (m_somenteConsulta)
        return;
    const ds::DataSet &contas = m_dm.cds_configuracoes_cobranca;
    const bool pode = contas.state() == ds::DataSetState::Browse && !contas.isEmpty()
                      && m_registro.TemJanela(QStringLiteral("TFrm_ConfiguracoesOutrosBancos"));
    BtnEditar->setEnabled(pode);
    BtnExcluir->setEnabled(contas.state() == ds::DataSetState::Browse && !contas.isEmpty());
}

void TFrmConfiguracoes::releConfiguracoes()
{
    // Used after SQL has written to the settings table directly: the row is read again without
    // losing what the user typed. The caller need not know whether an edit is open.
    ds::DataSet &d = m_dm.cds_configuracoes;
    QHash<QString, QVariant> alterados;
    if (editando()) {
        QHash<QString, QVariant> digitados;
        for (ds::Field *f : d.fields())
            if (f->kind() == ds::FieldKind::Data)
                digitados.insert(f->name(), f->value());
        // Cancelling brings the original values back into the fields, which allows the comparison
        // below to find out what the user really changed.
        d.cancel();
        for (ds::Field *f : d.fields())
            if (digitados.contains(f->name()) && digitados.value(f->name()) != f->value())
                alterados.insert(f->name(), digitados.value(f->name()));
    }
    // Pending changes are dropped before closing so that none of them is left over to clash with
    // the row read anew.
    m_dm.cds_configuracoes.cancelUpdates();
    d.close();
    d.open();
    if (alterados.isEmpty())
        return;
    // Only the columns that differed are set again. If the user had changed a deadline from 5 to
    // 10 and then loaded a logo, the reopened row brings the new logo and just the 10 is put back;
    // restoring every column would overwrite the logo with the old one.
    d.edit();
    for (auto i = alterados.cbegin(); i != alterados.cend(); ++i)
        d.field(i.key()).setValue(i.value());
}

// ---- OK, closing, keys ----

void TFrmConfiguracoes::BtnOKClick()
{
    const QString pasta = comBarra(EdtPastaSistema->text());
    // Checked before anything is written, because the folder goes into both INI files and a wrong
    // one would be kept for the next start.
    if (!pastaTem(pasta, ExecutavelSistema)) {
        erro(QStringLiteral("Pasta do sistema no servidor inválida. Verifique o caminho e as permissões de acesso.\r\n\r\n"
                            "Caminho configurado: ")
                 + pasta + ExecutavelSistema,
             TituloGravar);
        return;
    }
    const QString marcaDagua = texto("CF_IMAGEMMARCADAGUA");
    const QString modo = rgBanco->checkedId() == 1 ? QStringLiteral("INTERNET") : QStringLiteral("REDE_INTERNA");
    // The INI values are written ahead of the checks on the row, so they stay written even if a
    // check below keeps the dialog open.
    gravarIniUsuario(QStringLiteral("INSTALACAO"), QStringLiteral("Caminho"), pasta);
    gravarIni(QStringLiteral("INSTALACAO"), QStringLiteral("Caminho"), pasta);
    gravarIni(QStringLiteral("INSTALACAO"), QStringLiteral("Caminho_MarcaDagua"), marcaDagua);
    gravarIniUsuario(QStringLiteral("INSTALACAO"), QStringLiteral("Caminho_MarcaDagua"), marcaDagua);
    gravarIni(QStringLiteral("INSTALACAO"), QStringLiteral("BancoNa"), modo);
    // The running program follows the new mode at once, in step with the value just written to the
    // INI.
    m_dm.BancoNa = modo;
    Instalacao::DefinirModoInstalacao(modo);
    gravarIni(QStringLiteral("BASECEP"), QStringLiteral("Caminho"), EdtPastaCEP->text());

    // With no edit open on the settings row, the INI values above were the work to do and the
    // dialog can close.
    if (!editando()) {
        close();
        return;
    }
    const QString semModelo = QStringLiteral("Não foi possível gravar o registro.\rVocê deve informar o modelo de documento de recibo do %1.");
    // A receipt model of kind "W" needs the code of a document; the same rule applies to the
    // tenant's and the owner's receipt. The dialog stays open with the edit untouched.
    if (texto("CF_MODELORECIBOLOC") == QLatin1String("W") && texto("CF_MODELORECIBOLOCCOD").isEmpty()) {
        erro(semModelo.arg(QStringLiteral("locatário")), TituloGravar);
        return;
    }
    if (texto("CF_MODELORECIBOPRO") == QLatin1String("W") && texto("CF_MODELORECIBOPROCOD").isEmpty()) {
        erro(semModelo.arg(QStringLiteral("proprietário")), TituloGravar);
        return;
    }
    // Comes after the checks so that a refused OK leaves the typed passwords in their boxes. It
    // comes before post, since the encrypted values are part of the row.
    if (!gravarSenhas())
        return;
    // Keeps the value at 1 or more: 0 and negative numbers are replaced by 1 just before saving.
    if (m_dm.cds_configuracoes.field(QStringLiteral("CF_JUROSATEDIA")).asInteger() <= 0)
        definir("CF_JUROSATEDIA", 1);
    int recusas = 0;
    try {
        m_dm.cds_configuracoes.post();
        // The result is the number of rejected records, so 0 means saved. An exception on the way
        // is reported and counted as one rejection, so both kinds of failure share the path below.
        recusas = m_dm.cds_configuracoes.applyUpdates(0);
        if (m_dm.cds_sitemenu.state() != ds::DataSetState::Browse)
            m_dm.cds_sitemenu.post();
    } catch (...) {
        TratarErro(std::current_exception());
        recusas = 1;
    }
    if (recusas == 0) {
        informar(QStringLiteral("Configurações salvas com sucesso."), QStringLiteral("Configurações (Gravar)"));
        close();
        return;
    }
    erro(QStringLiteral("Não foi possível gravar o registro. Verifique os dados."), TituloGravar);
    // post has already ended the edit although the database did not take the change. Putting the
    // pending change back into edit keeps the user's input on screen for another try.
    if (!editando() && m_dm.cds_configuracoes.changeCount() > 0)
        m_dm.cds_configuracoes.reeditarAlteracao();
}

// Accepting, rejecting and closing the window all come through here. The dataset outlives the
// dialog, so an open edit is cancelled first and changes already posted but not applied are
// dropped next. After a successful save neither step finds anything to do.
void TFrmConfiguracoes::done(int resultado)
{
    if (editando())
        m_dm.cds_configuracoes.cancel();
    if (m_dm.cds_configuracoes.changeCount() > 0)
        m_dm.cds_configuracoes.cancelUpdates();
    if (m_nossoNumeroDestacado)
        Controle(QStringLiteral("DBEdit17"))->setPalette(m_paletaNossoNumero);
    QDialog::done(resultado);
}

// Enter must not reach QDialog, which would use it to press a default button; saving needs a
// deliberate click or shortcut. Look-ups that react to Enter take the key earlier, in eventFilter.
void TFrmConfiguracoes::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(evento);
}

bool TFrmConfiguracoes::eventFilter(QObject *objeto, QEvent *evento)
{
    // Follows the button's state, so a user who may only consult cannot load a picture by
    // double-clicking.
    if (evento->type() == QEvent::MouseButtonDblClick && objeto == ImgMarcaDagua) {
        if (BtnMarca->isEnabled())
            BtnMarcaClick();
        return true;
    }
    const bool imob = objeto == Controle(QStringLiteral("dbEdtPercImob"));
    if (evento->type() == QEvent::FocusOut && (imob || objeto == Controle(QStringLiteral("dbEdtPercCorr")))) {
        // What was typed reaches the field first (errors ignored, as the split's own).
        try {
            // An event filter runs before the widget handles the event, so the binding may not
            // have stored the typed text yet. Storing it here lets the split below work with the
            // new number.
            if (auto *ligacao = objeto->findChild<ds::FieldBinding *>(QString(), Qt::FindDirectChildrenOnly))
                ligacao->gravar();
        } catch (...) {
        }
        if (imob)
            dbEdtPercImobExit();
        else
            dbEdtPercCorrExit();
    }
    // A focus event goes on to the widget after the split has been worked out, so the edit still
    // does its own focus handling.
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent *>(evento)->key();
    const bool f3 = tecla == Qt::Key_F3;
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    const QString nome = objeto->objectName();
    std::function<void()> acao;
    // F3 works in the code box and in its description. Enter opens a look-up only from the two
    // model descriptions, where it searches for the text just typed.
    if (f3 && (nome == QLatin1String("DBEdit43") || objeto == EdtGrupo))
        acao = [this] { BtnGrupoClick(); };
    else if (f3 && (nome == QLatin1String("EdtServico") || objeto == EdtServicoDescricao))
        acao = [this] { BtnServicoClick(); };
    else if ((f3 && (nome == QLatin1String("EdtModeloLocCod") || objeto == EdtModeloLoc)) || (enter && objeto == EdtModeloLoc))
        acao = [this] { BtnCadModeloClick(false); };
    else if ((f3 || enter) && objeto == EdtModeloPro)
        acao = [this] { BtnCadModeloClick(true); };
    // The look-ups write to the row, so in consultation mode the key is treated like any other.
    if (!acao || m_somenteConsulta)
        return QDialog::eventFilter(objeto, evento);
    try {
        acao();
    } catch (...) {
        TratarErro(std::current_exception());
    }
    // Reporting the key as handled keeps Enter and F3 from also reaching the edit and its parents.
    return true;
}

void TFrmConfiguracoes::DestacarNossoNumero()
{
    // Selecting the tab runs TabSheet4Show, which picks a sub-tab according to the bank, so the
    // sub-tab is set only afterwards. The index 3 is the tab's place in Abas() and has to follow
    // if the tabs are reordered.
    PageControl1->setCurrentIndex(3);
    QWidget *nossoNumero = Controle(QStringLiteral("DBEdit17"));
    m_subAbas.value(QStringLiteral("Cobrança Bancária"))->setCurrentIndex(0);
    // The normal colours are kept so that done() can restore them; the flag tells it that there is
    // something to restore.
    m_paletaNossoNumero = nossoNumero->palette();
    m_nossoNumeroDestacado = true;
    QPalette vermelho = m_paletaNossoNumero;
    vermelho.setColor(QPalette::Base, Qt::red);
    vermelho.setColor(QPalette::Text, Qt::white);
    nossoNumero->setPalette(vermelho);
    nossoNumero->setFocus();
}

// ---- display rules ----

void TFrmConfiguracoes::CBBancoChange()
{
    // Despite the bank in its first lines this is the common refresh: it ends by running the other
    // display rules, and the dataset signals call it for any change. Bank names are compared with
    // the full item text of the list, so changing an item there means changing it here.
    const QString banco = texto("CF_COBRANCACODIGOBANCO");
    const auto mostrar = [this](const QString &grupo, bool visivel) {
        if (QWidget *g = m_grupoBox.value(grupo))
            g->setVisible(visivel);
    };
    mostrar(QStringLiteral("AILOS"), banco == QLatin1String("085 - AILOS"));
    mostrar(QStringLiteral("Banco do Brasil"), banco == QLatin1String("001 - Banco do Brasil"));
    LblPostoCedente->setVisible(banco == QLatin1String("748 - Sicredi"));
    mostrarLinha(QStringLiteral("CF_PERFILCONVENIO"), banco == QLatin1String("104 - Caixa Economica"));
    QTabWidget *cobranca = m_subAbas.value(QStringLiteral("Cobrança Bancária"));
    const bool pixapay = banco.startsWith(QLatin1String("000 - Pixapay"));
    // The two account sub-tabs exclude each other, and the visible one is also selected, so the
    // user never stays on a hidden page.
    cobranca->setTabVisible(0, !pixapay);
    cobranca->setTabVisible(1, pixapay);
    cobranca->setCurrentIndex(pixapay ? 1 : 0);
    CBTipoCobrancaChange();
    CBProtestarClick();
    RGCobrancaMaisBancosChange();
    RGFormaChange();
    TSNFSeShow();
    RGAplicarMultaChange();
    EdtAoDia2Click();
    cbTipoTamChange();
    // In consultation mode these two stay disabled whatever the row says, because a refresh would
    // otherwise enable them again.
    const bool aniversarios = texto("CF_LEMBANIVERSARIANTES") == QLatin1String("S") && !m_somenteConsulta;
    Controle(QStringLiteral("CF_LEMBRDIASANIVERSARIANTES"))->setEnabled(aniversarios);
    Controle(QStringLiteral("CF_OBRIGNASCIMENTO"))->setEnabled(aniversarios);
}

void TFrmConfiguracoes::CBTipoCobrancaChange()
{
    // The group is used without a null check, so the control table must keep a group with exactly
    // this title.
    m_grupoBox.value(QStringLiteral("Protesto Automático"))->setVisible(texto("CF_COBRANCAREGISTRO") == QLatin1String("Registrada"));
    // The row appears only for this bank combined with this file layout; either one alone is not
    // enough.
    const bool baixa = texto("CF_COBRANCACODIGOBANCO") == QLatin1String("033 - Santander Banespa")
                       && texto("CF_COBRANCALAYOUT") == QLatin1String("CNAB 400");
    mostrarLinha(QStringLiteral("RGBaixaAutomatica"), baixa);
}

void TFrmConfiguracoes::CBProtestarClick()
{
    mostrarLinha(QStringLiteral("CF_COBRANCAPROTESTODIAS"), texto("CF_COBRANCAPROTESTOAUTOMATICO") == QLatin1String("S"));
}

void TFrmConfiguracoes::RGCobrancaMaisBancosChange()
{
    GrpOutrasContas->setVisible(texto("CF_COBRANCAMAISBANCOS") == QLatin1String("S"));
}

void TFrmConfiguracoes::RGFormaChange()
{
    // The FTP group matters only when CF_SITEENVIAR is "E". Like the other groups used directly,
    // it must exist in the table under this title.
    m_grupoBox.value(QStringLiteral("FTP do Site para Transferência de Arquivos"))
        ->setVisible(texto("CF_SITEENVIAR") == QLatin1String("E"));
    mostrarLinha(QStringLiteral("RGEnviarSite"), texto("CF_BOLETOSRECIBOSSITE") != QLatin1String("D"));
}

void TFrmConfiguracoes::TSNFSeShow()
{
    // Called on entering the tab and from the common refresh. The first part only shows or hides
    // and may run at any time; the query below waits for the tab.
    const bool ativa = texto("CF_NFSEATIVARUSO") == QLatin1String("S");
    for (const char *nome : {"RGEmitente", "EdtServico", "CF_NFSEITEMSERVICO_COMPLEMENTO", "CF_NFSELANCARTAXABANCARIA"})
        mostrarLinha(QString::fromLatin1(nome), ativa);
    PnNFSe->setVisible(ativa);
    DBGridAgencias->setVisible(texto("CF_NFSEEMITENTEUNICO") == QLatin1String("A"));
    // The agencies are read from the database only when this tab is in front and they are not open
    // yet, so other tabs do not pay for it. The columns are limited after opening, when the grid
    // knows them.
    if (PageControl1->tabText(PageControl1->currentIndex()) == QLatin1String("NFS-e") && !m_dm.cds_Agencias.isActive()) {
        m_dm.cds_Agencias.open();
        mostrarColunas(DBGridAgencias, {QStringLiteral("AC_CODIGO"), QStringLiteral("AC_SIGLA"), QStringLiteral("AC_NOME")});
    }
}

void TFrmConfiguracoes::RGAplicarMultaChange()
{
    // Any value other than "2", an empty one included, counts as the first form of fine. The
    // controls of one form are enabled exactly when those of the other are disabled, apart from
    // the consultation rule below.
    const bool primeira = texto("CF_MULTAFORMA") != QLatin1String("2");
    Controle(QStringLiteral("CF_MULTAPERC_2"))->setEnabled(primeira);
    Controle(QStringLiteral("CF_MULTADIAS"))->setEnabled(primeira);
    for (const char *nome : {"CF_MULTAPERCDIA", "EdtAoDia2", "CF_MULTALIMITE"})
        Controle(QString::fromLatin1(nome))->setEnabled(!primeira && !(m_somenteConsulta && QLatin1String(nome) == QLatin1String("EdtAoDia2")));
}

void TFrmConfiguracoes::EdtAoDia2Click()
{
    // Narrows what RGAplicarMultaChange has just set, so it has to run after it: under form "2"
    // the limit can be typed only when CF_MULTAAODIA is "S". Under the other form the limit stays
    // disabled.
    if (texto("CF_MULTAFORMA") == QLatin1String("2"))
        Controle(QStringLiteral("CF_MULTALIMITE"))->setEnabled(texto("CF_MULTAAODIA") == QLatin1String("S"));
}

void TFrmConfiguracoes::DBCBAniversariantesClick()
{
    // Clearing the birthday reminder also clears the option that depends on it, since the refresh
    // below disables that box and the user could no longer untick it.
    if (texto("CF_LEMBANIVERSARIANTES") != QLatin1String("S") && editando())
        definir("CF_OBRIGNASCIMENTO", QStringLiteral("N"));
    CBBancoChange();
}

void TFrmConfiguracoes::cbTipoTamChange()
{
    mostrarLinha(QStringLiteral("CF_FOTOSLARGURA"), texto("CF_FOTOSTIPOREDIMENSIONAR") == QLatin1String("fixo"));
}

void TFrmConfiguracoes::TabSheet2Show()
{
    atualizarTotalComissao();
}

void TFrmConfiguracoes::TabSheet4Show()
{
    CBBancoChange();
}

void TFrmConfiguracoes::atualizarTotalComissao()
{
    const ds::DataSet &d = m_dm.cds_configuracoes;
    // A closed dataset leaves the total at its default value, so the box can be filled at any
    // stage of opening.
    Currency total;
    if (d.isActive())
        total = d.field(QStringLiteral("CF_COMISSAOVENDAIMOBILIARIA")).asCurrency()
                + d.field(QStringLiteral("CF_COMISSAOVENDACORRETORES")).asCurrency();
    EdtTotal->setText(total.toBr());
}

// ---- sales commission split ----

void TFrmConfiguracoes::dbEdtPercImobExit()
{
    dividirComissao("CF_COMISSAOVENDAIMOBILIARIA", "CF_COMISSAOVENDACORRETORES", QStringLiteral("dbEdtPercImob"));
}

void TFrmConfiguracoes::dbEdtPercCorrExit()
{
    dividirComissao("CF_COMISSAOVENDACORRETORES", "CF_COMISSAOVENDAIMOBILIARIA", QStringLiteral("dbEdtPercCorr"));
}

// The share just left gives the other one the rest of 100 %.
void TFrmConfiguracoes::dividirComissao(const char *coluna, const char *outra, const QString &controle)
{
    try {
        const Currency valor = m_dm.cds_configuracoes.field(QString::fromLatin1(coluna)).asCurrency();
        // A share above 100 is refused and the focus goes back to its box; the other share keeps
        // its old value.
        if (valor > Currency::fromInt(100)) {
            erro(QStringLiteral("Por favor, informe um percentual menor ou igual a 100%."), TituloComissoes);
            Controle(controle)->setFocus();
            return;
        }
        // A share of 30 sets the other to 100 - 30 = 70. Zero or a negative share leaves the other
        // alone, and so does a row that is not being edited, since merely passing through the box
        // must not start an edit.
        if (valor > Currency() && editando())
            definir(outra, QVariant::fromValue(Currency::fromInt(100) - valor));
    } catch (...) {
    }
    // Reached also after an error in the block above, so the total shown always follows what the
    // fields now hold.
    atualizarTotalComissao();
}

void TFrmConfiguracoes::GroupBox14Exit()
{
    atualizarTotalComissao();
    const ds::DataSet &d = m_dm.cds_configuracoes;
    if (!d.isActive())
        return;
    const ds::Field &imobiliaria = d.field(QStringLiteral("CF_COMISSAOVENDAIMOBILIARIA"));
    const ds::Field &corretores = d.field(QStringLiteral("CF_COMISSAOVENDACORRETORES"));
    // Shares nobody filled are no split to check (a new installation's first "OK").
    if (imobiliaria.isNull() && corretores.isNull())
        return;
    const Currency total = imobiliaria.asCurrency() + corretores.asCurrency();
    // Shares of 60 and 30 add up to 90, so the message appears and the focus returns to the first
    // share. That move enters the group from outside and therefore does not trigger this check
    // again.
    if (total == Currency::fromInt(100))
        return;
    erro(QStringLiteral("Por favor, informe os percentuais corretamente para que o total fique em 100%."), TituloComissoes);
    Controle(QStringLiteral("dbEdtPercImob"))->setFocus();
}

// ---- site test mode ----

void TFrmConfiguracoes::DbModoChange()
{
    if (!editando())
        return;
    // The settings are exchanged only when the chosen mode and the address in use disagree.
    // Choosing test mode while the real address is active swaps them; clicking the same option
    // again finds both in agreement and does nothing.
    const bool temporario = texto("CF_SITEINTEGRACAOTEMPORARIO") == QLatin1String("S");
    const bool noTeste = texto("CF_SITEURL") == EnderecoSiteTeste;
    if (temporario != noTeste)
        TrocarConfiguracaoSite();
}

void TFrmConfiguracoes::TrocarConfiguracaoSite()
{
    // A password typed for the site in use goes with it.
    if (!gravarSenhas())
        return;
    // Each column is exchanged with its "_TESTE" twin, so running this twice brings back the
    // original state. The passwords were stored beforehand so that a typed one moves with its own
    // site; if that fails, nothing is exchanged.
    ds::DataSet &d = m_dm.cds_configuracoes;
    for (const char *coluna : ConfiguracoesSite) {
        ds::Field &ativo = d.field(QString::fromLatin1(coluna));
        ds::Field &teste = d.field(QString::fromLatin1(coluna) + QStringLiteral("_TESTE"));
        const QVariant valorAtivo = ativo.value();
        // The port is moved as a number, with a null taken as 0. The test port is read before it
        // is overwritten. If a value cannot be converted or stored, the active port becomes 21,
        // the standard FTP port, and the loop goes on.
        if (QLatin1String(coluna) == QLatin1String("CF_SITEPORTA")) {
            try {
                const int porta = teste.isNull() ? 0 : teste.asInteger();
                teste.setValue(valorAtivo.isNull() ? 0 : ativo.asInteger());
                ativo.setValue(porta);
            } catch (...) {
                ativo.setValue(21);
            }
            continue;
        }
        // The active value was saved above because this line overwrites it. With A active and B in
        // the twin, the result is B active and A in the twin.
        ativo.setValue(teste.value());
        teste.setValue(valorAtivo);
    }
}

// ---- tests of connections ----

void TFrmConfiguracoes::BitBtn1Click()
{
    bool ok = false;
    // An empty or non-numeric port is replaced by 21, the standard FTP port, for the test only;
    // the column is not changed.
    int porta = texto("CF_SITEPORTA").trimmed().toInt(&ok);
    if (!ok)
        porta = 21;
    QString senhaSite;
    // The password may have to be decrypted, which can fail. In that case the test is given up
    // before any connection is tried.
    if (!Segredos::Avisando([&] { senhaSite = senha("CF_SITESENHA"); }))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The test uses the row as it stands on screen, including changes not saved yet, so settings
    // can be tried before OK.
    const Ftp::Resultado r = Ftp::TestarConexao(texto("CF_SITEFTP"), porta, texto("CF_SITEUSUARIO"), senhaSite);
    QApplication::restoreOverrideCursor();
    if (!r.conectado) {
        Dialogos::ShowMessage(QStringLiteral("Não foi possível estabelecer a conexão com o servidor. Verifique as configurações!\r\r Erro: ")
                              + r.erro);
        Controle(QStringLiteral("CF_SITEFTP"))->setFocus();
        return;
    }
    Dialogos::ShowMessage(QStringLiteral("Conexão com o servidor estabelecida com sucesso.\r\rAs configurações estão corretas!"));
}

void TFrmConfiguracoes::btnTestarApiClick()
{
    CredenciaisPixapay credenciais;
    credenciais.Email = texto("CF_PIX_EMAIL");
    // As in the FTP test, a typed password is used first, and the test stops if the stored one
    // cannot be opened.
    if (!Segredos::Avisando([&] { credenciais.Senha = senha("CF_PIX_SENHA"); }))
        return;
    credenciais.SistemaIdpk = texto("CF_PIX_SISTEMA_IDPK");
    // Text that is no number becomes 0 in these conversions. The original texts are passed along
    // as well in the call below.
    credenciais.EmpresaIdpk = texto("CF_PIX_EMPRESA_IDPK").toLongLong();
    credenciais.FilialIdpk = texto("CF_PIX_FILIAL_IDPK").toLongLong();
    credenciais.Producao = texto("CF_PIX_TIPO_API").toInt() != 0;
    TestarLoginPixapay(credenciais, texto("CF_PIX_FILIAL_IDPK"), texto("CF_PIX_EMPRESA_IDPK"), windowTitle());
}

// ---- other windows ----

void TFrmConfiguracoes::abrirJanelaRegistrada(const QString &classe)
{
    // Windows are found by class name in the registry, so this dialog does not depend on their
    // code. With no factory registered, or one that returns null, nothing opens.
    const RegistroJanelas::Fabrica fabrica = m_registro.FabricaDe(classe);
    if (!fabrica)
        return;
    // The window may delete itself while it is shown. The QPointer then turns null and the delete
    // below does nothing, instead of freeing the window twice.
    QPointer<QWidget> janela = fabrica(this);
    if (!janela)
        return;
    ExibirModal(janela);
    delete janela.data();
}

void TFrmConfiguracoes::BtnNFSeClick()
{
    if (!Servicos().ConfigurarNFSe)
        return;
    // Agency 0 stands for a single issuer. With "A" in the row the agency currently selected in
    // the list is configured instead.
    int agencia = 0;
    if (texto("CF_NFSEEMITENTEUNICO") == QLatin1String("A")) {
        if (!m_dm.cds_Agencias.isActive())
            m_dm.cds_Agencias.open();
        if (m_dm.cds_Agencias.isEmpty()) {
            erro(QStringLiteral("Não existem agências cadastradas. Para configurar por agência efetue o cadastro antes."),
                 QStringLiteral("Erro (Cadastro de Agências)"));
            // Without any agency the row is set back to the single issuer, and the configuration
            // window below still opens, with agency 0.
            if (editar())
                definir("CF_NFSEEMITENTEUNICO", QStringLiteral("U"));
        } else {
            agencia = m_dm.cds_Agencias.field(QStringLiteral("AC_CODIGO")).asInteger();
        }
    }
    Servicos().ConfigurarNFSe(this, agencia);
}

void TFrmConfiguracoes::DeletarRegistro1Click()
{
    if (!m_dm.cds_Agencias.isActive() || m_dm.cds_Agencias.isEmpty())
        return;
    try {
        m_dm.cds_Agencias.deleteRecord();
    } catch (...) {
        TratarErro(std::current_exception());
    }
    m_dm.cds_Agencias.close();
    m_dm.cds_Agencias.open();
}

void TFrmConfiguracoes::BtnIncluirClick()
{
    // The new account is appended first because the window receives no record: it works on the
    // current one of the shared dataset. BtnEditarClick opens the same window without this step
    // and so edits the selected account.
    m_dm.cds_configuracoes_cobranca.append();
    abrirJanelaRegistrada(QStringLiteral("TFrm_ConfiguracoesOutrosBancos"));
    atualizarBotoesContas();
}

void TFrmConfiguracoes::BtnEditarClick()
{
    abrirJanelaRegistrada(QStringLiteral("TFrm_ConfiguracoesOutrosBancos"));
    atualizarBotoesContas();
}

void TFrmConfiguracoes::BtnExcluirClick()
{
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente excluir este registro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    ds::ClientDataSet &contas = m_dm.cds_configuracoes_cobranca;
    // An account still in use yields a text that explains why, and the delete is refused with it.
    // No text means the account may go.
    if (const auto emUso = ContaCobrancaEmUso(m_dm.SQLConnect(), contas.field(QStringLiteral("CC_CODIGO")).asInteger())) {
        Dialogos::MessageBox(*emUso, QStringLiteral("Configurações (Excluir)"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }
    contas.deleteRecord();
    // If the database rejects the delete, cancelling the pending change brings the account back
    // into the list.
    if (contas.applyUpdates(0) > 0)
        contas.cancelUpdates();
    atualizarBotoesContas();
}

void TFrmConfiguracoes::BtnMensagemClick()
{
    abrirJanelaRegistrada(QStringLiteral("TFrm_BoletoMensagem"));
}

void TFrmConfiguracoes::BitBtn5Click()
{
    abrirJanelaRegistrada(QStringLiteral("TFrm_CamposObrigatorios"));
}

// ---- remittance counters ----

void TFrmConfiguracoes::SpeedButton2Click()
{
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select MAX(RN_SEQUENCIAL) from REMESSANOME"));
    q.open();
    // MAX over an empty table still returns one row, holding null, so testing for the end of the
    // result alone would miss that case.
    if (q.eof() || q.value(0).isNull()) {
        informar(QStringLiteral("Nenhum arquivo de remessa gerado, próximo a ser gerado: 1"),
                 QStringLiteral("Atenção (Número Arquivo de Remessa)"));
        return;
    }
    // Only shows the numbers: a highest value of 41 reports 42 as the next. Nothing is reserved or
    // stored.
    const qint64 n = q.value(0).toLongLong();
    informar(QStringLiteral("Último número de arquivo gerado: %1\r\rPróximo a ser gerado: %2").arg(n).arg(n + 1),
             QStringLiteral("Atenção (Número Arquivo de Remessa)"));
}

void TFrmConfiguracoes::SpeedButton3Click()
{
    SqlQuery q(m_dm.SQLConnect());
    // The cast makes MAX compare numbers; compared as text, "9" would rank above "10".
    q.setSql(QStringLiteral("select MAX(cast(RM_NOSSONUMERO as BIGINT)) from REMESSA"));
    q.open();
    if (q.eof() || q.value(0).isNull()) {
        informar(QStringLiteral("Nenhum arquivo de remessa gerado, próximo \"Nosso Número\" indicado: 1"),
                 QStringLiteral("Atenção (Nosso Número)"));
        return;
    }
    const qint64 n = q.value(0).toLongLong();
    informar(QStringLiteral("Último \"Nosso Número\" gerado: %1\r\rPróximo indicado: %2").arg(n).arg(n + 1),
             QStringLiteral("Atenção (Nosso Número)"));
}

// ---- logo, watermark, folders ----

void TFrmConfiguracoes::BtnLogotipoClick()
{
    // Serves both logo buttons. The picture goes straight into the database, outside the form's
    // edit, so Cancel does not take it back.
    const QString arquivo = escolher(Instalacao::PastaExecutavel(), QStringLiteral("Bitmaps (*.bmp)|*.bmp"));
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    SqlQuery q(m_dm.SQLConnect());
    // There is no condition because the table holds the one settings row.
    q.setSql(QStringLiteral("update CONFIGURACOES SET CF_LOGOREL = :LOGO, CF_LOGOREL_CAMINHO = :CAMINHO"));
    q.setParam(QStringLiteral("LOGO"), f.readAll());
    q.setParam(QStringLiteral("CAMINHO"), QDir::toNativeSeparators(arquivo));
    q.execSql();
    // The open row does not know about the direct update; reading it again shows the new logo and
    // keeps what the user has typed.
    releConfiguracoes();
}

void TFrmConfiguracoes::BtnLimpaLogoRelClick()
{
    if (!sim(QStringLiteral("Atenção! Você irá excluir a imagem de logotipo para relatórios.\r\rTem certeza de que deseja realizar "
                            "este procedimento?"),
             QStringLiteral("Atenção (Logotipo)")))
        return;
    // Takes effect at once and independently of OK, like loading a logo, which is why the question
    // comes first.
    SqlQuery::executarDireto(m_dm.SQLConnect(), QStringLiteral("update CONFIGURACOES SET CF_LOGOREL = null"));
    releConfiguracoes();
}

QString TFrmConfiguracoes::escolher(const QString &pasta, const QString &filtro)
{
    // When this function is set it replaces the file dialog and supplies the path itself. An empty
    // result means that nothing was chosen, in both cases.
    if (EscolherArquivo)
        return EscolherArquivo(pasta, filtro);
    // The filters are written "description|patterns|…" as the program keeps them.
    const QStringList partes = filtro.split(u'|');
    QStringList filtros;
    // The parts are read in pairs and rewritten for Qt: "Imagens suportadas|*.bmp;*.png;*.jpg"
    // becomes "Imagens suportadas (*.bmp *.png *.jpg)". A last part without its partner is
    // ignored.
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2)
        filtros.append(partes.at(i) + QStringLiteral(" (") + partes.at(i + 1).split(u';').join(u' ') + u')');
    return QFileDialog::getOpenFileName(this, QString(), pasta, filtros.join(QStringLiteral(";;")));
}

void TFrmConfiguracoes::BtnMarcaClick()
{
    const QString arquivo = escolher(Instalacao::PastaExecutavel(), QStringLiteral("Imagens suportadas|*.bmp;*.png;*.jpg"));
    // editar() stands last, so cancelling the dialog or naming a missing file does not start an
    // edit.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo) || !editar())
        return;
    definir("CF_IMAGEMMARCADAGUA", QDir::toNativeSeparators(arquivo));
    TabSheet9Show();
}

void TFrmConfiguracoes::TabSheet9Show()
{
    auto *edit = static_cast<QLineEdit *>(Controle(QStringLiteral("edtMarcaDagua")));
    const QString arquivo = texto("CF_IMAGEMMARCADAGUA");
    // With no path, or with a file that is not there, the preview, the colour and the position
    // buttons stay as they were.
    if (arquivo.isEmpty() || !QFileInfo::exists(QDir::fromNativeSeparators(arquivo)))
        return;
    QPalette paleta = edit->palette();
    QPixmap figura;
    const QString extensao = u'.' + QFileInfo(arquivo).suffix();
    if (extensao != QLatin1String(".bmp") && extensao != QLatin1String(".jpg") && extensao != QLatin1String(".png"))
        Dialogos::ShowMessage(QStringLiteral("Extensão de arquivo inválida. ") + extensao);
    else
        figura.load(QDir::fromNativeSeparators(arquivo));
    ImgMarcaDagua->setPixmap(figura.isNull() ? QPixmap() : figura.scaled(ImgMarcaDagua->size(), Qt::KeepAspectRatio));
    // The path box turns red when the picture could not be shown and white again once it can, so a
    // bad file stays marked after the message is closed.
    paleta.setColor(QPalette::Base, figura.isNull() ? Qt::red : Qt::white);
    edit->setPalette(paleta);
    const QString posicao = texto("CF_FOTOSPOSITIONMARCA");
    // Turns the stored word into its button. A word that is not in the table checks none and
    // leaves the present choice.
    for (int i = 0; i < int(std::size(PosicoesMarca)); ++i)
        if (posicao == QLatin1String(PosicoesMarca[i].first))
            RadioGroup1->button(i)->setChecked(true);
}

void TFrmConfiguracoes::RadioGroup1Click()
{
    const int i = RadioGroup1->checkedId();
    // No checked button gives -1, which must not be used as an index into the table below.
    if (i < 0 || !editar())
        return;
    definir("CF_FOTOSPOSITIONMARCA", QString::fromLatin1(PosicoesMarca[i].first));
}

void TFrmConfiguracoes::BtnPastaClick()
{
    const QString arquivo = escolher(Instalacao::PastaExecutavel(), QStringLiteral("Arquivo executável do Velquora (*.exe)|*.exe"));
    if (arquivo.isEmpty())
        return;
    // The user picks the program file, but only its folder is kept, after checking that the
    // expected program is really there.
    const QString pasta = comBarra(QFileInfo(arquivo).absolutePath());
    if (!pastaTem(pasta, ExecutavelSistema)) {
        erro(QStringLiteral("Pasta do sistema no servidor inválida. Verifique o caminho."), TituloGravar);
        return;
    }
    EdtPastaSistema->setText(pasta);
    BtnOK->setEnabled(true);
}

void TFrmConfiguracoes::SpeedButton1Click()
{
    const QString arquivo = escolher(Instalacao::PastaExecutavel(), QStringLiteral("Base de dados (*.fdb)|*.fdb"));
    if (arquivo.isEmpty())
        return;
    EdtPastaCEP->setText(arquivo);
    BtnOK->setEnabled(true);
}

void TFrmConfiguracoes::SpeedButton6Click()
{
    if (!editar())
        return;
    const QString arquivo =
        escolher(Instalacao::PastaExecutavel(), QStringLiteral("Arquivo executável do Velquora Server (*.exe)|*.exe"));
    if (arquivo.isEmpty())
        return;
    const QString pasta = comBarra(QFileInfo(arquivo).absolutePath());
    // Looks for the server program, not the main one, so the two folder settings cannot be
    // confused with each other.
    if (!pastaTem(pasta, ExecutavelServer)) {
        erro(QStringLiteral("Pasta do Velquora Server inválida. Verifique o caminho."), TituloGravar);
        return;
    }
    definir("CF_PASTAVELQUORASERVER", pasta);
}

void TFrmConfiguracoes::rgSimClick()
{
    // Takes effect in the running program and in the INI at the click, without waiting for OK;
    // Cancel does not restore the former choice.
    m_dm.PerdaConexao = QStringLiteral("RECONECTAR");
    gravarIni(QStringLiteral("INSTALACAO"), QStringLiteral("PERDA_CONEXAO"), m_dm.PerdaConexao);
}

void TFrmConfiguracoes::rgNaoClick()
{
    m_dm.PerdaConexao = QStringLiteral("FECHAR");
    gravarIni(QStringLiteral("INSTALACAO"), QStringLiteral("PERDA_CONEXAO"), m_dm.PerdaConexao);
}

// ---- inspection templates ----

QString TFrmConfiguracoes::referenciaDocumentos() const
{
    // Joins server and path with a colon into the reference that the file store calls expect.
    // Loading and saving a template must use the same one to find the same document.
    return m_dm.Servidor + u':' + m_dm.CaminhoDocumentos;
}

// Below the scratch folder whatever the agency's or user's name holds.
QString TFrmConfiguracoes::pastaVistoria() const
{
    return PastaTrabalhoUsuario(texto("CF_NOMEIMOB"), Instalacao::LoginUsuarioLogado(), QStringLiteral("Vistoria/"));
}

void TFrmConfiguracoes::BtnLocModeloClick(bool saida)
{
    const QString arquivo = escolher(Instalacao::PastaExecutavel(),
                                     QStringLiteral("Documento Word (*.doc / *.docx)|*.doc;*.docx|Todos os Documentos|*"));
    if (arquivo.isEmpty() || !editar())
        return;
    // The row keeps just the file name; the document itself goes into the store under its key. The
    // name waits for OK, while the document is stored right away.
    definir(saida ? "CF_MODELOVISTORIASAIDA" : "CF_MODELOVISTORIA", QFileInfo(arquivo).fileName());
    const int chave = saida ? 2 : 1;
    if (!arquivo_Incluir(referenciaDocumentos(), chave, chave, TipoModeloVistoria, arquivo))
        erro(armazem::UltimoErro(), TituloGravar);
}

void TFrmConfiguracoes::BtnDocumentosClick(bool saida)
{
    const int chave = saida ? 2 : 1;
    const QString pasta = pastaVistoria();
    QDir().mkpath(pasta);
    // Fetches the stored template as a copy in the user's working folder. The editor changes that
    // copy, and it goes back into the store only if the user saved it.
    const QString arquivo = arquivo_Salvar(referenciaDocumentos(), chave, chave, TipoModeloVistoria, pasta);
    if (arquivo.trimmed().isEmpty() || !QFileInfo::exists(arquivo))
        return;
    {
        // The inner block ends the editor's life before the copy is removed, so the file is no
        // longer held by it.
        TfrmEditor editor(this);
        editor.AbrirArquivo(arquivo);
        editor.ExibirMenuModelos();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        editor.exec();
        QApplication::restoreOverrideCursor();
        if (editor.Gravado && !arquivo_Incluir(referenciaDocumentos(), chave, chave, TipoModeloVistoria, editor.ArquivoGravado))
            erro(armazem::UltimoErro(), TituloGravar);
    }
    // The working copy is removed whether or not it was saved, since the store keeps the document.
    QFile::remove(arquivo);
}

// ---- look-ups ----

bool TFrmConfiguracoes::consulta(const QString &lista, const QString &titulo, const QString &pesquisa,
                                 const std::function<void(const ds::DataSet &)> &escolhido)
{
    // The search dataset is found by its object name among the direct children of the search
    // module. If the module or the dataset is missing, the look-up simply reports false.
    auto *dados = DMSearch ? DMSearch->findChild<Cadeia *>(lista, Qt::FindDirectChildrenOnly) : nullptr;
    if (!dados)
        return false;
    // Declared before the dialog so that it runs after the dialog is destroyed: local objects go
    // in reverse order, and the list must not lose its data while it still exists. It covers the
    // early returns as well.
    const auto fechar = qScopeGuard([dados] { dados->close(); });
    std::unique_ptr<TFrm_Con_Pai> dialogo(TFrm_Con_Pai::CreateLista(this, *dados));
    dialogo->setWindowTitle(titulo);
    // Text already typed beside the code is searched straight away, so the list opens with matches
    // instead of waiting for the user.
    if (!pesquisa.trimmed().isEmpty()) {
        dialogo->EdtPesquisa->setText(pesquisa);
        dialogo->BtnExecutaPesquisaClick();
    }
    // editar() is the last condition, so a cancelled or empty list leaves the settings row
    // untouched. Once it passes, the row is in edit and the callback may use definir.
    if (dialogo->exec() != QDialog::Accepted || !dados->isActive() || dados->isEmpty() || !editar())
        return false;
    escolhido(*dados);
    return true;
}

bool TFrmConfiguracoes::registroAberto()
{
    if (m_dm.cds_configuracoes.isActive())
        return true;
    informar(QStringLiteral("Abra um registro antes de alterar os dados!"), windowTitle());
    return false;
}

void TFrmConfiguracoes::BtnCadModeloClick(bool proprietario)
{
    if (!registroAberto())
        return;
    consulta(QStringLiteral("cds_procura_documentos"), QStringLiteral("MODELOS DE DOCUMENTOS - Consulta"),
             (proprietario ? EdtModeloPro : EdtModeloLoc)->text(), [this, proprietario](const ds::DataSet &d) {
                 // The code is what the row stores, while the description column is set along with
                 // it so that the box beside it shows the new name without a new query.
                 definir(proprietario ? "CF_MODELORECIBOPROCOD" : "CF_MODELORECIBOLOCCOD", d.field(QStringLiteral("DC_CODIGO")).value());
                 definir(proprietario ? "DC_DESCRICAO_1" : "DC_DESCRICAO", d.field(QStringLiteral("DC_DESCRICAO")).value());
             });
}

void TFrmConfiguracoes::BtnServicoClick()
{
    if (!registroAberto())
        return;
    consulta(QStringLiteral("cds_procura_servico"), QStringLiteral("SERVIÇOS - Consulta"), EdtServicoDescricao->text(),
             [this](const ds::DataSet &d) {
                 definir("CF_NFSEITEMSERVICO", d.field(QStringLiteral("NS_CODIGO")).value());
                 EdtServicoDescricao->setText(d.field(QStringLiteral("NS_DESCRICAO")).asString());
             });
}

void TFrmConfiguracoes::BtnGrupoClick()
{
    if (!registroAberto())
        return;
    consulta(QStringLiteral("cds_procura_gruplanc"), QStringLiteral("GRUPOS DE LANÇAMENTO - Consulta"), EdtGrupo->text(),
             [this](const ds::DataSet &d) {
                 definir("CF_GRUPOTAXACONTRATO", d.field(QStringLiteral("GL_CODIGO")).value());
                 definir("GL_DESCRICAO", d.field(QStringLiteral("GL_DESCRICAO")).value());
             });
}

void TFrmConfiguracoes::SpeedButton7Click()
{
    consulta(QStringLiteral("cds_ContaBancaria"), QStringLiteral("Conta Bancária - Consulta"), QString(), [this](const ds::DataSet &conta) {
        // An account without a code leaves the present link as it is.
        if (!conta.field(QStringLiteral("CC_CODIGO")).isNull())
            definir("CF_CONTABANCARIA", conta.field(QStringLiteral("CC_CODIGO")).value());
        // When no agency is filled in yet the account data are copied without asking. Otherwise
        // the user decides, and a refusal keeps the link set above but leaves the old account
        // data.
        if (!texto("CF_COBRANCACODIGOAGENCIA").trimmed().isEmpty()
            && Dialogos::MessageDlg(QStringLiteral("Deseja alterar os dados da conta atual para os da conta vinculada?"),
                                    Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
                   != Dialogos::Sim)
            return;
        // Both tables use the same names after the prefix, so CC_COBRANCACODIGOBANCO is copied to
        // CF_COBRANCACODIGOBANCO. A column added here must exist with both prefixes.
        for (const char *coluna : {"COBRANCACODIGOBANCO", "COBRANCACODIGOAGENCIA", "COBRANCADIGITOAGENCIA", "COBRANCABANCONUMEROCONTA",
                                   "COBRANCABANCODIGITOCONTA"})
            m_dm.cds_configuracoes.field(QStringLiteral("CF_") + QLatin1String(coluna))
                .setValue(conta.field(QStringLiteral("CC_") + QLatin1String(coluna)).value());
    });
}

// ---- bulk utilities ----

void TFrmConfiguracoes::Republicar(int qual)
{
    const QString cuidadoSuporte = QStringLiteral("Cuidado! Este procedimento é irreversível e deve ser acompanhado pelo suporte.\r\r"
                                                  "Tem certeza de que deseja realizar este procedimento?");
    const QString sucesso = QStringLiteral("Procedimento realizado com sucesso.\r\rAgora você já pode enviar a integração com o site!");
    struct Publicacao
    {
        QString pergunta;
        QString cuidado;
        std::function<void()> executar;
        // Tells whether the success message, which speaks of sending to the site, is shown. It is
        // off for the CRECI/SP portal.
        bool avisa;
    };
    const QSqlDatabase db = m_dm.SQLConnect();
    // The position in this list is the number that ligarRegras passes for each button: 0 site, 1
    // CRECI/SP, 2 boletos, 3 statements. The index is not checked, so both places must change
    // together.
    const Publicacao publicacoes[] = {
        {QStringLiteral("Atenção! Este procedimento marca todos os imóveis que estão para publicação para irem ao site novamente como "
                        "se fosse a primeira publicação.\r\rDeseja realizar este procedimento neste instante?"),
         cuidadoSuporte, [db] { UtilitariosConfiguracao::RepublicarImoveisSite(db); }, true},
        {QStringLiteral("Atenção! Este procedimento marca todos os imóveis que estão para publicação no Portal CRECI/SP para irem ao "
                        "portal novamente como se fosse a primeira publicação.\r\rDeseja realizar este procedimento neste instante?"),
         QStringLiteral("Cuidado! Este procedimento é irreversível.\r\rTem certeza de que deseja realizar este procedimento?"),
         [db] { UtilitariosConfiguracao::RepublicarImoveisCreciSP(db); }, false},
        {QStringLiteral("Atenção! Este procedimento marca todos os boletos ATIVOS para irem ao site novamente como se fosse a primeira "
                        "publicação.\r\rDeseja realizar este procedimento neste instante?"),
         cuidadoSuporte, [db] { UtilitariosConfiguracao::RepublicarBoletos(db, Relogio::Hoje()); }, true},
        {QStringLiteral("Atenção! Este procedimento marca todos os recibos de PROPRIETÁRIOS para irem ao site novamente como se fosse "
                        "a primeira publicação.\r\rDeseja realizar este procedimento neste instante?"),
         cuidadoSuporte, [db] { UtilitariosConfiguracao::RepublicarDemonstrativos(db); }, true},
    };
    const Publicacao &p = publicacoes[qual];
    // Two separate questions must be answered with yes, and the second is not asked after a no to
    // the first.
    if (!sim(p.pergunta, TituloPublicacao) || !sim(p.cuidado, TituloPublicacao))
        return;
    try {
        p.executar();
    } catch (...) {
        TratarErro(std::current_exception());
        return;
    }
    if (p.avisa)
        informar(sucesso, TituloPublicacao);
}

void TFrmConfiguracoes::DbGarantirLancamentosClick()
{
    try {
        // Runs against the database as soon as an option is clicked, using the value in the row,
        // and does not wait for OK.
        UtilitariosConfiguracao::GarantirLancamentosProprietario(m_dm.SQLConnect(), texto("CF_LANCPROPGARANTIA"));
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void TFrmConfiguracoes::BtnRedirecionarClick()
{
    if (Dialogos::MessageDlg(QStringLiteral("Atenção, processo irreversível. \rSerá atualizado o código de verificação de repasse.\r\r"
                                            "Poderá ocorrer inconsistências com lançamentos de recibos estornados, caso houver, "
                                            "bastará refazer o lançamento. Deseja prosseguir?"),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    Dialogos::ShowMessage(QStringLiteral("Aguarde enquanto os Lançamentos estão sendo ajustados!"));
    // Holds the file of the most recent statement traced, so that the error message can point to
    // the one being run when the process failed.
    QString rastro;
    try {
        UtilitariosConfiguracao::VincularRepasses(m_dm.SQLConnect(), [&rastro](const QString &sql) {
            // Tracing is only an aid, so a failure to write the trace must not stop the linking
            // itself. It just leaves the message without a file name.
            try {
                rastro = GravaSQLTemp(sql);
            } catch (const std::exception &) {
                rastro.clear();
            }
        });
    } catch (const std::exception &) {
        Dialogos::ShowMessage(QStringLiteral("Não foi possível vincular os registros, ocorreram erros durante o processo!\r\r"
                                             "Verifique o arquivo abaixo, para verificar o que poderá ter ocorrido durante o processo.\r\r")
                              + QDir::toNativeSeparators(rastro));
        return;
    }
    // The process works directly on the database, so the settings row is read again, keeping the
    // user's unsaved changes.
    releConfiguracoes();
    Dialogos::ShowMessage(QStringLiteral("LANÇAMENTOS REPASSADOS VINCULADOS COM SUCESSO."));
}

void TFrmConfiguracoes::BtnAtualizaStatusClick()
{
    BtnAtualizaStatus->setEnabled(false);
    // Enables the button again however the method ends, an exception included. The wrapper in
    // ligarRegras reports that exception.
    const auto reabilitar = qScopeGuard([this] { BtnAtualizaStatus->setEnabled(true); });
    // The progress window can be closed and destroyed while the work goes on. The QPointer then
    // becomes null, and the callbacks test it before each use.
    QPointer<TFrm_Aguarde> aguarde = new TFrm_Aguarde(this);
    Frm_Aguarde = aguarde;
    aguarde->DefinirMensagem(QStringLiteral("Processando Atualização..."));
    aguarde->show();
    const auto fechar = qScopeGuard([&aguarde] {
        if (aguarde)
            aguarde->close();
    });
    UtilitariosConfiguracao::AtualizarStatusImoveis(
        m_dm.SQLConnect(),
        [this](int imovel) {
            // The routine that updates a single property is supplied by the data module and may be
            // unset; the run then only advances the progress.
            if (m_dm.AtualizarStatusImovel)
                m_dm.AtualizarStatusImovel(imovel);
        },
        [&aguarde](int posicao, int total) {
            if (!aguarde)
                return;
            aguarde->ProgressBar1->setMaximum(total);
            aguarde->Avancar(posicao);
        });
    informar(QStringLiteral("Atualização do status dos imóveis concluída com sucesso!"), windowTitle());
}

void TFrmConfiguracoes::BtnGeraUsuarioeSenhaClick()
{
    if (!sim(QStringLiteral("Este procedimento atribui usuário e senha para acesso ao site para todos os clientes que ainda não "
                            "tiverem estes campos informados. Confirma a realização deste procedimento?"),
             QStringLiteral("Atenção (Usuário e Senha para Site)")))
        return;
    QPointer<TFrm_Aguarde> aguarde = new TFrm_Aguarde(this);
    Frm_Aguarde = aguarde;
    aguarde->DefinirMensagem(QStringLiteral("Atribuindo usuário e senha, aguarde..."));
    aguarde->show();
    {
        // The inner block closes the progress window before the final message appears, and closes
        // it on an exception too.
        const auto fechar = qScopeGuard([&aguarde] {
            if (aguarde)
                aguarde->close();
        });
        UtilitariosConfiguracao::GerarUsuariosSite(
            m_dm.SQLConnect(),
            [&aguarde](int posicao, int total) {
                if (!aguarde)
                    return;
                aguarde->ProgressBar1->setMaximum(total);
                aguarde->Avancar(posicao);
            },
            [](const QString &usuario) { Dialogos::ShowMessage(usuario); });
    }
    Dialogos::ShowMessage(QStringLiteral("Procedimento realizado com sucesso.\r\rAgora todos os clientes possuem nome de usuário e senha "
                                         "para acesso a área de clientes do site!"));
}

void TFrmConfiguracoes::sbTrocaBancoLocacoesClick()
{
    trocaBancoLocacao(QStringLiteral("P"), 1);
}

void TFrmConfiguracoes::trocaBancoLocacao(const QString &ContaPadrao, int ContaSecundaria)
{
    // Hands the work to the service on the data module's connection; the button always asks for
    // account "P" and secondary account 1.
    TrocarBancoLocacoes(m_dm.SQLConnect(), ContaPadrao, ContaSecundaria);
}
