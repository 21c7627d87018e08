/*
 * Builds the agreement that closes a contract: proposed amounts, then parcels for tenant and
 * owner, then their recording. The constructor reads the contract and fills the edits with the
 * proportional rent and the fine; from there on the edits are the source, and CalcularValores
 * turns them into the two totals kept as members. The generators put the parcels of those totals
 * into two in-memory datasets, whose rows the user may change in the grids. Saving copies the rows
 * into plain lists, compares them with fresh totals and hands them over in one call, so this
 * dialog records nothing before that step.
 */
#include "contracts/ciclo/uRescisaoLocacao.h"

#include "common/data/UDM.h"
#include "common/library/FuncoesData.h"
#include "contracts/ciclo/AcordoRescisao.h"
#include "contracts/ciclo/CalculoRescisao.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using ds::FieldType;

namespace {

const QString Descricao = QStringLiteral("Multa Rescisória");
// The critiques' height; entering the list enlarges it over the edits below.
constexpr int AlturaCriticas = 80;
constexpr int AlturaCriticasAberta = 400;

// The rent in force in the closing month: an adjustment dated after that
// month had not yet happened, so the earliest of them holds the rent before
// it; without one, the contract's present rent.
Currency aluguelNoMes(const QSqlDatabase &db, int locacao, const QDate &fim, Currency atual)
{
    if (!fim.isValid())
        return atual;
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 RJ_VALORANTERIOR from REAJUSTE where RJ_LOCACAO = :LOCACAO "
                            "and RJ_DATAREAJUSTE >= :MESSEGUINTE and RJ_VALORANTERIOR is not null "
                            "order by RJ_DATAREAJUSTE, RJ_CODIGO"));
    q.setParam(QStringLiteral("LOCACAO"), locacao);
    // Going to the first of the month before adding one keeps the day valid and carries December
    // into January. A closing on 20 May gives 1 June: of adjustments on 10 June and in June a year
    // later, the first row is the earlier one, and its previous value is the rent of May.
    q.setParam(QStringLiteral("MESSEGUINTE"), QDate(fim.year(), fim.month(), 1).addMonths(1));
    q.open();
    return q.eof() ? atual : q.asCurrency(QStringLiteral("RJ_VALORANTERIOR"));
}

// Takes a snapshot of the contract for the calculations. `valor` is the rent of the closing month
// and not plainly LO_VALOR, and the nullable settings stay optional so that a missing fine or term
// can be told from zero.
CalculoRescisao::Contrato contratoAtual(const QSqlDatabase &db, const ds::DataSet &lo)
{
    const auto inteiro = [&lo](const char *nome) -> std::optional<int> {
        const ds::Field &f = lo.field(QString::fromLatin1(nome));
        return f.isNull() ? std::nullopt : std::optional<int>(f.asInteger());
    };
    CalculoRescisao::Contrato c;
    c.codigo = lo.field(QStringLiteral("LO_CODIGO")).asInteger();
    c.inicioContrato = lo.field(QStringLiteral("LO_DATAINICIOCONTR")).asDate();
    c.fimLocacao = lo.field(QStringLiteral("LO_DATAFIMLOCACAO")).asDate();
    c.diaBase = lo.field(QStringLiteral("LO_DIABASE")).asInteger();
    c.valor = aluguelNoMes(db, c.codigo, c.fimLocacao, lo.field(QStringLiteral("LO_VALOR")).asCurrency());
    c.cobraMulta = lo.field(QStringLiteral("LO_RESCISAO_MULTA")).asString() == u"S";
    if (const ds::Field &multa = lo.field(QStringLiteral("LO_RESCISAOVALOR")); !multa.isNull())
        c.valorMulta = multa.asCurrency();
    c.mesesMinimo = inteiro("LO_RESCISAOQTDEMESESMINIMO");
    c.mesesContrato = inteiro("LO_QTDMESESCONTRATO");
    return c;
}

// The name is empty when the code matches no client, so a parcel row can still be built.
QString nomeCliente(const QSqlDatabase &db, const QVariant &codigo)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT CL_NOME FROM CLIENTES WHERE CL_CODIGO = :codigo"));
    q.setParam(QStringLiteral("codigo"), codigo);
    q.open();
    return q.eof() ? QString() : q.asString(QStringLiteral("CL_NOME"));
}

// A count typed into a parcels edit; a text that is no number resets it to 1.
int parcelas(QLineEdit *edit)
{
    bool ok = false;
    const int n = edit->text().trimmed().toInt(&ok);
    if (!ok)
        edit->setText(QStringLiteral("1"));
    return ok ? n : 1;
}

// Unreadable text counts as zero and stays in the edit, unlike a parcel count, which is rewritten.
Currency valor(QLineEdit *edit)
{
    return Currency::parseBr(edit->text()).value_or(Currency());
}

// A typed value: thousands points dropped, then read; a text that does not
// convert leaves the cell as it was.
void valorDigitado(ds::Field &f, const QString &texto)
{
    if (const auto v = Currency::parseBr(QString(texto).remove(u'.')))
        f.setValue(QVariant::fromValue(*v));
}

// Defines the columns in two passes: the definitions must be complete before createDataSet, and
// labels and visibility are then set on the created fields. A null label marks a column that holds
// data but is not visible.
void definirCampos(ds::MemDataSet &d, std::initializer_list<std::tuple<const char *, FieldType, int, bool, const char *>> campos)
{
    for (const auto &[nome, tipo, tamanho, obrigatorio, rotulo] : campos)
        d.addFieldDef(QString::fromLatin1(nome), tipo, tamanho, obrigatorio);
    d.createDataSet();
    for (const auto &[nome, tipo, tamanho, obrigatorio, rotulo] : campos) {
        ds::Field &f = d.field(QString::fromLatin1(nome));
        f.setVisible(rotulo != nullptr);
        if (rotulo)
            f.setDisplayLabel(QString::fromUtf8(rotulo));
    }
}

QLineEdit *somenteLeitura()
{
    auto *e = new QLineEdit;
    e->setReadOnly(true);
    return e;
}

// Copies the rows into plain values in the dataset's order and leaves its cursor past the last
// row. The columns read from both datasets differ only in the prefix, LL_ or LP_; the co-owner
// columns have no prefix and exist in the owner's dataset only, hence the flag. A row still being
// edited must be posted before the call.
QList<AcordoRescisao::Lancamento> lancamentos(ds::MemDataSet &d, const char *prefixo, bool proprietario)
{
    const auto campo = [&d, prefixo](const char *nome) -> const ds::Field & {
        return d.field(QString::fromLatin1(prefixo) + QString::fromLatin1(nome));
    };
    QList<AcordoRescisao::Lancamento> lista;
    for (d.first(); !d.eof(); d.next()) {
        AcordoRescisao::Lancamento l;
        l.tipo = campo("TIPO").asString();
        l.descricao = campo("DESCRICAO").asString();
        l.vencimento = campo("VENCIMENTO").asDate();
        l.mesRef = campo("MESREF").asString();
        l.valor = campo("VALOR").asCurrency();
        l.debCred = campo("DEBCRED").asString();
        if (proprietario) {
            l.garantia = campo("GARANTIA").asString();
            l.coproprietario = d.field(QStringLiteral("PRO_CODIGO")).asInteger();
            l.participante = d.field(QStringLiteral("PARTICIPANTE")).asString() == u"S";
        }
        lista << l;
    }
    return lista;
}

} // namespace

TFrm_RescisaoLocacao::TFrm_RescisaoLocacao(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("Locação - Lançando Acordo de Rescisão"));
    ds::DataSet &lo = dm.cds_locacoes;
    auto *fonte = new ds::DataSource(&lo, this);
    // The contract is only shown here, so the source must not put the shared dataset into edit.
    fonte->setAutoEdit(false);

    auto *contrato = new QFormLayout;
    for (const auto &[rotulo, campo] : {std::pair{"Locação", "LO_CODIGO"}, std::pair{"Data Início do Contrato", "LO_DATAINICIOCONTR"},
                                        std::pair{"Data Fim do Contrato", "LO_DATAFIMCONTR"}, std::pair{"Data da Rescisão", "LO_DATAFIMLOCACAO"},
                                        std::pair{"Valor Locação", "LO_VALOR"}, std::pair{"Bonificação %", "LO_DESCONTO"},
                                        std::pair{"Valor Locação - Bonus", "LOC_VALORCOMBONUS"}, std::pair{"Taxa Adm %", "LO_TAXAADM"}}) {
        auto *l = new QLabel;
        ds::FieldBinding::ligar(l, fonte, QString::fromLatin1(campo));
        contrato->addRow(QString::fromUtf8(rotulo), l);
    }

    gbCritica = new QGroupBox(QStringLiteral("Criticas"));
    gbCritica->setStyleSheet(QStringLiteral("QGroupBox::title { background-color: red; color: white; }"));
    ListaCriticas = new QListWidget;
    ListaCriticas->setWordWrap(true);
    ListaCriticas->setMaximumHeight(AlturaCriticas);
    ListaCriticas->installEventFilter(this);
    (new QVBoxLayout(gbCritica))->addWidget(ListaCriticas);

    // Calculated once: the critiques describe the stored contract and do not change when the
    // amounts are retyped. Both calculations are given the same list, so their remarks end up
    // together in the box.
    const CalculoRescisao::Contrato c = contratoAtual(dm.SQLConnect(), lo);
    QStringList criticas;
    const Currency proporcional = CalculoRescisao::AluguelProporcional(c, criticas);
    const Currency multa = CalculoRescisao::MultaRescisoria(c, criticas);
    ListaCriticas->addItems(criticas);

    EdtProporcional = new QLineEdit(proporcional.toBr());
    EdtMulta = new QLineEdit(multa.toBr());
    EdtParcelasLoc = new QLineEdit(QStringLiteral("1"));
    EdtValorParcelaLoc = somenteLeitura();
    EdtDiaLoc = new QLineEdit(lo.field(QStringLiteral("LO_DIAPGTOLOC")).asString());
    EdtDescricaoLoc = new QLineEdit(Descricao);
    // 48 is the size of LL_DESCRICAO, and the 50 used for the owner is that of LP_DESCRICAO, both
    // defined below; a change to a column size must be made here too.
    EdtDescricaoLoc->setMaxLength(CalculoRescisao::TamanhoDescricao(48));
    EdtTaxa = new QLineEdit(lo.field(QStringLiteral("LO_TAXAADM")).asCurrency().toBr());
    EdtTotalPro = somenteLeitura();
    EdtParcelasPro = new QLineEdit(QStringLiteral("1"));
    EdtValorParcelaPro = somenteLeitura();
    EdtDiaPro = new QLineEdit(lo.field(QStringLiteral("LO_DIAPGTOPROP")).asString());
    EdtDescricaoPro = new QLineEdit(Descricao);
    EdtDescricaoPro->setMaxLength(CalculoRescisao::TamanhoDescricao(50));
    // The first parcel is proposed for the closing month, or for the current month if the contract
    // has no valid closing date.
    const QString referencia = DataParaReferencia(c.fimLocacao.isValid() ? c.fimLocacao : Relogio::Hoje());
    EdtMesRef = new QLineEdit(referencia);
    CbDimob = new QCheckBox(QStringLiteral("Lançar acordo na Dimob"));
    CbDimob->setChecked(true);
    // Leaving one of these edits recalculates the values or checks a day in eventFilter. EdtMesRef
    // is not among them, because neither the totals nor the days depend on it; the generators read
    // it when they run.
    for (QLineEdit *e : {EdtProporcional, EdtMulta, EdtParcelasLoc, EdtDiaLoc, EdtDescricaoLoc, EdtTaxa, EdtParcelasPro, EdtDiaPro,
                         EdtDescricaoPro})
        e->installEventFilter(this);

    auto *locatario = new QFormLayout;
    locatario->addRow(QStringLiteral("Valor proporcional aluguel"), EdtProporcional);
    locatario->addRow(QStringLiteral("Valor da Multa"), EdtMulta);
    locatario->addRow(QStringLiteral("Parcelas"), EdtParcelasLoc);
    locatario->addRow(QStringLiteral("Valor por Parcela"), EdtValorParcelaLoc);
    locatario->addRow(QStringLiteral("Dia do vencimento"), EdtDiaLoc);
    locatario->addRow(QStringLiteral("Descrição"), EdtDescricaoLoc);
    auto *taxa = new QHBoxLayout;
    taxa->addWidget(EdtTaxa);
    taxa->addWidget(new QLabel(QStringLiteral("%")));
    auto *proprietario = new QFormLayout;
    proprietario->addRow(QStringLiteral("Taxa de Administração"), taxa);
    proprietario->addRow(QStringLiteral("Valor Total"), EdtTotalPro);
    proprietario->addRow(QStringLiteral("Parcelas"), EdtParcelasPro);
    proprietario->addRow(QStringLiteral("Valor por Parcela"), EdtValorParcelaPro);
    proprietario->addRow(QStringLiteral("Dia do vencimento"), EdtDiaPro);
    proprietario->addRow(QStringLiteral("Descrição"), EdtDescricaoPro);

    cds_LancLoc = new ds::MemDataSet(this);
    // The true flags mark required columns, which the generator has to fill before it posts a row.
    // LL_LOCACAO is one of them although its null label hides it.
    definirCampos(*cds_LancLoc, {{"LOC_NOME", FieldType::String, 80, false, "Locatário"},
                                 {"LL_DESCRICAO", FieldType::String, 48, true, "Descrição"},
                                 {"LL_DEBCRED", FieldType::String, 1, false, "D/C"},
                                 {"LL_MESREF", FieldType::String, 5, true, "Mês/Ref"},
                                 {"LL_VENCIMENTO", FieldType::Date, 0, true, "Vencimento"},
                                 {"LL_VALOR", FieldType::Currency, 0, true, "Valor"},
                                 {"LL_LOCACAO", FieldType::Integer, 0, true, nullptr},
                                 {"LL_TIPO", FieldType::String, 1, false, nullptr}});
    // Each generated row has the same contract code, so in effect the due date orders the rows.
    cds_LancLoc->setIndexFieldNames(QStringLiteral("LL_LOCACAO;LL_VENCIMENTO"));
    cds_LancLoc->field(QStringLiteral("LL_VALOR")).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    cds_LancLoc->field(QStringLiteral("LL_VALOR")).onSetText = valorDigitado;
    cds_lancpro = new ds::MemDataSet(this);
    // PRO_CODIGO and PARTICIPANTE tell whose share a row is, which the name in the grid cannot do
    // for certain; lancamentos reads them back when saving.
    definirCampos(*cds_lancpro, {{"PRO_NOME", FieldType::String, 80, false, "Nome"},
                                 {"LP_DESCRICAO", FieldType::String, 50, true, "Descrição"},
                                 {"LP_DEBCRED", FieldType::String, 1, false, "D/C"},
                                 {"LP_GARANTIA", FieldType::String, 1, false, "Garantia"},
                                 {"LP_MESREF", FieldType::String, 5, true, "Mês/Ref"},
                                 {"LP_VENCIMENTO", FieldType::Date, 0, true, "Vencimento"},
                                 {"LP_VALOR", FieldType::Currency, 0, true, "Valor"},
                                 {"LP_LOCACAO", FieldType::Integer, 0, false, nullptr},
                                 {"LP_TIPO", FieldType::String, 1, false, nullptr},
                                 {"LP_LANCARDIMOB", FieldType::String, 1, false, nullptr},
                                 {"PRO_CODIGO", FieldType::Integer, 0, false, nullptr},
                                 {"PARTICIPANTE", FieldType::String, 1, false, nullptr}});
    cds_lancpro->setIndexFieldNames(QStringLiteral("LP_LOCACAO;LP_VENCIMENTO"));
    cds_lancpro->field(QStringLiteral("LP_VALOR")).setDisplayFormat(QStringLiteral("###,###,###,##0.00"));
    cds_lancpro->field(QStringLiteral("LP_VALOR")).onSetText = valorDigitado;
    m_fonteLoc = new ds::DataSource(cds_LancLoc, this);
    m_fontePro = new ds::DataSource(cds_lancpro, this);
    GridLocatario = new ds::DbGrid;
    GridLocatario->setDataSource(m_fonteLoc);
    GridProprietario = new ds::DbGrid;
    GridProprietario->setDataSource(m_fontePro);
    auto *acordoLoc = new QGroupBox(QStringLiteral("Acordo Locatário"));
    (new QVBoxLayout(acordoLoc))->addWidget(GridLocatario);
    auto *acordoPro = new QGroupBox(QStringLiteral("Acordo Proprietário"));
    (new QVBoxLayout(acordoPro))->addWidget(GridProprietario);

    BtnGerar = new QPushButton(QStringLiteral("&Gerar Parcelas Agora"));
    BtnGerar->setToolTip(QStringLiteral("Gera parcelas"));
    BtnGravar = new QPushButton(QStringLiteral("Aplicar Acordo"));
    BtnGravar->setToolTip(QStringLiteral("F5 - Gravar|Grava o registro atual"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"));
    BtnCancelar->setToolTip(QStringLiteral("ESC - Cancelar|Cancela a edição/inclusão do registro"));
    // In a QDialog, Enter in a line edit presses an auto-default button; with this off, Enter does
    // not generate or save by accident.
    for (QPushButton *b : {BtnGerar, BtnGravar, BtnCancelar})
        b->setAutoDefault(false);

    auto *lados = new QHBoxLayout;
    auto *ladoLoc = new QGroupBox(QStringLiteral("Locatário"));
    ladoLoc->setLayout(locatario);
    auto *ladoPro = new QGroupBox(QStringLiteral("Proprietário"));
    ladoPro->setLayout(proprietario);
    lados->addWidget(ladoLoc);
    lados->addWidget(ladoPro);
    auto *mesRef = new QFormLayout;
    mesRef->addRow(QStringLiteral("Mês/Ref para a primeira parcela"), EdtMesRef);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnGerar);
    botoes->addStretch();
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnCancelar);
    auto *direita = new QVBoxLayout;
    direita->addWidget(gbCritica);
    direita->addLayout(lados);
    direita->addLayout(mesRef);
    direita->addWidget(CbDimob);
    direita->addWidget(acordoLoc);
    direita->addWidget(acordoPro);
    direita->addLayout(botoes);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(contrato);
    layout->addLayout(direita, 1);
    resize(1100, 720);

    connect(BtnGerar, &QPushButton::clicked, this, &TFrm_RescisaoLocacao::BtnGerarClick);
    connect(BtnGravar, &QPushButton::clicked, this, &TFrm_RescisaoLocacao::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrm_RescisaoLocacao::reject);
    // Fills the read-only edits and the member totals from the proposed amounts, so both are set
    // before an edit first loses focus.
    CalcularValores();
}

TFrm_RescisaoLocacao::~TFrm_RescisaoLocacao() = default;

void TFrm_RescisaoLocacao::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    gbCritica->setVisible(ListaCriticas->count() > 0);
    EdtProporcional->setFocus();
}

// Recomputes what is derived from the edits and is the only place here that writes the two member
// totals. It does not touch the rows, so parcels already generated keep their values until they
// are generated again.
void TFrm_RescisaoLocacao::CalcularValores()
{
    const int nLoc = parcelas(EdtParcelasLoc);
    const int nPro = parcelas(EdtParcelasPro);
    // A rate that cannot be read falls back to CF_TAXAADM of the configuration, which is opened
    // only when needed. The edit keeps its text, so the rate really used shows only through the
    // owner's amounts.
    std::optional<Currency> taxa = Currency::parseBr(EdtTaxa->text());
    if (!taxa) {
        if (!m_dm.cds_configuracoes.isActive())
            m_dm.cds_configuracoes.open();
        taxa = m_dm.cds_configuracoes.field(QStringLiteral("CF_TAXAADM")).asCurrency();
    }
    const auto v = CalculoRescisao::CalcularValores(valor(EdtProporcional), valor(EdtMulta), nLoc, *taxa, nPro);
    m_totalLocatario = v.totalLocatario;
    m_totalProprietario = v.totalProprietario;
    EdtValorParcelaLoc->setText(v.parcelaLocatario.toBr());
    EdtTotalPro->setText(v.totalProprietario.toBr());
    EdtValorParcelaPro->setText(v.parcelaProprietario.toBr());
}

bool TFrm_RescisaoLocacao::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ListaCriticas) {
        // Taking focus opens the list and losing it closes it again. The early return keeps a
        // visit to the list from recalculating the values.
        if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)
            ListaCriticas->setMaximumHeight(evento->type() == QEvent::FocusIn ? AlturaCriticasAberta : AlturaCriticas);
        return QDialog::eventFilter(objeto, evento);
    }
    if (evento->type() == QEvent::FocusOut) {
        // Days and descriptions do not enter the sums, so leaving one checks a day; the edits left
        // for the last branch are the amounts, the parcel counts and the rate.
        if (objeto == EdtDiaLoc || objeto == EdtDescricaoLoc || objeto == EdtDescricaoPro)
            ConferirDia(EdtDiaLoc, "LO_DIAPGTOLOC");
        else if (objeto == EdtDiaPro)
            ConferirDia(EdtDiaPro, "LO_DIAPGTOPROP");
        else
            CalcularValores();
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrm_RescisaoLocacao::ConferirDia(QLineEdit *edit, const char *campoContrato)
{
    bool numero = false;
    const int dia = edit->text().trimmed().toInt(&numero);
    // 28 is the last day that exists in each month, so an accepted day needs no shift in February.
    // A typed 31 gets the message and then the contract's day; text that is no number is replaced
    // without a message.
    if (numero && dia >= 1 && dia <= 28)
        return;
    if (numero)
        Dialogos::MessageDlg(QStringLiteral("Desculpe, informe um dia entre 1 e 28 para geração das parcelas."), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
    edit->setText(m_dm.cds_locacoes.field(QString::fromLatin1(campoContrato)).asString());
}

void TFrm_RescisaoLocacao::BtnGerarClick()
{
    // Generating replaces the rows of both sides, including changes made in the grids, so it asks
    // first if either side has rows.
    if ((!cds_LancLoc->isEmpty() || !cds_lancpro->isEmpty())
        && Dialogos::MessageBox(QStringLiteral("Parcelas já geradas. Deseja excluír as parcelas listadas e gerá-las novamente?"),
                                QStringLiteral("Atenção"), Dialogos::MB_OKCANCEL | Dialogos::MB_ICONQUESTION)
               != Dialogos::Ok)
        return;
    // The generators use the member totals and do not calculate them, so these must be brought up
    // to date first; the call does not rely on an edit having lost focus.
    CalcularValores();
    GerarParcelasLocatario();
    GerarParcelasProprietario();
    Dialogos::MessageBox(QStringLiteral("Parcelas Geradas com sucesso. Para editá-las:\r\r1 - Duplo clique sobre a parcela desejada.\r2 - "
                                        "Pressione a tecla enter no campo que deseja alterar."),
                         QStringLiteral("Info"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

void TFrm_RescisaoLocacao::GerarParcelasLocatario()
{
    const ds::DataSet &lo = m_dm.cds_locacoes;
    const QString nome = nomeCliente(m_dm.SQLConnect(), lo.field(QStringLiteral("LO_LOCATARIO")).value());
    // Rows from an earlier run go first; otherwise the new parcels would be added to them and the
    // sum would exceed the total.
    cds_LancLoc->emptyDataSet();
    for (const auto &p : CalculoRescisao::ParcelasLocatario(EdtDescricaoLoc->text(), parcelas(EdtParcelasLoc), m_totalLocatario,
                                                            EdtMesRef->text(), EdtDiaLoc->text().toInt())) {
        cds_LancLoc->append();
        cds_LancLoc->field(QStringLiteral("LL_LOCACAO")).setValue(lo.field(QStringLiteral("LO_CODIGO")).value());
        cds_LancLoc->field(QStringLiteral("LOC_NOME")).setValue(nome);
        cds_LancLoc->field(QStringLiteral("LL_DESCRICAO")).setValue(p.descricao);
        cds_LancLoc->field(QStringLiteral("LL_VENCIMENTO")).setValue(p.vencimento);
        cds_LancLoc->field(QStringLiteral("LL_MESREF")).setValue(p.mesRef);
        cds_LancLoc->field(QStringLiteral("LL_VALOR")).setValue(QVariant::fromValue(p.valor));
        // The tenant owes these parcels, so they are debits; the owner's rows carry C instead.
        cds_LancLoc->field(QStringLiteral("LL_DEBCRED")).setValue(QStringLiteral("D"));
        cds_LancLoc->field(QStringLiteral("LL_TIPO")).setValue(QStringLiteral("L"));
        cds_LancLoc->post();
    }
    cds_LancLoc->first();
    GridLocatario->resizeColumnsToContents();
}

void TFrm_RescisaoLocacao::GerarParcelasProprietario()
{
    const ds::DataSet &lo = m_dm.cds_locacoes;
    const QSqlDatabase db = m_dm.SQLConnect();
    QList<CalculoRescisao::Coproprietario> coproprietarios;
    // Names by client code, collected together with the shares so that a parcel finds its name
    // without a further query.
    QHash<int, QString> nomes;
    SqlQuery q(db);
    // The left join keeps a participant whose client row is missing: the share still counts and
    // only the name is empty. Without participants the list stays empty and the calculation is
    // given no co-owners.
    q.setSql(QStringLiteral("SELECT IP.IP_CLIENTE, IP.IP_PERCENTUAL, CL.CL_NOME FROM IMOVELPARTICIPANTES IP "
                            "LEFT JOIN CLIENTES CL ON CL.CL_CODIGO = IP.IP_CLIENTE WHERE IP.IP_IMOVEL = :imovel"));
    q.setParam(QStringLiteral("imovel"), lo.field(QStringLiteral("LO_IMOVEL")).value());
    for (q.open(); !q.eof(); q.next()) {
        coproprietarios << CalculoRescisao::Coproprietario{q.asInteger(QStringLiteral("IP_CLIENTE")), q.asCurrency(QStringLiteral("IP_PERCENTUAL"))};
        nomes.insert(q.asInteger(QStringLiteral("IP_CLIENTE")), q.asString(QStringLiteral("CL_NOME")));
    }
    const QString proprietario = nomeCliente(db, lo.field(QStringLiteral("PROPRIETARIOCODIGO")).value());
    const QString garantia = lo.field(QStringLiteral("LO_GARANTIA")).asString();
    cds_lancpro->emptyDataSet();
    for (const auto &p : CalculoRescisao::ParcelasProprietario(EdtDescricaoPro->text(), parcelas(EdtParcelasPro), m_totalProprietario,
                                                               EdtMesRef->text(), EdtDiaPro->text().toInt(), EdtDiaLoc->text().toInt(),
                                                               coproprietarios)) {
        cds_lancpro->append();
        cds_lancpro->field(QStringLiteral("LP_LOCACAO")).setValue(lo.field(QStringLiteral("LO_CODIGO")).value());
        // A positive code marks a co-owner's share: code 57 takes the name stored under 57, sets
        // PRO_CODIGO and gets S in PARTICIPANTE. Otherwise the row takes the main owner's name,
        // leaves PRO_CODIGO unset and gets N.
        cds_lancpro->field(QStringLiteral("PRO_NOME")).setValue(p.coproprietario > 0 ? nomes.value(p.coproprietario) : proprietario);
        if (p.coproprietario > 0)
            cds_lancpro->field(QStringLiteral("PRO_CODIGO")).setValue(p.coproprietario);
        cds_lancpro->field(QStringLiteral("LP_DESCRICAO")).setValue(p.descricao);
        cds_lancpro->field(QStringLiteral("LP_VENCIMENTO")).setValue(p.vencimento);
        cds_lancpro->field(QStringLiteral("LP_MESREF")).setValue(p.mesRef);
        cds_lancpro->field(QStringLiteral("LP_VALOR")).setValue(QVariant::fromValue(p.valor));
        cds_lancpro->field(QStringLiteral("LP_DEBCRED")).setValue(QStringLiteral("C"));
        cds_lancpro->field(QStringLiteral("LP_TIPO")).setValue(QStringLiteral("L"));
        cds_lancpro->field(QStringLiteral("LP_GARANTIA")).setValue(garantia);
        // The box's state at generation is written into the row. Saving does not read this column
        // back; it passes the state the box has by then.
        cds_lancpro->field(QStringLiteral("LP_LANCARDIMOB")).setValue(CbDimob->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
        cds_lancpro->field(QStringLiteral("PARTICIPANTE")).setValue(p.coproprietario > 0 ? QStringLiteral("S") : QStringLiteral("N"));
        cds_lancpro->post();
    }
    cds_lancpro->first();
    GridProprietario->resizeColumnsToContents();
}

void TFrm_RescisaoLocacao::BtnGravarClick()
{
    try {
        // A row still being edited must be posted before the rows are read, or its new value could
        // be missed. This sits inside the try so that a failing post is reported and stops the
        // saving.
        for (ds::MemDataSet *d : {cds_LancLoc, cds_lancpro})
            if (d->state() == ds::DataSetState::Edit || d->state() == ds::DataSetState::Insert)
                d->post();
        // The totals are taken from the edits as they are now. If the tenant's total went from
        // 1000 to 1200 after generating, rows that sum to 1000 are compared with 1200.
        CalcularValores();
        // Nothing generated would report an agreement that wrote nothing.
        if (cds_LancLoc->isEmpty() && cds_lancpro->isEmpty()) {
            Dialogos::MessageDlg(QStringLiteral("Nenhuma parcela foi gerada. Gere as parcelas antes de aplicar o acordo."),
                                 Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            return;
        }
        const auto locatario = lancamentos(*cds_LancLoc, "LL_", false);
        const auto proprietario = lancamentos(*cds_lancpro, "LP_", true);
        // Both checks have run before the loop starts, and a result that holds a value is the
        // message for a difference. The first one found is shown and stops the saving, the
        // tenant's before the owner's, with the rows left in place to be corrected.
        for (const auto &diferenca : {AcordoRescisao::ConferirLocatario(locatario, m_totalLocatario),
                                      AcordoRescisao::ConferirProprietario(proprietario, m_totalProprietario)})
            if (diferenca) {
                Dialogos::MessageDlg(*diferenca, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
                return;
            }
        // Gets the same lists that were just checked, not the datasets, so what was compared is
        // what is handed over.
        AcordoRescisao::Gravar(m_dm.SQLConnect(), m_dm.cds_locacoes.field(QStringLiteral("LO_CODIGO")).asInteger(), locatario, proprietario,
                               CbDimob->isChecked());
    } catch (...) {
        // The dialog stays open with its rows, so the user can correct them and try again.
        TratarErro(std::current_exception());
        return;
    }
    Dialogos::MessageDlg(QStringLiteral("Multa rescisória lançada com sucesso.\rPara visualizar parcelas abra o cadastro de lançamentos ou gere "
                                        "os recibos."),
                         Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    // accept() does not pass through the override below, so no question about losing the rows is
    // asked after a save.
    accept();
}

// Cancel, Esc and the window's close button come through here. Returning without the base call
// keeps the dialog open; when no parcels exist it closes without asking, even if amounts were
// retyped.
void TFrm_RescisaoLocacao::reject()
{
    if (!cds_LancLoc->isEmpty() || !cds_lancpro->isEmpty()) {
        if (Dialogos::MessageBox(QStringLiteral("Realmente deseja fechar a tela atual?\r\rOs dados gerados serão perdidos."),
                                 QStringLiteral("Atenção"), Dialogos::MB_OKCANCEL | Dialogos::MB_ICONQUESTION)
            != Dialogos::Ok)
            return;
    }
    QDialog::reject();
}
