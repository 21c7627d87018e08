/*
 * Drives the document window the way a user does, for visits, proposals and sales. SetUp stores
 * one template per kind and registers the generators; a test then opens the window with abrir(),
 * clicks a button and checks what came out. The results arrive through shared members: the editor
 * hook counts its calls and keeps the document's paragraphs, and the dialog recorder keeps the
 * messages. Settings, selection files and databases have to be changed before the click that reads
 * them. TearDown puts back the process-wide state, so that later tests do not inherit it.
 */
#include "Captura.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "LeituraDocx.h"
#include "common/data/Cadeia.h"
#include "common/data/Selecao.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UEditor.h"
#include "common/library/Instalacao.h"
#include "documents/ModelosDocumento.h"
#include "documents/RegistroGeradores.h"
#include "generator/GeradorVisita.h"
#include "generator/GeradoresCadastro.h"
#include "generator/UDocumentos.h"
#include "platform/data/Field.h"
#include "platform/filestore/ArmazemArquivos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace teste_geradorvisita {
void Inserir(const DataModuloTeste &m);
}

namespace teste_documentosvisitas {

// The visit fixture (visits 5–7, prospects 12 with two selected properties
// and 13 with none), proposal 42 and sale 42 on property 7, and one template
// of each kind stored in the documents database.
class GeradorVisitasPropostas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        teste_geradorvisita::Inserir(m);
        m.executar(QStringLiteral("INSERT INTO IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_INTERESSADO, IR_VALORPROPOSTA) "
                                  "VALUES (42, 7, 12, 1500)"));
        m.executar(QStringLiteral("INSERT INTO VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR) VALUES (42, 7, 150)"));
        m.executar(QStringLiteral("update CONFIGURACOES set CF_SALVARDOCUMENTOS = 'N', CF_NOMEIMOB = 'VELQ TESTE'"));
        // The settings are held in an open dataset, so the update above is not visible through it
        // until it is closed and opened again.
        m.dm.cds_configuracoes.close();
        m.dm.cds_configuracoes.open();
        struct Modelo { int codigo; const char *tipo, *texto; };
        // One number ties each template together: template 2 is written as modelo2.docx, described
        // by DOCUMENT row 2 and stored under code 2, number 2. The letter in tipo is what ties it
        // to a generator kind.
        const Modelo modelos[] = {
            {1, "S", "Visita @visita_codigo@ de @visitante_nome@: #imoveis#"},
            {2, "P", "Proposta @codigoproposta@ de @nomeinteressado@"},
            {3, "V", "Venda @codigovenda@"},
        };
        for (const Modelo &d : modelos) {
            const QString arquivo = pasta.filePath(QStringLiteral("modelo%1.docx").arg(d.codigo));
            leitura_docx::PacoteDocx{leitura_docx::Paragrafo(QString::fromUtf8(d.texto)), {}, {}, {}, {}}.Gravar(arquivo);
            m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_NOME, DC_DESCRICAO, DC_TIPO, DC_SIGLA) "
                                      "values (%1, 'm.docx', 'Modelo %1', '%2', 'SG')")
                           .arg(d.codigo)
                           .arg(QLatin1String(d.tipo)));
            ASSERT_TRUE(arquivo_Incluir(banco(), d.codigo, d.codigo, TipoModeloDocumento, arquivo));
        }
        // Answers only the user name column and gives a null string for the others. The
        // "Atendente: MARIA" line expected in the visit document comes from here.
        Instalacao::DefinirFonteUsuarioLogado([](const QString &coluna) {
            return coluna == u"US_USUARIO" ? QStringLiteral("MARIA") : QString();
        });
        // The old folder has to be read before it is replaced, because TearDown restores it from
        // this member.
        pastaExecutavel = Instalacao::PastaExecutavel();
        Instalacao::DefinirPastaExecutavel(pasta.path());
        RegistrarGeradoresCadastro();
        dialogos.aceitarTodos();
    }

    // The generator registry, the logged-in user source and the executable folder outlive the
    // fixture object. The folder set in SetUp is deleted along with the fixture, so it must not
    // stay configured.
    void TearDown() override
    {
        for (const char *tipo : {"C", "I", "V", "P", "S"})
            RemoverGerador(QLatin1String(tipo));
        Instalacao::DefinirFonteUsuarioLogado({});
        Instalacao::DefinirPastaExecutavel(pastaExecutavel);
    }

    // Server and path joined as "server:path". SetUp stores the templates through this string and
    // the tests look for kept documents through it, so both sides reach the same database.
    QString banco() const { return m.dm.Servidor + u':' + m.dm.CaminhoDocumentos; }

    // The window as a registry opens it, the editor replaced by a reader.
    std::unique_ptr<TFrm_Documentos> abrir(const QString &tipo, const QVariant &codigo)
    {
        auto janela = std::make_unique<TFrm_Documentos>(nullptr, m.dm, rel, busca);
        // The hook reads the file while the editor call is still running, so the tests compare
        // text already in memory and need no file afterwards. It captures the fixture, so a window
        // must not outlive the test that opened it.
        janela->ExecutarEditor = [this](TfrmEditor &editor) {
            ++edicoes;
            documento = leitura_docx::LerTextoDocx(editor.Arquivo).paragrafos;
        };
        // Kind and code travel as Qt properties and are set before show(), so the window already
        // has them when it appears.
        janela->setProperty("tipo", tipo);
        janela->setProperty("codigo", codigo);
        janela->show();
        return janela;
    }

    // Rewrites the selection of one kind so that it holds exactly the given codes. An empty list
    // leaves an empty selection, which is how the "nothing marked" case is prepared. The window
    // shares no object with this helper; it sees only what was saved.
    static void marcar(TipoSelecao tipo, const QList<int> &codigos)
    {
        Selecao marcados(tipo);
        marcados.Vincular();
        marcados.Abrir();
        // Without this, marks left by an earlier call would be added to the new ones.
        marcados.Esvaziar();
        for (int c : codigos)
            marcados.Adicionar(c, QStringLiteral("REGISTRO %1").arg(c));
        marcados.Fechar();
    }

    // Must stay declared before rel and busca: members are built in declaration order, and both
    // take m.dm in their initializers. It is also destroyed after them.
    DataModuloTeste m;
    TDMReport rel{m.dm};
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    QTemporaryDir pasta;
    QString pastaExecutavel;
    // Counts editor openings over the whole test, so a second document in the same test is
    // expected at 2. The paragraph list below holds only the latest document.
    int edicoes = 0;
    QStringList documento;
};

// "&Comprovante de Visita": the prospect's code in a read-only box; no
// selected property stops with the message and nothing is made; with two
// the document lists both and, kept, is stored under the prospect.
TEST_F(GeradorVisitasPropostas, TheProspectModeRunsForTheProspectOfTheRegistry)
{
    auto sem = abrir(QStringLiteral("INTERESSADO"), 13);
    EXPECT_TRUE(sem->ModoInteressado);
    EXPECT_TRUE(sem->EdtLocacao->isReadOnly());
    EXPECT_EQ(sem->LblLocVenda->text(), u"Interessado");
    EXPECT_FALSE(sem->btnFiltrar->isEnabled());
    EXPECT_FALSE(sem->BtnMarcados->isEnabled());
    EXPECT_EQ(sem->TipoAtual(), u"S");
    QTest::mouseClick(sem->BtnOK, Qt::LeftButton);
    ASSERT_FALSE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(dialogos.ultimo().texto, SemImoveisSelecionados);
    EXPECT_EQ(dialogos.ultimo().titulo, u"Atenção (Visitas)");
    // The refusal comes before the editor step, and the window stays open for another try.
    EXPECT_EQ(edicoes, 0);
    EXPECT_TRUE(sem->isVisible());

    // Saving is switched on only for the second half. The refresh is needed for the open settings
    // dataset to pick up the new value.
    m.executar(QStringLiteral("update CONFIGURACOES set CF_SALVARDOCUMENTOS = 'S'"));
    m.dm.cds_configuracoes.refresh();
    auto com = abrir(QStringLiteral("INTERESSADO"), 12);
    capturarEmTelaPequena(*com, "gerador_interessado");
    // Drops the refusal recorded for prospect 13, so the empty list expected below speaks for this
    // click alone.
    dialogos.limpar();
    QTest::mouseClick(com->BtnOK, Qt::LeftButton);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    ASSERT_EQ(edicoes, 1);
    // The two spaces are right: there is no visit in this mode, so @visita_codigo@ becomes empty
    // between "Visita " and " de". The properties follow in paragraphs of their own, which leaves
    // the first one ending in ": ".
    EXPECT_EQ(documento.value(0), u"Visita  de Marta Prado: ");
    EXPECT_TRUE(documento.contains(QStringLiteral("Imóvel: 8")));
    EXPECT_TRUE(documento.contains(QStringLiteral("Imóvel: 7")));
    EXPECT_TRUE(documento.contains(QStringLiteral("Atendente: MARIA")));
    EXPECT_FALSE(com->ModoInteressado);
    EXPECT_FALSE(com->isVisible());
    QTemporaryDir saida;
    // The kept file is looked up by the prospect's code 12 with number 0, and a non-empty path
    // means it was found. No VISITASDOC row goes with it, as the next check shows.
    EXPECT_FALSE(arquivo_Salvar(banco(), 12, 0, QStringLiteral("DOCUMENTO_VISITA"), saida.path()).isEmpty());
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from VISITASDOC")).toInt(), 0);
}

// The visit and proposal kinds from their registries' code, through the
// real generators.
TEST_F(GeradorVisitasPropostas, VisitsAndProposalsAreFilledFromTheCodeBox)
{
    auto visita = abrir(QStringLiteral("VISITA"), 5);
    EXPECT_FALSE(visita->ModoInteressado);
    QTest::mouseClick(visita->BtnOK, Qt::LeftButton);
    ASSERT_EQ(edicoes, 1);
    EXPECT_EQ(documento.value(0), u"Visita 5 de Marta Prado: ");
    EXPECT_TRUE(documento.contains(QStringLiteral("Imóvel: 7")));
    // Property 8 appears when the same person's document is made in prospect mode. Its absence
    // here shows that the list comes from the visit and not from the prospect's selected
    // properties.
    EXPECT_FALSE(documento.contains(QStringLiteral("Imóvel: 8")));

    // The code is passed as text with leading zeros. "0042" must still find proposal 42, and the
    // document prints it with five digits, as "00042".
    auto proposta = abrir(QStringLiteral("PROPOSTA"), QStringLiteral("0042"));
    QTest::mouseClick(proposta->BtnOK, Qt::LeftButton);
    ASSERT_EQ(edicoes, 2);
    EXPECT_EQ(documento, QStringList{QStringLiteral("Proposta 00042 de Marta Prado")});
}

// Marked sales and proposals come from their own selection files.
TEST_F(GeradorVisitasPropostas, MarkedSalesAndProposalsAreListedFromTheirFiles)
{
    // One row per kind: palavra is the value for the window's "tipo" property, and campo is the
    // key column expected in the resulting list.
    struct Caso { const char *palavra; TipoSelecao selecao; const char *campo, *mensagem, *titulo, *descricao; };
    const Caso casos[] = {
        {"VENDA", TipoSelecao::Vendas, "VE_CODIGO",
         "Desculpe, mas não existem vendas selecionadas para aplicar.\rVocê deve efetuar a marcação no cadastro de Vendas.",
         "Atenção (Seleção de Vendas)", "Vendas Selecionadas"},
        {"PROPOSTA", TipoSelecao::Propostas, "IR_CODIGO",
         "Desculpe, mas não existem propostas selecionadas para aplicar.\rVocê deve efetuar a marcação no cadastro de Propostas.",
         "Atenção (Seleção de Propostas)", "Propostas Selecionadas"},
    };
    for (const Caso &c : casos) {
        // Starts from an empty selection, so the first click has to end in the message for this
        // kind.
        marcar(c.selecao, {});
        auto janela = abrir(QLatin1String(c.palavra), QVariant());
        dialogos.limpar();
        QTest::mouseClick(janela->BtnMarcados, Qt::LeftButton);
        ASSERT_FALSE(dialogos.pedidos().isEmpty()) << c.palavra;
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8(c.titulo));

        // SetUp inserts a sale and a proposal 42 but no 77, so two marks must give a single row.
        // The same window is clicked again, which shows that the selection is read on each click
        // and not only on opening.
        marcar(c.selecao, {42, 77});
        QTest::mouseClick(janela->BtnMarcados, Qt::LeftButton);
        Cadeia *lista = janela->ListaGrade();
        ASSERT_TRUE(lista && lista->isActive()) << c.palavra;
        EXPECT_EQ(lista->recordCount(), 1) << c.palavra;
        EXPECT_EQ(lista->field(QLatin1String(c.campo)).asInteger(), 42);
        EXPECT_EQ(janela->lblFiltro->text(), QString::fromUtf8(c.descricao));
        EXPECT_EQ(janela->RGSelecao->checkedId(), 1);
        capturarEmTelaPequena(*janela, c.palavra);
        janela->close();
    }
}

} // namespace teste_documentosvisitas
