/*
 * Lets the user pick one of three client reports and prints it from the report module's
 * cds_clientes. A click on a report type goes through RGTipoClick, which shows the controls that
 * type uses. Printing starts in the base class, which can cancel it; the short list and the sheets
 * go on with what the base prepared, while the birthday list puts its own SQL into the same query
 * for as long as its report runs. That query is shared state, so its earlier text has to be back
 * before the dialog is used again.
 */
#include "clients/UFiltroClientes.h"

#include "clients/AniversariosClientes.h"
#include "clients/URelClientes.h"
#include "clients/URelClientesAniversariantes.h"
#include "clients/URelClientesFicha.h"
#include "common/data/Selecao.h"
#include "common/data/UDMReport.h"
#include "common/forms/ControlesFiltro.h"
#include "common/library/FuncoesData.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Marca.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

QGroupBox *Radios(QWidget *pai, const char *nome, const QString &titulo, const QStringList &itens, int marcado,
                  QList<QRadioButton *> &botoes, QButtonGroup *&grupo)
{
    auto *caixa = new QGroupBox(titulo, pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    auto *v = new QVBoxLayout(caixa);
    grupo = new QButtonGroup(caixa);
    for (const QString &item : itens) {
        auto *r = new QRadioButton(item, caixa);
        grupo->addButton(r, int(botoes.size()));
        botoes << r;
        v->addWidget(r);
    }
    botoes.at(marcado)->setChecked(true);
    return caixa;
}

// Text that does not fit the format, such as 31/02/2024 or a half-filled field, gives an invalid
// date rather than an error, so the caller has to test isValid().
QDate LerData(const QLineEdit *caixa)
{
    return QDate::fromString(caixa->text(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TFrm_FiltroClientes::TFrm_FiltroClientes(QWidget *owner, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_clientes.dst(), &dmReport.cds_clientes)
    , m_dmReport(dmReport)
{
    setObjectName(QStringLiteral("Frm_FiltroClientes"));
    setWindowTitle(QStringLiteral("CLIENTES - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório de Clientes"));
    // AbrirFicha ticks the first order button and then enters a client code, so CL_CODIGO has to
    // stay first.
    LBOrdem = {QStringLiteral("CL_CODIGO"), QStringLiteral("CL_NOME")};

    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("PnTipo"));
    auto *linha = new QHBoxLayout(painel);
    linha->addWidget(Radios(painel, "RGTipo", QStringLiteral(" Tipo"),
                            {QStringLiteral("&Simplificado"), QStringLiteral("&Aniversariantes"), QStringLiteral("&Ficha")}, 0, RGTipo,
                            RGTipoGrupo));
    GBIntervalo = new QGroupBox(QStringLiteral(" Intervalo "), painel);
    GBIntervalo->setObjectName(QStringLiteral("GBIntervalo"));
    auto *datas = new QGridLayout(GBIntervalo);
    EdtDataIni = EditData(GBIntervalo);
    EdtDataIni->setObjectName(QStringLiteral("EdtDataIni"));
    EdtDataIni->setText(DataPadrao(QStringLiteral("P")));
    EdtDataFim = EditData(GBIntervalo);
    EdtDataFim->setObjectName(QStringLiteral("EdtDataFim"));
    EdtDataFim->setText(DataPadrao(QStringLiteral("U")));
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial"), GBIntervalo), 0, 0);
    datas->addWidget(EdtDataIni, 0, 1);
    datas->addWidget(new QLabel(QStringLiteral("Data Final"), GBIntervalo), 1, 0);
    datas->addWidget(EdtDataFim, 1, 1);
    linha->addWidget(GBIntervalo);
    linha->addWidget(Radios(painel, "RGSelecao", QStringLiteral(" Seleção"),
                            {QStringLiteral("&Proprietários"), QStringLiteral("&Locatários"), QStringLiteral("&Todos")}, 0, RGSelecao,
                            RGSelecaoGrupo));
    linha->addWidget(Radios(painel, "rgClientes", QStringLiteral("Clientes"),
                            {QStringLiteral("Todos"), QStringLiteral("Ativos"), QStringLiteral("Arq.Morto")}, 1, rgClientes,
                            rgClientesGrupo));
    auto *extras = new QVBoxLayout;
    CBQuebra = new QCheckBox(QStringLiteral("Um cliente por página"), painel);
    CBQuebra->setObjectName(QStringLiteral("CBQuebra"));
    BtnMarcados = new QPushButton(SimboloMarca(QStringLiteral("a")), painel);
    BtnMarcados->setObjectName(QStringLiteral("BtnMarcados"));
    BtnMarcados->setToolTip(QStringLiteral("Aplica as locações selecionadas"));
    BtnMarcados->setAutoDefault(false);
    extras->addWidget(CBQuebra);
    extras->addWidget(BtnMarcados, 0, Qt::AlignLeft);
    extras->addStretch();
    linha->addLayout(extras);
    linha->addStretch();
    // Below the title and the filter line, above the order and the name range.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, painel);
    setFixedSize(640, 212 + 120);

    connect(RGTipoGrupo, &QButtonGroup::idClicked, this, &TFrm_FiltroClientes::RGTipoClick);
    connect(RGSelecaoGrupo, &QButtonGroup::idClicked, this, &TFrm_FiltroClientes::RGTipoClick);
    connect(BtnMarcados, &QPushButton::clicked, this, &TFrm_FiltroClientes::BtnMarcadosClick);
    // Ticking a radio button from code does not emit idClicked, so the handler is called once by
    // hand to match the controls to the starting type.
    RGTipoClick();
}

// Narrows the range to one client by putting the same code at both ends: client 37 gives 37 to 37.
// The fields are filled after both handlers have run, so nothing those do to the range can
// overwrite the code. Printing remains a separate step.
void TFrm_FiltroClientes::AbrirFicha(int codigoCliente)
{
    RGTipo.at(Ficha)->setChecked(true);
    RGTipoClick();
    RGOrdem.at(0)->setChecked(true);
    RGOrdemClick();
    EdtnomeIni->setText(QString::number(codigoCliente));
    EdtnomeFim->setText(QString::number(codigoCliente));
}

// RGOrdemClick goes first so that the visibility set below has the last word. The radio buttons
// made by Radios have their group box as parent, so hiding the parent takes the caption and all
// its buttons away together.
void TFrm_FiltroClientes::RGTipoClick()
{
    RGOrdemClick();
    const int tipo = RGTipoGrupo->checkedId();
    const bool aniversario = tipo == Aniversariantes;
    for (QWidget *w : {static_cast<QWidget *>(GBIntervalo), RGSelecao.at(0)->parentWidget(), rgClientes.at(0)->parentWidget()})
        w->setVisible(aniversario);
    // The birthday list builds its own query from the dates and the two selections, so the order,
    // the name range and the other filters have no part in it.
    for (QWidget *w : {RGOrdem.at(0)->parentWidget(), EdtnomeIni->parentWidget(), static_cast<QWidget *>(BtnMarcados),
                       static_cast<QWidget *>(btnFiltrar)})
        w->setVisible(!aniversario);
    CBQuebra->setVisible(tipo == Ficha);
}

void TFrm_FiltroClientes::BtnMarcadosClick()
{
    // This runs before the selection is read, so it takes effect even when the condition comes
    // back empty and no new filter is applied.
    btnRemoverClick();
    const QString condicao = CondicaoSelecionados(TipoSelecao::Clientes, QStringLiteral("CL.CL_CODIGO"), Dialogos::MB_ICONERROR);
    if (!condicao.isEmpty())
        AplicarFiltro(condicao, QStringLiteral("Clientes Selecionados"));
}

void TFrm_FiltroClientes::BtnImprimirClick()
{
    TFrm_FiltroPai::BtnImprimirClick();
    if (RelatorioCancelado)
        return;
    switch (RGTipoGrupo->checkedId()) {
    case Simplificado: {
        TFrm_RelClientes relatorio(this, m_dmReport.DM);
        EmitirLista(relatorio);
        break;
    }
    case Ficha: {
        // The one-client-per-page choice is handed over when the report is built. The report is a
        // local object, so EmitirRelatorio has to be finished with it before this case ends.
        TFrm_RelClientesFicha relatorio(this, m_dmReport.DM, CBQuebra->isChecked());
        relatorio.LblDescr->setTexto(lblFiltro->text());
        relatorio.SetDados(*dados());
        EmitirRelatorio(relatorio);
        PreVisualizar = false;
        break;
    }
    default:
        imprimirAniversariantes();
    }
}

void TFrm_FiltroClientes::imprimirAniversariantes()
{
    // Set up before the date checks, so PreVisualizar is also reset when an invalid interval ends
    // the method early.
    const auto fim = qScopeGuard([this] { PreVisualizar = false; });
    const QDate inicio = LerData(EdtDataIni);
    const QDate final = LerData(EdtDataFim);
    if (!inicio.isValid() || !final.isValid()) {
        Dialogos::ShowMessage(QStringLiteral("Data inválida, por favor informe intervalo de datas válido."));
        return;
    }
    // Equal dates pass and give a one-day interval. Full dates are compared, so 20/12/2024 to
    // 10/01/2025 is accepted, while 20/12/2024 to 10/01/2024 is refused.
    if (final < inicio) {
        Dialogos::ShowMessage(QStringLiteral("Data inicial é maior que a data final"));
        return;
    }
    SqlQuery &consulta = m_dmReport.cds_clientes.dst();
    dados()->close();
    const QString anterior = consulta.sql();
    // Puts the earlier SQL back on every way out, exceptions included. The report is declared
    // later and so is destroyed first, which means the dataset is not closed under a living
    // report.
    const auto restaurar = qScopeGuard([this, &consulta, anterior] {
        dados()->close();
        consulta.setSql(anterior);
    });
    const int selecao = RGSelecaoGrupo->checkedId();
    consulta.setSql(AniversariosClientes::Sql(inicio, final, AniversariosClientes::Selecao(selecao),
                                              AniversariosClientes::Situacao(rgClientesGrupo->checkedId())));
    // The parameters belong to the birthday SQL, so they are set after that text is in place and
    // before the dataset opens.
    AniversariosClientes::DefinirParametros(consulta, inicio, final);
    dados()->setIndexFieldNames({});
    dados()->open();
    QString descricao = QStringLiteral("Aniversariantes");
    // The third choice adds nothing: id 1 gives "Aniversariantes (Locatários)", id 2 plain
    // "Aniversariantes".
    if (selecao == int(AniversariosClientes::Selecao::Proprietarios))
        descricao += QStringLiteral(" (Proprietários)");
    else if (selecao == int(AniversariosClientes::Selecao::Locatarios))
        descricao += QStringLiteral(" (Locatários)");
    TFrm_RelClientesAniversariantes relatorio(this, m_dmReport.DM, inicio);
    relatorio.SetTitulo(LblTitulo->text());
    relatorio.LblDescr->setTexto(descricao);
    relatorio.SetDados(*dados());
    EmitirRelatorio(relatorio);
}
