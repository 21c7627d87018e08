/*
 * Filter dialog in which the user stacks conditions, each made of a column, an operation and a
 * value, joined by "E" or "OU". Every condition exists twice, as a LinhaTela with the widgets and
 * as a row of m_modelo, and the two lists must match index by index. Typed values stay in the
 * widgets until lerLinhas() copies them to the model, which judges the rows and builds the filter.
 * Panels, not indexes, identify a row in the signal handlers, because removal shifts the indexes.
 */
#include "common/forms/uFiltroDados.h"
#include "common/forms/InstrucoesFiltros.h"

#include "platform/data/DataSet.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>


namespace {
// Date mask in a notation other than Qt's, so it has to pass through FieldBinding::mascaraQt
// before it reaches a QLineEdit.
const QString MascaraData = QStringLiteral("!99/99/0000;1;_");
}

TfrmFiltroDados::TfrmFiltroDados(QWidget *owner)
    : QDialog(owner)
    , LblTitulo(new QLabel(QStringLiteral("Pesquisar Dados"), this))
    , lbSubTitulo(new QLabel(QStringLiteral("Velq"), this))
    , pnFiltros(new QWidget)
    , btnAplicar(new QPushButton(QStringLiteral("A&plicar"), this))
    , btnCancelar(new QPushButton(QStringLiteral("&Cancelar"), this))
    , BitBtn1(new QPushButton(QStringLiteral("Instrução de Uso"), this))
    , m_linhasLayout(new QVBoxLayout(pnFiltros))
{
    setObjectName(QStringLiteral("frmFiltroDados"));
    setWindowTitle(Dialogos::TituloAplicacao());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(587, 382);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont negrito = LblTitulo->font();
    negrito.setBold(true);
    LblTitulo->setFont(negrito);
    pnFiltros->setObjectName(QStringLiteral("pnFiltros"));
    m_linhasLayout->setContentsMargins(0, 0, 0, 0);
    m_linhasLayout->setSpacing(0);
    // This stretch stays the last item of the layout and pushes the rows to the top; new rows are
    // inserted before it.
    m_linhasLayout->addStretch();
    btnAplicar->setObjectName(QStringLiteral("btnAplicar"));
    btnAplicar->setToolTip(QStringLiteral("Confirma a aplicação do filtro"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Cancela a aplicação do filtro"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // With autoDefault on, a focused button would take Enter for itself. Off, the key reaches
    // keyPressEvent(), which treats it as Aplicar.
    for (QPushButton *b : {btnAplicar, btnCancelar, BitBtn1})
        b->setAutoDefault(false);

    auto *rolagem = new QScrollArea(this);
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(pnFiltros);
    auto *cabecalho = new QVBoxLayout;
    cabecalho->addWidget(LblTitulo);
    cabecalho->addWidget(lbSubTitulo);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn1);
    botoes->addStretch();
    botoes->addWidget(btnAplicar);
    botoes->addWidget(btnCancelar);
    auto *geral = new QVBoxLayout(this);
    geral->addLayout(cabecalho);
    geral->addWidget(rolagem, 1);
    geral->addLayout(botoes);

    connect(btnAplicar, &QPushButton::clicked, this, &TfrmFiltroDados::btnAplicarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmFiltroDados::btnCancelarClick);
    connect(BitBtn1, &QPushButton::clicked, this, &AbrirInstrucoes<TFrm_Ins_FiltroVerde>);
}

void TfrmFiltroDados::DefinirDataSet(ds::DataSet *dataSet, const QString &)
{
    // The second argument is ignored. The column lists are filled as each row is created, so the
    // data set must be set before the dialog is first shown.
    m_modelo.DefinirDataSet(dataSet);
}

void TfrmFiltroDados::showEvent(QShowEvent *evento)
{
    // The first row is made on showing, when the columns can be known. Showing the dialog again
    // keeps the rows it already has.
    if (m_linhas.isEmpty())
        AdicionarLinha({});
    QDialog::showEvent(evento);
}

void TfrmFiltroDados::AdicionarLinha(const QString &conector)
{
    // Model and screen each gain one row at the end, which keeps their indexes equal.
    m_modelo.AdicionarLinha(conector);
    CriarLinhaTela(conector);
}

void TfrmFiltroDados::CriarLinhaTela(const QString &conector)
{
    // The number only makes object names unique. It keeps rising and is not reused after a
    // removal, so it is not the row's index.
    const QString n = QString::number(m_proximaTag++);
    auto *painel = new QWidget(pnFiltros);
    painel->setFixedHeight(34);
    auto *layout = new QHBoxLayout(painel);
    layout->setContentsMargins(10, 2, 4, 0);
    // The first row has nothing before it to join, so it comes with an empty connector and gets no
    // label.
    if (!conector.trimmed().isEmpty()) {
        auto *rotulo = new QLabel(conector, painel);
        rotulo->setObjectName(QStringLiteral("lbCondicao") + n);
        QFont f = rotulo->font();
        f.setBold(true);
        rotulo->setFont(f);
        layout->addWidget(rotulo);
    }
    LinhaTela linha{painel, new QComboBox(painel), new QComboBox(painel), new QLineEdit(painel),
                    new QPushButton(QStringLiteral("E"), painel), new QPushButton(QStringLiteral("OU"), painel)};
    linha.colunas->setObjectName(QStringLiteral("cbColunas") + n);
    linha.colunas->addItems(m_modelo.PreencherColunas());
    // Index -1 means that nothing is chosen yet; without it the combo box would start on its first
    // column.
    linha.colunas->setCurrentIndex(-1);
    linha.operacoes->setObjectName(QStringLiteral("cbOperacoes") + n);
    linha.operacoes->setFixedWidth(81);
    linha.operacoes->addItems(ModeloFiltro::PreencherOperacoes());
    linha.operacoes->setCurrentIndex(-1);
    linha.valor->setObjectName(QStringLiteral("edPesquisar") + n);
    // A value as long as a code, a date or a name's start reads whole.
    linha.valor->setMinimumWidth(linha.valor->fontMetrics().horizontalAdvance(QString(20, u'0')) + 12);
    auto *remover = new QPushButton(QStringLiteral("Remover"), painel);
    remover->setFixedWidth(70);
    for (QPushButton *b : {linha.e, linha.ou, remover}) {
        b->setFlat(true);
        b->setAutoDefault(false);
    }
    layout->addWidget(linha.colunas, 1);
    layout->addWidget(linha.operacoes);
    layout->addWidget(linha.valor, 1);
    layout->addWidget(linha.e);
    layout->addWidget(linha.ou);
    layout->addWidget(remover);
    // The last position belongs to the stretch: with two rows the count is 3, so the new panel
    // goes in at index 2, right after them.
    m_linhasLayout->insertWidget(m_linhasLayout->count() - 1, painel);
    m_linhas.append(linha);

    // activated is emitted for a choice by the user, not for setCurrentIndex() in code. The panel
    // is captured because it still identifies the row after others have been removed.
    connect(linha.colunas, &QComboBox::activated, this, [this, painel] { ColunaSelect(painel); });
    connect(linha.e, &QPushButton::clicked, this, [this, painel] { ConectorClick(painel, QStringLiteral("E")); });
    connect(linha.ou, &QPushButton::clicked, this, [this, painel] { ConectorClick(painel, QStringLiteral("OU")); });
    connect(remover, &QPushButton::clicked, this, [this, painel] { RemoverLinhaClick(painel); });
}

int TfrmFiltroDados::indiceDe(QWidget *painel) const
{
    for (int i = 0; i < m_linhas.size(); ++i)
        if (m_linhas.at(i).painel == painel)
            return i;
    // Means the panel is no longer in the list. The callers index with the result directly, so
    // they must pass the panel of a listed row.
    return -1;
}

void TfrmFiltroDados::ColunaSelect(QWidget *painel)
{
    LinhaTela &linha = m_linhas[indiceDe(painel)];
    const bool data = m_modelo.ehColunaData(linha.colunas->currentIndex());
    const QString nome = linha.valor->objectName().remove(QRegularExpression(QStringLiteral("\\d+$")));
    const bool ehData = nome == QLatin1String("edData1");
    if (data == ehData)
        return;
    const QString n = linha.valor->objectName().mid(nome.size());
    linha.valor->clear();
    linha.valor->setObjectName((data ? QStringLiteral("edData1") : QStringLiteral("edPesquisar")) + n);
    linha.valor->setInputMask(data ? ds::FieldBinding::mascaraQt(MascaraData) : QString());
}

void TfrmFiltroDados::lerLinhas()
{
    // Requires one model row for each screen row. It must run before the model is asked about
    // completeness or for the filter, which would otherwise see old values.
    for (int i = 0; i < m_linhas.size(); ++i) {
        ModeloFiltro::Linha &l = m_modelo.linha(i);
        l.coluna = m_linhas.at(i).colunas->currentIndex();
        l.operacao = m_linhas.at(i).operacoes->currentIndex();
        l.valor = m_linhas.at(i).valor->text();
    }
}

void TfrmFiltroDados::ConectorClick(QWidget *painel, const QString &conector)
{
    lerLinhas();
    const int i = indiceDe(painel);
    // An incomplete row gets no successor, and its connector buttons stay enabled for another try.
    if (!m_modelo.LinhaCompleta(i))
        return;
    // Only the last row keeps usable connectors, so conditions are always added at the end and
    // none is inserted between two others.
    m_linhas[i].e->setEnabled(false);
    m_linhas[i].ou->setEnabled(false);
    AdicionarLinha(conector);
}

void TfrmFiltroDados::RemoverLinhaClick(QWidget *painel)
{
    const int i = indiceDe(painel);
    painel->hide();
    // Both lists lose the same index before anything else uses them, so they stay aligned.
    m_linhas.removeAt(i);
    m_modelo.RemoverLinha(i);
    // The click comes from a button inside this panel, so deleting it at once would destroy the
    // sender during its own signal. It is hidden above and deleted once control is back in the
    // event loop.
    painel->deleteLater();
    if (m_linhas.isEmpty()) {
        // CriarLinhaTela() is called rather than AdicionarLinha(), which would give the model a
        // second row for this one panel.
        CriarLinhaTela({});  // the model has put its fresh row in already
        return;
    }
    // If the last row was removed, the one before it is now last and had its buttons disabled when
    // its successor was added.
    m_linhas.last().e->setEnabled(true);
    m_linhas.last().ou->setEnabled(true);
    // When the first row goes, the next one moves up with its "E" or "OU" label, which no longer
    // joins anything. A first row without a label is left as it is.
    if (QLabel *rotulo = m_linhas.first().painel->findChild<QLabel *>())
        delete rotulo;
}

void TfrmFiltroDados::btnAplicarClick()
{
    lerLinhas();
    // If the model builds no filter, the dialog stays open with its rows untouched.
    if (m_modelo.MontarFiltro())
        accept();
}

void TfrmFiltroDados::btnCancelarClick()
{
    reject();
}

void TfrmFiltroDados::reject()
{
    // Set in reject() and not in the button's handler, so that closing the window by QDialog's own
    // means also counts as cancelling.
    m_modelo.Cancelado = true;
    QDialog::reject();
}

bool TfrmFiltroDados::TeclaAplicarCancelar(QKeyEvent *evento, QPushButton *aplicar, QPushButton *cancelar)
{
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    QPushButton *botao = enter ? aplicar : evento->key() == Qt::Key_Escape ? cancelar : nullptr;
    // False tells the caller that the key was not used and should go to QDialog. A disabled button
    // counts as unused, and so does any key other than the two Enter keys and Esc.
    if (!botao || !botao->isEnabled())
        return false;
    botao->click();
    return true;
}

void TfrmFiltroDados::keyPressEvent(QKeyEvent *evento)
{
    if (!TeclaAplicarCancelar(evento, btnAplicar, btnCancelar))
        QDialog::keyPressEvent(evento);
}
