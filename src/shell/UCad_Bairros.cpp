/*
 * Runs the districts' registry window, whose city row is built in code: a bound code field, a name
 * field and a look-up button. Activating the window either offers the current city to a district
 * being edited or reopens the city list, and the look-up writes the same two fields, BA_CIDADE and
 * CI_NOME. Code and name are set together so that the name shown matches the code stored.
 */
#include "shell/UCad_Bairros.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "platform/data/DataSource.h"
#include "platform/ui/FieldBinding.h"
#include "shell/ConsultaCodigo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using ds::DataSetState;

TFrm_Cad_Bairros::TFrm_Cad_Bairros(QWidget *owner, TDM &dm, const DefRegistro &def)
    : TFrm_Cad_Basico(owner, dm.cds_bairros, def)
    , m_dm(dm)
{
    auto *linha = new QWidget(TSCadastro);
    auto *caixa = new QHBoxLayout(linha);
    caixa->setContentsMargins(0, 0, 0, 0);
    DBEdit1 = new QLineEdit(linha);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setFixedWidth(70);
    ds::FieldBinding::ligar(DBEdit1, DtSrc, QStringLiteral("BA_CIDADE"));
    EdtCidade = new QLineEdit(linha);
    EdtCidade->setObjectName(QStringLiteral("EdtCidade"));
    EdtCidade->setMinimumWidth(260);
    BtnCadCidades = new QPushButton(QStringLiteral("..."), linha);
    BtnCadCidades->setObjectName(QStringLiteral("BtnCadCidades"));
    BtnCadCidades->setFixedWidth(30);
    for (QWidget *w : {static_cast<QWidget *>(DBEdit1), static_cast<QWidget *>(EdtCidade), static_cast<QWidget *>(BtnCadCidades)})
        caixa->addWidget(w);
    caixa->addStretch();
    formulario()->addRow(QStringLiteral("Cidade"), linha);

    connect(BtnCadCidades, &QPushButton::clicked, this, &TFrm_Cad_Bairros::BtnCadCidadesClick);
    LigarTeclasConsulta({DBEdit1, EdtCidade}, {}, [this] { BtnCadCidadesClick(); });
    MostrarNomeDoCodigo(*this, EdtCidade, "CI_NOME");
    pnAgenciaBottom->hide();
}

void TFrm_Cad_Bairros::FormCreate()
{
    // The base goes first; the read-only state is asked for only after it has run. A read-only
    // window loses the look-up button, which would otherwise change the record.
    TFrm_Cad_Basico::FormCreate();
    if (controle().somenteLeitura())
        BtnCadCidades->hide();
}

void TFrm_Cad_Bairros::FormActivate()
{
    TFrm_Cad_Basico::FormActivate();
    Cadeia &bairros = cadeia();
    Cadeia &cidades = m_dm.cds_cidades;
    const bool editando = bairros.state() == DataSetState::Edit || bairros.state() == DataSetState::Insert;
    // Activation also happens on returning from another window, so this can run several times
    // during one edit. With city 12 current, a district whose BA_CIDADE is null gets 12 and its
    // name, while one already holding 7 keeps 7. An empty city list gives an empty code and
    // changes nothing.
    if (cidades.isActive() && editando) {
        // Only a district still without a city takes the current one: a
        // city picked in the look-up stays.
        const QString cidade = cidades.isEmpty() ? QString() : cidades.field(QStringLiteral("CI_CODIGO")).asString();
        if (!cidade.isEmpty() && bairros.field(QStringLiteral("BA_CIDADE")).isNull()) {
            bairros.field(QStringLiteral("BA_CIDADE")).setAsString(cidade);
            bairros.field(QStringLiteral("CI_NOME")).setValue(cidades.field(QStringLiteral("CI_NOME")).value());
        }
        // The city list is not reopened during an edit, so its current row stays where it is.
        return;
    }
    // Closing and opening reads the cities afresh, picking up those added elsewhere. A city list
    // that is itself in editing or inserting is left alone, since closing it would interrupt that
    // work.
    if (cidades.state() == DataSetState::Browse || !cidades.isActive()) {
        cidades.close();
        cidades.open();
    }
}

void TFrm_Cad_Bairros::BtnCadCidadesClick()
{
    AbrirConsultaCodigo(*this, {QStringLiteral("CIDADES - Consulta"), DMSearch->cds_procura_cidades, EdtCidade,
                                [](const ds::DataSet &escolhido, ds::DataSet &bairro) {
                                    bairro.field(QStringLiteral("BA_CIDADE")).setValue(escolhido.field(QStringLiteral("CI_CODIGO")).value());
                                    bairro.field(QStringLiteral("CI_NOME")).setValue(escolhido.field(QStringLiteral("CI_NOME")).value());
                                }});
}
