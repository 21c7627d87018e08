/*
 * Runs one page of a property's inspections: a list, the items of the selected inspection and the
 * text of the selected item. Control flows from left to right: DefinirImovel stores the property,
 * AtualizarListaVistorias loads its list, and each list movement reopens the items with matching
 * parameters. The click handlers first refuse read-only users, then write through the vistorias
 * functions or through the items dataset, and finally reload so that grids, memo and buttons
 * agree. The two datasets are borrowed by reference and their cursors are the page's selection, so
 * moving a cursor elsewhere moves this page too.
 */
#include "properties/inspections/PaginaVistoria.h"

#include "common/data/UDM.h"
#include "common/forms/ControlesEdicao.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "properties/inspections/UVistoria.h"
#include "properties/inspections/UVistoriaModeloConsulta.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *Botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// An int-typed null is bound as a query parameter when there is no property or no selected
// inspection.
QVariant Nulo()
{
    return QVariant(QMetaType::fromType<int>());
}

} // namespace

// The kind and both datasets are kept as references, so they must outlive the page. The two
// DataSource objects belong to the page and turn dataset events into signals.
PaginaVistoria::PaginaVistoria(TDM &dm, const TipoVistoria &tipo, Cadeia &lista, Cadeia &itens, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_tipo(tipo)
    , m_lista(lista)
    , m_itens(itens)
    , m_fonteLista(new ds::DataSource(&lista, this))
    , m_fonteItens(new ds::DataSource(&itens, this))
{
    setObjectName(QStringLiteral("PaginaVistoria") + tipo.letra);
    m_lista.field(tipo.coluna("IMOVEL")).setVisible(false);
    // These fields repeat the key of the selected inspection on each item, or, for DESCRICAO, are
    // shown in the memo instead.
    for (const char *oculto : {"IMOVEL", "CODIGO", "DATA", "DESCRICAO"})
        m_itens.field(tipo.coluna(oculto)).setVisible(false);

    auto *h = new QHBoxLayout(this);
    // The last argument is a stretch factor, not a pixel width: with 2, 3 and 4 the three panes
    // share the width left beside the buttons in the ratio 2:3:4.
    const auto coluna = [this, h](const QString &titulo, QWidget *conteudo, int largura) {
        auto *v = new QVBoxLayout;
        v->addWidget(new QLabel(titulo, this));
        v->addWidget(conteudo, 1);
        h->addLayout(v, largura);
    };
    DBGridVistorias = new ds::DbGrid(this);
    DBGridVistorias->setObjectName(QStringLiteral("DBGridVistorias"));
    DBGridVistorias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridVistorias->setDataSource(m_fonteLista);
    coluna(QStringLiteral("Vistorias"), DBGridVistorias, 2);
    DBGridItens = new ds::DbGrid(this);
    DBGridItens->setObjectName(QStringLiteral("DBGridItens"));
    DBGridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridItens->setDataSource(m_fonteItens);
    coluna(QStringLiteral("Itens"), DBGridItens, 3);
    DBMemoSituacao = new QPlainTextEdit(this);
    DBMemoSituacao->setObjectName(QStringLiteral("DBMemoSituacao"));
    DBMemoSituacao->setReadOnly(true);
    coluna(QStringLiteral("Situação"), DBMemoSituacao, 4);

    auto *botoes = new QVBoxLayout;
    const auto grupo = [this, botoes](const QString &titulo, std::initializer_list<QPushButton *> lista) {
        auto *g = new QGroupBox(titulo, this);
        auto *v = new QVBoxLayout(g);
        for (QPushButton *b : lista)
            v->addWidget(b);
        botoes->addWidget(g);
    };
    BtnModelos = Botao(this, QStringLiteral("BtnModelos"), QStringLiteral("&Modelos"));
    BtnIncluirItem = Botao(this, QStringLiteral("BtnIncluirItem"), QStringLiteral("&Incluir"));
    BtnAlterarItem = Botao(this, QStringLiteral("BtnAlterarItem"), QStringLiteral("&Alterar"));
    BtnExcluirItem = Botao(this, QStringLiteral("BtnExcluirItem"), QStringLiteral("&Excluir"));
    BtnIncluirVistoria = Botao(this, QStringLiteral("BtnIncluirVistoria"), QStringLiteral("&Incluir"));
    BtnExcluirVistoria = Botao(this, QStringLiteral("BtnExcluirVistoria"), QStringLiteral("&Excluir"));
    BtnDocumento = Botao(this, QStringLiteral("BtnDocumento"), QStringLiteral("&Documento"));
    grupo(QStringLiteral("Itens"), {BtnModelos, BtnIncluirItem, BtnAlterarItem, BtnExcluirItem});
    grupo(QStringLiteral("Vistorias"), {BtnIncluirVistoria, BtnExcluirVistoria});
    grupo(QStringLiteral("Gerar"), {BtnDocumento});
    botoes->addStretch();
    h->addLayout(botoes);

    // Pairs each button with its handler, so that the loop below gives all seven the same Seguro
    // wrapper. A new button needs an entry here to react to clicks.
    const std::pair<QPushButton *, void (PaginaVistoria::*)()> acoes[] = {
        {BtnModelos, &PaginaVistoria::ModelosClick},
        {BtnIncluirItem, &PaginaVistoria::IncluirItemClick},
        {BtnAlterarItem, &PaginaVistoria::AlterarItemClick},
        {BtnExcluirItem, &PaginaVistoria::ExcluirItemClick},
        {BtnIncluirVistoria, &PaginaVistoria::IncluirVistoriaClick},
        {BtnExcluirVistoria, &PaginaVistoria::ExcluirVistoriaClick},
        {BtnDocumento, &PaginaVistoria::DocumentoClick},
    };
    for (const auto &[botao, acao] : acoes)
        connect(botao, &QPushButton::clicked, this, Seguro([this, acao] { (this->*acao)(); }));
    // A moved cursor and a reloaded list both change the selected inspection, so both lead to the
    // items being checked again.
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(m_fonteLista, sinal, this, &PaginaVistoria::DsDataVistoriaDataChange);
    // State changes matter here as well, because the item delete button is enabled only while the
    // items are in Browse.
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged, &ds::DataSource::stateChanged})
        connect(m_fonteItens, sinal, this, &PaginaVistoria::DsVistoriaStateChange);
    connect(DBGridItens, &ds::DbGrid::titleClicked, this, [this](ds::Field *campo) {
        try {
            // Sorting by a field that cannot serve as an index throws; the user then gets a
            // message and the exception does not escape into the signal call.
            m_itens.setIndexFieldNames(campo->name());
        } catch (const std::exception &) {
            Dialogos::MessageBox(QStringLiteral("Desculpe, esta coluna não suporta ordenação. Por favor, escolha outro campo para ordenar os "
                                                "registros!"),
                                 QStringLiteral("Atenção (Ordenação)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        }
    });
    // No signal has arrived yet, so the first button states are computed by hand. BtnDocumento
    // starts disabled because no generator is set.
    DsVistoriaStateChange();
}

// Only stores the values. The list keeps showing the previous property until
// AtualizarListaVistorias is called.
void PaginaVistoria::DefinirImovel(int codigo, const QString &codigoExibido, const QString &endereco, bool inserindo)
{
    m_imovel = codigo;
    m_codigoExibido = codigoExibido;
    m_endereco = endereco;
    m_inserindo = inserindo;
}

void PaginaVistoria::DefinirSomenteLeitura(bool somenteLeitura)
{
    m_somenteLeitura = somenteLeitura;
    // BtnDocumento is left out because it stays available to read-only users. Hiding is only the
    // visible half: the writing handlers test m_somenteLeitura again through recusarSeConsulta.
    for (QPushButton *b : {BtnModelos, BtnIncluirItem, BtnAlterarItem, BtnExcluirItem, BtnIncluirVistoria, BtnExcluirVistoria})
        b->setVisible(!somenteLeitura);
}

QSqlDatabase PaginaVistoria::banco() const
{
    return m_dm.SQLConnect();
}

void PaginaVistoria::AtualizarListaVistorias()
{
    // The force flag works once: it is cleared on each call, even when the property is not being
    // inserted and the flag made no difference.
    const bool forcar = std::exchange(ForcarAtualizacaoVistorias, false);
    if (m_inserindo && !forcar)
        return;
    const QString parametro = m_tipo.letra == QLatin1String("S") ? QStringLiteral("vs_imovel") : QStringLiteral("vi_imovel");
    const QVariant imovel = m_imovel > 0 ? QVariant(m_imovel) : Nulo();
    // With property 12 already loaded, a second call for 12 only refreshes; a call for 15 closes
    // the list, sets the parameter and opens it again. A code of 0 or less is bound as null.
    if (m_lista.isActive() && m_lista.param(parametro) == imovel) {
        m_lista.refresh();
    } else {
        m_lista.close();
        m_lista.setParam(parametro, imovel);
        m_lista.open();
    }
    // Called directly so that the items follow the new selection without depending on which
    // signals the reload sent.
    DsDataVistoriaDataChange();
}

// Reads the list's current row. A closed or empty list gives nullopt, which callers must check
// before using the result.
std::optional<vistorias::Vistoria> PaginaVistoria::VistoriaSelecionada() const
{
    if (!m_lista.isActive() || m_lista.isEmpty())
        return std::nullopt;
    return vistorias::Vistoria{m_lista.field(m_tipo.coluna("CODIGO")).asInteger(), m_lista.field(m_tipo.coluna("DATA")).asDate()};
}

// The items pane always shows the selected inspection; a failed reopen
// leaves it closed.
void PaginaVistoria::DsDataVistoriaDataChange()
{
    const auto vistoria = VistoriaSelecionada();
    // Parameter names are built from the kind: a prefixo of "AB" would give PAB_IMOVEL and
    // PAB_CODIGO.
    const QString p = u'P' + m_tipo.prefixo + u'_';
    const QVariant imovel = vistoria ? QVariant(m_imovel) : Nulo();
    const QVariant codigo = vistoria ? QVariant(vistoria->codigo) : Nulo();
    // List signals can arrive several times for the same row. If the items are already open for
    // this property and inspection, nothing is reopened. The consequence for callers is that
    // changed items of the same inspection need their own refresh.
    if (m_itens.isActive() && m_itens.param(p + QStringLiteral("IMOVEL")) == imovel && m_itens.param(p + QStringLiteral("CODIGO")) == codigo)
        return;
    try {
        m_itens.close();
        m_itens.setParam(p + QStringLiteral("IMOVEL"), imovel);
        m_itens.setParam(p + QStringLiteral("CODIGO"), codigo);
        m_itens.open();
    } catch (const std::exception &) {
    }
    // Also runs after a failed open: the closed items then disable the edit and delete buttons and
    // blank the memo.
    DsVistoriaStateChange();
}

// Derives the buttons from the datasets' present state. BtnIncluirItem and BtnModelos are not
// handled here; semVistoria and IncluirVistoriaClick set those.
void PaginaVistoria::DsVistoriaStateChange()
{
    const bool comItens = m_itens.isActive() && !m_itens.isEmpty();
    BtnAlterarItem->setEnabled(comItens);
    BtnExcluirItem->setEnabled(comItens && m_itens.state() == ds::DataSetState::Browse);
    BtnExcluirVistoria->setEnabled(m_lista.isActive() && !m_lista.isEmpty());
    BtnDocumento->setEnabled(GerarDocumento && m_lista.isActive() && !m_lista.isEmpty());
    mostrarSituacao();
}

void PaginaVistoria::mostrarSituacao()
{
    const bool comItens = m_itens.isActive() && !m_itens.isEmpty();
    const QString texto = comItens ? m_itens.field(m_tipo.coluna("DESCRICAO")).asString() : QString();
    // Setting identical text would still reset the memo's cursor and scroll position, so it is
    // replaced only when it differs.
    if (DBMemoSituacao->toPlainText() != texto)
        DBMemoSituacao->setPlainText(texto);
}

// Moves the list cursor to the inspection with this code and tells whether it was found.
bool PaginaVistoria::selecionar(int codigo)
{
    return m_lista.locate(m_tipo.coluna("CODIGO"), codigo);
}

// Returns true when the action must stop, after telling the user. Callers test it first, so a
// read-only user sees this message before any other check or question.
bool PaginaVistoria::recusarSeConsulta() const
{
    if (!m_somenteLeitura)
        return false;
    Dialogos::MessageDlg(QStringLiteral("Usuário sem permissão para alterar as vistorias deste imóvel."), Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
    return true;
}

// "Incluir" and "Modelos" of "Itens" on a property without inspections of
// the kind: both stay off until an inspection is created.
bool PaginaVistoria::semVistoria(const QString &mensagem)
{
    const bool vazia = !m_lista.isActive() || m_lista.isEmpty();
    // The buttons are switched both ways, so a later call with a filled list turns them on again.
    BtnIncluirItem->setEnabled(!vazia);
    BtnModelos->setEnabled(!vazia);
    if (vazia)
        Dialogos::ShowMessage(mensagem);
    return vazia;
}

void PaginaVistoria::IncluirVistoriaClick()
{
    if (recusarSeConsulta() || m_imovel <= 0)
        return;
    const int codigo = vistorias::Criar(banco(), m_tipo, m_imovel, Relogio::Hoje());
    // While the property is still being inserted, AtualizarListaVistorias would otherwise return
    // without loading the new inspection.
    ForcarAtualizacaoVistorias = true;
    AtualizarListaVistorias();
    // The reload may leave the cursor on another row, so the new inspection is located by the code
    // Criar returned.
    selecionar(codigo);
    BtnIncluirItem->setEnabled(true);
    BtnModelos->setEnabled(true);
}

// The inspection's stored document stays in the store.
void PaginaVistoria::ExcluirVistoriaClick()
{
    // The selection is copied before the question is asked, so the inspection deleted is the one
    // selected at the click.
    const auto vistoria = VistoriaSelecionada();
    if (recusarSeConsulta() || !vistoria)
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente excluir esta Vistoria?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    try {
        vistorias::Excluir(banco(), m_tipo, m_imovel, vistoria->codigo);
    } catch (const std::exception &) {
        // A failed deletion reloads the list before the message appears, so the user reads it over
        // current data.
        AtualizarListaVistorias();
        Dialogos::MessageBox(QStringLiteral("Não foi possível excluir o registro."), QStringLiteral("Erro (Excluir)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    }
    AtualizarListaVistorias();
}

// A new item always goes to the property's latest inspection, which the
// list then shows. Its blank first item (a fresh inspection) is filled
// instead of adding a second one.
void PaginaVistoria::IncluirItemClick()
{
    if (recusarSeConsulta() || semVistoria(m_tipo.semVistoria))
        return;
    // The latest inspection is asked of the database and need not be the selected row. With an
    // older one selected, the cursor moves to the latest before anything is added.
    const auto ultima = vistorias::Ultima(banco(), m_tipo, m_imovel);
    if (!ultima)
        return;
    selecionar(ultima->codigo);
    DsDataVistoriaDataChange();
    // Ordering by item number makes first() land on the lowest item, whatever column the user had
    // sorted by. The blank test below relies on this.
    m_itens.setIndexFieldNames(m_tipo.coluna("ITEM"));
    m_itens.first();
    if (!m_itens.isEmpty() && m_itens.field(m_tipo.coluna("DESCRITEM")).asString().isEmpty()) {
        m_itens.edit();
    } else {
        m_itens.append();
        // The new row gets its key by hand, since append starts a row that is not yet tied to the
        // inspection. An invalid date is stored as null.
        m_itens.field(m_tipo.coluna("IMOVEL")).setValue(m_imovel);
        m_itens.field(m_tipo.coluna("CODIGO")).setValue(ultima->codigo);
        m_itens.field(m_tipo.coluna("DATA")).setValue(ultima->data.isValid() ? QVariant(ultima->data) : QVariant());
    }
    editarItem();
}

void PaginaVistoria::AlterarItemClick()
{
    if (recusarSeConsulta() || !m_itens.isActive() || m_itens.isEmpty())
        return;
    m_itens.edit();
    editarItem();
}

// Expects the items to be already in edit or insert, positioned on the row to change. Both the add
// and the alter handler prepare that before calling it.
void PaginaVistoria::editarItem()
{
    TFrm_Vistoria editor(window(), m_itens, m_tipo.coluna("DESCRITEM"), m_tipo.coluna("DESCRICAO"));
    editor.MostrarImovel(m_codigoExibido, m_endereco);
    editor.Exibir();
    DsVistoriaStateChange();
}

void PaginaVistoria::ExcluirItemClick()
{
    const auto vistoria = VistoriaSelecionada();
    if (recusarSeConsulta() || !vistoria || !m_itens.isActive() || m_itens.isEmpty())
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente excluir o item selecionado?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    try {
        // The item is identified by property, inspection and item number, the last read from the
        // current items row after the user confirmed.
        vistorias::ExcluirItem(banco(), m_tipo, m_imovel, vistoria->codigo, m_itens.field(m_tipo.coluna("ITEM")).asInteger());
    } catch (const std::exception &) {
        AtualizarListaVistorias();
        Dialogos::MessageBox(QStringLiteral("Não foi possível excluir este item."), QStringLiteral("Erro (Excluir Item)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    }
    // The last item gone, the inspection leaves the list.
    AtualizarListaVistorias();
    // When the same inspection stays selected, the list reload does not reopen the items, so the
    // deleted row would remain visible without this refresh.
    m_itens.refresh();
    DsVistoriaStateChange();
}

void PaginaVistoria::ModelosClick()
{
    if (recusarSeConsulta() || semVistoria(VistoriaDeEntrada().semVistoria))
        return;
    // semVistoria has just established that the list is open and not empty, the same condition
    // VistoriaSelecionada tests, so the dereference below has a value.
    const auto vistoria = VistoriaSelecionada();
    TFrmVistoriaModeloConsulta dialogo(window(), m_dm, m_tipo, m_imovel, *vistoria, m_itens.isActive() && !m_itens.isEmpty());
    dialogo.LblTitulo->setText(QStringLiteral("Modelos de Vistoria de ") + m_nomeImovel);
    if (dialogo.exec() == QDialog::Accepted) {
        AtualizarListaVistorias();
        // The reload may move the cursor, so the inspection the dialog worked on is selected again
        // before its items are refreshed.
        selecionar(vistoria->codigo);
        m_itens.refresh();
        DsVistoriaStateChange();
    }
}

// Goes through DsVistoriaStateChange so that BtnDocumento is updated at once. Assigning the public
// GerarDocumento member directly leaves the button as it was until the next update.
void PaginaVistoria::DefinirGeradorDocumento(std::function<void(const TipoVistoria &)> gerar)
{
    GerarDocumento = std::move(gerar);
    DsVistoriaStateChange();
}

DadosDocumentoVistoria PaginaVistoria::DadosDocumento()
{
    // Without a selection the inspection part is default-constructed. The result points at m_tipo
    // instead of copying it, so it must not outlive the kind.
    DadosDocumentoVistoria dados{&m_tipo, m_imovel, m_codigoExibido, m_endereco, VistoriaSelecionada().value_or(vistorias::Vistoria{}), {}};
    if (!m_itens.isActive())
        return dados;
    for (int i = 0; i < m_itens.recordCount(); ++i) {
        // The field reads below depend on this object for row i, so it has to stay alive until
        // both texts are taken.
        const ds::DataSet::LeituraLinha linha(m_itens, i);
        dados.itens.append({m_itens.field(m_tipo.coluna("DESCRITEM")).asString(), m_itens.field(m_tipo.coluna("DESCRICAO")).asString()});
    }
    return dados;
}

// The generator receives only the kind; the page's own data is available through DadosDocumento.
void PaginaVistoria::DocumentoClick()
{
    if (GerarDocumento && VistoriaSelecionada())
        GerarDocumento(m_tipo);
}
