// 200 property documents, each property with an owner and two co-owners,
// generated into one document through the generation run from a template of
// every placeholder of the properties' help tab, against the same template
// filled with values computed beforehand by a plain loop over the engine's
// replacements: "propertydocs/bare", target at most 3×.
#include "DataModuloTeste.h"
#include "GeracaoDocumentoTeste.h"
#include "common/data/UDMReport.h"
#include "documents/docx/DocumentoDocx.h"
#include "generator/ExecucaoGeracao.h"
#include "generator/GeradoresCadastro.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace bench_geradorlocacao {
extern DataModuloTeste *modulo;
}

namespace bench_documentosimovel {

constexpr int Imoveis = 200;
// The properties take codes 5000 to 5199; the filter in BM_DuzentosImoveis relies on no other
// property having a code from 5000 up.
constexpr int Primeiro = 5000;

// Owner 9000 (a married person), co-owners 9001 and 9002 on every property.
void Preparar(const DataModuloTeste &m)
{
    m.executar(QStringLiteral("INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_ESTADOCIVIL, "
                              "CL_SEXO, CL_PROFISSAO, CL_CPF, CL_RG, CL_ENDERECORES, CL_CEPRES, CL_CONJUGE, CL_CPFCONJ) "
                              "VALUES (9000, 'F', 'dono do imóvel', 'brasileiro', 'C', 'M', 'médico', '39053344705', '778899', "
                              "'Rua Cinco, 5', '13010000', 'esposa do dono', '15350946056')"));
    m.executar(QStringLiteral("INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CPF) VALUES (9001, 'F', 'Ana Lima', "
                              "'71428793860')"));
    m.executar(QStringLiteral("INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CPF) VALUES (9002, 'F', 'Bruno Reis', "
                              "'52998224725')"));
    for (int c = Primeiro; c < Primeiro + Imoveis; ++c) {
        // A single arg(c) fills each %1 in the text, so code, street and description carry the
        // same number.
        m.executar(QStringLiteral("INSERT INTO IMOVEIS (IM_CODIGO, IM_TIPO, IM_ENDERECO, IM_PROPIETARIO, IM_QUANTQUARTOS, "
                                  "IM_VALORESPLOCACAO, IM_VALORESPVENDA, IM_DESCRICAO, IM_IPTU_TITULAR) VALUES (%1, 'AP', "
                                  "'Rua %1', 9000, 3, 1500, 350000, 'Apartamento %1', 'P')")
                       .arg(c));
        for (int p : {9001, 9002})
            m.executar(QStringLiteral("INSERT INTO IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) VALUES (%1, %2, 25)")
                           .arg(c)
                           .arg(p));
    }
}

void BM_DuzentosImoveisSimples(benchmark::State &state);
void BM_DuzentosImoveis(benchmark::State &state);

struct Cenario
{
    // The folder is deleted with the Cenario, taking the template and the generated documents
    // along, so nothing may use their paths after the benchmark returns.
    QTemporaryDir pasta;
    QString modelo;
    QStringList marcadores;

    Cenario()
    {
        // The constructor runs once per benchmark, but the rows have fixed codes; the static flag
        // keeps the second run from inserting them again.
        static bool preparado = false;
        if (!preparado) {
            Preparar(*bench_geradorlocacao::modulo);
            preparado = true;
        }
        const QStringList paragrafos = geracao_documento_teste::ModeloDaAba(QStringLiteral("Imóveis"));
        modelo = pasta.filePath(QStringLiteral("modelo.docx"));
        QString corpo;
        // The text is placed in XML, so characters such as & and < have to be escaped or the
        // document would not parse.
        for (const QString &p : paragrafos)
            corpo += leitura_docx::Paragrafo(p.toHtmlEscaped());
        leitura_docx::PacoteDocx{corpo, {}, {}, {}, {}}.Gravar(modelo);
        // Opening and closing signs need not be the same: @A_1/B# matches. Accented letters do
        // not, and a placeholder that occurs twice is listed twice.
        const QRegularExpression marcador(QStringLiteral("[@#][A-Za-z0-9_/]+[@#]"));
        for (const QString &p : paragrafos)
            for (const auto &m : marcador.globalMatch(p))
                marcadores << m.captured();
    }
};

void BM_DuzentosImoveisSimples(benchmark::State &state)
{
    Cenario cenario;
    for (auto _ : state) {
        docx::DocumentoDocx documento;
        documento.Abrir(cenario.modelo);
        // Stored before the first replacement, while the placeholders are still in place for the
        // later copies.
        documento.GuardarModelo();
        for (int c = 0; c < Imoveis; ++c) {
            // The opened document serves as the first copy, so 200 properties need 199 new ones.
            if (c > 0)
                documento.NovaCopia();
            for (const QString &m : cenario.marcadores)
                documento.SubstituirTodos(m, QStringLiteral("VALOR DO IMÓVEL %1").arg(c), docx::Escopo::CopiaAtual);
        }
        documento.Salvar(cenario.pasta.filePath(QStringLiteral("simples.docx")));
    }
}

void BM_DuzentosImoveis(benchmark::State &state)
{
    Cenario cenario;
    TDMReport relatorios(bench_geradorlocacao::modulo->dm);
    ds::DataSet &lista = relatorios.cds_imoveisrel;
    lista.open();
    // Leaves the dataset with the rows from Preparar, so both benchmarks fill the same number of
    // copies.
    lista.setFilter(QStringLiteral("IM_CODIGO >= %1").arg(Primeiro));
    lista.setFiltered(true);
    // Registration comes first because the result of TipoGeracao is dereferenced at once. gerador
    // is a copy, so the filler set on it does not alter the registered one.
    RegistrarGeradoresCadastro();
    GeradorDocumento gerador = *TipoGeracao(QStringLiteral("I"));
    gerador.PreencherRegistro = PreencherImovelDocumento;
    DadosGeracao dados;
    dados.db = bench_geradorlocacao::modulo->db();
    dados.pastaTrabalho = cenario.pasta.filePath(QStringLiteral("Documentos"));
    dados.escolha = 1;
    dados.arquivoModelo = cenario.modelo;
    for (auto _ : state) {
        ExecucaoGeracao execucao(gerador, dados);
        // Answers the edit step without opening anything, so the run neither waits for a user nor
        // times an editor.
        execucao.Editar = [](const QString &, bool, QString &) { return false; };
        // Rewinds for each iteration, since the dataset is shared between the runs and may be left
        // at its end by the one before.
        lista.first();
        execucao.Executar(lista, lista);
    }
}

// A fixed count makes each function run once with two passes, so the costly preparation is not
// repeated while a suitable count is sought.
BENCHMARK(BM_DuzentosImoveisSimples)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DuzentosImoveis)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace bench_documentosimovel
