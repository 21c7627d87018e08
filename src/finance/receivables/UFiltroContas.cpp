/*
 * Builds one filter form for two sides, receivable and payable, and prints the instalments it
 * selects. The constructor reshapes the controls of the base form, Pedido() turns them into a
 * request, and BtnImprimirClick() adds the request's conditions to the SQL of a dataset, sorts the
 * rows and hands them to TFrm_RelContas. The dataset belongs to TDMReport, not to the form, so
 * once its text has been replaced each way out goes through restaurar(). Radio button ids tie the
 * parts together: they index the sort fields and captions and fill the request.
 */
#include "finance/receivables/UFiltroContas.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/forms/UCad_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "finance/receivables/URelContasReceberFicha.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// Ids run from 0 in the order of itens, so callers list the captions in the order of the values
// the request expects. inicial must be one of those ids, because button() returns null for an
// unknown one. The box owns the returned group.
QButtonGroup *Grupo(QWidget *dono, QBoxLayout *onde, const char *nome, const QString &titulo, const QStringList &itens, int inicial)
{
    auto *caixa = new QGroupBox(titulo, dono);
    caixa->setObjectName(QString::fromLatin1(nome));
    auto *linhas = new QVBoxLayout(caixa);
    auto *grupo = new QButtonGroup(caixa);
    for (const QString &t : itens) {
        auto *r = new QRadioButton(t, caixa);
        grupo->addButton(r, int(grupo->buttons().size()));
        linhas->addWidget(r);
    }
    grupo->button(inicial)->setChecked(true);
    onde->addWidget(caixa);
    return grupo;
}

} // namespace

// The base constructor must already have made RGOrdem, btnFiltrar and EdtnomeIni, which are
// changed here rather than created. dmReport is kept by reference and must outlive the form.
TFrm_FiltroContas::TFrm_FiltroContas(QWidget *owner, TDMReport &dmReport, LadoConta::Tipo tipo)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"),
                     tipo == LadoConta::Receber ? &dmReport.cds_contasreceber.dst() : &dmReport.cds_contaspagar.dst(),
                     tipo == LadoConta::Receber ? &dmReport.cds_contasreceber : &dmReport.cds_contaspagar)
    , m_dmReport(dmReport)
    , m_lado(LadoConta::De(tipo))
{
    const bool receber = m_lado.receber();
    setObjectName(receber ? QStringLiteral("Frm_FiltroContasReceber") : QStringLiteral("Frm_FiltroContasPagar"));
    setWindowTitle(receber ? QStringLiteral("CONTAS A RECEBER - Relatório") : QStringLiteral("CONTAS A PAGAR - Relatório"));
    LblTitulo->setText(receber ? QStringLiteral("Relatório de Contas a Receber") : QStringLiteral("Relatório de Contas a Pagar"));
    // This report reads the whole select only with its own conditions.
    ValidarDados = false;

    // Four orders in place of the base's two.
    const QStringList ordens = receber ? QStringList{QStringLiteral("&Conta"), QStringLiteral("C&liente"), QStringLiteral("&Vencimento"),
                                                     QStringLiteral("&Recebimento")}
                                       : QStringList{QStringLiteral("&Conta"), QStringLiteral("&Fornecedor"), QStringLiteral("&Vencimento"),
                                                     QStringLiteral("&Pagamento")};
    QWidget *caixaOrdem = RGOrdem.at(0)->parentWidget();
    // Buttons the base already has are only renamed; a missing one is created with id i. Button
    // id, position in RGOrdem and position in LBOrdem must stay equal, since BtnImprimirClick()
    // uses one number for all three.
    for (int i = 0; i < ordens.size(); ++i) {
        if (i >= RGOrdem.size()) {
            auto *r = new QRadioButton(caixaOrdem);
            RGOrdemGrupo->addButton(r, i);
            RGOrdem << r;
            caixaOrdem->layout()->addWidget(r);
        }
        RGOrdem.at(i)->setText(ordens.at(i));
    }
    RGOrdem.at(PedidoRelatorioContas::Vencimento)->setChecked(true);
    LBOrdem = {m_lado.campoParcela("CONTA"), receber ? QStringLiteral("CL_NOME") : QStringLiteral("FO_NOME"), m_lado.campoParcela("VENCIMENTO"),
               m_lado.campoParcela("DATAQUITACAO")};
    EdtnomeIni->parentWidget()->hide();

    // The panel holding btnFiltrar must be laid out by a QBoxLayout, or this cast gives null and
    // the insertions at positions 1 and 2 have nothing to act on.
    auto *corpo = qobject_cast<QBoxLayout *>(btnFiltrar->parentWidget()->layout());
    auto *colunaData = new QVBoxLayout;
    GBData = new QGroupBox(QStringLiteral(" Vencimento"), this);
    GBData->setObjectName(QStringLiteral("GBData"));
    auto *datas = new QGridLayout(GBData);
    EdtDataIni = new QLineEdit(GBData);
    EdtDataIni->setObjectName(QStringLiteral("EdtDataIni"));
    EdtDataFim = new QLineEdit(GBData);
    EdtDataFim->setObjectName(QStringLiteral("EdtDataFim"));
    for (QLineEdit *e : {EdtDataIni, EdtDataFim}) {
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        e->setFixedWidth(100);
    }
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial"), GBData), 0, 0);
    datas->addWidget(EdtDataIni, 1, 0);
    datas->addWidget(new QLabel(QStringLiteral("Data Final"), GBData), 0, 1);
    datas->addWidget(EdtDataFim, 1, 1);
    colunaData->addWidget(GBData);
    colunaData->addStretch();
    corpo->insertLayout(1, colunaData);
    auto *opcoes = new QHBoxLayout;
    // The captions follow the ids 0 open, 1 settled, 2 all, the order situacoes[] in
    // BtnImprimirClick() uses too. Receivables start with all, payables with the open ones.
    RGSituacao = Grupo(this, opcoes, "RGSituacao", receber ? QStringLiteral("Situação Parcelas") : QStringLiteral(" Situação"),
                       {QStringLiteral("&Em Aberto"), QStringLiteral("&Quitadas"), QStringLiteral("&Todas")},
                       receber ? PedidoRelatorioContas::Todas : PedidoRelatorioContas::EmAberto);
    // Payables have neither group: both pointers stay null there, and Pedido() and the connections
    // below test for it.
    if (receber) {
        RgContas = Grupo(this, opcoes, "RgContas", QStringLiteral("Contas"),
                         {QStringLiteral("Todas"), QStringLiteral("Abertas"), QStringLiteral("Interrompidas"), QStringLiteral("Finalizadas")}, 0);
        RgBoletos = Grupo(this, opcoes, "RgBoletos", QStringLiteral("Parcelas com"),
                          {QStringLiteral("Boletos"), QStringLiteral("Sem Boletos"), QStringLiteral("Todas")}, 2);
    }
    corpo->insertLayout(2, opcoes);

    pnAgenciaBottom = new QGroupBox(QStringLiteral(" Agência"), this);
    pnAgenciaBottom->setObjectName(QStringLiteral("pnAgenciaBottom"));
    auto *agencia = new QHBoxLayout(pnAgenciaBottom);
    cbAgenciaNome = new QComboBox(pnAgenciaBottom);
    cbAgenciaNome->setObjectName(QStringLiteral("cbAgenciaNome"));
    cbBottomGerente = new QCheckBox(QStringLiteral("Permissões Gerenciais"), pnAgenciaBottom);
    cbBottomGerente->setObjectName(QStringLiteral("cbBottomGerente"));
    agencia->addWidget(cbAgenciaNome, 1);
    agencia->addWidget(cbBottomGerente);
    auto *raiz = qobject_cast<QBoxLayout *>(layout());
    raiz->insertWidget(raiz->indexOf(btnFiltrar->parentWidget()) + 1, pnAgenciaBottom);

    // The range starts at today and ends 30 days later: on 5 March 2024 it reads 05/03/2024 to
    // 04/04/2024.
    EdtDataIni->setText(Relogio::Hoje().toString(FormatoData));
    EdtDataFim->setText(Relogio::Hoje().addDays(30).toString(FormatoData));
    PreencherAgencias(cbAgenciaNome);
    const bool gerente = DireitosUsuario::Flag(QStringLiteral("US_GERENTE_AGENCIA")).trimmed() == u"S";
    cbBottomGerente->setChecked(gerente);
    cbBottomGerente->setVisible(gerente);
    cbBottomGerente->setStyleSheet(QStringLiteral("color: red;"));
    // A user of an agency is held to it, even to one the list does not hold.
    m_agenciaUsuario = DireitosUsuario::Flag(QStringLiteral("US_AGENCIA")).trimmed();
    // With -1, an agency missing from the list leaves the box empty instead of showing another
    // entry. The search starts at 2 because the entries at 0 and 1 stand for no single agency.
    cbAgenciaNome->setCurrentIndex(m_agenciaUsuario.isEmpty() ? 0 : -1);
    for (int i = 2; !m_agenciaUsuario.isEmpty() && i < cbAgenciaNome->count(); ++i)
        if (CodigoAgencia(cbAgenciaNome->itemText(i)) == m_agenciaUsuario)
            cbAgenciaNome->setCurrentIndex(i);
    pnAgenciaBottom->setEnabled(m_agenciaUsuario.isEmpty());

    // idClicked comes from the user's clicks, not from setChecked(), so the box title set above
    // has to match the order checked at the start, Vencimento.
    connect(RGOrdemGrupo, &QButtonGroup::idClicked, this, &TFrm_FiltroContas::ordemMudou);
    for (QButtonGroup *g : {RGSituacao, RgContas, RgBoletos})
        if (g)
            connect(g, &QButtonGroup::idClicked, this, &TFrm_FiltroPai::RGOrdemClick);
    setFixedSize(receber ? 900 : 700, 330);
}

void TFrm_FiltroContas::ordemMudou()
{
    // Ordering by settlement also makes the two dates settlement dates; the printed interval is
    // worded by the same test.
    const bool quitacao = RGOrdemGrupo->checkedId() == PedidoRelatorioContas::Quitacao;
    GBData->setTitle(!quitacao ? QStringLiteral(" Vencimento") : m_lado.receber() ? QStringLiteral(" Recebimento") : QStringLiteral(" Pagamento"));
}

PedidoRelatorioContas TFrm_FiltroContas::Pedido() const
{
    PedidoRelatorioContas p;
    p.ordem = RGOrdemGrupo->checkedId();
    p.situacao = RGSituacao->checkedId();
    if (RgContas)
        p.contas = RgContas->checkedId();
    if (RgBoletos)
        p.boletos = RgBoletos->checkedId();
    // The user's own agency goes before the combo box: "7" gives UmaAgencia with code 7 whatever
    // the box shows. An empty code is no number, so the box decides: entry 0 keeps the request's
    // default, 1 asks for SemAgencia, later ones give the code stored with the item.
    bool numero = false;
    const int propria = m_agenciaUsuario.toInt(&numero);
    if (numero) {
        p.agencia = PedidoRelatorioContas::UmaAgencia;
        p.codigoAgencia = propria;
    } else if (cbAgenciaNome->currentIndex() == 1) {
        p.agencia = PedidoRelatorioContas::SemAgencia;
    } else if (cbAgenciaNome->currentIndex() >= 2) {
        p.agencia = PedidoRelatorioContas::UmaAgencia;
        p.codigoAgencia = cbAgenciaNome->currentData().toInt();
    }
    // Text that is not a full, real date, such as 31/02/2024, gives an invalid QDate, which the
    // caller has to test.
    p.inicio = QDate::fromString(EdtDataIni->text(), FormatoData);
    p.fim = QDate::fromString(EdtDataFim->text(), FormatoData);
    return p;
}

// Puts the given text back and drops the report's sort order. Rows and query are closed before the
// text changes and stay closed, so the next reader has to open them.
void TFrm_FiltroContas::restaurar(const QString &sql)
{
    ds::DataSet &linhas = *dados();
    SqlQuery &q = m_lado.receber() ? m_dmReport.cds_contasreceber.dst() : m_dmReport.cds_contaspagar.dst();
    PreVisualizar = false;
    linhas.close();
    linhas.setIndexFieldNames({});
    q.close();
    q.setSql(sql);
}

// The base handler runs first and tells through RelatorioCancelado whether to go on. Up to the
// date checks this method has not touched the query, so those returns need no restaurar().
void TFrm_FiltroContas::BtnImprimirClick()
{
    TFrm_FiltroPai::BtnImprimirClick();
    if (RelatorioCancelado)
        return;
    PedidoRelatorioContas pedido = Pedido();
    if (!pedido.inicio.isValid() || !pedido.fim.isValid()) {
        Dialogos::MessageBox(QStringLiteral("Data Inválida. Por favor, informe uma data válida"), QStringLiteral("Atenção (Data)"),
                             Dialogos::MB_ICONERROR);
        EdtDataIni->setFocus();
        PreVisualizar = false;
        return;
    }
    // Dates typed the wrong way round are exchanged in the boxes as well as in the request,
    // because the printed interval is taken from the boxes.
    if (pedido.fim < pedido.inicio) {
        const QString ini = EdtDataIni->text();
        EdtDataIni->setText(EdtDataFim->text());
        EdtDataFim->setText(ini);
        std::swap(pedido.inicio, pedido.fim);
    }
    ds::DataSet &linhas = *dados();
    SqlQuery &q = m_lado.receber() ? m_dmReport.cds_contasreceber.dst() : m_dmReport.cds_contaspagar.dst();
    // Over the current text, which the base's filter may have narrowed.
    const QString salvo = q.sql();
    try {
        linhas.close();
        q.close();
        const CondicaoSituacao condicao = MontarCondicaoRelatorioContas(m_lado, pedido);
        q.setSql(ControleCadastro::ComCondicao(salvo, condicao.sql));
        // Values are applied after setSql() because they belong to the parameters of the new text.
        condicao.Aplicar(q);
        linhas.open();
        if (linhas.isEmpty()) {
            Dialogos::MessageBox(QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia."),
                                 QStringLiteral("Atenção (Filtro)"), Dialogos::MB_ICONERROR);
            restaurar(salvo);
            return;
        }
        // Sorting is done on the loaded rows, by the field LBOrdem holds for the chosen order, and
        // not in the SQL.
        linhas.setIndexFieldNames(LBOrdem.value(pedido.ordem));
        TFrm_RelContas relatorio(this, m_dmReport.DM, m_lado);
        relatorio.SetTitulo(LblTitulo->text());
        relatorio.SetDados(linhas);
        const QString quitacao = m_lado.receber() ? QStringLiteral("Recebimento") : QStringLiteral("Pagamento");
        relatorio.LblIntervalo->setTexto(QStringLiteral("%1: De %2 a %3")
                                             .arg(pedido.ordem == PedidoRelatorioContas::Quitacao ? quitacao : QStringLiteral("Vencimento"),
                                                  EdtDataIni->text(), EdtDataFim->text()));
        // Indexed by the RGSituacao id, held within 0 to 2. Order 2 with situation 0 prints
        // "Ordenado por Vencimento - EM ABERTO", without the & that marks the shortcut key.
        const QString situacoes[] = {QStringLiteral(" - EM ABERTO"), QStringLiteral(" - QUITADAS"), QStringLiteral(" - TODAS")};
        relatorio.LblDescr->setTexto(QStringLiteral("Ordenado por ") + RGOrdem.at(pedido.ordem)->text().remove(u'&')
                                     + situacoes[qBound(0, pedido.situacao, 2)]);
        // The report reads linhas, so the rows must stay open until this returns; restaurar()
        // closes them only afterwards.
        EmitirRelatorio(relatorio);
    } catch (...) {
        restaurar(salvo);
        TratarErro(std::current_exception());
        return;
    }
    restaurar(salvo);
}

TFrm_RelContas::TFrm_RelContas(QObject *owner, TDM &dm, const LadoConta &lado)
    : TFrm_RelPai(owner, dm)
{
    SetPaisagem();
    const bool receber = lado.receber();
    const QString formato = QString::fromLatin1(FormatoValor);
    qreal x = 0;
    // Places columns from left to right, x being the left edge of the next one after a gap of 8.
    // For receivables, 90 + 8 puts "Conta" at 98, and "Valor" ends up at 748; for payables it
    // starts at 710.
    const auto coluna = [this, &x](const QString &titulo, const QString &campo, qreal largura, const QString &formato = {}) {
        AdicionarColuna(titulo, campo, x, largura, formato);
        x += largura + 8;
    };
    if (receber)
        coluna(QStringLiteral("Situação"), QStringLiteral("CR_SITUACAO"), 90);
    coluna(QStringLiteral("Conta"), lado.conta(), 50);
    coluna(receber ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor"), receber ? QStringLiteral("CL_NOME") : QStringLiteral("FO_NOME"),
           receber ? 200 : 260);
    coluna(QStringLiteral("Descrição"), lado.campo("DOCUMENTO"), 200);
    coluna(QStringLiteral("Vencimento"), lado.campoParcela("VENCIMENTO"), 80);
    coluna(receber ? QStringLiteral("Quitação") : QStringLiteral("Pagamento"), lado.campoParcela("DATAQUITACAO"), 80);
    // Remembered before the column is added, so that the total in RLBand3 stands exactly under the
    // values whichever side is printed.
    const qreal valor = x;
    coluna(QStringLiteral("Valor"), lado.campoParcela("VALOR"), 100, formato);
    // Acts on the column added last, so it has to follow each money column at once.
    AlinharValorADireita(*this);
    coluna(QStringLiteral("Quitado"), lado.campoParcela("VALORQUITADO"), 100, formato);
    AlinharValorADireita(*this);

    // Ends at the right margin, being 360 wide and starting 360 before it. The width is kept fixed
    // so that the text has a box to be right-aligned in.
    LblIntervalo = RLBand1->adicionar<rel::Rotulo>(QRectF(Rep1.larguraUtil() - 360, 30, 360, 16), QString());
    LblIntervalo->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    LblIntervalo->setAjustarLargura(false);
    RLBand3->adicionar<rel::Rotulo>(QRectF(valor - 60, 5, 50, 16), QStringLiteral("Total: "));
    RLTotal = RLBand3->adicionar<rel::Agregado>(QRectF(valor, 5, 100, 16), rel::Agregado::Funcao::Soma, lado.campoParcela("VALOR"), formato);
    RLTotal->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
}
