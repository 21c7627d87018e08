/*
 * Builds the filter form for the rental income statement and prints the report from it. The user
 * picks a payment period or a due year, optionally one owner, tenant or property, and the
 * statement model; ValidarFiltro turns the period into a PeriodoItens, and imprimir puts the
 * choices into the SQL of two datasets shared through TDMReport. The rows are then collected into
 * a list of statements, and the report is built from that list. Since those datasets belong to the
 * data module and not to the form, their original SQL is saved in the constructor and put back by
 * RestaurarTextos after each print attempt that passes validation.
 */
#include "receipts/declarations/UFiltroIR.h"

#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/FuncoesData.h"
#include "platform/core/Relogio.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "receipts/declarations/URelDeclaracaoRendimentos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSizePolicy>
#include <QVBoxLayout>

using namespace declaracao;

namespace {

// Used both to write the period fields and to parse them back, so the two directions cannot drift
// apart.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// The message box blocks first and the focus moves after it closes, leaving the cursor in the
// field to correct. A hidden field is skipped, because Qt would otherwise remember the request and
// focus it when it is shown later. The foco argument must not be null.
void Erro(const QString &texto, const QString &titulo, QWidget *foco)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    if (foco->isVisible())
        foco->setFocus();
}

void CodigoInvalido(QLineEdit *codigo)
{
    Erro(QStringLiteral("Código inválido. Por favor, informe um código válido."), QStringLiteral("Erro (Código)"), codigo);
}

// Pads with zeros on the left to six digits: 42 becomes "000042". Six is a minimum width, so
// 1234567 keeps its seven digits.
QString SeisDigitos(qint64 codigo)
{
    return QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0'));
}

// An incomplete entry or an impossible day such as 31/02/2023 gives an invalid QDate instead of an
// error; ValidarFiltro relies on this to refuse it.
QDate Data(const QLineEdit *edit)
{
    return QDate::fromString(edit->text(), FormatoData);
}

} // namespace

TFrm_FiltroIR::TFrm_FiltroIR(QWidget *owner, TDM &dm, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_locacoesIR.dst(), &dmReport.cds_locacoesIR)
    , m_dm(dm)
    , m_dmReport(dmReport)
{
    setObjectName(QStringLiteral("Frm_FiltroIR"));
    setWindowTitle(QStringLiteral("DECLARAÇÃO DE RENDIMENTOS - Relatório"));
    LblTitulo->setText(QStringLiteral("Declaração de Rendimentos de Aluguéis"));
    // Both texts must be saved before the first print, since imprimir replaces the items SQL and
    // may add a condition to the other one. RestaurarTextos goes back to these copies.
    SQLOriginal = dmReport.cds_locacoesIR.dst().sql();
    m_sqlItens = dmReport.cds_DRePro2.dst().sql();
    // The base form's order and name range do not apply: the statements have their own.
    findChild<QFrame *>(QStringLiteral("Panel2"))->hide();
    UsarFiltroEspecial();

    auto *painel = new QWidget(this);
    auto *grade = new QGridLayout(painel);

    auto *periodo = new QGroupBox(QStringLiteral("Período"), painel);
    auto *linhasPeriodo = new QGridLayout(periodo);
    CBData = new QCheckBox(QStringLiteral("Data de Pagamento"), periodo);
    CBData->setObjectName(QStringLiteral("CBData"));
    CBData->setChecked(true);
    EdtDataIni = EditData(periodo, QStringLiteral("!99/99/9900;1;_"));
    EdtDataIni->setObjectName(QStringLiteral("EdtDataIni"));
    EdtDataFim = EditData(periodo, QStringLiteral("!99/99/9900;1;_"));
    EdtDataFim->setObjectName(QStringLiteral("EdtDataFim"));
    CBAno = new QCheckBox(QStringLiteral("Ano de Vencimento"), periodo);
    CBAno->setObjectName(QStringLiteral("CBAno"));
    EdtAno = EditData(periodo, QStringLiteral("!0000;1;_"));
    EdtAno->setObjectName(QStringLiteral("EdtAno"));
    EdtAno->setFixedWidth(50);
    linhasPeriodo->addWidget(CBData, 0, 0);
    linhasPeriodo->addWidget(EdtDataIni, 0, 1);
    linhasPeriodo->addWidget(new QLabel(QStringLiteral("a"), periodo), 0, 2);
    linhasPeriodo->addWidget(EdtDataFim, 0, 3);
    linhasPeriodo->addWidget(CBAno, 1, 0);
    linhasPeriodo->addWidget(EdtAno, 1, 1);
    auto *atalhos = new QHBoxLayout;
    // Names are plain ASCII, but the captions carry accents ("Mês"), so they must be decoded as
    // UTF-8.
    const auto atalho = [&](const char *nome, const char *texto) {
        QPushButton *b = Botao(periodo, QString::fromUtf8(texto));
        b->setObjectName(QString::fromLatin1(nome));
        atalhos->addWidget(b);
        return b;
    };
    SpeedButton1 = atalho("SpeedButton1", "Ano Anterior");
    SpeedButton2 = atalho("SpeedButton2", "Ano Atual");
    SpeedButton3 = atalho("SpeedButton3", "Mês Anterior");
    SpeedButton4 = atalho("SpeedButton4", "Mês Atual");
    linhasPeriodo->addLayout(atalhos, 2, 0, 1, 5);
    linhasPeriodo->setColumnStretch(4, 1);
    grade->addWidget(periodo, 0, 0, 1, 2);

    auto *colunaFiltro = new QVBoxLayout;
    // The option order is a contract: filtroCodigo casts the checked id straight to FiltroCodigo,
    // and RGFiltroClick uses the same number as an index into Tipos. Adding or moving an option
    // means changing all three together.
    RGFiltro = GrupoOpcoes(painel, QStringLiteral("Filtro"),
                           {QStringLiteral("&Todos"), QStringLiteral("&Proprietário"), QStringLiteral("&Locatário"), QStringLiteral("&Imóvel")},
                           0, colunaFiltro);
    PnCodigo = new QWidget(painel);
    auto *linhaCodigo = new QHBoxLayout(PnCodigo);
    linhaCodigo->setContentsMargins(0, 0, 0, 0);
    LblTipo = new QLabel(QStringLiteral("Proprietário"), PnCodigo);
    EdtCod = EditNumero(PnCodigo, 6);
    EdtCod->setObjectName(QStringLiteral("EdtCod"));
    EdtDescr = new QLineEdit(PnCodigo);
    EdtDescr->setObjectName(QStringLiteral("EdtDescr"));
    BtnPesquisa = Botao(PnCodigo, QStringLiteral("..."));
    BtnPesquisa->setObjectName(QStringLiteral("BtnPesquisa"));
    BtnPesquisa->setFixedWidth(30);
    linhaCodigo->addWidget(LblTipo);
    linhaCodigo->addWidget(EdtCod);
    linhaCodigo->addWidget(EdtDescr, 1);
    linhaCodigo->addWidget(BtnPesquisa);
    // Its room is kept while hidden, so that nothing moves when it shows.
    QSizePolicy politica = PnCodigo->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    PnCodigo->setSizePolicy(politica);
    PnCodigo->hide();
    colunaFiltro->addWidget(PnCodigo);
    BtnFiltrarEspecial->setParent(painel);
    colunaFiltro->addWidget(BtnFiltrarEspecial, 0, Qt::AlignLeft);
    colunaFiltro->addStretch();
    grade->addLayout(colunaFiltro, 1, 0, 2, 1);

    auto *colunaModelo = new QVBoxLayout;
    RGModelo = GrupoOpcoes(painel, QStringLiteral("Modelo de Declaração para"), {QStringLiteral("&Proprietário"), QStringLiteral("&Locatário")},
                           0, colunaModelo);
    // imprimir reads id 0 as payment date order and any other id as due date order, so these two
    // options must not be swapped on their own.
    RGOrdemData = GrupoOpcoes(painel, QStringLiteral("Ordenação"),
                              {QStringLiteral("&Data de Pagamento"), QStringLiteral("&Data de Vencimento")}, 1, colunaModelo);
    CBOcultarData = new QCheckBox(QStringLiteral("Ocultar Data Pagamento"), painel);
    CBOcultarData->setObjectName(QStringLiteral("CBOcultarData"));
    CBOcultarData->setChecked(true);
    colunaModelo->addWidget(CBOcultarData);
    colunaModelo->addStretch();
    grade->addLayout(colunaModelo, 1, 1, 2, 1);

    auto *imobiliaria = new QGroupBox(QStringLiteral("Dados da Imobiliária"), painel);
    auto *campos = new QFormLayout(imobiliaria);
    const auto dado = [&](const char *nome, const char *rotulo) {
        auto *e = new QLineEdit(imobiliaria);
        e->setObjectName(QString::fromLatin1(nome));
        campos->addRow(QString::fromUtf8(rotulo), e);
        return e;
    };
    edtRazao = dado("edtRazao", "Razão Social:");
    edtEndereco = dado("edtEndereco", "Endereço:");
    edtCEP = dado("edtCEP", "CEP:");
    edtFONE = dado("edtFONE", "Fone:");
    edtCNPJ = dado("edtCNPJ", "CNPJ:");
    edtCPF = dado("edtCPF", "CPF:");
    edtCRECI = dado("edtCRECI", "CRECI:");
    imobiliaria->setFixedWidth(340);
    grade->addWidget(imobiliaria, 0, 2, 3, 1);
    grade->setColumnMinimumWidth(0, 330);
    grade->setColumnStretch(0, 1);
    // The cast is unchecked, so the base form's top layout has to be a QVBoxLayout. Index 2 makes
    // this panel its third item, which depends on what the base form has already placed there.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, painel, 1);
    setFixedSize(900, 430);

    // Last year by payment date.
    SpeedButton1Click();
    // The year is filled in even though the field starts disabled, so ticking CBAno offers last
    // year at once.
    EdtAno->setText(QString::number(Relogio::Hoje().year() - 1));
    // Called directly because setChecked does not emit clicked; this sets the initial enabled
    // state of the year and date fields.
    CBDataClick();

    // Removes the connections from this button's click to this form, so that a click runs only the
    // handler connected next. That handler calls BtnFiltrarEspecialClick itself, and a connection
    // left in place could run it a second time.
    disconnect(BtnFiltrarEspecial, &QPushButton::clicked, this, nullptr);
    connect(BtnFiltrarEspecial, &QPushButton::clicked, this, &TFrm_FiltroIR::BtnFiltrarEspecialIRClick);
    connect(RGFiltro, &QButtonGroup::idClicked, this, &TFrm_FiltroIR::RGFiltroClick);
    connect(EdtCod, &QLineEdit::editingFinished, this, &TFrm_FiltroIR::EdtCodExit);
    connect(BtnPesquisa, &QPushButton::clicked, this, &TFrm_FiltroIR::BtnPesquisaClick);
    // The two check boxes use clicked rather than toggled. Each handler unticks the other box by
    // code, which does not emit clicked, so they do not set each other off.
    connect(CBData, &QCheckBox::clicked, this, &TFrm_FiltroIR::CBDataClick);
    connect(CBAno, &QCheckBox::clicked, this, &TFrm_FiltroIR::CBAnoClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrm_FiltroIR::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrm_FiltroIR::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFrm_FiltroIR::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrm_FiltroIR::SpeedButton4Click);
}

TFrm_FiltroIR::~TFrm_FiltroIR() = default;

void TFrm_FiltroIR::showEvent(QShowEvent *evento)
{
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored. Skipping it keeps whatever the user typed over the agency data; a show made by the
    // program reads the settings again.
    TFrm_FiltroPai::showEvent(evento);
    if (!evento->spontaneous())
        PreencherImobiliaria();
}

// The agency block from the settings; a failure leaves it empty.
void TFrm_FiltroIR::PreencherImobiliaria()
{
    try {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("select CF_RAZAOIMOB, CF_ENDERECOIMOB, CF_BAIRROIMOB, CF_CIDADEIMOB, CF_UFIMOB, CF_CEPIMOB, CF_CNPJ, "
                                "CF_CPFRESP, CF_FONE, CF_CRECI from CONFIGURACOES"));
        q.open();
        // Without a settings row the fields keep their present text.
        if (q.eof())
            return;
        const auto v = [&](const char *c) { return q.asString(QLatin1String(c)).trimmed(); };
        edtRazao->setText(v("CF_RAZAOIMOB"));
        edtEndereco->setText(v("CF_ENDERECOIMOB") + QStringLiteral(", ") + v("CF_BAIRROIMOB") + QStringLiteral(", ") + v("CF_CIDADEIMOB")
                             + QStringLiteral(" - ") + v("CF_UFIMOB"));
        // An empty value stays empty instead of printing the bare punctuation of the mask. With
        // the first mask below, 01310100 becomes 01310-100.
        const auto mascarado = [&](const char *mascara, const char *c) {
            return v(c).isEmpty() ? QString() : ds::Formato::FormatMaskText(QString::fromLatin1(mascara), v(c));
        };
        edtCEP->setText(mascarado("99999-999;0;_", "CF_CEPIMOB"));
        edtCNPJ->setText(mascarado("99.999.999/9999-99;0;_", "CF_CNPJ"));
        edtCPF->setText(mascarado("999.999.999-99;0;_", "CF_CPFRESP"));
        edtFONE->setText(v("CF_FONE"));
        edtCRECI->setText(v("CF_CRECI"));
        // Brings the start of a long address into view, since setText leaves the cursor at the
        // end.
        edtEndereco->setCursorPosition(0);
    } catch (const std::exception &) {
    }
}

FiltroCodigo TFrm_FiltroIR::filtroCodigo() const
{
    // Needs a checked button: with none, checkedId() is -1, which would also be a bad index for
    // the table in RGFiltroClick.
    return FiltroCodigo(RGFiltro->checkedId());
}

void TFrm_FiltroIR::definirPeriodo(const QDate &inicio, const QDate &fim)
{
    EdtDataIni->setText(inicio.toString(FormatoData));
    EdtDataFim->setText(fim.toString(FormatoData));
}

void TFrm_FiltroIR::SpeedButton1Click()
{
    const int ano = Relogio::Hoje().year() - 1;
    // The full calendar year: on any day of 2024 this gives 01/01/2023 to 31/12/2023.
    definirPeriodo(QDate(ano, 1, 1), QDate(ano, 12, 31));
}

void TFrm_FiltroIR::SpeedButton2Click()
{
    const int ano = Relogio::Hoje().year();
    // Runs to 31 December, so the end date normally lies in the future.
    definirPeriodo(QDate(ano, 1, 1), QDate(ano, 12, 31));
}

void TFrm_FiltroIR::SpeedButton3Click()
{
    // addMonths clamps the day when the earlier month is shorter, so 31 March gives the last day
    // of February. Only the year and month are used afterwards, and in January the result falls in
    // December of the year before.
    const QDate anterior = Relogio::Hoje().addMonths(-1);
    const QDate inicio(anterior.year(), anterior.month(), 1);
    definirPeriodo(inicio, UltimoDiaMes(inicio));
}

void TFrm_FiltroIR::SpeedButton4Click()
{
    const QDate hoje = Relogio::Hoje();
    const QDate inicio(hoje.year(), hoje.month(), 1);
    // Covers the month to its last day, not just up to today.
    definirPeriodo(inicio, UltimoDiaMes(inicio));
}

void TFrm_FiltroIR::CBDataClick()
{
    // The period mode hangs on CBAno alone. With both boxes unticked the date fields stay enabled,
    // and ValidarFiltro still uses the payment dates.
    if (CBData->isChecked())
        CBAno->setChecked(false);
    EdtAno->setEnabled(CBAno->isChecked());
    EdtDataIni->setEnabled(!CBAno->isChecked());
    EdtDataFim->setEnabled(!CBAno->isChecked());
}

void TFrm_FiltroIR::CBAnoClick()
{
    // CBData has to be cleared before CBDataClick runs; if it were still ticked, that method would
    // untick CBAno again and the year could not be chosen.
    if (CBAno->isChecked())
        CBData->setChecked(false);
    CBDataClick();
}

void TFrm_FiltroIR::RGFiltroClick()
{
    static const char *const Tipos[] = {"", "Proprietário", "Locatário", "Imóvel"};
    const FiltroCodigo filtro = filtroCodigo();
    LblTipo->setText(QString::fromUtf8(Tipos[int(filtro)]));
    // The same number can be a client in one table and a property in another, so a code typed for
    // the previous kind must not carry over.
    EdtCod->clear();
    EdtDescr->clear();
    PnCodigo->setVisible(filtro != FiltroCodigo::Todos);
    // isVisible is true only when the form itself is on screen too, so the focus is left alone if
    // this runs before the form is shown.
    if (PnCodigo->isVisible())
        EdtCod->setFocus();
}

void TFrm_FiltroIR::EdtCodExit()
{
    const QString digitado = EdtCod->text().trimmed();
    // Leaving the field blank is not an error here; ValidarFiltro asks for the code only when
    // printing.
    if (digitado.isEmpty()) {
        EdtDescr->clear();
        return;
    }
    // One flag gathers three failures: text that is not a number, a code with no matching row, and
    // a database exception. They all end in the same invalid code message.
    bool ok = false;
    const qint64 codigo = digitado.toLongLong(&ok);
    if (ok)
        EdtCod->setText(SeisDigitos(codigo));
    QString nome;
    try {
        if (ok) {
            SqlQuery q(m_dm.SQLConnect());
            // Owners and tenants share the CLIENTES table, so the flag in the condition keeps a
            // client who is only a tenant from being accepted as an owner. The property query
            // renames IM_ENDERECO to CL_NOME, which lets one read below serve all three cases.
            switch (filtroCodigo()) {
            case FiltroCodigo::Proprietario:
                q.setSql(QStringLiteral("select CL_CODIGO, CL_NOME FROM CLIENTES WHERE CL_PROPIETARIO = 'S' AND CL_CODIGO = :CODIGO"));
                break;
            case FiltroCodigo::Locatario:
                q.setSql(QStringLiteral("select CL_CODIGO, CL_NOME FROM CLIENTES WHERE CL_LOCATARIO = 'S' AND CL_CODIGO = :CODIGO"));
                break;
            default:
                q.setSql(QStringLiteral("select IM_CODIGO, IM_ENDERECO as CL_NOME FROM IMOVEIS where IM_CODIGO = :CODIGO"));
                break;
            }
            q.setParam(QStringLiteral("CODIGO"), codigo);
            q.open();
            if (!q.eof())
                nome = q.asString(QStringLiteral("CL_NOME"));
            else
                ok = false;
        }
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok) {
        CodigoInvalido(EdtCod);
        return;
    }
    EdtDescr->setText(nome);
    EdtDescr->setCursorPosition(0);
}

void TFrm_FiltroIR::BtnPesquisaClick()
{
    const FiltroCodigo filtro = filtroCodigo();
    // There is nothing to search for without a kind of record, and the lookup datasets live in
    // DMSearch, which may be null.
    if (!DMSearch || filtro == FiltroCodigo::Todos)
        return;
    const bool imovel = filtro == FiltroCodigo::Imovel;
    Cadeia &lista = filtro == FiltroCodigo::Proprietario ? *DMSearch->cds_propietarios
                    : filtro == FiltroCodigo::Locatario  ? *DMSearch->cds_locatarios
                                                         : *DMSearch->cds_imoveis;
    // Declared outside the try block so that it runs last: the selected row has been read and the
    // lookup dialog destroyed before the shared list is closed. It also covers the early return
    // and the exceptions.
    const auto fim = qScopeGuard([&lista] { lista.close(); });
    try {
        std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, lista));
        consulta->setWindowTitle(filtro == FiltroCodigo::Proprietario ? QStringLiteral("PROPRIETÁRIOS - Consulta")
                                 : filtro == FiltroCodigo::Locatario  ? QStringLiteral("LOCATÁRIOS - Consulta")
                                                                      : QStringLiteral("IMÓVEIS - Consulta"));
        // A name already in the description field becomes the search text and is searched at once,
        // so the dialog opens on the matching rows.
        if (const QString nome = EdtDescr->text().trimmed(); !nome.isEmpty()) {
            consulta->EdtPesquisa->setText(nome);
            consulta->BtnExecutaPesquisaClick();
        }
        // Accepting the dialog is not enough, because the list may be closed or have no rows; the
        // code and description then stay as they were.
        if (consulta->exec() != QDialog::Accepted || !lista.isActive() || lista.isEmpty())
            return;
        // The code gets the same six-digit form as in EdtCodExit. Only the property list uses
        // other column names.
        EdtCod->setText(SeisDigitos(lista.field(imovel ? QStringLiteral("IM_CODIGO") : QStringLiteral("CL_CODIGO")).asInteger()));
        EdtDescr->setText(lista.field(imovel ? QStringLiteral("IM_ENDERECO") : QStringLiteral("CL_NOME")).asString());
        EdtDescr->setCursorPosition(0);
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void TFrm_FiltroIR::BtnFiltrarEspecialIRClick()
{
    // Checking a button by code does not emit idClicked, so RGFiltroClick is called by hand to
    // clear and hide the code fields. The special filter thus starts with no code filter; one
    // chosen afterwards is combined with it in imprimir.
    RGFiltro->button(0)->setChecked(true);
    RGFiltroClick();
    BtnFiltrarEspecialClick();
}

// The checks in their order; a period date that is no date is refused here
// rather than by the database.
bool TFrm_FiltroIR::ValidarFiltro(PeriodoItens &periodo)
{
    // In year mode only ano and the mode are filled in; the dates in periodo are left untouched.
    // Four characters are required as well as a number, so "23" is refused and "2023" passes.
    if (CBAno->isChecked()) {
        const QString ano = EdtAno->text().trimmed();
        bool ok = false;
        periodo.ano = ano.toInt(&ok);
        if (!ok || ano.size() != 4) {
            Erro(QStringLiteral("Ano inválido. Por favor, informe um Ano válido."), QStringLiteral("Erro (Ano)"), EdtAno);
            return false;
        }
        periodo.periodo = Periodo::AnoVencimento;
    }
    // Checks only that a code was entered. Whether it exists was looked up by EdtCodExit when the
    // field was left.
    if (filtroCodigo() != FiltroCodigo::Todos && EdtCod->text().trimmed().isEmpty()) {
        CodigoInvalido(EdtCod);
        return false;
    }
    if (!CBAno->isChecked()) {
        periodo.periodo = Periodo::DataPagamento;
        periodo.inicio = Data(EdtDataIni);
        periodo.fim = Data(EdtDataFim);
        // The start date is tested before the end date, and the first invalid one gets the message
        // and the focus.
        for (const auto &[data, edit] : {std::pair{periodo.inicio, EdtDataIni}, std::pair{periodo.fim, EdtDataFim}}) {
            if (!data.isValid()) {
                Erro(QStringLiteral("Data inválida. Por favor, informe uma data válida."), QStringLiteral("Erro (Data)"), edit);
                return false;
            }
        }
    }
    return true;
}

void TFrm_FiltroIR::BtnImprimirClick()
{
    // Resets the preview flag on every way out, including a refused filter, so that a preview
    // request does not leak into the next print.
    const auto fim = qScopeGuard([this] { PreVisualizar = false; });
    // Starts as cancelled and is cleared by imprimir only once there are statements to show. A
    // refused filter, an empty result or an exception while collecting therefore leaves it true.
    RelatorioCancelado = true;
    PeriodoItens periodo;
    // Returning here skips RestaurarTextos: no SQL has been changed yet, and a special filter
    // stays in place for the next try.
    if (!ValidarFiltro(periodo))
        return;
    try {
        imprimir(periodo);
    } catch (...) {
        TratarErro(std::current_exception());
    }
    // The code filter and a special filter hold for this print only.
    try {
        // Runs even when imprimir has failed, since the SQL may already be changed by then. It has
        // its own try block because restoring can throw too.
        RestaurarTextos();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void TFrm_FiltroIR::RestaurarTextos()
{
    Cadeia &itens = m_dmReport.cds_DRePro2;
    // Each dataset is closed before its text is replaced, the items first and then the rentals.
    itens.close();
    itens.dst().setSql(m_sqlItens);
    m_dmReport.cds_locacoesIR.close();
    SqlQuery &fonte = m_dmReport.cds_locacoesIR.dst();
    fonte.close();
    fonte.setSql(SQLOriginal);
    // isVisibleTo ignores whether the form itself is on screen, so the panel counts as shown even
    // when the form is hidden. The SQL is already back to the original when the base form's
    // handler runs.
    if (pnFiltro->isVisibleTo(this))
        btnRemoverClick();
}

void TFrm_FiltroIR::imprimir(const PeriodoItens &periodo)
{
    const Modelo modelo = RGModelo->checkedId() == 0 ? Modelo::Proprietario : Modelo::Locatario;
    Cadeia &locacoes = m_dmReport.cds_locacoesIR;
    Cadeia &itens = m_dmReport.cds_DRePro2;
    SqlQuery &fonte = locacoes.dst();
    itens.close();
    itens.dst().setSql(SqlItensDeclaracao(modelo, periodo.periodo,
                                          RGOrdemData->checkedId() == 0 ? Ordem::DataPagamento : Ordem::DataVencimento));
    locacoes.close();
    fonte.close();
    const FiltroCodigo filtro = filtroCodigo();
    if (filtro != FiltroCodigo::Todos) {
        // The condition is added to the current text, not to SQLOriginal, so a special filter
        // already in it still applies. The parameter must be set after setSql, because it belongs
        // to the new text; "000042" is read as 42.
        fonte.setSql(ControleCadastro::ComCondicao(fonte.sql(), CondicaoLocacoes(filtro)));
        fonte.setParam(QStringLiteral("PCODIGO"), EdtCod->text().trimmed().toLongLong());
    }
    // Sorts by the name that heads each model, then by LO_DIAPGTOLOC. It is set before the rows
    // are read, so they are collected in this order.
    locacoes.setIndexFieldNames(modelo == Modelo::Proprietario ? QStringLiteral("CL_NOME_1;LO_DIAPGTOLOC")
                                                               : QStringLiteral("CL_NOME;LO_DIAPGTOLOC"));
    locacoes.open();
    const QList<Declaracao> declaracoes = ColetarDeclaracoes(locacoes, itens, modelo, periodo);
    // Leaves with RelatorioCancelado still true; the caller restores the SQL.
    if (declaracoes.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia."),
                             QStringLiteral("Atenção (Filtro)"), Dialogos::MB_ICONERROR);
        return;
    }
    RelatorioCancelado = false;
    // Created without a parent, so the unique_ptr is the only owner. The tenant report derives
    // from the owner one, which lets the calls below serve both.
    std::unique_ptr<TFrm_RelDeclaracaoRendimentos> relatorio(
        modelo == Modelo::Proprietario ? new TFrm_RelDeclaracaoRendimentos(nullptr, m_dm, declaracoes)
                                       : new TFrm_RelDeclaracaoRendimentosLocatario(nullptr, m_dm, declaracoes));
    relatorio->LblDescr->setTexto(lblFiltro->text());
    // Takes the text from the form rather than from the settings, so corrections typed by the user
    // reach the paper. The values go by position, so their order must match the receiving
    // structure.
    relatorio->SetImobiliaria({edtRazao->text(), edtEndereco->text(), edtCEP->text(), edtFONE->text(), edtCNPJ->text(), edtCPF->text(),
                               edtCRECI->text()});
    // The tick has an effect only in the owner model; for the tenant model it is ignored.
    if (modelo == Modelo::Proprietario && CBOcultarData->isChecked())
        relatorio->OcultarPagamento();
    EmitirRelatorio(*relatorio);
}
