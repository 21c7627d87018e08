// Filters and searches when the connection to the server is lost.
#include "GravadorDialogos.h"
#include "ServidorFirebirdTeste.h"
#include "common/data/Cadeia.h"
#include "common/forms/CadastroPai.h"
#include "common/library/TratadorErros.h"
#include "common/reports/UFiltro_Pai.h"
#include "platform/data/Conexao.h"
#include "platform/ui/TratamentoErro.h"

#include <QLabel>
#include <QScopeGuard>

#include <functional>

#include <gtest/gtest.h>

// The application's handler tells the user of a lost connection, as of any
// other error it is handed: the report filter and the registry's filter show
// nothing of their own, hand the error over and leave the source on its
// original text.
TEST(FiltroPaiConexao, ConexaoPerdidaVaiAoTratadorDaAplicacao)
{
    // The server sits outside the inner block, so the dataset, the dialog and the registry control
    // built on its connection are destroyed before Conexao::Fechar drops the connection by name,
    // and the server itself goes last.
    ServidorFirebirdTeste servidor;
    {
        QSqlDatabase db = Conexao::Abrir(QStringLiteral("filtroperda"), servidor.novoBanco(QStringLiteral("FILTRO.FDB")));
        // RDB$DATABASE is a Firebird system table found in every database, so the new bank needs
        // no schema of its own for the query and the filter to be valid.
        Cadeia lista{nullptr, QStringLiteral("cds_lista"), QStringLiteral("RDB$DATABASE"),
                     QStringLiteral("select RDB$RELATION_ID from RDB$DATABASE")};
        lista.dst().setDatabase(db);
        const QString original = lista.dst().sql();
        TFrm_FiltroPai filtro(nullptr, QStringLiteral("QUERY"), &lista.dst(), &lista);
        filtro.LBOrdem = {QStringLiteral("RDB$RELATION_ID"), QStringLiteral("RDB$RELATION_ID")};
        filtro.show();
        FonteCadastro fonte;
        fonte.TipoFonte = QStringLiteral("QUERY");
        fonte.FonteQuery = &lista.dst();
        ControleCadastro cadastro(fonte, lista, QStringLiteral("Frm_Cad_Teste"));
        // The server stops only after both filters are built on an open connection. Stopped
        // earlier, Abrir would meet the failure instead of the filters.
        servidor.parar();

        const struct
        {
            const char *onde;
            std::function<void()> filtrar;
        } casos[] = {
            {"report filter",
             [&] { filtro.AplicarFiltro(QStringLiteral("(RDB$RELATION_ID = 1)"), QStringLiteral(" Relação igual 1")); }},
            {"registry filter",
             [&] { cadastro.AplicarFiltroGenerico(QStringLiteral("(RDB$RELATION_ID = 1)"), QStringLiteral(" Relação igual 1")); }},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(c.onde);
            TratadorErros tratador;
            QList<int> codigos;
            // Only ErroBanco is caught here; another exception type would leave the handler and
            // fail the test instead of being counted as a lost connection.
            DefinirTratadorErro([&](std::exception_ptr erro) {
                try {
                    std::rethrow_exception(erro);
                } catch (const ErroBanco &e) {
                    codigos << e.codigo();
                    tratador.Tratar(e);
                }
            });
            // The handler holds references to tratador and codigos. The guard is declared after
            // them and so runs before they are destroyed, also when the ASSERT below returns
            // early.
            const auto restaura = qScopeGuard([] { DefinirTratadorErro(nullptr); });
            GravadorDialogos dialogos;
            dialogos.responder(Dialogos::Ok);
            c.filtrar();
            // Comparing with a list of one code also proves that the error was handed over once,
            // not once by the filter and again by the dataset.
            EXPECT_EQ(codigos, QList<int>{-902});
            ASSERT_EQ(dialogos.textos().size(), 1) << dialogos.textos().join(u'|').toStdString();
            EXPECT_EQ(dialogos.textos().first(), tratador.UltimaMensagemErro) << "the handler's message, not the filter's";
            EXPECT_EQ(lista.dst().sql(), original);
            EXPECT_FALSE(lista.isActive());
        }
        // The panel that describes an active filter stays hidden, since the filter never took
        // hold.
        EXPECT_FALSE(filtro.pnFiltro->isVisible());
    }
    Conexao::Fechar(QStringLiteral("filtroperda"));
}
