/*
 * Browses and edits the proposals of cds_ImovelPropostas, one row at a time, each with an offer
 * block and a counter-offer block. The bound controls reach the data set through DtSrc, whose
 * signals call mostrarNomes and AtualizarTela, so the screen follows the state of the data and not
 * the button pressed. Whoever opens the form steers it with dynamic properties; the proposal to
 * show and the locks are read once, at the first show, and must be set before it. A property or
 * prospect is checked against other valid proposals when it is picked and again in GravarProposta
 * before the post.
 */
#include "prospects/UProposta.h"

#include "common/data/Cadeia.h"
#include "common/data/ComandosSql.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/CabecalhoJanela.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ConsultaCorretores.h"
#include "common/forms/ConsultaInteressados.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/Instalacao.h"
#include "documents/AberturaGerador.h"
#include "documents/RegistroGeradores.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"
#include "prospects/RegrasPropostas.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ds::DataSetState;

namespace {

// The same key enables the documents button in AtualizarTela and opens the generator in
// BtnDocumentosClick, so both ask about the same kind of document.
const QString TipoDocumento = QStringLiteral("P");

bool usuarioCorretor()
{
    return DireitosUsuario::Flag(QStringLiteral("US_USUARIOECORRETOR")) == u"S";
}

// An empty text means that the user has no broker code. NovaProposta tests for that before writing
// the code, while corretorDeOutro turns it into a number, where empty becomes 0.
QString corretorDoUsuario()
{
    return DireitosUsuario::Flag(QStringLiteral("US_CORRETOR")).trimmed();
}

// Invalid, null and blank values all count as missing. A dynamic property that was never set reads
// as an invalid QVariant, so one test serves both properties and fields. A zero has the text "0"
// and counts as a value.
bool temValor(const QVariant &v)
{
    return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty();
}

QLabel *Rotulo(QWidget *pai, const QString &texto)
{
    return new QLabel(texto, pai);
}

// One validity block laid out: date, time, days and last day on a row, and
// the description with its counter and the value on a panel a broker user
// may not see.
struct CaixasBloco
{
    QGroupBox *grupo;
    QLineEdit *data, *hora, *dias, *ate, *valor;
    QWidget *painel;
    QPlainTextEdit *memo;
    QLabel *contador;
};

// The suffix gives the controls their object names: "Proposta" makes GBProposta, EdtDataProposta,
// MemoProposta and so on. The columns for date, days and last day come from the BlocoProposta, the
// same object eventFilter hands to the validity rules, so the boxes and the rules work on the same
// fields. Time, description and value take no part in those rules and are passed separately.
CaixasBloco CriarBloco(QWidget *pai, ds::DataSource *fonte, const QString &titulo, const char *sufixo, const char *hora,
                       const char *descricao, const char *valor, const BlocoProposta &b)
{
    CaixasBloco c{};
    c.grupo = new QGroupBox(titulo, pai);
    c.grupo->setObjectName(QStringLiteral("GB") + QLatin1String(sufixo));
    // The name is built in a temporary QByteArray that lives until the end of the statement, long
    // enough for the call that takes its constData(). Do not keep that pointer in a variable.
    const auto nome = [sufixo](const char *inicio) { return (QLatin1String(inicio) + QLatin1String(sufixo)).toLatin1(); };
    c.data = EditLigado(c.grupo, nome("EdtData").constData(), fonte, b.data);
    c.hora = EditLigado(c.grupo, nome("EdtHora").constData(), fonte, hora);
    c.dias = EditLigado(c.grupo, nome("EdtDias").constData(), fonte, b.dias);
    c.ate = EditLigado(c.grupo, nome("EdtAte").constData(), fonte, b.ate);
    c.data->setFixedWidth(90);
    c.hora->setFixedWidth(60);
    c.dias->setFixedWidth(40);
    c.ate->setFixedWidth(90);
    auto *v = new QVBoxLayout(c.grupo);
    auto *linha = new QHBoxLayout;
    linha->addWidget(Rotulo(c.grupo, QStringLiteral("Data")));
    linha->addWidget(c.data);
    linha->addWidget(Rotulo(c.grupo, QStringLiteral("Hora")));
    linha->addWidget(c.hora);
    linha->addWidget(Rotulo(c.grupo, QStringLiteral("Validade")));
    linha->addWidget(c.dias);
    linha->addWidget(Rotulo(c.grupo, QStringLiteral("Até Dia")));
    linha->addWidget(c.ate);
    linha->addStretch();
    v->addLayout(linha);
    // Description and value sit on one panel so that AtualizarTela can hide both at once. The row
    // with the dates is outside it and stays visible.
    c.painel = new QWidget(c.grupo);
    c.painel->setObjectName(QStringLiteral("PnlDescricao") + QLatin1String(sufixo));
    auto *p = new QVBoxLayout(c.painel);
    p->setContentsMargins(0, 0, 0, 0);
    p->addWidget(Rotulo(c.painel, QStringLiteral("Descrição")));
    c.memo = new QPlainTextEdit(c.painel);
    c.memo->setObjectName(QStringLiteral("Memo") + QLatin1String(sufixo));
    ds::FieldBinding::ligar(c.memo, fonte, QString::fromLatin1(descricao));
    p->addWidget(c.memo, 1);
    c.contador = new QLabel(c.painel);
    c.contador->setObjectName(QStringLiteral("LblCaracteres") + QLatin1String(sufixo));
    // The counter appears only while its memo has the focus; eventFilter shows and hides it.
    c.contador->hide();
    p->addWidget(c.contador);
    auto *linhaValor = new QHBoxLayout;
    linhaValor->addWidget(Rotulo(c.painel, QStringLiteral("Valor")));
    c.valor = EditLigado(c.painel, nome("EdtValor").constData(), fonte, valor);
    c.valor->setFixedWidth(130);
    c.valor->setAlignment(Qt::AlignRight);
    linhaValor->addWidget(c.valor);
    linhaValor->addStretch();
    p->addLayout(linhaValor);
    v->addWidget(c.painel, 1);
    return c;
}

} // namespace

// Builds the controls first and connects them afterwards, because AtualizarTela touches controls
// from every part of the form. The data set is not opened here; that waits for the first show,
// when the caller has had time to set the properties.
TFrm_Proposta::TFrm_Proposta(QWidget *owner, TDM &dm)
    : QWidget(owner, Qt::Window)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_Proposta"));
    // The callback may be unset or may return an empty text; both cases fall back to "Imóveis" in
    // the title.
    const QString plural = Ambiente().NomeImoveis ? Ambiente().NomeImoveis() : QString();
    setWindowTitle((plural.isEmpty() ? QStringLiteral("Imóveis") : plural) + QStringLiteral(" - Proposta"));
    // An empty Origem matches neither IMOVEL nor INTERESSADO, so NovaProposta then fills in no
    // property and no prospect.
    setProperty("Origem", QString());
    setProperty("ImovelInicial", QVariant());
    DtSrc = new ds::DataSource(&dm.cds_ImovelPropostas, this);
    // Only the navigator's "Edita Proposta" starts editing.
    DtSrc->setAutoEdit(false);

    auto *geral = new QVBoxLayout(this);
    auto *faixa = new QHBoxLayout;
    LblTitulo = CabecalhoJanela(this, faixa, QStringLiteral("Proposta de Compra/Locação"), QStringLiteral("Velquora"));
    geral->addLayout(faixa);

    auto *navegador = new QHBoxLayout;
    const auto nav = [this, navegador](const char *nome, const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        b->setAutoDefault(false);
        b->setFixedWidth(34);
        navegador->addWidget(b);
        return b;
    };
    NavPrimeiro = nav("NavPrimeiro", QStringLiteral("|◀"), QStringLiteral("Primeiro"));
    NavAnterior = nav("NavAnterior", QStringLiteral("◀"), QStringLiteral("Anterior"));
    NavProximo = nav("NavProximo", QStringLiteral("▶"), QStringLiteral("Próximo"));
    NavUltimo = nav("NavUltimo", QStringLiteral("▶|"), QStringLiteral("Último"));
    NavNova = nav("NavNova", QStringLiteral("+"), QStringLiteral("Nova Proposta"));
    NavExcluir = nav("NavExcluir", QStringLiteral("−"), QStringLiteral("Exclui Proposta"));
    NavEditar = nav("NavEditar", QStringLiteral("▲"), QStringLiteral("Edita Proposta"));
    NavGravar = nav("NavGravar", QStringLiteral("✔"), QStringLiteral("Grava Proposta"));
    NavCancelar = nav("NavCancelar", QStringLiteral("✖"), QStringLiteral("Cancela Edição da Proposta"));
    navegador->addStretch();
    PnlExcluida = new QLabel(QStringLiteral("Proposta Excluída"), this);
    PnlExcluida->setObjectName(QStringLiteral("PnlExcluida"));
    PnlExcluida->setStyleSheet(QStringLiteral("background-color: red; color: white; font-weight: bold; padding: 3px 12px;"));
    PnlExcluida->hide();
    navegador->addWidget(PnlExcluida);
    geral->addLayout(navegador);

    auto *codigos = new QGridLayout;
    const LinhaCodigo imovel = CriarLinhaCodigo(this, DtSrc, "IR_IMOVEL", "EdtImovel", "EdtImovelEndereco", "BtnImovel");
    const LinhaCodigo interessado = CriarLinhaCodigo(this, DtSrc, "IR_INTERESSADO", "EdtInteressado", "EdtInteressadoNome", "BtnInteressado");
    const LinhaCodigo corretor = CriarLinhaCodigo(this, DtSrc, "IR_CORRETOR", "EdtCorretor", "EdtCorretorNome", "BtnCorretor");
    EdtImovel = imovel.codigo;
    EdtImovelEndereco = imovel.nome;
    BtnImovel = imovel.botao;
    EdtInteressado = interessado.codigo;
    EdtInteressadoNome = interessado.nome;
    BtnInteressado = interessado.botao;
    EdtCorretor = corretor.codigo;
    EdtCorretorNome = corretor.nome;
    BtnCorretor = corretor.botao;
    LblInteressado = Rotulo(this, QStringLiteral("Interessado"));
    codigos->addWidget(Rotulo(this, QStringLiteral("Imóvel")), 0, 0);
    codigos->addLayout(imovel.linha, 0, 1);
    codigos->addWidget(LblInteressado, 1, 0);
    codigos->addLayout(interessado.linha, 1, 1);
    codigos->addWidget(Rotulo(this, QStringLiteral("Corretor")), 2, 0);
    codigos->addLayout(corretor.linha, 2, 1);
    geral->addLayout(codigos);

    const CaixasBloco oferta = CriarBloco(this, DtSrc, QStringLiteral("PROPOSTA"), "Proposta", "IR_HORAPROPOSTA", "IR_DESCRICAOPROPOSTA",
                                          "IR_VALORPROPOSTA", BlocoOferta);
    const CaixasBloco contra = CriarBloco(this, DtSrc, QStringLiteral("CONTRAPROPOSTA"), "Contraproposta", "IR_HORACONTRAPROPOSTA",
                                          "IR_DESCRICAOCONTRAPROPOSTA", "IR_VALORCONTRAPROPOSTA", BlocoContraproposta);
    GBProposta = oferta.grupo;
    EdtDataProposta = oferta.data;
    EdtHoraProposta = oferta.hora;
    EdtDiasProposta = oferta.dias;
    EdtAteProposta = oferta.ate;
    EdtValorProposta = oferta.valor;
    PnlDescricaoProposta = oferta.painel;
    MemoProposta = oferta.memo;
    LblCaracteresProposta = oferta.contador;
    GBContraproposta = contra.grupo;
    EdtDataContraproposta = contra.data;
    EdtHoraContraproposta = contra.hora;
    EdtDiasContraproposta = contra.dias;
    EdtAteContraproposta = contra.ate;
    EdtValorContraproposta = contra.valor;
    PnlDescricaoContraproposta = contra.painel;
    MemoContraproposta = contra.memo;
    LblCaracteresContraproposta = contra.contador;
    auto *blocos = new QHBoxLayout;
    blocos->addWidget(GBProposta, 1);
    blocos->addWidget(GBContraproposta, 1);
    geral->addLayout(blocos, 3);

    LblObservacao = Rotulo(this, QStringLiteral("Observação"));
    MemoObservacao = new QPlainTextEdit(this);
    MemoObservacao->setObjectName(QStringLiteral("MemoObservacao"));
    ds::FieldBinding::ligar(MemoObservacao, DtSrc, QStringLiteral("IR_OBSERVACAO"));
    geral->addWidget(LblObservacao);
    geral->addWidget(MemoObservacao, 1);

    auto *botoes = new QHBoxLayout;
    BtnDocumentos = new QPushButton(QStringLiteral("&Documentos"), this);
    BtnDocumentos->setObjectName(QStringLiteral("BtnDocumentos"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    for (QPushButton *b : {BtnDocumentos, BtnFechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->insertStretch(0);
    geral->addLayout(botoes);
    resize(900, 640);

    // The validity rules run as the date, the days or the last day is left.
    for (QLineEdit *e : {EdtDataProposta, EdtDiasProposta, EdtAteProposta, EdtDataContraproposta, EdtDiasContraproposta, EdtAteContraproposta})
        e->installEventFilter(this);
    for (QPlainTextEdit *m : {MemoProposta, MemoContraproposta})
        m->installEventFilter(this);
    // textChanged also fires when text is set by the program, so the count follows a change of row
    // as well as typing.
    connect(MemoProposta, &QPlainTextEdit::textChanged, this, [this] { contarCaracteres(MemoProposta, LblCaracteresProposta); });
    connect(MemoContraproposta, &QPlainTextEdit::textChanged, this,
            [this] { contarCaracteres(MemoContraproposta, LblCaracteresContraproposta); });

    // Capturing this reference by reference binds the lambdas to the data set itself, not to the
    // local name, so they stay valid after the constructor returns. The data module therefore has
    // to outlive the window.
    ds::DataSet &d = dm.cds_ImovelPropostas;
    connect(NavPrimeiro, &QPushButton::clicked, this, Seguro([&d] { d.first(); }));
    connect(NavAnterior, &QPushButton::clicked, this, Seguro([&d] { d.prior(); }));
    connect(NavProximo, &QPushButton::clicked, this, Seguro([&d] { d.next(); }));
    connect(NavUltimo, &QPushButton::clicked, this, Seguro([&d] { d.last(); }));
    connect(NavNova, &QPushButton::clicked, this, Seguro([this] { NovaProposta(); }));
    connect(NavExcluir, &QPushButton::clicked, this, Seguro([this] { ExcluirProposta(); }));
    connect(NavEditar, &QPushButton::clicked, this, Seguro([&d] { d.edit(); }));
    connect(NavGravar, &QPushButton::clicked, this, Seguro([this] { GravarProposta(); }));
    connect(NavCancelar, &QPushButton::clicked, this, Seguro([&d] { d.cancel(); }));
    connect(BtnImovel, &QPushButton::clicked, this, Seguro([this] { BtnImovelClick(); }));
    connect(BtnInteressado, &QPushButton::clicked, this, Seguro([this] { BtnInteressadoClick(); }));
    connect(BtnCorretor, &QPushButton::clicked, this, Seguro([this] { BtnCorretorClick(); }));
    connect(BtnDocumentos, &QPushButton::clicked, this, Seguro([this] { BtnDocumentosClick(); }));
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
    LigarTeclasConsulta({EdtImovel, EdtImovelEndereco}, {}, [this] { BtnImovelClick(); });
    LigarTeclasConsulta({EdtInteressado, EdtInteressadoNome}, {}, [this] { BtnInteressadoClick(); });
    LigarTeclasConsulta({EdtCorretor, EdtCorretorNome}, {}, [this] { BtnCorretorClick(); });
    // Moving, opening or changing state can alter both the names and what is allowed, so these
    // three signals refresh both.
    const auto atualizar = [this] {
        mostrarNomes();
        AtualizarTela();
    };
    connect(DtSrc, &ds::DataSource::stateChanged, this, atualizar);
    connect(DtSrc, &ds::DataSource::scrolled, this, atualizar);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, atualizar);
    // A change without a field may concern the whole row, so the names are read again. Otherwise
    // they are read only when a property, prospect or broker column (IM_, IN_, CO_) changes; an
    // edit to IR_OBSERVACAO, for example, refreshes just the state of the controls.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this](ds::Field *campo) {
        if (!campo || campo->name().startsWith(QStringLiteral("IM_")) || campo->name().startsWith(QStringLiteral("IN_"))
            || campo->name().startsWith(QStringLiteral("CO_")))
            mostrarNomes();
        AtualizarTela();
    });
    // Signals sent before the connections above were made never reached the form, so the first
    // state is applied by hand.
    AtualizarTela();
}

// A missing or closed data set counts as not editing, so callers may ask at any time without
// checking first.
bool TFrm_Proposta::editando() const
{
    const ds::DataSet *d = DtSrc->dataSet();
    return d && d->isActive() && EmEdicao(*d);
}

// Tells whether a broker user is on a proposal of another broker, which makes AtualizarTela hide
// the prospect, the descriptions and the values. Other users, and a closed or empty data set, give
// false. The codes are compared as numbers, so "007" and "7" are the same broker, and an empty
// code counts as 0.
bool TFrm_Proposta::corretorDeOutro() const
{
    const ds::DataSet &d = m_dm.cds_ImovelPropostas;
    if (!usuarioCorretor() || !d.isActive() || d.isEmpty())
        return false;
    return d.field(QStringLiteral("IR_CORRETOR")).asString().trimmed().toInt() != corretorDoUsuario().toInt();
}

void TFrm_Proposta::mostrarNomes()
{
    const ds::DataSet &d = m_dm.cds_ImovelPropostas;
    const bool linha = d.isActive() && !d.isEmpty();
    const std::pair<QLineEdit *, const char *> nomes[] = {
        {EdtImovelEndereco, "IM_ENDERECO"}, {EdtInteressadoNome, "IN_NOME"}, {EdtCorretorNome, "CO_NOME"}};
    // Without a row the boxes are cleared, or the names of the last proposal shown would remain.
    for (const auto &[caixa, campo] : nomes)
        caixa->setText(linha ? TextoDoCampo(d, campo) : QString());
}

// Works out visibility and enabling from the current state on each call, without relying on
// earlier calls, so it may run at any moment. It leaves alone the read-only boxes and disabled
// lookup buttons set by prepararAoMostrar, which is why those locks last although they are set
// once.
void TFrm_Proposta::AtualizarTela()
{
    const ds::DataSet &d = m_dm.cds_ImovelPropostas;
    const bool ativo = d.isActive();
    const bool vazio = !ativo || d.isEmpty();
    const bool edicao = editando();
    const bool oculto = corretorDeOutro();
    // The list names its type because the controls are of different classes, and a plain braced
    // list could not settle on one.
    for (QWidget *w : std::initializer_list<QWidget *>{LblInteressado, EdtInteressado, EdtInteressadoNome, BtnInteressado, LblObservacao,
                                                       MemoObservacao, PnlDescricaoProposta, PnlDescricaoContraproposta, BtnDocumentos})
        w->setVisible(!oculto);
    // A consultation only ("somenteConsulta"): the navigator moves, nothing more.
    const bool consulta = property("somenteConsulta").toBool();
    NavNova->setVisible(!consulta);
    // Unlike adding, deleting and editing also depend on whose proposal is shown: a broker on
    // another's proposal may start a new one but not change that one.
    NavExcluir->setVisible(!oculto && !consulta);
    NavEditar->setVisible(!oculto && !consulta);
    NavGravar->setVisible(!consulta);
    NavCancelar->setVisible(!consulta);
    // recNo() counts from 1. Of five rows, the first turns off the two backward buttons and the
    // fifth the two forward ones; with a single row all four are off.
    const bool primeiro = vazio || d.recNo() <= 1;
    const bool ultimo = vazio || d.recNo() >= d.recordCount();
    // While a row is being edited the navigator cannot leave it; it has to be saved or cancelled
    // first.
    NavPrimeiro->setEnabled(!edicao && !primeiro);
    NavAnterior->setEnabled(!edicao && !primeiro);
    NavProximo->setEnabled(!edicao && !ultimo);
    NavUltimo->setEnabled(!edicao && !ultimo);
    NavNova->setEnabled(ativo && !edicao);
    NavExcluir->setEnabled(!vazio && !edicao);
    NavEditar->setEnabled(!vazio && !edicao);
    NavGravar->setEnabled(edicao);
    NavCancelar->setEnabled(edicao);
    // The documents wait for the proposals' generator.
    BtnDocumentos->setEnabled(ativo && !edicao && GeradorRegistrado(TipoDocumento)
                              && RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_Documentos")));
    // During editing the button is off, so Escape takes the other path in keyPressEvent and
    // closeEvent asks what to do.
    BtnFechar->setEnabled(!edicao);
    // A proposal marked as deleted can still be the current row, and this banner is what tells it
    // apart.
    PnlExcluida->setVisible(!vazio && TextoDoCampo(d, "IR_EXCLUIDO") == u"S");
}

// A window can be shown more than once, so the flag limits the set-up to the first time. It is set
// before the attempt, so a set-up that failed is not repeated at the next show. The exception is
// caught here because it must not travel through Qt's event handling.
void TFrm_Proposta::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    if (!m_preparado) {
        m_preparado = true;
        try {
            prepararAoMostrar();
        } catch (...) {
            TratarErro(std::current_exception());
        }
    }
    AtualizarTela();
}

// Applies the caller's properties once. The data set is opened first, since the search for the
// requested proposal needs its rows; the names are shown last, for the row that search ended on.
void TFrm_Proposta::prepararAoMostrar()
{
    Cadeia &ir = m_dm.cds_ImovelPropostas;
    if (!ir.isActive())
        ir.open();
    const QVariant proposta = property("proposta");
    if (temValor(proposta))
        ir.locate(QStringLiteral("IR_CODIGO"), proposta.toInt());
    const QString origem = property("Origem").toString();
    // When the form is opened from a prospect, the prospect is fixed and only the other codes can
    // be chosen.
    if (origem == u"INTERESSADO") {
        EdtInteressado->setReadOnly(true);
        EdtInteressadoNome->setReadOnly(true);
        BtnInteressado->setEnabled(false);
    }
    // The broker is locked on request, or when a broker user comes from a prospect. The same user
    // coming from a property can still choose another broker unless the caller asks for the lock.
    if (property("travarCorretor").toBool() || (usuarioCorretor() && origem == u"INTERESSADO")) {
        EdtCorretor->setReadOnly(true);
        EdtCorretorNome->setReadOnly(true);
        BtnCorretor->setEnabled(false);
    }
    if (property("travarImovel").toBool()) {
        EdtImovel->setReadOnly(true);
        EdtImovelEndereco->setReadOnly(true);
        BtnImovel->setEnabled(false);
    }
    if (property("somenteConsulta").toBool()) {
        BtnInteressado->setEnabled(false);
        BtnCorretor->setEnabled(false);
    }
    mostrarNomes();
}

// Starts a new proposal and fills in what the origin already tells: the user's own broker code,
// then the property or the prospect the form was opened from. It may be called with the data set
// closed, in which case it opens it. Nothing is posted here; GravarProposta does that.
void TFrm_Proposta::NovaProposta()
{
    Cadeia &ir = m_dm.cds_ImovelPropostas;
    if (!ir.isActive())
        ir.open();
    ir.append();
    // If the data set did not enter insertion, the values below would be written to some other
    // row, so the method stops.
    if (ir.state() != DataSetState::Insert)
        return;
    const bool corretorUsuario = usuarioCorretor();
    if (corretorUsuario && !corretorDoUsuario().isEmpty())
        ir.field(QStringLiteral("IR_CORRETOR")).setText(corretorDoUsuario());
    const QString origem = property("Origem").toString();
    // Gives the value in the current row of an open data set, or an invalid QVariant when there is
    // no row, which temValor then treats as missing.
    const auto atual = [](const ds::DataSet &d, const char *campo) {
        return d.isActive() && !d.isEmpty() ? d.field(QString::fromLatin1(campo)).value() : QVariant();
    };
    if (origem == u"IMOVEL") {
        // A code given by the caller wins over the property that happens to be current in the
        // registry.
        const QVariant imovel = temValor(property("imovel")) ? property("imovel") : atual(m_dm.cds_imoveis, "IM_CODIGO");
        if (temValor(imovel))
            ir.field(QStringLiteral("IR_IMOVEL")).setText(imovel.toString());
        // The focus goes to the code that is still to be filled in: the prospect here, the
        // property when the origin is a prospect.
        if (isVisible())
            EdtInteressado->setFocus();
    } else if (origem == u"INTERESSADO") {
        const QVariant interessado =
            temValor(property("interessado")) ? property("interessado") : atual(m_dm.cds_interessados, "IN_CODIGO");
        if (temValor(interessado)) {
            ir.field(QStringLiteral("IR_INTERESSADO")).setText(interessado.toString());
            // A broker user keeps the code written above; only for other users is the broker taken
            // from the prospect.
            if (!corretorUsuario) {
                // The broker the prospect's registry shows, else the prospect's first.
                const ds::DataSet &ic = m_dm.cds_interessadocorretores;
                // The open list of brokers is used only if its current row belongs to this
                // prospect. If it stands on prospect 12 while the proposal is for 15, the query
                // runs instead and takes the lowest broker code of 15.
                QVariant corretor = ic.isActive() && !ic.isEmpty() && ic.field(QStringLiteral("IC_INTERESSADO")).asInteger() == interessado.toInt()
                                        ? ic.field(QStringLiteral("IC_CORRETOR")).value()
                                        : LerValorSql(m_dm.SQLConnect(),
                                                      QStringLiteral("select first 1 IC_CORRETOR from INTERESSADOCORRETORES "
                                                                     "where IC_INTERESSADO = :PINTERESSADO order by IC_CORRETOR"),
                                                      {{QStringLiteral("PINTERESSADO"), interessado.toInt()}});
                if (temValor(corretor))
                    ir.field(QStringLiteral("IR_CORRETOR")).setText(corretor.toString());
            }
        }
        // This property applies only when the form comes from a prospect, as the property is then
        // the code still missing.
        const QVariant inicial = property("ImovelInicial");
        if (temValor(inicial))
            ir.field(QStringLiteral("IR_IMOVEL")).setText(inicial.toString());
        if (isVisible())
            EdtImovel->setFocus();
    }
    mostrarNomes();
}

// Posts the row once its property and its prospect have both passed the validity check. A refusal
// at either one ends the method before the post, and the row stays in editing so that the code can
// be changed.
void TFrm_Proposta::GravarProposta()
{
    Cadeia &ir = m_dm.cds_ImovelPropostas;
    if (!editando())
        return;
    // A proposal being inserted has no stored row to compare with, so it goes on with an invalid
    // value in place of its own code.
    const QVariant propria = ir.state() == DataSetState::Insert ? QVariant() : ir.field(QStringLiteral("IR_CODIGO")).value();
    for (const char *coluna : {"IR_IMOVEL", "IR_INTERESSADO"}) {
        const QVariant codigo = ir.field(QString::fromLatin1(coluna)).value();
        // An empty code cannot clash with another proposal, so there is nothing to check for it
        // here.
        if (!temValor(codigo))
            continue;
        // In an edit, a code equal to the stored one is not checked again, so a text can be
        // corrected without the old choice being questioned. If the table holds property 120, a
        // row with 120 is skipped, while a change to 135 goes through the check.
        if (!propria.isNull()
            && LerValorSql(m_dm.SQLConnect(),
                           QStringLiteral("select %1 from IMOVELPROPOSTAS where IR_CODIGO = :PCODIGO").arg(QLatin1String(coluna)),
                           {{QStringLiteral("PCODIGO"), propria}})
                       .toLongLong()
                   == codigo.toLongLong())
            continue;
        if (!PropostaForaDaValidade(m_dm.SQLConnect(), coluna, codigo, propria, Relogio::Hoje())) {
            Dialogos::MessageDlg(MensagemPropostaEmValidade, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
            return;
        }
    }
    ir.post();
}

// Deletes the current proposal after a confirmation and a reason. The work is done by the free
// function of the same name, which receives the reason, the user's login and the day; the data set
// itself is only refreshed afterwards. Nothing happens while a row is being edited.
void TFrm_Proposta::ExcluirProposta()
{
    Cadeia &ir = m_dm.cds_ImovelPropostas;
    if (!ir.isActive() || ir.isEmpty() || editando())
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Confirma a exclusão da proposta atual?"), Dialogos::Tipo::Aviso,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // The variable lives outside the loop, so a refused text is still in it when the question is
    // asked again. Cancelling the question gives up the whole deletion; an unacceptable reason
    // only repeats it.
    QString motivo;
    for (;;) {
        if (!Dialogos::InputQuery(QStringLiteral("Exclusão da proposta "), QStringLiteral("Informe o motivo da exclusão"), motivo)) {
            Dialogos::MessageBox(QStringLiteral("Procedimento cancelado.\rVocê precisa informar o motivo que está excluindo!"),
                                 QStringLiteral("Atenção (Excluir)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            return;
        }
        if (MotivoExclusaoAceito(motivo))
            break;
        Dialogos::MessageBox(QStringLiteral("Você precisa informar o motivo que está excluindo!\r\r[Até 30 caracteres]"),
                             QStringLiteral("Atenção (Excluir)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    }
    // The code is kept before the refresh, because the refreshed data set may stand on another row
    // and the search needs it to come back. The leading :: on the next call is required: inside
    // this method the bare name would find the member, which takes no arguments.
    const QVariant codigo = ir.field(QStringLiteral("IR_CODIGO")).value();
    ::ExcluirProposta(m_dm.SQLConnect(), codigo, motivo, Instalacao::LoginUsuarioLogado(), Relogio::Hoje());
    ir.refresh();
    ir.locate(QStringLiteral("IR_CODIGO"), codigo);
    AtualizarTela();
}

namespace {

// A property or prospect still under a valid proposal is refused: the pick
// ends there, and a proposal that was only browsed leaves editing again.
void ConferirLivre(const TDM &dm, const char *coluna, const QVariant &codigo, bool &recusado)
{
    const ds::DataSet &ir = dm.cds_ImovelPropostas;
    // The proposal on screen, if there is one, is handed to the check as the one the pick is for.
    const QVariant propria = ir.isActive() && !ir.isEmpty() ? ir.field(QStringLiteral("IR_CODIGO")).value() : QVariant();
    if (PropostaForaDaValidade(dm.SQLConnect(), coluna, codigo, propria, Relogio::Hoje()))
        return;
    // The flag must be set before Abort(), which leaves the callback at once. It is the only thing
    // that tells DesfazerRecusa that the pick was refused.
    recusado = true;
    Dialogos::MessageDlg(MensagemPropostaEmValidade, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    Abort();
}

// Cancels only when the pick was refused, the row was being browsed before it and is in editing
// now. A proposal the user was already editing or inserting keeps its other changes.
void DesfazerRecusa(ds::DataSet &ir, bool navegando, bool recusado)
{
    if (recusado && navegando && ir.state() == DataSetState::Edit)
        ir.cancel();
}

} // namespace

// Lets the user pick a property on offer and writes it to the proposal. Without the search module
// there is nothing to pick from, so the click does nothing.
void TFrm_Proposta::BtnImovelClick()
{
    if (!DMSearch)
        return;
    ds::DataSet &ir = m_dm.cds_ImovelPropostas;
    // The state is noted before the lookup, since afterwards it can no longer be told whether the
    // user or the pick started the editing.
    const bool navegando = ir.isActive() && ir.state() == DataSetState::Browse;
    bool recusado = false;
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("IMÓVEIS EM OFERTA - Consulta"), DMSearch->cds_ImoveisOferta, EdtImovelEndereco,
                         [this, &recusado](const ds::DataSet &escolhido, ds::DataSet &registro) {
                             const QVariant codigo = escolhido.field(QStringLiteral("IM_CODIGO")).value();
                             // The check comes before the first write, so a refused property
                             // leaves no field changed.
                             ConferirLivre(m_dm, "IR_IMOVEL", codigo, recusado);
                             registro.field(QStringLiteral("IR_IMOVEL")).setValue(codigo);
                             // The joined columns are written along with the code, so the address
                             // shown matches the new choice before the row is posted and read
                             // again.
                             registro.field(QStringLiteral("IM_CODIGO")).setValue(codigo);
                             registro.field(QStringLiteral("IM_ENDERECO")).setValue(escolhido.field(QStringLiteral("IM_ENDERECO")).value());
                         }});
    DesfazerRecusa(ir, navegando, recusado);
    mostrarNomes();
}

// Follows the same steps as BtnImovelClick, with the prospect's code and name: note the state,
// check before writing, then undo an editing state left by a refusal.
void TFrm_Proposta::BtnInteressadoClick()
{
    ds::DataSet &ir = m_dm.cds_ImovelPropostas;
    const bool navegando = ir.isActive() && ir.state() == DataSetState::Browse;
    bool recusado = false;
    AbrirConsultaInteressados(*this, *DtSrc, EdtInteressadoNome, [this, &recusado](const ds::DataSet &escolhido, ds::DataSet &registro) {
        const QVariant codigo = escolhido.field(QStringLiteral("IN_CODIGO")).value();
        ConferirLivre(m_dm, "IR_INTERESSADO", codigo, recusado);
        registro.field(QStringLiteral("IR_INTERESSADO")).setValue(codigo);
        registro.field(QStringLiteral("IN_CODIGO")).setValue(codigo);
        registro.field(QStringLiteral("IN_NOME")).setValue(escolhido.field(QStringLiteral("IN_NOME")).value());
    });
    DesfazerRecusa(ir, navegando, recusado);
    mostrarNomes();
}

// Brokers are not subject to the validity check, so the choice is written directly here, without
// the refusal steps of the other two lookups. A closed data set is turned away with a message,
// since there would be no row to write to.
void TFrm_Proposta::BtnCorretorClick()
{
    ds::DataSet &ir = m_dm.cds_ImovelPropostas;
    if (!ir.isActive()) {
        Dialogos::MessageDlg(QStringLiteral("Abra um registro antes de alterar os dados!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    const std::optional<CorretorEscolhido> escolhido = AbrirConsultaCorretores(this, nullptr, EdtCorretorNome->text());
    // A user whose US_CADIMOVEIS flag is "C" can open the list, but the choice is dropped, as is a
    // cancelled lookup or a broker without a code.
    if (!escolhido || DireitosUsuario::Flag(QStringLiteral("US_CADIMOVEIS")) == u"C" || !temValor(escolhido->codigo))
        return;
    // The data source does not start editing by itself, so a browsed row must be put in editing
    // before the fields are written. A row already in editing or insertion goes on as it is.
    if (ir.state() == DataSetState::Browse)
        ir.edit();
    ir.field(QStringLiteral("IR_CORRETOR")).setValue(escolhido->codigo);
    ir.field(QStringLiteral("CO_CODIGO")).setValue(escolhido->codigo);
    ir.field(QStringLiteral("CO_NOME")).setValue(escolhido->nome);
    mostrarNomes();
}

void TFrm_Proposta::BtnDocumentosClick()
{
    const ds::DataSet &ir = m_dm.cds_ImovelPropostas;
    // AtualizarTela enables the button for any open data set, even an empty one, so the missing
    // row has to be caught here.
    if (!ir.isActive() || ir.isEmpty()) {
        Dialogos::MessageDlg(QStringLiteral("Não existe nenhuma proposta selecionada!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    AbrirGeradorDoRegistro(this, m_dm.SQLConnect(),
                           {TipoDocumento, QStringLiteral("PROPOSTA"),
                            QStringLiteral("Não existe nenhum modelo de documento cadastrado para utilizar dados das propostas!"),
                            QStringLiteral("PROPOSTASDOCS"), QStringLiteral("PD_PROPOSTA")},
                           ir.field(QStringLiteral("IR_CODIGO")).value());
}

// Colours the count as a notice and neither cuts nor refuses any text: 255 characters still show
// in silver, 256 turn red. A line break counts as one character.
void TFrm_Proposta::contarCaracteres(QPlainTextEdit *memo, QLabel *contador)
{
    const qsizetype tamanho = memo->toPlainText().size();
    contador->setText(QStringLiteral("Caracteres: ") + QString::number(tamanho));
    contador->setStyleSheet(tamanho < 256 ? QStringLiteral("color: silver;") : QStringLiteral("color: red;"));
}

// Serves two groups of controls: the memos, whose counters follow the focus, and the validity
// boxes, whose related fields are worked out on leaving. The event is passed on in each case, so
// the controls keep their normal behaviour.
bool TFrm_Proposta::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == MemoProposta || objeto == MemoContraproposta) {
        QLabel *contador = objeto == MemoProposta ? LblCaracteresProposta : LblCaracteresContraproposta;
        if (evento->type() == QEvent::FocusIn) {
            // The count is brought up to date before the label appears.
            contarCaracteres(static_cast<QPlainTextEdit *>(objeto), contador);
            contador->show();
        } else if (evento->type() == QEvent::FocusOut) {
            contador->hide();
        }
        return QWidget::eventFilter(objeto, evento);
    }
    // Only leaving a box during editing runs the rules; passing through the boxes of a browsed
    // proposal must not change it.
    if (evento->type() != QEvent::FocusOut || !editando())
        return QWidget::eventFilter(objeto, evento);
    // What was typed reaches the field first; a refused text is left to the
    // box's own handling.
    if (auto *ligacao = objeto->findChild<ds::FieldBinding *>()) {
        try {
            ligacao->gravar();
        } catch (...) {
            // After a refusal the field still holds its earlier value, so the rules are skipped
            // and do not work from a date or number the user has just replaced.
            return QWidget::eventFilter(objeto, evento);
        }
    }
    ds::DataSet &d = m_dm.cds_ImovelPropostas;
    // The box that was left decides which block is worked on, so the offer and the counter-offer
    // never affect each other's dates.
    const bool contra = objeto == EdtDataContraproposta || objeto == EdtDiasContraproposta || objeto == EdtAteContraproposta;
    const BlocoProposta &bloco = contra ? BlocoContraproposta : BlocoOferta;
    // The box also decides which rule runs: the last day leads when it was the one left, and the
    // days lead after a change to the date or to the days themselves.
    if (objeto == EdtAteProposta || objeto == EdtAteContraproposta)
        ValidadePelaData(d, bloco);
    else
        ValidadePelosDias(d, bloco);
    return QWidget::eventFilter(objeto, evento);
}

// Only a plain Escape closes the form; with Shift or another modifier it is handled like any other
// key. click() does nothing on a disabled button, and this one is disabled during editing, so
// close() is then called directly and closeEvent asks the user.
void TFrm_Proposta::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() != Qt::Key_Escape || evento->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(evento);
        return;
    }
    if (BtnFechar->isEnabled())
        BtnFechar->click();
    else
        close();
}

// The button, Escape and the window's own close control all end here, so the question about
// unsaved data is asked in one place. Any answer but yes keeps the window open and the editing
// untouched.
void TFrm_Proposta::closeEvent(QCloseEvent *evento)
{
    if (editando()) {
        if (Dialogos::MessageDlg(QStringLiteral("A proposta está em edição ou inclusão. Deseja fechar assim mesmo e cancelar este registro?"),
                                 Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
            != Dialogos::Sim) {
            evento->ignore();
            return;
        }
        // The data set belongs to the data module and outlives this window, so the editing is
        // cancelled here; otherwise the row would still be in editing for whoever uses the data
        // set next.
        m_dm.cds_ImovelPropostas.cancel();
    }
    QWidget::closeEvent(evento);
}
