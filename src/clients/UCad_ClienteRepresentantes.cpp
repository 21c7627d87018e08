/*
 * Edits the people who represent a client, over the data module's shared cds_cliresp.
 * AbrirRepresentantes loads the rows of one client and marks the dataset with that client's code;
 * the dialog's constructor calls it, then builds the bound boxes and hands each editing button's
 * method to Seguro. Those methods change the dataset, and its events come back through DtSrc to
 * atualizar, which sets the Gravar button and the city's name. The client registry shows the same
 * dataset, so reject refuses to close over a row still being edited.
 */
#include "clients/UCad_ClienteRepresentantes.h"

#include "clients/ControlesCliente.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using ds::DataSetState;

namespace {

// Dynamic property on cds_cliresp holding the code of the client whose rows were read. It sits on
// the dataset because the dialog and the client registry both open it.
const char *const ClienteAberto = "clienteAberto";

bool editando(const ds::DataSet &d)
{
    return d.state() == DataSetState::Edit || d.state() == DataSetState::Insert;
}

} // namespace

void AbrirRepresentantes(TDM &dm, const QVariant &cliente)
{
    // Both tests matter: a closed dataset can still carry the last client's mark. Open for client
    // 12, a call for 12 returns with rows and cursor untouched, and a call for 15 reads again.
    if (dm.cds_cliresp.isActive() && dm.cds_cliresp.property(ClienteAberto) == cliente)
        return;
    dm.cds_cliresp.close();
    dm.cds_cliresp.dst().setParam(QStringLiteral("PCR_CLIENTE"), cliente);
    dm.cds_cliresp.open();
    // Marked after open() returns, so an open that throws does not leave the new client's code on
    // the dataset.
    dm.cds_cliresp.setProperty(ClienteAberto, cliente);
    for (int i = 0; i < dm.cds_cliresp.fieldCount(); ++i) {
        ds::Field &f = dm.cds_cliresp.field(i);
        // These seven fields are the grid's columns. CR_CLIENTE, CR_CIDADE and CR_ENDERECO stay
        // out of the grid although the dialog fills them.
        f.setVisible(QStringList{QStringLiteral("CR_RESPONSAVEL"), QStringLiteral("CR_CARGO"), QStringLiteral("CR_CPF"),
                                 QStringLiteral("CR_RG"), QStringLiteral("CR_NACIONALIDADE"), QStringLiteral("CR_ESTADOCIVIL"),
                                 QStringLiteral("CR_PROFISSAO")}
                         .contains(f.name()));
    }
}

TFrm_Cad_ClienteRepresentante::TFrm_Cad_ClienteRepresentante(QWidget *owner, TDM &dm)
    : QDialog(owner)
    , DtSrc(new ds::DataSource(&dm.cds_cliresp, this))
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_Cad_ClienteRepresentante"));
    setWindowTitle(QStringLiteral("REPRESENTANTES DA PESSOA JURÍDICA"));
    // Clearing the mark makes the next call read the rows again even when the registry already had
    // this client's list open.
    m_dm.cds_cliresp.setProperty(ClienteAberto, QVariant());
    AbrirRepresentantes(m_dm, m_dm.cds_clientes.field(QStringLiteral("CL_CODIGO")).value());

    auto *v = new QVBoxLayout(this);
    const CabecalhoLista topo = CriarCabecalhoLista(this, v, DtSrc);
    LblCliente = topo.cliente;
    DBGrid1 = topo.grade;
    auto *f = new QFormLayout;
    const auto edit = [this, f](const char *nome, const char *campo, const QString &rotulo) {
        QLineEdit *e = EditLigado(this, nome, DtSrc, campo);
        f->addRow(rotulo, e);
        return e;
    };
    EdtResponsavel = edit("EdtResponsavel", "CR_RESPONSAVEL", QStringLiteral("Nome"));
    edit("EdtCargo", "CR_CARGO", QStringLiteral("Cargo"));
    edit("EdtCPF", "CR_CPF", QStringLiteral("CPF"));
    edit("EdtRG", "CR_RG", QStringLiteral("RG"));
    edit("EdtNacionalidade", "CR_NACIONALIDADE", QStringLiteral("Nacionalidade"));
    auto *civil = new QHBoxLayout;
    auto *grupo = new QButtonGroup(this);
    const QStringList estados{QStringLiteral("Solteiro"), QStringLiteral("Casado"), QStringLiteral("Divorciado"), QStringLiteral("Viúvo"),
                              QStringLiteral("União Est.")};
    for (int i = 0; i < estados.size(); ++i) {
        auto *r = new QRadioButton(estados.at(i), this);
        grupo->addButton(r, i);
        civil->addWidget(r);
    }
    // The radio ids 0 to 4 given above are positions in this list: "Divorciado" has id 2 and
    // stores "D". A new state must go into both lists at the same place.
    ds::FieldBinding::ligar(grupo, DtSrc, QStringLiteral("CR_ESTADOCIVIL"),
                            {QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("V"), QStringLiteral("U")});
    f->addRow(QStringLiteral("Estado Civil"), civil);
    edit("EdtProfissao", "CR_PROFISSAO", QStringLiteral("Profissão"));
    edit("EdtEndereco", "CR_ENDERECO", QStringLiteral("Endereço"));
    const LinhaCodigo cidade = CriarLinhaCodigo(this, DtSrc, "CR_CIDADE", "EdtCidade", "EdtCidadeNome", "BtnCidade");
    EdtCidade = cidade.codigo;
    EdtCidadeNome = cidade.nome;
    BtnCidade = cidade.botao;
    f->addRow(QStringLiteral("Cidade"), cidade.linha);
    v->addLayout(f);
    const BotoesEdicao botoes = CriarBotoesEdicao(this);
    BtnIncluir = botoes.incluir;
    BtnGravar = botoes.gravar;
    BtnExcluir = botoes.excluir;
    BtnFechar = botoes.fechar;
    v->addLayout(botoes.linha);

    // Turns a method pointer into a click handler: the method is the step Seguro is given, and
    // atualizar goes along as its second function.
    const auto seguro = [this](void (TFrm_Cad_ClienteRepresentante::*passo)()) {
        return Seguro([this, passo] { (this->*passo)(); }, [this] { atualizar(); });
    };
    connect(BtnIncluir, &QPushButton::clicked, this, seguro(&TFrm_Cad_ClienteRepresentante::BtnIncluirClick));
    connect(BtnGravar, &QPushButton::clicked, this, seguro(&TFrm_Cad_ClienteRepresentante::BtnGravarClick));
    connect(BtnExcluir, &QPushButton::clicked, this, seguro(&TFrm_Cad_ClienteRepresentante::BtnExcluirClick));
    connect(BtnCidade, &QPushButton::clicked, this, seguro(&TFrm_Cad_ClienteRepresentante::BtnCidadeClick));
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
    LigarTeclasConsulta({EdtCidade, EdtCidadeNome}, {EdtCidadeNome}, seguro(&TFrm_Cad_ClienteRepresentante::BtnCidadeClick));
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Cad_ClienteRepresentante::atualizar);
    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_Cad_ClienteRepresentante::atualizar);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_ClienteRepresentante::atualizar);
    connect(DtSrc, &ds::DataSource::scrolled, this, &TFrm_Cad_ClienteRepresentante::atualizar);
    // The rows were opened before these connections existed, so the first state has to be set by
    // hand.
    atualizar();
    resize(720, 560);
}

void TFrm_Cad_ClienteRepresentante::atualizar()
{
    const ds::DataSet &d = m_dm.cds_cliresp;
    BtnGravar->setEnabled(editando(d));
    // The box doubles as the search text for cities. While it has the focus its text is left
    // alone, or an event from the dataset would overwrite what is being typed.
    if (!EdtCidadeNome->hasFocus())
        EdtCidadeNome->setText(d.isActive() ? d.field(QStringLiteral("CI_NOME")).asString() : QString());
}

void TFrm_Cad_ClienteRepresentante::BtnIncluirClick()
{
    m_dm.cds_cliresp.insert();
    // No box is bound to CR_CLIENTE, and the list is read by client code, so the new row gets its
    // owner here.
    m_dm.cds_cliresp.field(QStringLiteral("CR_CLIENTE")).setValue(m_dm.cds_clientes.field(QStringLiteral("CL_CODIGO")).value());
    EdtResponsavel->setFocus();
}

void TFrm_Cad_ClienteRepresentante::BtnGravarClick()
{
    if (!editando(m_dm.cds_cliresp))
        return;
    m_dm.cds_cliresp.post();
}

void TFrm_Cad_ClienteRepresentante::BtnExcluirClick()
{
    ds::DataSet &d = m_dm.cds_cliresp;
    // A row that was never saved has nothing to delete and is just dropped. A row in edit goes the
    // other way and is deleted.
    if (d.state() == DataSetState::Insert)
        d.cancel();
    else if (d.isActive() && !d.isEmpty())
        d.deleteRecord();
}

void TFrm_Cad_ClienteRepresentante::BtnCidadeClick()
{
    if (!DMSearch)
        return;
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("CIDADES - Consulta"), DMSearch->cds_procura_cidades, EdtCidadeNome,
                         [](const ds::DataSet &cidade, ds::DataSet &registro) {
                             // The code is what links the city; CI_NOME is copied too so that
                             // atualizar can show the name without reading the row again.
                             registro.field(QStringLiteral("CR_CIDADE")).setValue(cidade.field(QStringLiteral("CI_CODIGO")).value());
                             registro.field(QStringLiteral("CI_NOME")).setValue(cidade.field(QStringLiteral("CI_NOME")).value());
                         }});
    atualizar();
}

// Esc, "&Fechar" and the window's own close all come here.
void TFrm_Cad_ClienteRepresentante::reject()
{
    // An open edit would stay behind in the shared dataset, so the dialog remains until Gravar or
    // Excluir ends it.
    if (editando(m_dm.cds_cliresp)) {
        Dialogos::MessageDlg(QStringLiteral("Grave ou exclua o registro antes de fechar."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    QDialog::reject();
}
