/*
 * Asks which ledger rows of one sale to print and in what order, then prints them. The constructor
 * replaces the base dialog's own choices with its groups and fills the broker list from the sale's
 * participants. BtnImprimirClick turns the choices into a query, runs it on the data module's
 * shared ledger dataset, sorts the result with an index and passes the open dataset to the report.
 * Because that dataset also serves the registry, done() must give it back its plain query when the
 * dialog ends.
 */
#include "sales/UFiltroVendaMovimentacao.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/forms/ControlesFiltro.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "sales/ConsultaLancamentosVenda.h"
#include "sales/ElementosFiltro.h"
#include "sales/URelVendasMovimentacao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// One row per sort choice: the radio caption, the index fields separated by semicolons, and the
// phrase printed on the report. The phrase starts with a space because it is joined directly to
// "Ordenado por".
struct Ordem
{
    const char *item;
    const char *campos;
    const char *texto;
};
const Ordem Ordens[] = {
    {"Crédito / Debito", "VL_DEBCRED", " Crédito / Debito"},
    {"Data do Movimento", "VL_DATA;VL_CODDIGO", " Data"},
    {"Corretor", "CO_NOME", " Nome do Corretor"},
    {"Histórico", "VL_HISTORICO", " Histórico do Movimento"},
    {"Pagador", "VL_PAGADOR", " Pagador"},
    {"Forma de Pagamento", "VL_FORMA", " Forma de Pagamento"},
};

QButtonGroup *Escolhas(QWidget *dono, QGridLayout *grade, int linha, int coluna, const QString &titulo, const QStringList &itens)
{
    auto *caixa = new QGroupBox(titulo, dono);
    grade->addWidget(caixa, linha, coluna);
    return PreencherOpcoes(caixa, itens);
}

} // namespace

TFrm_FiltroVendaMovimentacao::TFrm_FiltroVendaMovimentacao(QWidget *owner, TDM &dm, int venda)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dm.cds_vendalancamentos.dst(), &dm.cds_vendalancamentos)
    , m_dm(dm)
    , m_venda(venda)
{
    setObjectName(QStringLiteral("Frm_FiltroVendaMovimentacao"));
    setWindowTitle(QStringLiteral("VENDAS - Movimentação"));
    LblTitulo->setText(QStringLiteral("Relatório de Vendas - Movimentação"));
    lbSubTitulo->setText(QStringLiteral("Velquora"));
    RGOrdem.at(0)->parentWidget()->hide();
    EdtnomeIni->parentWidget()->hide();
    btnFiltrar->hide();

    // The hidden filter button still serves to find the base dialog's body. Its parent must have a
    // QHBoxLayout, as the cast gives null for another kind and the grid is inserted through this
    // pointer.
    auto *corpo = qobject_cast<QHBoxLayout *>(btnFiltrar->parentWidget()->layout());
    auto *grade = new QGridLayout;
    RgPagador = Escolhas(this, grade, 0, 0, QStringLiteral("Pagador"),
                         {QStringLiteral("Todos"), QStringLiteral("Comprador"), QStringLiteral("Vendedor")});
    RgLancamentos = Escolhas(this, grade, 0, 1, QStringLiteral("Lançamentos de"),
                             {QStringLiteral("Recebimentos/Pagamentos"), QStringLiteral("Previsões")});
    RgMovimentacoes = Escolhas(this, grade, 0, 2, QStringLiteral("Movimentações de"),
                               {QStringLiteral("Todos"), QStringLiteral("Comissões"), QStringLiteral("Outras Movimentações")});
    RgTipo = Escolhas(this, grade, 1, 0, QStringLiteral("Tipo"), {QStringLiteral("Todos"), QStringLiteral("Pago"), QStringLiteral("Recebido")});
    QStringList ordens;
    for (const Ordem &o : Ordens)
        ordens << QString::fromUtf8(o.item);
    RgOrdemCrescente = Escolhas(this, grade, 1, 1, QStringLiteral(" Ordem Crescente"), ordens);

    auto *corretor = new QGroupBox(QStringLiteral("Corretor"), this);
    CbCorretor = new QComboBox(corretor);
    CbCorretor->setObjectName(QStringLiteral("CbCorretor"));
    CbCorretor->addItem(QStringLiteral("TODOS"), -1);
    CbCorretor->addItem(QStringLiteral("SEM CORRETOR"), 0);
    SqlQuery q(dm.SQLConnect());
    q.setSql(QStringLiteral("SELECT VP.VP_CORRETOR, CO.CO_NOME FROM VENDAPARTICIPANTES VP LEFT OUTER JOIN CORRETOR CO ON CO.CO_CODIGO = "
                            "VP.VP_CORRETOR WHERE VP.VP_VENDA = :PVENDA ORDER BY VP.VP_SEQUENCIA"));
    q.setParam(QStringLiteral("PVENDA"), venda);
    q.open();
    // A broker is added once even when the sale names them twice: codes 7, 0, 7 add a single entry
    // for 7. The 0, or a null read as 0, is already there as "SEM CORRETOR".
    for (; !q.eof(); q.next())
        if (CbCorretor->findData(q.value(0).toInt()) < 0)
            CbCorretor->addItem(ItemCodigoNome(q.value(0).toInt(), q.value(1).toString()), q.value(0).toInt());
    (new QVBoxLayout(corretor))->addWidget(CbCorretor);
    const IntervaloDatas intervalo = CriarIntervaloDatas(this);
    CbIntervalo = intervalo.marca;
    CbIntervalo->setObjectName(QStringLiteral("CbIntervalo"));
    EdtInicial = intervalo.inicial;
    EdtFinal = intervalo.final;
    auto *direita = new QVBoxLayout;
    direita->addWidget(corretor);
    direita->addWidget(intervalo.caixa);
    direita->addStretch();
    grade->addLayout(direita, 1, 2);
    corpo->insertLayout(0, grade, 1);
    setFixedSize(720, 420);
}

void TFrm_FiltroVendaMovimentacao::BtnImprimirClick()
{
    RelatorioCancelado = false;
    FiltroMovimentacao f;
    f.pagador = RgPagador->checkedId();
    f.previsoes = RgLancamentos->checkedId() == 1;
    f.movimentacoes = RgMovimentacoes->checkedId();
    f.tipo = RgTipo->checkedId();
    f.corretor = CbCorretor->currentData().toInt();
    if (CbIntervalo->isChecked()) {
        const QDate inicial = DataDigitada(EdtInicial);
        const QDate final = DataDigitada(EdtFinal);
        // A bad date in either box cancels the print and closes the dialog, before the ledger
        // dataset has been touched.
        if (!inicial.isValid() || !final.isValid()) {
            Dialogos::ShowMessage(QStringLiteral("Por favor, informe uma data válida."));
            RelatorioCancelado = true;
            PreVisualizar = false;
            close();
            return;
        }
        f.periodo = std::pair{inicial, final};
    }
    Cadeia &vl = m_dm.cds_vendalancamentos;
    try {
        const ConsultaSql c = ConsultaMovimentacao(m_venda, f);
        vl.close();
        // The index of an earlier print is dropped before the query changes, and the new one is
        // set after open(), when the fields it names are there.
        vl.setIndexFieldNames({});
        vl.dst().setSql(c.sql);
        for (auto p = c.parametros.cbegin(); p != c.parametros.cend(); ++p)
            vl.setParam(p.key(), p.value());
        vl.open();
        // The radio id indexes Ordens directly, so captions and rows must keep the same order. The
        // bound turns -1, no button checked, into row 0; 5 is the last of the six rows and must
        // grow with the table.
        const Ordem &ordem = Ordens[qBound(0, RgOrdemCrescente->checkedId(), 5)];
        vl.setIndexFieldNames(QString::fromLatin1(ordem.campos));
        TFrm_RelVendasMovimentacao relatorio(this, m_dm, vl, m_venda);
        relatorio.ModoPrevisao = f.previsoes ? QStringLiteral("S") : QStringLiteral("N");
        relatorio.SetTitulo(f.previsoes ? QStringLiteral("Relatório de Vendas - Previsão") : QStringLiteral("Relatório de Vendas - Movimentação"));
        relatorio.SetOrdem(QStringLiteral("Ordenado por") + QString::fromUtf8(ordem.texto));
        EmitirRelatorio(relatorio);
    } catch (...) {
        TratarErro(std::current_exception());
    }
    PreVisualizar = false;
}

// The print leaves its own SQL, parameters and index on the shared dataset. This clears the index,
// sets the query for the whole sale and opens it again, so the code that opened the dialog finds
// an open ledger; the tab then applies its own filters.
void TFrm_FiltroVendaMovimentacao::done(int resultado)
{
    TFrm_FiltroPai::done(resultado);
    Cadeia &vl = m_dm.cds_vendalancamentos;
    vl.close();
    vl.setIndexFieldNames({});
    vl.dst().setSql(SqlLancamentosVenda + QStringLiteral(" Where VL.VL_VENDA = :PVL_VENDA"));
    vl.setParam(QStringLiteral("PVL_VENDA"), m_venda);
    vl.open();
}
