/*
 * Runs the entry form of a record that ties a property to a person, with the field prefix, texts,
 * user right and status letters all taken from a TipoAgenda. The boxes are bound through DtSrc to
 * the fields of the Cadeia, whose signals come back to AtualizarPessoa and AtualizarBotoes to set
 * what is shown and enabled. That dataset is borrowed: the constructor replaces some field setters
 * and a search works on its SQL, and the destructor puts both back. The status changes through the
 * two action buttons and not through its radio group. Settling a record can go on to open a new
 * rental or sale filled from the row, and the person can be copied into a new client.
 */
#include "prospects/UCad_Agenda.h"

#include "clients/ControlesCliente.h"
#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ConsultaInteressados.h"
#include "common/forms/PassosCadastro.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"
#include "prospects/RegrasReservas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

using ds::DataSetState;

namespace {

// Shown whenever NavegandoLinha refuses, by the settling button as well as by the client one.
const QString RegistroValido = QStringLiteral("Abra um registro válido antes de cadastrar em clientes ou salve as alterações!");
// The letters stored in GARANTIA, in the order of the items of CBGarantia: index 4, "Fiador", is
// "F". An option added or moved in one list must change in the other too.
const QStringList Garantias{QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("C"),
                            QStringLiteral("S"), QStringLiteral("F"), QStringLiteral("A")};

void Informar(const QString &texto)
{
    Dialogos::MessageDlg(texto, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

// Selects the whole text of a box when it gains focus. It may be installed on a QLineEdit only,
// because the watched object is cast to one unchecked; its parent is the box, so the two are
// destroyed together.
class SelecaoAoFocar : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // A zero timer fires once control is back in the event loop, after the event that brought
        // the focus has been handled.
        if (evento->type() == QEvent::FocusIn)
            QTimer::singleShot(0, objeto, [caixa = QPointer<QLineEdit>(static_cast<QLineEdit *>(objeto))] {
                // By the time the timer fires the box may have been destroyed or the focus may
                // have moved on.
                if (caixa && caixa->hasFocus())
                    caixa->selectAll();
            });
        // The event is passed on, so the box still handles its focus as usual.
        return QObject::eventFilter(objeto, evento);
    }
};

} // namespace

// Takes the box out of the tab order as well as locking it, and returns the same pointer so that
// the call can wrap the box's creation.
QLineEdit *CaixaSomenteLeitura(QLineEdit *e)
{
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

TFrm_Cad_Agenda::TFrm_Cad_Agenda(QWidget *owner, TDM &dm, Cadeia &cadeia, const TipoAgenda &tipo)
    : TFrm_Cad_Pai(owner, CreateQuery(cadeia.dst()), cadeia, tipo.nomeTela)
    , m_dm(dm)
    , m_cadeia(cadeia)
    , m_tipo(tipo)
    , m_sqlBase(cadeia.dst().sql())
{
    // m_sqlBase already holds the SQL the dataset came with; searches build on it and the
    // destructor restores it, so nothing may change that SQL before it is read.
    setWindowTitle(tipo.janela);
    LblTitulo->setText(tipo.titulo);
    // The status bar shows a hint whole: these give it their long part only.
    BtnBaixar = AdicionarBotao("BtnBaixar", tipo.baixar, tipo.dicaBaixar.section(u'|', -1));
    // With section at -1, a hint such as "Settle|Settles the record" gives "Settles the record",
    // and one without a bar gives its whole text.
    BtnAlugar = AdicionarBotao("BtnAlugar", tipo.liquidar, tipo.dicaLiquidar.section(u'|', -1));
    // Creates the boxes and buttons that the connections below use, so it has to come before them.
    montarCadastro();

    // The list leads with code, status, address, name, interest and value; the other columns follow.
    if (ds::DataSource *lista = DBGridLista->dataSource())
        connect(lista, &ds::DataSource::dataSetChanged, this, [this] { ordenarColunasLista(); });
    // The direct call orders the columns already there; the signal orders them again each time the
    // list's dataset reports a change.
    ordenarColunasLista();

    connect(BtnAlugar, &QPushButton::clicked, this, Seguro([this] { BtnAlugarClick(); }));
    connect(BtnBaixar, &QPushButton::clicked, this, Seguro([this] { BtnBaixarClick(); }));
    connect(BtnImovel, &QPushButton::clicked, this, Seguro([this] { BtnImovelClick(); }));
    connect(BtnPessoa, &QPushButton::clicked, this, Seguro([this] { BtnPessoaClick(); }));
    connect(BtnCadastrar, &QPushButton::clicked, this, Seguro([this] { BtnCadastrarClick(); }));
    // A type with no text for an invalid property gets no check when the box is left.
    if (!tipo.imovelInvalido.isEmpty())
        connect(EdtImovel, &QLineEdit::editingFinished, this, Seguro([this] { conferirImovelDigitado(); }));
    LigarTeclasConsulta({EdtImovel, EdtEndereco}, {}, [this] { BtnImovelClick(); });
    LigarTeclasConsulta({EdtCliente, EdtInteressado, EdtPessoaNome}, {}, [this] { BtnPessoaClick(); });
    // An edit inside a row can change the client type, so the person boxes follow it; moving to
    // another row also brings another status and guarantee, which AtualizarBotoes shows.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this] { AtualizarPessoa(); });
    connect(DtSrc, &ds::DataSource::scrolled, this, [this] {
        AtualizarPessoa();
        AtualizarBotoes();
    });
    connect(DtSrc, &ds::DataSource::stateChanged, this, [this] { AtualizarBotoes(); });
    resize(1000, 680);

    // A refused person code leaves no earlier person's name beside it.
    for (const char *sufixo : {"CLIENTE", "INTERESSADO"}) {
        ds::Field &f = CampoDe(sufixo);
        // The new setter captures this form while the field belongs to the borrowed dataset, so
        // the former setter is kept for the destructor to put back.
        m_textosAnteriores.append({&f, f.onSetText});
        f.onSetText = [this, anterior = f.onSetText](ds::Field &campo, const QString &texto) {
            // The typed text stays in its box to be corrected; the save refuses it again.
            try {
                anterior(campo, texto);
            } catch (const ds::EntradaRecusada &) {
                // The name belonged to the code that was there before. The exception is thrown
                // again so that the caller still learns of the refusal.
                CampoDe("NOME").clear();
                throw;
            }
        };
    }
    // Phones keep their digits only: an edited short number leaves the mask's blanks between them.
    for (const char *sufixo : {"FONE", "CELULAR"}) {
        ds::Field &f = CampoDe(sufixo);
        m_textosAnteriores.append({&f, f.onSetText});
        f.onSetText = [](ds::Field &campo, const QString &texto) {
            // "(11) 91-23" becomes "119123". Text without a single digit, such as an untouched
            // mask, clears the field instead of storing an empty string. The former setter is not
            // called for these two fields.
            const QString digitos = QString(texto).remove(QRegularExpression(QStringLiteral("\\D")));
            if (digitos.isEmpty())
                campo.clear();
            else
                campo.setValue(digitos);
        };
    }
}

// Hands the dataset back closed and with its first SQL; an insertion or edit still pending is
// dropped without a question.
TFrm_Cad_Agenda::~TFrm_Cad_Agenda()
{
    // Each field was wrapped once, so the order of restoring does not matter. It comes first, so
    // that no setter holding this form is left while the dataset is cancelled and closed.
    for (auto &[campo, anterior] : m_textosAnteriores)
        campo->onSetText = anterior;
    Cadeia &c = m_cadeia;
    if (c.isActive() && c.state() != DataSetState::Browse)
        c.cancel();
    c.close();
    c.dst().close();
    // The SQL is replaced after both the Cadeia and the dataset under it are closed.
    c.dst().setSql(m_sqlBase);
}

// Joins the type's prefix and the suffix: "XX" and "CODIGO" give "XX_CODIGO". Columns of joined
// tables, such as IM_ENDERECO, are named in full instead.
QString TFrm_Cad_Agenda::Campo(const char *sufixo) const
{
    return m_tipo.prefixo + u'_' + QLatin1String(sufixo);
}

// Gives the dataset's own field and not a copy, so a setter replaced through it stays replaced
// until it is put back.
ds::Field &TFrm_Cad_Agenda::CampoDe(const char *sufixo) const
{
    return m_cadeia.field(Campo(sufixo));
}

// True for a row at rest: a pending insertion or edit makes it false, so the values copied to
// another registry are not half-typed ones.
bool TFrm_Cad_Agenda::NavegandoLinha() const
{
    return m_cadeia.isActive() && !m_cadeia.isEmpty() && m_cadeia.state() == DataSetState::Browse;
}

void TFrm_Cad_Agenda::montarCadastro()
{
    PaginaCadastro = new QWidget(TSCadastro);
    QWidget *pagina = PaginaCadastro;
    auto *corpo = new QVBoxLayout(TSCadastro);
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->addWidget(pagina);
    auto *g = new QGridLayout(pagina);
    const auto rotulo = [pagina](const QString &t) { return new QLabel(t, pagina); };
    // A width of 0 leaves the size of the box to the layout.
    const auto caixa = [this, pagina](const char *nome, const QString &campo, int largura = 0) {
        auto *e = new QLineEdit(pagina);
        e->setObjectName(QString::fromLatin1(nome));
        ds::FieldBinding::ligar(e, DtSrc, campo);
        if (largura)
            e->setFixedWidth(largura);
        return e;
    };
    // The widget at index esticar takes the spare width: 2 in the property's row is the address.
    // With -1 a stretch at the end packs the widgets to the left.
    const auto linha = [](std::initializer_list<QWidget *> ws, int esticar = -1) {
        auto *h = new QHBoxLayout;
        int i = 0;
        for (QWidget *w : ws)
            h->addWidget(w, i++ == esticar ? 1 : 0);
        if (esticar < 0)
            h->addStretch();
        return h;
    };

    EdtImovel = caixa("EdtImovel", Campo("IMOVEL"), 70);
    EdtEndereco = CaixaSomenteLeitura(caixa("EdtEndereco", QStringLiteral("IM_ENDERECO")));
    // Gives back the click focus just taken away: the lookup keys are attached to this box too,
    // and a box that cannot have the focus receives no keys.
    EdtEndereco->setFocusPolicy(Qt::ClickFocus);
    BtnImovel = BotaoConsulta(pagina, "BtnImovel");
    EdtProprietario = CaixaSomenteLeitura(caixa("EdtProprietario", QStringLiteral("CL_CODIGO"), 70));
    EdtProprietarioNome = CaixaSomenteLeitura(caixa("EdtProprietarioNome", QStringLiteral("CL_NOME")));
    EdtUsuario = CaixaSomenteLeitura(caixa("EdtUsuario", QStringLiteral("US_USUARIO"), 140));
    EdtCodigo = CaixaSomenteLeitura(caixa("EdtCodigo", Campo("CODIGO"), 70));
    auto *interesse = new QGroupBox(QStringLiteral("Tipo Interesse"), pagina);
    auto *hi = new QHBoxLayout(interesse);
    RGTipoInteresse = Radios(interesse, "RGTipoInteresse", hi, {QStringLiteral("&Comprar"), QStringLiteral("&Alugar")});
    // The letters go by button position, so "&Comprar" stores "C" and "&Alugar" stores "A"; the
    // lookups and the settling step test these letters.
    ds::FieldBinding::ligar(RGTipoInteresse, DtSrc, Campo("TIPOINTERESSE"), {QStringLiteral("C"), QStringLiteral("A")});
    EdtValor = caixa("EdtValor", Campo("VALORPROPOSTO"), 120);
    EdtFinalidade = caixa("EdtFinalidade", Campo("FINALIDADE"));
    auto *tipo = new QGroupBox(QStringLiteral("Tipo Cliente"), pagina);
    auto *ht = new QHBoxLayout(tipo);
    RGTipoCliente = Radios(tipo, "RGTipoCliente", ht, {QStringLiteral("&Cliente"), QStringLiteral("&Interessado"), QStringLiteral("&Sem Cadastro")});
    ds::FieldBinding::ligar(RGTipoCliente, DtSrc, Campo("TIPOCLIENTE"), {QStringLiteral("C"), QStringLiteral("I"), QStringLiteral("S")});
    EdtCliente = caixa("EdtCliente", Campo("CLIENTE"), 70);
    EdtInteressado = caixa("EdtInteressado", Campo("INTERESSADO"), 70);
    // Not made by caixa because it is bound to no field: AtualizarPessoa fills it from NOME, and
    // text typed here does not reach the record by itself.
    EdtPessoaNome = new QLineEdit(pagina);
    EdtPessoaNome->setObjectName(QStringLiteral("EdtPessoaNome"));
    BtnPessoa = BotaoConsulta(pagina, "BtnPessoa");
    BtnCadastrar = Botao(pagina, "BtnCadastrar", QStringLiteral("Cadastrar interessado como cliente"));
    EdtNome = caixa("EdtNome", Campo("NOME"));
    EdtFone = caixa("EdtFone", Campo("FONE"), 110);
    EdtCelular = caixa("EdtCelular", Campo("CELULAR"), 130);
    // A click into a masked box leaves the cursor where it fell, and the
    // digits typed from there make a partial number: the whole text is
    // selected once the click has placed it.
    for (QLineEdit *e : {EdtFone, EdtCelular})
        e->installEventFilter(new SelecaoAoFocar(e));
    EdtEnderecoPessoa = caixa("EdtEnderecoPessoa", Campo("ENDERECO"));
    EdtRG = caixa("EdtRG", Campo("RG"), 120);
    EdtCPF = caixa("EdtCPF", Campo("CPF"), 120);
    EdtContato = caixa("EdtContato", Campo("CONTATO"));
    EdtTrabalho = caixa("EdtTrabalho", Campo("TRABALHO"));
    // Not bound either: the handler at the end of this method writes the letter, and
    // AtualizarBotoes selects the item from it.
    CBGarantia = new QComboBox(pagina);
    CBGarantia->setObjectName(QStringLiteral("CBGarantia"));
    CBGarantia->addItems({QStringLiteral("Nenhuma"), QStringLiteral("Depósito"), QStringLiteral("Caução"), QStringLiteral("Seguro Fiança"),
                          QStringLiteral("Fiador"), QStringLiteral("Avalista")});
    MemoObs = new QPlainTextEdit(pagina);
    MemoObs->setObjectName(QStringLiteral("MemoObs"));
    MemoObs->setMaximumHeight(70);
    ds::FieldBinding::ligar(MemoObs, DtSrc, Campo("OBS"));
    GBStatus = new QGroupBox(m_tipo.grupoStatus, pagina);
    GBStatus->setObjectName(QStringLiteral("GBStatus"));
    auto *hs = new QHBoxLayout(GBStatus);
    RGStatus = Radios(GBStatus, "RGStatus", hs, m_tipo.rotulosStatus);
    // A press on a transparent button falls through to GBStatus, where eventFilter answers with a
    // message; without focus the buttons cannot be changed from the keyboard either.
    for (QAbstractButton *b : RGStatus->buttons()) {
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setFocusPolicy(Qt::NoFocus);
    }
    GBStatus->installEventFilter(this);
    LinhaCodigo = linha({EdtCodigo});
    LinhaDatas = new QHBoxLayout;

    // l is the current grid row, and the last widget placed in each row moves it on with l++. A
    // widget added after that one lands in the next row.
    int l = 0;
    g->addWidget(rotulo(QStringLiteral("Imóvel")), l, 0);
    g->addLayout(linha({EdtImovel, BtnImovel, EdtEndereco}, 2), l, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Código")), l, 4);
    g->addLayout(LinhaCodigo, l++, 5);
    g->addWidget(rotulo(QStringLiteral("Proprietário")), l, 0);
    g->addLayout(linha({EdtProprietario, EdtProprietarioNome}, 1), l, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Usuário")), l, 4);
    g->addWidget(EdtUsuario, l++, 5);
    RotuloDatas = rotulo(QString());
    g->addWidget(RotuloDatas, l, 0, Qt::AlignTop);
    g->addLayout(LinhaDatas, l, 1);
    // This group and the status one span rows 2 and 3, so the proposed value in row 3 keeps to
    // columns 0 and 1.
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
    // l is now 10, the empty row below the notes; it takes the spare height so that the rows above
    // stay together.
    g->setRowStretch(l, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // The guarantee's combo stands for its letter; the status group shows the row's.
    connect(CBGarantia, &QComboBox::activated, this, [this](int i) {
        // The activated signal comes from the user's choice alone, so the setCurrentIndex call in
        // AtualizarBotoes does not return here and start an edit. Seguro gives back a callable,
        // hence the call at the end.
        Seguro([this, i] {
            Cadeia &c = m_cadeia;
            if (!c.isActive() || controle().somenteLeitura())
                return;
            // A row at rest is put into edit before its field is written; one already being edited
            // or inserted is left in its state.
            if (c.state() == DataSetState::Browse)
                c.edit();
            CampoDe("GARANTIA").setValue(Garantias.value(i));
        })();
    });
}

void TFrm_Cad_Agenda::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    // With "C" the form is for viewing. The three buttons are hidden and not just disabled,
    // because AtualizarPessoa enables two of them by client type whatever the user's right.
    if (DireitosUsuario::Flag(m_tipo.direito).trimmed() == QStringLiteral("C")) {
        SomenteLeitura();
        for (QWidget *w : std::initializer_list<QWidget *>{BtnImovel, BtnPessoa, BtnCadastrar})
            w->hide();
    }
}

void TFrm_Cad_Agenda::AtualizarBotoes()
{
    TFrm_Cad_Pai::AtualizarBotoes();
    // Until montarCadastro has made the status group there is nothing here to set.
    if (!RGStatus)
        return;
    const Cadeia &c = m_cadeia;
    const bool editando = c.isActive() && EmEdicao(c);
    const bool temLinha = c.isActive() && !c.isEmpty();
    const QString status = temLinha ? CampoDe("STATUS").asString() : QString();
    const bool ativa = status == QStringLiteral("A");
    BtnAlugar->setVisible(!editando);
    BtnBaixar->setVisible(!editando);
    const bool altera = !controle().somenteLeitura();
    // Settling needs an active row, while the other button works on a row of any status, since it
    // can also reactivate.
    BtnAlugar->setEnabled(altera && temLinha && ativa);
    BtnBaixar->setEnabled(altera && temLinha);
    // Label, colour and tag go together: an active row or no row gives the type's closing text,
    // red and 0. Any other status, "L" included, gives "&Reativar", blue and 1.
    BtnBaixar->setText(ativa || !temLinha ? m_tipo.baixar : QStringLiteral("&Reativar"));
    BtnBaixar->setStyleSheet(ativa || !temLinha ? QStringLiteral("color: red;") : QStringLiteral("color: blue;"));
    BtnBaixar->setProperty("tag", ativa || !temLinha ? 0 : 1);
    // The letter's position among the type's statuses is its button's position, so m_tipo.status
    // and rotulosStatus must keep the same order. An unknown letter falls back to the first
    // button.
    const int s = int(m_tipo.status.indexOf(status));
    RGStatus->button(s < 0 ? 0 : s)->setChecked(temLinha || editando);
    if (temLinha) {
        // An unknown or blank letter shows "Nenhuma"; the record itself is not changed.
        const int g = int(Garantias.indexOf(CampoDe("GARANTIA").asString()));
        CBGarantia->setCurrentIndex(g < 0 ? 0 : g);
    }
}

bool TFrm_Cad_Agenda::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == GBStatus && evento->type() == QEvent::MouseButtonPress) {
        Informar(m_tipo.mensagemStatus);
        // The press ends here; every other event goes to the base form's filter.
        return true;
    }
    return TFrm_Cad_Pai::eventFilter(objeto, evento);
}

void TFrm_Cad_Agenda::AtualizarPessoa()
{
    const Cadeia &c = m_cadeia;
    // The EmEdicao test lets in a first record being entered while the list is still empty. With
    // no record the type is blank, which matches neither letter.
    const QString tipo = c.isActive() && (!c.isEmpty() || EmEdicao(c)) ? CampoDe("TIPOCLIENTE").asString() : QString();
    const bool cliente = tipo == QStringLiteral("C");
    const bool interessado = tipo == QStringLiteral("I");
    const bool altera = !controle().somenteLeitura();
    // The two code boxes share one place in the row, so exactly one shows. For "S" or no record it
    // is the client's, disabled.
    EdtCliente->setVisible(!interessado);
    EdtInteressado->setVisible(interessado);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCliente, EdtInteressado, EdtPessoaNome, BtnPessoa})
        w->setEnabled(cliente || interessado);
    // The name is typed by hand only where no client or prospect stands behind it, and never in a
    // read-only form.
    EdtNome->setReadOnly(cliente || interessado || !altera);
    BtnCadastrar->setEnabled(!cliente);
    EdtPessoaNome->setText(cliente || interessado ? CampoDe("NOME").asString() : QString());
}

void TFrm_Cad_Agenda::btnIncluirClick()
{
    // Asked first, so that a refusal skips the base insertion as well as the change of page and
    // focus.
    if (!controle().podeAlterar())
        return;
    TFrm_Cad_Pai::btnIncluirClick();
    if (controle().emBranco())
        IncluirComChaveNova(*this, m_cadeia, Campo("CODIGO"));
    // The page comes to the front before the focus is set, so that the property box is visible
    // when it receives it.
    PageControl1->setCurrentWidget(TSCadastro);
    EdtImovel->setFocus();
}

void TFrm_Cad_Agenda::btnGravarClick()
{
    TFrm_Cad_Pai::btnGravarClick();
    Cadeia &c = m_cadeia;
    // A dataset that is not back in Browse has not completed the save, so there is no stored row
    // to read again.
    if (!c.isActive() || c.state() != DataSetState::Browse || c.isEmpty())
        return;
    // What the save gave the row (a reservation's place in the queue).
    c.refreshRecord();
    if (controle().emBranco())
        MostrarSoGravado(*this, c, Campo("CODIGO"));
}

void TFrm_Cad_Agenda::BtnExecutaPesquisaClick()
{
    const QString texto = EdtPesquisa->text().trimmed();
    // Searching for nothing is the same as pressing the button that removes the filter.
    if (texto.isEmpty()) {
        btnRemover->click();
        return;
    }
    PesquisaRapida p;
    // Text that reads as a code looks for that property alone; other text is looked for inside the
    // client's name or the property's address.
    if (const auto numero = CodigoDeChave(texto)) {
        p = {QStringLiteral(" %1 = :%2").arg(Campo("IMOVEL"), ParametroPesquisa), {{ParametroPesquisa, *numero}},
             QStringLiteral("Código do Imóvel igual a ") + texto};
    } else {
        // Both conditions use the same parameter name, so the pattern is bound once and serves the
        // two columns.
        p = {QStringLiteral(" (%1 OR %2)").arg(CondicaoNome(QStringLiteral("CL.CL_NOME"), BuscaNome::Cast, ParametroPesquisa),
                                                CondicaoNome(QStringLiteral("IM.IM_ENDERECO"), BuscaNome::Cast, ParametroPesquisa)),
             {{ParametroPesquisa, PadraoContem(texto)}}, QStringLiteral("Nome ou Endereço Contém ") + texto};
    }
    // Given the first SQL and not the current one, so that a new search replaces the last instead
    // of narrowing it.
    AplicarPesquisaRapida(*this, m_cadeia, m_sqlBase, p);
    pnFiltro->setVisible(!controle().lblFiltro.isEmpty());
    // The focus is left alone when another window is active. The text is selected either way, so
    // that the next typing replaces it.
    if (isActiveWindow())
        EdtPesquisa->setFocus();
    EdtPesquisa->selectAll();
}

void TFrm_Cad_Agenda::conferirImovelDigitado()
{
    if (!m_cadeia.isActive() || !EmEdicao(m_cadeia))
        return;
    // This tests just that the text reads as a whole number, not that such a property exists.
    if (NumeroInteiro(EdtImovel->text()))
        return;
    Dialogos::MessageDlg(m_tipo.imovelInvalido, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    EdtImovel->setFocus();
}

void TFrm_Cad_Agenda::BtnImovelClick()
{
    // Built here and copied into the lambda, which then depends neither on this call's locals nor
    // on the form.
    const QString imovel = Campo("IMOVEL");
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("IMÓVEIS EM OFERTA - Consulta"), DMSearch->*m_tipo.imoveis, EdtEndereco,
                         [imovel](const ds::DataSet &escolhido, ds::DataSet &registro) {
                             // These columns have the same names in the lookup and in the record,
                             // so the address and the owner show at once beside the code.
                             for (const char *c : {"IM_ENDERECO", "CL_CODIGO", "CL_NOME"})
                                 registro.field(QString::fromLatin1(c)).setValue(escolhido.field(QString::fromLatin1(c)).value());
                             const QString codigo = escolhido.field(QStringLiteral("IM_CODIGO")).asString();
                             registro.field(imovel).setValue(codigo.toInt());
                             registro.field(imovel).setText(codigo);
                         }});
}

void TFrm_Cad_Agenda::BtnPessoaClick()
{
    const Cadeia &c = m_cadeia;
    // "I" opens the prospects' lookup; any other type, or a closed dataset, opens the clients'
    // one.
    const bool interessado = c.isActive() && CampoDe("TIPOCLIENTE").asString() == QStringLiteral("I");
    if (interessado) {
        const QString codigo = Campo("INTERESSADO"), nome = Campo("NOME");
        AbrirConsultaInteressados(*this, *DtSrc, EdtPessoaNome, [codigo, nome](const ds::DataSet &escolhido, ds::DataSet &registro) {
            registro.field(codigo).setValue(escolhido.field(QStringLiteral("IN_CODIGO")).value());
            registro.field(nome).setValue(escolhido.field(QStringLiteral("IN_NOME")).value());
        });
        EdtInteressado->setFocus();
    } else {
        // Clients are narrowed by the interest: tenants for "A", buyers for anything else.
        const bool alugar = c.isActive() && CampoDe("TIPOINTERESSE").asString() == QStringLiteral("A");
        const QString codigo = Campo("CLIENTE");
        AbrirConsultaCodigo(*this, *DtSrc,
                            {QStringLiteral("CLIENTES - Consulta"), alugar ? DMSearch->cds_locatarios : DMSearch->cds_compradores,
                             EdtPessoaNome, [codigo](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                 // Entered as text, as if typed, so that the setter wrapped in the
                                 // constructor deals with it: a refused code clears the name.
                                 registro.field(codigo).setText(escolhido.field(QStringLiteral("CL_CODIGO")).asString());
                             }});
        EdtCliente->setFocus();
    }
    // Shows the name of the person just chosen, since EdtPessoaNome does not follow the field by
    // itself.
    AtualizarPessoa();
}

// The check shared by both status buttons: a missing row gets the type's message first, then the
// form's permission to alter decides.
bool TFrm_Cad_Agenda::LinhaParaAlterar()
{
    if (!m_cadeia.isActive() || m_cadeia.isEmpty()) {
        Informar(m_tipo.selecione);
        return false;
    }
    return controle().podeAlterar();
}

// On false both buttons stop before announcing success.
bool TFrm_Cad_Agenda::GravarStatus(const QString &status)
{
    return GravarStatusRegistro(m_cadeia, Campo("STATUS"), status);
}

void TFrm_Cad_Agenda::BtnBaixarClick()
{
    if (!LinhaParaAlterar())
        return;
    // Read from the row and not from the button's tag: "A" goes to "B", and both "B" and "L" go
    // back to "A". Only the way back can be turned down by ReativacaoRecusada.
    const bool baixar = CampoDe("STATUS").asString() == QStringLiteral("A");
    if (!baixar && ReativacaoRecusada())
        return;
    if (!GravarStatus(baixar ? QStringLiteral("B") : QStringLiteral("A")))
        return;
    Informar(baixar ? m_tipo.baixada : m_tipo.reativada);
    AtualizarBotoes();
}

// Opens another registry with a new record begun and returns its form, or null when the form is
// not found or its dataset did not enter Insert. Callers must test for null before filling fields.
TFrm_Cad_Pai *TFrm_Cad_Agenda::AbrirNovoRegistro(const QString &acao, const QString &classe)
{
    ExecucaoAcoes::ExecutarAcao(acao);
    TFrm_Cad_Pai *registro = nullptr;
    // The action hands back no form, so it is looked for among the application's widgets. The
    // first match is held until a visible one replaces it; among several visible ones the last
    // wins.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<TFrm_Cad_Pai *>(w); r && ExecucaoAcoes::DaClasse(r, classe) && (!registro || r->isVisible()))
            registro = r;
    if (!registro)
        return nullptr;
    registro->BtnIncluir->click();
    ds::DataSet *novo = registro->DtSrc->dataSet();
    return novo && novo->state() == DataSetState::Insert ? registro : nullptr;
}

void TFrm_Cad_Agenda::BtnAlugarClick()
{
    if (!LinhaParaAlterar())
        return;
    // The status is stored before the question below, so answering No, or failing to open the
    // other registry, leaves the record settled.
    if (!GravarStatus(QStringLiteral("L")))
        return;
    AtualizarBotoes();
    if (Dialogos::MessageDlg(m_tipo.liquidada, Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao) != Dialogos::Sim)
        return;
    if (!NavegandoLinha()) {
        Informar(RegistroValido);
        return;
    }
    // The values are copied before the other registry opens, so that what its code does to the
    // data cannot change what is carried over.
    const QString imovel = CampoDe("IMOVEL").asString();
    const QVariant valor = CampoDe("VALORPROPOSTO").value();
    // A prospect's code is not a client's, so for any type but "C" the new record starts without a
    // person.
    const QString cliente = CampoDe("TIPOCLIENTE").asString() == QStringLiteral("C") ? CampoDe("CLIENTE").asString() : QString();
    const bool alugar = CampoDe("TIPOINTERESSE").asString() == QStringLiteral("A");
    struct Destino
    {
        const char *acao, *classe, *imovel, *valor, *pessoa;
    };
    // Interest "A" leads to a rental and anything else to a sale; the field names differ, but the
    // steps below are the same for both.
    const Destino d = alugar ? Destino{"Cad_Locacoes", "TFrm_Cad_Locacoes", "LO_IMOVEL", "LO_VALOR", "LO_LOCATARIO"}
                             : Destino{"Cad_Vendas", "TFrm_Cad_Vendas", "VE_IMOVEL", "VE_VALORTOTAL", "VE_COMPRADOR"};
    TFrm_Cad_Pai *registro = AbrirNovoRegistro(QString::fromLatin1(d.acao), QString::fromLatin1(d.classe));
    if (!registro)
        return;
    ds::DataSet &novo = *registro->DtSrc->dataSet();
    // The other registry's own checks may refuse the property (an active
    // reservation): the new record then goes on without it.
    try {
        novo.field(QString::fromLatin1(d.imovel)).setText(imovel);
    } catch (...) {
        TratarErro(std::current_exception());
    }
    novo.field(QString::fromLatin1(d.valor)).setValue(valor);
    if (!cliente.isEmpty()) {
        try {
            // A refused client is reported in the same way, and the property and value already set
            // remain.
            novo.field(QString::fromLatin1(d.pessoa)).setText(cliente);
        } catch (...) {
            TratarErro(std::current_exception());
        }
    }
}

void TFrm_Cad_Agenda::BtnCadastrarClick()
{
    if (!NavegandoLinha()) {
        Informar(RegistroValido);
        return;
    }
    // The three lists match by position: CL_FONERES, third, receives IN_FONE or the row's own
    // FONE. A field added to one needs its partner at the same place in the others.
    static const char *const CamposCliente[] = {"CL_NOME", "CL_ENDERECORES", "CL_FONERES", "CL_CELULAR", "CL_RG", "CL_CPF", "CL_LOCALTRAB"};
    static const char *const CamposInteressado[] = {"IN_NOME", "IN_ENDERECO", "IN_FONE", "IN_CELULAR", "IN_RG", "IN_CPF", "IN_TRABALHO"};
    static const char *const CamposProprios[] = {"NOME", "ENDERECO", "FONE", "CELULAR", "RG", "CPF", "TRABALHO"};
    QVariantList valores;
    // For a prospect the data come from its own registry and not from the copies in this row.
    if (CampoDe("TIPOCLIENTE").asString() == QStringLiteral("I")) {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("select * FROM INTERESSADOS WHERE IN_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), CampoDe("INTERESSADO").value());
        q.open();
        if (!q.eof())
            for (const char *c : CamposInteressado)
                valores << q.value(QString::fromLatin1(c));
    } else {
        for (const char *c : CamposProprios)
            valores << CampoDe(c).value();
    }
    // Read before the clients' form opens, like the values above.
    const bool comprar = CampoDe("TIPOINTERESSE").asString() == QStringLiteral("C");
    TFrm_Cad_Pai *clientes = AbrirNovoRegistro(QStringLiteral("Cad_Clientes"), QStringLiteral("TFrm_Cad_Clientes"));
    if (!clientes)
        return;
    ds::DataSet &novo = *clientes->DtSrc->dataSet();
    // Counting by valores means that a prospect not found copies nothing, and the new client then
    // gets just the flag below.
    for (int i = 0; i < valores.size(); ++i)
        novo.field(QString::fromLatin1(CamposCliente[i])).setValue(valores.at(i));
    novo.field(comprar ? QStringLiteral("CL_COMPRADOR") : QStringLiteral("CL_LOCATARIO")).setValue(QStringLiteral("S"));
}

// Moves the columns on the screen only: their logical indexes stay, so fieldAt keeps giving the
// same field for the same i.
void TFrm_Cad_Agenda::ordenarColunasLista()
{
    const QString p = m_tipo.prefixo + u'_';
    const QStringList primeiras{p + QStringLiteral("CODIGO"), QStringLiteral("STATUS"),     QStringLiteral("IM_ENDERECO"),
                                p + QStringLiteral("NOME"),   QStringLiteral("INTERESSE"), p + QStringLiteral("VALORPROPOSTO")};
    QHeaderView *cabecalho = DBGridLista->horizontalHeader();
    // The mark column, while the list has one, stays first.
    int lugar = 0;
    // The loop ends at the first index without a field. With a visible MARCADO in position 0,
    // lugar becomes 1; hidden or absent, it stays 0.
    for (int i = 0; DBGridLista->fieldAt(i); ++i)
        if (DBGridLista->fieldAt(i)->name() == u"MARCADO" && !DBGridLista->isColumnHidden(i))
            lugar = cabecalho->visualIndex(i) + 1;
    for (const QString &coluna : primeiras)
        for (int i = 0; DBGridLista->fieldAt(i); ++i)
            if (DBGridLista->fieldAt(i)->name() == coluna) {
                // lugar advances only when a column is found, so a missing one leaves no gap. With
                // no mark column, a code at 3 moves to 0 and the status then goes to 1, pushing
                // the others right.
                cabecalho->moveSection(cabecalho->visualIndex(i), lugar++);
                break;
            }
}
