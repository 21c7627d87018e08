// The CPF credit check: the SOAP client against the local HTTP server, and
// the dialog's buttons with what each records, on a real database.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "ServidorHttpTeste.h"
#include "common/library/Segredos.h"
#include "clients/consultacpf.h"
#include "clients/ufConsultaCPF.h"
#include "common/library/ArquivosIni.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using consultacpf::Operacao;

namespace consultacpf_teste {

// The value holds `<`, `&` and a double quote, so its raw form and its XML form differ. A check
// can then tell which of the two a text carries.
const QString Senha = QStringLiteral("s3<&cr\"ta");

// A SOAP answer of an operation with the result's elements given.
QByteArray Resposta(const QString &operacao, const QString &elementos)
{
    // The two texts go in through one `arg` call, which fills the places in a single pass, so a
    // `%1` inside `elementos` would not be replaced again. `elementos` is put in as it is and must
    // already be well-formed XML. An empty one gives a result element with nothing inside, which
    // the tests use as an answer without a result.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                           "<%1Response xmlns=\"ConsultaCPF\"><%1Result>%2</%1Result></%1Response>"
                           "</soap:Body></soap:Envelope>")
                .arg(operacao, elementos))
        .toUtf8();
}

// Builds a SOAP fault around `texto`, which is not escaped here. A caller whose text has XML
// characters must escape it first, as the fault case does with the password.
QByteArray Falha(const QString &texto)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                           "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>%1</faultstring></soap:Fault>"
                           "</soap:Body></soap:Envelope>")
                .arg(texto))
        .toUtf8();
}

// The result's own `Nome` comes before the occurrence's, but its own `Mensagem` comes after the
// occurrence's "atraso". A reader that took the first match at any depth would get the name right
// and the message wrong. `ocorrencias` fills only the total: the single `Ocorrencia` row is there
// even when the total is "0", so the total and the rows can be told apart.
QString Detalhada(const char *ocorrencias, const QString &mensagem = QStringLiteral("OK"), const QString &nascimento = QStringLiteral("10/05/1980"))
{
    // The occurrences' rows carry names of their own, deeper than the result's.
    return QStringLiteral("<Documento>52998224725</Documento><Nome>MARIA DA SILVA</Nome><NomeMae>JOANA DA SILVA</NomeMae>"
                          "<DataNasc>%1</DataNasc><SituacaoDocumento>REGULAR</SituacaoDocumento>"
                          "<TotalOcorrencias>%2</TotalOcorrencias><Pendencias><schema/><Ocorrencia><Nome>LOJA X</Nome>"
                          "<Mensagem>atraso</Mensagem></Ocorrencia></Pendencias><Mensagem>%3</Mensagem><Status>true</Status>")
        .arg(nascimento, QString::fromLatin1(ocorrencias), mensagem);
}

// Gives each test its own data module, HTTP server and fixed date, with the configured service
// address pointing at that server and an account already stored. Tests script the server first,
// then call the client directly or click a button of the screen from `abrir()`, and last compare
// the screen with the table.
class ConsultaCpfTest : public ::testing::Test
{
protected:
    ConsultaCpfTest()
    {
        // The settings routine takes this variable in write mode too. Nothing reads it afterwards.
        QString ignorado;
        // The members are built before this body runs, so `servidor` already has its address. The
        // screen's requests reach the local server through this setting, while the tests of
        // `Chamar` pass the address themselves.
        LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONSULTACPF"), QStringLiteral("Endereco"),
                            servidor.endereco() + QStringLiteral("/webservices/consultacpf.asmx"), ignorado);
        conta(QStringLiteral("agencia@x.com"), Senha);
    }

    // Changes the stored account through the settings dataset: `edit()` must come before the field
    // writes, `post()` closes the edit, and `AplicarAlteracoes` then takes the dataset. Two empty
    // texts stand for an agency without an account, which is how the opening test uses it.
    void conta(const QString &email, const QString &senha)
    {
        m.dm.cds_configuracoes.edit();
        m.dm.cds_configuracoes.field(QStringLiteral("CF_CONSULTACPFEMAIL")).setValue(email);
        // Stored as the settings screen stores it.
        m.dm.cds_configuracoes.field(QStringLiteral("CF_CONSULTACPFSENHA")).setValue(Segredos::Cifrar(senha));
        m.dm.cds_configuracoes.post();
        m.dm.AplicarAlteracoes(m.dm.cds_configuracoes);
    }

    // The caller owns the screen, and it is destroyed at the end of the caller's scope, before the
    // fixture's data module that it works on. The CPF goes in with its punctuation, while the
    // recorded value is expected as the digits alone, 52998224725.
    std::unique_ptr<TFrm_ConsultaCPF> abrir()
    {
        auto tela = std::make_unique<TFrm_ConsultaCPF>(m.dm);
        // The limit must be set before a button is clicked. It keeps the case of a server that
        // never answers down to about a second and a half.
        tela->TempoLimiteMs = 1500;
        tela->DefinirCPF(QStringLiteral("529.982.247-25"));
        // The checks on the two result images use `isVisible()`, which is false for a child of a
        // window not yet shown.
        tela->show();
        return tela;
    }

    // Counts in the table and not in the dataset, so a row that was filled in but not written does
    // not count.
    int registros() { return m.ler(QStringLiteral("select count(*) from CONSULTACPF")).toInt(); }

    // Declared before the data module so that the date is fixed when the module is built and stays
    // fixed until it is destroyed. The query date expected in the records, 4 May 2026, comes from
    // here.
    RelogioTeste hoje{QDate(2026, 5, 4)};
    DataModuloTeste m;
    ServidorHttpTeste servidor;
};

} // namespace consultacpf_teste
using namespace consultacpf_teste;

TEST_F(ConsultaCpfTest, PedidoSoapComAcaoNamespaceOrdemEEscape)
{
    // `Chamar` returns only with an outcome, so the answer has to be waiting in the server before
    // the call.
    servidor.responder(Resposta(QStringLiteral("ConsultaSimplesSERASA"), QStringLiteral("<Nome>X</Nome>")), 200, "text/xml; charset=utf-8");
    const consultacpf::Resposta r = consultacpf::Chamar(servidor.endereco() + QStringLiteral("/webservices/consultacpf.asmx"),
                                                        Operacao::ConsultaSimplesSERASA, QStringLiteral("a@x.com"), Senha,
                                                        QStringLiteral("52998224725"), 2000);
    ASSERT_TRUE(r.chamadaOk) << qPrintable(r.erro);
    // Stops the test here when the count differs, because the next line takes the first request by
    // index.
    ASSERT_EQ(servidor.requisicoes().size(), 1);
    const auto &req = servidor.requisicoes().at(0);
    EXPECT_EQ(req.metodo, "POST");
    EXPECT_EQ(req.caminho, "/webservices/consultacpf.asmx");
    // Header names may come in either case, so the whole block is lowered and the expected texts
    // are written in lower case.
    const QByteArray cabecalhos = req.cabecalhos.toLower();
    EXPECT_TRUE(cabecalhos.contains("soapaction: \"consultacpf/consultasimplesserasa\"")) << req.cabecalhos.constData();
    EXPECT_TRUE(cabecalhos.contains("content-type: text/xml; charset=utf-8"));
    const QByteArray corpo = req.corpo;
    EXPECT_TRUE(corpo.contains("<ConsultaSimplesSERASA xmlns=\"ConsultaCPF\">")) << corpo.constData();
    // `indexOf` gives -1 for a missing text, so the chained comparison below checks presence and
    // order together. Without the e-mail the first test fails, and a missing password or document,
    // at -1, cannot be greater than the position before it.
    const qsizetype email = corpo.indexOf("<EMail>a@x.com</EMail>");
    const qsizetype senha = corpo.indexOf("<Senha>s3&lt;&amp;cr&quot;ta</Senha>");
    const qsizetype documento = corpo.indexOf("<Documento>52998224725</Documento>");
    EXPECT_TRUE(email > 0 && senha > email && documento > senha) << corpo.constData();
    // `<&` is a pair found in the raw password. Escaped, it becomes `&lt;&amp;`, so finding the
    // pair would mean that the password went into the XML as typed.
    EXPECT_FALSE(corpo.contains("<&"));
    EXPECT_EQ(r.campo(QStringLiteral("Nome")), QStringLiteral("X"));
}

TEST_F(ConsultaCpfTest, RespostasOkVaziaFalhaErroHttpETempoEsgotado)
{
    // The two flags are separate questions: whether the call went through, and whether its answer
    // held a result. An empty body is a good call without a result, while a fault is a failed
    // call.
    struct Caso
    {
        const char *nome;
        std::function<void(ServidorHttpTeste &)> roteiro;
        bool chamadaOk;
        bool resultado;
    };
    // The first three cases are answers with a normal status: full, empty, and with an empty
    // result element. The other four fail in different ways: a fault with status 500, a plain 500,
    // a server that holds the request until the limit, and a dropped request.
    const Caso casos[] = {
        {"ok", [](ServidorHttpTeste &s) { s.responder(Resposta(QStringLiteral("ConsultaSinteseCadastralSERASA"), QStringLiteral("<Nome>ANA</Nome><Status>true</Status>"))); }, true, true},
        {"vazia", [](ServidorHttpTeste &s) { s.responder(QByteArray()); }, true, false},
        {"sem resultado", [](ServidorHttpTeste &s) { s.responder(Resposta(QStringLiteral("ConsultaSinteseCadastralSERASA"), QString())); }, true, false},
        {"falha soap", [](ServidorHttpTeste &s) { s.responder(Falha(QStringLiteral("Senha ") + Senha.toHtmlEscaped() + QStringLiteral(" inválida")), 500); }, false, false},
        {"http 500", [](ServidorHttpTeste &s) { s.responder("erro", 500); }, false, false},
        {"tempo esgotado", [](ServidorHttpTeste &s) { s.travarProxima(); }, false, false},
        {"ignora o pedido", [](ServidorHttpTeste &s) { s.derrubarProxima(); }, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        c.roteiro(servidor);
        // The 800 ms limit bounds the wait in the case where the server holds the request.
        const consultacpf::Resposta r = consultacpf::Chamar(servidor.endereco(), Operacao::ConsultaSinteseCadastralSERASA,
                                                            QStringLiteral("a@x.com"), Senha, QStringLiteral("52998224725"), 800);
        EXPECT_EQ(r.chamadaOk, c.chamadaOk) << qPrintable(r.erro);
        EXPECT_EQ(r.temResultado(), c.resultado);
        // The error text is empty exactly when the call succeeded, so a caller may test either
        // one.
        EXPECT_EQ(r.chamadaOk, r.erro.isEmpty());
        // The fault case sends the password back inside its message. Read from the XML it would
        // appear raw in `erro`, while the kept XML would carry it escaped, so each check looks for
        // the form its text could hold.
        EXPECT_FALSE(r.erro.contains(Senha)) << "the password is never in an error";
        EXPECT_FALSE(r.xml.contains(Senha.toHtmlEscaped()));
    }
    // Plain http only to this machine.
    const consultacpf::Resposta fora = consultacpf::Chamar(QStringLiteral("http://example.com/x"), Operacao::ConsultaSimplesSERASA,
                                                           QString(), Senha, QString(), 800);
    EXPECT_FALSE(fora.chamadaOk);
}

TEST_F(ConsultaCpfTest, DetalhadaComZeroETresOcorrenciasMensagemCortadaEConsultaAtual)
{
    struct Caso
    {
        const char *ocorrencias;
        bool negativa;
    };
    // The message has 47 characters. The screen shows all of them, while the record keeps the
    // first 30, "Consulta realizada com sucesso".
    const QString longa = QStringLiteral("Consulta realizada com sucesso em base nacional");
    // Both rounds share one database and the rows stay, so `antes` is 0 in the first and 1 in the
    // second. The checks therefore compare with `antes + 1` and not with a fixed count.
    for (const Caso &c : {Caso{"0", false}, Caso{"3", true}}) {
        SCOPED_TRACE(c.ocorrencias);
        auto tela = abrir();
        servidor.responder(Resposta(QStringLiteral("ConsultaDetalhadaSERASA"), Detalhada(c.ocorrencias, longa)));
        const int antes = registros();
        // The recorder must exist before the click to catch its messages. A good query is expected
        // to show none.
        GravadorDialogos dialogos;
        tela->btnConsultaDetalhada->click();
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
        EXPECT_EQ(tela->stxNome->text(), QStringLiteral("MARIA DA SILVA"));
        EXPECT_EQ(tela->stxMensagem->text(), longa) << "the result's own message, not an occurrence's";
        EXPECT_EQ(tela->stxQtdePendencias->text(), QString::fromLatin1(c.ocorrencias));
        // The total alone picks the image: "0" shows the positive one and "3" the negative one,
        // although both answers carry one occurrence row.
        EXPECT_EQ(tela->ImgNegativo->isVisible(), c.negativa);
        EXPECT_EQ(tela->ImgPositivo->isVisible(), !c.negativa);
        ASSERT_EQ(registros(), antes + 1);
        SqlQuery q(m.db());
        // Highest code first, so the opened query stands on the row just recorded, also in the
        // second round when there are two.
        q.setSql(QStringLiteral("select * from CONSULTACPF order by CC_CODIGO desc"));
        q.open();
        EXPECT_EQ(q.asString(QStringLiteral("CC_CPF")), QStringLiteral("52998224725"));
        EXPECT_EQ(q.asString(QStringLiteral("CC_MENSAGEM")), longa.left(30));
        // The answer's 10/05/1980 is read day first, as 10 May.
        EXPECT_EQ(q.asDate(QStringLiteral("CC_DATANASC")), QDate(1980, 5, 10));
        EXPECT_EQ(q.asDate(QStringLiteral("CC_DATACONSULTA")), QDate(2026, 5, 4));
        EXPECT_EQ(q.asString(QStringLiteral("CC_TOTALOCORRENCIAS")), QString::fromLatin1(c.ocorrencias));
        EXPECT_EQ(q.asString(QStringLiteral("CC_SITUACAODOCUMENTO")), QStringLiteral("REGULAR"));
        // The current answer: one row, Documento first; the raw answer kept aside.
        ASSERT_EQ(tela->GridConsultaAtual->rowCount(), 1);
        EXPECT_EQ(tela->GridConsultaAtual->horizontalHeaderItem(0)->text(), QStringLiteral("Documento"));
        EXPECT_EQ(tela->GridConsultaAtual->item(0, 0)->text(), QStringLiteral("52998224725"));
        EXPECT_TRUE(tela->MemoXml->toPlainText().contains(QStringLiteral("ConsultaDetalhadaSERASAResult")));
        // The service is given the password in the clear, opened only for the request.
        EXPECT_TRUE(servidor.requisicoes().last().corpo.contains("<Senha>s3&lt;&amp;cr&quot;ta</Senha>"));
        EXPECT_FALSE(tela->PageControl1->isTabVisible(2));
        EXPECT_EQ(m.dm.cds_gravaconsulta.recordCount(), antes + 1) << "the history lists the new query";
    }
}

TEST_F(ConsultaCpfTest, RegrasDeGravacaoDeCadaBotao)
{
    // One button click with its scripted answer and what must follow: rows recorded, the name
    // shown, and the number of messages.
    struct Caso
    {
        const char *nome;
        // A pointer to member, because the screen is created anew in each round and no button
        // exists yet when the table is built.
        QPushButton *TFrm_ConsultaCPF::*botao;
        std::function<void(ServidorHttpTeste &)> roteiro;
        int gravados;
        const char *nomeMostrado;
        int dialogos;  // messages shown
    };
    // The buttons follow different rules. The simple query records a row even without a result,
    // but on a failure it records nothing and shows a message. The síntese reports a failure in
    // the name label with no message. The detailed query records nothing when the document is
    // missing, and shows a message when the birth date cannot be read.
    const Caso casos[] = {
        {"simples sem resultado", &TFrm_ConsultaCPF::btnQueryCPF,
         [](ServidorHttpTeste &s) { s.responder(Resposta(QStringLiteral("ConsultaSimplesSERASA"), QString())); }, 1,
         "Consulta não disponível.", 0},
        {"simples falha", &TFrm_ConsultaCPF::btnQueryCPF, [](ServidorHttpTeste &s) { s.responder("erro", 500); }, 0, "", 1},
        {"síntese falha", &TFrm_ConsultaCPF::btnSinteseCadastral, [](ServidorHttpTeste &s) { s.travarProxima(); }, 0,
         "Consulta não disponível.", 0},
        {"síntese ok", &TFrm_ConsultaCPF::btnSinteseCadastral,
         [](ServidorHttpTeste &s) {
             s.responder(Resposta(QStringLiteral("ConsultaSinteseCadastralSERASA"),
                                  QStringLiteral("<Documento>52998224725</Documento><Nome>ANA</Nome><Status>true</Status>")));
         },
         1, "ANA", 0},
        {"detalhada sem documento", &TFrm_ConsultaCPF::btnConsultaDetalhada,
         [](ServidorHttpTeste &s) {
             s.responder(Resposta(QStringLiteral("ConsultaDetalhadaSERASA"), QStringLiteral("<Nome>ANA</Nome><TotalOcorrencias>0</TotalOcorrencias>")));
         },
         0, "ANA", 0},
        {"detalhada data ilegível", &TFrm_ConsultaCPF::btnConsultaDetalhada,
         [](ServidorHttpTeste &s) {
             // 31/02/1980 has the shape of a date but is not a day of the calendar. The answer is
             // still shown, with its name, but no row is written.
             s.responder(Resposta(QStringLiteral("ConsultaDetalhadaSERASA"), Detalhada("0", QStringLiteral("OK"), QStringLiteral("31/02/1980"))));
         },
         0, "MARIA DA SILVA", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto tela = abrir();
        c.roteiro(servidor);
        GravadorDialogos dialogos;
        // Each message gets an answer, so a wrong number of them shows in the count below and does
        // not hold the click.
        dialogos.aceitarTodos();
        (tela.get()->*c.botao)->click();
        EXPECT_EQ(registros(), c.gravados);
        EXPECT_EQ(tela->stxNome->text(), QString::fromUtf8(c.nomeMostrado));
        EXPECT_EQ(dialogos.pedidos().size(), c.dialogos) << qPrintable(dialogos.textos().join(u'|'));
        for (const Dialogos::Pedido &p : dialogos.pedidos())
            EXPECT_FALSE(p.texto.contains(Senha) || p.texto.contains(Senha.toHtmlEscaped())) << "no password in a message";
        // Failed queries must leave the dataset in browse too. A half-filled insertion would
        // remain for the next query.
        EXPECT_EQ(m.dm.cds_gravaconsulta.state(), ds::DataSetState::Browse);
        EXPECT_TRUE(tela->btnQueryCPF->isEnabled());
        // Empties the table so that `gravados` can be a plain count for each case and not depend
        // on the cases before it.
        m.executar(QStringLiteral("delete from CONSULTACPF"));
    }
}

TEST_F(ConsultaCpfTest, AberturaSemContaEHistoricoPorCpfCompleto)
{
    // The two rows have different CPFs. The history below must then hold one row, "ANTIGA", which
    // shows that it is limited to the CPF typed.
    m.executar(QStringLiteral("insert into CONSULTACPF (CC_CODIGO, CC_CPF, CC_NOME) values (1, '52998224725', 'ANTIGA')"));
    m.executar(QStringLiteral("insert into CONSULTACPF (CC_CODIGO, CC_CPF, CC_NOME) values (2, '11144477735', 'OUTRA')"));
    conta(QString(), QString());
    GravadorDialogos dialogos;
    // The answer is queued before the screen is built, because the message appears inside the
    // constructor.
    dialogos.responder(Dialogos::Ok);
    // Built directly and not through `abrir()`, which would fill in the CPF and so spoil the check
    // that no history is open at first.
    TFrm_ConsultaCPF tela(m.dm);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Para efetuar consultas on-line de CPF você deve cadastrar-se.\r\rSiga as instruções "
                                                      "na tela de configurações do sistema velquora, aba \"Consulta CPF\"."));
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("VELQUORA - Consulta Situação CPF (on-line)"));
    EXPECT_FALSE(m.dm.cds_gravaconsulta.isActive());
    // `setText` emits `textChanged`, so the history reacts to a text set by code as it does to
    // typing. At ten digits it stays closed, and the eleventh opens it.
    tela.meCPF->setText(QStringLiteral("5299822472"));
    EXPECT_FALSE(m.dm.cds_gravaconsulta.isActive()) << "ten digits show no history";
    tela.meCPF->setText(QStringLiteral("52998224725"));
    ASSERT_TRUE(m.dm.cds_gravaconsulta.isActive());
    EXPECT_EQ(m.dm.cds_gravaconsulta.recordCount(), 1);
    EXPECT_EQ(m.dm.cds_gravaconsulta.field(QStringLiteral("CC_NOME")).asString(), QStringLiteral("ANTIGA"));
    // An empty box is refused before any call.
    tela.meCPF->clear();
    dialogos.responder(Dialogos::Ok);
    tela.btnQueryCPF->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por favor, informe o CPF para efetuar a consulta."));
    // Counts from the start of the test, so neither the opening nor the history look-up has called
    // the service.
    EXPECT_TRUE(servidor.requisicoes().isEmpty());
}
