// The selection files and the marking protocol, over files in a temporary
// installation folder and the real client list.
#include "ArquivoTeste.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "common/data/MarcacaoSelecao.h"
#include "common/data/Selecao.h"
#include "common/forms/CadastroPai.h"
#include "common/library/Instalacao.h"
#include "platform/data/SqlQuery.h"
#include "CaminhosTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace data_selecao_teste {

// The executable's folder pointed at a folder of the test's own.
class PastaSelecao : public ::testing::Test
{
protected:
    // The member pasta exists before this body runs and is removed after the destructor's body, so
    // the executable's folder points at a real folder for the whole test and is reset before that
    // folder goes.
    PastaSelecao() { Instalacao::DefinirPastaExecutavel(pasta.path()); }
    ~PastaSelecao() override { Instalacao::DefinirPastaExecutavel(QString()); }

    QTemporaryDir pasta;
};

// A registry's list: code, name and the local mark.
class ListaTeste
{
public:
    // Leaves the cursor on the first row. MARCADO is not filled in, so each record starts
    // unmarked, with a null there. An empty list of rows gives an open dataset with no record,
    // which the empty-table case needs.
    explicit ListaTeste(const QList<std::pair<int, QString>> &linhas)
    {
        lista.addFieldDef(QStringLiteral("CL_CODIGO"), ds::FieldType::Integer);
        lista.addFieldDef(QStringLiteral("CL_NOME"), ds::FieldType::String, 100);
        lista.addFieldDef(QStringLiteral("MARCADO"), ds::FieldType::String, 1);
        lista.createDataSet();
        for (const auto &[codigo, nome] : linhas) {
            lista.append();
            lista.field(QStringLiteral("CL_CODIGO")).setValue(codigo);
            lista.field(QStringLiteral("CL_NOME")).setValue(nome);
            lista.post();
        }
        lista.first();
    }

    // The grid's click on the mark column, then the registry's step.
    void clicarMarca(MarcacaoSelecao &marcacao, int codigo)
    {
        // A failed ASSERT leaves this helper and not the test that called it; the test would go on
        // with no click made.
        ASSERT_TRUE(lista.locate(QStringLiteral("CL_CODIGO"), codigo));
        lista.edit();
        ds::Field &marca = lista.field(QStringLiteral("MARCADO"));
        // The mark is a toggle: a null becomes "a" and anything else goes back to null, so two
        // clicks on one record cancel out.
        marca.setValue(marca.isNull() ? QVariant(QStringLiteral("a")) : QVariant());
        lista.post();
        marcacao.MarcaAlterada();
    }

    // Gives one entry per row in the list's order, an unmarked row as an empty text. The walk
    // leaves the cursor past the last row, so a test that needs a current row has to locate it
    // again.
    QStringList marcas()
    {
        QStringList m;
        for (lista.first(); !lista.eof(); lista.next())
            m << lista.field(QStringLiteral("MARCADO")).asString();
        return m;
    }

    ds::MemDataSet lista;
};

QString golden()
{
    return QStringLiteral(VELQ_SOURCE_DIR "/tests/common/data/arquivos/SelecaoClientes.xml");
}

} // namespace data_selecao_teste
using namespace data_selecao_teste;

TEST_F(PastaSelecao, ArquivoIgualAoModeloByteAByteELidoDeVoltaSemMudanca)
{
    const QString endereco60 = QStringLiteral("RUA DAS ACÁCIAS AMARELAS DO JARDIM BOTÂNICO, 1234 - APTO 567");
    // Nine characters over the 51 that come back below: the kept part ends at the dash after 1234.
    // An accented letter counts as one here, so the cut goes by characters and not by UTF-8 bytes.
    ASSERT_EQ(endereco60.size(), 60);
    {
        Selecao selecao(TipoSelecao::Clientes);
        selecao.Vincular();
        EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("SelecaoClientes.xml")))) << "created empty when missing";
        selecao.Abrir();
        EXPECT_TRUE(selecao.Adicionar(7, QStringLiteral("O'BRIEN & \"FILHOS\" <LTDA>")));
        EXPECT_TRUE(selecao.Adicionar(3, QStringLiteral("JOSÉ D'ÁVILA")));
        EXPECT_TRUE(selecao.Adicionar(12, endereco60));
        EXPECT_FALSE(selecao.Adicionar(7, QStringLiteral("OUTRO"))) << "codes are unique";
        selecao.Fechar();
    }
    const QString arquivo = ArquivoSelecao(TipoSelecao::Clientes);
    // Comparing bytes fixes the encoding, the escapes, the layout and the row order all at once; a
    // change in how the file is written has to come with a new model.
    EXPECT_EQ(LerArquivo(arquivo), LerArquivo(golden()));

    EXPECT_EQ(CodigosSelecionados(TipoSelecao::Clientes), (QList<int>{7, 3, 12})) << "rows in insertion order";
    Selecao lida(TipoSelecao::Clientes);
    lida.Abrir();
    QStringList descricoes;
    for (lida.dados().first(); !lida.dados().eof(); lida.dados().next())
        descricoes << lida.dados().field(QStringLiteral("DESCRICAO")).asString();
    EXPECT_EQ(descricoes, (QStringList{QStringLiteral("O'BRIEN & \"FILHOS\" <LTDA>"), QStringLiteral("JOSÉ D'ÁVILA"), endereco60.left(51)}));
    // Moving the cursor and closing change no data. The comparison comes after Fechar, when a
    // rewrite would already have happened.
    lida.dados().last();
    lida.Fechar();
    EXPECT_EQ(LerArquivo(arquivo), LerArquivo(golden())) << "reading does not rewrite";
}

TEST_F(PastaSelecao, MarcarAdicionaEDesmarcarRetiraOCodigo)
{
    ListaTeste l({{1, QStringLiteral("ANA")}, {2, QStringLiteral("BIA")}, {3, QStringLiteral("CAIO")}});
    MarcacaoSelecao marcacao(TipoSelecao::Clientes, l.lista, QStringLiteral("CL_CODIGO"), QStringLiteral("CL_NOME"));
    marcacao.Vincular();
    // Clicked against the list's order, so that {3, 1} below can come from the order of the clicks
    // and not from that of the rows.
    l.clicarMarca(marcacao, 3);
    l.clicarMarca(marcacao, 1);
    EXPECT_EQ(CodigosSelecionados(TipoSelecao::Clientes), (QList<int>{3, 1})) << "written after each click";
    l.clicarMarca(marcacao, 3);
    EXPECT_EQ(CodigosSelecionados(TipoSelecao::Clientes), (QList<int>{1}));
    EXPECT_EQ(l.marcas(), (QStringList{"a", "", ""}));

    // A record marked again after the file lost it elsewhere comes back once.
    l.clicarMarca(marcacao, 2);
    // Mark, unmark, mark: code 2 is added, removed and added again, so the file ends with one row
    // for it, placed after 1.
    l.clicarMarca(marcacao, 2);
    l.clicarMarca(marcacao, 2);
    EXPECT_EQ(CodigosSelecionados(TipoSelecao::Clientes), (QList<int>{1, 2}));
}

TEST_F(PastaSelecao, AdicionarTodosDuasVezesDeixaUmaLinhaPorCodigoENaoMarcaALista)
{
    ListaTeste l({{5, QStringLiteral("EVA")}, {4, QStringLiteral("DUDA")}, {6, QStringLiteral("FABIO")}});
    // The type picks the selection file and the wording of the dialogs, while code and name come
    // from the two fields named here, so a client-shaped list can serve for properties.
    MarcacaoSelecao marcacao(TipoSelecao::Imoveis, l.lista, QStringLiteral("CL_CODIGO"), QStringLiteral("CL_NOME"));
    marcacao.Vincular();
    l.clicarMarca(marcacao, 4);
    l.lista.locate(QStringLiteral("CL_CODIGO"), 6);

    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Ok);
    marcacao.AdicionarTodos();
    EXPECT_EQ(l.lista.field(QStringLiteral("CL_CODIGO")).asInteger(), 6) << "the list stays on its row";
    marcacao.AdicionarTodos();
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Procedimento concluído.\rTodos os registros foram adicionados a seleção."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Seleção de Imóveis)"));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Informacao);
    // The click gave 4; the first pass walks 5, 4, 6 and adds 5 and 6, and the second finds all
    // three there and adds none.
    EXPECT_EQ(CodigosSelecionados(TipoSelecao::Imoveis), (QList<int>{4, 5, 6}));
    EXPECT_EQ(l.marcas(), (QStringList{"", "a", ""})) << "adding all leaves the marks as they were";

    const MarcacaoSelecao::Aplicacao a = marcacao.Aplicar(QStringLiteral("IM_CODIGO"));
    EXPECT_EQ(a.condicao, QStringLiteral("(IM_CODIGO IN (4,5,6))"));
    EXPECT_EQ(a.descricao, QStringLiteral("Código igual a 4 e 5 e 6"));

    ListaTeste vazia({});
    MarcacaoSelecao semLinhas(TipoSelecao::Locacoes, vazia.lista, QStringLiteral("CL_CODIGO"), QStringLiteral("CL_NOME"));
    dialogos.responder(Dialogos::Ok);
    semLinhas.AdicionarTodos();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, a tabela não possui nenhum registro em exibição.\rNão foi possível efetuar a seleção."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Seleção de Locações)"));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    EXPECT_TRUE(semLinhas.Vazia());
}

TEST_F(PastaSelecao, LeitorSemSelecaoAvisaCadaTipo)
{
    const struct
    {
        TipoSelecao tipo;
        const char *texto;
        const char *titulo;
    } casos[] = {
        {TipoSelecao::Clientes, "Desculpe, mas não existem clientes selecionados para aplicar.\rVocê deve efetuar a marcação no cadastro de Clientes.",
         "Atenção (Seleção de Clientes)"},
        {TipoSelecao::Imoveis, "Desculpe, mas não existem imóveis selecionados para aplicar.\rVocê deve efetuar a marcação no cadastro de Imóveis.",
         "Atenção (Seleção de Imóveis)"},
        {TipoSelecao::Locacoes, "Desculpe, mas não existem locações selecionadas para aplicar.\rVocê deve efetuar a marcação no cadastro de Locações.",
         "Atenção (Seleção de Locações)"},
    };
    for (const auto &c : casos) {
        // A new recorder for each case starts with no requests, so the count of one belongs to
        // this type.
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Ok);
        EXPECT_TRUE(CondicaoSelecionados(c.tipo, QStringLiteral("X")).isEmpty());
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8(c.titulo));
    }
    EXPECT_FALSE(QFile::exists(ArquivoSelecao(TipoSelecao::Clientes))) << "a reader creates no file";
}

TEST_F(PastaSelecao, ArquivoDanificadoLevantaErroSemSerReescrito)
{
    const QString arquivo = ArquivoSelecao(TipoSelecao::Clientes);
    // The XML stops after the first field with its elements still open, so it cannot be parsed as
    // a packet.
    GravarArquivo(arquivo, "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"CODIGO\" fieldtype=\"i4\"/>");
    EXPECT_THROW(CodigosSelecionados(TipoSelecao::Clientes), ds::ErroPacoteXml);
    Selecao selecao(TipoSelecao::Clientes);
    // Vincular creates a file where none exists but has to leave this damaged one alone, and
    // Fechar after the failed Abrir must not write an empty selection over it. The ending checked
    // last would be gone in either case.
    selecao.Vincular();
    EXPECT_THROW(selecao.Abrir(), ds::ErroPacoteXml);
    selecao.Fechar();
    EXPECT_TRUE(LerArquivo(arquivo).endsWith("fieldtype=\"i4\"/>"));
}

TEST(CondicaoSelecao, GruposDeMilEQuinhentosCodigosUnidosPorOr)
{
    // 3001 codes make two full groups and one of a single code: 1 to 1500, 1501 to 3000, and 3001.
    QList<int> codigos;
    for (int i = 1; i <= 3001; ++i)
        codigos << i;
    const QString condicao = CondicaoSelecao(QStringLiteral("CL.CL_CODIGO"), codigos);
    EXPECT_EQ(condicao.count(QStringLiteral(" IN (")), 3);
    // The outer parentheses hold the groups together when the condition is joined by AND to
    // others; without them the OR would let rows past the other filters.
    EXPECT_TRUE(condicao.startsWith(QStringLiteral("(CL.CL_CODIGO IN (1,2,")));
    EXPECT_TRUE(condicao.contains(QStringLiteral(",1500) OR CL.CL_CODIGO IN (1501,")));
    EXPECT_TRUE(condicao.endsWith(QStringLiteral(",3000) OR CL.CL_CODIGO IN (3001))")));
}

// The client list's query narrowed to the selection, as the registry
// applies it: 5 000 codes run, and an archived client stays out.
TEST(CondicaoSelecao, CincoMilCodigosAplicamNaListaDeClientesSemArquivados)
{
    DataModuloTeste m;
    // One block fills the table on the server: 5001 clients, number 77 archived. Client 5001 is
    // active but outside the selection, so it shows that the condition really narrows the list.
    m.executar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5001) DO BEGIN "
                              "INSERT INTO CLIENTES (CL_CODIGO, CL_NOME, CL_EXCLUIDO) VALUES (:I, 'CLIENTE ' || :I, "
                              "IIF(:I = 77, 'S', 'N')); I = I + 1; END END"));
    // 5000 codes in falling order give groups of 1500, 1500, 1500 and 500.
    QList<int> codigos;
    for (int i = 5000; i >= 1; --i)
        codigos << i;
    SqlQuery q(m.db());
    const QString lista = QStringLiteral("select DISTINCT(CL.CL_CODIGO) AS COD, CL.* from CLIENTES CL "
                                         "left outer join CLIENTESGRUPOS CG on CG.CG_CLIENTE = CL.CL_CODIGO "
                                         "where CL.CL_EXCLUIDO <> 'S' ORDER BY CL_CODIGO");
    // The condition has to land before ORDER BY and leave the CL_EXCLUIDO filter in force beside
    // the ORed groups.
    q.setSql(ControleCadastro::ComCondicao(lista, CondicaoSelecao(QStringLiteral("CL.CL_CODIGO"), codigos)));
    q.open();
    int linhas = 0;
    bool arquivado = false;
    for (; !q.eof(); q.next(), ++linhas)
        arquivado = arquivado || q.asString(QStringLiteral("CL_CODIGO")) == QLatin1String("77");
    // 5000 selected less the archived 77.
    EXPECT_EQ(linhas, 4999);
    EXPECT_FALSE(arquivado);
}
