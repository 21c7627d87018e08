/*
 * Edits one row of advanced withholding defaults in a dialog whose boxes are bound straight to the
 * dataset handed in by the caller. The constructor builds the boxes, largely from two tables of
 * columns and labels, and the data source carries values between them and the current row. Saving
 * posts that row and closes with accept, while cancelling drops the edit and closes with reject.
 * The form never chooses a row, so the right one must be current before it opens.
 */
#include "nfse/UNFSeConfiguracaoAvancada.h"

#include "common/data/Cadeia.h"
#include "common/forms/CabecalhoJanela.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Column and label pairs, shown on the form in this order. The constructor makes and binds one box
// for each pair, so a new pair needs no other change there.
const std::pair<const char *, const char *> Valores[] = {
    {"NCA_OUTRASRETENCOES", "Outras Retenções"},
    {"NCA_BASECALCULO", "Base de Cálculo"},
    {"NCA_DESCINCONDICIONADO", "Desconto Incondicionado"},
    {"NCA_DESCCONDICIONADO", "Desconto Condicionado"},
};
const std::pair<const char *, const char *> Percentuais[] = {
    {"NCA_PIS", "PIS"}, {"NCA_COFINS", "COFINS"}, {"NCA_INSS", "INSS"}, {"NCA_IR", "IR"}, {"NCA_CSLL", "CSLL"}, {"NCA_DEDUCOES", "Deduções"},
};

} // namespace

// The dataset is kept by reference and must outlive the form. tipo is only displayed in LblTipo;
// it neither selects nor filters the row.
TFrm_NFSeConfiguracaoAvancada::TFrm_NFSeConfiguracaoAvancada(Cadeia &avancadas, const QString &tipo, QWidget *parent)
    : QDialog(parent)
    , m_avancadas(avancadas)
{
    setObjectName(QStringLiteral("Frm_NFSeConfiguracaoAvancada"));
    setWindowTitle(QStringLiteral("NFS-e - Configurações Avançadas"));
    DtSrc = new ds::DataSource(&m_avancadas, this);
    auto *layout = new QVBoxLayout(this);
    auto *faixa = new QHBoxLayout;
    CabecalhoJanela(this, faixa, QStringLiteral("NFS-e Configurações Avançadas"), QStringLiteral("Velquora"));
    layout->addLayout(faixa);

    auto *cabecalho = new QFormLayout;
    auto *agencia = new QLabel(this);
    agencia->setObjectName(QStringLiteral("NCA_AGENCIA"));
    ds::FieldBinding::ligar(agencia, DtSrc, QStringLiteral("NCA_AGENCIA"));
    cabecalho->addRow(QStringLiteral("Agência"), agencia);
    LblTipo = new QLabel(tipo, this);
    LblTipo->setObjectName(QStringLiteral("LblTipo"));
    cabecalho->addRow(QStringLiteral("Tipo"), LblTipo);
    layout->addLayout(cabecalho);

    // The column name serves as object name, bound field and key in m_controles, so
    // controle("NCA_PIS") returns the box bound to NCA_PIS.
    const auto caixaTexto = [this](const char *coluna) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(coluna));
        ds::FieldBinding::ligar(e, DtSrc, e->objectName());
        m_controles.insert(e->objectName(), e);
        return e;
    };
    auto *colunas = new QHBoxLayout;
    auto *valores = new QFormLayout;
    for (const auto &[coluna, legenda] : Valores)
        valores->addRow(QString::fromUtf8(legenda), caixaTexto(coluna));
    auto *retido = new QCheckBox(QStringLiteral("ISS Retido Valor"), this);
    retido->setObjectName(QStringLiteral("NCA_ISSRETIDO"));
    ds::FieldBinding::ligar(retido, DtSrc, retido->objectName());
    m_controles.insert(retido->objectName(), retido);
    // The check box stands where the label would be, which puts the flag and its amount on one
    // row, each bound to its own column.
    valores->addRow(retido, caixaTexto("NCA_ISSRETIDOVALOR"));
    auto *obs = caixaTexto("NCA_OBS");
    obs->setToolTip(QStringLiteral("Informe observações sobre a nota"));
    valores->addRow(QStringLiteral("Observações"), obs);
    colunas->addLayout(valores, 1);
    auto *grupo = new QGroupBox(QStringLiteral("Porcentagem %"), this);
    auto *percentuais = new QFormLayout(grupo);
    for (const auto &[coluna, legenda] : Percentuais)
        percentuais->addRow(QString::fromUtf8(legenda), caixaTexto(coluna));
    colunas->addWidget(grupo);
    layout->addLayout(colunas);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnGravar->setObjectName(QStringLiteral("BtnGravar"));
    BtnGravar->setToolTip(QStringLiteral("F5 - Gravar|Grava o registro atual"));
    // Must follow the button's text: setting a text with an ampersand installs its own shortcut
    // and would replace F5.
    BtnGravar->setShortcut(Qt::Key_F5);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setToolTip(QStringLiteral("ESC - Cancelar|Cancela a edição/inclusão do registro"));
    // Push buttons in a QDialog are auto-default, so without this Enter in a text box could press
    // one of them.
    for (QPushButton *b : {BtnGravar, BtnCancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    // An exception must not escape through Qt's signal delivery, so it is handed to TratarErro
    // here. accept is then not reached and the form stays open.
    connect(BtnGravar, &QPushButton::clicked, this, [this] {
        try {
            BtnGravarClick();
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrm_NFSeConfiguracaoAvancada::BtnCancelarClick);
}

// A refused row stays on the form, in edit, with the database's reason shown.
void TFrm_NFSeConfiguracaoAvancada::BtnGravarClick()
{
    // A row that is not in edit has nothing to post and goes on to the message. The state is read
    // again after post because a refusal can show as a row still in edit, without an exception.
    if (EmEdicao(m_avancadas))
        m_avancadas.post();
    if (EmEdicao(m_avancadas))
        return;
    Dialogos::MessageDlg(QStringLiteral("Configurações Salvas com Sucesso!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    accept();
}

void TFrm_NFSeConfiguracaoAvancada::BtnCancelarClick()
{
    if (EmEdicao(m_avancadas))
        m_avancadas.cancel();
    Dialogos::MessageDlg(QStringLiteral("Configurações Padrões Canceladas com Sucesso!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    // The base class is named explicitly because the override below calls this method; a plain
    // reject() would recurse without end.
    QDialog::reject();
}

// Esc and the window's close button arrive here, so they too cancel the row instead of leaving it
// in edit.
void TFrm_NFSeConfiguracaoAvancada::reject()
{
    BtnCancelarClick();
}
