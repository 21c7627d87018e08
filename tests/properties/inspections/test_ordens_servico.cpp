// The property's service orders as the agency records them on the
// registry's "Ordens de Serviço" page: the order window, its pre-filled
// tenant and owners, the situation panel, deleting and the printed order.
#include "../TelaImoveisTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "platform/report/Saidas.h"
#include "platform/ui/DbGrid.h"
#include "properties/inspections/AbaVistoria.h"
#include "properties/inspections/PaginaOrdensServico.h"
#include "properties/inspections/URelImoveisOrdemServico.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace teste_ordens_servico {

// Drives the service orders page inside the property registry window and checks both what the
// order window shows and what reaches the table. The fixture seeds two properties of one owner
// plus people and suppliers, and naPagina() opens the registry on one property and hands its
// orders page to the test. Because the order window is modal, a test first arms an EsperaModal
// with the actions to perform and then clicks the button that opens it. Results are then read from
// the database with coluna() or from the printed PDF.
class OrdensServico : public TelaImoveisTeste
{
protected:
    // Each person serves a case: client 1 owns both properties, client 2 is an owner who can be
    // added as a participant, and client 5 is the only one marked as tenant. Supplier 4 is
    // registered with a blank name, so that its code exists but must still be refused.
    OrdensServico()
        : TelaImoveisTeste({
              "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
              "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO, CL_CELULAR) values (1, 'Dono Um', 'S', 'N', '41999990000')",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO, CL_FONERES) values (2, 'Socia Dois', 'S', 'N', '4133330000')",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_EXCLUIDO, CL_CELULAR) values (5, 'Inquilino Cinco', 'S', 'N', '41988887777')",
              "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (3, 'Encanador Tres')",
              "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (4, ' ')",
              "insert into TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) values (1, 'Apartamento', 'AP')",
          })
    {
        // Every %1 is replaced by the same code, so property 12 gets the address AV BRASIL 12.
        // Neither has a contract until a test adds one.
        for (int codigo : {12, 13})
            m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_CEP, IM_TIPO, IM_TIPOIMOVEL, "
                                      "IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_STATUS, IM_ESTADO, IM_DATACADASTRO) values "
                                      "(%1, 'AV BRASIL %1', 1, 1, '80000000', 'AP', 1, 'N', 'S', 'D', 'D', '2026-01-01')")
                           .arg(codigo));
    }

    // The end date is pasted into the statement as it stands: callers pass null, or a date with
    // its own quotes. The tenant is always client 5.
    void locacao(int codigo, int imovel, const char *fim, const char *excluida)
    {
        m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_DATAFIMLOCACAO, LO_EXCLUIDA) values (%1, %2, 5, %3, '%4')")
                       .arg(codigo)
                       .arg(imovel)
                       .arg(QString::fromLatin1(fim))
                       .arg(QString::fromLatin1(excluida)));
    }

    // The steps depend on each other: the property is located on the query tab first, then the
    // inspections page is shown, and only then is its inner tab checked and used. A failed
    // assertion leaves just this inner function, so the scenario is skipped but the calling test
    // goes on to its later checks.
    void naPagina(int imovel, const std::function<void(PaginaOrdensServico &)> &cenario)
    {
        usar([&](TFrm_Cad_Imoveis &t) {
            t.PageControl1->setCurrentWidget(t.TSConsulta);
            ASSERT_TRUE(t.DtSrc->dataSet()->locate(QStringLiteral("IM_CODIGO"), imovel));
            t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSVistoria")));
            ASSERT_NE(t.AbaVistorias, nullptr);
            t.AbaVistorias->PageControlVistoria->setCurrentWidget(t.AbaVistorias->TabSheetOS);
            cenario(*t.AbaVistorias->TabSheetOS);
        });
    }

    // Gives the value as text, and a null as an empty string. Callers join several columns in SQL
    // to compare them at once.
    QString coluna(const char *sql) const { return ler(QString::fromLatin1(sql)).toString(); }

    GravadorDialogos dialogos;
    // A fixed moment, so that the date stored in a new order and the contracts that count as
    // running do not depend on the day of the run.
    RelogioTeste relogio{QDateTime(QDate(2026, 3, 10), QTime(14, 5))};
};

} // namespace teste_ordens_servico

using namespace teste_ordens_servico;

TEST_F(OrdensServico, NumerosCorremPelaTabelaECancelarNaoGastaCodigo)
{
    for (int imovel : {12, 13}) {
        naPagina(imovel, [&](PaginaOrdensServico &p) {
            EXPECT_FALSE(p.PnOsSitu->isVisible()) << "no orders, no panel";
            {
                // Armed before the click, because the click does not return until the modal window
                // closes. The inner block ends this wait before the next one is set up.
                EsperaModal<TFrm_cad_ImovelOrdemServico> espera([](TFrm_cad_ImovelOrdemServico &j) { j.BtnCancelar->click(); });
                p.BitBtn1->click();
                // Without this check the test would pass even if the window had never opened, as
                // its actions would just not run.
                EXPECT_TRUE(espera.executou());
            }
            EsperaModal<TFrm_cad_ImovelOrdemServico> espera([](TFrm_cad_ImovelOrdemServico &j) {
                EXPECT_FALSE(j.CbMorador->isChecked()) << "no running contract: nothing pre-filled";
                EXPECT_TRUE(j.EdtMorador->text().isEmpty());
                QTest::keyClicks(j.EdtDescricao, QStringLiteral("Vazamento   na   pia"));
                // F5 takes the place of the save button here; the order must be on the page once
                // the window closes.
                QTest::keyClick(&j, Qt::Key_F5);
            });
            p.BitBtn1->click();
            EXPECT_TRUE(p.PnOsSitu->isVisible());
            EXPECT_EQ(p.PnOsSitu->text(), QStringLiteral("AGUARDANDO"));
        });
    }
    // Codes 1 and 2 with no gap show that the two cancelled windows used no number and that
    // numbering does not restart per property. In "1:12:A:1:-:LA" the owner is 1, the dash is the
    // missing contract and LA joins charge L and payment A. The coalesce is needed because joining
    // a null in SQL makes the whole text null.
    EXPECT_EQ(coluna("select cast(list(IO_CODIGO || ':' || IO_IMOVEL || ':' || IO_SITUACAO || ':' || IO_PROPRIETARIO || ':' || "
                     "coalesce(cast(IO_LOCACAO as varchar(10)), '-') || ':' || IO_COBRANCA || IO_FORMAPGTO, ' ') as varchar(200)) "
                     "from IMOVEISORDEMSERVICO"),
              QStringLiteral("1:12:A:1:-:LA 2:13:A:1:-:LA"));
    EXPECT_EQ(ler(QStringLiteral("select IO_DATA from IMOVEISORDEMSERVICO where IO_CODIGO = 1")).toDate(), QDate(2026, 3, 10));
}

TEST_F(OrdensServico, ContratoEmCursoPreencheMoradorECoproprietarioEscolhidoEGravado)
{
    // Of the three contracts only 9 is running: 7 ended in January 2025, before the fixed clock's
    // March 2026, and 8 has no end date but is marked as excluded.
    locacao(7, 12, "'2025-01-01'", "N");
    locacao(8, 12, "null", "S");
    locacao(9, 12, "null", "N");
    // Makes client 2 a co-owner, so the owners' grid has a second row to choose.
    m.executar(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (12, 2, 50)"));
    naPagina(12, [&](PaginaOrdensServico &p) {
        EsperaModal<TFrm_cad_ImovelOrdemServico> espera([](TFrm_cad_ImovelOrdemServico &j) {
            EXPECT_TRUE(j.CbMorador->isChecked());
            EXPECT_EQ(j.DBEdit37->text(), QStringLiteral("5"));
            EXPECT_EQ(j.EdtMorador->text(), QStringLiteral("Inquilino Cinco"));
            EXPECT_FALSE(j.PnProprietario->isVisible());
            // The owners' panel appears only with this charge, which is stored as P.
            j.DbCobranca->button(1)->click();
            EXPECT_TRUE(j.PnProprietario->isVisible());
            ASSERT_EQ(j.GridProprietarios->rowCount(), 2);
            EXPECT_EQ(j.GridProprietarios->item(1, 0)->text(), QStringLiteral("Socia Dois"));
            // The current row is what counts as the chosen owner: row 1 is client 2, so the order
            // must store owner 2 instead of the property's main owner 1.
            j.GridProprietarios->setCurrentCell(1, 0);
            j.CbSituacao->setCurrentIndex(1);
            capturar(j, "ordem-servico");
            j.BtnGravar->click();
        });
        p.BitBtn1->click();
        EXPECT_EQ(p.PnOsSitu->text(), QStringLiteral("EM ANDAMENTO"));
    });
    EXPECT_EQ(coluna("select IO_LOCACAO || ':' || IO_LOCATARIO || ':' || IO_MORADOR || ':' || IO_TELEFONE || ':' || IO_PROPRIETARIO || ':' || "
                     "IO_COBRANCA || IO_SITUACAO from IMOVEISORDEMSERVICO"),
              QStringLiteral("9:5:Inquilino Cinco:41988887777:2:PE"))
        << "the archived contract 8 is not running; the tenant's mobile stands for the phone";
}

TEST_F(OrdensServico, CodigosDigitadosSoValemCadastradosComNome)
{
    naPagina(12, [&](PaginaOrdensServico &p) {
        EsperaModal<TFrm_cad_ImovelOrdemServico> espera([&](TFrm_cad_ImovelOrdemServico &j) {
            // Property 12 has no contract here, so nothing is filled in beforehand; both boxes are
            // ticked so that a supplier and a tenant can be given by code.
            j.CbFornecedor->setChecked(true);
            j.CbMorador->setChecked(true);
            // The cases are a registered code with a blank name, two texts that are not plain
            // numbers, and a good code. The good one comes last so that its supplier is what the
            // order finally saves.
            const struct
            {
                const char *digitado;
                const char *nome;
            } casos[] = {{"4", ""}, {"x1", ""}, {"1 or 1=1", ""}, {"3", "Encanador Tres"}};
            for (const auto &c : casos) {
                dialogos.limpar();
                // An answer is prepared only where a refusal is expected, and the check below
                // allows no message at all for the good code.
                if (!*c.nome)
                    dialogos.responder(Dialogos::Ok);
                j.DBEdit1->setFocus();
                j.DBEdit1->clear();
                QTest::keyClicks(j.DBEdit1, QString::fromLatin1(c.digitado));
                // Moving the focus away ends the editing, which is when the code is looked up.
                // Name and message are therefore checked only after this.
                j.EdtValor->setFocus();
                EXPECT_EQ(j.EdtFornecedor->text(), QString::fromLatin1(c.nome)) << c.digitado;
                EXPECT_EQ(dialogos.textos(), *c.nome ? QStringList{} : QStringList{QStringLiteral("Por favor, informe um código válido para o fornecedor.")})
                    << c.digitado;
            }
            dialogos.limpar();
            dialogos.responder(Dialogos::Ok);
            j.DBEdit37->setFocus();
            // Client 1 exists and has a name but is not marked as tenant, so being a registered
            // client is not enough.
            QTest::keyClicks(j.DBEdit37, QStringLiteral("1"));
            j.EdtValor->setFocus();
            EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Por favor, informe um código válido para o morador.")})
                << "an owner is no tenant";
            j.DBEdit37->setFocus();
            // Selects what is left in the box, so that the typed 5 replaces it instead of being
            // added to it.
            j.DBEdit37->selectAll();
            QTest::keyClicks(j.DBEdit37, QStringLiteral("5"));
            j.EdtValor->setFocus();
            EXPECT_EQ(j.EdtMorador->text(), QStringLiteral("Inquilino Cinco"));
            j.BtnGravar->click();
        });
        p.BitBtn1->click();
    });
    EXPECT_EQ(coluna("select IO_FORNECEDOR || ':' || IO_FORNECEDORNOME || ':' || IO_LOCATARIO from IMOVEISORDEMSERVICO"),
              QStringLiteral("3:Encanador Tres:5"));
}

TEST_F(OrdensServico, GravacaoRecusadaMantemAJanelaEmEdicao)
{
    m.executar(QStringLiteral("create exception E_TESTE_OS 'recusada'"));
    // The database refuses the insert only for this supplier name, so the same window can fail
    // once and then succeed after just that field is corrected.
    m.executar(QStringLiteral("create trigger TESTE_OS for IMOVEISORDEMSERVICO active before insert position 0 as begin "
                              "if (new.IO_FORNECEDORNOME = 'RECUSADO') then exception E_TESTE_OS; end"));
    dialogos.aceitarTodos();
    naPagina(12, [&](PaginaOrdensServico &p) {
        EsperaModal<TFrm_cad_ImovelOrdemServico> espera([&](TFrm_cad_ImovelOrdemServico &j) {
            j.EdtFornecedor->setFocus();
            QTest::keyClicks(j.EdtFornecedor, QStringLiteral("RECUSADO"));
            // Leaving the supplier box ends its editing before the save.
            j.EdtDescricao->setFocus();
            QTest::keyClicks(j.EdtDescricao, QStringLiteral("Telhado"));
            j.BtnGravar->click();
            EXPECT_TRUE(j.isVisible()) << "the typed order stays";
            EXPECT_EQ(dialogos.pedidos().size(), 1) << "the refusal is told";
            EXPECT_EQ(j.EdtDescricao->toPlainText(), QStringLiteral("Telhado"));
            j.EdtFornecedor->setFocus();
            j.EdtFornecedor->selectAll();
            QTest::keyClicks(j.EdtFornecedor, QStringLiteral("PEDREIRO"));
            j.EdtDescricao->setFocus();
            // The second save must work from the same window, without retyping the description. It
            // also has to close the window, or the click that opened it would not return.
            j.BtnGravar->click();
        });
        p.BitBtn1->click();
        EXPECT_TRUE(espera.executou());
    });
    EXPECT_EQ(coluna("select IO_FORNECEDORNOME || ':' || cast(IO_DESCRICAO as varchar(100)) from IMOVEISORDEMSERVICO"),
              QStringLiteral("PEDREIRO:Telhado"));
}

TEST_F(OrdensServico, ImpressaoComAsPalavrasEExcluirSemPergunta)
{
    m.executar(QStringLiteral("insert into IMOVEISORDEMSERVICO (IO_CODIGO, IO_IMOVEL, IO_SITUACAO, IO_DATA, IO_COBRANCA, IO_FORMAPGTO, "
                              "IO_PROPRIETARIO, IO_DESCRICAO, IO_VALOR, IO_MORADOR) values "
                              "(4, 12, 'C', '2026-03-01', 'C', 'B', 1, 'Trocar    o   registro', 150.5, 'Ana')"));
    // The folder is deleted when the test ends, so the PDF has to be copied and read before then.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("os.pdf"));
    naPagina(12, [&](PaginaOrdensServico &p) {
        EXPECT_EQ(p.PnOsSitu->text(), QStringLiteral("CANCELADA"));
        EXPECT_EQ(p.MemoDescricao->toPlainText(), QStringLiteral("Trocar    o   registro"));
        capturarEmTelaPequena(*p.window(), "ordens-pagina");
        // Takes the place of the preview and writes the report to a file. It must be set before
        // the print button is clicked.
        p.Visualizar = [&](TFrm_RelImoveisOrdemServico &r) { ASSERT_TRUE(rel::SalvarPdf(r.Gerar(), pdf)); };
        // Let since the page was read: the sheet prints the status of now.
        m.executar(QStringLiteral("update IMOVEIS set IM_STATUS = 'L' where IM_CODIGO = 12"));
        p.BitBtn4->click();
        // Deletes the only order, so the situation panel has to disappear. No answer has been
        // prepared for a question, and the list of messages checked at the end has no room for
        // one.
        p.BitBtn3->click();
        EXPECT_FALSE(p.PnOsSitu->isVisible());
        // The answer is for the next click: printing with no order left gives a message instead of
        // a document.
        dialogos.responder(Dialogos::Ok);
        p.BitBtn4->click();
    });
    guardarPdf(pdf, "ordem-servico");
    const QString texto = leitura::TextoPdf(pdf);
    // The letters must be printed as words, C as CONDOMÍNIO and B as BOLETO, and 150.5 as 150,50.
    // The description kept its repeated spaces on the page but must be found here with single
    // ones.
    for (const char *esperado : {"Ordem de Serviço", "CONDOMÍNIO", "BOLETO", "Trocar o registro", "41999990000", "Dono Um", "150,50", "Ana", "LOCADO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The property was still available when the page was read, so this word would mean the sheet
    // used the old status.
    EXPECT_FALSE(texto.contains(QStringLiteral("DISPONÍVEL"))) << texto.toStdString();
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Por favor, antes de gerar o documento, cadastre uma ordem de serviço!")});
    EXPECT_EQ(coluna("select count(*) from IMOVEISORDEMSERVICO"), QStringLiteral("0"));
}
