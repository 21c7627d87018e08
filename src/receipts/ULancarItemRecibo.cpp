/*
 * Builds the dialog that adds one line to the receipt under the cursor, working straight on the
 * receipt window's item dataset. The constructor appends the line and binds the edits to it, so
 * the line is in insert state while the dialog is open, and it must end in a post (BtnOKClick) or
 * a cancel (BtnCancelarClick or the destructor). BtnOKClick validates the fields, optionally
 * stores a pending entry through podeGravar and gravarLancamento, then fills in the keys and the
 * sign and posts. Whether the receipt is an owner's or a tenant's, asked through proprietario,
 * decides the sign, the user right and the table used.
 */
#include "receipts/ULancarItemRecibo.h"

#include "clients/ControlesCliente.h"
#include "common/data/Cadeia.h"
#include "common/data/RegrasLancamentos.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/library/FuncoesData.h"
#include "common/library/Instalacao.h"
#include "common/forms/ControlesFiltro.h"
#include "entries/AcoesLancamento.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "receipts/DialogoItemRecibo.h"
#include "receipts/URecibosLocacoes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString Preencha = QStringLiteral("Preencha os campos corretamente antes de gravar!");

// Field of the receipt header under the cursor; CampoItem is its counterpart for the item line
// being added.
ds::Field &Recibo(TFrm_RecibosLocacoes &r, const char *campo) { return r.CdsRecLocTemp().field(QString::fromLatin1(campo)); }

// Drops the decimals of a whole percentage: 10.00 is shown as 10, while 10.50 keeps its two
// decimals.
QString PercentualTexto(Currency c)
{
    const QString t = c.toSql(2);
    return t.endsWith(QStringLiteral(".00")) ? t.chopped(3) : t;
}

} // namespace

TFrm_LancarItemRecibo::TFrm_LancarItemRecibo(QWidget *dono, TFrm_RecibosLocacoes &recibos)
    : QDialog(dono)
    , m_recibos(recibos)
    , DsDRecLocTemp(new ds::DataSource(&recibos.CdsDRecLocTemp(), this))
{
    // MontarDialogoItem supplies the description edit, the two buttons and the form layout; the
    // rest of the widgets are added around them here.
    const DialogoItemRecibo base =
        MontarDialogoItem(this, QStringLiteral("Frm_LancarItemRecibo"), QStringLiteral("RECIBO - Lançamento de Itens"), QStringLiteral("Lançamento de Itens"),
                          QStringLiteral("Informe a descrição do lançamento"));
    EdtDescr = base.EdtDescr;
    BtnOK = base.BtnOK;
    BtnCancelar = base.BtnCancelar;
    LblLocacao = new QLabel(this);
    EdtCodGrupo = EditItem(this, "EdtCodGrupo", QStringLiteral("Informe o código do grupo de lançamento"));
    EdtGrupo = EditItem(this, "EdtGrupo", QStringLiteral("Informe a descrição do grupo de lançamentos"));
    BtnGrupo = new QPushButton(QStringLiteral("..."), this);
    BtnGrupo->setObjectName(QStringLiteral("BtnGrupo"));
    BtnGrupo->setAutoDefault(false);
    EdtMes = EditItem(this, "EdtMes", QStringLiteral("Informe o mês de referência para o lançamento"));
    auto *caixaLancar = new QGroupBox(QStringLiteral("Lançar a "), this);
    RadioGroup3 = PreencherOpcoes(caixaLancar, {QStringLiteral("Débito"), QStringLiteral("Crédito")}, -1, Qt::Horizontal);
    RadioGroup3->button(Debito)->setChecked(true);
    DBEdit5 = EditItem(this, "DBEdit5", QStringLiteral("Informe o vencimento do lançamento"));
    DBEdit4 = EditItem(this, "DBEdit4", QStringLiteral("Informe o valor do lançamento"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto *caixaTipo = new QGroupBox(QStringLiteral("Tipo de Lançamento"), this);
    RadioGroup1 = PreencherOpcoes(caixaTipo, {QStringLiteral("Lançamento Rápido"), QStringLiteral("Gravar Lançamento")}, -1, Qt::Horizontal);
    RadioGroup1->button(LancamentoRapido)->setChecked(true);
    GroupBox10 = new QGroupBox(this);
    GroupBox10->setObjectName(QStringLiteral("GroupBox10"));
    CBTaxa = new QCheckBox(QStringLiteral("Cobrar Taxa de Administração"), GroupBox10);
    CBTaxa->setObjectName(QStringLiteral("CBTaxa"));
    CBTaxa->setToolTip(QStringLiteral("Informe se deseja cobrar taxa de administração sobre o lançamento"));
    auto *caixaTaxa = new QGroupBox(GroupBox10);
    RadioGroup2 = PreencherOpcoes(caixaTaxa, {QStringLiteral("Pesonalizado"), QStringLiteral("Configurações")}, -1, Qt::Horizontal);
    RadioGroup2->button(Configuracoes)->setChecked(true);
    caixaTaxa->setEnabled(false);
    Edit1 = new QLineEdit(GroupBox10);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Informe o valor para pagamento/recebimento"));
    // The validator accepts up to three digits, so 100 can be typed; Edit1Exit then brings
    // anything above 100 down to 100.
    Edit1->setValidator(new QIntValidator(0, 999, Edit1));
    Edit1->setText(taxaConfiguracao());
    Edit1->setEnabled(false);
    Label2 = new QLabel(QStringLiteral("Valor Final"), GroupBox10);
    EdtValorFinal = new QLineEdit(QStringLiteral("0,00"), GroupBox10);
    EdtValorFinal->setObjectName(QStringLiteral("EdtValorFinal"));
    EdtValorFinal->setReadOnly(true);
    Label2->hide();
    EdtValorFinal->hide();
    auto *taxa = new QVBoxLayout(GroupBox10);
    taxa->addWidget(CBTaxa);
    taxa->addWidget(caixaTaxa);
    auto *percentual = new QHBoxLayout;
    percentual->addWidget(Edit1);
    percentual->addWidget(new QLabel(QStringLiteral("%"), GroupBox10));
    percentual->addWidget(Label2);
    percentual->addWidget(EdtValorFinal);
    taxa->addLayout(percentual);
    // The fee box starts hidden and is shown by RadioGroup1Click, when an owner's line is also to
    // be stored.
    GroupBox10->hide();

    QFormLayout *form = base.campos;
    form->addRow(QStringLiteral("Locação"), LblLocacao);
    auto *grupo = new QHBoxLayout;
    grupo->addWidget(EdtCodGrupo, 1);
    grupo->addWidget(EdtGrupo, 3);
    grupo->addWidget(BtnGrupo);
    form->addRow(QStringLiteral("Grupo"), grupo);
    form->addRow(QStringLiteral("Descrição"), EdtDescr);
    form->addRow(QStringLiteral("Mês Ref"), EdtMes);
    form->addRow(caixaLancar);
    form->addRow(QStringLiteral("Vencimento"), DBEdit5);
    form->addRow(QStringLiteral("Valor"), DBEdit4);
    form->addRow(Label1);
    form->addRow(caixaTipo);
    form->addRow(GroupBox10);

    // The new line, appended at once; its edits are bound to it.
    ds::MemDataSet &itens = m_recibos.CdsDRecLocTemp();
    int ultimo = 0;
    for (itens.first(); !itens.eof(); itens.next())
        ultimo = std::max(ultimo, CampoItem(m_recibos, "DRL_ITEM").asInteger());
    FNovoItem = ultimo + 1;
    itens.append();
    CampoItem(m_recibos, "DRL_ITEM").setAsInteger(FNovoItem);
    // The line starts with today as its due date and the receipt's own reference month; both can
    // be changed through the bound edits.
    CampoItem(m_recibos, "DRL_VENCIMENTO").setAsDate(Relogio::Hoje());
    CampoItem(m_recibos, "DRL_MESREF").setAsString(Recibo(m_recibos, "RL_MESREF").asString());
    // Bound after the append, so that the edits work on the new line and not on the one where the
    // scan above stopped.
    ds::FieldBinding::ligar(EdtCodGrupo, DsDRecLocTemp, QStringLiteral("DRL_GRUPO"));
    ds::FieldBinding::ligar(EdtDescr, DsDRecLocTemp, QStringLiteral("DRL_DESCRICAO"));
    ds::FieldBinding::ligar(EdtMes, DsDRecLocTemp, QStringLiteral("DRL_MESREF"));
    ds::FieldBinding::ligar(DBEdit5, DsDRecLocTemp, QStringLiteral("DRL_VENCIMENTO"));
    ds::FieldBinding::ligar(DBEdit4, DsDRecLocTemp, QStringLiteral("DRL_VALOR"));
    mostrarSinal();

    connect(BtnOK, &QPushButton::clicked, this, Seguro([this] { BtnOKClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(BtnGrupo, &QPushButton::clicked, this, Seguro([this] { BtnGrupoClick(); }));
    connect(EdtCodGrupo, &QLineEdit::editingFinished, this, Seguro([this] { EdtCodGrupoExit(); }));
    connect(EdtMes, &QLineEdit::editingFinished, this, [this] { EdtMesExit(); });
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    connect(RadioGroup2, &QButtonGroup::idClicked, this, [this] { RadioGroup2Click(); });
    // The debit/credit choice shares the handler of the fee choice because that handler ends in
    // mostrarSinal, which redraws the sign label.
    connect(RadioGroup3, &QButtonGroup::idClicked, this, [this] { RadioGroup2Click(); });
    connect(CBTaxa, &QCheckBox::clicked, this, [this] { CBTaxaClick(); });
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { Edit1Exit(); });
    connect(DBEdit4, &QLineEdit::editingFinished, this, [this] { DBEdit4Exit(); });
    LigarTeclasConsulta({EdtCodGrupo, EdtGrupo}, {}, [this] { BtnGrupo->click(); });
}

// Covers the ways out that skip BtnCancelarClick, such as closing the window by its frame: a line
// still being inserted is dropped. After a post or a cancel the dataset is no longer in edit and
// nothing happens.
TFrm_LancarItemRecibo::~TFrm_LancarItemRecibo()
{
    if (EmEdicao(m_recibos.CdsDRecLocTemp()))
        m_recibos.CdsDRecLocTemp().cancel();
}

bool TFrm_LancarItemRecibo::proprietario() const { return m_recibos.modo().modo == u"PROPRIETARIO"; }

// Administration fee from the settings table as text for Edit1; without a settings row it is "0".
QString TFrm_LancarItemRecibo::taxaConfiguracao() const
{
    SqlQuery q(m_recibos.banco());
    q.setSql(QStringLiteral("select first 1 CF_TAXAADM from CONFIGURACOES"));
    q.open();
    return q.eof() ? QStringLiteral("0") : PercentualTexto(q.asCurrency(QStringLiteral("CF_TAXAADM")));
}

// Escape goes through the cancel button, so the appended line is cancelled before the dialog is
// rejected.
void TFrm_LancarItemRecibo::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        BtnCancelar->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// On an owner's receipt a credit adds to the total; on a tenant's a debit does. BtnOKClick works
// out the opposite condition, negativo, when it applies the sign, so the two must change together
// or the label would announce a sign that is not the one posted.
void TFrm_LancarItemRecibo::mostrarSinal()
{
    const bool credito = RadioGroup3->checkedId() == Credito;
    const bool positivo = proprietario() ? credito : !credito;
    Label1->setText(positivo ? QStringLiteral("Valor Positivo") : QStringLiteral("Valor Negativo"));
    Label1->setStyleSheet(positivo ? QStringLiteral("color: green;") : QStringLiteral("color: red;"));
}

void TFrm_LancarItemRecibo::BtnCancelarClick()
{
    m_recibos.CdsDRecLocTemp().cancel();
    reject();
}

// The chosen group fills the code and, as a starting text, the description, cut to 51 characters;
// EdtGrupo shows the description uncut. Focus moves to the description only when a group was
// chosen.
void TFrm_LancarItemRecibo::BtnGrupoClick()
{
    const bool escolhido = AbrirConsultaCodigo(
        *this, *DsDRecLocTemp,
        {QStringLiteral("GRUPOS DE LANÇAMENTO - Consulta"), DMSearch->cds_procura_gruplanc, EdtGrupo,
         [this](const ds::DataSet &grupo, ds::DataSet &item) {
             const QString descricao = grupo.field(QStringLiteral("GL_DESCRICAO")).asString();
             item.field(QStringLiteral("DRL_GRUPO")).setValue(grupo.field(QStringLiteral("GL_CODIGO")).value());
             item.field(QStringLiteral("DRL_DESCRICAO")).setAsString(descricao.left(51));
             EdtGrupo->setText(descricao);
         }});
    if (escolhido)
        EdtDescr->setFocus();
}

// Looks up a typed group code. An empty code is accepted and leaves the line as it is; an unknown
// one puts the focus back and throws, which is why this handler is connected through Seguro. A
// found code overwrites the line's description with the group's, cut to 51 characters.
void TFrm_LancarItemRecibo::EdtCodGrupoExit()
{
    const QString digitado = EdtCodGrupo->text().trimmed();
    if (digitado.isEmpty())
        return;
    SqlQuery q(m_recibos.banco());
    q.setSql(QStringLiteral("SELECT GL_CODIGO, GL_DESCRICAO FROM GRUPLANC WHERE GL_CODIGO=:PDIGITADO"));
    q.setParam(QStringLiteral("PDIGITADO"), digitado);
    q.open();
    if (q.eof()) {
        EdtCodGrupo->setFocus();
        throw std::runtime_error(
            "Não foram encotrados registros com este código no cadastro de Grupos de Lançamento.");
    }
    const QString descricao = q.asString(QStringLiteral("GL_DESCRICAO"));
    EdtGrupo->setText(descricao);
    CampoItem(m_recibos, "DRL_DESCRICAO").setAsString(descricao.left(51));
    CampoItem(m_recibos, "DRL_GRUPO").setValue(q.value(QStringLiteral("GL_CODIGO")));
}

// Writes the normalized month to both the field and the edit, so the text on screen and the value
// to be posted agree.
void TFrm_LancarItemRecibo::EdtMesExit()
{
    const QString mes = NormalizaReferencia(EdtMes->text());
    CampoItem(m_recibos, "DRL_MESREF").setAsString(mes);
    EdtMes->setText(mes);
}

// The fee applies to an owner's entry that is stored, so the box needs both conditions. Each
// change of type also puts the configured percentage back and locks the edit.
void TFrm_LancarItemRecibo::RadioGroup1Click()
{
    GroupBox10->setVisible(RadioGroup1->checkedId() == GravarLancamento && proprietario());
    Edit1->setText(taxaConfiguracao());
    Edit1->setEnabled(false);
}

// A personal percentage unlocks the edit and keeps the text in it as a start; going back to the
// settings reloads the configured one. Also run by the debit/credit choice, for the sign label
// alone.
void TFrm_LancarItemRecibo::RadioGroup2Click()
{
    const bool personalizado = RadioGroup2->checkedId() == Personalizado;
    Edit1->setEnabled(personalizado);
    if (!personalizado)
        Edit1->setText(taxaConfiguracao());
    mostrarSinal();
}

// Amount left after the fee, in Brazilian notation: with 200,00 typed and a fee of 10 per cent,
// 20,00 is taken off and 180,00 shown. Text that cannot be read as an amount counts as zero.
// BtnOKClick reads the result back as the paid amount.
void TFrm_LancarItemRecibo::mostrarValorFinal()
{
    const Currency valor = Currency::parseBr(DBEdit4->text()).value_or(Currency());
    const Currency final = valor - ValorDoPercentual(valor, Currency::fromInt(Edit1->text().toInt()));
    EdtValorFinal->setText(final.toSql(2).replace(u'.', u','));
}

// Ticking or clearing the box goes back to the configured percentage. The radios are enabled
// through their parent, the group box around them, and the final amount appears only when there is
// both a value and a percentage to compute it from.
void TFrm_LancarItemRecibo::CBTaxaClick()
{
    RadioGroup2->button(Personalizado)->parentWidget()->setEnabled(CBTaxa->isChecked());
    RadioGroup2->button(Configuracoes)->setChecked(true);
    Edit1->setText(taxaConfiguracao());
    Edit1->setEnabled(false);
    const bool mostrar = CBTaxa->isChecked() && !DBEdit4->text().trimmed().isEmpty() && !Edit1->text().isEmpty();
    Label2->setVisible(mostrar);
    EdtValorFinal->setVisible(mostrar);
    if (mostrar)
        mostrarValorFinal();
}

void TFrm_LancarItemRecibo::Edit1Exit()
{
    if (Edit1->text().toInt() > 100)
        Edit1->setText(QStringLiteral("100"));
}

void TFrm_LancarItemRecibo::DBEdit4Exit()
{
    if (proprietario() && !DBEdit4->text().trimmed().isEmpty())
        mostrarValorFinal();
}

// Two rights are asked in turn: the module right, refused on "N" and "C", then the one for the
// direction, refused on "N". For a credit to a tenant these are US_OPLANCLOCATARIOS and
// US_OPLANCLOCATARIOSCRED.
bool TFrm_LancarItemRecibo::podeGravar() const
{
    const QString base = proprietario() ? QStringLiteral("US_OPLANCPROPRIETARIOS") : QStringLiteral("US_OPLANCLOCATARIOS");
    const QString modulo = Instalacao::CampoUsuarioLogado(base);
    const bool credito = RadioGroup3->checkedId() == Credito;
    QString negado;
    if (modulo == u"N" || modulo == u"C")
        negado = QStringLiteral("Desculpe mas você não tem permissão para efetuar lançamentos.\rConsulte o usuário administrador do sistema.");
    else if (Instalacao::CampoUsuarioLogado(base + (credito ? QStringLiteral("CRED") : QStringLiteral("DEB"))) == u"N")
        negado = QStringLiteral("Desculpe mas você não tem permissão para efetuar lançamentos a ") +
                 (credito ? QStringLiteral("crédito.") : QStringLiteral("débito.")) +
                 QStringLiteral("\rConsulte o usuário administrador do sistema.");
    if (negado.isEmpty())
        return true;
    Dialogos::MessageBox(negado, QStringLiteral("Atenção (Permissões)"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    return false;
}

// Inserts the line as a pending entry, into LANCLOC for a tenant or LANCPRO for an owner, and
// returns its new code. It must run before BtnOKClick applies the sign: the amount is stored as
// typed and the direction goes in the debit/credit column.
int TFrm_LancarItemRecibo::gravarLancamento()
{
    const QSqlDatabase db = m_recibos.banco();
    const bool credito = RadioGroup3->checkedId() == Credito;
    const QVariant grupo = CampoItem(m_recibos, "DRL_GRUPO").value();
    QVariantMap linha;
    int codigo = 0;
    if (!proprietario()) {
        linha = {{QStringLiteral("LL_DEBCRED"), credito ? QStringLiteral("C") : QStringLiteral("D")},
                 {QStringLiteral("LL_TIPO"), QStringLiteral("L")},
                 {QStringLiteral("LL_DESCRICAO"), CampoItem(m_recibos, "DRL_DESCRICAO").asString()},
                 {QStringLiteral("LL_VALOR"), CampoItem(m_recibos, "DRL_VALOR").asCurrency().toVariant()},
                 {QStringLiteral("LL_VENCIMENTO"), CampoItem(m_recibos, "DRL_VENCIMENTO").asDate()},
                 {QStringLiteral("LL_MESREF"), CampoItem(m_recibos, "DRL_MESREF").asString()},
                 {QStringLiteral("LL_LOCACAO"), Recibo(m_recibos, "RL_LOCACAO").value()}};
        // Without a group the column is left out of the insert.
        if (!grupo.isNull())
            linha.insert(QStringLiteral("LL_GRUPO"), grupo);
        DerivarNovoLancLoc(linha);
        // The key is obtained inside the same block that inserts the row, and putting it in the
        // map replaces any earlier key there.
        GravarComChaves(db, [&] {
            codigo = ChaveLancLoc(db);
            linha.insert(QStringLiteral("LL_CODIGO"), codigo);
            InserirLinha(db, QStringLiteral("LANCLOC"), linha);
        });
        return codigo;
    }
    // A receipt without a contract belongs to a property. The entry is then tied to the property
    // instead of the contract, and the property code comes from the receipt header rather than
    // from the contract.
    const bool doImovel = Recibo(m_recibos, "RL_LOCACAO").isNull();
    SqlQuery q(db);
    q.setSql(doImovel ? QStringLiteral("SELECT IM_CODIGO FROM IMOVEIS WHERE IM_CODIGO = :PCODIGO")
                      : QStringLiteral("SELECT IM.IM_CODIGO FROM LOCACOES LO LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = "
                                       "LO.LO_IMOVEL WHERE LO.LO_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), doImovel ? Recibo(m_recibos, "RP_IMOVEL").value() : Recibo(m_recibos, "RL_LOCACAO").value());
    q.open();
    const QVariant imovel = q.eof() ? QVariant() : q.value(0);
    q.setSql(QStringLiteral("SELECT IP.IP_CLIENTE FROM IMOVELPARTICIPANTES IP WHERE IP.IP_IMOVEL = :PIMOVEL"));
    q.setParam(QStringLiteral("PIMOVEL"), imovel);
    // On an owner's receipt RL_LOCATARIO holds the owner's code. If it is among the property's
    // participants, the entry is marked as belonging to that participant.
    bool participante = false;
    for (q.open(); !q.eof(); q.next())
        participante = participante || q.value(0).toInt() == Recibo(m_recibos, "RL_LOCATARIO").asInteger();
    const bool taxa = CBTaxa->isChecked();
    linha = {{QStringLiteral("LP_LANCIMOVEL"), doImovel ? QStringLiteral("S") : QStringLiteral("N")},
             {doImovel ? QStringLiteral("LP_IMOVEL") : QStringLiteral("LP_LOCACAO"),
              doImovel ? Recibo(m_recibos, "RP_IMOVEL").value() : Recibo(m_recibos, "RL_LOCACAO").value()},
             {QStringLiteral("LP_TIPO"), QStringLiteral("L")},
             {QStringLiteral("LP_DESCRICAO"), CampoItem(m_recibos, "DRL_DESCRICAO").asString()},
             {QStringLiteral("LP_VALOR"), CampoItem(m_recibos, "DRL_VALOR").asCurrency().toVariant()},
             {QStringLiteral("LP_VENCIMENTO"), CampoItem(m_recibos, "DRL_VENCIMENTO").asDate()},
             {QStringLiteral("LP_MESREF"), CampoItem(m_recibos, "DRL_MESREF").asString()},
             {QStringLiteral("LP_DEBCRED"), credito ? QStringLiteral("C") : QStringLiteral("D")},
             {QStringLiteral("LP_TAXAADM"), taxa ? QStringLiteral("S") : QStringLiteral("N")},
             // An entry for one co-owner only: without the co-owner it would never be charged.
             {QStringLiteral("LP_DIVIDIRPART"), participante ? QStringLiteral("S") : QStringLiteral("N")}};
    // The fee's origin ("C" for the settings, "P" for a personal one) and its percentage are
    // written only when a fee is charged.
    if (taxa) {
        linha.insert(QStringLiteral("LP_TAXAADMOPCAO"),
                     RadioGroup2->checkedId() == Configuracoes ? QStringLiteral("C") : QStringLiteral("P"));
        linha.insert(QStringLiteral("LP_TAXAADMPORCENTAGEM"), Edit1->text());
    }
    if (participante)
        linha.insert(QStringLiteral("LP_PARTICIPANTE"), Recibo(m_recibos, "RL_LOCATARIO").value());
    if (!grupo.isNull())
        linha.insert(QStringLiteral("LP_GRUPO"), grupo);
    DerivarNovoLancPro(linha);
    GravarComChaves(db, [&] {
        codigo = ChaveLancPro(db);
        linha.insert(QStringLiteral("LP_CODIGO"), codigo);
        InserirLinha(db, QStringLiteral("LANCPRO"), linha);
    });
    return codigo;
}

// Runs in a fixed order: commit the edits, validate, store the entry if asked, complete the line,
// post. Each failure before the post returns with the dialog open and the line still in insert
// state, so the user can correct it.
void TFrm_LancarItemRecibo::BtnOKClick()
{
    // The checks below read the fields, not the edits, so text still waiting in an edit is written
    // to its field first.
    for (QLineEdit *e : {EdtDescr, EdtMes, DBEdit5, DBEdit4})
        if (auto *ligacao = e->findChild<ds::FieldBinding *>())
            ligacao->gravar();
    // The first field at fault, in the order the dialog shows them.
    const std::pair<QLineEdit *, bool> campos[] = {
        {EdtDescr, CampoItem(m_recibos, "DRL_DESCRICAO").asString().trimmed().isEmpty()},
        {EdtMes, CampoItem(m_recibos, "DRL_MESREF").asString().trimmed().isEmpty()},
        {DBEdit5, CampoItem(m_recibos, "DRL_VENCIMENTO").isNull()},
        {DBEdit4, CampoItem(m_recibos, "DRL_VALOR").isNull() || CampoItem(m_recibos, "DRL_VALOR").asCurrency() <= Currency()},
    };
    for (const auto &[edit, vazio] : campos) {
        if (!vazio)
            continue;
        Dialogos::MessageDlg(Preencha, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        edit->setFocus();
        return;
    }
    const bool gravar = RadioGroup1->checkedId() == GravarLancamento;
    const bool taxa = proprietario() && gravar && CBTaxa->isChecked();
    // The percentage is added to the description before the entry is stored, so the stored entry
    // and the receipt line carry the same text, for example "Condomínio - Taxa Adm (10%)", cut to
    // 51 characters.
    if (taxa) {
        mostrarValorFinal();
        CampoItem(m_recibos, "DRL_DESCRICAO")
            .setAsString((CampoItem(m_recibos, "DRL_DESCRICAO").asString() + QStringLiteral(" - Taxa Adm (") + Edit1->text() +
                          QStringLiteral("%)"))
                             .left(51));
    }
    if (gravar) {
        if (!podeGravar())
            return;
        try {
            FNovoCodigo = gravarLancamento();
        } catch (const std::exception &) {
            Dialogos::MessageBox(QStringLiteral("Não foi possível gravar este lançamento!\r\rVerifique as informações "
                                                "cadastradas e tente novamente."),
                                 Dialogos::TituloAplicacao(), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            return;
        }
        Dialogos::MessageBox(QStringLiteral("Lançamento efetuado com Sucesso."), Dialogos::TituloAplicacao(),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    }
    // These keys are what the receipt window's item filter compares: contract or property, and
    // client. A line posted without them would not show under its receipt.
    CampoItem(m_recibos, "DRL_RECIBO").setValue(Recibo(m_recibos, "RL_CODIGO").value());
    if (Recibo(m_recibos, "RL_LOCACAO").isNull())
        CampoItem(m_recibos, "DRP_IMOVEL").setValue(Recibo(m_recibos, "RP_IMOVEL").value());
    else
        CampoItem(m_recibos, "DRL_LOCACAO").setValue(Recibo(m_recibos, "RL_LOCACAO").value());
    CampoItem(m_recibos, "DRL_PROPRIETARIO").setValue(Recibo(m_recibos, "RL_LOCATARIO").value());
    CampoItem(m_recibos, "DRL_TIPO").setAsString(QStringLiteral("L"));
    CampoItem(m_recibos, "DRL_MULTA").setAsCurrency(Currency());
    const Currency valor = CampoItem(m_recibos, "DRL_VALOR").asCurrency();
    // With a fee the line keeps its full value and is paid net of the fee: an owner's debit of
    // 200,00 at 10 per cent becomes -200,00 with -180,00 paid.
    Currency pago = taxa ? Currency::parseBr(EdtValorFinal->text()).value_or(valor) : valor;
    const bool credito = RadioGroup3->checkedId() == Credito;
    const bool negativo = proprietario() ? !credito : credito;
    CampoItem(m_recibos, "DRL_VALOR").setAsCurrency(negativo ? -valor : valor);
    CampoItem(m_recibos, "DRL_VALORPAGO").setAsCurrency(negativo ? -pago : pago);
    // Ties the line to the entry just stored and tells the receipt window that such lines exist;
    // its settlement passes that flag on.
    if (gravar) {
        CampoItem(m_recibos, "LANCRAPIDGRAV").setAsInteger(FNovoCodigo);
        m_recibos.LancamentoRapidoGravado = true;
    }
    // The post fires the receipt window's afterPost hook, which recomputes the receipt's totals,
    // so every field must be set by now.
    m_recibos.CdsDRecLocTemp().post();
    accept();
}
