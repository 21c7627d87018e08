/*
 * Builds the filter window of the monthly entries report, for either tenants or owners, and runs
 * that report. The constructor hides the base form's run buttons and puts its own beside the close
 * button. Both end in BtnImprimir2Click, which reads the widgets into a FiltroMapaLancamentos,
 * collects the rows, sorts them if asked and issues the report. PreVisualizar is the only
 * difference between the two ways: it is set for a preview and cleared when the run ends.
 */
#include "entries/UFiltroLancamentos.h"

#include "common/data/UDM.h"
#include "common/library/FuncoesData.h"
#include "entries/ApoioRelatoriosLancamentos.h"
#include "entries/URelLancamentos.h"
#include "platform/core/Relogio.h"
#include "platform/data/MemDataSet.h"
#include "platform/ui/Dialogos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>


TFrm_FiltroLancamentos::TFrm_FiltroLancamentos(TDM &dm, QWidget *parent)
    : TFrm_FiltroPai(parent, QStringLiteral("DATASET"), nullptr, ListaOrdemFiltro({QStringLiteral("CODIGO"), QStringLiteral("CLIENTE")}))
    , m_dm(dm)
    , m_ordem(static_cast<ds::MemDataSet *>(dados()))
{
    setWindowTitle(QStringLiteral("LANÇAMENTOS - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório de Lançamentos"));
    LBOrdem = {QStringLiteral("CODIGO"), QStringLiteral("CLIENTE")};
    ValidarDados = false;
    // Hiding the parent of EdtnomeIni takes away that whole part of the base form, along with the
    // other fields in it. The casts give the braced list a single element type.
    for (QWidget *w : {static_cast<QWidget *>(BtnVisualizar), static_cast<QWidget *>(BtnImprimir), static_cast<QWidget *>(btnFiltrar),
                       EdtnomeIni->parentWidget()})
        w->hide();

    auto *painel = new QWidget(this);
    auto *grade = new QGridLayout(painel);
    auto *mes = new QGroupBox(QStringLiteral("Mês de Referência"), painel);
    auto *mesLayout = new QHBoxLayout(mes);
    mesLayout->addWidget(new QLabel(QStringLiteral("Mês"), mes));
    EdtMes = new QLineEdit(DataParaReferencia(Relogio::Hoje()), mes);
    EdtMes->setObjectName(QStringLiteral("EdtMes"));
    EdtMes->setMaxLength(5);
    mesLayout->addWidget(EdtMes);
    grade->addWidget(mes, 0, 0);

    auto *tipo = new QGroupBox(QStringLiteral("Lançamentos para"), painel);
    tipo->setObjectName(QStringLiteral("RGTipo"));
    auto *tipoLayout = new QVBoxLayout(tipo);
    // The group sends one buttonClicked signal for both buttons, so RGTipoClick needs a single
    // connection.
    auto *tipos = new QButtonGroup(this);
    for (const QString &item : {QStringLiteral("&Locatário"), QStringLiteral("&Proprietário")}) {
        auto *r = new QRadioButton(item, tipo);
        tipos->addButton(r);
        RGTipo << r;
        tipoLayout->addWidget(r);
    }
    RGTipo.at(0)->setChecked(true);
    grade->addWidget(tipo, 0, 1);

    auto *grupo = new QGroupBox(QStringLiteral("Grupo de Lançamento"), painel);
    auto *grupoLayout = new QHBoxLayout(grupo);
    EdtCodGrupo = new QLineEdit(grupo);
    EdtCodGrupo->setObjectName(QStringLiteral("EdtCodGrupo"));
    EdtCodGrupo->setMaxLength(4);
    EdtCodGrupo->setFixedWidth(50);
    EdtGrupo = new QLineEdit(grupo);
    EdtGrupo->setObjectName(QStringLiteral("EdtGrupo"));
    BtnGrupo = new QPushButton(QStringLiteral("..."), grupo);
    BtnGrupo->setObjectName(QStringLiteral("BtnGrupo"));
    grupoLayout->addWidget(EdtCodGrupo);
    grupoLayout->addWidget(EdtGrupo, 1);
    grupoLayout->addWidget(BtnGrupo);
    grade->addWidget(grupo, 1, 0, 1, 2);

    CbTaxaAdm = new QCheckBox(QStringLiteral("Mostrar Taxa de Administração"), painel);
    CbTaxaAdm->setObjectName(QStringLiteral("CbTaxaAdm"));
    // Starts disabled because tenants are preselected; RGTipoClick enables it for owners.
    CbTaxaAdm->setEnabled(false);
    CbSemRepasse = new QCheckBox(QStringLiteral("Somente lançamentos sem repasse"), painel);
    CbSemRepasse->setObjectName(QStringLiteral("CbSemRepasse"));
    grade->addWidget(CbTaxaAdm, 2, 0);
    grade->addWidget(CbSemRepasse, 2, 1);

    BtnVisualizar2 = new QPushButton(QStringLiteral("&Visualizar"), painel);
    BtnVisualizar2->setObjectName(QStringLiteral("BtnVisualizar2"));
    BtnImprimir2 = new QPushButton(QStringLiteral("&Imprimir"), painel);
    BtnImprimir2->setObjectName(QStringLiteral("BtnImprimir2"));
    // Beside "&Fechar", in place of the base form's own buttons.
    auto *botoes = static_cast<QHBoxLayout *>(BtnFechar->parentWidget()->layout());
    // Each button is inserted at the position of the one already there, which pushes that one to
    // the right. The result from left to right is "&Visualizar", "&Imprimir", "&Fechar".
    botoes->insertWidget(botoes->indexOf(BtnFechar), BtnImprimir2);
    botoes->insertWidget(botoes->indexOf(BtnImprimir2), BtnVisualizar2);
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, painel);
    setFixedSize(520, 420);

    connect(EdtMes, &QLineEdit::editingFinished, this, &TFrm_FiltroLancamentos::EdtMesExit);
    // Turns the month into capitals as it is typed. textEdited is emitted for the user's edits and
    // not for setText, so the handler does not trigger itself.
    connect(EdtMes, &QLineEdit::textEdited, EdtMes, [this](const QString &t) { EdtMes->setText(t.toUpper()); });
    connect(EdtCodGrupo, &QLineEdit::editingFinished, this, &TFrm_FiltroLancamentos::EdtCodGrupoExit);
    connect(BtnGrupo, &QPushButton::clicked, this, &TFrm_FiltroLancamentos::BtnGrupoClick);
    connect(tipos, &QButtonGroup::buttonClicked, this, &TFrm_FiltroLancamentos::RGTipoClick);
    connect(BtnVisualizar2, &QPushButton::clicked, this, &TFrm_FiltroLancamentos::BtnVisualizar2Click);
    connect(BtnImprimir2, &QPushButton::clicked, this, &TFrm_FiltroLancamentos::BtnImprimir2Click);
}

// Defined here because deleting the dataset held by m_ordem needs the full MemDataSet type.
TFrm_FiltroLancamentos::~TFrm_FiltroLancamentos() = default;

bool TFrm_FiltroLancamentos::proprietarios() const
{
    return RGTipo.at(1)->isChecked();
}

void TFrm_FiltroLancamentos::EdtMesExit()
{
    EdtMes->setText(NormalizaReferencia(EdtMes->text()));
}

// The fee option follows the side: choosing owners ticks and enables it, choosing tenants clears
// and disables it. A tenant report therefore runs with the fee hidden, since BtnImprimir2Click
// calls OcultarTaxa when the box is not ticked.
void TFrm_FiltroLancamentos::RGTipoClick()
{
    CbTaxaAdm->setChecked(proprietarios());
    CbTaxaAdm->setEnabled(proprietarios());
}

void TFrm_FiltroLancamentos::EdtCodGrupoExit()
{
    ValidarGrupoDigitado(m_dm.SQLConnect(), EdtCodGrupo, EdtGrupo, this);
}

void TFrm_FiltroLancamentos::BtnGrupoClick()
{
    ConsultarGrupoLancamento(this, EdtCodGrupo, EdtGrupo);
}

// Sets the preview flag and then follows the same path as printing. The flag is not cleared here,
// because the guard in BtnImprimir2Click does that when the run ends.
void TFrm_FiltroLancamentos::BtnVisualizar2Click()
{
    PreVisualizar = true;
    BtnImprimir2Click();
}

void TFrm_FiltroLancamentos::BtnImprimir2Click()
{
    // Covers the early return for an empty result as well, so a preview without rows does not turn
    // the next print into a preview.
    const auto fim = qScopeGuard([this] { PreVisualizar = false; });
    FiltroMapaLancamentos filtro;
    filtro.mesRef = EdtMes->text();
    filtro.proprietarios = proprietarios();
    filtro.semRepasse = CbSemRepasse->isChecked();
    // The group limits the report only when the field holds a whole number: "0012" filters by
    // group 12, while an empty field leaves filtro.grupo unassigned. The boolean is needed because
    // toInt also returns 0 on failure.
    bool numero = false;
    const int grupo = EdtCodGrupo->text().trimmed().toInt(&numero);
    if (numero)
        filtro.grupo = grupo;
    QList<LinhaMapaLancamentos> linhas = ColetarMapaLancamentos(m_dm.SQLConnect(), filtro);
    // Stops before a report is built, so an empty selection gives a message and not a blank page.
    if (linhas.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia."),
                             QStringLiteral("Atenção (Filtro)"), Dialogos::MB_ICONERROR);
        return;
    }
    // The second order option sorts by client name, and the stable sort keeps the collected order
    // among rows of the same client. With the other option the rows stay as ColetarMapaLancamentos
    // returned them.
    if (RGOrdem.at(1)->isChecked())
        std::stable_sort(linhas.begin(), linhas.end(),
                         [](const LinhaMapaLancamentos &a, const LinhaMapaLancamentos &b) { return a.cliente < b.cliente; });
    TFrm_RelLancamentos relatorio(nullptr, m_dm, linhas, filtro.proprietarios);
    relatorio.SetTitulo(LblTitulo->text());
    // Has to come before EmitirRelatorio, which puts out the report as it has been set up by then.
    if (!CbTaxaAdm->isChecked())
        relatorio.OcultarTaxa();
    relatorio.LblDescr->setTexto((filtro.proprietarios ? QStringLiteral("Lançamentos aos Proprietários - Mês/Ref: ")
                                                       : QStringLiteral("Lançamentos aos Locatários - Mês/Ref: "))
                                 + filtro.mesRef);
    EmitirRelatorio(relatorio);
}
