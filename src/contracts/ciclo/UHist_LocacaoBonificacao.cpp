/*
 * Shows the bonus history of one contract in a read-only grid. The caller sets CodigoLocacao
 * before showing the dialog; showEvent() checks it, runs the query and fills a row per record,
 * with the `Colunas` table deciding which fields appear, in what order and how they are formatted.
 */
#include "contracts/ciclo/UHist_LocacaoBonificacao.h"

#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Joins a grid heading to the query field below it. `dinheiro` selects the Currency format, which
// the percentage column uses too.
struct Coluna
{
    const char *titulo;
    const char *campo;
    bool dinheiro;
};

// Headings, column count and cells are all taken from this table, so a new entry is enough to add
// a column, provided BONIFICACAO_HISTORICO has the field.
const Coluna Colunas[] = {
    {"Cadastro", "BH_DATA", false},
    {"Termino", "BH_DATAFIM", false},
    {"Valor da Locação", "BH_LOCACAO_VALOR", true},
    {"Bonificação (R$)", "BH_BONIFICACAO_VALOR", true},
    {"Bonificação (%)", "BH_BONIFICACAO_PORCENTAGEM", true},
    {"Mês/Ini", "BH_MESINICIAL", false},
    {"Qtde Meses", "BH_QTDEMESES", false},
    {"Descrição", "BH_DESCRICAO", false},
};

} // namespace

Tfrm_locacoesBonificacao_Historico::Tfrm_locacoesBonificacao_Historico(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("BONIFICAÇÕES/DESCONTOS - Histórico"));
    LblLocacao = new QLabel;
    Grade = new QTableWidget(0, int(std::size(Colunas)));
    QStringList titulos;
    for (const Coluna &c : Colunas)
        titulos << QString::fromUtf8(c.titulo);
    Grade->setHorizontalHeaderLabels(titulos);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->horizontalHeader()->setStretchLastSection(true);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"));
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Locação")));
    topo->addWidget(LblLocacao);
    topo->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(Grade);
    layout->addWidget(BtnFechar, 0, Qt::AlignRight);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

void Tfrm_locacoesBonificacao_Historico::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    bool numero = false;
    // Text that is empty or not an integer fails the conversion and no query runs. The dialog is
    // then closed by a timer, after showEvent() has returned, instead of from inside it.
    const int codigo = CodigoLocacao.toInt(&numero);
    if (!numero) {
        Dialogos::MessageDlg(QStringLiteral("Desculpe, não foi possível abrir a tela do histórico de bonificações!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        QTimer::singleShot(700, this, &QDialog::reject);
        return;
    }
    LblLocacao->setText(CodigoLocacao);
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("SELECT * FROM BONIFICACAO_HISTORICO WHERE BH_LOCACAO = :bh_locacao ORDER BY BH_CODIGO"));
    q.setParam(QStringLiteral("bh_locacao"), codigo);
    // Emptied first so that showing the dialog again rebuilds the rows instead of adding to them.
    Grade->setRowCount(0);
    for (q.open(); !q.eof(); q.next()) {
        const int linha = Grade->rowCount();
        Grade->insertRow(linha);
        for (int i = 0; i < int(std::size(Colunas)); ++i) {
            const QString campo = QString::fromLatin1(Colunas[i].campo);
            const QVariant v = q.value(campo);
            QString texto;
            // Null is tested before the formats, which leaves a blank cell for a missing amount. A
            // date of 5 March 2017 reads 05/03/2017.
            if (v.isNull())
                texto.clear();
            else if (Colunas[i].dinheiro)
                texto = q.asCurrency(campo).toBr();
            else if (v.typeId() == QMetaType::QDate)
                texto = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            else
                texto = v.toString();
            Grade->setItem(linha, i, new QTableWidgetItem(texto));
        }
    }
}
