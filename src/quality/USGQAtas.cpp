/*
 * Shows the minutes of quality meetings in a maximized dialog and edits them through one dataset
 * that lives in the shared data module. The plain fields and the grid work through bindings on
 * DtSrc, while the two formatted texts are carried by hand: mostrarTextosRicos takes the record's
 * value to the editor and textoRicoEditado takes typing back to the record. The flag m_mostrando
 * keeps these two from answering each other. Signals of the data source refresh the texts and the
 * buttons. The constructor opens the dataset and the destructor closes it, so the dialog's
 * lifetime bounds the time it is open.
 */
#include "quality/USGQAtas.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "quality/CaixasTexto.h"
#include "quality/EdicaoFormatada.h"
#include "quality/TextoRtf.h"
#include "quality/URelSGQAtas.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

using ds::DataSetState;

TFrm_SGQAtas::TFrm_SGQAtas(QWidget *owner, TDM &dm)
    : QDialog(owner)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_SGQAtas"));
    setWindowTitle(QStringLiteral("SGQ - ATAS DE REUNIÃO"));
    setWindowState(Qt::WindowMaximized);
    // The source comes before the widgets because the grid and each field binding below take it as
    // they are created.
    DtSrc = new ds::DataSource(this);
    DtSrc->setDataSet(&atas());

    auto *v = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(QStringLiteral("<b>Atas de Reunião - SGQ</b><br/>Velquora"), this);
    cabecalho->setObjectName(QStringLiteral("LblCabecalho"));
    v->addWidget(cabecalho);
    auto *corpo = new QHBoxLayout;
    v->addLayout(corpo, 1);

    auto *esquerda = new QVBoxLayout;
    corpo->addLayout(esquerda);
    esquerda->addWidget(new QLabel(QStringLiteral("Relação de Reuniões"), this));
    GridAtas = new ds::DbGrid(this);
    GridAtas->setObjectName(QStringLiteral("GridAtas"));
    GridAtas->setDataSource(DtSrc);
    // The grid only chooses the record; its values are changed in the fields below it.
    GridAtas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAtas->setMinimumWidth(300);
    esquerda->addWidget(GridAtas, 1);
    auto *botoes = new QHBoxLayout;
    const auto botao = [&](const char *nome, const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        // In a dialog a push button is otherwise an auto-default one, and Enter in a line edit
        // could then press it.
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    BtnNovoAtend = botao("BtnNovoAtend", QStringLiteral("Novo"), QStringLiteral("Novo Atendimento"));
    BtnGravaAtend = botao("BtnGravaAtend", QStringLiteral("Gravar"), QStringLiteral("Grava Atendimento"));
    BtnExcluirAtend = botao("BtnExcluirAtend", QStringLiteral("Excluir"), QStringLiteral("Exclui Atendimento"));
    BtnCancelarAtend = botao("BtnCancelarAtend", QStringLiteral("Cancelar"), QStringLiteral("Cancela Atendimento"));
    esquerda->addLayout(botoes);

    auto *f = new QFormLayout;
    const auto edit = [&](const char *nome, const char *campo) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        ds::FieldBinding::ligar(e, DtSrc, QString::fromLatin1(campo));
        return e;
    };
    const auto memo = [&](const char *nome, const char *campo) {
        auto *m = new QPlainTextEdit(this);
        m->setObjectName(QString::fromLatin1(nome));
        // Tab moves on to the next field instead of entering a tab character in the text.
        m->setTabChangesFocus(true);
        m->setMaximumHeight(70);
        ds::FieldBinding::ligar(m, DtSrc, QString::fromLatin1(campo));
        return m;
    };
    DBTCodigo = new QLabel(this);
    DBTCodigo->setObjectName(QStringLiteral("DBTCodigo"));
    ds::FieldBinding::ligar(DBTCodigo, DtSrc, QStringLiteral("SA_CODIGO"));
    f->addRow(QStringLiteral("Código"), DBTCodigo);
    EdtData = edit("EdtData", "SA_DATA");
    f->addRow(QStringLiteral("Data"), EdtData);
    EdtHoraIni = edit("EdtHoraIni", "SA_HORAINI");
    f->addRow(QStringLiteral("Hora Início"), EdtHoraIni);
    EdtHoraFim = edit("EdtHoraFim", "SA_HORAFIM");
    f->addRow(QStringLiteral("Hora Fim"), EdtHoraFim);
    MemoConvocados = memo("MemoConvocados", "SA_CONVOCADOS");
    f->addRow(QStringLiteral("Convocados"), MemoConvocados);
    MemoPresentes = memo("MemoPresentes", "SA_PRESENTES");
    f->addRow(QStringLiteral("Presentes"), MemoPresentes);
    EdtProximaData = edit("EdtProximaData", "SA_PROXIMAREUNIAODATA");
    f->addRow(QStringLiteral("Próx Reunião Data"), EdtProximaData);
    EdtProximaHora = edit("EdtProximaHora", "SA_PROXIMAREUNIAOHORA");
    f->addRow(QStringLiteral("Hora"), EdtProximaHora);
    for (QLineEdit *e : {EdtData, EdtHoraIni, EdtHoraFim, EdtProximaData, EdtProximaHora})
        SelecionarAoFocar(e);
    esquerda->addLayout(f);

    const auto rico = [&](const char *nome, const QString &titulo, const char *campo) {
        auto *caixa = new QVBoxLayout;
        caixa->addWidget(new QLabel(titulo, this));
        auto *t = new QTextEdit(this);
        t->setObjectName(QString::fromLatin1(nome));
        t->setAcceptRichText(true);
        t->setTabChangesFocus(true);
        OferecerFormatacao(t);
        caixa->addWidget(t, 1);
        corpo->addLayout(caixa, 1);
        // The lambda keeps the bare pointer in campo, which is sound because the callers below
        // pass string literals. It runs on programmatic changes too, so textoRicoEditado has to
        // tell those from typing.
        connect(t, &QTextEdit::textChanged, this, [this, t, campo] { textoRicoEditado(t, campo); });
        return t;
    };
    RichEntradas = rico("RichEntradas", QStringLiteral("Entradas"), "SA_ENTRADAS");
    RichSaidas = rico("RichSaidas", QStringLiteral("Saídas"), "SA_SAIDAS");

    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnCancelar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton *b : {BtnImprimir, BtnCancelar}) {
        b->setAutoDefault(false);
        rodape->addWidget(b);
    }
    v->addLayout(rodape);

    // Wraps a button's action so that an exception becomes an error message instead of escaping
    // into Qt's event loop. The buttons are refreshed after a success and after a failure, as a
    // refused post may leave the record still being edited.
    const auto seguro = [this](const std::function<void()> &passo) {
        return [this, passo] {
            try {
                passo();
            } catch (const std::exception &e) {
                Dialogos::MessageDlg(QString::fromUtf8(e.what()), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            }
            AtualizarBotoes();
        };
    };
    connect(BtnNovoAtend, &QPushButton::clicked, this, seguro([this] { BtnNovoAtendClick(); }));
    connect(BtnGravaAtend, &QPushButton::clicked, this, seguro([this] {
                if (EmEdicao(atas()))
                    atas().post();
            }));
    // The state is tested again here, so a deletion happens only on an existing record that is not
    // being edited.
    connect(BtnExcluirAtend, &QPushButton::clicked, this, seguro([this] {
                if (atas().isActive() && !atas().isEmpty() && atas().state() == DataSetState::Browse)
                    atas().deleteRecord();
            }));
    connect(BtnCancelarAtend, &QPushButton::clicked, this, seguro([this] { atas().cancel(); }));
    connect(BtnImprimir, &QPushButton::clicked, this, seguro([this] { BtnImprimirClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    connect(DtSrc, &ds::DataSource::stateChanged, this, [this] {
        AtualizarBotoes();
        mostrarTextosRicos();
    });
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(DtSrc, sinal, this, [this] { mostrarTextosRicos(); });
    // Without a field the change concerns the record as a whole, so both texts are read again. A
    // change to one named field is left out here.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this](ds::Field *f) {
        if (!f)
            mostrarTextosRicos();
    });

    // Opened only after the signals are connected. The labels and visibility below need the
    // fields, which are looked up once the dataset is open.
    atas().open();
    if (ds::Field *f = atas().findField(QStringLiteral("SA_CODIGO")))
        f->setDisplayLabel(QStringLiteral("Código"));
    if (ds::Field *f = atas().findField(QStringLiteral("SA_DATA")))
        f->setDisplayLabel(QStringLiteral("Data"));
    // Visibility is set on the fields of the shared dataset, not on the grid, so it would outlast
    // this dialog if the destructor did not turn it back on.
    for (ds::Field *f : atas().fields())
        f->setVisible(f->name() == QLatin1String("SA_CODIGO") || f->name() == QLatin1String("SA_DATA"));
    // The grid took its columns when the minutes opened.
    GridAtas->modelo()->recarregar();
    mostrarTextosRicos();
    AtualizarBotoes();
}

// The dataset belongs to the data module and outlives the dialog. The hidden fields are shown
// again before it is closed, while they can still be listed.
TFrm_SGQAtas::~TFrm_SGQAtas()
{
    for (ds::Field *f : atas().fields())
        f->setVisible(true);
    atas().close();
}

Cadeia &TFrm_SGQAtas::atas() const
{
    return m_dm.cds_SGQAtas;
}

void TFrm_SGQAtas::AtualizarBotoes()
{
    const Cadeia &a = atas();
    // A closed dataset is read as Inactive without asking for its state, which disables all four
    // buttons.
    const DataSetState s = a.isActive() ? a.state() : DataSetState::Inactive;
    BtnNovoAtend->setEnabled(s == DataSetState::Browse);
    BtnExcluirAtend->setEnabled(s == DataSetState::Browse && !a.isEmpty());
    BtnGravaAtend->setEnabled(s == DataSetState::Edit || s == DataSetState::Insert);
    BtnCancelarAtend->setEnabled(s == DataSetState::Edit || s == DataSetState::Insert);
}

// Brings both editors in line with the current record, or empties them and makes them read-only
// when there is none. A record being inserted into an empty table counts as one, otherwise the
// first minute could not be typed.
void TFrm_SGQAtas::mostrarTextosRicos()
{
    if (m_mostrando)
        return;
    // Filling an editor fires textChanged; with the flag up, textoRicoEditado ignores it, so
    // merely browsing does not put the record into editing.
    m_mostrando = true;
    const Cadeia &a = atas();
    const bool temRegistro = a.isActive() && (!a.isEmpty() || a.state() == DataSetState::Insert);
    for (const auto &[editor, campo] : {std::pair{RichEntradas, "SA_ENTRADAS"}, std::pair{RichSaidas, "SA_SAIDAS"}}) {
        const QString valor = temRegistro ? a.field(QString::fromLatin1(campo)).asString() : QString();
        // The text already shown is left alone, so typing keeps its cursor.
        if (editor->property("valorMostrado").toString() != valor || !temRegistro) {
            // An RTF value is reduced to plain text for display, but valorMostrado below keeps the
            // raw stored value. The next refresh therefore compares stored with stored and finds
            // them equal.
            if (EhRtf(valor))
                editor->setPlainText(TextoDeRtf(valor));
            else
                editor->setHtml(valor);
            editor->setProperty("valorMostrado", valor);
        }
        editor->setReadOnly(!temRegistro);
    }
    m_mostrando = false;
}

// Copies what the user typed to the field as HTML, first putting a browsed record into editing.
// With no record to hold the text it does nothing.
void TFrm_SGQAtas::textoRicoEditado(QTextEdit *editor, const char *campo)
{
    if (m_mostrando)
        return;
    Cadeia &a = atas();
    if (!a.isActive() || (a.isEmpty() && a.state() != DataSetState::Insert))
        return;
    // Raised before edit(), because the state change calls mostrarTextosRicos, which would
    // otherwise put the old stored value back over the text just typed.
    m_mostrando = true;
    if (a.state() == DataSetState::Browse)
        a.edit();
    const QString html = editor->toHtml();
    a.field(QString::fromLatin1(campo)).setValue(html);
    // Recording the new HTML as the value shown makes later refreshes skip this editor, so the
    // cursor stays where the user is typing.
    editor->setProperty("valorMostrado", html);
    m_mostrando = false;
}

// Appending moves the dataset to Insert, which enables Gravar and Cancelar through the state
// signal; typing then starts at the date.
void TFrm_SGQAtas::BtnNovoAtendClick()
{
    atas().append();
    EdtData->setFocus();
}

void TFrm_SGQAtas::BtnImprimirClick()
{
    TFrm_RelSGQAtas relatorio(this, m_dm);
    relatorio.Visualizar(this);
}

void TFrm_SGQAtas::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}
