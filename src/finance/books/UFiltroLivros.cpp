/*
 * Asks for the period, branch and account or cost centre of a cash or bank book and prints it. One
 * window class serves both books, building only the controls its book needs. On printing, the
 * choices become a single ledger filter that narrows the report query and also goes into the
 * balance reading, so lines and totals cover the same selection. The report class then lays out
 * bands over the open data set. That data set belongs to the report module, so its original SQL is
 * put back once the report has been issued or has failed.
 */
#include "finance/books/UFiltroLivros.h"

#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/forms/UCad_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "entries/ApoioRelatoriosLancamentos.h"
#include "ledger/ContasBancarias.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Used to fill the date edits, to read them back and to print the dates, so it must agree with the
// edits' input mask.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// Returns the same pointer with its own type, so a control can be created, named and assigned in
// one expression.
template<class W>
W *Nomeado(W *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

} // namespace

// The base gets the query and the data set of the chosen book, both owned by the report module.
// The cast gives the two branches of the last conditional one common pointer type.
TFrm_FiltroLivro::TFrm_FiltroLivro(QWidget *owner, TDMReport &dmReport, Razao::Livro livro)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"),
                     livro == Razao::Livro::Caixa ? &dmReport.cds_caixa.dst() : &dmReport.cds_contacorrente.dst(),
                     livro == Razao::Livro::Caixa ? static_cast<ds::DataSet *>(&dmReport.cds_caixa) : &dmReport.cds_contacorrente)
    , m_dmReport(dmReport)
    , m_livro(livro)
{
    setObjectName(caixa() ? QStringLiteral("Frm_FiltroLivroCaixa") : QStringLiteral("Frm_FiltroContaCorrente"));
    setWindowTitle(caixa() ? QStringLiteral("Livro Caixa") : QStringLiteral("Conta Corrente Bancária"));
    LblTitulo->setText(caixa() ? QStringLiteral("Livro Caixa") : QStringLiteral("Conta Corrente"));
    LBOrdem = caixa() ? QStringList{QStringLiteral("CX_VALOR"), QStringLiteral("CX_DATA")}
                      : QStringList{QStringLiteral("CC_VALOR"), QStringLiteral("CC_DATA")};
    // The base's order choice and name range are not used here.
    RGOrdem.at(0)->parentWidget()->hide();
    // Hiding the parent takes the whole group away, captions included.
    EdtnomeIni->parentWidget()->hide();
    btnFiltrar->hide();

    auto *corpo = new QWidget(this);
    auto *f = new QFormLayout(corpo);
    const QString hoje = Relogio::Hoje().toString(FormatoData);
    EdtDataInicial = Nomeado(new QLineEdit(hoje, corpo), "EdtDataInicial");
    EdtDataFinal = Nomeado(new QLineEdit(hoje, corpo), "EdtDataFinal");
    for (QLineEdit *e : {EdtDataInicial, EdtDataFinal})
        e->setInputMask(QStringLiteral("99/99/9999;_"));
    auto *intervalo = new QHBoxLayout;
    intervalo->addWidget(new QLabel(QStringLiteral("Data Inicial"), corpo));
    intervalo->addWidget(EdtDataInicial);
    intervalo->addWidget(new QLabel(QStringLiteral("Data Final"), corpo));
    intervalo->addWidget(EdtDataFinal);
    f->addRow(QStringLiteral(" Intervalo "), intervalo);

    cbAgencia = Nomeado(new QComboBox(corpo), "cbAgencia");
    PreencherAgencias(cbAgencia);
    const QString agenciaUsuario = DireitosUsuario::Flag(QStringLiteral("US_AGENCIA")).trimmed();
    int item = 0;
    // Branches start at entry 2: entry 0 stands for all of them and entry 1 for lines without a
    // branch, as the printing code reads them. A user's branch found at entry 4, for example,
    // selects 4 and locks the box, while a user with no branch stays on 0 with the box open.
    for (int i = 2; i < cbAgencia->count() && !agenciaUsuario.isEmpty(); ++i)
        if (CodigoAgencia(cbAgencia->itemText(i)) == agenciaUsuario)
            item = i;
    cbAgencia->setCurrentIndex(item);
    cbAgencia->setEnabled(item < 2);
    cbGerente = Nomeado(new QCheckBox(QStringLiteral("Permissões Gerenciais"), corpo), "cbGerente");
    // Only a notice: it is ticked and disabled so that it cannot be changed, and shown just to
    // users whose flag is "S".
    cbGerente->setChecked(true);
    cbGerente->setEnabled(false);
    cbGerente->setStyleSheet(QStringLiteral("color: red;"));
    cbGerente->setVisible(DireitosUsuario::Flag(QStringLiteral("US_GERENTE_AGENCIA")) == u"S");
    auto *agencia = new QHBoxLayout;
    agencia->addWidget(cbAgencia, 1);
    agencia->addWidget(cbGerente);
    f->addRow(QStringLiteral(" Agência"), agencia);

    if (caixa()) {
        ChkCentro = Nomeado(new QCheckBox(QStringLiteral("Centro De Custos"), corpo), "ChkCentro");
        RbTodos = Nomeado(new QRadioButton(QStringLiteral("&Todos"), corpo), "RbTodos");
        RbSelecionado = Nomeado(new QRadioButton(QStringLiteral("&Selecionado"), corpo), "RbSelecionado");
        RbTodos->setChecked(true);
        EdtCentro = Nomeado(new QLineEdit(corpo), "EdtCentro");
        auto *centro = new QHBoxLayout;
        for (QWidget *w : {static_cast<QWidget *>(ChkCentro), static_cast<QWidget *>(RbTodos), static_cast<QWidget *>(RbSelecionado),
                           static_cast<QWidget *>(EdtCentro)})
            centro->addWidget(w);
        f->addRow(centro);
        // Moving from one radio button to the other toggles both, so the handler runs twice. That
        // does no harm, as it only recomputes states.
        for (QAbstractButton *b : {static_cast<QAbstractButton *>(ChkCentro), static_cast<QAbstractButton *>(RbTodos),
                                   static_cast<QAbstractButton *>(RbSelecionado)})
            connect(b, &QAbstractButton::toggled, this, &TFrm_FiltroLivro::habilitarCentro);
        // The default radio button was ticked before the signals were connected, so the first
        // state has to be set by hand.
        habilitarCentro();
    } else {
        cbContas = Nomeado(new QComboBox(corpo), "cbContas");
        f->addRow(QStringLiteral("Contas Bancárias"), cbContas);
        // Connected after the branch has been preselected, so the first filling comes from the
        // direct call below and later ones from the user's changes.
        connect(cbAgencia, &QComboBox::currentIndexChanged, this, &TFrm_FiltroLivro::preencherContas);
        preencherContas();
    }
    if (auto *l = qobject_cast<QBoxLayout *>(layout()))
        l->insertWidget(2, corpo);
    setFixedSize(560, caixa() ? 270 : 250);
}

// Derives all three states from the current ticks, so it can be called in any order. The centre's
// edit needs both the cost-centre box and the "selected" button.
void TFrm_FiltroLivro::habilitarCentro()
{
    RbTodos->setEnabled(ChkCentro->isChecked());
    RbSelecionado->setEnabled(ChkCentro->isChecked());
    EdtCentro->setEnabled(ChkCentro->isChecked() && RbSelecionado->isChecked());
}

// Rebuilds the account list for the chosen branch. Any earlier account choice is dropped and the
// list goes back to "TODAS...".
void TFrm_FiltroLivro::preencherContas()
{
    cbContas->clear();
    // Entry 0 carries no code; printing takes an account only from an index above 0.
    cbContas->addItem(QStringLiteral("TODAS..."));
    const int i = cbAgencia->currentIndex();
    const int agencia = cbAgencia->currentData().toInt();
    try {
        for (const Razao::ContaBancaria &c : Razao::ContasBancarias(m_dmReport.DM.SQLConnect())) {
            // Entry 1 keeps the accounts without a branch and a real branch keeps only its own;
            // entry 0 skips nothing. With branch 3 chosen, an account of branch 5 and one with a
            // null branch are both passed over. Null is tested before the conversion so that it is
            // not compared as a number.
            if ((i == 1 && !c.agencia.isNull()) || (i >= 2 && (c.agencia.isNull() || c.agencia.toInt() != agencia)))
                continue;
            cbContas->addItem(c.entrada(), c.codigo);
        }
    } catch (...) {
        // A failed reading is reported here and the window stays usable, with "TODAS..." and
        // whatever was added before the failure.
        TratarErro(std::current_exception());
    }
    cbContas->setCurrentIndex(0);
}

// Works in a fixed order: check the input, build the filter, count the period's lines, swap the
// query's SQL, read the balances, issue the report, restore. Each way out clears the preview flag,
// so a preview request does not carry over to the next printing.
void TFrm_FiltroLivro::BtnImprimirClick()
{
    // An earlier refused attempt may have left this true.
    RelatorioCancelado = false;
    const bool comCentro = caixa() && ChkCentro->isChecked();
    const bool centroEscolhido = comCentro && RbSelecionado->isChecked();
    if (centroEscolhido && EdtCentro->text().trimmed().isEmpty()) {
        // The window stays open for the centre to be given.
        Dialogos::MessageDlg(QStringLiteral("Por favor, informe um centro de custo ou marque todos."), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        RelatorioCancelado = true;
        PreVisualizar = false;
        return;
    }
    const QDate inicio = QDate::fromString(EdtDataInicial->text(), FormatoData);
    const QDate fim = QDate::fromString(EdtDataFinal->text(), FormatoData);
    // Stays true when no single centre is asked for, so the check below then concerns the dates
    // alone. Text such as "12a" turns it false, and the centre's message then takes precedence
    // over the one for the dates.
    bool numero = true;
    const int centro = centroEscolhido ? EdtCentro->text().trimmed().toInt(&numero) : 0;
    if (!inicio.isValid() || !fim.isValid() || !numero) {
        Dialogos::MessageDlg(numero ? QStringLiteral("Data inválida, proceda a correção.") : QStringLiteral("Centro de custo inválido."),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        RelatorioCancelado = true;
        PreVisualizar = false;
        return;
    }
    // Entry 0 of the branch box leaves the filter's branch at its default, which means all.
    Razao::FiltroSaldos filtro;
    const int i = cbAgencia->currentIndex();
    if (i == 1) {
        filtro.agencia = Razao::FiltroSaldos::Agencia::Sem;
    } else if (i >= 2) {
        filtro.agencia = Razao::FiltroSaldos::Agencia::Uma;
        filtro.codigoAgencia = cbAgencia->currentData().toInt();
    }
    // The account box is created only for the bank book, hence the pointer test.
    if (cbContas && cbContas->currentIndex() > 0)
        filtro.conta = cbContas->currentData().toInt();
    if (centroEscolhido)
        filtro.centroDeCustos = centro;

    const QString prefixo = caixa() ? QStringLiteral("CX.CX_") : QStringLiteral("CC.CC_");
    // Both places take the prefix, giving for the cash book "CX.CX_DATA >= :PDATAINI and
    // CX.CX_DATA <= :PDATAFIM". Both end dates are included.
    const QString periodo = QStringLiteral("%1DATA >= :PDATAINI and %1DATA <= :PDATAFIM").arg(prefixo);
    SqlQuery &q = caixa() ? m_dmReport.cds_caixa.dst() : m_dmReport.cds_contacorrente.dst();
    ds::DataSet &linhas = *dados();
    // Rows and query are closed before the text is replaced. Without this, the next user of the
    // module's query would inherit this report's conditions.
    const auto restaurar = [&] {
        linhas.close();
        q.close();
        q.setSql(SQLOriginal);
        PreVisualizar = false;
    };
    try {
        // The period alone decides whether there is a report.
        SqlQuery conta(m_dmReport.DM.SQLConnect());
        // The original query is wrapped as L, so its columns are named without their table alias,
        // as in L.CX_DATA. The arg call binds to the last literal alone and leaves any percent
        // sign in the original SQL untouched.
        conta.setSql(QStringLiteral("select count(*) from (") + SQLOriginal + QStringLiteral(") L where L.%1DATA >= :PDATAINI and L.%1DATA <= :PDATAFIM")
                                                                                  .arg(caixa() ? QStringLiteral("CX_") : QStringLiteral("CC_")));
        conta.setParam(QStringLiteral("PDATAINI"), inicio);
        conta.setParam(QStringLiteral("PDATAFIM"), fim);
        conta.open();
        // Returns without restoring, because the report's own query has not been touched yet. A
        // period that has lines, none of them matching the narrower filter, passes this test and
        // still prints its balances.
        if (conta.value(0).toInt() == 0) {
            Dialogos::MessageBox(QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia."),
                                 QStringLiteral("Atenção (Filtro)"), Dialogos::MB_ICONERROR);
            RelatorioCancelado = true;
            PreVisualizar = false;
            return;
        }
        // The alias must be the one the original SQL gives the book's table, since the conditions
        // are added inside that query.
        const Razao::CondicaoFiltro estreito = Razao::CondicaoDoFiltro(m_livro, filtro, caixa() ? QStringLiteral("CX.") : QStringLiteral("CC."));
        linhas.close();
        q.close();
        // The period condition is always present and the filter's own are joined to it only when
        // there are some. Ordering by date and then by sequence keeps the lines of one day in
        // their book order.
        q.setSql(ControleCadastro::ComCondicao(SQLOriginal, estreito.condicoes.isEmpty() ? periodo : periodo + QStringLiteral(" and ") + estreito.sql())
                 + QStringLiteral(" order by %1DATA, %1SEQ").arg(prefixo));
        q.setParam(QStringLiteral("PDATAINI"), inicio);
        q.setParam(QStringLiteral("PDATAFIM"), fim);
        // The filter's conditions bring their own parameter names and values, which are bound
        // after the new SQL is set.
        for (const auto &[nome, valor] : estreito.parametros)
            q.setParam(nome, valor);
        linhas.open();
        // Takes the same dates and filter as the query above; changing only one of the two would
        // make the totals disagree with the printed lines.
        const Razao::Saldos saldos = Razao::LerSaldos(m_dmReport.DM.SQLConnect(), m_livro, inicio, fim, filtro);
        QString legenda;
        // Only a narrowed bank book gets this caption; otherwise it stays empty and the report
        // leaves its line out.
        if (!caixa() && (filtro.conta || filtro.agencia != Razao::FiltroSaldos::Agencia::Todas))
            legenda = cbAgencia->currentText() + QStringLiteral("  /  ") + cbContas->currentText();
        // The report reads the open data set while it prints, so it has to be issued before the
        // restoring below closes the rows.
        TFrm_RelLivro relatorio(this, m_dmReport.DM, linhas, m_livro, comCentro, saldos, legenda);
        relatorio.SetTitulo(caixa() ? QStringLiteral("Livro Caixa") : QStringLiteral("Conta Corrente"));
        relatorio.LblDescr->setTexto(QStringLiteral("Intervalo: De ") + EdtDataInicial->text() + QStringLiteral(" a ") + EdtDataFinal->text());
        EmitirRelatorio(relatorio);
    } catch (...) {
        // The query is put back before the error is shown, so it is already in its original state
        // while the message is up.
        restaurar();
        TratarErro(std::current_exception());
        return;
    }
    restaurar();
}

// Builds the whole layout once; only the detail texts change from line to line. The data set is
// held by reference and must outlive the report.
TFrm_RelLivro::TFrm_RelLivro(QObject *owner, TDM &dm, ds::DataSet &linhas, Razao::Livro livro, bool comCentro,
                             const Razao::Saldos &saldos, const QString &legendaConta)
    : TFrm_RelPaiSimples(owner, dm)
{
    const bool caixa = livro == Razao::Livro::Caixa;
    const QString p = caixa ? QStringLiteral("CX_") : QStringLiteral("CC_");
    SetDados(linhas);
    // The caption takes one more 16-unit line, hence 52 instead of 36. The column titles end up at
    // y = 18 without it and at y = 34 with it.
    rel::Banda *cabecalho = Rep1.adicionarBanda(rel::TipoBanda::CabecalhoColunas, legendaConta.isEmpty() ? 36 : 52);
    qreal y = 2;
    if (!legendaConta.isEmpty()) {
        RotuloRelatorio(cabecalho, 0, y, 700, legendaConta, true);
        y += 16;
    }
    RotuloRelatorio(cabecalho, 0, y, 200, QStringLiteral("Saldo Inicial: ") + ValorRelatorio(saldos.saldoInicial()), true);
    y += 16;
    // Without the cost-centre column the others take its room.
    const qreal historico = comCentro ? 230 : 330;
    struct Coluna
    {
        QString titulo;
        qreal x, largura;
        bool valor;
    };
    // Entrada and Saída are placed from the history column's width. At 230 they start at 376 and
    // 458, and Saída ends at 538, clear of the cost centre at 560; at 330 they start at 476 and
    // 558.
    const QList<Coluna> colunas = {
        {QStringLiteral("Data"), 0, 60, false},
        {QStringLiteral("Documento"), 62, 80, false},
        {QStringLiteral("Histórico"), 144, historico, false},
        {QStringLiteral("Entrada"), 146 + historico, 80, true},
        {QStringLiteral("Saída"), 228 + historico, 80, true},
    };
    rel::Banda *detalhe = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 16);
    QList<rel::Rotulo *> celulas;
    // Title and detail cell share position and width. The cells are appended in column order, and
    // the printing callback addresses them by that index.
    for (const Coluna &c : colunas) {
        RotuloRelatorio(cabecalho, c.x, y, c.largura, c.titulo, true, c.valor);
        celulas << RotuloRelatorio(detalhe, c.x, 1, c.largura, {}, false, c.valor);
    }
    if (comCentro) {
        RotuloRelatorio(cabecalho, 560, y, 150, QStringLiteral("Centro de Custos"), true);
        celulas << RotuloRelatorio(detalhe, 560, 1, 150, {});
    }
    // Runs before each detail line is printed and copies the current record into the cells. The
    // list of cells and the prefix are captured by value, because the constructor's locals are
    // gone by then.
    detalhe->antesImprimir = [&linhas, celulas, p, comCentro](rel::Banda &, bool &) {
        const bool entrada = linhas.field(p + QStringLiteral("TIPO")).asString() == u"E";
        const QString valor = ValorRelatorio(linhas.field(p + QStringLiteral("VALOR")).asCurrency());
        celulas[0]->setTexto(linhas.field(p + QStringLiteral("DATA")).asDate().toString(FormatoData));
        celulas[1]->setTexto(linhas.field(p + QStringLiteral("DOCUMENTO")).asString());
        celulas[2]->setTexto(linhas.field(p + QStringLiteral("HISTORICO")).asString());
        // "E" puts the amount under Entrada and any other type puts it under Saída. The opposite
        // cell must be blanked, or it would keep the amount of an earlier line.
        celulas[3]->setTexto(entrada ? valor : QString());
        celulas[4]->setTexto(entrada ? QString() : valor);
        // The sixth cell exists only with the cost-centre column, so the index must not be used
        // without this test.
        if (comCentro)
            celulas[5]->setTexto(linhas.field(QStringLiteral("CC_DESCRICAO")).asString());
    };
    // Makes room for two lines, at 2 and 18. The figures come from the ledger's balances and are
    // not summed from the printed lines.
    RLBand3->setAltura(38);
    const qreal entradaX = colunas[3].x;
    RotuloRelatorio(RLBand3, entradaX - 80, 2, 78, QStringLiteral("Totais:"), true, true);
    RotuloRelatorio(RLBand3, entradaX, 2, 80, ValorRelatorio(saldos.entradasPeriodo), true, true);
    RotuloRelatorio(RLBand3, colunas[4].x, 2, 80, ValorRelatorio(saldos.saidasPeriodo), true, true);
    RotuloRelatorio(RLBand3, entradaX - 80, 18, 78, QStringLiteral("Saldo Final:"), true, true);
    // The final balance is a single figure and sits under Entrada, whatever its sign.
    RotuloRelatorio(RLBand3, entradaX, 18, 80, ValorRelatorio(saldos.saldoFinal()), true, true);
}
