// The log of brokers' accesses to client records: its search, the broker's
// lock and its report, on a real database.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "clients/UFiltroClientesAcesso.h"
#include "clients/URelClientesAcessos.h"
#include "common/library/DireitosUsuario.h"
#include "platform/report/Saidas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace log_acessos_clientes_teste {

// Runs the access log window against a test database with the date fixed at 15 March 2024, and
// checks what it lists and prints. The derived window replaces the report's display with a PDF
// saved in a temporary folder, so that the printed text can be read back. Tests insert accesses,
// set up a broker where needed, open the window and press its apply button. The rows then arrive
// in a dataset of the shared data module, which the window, the report and the row listing all
// use.
class LogAcessosTeste : public TFrm_FiltroClientesAcesso
{
public:
    using TFrm_FiltroClientesAcesso::TFrm_FiltroClientesAcesso;
    // Empty until a report is produced. The file sits in the window's temporary folder and is
    // deleted along with it, so it must be read while the window still exists.
    QString pdf;

protected:
    void Visualizar(TFrm_RelClientesAcessos &relatorio) override
    {
        pdf = m_pasta.filePath(QStringLiteral("acessos.pdf"));
        ASSERT_TRUE(rel::SalvarPdf(relatorio.Gerar(), pdf));
    }

private:
    QTemporaryDir m_pasta;
};

class LogAcessosTest : public ::testing::Test
{
protected:
    LogAcessosTest()
    {
        m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (12, 'DAVILA SOUZA')"));
        m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'ERNESTO LIMA')"));
    }
    // The source of user rights is shared by the whole program and outlives the fixture. Without
    // this reset, a broker set in one test would still lock the window in the next.
    ~LogAcessosTest() override { DireitosUsuario::DefinirFonte({}); }

    void acesso(int usuario, const char *nome, const char *momento, const QString &motivo, int cliente)
    {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("insert into CLIENTES_ACESSOS (IA_USUARIO, IA_USUARIONOME, IA_DATA, IA_JUSTIFICATIVA, IA_CLIENTE) "
                                "values (:U, :N, :D, :J, :C)"));
        q.setParam(QStringLiteral("U"), usuario);
        q.setParam(QStringLiteral("N"), QString::fromLatin1(nome));
        q.setParam(QStringLiteral("D"), QDateTime::fromString(QString::fromLatin1(momento), Qt::ISODate));
        q.setParam(QStringLiteral("J"), motivo);
        q.setParam(QStringLiteral("C"), cliente);
        q.execSql();
    }

    // The rows sit around the limits of 14 March: 23:59:59 belongs to the day, 00:00:00 of the
    // 15th and the evening of the 13th do not. A search for that day alone therefore finds three
    // of the five. They are inserted out of order, so the sorting is tested too.
    void acessosExemplo()
    {
        acesso(1, "ANA", "2024-03-14T23:59:59", QStringLiteral("Ana à noite"), 12);
        acesso(1, "ANA", "2024-03-15T00:00:00", QStringLiteral("Ana à meia-noite do dia seguinte"), 12);
        acesso(2, "BETO", "2024-03-14T10:00:00", QStringLiteral("Beto de manhã"), 20);
        acesso(1, "ANA", "2024-03-14T09:00:00", QStringLiteral("Ana de manhã"), 20);
        acesso(1, "ANA", "2024-03-13T18:00:00", QStringLiteral("Ana na véspera"), 12);
    }

    void corretor(const QString &usuario)
    {
        // The function is kept after this method returns, so it holds its own copy of the name. It
        // answers "S" for the broker column, the name for the user column and an empty text for
        // the others. It has to be set before the window is opened, as the tests expect the lock
        // right after that.
        DireitosUsuario::DefinirFonte([usuario](const QString &coluna) {
            return coluna == QLatin1String("US_USUARIOECORRETOR") ? QStringLiteral("S")
                   : coluna == QLatin1String("US_USUARIO")        ? usuario
                                                                  : QString();
        });
    }

    // The window comes back with its dates set but nothing searched: the caller still has to press
    // apply.
    std::unique_ptr<LogAcessosTeste> abrir(const QDate &de = QDate(2024, 3, 14), const QDate &ate = QDate(2024, 3, 14))
    {
        auto tela = std::make_unique<LogAcessosTeste>(m.dm);
        tela->show();
        tela->EdtDe->setDate(de);
        tela->EdtAte->setDate(ate);
        return tela;
    }

    // The rows listed: "user client HH:mm:ss".
    QStringList linhas()
    {
        QStringList l;
        // This walks the dataset shown by the window, so it moves the current row. An entry such
        // as "ANA 12 14 23:59:59" reads as user, client, day of the month and time.
        Cadeia &a = m.dm.cds_clientesacessos;
        for (a.first(); !a.eof(); a.next())
            l << a.field(QStringLiteral("IA_USUARIONOME")).asString() + u' ' + a.field(QStringLiteral("IA_CLIENTE")).asString() + u' '
                     + a.field(QStringLiteral("IA_DATA")).asDateTime().toString(QStringLiteral("dd HH:mm:ss"));
        // Back to the first row, because the justification on screen follows the current one.
        a.first();
        return l;
    }

    // Declared before the data module, so the date is already fixed when that and the windows are
    // created, and stays so until they are gone.
    RelogioTeste hoje{QDate(2024, 3, 15)};
    DataModuloTeste m;
};

} // namespace log_acessos_clientes_teste
using namespace log_acessos_clientes_teste;

TEST_F(LogAcessosTest, LogVazioTodosMarcadosENadaAImprimir)
{
    auto tela = abrir();
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Filtro de Log de Acessos de Corretores ao Cadastro de Clientes"));
    // A window opened without the helper shows its own starting date, which is the fixed today and
    // not the 14th used elsewhere.
    EXPECT_EQ(LogAcessosTeste(m.dm).EdtDe->date(), QDate(2024, 3, 15));
    EXPECT_TRUE(tela->CBUsuariosTodos->isChecked());
    EXPECT_TRUE(tela->CBClientesTodos->isChecked());
    EXPECT_FALSE(tela->CbUsuario->isEnabled());
    tela->BtnAplicar->click();
    // A search without results still leaves the dataset open. Only printing is disabled, so that
    // another filter can be applied.
    EXPECT_TRUE(m.dm.cds_clientesacessos.isActive());
    EXPECT_TRUE(m.dm.cds_clientesacessos.isEmpty());
    EXPECT_FALSE(tela->BtnImprimir->isEnabled());
    EXPECT_TRUE(tela->BtnAplicar->isEnabled());
}

TEST_F(LogAcessosTest, DiaAteInteiroSemAMeiaNoiteSeguinteEFiltrosDeUsuarioECliente)
{
    acessosExemplo();
    struct Caso
    {
        const char *usuario;  // nullptr: Todos
        int cliente;          // 0: Todos
        QStringList esperado;
    };
    // Rows are expected by user and then by client, which is why ANA's 23:59:59 comes before her
    // 09:00:00. In the last case both values exist in the log but never together, so the result is
    // empty.
    const Caso casos[] = {
        {nullptr, 0, {"ANA 12 14 23:59:59", "ANA 20 14 09:00:00", "BETO 20 14 10:00:00"}},
        {"ANA", 0, {"ANA 12 14 23:59:59", "ANA 20 14 09:00:00"}},
        {nullptr, 20, {"ANA 20 14 09:00:00", "BETO 20 14 10:00:00"}},
        {"BETO", 12, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.usuario ? c.usuario : "Todos")).arg(c.cliente).toStdString());
        auto tela = abrir();
        EXPECT_EQ(tela->CbUsuario->count(), 2);
        EXPECT_EQ(tela->CbCliente->count(), 2);
        if (c.usuario) {
            // Clicking unticks the box for all users, and that is what enables the list to choose
            // from.
            tela->CBUsuariosTodos->click();
            EXPECT_TRUE(tela->CbUsuario->isEnabled());
            tela->CbUsuario->setCurrentText(QString::fromLatin1(c.usuario));
        }
        if (c.cliente) {
            tela->CBClientesTodos->click();
            tela->CbCliente->setCurrentText(QString::number(c.cliente));
        }
        tela->BtnAplicar->click();
        EXPECT_EQ(linhas(), c.esperado);
        EXPECT_EQ(tela->BtnImprimir->isEnabled(), !c.esperado.isEmpty());
    }
    // The justification follows the current row.
    auto tela = abrir();
    tela->BtnAplicar->click();
    EXPECT_EQ(tela->DBMemo1->toPlainText(), QStringLiteral("Ana à noite"));
    // Without filters the first two rows are ANA's, for clients 12 and 20, so moving on by one
    // must change the text.
    m.dm.cds_clientesacessos.next();
    EXPECT_EQ(tela->DBMemo1->toPlainText(), QStringLiteral("Ana de manhã"));
}

TEST_F(LogAcessosTest, CorretorPresoAoProprioNomeMesmoForaDoLog)
{
    acessosExemplo();
    // BETO has one access on the 14th. CARLOS has none in the log, yet his name must still be
    // shown and his search must come back empty instead of listing other people's accesses.
    for (const char *nome : {"BETO", "CARLOS"}) {
        SCOPED_TRACE(nome);
        corretor(QString::fromLatin1(nome));
        auto tela = abrir();
        EXPECT_FALSE(tela->CBUsuariosTodos->isChecked());
        EXPECT_FALSE(tela->CBUsuariosTodos->isEnabled());
        EXPECT_FALSE(tela->CbUsuario->isEnabled());
        EXPECT_EQ(tela->CbUsuario->currentText(), QString::fromLatin1(nome));
        tela->BtnAplicar->click();
        EXPECT_EQ(linhas(), QLatin1String(nome) == QLatin1String("BETO") ? QStringList{"BETO 20 14 10:00:00"} : QStringList{});
    }
}

TEST_F(LogAcessosTest, RelatorioAgrupadoPorUsuarioClienteEDataComJustificativaInteira)
{
    acessosExemplo();
    // Nearly 300 characters, with "FIM." only at the very end, so finding that word in the PDF
    // proves that the text was not cut.
    const QString longa = QStringLiteral("Renovação do contrato de locação: ") + QStringLiteral("conferência dos dados do fiador ").repeated(8)
                          + QStringLiteral("FIM.");
    acesso(2, "BETO", "2024-03-14T11:00:00", longa, 20);
    auto tela = abrir(QDate(2024, 3, 13), QDate(2024, 3, 14));
    tela->BtnAplicar->click();
    // The two days hold four of the sample rows, since midnight of the 15th stays out, plus the
    // long one just added.
    ASSERT_EQ(m.dm.cds_clientesacessos.recordCount(), 5);
    tela->BtnImprimir->click();
    ASSERT_FALSE(tela->pdf.isEmpty());
    const QStringList l = leitura::LinhasPdf(tela->pdf);
    EXPECT_EQ(l.filter(QStringLiteral("Acessos ao Cadastro de Clientes pelos Corretores")).size(), 1);
    // Keeps only the lines that open an access, whose order shows the grouping: user, then client,
    // then date. ANA's row of the 13th thus precedes that of the 14th for client 12, and client 20
    // follows.
    const QStringList cabecalhos = l.filter(QRegularExpression(QStringLiteral("^Data ")));
    EXPECT_EQ(cabecalhos, QStringList({
                              QStringLiteral("Data 13/03/2024 18:00:00 Nome ANA Usuário 1 Cliente 12 Nome DAVILA SOUZA"),
                              QStringLiteral("Data 14/03/2024 23:59:59 Nome ANA Usuário 1 Cliente 12 Nome DAVILA SOUZA"),
                              QStringLiteral("Data 14/03/2024 09:00:00 Nome ANA Usuário 1 Cliente 20 Nome ERNESTO LIMA"),
                              QStringLiteral("Data 14/03/2024 10:00:00 Nome BETO Usuário 2 Cliente 20 Nome ERNESTO LIMA"),
                              QStringLiteral("Data 14/03/2024 11:00:00 Nome BETO Usuário 2 Cliente 20 Nome ERNESTO LIMA"),
                          }));
    const QString texto = l.join(u' ');
    EXPECT_TRUE(texto.contains(QStringLiteral("Ana na véspera")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FIM."))) << "the memo grows to the whole text";
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de registros: 5")));
    // Printing reads the same dataset the window lists, and must leave its rows in place.
    EXPECT_EQ(m.dm.cds_clientesacessos.recordCount(), 5);
}
