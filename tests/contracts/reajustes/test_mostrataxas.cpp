// The fee chain dialog on a real database: which registry applies for a
// contract, a property and a client, the rows' values and notes.
#include "DataModuloTeste.h"
#include "contracts/reajustes/UMostraTaxas.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace mostrataxas_teste {

// Opens the fee dialog for contracts, properties and clients and checks which registry it names as
// the source of the fees. The fixture inserts two chains from contract to property to owner, one
// keeping its own fees at each level and one passing them on. The helper mostrar sets the type and
// code, shows the dialog, turns its label and grid into text and closes it, so each test compares
// plain strings.
class MostraTaxasTest : public ::testing::Test
{
protected:
    MostraTaxasTest()
    {
        // Contract 1, property 1 and client 10 carry 'N' and use their own fees; contract 2,
        // property 2 and client 11 carry 'S' and defer to the next level. Clients come first, then
        // properties, then contracts, so each row refers to one that already exists.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_COMISSAOLOCACAO, CL_TAXASCONFIGURACOES) values (10, 'DONO', 9, 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TAXASCONFIGURACOES) values (11, 'DONO CF', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_COMISSAOLOCACAO, IM_TAXASPROPRIETARIO) "
                 "values (1, 'RUA A', 10, 8.5, 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO) values (2, 'RUA B', 11, 'S')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA, LO_TAXASIMOVEL) values (1, 1, 'N', 'N')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA, LO_TAXASIMOVEL) values (2, 2, 'N', 'S')",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // Returns the registry label at index 0 and the three data rows at 1 to 3, with cells joined
    // by a bar. The type and code are set before the dialog is shown.
    QStringList mostrar(const char *tipo, int codigo)
    {
        TFrm_MostraTaxas dialogo(nullptr, m.dm);
        dialogo.setProperty("tipo", QString::fromUtf8(tipo));
        dialogo.setProperty("codigo", codigo);
        dialogo.show();
        QApplication::processEvents();
        QStringList linhas{dialogo.LblCadastro->text()};
        // Every text shows whole in its column, titles included.
        for (int l = 0; l < 4; ++l) {
            for (int c = 0; c < 6; ++c) {
                // Cells without an item are skipped; the others must fit with two pixels to spare.
                if (const QTableWidgetItem *item = dialogo.SGrid->item(l, c)) {
                    EXPECT_LE(dialogo.SGrid->fontMetrics().horizontalAdvance(item->text()), dialogo.SGrid->columnWidth(c) - 2)
                        << item->text().toStdString();
                }
            }
        }
        // Starts after the title row. A cell without an item counts as empty text, so a blank row
        // reads as five bars between six empty cells.
        for (int l = 1; l < 4; ++l) {
            QStringList celulas;
            for (int c = 0; c < 6; ++c)
                celulas << (dialogo.SGrid->item(l, c) ? dialogo.SGrid->item(l, c)->text() : QString());
            linhas << celulas.join(u'|');
        }
        QTest::mouseClick(dialogo.BtnOK, Qt::LeftButton);
        EXPECT_FALSE(dialogo.isVisible());
        return linhas;
    }

    DataModuloTeste m;
};

TEST_F(MostraTaxasTest, NamesTheRegistryWhoseFeesApply)
{
    const QStringList propria = mostrar("LOCAÇÃO", 1);
    EXPECT_EQ(propria.at(0), "LOCAÇÃO");
    // The property's 8.5 is shown as "8,50%", and fees left unset in the insert appear as "0,00%".
    EXPECT_EQ(propria.at(1), "IMÓVEL|8,50%|0,00%|0,00%|0,00%|APLICAR TAXAS DO IMÓVEL");
    EXPECT_EQ(propria.at(2), "PROPRIETÁRIO|9,00%|0,00%|0,00%|0,00%|APLICAR TAXAS DO PROPRIETÁRIO");
    EXPECT_TRUE(propria.at(3).startsWith(QStringLiteral("CONFIGURAÇÕES|")));

    const QStringList configuracoes = mostrar("LOCAÇÃO", 2);
    // Each level defers, so the search ends at the configuration. The property's note points to
    // the owner and the owner's note to the configuration.
    EXPECT_EQ(configuracoes.at(0), "CONFIGURAÇÕES");
    EXPECT_TRUE(configuracoes.at(1).endsWith(QStringLiteral("APLICAR TAXAS DO PROPRIETÁRIO")));
    EXPECT_TRUE(configuracoes.at(2).endsWith(QStringLiteral("APLICAR TAXAS DAS CONFIGURAÇÕES")));

    EXPECT_EQ(mostrar("IMÓVEIS", 1).at(0), "IMÓVEL");
    const QStringList cliente = mostrar("CLIENTES", 10);
    EXPECT_EQ(cliente.at(0), "PROPRIETÁRIO");
    // A client has no property above it in the chain, so the property row stays blank.
    EXPECT_EQ(cliente.at(1), "|||||");
    EXPECT_EQ(mostrar("CLIENTES", 11).at(0), "CONFIGURAÇÕES");
}

} // namespace mostrataxas_teste
