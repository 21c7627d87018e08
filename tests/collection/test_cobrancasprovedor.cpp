// Provider titles in the generation routine: charges created and stored,
// their PDFs reused or fetched, never a file or a counter.
#include "CobrancaTeste.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "ProvedorGravado.h"
#include "Reais.h"
#include "ReceptorUrl.h"
#include "RelogioTeste.h"
#include "ServidorHttpTeste.h"

#include "collection/CobrancasProvedor.h"
#include "collection/MontagemTitulos.h"
#include "collection/ProcessamentoTitulos.h"
#include "pix/Pixapay.h"
#include "platform/data/MemDataSet.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cobrancasprovedor_teste {

// Runs the title generation routine against a real test database with a recorded provider in place
// of the network one. The constructor prepares rentals, a provider account and the recorder;
// montar then turns rentals into titles and items in memory, and executar passes those to the
// routine. Each test fills respostas before executar when it expects calls, and afterwards reads
// chamadas, the dialogs and the tables. The provider factory outlives a single test, so the
// destructor resets it.
struct Provedor : ::testing::Test
{
    DataModuloTeste m;
    GravadorDialogos dialogos;
    RelogioTeste relogio{QDate(2025, 1, 15)};
    ds::MemDataSet titulos, itens;
    // Declared after the database and the two data sets it is built on, so it is destroyed before
    // them.
    std::unique_ptr<MontagemTitulos> montagem;
    QList<ProvedorGravado::Chamada> chamadas;
    // One answer per call, taken in order: the outcome, and a text that decides whether the
    // mailing is recorded.
    QList<std::pair<Desfecho, QString>> respostas;

    Provedor()
    {
        CriarTitulosTemp(titulos, itens);
        PrepararLocacoesCobranca(m);
        m.executar("update CONFIGURACOES set CF_COBRANCANUMREG = 5, CF_COBRANCANUMARQ = 7, CF_NOMEIMOB = 'Imob Modelo'");
        m.executar("update BAIRROS set BA_NOME = 'CENTRO'");
        // Account 2 has its own counters, 50 and 3, different from the 5 and 7 of the general
        // settings, so a check can tell which pair it reads. The spaces around the first message
        // are deliberate: the instruction sent must come out trimmed.
        m.executar("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_PIX_EMAIL, CC_PIX_SENHA, "
                   "CC_PIX_SISTEMA_IDPK, CC_PIX_EMPRESA_IDPK, CC_COBRANCAMENSAGEM, CC_COBRANCAMENSAGEM2, CC_JUROSMORA, CC_MULTAPERC, "
                   "CC_ENVIA_EMAIL_AUT, CC_COBRANCANUMREG, CC_COBRANCANUMARQ) values (2, 'S', '000 - Pixapay Boleto', 'api@imob', "
                   "'segredo', 7, 8, ' PAGAR EM DIA ', 'OBRIGADO', 0.033, 2, 'N', 50, 3)");
        // There is no where clause: all rentals charge through account 2, whichever numbers a test
        // passes to montar.
        m.executar("update LOCACOES set LO_CONTAPADRAO = 'S', LO_CONTASECUNDARIA_CODIGO = 2");
        GravarChamadasProvedor(chamadas, respostas);
    }
    // This body runs before the members are destroyed, so the factory is dropped while the lists
    // given to the recorder still exist.
    ~Provedor() override { DefinirFabricaProvedor({}); }

    void montar(const QList<int> &locacoes, const char *valor = "100,00")
    {
        QList<ReciboParaTitulo> lista;
        for (int l : locacoes) {
            ReciboParaTitulo r;
            r.locacao = l;
            r.mesRef = QStringLiteral("01/25");
            // Value and paid value are equal here, so the amount charged does not depend on which
            // of them is chosen; the InstrucaoCobranca test covers the cases where they differ.
            r.valor = r.valorPago = Reais(valor);
            r.itens << QHash<QString, QVariant>{{QStringLiteral("DRL_ITEM"), 1},
                                                {QStringLiteral("DRL_LOCACAO"), l},
                                                {QStringLiteral("DRL_TIPO"), QStringLiteral("A")},
                                                {QStringLiteral("DRL_DESCRICAO"), QStringLiteral("ALUGUEL")},
                                                {QStringLiteral("DRL_MESREF"), r.mesRef},
                                                {QStringLiteral("DRL_VALOR"), QVariant::fromValue(Reais(valor))},
                                                {QStringLiteral("DRL_VALORPAGO"), QVariant::fromValue(Reais(valor))}};
            lista << r;
        }
        montagem = std::make_unique<MontagemTitulos>(m.db(), titulos, itens);
        montagem->MontarTitulos(lista);
        // Tests step on with next() right after this call, so the cursor has to stand on the first
        // title.
        titulos.first();
    }

    void executar(ModoGeracao modo, InterlocutorGeracao *fala = nullptr)
    {
        InterlocutorGeracao padrao;
        ExecucaoGeracaoTitulos e{modo, titulos, itens, nullptr, nullptr, {}, {}, m.db(), fala ? fala : &padrao};
        ExecutarProcessarTitulos(e);
    }
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }
};

TEST(InstrucaoCobranca, ItemLinesFollowTheMessagesWithTheValueTheItemCharges)
{
    const auto item = [](const char *descricao, const char *valor, const char *pago) {
        return QHash<QString, QVariant>{{QStringLiteral("DRL_DESCRICAO"), QString::fromLatin1(descricao)},
                                        {QStringLiteral("DRL_VALOR"), QVariant::fromValue(Reais(valor))},
                                        {QStringLiteral("DRL_VALORPAGO"), QVariant::fromValue(Reais(pago))}};
    };
    // The amount further from zero is shown in all three cases: -50,00 against 0,00, 1.000,00
    // against 900,00, and 12,00 against 10,00. Descriptions are filled with dots to one width;
    // amounts are padded on the left to ten characters, and the eleven of R$ 1.000,00 are not cut.
    EXPECT_EQ(InstrucaoCobranca(QStringLiteral("PAGAR EM DIA"), {item("DESCONTO", "-50,00", "0,00"), item("ALUGUEL", "1.000,00", "900,00"),
                                                                  item("IPTU", "10,00", "12,00")}),
              QStringLiteral("PAGAR EM DIA || DESCONTO......................  R$ -50,00 || ALUGUEL....................... R$ 1.000,00 || "
                             "IPTU..........................   R$ 12,00"));
    // With no message the text starts at the first item, without a leading separator.
    EXPECT_EQ(InstrucaoCobranca(QString(), {item("IPTU", "10,00", "10,00")}), QStringLiteral("IPTU..........................   R$ 10,00"));
}

TEST_F(Provedor, ChargesAreCreatedInOrderStoredWithTheirItemsAndNeverTouchACounter)
{
    montar({1, 2, 3});
    // Accepted and mailed, refused, accepted but not mailed: the three results a run has to tell
    // apart without stopping.
    respostas = {{Desfecho{}, QStringLiteral("True")},
                 {Desfecho::Falha(MotivoFalha::Recusa, QStringLiteral("CPF inválido")), QString()},
                 {Desfecho{}, QStringLiteral("false")}};
    dialogos.aceitarTodos();
    executar(ModoGeracao::Titulos);
    ASSERT_EQ(chamadas.size(), 3);
    // This refers into chamadas and is dead after the clear() below, so the Pix part reads the
    // list afresh.
    const DadosCobranca &d = chamadas.at(0).dados;
    EXPECT_FALSE(chamadas.at(0).pix);
    const QStringList enviados = {d.SacadoNome, d.SacadoCnpjCpf, d.Endereco, d.Numero, d.Complemento, d.Bairro, d.Cep, d.Cidade, d.Uf,
                                  d.Pais, d.NumeroDocumento, d.Valor.toBr(), d.Vencimento, d.Referencia, d.DescontoTipo,
                                  d.DescontoValor.toBr(), d.JurosMensal.toBr(), d.Multa.toBr(), d.TemplateId};
    // The monthly interest is the daily rate of the account times thirty: 0.033 x 30 = 0,99.
    // Document 00001.0125 is rental 1 with 01/25, and the empty places are fields that were sent
    // blank.
    EXPECT_EQ(enviados.join(u'|'), QStringLiteral("INQUILINO 1|52998224725|RUA 1|S/N||CENTRO|80000000|CURITIBA|PR||00001.0125|100,00|"
                                                  "10/02/2025||$|0,00|0,99|2,00|EMPRESA_PADRAO"));
    EXPECT_EQ(d.Instrucao, QStringLiteral("PAGAR EM DIA OBRIGADO || ALUGUEL.......................  R$ 100,00"));
    // "N": nothing for the provider to mail.
    EXPECT_EQ(QStringList({d.CompartilharPor, d.EmailAssunto, d.Mensagem, d.FinEmail, d.FinEmailReplyTo, d.FinEmailBcc}).join(QString()),
              QString());

    // The refused call used up 902, so the stored charges are 901 and 903. Sequence 0 shows that
    // no remittance file was numbered. The inner order by keeps the joined text in a fixed order.
    EXPECT_EQ(ler("select list(RM_NOSSONUMERO || '/' || RM_REMESSANOME || '/' || RM_SEQUENCIAL || '/' || PIX_IDPK || '/' || "
                  "PIX_LINK_URL, ',') from (select * from REMESSA order by RM_NOSSONUMERO)"),
              QStringLiteral("901/Pixapay/0/901/https://provedor.invalido/pdf/901.pdf,903/Pixapay/0/903/https://provedor.invalido/pdf/903.pdf"))
        << "the refused second charge is passed over";
    EXPECT_EQ(ler("select count(*) || '/' || min(RI_REMESSANOME) || '/' || max(RI_SEQUENCIAL) from REMESSAITEM"), QStringLiteral("2/Pixapay/0"));
    EXPECT_EQ(ler("select count(*) || '/' || min(CE_TIPO) || '/' || min(CE_ENVIADO) from CENTRALEMAIL"), QStringLiteral("1/BOLETOS/S"))
        << "\"True\" recorded, \"false\" not";
    EXPECT_EQ(ler("select CC_COBRANCANUMREG || '/' || CC_COBRANCANUMARQ from CONFIGURACOES_COBRANCA"), QStringLiteral("50/3"));
    EXPECT_TRUE(dialogos.textos().at(0).contains(QStringLiteral("CPF inválido")));

    // A Pix charge's "true" is recorded as well; with "S" the provider
    // mails it to the tenant.
    m.executar("delete from REMESSAITEM");
    m.executar("delete from REMESSA");
    // The bank text of the account alone moves the next run from slip to Pix; the rental and its
    // data stay the same.
    m.executar("update CONFIGURACOES_COBRANCA set CC_COBRANCACODIGOBANCO = '000 - Pixapay Pix Cobranca', CC_ENVIA_EMAIL_AUT = 'S'");
    m.executar("update CLIENTES set CL_EMAIL = 'inquilino@mail.invalid'");
    chamadas.clear();
    respostas = {{Desfecho{}, QStringLiteral("true")}};
    montar({1});
    executar(ModoGeracao::Titulos);
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_TRUE(chamadas.at(0).pix);
    EXPECT_EQ(chamadas.at(0).dados.FinEmail, QStringLiteral("inquilino@mail.invalid"));
    EXPECT_EQ(chamadas.at(0).dados.CompartilharPor, QStringLiteral("E"));
    // The agency name is stored as Imob Modelo and reaches the subject in capitals.
    EXPECT_EQ(chamadas.at(0).dados.EmailAssunto, QStringLiteral("IMOB MODELO - Cobrança ref. (00001.0125)"));
    // CENTRALEMAIL was not emptied, so this is the one record of the first run plus the new one.
    EXPECT_EQ(ler("select count(*) from CENTRALEMAIL"), QStringLiteral("2"));
    EXPECT_EQ(ler("select PIX_TIPO from REMESSA"), QStringLiteral("C"));
}

// A charge that may exist at the provider without being stored here is said
// so, naming what to look for; the run goes on with the next title.
TEST_F(Provedor, AChargeThatMayExistWithoutItsTitleIsNamed)
{
    montar({1, 2});
    // Unlike a refusal, no answer leaves it open whether the charge exists, so the message must
    // say that it may. The second call succeeds, and the trouble comes later, when its title is
    // stored.
    respostas = {{Desfecho::Falha(MotivoFalha::SemResposta, QStringLiteral("Sem resposta do provedor.")), QString()}, {Desfecho{}, QString()}};
    // The second title's state does not fit its column: the charge is made, its title cannot be stored.
    titulos.next();
    titulos.edit();
    titulos.field(QStringLiteral("RM_SACADOESTADO")).setAsString(QString(60, u'X'));
    titulos.post();
    dialogos.aceitarTodos();
    executar(ModoGeracao::Titulos);
    // The cursor was left on the second title, yet both are charged: the run does not start from
    // where the cursor stands.
    ASSERT_EQ(chamadas.size(), 2);
    const QStringList textos = dialogos.textos();
    ASSERT_GE(textos.size(), 2);
    EXPECT_TRUE(textos.at(0).contains(QStringLiteral("pode ter sido criada no provedor"))) << textos.at(0).toStdString();
    // 902 is the number given to the second call. The message carries it with the document and the
    // tenant, since no row here will hold them.
    EXPECT_TRUE(textos.at(1).startsWith(QStringLiteral("A cobrança 902 foi criada no provedor para o título 00002.0125 de INQUILINO 2, mas não "
                                                       "pôde ser gravada")))
        << textos.at(1).toStdString();
    EXPECT_EQ(ler("select count(*) from REMESSA"), QStringLiteral("0"));
    // A title that could not be stored leaves no items behind either.
    EXPECT_EQ(ler("select count(*) from REMESSAITEM"), QStringLiteral("0"));
}

TEST_F(Provedor, ATitleTheProviderWouldRefuseStopsTheRunBeforeAnyCall)
{
    // One cent under the minimum of R$10,00. Both titles are too low, but a single message is
    // expected, as the run stops before charging any.
    montar({1, 2}, "9,99");
    dialogos.responder(Dialogos::Ok);
    executar(ModoGeracao::Titulos);
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Não é permitido valor da cobrança menor que R$10,00.")});
    EXPECT_EQ(ler("select count(*) from REMESSA"), QStringLiteral("0"));
}

// Slip runs on a stored charge: its stored PDF opened without the provider;
// a link that gives no PDF leaves no path behind.
TEST_F(Provedor, TheStoredPdfIsOpenedAndAFetchThatIsNoPdfEmptiesThePath)
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("cobranca.pdf"));
    {
        // The inner block closes the file, which writes its content to disk before the run looks
        // at it.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    ServidorHttpTeste servidor;
    // Two equal answers, because the routine asks a second time when the first reply is no PDF.
    servidor.responder("<html>erro</html>", 200, "text/html");
    servidor.responder("<html>erro</html>", 200, "text/html");
    // Charge 901 has a path to a real file and no link, so it can only be served from disk. Charge
    // 902 below has a path that does not exist and a link to the local server, which forces a
    // fetch.
    m.executar(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_REMESSANOME, PIX_IDPK, PIX_CAMINHO, RM_LOCACAO, RM_MESREF) "
                              "values (2, '901', 'Pixapay', 901, '%1', 1, '01/25')").arg(pdf));
    m.executar(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_REMESSANOME, PIX_IDPK, PIX_CAMINHO, PIX_LINK_URL, RM_LOCACAO, "
                              "RM_MESREF) values (2, '902', 'Pixapay', 902, '/nao/existe.pdf', '%1/boleto-902.pdf', 2, '01/25')")
                   .arg(servidor.endereco()));
    montar({1, 2});
    for (const char *n : {"901", "902"}) {
        titulos.edit();
        // The number ties each title in memory to its stored charge; rental 1 gets 901 and rental
        // 2 gets 902.
        titulos.field(QStringLiteral("RM_NOSSONUMERO")).setAsString(QString::fromLatin1(n));
        titulos.post();
        titulos.next();
    }
    ReceptorUrl receptor;
    // Qt passes file addresses to the receiver instead of starting a viewer. The handler is global
    // and holds a pointer to a local object, so it is removed right after the run, ahead of any
    // check that could leave the test early.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &receptor, "abrir");
    dialogos.aceitarTodos();
    executar(ModoGeracao::BoletosTodos);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(receptor.abertas.size(), 1);
    EXPECT_EQ(receptor.abertas.at(0).toLocalFile(), pdf);
    // Both charges already exist at the provider, so printing their slips must not create new
    // ones.
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_EQ(servidor.requisicoes().size(), 2) << "fetched and asked once more";
    // coalesce makes a null path and an empty one compare alike; either means that no path is
    // left.
    EXPECT_EQ(ler("select coalesce(PIX_CAMINHO, '') from REMESSA where PIX_IDPK = 902"), QString());
    EXPECT_EQ(ler("select PIX_CAMINHO from REMESSA where PIX_IDPK = 901"), pdf);
}

} // namespace cobrancasprovedor_teste
