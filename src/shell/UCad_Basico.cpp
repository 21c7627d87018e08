#include "shell/UCad_Basico.h"

#include "common/data/BancoPrincipal.h"
#include "common/data/Cadeia.h"
#include "common/library/DireitosUsuario.h"
#include "common/data/UDM.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FieldBinding.h"
#include "shell/RegistroJanelas.h"
#include "shell/UCad_Administradoras.h"
#include "shell/UCad_Bairros.h"
#include "shell/UCad_Cidades.h"
#include "shell/UCad_Condominios.h"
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
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Cad_Basico::aplicarTitulos);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Basico::aplicarTitulos);
    resize(minimumSizeHint().expandedTo(QSize(640, 440)));
}

void TFrm_Cad_Basico::montarCadastro()
{
    auto *formulario = m_formulario = new QFormLayout(TSCadastro);
    const QString chave = QString::fromLatin1(m_def.chave);
    if (m_def.chaveDigitada) {
        auto *codigo = new QLineEdit(TSCadastro);
        codigo->setObjectName(QStringLiteral("EdtCodigo"));
        codigo->setFixedWidth(90);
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
    for (const CampoRegistro &c : m_def.campos) {
        const QString coluna = QString::fromLatin1(c.coluna);
        const QString rotulo = QString::fromUtf8(c.rotulo);
        if (c.tipo == CampoRegistro::Tipo::Caracteristica) {
            auto *caixa = new QGroupBox(rotulo, TSCadastro);
            caixa->setObjectName(QStringLiteral("STTipo"));
            auto *grade = new QGridLayout(caixa);
            auto *grupo = new QButtonGroup(caixa);
            for (int i = 0; i < Caracteristicas().size(); ++i) {
                auto *item = new QRadioButton(Caracteristicas().at(i), caixa);
                grupo->addButton(item, i);
                grade->addWidget(item, i / 3, i % 3);
            }
            ds::FieldBinding::ligar(grupo, DtSrc, coluna, CodigosCaracteristicas());
            formulario->addRow(caixa);
            continue;
        }
        if (c.tipo == CampoRegistro::Tipo::Lista)
            continue;
        const QString objeto = c.objeto ? QString::fromLatin1(c.objeto) : QStringLiteral("Edt") + coluna;
        if (c.tipo == CampoRegistro::Tipo::Memo) {
            auto *memo = new QPlainTextEdit(TSCadastro);
            memo->setObjectName(objeto);
            memo->setFixedHeight(60);
            ds::FieldBinding::ligar(memo, DtSrc, coluna);
            formulario->addRow(rotulo, memo);
            continue;
        }
        if (c.tipo == CampoRegistro::Tipo::Marca) {
            auto *marca = new QCheckBox(rotulo, TSCadastro);
            marca->setObjectName(objeto);
            ds::FieldBinding::ligar(marca, DtSrc, coluna);
            formulario->addRow(QString(), marca);
            continue;
        }
        auto *edit = new QLineEdit(TSCadastro);
        edit->setObjectName(EdtNome || c.objeto ? objeto : QStringLiteral("EdtNome"));
        if (!EdtNome && !c.objeto)
            EdtNome = edit;
        if (c.tipo == CampoRegistro::Tipo::Maiusculas)
            connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &texto) {
                const int cursor = edit->cursorPosition();
                edit->setText(texto.toUpper());
                edit->setCursorPosition(cursor);
            });
        ds::FieldBinding::ligar(edit, DtSrc, coluna);
        if (c.tipo != CampoRegistro::Tipo::Consulta && c.tipo != CampoRegistro::Tipo::Cep) {
            formulario->addRow(rotulo, edit);
            continue;
        }
        // The code edit, the name edit of a look-up and the button beside them.
        auto *linha = new QWidget(TSCadastro);
        auto *caixa = new QHBoxLayout(linha);
        caixa->setContentsMargins(0, 0, 0, 0);
        edit->setFixedWidth(c.tipo == CampoRegistro::Tipo::Cep ? 90 : 70);
        caixa->addWidget(edit);
        if (c.nome) {
            auto *nome = new QLineEdit(linha);
            nome->setObjectName(QString::fromLatin1(c.nome));
            nome->setMinimumWidth(260);
            caixa->addWidget(nome);
        }
        auto *botao = new QPushButton(QStringLiteral("..."), linha);
        botao->setObjectName(QString::fromLatin1(c.botao));
        botao->setFixedWidth(30);
        caixa->addWidget(botao);
        caixa->addStretch();
        formulario->addRow(rotulo, linha);
    }
}

// The titles of the list and the size of the typed texts, once the chain's
// fields exist.
void TFrm_Cad_Basico::aplicarTitulos()
{
    if (!m_cadeia.isActive())
        return;
    if (ds::Field *chave = m_cadeia.findField(QString::fromLatin1(m_def.chave)); chave && m_def.tituloChave)
        chave->setDisplayLabel(QString::fromUtf8(m_def.tituloChave));
    for (const CampoRegistro &c : m_def.campos) {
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
    SQLPesquisa = m_cadeia.dst().sql();
    aplicarTitulos();
    if (*m_def.direito && DireitosUsuario::Flag(QString::fromLatin1(m_def.direito)) == QLatin1String("C"))
        SomenteLeitura();
}

void TFrm_Cad_Basico::BtnExecutaPesquisaClick()
{
    TFrm_Cad_Pai::BtnExecutaPesquisaClick();
    const QString texto = EdtPesquisa->text();
    if (texto.trimmed().isEmpty()) {
        if (pnFiltro->isVisible())
            btnRemoverClick();
        if (!m_cadeia.isActive())
            m_cadeia.open();
        StsBr1->setText(controle().TotalRegistros());
        return;
    }
    const auto fim = qScopeGuard([this] {
        if (m_def.painelBusca)
            pnBuscandoRegistros->hide();
    });
    if (m_def.painelBusca) {
        pnBuscandoRegistros->show();
        pnBuscandoRegistros->raise();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    AplicarPesquisaRapida(*this, m_cadeia, SQLPesquisa, MontarPesquisa(m_def, texto));
}

void AplicarPesquisaRapida(TFrm_Cad_Pai &tela, Cadeia &cadeia, const QString &sqlPesquisa, const PesquisaRapida &pesquisa)
{
    ControleCadastro &c = tela.controle();
    cadeia.close();
    SqlQuery &query = cadeia.dst();
    try {
        query.close();
        query.setSql(ControleCadastro::ComCondicao(sqlPesquisa, pesquisa.condicao.trimmed()));
        for (const auto &[nome, valor] : pesquisa.parametros)
            query.setParam(nome, valor);
        cadeia.open();
        c.lblFiltro = pesquisa.descricao;
        c.filtroAtivo = true;
    } catch (const std::exception &erro) {
        Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        c.lblFiltro.clear();
        c.filtroAtivo = false;
        cadeia.close();
        query.close();
        query.setSql(sqlPesquisa);
        cadeia.open();
    }
    if (c.filtroMudou)
        c.filtroMudou();
    tela.EdtPesquisa->setFocus();
    tela.EdtPesquisa->selectAll();
    tela.StsBr1->setText(c.TotalRegistros());
}

void TFrm_Cad_Basico::mostrarRegistro()
{
    PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), true);
    PageControl1->setCurrentWidget(TSCadastro);
    EdtNome->setFocus();
}

void TFrm_Cad_Basico::btnIncluirClick()
{
    TFrm_Cad_Pai::btnIncluirClick();
    if (controle().emBranco()) {
        const QString chave = QString::fromLatin1(m_def.chave);
        qint64 nova = 0;
        if (!m_def.chaveDigitada) {
            SqlQuery q(BancoPrincipal());
            q.setSql(QStringLiteral("select max(%1) FROM %2").arg(chave, m_cadeia.tabela()));
            q.open();
            nova = q.value(0).toLongLong() + 1;
            AplicarFiltroQuery(m_cadeia.dst(), chave, QString::number(nova));
        }
        if (!m_cadeia.isActive())
            m_cadeia.open();
        m_cadeia.append();
        if (nova)
            m_cadeia.field(chave).setAsLargeInt(nova);
        AtualizarBotoes();
    }
    mostrarRegistro();
}

void TFrm_Cad_Basico::btnGravarClick()
{
    if (m_def.exigeCaracteristica) {
        const CampoRegistro &tipo = m_def.campos.last();
        if (m_cadeia.state() != DataSetState::Browse && m_cadeia.field(QString::fromLatin1(tipo.coluna)).asString().isEmpty()) {
            Dialogos::MessageDlg(QStringLiteral("Informe que tipo de características o tipo de imóvel ")
                                     + EdtNome->text() + QStringLiteral(" possui."),
                                 Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
            return;
        }
    }
    TFrm_Cad_Pai::btnGravarClick();
    if (m_def.gravaEmBranco && controle().emBranco() && m_cadeia.state() == DataSetState::Browse && !m_cadeia.isEmpty()) {
        const QString chave = QString::fromLatin1(m_def.chave);
        AplicarFiltroQuery(m_cadeia.dst(), chave, m_cadeia.field(chave).asString());
    }
}

namespace {

// The screens that add fields, look-ups or steps of their own.
template<class Tela>
TFrm_Cad_Basico *Criar(QWidget *dono, TDM &dm, const DefRegistro &def)
{
    return new Tela(dono, dm, def);
}

using Criador = TFrm_Cad_Basico *(*)(QWidget *, TDM &, const DefRegistro &);
const QHash<QString, Criador> &Proprios()
{
    static const QHash<QString, Criador> telas = {
        {QStringLiteral("TFrm_Cad_Cidades"), &Criar<TFrm_Cad_Cidades>},
        {QStringLiteral("TFrm_Cad_Bairros"), &Criar<TFrm_Cad_Bairros>},
        {QStringLiteral("TFrm_Cad_Condominios"), &Criar<TFrm_Cad_Condominios>},
        {QStringLiteral("TFrm_Cad_Administradoras"), &Criar<TFrm_Cad_Administradoras>},
    };
    return telas;
}

} // namespace

void RegistrarCadastrosBasicos(RegistroJanelas &registro)
{
    for (const DefRegistro &def : RegistrosBasicos())
        registro.RegistrarJanela(QString::fromLatin1(def.classe), [&def](QWidget *dono) -> QWidget * {
            auto *principal = qobject_cast<TFrm_Principal *>(dono);
            if (!principal)
                return nullptr;
            if (const Criador criar = Proprios().value(QString::fromLatin1(def.classe)))
                return criar(dono, principal->DM(), def);
            auto *cadeia = principal->DM().findChild<Cadeia *>(QString::fromLatin1(def.cadeia));
            return cadeia ? new TFrm_Cad_Basico(dono, *cadeia, def) : nullptr;
        });
}
