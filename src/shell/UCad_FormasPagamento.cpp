#include "shell/UCad_FormasPagamento.h"

#include "common/data/BancoPrincipal.h"
#include "common/data/UDM.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "shell/RegistrosBasicos.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using ds::DataSetState;

namespace {

bool Editando(const ds::DataSet &d)
{
    return d.state() == DataSetState::Edit || d.state() == DataSetState::Insert;
}

} // namespace

TFrm_Cad_FormasPagamento::TFrm_Cad_FormasPagamento(QWidget *owner, TDM &dm, const DefRegistro &def)
    : TFrm_Cad_Basico(owner, dm.cds_formaspagamento, def)
    , EdtParcelas(controleCadastro<QLineEdit>("EdtParcelas"))
    , CkVencAutomatico(controleCadastro<QCheckBox>("CkVencAutomatico"))
{
    Parcelas.setObjectName(QStringLiteral("Parcelas"));
    Parcelas.addFieldDef(QStringLiteral("FC_PARCELA"), ds::FieldType::Integer);
    Parcelas.addFieldDef(QStringLiteral("FC_PRAZO"), ds::FieldType::Integer);
    Parcelas.createDataSet();
    Parcelas.field(QStringLiteral("FC_PARCELA")).setDisplayLabel(QStringLiteral("Parcela"));
    Parcelas.field(QStringLiteral("FC_PARCELA")).setReadOnly(true);
    Parcelas.field(QStringLiteral("FC_PRAZO")).setDisplayLabel(QStringLiteral("Dias"));
    dsParcelas.setDataSet(&Parcelas);

    EdtParcelas2 = new QLabel(QStringLiteral("Parcelas"), TSCadastro);
    EdtParcelas2->setObjectName(QStringLiteral("EdtParcelas2"));
    GridParcelas = new ds::DbGrid(TSCadastro);
    GridParcelas->setObjectName(QStringLiteral("GridParcelas"));
    GridParcelas->setDataSource(&dsParcelas);
    formulario()->addRow(EdtParcelas2);
    formulario()->addRow(GridParcelas);

    connect(EdtParcelas, &QLineEdit::textEdited, this, &TFrm_Cad_FormasPagamento::EdtParcelasChange);
    connect(CkVencAutomatico, &QCheckBox::toggled, this, &TFrm_Cad_FormasPagamento::CkVencAutomaticoClick);
    // A term's days changed in the grid belong to the method's next save.
    connect(&dsParcelas, &ds::DataSource::stateChanged, this, [this] {
        if (!Editando(Parcelas))
            return;
        m_parcelasAlteradas = true;
        if (cadeia().state() == DataSetState::Browse && !cadeia().isEmpty())
            cadeia().edit();
    });
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this](ds::Field *campo) {
        if (!campo && !Editando(cadeia()))
            carregarParcelas();
    });
    connect(DtSrc, &ds::DataSource::stateChanged, this, [this] {
        if (cadeia().state() == DataSetState::Insert && !m_parcelasAlteradas)
            Parcelas.emptyDataSet();
        else if (!Editando(cadeia()))
            carregarParcelas();
    });
}

void TFrm_Cad_FormasPagamento::CkVencAutomaticoClick(bool marcado)
{
    GridParcelas->setVisible(!marcado);
    EdtParcelas2->setVisible(!marcado);
}

// The terms shown become `prazos` (instalment, days); the instalment
// column stays read-only for the user.
void TFrm_Cad_FormasPagamento::mostrarParcelas(const QList<std::pair<int, int>> &prazos)
{
    ds::Field &parcela = Parcelas.field(QStringLiteral("FC_PARCELA"));
    Parcelas.disableControls();
    Parcelas.emptyDataSet();
    parcela.setReadOnly(false);
    for (const auto &[numero, dias] : prazos) {
        Parcelas.append();
        parcela.setValue(numero);
        Parcelas.field(QStringLiteral("FC_PRAZO")).setValue(dias);
        Parcelas.post();
    }
    parcela.setReadOnly(true);
    Parcelas.first();
    Parcelas.enableControls();
}

// The stored terms of the method shown; none while the list is closed or empty.
void TFrm_Cad_FormasPagamento::carregarParcelas()
{
    m_parcelasAlteradas = false;
    QList<std::pair<int, int>> prazos;
    Cadeia &formas = cadeia();
    if (formas.isActive() && !formas.isEmpty() && !formas.field(QStringLiteral("FP_CODIGO")).isNull()) {
        SqlQuery q(BancoPrincipal());
        q.setSql(QStringLiteral("select FC_PARCELA, FC_PRAZO from FORMAPAGAMENTOPARC where FC_FORMAPAGAMENTO = :FORMA "
                                "order by FC_PARCELA"));
        q.setParam(QStringLiteral("FORMA"), formas.field(QStringLiteral("FP_CODIGO")).value());
        q.open();
        for (; !q.eof(); q.next())
            prazos.append({q.value(0).toInt(), q.value(1).toInt()});
    }
    mostrarParcelas(prazos);
}

// Terms every 30 days, as many as the count; nothing is written yet.
void TFrm_Cad_FormasPagamento::gerarParcelas(int quantidade)
{
    QList<std::pair<int, int>> prazos;
    for (int i = 1; i <= quantidade; ++i)
        prazos.append({i, 30 * i});
    mostrarParcelas(prazos);
    m_parcelasAlteradas = true;
}

void TFrm_Cad_FormasPagamento::EdtParcelasChange(const QString &texto)
{
    if (!Editando(cadeia()) || texto.trimmed().isEmpty())
        return;
    const std::optional<qint64> quantidade = NumeroInteiro(texto);
    if (!quantidade || *quantidade > 999) {
        Dialogos::MessageDlg(QStringLiteral("Informe a quantidade de parcelas com um número inteiro."), Dialogos::Tipo::Aviso,
                             Dialogos::BotaoOk);
        return;
    }
    gerarParcelas(int(*quantidade));
}

void TFrm_Cad_FormasPagamento::gravarParcelas(qint64 forma, const QList<std::pair<int, int>> &prazos)
{
    const QSqlDatabase db = BancoPrincipal();
    SqlQuery apagar(db);
    apagar.setSql(QStringLiteral("delete from FORMAPAGAMENTOPARC where FC_FORMAPAGAMENTO = :FORMA"));
    apagar.setParam(QStringLiteral("FORMA"), forma);
    apagar.execSql();
    for (const auto &[parcela, prazo] : prazos) {
        SqlQuery inserir(db);
        inserir.setSql(QStringLiteral("insert into FORMAPAGAMENTOPARC (FC_FORMAPAGAMENTO, FC_PARCELA, FC_PRAZO) "
                                      "values (:FORMA, :PARCELA, :PRAZO)"));
        inserir.setParam(QStringLiteral("FORMA"), forma);
        inserir.setParam(QStringLiteral("PARCELA"), parcela);
        inserir.setParam(QStringLiteral("PRAZO"), prazo);
        inserir.execSql();
    }
}

// The method and its terms are written together or not at all.
void TFrm_Cad_FormasPagamento::btnGravarClick()
{
    if (Editando(Parcelas))
        Parcelas.post();
    const bool comParcelas = m_parcelasAlteradas;
    QList<std::pair<int, int>> prazos;
    for (Parcelas.first(); !Parcelas.eof(); Parcelas.next())
        prazos.append({Parcelas.field(QStringLiteral("FC_PARCELA")).asInteger(), Parcelas.field(QStringLiteral("FC_PRAZO")).asInteger()});
    Transacao transacao(BancoPrincipal());
    TFrm_Cad_Basico::btnGravarClick();
    Cadeia &formas = cadeia();
    if (formas.state() != DataSetState::Browse || formas.isEmpty())
        return;
    if (comParcelas)
        gravarParcelas(formas.field(QStringLiteral("FP_CODIGO")).asLargeInt(), prazos);
    transacao.commit();
    carregarParcelas();
}
