// One payment, one book line: a title settled by one path and then reported
// or settled again by another is posted once; the second path says why it
// wrote nothing. Seen from another workstation's connection.
#include "../collection/QuitacaoTitulosTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "bank_return/ApropriacaoRetorno.h"
#include "bank_return/RetornoProvedor.h"
#include "collection/BaixaManual.h"
#include "platform/data/Conexao.h"
#include "platform/data/MemDataSet.h"
#include "receipt_run/ReciboEmMemoria.h"
#include "receipts/QuitacaoRecibos.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace pagamentounico {

// The test parameter holds two of these, and pagar() turns each into a call of the production
// code. The first three are settlements by hand (see PorMao), while Retorno and Provedor both go
// through AplicarRetorno with differently filled requests. A new value needs a branch in Nome and
// in pagar, and a place in Casos, or it is never run.
enum class Caminho { Balcao, BaixaCaixa, BaixaBanco, Retorno, Provedor };
// Aluguel carries the rental reference 00001.0725. The other two belong to receivable 57 and
// differ only in the item's description: "LOTE 7 Parc: 3" names instalment 3, "LOTE 7" names none.
enum class Tipo { Aluguel, ParcelaNomeada, SemParcela };

const char *Nome(Caminho c)
{
    switch (c) {
    case Caminho::Balcao:
        return "Balcao";
    case Caminho::BaixaCaixa:
        return "BaixaCaixa";
    case Caminho::BaixaBanco:
        return "BaixaBanco";
    case Caminho::Retorno:
        return "Retorno";
    case Caminho::Provedor:
        return "Provedor";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // with switch warnings on can point at an enumerator left out.
    return "";
}

const char *Nome(Tipo t)
{
    switch (t) {
    case Tipo::Aluguel:
        return "Aluguel";
    case Tipo::ParcelaNomeada:
        return "ParcelaNomeada";
    case Tipo::SemParcela:
        return "SemParcela";
    }
    return "";
}

struct ProgressoRetorno : InterlocutorRetorno
{
    void Progresso(int, int) override {}
};

// Never asks to cancel, so a write-off is not stopped from this side before it has written its
// lines.
struct Interlocutor : InterlocutorBaixa
{
    void Progresso(int, int) override {}
    bool Cancelado() override { return false; }
};

// The counter's settlement goes ahead whatever it asks (a title open at the
// bank, printing).
struct Balconista : InterlocutorQuitacao
{
    bool Perguntar(const QString &) override { return true; }
    void Progresso(int, const QString &) override {}
    bool Cancelado() override { return false; }
};

// Title 201 of collection account 7 (bank account 3), 250,00, due 10/07/2025
// and paid on 11/07/2025 whichever path takes it.
class PagamentoUnico : public ::testing::TestWithParam<std::tuple<Caminho, Caminho, Tipo>>
{
protected:
    // The parameter can be read here because GoogleTest sets it before it constructs the fixture.
    // Each case therefore starts with its own database and with the kind of title it asks for.
    PagamentoUnico()
    {
        dialogos.aceitarTodos();
        PrepararContasQuitacao(m);
        m.executar(QStringLiteral("update CONFIGURACOES set CF_CONTABANCARIA = 3"));
        m.executar(QStringLiteral("insert into CONTASRECEBER (CR_CONTA, CR_DOCUMENTO, CR_SITUACAO) values (57, 'LOTE 7', 'ABERTA')"));
        m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VALOR, CP_BOLETOGERADO) values (57, 3, 250, 'S')"));
        switch (std::get<2>(GetParam())) {
        case Tipo::Aluguel:
            InserirTituloPago(m, 7, "201", "00001.0725", {{.valor = "250.00"}}, "ATIVO", "250.00");
            break;
        case Tipo::ParcelaNomeada:
        case Tipo::SemParcela:
            InserirTituloPago(m, 7, "201", "",
                              {{.tipo = "C",
                                .descricao = std::get<2>(GetParam()) == Tipo::ParcelaNomeada ? "LOTE 7 Parc: 3" : "LOTE 7",
                                .valor = "250.00"}},
                              "ATIVO", "250.00", "CONTA REC");
            // No where clause is needed: the title just inserted is the only row of REMESSA, which
            // the test's count of two rows also relies on.
            m.executar(QStringLiteral("update REMESSA set RM_LOCACAO = null, RM_CONTARECEBER = 57"));
            break;
        }
        // Takes away the payment data so that the title starts unpaid. PIX_IDPK 2010 is the key
        // the Provedor path sends, whereas the Retorno path finds the same title by its number
        // 201.
        m.executar(QStringLiteral("update REMESSA set RM_DATAPGTO = null, RM_VALORPAGO = null, RM_REMESSANOME = 'CB0001', PIX_IDPK = 2010"));
    }

    // A destructor's body runs before the members are destroyed, so the second connection is
    // closed while m and its database still exist.
    ~PagamentoUnico() override { Conexao::Fechar(QStringLiteral("segunda_estacao")); }

    // What the path said about the title: its criticisms or its messages.
    QStringList pagar(Caminho caminho)
    {
        // Drops what the previous payment said. Otherwise the second call could return the first
        // one's texts and the test would match the wrong message.
        dialogos.limpar();
        switch (caminho) {
        case Caminho::Balcao: {
            // Rental 1's receipt of 07/25 as the receipts form holds it, settled into the cash book.
            ds::MemDataSet cabecalhos;
            ds::MemDataSet itens;
            // Creates the fields of both sets, so it has to come before the rows are filled by
            // field name.
            CriarDataSetsRecibos(cabecalhos, itens);
            // Adds one row: append, set the fields, post. The map is walked in key order, not in
            // the order written below, so no field may depend on another being set before it.
            const auto acrescentar = [](ds::MemDataSet &d, const QVariantMap &campos) {
                d.append();
                for (auto i = campos.cbegin(); i != campos.cend(); ++i)
                    d.field(i.key()).setValue(i.value());
                d.post();
            };
            const QVariant valor = QVariant::fromValue(Currency::fromInt(250));
            acrescentar(cabecalhos, {{QStringLiteral("RL_LOCACAO"), 1}, {QStringLiteral("RL_LOCATARIO"), 21},
                                     {QStringLiteral("CL_NOME"), QStringLiteral("INQUILINO 1")}, {QStringLiteral("RL_MESREF"), QStringLiteral("07/25")},
                                     {QStringLiteral("RL_DATAPGTO"), QDate(2025, 7, 11)}, {QStringLiteral("RL_VALORPAGO"), valor}});
            // The item repeats the header's rental 1 and month 07/25, the pair that the title's
            // reference 00001.0725 also holds. Amount due and amount paid are both 250, so nothing
            // is left open.
            acrescentar(itens, {{QStringLiteral("DRL_ITEM"), 1}, {QStringLiteral("DRL_LOCACAO"), 1}, {QStringLiteral("DRL_PROPRIETARIO"), 21},
                                {QStringLiteral("DRL_TIPO"), QStringLiteral("A")},
                                {QStringLiteral("DRL_DESCRICAO"), QStringLiteral("Aluguel")}, {QStringLiteral("DRL_MESREF"), QStringLiteral("07/25")},
                                {QStringLiteral("DRL_VENCIMENTO"), QDate(2025, 7, 10)}, {QStringLiteral("DRL_VALOR"), valor},
                                {QStringLiteral("DRL_VALORPAGO"), valor}});
            OpcoesQuitacao opcoes;
            opcoes.modo = QStringLiteral("TODOS");
            opcoes.modoRecibo = QStringLiteral("LOCATARIO");
            Balconista balconista;
            QuitarRecibos(m.db(), cabecalhos, itens, opcoes, balconista);
            // This path's explanation is read from the recorded dialogs alone; the other paths put
            // their result's criticisms before them.
            return dialogos.textos();
        }
        case Caminho::BaixaCaixa:
        case Caminho::BaixaBanco: {
            PedidoBaixa p;
            p.titulos = {ChaveTitulo{7, QStringLiteral("201")}};
            p.dataPagamento = QDate(2025, 7, 11);
            p.valorPago = Currency::fromInt(250);
            // The only difference between the two write-offs. The cash book gives the row "CX
            // 250.00" in vistoDeFora, the current account "CC 250.00".
            p.livro = caminho == Caminho::BaixaCaixa ? Razao::Livro::Caixa : Razao::Livro::ContaCorrente;
            Interlocutor i;
            const ResultadoBaixa r = BaixarTitulos(m.db(), p, i);
            return r.criticas + dialogos.textos();
        }
        case Caminho::Retorno:
        case Caminho::Provedor: {
            TituloRetorno t;
            t.ocorrencia = toRetornoLiquidado;
            t.valores.documento = Currency::fromInt(250);
            t.valores.recebido = Currency::fromInt(250);
            PedidoRetorno p;
            p.conta = 7;
            p.pastaDados = pasta.path();
            if (caminho == Caminho::Retorno) {
                t.nossoNumero = QStringLiteral("201");
                t.banco = QStringLiteral("237");
                t.valores.pagamento = QDate(2025, 7, 11);
                // The counter goes up before it is used, so a case with Retorno twice applies
                // CB1.RET and then CB2.RET. The repeated payment thus arrives under another file
                // name.
                p.arquivo = QStringLiteral("CB%1.RET").arg(++arquivos);
            } else {
                // The provider's title has neither number nor bank: it is known by its key. Its
                // dates come as text, and the date fields are parsed from those same texts so that
                // the two cannot disagree.
                t.idpk = QStringLiteral("2010");
                t.pagamentoTexto = QStringLiteral("2025-07-11");
                t.valores.pagamento = DataProvedor(t.pagamentoTexto);
                t.vencimentoTexto = QStringLiteral("2025-07-10");
                t.vencimento = DataProvedor(t.vencimentoTexto);
                p.provedor = true;
            }
            p.titulos = {t};
            ProgressoRetorno progresso;
            const ResultadoRetorno r = AplicarRetorno(m.db(), p, progresso);
            return r.criticas + dialogos.textos();
        }
        }
        return {};
    }

    // The book lines and the title as another workstation sees them.
    QStringList vistoDeFora() const
    {
        // Opens the same database file under its own connection name, the one the destructor
        // closes. Reading through m.db() would also show work not yet committed.
        DadosConexao dados;
        dados.banco = m.inst.caminhoBanco();
        dados.senha = m.db().password();
        SqlQuery q(Conexao::Abrir(QStringLiteral("segunda_estacao"), dados));
        // "union all" matters: a plain union would merge two equal rows "CX 250.00" into one and
        // hide a payment posted twice. The title's state comes along, so a change to it shows as
        // well.
        q.setSql(QStringLiteral("select 'CX ' || CX_VALOR from CAIXA union all select 'CC ' || CC_VALOR from CONTACORRENTE "
                                "union all select RM_SITUACAO from REMESSA"));
        QStringList linhas;
        for (q.open(); !q.eof(); q.next())
            linhas << q.value(0).toString().trimmed();
        return linhas;
    }

    // Declared first and so destroyed last, after the clock, the dialog recorder and the folder.
    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 7, 14)};
    GravadorDialogos dialogos;
    QTemporaryDir pasta;
    int arquivos = 0;
};

bool Manual(Caminho c)
{
    return c == Caminho::BaixaCaixa || c == Caminho::BaixaBanco;
}

// A settlement by hand with its money: the counter's or the manual write-off's.
bool PorMao(Caminho c)
{
    return c == Caminho::Balcao || Manual(c);
}

// Pays once, keeps the rows seen from outside, pays again and compares. The two payments share the
// fixture's database and clock, so the second finds what the first one left.
TEST_P(PagamentoUnico, UmaLinhaPorPagamentoEOSegundoDizPorQue)
{
    const auto [primeiro, segundo, tipo] = GetParam();
    pagar(primeiro);
    const QStringList antes = vistoDeFora();
    // Two rows mean one book line and one title. A first path that posted nothing, or posted
    // twice, stops the test here, before first() is used.
    ASSERT_EQ(antes.size(), 2) << antes.join(u'|').toStdString();
    const QString linha =
        primeiro == Caminho::BaixaCaixa || primeiro == Caminho::Balcao ? QStringLiteral("CX 250.00") : QStringLiteral("CC 250.00");
    EXPECT_EQ(antes.first(), linha);

    const QStringList ditos = pagar(segundo);
    // Compares the whole list, so neither a new book line nor a changed title state is accepted.
    EXPECT_EQ(vistoDeFora(), antes) << "the second path wrote something";
    QString esperado;
    // The counter's text is the same whatever came first. The other texts depend on whether the
    // first settlement was by hand, and the counter counts as that: Balcao then Retorno expects
    // "baixado manualmente anteriormente".
    if (segundo == Caminho::Balcao)
        esperado = QStringLiteral("Locação \"0001\" mês \"07/25\" já foi quitada no recibo 00001.");
    else if (Manual(segundo))
        esperado = PorMao(primeiro) ? QStringLiteral("O título \"201\" já está baixado manualmente.")
                                    : QStringLiteral("O título \"201\" está na situação LIQUIDADO: não pode ser baixado nem liquidado novamente.");
    else
        esperado = PorMao(primeiro) ? QStringLiteral("Título baixado manualmente anteriormente. Nosso Numero: 201")
                                    : QStringLiteral("Título liquidado anteriormente. Nosso Numero: 201");
    // contains() wants one entry equal to the full text, not a part of it; other entries may stand
    // beside it.
    EXPECT_TRUE(ditos.contains(esperado)) << ditos.join(u'|').toStdString();
    // Labels are padded on the left to 57 characters so that the values line up: the date label
    // has 33 characters and gets 24 blanks, the value label has 24 and gets 33.
    if (!PorMao(segundo) && PorMao(primeiro)) {
        // The bank's own date and value beside the settlement it matched.
        EXPECT_TRUE(ditos.contains(QStringLiteral("Data Pagamento Retorno do Banco: ").rightJustified(57) + QStringLiteral("11/07/2025")))
            << ditos.join(u'|').toStdString();
        EXPECT_TRUE(ditos.contains(QStringLiteral("Valor Retorno do Banco: ").rightJustified(57) + QStringLiteral("250,00")))
            << ditos.join(u'|').toStdString();
    }
}

// Every pair of paths over each kind of title; the counter settles a tenant's
// receipt, so only the rent title's.
std::vector<std::tuple<Caminho, Caminho, Tipo>> Casos()
{
    const Caminho caminhos[] = {Caminho::Balcao, Caminho::BaixaCaixa, Caminho::BaixaBanco, Caminho::Retorno, Caminho::Provedor};
    std::vector<std::tuple<Caminho, Caminho, Tipo>> casos;
    // Rent gives 5 x 5 = 25 cases and each receivable kind 4 x 4 = 16, 57 in all. Pairs of the
    // same path twice are included.
    for (const Tipo tipo : {Tipo::Aluguel, Tipo::ParcelaNomeada, Tipo::SemParcela})
        for (const Caminho primeiro : caminhos)
            for (const Caminho segundo : caminhos)
                if (tipo == Tipo::Aluguel || (primeiro != Caminho::Balcao && segundo != Caminho::Balcao))
                    casos.emplace_back(primeiro, segundo, tipo);
    return casos;
}

INSTANTIATE_TEST_SUITE_P(
    Caminhos, PagamentoUnico, ::testing::ValuesIn(Casos()),
    [](const auto &info) {
        // Starting from a std::string makes + join text, since two char pointers cannot be added.
        // The result, such as "Retorno_Balcao_Aluguel", must be unique and hold only letters,
        // digits and underscores, as GoogleTest asks of parameter names.
        return std::string(Nome(std::get<0>(info.param))) + "_" + Nome(std::get<1>(info.param)) + "_" + Nome(std::get<2>(info.param));
    });

} // namespace pagamentounico
