/*
 * Shows, in a fixed grid of one title row and three data rows, the fees found for a record and
 * which registration supplies them. The caller sets tipo and codigo first and then shows the
 * dialog; each show event runs preencher, which reads the structure through LerEstruturaTaxas and
 * fills the cells. Nothing is written back.
 */
#include "contracts/reajustes/UMostraTaxas.h"

#include "common/data/UDM.h"
#include "common/forms/ControlesFiltro.h"
#include "contracts/reajustes/EstruturaTaxas.h"
#include "platform/ui/TratamentoErro.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrm_MostraTaxas::TFrm_MostraTaxas(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , LblTipo(new QLabel(this))
    , LblCodigo(new QLabel(this))
    , LblCadastro(new QLabel(this))
    , SGrid(new QTableWidget(4, 6, this))
    , BtnOK(Botao(this, QStringLiteral("&OK")))
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_MostraTaxas"));
    setWindowTitle(QStringLiteral("CÁLCULO DE TAXAS - Estrutura de Cálculo"));
    LblCadastro->setObjectName(QStringLiteral("LblCadastro"));
    QFont negrito = LblCadastro->font();
    negrito.setBold(true);
    LblCadastro->setFont(negrito);
    SGrid->setObjectName(QStringLiteral("SGrid"));
    SGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGrid->horizontalHeader()->hide();
    SGrid->verticalHeader()->hide();
    // Starting widths; preencher holds the same six numbers as its minimums, so change both
    // together.
    const int larguras[] = {100, 116, 99, 92, 51, 201};
    for (int c = 0; c < 6; ++c)
        SGrid->setColumnWidth(c, larguras[c]);
    for (int l = 0; l < 4; ++l)
        SGrid->setRowHeight(l, 20);
    auto *cabecalho = new QFormLayout;
    cabecalho->addRow(QStringLiteral("Tipo:"), LblTipo);
    cabecalho->addRow(QStringLiteral("Código:"), LblCodigo);
    cabecalho->addRow(new QLabel(QStringLiteral("Cadastro que o sistema utilizará as taxas (com as configurações atuais):"), this));
    cabecalho->addRow(LblCadastro);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Titulo(this, QStringLiteral("Estrutura de Cálculo de Taxas")));
    v->addWidget(new QLabel(QStringLiteral("Velq"), this));
    v->addLayout(cabecalho);
    v->addWidget(SGrid);
    v->addLayout(botoes);
    resize(700, 330);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
}

// The labels themselves store the two properties, so whatever is displayed is also what preencher
// looks up. A code label without a number reads as 0.
QString TFrm_MostraTaxas::tipo() const { return LblTipo->text(); }
void TFrm_MostraTaxas::setTipo(const QString &tipo) { LblTipo->setText(tipo); }
int TFrm_MostraTaxas::codigo() const { return LblCodigo->text().toInt(); }
void TFrm_MostraTaxas::setCodigo(int codigo) { LblCodigo->setText(QString::number(codigo)); }

// Filling waits for the show event because tipo and codigo are set after construction. Errors are
// handled here, since an exception must not travel through Qt's event delivery.
void TFrm_MostraTaxas::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    try {
        preencher();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void TFrm_MostraTaxas::preencher()
{
    const auto celula = [this](int linha, int coluna, const QString &texto) {
        // The table owns its items and deletes the one it replaces, so filling again on a later
        // show leaks nothing.
        SGrid->setItem(linha, coluna, new QTableWidgetItem(texto));
    };
    const QString titulos[] = {QStringLiteral("COMISSÃO LOCAÇÃO"), QStringLiteral("COMISSÃO VENDA"), QStringLiteral("TAXA CONTRATO"),
                               QStringLiteral("13º SAL."), QStringLiteral("APLICAÇÃO")};
    // Titles start at column 1; column 0 holds the row labels, leaving the top left cell empty.
    for (int c = 0; c < 5; ++c)
        celula(0, c + 1, titulos[c]);
    const EstruturaTaxas e = LerEstruturaTaxas(m_dm.SQLConnect(), tipo(), codigo(), m_dm.cds_configuracoes);
    for (int l = 0; l < 3; ++l) {
        const LinhaTaxas &linha = e.linhas[size_t(l)];
        celula(l + 1, 0, linha.rotulo);
        // A level without data keeps its label but gets no percentages, which tells it apart from
        // one whose fees are zero.
        if (!linha.preenchida)
            continue;
        for (int c = 0; c < 4; ++c)
            celula(l + 1, c + 1, linha.taxas[size_t(c)].toBr() + QLatin1Char('%'));
        celula(l + 1, 5, linha.aplicacao);
    }
    LblCadastro->setText(e.cadastro);
    // Every title and value whole: columns grow past their widths to their texts.
    const int larguras[] = {100, 116, 99, 92, 51, 201};
    SGrid->resizeColumnsToContents();
    int total = 2 * SGrid->frameWidth();
    for (int c = 0; c < 6; ++c) {
        // A column whose text needs 140 pixels where the minimum is 100 becomes 140; one needing
        // 60 stays at 100.
        SGrid->setColumnWidth(c, std::max(larguras[c], SGrid->columnWidth(c)));
        total += SGrid->columnWidth(c);
    }
    // The minimum widths add up to 659, so with the frame on both sides the grid asks for at least
    // that much, and more when columns have grown.
    SGrid->setMinimumWidth(total);
}
