/*
 * Shows the archived prospects and lets the user search, restore or permanently delete them. The
 * base window supplies the list, the search box and the agency combo; abrirLista rebuilds the
 * list's statement from the broker, agency and search conditions whenever one of its callers asks.
 * Moving to another row refreshes the record page through mostrarRegistro, which in turn has
 * abrirSubAba load the list of the visible inner tab. The record is read-only apart from adding a
 * broker. The child lists belong to the window, and m_abertasDe remembers which prospect each
 * inner list was opened for.
 */
#include "prospects/UArq_Interessados.h"

#include "clients/ControlesCliente.h"
#include "common/data/BancoPrincipal.h"
#include "common/data/UDM.h"
#include "common/forms/ConsultaCorretores.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/PassosCadastro.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/EsperaTrava.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "common/forms/FuncoesDataSet.h"
#include "prospects/FichaInteressado.h"
#include "prospects/GradesInteressados.h"
#include "prospects/JanelasInteressados.h"
#include "prospects/OperacoesInteressados.h"
#include "prospects/RegrasInteressados.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString CodigoInteressado = QStringLiteral("IN_CODIGO");

// The list's columns.
const QStringList ColunasLista = QStringLiteral("SITUACAO;INTERESSE;IN_CODIGO;IN_NOME;IN_FONE;IN_CELULAR;IN_VALOR_MIN;IN_VALOR_MAX;"
                                                "IN_ENDERECO;IN_RG;IN_CPF;IN_CONTATO;IN_TRABALHO;IN_DATA;IN_QUANT_QUARTOS;IN_TIPO_CC;"
                                                "IN_TIPO_CR;IN_TIPO_AP;IN_TIPO_LJ;IN_TIPO_SL;IN_TIPO_GL;IN_TIPO_TR;IN_TIPO_OU;IN_OBS")
                                     .split(u';');

} // namespace

TFrm_Arq_Interessados::TFrm_Arq_Interessados(TDM &dm, QWidget *owner)
    : TFrm_Arq_Pai(owner,
                   CreateDataSetAgencia(dm.cds_arqinteressados.dst(), QStringLiteral("S"),
                                        DireitosUsuario::Flag(QStringLiteral("US_AGENCIA")).trimmed(),
                                        DireitosUsuario::Flag(QStringLiteral("US_GERENTE_AGENCIA")).trimmed()),
                   dm.cds_arqinteressados, QStringLiteral("Frm_Arq_Interessados"), CodigoInteressado,
                   QStringLiteral("US_OPARQMORTOINTERESSADOS"))
    , m_dm(dm)
    , m_corretores(ListaInteressados(this, "cds_arqinteressadocorretores", "INTERESSADOCORRETORES"))
    , m_atendimentos(ListaInteressados(this, "cds_arqatendimentos", "ATENDIMENTOS"))
    , m_selecionados(ListaInteressados(this, "cds_arqinteressadoimoveis", "INTERESSADOIMOVEIS"))
    , m_log(ListaInteressados(this, "cds_arqinteressadolog", "INTERESSADOLOG"))
    , m_indicados(ListaInteressados(this, "cds_arqimoveisint", "IMOVEIS"))
{
    setWindowTitle(QStringLiteral("INTERESSADOS - Arquivo Morto"));
    LblTitulo->setText(QStringLiteral("Interessados - Arquivo Morto"));
    DBGridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The base window's report button is reused under another name. Its existing click connections
    // are removed first, otherwise they would run along with BtnRelacaoClick.
    BtnRelacao = BtnRelatorio;
    BtnRelacao->setText(QStringLiteral("&Relação"));
    BtnRelacao->show();
    disconnect(BtnRelacao, &QPushButton::clicked, nullptr, nullptr);
    connect(BtnRelacao, &QPushButton::clicked, this, Seguro([this] { BtnRelacaoClick(); }));

    // abrirSubAba reopens this list and the selected properties with the text set here, filling in
    // the parameter by name. A parameter renamed in the statement must be renamed there as well.
    // The brokers' list gets its statement in abrirSubAba instead.
    m_atendimentos->setCommandText(QStringLiteral("select ATD.*, TC.TC_DESCRICAO from ATENDIMENTOS ATD left outer join TIPOCONTATO TC "
                                                  "on TC.TC_CODIGO = ATD.AT_TIPOCONTATO where ATD.AT_INTERESSADO = :PAT_INTERESSADO "
                                                  "order by ATD.AT_DATA, ATD.AT_HORA"));
    // The registry's own statement: the same columns under the same grid.
    m_selecionados->setCommandText(dm.cds_interessadoimoveis.commandText());
    m_log->setCommandText(QStringLiteral("select * from INTERESSADOLOG where IG_INTERESSADO = :PIG_INTERESSADO order by IG_DATA, IG_HORA"));

    // Has to run before the connections below, since it creates PageControl2 and the boxes that
    // mostrarRegistro fills.
    montarCadastro();
    TSIndicados = new QWidget;
    auto *vi = new QVBoxLayout(TSIndicados);
    LblIndicados = new QLabel(TSIndicados);
    LblIndicados->setObjectName(QStringLiteral("LblIndicados"));
    vi->addWidget(LblIndicados);
    vi->addWidget(GradeInteressados(TSIndicados, *m_indicados, new ds::DataSource(m_indicados.get(), this),
                                    {{"IM_CODIGO", "Imóvel"}, {"IM_ENDERECO", "Endereço"}, {"BA_NOME", "Bairro"}, {"CI_NOME", "Cidade"}}));
    PageControl1->addTab(TSIndicados, QStringLiteral("Imóveis Indicados"));
    TSLog = AdicionarAbaLista(QStringLiteral("LOG Transferências"), *m_log, QStringLiteral("PIG_INTERESSADO"),
                              {"IG_DATA", "IG_HORA", "IG_USUARIO", "IG_DESCRICAO"});
    // The matching properties are searched for when their tab is opened, not on each row of the
    // list. Returning to the record tab refreshes it, because row changes made while another tab
    // was showing were skipped.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSIndicados)
            Seguro([this] { TSIndicadosShow(); })();
        if (PageControl1->currentWidget() == TSCadastro)
            mostrarRegistro();
    });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] { abrirSubAba(); });
    // While the list is in front, scrolling through it costs no record queries; the tab handler
    // above catches up when the record is opened.
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(DtSrc, sinal, this, [this] {
            if (PageControl1->currentWidget() == TSCadastro)
                mostrarRegistro();
        });
    const auto colunas = [this] {
        TitularColunasInteressados(m_dm.cds_arqinteressados);
        MostrarSoColunas(ColunasLista);
    };
    // Titles and visible columns are applied again after each reset of the grid's model, so they
    // do not depend on a single opening of the list.
    connect(DBGridLista->modelo(), &QAbstractItemModel::modelReset, this, colunas);
}

TFrm_Arq_Interessados::~TFrm_Arq_Interessados() = default;

// Reads the manager box at each call, so ticking it takes effect the next time the list is opened.
bool TFrm_Arq_Interessados::doCorretor() const
{
    return DireitosUsuario::Flag(QStringLiteral("US_USUARIOECORRETOR")) == u"S" && !cbBottomGerente->isChecked();
}

// A broker user's list holds only their own prospects from the start.
void TFrm_Arq_Interessados::FormShow()
{
    TFrm_Arq_Pai::FormShow();
    if (!controle().emBranco())
        abrirLista({});
}

// Conditions are added one by one to the base statement while their parameters gather in one list,
// and the order clause goes on last so that the conditions come before it. An empty text lists
// everything the broker and agency conditions let through.
void TFrm_Arq_Interessados::abrirLista(const QString &texto)
{
    ControleCadastro &c = controle();
    QString sql = SqlArquivoInteressados(doCorretor());
    QList<std::pair<QString, QVariant>> parametros;
    // Bound under the same test that chose the statement, because only the broker's version has
    // this parameter.
    if (doCorretor())
        parametros.append({ParametroCorretorInteressados, DireitosUsuario::Flag(QStringLiteral("US_CORRETOR")).trimmed().toInt()});
    QString rotulo;
    // The combo counts only while its panel is visible. The column is written with the alias IR,
    // as in this list's statement.
    if (pnAgenciaBottom->isVisible()) {
        const CondicaoAgencia agencia = CondicaoAgenciaInteressados(cbAgenciaNome->currentIndex(), cbAgenciaNome->currentData(),
                                                                    cbAgenciaNome->currentText(), QStringLiteral("IR.IN_AGENCIA"));
        if (!agencia.condicao.isEmpty()) {
            sql = ControleCadastro::ComCondicao(sql, agencia.condicao);
            parametros += agencia.parametros;
            rotulo = agencia.descricao;
        }
    }
    // With the agency entry "CENTRO" and the text "ana", the label becomes "Agência igual a CENTRO
    // / Nome Contém ana".
    if (!texto.trimmed().isEmpty()) {
        const PesquisaRapida p = Pesquisas(texto).constFirst();
        sql = ControleCadastro::ComCondicao(sql, p.condicao);
        parametros += p.parametros;
        rotulo += p.descricao;
    }
    SqlQuery &query = c.fonte();
    // The data set is closed before the text of its source query is replaced.
    c.dados().close();
    try {
        query.close();
        query.setSql(sql + QStringLiteral(" order by IR.IN_NOME"));
        for (const auto &[nome, valor] : parametros)
            query.setParam(nome, valor);
        c.dados().open();
    } catch (const std::exception &erro) {
        // On failure the label and the filter state keep their former values, since they are
        // updated only after the list has opened.
        c.reportarErroFiltro(erro, {});
        StsBr1->setText(c.TotalRegistros());
        return;
    }
    // The label doubles as the filter flag: without an agency or a search text it is empty and the
    // list counts as unfiltered. A broker's own restriction adds nothing to it.
    c.lblFiltro = rotulo;
    c.filtroAtivo = !rotulo.isEmpty();
    if (c.filtroMudou)
        c.filtroMudou();
    StsBr1->setText(c.TotalRegistros());
    AtualizarBotoes();
}

void TFrm_Arq_Interessados::BtnExecutaPesquisaClick()
{
    pnBuscandoRegistrosInterior->setText(QStringLiteral("CARREGANDO REGISTROS..."));
    CentralizarPainelBusca();
    pnBuscandoRegistros->show();
    // Lets the panel be painted before the query blocks the window. User input is held back so
    // that a second click cannot start another search meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Hides the panel on every way out, an exception included.
    const auto fim = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    abrirLista(EdtPesquisa->text());
    // The text is left selected so that the next typing replaces it.
    if (isVisible() && !EdtPesquisa->text().trimmed().isEmpty()) {
        EdtPesquisa->setFocus();
        EdtPesquisa->selectAll();
    }
}

// Drops the typed search only; the agency chosen and the broker's restriction still apply.
void TFrm_Arq_Interessados::btnRemoverClick()
{
    EdtPesquisa->clear();
    abrirLista({});
}

// Returns exactly one search, which abrirLista takes as the first. "123" looks for the code 123,
// while "ana" looks for names containing "ANA": the pattern is put in capitals to suit the search
// mode asked of CondicaoNome. Phones are not searched here.
QList<PesquisaRapida> TFrm_Arq_Interessados::Pesquisas(const QString &texto) const
{
    const QString t = texto.trimmed();
    if (const auto numero = CodigoDeChave(t))
        return {{QStringLiteral(" IR.IN_CODIGO = :%1").arg(ParametroPesquisa), {{ParametroPesquisa, *numero}},
                 QStringLiteral("Código igual a ") + t}};
    return {{CondicaoNome(QStringLiteral("IR.IN_NOME"), BuscaNome::Maiusculas, ParametroPesquisa), {{ParametroPesquisa, PadraoContem(t.toUpper())}},
             QStringLiteral("Nome Contém ") + t}};
}

// Any exception is handed to TratarErro and turned into false, so the caller sees a plain result.
bool TFrm_Arq_Interessados::Restaurar()
{
    try {
        RestaurarInteressado(BancoPrincipal(), chaveAtual(), DireitosUsuario::Flag(QStringLiteral("US_USUARIO")), Relogio::Hoje());
    } catch (...) {
        TratarErro(std::current_exception());
        return false;
    }
    return true;
}

QString TFrm_Arq_Interessados::MensagemRestaurado() const
{
    return QStringLiteral("Interessado restaurado com sucesso.");
}

// True means the prospect was deleted. A missing key gives false without a message, a refusal
// shows its text, and an exception goes to TratarErro.
bool TFrm_Arq_Interessados::ExcluirDefinitivamente()
{
    const QVariant codigo = chaveAtual();
    if (codigo.isNull())
        return false;
    pnBuscandoRegistrosInterior->setText(QStringLiteral("EXCLUINDO REGISTRO..."));
    CentralizarPainelBusca();
    pnBuscandoRegistros->show();
    // Runs on success, refusal and error alike: the panel goes and the window returns to the list.
    // It is set up after the key test, so a call without a record leaves the current page alone.
    const auto fim = qScopeGuard([this] {
        pnBuscandoRegistros->hide();
        PageControl1->setCurrentWidget(TSConsulta);
    });
    QString recusa;
    try {
        recusa = ExcluirInteressadoDefinitivo(BancoPrincipal(), codigo);
    } catch (...) {
        TratarErro(std::current_exception());
        return false;
    }
    // An empty text means the deletion went through; otherwise it holds the reason to show.
    if (!recusa.isEmpty()) {
        Dialogos::ShowMessage(recusa);
        return false;
    }
    return true;
}

// Builds the record page from the same blocks as the registry's window and keeps pointers to the
// parts used later. The restrictions come at the end because they act on the widgets that exist by
// then; a box added after them would stay editable.
void TFrm_Arq_Interessados::montarCadastro()
{
    // Scrolled whole when the window is shorter than the record.
    QWidget *ficha = CorpoRolavel(TSCadastro, "RolagemCadastro");
    auto *corpo = new QVBoxLayout(ficha);
    LblExclusao = new QLabel(ficha);
    LblExclusao->setObjectName(QStringLiteral("LblExclusao"));
    LblExclusao->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
    corpo->addWidget(LblExclusao);
    const CabecalhoInteressado c = MontarCabecalhoInteressado(ficha, DtSrc);
    corpo->addLayout(c.grade);
    EdtNome = c.nome;
    EdtClienteNome = c.clienteNome;
    EdtVeiculoNome = c.veiculoNome;
    EdtUltimoAtendimento = c.ultimoAtendimento;
    c.situacao->button(1)->setText(QStringLiteral("Inativo"));

    PageControl2 = new QTabWidget(ficha);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    // The interest tab is built elsewhere and calls back for its brokers' grid, passing the
    // parent; this ties the grid to this window's own m_corretores.
    const AbaInteresse interesse = MontarInteresseInteressado(DtSrc, [this](QWidget *pai) {
        return GradeInteressados(pai, *m_corretores, new ds::DataSource(m_corretores.get(), this), {{"CO_CODIGO", "Código"}, {"CO_NOME", "Corretor"}});
    });
    TSInteresse = interesse.aba;
    CBTipos = interesse.tipos;
    GridCorretores = interesse.corretores;
    BtnCorretores = interesse.adicionar;
    connect(BtnCorretores, &QPushButton::clicked, this, Seguro([this] { BtnCorretoresClick(); }));
    PageControl2->addTab(TSInteresse, QStringLiteral("Interesse"));
    const AbaAtendimentos atendimentos = MontarAtendimentosInteressado(DtSrc, new ds::DataSource(m_atendimentos.get(), this));
    TSAtendimentos = atendimentos.aba;
    GridAtendimentos = atendimentos.historico;
    EdtAgendaData = atendimentos.agendaData;
    EdtAgendaHora = atendimentos.agendaHora;
    EdtAgendaDescricao = atendimentos.agendaDescricao;
    PageControl2->addTab(TSAtendimentos, QStringLiteral("Atendimentos (Histórico)"));
    TSSelecionados = new QWidget;
    TSSelecionados->setObjectName(QStringLiteral("TSImoveisSelecionados"));
    GridSelecionados = GradeSelecionadosInteressado(TSSelecionados, new ds::DataSource(m_selecionados.get(), this));
    (new QVBoxLayout(TSSelecionados))->addWidget(GridSelecionados);
    PageControl2->addTab(TSSelecionados, QStringLiteral("Imóveis Selecionados"));
    corpo->addWidget(PageControl2, 1);
    // Shown only: the registry's buttons go and its boxes cannot be typed
    // in or ticked; adding a broker is the one change made here.
    DtSrc->setAutoEdit(false);
    SoCamposDoRegistro(TSCadastro);
    // Must follow SoCamposDoRegistro, which takes the buttons away, this one included.
    BtnCorretores->show();
    for (QLineEdit *e : TSCadastro->findChildren<QLineEdit *>())
        e->setReadOnly(true);
    for (QPlainTextEdit *e : TSCadastro->findChildren<QPlainTextEdit *>())
        e->setReadOnly(true);
}

// Refreshes everything on the record page that is not bound to a field. Without a row the texts
// are emptied, so nothing of the previous prospect remains.
void TFrm_Arq_Interessados::mostrarRegistro()
{
    const ds::DataSet &d = controle().dados();
    const bool temLinha = d.isActive() && !d.isEmpty();
    MostrarClienteInteressado(EdtClienteNome, d);
    EdtVeiculoNome->setText(temLinha && !d.field(QStringLiteral("IN_VEICULO")).isNull() ? d.field(QStringLiteral("VI_NOME")).asString() : QString());
    // Read from the database on each call; an invalid date, meaning no attendance, shows as an
    // empty box.
    const QDate ultimo = temLinha ? UltimoAtendimento(BancoPrincipal(), d.field(CodigoInteressado).value()) : QDate();
    EdtUltimoAtendimento->setText(ultimo.isValid() ? ultimo.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    LblExclusao->setText(temLinha ? QStringLiteral("Exclusão:   Data: %1   Usuário: %2   Motivo: %3")
                                        .arg(d.field(QStringLiteral("IN_EXCLUSAODATA")).displayText(),
                                             d.field(QStringLiteral("IN_EXCLUSAOUSUARIO")).asString().trimmed(),
                                             d.field(QStringLiteral("IN_EXCLUSAOMOTIVO")).asString().trimmed())
                                  : QString());
    // Last step, so that the visible inner list follows the prospect just shown.
    abrirSubAba();
}

// Loads only the list of the inner tab in front; the others wait until their tab is chosen. Any
// tab other than attendances and selected properties counts as the brokers' one.
void TFrm_Arq_Interessados::abrirSubAba()
{
    const ds::DataSet &d = controle().dados();
    const QVariant codigo = d.isActive() && !d.isEmpty() ? d.field(CodigoInteressado).value() : QVariant();
    QWidget *sub = PageControl2->currentWidget();
    Cadeia &lista = sub == TSAtendimentos ? *m_atendimentos : sub == TSSelecionados ? *m_selecionados : *m_corretores;
    // Skips the query when this list is already open for the same prospect. The isActive test
    // matters at first use: with no row, the null code may equal the missing entry although
    // nothing has been opened yet.
    if (codigo == m_abertasDe.value(&lista) && lista.isActive())
        return;
    // Noted before opening; if the opening fails and leaves the list inactive, the test above
    // still allows another try.
    m_abertasDe.insert(&lista, codigo);
    const QString parametro = sub == TSAtendimentos   ? QStringLiteral("PAT_INTERESSADO")
                              : sub == TSSelecionados ? QStringLiteral("PII_INTERESSADO")
                                                      : QStringLiteral("PIC_INTERESSADO");
    const QString sql = &lista == m_corretores.get()
                            ? QStringLiteral("select IC.IC_INTERESSADO, CO.CO_CODIGO, CO.CO_NOME from INTERESSADOCORRETORES IC "
                                             "left outer join CORRETOR CO on CO.CO_CODIGO = IC.IC_CORRETOR where IC.IC_INTERESSADO = :PIC_INTERESSADO "
                                             "order by CO.CO_NOME")
                            : lista.commandText();
    try {
        // Without a prospect an integer null is bound. The comparison then matches no row, and the
        // list opens empty instead of staying closed.
        AbrirConsulta(lista, {sql, {{parametro, codigo.isNull() ? QVariant(QMetaType::fromType<int>()) : codigo}}});
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void TFrm_Arq_Interessados::BtnCorretoresClick()
{
    const QVariant codigo = chaveAtual();
    if (!controle().dados().isActive() || codigo.isNull()) {
        Dialogos::MessageDlg(QStringLiteral("Abra um registro antes de alterar os dados!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    // No value means the user left the choice without picking a broker, and nothing is changed.
    const std::optional<CorretorEscolhido> corretor = AbrirConsultaCorretores(this, nullptr, QString());
    if (!corretor)
        return;
    bool incluido = false;
    try {
        incluido = AdicionarCorretorInteressado(BancoPrincipal(), codigo, corretor->codigo, corretor->nome,
                                                DireitosUsuario::Flag(QStringLiteral("US_USUARIO")));
    } catch (...) {
        TratarErro(std::current_exception());
        return;
    }
    // False here is not an error: the broker was already linked to this prospect, so the lists
    // need no refresh.
    if (!incluido) {
        Dialogos::MessageBox(QStringLiteral("Corretor já adicionado para este interessado!"), QStringLiteral("Atenção!"),
                             Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }
    // Without forgetting the entry, abrirSubAba would find the list open for the same prospect and
    // skip the reading that shows the new broker.
    m_abertasDe.remove(m_corretores.get());
    mostrarRegistro();
}

// The list is closed first, so a prospect without any wanted type shows a count of 0 and no
// properties left from the one before.
void TFrm_Arq_Interessados::TSIndicadosShow()
{
    const ds::DataSet &d = controle().dados();
    int linhas = 0;
    m_indicados->close();
    if (d.isActive() && !d.isEmpty()) {
        const auto valor = [&d](const QString &c) { return d.field(c).asString(); };
        const DesejosInteressado desejos{TiposDesejados(valor), valor(QStringLiteral("IN_TIPO_INTERESSE")).trimmed(),
                                         d.field(QStringLiteral("IN_VALOR_MIN")).asCurrency(), d.field(QStringLiteral("IN_VALOR_MAX")).asCurrency(),
                                         d.field(QStringLiteral("IN_QUANT_QUARTOS")).asInteger()};
        // No query is built when no property type is wanted; the list then stays closed and
        // `linhas` stays 0.
        if (const std::optional<ConsultaIndicados> consulta = MontarImoveisIndicados(desejos)) {
            AbrirConsulta(*m_indicados, {consulta->sql, consulta->parametros});
            linhas = m_indicados->recordCount();
        }
    }
    LblIndicados->setText(QStringLiteral("Existem %1 imóveis para este interessado").arg(linhas));
}

// Passes the window's current choices to the report window as named properties. Items 0 and 1 of
// the combo are not agencies, so the code is sent from item 2 onwards: item 1 passes its text with
// an empty code, item 3 passes both when the panel is visible.
void TFrm_Arq_Interessados::BtnRelacaoClick()
{
    const int item = cbAgenciaNome->currentIndex();
    AbrirJanelaComPropriedades(this, JanelasEsperadas::Relacao,
                               {{QStringLiteral("modo"), QStringLiteral("MORTO")},
                                {QStringLiteral("gerente"), cbBottomGerente->isChecked() ? QStringLiteral("S") : QStringLiteral("N")},
                                {QStringLiteral("agencia"), pnAgenciaBottom->isVisible() ? cbAgenciaNome->currentText() : QString()},
                                {QStringLiteral("codigoAgencia"), item > 1 ? cbAgenciaNome->currentData() : QVariant()}});
}
