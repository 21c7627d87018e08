/*
 * Shows the log of accesses to client records, filtered by days, user and client, and prints the
 * rows found. The constructor keeps the SQL text of the shared cds_clientesacessos, and each Apply
 * builds its query from that text, so filters do not pile up. The grid, the justification box and
 * the report all work on that one dataset and its current row. Printing becomes available once
 * Apply has found rows. Closing the dialog closes the dataset and restores its SQL, so other users
 * of the data module find it as it was.
 */
#include "clients/UFiltroClientesAcesso.h"

#include "clients/AcessoClientes.h"
#include "clients/URelClientesAcessos.h"
#include "common/data/UDM.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/UAguarde.h"
#include "common/library/DireitosUsuario.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FieldBinding.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// The data module must outlive the dialog, because the destructor still uses it. m_sqlBase is read
// before any filter is applied and serves both as the start of each search and as the text to
// restore.
TFrm_FiltroClientesAcesso::TFrm_FiltroClientesAcesso(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_fonte(new ds::DataSource(&dm.cds_clientesacessos, this))
    , m_sqlBase(dm.cds_clientesacessos.dst().sql())
{
    setObjectName(QStringLiteral("Frm_FiltroClientesAcesso"));
    setWindowTitle(QStringLiteral("Filtro de Log de Acessos de Corretores ao Cadastro de Clientes"));
    // Keeps bound controls from putting the dataset into edit mode: the log is for reading.
    m_fonte->setAutoEdit(false);

    auto *titulo = Titulo(this, QStringLiteral("Acessos de Corretores ao Cadastro de Clientes - LOG"));
    auto *subtitulo = new QLabel(QStringLiteral("Velquora"), this);

    auto *intervalo = new QGroupBox(QStringLiteral("Intervalo"), this);
    auto *datas = new QHBoxLayout(intervalo);
    // Both dates start at today, so an Apply with nothing changed searches today's accesses only.
    EdtDe = new QDateEdit(Relogio::Hoje(), intervalo);
    EdtDe->setObjectName(QStringLiteral("EdtDe"));
    EdtAte = new QDateEdit(Relogio::Hoje(), intervalo);
    EdtAte->setObjectName(QStringLiteral("EdtAte"));
    datas->addWidget(new QLabel(QStringLiteral("De"), intervalo));
    datas->addWidget(EdtDe);
    datas->addWidget(new QLabel(QStringLiteral("Até"), intervalo));
    datas->addWidget(EdtAte);
    for (QDateEdit *d : {EdtDe, EdtAte}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    datas->addStretch();

    const QSqlDatabase db = dm.SQLConnect();
    auto *campos = new QGroupBox(QStringLiteral("Campos"), this);
    auto *grade = new QGridLayout(campos);
    CbUsuario = new QComboBox(campos);
    CbUsuario->setObjectName(QStringLiteral("CbUsuario"));
    CbUsuario->addItems(AcessoClientes::UsuariosRegistrados(db));
    CbCliente = new QComboBox(campos);
    CbCliente->setObjectName(QStringLiteral("CbCliente"));
    // The code is stored twice, as the text shown and as the item's data; BtnAplicarClick reads
    // the data, so it need not parse the text.
    for (int codigo : AcessoClientes::ClientesRegistrados(db))
        CbCliente->addItem(QString::number(codigo), codigo);
    CBUsuariosTodos = CaixaTodos(QStringLiteral("Todos"), CbUsuario, campos);
    CBUsuariosTodos->setObjectName(QStringLiteral("CBUsuariosTodos"));
    CBClientesTodos = CaixaTodos(QStringLiteral("Todos"), CbCliente, campos);
    CBClientesTodos->setObjectName(QStringLiteral("CBClientesTodos"));
    grade->addWidget(new QLabel(QStringLiteral("Usuário"), campos), 0, 0);
    grade->addWidget(CBUsuariosTodos, 0, 1);
    grade->addWidget(CbUsuario, 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Cliente"), campos), 1, 0);
    grade->addWidget(CBClientesTodos, 1, 1);
    grade->addWidget(CbCliente, 1, 2);
    grade->setColumnStretch(2, 1);

    // A broker is held to his own name, also before it is in the log.
    if (DireitosUsuario::Flag(QStringLiteral("US_USUARIOECORRETOR")).trimmed() == QLatin1String("S")) {
        m_corretor = DireitosUsuario::Flag(QStringLiteral("US_USUARIO")).trimmed();
        CBUsuariosTodos->setChecked(false);
        CBUsuariosTodos->setEnabled(false);
        // setCurrentText on a combo box that is not editable selects only an entry that exists, so
        // a name missing from the log is added first. The box is disabled last, so that whatever
        // unticking CBUsuariosTodos does to it, it ends up locked.
        if (CbUsuario->findText(m_corretor) < 0)
            CbUsuario->addItem(m_corretor);
        CbUsuario->setCurrentText(m_corretor);
        CbUsuario->setEnabled(false);
    }

    BtnAplicar = Botao(this, QStringLiteral("&Aplicar"));
    BtnAplicar->setObjectName(QStringLiteral("BtnAplicar"));
    BtnImprimir = Botao(this, QStringLiteral("&Imprimir"));
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    // Stays off until BtnAplicarClick has found at least one row.
    BtnImprimir->setEnabled(false);
    BtnFechar = Botao(this, QStringLiteral("&Fechar"));
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(BtnAplicar, &QPushButton::clicked, this, &TFrm_FiltroClientesAcesso::BtnAplicarClick);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrm_FiltroClientesAcesso::BtnImpressaoClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    DBGrid1 = new ds::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(m_fonte);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(90);
    // The box follows the current row of the grid, since both use m_fonte.
    ds::FieldBinding::ligar(DBMemo1, m_fonte, QStringLiteral("IA_JUSTIFICATIVA"));

    auto *topo = new QHBoxLayout;
    auto *filtros = new QVBoxLayout;
    filtros->addWidget(intervalo);
    filtros->addWidget(campos);
    topo->addLayout(filtros, 1);
    auto *aplicar = new QVBoxLayout;
    aplicar->addStretch();
    aplicar->addWidget(BtnAplicar);
    topo->addLayout(aplicar);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(BtnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(subtitulo);
    layout->addLayout(topo);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Justificativa"), this));
    layout->addWidget(DBMemo1);
    layout->addLayout(botoes);
    resize(720, 560);
}

// Covers a dialog destroyed without passing through done(). After done() this is a harmless
// repeat: the dataset is closed again and given the same text.
TFrm_FiltroClientesAcesso::~TFrm_FiltroClientesAcesso()
{
    fecharAcessos();
}

// The access list closes with the screen and gets its text back.
void TFrm_FiltroClientesAcesso::fecharAcessos()
{
    m_dm.cds_clientesacessos.close();
    m_dm.cds_clientesacessos.dst().setSql(m_sqlBase);
}

// Closes the dataset, fills the criteria from the screen, prepares the query and opens it again.
// Should opening fail, the scope guard finds the dataset inactive and leaves printing disabled.
void TFrm_FiltroClientesAcesso::BtnAplicarClick()
{
    BtnAplicar->setEnabled(false);
    // The guard runs at the very end, when the wait window may already have been destroyed;
    // QPointer turns null in that case and the close is skipped.
    QPointer<TFrm_Aguarde> aguarde = new TFrm_Aguarde(this);
    aguarde->DefinirMensagem(QStringLiteral("Montando Relatório..."));
    aguarde->show();
    Cadeia &acessos = m_dm.cds_clientesacessos;
    // The button and the wait window come back whatever the query does; its
    // error goes on to the application's handler.
    const auto restaurar = qScopeGuard([this, aguarde, &acessos] {
        BtnAplicar->setEnabled(true);
        if (aguarde)
            aguarde->close();
        BtnImprimir->setEnabled(acessos.isActive() && !acessos.isEmpty());
    });
    acessos.close();
    AcessoClientes::FiltroAcessos filtro;
    filtro.de = EdtDe->date();
    filtro.ate = EdtAte->date();
    filtro.usuario = !m_corretor.isEmpty() ? m_corretor : CBUsuariosTodos->isChecked() ? QString() : CbUsuario->currentText();
    if (!CBClientesTodos->isChecked())
        filtro.cliente = CbCliente->currentData().toInt();
    AcessoClientes::PrepararPesquisa(acessos.dst(), m_sqlBase, filtro);
    acessos.open();
    // The justification shows below the grid.
    acessos.field(QStringLiteral("IA_JUSTIFICATIVA")).setVisible(false);
    // Reloading comes after the field is hidden, so the grid is built without that column, and the
    // widths are fitted last because they depend on the rows loaded.
    DBGrid1->modelo()->recarregar();
    DBGrid1->resizeColumnsToContents();
}

void TFrm_FiltroClientesAcesso::BtnImpressaoClick()
{
    Cadeia &acessos = m_dm.cds_clientesacessos;
    // The report moves through the same dataset the grid shows, so the bound controls are held
    // still meanwhile. The guard goes back to the first row before it releases them, so they
    // refresh once, there, even if the report throws.
    acessos.disableControls();
    const auto restaurar = qScopeGuard([&acessos] {
        acessos.first();
        acessos.enableControls();
    });
    TFrm_RelClientesAcessos relatorio(nullptr, m_dm);
    relatorio.SetDados(acessos);
    Visualizar(relatorio);
}

// The report is a local object of the caller, so an override must be finished with it when it
// returns.
void TFrm_FiltroClientesAcesso::Visualizar(TFrm_RelClientesAcessos &relatorio)
{
    relatorio.Visualizar(this);
}

// Accept, reject, Escape and the window's close button all end here. The dataset is restored
// before the base class ends the dialog, so code reacting to the result already finds the original
// SQL.
void TFrm_FiltroClientesAcesso::done(int resultado)
{
    fecharAcessos();
    QDialog::done(resultado);
}
