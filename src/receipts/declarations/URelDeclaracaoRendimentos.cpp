/*
 * Builds the income statement report in its owner's and tenant's variants from one shared
 * constructor, with Modelo deciding the wording, the columns and which party comes first. The
 * constructor lays out the bands, flattens the statements into in-memory rows, one per item, and
 * hands those rows to the report. Fields and sums find their values by column name, and the PAGINA
 * column tells the report where one statement ends and the next begins. SetImobiliaria and
 * OcultarPagamento change elements the constructor has already made, so they belong between
 * construction and rendering.
 */
#include "receipts/declarations/URelDeclaracaoRendimentos.h"

using declaracao::Declaracao;
using declaracao::ItemDeclaracao;
using declaracao::Modelo;

namespace {

const QString FormatoValor = QStringLiteral("###,###,###,##0.00");

// The size is in pixels, not points: the 12 used by Texto, Campo and Soma has to fit their boxes,
// which are 16 high.
QFont Arial(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// The box is 16 high whatever the text, so lines placed below one another need at least that
// distance; the agency block steps by 18 (78, 96, 114, 132). The returned label lets the caller
// keep it and fill in the text later.
rel::Rotulo *Texto(rel::Banda *banda, qreal x, qreal y, qreal largura, const QString &texto, bool negrito = false,
                   Qt::Alignment alinhamento = Qt::AlignLeft)
{
    auto *r = banda->adicionar<rel::Rotulo>(QRectF(x, y, largura, 16), texto);
    r->setFonte(Arial(12, negrito));
    r->setAlinhamento(alinhamento | Qt::AlignTop);
    return r;
}

// The value is bound by name, so `campo` must match an entry of Colunas exactly; the compiler
// cannot catch a misspelt one.
rel::TextoCampo *Campo(rel::Banda *banda, qreal x, qreal y, qreal largura, const char *campo, const QString &formato = {},
                       Qt::Alignment alinhamento = Qt::AlignLeft)
{
    auto *c = banda->adicionar<rel::TextoCampo>(QRectF(x, y, largura, 16), QString::fromLatin1(campo), formato);
    c->setFonte(Arial(12));
    // The box keeps the width it was given, so that a long value does not spread over the
    // neighbouring column.
    c->setAjustarLargura(false);
    c->setAlinhamento(alinhamento | Qt::AlignTop);
    return c;
}

// Puts a total at y 4, level with the "Totais:" caption. Pass the same x and width as the detail
// field being summed, such as 255 and 90 for DRP_VALOR, or the total will not line up under its
// column.
void Soma(rel::Banda *banda, qreal x, qreal largura, const char *campo)
{
    auto *s = banda->adicionar<rel::Agregado>(QRectF(x, 4, largura, 16), rel::Agregado::Funcao::Soma, QString::fromLatin1(campo),
                                              FormatoValor);
    s->setFonte(Arial(12, true));
    s->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
}

// Only the length is tested: "01310100" becomes "01310-100", while an empty text or one that
// already has its hyphen (nine characters) comes back unchanged.
QString Cep(const QString &cep)
{
    return cep.size() == 8 ? cep.left(5) + u'-' + cep.mid(5) : cep;
}

// A missing amount becomes an invalid QVariant rather than zero, so the row can tell "no value"
// from 0.00.
QVariant Valor(const std::optional<Currency> &v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

// The order is a contract with the constructor's m_linhas.adicionar call, which fills the columns
// by position. A column added, moved or removed here needs the same change there, or later values
// land under the wrong names.
const QList<rel::Campo> Colunas{
    {QStringLiteral("PAGINA"), {}, ds::FieldType::Integer},
    {QStringLiteral("NOME1"), {}, ds::FieldType::String},
    {QStringLiteral("ROTULODOC1"), {}, ds::FieldType::String},
    {QStringLiteral("DOC1"), {}, ds::FieldType::String},
    {QStringLiteral("NOME2"), {}, ds::FieldType::String},
    {QStringLiteral("ROTULODOC2"), {}, ds::FieldType::String},
    {QStringLiteral("DOC2"), {}, ds::FieldType::String},
    {QStringLiteral("IM_ENDERECO"), {}, ds::FieldType::String},
    {QStringLiteral("IM_ENDERECOCOMPL"), {}, ds::FieldType::String},
    {QStringLiteral("BA_NOME"), {}, ds::FieldType::String},
    {QStringLiteral("CI_NOME"), {}, ds::FieldType::String},
    {QStringLiteral("CI_ESTADO"), {}, ds::FieldType::String},
    {QStringLiteral("IM_CEP"), {}, ds::FieldType::String},
    {QStringLiteral("LO_DATAINICIOCONTR"), {}, ds::FieldType::Date},
    {QStringLiteral("DRP_DESCRICAO"), {}, ds::FieldType::String},
    {QStringLiteral("DRP_VALOR"), {}, ds::FieldType::Currency},
    {QStringLiteral("TAXA"), {}, ds::FieldType::Currency},
    {QStringLiteral("MESVENCIMENTO"), {}, ds::FieldType::String},
    {QStringLiteral("RP_DATAPGTO"), {}, ds::FieldType::Date},
    {QStringLiteral("DRP_VALORPAGO"), {}, ds::FieldType::Currency},
    // The tenant's total counts only what was paid: positive values.
    {QStringLiteral("VALORPOSITIVO"), {}, ds::FieldType::Currency},
};

} // namespace

TFrm_RelDeclaracaoRendimentos::TFrm_RelDeclaracaoRendimentos(QObject *owner, TDM &dm, const QList<Declaracao> &declaracoes)
    : TFrm_RelDeclaracaoRendimentos(owner, dm, declaracoes, Modelo::Proprietario)
{
}

TFrm_RelDeclaracaoRendimentosLocatario::TFrm_RelDeclaracaoRendimentosLocatario(QObject *owner, TDM &dm,
                                                                               const QList<Declaracao> &declaracoes)
    : TFrm_RelDeclaracaoRendimentos(owner, dm, declaracoes, Modelo::Locatario)
{
}

// Both public constructors end here. The layout is built first and the rows afterwards; the steps
// that differ between the two statements all hang on `proprietario`.
TFrm_RelDeclaracaoRendimentos::TFrm_RelDeclaracaoRendimentos(QObject *owner, TDM &dm, const QList<Declaracao> &declaracoes,
                                                             Modelo modelo)
    : TFrm_RelPaiSimples(owner, dm)
    , m_linhas(Colunas)
{
    const bool proprietario = modelo == Modelo::Proprietario;
    setObjectName(proprietario ? QStringLiteral("Frm_RelDeclaracaoRendimentos") : QStringLiteral("Frm_RelDeclaracaoRendimentosLocatario"));
    SetTitulo(proprietario ? QStringLiteral("Declaração de Rendimento de Aluguéis") : QStringLiteral("Declaração de Pagamento de Aluguéis"));
    LblDescr->setTexto(QString());
    RLBand3->setVisible(false);

    // The agency block under the heading of every page.
    RLBand1->setAltura(154);
    // The value labels start empty and are kept in members for SetImobiliaria to fill; the bold
    // captions beside them are fixed and need no pointer.
    lblRazao = Texto(RLBand1, 0, 78, 500, QString(), true);
    lblEndereco = Texto(RLBand1, 0, 96, 718, QString());
    lblEndereco->setAjustarLargura(false);
    Texto(RLBand1, 0, 114, 34, QStringLiteral("CEP:"), true);
    lblCEP = Texto(RLBand1, 36, 114, 110, QString());
    Texto(RLBand1, 160, 114, 40, QStringLiteral("Fone:"), true);
    lblFone = Texto(RLBand1, 202, 114, 200, QString());
    Texto(RLBand1, 0, 132, 40, QStringLiteral("CNPJ:"), true);
    lblCNPJ = Texto(RLBand1, 42, 132, 140, QString());
    Texto(RLBand1, 200, 132, 34, QStringLiteral("CPF:"), true);
    lblCPF = Texto(RLBand1, 236, 132, 120, QString());
    Texto(RLBand1, 380, 132, 46, QStringLiteral("CRECI:"), true);
    lblCRECI = Texto(RLBand1, 428, 132, 150, QString());

    // Each statement on a page of its own.
    rel::Grupo *grupo = Rep1.adicionarGrupo(QStringLiteral("PAGINA"));
    // The break follows PAGINA and not the names, so two statements of the same owner still get
    // separate pages. It relies on the rows of one statement being adjacent.
    grupo->quebraPagina = true;
    // The height leaves room for the column captions, added further down at y 172 by the branch
    // for each variant, and for the rule at y 192 that closes the header.
    rel::Banda *partes = grupo->adicionarCabecalho(196);
    Texto(partes, 0, 8, 400, proprietario ? QStringLiteral("Declaramos que o proprietário:") : QStringLiteral("Declaramos que o locatário:"),
          true);
    Campo(partes, 20, 26, 440, "NOME1");
    Campo(partes, 470, 26, 46, "ROTULODOC1");
    Campo(partes, 518, 26, 196, "DOC1");
    Texto(partes, 0, 48, 400, proprietario ? QStringLiteral("Alocado por:") : QStringLiteral("De propriedade de:"), true);
    Campo(partes, 20, 66, 440, "NOME2");
    Campo(partes, 470, 66, 46, "ROTULODOC2");
    Campo(partes, 518, 66, 196, "DOC2");
    Texto(partes, 0, 90, 700,
          proprietario ? QStringLiteral("Recebeu os valores subescritos referente a locação do seguinte imóvel:")
                       : QStringLiteral("Pagou os valores subescritos referente a locação do seguinte imóvel:"),
          true);
    Campo(partes, 20, 110, 694, "IM_ENDERECO");
    Texto(partes, 20, 128, 44, QStringLiteral("Compl:"), true);
    Campo(partes, 66, 128, 260, "IM_ENDERECOCOMPL");
    Campo(partes, 340, 128, 370, "BA_NOME");
    Campo(partes, 20, 146, 250, "CI_NOME");
    Campo(partes, 280, 146, 30, "CI_ESTADO");
    Campo(partes, 320, 146, 90, "IM_CEP");
    Texto(partes, 440, 146, 110, QStringLiteral("Início Contrato:"), true);
    Campo(partes, 552, 146, 90, "LO_DATAINICIOCONTR");
    partes->adicionar<rel::Linha>(QLineF(0, 192, 718, 192));

    // 17 is the 16 of a field's box plus the 1 by which the detail fields are set down.
    rel::Banda *detalhe = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 17);
    rel::Banda *totais = grupo->adicionarRodape(26);
    totais->setBordas(rel::Banda::Topo);
    Texto(totais, 0, 4, 100, QStringLiteral("Totais:"), true);
    // Each column's x and width appear in its caption, its detail field and, where it is totalled,
    // its sum. Change them together.
    if (proprietario) {
        Texto(partes, 0, 172, 250, QStringLiteral("Descrição"), true);
        Texto(partes, 255, 172, 90, QStringLiteral("Valor"), true, Qt::AlignRight);
        Texto(partes, 350, 172, 90, QStringLiteral("Taxa Adm."), true, Qt::AlignRight);
        Texto(partes, 452, 172, 70, QStringLiteral("Venc/Pgto"), true);
        // Caption and field are remembered for OcultarPagamento. The tenant's branch has no such
        // column and leaves both pointers null.
        LblPagamento = Texto(partes, 527, 172, 80, QStringLiteral("Pagamento"), true);
        Texto(partes, 610, 172, 104, QStringLiteral("Valor Pago"), true, Qt::AlignRight);
        Campo(detalhe, 0, 1, 250, "DRP_DESCRICAO");
        Campo(detalhe, 255, 1, 90, "DRP_VALOR", FormatoValor, Qt::AlignRight);
        Campo(detalhe, 350, 1, 90, "TAXA", FormatoValor, Qt::AlignRight);
        Campo(detalhe, 452, 1, 70, "MESVENCIMENTO");
        CampoPagamento = Campo(detalhe, 527, 1, 80, "RP_DATAPGTO");
        Campo(detalhe, 610, 1, 104, "DRP_VALORPAGO", FormatoValor, Qt::AlignRight);
        Soma(totais, 255, 90, "DRP_VALOR");
        Soma(totais, 350, 90, "TAXA");
        Soma(totais, 610, 104, "DRP_VALORPAGO");
    } else {
        Texto(partes, 0, 172, 450, QStringLiteral("Descrição"), true);
        Texto(partes, 460, 172, 120, QStringLiteral("Valor"), true, Qt::AlignRight);
        Campo(detalhe, 0, 1, 450, "DRP_DESCRICAO");
        Campo(detalhe, 460, 1, 120, "DRP_VALOR", FormatoValor, Qt::AlignRight);
        // The column prints DRP_VALOR but the total adds VALORPOSITIVO: items of 1000.00 and
        // -50.00 are both listed, and the total reads 1000.00.
        Soma(totais, 460, 120, "VALORPOSITIVO");
    }

    // Serves only as the grouping key and is not printed. A statement without items uses up a
    // number but adds no row, so it gets no page.
    int pagina = 0;
    for (const Declaracao &d : declaracoes) {
        // The party the statement is about goes to NOME1 and the other to NOME2, so the header
        // fields are the same for both variants.
        const declaracao::Pessoa &primeira = proprietario ? d.proprietario : d.locatario;
        const declaracao::Pessoa &segunda = proprietario ? d.locatario : d.proprietario;
        for (const ItemDeclaracao &i : d.itens) {
            // A missing, zero or negative value leaves VALORPOSITIVO without a value.
            const bool positivo = i.valor && *i.valor > Currency();
            // Parties and property are repeated on every item's row because the group header reads
            // them from the rows too. The values follow the order of Colunas.
            m_linhas.adicionar({pagina, primeira.nome, primeira.documento, primeira.numero, segunda.nome, segunda.documento, segunda.numero,
                                d.endereco, d.complemento, d.bairro, d.cidade, d.estado, Cep(d.cep), d.inicioContrato, i.descricao,
                                Valor(i.valor), Valor(i.taxa), i.mesVencimento, i.pagamento, Valor(i.valorPago),
                                positivo ? Valor(i.valor) : QVariant()});
        }
        ++pagina;
    }
    // The report gets a pointer to the rows, which is why they are a member and not a local of
    // this constructor.
    Rep1.setDados(&m_linhas);
}

// Texts are printed just as they arrive; the CEP here does not pass through Cep(), unlike the
// property's.
void TFrm_RelDeclaracaoRendimentos::SetImobiliaria(const Imobiliaria &i)
{
    lblRazao->setTexto(i.razao);
    lblEndereco->setTexto(i.endereco);
    lblCEP->setTexto(i.cep);
    lblFone->setTexto(i.fone);
    lblCNPJ->setTexto(i.cnpj);
    lblCPF->setTexto(i.cpf);
    lblCRECI->setTexto(i.creci);
}

// Does nothing on the tenant's statement, where both pointers are null. On the owner's, the other
// columns have fixed positions, so the space from 527 to 607 stays blank.
void TFrm_RelDeclaracaoRendimentos::OcultarPagamento()
{
    if (LblPagamento)
        LblPagamento->setVisible(false);
    if (CampoPagamento)
        CampoPagamento->setVisible(false);
}
