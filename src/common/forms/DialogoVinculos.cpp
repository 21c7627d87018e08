/*
 * Edits the rows tying one owner to codes, driven by a DefVinculos that supplies the field names,
 * messages and switches. Once m_dono is set, abrirVinculos narrows the borrowed chain to that
 * owner and opens it. The buttons then act on the chain's current row, while the data source's
 * signals call atualizar to keep the save button and the name in step. Click handlers run through
 * Seguro, and restaurarTexto undoes a changed query when the dialog goes or the opening fails.
 */
#include "common/forms/DialogoVinculos.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesEdicao.h"
#include "common/library/FuncoesSql.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using ds::DataSetState;

namespace {

QString campo(const char *nome)
{
    return QString::fromLatin1(nome);
}

QString texto(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

void informar(const char *mensagem)
{
    Dialogos::MessageDlg(texto(mensagem), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

} // namespace

// Both the chain and the definition are kept by reference and must outlive the dialog: its
// destructor may still close the chain, and every handler reads the definition.
DialogoVinculos::DialogoVinculos(QWidget *owner, TDM &dm, Cadeia &vinculos, const DefVinculos &def, bool somenteLeitura)
    : QDialog(owner)
    , m_dm(dm)
    , m_vinculos(vinculos)
    , m_fonte(new ds::DataSource(&vinculos, this))
    , m_layout(new QVBoxLayout(this))
    , m_def(def)
{
    setObjectName(campo(def.objeto));
    if (def.titulo)
        setWindowTitle(texto(def.titulo));
    const CabecalhoLista lista = CriarCabecalhoLista(this, m_layout, m_fonte);
    LblDono = lista.cliente;
    if (def.rotuloDono)
        LblDono->setObjectName(campo(def.rotuloDono));
    else
        LblDono->hide();
    DBGrid1 = lista.grade;
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    QList<ds::DataSetModel::Coluna> colunas;
    for (const ColunaVinculo &c : def.colunas)
        colunas.append({campo(c.campo), c.titulo ? texto(c.titulo) : QString()});
    DBGrid1->modelo()->definirColunas(colunas);

    // The code edit is created unbound here and bound below, because BtnGravarClick needs the
    // binding object that CriarLinhaCodigo does not hand back.
    const LinhaCodigo linha = CriarLinhaCodigo(this, nullptr, nullptr, def.edtCodigo, def.edtNome, def.botaoConsulta);
    EdtCodigo = linha.codigo;
    EdtNome = linha.nome;
    EdtNome->setReadOnly(true);
    BtnConsulta = linha.botao;
    for (const auto &[controle, dica] : {std::pair<QWidget *, const char *>{EdtCodigo, def.dicaCodigo}, {EdtNome, def.dicaNome},
                                        {BtnConsulta, def.dicaBotao}})
        if (dica)
            controle->setToolTip(texto(dica));
    linha.linha->insertWidget(0, new QLabel(texto(def.rotuloCodigo), this));
    m_linhaCodigo = linha.linha;
    m_layout->addLayout(m_linhaCodigo);
    m_ligacaoCodigo = ds::FieldBinding::ligar(EdtCodigo, m_fonte, campo(def.campoCodigo));
    const BotoesEdicao botoes = CriarBotoesEdicao(this);
    BtnIncluir = botoes.incluir;
    BtnGravar = botoes.gravar;
    BtnExcluir = botoes.excluir;
    BtnFechar = botoes.fechar;
    m_layout->addLayout(botoes.linha);
    m_focoAposConsulta = EdtCodigo;

    // The read-only test sits in this shared wrapper because hiding the buttons is not enough: the
    // name edit stays enabled, and F3 in it reaches the look-up handler.
    const auto seguro = [this](void (DialogoVinculos::*passo)()) {
        return Seguro([this, passo] {
            if (!m_somenteLeitura)
                (this->*passo)();
        }, [this] { atualizar(); });
    };
    connect(BtnConsulta, &QPushButton::clicked, this, seguro(&DialogoVinculos::BtnConsultaClick));
    connect(BtnIncluir, &QPushButton::clicked, this, seguro(&DialogoVinculos::BtnIncluirClick));
    connect(BtnGravar, &QPushButton::clicked, this, seguro(&DialogoVinculos::BtnGravarClick));
    connect(BtnExcluir, &QPushButton::clicked, this, seguro(&DialogoVinculos::BtnExcluirClick));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    LigarTeclasConsulta({EdtCodigo, EdtNome}, {}, seguro(&DialogoVinculos::BtnConsultaClick));
    for (auto sinal : {&ds::DataSource::stateChanged, &ds::DataSource::dataSetChanged, &ds::DataSource::scrolled})
        connect(m_fonte, sinal, this, [this] { atualizar(); });
    connect(m_fonte, &ds::DataSource::dataChanged, this, [this] { atualizar(); });
    setSomenteLeitura(somenteLeitura);
    resize(560, 420);
}

DialogoVinculos::~DialogoVinculos()
{
    // The child widgets are deleted only by the base destructors, so any refresh set off by
    // closing the chain still finds them.
    restaurarTexto();
}

void DialogoVinculos::setSomenteLeitura(bool somente)
{
    m_somenteLeitura = somente;
    for (QWidget *w : std::initializer_list<QWidget *>{BtnIncluir, BtnGravar, BtnExcluir, BtnConsulta})
        w->setVisible(!somente);
    EdtCodigo->setEnabled(!somente);
}

void DialogoVinculos::abrirVinculos()
{
    const QString parametro = QStringLiteral("P") + campo(m_def.campoDono);
    m_vinculos.close();
    // The original text is kept only the first time, so reopening for another owner starts from it
    // again and does not stack a second where. As the clause goes at the end, the text must not
    // already have a where or an order by.
    if (m_def.estenderTexto) {
        if (!m_textoOriginal)
            m_textoOriginal = m_vinculos.dst().sql();
        m_vinculos.dst().setSql(*m_textoOriginal + QStringLiteral(" where %1 = :%2").arg(campo(m_def.campoDono), parametro));
        m_vinculos.dst().setParam(parametro, m_dono);
    } else {
        m_vinculos.setParam(parametro, m_dono);
    }
    // A failed opening gives the chain its own text back before the error goes on to the caller.
    try {
        m_vinculos.open();
    } catch (...) {
        restaurarTexto();
        throw;
    }
    atualizar();
}

// The chain leaves with its own text and no pending row.
void DialogoVinculos::restaurarTexto()
{
    // Empty when the text was not extended, and again after a restore: a chain narrowed by its own
    // parameter is left as it is, and a second call does nothing.
    if (!m_textoOriginal)
        return;
    if (m_vinculos.isActive() && EmEdicao(m_vinculos))
        m_vinculos.cancel();
    m_vinculos.close();
    m_vinculos.dst().setSql(*m_textoOriginal);
    m_textoOriginal.reset();
}

void DialogoVinculos::atualizar()
{
    const ds::DataSet &d = m_vinculos;
    BtnGravar->setEnabled(EmEdicao(d));
    // A closed or empty chain clears the name, so that of an earlier row does not linger.
    EdtNome->setText(d.isActive() && !d.isEmpty() ? d.field(campo(m_def.campoNome)).asString() : QString());
}

void DialogoVinculos::BtnIncluirClick()
{
    // A pending row has three outcomes: the definition's message refuses, nothing happens, or the
    // code goes on and insert() itself saves the row before starting another.
    if (EmEdicao(m_vinculos)) {
        if (m_def.gravarOuExcluirAntesDeIncluir) {
            informar(m_def.gravarOuExcluirAntesDeIncluir);
            return;
        }
        if (!m_def.incluirGravaPendente)
            return;
    }
    m_vinculos.insert();
    m_vinculos.field(campo(m_def.campoDono)).setValue(m_dono);
    EdtCodigo->setFocus();
}

void DialogoVinculos::BtnConsultaClick()
{
    if (!DMSearch)
        return;
    Cadeia &lista = *(DMSearch->*m_def.lista);
    // Runs on every exit, including a cancelled look-up, a duplicate and an exception. The list
    // stays open until then because the code and name are read from its chosen row.
    const auto fim = qScopeGuard([this, &lista] {
        lista.close();
        m_focoAposConsulta->setFocus();
    });
    if (!EscolherNaListaConsulta(this, lista, texto(m_def.tituloLista)))
        return;
    const QVariant codigo = lista.field(campo(m_def.listaCodigo)).value();
    // The duplicate check asks the database, so a row still pending in the chain is not counted.
    // Table and column names have to be put into the text, while the owner and code travel as
    // parameters.
    if (ExisteLinha(m_dm.SQLConnect(),
                    QStringLiteral("select * from %1 where %2 = :PDONO and %3 = :PCODIGO")
                        .arg(campo(m_def.tabela), campo(m_def.campoDono), campo(m_def.campoCodigo)),
                    {{QStringLiteral("PDONO"), m_dono}, {QStringLiteral("PCODIGO"), codigo}})) {
        informar(m_def.jaIncluido);
        return;
    }
    // A row already being inserted is filled in place. Otherwise a new one is appended, and a row
    // in edit is first dropped by cancel() or saved by append(), as the definition says.
    if (m_vinculos.state() != DataSetState::Insert) {
        if (m_def.consultaDescartaEdicao && m_vinculos.state() == DataSetState::Edit)
            m_vinculos.cancel();
        m_vinculos.append();
    }
    m_vinculos.field(campo(m_def.campoDono)).setValue(m_dono);
    m_vinculos.field(campo(m_def.campoCodigo)).setValue(codigo);
    if (m_def.campoCodigoJuntado)
        m_vinculos.field(campo(m_def.campoCodigoJuntado)).setValue(codigo);
    m_vinculos.field(campo(m_def.campoNome)).setValue(lista.field(campo(m_def.listaNome)).value());
    // While the named field is null the row stays pending, and BtnGravarClick saves it later.
    if (!m_def.gravarConsultaCom || !m_vinculos.field(campo(m_def.gravarConsultaCom)).isNull())
        m_vinculos.post();
}

// A refusal (the data module's checks, its reconcile step) has been shown
// and leaves the row in edit with what the user typed.
void DialogoVinculos::BtnGravarClick()
{
    if (!EmEdicao(m_vinculos))
        return;
    // Moves the edit's text into the field first, so that the empty check and the post see a code
    // typed just before.
    m_ligacaoCodigo->gravar();
    if (m_def.codigoVazio && m_vinculos.field(campo(m_def.campoCodigo)).asString().trimmed().isEmpty()) {
        informar(m_def.codigoVazio);
        return;
    }
    m_vinculos.field(campo(m_def.campoDono)).setValue(m_dono);
    // Swallowed here so that Seguro does not show the same error a second time; an exception of
    // another type still reaches it.
    try {
        m_vinculos.post();
    } catch (const std::exception &) {
        // already told to the user
    }
}

void DialogoVinculos::BtnExcluirClick()
{
    // A row being inserted was never saved, so it is cancelled; a row in edit is deleted along
    // with its pending changes.
    if (m_vinculos.state() == DataSetState::Insert)
        m_vinculos.cancel();
    else if (m_vinculos.isActive() && !m_vinculos.isEmpty())
        m_vinculos.deleteRecord();
}

bool DialogoVinculos::podeFechar()
{
    // Without a message in the definition, a pending row does not hold the dialog open.
    if (!m_def.gravarAntesDeFechar || !EmEdicao(m_vinculos))
        return true;
    Dialogos::MessageDlg(texto(m_def.gravarAntesDeFechar), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    return false;
}

// Esc and "&Fechar" close through the same checks.
void DialogoVinculos::reject()
{
    // A dialog that is not on screen is not asked, so rejecting it shows no message.
    if (isVisible() && !podeFechar())
        return;
    QDialog::reject();
}

void DialogoVinculos::closeEvent(QCloseEvent *evento)
{
    // QDialog's handler calls reject() on a visible dialog, so podeFechar is asked twice on this
    // path; an override should give the same answer both times.
    if (podeFechar())
        QDialog::closeEvent(evento);
    else
        evento->ignore();
}
