/*
 * Holds one document in a window, either displayed inside it or handed to the desktop's program as
 * a working copy, and brings the edits back. AbrirArquivo chooses between the two and must come
 * before the first show, because showEvent takes the title, the starting hash and the launch from
 * it, once. Closing goes through done, which hashes the copy again and, if the user agrees, writes
 * it to PastaDestino. Whether OleContainer1 is hidden is the state that tells the two kinds apart,
 * and printing, exporting and closing all depend on it.
 */
#include "common/forms/UEditor.h"

#include "common/data/BancoPrincipal.h"
#include "common/forms/UAviso.h"
#include "common/forms/VisorDocumento.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/ImpressaoArquivo.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

// Set by the constructor to the newest editor and cleared by that editor's destructor. It owns
// nothing.
TfrmEditor *frmEditor = nullptr;
// Empty until a screen installs it; men2Click then does nothing.
std::function<void(QWidget *)> TfrmEditor::AbrirAjudaTags;

namespace {

// The agency's and the user's own folder: the temporary folder is shared by
// every user of the workstation.
QString pastaGravacaoUsuario()
{
    // Stays empty when the database is closed or the table has no row; the folder is still asked
    // for with that empty name.
    QString agencia;
    QSqlDatabase db = BancoPrincipal();
    if (db.isOpen()) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select CF_NOMEIMOB from CONFIGURACOES"));
        q.open();
        if (!q.eof())
            agencia = q.asString(QStringLiteral("CF_NOMEIMOB"));
    }
    return PastaTrabalhoUsuario(agencia, Instalacao::LoginUsuarioLogado(), QStringLiteral("Editor/"));
}

// Empty when the file cannot be read, which never equals a real hash.
QByteArray resumoArquivo(const QString &arquivo)
{
    // Content is compared, not dates, so saving the document again with identical bytes counts as
    // no change. A readable file of zero bytes still has a full hash.
    QFile f(arquivo);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return {};
    return hash.result();
}

QString escolherArquivo(const QString &arquivo, const QString &filtro)
{
    // Returns an empty text when the user cancels.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), arquivo, filtro);
}

// Replaces the target as a whole; false when the copy could not be made.
bool copiarSobre(const QString &origem, const QString &destino)
{
    // QFile::copy refuses to write over an existing file, so the old target has to go first.
    if (QFile::exists(destino) && !QFile::remove(destino))
        return false;
    return QFile::copy(origem, destino);
}

// A size of its own for where maximising is not honoured (no window
// manager): its content's hint, at least 640×360, within the screen.
void dimensionar(QWidget &janela)
{
    // A hint of 300×500 grows to 640×500; on a screen with 1024×480 available it is then cut to
    // 640×480. The screen limit comes last, so it wins over the minimum.
    QSize tamanho = janela.sizeHint().expandedTo(QSize(640, 360));
    if (const QScreen *tela = janela.screen())
        tamanho = tamanho.boundedTo(tela->availableGeometry().size());
    // Saved and set again so that the resize doesn't change whether the window is maximised.
    const Qt::WindowStates estado = janela.windowState();
    janela.resize(tamanho);
    janela.setWindowState(estado);
}

QLabel *rotuloEdicao(const QWidget *conteiner)
{
    // The label is no member: it is found by the object name the constructor gives it, so both
    // spellings must agree.
    return conteiner->findChild<QLabel *>(QStringLiteral("lbEdicaoExterna"));
}

void avisarFalhaGravacao(const QString &arquivo)
{
    Dialogos::MessageDlg(QStringLiteral("Não foi possível gravar o arquivo:\r") + arquivo, Dialogos::Tipo::Erro,
                         Dialogos::BotaoOk);
}

} // namespace

TfrmEditor::TfrmEditor(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , MainMenu1(new QMenuBar(this))
    , OleContainer1(new QWidget(this))
    , WebBrowser1(new QStackedWidget(this))
    , EscolherArquivoExportacao(escolherArquivo)
    , ImprimirNaImpressoraPadrao(ImprimirArquivoPadrao)
{
    frmEditor = this;
    setWindowTitle(QStringLiteral("Editor de Arquivos"));
    setModal(true);

    // Stays on screen until showEvent closes it, covering the time the document takes to load.
    frmAviso = new TfrmAviso(this);
    frmAviso->DefinirMensagem(QStringLiteral("AGUARDE ENQUANTO O SISTEMA ESTA TRABALHANDO"));
    frmAviso->show();
    // Lets the notice be painted before the database is read below, while clicks and keys are held
    // back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    Opcoes1 = MainMenu1->addMenu(QStringLiteral("Opções"));
    ImprimirArquivo1 = Opcoes1->addAction(QStringLiteral("Imprimir Arquivo"), this, &TfrmEditor::ImprimirArquivo1Click);
    Salvararquivoem1 = Opcoes1->addAction(QStringLiteral("Exportar Arquivo Para"), this, &TfrmEditor::Salvararquivoem1Click);
    ModelosDocumentos1 = MainMenu1->addMenu(QStringLiteral("Modelos de Documentos"));
    men2 = ModelosDocumentos1->addAction(QStringLiteral("Abrir Tela com Tags"), this, &TfrmEditor::men2Click);

    auto *texto = new QLabel(OleContainer1);
    texto->setObjectName(QStringLiteral("lbEdicaoExterna"));
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    auto *layoutOle = new QVBoxLayout(OleContainer1);
    layoutOle->addWidget(texto);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(OleContainer1);
    layout->addWidget(WebBrowser1);
    // With both areas hidden no document is open yet, and EdicaoExterna answers false.
    OleContainer1->hide();
    WebBrowser1->hide();

    setCursor(Qt::WaitCursor);
    // Only a starting value: it is read again on export and on closing, so the caller may change
    // it until then.
    PastaDestino = pastaGravacaoUsuario();
    ModelosDocumentos1->menuAction()->setVisible(false);
    men2->setVisible(false);
    // Needs the layout above for its size hint, and gives the window its normal size before it is
    // maximised.
    dimensionar(*this);
    setWindowState(Qt::WindowMaximized);
}

TfrmEditor::~TfrmEditor()
{
    // A newer editor may have taken the pointer over; destroying the older one must not clear it.
    if (frmEditor == this)
        frmEditor = nullptr;
}

void TfrmEditor::ExibirMenuModelos()
{
    ModelosDocumentos1->menuAction()->setVisible(true);
    men2->setVisible(true);
}

bool TfrmEditor::EdicaoExterna() const
{
    // isHidden() reports what hide() and show() asked for, so the answer is right even before the
    // window itself is visible; isVisible() would be false then.
    return !OleContainer1->isHidden();
}

void TfrmEditor::AbrirArquivo(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    // Also refuses a folder, not only a missing path.
    if (!info.isFile())
        throw std::runtime_error(("Arquivo não encontrado: " + arquivo).toStdString());
    // Keeps the original path: saving and exporting take the file's name from it, even when a
    // working copy is the file being edited.
    Arquivo = arquivo;
    // The last three characters, not the suffix: "contrato.pdf" gives PDF and is displayed here,
    // while "carta.docx" gives OCX and goes to the desktop's program.
    const QString tipo = arquivo.right(3).toUpper();
    if (tipo == QStringLiteral("PDF") || tipo == QStringLiteral("JPG") || tipo == QStringLiteral("XML")) {
        OleContainer1->hide();
        WebBrowser1->show();
        mostrarNaJanela(arquivo, tipo);
        return;
    }
    // The name is kept so that the desktop can choose the program by its extension. The folder is
    // a QTemporaryDir, deleted along with this object, so edits not copied out by then are lost.
    m_copiaTrabalho = m_pastaTrabalho.filePath(info.fileName());
    if (!copiarSobre(arquivo, m_copiaTrabalho))
        throw std::runtime_error(("Não foi possível abrir o arquivo: " + arquivo).toStdString());
    WebBrowser1->hide();
    OleContainer1->show();
    // The working copy is the one file compared and stored: it is the one
    // the title and the label name.
    rotuloEdicao(OleContainer1)->setText(QStringLiteral("O arquivo \"%1\" está aberto para edição no aplicativo padrão do sistema.\n\n"
                                           "Salve-o nesse aplicativo e feche esta janela para gravar as alterações.")
                                .arg(QDir::toNativeSeparators(m_copiaTrabalho)));
    // The new label text changes the size hint; a window already on screen keeps the size the user
    // sees.
    if (!isVisible())
        dimensionar(*this);
}

void TfrmEditor::mostrarNaJanela(const QString &arquivo, const QString &tipo)
{
    WebBrowser1->addWidget(CriarVisorDocumento(arquivo, tipo, WebBrowser1));
}

QString TfrmEditor::arquivoAtual() const
{
    return EdicaoExterna() ? m_copiaTrabalho : Arquivo;
}

void TfrmEditor::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Show events come again, for instance after hiding and showing. A second pass would take the
    // edited content as the starting hash and launch the program again.
    if (m_mostrado)
        return;
    m_mostrado = true;
    setWindowTitle(QStringLiteral("Editando Arquivo ( ") + QDir::toNativeSeparators(arquivoAtual()) + QStringLiteral(" )"));
    if (EdicaoExterna()) {
        // Taken before the launch, so whatever the program writes counts as a change.
        m_resumoInicial = resumoArquivo(m_copiaTrabalho);
        // The launcher is watched, not awaited: an error it ends with, now or
        // later, turns the window to the refusal. A refusal found here is
        // told once the window is on the screen at its size.
        if (!AreaTrabalho::AbrirAcompanhado(m_copiaTrabalho, this, [this] { recusarEntrega(); }))
            QTimer::singleShot(0, this, &TfrmEditor::recusarEntrega);
    }
    unsetCursor();
    if (frmAviso) {
        frmAviso->close();
        delete frmAviso;
    }
}

void TfrmEditor::recusarEntrega()
{
    // Both the immediate refusal and the later launcher error can arrive; the user is told once.
    if (m_entregaRecusada)
        return;
    m_entregaRecusada = true;
    // Both values are given in a single arg call, so a file name containing "%2" is shown as it is
    // and not filled in.
    const QString falha = QStringLiteral("Não foi possível abrir \"%1\" no aplicativo padrão do sistema. Abra o arquivo %2, "
                                         "salve-o e feche esta janela para gravar as alterações.")
                              .arg(QFileInfo(m_copiaTrabalho).fileName(), QDir::toNativeSeparators(m_copiaTrabalho));
    rotuloEdicao(OleContainer1)->setText(falha);
    Dialogos::MessageDlg(falha, Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
}

void TfrmEditor::done(int resultado)
{
    // The order matters: a displayed file is never hashed, and with PerguntarGravar false the
    // window closes without a question. A copy that can no longer be read gives an empty hash,
    // which differs from a real starting one, so the user is still asked.
    if (EdicaoExterna() && PerguntarGravar && resumoArquivo(m_copiaTrabalho) != m_resumoInicial
        && Dialogos::MessageDlg(QStringLiteral("Deseja salvar as alterações realizadas neste arquivo?"),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
               == Dialogos::Sim) {
        // The folder may not exist yet, and the copy would fail without it.
        QDir().mkpath(PastaDestino);
        ArquivoGravado = QDir(PastaDestino).filePath(QFileInfo(Arquivo).fileName());
        // The working copy is the only edited one: the dialog stays open so
        // that the user can try again.
        if (!copiarSobre(m_copiaTrabalho, ArquivoGravado)) {
            avisarFalhaGravacao(ArquivoGravado);
            // Returning without QDialog::done is what keeps the window open.
            return;
        }
        // Set only after the copy succeeded. ArquivoGravado is already filled in when a copy
        // fails, so callers should go by Gravado.
        Gravado = true;
    }
    QDialog::done(resultado);
}

void TfrmEditor::ImprimirArquivo1Click()
{
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente Imprimir este arquivo?\r\r"
                                            "Atenção, o documento será enviado para a impressora padrão do windows."),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // Prints what is on disk: changes not yet saved in the outside program are not in it.
    if (!ImprimirNaImpressoraPadrao(arquivoAtual()))
        Dialogos::MessageDlg(QStringLiteral("Não foi possível imprimir o arquivo."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

void TfrmEditor::Salvararquivoem1Click()
{
    const QString nome = QDir(PastaDestino).filePath(QFileInfo(Arquivo).fileName());
    // Four characters cover both lengths of extension: "carta.doc" gives "*.doc" and "carta.docx"
    // gives "*docx", which still matches. The filter reads "Arquivo (*.doc)", the form Qt expects.
    const QString padrao = QStringLiteral("*") + nome.right(4);
    const QString filtro = QStringLiteral("Arquivo (") + padrao + u')';
    const QString escolhido = EscolherArquivoExportacao(nome, filtro);
    if (escolhido.isEmpty())
        return;
    // Exports the working copy when there is one, as last saved. Gravado is not touched, so
    // closing still asks about the changes.
    if (!copiarSobre(arquivoAtual(), escolhido)) {
        avisarFalhaGravacao(escolhido);
        return;
    }
    Dialogos::ShowMessage(QStringLiteral("[DOCUMENTO - EXPORTAÇÃO]\r\n\r\nArquivo Exportado com sucesso."));
    AreaTrabalho::Abrir(QFileInfo(escolhido).absolutePath());
}

void TfrmEditor::men2Click()
{
    if (AbrirAjudaTags)
        AbrirAjudaTags(this);
}
