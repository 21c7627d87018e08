/*
 * Sends a batch of service invoices by e-mail, or just the selected one, from a list copied out of
 * the register form's dataset when the window opens. The copy in m_notas and the grid share their
 * row numbers, and the handlers rely on that to get from the current row to its note. A send goes
 * from BtnEnviarClick through enviarTodos or enviarSelecionado to enviarNota, which prepares,
 * sends and counts one note, and a run that is not cut short ends in concluir. The overall
 * progress bar is also state: concluir reads it to choose the closing message.
 */
#include "nfse/UNFSeEmailTodas.h"

#include "common/data/UDM.h"
#include "common/library/CaminhosArquivos.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/ImpressaoNFSe.h"
#include "nfse/OperacoesNFSe.h"
#include "nfse/RespostaXml.h"
#include "nfse/UCad_NFSE.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QString TituloEnvio = QStringLiteral("Envio de E-Mail");

void Informar(const QString &texto, const QString &titulo = QStringLiteral("Velq"))
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

} // namespace

TFrm_NFSeEmailTodas::TFrm_NFSeEmailTodas(TFrm_Cad_NFSE &registro)
    : QDialog(&registro)
    , m_registro(registro)
{
    setObjectName(QStringLiteral("Frm_NFSeEmailTodas"));
    setWindowTitle(QStringLiteral("Envio Por E-mail - TODAS NFSE"));
    resize(980, 620);
    auto *v = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(QStringLiteral("Envio de NFSE"), this);
    QFont f = cabecalho->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    cabecalho->setFont(f);
    v->addWidget(cabecalho);

    auto *h = new QHBoxLayout;
    // Column 2 holds the e-mail address, and paraEditado writes to it by that number. The cells
    // are read-only; an address is changed through EdtPara.
    Grade = new QTableWidget(0, 4, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("E-mail"), QStringLiteral("XML")});
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->verticalHeader()->hide();
    Grade->horizontalHeader()->setStretchLastSection(true);
    Grade->setColumnWidth(0, 60);
    Grade->setColumnWidth(1, 200);
    Grade->setColumnWidth(2, 180);
    // With this policy the context menu consists of the actions added to the grid, so
    // AcTirarDoFiltro needs addAction as well as a parent.
    Grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    AcTirarDoFiltro = new QAction(QStringLiteral("&Tirar do Filtro"), Grade);
    AcTirarDoFiltro->setObjectName(QStringLiteral("TirarDoFiltro"));
    Grade->addAction(AcTirarDoFiltro);
    h->addWidget(Grade, 3);

    auto *direita = new QVBoxLayout;
    auto *campos = new QGridLayout;
    EdtPara = new QLineEdit(this);
    EdtPara->setObjectName(QStringLiteral("EdtPara"));
    EdtAssunto = new QLineEdit(this);
    EdtAssunto->setObjectName(QStringLiteral("EdtAssunto"));
    MemoMensagem = new QPlainTextEdit(this);
    MemoMensagem->setObjectName(QStringLiteral("MemoMensagem"));
    campos->addWidget(new QLabel(QStringLiteral("Para:"), this), 0, 0);
    campos->addWidget(EdtPara, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Assunto:"), this), 1, 0);
    campos->addWidget(EdtAssunto, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Mensagem:"), this), 2, 0, Qt::AlignTop);
    campos->addWidget(MemoMensagem, 2, 1);
    direita->addLayout(campos, 2);

    auto *modo = new QGroupBox(QStringLiteral("Enviar Email"), this);
    auto *hm = new QHBoxLayout(modo);
    // Both radio buttons have the group box as parent, which makes them exclude each other;
    // checking RbTodos, also from Ctrl+K, clears RbSelecionado.
    RbSelecionado = new QRadioButton(QStringLiteral("Selecionado"), modo);
    RbSelecionado->setObjectName(QStringLiteral("RbSelecionado"));
    RbTodos = new QRadioButton(QStringLiteral("Todos"), modo);
    RbTodos->setObjectName(QStringLiteral("RbTodos"));
    RbTodos->setChecked(true);
    hm->addWidget(RbSelecionado);
    hm->addWidget(RbTodos);
    direita->addWidget(modo);

    auto *listas = new QGridLayout;
    LstEnviados = new QListWidget(this);
    LstEnviados->setObjectName(QStringLiteral("LstEnviados"));
    LstRecusados = new QListWidget(this);
    LstRecusados->setObjectName(QStringLiteral("LstRecusados"));
    LblEnviados = new QLabel(QStringLiteral("0"), this);
    LblEnviados->setObjectName(QStringLiteral("LblEnviados"));
    LblRecusados = new QLabel(QStringLiteral("0"), this);
    LblRecusados->setObjectName(QStringLiteral("LblRecusados"));
    listas->addWidget(new QLabel(QStringLiteral("Enviados:"), this), 0, 0);
    listas->addWidget(LblEnviados, 0, 1, Qt::AlignRight);
    listas->addWidget(new QLabel(QStringLiteral("Recusados:"), this), 0, 2);
    listas->addWidget(LblRecusados, 0, 3, Qt::AlignRight);
    listas->addWidget(LstEnviados, 1, 0, 1, 2);
    listas->addWidget(LstRecusados, 1, 2, 1, 2);
    direita->addLayout(listas, 1);
    h->addLayout(direita, 2);
    v->addLayout(h, 1);

    LblAguarde = new QLabel(QStringLiteral("AGUARDE... ENVIANDO EMAILS"), this);
    LblAguarde->setObjectName(QStringLiteral("LblAguarde"));
    LblAguarde->setAlignment(Qt::AlignCenter);
    LblAguarde->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    LblAguarde->hide();
    v->addWidget(LblAguarde);
    auto *gauges = new QGridLayout;
    LblRegistro = new QLabel(QStringLiteral("Registro:"), this);
    PbRegistro = new QProgressBar(this);
    PbRegistro->setObjectName(QStringLiteral("PbRegistro"));
    PbRegistro->setRange(0, 100);
    PbGeral = new QProgressBar(this);
    PbGeral->setObjectName(QStringLiteral("PbGeral"));
    gauges->addWidget(LblRegistro, 0, 0);
    gauges->addWidget(PbRegistro, 0, 1);
    gauges->addWidget(new QLabel(QStringLiteral("Geral:"), this), 1, 0);
    gauges->addWidget(PbGeral, 1, 1);
    v->addLayout(gauges);

    auto *botoes = new QHBoxLayout;
    BtnDanfe = new QPushButton(QStringLiteral("DANFE"), this);
    BtnDanfe->setObjectName(QStringLiteral("BtnDanfe"));
    BtnEnviar = new QPushButton(QStringLiteral("&Enviar"), this);
    BtnEnviar->setObjectName(QStringLiteral("BtnEnviar"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    for (QPushButton *b : {BtnDanfe, BtnEnviar, BtnFechar})
        b->setAutoDefault(false);
    botoes->addWidget(BtnDanfe);
    botoes->addStretch();
    botoes->addWidget(BtnEnviar);
    botoes->addWidget(BtnFechar);
    v->addLayout(botoes);

    connect(BtnEnviar, &QPushButton::clicked, this, [this] { BtnEnviarClick(); });
    connect(BtnDanfe, &QPushButton::clicked, this, [this] { BtnDanfeClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(AcTirarDoFiltro, &QAction::triggered, this, [this] { TirarDoFiltroClick(); });
    connect(Grade, &QTableWidget::currentCellChanged, this, [this] { linhaMudou(); });
    connect(EdtPara, &QLineEdit::editingFinished, this, [this] { paraEditado(); });
    auto *ctrlK = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    connect(ctrlK, &QShortcut::activated, this, [this] { RbTodos->setChecked(true); });

    // Comes last because it fills the widgets above and selects the first row, and that selection
    // has to reach linhaMudou through the connection already made.
    carregar();
}

// Copies the register's notes into m_notas by walking its dataset, then builds one grid row per
// note in the same order. The dataset is shared with the register form, so the current note is
// remembered first and found again afterwards.
void TFrm_NFSeEmailTodas::carregar()
{
    Cadeia &nf = m_registro.dm().cds_NFSE;
    const int atual = nf.field(QStringLiteral("NF_CODIGO")).asInteger();
    for (nf.first(); !nf.eof(); nf.next()) {
        Nota n;
        n.codigo = nf.field(QStringLiteral("NF_CODIGO")).asInteger();
        n.agencia = nf.field(QStringLiteral("NF_AGENCIA")).asInteger();
        ds::Field *cliente = nf.findField(QStringLiteral("CL_NOME"));
        // The name falls back to NF_TOMADORRAZAOSOCIAL when the CL_NOME field is not found or
        // holds only blanks.
        n.cliente = cliente && !cliente->asString().trimmed().isEmpty() ? cliente->asString().trimmed()
                                                                         : nf.field(QStringLiteral("NF_TOMADORRAZAOSOCIAL")).asString().trimmed();
        n.email = nf.field(QStringLiteral("NF_TOMADOREMAIL")).asString().trimmed();
        n.xml = nf.field(QStringLiteral("NF_XML")).asString().trimmed();
        n.link = nf.field(QStringLiteral("NF_LINKNFSE")).asString().trimmed();
        n.numero = nf.field(QStringLiteral("NF_RETORNO_NUMERONFSE")).asString().trimmed();
        // Either sign is enough: the status CANCELADA, or some text in NF_RETORNO_CANCELAMENTO
        // even if the status says otherwise. enviarNota passes the result on to the e-mail's
        // preparation.
        n.cancelada = nf.field(QStringLiteral("NF_SITUACAO")).asString().trimmed() == QLatin1String("CANCELADA")
                      || !nf.field(QStringLiteral("NF_RETORNO_CANCELAMENTO")).asString().trimmed().isEmpty();
        m_notas << n;
    }
    // Has to run before the settings are read below: the loop leaves the cursor past the last
    // note, and the agency is taken from the current one.
    nf.locate(QStringLiteral("NF_CODIGO"), atual);
    Grade->setRowCount(int(m_notas.size()));
    for (int i = 0; i < m_notas.size(); ++i) {
        const Nota &n = m_notas.at(i);
        const QStringList textos{QString::number(n.codigo), n.cliente, n.email, n.xml};
        for (int c = 0; c < textos.size(); ++c)
            Grade->setItem(i, c, new QTableWidgetItem(textos.at(c)));
    }
    // Subject and text from the current note's agency; both editable.
    if (const std::optional<ConfiguracaoNFSe> cfg = LerConfiguracaoNFSe(m_registro.dm().SQLConnect(), nf.field(QStringLiteral("NF_AGENCIA")).asInteger())) {
        EdtAssunto->setText(cfg->texto(QStringLiteral("NC_EMAILASSUNTO")));
        MemoMensagem->setPlainText(cfg->valor(QStringLiteral("NC_EMAILMENSAGEM")).toString());
    }
    // Fires currentCellChanged, so linhaMudou fills the address box and the DANFE button for the
    // first note.
    if (!m_notas.isEmpty())
        Grade->setCurrentCell(0, 0);
}

// Brings the address box and the DANFE button in line with the current row. A note numbered 152
// gives the caption "152.pdf", and one without a number gives "DANFE". With no current row the box
// is emptied and the button disabled.
void TFrm_NFSeEmailTodas::linhaMudou()
{
    const int linha = Grade->currentRow();
    const bool tem = linha >= 0 && linha < m_notas.size();
    EdtPara->setText(tem ? m_notas.at(linha).email : QString());
    BtnDanfe->setText(tem && !m_notas.at(linha).numero.isEmpty() ? m_notas.at(linha).numero + QStringLiteral(".pdf") : QStringLiteral("DANFE"));
    BtnDanfe->setEnabled(tem);
}

// Stores the typed address in the list, in the NFSE table and in the grid. editingFinished comes
// on Enter and again when the focus leaves, so an address equal to the stored one after trimming
// returns without an update. The address is not checked for an @ here; that happens when sending.
void TFrm_NFSeEmailTodas::paraEditado()
{
    const int linha = Grade->currentRow();
    if (linha < 0 || linha >= m_notas.size() || m_notas.at(linha).email == EdtPara->text().trimmed())
        return;
    Nota &n = m_notas[linha];
    n.email = EdtPara->text().trimmed();
    SqlQuery q(m_registro.dm().SQLConnect());
    q.setSql(QStringLiteral("update NFSE set NF_TOMADOREMAIL = :E where NF_CODIGO = :C"));
    q.setParam(QStringLiteral("E"), n.email);
    q.setParam(QStringLiteral("C"), n.codigo);
    q.execSql();
    Grade->item(linha, 2)->setText(n.email);
}

// Takes the note out of this window's list only, so a run over all notes skips it; the database
// row is not touched.
void TFrm_NFSeEmailTodas::TirarDoFiltroClick()
{
    const int linha = Grade->currentRow();
    if (Dialogos::MessageDlg(QStringLiteral("Deseja Realmente Tirar Este Registro Do Filtro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    if (linha < 0 || linha >= m_notas.size()) {
        Informar(QStringLiteral("Não Foi Possível Tirar Este Registro Do Filtro."));
        return;
    }
    // The list and the grid must lose the same row, or every later row number would point to the
    // wrong note.
    m_notas.removeAt(linha);
    Grade->removeRow(linha);
    // Called explicitly because the grid can report its new current cell before the removed row is
    // gone, when its numbers do not yet match m_notas. With row 0 removed, the former row 1 is now
    // row 0 and its address has to be shown.
    linhaMudou();
}

void TFrm_NFSeEmailTodas::BtnDanfeClick()
{
    const int linha = Grade->currentRow();
    if (linha < 0 || linha >= m_notas.size())
        return;
    // Printing works from the register form, so its dataset is moved to the chosen note first. If
    // the note is no longer found there, nothing is printed.
    if (m_registro.dm().cds_NFSE.locate(QStringLiteral("NF_CODIGO"), m_notas.at(linha).codigo))
        ImprimirDanfseRegistro(m_registro);
}

// Returns false only when the message could not be prepared, which tells the caller to stop at
// once; such a note enters neither count. A refused note still returns true, so a run goes on to
// the next one. erro reports an exception: the note counts as refused, and the callers use the
// flag to close the window at the end.
bool TFrm_NFSeEmailTodas::enviarNota(const Nota &nota, bool &erro)
{
    erro = false;
    try {
        // Read for each note because the notes may belong to different agencies. Subject and
        // message, however, come from the two boxes and are the same for the whole run.
        const std::optional<ConfiguracaoNFSe> cfg = LerConfiguracaoNFSe(m_registro.dm().SQLConnect(), nota.agencia);
        if (!cfg)
            throw std::runtime_error(QStringLiteral("Não há configuração da NFS-e para a agência %1.").arg(nota.agencia).toStdString());
        // In a run over all notes the bar starts each note at 20, stands at 53 here and reaches
        // 100 once the message is sent.
        PbRegistro->setValue(PbRegistro->value() + 33);
        const MensagemNotaNFSe m = PrepararEmailNota(*cfg, nota.codigo, MemoMensagem->toPlainText(), nota.xml, nota.link, nota.cancelada);
        if (!m.erro.isEmpty()) {
            Dialogos::MessageBox(m.erro, QStringLiteral("Velq"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            return false;
        }
        const EnvioEmailNFSe envio = EnviarEmailNFSe(*cfg, nota.email, EdtAssunto->text(), m.texto, m.anexos);
        if (envio.enviado) {
            RegistrarEmailNFSe(m_registro.dm().SQLConnect(), nota.codigo, nota.email);
            PbRegistro->setValue(100);
            LstEnviados->addItem(nota.email);
            ++Enviados;
            // Moves only for a sent note, so refusals leave the bar short of its maximum, and
            // concluir relies on that.
            PbGeral->setValue(PbGeral->value() + 1);
        } else {
            // The reason is shown only if avisado is not set; the note is listed and counted as
            // refused in both cases.
            if (!envio.avisado)
                Dialogos::MessageBox(ComMensagem(QStringLiteral("Erro ao enviar NFSe!\r"), envio.motivo), QStringLiteral("Erro"),
                                     Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            LstRecusados->addItem(nota.email);
            ++Recusados;
        }
    } catch (const std::exception &e) {
        Dialogos::MessageBox(ComMensagem(QStringLiteral("Erro ao enviar NFSe!\r"), QString::fromUtf8(e.what())), QStringLiteral("Erro"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        LstRecusados->addItem(nota.email);
        ++Recusados;
        erro = true;
    }
    LblEnviados->setText(QString::number(Enviados));
    LblRecusados->setText(QString::number(Recusados));
    // The sending runs in the interface thread, so the counts and bars are repainted between notes
    // only because pending events are handled here.
    QApplication::processEvents();
    return true;
}

// Sends the notes in grid order. The first address without an @ ends the run before concluir: if
// the third note has none, the first two have been handled and no closing message appears.
void TFrm_NFSeEmailTodas::enviarTodos()
{
    LstEnviados->clear();
    LstRecusados->clear();
    PbRegistro->show();
    LblRegistro->show();
    for (int i = 0; i < m_notas.size(); ++i) {
        // Makes the grid, the address box and the DANFE button follow the note being sent.
        Grade->setCurrentCell(i, 0);
        const Nota &nota = m_notas.at(i);
        if (!nota.email.contains(u'@')) {
            Informar(QStringLiteral("Por favor, informe um email válido e envie novamente."));
            return;
        }
        PbRegistro->setValue(20);
        bool erro = false;
        if (!enviarNota(nota, erro))
            return;
        // One exception is enough to close the window after the run; later notes that go well do
        // not clear the flag.
        m_fecharAoTerminar = m_fecharAoTerminar || erro;
    }
    concluir();
}

void TFrm_NFSeEmailTodas::enviarSelecionado()
{
    const int linha = Grade->currentRow();
    if (linha < 0 || linha >= m_notas.size())
        return;
    // The overall bar becomes a percentage for a single note. The range must be set before the
    // value 61 below, since QProgressBar ignores a value outside its range and the list may hold
    // fewer notes than that.
    PbGeral->setRange(0, 100);
    PbRegistro->hide();
    LblRegistro->hide();
    // Brings the hidden bar and its label back on every way out, including the early returns for a
    // bad address or a failed preparation.
    const auto volta = qScopeGuard([this] {
        PbRegistro->show();
        LblRegistro->show();
        PbRegistro->setValue(100);
    });
    const Nota nota = m_notas.at(linha);
    if (!nota.email.contains(u'@')) {
        Informar(QStringLiteral("Por favor, informe um email válido."));
        return;
    }
    PbGeral->setValue(61);
    bool erro = false;
    // enviarNota also returns true for a refused note, so a higher count is what shows that this
    // one was sent.
    const int antes = Enviados;
    if (!enviarNota(nota, erro))
        return;
    m_fecharAoTerminar = m_fecharAoTerminar || erro;
    if (Enviados > antes) {
        PbGeral->setValue(100);
        // After a successful send the note's XML path is added to the register's MemoDados and the
        // file's content is shown in MemoRespostas. If the file cannot be opened, only the path is
        // added.
        const QString xml = AjustarCaminhoArquivo(nota.xml);
        m_registro.MemoDados->appendPlainText(QStringLiteral("Arquivo Carregado de: ") + xml);
        QFile f(xml);
        if (f.open(QIODevice::ReadOnly))
            MostrarRespostaXml(*m_registro.MemoRespostas, QString::fromUtf8(f.readAll()));
    }
    concluir();
}

// Chooses the message from the overall bar, then shows both counts. With 3 notes and 2 sent the
// bar stands at 2 of 3, so the user is asked to go over the addresses. A single refused note
// leaves it at 61 of 100, with the same result.
void TFrm_NFSeEmailTodas::concluir()
{
    const bool tudo = PbGeral->value() == PbGeral->maximum() || PbGeral->value() == 100;
    Informar(tudo ? QStringLiteral("Emails enviados com sucesso.") : QStringLiteral("Por favor, revise os emails e tente novamente."),
             TituloEnvio);
    Dialogos::ShowMessage(QStringLiteral("Enviados: %1  Recusados: %2").arg(Enviados).arg(Recusados));
}

// Resets bars and counts, runs the chosen mode and then updates the register form, even when the
// run stopped early. An empty list returns first, which also keeps the overall bar from getting
// the range 0 to 0, shown by Qt as a busy indicator.
void TFrm_NFSeEmailTodas::BtnEnviarClick()
{
    if (m_notas.isEmpty())
        return;
    LblAguarde->show();
    const auto esconder = qScopeGuard([this] { LblAguarde->hide(); });
    // enviarNota handles pending events, so an enabled button could start a second run inside the
    // first. The guard enables it again on every way out.
    BtnEnviar->setEnabled(false);
    const auto liberar = qScopeGuard([this] { BtnEnviar->setEnabled(true); });
    PbRegistro->setValue(0);
    PbGeral->setValue(0);
    PbGeral->setRange(0, int(m_notas.size()));
    Enviados = 0;
    Recusados = 0;
    if (RbTodos->isChecked())
        enviarTodos();
    else
        enviarSelecionado();
    m_registro.AtualizarRegistro();
    // reject ends the window's exec loop but does not destroy the window, so the two guards above
    // still find their widgets when they run.
    if (m_fecharAoTerminar)
        reject();
}

// Runs the window modally and returns once it is closed. The window lives on the stack and keeps a
// reference to registro, which must exist for the whole call. Each opening builds its list afresh
// from the register's dataset.
void AbrirEmailTodasNFSe(TFrm_Cad_NFSE &registro)
{
    TFrm_NFSeEmailTodas janela(registro);
    janela.exec();
}
