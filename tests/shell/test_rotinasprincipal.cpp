/*
 * Checks the free helper functions behind the main window with literal inputs. Three tests compare
 * returned strings with tables of cases: the agency condition, the padded bank number and the
 * letter case. The desktop test builds a GravadorAreaTrabalho before the calls and then reads its
 * list of opened addresses. The marking tests fill a small data set through preencherLista, call
 * MarcarRegistros and read the marks through marcas, which puts the cursor back so that the row
 * position can be checked as well.
 */
#include "GravadorAreaTrabalho.h"
#include "ImpressaoQt.h"
#include "platform/data/MemDataSet.h"
#include "collection/NossoNumero.h"
#include "shell/RotinasPrincipal.h"

#include <QComboBox>
#include <stdexcept>

#include <gtest/gtest.h>

TEST(RotinasPrincipal, CondicaoAgenciaSQLFromTheChosenItem)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("TODAS AS AGÊNCIAS"), QStringLiteral("SEM AGÊNCIA"), QStringLiteral("001 - CENTRO"),
                    QStringLiteral("12 - BAIRRO")});
    // Each result is the tail of an SQL condition and starts with a space, so a column name can
    // stand right before it. The code ahead of the dash goes in unquoted and keeps its zeros: "001
    // - CENTRO" gives " = 001".
    const QStringList esperado{QStringLiteral(" <> '-1'"), QStringLiteral(" IS NULL"), QStringLiteral(" = 001"),
                               QStringLiteral(" = 12")};
    for (int i = 0; i < combo.count(); ++i) {
        combo.setCurrentIndex(i);
        EXPECT_EQ(CondicaoAgenciaSQL(combo), esperado[i]) << combo.currentText().toStdString();
    }
    combo.setCurrentIndex(-1);
    EXPECT_THROW(CondicaoAgenciaSQL(combo), std::out_of_range);
    // Because the code enters the SQL unquoted, text other than a plain number has to throw: a
    // quote, "1;2" and a blank code before the dash are each refused.
    combo.clear();
    combo.addItems({QStringLiteral("' OR 1=1"), QStringLiteral("1;2 - X"), QStringLiteral("   - VAZIA")});
    for (int i = 0; i < combo.count(); ++i) {
        combo.setCurrentIndex(i);
        EXPECT_THROW(CondicaoAgenciaSQL(combo), std::invalid_argument) << combo.currentText().toStdString();
    }
}

TEST(RotinasPrincipal, FormatarNossoNumero)
{
    struct Caso { const char *banco, *convenio, *numero, *resultado; };
    // For AILOS both parts are trimmed and zero-padded, to 8 and 9 digits: "1234" and "567" give
    // 00001234 + 000000567. Longer parts are kept whole, so 9 + 10 digits give 19. The bank name
    // is case-sensitive, and for another name the number comes back untouched, spaces included.
    const Caso casos[] = {
        {"AILOS", "1234", "567", "00001234000000567"},
        {"AILOS", " 1234 ", " 567 ", "00001234000000567"},
        {"AILOS", "123456789", "1234567890", "1234567891234567890"},
        {"ailos", "1234", " 567 ", " 567 "},
        {"SICREDI", "1234", " 0567 ", " 0567 "},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormatarNossoNumero(QString::fromLatin1(c.banco), QString::fromLatin1(c.convenio), QString::fromLatin1(c.numero)),
                  QString::fromLatin1(c.resultado))
            << c.banco << " " << c.numero;
}

TEST(RotinasPrincipal, AjustarCaixaTextoFollowsTheAgencysSetting)
{
    struct Caso { const char *caixa, *texto, *resultado; };
    const Caso casos[] = {
        {"0", "joão da silva", "JOÃO DA SILVA"},
        {"1", "JOÃO DA SILVA", "joão da silva"},
        {"2", "JOÃO DA SILVA", "João da Silva"},
        {"3", "João da SILVA", "João da SILVA"},
        {"", "João", "João"},
        {"0", "   ", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(AjustarCaixaTexto(QString::fromUtf8(c.texto), QString::fromLatin1(c.caixa)), QString::fromUtf8(c.resultado))
            << c.caixa << " " << c.texto;
}

TEST(RotinasPrincipal, FilesFoldersAndSitesGoToTheDesktop)
{
    {
        GravadorAreaTrabalho desktop;
        AbrirArquivoOuSite(QStringLiteral("https://exemplo.com.br/ajuda"));
        AbrirArquivoOuSite(QStringLiteral("/tmp/relatorio.pdf"));
        EXPECT_TRUE(AbrirPastaExplorer(QStringLiteral("/tmp/Cobranca")));
        ASSERT_EQ(desktop.abertos.size(), 3);
        EXPECT_EQ(desktop.abertos[0], QUrl(QStringLiteral("https://exemplo.com.br/ajuda")));
        EXPECT_EQ(desktop.abertos[1], QUrl::fromLocalFile(QStringLiteral("/tmp/relatorio.pdf")));
        EXPECT_EQ(desktop.abertos[2], QUrl::fromLocalFile(QStringLiteral("/tmp/Cobranca")));
    }
    // Built with false, the recorder refuses to open, and AbrirPastaExplorer must return that
    // failure. The block above has already destroyed the first recorder, so the two never overlap.
    GravadorAreaTrabalho recusa(false);
    EXPECT_FALSE(AbrirPastaExplorer(QStringLiteral("/tmp/Cobranca")));
}

namespace {

// A list with the "Marcado" column the registries show as a check mark.
void preencherLista(ds::MemDataSet &lista, int linhas)
{
    lista.addFieldDef(QStringLiteral("CODIGO"), ds::FieldType::Integer);
    lista.addFieldDef(QStringLiteral("Marcado"), ds::FieldType::String, 1);
    lista.createDataSet();
    for (int i = 1; i <= linhas; ++i) {
        lista.append();
        lista.field(QStringLiteral("CODIGO")).setValue(i);
        lista.post();
    }
}

QStringList marcas(ds::MemDataSet &lista)
{
    QStringList m;
    // The walk moves the list's own cursor; without the bookmark the recNo checks that follow
    // would see the end of the list.
    const ds::Bookmark atual = lista.bookmark();
    for (lista.first(); !lista.eof(); lista.next())
        m << lista.field(QStringLiteral("Marcado")).asString();
    lista.gotoBookmark(atual);
    return m;
}

} // namespace

TEST(RotinasPrincipal, MarcarRegistrosMarksTheCurrentRowOrEveryRow)
{
    ds::MemDataSet lista;
    preencherLista(lista, 3);
    lista.setRecNo(2);
    MarcarRegistros(lista, true, false);
    EXPECT_EQ(marcas(lista), (QStringList{"", "a", ""}));
    EXPECT_EQ(lista.recNo(), 2);

    MarcarRegistros(lista, true, true);
    EXPECT_EQ(marcas(lista), (QStringList{"a", "a", "a"}));
    EXPECT_EQ(lista.recNo(), 1) << "marking all leaves the list on its first row";

    lista.setRecNo(3);
    MarcarRegistros(lista, false, false);
    EXPECT_EQ(marcas(lista), (QStringList{"a", "a", ""}));
    EXPECT_EQ(lista.state(), ds::DataSetState::Browse);
}

TEST(RotinasPrincipal, MarcarRegistrosLeavesAListBeingEditedOrEmptyAlone)
{
    ds::MemDataSet vazia;
    preencherLista(vazia, 0);
    MarcarRegistros(vazia, true, true);
    EXPECT_TRUE(vazia.isEmpty());

    ds::MemDataSet lista;
    preencherLista(lista, 2);
    lista.edit();
    MarcarRegistros(lista, true, true);
    EXPECT_EQ(lista.state(), ds::DataSetState::Edit);
    lista.cancel();
    EXPECT_EQ(marcas(lista), (QStringList{"", ""}));

    // A read-only mark column makes the marking fail partway, which shows that the controls are
    // enabled again on the error path too.
    lista.field(QStringLiteral("Marcado")).setReadOnly(true);
    EXPECT_ANY_THROW(MarcarRegistros(lista, true, true));
    EXPECT_FALSE(lista.controlsDisabled()) << "the list's controls come back after a failure";
}
