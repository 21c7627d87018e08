// The property groups dialog driven by clicks and keys on the embedded
// database, and the map of a property's address handed to the browser.
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/UCon_Pai.h"
#include "platform/data/MemDataSet.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "properties/JanelasImoveisComplementares.h"
#include "properties/MapaImovel.h"
#include "properties/UGrupos_Imoveis.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <memory>

using ds::DataSetState;

namespace grupos_mapa_imoveis_teste {

// Picks the row found by `texto` in the look-up that opens next.
void escolherNaConsulta(const QString &texto)
{
    // The zero-delay timer fires only while an event loop runs. Call this before the click or key
    // that opens the look-up: the modal window then runs the lambda while the caller is still
    // blocked inside that click. `texto` is captured by value because this function has long
    // returned by then.
    QTimer::singleShot(0, [texto] {
        auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget());
        // Without an active look-up the lambda arms a fresh timer and tries again. There is no
        // limit on the attempts, so queue a pick only before a step that really opens the look-up.
        if (!consulta) {
            escolherNaConsulta(texto);
            return;
        }
        // The search has to run before the selection, because the button takes the row the search
        // has found.
        consulta->EdtPesquisa->setText(texto);
        consulta->BtnExecutaPesquisaClick();
        consulta->BtnSelecionar->click();
    });
}

// Data shared by the dialog tests: property 1 starts without a group and is the current record,
// while property 2 already holds group 2.
class GruposImoveisTest : public ::testing::Test
{
protected:
    GruposImoveisTest()
    {
        // The single link belongs to property 2. A list that forgot to filter by property would
        // show it in the dialog of property 1.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Dono')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO) values (1, 'Rua das Flores, 9', 1, 'AP', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO) values (2, 'Rua Dois', 1, 'AP', 'N')",
                 "insert into GRUPIMO (GI_CODIGO, GI_DESCRICAO) values (1, 'Praia')",
                 "insert into GRUPIMO (GI_CODIGO, GI_DESCRICAO) values (2, 'Centro')",
                 "insert into IMOVEISGRUPOS (IG_IMOVEL, IG_GRUPO) values (2, 2)",
             })
            m.executar(QString::fromUtf8(sql));
        // The dialog receives only the data module, so the property it works on is the current
        // record here. Without the locate, the address and the groups checked below could belong
        // to another row.
        m.dm.cds_imoveis.open();
        m.dm.cds_imoveis.locate(QStringLiteral("IM_CODIGO"), 1);
        // Taken before a dialog opens, so that a test can later tell whether the shared dataset
        // got its own query back.
        sqlGrupos = m.dm.cds_imoveis_grupos.dst().sql();
    }
    // `Ambiente()` outlives the fixture. Clearing it keeps a hook set by one test, such as
    // `NomeImoveis`, from reaching the next.
    ~GruposImoveisTest() override { Ambiente() = {}; }

    // Reads the table through a query of its own instead of the dialog's dataset, so a row still
    // being edited does not count as saved. The ordering lets the result be compared with a fixed
    // list such as {1, 2}.
    QList<int> gruposNoBanco() const
    {
        QList<int> r;
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select IG_GRUPO from IMOVEISGRUPOS where IG_IMOVEL = 1 order by IG_GRUPO"));
        for (q.open(); !q.eof(); q.next())
            r << q.asInteger(QStringLiteral("IG_GRUPO"));
        return r;
    }

    // Must stay declared before `busca`, which is built from `m.dm`. Members are built in this
    // order and destroyed in reverse.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    QString sqlGrupos;
};

} // namespace grupos_mapa_imoveis_teste
using namespace grupos_mapa_imoveis_teste;

TEST_F(GruposImoveisTest, IncluiPelaConsultaOuPeloCodigoEExclui)
{
    Ambiente().NomeImoveis = [] { return QStringLiteral("Salas"); };
    {
        // The inner block ends the dialog's life before the last two checks, which look at what
        // its destruction leaves in the shared dataset.
        TFrm_Grupos_Imoveis g(nullptr, m.dm, false);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        EXPECT_EQ(g.windowTitle(), QStringLiteral("Grupos de Salas - Cadastro "));
        EXPECT_EQ(g.LblTitulo->text(), QStringLiteral("Cadastro de Grupos dos Salas"));
        EXPECT_EQ(g.LblLocacao->text(), QStringLiteral("Rua das Flores, 9"));
        EXPECT_TRUE(m.dm.cds_imoveis_grupos.isEmpty()) << "another property's group is not listed";
        EXPECT_FALSE(g.BtnGravar->isEnabled());

        // F3 in the code box opens the look-up: the group is saved at once.
        escolherNaConsulta(QStringLiteral("Praia"));
        // The key reaches the box only with the focus on it. The pick was queued one line earlier
        // and is made while this key press is being handled, so the table can be read right after
        // it.
        g.EdtCodLocatario->setFocus();
        QTest::keyClick(g.EdtCodLocatario, Qt::Key_F3);
        EXPECT_EQ(gruposNoBanco(), QList<int>{1});
        EXPECT_EQ(g.EdtNomeGrupo->text(), QStringLiteral("Praia"));
        EXPECT_FALSE(g.BtnGravar->isEnabled());

        // The same group again is refused.
        dialogos.responder(Dialogos::Ok);
        // Both the reply and the pick are queued before the click, since the look-up and the
        // refusal both appear inside it.
        escolherNaConsulta(QStringLiteral("Praia"));
        g.BtnProprietario->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Grupo já incluido neste cadastro de imóvel!"));
        EXPECT_EQ(gruposNoBanco(), QList<int>{1});

        // A new row must be saved or dropped before another; saving asks for the group.
        g.BtnIncluir->click();
        EXPECT_TRUE(g.BtnGravar->isEnabled());
        // In the order they are provoked: a second new row while one is pending, then saving that
        // pending row without a group.
        const char *recusas[] = {"Você deve gravar ou excluir o grupo atual para posteriormente incluir outro grupo!",
                                 "Você deve informar o grupo para posteriormente gravar!"};
        dialogos.responder(Dialogos::Ok);
        g.BtnIncluir->click();
        dialogos.responder(Dialogos::Ok);
        g.BtnGravar->click();
        // The refusal of the repeated group was recorded earlier, so only the last two texts are
        // compared. With three recorded, `mid(1)` is taken.
        EXPECT_EQ(dialogos.textos().mid(dialogos.textos().size() - 2), (QStringList{QString::fromUtf8(recusas[0]), QString::fromUtf8(recusas[1])}));
        g.EdtCodLocatario->setFocus();
        // The other way in: the code is typed and nothing is written until the save button is
        // clicked. Code 2 is then resolved to "Centro".
        QTest::keyClicks(g.EdtCodLocatario, QStringLiteral("2"));
        g.BtnGravar->click();
        EXPECT_EQ(gruposNoBanco(), (QList<int>{1, 2}));
        EXPECT_EQ(g.EdtNomeGrupo->text(), QStringLiteral("Centro"));

        // The row just saved, group 2, is still the current one, so it is the one removed and
        // group 1 stays.
        g.BtnExcluir->click();
        EXPECT_EQ(gruposNoBanco(), QList<int>{1});
        // A row begun and dropped leaves nothing behind.
        g.BtnIncluir->click();
        g.BtnExcluir->click();
        // Dropping an unsaved row must end the insert. A dataset still in insert state would make
        // the next new row be refused.
        EXPECT_EQ(m.dm.cds_imoveis_grupos.state(), DataSetState::Browse);
        QTest::keyClick(&g, Qt::Key_Escape);
        EXPECT_FALSE(g.isVisible());
    }
    EXPECT_EQ(m.dm.cds_imoveis_grupos.dst().sql(), sqlGrupos) << "the chain's own text is back";
    EXPECT_FALSE(m.dm.cds_imoveis_grupos.isActive());
}

// A user who only consults the registry sees the groups and changes nothing.
TEST_F(GruposImoveisTest, SomenteConsulta)
{
    // Linked to property 1 before the dialog opens, so exactly one group has to be listed.
    m.executar(QStringLiteral("insert into IMOVEISGRUPOS (IG_IMOVEL, IG_GRUPO) values (1, 1)"));
    {
        TFrm_Grupos_Imoveis g(nullptr, m.dm, true);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        EXPECT_EQ(m.dm.cds_imoveis_grupos.recordCount(), 1);
        for (QPushButton *b : {g.BtnIncluir, g.BtnGravar, g.BtnExcluir, g.BtnProprietario})
            EXPECT_TRUE(b->isHidden()) << qPrintable(b->objectName());
        g.EdtCodLocatario->setFocus();
        // Keys do not pass through the hidden buttons, so the shortcut and the typing are tried
        // separately. Neither may take the dataset out of Browse or raise a message.
        QTest::keyClick(g.EdtCodLocatario, Qt::Key_F3);
        QTest::keyClicks(g.EdtCodLocatario, QStringLiteral("2"));
        EXPECT_EQ(m.dm.cds_imoveis_grupos.state(), DataSetState::Browse);
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
    }
    EXPECT_EQ(gruposNoBanco(), QList<int>{1});
    // The dataset belongs to the data module and outlives the dialog, so a read-only state left on
    // it would also bind its next user.
    EXPECT_FALSE(m.dm.cds_imoveis_grupos.readOnly());
}

// The registered dialog reads the registry's right: "C" only looks.
TEST_F(GruposImoveisTest, RegistradoPeloDireitoDoCadastro)
{
    RegistroJanelas registro;
    RegistrarJanelasImoveisComplementares(registro, [this] { return &m.dm; });
    ASSERT_TRUE(registro.TemJanela(QStringLiteral("TFrm_Arq_Imoveis")));
    for (const char *direito : {"S", "C"}) {
        // The right is replaced before the factory builds the window, so each round sees its own
        // value. Other rights come back as an empty string.
        DireitosUsuario::DefinirFonte([direito](const QString &c) {
            return c == QLatin1String("US_CADIMOVEIS") ? QString::fromLatin1(direito) : QString();
        });
        // The window is built without a parent, so the pointer owns it and destroys it at the end
        // of each round.
        std::unique_ptr<QWidget> janela(registro.FabricaDe(QStringLiteral("TFrm_Grupos_Imoveis"))(nullptr));
        auto *g = qobject_cast<TFrm_Grupos_Imoveis *>(janela.get());
        ASSERT_TRUE(g);
        // The window is never shown, so `isVisible()` would be false for both rights. `isHidden()`
        // tells a button hidden on purpose from one merely waiting for its window.
        EXPECT_EQ(g->BtnIncluir->isHidden(), *direito == 'C') << direito;
    }
    DireitosUsuario::DefinirFonte({});
}

// Follows each address twice: as the plain text built from the record, and as the query of the
// opened URL, which must decode to that same text.
TEST(MapaImovel, EnderecoDoImovelNaPesquisaDoMapa)
{
    struct Caso
    {
        const char *endereco, *cidade, *estado, *cep;
        const char *texto;
    };
    // An empty city and state drop out together with their commas, while an empty postal code
    // still leaves the comma before it: "Rua A, 10" alone with 80000000 gives "Rua A,
    // 10,80000000", but with Curitiba and PR it ends in "PR,". The last two rows carry characters
    // that have a meaning of their own in a URL.
    const Caso casos[] = {
        {"Rua A, 10", "Curitiba", "PR", "80000000", "Rua A, 10,Curitiba,PR,80000000"},
        {"Rua A, 10", "", "", "80000000", "Rua A, 10,80000000"},
        {"Rua A, 10", "Curitiba", "PR", "", "Rua A, 10,Curitiba,PR,"},
        {"Rua A & B, 5 #2", "São Paulo", "SP", "", "Rua A & B, 5 #2,São Paulo,SP,"},
        {"Av. 1+1=2 100%", "", "", "", "Av. 1+1=2 100%,"},
    };
    for (const Caso &c : casos) {
        ds::MemDataSet imovel;
        for (const char *campo : {"IM_ENDERECO", "CI_NOME", "CI_ESTADO", "IM_CEP"})
            imovel.addFieldDef(QString::fromLatin1(campo), ds::FieldType::String, 100);
        imovel.createDataSet();
        imovel.append();
        imovel.field(QStringLiteral("IM_ENDERECO")).setValue(QString::fromUtf8(c.endereco));
        imovel.field(QStringLiteral("CI_NOME")).setValue(QString::fromUtf8(c.cidade));
        imovel.field(QStringLiteral("CI_ESTADO")).setValue(QString::fromUtf8(c.estado));
        imovel.field(QStringLiteral("IM_CEP")).setValue(QString::fromUtf8(c.cep));
        imovel.post();
        EXPECT_EQ(EnderecoParaMapa(imovel), QString::fromUtf8(c.texto));

        // Created before the call so that the URL is recorded here, and anew in each round so that
        // the count of one refers to this address alone.
        GravadorAreaTrabalho area;
        EXPECT_TRUE(AbrirMapaImovel(imovel));
        ASSERT_EQ(area.abertos.size(), 1);
        const QUrl &url = area.abertos.first();
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_EQ(url.path(), QStringLiteral("/maps"));
        // An unescaped "#" would cut the address there: "5 #2" would lose its "2" to the fragment.
        EXPECT_TRUE(url.fragment().isEmpty()) << c.endereco;
        // A server reads a bare "+" as a space and "&" or "=" as delimiters.
        const QString enviado = url.toString(QUrl::FullyEncoded);
        // Only the text after "q=" is searched, because that first "=" is a legitimate delimiter.
        // In "1+1=2 100%" the plus and the equals sign must therefore arrive percent-encoded.
        EXPECT_FALSE(enviado.mid(enviado.indexOf(QStringLiteral("q=")) + 2).contains(QRegularExpression(QStringLiteral("[&#+= ]"))))
            << qPrintable(enviado);
        const QUrlQuery consulta(url);
        // A bare "&" in "Rua A & B" would split the address into two items.
        EXPECT_EQ(consulta.queryItems(QUrl::FullyDecoded).size(), 1) << c.endereco;
        EXPECT_EQ(consulta.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QString::fromUtf8(c.texto));
    }
}
