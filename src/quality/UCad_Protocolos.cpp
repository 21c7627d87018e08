/*
 * Runs the protocols window: a searchable list, a record page with a sender and a recipient block,
 * and a panel of events such as closing and printing. Bound controls write to the fields of one
 * shared dataset, and the DataSource signals make marcarImobiliaria, atualizarEventos and
 * mostrarTipos rebuild what is shown from the current record. Saving goes from btnGravarClick
 * through the beforePost checks to the database, and then reabrirEm reads the list again.
 * FormCreate has to keep the base statement in m_sqlBase before the first search, since each
 * search starts from it. The last search stays in m_pesquisa, which the printing of the filtered
 * protocols uses again.
 */
#include "quality/UCad_Protocolos.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AbrirRegistro.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ConsultaInteressados.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/PassosCadastro.h"
#include "common/library/Instalacao.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "quality/RegrasProtocolos.h"
#include "quality/CaixasTexto.h"
#include "quality/UFiltroProtocolos.h"
#include "quality/URelProtocolosFicha.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>

using ds::DataSetState;

namespace {

// The position in this list is also the id of the radio button and the index of the tab, and for
// the first three the row in Registros. "F" is 1: second radio, second tab, suppliers' registry. A
// change of order here has to be made in all of them.
const QStringList Tipos = {QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("I"), QStringLiteral("O")};
// The last kind has no registry behind it, so loops that stop before it reach just the kinds that
// have a look-up and a registry window.
constexpr int Outro = 3;

// One side's columns and the captions of its look-up.
struct ColunasParte
{
    const char *tipo, *codigo, *nome, *fone, *email;
    const char *prefixo;  // of the controls' names
    // The only text here with accents: it is read with fromUtf8, while the column names and the
    // prefix go through fromLatin1.
    const char *consulta;
};
const ColunasParte ColRemetente{"PR_TIPOREMETENTE", "PR_REMETENTE", "PR_NOMEREMETENTE", "PR_REMETENTEFONE", "PR_REMETENTEEMAIL",
                                "Rem", "Remetente - Consulta"};
const ColunasParte ColDestinatario{"PR_TIPODESTINATARIO", "PR_DESTINATARIO", "PR_NOMEDESTINATARIO", "PR_DESTINATARIOFONE",
                                   "PR_DESTINATARIOEMAIL", "Dest", "Destinatário - Consulta"};

// A registry a party's code belongs to, by kind: its columns and window.
struct RegistroParte
{
    const char *codigo, *nome, *email, *celular, *fone;
    const char *janela;
};
// Indexed by kind, 0 to 2. There is no row for Outro, so a caller must never come here with 3.
const RegistroParte Registros[] = {
    {"CL_CODIGO", "CL_NOME", "CL_EMAIL", "CL_CELULAR", "CL_FONERES", "TFrm_Cad_Clientes"},
    {"FO_CODIGO", "FO_NOME", "FO_EMAIL", "FO_CELULAR", "FO_FONE", "TFrm_Cad_Fornecedores"},
    {"IN_CODIGO", "IN_NOME", "IN_EMAIL", "IN_CELULAR", "IN_FONE", "TFrm_Cad_Interessados"},
};

// A column the dataset does not have reads as empty text, so callers can compare the result
// without checking for the field first.
QString Ler(const ds::DataSet &d, const char *campo)
{
    const ds::Field *f = d.findField(QString::fromLatin1(campo));
    return f ? f->asString() : QString();
}

} // namespace

TFrm_Cad_Protocolos::TFrm_Cad_Protocolos(QWidget *owner, TDM &dm)
    : TFrm_Cad_Pai(owner, CreateQuery(dm.cds_protocolos.dst()), dm.cds_protocolos, QStringLiteral("Frm_Cad_Protocolos"))
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("PROTOCOLOS - Cadastro"));
    LblTitulo->setText(QStringLiteral("Geração De Protocolos"));
    // The order matters: montarEventos looks for the scrolling body that montarCadastro creates
    // and replaces the last item of its layout.
    montarConsulta();
    montarCadastro();
    montarEventos();
    // A long refusal on the status line is cut there; it never widens the
    // window nor squeezes the search box.
    StsBr1->setSizePolicy(QSizePolicy::Ignored, StsBr1->sizePolicy().verticalPolicy());
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(DtSrc, sinal, this, [this] {
            // The mark has to be worked out first, because mostrarTipos reads the agency check
            // boxes to decide which controls are locked.
            marcarImobiliaria();
            atualizarEventos();
            mostrarTipos();
        });
    // Another record: the group box's mark was the last one's.
    connect(DtSrc, &ds::DataSource::scrolled, this, [this] { MarcarCaixa(EdtGrupo, {}); });
    // The agency mark is left out here on purpose of order: imobiliariaClicada may put the record
    // in edit before the agency's name is in its fields, and working the mark out from the record
    // at that moment would undo the user's tick.
    connect(DtSrc, &ds::DataSource::stateChanged, this, [this] {
        atualizarEventos();
        mostrarTipos();
    });
    // Only a notice that names no single field refreshes the page. Changes to one field are left
    // to the click handlers, so typing in a box does not recalculate the agency mark at each
    // change.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this](ds::Field *f) {
        if (!f) {
            marcarImobiliaria();
            atualizarEventos();
            mostrarTipos();
        }
    });
    // The checks run on every post of a protocol, after the typed text
    // reached its fields: nothing incomplete reaches the database.
    m_antesDeGravar = protocolos().beforePost;
    protocolos().beforePost = [this](ds::DataSet &d) {
        // An empty text means nothing is missing; otherwise the text is the message to show, and
        // Abort stops the post.
        if (const QString falta = protocolos::FaltaParaGravar(d); !falta.isEmpty()) {
            Dialogos::MessageBox(falta, QStringLiteral("Gravar PROTOCOLO"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
            Abort();
        }
        // The table's key would refuse it: nothing is written, nothing typed is lost.
        if (const QString grupo = GrupoProtocoloInexistente(protocolos().dst().database(), d.field(QStringLiteral("PR_GRUPO")).value());
            !grupo.isEmpty()) {
            Dialogos::MessageBox(grupo, QStringLiteral("Gravar PROTOCOLO"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
            focarGrupo();
            Abort();
        }
        // The handler that was there before this window runs last, and just for a protocol that
        // passed both checks above.
        if (m_antesDeGravar)
            m_antesDeGravar(d);
    };
    // Each dimension takes the larger value: a minimum hint of 1100 x 600 opens the window at 1100
    // x 660.
    const QSize tamanho = minimumSizeHint().expandedTo(QSize(1000, 660));
    resize(tamanho);
    // In the main window's area too, where it would open at its frame's.
    definirTamanhoInicial(tamanho);
}

TFrm_Cad_Protocolos::~TFrm_Cad_Protocolos()
{
    // The dataset belongs to the data module, not to this window, and the handler set in the
    // constructor captures this. Without giving the old one back, a later post would call into a
    // destroyed window.
    protocolos().beforePost = m_antesDeGravar;
}

Cadeia &TFrm_Cad_Protocolos::protocolos() const
{
    return m_dm.cds_protocolos;
}

// The value comes trimmed, and empty when the column is not there. Callers that need a number get
// 0 from toInt in that case.
QString TFrm_Cad_Protocolos::configuracao(const char *campo) const
{
    return Ler(m_dm.cds_configuracoes, campo).trimmed();
}

// ---- layout ----

void TFrm_Cad_Protocolos::montarConsulta()
{
    EdtDataIni = EditData(this, QStringLiteral("!99/99/9900;1;_"));
    EdtDataIni->setObjectName(QStringLiteral("EdtDataIni"));
    EdtDataFim = EditData(this, QStringLiteral("!99/99/9900;1;_"));
    EdtDataFim->setObjectName(QStringLiteral("EdtDataFim"));
    if (auto *rodape = qobject_cast<QBoxLayout *>(EdtPesquisa->parentWidget()->layout())) {
        // Inserting the first label at the search box's own position pushes the box one place on,
        // and the bare ++i steps over it. With the box at 0 the row becomes label 0, box 1, label
        // 2, first date 3, label 4, last date 5.
        int i = rodape->indexOf(EdtPesquisa);
        rodape->insertWidget(i++, new QLabel(QStringLiteral("Protocolo"), EdtPesquisa->parentWidget()));
        ++i;
        rodape->insertWidget(i++, new QLabel(QStringLiteral("Emissão de"), EdtPesquisa->parentWidget()));
        rodape->insertWidget(i++, EdtDataIni);
        rodape->insertWidget(i++, new QLabel(QStringLiteral("até"), EdtPesquisa->parentWidget()));
        rodape->insertWidget(i++, EdtDataFim);
    }
    for (QLineEdit *e : {EdtDataIni, EdtDataFim}) {
        // Enter in either date presses the search button, so both ways of searching run the same
        // code.
        connect(e, &QLineEdit::returnPressed, BtnExecutaPesquisa, &QPushButton::click);
        ConferirAoSair(e, [this, e] { conferirDataDoPeriodo(e); });
        SelecionarAoFocar(e);
    }
    DBGridLista->setMultiSelect(true);
    DBGridLista->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
        // The colour comes from the row being drawn, not from the current record, so each closed
        // protocol in the list shows in red.
        if (Ler(d, "PR_SITUACAO") == protocolos::Fechado) {
            estilo.fundo = QBrush(Qt::red);
            estilo.texto = Qt::white;
        }
    };
}

TFrm_Cad_Protocolos::Bloco TFrm_Cad_Protocolos::montarBloco(const QString &titulo, bool remetente)
{
    // Both parties are built by the same code and differ just in the columns and the prefix chosen
    // here. The prefix keeps the object names apart: the client tab's name box is EdtRemNomeC on
    // one side and EdtDestNomeC on the other.
    const ColunasParte &c = remetente ? ColRemetente : ColDestinatario;
    const QString prefixo = QString::fromLatin1(c.prefixo);
    Bloco b;
    b.grupo = new QGroupBox(titulo, TSCadastro);
    b.grupo->setObjectName(QStringLiteral("Gb") + prefixo);
    auto *v = new QVBoxLayout(b.grupo);
    auto *linha = new QHBoxLayout;
    b.tipos = new QButtonGroup(b.grupo);
    const QStringList nomes = {QStringLiteral("Cliente"), QStringLiteral("Fornecedor"), QStringLiteral("Interessado"),
                               QStringLiteral("Outro")};
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(nomes[i], b.grupo);
        r->setObjectName(QStringLiteral("Rb%1%2").arg(prefixo, nomes[i]));
        b.tipos->addButton(r, i);
        linha->addWidget(r);
    }
    // Tipos gives the stored letter for each button in id order, so the ids given in the loop
    // above must follow that list.
    ds::FieldBinding::ligar(b.tipos, DtSrc, QString::fromLatin1(c.tipo), Tipos);
    b.imobiliaria = new QCheckBox(QStringLiteral("Imobiliária"), b.grupo);
    b.imobiliaria->setObjectName(QStringLiteral("Cb%1Imobiliaria").arg(prefixo));
    linha->addStretch();
    linha->addWidget(b.imobiliaria);
    v->addLayout(linha);
    b.abas = new QTabWidget(b.grupo);
    b.abas->setObjectName(QStringLiteral("Pc") + prefixo);
    v->addWidget(b.abas);
    for (int i = 0; i < 4; ++i) {
        Bloco::Aba &a = b.aba[size_t(i)];
        a.pagina = new QWidget;
        a.pagina->setObjectName(QStringLiteral("Ts%1%2").arg(prefixo, nomes[i]));
        auto *f = new QGridLayout(a.pagina);
        // The four tabs have boxes of their own but bind them to the same columns of the party.
        // Changing the kind therefore shows the same name, phone and e-mail on another tab;
        // nothing has to be copied between them.
        const auto edit = [&](const char *campo, const QString &nome) {
            auto *e = new QLineEdit(a.pagina);
            e->setObjectName(QStringLiteral("Edt%1%2%3").arg(prefixo, nome, Tipos[i]));
            ds::FieldBinding::ligar(e, DtSrc, QString::fromLatin1(campo));
            return e;
        };
        a.nome = edit(c.nome, QStringLiteral("Nome"));
        a.fone = edit(c.fone, QStringLiteral("Fone"));
        a.email = edit(c.email, QStringLiteral("Email"));
        f->addWidget(new QLabel(QStringLiteral("Nome"), a.pagina), 0, 0);
        f->addWidget(a.nome, 0, 1, 1, 3);
        // Outro gets no look-up or registry button, so these two pointers are not set for it.
        // montarCadastro connects them in a loop that stops before Outro for the same reason.
        if (i != Outro) {
            a.consulta = new QPushButton(QStringLiteral("..."), a.pagina);
            a.consulta->setObjectName(QStringLiteral("BtnConsulta%1%2").arg(prefixo, Tipos[i]));
            a.consulta->setFixedWidth(30);
            // Without focus of its own, the button can be clicked while the cursor stays in the
            // box being filled.
            a.consulta->setFocusPolicy(Qt::NoFocus);
            a.cadastro = new QPushButton(QStringLiteral("Cadastro"), a.pagina);
            a.cadastro->setObjectName(QStringLiteral("BtnCadastro%1%2").arg(prefixo, Tipos[i]));
            a.cadastro->setToolTip(QStringLiteral("Consultar Proprietário"));
            a.cadastro->setFocusPolicy(Qt::NoFocus);
            f->addWidget(a.consulta, 0, 4);
            f->addWidget(a.cadastro, 0, 5);
        }
        f->addWidget(new QLabel(QStringLiteral("Fone"), a.pagina), 1, 0);
        f->addWidget(a.fone, 1, 1);
        f->addWidget(new QLabel(QStringLiteral("E-mail"), a.pagina), 1, 2);
        f->addWidget(a.email, 1, 3, 1, 3);
        b.abas->addTab(a.pagina, nomes[i]);
    }
    return b;
}

void TFrm_Cad_Protocolos::montarCadastro()
{
    // The record page scrolls when the area is lower than its controls need.
    auto *principal = new QHBoxLayout(CorpoRolavel(TSCadastro, "RolagemCadastro"));
    auto *v = new QVBoxLayout;
    principal->addLayout(v, 1);

    auto *topo = new QGridLayout;
    EdtGrupo = new QLineEdit(TSCadastro);
    EdtGrupo->setObjectName(QStringLiteral("EdtGrupo"));
    EdtGrupo->setFixedWidth(70);
    // A code no group can have (past 32 bits) is told as an unknown group is.
    ds::FieldBinding::ligar(EdtGrupo, DtSrc, QStringLiteral("PR_GRUPO"))->avisarRecusaCom([this](const QString &mensagem) {
        marcar(EdtGrupo, mensagem);
    });
    // Not bound to a column. conferirGrupo and consultarGrupo fill it, btnIncluirClick clears it,
    // and its text is also what the group look-up searches for.
    EdtGrupoDescricao = new QLineEdit(TSCadastro);
    EdtGrupoDescricao->setObjectName(QStringLiteral("EdtGrupoDescricao"));
    BtnGrupo = new QPushButton(QStringLiteral("..."), TSCadastro);
    BtnGrupo->setObjectName(QStringLiteral("BtnGrupo"));
    BtnGrupo->setFixedWidth(30);
    // A click here does not take the focus from EdtGrupo, so opening the look-up does not first
    // run the check made on leaving that box.
    BtnGrupo->setFocusPolicy(Qt::NoFocus);
    connect(BtnGrupo, &QPushButton::clicked, this, [this] { consultarGrupo(); });
    ConferirAoSair(EdtGrupo, [this] { conferirGrupo(); });
    LigarTeclasConsulta({EdtGrupo, EdtGrupoDescricao}, {EdtGrupoDescricao}, [this] { consultarGrupo(); });
    auto *grupo = new QHBoxLayout;
    grupo->addWidget(EdtGrupo);
    grupo->addWidget(EdtGrupoDescricao, 1);
    grupo->addWidget(BtnGrupo);
    topo->addWidget(new QLabel(QStringLiteral("Grupo"), TSCadastro), 0, 0);
    topo->addLayout(grupo, 0, 1, 1, 5);

    EdtDescricao = new QLineEdit(TSCadastro);
    EdtDescricao->setObjectName(QStringLiteral("EdtDescricao"));
    ds::FieldBinding::ligar(EdtDescricao, DtSrc, QStringLiteral("PR_DESCRICAO"));
    topo->addWidget(new QLabel(QStringLiteral("Descrição"), TSCadastro), 1, 0);
    topo->addWidget(EdtDescricao, 1, 1, 1, 5);

    DBTCodigo = new QLabel(TSCadastro);
    DBTCodigo->setObjectName(QStringLiteral("DBTCodigo"));
    ds::FieldBinding::ligar(DBTCodigo, DtSrc, QStringLiteral("PR_CODIGO"));
    EdtData = new QLineEdit(TSCadastro);
    EdtData->setObjectName(QStringLiteral("EdtData"));
    EdtData->setFixedWidth(100);
    ds::FieldBinding::ligar(EdtData, DtSrc, QStringLiteral("PR_DATA"));
    DBTSituacao = new QLabel(TSCadastro);
    DBTSituacao->setObjectName(QStringLiteral("DBTSituacao"));
    ds::FieldBinding::ligar(DBTSituacao, DtSrc, QStringLiteral("PR_SITUACAO"));
    topo->addWidget(new QLabel(QStringLiteral("Protocolo"), TSCadastro), 2, 0);
    topo->addWidget(DBTCodigo, 2, 1);
    topo->addWidget(new QLabel(QStringLiteral("Data"), TSCadastro), 2, 2);
    topo->addWidget(EdtData, 2, 3);
    topo->addWidget(new QLabel(QStringLiteral("Situação"), TSCadastro), 2, 4);
    topo->addWidget(DBTSituacao, 2, 5);

    auto *tipo = new QGroupBox(QStringLiteral("Protocolo de"), TSCadastro);
    tipo->setObjectName(QStringLiteral("RGTipo"));
    auto *linhaTipo = new QHBoxLayout(tipo);
    RGTipo = new QButtonGroup(tipo);
    const QString itens[] = {QStringLiteral("Entrada"), QStringLiteral("Saida")};
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(itens[i], tipo);
        r->setObjectName(QStringLiteral("Rb") + itens[i]);
        RGTipo->addButton(r, i);
        linhaTipo->addWidget(r);
    }
    // The values follow the ids given above: 0 is stored as Entrada and 1 as Saida.
    ds::FieldBinding::ligar(RGTipo, DtSrc, QStringLiteral("PR_TIPO"), {protocolos::Entrada, protocolos::Saida});
    // idClicked comes from a click and not from a button checked by code. Showing another record
    // therefore does not run tipoMudou, which would write the agency's data over that record.
    connect(RGTipo, &QButtonGroup::idClicked, this, [this] { tipoMudou(); });
    v->addLayout(topo);
    v->addWidget(tipo);

    Remetente = montarBloco(QStringLiteral("Dados do Remetente"), true);
    Destinatario = montarBloco(QStringLiteral("Dados do Destinatário"), false);
    auto *partes = new QHBoxLayout;
    partes->addWidget(Remetente.grupo);
    partes->addWidget(Destinatario.grupo);
    v->addLayout(partes);
    // The handlers keep the address of the two member blocks, and mostrarTipos, consultarParte and
    // abrirCadastroParte tell the sides apart by comparing that address. The blocks must be passed
    // by reference: a copy of Remetente would be taken for the recipient.
    for (Bloco *b : {&Remetente, &Destinatario}) {
        connect(b->tipos, &QButtonGroup::idClicked, this, [this, b] { tipoParteMudou(*b); });
        connect(b->imobiliaria, &QCheckBox::clicked, this, [this, b] { imobiliariaClicada(*b); });
        for (int i = 0; i < Outro; ++i) {
            connect(b->aba[size_t(i)].consulta, &QPushButton::clicked, this, [this, b, i] { consultarParte(*b, i); });
            connect(b->aba[size_t(i)].cadastro, &QPushButton::clicked, this, [this, b, i] { abrirCadastroParte(*b, i); });
        }
    }

    MemoObservacao = new QPlainTextEdit(TSCadastro);
    MemoObservacao->setObjectName(QStringLiteral("MemoObservacao"));
    ds::FieldBinding::ligar(MemoObservacao, DtSrc, QStringLiteral("PR_OBSERVACAO"));
    v->addWidget(new QLabel(QStringLiteral("Observações:"), TSCadastro));
    v->addWidget(MemoObservacao, 1);
    DBTUsuario = new QLabel(TSCadastro);
    DBTUsuario->setObjectName(QStringLiteral("DBTUsuario"));
    ds::FieldBinding::ligar(DBTUsuario, DtSrc, QStringLiteral("US_USUARIO"));
    auto *usuario = new QHBoxLayout;
    usuario->addWidget(new QLabel(QStringLiteral("Usuário"), TSCadastro));
    usuario->addWidget(DBTUsuario, 1);
    v->addLayout(usuario);
    // This has to stay the last item of the layout, because montarEventos takes whatever is last
    // there and deletes its widget.
    principal->addWidget(new QWidget(TSCadastro));  // the events panel goes here
}

void TFrm_Cad_Protocolos::montarEventos()
{
    auto *painel = new QGroupBox(QStringLiteral("EVENTOS"), TSCadastro);
    painel->setObjectName(QStringLiteral("PnEventos"));
    auto *v = new QVBoxLayout(painel);
    const auto botao = [&](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, painel);
        b->setObjectName(QString::fromLatin1(nome));
        v->addWidget(b);
        return b;
    };
    BtnFecharProt = botao("BtnFecharProt", QStringLiteral("Fechar Prot"));
    BtnFicha = botao("BtnFicha", QStringLiteral("Ficha"));
    BtnFechamento = botao("BtnFechamento", QStringLiteral("Fechamento"));
    BtnAndamento = botao("BtnAndamento", QStringLiteral("Andamento"));
    BtnDocumentos = botao("BtnDocumentos", QStringLiteral("Documentos"));
    BtnRelatorios = botao("BtnRelatorios", QStringLiteral("Relatórios"));
    v->addStretch();
    for (QPushButton *b : {BtnAndamento, BtnDocumentos})
        b->hide();
    // The scroll area is found by the name montarCadastro gave to CorpoRolavel. The two texts must
    // match, as the result is used without a check for null.
    auto *principal = qobject_cast<QHBoxLayout *>(TSCadastro->findChild<QScrollArea *>(QStringLiteral("RolagemCadastro"))->widget()->layout());
    // takeAt takes the item out of the layout without destroying anything, so the placeholder
    // widget and its layout item are both deleted by hand before the panel takes their place.
    QLayoutItem *lugar = principal->takeAt(principal->count() - 1);
    delete lugar->widget();
    delete lugar;
    principal->addWidget(painel);
    // Wraps a step for use as a click handler: a std::exception becomes an error message instead
    // of leaving through Qt's event loop, and the event buttons are refreshed whether the step
    // worked or failed.
    const auto seguro = [this](void (TFrm_Cad_Protocolos::*passo)()) {
        return [this, passo] {
            try {
                (this->*passo)();
            } catch (const std::exception &e) {
                Dialogos::MessageDlg(QString::fromUtf8(e.what()), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            }
            atualizarEventos();
        };
    };
    connect(BtnFecharProt, &QPushButton::clicked, this, seguro(&TFrm_Cad_Protocolos::FecharProtClick));
    connect(BtnFicha, &QPushButton::clicked, this, [this] { imprimirFicha(false); });
    connect(BtnFechamento, &QPushButton::clicked, this, [this] { imprimirFicha(true); });
    connect(BtnRelatorios, &QPushButton::clicked, this, seguro(&TFrm_Cad_Protocolos::BtnRelatoriosClick));
}

void TFrm_Cad_Protocolos::conferirDataDoPeriodo(QLineEdit *caixa)
{
    const QString texto = caixa->text();
    // A blank date is accepted, as it leaves that end of the period open to the search's own
    // rules. A wrong one is just marked: the text stays as typed.
    const bool valida = protocolos::DataDoPeriodoEmBranco(texto) || protocolos::DataValidaDoPeriodo(texto);
    marcar(caixa, valida ? QString() : QStringLiteral("Data inválida, proceda a correção."));
}

void TFrm_Cad_Protocolos::marcar(QLineEdit *caixa, const QString &motivo)
{
    // The tooltip tells whether the box was already marked, so it is read before MarcarCaixa can
    // change it. The status line is cleared only for a box that had a mark; otherwise leaving a
    // correct box would wipe an unrelated text such as the record count.
    const bool marcada = !caixa->toolTip().isEmpty();
    MarcarCaixa(caixa, motivo);
    if (!motivo.isEmpty())
        StsBr1->setText(motivo);
    else if (marcada)
        StsBr1->clear();
}

// ---- opening and search ----

void TFrm_Cad_Protocolos::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    // Taken before the first search puts its condition on the query. Taken later, that condition
    // would stay in each search that follows.
    m_sqlBase = protocolos().dst().sql();
    protocolos().setIndexFieldNames(QStringLiteral("PR_CODIGO"));
    const QDate hoje = Relogio::Hoje();
    // The setting is the number of days to go back: with 30 the period runs from thirty days ago
    // until today. A missing or non-numeric setting counts as 0, and both dates are then today.
    EdtDataIni->setText(hoje.addDays(-configuracao("CF_DIAATRASOPROTOCOLOS").toInt()).toString(QStringLiteral("dd/MM/yyyy")));
    EdtDataFim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    // A window opened blank does not search, so the two calls below are what give its buttons and
    // tabs their first state.
    if (!controle().emBranco())
        BtnExecutaPesquisaClick();
    atualizarEventos();
    mostrarTipos();
}

// The opening search has already put its condition on the query: removing
// the filter must come back to the protocols' own statement.
void TFrm_Cad_Protocolos::FormShow()
{
    TFrm_Cad_Pai::FormShow();
    controle().SQLOriginal = m_sqlBase;
}

void TFrm_Cad_Protocolos::BtnExecutaPesquisaClick()
{
    PageControl1->setCurrentWidget(TSConsulta);
    Cadeia &c = protocolos();
    bool filtrada = true;
    try {
        // Kept in the member because imprimirFicha uses the same condition and parameters to print
        // the filtered protocols. A failure leaves it empty, to match the whole table that is then
        // listed.
        m_pesquisa = protocolos::MontarPesquisa(EdtPesquisa->text(), EdtDataIni->text(), EdtDataFim->text());
    } catch (const std::exception &erro) {
        // Told before anything is opened: the whole table is listed after it.
        Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        m_pesquisa = {};
        filtrada = false;
    }
    // Built from the base statement, not from the one in use, so conditions of successive searches
    // do not pile up.
    AplicarPesquisaRapida(*this, c, m_sqlBase, m_pesquisa);
    // Done after the search is applied and before the filter panel's visibility is set: with the
    // whole table listed, neither the filter flag nor its caption may remain.
    if (!filtrada) {
        controle().filtroAtivo = false;
        controle().lblFiltro.clear();
    }
    pnFiltro->setVisible(controle().filtroAtivo);
    aplicarColunas();
    AtualizarBotoes();
    StsBr1->setText(controle().TotalRegistros());
}

void TFrm_Cad_Protocolos::aplicarColunas()
{
    Cadeia &c = protocolos();
    // The captions are set on the fields of the open dataset, so there is nothing to do while it
    // is closed.
    if (!c.isActive())
        return;
    // These are the columns the list is asked to show, in this order. A name the dataset lacks
    // gets no caption but is still passed on.
    const std::pair<const char *, const char *> colunas[] = {
        {"PR_CODIGO", "Protocolo"},       {"PR_SITUACAO", "Situação"},        {"PR_TIPO", "Tipo"},
        {"PR_DATA", "Data"},              {"PR_NOMEREMETENTE", "Remetente"},  {"PR_NOMEDESTINATARIO", "Destinatário"},
        {"PR_DESCRICAO", "Descrição"},    {"US_USUARIO", "Usuário"},          {"PR_GRUPO", "Grupo"},
        {"PR_OBSERVACAO", "Observações"},
    };
    QStringList nomes;
    for (const auto &[campo, titulo] : colunas) {
        if (ds::Field *f = c.findField(QString::fromLatin1(campo)))
            f->setDisplayLabel(QString::fromUtf8(titulo));
        nomes << QString::fromLatin1(campo);
    }
    MostrarSoColunas(nomes);
}

// ---- new record and save ----

void TFrm_Cad_Protocolos::btnIncluirClick()
{
    Cadeia &c = protocolos();
    if (!controle().podeAlterar())
        return;
    TFrm_Cad_Pai::btnIncluirClick();
    // In a blank window the new record is started here, after opening the dataset if it is still
    // closed.
    if (controle().emBranco()) {
        if (!c.isActive())
            c.open();
        c.append();
    }
    // If the insert did not take place, going on would write the defaults below over the protocol
    // that is current.
    if (c.state() != DataSetState::Insert)
        return;
    PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), true);
    PageControl1->setCurrentWidget(TSCadastro);
    const auto definir = [&c](const char *campo, const QVariant &valor) { c.field(QString::fromLatin1(campo)).setValue(valor); };
    // The number is provisional: btnGravarClick asks for the next one again just before posting.
    definir("PR_CODIGO", protocolos::ProximoCodigo(c.dst().database()));
    definir("PR_SITUACAO", protocolos::Aberto);
    definir("PR_TIPO", protocolos::Entrada);
    // A new protocol is an incoming one, so the sender starts as a client and the recipient as
    // "O", the kind under which the agency is recognised.
    definir("PR_TIPOREMETENTE", QStringLiteral("C"));
    definir("PR_TIPODESTINATARIO", QStringLiteral("O"));
    aplicarImobiliaria();
    definir("PR_NOMEREMETENTE", QString());
    const QString usuario = Instalacao::CampoUsuarioLogado(QStringLiteral("US_CODIGO"));
    // An unknown user is stored as null. Converting the empty text would give 0, which would look
    // like a real code.
    definir("PR_USUARIO", usuario.isEmpty() ? QVariant() : QVariant(usuario.toInt()));
    definir("US_USUARIO", Instalacao::LoginUsuarioLogado());
    definir("PR_DATA", Relogio::Hoje());
    EdtGrupoDescricao->clear();
    // Ticking by code does not emit clicked, so imobiliariaClicada does not run. The tick has to
    // come before mostrarTipos, which reads it to lock the recipient's kind and its page.
    Destinatario.imobiliaria->setChecked(true);
    mostrarTipos();
    atualizarEventos();
    aplicarColunas();
    EdtDescricao->setFocus();
    AtualizarBotoes();
}

void TFrm_Cad_Protocolos::btnGravarClick()
{
    Cadeia &c = protocolos();
    if (!EmEdicao(c) || !controle().podeAlterar())
        return;
    // Another workstation may have taken the number shown since.
    if (c.state() == DataSetState::Insert)
        c.field(QStringLiteral("PR_CODIGO")).setValue(protocolos::ProximoCodigo(c.dst().database()));
    // Read after the renumbering above, so that reabrirEm looks for the number that was really
    // saved.
    const int codigo = c.field(QStringLiteral("PR_CODIGO")).asInteger();
    c.post();
    // Two kinds of failure meet here: the post did not bring the dataset back to Browse, or there
    // were pending changes and applyUpdates reported errors. With no pending changes the database
    // is not called at all.
    if (c.state() != DataSetState::Browse || (c.changeCount() > 0 && c.applyUpdates(0) > 0)) {
        // The refused protocol comes back as typed, a new one still new.
        if (c.state() == DataSetState::Browse && c.changeCount() > 0)
            c.reeditarAlteracao();
        // A group deleted meanwhile: the data module has told it.
        if (!GrupoProtocoloInexistente(c.dst().database(), c.field(QStringLiteral("PR_GRUPO")).value()).isEmpty()) {
            focarGrupo();
            return;
        }
        Dialogos::MessageBox(QStringLiteral("Não Foi Possível Completar o Cadastro, Verifique os dados informados e tente novamente!"),
                             QStringLiteral("Gravar PROTOCOLO"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    // Reached only after a successful save; the list is read again so that it shows what the
    // database now holds.
    reabrirEm(codigo);
}

// A new protocol copied from the current one: next number, open, today,
// the logged user.
void TFrm_Cad_Protocolos::BtnClonarClick()
{
    Cadeia &c = protocolos();
    // The edit test comes first, so no copy is attempted while a record is being changed. A
    // refused copy also ends here, before any field is overwritten.
    if (EmEdicao(c) || !controle().Clonar())
        return;
    // Only number, situation, date and user are replaced. The group, the description, the parties
    // and the rest stay as Clonar left them.
    const auto definir = [&c](const char *campo, const QVariant &valor) { c.field(QString::fromLatin1(campo)).setValue(valor); };
    definir("PR_CODIGO", protocolos::ProximoCodigo(c.dst().database()));
    definir("PR_SITUACAO", protocolos::Aberto);
    definir("PR_DATA", Relogio::Hoje());
    const QString usuario = Instalacao::CampoUsuarioLogado(QStringLiteral("US_CODIGO"));
    definir("PR_USUARIO", usuario.isEmpty() ? QVariant() : QVariant(usuario.toInt()));
    definir("US_USUARIO", Instalacao::LoginUsuarioLogado());
    PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), true);
    PageControl1->setCurrentWidget(TSCadastro);
    mostrarTipos();
    atualizarEventos();
    AtualizarBotoes();
}

void TFrm_Cad_Protocolos::reabrirEm(int codigo)
{
    Cadeia &c = protocolos();
    // Closing and opening runs the query again and loses the position, hence the locate. Its
    // result is not checked: a protocol outside the current search is not found in the list.
    c.close();
    c.open();
    c.locate(QStringLiteral("PR_CODIGO"), codigo);
    StsBr1->setText(controle().TotalRegistros());
}

// ---- parties ----

void TFrm_Cad_Protocolos::aplicarImobiliaria()
{
    Cadeia &c = protocolos();
    // An empty list in Browse has no record to fill. The state is part of the test because a first
    // protocol being inserted must still pass.
    if (!c.isActive() || (c.state() == DataSetState::Browse && c.isEmpty()))
        return;
    // A record that is just being viewed is put in edit first, so its fields can be written. One
    // already in edit or insert goes on as it is.
    if (c.state() == DataSetState::Browse)
        c.edit();
    protocolos::AplicarImobiliaria(c, {configuracao("CF_NOMEIMOB"), configuracao("CF_FONE")});
}

void TFrm_Cad_Protocolos::tipoMudou()
{
    // Outside an edit the type cannot be changed, so the parties are left alone.
    if (!EmEdicao(protocolos()))
        return;
    // The type is read from the record, not from the radio, so it relies on the binding having
    // stored the click. For Saida the agency is the sender; otherwise it is the recipient.
    const bool saida = Ler(protocolos(), "PR_TIPO") == protocolos::Saida;
    Bloco &agencia = saida ? Remetente : Destinatario;
    Bloco &outra = saida ? Destinatario : Remetente;
    // The ticks are set before mostrarTipos, which locks the side that is ticked. Setting them by
    // code does not call imobiliariaClicada, so the agency's data is written once, by the call
    // below.
    agencia.imobiliaria->setChecked(true);
    outra.imobiliaria->setChecked(false);
    aplicarImobiliaria();
    mostrarTipos();
}

void TFrm_Cad_Protocolos::tipoParteMudou(Bloco &)
{
    mostrarTipos();
}

void TFrm_Cad_Protocolos::imobiliariaClicada(Bloco &bloco)
{
    // Unticking writes nothing: the agency's name stays in the fields, and mostrarTipos just
    // unlocks the kind and the page so they can be changed. Ticking writes the agency's data
    // first.
    if (!bloco.imobiliaria->isChecked()) {
        mostrarTipos();
        return;
    }
    aplicarImobiliaria();
    mostrarTipos();
}

void TFrm_Cad_Protocolos::mostrarTipos()
{
    const Cadeia &c = protocolos();
    const bool saida = Ler(c, "PR_TIPO") == protocolos::Saida;
    for (Bloco *b : {&Remetente, &Destinatario}) {
        const bool ehRemetente = b == &Remetente;
        // An empty or unknown kind gives -1 from indexOf and is raised to 0, the client tab, so
        // one tab is always shown. "F" gives 1 and "O" gives 3.
        const int tipo = std::max<int>(0, int(Tipos.indexOf(Ler(c, ehRemetente ? "PR_TIPOREMETENTE" : "PR_TIPODESTINATARIO"))));
        for (int i = 0; i < 4; ++i)
            b->abas->setTabVisible(i, i == tipo);
        b->abas->setCurrentIndex(tipo);
        // The agency's box belongs to the agency's side of the type.
        const bool ladoDaAgencia = ehRemetente == saida;
        // Sender and Saida are both true, or recipient and Entrada both false, exactly when this
        // is the agency's side. The box of the other side is hidden and unticked, so a hidden tick
        // cannot keep that side locked.
        b->imobiliaria->setVisible(ladoDaAgencia);
        if (!ladoDaAgencia)
            b->imobiliaria->setChecked(false);
        // The agency is entered by name and not from a registry, so the box can be used only while
        // the kind is Outro.
        b->imobiliaria->setEnabled(tipo == Outro);
        const bool agencia = ladoDaAgencia && b->imobiliaria->isChecked();
        // With the agency ticked, neither the kind nor its name, phone and e-mail can be edited.
        // Unticking the box is the way to open them again.
        for (QAbstractButton *r : b->tipos->buttons())
            r->setEnabled(!agencia);
        b->aba[Outro].pagina->setEnabled(!agencia);
    }
}

void TFrm_Cad_Protocolos::marcarImobiliaria()
{
    const Cadeia &c = protocolos();
    const QString agencia = configuracao("CF_NOMEIMOB");
    const bool temRegistro = c.isActive() && !c.isEmpty();
    // The tick is not a column; it is worked out from the record. It needs the kind "O" and a name
    // equal to the configured one. The test for an empty agency name keeps a party without a name
    // from matching when nothing is configured.
    Remetente.imobiliaria->setChecked(temRegistro && Ler(c, "PR_TIPOREMETENTE") == Tipos[Outro] && !agencia.isEmpty()
                                      && Ler(c, "PR_NOMEREMETENTE") == agencia);
    Destinatario.imobiliaria->setChecked(temRegistro && Ler(c, "PR_TIPODESTINATARIO") == Tipos[Outro] && !agencia.isEmpty()
                                         && Ler(c, "PR_NOMEDESTINATARIO") == agencia);
}

void TFrm_Cad_Protocolos::consultarParte(Bloco &bloco, int tipo)
{
    const ColunasParte &col = &bloco == &Remetente ? ColRemetente : ColDestinatario;
    const RegistroParte &r = Registros[tipo];
    // Both structs are captured by copy. They hold pointers to literals, so the copies stay valid
    // however long the look-up keeps the function.
    const auto aplicar = [col, r](const ds::DataSet &escolhido, ds::DataSet &protocolo) {
        // The code is passed on as the value itself, keeping its type and a possible null, while
        // the other columns go through Ler as text.
        protocolo.field(QString::fromLatin1(col.codigo)).setValue(escolhido.field(QString::fromLatin1(r.codigo)).value());
        protocolo.field(QString::fromLatin1(col.nome)).setValue(Ler(escolhido, r.nome));
        protocolo.field(QString::fromLatin1(col.fone)).setValue(protocolos::FoneContato(Ler(escolhido, r.celular), Ler(escolhido, r.fone)));
        protocolo.field(QString::fromLatin1(col.email)).setValue(Ler(escolhido, r.email));
    };
    QLineEdit *nome = bloco.aba[size_t(tipo)].nome;
    // The interested parties have a look-up of their own. The two kinds left share the general one
    // and differ only in the list: 0 is clients, 1 is suppliers.
    if (tipo == 2) {
        AbrirConsultaInteressados(*this, *DtSrc, nome, aplicar);
        return;
    }
    Cadeia *lista = tipo == 0 ? DMSearch->cds_clientes : DMSearch->cds_fornecedores;
    AbrirConsultaCodigo(*this, *DtSrc, {QString::fromUtf8(col.consulta), lista, nome, aplicar});
}

// The registry of the tab's kind, on that block's code.
void TFrm_Cad_Protocolos::abrirCadastroParte(const Bloco &bloco, int tipo)
{
    const ColunasParte &col = &bloco == &Remetente ? ColRemetente : ColDestinatario;
    // The code comes from the record's field and not from the tab's boxes, since none of them
    // shows it.
    AbrirRegistroModal(this, QString::fromLatin1(Registros[tipo].janela), Ler(protocolos(), col.codigo));
}

// The group typed is shown by its description, or its box marked when there
// is no such group; the save refuses it then.
void TFrm_Cad_Protocolos::conferirGrupo()
{
    Cadeia &c = protocolos();
    // With no edit under way the group cannot have been changed, so no query is made.
    if (!EmEdicao(c))
        return;
    const ds::Field &campo = c.field(QStringLiteral("PR_GRUPO"));
    // A typed text the field refused keeps its mark.
    if (EdtGrupo->text().trimmed() != campo.asString())
        return;
    const QVariant grupo = campo.value();
    // No group typed is not an error at this point: a mark left from an earlier code is removed
    // and nothing is looked up.
    if (grupo.isNull()) {
        marcar(EdtGrupo, {});
        return;
    }
    const QString motivo = GrupoProtocoloInexistente(c.dst().database(), grupo);
    marcar(EdtGrupo, motivo);
    if (!motivo.isEmpty())
        return;
    SqlQuery q(c.dst().database());
    q.setSql(QStringLiteral("select GP_DESCRICAO from GRUPPROT where GP_CODIGO = :PGRUPO"));
    q.setParam(QStringLiteral("PGRUPO"), grupo);
    q.open();
    // With no row the description is emptied, so the text of the group shown before does not
    // remain beside another code.
    EdtGrupoDescricao->setText(q.eof() ? QString() : q.value(0).toString().trimmed());
}

void TFrm_Cad_Protocolos::focarGrupo()
{
    // The page is changed first so that the box is in view when it takes the focus. With its text
    // selected, typing replaces the refused code.
    PageControl1->setCurrentWidget(TSCadastro);
    EdtGrupo->setFocus();
    EdtGrupo->selectAll();
}

// Searches at once for the description box's text (empty: every group),
// the list's columns under their captions however often it is searched.
void TFrm_Cad_Protocolos::consultarGrupo()
{
    Cadeia &lista = *DMSearch->Cds_Procura_GrupProt;
    // exchange installs the captions' handler and returns the one it replaces in a single step.
    // The list is shared through DMSearch, so the old handler has to be given back.
    const auto aoAbrir = std::exchange(lista.afterOpen, [](ds::DataSet &grupos) {
        for (const auto &[campo, titulo] : {std::pair{"GP_CODIGO", "Código"}, std::pair{"GP_DESCRICAO", "Descrição"}})
            if (ds::Field *f = grupos.findField(QString::fromLatin1(campo)))
                f->setDisplayLabel(QString::fromUtf8(titulo));
    });
    // Restores the handler on every way out, an exception included. It holds a reference to
    // aoAbrir, which is declared earlier and therefore still exists when the guard runs.
    const auto restaura = qScopeGuard([&lista, &aoAbrir] { lista.afterOpen = aoAbrir; });
    ConsultaCodigo consulta{QStringLiteral("GRUPOS DE PROTOCOLOS - Consulta"), &lista, EdtGrupoDescricao,
                            [this](const ds::DataSet &grupo, ds::DataSet &protocolo) {
                                const QString descricao = Ler(grupo, "GP_DESCRICAO");
                                // Choosing a group also writes its description over the protocol's
                                // own. The box is set by hand because no field is bound to it.
                                protocolo.field(QStringLiteral("PR_GRUPO")).setValue(grupo.field(QStringLiteral("GP_CODIGO")).value());
                                protocolo.field(QStringLiteral("PR_DESCRICAO")).setValue(descricao);
                                EdtGrupoDescricao->setText(descricao);
                            }};
    // An empty description box lists every group from the start.
    if (EdtGrupoDescricao->text().isEmpty() && protocolos().isActive()) {
        // The list may still be open from an earlier look-up; closing it lets the open below run
        // with the new parameter.
        lista.close();
        // The empty text, never null: CONTAINING null finds nothing.
        lista.setParam(QStringLiteral("PGP_DESCRICAO"), QStringLiteral(""));
        lista.open();
    }
    AbrirConsultaCodigo(*this, *DtSrc, consulta);
}

// ---- events ----

void TFrm_Cad_Protocolos::atualizarEventos()
{
    const Cadeia &c = protocolos();
    const bool temRegistro = c.isActive() && !c.isEmpty();
    const QString situacao = temRegistro ? Ler(c, "PR_SITUACAO") : QString();
    // The button switches between the two actions: any situation other than Aberto offers to open
    // the protocol again. Without a record it keeps the closing caption and is disabled.
    BtnFecharProt->setText(temRegistro && situacao != protocolos::Aberto ? QStringLiteral("Abrir Prot") : QStringLiteral("Fechar Prot"));
    // A protocol still being inserted has no row yet, and FecharProtClick changes the situation by
    // code in the database.
    BtnFecharProt->setEnabled(temRegistro && c.state() != DataSetState::Insert);
    BtnFechamento->setVisible(situacao == protocolos::Fechado);
    // Printing selects the protocols by a condition and not from the boxes on the page, so it
    // waits until the edit is over.
    BtnFicha->setEnabled(temRegistro && !EmEdicao(c));
    BtnFechamento->setEnabled(!EmEdicao(c));
}

void TFrm_Cad_Protocolos::FecharProtClick()
{
    Cadeia &c = protocolos();
    if (!c.isActive() || c.isEmpty() || c.state() == DataSetState::Insert)
        return;
    // Situation and number are read before the cancel and the reopening below, either of which may
    // change the current record.
    const QString situacao = Ler(c, "PR_SITUACAO");
    const int codigo = c.field(QStringLiteral("PR_CODIGO")).asInteger();
    const QString pergunta =
        protocolos::PerguntaSituacao(situacao, Ler(c, "PR_DESCRICAO"), c.field(QStringLiteral("PR_DATA")).asDate());
    if (Dialogos::MessageDlg(pergunta, Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao) != Dialogos::Sim)
        return;
    // Changes not saved are given up only after the user has said yes. The situation is written by
    // its own command, and the reopening would not keep them.
    if (EmEdicao(c))
        btnCancelarClick();
    protocolos::GravarSituacao(c.dst().database(), codigo, protocolos::NovaSituacao(situacao));
    reabrirEm(codigo);
}

void TFrm_Cad_Protocolos::imprimirFicha(bool fechamento)
{
    Cadeia &c = protocolos();
    if (!DMReport || !c.isActive() || c.isEmpty())
        return;
    // Stays empty until an answer fills it: one protocol by its number, or the list's last search.
    // Two refusals leave the method with nothing printed.
    PesquisaRapida selecao;
    if (Dialogos::MessageDlg(QStringLiteral("Deseja Gerar a Ficha do Protocolo Selecionado?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        == Dialogos::Sim) {
        selecao.condicao = QStringLiteral(" PR_CODIGO = :PPR_CODIGO");
        selecao.parametros = {{QStringLiteral("PPR_CODIGO"), c.field(QStringLiteral("PR_CODIGO")).value()}};
    } else if (Dialogos::MessageDlg(QStringLiteral("Deseja Gerar Todos os Protocolos Filtrados?"), Dialogos::Tipo::Confirmacao,
                                    Dialogos::BotaoSim | Dialogos::BotaoNao)
               == Dialogos::Sim) {
        // The search as it was last applied, not what is now typed in the boxes. After a search
        // that failed it is empty, like the unfiltered list on screen.
        selecao = m_pesquisa;
    } else {
        return;
    }
    // The report form lives just for this call, so opening and previewing must both be done before
    // the method returns.
    TFrm_RelProtocolosFicha ficha(this, m_dm, *DMReport, fechamento);
    ficha.Abrir(selecao);
    ficha.Visualizar(this);
}

// The report filter as a window of its own, one at a time.
void TFrm_Cad_Protocolos::BtnRelatoriosClick()
{
    if (!DMReport)
        return;
    // The window destroys itself when closed, so this test depends on m_filtro reading as null
    // from then on. While it is open, another click reuses it with the filter already typed.
    if (!m_filtro) {
        m_filtro = new TFrm_FiltroProtocolos(this, m_dm, *DMReport);
        m_filtro->setAttribute(Qt::WA_DeleteOnClose);
        // It has this window as parent, and without the flag it would be drawn inside it. The
        // flags are set before show because changing them hides a visible widget.
        m_filtro->setWindowFlags(Qt::Window);
    }
    m_filtro->show();
    // show does nothing for a window already on screen, so raising and activating are what bring
    // it back from behind the others.
    m_filtro->raise();
    m_filtro->activateWindow();
}
