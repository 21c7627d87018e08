/*
 * Maintains the document templates, each a row of DOCUMENT plus a file in the document store under
 * the row's code. Choosing a file only prepares it in the user's folder and puts its name in the
 * row; saving applies the row first and then stores the file, or copies the source's file for a
 * clone. m_codigoPendente links the two steps, so a file that failed to store can be tried again
 * by a later save. Editing fetches the stored file, runs the editor on it and stores the result
 * after checking it. Deleting removes the row before the file.
 */
#include "documents/UCad_Documentos.h"

#include "common/data/UDM.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/EdicaoMaiusculas.h"
#include "common/forms/PassosCadastro.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UEditor.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"
#include "documents/AberturaGerador.h"
#include "documents/ModelosDocumento.h"
#include "documents/docx/DocumentoDocx.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cad_documentos {

const QString Filtro = QStringLiteral("Documento Word (*.doc / *.docx) (*.doc *.docx);;Todos os Documentos (*)");

QString EscolherNoDialogo(QWidget *dono, const QString &pasta, const QString &filtro)
{
    return QFileDialog::getOpenFileName(dono, QString(), pasta, filtro);
}

void Erro(const QString &texto)
{
    Dialogos::MessageDlg(texto, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

// False, after showing the engine's reason, for a file it cannot fill.
bool DocumentoUtilizavel(const QString &arquivo)
{
    // The temporary document exists only to see whether opening throws. Just ErroDocumento means
    // "not usable" here; another exception passes on to the caller, which for the button handlers
    // is Seguro.
    try {
        docx::DocumentoDocx().Abrir(arquivo);
        return true;
    } catch (const docx::ErroDocumento &e) {
        Erro(e.Mensagem());
        return false;
    }
}

// Runs a handler, its errors to the application's handler.
template<class Tela>
void Seguro(Tela *tela, void (Tela::*passo)())
{
    // Qt does not support exceptions passing through a signal's emission, so whatever a handler
    // throws has to be caught inside the slot.
    try {
        (tela->*passo)();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

} // namespace cad_documentos

using namespace cad_documentos;

// The handlers reach the file dialog and the editor's modal run through the callables
// EscolherArquivo and ExecutarEditor, so either can be replaced without changing the handlers.
TFrm_Cad_Documentos::TFrm_Cad_Documentos(QWidget *owner, TDM &dm)
    : TFrm_Cad_Pai(owner, CreateQuery(dm.cds_documentos.dst()), dm.cds_documentos, QStringLiteral("Frm_Cad_Documentos"))
    , EscolherArquivo(EscolherNoDialogo)
    , ExecutarEditor([](TfrmEditor &editor) { editor.exec(); })
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("MODELOS DE DOCUMENTOS - Cadastro"));
    LblTitulo->setText(QStringLiteral("Cadastro de Modelos de Documentos"));
    // Added at the head of the toolbar one before the other: the last comes first.
    BtnDocumentos = AdicionarBotao("BtnDocumentos", QStringLiteral("&Editar"),
                                   QStringLiteral("Editar o modelo|Abre o arquivo do modelo para edição"));
    SpeedButton2 = AdicionarBotao("SpeedButton2", QStringLiteral("Ver Pasta Modelo"),
                                  QStringLiteral("Ver pasta|Abre a pasta com o arquivo do modelo"));
    SpeedButton1 = AdicionarBotao("SpeedButton1", QStringLiteral("&Ajuda"),
                                  QStringLiteral("Ajuda|Mostra as marcações que os modelos podem usar"));
    connect(BtnDocumentos, &QPushButton::clicked, this, [this] { Seguro(this, &TFrm_Cad_Documentos::BtnDocumentosClick); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { Seguro(this, &TFrm_Cad_Documentos::SpeedButton2Click); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { Seguro(this, &TFrm_Cad_Documentos::SpeedButton1Click); });
    btnFiltrar->hide();
    BtnRelatorio->hide();
    if (ds::DataSetModel *colunas = DBGridLista->modelo())
        colunas->definirColunas({{QStringLiteral("DC_CODIGO"), {}},
                                 {QStringLiteral("DC_SIGLA"), QStringLiteral("SG")},
                                 {QStringLiteral("DC_NOME"), {}},
                                 {QStringLiteral("DC_DESCRICAO"), {}},
                                 {QStringLiteral("TIPO"), {}}});
    // Wide enough for a whole file name and description at 1366 pixels.
    DBGridLista->setFieldWidth(QStringLiteral("DC_CODIGO"), 60);
    DBGridLista->setFieldWidth(QStringLiteral("DC_SIGLA"), 40);
    DBGridLista->setFieldWidth(QStringLiteral("DC_NOME"), 480);
    DBGridLista->setFieldWidth(QStringLiteral("DC_DESCRICAO"), 400);
    DBGridLista->setFieldWidth(QStringLiteral("TIPO"), 120);
    montarCadastro();
}

void TFrm_Cad_Documentos::montarCadastro()
{
    DBTCodigo = new QLabel(TSCadastro);
    DBTCodigo->setObjectName(QStringLiteral("DBTCodigo"));
    QFont negrito = DBTCodigo->font();
    negrito.setBold(true);
    DBTCodigo->setFont(negrito);
    ds::FieldBinding::ligar(DBTCodigo, DtSrc, QStringLiteral("DC_CODIGO"));

    EdtNome = EditLigado(TSCadastro, "EdtNome", DtSrc, "DC_NOME");
    // Read-only because a typed name would have no file behind it; DC_NOME is filled by
    // BtnProprietarioClick. The event filter installed below still lets the keyboard open the
    // choice.
    EdtNome->setReadOnly(true);
    EdtNome->setToolTip(QStringLiteral("Clique no botão e selecione o arquivo do modelo"));
    EdtNome->installEventFilter(this);
    BtnProprietario = new QPushButton(QStringLiteral("..."), TSCadastro);
    BtnProprietario->setObjectName(QStringLiteral("BtnProprietario"));
    BtnProprietario->setFixedWidth(32);
    connect(BtnProprietario, &QPushButton::clicked, this, [this] { Seguro(this, &TFrm_Cad_Documentos::BtnProprietarioClick); });
    auto *nota = new QLabel(QStringLiteral("Selecione pelo botão de consulta"), TSCadastro);
    nota->setStyleSheet(QStringLiteral("color: grey; font-style: italic"));

    EdtDescricao = EditLigado(TSCadastro, "EdtDescricao", DtSrc, "DC_DESCRICAO");
    EdtDescricao->setToolTip(QStringLiteral("Informe a descrição do modelo de documento"));
    EdtDescricao->setMaxLength(51);
    EdtDescricao->setMaximumWidth(EdtDescricao->fontMetrics().horizontalAdvance(QString(51, u'M')) * 3 / 4);
    EdtSigla = EditLigado(TSCadastro, "EdtSigla", DtSrc, "DC_SIGLA");
    EdtSigla->setToolTip(QStringLiteral("Informe a sigla do modelo de documento"));
    EdtSigla->setMaxLength(2);
    EdtSigla->setFixedWidth(48);
    DigitarEmMaiusculas(EdtSigla);

    auto *tipos = new QGroupBox(QStringLiteral("Utilizar Dados"), TSCadastro);
    tipos->setObjectName(QStringLiteral("RGTipo"));
    tipos->setToolTip(QStringLiteral("Selecione quais dados o modelo utilizará"));
    RGTipo = new QButtonGroup(tipos);
    auto *grade = new QGridLayout(tipos);
    const QStringList legendas = {QStringLiteral("&Locação"), QStringLiteral("&Venda"),    QStringLiteral("I&móvel"),
                                  QStringLiteral("&Cliente"), QStringLiteral("&Débitos"), QStringLiteral("&Propostas"),
                                  QStringLiteral("&Visitas")};
    // Each option's id is its index, and the letters bound to DC_TIPO below are listed in the same
    // order as the captions: 0 is Locação and "L", 3 is Cliente and "C", 6 is Visitas and "S".
    // Change both lists together, or a row will be stored under the wrong type. The grid takes
    // four options a row, so index 5 lands in row 1, column 1.
    for (int i = 0; i < legendas.size(); ++i) {
        auto *opcao = new QRadioButton(legendas[i], tipos);
        RGTipo->addButton(opcao, i);
        grade->addWidget(opcao, i / 4, i % 4);
    }
    ds::FieldBinding::ligar(RGTipo, DtSrc, QStringLiteral("DC_TIPO"),
                            {QStringLiteral("L"), QStringLiteral("V"), QStringLiteral("I"), QStringLiteral("C"),
                             QStringLiteral("D"), QStringLiteral("P"), QStringLiteral("S")});

    auto *arquivo = new QHBoxLayout;
    arquivo->addWidget(EdtNome, 1);
    arquivo->addWidget(BtnProprietario);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código"), DBTCodigo);
    campos->addRow(QStringLiteral("Arquivo"), arquivo);
    campos->addRow(QString(), nota);
    campos->addRow(QStringLiteral("Descrição"), EdtDescricao);
    campos->addRow(QStringLiteral("Sigla"), EdtSigla);
    auto *v = new QVBoxLayout(TSCadastro);
    v->addLayout(campos);
    v->addWidget(tipos);
    v->addStretch(1);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSCadastro)
            EdtNome->setFocus();
    });
}

bool TFrm_Cad_Documentos::somenteLeitura() const
{
    return DireitosUsuario::Flag(QStringLiteral("US_CADDOCUMENTOS")) == QLatin1String("C");
}

// Clears the clone state, lets the base set itself up and only then opens the list with this
// form's own query. The read-only restriction comes after the base's set-up, so that it acts on
// finished controls.
void TFrm_Cad_Documentos::FormCreate()
{
    Clonando = false;
    CodigoOrigemClone = 0;
    CaminhoArquivoEscolhido.clear();
    TFrm_Cad_Pai::FormCreate();
    Cadeia &docs = m_dm.cds_documentos;
    // Both the client data set and the query beneath it are closed before the SQL changes.
    // SQLOriginal is read back as the unfiltered text that each quick search starts from, so that
    // one search's condition does not pile up on the last one's.
    docs.close();
    docs.dst().close();
    docs.dst().setSql(QStringLiteral("select * from DOCUMENT"));
    docs.open();
    SQLOriginal = docs.dst().sql();
    // A user who may only consult opens templates in the editor but never
    // stores them, nor makes copies.
    if (somenteLeitura())
        SomenteLeitura();
    SpeedButton1->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_DocumentosAjuda")));
    StsBr1->setText(controle().TotalRegistros());
}

QString TFrm_Cad_Documentos::referenciaDocumentos() const
{
    return ReferenciaDocumentos(m_dm);
}

QString TFrm_Cad_Documentos::pastaTrabalho() const
{
    return PastaDocumentosUsuario(m_dm);
}

// Gives 0 when the list is closed or empty. The file handling relies on this: buscarArquivo
// fetches nothing for 0, and 0 in m_codigoPendente means that no file is waiting.
int TFrm_Cad_Documentos::codigoAtual() const
{
    const Cadeia &docs = m_dm.cds_documentos;
    return docs.isActive() && !docs.isEmpty() ? docs.field(QStringLiteral("DC_CODIGO")).asInteger() : 0;
}

void TFrm_Cad_Documentos::BtnExecutaPesquisaClick()
{
    TFrm_Cad_Pai::BtnExecutaPesquisaClick();
    const QString texto = EdtPesquisa->text();
    // A blank search means the whole list: a visible filter is removed, a closed list is opened,
    // and no condition is built.
    if (texto.trimmed().isEmpty()) {
        if (pnFiltro->isVisible())
            btnRemoverClick();
        if (!m_dm.cds_documentos.isActive())
            m_dm.cds_documentos.open();
        StsBr1->setText(controle().TotalRegistros());
        return;
    }
    PesquisaRapida pesquisa = MontarPesquisa({"DC_CODIGO", "DC_NOME"}, texto);
    // The file name holds 250 characters: a cast to fewer fails on a long name.
    pesquisa.condicao.replace(QStringLiteral("varchar(100)"), QStringLiteral("varchar(250)"));
    AplicarPesquisaRapida(*this, m_dm.cds_documentos, SQLOriginal, pesquisa);
    EdtPesquisa->setFocus();
    EdtPesquisa->selectAll();
    StsBr1->setText(controle().TotalRegistros());
}

void TFrm_Cad_Documentos::btnIncluirClick()
{
    TFrm_Cad_Pai::btnIncluirClick();
    if (controle().emBranco())
        IncluirComChaveNova(*this, m_dm.cds_documentos, QStringLiteral("DC_CODIGO"));
    PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), true);
    PageControl1->setCurrentWidget(TSCadastro);
    EdtNome->setFocus();
}

// Qt first offers a key as ShortcutOverride. Accepting that keeps the form's shortcuts from taking
// it, and the key then arrives as an ordinary KeyPress, which clicks the button. Without the first
// step, F3 would never reach the second. Enter and Return follow the same path; other keys and
// objects go to the base.
bool TFrm_Cad_Documentos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdtNome && (evento->type() == QEvent::KeyPress || evento->type() == QEvent::ShortcutOverride)) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_F3 || tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // In the file field F3 chooses the file instead of cloning.
            if (evento->type() == QEvent::ShortcutOverride) {
                evento->accept();
                return true;
            }
            BtnProprietario->click();
            return true;
        }
    }
    return TFrm_Cad_Pai::eventFilter(objeto, evento);
}

// Prepares the chosen file and notes it for the next save; nothing is written to the store here.
// Cancelling the dialog, or a file that cannot be prepared, leaves the row and any earlier choice
// untouched.
void TFrm_Cad_Documentos::BtnProprietarioClick()
{
    if (!controle().podeAlterar())
        return;
    const QString escolhido = EscolherArquivo(this, QCoreApplication::applicationDirPath(), Filtro);
    if (escolhido.isEmpty())
        return;
    // Checked at once: a file the engine cannot fill never reaches the store.
    QString arquivo;
    try {
        arquivo = PrepararArquivoModelo(escolhido, pastaTrabalho());
    } catch (const docx::ErroDocumento &e) {
        Erro(e.Mensagem());
        return;
    }
    Cadeia &docs = m_dm.cds_documentos;
    // A row already being inserted or edited keeps its state; only a row at rest has to enter edit
    // before its field can be set.
    if (docs.state() != ds::DataSetState::Edit && docs.state() != ds::DataSetState::Insert)
        docs.edit();
    docs.field(QStringLiteral("DC_NOME")).setValue(QFileInfo(arquivo).fileName());
    // Marked only after edit() and setValue have gone through: had one of them thrown, no file
    // would be left waiting for a row that does not name it.
    ArquivoEscolhido = true;
    CaminhoArquivoEscolhido = arquivo;
}

// Saves in two steps, the row and then its file, because the store needs the code of a row that
// really exists. The state is read before the controller runs, since a successful save puts the
// data set back in Browse.
void TFrm_Cad_Documentos::btnGravarClick()
{
    Cadeia &docs = m_dm.cds_documentos;
    const ds::DataSetState estado = docs.state();
    const bool inserindo = estado == ds::DataSetState::Insert;
    const bool editando = estado == ds::DataSetState::Edit;
    if (inserindo || editando) {
        controle().btnGravarClick();
        // Leaving the edit state is not enough: a change count above zero means the database has
        // not taken the row, so its file must not be stored yet.
        if (docs.state() != ds::DataSetState::Browse || docs.changeCount() > 0)
            return;
        // The row is in the database: what its file needs is now pending for it.
        m_codigoPendente = codigoAtual();
        if (!inserindo && !ArquivoEscolhido)
            Clonando = false;
    }
    // Also reached with nothing being edited, which is how a failed file is retried. If row 12 was
    // saved but its file was not, m_codigoPendente stays 12 and a second save on row 12 tries the
    // file alone; with the cursor on row 15 nothing is sent.
    if (m_codigoPendente != 0 && m_codigoPendente == codigoAtual())
        gravarArquivoPendente();
    focarSegundoCampo();
    AtualizarBotoes();
    if (controle().emBranco())
        MostrarSoGravado(*this, docs, QStringLiteral("DC_CODIGO"));
}

// Brings the store in line with the saved row. If only the description changed there is neither a
// chosen file nor a clone, so `gravado` keeps its initial true and the pending code is simply
// cleared. On failure the flags, the path and the pending code all stay as they were, which is
// what lets the next save repeat the same operation.
bool TFrm_Cad_Documentos::gravarArquivoPendente()
{
    const int codigo = m_codigoPendente;
    const QString banco = referenciaDocumentos();
    bool gravado = true;
    // A file chosen for a clone is the one its name shows: it wins over the
    // copy of the source's file.
    if (ArquivoEscolhido) {
        gravado = arquivo_Incluir(banco, codigo, codigo, TipoModeloDocumento, CaminhoArquivoEscolhido);
        if (gravado) {
            ArquivoEscolhido = false;
            CaminhoArquivoEscolhido.clear();
            Clonando = false;
        }
    } else if (Clonando) {
        gravado = arquivo_Clonar(banco, CodigoOrigemClone, CodigoOrigemClone, codigo, codigo, TipoModeloDocumento,
                                 TipoModeloDocumento);
        if (gravado)
            Clonando = false;
    }
    if (!gravado) {
        avisarFalhaArmazem(codigo);
        return false;
    }
    m_codigoPendente = 0;
    return true;
}

// Call this straight after the failing store operation, because the reason shown is the store's
// last error. The code is padded to three digits: 7 appears as "007", while 1234 appears in full.
void TFrm_Cad_Documentos::avisarFalhaArmazem(int codigo)
{
    Erro(QStringLiteral("Não foi possível gravar o arquivo do modelo de documento %1:\r%2")
             .arg(codigo, 3, 10, QLatin1Char('0'))
             .arg(armazem::UltimoErro()));
}

// Besides undoing the row's edit, this gives up a file still waiting from an earlier save, so a
// later save will not retry it.
void TFrm_Cad_Documentos::btnCancelarClick()
{
    TFrm_Cad_Pai::btnCancelarClick();
    Clonando = false;
    ArquivoEscolhido = false;
    CaminhoArquivoEscolhido.clear();
    m_codigoPendente = 0;
}

void TFrm_Cad_Documentos::BtnClonarClick()
{
    // Read before the base runs, because afterwards the current row is the new copy with a code of
    // its own. Cloning 12 into 13 must later copy the file from 12 to 13.
    const int origem = codigoAtual();
    TFrm_Cad_Pai::BtnClonarClick();
    // The base made no copy (no current row, a consulting user).
    if (m_dm.cds_documentos.state() != ds::DataSetState::Insert)
        return;
    CodigoOrigemClone = origem;
    Clonando = true;
    // A file chosen earlier for another row must not follow the clone, since a chosen file takes
    // precedence over the copy of the source's.
    ArquivoEscolhido = false;
    CaminhoArquivoEscolhido.clear();
}

void TFrm_Cad_Documentos::btnExcluirClick()
{
    if (!controle().podeAlterar())
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente excluir este modelo de documento?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    Cadeia &docs = m_dm.cds_documentos;
    // Counted before the deletion, while the row is still there. If it was the only one listed
    // under a visible filter, the filter is removed at the end so that the user is not left with
    // an empty list.
    const bool unico = docs.recordCount() <= 1;
    bool aplicado = false;
    if (!docs.isEmpty()) {
        const int codigo = codigoAtual();
        docs.deleteRecord();
        // A count of zero means the deletion has already been applied; otherwise it is applied
        // now, and zero errors means success. If it fails, the file stays, so a row that remains
        // still has its template.
        aplicado = docs.changeCount() == 0 || docs.applyUpdates(0) == 0;
        // Only once the database let the row go does its file go.
        if (aplicado && !arquivo_Apagar(referenciaDocumentos(), codigo, codigo, TipoModeloDocumento))
            Erro(QStringLiteral("O modelo de documento %1 foi excluído, mas não foi possível apagar o seu arquivo:\r%2")
                     .arg(codigo, 3, 10, QLatin1Char('0'))
                     .arg(armazem::UltimoErro()));
    }
    focarSegundoCampo();
    if (controle().emBranco() && aplicado && pnFiltro->isVisible() && unico)
        btnRemoverClick();
    AtualizarBotoes();
}

// Writes the current template's file into the user's folder and returns its path, or the empty
// text when there is no record, the row is still being inserted, or no file came out. The caller
// owns the file: BtnDocumentosClick deletes it, while SpeedButton2Click leaves it there for the
// user to see.
QString TFrm_Cad_Documentos::buscarArquivo()
{
    const int codigo = codigoAtual();
    if (codigo == 0 || m_dm.cds_documentos.state() == ds::DataSetState::Insert)
        return {};
    const QString arquivo = arquivo_Salvar(referenciaDocumentos(), codigo, codigo, TipoModeloDocumento, pastaTrabalho());
    return arquivo.trimmed().isEmpty() || !QFileInfo::exists(arquivo) ? QString() : arquivo;
}

void TFrm_Cad_Documentos::BtnDocumentosClick()
{
    const QString arquivo = buscarArquivo();
    if (arquivo.isEmpty())
        return;
    // Removes the fetched file on every way out, exceptions included. It is declared before the
    // editor, so the editor is already destroyed when the file goes.
    const auto apagarBuscado = qScopeGuard([&] { QFile::remove(arquivo); });
    if (!DocumentoUtilizavel(arquivo))
        return;
    const bool consulta = somenteLeitura();
    QString gravado;
    {
        // The inner block ends the editor's life before its result is checked and stored; the path
        // is copied to `gravado` first because the editor's own member goes with it.
        TfrmEditor editor(this);
        editor.ExibirMenuModelos();
        editor.AbrirArquivo(arquivo);
        editor.PerguntarGravar = !consulta;
        ExecutarEditor(editor);
        if (editor.Gravado)
            gravado = editor.ArquivoGravado;
    }
    if (gravado.isEmpty())
        return;
    // Should the editor have saved over the fetched file, both guards name the same path; the
    // second removal then finds nothing and merely returns false.
    const auto apagarGravado = qScopeGuard([&] { QFile::remove(gravado); });
    // Checked again because editing may have changed the file into one the engine cannot fill; in
    // that case the store keeps its previous template.
    if (!DocumentoUtilizavel(gravado))
        return;
    const int codigo = codigoAtual();
    if (!arquivo_Incluir(referenciaDocumentos(), codigo, codigo, TipoModeloDocumento, gravado))
        avisarFalhaArmazem(codigo);
}

void TFrm_Cad_Documentos::SpeedButton2Click()
{
    const QString arquivo = buscarArquivo();
    // The empty test comes first, so no folder is opened for a missing file; both failures give
    // the same message.
    if (arquivo.isEmpty() || !AreaTrabalho::Abrir(QFileInfo(arquivo).absolutePath()))
        Erro(QStringLiteral("Desculpe, não foi possível abrir a pasta do modelo de documento."));
}

void TFrm_Cad_Documentos::SpeedButton1Click()
{
    AbrirAjudaDocumentos(this);
}
