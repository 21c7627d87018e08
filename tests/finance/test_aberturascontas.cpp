// The account registries opened by other screens: an entry's linked payable
// opens the payables registry on that account, and a sale's payment opens
// the receivables registry on a new account it has filled.
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "entries/AcoesLancamento.h"
#include "finance/receivables/JanelasContas.h"
#include "finance/receivables/UCad_Contas.h"
#include "platform/data/MemDataSet.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace aberturascontas_teste {

// Prepares what the registries take from global places: the user's rights, the blank records and
// the table of windows. The constructor installs them and the destructor takes them out again,
// because the installed functions hold a pointer to this fixture and would dangle in the next
// test.
class AberturaContasTest : public ::testing::Test
{
protected:
    AberturaContasTest()
    {
        // Grants each right with 'S', but returns a null string for US_AGENCIA.
        DireitosUsuario::DefinirFonte([](const QString &coluna) { return coluna == u"US_AGENCIA" ? QString() : QStringLiteral("S"); });
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        // There are two payables, 1 and 9, so a registry that merely opened on its first record
        // would show 1 and fail the test. Payment method 2 is the one typed in later by the user.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'JOÃO D''ÁVILA')",
                 "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (1, 'PINTOR')",
                 "insert into FORMAPAGAMENTO (FP_CODIGO, FP_DESCRICAO, FP_PARCELAS, FP_VENCAUTOMATICO, FP_VENCPRIMEIRO) "
                 "values (2, '3 MENSAIS', 3, 'S', 'N')",
                 "insert into CONTASPAGAR (CG_CONTA, CG_FORNECEDOR, CG_DATA, CG_DOCUMENTO, CG_VALORTOTAL, CG_ENTRADA, "
                 "CG_CAIXACONTABANCARIA) values (1, 1, '2025-03-10', 'PINTURA', 90, 0, 'C')",
                 "insert into CONTASPAGAR (CG_CONTA, CG_FORNECEDOR, CG_DATA, CG_DOCUMENTO, CG_VALORTOTAL, CG_ENTRADA, "
                 "CG_CAIXACONTABANCARIA) values (9, 1, '2025-03-11', 'CANO', 40, 0, 'C')",
             })
            m.executar(QString::fromUtf8(sql));
        RegistrarJanelasContas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    }
    ~AberturaContasTest() override
    {
        // The window registry is shared by the whole program, so both names are removed here;
        // otherwise their factories would outlive m.
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_ContasReceber"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_ContasPagar"));
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    DataModuloTeste m;
    // Fixes the current date at 14 March 2025, so that results do not depend on the day the tests
    // run.
    RelogioTeste relogio{QDate(2025, 3, 14)};
    GravadorDialogos dialogos;
};

} // namespace aberturascontas_teste
using namespace aberturascontas_teste;

TEST_F(AberturaContasTest, AnEntrysLinkedPayableOpensThePayablesRegistryOnThatAccount)
{
    QStringList acoes;
    ExecucaoAcoes::DefinirExecutor([&acoes](const QString &acao, bool) { acoes << acao; });
    // The executor captures acoes by reference. The guard is declared after the list, so it runs
    // first on leaving the test and removes the executor while the list still exists.
    const auto semExecutor = qScopeGuard([] { ExecucaoAcoes::DefinirExecutor({}); });
    // An entry reduced to the one field the action needs. The field's name is passed along with
    // the dataset, so no real entry table is involved.
    ds::MemDataSet lancamento;
    lancamento.addFieldDef(QStringLiteral("LL_CONTAPAGAR"), ds::FieldType::Integer);
    lancamento.createDataSet();
    lancamento.append();
    lancamento.field(QStringLiteral("LL_CONTAPAGAR")).setValue(9);
    lancamento.post();

    int conta = 0;
    // Has to be set up before AbrirContaPagar, because the registry opens as a modal window and
    // the call returns only after this callback closes it. The account is copied out here, as the
    // form may be gone afterwards.
    EsperaModal<TFrm_Cad_ContasPagar> registro([&conta](TFrm_Cad_ContasPagar &r) {
        conta = r.controle().dados().field(QStringLiteral("CG_CONTA")).asInteger();
        r.close();
    });
    dialogos.responder(Dialogos::Sim);
    AcoesLancamento::AbrirContaPagar(nullptr, lancamento, QStringLiteral("LL_CONTAPAGAR"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente abrir a conta a pagar 9, vinculada com este lançamento?"));
    EXPECT_TRUE(registro.executou());
    EXPECT_EQ(conta, 9);
    EXPECT_TRUE(acoes.isEmpty()) << "the registry itself opened, not the menu's list";
}

TEST_F(AberturaContasTest, ASalesPaymentOpensTheReceivablesRegistryOnANewAccountItFilled)
{
    TFrm_Cad_ContasReceber registro(nullptr, m.dm);
    // The form lives on the stack. With delete on close left on, the close() at the end would make
    // Qt delete an object that was not created with new.
    registro.setAttribute(Qt::WA_DeleteOnClose, false);
    registro.show();
    QApplication::processEvents();
    // The keys are the columns of CONTASRECEBER. The call fills a new account on screen and leaves
    // it open for editing; saving is left to BtnGravar.
    registro.IncluirPreenchida({{QStringLiteral("CR_CLIENTE"), 1},
                                {QStringLiteral("CR_DOCUMENTO"), QStringLiteral("VENDA 5")},
                                {QStringLiteral("CR_DATA"), QDate(2025, 3, 14)},
                                {QStringLiteral("CR_VALORTOTAL"), 1000},
                                {QStringLiteral("CR_ENTRADA"), 100},
                                {QStringLiteral("CR_OBSERVACOES"), QStringLiteral("Venda do imóvel 3")}});
    EXPECT_EQ(registro.EdtDocumento->text(), QStringLiteral("VENDA 5"));
    // The client code 1 is shown padded to four digits.
    EXPECT_EQ(registro.EdtPessoa->text(), QStringLiteral("0001"));
    // The user completes what the sale does not know, the payment method.
    QTest::keyClicks(registro.EdtForma, QStringLiteral("2"));
    QTest::keyClick(registro.EdtForma, Qt::Key_Tab);
    QTest::mouseClick(registro.BtnGravar, Qt::LeftButton);
    // Joins the columns into one text, so a single comparison covers the values filled in by the
    // sale and the method added by the user.
    EXPECT_EQ(ler(QStringLiteral("select CR_CLIENTE || ' ' || CR_DOCUMENTO || ' ' || CR_VALORTOTAL || ' ' || CR_ENTRADA || ' ' || CR_FORMAPGTO "
                                 "from CONTASRECEBER")),
              QStringLiteral("1 VENDA 5 1000.00 100.00 2"));
    // Saving must raise no message; if one appears, its text is printed with the failure.
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    registro.close();
}
