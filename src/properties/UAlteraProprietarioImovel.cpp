/*
 * Guides the change of a property's owner in four steps: end the running contract, edit owner and
 * co-owners, clone the ended contract for the new owner, finish. The dialog edits the shared
 * property, co-owner and contract datasets of the data module, while its own read-only list shows
 * the property's contracts. Button handlers do the work and then call irPara, which sets the
 * current step and repaints the screen from AparenciaDoPasso. The ended contract, its end date,
 * its former owner and the clone's code are remembered between steps. Contract work borrows the
 * shared contract chain through a guard that restores it afterwards.
 */
#include "properties/UAlteraProprietarioImovel.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UAguarde.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/FuncoesSql.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"
#include "properties/RegrasImoveis.h"
#include "properties/UIncluiParticipante.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <stdexcept>

using ds::DataSetState;

namespace {

// The values the contract's flag columns hold: LO_ATIVA is set to S and LO_CONTRATORESCINDIDO to N
// on a clone, and S also switches on the alternative participants' title.
const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");
// These captions are more than text: BtnEncerraClick compares the button's caption with Reativar
// to choose between reactivating and ending. A changed caption must therefore come from these
// constants in both places.
const QString Encerrar = QStringLiteral("Encerrar Locação");
const QString Reativar = QStringLiteral("Reativar Locação");

// True while a row is being edited or inserted and is not posted yet. It is also asked again after
// a post, where a dataset still in one of these states means that the row was refused.
bool editando(const ds::DataSet &d)
{
    return d.state() == DataSetState::Edit || d.state() == DataSetState::Insert;
}

// Runs the body of a slot and hands whatever it throws to the error display. Qt does not support
// exceptions that travel out of a slot through its event loop, so the handlers that touch the
// database are connected through here.
void protegido(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

// The contract chain narrowed to one contract for as long as this lives;
// then it gets back its text, its parameters, whether it was open and the
// row it was on, so a registry reading it sees nothing of the wizard.
class ContratoNaCadeia
{
public:
    // Saves the chain's state, then reopens it with one more condition. The order matters: text,
    // parameters, open flag and row must be read before the chain is closed and its text replaced.
    ContratoNaCadeia(Cadeia &cadeia, int locacao)
        : m_cadeia(cadeia)
    {
        // Closing the chain would lose an edit the user has open in the contracts registry, so the
        // wizard refuses to borrow it then. The exception leaves before anything was changed, so
        // there is nothing to restore.
        if (editando(cadeia))
            throw std::runtime_error(QStringLiteral("Por favor, grave ou cancele a locação em edição no cadastro de locações antes de "
                                                    "continuar.")
                                         .toStdString());
        SqlQuery &q = cadeia.dst();
        m_sql = q.sql();
        for (const QString &nome : q.paramNames())
            m_parametros.append({nome, q.param(nome)});
        m_ativa = cadeia.isActive();
        // Stays an invalid variant when the chain was closed or empty; the destructor then looks
        // for no row.
        if (m_ativa && !cadeia.isEmpty())
            m_chave = cadeia.field(QStringLiteral("LO_CODIGO")).value();
        cadeia.close();
        // The condition is added to the saved text rather than replacing it, so the narrowed chain
        // keeps the same columns and joins. The saved parameters are set again on the new text,
        // then the one that the added condition needs.
        q.setSql(ControleCadastro::ComCondicao(m_sql, QStringLiteral("LO.LO_CODIGO = :PLOCACAOALTPROPRIETARIO")));
        for (const auto &[nome, valor] : std::as_const(m_parametros))
            q.setParam(nome, valor);
        q.setParam(QStringLiteral("PLOCACAOALTPROPRIETARIO"), locacao);
        cadeia.open();
    }

    // Gives the chain back in the reverse order: drop an unfinished edit, close, restore text and
    // parameters, reopen, return to the row. Errors are caught here because an exception leaving a
    // destructor would end the program.
    ~ContratoNaCadeia()
    {
        try {
            if (editando(m_cadeia))
                m_cadeia.cancel();
            m_cadeia.close();
            m_cadeia.dst().setSql(m_sql);
            for (const auto &[nome, valor] : std::as_const(m_parametros))
                m_cadeia.dst().setParam(nome, valor);
            // A chain that was closed when it was borrowed is left closed, with its own text and
            // parameters back in place.
            if (!m_ativa)
                return;
            m_cadeia.open();
            if (m_chave.isValid())
                m_cadeia.locate(QStringLiteral("LO_CODIGO"), m_chave);
        } catch (...) {
            TratarErro(std::current_exception());
        }
    }

    // A copy would restore the same chain a second time, possibly while the first guard still
    // works with it.
    ContratoNaCadeia(const ContratoNaCadeia &) = delete;
    ContratoNaCadeia &operator=(const ContratoNaCadeia &) = delete;

    Cadeia &cadeia() { return m_cadeia; }
    // False when the narrowed chain came back empty. Callers test this before they touch a field,
    // since the contract may be gone or be left out by the chain's own conditions.
    bool achou() const { return !m_cadeia.isEmpty(); }

private:
    // Borrowed, not owned: the chain must outlive this object, whose destructor still uses it.
    Cadeia &m_cadeia;
    QString m_sql;
    QList<std::pair<QString, QVariant>> m_parametros;
    bool m_ativa = false;
    QVariant m_chave;
};

// A step banner: lime while its step is current, white otherwise.
QLabel *faixa(QWidget *dono, const char *nome, const QString &texto)
{
    auto *l = new QLabel(texto, dono);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAutoFillBackground(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The step is stored twice: as the style the user sees and as the property "atual", which lets
// other code ask whether the banner is current without reading the style text.
void pintar(QLabel *faixa, bool atual)
{
    faixa->setProperty("atual", atual);
    faixa->setStyleSheet(QStringLiteral("background: rgb(0, 0, 96); padding: 2px; color: %1").arg(atual ? QStringLiteral("lime")
                                                                                                          : QStringLiteral("white")));
}

} // namespace

// Turns a step into the switches irPara applies. The values are positional, so a field added to or
// moved within AparenciaPasso has to be changed in the same place in each row. The first two steps
// share a caption, but irPara hides it during the first.
AparenciaPasso AparenciaDoPasso(PassoAlteracaoProprietario passo)
{
    switch (passo) {
    case PassoAlteracaoProprietario::Encerrar:
        return {true, false, false, false, false, false, true, false, "PASSO 2"};
    case PassoAlteracaoProprietario::Proprietarios:
        return {false, true, false, false, true, false, true, false, "PASSO 2"};
    case PassoAlteracaoProprietario::Clonar:
        return {false, false, true, false, false, true, false, true, "PASSO 2 CONCLUÍDO"};
    case PassoAlteracaoProprietario::Concluido:
        return {false, false, false, true, false, false, false, false, "PASSO 2 CONCLUÍDO"};
    }
    // Reached for a value outside the four steps; the result is then an AparenciaPasso with its
    // default contents.
    return {};
}

// Lists the contracts of one property. The joins to co-owners, contract groups and guarantors can
// repeat a contract, but none of them adds a column that differs between the repeats, so DISTINCT
// folds them: 2 co-owners and 3 guarantors give 6 equal rows and one result. A new column from
// those tables would bring the repeats back. CLIENTES is joined three times, and the repeated
// names are read with a suffix: CL_NOME is the tenant, CL_NOME_1 the property's owner.
QString SqlLocacoesAlteracaoProprietario()
{
    return QStringLiteral(
        "select DISTINCT(LO.LO_CODIGO) AS COD, LO.*, IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_PROPIETARIO, IM.IM_CONDOMINIO, IM_ENDERECOCOMPL, "
        "CL.CL_CODIGO, CL.CL_NOME, CL2.CL_CODIGO, CL2.CL_NOME, CL2.CL_TAXACONTRATO, CL2.CL_TAXAADM, ID.ID_CODIGO, ID.ID_INDICE, "
        "CI.CI_CODIGO, CI.CI_NOME, CD.CD_CODIGO, CD.CD_NOME, AD.AD_CODIGO, AD.AD_NOME, AC.AC_CODIGO, AC.AC_NOME, AC.AC_SIGLA, "
        "GO.GO_CODIGO, GO.GO_DESCRICAO, GO_SIGLA, CL3.CL_CODIGO, CL3.CL_NOME, BN.BN_CODIGO, BN.BN_DESCRICAO, BC.BN_CODIGO, "
        "BC.BN_DESCRICAO, IP.IP_IMOVEL, CASE WHEN LO.LO_DATAFIMLOCACAO IS NULL THEN 'NORMAL' WHEN NOT LO.LO_DATAFIMLOCACAO IS NULL "
        "THEN 'ENCERRADA' END AS SITUACAO from LOCACOES LO left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
        "left outer join IMOVELPARTICIPANTES IP on IP.IP_IMOVEL = LO.LO_IMOVEL left outer join CLIENTES CL on CL.CL_CODIGO = "
        "LO.LO_LOCATARIO left outer join INDICES ID on ID.ID_CODIGO = LO.LO_INDICE left outer join CLIENTES CL2 on CL2.CL_CODIGO = "
        "IM.IM_PROPIETARIO left outer join CIDADES CI on CI.CI_CODIGO = LO.LO_CIDADECORRESPONDENCIA left outer join CONDOMINIOS CD "
        "on CD.CD_CODIGO = IM.IM_CONDOMINIO left outer join ADMINISTRADORAS AD on AD.AD_CODIGO = CD.CD_ADMINISTRADORA left outer "
        "join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA left outer join GRUPLOC GO on GO.GO_CODIGO = LO.LO_GRUPO left outer join "
        "CLIENTES CL3 on CL3.CL_CODIGO = LO.LO_PROPRIETARIO left outer join LOCACOESGRUPOS LG on LG.lg_locacao = LO.lo_codigo "
        "left outer join FIADLOC FL on FL.fl_locacao = LO.lo_codigo left outer join BANCOS BN on BN.BN_CODIGO=LO.LO_BANCO left "
        "outer join BANCOS BC on BC.BN_CODIGO=LO.LO_CHEQUEBANCO where LO.LO_EXCLUIDA <> 'S' AND LO.LO_IMOVEL = :PIMOVEL AND "
        "((LO.LO_DATAFIMLOCACAO IS NULL) OR LO.LO_DATAFIMLOCACAO >= :PDATAFIM) order by LO.LO_CODIGO");
}

// Builds the widgets, installs the replaceable functions, connects the signals and only then loads
// data. Loading already runs DsLocacaoDataChange, which reads the buttons, the label and
// EncerrarLocacao, so these have to exist first.
TFrm_AlteraProprietarioImovel::TFrm_AlteraProprietarioImovel(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_AlteraProprietarioImovel"));
    setWindowTitle(QStringLiteral("Imóvel - Alterar Proprietários"));
    ds::ClientDataSet &imovel = dm.cds_imoveis;
    // The property's code is taken once, on opening, and the rest of the wizard works with this
    // copy. Without an open record it stays an invalid variant.
    m_imovel = imovel.isActive() && !imovel.isEmpty() ? imovel.field(QStringLiteral("IM_CODIGO")).value() : QVariant();

    auto *titulo = new QLabel(QStringLiteral("CADASTRO DE IMÓVEL - ALTERAÇÃO DO PROPRIETÁRIO"), this);
    titulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont grande = titulo->font();
    grande.setBold(true);
    grande.setPixelSize(16);
    titulo->setFont(grande);

    Pn_P1 = faixa(this, "Pn_P1", QStringLiteral("PASSO 1 - Para alterar os proprietários do imóvel, é necessário encerrar a locação ativa..."));
    Pn_P11 = faixa(this, "Pn_P11", QStringLiteral("para isto, clique em encerrar locação e informe a data de encerramento na tela que abrirá."));
    Pn_P2 = faixa(this, "Pn_P2", QStringLiteral("PASSO 2 - Informe os novos proprietários na tela à direita. Após clique em CONTINUAR"));
    Pn_P3 = faixa(this, "Pn_P3",
                  QStringLiteral("PASSO 3 - Agora que as alterações foram efetuadas, clique no botão Clonar Locação Encerrada, para criar"));
    Pn_P33 = faixa(this, "Pn_P33", QStringLiteral("um novo contrato igualmente a locação anterior."));
    Pn_P333 = faixa(this, "Pn_P333", QStringLiteral("Depois de alterado os proprietários, clique no botão Continuar na parte superior."));
    Pn_p4 = faixa(this, "Pn_p4",
                  QStringLiteral("PASSO 4 - Ao fechar a tela atual, o imóvel já estará com os novos proprietários e, caso gerado um novo"));
    Pn_p44 = faixa(this, "Pn_p44", QStringLiteral("contrato, com a locação listada no cadastro de locações, a locação anterior e a nova."));
    auto *obs = new QLabel(QStringLiteral("OBS - Ao encerrar a locação do antigo proprietário,  alterar o imóvel para os novos proprietários, \n"
                                          "e clonar a locação antiga, apenas alterará os proprietários do novo contrato de locação.\n"
                                          "O restante das informações do novo contrato, altere diretamente no cadastro de locação."),
                           this);
    obs->setObjectName(QStringLiteral("LblObs"));

    Locacoes = new Cadeia(this, QStringLiteral("Locacoes"), QStringLiteral("LOCACOES"), SqlLocacoesAlteracaoProprietario());
    Locacoes->dst().setDatabase(dm.SQLConnect());
    Locacoes->setReadOnly(true);
    // The owner shown for the ended contract while the wizard holds it.
    CampoCalculado(*Locacoes, "PropTemp", ds::FieldType::String, 35);
    // CL_NOME_1 comes from the property, so once step 2 is saved it would show the new owner on
    // the old contract too. The remembered name replaces it for the ended contract alone: with
    // contract 120 ended and cloned as 121, row 120 shows the former owner and row 121 the current
    // one.
    Locacoes->onCalcFields = [this](ds::DataSet &d) {
        const bool retido = m_locacaoEncerrada != 0 && d.field(QStringLiteral("LO_CODIGO")).asInteger() == m_locacaoEncerrada
                            && !m_proprietarioAnteriorNome.isEmpty();
        d.field(QStringLiteral("PropTemp")).setValue(retido ? m_proprietarioAnteriorNome : d.field(QStringLiteral("CL_NOME_1")).asString());
    };
    m_fonteLocacoes = new ds::DataSource(Locacoes, this);
    GridLocacoes = new ds::DbGrid(this);
    GridLocacoes->setObjectName(QStringLiteral("GridLocacoes"));
    GridLocacoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLocacoes->setDataSource(m_fonteLocacoes);
    GridLocacoes->modelo()->definirColunas({{QStringLiteral("COD"), QStringLiteral("Código")},
                                            {QStringLiteral("SITUACAO"), QStringLiteral("Situação")},
                                            {QStringLiteral("CL_NOME"), QStringLiteral("Locatário")},
                                            {QStringLiteral("PropTemp"), QStringLiteral("Proprietário")},
                                            {QStringLiteral("LO_DATAINICIOLOCACAO"), QStringLiteral("Início")},
                                            {QStringLiteral("LO_DATAFIMLOCACAO"), QStringLiteral("Encerramento")},
                                            {QStringLiteral("LO_VALOR"), QStringLiteral("Valor")},
                                            {QStringLiteral("IM_ENDERECO"), QStringLiteral("Endereço")}});

    BtnEncerra = new QPushButton(Encerrar, this);
    BtnEncerra->setObjectName(QStringLiteral("BtnEncerra"));
    BtnClonar = new QPushButton(QStringLiteral("Clonar Locação Encerrada"), this);
    BtnClonar->setObjectName(QStringLiteral("BtnClonar"));
    BtnExcClonagem = new QPushButton(QStringLiteral("Excluir Locação Clonada"), this);
    BtnExcClonagem->setObjectName(QStringLiteral("BtnExcClonagem"));
    BtnSair = new QPushButton(QStringLiteral("Sair"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    // Push buttons in a QDialog are auto-default, so Enter in the owner's code field could press
    // one of them and end or clone a contract.
    for (QPushButton *b : {BtnEncerra, BtnClonar, BtnExcClonagem, BtnSair})
        b->setAutoDefault(false);
    // DsLocacaoDataChange shows this notice when no closing screen is registered, which explains
    // why the first button is disabled on a running contract.
    LblEncerramentoIndisponivel = new QLabel(QStringLiteral("O encerramento de locações não está disponível nesta versão do sistema."), this);
    LblEncerramentoIndisponivel->setObjectName(QStringLiteral("LblEncerramentoIndisponivel"));
    LblEncerramentoIndisponivel->setStyleSheet(QStringLiteral("color: red"));

    // Step 2: the property's owner and co-owners.
    m_fonteImovel = new ds::DataSource(&dm.cds_imoveis, this);
    m_fonteParticipantes = new ds::DataSource(&dm.cds_imovelparticipantes, this);
    Pn2passo = new QLabel(this);
    Pn2passo->setObjectName(QStringLiteral("Pn2passo"));
    Pn2passo->setFont(grande);
    LbRetorno = new QLabel(QStringLiteral("<a href=\"#\">Clique aqui para alterar novamente dados dos proprietários</a>"), this);
    LbRetorno->setObjectName(QStringLiteral("LbRetorno"));
    connect(LbRetorno, &QLabel::linkActivated, this, [this] { protegido([this] { LbRetornoClick(); }); });
    PnPasso2 = new QWidget(this);
    PnPasso2->setObjectName(QStringLiteral("PnPasso2"));
    auto *passo2 = new QGridLayout(PnPasso2);
    LblCodigoImovel = new QLabel(PnPasso2);
    LblCodigoImovel->setObjectName(QStringLiteral("LblCodigoImovel"));
    ds::FieldBinding::ligar(LblCodigoImovel, m_fonteImovel, QStringLiteral("IM_CODIGO"));
    DBEdit1 = new QLineEdit(PnPasso2);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setMaximumWidth(90);
    ds::FieldBinding::ligar(DBEdit1, m_fonteImovel, QStringLiteral("IM_PROPIETARIO"));
    // Unlike the code beside it, the name is not bound to a field. Whoever changes the owner has
    // to refresh this text too, as the search, the code field and the saving do.
    EdtProprietario = new QLineEdit(PnPasso2);
    EdtProprietario->setObjectName(QStringLiteral("EdtProprietario"));
    EdtProprietario->setReadOnly(true);
    BtnProprietario = new QPushButton(QStringLiteral("..."), PnPasso2);
    BtnProprietario->setObjectName(QStringLiteral("BtnProprietario"));
    BtnProprietario->setToolTip(QStringLiteral("Consulta Proprietários"));
    BtnProprietario->setAutoDefault(false);
    LblEndereco = new QLabel(PnPasso2);
    LblEndereco->setObjectName(QStringLiteral("LblEndereco"));
    GridParticipantes = new ds::DbGrid(PnPasso2);
    GridParticipantes->setObjectName(QStringLiteral("GridParticipantes"));
    GridParticipantes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridParticipantes->setDataSource(m_fonteParticipantes);
    GridParticipantes->modelo()->definirColunas({{QStringLiteral("IP_CLIENTE"), QStringLiteral("Código")},
                                                 {QStringLiteral("CL_NOME"), QStringLiteral("Participante")},
                                                 {QStringLiteral("IP_PERCENTUAL"), QStringLiteral("%")}});
    BtnIncluiParticipante = new QPushButton(QStringLiteral("Cadastrar Participante"), PnPasso2);
    BtnIncluiParticipante->setObjectName(QStringLiteral("BtnIncluiParticipante"));
    BtnIncluiParticipante->setAutoDefault(false);
    LblPercentual = new QLabel(PnPasso2);
    LblPercentual->setObjectName(QStringLiteral("LblPercentual"));
    LbStatus = new QLabel(PnPasso2);
    LbStatus->setObjectName(QStringLiteral("LbStatus"));
    SpeedButton1 = new QPushButton(QStringLiteral("CONTINUAR"), PnPasso2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    // The row counter moves on in the last widget of each grid row; a widget added to a row must
    // go before that increment.
    int linha = 0;
    passo2->addWidget(new QLabel(QStringLiteral("Imóvel"), PnPasso2), linha, 0);
    passo2->addWidget(LblCodigoImovel, linha++, 1);
    passo2->addWidget(new QLabel(QStringLiteral("Proprietário"), PnPasso2), linha, 0);
    passo2->addWidget(DBEdit1, linha, 1);
    passo2->addWidget(EdtProprietario, linha, 2);
    passo2->addWidget(BtnProprietario, linha++, 3);
    passo2->addWidget(new QLabel(QStringLiteral("Endereço"), PnPasso2), linha, 0);
    passo2->addWidget(LblEndereco, linha++, 1, 1, 3);
    passo2->addWidget(GridParticipantes, linha++, 0, 1, 4);
    auto *participantes = new QHBoxLayout;
    participantes->addWidget(BtnIncluiParticipante);
    participantes->addWidget(new QLabel(QStringLiteral("Percentual do proprietário principal:"), PnPasso2));
    participantes->addWidget(LblPercentual);
    participantes->addStretch();
    participantes->addWidget(LbStatus);
    passo2->addLayout(participantes, linha++, 0, 1, 4);
    passo2->addWidget(SpeedButton1, linha++, 0, 1, 4, Qt::AlignRight);
    passo2->setColumnStretch(2, 1);

    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BtnEncerra, BtnClonar, BtnExcClonagem})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(BtnSair);
    auto *esquerda = new QVBoxLayout;
    for (QLabel *l : {Pn_P1, Pn_P11, Pn_P2, Pn_P3, Pn_P33, Pn_P333, Pn_p4, Pn_p44})
        esquerda->addWidget(l);
    esquerda->addWidget(obs);
    esquerda->addWidget(GridLocacoes, 1);
    esquerda->addWidget(LblEncerramentoIndisponivel);
    esquerda->addLayout(botoes);
    auto *direita = new QVBoxLayout;
    direita->addWidget(Pn2passo);
    direita->addWidget(PnPasso2, 1);
    direita->addWidget(LbRetorno);
    direita->addStretch();
    auto *corpo = new QHBoxLayout;
    corpo->addLayout(esquerda, 3);
    corpo->addLayout(direita, 2);
    auto *v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addLayout(corpo, 1);
    resize(1180, 560);

    // Ending a contract and asking for the clone's dates go through function members, so a caller
    // can replace the screens after construction. An empty function is allowed: the handlers treat
    // it as an answer without a value.
    EncerrarLocacao = [this](int locacao) { return encerrarPelaTela(locacao); };
    DadosNovaLocacao = [this] { return dadosPelaTela(); };
    // The contract chain's PropTemp reads the ended contract and its former
    // owner from here while the wizard lives.
    m_dm.TrocaDeProprietario = [this] { return CadeiasLocacoes::ProprietarioEmTroca{m_locacaoEncerrada, m_proprietarioAnteriorNome}; };

    connect(BtnEncerra, &QPushButton::clicked, this, [this] { protegido([this] { BtnEncerraClick(); }); });
    connect(BtnClonar, &QPushButton::clicked, this, [this] { protegido([this] { BtnClonarClick(); }); });
    connect(BtnExcClonagem, &QPushButton::clicked, this, [this] { protegido([this] { BtnExcClonagemClick(); }); });
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnProprietario, &QPushButton::clicked, this, [this] { protegido([this] { BtnProprietarioClick(); }); });
    connect(BtnIncluiParticipante, &QPushButton::clicked, this, [this] { protegido([this] { BtnIncluiParticipanteClick(); }); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { protegido([this] { SpeedButton1Click(); }); });
    connect(DBEdit1, &QLineEdit::editingFinished, this, [this] { protegido([this] { DBEdit1Exit(); }); });
    // Lets eventFilter see the keys of the code field before the field does.
    DBEdit1->installEventFilter(this);
    // The buttons depend on the selected contract, so they are worked out again whenever the row,
    // the content or the state of the list changes.
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged, &ds::DataSource::stateChanged})
        connect(m_fonteLocacoes, sinal, this, [this] { DsLocacaoDataChange(); });
    connect(m_fonteLocacoes, &ds::DataSource::dataChanged, this, [this] { DsLocacaoDataChange(); });
    // The property and the co-owners both write LbStatus, so the label shows whichever of the two
    // changed last.
    for (auto sinal : {&ds::DataSource::stateChanged, &ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(m_fonteImovel, sinal, this, [this] { protegido([this] { DsImovelDataChange(); }); });
    for (auto sinal : {&ds::DataSource::stateChanged, &ds::DataSource::dataSetChanged, &ds::DataSource::scrolled})
        connect(m_fonteParticipantes, sinal, this, [this] { DsParticipantesDataChange(); });

    // An error while loading is shown and the dialog still opens, with whatever could be read.
    protegido([this] {
        recarregar(std::nullopt);
        // The co-owner list is reopened when it is closed or belongs to another property. If it
        // already shows this one it is left alone, which keeps its row and any pending edit.
        if (m_dm.cds_imovelparticipantes.isActive() == false || m_dm.cds_imovelparticipantes.param(QStringLiteral("PIP_IMOVEL")) != m_imovel) {
            m_dm.cds_imovelparticipantes.close();
            m_dm.cds_imovelparticipantes.setParam(QStringLiteral("PIP_IMOVEL"), m_imovel);
            m_dm.cds_imovelparticipantes.open();
        }
        mostrarPercentual();
    });
    EdtProprietario->setText(imovel.isActive() && !imovel.isEmpty() ? imovel.field(QStringLiteral("CL_NOME")).asString() : QString());
    LblEndereco->setText(imovel.isActive() && !imovel.isEmpty()
                             ? imovel.field(QStringLiteral("IM_ENDERECO")).asString() + QStringLiteral("  ")
                                   + imovel.field(QStringLiteral("IM_ENDERECOCOMPL")).asString()
                             : QString());
    // Sets the first step explicitly, so that banners, panel and buttons agree from the start. The
    // co-owner status comes after it and decides the first text of LbStatus.
    irPara(PassoAlteracaoProprietario::Encerrar);
    DsParticipantesDataChange();
}

TFrm_AlteraProprietarioImovel::~TFrm_AlteraProprietarioImovel()
{
    // The hook captured this dialog, and the data module lives on after it; left in place, the
    // contract chain's next calculation would call into a destroyed object.
    m_dm.TrocaDeProprietario = {};
    Locacoes->close();
    // What was posted stays; an edit the wizard began and nobody used does not.
    ds::ClientDataSet &imovel = m_dm.cds_imoveis;
    // Entering step 2 puts the property into edit by itself, so the state alone does not show that
    // the user typed something. A record with changes is not cancelled here.
    if (imovel.state() == DataSetState::Edit && !imovel.modified())
        imovel.cancel();
}

// The right "C" on the property registry makes the wizard view-only. It is asked again at each
// call rather than stored, and a handler that writes has to ask it itself, because a disabled
// button is only part of the protection.
bool TFrm_AlteraProprietarioImovel::somenteLeitura() const
{
    return DireitosUsuario::Flag(QStringLiteral("US_CADIMOVEIS")).trimmed() == QLatin1String("C");
}

// The property's contracts: the running ones, and with a date those ended
// on or after it too.
void TFrm_AlteraProprietarioImovel::recarregar(const std::optional<QDate> &fimDesde, int selecionar)
{
    Locacoes->close();
    Locacoes->setParam(QStringLiteral("PIMOVEL"), m_imovel);
    // Without a date the parameter is a null of type date. In SQL a comparison with null is not
    // true, so the second half of the condition drops out and contracts without an end date
    // remain. With the 10th, contracts ended on the 10th or the 15th are listed too, one ended on
    // the 9th is not.
    Locacoes->setParam(QStringLiteral("PDATAFIM"), fimDesde ? QVariant(*fimDesde) : QVariant(QMetaType::fromType<QDate>()));
    Locacoes->open();
    Locacoes->field(QStringLiteral("LO_VALOR")).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    // Zero means that no particular contract is to be selected.
    if (selecionar)
        Locacoes->locate(QStringLiteral("LO_CODIGO"), selecionar);
    // Called directly as well, so the buttons are right even if the reload ends on the same row.
    DsLocacaoDataChange();
}

// The single place where this code changes the step. It writes nothing to the database, so a
// handler saves first and calls it last. The step is stored before the rest because
// DsLocacaoDataChange, at the end, reads it to enable the buttons.
void TFrm_AlteraProprietarioImovel::irPara(PassoAlteracaoProprietario passo)
{
    m_passo = passo;
    const AparenciaPasso a = AparenciaDoPasso(passo);
    for (QLabel *l : {Pn_P1, Pn_P11})
        pintar(l, a.passo1Atual);
    pintar(Pn_P2, a.passo2Atual);
    for (QLabel *l : {Pn_P3, Pn_P33, Pn_P333})
        pintar(l, a.passo3Atual);
    for (QLabel *l : {Pn_p4, Pn_p44})
        pintar(l, a.passo4Atual);
    PnPasso2->setVisible(a.painelPasso2);
    LbRetorno->setVisible(a.retorno);
    // The captions hold accented letters in UTF-8, as in "CONCLUÍDO", so they are decoded as such.
    Pn2passo->setText(QString::fromUtf8(a.legendaPasso2));
    Pn2passo->setVisible(passo != PassoAlteracaoProprietario::Encerrar);
    BtnClonar->setEnabled(a.clonar);
    // Entering step 2 puts the property into edit, so the owner can be typed.
    ds::ClientDataSet &imovel = m_dm.cds_imoveis;
    // Only a record at rest is put into edit. Coming back to step 2 with an edit or insert still
    // open keeps what was typed, and a view-only user gets no edit at all.
    if (a.painelPasso2 && !somenteLeitura() && imovel.isActive() && !imovel.isEmpty() && imovel.state() == DataSetState::Browse)
        imovel.edit();
    DsLocacaoDataChange();
}

// The first button follows the selected contract: "Reativar Locação" for
// an ended one; ending needs the closing screen. Only the contract this
// wizard created can be removed.
void TFrm_AlteraProprietarioImovel::DsLocacaoDataChange()
{
    const bool comLinha = Locacoes->isActive() && !Locacoes->isEmpty();
    // The end date is what marks a contract as ended here; LO_ATIVA plays no part in it.
    const bool encerrada = comLinha && !Locacoes->field(QStringLiteral("LO_DATAFIMLOCACAO")).isNull();
    BtnEncerra->setText(encerrada ? Reativar : Encerrar);
    // Ending takes both a function to call and a registered screen. Reactivating needs neither, so
    // an ended contract keeps its button even when the notice is shown.
    const bool fechamento = static_cast<bool>(EncerrarLocacao) && RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_EncerraLocacao"));
    LblEncerramentoIndisponivel->setVisible(!fechamento);
    BtnEncerra->setEnabled(AparenciaDoPasso(m_passo).encerrar && !somenteLeitura() && (encerrada || fechamento));
    // Removal is offered for one contract: the clone of this session, while it has no end date and
    // is active. With clone 121, selecting 120 disables the button. BtnExcClonagemClick repeats
    // these tests and must stay in step with them.
    BtnExcClonagem->setEnabled(comLinha && m_locacaoClonada != 0 && Locacoes->field(QStringLiteral("LO_CODIGO")).asInteger() == m_locacaoClonada
                               && !encerrada && Locacoes->field(QStringLiteral("LO_ATIVA")).asString() == S);
}

// Reports inserting and editing. While the property is merely being browsed the label is left as
// it stands, since the co-owners' handler writes there too.
void TFrm_AlteraProprietarioImovel::DsImovelDataChange()
{
    const ds::ClientDataSet &imovel = m_dm.cds_imoveis;
    if (!imovel.isActive())
        return;
    if (imovel.state() == DataSetState::Insert)
        LbStatus->setText(QStringLiteral("Inserindo"));
    else if (imovel.state() == DataSetState::Edit)
        LbStatus->setText(QStringLiteral("Alterando"));
}

// Whatever is neither insert nor edit shows as "Gravado", a closed list included.
void TFrm_AlteraProprietarioImovel::DsParticipantesDataChange()
{
    const ds::DataSetState estado = m_dm.cds_imovelparticipantes.state();
    LbStatus->setText(estado == DataSetState::Insert ? QStringLiteral("Inserindo")
                      : estado == DataSetState::Edit ? QStringLiteral("Alterando")
                                                     : QStringLiteral("Gravado"));
}

// The figure is asked of the database by the property's code, so shares not yet applied do not
// count and it has to be called again after saving. Co-owners with 30 and 20 leave "50,00%".
void TFrm_AlteraProprietarioImovel::mostrarPercentual()
{
    LblPercentual->setText(PercentualProprietarioPrincipal(m_dm.SQLConnect(), m_imovel));
}

// ---------------------------------------------------------------- step 1

std::optional<QDate> TFrm_AlteraProprietarioImovel::encerrarPelaTela(int locacao)
{
    // The closing screen is found by its registered name, so this code does not depend on its
    // class. Without a factory there is no end date and the caller stays in step 1.
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_EncerraLocacao"));
    if (!fabrica)
        return std::nullopt;
    // The shared chain is narrowed before the screen is created, so the screen opens with the
    // chosen contract as its only row.
    ContratoNaCadeia contrato(m_dm.cds_locacoes, locacao);
    if (!contrato.achou())
        return std::nullopt;
    // The pointer clears itself if the screen deletes itself on closing; the later delete then
    // acts on null, which does nothing.
    QPointer<QWidget> tela = fabrica(this);
    auto *dialogo = qobject_cast<QDialog *>(tela.data());
    if (!dialogo) {
        delete tela.data();
        return std::nullopt;
    }
    // Declared after the guard of the chain, so it runs first: the screen is gone before the chain
    // is closed and restored.
    const auto libera = qScopeGuard([&tela] { delete tela.data(); });
    dialogo->exec();
    const ds::Field &fim = contrato.cadeia().field(QStringLiteral("LO_DATAFIMLOCACAO"));
    // An edit left open or a missing date means the user left the screen without ending the
    // contract.
    if (editando(contrato.cadeia()) || fim.isNull())
        return std::nullopt;
    // Read back as the database holds it.
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select LO_DATAFIMLOCACAO from LOCACOES where LO_CODIGO = :PLOCACAO"));
    q.setParam(QStringLiteral("PLOCACAO"), locacao);
    q.open();
    // A date that the chain shows but the database does not hold counts as not ended, so the
    // wizard does not move on from an unsaved closing.
    if (q.eof() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toDate();
}

// One button with two jobs. On an ended contract it clears the end date and takes the wizard back
// to step 1; on a running one it obtains an end date, remembers the contract and its owner, and
// goes on to step 2.
void TFrm_AlteraProprietarioImovel::BtnEncerraClick()
{
    if (!Locacoes->isActive() || Locacoes->isEmpty()) {
        Dialogos::MessageDlg(QStringLiteral("Por favor, selecione uma locação antes de efetuar o encerramento!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    if (somenteLeitura())
        return;
    const int locacao = Locacoes->field(QStringLiteral("LO_CODIGO")).asInteger();
    if (BtnEncerra->text() == Reativar) {
        {
            // The guard lives in its own block so that the shared chain is restored before the
            // message, the status update and the reload.
            ContratoNaCadeia contrato(m_dm.cds_locacoes, locacao);
            if (!contrato.achou())
                return;
            Cadeia &c = contrato.cadeia();
            c.edit();
            c.field(QStringLiteral("LO_DATAFIMLOCACAO")).clear();
            c.post();
            // Changes still counted after the post have not reached the database yet, so they are
            // applied here.
            if (c.changeCount() > 0)
                m_dm.AplicarAlteracoes(c);
            // Still in edit, or with changes left over, means the update was refused. The
            // remembered data and the step then stay as they were.
            if (editando(c) || c.changeCount() > 0)
                return;
        }
        Dialogos::MessageDlg(QStringLiteral("Locação reativada com sucesso!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        // The status hook is optional, hence the test before the call.
        if (m_dm.AtualizarStatusImovel)
            m_dm.AtualizarStatusImovel(m_imovel.toInt());
        // The ended contract and former owner are forgotten together. If the name stayed, the next
        // ending would keep it, because a name is stored only when none is held.
        m_fimLocacao.reset();
        m_locacaoEncerrada = 0;
        m_proprietarioAnteriorNome.clear();
        m_proprietarioAnteriorCodigo.clear();
        // Step 2 is abandoned with the reactivation, so unsaved edits of co-owners and property
        // are dropped before irPara returns to step 1.
        if (editando(m_dm.cds_imovelparticipantes)) {
            m_dm.cds_imovelparticipantes.cancel();
            m_dm.cds_imovelparticipantes.cancelUpdates();
        }
        if (editando(m_dm.cds_imoveis))
            m_dm.cds_imoveis.cancel();
        // The contract has no end date any more, so the list without a date contains it and it can
        // be selected again.
        recarregar(std::nullopt, locacao);
        irPara(PassoAlteracaoProprietario::Encerrar);
        return;
    }
    // Read before the closing and the reload: once step 2 saves, this join gives the new owner and
    // the former one could not be told from the list.
    const QVariant donoCodigo = Locacoes->field(QStringLiteral("CL_CODIGO_1")).value();
    const QString donoNome = Locacoes->field(QStringLiteral("CL_NOME_1")).asString();
    const std::optional<QDate> fim = EncerrarLocacao ? EncerrarLocacao(locacao) : std::nullopt;
    // Left without an end date: step 1 stays, nothing is read again.
    if (!fim)
        return;
    m_fimLocacao = fim;
    m_locacaoEncerrada = locacao;
    m_proprietarioAnteriorCodigo = donoCodigo;
    // If another contract is ended later in the same session, the property may already have its
    // new owner; the name first remembered is therefore kept.
    if (m_proprietarioAnteriorNome.isEmpty())
        m_proprietarioAnteriorNome = donoNome;
    // The end date goes in as the lower limit. Without it the contract just ended would vanish
    // from the list: ended on the 15th, it passes the test "on or after the 15th".
    recarregar(m_fimLocacao, locacao);
    const ds::ClientDataSet &imovel = m_dm.cds_imoveis;
    EdtProprietario->setText(imovel.isActive() && !imovel.isEmpty() ? imovel.field(QStringLiteral("CL_NOME")).asString() : QString());
    irPara(PassoAlteracaoProprietario::Proprietarios);
}

// ---------------------------------------------------------------- step 2

void TFrm_AlteraProprietarioImovel::BtnProprietarioClick()
{
    ds::ClientDataSet &imovel = m_dm.cds_imoveis;
    if (!imovel.isActive()) {
        Dialogos::MessageDlg(QStringLiteral("Abra um registro antes de alterar os dados!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    if (!DMSearch)
        return;
    Cadeia &lista = *DMSearch->cds_propietarios;
    // The search list belongs to the shared search module, so it is closed on each way out. The
    // guard is declared before the search window and thus runs after that window is destroyed.
    const auto fecha = qScopeGuard([&lista] { lista.close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, lista));
    consulta->setWindowTitle(QStringLiteral("PROPRIETÁRIOS - Consulta"));
    consulta->EdtPesquisa->clear();
    // An empty search is run at once, so the window opens with its list instead of waiting for the
    // user.
    consulta->BtnExecutaPesquisaClick();
    // A view-only user may look through the owners, but the choice is not taken over.
    if (consulta->exec() != QDialog::Accepted || somenteLeitura() || !lista.isActive() || lista.isEmpty())
        return;
    if (imovel.state() == DataSetState::Browse)
        imovel.edit();
    if (lista.field(QStringLiteral("CL_CODIGO")).isNull())
        return;
    // These two are the joined client columns of the property record. Filling them lets the screen
    // show the new owner before the record is saved; the link itself is IM_PROPIETARIO, set next.
    for (const char *c : {"CL_CODIGO", "CL_NOME"})
        imovel.field(QString::fromLatin1(c)).setValue(lista.field(QString::fromLatin1(c)).value());
    imovel.field(QStringLiteral("IM_PROPIETARIO")).setValue(lista.field(QStringLiteral("CL_CODIGO")).value());
    EdtProprietario->setText(lista.field(QStringLiteral("CL_NOME")).asString());
}

// Looks up the name for a code typed by hand. The text has to be a whole number, and the condition
// is built from the converted number, not from the text: " 007" asks for CL_CODIGO = 7, while
// "12a" runs no query and empties the name.
void TFrm_AlteraProprietarioImovel::DBEdit1Exit()
{
    const QString codigo = DBEdit1->text().trimmed();
    bool numero = false;
    const int n = codigo.toInt(&numero);
    EdtProprietario->setText(numero ? ConsultaCampo(QStringLiteral("CL_NOME"), QStringLiteral("CL_NOME"),
                                                    QStringLiteral("CL_CODIGO = ") + QString::number(n), QStringLiteral("CLIENTES"))
                                    : QString());
    // "-1" is the lookup's answer when there is no name to show, so it is not displayed as one.
    if (EdtProprietario->text() == QLatin1String("-1"))
        EdtProprietario->clear();
}

void TFrm_AlteraProprietarioImovel::BtnIncluiParticipanteClick()
{
    const ds::ClientDataSet &imovel = m_dm.cds_imoveis;
    {
        TFrm_IncluiParticipante dialogo(this, m_dm, somenteLeitura());
        // Agencies in another line of business have their own word for the title. It is used when
        // the setting is switched on and the name is not blank; otherwise the dialog keeps its
        // title.
        const QString nome = m_dm.cds_configuracoes.isActive()
                                 ? m_dm.cds_configuracoes.field(QStringLiteral("CF_OUTROSRAMOS_NOME")).asString().trimmed()
                                 : QString();
        if (m_dm.cds_configuracoes.isActive() && m_dm.cds_configuracoes.field(QStringLiteral("CF_OUTROSRAMOS")).asString() == S
            && !nome.isEmpty())
            dialogo.setWindowTitle(QStringLiteral("PARTICIPANTES DO ") + nome);
        dialogo.LblLocacao->setText(m_imovel.toString());
        dialogo.LblProprietario->setText(imovel.isActive() && !imovel.isEmpty() ? imovel.field(QStringLiteral("CL_NOME")).asString()
                                                                                : QString());
        dialogo.exec();
    }
    Cadeia &participantes = m_dm.cds_imovelparticipantes;
    // The participant dialog works on the same co-owner list and may leave it closed or on another
    // property, so it is brought back to this one before the share is shown.
    if (!participantes.isActive() || participantes.param(QStringLiteral("PIP_IMOVEL")) != m_imovel) {
        participantes.close();
        participantes.setParam(QStringLiteral("PIP_IMOVEL"), m_imovel);
        participantes.open();
    }
    mostrarPercentual();
}

// The property and a pending co-owner row are posted (the data module
// writes the owner history with the property). False: refused, shown.
bool TFrm_AlteraProprietarioImovel::gravarImovelEParticipantes()
{
    // Co-owners go first: if their row is refused, the property is not posted and stays in edit.
    // With neither dataset in edit there is nothing to post and the answer is true, so calling
    // this twice does no harm.
    Cadeia &participantes = m_dm.cds_imovelparticipantes;
    if (editando(participantes)) {
        participantes.post();
        if (participantes.changeCount() > 0)
            m_dm.AplicarAlteracoes(participantes);
        // A post can fail without an exception. Leftover edit state or leftover changes are the
        // sign of it, and the same test is used for the property below.
        if (editando(participantes) || participantes.changeCount() > 0)
            return false;
    }
    Cadeia &imovel = m_dm.cds_imoveis;
    if (editando(imovel)) {
        imovel.post();
        if (imovel.changeCount() > 0)
            m_dm.AplicarAlteracoes(imovel);
        if (editando(imovel) || imovel.changeCount() > 0) {
            Dialogos::MessageBox(QStringLiteral("Não foi possível gravar o registro. Verifique os dados."), QStringLiteral("Erro (Gravar)"),
                                 Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            return false;
        }
    }
    return true;
}

// Leaves step 2 once the owners are stored. After a refusal the step does not change, so the user
// can correct the data and try again.
void TFrm_AlteraProprietarioImovel::SpeedButton1Click()
{
    if (!gravarImovelEParticipantes())
        return;
    const ds::ClientDataSet &imovel = m_dm.cds_imoveis;
    EdtProprietario->setText(imovel.isActive() && !imovel.isEmpty() ? imovel.field(QStringLiteral("CL_NOME")).asString() : QString());
    mostrarPercentual();
    irPara(PassoAlteracaoProprietario::Clonar);
}

// Returns to step 2 for another change of owner; irPara puts the property into edit again. The
// ended contract stays remembered.
void TFrm_AlteraProprietarioImovel::LbRetornoClick()
{
    irPara(PassoAlteracaoProprietario::Proprietarios);
}

// ---------------------------------------------------------------- step 3

std::optional<QVariantMap> TFrm_AlteraProprietarioImovel::dadosPelaTela()
{
    // The dates screen is found by name, like the closing one, and answers through two dynamic
    // properties: "sair" when the user gave up and "valoresClone" with the values. Its class need
    // not be known here.
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_DadosLocacao"));
    if (!fabrica)
        return std::nullopt;
    QPointer<QWidget> tela = fabrica(this);
    auto *dialogo = qobject_cast<QDialog *>(tela.data());
    if (!dialogo) {
        delete tela.data();
        return std::nullopt;
    }
    const auto libera = qScopeGuard([&tela] { delete tela.data(); });
    dialogo->exec();
    // The screen may have deleted itself on closing, so the pointer is tested before its
    // properties are read.
    if (!tela || tela->property("sair").toBool())
        return std::nullopt;
    // The map goes from column name to value. If the property was not set the map is empty, and
    // the clone then keeps the copied values just as it does without an answer.
    return tela->property("valoresClone").toMap();
}

// The selected (ended) contract is copied into a new running contract of
// the property's new owner: the chain gives it its key; the dates are the
// dialog's, or the old contract's after "Sair".
void TFrm_AlteraProprietarioImovel::BtnClonarClick()
{
    if (somenteLeitura())
        return;
    if (!Locacoes->isActive() || Locacoes->isEmpty()) {
        Dialogos::MessageDlg(QStringLiteral("A tabela não está ativa. Esta função deve ser chamada após ter selecionado um registro! "),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    const int origem = Locacoes->field(QStringLiteral("LO_CODIGO")).asInteger();
    // Locks the list so the selection cannot move while the dates are asked for. The guard unlocks
    // it on each return and also when an exception passes through.
    GridLocacoes->setEnabled(false);
    const auto reabilita = qScopeGuard([this] { GridLocacoes->setEnabled(true); });
    const std::optional<QVariantMap> datas = DadosNovaLocacao ? DadosNovaLocacao() : std::nullopt;
    // The property is saved before the copy is made, because the clone takes its owner from the
    // property record. A refusal stops here, with no contract created.
    if (!gravarImovelEParticipantes())
        return;
    const QVariant dono = m_dm.cds_imoveis.field(QStringLiteral("IM_PROPIETARIO")).value();
    // Declared outside the block because the code is needed after the wait window is closed and
    // the chain restored.
    int clone = 0;
    {
        QPointer<TFrm_Aguarde> espera = new TFrm_Aguarde(this);
        espera->DefinirMensagem(QStringLiteral("Duplicando Registro..."));
        espera->show();
        // Closes the wait window on each way out of the block. The chain's guard is declared
        // later, so the chain is restored while the window is still up.
        const auto fecha = qScopeGuard([&espera] {
            if (espera)
                espera->close();
        });
        ContratoNaCadeia contrato(m_dm.cds_locacoes, origem);
        Cadeia &c = contrato.cadeia();
        if (!contrato.achou()) {
            Dialogos::MessageDlg(QStringLiteral("A tabela não está ativa. Esta função deve ser chamada após ter selecionado um registro! "),
                                 Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            return;
        }
        // The clone records the property's new owner and no auxiliary code
        // (unique per contract); it runs, from the dates it is given.
        DuplicaRegistro(c, c.recNo(), {QStringLiteral("COD"), QStringLiteral("LO_CODIGOAUXILIAR"), QStringLiteral("SITUACAO")},
                        QStringLiteral("LO_CODIGO"));
        // Keys that name no column of the chain are skipped. No answer from the dialog does not
        // stop the cloning: the copied dates simply stay.
        if (datas)
            for (auto it = datas->cbegin(); it != datas->cend(); ++it)
                if (ds::Field *f = c.findField(it.key()))
                    f->setAsString(it.value().toString());
        // Set after the dialog's values, so nothing in the map can give the clone an end date,
        // make it inactive, mark it as rescinded or change its owner.
        c.field(QStringLiteral("LO_DATAFIMLOCACAO")).clear();
        c.field(QStringLiteral("LO_ATIVA")).setValue(S);
        c.field(QStringLiteral("LO_CONTRATORESCINDIDO")).setValue(N);
        c.field(QStringLiteral("LO_PROPRIETARIO")).setValue(dono);
        c.field(QStringLiteral("LO_CODIGOAUXILIAR")).clear();
        try {
            c.post();
            if (c.changeCount() > 0)
                m_dm.AplicarAlteracoes(c);
        } catch (...) {
            // Drops the half-made row before the error goes on to the slot's handler, so the chain
            // is not left inserting.
            if (editando(c))
                c.cancel();
            throw;
        }
        // A refusal without an exception. Cancelling the edit is not enough: the new row may
        // already be among the pending changes, and cancelUpdates keeps it from being sent with a
        // later save.
        if (editando(c) || c.changeCount() > 0) {
            c.cancel();
            c.cancelUpdates();
            return;
        }
        // Read inside the block, while the chain still stands on the new contract; its guard moves
        // the chain elsewhere afterwards.
        clone = c.field(QStringLiteral("LO_CODIGO")).asInteger();
    }
    // Stored before the reload, because the reload works out the buttons and the removal button
    // compares the selected row with this code. The reload keeps the end date, so the old contract
    // and its clone are listed together.
    m_locacaoClonada = clone;
    recarregar(m_fimLocacao, clone);
    irPara(PassoAlteracaoProprietario::Concluido);
}

// Only the contract this wizard created goes, and only while it runs.
void TFrm_AlteraProprietarioImovel::BtnExcClonagemClick()
{
    if (somenteLeitura())
        return;
    // The same conditions that enable the button are tested again on the current row. If one
    // fails, nothing is deleted and the list is just read again.
    const bool podeExcluir = Locacoes->isActive() && !Locacoes->isEmpty() && m_locacaoClonada != 0
                             && Locacoes->field(QStringLiteral("LO_CODIGO")).asInteger() == m_locacaoClonada
                             && Locacoes->field(QStringLiteral("LO_DATAFIMLOCACAO")).isNull()
                             && Locacoes->field(QStringLiteral("LO_ATIVA")).asString() == S;
    if (podeExcluir) {
        // Success has to be proved: a contract no longer found, an exception or a deletion still
        // pending leaves this false.
        bool excluiu = false;
        try {
            ContratoNaCadeia contrato(m_dm.cds_locacoes, m_locacaoClonada);
            if (contrato.achou()) {
                contrato.cadeia().deleteRecord();
                excluiu = contrato.cadeia().changeCount() == 0;
            }
        } catch (const std::exception &) {
            excluiu = false;
        }
        if (excluiu) {
            // With the clone forgotten, the wizard returns to step 2, from where the owners can be
            // changed and the contract cloned again.
            m_locacaoClonada = 0;
            irPara(PassoAlteracaoProprietario::Proprietarios);
        } else {
            Dialogos::MessageDlg(QStringLiteral("Desculpe, não foi possível excluir esta locação."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        }
    }
    // Runs after success and failure alike, so the list shows what the database holds. The end
    // date keeps the ended contract in view.
    recarregar(m_fimLocacao);
}

// F3 in the owner's code field opens the owner search. It goes through the button's click, so a
// disabled button also disables the key, and the key press is consumed. Other events take the
// dialog's normal path.
bool TFrm_AlteraProprietarioImovel::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == DBEdit1 && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F3) {
        BtnProprietario->click();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
