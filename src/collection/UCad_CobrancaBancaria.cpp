/*
 * Edits the bank accounts kept in CONFIGURACOES_COBRANCA: a list with a quick search, and a data
 * tab whose controls are bound to one shared dataset, m_contas. The base form drives the flow, and
 * the overrides here add the account search, the new key on insertion, the single default account
 * per agency and the refusal to delete. FormShow lets the base run first, because captions need
 * the fields of an open list. Dataset signals refresh the agency controls and the bank combo; the
 * agency name is looked up apart from them, since it costs a query.
 */
#include "collection/UCad_CobrancaBancaria.h"

#include "collection/BancosCobranca.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/PassosCadastro.h"
#include "common/library/DireitosUsuario.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using ds::DataSetState;

namespace {

// The label belongs to its parent widget, so callers may drop the pointer. Word wrap lets the
// longer notes fold inside the form instead of widening it.
QLabel *NotaVermelha(QWidget *pai, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setStyleSheet(QStringLiteral("color: red;"));
    l->setWordWrap(true);
    return l;
}

// True only while a record is being changed or inserted; a closed or merely browsed dataset gives
// false, which is what stops btnGravarClick from saving.
bool Editando(const ds::DataSet &d)
{
    return d.state() == DataSetState::Edit || d.state() == DataSetState::Insert;
}

} // namespace

// Collects one condition for the text and one for the agency, and binds the values as parameters
// instead of writing them into the SQL. Text "12" with item 3 and agency code 7 gives a code test
// and an agency test joined by AND, with the parameters 12 and 7. Blank text with item 0 adds
// nothing, so the condition stays unset.
PesquisaRapida MontarPesquisaContaBancaria(const QString &texto, const AgenciaPesquisaCobranca &agencia)
{
    PesquisaRapida p;
    QStringList condicoes;
    const QString t = texto.trimmed();
    // The text is trimmed first, so " 12 " still counts as a code. Anything that does not read as
    // a whole number falls through to the name search.
    if (const auto numero = NumeroInteiro(t); numero && !t.isEmpty()) {
        condicoes << QStringLiteral("CC_CODIGO = :") + ParametroPesquisa;
        p.parametros.append({ParametroPesquisa, *numero});
        p.descricao = QStringLiteral("Código igual a ") + t;
    } else if (!t.isEmpty()) {
        condicoes << CondicaoNome(QStringLiteral("CC_RAZAOIMOB"), BuscaNome::Maiusculas, ParametroPesquisa);
        // The text is uppercased here to match the uppercase comparison asked of CondicaoNome;
        // changing one without the other would miss names typed in lower case.
        p.parametros.append({ParametroPesquisa, PadraoContem(t.toUpper())});
        p.descricao = QStringLiteral("Razão Social Contem ") + t;
    }
    // Item 0 matches neither branch and leaves the agency out of the search. Item 1 needs IS NULL
    // and no parameter; from 2 upwards the code of the chosen agency is bound.
    if (agencia.item == 1) {
        condicoes << QStringLiteral("CC_AGENCIA IS NULL");
        p.descricao += QStringLiteral(" / Contas Bancárias sem agência informada");
    } else if (agencia.item > 1) {
        condicoes << QStringLiteral("CC_AGENCIA = :PAGENCIA");
        p.parametros.append({QStringLiteral("PAGENCIA"), agencia.codigo});
        p.descricao += QStringLiteral(" / Agência igual a ") + agencia.rotulo;
    }
    // Each condition gets its own parentheses, so one that contains an OR cannot change the
    // meaning of the AND around it.
    if (!condicoes.isEmpty())
        p.condicao = u'(' + condicoes.join(QStringLiteral(") AND (")) + u')';
    return p;
}

// Builds the statement without running it; btnGravarClick hands it to GravarComComandos together
// with the record. The saved account is left out by its code: for account 5 of agency 2, the other
// rows with CC_AGENCIA = 2 get 'N' and row 5 keeps its own mark.
ComandoLateral LimparContaPadraoDaAgencia(const QVariant &codigo, const QVariant &agencia)
{
    const QString sql = QStringLiteral("UPDATE CONFIGURACOES_COBRANCA SET CC_CONTAPADRAO = 'N' WHERE CC_CODIGO <> :PCODIGO AND ");
    // Accounts without agency need a statement of their own, because in SQL a comparison with NULL
    // is never true and "CC_AGENCIA = :PAGENCIA" would then update no row. Blank text counts as no
    // agency too.
    if (agencia.isNull() || agencia.toString().trimmed().isEmpty())
        return ComandoSql(sql + QStringLiteral("CC_AGENCIA IS NULL"), {{QStringLiteral("PCODIGO"), codigo}});
    return ComandoSql(sql + QStringLiteral("CC_AGENCIA = :PAGENCIA"), {{QStringLiteral("PCODIGO"), codigo}, {QStringLiteral("PAGENCIA"), agencia}});
}

// The base form gets the agency query, built from two trimmed flags of the user, and the accounts
// dataset. m_contas refers to that same dataset of dm2 and is no copy, so it has to outlive this
// form.
Tfrm_Cad_CobrancaBancaria::Tfrm_Cad_CobrancaBancaria(QWidget *owner, TDM_2 &dm2)
    : TFrm_Cad_Pai(owner,
                   CreateQueryAgencia(dm2.cds_cobrancaBancaria->dst(), QStringLiteral("S"),
                                      DireitosUsuario::Flag(QStringLiteral("US_AGENCIA")).trimmed(),
                                      DireitosUsuario::Flag(QStringLiteral("US_GERENTE_AGENCIA")).trimmed()),
                   *dm2.cds_cobrancaBancaria, QStringLiteral("frm_Cad_CobrancaBancaria"))
    , m_contas(*dm2.cds_cobrancaBancaria)
{
    setWindowTitle(QStringLiteral("Conta Bancária"));
    LblTitulo->setText(QStringLiteral("Conta Bancária"));
    montarCadastro();
    // Three signals share one slot, which only sets states from the current row and can therefore
    // run repeatedly for a single change.
    connect(DtSrc, &ds::DataSource::dataChanged, this, &Tfrm_Cad_CobrancaBancaria::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::stateChanged, this, &Tfrm_Cad_CobrancaBancaria::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::scrolled, this, &Tfrm_Cad_CobrancaBancaria::DtSrcDataChange);
    // DtSrcDataChange does not look up the agency name, so scrolling through the list costs no
    // query per row. The name is brought up to date when the data tab comes to the front.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSCadastro)
            MostrarNomeAgencia();
    });
    resize(QSize(900, 600));
}

// Builds the data tab row by row. The edit helper creates, names and binds a field in one go, so a
// new text column needs just an entry in one of the tables below.
void Tfrm_Cad_CobrancaBancaria::montarCadastro()
{
    auto *f = new QFormLayout(TSCadastro);
    const auto edit = [this](const char *campo) {
        auto *e = new QLineEdit(TSCadastro);
        // Drops the three-character column prefix: "CC_CODIGO" becomes the object name
        // "DBEdtCODIGO".
        e->setObjectName(QStringLiteral("DBEdt") + QString::fromLatin1(campo).mid(3));
        ds::FieldBinding::ligar(e, DtSrc, QString::fromLatin1(campo));
        return e;
    };
    const auto linha = [](std::initializer_list<QWidget *> controles) {
        auto *l = new QHBoxLayout;
        for (QWidget *c : controles)
            l->addWidget(c);
        return l;
    };
    DBEdtCodigo = edit("CC_CODIGO");
    // The code is the record key, filled in by btnIncluirClick through IncluirComChaveNova. It is
    // shown here but cannot be typed over or reached with Tab.
    DBEdtCodigo->setReadOnly(true);
    DBEdtCodigo->setFocusPolicy(Qt::NoFocus);
    DBEdtCodigo->setFixedWidth(80);
    DBChkContaPadrao = new QCheckBox(QStringLiteral("Marcar como conta padrão"), TSCadastro);
    DBChkContaPadrao->setObjectName(QStringLiteral("DBChkContaPadrao"));
    ds::FieldBinding::ligar(DBChkContaPadrao, DtSrc, QStringLiteral("CC_CONTAPADRAO"));
    auto *codigo = linha({DBEdtCodigo, DBChkContaPadrao});
    codigo->addStretch();
    f->addRow(QStringLiteral("Código"), codigo);
    f->addRow(QString(), NotaVermelha(TSCadastro, QStringLiteral("Para cobranças que não tem vínculo com contas, puchará a marcada")));
    f->addRow(QString(), NotaVermelha(TSCadastro, QStringLiteral("Uma conta Padrão por agência")));
    DBCbBanco = new QComboBox(TSCadastro);
    DBCbBanco->setObjectName(QStringLiteral("DBCbBanco"));
    // The collection banks; the payment provider keeps no bank account.
    for (const QString &banco : ListaBancosCobranca())
        if (!BancoPixapay(banco))
            DBCbBanco->addItem(banco);
    ds::FieldBinding::ligar(DBCbBanco, DtSrc, QStringLiteral("CC_COBRANCACODIGOBANCO"));
    f->addRow(QStringLiteral("Banco"), DBCbBanco);
    // Number and check digit are separate columns but share one row of the form, so each entry
    // carries both column names.
    const struct
    {
        const char *rotulo, *campo, *campoDv;
    } numeros[] = {
        {"Código da Agência", "CC_COBRANCACODIGOAGENCIA", "CC_COBRANCADIGITOAGENCIA"},
        {"Número da Conta", "CC_COBRANCABANCONUMEROCONTA", "CC_COBRANCABANCODIGITOCONTA"},
    };
    for (const auto &n : numeros) {
        QLineEdit *numero = edit(n.campo);
        numero->setFixedWidth(160);
        QLineEdit *dv = edit(n.campoDv);
        dv->setFixedWidth(50);
        auto *l = linha({numero, new QLabel(QStringLiteral("DV"), TSCadastro), dv});
        l->addStretch();
        // The captions hold accented letters in the source's UTF-8, hence fromUtf8; the column
        // names are plain ASCII and go through fromLatin1.
        f->addRow(QString::fromUtf8(n.rotulo), l);
    }
    const struct
    {
        const char *rotulo, *campo;
    } textos[] = {
        {"Razão Social Imobiliária [Cedente]", "CC_RAZAOIMOB"},
        {"Endereço", "CC_ENDERECOIMOB"},
        {"Cidade", "CC_CIDADEIMOB"},
        {"Bairro", "CC_BAIRROIMOB"},
        {"UF", "CC_UFIMOB"},
        {"CNPJ", "CC_CNPJ"},
        {"CPF Responsável da Empresa", "CC_CPFRESP"},
        {"CEP", "CC_CEPIMOB"},
    };
    for (const auto &t : textos) {
        QLineEdit *e = edit(t.campo);
        if (QLatin1String(t.campo) == QLatin1String("CC_UFIMOB")) {
            e->setMaximumWidth(60);
            // setText would leave the cursor at the end, so its position is saved and put back;
            // without that, typing in the middle of the text would jump. textEdited is not emitted
            // by setText, so the slot does not call itself.
            connect(e, &QLineEdit::textEdited, e, [e](const QString &texto) {
                const int cursor = e->cursorPosition();
                e->setText(texto.toUpper());
                e->setCursorPosition(cursor);
            });
        }
        f->addRow(QString::fromUtf8(t.rotulo), e);
    }
    DBEdit37 = edit("CC_AGENCIA");
    // Replaces the object name that the edit helper derived from the column.
    DBEdit37->setObjectName(QStringLiteral("DBEdit37"));
    DBEdit37->setFixedWidth(80);
    EdtNomeAgencia = new QLineEdit(TSCadastro);
    EdtNomeAgencia->setObjectName(QStringLiteral("EdtNomeAgencia"));
    EdtNomeAgencia->setReadOnly(true);
    BtnAgencia = new QPushButton(QStringLiteral("..."), TSCadastro);
    BtnAgencia->setObjectName(QStringLiteral("BtnAgencia"));
    BtnAgencia->setFixedWidth(30);
    // A button that takes no focus leaves the cursor in the agency field when clicked and is
    // skipped by Tab.
    BtnAgencia->setFocusPolicy(Qt::NoFocus);
    f->addRow(QStringLiteral("Agência"), linha({DBEdit37, EdtNomeAgencia, BtnAgencia}));
    LblAvisoAgencia = NotaVermelha(TSCadastro, QStringLiteral("Caso não informar uma agência, conta ficará visível apenas para usuários com "
                                                              "acesso total ao sistema"));
    LblAvisoAgencia->setObjectName(QStringLiteral("LblAvisoAgencia"));
    f->addRow(QString(), LblAvisoAgencia);
    connect(BtnAgencia, &QPushButton::clicked, this, &Tfrm_Cad_CobrancaBancaria::BtnAgenciaClick);
    // A code that was typed is resolved to its name when the field is left or Enter is pressed. A
    // blank field starts no lookup.
    connect(DBEdit37, &QLineEdit::editingFinished, this, [this] {
        if (!DBEdit37->text().trimmed().isEmpty())
            MostrarNomeAgencia();
    });
    LigarTeclasConsulta({DBEdit37, EdtNomeAgencia}, {}, [this] { BtnAgenciaClick(); });
}

// The list's fields exist once it is open.
void Tfrm_Cad_CobrancaBancaria::rotularCampos()
{
    const struct
    {
        const char *campo, *rotulo;
    } rotulos[] = {
        {"CC_CODIGO", "Código"},
        {"CC_RAZAOIMOB", "Razão Social"},
        {"CC_ENDERECOIMOB", "Endereço"},
        {"CC_BAIRROIMOB", "Bairro"},
        {"CC_CIDADEIMOB", "Cidade"},
        {"CC_UFIMOB", "UF"},
        {"CC_CNPJ", "CNPJ"},
        {"CC_CPFRESP", "CPF"},
        {"CC_CEPIMOB", "CEP"},
        {"CC_COBRANCACODIGOBANCO", "Banco"},
        {"CC_COBRANCACODIGOAGENCIA", "Agência"},
        {"CC_COBRANCADIGITOAGENCIA", "Dv Agência"},
        {"CC_COBRANCABANCONUMEROCONTA", "Número da Conta"},
        {"CC_COBRANCABANCODIGITOCONTA", "Dv Conta"},
    };
    // findField gives null for a column the current query does not return, and such a column is
    // skipped instead of stopping the form.
    for (const auto &r : rotulos)
        if (ds::Field *f = m_contas.findField(QString::fromLatin1(r.campo)))
            f->setDisplayLabel(QString::fromUtf8(r.rotulo));
    if (ds::Field *f = m_contas.findField(QStringLiteral("CC_CODIGO")))
        f->setDisplayFormat(QStringLiteral("0000"));
    for (const auto &[campo, largura] : {std::pair{"CC_RAZAOIMOB", 200}, std::pair{"CC_COBRANCACODIGOBANCO", 150}, std::pair{"CC_COBRANCACODIGOAGENCIA", 70},
                                         std::pair{"CC_COBRANCADIGITOAGENCIA", 50}, std::pair{"CC_COBRANCABANCONUMEROCONTA", 110},
                                         std::pair{"CC_COBRANCABANCODIGITOCONTA", 50}, std::pair{"CC_ENDERECOIMOB", 180}, std::pair{"CC_CODIGO", 60},
                                         std::pair{"CC_BAIRROIMOB", 150}, std::pair{"CC_CIDADEIMOB", 150}})
        DBGridLista->setFieldWidth(QString::fromLatin1(campo), largura);
}

// The order matters: the base runs first, then the captions are set on the fields, then the
// visible columns are chosen. The closing call sets the agency controls even if no dataset signal
// has arrived by then.
void Tfrm_Cad_CobrancaBancaria::FormShow()
{
    TFrm_Cad_Pai::FormShow();
    rotularCampos();
    MostrarSoColunas({QStringLiteral("CC_RAZAOIMOB"), QStringLiteral("CC_COBRANCACODIGOBANCO"), QStringLiteral("CC_COBRANCACODIGOAGENCIA"),
                      QStringLiteral("CC_COBRANCADIGITOAGENCIA"), QStringLiteral("CC_COBRANCABANCONUMEROCONTA"),
                      QStringLiteral("CC_COBRANCABANCODIGITOCONTA"), QStringLiteral("CC_ENDERECOIMOB"), QStringLiteral("CC_CODIGO"),
                      QStringLiteral("CC_BAIRROIMOB"), QStringLiteral("CC_CIDADEIMOB"), QStringLiteral("CC_UFIMOB"), QStringLiteral("CC_CNPJ"),
                      QStringLiteral("CC_CPFRESP"), QStringLiteral("CC_CEPIMOB")});
    // isHidden looks at the box's own flag, so the test also works while the window around it is
    // not on screen yet. When the box is offered, it is ticked and locked.
    if (!cbBottomGerente->isHidden()) {
        cbBottomGerente->setChecked(true);
        cbBottomGerente->setEnabled(false);
    }
    DtSrcDataChange();
}

// Reads the agency from the dataset and not from the edit, so it shows what would be saved.
// Without an agency it clears the name and shows the visibility notice; with one, the notice goes
// away even if no row of AGENCIA has that code, and the name is then blank.
void Tfrm_Cad_CobrancaBancaria::MostrarNomeAgencia()
{
    const QVariant agencia = m_contas.isActive() ? m_contas.field(QStringLiteral("CC_AGENCIA")).value() : QVariant();
    if (agencia.isNull() || agencia.toString().trimmed().isEmpty()) {
        LblAvisoAgencia->show();
        EdtNomeAgencia->clear();
        return;
    }
    try {
        SqlQuery q(m_contas.dst().database());
        q.setSql(QStringLiteral("select AC_NOME FROM AGENCIA WHERE AC_CODIGO = :P"));
        q.setParam(QStringLiteral("P"), agencia);
        q.open();
        EdtNomeAgencia->setText(q.eof() ? QString() : q.value(0).toString().trimmed());
        LblAvisoAgencia->hide();
    } catch (...) {
        // Called from Qt slots, where an exception must not escape into the event loop, so a
        // failed lookup is reported here and the form stays usable.
        TratarErro(std::current_exception());
    }
}

void Tfrm_Cad_CobrancaBancaria::mostrarBancoGravado()
{
    // A bank text the list no longer offers is shown as it was stored.
    if (!m_contas.isActive() || m_contas.isEmpty())
        return;
    // findText gives -1 for a text that is not in the list. The stored text is then appended and
    // selected; it stays in the combo, so the next record with the same bank finds it and adds no
    // duplicate.
    const QString banco = m_contas.field(QStringLiteral("CC_COBRANCACODIGOBANCO")).asString();
    if (!banco.isEmpty() && DBCbBanco->findText(banco) < 0) {
        DBCbBanco->addItem(banco);
        DBCbBanco->setCurrentIndex(DBCbBanco->count() - 1);
    }
}

void Tfrm_Cad_CobrancaBancaria::DtSrcDataChange()
{
    // A user tied to one agency cannot move an account to another.
    const bool agenciaLivre = cbAgenciaNome->isEnabled();
    // The casts give the initializer list a single element type, since edits and button are
    // different classes.
    for (QWidget *w : {static_cast<QWidget *>(DBEdit37), static_cast<QWidget *>(EdtNomeAgencia), static_cast<QWidget *>(BtnAgencia)})
        w->setEnabled(agenciaLivre);
    mostrarBancoGravado();
}

// There are two ways into insertion: the base form's own, or, when emBranco() holds, a new key
// made here. Both meet at the state check below, which ends the method if no insertion began.
void Tfrm_Cad_CobrancaBancaria::btnIncluirClick()
{
    if (!controle().emBranco()) {
        TFrm_Cad_Pai::btnIncluirClick();
    } else if (controle().podeAlterar()) {
        IncluirComChaveNova(*this, m_contas, QStringLiteral("CC_CODIGO"));
        // Entries 0 and 1 of the agency bar mean every agency and none, so only from 2 upwards is
        // there a code to propose for the new account.
        if (cbAgenciaNome->currentIndex() > 1)
            m_contas.field(QStringLiteral("CC_AGENCIA")).setValue(cbAgenciaNome->currentData().toInt());
        AtualizarBotoes();
    }
    if (DtSrc->state() != DataSetState::Insert)
        return;
    PageControl1->setCurrentWidget(TSCadastro);
    MostrarNomeAgencia();
    DBCbBanco->setFocus();
}

// Does nothing unless a record is being edited or inserted and the user may change it. The
// clearing statement is added only when the account being saved is marked "S", with the code and
// agency the record holds at that moment.
void Tfrm_Cad_CobrancaBancaria::btnGravarClick()
{
    if (!Editando(m_contas) || !controle().podeAlterar())
        return;
    QList<ComandoLateral> comandos;
    if (m_contas.field(QStringLiteral("CC_CONTAPADRAO")).asString() == u"S")
        comandos << LimparContaPadraoDaAgencia(m_contas.field(QStringLiteral("CC_CODIGO")).value(),
                                               m_contas.field(QStringLiteral("CC_AGENCIA")).value());
    // The other accounts lose their mark with this save, never without it.
    if (!GravarComComandos(m_contas, comandos)) {
        Dialogos::MessageBox(QStringLiteral("Não foi possível gravar o registro. Verifique os dados."), QStringLiteral("Erro (Gravar)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        // If the failed save left the dataset browsing, the record is put back into edit so that
        // the user can correct it and save again.
        if (m_contas.state() == DataSetState::Browse && !m_contas.isEmpty())
            m_contas.edit();
        return;
    }
    AtualizarBotoes();
}

// Replaces the base behaviour without calling it, so the button shows the message and deletes
// nothing.
void Tfrm_Cad_CobrancaBancaria::btnExcluirClick()
{
    Dialogos::MessageDlg(QStringLiteral("Desculpe, só é possivel alterar contas bancárias!"), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

void Tfrm_Cad_CobrancaBancaria::BtnExecutaPesquisaClick()
{
    TFrm_Cad_Pai::BtnExecutaPesquisaClick();
    AgenciaPesquisaCobranca agencia;
    // With the agency bar out of use the item is forced to 0, so a leftover combo index cannot
    // narrow the search unseen.
    agencia.item = controle().mostrarAgencia ? cbAgenciaNome->currentIndex() : 0;
    agencia.codigo = cbAgenciaNome->currentData().toInt();
    agencia.rotulo = cbAgenciaNome->currentText();
    const QString texto = EdtPesquisa->text();
    // With no text and no agency bar there is nothing to filter by: the dataset is opened if
    // closed and the total is shown. With the bar in use, even blank text goes on, because the
    // agency alone may narrow the list.
    if (texto.trimmed().isEmpty() && !controle().mostrarAgencia) {
        if (!m_contas.isActive())
            m_contas.open();
        StsBr1->setText(controle().TotalRegistros());
        return;
    }
    AplicarPesquisaRapida(*this, m_contas, controle().SQLOriginal, MontarPesquisaContaBancaria(texto, agencia));
    StsBr1->setText(QStringLiteral("Total de %1 registros.").arg(m_contas.recordCount()));
}

// The chosen agency's code is written to the account's field and its name goes straight to the
// edit, which saves the query MostrarNomeAgencia would run. Without the search module there is no
// list to choose from.
void Tfrm_Cad_CobrancaBancaria::BtnAgenciaClick()
{
    if (!DMSearch)
        return;
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("AGÊNCIAS - Consulta"), DMSearch->cds_procura_agencias, EdtNomeAgencia,
                         [this](const ds::DataSet &a, ds::DataSet &r) {
                             r.field(QStringLiteral("CC_AGENCIA")).setValue(a.field(QStringLiteral("AC_CODIGO")).value());
                             EdtNomeAgencia->setText(a.field(QStringLiteral("AC_NOME")).asString().trimmed());
                             LblAvisoAgencia->hide();
                         }});
}
