// The property report filter: its clauses as a table, and the reports it
// prints through PDF, by the screen's choices and from the registry.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "JanelaInteira.h"
#include "LeituraArquivos.h"
#include "common/data/Selecao.h"
#include "common/data/UDMReport.h"
#include "properties/reports/UFiltroImoveis.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace filtroimoveis_teste {

using CRI = ConsultaRelatorioImoveis;

// The rows are there before the filter reads its agents.
class DadosFiltroImoveis
{
protected:
    // The inserts run in a base class constructor because the fixture's members are built before
    // its own constructor body; put there, they would come after the filter had been created with
    // no agents to list.
    DadosFiltroImoveis()
    {
        // Owners and agents go in first, since the properties name them by code. Property 3 has a
        // price of -50 and no IM_DATAVALIDADEPAUTA, which the total of the ValidPauta report
        // depends on.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'Dono Um', 'S', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (2, 'Dona Dois', 'S', 'N')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO) values (12345, 'ZECA AGENTE', 'A')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO) values (7, 'ANA AGENTE', 'A')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO, IM_AGENCIADOR, IM_VALORESPVENDA, IM_DATAVALIDADEPAUTA, IM_DATACADASTRO) values "
                 "(1, 'Rua Um', 1, 'AP', 'N', 'D', 'S', 'S', 12345, 300000, '2024-05-01', '2024-01-10')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO, IM_AGENCIADOR, IM_VALORESPVENDA, IM_DATAVALIDADEPAUTA, IM_DATACADASTRO) values "
                 "(2, 'Rua Dois', 2, 'CR', 'N', 'L', 'S', 'S', 7, 100000.5, '2024-03-01', '2024-02-10')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO, IM_AGENCIADOR, IM_VALORESPVENDA) values (3, 'Rua Três', 1, 'TR', 'N', 'D', 'S', 'N', 12345, -50)",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // As a base class member it is destroyed after the fixture's rel and filtro, which work on it.
    DataModuloTeste m;
};

class FiltroImoveisTest : public DadosFiltroImoveis, public ::testing::Test
{
protected:
    // The window has to be shown here, because isVisible() answers false for any child of a hidden
    // window and the visibility checks would mean nothing.
    FiltroImoveisTest() { filtro.show(); }

    // Gives one string per captured PDF, in the order printed. Lines are joined by a line break,
    // so a fragment looked for must lie within a single line of the report.
    QStringList textos() const
    {
        QStringList t;
        for (const QString &pdf : filtro.pdfs)
            t << leitura::LinhasPdf(pdf).join(u'\n');
        return t;
    }

    // Declared before filtro, which takes it by reference: members are built in this order and
    // destroyed in reverse.
    TDMReport rel{m.dm};
    // Reports printed by either button end up in pdfs, so a test can count them and read their
    // text.
    FiltroEmPdf<TFrm_FiltroImoveis> filtro{nullptr, rel};
};

} // namespace filtroimoveis_teste
using namespace filtroimoveis_teste;

// Works on the criteria alone, with no window or database: the clause text and the order column
// are compared exactly.
TEST(ConsultaRelatorioImoveis, CondicoesEOrdemPorTipo)
{
    struct Caso
    {
        const char *nome;
        // Changes a freshly built object, so whatever a case leaves alone keeps its default; the
        // first case shows that the defaults give no clause and order by IM_CODIGO.
        std::function<void(CRI &)> preencher;
        const char *condicao;
        const char *ordem;
    };
    const Caso casos[] = {
        {"nada", [](CRI &) {}, "", "IM_CODIGO"},
        {"valid pauta por validade com agente",
         [](CRI &c) {
             c.tipo = CRI::ValidPauta;
             c.ordem = 3;
             // Under ValidPauta the agent counts by itself, while under Agenciador it also needs
             // captacao, as the next two cases show.
             c.agenciador = 12345;
         },
         "(IM.IM_AGENCIADOR = 12345)", "IM_DATAVALIDADEPAUTA"},
        {"agente so conta com captacao",
         [](CRI &c) {
             c.tipo = CRI::Agenciador;
             c.agenciador = 7;
             c.ordem = 2;
         },
         "", "CL_NOME"},
        {"captacao",
         [](CRI &c) {
             c.tipo = CRI::Agenciador;
             c.captacao = true;
             c.agenciador = 7;
             // The same order number 2 gives CO_NOME here and CL_NOME in the case before; captacao
             // changes the meaning of the position as well as letting the agent's clause in.
             c.ordem = 2;
         },
         "(IM.IM_AGENCIADOR = 7)", "CO_NOME"},
        {"status oferta datas e iptu",
         [](CRI &c) {
             c.status = CRI::Disponivel;
             c.oferta = CRI::OfertaVenda;
             // Dates are typed as day/month/year and written with an English month name:
             // 01/01/2024 becomes '01-Jan-2024'. Both ends belong to the range.
             c.dataDe = QStringLiteral("01/01/2024");
             c.dataAte = QStringLiteral("31/01/2024");
             c.iptu = CRI::IsentoNao;
             c.ordem = 4;
         },
         "IM.IM_STATUS = 'D' and IM.IM_OFERTA_VENDA = 'S' and IM_DATACADASTRO >= '01-Jan-2024' and IM_DATACADASTRO <= '31-Jan-2024' "
         "and IM.IM_ALUGUELSEMIPTU <> 'S'",
         "IM_VALORESPLOCACAO"},
        {"uma data so nao conta",
         [](CRI &c) {
             c.dataDe = QStringLiteral("01/01/2024");
             // This is the empty date mask, not an empty string. With one end blank the whole
             // range is dropped without an error, and under Situacao the iptu choice adds no
             // clause either.
             c.dataAte = QStringLiteral("  /  /    ");
             c.iptu = CRI::IsentoSim;
             c.tipo = CRI::Situacao;
         },
         "", "IM_CODIGO"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        CRI c;
        caso.preencher(c);
        EXPECT_EQ(c.Condicao(), QString::fromUtf8(caso.condicao));
        EXPECT_EQ(c.Ordem(), QString::fromLatin1(caso.ordem));
    }
    CRI ruim;
    // A half-typed date differs from a blank mask: it makes the criteria invalid. Sql then returns
    // an empty string and tells the reason through the result's state, so a caller must not run
    // what it returned.
    ruim.dataDe = QStringLiteral("12/  /    ");
    ruim.dataAte = QStringLiteral("31/01/2024");
    ResultadoFiltro r;
    EXPECT_EQ(ruim.Sql(QStringLiteral("select * from IMOVEIS IM"), &r), QString());
    EXPECT_EQ(r.estado, ResultadoFiltro::Invalido);
    // The code is padded to at least four digits and a longer one is kept whole: 7 becomes 0007,
    // 12345 stays. The leading space is part of the item, and a search in the agents' list has to
    // include it.
    EXPECT_EQ(ItemAgenciador(7, QStringLiteral("ANA")), QStringLiteral(" 0007 - ANA"));
    EXPECT_EQ(ItemAgenciador(12345, QStringLiteral("ZECA")), QStringLiteral(" 12345 - ZECA"));
}

TEST_F(FiltroImoveisTest, TiposImprimemSeusRelatorios)
{
    EXPECT_EQ(filtro.windowTitle(), QStringLiteral("IMÓVEIS - Relatório"));
    EXPECT_FALSE(filtro.CbAgenciador->isVisible());
    capturar(filtro, "filtro-relatorio-imoveis");
    struct Caso
    {
        CRI::Tipo tipo;
        // Fragments that must be found in the text, in any order; the rest of the report is not
        // compared.
        QStringList esperados;
    };
    // The quantities under Agenciador follow the rows: agent 7 has property 2 and agent 12345 has
    // 1 and 3. The ValidPauta total is 300000 + 100000.5 = 400.000,50; with the -50 of property 3
    // it would be 399.950,50.
    const Caso casos[] = {
        {CRI::Relacao, {"Relatório de Imóveis", "Rua Um", "Rua Dois", "Rua Três", "Total de registros: 3"}},
        {CRI::Ficha, {"Ficha do Imóvel", "Rua Um", "Outros"}},
        {CRI::Agenciador, {"Agenciador:", "ANA AGENTE", "Quantidade: 1", "Quantidade: 2"}},
        {CRI::Simplificado, {"Rua Três", "Venda:"}},
        {CRI::Situacao, {"DISPONÍVEL", "LOCADO", "% Imóveis Vagos: 0,00%"}},
        {CRI::ValidPauta, {"Relatório de Vendas - Vendedores / Agenciadores", "Valor Total 400.000,50"}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(int(caso.tipo));
        // The button ids of the group are the values of CRI::Tipo, so a change in either numbering
        // would pick another report here.
        filtro.RGTipo->button(caso.tipo)->click();
        filtro.BtnVisualizar->click();
        // Stops before constLast(), which must not be called on an empty list.
        ASSERT_FALSE(filtro.pdfs.isEmpty());
        const QString texto = textos().constLast();
        for (const QString &e : caso.esperados)
            EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
    }
    // One PDF for each of the six kinds, which also confirms that the last text read in the loop
    // belonged to the kind just clicked.
    EXPECT_EQ(filtro.pdfs.size(), 6);
}

// Each kind's groups whole at the size the window takes for it, within a
// 1366×768 screen; the agents' list of "Captação" too.
TEST_F(FiltroImoveisTest, CadaTipoMostraSeusGruposInteiros)
{
    const auto conferir = [this](const char *nome) {
        // Lets pending layout and resize events run after the click, otherwise the sizes measured
        // would still be those of the previous kind.
        QApplication::processEvents();
        EXPECT_EQ(PartesCortadas(&filtro), QStringList());
        EXPECT_LE(filtro.minimumSizeHint().height(), filtro.height());
        EXPECT_LE(filtro.minimumSizeHint().width(), filtro.width());
        EXPECT_LE(filtro.frameGeometry().height(), 768 - 40);
        EXPECT_LE(filtro.frameGeometry().width(), 1366);
        capturar(filtro, nome);
    };
    const std::pair<CRI::Tipo, const char *> tipos[] = {{CRI::Relacao, "filtro-imoveis-relacao"},   {CRI::Ficha, "filtro-imoveis-ficha"},
                                                        {CRI::Agenciador, "filtro-imoveis-agenciador"}, {CRI::Simplificado, "filtro-imoveis-simplificado"},
                                                        {CRI::Situacao, "filtro-imoveis-situacao"}, {CRI::ValidPauta, "filtro-imoveis-pauta"}};
    for (const auto &[tipo, nome] : tipos) {
        SCOPED_TRACE(nome);
        filtro.RGTipo->button(tipo)->click();
        conferir(nome);
    }
    filtro.RGTipo->button(CRI::Agenciador)->click();
    // Button 1 of this group brings up the agents' list, which makes the window's contents larger
    // than in the plain Agenciador kind checked above.
    filtro.RadioGroup1->button(1)->click();
    ASSERT_TRUE(filtro.CbAgenciador->isVisible());
    conferir("filtro-imoveis-captacao");
}

TEST_F(FiltroImoveisTest, ValidPautaPorAgenteEOrdemDeValidade)
{
    filtro.RGTipo->button(CRI::ValidPauta)->click();
    EXPECT_TRUE(filtro.CbAgenciador->isVisible());
    // Position 3 is the one that the criteria turn into IM_DATAVALIDADEPAUTA for this kind.
    EXPECT_EQ(filtro.RGOrdem.at(3)->text(), QStringLiteral("Validade"));
    const int zeca = filtro.CbAgenciador->findText(QStringLiteral(" 12345 - ZECA AGENTE"));
    // findText gives -1 when the item is missing; index 0 is refused too, so the agent may not be
    // the first entry.
    ASSERT_GT(zeca, 0);
    filtro.CbAgenciador->setCurrentIndex(zeca);
    filtro.RGOrdem.at(3)->click();
    filtro.BtnImprimir->click();
    ASSERT_EQ(filtro.pdfs.size(), 1);
    const QStringList linhas = leitura::LinhasPdf(filtro.pdfs.at(0));
    const QString texto = linhas.join(u'\n');
    EXPECT_FALSE(texto.contains(QStringLiteral("Rua Dois")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Validade")));
    // Agent 12345 also has property 3, but its -50 is not in the total, which would otherwise read
    // 299.950,00.
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor Total 300.000,00"))) << texto.toStdString();
}

TEST_F(FiltroImoveisTest, MarcadosComDisponivelEDuasImpressoes)
{
    GravadorDialogos dialogos;
    // Sets the answer beforehand, so the message box raised by the click does not wait for a user.
    dialogos.responder(Dialogos::Ok);
    {
        // Empties the selection through an object of its own, since the dialog reads the same
        // stored selection; marks left there would keep the message from appearing.
        Selecao vazia(TipoSelecao::Imoveis);
        vazia.Vincular();
        vazia.Abrir();
        vazia.Esvaziar();
        vazia.Fechar();
    }
    filtro.BtnMarcados->click();
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Desculpe, mas não existem imóveis selecionados para aplicar.")));

    Selecao selecao(TipoSelecao::Imoveis);
    selecao.Vincular();
    selecao.Abrir();
    // Property 2 has status L and property 3 status D, so the Disponivel choice below must leave
    // just property 3 of the two marked.
    selecao.Adicionar(2, QStringLiteral("Rua Dois"));
    selecao.Adicionar(3, QStringLiteral("Rua Três"));
    selecao.Fechar();
    filtro.BtnMarcados->click();
    EXPECT_EQ(filtro.lblFiltro->text(), QStringLiteral("Imóveis Selecionados"));
    filtro.RGSelecao->button(CRI::Disponivel)->click();
    filtro.BtnVisualizar->click();
    // Prints again with nothing changed: the first print must not use up the selection or add its
    // conditions twice.
    filtro.BtnVisualizar->click();
    ASSERT_EQ(filtro.pdfs.size(), 2);
    for (const QString &texto : textos()) {
        EXPECT_TRUE(texto.contains(QStringLiteral("Rua Três")));
        EXPECT_FALSE(texto.contains(QStringLiteral("Rua Dois")));
        EXPECT_FALSE(texto.contains(QStringLiteral("Rua Um")));
    }
    // Leaves no marked properties behind for whatever reads the selection next.
    selecao.Abrir();
    selecao.Esvaziar();
    selecao.Fechar();
}

TEST_F(FiltroImoveisTest, PedidoDoCadastroImprimeUmaFicha)
{
    FiltroEmPdf<TFrm_FiltroImoveis> pedido{nullptr, rel};
    // The request travels as dynamic properties set before show(); type 1 comes out as the Ficha
    // button checked, and equal first and last codes ask for a single property.
    pedido.setProperty("tipoRelatorio", 1);
    pedido.setProperty("ordem", 0);
    pedido.setProperty("codigoInicial", 2);
    pedido.setProperty("codigoFinal", 2);
    pedido.show();
    EXPECT_TRUE(pedido.RGTipo->button(CRI::Ficha)->isChecked());
    EXPECT_EQ(pedido.EdtnomeIni->text(), QStringLiteral("2"));
    pedido.BtnVisualizar->click();
    ASSERT_EQ(pedido.pdfs.size(), 1);
    // One property must give one page, so no blank or second sheet may follow.
    EXPECT_EQ(leitura::PaginasPdf(pedido.pdfs.at(0)), 1);
    EXPECT_TRUE(leitura::TextoPdf(pedido.pdfs.at(0)).contains(QStringLiteral("Rua Dois")));
}
