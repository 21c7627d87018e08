/*
 * Builds the client's record form, a widget of six tabs whose controls are bound to the columns of
 * one data source, with further sources for the extra phones and the representatives. The
 * constructor makes the pages first and then fills them one by one, keeping many of the controls
 * in members. The bindings carry the plain values, while MostrarDados sets what follows from them:
 * the looked-up names, the captions and the fields that depend on the kind of person or on the SPC
 * mark. It therefore has to run again whenever the current record changes.
 */
#include "clients/FichaCliente.h"

#include "clients/ControlesCliente.h"
#include "common/forms/FuncoesDataSet.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FieldBinding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Stored through RGSPC and compared in MostrarDados, so both sides agree on the mark.
const QString S = QStringLiteral("S");

// One address block of the client (residential, commercial): street,
// district, CEP with its look-up button, city code with name and look-up.
struct DefEndereco
{
    const char *bloco;   // the columns' suffix: CL_ENDERECO<bloco> …
    const char *edits;   // the edits' suffix: EdtEndereco<edits> …
    // This and the next are whole object names, not suffixes: "PesquisaCEP" and "PesquisaCEP2" do
    // not follow the pattern of the edits.
    const char *botaoCep;
    const char *botaoCidade;
    const char *rotulo;
};
// The widgets the form keeps in its members. The district edit is not among them: it is bound and
// placed and needs no more.
struct Endereco
{
    QLineEdit *endereco;
    QLineEdit *cep;
    QPushButton *pesquisaCep;
    LinhaCodigo cidade;
};
// Names come from two suffixes because edits and columns differ in case: with {"RES", "Res"} the
// CEP edit is "EdtCepRes" over CL_CEPRES, and the city's name box is "EdtCidadeResNome".
Endereco MontarEndereco(GradeCampos &g, QWidget *a, ds::DataSource *fonte, const DefEndereco &d)
{
    // The lambdas return temporaries that end with the full expression, so the pointer from
    // constData() holds only for the duration of the call it is passed to.
    const auto nome = [&d](const char *base) { return QByteArray(base) + d.edits; };
    const auto coluna = [&d](const char *base) { return QByteArray(base) + d.bloco; };
    // Made in the order of the screen, which Tab follows.
    QLineEdit *endereco = EditLigado(a, nome("EdtEndereco").constData(), fonte, coluna("CL_ENDERECO").constData());
    QLineEdit *bairro = EditLigado(a, nome("EdtBairro").constData(), fonte, coluna("CL_BAIRRO").constData());
    // A braced initializer is evaluated from left to right, so the CEP edit, its button and the
    // city row are created in that order. As arguments of a function call they would have no fixed
    // order, and Tab could jump about.
    Endereco e{endereco, EditLigado(a, nome("EdtCep").constData(), fonte, coluna("CL_CEP").constData()),
               Botao(a, d.botaoCep, QStringLiteral("CEP...")),
               CriarLinhaCodigo(a, fonte, coluna("CL_CIDADE").constData(), nome("EdtCidade").constData(),
                                (nome("EdtCidade") + "Nome").constData(), d.botaoCidade)};
    g.par(QString::fromUtf8(d.rotulo), e.endereco, true);
    g.par(QStringLiteral("Bairro"), bairro);
    auto *cep = new QHBoxLayout;
    cep->addWidget(e.cep);
    cep->addWidget(e.pesquisaCep);
    g.par(QStringLiteral("CEP"), cep);
    g.par(QStringLiteral("Cidade"), e.cidade.linha, true);
    return e;
}

} // namespace

// `fones` may be null, which leaves the extra phones out. The pages exist before the montar…
// calls, since each of these fills its own page, and the order in which the pages are added is the
// order of the tabs.
FichaCliente::FichaCliente(QWidget *pai, ds::DataSource *fonte, ds::DataSource *fones, ds::DataSource *representantes)
    : QWidget(pai)
    , m_fonte(fonte)
{
    setObjectName(QStringLiteral("FichaCliente"));
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    DBTCodigo = new QLabel(this);
    DBTCodigo->setObjectName(QStringLiteral("DBTCodigo"));
    ds::FieldBinding::ligar(DBTCodigo, m_fonte, QStringLiteral("CL_CODIGO"));
    QFont negrito = font();
    negrito.setBold(true);
    DBTCodigo->setFont(negrito);
    topo->addWidget(new QLabel(QStringLiteral("Código"), this));
    topo->addWidget(DBTCodigo);
    LblNegativado = new QLabel(QStringLiteral("Cliente Negativado no SPC"), this);
    LblNegativado->setObjectName(QStringLiteral("LblNegativado"));
    LblNegativado->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // Hidden until MostrarDados finds the mark in the current record.
    LblNegativado->hide();
    topo->addWidget(LblNegativado);
    topo->addStretch();
    v->addLayout(topo);

    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    TSDadosPessoais = AdicionarAba(PageControl2, "TSDadosPessoais", QStringLiteral("Dados Pessoais"));
    TSDadosProfissionais = AdicionarAba(PageControl2, "TSDadosProfissionais", QStringLiteral("Dados Profissionais"));
    TSResponsaveis = AdicionarAba(PageControl2, "TSResponsaveis", QStringLiteral("Representantes"));
    TSComplementares = AdicionarAba(PageControl2, "TSComplementares", QStringLiteral("Dados Complementares"));
    TSConjuge = AdicionarAba(PageControl2, "TSConjuge", QStringLiteral("Corresponsável/Filiação"));
    TSObservacoes = AdicionarAba(PageControl2, "TSObservacoes", QStringLiteral("Observações"));
    v->addWidget(PageControl2, 1);

    montarDadosPessoais(fones);
    montarDadosProfissionais();
    montarRepresentantes(representantes);
    montarComplementares();
    montarConjuge();
    // The page's only control gets a plain layout, so the memo fills the page; GradeCampos, with
    // its stretch below the rows, would not do that.
    auto *obs = new QPlainTextEdit(TSObservacoes);
    obs->setObjectName(QStringLiteral("MemoObs"));
    ds::FieldBinding::ligar(obs, m_fonte, QStringLiteral("CL_OBS"));
    (new QVBoxLayout(TSObservacoes))->addWidget(obs);
}

// Refreshes what depends on the current record. With no dataset or a closed one `valor` gives
// empty text, so the name boxes without focus are cleared, the form takes the wording for a
// natural person and the SPC controls are hidden.
void FichaCliente::MostrarDados()
{
    const ds::DataSet *d = m_fonte->dataSet();
    const bool aberto = d && d->isActive();
    const auto valor = [d, aberto](const char *c) { return aberto ? d->field(QString::fromLatin1(c)).asString() : QString(); };
    // The names come from the same row as the client: CI_NOME for the home city, CI_NOME_1 for the
    // business city, CO_NOME for the broker.
    const std::pair<QLineEdit *, const char *> nomes[] = {
        {EdtCidadeResNome, "CI_NOME"}, {EdtCidadeComNome, "CI_NOME_1"}, {EdtCorretorNome, "CO_NOME"}};
    // A box that has the focus is skipped, so a refresh does not overwrite what the user is typing
    // there.
    for (const auto &[caixa, campo] : nomes)
        if (!caixa->hasFocus())
            caixa->setText(valor(campo));
    // Only "J" counts as a company; "F" and an empty value both give the personal wording.
    const bool juridica = valor("CL_TIPOPESSOA") == QLatin1String("J");
    // The casts give the list one element type; a braced list of differing pointer types would not
    // compile in a range-for.
    for (QWidget *w : {static_cast<QWidget *>(EdtResponsavel), static_cast<QWidget *>(LblResponsavel), static_cast<QWidget *>(EdtCNPJ),
                       static_cast<QWidget *>(LblCNPJ)})
        w->setVisible(juridica);
    LblCargo->setText(juridica ? QStringLiteral("Cargo") : QStringLiteral("Local Trabalho"));
    // The page is looked up by its widget and not by a fixed index, so the captions stay right if
    // the tabs are reordered.
    PageControl2->setTabText(PageControl2->indexOf(TSDadosPessoais), juridica ? QStringLiteral("Dados Empresariais") : QStringLiteral("Dados Pessoais"));
    PageControl2->setTabText(PageControl2->indexOf(TSDadosProfissionais),
                             juridica ? QStringLiteral("Dados Comerciais") : QStringLiteral("Dados Profissionais"));
    LblNome->setText(juridica ? QStringLiteral("Razão Social") : QStringLiteral("Nome"));
    const bool negativado = valor("CL_NEGATIVADOSPC") == S;
    for (QWidget *w : {static_cast<QWidget *>(LblNegativado), static_cast<QWidget *>(LblSPC), static_cast<QWidget *>(EdtDataSPC)})
        w->setVisible(negativado);
}

// The method hides the free function of the same name. The leading :: reaches that one; without it
// the call would find this method, which takes no argument, and not compile.
void FichaCliente::SoCamposDoRegistro()
{
    ::SoCamposDoRegistro(this);
}

// The calls to par and linha advance one shared cursor, so adding or moving a half pair shifts the
// pairs that follow, up to the next whole row.
void FichaCliente::montarDadosPessoais(ds::DataSource *fonteFones)
{
    QWidget *a = TSDadosPessoais;
    GradeCampos g(a);
    const auto edit = [this, a](const char *nome, const char *campo) { return EditLigado(a, nome, m_fonte, campo); };
    EdtNome = edit("EdtNome", "CL_NOME");
    LblNome = g.par(QStringLiteral("Nome"), EdtNome, true);
    auto *papeis = new QHBoxLayout;
    const std::pair<const char *, const char *> roles[] = {{"CL_LOCATARIO", "Locatário"}, {"CL_FIADOR", "Fiador"},
                                                            {"CL_PROPIETARIO", "Proprietário"}, {"CL_INTERESSADO", "Interessado"},
                                                            {"CL_COMPRADOR", "Comprador"}};
    // The object name is "CB" and the column without its prefix, CL_LOCATARIO giving
    // "CBLOCATARIO". CL_PROPIETARIO is spelled as the column is, here and in the client filter's
    // conditions.
    for (const auto &[campo, rotulo] : roles) {
        auto *c = new QCheckBox(QString::fromUtf8(rotulo), a);
        c->setObjectName(QStringLiteral("CB") + QString::fromLatin1(campo).mid(3));
        ds::FieldBinding::ligar(c, m_fonte, QString::fromLatin1(campo));
        papeis->addWidget(c);
    }
    papeis->addStretch();
    g.par(QStringLiteral("Tipo de Cliente"), papeis, true);
    auto *tipo = new QHBoxLayout;
    RGTipo = Radios(a, "RGTipo", tipo, {QStringLiteral("Física"), QStringLiteral("Juridica")});
    // The list of stored values runs parallel to the button ids: Física, id 0, is "F" and
    // Juridica, id 1, is "J", the value MostrarDados tests.
    ds::FieldBinding::ligar(RGTipo, m_fonte, QStringLiteral("CL_TIPOPESSOA"), {QStringLiteral("F"), QStringLiteral("J")});
    g.par(QStringLiteral("Tipo Pessoa"), tipo);
    EdtDataCadastro = edit("EdtDataCadastro", "CL_DATACADASTRO");
    g.par(QStringLiteral("Data Cadastro"), EdtDataCadastro);
    auto *alteracao = edit("EdtDataAlteracao", "CL_DATAALTERACAO");
    alteracao->setReadOnly(true);
    g.par(QStringLiteral("Data Atualização"), alteracao);
    EdtResponsavel = edit("EdtResponsavel", "CL_RESPONSAVEL");
    // The label is kept because MostrarDados hides it with its edit for natural persons; their
    // cells stay reserved, so the other pairs do not change place.
    LblResponsavel = g.par(QStringLiteral("Responsável"), EdtResponsavel);

    const Endereco res = MontarEndereco(g, a, m_fonte, {"RES", "Res", "PesquisaCEP", "BtnCadCidades", "Endereço"});
    EdtEnderecoRes = res.endereco;
    EdtEnderecoRes->setToolTip(QStringLiteral("Endereço utilizado para geração de boletos em contas a receber"));
    EdtCepRes = res.cep;
    PesquisaCEP = res.pesquisaCep;
    EdtCidadeRes = res.cidade.codigo;
    EdtCidadeResNome = res.cidade.nome;
    BtnCadCidades = res.cidade.botao;

    // The complement's name is derived: "EdtFoneRes" gives "EdtFoneResCompl". It takes the
    // stretch, so the number keeps its natural width.
    const auto fone = [&](const char *nome, const char *campo, const char *complemento, const QString &rotulo) {
        auto *h = new QHBoxLayout;
        h->addWidget(edit(nome, campo));
        h->addWidget(edit((QByteArray(nome) + "Compl").constData(), complemento), 1);
        g.par(rotulo, h);
    };
    fone("EdtFoneRes", "CL_FONERES", "CL_FONERESCOMPL", QStringLiteral("Telefone"));
    fone("EdtCelular", "CL_CELULAR", "CL_CELULARCOMPL", QStringLiteral("Celular"));
    DBEdit31 = edit("DBEdit31", "CL_EMAIL");
    g.par(QStringLiteral("e-Mail"), DBEdit31, true);
    EdtCPF = edit("EdtCPF", "CL_CPF");
    BtnConsultaCPF = Botao(a, "BtnConsultaCPF", QStringLiteral("?"));
    BtnConsultaCPF->setToolTip(QStringLiteral("Consulta CPF on-line"));
    auto *cpf = new QHBoxLayout;
    cpf->addWidget(EdtCPF, 1);
    cpf->addWidget(BtnConsultaCPF);
    g.par(QStringLiteral("CPF"), cpf);
    EdtCNPJ = edit("EdtCNPJ", "CL_CNPJ");
    // MostrarDados toggles only the CNPJ pair; the CPF pair to its left stays for both kinds of
    // person.
    LblCNPJ = g.par(QStringLiteral("CNPJ"), EdtCNPJ);
    g.par(QStringLiteral("Identidade (RG)"), edit("EdtRG", "CL_RG"));
    g.par(QStringLiteral("Órgão Emissor (RG)"), edit("EdtOrgao", "CL_ORGAOEMISSOR"));
    g.par(QStringLiteral("Data Emissão (RG)"), edit("EdtRGEmissao", "CL_RGEMISSAO"));
    EdtRIC = edit("EdtRIC", "CL_RIC");
    LblRIC = g.par(QStringLiteral("RIC"), EdtRIC);
    g.par(QStringLiteral("Nacionalidade"), edit("EdtNacionalidade", "CL_NACIONALIDADE"));
    EdtDataNasc = edit("EdtDataNasc", "CL_NASCIMENTO");
    g.par(QStringLiteral("Nascimento"), EdtDataNasc);
    auto *civil = new QHBoxLayout;
    auto *rgCivil = Radios(a, "RGEstadoCivil", civil,
                           {QStringLiteral("Solteiro"), QStringLiteral("Casado"), QStringLiteral("Divorciado"), QStringLiteral("Viúvo"),
                            QStringLiteral("Separado"), QStringLiteral("União Est.")});
    // Separado, id 4, stores "P" and not "S", which is the value of Solteiro, id 0. Adding a
    // choice means extending both lists at the same position.
    ds::FieldBinding::ligar(rgCivil, m_fonte, QStringLiteral("CL_ESTADOCIVIL"),
                            {QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("V"), QStringLiteral("P"),
                             QStringLiteral("U")});
    g.par(QStringLiteral("Estado Civil"), civil, true);
    auto *sexo = new QHBoxLayout;
    auto *rgSexo = Radios(a, "RGSexo", sexo, {QStringLiteral("Masculino"), QStringLiteral("Feminino"), QStringLiteral("Outro")});
    ds::FieldBinding::ligar(rgSexo, m_fonte, QStringLiteral("CL_SEXO"), {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("O")});
    g.par(QStringLiteral("Sexo"), sexo);
    auto *spc = new QHBoxLayout;
    RGSPC = Radios(a, "RGSPC", spc, {QStringLiteral("Normal"), QStringLiteral("Negativado")});
    ds::FieldBinding::ligar(RGSPC, m_fonte, QStringLiteral("CL_NEGATIVADOSPC"), {QStringLiteral("N"), S});
    g.par(QStringLiteral("SPC"), spc);
    EdtDataSPC = edit("EdtDataSPC", "CL_NEGATIVADOSPCDATA");
    LblSPC = g.par(QStringLiteral("Data Negativação SPC"), EdtDataSPC);

    PnInteressado = new QWidget(a);
    PnInteressado->setObjectName(QStringLiteral("PnInteressado"));
    PnInteressado->setAutoFillBackground(true);
    auto *interessado = new QHBoxLayout(PnInteressado);
    CBInteressado = new QCheckBox(QStringLiteral("Vincular com Interessado já Cadastrado"), PnInteressado);
    CBInteressado->setObjectName(QStringLiteral("CBInteressado"));
    ds::FieldBinding::ligar(CBInteressado, m_fonte, QStringLiteral("CL_INTERESSADOCADASTRADO"));
    EdtInteressado = new QLineEdit(PnInteressado);
    EdtInteressado->setObjectName(QStringLiteral("EdtInteressado"));
    ds::FieldBinding::ligar(EdtInteressado, m_fonte, QStringLiteral("CL_INTERESSADOCODIGO"));
    BtnInteressado = Botao(PnInteressado, "BtnInteressado", QStringLiteral("..."));
    interessado->addWidget(CBInteressado);
    interessado->addWidget(EdtInteressado);
    interessado->addWidget(BtnInteressado);
    interessado->addStretch();
    // The SPC date fills only the left half of its row, so linha closes that row first and puts
    // the panel on the next.
    g.linha(PnInteressado);

    // This has to stay the last section of the method: without a phone source it ends here and the
    // phone widgets below are not created, so code that uses their members must allow for that.
    if (!fonteFones)
        return;
    GBFones = new QGroupBox(QStringLiteral("Outros Telefones"), a);
    GBFones->setObjectName(QStringLiteral("GBFones"));
    auto *fones = new QHBoxLayout(GBFones);
    GridFones = new ds::DbGrid(GBFones);
    GridFones->setObjectName(QStringLiteral("GridFones"));
    GridFones->setDataSource(fonteFones);
    // Rows are not typed into; a phone's fields are edited in PnFone, bound to the same source and
    // hence to the same current phone.
    GridFones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridFones->setMaximumHeight(110);
    PnFone = new QGroupBox(QStringLiteral("Fone do cliente"), GBFones);
    PnFone->setObjectName(QStringLiteral("PnFone"));
    auto *pnFone = new QGridLayout(PnFone);
    EdtFoneNome = new QLineEdit(PnFone);
    EdtFoneNome->setObjectName(QStringLiteral("EdtFoneNome"));
    ds::FieldBinding::ligar(EdtFoneNome, fonteFones, QStringLiteral("CT_NOME"));
    EdtFoneNumero = new QLineEdit(PnFone);
    EdtFoneNumero->setObjectName(QStringLiteral("EdtFoneNumero"));
    ds::FieldBinding::ligar(EdtFoneNumero, fonteFones, QStringLiteral("CT_FONE"));
    auto *tipoFone = new QHBoxLayout;
    RGFoneTipo = Radios(PnFone, "RGFoneTipo", tipoFone, {QStringLiteral("Celular"), QStringLiteral("Fixo")});
    ds::FieldBinding::ligar(RGFoneTipo, fonteFones, QStringLiteral("CT_CELULARFIXO"), {QStringLiteral("C"), QStringLiteral("F")});
    pnFone->addWidget(new QLabel(QStringLiteral("Descrição"), PnFone), 0, 0);
    pnFone->addWidget(EdtFoneNome, 0, 1);
    pnFone->addWidget(new QLabel(QStringLiteral("Fone"), PnFone), 1, 0);
    pnFone->addWidget(EdtFoneNumero, 1, 1);
    pnFone->addLayout(tipoFone, 2, 1);
    // Shares the row with the grid, each with stretch 1: hidden, it leaves its width to the grid;
    // shown, the two split it.
    PnFone->hide();
    auto *botoes = new QVBoxLayout;
    btnAdicionar = Botao(GBFones, "btnAdicionar", QStringLiteral("Adicionar"));
    btnEditar = Botao(GBFones, "btnEditar", QStringLiteral("Editar"));
    btnExc = Botao(GBFones, "btnExc", QStringLiteral("Excluir"));
    for (QPushButton *b : {btnAdicionar, btnEditar, btnExc})
        botoes->addWidget(b);
    botoes->addStretch();
    fones->addWidget(GridFones, 1);
    fones->addWidget(PnFone, 1);
    fones->addLayout(botoes);
    g.linha(GBFones);
}

void FichaCliente::montarDadosProfissionais()
{
    QWidget *a = TSDadosProfissionais;
    GradeCampos g(a);
    const auto edit = [this, a](const char *nome, const char *campo) { return EditLigado(a, nome, m_fonte, campo); };
    // The same builder as for the home address, so a change to MontarEndereco alters both pages.
    const Endereco com = MontarEndereco(g, a, m_fonte, {"COM", "Com", "PesquisaCEP2", "BtnCadCidades2", "Endereço Comercial"});
    EdtEnderecoCom = com.endereco;
    EdtCepCom = com.cep;
    PesquisaCEP2 = com.pesquisaCep;
    EdtCidadeCom = com.cidade.codigo;
    EdtCidadeComNome = com.cidade.nome;
    BtnCadCidades2 = com.cidade.botao;
    auto *fone = new QHBoxLayout;
    fone->addWidget(edit("EdtFoneCom", "CL_FONECOM"));
    fone->addWidget(edit("EdtFoneComCompl", "CL_FONECOMCOMPL"), 1);
    g.par(QStringLiteral("Telefone"), fone);
    g.par(QStringLiteral("Fax"), edit("EdtFax", "CL_FAX"));
    g.par(QStringLiteral("Profissão"), edit("EdtProfissao", "CL_PROFISSAO"));
    // Kept because MostrarDados changes the caption to "Cargo" for companies; the column is
    // CL_CARGO in both cases.
    LblCargo = g.par(QStringLiteral("Local Trabalho"), edit("EdtCargo", "CL_CARGO"));
    g.par(QStringLiteral("Renda"), edit("EdtRenda", "CL_RENDA"));
}

// The grid lists the source it is given and is not edited in place. The notice about saving the
// client first is created visible; this method does not decide when it shows.
void FichaCliente::montarRepresentantes(ds::DataSource *representantes)
{
    auto *v = new QVBoxLayout(TSResponsaveis);
    LblAvisoRepresentantes = new QLabel(QStringLiteral("Antes de cadastrar os representantes do cliente, grave o cadastro"), TSResponsaveis);
    LblAvisoRepresentantes->setObjectName(QStringLiteral("LblAvisoRepresentantes"));
    GridRepresentantes = new ds::DbGrid(TSResponsaveis);
    GridRepresentantes->setObjectName(QStringLiteral("GridRepresentantes"));
    GridRepresentantes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridRepresentantes->setDataSource(representantes);
    BtnIncluiRepresentante = Botao(TSResponsaveis, "BtnIncluiRepresentante", QStringLiteral("&Cadastro"));
    auto *topo = new QHBoxLayout;
    topo->addWidget(LblAvisoRepresentantes, 1);
    topo->addWidget(BtnIncluiRepresentante);
    v->addLayout(topo);
    v->addWidget(GridRepresentantes, 1);
    // A double click on a cell acts as a press of the button, so it follows the same path and does
    // nothing while the button is disabled.
    connect(GridRepresentantes, &ds::DbGrid::cellDoubleClicked, BtnIncluiRepresentante, &QPushButton::click);
}

void FichaCliente::montarComplementares()
{
    QWidget *a = TSComplementares;
    GradeCampos g(a);
    const LinhaCodigo corretor = CriarLinhaCodigo(a, m_fonte, "CL_CORRETOR", "EdtCorretor", "EdtCorretorNome", "BtnCadCorretor");
    EdtCorretor = corretor.codigo;
    EdtCorretorNome = corretor.nome;
    BtnCadCorretor = corretor.botao;
    g.par(QStringLiteral("Corretor"), corretor.linha, true);

    auto *envio = new QHBoxLayout;
    RGEnvio = Radios(a, "RGEnvio", envio,
                     {QStringLiteral("Endereço &Residencial"), QStringLiteral("Endreço &Comercial"), QStringLiteral("&Outro Endereço")});
    ds::FieldBinding::ligar(RGEnvio, m_fonte, QStringLiteral("CL_ENVIOCORR"), {QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("O")});
    // Shown: "Outro Endereço" cannot be saved without the address it asks for.
    BtnEnderecoCorrespondencia = Botao(a, "BtnEnderecoCorrespondencia", QStringLiteral("Endereço para Correspondência..."));
    // Radios ends the row with a stretch. With three options the count is 4, so the insertion
    // index is 3: right after the last option and before the stretch.
    envio->insertWidget(envio->count() - 1, BtnEnderecoCorrespondencia);
    g.par(QStringLiteral("Envio de Correspondência/Boletos"), envio, true);

    CBTaxa = new QCheckBox(QStringLiteral("Utilizar taxas das Configurações"), a);
    CBTaxa->setObjectName(QStringLiteral("CBTaxa"));
    ds::FieldBinding::ligar(CBTaxa, m_fonte, QStringLiteral("CL_TAXASCONFIGURACOES"));
    BtnTaxa = Botao(a, "BtnTaxa", QStringLiteral("Ver Taxas"));
    auto *taxa = new QHBoxLayout;
    taxa->addWidget(CBTaxa);
    taxa->addWidget(BtnTaxa);
    taxa->addStretch();
    // An empty widget used as a blank row between the mailing choice and the fees.
    g.linha(new QWidget(a));
    g.par(QString(), taxa, true);
    const std::pair<const char *, const char *> taxas[] = {{"CL_TAXACONTRATO", "Taxa de Contrato (%)"},
                                                            {"CL_COMISSAOLOCACAO", "Comissão Locação (%)"},
                                                            {"CL_COMISSAOVENDA", "Comissão Venda (%)"},
                                                            {"CL_TAXA13", "Taxa de 13º Salário (%)"}};
    // EdtTaxas keeps the order of this table: index 0 is the contract fee, index 3 the fee on the
    // 13th salary. The four half pairs fill exactly two rows.
    for (const auto &[campo, rotulo] : taxas) {
        QLineEdit *e = EditDoCampo(a, m_fonte, campo);
        EdtTaxas.append(e);
        g.par(QString::fromUtf8(rotulo), e);
    }
    CBGarantia = new QCheckBox(QStringLiteral("Locação Com Garantia"), a);
    CBGarantia->setObjectName(QStringLiteral("CBGarantia"));
    ds::FieldBinding::ligar(CBGarantia, m_fonte, QStringLiteral("CL_ALUGUELGARANTIA"));
    // Starts a new row on the left; the right half stays empty, because the first reference below
    // is a whole-row pair and breaks the row.
    g.par(QString(), CBGarantia);
    const std::pair<const char *, const char *> textos[] = {{"CL_REFCOMERCIAL", "Referência Comercial"},
                                                             {"CL_REFBANCARIA", "Referência Bancária"},
                                                             {"CL_SPCOBS", "SPC Cliente Obs."},
                                                             {"CL_SPCOBSCONJ", "SPC Cônjuge Obs."}};
    for (const auto &[campo, rotulo] : textos) {
        QLineEdit *e = EditDoCampo(a, m_fonte, campo);
        g.par(QString::fromUtf8(rotulo), e, true);
    }
    // The fee view belongs to the rental registry's subsystem: off until its window is registered.
    BtnTaxa->setEnabled(false);
}

// Builds the page from a table in the order of the screen; two columns get extra treatment, the
// CPF for its look-up button and the e-mail for its member and name.
void FichaCliente::montarConjuge()
{
    QWidget *a = TSConjuge;
    GradeCampos g(a);
    // The flag asks for a whole row. Nine half pairs follow the first entry, so Renda stands alone
    // on the left and Empresa, a whole pair, opens the next row.
    const std::tuple<const char *, const char *, bool> campos[] = {
        {"CL_CONJUGE", "Corresponsável/Cônjuge", true}, {"CL_CPFCONJ", "CPF", false},         {"CL_RGCONJ", "RG", false},
        {"CL_ORGAOCONJ", "Órgão Emissor", false},      {"CL_RGEMISSAOCONJ", "Data Emissão", false},
        {"CL_NASCCONJ", "Nascimento", false},          {"CL_NACIONALIDADECONJ", "Nacionalidade", false},
        {"CL_NATURALIDADECONJ", "Naturalidade", false}, {"CL_PROFISSAOCONJ", "Profissão", false},
        {"CL_RENDACONJ", "Renda", false},              {"CL_EMPRESACONJ", "Empresa", true},
        {"CL_FONEEMPRESACONJ", "Fone Empresa", false}, {"CL_CONJUGE_EMAIL", "e-Mail", false},
        {"CL_PAICONJ", "Pai", false},                  {"CL_MAECONJ", "Mãe", false},
        {"CL_PAI", "Pai do Cliente", false},           {"CL_MAE", "Mãe do Cliente", false},
        {"CL_PAISENDERECO", "Endereço dos Pais", true}, {"CL_QUANTFILHOS", "Quantidade de Filhos", false},
    };
    for (const auto &[campo, rotulo, inteira] : campos) {
        QLineEdit *e = EditDoCampo(a, m_fonte, campo);
        // The edit shares its half row with the look-up button, so it is placed through a layout;
        // continue keeps it from being placed a second time.
        if (QLatin1String(campo) == QLatin1String("CL_CPFCONJ")) {
            EdtCPFConj = e;
            BtnConsultaCPFConj = Botao(a, "BtnConsultaCPFConj", QStringLiteral("?"));
            BtnConsultaCPFConj->setToolTip(QStringLiteral("Consulta CPF on-line"));
            auto *cpf = new QHBoxLayout;
            cpf->addWidget(e, 1);
            cpf->addWidget(BtnConsultaCPFConj);
            g.par(QString::fromUtf8(rotulo), cpf, inteira);
            continue;
        }
        g.par(QString::fromUtf8(rotulo), e, inteira);
        // Found by column and not by position, so the table can be reordered. The entry itself
        // must stay, since the line after the loop uses DBEdit49 without a test.
        if (QLatin1String(campo) == QLatin1String("CL_CONJUGE_EMAIL"))
            DBEdit49 = e;
    }
    // Replaces the name EditDoCampo derived, "EdtCONJUGE_EMAIL", so a search by object name has to
    // use "DBEdit49".
    DBEdit49->setObjectName(QStringLiteral("DBEdit49"));
}
