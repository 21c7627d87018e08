/*
 * Lays out two landscape reports, one of issued notes and one of receipts, and runs the filter
 * window that feeds the first. Both give columns in relative widths, scale them to the page and
 * reuse the resulting positions for the totals. The totals are report members filled by band
 * handlers during generation. The filter turns its choices into a condition with bound values,
 * reopens the report module's dataset with it and passes that dataset to a report that lives for
 * one click. A radio button's id doubles as an index into the SQL tables, so option order matters.
 */
#include "nfse/URelNFSE.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/forms/CadastroPai.h"
#include "common/library/FuncoesData.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Also serves as a marker: a text field with a non-empty format is treated as an amount and
// right-aligned by MontarColunas.
const QString Formato = QStringLiteral("###,###,###,##0.00");

// Ids run from 0 in the order of `itens`, and the first option starts checked, so the list must
// not be empty. In the filter, id 0 is the "all" choice, except in the ordering group. The box
// belongs to `pai` and the group to the box, so Qt's parent tree frees both.
QButtonGroup *Grupo(QWidget *pai, QGridLayout *g, int linha, int coluna, const QString &titulo, const QStringList &itens,
                    const char *nome)
{
    auto *caixa = new QGroupBox(titulo, pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    auto *v = new QVBoxLayout(caixa);
    v->setSpacing(1);
    auto *grupo = new QButtonGroup(caixa);
    int i = 0;
    for (const QString &item : itens) {
        auto *r = new QRadioButton(item, caixa);
        grupo->addButton(r, i++);
        v->addWidget(r);
    }
    grupo->button(0)->setChecked(true);
    g->addWidget(caixa, linha, coluna);
    return grupo;
}

// Pairs a dataset field with the report member that receives its sum. The pointer is not owned,
// and the member must live as long as the band handlers that write through it.
struct ColunaSomada
{
    const char *campo;
    Currency *total;
};

struct ColunaRelatorio
{
    const char *titulo;
    const char *campo;  // empty: the report prints that column itself
    int largura;        // in parts of the page's width
    bool valor;
};

// Where a column ended up after scaling, so that labels added later can line up with it. `campo`
// is empty for columns whose text the report works out itself.
struct PosicaoColuna
{
    QString campo;
    qreal x, w;
};

// The columns across the page's width, amounts right-aligned in the
// report's number format; no text widens past its column.
QList<PosicaoColuna> MontarColunas(TFrm_RelPai &r, std::initializer_list<ColunaRelatorio> colunas)
{
    // Columns stand apart by a few points, so that a title as wide as its
    // column never runs into the next one.
    constexpr int Espaco = 6;
    // The gap counts as part of each column's share. The receipts report has widths adding up to
    // 744 and nine gaps of 6, so its page is split into 798 parts.
    int soma = 0;
    for (const ColunaRelatorio &c : colunas)
        soma += c.largura + Espaco;
    // The width is read once here, so the page orientation must be set before the columns are
    // built, as both constructors do.
    const qreal escala = r.Rep1.larguraUtil() / soma;
    qreal x = 0;
    QList<PosicaoColuna> posicoes;
    for (const ColunaRelatorio &c : colunas) {
        const qreal w = c.largura * escala;
        // Titles hold accented letters and are read as UTF-8, while field names are plain ASCII.
        // Text columns pass an empty format, which keeps them out of the right alignment below.
        r.AdicionarColuna(QString::fromUtf8(c.titulo), QString::fromLatin1(c.campo), x, w, c.valor ? Formato : QString());
        posicoes.append({QString::fromLatin1(c.campo), x, w});
        // The next column starts after the width and the gap: with a first width of 170, the
        // second begins at 176 parts. The last column also has a gap after it, so it stops
        // slightly short of the right edge.
        x += w + Espaco * escala;
    }
    for (const auto &e : r.RLDetailGrid1->elementos())
        if (auto *t = dynamic_cast<rel::ElementoTexto *>(e.get())) {
            // Applied to titles and values alike when they sit in this band, because the check is
            // on the base text element; only the alignment below is limited to formatted fields.
            t->setAjustarLargura(false);
            if (auto *campo = dynamic_cast<rel::TextoCampo *>(t); campo && !campo->formato().isEmpty())
                campo->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
        }
    return posicoes;
}

// The detail's amounts of `colunas` summed (those `conta` accepts), started
// again for each generation and printed after "Totais:" in the summary band
// under their columns.
void SomarNoResumo(TFrm_RelPai &r, ds::DataSet &dados, const QList<ColunaSomada> &colunas, const QList<PosicaoColuna> &posicoes,
                   const std::function<bool(const Currency &)> &conta)
{
    // Runs after a detail row is printed, while the dataset still stands on that row. The dataset
    // is held by reference and must outlive the generation; the column list is copied, but its
    // pointers still lead to the report's members. This assignment replaces a handler set earlier
    // on the same event.
    r.RLDetailGrid1->depoisImprimir = [&dados, colunas, conta](rel::Banda &) {
        for (const ColunaSomada &c : colunas) {
            const Currency v = dados.field(QString::fromLatin1(c.campo)).asCurrency();
            if (conta(v))
                *c.total += v;
        }
    };
    // Without this reset, generating the same report twice would double the sums: 150 would print
    // as 300. The handler already installed is kept and called first, so its work on `imprimir` is
    // not lost.
    r.Rep1.antesImprimir = [colunas, anterior = r.Rep1.antesImprimir](bool &imprimir) {
        if (anterior)
            anterior(imprimir);
        for (const ColunaSomada &c : colunas)
            *c.total = Currency();
    };
    // The total labels reach from 22 down to 36, so the band needs at least this height; a taller
    // band is left as it is.
    r.RLBand3->setAltura(std::max<qreal>(r.RLBand3->altura(), 40));
    auto *rotulo = r.RLBand3->adicionar<rel::Rotulo>(QRectF(0, 22, 100, 14), QStringLiteral("Totais:"));
    QFont negrito = r.Rep1.fonte();
    negrito.setBold(true);
    rotulo->setFonte(negrito);
    QList<std::pair<rel::Rotulo *, Currency *>> totais;
    for (const ColunaSomada &c : colunas) {
        // Each summed field must also be a column passed to MontarColunas, since its position is
        // used directly for the label.
        const auto p = std::find_if(posicoes.cbegin(), posicoes.cend(), [&c](const PosicaoColuna &p) { return p.campo == QLatin1String(c.campo); });
        auto *t = r.RLBand3->adicionar<rel::Rotulo>(QRectF(p->x, 22, p->w, 14));
        t->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
        t->setAjustarLargura(false);
        t->setFonte(negrito);
        totais.append({t, c.total});
    }
    // The text is set just before the summary prints because the sums are complete only after the
    // last detail row. Setting it when the labels are created would show zeros.
    r.RLBand3->antesImprimir = [totais](rel::Banda &, bool &) {
        for (const auto &[t, total] : totais)
            t->setTexto(rel::FormatarNumero(Formato, total->toVariant()));
    };
}

// "15-Dec-2026": the dates of the description line.
QString DataLiteral(const QDate &d)
{
    // Month names are fixed here rather than taken from the locale, so the text is the same on any
    // machine. The date must be valid, because month() - 1 is the index: December, 12, reads entry
    // 11. The print step checks both dates before calling.
    static const char *const Meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QStringLiteral("%1-%2-%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(QLatin1String(Meses[d.month() - 1])).arg(d.year());
}

} // namespace

// The dataset is used by reference in the band handlers, so it must stay open and alive until the
// report has been issued.
TFrm_RelNFSE::TFrm_RelNFSE(QObject *owner, TDM &dm, ds::DataSet &notas)
    : TFrm_RelPai(owner, dm)
{
    SetPaisagem();
    SetTitulo(QStringLiteral("Nota Fiscal De Serviços Eletrônica"));
    SetDados(notas);
    LblDescr->setTexto({});
    // Entries 1, 3 and 11 have no field; they reserve room for the labels created below, which
    // find their place by those same indexes. Inserting or moving a column before them means
    // changing the indexes too.
    const QList<PosicaoColuna> posicoes = MontarColunas(
        *this, {
                   {"Código", "NF_CODIGO", 48, false},     {"Cliente", "", 140, false},   {"Emissão", "NF_DATA", 66, false},
                   {"Situação", "", 122, false},           {"RPS", "NF_RPS", 44, false},         {"LOTE", "NF_LOTE", 38, false},
                   {"Nº NFSE ", "NF_RETORNO_NUMERONFSE", 58, false}, {"Confins", "NF_VALORCOFINS", 60, true}, {"IR", "NF_VALORIR", 60, true},
                   {"Deduções", "NF_VALORDEDUCOES", 72, true}, {"Valor Total", "NF_VALORTOTALSERVICOS", 74, true},
                   {"Agência", "", 90, false},             {"Vlr Liquido", "NF_TOTALLIQUIDONFSE", 74, true},
                   {"Situação", "NF_SITUACAO", 70, false}, {"Relac.", "NF_TIPOSERVICO", 40, false},
               });
    // A registered client's name, else the taker typed on the note.
    auto *cliente = RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(posicoes.at(1).x, 3, posicoes.at(1).w, 12));
    auto *situacao = RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(posicoes.at(3).x, 3, posicoes.at(3).w, 12));
    auto *agencia = RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(posicoes.at(11).x, 3, posicoes.at(11).w, 12));
    cliente->setAjustarLargura(false);
    situacao->setAjustarLargura(false);
    agencia->setAjustarLargura(false);
    // Comes after MontarColunas on purpose or not, but with an effect: the alignment pass is over
    // by then, so this format does not turn the RPS number into a right-aligned amount.
    for (const auto &e : RLDetailGrid1->elementos())
        if (auto *t = dynamic_cast<rel::TextoCampo *>(e.get()); t && t->campo() == QLatin1String("NF_RPS"))
            t->setFormato(QStringLiteral("#0,00"));
    // Runs before each detail row and refills the three labels from the current record. An agency
    // without a name prints a dash, so the column is not left blank.
    RLDetailGrid1->antesImprimir = [cliente, situacao, agencia, &notas](rel::Banda &, bool &) {
        const QString registrado = notas.field(QStringLiteral("CL_NOME")).asString().trimmed();
        cliente->setTexto(registrado.isEmpty() ? notas.field(QStringLiteral("NF_TOMADORRAZAOSOCIAL")).asString().trimmed() : registrado);
        situacao->setTexto(SituacaoRetorno(notas.field(QStringLiteral("NF_RETORNO_SITUACAO")).asString()));
        const QString nome = notas.field(QStringLiteral("AC_NOME")).asString().trimmed();
        agencia->setTexto(nome.isEmpty() ? QStringLiteral("    - ") : nome);
    };
    // Only amounts above zero are added: 100, -30 and 50 give 150. A negative amount still prints
    // in its row but does not lower the total.
    SomarNoResumo(*this, notas,
                  {{"NF_VALORTOTALSERVICOS", &TotalServicos}, {"NF_TOTALLIQUIDONFSE", &TotalLiquido}, {"NF_VALORDEDUCOES", &TotalDeducoes},
                   {"NF_VALORIR", &TotalIr}, {"NF_VALORCOFINS", &TotalCofins}},
                  posicoes, [](const Currency &v) { return v > Currency(); });
}

// Compares the trimmed code but returns an unknown one untouched, so " 4 " is recognised while " 9
// " comes back with its spaces. The codes match the ids of the filter's return-situation group.
QString TFrm_RelNFSE::SituacaoRetorno(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c == QLatin1String("1"))
        return QStringLiteral("Não Enviada");
    if (c == QLatin1String("2"))
        return QStringLiteral("Não Processada");
    if (c == QLatin1String("3"))
        return QStringLiteral("Processada com Erro");
    if (c == QLatin1String("4"))
        return QStringLiteral("Processada com Sucesso ");
    return codigo;
}

// Copies the rows into the report's own memory dataset, in list order, so `linhas` is not needed
// once the constructor ends.
TFrm_RelNFSELOTE::TFrm_RelNFSELOTE(QObject *owner, TDM &dm, const QList<LinhaReciboNFSe> &linhas, const QString &descricao)
    : TFrm_RelPai(owner, dm)
{
    using ds::FieldType;
    // The fields must be defined before createDataSet, and their names must match those used in
    // the fill loop, the columns and the totals.
    m_linhas.addFieldDef(QStringLiteral("CL_NOME"), FieldType::String, 60);
    m_linhas.addFieldDef(QStringLiteral("DRP_MESREF"), FieldType::String, 5);
    m_linhas.addFieldDef(QStringLiteral("DRP_LOCACAO"), FieldType::Integer);
    m_linhas.addFieldDef(QStringLiteral("DRP_DESCRICAO"), FieldType::String, 51);
    m_linhas.addFieldDef(QStringLiteral("DRP_RECIBO"), FieldType::Integer);
    m_linhas.addFieldDef(QStringLiteral("RP_DATAPGTO"), FieldType::String, 10);
    for (const char *valor : {"DRP_VALORPAGO", "COMISSAO", "DRP_VALOR"})
        m_linhas.addFieldDef(QString::fromLatin1(valor), FieldType::Currency);
    m_linhas.createDataSet();
    for (const LinhaReciboNFSe &l : linhas) {
        m_linhas.append();
        m_linhas.field(QStringLiteral("CL_NOME")).setAsString(l.nome);
        m_linhas.field(QStringLiteral("DRP_MESREF")).setAsString(l.mesItem);
        m_linhas.field(QStringLiteral("DRP_LOCACAO")).setAsInteger(l.locacao);
        m_linhas.field(QStringLiteral("DRP_DESCRICAO")).setAsString(l.descricao);
        m_linhas.field(QStringLiteral("DRP_RECIBO")).setAsInteger(l.recibo);
        // Kept as text so that it prints in this form; an invalid date becomes an empty string.
        m_linhas.field(QStringLiteral("RP_DATAPGTO")).setAsString(l.dataPagamento.toString(QStringLiteral("dd/MM/yyyy")));
        m_linhas.field(QStringLiteral("DRP_VALORPAGO")).setAsCurrency(l.valorPago);
        // A receipt with no fee is stored as zero, which leaves the fee total unchanged.
        m_linhas.field(QStringLiteral("COMISSAO")).setAsCurrency(l.comissao.value_or(Currency()));
        m_linhas.field(QStringLiteral("DRP_VALOR")).setAsCurrency(l.valor);
        m_linhas.post();
    }
    // The loop leaves the cursor on the last row appended, so it is moved back to the start before
    // the report takes the dataset.
    m_linhas.first();
    SetPaisagem();
    SetTitulo(QStringLiteral("Relatório de Recibos para Geração de NFS-e"));
    LblDescr->setTexto(descricao);
    SetDados(m_linhas);
    const QList<PosicaoColuna> posicoes = MontarColunas(
        *this, {
                   {"Proprietário", "CL_NOME", 170, false}, {"Mês/Ref", "DRP_MESREF", 50, false},     {"Locação", "DRP_LOCACAO", 50, false},
                   {"Descrição", "DRP_DESCRICAO", 170, false}, {"Recibo", "DRP_RECIBO", 48, false},  {"Data Pgto", "RP_DATAPGTO", 62, false},
                   {"Valor Pago", "DRP_VALORPAGO", 66, true}, {"Comissão", "COMISSAO", 62, true},     {"Valor", "DRP_VALOR", 66, true},
               });
    // Here negative amounts count, unlike in the notes report: 100, -30 and 50 give 120.
    SomarNoResumo(*this, m_linhas, {{"DRP_VALORPAGO", &TotalValorPago}, {"COMISSAO", &TotalComissao}, {"DRP_VALOR", &TotalValor}}, posicoes,
                  [](const Currency &v) { return v != Currency(); });
}

TFrm_FiltroNFSE::TFrm_FiltroNFSE(QWidget *owner, TDM &dm, TDMReport &relatorios, const QString &de, const QString &ate)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &relatorios.Cds_NFSE.dst(), &relatorios.Cds_NFSE)
    , m_dm(dm)
    , m_relatorios(relatorios)
    , m_de(de)
    , m_ate(ate)
{
    setObjectName(QStringLiteral("Frm_FiltroNFSE"));
    setWindowTitle(QStringLiteral("NFSE - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório De NFS-e"));
    // Same fields and order as the "Ordem" options and as the `Ordens` table in BtnImprimirClick;
    // keep the three in step.
    LBOrdem = {QStringLiteral("NF_AGENCIA"), QStringLiteral("CL_NOME"), QStringLiteral("NF_TIPOSERVICO"), QStringLiteral("NF_CODIGO"),
               QStringLiteral("NF_DATA"), QStringLiteral("NF_LOTE")};
    ValidarDados = false;
    findChild<QFrame *>(QStringLiteral("Panel2"))->hide();

    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("PnNFSE"));
    auto *g = new QGridLayout(painel);
    CbAgencia = new QComboBox(painel);
    CbAgencia->setObjectName(QStringLiteral("CbAgencia"));
    // Index 0 carries no code, and the print step adds an agency condition only for an index above
    // 0.
    CbAgencia->addItem(QStringLiteral("TODAS"));
    SqlQuery q(dm.SQLConnect());
    q.setSql(QStringLiteral("select AC_CODIGO, AC_NOME from AGENCIA order by AC_NOME"));
    // The bare code travels as the item's data and is what gets bound in the query; the visible
    // text is for reading only.
    for (q.open(); !q.eof(); q.next())
        CbAgencia->addItem(ZerosEsquerda(q.value(0).toLongLong(), 4) + QStringLiteral(" - ") + q.value(1).toString().trimmed(), q.value(0));
    auto *linhaAgencia = new QHBoxLayout;
    linhaAgencia->addWidget(new QLabel(QStringLiteral("Agência"), painel));
    linhaAgencia->addWidget(CbAgencia, 1);
    g->addLayout(linhaAgencia, 0, 0, 1, 3);
    RGLote = Grupo(painel, g, 1, 0, QStringLiteral("Lote"),
                   {QStringLiteral("&Todos"), QStringLiteral("&Selecionado"), QStringLiteral("&Maior e igual a"), QStringLiteral("Menor e igual a")},
                   "GbLote");
    EdtLote = new QLineEdit(painel);
    EdtLote->setObjectName(QStringLiteral("EdtLote"));
    EdtLote->setEnabled(false);
    // Grupo returns the button group and not its box, so the box is reached through the first
    // button's parent. This puts the batch number under its options.
    RGLote->buttons().first()->parentWidget()->layout()->addWidget(EdtLote);
    connect(RGLote, &QButtonGroup::idClicked, this, [this](int id) {
        EdtLote->setEnabled(id != 0);
        if (id == 0)
            EdtLote->clear();
    });
    RGEnvio = Grupo(painel, g, 1, 1, QStringLiteral("Situação de Envio"),
                    {QStringLiteral("&Todos"), QStringLiteral("&Enviadas"), QStringLiteral("&Canceladas"), QStringLiteral("&Aguardando")}, "GbEnvio");
    // Ids 1 to 4 are bound as the stored return codes, so these options must keep the order of the
    // codes in SituacaoRetorno.
    RGRetorno = Grupo(painel, g, 1, 2, QStringLiteral("Situação de Retorno"),
                      {QStringLiteral("&Todas"), QStringLiteral("Não &Enviadas"), QStringLiteral("&Não Processadas"),
                       QStringLiteral("Processadas com &Erro"), QStringLiteral("Processadas com &Sucesso")},
                      "GbRetorno");
    RGRelacao = Grupo(painel, g, 2, 0, QStringLiteral("Relacionadas a"),
                      {QStringLiteral("&Todos"), QStringLiteral("&Vendas"), QStringLiteral("&Locações"), QStringLiteral("&Outros")}, "GbRelacao");
    RGOrdemNFSe = Grupo(painel, g, 2, 1, QStringLiteral("Ordem"),
                        {QStringLiteral("&Agência"), QStringLiteral("&Cliente"), QStringLiteral("&Relação"), QStringLiteral("Código &NFSE"),
                         QStringLiteral("&Data"), QStringLiteral("&Lote")},
                        "GbOrdem");
    auto *nota = new QLabel(QStringLiteral("IMPORTANTE: As informações geradas neste relatório, manipulam as notas filtradas na tela anterior"),
                            painel);
    nota->setWordWrap(true);
    nota->setStyleSheet(QStringLiteral("color: #a00000;"));
    g->addWidget(nota, 3, 0, 1, 3);
    auto *raiz = qobject_cast<QVBoxLayout *>(layout());
    // Placed just above the base window's Panel1, with a stretch of 1 to take the spare height. It
    // relies on the base window having a vertical box layout.
    raiz->insertWidget(raiz->indexOf(findChild<QFrame *>(QStringLiteral("Panel1"))), painel, 1);
    setFixedSize(560, 520);
}

void TFrm_FiltroNFSE::BtnImprimirClick()
{
    // The base step runs first and may cancel the report; nothing is queried in that case.
    TFrm_FiltroPai::BtnImprimirClick();
    if (RelatorioCancelado)
        return;
    const QDate de = QDate::fromString(m_de.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate ate = QDate::fromString(m_ate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Both dates arrive as text and must parse as dd/MM/yyyy. When both are wrong, the message
    // names the start date.
    if (!de.isValid() || !ate.isValid()) {
        Dialogos::MessageDlg(QStringLiteral("'%1' não é uma data válida.").arg(!de.isValid() ? m_de : m_ate), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        PreVisualizar = false;
        return;
    }
    // The condition text and the map of values grow together: each marker added to one needs its
    // entry in the other. Both ends of the period are included.
    QString condicao = QStringLiteral(" (NF_DATA >= :PDE and NF_DATA <= :PATE)");
    QVariantMap valores{{QStringLiteral("PDE"), de}, {QStringLiteral("PATE"), ate}};
    if (CbAgencia->currentIndex() > 0) {
        condicao += QStringLiteral(" and (AC.AC_CODIGO = :PAGENCIA)");
        valores.insert(QStringLiteral("PAGENCIA"), CbAgencia->currentData());
    }
    const int lote = RGLote->checkedId();
    // An option picked with an empty number field adds no condition. Text that does not fit an
    // int, such as "12a" or "99999999999", stops the report with a message.
    if (lote > 0 && !EdtLote->text().trimmed().isEmpty()) {
        bool numero = false;
        const int n = EdtLote->text().trimmed().toInt(&numero);
        if (!numero) {
            Dialogos::MessageDlg(QStringLiteral("'%1' não é um número de lote válido.").arg(EdtLote->text().trimmed()), Dialogos::Tipo::Erro,
                                 Dialogos::BotaoOk);
            PreVisualizar = false;
            return;
        }
        // An operator cannot be a bound value, so it comes from this fixed table by option id.
        // Option 2 with "15" adds "NF_LOTE >= :PLOTE" and binds 15.
        static const char *const Operadores[] = {"", "=", ">=", "<="};
        condicao += QStringLiteral(" and (NF_LOTE %1 :PLOTE)").arg(QLatin1String(Operadores[lote]));
        valores.insert(QStringLiteral("PLOTE"), n);
    }
    static const char *const Envio[] = {"", "ENVIADA", "CANCELADA", "AGUARDANDO"};
    if (RGEnvio->checkedId() > 0) {
        condicao += QStringLiteral(" and (NF_SITUACAO = :PENVIO)");
        valores.insert(QStringLiteral("PENVIO"), QString::fromLatin1(Envio[RGEnvio->checkedId()]));
    }
    // The id itself is the stored code, bound as text: "Processadas com Sucesso" has id 4 and
    // looks for "4".
    if (RGRetorno->checkedId() > 0) {
        condicao += QStringLiteral(" and (NF_RETORNO_SITUACAO = :PRETORNO)");
        valores.insert(QStringLiteral("PRETORNO"), QString::number(RGRetorno->checkedId()));
    }
    static const char *const Relacao[] = {"", "V", "L", "O"};
    if (RGRelacao->checkedId() > 0) {
        condicao += QStringLiteral(" and (NF_TIPOSERVICO = :PRELACAO)");
        valores.insert(QStringLiteral("PRELACAO"), QString::fromLatin1(Relacao[RGRelacao->checkedId()]));
    }
    static const char *const Ordens[] = {"NF_AGENCIA", "CL_NOME", "NF_TIPOSERVICO", "NF_CODIGO", "NF_DATA", "NF_LOTE"};
    static const char *const Descricoes[] = {"Agência", "Cliente", "Relação", "Código da NFSE", "Data de Emissão", "Lote"};
    // checkedId gives -1 when no button is checked, which would index before the tables; such a
    // case falls back to agency order. `Ordens` and `Descricoes` are read with the same index and
    // must stay parallel.
    const int ordem = std::max(0, RGOrdemNFSe->checkedId());
    Cadeia &d = m_relatorios.Cds_NFSE;
    d.close();
    SqlQuery &q = d.dst();
    // Starts from the original statement on each click, so conditions of an earlier click do not
    // pile up. NF_CODIGO as second key puts rows with an equal first key in a steady order.
    q.setSql(ControleCadastro::ComCondicao(SQLOriginal, condicao) + QStringLiteral(" order by %1, NF_CODIGO").arg(QLatin1String(Ordens[ordem])));
    for (auto i = valores.cbegin(); i != valores.cend(); ++i)
        q.setParam(i.key(), i.value());
    // A failure to open, such as a database error, is shown to the user, and no report is built.
    try {
        d.open();
    } catch (const std::exception &e) {
        Dialogos::MessageDlg(QString::fromUtf8(e.what()), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        PreVisualizar = false;
        return;
    }
    // Clears the dataset's own index order so that the rows keep the order given by the query.
    d.setIndexFieldNames({});
    lblFiltro->setText(QStringLiteral("Ordenado Por %1   |   DE:   %2   ATÉ:   %3")
                           .arg(QString::fromUtf8(Descricoes[ordem]), DataLiteral(de), DataLiteral(ate)));
    TFrm_RelNFSE relatorio(this, m_dm, d);
    // Set after construction because the report's constructor empties this label. The line reads,
    // for example, "Ordenado Por Cliente", then "01-Dec-2026" and "15-Dec-2026" as the period.
    relatorio.LblDescr->setTexto(lblFiltro->text());
    EmitirRelatorio(relatorio);
    PreVisualizar = false;
}

void RelatorioNFSeRegistro(QWidget *dono, TDM &dm, const QString &de, const QString &ate)
{
    // Does nothing, without a message, when the global report module has not been created; the
    // filter needs its dataset.
    if (!DMReport)
        return;
    TFrm_FiltroNFSE filtro(dono, dm, *DMReport, de, ate);
    filtro.exec();
}
