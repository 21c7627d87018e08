/*
 * Edits one bank collection account, the current row of cds_configuracoes_cobranca, in a dialog
 * built from the table Campos. montar creates the controls and ties them to the row through DtSrc;
 * the password box is the exception and reaches the row only in BtnOKClick. Changes of bank,
 * registration type or automatic protest come back through dataChanged and decide which pages,
 * groups and rows are visible. The row lives in the shared data module, so closing has to end its
 * edit: BtnOKClick checks, posts and applies it, BtnFecharClick discards it, and Esc and the
 * window's close button take the latter way.
 */
#include "collection/UConfiguracoesOutrosBancos.h"

#include "collection/BancosCobranca.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/Segredos.h"
#include "pix/TesteLoginPixapay.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Titulo = QStringLiteral("COBRANÇA BANCÁRIA - OUTRAS CONTAS");
const QString TituloGravar = QStringLiteral("Configurações (Gravar)");

// These texts are the visible page and group titles and at the same time the keys of m_paginas,
// m_grupos and m_formularios. The table and the lookups must use the same constant, so a title is
// reworded here only.
constexpr const char *Conta = "Dados da Conta";
constexpr const char *Cedente = "Dados do Cedente";
constexpr const char *Pixapay = "Dados da Conta Pixapay";
constexpr const char *Protesto = "Protesto Automático";
constexpr const char *MultaBanco = "Cálculo da Multa para Boletos em Atraso (Arquivo de Remessa)";
constexpr const char *Baixa = "Baixar Títulos em aberto no Site do Banco";
constexpr const char *BB999 = "Banco do Brasil (999)";

enum class Tipo { Texto, Lista, Caixa, Opcoes, Senha, Leitura };

// The dialog's controls: page, group (empty for none), column, kind,
// caption ("before…after" where the edit stands between two texts), items
// ("a|b" for lists, "code=caption|…" for options), characters typed where
// fewer than the column holds, and whether it stands beside the row above.
struct CampoConta
{
    const char *pagina;
    const char *grupo;
    const char *coluna;
    Tipo tipo;
    const char *legenda;
    const char *itens = "";
    int maximo = 0;
    bool aoLado = false;
};

// The order of the entries is the order on screen, and an entry with aoLado set joins the row of
// the entry right before it, so the two must stay together. A column may stand here twice, as
// CC_COBRANCATAXA does on two pages: the second control is named with _2. A third use would get
// that same name and replace the second in m_controles and m_linhas.
const CampoConta Campos[] = {
    {Conta, "", "CC_CODIGO", Tipo::Leitura, "Código"},
    {Conta, "", "CC_COBRANCACODIGOBANCO", Tipo::Lista, "Código do Banco", BancosCobranca},
    {Conta, "", "CC_COBRANCACODIGOAGENCIA", Tipo::Texto, "Código da Agência"},
    {Conta, "", "CC_COBRANCADIGITOAGENCIA", Tipo::Texto, "Dv", "", 0, true},
    {Conta, "", "CC_COBRANCABANCONUMEROCONTA", Tipo::Texto, "Número da Conta"},
    {Conta, "", "CC_COBRANCABANCODIGITOCONTA", Tipo::Texto, "Dv", "", 0, true},
    {Conta, "", "CC_COBRANCACODIGOCEDENTE", Tipo::Texto, "Código do Beneficiário"},
    {Conta, "", "CC_COBRANCADIGITOCODIGOCEDENTE", Tipo::Texto, "Dv", "", 0, true},
    {Conta, "", "CC_COBRANCANUMARQ", Tipo::Texto, "Número arq de remessa (próximo)"},
    {Conta, "", "CC_COBRANCANUMREG", Tipo::Texto, "Nosso Número (próximo)"},
    {Conta, "", "CC_CONTABANCARIA", Tipo::Texto, "Vincular Conta Bancária"},
    {Conta, "", "CC_COBRANCAMENSAGEM", Tipo::Texto, "Mensagem a ser impressa no boleto", "", 60},
    {Conta, "", "CC_COBRANCAMENSAGEM2", Tipo::Texto, "Linha 2", "", 60},
    {Conta, "", "CC_COBRANCAMENSAGEM3", Tipo::Texto, "Linha 3", "", 60},
    {Conta, "", "CC_COBRANCABOLETOLAYOUT", Tipo::Lista, "Tipo de Boleto", "Padrão|Carnê|Fatura"},
    {Conta, "", "CC_COBRANCAIMPRESSAO", Tipo::Lista, "Impressão", "Banco|Imobiliária"},
    {Conta, "", "CC_COBRANCAREGISTRO", Tipo::Lista, "Tipo de Cobrança", "Sem Registro|Registrada"},
    {Conta, "", "CC_COBRANCAFORMA", Tipo::Lista, "Forma de Geração da Cobrança", "Agrupado|Mês a Mês"},
    {Conta, "", "CC_COBRANCACEDENTE", Tipo::Texto, "Beneficiário", "", 60},
    {Conta, "", "CC_COBRANCASACADORAVALISTA", Tipo::Texto, "Sacador/Avalista", "", 60},
    {Conta, "", "CC_COBRANCACODIGOFLASH", Tipo::Texto, "Cód FLASH"},
    {Conta, "", "CC_COBRANCATAXA", Tipo::Texto, "Valor da Taxa Bancária"},
    {Conta, "", "CC_TAXABANCARIATEXTO", Tipo::Texto, "Texto Taxa Bancária"},
    {Conta, "", "CC_COBRANCALANCARTAXABANCARIA", Tipo::Caixa,
     "Lançar Taxa Bancária (Descontada Pelo Banco) no Recibo no Momento da Apropriação"},
    {Conta, "", "CC_COBRANCALANCARVALORLIQUIDO", Tipo::Caixa,
     "Emitir Boleto com Valor Líquido em caso de Locações com Bonificação ou Desconto"},
    {Conta, "Carteira", "CC_COBRANCACARTEIRA", Tipo::Texto, "Padrão"},
    {Conta, "Carteira", "CC_COBRANCACARTEIRAEMAIL", Tipo::Texto, "Envio por e-mail"},
    {Conta, "Carteira", "CC_COBRANCACARTEIRAREMESSA", Tipo::Texto, "Remessa"},
    {Conta, "Banco do Brasil", "CC_COBRANCABBVARIACAOCARTEIRA", Tipo::Texto, "Variação da Carteira"},
    {Conta, "Banco do Brasil", "CC_COBRANCAAILOSCONVENIO", Tipo::Texto, "Convênio"},
    {Conta, "AILOS", "CC_COBRANCAAILOSCONVENIO", Tipo::Texto, "Convênio"},
    {Conta, "AILOS", "CC_COBRANCAAILOSCEB", Tipo::Texto, "CEB"},
    {Conta, BB999, "CC_COBRANCAPREFIXONOSSONUMERO", Tipo::Texto, "Prefixo do Nosso Número"},
    {Conta, BB999, "CC_COBRANCAAGENCIACOBRADORA", Tipo::Texto, "Agência Cobradora"},
    {Conta, "Layout", "CC_COBRANCALAYOUT", Tipo::Lista, "Cobrança", "CNAB 240|CNAB 400|CNAB 400 C"},
    {Conta, "Layout", "CC_COBRANCABOLETOLAYOUTNN", Tipo::Lista, "Boleto",
     "lnC4_N7 - Conv 4 dígitos, N. Núm 7 dígitos|lnC6_N5 - Conv 6 dígitos, N. Núm 5 dígitos|"
     "lnC7_N10 - Conv 7 dígitos, N. Núm 10 dígitos|lnLIVRE - Livre|lnN11 - Livre, Nosso Núm 11 dígitos|"
     "lnN16 - Livre, Nosso Núm 16 dígitos|lnN17 - Livre, Nosso Núm 17 dígitos"},
    {Conta, Protesto, "CC_COBRANCAPROTESTOAUTOMATICO", Tipo::Caixa, "Protestar Automaticamente"},
    {Conta, Protesto, "CC_COBRANCAPROTESTODIAS", Tipo::Texto, "Prazo em Dias para Protestar"},
    {Conta, MultaBanco, "CC_MULTAPERCBANCO", Tipo::Texto, "Aplicar Multa de…% após"},
    {Conta, MultaBanco, "CC_MULTADIASBANCO", Tipo::Texto, "…dias de atraso", "", 0, true},
    {Conta, MultaBanco, "CC_JUROSMORABANCO", Tipo::Texto, "Cobrar Juros de mora de…% ao dia"},
    {Conta, Baixa, "CC_COBRANCABAIXAAUTOMATICA", Tipo::Caixa, "Enviar baixa de títulos Confirmados ao  Baixar titulo Manualmente"},
    {Conta, Baixa, "CC_BOLETODIASBAIXA", Tipo::Texto, "Após…dias de geração do título,  informar  nos lembretes."},
    {Conta, "Impressão Boleto", "CC_COBRANCAAPARECERCODLOCACAO", Tipo::Caixa, "Imprimir Código da Locação"},
    {Conta, "Impressão Boleto", "CC_COBRANCAAPARECERENDERECO", Tipo::Caixa, "Imprimir Endereço do Imóvel"},
    {Cedente, "", "CC_RAZAOIMOB", Tipo::Texto, "Razão Social Imobiliária [Cedente]"},
    {Cedente, "", "CC_ENDERECOIMOB", Tipo::Texto, "Endereço"},
    {Cedente, "", "CC_BAIRROIMOB", Tipo::Texto, "Bairro"},
    {Cedente, "", "CC_CIDADEIMOB", Tipo::Texto, "Cidade"},
    {Cedente, "", "CC_UFIMOB", Tipo::Texto, "UF"},
    {Cedente, "", "CC_CEPIMOB", Tipo::Texto, "CEP"},
    {Cedente, "", "CC_CNPJ", Tipo::Texto, "CNPJ"},
    {Cedente, "", "CC_CPFRESP", Tipo::Texto, "CPF Responsável da Empresa"},
    {Pixapay, "", "CC_PIX_SISTEMA_IDPK", Tipo::Texto, "Código do Sistema:"},
    {Pixapay, "", "CC_PIX_EMPRESA_IDPK", Tipo::Texto, "Código da Empresa:"},
    {Pixapay, "", "CC_PIX_FILIAL_IDPK", Tipo::Texto, "Código da Filial(Padrão \"0\"):"},
    {Pixapay, "", "CC_PIX_EMAIL", Tipo::Texto, "E-Mail:"},
    {Pixapay, "", "CC_PIX_SENHA", Tipo::Senha, "Senha:"},
    {Pixapay, "", "CC_PIX_TIPO_API", Tipo::Opcoes, "Tipo da API", "0=Sandbox|1=Produção"},
    {Pixapay, "", "CC_COBRANCAMENSAGEM", Tipo::Texto, "Instrução:", "", 60},
    {Pixapay, "", "CC_COBRANCATAXA", Tipo::Texto, "Valor da Taxa Bancária"},
    {Pixapay, "", "CC_MULTAPERC", Tipo::Texto, "Aplicar Multa de…%"},
    {Pixapay, "", "CC_JUROSMORA", Tipo::Texto, "Cobrar Juros de mora de…% ao dia"},
    {Pixapay, "", "CC_ENVIA_EMAIL_AUT", Tipo::Caixa, "Enviar automaticamente email ao gerar a cobrança"},
    {Pixapay, "", "CC_COBRANCALANCARVALORLIQUIDO", Tipo::Caixa,
     "Emitir Boleto com Valor Líquido em caso de Locações com Bonificação ou Desconto"},
};

// Groups shown only for some banks (the whole bank text).
const struct
{
    const char *grupo;
    const char *banco;
} GruposDoBanco[] = {
    {"AILOS", "085 - AILOS"},
    {"Banco do Brasil", "001 - Banco do Brasil"},
    {BB999, Banco999},
};

// Bank 999's settings go whole into every slip and file of the account:
// digits only as typed, and saved complete or empty.
const struct
{
    const char *coluna;
    // This pattern has to accept the unfinished states on the way to a valid value, completo only
    // the finished one. For the collecting agency 123-4 can be typed, since up to five digits may
    // precede the dash, but BtnOKClick refuses it and takes 01234-5.
    const char *digitando;
    const char *completo;
    const char *mensagem;
} FormatosBanco999[] = {
    {"CC_COBRANCAPREFIXONOSSONUMERO", "^\\d{0,4}$", "^\\d{4}$", "O prefixo do nosso número deve ter 4 dígitos."},
    {"CC_COBRANCAAGENCIACOBRADORA", "^\\d{0,5}(-\\d?)?$", "^\\d{5}-\\d$",
     "A agência cobradora deve ter 5 dígitos, o traço e o dígito verificador (00000-0)."},
};

// Groups shown only for registered collection.
constexpr const char *GruposRegistrada[] = {Protesto, MultaBanco, Baixa};

constexpr int ProtestoMaximo = 99;

} // namespace

// DtSrc comes before montar, which binds the controls to it, and the handler is connected after,
// when the groups and rows it shows or hides exist. A user with the read-only right gets no
// automatic edit and no save button.
TFrm_ConfiguracoesOutrosBancos::TFrm_ConfiguracoesOutrosBancos(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_ConfiguracoesOutrosBancos"));
    setWindowTitle(Titulo);
    DtSrc = new ds::DataSource(&m_dm.cds_configuracoes_cobranca, this);
    montar();
    if (somenteConsulta()) {
        DtSrc->setAutoEdit(false);
        BtnOK->setVisible(false);
        // Bound to no field, the password box is not locked by the data source.
        if (m_senha)
            m_senha->setReadOnly(true);
    }
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this](ds::Field *f) {
        const QString nome = f ? f->name() : QString();
        if (nome.isEmpty() || nome == QLatin1String("CC_COBRANCACODIGOBANCO"))
            CBBancoChange();
        if (nome.isEmpty() || nome == QLatin1String("CC_COBRANCAREGISTRO"))
            CBTipoCobrancaChange();
        if (nome.isEmpty() || nome == QLatin1String("CC_COBRANCAPROTESTOAUTOMATICO"))
            CBProtestarClick();
    });
    PageControl1->setCurrentWidget(m_paginas.value(QString::fromUtf8(Conta)));
    CBBancoChange();
    CBTipoCobrancaChange();
    CBProtestarClick();
}

ds::Field &TFrm_ConfiguracoesOutrosBancos::campo(const char *coluna) const
{
    return m_dm.cds_configuracoes_cobranca.field(QString::fromLatin1(coluna));
}

// Returns the form layout for a page and group, creating page, group box and layout on first use
// and finding them by the key page|group afterwards. Tabs therefore appear in the order their
// pages are first asked for. m_grupos is keyed by the group title alone, so if two pages had a
// group of the same title, the later would replace the earlier there.
QFormLayout *TFrm_ConfiguracoesOutrosBancos::formulario(const QString &pagina, const QString &grupo)
{
    const QString chave = pagina + u'|' + grupo;
    if (QFormLayout *feito = m_formularios.value(chave))
        return feito;
    QWidget *folha = m_paginas.value(pagina);
    if (!folha) {
        folha = new QWidget(PageControl1);
        folha->setObjectName(pagina);
        auto *colunas = new QHBoxLayout(folha);
        for (int i = 0; i < 2; ++i) {
            auto *c = new QVBoxLayout;
            c->addStretch();
            colunas->addLayout(c, 1);
        }
        PageControl1->addTab(folha, pagina);
        m_paginas.insert(pagina, folha);
    }
    auto *colunas = static_cast<QHBoxLayout *>(folha->layout());
    // The page's own rows on the left, its groups on the right.
    auto *coluna = static_cast<QVBoxLayout *>(colunas->itemAt(grupo.isEmpty() ? 0 : 1)->layout());
    QWidget *bloco = nullptr;
    if (grupo.isEmpty()) {
        bloco = new QWidget(folha);
    } else {
        auto *caixa = new QGroupBox(grupo, folha);
        caixa->setObjectName(grupo);
        m_grupos.insert(grupo, caixa);
        bloco = caixa;
    }
    auto *f = new QFormLayout(bloco);
    // Each column ends in a stretch that takes the free height. Inserting before it keeps the
    // blocks at the top, in the order they were asked for.
    coluna->insertWidget(coluna->count() - 1, bloco);
    m_formularios.insert(chave, f);
    return f;
}

// Walks Campos and makes for each entry a control with its texts and a closing stretch in a cell,
// then adds the buttons and notes that are not in the table. m_controles and m_linhas keep control
// and cell by name for later lookups, so those additions must come after the loop.
void TFrm_ConfiguracoesOutrosBancos::montar()
{
    auto *principal = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    principal->addWidget(PageControl1);

    QString anterior;
    for (const CampoConta &c : Campos) {
        const QString coluna = QString::fromLatin1(c.coluna);
        const QString nome = m_controles.contains(coluna) ? coluna + QStringLiteral("_2") : coluna;
        // A caption is cut at the ellipsis: the first part goes before the control, the second
        // after it. CC_MULTAPERCBANCO and CC_MULTADIASBANCO together read "Aplicar Multa de", an
        // edit, "% após", an edit, "dias de atraso"; the second caption starts with the ellipsis,
        // so its first part is empty and gets no label.
        const QStringList partes = QString::fromUtf8(c.legenda).split(u'…');
        QFormLayout *f = formulario(QString::fromUtf8(c.pagina), QString::fromUtf8(c.grupo));
        QWidget *celula = c.aoLado ? m_linhas.value(anterior) : new QWidget(f->parentWidget());
        auto *h = c.aoLado ? static_cast<QHBoxLayout *>(celula->layout()) : new QHBoxLayout(celula);
        h->setContentsMargins(0, 0, 0, 0);
        anterior = nome;
        if (c.aoLado) {
            // Before the row's closing stretch.
            delete h->takeAt(h->count() - 1);
            if (!partes.value(0).isEmpty())
                h->addWidget(new QLabel(partes.value(0), celula));
        }
        QWidget *controle = nullptr;
        switch (c.tipo) {
        case Tipo::Texto:
        case Tipo::Leitura:
        case Tipo::Senha: {
            auto *e = new QLineEdit(celula);
            if (c.maximo > 0)
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.{0,%1}$").arg(c.maximo)), e));
            e->setReadOnly(c.tipo == Tipo::Leitura);
            if (c.tipo == Tipo::Senha) {
                // Write-only: masked, never filled with the stored value;
                // what is typed is stored encrypted on "OK".
                e->setEchoMode(QLineEdit::Password);
                e->setPlaceholderText(QStringLiteral("(inalterada)"));
                e->setMaxLength(Segredos::TamanhoDigitavel(coluna));
                // textEdited comes only from typing, not from setText. As the box is bound to no
                // field, typing must itself put the row in edit; otherwise BtnOKClick would find
                // it in browse state and report no changes.
                connect(e, &QLineEdit::textEdited, this, [this] {
                    if (m_dm.cds_configuracoes_cobranca.state() == ds::DataSetState::Browse)
                        DtSrc->edit();
                });
                m_senha = e;
            } else {
                ds::FieldBinding::ligar(e, DtSrc, coluna);
            }
            const int tamanho = m_dm.cds_configuracoes_cobranca.findField(coluna) ? campo(c.coluna).size() : 0;
            if (tamanho > 0 && tamanho <= 3)
                e->setMaximumWidth(50);
            controle = e;
            break;
        }
        case Tipo::Lista: {
            auto *combo = new QComboBox(celula);
            // The bank list comes from BancosCobranca, and the extra bank is placed right after
            // Sicoob. Were that text not in the list, indexOf would give -1 and the insertion
            // would go to position 0.
            QStringList itens = QString::fromUtf8(c.itens).split(u'|');
            // Bank 999 only here, where its settings are typed.
            if (coluna == QLatin1String("CC_COBRANCACODIGOBANCO"))
                itens.insert(itens.indexOf(QStringLiteral("756 - Sicoob")) + 1, QString::fromUtf8(Banco999));
            combo->addItems(itens);
            ds::FieldBinding::ligar(combo, DtSrc, coluna);
            controle = combo;
            break;
        }
        case Tipo::Caixa: {
            auto *caixa = new QCheckBox(partes.value(0), celula);
            ds::FieldBinding::ligar(caixa, DtSrc, coluna);
            controle = caixa;
            break;
        }
        case Tipo::Opcoes: {
            auto *caixa = new QGroupBox(partes.value(0), celula);
            auto *botoes = new QHBoxLayout(caixa);
            // Button ids count from 0 in the order of codigos, which ligar receives with the
            // group. For "0=Sandbox|1=Produção", id 0 has code 0 and id 1 has code 1; the code is
            // what stands before the equals sign, the caption what follows it.
            auto *grupo = new QButtonGroup(caixa);
            grupo->setObjectName(nome + QStringLiteral("#grupo"));
            QStringList codigos;
            int i = 0;
            for (const QString &item : QString::fromUtf8(c.itens).split(u'|')) {
                codigos << item.section(u'=', 0, 0);
                auto *opcao = new QRadioButton(item.section(u'=', 1), caixa);
                opcao->setObjectName(nome + u'_' + codigos.last());
                botoes->addWidget(opcao);
                grupo->addButton(opcao, i++);
            }
            ds::FieldBinding::ligar(grupo, DtSrc, coluna, codigos);
            controle = caixa;
            break;
        }
        }
        controle->setObjectName(nome);
        h->addWidget(controle);
        if (partes.size() > 1 && !partes.at(1).isEmpty())
            h->addWidget(new QLabel(partes.at(1), celula));
        h->addStretch();
        // Check boxes and option groups have their caption themselves and take the full row; the
        // others get the first caption part as row label. An entry beside another adds no row, as
        // its cell is already in the form.
        if (!c.aoLado && (c.tipo == Tipo::Caixa || c.tipo == Tipo::Opcoes))
            f->addRow(celula);
        else if (!c.aoLado)
            f->addRow(partes.value(0), celula);
        m_controles.insert(nome, controle);
        m_linhas.insert(nome, celula);
    }

    // Puts an extra widget in an existing cell, just before the closing stretch. The cell of
    // CC_COBRANCACODIGOCEDENTE also holds the Dv edit beside it, so LblPostoCedente comes after
    // that one.
    const auto aoLado = [this](const char *nome, QWidget *extra) {
        QWidget *celula = m_linhas.value(QString::fromLatin1(nome));
        auto *h = static_cast<QHBoxLayout *>(celula->layout());
        extra->setParent(celula);
        h->insertWidget(h->count() - 1, extra);
    };
    SpeedButton7 = new QPushButton(QStringLiteral("..."), this);
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));
    SpeedButton7->setToolTip(QStringLiteral("Vincular Conta Bancária"));
    aoLado("CC_CONTABANCARIA", SpeedButton7);
    LblPostoCedente = new QLabel(QStringLiteral("Posto Cedente"), this);
    LblPostoCedente->setObjectName(QStringLiteral("LblPostoCedente"));
    aoLado("CC_COBRANCACODIGOCEDENTE", LblPostoCedente);
    for (const auto &f : FormatosBanco999) {
        auto *e = static_cast<QLineEdit *>(m_controles.value(QString::fromLatin1(f.coluna)));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(f.digitando)), e));
    }
    if (auto *layout = qobject_cast<QComboBox *>(m_controles.value(QStringLiteral("CC_COBRANCALAYOUT"))))
        layout->setToolTip(QStringLiteral("Layout conforme disponibilizado pelo banco (400 C = Cobrança com mensagem do banco Itau)"));
    if (auto *boleto = qobject_cast<QComboBox *>(m_controles.value(QStringLiteral("CC_COBRANCABOLETOLAYOUTNN"))))
        boleto->setToolTip(QStringLiteral("Layout dos Boletos"));
    auto *nota = new QLabel(QStringLiteral("Banco cobrará taxa para reativação do título gerado após data acima"), this);
    // Looked up directly and not through formulario, so the group must already have an entry in
    // Campos; value gives a null pointer for an unknown key.
    m_formularios.value(QString::fromUtf8(Conta) + u'|' + QString::fromUtf8(Baixa))->addRow(nota);

    sbTrocaBancoLocacoes = new QPushButton(QStringLiteral("Atualizar locações para esse banco"), this);
    sbTrocaBancoLocacoes->setObjectName(QStringLiteral("sbTrocaBancoLocacoes"));
    formulario(QString::fromUtf8(Conta), QString())->addRow(sbTrocaBancoLocacoes);
    btnTestarApi = new QPushButton(QStringLiteral("Testar Configurações"), this);
    btnTestarApi->setObjectName(QStringLiteral("btnTestarApi"));
    formulario(QString::fromUtf8(Pixapay), QString())->addRow(btnTestarApi);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOK = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnFechar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    BtnOK->setAutoDefault(false);
    BtnFechar->setAutoDefault(false);
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnFechar);
    principal->addLayout(botoes);

    // An exception must not leave a slot into Qt's event loop, so each action runs inside a try
    // and its exception is handed to TratarErro.
    const auto ligar = [this](QPushButton *b, void (TFrm_ConfiguracoesOutrosBancos::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] {
            try {
                (this->*acao)();
            } catch (...) {
                TratarErro(std::current_exception());
            }
        });
    };
    ligar(SpeedButton7, &TFrm_ConfiguracoesOutrosBancos::SpeedButton7Click);
    ligar(sbTrocaBancoLocacoes, &TFrm_ConfiguracoesOutrosBancos::sbTrocaBancoLocacoesClick);
    ligar(btnTestarApi, &TFrm_ConfiguracoesOutrosBancos::btnTestarApiClick);
    ligar(BtnOK, &TFrm_ConfiguracoesOutrosBancos::BtnOKClick);
    ligar(BtnFechar, &TFrm_ConfiguracoesOutrosBancos::BtnFecharClick);
}

bool TFrm_ConfiguracoesOutrosBancos::somenteConsulta() const
{
    return DireitosUsuario::Flag(QStringLiteral("US_CONFIG")) == QLatin1String("C");
}

// Every action that writes checks the right where it runs.
bool TFrm_ConfiguracoesOutrosBancos::podeGravar()
{
    // The buttons for linking an account and for changing the rentals stay visible to a read-only
    // user, since the constructor hides only BtnOK. This check and its message are what stops
    // those actions.
    if (!somenteConsulta())
        return true;
    Dialogos::MessageBox(QStringLiteral("Desculpe mas você não tem permissão para alterar as configurações.\r"
                                        "Consulte o usuário administrador do sistema."),
                         TituloGravar, Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    return false;
}

// Applied again on showing, because the row may have gone into insert since construction; passing
// true lets a new Pixapay row receive its full set of starting values.
void TFrm_ConfiguracoesOutrosBancos::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    paginasDoBanco(true);
    CBTipoCobrancaChange();
    CBProtestarClick();
}

// Shows either the Pixapay page or the account and holder pages, never both, and opens the fitting
// one. It also fills in Pixapay's starting values: on show only for a row being inserted, on a
// bank change for one being inserted or edited. An existing row that is merely shown is not
// written by the call from showEvent.
void TFrm_ConfiguracoesOutrosBancos::paginasDoBanco(bool aoMostrar)
{
    ds::DataSet &contas = m_dm.cds_configuracoes_cobranca;
    const bool pixapay = contas.isActive() && BancoPixapay(campo("CC_COBRANCACODIGOBANCO").asString());
    const ds::DataSetState estado = contas.isActive() ? contas.state() : ds::DataSetState::Inactive;
    for (const char *pagina : {Conta, Cedente})
        PageControl1->setTabVisible(PageControl1->indexOf(m_paginas.value(QString::fromUtf8(pagina))), !pixapay);
    QWidget *provedor = m_paginas.value(QString::fromUtf8(Pixapay));
    PageControl1->setTabVisible(PageControl1->indexOf(provedor), pixapay);
    PageControl1->setCurrentWidget(pixapay ? provedor : m_paginas.value(QString::fromUtf8(Conta)));
    if (!pixapay)
        return;
    const bool inserindo = estado == ds::DataSetState::Insert;
    if ((aoMostrar && inserindo) || (!aoMostrar && (inserindo || estado == ds::DataSetState::Edit))) {
        // Written only when different, so a repeated call does not set the same value again. These
        // columns are not among the three names the constructor's handler reacts to. Fine and
        // interest are zeroed only when a new row is shown, so a later bank change leaves what was
        // typed there.
        if (campo("CC_PIX_FILIAL_IDPK").asString() != QLatin1String("0"))
            campo("CC_PIX_FILIAL_IDPK").setValue(0);
        if (campo("CC_PIX_TIPO_API").asString() != QLatin1String("1"))
            campo("CC_PIX_TIPO_API").setValue(1);
        if (aoMostrar) {
            campo("CC_JUROSMORA").setValue(0);
            campo("CC_MULTAPERC").setValue(0);
        }
    }
}

// With an inactive dataset the bank is empty and matches no entry, so the groups tied to a bank
// are hidden. The choice of page is left to paginasDoBanco, called with false because the dialog
// is not being shown here.
void TFrm_ConfiguracoesOutrosBancos::CBBancoChange()
{
    const QString banco = m_dm.cds_configuracoes_cobranca.isActive() ? campo("CC_COBRANCACODIGOBANCO").asString() : QString();
    for (const auto &g : GruposDoBanco)
        if (QGroupBox *grupo = m_grupos.value(QString::fromLatin1(g.grupo)))
            grupo->setVisible(banco == QLatin1String(g.banco));
    LblPostoCedente->setVisible(banco == QLatin1String("748 - Sicredi"));
    paginasDoBanco(false);
}

// Anything but the exact text Registrada hides the three groups, an empty value or an inactive
// dataset included. The group pointers are used unchecked, so each name in GruposRegistrada needs
// an entry in Campos.
void TFrm_ConfiguracoesOutrosBancos::CBTipoCobrancaChange()
{
    const bool registrada = m_dm.cds_configuracoes_cobranca.isActive()
                            && campo("CC_COBRANCAREGISTRO").asString() == QLatin1String("Registrada");
    for (const char *g : GruposRegistrada)
        m_grupos.value(QString::fromUtf8(g))->setVisible(registrada);
}

void TFrm_ConfiguracoesOutrosBancos::CBProtestarClick()
{
    const bool protestar = m_dm.cds_configuracoes_cobranca.isActive()
                           && campo("CC_COBRANCAPROTESTOAUTOMATICO").asString() == QLatin1String("S");
    auto *f = m_formularios.value(QString::fromUtf8(Conta) + u'|' + QString::fromUtf8(Protesto));
    // setRowVisible hides the cell together with its label; hiding the cell alone would leave the
    // caption standing.
    f->setRowVisible(m_linhas.value(QStringLiteral("CC_COBRANCAPROTESTODIAS")), protestar);
}

// Links the chosen bank account to the row and may copy its bank, agency and number. The lookup
// does not open without the right to write, or while the search data module or its account dataset
// does not exist.
void TFrm_ConfiguracoesOutrosBancos::SpeedButton7Click()
{
    if (!podeGravar() || !DMSearch || !DMSearch->cds_ContaBancaria)
        return;
    ConsultaCodigo consulta;
    consulta.titulo = QStringLiteral("Conta Bancária - Consulta");
    consulta.lista = DMSearch->cds_ContaBancaria;
    consulta.aplicar = [](const ds::DataSet &escolhida, ds::DataSet &conta) {
        if (!escolhida.field(QStringLiteral("CC_CODIGO")).isNull())
            conta.field(QStringLiteral("CC_CONTABANCARIA")).setValue(escolhida.field(QStringLiteral("CC_CODIGO")).value());
        // The question comes only if the row already has an agency, whose data would be
        // overwritten; with an empty agency the data are copied without asking. Answering no keeps
        // the link set above and leaves the five columns as they are.
        if (!conta.field(QStringLiteral("CC_COBRANCACODIGOAGENCIA")).asString().trimmed().isEmpty()
            && Dialogos::MessageDlg(QStringLiteral("Deseja alterar os dados da conta atual para os da conta vinculada?"),
                                    Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
                   != Dialogos::Sim)
            return;
        for (const char *coluna : {"CC_COBRANCACODIGOBANCO", "CC_COBRANCACODIGOAGENCIA", "CC_COBRANCADIGITOAGENCIA",
                                   "CC_COBRANCABANCONUMEROCONTA", "CC_COBRANCABANCODIGITOCONTA"})
            conta.field(QString::fromLatin1(coluna)).setValue(escolhida.field(QString::fromLatin1(coluna)).value());
    };
    AbrirConsultaCodigo(*this, *DtSrc, consulta);
}

void TFrm_ConfiguracoesOutrosBancos::sbTrocaBancoLocacoesClick()
{
    if (!podeGravar())
        return;
    TrocarBancoLocacoes(m_dm.SQLConnect(), QStringLiteral("S"), campo("CC_CODIGO").asInteger());
}

// Tests the login with the current contents of the row, which need not have been saved. The text
// fields are trimmed, while a typed password is passed exactly as typed.
void TFrm_ConfiguracoesOutrosBancos::btnTestarApiClick()
{
    const auto texto = [this](const char *coluna) { return campo(coluna).asString().trimmed(); };
    CredenciaisPixapay credenciais;
    credenciais.Email = texto("CC_PIX_EMAIL");
    // The stored password unless one was typed.
    if (!Segredos::Avisando([&] {
            credenciais.Senha = m_senha->text().isEmpty() ? Segredos::Decifrar(campo("CC_PIX_SENHA").asString()) : m_senha->text();
        }))
        return;
    credenciais.SistemaIdpk = texto("CC_PIX_SISTEMA_IDPK");
    // toLongLong and toInt give 0 for empty or non-numeric text, so a missing API type counts as
    // sandbox. The texts of branch and company are passed as well, since the number alone no
    // longer tells an empty field from 0.
    credenciais.EmpresaIdpk = texto("CC_PIX_EMPRESA_IDPK").toLongLong();
    credenciais.FilialIdpk = texto("CC_PIX_FILIAL_IDPK").toLongLong();
    credenciais.Producao = texto("CC_PIX_TIPO_API").toInt() != 0;
    TestarLoginPixapay(credenciais, texto("CC_PIX_FILIAL_IDPK"), texto("CC_PIX_EMPRESA_IDPK"), windowTitle());
}

// Saves in a fixed order: controls to fields, password, checks, post, apply. A step that fails
// returns with the dialog still open and the row in edit, so the user can correct the value and
// press again.
void TFrm_ConfiguracoesOutrosBancos::BtnOKClick()
{
    if (!podeGravar())
        return;
    ds::ClientDataSet &contas = m_dm.cds_configuracoes_cobranca;
    if (contas.state() != ds::DataSetState::Edit && contas.state() != ds::DataSetState::Insert) {
        Dialogos::MessageBox(QStringLiteral("Não houveram alterações nestas configurações."), TituloGravar,
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        m_fechando = true;
        QDialog::accept();
        return;
    }
    // The checks below read the fields and not the controls, so what the controls hold must be
    // written first.
    for (ds::FieldBinding *b : findChildren<ds::FieldBinding *>())
        b->gravar();
    if (!Segredos::GravarDigitada(m_senha->text(), contas.field(QStringLiteral("CC_PIX_SENHA"))))
        return;
    // Null means that no period was given and passes; otherwise the limits are inclusive, so 0 and
    // 99 pass and 100 is refused.
    const ds::Field &dias = campo("CC_COBRANCAPROTESTODIAS");
    if (!dias.isNull() && (dias.asInteger() < 0 || dias.asInteger() > ProtestoMaximo)) {
        Dialogos::MessageBox(QStringLiteral("O prazo em dias para protestar deve ficar entre 0 e %1 dias.").arg(ProtestoMaximo), TituloGravar,
                             Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        m_controles.value(QStringLiteral("CC_COBRANCAPROTESTODIAS"))->setFocus();
        return;
    }
    for (const auto &f : FormatosBanco999) {
        const QString valor = campo(f.coluna).asString();
        if (!valor.isEmpty() && !QRegularExpression(QString::fromLatin1(f.completo)).match(valor).hasMatch()) {
            Dialogos::MessageBox(QString::fromUtf8(f.mensagem), TituloGravar, Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
            m_controles.value(QString::fromLatin1(f.coluna))->setFocus();
            return;
        }
    }
    try {
        contas.post();
    } catch (const std::exception &erro) {
        // The row stays in edit: nothing is reported as saved.
        Dialogos::ShowMessage(QString::fromUtf8(erro.what()));
        return;
    }
    // post only ends the edit in the client dataset; applyUpdates sends the change on to the
    // database. The argument 0 means that no error is tolerated, and the result is the number of
    // errors.
    if (contas.applyUpdates(0) > 0) {
        Dialogos::MessageBox(QStringLiteral("Não foi possível gravar o registro. Verifique os dados."), QStringLiteral("Erro (Gravar)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        // post has ended the edit. Without going back into edit, the next press of Gravar would
        // meet the browse state, report no changes and close although nothing was stored.
        contas.edit();
        return;
    }
    Dialogos::MessageBox(QStringLiteral("Configurações salvas com sucesso."), TituloGravar, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    m_fechando = true;
    QDialog::accept();
}

void TFrm_ConfiguracoesOutrosBancos::BtnFecharClick()
{
    ds::ClientDataSet &contas = m_dm.cds_configuracoes_cobranca;
    if (contas.isActive() && (contas.state() == ds::DataSetState::Edit || contas.state() == ds::DataSetState::Insert))
        contas.cancel();
    // cancel undoes an open edit only. A row that was posted but then refused by applyUpdates
    // still counts as a pending change in the shared dataset and could go out with a later apply,
    // so it is dropped as well.
    if (contas.isActive() && contas.changeCount() > 0)
        contas.cancelUpdates();
    // With the flag set, a later reject(), such as one from closing the window, goes straight to
    // the base class and does not run the discard a second time.
    m_fechando = true;
    QDialog::reject();
}

void TFrm_ConfiguracoesOutrosBancos::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        if (BtnFechar->isEnabled())
            BtnFecharClick();
        else
            QDialog::reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// QDialog calls this when the window is closed, so the close button also discards the edit. Once
// Gravar or Cancelar has closed the dialog m_fechando is set, and the row stays as that button
// left it.
void TFrm_ConfiguracoesOutrosBancos::reject()
{
    if (m_fechando) {
        QDialog::reject();
        return;
    }
    BtnFecharClick();
}
