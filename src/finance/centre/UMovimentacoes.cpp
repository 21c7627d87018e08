#include "finance/centre/UMovimentacoes.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString Data(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString Valor(const std::optional<Currency> &v) { return v.value_or(Currency()).toBr(); }

} // namespace

Tfrm_Movimentacoes::Tfrm_Movimentacoes(QWidget *parent, const QList<Movimento> &movimentos) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Movimentacoes"));
    setWindowTitle(QStringLiteral("Financeiro - Previsão de Saldo"));
    setModal(true);
    auto *raiz = new QVBoxLayout(this);
    auto *periodo = new QGridLayout;
    periodo->addWidget(new QLabel(QStringLiteral("PERÍODO DOS DADOS"), this), 0, 0, 1, 4);
    periodo->addWidget(new QLabel(QStringLiteral("Inicial:"), this), 1, 0);
    edtIni = new QLineEdit(this);
    edtIni->setObjectName(QStringLiteral("edtIni"));
    edtIni->setReadOnly(true);
    periodo->addWidget(edtIni, 1, 1);
    periodo->addWidget(new QLabel(QStringLiteral("Final:"), this), 1, 2);
    edtFim = new QLineEdit(this);
    edtFim->setObjectName(QStringLiteral("edtFim"));
    edtFim->setReadOnly(true);
    periodo->addWidget(edtFim, 1, 3);
    raiz->addLayout(periodo);

    const QStringList titulos{QStringLiteral("Contas de"), QStringLiteral("Código"), QStringLiteral("Descrição"),
                              QStringLiteral("Valor Esperado"), QStringLiteral("Vencimento"), QStringLiteral("Pagamento"),
                              QStringLiteral("Valor Receber/Pagar"), QStringLiteral("Valor Recebido/Pago")};
    const int larguras[] = {66, 42, 260, 90, 80, 80, 120, 120};
    DBGrid1 = new QTableWidget(int(movimentos.size()), int(titulos.size()), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(titulos);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    for (int c = 0; c < int(titulos.size()); ++c)
        DBGrid1->setColumnWidth(c, larguras[c]);
    // In the order the forecast counts them.
    QList<Movimento> lista = movimentos;
    std::stable_sort(lista.begin(), lista.end(), [](const Movimento &a, const Movimento &b) { return a.venctoPgto < b.venctoPgto; });
    Currency receberPagar, recebidoPago;
    for (int i = 0; i < int(lista.size()); ++i) {
        const Movimento &m = lista.at(i);
        const QStringList textos{m.informacoesSobre, QString::number(m.codigo), m.descricao(), Valor(m.valorEsperado),
                                 Data(m.dataVencimento), Data(m.dataPgto),
                                 m.valorReceberPagar ? Valor(m.valorReceberPagar) : QString(),
                                 m.valorRecebidoPago ? Valor(m.valorRecebidoPago) : QString()};
        for (int c = 0; c < int(textos.size()); ++c) {
            auto *item = new QTableWidgetItem(textos.at(c));
            if (c == 1 || c == 3 || c >= 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid1->setItem(i, c, item);
        }
        receberPagar += m.valorReceberPagar.value_or(Currency());
        recebidoPago += m.valorRecebidoPago.value_or(Currency());
    }
    raiz->addWidget(DBGrid1, 1);
    auto *totais = new QHBoxLayout;
    lbTotalRegistros = new QLabel(QStringLiteral("Total de Registros: ") + QString::number(lista.size()), this);
    lbTotalRegistros->setObjectName(QStringLiteral("lbTotalRegistros"));
    lbTotalReceberPagar = new QLabel(QStringLiteral("Receber/Pagar: ") + receberPagar.toBr(), this);
    lbTotalReceberPagar->setObjectName(QStringLiteral("lbTotalReceberPagar"));
    lbTotalRecebidoPago = new QLabel(QStringLiteral("Recebido/Pago: ") + recebidoPago.toBr(), this);
    lbTotalRecebidoPago->setObjectName(QStringLiteral("lbTotalRecebidoPago"));
    totais->addWidget(lbTotalRegistros);
    totais->addStretch();
    totais->addWidget(lbTotalReceberPagar);
    totais->addWidget(lbTotalRecebidoPago);
    raiz->addLayout(totais);
    resize(960, 520);
}
