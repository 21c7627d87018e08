/*
 * Shows what an owner would be paid and how that sum would be split among accounts, through three
 * in-memory datasets feeding three read-only grids. The constructor defines the datasets, builds
 * the widgets, runs the simulation and calls FormShow, which copies the rentals and loads the
 * payment programmes. Moving to another programme runs AbrirContas, which reloads its accounts and
 * divides the simulated total among them. Simular is the entry point that decides whether the
 * dialog is shown at all.
 */
#include "clients/USimulacaoContas.h"

#include "clients/ProgramacaoPagamento.h"
#include "common/data/RateioPagamento.h"
#include "common/forms/ControlesFiltro.h"
#include "common/data/UDM.h"
#include "common/data/UDM_Clientes.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using ds::FieldType;

// Only defines the column, so it has to run before createDataSet. The size is given for text
// columns and stays 0 for numbers.
void Campo(ds::MemDataSet &d, const char *nome, FieldType tipo, int tamanho = 0)
{
    d.addFieldDef(QString::fromLatin1(nome), tipo, tamanho);
}

// Looks up the finished field, so it is called after createDataSet. Without a format the field
// keeps its default display.
void Rotulo(ds::MemDataSet &d, const char *nome, const QString &rotulo, const char *formato = nullptr)
{
    ds::Field &f = d.field(QString::fromLatin1(nome));
    f.setDisplayLabel(rotulo);
    if (formato)
        f.setDisplayFormat(QString::fromLatin1(formato));
}

// The data source is a child of the grid and goes away with it, while the dataset stays owned by
// the caller and must be detached before it dies. Auto edit and the edit triggers are both off, so
// the user can browse the rows but not change them.
ds::DbGrid *Grade(QWidget *pai, ds::MemDataSet &dados)
{
    auto *grade = new ds::DbGrid(pai);
    auto *fonte = new ds::DataSource(&dados, grade);
    fonte->setAutoEdit(false);
    grade->setDataSource(fonte);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

} // namespace

TFrm_SimulacaoContas::TFrm_SimulacaoContas(QWidget *owner, TDM &dm, int cliente, const QString &nome)
    : QDialog(owner)
    , LblProprietario(new QLabel(nome, this))
    , LblTotal(new QLabel(this))
    , LblProgramacoes(new QLabel(QStringLiteral("Programações"), this))
    , LblContas(new QLabel(QStringLiteral("Contas"), this))
    , LblSemRateio(new QLabel(QStringLiteral("Cliente programado para pagamento sem rateio entre contas"), this))
    , BtnFechar(new QPushButton(QStringLiteral("&Fechar"), this))
    , m_dm(dm)
    , m_cliente(cliente)
{
    setObjectName(QStringLiteral("Frm_SimulacaoContas"));
    setWindowTitle(QStringLiteral("SIMULAÇÃO DE PAGAMENTO AO PROPRIETÁRIO"));
    auto *titulo = Titulo(this, QStringLiteral("Simulação de Pagamento ao Proprietário"));
    // Otherwise pressing Enter in the dialog could trigger this button and close the window.
    BtnFechar->setAutoDefault(false);

    Campo(cds_locacoes, "LOCACAO", FieldType::Integer);
    Campo(cds_locacoes, "ENDERECO", FieldType::String, 100);
    Campo(cds_locacoes, "VALORLOCACAO", FieldType::Currency);
    Campo(cds_locacoes, "VALOR", FieldType::Currency);
    cds_locacoes.createDataSet();
    Rotulo(cds_locacoes, "LOCACAO", QStringLiteral("Locação"), "0000");
    Rotulo(cds_locacoes, "ENDERECO", QStringLiteral("Endereço"));
    Rotulo(cds_locacoes, "VALORLOCACAO", QStringLiteral("Valor Locação"), "###,###,##0.00");
    Rotulo(cds_locacoes, "VALOR", QStringLiteral("Valor a Pagar"), "###,###,##0.00");

    Campo(cds_programacoes, "CF_CODIGO", FieldType::Integer);
    Campo(cds_programacoes, "PROGRAMACAO", FieldType::String, 10);
    Campo(cds_programacoes, "CF_MESINI", FieldType::String, 5);
    Campo(cds_programacoes, "CF_MESFIM", FieldType::String, 5);
    Campo(cds_programacoes, "CF_TIPO", FieldType::String, 1);
    cds_programacoes.createDataSet();
    Rotulo(cds_programacoes, "CF_CODIGO", QStringLiteral("Código"), "00");
    Rotulo(cds_programacoes, "PROGRAMACAO", QStringLiteral("Tipo"));
    Rotulo(cds_programacoes, "CF_MESINI", QStringLiteral("Mês Inicial"));
    Rotulo(cds_programacoes, "CF_MESFIM", QStringLiteral("Mês Final"));
    // Hidden from the user but needed in the row: AbrirContas reads it to choose the split and the
    // heading of the percentage column.
    cds_programacoes.field(QStringLiteral("CF_TIPO")).setVisible(false);

    Campo(cds_contas, "CFC_SEQUENCIAL", FieldType::Integer);
    Campo(cds_contas, "TIPOPAGAMENTO", FieldType::String, 10);
    Campo(cds_contas, "CFC_BANCO", FieldType::Integer);
    Campo(cds_contas, "CFC_AGENCIA", FieldType::String, 10);
    Campo(cds_contas, "CFC_CONTA", FieldType::String, 30);
    Campo(cds_contas, "TIPOCONTA", FieldType::String, 10);
    Campo(cds_contas, "CFC_PERCENTUAL", FieldType::Currency);
    Campo(cds_contas, "CFC_TITULAR", FieldType::String, 50);
    Campo(cds_contas, "VALOR", FieldType::Currency);
    cds_contas.createDataSet();
    Rotulo(cds_contas, "CFC_SEQUENCIAL", QStringLiteral("Cód"), "00");
    Rotulo(cds_contas, "TIPOPAGAMENTO", QStringLiteral("Pagamento"));
    Rotulo(cds_contas, "CFC_BANCO", QStringLiteral("Banco"));
    Rotulo(cds_contas, "CFC_AGENCIA", QStringLiteral("Agência"));
    Rotulo(cds_contas, "CFC_CONTA", QStringLiteral("Conta"));
    Rotulo(cds_contas, "TIPOCONTA", QStringLiteral("Tipo Conta"));
    // Only a starting caption; AbrirContas replaces it according to the type of the current
    // programme.
    Rotulo(cds_contas, "CFC_PERCENTUAL", QStringLiteral("%"), "##0.00");
    Rotulo(cds_contas, "CFC_TITULAR", QStringLiteral("Titular"));
    Rotulo(cds_contas, "VALOR", QStringLiteral("Valor"), "###,###,##0.00");

    DBGridLocacoes = Grade(this, cds_locacoes);
    DBGridProgramacoes = Grade(this, cds_programacoes);
    DBGridContas = Grade(this, cds_contas);
    m_dsProgramacoes = DBGridProgramacoes->dataSource();
    // Ties the two lower grids together: the accounts shown follow the current programme row.
    connect(m_dsProgramacoes, &ds::DataSource::scrolled, this, &TFrm_SimulacaoContas::AbrirContas);

    auto *geral = new QVBoxLayout(this);
    geral->addWidget(titulo);
    auto *dono = new QHBoxLayout;
    dono->addWidget(new QLabel(QStringLiteral("Proprietário"), this));
    dono->addWidget(LblProprietario, 1);
    geral->addLayout(dono);
    geral->addWidget(DBGridLocacoes, 2);
    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Total a Pagar:"), this));
    total->addWidget(LblTotal);
    geral->addLayout(total);
    geral->addWidget(LblProgramacoes);
    geral->addWidget(DBGridProgramacoes, 1);
    geral->addWidget(LblContas);
    geral->addWidget(DBGridContas, 1);
    geral->addWidget(LblSemRateio);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnFechar);
    geral->addLayout(botoes);
    resize(820, 600);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because FormShow writes to the datasets, grids and labels prepared above. Having
    // the result here also lets TemLocacoes answer before the dialog is shown.
    m_simulacao = SimulacaoPagamento::Simular(m_dm, m_cliente);
    FormShow();
}

// The dataset members are destroyed right after this body, but the grids are child widgets that
// live until the QDialog base is torn down. Without the detaching, their sources would point at
// dead datasets in between.
TFrm_SimulacaoContas::~TFrm_SimulacaoContas()
{
    // The grids' sources go before the datasets they show.
    for (ds::DbGrid *g : {DBGridLocacoes, DBGridProgramacoes, DBGridContas})
        g->dataSource()->setDataSet(nullptr);
}

void TFrm_SimulacaoContas::Simular(QWidget *owner, TDM &dm, int cliente, const QString &nome)
{
    // Construction already runs the whole simulation and loads the grids, even if the dialog then
    // stays closed.
    TFrm_SimulacaoContas simulacao(owner, dm, cliente, nome);
    if (simulacao.TemLocacoes())
        simulacao.exec();
    else
        Dialogos::MessageBox(QStringLiteral("Não existem locações ativas para efetuar a simulação."), QStringLiteral("Atenção (Locações)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

// Called directly by the constructor, not by a show event. The rentals come from the simulation
// already held in m_simulacao, and the programmes from a query by client.
void TFrm_SimulacaoContas::FormShow()
{
    cds_locacoes.emptyDataSet();
    for (const LinhaSimulacao &l : m_simulacao.linhas) {
        cds_locacoes.append();
        cds_locacoes.field(QStringLiteral("LOCACAO")).setValue(l.locacao);
        cds_locacoes.field(QStringLiteral("ENDERECO")).setValue(l.endereco);
        cds_locacoes.field(QStringLiteral("VALORLOCACAO")).setValue(QVariant::fromValue(l.valorLocacao));
        cds_locacoes.field(QStringLiteral("VALOR")).setValue(QVariant::fromValue(l.valor));
        cds_locacoes.post();
    }
    cds_locacoes.first();
    // The total is taken from the simulation result, not summed from the grid; AbrirContas splits
    // this same figure.
    LblTotal->setText(SimulacaoPagamento::TextoTotal(m_simulacao.total));

    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select * from cliformapag\r\nwhere\r\ncf_cliente = :PCF_CLIENTE"));
    q.setParam(QStringLiteral("PCF_CLIENTE"), m_cliente);
    // Loading rows moves the cursor, and the resulting scroll signals would otherwise query and
    // split the accounts for half-loaded programmes. AbrirContas returns at once while this flag
    // is set.
    m_carregando = true;
    for (q.open(); !q.eof(); q.next()) {
        cds_programacoes.append();
        for (const char *c : {"CF_CODIGO", "CF_MESINI", "CF_MESFIM", "CF_TIPO"})
            cds_programacoes.field(QString::fromLatin1(c)).setValue(q.value(QString::fromLatin1(c)));
        // The grid shows a word derived from CF_FIXO; the raw value is not kept.
        cds_programacoes.field(QStringLiteral("PROGRAMACAO")).setValue(PalavraProgramacao(q.asString(QStringLiteral("CF_FIXO"))));
        cds_programacoes.post();
    }
    cds_programacoes.first();
    m_carregando = false;
    const bool comProgramacoes = !cds_programacoes.isEmpty();
    // Without programmes both lower grids and their captions disappear and the note about payment
    // without a split takes their place.
    for (QWidget *w : std::initializer_list<QWidget *>{LblProgramacoes, LblContas, DBGridProgramacoes, DBGridContas})
        w->setVisible(comProgramacoes);
    LblSemRateio->setVisible(!comProgramacoes);
    // Called by hand because signals raised during the load, including the move to the first row,
    // were ignored.
    AbrirContas();
}

// Each account's VALOR out of the total, by the programme's split.
void TFrm_SimulacaoContas::AbrirContas()
{
    if (m_carregando)
        return;
    // Emptied before the check below, so that having no programme leaves no accounts from an
    // earlier one.
    cds_contas.emptyDataSet();
    if (cds_programacoes.isEmpty())
        return;
    const QString tipo = cds_programacoes.field(QStringLiteral("CF_TIPO")).asString();
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select * from cliformapagconta\r\nwhere\r\nCFC_CODIGOFORMAPAG = :PCFC_CODIGOFORMAPAG\r\nAND\r\n"
                            "CFC_CLIENTEFORMAPAG = :PCFC_CLIENTEFORMAPAG"));
    q.setParam(QStringLiteral("PCFC_CODIGOFORMAPAG"), cds_programacoes.field(QStringLiteral("CF_CODIGO")).value());
    q.setParam(QStringLiteral("PCFC_CLIENTEFORMAPAG"), m_cliente);
    // Collects the accounts in the same order as the rows of cds_contas; the loop that writes the
    // amounts back depends on that order.
    ProgramacaoRateio programacao;
    programacao.tipo = tipo;
    for (q.open(); !q.eof(); q.next()) {
        cds_contas.append();
        for (const char *c : {"CFC_SEQUENCIAL", "CFC_BANCO", "CFC_AGENCIA", "CFC_CONTA", "CFC_TITULAR"})
            cds_contas.field(QString::fromLatin1(c)).setValue(q.value(QString::fromLatin1(c)));
        // The same figure goes to the grid and into the split, so the amounts shown match the
        // shares beside them.
        const Currency valor = q.asCurrency(QStringLiteral("CFC_PERCENTUAL"));
        cds_contas.field(QStringLiteral("CFC_PERCENTUAL")).setValue(QVariant::fromValue(valor));
        cds_contas.field(QStringLiteral("TIPOPAGAMENTO")).setValue(PalavraTipoPagamento(q.asString(QStringLiteral("CFC_TIPOPAG"))));
        cds_contas.field(QStringLiteral("TIPOCONTA")).setValue(PalavraTipoConta(q.asString(QStringLiteral("CFC_TIPOCONTA"))));
        cds_contas.post();
        programacao.contas << ContaRateio{q.value(QStringLiteral("CFC_SEQUENCIAL")).toInt(), valor};
    }
    const ResultadoRateio rateio = Ratear(programacao, m_simulacao.total);
    cds_contas.first();
    // Parts are matched to rows by position alone, so Ratear has to return one part per account in
    // the order given. The cursor advances even when a part was not calculated: with three
    // accounts and the second one uncalculated, rows 1 and 3 receive VALOR and row 2 stays unset.
    for (const ParteRateio &p : rateio.partes) {
        if (p.calculado) {
            cds_contas.edit();
            cds_contas.field(QStringLiteral("VALOR")).setValue(QVariant::fromValue(p.valor));
            cds_contas.post();
        }
        cds_contas.next();
    }
    cds_contas.first();
    // What the column means depends on the programme's type, so its heading is set on each load;
    // the model is reloaded afterwards to bring the grid up to date.
    cds_contas.field(QStringLiteral("CFC_PERCENTUAL")).setDisplayLabel(ProgramacaoPagamento::TituloValor(tipo));
    DBGridContas->modelo()->recarregar();
}
