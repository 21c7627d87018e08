/*
 * Builds the filter window of the entries control report and runs the report from it. The
 * constructor lays out the widgets and ties them to handlers that tidy the month, look up typed
 * codes and enable fields. On a run, BtnImprimirClick has the fields checked, copies them into a
 * FiltroControleLancamentos, collects and sorts the rows and hands them to the report. The
 * property or rental choice changes the lookups, messages and captions. Radio choices travel as
 * positions, so button order must agree with the tables in the run.
 */
#include "entries/UFiltroLancamentoFinanceiro.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/FuncoesData.h"
#include "entries/ApoioRelatoriosLancamentos.h"
#include "entries/URelLancamentoFinanceiro.h"
#include "platform/core/Relogio.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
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

#include <algorithm>

namespace {

// Fills the box with one exclusive set of radio buttons and returns them in the order of itens, so
// a position in the list is the value that escolhido reports. The box owns the layout, the button
// group and the buttons. marcado has to be a valid position, because at() does not accept one
// outside the list.
QList<QRadioButton *> radios(QGroupBox *caixa, const char *nome, std::initializer_list<const char *> itens, int marcado)
{
    caixa->setObjectName(QString::fromLatin1(nome));
    auto *layout = new QVBoxLayout(caixa);
    auto *grupo = new QButtonGroup(caixa);
    QList<QRadioButton *> lista;
    for (const char *item : itens) {
        auto *r = new QRadioButton(QString::fromUtf8(item), caixa);
        grupo->addButton(r);
        layout->addWidget(r);
        lista << r;
    }
    lista.at(marcado)->setChecked(true);
    return lista;
}

// Returns the position of the checked button, or 0 when none is checked, so the result can index a
// table that runs parallel to the buttons.
int escolhido(const QList<QRadioButton *> &lista)
{
    for (int i = 0; i < lista.size(); ++i)
        if (lista.at(i)->isChecked())
            return i;
    return 0;
}

// Pads with zeros to at least four digits: 7 becomes "0007", while 12345 keeps its five digits.
QString codigoQuatro(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'));
}

// Accepts a whole number with blanks around it, so " 12 " gives 12. Empty text, "12a" or a value
// too large for an int gives nullopt, which keeps "no number" apart from a real zero.
std::optional<int> numero(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

void erro(const QString &texto)
{
    Dialogos::MessageBox(texto, QStringLiteral("Atenção!"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
}

} // namespace

// The base part is built first, so dados() can already be called when m_ordem takes ownership of
// the dataset it returns. The cast is unchecked and relies on that dataset being a MemDataSet.
TFrm_FiltroLancamentoFinanceiro::TFrm_FiltroLancamentoFinanceiro(TDM &dm, QWidget *parent)
    : TFrm_FiltroPai(parent, QStringLiteral("DATASET"), nullptr, ListaOrdemFiltro({QStringLiteral("CLIENTE")}))
    , m_dm(dm)
    , m_ordem(static_cast<ds::MemDataSet *>(dados()))
{
    setWindowTitle(QStringLiteral("LANÇAMENTOS - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório de Lançamentos"));
    ValidarDados = false;
    // The panel is found by its object name, so the base form has to keep the name "Panel2";
    // findChild returns null for an unknown name.
    findChild<QFrame *>(QStringLiteral("Panel2"))->hide();
    BtnImprimir->hide();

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
    // radios returns the buttons and not the box, which is why the box is reached through the
    // first button's parent when it goes into the grid.
    RGTipo = radios(new QGroupBox(QStringLiteral("Lançamentos para"), painel), "RGTipo", {"&Todos", "&Locatário", "&Proprietário"}, 0);
    grade->addWidget(RGTipo.first()->parentWidget(), 0, 1);

    auto *grupo = new QGroupBox(QStringLiteral("Lançamento do Grupo"), painel);
    auto *grupoLayout = new QGridLayout(grupo);
    cbTodosLancamentos = new QCheckBox(QStringLiteral("Todos os lançamentos com/sem grupo"), grupo);
    cbTodosLancamentos->setChecked(true);
    EdtCodGrupo = new QLineEdit(grupo);
    EdtCodGrupo->setObjectName(QStringLiteral("EdtCodGrupo"));
    EdtCodGrupo->setMaxLength(4);
    EdtGrupo = new QLineEdit(grupo);
    BtnGrupo = new QPushButton(QStringLiteral("..."), grupo);
    grupoLayout->addWidget(cbTodosLancamentos, 0, 0, 1, 3);
    grupoLayout->addWidget(EdtCodGrupo, 1, 0);
    grupoLayout->addWidget(EdtGrupo, 1, 1);
    grupoLayout->addWidget(BtnGrupo, 1, 2);
    grade->addWidget(grupo, 1, 0, 1, 2);

    rgVinculoCom = radios(new QGroupBox(QStringLiteral("Lançamentos Vinculados com"), painel), "rgVinculoCom",
                          {"Todos", "Fornecedor", "Imobiliária", "Locatário", "Proprietário"}, 0);
    grade->addWidget(rgVinculoCom.first()->parentWidget(), 2, 0);
    rgApenasTxAdm = radios(new QGroupBox(QStringLiteral("Tipo"), painel), "rgApenasTxAdm",
                           {"Sem Lançamento Apenas Taxa Adm", "Apenas Taxa Adm"}, 0);
    rgApenasTxAdm.first()->parentWidget()->setEnabled(false);
    grade->addWidget(rgApenasTxAdm.first()->parentWidget(), 2, 1);
    rgAgruparPor = radios(new QGroupBox(QStringLiteral("Agrupar Lançamentos por"), painel), "rgAgruparPor",
                          {"Grupo", "Vinculo", "Locação", "Data Vencimento"}, 0);
    grade->addWidget(rgAgruparPor.first()->parentWidget(), 3, 0);
    rgOrdem = radios(new QGroupBox(QStringLiteral("Ordem"), painel), "RGOrdem", {"Cliente", "Vinculo", "Vencimento"}, 0);
    grade->addWidget(rgOrdem.first()->parentWidget(), 3, 1);

    gbLocacao = new QGroupBox(QStringLiteral("Lançamento da Locação"), painel);
    auto *locLayout = new QGridLayout(gbLocacao);
    auto *para = new QGroupBox(gbLocacao);
    // Starts on "Locação", position 1, which matches the captions given to the box, the check box
    // and the label here; rgLancParaClick changes them together later.
    rgLancPara = radios(para, "rgLancPara", {"Imóvel", "Locação"}, 1);
    cbTodasLocacoes = new QCheckBox(QStringLiteral("Todas as Locações com lançamentos"), gbLocacao);
    cbTodasLocacoes->setChecked(true);
    lblLocacao = new QLabel(QStringLiteral("Locação"), gbLocacao);
    edtLocacao = new QLineEdit(gbLocacao);
    edtLocacao->setObjectName(QStringLiteral("edtLocacao"));
    edtLocacao->setMaxLength(4);
    edtLocacaoEndereco = new QLineEdit(gbLocacao);
    edtLocacaoEndereco->setReadOnly(true);
    btnLocacaoConsulta = new QPushButton(QStringLiteral("..."), gbLocacao);
    locLayout->addWidget(para, 0, 0, 2, 1);
    locLayout->addWidget(cbTodasLocacoes, 0, 1, 1, 3);
    locLayout->addWidget(lblLocacao, 1, 1);
    locLayout->addWidget(edtLocacao, 1, 2);
    locLayout->addWidget(edtLocacaoEndereco, 1, 3);
    locLayout->addWidget(btnLocacaoConsulta, 1, 4);
    grade->addWidget(gbLocacao, 4, 0, 1, 2);
    // Needs the base form's layout to be a QVBoxLayout, as the cast is not checked at run time.
    // The panel goes in at position 2, among the base form's own items.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, painel);
    setFixedSize(640, 720);

    // Called once by hand to bring the code fields into line with the check boxes ticked above.
    // The window is not visible yet, so neither call moves the focus.
    cbTodosLancamentosClick();
    cbTodasLocacoesClick();
    connect(EdtMes, &QLineEdit::editingFinished, this, &TFrm_FiltroLancamentoFinanceiro::EdtMesExit);
    // clicked is emitted for the user's clicks but not for setChecked, so code that changes one of
    // these boxes has to call the handler itself, as rgLancParaClick does.
    connect(cbTodosLancamentos, &QCheckBox::clicked, this, &TFrm_FiltroLancamentoFinanceiro::cbTodosLancamentosClick);
    connect(cbTodasLocacoes, &QCheckBox::clicked, this, &TFrm_FiltroLancamentoFinanceiro::cbTodasLocacoesClick);
    for (QRadioButton *r : rgLancPara)
        connect(r, &QRadioButton::clicked, this, &TFrm_FiltroLancamentoFinanceiro::rgLancParaClick);
    connect(EdtCodGrupo, &QLineEdit::editingFinished, this, &TFrm_FiltroLancamentoFinanceiro::EdtCodGrupoExit);
    connect(edtLocacao, &QLineEdit::editingFinished, this, &TFrm_FiltroLancamentoFinanceiro::edtLocacaoExit);
    connect(BtnGrupo, &QPushButton::clicked, this, &TFrm_FiltroLancamentoFinanceiro::BtnGrupoClick);
    connect(btnLocacaoConsulta, &QPushButton::clicked, this, &TFrm_FiltroLancamentoFinanceiro::btnLocacaoConsultaClick);
}

TFrm_FiltroLancamentoFinanceiro::~TFrm_FiltroLancamentoFinanceiro() = default;

bool TFrm_FiltroLancamentoFinanceiro::porImovel() const
{
    return rgLancPara.at(0)->isChecked();
}

// Falls back to the current month when the text is shorter than five characters or
// PrimeiroDiaReferencia cannot turn it into a date. The setText call does not emit
// editingFinished, so the handler does not run again.
void TFrm_FiltroLancamentoFinanceiro::EdtMesExit()
{
    const QString mes = EdtMes->text();
    if (mes.size() < 5 || !PrimeiroDiaReferencia(mes).isValid())
        EdtMes->setText(DataParaReferencia(Relogio::Hoje()));
}

void TFrm_FiltroLancamentoFinanceiro::cbTodosLancamentosClick()
{
    const bool um = !cbTodosLancamentos->isChecked();
    // The casts give the braced list a single element type; without them the loop would not
    // compile, since the widgets are of different classes.
    for (QWidget *w : {static_cast<QWidget *>(EdtCodGrupo), static_cast<QWidget *>(EdtGrupo), static_cast<QWidget *>(BtnGrupo)})
        w->setEnabled(um);
    // The focus moves only in a visible window, because the constructor also calls this handler.
    if (um && isVisible())
        EdtCodGrupo->setFocus();
    if (!um)
        EdtCodGrupo->clear();
}

void TFrm_FiltroLancamentoFinanceiro::cbTodasLocacoesClick()
{
    const bool uma = !cbTodasLocacoes->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(edtLocacao), static_cast<QWidget *>(edtLocacaoEndereco),
                       static_cast<QWidget *>(btnLocacaoConsulta)})
        w->setEnabled(uma);
    if (uma && isVisible())
        edtLocacao->setFocus();
    // Going back to all rentals or properties empties both fields, so the code and address of an
    // earlier choice do not linger in the disabled boxes.
    if (!uma) {
        edtLocacao->clear();
        edtLocacaoEndereco->clear();
    }
}

// Switching between property and rental makes the typed code meaningless, as the same number would
// be looked up in another table. The captions change, and the selection then goes back to "all".
void TFrm_FiltroLancamentoFinanceiro::rgLancParaClick()
{
    const bool imovel = porImovel();
    lblLocacao->setText(imovel ? QStringLiteral("Imóvel") : QStringLiteral("Locação"));
    cbTodasLocacoes->setText(imovel ? QStringLiteral("Todos os imóveis com lançamentos") : QStringLiteral("Todas as Locações com lançamentos"));
    RGTipo.at(imovel ? 2 : 0)->setChecked(true);
    // Only the caption changes. Position 2 stands for the LOCACAO_IMOVEL group field in both
    // modes.
    rgAgruparPor.at(2)->setText(imovel ? QStringLiteral("Imóvel") : QStringLiteral("Locação"));
    gbLocacao->setTitle(imovel ? QStringLiteral("Lançamento do Imóvel") : QStringLiteral("Lançamento da Locação"));
    cbTodasLocacoes->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly to disable and clear the
    // code fields.
    cbTodasLocacoesClick();
}

void TFrm_FiltroLancamentoFinanceiro::EdtCodGrupoExit()
{
    ValidarGrupoDigitado(m_dm.SQLConnect(), EdtCodGrupo, EdtGrupo, this);
}

// Looks the typed code up in IMOVEIS or LOCACOES. When it is found, the code is rewritten with
// four digits and the address filled in, so "7" becomes "0007". An empty field is left without a
// message, which lets the user move on; ValidarFiltro deals with it at the run.
void TFrm_FiltroLancamentoFinanceiro::edtLocacaoExit()
{
    const QString digitado = edtLocacao->text().trimmed();
    if (digitado.isEmpty())
        return;
    const bool imovel = porImovel();
    const auto codigo = numero(digitado);
    // Zero, negative numbers and text that is not a number skip the query and go straight to the
    // error message below.
    if (codigo && *codigo > 0) {
        SqlQuery q(m_dm.SQLConnect());
        // The outer join keeps a rental whose property row is missing, so its code still counts as
        // found. Both queries return IM_ENDERECO, which lets the code below read the address the
        // same way in either mode.
        q.setSql(imovel ? QStringLiteral("SELECT IM.IM_CODIGO, IM.IM_ENDERECO FROM IMOVEIS IM WHERE IM_CODIGO = :PCODIGO")
                        : QStringLiteral("SELECT LO.LO_CODIGO, IM.IM_ENDERECO FROM LOCACOES LO "
                                         "LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = LO.LO_IMOVEL WHERE LO.LO_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), *codigo);
        q.open();
        if (!q.eof()) {
            edtLocacao->setText(codigoQuatro(*codigo));
            edtLocacaoEndereco->setText(q.asString(QStringLiteral("IM_ENDERECO")));
            return;
        }
    }
    Dialogos::MessageBox(imovel ? QStringLiteral("Código do imóvel inválido! Por favor, informe um código válido.")
                                : QStringLiteral("Código de locação inválida. Por favor, informe um código válido."),
                         imovel ? QStringLiteral("Erro (Código do imóvel)") : QStringLiteral("Erro (Código de locação)"),
                         Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    if (isVisible())
        edtLocacao->setFocus();
}

void TFrm_FiltroLancamentoFinanceiro::BtnGrupoClick()
{
    ConsultarGrupoLancamento(this, EdtCodGrupo, EdtGrupo);
}

void TFrm_FiltroLancamentoFinanceiro::btnLocacaoConsultaClick()
{
    if (!DMSearch)
        return;
    const bool imovel = porImovel();
    Cadeia &procura = imovel ? *DMSearch->cds_procura_imovel : *DMSearch->cds_procura_locacao;
    // Closes the search dataset on every way out, including a cancelled dialog. The guard is
    // declared before consulta, so the dialog is destroyed first and the dataset is closed after
    // it.
    const auto fim = qScopeGuard([&procura] { procura.close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, procura));
    consulta->setWindowTitle(imovel ? QStringLiteral("IMÓVEIS - Consulta") : QStringLiteral("LOCAÇÕES - Consulta"));
    // The values are read from the row on which the dialog left the dataset, so an accepted dialog
    // is not enough: the dataset must also be open and hold rows.
    if (consulta->exec() == QDialog::Accepted && procura.isActive() && !procura.isEmpty()) {
        edtLocacao->setText(procura.field(imovel ? QStringLiteral("IM_CODIGO") : QStringLiteral("LO_CODIGO")).displayText());
        edtLocacaoEndereco->setText(procura.field(QStringLiteral("IM_ENDERECO")).asString());
    }
}

// Checks the month, then the rental or property, then the group, and stops at the first failure
// with a message and the focus on a field. It looks at the text alone and makes no query; the
// lookups belong to the exit handlers.
bool TFrm_FiltroLancamentoFinanceiro::ValidarFiltro()
{
    const QString mes = EdtMes->text();
    if (mes.size() != 5) {
        erro(QStringLiteral("Atenção, ") + mes + QStringLiteral(" não é um mês de referência válido. Informe um mês válido e tente novamente!"));
        EdtMes->setFocus();
        return false;
    }
    const QString codigo = edtLocacao->text().trimmed();
    // A code is required only when "all" is not ticked. "0000" is refused along with an empty
    // field.
    if (!cbTodasLocacoes->isChecked() && (codigo.isEmpty() || codigo == QStringLiteral("0000"))) {
        erro(QStringLiteral("Atenção, ") + codigo
             + (porImovel() ? QStringLiteral(" não é um código de imóvel válido. Informe um código de imóvel válido e tente novamente!")
                            : QStringLiteral(" não é um código de locação válido. Informe um código de locação válido e tente novamente!")));
        EdtMes->setFocus();
        return false;
    }
    const QString grupo = EdtCodGrupo->text().trimmed();
    if (!cbTodosLancamentos->isChecked() && (grupo.isEmpty() || grupo == QStringLiteral("0000"))) {
        erro(QStringLiteral("Atenção, informe um grupo válido para a geração do relatório!"));
        EdtCodGrupo->setFocus();
        return false;
    }
    return true;
}

void TFrm_FiltroLancamentoFinanceiro::BtnImprimirClick()
{
    // Resets the preview flag however the method ends, including a failed validation, so it does
    // not carry over into a later run.
    const auto fim = qScopeGuard([this] { PreVisualizar = false; });
    if (!ValidarFiltro())
        return;
    FiltroControleLancamentos filtro;
    filtro.mesRef = EdtMes->text();
    // The position becomes the enum value directly, so the RGTipo buttons must stay in the order
    // of the Lado enumerators. The same value picks the row of Titulos below.
    filtro.lado = FiltroControleLancamentos::Lado(escolhido(RGTipo));
    // With the box ticked the group is not assigned, and filtro keeps its initial value; the
    // rental or property code below works the same way.
    if (!cbTodosLancamentos->isChecked())
        filtro.grupo = numero(EdtCodGrupo->text());
    filtro.porImovel = porImovel();
    if (!cbTodasLocacoes->isChecked())
        filtro.codigo = numero(edtLocacao->text());
    // Runs parallel to the rgVinculoCom buttons: "Locatário" is at position 3 and gives
    // "LOCATARIO". A button added or moved there needs the same change here.
    static const char *const Vinculos[] = {"", "FORNECEDOR", "IMOBILIARIA", "LOCATARIO", "PROPRIETARIO"};
    filtro.vinculo = QString::fromLatin1(Vinculos[escolhido(rgVinculoCom)]);
    QList<LinhaControle> linhas = ColetarControleLancamentos(m_dm.SQLConnect(), filtro);

    // Runs parallel to the rgAgruparPor buttons, so "Data Vencimento", at position 3, groups by
    // VENCIMENTO.
    static const char *const CamposGrupo[] = {"GRUPO", "REPASSARPARA", "LOCACAO_IMOVEL", "VENCIMENTO"};
    const QString campoGrupo = QString::fromLatin1(CamposGrupo[escolhido(rgAgruparPor)]);
    const int ordem = escolhido(rgOrdem);
    // Index group field;LANCAMENTO_PARA;order field.
    const auto chaveOrdem = [&](const LinhaControle &l) {
        // Due dates are compared as ISO text, which sorts in date order: "2024-03-05" comes before
        // "2024-12-01". An invalid date gives empty text and sorts first.
        const QString ultimo = ordem == 0 ? l.cliente : ordem == 1 ? l.repassarPara : l.vencimento.toString(Qt::ISODate);
        return std::tuple(TFrm_RelLancamentoFinanceiro::ChaveGrupo(l, campoGrupo), l.lancamentoPara, ultimo);
    };
    // The group key leads the comparison, so rows of one group end up next to each other before
    // the report receives them with the same campoGrupo. Rows with equal keys keep the order in
    // which they were collected.
    std::stable_sort(linhas.begin(), linhas.end(), [&](const LinhaControle &a, const LinhaControle &b) { return chaveOrdem(a) < chaveOrdem(b); });

    TFrm_RelLancamentoFinanceiro relatorio(nullptr, m_dm, linhas, campoGrupo, filtro.lado);
    // The row is chosen by side and the column by use: the first text is the heading on the page,
    // the second the title of Rep1. Side 2 gives the two "PROPRIETÁRIO" texts.
    static const char *const Titulos[][2] = {
        {"LANÇAMENTOS A RECEBER - LOCATÁRIO E PROPRIETÁRIO", "LANÇAMENTOS - LOCATÁRIO E PROPRIETÁRIO"},
        {"LANÇAMENTOS A RECEBER - LOCATÁRIO", "LANÇAMENTOS - LOCATÁRIO"},
        {"LANÇAMENTOS A RECEBER - PROPRIETÁRIO", "LANÇAMENTOS - PROPRIETÁRIO"},
    };
    relatorio.LblTitulo->setTexto(QString::fromUtf8(Titulos[filtro.lado][0]));
    relatorio.Rep1.setTitulo(QString::fromUtf8(Titulos[filtro.lado][1]));
    static const char *const Ordens[] = {"Ordenado por Nome", "Ordenado por Vinculo", "Ordenado por Vencimento"};
    relatorio.LblDescr->setTexto(QString::fromLatin1(Ordens[ordem]));
    if (filtro.porImovel)
        relatorio.RLLabelLocacao->setTexto(QStringLiteral("Imóvel"));
    // Set only now, after validation and collection, so that the report goes out as a preview; the
    // guard above clears it again.
    PreVisualizar = true;
    EmitirRelatorio(relatorio);
}
