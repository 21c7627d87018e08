/*
 * Builds the small registry screens from a description row. The constructor lays out the record
 * tab and binds its controls, FormCreate() then notes the source query's text, and the quick
 * search hands that text to the shared search steps. The chain is the common state: the controls
 * reach it through DtSrc, whose change signals call aplicarTitulos() to title its fields.
 * Including and saving run the base form's steps plus those the row asks for.
 * RegistrarCadastrosBasicos() ties the class name in a row to a factory, with the generic form as
 * the fallback.
 */
#include "shell/UCad_Basico.h"

#include <QHeaderView>

#include "common/data/BancoPrincipal.h"
#include "common/data/Cadeia.h"
#include "common/library/DireitosUsuario.h"
#include "common/data/UDM.h"
#include "common/forms/EdicaoMaiusculas.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FieldBinding.h"
#include "common/forms/RegistroJanelas.h"
#include "shell/UCad_Administradoras.h"
#include "shell/UCad_AgendaTelefonica.h"
#include "shell/UCad_Bairros.h"
#include "shell/UCad_Cidades.h"
#include "shell/UCad_Condominios.h"
#include "shell/UCad_Empreendimentos.h"
#include "shell/UCad_FormasPagamento.h"
#include "shell/UCad_Fornecedores.h"
#include "shell/UPrincipal.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>

using ds::DataSetState;

// The position in this list is the button's id in montarCadastro() and the index into
// CodigosCaracteristicas(), so both lists must keep the same order and length: item 5, "Galpão",
// pairs with "GL".
const QStringList &TFrm_Cad_Basico::Caracteristicas()
{
    static const QStringList itens = {
        QStringLiteral("Apartamento"), QStringLiteral("Casa Residencial"), QStringLiteral("Casa Comercial"),
        QStringLiteral("Loja Terrea"), QStringLiteral("Sala"),             QStringLiteral("Galpão"),
        QStringLiteral("Terreno"),     QStringLiteral("Rural"),            QStringLiteral("Outros"),
    };
    return itens;
}

const QStringList &TFrm_Cad_Basico::CodigosCaracteristicas()
{
    static const QStringList codigos = {
        QStringLiteral("AP"), QStringLiteral("CR"), QStringLiteral("CC"), QStringLiteral("LJ"), QStringLiteral("SL"),
        QStringLiteral("GL"), QStringLiteral("TR"), QStringLiteral("RR"), QStringLiteral("OU"),
    };
    return codigos;
}

// The base gets the class name without its first letter, so "TFrm_Cad_Bairros" becomes
// "Frm_Cad_Bairros". The chain and the row are kept by reference and must outlive the form.
TFrm_Cad_Basico::TFrm_Cad_Basico(QWidget *owner, Cadeia &cadeia, const DefRegistro &def)
    : TFrm_Cad_Pai(owner, CreateQuery(cadeia.dst()), cadeia, QString::fromLatin1(def.classe).mid(1))
    , m_cadeia(cadeia)
    , m_def(def)
{
    setWindowTitle(QString::fromUtf8(def.caption));
    LblTitulo->setText(QString::fromUtf8(def.cabecalho));
    montarCadastro();
    controle().AtualizarAoEntrarConsulta = def.atualizaConsulta;
    if (!def.enterPesquisa)
        disconnect(EdtPesquisa, &QLineEdit::returnPressed, BtnExecutaPesquisa, nullptr);
    if (def.focaNome)
        connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
            if (PageControl1->currentWidget() == TSCadastro)
                EdtNome->setFocus();
        });
    // Titles live on the chain's fields, which may not exist yet, so they are applied again when
    // the state or the data set changes.
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Cad_Basico::aplicarTitulos);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Basico::aplicarTitulos);
    // The larger value wins in each dimension: a hint of 700 by 300 gives 700 by 440.
    resize(minimumSizeHint().expandedTo(QSize(640, 440)));
}

void TFrm_Cad_Basico::montarCadastro()
{
    auto *principal = m_formulario = new QFormLayout(TSCadastro);
    // Index 0 is the main tab and the named pages follow: with paginas "Dados;Notas", a field with
    // pagina 2 goes to Notas. A number outside the list falls back to the main tab.
    QList<QFormLayout *> paginas{principal};
    QTabWidget *abas = nullptr;
    if (m_def.paginas) {
        abas = new QTabWidget(TSCadastro);
        abas->setObjectName(QStringLiteral("PageControl2"));
        for (const QString &titulo : QString::fromUtf8(m_def.paginas).split(u';')) {
            auto *pagina = new QWidget(abas);
            paginas.append(new QFormLayout(pagina));
            abas->addTab(pagina, titulo);
        }
    }
    QFormLayout *formulario = principal;
    const QString chave = QString::fromLatin1(m_def.chave);
    if (m_def.chaveDigitada) {
        auto *codigo = new QLineEdit(TSCadastro);
        codigo->setObjectName(QStringLiteral("EdtCodigo"));
        codigo->setFixedWidth(90);
        DigitarEmMaiusculas(codigo);
        ds::FieldBinding::ligar(codigo, DtSrc, chave);
        formulario->addRow(QStringLiteral("Código"), codigo);
    } else {
        auto *codigo = new QLabel(TSCadastro);
        codigo->setObjectName(QStringLiteral("DBTCodigo"));
        codigo->setFixedWidth(90);
        codigo->setStyleSheet(QStringLiteral("QLabel { background: #f0f0f0; border: 1px solid gray; padding: 2px; }"));
        ds::FieldBinding::ligar(codigo, DtSrc, chave);
        formulario->addRow(QStringLiteral("Código"), codigo);
    }
    for (const CampoBasico &c : m_def.campos) {
        const QString coluna = QString::fromLatin1(c.coluna);
        const QString rotulo = QString::fromUtf8(c.rotulo);
        formulario = paginas.value(c.pagina, principal);
        QWidget *pai = formulario->parentWidget();
        if (c.tipo == CampoBasico::Tipo::Caracteristica) {
            auto *caixa = new QGroupBox(rotulo, TSCadastro);
            caixa->setObjectName(QStringLiteral("STTipo"));
            auto *grade = new QGridLayout(caixa);
            auto *grupo = new QButtonGroup(caixa);
            for (int i = 0; i < Caracteristicas().size(); ++i) {
                auto *item = new QRadioButton(Caracteristicas().at(i), caixa);
                grupo->addButton(item, i);
                // Three to a row: item 5 lands in row 1, column 2.
                grade->addWidget(item, i / 3, i % 3);
            }
            ds::FieldBinding::ligar(grupo, DtSrc, coluna, CodigosCaracteristicas());
            formulario->addRow(caixa);
            continue;
        }
        // A list field gets no control; it stays among the fields so that aplicarTitulos() can
        // title its column.
        if (c.tipo == CampoBasico::Tipo::Lista)
            continue;
        if (c.tipo == CampoBasico::Tipo::Opcoes) {
            auto *caixa = new QGroupBox(rotulo, pai);
            caixa->setObjectName(c.objeto ? QString::fromLatin1(c.objeto) : QStringLiteral("RG") + coluna);
            auto *linha = new QHBoxLayout(caixa);
            auto *grupo = new QButtonGroup(caixa);
            QStringList codigos;
            // Items read as label=code, split at the first '='. "Sim=S;Não=N" gives buttons 0 and
            // 1 with the codes S and N; an item with no '=' gets an empty code. The id is the
            // count before the append, so it matches the code's index.
            for (const QString &item : QString::fromUtf8(c.itens).split(u';')) {
                auto *opcao = new QRadioButton(item.section(u'=', 0, 0), caixa);
                grupo->addButton(opcao, int(codigos.size()));
                linha->addWidget(opcao);
                codigos.append(item.section(u'=', 1));
            }
            ds::FieldBinding::ligar(grupo, DtSrc, coluna, codigos);
            formulario->addRow(caixa);
            continue;
        }
        const QString objeto = c.objeto ? QString::fromLatin1(c.objeto) : QStringLiteral("Edt") + coluna;
        if (c.tipo == CampoBasico::Tipo::Memo) {
            auto *memo = new QPlainTextEdit(pai);
            memo->setObjectName(objeto);
            memo->setFixedHeight(60);
            ds::FieldBinding::ligar(memo, DtSrc, coluna);
            formulario->addRow(rotulo, memo);
            continue;
        }
        if (c.tipo == CampoBasico::Tipo::Marca) {
            auto *marca = new QCheckBox(rotulo, pai);
            marca->setObjectName(objeto);
            ds::FieldBinding::ligar(marca, DtSrc, coluna);
            formulario->addRow(QString(), marca);
            continue;
        }
        auto *edit = new QLineEdit(pai);
        // The first line edit whose field names no object becomes EdtNome, the one that takes the
        // focus. The name is decided before the next test, because that test fills EdtNome and
        // would change the outcome here.
        edit->setObjectName(EdtNome || c.objeto ? objeto : QStringLiteral("EdtNome"));
        if (!EdtNome && !c.objeto)
            EdtNome = edit;
        if (c.tipo == CampoBasico::Tipo::Maiusculas)
            DigitarEmMaiusculas(edit);
        if (c.dica)
            edit->setToolTip(QString::fromUtf8(c.dica));
        ds::FieldBinding::ligar(edit, DtSrc, coluna);
        // A masked text (phone, CPF, date) is as wide as its mask.
        if (const ds::Field *campo = m_cadeia.findField(coluna); campo && !campo->editMask().isEmpty())
            edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(campo->editMask().section(u';', 0, 0).size() + 2, u'9')) + 12);
        if (c.tipo != CampoBasico::Tipo::Consulta && c.tipo != CampoBasico::Tipo::Cep) {
            formulario->addRow(rotulo, edit);
            continue;
        }
        // The code edit, the name edit of a look-up and the button beside them.
        auto *linha = new QWidget(pai);
        auto *caixa = new QHBoxLayout(linha);
        caixa->setContentsMargins(0, 0, 0, 0);
        edit->setFixedWidth(c.tipo == CampoBasico::Tipo::Cep ? 90 : 70);
        caixa->addWidget(edit);
        if (c.nome) {
            auto *nome = new QLineEdit(linha);
            nome->setObjectName(QString::fromLatin1(c.nome));
            nome->setMinimumWidth(260);
            caixa->addWidget(nome);
        }
        auto *botao = new QPushButton(QStringLiteral("..."), linha);
        // No click is connected here; a screen can find the button by this name through
        // controleCadastro().
        botao->setObjectName(QString::fromLatin1(c.botao));
        botao->setFixedWidth(30);
        caixa->addWidget(botao);
        caixa->addStretch();
        formulario->addRow(rotulo, linha);
    }
    // The tabs go in below the main rows. Rows that a derived screen adds through formulario()
    // come after them, since its constructor body runs later.
    if (abas)
        principal->addRow(abas);
}

// The titles of the list and the size of the typed texts, once the chain's
// fields exist.
void TFrm_Cad_Basico::aplicarTitulos()
{
    if (!m_cadeia.isActive())
        return;
    if (ds::Field *chave = m_cadeia.findField(QString::fromLatin1(m_def.chave)); chave && m_def.tituloChave)
        chave->setDisplayLabel(QString::fromUtf8(m_def.tituloChave));
    for (const CampoBasico &c : m_def.campos) {
        ds::Field *f = m_cadeia.findField(QString::fromLatin1(c.coluna));
        if (f && c.titulo)
            f->setDisplayLabel(QString::fromUtf8(c.titulo));
    }
    if (!m_def.colunasLista)
        return;
    MostrarSoColunas(QString::fromLatin1(m_def.colunasLista).split(u';'));
}

void TFrm_Cad_Basico::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    // The states are few: their list is whole even when registries open blank.
    if (m_def.chaveDigitada && controle().emBranco()) {
        m_cadeia.close();
        m_cadeia.open();
    }
    SQLPesquisa = m_cadeia.dst().sql();
    aplicarTitulos();
    // Few columns in a wide window: the last one (the description, mostly)
    // takes the room left.
    DBGridLista->horizontalHeader()->setStretchLastSection(true);
    if (!m_def.filtro)
        btnFiltrar->hide();
    // direito must not be null: its first character is read, and an empty text skips the check.
    // The flag "C" makes the form read-only.
    if (*m_def.direito && DireitosUsuario::Flag(QString::fromLatin1(m_def.direito)) == QLatin1String("C"))
        SomenteLeitura();
}

// Rows without buscaPropria run the base step first and take blank text as a request to drop the
// filter, show the total and stop. Rows with buscaPropria skip both and carry even blank text down
// to AplicarPesquisaRapida().
void TFrm_Cad_Basico::BtnExecutaPesquisaClick()
{
    if (!m_def.buscaPropria)
        TFrm_Cad_Pai::BtnExecutaPesquisaClick();
    const QString texto = EdtPesquisa->text();
    if (texto.trimmed().isEmpty() && !m_def.buscaPropria) {
        if (pnFiltro->isVisible())
            btnRemoverClick();
        if (!m_cadeia.isActive())
            m_cadeia.open();
        StsBr1->setText(controle().TotalRegistros());
        return;
    }
    // Hides the panel on leaving the method, also when the search raises an exception.
    const auto fim = qScopeGuard([this] {
        if (m_def.painelBusca)
            pnBuscandoRegistros->hide();
    });
    if (m_def.painelBusca) {
        pnBuscandoRegistros->show();
        pnBuscandoRegistros->raise();
        // Lets the panel paint before the search occupies this thread. User input is held back, or
        // a second click could start another search inside this one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Blank text gets this far with buscaPropria alone; its search has two empty members and keeps
    // the present lblFiltro as the third.
    const PesquisaRapida pesquisa = texto.trimmed().isEmpty() ? PesquisaRapida{{}, {}, controle().lblFiltro}
                                                              : MontarPesquisa(PesquisaDe(m_def), texto);
    AplicarPesquisaRapida(*this, m_cadeia, SQLPesquisa, pesquisa, m_def.buscaPropria);
}

// Expects EdtNome to be set, which montarCadastro() does at the first edit with no object name of
// its own.
void TFrm_Cad_Basico::mostrarRegistro()
{
    PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), true);
    PageControl1->setCurrentWidget(TSCadastro);
    EdtNome->setFocus();
}

// The base step comes first, and blank mode adds its own. With a typed key it takes an open chain
// and an appended record; the other rows pass the key column to IncluirComChaveNova(). Either way
// the record tab comes forward at the end.
void TFrm_Cad_Basico::btnIncluirClick()
{
    TFrm_Cad_Pai::btnIncluirClick();
    if (controle().emBranco()) {
        if (m_def.chaveDigitada) {
            if (!m_cadeia.isActive())
                m_cadeia.open();
            m_cadeia.append();
            AtualizarBotoes();
        } else {
            IncluirComChaveNova(*this, m_cadeia, QString::fromLatin1(m_def.chave));
        }
    }
    mostrarRegistro();
}

void TFrm_Cad_Basico::btnGravarClick()
{
    if (m_def.exigeCaracteristica) {
        // The characteristic is found by position, so it must be the row's last field.
        const CampoBasico &tipo = m_def.campos.last();
        // In Browse nothing is being edited and the check is passed over. In the other states an
        // empty code ends the method before the base step can save.
        if (m_cadeia.state() != DataSetState::Browse && m_cadeia.field(QString::fromLatin1(tipo.coluna)).asString().isEmpty()) {
            Dialogos::MessageDlg(QStringLiteral("Informe que tipo de características o tipo de imóvel ")
                                     + EdtNome->text() + QStringLiteral(" possui."),
                                 Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
            return;
        }
    }
    TFrm_Cad_Pai::btnGravarClick();
    if (m_def.gravaEmBranco)
        MostrarSoGravado(*this, m_cadeia, QString::fromLatin1(m_def.chave));
}

namespace {

// The screens that add fields, look-ups or steps of their own.
template<class Tela>
TFrm_Cad_Basico *Criar(QWidget *dono, TDM &dm, const DefRegistro &def)
{
    // Gives the different constructors one function type, so that they fit in the table of
    // Proprios(). A screen listed there must accept these three arguments.
    return new Tela(dono, dm, def);
}

using Criador = TFrm_Cad_Basico *(*)(QWidget *, TDM &, const DefRegistro &);
// Keyed by the exact text of DefRegistro::classe. For a class that is not listed, value() yields a
// null pointer and the caller goes on to the generic form.
const QHash<QString, Criador> &Proprios()
{
    static const QHash<QString, Criador> telas = {
        {QStringLiteral("TFrm_Cad_Cidades"), &Criar<TFrm_Cad_Cidades>},
        {QStringLiteral("TFrm_Cad_Bairros"), &Criar<TFrm_Cad_Bairros>},
        {QStringLiteral("TFrm_Cad_Condominios"), &Criar<TFrm_Cad_Condominios>},
        {QStringLiteral("TFrm_Cad_Administradoras"), &Criar<TFrm_Cad_Administradoras>},
        {QStringLiteral("TFrm_Cad_Empreendimentos"), &Criar<TFrm_Cad_Empreendimentos>},
        {QStringLiteral("TFrm_Cad_FormasPagamento"), &Criar<TFrm_Cad_FormasPagamento>},
        {QStringLiteral("TFrm_Cad_Fornecedores"), &Criar<TFrm_Cad_Fornecedores>},
        {QStringLiteral("TFrm_Cad_AgendaTelefonica"), &Criar<TFrm_Cad_AgendaTelefonica>},
    };
    return telas;
}

} // namespace

// The lambda runs when a window is asked for and holds its row by reference, so the rows of
// RegistrosBasicos() must stay in place for as long as the registry can call it.
void RegistrarCadastrosBasicos(RegistroJanelas &registro)
{
    for (const DefRegistro &def : RegistrosBasicos())
        registro.RegistrarJanela(QString::fromLatin1(def.classe), [&def](QWidget *dono) -> QWidget * {
            // The data module comes from the main window, so with another kind of owner no screen
            // is made and the result is null.
            auto *principal = qobject_cast<TFrm_Principal *>(dono);
            if (!principal)
                return nullptr;
            if (const Criador criar = Proprios().value(QString::fromLatin1(def.classe)))
                return criar(dono, principal->DM(), def);
            // The chain is looked up by object name, so the row's cadeia must match it exactly;
            // with no match the result is null.
            auto *cadeia = principal->DM().findChild<Cadeia *>(QString::fromLatin1(def.cadeia));
            return cadeia ? new TFrm_Cad_Basico(dono, *cadeia, def) : nullptr;
        });
}
