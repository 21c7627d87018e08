/*
 * Lists bank collection titles from REMESSA beside the rent receipts found for them, and settles
 * the receipts of liquidated titles that have none. Filtrar turns the controls into a
 * FiltroConferencia, TitulosConferencia turns that into one query, and Mostrar puts the result in
 * the grid, from where TituloAtual fills the lower part for the current row. m_titulos and the
 * grid share their row numbers, so the list is replaced first and Mostrar called right after.
 * QuitarTitulos settles title by title, each in its own transaction, then reads the list again
 * with m_filtro, the last filter that ran without refusal.
 */
#include "collection/UCobrancaConferencia.h"

#include "collection/BaixaManual.h"
#include "collection/ControlesTitulos.h"
#include "collection/NossoNumero.h"
#include "collection/QuitacaoTitulos.h"
#include "collection/UApropriaRetornoCritica.h"
#include "common/data/SituacaoTitulo.h"
#include "common/library/EsperaTrava.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "receipts/QuitacaoRecibos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QString TituloCampos = QStringLiteral("Atenção (Preenchimento de Campos)");
const QString TituloQuitacao = QStringLiteral("Atenção (Quitação)");

// The position of a row is the index of CBExibir and of FiltroConferencia::exibir. A null second
// column adds no condition on RM_SITUACAO: 0 lists every situation, while 11 gets a condition of
// its own on RM_REMESSANOME. Row 12 selects LIQUIDADO in the query and is narrowed by pendente()
// after reading. Since 11 and 12 are used as plain numbers in the code, a row added or removed
// before them would change what those numbers select.
const char *const Situacoes[][2] = {
    {"Todos", nullptr},           {"Ativos", "ATIVO"},
    {"Liquidados", "LIQUIDADO"},  {"Baixados", "BAIXADO"},
    {"Baixados Manualmente", "BAIXADOMAN"}, {"Confirmado", "CONFIRMADO"},
    {"Recusado", "RECUSADO"},     {"Protestado", "PROTESTADO"},
    {"Em Cartório", "EMCARTORIO"}, {"Retirado Cartório", "RETCARTORI"},
    {"Protestado", "PROTESTADO"}, {"Não Enviados", nullptr},
    {"Liquidados e Não Quitados", "LIQUIDADO"},
};

QLineEdit *CampoData(QWidget *dono)
{
    auto *e = new QLineEdit(dono);
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setText(TextoData(Relogio::Hoje()));
    return e;
}

} // namespace

// Builds the where clause from the filled filters and binds their values by name, so typed text
// does not enter the SQL itself. The title's own receipt comes from a subselect, while the rent's
// receipt takes a further lookup per row. Throws std::invalid_argument for a rental that is not a
// number.
QList<TituloConferencia> TitulosConferencia(const QSqlDatabase &db, const FiltroConferencia &f)
{
    QStringList condicoes;
    QVariantMap valores;
    // An our-number overrides the rest: rental, situation and interval are ignored even if filled
    // in. Both sides are brought to key form, the column by ChaveNossoNumeroSql and the typed text
    // by ChaveNossoNumero, so keys are compared and not raw texts.
    if (!f.nossoNumero.trimmed().isEmpty()) {
        condicoes << ChaveNossoNumeroSql(QStringLiteral("RM.RM_NOSSONUMERO")) + QStringLiteral(" = :PCHAVE");
        valores.insert(QStringLiteral("PCHAVE"), ChaveNossoNumero(f.nossoNumero.trimmed()));
    } else {
        if (!f.locacao.trimmed().isEmpty()) {
            bool ok = false;
            const int locacao = f.locacao.trimmed().toInt(&ok);
            if (!ok)
                throw std::invalid_argument("locação");
            condicoes << QStringLiteral("RM.RM_LOCACAO = :PLOCACAO");
            valores.insert(QStringLiteral("PLOCACAO"), locacao);
        }
        // Index 11 means titles whose remittance name is empty; coalesce makes null count as empty
        // too. Other indexes take the situation from the table, and the bounds test keeps -1, a
        // combo without selection, or an index past the end from reading outside it.
        if (f.exibir == 11)
            condicoes << QStringLiteral("coalesce(RM.RM_REMESSANOME, '') = ''");
        else if (f.exibir > 0 && f.exibir < int(std::size(Situacoes)) && Situacoes[f.exibir][1]) {
            condicoes << QStringLiteral("RM.RM_SITUACAO = :PSITUACAO");
            valores.insert(QStringLiteral("PSITUACAO"), QString::fromLatin1(Situacoes[f.exibir][1]));
        }
        // The interval is 1-based because 0 stands for no interval, so 3 picks colunas[2], the
        // payment date. between includes both ends, so equal dates ask for a single day.
        if (f.intervalo >= 1 && f.intervalo <= 3) {
            const char *colunas[] = {"RM.RM_DOCUMENTODATA", "RM.RM_DATAVENCIMENTO", "RM.RM_DATAPGTO"};
            condicoes << QStringLiteral("%1 between :PDE and :PATE").arg(QLatin1String(colunas[f.intervalo - 1]));
            valores.insert(QStringLiteral("PDE"), f.de);
            valores.insert(QStringLiteral("PATE"), f.ate);
        }
    }
    SqlQuery q(db);
    // The three texts go in with one arg call, which replaces the markers in a single pass and
    // does not search the inserted text again. The key in %2 serves both the match and the
    // ordering. A receipt must also have the title's rental, and first 1 keeps the subselect to
    // one row if several match.
    q.setSql(QStringLiteral("select RM.RM_CONTA, RM.RM_NOSSONUMERO, RM.RM_SITUACAO, RM.RM_ORIGEM, RM.RM_LOCACAO, RM.RM_MESREF, RM.RM_SACADONOME, "
                            "RM.RM_DATAVENCIMENTO, RM.RM_DATAPGTO, RM.RM_VALORPAGO, RM.RM_DOCUMENTOVALOR, RM.RM_DOCUMENTONUMERO, "
                            "(select first 1 RL.RL_CODIGO from RECIBLOC RL where %1 = %2 and RL.RL_LOCACAO = RM.RM_LOCACAO) as CODIGORECIBO "
                            "from REMESSA RM %3 order by RM.RM_CONTA, %2")
                 .arg(ChaveNossoNumeroSql(QStringLiteral("RL.RL_NOSSONUMERO")), ChaveNossoNumeroSql(QStringLiteral("RM.RM_NOSSONUMERO")),
                      condicoes.isEmpty() ? QString() : QStringLiteral("where ") + condicoes.join(QStringLiteral(" and "))));
    for (auto v = valores.cbegin(); v != valores.cend(); ++v)
        q.setParam(v.key(), v.value());
    QList<TituloConferencia> titulos;
    for (q.open(); !q.eof(); q.next()) {
        TituloConferencia t;
        t.chave = {q.asInteger(QStringLiteral("RM_CONTA")), q.asString(QStringLiteral("RM_NOSSONUMERO")).trimmed()};
        t.situacao = q.asString(QStringLiteral("RM_SITUACAO")).trimmed();
        t.origem = q.asString(QStringLiteral("RM_ORIGEM")).trimmed();
        t.locacao = q.asInteger(QStringLiteral("RM_LOCACAO"));
        t.mesRef = q.asString(QStringLiteral("RM_MESREF")).trimmed();
        t.sacado = q.asString(QStringLiteral("RM_SACADONOME")).trimmed();
        t.vencimento = q.asDate(QStringLiteral("RM_DATAVENCIMENTO"));
        t.pagamento = q.asDate(QStringLiteral("RM_DATAPGTO"));
        t.valor = q.value(QStringLiteral("RM_VALORPAGO")).isNull() ? q.asCurrency(QStringLiteral("RM_DOCUMENTOVALOR"))
                                                                   : q.asCurrency(QStringLiteral("RM_VALORPAGO"));
        t.codigoRecibo = q.asInteger(QStringLiteral("CODIGORECIBO"));
        // Receivable titles name no rental and month: never a rent receipt.
        if (const auto doc = LerNumeroDocumentoTitulo(q.asString(QStringLiteral("RM_DOCUMENTONUMERO"))))
            t.recibo = ReciboLocatarioDoAluguel(db, doc->locacao, doc->mes + u'/' + doc->ano).value_or(0);
        // Being pending depends on the rent's receipt, known only after the lookup above, so this
        // part of the filter cannot be in the query. It is skipped when an our-number was given:
        // that title is listed whether pending or not.
        if (f.nossoNumero.trimmed().isEmpty() && f.exibir == 12 && !t.pendente())
            continue;
        titulos << t;
    }
    return titulos;
}

// Builds the window and runs the first filter at the end, when the controls that Mostrar and
// TituloAtual use exist. The starting choices are index 12, payment date and today in both dates,
// so the first list holds the pending titles paid today.
TFrm_CobrancaConferencia::TFrm_CobrancaConferencia(QWidget *dono, const QSqlDatabase &db)
    : QDialog(dono), m_db(db)
{
    setObjectName(QStringLiteral("TFrm_CobrancaConferencia"));
    setWindowTitle(QStringLiteral("Velquora - Cobrança Bancária - Conferência de Quitações"));
    resize(1150, 650);
    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(QStringLiteral("Conferência de Quitações"), this);
    QFont grande = cabecalho->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    cabecalho->setFont(grande);
    layout->addWidget(cabecalho);

    auto *exibir = new QGroupBox(QStringLiteral("Exibir"), this);
    auto *filtros = new QGridLayout(exibir);
    CBExibir = new QComboBox(exibir);
    for (const auto &s : Situacoes)
        CBExibir->addItem(QString::fromUtf8(s[0]));
    CBExibir->setCurrentIndex(12);
    EdtNossoNumero = new QLineEdit(exibir);
    EdtLocacao = new QLineEdit(exibir);
    CBIntervalo = new QComboBox(exibir);
    CBIntervalo->addItems({QStringLiteral("Todos"), QStringLiteral("Data Emissão"), QStringLiteral("Data Vencimento"), QStringLiteral("Data Recebimento")});
    CBIntervalo->setCurrentIndex(3);
    EdtDataIni = CampoData(exibir);
    EdtDataFim = CampoData(exibir);
    BtnPesquisa = new QPushButton(QStringLiteral("Filtrar"), exibir);
    const QList<std::pair<QString, QWidget *>> campos{{QStringLiteral("Situação"), CBExibir},     {QStringLiteral("Nosso Número"), EdtNossoNumero},
                                                      {QStringLiteral("Locação"), EdtLocacao},     {QStringLiteral("Intervalo"), CBIntervalo},
                                                      {QStringLiteral("De"), EdtDataIni},          {QStringLiteral("Até"), EdtDataFim}};
    int coluna = 0;
    for (const auto &[rotulo, campo] : campos) {
        filtros->addWidget(new QLabel(rotulo, exibir), 0, coluna);
        filtros->addWidget(campo, 1, coluna++);
    }
    filtros->addWidget(BtnPesquisa, 1, coluna);
    layout->addWidget(exibir);

    GridLista = GradeTitulos(this, {QStringLiteral("Conta"), QStringLiteral("Situação"), QStringLiteral("Locação"), QStringLiteral("Mes Ref"),
                             QStringLiteral("Sacado"), QStringLiteral("Vencimento"), QStringLiteral("Pagamento"), QStringLiteral("Valor"),
                             QStringLiteral("Nosso Número"), QStringLiteral("Recibo"), QStringLiteral("Recibo 2")});
    GridLista->setObjectName(QStringLiteral("GridLista"));
    layout->addWidget(GridLista, 3);
    LblReg = new QLabel(this);
    layout->addWidget(LblReg);

    LblRecibo = new QLabel(this);
    GridRecibo = GradeTitulos(this, {QStringLiteral("Descrição"), QStringLiteral("Mes/Ref"), QStringLiteral("Valor"), QStringLiteral("Vencimento"),
                              QStringLiteral("Valor Pago")});
    PnlNaoQuitado = new QLabel(this);
    PnlNaoQuitado->setAlignment(Qt::AlignCenter);
    PnlNaoQuitado->setAutoFillBackground(true);
    QFont negrito = PnlNaoQuitado->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    PnlNaoQuitado->setFont(negrito);
    layout->addWidget(LblRecibo);
    layout->addWidget(GridRecibo, 2);
    layout->addWidget(PnlNaoQuitado, 2);

    auto *botoes = new QHBoxLayout;
    BtnQuitar = new QPushButton(QStringLiteral("&Quitar Selecionado"), this);
    BtnQuitarTodos = new QPushButton(QStringLiteral("&Quitar Todos Pendentes"), this);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(BtnQuitar);
    botoes->addWidget(BtnQuitarTodos);
    botoes->addStretch();
    botoes->addWidget(BtnFechar);
    layout->addLayout(botoes);

    connect(BtnPesquisa, &QPushButton::clicked, this, &TFrm_CobrancaConferencia::Filtrar);
    for (QLineEdit *e : {EdtNossoNumero, EdtLocacao, EdtDataIni, EdtDataFim})
        connect(e, &QLineEdit::returnPressed, this, &TFrm_CobrancaConferencia::Filtrar);
    // Moving through the list refreshes the receipt part. Mostrar can trigger this too while it
    // resizes the grid, which is why TituloAtual checks the row against m_titulos.
    connect(GridLista, &QTableWidget::currentCellChanged, this, &TFrm_CobrancaConferencia::TituloAtual);
    connect(BtnQuitar, &QPushButton::clicked, this, [this] { QuitarTitulos(false); });
    connect(BtnQuitarTodos, &QPushButton::clicked, this, [this] { QuitarTitulos(true); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    Filtrar();
}

// Enter in a filter runs it (the line edits say so themselves); Esc closes.
void TFrm_CobrancaConferencia::keyPressEvent(QKeyEvent *evento)
{
    // Combo boxes have no returnPressed signal, so Enter is caught here for them. Returning
    // without the base class keeps QDialog from also pressing its default button.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && (CBExibir->hasFocus() || CBIntervalo->hasFocus())) {
        Filtrar();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Reads the controls into a local filter and stores it in m_filtro only after the query succeeded.
// A refused date or rental leaves list, grid and m_filtro as they were, so a later QuitarTitulos
// repeats the filter that made the visible list and not half-edited fields.
void TFrm_CobrancaConferencia::Filtrar()
{
    FiltroConferencia f;
    f.exibir = CBExibir->currentIndex();
    f.nossoNumero = EdtNossoNumero->text();
    f.locacao = EdtLocacao->text();
    f.intervalo = CBIntervalo->currentIndex();
    if (f.nossoNumero.trimmed().isEmpty() && f.intervalo > 0) {
        f.de = QDate::fromString(EdtDataIni->text(), QStringLiteral("dd/MM/yyyy"));
        f.ate = QDate::fromString(EdtDataFim->text(), QStringLiteral("dd/MM/yyyy"));
        if (!f.de.isValid() || !f.ate.isValid()) {
            Dialogos::MessageBox(QStringLiteral("Data Inválida, por favor, verifique os campos e informe-os corretamente."), TituloCampos,
                                 Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
            return;
        }
    }
    try {
        m_titulos = TitulosConferencia(m_db, f);
    } catch (const std::invalid_argument &) {
        Dialogos::MessageBox(QStringLiteral("Por favor, verifique os campos e informe-os corretamente."), TituloCampos,
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    m_filtro = f;
    Mostrar();
}

// Fills the grid from m_titulos and chooses the current row: the title in manter if it is still
// listed, otherwise the first. A title settled under filter 12 is no longer pending and drops out,
// so the selection then goes to row 0.
void TFrm_CobrancaConferencia::Mostrar(const std::optional<ChaveTitulo> &manter)
{
    GridLista->setRowCount(int(m_titulos.size()));
    int atual = 0;
    for (int i = 0; i < m_titulos.size(); ++i) {
        const TituloConferencia &t = m_titulos.at(i);
        if (manter && t.chave.conta == manter->conta && t.chave.nossoNumero == manter->nossoNumero)
            atual = i;
        const QStringList textos{QString::number(t.chave.conta), t.situacao, t.locacao ? QString::number(t.locacao) : QString(), t.mesRef,
                                 t.sacado, TextoData(t.vencimento), TextoData(t.pagamento), t.valor.toBr(), t.chave.nossoNumero,
                                 t.recibo ? QString::number(t.recibo) : QString(), t.codigoRecibo ? QString::number(t.codigoRecibo) : QString()};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos.at(c));
            item->setForeground(t.recibo == 0 && t.codigoRecibo == 0 ? Qt::red : Qt::blue);
            GridLista->setItem(i, c, item);
        }
    }
    GridLista->resizeColumnsToContents();
    const qsizetype n = m_titulos.size();
    LblReg->setText(n == 0 ? QStringLiteral("Nenhum registro listado")
                    : n == 1 ? QStringLiteral(" 1 registro listado")
                             : QStringLiteral("%1 registros listados").arg(n));
    if (n > 0)
        GridLista->setCurrentCell(atual, 0);
    // Called directly as well, since setCurrentCell emits currentCellChanged only if the cell
    // changes: after a new query row 0 may already be current while it now holds another title.
    TituloAtual();
}

void TFrm_CobrancaConferencia::TituloAtual()
{
    GridRecibo->setRowCount(0);
    LblRecibo->clear();
    const int linha = GridLista->currentRow();
    if (linha < 0 || linha >= m_titulos.size()) {
        BtnQuitar->setEnabled(false);
        PnlNaoQuitado->hide();
        GridRecibo->show();
        return;
    }
    const TituloConferencia &t = m_titulos.at(linha);
    // The title's own receipt goes before the rent's. With codigoRecibo 0 and recibo 57, receipt
    // 57 is shown; with both 0 the panel takes the grid's place.
    const int recibo = t.codigoRecibo ? t.codigoRecibo : t.recibo;
    BtnQuitar->setEnabled(t.pendente());
    PnlNaoQuitado->setVisible(recibo == 0);
    GridRecibo->setVisible(recibo != 0);
    if (recibo == 0) {
        // Starts from the dialog's palette each time, so the red of a liquidated title does not
        // remain when the next title only lacks a receipt.
        QPalette cores = palette();
        if (t.situacao == u"LIQUIDADO") {
            PnlNaoQuitado->setText(QStringLiteral("Título Liquidado, porém o recibo não foi quitado, proceda a quitação do recibo."));
            cores.setColor(QPalette::Window, Qt::red);
            cores.setColor(QPalette::WindowText, Qt::white);
        } else {
            PnlNaoQuitado->setText(QStringLiteral("Não existe recibo para este título."));
        }
        PnlNaoQuitado->setPalette(cores);
        return;
    }
    SqlQuery c(m_db);
    c.setSql(QStringLiteral("select RL_CODIGO, RL_MESREF, RL_DATAPGTO, RL_VALORPAGO from RECIBLOC where RL_CODIGO = :P"));
    c.setParam(QStringLiteral("P"), recibo);
    c.open();
    if (!c.eof())
        LblRecibo->setText(QStringLiteral("Recibo: %1    Mês/Ref: %2    Pagamento: %3    Valor Pago: %4")
                               .arg(c.asInteger(QStringLiteral("RL_CODIGO")))
                               .arg(c.asString(QStringLiteral("RL_MESREF")), TextoData(c.asDate(QStringLiteral("RL_DATAPGTO"))),
                                    c.asCurrency(QStringLiteral("RL_VALORPAGO")).toBr()));
    SqlQuery l(m_db);
    l.setSql(QStringLiteral("select DRL_DESCRICAO, DRL_MESREF, DRL_VALOR, DRL_VENCIMENTO, DRL_VALORPAGO from DRELOC where DRL_RECIBO = :P order by DRL_ITEM"));
    l.setParam(QStringLiteral("P"), recibo);
    int i = 0;
    for (l.open(); !l.eof(); l.next(), ++i) {
        GridRecibo->setRowCount(i + 1);
        const QStringList textos{l.asString(QStringLiteral("DRL_DESCRICAO")), l.asString(QStringLiteral("DRL_MESREF")),
                                 l.asCurrency(QStringLiteral("DRL_VALOR")).toBr(), TextoData(l.asDate(QStringLiteral("DRL_VENCIMENTO"))),
                                 l.asCurrency(QStringLiteral("DRL_VALORPAGO")).toBr()};
        for (int k = 0; k < textos.size(); ++k)
            GridRecibo->setItem(i, k, new QTableWidgetItem(textos.at(k)));
    }
}

// Collects the keys of the pending titles, settles them one after another, reads the list again
// and shows the gathered critics. The keys are copied out of m_titulos because that list is
// replaced at the end, while the key of a single title is still needed to select it again.
void TFrm_CobrancaConferencia::QuitarTitulos(bool todos)
{
    if (!PodeAlterarTitulos())
        return;
    QList<ChaveTitulo> chaves;
    const int linha = GridLista->currentRow();
    if (!todos && linha >= 0 && linha < m_titulos.size() && m_titulos.at(linha).pendente())
        chaves << m_titulos.at(linha).chave;
    if (todos)
        for (const TituloConferencia &t : m_titulos)
            if (t.pendente())
                chaves << t.chave;
    if (chaves.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Não foi encontrado nenhum título com pendência de quitação."), TituloQuitacao,
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    QStringList criticas;
    for (const ChaveTitulo &chave : chaves) {
        ResultadoQuitacaoTitulo r;
        // Up to three attempts per title: a conflict on the first or second starts over with a new
        // transaction, while any other database error or a third conflict ends as
        // RecusaQuitacao::Banco. The break at the end leaves the loop after a result or a final
        // error.
        for (int tentativa = 1;; ++tentativa) {
            try {
                Transacao transacao(m_db, EsperaTrava());
                // The list may be old by now, so the title's state is read again inside the
                // transaction that settles it, and a title whose situation no longer permits it is
                // refused here without a commit. A title not found skips this test and is left to
                // QuitarReciboDoTitulo.
                const std::optional<EstadoTitulo> estado = LerEstadoTitulo(m_db, chave);
                if (estado
                    && DecidirMovimentoTitulo(estado->situacao.toString(), estado->baixaManual.toString(), MovimentoTitulo::ReciboDoLiquidado)
                           != DecisaoTitulo::Permitido) {
                    r.recusa = RecusaQuitacao::JaQuitado;
                    r.mensagem = QStringLiteral("O título \"%1\" está na situação %2: seu recibo não é quitado pela conferência.")
                                     .arg(chave.nossoNumero, estado->situacao.toString().trimmed());
                    break;
                }
                r = QuitarReciboDoTitulo(m_db, chave);
                transacao.commit();
            } catch (const ErroBanco &e) {
                if (e.conflito() && tentativa < 3)
                    continue;
                r.recusa = RecusaQuitacao::Banco;
                r.mensagem = e.mensagem();
            }
            break;
        }
        criticas << r.criticas;
        // A database error ends the whole run, other refusals only their title. If the third of
        // five fails this way, the first two keep their own commits and the last two are not
        // tried.
        if (r.recusa == RecusaQuitacao::Banco) {
            Dialogos::MessageBox(r.mensagem + QStringLiteral("\r\n\r\nA quitação parou no título \"%1\".").arg(chave.nossoNumero),
                                 QStringLiteral("Erro (Gravar)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            break;
        }
        // Refusals without critic of their own (settled meanwhile, another workstation) are listed with the critics.
        if (!r.quitado() && r.criticas.isEmpty())
            criticas << r.mensagem << QString(65, u'-');
    }
    // Read again because the settlement changes the receipts the grid shows. In single mode chaves
    // holds exactly one key, as the empty case has returned above, and that title stays selected
    // if it is still listed.
    m_titulos = TitulosConferencia(m_db, m_filtro);
    Mostrar(todos ? std::nullopt : std::optional<ChaveTitulo>(chaves.first()));
    if (criticas.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Quitação processada com sucesso."), TituloQuitacao, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    Dialogos::MessageBox(QStringLiteral("Processo de quitação com pendências. Por favor verifique."), TituloQuitacao,
                         Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    MostrarCriticas(this, criticas);
}
