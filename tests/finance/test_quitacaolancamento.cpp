// An instalment and its book line are stored together or not at all: the
// posting is chosen before the instalment's transaction begins and posted
// inside it. Seen from another workstation's connection.
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "finance/books/ULancaCaixaouCC.h"
#include "finance/receivables/QuitacaoParcelas.h"
#include "platform/data/Conexao.h"
#include "platform/data/RegistroTransacoes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quitacaolancamento {

// The process dies while the posting is being asked.
struct Morte
{
};

// What happens when the service asks for the posting. Escolhido hands the request back as it came,
// Cancelado gives it up, Recusado picks an account that makes the posting fail later, and
// MortoNoPedido throws out of the request.
enum class Desfecho { Escolhido, Cancelado, Recusado, MortoNoPedido };

struct Caso
{
    const char *nome;
    Desfecho desfecho;
    // A batch settles two instalments, and its outcome strikes at the second, so the first shows
    // what must survive.
    bool lote;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside Caso. Without it a
// failure would print the raw bytes of the struct.
void PrintTo(const Caso &c, std::ostream *os) { *os << c.nome; }

class QuitacaoComLancamento : public ::testing::TestWithParam<Caso>
{
protected:
    QuitacaoComLancamento()
    {
        // One open account of 200 in two instalments of 100, neither settled and with no cash line
        // yet.
        for (const char *sql : {"insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'JOÃO')",
                                "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_DOCUMENTO, CR_VALORTOTAL, CR_SITUACAO) "
                                "values (1, 1, 'LOTE', 200, 'ABERTA')",
                                "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (1, 1, '2025-03-10', 100)",
                                "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (1, 2, '2025-04-10', 100)"})
            m.executar(QString::fromUtf8(sql));
    }
    // A destructor's body runs before the members are destroyed, so the second connection is
    // closed while m still exists.
    ~QuitacaoComLancamento() override { Conexao::Fechar(QStringLiteral("segunda_estacao")); }

    // Instalments settled and cash lines, as another workstation sees them.
    QStringList vistoDeFora() const
    {
        // Path and password come from the test's own database, so that the second connection
        // reaches the same data. Being separate, it sees what has been committed and not what a
        // transaction still holds open.
        DadosConexao dados;
        dados.banco = m.inst.caminhoBanco();
        dados.senha = m.db().password();
        SqlQuery q(Conexao::Abrir(QStringLiteral("segunda_estacao"), dados));
        // Both tables come back as one list of text, for example "parcela 1" and "caixa CR 1-Parc
        // 1 100.00", so a single comparison shows an instalment without its line or a line without
        // its instalment. The union has no fixed order, so the caller sorts.
        q.setSql(QStringLiteral("select 'parcela ' || CP_PARCELA from CONTASRECEBERPARC where CP_DATAQUITACAO is not null "
                                "union all select 'caixa ' || CX_DOCUMENTO || ' ' || CX_VALOR from CAIXA"));
        QStringList linhas;
        for (q.open(); !q.eof(); q.next())
            linhas << q.value(0).toString().trimmed();
        return linhas;
    }

    // Stands in for the dialog: the service calls it once per instalment to learn where to post.
    // It writes nothing itself.
    EscolhaLancamento escolher(const PedidoLancamento &p)
    {
        ++pedidos;
        // A transaction open at this point would stay open for as long as the user takes to
        // answer.
        EXPECT_FALSE(RegistroTransacoes::AlgumaAberta()) << "asked inside a transaction";
        const Desfecho d = GetParam().desfecho;
        // The second instalment of a batch is where the case happens.
        if (GetParam().lote && pedidos == 1)
            return EscolhaLancamento{false, false, p};
        switch (d) {
        case Desfecho::Escolhido:
            return EscolhaLancamento{false, false, p};
        case Desfecho::Cancelado:
            return EscolhaLancamento::Cancelada();
        case Desfecho::Recusado: {
            // The fixture creates no account 99. The choice itself succeeds, and the failure comes
            // when the line is posted, after the instalment's transaction has begun.
            PedidoLancamento contaInexistente = p;
            contaInexistente.contaCorrente = true;
            contaInexistente.conta = 99;
            return EscolhaLancamento{false, false, contaInexistente};
        }
        case Desfecho::MortoNoPedido:
            // The snapshot is taken before the throw because it must show the database as it stood
            // during the request, not after the stack has unwound.
            naMorte = vistoDeFora();
            throw Morte{};
        }
        // The cases above all return or throw; this covers a value outside the enumerators.
        return EscolhaLancamento::Cancelada();
    }

    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 3, 20)};
    GravadorDialogos dialogos;
    int pedidos = 0;
    QStringList naMorte;
};

TEST_P(QuitacaoComLancamento, AParcelaESuaLinhaJuntasOuNenhuma)
{
    const Caso &c = GetParam();
    QuitacaoParcelas servico(m.db(), LadoConta::De(LadoConta::Receber), [this](const PedidoLancamento &p) { return escolher(p); });
    const QStringList primeira{QStringLiteral("parcela 1"), QStringLiteral("caixa CR 1-Parc 1 100.00")};
    // Declared outside the try so that it can be checked after a death as well. The assignment
    // never happens then, and r keeps its initial state, neither cancelled nor in error.
    ResultadoQuitacao r;
    try {
        if (c.lote) {
            PedidoLote p;
            // The order matters: instalment 1 is asked for first and goes through, so the case
            // falls on instalment 2.
            p.parcelas = {{1, 1}, {1, 2}};
            p.data = QDate(2025, 3, 13);
            // Covers both instalments in full, 100 + 100.
            p.aQuitar = Currency::fromInt(200);
            r = servico.QuitarLote(p);
        } else {
            PedidoQuitacao p;
            p.conta = 1;
            p.parcela = 1;
            p.data = QDate(2025, 3, 13);
            p.aQuitar = Currency::fromInt(100);
            r = servico.Quitar(p);
        }
        // Reached just when no exception came out, so a death that the service swallowed would
        // fail here.
        EXPECT_NE(c.desfecho, Desfecho::MortoNoPedido);
    } catch (const Morte &) {
        EXPECT_EQ(c.desfecho, Desfecho::MortoNoPedido);
        EXPECT_EQ(naMorte, c.lote ? primeira : QStringList{}) << "written before the request";
    }
    // In a batch the first instalment and its line remain whatever happens to the second, since
    // they were committed before the second request. A single instalment leaves nothing unless the
    // posting was chosen.
    QStringList esperado = c.lote ? primeira : QStringList{};
    if (c.desfecho == Desfecho::Escolhido)
        esperado = c.lote ? primeira + QStringList{QStringLiteral("parcela 2"), QStringLiteral("caixa CR 1-Parc 2 100.00")} : primeira;
    QStringList visto = vistoDeFora();
    visto.sort();
    esperado.sort();
    EXPECT_EQ(visto, esperado);
    // Giving up and failing are reported apart: a cancelled request carries no error, and a
    // refused posting does not count as cancelled.
    EXPECT_EQ(r.cancelada, c.desfecho == Desfecho::Cancelado);
    EXPECT_EQ(bool(r.erro), c.desfecho == Desfecho::Recusado);
}

// The last argument turns nome into part of the test's name, so the names must be unique and hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Desfechos, QuitacaoComLancamento,
                         ::testing::Values(Caso{"escolhido", Desfecho::Escolhido, false}, Caso{"cancelado", Desfecho::Cancelado, false},
                                           Caso{"recusado", Desfecho::Recusado, false},
                                           Caso{"morto_no_pedido", Desfecho::MortoNoPedido, false},
                                           Caso{"lote_escolhido", Desfecho::Escolhido, true},
                                           Caso{"lote_cancelado_na_segunda", Desfecho::Cancelado, true},
                                           Caso{"lote_recusado_na_segunda", Desfecho::Recusado, true},
                                           Caso{"lote_morto_na_segunda", Desfecho::MortoNoPedido, true}),
                         [](const auto &info) { return std::string(info.param.nome); });

// The posting dialog as the chooser, by clicks: "&Lançar" gives the line
// back unwritten; "Cancelar" asks, and "Não" gives the operation up while
// "Sim" is no movement.
TEST(EscolhaNoDialogo, LancarDevolveALinhaECancelarPergunta)
{
    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 3, 20)};
    GravadorDialogos dialogos;
    PedidoLancamento p;
    p.tipo = QStringLiteral("ENTRADA");
    p.valor = Currency::fromInt(100);
    p.data = QDate(2025, 3, 13);
    p.documento = QStringLiteral("CR 1-Parc 1");
    p.historico = QStringLiteral("Recebimento de conta JOÃO");
    {
        // Must exist before Escolher is called, which does not return until the modal dialog is
        // closed; the click comes from inside that wait.
        EsperaModal<TFrm_LancaCaixaouCC> lancar([](TFrm_LancaCaixaouCC &d) { QTest::mouseClick(d.BtnOK, Qt::LeftButton); });
        const EscolhaLancamento e = TFrm_LancaCaixaouCC::Escolher(nullptr, m.db(), p);
        EXPECT_FALSE(e.cancelada || e.semMovimento);
        EXPECT_EQ(e.pedido.documento, p.documento);
        EXPECT_EQ(e.pedido.valor, p.valor);
        // The chooser leaves CAIXA empty, so the caller can write the line in its own transaction.
        EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CAIXA")).toInt(), 0);
    }
    for (const int resposta : {Dialogos::Nao, Dialogos::Sim}) {
        // The answer is set beforehand because the question appears while Escolher is still
        // running.
        dialogos.responder(resposta);
        EsperaModal<TFrm_LancaCaixaouCC> cancelar([](TFrm_LancaCaixaouCC &d) { QTest::mouseClick(d.BtnCancelar, Qt::LeftButton); });
        const EscolhaLancamento e = TFrm_LancaCaixaouCC::Escolher(nullptr, m.db(), p);
        // The two flags exclude each other: "Não" sets cancelada and "Sim" sets semMovimento. A
        // caller must test both before it posts the line.
        EXPECT_EQ(e.cancelada, resposta == Dialogos::Nao);
        EXPECT_EQ(e.semMovimento, resposta == Dialogos::Sim);
    }
}

} // namespace quitacaolancamento
