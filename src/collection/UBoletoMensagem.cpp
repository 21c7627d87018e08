/*
 * Edits columns of the main settings row through bound controls. The constructor puts a data
 * source over the data module's settings data set and ties each line edit and check box to its
 * column. BtnOKClick makes the bindings write into the row and closes the window; it posts nothing
 * itself, and closing in another way skips that step.
 */
#include "collection/UBoletoMensagem.h"

#include "common/data/UDM.h"
#include "platform/data/DataSource.h"
#include "platform/ui/FieldBinding.h"
#include "common/forms/CabecalhoJanela.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

constexpr int Digitados = 60;

} // namespace

TFrm_BoletoMensagem::TFrm_BoletoMensagem(TDM &dm, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_BoletoMensagem"));
    setWindowTitle(QStringLiteral("Boletos - Mensagem Instruções"));
    // The dialog owns the data source, but the data set belongs to the data module, which must
    // outlive the dialog.
    m_fonte = new ds::DataSource(&dm.cds_configuracoes, this);
    auto *principal = new QVBoxLayout(this);
    auto *cabecalho = new QHBoxLayout;
    CabecalhoJanela(this, cabecalho, QStringLiteral("Instruções para Boleto"), QStringLiteral("Velquora"));
    principal->addLayout(cabecalho);

    auto *linhas = new QFormLayout;
    const auto linha = [this, linhas](const char *coluna, const char *legenda) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(coluna));
        e->setMinimumWidth(420);
        // The pattern becomes ^.{0,60}$. A validator refuses the 61st character as it is typed,
        // but unlike setMaxLength it does not cut a longer text set by the program.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.{0,%1}$").arg(Digitados)), e));
        // The column's name is also the control's object name, so the two must be changed together
        // if either is looked up by name.
        ds::FieldBinding::ligar(e, m_fonte, QString::fromLatin1(coluna));
        linhas->addRow(QString::fromUtf8(legenda), e);
        return e;
    };
    Linha1 = linha("CF_COBRANCAMENSAGEM", "Linha 1");
    Linha2 = linha("CF_COBRANCAMENSAGEM2", "Linha 2");
    Linha3 = linha("CF_COBRANCAMENSAGEM3", "Linha 3");
    principal->addLayout(linhas);
    const auto caixa = [this, principal](const char *coluna, const char *legenda) {
        auto *c = new QCheckBox(QString::fromUtf8(legenda), this);
        c->setObjectName(QString::fromLatin1(coluna));
        ds::FieldBinding::ligar(c, m_fonte, QString::fromLatin1(coluna));
        principal->addWidget(c);
        return c;
    };
    CodigoLocacao = caixa("CF_COBRANCAAPARECERCODLOCACAO", "Aparecer código da locação juntamente com as mensagens");
    Endereco = caixa("CF_COBRANCAAPARECERENDERECO", "Aparecer endereço da locação juntamente com as mensagens");

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    botoes->addWidget(BtnOK);
    principal->addLayout(botoes);
    connect(BtnOK, &QPushButton::clicked, this, &TFrm_BoletoMensagem::BtnOKClick);
}

void TFrm_BoletoMensagem::BtnOKClick()
{
    // Typed text reaches the row now; the configuration window posts it.
    for (ds::FieldBinding *b : findChildren<ds::FieldBinding *>())
        b->gravar();
    accept();
}
