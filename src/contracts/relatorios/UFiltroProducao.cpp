/*
 * Builds the production dialog and prints its report over the shared contract query. A print
 * collects the controls into a PedidoProducao, adds that request's condition to the SQL in force,
 * binds its parameters, sets the order, opens the rows and hands them to a portrait or landscape
 * report. The query and its client set belong to the data module, so a print leaves them closed,
 * unordered and with their former text. Previewing takes the same path with PreVisualizar raised.
 * The agency code is checked when its edit loses the focus and again before a print.
 */
#include "contracts/relatorios/UFiltroProducao.h"

#include "common/data/QuadrosRelatorio.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesFiltro.h"
#include "common/library/FuncoesTexto.h"
#include "contracts/relatorios/ControlesRelatorio.h"
#include "contracts/relatorios/URelProducao.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Indexed by PedidoProducao::Ordem, so the entries must stand in the enum's order. The fields in
// CampoOrdemProducao and the captions of the order buttons follow the same order: 2 is Locatario,
// "Ordem: Locatário" and CL_NOME.
const char *const RotulosOrdem[] = {"Ordem: Código", "Ordem: Proprietário", "Ordem: Locatário", "Ordem: Data Contrato"};

} // namespace

// Both limits are inclusive. Closings are tested on the end of the rental and leave out contracts
// marked as excluded; production is tested on the start of the contract alone. The agency marker
// enters the text only for a code above 0, and ParametrosProducao must repeat that test so that
// markers and bound values match.
QString CondicaoProducao(const PedidoProducao &pedido)
{
    QString condicao = pedido.tipo == PedidoProducao::Encerramentos
                           ? QStringLiteral("(LO.LO_EXCLUIDA <> 'S') and not (LO.LO_DATAFIMLOCACAO is null) and "
                                            "((LO.LO_DATAFIMLOCACAO >= :PDATAINI) and (LO.LO_DATAFIMLOCACAO <= :PDATAFIM))")
                           : QStringLiteral("((LO.LO_DATAINICIOCONTR >= :PDATAINI) and (LO.LO_DATAINICIOCONTR <= :PDATAFIM))");
    if (pedido.agencia > 0)
        condicao += QStringLiteral(" and (IM.IM_AGENCIA = :PAGENCIA)");
    return condicao;
}

// Binds PAGENCIA under the same test that puts its marker in the condition: agency 12 yields three
// parameters, agency 0 just the two dates.
QList<std::pair<QString, QVariant>> ParametrosProducao(const PedidoProducao &pedido)
{
    QList<std::pair<QString, QVariant>> p = {{QStringLiteral("PDATAINI"), pedido.inicio}, {QStringLiteral("PDATAFIM"), pedido.fim}};
    if (pedido.agencia > 0)
        p.append({QStringLiteral("PAGENCIA"), pedido.agencia});
    return p;
}

// The value indexes the array directly, so it must be one of the four enumerators. CL_NOME_1 is
// the owner's name and CL_NOME the tenant's.
QString CampoOrdemProducao(PedidoProducao::Ordem ordem)
{
    static const char *const Campos[] = {"LO_CODIGO", "CL_NOME_1", "CL_NOME", "LO_DATAINICIOCONTR"};
    return QString::fromLatin1(Campos[ordem]);
}

// Lays out three rows: period, kind and format; agency and order; buttons. pedido() reads the
// button groups back by id, so the order of their captions carries meaning.
TFrm_FiltroProducao::TFrm_FiltroProducao(QWidget *owner, TDMReport &dmReport)
    : QDialog(owner)
    , m_dmReport(dmReport)
    , m_quadro(dmReport.cds_locacoes, SqlQuadroLocacoes())
{
    setObjectName(QStringLiteral("Frm_FiltroProducao"));
    setWindowTitle(QStringLiteral("PRODUÇÃO - Relatório"));

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(Titulo(this, QStringLiteral("Relatório de Produção")));
    auto *linha1 = new QHBoxLayout;
    auto *intervalo = new QGroupBox(QStringLiteral(" Intervalo "), this);
    auto *datas = new QGridLayout(intervalo);
    EdtDataIni = EditData(intervalo);
    EdtDataIni->setObjectName(QStringLiteral("EdtDataIni"));
    // The period starts out as the last 30 days up to today: opened on 31 March, the edits show 1
    // March and 31 March.
    EdtDataIni->setText(Relogio::Hoje().addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    EdtDataFim = EditData(intervalo);
    EdtDataFim->setObjectName(QStringLiteral("EdtDataFim"));
    EdtDataFim->setText(Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial"), intervalo), 0, 0);
    datas->addWidget(EdtDataIni, 0, 1);
    datas->addWidget(new QLabel(QStringLiteral("Data Final"), intervalo), 1, 0);
    datas->addWidget(EdtDataFim, 1, 1);
    linha1->addWidget(intervalo);
    // The positions must match PedidoProducao::Tipo, since pedido() casts the checked id to it: 0
    // is Producao, 1 is Encerramentos.
    RGTipoGrupo = GrupoOpcoes(this, QStringLiteral("Tipo"), {QStringLiteral("&Produção"), QStringLiteral("&Encerramentos")}, 0, linha1);
    RGTipo = BotoesDoGrupo(RGTipoGrupo);
    RGFormatoGrupo = GrupoOpcoes(this, QStringLiteral("Formato"), {QStringLiteral("&Retrato"), QStringLiteral("&Paisagem")}, 0, linha1);
    RGFormato = BotoesDoGrupo(RGFormatoGrupo);
    raiz->addLayout(linha1);

    auto *linha2 = new QHBoxLayout;
    auto *agencia = new QGroupBox(QStringLiteral("Agência"), this);
    auto *caixaAgencia = new QHBoxLayout(agencia);
    RGSelecaoGrupo = GrupoOpcoes(agencia, QStringLiteral("Seleção"), {QStringLiteral("&Todas"), QStringLiteral("&Selecionada")}, 0,
                                 caixaAgencia);
    RGSelecao = BotoesDoGrupo(RGSelecaoGrupo);
    auto *escolha = new QGridLayout;
    EdtCodAgencia = EditNumero(agencia, 4);
    EdtCodAgencia->setObjectName(QStringLiteral("EdtCodAgencia"));
    EdtCodAgencia->setFixedWidth(60);
    EdtCodAgencia->installEventFilter(this);
    BtnGrupo = Botao(agencia, QStringLiteral("..."));
    BtnGrupo->setObjectName(QStringLiteral("BtnGrupo"));
    BtnGrupo->setToolTip(QStringLiteral("Consulta agências"));
    EdtNomeAgencia = new QLineEdit(agencia);
    EdtNomeAgencia->setObjectName(QStringLiteral("EdtNomeAgencia"));
    escolha->addWidget(EdtCodAgencia, 0, 0);
    escolha->addWidget(BtnGrupo, 0, 1);
    escolha->addWidget(EdtNomeAgencia, 1, 0, 1, 2);
    caixaAgencia->addLayout(escolha, 1);
    linha2->addWidget(agencia, 1);
    RGOrdemGrupo = GrupoOpcoes(this, QStringLiteral(" Ordem"),
                               {QStringLiteral("&Locação"), QStringLiteral("&Proprietário"), QStringLiteral("&Locatário"),
                                QStringLiteral("I&nício Contrato")},
                               0, linha2);
    RGOrdem = BotoesDoGrupo(RGOrdemGrupo);
    raiz->addLayout(linha2);

    auto *botoes = new QHBoxLayout;
    BtnVisualizar = Botao(this, QStringLiteral("&Visualizar"));
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    BtnImprimir = Botao(this, QStringLiteral("&Imprimir"));
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnFechar = Botao(this, QStringLiteral("&Fechar"));
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    botoes->addStretch();
    botoes->addWidget(BtnVisualizar);
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(BtnFechar);
    raiz->addLayout(botoes);

    connect(BtnGrupo, &QPushButton::clicked, this, &TFrm_FiltroProducao::BtnGrupoClick);
    connect(BtnVisualizar, &QPushButton::clicked, this, &TFrm_FiltroProducao::BtnVisualizarClick);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrm_FiltroProducao::BtnImprimirClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Escape goes through the close button, so it takes the same path as a click, which is connected
// to reject().
void TFrm_FiltroProducao::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        BtnFechar->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The lookup runs as the code edit loses the focus. The event is then passed on, so the edit still
// handles its own focus loss.
bool TFrm_FiltroProducao::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdtCodAgencia && evento->type() == QEvent::FocusOut)
        EdtCodAgenciaExit();
    return QDialog::eventFilter(objeto, evento);
}

// Without the search module or its agency set the button does nothing.
void TFrm_FiltroProducao::BtnGrupoClick()
{
    if (!DMSearch || !DMSearch->cds_procura_agencias)
        return;
    Cadeia &agencias = *DMSearch->cds_procura_agencias;
    // The guard closes the list on both ways out, a cancelled choice and an accepted one; the
    // fields below are read before it runs.
    const auto fechar = qScopeGuard([&agencias] { agencias.close(); });
    if (!EscolherNaListaConsulta(this, agencias, QStringLiteral("AGÊNCIAS - Consulta")))
        return;
    EdtCodAgencia->setText(AjustaTamanho(agencias.field(QStringLiteral("AC_CODIGO")).asString(), 4, QStringLiteral("E"),
                                          QStringLiteral("0"), false));
    EdtNomeAgencia->setText(agencias.field(QStringLiteral("AC_NOME")).asString());
}

// The code is looked up as a bound integer; a code of no agency clears the name.
bool TFrm_FiltroProducao::EdtCodAgenciaExit()
{
    const QString texto = EdtCodAgencia->text().trimmed();
    // An empty edit is a valid state and passes without a message or a query.
    if (texto.isEmpty()) {
        EdtNomeAgencia->clear();
        return true;
    }
    // Starts as whether the text is an integer and also turns false when no agency has the code or
    // the query fails, so one flag leads all three cases to the same message.
    bool numero = false;
    const int codigo = texto.toInt(&numero);
    EdtCodAgencia->setText(AjustaTamanho(texto, 4, QStringLiteral("E"), QStringLiteral("0"), false));
    QString nome;
    if (numero) {
        try {
            // A separate query on the same connection leaves the contract query and its text
            // untouched.
            SqlQuery q(m_dmReport.cds_locacoes.dst().database());
            q.setSql(QStringLiteral("select AC_CODIGO, AC_NOME from AGENCIA where AC_CODIGO = :CODIGO"));
            q.setParam(QStringLiteral("CODIGO"), codigo);
            q.open();
            if (!q.eof())
                nome = q.asString(QStringLiteral("AC_NOME"));
            else
                numero = false;
        } catch (const std::exception &) {
            numero = false;
        }
    }
    if (!numero) {
        Dialogos::MessageBox(QStringLiteral("Código da agência inválido. Por favor, informe um código válido."),
                             QStringLiteral("Erro (Código da agência)"), Dialogos::MB_ICONERROR);
        EdtCodAgencia->setFocus();
        EdtNomeAgencia->clear();
        return false;
    }
    EdtNomeAgencia->setText(nome);
    return true;
}

// The flag must be raised before the click, because click() runs BtnImprimirClick before it
// returns, and that method lowers the flag on every way out.
void TFrm_FiltroProducao::BtnVisualizarClick()
{
    PreVisualizar = true;
    BtnImprimir->click();
}

// Takes a snapshot of the controls. The agency stays 0 unless the second selection button is
// checked, so a code left in the edit has no effect under "Todas".
PedidoProducao TFrm_FiltroProducao::pedido() const
{
    PedidoProducao p;
    p.tipo = PedidoProducao::Tipo(RGTipoGrupo->checkedId());
    p.ordem = PedidoProducao::Ordem(RGOrdemGrupo->checkedId());
    p.paisagem = RGFormatoGrupo->checkedId() == 1;
    p.inicio = LerData(EdtDataIni);
    p.fim = LerData(EdtDataFim);
    if (RGSelecaoGrupo->checkedId() == 1)
        p.agencia = EdtCodAgencia->text().toInt();
    return p;
}

void TFrm_FiltroProducao::BtnImprimirClick()
{
    // Created before the first return, so a refused period or agency also ends a preview and the
    // next print goes to the printer.
    const auto limpar = qScopeGuard([this] { PreVisualizar = false; });
    PedidoProducao p = pedido();
    // The period and agency checks come before the shared query is touched, so a refusal has
    // nothing to restore.
    if (!LerPeriodo(EdtDataIni, EdtDataFim, p.inicio, p.fim))
        return;
    // The agency's name as registered, whatever the edit's last exit left.
    if (p.agencia > 0 && !EdtCodAgenciaExit())
        return;
    Cadeia &linhas = m_dmReport.cds_locacoes;
    SqlQuery &q = linhas.dst();
    // Must be taken before setSql: restoring this text keeps one print's condition from piling up
    // on the next.
    const QString base = q.sql();
    // Runs on each return and on an exception. The report is declared later and so is destroyed
    // first, before the rows it was given are closed.
    const auto restaurar = qScopeGuard([&] {
        linhas.close();
        linhas.setIndexFieldNames({});
        q.close();
        q.setSql(base);
    });
    linhas.close();
    q.close();
    // The text goes in before the parameters, since the markers they bind to come with it.
    q.setSql(ControleCadastro::ComCondicao(base, CondicaoProducao(p)));
    for (const auto &[nome, valor] : ParametrosProducao(p))
        q.setParam(nome, valor);
    linhas.setIndexFieldNames(CampoOrdemProducao(p.ordem));
    linhas.open();
    if (linhas.isEmpty()) {
        AvisarSemLinhas();
        return;
    }
    const bool encerramentos = p.tipo == PedidoProducao::Encerramentos;
    // Both layouts are used through the portrait type, so the steps below serve either one.
    std::unique_ptr<TFrm_RelProducao> relatorio = p.paisagem
                                                      ? std::make_unique<TFrm_RelProducaoPaisagem>(this, m_dmReport.DM, encerramentos)
                                                      : std::make_unique<TFrm_RelProducao>(this, m_dmReport.DM, encerramentos);
    relatorio->LblDescr->setTexto(QStringLiteral("De ") + EdtDataIni->text() + QStringLiteral(" até ") + EdtDataFim->text());
    relatorio->LblOrdem->setTexto(QString::fromUtf8(RotulosOrdem[p.ordem]));
    if (p.agencia > 0) {
        // The name is the one EdtCodAgenciaExit has just read from the table.
        relatorio->LblAgencia->setTexto(QStringLiteral("Agência: ") + EdtNomeAgencia->text());
        relatorio->LblAgencia->setVisible(true);
    }
    relatorio->SetDados(linhas);
    EmitirRelatorio(*relatorio);
}

// PreVisualizar is still raised here during a preview, because the guard in BtnImprimirClick
// lowers it only when that method ends.
void TFrm_FiltroProducao::EmitirRelatorio(TFrm_RelPaiSimples &relatorio)
{
    if (PreVisualizar)
        relatorio.Visualizar(this);
    else
        relatorio.Imprimir(this);
}
