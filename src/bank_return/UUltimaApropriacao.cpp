/*
 * Shows the titles of the last application run in a table and can pass the settled ones on as
 * e-mail notices. MostrarUltimaApropriacao reads the saved list and opens the dialog only when it
 * has rows. The constructor walks the Colunas table once per title, and each cell gets two forms
 * of the same field: a text to show and a value to sort by. The dialog keeps its own list of
 * titles, which BtnemailClick walks instead of the grid, so sorting the grid does not change the
 * order of the notices.
 */
#include "bank_return/UUltimaApropriacao.h"

#include "common/forms/CentralEnvioEmail.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/ArquivosIni.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "common/forms/CabecalhoJanela.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// One grid column. The position in Colunas is also the column's index in the grid, and the
// constructor relies on that when it centres column 12, RM_QUITADOVALORDIFERENTE; inserting a
// column before it means changing that number too.
struct Coluna
{
    // The key looked up in a title's campos map. Texto, Ordem and Numero also decide by this name
    // whether the column holds money.
    const char *campo;
    const char *titulo;
    // Minimum width in pixels; 0 leaves the column at the table's default width. A non-zero width
    // still grows to the caption's width plus 14.
    int largura;
};
const Coluna Colunas[] = {
    {"RM_CONTA", "Conta", 32},
    {"RM_NOSSONUMERO", "Nosso Número", 0},
    {"RM_DOCUMENTONUMERO", "Documento", 0},
    {"RM_SITUACAO", "Situação", 0},
    {"RM_SACADONOME", "Sacado", 202},
    {"RM_DATAVENCIMENTO", "Vencimento", 0},
    {"RM_DATAPGTO", "Pagamento", 0},
    {"RM_DOCUMENTOVALOR", "Valor", 0},
    {"RM_VALORPAGO", "Creditado", 0},
    {"RM_DOCUMENTODATA", "Data Doc.", 0},
    {"RM_MESREF", "RM_MESREF", 0},
    {"RM_SACADOEMAIL", "Email", 155},
    {"RM_QUITADOVALORDIFERENTE", "Valor Diferente", 0},
    {"VALOR_ABATIMENTO", "Abatimento", 0},
    {"VALOR_DESCONTO", "Desconto", 0},
    {"VALOR_OUTRASDESPESAS", "Outras Despesas", 0},
    {"VALOR_MORAJUROS", "Juros Mora", 0},
    {"VALOR_OUTROSCREDITOS", "Outros Créditos", 0},
    {"RM_SACADOENDERECO", "Endereço", 225},
};

// Sorts as its value: dates, numbers and money in their own order.
class Celula : public QTableWidgetItem
{
public:
    // The text goes to the base item for display, while valor, already passed through Ordem,
    // serves only for comparing.
    Celula(const QVariant &valor, const QString &texto) : QTableWidgetItem(texto), m_valor(valor) {}
    bool operator<(const QTableWidgetItem &outro) const override
    {
        // Only another Celula carries a comparable value; against a plain item the base class
        // comparison applies.
        const auto *o = dynamic_cast<const Celula *>(&outro);
        if (!o)
            return QTableWidgetItem::operator<(outro);
        // Values that cannot be ordered against each other compare as Unordered, which is not
        // Less, so neither is placed before the other.
        return QVariant::compare(m_valor, o->m_valor) == QPartialOrdering::Less;
    }

private:
    QVariant m_valor;
};

// The shown form of a field. The money test goes by field name and comes before the date test, so
// a money field is formatted as currency whatever type its variant holds.
QString Texto(const QVariant &v, const char *campo)
{
    const QString c = QString::fromLatin1(campo);
    // A null must leave here first, so that an absent amount shows as an empty cell and is not
    // passed to the currency conversion.
    if (v.isNull())
        return {};
    if (c.startsWith(u"VALOR_") || c == u"RM_DOCUMENTOVALOR" || c == u"RM_VALORPAGO")
        return Currency::fromVariant(v).toBr();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

// The sorting form of a field. Dates stay as dates because their shown text would sort by day:
// "02/01/2024" would come before "15/12/2023".
QVariant Ordem(const QVariant &v, const char *campo)
{
    const QString c = QString::fromLatin1(campo);
    // Money is compared as an integer count of currency units. The same field names are tested in
    // Texto and Numero, so a new money column outside the VALOR_ prefix has to be added in all
    // three.
    if (c.startsWith(u"VALOR_") || c == u"RM_DOCUMENTOVALOR" || c == u"RM_VALORPAGO")
        return QVariant::fromValue<qlonglong>(Currency::fromVariant(v).units());
    return v;
}

// Money and the account number stand to the right.
bool Numero(const char *campo)
{
    const QString c = QString::fromLatin1(campo);
    return c.startsWith(u"VALOR_") || c == u"RM_DOCUMENTOVALOR" || c == u"RM_VALORPAGO" || c == u"RM_CONTA";
}

} // namespace

// Both arguments must arrive trimmed, since they are compared whole. The situation is tested
// first, so a BAIXADO title with "S" in valorDiferente is red and not blue.
QColor TFrm_UltimaApropriacao::CorDaLinha(const QString &situacao, const QString &valorDiferente)
{
    if (situacao == u"BAIXADO" || situacao == u"RECUSADO")
        return Qt::red;
    if (valorDiferente == u"S")
        return Qt::blue;
    return Qt::black;
}

TFrm_UltimaApropriacao::TFrm_UltimaApropriacao(QWidget *dono, const QSqlDatabase &db, const QList<TituloApropriado> &titulos)
    : QDialog(dono)
    , m_db(db)
    , m_titulos(titulos)
{
    setObjectName(QStringLiteral("TFrm_UltimaApropriacao"));
    setWindowTitle(QStringLiteral("Velquora - Movimentos da Última Apropriação"));
    resize(980, 520);
    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QHBoxLayout;
    CabecalhoJanela(this, cabecalho, QStringLiteral("Última Apropriação de Arquivo de Retorno - Movimentação"), QStringLiteral("Velq"));
    layout->addLayout(cabecalho);

    const int colunas = int(std::size(Colunas));
    // Rows are created up front, one per title, so row l of the grid starts out as titulos.at(l).
    DBGridLista = new QTableWidget(int(titulos.size()), colunas, this);
    DBGridLista->setObjectName(QStringLiteral("DBGridLista"));
    DBGridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridLista->setFrameShape(QFrame::NoFrame);
    DBGridLista->verticalHeader()->hide();
    for (int c = 0; c < colunas; ++c) {
        auto *cab = new QTableWidgetItem(QString::fromUtf8(Colunas[c].titulo));
        DBGridLista->setHorizontalHeaderItem(c, cab);
        // Never narrower than its caption.
        if (Colunas[c].largura)
            DBGridLista->setColumnWidth(c, std::max(Colunas[c].largura,
                                                     DBGridLista->horizontalHeader()->fontMetrics().horizontalAdvance(cab->text()) + 14));
    }
    for (int l = 0; l < titulos.size(); ++l) {
        const QVariantMap &campos = titulos.at(l).campos;
        // The colour is worked out once per title and given to every cell, so the whole row reads
        // as one outcome. A missing field becomes an empty string and falls through to black.
        const QColor cor = CorDaLinha(campos.value(QStringLiteral("RM_SITUACAO")).toString().trimmed(),
                                      campos.value(QStringLiteral("RM_QUITADOVALORDIFERENTE")).toString().trimmed());
        for (int c = 0; c < colunas; ++c) {
            const QVariant v = campos.value(QString::fromLatin1(Colunas[c].campo));
            auto *item = new Celula(Ordem(v, Colunas[c].campo), Texto(v, Colunas[c].campo));
            item->setForeground(cor);
            if (c == 12)
                item->setTextAlignment(Qt::AlignCenter);
            else if (Numero(Colunas[c].campo))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The original list's row, for the e-mail walk in list order.
            item->setData(Qt::UserRole, l);
            // The table takes ownership of the item. Automatic sorting is off while filling, so a
            // row stays where it was put until all its cells are set.
            DBGridLista->setItem(l, c, item);
        }
    }
    // A selected row is drawn in white over its own colour.
    DBGridLista->setStyleSheet(QStringLiteral("QTableWidget::item:selected { color: white; }"));
    // Sorting runs only on a click and is always ascending; a second click on the same title does
    // not reverse it.
    connect(DBGridLista->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { DBGridLista->sortItems(coluna, Qt::AscendingOrder); });
    layout->addWidget(DBGridLista);

    auto *rodape = new QHBoxLayout;
    LblReg = new QLabel(QStringLiteral("%1 Registros").arg(titulos.size()), this);
    LblReg->setObjectName(QStringLiteral("LblReg"));
    rodape->addWidget(LblReg);
    // The colours repeat those returned by CorDaLinha, so a change there has to be made here as
    // well.
    const std::pair<const char *, QColor> legenda[] = {
        {"LIQUIDADO com valor diferente", Qt::blue},
        {"LIQUIDADO com valor normal", Qt::black},
        {"BAIXADO ou RECUSADO", Qt::red},
    };
    for (const auto &[texto, cor] : legenda) {
        auto *l = new QLabel(QString::fromUtf8(texto), this);
        l->setFrameShape(QFrame::Panel);
        // name() gives the "#rrggbb" form that a style sheet accepts, such as "#0000ff" for blue.
        l->setStyleSheet(QStringLiteral("color: %1;").arg(cor.name()));
        rodape->addWidget(l);
    }
    rodape->addStretch();
    Btnemail = new QPushButton(QStringLiteral("Envio de Email - Aviso de Liquidação"), this);
    Btnemail->setObjectName(QStringLiteral("Btnemail"));
    // The e-mail window comes from the registry by name, so it must be registered before this
    // dialog is built; otherwise the button stays disabled.
    Btnemail->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_EMail")));
    BtnCancelar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setToolTip(QStringLiteral("Fecha a Janela"));
    rodape->addWidget(Btnemail);
    rodape->addWidget(BtnCancelar);
    layout->addLayout(rodape);
    connect(Btnemail, &QPushButton::clicked, this, &TFrm_UltimaApropriacao::BtnemailClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the e-mail window's own list with one record per settled title and then shows that window
// modally. Nothing is written to the database here.
void TFrm_UltimaApropriacao::BtnemailClick()
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_EMail"));
    if (!fabrica)
        return;
    // The unique_ptr destroys the window when this method ends, although it is also given this
    // dialog as parent; the child leaves its parent on destruction, so it is not deleted twice.
    std::unique_ptr<QWidget> janela(fabrica(this));
    // central points into the object janela owns, so it must not be deleted or used after janela
    // is gone.
    auto *central = dynamic_cast<CentralEnvioEmail *>(janela.get());
    if (!central)
        return;
    central->DefinirTipoEnvio(QStringLiteral("BOLETOQUITACAO"));
    ds::MemDataSet &lista = central->ListaEmails();
    // The data set has to be created before the first append.
    lista.createDataSet();
    SqlQuery cfg(m_db);
    // One configuration row supplies the subject and message for every notice, and the query is
    // not advanced in the loop. With no row, both fields are set to null.
    cfg.setSql(QStringLiteral("select first 1 CF_BOLETOSAVISOQUITACAOASSUNTO, CF_BOLETOSAVISOQUITACAOMENSAGEM from CONFIGURACOES"));
    cfg.open();
    int codigo = 0;
    for (const TituloApropriado &t : m_titulos) {
        // codigo counts only the titles that pass this test: LIQUIDADO, BAIXADO, LIQUIDADO yields
        // codes 1 and 2.
        if (t.campos.value(QStringLiteral("RM_SITUACAO")).toString().trimmed() != u"LIQUIDADO")
            continue;
        lista.append();
        lista.field(QStringLiteral("CE_CODIGO")).setValue(++codigo);
        lista.field(QStringLiteral("CE_EMAIL")).setValue(t.campos.value(QStringLiteral("RM_SACADOEMAIL")));
        lista.field(QStringLiteral("CE_REFERENCIA")).setValue(t.campos.value(QStringLiteral("RM_MESREF")));
        lista.field(QStringLiteral("CE_LOCACAO")).setValue(t.campos.value(QStringLiteral("RM_LOCACAO")));
        lista.field(QStringLiteral("CE_ASSUNTO")).setValue(cfg.eof() ? QVariant() : cfg.value(0));
        lista.field(QStringLiteral("CE_MENSAGEM")).setValue(cfg.eof() ? QVariant() : cfg.value(1));
        lista.field(QStringLiteral("CE_TIPO")).setValue(QStringLiteral("BOLETOQUITACAO"));
        lista.field(QStringLiteral("CL_NOME")).setValue(t.campos.value(QStringLiteral("RM_SACADONOME")));
        lista.post();
    }
    // exec() returns only when the window closes, which keeps janela and its list alive while the
    // user works in it.
    if (auto *dialogo = qobject_cast<QDialog *>(janela.get()))
        dialogo->exec();
}

void MostrarUltimaApropriacao(QWidget *dono, const QSqlDatabase &db)
{
    QString pasta;
    PastaSistema(QString(), pasta);
    // The list is read afresh from the data folder on each call, so the window shows what was last
    // saved there.
    const QList<TituloApropriado> titulos = LerApropriados(pasta);
    if (titulos.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Nenhuma apropriação para exibir."), QStringLiteral("Atenção (Apropriações)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    TFrm_UltimaApropriacao janela(dono, db, titulos);
    janela.exec();
}
