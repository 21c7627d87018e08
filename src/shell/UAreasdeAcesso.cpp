/*
 * Builds and runs the editor of one user's access rights, generated from the rights table instead
 * of laid out by hand. Each right becomes a radio group or check box bound to its column through
 * DtSrc, so a click changes the row of the users chain and nothing is stored until OK posts it.
 * Containers are created on demand while the table is walked, and the boxes that depend on an
 * access choice are shown or hidden whenever that choice or the row changes. OK also insists that
 * at least one administrator remains before it lets the window close.
 */
#include "shell/UAreasdeAcesso.h"

#include "common/data/Cadeia.h"
#include "common/library/DireitosUsuario.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"
#include "shell/RotinasPrincipal.h"
#include "shell/TabelaDireitos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString TutorialDireitos = QStringLiteral("https://www.velquora.com.br/tutoriais/areas-de-acesso");
const QString CaixasLancamento = QStringLiteral("Pode efetuar ou excluir lançamentos de");
constexpr int ColunasPorAba = 3;

// Uses the number of items already in the grid as the next free cell, filling rows of three: with
// four items present, n is 4 and the new one goes to row 1, column 1. The container must already
// have a QGridLayout, which recipiente installs, because the cast is unchecked.
void acrescentar(QWidget *recipiente, QWidget *item)
{
    auto *grade = static_cast<QGridLayout *>(recipiente->layout());
    const int n = grade->count();
    grade->addWidget(item, n / ColunasPorAba, n % ColunasPorAba);
}

} // namespace

TFrm_AreasdeAcesso::TFrm_AreasdeAcesso(Cadeia &usuarios, QWidget *parent)
    : QDialog(parent)
    , m_usuarios(usuarios)
{
    setObjectName(QStringLiteral("Frm_AreasdeAcesso"));
    setWindowTitle(QStringLiteral("USUÁRIOS - Áreas de Acesso"));
    DtSrc = new ds::DataSource(&usuarios, this);

    auto *titulo = new QLabel(QStringLiteral("Configura  Áreas de Acesso do Usuário"), this);
    titulo->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    LblUsuario = new QLabel(this);
    LblUsuario->setObjectName(QStringLiteral("LblUsuario"));
    ds::FieldBinding::ligar(LblUsuario, DtSrc, QStringLiteral("US_USUARIO"));
    pnAcesso = new QLabel(this);
    pnAcesso->setObjectName(QStringLiteral("pnAcesso"));
    BtnPermitirTodos = new QPushButton(QStringLiteral("&Permitir Todos"), this);
    BtnNaoPermitirTodos = new QPushButton(QStringLiteral("&Não Permitir Todos"), this);
    BtnTutorial = new QPushButton(QStringLiteral("Ver Tutorial"), this);
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // Push buttons in a QDialog are auto-default, so without this Enter in a control would click
    // one of them.
    for (QPushButton *botao : {BtnPermitirTodos, BtnNaoPermitirTodos, BtnTutorial, BtnOK, BtnCancelar})
        botao->setAutoDefault(false);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Needs DtSrc and PageControl1 to exist already, since it binds to the one and adds pages to
    // the other.
    montarDireitos();

    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(titulo);
    cabecalho->addWidget(new QLabel(QStringLiteral("Usuário:"), this));
    cabecalho->addWidget(LblUsuario);
    cabecalho->addStretch();
    cabecalho->addWidget(pnAcesso);
    auto *todos = new QHBoxLayout;
    todos->addWidget(BtnPermitirTodos);
    todos->addWidget(BtnNaoPermitirTodos);
    todos->addStretch();
    todos->addWidget(BtnTutorial);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(BtnOK);
    rodape->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addLayout(todos);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(rodape);
    resize(900, 640);

    connect(BtnPermitirTodos, &QPushButton::clicked, this, [this] { definirTodos(QStringLiteral("S")); });
    connect(BtnNaoPermitirTodos, &QPushButton::clicked, this, [this] { definirTodos(QStringLiteral("N")); });
    connect(BtnTutorial, &QPushButton::clicked, this, [] { AbrirArquivoOuSite(TutorialDireitos); });
    connect(BtnOK, &QPushButton::clicked, this, &TFrm_AreasdeAcesso::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_AreasdeAcesso::atualizarCaixas);
    atualizarCaixas();
}

// Every right in its tab and boxes: a radio group titled with its caption,
// or a check box for the credit and debit rights.
void TFrm_AreasdeAcesso::montarDireitos()
{
    for (const TabelaDireitos::Direito &d : TabelaDireitos::Direitos()) {
        const QString coluna = QString::fromLatin1(d.coluna);
        const QString legenda = QString::fromUtf8(d.legenda);
        QWidget *destino = recipiente(QString::fromUtf8(d.aba), QString::fromUtf8(d.grupo));
        if (d.valores == TabelaDireitos::Valores::Caixa) {
            auto *caixa = new QCheckBox(legenda, destino);
            caixa->setObjectName(coluna);
            ds::FieldBinding::ligar(caixa, DtSrc, coluna);
            acrescentar(destino, caixa);
            continue;
        }
        auto *quadro = new QGroupBox(legenda, destino);
        quadro->setObjectName(coluna);
        auto *linhas = new QVBoxLayout(quadro);
        auto *grupo = new QButtonGroup(quadro);
        const QStringList legendas = TabelaDireitos::LegendasDe(d.valores);
        for (int i = 0; i < legendas.size(); ++i) {
            auto *opcao = new QRadioButton(legendas.at(i), quadro);
            linhas->addWidget(opcao);
            // The button's id is its position, which ties it to the value at the same position in
            // ValoresDe; atualizarCaixas also relies on id 0 being the first option.
            grupo->addButton(opcao, i);
        }
        ds::FieldBinding::ligar(grupo, DtSrc, coluna, TabelaDireitos::ValoresDe(d.valores));
        connect(grupo, &QButtonGroup::idToggled, this, &TFrm_AreasdeAcesso::atualizarCaixas);
        // Registered as soon as it is built, because recipiente looks up the "Acesso" group here
        // when a later right asks for the dependent box.
        m_grupos.insert(coluna, grupo);
        acrescentar(destino, quadro);
    }
}

// The page of a tab, or the box (nested boxes joined by "/") inside it,
// made on first use. The credit and debit box follows its group's access.
QWidget *TFrm_AreasdeAcesso::recipiente(const QString &aba, const QString &grupo)
{
    // For tab "T" and boxes "A/B" the key is "T|A/B"; the cut at the last slash gives the name "B"
    // and the parent "A", whose own call has no slash and asks for the page "T|". So outer
    // containers are made before inner ones, and rights naming the same path share one box.
    const QString chave = aba + u'|' + grupo;
    if (QWidget *feito = m_recipientes.value(chave))
        return feito;
    QWidget *novo = nullptr;
    if (grupo.isEmpty()) {
        auto *rolagem = new QScrollArea(PageControl1);
        rolagem->setWidgetResizable(true);
        novo = new QWidget(rolagem);
        rolagem->setWidget(novo);
        PageControl1->addTab(rolagem, aba);
    } else {
        const qsizetype corte = grupo.lastIndexOf(u'/');
        const QString nome = grupo.mid(corte + 1);
        QWidget *pai = recipiente(aba, corte < 0 ? QString() : grupo.left(corte));
        auto *quadro = new QGroupBox(nome, pai);
        quadro->setObjectName(grupo);
        acrescentar(pai, quadro);
        if (nome == CaixasLancamento) {
            const QString acesso = QStringLiteral("Acesso");
            // Only direct children are searched, so an "Acesso" group in a neighbouring box is not
            // taken by mistake. The object name of a right's group box is its column, which is the
            // key of m_grupos. The table must therefore list the "Acesso" right before the first
            // right of the box that depends on it.
            for (QGroupBox *irmao : pai->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly))
                if (irmao->title() == acesso)
                    m_caixas.append({quadro, m_grupos.value(irmao->objectName())});
        }
        novo = quadro;
    }
    // Pages and boxes alike get the grid that acrescentar expects.
    new QGridLayout(novo);
    m_recipientes.insert(chave, novo);
    return novo;
}

void TFrm_AreasdeAcesso::atualizarCaixas()
{
    // Id 0 is the first option of the access group. Any other choice hides the box, and so does no
    // choice at all, where checkedId is -1.
    for (const auto &[caixas, acesso] : m_caixas)
        caixas->setVisible(acesso->checkedId() == 0);
}

void TFrm_AreasdeAcesso::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A window can receive several show events, for instance after being hidden; loading the data
    // again would disturb a row being edited, so only the first one does it.
    if (m_aberta)
        return;
    m_aberta = true;
    if (m_usuarios.isActive())
        m_usuarios.refresh();
    else
        m_usuarios.open();
    if (DireitosUsuario::Flag(QStringLiteral("US_CADUSUARIOS")) == u'C') {
        // Without auto-edit the bound controls do not put the row into editing, and with the three
        // buttons hidden only Cancel and the tutorial are left.
        DtSrc->setAutoEdit(false);
        BtnPermitirTodos->hide();
        BtnNaoPermitirTodos->hide();
        BtnOK->hide();
    }
    PageControl1->setCurrentIndex(0);
    atualizarCaixas();
}

void TFrm_AreasdeAcesso::definirTodos(const QString &valor)
{
    // The row must be in editing before fields are set. One value is written to each right outside
    // the exceptions, radio groups and check boxes alike, and it stays unposted, so Cancel still
    // undoes it.
    m_usuarios.edit();
    for (const TabelaDireitos::Direito &d : TabelaDireitos::Direitos())
        if (!TabelaDireitos::FicaForaDeTodos(d))
            m_usuarios.field(QString::fromLatin1(d.coluna)).setValue(valor);
}

// A refused save keeps the window and what was chosen: the chain has told
// why, and the row is back in editing.
bool TFrm_AreasdeAcesso::gravar()
{
    try {
        m_usuarios.post();
    } catch (...) {
        TratarErro(std::current_exception());
        return false;
    }
    // A post may also come back without an exception and leave the row in editing; only a row that
    // has left editing counts as saved.
    return !editando();
}

bool TFrm_AreasdeAcesso::editando() const
{
    return m_usuarios.state() == ds::DataSetState::Edit || m_usuarios.state() == ds::DataSetState::Insert;
}

// Saves first and checks afterwards. With nothing in editing the save and its message are skipped,
// but the administrator check still runs.
void TFrm_AreasdeAcesso::BtnOKClick()
{
    if (editando()) {
        if (!gravar())
            return;
        Dialogos::MessageDlg(QStringLiteral("Foram salvas as alterações. Para que tenham efeito você deve sair do sistema "
                                            "e logar novamente o usuário."),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    }
    // Asked of the database rather than the chain, after the post, so the rights just saved are
    // counted. Only "S" makes an administrator; "C" does not.
    SqlQuery administradores(m_usuarios.dst().database());
    administradores.setSql(QStringLiteral("select US_CADUSUARIOS from USUARIO where US_CADUSUARIOS = 'S'"));
    administradores.open();
    if (!administradores.isEmpty()) {
        accept();
        return;
    }
    Dialogos::MessageDlg(QStringLiteral("Nenhum usuário está definido como administrador. Você deve manter a opcão de "
                                        "Cadastrar Usuários."),
                         Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    // The current user is given full access to users again and the row is posted at once. The
    // window stays open, so OK has to be pressed again to leave.
    m_usuarios.edit();
    m_usuarios.field(QStringLiteral("US_CADUSUARIOS")).setValue(QStringLiteral("S"));
    gravar();
}

// Leaving by any way but a successful OK drops what was not posted.
void TFrm_AreasdeAcesso::done(int resultado)
{
    // Both accept and reject end here, so Cancel, Esc and the title bar's close button are
    // covered. After a successful OK the row is no longer in editing and nothing is cancelled.
    if (editando())
        m_usuarios.cancel();
    QDialog::done(resultado);
}
