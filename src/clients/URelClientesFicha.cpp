/*
 * Prints client sheets from a fixed table of captions and column names placed on a grid of four
 * columns and fourteen lines. The constructor walks the table once and turns each entry into a
 * bold label and a field on the detail band, so the sheet is changed by changing the table rather
 * than the drawing code.
 */
#include "clients/URelClientesFicha.h"

namespace {

// One label and its field on the sheet, at a column and a line.
struct ItemFicha
{
    const char *rotulo;
    const char *campo;
    int coluna;  // 0 to 3, 180 px each
    int linha;
    // Column plus span must stay within 4, or the value runs past the 720 px of the grid: the name
    // starts at column 1 and spans 3.
    int largura = 1;  // columns the value spans
};

// Captions are read as UTF-8 because of their accents. Lines run from 0 to 13; adding a line also
// means raising the 14 in the band height.
const ItemFicha Itens[] = {
    {"Código:", "CL_CODIGO", 0, 0},          {"Nome:", "CL_NOME", 1, 0, 3},
    {"Endereço:", "CL_ENDERECORES", 0, 1, 2}, {"Bairro:", "CL_BAIRRORES", 2, 1, 2},
    {"Cidade:", "CI_NOME", 0, 2, 2},         {"Estado:", "CI_ESTADO", 2, 2},          {"CEP:", "CL_CEPRES", 3, 2},
    {"Fone Res.:", "CL_FONERES", 0, 3},      {"Fone Com.:", "CL_FONECOM", 1, 3},      {"Celular:", "CL_CELULAR", 2, 3},
    {"E-mail:", "CL_EMAIL", 0, 4, 4},
    {"Locatário:", "CL_LOCATARIO", 0, 5},    {"Fiador:", "CL_FIADOR", 1, 5},          {"Proprietário:", "CL_PROPIETARIO", 2, 5},
    {"Interessado:", "CL_INTERESSADO", 3, 5},
    {"Comprador:", "CL_COMPRADOR", 0, 6},    {"Pessoa:", "CL_TIPOPESSOA", 1, 6},      {"Data Cadastro:", "CL_DATACADASTRO", 2, 6},
    {"Data Alteração:", "CL_DATAALTERACAO", 3, 6},
    {"Nacionalidade:", "CL_NACIONALIDADE", 0, 7}, {"Nascimento:", "CL_NASCIMENTO", 1, 7}, {"Estado Civil:", "CL_ESTADOCIVIL", 2, 7},
    {"Sexo:", "CL_SEXO", 3, 7},
    {"RG:", "CL_RG", 0, 8},                  {"Órgao:", "CL_ORGAOEMISSOR", 1, 8},     {"CPF:", "CL_CPF", 2, 8},
    {"Cargo:", "CL_CARGO", 0, 9, 2},         {"Profissão:", "CL_PROFISSAO", 2, 9, 2},
    {"Corretor:", "CO_NOME", 0, 10, 2},      {"Tipo Pag.:", "CL_TIPOPGTO", 2, 10},    {"Dia Pag.:", "CL_DIAPGTO", 3, 10},
    {"Conjuge:", "CL_CONJUGE", 0, 11, 2},    {"Profissão:", "CL_PROFISSAOCONJ", 2, 11, 2},
    {"Nacionalidade:", "CL_NACIONALIDADECONJ", 0, 12}, {"Naturalidade:", "CL_NATURALIDADECONJ", 1, 12},
    {"CPF:", "CL_CPFCONJ", 2, 12},           {"RG:", "CL_RGCONJ", 3, 12},
    {"Pai:", "CL_PAI", 0, 13, 2},            {"Mãe:", "CL_MAE", 2, 13, 2},
};

constexpr qreal LarguraColuna = 180;
constexpr qreal AlturaLinha = 17;
constexpr qreal LarguraRotulo = 82;

} // namespace

TFrm_RelClientesFicha::TFrm_RelClientesFicha(QObject *owner, TDM &dm, bool umPorPagina)
    : TFrm_RelPaiSimples(owner, dm)
{
    SetTitulo(QStringLiteral("Ficha de Clientes"));
    // The client's code starts each sheet; the group only breaks the page.
    rel::Grupo *cliente = Rep1.adicionarGrupo(QStringLiteral("CL_CODIGO"));
    // When false, sheets follow one another on the page, separated only by the band's bottom
    // border.
    cliente->quebraPagina = umPorPagina;
    // Comes to 14 * 17 + 10 = 248. The last line starts at 4 + 13 * 17 = 225 and ends at 239,
    // clear of the border.
    RLDetailGrid1 = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 14 * AlturaLinha + 10);
    RLDetailGrid1->setBordas(rel::Banda::Base);
    QFont rotulo(QStringLiteral("Arial"));
    rotulo.setPixelSize(11);
    rotulo.setBold(true);
    QFont valor(QStringLiteral("Arial"));
    valor.setPixelSize(11);
    for (const ItemFicha &item : Itens) {
        const qreal x = item.coluna * LarguraColuna;
        const qreal y = 4 + item.linha * AlturaLinha;
        auto *r = RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(x, y, LarguraRotulo, 14), QString::fromUtf8(item.rotulo));
        r->setFonte(rotulo);
        r->setAjustarLargura(false);
        auto *t = RLDetailGrid1->adicionar<rel::TextoCampo>(
            QRectF(x + LarguraRotulo, y, item.largura * LarguraColuna - LarguraRotulo - 4, 14), QString::fromLatin1(item.campo));
        t->setFonte(valor);
        t->setAjustarLargura(false);
    }
}
