/*
 * Lists prospects with the date of their last attendance and draws overdue ones in red. The first
 * show event runs preparar, which sets the scope from the user's rights, fills the broker combo
 * and connects the filters. From then on a filter change goes through FiltrarAtendimentos, which
 * reopens m_lista, and a change of row through mostrarSelecionado, which reopens the attendances
 * and brokers of the selected prospect. Report and export work on that same m_lista with the
 * controls disabled meanwhile. A request to attend is left in m_atender and m_escolhido.
 */
#include "prospects/U_AtendimentosEmAtraso.h"

#include "common/data/BancoPrincipal.h"
#include "common/data/Cadeia.h"
#include "common/data/ComandosSql.h"
#include "common/data/UDM.h"
#include "common/forms/CabecalhoJanela.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/UCad_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExportacaoExcel.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/report/Elementos.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "prospects/GradesInteressados.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Combo items keep the broker's code under Qt::UserRole, where addItem puts its data, and the bare
// name under this role, so the report can print the name without taking the padded caption apart.
constexpr int PapelNome = Qt::UserRole + 1;

} // namespace

// ---- report ----

std::function<void(TFrm_RelInteressados_AtendimentosEmAtraso &, QWidget *)> &TFrm_RelInteressados_AtendimentosEmAtraso::Emissao()
{
    static std::function<void(TFrm_RelInteressados_AtendimentosEmAtraso &, QWidget *)> emissao =
        [](TFrm_RelInteressados_AtendimentosEmAtraso &r, QWidget *pai) { r.Visualizar(pai); };
    return emissao;
}

TFrm_RelInteressados_AtendimentosEmAtraso::TFrm_RelInteressados_AtendimentosEmAtraso(QObject *owner, TDM &dm, ds::DataSet &lista,
                                                                                     const QString &linhaCorretor)
    : TFrm_RelPai(owner, dm)
{
    SetTitulo(QStringLiteral("Relatório de Clientes Interessados"));
    LblDescr->setTexto(QStringLiteral("Ordenado por último atendimento"));
    SetPaisagem();
    SetDados(lista);
    // Without a broker line the band is given height 0, yet the label is still created, so
    // LblCorretor is set either way.
    rel::Banda *corretor = Rep1.adicionarBanda(rel::TipoBanda::Titulo, linhaCorretor.isEmpty() ? 0 : 22);
    LblCorretor = corretor->adicionar<rel::Rotulo>(QRectF(0, 3, 700, 16), linhaCorretor);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    LblCorretor->setFonte(f);
    // Columns are 5 apart: the first runs from 0 to 70 and the second starts at 75. The last ends
    // at 1025, a width that relies on the landscape page set above.
    AdicionarColuna(QStringLiteral("Interessado"), QStringLiteral("IN_CODIGO"), 0, 70, QStringLiteral("00000"));
    AdicionarColuna(QStringLiteral("Nome"), QStringLiteral("IN_NOME"), 75, 300);
    AdicionarColuna(QStringLiteral("Fone"), QStringLiteral("IN_FONE"), 380, 95);
    AdicionarColuna(QStringLiteral("Celular"), QStringLiteral("IN_CELULAR"), 480, 100);
    AdicionarColuna(QStringLiteral("E-mail"), QStringLiteral("IN_EMAIL"), 585, 250);
    AdicionarColuna(QStringLiteral("Últ Atendimento"), QStringLiteral("ULTIMOATENDIMENTO"), 840, 110);
    AdicionarColuna(QStringLiteral("Arq Morto"), QStringLiteral("IN_EXCLUIDO"), 955, 70);
}

// ---- window ----

TFrm_AtendimentosEmAtraso::TFrm_AtendimentosEmAtraso(QWidget *owner, TDM &dm)
    : QDialog(owner)
    , m_dm(dm)
    , m_lista(ListaInteressados(this, "cds_interessadosat", "INTERESSADOS"))
    , m_atendimentos(ListaInteressados(this, "cds_atendimentosat", "ATENDIMENTOS"))
    , m_corretores(ListaInteressados(this, "cds_corretoresat", "INTERESSADOCORRETORES"))
    , m_fonte(new ds::DataSource(m_lista.get(), this))
    , m_fonteAtendimentos(new ds::DataSource(m_atendimentos.get(), this))
    , m_fonteCorretores(new ds::DataSource(m_corretores.get(), this))
{
    setObjectName(QStringLiteral("Frm_AtendimentosEmAtraso"));
    setWindowTitle(QStringLiteral("Cadastro de Interessados - Atendimentos em Atraso"));
    pnBuscandoRegistros = CriarPainelBusca(this, pnBuscandoRegistrosInterior);
    pnBuscandoRegistrosInterior->setText(QStringLiteral("LISTANDO ATENDIMENTO AOS INTERESSADOS..."));
    auto *geral = new QVBoxLayout(this);
    auto *faixa = new QHBoxLayout;
    LblTitulo = CabecalhoJanela(this, faixa, QStringLiteral("Clientes Interessados - Atendimentos em Atraso"), QStringLiteral("Velquora"));
    geral->addLayout(faixa);
    geral->addWidget(new QLabel(QStringLiteral("Ordenado por último atendimento"), this));

    PnGerencial = new QLabel(QStringLiteral("Filtro Gerencial"), this);
    PnGerencial->setObjectName(QStringLiteral("PnGerencial"));
    PnGerencial->setStyleSheet(QStringLiteral("background: #1f3d7a; color: white; font-weight: bold; padding: 3px"));
    geral->addWidget(PnGerencial);
    auto *escolhas = new QHBoxLayout;
    auto *corretor = new QVBoxLayout;
    LblCorretor = new QLabel(QStringLiteral("Interessados do Corretor"), this);
    cbCorretor = new QComboBox(this);
    cbCorretor->setObjectName(QStringLiteral("cbCorretor"));
    cbCorretor->setMinimumWidth(260);
    corretor->addWidget(LblCorretor);
    corretor->addWidget(cbCorretor);
    corretor->addStretch();
    escolhas->addLayout(corretor);
    RGStatus = GrupoOpcoes(this, QStringLiteral("Status dos Interessados"),
                           {QStringLiteral("Todos"), QStringLiteral("Arq Morto"), QStringLiteral("Somente Ativos")}, 2, escolhas);
    RGAtendimentos = GrupoOpcoes(this, QStringLiteral("Atendimentos"),
                                 {QStringLiteral("Todos"), QStringLiteral("Em Dia"), QStringLiteral("Vencidos")}, 0, escolhas);
    escolhas->addStretch();
    geral->addLayout(escolhas);

    DBGridLista = GradeInteressados(this, *m_lista, m_fonte,
                                    {{"ULTIMOATENDIMENTO", "Último Atendimento"},
                                     {"IN_EXCLUIDO", "Arq Morto"},
                                     {"IN_CODIGO", "Código"},
                                     {"IN_NOME", "Nome"},
                                     {"IN_FONE", "Fone"},
                                     {"IN_CELULAR", "Celular"},
                                     {"IN_EMAIL", "Email"}});
    DBGridLista->setObjectName(QStringLiteral("DBGridLista"));
    // A prospect may have no last attendance, and then a null date goes to AtendimentoEmAtraso.
    // The number of days is read again for the row being drawn, so a changed setting shows at the
    // next repaint.
    DBGridLista->onDrawRow = [this](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
        const ds::Field *f = d.findField(QStringLiteral("ULTIMOATENDIMENTO"));
        const QDate ultimo = f && !f->isNull() ? f->asDate() : QDate();
        estilo.texto = AtendimentoEmAtraso(ultimo, diasAtendimento(), Relogio::Hoje()) ? QColor(Qt::red) : QColor(Qt::black);
    };
    geral->addWidget(DBGridLista, 3);
    auto *rodape = new QHBoxLayout;
    LblQuantidade = new QLabel(this);
    LblQuantidade->setObjectName(QStringLiteral("LblQuantidade"));
    rodape->addWidget(LblQuantidade);
    rodape->addStretch();
    auto *emDia = new QLabel(QStringLiteral("Interessado com atendimentos em dia"), this);
    auto *emAtraso = new QLabel(QStringLiteral("Interessado com atendimentos em atraso"), this);
    emAtraso->setStyleSheet(QStringLiteral("color: red"));
    rodape->addWidget(emDia);
    rodape->addWidget(emAtraso);
    geral->addLayout(rodape);

    auto *detalhes = new QHBoxLayout;
    auto *atendimentos = new QVBoxLayout;
    PnSemAtendimento = new QLabel(QStringLiteral("INTERESSADO SELECIONADO SEM NENHUM ATENDIMENTO"), this);
    PnSemAtendimento->setObjectName(QStringLiteral("PnSemAtendimento"));
    atendimentos->addWidget(PnSemAtendimento);
    DBGridAtendimentos = GradeInteressados(this, *m_atendimentos, m_fonteAtendimentos,
                                           {{"AT_CODIGO", "Nº"},
                                            {"AT_DATA", "Data"},
                                            {"AT_HORA", "Hora"},
                                            {"AT_DESCRICAO", "Descrição"},
                                            {"TC_DESCRICAO", "Contato"},
                                            {"AT_IMOVEL", "Imóvel"},
                                            {"IM_ENDERECO", "Endereço"}});
    DBGridAtendimentos->setObjectName(QStringLiteral("DBGridAtendimentos"));
    atendimentos->addWidget(DBGridAtendimentos);
    detalhes->addLayout(atendimentos, 3);
    auto *corretores = new QVBoxLayout;
    PnCorretores = new QLabel(QStringLiteral("Corretores do Interessado Selecionado"), this);
    PnCorretores->setObjectName(QStringLiteral("PnCorretores"));
    PnCorretores->setStyleSheet(QStringLiteral("font-weight: bold"));
    corretores->addWidget(PnCorretores);
    DBGridCorretores = GradeInteressados(this, *m_corretores, m_fonteCorretores, {{"CO_CODIGO", "Código"}, {"CO_NOME", "Corretor"}});
    DBGridCorretores->setObjectName(QStringLiteral("DBGridCorretores"));
    corretores->addWidget(DBGridCorretores);
    detalhes->addLayout(corretores, 1);
    geral->addLayout(detalhes, 2);

    auto *botoes = new QHBoxLayout;
    BtnFuncoes = Botao(this, QStringLiteral("Funções"));
    BtnRelatorio = Botao(this, QStringLiteral("&Gerar Relação dos Interessados listados"));
    BtnAtender = Botao(this, QStringLiteral("&Atender Agora"));
    BtnFechar = Botao(this, QStringLiteral("&Fechar"));
    botoes->addWidget(BtnFuncoes);
    botoes->addWidget(BtnRelatorio);
    botoes->addStretch();
    botoes->addWidget(BtnAtender);
    botoes->addWidget(BtnFechar);
    geral->addLayout(botoes);
    PopFuncoes = new QMenu(this);
    PopFuncoes->addAction(QStringLiteral("Exportar Interessados filtrados para Excel..."), this, &TFrm_AtendimentosEmAtraso::ExportarExcelClick);
    resize(1100, 700);

    connect(BtnFuncoes, &QPushButton::clicked, this, [this] { PopFuncoes->popup(QCursor::pos()); });
    connect(BtnRelatorio, &QPushButton::clicked, this, &TFrm_AtendimentosEmAtraso::BtnRelatorioClick);
    connect(BtnAtender, &QPushButton::clicked, this, &TFrm_AtendimentosEmAtraso::BtnAtenderClick);
    // m_atender is cleared before closing, so that a plain close does not leave a request to
    // attend behind.
    connect(BtnFechar, &QPushButton::clicked, this, [this] {
        m_atender = false;
        reject();
    });
    connect(DBGridLista, &ds::DbGrid::titleClicked, this, [] {
        Dialogos::MessageBox(QStringLiteral("Esta tela aceita apenas ordenação pela data do último atendimento do interessado!"),
                             QStringLiteral("Atenção (Ordenação)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    });
    // If one move raises more than one of these signals, mostrarSelecionado recognises the
    // unchanged code and does not repeat its queries.
    connect(m_fonte, &ds::DataSource::dataChanged, this, &TFrm_AtendimentosEmAtraso::mostrarSelecionado);
    connect(m_fonte, &ds::DataSource::dataSetChanged, this, &TFrm_AtendimentosEmAtraso::mostrarSelecionado);
    connect(m_fonte, &ds::DataSource::scrolled, this, &TFrm_AtendimentosEmAtraso::mostrarSelecionado);
    BtnAtender->setEnabled(false);
}

TFrm_AtendimentosEmAtraso::~TFrm_AtendimentosEmAtraso() = default;

bool TFrm_AtendimentosEmAtraso::corretorLogado() const
{
    return DireitosUsuario::Flag(QStringLiteral("US_USUARIOECORRETOR")) == u"S";
}

// A broker who is also a manager is not confined to his own prospects and keeps the combo.
// FiltrarAtendimentos and BtnRelatorioClick ask this before they look at the combo.
bool TFrm_AtendimentosEmAtraso::escopoDoCorretor() const
{
    return corretorLogado() && m_gerente != u"S";
}

// Gives 0 when the setting is absent, blank or not a number, since toInt returns 0 on failure; the
// limit date is then today.
int TFrm_AtendimentosEmAtraso::diasAtendimento() const
{
    const ds::Field *f = m_dm.cds_configuracoes.findField(QStringLiteral("CF_INTERESSADODIASATENDIMENTO"));
    return f ? f->asString().trimmed().toInt() : 0;
}

// Index 0 is the entry for all brokers and -1 means an empty combo. Both give an invalid QVariant,
// which FiltrarAtendimentos reads as no broker filter.
QVariant TFrm_AtendimentosEmAtraso::corretorEscolhido() const
{
    return cbCorretor->currentIndex() > 0 ? cbCorretor->currentData() : QVariant();
}

void TFrm_AtendimentosEmAtraso::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A window that is hidden and shown again gets another show event; without this flag the
    // filters would be connected twice and the combo refilled.
    if (m_mostrado)
        return;
    m_mostrado = true;
    // The rejection is posted to the event loop, so it runs after the show event has been handled
    // and not while the window is still being shown.
    if (!preparar())
        QTimer::singleShot(0, this, &QDialog::reject);
}

// Scope and headings by user, the brokers' combo and the first list; false
// when there is nothing to list.
bool TFrm_AtendimentosEmAtraso::preparar()
{
    const AgenciaEscolhida agencia = AgenciaEscolhida::De(m_agencia, m_codigoAgencia);
    try {
        // Three cases: a user who is not a broker gets the brokers' panel and a heading by agency;
        // a broker who is not a manager is confined to his own prospects; a broker who manages
        // gets the agency's name in the heading. In the first case, an agencia.item other than 1
        // or 2 keeps the heading set in the constructor.
        if (!corretorLogado()) {
            DBGridCorretores->show();
            PnCorretores->show();
            if (agencia.item == 1)
                PnGerencial->setText(QStringLiteral("Filtro Gerencial - Sem Agência"));
            else if (agencia.item == 2)
                PnGerencial->setText(QStringLiteral("Filtro Gerencial - ") + m_agencia);
        } else if (m_gerente != u"S") {
            const QVariant corretor = DireitosUsuario::Flag(QStringLiteral("US_CORRETOR")).trimmed().toInt();
            DBGridCorretores->hide();
            // BtnRelatorioClick reads the broker's name back from this label for the report's
            // broker line, so the text is data as well as a heading.
            PnCorretores->setText(LerValorSql(BancoPrincipal(), QStringLiteral("select CO_NOME from CORRETOR where CO_CODIGO = :PCORRETOR"),
                                              {{QStringLiteral("PCORRETOR"), corretor}})
                                      .toString()
                                      .trimmed()
                                      .toUpper());
            PnGerencial->setText(QStringLiteral("Filtro de seus clientes interessados"));
            PnGerencial->setStyleSheet(QStringLiteral("background: #1f3d7a; color: white; font-weight: bold; font-size: 16pt; padding: 3px"));
            LblCorretor->hide();
            cbCorretor->hide();
            // A broker without linked prospects gets a message and false, on which showEvent
            // closes the window before the list is opened.
            if (LerValorSql(BancoPrincipal(), QStringLiteral("select count(*) from INTERESSADOCORRETORES where IC_CORRETOR = :PCORRETOR"),
                            {{QStringLiteral("PCORRETOR"), corretor}})
                    .toInt()
                == 0) {
                Dialogos::MessageDlg(QStringLiteral("Desculpe, você não possui clientes interessados até o momento."), Dialogos::Tipo::Informacao,
                                     Dialogos::BotaoOk);
                return false;
            }
        } else {
            DBGridCorretores->show();
            PnGerencial->setText(QStringLiteral("Filtro Gerencial - ") + m_agencia);
        }
        cbCorretor->clear();
        cbCorretor->addItem(QStringLiteral("Todos os Corretores"));
        SqlQuery q(BancoPrincipal());
        const ConsultaInteressados c = SqlCorretoresComInteressados(m_gerente == u"S", agencia);
        q.setSql(c.sql);
        for (const auto &[nome, valor] : c.parametros)
            q.setParam(nome, valor);
        q.open();
        // Column 0 is the code and column 1 the name. Code 42 is shown as 0042 after a leading
        // space; a code of five digits stays whole, because rightJustified does not truncate by
        // default.
        for (; !q.eof(); q.next()) {
            const QString nome = q.value(1).toString().trimmed();
            cbCorretor->addItem(u' ' + QString::number(q.value(0).toInt()).rightJustified(4, u'0') + QStringLiteral(" - ") + nome,
                                q.value(0).toInt());
            cbCorretor->setItemData(cbCorretor->count() - 1, nome, PapelNome);
        }
        cbCorretor->setCurrentIndex(0);
    } catch (...) {
        TratarErro(std::current_exception());
        return false;
    }
    // The flag and the connections come after the combo is filled, so the index changes made while
    // filling do not start a query. The first list is then opened by the direct call below.
    m_preparado = true;
    connect(cbCorretor, &QComboBox::currentIndexChanged, this, &TFrm_AtendimentosEmAtraso::FiltrarAtendimentos);
    connect(RGStatus, &QButtonGroup::idClicked, this, &TFrm_AtendimentosEmAtraso::FiltrarAtendimentos);
    connect(RGAtendimentos, &QButtonGroup::idClicked, this, &TFrm_AtendimentosEmAtraso::FiltrarAtendimentos);
    FiltrarAtendimentos();
    return true;
}

void TFrm_AtendimentosEmAtraso::FiltrarAtendimentos()
{
    if (!m_preparado)
        return;
    EscopoAtraso e;
    e.status = StatusInteressados(std::max(0, RGStatus->checkedId()));
    e.atendimentos = FiltroAtendimentos(std::max(0, RGAtendimentos->checkedId()));
    e.agencia = AgenciaEscolhida::De(m_agencia, m_codigoAgencia);
    e.agenciaComoCorretor = corretorLogado();
    // With a setting of 30 days and today being 31 March, the limit is 1 March.
    e.limite = Relogio::Hoje().addDays(-diasAtendimento());
    CentralizarPainel(pnBuscandoRegistros);
    pnBuscandoRegistros->show();
    pnBuscandoRegistros->raise();
    // repaint draws at once, where update would wait for the event loop, which does not run while
    // the query below holds this thread.
    pnBuscandoRegistros->repaint();
    // Hides the panel on the early return and after an error too.
    const auto esconde = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    try {
        // The broker in the user's rights comes before the combo, which preparar has hidden in
        // that case. A broker chosen in the combo is first checked for linked prospects; with
        // none, the window closes after the message and m_lista is not reopened.
        if (escopoDoCorretor()) {
            e.corretor = DireitosUsuario::Flag(QStringLiteral("US_CORRETOR")).trimmed().toInt();
        } else if (const QVariant escolhido = corretorEscolhido(); escolhido.isValid()) {
            if (LerValorSql(BancoPrincipal(), QStringLiteral("select count(*) from INTERESSADOCORRETORES where IC_CORRETOR = :PCORRETOR"),
                            {{QStringLiteral("PCORRETOR"), escolhido}})
                    .toInt()
                == 0) {
                Dialogos::MessageDlg(QStringLiteral("Desculpe, Corretor selecionado não possui clientes interessados até o momento."),
                                     Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
                reject();
                return;
            }
            e.corretor = escolhido;
        }
        AbrirConsulta(*m_lista, SqlAtendimentosEmAtraso(e));
    } catch (...) {
        // With the list closed the count reads 0 and mostrarSelecionado finds no row, so the rows
        // of the former filter do not stay on screen under the new one.
        m_lista->close();
        TratarErro(std::current_exception());
    }
    LblQuantidade->setText(QString::number(m_lista->isActive() ? m_lista->recordCount() : 0) + QStringLiteral(" Registros Filtrados"));
    mostrarSelecionado();
}

void TFrm_AtendimentosEmAtraso::mostrarSelecionado()
{
    const bool temLinha = m_lista->isActive() && !m_lista->isEmpty();
    const QVariant codigo = temLinha ? m_lista->field(QStringLiteral("IN_CODIGO")).value() : QVariant();
    // Stands before the early return because habilitar enables this button without condition and
    // relies on this line to disable it again for an empty list or a prospect marked S in
    // IN_EXCLUIDO.
    BtnAtender->setEnabled(temLinha && m_lista->field(QStringLiteral("IN_EXCLUIDO")).asString().trimmed() != u"S");
    // An unchanged code skips both queries unless the attendances are closed, which lets the first
    // call through and allows another try after a failed query.
    if (codigo == m_selecionado && m_atendimentos->isActive())
        return;
    m_selecionado = codigo;
    // Without a row the parameter is a null of type int. In SQL a comparison with null is not
    // true, so the queries find no rows and the details come up empty.
    const QVariant parametro = codigo.isNull() ? QVariant(QMetaType::fromType<int>()) : codigo;
    try {
        AbrirConsulta(*m_atendimentos,
                      {QStringLiteral("Select AD.*, TC.TC_CODIGO, TC.TC_DESCRICAO, IM.IM_ENDERECO from ATENDIMENTOS AD "
                                      "left outer join TIPOCONTATO TC on TC.TC_CODIGO = AD.AT_TIPOCONTATO "
                                      "left outer join IMOVEIS IM on IM.IM_CODIGO = AD.AT_IMOVEL "
                                      "where AD.AT_INTERESSADO = :PAT_INTERESSADO order by AD.AT_DATA descending, AD.AT_CODIGO descending"),
                       {{QStringLiteral("PAT_INTERESSADO"), parametro}}});
    } catch (...) {
        TratarErro(std::current_exception());
    }
    const bool semAtendimento = !m_atendimentos->isActive() || m_atendimentos->isEmpty();
    DBGridAtendimentos->setVisible(!semAtendimento);
    PnSemAtendimento->setStyleSheet(semAtendimento ? QStringLiteral("color: red; font-weight: bold; font-size: 12pt")
                                                   : QStringLiteral("color: black; font-weight: bold; font-size: 8pt"));
    // A separate try, so that a failure on the attendances does not keep the brokers from loading.
    // The inner join leaves out links whose broker has no record.
    try {
        AbrirConsulta(*m_corretores,
                      {QStringLiteral("Select IC.IC_INTERESSADO, CR.CO_CODIGO, CR.CO_NOME from INTERESSADOCORRETORES IC "
                                      "inner join CORRETOR CR on CR.CO_CODIGO = IC.IC_CORRETOR where IC.IC_INTERESSADO = :PIC_INTERESSADO "
                                      "order by CR.CO_NOME"),
                       {{QStringLiteral("PIC_INTERESSADO"), parametro}}});
    } catch (...) {
        // The brokers are a help to the eye only.
        m_corretores->close();
    }
}

// Stores the prospect's code as text and the request to attend before accept ends the dialog.
void TFrm_AtendimentosEmAtraso::BtnAtenderClick()
{
    if (!m_lista->isActive() || m_lista->isEmpty())
        return;
    m_escolhido = m_lista->field(QStringLiteral("IN_CODIGO")).asString();
    m_atender = true;
    accept();
}

// Locks the controls while the report or the export goes through m_lista, whose rows must not be
// replaced under them. Unlocking enables the buttons without condition, so mostrarSelecionado has
// to follow to bring BtnAtender back in line with the current row.
void TFrm_AtendimentosEmAtraso::habilitar(bool sim)
{
    for (QWidget *w : std::initializer_list<QWidget *>{DBGridLista, cbCorretor, BtnAtender, BtnFuncoes, BtnRelatorio, BtnFechar})
        w->setEnabled(sim);
    for (QAbstractButton *b : RGStatus->buttons() + RGAtendimentos->buttons())
        b->setEnabled(sim);
    if (sim)
        mostrarSelecionado();
}

void TFrm_AtendimentosEmAtraso::BtnRelatorioClick()
{
    if (!m_lista->isActive())
        return;
    // Stays empty when the list is not narrowed to one broker, and the report then gives its
    // broker band no height.
    QString linha;
    if (escopoDoCorretor())
        linha = QStringLiteral("Interessados do/a Corretor/a ") + PnCorretores->text();
    else if (cbCorretor->currentIndex() > 0)
        linha = QStringLiteral("Interessados do/a Corretor/a ") + cbCorretor->currentData(PapelNome).toString();
    habilitar(false);
    // The report moves through m_lista, so the current row is bookmarked and restored afterwards
    // if the bookmark still holds. The guard fires at the end of the function, after that
    // restoration, so mostrarSelecionado sees the user's own row again.
    const auto volta = qScopeGuard([this] { habilitar(true); });
    const ds::Bookmark aqui = m_lista->bookmark();
    try {
        // Built on the stack without an owner, and destroyed at the end of this block; the display
        // function has to finish with it before returning.
        TFrm_RelInteressados_AtendimentosEmAtraso relatorio(nullptr, m_dm, *m_lista, linha);
        TFrm_RelInteressados_AtendimentosEmAtraso::Emissao()(relatorio, this);
    } catch (...) {
        TratarErro(std::current_exception());
    }
    if (m_lista->bookmarkValid(aqui))
        m_lista->gotoBookmark(aqui);
}

void TFrm_AtendimentosEmAtraso::ExportarExcelClick()
{
    if (!m_lista->isActive())
        return;
    habilitar(false);
    const auto volta = qScopeGuard([this] { habilitar(true); });
    try {
        // The title comes from the buttons checked now. A click in either group runs the filter
        // again, so they describe the rows being exported.
        ExportaExcel(TituloExportacaoAtraso(StatusInteressados(std::max(0, RGStatus->checkedId())),
                                            FiltroAtendimentos(std::max(0, RGAtendimentos->checkedId()))),
                     TabelaDoDataSet(*m_lista));
    } catch (...) {
        TratarErro(std::current_exception());
    }
}
