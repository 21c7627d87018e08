/*
 * Builds and runs a dialog that edits rows tying one contract to codes, with table, fields,
 * captions and optional rules taken from a DefVinculos. Clicks and look-up keys pass through one
 * wrapper that drops the action when read-only; the handlers then work on the shared chain
 * m_vinculos, and the data source's signals bring the controls back in step through atualizar. A
 * row can be saved in two ways: by the look-up, which posts what was picked, or by "&Gravar",
 * which posts what was typed. A derived class must set m_locacao before rows are added, as it is
 * written into each of them.
 */
#include "contracts/VinculosLocacao.h"

#include "clients/ControlesCliente.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/ciclo/DialogoLocacao.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <memory>

using ds::DataSetState;

namespace {

QString campo(const char *nome)
{
    return QString::fromLatin1(nome);
}

void informar(const char *texto)
{
    Dialogos::MessageDlg(QString::fromUtf8(texto), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

} // namespace

VinculosLocacao::VinculosLocacao(QWidget *owner, TDM &dm, Cadeia &vinculos, const DefVinculos &def)
    : QDialog(owner)
    , m_dm(dm)
    , m_vinculos(vinculos)
    , m_def(def)
    , m_fonte(new ds::DataSource(&vinculos, this))
{
    setObjectName(QString::fromLatin1(def.objeto));
    setWindowTitle(QString::fromUtf8(def.titulo));
    auto *v = new QVBoxLayout(this);
    v->addWidget(DialogoLocacao::Cabecalho(QString::fromUtf8(def.cabecalho), QStringLiteral("Velquora")));
    const CabecalhoLista lista = CriarCabecalhoLista(this, v, m_fonte);
    LblLocacao = lista.cliente;
    LblLocacao->setObjectName(QStringLiteral("LblLocacao"));
    DBGrid1 = lista.grade;
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->modelo()->definirColunas({{campo(def.campoCodigo), QString::fromUtf8(def.tituloCodigoGrade)},
                                       {campo(def.campoNome), QString::fromUtf8(def.tituloNomeGrade)}});

    const LinhaCodigo linha = CriarLinhaCodigo(this, m_fonte, def.campoCodigo, "EdtCodigo", "EdtNome", "BtnConsulta");
    EdtCodigo = linha.codigo;
    EdtCodigo->setToolTip(QString::fromUtf8(def.dicaCodigo));
    EdtNome = linha.nome;
    EdtNome->setReadOnly(true);
    EdtNome->setToolTip(QString::fromUtf8(def.dicaNome));
    BtnConsulta = linha.botao;
    BtnConsulta->setToolTip(QString::fromUtf8(def.dicaBotao));
    linha.linha->insertWidget(0, new QLabel(QString::fromUtf8(def.rotuloCodigo), this));
    v->addLayout(linha.linha);
    m_ligacaoCodigo = ds::FieldBinding::ligar(EdtCodigo, m_fonte, campo(def.campoCodigo));
    const BotoesEdicao botoes = CriarBotoesEdicao(this);
    BtnIncluir = botoes.incluir;
    BtnGravar = botoes.gravar;
    BtnExcluir = botoes.excluir;
    BtnFechar = botoes.fechar;
    v->addLayout(botoes.linha);

    // Wraps a handler for connecting. The read-only state is tested at each call, not when
    // connecting, because setSomenteLeitura can change it later; atualizar goes along as the
    // second function given to Seguro.
    const auto seguro = [this](void (VinculosLocacao::*passo)()) {
        return Seguro([this, passo] {
            if (!m_somenteLeitura)
                (this->*passo)();
        }, [this] { atualizar(); });
    };
    connect(BtnConsulta, &QPushButton::clicked, this, seguro(&VinculosLocacao::BtnConsultaClick));
    connect(BtnIncluir, &QPushButton::clicked, this, seguro(&VinculosLocacao::BtnIncluirClick));
    connect(BtnGravar, &QPushButton::clicked, this, seguro(&VinculosLocacao::BtnGravarClick));
    connect(BtnExcluir, &QPushButton::clicked, this, seguro(&VinculosLocacao::BtnExcluirClick));
    // reject is virtual, so this reaches the override below and its check for an unsaved row.
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    LigarTeclasConsulta({EdtCodigo, EdtNome}, {}, seguro(&VinculosLocacao::BtnConsultaClick));
    for (auto sinal : {&ds::DataSource::stateChanged, &ds::DataSource::dataSetChanged, &ds::DataSource::scrolled})
        connect(m_fonte, sinal, this, &VinculosLocacao::atualizar);
    connect(m_fonte, &ds::DataSource::dataChanged, this, &VinculosLocacao::atualizar);
    // Has to follow the creation of the buttons and the code field, which it hides or disables.
    setSomenteLeitura(DireitosUsuario::Flag(QStringLiteral("US_CADLOCACOES")) == QLatin1String("C"));
    resize(560, 420);
}

VinculosLocacao::~VinculosLocacao() = default;

// Hiding the buttons does not stop the look-up keys tied to the edits; the test in the
// constructor's wrapper covers those.
void VinculosLocacao::setSomenteLeitura(bool somente)
{
    m_somenteLeitura = somente;
    for (QWidget *w : std::initializer_list<QWidget *>{BtnIncluir, BtnGravar, BtnExcluir, BtnConsulta})
        w->setVisible(!somente);
    EdtCodigo->setEnabled(!somente);
}

void VinculosLocacao::atualizar()
{
    const ds::DataSet &d = m_vinculos;
    BtnGravar->setEnabled(EmEdicao(d));
    // The name is copied from the joined field on each refresh; a closed or empty chain clears it,
    // so no name of an earlier row stays on screen.
    EdtNome->setText(d.isActive() && !d.isEmpty() ? d.field(campo(m_def.campoNome)).asString() : QString());
}

void VinculosLocacao::BtnIncluirClick()
{
    // A row already being edited blocks a new one either way: with a message when the definition
    // has one, silently when it has none.
    if (m_def.gravarOuExcluirAntesDeIncluir && EmEdicao(m_vinculos)) {
        informar(m_def.gravarOuExcluirAntesDeIncluir);
        return;
    }
    if (EmEdicao(m_vinculos))
        return;
    m_vinculos.insert();
    m_vinculos.field(campo(m_def.campoLocacao)).setValue(m_locacao);
    EdtCodigo->setFocus();
}

void VinculosLocacao::BtnConsultaClick()
{
    if (!DMSearch)
        return;
    // The definition names a member of the search module, so the list opened here is shared and
    // has to be closed again on the way out.
    Cadeia &lista = *(DMSearch->*m_def.lista);
    // Runs on every way out: cancel, duplicate, success or exception. Being declared before the
    // look-up window, it fires after that window is destroyed, so the list is not closed under a
    // living grid.
    const auto fim = qScopeGuard([this, &lista] {
        lista.close();
        if (m_def.focoEmIncluirAposConsulta)
            BtnIncluir->setFocus();
        else
            EdtCodigo->setFocus();
    });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, lista));
    consulta->setWindowTitle(QString::fromUtf8(m_def.tituloLista));
    consulta->EdtPesquisa->clear();
    consulta->BtnExecutaPesquisaClick();
    if (consulta->exec() != QDialog::Accepted || !lista.isActive() || lista.isEmpty())
        return;
    const QVariant codigo = lista.field(campo(m_def.listaCodigo)).value();
    // The duplicate check asks the table itself, so it sees saved rows and not the one pending
    // here. If contract 12 already has code 7, picking 7 again finds a row, shows the message and
    // leaves the chain as it was. Table and column names come from the definition; the contract
    // and the code go as parameters.
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select * from %1 where %2 = :PLOCACAO and %3 = :PCODIGO")
                 .arg(campo(m_def.tabela), campo(m_def.campoLocacao), campo(m_def.campoCodigo)));
    q.setParam(QStringLiteral("PLOCACAO"), m_locacao);
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.open();
    if (!q.eof()) {
        informar(m_def.jaIncluido);
        return;
    }
    // A pending insert is reused for the picked code. A row in edit is cancelled first and a new
    // one appended, so the look-up adds a row and does not overwrite the code of a saved one.
    if (m_vinculos.state() != DataSetState::Insert) {
        if (m_vinculos.state() == DataSetState::Edit)
            m_vinculos.cancel();
        m_vinculos.append();
    }
    m_vinculos.field(campo(m_def.campoLocacao)).setValue(m_locacao);
    m_vinculos.field(campo(m_def.campoCodigo)).setValue(codigo);
    // The joined code and name are filled too, since the grid and the name box read the name from
    // this chain.
    m_vinculos.field(campo(m_def.campoCodigoJuntado)).setValue(codigo);
    m_vinculos.field(campo(m_def.campoNome)).setValue(lista.field(campo(m_def.listaNome)).value());
    m_vinculos.post();
}

// A refusal (the data module's checks, the database) has been shown and
// leaves the row in edit with what the user typed.
void VinculosLocacao::BtnGravarClick()
{
    if (!EmEdicao(m_vinculos))
        return;
    // The typed code has to reach the field before the null test below, which looks at the field
    // and not at the edit box.
    m_ligacaoCodigo->gravar();
    if (m_def.codigoVazio && m_vinculos.field(campo(m_def.campoCodigo)).isNull()) {
        informar(m_def.codigoVazio);
        return;
    }
    m_vinculos.field(campo(m_def.campoLocacao)).setValue(m_locacao);
    m_vinculos.post();
}

// A row not yet saved is dropped with cancel, as there is nothing to delete. Otherwise the current
// row goes, even while being edited; a closed or empty chain is left alone.
void VinculosLocacao::BtnExcluirClick()
{
    if (m_vinculos.state() == DataSetState::Insert)
        m_vinculos.cancel();
    else if (m_vinculos.isActive() && !m_vinculos.isEmpty())
        m_vinculos.deleteRecord();
}

// Without a message in the definition the rule is off and the dialog closes even with a row in
// edit.
bool VinculosLocacao::podeFechar()
{
    if (!m_def.gravarAntesDeFechar || !EmEdicao(m_vinculos))
        return true;
    Dialogos::MessageDlg(QString::fromUtf8(m_def.gravarAntesDeFechar), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    return false;
}

void VinculosLocacao::reject()
{
    if (podeFechar())
        QDialog::reject();
}

// The close box arrives here, the button and Esc in reject. A refusal ends here without calling
// the base, which would call reject and show the message a second time.
void VinculosLocacao::closeEvent(QCloseEvent *evento)
{
    if (podeFechar())
        QDialog::closeEvent(evento);
    else
        evento->ignore();
}
