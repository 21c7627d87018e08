/*
 * Shows a list of pending mails and sends them one by one or all together. The rows live in the
 * dataset CdsEMail, whose current record feeds the grid, the bound edit boxes and the attachment
 * label. Both send buttons go through enviarLinhaAtual to EnviarEmailCentral, which picks the
 * transport, adds the address to the sent or refused list and records what went. Because that
 * record is taken from the current row, the cursor must stand on the mail being sent. TipoEnvio
 * decides which columns and buttons appear, so it has to be set before the window is shown.
 */
#include "shell/email/UEMail.h"

#include "common/data/UDM.h"
#include "common/library/Instalacao.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "shell/email/CentralEmail.h"
#include "shell/email/EmailController.h"
#include "shell/email/UConfigurarEmail.h"

#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using ds::FieldType;

// Describes one field of the list and, when it has a label, its grid column. The constructor
// creates the dataset fields from this table and, once the dataset opens, takes labels and
// visibility from it, so a new field is added in one place.
struct CampoLista
{
    const char *nome;
    FieldType tipo;
    int tamanho;
    const char *rotulo;  // grid column; empty when not a column
};

// Grid columns first, in their order.
const CampoLista CamposLista[] = {
    {"CE_LOCACAO", FieldType::Integer, 0, "Loc."},
    {"CE_IMOVEL", FieldType::Integer, 0, "Imóvel"},
    {"CL_NOME", FieldType::String, 80, "Cliente"},
    {"CE_REFERENCIA", FieldType::String, 10, "Mês/Ref"},
    {"CE_EMAIL", FieldType::String, 100, "E-Mail"},
    {"CE_ANEXO", FieldType::String, 1024, "Caminho Anexo"},
    {"CE_CC", FieldType::String, 100, "Com Cópia"},
    {"CE_CCO", FieldType::String, 100, "Com Cópia Oculta"},
    {"CE_CODIGO", FieldType::Integer, 0, ""},
    {"CE_TIPO", FieldType::String, 20, ""},
    {"CE_ASSUNTO", FieldType::String, 500, ""},
    {"CE_MENSAGEM", FieldType::String, 1200, ""},
    {"CE_CLIENTES", FieldType::Integer, 0, ""},
    {"CE_NFSE", FieldType::Integer, 0, ""},
};

const QString TituloEnvio = QStringLiteral("Envio de E-Mail");

QString Campo(ds::DataSet &ds, const char *nome)
{
    return ds.field(QString::fromLatin1(nome)).asString();
}

// Gives a null of integer type for a blank or null field, so that an absent client or invoice code
// is bound as NULL and not as an empty text or zero.
QVariant NuloSeVazio(const ds::Field &campo)
{
    return campo.isNull() || campo.asString().trimmed().isEmpty() ? QVariant(QMetaType::fromType<int>()) : campo.value();
}

void Informar(const QString &texto)
{
    Dialogos::MessageBox(texto, TituloEnvio, Dialogos::MB_ICONINFORMATION);
}

} // namespace

// Stands in for a missing address; BtnExcluirSemEmailClick compares with it to find such rows. The
// .invalid ending is reserved, so no real mailbox can have this address.
QString EmailNaoInformado()
{
    return QStringLiteral("nao.informado@sem-email.invalid");
}

TFrm_EMail::TFrm_EMail(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_fonte(new ds::DataSource(&CdsEMail, this))
{
    setObjectName(QStringLiteral("Frm_EMail"));
    setWindowTitle(TituloEnvio);
    for (const CampoLista &c : CamposLista)
        CdsEMail.addFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    // New rows start with empty copy addresses instead of nulls.
    CdsEMail.onNewRecord = [](ds::DataSet &ds) {
        ds.field(QStringLiteral("CE_CC")).setValue(QString());
        ds.field(QStringLiteral("CE_CCO")).setValue(QString());
    };
    CdsEMail.afterOpen = [this](ds::DataSet &ds) {
        for (const CampoLista &c : CamposLista) {
            ds::Field &campo = ds.field(QString::fromLatin1(c.nome));
            campo.setDisplayLabel(QString::fromUtf8(c.rotulo));
            campo.setVisible(*c.rotulo != '\0');
        }
        // The grid is attached only after labels and visibility are set. Sections 2 and 4 are the
        // client's name and the e-mail address, counted in the order of CamposLista, so reordering
        // that table means changing these numbers too.
        GridEmails->setDataSource(m_fonte);
        GridEmails->horizontalHeader()->setStretchLastSection(true);
        GridEmails->horizontalHeader()->resizeSection(2, 220);
        GridEmails->horizontalHeader()->resizeSection(4, 220);
    };
    // An empty result means the user cancelled, and anexarEm then changes nothing.
    EscolherAnexo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Anexo para Email Manual - Central de Envio de Email"),
                                            Instalacao::PastaExecutavel());
    };
    montarJanela();
    // Connected only after montarJanela, because the handler writes to a label that is created
    // there.
    connect(m_fonte, &ds::DataSource::dataChanged, this, [this] { mostrarAnexoAtual(); });
}

TFrm_EMail::~TFrm_EMail()
{
    // The list goes before the child widgets that show it.
    m_fonte->setDataSet(nullptr);
}

void TFrm_EMail::montarJanela()
{
    resize(1000, 640);
    auto *titulo = new QLabel(QStringLiteral("Envio de Recibos de Locação por E-Mail"), this);
    titulo->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    BtnConfiguracoes = new QPushButton(QStringLiteral("EDITAR CONFIGURAÇÕES DE ENVIO"), this);
    BtnConfiguracoes->setFlat(true);
    BtnConfiguracoes->setCursor(Qt::PointingHandCursor);
    BtnConfiguracoes->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));

    LblEnderecos = new QLabel(QStringLiteral("Endereços para enviar:"), this);
    GridEmails = new ds::DbGrid(this);
    GridEmails->setToolTip(QStringLiteral("Lista de endereços para enviar"));
    GridEmails->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *excluirEnvio = new QAction(QStringLiteral("Excluir envio de email..."), GridEmails);
    excluirEnvio->setObjectName(QStringLiteral("ExcluirEnvio1"));
    GridEmails->addAction(excluirEnvio);
    // A row turns red when its attachment file is not on disk, which includes rows with no path at
    // all. The check runs whenever a row is drawn, so it follows files that appear or vanish.
    GridEmails->onDrawRow = [](ds::DataSet &ds, int, ds::DbGrid::EstiloLinha &estilo) {
        estilo.texto = QFileInfo::exists(Campo(ds, "CE_ANEXO")) ? QColor(Qt::black) : QColor(Qt::red);
    };
    BtnExcluirSemEmail = new QPushButton(QStringLiteral("EXCLUIR REGISTROS SEM EMAIL INFORMADO"), this);

    EdtPara = new QLineEdit(this);
    EdtAssunto = new QLineEdit(this);
    BtnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    BtnSalvar->setToolTip(QStringLiteral("Grava endereços"));
    MemoMensagem = new QPlainTextEdit(this);
    // These three boxes are tied to the current record: moving the cursor changes what they show.
    // The send methods allow for this when they read the subject.
    ds::FieldBinding::ligar(EdtPara, m_fonte, QStringLiteral("CE_EMAIL"));
    ds::FieldBinding::ligar(EdtAssunto, m_fonte, QStringLiteral("CE_ASSUNTO"));
    ds::FieldBinding::ligar(MemoMensagem, m_fonte, QStringLiteral("CE_MENSAGEM"));
    LblAnexo = new QLabel(this);
    LblAnexo->setWordWrap(true);
    BtnAbrir = new QPushButton(QStringLiteral("A&brir"), this);
    BtnAnexar = new QPushButton(QStringLiteral("Anexar Arquivo Para Email "), this);
    MenuAnexar = new QMenu(this);
    QAction *selecionado = MenuAnexar->addAction(QStringLiteral("Selecionado..."));
    QAction *todos = MenuAnexar->addAction(QStringLiteral("Todos..."));
    BtnEnviarTodos = new QPushButton(QStringLiteral("&Enviar Todos"), this);
    BtnEnviarSelecionado = new QPushButton(QStringLiteral("&Enviar Selecionado"), this);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    LstEnviados = new QListWidget(this);
    LstRecusados = new QListWidget(this);
    LstStatus = new QListWidget(this);
    LstStatus->setToolTip(QStringLiteral("Status do envio"));
    // Only created here; showEvent starts or stops it according to TipoEnvio.
    TimerPisca = new QTimer(this);
    TimerPisca->setInterval(1000);

    auto *layout = new QGridLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(titulo);
    topo->addStretch();
    topo->addWidget(BtnConfiguracoes);
    layout->addLayout(topo, 0, 0, 1, 3);
    layout->addWidget(LblEnderecos, 1, 0);
    layout->addWidget(BtnExcluirSemEmail, 1, 2, Qt::AlignRight);
    layout->addWidget(GridEmails, 2, 0, 1, 3);
    auto *campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Para"), this), 0, 0);
    campos->addWidget(EdtPara, 0, 1);
    campos->addWidget(BtnSalvar, 0, 2);
    campos->addWidget(new QLabel(QStringLiteral("Assunto"), this), 1, 0);
    campos->addWidget(EdtAssunto, 1, 1, 1, 2);
    campos->addWidget(new QLabel(QStringLiteral("Mensagem"), this), 2, 0, Qt::AlignTop);
    campos->addWidget(MemoMensagem, 2, 1, 1, 2);
    auto *anexo = new QHBoxLayout;
    anexo->addWidget(LblAnexo, 1);
    anexo->addWidget(BtnAbrir);
    anexo->addWidget(BtnAnexar);
    campos->addLayout(anexo, 3, 0, 1, 3);
    layout->addLayout(campos, 3, 0, 1, 2);
    auto *listas = new QGridLayout;
    listas->addWidget(new QLabel(QStringLiteral("Enviados:"), this), 0, 0);
    listas->addWidget(new QLabel(QStringLiteral("Recusados:"), this), 0, 1);
    listas->addWidget(LstEnviados, 1, 0);
    listas->addWidget(LstRecusados, 1, 1);
    listas->addWidget(LstStatus, 2, 0, 1, 2);
    layout->addLayout(listas, 3, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnEnviarTodos);
    botoes->addWidget(BtnEnviarSelecionado);
    botoes->addWidget(BtnFechar);
    layout->addLayout(botoes, 4, 0, 1, 3);
    layout->setRowStretch(2, 3);
    layout->setRowStretch(3, 2);

    connect(BtnConfiguracoes, &QPushButton::clicked, this, &TFrm_EMail::EditarConfiguracoes);
    connect(excluirEnvio, &QAction::triggered, this, &TFrm_EMail::ExcluirEnvio);
    connect(BtnExcluirSemEmail, &QPushButton::clicked, this, &TFrm_EMail::BtnExcluirSemEmailClick);
    connect(BtnSalvar, &QPushButton::clicked, this, &TFrm_EMail::BtnSalvarClick);
    connect(BtnAbrir, &QPushButton::clicked, this, &TFrm_EMail::BtnAbrirClick);
    connect(BtnAnexar, &QPushButton::clicked, this, [this] { MenuAnexar->popup(QCursor::pos()); });
    connect(selecionado, &QAction::triggered, this, &TFrm_EMail::AnexarSelecionado);
    connect(todos, &QAction::triggered, this, &TFrm_EMail::AnexarTodos);
    connect(BtnEnviarTodos, &QPushButton::clicked, this, &TFrm_EMail::BtnEnviarTodosClick);
    connect(BtnEnviarSelecionado, &QPushButton::clicked, this, &TFrm_EMail::BtnEnviarSelecionadoClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(TimerPisca, &QTimer::timeout, this, &TFrm_EMail::piscar);
}

// Adapts the window to TipoEnvio each time it is shown. Attaching by hand, with its blinking
// button, is offered for three types only.
void TFrm_EMail::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    static const QStringList comAnexoManual{QStringLiteral("ANIVERSARIO"), QStringLiteral("AVISO"),
                                            QStringLiteral("BOLETOQUITACAO")};
    const bool anexoManual = comAnexoManual.contains(TipoEnvio);
    BtnAnexar->setVisible(anexoManual);
    if (anexoManual)
        TimerPisca->start();
    else
        TimerPisca->stop();
    const bool aniversario = TipoEnvio == QLatin1String("ANIVERSARIO");
    // The loop ends at the first index without a field, so it does nothing while the grid has no
    // columns. For ANIVERSARIO the rental columns, the attachment and the copy column are hidden
    // and the blind copy is shown. For other types the blind copy and the attachment are hidden,
    // and the rest of the listed columns are shown.
    for (int coluna = 0; GridEmails->fieldAt(coluna); ++coluna) {
        const QString nome = GridEmails->fieldAt(coluna)->name();
        static const QStringList ocultasAniversario{QStringLiteral("CE_LOCACAO"), QStringLiteral("CE_IMOVEL"),
                                                    QStringLiteral("CE_REFERENCIA"), QStringLiteral("CE_ANEXO"),
                                                    QStringLiteral("CE_CC")};
        if (ocultasAniversario.contains(nome))
            GridEmails->setColumnHidden(coluna, aniversario || nome == QLatin1String("CE_ANEXO"));
        else if (nome == QLatin1String("CE_CCO"))
            GridEmails->setColumnHidden(coluna, !aniversario);
    }
    mostrarAnexoAtual();
}

// Steps through three colours, one per tick: from step 0 the button goes to the highlight colour,
// then red, then back to the text colour. NoRole serves only as the mark for red, which is not
// taken from the palette.
void TFrm_EMail::piscar()
{
    static const QPalette::ColorRole passos[] = {QPalette::WindowText, QPalette::Highlight, QPalette::NoRole};
    m_passoPisca = (m_passoPisca + 1) % 3;
    const QColor cor = passos[m_passoPisca] == QPalette::NoRole ? QColor(Qt::red) : palette().color(passos[m_passoPisca]);
    BtnAnexar->setStyleSheet(QStringLiteral("color: %1;").arg(cor.name()));
}

// Runs on each change of the data source as well as on show. A closed or empty list has no current
// record to read, so the label is cleared first.
void TFrm_EMail::mostrarAnexoAtual()
{
    if (!CdsEMail.isActive() || CdsEMail.isEmpty()) {
        LblAnexo->clear();
        return;
    }
    const QString anexo = Campo(CdsEMail, "CE_ANEXO");
    LblAnexo->setText(anexo);
    LblAnexo->setStyleSheet(QFileInfo::exists(anexo) ? QStringLiteral("color: green;") : QStringLiteral("color: red;"));
}

// A row without an address is skipped and enters neither the sent nor the refused list. The
// subject comes from the caller, while the message and the attachment come from the row.
void TFrm_EMail::enviarLinhaAtual(const QString &assunto)
{
    const QString para = Campo(CdsEMail, "CE_EMAIL");
    if (para.isEmpty())
        return;
    const QString anexo = Campo(CdsEMail, "CE_ANEXO");
    // No path becomes nullopt rather than a list with one empty entry, so GravarAnexosIni writes
    // no file and the service gets no attachment.
    const std::optional<QStringList> anexos = anexo.isEmpty() ? std::nullopt : std::optional(QStringList{anexo});
    EnviarEmailCentral(para, assunto, Campo(CdsEMail, "CE_MENSAGEM"), anexos, true);
}

// The closing message of a send that sent nothing: the causes told, when any.
QString TFrm_EMail::semEnvio(const QString &inicio, const QString &semMotivo) const
{
    // Works on a copy, so m_motivos keeps its entries. If ten mails fail for the same cause, that
    // cause is told once.
    QStringList motivos = m_motivos;
    motivos.removeDuplicates();
    return motivos.isEmpty() ? inicio + QLatin1Char(' ') + semMotivo : inicio + QLatin1Char('\n') + motivos.join(QLatin1Char('\n'));
}

void TFrm_EMail::BtnEnviarTodosClick()
{
    // Settles an edit still open in the bound boxes before the rows are read.
    CdsEMail.checkBrowseMode();
    m_motivos.clear();
    // Read before the loop, because the box is bound and would change to each row's own subject as
    // the cursor moves. Every mail of this run therefore gets the subject shown when the button
    // was pressed.
    const QString assunto = EdtAssunto->text();
    LblEnderecos->setText(CdsEMail.isEmpty() ? QStringLiteral("Nenhum E-mail a enviar.")
                                             : QStringLiteral("Total de %1 E-Mails a enviar.").arg(CdsEMail.recordCount()));
    for (CdsEMail.first(); !CdsEMail.eof(); CdsEMail.next())
        enviarLinhaAtual(assunto);
    LstStatus->addItems({QString(), QStringLiteral("Mensagens enviadas"),
                         QStringLiteral("Total de %1 emails enviados.").arg(LstEnviados->count()),
                         QStringLiteral("Total de %1 emails não enviados.").arg(LstRecusados->count())});
    if (LstEnviados->count() > 0) {
        Informar(LstRecusados->count() == 0
                     ? QStringLiteral("Processo concluído com sucesso!")
                     : QStringLiteral("Processo concluído porém existem emails recusados, por favor, verifique."));
        // Once at least one mail has gone, the button stays off so the same list is not sent twice
        // from this window. When nothing went it remains enabled for another try.
        BtnEnviarTodos->setEnabled(false);
    } else {
        Informar(semEnvio(QStringLiteral("Nenhum email enviado!"), QStringLiteral("Verifique os endereços informados.")));
    }
}

// Sends the current row only. The lists are emptied first, so each total is 0 or 1; a row without
// an address gives 0 in both, and the closing message then asks to check the address.
void TFrm_EMail::BtnEnviarSelecionadoClick()
{
    CdsEMail.checkBrowseMode();
    LstEnviados->clear();
    LstRecusados->clear();
    m_motivos.clear();
    const QString assunto = EdtAssunto->text();
    LblEnderecos->setText(QStringLiteral("Enviando Email Selecionado"));
    if (!CdsEMail.isEmpty())
        enviarLinhaAtual(assunto);
    LstStatus->addItems({QString(), QStringLiteral("Mensagens enviadas"),
                         QStringLiteral("Total de %1 email enviado.").arg(LstEnviados->count()),
                         QStringLiteral("Total de %1 email não enviado.").arg(LstRecusados->count())});
    Informar(LstEnviados->count() > 0
                 ? QStringLiteral("Registro selecionado enviado por e-mail com sucesso!")
                 : semEnvio(QStringLiteral("Email selecionado não foi enviado!"), QStringLiteral("Verifique o endereço informado.")));
}

// Returns true when the mail left, even if recording it fails afterwards. The address, subject and
// message that are sent come from the arguments, but the stored record is read from the current
// row of CdsEMail.
bool TFrm_EMail::EnviarEmailCentral(const QString &Para, const QString &Assunto, const QString &Mensagem,
                                    const std::optional<QStringList> &Anexos, bool)
{
    const QString arquivoAnexos = GravarAnexosIni(Anexos);
    ResultadoEnvio resultado;
    // The account is read again for every mail, so a change made in the settings dialog applies to
    // the next send without reopening this window.
    if (UsaServidorSmtp(m_dm.cds_configuracoes.field(QStringLiteral("CF_EMAILFORMAENVIO")).asString(),
                        LerContaSmtp(m_dm.SQLConnect())))
        resultado = EnviarPorSmtp(Para, Assunto, Mensagem, arquivoAnexos);
    else
        resultado.enviado = EnviarEmailServico(Para, Assunto, Mensagem, Anexos, &resultado.motivo);

    if (!resultado.enviado) {
        LstRecusados->addItem(Para);
        // The reason goes to the status list beside its address, and to m_motivos for the closing
        // message that semEnvio builds. A refusal without a reason shows only in the refused list.
        if (!resultado.motivo.isEmpty()) {
            LstStatus->addItem(Para + QStringLiteral(": ") + resultado.motivo);
            m_motivos << resultado.motivo;
        }
        return false;
    }
    LstEnviados->addItem(Para);
    // The mail has already gone by now, so a database error is shown but not passed on; letting it
    // out would stop a run over the whole list.
    try {
        RegistrarEmailEnviado(m_dm.SQLConnect(),
                              {Campo(CdsEMail, "CL_NOME"), Campo(CdsEMail, "CE_EMAIL"), TipoEnvio, Campo(CdsEMail, "CE_ANEXO"),
                               Campo(CdsEMail, "CE_ASSUNTO"), Campo(CdsEMail, "CE_MENSAGEM"),
                               NuloSeVazio(CdsEMail.field(QStringLiteral("CE_CLIENTES"))),
                               NuloSeVazio(CdsEMail.field(QStringLiteral("CE_NFSE")))});
    } catch (const std::exception &e) {
        Dialogos::MessageDlg(QStringLiteral("[E-MAIL ERRO]\n\nMensagem: ") + QString::fromUtf8(e.what()),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    }
    return true;
}

// Asks for the file once and writes its path into one row or all of them. Only the path is stored,
// so the file must still be there when the mail is sent.
void TFrm_EMail::anexarEm(bool todas)
{
    const QString arquivo = EscolherAnexo();
    if (arquivo.isEmpty())
        return;
    const auto gravar = [this, &arquivo] {
        CdsEMail.edit();
        CdsEMail.field(QStringLiteral("CE_ANEXO")).setValue(arquivo);
        CdsEMail.post();
    };
    if (todas) {
        for (CdsEMail.first(); !CdsEMail.eof(); CdsEMail.next())
            gravar();
        Dialogos::ShowMessage(QStringLiteral("Anexo aplicado com sucesso para todos os emails listados."));
    } else {
        if (CdsEMail.isEmpty())
            return;
        gravar();
        Dialogos::ShowMessage(QStringLiteral("Anexo importado com sucesso para email selecionado."));
    }
    // Refreshes the label for the row where the cursor ended, since the run over all rows moves
    // it.
    mostrarAnexoAtual();
}

void TFrm_EMail::AnexarSelecionado()
{
    anexarEm(false);
}

void TFrm_EMail::AnexarTodos()
{
    anexarEm(true);
}

// An empty list, a row without a path and a file that no longer exists all end in the same
// warning; in the first two cases the path shown is blank.
void TFrm_EMail::BtnAbrirClick()
{
    const QString anexo = CdsEMail.isEmpty() ? QString() : Campo(CdsEMail, "CE_ANEXO");
    if (!anexo.isEmpty() && QFileInfo::exists(anexo)) {
        AreaTrabalho::Abrir(anexo);
        return;
    }
    Dialogos::MessageDlg(QStringLiteral("[BLOQUEIO]\n\nNão foi encontrado o anexo informado neste e-mail.\nCaminho: ") + anexo,
                         Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
}

void TFrm_EMail::BtnExcluirSemEmailClick()
{
    if (Dialogos::MessageBox(QStringLiteral("Deseja realmente excluir os e-mails pendentes em branco ou nulos da lista de envio?"),
                             QStringLiteral("[EMPORTANTE]"), Dialogos::MB_ICONQUESTION | Dialogos::MB_YESNO)
        != Dialogos::Sim)
        return;
    CdsEMail.checkBrowseMode();
    CdsEMail.first();
    // Deleting brings the following row under the cursor, so next is called only for a row that
    // stays. Advancing after a deletion would jump over a row: with two blank rows in sequence,
    // the second would survive.
    while (!CdsEMail.eof()) {
        const QString email = Campo(CdsEMail, "CE_EMAIL").trimmed();
        if (email.isEmpty() || email == EmailNaoInformado())
            CdsEMail.deleteRecord();
        else
            CdsEMail.next();
    }
}

void TFrm_EMail::ExcluirEnvio()
{
    if (!CdsEMail.isEmpty())
        CdsEMail.deleteRecord();
}

// Changes the default address in the client's own record, after asking. A row without a client
// code has no record to change, so the method returns without a message.
void TFrm_EMail::BtnSalvarClick()
{
    if (CdsEMail.isEmpty())
        return;
    const QString cliente = Campo(CdsEMail, "CE_CLIENTES").trimmed();
    if (cliente.isEmpty())
        return;
    SqlQuery atual(m_dm.SQLConnect());
    atual.setSql(QStringLiteral("SELECT CL_EMAIL FROM CLIENTES WHERE CL_CODIGO = :CL_CODIGO"));
    atual.setParam(QStringLiteral("CL_CODIGO"), cliente.toInt());
    atual.open();
    // The stored address is read just to show the old value in the question; it is blank when the
    // client is not found.
    const QString de = atual.eof() ? QString() : atual.asString(QStringLiteral("CL_EMAIL"));
    const QString linha = Campo(CdsEMail, "CE_EMAIL");
    // Spaces around the typed address do not count as a change: if only they differ, the row's own
    // value is used.
    const QString para = EdtPara->text().trimmed() != linha ? EdtPara->text() : linha;
    const QString pergunta = QStringLiteral("[ATENÇÃO]\n\nDeseja realmente alterar o e-mail padrão do cliente %1?\n\nDe: %2\nPara: %3")
                                 .arg(cliente, de, para);
    if (Dialogos::MessageBox(pergunta, QStringLiteral("[ALTERAÇÃO]"), Dialogos::MB_ICONQUESTION | Dialogos::MB_YESNO)
        != Dialogos::Sim)
        return;
    SqlQuery gravar(m_dm.SQLConnect());
    gravar.setSql(QStringLiteral("UPDATE CLIENTES SET CL_EMAIL = :CL_EMAIL WHERE CL_CODIGO = :CL_CODIGO"));
    gravar.setParam(QStringLiteral("CL_EMAIL"), para);
    gravar.setParam(QStringLiteral("CL_CODIGO"), cliente.toInt());
    gravar.execSql();
    Dialogos::MessageBox(QStringLiteral("Email do cliente selecionado, atualizado com sucesso!"), QStringLiteral("[SUCESSO]"),
                         Dialogos::MB_ICONINFORMATION);
}

// Modal, and its result is not needed, because the next send reads the account from the database.
void TFrm_EMail::EditarConfiguracoes()
{
    TFrmConfigurarEmail configuracao(m_dm.SQLConnect(), this);
    configuracao.exec();
}
