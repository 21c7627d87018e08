#include "receipts/QuitacaoRecibos.h"

#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "platform/data/MemDataSet.h"
#include "receipt_run/GeracaoLocatario.h"
#include "receipt_run/ReciboEmMemoria.h"

#include <gtest/gtest.h>

namespace {

Currency Reais(const char *texto) { return *Currency::parseBr(QString::fromLatin1(texto)); }

// Answers the settlement's questions from a script (Yes when none is left)
// and presses "Cancelar" before the receipt `cancelarNo` (1-based).
class InterlocutorTeste : public InterlocutorQuitacao
{
public:
    QStringList perguntas;
    QList<bool> respostas;
    QStringList progresso;
    int cancelarNo = 0;

    bool Perguntar(const QString &texto) override
    {
        perguntas << texto;
        return respostas.isEmpty() ? true : respostas.takeFirst();
    }
    void Progresso(int percentual, const QString &legenda) override
    {
        progresso << QStringLiteral("%1% %2").arg(percentual).arg(legenda);
    }
    bool Cancelado() override { return ++m_vezes == cancelarNo; }

private:
    int m_vezes = 0;
};

const char *const Tabelas[] = {"RECIBLOC", "DRELOC", "RECIBPRO", "DREPRO", "CAIXA", "CONTACORRENTE",
                               "LANCLOC", "LANCPRO", "REMESSA", "RECIBLOCTITULOS"};

// The receipts of a run in the form's two datasets, and the tables the
// settlement writes.
class Quitacao : public ::testing::Test
{
protected:
    DataModuloTeste m;
    GravadorDialogos dialogos;
    ds::MemDataSet cabecalhos;
    ds::MemDataSet itens;
    InterlocutorTeste interlocutor;
    OpcoesQuitacao opcoes;

    void SetUp() override
    {
        dialogos.aceitarTodos();
        opcoes.modo = QStringLiteral("TODOS");
        opcoes.modoRecibo = QStringLiteral("LOCATARIO");
        m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO UM')"));
        m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (11, 'DONO DOIS')"));
        m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)"));
        CriarDataSetsRecibos(cabecalhos, itens);
    }

    // Contracts 1..n of property 1, tenant 20 + k named so that sorting by
    // name reverses the contract order; rent 1000,00 due on the 10th.
    void Contratos(int n)
    {
        for (int k = 1; k <= n; ++k) {
            m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (%1, 'INQUILINO %2')").arg(20 + k).arg(QChar(u'F' - k)));
            m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (%1, 1, %2, 'N')")
                           .arg(k)
                           .arg(20 + k));
        }
    }

    // Runs the tenant receipt run over contracts 1..n for `mes`, paid on `pagamento`.
    void Executar(int n, const char *mes = "05/24", QDate pagamento = QDate(2024, 5, 10))
    {
        ParametrosExecucao p;
        p.mesInicial = p.mesFinal = QString::fromLatin1(mes);
        p.pagamento = pagamento;
        QList<int> codigos;
        for (int k = 1; k <= n; ++k) {
            ContratoRecibo c;
            c.codigo = k;
            c.locatario = 20 + k;
            c.valor = Reais("1000,00");
            c.diaPgtoLoc = 10;
            c.bonus.diaPagamento = 10;
            c.diaBase = 1;
            c.inicioLocacao = QDate(2020, 1, 1);
            c.inicioCobranca = QStringLiteral("01/20");
            c.nomeLocatario = QStringLiteral("INQUILINO %1").arg(QChar(u'F' - k));
            c.nomeProprietario = QStringLiteral("DONO UM");
            c.motivo.codigo = k;
            p.contratos.append(c);
            codigos.append(k);
        }
        ConfiguracaoRecibos cfg;
        cfg.discriminar = true;
        cfg.vencFeriado = QStringLiteral("I");
        const DadosExecucao dados = LerDadosExecucao(m.db(), codigos, {p.mesInicial});
        CarregarRecibos(GerarRecibosLocatario(p, dados, cfg).recibos, cabecalhos, itens);
    }

    ResultadoQuitacao Quitar() { return QuitarRecibos(m.db(), cabecalhos, itens, opcoes, interlocutor); }

    int Contar(const QString &sql) const { return m.ler(QStringLiteral("select count(*) from ") + sql).toInt(); }

    // Every row of the tables the settlement writes, as text.
    QStringList Conteudo() const
    {
        QStringList linhas;
        for (const char *tabela : Tabelas) {
            SqlQuery q(m.db());
            q.setSql(QStringLiteral("select * from %1").arg(QLatin1String(tabela)));
            for (q.open(); !q.eof(); q.next()) {
                QStringList valores{QLatin1String(tabela)};
                for (int i = 0; i < q.fieldNames().size(); ++i)
                    valores << q.value(i).toString();
                linhas << valores.join(u'|');
            }
        }
        linhas.sort();
        return linhas;
    }

    // The current header's field.
    ds::Field &Cab(const char *nome) { return cabecalhos.field(QLatin1String(nome)); }
    bool Localizar(int locacao) { return cabecalhos.locate(QStringLiteral("RL_LOCACAO"), locacao); }
};

TEST_F(Quitacao, TodosNumeraNaOrdemDaGradeLancaNoCaixaEConsomeOsLancamentos)
{
    Contratos(5);
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_DEBCRED, "
                              "LL_VENCIMENTO, LL_MESREF) values (100, 2, 'L', 'CONDOMINIO', 80, 'D', '2024-05-10', '05/24')"));
    Executar(5);
    cabecalhos.setIndexFieldNames(QStringLiteral("CL_NOME"));

    const ResultadoQuitacao r = Quitar();

    EXPECT_EQ(r.quitados, 5);
    EXPECT_EQ(interlocutor.perguntas,
              QStringList({QStringLiteral("Tem certeza de que deseja quitar todos os recibos?"),
                           QStringLiteral("5 recibos quitados com sucesso. Deseja imprimir recibos?")}));
    EXPECT_TRUE(r.imprimir);
    EXPECT_EQ(interlocutor.progresso.first(), QStringLiteral("20% Quitando 1/5"));
    // Sorted by name, contract 5 comes first.
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(Localizar(k));
        EXPECT_EQ(Cab("RL_CODIGO").asInteger(), 6 - k);
        EXPECT_EQ(Cab("QUITADO").asString(), QStringLiteral("S"));
        EXPECT_EQ(m.ler(QStringLiteral("select RL_LOCACAO from RECIBLOC where RL_CODIGO = %1").arg(6 - k)).toInt(), k);
    }
    ASSERT_TRUE(Localizar(2));
    EXPECT_EQ(Currency::fromVariant(m.ler(QStringLiteral("select RL_VALORPAGO from RECIBLOC where RL_CODIGO = 4"))), Reais("1080,00"));
    EXPECT_EQ(Contar(QStringLiteral("LANCLOC")), 0);
    EXPECT_EQ(m.ler(QStringLiteral("select list(DRL_ITEM || ':' || DRL_TIPO || ':' || DRL_VALOR, ' ') from "
                                   "(select * from DRELOC where DRL_RECIBO = 4 order by DRL_ITEM)"))
                  .toString(),
              QStringLiteral("1:A:1000.00 2:L:80.00"));
    SqlQuery caixa(m.db());
    caixa.setSql(QStringLiteral("select CX_DATA, CX_SEQ, CX_DOCUMENTO, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_RECLOCPRO, CX_CODIGO "
                                "from CAIXA where CX_CODIGO = 4"));
    caixa.open();
    EXPECT_EQ(caixa.asDate(QStringLiteral("CX_DATA")), QDate(2024, 5, 10));
    EXPECT_EQ(caixa.asInteger(QStringLiteral("CX_SEQ")), 4);
    EXPECT_EQ(caixa.asString(QStringLiteral("CX_DOCUMENTO")), QStringLiteral("Loc 2-05/24"));
    EXPECT_EQ(caixa.asString(QStringLiteral("CX_TIPO")), QStringLiteral("E"));
    EXPECT_EQ(caixa.asCurrency(QStringLiteral("CX_VALOR")), Reais("1080,00"));
    EXPECT_EQ(caixa.asString(QStringLiteral("CX_HISTORICO")), QStringLiteral("Rec Aluguel INQUILINO D"));
    EXPECT_EQ(caixa.asString(QStringLiteral("CX_RECLOCPRO")), QStringLiteral("L"));
    EXPECT_EQ(Contar(QStringLiteral("CAIXA")), 5);
}

TEST_F(Quitacao, TabelaVazia_OPrimeiroReciboEhUm_SelecionadoQuitaSoOAtual)
{
    Contratos(2);
    Executar(2);
    ASSERT_TRUE(Localizar(2));
    opcoes.modo = QStringLiteral("SELECIONADO");

    EXPECT_EQ(Quitar().quitados, 1);

    EXPECT_EQ(Cab("RL_CODIGO").asInteger(), 1);
    EXPECT_EQ(interlocutor.perguntas, QStringList{QStringLiteral("Recibo quitado com sucesso. Deseja imprimir recibo?")});
    EXPECT_EQ(m.ler(QStringLiteral("select RL_LOCACAO from RECIBLOC")).toInt(), 2);
    ASSERT_TRUE(Localizar(1));
    EXPECT_TRUE(Cab("QUITADO").isNull());
}

// The form's choices for one receipt of a rent and its description line.
struct CasoOpcoes
{
    const char *nome;
    bool sintetico;
    bool banco;
    bool lancar;
    int itens;          // rows in DRELOC (0: every in-memory item)
    int caixa;          // lines in CAIXA
    int contaCorrente;  // lines in CONTACORRENTE
    const char *recebidoVia;
};

class OpcoesDaQuitacao : public Quitacao, public ::testing::WithParamInterface<CasoOpcoes>
{
};

TEST_P(OpcoesDaQuitacao, GravaItensELancamentoConformeAEscolha)
{
    const CasoOpcoes &c = GetParam();
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO) values (1, 'S')"));
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO) values (3, 'N')"));
    Contratos(1);
    Executar(1);
    // A description line under the rent, as the run writes when the agency itemises.
    itens.append();
    itens.field(QStringLiteral("DRL_ITEM")).setAsInteger(1);
    itens.field(QStringLiteral("ORDENACAO")).setAsString(OrdemDescricao(1));
    itens.field(QStringLiteral("DRL_LOCACAO")).setAsInteger(1);
    itens.field(QStringLiteral("DRL_PROPRIETARIO")).setAsInteger(21);
    itens.field(QStringLiteral("DRL_TIPO")).setAsString(QStringLiteral("D"));
    itens.field(QStringLiteral("DRL_DESCRICAO")).setAsString(QStringLiteral("* Referente ao mes 05/24"));
    itens.field(QStringLiteral("DRL_MESREF")).setAsString(QStringLiteral("05/24"));
    itens.post();
    ASSERT_EQ(itens.recordCount(), 2);
    cabecalhos.edit();
    Cab("CONTABANCARIAVINCULADA").setAsInteger(3);
    cabecalhos.post();
    opcoes.sintetico = c.sintetico;
    opcoes.recebidoPeloBanco = c.banco;
    opcoes.lancar = c.lancar;

    EXPECT_EQ(Quitar().quitados, 1);

    EXPECT_EQ(Contar(QStringLiteral("DRELOC")), c.itens == 0 ? itens.recordCount() : c.itens);
    EXPECT_EQ(m.ler(QStringLiteral("select max(DRL_ITEM) from DRELOC")).toInt(), Contar(QStringLiteral("DRELOC")));
    EXPECT_EQ(Contar(QStringLiteral("DRELOC where DRL_TIPO = 'D'")), c.sintetico ? 0 : 1);
    EXPECT_EQ(Contar(QStringLiteral("CAIXA")), c.caixa);
    EXPECT_EQ(Contar(QStringLiteral("CONTACORRENTE")), c.contaCorrente);
    if (c.contaCorrente)
        EXPECT_EQ(m.ler(QStringLiteral("select CC_COBRANCA from CONTACORRENTE")).toInt(), 3);
    EXPECT_EQ(m.ler(QStringLiteral("select RL_RECEBIDOVIA from RECIBLOC")).toString(), QLatin1String(c.recebidoVia));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, OpcoesDaQuitacao,
    ::testing::Values(CasoOpcoes{"AnaliticoCaixa", false, false, true, 0, 1, 0, "CAIXA"},
                      CasoOpcoes{"SinteticoCaixa", true, false, true, 1, 1, 0, "CAIXA"},
                      CasoOpcoes{"Banco", false, true, true, 0, 0, 1, "MANUAL - VIA BANCO"},
                      CasoOpcoes{"SemLancarNoCaixa", false, false, false, 0, 0, 0, "CAIXA"}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(Quitacao, RecibosBloqueadosNaoSaoQuitados)
{
    Contratos(2);
    Executar(2);
    for (cabecalhos.first(); !cabecalhos.eof(); cabecalhos.next()) {
        cabecalhos.edit();
        Cab("LO_BLOQUEIOLOC").setAsString(QStringLiteral("S"));
        Cab("LO_BLOQUEIOLOCMES").setAsString(QStringLiteral("06/24"));
        cabecalhos.post();
    }

    EXPECT_EQ(Quitar().quitados, 0);

    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não foi possível quitar nenhum recibo. Verifique se os recibos estão bloqueados."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Quitar)"));
    EXPECT_EQ(Contar(QStringLiteral("RECIBLOC")), 0);
}

TEST(ReciboBloqueado, AteOMesDoBloqueioInclusive)
{
    struct Caso
    {
        const char *bloqueio, *mesBloqueio, *mes;
        bool bloqueado;
    } casos[] = {
        {"S", "05/24", "03/24", true}, {"S", "05/24", "05/24", true}, {"S", "05/24", "06/24", false},
        {"S", "01/25", "12/24", true}, {"S", "12/24", "01/25", false}, {"N", "05/24", "03/24", false},
        {"S", "", "03/24", false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ReciboBloqueado(QLatin1String(c.bloqueio), QLatin1String(c.mesBloqueio), QLatin1String(c.mes)), c.bloqueado)
            << c.bloqueio << " " << c.mesBloqueio << " " << c.mes;
}

} // namespace
