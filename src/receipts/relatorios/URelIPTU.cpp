/*
 * Lays out a landscape listing grouped by city, with one table of columns producing both the
 * headings and the fields of each line. Nothing here sorts the rows, so the caller's data set must
 * come ordered by CI_CODIGO, or a city would be split over several groups. The line's print
 * handler keeps a reference to that data set, which therefore has to stay alive until the report
 * has been generated.
 */
#include "receipts/relatorios/URelIPTU.h"

#include "platform/data/DataSet.h"
#include "platform/report/FonteDados.h"

namespace {

QFont Fonte(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// A column: its title on the city's heading and its field on the line.
struct Coluna
{
    const char *titulo;
    const char *campo;
    qreal x;
    qreal largura;
};
// Each column starts 4 after the end of the one before (0 + 40 + 4 = 44), and the last ends at
// 1032; widening one means shifting those to its right.
const Coluna Colunas[] = {
    {"Imv", "IM_CODIGO", 0, 40},
    {"Loc", "LO_CODIGOATUAL", 44, 40},
    {"Proprietário/Titular", "C_NOMETITULAR", 88, 200},
    {"CPF/CNPJ", "C_CPFTITULAR", 292, 110},
    {"Endereço", "IM_ENDERECO", 406, 230},
    {"Inscrição 1", "IM_INSCRIMOB1", 640, 100},
    {"Inscrição 2", "IM_INSCRIMOB2", 744, 100},
    {"Inscrição 3", "IM_INSCRIMOB3", 848, 100},
    {"Cadastro", "IM_IPTU_CADASTROPREF", 952, 80},
};

} // namespace

TFrm_RelIPTU::TFrm_RelIPTU(QObject *owner, TDM &dm, ds::DataSet &imoveis)
    : TFrm_RelPaiSimples(owner, dm)
{
    SetPaisagem();
    SetTitulo(QStringLiteral("Relatório de IPTU"));
    SetDados(imoveis);

    rel::Grupo *cidade = Rep1.adicionarGrupo(QStringLiteral("CI_CODIGO"));
    rel::Banda *cabecalho = cidade->adicionarCabecalho(40);
    cabecalho->setBordas(rel::Banda::Topo);
    auto *rotuloCidade = cabecalho->adicionar<rel::Rotulo>(QRectF(0, 3, 60, 16), QStringLiteral("Cidade"));
    rotuloCidade->setFonte(Fonte(13, true));
    auto *codigoCidade = cabecalho->adicionar<rel::TextoCampo>(QRectF(64, 3, 50, 16), QStringLiteral("CI_CODIGO"));
    codigoCidade->setFonte(Fonte(13, true));
    auto *nomeCidade = cabecalho->adicionar<rel::TextoCampo>(QRectF(118, 3, 500, 16), QStringLiteral("CI_NOME"));
    nomeCidade->setFonte(Fonte(13, true));

    rel::Banda *linha = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 16);
    linha->setFonte(Fonte(10));
    rel::TextoCampo *locacao = nullptr;
    for (const Coluna &c : Colunas) {
        // Titles hold accented letters and are decoded as UTF-8; the field names are plain ASCII,
        // for which Latin-1 is enough.
        auto *titulo = cabecalho->adicionar<rel::Rotulo>(QRectF(c.x, 23, c.largura, 15), QString::fromUtf8(c.titulo));
        titulo->setFonte(Fonte(10, true));
        auto *valor = linha->adicionar<rel::TextoCampo>(QRectF(c.x, 1, c.largura, 14), QString::fromLatin1(c.campo));
        valor->setAjustarLargura(false);
        // Kept for the handler below, which shows or hides this one text line by line.
        if (QLatin1String(c.campo) == QLatin1String("LO_CODIGOATUAL"))
            locacao = valor;
    }
    // A contract coded 0 is no contract.
    linha->antesImprimir = [locacao, &imoveis](rel::Banda &, bool &) {
        // Read from the data set's current row each time the line is about to print; a null
        // contract is hidden like a zero one.
        const ds::Field &f = imoveis.field(QStringLiteral("LO_CODIGOATUAL"));
        locacao->setVisible(!f.isNull() && f.asInteger() != 0);
    };

    rel::Banda *rodape = cidade->adicionarRodape(20);
    rodape->adicionar<rel::Rotulo>(QRectF(0, 2, 130, 16), QStringLiteral("Total de registros:"))->setFonte(Fonte(12, true));
    rodape->adicionar<rel::Agregado>(QRectF(134, 2, 80, 16), rel::Agregado::Funcao::Contagem)->setFonte(Fonte(12, true));

    // The frame's summary counts the rows as "Quantidade total:".
    if (auto *rotulo = dynamic_cast<rel::Rotulo *>(RLBand3->elementos().at(0).get()))
        rotulo->setTexto(QStringLiteral("Quantidade total:"));
}
