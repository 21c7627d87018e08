/*
 * Runs the quality document dialog: a folder tree, the documents of the chosen folder, and buttons
 * to add, update and remove them in the store at CaminhoSGQ. Clicking a folder lists its
 * documents; opening one fetches it to a path under PastaLocal and shows it in another program or
 * in the built-in viewer. Updating sends that local copy back, so a document has to have been
 * fetched first. Tree and list texts carry the codes the store calls need, and after a change the
 * affected view is read again from the store.
 */
#include "quality/USGQ.h"

#include "common/data/UDM.h"
#include "common/forms/ExibirModal.h"
#include "common/library/ArquivosIni.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/Dialogos.h"
#include "quality/EstruturaSGQ.h"
#include "quality/UCad_SGQ_NaoConformidades.h"
#include "quality/USGQAtas.h"
#include "quality/USGQ_Visualizador.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFrm_SGQ::TFrm_SGQ(QWidget *owner, TDM &dm)
    : QDialog(owner)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_SGQ"));
    setWindowTitle(QStringLiteral("SGQ - Sistema de Gestão da Qualidade"));
    // btnCadastrarDocClick asks for its file through this member; an empty result, which is what a
    // cancelled dialog gives, means no file was chosen.
    EscolherArquivo = [this](const QString &pasta) { return QFileDialog::getOpenFileName(this, QString(), pasta); };

    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("<b>Sistema de Gestão da Qualidade (SGQ) Padrão ISO</b><br/>Velq"), this));
    auto *corpo = new QHBoxLayout;
    v->addLayout(corpo, 1);
    tvwEstrutura = new QTreeWidget(this);
    tvwEstrutura->setObjectName(QStringLiteral("tvwEstrutura"));
    tvwEstrutura->setHeaderHidden(true);
    tvwEstrutura->setMinimumWidth(320);
    corpo->addWidget(tvwEstrutura, 1);
    auto *direita = new QVBoxLayout;
    corpo->addLayout(direita, 1);
    direita->addWidget(new QLabel(QStringLiteral("(duplo-clique para abrir)"), this));
    LBArquivo = new QListWidget(this);
    LBArquivo->setObjectName(QStringLiteral("LBArquivo"));
    direita->addWidget(LBArquivo, 1);
    auto *abrir = new QGroupBox(QStringLiteral("Abrir Arquivo"), this);
    abrir->setObjectName(QStringLiteral("RgAbrir"));
    auto *a = new QHBoxLayout(abrir);
    RgAbrir = new QButtonGroup(abrir);
    const QString itens[] = {QStringLiteral("Fora do Velquora"), QStringLiteral("No Velquora")};
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(itens[i], abrir);
        // The ids matter to LBArquivoDblClick: 0 opens the document outside the program, 1 in the
        // viewer.
        RgAbrir->addButton(r, i);
        a->addWidget(r);
    }
    RgAbrir->button(0)->setChecked(true);
    direita->addWidget(abrir);

    const auto botao = [this](const char *nome, const QString &texto, QBoxLayout *l) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        // Push buttons in a QDialog are auto-default, so without this Enter could press one of
        // them, a removal included.
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };
    auto *documentos = new QHBoxLayout;
    btnCadastrarDoc = botao("btnCadastrarDoc", QStringLiteral("Cadastrar novo documento"), documentos);
    btnAtualizarDocumento = botao("btnAtualizarDocumento", QStringLiteral("Atualizar documento"), documentos);
    BitBtn3 = botao("BitBtn3", QStringLiteral("Remover Documento"), documentos);
    direita->addLayout(documentos);
    auto *rodape = new QHBoxLayout;
    btnRemoverPastaSelecionada = botao("btnRemoverPastaSelecionada", QStringLiteral("Remover Pasta Selecionada"), rodape);
    rodape->addStretch();
    BitBtn1 = botao("BitBtn1", QStringLiteral("&Não Conformidades"), rodape);
    BitBtn2 = botao("BitBtn2", QStringLiteral("A&tas de Reunião"), rodape);
    BtnCancelar = botao("BtnCancelar", QStringLiteral("&Fechar"), rodape);
    v->addLayout(rodape);

    // itemClicked comes from the user's click and not from setCurrentItem, so code that changes
    // the selection calls tvwEstruturaClick itself.
    connect(tvwEstrutura, &QTreeWidget::itemClicked, this, [this] { tvwEstruturaClick(); });
    connect(LBArquivo, &QListWidget::itemDoubleClicked, this, [this] { LBArquivoDblClick(); });
    connect(btnCadastrarDoc, &QPushButton::clicked, this, &TFrm_SGQ::btnCadastrarDocClick);
    connect(btnAtualizarDocumento, &QPushButton::clicked, this, &TFrm_SGQ::btnAtualizarDocumentoClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrm_SGQ::BitBtn3Click);
    connect(btnRemoverPastaSelecionada, &QPushButton::clicked, this, &TFrm_SGQ::btnRemoverPastaSelecionadaClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrm_SGQ::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrm_SGQ::BitBtn2Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 600);
}

QString TFrm_SGQ::PastaLocal()
{
    QString pasta;
    // The system folder comes back through the second argument. "SGQ" is appended with no
    // separator, so that folder has to end in one: "C:/App/" gives "C:/App/SGQ".
    PastaSistema(QString(), pasta);
    return QDir::cleanPath(pasta + QStringLiteral("SGQ"));
}

void TFrm_SGQ::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A dialog can be shown more than once, for instance when restored after being minimised. The
    // flag limits the load to the first time, so the user's selection isn't lost.
    if (m_mostrado)
        return;
    m_mostrado = true;
    MontarEstrutura();
}

// Rebuilds the whole tree from the store's listing. Clearing deletes the items and with them the
// selection, so callers must not keep item pointers across this call and have to select again if
// they need to.
void TFrm_SGQ::MontarEstrutura()
{
    tvwEstrutura->setUpdatesEnabled(false);
    tvwEstrutura->clear();
    auto *raiz = new QTreeWidgetItem(tvwEstrutura, {QStringLiteral("SGQ")});
    const QList<sgq::No> nos = sgq::MontarEstrutura(SGQ_Listar(CaminhoSGQ));
    QList<QTreeWidgetItem *> itens;
    // pai is an index into the same list, read while the items are still being appended, so a
    // parent must come before its children. A negative pai hangs the node under the root, and pai
    // 0 under the first node.
    for (const sgq::No &no : nos)
        itens.append(new QTreeWidgetItem(no.pai < 0 ? raiz : itens[no.pai], {no.texto}));
    tvwEstrutura->expandAll();
    tvwEstrutura->setUpdatesEnabled(true);
}

void TFrm_SGQ::tvwEstruturaClick()
{
    // Cleared before the check, so having no folder selected leaves an empty list and not the
    // previous folder's documents.
    LBArquivo->clear();
    QTreeWidgetItem *no = tvwEstrutura->currentItem();
    if (!no)
        return;
    // The root is recognised by having no parent; its text "SGQ" is a fixed title and not a coded
    // folder name.
    const QString codigo = no->parent() ? sgq::Codigo(no->text(0)) : QString();
    LBArquivo->addItems(sgq::SepararLista(u';', SGQ_ListarDocs(CaminhoSGQ, codigo)));
}

// Selects by exact text at any depth, taking the first match if several are equal. If the folder
// is gone, the selection is cleared and the document list with it.
void TFrm_SGQ::selecionarPasta(const QString &texto)
{
    const QList<QTreeWidgetItem *> achados = tvwEstrutura->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    tvwEstrutura->setCurrentItem(achados.isEmpty() ? nullptr : achados.first());
    tvwEstruturaClick();
}

// Returns an empty string both when no line is selected and when the line is blank, so callers
// need a single test.
QString TFrm_SGQ::documentoSelecionado() const
{
    const QListWidgetItem *linha = LBArquivo->currentItem();
    return linha && !linha->text().trimmed().isEmpty() ? linha->text() : QString();
}

// Asks the store for the document's path and maps it under PastaLocal. Text that isn't a number
// becomes code 0 through toInt. Callers test the result for empty before using it.
QString TFrm_SGQ::caminhoLocal(const QString &codigo) const
{
    return sgq::CaminhoLocal(PastaLocal(), SGQ_CaminhoDoc(CaminhoSGQ, codigo.toInt()));
}

// Adds the store's last error to the message, so call it right after the store call that failed,
// before another one can replace that error.
void TFrm_SGQ::falhou(const QString &mensagem, const QString &arquivo) const
{
    Dialogos::MessageDlg(mensagem + QStringLiteral(" \"") + arquivo + QStringLiteral("\".\r") + armazem::UltimoErro(),
                         Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

void TFrm_SGQ::LBArquivoDblClick()
{
    const QString linha = documentoSelecionado();
    if (linha.isEmpty())
        return;
    // The code is what stands before the first space: "12 Manual.doc" gives "12".
    const QString codigo = linha.section(u' ', 0, 0);
    const QString caminho = caminhoLocal(codigo);
    // Checked before any file is touched, so a refused document neither deletes a local copy nor
    // fetches one.
    if (caminho.isEmpty() || !sgq::DocumentoAbrivel(caminho)) {
        Dialogos::MessageDlg(QStringLiteral("O documento \"") + linha + QStringLiteral("\" não pode ser aberto."), Dialogos::Tipo::Aviso,
                             Dialogos::BotaoOk);
        return;
    }
    // The local copy is dropped and fetched again, so local changes must be sent with
    // btnAtualizarDocumentoClick before the document is reopened.
    if (QFileInfo::exists(caminho))
        QFile::remove(caminho);
    if (!SGQ_Salvar(CaminhoSGQ, codigo.toInt(), QStringLiteral("N"), caminho)) {
        falhou(QStringLiteral("Não foi possível buscar o documento"), linha);
        return;
    }
    if (RgAbrir->checkedId() == 0) {
        AreaTrabalho::Abrir(caminho);
        return;
    }
    TFrm_SGQ_Visualizador visualizador(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool aberto = false;
    {
        // The inner block makes the guard restore the cursor as soon as loading ends, even through
        // an exception. Without it the wait cursor would stay on while the viewer is in use.
        const auto volta = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        aberto = visualizador.Abrir(caminho);
    }
    if (aberto)
        ExibirModal(&visualizador);
}

void TFrm_SGQ::btnCadastrarDocClick()
{
    const QString arquivo = EscolherArquivo(PastaLocal());
    if (arquivo.isEmpty())
        return;
    // Kept as text because MontarEstrutura deletes the tree items; selecionarPasta looks the
    // folder up again by it.
    const QString selecionada = tvwEstrutura->currentItem() ? tvwEstrutura->currentItem()->text(0) : QString();
    if (!SGQ_Incluir(CaminhoSGQ, QStringLiteral("N"), arquivo, PastaLocal())) {
        falhou(QStringLiteral("Não foi possível cadastrar o documento"), arquivo);
        return;
    }
    MontarEstrutura();
    selecionarPasta(selecionada);
}

void TFrm_SGQ::btnAtualizarDocumentoClick()
{
    const QString linha = documentoSelecionado();
    if (linha.isEmpty())
        return;
    const QString caminho = caminhoLocal(sgq::Codigo(linha));
    // The stored document is replaced in place, and only by a copy that is there.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) {
        Dialogos::MessageDlg(QStringLiteral("O documento \"") + linha
                                 + QStringLiteral("\" não tem cópia local para atualizar. Abra o documento, altere-o e "
                                                  "então atualize."),
                             Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
        return;
    }
    // The same store call that registers a new document, here given the local copy of one already
    // stored.
    if (!SGQ_Incluir(CaminhoSGQ, QStringLiteral("N"), caminho, PastaLocal())) {
        falhou(QStringLiteral("Não foi possível atualizar o documento"), linha);
        return;
    }
    // Refreshing clears the list and its selection, so the row number is saved and selected again
    // afterwards.
    const int posicao = LBArquivo->currentRow();
    tvwEstruturaClick();
    LBArquivo->setCurrentRow(posicao);
}

void TFrm_SGQ::BitBtn3Click()
{
    const QString linha = documentoSelecionado();
    if (linha.isEmpty())
        return;
    // The list is read again whether or not the removal worked, so it shows what the store holds
    // now.
    if (!SGQ_Apagar(CaminhoSGQ, sgq::Codigo(linha).toInt(), QStringLiteral("N")))
        falhou(QStringLiteral("Não foi possível remover o documento"), linha);
    tvwEstruturaClick();
}

void TFrm_SGQ::btnRemoverPastaSelecionadaClick()
{
    QTreeWidgetItem *no = tvwEstrutura->currentItem();
    if (!no)
        return;
    // Refused before the question is asked, since removing a folder takes its subfolders and
    // documents too.
    if (!no->parent()) {
        Dialogos::MessageDlg(QStringLiteral("A pasta principal \"SGQ\" não pode ser removida."), Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
        return;
    }
    if (Dialogos::MessageBox(QStringLiteral("Esse procedimento irá apagar a pasta selecionada, suas subpastas e seus documentos. "
                                            "Deseja continuar?"),
                             QStringLiteral("ATENÇÃO"), Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        return;
    // Copied before the rebuild below, which deletes the item.
    const QString pasta = no->text(0);
    if (!SGQ_ApagarPasta(CaminhoSGQ, sgq::Codigo(pasta))) {
        falhou(QStringLiteral("Não foi possível remover a pasta"), pasta);
        return;
    }
    MontarEstrutura();
    // The rebuild dropped the selection, so this empties the list of the removed folder's
    // documents.
    tvwEstruturaClick();
}

void TFrm_SGQ::BitBtn1Click()
{
    TFrm_Cad_SGQ_NaoConformidades registro(nullptr, m_dm);
    // The window lives on the stack, so Qt must not delete it on close; it is destroyed on leaving
    // this method.
    registro.setAttribute(Qt::WA_DeleteOnClose, false);
    ExibirModal(&registro, true);
}

void TFrm_SGQ::BitBtn2Click()
{
    // exec blocks until the dialog closes, so a local object lives long enough.
    TFrm_SGQAtas atas(this, m_dm);
    atas.exec();
}
