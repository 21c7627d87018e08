/*
 * Turns the inherited contract filter into one for contracts whose term ends in a period, and
 * prints them. The constructor adapts the base window: a third order, a period in place of the
 * name range and a button for the marked contracts. A print first runs the base class's step, then
 * reads the period, adds it to the query text in force, opens the rows and emits the report. The
 * text is put back afterwards, so a filter already in it outlives the print while the period does
 * not.
 */
#include "contracts/relatorios/UFiltroRenovacao.h"

#include "common/data/Selecao.h"
#include "common/data/QuadrosRelatorio.h"
#include "common/data/UDMReport.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/ControlesFiltro.h"
#include "contracts/relatorios/ControlesRelatorio.h"
#include "contracts/relatorios/URelRenovacao.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Marca.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

// The base class gets the same contract query and client set that imprimir() works on. The body
// relies on the base constructor having built the order buttons, the name range and the layouts.
TFrm_FiltroRenovacao::TFrm_FiltroRenovacao(QWidget *owner, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_locacoes.dst(), &dmReport.cds_locacoes)
    , m_dmReport(dmReport)
    , m_quadro(dmReport.cds_locacoes, SqlQuadroLocacoes())
{
    setObjectName(QStringLiteral("Frm_FiltroRenovacao"));
    setWindowTitle(QStringLiteral("RENOVAÇÃO DE CONTRATO - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório de Contratos a Renovar"));
    UsarFiltroEspecial();
    ManterFiltro = true;

    RGOrdem.at(0)->setText(QStringLiteral("&Código"));
    RGOrdem.at(1)->setText(QStringLiteral("&Locatário"));
    auto *proprietario = new QRadioButton(QStringLiteral("&Proprietário"), RGOrdem.at(0)->parentWidget());
    // The id is taken before the button joins the list, so id, list position and LBOrdem position
    // agree: with two inherited buttons the new one gets 2, which stands for CL_NOME_1, the
    // owner's name.
    RGOrdemGrupo->addButton(proprietario, int(RGOrdem.size()));
    RGOrdem << proprietario;
    RGOrdem.at(0)->parentWidget()->layout()->addWidget(proprietario);
    LBOrdem = {QStringLiteral("LO_CODIGO"), QStringLiteral("CL_NOME"), QStringLiteral("CL_NOME_1")};

    // The period in place of the name range.
    QWidget *intervaloNomes = EdtnomeIni->parentWidget();
    auto *periodo = new QGroupBox(QStringLiteral(" Intervalo "), intervaloNomes->parentWidget());
    periodo->setObjectName(QStringLiteral("GBPeriodo"));
    auto *datas = new QGridLayout(periodo);
    EdtDataIni = EditData(periodo);
    EdtDataIni->setObjectName(QStringLiteral("EdtDataIni"));
    EdtDataIni->setText(Relogio::Hoje().addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    EdtDataFim = EditData(periodo);
    EdtDataFim->setObjectName(QStringLiteral("EdtDataFim"));
    EdtDataFim->setText(Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial"), periodo), 0, 0);
    datas->addWidget(EdtDataIni, 0, 1);
    datas->addWidget(new QLabel(QStringLiteral("Data Final"), periodo), 1, 0);
    datas->addWidget(EdtDataFim, 1, 1);
    // The cast requires the inherited body to be a box layout. replaceWidget takes the name range
    // out of the layout without deleting or hiding it, hence the hide(); its edits stay alive for
    // the base class.
    auto *corpo = static_cast<QBoxLayout *>(intervaloNomes->parentWidget()->layout());
    corpo->replaceWidget(intervaloNomes, periodo);
    intervaloNomes->hide();

    BtnMarcados = new QPushButton(SimboloMarca(QStringLiteral("a")), periodo->parentWidget());
    BtnMarcados->setObjectName(QStringLiteral("BtnMarcados"));
    BtnMarcados->setToolTip(QStringLiteral("Aplica as locações selecionadas"));
    // Keeps Enter in a dialog from triggering this button.
    BtnMarcados->setAutoDefault(false);
    // The body's last item must be a nested box layout; the button becomes its second entry.
    static_cast<QBoxLayout *>(corpo->itemAt(corpo->count() - 1)->layout())->insertWidget(1, BtnMarcados);
    setFixedSize(470, 236);

    connect(BtnMarcados, &QPushButton::clicked, this, &TFrm_FiltroRenovacao::BtnMarcadosClick);
}

// The inherited removal runs first, even when no condition follows it. An empty condition means
// there is nothing to apply, so AplicarFiltro is skipped.
void TFrm_FiltroRenovacao::BtnMarcadosClick()
{
    btnRemoverClick();
    const QString condicao = CondicaoSelecionados(TipoSelecao::Locacoes, QStringLiteral("LO.LO_CODIGO"), Dialogos::MB_ICONERROR);
    if (!condicao.isEmpty())
        AplicarFiltro(condicao, QStringLiteral("Locações Selecionadas"));
}

void TFrm_FiltroRenovacao::BtnImprimirClick()
{
    TFrm_FiltroPai::BtnImprimirClick();
    if (RelatorioCancelado)
        return;
    QDate inicio;
    QDate fim;
    if (!LerPeriodo(EdtDataIni, EdtDataFim, inicio, fim)) {
        // imprimir(), whose guard normally lowers the flag, is not reached here; left raised, it
        // would turn the next print into a preview.
        PreVisualizar = false;
        return;
    }
    imprimir(inicio, fim);
}

// The period goes into the text in force as bound dates; whatever happens,
// the text goes back as it was, so that a filter stays for the next print.
void TFrm_FiltroRenovacao::imprimir(const QDate &inicio, const QDate &fim)
{
    ds::DataSet &linhas = *dados();
    SqlQuery &q = m_dmReport.cds_locacoes.dst();
    const QString salvo = q.sql();
    const auto restaurar = qScopeGuard([&] {
        PreVisualizar = false;
        linhas.close();
        linhas.setIndexFieldNames({});
        q.close();
        q.setSql(salvo);
    });
    linhas.close();
    // value() gives an empty field name for a position outside LBOrdem instead of failing.
    linhas.setIndexFieldNames(LBOrdem.value(ordemEscolhida()));
    q.close();
    // Both ends are inclusive, so a term ending on the period's last day is listed. A contract
    // with a null end date fails the comparisons and is left out.
    q.setSql(ControleCadastro::ComCondicao(
        salvo, QStringLiteral("((LO.LO_DATAFIMCONTR >= :PDATAINI) and (LO.LO_DATAFIMCONTR <= :PDATAFIM))")));
    q.setParam(QStringLiteral("PDATAINI"), inicio);
    q.setParam(QStringLiteral("PDATAFIM"), fim);
    linhas.open();
    if (linhas.isEmpty()) {
        AvisarSemLinhas();
        return;
    }
    // Declared after the guard, so the report is destroyed before the rows it was given are
    // closed.
    TFrm_RelRenovacao relatorio(this, m_dmReport.DM, q.database());
    relatorio.SetTitulo(QStringLiteral("Contratos de Locação a Renovar"));
    relatorio.LblDescr->setTexto(QStringLiteral("De ") + EdtDataIni->text() + QStringLiteral(" até ") + EdtDataFim->text());
    relatorio.SetDados(linhas);
    EmitirRelatorio(relatorio);
}
