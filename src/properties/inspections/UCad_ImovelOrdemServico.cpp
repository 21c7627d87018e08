/*
 * Edits one service order of a property in a dialog over the shared order dataset. montar builds
 * the widgets and binds most of them to fields; the supplier and tenant code boxes are unbound and
 * are checked when the user leaves them. The first show puts the dataset into edit, fills a new
 * order from the property's tenancy and loads the owners who can be charged. Saving posts the
 * dataset and closes only if it left the editing state, while each way of closing passes through
 * done, which cancels an edit still pending.
 */
#include "properties/inspections/UCad_ImovelOrdemServico.h"

#include "common/data/UDM.h"
#include "common/forms/ControlesEdicao.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

using ds::DataSetState;

namespace {

// Fields are written only in these two states, so the handlers test this before changing the
// order.
bool Editando(const ds::DataSet &d)
{
    return d.state() == DataSetState::Edit || d.state() == DataSetState::Insert;
}

void Definir(ds::DataSet &d, const char *campo, const QVariant &valor)
{
    d.field(QString::fromLatin1(campo)).setValue(valor);
}

// Trimmed, so padding around a stored code or letter does not make it differ from what the user
// typed.
QString Texto(const ds::DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString().trimmed();
}

// Each radio button's id is its position in the labels. The letter lists and DbCobrancaClick
// depend on that numbering.
QButtonGroup *Opcoes(QWidget *pai, QGroupBox *caixa, const QStringList &rotulos)
{
    auto *grupo = new QButtonGroup(pai);
    auto *h = new QHBoxLayout(caixa);
    for (int i = 0; i < rotulos.size(); ++i) {
        auto *b = new QRadioButton(rotulos.at(i), caixa);
        grupo->addButton(b, i);
        h->addWidget(b);
    }
    return grupo;
}

// Letters stored for the radio buttons, matched by position: button 2 of the charge group,
// Condomínio, stores "C". The same letter can differ in meaning between the lists: "L" is
// Locatário here and Lançar em Conta in the payment list. Reordering labels without letters would
// change what is saved.
const QStringList LetrasCobranca{QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("I")};
const QStringList LetrasPagamento{QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("B"), QStringLiteral("L")};

} // namespace

// The dialog works directly on the data module's order dataset, not on a copy. The caller's
// current row, or its row in insertion, is the order being edited.
TFrm_cad_ImovelOrdemServico::TFrm_cad_ImovelOrdemServico(QWidget *parent, TDM &dm, const ImovelOrdem &imovel)
    : QDialog(parent)
    , m_dm(dm)
    , m_ordens(dm.cds_imoveisordemdeservico)
    , DsOs(new ds::DataSource(&dm.cds_imoveisordemdeservico, this))
    , m_imovel(imovel)
{
    setObjectName(QStringLiteral("Frm_cad_ImovelOrdemServico"));
    setWindowTitle(QStringLiteral("Ordem de Serviço"));
    montar(imovel);
}

void TFrm_cad_ImovelOrdemServico::montar(const ImovelOrdem &imovel)
{
    auto *v = new QVBoxLayout(this);
    auto *dados = new QGroupBox(QStringLiteral("DADOS ATUALIZADOS DO IMÓVEL"), this);
    auto *gd = new QGridLayout(dados);
    // Places a caption and its bold value in neighbouring columns, so the second pair of a row
    // starts at column 2. The values are plain labels, fixed when the window is built.
    const auto par = [&](int linha, int coluna, const QString &rotulo, const QString &valor) {
        gd->addWidget(new QLabel(rotulo, dados), linha, coluna);
        auto *l = new QLabel(valor, dados);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        gd->addWidget(l, linha, coluna + 1);
    };
    par(0, 0, QStringLiteral("Imóvel:"), QStringLiteral("%1 - %2").arg(imovel.codigo).arg(imovel.endereco));
    par(0, 2, QStringLiteral("Proprietário (atual):"), QStringLiteral("%1 - %2").arg(imovel.proprietario.codigo).arg(imovel.proprietario.nome));
    par(1, 0, QStringLiteral("Condomínio:"), imovel.condominio);
    par(1, 2, QStringLiteral("Agência:"), imovel.agencia);
    par(2, 0, QStringLiteral("Administradora:"), imovel.administradora);
    gd->setColumnStretch(1, 1);
    gd->setColumnStretch(3, 1);
    v->addWidget(dados);

    auto *g = new QGridLayout;
    int r = 0;
    // A null field name creates a box without a binding, as DBEdit1 and DBEdit37 need: a typed
    // code must be looked up before it reaches the order.
    const auto edit = [this](const char *nome, const char *campo) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        if (campo)
            ds::FieldBinding::ligar(e, DsOs, QString::fromLatin1(campo));
        return e;
    };
    CbSituacao = new QComboBox(this);
    CbSituacao->setObjectName(QStringLiteral("CbSituacao"));
    // The order of these entries must match ordens::LetrasSituacao, because the combo index is
    // used directly as a position in it.
    CbSituacao->addItems({QStringLiteral("Aguardando"), QStringLiteral("Em Andamento"), QStringLiteral("Cancelada"), QStringLiteral("Finalizada")});
    EdtData = edit("EdtData", "IO_DATA");
    EdtHora = edit("EdtHora", "IO_HORA");
    EdtValor = edit("EdtValor", "IO_VALOR");
    auto *linha1 = new QHBoxLayout;
    for (auto [rotulo, w] : {std::pair<const char *, QWidget *>{"Situação", CbSituacao}, {"Data", EdtData}, {"Hora", EdtHora}, {"Valor", EdtValor}}) {
        linha1->addWidget(new QLabel(QString::fromUtf8(rotulo), this));
        linha1->addWidget(w);
    }
    g->addLayout(linha1, r++, 0, 1, 2);

    CbMorador = new QCheckBox(QStringLiteral("Morador/Locatário já cadastrado"), this);
    CbMorador->setObjectName(QStringLiteral("CbMorador"));
    DBEdit37 = edit("DBEdit37", nullptr);
    DBEdit37->setFixedWidth(80);
    EdtMorador = edit("EdtMorador", "IO_MORADOR");
    BtnCadLocatario = new QPushButton(QStringLiteral("..."), this);
    BtnCadLocatario->setObjectName(QStringLiteral("BtnCadLocatario"));
    BtnCadLocatario->setToolTip(QStringLiteral("Clique para acessar o cadastro de Locatários"));
    BtnCadLocatario->setFixedWidth(30);
    auto *morador = new QHBoxLayout;
    morador->addWidget(CbMorador);
    morador->addWidget(DBEdit37);
    morador->addWidget(BtnCadLocatario);
    morador->addWidget(EdtMorador, 1);
    g->addWidget(new QLabel(QStringLiteral("Morador"), this), r, 0);
    g->addLayout(morador, r++, 1);
    EdtTelefone = edit("EdtTelefone", "IO_TELEFONE");
    EdtCelular = edit("EdtCelular", "IO_CELULAR");
    auto *fones = new QHBoxLayout;
    fones->addWidget(EdtTelefone);
    fones->addWidget(new QLabel(QStringLiteral("Celular"), this));
    fones->addWidget(EdtCelular);
    fones->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Telefone"), this), r, 0);
    g->addLayout(fones, r++, 1);

    CbFornecedor = new QCheckBox(QStringLiteral("Fornecedor já cadastrado"), this);
    CbFornecedor->setObjectName(QStringLiteral("CbFornecedor"));
    DBEdit1 = edit("DBEdit1", nullptr);
    DBEdit1->setFixedWidth(80);
    EdtFornecedor = edit("EdtFornecedor", "IO_FORNECEDORNOME");
    BtnAgencia = new QPushButton(QStringLiteral("..."), this);
    BtnAgencia->setObjectName(QStringLiteral("BtnAgencia"));
    BtnAgencia->setFixedWidth(30);
    auto *fornecedor = new QHBoxLayout;
    fornecedor->addWidget(CbFornecedor);
    fornecedor->addWidget(DBEdit1);
    fornecedor->addWidget(BtnAgencia);
    fornecedor->addWidget(EdtFornecedor, 1);
    g->addWidget(new QLabel(QStringLiteral("Fornecedor"), this), r, 0);
    g->addLayout(fornecedor, r++, 1);

    auto *cobranca = new QGroupBox(QStringLiteral("Cobrança"), this);
    DbCobranca = Opcoes(this, cobranca, {QStringLiteral("Locatário"), QStringLiteral("Proprietário"), QStringLiteral("Condomínio"), QStringLiteral("Imobiliária")});
    // The binding translates between button id and letter, so choosing Proprietário (id 1)
    // corresponds to "P", the value mostrarPainelProprietario looks for.
    ds::FieldBinding::ligar(DbCobranca, DsOs, QStringLiteral("IO_COBRANCA"), LetrasCobranca);
    auto *pagamento = new QGroupBox(QStringLiteral("Forma de Pagamento"), this);
    DbFormaPgto = Opcoes(this, pagamento, {QStringLiteral("À Vista"), QStringLiteral("Depósito"), QStringLiteral("Boleto"), QStringLiteral("Lançar em Conta")});
    ds::FieldBinding::ligar(DbFormaPgto, DsOs, QStringLiteral("IO_FORMAPGTO"), LetrasPagamento);
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(cobranca);
    opcoes->addWidget(pagamento);
    g->addLayout(opcoes, r++, 0, 1, 2);
    v->addLayout(g);

    auto *textos = new QHBoxLayout;
    const auto memo = [&](const char *nome, const char *campo, const QString &titulo) {
        auto *caixa = new QVBoxLayout;
        caixa->addWidget(new QLabel(titulo, this));
        auto *m = new QPlainTextEdit(this);
        m->setObjectName(QString::fromLatin1(nome));
        ds::FieldBinding::ligar(m, DsOs, QString::fromLatin1(campo));
        caixa->addWidget(m);
        textos->addLayout(caixa, 1);
        return m;
    };
    EdtDescricao = memo("EdtDescricao", "IO_DESCRICAO", QStringLiteral("Descrição"));
    EdtAvaliacao = memo("EdtAvaliacao", "IO_AVALIACAOORCAMENTO", QStringLiteral("Avaliação da Causa / Orçamentos"));
    PnProprietario = new QGroupBox(QStringLiteral("PROPRIETÁRIO RESPONSÁVEL"), this);
    PnProprietario->setObjectName(QStringLiteral("PnProprietario"));
    auto *vp = new QVBoxLayout(PnProprietario);
    vp->addWidget(new QLabel(QStringLiteral("Selecione o Proprietário"), PnProprietario));
    GridProprietarios = new QTableWidget(0, 1, PnProprietario);
    GridProprietarios->setObjectName(QStringLiteral("GridProprietarios"));
    GridProprietarios->setHorizontalHeaderLabels({QStringLiteral("Proprietário")});
    GridProprietarios->horizontalHeader()->setStretchLastSection(true);
    GridProprietarios->verticalHeader()->hide();
    GridProprietarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridProprietarios->setSelectionMode(QAbstractItemView::SingleSelection);
    GridProprietarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vp->addWidget(GridProprietarios);
    textos->addWidget(PnProprietario, 1);
    // Starts hidden and appears only when the owner is charged and there is more than one to
    // choose from.
    PnProprietario->hide();
    v->addLayout(textos, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnGravar->setObjectName(QStringLiteral("BtnGravar"));
    // Dialog buttons are auto-default in Qt; turning it off for these two keeps Enter in a text
    // box from saving or cancelling the order.
    BtnGravar->setAutoDefault(false);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setAutoDefault(false);
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnCancelar);
    v->addLayout(botoes);

    connect(BtnGravar, &QPushButton::clicked, this, Seguro([this] { BtnGravarClick(); }));
    // F5 clicks the button instead of calling the handler, so it takes the same Seguro-wrapped
    // path as the mouse.
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, BtnGravar, &QPushButton::click);
    // reject ends in done, which is where the pending changes are dropped.
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnAgencia, &QPushButton::clicked, this, Seguro([this] { BtnAgenciaClick(); }));
    connect(BtnCadLocatario, &QPushButton::clicked, this, Seguro([this] { BtnCadLocatarioClick(); }));
    // The check boxes have no field of their own: they only control whether the code box and its
    // search button can be used.
    connect(CbFornecedor, &QCheckBox::toggled, this, &TFrm_cad_ImovelOrdemServico::habilitarCaixas);
    connect(CbMorador, &QCheckBox::toggled, this, &TFrm_cad_ImovelOrdemServico::habilitarCaixas);
    connect(DBEdit1, &QLineEdit::editingFinished, this, Seguro([this] { DBEdit1Exit(); }));
    connect(DBEdit37, &QLineEdit::editingFinished, this, Seguro([this] { DBEdit37Exit(); }));
    connect(CbSituacao, &QComboBox::currentIndexChanged, this, [this](int indice) {
        // Writing needs an edit in progress and a valid index. Comparing first means that FormShow
        // selecting the stored status does not write the same letter back.
        if (Editando(m_ordens) && indice >= 0 && Texto(m_ordens, "IO_SITUACAO") != ordens::LetrasSituacao.at(indice))
            Definir(m_ordens, "IO_SITUACAO", QString(ordens::LetrasSituacao.at(indice)));
    });
    connect(DbCobranca, &QButtonGroup::idClicked, this, [this] { DbCobrancaClick(); });
    // Also fires when code moves the current cell, not just on a user's click. FormShow therefore
    // clears ProprietarioEscolhido after filling the grid. With a single owner there is no choice
    // to record.
    connect(GridProprietarios, &QTableWidget::currentCellChanged, this, [this] {
        if (m_proprietarios.size() > 1)
            ProprietarioEscolhido = true;
    });
    // The typed codes follow the order's fields.
    connect(DsOs, &ds::DataSource::dataChanged, this, [this] {
        if (!m_ordens.isActive())
            return;
        // The box with the focus is skipped, since a change in another field would otherwise
        // overwrite a half-typed code with the stored one.
        for (auto [caixa, campo] : {std::pair{DBEdit1, "IO_FORNECEDOR"}, std::pair{DBEdit37, "IO_LOCATARIO"}})
            if (!caixa->hasFocus())
                caixa->setText(Texto(m_ordens, campo));
        mostrarPainelProprietario();
    });
    // No toggled signal has fired yet, so the code boxes are matched to the unchecked boxes here.
    habilitarCaixas();
    resize(940, 640);
}

void TFrm_cad_ImovelOrdemServico::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The exchange lets FormShow run on the first show only; showing the window again must not
    // repeat the pre-filling over the user's entries.
    if (!std::exchange(m_preparado, true))
        FormShow();
}

// A failure while preparing skips the rest of the preparation.
void TFrm_cad_ImovelOrdemServico::FormShow()
{
    try {
        // An order the caller already put into insertion stays so, which is how the code below
        // tells a new order from an existing one.
        if (!Editando(m_ordens))
            m_ordens.edit();
        const int indice = ordens::LetrasSituacao.indexOf(Texto(m_ordens, "IO_SITUACAO"));
        // Only a one-letter status selects an entry. An empty or longer text leaves the combo as
        // it is, whatever position indexOf gives for it.
        if (indice >= 0 && Texto(m_ordens, "IO_SITUACAO").size() == 1)
            CbSituacao->setCurrentIndex(indice);
        m_proprietarios.clear();
        GridProprietarios->setRowCount(0);
        const QSqlDatabase db = m_dm.SQLConnect();
        bool listar = true;
        // Only a new order is filled from the tenancy. An existing one keeps its saved tenant,
        // phone and owner.
        if (m_ordens.state() == DataSetState::Insert) {
            const auto locacao = ordens::LocacaoDoImovel(db, m_imovel.codigo);
            if (locacao) {
                Definir(m_ordens, "IO_LOCACAO", locacao->locacao);
                if (locacao->locatario) {
                    Definir(m_ordens, "IO_LOCATARIO", locacao->locatario->codigo);
                    Definir(m_ordens, "IO_MORADOR", locacao->locatario->nome);
                    Definir(m_ordens, "IO_TELEFONE", locacao->locatario->fone);
                    // Checking the box fires toggled, and habilitarCaixas then enables the tenant
                    // code box and its search button.
                    CbMorador->setChecked(true);
                }
                // The current owner is the default; BtnGravarClick replaces it only if another
                // owner is picked.
                Definir(m_ordens, "IO_PROPRIETARIO", m_imovel.proprietario.codigo);
            } else {
                // A new order for a property without a tenancy loads no owners, so the owner panel
                // stays hidden even when the charge goes to the owner.
                listar = false;
            }
        }
        if (listar) {
            m_proprietarios = ordens::Proprietarios(db, m_imovel.codigo, m_imovel.proprietario);
            GridProprietarios->setRowCount(int(m_proprietarios.size()));
            for (int i = 0; i < m_proprietarios.size(); ++i)
                GridProprietarios->setItem(i, 0, new QTableWidgetItem(m_proprietarios.at(i).nome));
            // With two or more owners this selection sets ProprietarioEscolhido through the grid's
            // signal, although the user has chosen nothing.
            GridProprietarios->setCurrentCell(0, 0);
        }
    } catch (const std::exception &) {
    }
    // Placed after the catch so that it holds after a failure too. From here on, a true flag comes
    // from a row change made while the window is in use.
    ProprietarioEscolhido = false;
    mostrarPainelProprietario();
}

// Changes only what can be used: unchecking a box leaves the code and name already in the order
// untouched.
void TFrm_cad_ImovelOrdemServico::habilitarCaixas()
{
    DBEdit1->setEnabled(CbFornecedor->isChecked());
    BtnAgencia->setEnabled(CbFornecedor->isChecked());
    DBEdit37->setEnabled(CbMorador->isChecked());
    BtnCadLocatario->setEnabled(CbMorador->isChecked());
}

// Needs an open dataset, a charge to the owner and at least two owners. With one owner there is
// nothing to choose and the panel stays hidden.
void TFrm_cad_ImovelOrdemServico::mostrarPainelProprietario()
{
    PnProprietario->setVisible(m_ordens.isActive() && Texto(m_ordens, "IO_COBRANCA") == QLatin1String("P") && m_proprietarios.size() > 1);
}

void TFrm_cad_ImovelOrdemServico::DbCobrancaClick()
{
    // Id 1 is Proprietário. Any other charge takes the grid back to the first owner; if that
    // changes the row, the grid's signal marks it as chosen and saving stores that first owner.
    if (DbCobranca->checkedId() != 1 && !m_proprietarios.isEmpty())
        GridProprietarios->setCurrentCell(0, 0);
    mostrarPainelProprietario();
}

void TFrm_cad_ImovelOrdemServico::BtnAgenciaClick()
{
    if (!DMSearch)
        return;
    // The callback copies the chosen supplier's code and name into the order. DBEdit1 has no
    // binding and follows through the dataChanged handler.
    AbrirConsultaCodigo(*this, *DsOs,
                        {QStringLiteral("FORNECEDORES - Consulta"), DMSearch->cds_fornecedores, EdtFornecedor,
                         [](const ds::DataSet &escolhido, ds::DataSet &ordem) {
                             Definir(ordem, "IO_FORNECEDOR", escolhido.field(QStringLiteral("FO_CODIGO")).value());
                             Definir(ordem, "IO_FORNECEDORNOME", escolhido.field(QStringLiteral("FO_NOME")).value());
                         }});
}

void TFrm_cad_ImovelOrdemServico::BtnCadLocatarioClick()
{
    if (!DMSearch)
        return;
    // The focus goes to the code box only if the search reports success; otherwise it is not moved
    // here.
    if (AbrirConsultaCodigo(*this, *DsOs,
                            {QStringLiteral("LOCATÁRIOS - Consulta"), DMSearch->cds_locatarios, EdtMorador,
                             [](const ds::DataSet &escolhido, ds::DataSet &ordem) {
                                 Definir(ordem, "IO_LOCATARIO", escolhido.field(QStringLiteral("CL_CODIGO")).value());
                                 Definir(ordem, "IO_MORADOR", escolhido.field(QStringLiteral("CL_NOME")).value());
                             }}))
        DBEdit37->setFocus();
}

void TFrm_cad_ImovelOrdemServico::DBEdit1Exit()
{
    const QString digitado = DBEdit1->text().trimmed();
    // An unchanged code needs no lookup. Qt sends editingFinished on Enter and again when the
    // focus leaves, so this also stops a second query for a code just accepted. An empty box
    // returns as well and keeps the stored supplier.
    if (digitado.isEmpty() || digitado == Texto(m_ordens, "IO_FORNECEDOR"))
        return;
    if (!Editando(m_ordens))
        m_ordens.edit();
    const auto fornecedor = ordens::FornecedorDoCodigo(m_dm.SQLConnect(), digitado);
    if (fornecedor) {
        Definir(m_ordens, "IO_FORNECEDOR", fornecedor->codigo);
        Definir(m_ordens, "IO_FORNECEDORNOME", fornecedor->nome);
        return;
    }
    // Focus comes first because the dataChanged handler leaves a focused box alone while the two
    // fields below are cleared.
    DBEdit1->setFocus();
    Definir(m_ordens, "IO_FORNECEDOR", QVariant());
    Definir(m_ordens, "IO_FORNECEDORNOME", QVariant());
    // Puts the rejected code back so the user can correct it instead of typing it all again.
    DBEdit1->setText(digitado);
    Dialogos::MessageBox(QStringLiteral("Por favor, informe um código válido para o fornecedor."), QStringLiteral("[CÓDIGO INVÁLIDO]"),
                         Dialogos::MB_OK | Dialogos::MB_ICONERROR);
}

void TFrm_cad_ImovelOrdemServico::DBEdit37Exit()
{
    const QString digitado = DBEdit37->text().trimmed();
    if (digitado.isEmpty() || digitado == Texto(m_ordens, "IO_LOCATARIO"))
        return;
    // The lookup result is written to fields, so the dataset must be in edit before that.
    if (!Editando(m_ordens))
        m_ordens.edit();
    const auto locatario = ordens::LocatarioDoCodigo(m_dm.SQLConnect(), digitado);
    if (locatario) {
        // A valid code brings the tenant's name and phone along, replacing whatever those two
        // fields held.
        Definir(m_ordens, "IO_LOCATARIO", locatario->codigo);
        Definir(m_ordens, "IO_MORADOR", locatario->nome);
        Definir(m_ordens, "IO_TELEFONE", locatario->fone);
        return;
    }
    Definir(m_ordens, "IO_LOCATARIO", QVariant());
    Definir(m_ordens, "IO_MORADOR", QVariant());
    // The fields were cleared before the focus returned, so the box may have been emptied
    // meanwhile; the typed code is restored afterwards.
    DBEdit37->setText(digitado);
    DBEdit37->setFocus();
    // The message travels as an exception to the Seguro wrapper around this handler in montar.
    // Connecting the handler without a wrapper would let it escape into Qt's event handling.
    throw std::runtime_error("Por favor, informe um código válido para o morador.");
}

// A refused save keeps the window open with what was typed.
void TFrm_cad_ImovelOrdemServico::BtnGravarClick()
{
    if (Editando(m_ordens)) {
        // Without a recorded choice the order keeps its owner. If row 1 of three owners was
        // picked, the code of the second owner is written before posting.
        if (ProprietarioEscolhido) {
            const int linha = GridProprietarios->currentRow();
            if (linha >= 0 && linha < m_proprietarios.size())
                Definir(m_ordens, "IO_PROPRIETARIO", m_proprietarios.at(linha).codigo);
        }
        m_ordens.post();
        // A post can be refused without an exception, which shows as a dataset still in edit or
        // insert. Closing then would make done cancel everything typed.
        if (Editando(m_ordens))
            return;
    }
    accept();
}

// Saving, cancelling, Esc and the window's close button all end here. After a successful post the
// dataset is no longer editing, so only an abandoned order is cancelled. It must happen before the
// base call, which finishes the dialog.
void TFrm_cad_ImovelOrdemServico::done(int resultado)
{
    if (Editando(m_ordens))
        m_ordens.cancel();
    QDialog::done(resultado);
}
