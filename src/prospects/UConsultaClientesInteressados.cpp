/*
 * Shows the prospects that match a search text, so that a person already registered isn't entered
 * twice unnoticed. Each change of the text, typed or set through the property, reopens the list
 * and refreshes the buttons; if the dialog is shown with no rows, it closes itself as rejected. A
 * broker can take over the selected prospect once its attendance period has run out, while other
 * users can accept and save anyway. A double click picks an existing prospect to open. The outcome
 * goes back through the dialog result together with m_marcado, m_assumido and m_escolhido.
 */
#include "prospects/UConsultaClientesInteressados.h"

#include "common/data/BancoPrincipal.h"
#include "common/data/AvisoCarregando.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM.h"
#include "common/forms/CabecalhoJanela.h"
#include "common/forms/ControlesFiltro.h"
#include "common/library/DireitosUsuario.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "prospects/GradesInteressados.h"
#include "prospects/OperacoesInteressados.h"
#include "prospects/RegrasInteressados.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The data module is kept by reference and read whenever a setting is needed, so it must outlive
// the dialog.
TFrm_ConsultaClientesInteressados::TFrm_ConsultaClientesInteressados(QWidget *owner, TDM &dm)
    : QDialog(owner)
    , m_dm(dm)
    , m_lista(ListaInteressados(this, "cds_consultaclientesinteressados", "INTERESSADOS"))
    , m_fonte(new ds::DataSource(m_lista.get(), this))
{
    setObjectName(QStringLiteral("Frm_ConsultaClientesInteressados"));
    setWindowTitle(QStringLiteral("Cadastro de Interessados - Corretores"));
    // The main window's "Carregando" for a long list and before each further packet.
    static constexpr AvisoCarregando Aviso{30, 500};
    // DMSearch is looked up at the moment of each event, not once here, and an empty function is
    // passed when it doesn't exist. The handlers hold this lambda by copy, because they run long
    // after the constructor has returned; Aviso is static and needs no capture.
    const auto carregando = [] { return ::DMSearch ? ::DMSearch->MostrarCarregando : std::function<void(int)>(); };
    m_lista->afterOpen = [carregando](ds::DataSet &d) { Aviso.aoAbrir(d, carregando()); };
    m_lista->onBeforeGetRecords = [carregando](ds::DataSet &d) { Aviso.antesDoPacote(d, carregando()); };
    auto *geral = new QVBoxLayout(this);
    auto *faixa = new QHBoxLayout;
    LblTitulo = CabecalhoJanela(this, faixa, QStringLiteral("Cadastro de Interessados - Corretores"), QStringLiteral("Velquora"));
    geral->addLayout(faixa);
    LblSubTitulo = new QLabel(QStringLiteral("Este cliente já esta cadastrado no sistema"), this);
    geral->addWidget(LblSubTitulo);
    auto *pesquisa = new QHBoxLayout;
    pesquisa->addWidget(new QLabel(QStringLiteral("Pesquisa"), this));
    EdtPesquisa = new QLineEdit(this);
    EdtPesquisa->setObjectName(QStringLiteral("EdtPesquisa"));
    pesquisa->addWidget(EdtPesquisa, 1);
    geral->addLayout(pesquisa);
    DBGridLista = GradeInteressados(this, *m_lista, m_fonte,
                                    {{"CORRETOR", "Corretor"},
                                     {"IN_CODIGO", "Código", "00000"},
                                     {"ULTIMOATENDIMENTO", "Último Atendimento"},
                                     {"IN_NOME", "Nome"},
                                     {"IN_EXCLUIDO", "Arq Morto"},
                                     {"IN_CPF", "CPF"},
                                     {"IN_RG", "RG"}});
    DBGridLista->setObjectName(QStringLiteral("DBGridLista"));
    geral->addWidget(DBGridLista, 1);
    LblAviso = new QLabel(this);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    LblAviso->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // Appears only when BtnParticiparClick finds the period expired.
    LblAviso->hide();
    geral->addWidget(LblAviso);
    auto *botoes = new QHBoxLayout;
    BtnGravar = Botao(this, QStringLiteral("Gravar mesmo assim"));
    BtnParticipar = Botao(this, QStringLiteral("Participar do atendimento deste cliente"));
    BtnFechar = Botao(this, QStringLiteral("Fechar"));
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnParticipar);
    botoes->addStretch();
    botoes->addWidget(BtnFechar);
    geral->addLayout(botoes);
    resize(900, 520);

    const bool corretor = corretorLogado();
    // Exactly one of the two buttons is visible, decided once from the user logged in when the
    // dialog is built. showEvent later relies on this to tell the two kinds of user apart.
    BtnGravar->setVisible(!corretor);
    BtnParticipar->setVisible(corretor);

    // Connected to textChanged, which also fires for setText, so a caller that sets textoPesquisa
    // gets the list loaded before the dialog is shown.
    connect(EdtPesquisa, &QLineEdit::textChanged, this, &TFrm_ConsultaClientesInteressados::EdtPesquisaChange);
    connect(BtnParticipar, &QPushButton::clicked, this, &TFrm_ConsultaClientesInteressados::BtnParticiparClick);
    connect(BtnGravar, &QPushButton::clicked, this, &TFrm_ConsultaClientesInteressados::BtnGravarClick);
    // Closing changes nothing: a stored prospect keeps its brokers.
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridLista, &ds::DbGrid::cellDoubleClicked, this, &TFrm_ConsultaClientesInteressados::DBGridListaDblClick);
    atualizarBotoes();
}

TFrm_ConsultaClientesInteressados::~TFrm_ConsultaClientesInteressados() = default;

bool TFrm_ConsultaClientesInteressados::corretorLogado() const
{
    return DireitosUsuario::Flag(QStringLiteral("US_USUARIOECORRETOR")) == u"S";
}

QString TFrm_ConsultaClientesInteressados::configuracao(const char *campo) const
{
    const ds::Field *f = m_dm.cds_configuracoes.findField(QString::fromLatin1(campo));
    // A setting whose field doesn't exist reads as empty text, which callers see as 0 when
    // converted to a number and as "not S" when compared.
    return f ? f->asString().trimmed() : QString();
}

QString TFrm_ConsultaClientesInteressados::textoPesquisa() const
{
    return EdtPesquisa->text();
}

void TFrm_ConsultaClientesInteressados::setTextoPesquisa(const QString &texto)
{
    // Setting the text the edit already holds emits no signal and so runs no search. An empty text
    // on a new dialog therefore leaves the list closed and linhas at 0.
    EdtPesquisa->setText(texto);
}

int TFrm_ConsultaClientesInteressados::linhas() const
{
    return m_lista->isActive() ? m_lista->recordCount() : 0;
}

void TFrm_ConsultaClientesInteressados::EdtPesquisaChange()
{
    try {
        AbrirConsulta(*m_lista, SqlConsultaClientesInteressados(EdtPesquisa->text()));
    } catch (...) {
        // A failed search leaves no old rows behind: the closed list counts as 0 and both buttons
        // are disabled below.
        m_lista->close();
        TratarErro(std::current_exception());
    }
    // Every search overwrites usuarioCorretor with the logged user's own flag. A caller that sets
    // both properties has to set textoPesquisa first for its value to hold.
    m_usuarioCorretor = corretorLogado();
    atualizarBotoes();
}

void TFrm_ConsultaClientesInteressados::atualizarBotoes()
{
    const bool temLinhas = linhas() > 0;
    BtnGravar->setEnabled(temLinhas);
    BtnParticipar->setEnabled(temLinhas);
}

void TFrm_ConsultaClientesInteressados::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (m_mostrado)
        return;
    m_mostrado = true;
    // Nothing found: nothing to confirm or take over.
    if (linhas() <= 0) {
        // Deferred to the event loop because exec() shows the dialog before it starts its loop;
        // rejecting directly from here would leave that loop running with nothing to end it.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // isVisibleTo looks at the button's own hidden state, whether or not the dialog is already on
    // screen. It is true for users who aren't brokers, for whom closing means giving up the new
    // registration.
    if (BtnGravar->isVisibleTo(this)) {
        BtnFechar->setText(QStringLiteral("Cancelar Cadastro"));
        Dialogos::MessageDlg(QStringLiteral("Atenção, Cliente já cadastrado no sistema..."), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    }
    EdtPesquisa->setFocus();
}

void TFrm_ConsultaClientesInteressados::BtnParticiparClick()
{
    if (linhas() <= 0)
        return;
    // Kept before anything reloads the list, since the search further down moves the current row.
    const QVariant codigo = m_lista->field(QStringLiteral("IN_CODIGO")).value();
    const int dias = configuracao("CF_INTERESSADODIASATENDIMENTO").toInt();
    bool vencido = false;
    try {
        // The deadline is checked only for a broker and only when the setting is "S". In any other
        // case vencido stays false and the takeover is refused, however old the last attendance
        // is.
        vencido = m_usuarioCorretor && configuracao("CF_INTERESSADOPRAZOATENDIMENTO") == u"S"
                  && PrazoAtendimentoVencido(BancoPrincipal(), codigo, dias, Relogio::Hoje());
    } catch (...) {
        TratarErro(std::current_exception());
        return;
    }
    if (!vencido) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, você ainda não pode participar do atendimento deste cliente interessado!"),
                             QStringLiteral("[INFORMATIVO]"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    // Shown before the takeover is tried, so the text stays on screen even if the attempt is
    // refused or fails.
    LblAviso->setText(TextoMesesSemAtendimento(dias));
    LblAviso->show();
    const QVariant corretor = DireitosUsuario::Flag(QStringLiteral("US_CORRETOR")).trimmed();
    ResultadoAssuncao r;
    try {
        r = AssumirInteressado(BancoPrincipal(), codigo, corretor.toString().toInt(), DireitosUsuario::Flag(QStringLiteral("US_USUARIO")));
    } catch (...) {
        m_marcado = false;
        TratarErro(std::current_exception());
        return;
    }
    switch (r.estado) {
    // m_marcado is left alone here, so a takeover already made in this dialog still counts; a
    // refusal or an error clears it.
    case Assuncao::JaParticipa:
        Dialogos::MessageBox(QStringLiteral("Desculpe, você já está participando do atendimento do cliente selecionado."),
                             QStringLiteral("[BLOQUEIO]"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    case Assuncao::Recusada:
        m_marcado = false;
        Dialogos::MessageDlg(r.mensagem, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    case Assuncao::Assumida:
        // The dialog stays open after a takeover. The caller learns of it from interessadoAssumido
        // and marcado once the dialog closes.
        m_assumido = codigo.toString();
        m_marcado = true;
        break;
    }
    // The list has one row per broker, so it is reloaded to include the new one. The loop then
    // returns to the first row with the same code: with codes 12, 15, 15 and 15 taken over, it
    // stops on the second row. If the code is no longer listed, the first row becomes current.
    EdtPesquisaChange();
    for (m_lista->first(); !m_lista->eof(); m_lista->next())
        if (m_lista->field(QStringLiteral("IN_CODIGO")).value() == codigo)
            return;
    m_lista->first();
}

void TFrm_ConsultaClientesInteressados::BtnGravarClick()
{
    // Accepts without touching m_marcado or m_escolhido; the accepted result with no chosen
    // prospect is what tells this case from a double click.
    accept();
}

void TFrm_ConsultaClientesInteressados::DBGridListaDblClick()
{
    if (linhas() <= 0)
        return;
    const QVariant codigo = m_lista->field(QStringLiteral("IN_CODIGO")).value();
    // Asks the logged user's flag directly and not m_usuarioCorretor, so the property set by the
    // caller has no say in who may open a prospect.
    if (corretorLogado()) {
        bool participa = false;
        try {
            participa = CorretorParticipa(BancoPrincipal(), codigo, DireitosUsuario::Flag(QStringLiteral("US_CORRETOR")).trimmed().toInt());
        } catch (...) {
            TratarErro(std::current_exception());
            // If participation can't be determined, the prospect isn't opened.
            return;
        }
        if (!participa) {
            Dialogos::MessageDlg(QStringLiteral("Desculpe, você não possui permissão para acessar o cadastro deste cliente."),
                                 Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
            return;
        }
    }
    // Checked after the permission, so a broker who doesn't take part gets the permission message
    // and isn't told that the prospect is archived.
    if (m_lista->field(QStringLiteral("IN_EXCLUIDO")).asString().trimmed() == u"S") {
        Dialogos::MessageDlg(QStringLiteral("Atenção, este cliente se encontra no Arquivo Morto.\r\rRestaure o cadastro do cliente e tente "
                                            "novamente!"),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    m_escolhido = codigo.toString();
    m_marcado = true;
    accept();
}
