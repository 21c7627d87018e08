/*
 * Shows the catalogue of user reports as a tree of folders and reports, and previews, prints,
 * edits, adds, copies, renames or deletes the selected one. CarregarArvore reads the rows into
 * m_linhas and gives each report node its row's index; selecionar turns that index into m_atual
 * and loads the template into m_carregado, which the buttons, the menu and the generation read. A
 * caller with its own opening calls Preparar before the first show, as showEvent otherwise
 * prepares a default one. Reloading the tree replaces m_linhas, so no row pointer may be used
 * across it.
 */
#include "report_generator/UGeradorRelatorios.h"

#include "user_reports/DesignerRelatorios.h"

#include "common/data/UDMRelatoriosFastReport.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/report/Saidas.h"
#include "platform/ui/Dialogos.h"
#include "report_generator/EsperaConsultaJanela.h"
#include "report_generator/UDesignerRelatorio.h"
#include "report_generator/UGeradorRelatorios_Alterar.h"
#include "user_reports/ConsultasRelatorio.h"
#include "user_reports/DesignerRelatorios.h"
#include "user_reports/ModelosEntregues.h"
#include "user_reports/RelatorioUsuario.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace relusr;

namespace {

const QString Informacao = QStringLiteral("Informação");

// A node among its parent's children (or the top level) by its exact text.
QTreeWidgetItem *LocalizarFilhoArvore(QTreeWidget *tree, QTreeWidgetItem *pai, const QString &texto)
{
    const int total = pai ? pai->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < total; ++i) {
        QTreeWidgetItem *filho = pai ? pai->child(i) : tree->topLevelItem(i);
        if (filho->text(0) == texto)
            return filho;
    }
    return nullptr;
}

// Only an answer equal to Sim counts as consent; any other result leaves the caller's action
// undone.
bool Perguntar(const QString &texto)
{
    return Dialogos::MessageBox(texto, Dialogos::TituloAplicacao(), Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION) == Dialogos::Sim;
}

void Avisar(const QString &texto, unsigned icone = Dialogos::MB_ICONINFORMATION)
{
    Dialogos::MessageBox(texto, Informacao, Dialogos::MB_OK | icone);
}

} // namespace

// Builds the widgets, menu and connections but reads no catalogue: that waits for the first show,
// so Preparar can still set the opening in between.
TFrm_GeradorRelatorios::TFrm_GeradorRelatorios(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_anexo(std::make_unique<AnexoRelatorios>(db))
{
    setObjectName(QStringLiteral("Frm_GeradorRelatorios"));
    setWindowTitle(QStringLiteral("Velq - Gerador de Relatórios"));
    LblCabecalho = new QLabel(QStringLiteral("Gerador de Relatórios"), this);
    LblCabecalho->setObjectName(QStringLiteral("LblCabecalho"));
    QFont cabecalho = LblCabecalho->font();
    cabecalho.setBold(true);
    cabecalho.setPointSizeF(cabecalho.pointSizeF() * 1.5);
    LblCabecalho->setFont(cabecalho);

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setHeaderHidden(true);
    // Editing in place would change only the node's text, not the catalogue row; names change
    // through renomear.
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    FileNameL = new QLabel(this);
    FileNameL->setObjectName(QStringLiteral("FileNameL"));
    LblGrupo = new QLabel(this);
    LblGrupo->setObjectName(QStringLiteral("LblGrupo"));
    LblGrupo->setVisible(false);
    PnlDescricao = new QLabel(this);
    PnlDescricao->setObjectName(QStringLiteral("PnlDescricao"));
    PnlDescricao->setWordWrap(true);
    PnlDescricao->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    PnlDescricao->setFrameShape(QFrame::StyledPanel);

    // Push buttons in a QDialog are auto-default, so without setAutoDefault(false) Enter in the
    // tree could press one of them.
    auto botao = [this](const char *texto, const char *nome) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    BtnOpcoes = botao("Opções...", "BtnOpcoes");
    PreviewB = botao("&Visualizar", "PreviewB");
    PrintB = botao("&Imprimir", "PrintB");
    BtnCancelar = botao("&Sair", "BtnCancelar");

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char *texto, const char *nome, void (TFrm_GeradorRelatorios::*acao)()) {
        QAction *a = PopupMenu1->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, acao);
        return a;
    };
    Alterar1 = item("&Alterar Formato...", "Alterar1", &TFrm_GeradorRelatorios::alterarFormato);
    RenomearRelatorio1 = item("&Renomear...", "RenomearRelatorio1", &TFrm_GeradorRelatorios::renomear);
    ExcluirRelatorio1 = item("&Excluir...", "ExcluirRelatorio1", &TFrm_GeradorRelatorios::excluir);
    ClonarRelatorio1 = item("&Duplicar (Criar Clone)...", "ClonarRelatorio1", &TFrm_GeradorRelatorios::duplicar);
    PopupMenu1->addSeparator();
    NovoRelatrio1 = item("&Criar Novo...", "NovoRelatrio1", &TFrm_GeradorRelatorios::criarNovo);
    AdicionarNovo1 = item("A&dicionar Novo...", "AdicionarNovo1", &TFrm_GeradorRelatorios::adicionarNovo);
    PopupMenu1->addSeparator();
    EditarModelo1 = item("A&lterar Modelo Padrão para Relatórios Novos...", "EditarModelo1", &TFrm_GeradorRelatorios::editarModelo);
    // Runs just before the menu appears, whether it was opened by right click or by the options
    // button, so both show the same enabled items.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFrm_GeradorRelatorios::abrirMenu);

    auto *lado = new QVBoxLayout;
    lado->addWidget(FileNameL);
    lado->addWidget(LblGrupo);
    lado->addWidget(PnlDescricao, 1);
    auto *meio = new QHBoxLayout;
    meio->addWidget(Tree, 3);
    meio->addLayout(lado, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnOpcoes);
    botoes->addStretch();
    botoes->addWidget(PreviewB);
    botoes->addWidget(PrintB);
    botoes->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(LblCabecalho);
    v->addLayout(meio, 1);
    v->addLayout(botoes);

    // Keyboard and mouse moves both arrive here. CarregarArvore blocks this signal while it fills
    // the tree and calls selecionar itself.
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *atual) { selecionar(atual); });
    // Only report nodes have a parent; a double click on a folder keeps just the tree's own expand
    // and collapse.
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->parent())
            visualizar();
    });
    // The point comes in viewport coordinates, so it is the viewport that maps it to the screen.
    connect(Tree, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &ponto) { PopupMenu1->popup(Tree->viewport()->mapToGlobal(ponto)); });
    // The button's geometry is relative to the dialog, so the dialog does the mapping. A button at
    // (10, 480) puts the menu at (97, 581) in the dialog, before conversion to screen coordinates.
    connect(BtnOpcoes, &QPushButton::clicked, this,
            [this] { PopupMenu1->popup(mapToGlobal(BtnOpcoes->geometry().topLeft() + QPoint(87, 101))); });
    connect(PreviewB, &QPushButton::clicked, this, &TFrm_GeradorRelatorios::visualizar);
    connect(PrintB, &QPushButton::clicked, this, &TFrm_GeradorRelatorios::imprimir);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Preview, print and file choice go through callable members, so visualizar, imprimir and
    // adicionarNovo do not depend on the dialogs behind them.
    Visualizador = [this](const rel::Documento &d) { rel::Visualizar(d, this); };
    Impressor = [this](const rel::Documento &d) { rel::ImprimirComDialogo(d, this); };
    EscolherArquivo = [this] {
        // Gives an empty string when the user cancels, which adicionarNovo takes as no choice.
        return QFileDialog::getOpenFileName(this, QStringLiteral("Adicionar relatório"), PastaRelatorios(),
                                            QStringLiteral("Arquivos de Relatório (*.vrel)"));
    };
    EscreverModelosEntregues();
    resize(760, 520);
}

// Defaulted here, after the includes, because a unique_ptr needs its type complete where it is
// destroyed.
TFrm_GeradorRelatorios::~TFrm_GeradorRelatorios() = default;

// False, after the message, when the datasets cannot be placed; reports then run with an empty
// set. Without the data module there is nothing to place and the result is true. m_preparada is
// set even on failure, so showEvent does not replace the caller's opening with the default.
bool TFrm_GeradorRelatorios::Preparar(const AberturaRelatorios &abertura)
{
    m_preparada = true;
    m_abertura = abertura;
    // The old placement goes before the new one is built over the same module; the assignment
    // below alone would keep both alive during the construction.
    m_colocacao.reset();
    if (!DMRelatoriosFastReport)
        return true;
    try {
        m_colocacao = std::make_unique<ColocacaoConjuntos>(*DMRelatoriosFastReport, m_abertura);
    } catch (const std::exception &e) {
        Avisar(QString::fromUtf8(e.what()), Dialogos::MB_ICONERROR);
        return false;
    }
    return true;
}

void TFrm_GeradorRelatorios::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Show events come again each time the window reappears; the flag keeps later ones from
    // reloading the tree and losing the selection.
    if (!m_mostrada) {
        m_mostrada = true;
        // From the main window's menu: the whole catalogue over the module's own data.
        if (!m_preparada)
            Preparar({});
        CarregarArvore();
    }
}

// Points into m_linhas, so it is valid only until the next CarregarArvore. Null on a folder or
// with no selection, when m_atual is -1.
const LinhaRelatorio *TFrm_GeradorRelatorios::RelatorioAtual() const
{
    return m_atual >= 0 && m_atual < m_linhas.size() ? &m_linhas.at(m_atual) : nullptr;
}

void TFrm_GeradorRelatorios::CarregarArvore()
{
    // With signals on, clearing and filling could change the current item and run selecionar with
    // an index that does not match the rows being replaced.
    Tree->blockSignals(true);
    Tree->clear();
    m_linhas = LerCatalogo(m_db, m_abertura);
    QFont negrito = Tree->font();
    negrito.setBold(true);
    for (qsizetype i = 0; i < m_linhas.size(); ++i) {
        const LinhaRelatorio &l = m_linhas.at(i);
        // Rows of one folder need not be adjacent: "Vendas", "Estoque", "Vendas" gives two
        // folders, the first with two reports. The match is exact, so a difference in letter case
        // makes another folder.
        QTreeWidgetItem *pasta = LocalizarFilhoArvore(Tree, nullptr, l.pai);
        if (!pasta) {
            pasta = new QTreeWidgetItem(Tree, QStringList{l.pai});
            pasta->setFont(0, negrito);
            pasta->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        }
        auto *relatorio = new QTreeWidgetItem(pasta, QStringList{l.nome});
        // The position in m_linhas, not in the tree, so it stays right after the sort below.
        // Folders carry no value here, which is how they are told from reports.
        relatorio->setData(0, Qt::UserRole, int(i));
        relatorio->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
    Tree->sortItems(0, Qt::AscendingOrder);
    Tree->expandAll();
    Tree->blockSignals(false);
    m_atual = -1;
    // Called by hand because the block swallowed the signals: it empties the panel and disables
    // the buttons, the state that remains if the catalogue is empty.
    selecionar(nullptr);
    if (Tree->topLevelItemCount() == 0) {
        Avisar(QStringLiteral("Não existem relatórios cadastrados no gerador!"));
        return;
    }
    QTreeWidgetItem *primeira = Tree->topLevelItem(0);
    // Signals are on again by now, so this runs selecionar and loads the first report's template.
    Tree->setCurrentItem(primeira->childCount() > 0 ? primeira->child(0) : primeira);
}

// Finds the row by its code because indexes may shift when the catalogue is read again. When no
// row has the code, the first report, chosen by CarregarArvore, stays selected.
void TFrm_GeradorRelatorios::mostrarLinha(int codigo)
{
    CarregarArvore();
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        const QVariant indice = (*it)->data(0, Qt::UserRole);
        // Validity is tested first: a folder's missing value would convert to 0 and pass for the
        // first row.
        if (indice.isValid() && m_linhas.at(indice.toInt()).codigo == codigo) {
            Tree->setCurrentItem(*it);
            return;
        }
    }
}

void TFrm_GeradorRelatorios::selecionar(QTreeWidgetItem *item)
{
    const QVariant indice = item ? item->data(0, Qt::UserRole) : QVariant();
    m_atual = indice.isValid() ? indice.toInt() : -1;
    // Emptied before anything else, so a folder never keeps the template of the report selected
    // before it.
    m_carregado = {};
    const LinhaRelatorio *linha = RelatorioAtual();
    if (!linha) {
        FileNameL->clear();
        PnlDescricao->clear();
        LblGrupo->setVisible(false);
        for (QWidget *w : {static_cast<QWidget *>(PreviewB), static_cast<QWidget *>(PrintB)})
            w->setEnabled(false);
        Alterar1->setEnabled(false);
        return;
    }
    FileNameL->setText(QStringLiteral(" Arquivo: ") + linha->nomeArquivo + QStringLiteral(".vrel"));
    // The name is checked before a path is built from it. A refused name gives a result with no
    // template and a message, so the code below treats it like a file that failed to load.
    m_carregado = NomeArquivoValido(linha->nomeArquivo)
                      ? CarregarRelatorio(CaminhoRelatorio(linha->nomeArquivo))
                      : Carregado{std::nullopt, QStringLiteral("Não foi possível abrir o relatório \"%1\": %2")
                                                    .arg(linha->nomeArquivo, MensagemNomeArquivoInvalido)};
    // The description's place also shows why a template could not be loaded.
    PnlDescricao->setText(m_carregado.modelo ? linha->descricao : m_carregado.erro);
    LblGrupo->setText(QStringLiteral("Grupo: ") + linha->grupo);
    LblGrupo->setVisible(!linha->grupo.isEmpty());
    const bool legivel = m_carregado.modelo.has_value();
    PreviewB->setEnabled(legivel);
    PrintB->setEnabled(legivel);
    Alterar1->setEnabled(legivel && linha->alterarLayout);
}

// Each action has its own conditions. Deleting and renaming do not need a readable template, so a
// row whose file is broken can still be removed; duplicating needs one but ignores alterarLayout,
// so a report closed to changes can still be copied.
void TFrm_GeradorRelatorios::abrirMenu()
{
    const LinhaRelatorio *linha = RelatorioAtual();
    ClonarRelatorio1->setEnabled(linha && m_carregado.modelo);
    Alterar1->setEnabled(linha && linha->alterarLayout && m_carregado.modelo);
    ExcluirRelatorio1->setEnabled(linha && linha->alterarLayout);
    RenomearRelatorio1->setEnabled(linha && linha->alterarLayout);
}

// A report made for another registry prints other data: asked first, the
// same way for preview and print, against the group the caller's catalogue
// offers (letter case ignored).
bool TFrm_GeradorRelatorios::podeGerar()
{
    const LinhaRelatorio *linha = RelatorioAtual();
    // A report without a group is generated from anywhere without a question.
    if (!linha || linha->grupo.isEmpty())
        return true;
    // The group matches the opening's own group, equals the condition's value, or contains it.
    // With Contendo and "cliente", a report of the group "Clientes" passes; with Igual it does
    // not.
    const bool doChamador =
        linha->grupo.compare(m_abertura.grupo, Qt::CaseInsensitive) == 0
        || (m_abertura.condicao == AberturaRelatorios::Condicao::Igual
            && linha->grupo.compare(m_abertura.valorCondicao, Qt::CaseInsensitive) == 0)
        || (m_abertura.condicao == AberturaRelatorios::Condicao::Contendo
            && linha->grupo.contains(m_abertura.valorCondicao, Qt::CaseInsensitive));
    if (doChamador)
        return true;
    // LblGrupo already reads "Grupo: " and the name, set by selecionar for this same row, so the
    // sentence continues with it.
    return Perguntar(QStringLiteral("Relatório pertence ao ") + LblGrupo->text()
                     + QStringLiteral("\nDeve ser gerado a partir do cadastro pertencente ao grupo.\n\nDeseja gerar assim mesmo?"));
}

// Gives the document, or nothing with erro filled for the caller to show. The handlers read
// RelatorioAtual() without a test, so a report must be selected before the call.
std::optional<rel::Documento> TFrm_GeradorRelatorios::PrepararRelatorio(QString &erro)
{
    if (!m_carregado.modelo) {
        erro = m_carregado.erro;
        return std::nullopt;
    }
    try {
        const ConjuntosRelatorio conjuntos = m_colocacao ? m_colocacao->conjuntos() : ConjuntosRelatorio();
        RelatorioUsuario relatorio(*m_carregado.modelo, conjuntos, PastaRelatorios(), ExecutorDoBanco(*m_anexo, EsperaComJanela(this)));
        return relatorio.gerar();
    } catch (const ErroModelo &e) {
        erro = QStringLiteral("Não foi possível gerar o relatório \"%1\": %2").arg(RelatorioAtual()->nomeArquivo, e.motivo());
        if (e.linha() > 0)
            erro += QStringLiteral(" (linha %1)").arg(e.linha());
        erro += u'.';
    } catch (const std::exception &e) {
        erro = QStringLiteral("Não foi possível gerar o relatório \"%1\": %2")
                   .arg(RelatorioAtual()->nomeArquivo, QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

// The group question comes before the generation, so a refusal costs no queries and ends without a
// message.
void TFrm_GeradorRelatorios::visualizar()
{
    if (!RelatorioAtual() || !podeGerar())
        return;
    QString erro;
    if (const auto documento = PrepararRelatorio(erro))
        Visualizador(*documento);
    else
        Avisar(erro, Dialogos::MB_ICONERROR);
}

void TFrm_GeradorRelatorios::imprimir()
{
    if (!RelatorioAtual() || !podeGerar())
        return;
    QString erro;
    if (const auto documento = PrepararRelatorio(erro))
        Impressor(*documento);
    else
        Avisar(erro, Dialogos::MB_ICONERROR);
}

// Carregar has already told the user when it fails, so this returns in silence. No result is given
// back: the callers reload the tree whatever happened in the designer.
void TFrm_GeradorRelatorios::abrirDesigner(const QString &caminho)
{
    const ConjuntosRelatorio conjuntos = m_colocacao ? m_colocacao->conjuntos() : ConjuntosRelatorio();
    TFrm_DesignerRelatorio designer(caminho, conjuntos, m_db, this);
    if (!designer.Carregar())
        return;
    designer.exec();
}

void TFrm_GeradorRelatorios::alterarFormato()
{
    const LinhaRelatorio *linha = RelatorioAtual();
    if (!linha || !linha->alterarLayout || !m_carregado.modelo)
        return;
    const int codigo = linha->codigo;
    abrirDesigner(CaminhoRelatorio(linha->nomeArquivo));
    // Selecting the row again also reads its file again, so m_carregado holds what the designer
    // saved.
    mostrarLinha(codigo);
}

void TFrm_GeradorRelatorios::editarModelo()
{
    // With a folder selected there is no code to return to and 0 is used; if no row has it, the
    // first report ends up selected.
    const int codigo = RelatorioAtual() ? RelatorioAtual()->codigo : 0;
    EscreverModelosEntregues();
    abrirDesigner(CaminhoRelatorio(QStringLiteral("Novo")));
    mostrarLinha(codigo);
}

void TFrm_GeradorRelatorios::excluir()
{
    const LinhaRelatorio *atual = RelatorioAtual();
    if (!atual)
        return;
    // A copy, so the row stays whole through the message boxes and the deletion, whatever happens
    // to m_linhas.
    const LinhaRelatorio linha = *atual;
    // The menu already disables the action for these reports; the test here holds for any other
    // way in.
    if (!linha.alterarLayout) {
        Avisar(QStringLiteral("Desculpe, este relatório não pode ser excluído!\r\rRelatório é nativo do Velquora."),
               Dialogos::MB_ICONERROR);
        return;
    }
    if (!Perguntar(QStringLiteral("Confirma a exclusão do relatório %1/%2?").arg(linha.pai, linha.nome)))
        return;
    ExcluirRelatorio(m_db, linha);
    Avisar(QStringLiteral("Relatório excluído com sucesso!"));
    // The deleted row cannot be selected again, so the selection goes to the first report.
    CarregarArvore();
}

// Carries over only the folder and group; the other fields keep their defaults. With an empty
// catalogue even those two stay unset.
LinhaRelatorio TFrm_GeradorRelatorios::linhaNova() const
{
    // The selected report's folder and group; on a folder, the first row's.
    LinhaRelatorio nova;
    const LinhaRelatorio *base = RelatorioAtual();
    if (!base && !m_linhas.isEmpty())
        base = &m_linhas.constFirst();
    if (base) {
        nova.pai = base->pai;
        nova.grupo = base->grupo;
    }
    return nova;
}

void TFrm_GeradorRelatorios::criarNovo()
{
    EscreverModelosEntregues();
    TFrm_GeradorRelatorios_Alterar dialogo(m_db, TFrm_GeradorRelatorios_Alterar::Modo::Inclusao, linhaNova(), this);
    // A cancelled dialog leaves the tree and its selection as they were.
    if (dialogo.exec() == QDialog::Accepted)
        mostrarLinha(dialogo.Linha().codigo);
}

void TFrm_GeradorRelatorios::duplicar()
{
    const LinhaRelatorio *atual = RelatorioAtual();
    if (!atual)
        return;
    LinhaRelatorio nova;
    nova.pai = atual->pai;
    nova.grupo = atual->grupo;
    TFrm_GeradorRelatorios_Alterar dialogo(m_db, TFrm_GeradorRelatorios_Alterar::Modo::Duplicar, nova, this);
    // The new row takes only the folder and group; the source goes apart, as a label such as
    // "Vendas/Mensal" and the name of its file. It must be set before exec.
    dialogo.DefinirOrigem(atual->pai + u'/' + atual->nome, atual->nomeArquivo);
    if (dialogo.exec() == QDialog::Accepted)
        mostrarLinha(dialogo.Linha().codigo);
}

void TFrm_GeradorRelatorios::renomear()
{
    const LinhaRelatorio *atual = RelatorioAtual();
    if (!atual || !atual->alterarLayout)
        return;
    // Passes the whole row, unlike duplicar, since the dialog works on an existing report.
    TFrm_GeradorRelatorios_Alterar dialogo(m_db, TFrm_GeradorRelatorios_Alterar::Modo::Renomear, *atual, this);
    if (dialogo.exec() == QDialog::Accepted)
        mostrarLinha(dialogo.Linha().codigo);
}

void TFrm_GeradorRelatorios::adicionarNovo()
{
    const QString arquivo = EscolherArquivo();
    if (arquivo.isEmpty()) {
        // Cancelling still reloads the tree, which moves the selection to the first report.
        CarregarArvore();
        return;
    }
    ArquivoEscolhido escolhido;
    try {
        escolhido = ArquivoParaAdicionar(arquivo);
    } catch (const RecusaCatalogo &recusa) {
        // A refused file ends here with the reason carried by the exception, before the catalogue
        // is consulted.
        Avisar(recusa.mensagem(), Dialogos::MB_ICONERROR);
        return;
    }
    // A result that is not empty names the entry that already uses this file; stopping here avoids
    // a second row for it.
    if (const QString cadastro = CadastroDoArquivo(m_db, escolhido.nome); !cadastro.isEmpty()) {
        Avisar(QStringLiteral("Arquivo ja está no gerador no seguinte cadastro: ") + cadastro);
        return;
    }
    LinhaRelatorio nova = linhaNova();
    // The suggested group belongs to the selected report, not to the added file, so only the
    // folder is kept as a suggestion.
    nova.grupo.clear();
    TFrm_GeradorRelatorios_Alterar dialogo(m_db, TFrm_GeradorRelatorios_Alterar::Modo::Adicionar, nova, this);
    dialogo.DefinirArquivo(escolhido);
    if (dialogo.exec() == QDialog::Accepted)
        mostrarLinha(dialogo.Linha().codigo);
    else
        CarregarArvore();
}

void RegistrarJanelasGeradorRelatorios(RegistroJanelas &registro)
{
    // Assigns the callable that opens the designer, so code elsewhere can use it without knowing
    // the dialog's class. The designer is modal and lives only during the call.
    relusr::DesignerRelatorios() = [](QWidget *dono, const QString &caminho, const ConjuntosRelatorio &conjuntos, const QSqlDatabase &db) {
        TFrm_DesignerRelatorio designer(caminho, conjuntos, db, dono);
        if (designer.Carregar())
            designer.exec();
    };
    registro.RegistrarJanela(QStringLiteral("TFrm_GeradorRelatorios"), [](QWidget *dono) -> QWidget * {
        // The connection comes from the data module, so without it there is no window and the
        // result is null. Preparar is not called here; showEvent does it with the default opening.
        return DMRelatoriosFastReport ? new TFrm_GeradorRelatorios(DMRelatoriosFastReport->SQLConnect(), dono) : nullptr;
    });
}
