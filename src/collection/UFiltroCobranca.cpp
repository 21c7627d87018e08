/*
 * Lets the user choose period, state, account, order and layout for the bank collection report,
 * then prints it. The constructor fills the option groups from static tables whose positions
 * matter, because BtnImprimirClick uses the checked ids as indexes into those same tables.
 * Printing gathers the choices in a FiltroTitulos, has MontarPesquisaTitulos turn them into SQL
 * with parameters, and loads the result into the data module's cds_Remessa, the dataset that the
 * base form was also given. The report then reads that open dataset. RelatorioCancelado and
 * PreVisualizar carry the outcome and the preview request between this form and its base.
 */
#include "collection/UFiltroCobranca.h"

#include "collection/PesquisaTitulos.h"
#include "collection/URelCobranca.h"
#include "common/data/UDMReport.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// "Ordem": caption and the list's order.
const std::pair<const char *, const char *> Ordens[] = {
    {"&Locação", "RM_LOCACAO"},       {"&Data Documento", "RM_DOCUMENTODATA"}, {"&Sacado", "RM_SACADONOME"},
    {"&Nosso Número", "NOSSONUMERO"}, {"&Valor", "RM_DOCUMENTOVALOR"},
};
// " Situação": caption and the description's suffix, in the search's order.
const std::pair<const char *, const char *> Situacoes[] = {
    {"&Todos", ""},
    {"At&ivos", " - Títulos Ativos"},
    {"&Liquidados", " - Títulos Liquidados"},
    {"&Baixados", " - Títulos Baixados"},
    {"Bai&xados Manualmente", " - Títulos Baixados Manualmente"},
    {"&Confirmado", " - Títulos Confirmados"},
    {"&Recusado", " - Títulos Recusados"},
    {"&Protestado", " - Títulos Protestados"},
    {"&Em Cartório", " - Títulos Em Cartório"},
    {"Retira&do Cartório", " - Títulos Retirados do Cartório"},
    {"Prote&stado", " - Títulos Protestados"},
};
// Indexed by the checked id of RGTipo, so the order must match the Emissão, Vencimento and
// Recebimento buttons built in the constructor.
const char *const DescricoesData[] = {"Emissão de ", "Vencimento de ", "Recebimento de "};

// Decodes the captions as UTF-8, which keeps accented letters such as those in "Emissão" intact
// when the source literals are plain char strings.
QStringList Textos(std::initializer_list<const char *> textos)
{
    QStringList r;
    for (const char *t : textos)
        r << QString::fromUtf8(t);
    return r;
}

} // namespace

// Builds the panel in three columns and inserts it in the layout inherited from the base. The data
// module is held by reference and must outlive the form.
TFrm_FiltroCobranca::TFrm_FiltroCobranca(QWidget *owner, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_Remessa.dst(), &dmReport.cds_Remessa)
    , m_dmReport(dmReport)
{
    setObjectName(QStringLiteral("Frm_FiltroCobranca"));
    setWindowTitle(QStringLiteral("COBRANÇA - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório De Cobrança Bancária"));
    // The base's order, name range and generic filter make way for this
    // report's own choices.
    if (auto *generico = findChild<QFrame *>(QStringLiteral("Panel2")))
        generico->hide();
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("PanelCobranca"));
    auto *grade = new QGridLayout(painel);
    QStringList ordens;
    for (const auto &o : Ordens)
        ordens << QString::fromUtf8(o.first);
    auto *coluna1 = new QVBoxLayout;
    RGOrdemCobranca = GrupoOpcoes(this, QStringLiteral("Ordem"), ordens, 0, coluna1);
    auto *intervalo = new QGroupBox(QStringLiteral(" Intervalo "), painel);
    auto *datas = new QGridLayout(intervalo);
    EdtDataIni = EditData(intervalo);
    EdtDataIni->setObjectName(QStringLiteral("EdtDataIni"));
    EdtDataFim = EditData(intervalo);
    EdtDataFim->setObjectName(QStringLiteral("EdtDataFim"));
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial"), intervalo), 0, 0);
    datas->addWidget(EdtDataIni, 0, 1);
    datas->addWidget(new QLabel(QStringLiteral("Data Final"), intervalo), 1, 0);
    datas->addWidget(EdtDataFim, 1, 1);
    coluna1->addWidget(intervalo);
    QStringList situacoes;
    for (const auto &s : Situacoes)
        situacoes << QString::fromUtf8(s.first);
    auto *coluna2 = new QVBoxLayout;
    RGSituacao = GrupoOpcoes(this, QStringLiteral(" Situação"), situacoes, 0, coluna2);
    auto *coluna3 = new QVBoxLayout;
    // The position of a caption here has a meaning later: RGTipo's id picks the date to filter by,
    // and RGTipo2's id is cast straight to TipoRelCobranca. Reordering the captions without those
    // users would print a different report from the one chosen.
    RGTipo = GrupoOpcoes(this, QStringLiteral(" Filtrar por Data de"), Textos({"&Emissão", "&Vencimento", "&Recebimento"}), 0, coluna3);
    RGTipo2 = GrupoOpcoes(this, QStringLiteral(" Tipo"), Textos({"&Sintético", "&Analítico", "Com &Endereço", "Com E&ndereço Analítico"}), 0,
                          coluna3);
    auto *conta = new QGroupBox(QStringLiteral("Conta"), painel);
    auto *contaLayout = new QVBoxLayout(conta);
    CBConta = new QComboBox(conta);
    CBConta->setObjectName(QStringLiteral("CBConta"));
    // "Todas" sits at index 0 and carries no account code. The print step relies on this and reads
    // the item data only for an index above 0.
    CBConta->addItem(QStringLiteral("Todas"));
    for (const LinhaConta &l : LinhasContasCobranca(dmReport.DM.SQLConnect()))
        CBConta->addItem(l.texto, l.codigo);
    // Each account's line (code, bank, agency and number) shown whole.
    CBConta->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    contaLayout->addWidget(CBConta);
    coluna3->addWidget(conta);
    coluna3->addStretch();
    grade->addLayout(coluna1, 0, 0);
    grade->addLayout(coluna2, 0, 1);
    grade->addLayout(coluna3, 0, 2);
    // The cast is unchecked, so the base form must keep a QVBoxLayout as its top layout. Position
    // 3 also depends on how many items the base has already placed there.
    static_cast<QVBoxLayout *>(layout())->insertWidget(3, painel, 1);
    // The dates are kept as text, and both start as today, so an untouched form asks for a single
    // day.
    const QString hoje = Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy"));
    EdtDataIni->setText(hoje);
    EdtDataFim->setText(hoje);
    // Wider when an account's line needs it.
    setFixedSize(std::max(620, sizeHint().width()), 480);
}

void TFrm_FiltroCobranca::BtnImprimirClick()
{
    // The guard clears the preview flag on every way out, including the two early returns, so a
    // later print doesn't inherit a preview request.
    const auto fim = qScopeGuard([this] { PreVisualizar = false; });
    // Starts out as cancelled and is cleared only once there are rows to print, so a refused date
    // or an empty result leaves it set.
    RelatorioCancelado = true;
    FiltroTitulos filtro;
    // The search numbers its date kinds from 1 while the button ids start at 0: Emissão is 0 and
    // becomes 1, Recebimento is 2 and becomes 3.
    filtro.intervalo = RGTipo->checkedId() + 1;
    filtro.dataIni = EdtDataIni->text();
    filtro.dataFim = EdtDataFim->text();
    filtro.situacao = RGSituacao->checkedId();
    if (CBConta->currentIndex() > 0)
        filtro.conta = CBConta->currentData().toInt();
    const std::optional<PesquisaTitulos> pesquisa = MontarPesquisaTitulos(filtro);
    if (!pesquisa) {
        Dialogos::MessageBox(QStringLiteral("Data Inválida, por favor, verifique os campos e informe-os corretamente."),
                             QStringLiteral("Atenção (Preenchimento de Campos)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    Cadeia &titulos = m_dmReport.cds_Remessa;
    // The dataset is shared and may still be open from an earlier print, so it is closed before
    // its statement changes.
    titulos.close();
    titulos.dst().setSql(pesquisa->sql);
    for (const auto &[nome, valor] : pesquisa->parametros)
        titulos.dst().setParam(nome, valor);
    // QButtonGroup gives -1 when nothing is checked, and qMax turns that into the first entry,
    // ordering by RM_LOCACAO.
    titulos.setIndexFieldNames(QString::fromLatin1(Ordens[qMax(0, RGOrdemCobranca->checkedId())].second));
    titulos.open();
    if (titulos.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia."),
                             QStringLiteral("Atenção (Filtro)"), Dialogos::MB_ICONERROR);
        return;
    }
    RelatorioCancelado = false;
    // A chosen account takes the place of the period in the description. Without one, date kind 1
    // and state 2 give "Vencimento de", the two dates joined by " a ", and then " - Títulos
    // Liquidados".
    QString descricao = filtro.conta ? QStringLiteral("Conta ") + CBConta->currentText()
                                     : QString::fromUtf8(DescricoesData[RGTipo->checkedId()]) + EdtDataIni->text() + QStringLiteral(" a ")
                                           + EdtDataFim->text();
    descricao += QString::fromUtf8(Situacoes[qMax(0, filtro.situacao)].second);
    // The report lives on the stack and works on the dataset opened above, so EmitirRelatorio has
    // to finish with it before this method returns.
    TFrm_RelCobranca relatorio(this, m_dmReport.DM, titulos, m_dmReport.cds_RemessaItem, TipoRelCobranca(qMax(0, RGTipo2->checkedId())));
    relatorio.LblDescr->setTexto(descricao);
    EmitirRelatorio(relatorio);
}

void RegistrarRelatorioCobranca(RegistroJanelas &registro)
{
    // DMReport is tested when the window is asked for, not at registration, so registering before
    // the data module exists is fine. The caller gets nullptr while there is none.
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroCobranca"),
                             [](QWidget *dono) -> QWidget * { return DMReport ? new TFrm_FiltroCobranca(dono, *DMReport) : nullptr; });
}
