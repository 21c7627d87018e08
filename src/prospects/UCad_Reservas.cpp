#include "prospects/UCad_Reservas.h"

#include "clients/ControlesCliente.h"
#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ConsultaInteressados.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/PassosCadastro.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "platform/core/EAbort.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"
#include "prospects/RegrasReservas.h"
#include "prospects/UImovelReservaAlterarPrioridade.h"
#include "user_reports/AberturaRelatorios.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using ds::DataSetState;

namespace {

const QString SelecioneReserva = QStringLiteral("Por favor, selecione uma reserva antes de efetuar este procedimento!");
const QString RegistroValido = QStringLiteral("Abra um registro válido antes de cadastrar em clientes ou salve as alterações!");
const QStringList Garantias{QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("C"),
                            QStringLiteral("S"), QStringLiteral("F"), QStringLiteral("A")};

void Informar(const QString &texto)
{
    Dialogos::MessageDlg(texto, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

QLineEdit *Somente(QLineEdit *e)
{
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

TFrm_Cad_Reservas::TFrm_Cad_Reservas(QWidget *owner, TDM &dm)
    : TFrm_Cad_Pai(owner, CreateQuery(dm.cds_reservas.dst()), dm.cds_reservas, QStringLiteral("Frm_Cad_Reservas"))
    , m_dm(dm)
    , m_sqlBase(dm.cds_reservas.dst().sql())
{
    setWindowTitle(QStringLiteral("RESERVAS - Cadastro"));
    LblTitulo->setText(QStringLiteral("Cadastro de Reservas de Imóveis"));
    BtnBaixar = AdicionarBotao("BtnBaixar", QStringLiteral("&Baixar"), QStringLiteral("Baixar|Baixa ou reativa a reserva"));
    BtnAlugar = AdicionarBotao("BtnAlugar", QStringLiteral("Liquidar"), QStringLiteral("Liquidar|Liquida a reserva"));
    BtnPrioridade = AdicionarBotao("BtnPrioridade", QStringLiteral("Prioridade"), QStringLiteral("Prioridade|Altera a fila de reservas do imóvel"));
    montarCadastro();

    PopRelatorio = new QMenu(this);
    AcaoDadosFiltrados = PopRelatorio->addAction(QStringLiteral("Dos dados filtrados na tela..."));
    AcaoFiltroReservas = PopRelatorio->addAction(QStringLiteral("Abrir filtro de reservas..."));
    connect(AcaoDadosFiltrados, &QAction::triggered, this, Seguro([this] {
                relusr::AbrirGeradorRelatorios(this, m_dm.SQLConnect(),
                                               relusr::AberturaDoCadastro(QStringLiteral("RESERVAS"),
                                                                          relusr::ConjuntoDaLista(QStringLiteral("Reservas"), reservas())));
            }));
    connect(AcaoFiltroReservas, &QAction::triggered, this,
            Seguro([this] { ExibirJanelaRegistrada(this, QStringLiteral("TFrm_FiltroReservas"), [](QWidget &) {}); }));
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { PopRelatorio->popup(QCursor::pos()); });

    connect(BtnPrioridade, &QPushButton::clicked, this, Seguro([this] { BtnPrioridadeClick(); }));
    connect(BtnAlugar, &QPushButton::clicked, this, Seguro([this] { BtnAlugarClick(); }));
    connect(BtnBaixar, &QPushButton::clicked, this, Seguro([this] { BtnBaixarClick(); }));
    connect(BtnImovel, &QPushButton::clicked, this, Seguro([this] { BtnImovelClick(); }));
    connect(BtnPessoa, &QPushButton::clicked, this, Seguro([this] { BtnPessoaClick(); }));
    connect(BtnCadastrar, &QPushButton::clicked, this, Seguro([this] { BtnCadastrarClick(); }));
    connect(EdtImovel, &QLineEdit::editingFinished, this, Seguro([this] { conferirImovelDigitado(); }));
    LigarTeclasConsulta({EdtImovel, EdtEndereco}, {}, [this] { BtnImovelClick(); });
    LigarTeclasConsulta({EdtCliente, EdtInteressado, EdtPessoaNome}, {}, [this] { BtnPessoaClick(); });
    for (QObject *o : {static_cast<QObject *>(DtSrc)}) {
        connect(static_cast<ds::DataSource *>(o), &ds::DataSource::dataChanged, this, [this] { atualizarPessoa(); });
        connect(static_cast<ds::DataSource *>(o), &ds::DataSource::scrolled, this, [this] { atualizarPessoa(); });
        connect(static_cast<ds::DataSource *>(o), &ds::DataSource::stateChanged, this, [this] { AtualizarBotoes(); });
        connect(static_cast<ds::DataSource *>(o), &ds::DataSource::scrolled, this, [this] { AtualizarBotoes(); });
    }

    Cadeia &re = reservas();
    ds::Field &inicio = re.field(QStringLiteral("RE_DATARESERVA"));
    ds::Field &fim = re.field(QStringLiteral("RE_DATAATE"));
    m_textoDataReservaAnterior = inicio.onSetText;
    m_textoDataAteAnterior = fim.onSetText;
    inicio.onSetText = [this](ds::Field &f, const QString &texto) { digitarData(f, texto, true); };
    fim.onSetText = [this](ds::Field &f, const QString &texto) { digitarData(f, texto, false); };
    resize(1000, 680);
}

TFrm_Cad_Reservas::~TFrm_Cad_Reservas()
{
    Cadeia &re = reservas();
    re.field(QStringLiteral("RE_DATARESERVA")).onSetText = m_textoDataReservaAnterior;
    re.field(QStringLiteral("RE_DATAATE")).onSetText = m_textoDataAteAnterior;
    if (re.isActive() && re.state() != DataSetState::Browse)
        re.cancel();
    re.close();
    re.dst().close();
    re.dst().setSql(m_sqlBase);
}

Cadeia &TFrm_Cad_Reservas::reservas() const
{
    return m_dm.cds_reservas;
}

bool TFrm_Cad_Reservas::navegandoLinha() const
{
    const Cadeia &re = reservas();
    return re.isActive() && !re.isEmpty() && re.state() == DataSetState::Browse;
}

void TFrm_Cad_Reservas::montarCadastro()
{
    auto *pagina = new QWidget(TSCadastro);
    auto *corpo = new QVBoxLayout(TSCadastro);
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->addWidget(pagina);
    auto *g = new QGridLayout(pagina);
    const auto rotulo = [pagina](const QString &t) { return new QLabel(t, pagina); };
    const auto caixa = [this, pagina](const char *nome, const char *campo, int largura = 0) {
        auto *e = new QLineEdit(pagina);
        e->setObjectName(QString::fromLatin1(nome));
        ds::FieldBinding::ligar(e, DtSrc, QString::fromLatin1(campo));
        if (largura)
            e->setFixedWidth(largura);
        return e;
    };
    const auto linha = [](std::initializer_list<QWidget *> ws, int esticar = -1) {
        auto *h = new QHBoxLayout;
        int i = 0;
        for (QWidget *w : ws)
            h->addWidget(w, i++ == esticar ? 1 : 0);
        if (esticar < 0)
            h->addStretch();
        return h;
    };

    EdtImovel = caixa("EdtImovel", "RE_IMOVEL", 70);
    EdtEndereco = Somente(caixa("EdtEndereco", "IM_ENDERECO"));
    EdtEndereco->setFocusPolicy(Qt::ClickFocus);
    BtnImovel = BotaoConsulta(pagina, "BtnImovel");
    EdtProprietario = Somente(caixa("EdtProprietario", "CL_CODIGO", 70));
    EdtProprietarioNome = Somente(caixa("EdtProprietarioNome", "CL_NOME"));
    EdtUsuario = Somente(caixa("EdtUsuario", "US_USUARIO", 140));
    EdtCodigo = Somente(caixa("EdtCodigo", "RE_CODIGO", 70));
    LblPrioridade = new QLabel(pagina);
    LblPrioridade->setObjectName(QStringLiteral("LblPrioridade"));
    LblPrioridade->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    EdtDataReserva = caixa("EdtDataReserva", "RE_DATARESERVA", 90);
    EdtDataAte = caixa("EdtDataAte", "RE_DATAATE", 90);
    auto *interesse = new QGroupBox(QStringLiteral("Tipo Interesse"), pagina);
    auto *hi = new QHBoxLayout(interesse);
    RGTipoInteresse = Radios(interesse, "RGTipoInteresse", hi, {QStringLiteral("&Comprar"), QStringLiteral("&Alugar")});
    ds::FieldBinding::ligar(RGTipoInteresse, DtSrc, QStringLiteral("RE_TIPOINTERESSE"), {QStringLiteral("C"), QStringLiteral("A")});
    EdtValor = caixa("EdtValor", "RE_VALORPROPOSTO", 120);
    EdtFinalidade = caixa("EdtFinalidade", "RE_FINALIDADE");
    auto *tipo = new QGroupBox(QStringLiteral("Tipo Cliente"), pagina);
    auto *ht = new QHBoxLayout(tipo);
    RGTipoCliente = Radios(tipo, "RGTipoCliente", ht, {QStringLiteral("&Cliente"), QStringLiteral("&Interessado"), QStringLiteral("&Sem Cadastro")});
    ds::FieldBinding::ligar(RGTipoCliente, DtSrc, QStringLiteral("RE_TIPOCLIENTE"), {QStringLiteral("C"), QStringLiteral("I"), QStringLiteral("S")});
    EdtCliente = caixa("EdtCliente", "RE_CLIENTE", 70);
    EdtInteressado = caixa("EdtInteressado", "RE_INTERESSADO", 70);
    EdtPessoaNome = new QLineEdit(pagina);
    EdtPessoaNome->setObjectName(QStringLiteral("EdtPessoaNome"));
    BtnPessoa = BotaoConsulta(pagina, "BtnPessoa");
    BtnCadastrar = Botao(pagina, "BtnCadastrar", QStringLiteral("Cadastrar interessado como cliente"));
    EdtNome = caixa("EdtNome", "RE_NOME");
    EdtFone = caixa("EdtFone", "RE_FONE", 110);
    EdtCelular = caixa("EdtCelular", "RE_CELULAR", 110);
    EdtEnderecoPessoa = caixa("EdtEnderecoPessoa", "RE_ENDERECO");
    EdtRG = caixa("EdtRG", "RE_RG", 120);
    EdtCPF = caixa("EdtCPF", "RE_CPF", 120);
    EdtContato = caixa("EdtContato", "RE_CONTATO");
    EdtTrabalho = caixa("EdtTrabalho", "RE_TRABALHO");
    CBGarantia = new QComboBox(pagina);
    CBGarantia->setObjectName(QStringLiteral("CBGarantia"));
    CBGarantia->addItems({QStringLiteral("Nenhuma"), QStringLiteral("Depósito"), QStringLiteral("Caução"), QStringLiteral("Seguro Fiança"),
                          QStringLiteral("Fiador"), QStringLiteral("Avalista")});
    MemoObs = new QPlainTextEdit(pagina);
    MemoObs->setObjectName(QStringLiteral("MemoObs"));
    MemoObs->setMaximumHeight(70);
    ds::FieldBinding::ligar(MemoObs, DtSrc, QStringLiteral("RE_OBS"));
    GBStatus = new QGroupBox(QStringLiteral("Status Reserva"), pagina);
    GBStatus->setObjectName(QStringLiteral("GBStatus"));
    auto *hs = new QHBoxLayout(GBStatus);
    RGStatus = Radios(GBStatus, "RGStatus", hs, {QStringLiteral("&Ativa"), QStringLiteral("&Baixada"), QStringLiteral("&Liquidação")});
    for (QAbstractButton *b : RGStatus->buttons()) {
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setFocusPolicy(Qt::NoFocus);
    }
    GBStatus->installEventFilter(this);

    int l = 0;
    g->addWidget(rotulo(QStringLiteral("Imóvel")), l, 0);
    g->addLayout(linha({EdtImovel, BtnImovel, EdtEndereco}, 2), l, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Código")), l, 4);
    g->addLayout(linha({EdtCodigo, rotulo(QStringLiteral("Prioridade")), LblPrioridade}), l++, 5);
    g->addWidget(rotulo(QStringLiteral("Proprietário")), l, 0);
    g->addLayout(linha({EdtProprietario, EdtProprietarioNome}, 1), l, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Usuário")), l, 4);
    g->addWidget(EdtUsuario, l++, 5);
    g->addWidget(rotulo(QStringLiteral("Data Reserva")), l, 0);
    g->addLayout(linha({EdtDataReserva, rotulo(QStringLiteral("Reservado Até")), EdtDataAte}), l, 1);
    g->addWidget(interesse, l, 2, 2, 2);
    g->addWidget(GBStatus, l++, 4, 2, 2);
    g->addWidget(rotulo(QStringLiteral("Valor Proposto")), l, 0);
    g->addWidget(EdtValor, l++, 1);
    g->addWidget(rotulo(QStringLiteral("Finalidade")), l, 0);
    g->addWidget(EdtFinalidade, l, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Garantia")), l, 4);
    g->addWidget(CBGarantia, l++, 5);
    g->addWidget(tipo, l, 0, 1, 2);
    g->addLayout(linha({EdtCliente, EdtInteressado, BtnPessoa, EdtPessoaNome}, 3), l, 2, 1, 2);
    g->addWidget(BtnCadastrar, l++, 4, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Nome")), l, 0);
    g->addWidget(EdtNome, l, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Telefone")), l, 4);
    g->addLayout(linha({EdtFone, rotulo(QStringLiteral("Celular")), EdtCelular}), l++, 5);
    g->addWidget(rotulo(QStringLiteral("Endereço")), l, 0);
    g->addWidget(EdtEnderecoPessoa, l, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Identidade")), l, 4);
    g->addLayout(linha({EdtRG, rotulo(QStringLiteral("CPF")), EdtCPF}), l++, 5);
    g->addWidget(rotulo(QStringLiteral("Contato")), l, 0);
    g->addWidget(EdtContato, l, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Trabalho")), l, 4);
    g->addWidget(EdtTrabalho, l++, 5);
    g->addWidget(rotulo(QStringLiteral("Observações")), l, 0, Qt::AlignTop);
    g->addWidget(MemoObs, l++, 1, 1, 5);
    g->setRowStretch(l, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // The guarantee's combo stands for its letter; the status group shows the row's.
    connect(CBGarantia, &QComboBox::activated, this, [this](int i) {
        Seguro([this, i] {
            Cadeia &re = reservas();
            if (!re.isActive() || controle().somenteLeitura())
                return;
            if (re.state() == DataSetState::Browse)
                re.edit();
            re.field(QStringLiteral("RE_GARANTIA")).setValue(Garantias.value(i));
        })();
    });
}

void TFrm_Cad_Reservas::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    if (DireitosUsuario::Flag(QStringLiteral("US_CADRESERVAS")).trimmed() == QStringLiteral("C")) {
        SomenteLeitura();
        for (QWidget *w : std::initializer_list<QWidget *>{BtnImovel, BtnPessoa, BtnCadastrar})
            w->hide();
    }
}

void TFrm_Cad_Reservas::AtualizarBotoes()
{
    TFrm_Cad_Pai::AtualizarBotoes();
    if (!AcaoFiltroReservas || !RGStatus)
        return;
    const Cadeia &re = reservas();
    const bool editando = re.isActive() && EmEdicao(re);
    const bool temLinha = re.isActive() && !re.isEmpty();
    const QString status = temLinha ? re.field(QStringLiteral("RE_STATUS")).asString() : QString();
    const bool ativa = status == QStringLiteral("A");
    BtnAlugar->setVisible(!editando);
    BtnBaixar->setVisible(!editando);
    const bool altera = !controle().somenteLeitura();
    BtnAlugar->setEnabled(altera && temLinha && ativa);
    BtnBaixar->setEnabled(altera && temLinha);
    BtnBaixar->setText(ativa || !temLinha ? QStringLiteral("&Baixar") : QStringLiteral("&Reativar"));
    BtnBaixar->setStyleSheet(ativa || !temLinha ? QStringLiteral("color: red;") : QStringLiteral("color: blue;"));
    BtnBaixar->setProperty("tag", ativa || !temLinha ? 0 : 1);
    BtnPrioridade->setEnabled(altera);
    BtnRelatorio->show();
    BtnRelatorio->setEnabled(true);
    AcaoDadosFiltrados->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_GeradorRelatorios")));
    AcaoFiltroReservas->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_FiltroReservas")));
    const int s = status == QStringLiteral("B") ? 1 : status == QStringLiteral("L") ? 2 : 0;
    RGStatus->button(s)->setChecked(temLinha || editando);
    if (temLinha) {
        const int g = int(Garantias.indexOf(re.field(QStringLiteral("RE_GARANTIA")).asString()));
        CBGarantia->setCurrentIndex(g < 0 ? 0 : g);
    }
}

bool TFrm_Cad_Reservas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == GBStatus && evento->type() == QEvent::MouseButtonPress) {
        Informar(QStringLiteral("Para alterar o status você deve utilizar os botões \"Liquidar\" ou \"Baixar\" da barra superior!"));
        return true;
    }
    return TFrm_Cad_Pai::eventFilter(objeto, evento);
}

void TFrm_Cad_Reservas::atualizarPessoa()
{
    const Cadeia &re = reservas();
    const QString tipo = re.isActive() && (!re.isEmpty() || EmEdicao(re)) ? re.field(QStringLiteral("RE_TIPOCLIENTE")).asString()
                                                                          : QString();
    const bool cliente = tipo == QStringLiteral("C");
    const bool interessado = tipo == QStringLiteral("I");
    const bool altera = !controle().somenteLeitura();
    EdtCliente->setVisible(!interessado);
    EdtInteressado->setVisible(interessado);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCliente, EdtInteressado, EdtPessoaNome, BtnPessoa})
        w->setEnabled(cliente || interessado);
    EdtNome->setReadOnly(cliente || interessado || !altera);
    BtnCadastrar->setEnabled(!cliente);
    EdtPessoaNome->setText(cliente || interessado ? re.field(QStringLiteral("RE_NOME")).asString() : QString());
    const int prioridade = tipo.isEmpty() ? 0 : re.field(QStringLiteral("RE_PRIORIDADE")).asInteger();
    LblPrioridade->setText(tipo.isEmpty() ? QString() : prioridade > 0 ? QStringLiteral("%1").arg(prioridade, 2, 10, QLatin1Char('0')) : QStringLiteral("-"));
}

void TFrm_Cad_Reservas::btnIncluirClick()
{
    if (!controle().podeAlterar())
        return;
    TFrm_Cad_Pai::btnIncluirClick();
    if (controle().emBranco())
        IncluirComChaveNova(*this, reservas(), QStringLiteral("RE_CODIGO"));
    PageControl1->setCurrentWidget(TSCadastro);
    EdtImovel->setFocus();
}

void TFrm_Cad_Reservas::btnGravarClick()
{
    TFrm_Cad_Pai::btnGravarClick();
    Cadeia &re = reservas();
    if (!re.isActive() || re.state() != DataSetState::Browse || re.isEmpty())
        return;
    // The place the queue gave the row in its save.
    re.refreshRecord();
    if (controle().emBranco())
        MostrarSoGravado(*this, re, QStringLiteral("RE_CODIGO"));
}

void TFrm_Cad_Reservas::btnExcluirClick()
{
    TFrm_Cad_Pai::btnExcluirClick();
    // Deleting an active one moved the places after it.
    if (navegandoLinha())
        reservas().refresh();
}

void TFrm_Cad_Reservas::BtnExecutaPesquisaClick()
{
    const QString texto = EdtPesquisa->text().trimmed();
    if (texto.isEmpty()) {
        btnRemover->click();
        return;
    }
    PesquisaRapida p;
    if (const auto numero = NumeroInteiro(texto)) {
        p = {QStringLiteral(" RE_IMOVEL = :%1").arg(ParametroPesquisa), {{ParametroPesquisa, *numero}},
             QStringLiteral("Código do Imóvel igual a ") + texto};
    } else {
        p = {QStringLiteral(" (%1 OR %2)").arg(CondicaoNome(QStringLiteral("CL_NOME"), BuscaNome::Cast, ParametroPesquisa),
                                                CondicaoNome(QStringLiteral("IM.IM_ENDERECO"), BuscaNome::Cast, ParametroPesquisa)),
             {{ParametroPesquisa, PadraoContem(texto)}}, QStringLiteral("Nome ou Endereço Contém ") + texto};
    }
    AplicarPesquisaRapida(*this, reservas(), m_sqlBase, p);
    pnFiltro->setVisible(!controle().lblFiltro.isEmpty());
    if (isActiveWindow())
        EdtPesquisa->setFocus();
    EdtPesquisa->selectAll();
}

void TFrm_Cad_Reservas::conferirImovelDigitado()
{
    const Cadeia &re = reservas();
    if (!re.isActive() || !EmEdicao(re))
        return;
    if (NumeroInteiro(EdtImovel->text()))
        return;
    Dialogos::MessageDlg(QStringLiteral("Por favor, informe um imóvel válido para continuar com o cadastro da reserva!"),
                         Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    EdtImovel->setFocus();
}

void TFrm_Cad_Reservas::digitarData(ds::Field &campo, const QString &texto, bool inicio)
{
    ds::DataSet &d = *campo.dataSet();
    if (texto.trimmed().isEmpty() || texto.trimmed() == QStringLiteral("/  /")) {
        campo.clear();
        return;
    }
    if (d.field(QStringLiteral("RE_IMOVEL")).isNull()) {
        Dialogos::MessageDlg(QStringLiteral("Por favor, informe um imóvel antes de alterar os dados da reserva."), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        campo.clear();
        EdtImovel->setFocus();
        throw ds::ValorRecusado();
    }
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        Dialogos::MessageDlg(QStringLiteral("Desculpe, ") + texto + QStringLiteral(" não é uma data válida.\r\rTente novamente!"),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        Abort();
    }
    const ConferenciaDataReserva c = ConferirDataReserva(m_dm.SQLConnect(), d.field(QStringLiteral("RE_IMOVEL")).asInteger(), data);
    campo.setValue(c.substituta);
    if (!c.aceita) {
        Dialogos::MessageDlg(MensagemDataReservaRecusada(c.ultima), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        throw ds::ValorRecusado();
    }
    if (inicio) {
        ds::Field &fim = d.field(QStringLiteral("RE_DATAATE"));
        if (fim.isNull() || fim.asDate() < data)
            fim.setValue(data);
    }
}

void TFrm_Cad_Reservas::BtnImovelClick()
{
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("IMÓVEIS EM OFERTA - Consulta"), DMSearch->cds_reservaimoveis, EdtEndereco,
                         [](const ds::DataSet &escolhido, ds::DataSet &reserva) {
                             for (const char *c : {"IM_ENDERECO", "CL_CODIGO", "CL_NOME"})
                                 reserva.field(QString::fromLatin1(c)).setValue(escolhido.field(QString::fromLatin1(c)).value());
                             const QString codigo = escolhido.field(QStringLiteral("IM_CODIGO")).asString();
                             reserva.field(QStringLiteral("RE_IMOVEL")).setValue(codigo.toInt());
                             reserva.field(QStringLiteral("RE_IMOVEL")).setText(codigo);
                         }});
}

void TFrm_Cad_Reservas::BtnPessoaClick()
{
    const Cadeia &re = reservas();
    const bool interessado = re.isActive() && re.field(QStringLiteral("RE_TIPOCLIENTE")).asString() == QStringLiteral("I");
    if (interessado) {
        AbrirConsultaInteressados(*this, *DtSrc, EdtPessoaNome, [](const ds::DataSet &escolhido, ds::DataSet &reserva) {
            reserva.field(QStringLiteral("RE_INTERESSADO")).setValue(escolhido.field(QStringLiteral("IN_CODIGO")).value());
            reserva.field(QStringLiteral("RE_NOME")).setValue(escolhido.field(QStringLiteral("IN_NOME")).value());
        });
        EdtInteressado->setFocus();
    } else {
        const bool alugar = re.isActive() && re.field(QStringLiteral("RE_TIPOINTERESSE")).asString() == QStringLiteral("A");
        AbrirConsultaCodigo(*this, *DtSrc,
                            {QStringLiteral("CLIENTES - Consulta"), alugar ? DMSearch->cds_locatarios : DMSearch->cds_compradores,
                             EdtPessoaNome, [](const ds::DataSet &escolhido, ds::DataSet &reserva) {
                                 reserva.field(QStringLiteral("RE_CLIENTE")).setText(escolhido.field(QStringLiteral("CL_CODIGO")).asString());
                             }});
        EdtCliente->setFocus();
    }
    atualizarPessoa();
}

bool TFrm_Cad_Reservas::reservaParaAlterar()
{
    const Cadeia &re = reservas();
    if (!re.isActive() || re.isEmpty()) {
        Informar(SelecioneReserva);
        return false;
    }
    return controle().podeAlterar();
}

void TFrm_Cad_Reservas::BtnBaixarClick()
{
    Cadeia &re = reservas();
    if (!reservaParaAlterar())
        return;
    const bool baixar = re.field(QStringLiteral("RE_STATUS")).asString() == QStringLiteral("A");
    if (!baixar && ReativacaoRecusada(m_dm.SQLConnect(), re.field(QStringLiteral("RE_IMOVEL")).asInteger())) {
        if (EmEdicao(re))
            re.cancel();
        Informar(QStringLiteral("Reserva não pode ser \"reativada\". Existe uma locação ou venda para este imóvel!"));
        return;
    }
    if (!GravarStatusReserva(re, baixar ? QStringLiteral("B") : QStringLiteral("A")))
        return;
    Informar(baixar ? QStringLiteral("Reserva \"baixada\" com sucesso!") : QStringLiteral("Reserva \"reativada\" com sucesso!"));
    AtualizarBotoes();
}

TFrm_Cad_Pai *TFrm_Cad_Reservas::abrirNovoRegistro(const QString &acao, const QString &classe)
{
    ExecucaoAcoes::ExecutarAcao(acao);
    TFrm_Cad_Pai *registro = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<TFrm_Cad_Pai *>(w); r && ExecucaoAcoes::DaClasse(r, classe) && (!registro || r->isVisible()))
            registro = r;
    if (!registro)
        return nullptr;
    registro->BtnIncluir->click();
    ds::DataSet *novo = registro->DtSrc->dataSet();
    return novo && novo->state() == DataSetState::Insert ? registro : nullptr;
}

void TFrm_Cad_Reservas::BtnAlugarClick()
{
    Cadeia &re = reservas();
    if (!reservaParaAlterar())
        return;
    if (!GravarStatusReserva(re, QStringLiteral("L")))
        return;
    AtualizarBotoes();
    if (Dialogos::MessageDlg(QStringLiteral("Reserva \"liquidada\" com sucesso! Deseja cadastrar a locação/venda?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    if (!navegandoLinha()) {
        Informar(RegistroValido);
        return;
    }
    const QString imovel = re.field(QStringLiteral("RE_IMOVEL")).asString();
    const QVariant valor = re.field(QStringLiteral("RE_VALORPROPOSTO")).value();
    const QString cliente = re.field(QStringLiteral("RE_TIPOCLIENTE")).asString() == QStringLiteral("C")
                                ? re.field(QStringLiteral("RE_CLIENTE")).asString()
                                : QString();
    const bool alugar = re.field(QStringLiteral("RE_TIPOINTERESSE")).asString() == QStringLiteral("A");
    struct Destino
    {
        const char *acao, *classe, *imovel, *valor, *pessoa;
    };
    const Destino d = alugar ? Destino{"Cad_Locacoes", "TFrm_Cad_Locacoes", "LO_IMOVEL", "LO_VALOR", "LO_LOCATARIO"}
                             : Destino{"Cad_Vendas", "TFrm_Cad_Vendas", "VE_IMOVEL", "VE_VALORTOTAL", "VE_COMPRADOR"};
    TFrm_Cad_Pai *registro = abrirNovoRegistro(QString::fromLatin1(d.acao), QString::fromLatin1(d.classe));
    if (!registro)
        return;
    ds::DataSet &novo = *registro->DtSrc->dataSet();
    // The other registry's own checks may refuse the property (another
    // active reservation): the new record then goes on without it.
    try {
        novo.field(QString::fromLatin1(d.imovel)).setText(imovel);
    } catch (...) {
        TratarErro(std::current_exception());
    }
    novo.field(QString::fromLatin1(d.valor)).setValue(valor);
    if (!cliente.isEmpty()) {
        try {
            novo.field(QString::fromLatin1(d.pessoa)).setText(cliente);
        } catch (...) {
            TratarErro(std::current_exception());
        }
    }
}

void TFrm_Cad_Reservas::BtnPrioridadeClick()
{
    Cadeia &re = reservas();
    if (!re.isActive() || re.isEmpty() || re.field(QStringLiteral("RE_IMOVEL")).isNull()) {
        Informar(QStringLiteral("Selecione uma reserva para continuar!"));
        return;
    }
    {
        TFrm_ImovelReservaAlterarPrioridade dialogo(this, m_dm, re.field(QStringLiteral("RE_IMOVEL")).asInteger());
        dialogo.exec();
    }
    if (re.state() == DataSetState::Browse)
        re.refresh();
}

void TFrm_Cad_Reservas::BtnCadastrarClick()
{
    Cadeia &re = reservas();
    if (!navegandoLinha()) {
        Informar(RegistroValido);
        return;
    }
    static const char *const CamposCliente[] = {"CL_NOME", "CL_ENDERECORES", "CL_FONERES", "CL_CELULAR", "CL_RG", "CL_CPF", "CL_LOCALTRAB"};
    static const char *const CamposInteressado[] = {"IN_NOME", "IN_ENDERECO", "IN_FONE", "IN_CELULAR", "IN_RG", "IN_CPF", "IN_TRABALHO"};
    static const char *const CamposReserva[] = {"RE_NOME", "RE_ENDERECO", "RE_FONE", "RE_CELULAR", "RE_RG", "RE_CPF", "RE_TRABALHO"};
    QVariantList valores;
    if (re.field(QStringLiteral("RE_TIPOCLIENTE")).asString() == QStringLiteral("I")) {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("select * FROM INTERESSADOS WHERE IN_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), re.field(QStringLiteral("RE_INTERESSADO")).value());
        q.open();
        if (!q.eof())
            for (const char *c : CamposInteressado)
                valores << q.value(QString::fromLatin1(c));
    } else {
        for (const char *c : CamposReserva)
            valores << re.field(QString::fromLatin1(c)).value();
    }
    const bool comprar = re.field(QStringLiteral("RE_TIPOINTERESSE")).asString() == QStringLiteral("C");
    TFrm_Cad_Pai *clientes = abrirNovoRegistro(QStringLiteral("Cad_Clientes"), QStringLiteral("TFrm_Cad_Clientes"));
    if (!clientes)
        return;
    ds::DataSet &novo = *clientes->DtSrc->dataSet();
    for (int i = 0; i < valores.size(); ++i)
        novo.field(QString::fromLatin1(CamposCliente[i])).setValue(valores.at(i));
    novo.field(comprar ? QStringLiteral("CL_COMPRADOR") : QStringLiteral("CL_LOCATARIO")).setValue(QStringLiteral("S"));
}
