/*
 * Runs the registry window for administrators on top of the basic registry form, adding a city
 * look-up and a postal-code fill. The look-up writes the chosen city's code and name into the
 * record being edited, and is a free function so that other registries can use it with their own
 * city column.
 */
#include "shell/UCad_Administradoras.h"

#include "common/data/UDMSearch.h"
#include "platform/data/DataSource.h"
#include "shell/ConsultaCodigo.h"
#include "shell/PesquisaCEP.h"

#include <QLineEdit>
#include <QPushButton>

void ConsultarCidade(TFrm_Cad_Pai &tela, QLineEdit *edtCidade, const char *colunaCidade)
{
    // The callback keeps the colunaCidade pointer, not a copy of the text, so the caller must pass
    // a string that outlives the look-up, such as a literal.
    AbrirConsultaCodigo(tela, {QStringLiteral("CIDADES - Consulta"), DMSearch->cds_procura_cidades, edtCidade,
                               [colunaCidade](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                   registro.field(QString::fromLatin1(colunaCidade))
                                       .setValue(escolhido.field(QStringLiteral("CI_CODIGO")).value());
                                   registro.field(QStringLiteral("CI_NOME"))
                                       .setValue(escolhido.field(QStringLiteral("CI_NOME")).value());
                               }});
}

// The base is built first, then each control is fetched by its object name; renaming a control in
// the form's definition means changing the name here too.
TFrm_Cad_Administradoras::TFrm_Cad_Administradoras(QWidget *owner, TDM &dm, const DefRegistro &def)
    : TFrm_Cad_Basico(owner, dm.cds_administradoras, def)
    , DBEdit1(controleCadastro<QLineEdit>("DBEdit1"))
    , EdtCidade(controleCadastro<QLineEdit>("EdtCidade"))
    , BtnCadCidades(controleCadastro<QPushButton>("BtnCadCidades"))
    , EdtCEP(controleCadastro<QLineEdit>("EdtCEP"))
    , PesquisaCEP(controleCadastro<QPushButton>("PesquisaCEP"))
{
    connect(BtnCadCidades, &QPushButton::clicked, this, &TFrm_Cad_Administradoras::BtnCadCidadesClick);
    connect(PesquisaCEP, &QPushButton::clicked, this, &TFrm_Cad_Administradoras::PesquisaCEPClick);
    LigarTeclasConsulta({DBEdit1, EdtCidade}, {EdtCidade}, [this] { BtnCadCidadesClick(); });
    LigarPesquisaCEP(EdtCEP, PesquisaCEP, false);
    MostrarNomeDoCodigo(*this, EdtCidade, "CI_NOME");
}

void TFrm_Cad_Administradoras::BtnCadCidadesClick()
{
    ConsultarCidade(*this, EdtCidade, "AD_CIDADE");
}

void TFrm_Cad_Administradoras::PesquisaCEPClick()
{
    PreencherCEPComCidade(*this, {"AD_CEP", "AD_ENDERECO", "AD_BAIRRO", "AD_CIDADE"});
}
