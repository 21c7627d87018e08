/*
 * Gathers extra search options in a small dialog and hands them to the search window. BtnOKClick
 * packs the boxes and the day limit into an OpcoesPesquisa, stores it in the search's SQLOpcoes
 * and then presses that window's own apply button. Cancelling leaves SQLOpcoes as it was.
 */
#include "properties/search/UPesquisaOpcoes.h"

#include "platform/core/Relogio.h"
#include "properties/search/UPesqImoveis.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFrm_PesquisaOpcoes::TFrm_PesquisaOpcoes(TFrmPesquisaImoveis &pesquisa)
    : QDialog(&pesquisa)
    , m_pesquisa(pesquisa)
{
    setObjectName(QStringLiteral("Frm_PesquisaOpcoes"));
    setWindowTitle(QStringLiteral("Opções de Pesquisa"));
    auto *v = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Opções"), this);
    auto *opcoes = new QVBoxLayout(grupo);
    const std::pair<QCheckBox **, std::pair<const char *, const char *>> caixas[] = {
        {&CBNovos, {"CBNovos", "&Novos"}},
        {&CBAlterados, {"CBAlterados", "&Alterados"}},
        {&CBSite, {"CBSite", "Marcados para &Site"}},
        {&CBDestaque, {"CBDestaque", "&Marcados para &Destaque no Site"}},
    };
    for (const auto &[caixa, textos] : caixas) {
        *caixa = new QCheckBox(QString::fromUtf8(textos.second), grupo);
        (*caixa)->setObjectName(QString::fromLatin1(textos.first));
        opcoes->addWidget(*caixa);
    }
    // New and altered properties start ticked, both site boxes start clear.
    CBNovos->setChecked(true);
    CBAlterados->setChecked(true);
    auto *prazo = new QHBoxLayout;
    EdtPrazo = new QLineEdit(QStringLiteral("30"), grupo);
    EdtPrazo->setObjectName(QStringLiteral("EdtPrazo"));
    // At most four digits can be typed and no sign, so the days run from 0 to 9999 and the limit
    // cannot be moved past today.
    EdtPrazo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), EdtPrazo));
    EdtPrazo->setMaximumWidth(60);
    prazo->addWidget(new QLabel(QStringLiteral("Em um prazo de"), grupo));
    prazo->addWidget(EdtPrazo);
    prazo->addWidget(new QLabel(QStringLiteral("dias"), grupo));
    prazo->addStretch();
    opcoes->addLayout(prazo);
    v->addWidget(grupo);
    auto *botoes = new QHBoxLayout;
    BtnOK = new QPushButton(QStringLiteral("&Aplicar"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    v->addLayout(botoes);
    // Site and highlight exclude each other, though both may be clear. The clicked signal comes
    // from the user's click and not from setChecked, so clearing one box does not set off the
    // other's handler.
    connect(CBSite, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado)
            CBDestaque->setChecked(false);
    });
    connect(CBDestaque, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado)
            CBSite->setChecked(false);
    });
    connect(BtnOK, &QPushButton::clicked, this, &TFrm_PesquisaOpcoes::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// An empty number of days counts as 0: today.
void TFrm_PesquisaOpcoes::BtnOKClick()
{
    OpcoesPesquisa o;
    o.novos = CBNovos->isChecked();
    o.alterados = CBAlterados->isChecked();
    o.site = CBSite->isChecked();
    o.destaque = CBDestaque->isChecked();
    // The limit is a date counted back from today: with 30 typed on 31 March it is 1 March.
    o.limite = Relogio::Hoje().addDays(-NumeroDigitado(EdtPrazo->text()));
    // The options must be stored before the click, because click() runs the connected slots before
    // it returns. The dialog closes only after that.
    m_pesquisa.SQLOpcoes = o;
    m_pesquisa.BtnAplicar->click();
    accept();
}
