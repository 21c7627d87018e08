/*
 * Proposes a contract fee for the current rental and records it through TaxaContrato::Gravar.
 * FormCreate fills the edits and appends a record to the shared cds_lancpro, which serves here to
 * hold the chosen group for the bound edits and the lookup. BtnOKClick builds the request from the
 * edits and that record; both ways out then cancel the record instead of posting it. cds_locacoes
 * must stand on the rental for as long as the dialog is open, since the handlers read it again.
 */
#include "entries/UTaxaContrato.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/library/FuncoesData.h"
#include "contracts/ciclo/DialogoLocacao.h"
#include "entries/TaxaContrato.h"
#include "platform/core/Dinheiro.h"
#include "platform/data/DataSource.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Text that is no number counts as zero. BtnOKClick parses for itself because it has to tell the
// two apart.
Currency lido(const QLineEdit *edit)
{
    return Currency::parseBr(edit->text()).value_or(Currency());
}

} // namespace

TFrm_TaxaContrato::TFrm_TaxaContrato(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("Taxa de Contrato"));
    Ds_LancPro = new ds::DataSource(&dm.cds_lancpro, this);
    EdtPercentual = new QLineEdit;
    LblValor = new QLabel(QStringLiteral("Valor"));
    EdtValor = new QLineEdit;
    EdtMes = new QLineEdit;
    EdtMes->setMaxLength(5);
    EdtDescricao = new QLineEdit(QStringLiteral("Taxa de Contrato"));
    DBEdit4 = new QLineEdit;
    // What is typed here goes into the appended record, and BtnOKClick takes the group from there,
    // not from the edit.
    ds::FieldBinding::ligar(DBEdit4, Ds_LancPro, QStringLiteral("LP_GRUPO"));
    EdtGrupo = new QLineEdit;
    ds::FieldBinding::ligar(EdtGrupo, Ds_LancPro, QStringLiteral("GL_DESCRICAO"));
    EdtGrupo->setReadOnly(true);
    BtnGrupo = new QPushButton(QStringLiteral("..."));
    EdtParcelas = new QLineEdit(QStringLiteral("1"));
    DBRLancar = new QGroupBox(QStringLiteral("Lançar Proprietário"));
    RbPrincipal = new QRadioButton(QStringLiteral("&Principal"));
    RbTodos = new QRadioButton(QStringLiteral("&Todos"));
    m_lancar = new QButtonGroup(this);
    m_lancar->addButton(RbPrincipal);
    m_lancar->addButton(RbTodos);
    RbPrincipal->setChecked(true);
    auto *opcoes = new QHBoxLayout(DBRLancar);
    opcoes->addWidget(RbPrincipal);
    opcoes->addWidget(RbTodos);
    BtnOK = new QPushButton(QStringLiteral("&Lançar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    // Enter ends the editing of a field; with auto-default on, it would press a button as well.
    for (QPushButton *b : {BtnOK, BtnCancelar, BtnGrupo})
        b->setAutoDefault(false);
    for (const auto &[edit, largura] : {std::pair{EdtPercentual, 120}, {EdtValor, 120}, {EdtMes, 60}, {EdtParcelas, 60}, {DBEdit4, 60}})
        edit->setMaximumWidth(largura);
    BtnGrupo->setFixedWidth(30);

    auto *valor = new QHBoxLayout;
    valor->addWidget(EdtValor);
    valor->addWidget(new QLabel(QStringLiteral("(Valor a DEBITAR do PROPRIETÁRIO)")));
    valor->addStretch();
    auto *grupo = new QHBoxLayout;
    grupo->addWidget(DBEdit4);
    grupo->addWidget(EdtGrupo, 1);
    grupo->addWidget(BtnGrupo);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Percentual"), EdtPercentual);
    campos->addRow(LblValor, valor);
    campos->addRow(QStringLiteral("Mês de Referência"), EdtMes);
    campos->addRow(QStringLiteral("Descrição"), EdtDescricao);
    campos->addRow(QStringLiteral("Grupo"), grupo);
    campos->addRow(QStringLiteral("Número de Parcelas"), EdtParcelas);
    campos->addRow(DBRLancar);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DialogoLocacao::Cabecalho(QStringLiteral("Lançamento de Taxa de Contrato"), QStringLiteral("Velq")));
    layout->addLayout(campos);
    layout->addLayout(botoes);

    // editingFinished comes on Enter and on leaving the field, but not from setText. The
    // percentage and value handlers can therefore write to each other's edit without calling one
    // another in a loop.
    connect(EdtPercentual, &QLineEdit::editingFinished, this, &TFrm_TaxaContrato::EdtPercentualExit);
    connect(EdtValor, &QLineEdit::editingFinished, this, &TFrm_TaxaContrato::EdtValorExit);
    connect(EdtMes, &QLineEdit::editingFinished, this, &TFrm_TaxaContrato::EdtMesExit);
    connect(EdtParcelas, &QLineEdit::editingFinished, this, &TFrm_TaxaContrato::EdtParcelasExit);
    connect(m_lancar, &QButtonGroup::buttonClicked, this, &TFrm_TaxaContrato::DBRLancarClick);
    connect(BtnGrupo, &QPushButton::clicked, this, &TFrm_TaxaContrato::BtnGrupoClick);
    connect(BtnOK, &QPushButton::clicked, this, &TFrm_TaxaContrato::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrm_TaxaContrato::reject);
    LigarTeclasConsulta({DBEdit4, EdtGrupo}, {}, [this] { BtnGrupoClick(); });
    FormCreate();
}

// Runs last in the constructor, because it writes to the edits and needs the group edits already
// bound when the record is appended.
void TFrm_TaxaContrato::FormCreate()
{
    const ds::DataSet &lo = m_dm.cds_locacoes;
    const int locacao = lo.field(QStringLiteral("LO_CODIGO")).asInteger();
    // The settings may not be open; the empty text then parses to nothing and Propor receives a
    // rate of zero. The stored rate is read with parseSql, unlike typed amounts, which go through
    // parseBr.
    const QString taxaConfiguracao = m_dm.cds_configuracoes.isActive() ? m_dm.cds_configuracoes.field(QStringLiteral("CF_TAXACONTR")).asString()
                                                                         : QString();
    const TaxaContrato::Proposta proposta =
        TaxaContrato::Propor(m_dm.SQLConnect(), locacao, Currency::parseSql(taxaConfiguracao).value_or(Currency()));
    EdtPercentual->setText(proposta.percentual.toBr());
    EdtValor->setText(proposta.valor.toBr());
    EdtMes->setText(DataParaReferencia(lo.field(QStringLiteral("LO_DATAINICIOLOCACAO")).asDate()));

    ds::ClientDataSet &lp = m_dm.cds_lancpro;
    // Opened only if closed, so a dataset already in use keeps its rows. The append must come
    // before the group is set, as a field takes a value only while its record is being edited.
    if (!lp.isActive())
        lp.open();
    lp.append();
    if (m_dm.cds_configuracoes.isActive())
        if (const QString grupo = m_dm.cds_configuracoes.field(QStringLiteral("CF_GRUPOTAXACONTRATO")).asString(); !grupo.isEmpty())
            lp.field(QStringLiteral("LP_GRUPO")).setText(grupo);

    // Counts the participants of the rental's property. With none the choice is hidden and stays
    // on its first option. A count returns one row even when nothing matches, so the value can be
    // read without a check.
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select count(*) from LOCACOES LO join IMOVELPARTICIPANTES IP on IP.IP_IMOVEL = LO.LO_IMOVEL "
                            "where LO.LO_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), locacao);
    q.open();
    DBRLancar->setVisible(q.value(0).toInt() > 0);
}

// The percentage is rewritten in standard form first, and the value is worked out from that text.
// It replaces whatever value was typed before; an emptied field counts as zero.
void TFrm_TaxaContrato::EdtPercentualExit()
{
    const Currency aluguel = m_dm.cds_locacoes.field(QStringLiteral("LO_VALOR")).asCurrency();
    EdtPercentual->setText(lido(EdtPercentual).toBr());
    EdtValor->setText(ValorDoPercentual(aluguel, lido(EdtPercentual)).toBr());
}

void TFrm_TaxaContrato::EdtValorExit()
{
    const Currency aluguel = m_dm.cds_locacoes.field(QStringLiteral("LO_VALOR")).asCurrency();
    const Currency valor = lido(EdtValor);
    // The sign is dropped for the calculation, so -150,00 and 150,00 give the same percentage.
    // When none can be worked out, the percentage keeps its former text.
    if (const auto percentual = PercentualDoValor(valor < Currency() ? -valor : valor, aluguel))
        EdtPercentual->setText(percentual->toBr());
}

void TFrm_TaxaContrato::EdtMesExit()
{
    EdtMes->setText(NormalizaReferencia(EdtMes->text()));
}

// toInt gives 0 for text that is no whole number, so a blank, "abc", "0" and "-2" all become 1,
// while "3" stays.
void TFrm_TaxaContrato::EdtParcelasExit()
{
    if (EdtParcelas->text().toInt() < 1)
        EdtParcelas->setText(QStringLiteral("1"));
}

// Only the caption changes here; the choice itself is read from RbTodos when saving.
void TFrm_TaxaContrato::DBRLancarClick()
{
    LblValor->setText(RbTodos->isChecked() ? QStringLiteral("Valor a Dividir") : QStringLiteral("Valor"));
}

// Also reached through the lookup keys set on both group edits. The code and the description are
// copied together, so the two bound edits show the same group.
void TFrm_TaxaContrato::BtnGrupoClick()
{
    AbrirConsultaCodigo(*this, *Ds_LancPro,
                        {QStringLiteral("GRUPOS DE LANÇAMENTO - Consulta"), DMSearch->cds_procura_gruplanc, EdtGrupo,
                         [](const ds::DataSet &escolhido, ds::DataSet &registro) {
                             registro.field(QStringLiteral("LP_GRUPO")).setValue(escolhido.field(QStringLiteral("GL_CODIGO")).value());
                             registro.field(QStringLiteral("GL_DESCRICAO")).setValue(escolhido.field(QStringLiteral("GL_DESCRICAO")).value());
                         }});
}

void TFrm_TaxaContrato::BtnOKClick()
{
    const auto valor = Currency::parseBr(EdtValor->text());
    if (!valor) {
        Dialogos::MessageDlg(QStringLiteral("Valor da taxa de contrato inválido. Por favor, informe um valor válido."), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        EdtValor->setFocus();
        return;
    }
    // Repeated here so that the count is at least 1 even if the click did not take the focus from
    // the edit first.
    EdtParcelasExit();
    TaxaContrato::Pedido pedido;
    pedido.locacao = m_dm.cds_locacoes.field(QStringLiteral("LO_CODIGO")).asInteger();
    // The fee is passed on without its sign: -150,00 and 150,00 make the same request.
    pedido.valor = *valor < Currency() ? -*valor : *valor;
    pedido.parcelas = EdtParcelas->text().toInt();
    pedido.mesRef = EdtMes->text();
    pedido.descricao = EdtDescricao->text();
    pedido.grupo = m_dm.cds_lancpro.field(QStringLiteral("LP_GRUPO")).value();
    // A hidden choice counts as the principal owner alone. isVisible() is also false while the
    // dialog itself is not on screen.
    pedido.todos = DBRLancar->isVisible() && RbTodos->isChecked();
    try {
        TaxaContrato::Gravar(m_dm.SQLConnect(), pedido);
    } catch (const ErroBanco &) {
        // The dialog and its record stay as they are, so the user can correct the data and try
        // again.
        Dialogos::MessageBox(QStringLiteral("Não foi possível gravar o registro. Verifique os dados."), QStringLiteral("Erro (Gravar)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    // Gravar works on the connection and the request, so the appended record has done its job.
    // Left pending, it would remain in the dataset that the other users of TDM share.
    if (EmEdicao(m_dm.cds_lancpro))
        m_dm.cds_lancpro.cancel();
    QDialog::accept();
}

// Escape and the window's close button come through here too, so giving up the fee is confirmed
// however the dialog is closed. Without a yes, the dialog and the pending record stay.
void TFrm_TaxaContrato::reject()
{
    if (Dialogos::MessageBox(QStringLiteral("Tem certeza de que não será cobrado taxa de contrato desta locação?"),
                             QStringLiteral("Atenção (Taxa de Contrato)"), Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        return;
    if (EmEdicao(m_dm.cds_lancpro))
        m_dm.cds_lancpro.cancel();
    QDialog::reject();
}
