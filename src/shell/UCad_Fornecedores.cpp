#include "shell/UCad_Fornecedores.h"

#include "common/data/UDM.h"
#include "platform/data/DataSource.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/library/ExecucaoAcoes.h"
#include "common/forms/RegistroJanelas.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using ds::DataSetState;

namespace {
const QString JanelaSituacao = QStringLiteral("TFrm_ContasSituacaoFornecedor");
}

TFrm_Cad_Fornecedores::TFrm_Cad_Fornecedores(QWidget *owner, TDM &dm, const DefRegistro &def)
    : TFrm_Cad_Basico(owner, dm.cds_fornecedores, def)
    , DBEdit7(controleCadastro<QLineEdit>("DBEdit7"))
    , EdtCidade(controleCadastro<QLineEdit>("EdtCidade"))
    , BtnCadCidades(controleCadastro<QPushButton>("BtnCadCidades"))
    , EdtCNPJ(controleCadastro<QLineEdit>("EdtCNPJ"))
    , LblCNPJ(qobject_cast<QLabel *>(formulario()->labelForField(EdtCNPJ)))
{
    LblCNPJ->setObjectName(QStringLiteral("LblCNPJ"));
    BtnSituacaoCliente = AdicionarBotao("BtnSituacaoCliente", QStringLiteral("Contas &Pagar"),
                                        QStringLiteral("Contas a Pagar|Abre a Manutenção de Contas a Pagar"));
    BtnSituacaoCliente->setEnabled(false);
    connect(BtnSituacaoCliente, &QPushButton::clicked, this, &TFrm_Cad_Fornecedores::BtnSituacaoClienteClick);
    connect(BtnCadCidades, &QPushButton::clicked, this, &TFrm_Cad_Fornecedores::BtnCadCidadesClick);
    LigarTeclasConsulta({DBEdit7, EdtCidade}, {EdtCidade}, [this] { BtnCadCidadesClick(); });
    MostrarNomeDoCodigo(*this, EdtCidade, "CI_NOME");
    for (QRadioButton *opcao : controleCadastro<QWidget>("RGTipo")->findChildren<QRadioButton *>())
        connect(opcao, &QRadioButton::toggled, this, &TFrm_Cad_Fornecedores::RGTipoChange);
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Cad_Fornecedores::DtSrcStateChange);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Fornecedores::DtSrcStateChange);
    connect(&RegistroJanelas::Principal(), &RegistroJanelas::registrado, this, &TFrm_Cad_Fornecedores::DtSrcStateChange);
    RGTipoChange();
}

// The CNPJ is a company's: hidden for a person, its value kept.
void TFrm_Cad_Fornecedores::RGTipoChange()
{
    const QList<QRadioButton *> opcoes = controleCadastro<QWidget>("RGTipo")->findChildren<QRadioButton *>();
    const bool juridica = opcoes.size() > 1 && opcoes.at(1)->isChecked();
    EdtCNPJ->setVisible(juridica);
    LblCNPJ->setVisible(juridica);
}

void TFrm_Cad_Fornecedores::DtSrcStateChange()
{
    const Cadeia &fornecedores = cadeia();
    BtnSituacaoCliente->setEnabled(RegistroJanelas::Principal().TemJanela(JanelaSituacao) && fornecedores.isActive()
                                   && fornecedores.state() == DataSetState::Browse && !fornecedores.isEmpty());
}

void TFrm_Cad_Fornecedores::BtnCadCidadesClick()
{
    ConsultarCidade(*this, EdtCidade, "FO_CIDADE");
}

void TFrm_Cad_Fornecedores::BtnSituacaoClienteClick()
{
    const QString codigo = cadeia().field(QStringLiteral("FO_CODIGO")).asString();
    ExecucaoAcoes::ExecutarAcaoPreparando(QStringLiteral("FiSituacaoPagar"), JanelaSituacao, [codigo](QWidget *situacao) {
        auto *edtCodigo = situacao->findChild<QLineEdit *>(QStringLiteral("EdtCodCliente"));
        auto *gerar = situacao->findChild<QAbstractButton *>(QStringLiteral("BtnGerar"));
        if (!edtCodigo || !gerar)
            return;
        edtCodigo->setText(codigo);
        if (auto *nome = situacao->findChild<QLineEdit *>(QStringLiteral("EdtCliente")))
            nome->setFocus();
        gerar->click();
    });
}
