/*
 * Keeps a grid in step with a query that is rebuilt from a fixed base text as the criteria change.
 * Each criterion is stored as a control with a reader function; AtualizarLista calls the readers
 * in the order they were added, joins their conditions and values, appends the chosen order clause
 * and reopens the list through abrir. Control signals are ignored until Iniciar raises m_iniciado,
 * so a descendant can fill and arrange its controls first. The report is given the same dataset
 * the grid shows, and closing the dialog puts the base text back.
 */
#include "common/reports/UFiltroListaPai.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/ConexaoPerdida.h"
#include "common/reports/URelPai.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// The list is built before the data source, which takes its pointer; this relies on m_lista being
// declared ahead of m_fonte in the class.
TFrm_FiltroListaPai::TFrm_FiltroListaPai(QWidget *owner, TDM &dm, const QString &tituloJanela, const QString &titulo,
                                         const QString &sqlBase, QList<Coluna> colunas)
    : QDialog(owner)
    , DM(dm)
    , m_lista(std::make_unique<Cadeia>(nullptr, QStringLiteral("cds_lista"), QString(), sqlBase))
    , m_fonte(new ds::DataSource(m_lista.get(), this))
    , m_sqlBase(sqlBase)
    , m_titulo(titulo)
    , m_colunas(std::move(colunas))
{
    setWindowTitle(tituloJanela);
    m_lista->dst().setDatabase(dm.SQLConnect());

    LblTitulo = Titulo(this, titulo);
    Criterios = new QGridLayout;
    DBGrid = new ds::DbGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setDataSource(m_fonte);
    QStringList campos;
    for (const Coluna &c : m_colunas)
        campos << c.campo;
    // Runs again at each dataset change the source signals, because every criterion change reopens
    // the list. The field names are captured by value, since the local list is gone once the
    // constructor returns.
    const auto mostrar = [this, campos] { MostrarSoColunas(*DBGrid, campos); };
    connect(m_fonte, &ds::DataSource::dataSetChanged, DBGrid, mostrar);
    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    BtnGerar = Botao(this, QStringLiteral("&Gerar Relatório"));
    BtnGerar->setObjectName(QStringLiteral("BtnGerar"));
    BtnFechar = Botao(this, QStringLiteral("&Fechar"));
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lbInfo);
    rodape->addStretch();
    rodape->addWidget(BtnGerar);
    rodape->addWidget(BtnFechar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(LblTitulo);
    v->addLayout(Criterios);
    v->addWidget(DBGrid, 1);
    v->addLayout(rodape);
    resize(980, 600);

    connect(BtnGerar, &QPushButton::clicked, this, Seguro([this] { BtnGerarClick(); }));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Both objects are children of the dialog, and QObject deletes children only after the members,
// m_lista included, have been destroyed. Deleting them by hand here keeps them from outliving the
// dataset they point to.
TFrm_FiltroListaPai::~TFrm_FiltroListaPai()
{
    // The grid and its source go before the list they show.
    delete DBGrid;
    delete m_fonte;
}

// The position in m_criterios fixes where the condition joins the SQL, so the order of these calls
// matters. A control that is neither a combo box nor a check box gets its reader stored but no
// signal connected.
void TFrm_FiltroListaPai::AdicionarCriterio(QWidget *controle, Leitura leitura)
{
    m_criterios.append({controle, std::move(leitura)});
    // Filling a combo box or ticking a default emits the same signals as the user does. The flag,
    // tested when the signal arrives, keeps those from running the query before the remaining
    // criteria are declared.
    const auto atualizar = Seguro([this] {
        if (m_iniciado)
            AtualizarLista();
    });
    if (auto *escolha = qobject_cast<QComboBox *>(controle))
        connect(escolha, &QComboBox::currentIndexChanged, this, atualizar);
    else if (auto *caixa = qobject_cast<QCheckBox *>(controle))
        connect(caixa, &QCheckBox::toggled, this, atualizar);
}

void TFrm_FiltroListaPai::CriterioEscolha(QComboBox *escolha, const QString &coluna, const QStringList &valores)
{
    // The reader looks at the combo box each time the list is rebuilt, so nothing has to be stored
    // when the choice changes.
    AdicionarCriterio(escolha, [escolha, coluna, valores] {
        const int i = escolha->currentIndex();
        // Index 0 is the neutral item and -1 means no selection; an item with no matching value
        // adds nothing either. With values {"A", "B"}, item 2 binds "B".
        if (i < 1 || i > valores.size())
            return CondicaoLista::Nenhuma();
        // The parameter takes its name from the column, so a column X gives "X = :PX". Two
        // criteria on one column would share a parameter name.
        const QString parametro = QStringLiteral("P") + coluna;
        return CondicaoLista::Com(coluna + QStringLiteral(" = :") + parametro, {{parametro, valores.at(i - 1)}});
    });
}

void TFrm_FiltroListaPai::CriterioMarcado(QCheckBox *caixa, const QString &coluna, const QString &valor)
{
    AdicionarCriterio(caixa, [caixa, coluna, valor] {
        if (!caixa->isChecked())
            return CondicaoLista::Nenhuma();
        const QString parametro = QStringLiteral("P") + coluna;
        return CondicaoLista::Com(coluna + QStringLiteral(" = :") + parametro, {{parametro, valor}});
    });
}

void TFrm_FiltroListaPai::CriterioUsuario(QComboBox *escolha, const QString &todos, const QString &sqlUsuarios, const QString &coluna,
                                          const std::function<QString(int, const QString &)> &texto)
{
    // The box is filled before the criterion is registered, so the signals of clearing and filling
    // it reach no list refresh.
    escolha->clear();
    escolha->addItem(todos);
    SqlQuery q(DM.SQLConnect());
    q.setSql(sqlUsuarios);
    for (q.open(); !q.eof(); q.next()) {
        const int codigo = q.asInteger(QStringLiteral("US_CODIGO"));
        if (codigo < 1000)
            escolha->addItem(texto(codigo, q.asString(QStringLiteral("US_USUARIO"))), codigo);
    }
    escolha->setCurrentIndex(0);
    // The code comes from the item's data and not from its position, because skipped users break
    // the match between the two: with users 5, 1200 and 7, item 2 stands for code 7.
    AdicionarCriterio(escolha, [escolha, coluna] {
        const QVariant codigo = escolha->currentData();
        if (escolha->currentIndex() < 1 || !codigo.isValid())
            return CondicaoLista::Nenhuma();
        const QString parametro = QStringLiteral("P") + coluna;
        return CondicaoLista::Com(coluna + QStringLiteral(" = :") + parametro, {{parametro, codigo}});
    });
}

// Builds the row and wires three paths: typing refreshes the list, leaving the box looks up the
// address, and the button opens the search dialog. The consulta pointer is kept but not owned, so
// it must outlive this dialog's use of it.
void TFrm_FiltroListaPai::AdicionarCaixaImovel(int linha, const QString &coluna, const QString &sqlProcura, Cadeia *consulta,
                                               const QString &tituloConsulta)
{
    m_sqlProcuraImovel = sqlProcura;
    m_consultaImovel = consulta;
    m_tituloConsultaImovel = tituloConsulta;
    EdtImovel = new QLineEdit(this);
    EdtImovel->setObjectName(QStringLiteral("EdtImovel"));
    // Nine digits at most give 999999999, which still fits in an int, so the conversions below
    // cannot fail by overflow.
    EdtImovel->setMaxLength(9);
    EdtImovel->setFixedWidth(80);
    EdtEndereco = new QLineEdit(this);
    EdtEndereco->setObjectName(QStringLiteral("EdtEndereco"));
    EdtEndereco->setReadOnly(true);
    BtnImovel = Botao(this, QStringLiteral("..."));
    BtnImovel->setObjectName(QStringLiteral("BtnImovel"));
    BtnImovel->setFixedWidth(28);
    auto *caixa = new QHBoxLayout;
    caixa->addWidget(EdtImovel);
    caixa->addWidget(BtnImovel);
    caixa->addWidget(EdtEndereco, 1);
    Criterios->addWidget(new QLabel(QStringLiteral("Imóvel"), this), linha, 0);
    Criterios->addLayout(caixa, linha, 1, 1, -1);

    // This registers the reader only, as a line edit gets no signal from AdicionarCriterio; the
    // textChanged connection below does the refreshing.
    AdicionarCriterio(EdtImovel, [this, coluna] {
        const QString texto = EdtImovel->text().trimmed();
        if (texto.isEmpty())
            return CondicaoLista::Nenhuma();
        bool ok = false;
        const int codigo = texto.toInt(&ok);
        // Text that is not a number makes the whole filter unusable, which AtualizarLista answers
        // with its message and the full list.
        if (!ok)
            return CondicaoLista::Invalida();
        const QString parametro = QStringLiteral("P") + coluna;
        return CondicaoLista::Com(coluna + QStringLiteral(" = :") + parametro, {{parametro, codigo}});
    });
    connect(EdtImovel, &QLineEdit::textChanged, this, Seguro([this] {
                if (!m_iniciado)
                    return;
                const QString texto = EdtImovel->text().trimmed();
                // An empty box counts as good input: its criterion then adds no condition and the
                // others still apply.
                bool ok = texto.isEmpty();
                if (!ok)
                    texto.toInt(&ok);
                if (ok) {
                    AtualizarLista();
                    return;
                }
                // No code yet: the list without the filters, and one refusal,
                // said when the box is left.
                abrir(m_sqlBase, {});
                atualizarInfo();
            }));
    connect(EdtImovel, &QLineEdit::editingFinished, this, Seguro([this] { EdtImovelExit(); }));
    connect(BtnImovel, &QPushButton::clicked, this, Seguro([this] { BtnImovelClick(); }));
}

// Checks the typed code against the database once editing ends, and not at each keystroke. An
// empty box is accepted and clears the address; a failed check shows a message and returns the
// focus to the code.
void TFrm_FiltroListaPai::EdtImovelExit()
{
    const QString texto = EdtImovel->text().trimmed();
    if (texto.isEmpty()) {
        EdtEndereco->clear();
        return;
    }
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    if (!ok) {
        Dialogos::MessageDlg(QStringLiteral("Por favor, informe um código válido."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        EdtImovel->setFocus();
        return;
    }
    SqlQuery q(DM.SQLConnect());
    q.setSql(m_sqlProcuraImovel);
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.open();
    // A row alone is not enough: a code of 0, which is also refused, covers a statement that
    // returns a row without a property.
    if (!q.eof() && q.asInteger(QStringLiteral("IM_CODIGO")) != 0) {
        EdtEndereco->setText(q.asString(QStringLiteral("IM_ENDERECO")));
        return;
    }
    Dialogos::MessageDlg(QStringLiteral("Código de imóvel inválido."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    EdtImovel->setFocus();
}

void TFrm_FiltroListaPai::BtnImovelClick()
{
    if (!m_lista->isActive() || !m_consultaImovel) {
        Dialogos::MessageDlg(QStringLiteral("Abra um registro antes de alterar os dados!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    Cadeia &procura = *m_consultaImovel;
    // Closes the shared search dataset on every way out, exceptions included. It is declared
    // before the search dialog, so the dialog is destroyed first and never shows a closed dataset
    // while being torn down.
    const auto fechar = qScopeGuard([&procura] { procura.close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, procura));
    consulta->setWindowTitle(m_tituloConsultaImovel);
    // With an address already on screen, the search starts with an empty text and runs at once.
    if (!EdtEndereco->text().isEmpty()) {
        consulta->EdtPesquisa->clear();
        consulta->BtnExecutaPesquisaClick();
    }
    // Accepting is not sufficient, because the fields below can be read only from an open dataset
    // with a row in it.
    if (consulta->exec() != QDialog::Accepted || !procura.isActive() || procura.isEmpty())
        return;
    EdtEndereco->setText(procura.field(QStringLiteral("IM_ENDERECO")).asString());
    // Setting the code fires textChanged, which rebuilds the list for the new property. It does
    // not fire editingFinished, so the address comes from the chosen row and not from a second
    // look-up.
    EdtImovel->setText(procura.field(QStringLiteral("IM_CODIGO")).asString());
}

// Each button's id is its position in the order list, which AtualizarLista uses to find the
// clause. The marked index must exist in the list, as the button it names is used directly.
void TFrm_FiltroListaPai::DefinirOrdens(const QList<Ordem> &ordens, int marcada)
{
    m_ordens = ordens;
    auto *caixa = new QGroupBox(QStringLiteral("Ordenado Por"), this);
    caixa->setObjectName(QStringLiteral("RGOrdem"));
    auto *h = new QHBoxLayout(caixa);
    RGOrdem = new QButtonGroup(this);
    for (int i = 0; i < ordens.size(); ++i) {
        auto *b = new QRadioButton(ordens.at(i).legenda, caixa);
        RGOrdem->addButton(b, i);
        h->addWidget(b);
    }
    h->addStretch();
    RGOrdem->button(marcada)->setChecked(true);
    Criterios->addWidget(caixa, Criterios->rowCount(), 0, 1, -1);
    // idClicked comes from clicks and not from setChecked, so marking the initial order above
    // triggers no refresh.
    connect(RGOrdem, &QButtonGroup::idClicked, this, Seguro([this] {
                if (m_iniciado)
                    AtualizarLista();
            }));
}

QString TFrm_FiltroListaPai::OrdemEscolhida() const
{
    if (!RGOrdem || RGOrdem->checkedId() < 0)
        return {};
    // The legend may carry an accelerator mark, which must not be printed: "&Nome" becomes "Nome".
    return RGOrdem->checkedButton()->text().remove(QLatin1Char('&'));
}

void TFrm_FiltroListaPai::Iniciar()
{
    // The flag goes up first, so that control changes from this point on reach the list as well.
    m_iniciado = true;
    AtualizarLista();
}

// The client dataset closes before the query that feeds it, and the text is replaced only once
// both are closed.
void TFrm_FiltroListaPai::restaurarBase()
{
    m_lista->close();
    m_lista->dst().close();
    m_lista->dst().setSql(m_sqlBase);
}

void TFrm_FiltroListaPai::abrir(const QString &sql, const QList<std::pair<QString, QVariant>> &valores)
{
    restaurarBase();
    m_lista->dst().setSql(sql);
    // The values are bound after the text is set, since their names refer to the parameters in
    // that text.
    for (const auto &[nome, valor] : valores)
        m_lista->dst().setParam(nome, valor);
    m_sqlMontado = sql;
    m_lista->open();
    // Titles and formats are applied again after each open. A column the result does not have is
    // skipped, and an empty title or format leaves the field's own.
    for (const Coluna &c : m_colunas)
        if (ds::Field *f = m_lista->findField(c.campo)) {
            if (!c.titulo.isEmpty())
                f->setDisplayLabel(c.titulo);
            if (!c.formato.isEmpty())
                f->setDisplayFormat(c.formato);
        }
}

void TFrm_FiltroListaPai::AtualizarLista()
{
    QString sql = m_sqlBase;
    QList<std::pair<QString, QVariant>> valores;
    bool suportado = true;
    for (const Criterio &c : m_criterios) {
        const CondicaoLista condicao = c.leitura();
        // One invalid reading discards the conditions gathered so far too, and no query is run
        // with part of the filter.
        if (condicao.estado == CondicaoLista::Estado::Invalida) {
            suportado = false;
            break;
        }
        if (condicao.estado == CondicaoLista::Estado::Ativa) {
            sql = ControleCadastro::ComCondicao(sql, condicao.texto);
            valores += condicao.valores;
        }
    }
    // The order clause goes in after the last condition, because ORDER BY has to follow the WHERE
    // part of the statement.
    if (suportado && RGOrdem && RGOrdem->checkedId() >= 0)
        sql += m_ordens.at(RGOrdem->checkedId()).clausula;
    if (suportado) {
        try {
            abrir(sql, valores);
            atualizarInfo();
            return;
        } catch (const std::exception &erro) {
            // The base text returns before anything else, so the list is never left on a refused
            // statement. If EntregarConexaoPerdida takes the error as a lost connection, the list
            // stays closed and no filter message is shown.
            restaurarBase();
            if (EntregarConexaoPerdida(erro))
                return;
        }
    }
    Dialogos::MessageDlg(QStringLiteral("Desculpe, filtro não suportado.\r\rPor favor, tente novamente"), Dialogos::Tipo::Erro,
                         Dialogos::BotaoOk);
    // Runs outside the try block: if even the base text fails to open, the exception goes on to
    // the caller.
    abrir(m_sqlBase, {});
    atualizarInfo();
}

void TFrm_FiltroListaPai::atualizarInfo()
{
    // Twelve rows give "12 Registros Listados"; a closed list gives an empty label.
    lbInfo->setText(m_lista->isActive() ? QString::number(m_lista->recordCount()) + QStringLiteral(" Registros Listados") : QString());
}

void TFrm_FiltroListaPai::BtnGerarClick()
{
    // Refreshes first so that the printed rows follow the controls as they stand now, including a
    // control whose changes are not connected to the list.
    AtualizarLista();
    std::unique_ptr<TFrm_RelPai> relatorio = CriarRelatorio();
    relatorio->SetTitulo(m_titulo);
    relatorio->LblDescr->setTexto(QStringLiteral("Ordenado por ") + OrdemEscolhida());
    relatorio->SetDados(*m_lista);
    EmitirRelatorio(*relatorio);
}

void TFrm_FiltroListaPai::EmitirRelatorio(TFrm_RelPaiSimples &relatorio)
{
    if (PreVisualizar)
        relatorio.Visualizar(this);
    else
        relatorio.Imprimir(this);
}

// Escape goes through the button, so it does nothing while the button is disabled.
void TFrm_FiltroListaPai::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        BtnFechar->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Both accepting and rejecting end here, so the list is closed and back on its base text whichever
// way the dialog ends.
void TFrm_FiltroListaPai::done(int resultado)
{
    restaurarBase();
    QDialog::done(resultado);
}
