/*
 * Builds the five tabs of a property form and keeps their enabling, captions and colours in step
 * with the current row. MontarFicha must run first: it stores the data source and the tab widget,
 * creates the pages and has one montar method fill each of them with controls tied to fields.
 * MostrarFicha then covers what the bindings leave out, namely the names beside the codes and the
 * enabling that depends on another field. A few signal connections repeat part of that work, so
 * that a toggled control takes effect without another call of MostrarFicha.
 */
#include "properties/FichaImovel.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/FieldBinding.h"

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
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Text of a checked box in the row, equal to the default `marcado` of FieldBinding::ligar.
// MostrarFicha compares IM_GARAGEM with it, so the two must stay the same.
const QString S = QStringLiteral("S");

// An edit named `nome`, tied to `campo` of the source (none: a plain box).
QLineEdit *campo(QWidget *pai, ds::DataSource *fonte, const char *nome, const char *campo)
{
    // The parent widget owns the edit, so a caller may drop the pointer; the object name then
    // still identifies the control.
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (campo)
        ds::FieldBinding::ligar(e, fonte, QString::fromLatin1(campo));
    return e;
}

QCheckBox *caixa(QWidget *pai, ds::DataSource *fonte, const char *nome, const QString &titulo, const char *campo)
{
    auto *c = new QCheckBox(titulo, pai);
    c->setObjectName(QString::fromLatin1(nome));
    // No marks are passed, so the binding's defaults apply: "S" when checked, "N" when not.
    ds::FieldBinding::ligar(c, fonte, QString::fromLatin1(campo));
    return c;
}

QWidget *pagina(QTabWidget *abas, const char *nome, const QString &titulo)
{
    // Created without a parent because addTab hands the page over to the tab widget.
    auto *p = new QWidget;
    p->setObjectName(QString::fromLatin1(nome));
    abas->addTab(p, titulo);
    return p;
}

} // namespace

QPushButton *BotaoImovel(QWidget *pai, const char *nome, const QString &texto, const QString &dica)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    // A click leaves the focus in the edit being typed in. A binding writes its text on losing the
    // focus, so the click alone does not write it, and a click handler may run while that text is
    // still pending.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void FichaImovel::MontarFicha(QTabWidget *abas, ds::DataSource *fonte)
{
    // The source is kept rather than its dataset: alteravel asks it for the dataset at each call.
    m_fonte = fonte;
    pageControl2 = abas;
    // Pages come before their contents, since each montar method uses its page member as parent.
    // The order of these calls is also the order of the tabs.
    TSGeral = pagina(abas, "TSGeral", QStringLiteral("Dados Gerais"));
    TSDadosComplementares = pagina(abas, "TSDadosComplementares", QStringLiteral("Dados Complementares"));
    TSValores = pagina(abas, "TSValores", QStringLiteral("Valores"));
    TSAguaLuz = pagina(abas, "TSAguaLuz", QStringLiteral("Contas Água, Gás e Luz"));
    TSObservacoes = pagina(abas, "TSObservacoes", QStringLiteral("Observações"));
    montarGeral(fonte);
    montarComplementares(fonte);
    montarValores(fonte);
    montarAguaLuz(fonte);
    montarObservacoes(fonte);
}

void FichaImovel::montarGeral(ds::DataSource *fonte)
{
    auto *scroll = new QScrollArea(TSGeral);
    scroll->setWidgetResizable(true);
    // No parent here either: the scroll area takes ownership in setWidget.
    auto *corpo = new QWidget;
    auto *g = new QGridLayout(corpo);
    (new QVBoxLayout(TSGeral))->addWidget(scroll);
    // The layout must already be on the widget at this point; a QScrollArea does not show a widget
    // whose layout is added afterwards.
    scroll->setWidget(corpo);
    // Next free row of the grid. Rows use column 0 for the label, 1 for the code, 2 for the name
    // and 3 for the button; whoever adds the last cell of a row advances the counter.
    int linha = 0;
    // A row: label, code edit, name edit, look-up button.
    const auto linhaConsulta = [&](const QString &rotulo, QLineEdit *codigo, QLineEdit *nome, QPushButton *b) {
        auto *l = new QLabel(rotulo, corpo);
        g->addWidget(l, linha, 0);
        // A null control leaves its column empty without shifting the others.
        if (codigo) {
            codigo->setMaximumWidth(90);
            g->addWidget(codigo, linha, 1);
        }
        if (nome)
            g->addWidget(nome, linha, 2);
        if (b) {
            b->setFixedWidth(30);
            g->addWidget(b, linha, 3);
        }
        ++linha;
        return l;
    };
    LblCEP = new QLabel(QStringLiteral("CEP"), corpo);
    EdtCEP = campo(corpo, fonte, "EdtCEP", "IM_CEP");
    PesquisaCEP = BotaoImovel(corpo, "PesquisaCEP", QStringLiteral("..."), QStringLiteral("Pesquisa CEP"));
    PesquisaCEP->setToolTip(QStringLiteral("Clique para realizar a pesquisa"));
    g->addWidget(LblCEP, linha, 0);
    EdtCEP->setMaximumWidth(90);
    g->addWidget(EdtCEP, linha, 1);
    PesquisaCEP->setFixedWidth(30);
    g->addWidget(PesquisaCEP, linha++, 3);
    LblEndereco = new QLabel(QStringLiteral("Endereço"), corpo);
    EdtEndereco = campo(corpo, fonte, "EdtEndereco", "IM_ENDERECO");
    g->addWidget(LblEndereco, linha, 0);
    g->addWidget(EdtEndereco, linha++, 1, 1, 2);
    LblEndCompl = new QLabel(QStringLiteral("Complemento"), corpo);
    EdtEndCompl = campo(corpo, fonte, "EdtEndCompl", "IM_ENDERECOCOMPL");
    g->addWidget(LblEndCompl, linha, 0);
    g->addWidget(EdtEndCompl, linha++, 1);

    EdtCodBairro = campo(corpo, fonte, "EdtCodBairro", "IM_BAIRRO");
    // Not tied to a field: the row stores only the code in IM_BAIRRO, and MostrarFicha fills this
    // box from BA_NOME.
    EdtBairro = campo(corpo, fonte, "EdtBairro", nullptr);
    BtnBairros = BotaoImovel(corpo, "BtnBairros", QStringLiteral("..."), QStringLiteral("Consulta Bairros"));
    LblBairro = linhaConsulta(QStringLiteral("Bairro"), EdtCodBairro, EdtBairro, BtnBairros);
    auto *cidade = new QHBoxLayout;
    DBTCidade = new QLabel(corpo);
    DBTCidade->setObjectName(QStringLiteral("DBTCidade"));
    ds::FieldBinding::ligar(DBTCidade, fonte, QStringLiteral("CI_NOME"));
    DBTEstado = new QLabel(corpo);
    DBTEstado->setObjectName(QStringLiteral("DBTEstado"));
    ds::FieldBinding::ligar(DBTEstado, fonte, QStringLiteral("CI_ESTADO"));
    cidade->addWidget(DBTCidade, 1);
    cidade->addWidget(DBTEstado);
    // Sits in the name column, right under the district, with the city taking the spare width and
    // the state kept narrow.
    g->addLayout(cidade, linha++, 2);
    struct LinhaConsulta
    {
        // One look-up row as data. The double pointers are addresses of the form's members,
        // through which the loop below stores each control it creates; `label` is null where the
        // caption is not kept.
        const char *rotulo;
        QLineEdit **codigo;
        const char *nomeCodigo, *campoCodigo;
        QLineEdit **nome;
        const char *nomeNome;
        QPushButton **botao;
        const char *nomeBotao, *dica;
        QLabel **label;
    };
    const LinhaConsulta consultas[] = {
        {"Condomínio", &EdtCodCondominio, "EdtCodCondominio", "IM_CONDOMINIO", &EdtCondominio, "EdtCondominio", &BtnCondominio,
         "BtnCondominio", "Consulta Condomínios", &LblCondominio},
        {"Proprietário", &DBEdit1, "DBEdit1", "IM_PROPIETARIO", &EdtPropietario, "EdtPropietario", &BtnProprietario, "BtnProprietario",
         "Consulta Proprietários", nullptr},
        {"Agenciador", &DBEdit36, "DBEdit36", "IM_AGENCIADOR", &EdtAgenciador, "EdtAgenciador", &BtnAgenciador, "BtnAgenciador",
         "Consulta Corretores", nullptr},
        {"Agência", &DBEdit37, "DBEdit37", "IM_AGENCIA", &EdtAgencia, "EdtAgencia", &BtnAgencia, "BtnAgencia", "Consulta Agências", nullptr},
        {"Empreendimento", &DBEdit9, "DBEdit9", "IM_EMPREENDIMENTO", &EdtEmpreendimento, "EdtEmpreendimento", &BtnEmpreendimento,
         "BtnEmpreendimento", "Consulta Empreendimentos", nullptr},
    };
    // Creates the controls before the row is laid out, because linhaConsulta receives finished
    // widgets. For "Agência" it creates DBEdit37 on IM_AGENCIA, the unbound EdtAgencia and
    // BtnAgencia, then places them in columns 1 to 3.
    for (const LinhaConsulta &c : consultas) {
        *c.codigo = campo(corpo, fonte, c.nomeCodigo, c.campoCodigo);
        *c.nome = campo(corpo, fonte, c.nomeNome, nullptr);
        *c.botao = BotaoImovel(corpo, c.nomeBotao, QStringLiteral("..."), QString::fromUtf8(c.dica));
        QLabel *l = linhaConsulta(QString::fromUtf8(c.rotulo), *c.codigo, *c.nome, *c.botao);
        if (c.label)
            *c.label = l;
    }
    BtnHistoricoProprietario = BotaoImovel(corpo, "BtnHistoricoProprietario", QStringLiteral("Ver Histórico"));
    g->addWidget(BtnHistoricoProprietario, linha++, 2, Qt::AlignLeft);

    auto *ofertas = new QHBoxLayout;
    DBCheckBox3 = caixa(corpo, fonte, "DBCheckBox3", QStringLiteral("Venda"), "IM_OFERTA_VENDA");
    DBCheckBox4 = caixa(corpo, fonte, "DBCheckBox4", QStringLiteral("Locação"), "IM_OFERTA_LOCACAO");
    ofertas->addWidget(new QLabel(QStringLiteral("Oferta:"), corpo));
    ofertas->addWidget(DBCheckBox3);
    ofertas->addWidget(DBCheckBox4);
    CkPlacaVende = caixa(corpo, fonte, "CkPlacaVende", QStringLiteral("Vende"), "IM_PLACA_VENDE");
    EdtPlacaVendeNumero = campo(corpo, fonte, "EdtPlacaVendeNumero", "IM_PLACAVENDE_NUMERO");
    CkPlacaAluga = caixa(corpo, fonte, "CkPlacaAluga", QStringLiteral("Aluga"), "IM_PLACA_ALUGA");
    EdtPlacaAlugaNumero = campo(corpo, fonte, "EdtPlacaAlugaNumero", "IM_PLACAALUGA_NUMERO");
    ofertas->addSpacing(20);
    ofertas->addWidget(new QLabel(QStringLiteral("Placas:"), corpo));
    for (QWidget *w : std::initializer_list<QWidget *>{CkPlacaVende, EdtPlacaVendeNumero, CkPlacaAluga, EdtPlacaAlugaNumero})
        ofertas->addWidget(w);
    CBExclusividade = caixa(corpo, fonte, "CBExclusividade", QStringLiteral("Exclusividade"), "IM_EXCLUSIVIDADE");
    EdtDataExclusividade = campo(corpo, fonte, "EdtDataExclusividade", "IM_DATAEXCLUSIVIDADE");
    ofertas->addSpacing(20);
    ofertas->addWidget(CBExclusividade);
    ofertas->addWidget(EdtDataExclusividade);
    ofertas->addStretch();
    // Spans all four columns, so this long line does not widen the code column.
    g->addLayout(ofertas, linha++, 0, 1, 4);

    RGEstado = new QGroupBox(QStringLiteral("Estado"), corpo);
    RGEstado->setObjectName(QStringLiteral("RGEstado"));
    auto *grupo = new QButtonGroup(RGEstado);
    auto *estados = new QHBoxLayout(RGEstado);
    // The position in this list is the button id, and the binding and RGEstadoChange both depend
    // on it. "Locado" is id 2, stored as "L", the third value given to ligar; reordering one list
    // means reordering the other and the captions in RGEstadoChange.
    const QString itens[] = {QStringLiteral("&Disponível"), QStringLiteral("&Ocupado"), QStringLiteral("&Locado"),
                             QStringLiteral("&Reservado"), QStringLiteral("&Vendido")};
    for (int i = 0; i < 5; ++i) {
        auto *r = new QRadioButton(itens[i], RGEstado);
        grupo->addButton(r, i);
        estados->addWidget(r);
    }
    ds::FieldBinding::ligar(grupo, fonte, QStringLiteral("IM_ESTADO"),
                            {QStringLiteral("D"), QStringLiteral("O"), QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("V")});
    LblOcup = new QLabel(QStringLiteral("Ocupante"), RGEstado);
    EdtOcupante = campo(RGEstado, fonte, "EdtOcupante", "IM_ESTADOOCUPANTE");
    LblPrev = new QLabel(QStringLiteral("Prev. Entrega"), RGEstado);
    EdtEntrega = campo(RGEstado, fonte, "EdtEntrega", "IM_ESTADOENTREGA");
    for (QWidget *w : std::initializer_list<QWidget *>{LblOcup, EdtOcupante, LblPrev, EdtEntrega})
        estados->addWidget(w);
    QObject::connect(grupo, &QButtonGroup::idToggled, RGEstado, [this](int id, bool marcado) {
        // A change of choice toggles two buttons, the one released and the one now checked. Only
        // the second may set the captions, otherwise the result would depend on the order of the
        // signals.
        if (marcado)
            RGEstadoChange(id);
    });
    g->addWidget(RGEstado, linha++, 0, 1, 4);
    // The empty row after the last one takes the spare height and keeps the fields together at the
    // top; the name column takes the spare width.
    g->setRowStretch(linha, 1);
    g->setColumnStretch(2, 1);
}

void FichaImovel::montarComplementares(ds::DataSource *fonte)
{
    QWidget *a = TSDadosComplementares;
    auto *f = new QFormLayout(a);
    CBPossueGaragem = caixa(a, fonte, "CBPossueGaragem", QStringLiteral("Possui Garagem"), "IM_GARAGEM");
    CBGaragemTrancada = caixa(a, fonte, "CBGaragemTrancada", QStringLiteral("Garagem Trancada"), "IM_GARAGEMTRANCADA");
    EdtGaragemVagas = campo(a, fonte, "EdtGaragemVagas", "IM_GARAGEMQUANT");
    EdtGaragemNumero = campo(a, fonte, "EdtGaragemNumero", "IM_GARAGEMNUMERO");
    f->addRow(CBPossueGaragem);
    f->addRow(CBGaragemTrancada);
    f->addRow(QStringLiteral("Vagas"), EdtGaragemVagas);
    f->addRow(QStringLiteral("Número"), EdtGaragemNumero);
    f->addRow(QStringLiteral("Dormitórios"), campo(a, fonte, "EdtQuartos", "IM_QUANTQUARTOS"));
    f->addRow(QStringLiteral("Referência"), campo(a, fonte, "EdtReferencia", "IM_REFERENCIA"));
    f->addRow(QStringLiteral("Chaves"), campo(a, fonte, "EdtChaves", "IM_QUANTCHAVES"));
    CBPermuta = caixa(a, fonte, "CBPermuta", QStringLiteral("Aceita Permuta Com"), "IM_ACEITAPERMUTA");
    EdtPermutaTipo = campo(a, fonte, "EdtPermutaTipo", "IM_ACEITAPERMUTATIPO");
    // The check box stands in the label column, so the edit next to it reads as the end of its
    // caption.
    f->addRow(CBPermuta, EdtPermutaTipo);
    rgIPTU = new QGroupBox(QStringLiteral("Titular do IPTU"), a);
    rgIPTU->setObjectName(QStringLiteral("rgIPTU"));
    auto *grupo = new QButtonGroup(rgIPTU);
    auto *linha = new QHBoxLayout(rgIPTU);
    auto *proprietario = new QRadioButton(QStringLiteral("&Proprietário"), rgIPTU);
    auto *outro = new QRadioButton(QStringLiteral("&Outro"), rgIPTU);
    // Ids 0 and 1 index the values "P" and "O" passed to ligar below.
    grupo->addButton(proprietario, 0);
    grupo->addButton(outro, 1);
    linha->addWidget(proprietario);
    linha->addWidget(outro);
    ds::FieldBinding::ligar(grupo, fonte, QStringLiteral("IM_IPTU_TITULAR"), {QStringLiteral("P"), QStringLiteral("O")});
    // Name and document of a holder other than the owner share one panel, so that a single
    // setVisible shows or hides them together.
    PnlIPTU_Titular = new QWidget(rgIPTU);
    PnlIPTU_Titular->setObjectName(QStringLiteral("PnlIPTU_Titular"));
    auto *titular = new QHBoxLayout(PnlIPTU_Titular);
    titular->addWidget(new QLabel(QStringLiteral("Nome"), PnlIPTU_Titular));
    titular->addWidget(campo(PnlIPTU_Titular, fonte, "EdtIPTUNome", "IM_IPTU_NOMETITULAR"));
    titular->addWidget(new QLabel(QStringLiteral("CPF/CNPJ"), PnlIPTU_Titular));
    titular->addWidget(campo(PnlIPTU_Titular, fonte, "EdtIPTUCpf", "IM_IPTU_CPFCNPJ"));
    linha->addWidget(PnlIPTU_Titular, 1);
    QObject::connect(grupo, &QButtonGroup::idToggled, PnlIPTU_Titular, [this](int id, bool marcado) {
        // Reacts to the newly checked button only: id 1 ("O") shows the panel, id 0 hides it.
        // MostrarFicha applies the same rule from the stored letter, so a change to one has to
        // reach both.
        if (marcado)
            PnlIPTU_Titular->setVisible(id == 1);
    });
    f->addRow(rgIPTU);
    // Follows the box at once when it is toggled; MostrarFicha sets the same state when the row is
    // shown.
    QObject::connect(CBPermuta, &QCheckBox::toggled, EdtPermutaTipo, [this](bool marcado) { EdtPermutaTipo->setEnabled(marcado); });
}

void FichaImovel::montarValores(ds::DataSource *fonte)
{
    QWidget *a = TSValores;
    auto *f = new QFormLayout(a);
    f->addRow(QStringLiteral("Valor Venda"), campo(a, fonte, "EdtValorVenda", "IM_VALORESPVENDA"));
    f->addRow(QStringLiteral("Valor Locação"), campo(a, fonte, "EdtValorLocacao", "IM_VALORESPLOCACAO"));
    f->addRow(QStringLiteral("Valor Avaliação"), campo(a, fonte, "EdtValorAvaliacao", "IM_VALORAVALIACAOVENDA"));
    f->addRow(QStringLiteral("Condomínio"), campo(a, fonte, "EdtValorCondominio", "IM_VALORAPROXCONDOMINIO"));
    f->addRow(QStringLiteral("IPTU"), campo(a, fonte, "EdtValorIPTU", "IM_VALORAPROXIPTU"));
    BtnHistorico = BotaoImovel(a, "BtnHistorico", QStringLiteral("Ver Histórico"));
    f->addRow(BtnHistorico);
    // While this is checked the property's own rates do not apply, and MostrarTaxas disables the
    // four rate edits created below.
    CBTaxa = caixa(a, fonte, "CBTaxa", QStringLiteral("Utilizar taxas do cadastro do Proprietário"), "IM_TAXASPROPRIETARIO");
    BtnTaxa = BotaoImovel(a, "BtnTaxa", QStringLiteral("Taxas"));
    f->addRow(CBTaxa, BtnTaxa);
    EdtComissaoLocacao = campo(a, fonte, "EdtComissaoLocacao", "IM_COMISSAOLOCACAO");
    EdtComissaoVenda = campo(a, fonte, "EdtComissaoVenda", "IM_COMISSAOVENDA");
    EdtTaxaContrato = campo(a, fonte, "EdtTaxaContrato", "IM_TAXACONTR");
    EdtTaxa13 = campo(a, fonte, "EdtTaxa13", "IM_TAXA13");
    f->addRow(QStringLiteral("Comissão Locação"), EdtComissaoLocacao);
    f->addRow(QStringLiteral("Comissão Venda"), EdtComissaoVenda);
    f->addRow(QStringLiteral("Taxa Contrato"), EdtTaxaContrato);
    f->addRow(QStringLiteral("Taxa 13º"), EdtTaxa13);
    // Member to fill, object name, caption and field. A null first entry marks a box that no
    // member points to; it is still reachable by object name and through CaixasTaxa.
    const std::tuple<QCheckBox **, const char *, const char *, const char *> caixas[] = {
        {&CBGarantia, "CBGarantia", "Locação Com Garantia", "IM_ALUGUELGARANTIA"},
        {nullptr, "DBCheckBox127", "Aceita Financiamento", "IM_ACEITAFINANCIAMENTO"},
        {nullptr, "DBCheckBox146", "Isento de IPTU", "IM_ALUGUELSEMIPTU"},
        {nullptr, "DBCheckBox147", "Isento de Seguro", "IM_ALUGUELSEMSEMSEGURO"},
        {nullptr, "DBCheckBox122", "Isento de Condomínio", "IM_ALUGUELSEMSEMCONDOMINIO"},
    };
    // CBTaxa goes in first, and the loop appends its five boxes in table order, which gives six
    // entries after one build.
    CaixasTaxa << CBTaxa;
    for (const auto &[membro, nome, titulo, campoTaxa] : caixas) {
        QCheckBox *c = caixa(a, fonte, nome, QString::fromUtf8(titulo), campoTaxa);
        if (membro)
            *membro = c;
        CaixasTaxa << c;
        f->addRow(c);
    }
}

void FichaImovel::montarAguaLuz(ds::DataSource *fonte)
{
    auto *f = new QFormLayout(TSAguaLuz);
    const std::pair<const char *, const char *> contas[] = {
        {"Água - Conta", "IM_AGUACONTA"},   {"Água - Titular", "IM_AGUATITULAR"},   {"Água - Documento", "IM_AGUADOCUMENTO"},
        {"Luz - Conta", "IM_LUZCONTA"},     {"Luz - Titular", "IM_LUZTITULAR"},     {"Luz - Documento", "IM_LUZDOCUMENTO"},
        {"Gás - Companhia", "IM_GASCOMPANHIA"}, {"Gás - Código", "IM_GASCODIGO"}, {"Gás - Titular", "IM_GASTITULAR"},
    };
    // The field name doubles as the object name, so the edit for IM_LUZCONTA is itself called
    // IM_LUZCONTA.
    for (const auto &[titulo, nome] : contas)
        f->addRow(QString::fromUtf8(titulo), campo(TSAguaLuz, fonte, nome, nome));
}

void FichaImovel::montarObservacoes(ds::DataSource *fonte)
{
    auto *v = new QVBoxLayout(TSObservacoes);
    v->addWidget(new QLabel(QStringLiteral("Descrição"), TSObservacoes));
    auto *descricao = new QPlainTextEdit(TSObservacoes);
    descricao->setObjectName(QStringLiteral("MemoDescricao"));
    ds::FieldBinding::ligar(descricao, fonte, QStringLiteral("IM_DESCRICAO"));
    v->addWidget(descricao);
    v->addWidget(new QLabel(QStringLiteral("Observações"), TSObservacoes));
    // Unlike the description memo this one is kept in a member, because MostrarFicha reads its
    // text to colour the tab.
    MemoObs = new QPlainTextEdit(TSObservacoes);
    MemoObs->setObjectName(QStringLiteral("MemoObs"));
    ds::FieldBinding::ligar(MemoObs, fonte, QStringLiteral("IM_OBSERVACAO"));
    // The stretch factor gives the spare height to the notes rather than to the description.
    v->addWidget(MemoObs, 1);
}

void FichaImovel::MostrarFicha(const ds::DataSet &d)
{
    const bool inserindo = d.state() == ds::DataSetState::Insert;
    // An empty dataset still has a row to read while one is being inserted or edited, so only the
    // remaining case counts as empty.
    const bool vazio = d.isEmpty() && d.state() != ds::DataSetState::Edit && !inserindo;
    // With no row this yields an empty string without asking the dataset for the field, so the
    // name boxes are cleared.
    const auto nome = [&](const char *c) { return vazio ? QString() : d.field(QString::fromLatin1(c)).asString(); };
    // Each name box is paired with the dataset field that holds its text.
    const std::pair<QLineEdit *, const char *> nomes[] = {{EdtBairro, "BA_NOME"},       {EdtPropietario, "CL_NOME"},
                                                         {EdtAgenciador, "CO_NOME"},   {EdtAgencia, "AC_NOME"},
                                                         {EdtEmpreendimento, "EM_NOME"}, {EdtCondominio, "CD_NOME"}};
    // The box with the focus is skipped, so that a refresh does not overwrite a name the user is
    // typing.
    for (const auto &[edit, campoNome] : nomes)
        if (!edit->hasFocus())
            edit->setText(nome(campoNome));
    // Taken from the row, not from the check box; with no row it is false and the garage controls
    // are disabled.
    const bool garagem = nome("IM_GARAGEM") == S;
    for (QWidget *w : std::initializer_list<QWidget *>{EdtGaragemVagas, EdtGaragemNumero})
        w->setEnabled(garagem);
    // The garage condition alone is not enough for a check box: without alteravel this call would
    // enable it again on a row that cannot be changed.
    CBGaragemTrancada->setEnabled(garagem && alteravel());
    // These four read the check boxes rather than the row, so the bindings must have shown the row
    // before this runs.
    EdtPlacaVendeNumero->setEnabled(CkPlacaVende->isChecked());
    EdtPlacaAlugaNumero->setEnabled(CkPlacaAluga->isChecked());
    EdtDataExclusividade->setEnabled(CBExclusividade->isChecked());
    EdtPermutaTipo->setEnabled(CBPermuta->isChecked());
    // Looked up at each call, so the colour stays on the right tab if tabs are moved or inserted.
    const int observacoes = pageControl2->indexOf(TSObservacoes);
    // Red marks a row that has notes; text made only of blanks does not count, nor does a row
    // being inserted. The invalid QColor() gives the tab its normal colour back.
    pageControl2->tabBar()->setTabTextColor(observacoes, !inserindo && !MemoObs->toPlainText().trimmed().isEmpty() ? QColor(Qt::red)
                                                                                                                  : QColor());
    // With no row the text is empty, which differs from "O", so the panel is hidden.
    PnlIPTU_Titular->setVisible(nome("IM_IPTU_TITULAR") == QLatin1String("O"));
    MostrarTaxas();
}

void FichaImovel::MostrarTaxas()
{
    const bool taxa = CBTaxa->isChecked();
    // Rates taken from the owner's record leave nothing to type here, so the edits are open only
    // while the box is unchecked.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtComissaoLocacao, EdtComissaoVenda, EdtTaxaContrato, EdtTaxa13})
        w->setEnabled(!taxa);
    // Needs both conditions, as the locked garage box does: own rates in use and a row that may be
    // changed.
    CBGarantia->setEnabled(!taxa && alteravel());
}

// A check box is enabled only while its binding lets it change the row.
bool FichaImovel::alteravel() const
{
    // May be null when the source has no dataset; each later test therefore begins with `d`, and
    // the result is false.
    const ds::DataSet *d = m_fonte->dataSet();
    const bool editando = d && (d->state() == ds::DataSetState::Edit || d->state() == ds::DataSetState::Insert);
    // Auto-edit lets a click start the editing itself. Without it the row must already be in edit
    // or insert: an active, writable dataset that is merely being browsed gives true with autoEdit
    // and false without.
    return d && d->isActive() && !d->readOnly() && (m_fonte->autoEdit() || editando);
}

void FichaImovel::RGEstadoChange(int item)
{
    // Item 0 is "Disponível", which has no occupant and no date; the other states open both edits.
    EdtOcupante->setEnabled(item != 0);
    EdtEntrega->setEnabled(item != 0);
    const std::pair<const char *, const char *> rotulos[] = {
        {"Ocupante", "Prev. Entrega"}, {"Locado por", "Data"}, {"Reservado por", "Reservado até"}, {"Vendido por", "Data"}};
    // The table has no entry for item 0, hence the shift by one: item 2 ("Locado") reads entry 1,
    // "Locado por" and "Data". The range test keeps the index within the four entries, and for
    // item 0 the previous captions stay on the disabled edits.
    if (item >= 1 && item <= 4) {
        LblOcup->setText(QString::fromUtf8(rotulos[item - 1].first));
        LblPrev->setText(QString::fromUtf8(rotulos[item - 1].second));
    }
}
