#include "shell/UCad_Usuarios.h"

#include "common/forms/ExibirModal.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/data/Cadeia.h"
#include "common/library/DireitosUsuario.h"
#include "common/forms/ConsultaCorretores.h"
#include "common/data/UDM.h"
#include "common/library/Utilitarios.h"
#include "platform/core/EAbort.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"
#include "shell/JanelasMdi.h"
#include "common/forms/RegistroJanelas.h"
#include "shell/RegistrosBasicos.h"
#include "shell/UAreasdeAcesso.h"
#include "shell/UCad_Basico.h"
#include "shell/UPrincipal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>

using ds::DataSetState;

namespace {

const QString Todas = QStringLiteral("TODAS AS AGÊNCIAS");
const QString Sem = QStringLiteral("SEM AGÊNCIA");
const QString Sim = QStringLiteral("S");
const QString Nao = QStringLiteral("N");

QString LogadoUsuario(const char *coluna)
{
    return DireitosUsuario::Flag(QString::fromLatin1(coluna)).trimmed();
}

} // namespace

TFrm_Cad_Usuarios::TFrm_Cad_Usuarios(QWidget *owner, Cadeia &usuarios)
    : TFrm_Cad_Pai(owner,
                   CreateQueryAgencia(usuarios.dst(), Sim, LogadoUsuario("US_AGENCIA"), LogadoUsuario("US_GERENTE_AGENCIA")),
                   usuarios, QStringLiteral("Frm_Cad_Usuarios"))
    , m_usuarios(usuarios)
{
    setWindowTitle(QStringLiteral("USUÁRIOS - Cadastro"));
    LblTitulo->setText(QStringLiteral("Cadastro de Usuários"));
    montarCadastro();
    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_Cad_Usuarios::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::scrolled, this, &TFrm_Cad_Usuarios::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Usuarios::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Cad_Usuarios::DtSrcStateChange);
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Cad_Usuarios::aplicarColunas);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Usuarios::aplicarColunas);
    resize(minimumSizeHint().expandedTo(QSize(780, 620)));
}

void TFrm_Cad_Usuarios::montarCadastro()
{
    auto *f = new QFormLayout(TSCadastro);
    const auto edit = [this](const char *nome, const QString &dica) {
        auto *e = new QLineEdit(TSCadastro);
        e->setObjectName(QString::fromLatin1(nome));
        e->setToolTip(dica);
        return e;
    };
    DBTCodigo = new QLabel(TSCadastro);
    DBTCodigo->setObjectName(QStringLiteral("DBTCodigo"));
    ds::FieldBinding::ligar(DBTCodigo, DtSrc, QStringLiteral("US_CODIGO"));
    f->addRow(QStringLiteral("Código"), DBTCodigo);
    EdtNome = edit("EdtNome", QStringLiteral("Informe o nome do usuário"));
    ds::FieldBinding::ligar(EdtNome, DtSrc, QStringLiteral("US_USUARIO"));
    f->addRow(QStringLiteral("Usuário"), EdtNome);

    // The stored hash is never shown: the two boxes only take a new password.
    EdtSenha1 = edit("EdtSenha1", QStringLiteral("Infome a senha do usuário"));
    EdtSenha2 = edit("EdtSenha2", QStringLiteral("Confirme a senha do usuário"));
    auto *senhas = new QHBoxLayout;
    for (QLineEdit *s : {EdtSenha1, EdtSenha2}) {
        s->setEchoMode(QLineEdit::Password);
        connect(s, &QLineEdit::textEdited, this, [this] {
            if (m_usuarios.state() == DataSetState::Browse && DtSrc->autoEdit())
                DtSrc->edit();
        });
    }
    // The typed pair goes with the row however it is posted (Gravar, a move
    // in the list), never dropped: a pair that differs refuses the post.
    DtSrc->registrarGravacao(this, [this] { gravarSenhaDigitada(); });
    senhas->addWidget(EdtSenha1);
    senhas->addWidget(new QLabel(QStringLiteral("6 caracteres"), TSCadastro));
    f->addRow(QStringLiteral("Senha"), senhas);
    f->addRow(QStringLiteral("Confirme a Senha"), EdtSenha2);

    CBCorretor = new QCheckBox(QStringLiteral("Usuário é corretor"), TSCadastro);
    CBCorretor->setObjectName(QStringLiteral("CBCorretor"));
    ds::FieldBinding::ligar(CBCorretor, DtSrc, QStringLiteral("US_USUARIOECORRETOR"));
    f->addRow(CBCorretor);
    EdtCorretor = edit("EdtCorretor", QStringLiteral("Informe o código do corretor"));
    ds::FieldBinding::ligar(EdtCorretor, DtSrc, QStringLiteral("US_CORRETOR"));
    // Not bound: it shows the broker's name and takes part of a name to look for.
    EdtAgenciador = edit("EdtAgenciador", QStringLiteral("Informe o nome do corretor"));
    BtnAgenciador = new QPushButton(QStringLiteral("..."), TSCadastro);
    BtnAgenciador->setObjectName(QStringLiteral("BtnAgenciador"));
    BtnAgenciador->setFocusPolicy(Qt::NoFocus);
    BtnAgenciador->setFixedWidth(30);
    EdtCorretor->setFixedWidth(80);
    for (QLineEdit *e : {EdtCorretor, EdtAgenciador})
        e->installEventFilter(this);
    auto *corretor = new QHBoxLayout;
    corretor->addWidget(EdtCorretor);
    corretor->addWidget(EdtAgenciador, 1);
    corretor->addWidget(BtnAgenciador);
    f->addRow(QStringLiteral("Corretor"), corretor);
    RGCorretor = new QGroupBox(QStringLiteral("Corretor Atende"), TSCadastro);
    RGCorretor->setObjectName(QStringLiteral("RGCorretor"));
    auto *grupo = new QButtonGroup(RGCorretor);
    auto *linha = new QHBoxLayout(RGCorretor);
    const QString itens[] = {QStringLiteral("&Venda"), QStringLiteral("&Locação"), QStringLiteral("A&mbos")};
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(itens[i], RGCorretor);
        grupo->addButton(r, i);
        linha->addWidget(r);
    }
    ds::FieldBinding::ligar(grupo, DtSrc, QStringLiteral("US_CORRETORTIPO"), {QStringLiteral("V"), QStringLiteral("L"), QStringLiteral("A")});
    f->addRow(RGCorretor);
    DBCheckBox1 = new QCheckBox(QStringLiteral("Usuário Ativo na Comunicação Interna"), TSCadastro);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    ds::FieldBinding::ligar(DBCheckBox1, DtSrc, QStringLiteral("US_COMUNICACAOINTERNA"));
    f->addRow(DBCheckBox1);
    cbAgencia = new QComboBox(TSCadastro);
    cbAgencia->setObjectName(QStringLiteral("cbAgencia"));
    f->addRow(QStringLiteral("Agência"), cbAgencia);
    DBCheckBox2 = new QCheckBox(QStringLiteral("Usuário é gerente da Agência"), TSCadastro);
    DBCheckBox2->setObjectName(QStringLiteral("DBCheckBox2"));
    ds::FieldBinding::ligar(DBCheckBox2, DtSrc, QStringLiteral("US_GERENTE_AGENCIA"));
    f->addRow(DBCheckBox2);
    BtnAreas = new QPushButton(QStringLiteral("&Áreas de Acesso"), TSCadastro);
    BtnAreas->setObjectName(QStringLiteral("BtnAreas"));
    BtnAreas->setToolTip(QStringLiteral("Abre tela das áreas de acesso ao sistema"));
    auto *areas = new QHBoxLayout;
    areas->addWidget(BtnAreas);
    areas->addStretch();
    f->addRow(areas);

    connect(CBCorretor, &QCheckBox::toggled, this, &TFrm_Cad_Usuarios::CBCorretorClick);
    connect(DBCheckBox1, &QCheckBox::clicked, this, &TFrm_Cad_Usuarios::CBCorretorClick);
    connect(cbAgencia, &QComboBox::activated, this, &TFrm_Cad_Usuarios::cbAgenciaChange);
    connect(cbAgencia, &QComboBox::currentIndexChanged, this, [this] {
        if (!DBCheckBox2->isEnabled() && cbAgencia->currentIndex() > 0 && !cbBottomGerente->isVisible())
            DBCheckBox2->setEnabled(m_usuarios.state() != DataSetState::Browse);
    });
    connect(BtnAreas, &QPushButton::clicked, this, &TFrm_Cad_Usuarios::BtnAreasClick);
    connect(BtnAgenciador, &QPushButton::clicked, this, [this] {
        try {
            BtnAgenciadorClick();
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });
    CBCorretorClick();
}

// The list shows who the user is, the broker and the agency; the rights
// columns belong to the rights window. The user's name keeps the chain's
// title, which its messages use.
void TFrm_Cad_Usuarios::aplicarColunas()
{
    if (!m_usuarios.isActive())
        return;
    const std::pair<const char *, const char *> colunas[] = {
        {"US_CODIGO", "Código"}, {"US_USUARIO", nullptr}, {"CO_NOME", "Corretor"}, {"US_AGENCIA", "Agência"}};
    QStringList nomes;
    for (const auto &[nome, titulo] : colunas) {
        nomes.append(QString::fromLatin1(nome));
        if (ds::Field *f = titulo ? m_usuarios.findField(nomes.last()) : nullptr)
            f->setDisplayLabel(QString::fromUtf8(titulo));
    }
    MostrarSoColunas(nomes);
}

void TFrm_Cad_Usuarios::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    if (controle().emBranco())
        m_usuarios.open();
    SQLPesquisa = m_usuarios.dst().sql();
    if (LogadoUsuario("US_CADUSUARIOS") == QLatin1String("C")) {
        SomenteLeitura();
        // Not bound to the row, the password boxes follow the rest of the record.
        for (QLineEdit *senha : {EdtSenha1, EdtSenha2})
            senha->setEnabled(false);
    }
}

void TFrm_Cad_Usuarios::FormShow()
{
    TFrm_Cad_Pai::FormShow();
    PreencherAgencias(cbAgencia, false);
    if (cbBottomGerente->isVisible()) {
        cbBottomGerente->setChecked(true);
        cbBottomGerente->setEnabled(false);
        cbBottomGerente->setStyleSheet(QStringLiteral("color: red"));
    }
    if (controle().emBranco())
        m_usuarios.close();
    else
        BtnExecutaPesquisaClick();
    DtSrcDataChange();
}

QString TFrm_Cad_Usuarios::condicaoAgencia(QString &rotulo) const
{
    const QString entrada = cbAgenciaNome->currentText();
    if (cbAgenciaNome->currentIndex() < 0 || entrada == Todas)
        return {};
    if (entrada == Sem) {
        rotulo += cbBottomGerente->isChecked()
                      ? QStringLiteral(" / Agência igual a ") + entrada + QStringLiteral(" / ")
                      : QStringLiteral(" / usuários não corretor ou com corretor sem agência");
        return QStringLiteral("(CO_CODAGENCIA IS NULL)");
    }
    rotulo += QStringLiteral(" / Agência igual a ") + entrada + QStringLiteral(" / ");
    return QStringLiteral("(CO_CODAGENCIA = %1)").arg(CodigoAgencia(entrada).toInt());
}

void TFrm_Cad_Usuarios::BtnExecutaPesquisaClick()
{
    const QString texto = EdtPesquisa->text();
    if (texto.trimmed().isEmpty()) {
        btnRemoverClick();
        if (!m_usuarios.isActive())
            m_usuarios.open();
        StsBr1->setText(controle().TotalRegistros());
        return;
    }
    QString condicao = QStringLiteral("(") + CondicaoNome(QStringLiteral("US_USUARIO"), DefRegistro::Nome::Cast, ParametroPesquisa);
    PesquisaRapida pesquisa;
    pesquisa.parametros.append({ParametroPesquisa, PadraoContem(texto)});
    const auto numero = NumeroInteiro(texto);
    if (numero) {
        condicao += QStringLiteral(" OR US_CODIGO = :PCODIGO");
        pesquisa.parametros.append({QStringLiteral("PCODIGO"), *numero});
    }
    condicao += u')';
    pesquisa.descricao = (numero ? QStringLiteral("Código igual a ") : QStringLiteral("Nome Contém ")) + texto;
    if (const QString agencia = condicaoAgencia(pesquisa.descricao); !agencia.isEmpty())
        condicao = QStringLiteral("%1 AND %2").arg(condicao, agencia);
    pesquisa.condicao = condicao;
    AplicarPesquisaRapida(*this, m_usuarios, SQLPesquisa, pesquisa);
}

void TFrm_Cad_Usuarios::btnRemoverClick()
{
    TFrm_Cad_Pai::btnRemoverClick();
    QString rotulo;
    const QString agencia = condicaoAgencia(rotulo);
    if (agencia.isEmpty())
        return;
    m_usuarios.close();
    m_usuarios.dst().close();
    m_usuarios.dst().setSql(ControleCadastro::ComCondicao(SQLPesquisa, agencia));
    try {
        GravaSQLTemp(m_usuarios.dst().sql());
    } catch (const std::exception &) {
        // the trace file is only an aid
    }
    m_usuarios.open();
}

void TFrm_Cad_Usuarios::btnIncluirClick()
{
    TFrm_Cad_Pai::btnIncluirClick();
    if (controle().emBranco()) {
        PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), true);
        PageControl1->setCurrentWidget(TSCadastro);
        if (!m_usuarios.isActive())
            m_usuarios.open();
        m_usuarios.append();
        AtualizarBotoes();
    }
    const QString entrada = cbAgenciaNome->currentText();
    if (cbAgenciaNome->currentIndex() >= 0 && entrada != Todas && entrada != Sem) {
        m_usuarios.field(QStringLiteral("US_AGENCIA")).setAsString(CodigoAgencia(entrada));
        DtSrcDataChange();
    }
    EdtNome->setFocus();
}

void TFrm_Cad_Usuarios::btnGravarClick()
{
    const DataSetState estado = m_usuarios.state();
    if (estado == DataSetState::Browse || estado == DataSetState::Inactive)
        return;
    if (cbAgencia->currentIndex() <= 0)
        m_usuarios.field(QStringLiteral("US_GERENTE_AGENCIA")).setAsString(Nao);
    TFrm_Cad_Pai::btnGravarClick();
}

void TFrm_Cad_Usuarios::gravarSenhaDigitada()
{
    const QString senha = EdtSenha1->text();
    if (senha.isEmpty() && EdtSenha2->text().isEmpty())
        return;
    if (senha != EdtSenha2->text()) {
        Dialogos::MessageDlg(QStringLiteral("As senhas digitadas não conferem!"), Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
        EdtSenha2->setFocus();
        Abort();
    }
    m_usuarios.field(QStringLiteral("US_SENHA")).setText(senha);
}

void TFrm_Cad_Usuarios::cbAgenciaChange()
{
    if (!m_usuarios.isActive() || cbAgencia->currentIndex() < 0)
        return;
    const QString codigo = CodigoAgencia(cbAgencia->currentText());
    ds::Field &agencia = m_usuarios.field(QStringLiteral("US_AGENCIA"));
    if (codigo == agencia.asString().trimmed())
        return;
    if (m_usuarios.state() == DataSetState::Browse)
        DtSrc->edit();
    if (m_usuarios.state() != DataSetState::Browse)
        agencia.setAsString(codigo);
}

void TFrm_Cad_Usuarios::DtSrcDataChange()
{
    if (!m_usuarios.isActive() || cbAgencia->count() == 0)
        return;
    EdtAgenciador->setText(m_usuarios.field(QStringLiteral("CO_NOME")).asString());
    const QString codigo = m_usuarios.field(QStringLiteral("US_AGENCIA")).asString().trimmed();
    int item = 0;
    for (int i = 1; i < cbAgencia->count() && !codigo.isEmpty(); ++i)
        if (CodigoAgencia(cbAgencia->itemText(i)) == codigo)
            item = i;
    cbAgencia->setCurrentIndex(item);
    const bool navegando = m_usuarios.state() == DataSetState::Browse;
    if (cbBottomGerente->isVisible()) {
        DBCheckBox2->setEnabled(m_usuarios.state() == DataSetState::Insert);
        cbAgencia->setEnabled(false);
        return;
    }
    const bool gerenteComAgencia = item > 0 && m_usuarios.field(QStringLiteral("US_GERENTE_AGENCIA")).asString() == Sim;
    DBCheckBox2->setEnabled(item > 0 && !(navegando && gerenteComAgencia));
    cbAgencia->setEnabled(!(navegando && gerenteComAgencia));
}

void TFrm_Cad_Usuarios::DtSrcStateChange()
{
    BtnAreas->setEnabled(m_usuarios.state() == DataSetState::Browse && !m_usuarios.isEmpty());
    if (m_usuarios.state() == DataSetState::Browse) {
        EdtSenha1->clear();
        EdtSenha2->clear();
    }
    DtSrcDataChange();
}

void TFrm_Cad_Usuarios::CBCorretorClick()
{
    const bool corretor = CBCorretor->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCorretor, EdtAgenciador, BtnAgenciador, RGCorretor})
        w->setEnabled(corretor);
}

void TFrm_Cad_Usuarios::BtnAreasClick()
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_AreasdeAcesso"));
    if (!fabrica)
        return;
    QPointer<QWidget> janela = fabrica(this);
    if (!janela)
        return;
    if (auto *areas = qobject_cast<TFrm_AreasdeAcesso *>(janela.data()))
        areas->pnAcesso->setText(cbAgencia->currentIndex() > 0 ? QStringLiteral("ACESSO ") + cbAgencia->currentText()
                                                               : QStringLiteral("ACESSO EM TODAS AGÊNCIAS"));
    ExibirModal(janela);
    delete janela.data();
}

bool TFrm_Cad_Usuarios::eventFilter(QObject *objeto, QEvent *evento)
{
    // F3 in the broker boxes opens the picker; the form's F3 (clone) must not see it.
    if ((objeto == EdtCorretor || objeto == EdtAgenciador)
        && (evento->type() == QEvent::ShortcutOverride || evento->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F3) {
        evento->accept();
        if (evento->type() == QEvent::KeyPress && BtnAgenciador->isEnabled())
            BtnAgenciador->click();
        return true;
    }
    return TFrm_Cad_Pai::eventFilter(objeto, evento);
}

void TFrm_Cad_Usuarios::BtnAgenciadorClick()
{
    if (!m_usuarios.isActive()) {
        Dialogos::MessageDlg(QStringLiteral("Abra um registro antes de alterar os dados!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    const auto escolhido = AbrirConsultaCorretores(this, cbAgenciaNome, EdtAgenciador->text());
    if (!escolhido || LogadoUsuario("US_CADUSUARIOS") == QLatin1String("C"))
        return;
    if (m_usuarios.state() == DataSetState::Browse)
        m_usuarios.edit();
    m_usuarios.field(QStringLiteral("US_CORRETOR")).setValue(escolhido->codigo);
    m_usuarios.field(QStringLiteral("CO_CODIGO")).setValue(escolhido->codigo);
    m_usuarios.field(QStringLiteral("CO_NOME")).setValue(escolhido->nome);
}

void RegistrarCadastroUsuarios(RegistroJanelas &registro)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Usuarios"), [](QWidget *dono) -> QWidget * {
        auto *principal = qobject_cast<TFrm_Principal *>(dono);
        if (!principal)
            return nullptr;
        return new TFrm_Cad_Usuarios(dono, principal->DM().cds_usuarios);
    });
}
