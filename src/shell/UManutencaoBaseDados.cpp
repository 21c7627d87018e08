/*
 * Gathers the upkeep of the database in one tabbed dialog: editing tables, running SQL, changing
 * the settings row, correcting data and copying or migrating files. The constructor builds the
 * tabs first, then fills their lists from the catalogue and opens a table. The table grid shows
 * m_linhas, a client data set fed through m_provedor and m_consulta, and AbrirTabela replaces the
 * three together. Corrections and migrations are done by functions of the manutencao namespace,
 * which report their steps through callbacks into labels and the progress bar. Grid edits are
 * applied when another table is opened or the window closes, settings only when it closes.
 */
#include "shell/UManutencaoBaseDados.h"

#include "common/data/UDM.h"
#include "common/library/ArquivosIni.h"
#include "common/library/Instalacao.h"
#include "platform/core/Digitos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"
#include "shell/ManutencaoBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Sucesso = QStringLiteral("PROCEDIMENTO FINALIZADO COM SUCESSO!");

// Errors of a click reach the application's handler; what was done before
// them stays as the routine left it.
template<class F>
void Protegido(F &&f)
{
    // An exception ends the rest of the passed function, so a success message placed last in it
    // appears only when the work before it went through.
    try {
        f();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

// Returns the first column of a query as a list. The default table is a null QString and leaves
// the parameter unbound, which suits statements without :PTabela. The values are trimmed because
// Firebird pads its catalogue names with blanks.
QStringList Coluna(const QSqlDatabase &db, const QString &sql, const QString &tabela = {})
{
    SqlQuery q(db);
    q.setSql(sql);
    if (!tabela.isNull())
        q.setParam(QStringLiteral("PTabela"), tabela);
    q.open();
    QStringList valores;
    for (; !q.eof(); q.next())
        valores.append(q.value(0).toString().trimmed());
    return valores;
}

QPushButton *Botao(const QString &texto, QWidget *pai)
{
    // Without auto-default, Enter in one of the dialog's text boxes cannot start a correction or a
    // migration.
    auto *b = new QPushButton(texto, pai);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrm_ManutencaoBaseDados::TFrm_ManutencaoBaseDados(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_linhas(nullptr)
    , m_fonteLinhas(new ds::DataSource(this))
    , m_fonteConfiguracoes(new ds::DataSource(&dm.cds_configuracoes, this))
{
    setObjectName(QStringLiteral("Frm_ManutencaoBaseDados"));
    setWindowTitle(QStringLiteral("VOZIDORA - Manutenção"));
    auto *titulo = new QLabel(QStringLiteral("Manutenção da Base de Dados"), this);
    titulo->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    auto *subtitulo = new QLabel(QStringLiteral("Sistema Velq"), this);

    // The settings set belongs to the data module and may already be open. It has to be open for
    // the fields of the settings tab and for the template names that Button6Click reads.
    if (!dm.cds_configuracoes.isActive())
        dm.cds_configuracoes.open();
    PageControl1 = new QTabWidget(this);
    // The CriarAba methods create the lists, labels and grid that the rest of the constructor
    // fills, so they run before AbrirTabela and AbrirCampos.
    PageControl1->addTab(CriarAbaTabelas(), QStringLiteral("Tabelas"));
    PageControl1->addTab(CriarAbaSql(), QStringLiteral("SQL"));
    PageControl1->addTab(CriarAbaConfiguracoes(), QStringLiteral("Configurações"));
    PageControl1->addTab(CriarAbaCorrecoes(), QStringLiteral("Correções"));
    PageControl1->addTab(CriarAbaMigracao(), QStringLiteral("Migração para o BD"));
    PageControl1->addTab(CriarAbaFotos(), QStringLiteral("Fotos para Site"));
    // The button sits in the footer, outside the tabs, and starts hidden because the first tab is
    // not the SQL one. It exists before the signal is connected, since the handler uses it at
    // every tab change. The tab is recognised by its caption, so renaming "SQL" has to be done in
    // both places.
    BtnExecutar = Botao(QStringLiteral("Executar"), this);
    BtnExecutar->hide();
    connect(BtnExecutar, &QPushButton::clicked, this, &TFrm_ManutencaoBaseDados::BtnExecutarClick);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int aba) { BtnExecutar->setVisible(PageControl1->tabText(aba) == QLatin1String("SQL")); });

    // A relation with no view definition is a table, and a system flag of 0 or null marks it as a
    // user's; views and the catalogue's own tables are therefore not listed.
    const QStringList tabelas = Coluna(dm.SQLConnect(), QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL "
                                                                       "AND (RDB$SYSTEM_FLAG = 0 OR RDB$SYSTEM_FLAG IS NULL) "
                                                                       "ORDER BY RDB$RELATION_NAME"));
    // Both lists are filled before a table is opened, because AbrirTabela looks for the name in
    // LstTabelas to select it there.
    LstTabelas->addItems(tabelas);
    LstTabelasSql->addItems(tabelas);
    AbrirTabela(QStringLiteral("CIDADES"));
    if (!tabelas.isEmpty()) {
        // Selecting a row in code does not emit itemClicked, so the fields of the first table have
        // to be loaded explicitly.
        LstTabelasSql->setCurrentRow(0);
        AbrirCampos(tabelas.constFirst());
    }

    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(BtnExecutar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(subtitulo);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(rodape);
    resize(860, 600);
}

TFrm_ManutencaoBaseDados::~TFrm_ManutencaoBaseDados()
{
    // The data source is a child object and is destroyed only after this body, so it must let go
    // of the rows before they are deleted. The provider and its query are members, destroyed after
    // the body too, so the rows go before what feeds them.
    m_fonteLinhas->setDataSet(nullptr);
    delete m_linhas;
}

QWidget *TFrm_ManutencaoBaseDados::CriarAbaTabelas()
{
    auto *aba = new QWidget(this);
    LstTabelas = new QListWidget(aba);
    LstTabelas->setMaximumWidth(240);
    LblTabela = new QLabel(aba);
    LblTabela->setStyleSheet(QStringLiteral("font-weight: bold;"));
    DBGrid1 = new ds::DbGrid(aba);
    DBGrid1->setDataSource(m_fonteLinhas);
    LblRegistro = new QLabel(aba);
    LblQuantidade = new QLabel(aba);
    // itemClicked comes only from the mouse, so the setCurrentItem call in AbrirTabela does not
    // open the table a second time.
    connect(LstTabelas, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        Protegido([&] { AbrirTabela(item->text()); });
    });
    // Moving through the rows and changing the data both refresh the two counters below the grid.
    connect(m_fonteLinhas, &ds::DataSource::scrolled, this, &TFrm_ManutencaoBaseDados::AtualizarContagem);
    connect(m_fonteLinhas, &ds::DataSource::dataSetChanged, this, &TFrm_ManutencaoBaseDados::AtualizarContagem);

    auto *contagem = new QHBoxLayout;
    contagem->addWidget(LblRegistro);
    contagem->addStretch();
    contagem->addWidget(LblQuantidade);
    auto *direita = new QVBoxLayout;
    direita->addWidget(LblTabela);
    direita->addWidget(DBGrid1, 1);
    direita->addLayout(contagem);
    auto *layout = new QHBoxLayout(aba);
    layout->addWidget(LstTabelas);
    layout->addLayout(direita, 1);
    return aba;
}

QWidget *TFrm_ManutencaoBaseDados::CriarAbaSql()
{
    auto *aba = new QWidget(this);
    LstTabelasSql = new QListWidget(aba);
    LstCampos = new QListWidget(aba);
    BtnTabela = Botao(QStringLiteral("Tabela >>"), aba);
    BtnCampo = Botao(QStringLiteral("Campo >>"), aba);
    MemoSql = new QPlainTextEdit(aba);
    MemoSql->setPlaceholderText(QStringLiteral("Script SQL"));
    // One click on a table loads its fields. A double click also counts as a click, so it loads
    // the fields and adds the name to the script.
    connect(LstTabelasSql, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        Protegido([&] { AbrirCampos(item->text()); });
    });
    // The button and the double click share one handler. Without a current item nothing is added,
    // which matters for the button.
    const auto tabela = [this] {
        if (LstTabelasSql->currentItem())
            AcrescentarLinha(LstTabelasSql->currentItem()->text());
    };
    const auto campo = [this] {
        if (LstCampos->currentItem())
            AcrescentarLinha(LstCampos->currentItem()->text());
    };
    connect(BtnTabela, &QPushButton::clicked, this, tabela);
    connect(LstTabelasSql, &QListWidget::itemDoubleClicked, this, tabela);
    connect(BtnCampo, &QPushButton::clicked, this, campo);
    connect(LstCampos, &QListWidget::itemDoubleClicked, this, campo);

    auto *listas = new QGridLayout;
    listas->addWidget(new QLabel(QStringLiteral("Tabelas"), aba), 0, 0);
    listas->addWidget(LstTabelasSql, 1, 0);
    listas->addWidget(BtnTabela, 2, 0);
    listas->addWidget(new QLabel(QStringLiteral("Campos"), aba), 0, 1);
    listas->addWidget(LstCampos, 1, 1);
    listas->addWidget(BtnCampo, 2, 1);
    auto *layout = new QVBoxLayout(aba);
    layout->addLayout(listas, 1);
    layout->addWidget(new QLabel(QStringLiteral("Script SQL"), aba));
    layout->addWidget(MemoSql, 1);
    return aba;
}

QWidget *TFrm_ManutencaoBaseDados::CriarAbaConfiguracoes()
{
    auto *aba = new QWidget(this);
    ChkOutrosRamos = new QCheckBox(QStringLiteral("Usar o Velquora para Outros Ramos"), aba);
    EdtNomeRamo = new QLineEdit(aba);
    EdtNomeRamoPlural = new QLineEdit(aba);
    // The three widgets edit the data module's shared settings row directly. What is typed here is
    // posted and sent to the database in done(), not when the tab is left.
    ds::FieldBinding::ligar(ChkOutrosRamos, m_fonteConfiguracoes, QStringLiteral("CF_OUTROSRAMOS"));
    ds::FieldBinding::ligar(EdtNomeRamo, m_fonteConfiguracoes, QStringLiteral("CF_OUTROSRAMOS_NOME"));
    ds::FieldBinding::ligar(EdtNomeRamoPlural, m_fonteConfiguracoes, QStringLiteral("CF_OUTROSRAMOS_NOMEPLURAL"));
    auto *box = new QLabel(QStringLiteral("BOX"), aba);
    box->setStyleSheet(QStringLiteral("color: gray;"));
    auto *layout = new QGridLayout(aba);
    layout->addWidget(ChkOutrosRamos, 0, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Nome para exibição"), aba), 1, 0);
    layout->addWidget(EdtNomeRamo, 1, 1);
    layout->addWidget(box, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Nome para exibição (Plural)"), aba), 2, 0);
    layout->addWidget(EdtNomeRamoPlural, 2, 1);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);
    return aba;
}

QWidget *TFrm_ManutencaoBaseDados::CriarAbaCorrecoes()
{
    auto *aba = new QWidget(this);
    BtnAtualizaSeqVendas = Botao(QStringLiteral("Atualizar Sequencial Vendas"), aba);
    connect(BtnAtualizaSeqVendas, &QPushButton::clicked, this, &TFrm_ManutencaoBaseDados::BtnAtualizaSeqVendasClick);

    auto *ceps = new QGroupBox(QStringLiteral("Cadastro Imóveis - Ajustar CEPs "), aba);
    EdtCep = new QLineEdit(ceps);
    // Eight digits are a complete CEP. Fewer can be typed, and Button1Click decides whether that
    // is enough for the chosen mode.
    EdtCep->setMaxLength(8);
    EdtCep->setMaximumWidth(100);
    auto *modos = new QGroupBox(QStringLiteral("CEPS"), ceps);
    // Both buttons have the group box as parent, which makes them exclude each other. One is
    // checked from the start, so Button1Click can treat "not Trocar" as Adicionar.
    RbTrocarCep = new QRadioButton(QStringLiteral("Trocar pelo CEP"), modos);
    RbAdicionarCep = new QRadioButton(QStringLiteral("Adicionar no final do CEP"), modos);
    RbTrocarCep->setChecked(true);
    auto *layoutModos = new QVBoxLayout(modos);
    layoutModos->addWidget(RbTrocarCep);
    layoutModos->addWidget(RbAdicionarCep);
    Button1 = Botao(QStringLiteral("Atualizar CEPs"), ceps);
    // This label is also where BtnAtualizaSeqVendasClick writes its steps.
    LblCeps = new QLabel(ceps);
    connect(Button1, &QPushButton::clicked, this, &TFrm_ManutencaoBaseDados::Button1Click);
    auto *layoutCeps = new QGridLayout(ceps);
    layoutCeps->addWidget(new QLabel(QStringLiteral("CEP"), ceps), 0, 0);
    layoutCeps->addWidget(EdtCep, 0, 1, Qt::AlignLeft);
    layoutCeps->addWidget(modos, 1, 0, 1, 2);
    layoutCeps->addWidget(Button1, 2, 0, 1, 2);
    layoutCeps->addWidget(LblCeps, 3, 0, 1, 2);
    layoutCeps->setColumnStretch(1, 1);

    Button3 = Botao(QStringLiteral("Atualizar Agência dos interessados"), aba);
    connect(Button3, &QPushButton::clicked, this, &TFrm_ManutencaoBaseDados::Button3Click);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(BtnAtualizaSeqVendas);
    layout->addWidget(ceps);
    layout->addWidget(Button3);
    layout->addStretch();
    return aba;
}

QWidget *TFrm_ManutencaoBaseDados::CriarAbaMigracao()
{
    auto *aba = new QWidget(this);
    // The three migrations share this label and bar through ProgressoMigracao, so each run
    // overwrites what the one before it left.
    LblPasso = new QLabel(aba);
    ProgressBar1 = new QProgressBar(aba);
    Button4 = Botao(QStringLiteral("PASSAR FOTOS PARA O BD"), aba);
    Button5 = Botao(QStringLiteral("PASSAR ANEXOS PARA O BD"), aba);
    Button6 = Botao(QStringLiteral("PASSAR DOCUMENTOS PARA O BD"), aba);
    connect(Button4, &QPushButton::clicked, this, &TFrm_ManutencaoBaseDados::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFrm_ManutencaoBaseDados::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TFrm_ManutencaoBaseDados::Button6Click);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(LblPasso);
    layout->addWidget(ProgressBar1);
    for (QPushButton *b : {Button4, Button5, Button6})
        layout->addWidget(b);
    layout->addStretch();
    return aba;
}

QWidget *TFrm_ManutencaoBaseDados::CriarAbaFotos()
{
    auto *aba = new QWidget(this);
    auto *explicacao = new QLabel(QStringLiteral("As fotos da pasta Fotos serão copiadas para a pasta Fotos\\Site "
                                                 "no padrão certo para upload para a hospedagem do site."),
                                  aba);
    // The explanation is longer than the other texts and wraps, so it does not force the dialog to
    // its full width.
    explicacao->setWordWrap(true);
    BtnFotos = Botao(QStringLiteral("Iniciar"), aba);
    LblFotos = new QLabel(aba);
    connect(BtnFotos, &QPushButton::clicked, this, &TFrm_ManutencaoBaseDados::BtnFotosClick);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(explicacao);
    layout->addWidget(BtnFotos);
    layout->addWidget(LblFotos);
    layout->addStretch();
    return aba;
}

void TFrm_ManutencaoBaseDados::AplicarLinhas()
{
    // Sends the pending edits of the open table to the database. There is nothing to do before the
    // first table has been opened.
    if (!m_linhas || !m_linhas->isActive())
        return;
    // A row still being edited or inserted is posted first; otherwise it would not be among the
    // changes counted and applied next.
    if (m_linhas->state() == ds::DataSetState::Edit || m_linhas->state() == ds::DataSetState::Insert)
        m_linhas->post();
    // applyUpdates is told to tolerate no error and returns how many there were. The exception
    // stops the caller, so AbrirTabela keeps the old table on screen and done() keeps the window
    // open. LblTabela still holds the name of the table concerned, as AbrirTabela changes it only
    // later.
    if (m_linhas->changeCount() > 0 && m_linhas->applyUpdates(0) > 0)
        throw std::runtime_error(QStringLiteral("Alterações da tabela %1 não aplicadas.").arg(LblTabela->text()).toStdString());
}

void TFrm_ManutencaoBaseDados::AbrirTabela(const QString &tabela)
{
    // Edits of the present table are saved before anything is replaced; if that fails, the new
    // table is not opened.
    AplicarLinhas();
    const QSqlDatabase db = m_dm.SQLConnect();
    // The name comes from the catalogue; quoted, it is taken as it is.
    const QString nome = QLatin1Char('"') + QString(tabela).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    // The new query, provider and rows are built in local variables. If opening the table or
    // reading its key throws, the members are untouched and the grid goes on showing the table it
    // had.
    auto consulta = std::make_unique<SqlQuery>(db);
    consulta->setSql(QStringLiteral("select * from ") + nome);
    // The provider matches the columns' origin with the catalogue's own name.
    auto provedor = std::make_unique<ds::Provider>(consulta.get(), tabela);
    auto *linhas = new ds::ClientDataSet;
    linhas->setProvider(provedor.get());
    linhas->open();
    // Lists the columns of the primary key, one per index segment. A key over two columns gives
    // two names, a table without a key gives an empty list.
    const QStringList chave = Coluna(db, QStringLiteral("SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
                                                        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                                        "WHERE C.RDB$RELATION_NAME = :PTabela AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                                     tabela);
    // With a primary key a changed row is found again by the key alone, so the columns are marked
    // as key below. Without one, all columns have to identify the row, and the loop marks nothing.
    provedor->setUpdateMode(chave.isEmpty() ? ds::Provider::UpdateMode::WhereAll : ds::Provider::UpdateMode::KeyOnly);
    for (const QString &campo : chave)
        linhas->field(campo).setProviderFlags(linhas->field(campo).providerFlags() | ds::ProviderFlag::InKey);

    // The order matters: the source is moved to the new rows before the old ones are deleted, and
    // the old rows go before their provider and query. The provider was given a plain pointer to
    // the query, so the old provider is released before the old query.
    m_fonteLinhas->setDataSet(linhas);
    delete m_linhas;
    m_linhas = linhas;
    m_provedor = std::move(provedor);
    m_consulta = std::move(consulta);
    LblTabela->setText(tabela);
    // Needed when the table is opened by code, as the constructor does with CIDADES; after a click
    // the item is already current. A name missing from the list leaves the selection alone.
    if (const auto itens = LstTabelas->findItems(tabela, Qt::MatchExactly); !itens.isEmpty())
        LstTabelas->setCurrentItem(itens.constFirst());
    // A signal raised while the source was switched would still have counted the old rows, because
    // m_linhas changed only afterwards. This call shows the new numbers.
    AtualizarContagem();
}

void TFrm_ManutencaoBaseDados::AtualizarContagem()
{
    // The data source can signal before any table is open, so a missing or closed set is shown as
    // record 0 of 0.
    const bool aberto = m_linhas && m_linhas->isActive();
    LblRegistro->setText(QStringLiteral("Registro: ") + QString::number(aberto ? m_linhas->recNo() : 0));
    LblQuantidade->setText(QStringLiteral("Quantidade: ") + QString::number(aberto ? m_linhas->recordCount() : 0));
}

void TFrm_ManutencaoBaseDados::AbrirCampos(const QString &tabela)
{
    // The list is emptied before the query runs, so after an error it is empty rather than showing
    // the fields of another table.
    LstCampos->clear();
    LstCampos->addItems(Coluna(m_dm.SQLConnect(),
                               QStringLiteral("select rdb$field_name from rdb$relation_fields where rdb$relation_name = :PTabela"),
                               tabela));
}

void TFrm_ManutencaoBaseDados::AcrescentarLinha(const QString &texto)
{
    // The name goes on a line of its own at the end of the script, wherever the cursor is.
    MemoSql->appendPlainText(texto);
}

void TFrm_ManutencaoBaseDados::BtnExecutarClick()
{
    Protegido([&] {
        // The whole text of the box is handed over as one statement, with no splitting at
        // semicolons here. It is executed, not opened, so rows of a select would not be shown.
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(MemoSql->toPlainText());
        q.execSql();
        Dialogos::MessageBox(QStringLiteral("Script executada com sucesso."), QStringLiteral("Atenção"), Dialogos::MB_ICONINFORMATION);
    });
}

void TFrm_ManutencaoBaseDados::BtnAtualizaSeqVendasClick()
{
    manutencao::ResultadoCorrecao r;
    // A database error gets its own message instead of going through Protegido, and the early
    // return keeps the success text with its count from appearing.
    try {
        r = manutencao::AtualizarSequencialVendas(m_dm.SQLConnect(), {[this](const QString &t) { LblCeps->setText(t); }});
    } catch (const ErroBanco &) {
        Dialogos::ShowMessage(QStringLiteral("Não Foi possível atualizar a sequencia das vendas!"));
        return;
    }
    Dialogos::ShowMessage(QStringLiteral("Sequencial Atualizado com Sucesso.\r\rForam Atualizadas %1 Vendas.").arg(r.atualizados));
}

void TFrm_ManutencaoBaseDados::Button1Click()
{
    // The rules depend on the mode: "010" is refused when replacing, which needs all eight digits,
    // but accepted when adding to the end. An empty entry or one with a hyphen is refused in both.
    const QString cep = EdtCep->text().trimmed();
    if (cep.isEmpty() || !SoDigitos(cep)) {
        Dialogos::ShowMessage(QStringLiteral("Por favor, digite apenas números!"));
        return;
    }
    if (RbTrocarCep->isChecked() && cep.size() != 8) {
        Dialogos::ShowMessage(QStringLiteral("Por favor, digite o CEP completo, com 8 números!"));
        return;
    }
    Protegido([&] {
        // The callback paints each step while the loop is still running. User input is held back
        // until later, so a second click cannot start the correction inside itself.
        manutencao::AjustarCeps(m_dm.SQLConnect(), cep, RbTrocarCep->isChecked() ? manutencao::ModoCep::Trocar : manutencao::ModoCep::Adicionar,
                                {[this](const QString &t) {
                                     LblCeps->setText(t);
                                     QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                 }});
        Dialogos::ShowMessage(QStringLiteral("CEPs ATUALIZADOS COM SUCESSO!"));
    });
}

void TFrm_ManutencaoBaseDados::Button3Click()
{
    // No step is reported during this correction; the message at the end is the only sign that it
    // has finished.
    Protegido([&] {
        manutencao::AtualizarAgenciaInteressados(m_dm.SQLConnect());
        Dialogos::ShowMessage(QStringLiteral("CLIENTES INTERESSADOS VINCULADOS COM SUCESSO COM SUAS RESPECTIVAS AGÊNCIAS!!!"));
    });
}

namespace {

manutencao::PastasMigracao Pastas(const TDM &dm)
{
    // The data folder and the executable's folder are taken as they are, while the three file
    // folders get the server's name and a colon in front: server "srv" and path "/dados/fotos"
    // give "srv:/dados/fotos". They are put together at each click, from the values the data
    // module has then.
    manutencao::PastasMigracao p;
    PastaSistema(QString(), p.dados);
    p.executavel = Instalacao::PastaExecutavel();
    const QString servidor = dm.Servidor + QLatin1Char(':');
    p.fotos = servidor + dm.CaminhoFotos;
    p.arquivos = servidor + dm.CaminhoArquivos;
    p.documentos = servidor + dm.CaminhoDocumentos;
    return p;
}

} // namespace

manutencao::Progresso TFrm_ManutencaoBaseDados::ProgressoMigracao()
{
    // Returns two callbacks, one for the text of the step and one for position and total. Both
    // hold this window, so they must not be kept after the migration returns.
    return {[this](const QString &t) { LblPasso->setText(t); },
            [this](int posicao, int total) {
                // The maximum is set before the value because QProgressBar ignores a value outside
                // its range: with the bar still at its default of 100, position 150 of 200 would
                // be dropped. Processing events then repaints the bar while clicks stay queued.
                ProgressBar1->setMaximum(total);
                ProgressBar1->setValue(posicao);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }};
}

void TFrm_ManutencaoBaseDados::Button4Click()
{
    // The three migration buttons work alike: folders and progress are made for this run, and the
    // success text follows only if nothing was thrown.
    Protegido([&] {
        manutencao::MigrarFotos(m_dm.SQLConnect(), Pastas(m_dm), ProgressoMigracao());
        Dialogos::ShowMessage(Sucesso);
    });
}

void TFrm_ManutencaoBaseDados::Button5Click()
{
    Protegido([&] {
        manutencao::MigrarAnexos(m_dm.SQLConnect(), Pastas(m_dm), ProgressoMigracao());
        Dialogos::ShowMessage(Sucesso);
    });
}

void TFrm_ManutencaoBaseDados::Button6Click()
{
    Protegido([&] {
        // Reads a setting from the row as it stands in memory, so a template name comes from the
        // data module's open set and not from a new query. The two vistoria templates are needed
        // by this migration only.
        const auto cf = [this](const char *campo) { return m_dm.cds_configuracoes.field(QString::fromLatin1(campo)).asString(); };
        manutencao::MigrarDocumentos(m_dm.SQLConnect(), Pastas(m_dm), cf("CF_MODELOVISTORIA"), cf("CF_MODELOVISTORIASAIDA"),
                                     ProgressoMigracao());
        Dialogos::ShowMessage(Sucesso);
    });
}

void TFrm_ManutencaoBaseDados::BtnFotosClick()
{
    QDir().mkpath(QDir(Instalacao::PastaExecutavel()).filePath(QStringLiteral("Fotos/Site")));
    QString fotos;
    PastaSistema(QStringLiteral("Fotos"), fotos);
    const manutencao::ResultadoCopia r = manutencao::CopiarFotosSite(
        fotos, QDir(fotos).filePath(QStringLiteral("Site")), {[this](const QString &t) {
            // Each step is painted at once, as the copy runs in the window's own thread and would
            // otherwise show nothing until the end.
            LblFotos->setText(t);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }});
    // Replaces the text of the last step with the number of photos copied.
    LblFotos->setText(QStringLiteral("Processo Concluido. %1 fotos copiadas.").arg(r.copiadas));
}

void TFrm_ManutencaoBaseDados::done(int resultado)
{
    // Accepting, rejecting and closing the window all arrive here, so returning without calling
    // the base class keeps it open. The first check demands both display names when the option for
    // other lines of business is ticked; names of blanks only count as missing.
    auto &cf = m_dm.cds_configuracoes;
    if (ChkOutrosRamos->isChecked() && (EdtNomeRamo->text().trimmed().isEmpty() || EdtNomeRamoPlural->text().trimmed().isEmpty())) {
        Dialogos::MessageBox(QStringLiteral("Por favor, informe o nome para exibição do ramo corretamente."), QStringLiteral("Atenção"),
                             Dialogos::MB_ICONERROR);
        return;
    }
    // Stays false if anything in the block throws, so an error and a refused update both leave the
    // window open with the edits still there.
    bool aplicado = false;
    Protegido([&] {
        // The grid's rows go first: if AplicarLinhas throws, the settings have been posted in
        // memory but not yet sent to the database.
        if (cf.state() == ds::DataSetState::Edit)
            cf.post();
        AplicarLinhas();
        // The settings row is applied by the window that edits it.
        aplicado = cf.applyUpdates(0) == 0;
    });
    if (!aplicado)
        return;
    // Every window reads the settings row: it is read again, not left closed.
    cf.close();
    cf.open();
    QDialog::done(resultado);
}
