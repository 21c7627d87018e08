// A client's linked records: the properties it owns, every rental it takes
// part in with the colour of its role, and the jump to one record.
#include "TelaClientesTeste.h"

#include "clients/VinculosCliente.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/ui/DbGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

namespace vinculos_clientes_teste {

// Client 70 takes part in every way: tenant of 1, owner of property 2 (rental
// 2, with two guarantors), guarantor of 3, co-owner of property 4 (rental 4),
// participant of 5, secondary tenant of 6; rental 7 (of property 8, archived
// with its rental) has him as tenant.
void Semear(DataModuloTeste &m)
{
    // 71 owns the properties that 70 doesn't, 72 is the tenant wherever 70 isn't, and 73 is there
    // only as a second guarantor.
    for (int c : {70, 71, 72, 73})
        m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (%1, 'Cliente %1')").arg(c));
    // There is no property 7: rental 7 belongs to property 8, the archived one.
    for (int i : {1, 2, 3, 4, 5, 6, 8})
        m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_ENDERECO, IM_EXCLUIDO) values (%1, %2, 'Rua %1', '%3')")
                       .arg(i)
                       .arg(i == 2 ? 70 : 71)
                       .arg(i == 8 ? QStringLiteral("S") : QStringLiteral("N")));
    const struct
    {
        int codigo, imovel, locatario;
        const char *excluida;
    } locacoes[] = {{1, 1, 70, "N"}, {2, 2, 72, "N"}, {3, 3, 72, "N"}, {4, 4, 72, "N"},
                    {5, 5, 72, "N"}, {6, 6, 72, "N"}, {7, 8, 70, "S"}};
    for (const auto &l : locacoes)
        m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (%1, %2, %3, '%4')")
                       .arg(l.codigo)
                       .arg(l.imovel)
                       .arg(l.locatario)
                       .arg(QLatin1String(l.excluida)));
    // Puts client 70 into the roles kept in tables of their own. The two guarantors of rental 2
    // make it come up twice in the client's list, and the end date makes rental 3 the closed one.
    for (const char *sql : {"insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (2, 72)",
                            "insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (2, 73)",
                            "insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (3, 70)",
                            "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE) values (4, 70)",
                            "insert into LOCACAOPARTICIPANTES (LP_LOCACAO, LP_CLIENTE) values (5, 70)",
                            "insert into LOCACOESOUTROSLOCATARIOS (LS_LOCACAO, LS_LOCATARIOSECUNDARIO) values (6, 70)",
                            "update LOCACOES set LO_DATAFIMLOCACAO = '2024-01-31' where LO_CODIGO = 3"})
        m.executar(QString::fromLatin1(sql));
}

} // namespace vinculos_clientes_teste
using namespace vinculos_clientes_teste;

// Opens client 70 and compares the list of linked rentals row by row, with the colour that
// CorDaLinha gives for his role in each.
TEST_F(TelaClientesTeste, EveryRentalOfTheClientIsListedWithTheColourOfItsRole)
{
    Semear(m);
    abrir();
    tela->EdtPesquisa->setText(QStringLiteral("70"));
    tela->BtnExecutaPesquisa->click();
    tela->PageControl2->setCurrentWidget(tela->TSLocacoesRelacionadas);
    ds::DataSet &lista = *tela->DBGrid6->dataSource()->dataSet();
    // Eight rows for seven rentals, as rental 2 comes once per guarantor. Blue is for the tenant,
    // green for the owner, dark red for the guarantor, orange for a co-owner or participant and
    // purple for a secondary tenant.
    const struct
    {
        int locacao;
        const char *situacao;
        QColor cor;
    } esperadas[] = {
        {1, "NORMAL", Qt::blue},           {2, "NORMAL", Qt::darkGreen}, {2, "NORMAL", Qt::darkGreen},
        {3, "ENCERRADA", QColor(128, 0, 0)}, {4, "NORMAL", QColor(255, 128, 64)}, {5, "NORMAL", QColor(255, 128, 64)},
        {6, "NORMAL", QColor(128, 0, 255)}, {7, "EXCLUIDA", Qt::blue},
    };
    // Must stop the test on a mismatch, because the loop below uses the row number as an index
    // into esperadas.
    ASSERT_EQ(lista.recordCount(), int(std::size(esperadas)));
    EXPECT_EQ(tela->LblRegistrosLocacoes->text(), QStringLiteral("Registros: 8"));
    int i = 0;
    for (lista.first(); !lista.eof(); lista.next(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lista.field(QStringLiteral("LO_CODIGO")).asInteger(), esperadas[i].locacao);
        EXPECT_EQ(lista.field(QStringLiteral("SITUACAO")).asString(), QLatin1String(esperadas[i].situacao));
        EXPECT_EQ(VinculosCliente::CorDaLinha(lista, 70), esperadas[i].cor);
    }
    // Owner and guarantor of one rental: the later rule wins.
    m.executar(QStringLiteral("insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (1, 70)"));
    // Leaving the tab and coming back makes the screen read the rentals again; the guarantor was
    // inserted behind its back.
    tela->PageControl2->setCurrentWidget(tela->TSDadosPessoais);
    tela->PageControl2->setCurrentWidget(tela->TSLocacoesRelacionadas);
    ASSERT_TRUE(lista.locate(QStringLiteral("LO_CODIGO"), 1));
    // Client 70 is both tenant and guarantor of rental 1 now, and the guarantor's dark red
    // replaces the tenant's blue.
    EXPECT_EQ(VinculosCliente::CorDaLinha(lista, 70), QColor(128, 0, 0));

    // Properties: the one the client owns; none of the jumps' screens is registered.
    tela->PageControl2->setCurrentWidget(tela->TSImoveis);
    EXPECT_EQ(tela->LblRegistrosImoveis->text(), QStringLiteral("Registros: 1"));
    // The client has a property and rentals to jump to, so it is the lack of a registered screen
    // that keeps the buttons disabled.
    EXPECT_FALSE(tela->BtnImovel2->isEnabled());
    EXPECT_FALSE(tela->BtnLocacao->isEnabled());
}

// Checks that the jump searches for the property's code, opens its record in a modal window and
// leaves the shared property query as it was.
TEST_F(TelaClientesTeste, TheJumpOpensThePropertyRegistryOnItsCodeAndGivesTheQueryBack)
{
    Semear(m);
    // A registry of the test's own under the property registry's class.
    QString pesquisado;
    QStringList mostrado;
    // Registered before the client screen opens, so the jump finds a window to create. The
    // function holds the test's local variables by reference and may only be called while they
    // exist.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_Cad_Imoveis"), [&](QWidget *dono) -> QWidget * {
        auto *tela = new TFrm_Cad_Pai(dono, TFrm_Cad_Pai::CreateQuery(m.dm.cds_imoveis.dst()), m.dm.cds_imoveis,
                                      QStringLiteral("Frm_Cad_Imoveis"));
        QObject::connect(tela->BtnExecutaPesquisa, &QPushButton::clicked, tela, [&pesquisado, tela] { pesquisado = tela->EdtPesquisa->text(); });
        // The delay gives the jump time to search and change page after the window is created.
        // Closing is essential: the window is modal, and the click that opened it returns only
        // then.
        QTimer::singleShot(50, tela, [&mostrado, tela] {
            if (tela->PageControl1->currentWidget() == tela->TSCadastro)
                mostrado << QStringLiteral("cadastro");
            if (tela->isWindow() && tela->windowModality() == Qt::ApplicationModal)
                mostrado << QStringLiteral("modal");
            tela->close();
        });
        return tela;
    });
    // Removes the entry however the test ends, a failed assert included. Being declared after the
    // captured variables, it runs before they are destroyed.
    const auto fim = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_Imoveis")); });
    const QString sqlImoveis = m.dm.cds_imoveis.dst().sql();
    abrir();
    tela->EdtPesquisa->setText(QStringLiteral("70"));
    tela->BtnExecutaPesquisa->click();
    tela->PageControl2->setCurrentWidget(tela->TSImoveis);
    ASSERT_TRUE(tela->BtnImovel2->isEnabled());
    tela->BtnImovel2->click();
    // Property 2 is the only one client 70 owns, so its code is what must be searched for.
    EXPECT_EQ(pesquisado, QStringLiteral("2"));
    EXPECT_EQ(mostrado, (QStringList{QStringLiteral("cadastro"), QStringLiteral("modal")}));
    EXPECT_EQ(m.dm.cds_imoveis.dst().sql(), sqlImoveis);

    // A user without the property right gets the refusal and no screen.
    direitos({{QStringLiteral("US_CADIMOVEIS"), QStringLiteral("N")}});
    // Clears the "2" of the first jump; otherwise the last check couldn't tell whether the window
    // had opened again.
    pesquisado.clear();
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    tela->BtnImovel2->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, você não tem permissão para entrar nesta área!"));
    EXPECT_TRUE(pesquisado.isEmpty());
}
