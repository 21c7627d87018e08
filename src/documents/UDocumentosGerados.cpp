/*
 * Shows the documents kept for one record and lets the user open, edit or locate them. The
 * window's "tipo" property picks a row of a constant table, and that row supplies the table,
 * column and file store names used by the rest of the code, while "codigo" picks the record. Both
 * properties must be set before the window is shown, because showing it runs the query. Opening
 * and showing the folder both start by fetching the current row's file into the user's work
 * folder. Generating a new document hands the same two properties to another registered window and
 * closes this one.
 */
#include "documents/UDocumentosGerados.h"

#include "common/data/UDM.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UEditor.h"
#include "documents/ModelosDocumento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlQuery.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// What each kind of record keeps of its generated documents.
struct TFrm_DocumentosGerados::TipoDocumentos
{
    // Compared with the "tipo" property by exact text, so a value in lower case finds no kind.
    const char *origem;
    const char *tabela;
    const char *registro;  // the record's code: the store's first code
    const char *documento; // the document's code: the store's second code
    const char *prefixo;   // of the date, user and file columns
    // The kind passed to both arquivo_Salvar and arquivo_Incluir, so an edited copy goes back to
    // the place it was fetched from.
    const char *armazem;
    const char *modelo;    // DC_TIPO of the kind's templates
    // The text BtnGerarNovoClick shows when DOCUMENT has no template of this kind.
    const char *semModelo;
};

namespace {

// The names can't be derived from one another: VENDA and VISITA share the prefix "VD" but not the
// table, and VISITA's templates are typed "S" because "V" already means VENDA. A new kind needs a
// row with every column filled in.
const TFrm_DocumentosGerados::TipoDocumentos TiposDocumentos[] = {
    {"CLIENTE", "CLIENTESDOCS", "CD_CLIENTE", "CD_CODIGO", "CD", "DOCUMENTO_CLIENTE", "C",
     "Não existe nenhum modelo de documento cadastrado para utilizar dados dos clientes!"},
    {"LOCACAO", "LOCACOESDOCS", "LD_LOCACAO", "LD_CODIGO", "LD", "DOCUMENTO_LOCACAO", "L",
     "Não existe nenhum modelo de documento cadastrado para utilizar dados das locações!"},
    {"VENDA", "VENDASDOCS", "VD_VENDA", "VD_CODIGO", "VD", "DOCUMENTO_VENDA", "V",
     "Não existe nenhum modelo de documento cadastrado para utilizar dados das vendas!"},
    {"IMOVEL", "IMOVEISDOCS", "ID_IMOVEL", "ID_CODIGO", "ID", "DOCUMENTO_IMOVEL", "I",
     "Não existe nenhum modelo de documento cadastrado para utilizar dados dos imóveis!"},
    {"PROPOSTA", "PROPOSTASDOCS", "PD_PROPOSTA", "PD_CODIGO", "PD", "DOCUMENTO_PROPOSTA", "P",
     "Não existe nenhum modelo de documento cadastrado para utilizar dados das propostas!"},
    {"VISITA", "VISITASDOC", "VD_VISITA", "VD_CODIGO", "VD", "DOCUMENTO_VISITA", "S",
     "Não existe nenhum modelo de documento cadastrado para utilizar dados das Visitas!\r\rPara cadastrar documentos "
     "modelos para geração de informações, vá até o menu - Cadastro/Secundários/Modelos de Documentos -."},
};

// The table holds narrow strings with accented messages, so they are read as UTF-8.
QString Texto(const char *c)
{
    return QString::fromUtf8(c);
}

const QString Titulo = QStringLiteral("Atenção (Documentos)");

} // namespace

// m_fonte is built from m_lista, which works because the header declares m_lista first. The list
// stays closed here; showEvent loads it.
TFrm_DocumentosGerados::TFrm_DocumentosGerados(QWidget *owner, TDM &dm)
    : QDialog(owner)
    , ExecutarEditor([](TfrmEditor &editor) { editor.exec(); })
    , m_dm(dm)
    , m_lista(std::make_unique<ds::ClientDataSet>())
    , m_fonte(new ds::DataSource(m_lista.get(), this))
{
    setObjectName(QStringLiteral("Frm_DocumentosGerados"));
    setWindowTitle(QStringLiteral("Documentos Gerados"));
    setModal(true);
    resize(640, 400);

    GridDocumentos = new ds::DbGrid(this);
    GridDocumentos->setObjectName(QStringLiteral("GridDocumentos"));
    GridDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridDocumentos->setDataSource(m_fonte);
    GridDocumentos->horizontalHeader()->setStretchLastSection(true);

    const auto botao = [this](const char *nome, const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        // In a QDialog a push button is auto-default, so Enter in the grid could press one of them
        // without this.
        b->setAutoDefault(false);
        return b;
    };
    BtnAbrir = botao("BtnAbrir", QStringLiteral("&Abrir"), {});
    BtnGerarNovo = botao("BtnGerarNovo", QStringLiteral("&Gerar Novo"), {});
    BtnVerPasta = botao("BtnVerPasta", QStringLiteral("Ver Pasta &Arquivo"),
                        QStringLiteral("Visualiza a pasta com todos os anexos dos imóveis"));
    BtnFechar = botao("BtnFechar", QStringLiteral("&Fechar"), QStringLiteral("ESC - Fechar"));

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnAbrir);
    botoes->addWidget(BtnGerarNovo);
    botoes->addWidget(BtnVerPasta);
    botoes->addStretch();
    botoes->addWidget(BtnFechar);
    auto *corpo = new QVBoxLayout(this);
    corpo->addWidget(GridDocumentos);
    corpo->addLayout(botoes);

    connect(BtnAbrir, &QPushButton::clicked, this, [this] { BtnAbrirClick(); });
    connect(BtnGerarNovo, &QPushButton::clicked, this, [this] { BtnGerarNovoClick(); });
    connect(BtnVerPasta, &QPushButton::clicked, this, [this] { BtnVerPastaClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click doesn't pass through the button, so its enabled state is checked here too.
    connect(GridDocumentos, &ds::DbGrid::cellDoubleClicked, this, [this] {
        if (BtnAbrir->isEnabled())
            BtnAbrirClick();
    });
    // The generator opens only once it is there.
    BtnGerarNovo->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_Documentos")));
    atualizarBotoes();
}

// The grid and the data source are children of the dialog and are deleted by the base class, after
// m_lista is already gone. Detaching them first keeps them from reaching a destroyed dataset.
TFrm_DocumentosGerados::~TFrm_DocumentosGerados()
{
    GridDocumentos->setDataSource(nullptr);
    m_fonte->setDataSet(nullptr);
}

// Looks the kind up again on each call, so a changed property takes effect at once. Null means an
// unknown or unset "tipo", and callers must check for it.
const TFrm_DocumentosGerados::TipoDocumentos *TFrm_DocumentosGerados::tipo() const
{
    const QString origem = property("tipo").toString();
    for (const TipoDocumentos &t : TiposDocumentos)
        if (origem == Texto(t.origem))
            return &t;
    return nullptr;
}

// Runs the query afresh and rebuilds the list. The dataset is closed before its query and provider
// are replaced; with an unknown kind it stays closed and "Abrir" is disabled.
void TFrm_DocumentosGerados::Carregar()
{
    m_lista->close();
    const TipoDocumentos *t = tipo();
    if (!t) {
        atualizarBotoes();
        return;
    }
    const QString p = Texto(t->prefixo);
    m_consulta = std::make_unique<SqlQuery>(m_dm.SQLConnect());
    // For "LOCACAO" this becomes SELECT LD_DATA, LD_USUARIO, LD_ARQUIVO, LD_LOCACAO, LD_CODIGO
    // FROM LOCACOESDOCS WHERE LD_LOCACAO = :REGISTRO. The document code in the ordering puts the
    // higher code first among rows of the same date.
    m_consulta->setSql(QStringLiteral("SELECT %1_DATA, %1_USUARIO, %1_ARQUIVO, %2, %3 FROM %4 WHERE %2 = :REGISTRO "
                                      "ORDER BY %1_DATA DESC, %3 DESC")
                           .arg(p, Texto(t->registro), Texto(t->documento), Texto(t->tabela)));
    m_provedor = std::make_unique<ds::Provider>(m_consulta.get(), Texto(t->tabela));
    m_lista->setProvider(m_provedor.get());
    m_lista->setParam(QStringLiteral("REGISTRO"), property("codigo").toInt());
    m_lista->open();
    const std::pair<QString, QString> rotulos[] = {
        {p + QStringLiteral("_DATA"), QStringLiteral("Data")},
        {p + QStringLiteral("_USUARIO"), QStringLiteral("Usuário")},
        {p + QStringLiteral("_ARQUIVO"), QStringLiteral("Arquivo")},
    };
    for (const auto &[campo, rotulo] : rotulos)
        m_lista->field(campo).setDisplayLabel(rotulo);
    GridDocumentos->setDataSource(nullptr);
    GridDocumentos->setDataSource(m_fonte);
    // Columns are addressed by their place in the SELECT: 0 date, 1 user, 2 file, 3 record code, 4
    // document code. The two codes are hidden but must stay in the query, since buscar() reads
    // them as the store's keys.
    GridDocumentos->setColumnHidden(3, true);
    GridDocumentos->setColumnHidden(4, true);
    GridDocumentos->setColumnWidth(0, 90);
    GridDocumentos->setColumnWidth(1, 110);
    m_lista->first();
    atualizarBotoes();
}

// Covers "Abrir" only; "Gerar Novo" is decided once, in the constructor.
void TFrm_DocumentosGerados::atualizarBotoes()
{
    BtnAbrir->setEnabled(m_lista->isActive() && m_lista->recordCount() > 0);
}

QString TFrm_DocumentosGerados::referenciaDocumentos() const
{
    return ReferenciaDocumentos(m_dm);
}

QString TFrm_DocumentosGerados::pastaTrabalho() const
{
    return PastaDocumentosUsuario(m_dm);
}

// Returns empty silently when there is no row to fetch. A path the store returns counts only if
// the file really exists; otherwise the user sees the store's last error, so callers just stop on
// an empty result.
QString TFrm_DocumentosGerados::buscar()
{
    const TipoDocumentos *t = tipo();
    if (!t || !m_lista->isActive() || m_lista->recordCount() == 0)
        return {};
    const QString nome = m_lista->field(Texto(t->prefixo) + QStringLiteral("_ARQUIVO")).asString();
    const QString arquivo = arquivo_Salvar(referenciaDocumentos(), m_lista->field(Texto(t->registro)).asInteger(),
                                           m_lista->field(Texto(t->documento)).asInteger(), Texto(t->armazem),
                                           pastaTrabalho())
                                .trimmed();
    if (!arquivo.isEmpty() && QFileInfo::exists(arquivo))
        return arquivo;
    Dialogos::MessageBox(QStringLiteral("Não foi possível buscar o documento \"%1\" no banco de documentos.\r\r%2")
                             .arg(nome, armazem::UltimoErro()),
                         Titulo, Dialogos::MB_ICONWARNING);
    return {};
}

void TFrm_DocumentosGerados::BtnAbrirClick()
{
    const QString arquivo = buscar();
    if (arquivo.isEmpty())
        return;
    // Removes the fetched copy on every way out, including when the user changed nothing.
    const auto apagarBuscado = qScopeGuard([&] { QFile::remove(arquivo); });
    const TipoDocumentos *t = tipo();
    // The keys are read before the editor runs, so the changed copy is stored under the document
    // that was opened.
    const int registro = m_lista->field(Texto(t->registro)).asInteger();
    const int documento = m_lista->field(Texto(t->documento)).asInteger();
    // Outlives the editor: the path is copied out before the block destroys it, and stays empty
    // when nothing was saved, which ends the method without touching the store.
    QString gravado;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        TfrmEditor editor(this);
        editor.AbrirArquivo(arquivo);
        editor.PerguntarGravar = true;
        ExecutarEditor(editor);
        if (editor.Gravado)
            gravado = editor.ArquivoGravado;
    }
    if (gravado.isEmpty())
        return;
    const auto apagarGravado = qScopeGuard([&] { QFile::remove(gravado); });
    if (!arquivo_Incluir(referenciaDocumentos(), registro, documento, Texto(t->armazem), gravado))
        Dialogos::MessageBox(QStringLiteral("Não foi possível guardar as alterações do documento \"%1\" no banco de "
                                            "documentos.\r\r%2")
                                 .arg(m_lista->field(Texto(t->prefixo) + QStringLiteral("_ARQUIVO")).asString(),
                                      armazem::UltimoErro()),
                             Titulo, Dialogos::MB_ICONWARNING);
}

// Unlike BtnAbrirClick, it leaves the fetched copy on disk, since that copy is what the opened
// folder has to show.
void TFrm_DocumentosGerados::BtnVerPastaClick()
{
    const QString arquivo = buscar();
    if (arquivo.isEmpty())
        return;
    const QString pastaArquivo = QFileInfo(arquivo).absolutePath();
    if (!AreaTrabalho::Abrir(pastaArquivo))
        Dialogos::MessageBox(QStringLiteral("Desculpe, não foi possível abrir a pasta do documento. O arquivo está em %1.")
                                 .arg(QDir::toNativeSeparators(pastaArquivo)),
                             Titulo, Dialogos::MB_ICONWARNING);
}

// Counts the templates of the record's kind first, "L" for a LOCACAO. With none, it shows the
// kind's message and leaves this window open.
void TFrm_DocumentosGerados::BtnGerarNovoClick()
{
    const TipoDocumentos *t = tipo();
    if (!t || !BtnGerarNovo->isEnabled())
        return;
    SqlQuery modelos(m_dm.SQLConnect());
    modelos.setSql(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT WHERE DC_TIPO = :TIPO"));
    modelos.setParam(QStringLiteral("TIPO"), Texto(t->modelo));
    modelos.open();
    if (modelos.value(0).toInt() == 0) {
        Dialogos::MessageDlg(Texto(t->semModelo), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    // Copied now and set on the generator inside the callback, so it works on the same record as
    // this list.
    const QVariant origem = property("tipo");
    const QVariant codigo = property("codigo");
    ExibirJanelaRegistrada(this, QStringLiteral("TFrm_Documentos"), [&](QWidget &janela) {
        janela.setProperty("tipo", origem);
        janela.setProperty("codigo", codigo);
    });
    accept();
}

// Loads before the base class handles the event, so the properties have to be in place by then.
void TFrm_DocumentosGerados::showEvent(QShowEvent *evento)
{
    Carregar();
    QDialog::showEvent(evento);
}

void TFrm_DocumentosGerados::keyPressEvent(QKeyEvent *evento)
{
    // Escape goes through the close button's own click and returns, so the base class doesn't
    // handle the same key again.
    if (evento->key() == Qt::Key_Escape) {
        if (BtnFechar->isEnabled())
            BtnFechar->click();
        else
            reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}
