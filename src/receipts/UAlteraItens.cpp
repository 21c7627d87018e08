#include "receipts/UAlteraItens.h"

#include "clients/ControlesCliente.h"
#include "common/library/FuncoesData.h"
#include "platform/data/DataSource.h"
#include "platform/ui/FieldBinding.h"
#include "receipts/URecibosLocacoes.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

ds::Field &Item(TFrm_RecibosLocacoes &r, const char *campo) { return r.CdsDRecLocTemp().field(QString::fromLatin1(campo)); }

bool Editando(const ds::DataSet &d)
{
    return d.state() == ds::DataSetState::Edit || d.state() == ds::DataSetState::Insert;
}

} // namespace

TFrm_AlteraItens::TFrm_AlteraItens(QWidget *dono, TFrm_RecibosLocacoes &recibos)
    : QDialog(dono)
    , m_recibos(recibos)
    , DsDRecLocTemp(new ds::DataSource(&recibos.CdsDRecLocTemp(), this))
{
    setObjectName(QStringLiteral("Frm_AlteraItens"));
    setWindowTitle(QStringLiteral("ITENS - Altera Itens dos Recibos"));
    auto *cabecalho = new QLabel(QStringLiteral("Altera Item"), this);
    cabecalho->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    EdtDescr = new QLineEdit(this);
    EdtDescr->setObjectName(QStringLiteral("EdtDescr"));
    EdtDescr->setToolTip(QStringLiteral("Informe a descrição do item"));
    EdtDescr->setReadOnly(true);
    EdtValor = new QLineEdit(this);
    EdtValor->setObjectName(QStringLiteral("EdtValor"));
    EdtValor->setToolTip(QStringLiteral("Informe o valor do item"));
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setToolTip(QStringLiteral("Informe a data de vencimento do item"));
    CaixaTipo = new QGroupBox(QStringLiteral("Tipo"), this);
    CaixaTipo->setToolTip(QStringLiteral("Selecione se o item e referente a desconto/acréscimo ou se deseja lançar para próximo recibo"));
    RGTipo = new QButtonGroup(this);
    auto *ht = new QHBoxLayout(CaixaTipo);
    for (const QString &t : {QStringLiteral("&Desconto/Acréscimo"), QStringLiteral("&Lancar no Próximo Recibo")}) {
        auto *b = new QRadioButton(t, CaixaTipo);
        RGTipo->addButton(b, RGTipo->buttons().size());
        ht->addWidget(b);
    }
    CaixaMes = new QGroupBox(QStringLiteral("Lançar com Mês de Ref. "), this);
    CaixaMes->setToolTip(QStringLiteral("Se for pra lançar no próximo recibo escolha em que mês lançar"));
    RGMes = new QButtonGroup(this);
    auto *hm = new QHBoxLayout(CaixaMes);
    for (const QString &t : {QStringLiteral("&Mês Atual"), QStringLiteral("&Próximo Mês")}) {
        auto *b = new QRadioButton(t, CaixaMes);
        RGMes->addButton(b, RGMes->buttons().size());
        hm->addWidget(b);
    }
    CaixaTipo->hide();
    CaixaMes->hide();
    BtnOK = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setAutoDefault(false);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setAutoDefault(false);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Descrição"), EdtDescr);
    form->addRow(QStringLiteral("Valor"), EdtValor);
    form->addRow(QStringLiteral("Vencimento"), DBEdit1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(cabecalho);
    v->addLayout(form);
    v->addWidget(CaixaTipo);
    v->addWidget(CaixaMes);
    v->addLayout(botoes);

    ds::FieldBinding::ligar(EdtDescr, DsDRecLocTemp, QStringLiteral("DRL_DESCRICAO"));
    ds::FieldBinding::ligar(EdtValor, DsDRecLocTemp, QStringLiteral("DRL_VALORPAGO"));
    ds::FieldBinding::ligar(DBEdit1, DsDRecLocTemp, QStringLiteral("DRL_VENCIMENTO"));
    ds::FieldBinding::ligar(RGTipo, DsDRecLocTemp, QStringLiteral("DRL_TIPO"), {QStringLiteral("D"), QStringLiteral("P")});

    const QString mesRecibo = m_recibos.CdsRecLocTemp().field(QStringLiteral("RL_MESREF")).asString();
    if (Item(m_recibos, "MESLANCAMENTO").asString() != mesRecibo) {
        RGMes->button(ProximoMes)->setChecked(true);
    } else {
        RGMes->button(MesAtual)->setChecked(true);
        RGMesClick();
    }
    connect(DsDRecLocTemp, &ds::DataSource::dataChanged, this, [this](ds::Field *campo) {
        if (campo && campo->name() == u"DRL_TIPO")
            RGTipoChange();
    });
    connect(RGMes, &QButtonGroup::idClicked, this, [this] { RGMesClick(); });
    connect(BtnOK, &QPushButton::clicked, this, Seguro([this] { BtnOKClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrm_AlteraItens::~TFrm_AlteraItens() = default;

bool TFrm_AlteraItens::ajuste() const
{
    return Item(m_recibos, "LANC_AJUSTADO").asString() == u"S";
}

void TFrm_AlteraItens::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (ajuste()) {
        setFixedHeight(325);
        CaixaTipo->show();
        EdtDescr->setReadOnly(false);
        EdtDescr->setFocus();
        CaixaMes->setVisible(Item(m_recibos, "DRL_TIPO").asString() == u"P");
    } else {
        setFixedHeight(239);
        EdtValor->setFocus();
    }
}

void TFrm_AlteraItens::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TFrm_AlteraItens::done(int resultado)
{
    // Closing without "&Gravar" leaves the line as it was.
    if (Editando(m_recibos.CdsDRecLocTemp()))
        m_recibos.CdsDRecLocTemp().cancel();
    QDialog::done(resultado);
}

void TFrm_AlteraItens::RGTipoChange()
{
    if (Item(m_recibos, "DRL_TIPO").asString() == u"P") {
        Item(m_recibos, "DRL_DESCRICAO").setAsString(QStringLiteral("Lancado no proximo mes"));
        CaixaMes->setVisible(CaixaTipo->isVisible());
    } else {
        Item(m_recibos, "DRL_DESCRICAO")
            .setAsString(Item(m_recibos, "DRL_VALORPAGO").asCurrency() > Currency() ? QStringLiteral("Acrescimo")
                                                                                   : QStringLiteral("Desconto"));
        CaixaMes->hide();
    }
}

void TFrm_AlteraItens::RGMesClick()
{
    ds::MemDataSet &itens = m_recibos.CdsDRecLocTemp();
    if (!Editando(itens))
        itens.edit();
    const QString mesRecibo = m_recibos.CdsRecLocTemp().field(QStringLiteral("RL_MESREF")).asString();
    Item(m_recibos, "MESLANCAMENTO")
        .setAsString(RGMes->checkedId() == ProximoMes ? ProximaReferencia(mesRecibo) : mesRecibo);
}

void TFrm_AlteraItens::BtnOKClick()
{
    ds::MemDataSet &itens = m_recibos.CdsDRecLocTemp();
    for (QLineEdit *e : {EdtDescr, EdtValor, DBEdit1})
        if (auto *ligacao = e->findChild<ds::FieldBinding *>())
            ligacao->gravar();
    if (Editando(itens)) {
        if (ajuste()) {
            Item(m_recibos, "DRL_VALOR").setValue(Item(m_recibos, "DRL_VALORPAGO").value());
        } else {
            const Currency diferenca = Item(m_recibos, "DRL_VALOR").asCurrency() - Item(m_recibos, "DRL_VALORPAGO").asCurrency();
            for (const char *campo : {"DRL_TAXAADMVALOR", "DRL_MULTA", "DRL_MULTAAPENAS"})
                Item(m_recibos, campo).setAsCurrency(diferenca);
            Item(m_recibos, "DRL_JUROSAPENAS").setAsCurrency(Currency());
        }
        itens.post();
    }
    accept();
}
