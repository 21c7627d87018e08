/*
 * Runs the dialog that prepares, generates and prints the declaration. BtnVisualizaClick checks
 * the declarant, loads m_itens and fills both selections; BtnOKClick passes those items to
 * GerarArquivoDimob, and gravarResultado writes the outcome back onto the rows. Preparing comes
 * first, which the enabled state of the buttons enforces. The hidden ORDEM column ties a row to
 * its index in m_itens, while LINHA and CRITICAS drive the row colours and the Exibir filter. The
 * synthetic dataset is held by DMSearch, outside the dialog, so it is tested for null before use
 * and closed in the destructor.
 */
#include "receipts/declarations/UDimob.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesFiltro.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Instalacao.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "receipts/declarations/RelatoriosDimob.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace dimob;

namespace {

const QString TituloErro = QStringLiteral("Erro (Gerar Arquivo)");
const QString EnderecoReceita = QStringLiteral("https://www.gov.br/receitafederal/pt-br/assuntos/orientacao-tributaria/declaracoes-e-demonstrativos/dimob");

QString Quantidade(qsizetype n)
{
    return ds::Formato::FormatFloat(QStringLiteral("###,###,###"), QString::number(n));
}

// Turns typed text into capitals. textEdited fires for the user's edits and not for setText, so
// the handler does not call itself, and text set by code keeps its case. A tamanho of 0 sets no
// length limit.
QLineEdit *Maiusculas(QWidget *dono, int tamanho = 0)
{
    auto *e = new QLineEdit(dono);
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &texto) {
        if (texto == texto.toUpper())
            return;
        // setText moves the cursor to the end, so its place is kept and put back; otherwise typing
        // in the middle of a word would jump.
        const int cursor = e->cursorPosition();
        e->setText(texto.toUpper());
        e->setCursorPosition(cursor);
    });
    return e;
}

// A null rotulo leaves the field's label untouched, as for ORDEM, which is not shown.
void Coluna(ds::MemDataSet &ds, const char *nome, ds::FieldType tipo, int tamanho, const char *rotulo)
{
    ds::Field &f = ds.addField(QString::fromLatin1(nome), tipo, tamanho);
    if (rotulo)
        f.setDisplayLabel(QString::fromUtf8(rotulo));
}

} // namespace

// m_detalhada is created in the initialiser list because montarTela adds its columns and connects
// the grid to it.
TFrm_Dimob::TFrm_Dimob(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
    , m_detalhada(std::make_unique<ds::MemDataSet>())
{
    setObjectName(QStringLiteral("Frm_Dimob"));
    setWindowTitle(QStringLiteral("Velquora - Declaração de Informações sobre Atividades Imobiliárias"));
    montarTela();
}

// The synthetic dataset outlives the dialog, so it is closed here rather than left open with this
// selection.
TFrm_Dimob::~TFrm_Dimob()
{
    if (DMSearch && DMSearch->cds_DIMOB)
        DMSearch->cds_DIMOB->close();
}

// Builds the widgets, the detailed dataset and the connections. Other methods address the tabs by
// number, in the order they are added: 0 Declaração, 1 detailed, 2 synthetic, 3 Críticas, 4
// Instruções. A tab inserted between them shifts those numbers.
void TFrm_Dimob::montarTela()
{
    auto *raiz = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    raiz->addWidget(PageControl1);

    // Declaração: the filters and the declarant.
    auto *declaracao = new QWidget;
    auto *colunas = new QHBoxLayout(declaracao);
    auto *filtro = new QGroupBox(QStringLiteral("Filtro"));
    auto *pilhaFiltro = new QVBoxLayout(filtro);
    auto *formFiltro = new QFormLayout;
    pilhaFiltro->addLayout(formFiltro);
    EdtAno = Maiusculas(filtro, 4);
    formFiltro->addRow(QStringLiteral("Ano-Calendário:"), EdtAno);
    // Adds one filter row of code, name and search button, and hands the three widgets back
    // through the reference parameters, so agency and group look alike.
    auto linhaCodigo = [&](QLineEdit *&codigo, QLineEdit *&nome, QPushButton *&botao, const QString &rotulo) {
        auto *linha = new QHBoxLayout;
        codigo = Maiusculas(filtro, 5);
        codigo->setMaximumWidth(70);
        nome = Maiusculas(filtro);
        botao = new QPushButton(QStringLiteral("..."), filtro);
        botao->setMaximumWidth(30);
        linha->addWidget(codigo);
        linha->addWidget(nome);
        linha->addWidget(botao);
        formFiltro->addRow(rotulo, linha);
    };
    linhaCodigo(EdtAgencia, EdtAgenciaNome, BtnAgencia, QStringLiteral("Agência:"));
    linhaCodigo(EdtGrupo, EdtNomeGrupo, BtnGrupo, QStringLiteral("Grupo:"));
    // The captions follow the order of TipoLocacoes, and those of the next group the order of
    // Periodo, because BtnVisualizaClick casts the checked id straight to the enum.
    RGEspecial = GrupoOpcoes(filtro, QStringLiteral("Tipo Locações"),
                             {QStringLiteral("&Especiais"), QStringLiteral("&Não Especiais"), QStringLiteral("&Todas")}, 2, pilhaFiltro);
    RGInformarValores = GrupoOpcoes(filtro, QStringLiteral("Informar Valores por"),
                                    {QStringLiteral("&Data de Pagamento"), QStringLiteral("&Mês de Referência"),
                                     QStringLiteral("Mês de &Pagamento")}, 0, pilhaFiltro);
    pilhaFiltro->addStretch();

    auto *informacoes = new QGroupBox(QStringLiteral("Informações"));
    auto *formInfo = new QFormLayout(informacoes);
    EdtRazao = Maiusculas(informacoes, 60);
    EdtCNPJ = new QLineEdit(informacoes);
    // With a mask, text() returns the separators even when nothing was typed. That is why
    // declarante() keeps only the digits before the empty test.
    EdtCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    EdtCPF = new QLineEdit(informacoes);
    EdtCPF->setInputMask(QStringLiteral("999.999.999-99;_"));
    EdtEndereco = Maiusculas(informacoes, 120);
    EdtUF = Maiusculas(informacoes, 2);
    EdtCidade = Maiusculas(informacoes, 4);
    formInfo->addRow(QStringLiteral("Razão Social:"), EdtRazao);
    formInfo->addRow(QStringLiteral("CNPJ:"), EdtCNPJ);
    formInfo->addRow(QStringLiteral("CPF do Responsável:"), EdtCPF);
    formInfo->addRow(QStringLiteral("Endereço:"), EdtEndereco);
    formInfo->addRow(QStringLiteral("UF:"), EdtUF);
    formInfo->addRow(QStringLiteral("Código da Cidade:"), EdtCidade);
    colunas->addWidget(filtro);
    colunas->addWidget(informacoes);
    PageControl1->addTab(declaracao, QStringLiteral("Declaração"));

    // The detailed selection, coloured by what became of each row.
    Coluna(*m_detalhada, "ORDEM", ds::FieldType::Integer, 0, nullptr);
    Coluna(*m_detalhada, "LINHA", ds::FieldType::Integer, 0, "Linha");
    Coluna(*m_detalhada, "DRP_LOCACAO", ds::FieldType::Integer, 0, "Locação");
    Coluna(*m_detalhada, "DRP_TIPO", ds::FieldType::String, 1, "Tipo");
    Coluna(*m_detalhada, "DRP_VALOR", ds::FieldType::Currency, 0, "Valor");
    Coluna(*m_detalhada, "DRP_VALORPAGO", ds::FieldType::Currency, 0, "Valor Pago");
    Coluna(*m_detalhada, "COMISSAO", ds::FieldType::Currency, 0, "Comissão");
    Coluna(*m_detalhada, "DRP_MESREF", ds::FieldType::String, 5, "Mês/Ref");
    Coluna(*m_detalhada, "RP_DATAPGTO", ds::FieldType::Date, 0, "Data Pgto");
    Coluna(*m_detalhada, "LO_DATAINICIOCONTR", ds::FieldType::Date, 0, "Início Contrato");
    Coluna(*m_detalhada, "LO_TAXAADM", ds::FieldType::Currency, 0, "Taxa Adm");
    Coluna(*m_detalhada, "LO_ATIVA", ds::FieldType::String, 1, "Especial");
    Coluna(*m_detalhada, "CL_CODIGO", ds::FieldType::Integer, 0, "Cód. Loc.");
    Coluna(*m_detalhada, "CL_NOME", ds::FieldType::String, 51, "Locatário");
    Coluna(*m_detalhada, "CL_CODIGO_1", ds::FieldType::Integer, 0, "Cód. Prop.");
    Coluna(*m_detalhada, "CL_NOME_1", ds::FieldType::String, 51, "Proprietário");
    Coluna(*m_detalhada, "IM_ENDERECO", ds::FieldType::String, 100, "Imóvel");
    Coluna(*m_detalhada, "CI_CODDIMOB", ds::FieldType::Integer, 0, "Cód. DIMOB");
    Coluna(*m_detalhada, "CRITICAS", ds::FieldType::String, 100, "Críticas");
    m_detalhada->createDataSet();
    m_detalhada->field(QStringLiteral("ORDEM")).setVisible(false);
    for (const char *dinheiro : {"DRP_VALOR", "DRP_VALORPAGO", "COMISSAO", "LO_TAXAADM"})
        m_detalhada->field(QString::fromLatin1(dinheiro)).setDisplayFormat(QStringLiteral("###,###,###,##0.00"));
    m_fonteDetalhada = new ds::DataSource(m_detalhada.get(), this);
    GridDIMOB = new ds::DbGrid;
    GridDIMOB->setDataSource(m_fonteDetalhada);
    // Rows without a line number are black, which before generation is each of them. Rows with a
    // number are red if they have findings and green if not.
    GridDIMOB->onDrawRow = [](ds::DataSet &ds, int, ds::DbGrid::EstiloLinha &estilo) {
        const ds::Field &linha = ds.field(QStringLiteral("LINHA"));
        if (linha.isNull() || linha.asInteger() < 1)
            estilo.texto = Qt::black;
        else if (!ds.field(QStringLiteral("CRITICAS")).asString().isEmpty())
            estilo.texto = Qt::red;
        else
            estilo.texto = QColor(0, 128, 0);
        // The selection takes the same colour, so the state of the current row stays readable.
        estilo.selecao = estilo.texto;
    };
    auto *detalhada = new QWidget;
    auto *layoutDetalhada = new QVBoxLayout(detalhada);
    layoutDetalhada->addWidget(GridDIMOB);
    PageControl1->addTab(detalhada, QStringLiteral("Relação Detalhada"));

    m_fonteSintetica = new ds::DataSource(this);
    DBGrid1 = new ds::DbGrid;
    DBGrid1->setDataSource(m_fonteSintetica);
    PageControl1->addTab(DBGrid1, QStringLiteral("Relação Sintética (para conferência)"));
    for (ds::DbGrid *grade : {GridDIMOB, DBGrid1})
        connect(grade, &ds::DbGrid::titleClicked, this, [grade](ds::Field *campo) {
            // The dataset is looked up at the time of the click, because the synthetic grid has
            // none until the first preparation.
            if (ds::DataSet *ds = grade->dataSource() ? grade->dataSource()->dataSet() : nullptr)
                ds->setIndexFieldNames(campo->name());
        });

    MemoCriticas = new QPlainTextEdit;
    MemoCriticas->setReadOnly(true);
    PageControl1->addTab(MemoCriticas, QStringLiteral("Críticas"));

    auto *instrucoes = new QWidget;
    auto *layoutInstrucoes = new QVBoxLayout(instrucoes);
    for (const char *texto : {"A DIMOB deve ser entregue até o último dia útil do mês de fevereiro do ano seguinte ao Ano-Calendário.",
                              "O arquivo é gravado na pasta do programa.",
                              "Importe o arquivo no programa DIMOB da Receita Federal, confira os dados, grave e transmita a declaração."}) {
        auto *l = new QLabel(QString::fromUtf8(texto));
        l->setWordWrap(true);
        layoutInstrucoes->addWidget(l);
    }
    Label13 = new QLabel(QStringLiteral("<a href=\"%1\">Página da DIMOB na Receita Federal</a>").arg(EnderecoReceita));
    Label13->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // A QLabel does not open external links by itself unless told to, so the click arrives as a
    // signal and is passed on.
    connect(Label13, &QLabel::linkActivated, this, [](const QString &endereco) { AreaTrabalho::Abrir(endereco); });
    layoutInstrucoes->addWidget(Label13);
    layoutInstrucoes->addStretch();
    PageControl1->addTab(instrucoes, QStringLiteral("Instruções"));

    // Legend, progress and buttons.
    PnLegenda = new QWidget;
    auto *legenda = new QHBoxLayout(PnLegenda);
    for (const auto &[cor, texto] : {std::pair{"black", "Faz parte de locação agrupada"}, std::pair{"red", "Gerada com inconsistências"},
                                     std::pair{"green", "Gerada com sucesso"}})
        legenda->addWidget(new QLabel(QStringLiteral("<font color=\"%1\">■</font> %2").arg(QLatin1String(cor), QString::fromUtf8(texto))));
    auto *caixaExibir = new QGroupBox(QStringLiteral("Exibir"));
    auto *layoutExibir = new QHBoxLayout(caixaExibir);
    RGExibir = new QButtonGroup(caixaExibir);
    const QStringList exibir{QStringLiteral("Todas"), QStringLiteral("Geradas"), QStringLiteral("Agrupadas"), QStringLiteral("Inconsistentes")};
    // The button id is the position in the list, and RGExibirClick uses it as an index into its
    // filters. Both lists must keep the same order.
    for (int i = 0; i < exibir.size(); ++i) {
        auto *r = new QRadioButton(exibir.at(i), caixaExibir);
        RGExibir->addButton(r, i);
        layoutExibir->addWidget(r);
    }
    RGExibir->button(0)->setChecked(true);
    legenda->addWidget(caixaExibir);
    PnLegenda->hide();
    raiz->addWidget(PnLegenda);

    auto *progresso = new QHBoxLayout;
    LblRegistros = new QLabel;
    LblPosicao = new QLabel;
    LblPosicao->hide();
    ProgressBar1 = new QProgressBar;
    ProgressBar1->hide();
    progresso->addWidget(LblRegistros);
    progresso->addWidget(ProgressBar1, 1);
    progresso->addWidget(LblPosicao);
    raiz->addLayout(progresso);

    auto *botoes = new QHBoxLayout;
    BtnVisualiza = new QPushButton(QStringLiteral("&Preparar"));
    BtnOK = new QPushButton(QStringLiteral("&Gerar"));
    BtnCancelaProcesso = new QPushButton(QStringLiteral("Cancelar"));
    BtnImpressao = new QPushButton(QStringLiteral("&Imprimir Detalhado"));
    BtnImpressaoSintetico = new QPushButton(QStringLiteral("&Imprimir Sintético"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"));
    for (QPushButton *b : {BtnVisualiza, BtnOK, BtnCancelaProcesso, BtnImpressao, BtnImpressaoSintetico, BtnFechar}) {
        // Push buttons in a dialog are auto-default, so Enter in an edit could press one of them
        // and start a preparation.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    BtnOK->setEnabled(false);
    BtnImpressao->setEnabled(false);
    BtnImpressaoSintetico->setEnabled(false);
    BtnCancelaProcesso->hide();
    raiz->addLayout(botoes);

    // An exception must not leave a slot and pass through Qt's event loop, so the actions wrapped
    // here end in TratarErro; the Abort from codigoDe arrives there too. The connections copy this
    // lambda, as the local one is gone when montarTela returns.
    const auto executar = [](const std::function<void()> &acao) {
        try {
            acao();
        } catch (...) {
            TratarErro(std::current_exception());
        }
    };
    connect(BtnVisualiza, &QPushButton::clicked, this, [this, executar] { executar([this] { BtnVisualizaClick(); }); });
    connect(BtnOK, &QPushButton::clicked, this, [this, executar] { executar([this] { BtnOKClick(); }); });
    connect(BtnCancelaProcesso, &QPushButton::clicked, this, [this] { BtnCancelaProcessoClick(); });
    connect(BtnImpressao, &QPushButton::clicked, this, [this, executar] { executar([this] { BtnImpressaoClick(); }); });
    connect(BtnImpressaoSintetico, &QPushButton::clicked, this, [this, executar] { executar([this] { BtnImpressaoSinteticoClick(); }); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);
    // editingFinished comes on Enter or when the edit loses focus, so the name and the declarant
    // are looked up once per entry and not at each key.
    connect(EdtAgencia, &QLineEdit::editingFinished, this, [this, executar] { executar([this] { EdtAgenciaExit(); }); });
    connect(EdtGrupo, &QLineEdit::editingFinished, this, [this, executar] { executar([this] { EdtGrupoExit(); }); });
    connect(RGExibir, &QButtonGroup::idClicked, this, [this](int id) { RGExibirClick(id); });
    // Shows a search list and copies the chosen code and name into the edits. A null list makes
    // the button do nothing.
    const auto consultar = [this](Cadeia *lista, const QString &titulo, QLineEdit *codigo, QLineEdit *nome, const char *colCodigo,
                                  const char *colNome) {
        if (!lista)
            return;
        // Closes the list on each way out from here, a cancelled choice included. The fields are
        // read before the guard runs.
        const auto fechar = qScopeGuard([lista] { lista->close(); });
        if (!EscolherNaListaConsulta(this, *lista, titulo))
            return;
        codigo->setText(lista->field(QString::fromLatin1(colCodigo)).asString());
        nome->setText(lista->field(QString::fromLatin1(colNome)).asString());
    };
    connect(BtnAgencia, &QPushButton::clicked, this, [consultar, this] {
        // DMSearch is read when the button is clicked and not when the screen is built, so the
        // check reflects its state at that moment.
        consultar(DMSearch ? DMSearch->cds_procura_agencias : nullptr, QStringLiteral("AGÊNCIAS - Consulta"), EdtAgencia, EdtAgenciaNome,
                  "AC_CODIGO", "AC_NOME");
    });
    connect(BtnGrupo, &QPushButton::clicked, this, [consultar, this] {
        consultar(DMSearch ? DMSearch->cds_procura_grupLoc : nullptr, QStringLiteral("GRUPOS DE LOCAÇÕES - Consulta"), EdtGrupo,
                  EdtNomeGrupo, "GO_CODIGO", "GO_DESCRICAO");
    });
    resize(900, 560);
}

void TFrm_Dimob::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A dialog can be shown more than once. The defaults are filled in only the first time, so
    // that showing it again keeps what was typed.
    if (m_mostrado)
        return;
    m_mostrado = true;
    PageControl1->setCurrentIndex(0);
    // The proposed year is the last complete one: opened in 2024, the dialog suggests 2023.
    EdtAno->setText(QString::number(Relogio::Hoje().year() - 1));
    preencherDeclarante(QStringLiteral("CF"), std::nullopt);
}

void TFrm_Dimob::keyPressEvent(QKeyEvent *evento)
{
    // QDialog would answer Escape with reject(). Here it goes through the Fechar button, so both
    // ways of leaving take the same path.
    if (evento->key() == Qt::Key_Escape) {
        if (BtnFechar->isEnabled())
            BtnFechar->click();
        else
            close();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The declarant's edits from the settings row ("CF") or from an agency
// ("AC"); a failure leaves them as they are.
void TFrm_Dimob::preencherDeclarante(const QString &origem, const std::optional<int> &agencia)
{
    try {
        SqlQuery q(m_dm.SQLConnect());
        const QString p = origem + u'_';
        // The prefix becomes part of the column names: "CF" gives CF_CNPJ from CONFIGURACOES, "AC"
        // gives AC_CNPJ from AGENCIA. origem and agencia therefore have to agree. The prefix is
        // put into the text itself and must be a constant of the code, while the agency code is
        // bound.
        q.setSql(QStringLiteral("select %1RAZAOIMOB, %1CNPJ, %1CPFRESP, %1ENDERECOIMOB, %1BAIRROIMOB, %1UFIMOB, %1CODCIDADEIMOB from %2")
                     .arg(p, agencia ? QStringLiteral("AGENCIA where AC_CODIGO = :CODIGO") : QStringLiteral("CONFIGURACOES")));
        if (agencia)
            q.setParam(QStringLiteral("CODIGO"), *agencia);
        q.open();
        if (q.eof())
            return;
        auto v = [&](const char *c) { return q.asString(p + QLatin1String(c)).trimmed(); };
        // Capitals are made here because setText does not trigger the handler of Maiusculas.
        EdtRazao->setText(RemoveAcentos(v("RAZAOIMOB")).toUpper());
        EdtCNPJ->setText(v("CNPJ"));
        EdtCPF->setText(v("CPFRESP"));
        EdtEndereco->setText(v("ENDERECOIMOB") + u' ' + v("BAIRROIMOB"));
        EdtUF->setText(v("UFIMOB"));
        EdtCidade->setText(v("CODCIDADEIMOB"));
    } catch (const std::exception &) {
    }
}

// The code typed in a filter edit, padded to four digits; none when empty.
// A code that is no whole number is refused with the field named.
std::optional<int> TFrm_Dimob::codigoDe(QLineEdit *edit, const QString &campo)
{
    const QString texto = edit->text().trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    if (!ok) {
        Dialogos::MessageBox(QStringLiteral("Código ") + campo + QStringLiteral(" inválido: ") + texto, TituloErro, Dialogos::MB_ICONERROR);
        edit->setFocus();
        // Abort leaves by exception, so no value is returned and the rest of the caller is
        // skipped; a bad filter code stops BtnVisualizaClick before it selects anything.
        Abort();
    }
    return codigo;
}

void TFrm_Dimob::EdtAgenciaExit()
{
    // Pads the code to four digits, 12 becoming "0012". The test that follows relies on an empty
    // text staying empty; padded to "0000", it would be looked up as code 0.
    EdtAgencia->setText(AjustaTamanho(EdtAgencia->text().trimmed(), 4, QStringLiteral("E"), QStringLiteral("0"), false));
    if (EdtAgencia->text().trimmed().isEmpty()) {
        EdtAgenciaNome->clear();
        m_agencia.reset();
        return;
    }
    // The empty text has returned above and a malformed one aborts, so the optional holds a value
    // when it is dereferenced below.
    const std::optional<int> codigo = codigoDe(EdtAgencia, QStringLiteral("da agência"));
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select AC_CODIGO, AC_NOME from AGENCIA where AC_CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), *codigo);
    q.open();
    if (q.eof()) {
        // An unknown code also forgets m_agencia, so entering the former agency again reloads its
        // declarant.
        EdtAgenciaNome->clear();
        m_agencia.reset();
        return;
    }
    EdtAgenciaNome->setText(q.asString(QStringLiteral("AC_NOME")));
    // The declarant is reloaded only when the agency changes. Leaving the edit again with the same
    // code keeps corrections typed into the declarant's fields.
    if (m_agencia != codigo) {
        m_agencia = codigo;
        preencherDeclarante(QStringLiteral("AC"), codigo);
    }
}

// Works like EdtAgenciaExit but fills the name alone; a group has no declarant. For an unknown
// code the name is blanked and the code stays in the edit, where BtnVisualizaClick reads it as the
// filter.
void TFrm_Dimob::EdtGrupoExit()
{
    EdtGrupo->setText(AjustaTamanho(EdtGrupo->text().trimmed(), 4, QStringLiteral("E"), QStringLiteral("0"), false));
    if (EdtGrupo->text().trimmed().isEmpty()) {
        EdtNomeGrupo->clear();
        return;
    }
    const std::optional<int> codigo = codigoDe(EdtGrupo, QStringLiteral("do grupo"));
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select GO_DESCRICAO from GRUPLOC where GO_CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), *codigo);
    q.open();
    EdtNomeGrupo->setText(q.eof() ? QString() : q.asString(QStringLiteral("GO_DESCRICAO")));
}

// The values fill Declarante by position. All of its fields are strings, so two swapped lines
// would still compile; keep the order of the struct.
Declarante TFrm_Dimob::declarante() const
{
    return {EdtAno->text(),
            EdtRazao->text(),
            ApenasDigitos(EdtCNPJ->text()),
            ApenasDigitos(EdtCPF->text()),
            EdtEndereco->text(),
            EdtUF->text(),
            EdtCidade->text()};
}

void TFrm_Dimob::focar(CampoDeclarante campo)
{
    // Each enumerator needs its case: edit starts as null and is used after the switch without a
    // test.
    QLineEdit *edit = nullptr;
    switch (campo) {
    case CampoDeclarante::Cidade: edit = EdtCidade; break;
    case CampoDeclarante::Ano: edit = EdtAno; break;
    case CampoDeclarante::Razao: edit = EdtRazao; break;
    case CampoDeclarante::CNPJ: edit = EdtCNPJ; break;
    case CampoDeclarante::CPF: edit = EdtCPF; break;
    case CampoDeclarante::UF: edit = EdtUF; break;
    }
    // The tab comes first, because an edit on a hidden page cannot take the focus.
    PageControl1->setCurrentIndex(0);
    edit->setFocus();
}

// Checks the declarant, collects the filter, selects the items and fills both grids. A failed
// check or a refused code leaves before m_itens is replaced. An empty selection also ends early,
// without enabling Gerar.
void TFrm_Dimob::BtnVisualizaClick()
{
    if (const auto erro = ValidarDeclarante(declarante())) {
        Dialogos::MessageBox(erro->mensagem, TituloErro, Dialogos::MB_ICONERROR);
        focar(erro->campo);
        return;
    }
    Filtro f;
    f.ano = EdtAno->text().trimmed().toInt();
    // These casts rely on the button ids matching the enum values, as set up in montarTela.
    f.periodo = Periodo(RGInformarValores->checkedId());
    f.tipo = TipoLocacoes(RGEspecial->checkedId());
    f.agencia = codigoDe(EdtAgencia, QStringLiteral("da agência"));
    f.grupo = codigoDe(EdtGrupo, QStringLiteral("do grupo"));
    MemoCriticas->clear();
    m_itens = SelecionarItens(m_dm.SQLConnect(), f);
    if (m_itens.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Não será possivel gerar o arquivo.\n\nNão existem movimentos para o Ano-Calendário informado com este filtro."),
                             TituloErro, Dialogos::MB_ICONERROR);
        focar(CampoDeclarante::Ano);
        return;
    }
    // Kept only once items were found. BtnOKClick takes period and agency from this copy and not
    // from the controls, which the user may have changed since.
    m_filtro = f;
    preencherDetalhada();
    if (DMSearch && DMSearch->cds_DIMOB) {
        Cadeia &sintetica = *DMSearch->cds_DIMOB;
        // The shared dataset may still be open from an earlier selection, so it is closed before
        // it gets a new text.
        sintetica.close();
        sintetica.setCommandText(SqlSintetica(f));
        // The flag true asks for the two dates even under MesReferencia, because the synthetic
        // text has no month placeholders.
        for (const auto &[nome, valor] : ParametrosSelecao(f, true))
            sintetica.setParam(nome, valor);
        sintetica.open();
        // The tenant's and the owner's columns share their names in the query.
        const std::pair<const char *, const char *> rotulos[] = {
            {"DRP_LOCACAO", "Locação"},     {"CL_CODIGO", "Cód. Loc."}, {"CL_NOME", "Locatário"},    {"CL_CODIGO_1", "Cód. Prop."},
            {"CL_NOME_1", "Proprietário"}, {"IM_CODIGO", "Cód. Imóvel"}, {"IM_TIPO", "Tipo"},      {"IM_ENDERECO", "Imóvel"},
            {"VALOR", "Valor"},             {"VALORPAGO", "Valor Pago"}, {"COMISSAO", "Comissão"}};
        // Labels are set after open, when the result's fields can be found; a name that is not
        // there is skipped.
        for (const auto &[nome, rotulo] : rotulos)
            if (ds::Field *campo = sintetica.findField(QString::fromLatin1(nome)))
                campo->setDisplayLabel(QString::fromUtf8(rotulo));
        m_fonteSintetica->setDataSet(&sintetica);
    }
    BtnOK->setEnabled(true);
    BtnImpressao->setEnabled(true);
    BtnImpressaoSintetico->setEnabled(true);
    // Preparar goes off as Gerar comes on, and generating does not turn it on again.
    BtnVisualiza->setEnabled(false);
    PnLegenda->show();
    LblRegistros->setText(Quantidade(m_itens.size()) + QStringLiteral(" registros"));
    PageControl1->setCurrentIndex(2);
    setWindowState(windowState() | Qt::WindowMaximized);
    Dialogos::MessageBox(QStringLiteral("Registros preparados para geração.\n\nPara conclusão do procedimento clique no botão \"Gerar\""),
                         QStringLiteral("Atenção (DIMOB)"), Dialogos::MB_ICONINFORMATION);
}

// Rebuilds the detailed dataset from m_itens. LINHA and CRITICAS are left null, so the rows start
// out black and count as grouped until a file is generated.
void TFrm_Dimob::preencherDetalhada()
{
    ds::MemDataSet &d = *m_detalhada;
    d.disableControls();
    // The guard turns the controls back on even if a field assignment throws; otherwise the grid
    // would stay frozen.
    const auto religar = qScopeGuard([&d] { d.enableControls(); });
    d.emptyDataSet();
    // An empty code becomes null and not 0, so a missing tenant shows as an empty cell.
    auto inteiro = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t.toInt()); };
    for (int i = 0; i < m_itens.size(); ++i) {
        const Item &it = m_itens.at(i);
        d.append();
        // The index is stored as the row's key, so m_itens must not be reordered once this has
        // run.
        d.field(QStringLiteral("ORDEM")).setAsInteger(i);
        d.field(QStringLiteral("DRP_LOCACAO")).setValue(inteiro(it.locacao));
        d.field(QStringLiteral("DRP_TIPO")).setAsString(it.tipo);
        d.field(QStringLiteral("DRP_VALOR")).setAsCurrency(it.valor);
        d.field(QStringLiteral("DRP_VALORPAGO")).setAsCurrency(it.valorPago);
        d.field(QStringLiteral("COMISSAO")).setAsCurrency(it.comissao());
        d.field(QStringLiteral("DRP_MESREF")).setAsString(it.mesRef);
        if (it.dataPagamento.isValid())
            d.field(QStringLiteral("RP_DATAPGTO")).setAsDate(it.dataPagamento);
        if (it.inicioContrato.isValid())
            d.field(QStringLiteral("LO_DATAINICIOCONTR")).setAsDate(it.inicioContrato);
        if (it.taxaAdm)
            d.field(QStringLiteral("LO_TAXAADM")).setAsCurrency(*it.taxaAdm);
        d.field(QStringLiteral("LO_ATIVA")).setAsString(it.especial);
        d.field(QStringLiteral("CL_CODIGO")).setValue(inteiro(it.locatario.codigo));
        d.field(QStringLiteral("CL_NOME")).setAsString(it.locatario.nome);
        d.field(QStringLiteral("CL_CODIGO_1")).setValue(inteiro(it.proprietario.codigo));
        d.field(QStringLiteral("CL_NOME_1")).setAsString(it.proprietario.nome);
        d.field(QStringLiteral("IM_ENDERECO")).setAsString(it.endereco);
        if (it.codigoDimob)
            d.field(QStringLiteral("CI_CODDIMOB")).setAsInteger(*it.codigoDimob);
        d.post();
    }
    d.first();
}

// Asks for confirmation, generates the file and reports the outcome. Items and period are those of
// the last preparation, while the declarant is read from the edits again.
void TFrm_Dimob::BtnOKClick()
{
    // The rows of the synthetic selection serve as the expected number of records, and the count
    // is 0 when that dataset is not open. It leaves out fines, so the real number can be higher.
    const qsizetype m = DMSearch && DMSearch->cds_DIMOB && DMSearch->cds_DIMOB->isActive() ? DMSearch->cds_DIMOB->recordCount() : 0;
    if (Dialogos::MessageBox(QStringLiteral("Foram encontrados ") + Quantidade(m_itens.size()) + QStringLiteral(" registros para geração.\nreferentes a ")
                                 + Quantidade(m) + QStringLiteral(" locações.\n\nConfirma a geração da DIMOB neste instante?"),
                             QStringLiteral("Atenção (Geração DIMOB)"), Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        return;
    MemoCriticas->clear();
    PageControl1->setCurrentIndex(1);
    m_caminho = NomeArquivoDimob(Instalacao::PastaExecutavel(), EdtAno->text(), m_filtro.agencia);
    // A cancelled run leaves the flag set, so it is cleared before each start; otherwise the next
    // run would stop at its first record.
    m_parar = false;
    // At least 1, because a progress bar with both ends at 0 shows a busy indicator in place of
    // progress.
    ProgressBar1->setMaximum(int(std::max<qsizetype>(m, 1)));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    BtnCancelaProcesso->show();
    LblPosicao->show();
    m_detalhada->disableControls();
    // Runs on each way out, exceptions included, so the grid is live again and the progress
    // widgets are gone.
    const auto terminar = qScopeGuard([this] {
        m_detalhada->enableControls();
        ProgressBar1->hide();
        BtnCancelaProcesso->hide();
        LblPosicao->hide();
    });
    const ResultadoGeracao r = GerarArquivoDimob(m_caminho, declarante(), m_itens, m_filtro.periodo, [this, m](int registro) {
        // Delivers the waiting events, among them a click on Cancelar, so m_parar has to be tested
        // after it. Without it the window would not react until the end of the run.
        QApplication::processEvents();
        if (m_parar)
            return false;
        // Held at the maximum because the record count can pass the estimate m; with 12 records
        // and an estimate of 10 the bar stays at 10.
        ProgressBar1->setValue(std::min(registro, ProgressBar1->maximum()));
        LblPosicao->setText(QStringLiteral("Gerando registro %1 de %2").arg(registro).arg(Quantidade(m)));
        return true;
    });
    if (!r.concluido) {
        // Hidden by hand because the guard acts only on return, after the message is closed. The
        // bar and the button were already hidden by the Cancelar click.
        LblPosicao->hide();
        Dialogos::MessageBox(QStringLiteral("Processo encerrado."), QStringLiteral("Atenção (DIMOB)"), Dialogos::MB_ICONINFORMATION);
        return;
    }
    // Must come before the memo is tested: it fills the memo, and an empty memo is what counts as
    // a file without findings.
    gravarResultado(r);
    BtnOK->setEnabled(false);
    const int abaCriticas = 3;
    if (!MemoCriticas->toPlainText().isEmpty()) {
        PageControl1->tabBar()->setTabTextColor(abaCriticas, Qt::red);
        Dialogos::MessageBox(QStringLiteral("Arquivo ") + m_caminho + QStringLiteral(" gerado.\n\nPorém existem registros com inconsistências.\n\n"
                                                                                    "Verifique as críticas, faça o ajuste destes registros e gere novamente."),
                             QStringLiteral("Erro"), Dialogos::MB_ICONERROR);
        return;
    }
    // An invalid colour gives the tab its default colour back, which undoes the red of an earlier
    // run.
    PageControl1->tabBar()->setTabTextColor(abaCriticas, QColor());
    Dialogos::MessageBox(QStringLiteral("Arquivo ") + m_caminho + QStringLiteral(" gerado com sucesso.\n\n"
                                                                                "Você já pode utilizá-lo para importação no programa da Receita Federal - DIMOB."),
                         QStringLiteral("Atenção"), Dialogos::MB_ICONINFORMATION);
    BtnFechar->setText(QStringLiteral("&Fechar"));
}

// Each R02's line and findings on the row that starts its run, found by its
// place in the selection whatever order the grid shows.
void TFrm_Dimob::gravarResultado(const ResultadoGeracao &resultado)
{
    ds::MemDataSet &d = *m_detalhada;
    d.disableControls();
    const auto religar = qScopeGuard([&d] { d.enableControls(); });
    for (const RegistroGerado &g : resultado.registros) {
        // g.item is matched against ORDEM, so it has to be the index in m_itens. A record whose
        // row is not found is skipped.
        if (!d.locate(QStringLiteral("ORDEM"), g.item))
            continue;
        d.edit();
        d.field(QStringLiteral("LINHA")).setAsInteger(g.linha);
        // Left null when there is nothing to report, because the Inconsistentes filter tests for
        // null and would also pick a row holding an empty text.
        if (!g.criticas.isEmpty())
            d.field(QStringLiteral("CRITICAS")).setAsString(g.criticas);
        d.post();
    }
    d.first();
    MemoCriticas->setPlainText(resultado.criticas.join(u'\n'));
}

// Only raises the flag. The run ends when the progress callback next looks at it, so generation
// may still go on for a moment after the click.
void TFrm_Dimob::BtnCancelaProcessoClick()
{
    PnLegenda->hide();
    BtnCancelaProcesso->hide();
    ProgressBar1->hide();
    m_parar = true;
}

void TFrm_Dimob::RGExibirClick(int opcao)
{
    // Indexed by the ids of RGExibir: all, generated, grouped, with findings. Since LINHA is
    // written only on the row that starts a record, a null LINHA marks the other items of that
    // record; before generation it matches all rows.
    static const QStringList filtros{QString(), QStringLiteral("NOT LINHA IS NULL"), QStringLiteral("LINHA IS NULL"),
                                     QStringLiteral("NOT CRITICAS IS NULL")};
    PageControl1->setCurrentIndex(1);
    m_detalhada->setFilter(filtros.value(opcao));
    // Option 0 has an empty filter and switches filtering off as well.
    m_detalhada->setFiltered(opcao > 0);
}

void TFrm_Dimob::BtnImpressaoClick()
{
    // The report works on the same dataset as the grid, so repainting is off while it does.
    GridDIMOB->setUpdatesEnabled(false);
    const auto religar = qScopeGuard([this] { GridDIMOB->setUpdatesEnabled(true); });
    // The report lives on the stack and is destroyed before the guard restores the updates, as it
    // was declared later. Visualizar therefore has to be finished with it when it returns.
    TFrm_RelDIMOB relatorio(this, m_dm, *m_detalhada);
    relatorio.Visualizar(this);
}

void TFrm_Dimob::BtnImpressaoSinteticoClick()
{
    // Without an open synthetic dataset there is nothing to print, and the click has no effect.
    if (!DMSearch || !DMSearch->cds_DIMOB || !DMSearch->cds_DIMOB->isActive())
        return;
    DBGrid1->setUpdatesEnabled(false);
    const auto religar = qScopeGuard([this] { DBGrid1->setUpdatesEnabled(true); });
    TFrm_RelDIMOBSintetico relatorio(this, m_dm, *DMSearch->cds_DIMOB);
    relatorio.Visualizar(this);
}
