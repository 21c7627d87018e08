// The reversal the receipts form runs over its in-memory receipts.
#include "GravadorDialogos.h"
#include "RecibosQuitadosTeste.h"
#include "RelogioTeste.h"

#include "platform/data/MemDataSet.h"
#include "receipt_run/ReciboEmMemoria.h"
#include "receipts/EstornoFormulario.h"
#include "receipts/QuitacaoRecibos.h"

#include <gtest/gtest.h>

using namespace RecibosQuitadosTeste;

namespace estornoformulario_teste {

// Holds what the reversal works on: a test database, a clock set to 20 May 2024, a dialog recorder
// and the form's two data sets. Estornar reports through a dialog, so a test queues the answer in
// `dialogos` before the call and reads the text and title from it afterwards.
struct Formulario
{
    DataModuloTeste m;
    RelogioTeste relogio{QDate(2024, 5, 20)};
    GravadorDialogos dialogos;
    ds::MemDataSet cabecalhos;
    ds::MemDataSet itens;

    Formulario() { Cadastros(m); }

    // The form's receipts of contracts 1 (settled as receipt 1 when `numero`) and 7 (not settled).
    void carregar(const char *proprietario, int numero, const QList<int> &locacoes = {1, 7})
    {
        QList<ReciboEmMemoria> recibos;
        for (int locacao : locacoes) {
            ReciboEmMemoria r;
            r.cabecalho.locacao = locacao;
            r.cabecalho.locatario = 20;
            r.cabecalho.nomeLocatario = QStringLiteral("INQUILINO");
            r.cabecalho.mesRef = QStringLiteral("03/24");
            r.cabecalho.dataPagamento = QDate(2024, 3, 10);
            // 1080,00 is the sum of the two lines built below, 1000,00 and 80,00.
            r.cabecalho.valor = r.cabecalho.valorPago = Reais("1080,00");
            int n = 0;
            for (const auto &[tipo, valor, codLanc] : {std::tuple{"A", "1000,00", 0}, std::tuple{"L", "80,00", 55}}) {
                ItemRecibo i;
                i.item = ++n;
                i.locacao = locacao;
                i.proprietario = 20;
                i.tipo = QString::fromLatin1(tipo);
                i.descricao = QStringLiteral("ITEM %1").arg(n);
                i.mesRef = QStringLiteral("03/24");
                i.valor = i.valorPago = Reais(valor);
                i.vencimento = QDate(2024, 3, 5);
                if (codLanc)
                    i.codLanc = codLanc;
                r.itens << i;
            }
            recibos << r;
        }
        CriarDataSetsRecibos(cabecalhos, itens);
        CarregarRecibos(recibos, cabecalhos, itens);
        // `proprietario` is only the 'S' or 'N' of this setting and names no owner: every line
        // built above has owner 20.
        m.executar(QStringLiteral("update CONFIGURACOES set CF_IMPRIMIRRECIBODEPOISQUITADO = '%1'").arg(QLatin1String(proprietario)));
        if (!numero)
            return;
        // Marks the first header, which is contract 1 as long as `locacoes` begins with 1. Only
        // the data sets change here: a test that wants receipt 1 in the database as well has to
        // settle it there itself.
        cabecalhos.first();
        cabecalhos.edit();
        cabecalhos.field(QStringLiteral("QUITADO")).setValue(QStringLiteral("S"));
        cabecalhos.field(QStringLiteral("RL_CODIGO")).setValue(numero);
        cabecalhos.post();
        // The number is kept twice, as RL_CODIGO in the header and as DRL_RECIBO in each line, so
        // the lines of contract 1 have to be marked along with their header.
        for (itens.first(); !itens.eof(); itens.next())
            if (itens.field(QStringLiteral("DRL_LOCACAO")).asInteger() == 1) {
                itens.edit();
                itens.field(QStringLiteral("DRL_RECIBO")).setValue(numero);
                itens.post();
            }
    }
};

// Settled and reversed in the form, the database is as before the settlement
// (the entry back under a new key) and the in-memory receipt is unsettled,
// its entry line pointing at the entry that came back.
TEST(EstornoFormulario, DesfazAQuitacaoInteiraEApontaOItemParaOLancamentoDeVolta)
{
    Formulario f;
    f.m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_DEBCRED, LL_VENCIMENTO, "
                                "LL_MESREF, LL_MULTA, LL_REPASSARPARA) values (55, 1, 'L', 'ITEM 2', 80, 'D', '2024-03-05', '03/24', 0, "
                                "'IMOBILIARIA')"));
    // Taken while entry 55 is still in the table, so the comparison at the end holds only if the
    // reversal puts the entry back.
    const QStringList antes = Retrato(f.m);
    // The settlement consumed entry 55.
    f.m.executar(QStringLiteral("delete from LANCLOC"));
    QuitarLocatario(f.m, {.itens = {{"A", "1000,00"}, {"L", "80,00"}}});
    f.carregar("S", 1);

    f.cabecalhos.last();
    f.dialogos.responder(Dialogos::Ok);
    const auto r = EstornoFormulario::Estornar(f.m.db(), f.cabecalhos, f.itens, {.todos = true});

    EXPECT_EQ(f.dialogos.ultimo().texto, "Quitações estornadas com sucesso.");
    EXPECT_EQ(f.dialogos.ultimo().titulo, "Atenção (Recibo)");
    EXPECT_EQ(r.estornados, 1);
    EXPECT_FALSE(r.impressaoHabilitada);
    EXPECT_EQ(Retrato(f.m), antes);
    f.cabecalhos.first();
    EXPECT_TRUE(f.cabecalhos.field(QStringLiteral("QUITADO")).asString().isEmpty());
    EXPECT_TRUE(f.cabecalhos.field(QStringLiteral("RL_CODIGO")).isNull());
    const int novo = f.m.ler(QStringLiteral("select LL_CODIGO from LANCLOC")).toInt();
    QList<QVariant> codigos;
    for (f.itens.first(); !f.itens.eof(); f.itens.next()) {
        EXPECT_TRUE(f.itens.field(QStringLiteral("DRL_RECIBO")).isNull());
        if (f.itens.field(QStringLiteral("DRL_LOCACAO")).asInteger() == 1)
            codigos << f.itens.field(QStringLiteral("DRL_CODLANC")).value();
    }
    EXPECT_EQ(codigos, QList<QVariant>({QVariant(), QVariant(novo)}));
}

// Answers every question of the settlement with Yes.
class Interlocutor : public InterlocutorQuitacao
{
public:
    bool Perguntar(const QString &) override { return true; }
    void Progresso(int, const QString &) override {}
    bool Cancelado() override { return false; }
};

// Settled by the settlement service (writing off an open bank title) and
// reversed in the form, every row is as before; settling again consumes
// the entry that came back.
TEST(EstornoFormulario, QuitarEstornarNoFormularioDevolveOBancoComoEraEQuitarDeNovoConsome)
{
    Formulario f;
    // No dialog text is checked in this test, so whatever is shown is accepted.
    f.dialogos.aceitarTodos();
    for (const char *sql : {"insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_DEBCRED, LL_VENCIMENTO, "
                            "LL_MESREF, LL_MULTA, LL_REPASSARPARA) values (55, 1, 'L', 'ITEM 2', 80, 'D', '2024-03-05', '03/24', 0, "
                            "'IMOBILIARIA')",
                            "insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO, RM_ENVIADOSITE) values (7, '5001', 'ENVIADO', 'S')",
                            "insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_LOCACAO, RI_MESREF) values (7, '5001', 1, 1, '03/24')"})
        f.m.executar(QString::fromLatin1(sql));
    f.carregar("N", 0, {1});
    const QStringList antes = Retrato(f.m);
    OpcoesQuitacao opcoes;
    opcoes.modo = QStringLiteral("TODOS");
    opcoes.modoRecibo = QStringLiteral("LOCATARIO");
    Interlocutor interlocutor;
    ASSERT_EQ(QuitarRecibos(f.m.db(), f.cabecalhos, f.itens, opcoes, interlocutor).quitados, 1);
    // Proves that the settlement really changed the title and used up the entry. Without these two
    // checks, a settlement that did nothing would also pass the snapshot comparison below.
    ASSERT_EQ(f.m.ler(QStringLiteral("select RM_SITUACAO from REMESSA")).toString(), "BAIXADOMAN");
    ASSERT_EQ(f.m.ler(QStringLiteral("select count(*) from LANCLOC")).toInt(), 0);

    // Empty options reverse only the receipt under the cursor, so the cursor has to be placed
    // first.
    f.cabecalhos.first();
    EstornoFormulario::Estornar(f.m.db(), f.cabecalhos, f.itens, {});
    EXPECT_EQ(Retrato(f.m), antes);

    // The data sets are not reloaded in between. This settlement therefore works from the entry
    // key that the reversal wrote into the line, and a row left in LANCLOC would mean that the key
    // was stale.
    ASSERT_EQ(QuitarRecibos(f.m.db(), f.cabecalhos, f.itens, opcoes, interlocutor).quitados, 1);
    EXPECT_EQ(f.m.ler(QStringLiteral("select count(*) from LANCLOC")).toInt(), 0);
}

TEST(EstornoFormulario, SoOAtualImpressaoPorModoERecusa)
{
    struct Caso
    {
        const char *nome;
        bool proprietario;
        bool impressao;
    };
    // Both cases run with the print setting at 'S', yet only the owner's side is expected to
    // enable printing. The tenant's side reports false in spite of the setting.
    for (const Caso &c : {Caso{"locatario", false, false}, Caso{"proprietario", true, true}}) {
        SCOPED_TRACE(c.nome);
        Formulario f;
        Recibo recibo{.itens = {{"A", "1000,00"}, {"L", "80,00"}}};
        c.proprietario ? QuitarProprietario(f.m, recibo) : QuitarLocatario(f.m, recibo);
        f.carregar("S", 1);
        f.cabecalhos.first();
        f.dialogos.responder(Dialogos::Ok);
        const auto r = EstornoFormulario::Estornar(f.m.db(), f.cabecalhos, f.itens, {.proprietario = c.proprietario});
        EXPECT_EQ(f.dialogos.ultimo().texto, "Quitação estornada com sucesso.");
        EXPECT_EQ(r.estornados, 1);
        EXPECT_EQ(r.impressaoHabilitada, c.impressao);
        // The receipt has to leave the table of its own side: RECIBPRO for the owner, RECIBLOC for
        // the tenant.
        EXPECT_EQ(f.m.ler(c.proprietario ? QStringLiteral("select count(*) from RECIBPRO") : QStringLiteral("select count(*) from RECIBLOC"))
                      .toInt(),
                  0);
    }

    // Reversed meanwhile at another workstation: told, the receipt stays as the form holds it.
    Formulario f;
    // The form holds receipt 1 as settled, but nothing was settled in this fresh database. To the
    // reversal that is the same as a receipt already reversed elsewhere.
    f.carregar("N", 1);
    f.cabecalhos.first();
    f.dialogos.responder(Dialogos::Ok);
    const auto r = EstornoFormulario::Estornar(f.m.db(), f.cabecalhos, f.itens, {});
    EXPECT_EQ(r.estornados, 0);
    EXPECT_TRUE(f.dialogos.ultimo().texto.startsWith(QStringLiteral("O recibo 1 não existe mais")));
    // Read without moving the cursor: after a refusal the row keeps its 'S', since the mark is
    // cleared only for a receipt that was really reversed.
    EXPECT_EQ(f.cabecalhos.field(QStringLiteral("QUITADO")).asString(), "S");
}

} // namespace estornoformulario_teste
