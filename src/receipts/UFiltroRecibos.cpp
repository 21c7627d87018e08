/*
 * Runs the dialog that picks rental contracts or properties, collects the period, payment date and
 * notes, and starts the receipt run. The mode buttons, the code field and the filter buttons end
 * up in abrirLista or m_lista, and the grid shows the rows that come back. BtnLocClick copies
 * those rows and the field values into a ParametrosExecucao, offers the due adjustments first, and
 * hands both to executarRecibos, which runs the calculation and fills the receipts window.
 * RGSelecaoClick resets the list, so a filter handler calls it before it applies its own
 * condition. A small read-only dialog at the end shows why receipts were not made.
 */
#include "receipts/UFiltroRecibos.h"

#include "clients/ControlesCliente.h"
#include "common/data/Cadeia.h"
#include "common/data/Selecao.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/InstrucoesFiltros.h"
#include "common/forms/InstrucoesSelecao.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/library/ArquivosIni.h"
#include "common/library/FuncoesData.h"
#include "common/library/Instalacao.h"
#include "contracts/reajustes/ListaFiltrada.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "receipt_run/GeracaoLocatario.h"
#include "receipt_run/GeracaoProprietario.h"
#include "receipt_run/TaxaAdministracao.h"
#include "receipts/FormularioRecibos.h"
#include "receipts/PagamentoProprietario.h"
#include "receipts/UFiltroRecibosSelecao.h"
#include "platform/ui/Marca.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// One format serves both ways: the constructor writes today's date into EdtData with it and
// parametrosDaJanela parses the field with it. Changing one side alone would make the payment date
// invalid.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
// The settings are read in the constructor and written in gravarConfiguracoes under this same pair
// of names, so both must keep using the constants.
const QString Configuracao = QStringLiteral("CONFIGURACAO");
const QString Secao = QStringLiteral("CONFIG");
const QString CodigoInvalido = QStringLiteral("Código de locação inválido. Por favor, informe um código válido.");
const QString TituloCodigo = QStringLiteral("Erro (Código da Locação)");

// A multi-line observation kept under one key of the settings file.
QString Escapar(QString t)
{
    // The backslash is doubled first. Done last, it would also double the backslashes just added
    // for \r and \n, and Desescapar would give back the letters instead of the line breaks.
    return t.replace(u'\\', QStringLiteral("\\\\")).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

// Undoes Escapar in one pass from left to right, so that a doubled backslash is used up before the
// letter after it is looked at. Two backslashes followed by n give one backslash and an n, while
// one backslash followed by n gives a line break. Separate replacements could not tell the two
// apart.
QString Desescapar(const QString &t)
{
    QString r;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A lone backslash at the very end has no partner and is kept as it is; the size check
        // also stops the read past the end.
        if (t.at(i) == u'\\' && i + 1 < t.size()) {
            const QChar c = t.at(++i);
            // Any other escaped character stands for itself, which is how the doubled backslash
            // becomes a single one.
            r += c == u'n' ? QChar(u'\n') : c == u'r' ? QChar(u'\r') : c;
        } else {
            r += t.at(i);
        }
    }
    return r;
}

// Builds a radio group whose button ids are the positions in the text list. The handlers compare
// checkedId() with the enum values, so the order of the texts must match the enum.
QButtonGroup *Opcoes(QWidget *pai, QGroupBox *caixa, const QStringList &textos, bool emColunas)
{
    auto *grupo = new QButtonGroup(pai);
    auto *grade = new QGridLayout(caixa);
    for (int i = 0; i < textos.size(); ++i) {
        auto *b = new QRadioButton(textos.at(i), caixa);
        grupo->addButton(b, i);
        // In columns the buttons fill three rows before starting the next column: index 4 lands in
        // row 1, column 1. Otherwise they stand side by side in a single row.
        if (emColunas)
            grade->addWidget(b, i % 3, i / 3);
        else
            grade->addWidget(b, 0, i);
    }
    return grupo;
}

QPushButton *BotaoPlano(QWidget *pai, const QString &nome, const QString &texto, const QString &dica = {})
{
    auto *b = Botao(pai, texto);
    b->setObjectName(nome);
    b->setFlat(true);
    b->setToolTip(dica);
    return b;
}

// Reads the current row of the settings dataset at each call and keeps no copy of the value.
QString Config(TDM &dm, const char *coluna)
{
    return dm.cds_configuracoes.field(QString::fromLatin1(coluna)).asString();
}

// The agency's other line of business is self-storage ("BOX", any case).
bool RamoBox(TDM &dm)
{
    return Config(dm, "CF_OUTROSRAMOS") == u"S" && Config(dm, "CF_OUTROSRAMOS_NOME").toUpper() == u"BOX";
}

// Checking a button from code does not emit idClicked, so the mode's handler does not run by
// itself. Callers that need its effect call RGSelecaoClick() right after this.
void Escolher(QButtonGroup *grupo, int id)
{
    grupo->button(id)->setChecked(true);
}

} // namespace

// Builds the widgets first, then applies settings and rights, then connects the signals and last
// puts the list in its opening state. The signals come late so that texts set while building do
// not reach handlers that use widgets not yet created. The data source is made on the chain inside
// m_lista, so m_lista must be initialised before it, and the destructor has to undo that tie in
// the opposite order.
TFrm_FiltroRecibos::TFrm_FiltroRecibos(QWidget *dono, TDM &dm, Lembretes lembretes)
    : QDialog(dono)
    , m_dm(dm)
    , m_lembretes(std::move(lembretes))
    , m_lista(std::make_unique<ListaFiltrada>(QStringLiteral("cds_reclocacoes"), QStringLiteral("LOCACOES"),
                                              SqlBaseListaRecibos(), dm.SQLConnect(),
                                              QList<ListaFiltrada::Coluna>{{"LO_CODIGO", "Locação"},
                                                                           {"IM_CODIGO", "Imóvel"},
                                                                           {"IM_ENDERECO", RamoBox(dm) ? "Corredor" : "Endereço"},
                                                                           {"CL_NOME", "Locatário"},
                                                                           {"CL_NOME_1", "Proprietário"},
                                                                           {"CL_NOME_2", "Nome Proprietário"}}))
    , DtSrcRecLocacoes(new ds::DataSource(&m_lista->cadeia(), this))
{
    setObjectName(QStringLiteral("Frm_FiltroRecibos"));
    setWindowTitle(QStringLiteral("RECIBOS - Aluguéis"));
    lista().setIndexFieldNames(QStringLiteral("LO_CODIGO"));
    LblTitulo = Titulo(this, QStringLiteral("Receber / Pagar Aluguel"));

    auto *caixaTipo = new QGroupBox(QStringLiteral("Recibo de"), this);
    RgTpRecibo = Opcoes(this, caixaTipo, {QStringLiteral("Locação e Imóvel"), QStringLiteral("Locação"), QStringLiteral("Imóvel")}, false);
    Escolher(RgTpRecibo, Locacao);
    CaixaSelecao = new QGroupBox(QStringLiteral("Locação"), this);
    RGSelecao = Opcoes(this, CaixaSelecao,
                       {QStringLiteral("Selecionada"), QStringLiteral("Filtradas"), QStringLiteral("Todas"),
                        QStringLiteral("Pgto Banco Locatário"), QStringLiteral("Pgto Banco Proprietário"),
                        QStringLiteral("Pgto Carteira Proprietário")},
                       true);
    LblCodigo = new QLabel(QStringLiteral("Locação"), this);
    EdtLocacao = new QLineEdit(this);
    EdtLocacao->setObjectName(QStringLiteral("EdtLocacao"));
    QFont negrito = EdtLocacao->font();
    negrito.setBold(true);
    EdtLocacao->setFont(negrito);
    BtnLocacao = Botao(this, QStringLiteral("..."));
    BtnLocacao->setObjectName(QStringLiteral("BtnLocacao"));
    CBAcumulado = new QCheckBox(QStringLiteral("Desde o Início da Locação"), this);
    CBAcumulado->setObjectName(QStringLiteral("CBAcumulado"));
    LblDe = new QLabel(QStringLiteral("De"), this);
    // Both months start at the month before today. EdtLocacaoExit may replace them once a contract
    // is known.
    const QString anterior = DataParaReferencia(Relogio::Hoje().addMonths(-1));
    EdtMesIni = new QLineEdit(anterior, this);
    EdtMesIni->setObjectName(QStringLiteral("EdtMesIni"));
    EdtMesIni->setMaxLength(5);
    EdtMes = new QLineEdit(anterior, this);
    EdtMes->setObjectName(QStringLiteral("EdtMes"));
    EdtMes->setMaxLength(5);
    LblDataBase = new QLabel(QStringLiteral("Data Base"), this);
    LblDataBase->setObjectName(QStringLiteral("LblDataBase"));
    EdtData = EditData(this, QStringLiteral("!99/99/9900;1;_"));
    EdtData->setObjectName(QStringLiteral("EdtData"));
    EdtData->setText(Relogio::Hoje().toString(FormatoData));
    CbRecibos = new QComboBox(this);
    CbRecibos->setObjectName(QStringLiteral("CbRecibos"));
    CbRecibos->addItems({QStringLiteral("Agrupados"), QStringLiteral("Mês a Mês")});
    auto *caixaObs = new QGroupBox(QStringLiteral("Observações dos recibos"), this);
    MemoObs = new QPlainTextEdit(caixaObs);
    MemoObs->setObjectName(QStringLiteral("MemoObs"));
    (new QVBoxLayout(caixaObs))->addWidget(MemoObs);
    GBGarantia = new QGroupBox(this);
    CBDesconsiderargarantia = new QCheckBox(QStringLiteral("Desconsiderar Garantia"), GBGarantia);
    CBDesconsiderargarantia->setObjectName(QStringLiteral("CBDesconsiderargarantia"));
    CBDesconsiderargarantia->setFont(negrito);
    auto *avisoGarantia = new QLabel(QStringLiteral("Atenção: Marque apenas para fins de conferência. Multa e Juros serão desconsiderados."), GBGarantia);
    avisoGarantia->setWordWrap(true);
    auto *vg = new QVBoxLayout(GBGarantia);
    vg->addWidget(CBDesconsiderargarantia);
    vg->addWidget(avisoGarantia);
    BtnLoc = Botao(this, QStringLiteral("&Receber Locatário"));
    BtnLoc->setObjectName(QStringLiteral("BtnLoc"));
    BtnLoc->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    BtnProp = Botao(this, QStringLiteral("&Pagar Proprietário"));
    BtnProp->setObjectName(QStringLiteral("BtnProp"));
    BtnProp->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    BtnCancelar = Botao(this, QStringLiteral("&Fechar"));
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnMotivo = Botao(this, QStringLiteral("Motivo Recibos Não Gerados"));
    BtnMotivo->setObjectName(QStringLiteral("BtnMotivo"));
    BtnMotivo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    BtnMotivo->hide();
    // Never placed in a layout or shown: it only holds the reasons of the last run. Its
    // textChanged signal decides whether BtnMotivo appears, and BtnMotivoClick reads the text from
    // here.
    MsgMotivo = new QPlainTextEdit(this);
    MsgMotivo->setObjectName(QStringLiteral("MsgMotivo"));
    MsgMotivo->hide();

    PnlProgresso = new QWidget(this);
    PnlProgresso->setObjectName(QStringLiteral("PnlProgresso"));
    LblPosicao = new QLabel(QStringLiteral("0/0"), PnlProgresso);
    LblLocacao = new QLabel(QStringLiteral("Loc 0000 Mes 01/01"), PnlProgresso);
    PBGeral = new QProgressBar(PnlProgresso);
    BtnCancelaProcesso = Botao(PnlProgresso, QStringLiteral("Cancelar"));
    BtnCancelaProcesso->setObjectName(QStringLiteral("BtnCancelaProcesso"));
    auto *hp = new QHBoxLayout(PnlProgresso);
    hp->addWidget(new QLabel(QStringLiteral("Gerando Item"), PnlProgresso));
    hp->addWidget(LblPosicao);
    hp->addWidget(new QLabel(QStringLiteral("Referente a"), PnlProgresso));
    hp->addWidget(LblLocacao);
    hp->addWidget(PBGeral, 1);
    hp->addWidget(BtnCancelaProcesso);
    PnlProgresso->hide();

    // This label belongs to no layout, so it can float over the grid; ocupado() works out its
    // position each time.
    pnBuscandoRegistros = new QLabel(this);
    pnBuscandoRegistros->setObjectName(QStringLiteral("pnBuscandoRegistros"));
    pnBuscandoRegistros->setStyleSheet(QStringLiteral("background: #fff8c0; border: 1px solid gray; padding: 12px; font-weight: bold;"));
    pnBuscandoRegistros->hide();
    // The strip naming the active filter starts hidden. atualizarContagem shows it as long as
    // lblFiltro has a text.
    pnFiltro = new QWidget(this);
    lblFiltro = new QLabel(pnFiltro);
    lblFiltro->setObjectName(QStringLiteral("lblFiltro"));
    btnRemover = Botao(pnFiltro, QStringLiteral("Retira Filtro"));
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    auto *hf = new QHBoxLayout(pnFiltro);
    hf->addWidget(new QLabel(QStringLiteral("Filtro Ativo:"), pnFiltro));
    hf->addWidget(lblFiltro, 1);
    hf->addWidget(btnRemover);
    pnFiltro->hide();

    DBGridLista = new ds::DbGrid(this);
    DBGridLista->setObjectName(QStringLiteral("DBGridLista"));
    DBGridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridLista->setDataSource(DtSrcRecLocacoes);
    DBGridLista->setHighlightOrder(true);
    MostrarSoCampos(DBGridLista, {QStringLiteral("LO_CODIGO"), QStringLiteral("IM_CODIGO"), QStringLiteral("IM_ENDERECO"),
                                  QStringLiteral("CL_NOME"), QStringLiteral("CL_NOME_1")});
    LblLocacoes = new QLabel(QStringLiteral("Registros"), this);
    LblLocacoes->setObjectName(QStringLiteral("LblLocacoes"));
    BtnTodasLocatario = BotaoPlano(this, QStringLiteral("BtnTodasLocatario"), QStringLiteral("Todas locações do locatário"));
    BtnTodasProprietario = BotaoPlano(this, QStringLiteral("BtnTodasProprietario"),
                                      QStringLiteral("Todas locações do proprietário Principal (sem participantes)"));
    // These two read the current row of the list, so they stay disabled until atualizarContagem
    // finds rows.
    BtnTodasLocatario->setEnabled(false);
    BtnTodasProprietario->setEnabled(false);
    BtnMarcados = BotaoPlano(this, QStringLiteral("BtnMarcados"), SimboloMarca(QStringLiteral("a")), QStringLiteral("Aplica as locações selecionadas"));
    btnFiltrar = BotaoPlano(this, QStringLiteral("btnFiltrar"), QStringLiteral("Fi&ltrar"), QStringLiteral("Filtra as locações"));
    BtnFiltrar2 = BotaoPlano(this, QStringLiteral("BtnFiltrar2"), QStringLiteral("&Filtrar"), QStringLiteral("Filtra as locações"));

    auto *codigo = new QHBoxLayout;
    codigo->addWidget(LblCodigo);
    codigo->addWidget(EdtLocacao);
    codigo->addWidget(BtnLocacao);
    codigo->addWidget(BtnMarcados);
    codigo->addWidget(btnFiltrar);
    codigo->addWidget(BtnFiltrar2);
    codigo->addStretch();
    EdtLocacao->setMinimumWidth(90);
    BtnLocacao->setFixedWidth(30);
    auto *meses = new QGridLayout;
    meses->addWidget(CBAcumulado, 0, 0, 1, 4);
    meses->addWidget(LblDe, 1, 0);
    meses->addWidget(EdtMesIni, 1, 1);
    meses->addWidget(new QLabel(QStringLiteral("Até"), this), 1, 2);
    meses->addWidget(EdtMes, 1, 3);
    meses->addWidget(new QLabel(QStringLiteral("DATA DE PAGAMENTO"), this), 2, 0, 1, 4);
    meses->addWidget(LblDataBase, 3, 0);
    meses->addWidget(EdtData, 3, 1, 1, 3);
    meses->addWidget(new QLabel(QStringLiteral("Recibos"), this), 4, 0);
    meses->addWidget(CbRecibos, 4, 1, 1, 3);
    meses->setRowStretch(5, 1);
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(caixaTipo);
    esquerda->addWidget(CaixaSelecao);
    esquerda->addLayout(codigo);
    esquerda->addWidget(pnFiltro);
    auto *topo = new QHBoxLayout;
    topo->addLayout(esquerda, 3);
    topo->addLayout(meses, 2);
    topo->addWidget(caixaObs, 2);
    auto *listaBotoes = new QHBoxLayout;
    listaBotoes->addWidget(LblLocacoes);
    listaBotoes->addStretch();
    listaBotoes->addWidget(BtnTodasLocatario);
    listaBotoes->addWidget(BtnTodasProprietario);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(GBGarantia, 2);
    botoes->addWidget(BtnMotivo);
    botoes->addStretch();
    botoes->addWidget(BtnLoc);
    botoes->addWidget(BtnProp);
    botoes->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(LblTitulo);
    v->addLayout(topo);
    v->addLayout(listaBotoes);
    v->addWidget(DBGridLista, 1);
    v->addLayout(botoes);
    v->addWidget(PnlProgresso);
    resize(1000, 640);

    // Settings and rights.
    MemoObs->setPlainText(Desescapar(LerIniPersonalizado(Configuracao, Secao, QStringLiteral("ObsRecibo"))));
    // The stored value is the visible text of the box, not its index. Any text other than
    // "Agrupados" selects the second entry, so renaming that entry would also change how saved
    // settings are read.
    CbRecibos->setCurrentIndex(LerIniPersonalizado(Configuracao, Secao, QStringLiteral("Recibos")) == u"Agrupados" ? 0 : 1);
    // Only an "N" takes the right away; an empty or other value leaves the button visible.
    BtnLoc->setVisible(Instalacao::CampoUsuarioLogado(QStringLiteral("US_OPRECIBOSLOCATARIO")) != u"N");
    BtnProp->setVisible(Instalacao::CampoUsuarioLogado(QStringLiteral("US_OPRECIBOSPROPRIETARIO")) != u"N");
    // An in-memory table that BtnLocClick refills at each run and passes to the reminder callback.
    // The text fields hold 40 characters, which is why the values are cut to 40 before they are
    // stored.
    CdsPrecisaReajuste.setObjectName(QStringLiteral("CdsPrecisaReajuste"));
    for (const auto &[nome, tipo, tamanho] : {std::tuple{"LOCACAO", ds::FieldType::Integer, 0},
                                              {"DATAREAJUSTE", ds::FieldType::Date, 0}, {"ENDERECO", ds::FieldType::String, 40},
                                              {"LOCATARIO", ds::FieldType::String, 40}, {"PROPRIETARIO", ds::FieldType::String, 40}})
        CdsPrecisaReajuste.addFieldDef(QString::fromLatin1(nome), tipo, tamanho);
    CdsPrecisaReajuste.createDataSet();
    CdsPrecisaReajuste.field(QStringLiteral("LOCACAO")).setDisplayLabel(QStringLiteral("Locação"));
    CdsPrecisaReajuste.field(QStringLiteral("LOCACAO")).setDisplayFormat(QStringLiteral("0000"));
    CdsPrecisaReajuste.field(QStringLiteral("DATAREAJUSTE")).setDisplayLabel(QStringLiteral("Data p/reajuste"));
    CdsPrecisaReajuste.field(QStringLiteral("ENDERECO")).setDisplayLabel(QStringLiteral("Endereço"));
    CdsPrecisaReajuste.field(QStringLiteral("LOCATARIO")).setDisplayLabel(QStringLiteral("Locatário"));
    CdsPrecisaReajuste.field(QStringLiteral("PROPRIETARIO")).setDisplayLabel(QStringLiteral("Proprietário"));
    CBAcumulado->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand to set the label and hide
    // EdtMesIni.
    CBAcumuladoClick();
    // This has to follow the rights above, because setVisible there would bring BtnProp back for a
    // user who holds the right.
    if (Config(dm, "CF_OUTROSRAMOS") == u"S") {
        BtnProp->hide();
        if (RamoBox(dm)) {
            LblTitulo->setText(QStringLiteral("Receber Aluguel"));
            GBGarantia->hide();
            MostrarSoCampos(DBGridLista, {QStringLiteral("LO_CODIGO"), QStringLiteral("IM_CODIGO"), QStringLiteral("IM_ENDERECO"),
                                          QStringLiteral("CL_NOME")});
            BtnTodasProprietario->hide();
        }
    }

    // Wraps a method without parameters in Seguro, so that the connections below can name the
    // method alone instead of repeating the lambda.
    const auto seguro = [this](void (TFrm_FiltroRecibos::*passo)()) { return Seguro([this, passo] { (this->*passo)(); }); };
    connect(BtnLoc, &QPushButton::clicked, this, seguro(&TFrm_FiltroRecibos::BtnLocClick));
    connect(BtnProp, &QPushButton::clicked, this, seguro(&TFrm_FiltroRecibos::BtnPropClick));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(RGSelecao, &QButtonGroup::idClicked, this, seguro(&TFrm_FiltroRecibos::RGSelecaoClick));
    connect(RgTpRecibo, &QButtonGroup::idClicked, this, seguro(&TFrm_FiltroRecibos::RgTpReciboClick));
    connect(CBAcumulado, &QCheckBox::clicked, this, [this] { CBAcumuladoClick(); });
    connect(EdtMesIni, &QLineEdit::editingFinished, this, [this] { EdtMesIniExit(); });
    connect(EdtMes, &QLineEdit::editingFinished, this, [this] { EdtMesExit(); });
    connect(EdtLocacao, &QLineEdit::editingFinished, this, seguro(&TFrm_FiltroRecibos::EdtLocacaoExit));
    connect(BtnLocacao, &QPushButton::clicked, this, seguro(&TFrm_FiltroRecibos::BtnLocacaoClick));
    connect(btnFiltrar, &QPushButton::clicked, this, seguro(&TFrm_FiltroRecibos::btnFiltrarClick));
    connect(BtnFiltrar2, &QPushButton::clicked, this, seguro(&TFrm_FiltroRecibos::BtnFiltrar2Click));
    connect(BtnMarcados, &QPushButton::clicked, this, seguro(&TFrm_FiltroRecibos::BtnMarcadosClick));
    connect(BtnTodasLocatario, &QPushButton::clicked, this, seguro(&TFrm_FiltroRecibos::BtnTodasLocatarioClick));
    connect(BtnTodasProprietario, &QPushButton::clicked, this, seguro(&TFrm_FiltroRecibos::BtnTodasProprietarioClick));
    connect(btnRemover, &QPushButton::clicked, this, seguro(&TFrm_FiltroRecibos::btnRemoverClick));
    connect(BtnMotivo, &QPushButton::clicked, this, [this] { BtnMotivoClick(); });
    // The click only raises the flag. The run sees it at its next progress call, where
    // executarRecibos returns it to the calculation.
    connect(BtnCancelaProcesso, &QPushButton::clicked, this, [this] { m_cancelar = true; });
    // Follows every change of the text: the clear() at the start of a run hides the button, and
    // setPlainText at its end shows it again if there are reasons.
    connect(MsgMotivo, &QPlainTextEdit::textChanged, this, [this] { BtnMotivo->setVisible(!MsgMotivo->toPlainText().isEmpty()); });
    connect(DtSrcRecLocacoes, &ds::DataSource::dataSetChanged, this, [this] { atualizarContagem(); });
    connect(DtSrcRecLocacoes, &ds::DataSource::stateChanged, this, [this] { atualizarContagem(); });
    // A click on a column title sorts the list by that field. The pointer is tested because a
    // title may come without a field.
    connect(DBGridLista, &ds::DbGrid::titleClicked, this, [this](ds::Field *campo) {
        if (campo)
            lista().setIndexFieldNames(campo->name());
    });
    // eventFilter makes the caption act like the tenant button and gives the code field its F3 and
    // Enter keys.
    LblDataBase->installEventFilter(this);
    EdtLocacao->installEventFilter(this);

    // The list's columns exist from the start, so the filter builder offers
    // them before any list was made.
    m_lista->reabrir(QStringLiteral(" (1 = 0)"));
    // As shown: an empty, closed list waiting for a code.
    Escolher(RGSelecao, Filtradas);
    // The pass through Filtradas clears the code field, which Selecionada alone would not do; the
    // second pass then enables the field and its button again. While FPrimeiraSelecao is set, the
    // first pass also leaves the loaded choice in CbRecibos alone.
    RGSelecaoClick();
    Escolher(RGSelecao, Selecionada);
    RGSelecaoClick();
    SqlQuery q(dm.SQLConnect());
    q.setSql(QStringLiteral("SELECT CC_CODIGO FROM CONFIGURACOES_COBRANCA WHERE CC_CONTAPADRAO = 'S'"));
    q.open();
    // An empty string means that no account is marked as the default; parametrosDaJanela turns it
    // into a null value. If several accounts are marked, the first row returned counts.
    FContaCobrancaPadrao = q.eof() ? QString() : q.value(0).toString();
    EdtLocacao->setFocus();
}

// The grid and the data source refer to the chain owned by m_lista. As child objects they would be
// deleted by the base class, which runs after the members are gone, so they are deleted here while
// the chain still exists. The grid goes first because it uses the data source.
TFrm_FiltroRecibos::~TFrm_FiltroRecibos()
{
    delete DBGridLista;
    delete DtSrcRecLocacoes;
}

Cadeia &TFrm_FiltroRecibos::lista() { return m_lista->cadeia(); }

// Only the contract choice lists contracts. "Locação e Imóvel" and "Imóvel" both list by property,
// so code that must tell those two apart has to look at RgTpRecibo itself.
TipoLista TFrm_FiltroRecibos::tipoLista() const
{
    return RgTpRecibo->checkedId() == Locacao ? TipoLista::Locacao : TipoLista::Imovel;
}

// Shows or hides the waiting label. The position is computed again at each call because the dialog
// can be resized in between, and the label is raised because the grid would otherwise cover it.
void TFrm_FiltroRecibos::ocupado(bool sim)
{
    pnBuscandoRegistros->adjustSize();
    pnBuscandoRegistros->move(int(width() / 2 - pnBuscandoRegistros->width() / 2) - 6,
                              int(height() / 2 - pnBuscandoRegistros->height() / 2) - 2);
    pnBuscandoRegistros->setVisible(sim);
    if (sim)
        pnBuscandoRegistros->raise();
}

// Brings the row count, the two buttons that need a row and the filter strip in line with the
// list. It runs on the data source's signals, but a change of lblFiltro sends none, so code that
// changes that text after the list was opened must call this itself.
void TFrm_FiltroRecibos::atualizarContagem()
{
    const bool comLinhas = lista().isActive() && !lista().isEmpty();
    BtnTodasLocatario->setEnabled(comLinhas);
    BtnTodasProprietario->setEnabled(comLinhas);
    LblLocacoes->setText(comLinhas ? QStringLiteral("Registros (%1)").arg(lista().recordCount()) : QStringLiteral("Registros"));
    pnFiltro->setVisible(!lblFiltro->text().isEmpty());
}

// The common way to reopen the list with a condition and its bound values. Exceptions from the
// query pass through to the caller, some of which show their own message for them.
void TFrm_FiltroRecibos::abrirLista(const CondicaoContratos &condicao, const QString &aviso)
{
    ocupado(true);
    pnBuscandoRegistros->setText(aviso);
    // The guard also runs when reabrir throws, so the waiting label does not stay on screen and
    // the count matches whatever the list then holds.
    const auto fim = qScopeGuard([this] {
        ocupado(false);
        atualizarContagem();
    });
    m_lista->reabrir(condicao.texto, condicao.valores);
}

// Gives the property of a contract. The result is null both when the contract does not exist and
// when its LO_IMOVEL is null, so callers test isNull() before they use it as a number.
QVariant TFrm_FiltroRecibos::imovelDaLocacao(int locacao)
{
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("SELECT LO_IMOVEL FROM LOCACOES WHERE LO_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), locacao);
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

// Handles the two widgets that have extra mouse or key behaviour. Returning true ends the event
// here; the rest goes on to QDialog.
bool TFrm_FiltroRecibos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == LblDataBase && evento->type() == QEvent::MouseButtonRelease) {
        // The caption starts the tenant run only where its button would.
        if (BtnLoc->isVisible() && BtnLoc->isEnabled())
            Seguro([this] { BtnLocClick(); })();
        return true;
    }
    if (objeto == EdtLocacao && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_F3) {
            BtnLocacao->click();
            return true;
        }
        // Enter moves the focus on instead of reaching the line edit. Losing the focus makes the
        // field emit editingFinished, and that runs EdtLocacaoExit. With an empty field the key
        // takes its normal way and EdtLocacaoExit returns at once.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && !EdtLocacao->text().trimmed().isEmpty()) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// QDialog would press its default button on Enter, which could start a run or close the window
// while a field is being filled in. Other keys, such as Esc, keep their usual effect.
void TFrm_FiltroRecibos::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(evento);
}

void TFrm_FiltroRecibos::gravarConfiguracoes()
{
    // The call needs a string to pass as its last argument; nothing here reads it afterwards.
    QString nada;
    LerGravarIniPersonalizado(Configuracao, QStringLiteral("GRAVA"), Secao, QStringLiteral("ObsRecibo"),
                              Escapar(MemoObs->toPlainText()), nada);
    LerGravarIniPersonalizado(Configuracao, QStringLiteral("GRAVA"), Secao, QStringLiteral("Recibos"), CbRecibos->currentText(), nada);
}

// accept() and reject() both end in done(), so the settings are saved on Esc and on the close
// button as well as on "&Fechar".
void TFrm_FiltroRecibos::done(int resultado)
{
    gravarConfiguracoes();
    m_lista->restaurarBase();
    QDialog::done(resultado);
}

void TFrm_FiltroRecibos::CBAcumuladoClick()
{
    const bool acumulado = CBAcumulado->isChecked();
    LblDe->setText(acumulado ? QStringLiteral("Acumulado") : QStringLiteral("De"));
    EdtMesIni->setVisible(!acumulado);
    // The constructor calls this before the window is shown, and the focus should not be moved
    // then.
    if (!acumulado && isVisible())
        EdtMesIni->setFocus();
}

// Keeps the first month no later than the last one, with the field just edited winning. If
// EdtMesIni holds 05/24 and 03/24 is typed here, EdtMesIni becomes 03/24 too. The comparison uses
// dates, since as text 12/23 would sort after 01/24. The text is normalised first so that the
// comparison works on the form the field will keep.
void TFrm_FiltroRecibos::EdtMesExit()
{
    EdtMes->setText(NormalizaReferencia(EdtMes->text()));
    if (PrimeiroDiaReferencia(EdtMesIni->text()) > PrimeiroDiaReferencia(EdtMes->text()))
        EdtMesIni->setText(EdtMes->text());
}

// The counterpart of EdtMesExit: a first month later than the last one pulls the last month
// forward to it.
void TFrm_FiltroRecibos::EdtMesIniExit()
{
    EdtMesIni->setText(NormalizaReferencia(EdtMesIni->text()));
    if (PrimeiroDiaReferencia(EdtMesIni->text()) > PrimeiroDiaReferencia(EdtMes->text()))
        EdtMes->setText(EdtMesIni->text());
}

// Typing a code and choosing between grouped and monthly receipts apply only to a single selected
// contract or property; the other modes work on the whole list.
void TFrm_FiltroRecibos::habilitarPorModo()
{
    for (QWidget *w : std::initializer_list<QWidget *>{EdtLocacao, BtnLocacao, CbRecibos})
        w->setEnabled(RGSelecao->checkedId() == Selecionada);
}

// Applies the chosen mode. Selecionada and Filtradas only put the base list back and wait, for a
// code or for the filter handler that called this. The other modes query at once, the bank and
// wallet ones after asking the user to narrow the choice. Since the current row is lost here, a
// caller that needs a value from it must read it before.
void TFrm_FiltroRecibos::RGSelecaoClick()
{
    const int modo = RGSelecao->checkedId();
    habilitarPorModo();
    // While this flag is set, the first call uses it up instead of resetting CbRecibos, so the
    // choice loaded from the settings survives the constructor's pass through Filtradas.
    if (FPrimeiraSelecao)
        FPrimeiraSelecao = false;
    else if (modo != Selecionada)
        CbRecibos->setCurrentIndex(0);
    if (modo == Selecionada && isVisible())
        EdtLocacao->setFocus();
    if (modo != Selecionada)
        EdtLocacao->clear();
    // These two modes return before lblFiltro is cleared. BtnMarcadosClick relies on that, as it
    // writes the filter's name first and then calls this method.
    if (modo == Selecionada || modo == Filtradas) {
        m_lista->restaurarBase();
        atualizarContagem();
        return;
    }
    lblFiltro->clear();
    const TipoLista tipo = tipoLista();
    const QString aviso = QStringLiteral("LISTANDO REGISTROS...");
    if (modo == Todas) {
        abrirLista(CondicaoTodas(tipo), aviso);
        return;
    }
    // The picker's answer narrows the list; closed without "&OK" it lists them all.
    FDiaLimite = 0;
    // The day limit was set to zero just before, so closing the picker without accepting passes
    // zero and no limit from an earlier choice is left over.
    if (modo == BancoLocatario) {
        TFrm_FiltroRecibosSelecaoDia seletor(this);
        if (seletor.exec() == QDialog::Accepted)
            FDiaLimite = seletor.FDiaLimite;
        abrirLista(CondicaoBancoLocatario(tipo, FDiaLimite), aviso);
    } else if (modo == BancoProprietario) {
        // Set before the picker opens so that a cancelled dialog does not reuse the bank chosen
        // the last time.
        FFiltroBanco = QStringLiteral("TODOS");
        TFrm_FiltroRecibosSelecaoBanco seletor(this, m_dm.SQLConnect());
        if (seletor.exec() == QDialog::Accepted) {
            FDiaLimite = seletor.FDiaLimite;
            FFiltroBanco = seletor.FFiltroBanco;
        }
        abrirLista(CondicaoBancoProprietario(tipo, FFiltroBanco, FDiaLimite), aviso);
    } else {
        FFiltroCarteira = QStringLiteral("TODOS");
        TFrm_FiltroRecibosSelecaoCarteira seletor(this, m_dm.SQLConnect());
        if (seletor.exec() == QDialog::Accepted)
            FFiltroCarteira = seletor.FFiltroCarteira;
        abrirLista(CondicaoCarteiraProprietario(tipo, FFiltroCarteira), aviso);
    }
}

// Adapts captions, columns and buttons to contracts or properties and then brings the list in line
// with the new type. BtnLoc needs both the contract choice and the user's right, so the right is
// read again whenever it may reappear.
void TFrm_FiltroRecibos::RgTpReciboClick()
{
    const bool locacao = RgTpRecibo->checkedId() == Locacao;
    BtnLoc->setVisible(locacao && Instalacao::CampoUsuarioLogado(QStringLiteral("US_OPRECIBOSLOCATARIO")) != u"N");
    // A choice that includes properties ticks the box; going back to contracts does not untick it.
    if (!locacao)
        CBDesconsiderargarantia->setChecked(true);
    const QString nome = locacao ? QStringLiteral("Locação") : QStringLiteral("Imóvel");
    CaixaSelecao->setTitle(nome);
    LblCodigo->setText(nome);
    BtnTodasProprietario->setText(locacao ? QStringLiteral("Todas locações do proprietário Principal (sem participantes)")
                                          : QStringLiteral("Todos os imóveis do proprietário Principal (sem participantes)"));
    QStringList colunas{QStringLiteral("IM_CODIGO"), QStringLiteral("IM_ENDERECO"), QStringLiteral("CL_NOME_1")};
    if (locacao)
        colunas = {QStringLiteral("LO_CODIGO"), QStringLiteral("IM_CODIGO"), QStringLiteral("IM_ENDERECO"),
                   QStringLiteral("CL_NOME"), QStringLiteral("CL_NOME_1")};
    MostrarSoCampos(DBGridLista, colunas);
    const int modo = RGSelecao->checkedId();
    // Relies on the enum order: the modes from Todas on are the ones that query by themselves.
    // They run again because their condition depends on the type, and those with a picker ask
    // again. In Selecionada the same number is looked up again, now as a property or as a
    // contract.
    if (modo >= Todas)
        RGSelecaoClick();
    else if (modo == Selecionada)
        EdtLocacaoExit();
}

// Checks the typed code and lists what it finds. It runs when the field is left, after the lookup
// window and when the receipt type changes. An empty field is not an error, so the user can leave
// it without a message.
void TFrm_FiltroRecibos::EdtLocacaoExit()
{
    if (RGSelecao->checkedId() != Selecionada || EdtLocacao->text().trimmed().isEmpty())
        return;
    const bool locacao = tipoLista() == TipoLista::Locacao;
    // The common ending for a refused code: message, focus back to the field, and the base list in
    // place, so that rows of an earlier code do not stay behind as if they belonged to this one.
    const auto recusar = [this](const QString &texto, const QString &titulo) {
        Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        if (isVisible())
            EdtLocacao->setFocus();
        m_lista->restaurarBase();
        atualizarContagem();
    };
    bool numero = false;
    // toInt reports failure for letters, for decimals and for numbers too large for an int, so all
    // of these are refused before a query is made.
    const int codigo = EdtLocacao->text().trimmed().toInt(&numero);
    if (!numero) {
        recusar(CodigoInvalido, TituloCodigo);
        return;
    }
    EdtLocacao->setText(ZerosEsquerda(codigo, 4));
    try {
        // A contract is looked up together with its property, which is fetched first and is null
        // if the contract does not exist. For a property the code itself is enough and an empty
        // value is passed.
        abrirLista(CondicaoCodigo(tipoLista(), codigo, locacao ? imovelDaLocacao(codigo) : QVariant()),
                   QStringLiteral("APLICANDO FILTRO..."));
    } catch (const std::exception &) {
        recusar(CodigoInvalido, TituloCodigo);
        return;
    }
    // A query that works but finds nothing means the code is unknown. The wording depends on
    // whether a contract or a property was asked for.
    if (lista().isEmpty()) {
        if (locacao)
            recusar(CodigoInvalido, TituloCodigo);
        else
            recusar(QStringLiteral("Código do imóvel inválido. Por favor, informe um código válido."),
                    QStringLiteral("Erro (Código do imóvel)"));
        return;
    }
    if (!locacao)
        return;
    // For a contract that has an end date, the last column shows CL_NOME_2 in place of CL_NOME_1.
    if (!lista().field(QStringLiteral("LO_DATAFIMLOCACAO")).isNull())
        MostrarSoCampos(DBGridLista, {QStringLiteral("LO_CODIGO"), QStringLiteral("IM_CODIGO"), QStringLiteral("IM_ENDERECO"),
                                      QStringLiteral("CL_NOME"), QStringLiteral("CL_NOME_2")});
    const QDate hoje = Relogio::Hoje();
    // Rent charged in advance is due for the current month, other rent for the month before. On 15
    // June the first case gives June and the second May. addMonths moves to the last valid day
    // where needed, so 31 March still gives February.
    const bool antecipado = lista().field(QStringLiteral("LO_COBRAALUGUELANTECIPADO")).asString() == u"S";
    const QString mes = DataParaReferencia(antecipado ? hoje : hoje.addMonths(-1));
    EdtMesIni->setText(mes);
    EdtMes->setText(mes);
}

// Lets the user pick a contract from the lookup list and treats the choice as if its code had been
// typed.
void TFrm_FiltroRecibos::BtnLocacaoClick()
{
    Cadeia &procura = *DMSearch->cds_procura_locacao;
    // The lookup dataset belongs to DMSearch and outlives this method, so it is closed on every
    // way out. The guard is declared before the window, which is therefore destroyed first, while
    // the dataset is still open.
    const auto fim = qScopeGuard([&procura] { procura.close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, procura));
    consulta->setWindowTitle(QStringLiteral("LOCAÇÕES - Consulta"));
    if (consulta->exec() != QDialog::Accepted || !procura.isActive() || procura.isEmpty())
        return;
    EdtLocacao->setFocus();
    EdtLocacao->setText(procura.field(QStringLiteral("LO_CODIGO")).displayText());
    // setText does not emit editingFinished, so the check is called directly.
    EdtLocacaoExit();
    EdtMes->setFocus();
}

// Opens the filter builder on the list, limited to contracts that are not archived. The mode is
// set first because RGSelecaoClick puts the base list back and would undo a filter applied
// earlier.
void TFrm_FiltroRecibos::btnFiltrarClick()
{
    Escolher(RGSelecao, Filtradas);
    RGSelecaoClick();
    const auto descricao = m_lista->filtrar(this, windowTitle(), CondicaoNaoArquivadas());
    if (!descricao)
        return;
    lblFiltro->setText(*descricao);
    // The label changed after the list was filtered, so the strip has to be refreshed here.
    atualizarContagem();
    lista().first();
    // Shows the code of the first row for information only; the field is disabled in this mode.
    EdtLocacao->setText(lista().isEmpty() ? QString() : lista().field(QStringLiteral("LO_CODIGO")).displayText());
}

// Applies the conditions of the special filter window. Its SQL text is added to the "not archived"
// condition, so leaving it empty lists all contracts that are not archived.
void TFrm_FiltroRecibos::BtnFiltrar2Click()
{
    Escolher(RGSelecao, Filtradas);
    RGSelecaoClick();
    TFrm_FiltroLocacoesEspecial filtro(this);
    filtro.exec();
    if (filtro.GetCancelado())
        return;
    const QString condicao = filtro.GetFiltroSQL().trimmed();
    try {
        // The filter is named only after the query has worked, so a failed filter does not put its
        // description in the label. The count that abrirLista makes comes before the label, hence
        // the extra refresh below.
        abrirLista({CondicaoNaoArquivadas() + (condicao.isEmpty() ? QString() : QStringLiteral(" AND  ") + condicao), {}},
                   QStringLiteral("APLICANDO FILTRO..."));
        lblFiltro->setText(filtro.GetDescricaoFiltro());
    } catch (const std::exception &erro) {
        Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        // After a failed condition the base query is opened again, so the list does not keep the
        // text that failed.
        m_lista->reabrirBase();
    }
    atualizarContagem();
    EdtLocacao->setText(lista().isEmpty() ? QString() : lista().field(QStringLiteral("LO_CODIGO")).displayText());
}

// Lists what the user has marked elsewhere. Marked contracts are turned into their properties,
// because CondicaoImoveis takes property numbers; two marked contracts of one property put that
// number in the list twice.
void TFrm_FiltroRecibos::BtnMarcadosClick()
{
    EdtLocacao->clear();
    lblFiltro->clear();
    m_lista->restaurarBase();
    const bool locacao = tipoLista() == TipoLista::Locacao;
    Selecao marcados(locacao ? TipoSelecao::Locacoes : TipoSelecao::Imoveis);
    marcados.Vincular();
    marcados.Abrir();
    QList<int> imoveis;
    ds::MemDataSet &dados = marcados.dados();
    // With nothing marked, the list stays at its base. For contracts, the instructions on how to
    // mark them are opened as well.
    if (dados.isEmpty()) {
        marcados.Fechar();
        atualizarContagem();
        if (locacao)
            AbrirInstrucoes<TFrm_Ins_SelLocacao>();
        return;
    }
    for (dados.first(); !dados.eof(); dados.next()) {
        const int codigo = dados.field(QStringLiteral("CODIGO")).asInteger();
        // A marked contract that no longer exists has no property to list.
        const QVariant imovel = locacao ? imovelDaLocacao(codigo) : QVariant(codigo);
        if (!imovel.isNull())
            imoveis.append(imovel.toInt());
    }
    // The numbers are already copied into imoveis, so the selection can be closed before the list
    // is queried.
    marcados.Fechar();
    if (imoveis.isEmpty()) {
        atualizarContagem();
        return;
    }
    // Written before the mode changes: RGSelecaoClick does not clear it for Filtradas, and the
    // refresh inside abrirLista then shows the strip.
    lblFiltro->setText(locacao ? QStringLiteral("Locações Selecionadas") : QStringLiteral("Imóveis Selecionados"));
    Escolher(RGSelecao, Filtradas);
    RGSelecaoClick();
    abrirLista(CondicaoImoveis(imoveis), QStringLiteral("APLICANDO FILTRO..."));
}

void TFrm_FiltroRecibos::BtnTodasLocatarioClick()
{
    if (tipoLista() != TipoLista::Locacao) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, esta opção só está disponível para recibos de locações."),
                             QStringLiteral("(SOMENTE LOCAÇÃO)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    // Read before RGSelecaoClick, which puts the base list back and with it loses the current row.
    const int locatario = lista().field(QStringLiteral("CL_CODIGO")).asInteger();
    Escolher(RGSelecao, Filtradas);
    RGSelecaoClick();
    try {
        abrirLista(CondicaoLocatario(locatario), QStringLiteral("APLICANDO FILTRO..."));
    } catch (const std::exception &) {
        Dialogos::MessageBox(CodigoInvalido, TituloCodigo, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        EdtLocacao->setFocus();
    }
}

// Lists what belongs to the main owner of the current row, as contracts or properties according to
// the receipt type. As in BtnTodasLocatarioClick, the owner's code is taken before the list is
// reset.
void TFrm_FiltroRecibos::BtnTodasProprietarioClick()
{
    const int dono = lista().field(QStringLiteral("CL_CODIGO_1")).asInteger();
    FProprietarioPrincipal = QString::number(dono);
    Escolher(RGSelecao, Filtradas);
    RGSelecaoClick();
    abrirLista(CondicaoProprietario(tipoLista(), dono), QStringLiteral("APLICANDO FILTRO..."));
    // Set last, so an exception while opening the list leaves the flag as it was.
    FSomenteProprietarioPrincipal = true;
}

// Goes through Filtradas on the way back to Selecionada. Only the modes other than Selecionada
// clear the code field and set CbRecibos to grouped, so the detour is what empties the form.
void TFrm_FiltroRecibos::btnRemoverClick()
{
    lblFiltro->clear();
    m_lista->restaurarBase();
    Escolher(RGSelecao, Filtradas);
    RGSelecaoClick();
    Escolher(RGSelecao, Selecionada);
    RGSelecaoClick();
}

void TFrm_FiltroRecibos::BtnMotivoClick()
{
    TFrm_ReciboInformativo motivos(this, MsgMotivo->toPlainText());
    motivos.exec();
}

// Starts the tenant run: collects the contracts, offers the due rent adjustments, creates the
// receipts window and passes everything to executarRecibos. Each step may end the method, and no
// receipt is calculated before the adjustments have been dealt with.
void TFrm_FiltroRecibos::BtnLocClick()
{
    // The right is read again here, so that the run does not depend on the button being hidden.
    if (Instalacao::CampoUsuarioLogado(QStringLiteral("US_OPRECIBOSLOCATARIO")) == u"N")
        return;
    if (!lista().isActive() || lista().isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Por favor, selecione a(s) locação(ões) antes de receber."),
                             QStringLiteral("Atenção (Locação)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    // Emptying the text also hides BtnMotivo, so the reasons of an earlier run are not shown for
    // this one.
    MsgMotivo->clear();
    ParametrosExecucao p = parametrosDaJanela();
    // Reads a field of whatever row is current at the moment of the call. ContratoDaLinha must
    // therefore be called while the list stands on the wanted row, which is why the loop below
    // moves the list itself.
    const auto campo = [this](const QString &nome) { return lista().field(nome).value(); };
    // In Selecionada only the current row is taken, even if the list holds several. The other
    // modes take every row and then go back to the first.
    if (p.selecionada) {
        p.contratos.append(ContratoDaLinha(campo));
    } else {
        for (lista().first(); !lista().eof(); lista().next())
            p.contratos.append(ContratoDaLinha(campo));
        lista().first();
    }
    p.mesAMes = CbRecibos->currentIndex() == 1;

    // Due adjustments first: the user may stop here.
    CdsPrecisaReajuste.emptyDataSet();
    for (const ReajusteDaExecucao &r : ReajustesDaExecucao(p.contratos, p.mesFinal)) {
        CdsPrecisaReajuste.append();
        CdsPrecisaReajuste.field(QStringLiteral("LOCACAO")).setAsInteger(r.locacao);
        CdsPrecisaReajuste.field(QStringLiteral("DATAREAJUSTE")).setAsDate(r.data);
        CdsPrecisaReajuste.field(QStringLiteral("ENDERECO")).setAsString(r.endereco.left(40));
        CdsPrecisaReajuste.field(QStringLiteral("LOCATARIO")).setAsString(r.locatario.left(40));
        CdsPrecisaReajuste.field(QStringLiteral("PROPRIETARIO")).setAsString(r.proprietario.left(40));
        CdsPrecisaReajuste.post();
    }
    // The window of due adjustments appears only if there are some and a callback was given. If
    // the callback answers false, the run ends here.
    if (!CdsPrecisaReajuste.isEmpty() && m_lembretes && !m_lembretes(this, CdsPrecisaReajuste))
        return;

    // The receipts window is created through the registry by its class name, so this code needs
    // only the FormularioRecibos interface. A missing factory, or a window without that interface,
    // ends the method without a message.
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_RecibosLocacoes"));
    // The pointer owns the window although the dialog is its parent; Qt removes a deleted child
    // from its parent, so it is not deleted twice. The window lives until this method returns, and
    // executarRecibos must have finished with it by then.
    std::unique_ptr<QWidget> janela(fabrica ? fabrica(this) : nullptr);
    auto *recibos = dynamic_cast<FormularioRecibos *>(janela.get());
    if (!recibos)
        return;

    // The list and what changes it rest while the run works, and come back
    // as they were: the list stays for another run.
    if (executarRecibos(false, p, *recibos,
                        {BtnLoc, BtnProp, BtnCancelar, DBGridLista, EdtLocacao, BtnLocacao, CaixaSelecao, RgTpRecibo->button(Locacao)->parentWidget(),
                         btnFiltrar, BtnFiltrar2, BtnMarcados, BtnTodasLocatario, BtnTodasProprietario, btnRemover}))
        gravarConfiguracoes();
}

// Copies the state of the widgets into the parameters; the contracts and the monthly option are
// added by the caller. The first month is passed even when it is hidden by the accumulated option,
// so the run has to look at acumulado as well.
ParametrosExecucao TFrm_FiltroRecibos::parametrosDaJanela() const
{
    ParametrosExecucao p;
    p.selecionada = RGSelecao->checkedId() == Selecionada;
    p.mesInicial = EdtMesIni->text();
    p.mesFinal = EdtMes->text();
    p.acumulado = CBAcumulado->isChecked();
    // A date that does not exist, such as 31/02/2024, gives an invalid QDate and not an error at
    // this point.
    p.pagamento = QDate::fromString(EdtData->text(), FormatoData);
    p.observacao = MemoObs->toPlainText();
    p.contaCobrancaPadrao = FContaCobrancaPadrao.isEmpty() ? QVariant() : QVariant(FContaCobrancaPadrao.toInt());
    // Carries on from the value the last completed run returned, so that the order continues from
    // one run to the next within this window.
    p.ordemDescricao = m_ordemDescricao;
    return p;
}

// Runs the calculation for owners or tenants and shows the result. It returns true when the run
// reached its end, even if no receipt came out of it, and false when it was cancelled or stopped
// by one of the two known errors. BtnLocClick saves the settings only on true.
bool TFrm_FiltroRecibos::executarRecibos(bool proprietario, ParametrosExecucao &p, FormularioRecibos &recibos, const QList<QWidget *> &parados)
{
    // Only the cancel button answers while the run goes.
    QList<bool> ativos;
    // The progress callback processes events, so a click could otherwise start a second run or
    // change the list in the middle of this one. The earlier states are noted because some
    // widgets, such as EdtLocacao outside Selecionada, were already disabled and must stay so.
    for (QWidget *w : parados) {
        ativos.append(w->isEnabled());
        w->setEnabled(false);
    }
    m_cancelar = false;
    PBGeral->setRange(0, 100);
    PBGeral->setValue(0);
    PnlProgresso->show();
    // Runs on every way out, exceptions included. On success that is after the receipts window has
    // returned from Exibir, so the widgets stay disabled until then.
    const auto fim = qScopeGuard([&] {
        PnlProgresso->hide();
        for (qsizetype i = 0; i < parados.size(); ++i)
            parados[i]->setEnabled(ativos[i]);
        if (!proprietario)
            EdtLocacao->setFocus();
    });
    p.progresso = [this](const ProgressoExecucao &pr) {
        PBGeral->setValue(pr.total ? int(qint64(pr.linha) * 100 / pr.total) : 0);
        LblPosicao->setText(QStringLiteral("%1/%2").arg(pr.linha).arg(pr.total));
        LblLocacao->setText(pr.texto);
        // Without this the labels would not be repainted and the click on the cancel button would
        // not arrive while the calculation keeps the thread busy.
        QCoreApplication::processEvents();
        return !m_cancelar;
    };
    ResultadoExecucao r;
    // Only these two errors are shown here, each with its own message. Any other exception leaves
    // the method after the guard has restored the widgets.
    try {
        r = proprietario ? ExecutarRecibosProprietario(m_dm.SQLConnect(), p) : ExecutarRecibosLocatario(m_dm.SQLConnect(), p);
    } catch (const ErroDataRecibo &erro) {
        Dialogos::MessageBox(erro.mensagem(), QStringLiteral("Atenção (Recibos)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return false;
    } catch (const ErroSemProprietario &erro) {
        Dialogos::ShowMessage(erro.mensagem());
        return false;
    }
    if (r.cancelado) {
        m_cancelar = false;
        // Hidden now because the guard acts only on return, and the message below would otherwise
        // stand over a progress bar that no longer moves.
        PnlProgresso->hide();
        Dialogos::MessageBox(proprietario ? QStringLiteral("Processo cancelado.") : QStringLiteral("Processo encerrado."),
                             QStringLiteral("Atenção (Recibos)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return false;
    }
    // Stored only after a run that was not cancelled, for parametrosDaJanela to pass to the next
    // one.
    m_ordemDescricao = r.ordemDescricao;
    if (proprietario)
        m_ultimoItemParticipante = r.ultimoItemParticipante;
    // Filling the text makes BtnMotivo appear if at least one reason came back, even when other
    // receipts were made.
    MsgMotivo->setPlainText(r.motivos.join(u'\n'));
    PnlProgresso->hide();
    if (r.recibos.isEmpty()) {
        mostrarMotivos();
        return true;
    }
    if (proprietario) {
        recibos.DefinirModo(ModoPagamentoProprietario(m_dm.cds_configuracoes.field(QStringLiteral("CF_MODELORECIBOPRO")).asString()));
    } else {
        FormularioRecibos::Modo modo;
        modo.modo = QStringLiteral("LOCATARIO");
        modo.modeloRecibo = m_dm.cds_configuracoes.field(QStringLiteral("CF_MODELORECIBOLOC")).asString();
        modo.titulo = QStringLiteral("RECIBOS - Locações - RECEBENDO DO LOCATÁRIO");
        modo.legendaQuitacao = QStringLiteral("Recebido pelo");
        modo.relatorioProprietario = false;
        // The longer caption is used only on a screen wider than 1280 or higher than 1024: 1920 by
        // 1080 gets it, 1280 by 1024 does not. Without a known screen the size is invalid and the
        // short caption is taken.
        if (RGSelecao->checkedId() == BancoProprietario) {
            const QSize tela = screen() ? screen()->size() : QSize();
            modo.legendaBanco = tela.width() > 1280 || tela.height() > 1024 ? QStringLiteral("Rel Depósitos")
                                                                              : QStringLiteral("Depósitos");
        }
        recibos.DefinirModo(modo);
    }
    // Mode, run data and rows are all handed over before Exibir, so the window has its content
    // when it is shown.
    recibos.DefinirExecucao({EdtMes->text(), p.pagamento, RGSelecao->checkedId(), RgTpRecibo->checkedId(), p.mesAMes, MsgMotivo->toPlainText()});
    CarregarRecibos(r.recibos, recibos.CdsRecLocTemp(), recibos.CdsDRecLocTemp());
    recibos.Exibir();
    return true;
}

// Tells the user that the run produced no receipts. If reasons were collected it offers to show
// them, otherwise a plain message is enough.
void TFrm_FiltroRecibos::mostrarMotivos()
{
    const QString texto = QStringLiteral("Não existem aluguéis a serem quitados com o período informado.");
    if (MsgMotivo->toPlainText().isEmpty()) {
        Dialogos::MessageBox(texto, QStringLiteral("Atenção (Mês)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    if (Dialogos::MessageDlg(texto + QStringLiteral("\r\rDeseja visualizar os motivos da rejeição?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao) == Dialogos::Sim)
        BtnMotivoClick();
}

// Shows the collected reasons in a read-only box. The text is handed over at construction, so the
// window does not follow later changes in MsgMotivo.
TFrm_ReciboInformativo::TFrm_ReciboInformativo(QWidget *dono, const QString &texto)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_ReciboInformativo"));
    setWindowTitle(QStringLiteral("Recibos - Informativo"));
    // Changing window flags hides a window that is already visible, so they are set here, before
    // it is first shown.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *cabecalho = new QLabel(QStringLiteral("Informativo de Recibos não Gerados"), this);
    cabecalho->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    Memo = new QPlainTextEdit(texto, this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *v = new QVBoxLayout(this);
    v->addWidget(cabecalho);
    v->addWidget(Memo);
    resize(1008, 379);
}
