#include "shell/UCad_Condominios.h"

#include "common/data/BancoPrincipal.h"
#include "common/data/UDMSearch.h"
#include "platform/data/DataSource.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"
#include "shell/ConsultaCodigo.h"
#include "shell/PesquisaCEP.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_Cad_Condominios::TFrm_Cad_Condominios(QWidget *owner, TDM &dm, const DefRegistro &def)
    : TFrm_Cad_Basico(owner, dm.cds_condominios, def)
    , EdtEndereco(controleCadastro<QLineEdit>("EdtEndereco"))
    , DBEdit1(controleCadastro<QLineEdit>("DBEdit1"))
    , EdtBairro(controleCadastro<QLineEdit>("EdtBairro"))
    , BtnCadCidades(controleCadastro<QPushButton>("BtnCadCidades"))
    , EdtCEP(controleCadastro<QLineEdit>("EdtCEP"))
    , PesquisaCEP(controleCadastro<QPushButton>("PesquisaCEP"))
    , EdtAdministradora(controleCadastro<QLineEdit>("EdtAdministradora"))
    , EdtNomeAdministradora(controleCadastro<QLineEdit>("EdtNomeAdministradora"))
    , BtnCadAdministradoras(controleCadastro<QPushButton>("BtnCadAdministradoras"))
{
    // The district's city, read-only, after the district's button.
    LblCidadeBairro = new QLabel(BtnCadCidades->parentWidget());
    LblCidadeBairro->setObjectName(QStringLiteral("LblCidadeBairro"));
    ds::FieldBinding::ligar(LblCidadeBairro, DtSrc, QStringLiteral("CI_NOME"));
    auto *linha = static_cast<QBoxLayout *>(BtnCadCidades->parentWidget()->layout());
    linha->insertWidget(linha->indexOf(BtnCadCidades) + 1, LblCidadeBairro);

    connect(BtnCadCidades, &QPushButton::clicked, this, &TFrm_Cad_Condominios::BtnCadCidadesClick);
    connect(BtnCadAdministradoras, &QPushButton::clicked, this, &TFrm_Cad_Condominios::BtnCadAdministradorasClick);
    connect(PesquisaCEP, &QPushButton::clicked, this, &TFrm_Cad_Condominios::PesquisaCEPClick);
    LigarTeclasConsulta({DBEdit1, EdtBairro}, {EdtBairro}, [this] { BtnCadCidadesClick(); });
    LigarTeclasConsulta({EdtAdministradora, EdtNomeAdministradora}, {EdtNomeAdministradora},
                        [this] { BtnCadAdministradorasClick(); });
    LigarPesquisaCEP(EdtCEP, PesquisaCEP, false);
    MostrarNomeDoCodigo(*this, EdtBairro, "BA_NOME");
    MostrarNomeDoCodigo(*this, EdtNomeAdministradora, "AD_NOME");
}

void TFrm_Cad_Condominios::BtnCadCidadesClick()
{
    AbrirConsultaCodigo(*this, {QStringLiteral("BAIRROS - Consulta"), DMSearch->cds_procura_bairros, EdtBairro,
                                [](const ds::DataSet &escolhido, ds::DataSet &condominio) {
                                    const auto copiar = [&](const char *de, const char *para) {
                                        condominio.field(QString::fromLatin1(para))
                                            .setValue(escolhido.field(QString::fromLatin1(de)).value());
                                    };
                                    copiar("BA_CODIGO", "CD_BAIRRO");
                                    for (const char *c : {"BA_CODIGO", "BA_NOME", "CI_CODIGO", "CI_NOME"})
                                        copiar(c, c);
                                }});
}

void TFrm_Cad_Condominios::BtnCadAdministradorasClick()
{
    AbrirConsultaCodigo(*this, {QStringLiteral("ADMINISTRADORAS - Consulta"), DMSearch->cds_procura_administradoras,
                                EdtNomeAdministradora, [](const ds::DataSet &escolhido, ds::DataSet &condominio) {
                                    condominio.field(QStringLiteral("CD_ADMINISTRADORA"))
                                        .setValue(escolhido.field(QStringLiteral("AD_CODIGO")).value());
                                    condominio.field(QStringLiteral("AD_NOME"))
                                        .setValue(escolhido.field(QStringLiteral("AD_NOME")).value());
                                }});
}

void TFrm_Cad_Condominios::PesquisaCEPClick()
{
    try {
        const auto endereco = ConsultarEnderecoCEP(*this, EdtCEP, "CD_CEP", EdtEndereco, "CD_ENDERECO");
        if (!endereco)
            return;
        const LocalCEP local = LocalizarBairroCEP(*endereco, BancoPrincipal());
        if (!local.bairro)
            return;
        ds::DataSet &condominio = *DtSrc->dataSet();
        condominio.field(QStringLiteral("CD_BAIRRO")).setValue(*local.bairro);
        condominio.field(QStringLiteral("BA_CODIGO")).setValue(*local.bairro);
        condominio.field(QStringLiteral("BA_NOME")).setValue(local.nomeBairro);
        condominio.field(QStringLiteral("CI_CODIGO")).setValue(*local.cidade);
        condominio.field(QStringLiteral("CI_NOME")).setValue(local.nomeCidade);
    } catch (...) {
        TratarErro(std::current_exception());
    }
}
