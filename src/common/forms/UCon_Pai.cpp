/*
 * Lets the user pick one row of the caller's dataset: the typed text goes into the dataset's
 * parameters, the dataset is reopened and the grid shows the result. The two Create functions
 * build the dialog and finish with FormCreate, which reads the stored row limit; showEvent then
 * sets the agency and the focus. The button, the timer, a new row limit and a return from a
 * registry all search through BtnExecutaPesquisaClick, so the close, bind and open order lives in
 * one place. The dataset is shared with the caller through DtSrc, and a query narrowed by a
 * condition stays changed until the destructor puts its SQL back.
 */
#include "common/forms/UCon_Pai.h"

#include "common/forms/AmbienteCadastros.h"
#include "common/forms/PesquisaRapida.h"
#include "common/library/ArquivosIni.h"
#include "common/library/ExecucaoAcoes.h"
#include "common/forms/UCad_Pai.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Which registry "Cadastrar" opens for a look-up dataset, and the field of
// that registry's current record that becomes the search text (none: the
// text stays).
struct CadastroDaConsulta
{
    // Compared with the look-up dataset's objectName, letter case included.
    const char *consulta;
    const char *acao;
    const char *dataSet;
    // Null together with dataSet: such a row opens the registry but takes no text from it.
    const char *campo;
};

// Searched from the top by BtnCadastrarClick, and the first match ends the search, so a name needs
// one row only. Several look-ups may share a registry: cds_fiadores and cds_locatarios both open
// Cad_Clientes and bring back CL_NOME from cds_clientes. A dataset without a row here makes
// "Cadastrar" do nothing.
const CadastroDaConsulta Cadastros[] = {
    {"cds_centrocusto", "Cad_CentroCustos", "cds_centrocustos", "CC_DESCRICAO"},
    {"cds_procura_cidades", "Cad_Cidades", "cds_cidades", "CI_NOME"},
    {"cds_procura_bairros", "Cad_Bairros", "cds_bairros", "BA_NOME"},
    {"cds_cobrancaBancaria", "contaBancaria", nullptr, nullptr},
    {"cds_ContaBancaria", "contaBancaria", nullptr, nullptr},
    {"cds_procura_corretor", "Cad_Corretores", "cds_corretores", "CO_NOME"},
    {"cds_corretores", "Cad_Corretores", "cds_corretores", "CO_NOME"},
    {"cds_propietarios", "Cad_Clientes", "cds_clientes", "CL_NOME"},
    {"cds_locatarios", "Cad_Clientes", "cds_clientes", "CL_NOME"},
    {"cds_clientes", "Cad_Clientes", "cds_clientes", "CL_NOME"},
    {"cds_fiadores", "Cad_Clientes", "cds_clientes", "CL_NOME"},
    {"cds_compradores", "Cad_Clientes", "cds_clientes", "CL_NOME"},
    {"cds_procura_gruplanc", "Cad_GrupoLancamentos", "cds_grupolanc", "GL_DESCRICAO"},
    {"cds_ImoveisOferta", "Cad_Imoveis", "cds_imoveis", "IM_ENDERECO"},
    {"cds_imoveisofertavenda", "Cad_Imoveis", "cds_imoveis", "IM_ENDERECO"},
    {"cds_procura_condominios", "Cad_Condominios", "cds_condominios", "CD_NOME"},
    {"cds_procura_administradoras", "Cad_Administradoras", "cds_administradoras", "AD_NOME"},
    {"cds_procura_empreendimentos", "Cad_Empreendimentos", "cds_empreendimentos", "EM_NOME"},
    {"cds_procura_grupimo", "Cad_GrupoImoveis", "cds_grupimo", "GI_DESCRICAO"},
    {"cds_procura_documentos", "Cad_Documentos", "cds_documentos", "DC_DESCRICAO"},
    {"cds_procura_veiculo", "Cad_Veiculos", "cds_veiculos", "VI_NOME"},
    {"cds_procura_subtipo", "Cad_Subtipo", "cds_subtipo", "ST_DESCRICAORESUMIDA"},
    {"cds_procura_agencias", "Cad_Agencias", "cds_Agencias", "AC_NOME"},
    {"cds_gruposlocacoes", "Cad_GrupoLocacoes", "cds_gruploc", "GO_DESCRICAO"},
    {"cds_gruposimoveis", "Cad_GrupoImoveis", "cds_imoveis_grupos", "GI_DESCRICAO"},
    {"cds_gruposclientes", "Cad_GrupoClientes", "cds_clientesgrupos", "GC_DESCRICAO"},
    {"cds_fornecedores", "Cad_Fornecedores", "cds_fornecedores", "FO_NOME"},
    {"cds_formapagamento", "Cad_FormasPagamento", "cds_formaspagamento", "FP_DESCRICAO"},
    {"cds_procura_tipocontato", "Cad_TiposContato", "cds_tipocontato", "TC_DESCRICAO"},
    {"cds_procurabanco", "Cad_Bancos", "cds_bancos", "BN_DESCRICAO"},
    {"cds_interessados", "Cad_Interessados", nullptr, nullptr},
    {"Cds_Procura_GrupProt", "Cad_GrupoProtocolo", nullptr, nullptr},
};

} // namespace

// Qt parents own the widgets, so there is nothing to delete by hand. Members are initialised in
// the order the class declares them: pnAgenciaBottom has to stay declared ahead of the combo and
// the check box that take it as their parent.
TFrm_Con_Pai::TFrm_Con_Pai(QWidget *owner, ds::ClientDataSet &dados)
    : QDialog(owner)
    , DtSrc(new ds::DataSource(&dados, this))
    , EdtPesquisa(new QLineEdit(this))
    , BtnExecutaPesquisa(new QPushButton(QStringLiteral("Pesquisar"), this))
    , pnAgenciaBottom(new QWidget(this))
    , cbAgenciaNome(new QComboBox(pnAgenciaBottom))
    , cbBottomGerente(new QCheckBox(QStringLiteral("Permissões Gerenciais"), pnAgenciaBottom))
    , DBGridLista(new ds::DbGrid(this))
    , edtQtdeRegistros(new QLineEdit(QStringLiteral("20"), this))
    , BtnCadastrar(new QPushButton(QStringLiteral("&Cadastrar"), this))
    , BtnSelecionar(new QPushButton(QStringLiteral("&Selecionar"), this))
    , BtnCancelar(new QPushButton(QStringLiteral("&Cancelar"), this))
    , StsBr1(new QLabel(this))
    , pnBuscandoRegistros(new QLabel(QStringLiteral("LISTANDO REGISTROS...\nCONSULTANDO BANCO DE DADOS"), this))
    , tmExecuta(new QTimer(this))
{
    setObjectName(QStringLiteral("Frm_Con_Pai"));
    setWindowTitle(QStringLiteral("Consulta"));
    setFixedSize(693, 408);
    EdtPesquisa->setObjectName(QStringLiteral("EdtPesquisa"));
    EdtPesquisa->setToolTip(QStringLiteral("Digite a parte da informação desejada"));
    BtnExecutaPesquisa->setToolTip(QStringLiteral("Clique para realizar a pesquisa"));
    BtnCadastrar->setToolTip(QStringLiteral("Incluir um novo registro"));
    BtnSelecionar->setToolTip(QStringLiteral("Seleciona o registro"));
    BtnCancelar->setToolTip(QStringLiteral("Cancela a consulta"));
    // Inside a QDialog a push button is auto-default and would be clicked by Enter. That is turned
    // off because eventFilter decides what Enter does.
    for (QPushButton *b : {BtnExecutaPesquisa, BtnCadastrar, BtnSelecionar, BtnCancelar})
        b->setAutoDefault(false);
    // Five characters keep the typed limit at 99999 or less, well within an int when it is
    // converted.
    edtQtdeRegistros->setMaxLength(5);
    DBGridLista->setObjectName(QStringLiteral("DBGridLista"));
    DBGridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLista->setDataSource(DtSrc);
    // A look-up of few columns: the last one (the name or description,
    // mostly) takes the room left instead of wrapping its text.
    DBGridLista->horizontalHeader()->setStretchLastSection(true);
    StsBr1->setObjectName(QStringLiteral("StsBr1"));
    pnBuscandoRegistros->setStyleSheet(QStringLiteral("background: red; color: white; font-weight: bold; padding: 12px"));
    // The panel is in no layout, so it has to take its own size, and only after the style sheet,
    // whose padding and bold font make it larger.
    pnBuscandoRegistros->adjustSize();
    pnBuscandoRegistros->hide();
    tmExecuta->setInterval(300);
    tmExecuta->setSingleShot(true);

    auto *agencia = new QHBoxLayout(pnAgenciaBottom);
    agencia->addWidget(new QLabel(QStringLiteral(" Agência"), pnAgenciaBottom));
    agencia->addWidget(cbAgenciaNome);
    agencia->addWidget(cbBottomGerente);
    pnAgenciaBottom->hide();
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Nome"), this));
    topo->addWidget(EdtPesquisa, 1);
    topo->addWidget(BtnExecutaPesquisa);
    topo->addWidget(pnAgenciaBottom);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(new QLabel(QStringLiteral("Qtde De Registros Listados Por Vez:"), this));
    baixo->addWidget(edtQtdeRegistros);
    baixo->addStretch();
    baixo->addWidget(BtnCadastrar);
    baixo->addWidget(BtnSelecionar);
    baixo->addWidget(BtnCancelar);
    auto *geral = new QVBoxLayout(this);
    geral->addLayout(topo);
    geral->addWidget(DBGridLista, 1);
    geral->addLayout(baixo);
    geral->addWidget(StsBr1);

    // Makes a slot out of a parameterless method and stops exceptions there, since they must not
    // travel through Qt's event loop. The panel is hidden in the handler because a search that
    // fails while opening never reaches its own last line.
    const auto guardado = [this](void (TFrm_Con_Pai::*passo)()) {
        return [this, passo] {
            try {
                (this->*passo)();
            } catch (...) {
                pnBuscandoRegistros->hide();
                TratarErro(std::current_exception());
            }
        };
    };
    connect(BtnExecutaPesquisa, &QPushButton::clicked, this, guardado(&TFrm_Con_Pai::BtnExecutaPesquisaClick));
    connect(BtnCadastrar, &QPushButton::clicked, this, guardado(&TFrm_Con_Pai::BtnCadastrarClick));
    connect(tmExecuta, &QTimer::timeout, this, guardado(&TFrm_Con_Pai::tmExecutaTimer));
    connect(edtQtdeRegistros, &QLineEdit::editingFinished, this, guardado(&TFrm_Con_Pai::edtQtdeRegistrosExit));
    // Accepting or rejecting only closes the dialog; the chosen row is simply the one the dataset
    // is on at that moment.
    connect(BtnSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Goes through the button rather than accept(), so a double click does nothing while
    // BtnSelecionar is disabled.
    connect(DBGridLista, &ds::DbGrid::cellDoubleClicked, BtnSelecionar, &QPushButton::click);
    EdtPesquisa->installEventFilter(this);
    DBGridLista->installEventFilter(this);
    // Has its own try block because guardado only wraps methods without parameters, and this slot
    // needs the clicked field.
    connect(DBGridLista, &ds::DbGrid::titleClicked, this, [this](ds::Field *campo) {
        try {
            this->lista().setIndexFieldNames(campo->name());
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });
    // Covers changes that don't come from a search, hence the wording without a text. The active
    // test is needed because a search closes the dataset first, when there are no rows to count.
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, [this] {
        if (this->lista().isActive())
            StsBr1->setText(TextoResultado({}, this->lista().recordCount()));
    });
}

// For a dataset used as it stands: FonteQuery stays null and SQLAlterado false, so the destructor
// leaves it alone. The owner deletes the dialog, or the caller does when owner is null.
TFrm_Con_Pai *TFrm_Con_Pai::CreateLista(QWidget *owner, ds::ClientDataSet &lista)
{
    auto *f = new TFrm_Con_Pai(owner, lista);
    f->FormCreate();
    return f;
}

// Both lista and query must outlive the dialog when a condition is given, because the destructor
// works on them again.
TFrm_Con_Pai *TFrm_Con_Pai::CreateListaQueryAgencia(QWidget *owner, ds::ClientDataSet &lista, SqlQuery &query,
                                                    const QString &agencia, const QString &codigoAgencia,
                                                    const QString &gerente, const QString &condicao)
{
    auto *f = new TFrm_Con_Pai(owner, lista);
    f->FonteQuery = &query;
    f->TipoFonte = QStringLiteral("QUERY");
    // A blank condition leaves the query untouched. Otherwise dataset and query are closed before
    // the SQL changes, and the original text is saved before the condition is added, as it is what
    // the destructor restores.
    if (!condicao.trimmed().isEmpty()) {
        lista.close();
        query.close();
        f->SQLOriginal = query.sql();
        f->SQLAlterado = true;
        query.setSql(ControleCadastro::ComCondicao(query.sql(), condicao));
    }
    // The agency panel appears only for exactly "S". The manager box merely informs: it is shown
    // and ticked when gerente is "S" and can't be changed. The agency combo is open to the user
    // only when no code was given; a code of spaces counts as none.
    if (agencia == QLatin1String("S")) {
        f->cbBottomGerente->setVisible(gerente == QLatin1String("S"));
        f->cbBottomGerente->setChecked(gerente == QLatin1String("S"));
        f->cbBottomGerente->setEnabled(false);
        f->CodigoAgencia = codigoAgencia.trimmed();
        f->cbAgenciaNome->setEnabled(f->CodigoAgencia.isEmpty());
        f->pnAgenciaBottom->show();
    }
    // Comes last so that SQLFonte receives the SQL with the condition already in it.
    f->FormCreate();
    return f;
}

// Undoes the condition of CreateListaQueryAgencia. The dataset is closed and opened again here, so
// the caller should read the chosen row before destroying the dialog. DtSrc can still be used at
// this point: child objects are destroyed later, by the QObject base.
TFrm_Con_Pai::~TFrm_Con_Pai()
{
    if (!SQLAlterado)
        return;
    try {
        lista().close();
        // The parameters keep the values the last search gave them.
        QList<std::pair<QString, QVariant>> valores;
        // Collected before setSql and written back by name, so the values don't depend on the
        // order of the parameters in the restored text.
        for (const QString &nome : FonteQuery->paramNames())
            valores.append({nome, FonteQuery->param(nome)});
        FonteQuery->setSql(SQLOriginal);
        for (const auto &[nome, valor] : std::as_const(valores))
            FonteQuery->setParam(nome, valor);
        // An exception leaving a destructor would end the program, so a failing reopen is reported
        // by the handler below instead.
        lista().open();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

ds::ClientDataSet &TFrm_Con_Pai::lista() const
{
    // An unchecked cast, valid because the constructor gives DtSrc a ClientDataSet. DtSrc is
    // public: pointing it at another kind of dataset would break every method that calls this one.
    return static_cast<ds::ClientDataSet &>(*DtSrc->dataSet());
}

QString TFrm_Con_Pai::TextoResultado(const QString &texto, int quantidade)
{
    // "ana" with 3 rows gives: 3 registros encontrados com "ana". The number is filled in before
    // the text, so a percent mark typed by the user is never taken for a placeholder.
    if (!texto.isEmpty())
        return quantidade == 0 ? QStringLiteral("Nenhum registro foi encontrado com \"%1\"").arg(texto)
                               : QStringLiteral("%1 registros encontrados com \"%2\"").arg(quantidade).arg(texto);
    return quantidade == 0 ? QStringLiteral("Nenhum registro foi encontrado.")
                           : QStringLiteral("Total de %1 registros encontrados.").arg(quantidade);
}

// Last step of both Create functions, once FonteQuery and the agency fields are set.
void TFrm_Con_Pai::FormCreate()
{
    PreencherAgencias(cbAgenciaNome);
    if (FonteQuery)
        SQLFonte = FonteQuery->sql();
    QString quantidade;
    // The dataset's name is part of the key, so each look-up remembers its own limit: cds_clientes
    // uses CONSULTA_cds_clientes. edtQtdeRegistrosExit writes under the same key, and the two must
    // stay equal.
    LerLimiteRegistros(QStringLiteral("CONSULTA_") + lista().objectName(), quantidade);
    edtQtdeRegistros->setText(quantidade);
    lista().setPacketRecords(quantidade.toInt());
}

void TFrm_Con_Pai::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The first entry is selected when no agency code was given or none of the entries matches it.
    int item = 0;
    if (!CodigoAgencia.isEmpty()) {
        // The leading :: picks the free function; without it the name means the QString member.
        // Entries go through the same function, so both sides are compared in the same form.
        const QString codigo = ::CodigoAgencia(CodigoAgencia);
        if (ControleCadastro::EhInteiro(codigo)) {
            for (int i = 0; i < cbAgenciaNome->count(); ++i)
                if (::CodigoAgencia(cbAgenciaNome->itemText(i)) == codigo) {
                    item = i;
                    break;
                }
        } else {
            // A given code that yields no integer can't be looked up in the list: the combo is
            // locked on its first entry.
            cbAgenciaNome->setEnabled(false);
        }
    }
    cbAgenciaNome->setCurrentIndex(item);
    // Done on showing, when the dialog has its final geometry.
    CentralizarPainelBusca();
    EdtPesquisa->setFocus();
    EdtPesquisa->selectAll();
}

void TFrm_Con_Pai::BtnExecutaPesquisaClick()
{
    pnBuscandoRegistros->show();
    // show() alone would paint only on return to the event loop, which the search below keeps
    // waiting; repaint() draws the panel at once.
    pnBuscandoRegistros->repaint();
    ds::ClientDataSet &d = lista();
    d.close();
    const QString texto = EdtPesquisa->text();
    const QStringList params = d.paramNames();
    // An empty text is passed as it is, never as null: a CONTAINING or LIKE on
    // null finds nothing, while the empty text lists everything. The rental
    // and property look-ups compare their code parameter for equality: a text
    // that is no code (letters, a number past a code's 32 bits) goes as null
    // there and finds no code.
    const bool igualdade = d.objectName() == QLatin1String("cds_procura_locacao") || d.objectName() == QLatin1String("cds_procura_imovel");
    // A blank text counts as a code, so it is passed on and not turned into null.
    const bool codigo = texto.trimmed().isEmpty() || CodigoDeChave(texto);
    // Only the first four positions can receive the text, and fixed parameters use up a position.
    // With five parameters and the first one fixed, positions 1 to 3 are bound and position 4 is
    // left as it was.
    for (int i = 0; i < params.size() && i < 4; ++i) {
        if (ParametrosFixos.contains(params.at(i), Qt::CaseInsensitive))
            continue;
        // Typing "Rua" in cds_procura_imovel binds null to PIM_CODIGO and "Rua" to the other
        // parameters; typing "123" binds "123" to them all.
        const bool semCodigo = igualdade && !codigo && params.at(i).compare(QLatin1String("PIM_CODIGO"), Qt::CaseInsensitive) == 0;
        d.setParam(i, semCodigo ? QVariant() : QVariant(texto));
    }
    d.open();
    // With rows found, the focus goes to the grid so that the next Enter chooses. With none, or
    // before the dialog is visible, the text is selected and the next typing replaces it.
    if (!d.isEmpty() && isVisible())
        DBGridLista->setFocus();
    else
        EdtPesquisa->selectAll();
    // Written after open(), so the line naming the searched text replaces the general total.
    StsBr1->setText(TextoResultado(texto, d.recordCount()));
    colunasBox();
    pnBuscandoRegistros->hide();
}

// Boxes on offer, when the agency works in that trade: the grid keeps the
// code and the columns of the box.
void TFrm_Con_Pai::colunasBox()
{
    // The hooks of Ambiente may be unset, so the condition tests them before calling them; keep
    // that order. The window title is compared whole, which means the caller has to set it before
    // the search for the box columns to apply.
    const AmbienteCadastros &a = Ambiente();
    if (!a.NomeImoveis || !a.Configuracao || windowTitle() != a.NomeImoveis() + QStringLiteral(" EM OFERTA - Consulta")
        || a.Configuracao(QStringLiteral("CF_OUTROSRAMOS")) != QLatin1String("S")
        || a.Configuracao(QStringLiteral("CF_OUTROSRAMOS_NOME")).toUpper() != QLatin1String("BOX"))
        return;
    // Both ends are included: columns 2 to 7 disappear, columns 1 and 8 to 11 get 100 pixels, and
    // column 0 keeps its width.
    for (int i = 2; i <= 7; ++i)
        DBGridLista->setColumnHidden(i, true);
    for (int i : {1, 8, 9, 10, 11})
        DBGridLista->setColumnWidth(i, 100);
}

void TFrm_Con_Pai::CentralizarPainelBusca()
{
    CentralizarPainel(pnBuscandoRegistros);
}

// Handles a text put in the search line beforehand. "Silva" is searched; "123" is cleared without
// a search; an empty text does neither.
void TFrm_Con_Pai::tmExecutaTimer()
{
    tmExecuta->stop();
    const QString texto = EdtPesquisa->text();
    if (!texto.isEmpty() && !ControleCadastro::EhInteiro(texto))
        BtnExecutaPesquisaClick();
    else if (ControleCadastro::EhInteiro(texto))
        EdtPesquisa->clear();
    // A single row needs no choice, so the dialog accepts it by itself. This also applies when no
    // search ran and the dataset was already open with one row.
    if (lista().isActive() && lista().recordCount() == 1)
        BtnSelecionar->click();
}

void TFrm_Con_Pai::edtQtdeRegistrosExit()
{
    // Corrected before anything else, so the text shown, the value stored and the value applied
    // are the same: "abc" becomes 20 in all three.
    if (!ControleCadastro::EhInteiro(edtQtdeRegistros->text().trimmed()))
        edtQtdeRegistros->setText(QStringLiteral("20"));
    GravarLimiteRegistros(QStringLiteral("CONSULTA_") + lista().objectName(), edtQtdeRegistros->text());
    // Set before the search so that the reopening already uses the new limit.
    lista().setPacketRecords(edtQtdeRegistros->text().toInt());
    BtnExecutaPesquisaClick();
}

void TFrm_Con_Pai::BtnCadastrarClick()
{
    const QString nome = lista().objectName();
    for (const CadastroDaConsulta &c : Cadastros) {
        if (nome != QLatin1String(c.consulta))
            continue;
        // The lines below count on the registry being finished by now: they read its current
        // record.
        ExecucaoAcoes::ExecutarCadastroModal(QString::fromLatin1(c.acao));
        if (c.campo && Ambiente().ValorCampo)
            EdtPesquisa->setText(Ambiente().ValorCampo(QString::fromLatin1(c.dataSet), QString::fromLatin1(c.campo)));
        // Repeated even when no text was brought back, so that a record just added can appear in
        // the grid.
        BtnExecutaPesquisaClick();
        return;
    }
}

void TFrm_Con_Pai::keyPressEvent(QKeyEvent *evento)
{
    // Uses the button's click, so Escape and "Cancelar" take the same path.
    if (evento->key() == Qt::Key_Escape && BtnCancelar->isEnabled()) {
        BtnCancelar->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Enter is taken where it is pressed: in the search line it searches (the
// grid then has the focus, but this key is spent), in the grid it chooses.
bool TFrm_Con_Pai::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress || (objeto != EdtPesquisa && objeto != DBGridLista))
        return QDialog::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent *>(evento)->key();
    // Key_Return is the main Enter key and Key_Enter the one on the numeric keypad.
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return QDialog::eventFilter(objeto, evento);
    (objeto == EdtPesquisa ? BtnExecutaPesquisa : BtnSelecionar)->click();
    // Stops the key here; otherwise the line edit or the grid would handle it as well, after the
    // focus may already have moved.
    return true;
}
