/*
 * Runs the CPF query window: each of the three buttons clears labels, calls the service, shows the
 * answer and, under its own conditions, appends a record to the history. The labels carry the data
 * between steps, since escolherFigura and gravar read them and not the Resposta, so
 * mostrarResultado must run first. The history dataset belongs to the TDM passed in: the
 * constructor keeps its SQL, meCPFChange narrows it to the CPF in the box and the destructor puts
 * it back.
 */
#include "clients/ufConsultaCPF.h"

#include "clients/ControlesCliente.h"
#include "common/data/UDM.h"
#include "common/forms/ControlesFiltro.h"
#include "common/library/ArquivosIni.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Segredos.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

using consultacpf::Operacao;

// Both a text on screen and a marker: escolherFigura compares stxNome with it, and "Simples"
// stores it as the name when no result came.
const QString TFrm_ConsultaCPF::NaoDisponivel = QStringLiteral("Consulta não disponível.");

namespace {

// Our own pictures: a green tick and a red cross in a circle.
QPixmap Figura(bool positiva)
{
    QPixmap p(48, 48);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QColor cor = positiva ? QColor(0, 150, 60) : QColor(200, 20, 20);
    pintor.setBrush(cor);
    pintor.setPen(Qt::NoPen);
    pintor.drawEllipse(2, 2, 44, 44);
    pintor.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (positiva) {
        pintor.drawPolyline(QPolygon({QPoint(13, 25), QPoint(21, 33), QPoint(35, 16)}));
    } else {
        pintor.drawLine(15, 15, 33, 33);
        pintor.drawLine(33, 15, 15, 33);
    }
    return p;
}

QLabel *Resultado(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(120);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Gives a null date for blank text and throws for text in neither format. Only the first 10
// characters count, which drops a time part: "1980-05-17T00:00:00" becomes "1980-05-17", fails as
// dd/MM/yyyy and is read by the second format.
QDate LerDataNascimento(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return {};
    for (const QString &formato : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(texto.trimmed().left(10), formato);
        if (d.isValid())
            return d;
    }
    throw std::runtime_error(QStringLiteral("\"%1\" não é uma data válida").arg(texto).toStdString());
}

} // namespace

// The base SQL is copied in the initializer list, before this window can add a CPF filter to it.
TFrm_ConsultaCPF::TFrm_ConsultaCPF(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_fonte(new ds::DataSource(&dm.cds_gravaconsulta, this))
    , m_sqlBase(dm.cds_gravaconsulta.dst().sql())
{
    setObjectName(QStringLiteral("Frm_ConsultaCPF"));
    setWindowTitle(QStringLiteral("VELQUORA - Consulta Situação CPF (on-line)"));
    m_fonte->setAutoEdit(false);

    meCPF = new QLineEdit(this);
    meCPF->setObjectName(QStringLiteral("meCPF"));
    // Each 9 takes a digit, and text() returns the mask's dots and dash even for an empty box,
    // which is why the CPF is read through digitosCPF.
    meCPF->setInputMask(QStringLiteral("999.999.999-99;_"));
    meCPF->setFixedWidth(130);
    stxNome = Resultado(this, "stxNome");
    stxDataNasc = Resultado(this, "stxDataNasc");
    stxNomeMae = Resultado(this, "stxNomeMae");
    stxMensagem = Resultado(this, "stxMensagem");
    stxSituacaoDocumento = Resultado(this, "stxSituacaoDocumento");
    stxQtdePendencias = Resultado(this, "stxQtdePendencias");
    stxQtdePendencias->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    ImgPositivo = new QLabel(this);
    ImgPositivo->setObjectName(QStringLiteral("ImgPositivo"));
    ImgPositivo->setPixmap(Figura(true));
    ImgNegativo = new QLabel(this);
    ImgNegativo->setObjectName(QStringLiteral("ImgNegativo"));
    ImgNegativo->setPixmap(Figura(false));
    ocultarFiguras();

    btnQueryCPF = Botao(this, QStringLiteral("Simples"));
    btnQueryCPF->setObjectName(QStringLiteral("btnQueryCPF"));
    btnSinteseCadastral = Botao(this, QStringLiteral("Síntese"));
    btnSinteseCadastral->setObjectName(QStringLiteral("btnSinteseCadastral"));
    btnConsultaDetalhada = Botao(this, QStringLiteral("Detalhada"));
    btnConsultaDetalhada->setObjectName(QStringLiteral("btnConsultaDetalhada"));
    BtnFechar = Botao(this, QStringLiteral("&Fechar"));
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));

    PageControl1 = new QTabWidget(this);
    TSHistorico = new QWidget;
    TSConsultaAtual = new QWidget;
    TSPacoteXml = new QWidget;
    PageControl1->addTab(TSHistorico, QStringLiteral("Histórico Consultas"));
    PageControl1->addTab(TSConsultaAtual, QStringLiteral("Consulta Atual"));
    PageControl1->addTab(TSPacoteXml, QStringLiteral("Pacote XML"));
    // The index follows the addTab order above; the hidden page's MemoXml is still filled by each
    // detailed query.
    PageControl1->setTabVisible(2, false);
    GridHistorico = new ds::DbGrid(TSHistorico);
    GridHistorico->setObjectName(QStringLiteral("GridHistorico"));
    GridHistorico->setDataSource(m_fonte);
    GridHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(TSHistorico))->addWidget(GridHistorico);
    GridConsultaAtual = new QTableWidget(TSConsultaAtual);
    GridConsultaAtual->setObjectName(QStringLiteral("GridConsultaAtual"));
    GridConsultaAtual->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(TSConsultaAtual))->addWidget(GridConsultaAtual);
    MemoXml = new QPlainTextEdit(TSPacoteXml);
    MemoXml->setObjectName(QStringLiteral("MemoXml"));
    MemoXml->setReadOnly(true);
    (new QVBoxLayout(TSPacoteXml))->addWidget(MemoXml);

    auto *dados = new QGridLayout;
    const auto linha = [this, dados](int l, const QString &rotulo, QWidget *w) {
        dados->addWidget(new QLabel(rotulo, this), l, 0);
        dados->addWidget(w, l, 1);
    };
    linha(0, QStringLiteral("CPF"), meCPF);
    linha(1, QStringLiteral("Nome"), stxNome);
    linha(2, QStringLiteral("Data Nasc."), stxDataNasc);
    linha(3, QStringLiteral("Nome da Mãe"), stxNomeMae);
    linha(4, QStringLiteral("Situação"), stxSituacaoDocumento);
    linha(5, QStringLiteral("Pendências"), stxQtdePendencias);
    linha(6, QStringLiteral("Mensagem"), stxMensagem);
    dados->setColumnStretch(1, 1);
    auto *figuras = new QVBoxLayout;
    figuras->addWidget(ImgPositivo);
    figuras->addWidget(ImgNegativo);
    figuras->addStretch();
    auto *botoes = new QVBoxLayout;
    for (QPushButton *b : {btnQueryCPF, btnSinteseCadastral, btnConsultaDetalhada})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(BtnFechar);
    auto *topo = new QHBoxLayout;
    topo->addLayout(dados, 1);
    topo->addLayout(figuras);
    topo->addLayout(botoes);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(Titulo(this, QStringLiteral("Consulta CPF on-line")));
    raiz->addLayout(topo);
    raiz->addWidget(PageControl1, 1);
    resize(760, 560);

    // textChanged also fires for setText, so a CPF given through DefinirCPF loads its history as a
    // typed one does.
    connect(meCPF, &QLineEdit::textChanged, this, &TFrm_ConsultaCPF::meCPFChange);
    // A failed "Simples" call and a record the database refuses go to the
    // application's handler.
    connect(btnQueryCPF, &QPushButton::clicked, this, Seguro([this] { btnQueryCPFClick(); }));
    connect(btnSinteseCadastral, &QPushButton::clicked, this, Seguro([this] { btnSinteseCadastralClick(); }));
    connect(btnConsultaDetalhada, &QPushButton::clicked, this, Seguro([this] { btnConsultaDetalhadaClick(); }));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // A look at another row of the history hides the pictures of the last query.
    connect(m_fonte, &ds::DataSource::scrolled, this, [this] {
        // Appending and posting in gravar may move the current row, and the picture just chosen
        // must survive that.
        if (!m_gravando)
            ocultarFiguras();
    });

    m_dm.cds_gravaconsulta.close();
    const auto conta = [&dm](const char *coluna) { return dm.cds_configuracoes.field(QString::fromLatin1(coluna)).asString().trimmed(); };
    // Only a notice: the window still opens, and the password is tested in its stored form, before
    // any deciphering.
    if (conta("CF_CONSULTACPFEMAIL").isEmpty() || conta("CF_CONSULTACPFSENHA").isEmpty())
        Dialogos::MessageDlg(QStringLiteral("Para efetuar consultas on-line de CPF você deve cadastrar-se.\r\rSiga as instruções na tela de "
                                            "configurações do sistema velquora, aba \"Consulta CPF\"."),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

TFrm_ConsultaCPF::~TFrm_ConsultaCPF()
{
    // A record still being edited is dropped before the close, and the SQL without the CPF filter
    // goes back for the dataset's next user. The data module must therefore outlive this window.
    Cadeia &historico = m_dm.cds_gravaconsulta;
    if (historico.isActive() && historico.state() != ds::DataSetState::Browse)
        historico.cancel();
    historico.close();
    historico.dst().setSql(m_sqlBase);
}

void TFrm_ConsultaCPF::DefinirCPF(const QString &cpf)
{
    meCPF->setText(RemoveNaoNumericos(cpf));
    meCPF->setEnabled(false);
}

QString TFrm_ConsultaCPF::digitosCPF() const
{
    return RemoveNaoNumericos(meCPF->text());
}

// Runs at each change of the box. The old history is closed first, so an incomplete CPF leaves the
// dataset closed, and only 11 digits open it again.
void TFrm_ConsultaCPF::meCPFChange()
{
    Cadeia &historico = m_dm.cds_gravaconsulta;
    historico.close();
    const QString cpf = digitosCPF();
    if (cpf.size() != 11)
        return;
    // Built from m_sqlBase each time and not from the current SQL, or the where clause would pile
    // up with each change.
    historico.dst().setSql(m_sqlBase + QStringLiteral(" where CC_CPF = :CPF order by CC_CODIGO"));
    historico.dst().setParam(QStringLiteral("CPF"), cpf);
    historico.open();
    // The grid shows the queries, not their key or the CPF typed above.
    for (const char *campo : {"CC_CODIGO", "CC_CPF"})
        historico.field(QString::fromLatin1(campo)).setVisible(false);
    GridHistorico->modelo()->recarregar();
}

void TFrm_ConsultaCPF::ocultarFiguras()
{
    ImgPositivo->hide();
    ImgNegativo->hide();
}

bool TFrm_ConsultaCPF::iniciarConsulta()
{
    if (digitosCPF().isEmpty()) {
        Dialogos::MessageDlg(QStringLiteral("Por favor, informe o CPF para efetuar a consulta."), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        meCPF->setFocus();
        return false;
    }
    // This text must be replaced before escolherFigura runs, which would take it for a name;
    // mostrarResultado does so even for a failed call, as missing fields read as empty.
    stxNome->setText(QStringLiteral("Consultando. Por favor, aguarde ..."));
    for (QLabel *l : {stxDataNasc, stxNomeMae, stxMensagem, stxQtdePendencias})
        l->clear();
    MemoXml->clear();
    // Paints at once instead of waiting for the event loop, so the notice is on screen before the
    // call starts.
    repaint();
    return true;
}

// The buttons stay disabled, and the cursor busy, while the call runs.
consultacpf::Resposta TFrm_ConsultaCPF::chamar(Operacao operacao)
{
    const QList<QPushButton *> botoes = {btnQueryCPF, btnSinteseCadastral, btnConsultaDetalhada, BtnFechar};
    for (QPushButton *b : botoes)
        b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs on every exit, also when deciphering or the call throws; override cursors are stacked,
    // so each one set needs its restore.
    const auto fim = qScopeGuard([botoes] {
        QApplication::restoreOverrideCursor();
        for (QPushButton *b : botoes)
            b->setEnabled(true);
    });
    const auto conta = [this](const char *coluna) { return m_dm.cds_configuracoes.field(QString::fromLatin1(coluna)).asString().trimmed(); };
    // Without the key (Segredos::ErroChave) nothing is sent.
    const QString senha = Segredos::Decifrar(conta("CF_CONSULTACPFSENHA"));
    return consultacpf::Chamar(LerIniSistema(QStringLiteral("CONSULTACPF"), QStringLiteral("Endereco")), operacao,
                               conta("CF_CONSULTACPFEMAIL"), senha, digitosCPF(), TempoLimiteMs);
}

// Copies the fields into the labels, blank where one is absent. Without `detalhada` the pending
// count keeps the empty text set by iniciarConsulta, which escolherFigura reads as no pending
// items.
void TFrm_ConsultaCPF::mostrarResultado(const consultacpf::Resposta &resposta, bool detalhada)
{
    stxNome->setText(resposta.campo(QStringLiteral("Nome")));
    stxDataNasc->setText(resposta.campo(QStringLiteral("DataNasc")));
    stxNomeMae->setText(resposta.campo(QStringLiteral("NomeMae")));
    stxMensagem->setText(resposta.campo(QStringLiteral("Mensagem")));
    if (detalhada) {
        stxSituacaoDocumento->setText(resposta.campo(QStringLiteral("SituacaoDocumento")));
        stxQtdePendencias->setText(resposta.campo(QStringLiteral("TotalOcorrencias")));
    }
}

// One row per result, its text elements as columns, Documento first.
void TFrm_ConsultaCPF::mostrarConsultaAtual(const consultacpf::Resposta &resposta)
{
    // The previous answer goes first, so a failed call or one without fields leaves an empty grid.
    GridConsultaAtual->clear();
    GridConsultaAtual->setRowCount(0);
    GridConsultaAtual->setColumnCount(0);
    MemoXml->setPlainText(resposta.xml);
    QStringList titulos;
    QStringList valores;
    // Two fields get no column: an answer with Documento, Nome, TotalOcorrencias and Status gives
    // two columns, Documento and Nome.
    for (const auto &[nome, valor] : resposta.campos)
        if (nome != QLatin1String("TotalOcorrencias") && nome != QLatin1String("Status")) {
            titulos << nome;
            valores << valor;
        }
    if (titulos.isEmpty())
        return;
    GridConsultaAtual->setColumnCount(int(titulos.size()));
    GridConsultaAtual->setHorizontalHeaderLabels(titulos);
    GridConsultaAtual->setRowCount(1);
    for (int i = 0; i < valores.size(); ++i)
        GridConsultaAtual->setItem(0, i, new QTableWidgetItem(valores.at(i)));
}

// Works from the labels, so it must come after they are final. A blank name or NaoDisponivel means
// nothing worth recording, and both callers use the false to skip gravar.
bool TFrm_ConsultaCPF::escolherFigura()
{
    ocultarFiguras();
    const QString nome = stxNome->text();
    if (nome.isEmpty() || nome == NaoDisponivel)
        return false;
    // Blank or "0" shows the tick and other text, such as "3", the cross.
    const QString pendencias = stxQtdePendencias->text();
    (pendencias.isEmpty() || pendencias == QLatin1String("0") ? ImgPositivo : ImgNegativo)->show();
    return true;
}

// Stores what the labels show as a new record of today for the CPF in the box; `detalhada` adds
// the two columns that only the detailed query fills.
void TFrm_ConsultaCPF::gravar(bool detalhada)
{
    Cadeia &historico = m_dm.cds_gravaconsulta;
    // Read before the dataset is touched, so an unreadable date throws with no record begun.
    const QDate nascimento = LerDataNascimento(stxDataNasc->text());
    if (!historico.isActive())
        meCPFChange();
    // Set before append, and lowered by the guard only after its cancel, so the scrolled handler
    // leaves the pictures alone throughout.
    m_gravando = true;
    const auto fim = qScopeGuard([this, &historico] {
        // After a successful post the state is Browse again and nothing happens; if setting a
        // field or the post throws, the half-filled record is cancelled.
        if (historico.state() != ds::DataSetState::Browse)
            historico.cancel();
        m_gravando = false;
    });
    // Texts longer than their columns are cut, the service's message to 30.
    const auto texto = [&historico](const char *coluna, const QString &valor, int tamanho) {
        historico.field(QString::fromLatin1(coluna)).setValue(valor.left(tamanho));
    };
    historico.append();
    historico.field(QStringLiteral("CC_CPF")).setValue(digitosCPF());
    historico.field(QStringLiteral("CC_DATACONSULTA")).setValue(Relogio::Hoje());
    texto("CC_NOME", stxNome->text(), 51);
    texto("CC_NOMEMAE", stxNomeMae->text(), 51);
    if (nascimento.isValid())
        historico.field(QStringLiteral("CC_DATANASC")).setValue(nascimento);
    texto("CC_MENSAGEM", stxMensagem->text(), 30);
    if (detalhada) {
        texto("CC_TOTALOCORRENCIAS", stxQtdePendencias->text(), 10);
        texto("CC_SITUACAODOCUMENTO", stxSituacaoDocumento->text(), 30);
    }
    historico.post();
}

// "Simples": every answer is recorded, no result as "Consulta não disponível.".
void TFrm_ConsultaCPF::btnQueryCPFClick()
{
    if (!iniciarConsulta())
        return;
    const consultacpf::Resposta resposta = chamar(Operacao::ConsultaSimplesSERASA);
    if (!resposta.chamadaOk) {
        // The throw skips mostrarResultado, so the waiting text has to be removed here.
        stxNome->clear();
        throw std::runtime_error(resposta.erro.toStdString());
    }
    mostrarResultado(resposta, false);
    // No result is not a failure here: the marker goes in after mostrarResultado, which has just
    // blanked the name, and is recorded.
    if (!resposta.temResultado())
        stxNome->setText(NaoDisponivel);
    gravar(false);
}

// Unlike "Simples", a failed call raises nothing: the name becomes NaoDisponivel, escolherFigura
// then returns false and no record is made.
void TFrm_ConsultaCPF::btnSinteseCadastralClick()
{
    if (!iniciarConsulta())
        return;
    const consultacpf::Resposta resposta = chamar(Operacao::ConsultaSinteseCadastralSERASA);
    mostrarResultado(resposta, false);
    if (!resposta.chamadaOk)
        stxNome->setText(NaoDisponivel);
    if (escolherFigura())
        gravar(false);
}

// Follows the same course as btnSinteseCadastralClick, but fills the current-query page too and
// records only an answer that carries a Documento.
void TFrm_ConsultaCPF::btnConsultaDetalhadaClick()
{
    if (!iniciarConsulta())
        return;
    const consultacpf::Resposta resposta = chamar(Operacao::ConsultaDetalhadaSERASA);
    mostrarConsultaAtual(resposta);
    mostrarResultado(resposta, true);
    if (!resposta.chamadaOk)
        stxNome->setText(NaoDisponivel);
    // escolherFigura stands first so that the picture is chosen even when Documento is empty and
    // nothing is recorded.
    if (escolherFigura() && !resposta.campo(QStringLiteral("Documento")).isEmpty())
        gravar(true);
}
