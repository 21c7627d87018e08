/*
 * Collects the choices for the sales report and prints it in one of its layouts. The constructor
 * takes the SQL already held by the shared report dataset, keeps one copy untouched and derives a
 * base query from it. LerFiltro reads the controls, and BtnImprimirClick adds the resulting
 * condition to the base, opens the dataset and hands it to the report that fits the chosen type.
 * RGOrdemClick and RadioGroup1Click keep the option groups consistent with each other. done() must
 * put the untouched SQL back, since the next dialog starts from whatever the dataset holds.
 */
#include "sales/UFiltroVendas.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/forms/ControlesFiltro.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "sales/AcoesTela.h"
#include "sales/ElementosFiltro.h"
#include "sales/URelVendas.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

void Preencher(QComboBox *lista, const QSqlDatabase &db, const QString &sql, const QVariantMap &parametros, const QStringList &primeiros)
{
    for (int i = 0; i < primeiros.size(); ++i)
        lista->addItem(primeiros[i], -1 - i);
    SqlQuery q(db);
    q.setSql(sql);
    for (auto p = parametros.cbegin(); p != parametros.cend(); ++p)
        q.setParam(p.key(), p.value());
    q.open();
    for (; !q.eof(); q.next())
        lista->addItem(ItemCodigoNome(q.value(0).toInt(), q.value(1).toString()), q.value(0).toInt());
}

// The entry for all must come first and the one for none second in the lists given to Preencher,
// or the two meanings swap here.
EscolhaCodigo Escolha(const QComboBox *lista)
{
    const int dado = lista->currentData().toInt();
    if (dado == -1)
        return {};
    if (dado == -2)
        return {EscolhaCodigo::Tipo::Nenhum, 0};
    return {EscolhaCodigo::Tipo::Um, dado};
}

// Text that isn't a whole number, the empty box included, gives no value instead of 0, so a blank
// end of the code range differs from a typed 0. " 12 " gives 12.
std::optional<int> Codigo(const QLineEdit *e)
{
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

// m_sqlBase copies m_sqlOriginal, which works because the class declares m_sqlOriginal first;
// swapping the declarations would copy a string not yet built.
TFrm_FiltroVendas::TFrm_FiltroVendas(QWidget *owner, TDM &dm, TDMReport &relatorios)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &relatorios.Cds_RelVendas.dst(), &relatorios.Cds_RelVendas)
    , m_dm(dm)
    , m_relatorios(relatorios)
    , m_sqlOriginal(relatorios.Cds_RelVendas.dst().sql())
    , m_sqlBase(m_sqlOriginal)
{
    // The complete report groups by the property's agency.
    const qsizetype de = m_sqlBase.indexOf(QStringLiteral(" from VENDAS VE"), 0, Qt::CaseInsensitive);
    // The column goes in at the end of the select list: "SELECT X from VENDAS VE" becomes "SELECT
    // X, IM.IM_AGENCIA from VENDAS VE". Only the text before the FROM is searched, so a use of the
    // column in a join doesn't count as selected. If the FROM text isn't found, the SQL stays as
    // it is.
    if (de > 0 && !m_sqlBase.left(de).contains(QStringLiteral("IM.IM_AGENCIA"), Qt::CaseInsensitive))
        m_sqlBase.insert(de, QStringLiteral(", IM.IM_AGENCIA"));
    setObjectName(QStringLiteral("Frm_FiltroVendas"));
    setWindowTitle(QStringLiteral("VENDAS - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório de Vendas"));
    lbSubTitulo->setText(QStringLiteral("Velquora"));
    RGOrdem.at(0)->parentWidget()->hide();
    btnFiltrar->hide();
    GbCodigo = qobject_cast<QGroupBox *>(EdtnomeIni->parentWidget());
    GbCodigo->setTitle(QStringLiteral("Código Venda"));
    for (QLineEdit *e : {EdtnomeIni, EdtnomeFim}) {
        e->setValidator(new QIntValidator(0, 999999999, e));
        e->setToolTip(QStringLiteral("Código da venda"));
    }

    auto *corpo = qobject_cast<QHBoxLayout *>(btnFiltrar->parentWidget()->layout());
    auto *grade = new QGridLayout;

    auto *ordem = new QGroupBox(QStringLiteral(" Ordem "), this);
    RGOrdemValores = PreencherOpcoes(ordem, ItensOrdemVendas(0), 0);
    auto *situacao = new QGroupBox(QStringLiteral("Situação"), this);
    RgSituacao = PreencherOpcoes(situacao, {QStringLiteral("&Todas"), QStringLiteral("&Ativas"), QStringLiteral("&Excluidas")}, 0);
    auto *tipo = new QGroupBox(QStringLiteral("Tipo"), this);
    RGTipo = PreencherOpcoes(tipo, {QStringLiteral("Com &Valores"), QStringLiteral("Formas de &Pagamentos"), QStringLiteral("&Vendedor/Agenciador")}, 0);
    GbForma = new QGroupBox(QStringLiteral("Forma"), this);
    RadioGroup1 = PreencherOpcoes(GbForma, {QStringLiteral("&Completa"), QStringLiteral("&Simplificada")}, 1);
    GbForma->hide();
    GbOpcoes = new QGroupBox(QStringLiteral("Opções"), this);
    CbPularPag = new QCheckBox(QStringLiteral("Puliar Página Por mês de Referência"), GbOpcoes);
    CbPularPag->setObjectName(QStringLiteral("CbPularPag"));
    (new QVBoxLayout(GbOpcoes))->addWidget(CbPularPag);
    GbOpcoes->hide();

    auto *corretor = new QGroupBox(QStringLiteral("Corretor"), this);
    CBcorretor = new QComboBox(corretor);
    CBcorretor->setObjectName(QStringLiteral("CBcorretor"));
    const QString agenciaUsuario = FlagUsuario("US_AGENCIA");
    // A manager counts as one only with an agency set. Otherwise the list below would be filtered
    // by agency 0, the value toInt() gives for empty text.
    const bool gerente = FlagUsuario("US_GERENTE_AGENCIA") == u"S" && !agenciaUsuario.isEmpty();
    const bool usuarioCorretor = FlagUsuario("US_USUARIOECORRETOR") == u"S";
    const QString corretorUsuario = FlagUsuario("US_CORRETOR");
    QString sqlCorretores = QStringLiteral("SELECT CO_CODIGO, CO_NOME FROM CORRETOR");
    QVariantMap parametros;
    // Manager is tested before broker, so a broker who manages an agency sees all its brokers and
    // can change the choice, while a plain broker gets only their own entry. Other users get the
    // full list.
    if (gerente) {
        sqlCorretores += QStringLiteral(" WHERE CO_CODAGENCIA = :PAGENCIA");
        parametros.insert(QStringLiteral("PAGENCIA"), agenciaUsuario.toInt());
    } else if (usuarioCorretor) {
        sqlCorretores += QStringLiteral(" WHERE CO_CODIGO = :PCORRETOR");
        parametros.insert(QStringLiteral("PCORRETOR"), corretorUsuario.toInt());
    }
    Preencher(CBcorretor, dm.SQLConnect(), sqlCorretores + QStringLiteral(" ORDER BY CO_NOME"), parametros,
              {QStringLiteral("TODOS"), QStringLiteral("SEM CORRETOR")});
    if (usuarioCorretor) {
        const int proprio = CBcorretor->findData(corretorUsuario.toInt());
        CBcorretor->setCurrentIndex(proprio >= 2 ? proprio : 1);
        CBcorretor->setEnabled(gerente);
    }
    (new QVBoxLayout(corretor))->addWidget(CBcorretor);
    auto *agencia = new QGroupBox(QStringLiteral("Agência dos Imóveis"), this);
    CbAgencia = new QComboBox(agencia);
    CbAgencia->setObjectName(QStringLiteral("CbAgencia"));
    Preencher(CbAgencia, dm.SQLConnect(), QStringLiteral("SELECT AC_CODIGO, AC_NOME FROM AGENCIA ORDER BY AC_NOME"), {},
              {QStringLiteral("TODAS"), QStringLiteral("SEM AGÊNCIA")});
    (new QVBoxLayout(agencia))->addWidget(CbAgencia);

    const IntervaloDatas intervalo = CriarIntervaloDatas(this);
    CBIntervaloData = intervalo.marca;
    CBIntervaloData->setObjectName(QStringLiteral("CBIntervaloData"));
    EdtDataIni = intervalo.inicial;
    EdtDataIni->setObjectName(QStringLiteral("EdtDataIni"));
    EdtDataFim = intervalo.final;
    EdtDataFim->setObjectName(QStringLiteral("EdtDataFim"));

    grade->addWidget(ordem, 0, 0, 2, 1);
    grade->addWidget(situacao, 0, 1);
    grade->addWidget(tipo, 1, 1);
    auto *formas = new QVBoxLayout;
    formas->addWidget(GbForma);
    formas->addWidget(GbOpcoes);
    formas->addStretch();
    grade->addLayout(formas, 0, 2, 2, 1);
    auto *direita = new QVBoxLayout;
    direita->addWidget(corretor);
    direita->addWidget(agencia);
    direita->addWidget(intervalo.caixa);
    grade->addLayout(direita, 0, 3, 2, 1);
    corpo->insertLayout(0, grade, 1);

    for (QButtonGroup *g : {RGOrdemValores, RgSituacao, RGTipo})
        connect(g, &QButtonGroup::idClicked, this, [this] { RGOrdemClick(); });
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    setFixedSize(980, 480);
}

// Runs on a click in the order, situation or type group, so each of these empties the code range.
// The order buttons are made once and only get new captions here, so ItensOrdemVendas must not
// return more items for another type than it does for type 0.
void TFrm_FiltroVendas::RGOrdemClick()
{
    EdtnomeIni->clear();
    EdtnomeFim->clear();
    const int tipo = RGTipo->checkedId();
    const QStringList itens = ItensOrdemVendas(tipo);
    for (int i = 0; i < itens.size(); ++i)
        RGOrdemValores->button(i)->setText(itens[i]);
    const bool vendedor = tipo == 2;
    GbForma->setVisible(vendedor);
    if (!vendedor) {
        RGOrdemValores->button(0)->parentWidget()->setEnabled(true);
        // setChecked() doesn't emit idClicked, so RadioGroup1Click doesn't run. That is why the
        // order box is enabled and the options box hidden by hand here.
        RadioGroup1->button(1)->setChecked(true);
        GbOpcoes->hide();
    }
}

void TFrm_FiltroVendas::RadioGroup1Click()
{
    QWidget *ordem = RGOrdemValores->button(0)->parentWidget();
    const bool completa = RadioGroup1->checkedId() == 0;
    GbOpcoes->setVisible(completa);
    ordem->setEnabled(!completa);
    if (completa) {
        // An exclusive group won't let its checked button be cleared, so exclusivity is lifted
        // while the buttons are unchecked. The complete report has a fixed order, and checkedId()
        // then gives -1.
        RGOrdemValores->setExclusive(false);
        for (QAbstractButton *b : RGOrdemValores->buttons())
            b->setChecked(false);
        RGOrdemValores->setExclusive(true);
    } else {
        RGOrdemValores->button(0)->setChecked(true);
    }
}

bool TFrm_FiltroVendas::LerFiltro(FiltroRelVendas &f)
{
    f.situacao = static_cast<SituacaoVendas>(std::max(0, RgSituacao->checkedId()));
    f.corretor = Escolha(CBcorretor);
    f.agencia = Escolha(CbAgencia);
    f.codigoIni = Codigo(EdtnomeIni);
    f.codigoFim = Codigo(EdtnomeFim);
    f.periodo = CBIntervaloData->isChecked();
    // With the interval off, the date boxes aren't read, so bad text in them doesn't stop the
    // print.
    if (!f.periodo)
        return true;
    for (QLineEdit *e : {EdtDataIni, EdtDataFim}) {
        if (!DataDigitada(e).isValid()) {
            Dialogos::MessageDlg(QStringLiteral("\"%1\" não é uma data válida").arg(e->text()), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            return false;
        }
    }
    f.de = DataDigitada(EdtDataIni);
    f.ate = DataDigitada(EdtDataFim);
    return true;
}

void TFrm_FiltroVendas::BtnImprimirClick()
{
    RelatorioCancelado = false;
    FiltroRelVendas f;
    if (!LerFiltro(f)) {
        RelatorioCancelado = true;
        PreVisualizar = false;
        return;
    }
    const int tipo = RGTipo->checkedId();
    const bool completa = tipo == 2 && RadioGroup1->checkedId() == 0;
    Cadeia &d = m_relatorios.Cds_RelVendas;
    try {
        const CondicaoSql c = CondicaoRelVendas(f);
        d.close();
        d.setIndexFieldNames({});
        // The complete report is sorted by the SQL itself; the others are sorted after opening,
        // through an index chosen by type and order item. The condition is added to m_sqlBase on
        // each print, so filters don't pile up from one print to the next.
        d.dst().setSql(m_sqlBase + c.texto + (completa ? OrdemRelVendasCompleto : QString()));
        for (auto p = c.parametros.cbegin(); p != c.parametros.cend(); ++p)
            d.setParam(p.key(), p.value());
        d.open();
        const int item = RGOrdemValores->checkedId();
        if (!completa && item >= 0)
            d.setIndexFieldNames(CampoOrdemVendas(tipo, item));
        if (completa) {
            TFrm_RelVendasVendedorAgenciadorCompleto relatorio(this, m_dm, d, CbPularPag->isChecked());
            EmitirRelatorio(relatorio);
        } else {
            // The type id is cast directly to Modelo, so the order of the RGTipo captions must
            // follow that enum.
            const auto modelo = static_cast<TFrm_RelVendas::Modelo>(tipo);
            TFrm_RelVendas relatorio(this, m_dm, d, modelo);
            // The caption is reused as printed text, so the & that marks its shortcut key is taken
            // out.
            if (modelo == TFrm_RelVendas::Modelo::Valores)
                relatorio.LblDescr->setTexto(QStringLiteral("Ordenado por ") + RGOrdemValores->button(std::max(0, item))->text().remove(u'&'));
            else if (modelo == TFrm_RelVendas::Modelo::VendedorAgenciador)
                relatorio.LblDescr->setTexto(QStringLiteral("Data de Geração"));
            else
                relatorio.LblDescr->setTexto(lblFiltro->text());
            EmitirRelatorio(relatorio);
        }
    } catch (...) {
        TratarErro(std::current_exception());
    }
    // Reset here and on the early return, so the flag doesn't carry over into the next print.
    PreVisualizar = false;
}

// Restores the SQL as it was before the agency column and the conditions were added. Without this
// the next dialog would take the filtered query as its original and append a second condition to
// it. The dataset is left closed.
void TFrm_FiltroVendas::done(int resultado)
{
    TFrm_FiltroPai::done(resultado);
    Cadeia &d = m_relatorios.Cds_RelVendas;
    d.close();
    d.setIndexFieldNames({});
    d.dst().setSql(m_sqlOriginal);
}
