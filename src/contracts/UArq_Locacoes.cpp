/*
 * Shows the archived contracts as a list and as a record with inner tabs, and lets the user
 * restore or permanently delete one. The base form supplies the list, the data source and the
 * button handling; this class adds the fields, the guarantors and the groups dialog. A move to
 * another record or a change of data reaches mostrarContrato, which refreshes the computed labels,
 * the guarantors and the buttons. The database writes are left to ArquivoLocacoes, whose refusals
 * are turned into messages here.
 */
#include "contracts/UArq_Locacoes.h"

#include "clients/ControlesCliente.h"
#include "common/data/UDM.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/ArquivoLocacoes.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// Serves both as the key field handed to the base form and as the sort order set in FormCreate.
const QString CodigoLocacao = QStringLiteral("LO_CODIGO");

// The list's columns in order, with their titles (empty: the field's label).
const std::pair<const char *, const char *> ColunasLista[] = {
    {"LO_CODIGO", ""},
    {"GO_SIGLA", "AG"},
    {"CL_NOME", "Locatário"},
    {"CL_NOME_2", "Nome Proprietário"},
    {"IM_ENDERECO", "Endereço"},
    {"LO_VALOR", "Valor"},
    {"LO_INICIOCOBRANCA", "Início Cobrança"},
    {"LO_DATALOCACAO", "Data Cadastro"},
    {"LO_DATAINICIOCONTR", "Início Contrato"},
    {"LO_DATAFIMCONTR", "Fim Contrato"},
    {"LO_DATAINICIOLOCACAO", "Início Locação"},
    {"LO_DATAFIMLOCACAO", "Fim Locação"},
    {"LO_ATIVA", "Especial"},
    {"LO_IMOVEL", "Imóvel"},
    {"LO_LOCATARIO", "Cód. Locatário"},
    {"LO_CORRETOR", "Corretor"},
    {"LO_DESCONTO", "Bonificação (%)"},
    {"LO_DESCONTOVALOR", "Bonificação"},
    {"LO_TAXAADM", "Taxa (%)"},
    {"LO_TAXAADMVALOR", "Taxa"},
    {"LO_DIABASE", "Dia Base"},
    {"LO_DIAPGTOLOC", "Dia Pgto Locatário"},
    {"LO_DIAPGTOPROP", "Dia Pgto Proprietário"},
    {"LO_INDICE", "Índice"},
    {"LO_PERIODO", "Período"},
    {"LO_ULTIMOREAJUSTE", "Último Reajuste"},
    {"LO_GARANTIA", "Garantia"},
    {"LO_REPASSAMULTAPROP", "Repassa Multa"},
    {"LO_COBRAALUGUELANTECIPADO", "Antecipado"},
    {"LO_TIPOCOBRANCA", "Tipo Cobrança"},
    {"LO_APLICARCM", "Correção"},
    {"LO_INDICECM", "Índice CM"},
    {"LO_OBS", "Observações"},
    {"IM_CODIGO", "Cód. Imóvel"},
    {"CL_CODIGO", "Cód. Cliente"},
    {"CL_CODIGO_1", "Cód. Proprietário"},
    {"ID_INDICE", "Nome Índice"},
};

// A bound edit of an inner tab: name, field and caption.
struct CampoAba
{
    const char *nome;
    const char *campo;
    const char *rotulo;
};

// A code and the joined name beside it (read-only), on one row.
struct CodigoENome
{
    const char *rotulo;
    const char *codigo;
    const char *nome;
};

// Rows appear in this order. montarCadastro recognises the owner row by its code field,
// LO_PROPRIETARIO, so a change of that name here must be made there too.
const CodigoENome Cabecalho[] = {
    {"Imóvel", "LO_IMOVEL", "IM_ENDERECO"},
    {"Locatário", "LO_LOCATARIO", "CL_NOME"},
    {"Proprietário", "LO_PROPRIETARIO", "CL_NOME_2"},
    {"Grupo", "LO_GRUPO", "GO_DESCRICAO"},
};

// Tells the user why a restoration was refused. The property code comes from the caller, because
// the impediment carries only the code of the running contract; type Nenhum shows nothing.
void avisar(const ArquivoLocacoes::Impedimento &impedimento, int imovel)
{
    using Tipo = ArquivoLocacoes::Impedimento::Tipo;
    if (impedimento.tipo == Tipo::ImovelIndisponivel)
        Dialogos::MessageDlg(QStringLiteral("Desculpe, não será possível restaurar esta locação.\rImóvel ") + QString::number(imovel)
                                 + QStringLiteral(" não esta disponível!"),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    else if (impedimento.tipo == Tipo::OutraLocacao)
        Dialogos::MessageDlg(QStringLiteral("Esta locação não pode ser restaurada. Existe outra locação em vigor com o mesmo imóvel.\r\r"
                                            "Código da locação em vigor: ")
                                 + QString::number(impedimento.locacaoEmVigor),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

} // namespace

TFrm_Arq_Locacoes::TFrm_Arq_Locacoes(TDM &dm, QWidget *owner)
    : TFrm_Arq_Pai(owner, CreateDataSet(dm.cds_arqlocacoes.dst()), dm.cds_arqlocacoes, QStringLiteral("Frm_Arq_Locacoes"), CodigoLocacao,
                   QStringLiteral("US_OPARQMORTOLOCACOES"))
    , BtnGrupos(AdicionarBotao("BtnGrupos", QStringLiteral("&Grupos"), QString()))
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("LOCAÇÕES - Arquivo Morto"));
    LblTitulo->setText(QStringLiteral("Cadastro de Locações - Arquivo Morto"));
    lbSubTitulo->setText(QStringLiteral("Velquora"));
    DBGridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Must run before the lines below: it creates TSFiadores, which receives the guarantor grid,
    // and the labels and PageControl2 that the connected handlers use.
    montarCadastro();
    // The outer join keeps a guarantor whose client record is missing, with an empty name. The
    // query is only defined here; abrirFiadores binds PLOCACAO and opens it.
    cds_fiad_loc = new Cadeia(this, QStringLiteral("cds_fiad_loc"), QStringLiteral("FIADLOC"),
                              QStringLiteral("select FL.*, CL.CL_CODIGO, CL.CL_NOME from FIADLOC FL "
                                             "left outer join CLIENTES CL on CL.CL_CODIGO = FL.FL_FIADOR "
                                             "where FL.FL_LOCACAO = :PLOCACAO order by CL.CL_NOME"));
    cds_fiad_loc->dst().setDatabase(dm.SQLConnect());
    cds_fiad_loc->setReadOnly(true);
    auto *fiadores = new QVBoxLayout(TSFiadores);
    auto *grade = new ds::DbGrid(TSFiadores);
    grade->setObjectName(QStringLiteral("DBGridFiadores"));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setDataSource(new ds::DataSource(cds_fiad_loc, TSFiadores));
    grade->modelo()->definirColunas({{QStringLiteral("FL_FIADOR"), QStringLiteral("Código")}, {QStringLiteral("CL_NOME"), QStringLiteral("Nome")}});
    grade->horizontalHeader()->setStretchLastSection(true);
    fiadores->addWidget(grade);
    connect(BtnGrupos, &QPushButton::clicked, this, Seguro([this] { BtnGruposClick(); }));
    // Windows may be registered after this form is built. The groups button depends on one of
    // them, so its state is worked out again at each registration.
    connect(&RegistroJanelas::Principal(), &RegistroJanelas::registrado, this, [this] { AtualizarBotoes(); });
    // Moving in the list, reloading it and changing its data can all alter what the labels show,
    // so the three signals lead to the same refresh.
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(DtSrc, sinal, this, [this] { mostrarContrato(); });
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this] { mostrarContrato(); });
    // The guarantors come into view through either tab control: by choosing their tab, or by
    // returning from the list to the record while that tab is already selected. Both therefore
    // trigger the loading.
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] { abrirFiadores(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { abrirFiadores(); });
    resize(1000, 640);
}

TFrm_Arq_Locacoes::~TFrm_Arq_Locacoes() = default;

// Builds the record page inside a scroll area: a header block with codes and names, then
// PageControl2 with four tabs. The editors are bound to DtSrc and follow the current record by
// themselves; LblEncerrada and LblValorComBonus are not bound and depend on mostrarContrato.
void TFrm_Arq_Locacoes::montarCadastro()
{
    auto *rolagem = new QScrollArea(TSCadastro);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    (new QVBoxLayout(TSCadastro))->addWidget(rolagem);
    auto *ficha = new QWidget(rolagem);
    auto *v = new QVBoxLayout(ficha);
    auto *topo = new QWidget(ficha);
    GradeCampos cabecalho(topo);
    auto *codigo = EditLigado(topo, "EdtCodigo", DtSrc, "LO_CODIGO");
    codigo->setReadOnly(true);
    cabecalho.par(QStringLiteral("Código"), codigo);
    cabecalho.par(QStringLiteral("Data Cadastro"), EditLigado(topo, "EdtDataCadastro", DtSrc, "LO_DATALOCACAO"));
    for (const CodigoENome &c : Cabecalho) {
        // The code gets a fixed width and the name takes the rest of the row. Only the name is
        // read-only here, as it belongs to the joined record and not to the contract.
        auto *linha = new QHBoxLayout;
        QLineEdit *cod = EditDoCampo(topo, DtSrc, c.codigo);
        cod->setFixedWidth(70);
        auto *nome = new QLineEdit(topo);
        nome->setObjectName(QStringLiteral("Edt") + QString::fromLatin1(c.nome));
        nome->setReadOnly(true);
        ds::FieldBinding::ligar(nome, DtSrc, QString::fromLatin1(c.nome));
        linha->addWidget(cod);
        linha->addWidget(nome, 1);
        cabecalho.par(QString::fromUtf8(c.rotulo), linha, true);
        // The owner's code and name are disabled altogether, unlike the other rows, where the code
        // stays reachable.
        if (QLatin1String(c.codigo) == QLatin1String("LO_PROPRIETARIO"))
            for (QLineEdit *e : {cod, nome})
                e->setEnabled(false);
    }
    // Condominium and agency are shown by name only, without a code field beside them, and cannot
    // be typed over.
    for (const CampoAba &c : {CampoAba{"EdtCondominio", "CD_NOME", "Condomínio"}, CampoAba{"EdtAgencia", "AC_NOME", "Agência Imóvel"}}) {
        QLineEdit *e = EditLigado(topo, c.nome, DtSrc, c.campo);
        e->setReadOnly(true);
        cabecalho.par(QString::fromUtf8(c.rotulo), e);
    }
    auto *especial = new QCheckBox(QStringLiteral("Especial"), topo);
    especial->setObjectName(QStringLiteral("CkEspecial"));
    // The caption says Especial but the field behind it is LO_ATIVA, the same pairing as in the
    // list's columns.
    ds::FieldBinding::ligar(especial, DtSrc, QStringLiteral("LO_ATIVA"));
    cabecalho.linha(especial);
    LblEncerrada = new QLabel(topo);
    LblEncerrada->setObjectName(QStringLiteral("LblEncerrada"));
    LblEncerrada->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    cabecalho.linha(LblEncerrada);
    v->addWidget(topo);

    PageControl2 = new QTabWidget(ficha);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    v->addWidget(PageControl2, 1);
    TSLocacao = AdicionarAba(PageControl2, "TSLocacao", QStringLiteral("Locação"));
    TSCobranca = AdicionarAba(PageControl2, "TSCobranca", QStringLiteral("Cobrança"));
    TSFiadores = AdicionarAba(PageControl2, "TSFiadores", QStringLiteral("Fiadores"));
    TSObservacoes = AdicionarAba(PageControl2, "TSObservacoes", QStringLiteral("Observações/Seguro Incêndio"));
    // Adds one bound edit per entry, in the order given, so the lists below also set the layout.
    // It can be called more than once on the same grid, which is how the net value label gets its
    // place between two groups of fields.
    const auto preencher = [this](GradeCampos &grade, QWidget *aba, std::initializer_list<CampoAba> campos) {
        for (const CampoAba &c : campos)
            grade.par(QString::fromUtf8(c.rotulo), EditLigado(aba, c.nome, DtSrc, c.campo));
    };

    GradeCampos locacao(TSLocacao);
    preencher(locacao, TSLocacao,
              {{"EdtInicioLocacao", "LO_DATAINICIOLOCACAO", "Início Locação"},
               {"EdtFimLocacao", "LO_DATAFIMLOCACAO", "Fim Locação"},
               {"EdtInicioContrato", "LO_DATAINICIOCONTR", "Início Contrato"},
               {"EdtFimContrato", "LO_DATAFIMCONTR", "Fim Contrato"},
               {"EdtValor", "LO_VALOR", "Valor"},
               {"EdtBonif", "LO_DESCONTO", "Bonificação (%)"},
               {"EdtBonifValor", "LO_DESCONTOVALOR", "Bonificação"},
               {"EdtTaxa", "LO_TAXAADM", "Taxa Adm. (%)"},
               {"EdtTaxaValor", "LO_TAXAADMVALOR", "Taxa Adm."}});
    // Holds a derived amount, rent less bonus, that has no field of its own in the record.
    LblValorComBonus = new QLabel(TSLocacao);
    LblValorComBonus->setObjectName(QStringLiteral("LblValorComBonus"));
    locacao.par(QStringLiteral("Valor com Bônus:"), LblValorComBonus);
    preencher(locacao, TSLocacao,
              {{"EdtPeriodo", "LO_PERIODO", "Período"},
               {"EdtUltimoReajuste", "LO_ULTIMOREAJUSTE", "Último Reajuste"},
               {"EdtIndice", "LO_INDICE", "Índice"}});
    // The index name goes without a caption right after the index code, so the two read as one
    // entry.
    QLineEdit *indice = EditLigado(TSLocacao, "EdtIndiceNome", DtSrc, "ID_INDICE");
    indice->setReadOnly(true);
    locacao.par(QString(), indice);

    GradeCampos cobranca(TSCobranca);
    preencher(cobranca, TSCobranca,
              {{"EdtDiaBase", "LO_DIABASE", "Dia Base"},
               {"EdtPgtoLoc", "LO_DIAPGTOLOC", "Dia Pgto Locatário"},
               {"EdtPgtoProp", "LO_DIAPGTOPROP", "Dia Pgto Proprietário"},
               {"EdtInicioCobranca", "LO_INICIOCOBRANCA", "Início Cobrança"},
               {"EdtIndiceCM", "LO_INDICECM", "Índice Correção Monetária"}});
    cobranca.quebrar();
    struct Radio
    {
        const char *nome;
        const char *titulo;
        const char *campo;
        // Captions and stored values are matched by position: the second button of the charge
        // type, Bancária, stands for "B". Both lists must keep the same length and order.
        QStringList textos;
        QStringList valores;
    };
    const Radio radios[] = {
        {"RGTipoCobranca", "Tipo de Cobrança", "LO_TIPOCOBRANCA",
         {QStringLiteral("Carteira"), QStringLiteral("Bancária"), QStringLiteral("Jurídica")},
         {QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("J")}},
        {"RGEnvioCorrespondencia", "Endereço para Envio de Correspondência/Boletos", "LO_ENVIOCORR",
         {QStringLiteral("&Locatário"), QStringLiteral("&Imóvel"), QStringLiteral("&Outro")},
         {QStringLiteral("L"), QStringLiteral("I"), QStringLiteral("O")}},
    };
    for (const Radio &r : radios) {
        auto *caixa = new QGroupBox(QString::fromUtf8(r.titulo), TSCobranca);
        auto *linha = new QHBoxLayout(caixa);
        ds::FieldBinding::ligar(Radios(caixa, r.nome, linha, r.textos), DtSrc, QString::fromLatin1(r.campo), r.valores);
        cobranca.linha(caixa);
    }
    // CampoAba is reused for check boxes, with the caption going on the box itself instead of
    // beside it.
    for (const CampoAba &c : {CampoAba{"CkAntecipado", "LO_COBRAALUGUELANTECIPADO", "Cobrar Aluguel Antecipado"},
                              CampoAba{"CkGarantia", "LO_GARANTIA", "Com Garantia"},
                              CampoAba{"CkCorrecao", "LO_APLICARCM", "Aplicar Correção Monetária"},
                              CampoAba{"CkTaxaBancaria", "LO_COBRARTAXABANCARIA", "Cobrar Taxa Bancária"}}) {
        auto *caixa = new QCheckBox(QString::fromUtf8(c.rotulo), TSCobranca);
        caixa->setObjectName(QString::fromLatin1(c.nome));
        ds::FieldBinding::ligar(caixa, DtSrc, QString::fromLatin1(c.campo));
        cobranca.linha(caixa);
    }

    auto *obs = new QPlainTextEdit(TSObservacoes);
    obs->setObjectName(QStringLiteral("MemoObs"));
    obs->setMaximumHeight(110);
    ds::FieldBinding::ligar(obs, DtSrc, QStringLiteral("LO_OBS"));
    GradeCampos observacoes(TSObservacoes);
    observacoes.par(QStringLiteral("Observações"), obs, true);
    preencher(observacoes, TSObservacoes,
              {{"EdtApolice", "LO_SEGUROINCENDIOAPOLICE", "Apólice"},
               {"EdtVencimentoSeguro", "LO_SEGUROINCENDIOVENCIMENTO", "Vencimento"},
               {"EdtSeguradora", "LO_SEGUROINCENDIOCOMPANHIA", "Seguradora"},
               {"EdtCobertura", "LO_SEGUROINCENDIOVALORCOBERTURA", "Cobertura"},
               {"EdtPremio", "LO_SEGUROINCENDIOVALORAPOLICE", "Prêmio"}});
    // The page is handed over once its layout and contents are in place, and from then on the
    // scroll area owns it.
    rolagem->setWidget(ficha);
}

// Prepares the data after the base form has done its own part. The list is opened, sorted and
// placed on a record before the columns and labels are set, since the labels read the current
// record.
void TFrm_Arq_Locacoes::FormCreate()
{
    TFrm_Arq_Pai::FormCreate();
    ds::ClientDataSet &d = controle().dados();
    // The index table belongs to the shared data module, so it is opened only when it has a valid
    // connection and no one has opened it yet.
    if (m_dm.cds_indices.dst().database().isValid() && !m_dm.cds_indices.isActive())
        m_dm.cds_indices.open();
    if (!d.isActive())
        d.open();
    // Sorting by code and then going to the last row makes the contract with the highest code the
    // current one.
    d.setIndexFieldNames(CodigoLocacao);
    d.last();
    QList<ds::DataSetModel::Coluna> colunas;
    for (const auto &[campo, titulo] : ColunasLista)
        colunas.append({QString::fromLatin1(campo), QString::fromUtf8(titulo)});
    DBGridLista->modelo()->definirColunas(colunas);
    // Called directly so that the labels also get a defined state when the list is empty.
    mostrarContrato();
    AtualizarBotoes();
}

void TFrm_Arq_Locacoes::AtualizarBotoes()
{
    TFrm_Arq_Pai::AtualizarBotoes();
    const ds::ClientDataSet &d = controle().dados();
    // The groups dialog needs a saved current contract: the button is off while a record is being
    // edited, with an empty or closed list, and while the dialog's window is not registered.
    BtnGrupos->setEnabled(d.isActive() && d.state() == ds::DataSetState::Browse && !d.isEmpty()
                          && RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_Grupos_Locacoes")));
}

void TFrm_Arq_Locacoes::mostrarContrato()
{
    const ds::ClientDataSet &d = controle().dados();
    // Guards the field reads below: with a closed or empty list no field is read and both labels
    // are cleared, so nothing stays from the contract shown before.
    const bool comContrato = d.isActive() && !d.isEmpty();
    // A contract counts as ended once LO_DATAFIMLOCACAO has a date, whatever that date is; the
    // planned end, LO_DATAFIMCONTR, plays no part.
    const bool encerrada = comContrato && !d.field(QStringLiteral("LO_DATAFIMLOCACAO")).isNull();
    LblEncerrada->setVisible(encerrada);
    LblEncerrada->setText(encerrada ? QStringLiteral("Locação Encerrada em ") + d.field(QStringLiteral("LO_DATAFIMLOCACAO")).displayText()
                                    : QString());
    // The difference is taken from the current field values, so it follows edits too: a rent of
    // 1200 with a bonus of 120 shows 1080.
    LblValorComBonus->setText(comContrato ? (d.field(QStringLiteral("LO_VALOR")).asCurrency()
                                             - d.field(QStringLiteral("LO_DESCONTOVALOR")).asCurrency())
                                                .toBr()
                                          : QString());
    abrirFiadores();
    AtualizarBotoes();
}

// The guarantors follow the current contract while their tab shows.
void TFrm_Arq_Locacoes::abrirFiadores()
{
    // PageControl2 keeps its selected tab while the list page is in front, so both controls must
    // be checked. This spares a query for each row the user passes in the list.
    if (PageControl1->currentWidget() != TSCadastro || PageControl2->currentWidget() != TSFiadores)
        return;
    const QVariant locacao = chaveAtual();
    // mostrarContrato comes here on each data change. Without this test the same guarantors would
    // be queried again and the grid would lose its position.
    if (cds_fiad_loc->isActive() && m_fiadoresDe == locacao)
        return;
    // Closing before the key is tested means that an empty list of contracts also empties the
    // grid, instead of leaving the guarantors of the previous one.
    cds_fiad_loc->close();
    m_fiadoresDe = locacao;
    if (locacao.isNull())
        return;
    cds_fiad_loc->setParam(QStringLiteral("PLOCACAO"), locacao);
    cds_fiad_loc->open();
}

// Opens the groups dialog through the window registry, so this form needs no knowledge of its
// class. Without a registered factory or a current contract it does nothing.
void TFrm_Arq_Locacoes::BtnGruposClick()
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_Grupos_Locacoes"));
    const QVariant locacao = chaveAtual();
    if (!fabrica || locacao.isNull())
        return;
    // The pointer destroys the window on each way out, including when the factory's widget is not
    // a dialog; otherwise closed windows would pile up under this form until it is destroyed.
    std::unique_ptr<QWidget> janela(fabrica(this));
    auto *caixa = qobject_cast<QDialog *>(janela.get());
    if (!caixa)
        return;
    // The contract and the access mode travel as dynamic properties, because the factory takes
    // only a parent. They must be set before exec, which returns only when the dialog closes.
    caixa->setProperty("locacao", locacao.toInt());
    // The value "C" of the same right that governs this form opens the groups without editing.
    caixa->setProperty("somenteLeitura", DireitosUsuario::Flag(QStringLiteral("US_OPARQMORTOLOCACOES")) == QLatin1String("C"));
    caixa->exec();
}

QList<PesquisaRapida> TFrm_Arq_Locacoes::Pesquisas(const QString &texto) const
{
    // A whole number searches the contract code alone, so typing 120 does not find an address with
    // that number; 120 followed by other text goes to the text search.
    if (const auto numero = CodigoDeChave(texto))
        return {{QStringLiteral("LO.LO_CODIGO = :") + ParametroPesquisa, {{ParametroPesquisa, *numero}},
                 QStringLiteral("Código igual a ") + texto}};
    // The text is bound four times under separate names, one for each column compared. CONTAINING
    // ignores case and matches anywhere in the value, so no wildcards are added.
    return {{QStringLiteral("((CL.CL_NOME containing :P1) or (CL2.CL_NOME containing :P2) or (CL3.CL_NOME containing :P3) "
                            "or (IM.IM_ENDERECO containing :P4))"),
             {{QStringLiteral("P1"), texto}, {QStringLiteral("P2"), texto}, {QStringLiteral("P3"), texto}, {QStringLiteral("P4"), texto}},
             QStringLiteral("Proprietário, Locatário ou Endereço Contém ") + texto}};
}

void TFrm_Arq_Locacoes::BtnRestaurarClick()
{
    if (chaveAtual().isNull())
        return;
    const int imovel = controle().dados().field(QStringLiteral("LO_IMOVEL")).asInteger();
    // This early check gives the reason before the base form's handler starts. It reserves
    // nothing: the state may still change, which is why the check is repeated in the transaction
    // that writes.
    if (const ArquivoLocacoes::Impedimento impedimento = ArquivoLocacoes::ImpedimentoRestauracao(m_dm.SQLConnect(), imovel)) {
        avisar(impedimento, imovel);
        return;
    }
    TFrm_Arq_Pai::BtnRestaurarClick();
}

// Does the actual write. A false result means that neither the contract nor the property was
// changed and that the user has already been told why.
bool TFrm_Arq_Locacoes::Restaurar()
{
    const int imovel = controle().dados().field(QStringLiteral("LO_IMOVEL")).asInteger();
    if (const ArquivoLocacoes::Impedimento impedimento = ArquivoLocacoes::Restaurar(m_dm.SQLConnect(), chaveAtual().toInt(), imovel)) {
        avisar(impedimento, imovel);
        return false;
    }
    // The callback is optional. It runs after the transaction has been committed, so what it reads
    // already shows the property as rented.
    if (m_dm.AtualizarStatusImovel)
        m_dm.AtualizarStatusImovel(imovel);
    return true;
}

QString TFrm_Arq_Locacoes::MensagemRestaurado() const
{
    return QStringLiteral("Locação restaurada com sucesso.");
}

bool TFrm_Arq_Locacoes::ExcluirDefinitivamente()
{
    // An empty result means deleted; otherwise it names the first table, in the order checked,
    // that still refers to the contract. With both receipts and adjustments recorded, the message
    // names RECIBLOC, and REAJUSTE shows up only after the receipts are gone.
    const QString tabela = ArquivoLocacoes::Excluir(m_dm.SQLConnect(), chaveAtual().toInt());
    if (tabela.isEmpty())
        return true;
    Dialogos::ShowMessage(QStringLiteral("Operação não permitida, registro vinculado em outra tabela.\r\rTabela \"") + tabela
                          + QStringLiteral("\""));
    return false;
}
