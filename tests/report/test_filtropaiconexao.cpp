// The report filter dialog when the connection to the server is lost.
#include "GravadorDialogos.h"
#include "ServidorFirebirdTeste.h"
#include "common/data/Cadeia.h"
#include "common/reports/UFiltro_Pai.h"
#include "platform/data/Conexao.h"

#include <QLabel>

#include <gtest/gtest.h>

// The application's handler tells the user of a lost connection: the filter
// shows nothing of its own and leaves the source on its original text.
TEST(FiltroPaiConexao, ConexaoPerdidaNaoMostraMensagemDoFiltro)
{
    ServidorFirebirdTeste servidor;
    {
        QSqlDatabase db = Conexao::Abrir(QStringLiteral("filtroperda"), servidor.novoBanco(QStringLiteral("FILTRO.FDB")));
        Cadeia lista{nullptr, QStringLiteral("cds_lista"), QStringLiteral("RDB$DATABASE"),
                     QStringLiteral("select RDB$RELATION_ID from RDB$DATABASE")};
        lista.dst().setDatabase(db);
        TFrm_FiltroPai filtro(nullptr, QStringLiteral("QUERY"), &lista.dst(), &lista);
        filtro.LBOrdem = {QStringLiteral("RDB$RELATION_ID"), QStringLiteral("RDB$RELATION_ID")};
        filtro.show();
        const QString original = lista.dst().sql();

        servidor.parar();
        GravadorDialogos dialogos;
        filtro.AplicarFiltro(QStringLiteral("(RDB$RELATION_ID = 1)"), QStringLiteral(" Relação igual 1"));
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
        EXPECT_EQ(lista.dst().sql(), original);
        EXPECT_FALSE(filtro.pnFiltro->isVisible());
    }
    Conexao::Fechar(QStringLiteral("filtroperda"));
}
