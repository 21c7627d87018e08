/*
 * Runs a modal postal-code look-up whose result fields the caller reads once the dialog is
 * accepted. A search by CEP goes to the web when that service is configured and answers the probe,
 * otherwise to the local base; a search by address fills one of three in-memory lists, shown
 * through two grids. Web rows reach the result fields as they are posted or double-clicked, local
 * rows as the list cursor moves. The searches run synchronously, so a wait text is painted before
 * those by CEP. The city field is the shared switch: OK is enabled from whether it holds text, and
 * confirming from a grid obeys that same button.
 */
#include "clients/UConsultaCEP.h"

#include "common/forms/AmbienteCadastros.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using ds::FieldType;

namespace {

const QString Aguarde = QStringLiteral("Aguarde, efetuando pesquisa...");
const QString BaseIndisponivel = QStringLiteral("Base local de CEP não disponível.");

// Result fields are read-only because their texts are what the caller receives, and the city among
// them decides whether OK is enabled.
QLineEdit *CampoResultado(QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setReadOnly(true);
    return e;
}

QPushButton *Botao(const QString &texto, QWidget *pai)
{
    // Without this, Qt would let Enter inside the dialog press one of these buttons; here Enter is
    // given its meaning by eventFilter().
    auto *b = new QPushButton(texto, pai);
    b->setAutoDefault(false);
    return b;
}

// Keeps the ASCII digits 0 to 9 in their order and drops the rest, so "12345-678" gives "12345678"
// and a text with no digits gives an empty string.
QString Digitos(const QString &texto)
{
    QString d;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            d += c;
    return d;
}

QString Texto(const ds::DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString();
}

// The type is tested before the cast, since only a key press may be read as a QKeyEvent. Both the
// main Return key and the keypad's Enter count.
bool Enter(const QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<const QKeyEvent *>(evento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

} // namespace

// The configuration is read once per dialog, so a change to it takes effect at the next opening.
// m_web is built from m_configuracao, which the class must therefore keep declaring first.
TFrmConsultaCEP::TFrmConsultaCEP(QWidget *parent)
    : QDialog(parent)
    , LblTitulo(new QLabel(QStringLiteral("Consulta de CEP Base dos Correios"), this))
    , PageControl1(new QTabWidget(this))
    , TabCep(new QWidget)
    , TabEndereco(new QWidget)
    , ECEP(new QLineEdit(this))
    , edtLogradouro(CampoResultado(this))
    , edtBairro(CampoResultado(this))
    , edtCidade(CampoResultado(this))
    , EdtEstado(CampoResultado(this))
    , LblResultado(new QLabel(this))
    , BtnPesquisar(Botao(QStringLiteral("Buscar na República Virtual"), this))
    , EdtEstadoEnd(new QLineEdit(this))
    , EdtCidadeEnd(new QLineEdit(this))
    , EdtEndereco(new QLineEdit(this))
    , BtnCompararCorreios(Botao(QStringLiteral("Pesquisar no ViaCEP"), this))
    , LblStatusEnd(new QLabel(QStringLiteral("Sem dados para exibir"), this))
    , gridcep(new ds::DbGrid(this))
    , gridcepunico(new ds::DbGrid(this))
    , LblWebNaoConfigurada(new QLabel(QStringLiteral("Consulta de CEP on-line não configurada."), this))
    , BtnOK(Botao(QStringLiteral("&OK"), this))
    , BtnCancelar(Botao(QStringLiteral("&Cancelar"), this))
    , m_configuracao(ConfiguracaoCep::Ler())
    , m_web(m_configuracao)
{
    setObjectName(QStringLiteral("FrmConsultaCEP"));
    setWindowTitle(QStringLiteral("Consulta de CEP"));
    // Read at construction: changing the static limit affects dialogs created afterwards, not one
    // already open. The default of 10000 ms is ten seconds.
    m_web.TempoLimiteMs = TempoLimiteWebMs;

    const auto campos = [](ds::MemDataSet &d, std::initializer_list<std::pair<const char *, int>> lista) {
        for (const auto &[nome, tamanho] : lista)
            d.addFieldDef(QString::fromLatin1(nome), FieldType::String, tamanho);
    };
    campos(cdsACBR_CEP, {{"CEP", 10}, {"LOGRADOURO", 120}, {"COMPLEMENTO", 50}, {"CIDADE", 60}, {"UF", 2}, {"BAIRRO", 65}, {"TIPO", 20}});
    cdsACBR_CEP.createDataSet();
    // Each posted web row goes straight to the result fields, without its complement;
    // acbrCEPBuscaEfetuada() shows the current row again with it once all rows are in.
    cdsACBR_CEP.afterPost = [this](ds::DataSet &) { mostrarLinhaWeb(false); };
    BaseCepLocal::DefinirCamposCepUnico(cds_cepunico);
    cds_cepunico.createDataSet();
    cds_cepunico.field(QStringLiteral("NOME")).setDisplayLabel(QStringLiteral("Cidade"));
    BaseCepLocal::DefinirCamposEnderecos(cds_cep);
    cds_cep.createDataSet();
    cds_cep.close();
    // The street and its type are in ENDERECOCALC already.
    for (const char *campo : {"LOGRADOURO", "TP_LOGRADOURO"})
        cds_cep.field(QString::fromLatin1(campo)).setVisible(false);
    // Column titles by list and field. The titles carry accents and are decoded as UTF-8 below,
    // while the plain ASCII field names go through Latin-1.
    const struct
    {
        ds::DataSet *dados;
        const char *campo;
        const char *titulo;
    } titulos[] = {
        {&cds_cep, "CIDADE", "Cidade"},          {&cds_cep, "ENDERECOCALC", "Endereço"},
        {&cds_cep, "BAIRRO", "Bairro"},          {&cdsACBR_CEP, "LOGRADOURO", "Logradouro"},
        {&cdsACBR_CEP, "COMPLEMENTO", "Complemento"}, {&cdsACBR_CEP, "CIDADE", "Cidade"},
        {&cdsACBR_CEP, "BAIRRO", "Bairro"},      {&cdsACBR_CEP, "TIPO", "Tipo"},
    };
    for (const auto &t : titulos)
        t.dados->field(QString::fromLatin1(t.campo)).setDisplayLabel(QString::fromUtf8(t.titulo));
    dsACBR_CEP.setDataSet(&cdsACBR_CEP);
    ds_cepunico.setDataSet(&cds_cepunico);
    ds_cep.setDataSet(&cds_cep);
    // The two local lists update the result fields whenever their row or content changes.
    // dsACBR_CEP is left out on purpose: web rows arrive through afterPost and gridcepDblClick().
    for (ds::DataSource *fonte : {&ds_cepunico, &ds_cep}) {
        // The pointer is captured by value, so each connection keeps its own source after the loop
        // variable is gone.
        const auto mudou = [this, fonte] { fonte == &ds_cep ? ds_cepDataChange() : ds_cepunicoDataChange(); };
        connect(fonte, &ds::DataSource::scrolled, this, mudou);
        connect(fonte, &ds::DataSource::dataSetChanged, this, mudou);
    }

    montarTela();
    LblResultado->clear();
    PageControl1->setCurrentWidget(TabCep);
}

// The lists are members: their grids go first.
TFrmConsultaCEP::~TFrmConsultaCEP()
{
    // Left to Qt's parent and child cleanup, the grids would be deleted in the base destructor,
    // after the data sources and lists they display had already been destroyed.
    delete gridcep;
    delete gridcepunico;
}

// Builds both tabs and the footer and connects the signals. Most widgets were created as children
// of the dialog; adding them to a tab's layout moves them under that tab.
void TFrmConsultaCEP::montarTela()
{
    QFont fonteTitulo = LblTitulo->font();
    fonteTitulo.setBold(true);
    fonteTitulo.setPixelSize(18);
    LblTitulo->setFont(fonteTitulo);
    auto *produto = new QLabel(QStringLiteral("Velq"), this);
    QFont fonteProduto = produto->font();
    fonteProduto.setPixelSize(11);
    produto->setFont(fonteProduto);
    produto->setStyleSheet(QStringLiteral("color: gray"));

    // Each 0 accepts a digit or a blank, so a partly typed CEP is possible and its length has to
    // be checked later by cepValido(). The field's text includes the hyphen even when no digit was
    // typed, which is why CEP() filters it.
    ECEP->setInputMask(QStringLiteral("00000-000; "));
    ECEP->setToolTip(QStringLiteral("Informe o CEP para consulta"));
    ECEP->setMaximumWidth(110);
    ECEP->installEventFilter(this);
    EdtEstado->setMaximumWidth(50);
    auto *tabCep = new QGridLayout(TabCep);
    tabCep->addWidget(new QLabel(QStringLiteral("CEP:"), TabCep), 0, 0);
    auto *linhaCep = new QHBoxLayout;
    linhaCep->addWidget(ECEP);
    linhaCep->addWidget(BtnPesquisar);
    linhaCep->addStretch();
    tabCep->addLayout(linhaCep, 0, 1);
    const std::pair<const char *, QLineEdit *> resultados[] = {
        {"Logradouro:", edtLogradouro}, {"Bairro:", edtBairro}, {"Cidade:", edtCidade}, {"UF:", EdtEstado}};
    // Row 0 holds the CEP, so the four results take rows 1 to 4, the status row 5 across both
    // columns, and the empty row 6 absorbs the spare height.
    int linha = 1;
    for (const auto &[rotulo, campo] : resultados) {
        tabCep->addWidget(new QLabel(QString::fromUtf8(rotulo), TabCep), linha, 0);
        tabCep->addWidget(campo, linha++, 1);
    }
    tabCep->addWidget(LblResultado, linha++, 0, 1, 2);
    tabCep->setRowStretch(linha, 1);
    QFont fonteStatus = LblResultado->font();
    fonteStatus.setBold(true);
    LblResultado->setFont(fonteStatus);

    EdtEstadoEnd->setMaxLength(2);
    EdtEstadoEnd->setMaximumWidth(50);
    EdtEstadoEnd->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]{0,2}")), EdtEstadoEnd));
    // textEdited fires for the user's typing but not for setText(), so rewriting the text in
    // capitals here does not call this handler again.
    connect(EdtEstadoEnd, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (texto != texto.toUpper())
            EdtEstadoEnd->setText(texto.toUpper());
    });
    for (QLineEdit *e : {EdtEstadoEnd, EdtCidadeEnd, EdtEndereco})
        e->installEventFilter(this);
    // Both grids are for choosing a row, not editing it. The event filter gives Enter its
    // confirming role in them.
    for (ds::DbGrid *g : {gridcep, gridcepunico}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setWordWrap(false);
        g->horizontalHeader()->setStretchLastSection(true);
        g->installEventFilter(this);
    }
    gridcep->setDataSource(&dsACBR_CEP);
    gridcepunico->setDataSource(&ds_cepunico);
    gridcepunico->hide();
    auto *tabEnd = new QVBoxLayout(TabEndereco);
    auto *entradas = new QHBoxLayout;
    const std::pair<const char *, QLineEdit *> rotulosEnd[] = {{"UF:", EdtEstadoEnd}, {"Cidade:", EdtCidadeEnd}, {"Endereço:", EdtEndereco}};
    for (const auto &[rotulo, campo] : rotulosEnd) {
        entradas->addWidget(new QLabel(QString::fromUtf8(rotulo), TabEndereco));
        // The two-letter state field gets no stretch; city and address share the remaining width.
        entradas->addWidget(campo, campo == EdtEstadoEnd ? 0 : 1);
    }
    entradas->addWidget(BtnCompararCorreios);
    tabEnd->addLayout(entradas);
    tabEnd->addWidget(LblStatusEnd);
    tabEnd->addWidget(gridcep, 1);
    tabEnd->addWidget(gridcepunico, 1);

    // The tab pages were created without a parent; addTab() hands them to PageControl1, which
    // frees them.
    PageControl1->addTab(TabCep, QStringLiteral("Busca pelo CEP"));
    PageControl1->addTab(TabEndereco, QStringLiteral("Busca pelo Endereço"));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TabEndereco)
            abaEnderecoMostrada();
    });

    // No city is shown yet, so OK starts disabled, in line with atualizarOK().
    BtnOK->setEnabled(false);
    // The notice appears when neither web service is configured; one configured service is enough
    // to hide it. The address button depends on the address service alone.
    LblWebNaoConfigurada->setVisible(!m_web.porCepConfigurado() && !m_web.porEnderecoConfigurado());
    BtnCompararCorreios->setVisible(m_web.porEnderecoConfigurado());
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(LblWebNaoConfigurada);
    rodape->addStretch();
    rodape->addWidget(BtnOK);
    rodape->addWidget(BtnCancelar);

    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(LblTitulo);
    tudo->addWidget(produto);
    tudo->addWidget(PageControl1, 1);
    tudo->addLayout(rodape);
    resize(620, 400);

    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmConsultaCEP::BtnPesquisarClick);
    connect(BtnCompararCorreios, &QPushButton::clicked, this, &TFrmConsultaCEP::BtnCompararCorreiosClick);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The two grids differ on a double click: gridcep brings its row to the first tab for
    // checking, while gridcepunico confirms the dialog at once.
    connect(gridcep, &ds::DbGrid::cellDoubleClicked, this, &TFrmConsultaCEP::gridcepDblClick);
    connect(gridcepunico, &ds::DbGrid::cellDoubleClicked, this, &TFrmConsultaCEP::confirmarPelaGrade);
}

QString TFrmConsultaCEP::CEP() const
{
    return Digitos(ECEP->text());
}

// Accepts a CEP with or without its hyphen: both "12345-678" and "12345678" are stored as eight
// digits, and the input mask displays the hyphen again.
void TFrmConsultaCEP::setCEP(const QString &cep)
{
    ECEP->setText(Digitos(cep));
}

std::optional<EnderecoCEP> TFrmConsultaCEP::Consultar(QWidget *dono, const QString &cepDigitado)
{
    // Created with new and never deleted here, because done() schedules the deletion for every way
    // of closing.
    auto *dialogo = new TFrmConsultaCEP(dono);
    dialogo->setCEP(cepDigitado);
    if (dialogo->exec() != QDialog::Accepted)
        return std::nullopt;
    // The texts are copied out before control returns to the event loop, where the scheduled
    // deletion takes place. The struct is filled by position: CEP, street, district, city, state.
    // EnderecoCEP is a different type from EnderecoCep, a web row; the names differ only in case.
    return EnderecoCEP{dialogo->CEP(), dialogo->edtLogradouro->text(), dialogo->edtBairro->text(), dialogo->edtCidade->text(),
                       dialogo->EdtEstado->text()};
}

// Accepting and rejecting both pass through here. deleteLater() rather than delete keeps the
// fields readable for the caller just after exec() returns.
void TFrmConsultaCEP::done(int resultado)
{
    QDialog::done(resultado);
    deleteLater();
}

// A dialog can receive more than one show event; m_mostrado limits the automatic search to the
// first. The zero timer defers that search until the event loop runs, so the window is not held up
// inside its own show event by a blocking search or a message box.
void TFrmConsultaCEP::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (m_mostrado)
        return;
    m_mostrado = true;
    ECEP->setFocus();
    QTimer::singleShot(0, this, &TFrmConsultaCEP::BtnPesquisarClick);
}

bool TFrmConsultaCEP::eventFilter(QObject *objeto, QEvent *evento)
{
    // The CEP takes digits and backspace; every other typed character is dropped.
    if (objeto == ECEP && evento->type() == QEvent::KeyPress && !Enter(evento)) {
        // Keys that produce no text, such as the arrows, pass through, so the cursor can still be
        // moved.
        const auto *tecla = static_cast<const QKeyEvent *>(evento);
        const QString texto = tecla->text();
        if (!texto.isEmpty() && tecla->key() != Qt::Key_Backspace && !(texto.size() == 1 && texto[0].isDigit()))
            return true;
    }
    // The filter is installed on the CEP field, the three address inputs and the two grids, so the
    // last branch serves the address inputs. Returning true consumes the key, keeping it from
    // QDialog's own Enter handling.
    if (Enter(evento)) {
        if (objeto == ECEP)
            BtnPesquisarClick();
        else if (objeto == gridcep || objeto == gridcepunico)
            confirmarPelaGrade();
        else
            EdtPesquisaEndClick();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// The local base is opened at its first use, so a purely web search never needs it. If the
// construction throws, m_base stays empty and the next call tries again; callers therefore call
// this inside their try blocks.
BaseCepLocal &TFrmConsultaCEP::base()
{
    if (!m_base)
        m_base = std::make_unique<BaseCepLocal>(m_configuracao);
    return *m_base;
}

// Blue is the one colour told apart; any other value is shown in red.
void TFrmConsultaCEP::status(const QString &texto, Qt::GlobalColor cor)
{
    LblResultado->setText(texto);
    LblResultado->setStyleSheet(cor == Qt::blue ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
}

// A search by CEP passes false, since the typed CEP is its key and must survive the clearing; true
// also empties the CEP, for when a new row will supply it or no row is left.
void TFrmConsultaCEP::limparResultado(bool comCep)
{
    if (comCep)
        ECEP->clear();
    for (QLineEdit *e : {edtLogradouro, edtBairro, edtCidade, EdtEstado})
        e->clear();
}

// OK stays on only while a city is shown: a failed or refused search never
// leaves it on over emptied fields.
void TFrmConsultaCEP::atualizarOK()
{
    BtnOK->setEnabled(!edtCidade->text().isEmpty());
}

// Requires exactly eight digits: "12345-67" yields seven and is refused. Refusal refreshes OK
// before the message box and returns the focus to the field, so callers need only return.
bool TFrmConsultaCEP::cepValido()
{
    if (CEP().size() == 8)
        return true;
    atualizarOK();
    Dialogos::MessageBox(QStringLiteral("CEP nulo ou inválido."), QStringLiteral("Erro - Aviso do Sistema"),
                         Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    ECEP->setFocus();
    return false;
}

// Old results are cleared before the CEP is validated, so a refused CEP finds the city empty and
// OK goes off. The source is chosen once, by the probe: after the web path is taken, neither an
// empty answer nor an error there leads on to the local base.
void TFrmConsultaCEP::BtnPesquisarClick()
{
    status(Aguarde, Qt::red);
    // Paints the wait text immediately; the event loop will not run again until the search has
    // finished.
    repaint();
    limparResultado(false);
    if (!cepValido())
        return;
    // A replacement probe in Prova wins over the default one. The configuration is tested first,
    // so no probe is made for a service that is not set up.
    const ProvaConexao prova = Prova ? Prova : ProvaConexaoPadrao;
    if (m_web.porCepConfigurado() && prova(m_web.enderecoPorCep())) {
        btnACBR_CEPClick();
        return;
    }
    try {
        // A single CEP and a complete one differ here in the status text alone. When nothing is
        // found the fields stay empty, so OK goes off and the focus returns to the CEP.
        const BaseCepLocal::Resultado r = base().BuscarCep(CEP());
        if (r.tipo != BaseCepLocal::Resultado::Tipo::Nenhum) {
            status(r.tipo == BaseCepLocal::Resultado::Tipo::Unico ? QStringLiteral("Sucesso - cep único (base local)")
                                                                   : QStringLiteral("Sucesso - cep completo (base local)"),
                   Qt::red);
            edtCidade->setText(r.cidade);
            EdtEstado->setText(r.uf);
            edtBairro->setText(r.bairro);
            edtLogradouro->setText(r.logradouro);
        }
    } catch (...) {
        // The wait ends: the user is told the base is missing, then the error itself.
        status(BaseIndisponivel, Qt::red);
        atualizarOK();
        TratarErro(std::current_exception());
        return;
    }
    atualizarOK();
    if (BtnOK->isEnabled())
        BtnOK->setFocus();
    else
        ECEP->setFocus();
}

void TFrmConsultaCEP::btnACBR_CEPClick()
{
    limparResultado(false);
    if (!cepValido())
        return;
    status(Aguarde, Qt::red);
    repaint();
    try {
        // CEP() is read for the request before acbrCEPBuscaEfetuada() clears the field, so the
        // clearing cannot affect the search.
        acbrCEPBuscaEfetuada(m_web.BuscarPorCep(CEP()));
    } catch (...) {
        atualizarOK();
        TratarErro(std::current_exception());
    }
}

// Receives the rows of both web searches, by CEP and by address, and replaces the whole web list
// with them.
void TFrmConsultaCEP::acbrCEPBuscaEfetuada(const QList<EnderecoCep> &enderecos)
{
    // BtnCompararCorreiosClick() closes this list before searching, so it may have to be created
    // again before it can be emptied and filled.
    if (!cdsACBR_CEP.isActive())
        cdsACBR_CEP.createDataSet();
    cdsACBR_CEP.emptyDataSet();
    limparResultado(true);
    // With no rows the block after the loop is skipped, so OK has to be off already at this point.
    BtnOK->setEnabled(false);
    for (const EnderecoCep &e : enderecos) {
        cdsACBR_CEP.append();
        const std::pair<const char *, const QString *> colunas[] = {
            {"CEP", &e.cep}, {"LOGRADOURO", &e.logradouro}, {"COMPLEMENTO", &e.complemento}, {"CIDADE", &e.cidade},
            {"UF", &e.uf},   {"BAIRRO", &e.bairro},         {"TIPO", &e.tipo}};
        for (const auto &[campo, valor] : colunas)
            cdsACBR_CEP.field(QString::fromLatin1(campo)).setValue(*valor);
        cdsACBR_CEP.post();
    }
    if (!cdsACBR_CEP.isEmpty()) {
        // The posts showed each row without its complement; this last pass rewrites the fields
        // from the current row with it included.
        mostrarLinhaWeb(true);
        atualizarOK();
        if (BtnOK->isEnabled())
            BtnOK->setFocus();
        else
            ECEP->setFocus();
    }
    status(QStringLiteral("Pesquisa Concluída - REPÚBLICA VIRTUAL"), Qt::blue);
}

// Copies the current web row to the result fields. With the complement asked for and present,
// street "Rua A" and complement "lado par" become "Rua A - lado par"; an empty complement adds no
// dash.
void TFrmConsultaCEP::mostrarLinhaWeb(bool comComplemento)
{
    QString rua = Texto(cdsACBR_CEP, "LOGRADOURO");
    if (comComplemento && !Texto(cdsACBR_CEP, "COMPLEMENTO").isEmpty())
        rua += QStringLiteral(" - ") + Texto(cdsACBR_CEP, "COMPLEMENTO");
    setCEP(Texto(cdsACBR_CEP, "CEP"));
    edtLogradouro->setText(rua);
    edtBairro->setText(Texto(cdsACBR_CEP, "BAIRRO"));
    edtCidade->setText(Texto(cdsACBR_CEP, "CIDADE"));
    EdtEstado->setText(Texto(cdsACBR_CEP, "UF"));
}

// Each visit to the address tab sets the state again from the configuration, or empties it without
// one, while a city already typed is kept. The state is capitalised here because setText() does
// not trigger the handler that does so for typing.
void TFrmConsultaCEP::abaEnderecoMostrada()
{
    const auto configuracao = Ambiente().Configuracao;
    EdtEstadoEnd->setText(configuracao ? configuracao(QStringLiteral("CF_UFIMOB")).trimmed().toUpper() : QString());
    if (EdtCidadeEnd->text().isEmpty() && configuracao)
        EdtCidadeEnd->setText(configuracao(QStringLiteral("CF_CIDADEIMOB")).trimmed());
    EdtCidadeEnd->setFocus();
    LblStatusEnd->clear();
}

void TFrmConsultaCEP::BtnCompararCorreiosClick()
{
    // Checked in this order, and the first empty field stops the search with its message: with
    // both city and state missing, the city is the one reported.
    const std::pair<QLineEdit *, const char *> exigidos[] = {{EdtCidadeEnd, "Munícipio deve ser informado."},
                                                              {EdtEndereco, "Endereço deve ser informado."},
                                                              {EdtEstadoEnd, "UF deve ser informado."}};
    for (const auto &[campo, mensagem] : exigidos)
        if (campo->text().trimmed().isEmpty()) {
            Dialogos::ShowMessage(QString::fromUtf8(mensagem));
            return;
        }
    // Closing the list drops the previous rows, so a failed search leaves no old addresses in the
    // grid. The grid is pointed back at the web list because a local search may have left it on
    // ds_cep.
    cdsACBR_CEP.close();
    gridcep->setDataSource(&dsACBR_CEP);
    gridcep->show();
    gridcepunico->hide();
    try {
        acbrCEPBuscaEfetuada(m_web.BuscarPorEndereco(EdtEstadoEnd->text().trimmed(), EdtCidadeEnd->text().trimmed(),
                                                   EdtEndereco->text().trimmed()));
    } catch (...) {
        atualizarOK();
        TratarErro(std::current_exception());
    }
}

// Searches the local base by address, run by Enter in any of the three address inputs. State and
// city are mandatory; the street is optional and its absence changes which list is tried first.
void TFrmConsultaCEP::EdtPesquisaEndClick()
{
    const QString uf = EdtEstadoEnd->text().trimmed().toUpper();
    const QString cidade = EdtCidadeEnd->text().trimmed();
    // A state that cannot name a table is refused before any query.
    if (uf.isEmpty() || cidade.isEmpty() || !BaseCepLocal::NomeEstadoValido(uf)) {
        Dialogos::ShowMessage(QStringLiteral("Voce deve informar o estado e parte do nome da cidade."));
        EdtEstadoEnd->setFocus();
        return;
    }
    try {
        if (!base().EstadoExiste(uf)) {
            Dialogos::ShowMessage(QStringLiteral("Voce deve informar o estado e parte do nome da cidade."));
            EdtEstadoEnd->setFocus();
            return;
        }
        // Without a street, the cities with a single CEP are tried first and, if found, end the
        // search in their own grid. Otherwise the search continues below with an empty street.
        if (EdtEndereco->text().trimmed().isEmpty()) {
            if (base().CepsUnicos(uf, cidade, cds_cepunico)) {
                gridcepunico->show();
                gridcep->hide();
                gridcepunico->setFocus();
                return;
            }
            BtnCompararCorreios->hide();
        }
        // gridcep serves both web and local rows; its data source is what later tells
        // gridcepDblClick() which kind it is showing.
        gridcep->setDataSource(&ds_cep);
        if (base().Enderecos(uf, cidade, EdtEndereco->text().trimmed(), cds_cep)) {
            gridcep->show();
            gridcepunico->hide();
            gridcep->setFocus();
            return;
        }
        BtnCompararCorreios->hide();
        LblStatusEnd->setText(QStringLiteral("Status: nenhum CEP encontrado com estas caracteristicas"));
        gridcep->hide();
        gridcepunico->hide();
        EdtCidadeEnd->setFocus();
    } catch (const std::exception &erro) {
        // Failures in opening or querying the base end here, with the error's own text appended to
        // the explanation, and the dialog stays open for another attempt.
        Dialogos::ShowMessage(QStringLiteral("Desculpe, para realizar busca pelo endereço voce deve ter a base local de CEP's "
                                             "instalada.\n")
                              + QString::fromUtf8(erro.what()));
    }
}

// Follows the cursor of the single-CEP list. A closed list or a row without a CEP clears every
// result, the CEP included, and the emptied city then switches OK off.
void TFrmConsultaCEP::ds_cepunicoDataChange()
{
    if (cds_cepunico.isActive() && !Texto(cds_cepunico, "CEP").isEmpty()) {
        setCEP(Texto(cds_cepunico, "CEP"));
        edtCidade->setText(Texto(cds_cepunico, "NOME"));
        EdtEstado->setText(Texto(cds_cepunico, "UF"));
        status(QStringLiteral("sucesso - cep único (base local)"), Qt::red);
    } else {
        limparResultado(true);
    }
    atualizarOK();
}

void TFrmConsultaCEP::ds_cepDataChange()
{
    if (cds_cep.isActive() && !Texto(cds_cep, "CEP").isEmpty()) {
        setCEP(Texto(cds_cep, "CEP"));
        edtCidade->setText(Texto(cds_cep, "CIDADE"));
        edtLogradouro->setText(Texto(cds_cep, "ENDERECOCALC"));
        edtBairro->setText(Texto(cds_cep, "BAIRRO"));
        // The state comes from the search input, as every row listed was searched for under that
        // one state.
        EdtEstado->setText(EdtEstadoEnd->text());
        status(QStringLiteral("sucesso - cep completo (base local)"), Qt::red);
    } else {
        limparResultado(true);
    }
    atualizarOK();
}

void TFrmConsultaCEP::gridcepDblClick()
{
    // The row is brought to the first tab for checking and the dialog stays open; OK still has to
    // be pressed.
    PageControl1->setCurrentWidget(TabCep);
    // Web rows have no cursor handler, so the chosen one is copied here. Local rows were already
    // copied by ds_cepDataChange(). The list may be closed after a failed web search, hence the
    // test before reading it.
    if (gridcep->dataSource() == &dsACBR_CEP && cdsACBR_CEP.isActive() && !cdsACBR_CEP.isEmpty())
        mostrarLinhaWeb(false);
    atualizarOK();
}

// Enter or a double click in a list confirms only what the OK rule allows.
void TFrmConsultaCEP::confirmarPelaGrade()
{
    if (BtnOK->isEnabled())
        accept();
}
