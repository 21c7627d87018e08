/*
 * Turns typed data into rows of one shared dataset, Cds_RecibosTemp of DMRelatoriosFastReport, and
 * opens the report generator on them. The constructor builds the pages for receipts, promissory
 * notes and cheques, then fills in defaults read from CONFIGURACOES. A receipt or a series of
 * notes replaces the rows already there, while cheques are added one by one. BtnGerarClick picks
 * the path by mode and current page, and closing the dialog closes the dataset. Without the data
 * module there is no dataset, and the click handlers return without doing anything.
 */
#include "documents/UPreencheDocumentos.h"

#include "common/data/Cadeia.h"
#include "common/data/UDMRelatoriosFastReport.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/FuncoesData.h"
#include "common/library/ValorExtenso.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "user_reports/AberturaRelatorios.h"

#include <QButtonGroup>
#include <QCheckBox>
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
#include <algorithm>

namespace {

// Both pass through ds::FieldBinding::mascaraQt before reaching an edit, as setInputMask expects
// Qt's own notation.
const QString MascaraPessoaFisica = QString::fromLatin1(MascaraCpf);
const QString MascaraPessoaJuridica = QString::fromLatin1(MascaraCnpj);

// The mask comes in the "mask;save;blank" form, such as "99999-999;0;_", and is converted here.
// Without one the edit takes free text.
QLineEdit *Edit(QWidget *pai, const QString &nome, const QString &mascara = {})
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (!mascara.isEmpty())
        e->setInputMask(ds::FieldBinding::mascaraQt(mascara));
    return e;
}

// Money edits take digits and separators only, as the currency edit did.
QLineEdit *EditValor(QWidget *pai, const char *nome)
{
    QLineEdit *e = Edit(pai, QString::fromLatin1(nome));
    // The pattern limits the characters, not their order: "1,2,3" can be typed, and Valor()
    // decides what it is worth when it is read.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), e));
    e->setAlignment(Qt::AlignRight);
    return e;
}

// "&Física" / "&Jurídica": the label reads CPF or CNPJ and the document edit
// takes the matching mask.
QButtonGroup *Pessoa(QWidget *pai, const char *nome, QLabel *rotulo, QLineEdit *documento, QGroupBox *&caixa)
{
    // Handed back through the reference because the caller places the box in a form, while the
    // button group it returns is a child of that box.
    caixa = new QGroupBox(pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    auto *grupo = new QButtonGroup(caixa);
    auto *h = new QHBoxLayout(caixa);
    h->setContentsMargins(4, 2, 4, 2);
    // The ids carry meaning elsewhere: 0 is a natural person and 1 a company. DocumentoPessoa,
    // Preencher and the agency defaults rely on them, so the order of the two texts must not
    // change.
    int id = 0;
    for (const QString &texto : {QStringLiteral("&Física"), QStringLiteral("&Jurídica")}) {
        auto *r = new QRadioButton(texto, caixa);
        grupo->addButton(r, id++);
        h->addWidget(r);
    }
    h->addStretch();
    // A switch toggles two buttons, one off and one on; only the one turned on sets the label and
    // mask.
    QObject::connect(grupo, &QButtonGroup::idToggled, caixa, [rotulo, documento](int id, bool marcado) {
        if (!marcado)
            return;
        rotulo->setText(id == 1 ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
        documento->setInputMask(ds::FieldBinding::mascaraQt(id == 1 ? MascaraPessoaJuridica : MascaraPessoaFisica));
    });
    // Checked after the connection is made, so that the handler runs once now and gives the label
    // and the edit their CPF form.
    grupo->button(0)->setChecked(true);
    return grupo;
}

QLabel *Rotulo(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// What a masked edit holds, as it shows it; nothing when no digit was typed.
QString Digitado(const QLineEdit *e)
{
    // A masked edit returns its separators even when empty, "-" for the CEP mask, so emptiness is
    // judged by digits. With 12345678 typed, the result is "12345-678".
    const QString texto = e->text();
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); }) ? texto.trimmed() : QString();
}

// Puts the kind in front of the number, as in "CNPJ: " plus the number. An empty document gives an
// empty text rather than a bare prefix.
QString DocumentoPessoa(const QButtonGroup *pessoa, const QLineEdit *documento)
{
    const QString numero = Digitado(documento);
    if (numero.isEmpty())
        return {};
    return (pessoa->checkedId() == 1 ? QStringLiteral("CNPJ: ") : QStringLiteral("CPF: ")) + numero;
}

// Blank or unreadable text counts as zero, without any message; a caller that needs an amount must
// compare the result with zero.
Currency Valor(const QLineEdit *e)
{
    return Currency::parseBr(e->text()).value_or(Currency());
}

// The value as the currency edit shows it.
QString ValorMoeda(Currency valor)
{
    return QStringLiteral("R$ ") + valor.toBr();
}

// Empty when the text is not a date, which is how the callers test whether an edit holds a valid
// one.
std::optional<QDate> Data(const QLineEdit *e)
{
    return ds::Formato::LerData(e->text().trimmed());
}

// An invalid date gives an empty text, so it can go straight into an edit.
QString DataTexto(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// DataPorExtenso takes text, so the date is parsed and written again as dd/MM/yyyy first. An
// unreadable date yields an empty text.
QString PorExtenso(const QLineEdit *e)
{
    const std::optional<QDate> d = Data(e);
    return d ? DataPorExtenso(DataTexto(*d)) : QString();
}

// The templates of "DOCUMENTOS AVULSOS" over the documents' rows ("Recibos").
relusr::AberturaRelatorios AberturaDocumentos()
{
    relusr::AberturaRelatorios a;
    a.grupo = QStringLiteral("DOCUMENTOS AVULSOS");
    a.condicao = relusr::AberturaRelatorios::Condicao::Igual;
    // The group's name is also the value the templates are matched against by equality, so the two
    // are kept the same here.
    a.valorCondicao = a.grupo;
    return a;
}

QFormLayout *Formulario(QWidget *pai)
{
    auto *f = new QFormLayout(pai);
    f->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    return f;
}

// A party's address block: name, person type, document and address edits.
struct BlocoEndereco
{
    // Plain pointers only: the edits belong to the widget passed to Endereco().
    QLineEdit *endereco, *cep, *bairro, *cidade, *estado;
};

// The issuer's address edits, named with the group's suffix.
BlocoEndereco Endereco(QWidget *pai, const QString &sufixo)
{
    // With an empty suffix the names are "EdtEndereco", "EdtCEP" and so on; with "Prom" they
    // become "EdtEnderecoProm" and "EdtCEPProm". The values must follow the order of the struct's
    // members, since nothing but position ties them together. The state's mask takes two letters
    // in upper case.
    return {Edit(pai, QStringLiteral("EdtEndereco") + sufixo), Edit(pai, QStringLiteral("EdtCEP") + sufixo, QStringLiteral("99999-999;0;_")),
            Edit(pai, QStringLiteral("EdtBairro") + sufixo), Edit(pai, QStringLiteral("EdtCidade") + sufixo),
            Edit(pai, QStringLiteral("EdtEstado") + sufixo, QStringLiteral(">LL;1;_"))};
}

} // namespace

// Appends and posts one cheque without emptying the dataset, so calls add up. The amount comes
// twice, as display text in valor and as the number in quantia that is spelled out, and the caller
// must keep them equal.
void AcrescentarDocumentoCheque(ds::DataSet &documentos, const DocumentoCheque &c)
{
    documentos.append();
    const auto campo = [&](const char *nome) -> ds::Field & { return documentos.field(QString::fromLatin1(nome)); };
    campo("Valor").setAsString(c.valor);
    campo("ValorExtenso").setAsString(ValorPorExtenso(c.quantia, true));
    campo("Referente").setAsString(c.referente);
    campo("Local").setAsString(c.local);
    campo("Data").setAsString(c.data.isValid() ? DataPorExtenso(DataTexto(c.data)) : QString());
    // The real date field is set only from a valid date; otherwise it stays unset while "Data"
    // gets an empty text.
    if (c.data.isValid())
        campo("DataNormal").setValue(c.data);
    // The payee goes into the "Emitente" field, the same one that holds the issuer on receipts and
    // notes.
    campo("Emitente").setAsString(c.nominal);
    campo("ChequeBanco").setAsString(c.banco);
    campo("ChequeAgencia").setAsString(c.agencia);
    campo("ChequeConta").setAsString(c.conta);
    campo("ChequeCruzado").setAsString(c.cruzado ? QStringLiteral("S") : QStringLiteral("N"));
    documentos.post();
}

// Works in a fixed order: widgets, database defaults, default texts, then the signal connections.
// m_fonte is created only when the data module exists and stays null otherwise, which documentos()
// reports to the rest of the class.
TFrm_PreencheDocumentos::TFrm_PreencheDocumentos(QWidget *owner)
    : QDialog(owner)
    , PageControl1(new QTabWidget(this))
{
    setObjectName(QStringLiteral("Frm_PreencheDocumentos"));
    setWindowTitle(QStringLiteral("Velquora - Preenchimento de Documentos Automaticamente"));

    // "Recibos"
    TSRecibos = new QWidget(PageControl1);
    TSRecibos->setObjectName(QStringLiteral("TSRecibos"));
    PageControl1->addTab(TSRecibos, QStringLiteral("Recibos"));
    EdtPagante = Edit(TSRecibos, "EdtPagante");
    LblPaganteCPF = Rotulo(TSRecibos, "LblPaganteCPF");
    EdtPaganteCPF = Edit(TSRecibos, "EdtPaganteCPF");
    QGroupBox *caixaPessoa = nullptr;
    // Needs the label and the document edit already created, as it sets both before returning.
    RGPessoa = Pessoa(TSRecibos, "RGPessoa", LblPaganteCPF, EdtPaganteCPF, caixaPessoa);
    EdtValor = EditValor(TSRecibos, "EdtValor");
    EdtData = Edit(TSRecibos, "EdtData");
    EdtLocal = Edit(TSRecibos, "EdtLocal");
    EdtReferente = Edit(TSRecibos, "EdtReferente");
    auto *emitente = new QGroupBox(QStringLiteral("Emitente"), TSRecibos);
    EdtEmitente = Edit(emitente, "EdtEmitente");
    LblCPF = Rotulo(emitente, "LblCPF");
    EdtCPF = Edit(emitente, "EdtCPF");
    QGroupBox *caixaEmitente = nullptr;
    RGPessoaEmitente = Pessoa(emitente, "RGPessoaEmitente", LblCPF, EdtCPF, caixaEmitente);
    const BlocoEndereco enderecoRecibo = Endereco(emitente, QString());
    EdtEndereco = enderecoRecibo.endereco;
    EdtCEP = enderecoRecibo.cep;
    EdtBairro = enderecoRecibo.bairro;
    EdtCidade = enderecoRecibo.cidade;
    EdtEstado = enderecoRecibo.estado;
    // Lays out one party. A null address block stops after the document row, as for the payer and
    // the beneficiary.
    const auto blocoPessoa = [](QFormLayout *f, QLineEdit *nome, QGroupBox *tipo, QLabel *rotulo, QLineEdit *documento,
                                const BlocoEndereco *e) {
        f->addRow(QStringLiteral("Nome"), nome);
        f->addRow(QStringLiteral("Pessoa"), tipo);
        f->addRow(rotulo, documento);
        if (!e)
            return;
        f->addRow(QStringLiteral("Endereço"), e->endereco);
        f->addRow(QStringLiteral("CEP"), e->cep);
        f->addRow(QStringLiteral("Bairro"), e->bairro);
        f->addRow(QStringLiteral("Cidade"), e->cidade);
        f->addRow(QStringLiteral("Estado"), e->estado);
    };
    blocoPessoa(Formulario(emitente), EdtEmitente, caixaEmitente, LblCPF, EdtCPF, &enderecoRecibo);
    auto *pagante = new QGroupBox(QStringLiteral("Recebemos do Sr.(a)"), TSRecibos);
    // These were created on the page itself; they move into the group box so that its form lays
    // out its own children.
    EdtPagante->setParent(pagante);
    caixaPessoa->setParent(pagante);
    LblPaganteCPF->setParent(pagante);
    EdtPaganteCPF->setParent(pagante);
    blocoPessoa(Formulario(pagante), EdtPagante, caixaPessoa, LblPaganteCPF, EdtPaganteCPF, nullptr);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Valor"), EdtValor);
    f->addRow(QStringLiteral("Referente a"), EdtReferente);
    f->addRow(QStringLiteral("Local"), EdtLocal);
    f->addRow(QStringLiteral("Data"), EdtData);
    auto *v = new QVBoxLayout(TSRecibos);
    v->addWidget(pagante);
    v->addLayout(f);
    v->addWidget(emitente);
    v->addStretch();

    // "Notas Promissórias"
    TSPromissorias = new QWidget(PageControl1);
    TSPromissorias->setObjectName(QStringLiteral("TSPromissorias"));
    PageControl1->addTab(TSPromissorias, QStringLiteral("Notas Promissórias"));
    PageControlPromissorias = new QTabWidget(TSPromissorias);
    PageControlPromissorias->setObjectName(QStringLiteral("PageControlPromissorias"));
    (new QVBoxLayout(TSPromissorias))->addWidget(PageControlPromissorias);
    TSModelo = new QWidget(PageControlPromissorias);
    TSModelo->setObjectName(QStringLiteral("TSModelo"));
    PageControlPromissorias->addTab(TSModelo, QStringLiteral("Modelo"));
    TSParcelas = new QWidget(PageControlPromissorias);
    TSParcelas->setObjectName(QStringLiteral("TSParcelas"));
    PageControlPromissorias->addTab(TSParcelas, QStringLiteral("Parcelas"));

    auto *nota = new QGroupBox(QStringLiteral("Nota"), TSModelo);
    EdtValorProm = EditValor(nota, "EdtValorProm");
    // Three digits at most, so a series can't go beyond 999 notes.
    EdtQtdeParcelas = Edit(nota, "EdtQtdeParcelas", QStringLiteral("999;0;_"));
    EdtDataEmissao = Edit(nota, "EdtDataEmissao");
    EdtPrimeiroVencimento = Edit(nota, "EdtPrimeiroVencimento");
    EdtLocalProm = Edit(nota, "EdtLocalProm");
    BtnGerarParcelas = new QPushButton(QStringLiteral("Gerar &Parcelas"), nota);
    BtnGerarParcelas->setObjectName(QStringLiteral("BtnGerarParcelas"));
    BtnGerarParcelas->setAutoDefault(false);
    auto *fn = Formulario(nota);
    fn->addRow(QStringLiteral("Valor Total"), EdtValorProm);
    fn->addRow(QStringLiteral("Qtde. Parcelas"), EdtQtdeParcelas);
    fn->addRow(QStringLiteral("Data de Emissão"), EdtDataEmissao);
    fn->addRow(QStringLiteral("1º Vencimento"), EdtPrimeiroVencimento);
    fn->addRow(QStringLiteral("Local"), EdtLocalProm);
    fn->addRow(QString(), BtnGerarParcelas);

    auto *beneficiario = new QGroupBox(QStringLiteral("Beneficiário"), TSModelo);
    EdtBeneficiario = Edit(beneficiario, "EdtBeneficiario");
    LblBeneficiarioCPF = Rotulo(beneficiario, "LblBeneficiarioCPF");
    EdtBeneficiarioCPF = Edit(beneficiario, "EdtBeneficiarioCPF");
    QGroupBox *caixaBeneficiario = nullptr;
    RGPessoaBeneficiario = Pessoa(beneficiario, "RGPessoaBeneficiario", LblBeneficiarioCPF, EdtBeneficiarioCPF, caixaBeneficiario);
    blocoPessoa(Formulario(beneficiario), EdtBeneficiario, caixaBeneficiario, LblBeneficiarioCPF, EdtBeneficiarioCPF, nullptr);

    auto *avalista = new QGroupBox(QStringLiteral("Avalista"), TSModelo);
    EdtAvalista = Edit(avalista, "EdtAvalista");
    EdtAvalistaCPF = Edit(avalista, "EdtAvalistaCPF", MascaraPessoaFisica);
    auto *fa = Formulario(avalista);
    fa->addRow(QStringLiteral("Nome"), EdtAvalista);
    fa->addRow(QStringLiteral("CPF"), EdtAvalistaCPF);

    auto *emitenteProm = new QGroupBox(QStringLiteral("Emitente"), TSModelo);
    EdtEmitenteProm = Edit(emitenteProm, "EdtEmitenteProm");
    LblEmitentePromCPF = Rotulo(emitenteProm, "LblEmitentePromCPF");
    EdtEmitentePromCPF = Edit(emitenteProm, "EdtEmitentePromCPF");
    QGroupBox *caixaEmitenteProm = nullptr;
    RGPessoaEmitenteProm = Pessoa(emitenteProm, "RGPessoaEmitenteProm", LblEmitentePromCPF, EdtEmitentePromCPF, caixaEmitenteProm);
    const BlocoEndereco enderecoProm = Endereco(emitenteProm, QStringLiteral("Prom"));
    EdtEnderecoProm = enderecoProm.endereco;
    EdtCEPProm = enderecoProm.cep;
    EdtBairroProm = enderecoProm.bairro;
    EdtCidadeProm = enderecoProm.cidade;
    EdtEstadoProm = enderecoProm.estado;
    blocoPessoa(Formulario(emitenteProm), EdtEmitenteProm, caixaEmitenteProm, LblEmitentePromCPF, EdtEmitentePromCPF, &enderecoProm);

    auto *colunas = new QHBoxLayout(TSModelo);
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(nota);
    esquerda->addWidget(beneficiario);
    esquerda->addWidget(avalista);
    esquerda->addStretch();
    colunas->addLayout(esquerda);
    auto *direita = new QVBoxLayout;
    direita->addWidget(emitenteProm);
    direita->addStretch();
    colunas->addLayout(direita);

    // Shows the same dataset as GridCheques, with other columns, so rows made on one page are
    // present in both grids.
    GridParcelas = new ds::DbGrid(TSParcelas);
    GridParcelas->setObjectName(QStringLiteral("GridParcelas"));
    (new QVBoxLayout(TSParcelas))->addWidget(GridParcelas);

    // "Cheques"
    TSCheques = new QWidget(PageControl1);
    TSCheques->setObjectName(QStringLiteral("TSCheques"));
    PageControl1->addTab(TSCheques, QStringLiteral("Cheques"));
    auto *dadosCheque = new QGroupBox(QStringLiteral("Cheque"), TSCheques);
    EdtValorCheque = EditValor(dadosCheque, "EdtValorCheque");
    EdtDataCheque = Edit(dadosCheque, "EdtDataCheque");
    EdtLocalCheque = Edit(dadosCheque, "EdtLocalCheque");
    EdtNominal = Edit(dadosCheque, "EdtNominal");
    EdtReferenteCheque = Edit(dadosCheque, "EdtReferenteCheque");
    EdtBanco = Edit(dadosCheque, "EdtBanco");
    EdtAgencia = Edit(dadosCheque, "EdtAgencia");
    EdtConta = Edit(dadosCheque, "EdtConta");
    CkCruzado = new QCheckBox(QStringLiteral("Cruzado"), dadosCheque);
    CkCruzado->setObjectName(QStringLiteral("CkCruzado"));
    BtnIncluirCheque = new QPushButton(QStringLiteral("Incluir Cheque"), dadosCheque);
    BtnIncluirCheque->setObjectName(QStringLiteral("BtnIncluirCheque"));
    BtnIncluirCheque->setAutoDefault(false);
    BtnExcluirCheque = new QPushButton(QStringLiteral("Excluir"), dadosCheque);
    BtnExcluirCheque->setObjectName(QStringLiteral("BtnExcluirCheque"));
    BtnExcluirCheque->setAutoDefault(false);
    auto *g1 = new QFormLayout;
    g1->addRow(QStringLiteral("Valor"), EdtValorCheque);
    g1->addRow(QStringLiteral("Data"), EdtDataCheque);
    g1->addRow(QStringLiteral("Local"), EdtLocalCheque);
    g1->addRow(QStringLiteral("Nominal a"), EdtNominal);
    auto *g2 = new QFormLayout;
    g2->addRow(QStringLiteral("Doc. Referência"), EdtReferenteCheque);
    g2->addRow(QStringLiteral("Banco"), EdtBanco);
    g2->addRow(QStringLiteral("Agência"), EdtAgencia);
    g2->addRow(QStringLiteral("Conta"), EdtConta);
    auto *botoesCheque = new QVBoxLayout;
    botoesCheque->addWidget(CkCruzado);
    botoesCheque->addWidget(BtnIncluirCheque);
    botoesCheque->addWidget(BtnExcluirCheque);
    botoesCheque->addStretch();
    auto *hc = new QHBoxLayout(dadosCheque);
    hc->addLayout(g1, 1);
    hc->addLayout(g2, 1);
    hc->addLayout(botoesCheque);
    GridCheques = new ds::DbGrid(TSCheques);
    GridCheques->setObjectName(QStringLiteral("GridCheques"));
    auto *vc = new QVBoxLayout(TSCheques);
    vc->addWidget(dadosCheque);
    vc->addWidget(GridCheques, 1);

    BtnGerar = new QPushButton(QStringLiteral("Gerar &Documento"), this);
    BtnGerar->setObjectName(QStringLiteral("BtnGerar"));
    BtnGerar->setAutoDefault(false);
    BtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    BtnSair->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnGerar);
    botoes->addWidget(BtnSair);
    layout->addLayout(botoes);

    // The agency's data as the defaults of every page.
    if (DMRelatoriosFastReport) {
        // Needs the data module's connection; without it m_padroes stays blank and the pages open
        // with empty defaults.
        SqlQuery q(DMRelatoriosFastReport->SQLConnect());
        q.setSql(QStringLiteral("select CF_NOMEIMOB, CF_ENDERECOIMOB, CF_CEPIMOB, CF_BAIRROIMOB, CF_CIDADEIMOB, CF_UFIMOB, CF_CNPJ, "
                                "CF_COBRANCACODIGOBANCO, CF_COBRANCACODIGOAGENCIA, CF_COBRANCADIGITOAGENCIA, "
                                "CF_COBRANCABANCONUMEROCONTA from CONFIGURACOES"));
        q.open();
        // A CONFIGURACOES table with no row is accepted and leaves the defaults blank.
        if (!q.eof()) {
            const auto c = [&q](const char *campo) { return q.asString(QString::fromLatin1(campo)).trimmed(); };
            // Filled by position, so this list must follow the order of the members of m_padroes.
            // The agency is its code and check digit joined with nothing between them: "1234" and
            // "5" give "12345".
            m_padroes = {c("CF_NOMEIMOB"), c("CF_ENDERECOIMOB"), c("CF_CEPIMOB"), c("CF_BAIRROIMOB"), c("CF_CIDADEIMOB"),
                         c("CF_UFIMOB"), c("CF_CNPJ"), c("CF_COBRANCACODIGOBANCO"),
                         c("CF_COBRANCACODIGOAGENCIA") + c("CF_COBRANCADIGITOAGENCIA"), c("CF_COBRANCABANCONUMEROCONTA")};
        }
        // The dataset belongs to the data module and outlives this dialog, so it is emptied before
        // the grids are attached to it.
        DMRelatoriosFastReport->EsvaziarRecibosTemp();
        m_fonte = new ds::DataSource(&DMRelatoriosFastReport->Cds_RecibosTemp, this);
        GridCheques->setDataSource(m_fonte);
        // Only the first element spells out std::pair; the list's type is deduced from it, and the
        // other braces depend on that.
        for (const auto &[campo, largura] : {std::pair{"Valor", 90}, {"ValorExtenso", 330}, {"Referente", 220}, {"Local", 120},
                                             {"DataNormal", 80}, {"Data", 180}, {"Emitente", 200}, {"ChequeCruzado", 60}})
            GridCheques->setFieldWidth(QString::fromLatin1(campo), largura);
        GridParcelas->setDataSource(m_fonte);
        // Limits this grid to the note's number, amount and due date, because the shared rows also
        // carry the receipt and cheque fields.
        GridParcelas->modelo()->definirColunas({{QStringLiteral("Parcelas"), QStringLiteral("Parcela")},
                                                {QStringLiteral("Valor"), QStringLiteral("Valor")},
                                                {QStringLiteral("Vencimento"), QStringLiteral("Vencimento")}});
        GridParcelas->setFieldWidth(QStringLiteral("Vencimento"), 260);
        // Both signals are needed: one tells that the dataset opened or closed, the other that its
        // rows changed, and the delete button depends on both.
        connect(m_fonte, &ds::DataSource::stateChanged, this, &TFrm_PreencheDocumentos::atualizarBotoes);
        connect(m_fonte, &ds::DataSource::dataSetChanged, this, &TFrm_PreencheDocumentos::atualizarBotoes);
    }
    const QString hoje = DataTexto(Relogio::Hoje());
    EdtData->setText(hoje);
    EdtLocal->setText(m_padroes.cidade);
    // The company option is checked before the number is set, because that changes the mask: a
    // CNPJ has 14 digits and would not fit the 11 places of a CPF.
    const auto agencia = [this](QLineEdit *nome, QButtonGroup *pessoa, QLineEdit *documento, const BlocoEndereco &e) {
        nome->setText(m_padroes.nome);
        pessoa->button(1)->setChecked(true);
        documento->setText(m_padroes.cnpj);
        e.endereco->setText(m_padroes.endereco);
        e.cep->setText(m_padroes.cep);
        e.bairro->setText(m_padroes.bairro);
        e.cidade->setText(m_padroes.cidade);
        e.estado->setText(m_padroes.estado);
    };
    agencia(EdtEmitente, RGPessoaEmitente, EdtCPF, enderecoRecibo);
    // The notes' defaults, there before the first series is made.
    EdtDataEmissao->setText(hoje);
    // addMonths keeps to the end of a shorter month: opened on 31/01/2025, the dialog proposes
    // 28/02/2025.
    EdtPrimeiroVencimento->setText(DataTexto(Relogio::Hoje().addMonths(1)));
    EdtLocalProm->setText(m_padroes.cidade);
    EdtQtdeParcelas->setText(QStringLiteral("1"));
    agencia(EdtEmitenteProm, RGPessoaEmitenteProm, EdtEmitentePromCPF, enderecoProm);
    padroesCheque();
    // Set apart from padroesCheque(), which also runs on entering the cheque page and must not
    // wipe an amount already typed.
    EdtValorCheque->setText(Currency().toBr());

    // Connected after the pages are built, since adding the first tab already emits this signal.
    // Entering the cheque page restores the date, place and bank data; entering the notes page
    // returns to the form rather than the list of instalments.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSCheques)
            padroesCheque();
        else if (PageControl1->currentWidget() == TSPromissorias)
            PageControlPromissorias->setCurrentWidget(TSModelo);
    });
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnGerar, &QPushButton::clicked, this, &TFrm_PreencheDocumentos::BtnGerarClick);
    connect(BtnGerarParcelas, &QPushButton::clicked, this, &TFrm_PreencheDocumentos::BtnGerarParcelasClick);
    connect(BtnIncluirCheque, &QPushButton::clicked, this, &TFrm_PreencheDocumentos::BtnIncluirChequeClick);
    connect(BtnExcluirCheque, &QPushButton::clicked, this, &TFrm_PreencheDocumentos::BtnExcluirChequeClick);
    PageControl1->setCurrentWidget(TSRecibos);
    atualizarBotoes();
    resize(980, 640);
}

// Null when there is no data module. gerarRecibo, gerarParcelas, incluirCheque and abrirGerador
// dereference it unchecked, so whoever calls them has to test it first.
ds::DataSet *TFrm_PreencheDocumentos::documentos() const
{
    return m_fonte ? m_fonte->dataSet() : nullptr;
}

// Fills the receipt page from the caller's data and writes no row; that waits for BtnGerarClick.
// The place is left alone and keeps the agency's city.
void TFrm_PreencheDocumentos::Preencher(const DadosRecibo &d)
{
    EdtPagante->setText(d.pagante.nome);
    // The person type comes before the document here too, so that the number is set under its own
    // mask.
    RGPessoa->button(d.pagante.juridica ? 1 : 0)->setChecked(true);
    EdtPaganteCPF->setText(d.pagante.documento);
    // No amount leaves the edit blank, which is different from showing a zero.
    EdtValor->setText(d.valor ? d.valor->toBr() : QString());
    EdtData->setText(DataTexto(d.data));
    EdtReferente->setText(d.referente);
    EdtEmitente->setText(d.emitente.nome);
    RGPessoaEmitente->button(d.emitente.juridica ? 1 : 0)->setChecked(true);
    EdtCPF->setText(d.emitente.documento);
    EdtEndereco->setText(d.endereco);
    EdtCEP->setText(d.cep);
    EdtBairro->setText(d.bairro);
    EdtCidade->setText(d.cidade);
    EdtEstado->setText(d.estado);
}

// "CHEQUES" leaves only the cheque page visible, and another value shows the other two again. The
// mode is kept because BtnGerarClick reads it before it looks at the current page.
void TFrm_PreencheDocumentos::DefinirModo(const QString &modo)
{
    m_modo = modo;
    const bool cheques = modo == u"CHEQUES";
    PageControl1->setTabVisible(PageControl1->indexOf(TSRecibos), !cheques);
    PageControl1->setTabVisible(PageControl1->indexOf(TSPromissorias), !cheques);
    if (cheques)
        PageControl1->setCurrentWidget(TSCheques);
}

void TFrm_PreencheDocumentos::atualizarBotoes()
{
    ds::DataSet *d = documentos();
    // Deleting needs an open dataset with at least one row; an existing but closed one is not
    // enough.
    BtnExcluirCheque->setEnabled(d && d->isActive() && !d->isEmpty());
    // Every document ends in the report generator: nothing to press without one.
    BtnGerar->setEnabled(d && RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_GeradorRelatorios")));
}

// Leaves the amount, payee, reference and crossed mark as they are. It runs at construction, on
// entering the cheque page and after each cheque is included.
void TFrm_PreencheDocumentos::padroesCheque()
{
    EdtDataCheque->setText(DataTexto(Relogio::Hoje()));
    EdtLocalCheque->setText(m_padroes.cidade);
    EdtBanco->setText(m_padroes.banco);
    EdtAgencia->setText(m_padroes.agencia);
    EdtConta->setText(m_padroes.conta);
}

// Replaces whatever rows exist with one receipt. It refuses nothing: a blank amount is written as
// zero and an unreadable date as an empty text. The caller must have checked documentos().
void TFrm_PreencheDocumentos::gerarRecibo()
{
    ds::DataSet &d = *documentos();
    DMRelatoriosFastReport->EsvaziarRecibosTemp();
    const Currency valor = Valor(EdtValor);
    d.append();
    const auto campo = [&](const char *nome) -> ds::Field & { return d.field(QString::fromLatin1(nome)); };
    campo("Valor").setAsString(ValorMoeda(valor));
    campo("Pagante").setAsString(EdtPagante->text().trimmed());
    campo("PaganteCPF").setAsString(DocumentoPessoa(RGPessoa, EdtPaganteCPF));
    campo("ValorExtenso").setAsString(ValorPorExtenso(valor, true));
    campo("Referente").setAsString(EdtReferente->text().trimmed());
    campo("Local").setAsString(EdtLocal->text().trimmed());
    campo("Data").setAsString(PorExtenso(EdtData));
    campo("Emitente").setAsString(EdtEmitente->text().trimmed());
    campo("EmitenteCPF").setAsString(DocumentoPessoa(RGPessoaEmitente, EdtCPF));
    campo("EmitenteEndereco").setAsString(EdtEndereco->text().trimmed());
    // Read through Digitado so that an empty postal code prints as nothing instead of its lone
    // dash.
    campo("EmitenteCEP").setAsString(Digitado(EdtCEP));
    campo("EmitenteBairro").setAsString(EdtBairro->text().trimmed());
    campo("EmitenteCidade").setAsString(EdtCidade->text().trimmed());
    campo("EmitenteEstado").setAsString(EdtEstado->text().trimmed());
    d.post();
}

// Builds one row per instalment. Both checks come before the dataset is emptied, so a refused
// entry keeps the earlier rows; false means the user has already been told why.
bool TFrm_PreencheDocumentos::gerarParcelas()
{
    bool inteiro = false;
    const int quantidade = EdtQtdeParcelas->text().trimmed().toInt(&inteiro);
    // No count (or none at all) would divide the total by zero.
    if (!inteiro || quantidade < 1) {
        Dialogos::MessageBox(QStringLiteral("Por favor, informe a quantidade de parcelas."), QStringLiteral("Parcelas"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        EdtQtdeParcelas->setFocus();
        return false;
    }
    if (!Data(EdtPrimeiroVencimento)) {
        Dialogos::ShowMessage(QStringLiteral("Por favor, informe uma data de vencimento válida."));
        return false;
    }
    ds::DataSet &d = *documentos();
    DMRelatoriosFastReport->EsvaziarRecibosTemp();
    // The notes add up to the total: the last takes the remainder cent.
    const QList<Currency> parcelas = DividirTotalEmParcelas(Valor(EdtValorProm), quantidade);
    // Holds a date whenever this point is reached, as the same edit was checked above.
    const std::optional<QDate> primeiro = Data(EdtPrimeiroVencimento);
    // The issue date is the same on each note, so it is spelled out once before the loop.
    const QString emissao = PorExtenso(EdtDataEmissao);
    for (int k = 1; k <= quantidade; ++k) {
        const Currency parcela = parcelas.at(k - 1);
        d.append();
        const auto campo = [&](const char *nome) -> ds::Field & { return d.field(QString::fromLatin1(nome)); };
        // Written without the "R$ " that receipts and cheques carry in this field.
        campo("Valor").setAsString(parcela.toBr());
        campo("ValorExtenso").setAsString(ValorPorExtenso(parcela, true));
        // On a note the "Pagante" fields hold the beneficiary, while "Emitente" holds the one who
        // signs it.
        campo("Pagante").setAsString(EdtBeneficiario->text().trimmed());
        campo("PaganteCPF").setAsString(DocumentoPessoa(RGPessoaBeneficiario, EdtBeneficiarioCPF));
        campo("Avalista_1").setAsString(EdtAvalista->text().trimmed());
        // Digits only: the templates print it through their own CPF mask.
        campo("Avalista_Cpf").setAsString(Digitado(EdtAvalistaCPF).remove(QRegularExpression(QStringLiteral("\\D"))));
        campo("Local").setAsString(EdtLocalProm->text().trimmed());
        campo("Data").setAsString(emissao);
        campo("Emitente").setAsString(EdtEmitenteProm->text().trimmed());
        campo("EmitenteCPF").setAsString(DocumentoPessoa(RGPessoaEmitenteProm, EdtEmitentePromCPF));
        campo("EmitenteEndereco").setAsString(EdtEnderecoProm->text().trimmed());
        campo("EmitenteCEP").setAsString(Digitado(EdtCEPProm));
        campo("EmitenteBairro").setAsString(EdtBairroProm->text().trimmed());
        campo("EmitenteCidade").setAsString(EdtCidadeProm->text().trimmed());
        campo("EmitenteEstado").setAsString(EdtEstadoProm->text().trimmed());
        // The number over the count as typed: the second note of twelve reads "2/12".
        campo("Parcelas").setAsString(QString::number(k) + u'/' + EdtQtdeParcelas->text().trimmed());
        if (primeiro) {
            // Counted from the first due date, not from the previous note. Starting on 31/01/2025,
            // the second falls on 28/02/2025 and the third on 31/03/2025; adding a month to each
            // last date would leave the third on the 28th.
            const QString vencimento = DataTexto(primeiro->addMonths(k - 1));
            campo("Vencimento").setAsString(DataPorExtenso(vencimento));
            campo("DataExt").setAsString(DataPorExtensoAos(vencimento));
        }
        d.post();
    }
    // Goes back to the first note and turns to the list, so the user sees the series from its
    // start.
    d.first();
    PageControlPromissorias->setCurrentWidget(TSParcelas);
    return true;
}

// Adds the cheque on the form to the rows already there. The caller must have checked
// documentos().
void TFrm_PreencheDocumentos::incluirCheque()
{
    DocumentoCheque c;
    const Currency valor = Valor(EdtValorCheque);
    // The display text and the amount come from the same parsed value, which keeps the figure and
    // its wording in agreement.
    c.valor = ValorMoeda(valor);
    c.quantia = valor;
    // An unreadable date becomes an invalid QDate, which AcrescentarDocumentoCheque leaves blank.
    c.data = Data(EdtDataCheque).value_or(QDate());
    c.local = EdtLocalCheque->text().trimmed();
    c.nominal = EdtNominal->text().trimmed();
    c.referente = EdtReferenteCheque->text().trimmed();
    c.banco = EdtBanco->text().trimmed();
    c.agencia = EdtAgencia->text().trimmed();
    c.conta = EdtConta->text().trimmed();
    c.cruzado = CkCruzado->isChecked();
    AcrescentarDocumentoCheque(*documentos(), c);
}

void TFrm_PreencheDocumentos::BtnGerarParcelasClick()
{
    if (documentos())
        gerarParcelas();
}

// Accepts only an amount above zero, which also turns away blank text, since Valor() reads that as
// zero.
void TFrm_PreencheDocumentos::BtnIncluirChequeClick()
{
    if (!documentos())
        return;
    if (Valor(EdtValorCheque) <= Currency()) {
        Dialogos::MessageBox(QStringLiteral("Por favor, informe o valor do cheque antes de incluir."), QStringLiteral("Valor"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        EdtValorCheque->setFocus();
        return;
    }
    incluirCheque();
    // Prepares the form for the next cheque: bank data return to the defaults, amount, payee and
    // reference are cleared, and the crossed mark keeps its state. The amount is selected so that
    // typing replaces the zero.
    padroesCheque();
    EdtValorCheque->setText(Currency().toBr());
    EdtNominal->clear();
    EdtReferenteCheque->clear();
    EdtValorCheque->setFocus();
    EdtValorCheque->selectAll();
}

// Removes the dataset's current row, which is the one the grid stands on. The state is tested
// again instead of relying on the button being disabled.
void TFrm_PreencheDocumentos::BtnExcluirChequeClick()
{
    ds::DataSet *d = documentos();
    if (d && d->isActive() && !d->isEmpty())
        d->deleteRecord();
}

// Writes the rows for the current page and then opens the generator; a refused entry returns
// before that. The "CHEQUES" mode counts as the cheque page.
void TFrm_PreencheDocumentos::BtnGerarClick()
{
    ds::DataSet *d = documentos();
    if (!d)
        return;
    if (m_modo == u"CHEQUES" || PageControl1->currentWidget() == TSCheques) {
        // Cheques already listed are used as they stand. Only an empty list takes the one on the
        // form, so a single cheque can be printed without including it first.
        if (d->isEmpty())
            incluirCheque();
    } else if (PageControl1->currentWidget() == TSPromissorias) {
        // Checked here because gerarParcelas() doesn't test the issue date and would write it as
        // an empty text.
        if (!Data(EdtDataEmissao)) {
            Dialogos::ShowMessage(QStringLiteral("Por favor, informe uma data de emissão válida."));
            return;
        }
        if (!Data(EdtPrimeiroVencimento)) {
            Dialogos::ShowMessage(QStringLiteral("Por favor, informe uma data de vencimento válida."));
            return;
        }
        // Builds the series again from the edits even if the list was already made; since the rows
        // are replaced, no note appears twice.
        if (!gerarParcelas())
            return;
    } else {
        gerarRecibo();
    }
    abrirGerador();
}

// Moves to the first row before handing over, as appending or browsing the grid may have left the
// dataset elsewhere.
void TFrm_PreencheDocumentos::abrirGerador()
{
    ds::DataSet &d = *documentos();
    d.first();
    relusr::AbrirGeradorRelatorios(this, DMRelatoriosFastReport->SQLConnect(), AberturaDocumentos());
}

// accept() and reject() both end here, so the dataset is closed whichever way the dialog is
// dismissed.
void TFrm_PreencheDocumentos::done(int resultado)
{
    if (ds::DataSet *d = documentos())
        d->close();
    QDialog::done(resultado);
}

void RegistrarJanelasDocumentos(RegistroJanelas &registro)
{
    // Two names lead to the same dialog, so a screen can ask for it by either one. Each request
    // creates a new instance with the given parent.
    for (const char *classe : {"TFrm_PreencheDocumentos", "Ut_PreencheDocumentos"})
        registro.RegistrarJanela(QString::fromLatin1(classe), [](QWidget *dono) { return new TFrm_PreencheDocumentos(dono); });
}
