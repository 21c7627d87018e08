// The IPTU report through its filter, as a user chooses cities and properties.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"

#include "common/data/UDMReport.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/data/DataSource.h"
#include "platform/report/Saidas.h"
#include "platform/ui/DbGrid.h"
#include "receipts/relatorios/UFiltroIPTU.h"
#include "receipts/relatorios/URelIPTU.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace relatorioiptu_teste {

// Cities 1 PORTO ALEGRE and 2 CANOAS. Properties: 1 with only its third
// registration (owner BRUNO, a person), 2 with none, 3 archived, 4 whose tax
// holder is another person, 5 rented with two open contracts (one with no
// archive flag) and an archived one (owner ANA, a company), 6 rented in
// CANOAS, 7 without a district.
class RelatorioIPTU : public ::testing::Test
{
protected:
    // The rows go in from cities down to contracts, so that each row's references already exist.
    // GoogleTest builds a new fixture for each test, so no test sees rows changed by another.
    RelatorioIPTU()
    {
        for (const char *sql : {
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'PORTO ALEGRE', 'RS')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'CANOAS', 'RS')",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CENTRO', 1)",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (2, 'NITEROI', 2)",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (10, 'BRUNO', 'F', '12345678909')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CNPJ) values (11, 'ANA', 'J', '11222333000181')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_EXCLUIDO, IM_STATUS, IM_INSCRIMOB3, "
                 "IM_IPTU_CADASTROPREF) values (1, 'RUA UM, 1', 10, 1, 'N', 'D', 'C-333', 'CAD1')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_EXCLUIDO, IM_STATUS) "
                 "values (2, 'RUA DOIS, 2', 10, 1, 'N', 'D')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_EXCLUIDO, IM_STATUS, IM_INSCRIMOB1) "
                 "values (3, 'RUA TRES, 3', 10, 1, 'S', 'D', 'A-3')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_EXCLUIDO, IM_STATUS, IM_INSCRIMOB1, "
                 "IM_IPTU_TITULAR, IM_IPTU_NOMETITULAR, IM_IPTU_CPFCNPJ) values (4, 'RUA QUATRO, 4', 10, 2, 'N', 'D', 'A-4', 'O', "
                 "'TITULAR OUTRO', '99988877766')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_EXCLUIDO, IM_STATUS, IM_INSCRIMOB1, "
                 "IM_INSCRIMOB2) values (5, 'RUA CINCO, 5', 11, 1, 'N', 'L', 'A-5', 'B-5')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_EXCLUIDO, IM_STATUS, IM_INSCRIMOB1) "
                 "values (6, 'RUA SEIS, 6', 11, 2, 'N', 'L', 'A-6')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO, IM_STATUS, IM_INSCRIMOB1) "
                 "values (7, 'RUA SETE, 7', 10, 'N', 'D', 'A-7')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (5, 5, 20, 'N')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO) values (8, 5, 20)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (9, 5, 20, 'S')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (12, 6, 20, 'N')",
             })
            m.executar(QString::fromLatin1(sql));
    }

    // The report's rows as "property:contract:holder:document".
    QStringList linhas()
    {
        QStringList r;
        // This is the report's own data set, not a copy, so the walk leaves its cursor past the
        // last row.
        ds::DataSet &d = dmReport.cds_imoveisIPTU;
        for (d.first(); !d.eof(); d.next()) {
            // A property with no current contract has a null here and is written as "-", as in
            // "7:-:BRUNO:123.456.789-09".
            const ds::Field &loc = d.field(QStringLiteral("LO_CODIGOATUAL"));
            r << QStringLiteral("%1:%2:%3:%4")
                     .arg(d.field(QStringLiteral("IM_CODIGO")).asString(), loc.isNull() ? QStringLiteral("-") : loc.asString(),
                          d.field(QStringLiteral("C_NOMETITULAR")).asString(), d.field(QStringLiteral("C_CPFTITULAR")).asString());
        }
        return r;
    }
    // Makes a city current by moving the cursor of the data set behind the grid, without clicking
    // a row. An invalid QVariant is used to look for the row without a code.
    void escolherCidade(TFrm_FiltroIPTU &f, const QVariant &codigo)
    {
        // The loop has no body because its condition does the search: it stops on the first match,
        // or at the end when there is none.
        ds::DataSet &cidades = *f.GridCidades->dataSource()->dataSet();
        for (cidades.first(); !cidades.eof() && cidades.field(QStringLiteral("CI_CODIGO")).value() != codigo; cidades.next()) {
        }
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_FALSE(cidades.eof());
    }

    // The order of these members matters: dmReport is built from m.dm, so m has to be constructed
    // before it and destroyed after it.
    DataModuloTeste m;
    TDMReport dmReport{m.dm};
    GravadorDialogos dialogos;
};

TEST_F(RelatorioIPTU, CidadesEImoveisEscolhidosComOContratoQueAluga)
{
    // Taken before the window exists, so that the check after closing compares with the untouched
    // statement.
    const QString base = dmReport.cds_imoveisIPTU.dst().sql();
    RegistroJanelas registro;
    // The window is made through the registry, as the program would open it. The lambda hands over
    // the fixture's own data module, so linhas() reads the same data set that the window filters.
    RegistrarRelatorioIPTU(registro, [this] { return &dmReport; });
    std::unique_ptr<QWidget> janela(registro.FabricaDe(QStringLiteral("TFrm_FiltroIPTU"))(nullptr));
    auto &f = *qobject_cast<TFrm_FiltroIPTU *>(janela.get());
    EXPECT_EQ(f.windowTitle(), "IPTU - Relatório");
    QList<std::pair<bool, QStringList>> saidas;
    // Stands in for the preview and the printer. The rows are read inside the call, while the data
    // set still holds what this output would show.
    f.Saida = [&](TFrm_RelIPTU &, bool visualizar) { saidas << std::pair{visualizar, linhas()}; };
    f.show();

    // Property 5 carries the contract rule: 5 and 8 are open and 9 is archived, and the report
    // must name 8. The missing archive flag on 8 therefore counts as not archived. Properties 2
    // (no registration) and 3 (archived) are expected in no case.
    const struct
    {
        const char *nome;
        int cidades;    // 0 "&Todas", 1 "&Selecionada"
        int imoveis;    // 0 "&Todos", 1 "&Locados"
        QVariant cidade;
        QStringList esperado;
    } casos[] = {
        // By city code, then the holder's owner's name; 7 has no city.
        {"todas", 0, 0, {},
         {"7:-:BRUNO:123.456.789-09", "5:8:ANA:11.222.333/0001-81", "1:-:BRUNO:123.456.789-09", "6:12:ANA:11.222.333/0001-81",
          "4:-:TITULAR OUTRO:99988877766"}},
        {"locados", 0, 1, {}, {"5:8:ANA:11.222.333/0001-81", "6:12:ANA:11.222.333/0001-81"}},
        {"locados de Porto Alegre", 1, 1, 1, {"5:8:ANA:11.222.333/0001-81"}},
        {"Canoas", 1, 0, 2, {"6:12:ANA:11.222.333/0001-81", "4:-:TITULAR OUTRO:99988877766"}},
    };
    for (const auto &c : casos) {
        // The numbers in the table are the button ids in each group, so they must follow the order
        // of the choices on the form.
        QTest::mouseClick(f.RGCidades->button(c.cidades), Qt::LeftButton);
        QTest::mouseClick(f.RGImoveis->button(c.imoveis), Qt::LeftButton);
        if (c.cidade.isValid())
            escolherCidade(f, c.cidade);
        // One case has both a city and rented properties, so a single picture is taken.
        if (c.imoveis == 1 && c.cidade.isValid())
            capturar(f, "filtro_iptu");
        // Cleared for each case, so that the two outputs counted below belong to this filter.
        saidas.clear();
        QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
        // The second output comes from the same filter without touching it again, which shows that
        // the first run left nothing behind that changes the rows or the contract picked.
        QTest::mouseClick(f.BtnImprimir, Qt::LeftButton);
        // Has to stop the test on failure, because the next lines read entries 0 and 1.
        ASSERT_EQ(saidas.size(), 2) << c.nome;
        EXPECT_TRUE(saidas.at(0).first && !saidas.at(1).first) << c.nome << ": a preview, then the printer";
        EXPECT_EQ(saidas.at(0).second, c.esperado) << c.nome;
        EXPECT_EQ(saidas.at(1).second, c.esperado) << c.nome << ": the same contract each time";
    }

    // The city list's row of the properties without a district has no code.
    QTest::mouseClick(f.RGCidades->button(1), Qt::LeftButton);
    // Property 7 has no district and so no city, which is what puts this row in the list.
    escolherCidade(f, QVariant());
    saidas.clear();
    // The answer is set before the click because the message opens, and has to be answered, during
    // the click itself.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f.BtnImprimir, Qt::LeftButton);
    // The refusal must come before any output is made.
    EXPECT_TRUE(saidas.isEmpty());
    EXPECT_EQ(dialogos.ultimo().texto, "Selecione na lista a cidade do relatório.");

    QTest::mouseClick(f.BtnFechar, Qt::LeftButton);
    EXPECT_EQ(dmReport.cds_imoveisIPTU.dst().sql(), base) << "closing puts the base statement back";
}

TEST_F(RelatorioIPTU, PdfPorCidadeComContagens)
{
    // Built directly, without the registry, and with no choice clicked: the report below is what
    // the form gives as it opens.
    TFrm_FiltroIPTU f(nullptr, dmReport);
    QTemporaryDir pasta;
    // Setting VELQ_PDF_IPTU keeps the PDF at that path for a look by eye. Otherwise it goes with
    // the temporary folder, which has to live until the text has been read.
    const QString caminho = qEnvironmentVariableIsSet("VELQ_PDF_IPTU") ? qEnvironmentVariable("VELQ_PDF_IPTU")
                                                                       : pasta.filePath(QStringLiteral("iptu.pdf"));
    // The failed ASSERT would leave just the lambda, so the text checks below still run and fail
    // on their own.
    f.Saida = [&](TFrm_RelIPTU &relatorio, bool) { ASSERT_TRUE(rel::SalvarPdf(relatorio.Gerar(), caminho)); };
    f.show();
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    const QString texto = leitura::TextoPdf(caminho);
    // The literals hold accented letters, hence fromUtf8 below rather than the fromLatin1 used for
    // the SQL.
    for (const char *esperado : {"Relatório de IPTU", "Ordenado por Nome", "Imv", "Loc", "Proprietário/Titular", "CPF/CNPJ",
                                 "Inscrição 3", "Cadastro", "PORTO ALEGRE", "CANOAS", "TITULAR OUTRO", "C-333", "CAD1",
                                 "11.222.333/0001-81"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The groups are property 7 without a city, 1 and 5 in PORTO ALEGRE, and 4 and 6 in CANOAS.
    EXPECT_EQ(texto.count(QStringLiteral("Total de registros:")), 3) << "one per city, the one without a city too";
    // Property, contract and owner on one row. The loose spacing allows for however the columns
    // come out of the PDF as text.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\b5\\s+8\\s+ANA")))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total de registros:\\s*2")))) << texto.toStdString();
    // The three groups add up: 1 + 2 + 2 = 5.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Quantidade total:\\s*5")))) << texto.toStdString();
    // Property 2 has no registration and property 3 is archived, so neither address may be
    // printed.
    EXPECT_FALSE(texto.contains(QStringLiteral("RUA DOIS")));
    EXPECT_FALSE(texto.contains(QStringLiteral("RUA TRES")));
}

} // namespace relatorioiptu_teste
