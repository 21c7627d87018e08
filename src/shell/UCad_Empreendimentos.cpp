#include "shell/UCad_Empreendimentos.h"

#include "common/data/UDM.h"
#include "platform/data/DataSource.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ConsultaCorretores.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "shell/PesquisaCEP.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

TFrm_Cad_Empreendimentos::TFrm_Cad_Empreendimentos(QWidget *owner, TDM &dm, const DefRegistro &def)
    : TFrm_Cad_Basico(owner, dm.cds_empreendimentos, def)
    , PageControl2(controleCadastro<QTabWidget>("PageControl2"))
    , DBEdit1(controleCadastro<QLineEdit>("DBEdit1"))
    , EdtCidade(controleCadastro<QLineEdit>("EdtCidade"))
    , PesquisaCidade(controleCadastro<QPushButton>("PesquisaCidade"))
    , EdtCEP(controleCadastro<QLineEdit>("EdtCEP"))
    , PesquisaCEP(controleCadastro<QPushButton>("PesquisaCEP"))
    , DBEdit4(controleCadastro<QLineEdit>("DBEdit4"))
    , EdtAgenciador(controleCadastro<QLineEdit>("EdtAgenciador"))
    , BtnAgenciador(controleCadastro<QPushButton>("BtnAgenciador"))
    , CBExclusividade(controleCadastro<QCheckBox>("CBExclusividade"))
    , EdtDataExclusividade(controleCadastro<QLineEdit>("EdtDataExclusividade"))
{
    controleCadastro<QLineEdit>("EdtDataCadastro")->setEnabled(false);
    connect(BtnAgenciador, &QPushButton::clicked, this, &TFrm_Cad_Empreendimentos::BtnAgenciadorClick);
    connect(PesquisaCidade, &QPushButton::clicked, this, &TFrm_Cad_Empreendimentos::PesquisaCidadeClick);
    connect(PesquisaCEP, &QPushButton::clicked, this, &TFrm_Cad_Empreendimentos::PesquisaCEPClick);
    LigarTeclasConsulta({DBEdit4, EdtAgenciador}, {DBEdit4, EdtAgenciador}, [this] { BtnAgenciadorClick(); });
    LigarTeclasConsulta({DBEdit1, EdtCidade}, {DBEdit1, EdtCidade}, [this] { PesquisaCidadeClick(); });
    LigarPesquisaCEP(EdtCEP, PesquisaCEP, true);
    MostrarNomeDoCodigo(*this, EdtAgenciador, "CO_NOME");
    MostrarNomeDoCodigo(*this, EdtCidade, "CI_NOME");
    // The date stays stored when the box is unticked.
    EdtDataExclusividade->setEnabled(false);
    connect(CBExclusividade, &QCheckBox::toggled, EdtDataExclusividade, &QLineEdit::setEnabled);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSCadastro)
            PageControl2->setCurrentIndex(0);
    });
}

void TFrm_Cad_Empreendimentos::BtnAgenciadorClick()
{
    ds::DataSet *empreendimento = DtSrc->dataSet();
    if (!empreendimento || !empreendimento->isActive()) {
        Dialogos::MessageDlg(QStringLiteral("Abra um registro antes de alterar os dados!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    try {
        const auto escolhido = AbrirConsultaCorretores(this, nullptr, EdtAgenciador->text());
        if (!escolhido)
            return;
        if (empreendimento->state() == ds::DataSetState::Browse)
            empreendimento->edit();
        empreendimento->field(QStringLiteral("EM_AGENCIADOR")).setValue(escolhido->codigo);
        empreendimento->field(QStringLiteral("CO_CODIGO")).setValue(escolhido->codigo);
        empreendimento->field(QStringLiteral("CO_NOME")).setValue(escolhido->nome);
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void TFrm_Cad_Empreendimentos::PesquisaCidadeClick()
{
    ConsultarCidade(*this, EdtCidade, "EM_CIDADE");
}

void TFrm_Cad_Empreendimentos::PesquisaCEPClick()
{
    PreencherCEPComCidade(*this, {"EM_CEP", "EM_ENDERECO", "EM_BAIRRO", "EM_CIDADE"});
}
