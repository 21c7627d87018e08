/*
 * Shows NFS-e totals by agency for a batch, an issue period and a situation chosen by the user.
 * Visualizar clears the window, has filtro turn the boxes into a filter, and keeps the lines
 * returned by TotalizarNFSe in m_linhas. LBAgencias gets one item per line in the same order, and
 * selecting an item makes mostrar copy that line into the read-only boxes. The Caixas table drives
 * both the creation and the filling of those boxes, so its order ties them together.
 */
#include "nfse/UCadNFSETotalizadores.h"

#include "common/forms/CabecalhoJanela.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString TituloVisualizar = QStringLiteral("Atenção (Visualizar)");
// A date box left blank holds no digit (its mask's slashes aside).
bool DataEmBranco(const QString &texto)
{
    // A date typed only in part has a digit and so counts as filled. It must then pass the date
    // check in filtro, which rejects it.
    return std::none_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); });
}

// The boxes in their order: name, caption, the line's value (none: the count).
struct Caixa
{
    const char *nome;
    const char *legenda;
    Currency TotaisNFSe::*valor;
};
// Entry i describes the box at m_caixas[i]: the constructor creates the boxes in this order and
// mostrar fills them by the same index. A new total needs just a row here with its TotaisNFSe
// member. The null member marks the count, which is not a Currency field.
const Caixa Caixas[] = {
    {"QUANTIDADE", "Quantidade de NFS-e", nullptr},
    {"TNF_VALORPIS", "PIS", &TotaisNFSe::pis},
    {"TNF_VALORCOFINS", "COFINS", &TotaisNFSe::cofins},
    {"TNF_VALORINSS", "INSS", &TotaisNFSe::inss},
    {"TNF_VALORIR", "IR", &TotaisNFSe::ir},
    {"TNF_VALORCSLL", "CSLL", &TotaisNFSe::csll},
    {"TNF_VALORISSRETIDO", "ISS RETIDO", &TotaisNFSe::issRetido},
    {"TNF_OUTRASRETENCOES", "Outras Retenções", &TotaisNFSe::outrasRetencoes},
    {"TNF_DESCONTOINCONDICIONADO", "Desconto Incondicionado", &TotaisNFSe::descontoIncondicionado},
    {"TNF_DESCONTOCONDICIONADO", "Desconto Condicionado", &TotaisNFSe::descontoCondicionado},
    {"TNF_BASECALCULO", "Base Cálculo", &TotaisNFSe::base},
    {"NF_VALORISS", "Valor ISS", &TotaisNFSe::iss},
    {"TNF_VALORDEDUCOES", "Deduções", &TotaisNFSe::deducoes},
    {"TNF_VALORTOTALSERVICOS", "Total Serviços", &TotaisNFSe::totalServicos},
    {"TNF_TOTALLIQUIDONFSE", "Total Líquido NFS-e", &TotaisNFSe::liquido},
};

// Indexed by the id of the checked radio button, so the order must match the captions in the
// constructor.
const char *const Situacoes[] = {"AGUARDANDO", "ENVIADA", "CANCELADA", ""};

} // namespace

// Builds the window without running a query. The totals appear when Visualizar is called, by its
// button or by AbrirTotaisNFSe.
TFrm_CadNFSETotalizadores::TFrm_CadNFSETotalizadores(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("Frm_CadNFSETotalizadores"));
    setWindowTitle(QStringLiteral("Totalizadores de NFS-e"));
    auto *layout = new QVBoxLayout(this);
    auto *faixa = new QHBoxLayout;
    CabecalhoJanela(this, faixa, QStringLiteral("Totalizadores"), QStringLiteral("Velquora"));
    layout->addLayout(faixa);

    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Lote"), this));
    EdtLote = new QLineEdit(this);
    EdtLote->setObjectName(QStringLiteral("EdtLote"));
    EdtLote->setMaxLength(5);
    EdtLote->setMaximumWidth(70);
    filtros->addWidget(EdtLote);
    const QString mascara = ds::FieldBinding::mascaraQt(QStringLiteral("!99/99/9900;1;_"));
    // Each tuple carries the address of a member pointer, so the loop can create the box and store
    // it in EdtDe or EdtAte.
    for (auto [caixa, legenda, nome] : {std::tuple{&EdtDe, "Emissão de", "EdtDe"}, {&EdtAte, "até", "EdtAte"}}) {
        filtros->addWidget(new QLabel(QString::fromUtf8(legenda), this));
        *caixa = new QLineEdit(this);
        (*caixa)->setObjectName(QString::fromLatin1(nome));
        (*caixa)->setInputMask(mascara);
        (*caixa)->setMaximumWidth(100);
        filtros->addWidget(*caixa);
    }
    auto *situacao = new QGroupBox(QStringLiteral("Situação"), this);
    auto *opcoes = new QHBoxLayout(situacao);
    RGSituacao = new QButtonGroup(this);
    // Ids are given from 0 in caption order. They serve as the index into Situacoes and as the
    // values used to select a button from code.
    int id = 0;
    for (const char *texto : {"A&guardando", "E&nviadas", "&Canceladas", "&Todas"}) {
        auto *opcao = new QRadioButton(QString::fromUtf8(texto), situacao);
        opcao->setObjectName(QStringLiteral("RBSituacao%1").arg(id));
        RGSituacao->addButton(opcao, id++);
        opcoes->addWidget(opcao);
    }
    RGSituacao->button(Todas)->setChecked(true);
    filtros->addWidget(situacao);
    BtnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    filtros->addWidget(BtnVisualizar);
    layout->addLayout(filtros);

    auto *corpo = new QHBoxLayout;
    LBAgencias = new QListWidget(this);
    LBAgencias->setObjectName(QStringLiteral("LBAgencias"));
    LBAgencias->setMaximumWidth(240);
    corpo->addWidget(LBAgencias);
    auto *grade = new QGridLayout;
    int posicao = 0;
    for (const Caixa &c : Caixas) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(c.nome));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        m_caixas.append(e);
        // Boxes run down eight rows and then start a new pair of columns, label and field.
        // Position 9, for example, falls in row 1, with its label in column 2 and its box in
        // column 3.
        grade->addWidget(new QLabel(QString::fromUtf8(c.legenda), this), posicao % 8, (posicao / 8) * 2);
        grade->addWidget(e, posicao % 8, (posicao / 8) * 2 + 1);
        ++posicao;
    }
    corpo->addLayout(grade, 1);
    layout->addLayout(corpo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    botoes->addWidget(BtnFechar);
    layout->addLayout(botoes);
    connect(BtnVisualizar, &QPushButton::clicked, this, &TFrm_CadNFSETotalizadores::Visualizar);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(LBAgencias, &QListWidget::currentRowChanged, this, &TFrm_CadNFSETotalizadores::mostrar);
    resize(900, 330);
}

// Finds a total's box by the object name given in Caixas. The comparison is exact, and an unknown
// name returns null, so the caller must check for it.
QLineEdit *TFrm_CadNFSETotalizadores::caixa(const QString &nome) const
{
    for (QLineEdit *e : m_caixas)
        if (e->objectName() == nome)
            return e;
    return nullptr;
}

// None when a box holds what cannot be read: a batch that is no number, a
// date that is no date.
std::optional<FiltroTotaisNFSe> TFrm_CadNFSETotalizadores::filtro() const
{
    FiltroTotaisNFSe f;
    // checkedId gives -1 when no button is checked. The maximum with 0 keeps the index inside the
    // table and falls back to the first situation.
    f.situacao = QString::fromLatin1(Situacoes[qMax(0, RGSituacao->checkedId())]);
    const QString lote = EdtLote->text().trimmed();
    // A blank batch box sets no batch in the filter. Text such as "12A" is refused rather than
    // ignored, so the user does not get totals for a wider choice than the one typed.
    if (!lote.isEmpty()) {
        bool numero = false;
        const int valor = lote.toInt(&numero);
        if (!numero)
            return std::nullopt;
        f.lote = valor;
    }
    const QString de = EdtDe->text();
    const QString ate = EdtAte->text();
    // Each date is checked on its own, even when the other is blank. A filled box with an
    // impossible date such as 31/02/2024 makes the whole filter invalid.
    for (const QString &texto : {de, ate})
        if (!DataEmBranco(texto) && !QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")).isValid())
            return std::nullopt;
    // The period is applied only when both dates are filled. A single valid date passes the check
    // above but sets neither end.
    if (!DataEmBranco(de) && !DataEmBranco(ate)) {
        f.de = QDate::fromString(de, QStringLiteral("dd/MM/yyyy"));
        f.ate = QDate::fromString(ate, QStringLiteral("dd/MM/yyyy"));
    }
    return f;
}

// Empties the lines, the list and the boxes before reading the filter, so a refused filter or an
// empty result leaves no old totals on screen.
void TFrm_CadNFSETotalizadores::Visualizar()
{
    m_linhas.clear();
    LBAgencias->clear();
    for (QLineEdit *e : m_caixas)
        e->clear();
    const std::optional<FiltroTotaisNFSe> f = filtro();
    if (!f) {
        Dialogos::MessageBox(QStringLiteral("Por favor, preencha os campos corretamente."), TituloVisualizar,
                             Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }
    m_linhas = TotalizarNFSe(m_db, *f);
    if (m_linhas.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, não foi encontrada nenhuma NFS-e com estas características."), TituloVisualizar,
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    // The total line shows its name alone. Other lines show the agency in three digits, such as
    // "007 - Centro", and a line with neither agency nor name reads "000 - SEM AGÊNCIA".
    for (const TotaisNFSe &l : std::as_const(m_linhas))
        LBAgencias->addItem(l.total ? l.nome
                                    : QStringLiteral("%1 - %2").arg(l.agencia.value_or(0), 3, 10, QLatin1Char('0')).arg(
                                          l.agencia.value_or(0) == 0 && l.nome.isEmpty() ? QStringLiteral("SEM AGÊNCIA") : l.nome));
    // The list was cleared, so selecting the last line changes the current row and makes mostrar
    // fill the boxes. m_linhas must be complete by then.
    LBAgencias->setCurrentRow(int(m_linhas.size()) - 1);
}

// Clearing the list can report row -1, which is ignored here along with any row that has no line
// in m_linhas.
void TFrm_CadNFSETotalizadores::mostrar(int linha)
{
    if (linha < 0 || linha >= m_linhas.size())
        return;
    const TotaisNFSe &l = m_linhas.at(linha);
    for (int i = 0; i < m_caixas.size(); ++i) {
        const Caixa &c = Caixas[i];
        // The count is shown like the amounts, with two decimals.
        m_caixas.at(i)->setText(c.valor ? (l.*c.valor).toBr() : Currency::fromInt(l.quantidade).toBr());
    }
}

// Opens the totals as a modal window, already calculated. With a batch the situation stays at the
// constructor's Todas, and without one it changes to Aguardando. Visualizar runs before exec, so a
// message about an empty result appears before the window does.
void AbrirTotaisNFSe(QWidget *dono, const QSqlDatabase &db, std::optional<int> lote)
{
    TFrm_CadNFSETotalizadores dialogo(db, dono);
    if (lote)
        dialogo.EdtLote->setText(QString::number(*lote));
    else
        dialogo.RGSituacao->button(TFrm_CadNFSETotalizadores::Aguardando)->setChecked(true);
    dialogo.Visualizar();
    dialogo.exec();
}
