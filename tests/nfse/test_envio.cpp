// Sending from the registry against the local municipality over TLS: the
// batches and their numbers, the returns recorded per RPS, refusals, a send
// with no answer found again by its RPS, and what stops before a number is taken.
#include "Captura.h"
#include "CertificadosTeste.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "ServidorNfseTeste.h"
#include "TravaOutraEstacao.h"

#include "common/data/UDMSearch.h"
#include "common/library/ArquivosIni.h"
#include "common/library/Segredos.h"
#include "nfse/DanfseNFSe.h"
#include "nfse/EnvioNFSe.h"
#include "nfse/ImpressaoNFSe.h"
#include "nfse/UNFSeEmailTodas.h"
#include "nfse/OperacoesNFSe.h"
#include "nfse/UCadNFSECancelamento.h"
#include "nfse/UCadNFSESituacao.h"
#include "nfse/ConsultasNFSe.h"
#include "nfse/UCad_NFSE.h"
#include "nfse/UCad_NFSESelecionaAgencia.h"
#include "nfse/provedor/EsquemaXml.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/RegistroTransacoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QButtonGroup>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <gtest/gtest.h>

namespace envio_nfse {

// The agency's provider, with what another workstation does while this
// one builds its first batch.
class ProvedorNaMontagem final : public ProvedorNFSe
{
public:
    // Keeps a reference to the real provider, which must outlive this object. The callback may be
    // empty; it is tested before it is called.
    ProvedorNaMontagem(ProvedorNFSe &real, std::function<void()> primeira)
        : m_real(real)
        , m_primeira(std::move(primeira))
    {
    }
    QString nome() const override { return m_real.nome(); }
    const PeculiaridadesProvedor &peculiaridades() const override { return m_real.peculiaridades(); }
    // The real XML is built first and the callback runs after it, so the batch still contains the
    // note that the other workstation takes in that moment. Only the first build triggers it: the
    // rebuild that follows runs undisturbed and can succeed.
    QByteArray MontarLote(int lote, const QList<RpsAbrasf> &rps, QString *erro, MotivoNFSe *motivo) override
    {
        QByteArray xml = m_real.MontarLote(lote, rps, erro, motivo);
        if (++montagens == 1 && m_primeira)
            m_primeira();
        return xml;
    }
    ResultadoNFSe TransmitirLote(int lote, const QByteArray &xml) override { return m_real.TransmitirLote(lote, xml); }
    ResultadoNFSe ConsultarLote(const QString &protocolo) override { return m_real.ConsultarLote(protocolo); }
    ResultadoNFSe ConsultarNotaPorRps(int numero, const QString &serie, int tipo) override
    {
        return m_real.ConsultarNotaPorRps(numero, serie, tipo);
    }
    ResultadoNFSe ConsultarNotasPorPeriodo(const QDate &inicio, const QDate &fim) override
    {
        return m_real.ConsultarNotasPorPeriodo(inicio, fim);
    }
    ResultadoNFSe CancelarNota(const QString &numero, const QString &codigo) override { return m_real.CancelarNota(numero, codigo); }
    QStringList GuardarNotas(ResultadoNFSe &resultado) override { return m_real.GuardarNotas(resultado); }

    // Counts the builds, so a test can tell a batch accepted at once (1) from one made again
    // without a note (2).
    int montagens = 0;

private:
    ProvedorNFSe &m_real;
    std::function<void()> m_primeira;
};

// Each test gets its own database with agency 1, its settings row and a local municipality server.
// A test usually inserts notes, scripts the server's replies and the dialogs' answers, clicks in
// the window, and then checks the database, the counters and the calls the server recorded.
// Replies and answers must be queued before the click, because the whole send runs inside it.
class EnvioNFSeTeste : public ::testing::Test
{
protected:
    EnvioNFSeTeste()
    {
        municipio({});
        QString nada;
        // The program reads its certificate authority from the ini, so the test authority is
        // written there for the TLS connection to the local server to be accepted.
        LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("NFSE"), QStringLiteral("ArquivoCA"), CertificadosTeste::Da().caArquivo, nada);
        m.executar(QStringLiteral("insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (1, 'Centro', 'CE')"));
        configurar({});
        InstalarOperacoesProvedorNFSe();
        // Puts a recorder where the PDF generator would be: the tests check which note files a
        // DANFSE was asked for, and no PDF is made. It captures this fixture, so the destructor
        // has to remove it.
        GeradorPdfDanfseInstalado() = [this](const ConfiguracaoNFSe &, const QStringList &arquivos) { danfse << arquivos; };
    }
    ~EnvioNFSeTeste() override
    {
        // The window works on the data module and the search object, so it goes before the members
        // are destroyed. The guarded pointer is null if no window was opened, and deleting null
        // does nothing. The two global hooks are emptied so that no later test calls into a
        // fixture that is gone.
        delete janela.data();
        OperacoesRegistroNFSe() = {};
        GeradorPdfDanfseInstalado() = {};
    }

    // The agency's municipality file beside Velquora.ini, with the provider's flags.
    void municipio(const QString &marcas)
    {
        // Opening for writing truncates the file, so a second call replaces the flags instead of
        // adding a line.
        QFile f(m.inst.caminho(QStringLiteral("MunicipiosNFSe.tsv")));
        f.open(QIODevice::WriteOnly);
        // Tab-separated: the city exactly as NC_CIDADE has it, the provider, its flags, the
        // address for environment "H", and the one for "P". The last is left empty, which is what
        // makes a send in "P" stop for want of an address.
        f.write("Americana/3501608/SP\tABRASF\t" + marcas.toUtf8() + "\t" + servidor.endereco() + "\t\n");
    }

    // Writes the folder's nfse_v2-04.xsd: `declaracoes` in the ABRASF namespace,
    // with the batch and the lax type "qualquer" for what they leave open.
    static void EscreverEsquema(const QTemporaryDir &pasta, const QByteArray &declaracoes)
    {
        // The type "qualquer" accepts any children but checks laxly: a child with a global
        // declaration in the schema is validated against it, others pass. So a test need only
        // declare the one element it cares about, such as ItemListaServico, and it is checked
        // however deep in the batch it lies. Names in the declarations need no prefix, since the
        // default namespace is the target one.
        QFile f(pasta.filePath(QStringLiteral("nfse_v2-04.xsd")));
        f.open(QIODevice::WriteOnly);
        f.write("<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                "targetNamespace=\"http://www.abrasf.org.br/nfse.xsd\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\" "
                "elementFormDefault=\"qualified\">"
                "<xs:complexType name=\"qualquer\"><xs:sequence><xs:any processContents=\"lax\" minOccurs=\"0\" "
                "maxOccurs=\"unbounded\"/></xs:sequence><xs:anyAttribute processContents=\"skip\"/></xs:complexType>"
                "<xs:element name=\"EnviarLoteRpsEnvio\" type=\"qualquer\"/>"
                + declaracoes + "</xs:schema>");
    }

    // A stand-in of the published 2.04 schema where these tests need it: the
    // service item enumerates the dotted national list, and the period query
    // takes a period or a number, not both. Other elements are checked laxly.
    static const QTemporaryDir &esquemaPublicado()
    {
        // The folder and the flag are function statics, so the schema is written once, on first
        // use, and shared by the tests that ask for it. The folder cannot be copied, which is why
        // a reference is returned. Callers only read it.
        static QTemporaryDir pasta;
        static const bool escrito = [] {
            EscreverEsquema(pasta,
                    "<xs:element name=\"ItemListaServico\"><xs:simpleType><xs:restriction base=\"xs:string\">"
                    "<xs:enumeration value=\"10.01\"/><xs:enumeration value=\"10.05\"/><xs:enumeration value=\"17.01\"/>"
                    "</xs:restriction></xs:simpleType></xs:element>"
                    "<xs:element name=\"ConsultarNfseServicoPrestadoEnvio\"><xs:complexType><xs:sequence>"
                    "<xs:element name=\"Prestador\" type=\"qualquer\"/>"
                    "<xs:choice><xs:element name=\"NumeroNfse\" type=\"xs:string\"/>"
                    "<xs:element name=\"PeriodoEmissao\" type=\"qualquer\"/></xs:choice>"
                    "<xs:element name=\"Pagina\" type=\"xs:int\"/></xs:sequence></xs:complexType></xs:element>");
            return true;
        }();
        (void)escrito;
        return pasta;
    }

    // A stand-in of the published 2.04 schema's taker: tcDadosTomador and
    // tcEndereco as published (every element but Complemento required, the
    // municipality in seven digits, one of the 27 states, the CEP in eight
    // digits); the rest of the batch is checked laxly.
    static const QTemporaryDir &esquemaTomador()
    {
        static QTemporaryDir pasta;
        static const bool escrito = [] {
            // The states become the enumeration of tsUf, so "XX" or an empty UF in a batch would
            // fail the schema itself and not only the program's own check.
            QByteArray ufs;
            for (const char *uf : {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI",
                                   "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"})
                ufs += "<xs:enumeration value=\"" + QByteArray(uf) + "\"/>";
            // TomadorServico is the one global element added here. The lax batch type lets
            // validation reach it, and from there the order and presence of its children are
            // checked strictly. The type "texto" asks for at least one character, so an empty
            // element fails just as an absent one does.
            EscreverEsquema(pasta,
                    "<xs:simpleType name=\"texto\"><xs:restriction base=\"xs:string\"><xs:minLength value=\"1\"/></xs:restriction></xs:simpleType>"
                    "<xs:simpleType name=\"tsUf\"><xs:restriction base=\"xs:string\">" + ufs + "</xs:restriction></xs:simpleType>"
                    "<xs:simpleType name=\"tsCep\"><xs:restriction base=\"xs:string\"><xs:pattern value=\"[0-9]{8}\"/></xs:restriction></xs:simpleType>"
                    "<xs:simpleType name=\"tsCodigoMunicipioIbge\"><xs:restriction base=\"xs:string\"><xs:pattern value=\"[0-9]{7}\"/>"
                    "</xs:restriction></xs:simpleType>"
                    "<xs:complexType name=\"tcEndereco\"><xs:sequence><xs:element name=\"Endereco\" type=\"texto\"/>"
                    "<xs:element name=\"Numero\" type=\"texto\"/><xs:element name=\"Complemento\" type=\"texto\" minOccurs=\"0\"/>"
                    "<xs:element name=\"Bairro\" type=\"texto\"/><xs:element name=\"CodigoMunicipio\" type=\"tsCodigoMunicipioIbge\"/>"
                    "<xs:element name=\"Uf\" type=\"tsUf\"/><xs:element name=\"Cep\" type=\"tsCep\"/></xs:sequence></xs:complexType>"
                    "<xs:complexType name=\"tcDadosTomador\"><xs:sequence>"
                    "<xs:element name=\"IdentificacaoTomador\" type=\"qualquer\" minOccurs=\"0\"/>"
                    "<xs:element name=\"RazaoSocial\" type=\"texto\"/><xs:element name=\"Endereco\" type=\"tcEndereco\"/>"
                    "<xs:element name=\"Contato\" type=\"qualquer\" minOccurs=\"0\"/></xs:sequence></xs:complexType>"
                    "<xs:element name=\"TomadorServico\" type=\"tcDadosTomador\"/>");
            return true;
        }();
        (void)escrito;
        return pasta;
    }

    // The agency's settings row, with `extra` columns replacing the defaults.
    // The certificate's password is stored encrypted, as the settings screen
    // saves it: the municipality's server answers only when the plain one
    // opened the certificate.
    void configurar(const QVariantMap &extra)
    {
        // Also puts the counters back to RPS 51 and batch 1 unless told otherwise. A test that
        // calls it midway therefore starts numbering again from there, which the tests that loop
        // over cases rely on.
        const CertificadosTeste &c = CertificadosTeste::Da();
        QVariantMap v{{"NC_CIDADE", "Americana/3501608/SP"}, {"NC_CNPJ", "11222333000181"}, {"NC_INSCRMUNICIPAL", "98765"},
                      {"NC_CERTIFICADOCAMINHO", c.cliente}, {"NC_CERTIFICADOSENHA", Segredos::Cifrar(c.senha)}, {"NC_WEBSERVICEAMBIENTE", "H"},
                      {"NC_PASTAARQUIVOS", m.inst.caminho(QStringLiteral("xml"))}, {"NC_QUANTRPS_LOTE", 50},
                      {"NC_PROXIMORPS", 51}, {"NC_PROXIMOLOTE", 1}};
        // Inserting under an existing key replaces its value, so an extra column wins over the
        // default and a new one is added to the statement.
        for (auto i = extra.cbegin(); i != extra.cend(); ++i)
            v.insert(i.key(), i.value());
        // Clears the table before inserting, so there is only this one settings row, the one the
        // counters are read from.
        m.executar(QStringLiteral("delete from NFSECONFIGURACAO"));
        QStringList colunas, marcas;
        for (auto i = v.cbegin(); i != v.cend(); ++i) {
            // Column list and placeholders are built in the same pass over the map, so they stay
            // in step: NC_CIDADE pairs with :NC_CIDADE. The values are then bound by name.
            colunas << i.key();
            marcas << QLatin1Char(':') + i.key();
        }
        SqlQuery q(m.dm.SQLConnect());
        q.setSql(QStringLiteral("insert into NFSECONFIGURACAO (NC_AGENCIA, %1) values (1, %2)").arg(colunas.join(u','), marcas.join(u',')));
        for (auto i = v.cbegin(); i != v.cend(); ++i)
            q.setParam(i.key(), i.value());
        q.execSql();
    }

    // Codes run from the first one given: notas(3) makes 1, 2 and 3, while notas(1, 2) makes only
    // note 2. Each note has a complete taker, so it can be sent as it is and a test spoils just
    // the column it is about. The code also goes into the taker's name, which lets a test find
    // "Tomador 2" in a batch's XML.
    void notas(int quantidade, int primeiro = 1)
    {
        for (int i = primeiro; i < primeiro + quantidade; ++i)
            m.executar(QStringLiteral("insert into NFSE (NF_CODIGO, NF_AGENCIA, NF_SITUACAO, NF_DATA, NF_VALORTOTALSERVICOS, NF_BASECALCULO, "
                                      "NF_ALIQUOTA, NF_ITEMLISTASERVICO, NF_DISCRIMINACAO, NF_TOMADORCPF, NF_TOMADORRAZAOSOCIAL, "
                                      "NF_TOMADORENDERECO, NF_TOMADORNUMERO, NF_TOMADORBAIRRO, NF_TOMADORCODIGOMUNICIPIO, NF_TOMADORUF, "
                                      "NF_TOMADORCEP, NF_TOTALLIQUIDONFSE) values (%1, 1, 'AGUARDANDO', CURRENT_DATE, 100, 100, 5, '10.05', "
                                      "'Corretagem', '12345678909', 'Tomador %1', 'Rua Um', '10', 'Centro', '3501608', 'SP', "
                                      "'13465100', 100)")
                           .arg(i));
    }

    // The window has no parent and belongs to the fixture, whose destructor deletes it. Events are
    // processed once so that the list is loaded and the buttons are in their state before a test
    // looks at them.
    TFrm_Cad_NFSE &abrir()
    {
        janela = new TFrm_Cad_NFSE(nullptr, m.dm, busca);
        janela->show();
        QApplication::processEvents();
        return *janela;
    }

    // A click on a disabled button does nothing and would only show up later as a puzzling
    // failure, so the button is checked first and named. The assertion leaves this helper alone;
    // the calling test goes on.
    void clicar(QPushButton *b)
    {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    QString ler(const QString &sql) const { return m.ler(sql).toString(); }
    // Moves the list's dataset to the note, since the buttons act on the current record. The
    // events let the window follow the move, for example enabling or disabling its buttons.
    void irPara(TFrm_Cad_NFSE &t, int codigo)
    {
        ASSERT_TRUE(t.dm().cds_NFSE.locate(QStringLiteral("NF_CODIGO"), codigo));
        QApplication::processEvents();
    }
    // Makes a note look issued without any traffic. The batch number is used twice: batch 1 gives
    // protocol 'P1', the value later queries are expected to send.
    void emitida(int codigo, int rps, int lote, const char *numero)
    {
        m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'ENVIADA', NF_RPS = %1, NF_LOTE = %2, NF_RETORNO_PROTOCOLO = 'P%2', "
                                  "NF_RETORNO_SITUACAO = '4', NF_RETORNO_NUMERONFSE = '%3' where NF_CODIGO = %4")
                       .arg(rps).arg(lote).arg(QLatin1String(numero)).arg(codigo));
    }
    // Gives the next RPS and the next batch as one text: "51/1" is the state configurar leaves,
    // and one note sent makes it "52/2".
    QString contadores() const
    {
        return ler(QStringLiteral("select NC_PROXIMORPS || '/' || NC_PROXIMOLOTE from NFSECONFIGURACAO where NC_AGENCIA = 1"));
    }
    // Takes an SQL expression, not just a column. Joining with || gives null as soon as one part
    // is null, so the callers wrap columns that may be empty in coalesce to see which part it was.
    QString nota(int codigo, const char *colunas) const
    {
        return ler(QStringLiteral("select %1 from NFSE where NF_CODIGO = %2").arg(QLatin1String(colunas)).arg(codigo));
    }
    // Counts batch deliveries only. Queries and cancellations also appear among the server's
    // calls, so the total would not tell whether a batch went out twice.
    int envios() const
    {
        int n = 0;
        for (const ServidorNfseTeste::Chamada &c : servidor.chamadas())
            n += c.operacao == "RecepcionarLoteRps";
        return n;
    }

    // "Enviar Todos" for the agency: "Sim" to the agency and to sending,
    // "Ok" to the rest (so no refresh after it).
    void enviarTodos(TFrm_Cad_NFSE &t)
    {
        // The modal handler and the answers are queued before the click, in the order they are
        // used up. The two confirmations take the first two places in the recorded texts, which is
        // why callers look for the first message of the send at index 2.
        EsperaModal<TFrm_Cad_NFSESelecionaAgencia> escolha([](TFrm_Cad_NFSESelecionaAgencia &d) {
            d.LBAgencias->setCurrentRow(0);
            QTest::mouseClick(d.BtnConfirmar, Qt::LeftButton);
        });
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Sim);
        dialogos.aceitarTodos();
        // The notes were written by SQL behind the window's back, so the search is run again
        // before sending.
        t.BtnExecutaPesquisa->click();
        clicar(t.BtnEnviarTodos);
        ASSERT_TRUE(escolha.executou());
    }

    // The municipality's next answers: a batch received under `protocolo`;
    // a batch or note query in situation `situacao` with those notes.
    void recebe(const QString &protocolo)
    {
        // Replies are scripted one by one and used in the order they were queued, one per request.
        // A note sent alone is asked about right after delivery, so such a test queues this reply
        // first and a situation after it.
        ServidorNfseTeste::Cenario c;
        c.protocolo = protocolo;
        servidor.roteiro(c);
    }
    // Each pair is an RPS number and the number of the note issued for it. The RPS is what ties
    // the reply to a record, so it must be the number the batch was given.
    void responde(int situacao, const QList<std::pair<int, QString>> &emitidas)
    {
        ServidorNfseTeste::Cenario c;
        c.tipo = ServidorNfseTeste::Tipo::Situacao;
        c.situacao = situacao;
        c.notas = emitidas;
        servidor.roteiro(c);
    }

    // What another workstation does while the municipality answers
    // `operacao` (nothing more once `acao` is empty).
    void aoReceber(const QByteArray &operacao, std::function<void()> acao)
    {
        // Wraps the server's original handler, kept in m_atender, and not the current one: a new
        // call replaces the previous action instead of stacking on it. The action runs before the
        // reply is made, that is, while this workstation is still waiting. With an empty action
        // requests go straight through.
        servidor.http().atender = [operacao, acao, atender = m_atender](const ServidorHttpTeste::Requisicao &r) {
            if (r.corpo.contains(operacao) && acao)
                acao();
            return atender(r);
        };
    }

    // Statements committed on a connection of their own, as another
    // workstation writes; with `limite` its transaction waits that long for
    // a held row. The error it met, if any.
    std::optional<ErroBanco> naOutraEstacao(const QStringList &sqls, std::chrono::seconds limite = std::chrono::seconds(5)) const
    {
        // Returns nothing when the statements were committed, so EXPECT_FALSE on the result means
        // that the write succeeded.
        const QString nome = QStringLiteral("outra_estacao_nfse");
        std::optional<ErroBanco> erro;
        {
            // The inner block ends the life of the connection object before removeDatabase is
            // called. Qt requires that no copy of a connection is left when its name is removed,
            // and the fixed name must be free for the next call.
            QSqlDatabase outra = QSqlDatabase::cloneDatabase(m.db(), nome);
            outra.open();
            try {
                Transacao t(outra, limite);
                for (const QString &sql : sqls)
                    SqlQuery::executarDireto(outra, sql);
                t.commit();
            } catch (const ErroBanco &e) {
                // An error skips the commit and is handed to the caller, which can then ask
                // whether it was the wait for a held row that ran out.
                erro = e;
            }
            outra.close();
        }
        QSqlDatabase::removeDatabase(nome);
        return erro;
    }

    // Members are built in this order and destroyed in reverse: the search object takes the data
    // module, so it has to come after it.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    ServidorNfseTeste servidor;
    QStringList danfse;
    QPointer<TFrm_Cad_NFSE> janela;

private:
    // Declared after the server because its initial value is copied from it. The copy is taken
    // before any test changes the handler, so it is the plain scripted behaviour.
    const std::function<ServidorHttpTeste::Resposta(const ServidorHttpTeste::Requisicao &)> m_atender = servidor.http().atender;
};

} // namespace envio_nfse

using namespace envio_nfse;

TEST_F(EnvioNFSeTeste, EnviarTodosSplitsIntoSignedBatchesAndMovesTheCounters)
{
    struct Caso
    {
        int notas;
        QList<int> lotes;
        const char *contadores;
    };
    // One window serves both cases; the notes, the settings and the search are renewed inside the
    // loop.
    TFrm_Cad_NFSE &t = abrir();
    // With 50 notes to a batch, 120 notes make 50 + 50 + 20, ending at RPS 51 + 120 = 171 and
    // batch 1 + 3 = 4. Exactly 100 notes make two full batches and must not open an empty third
    // one: 151/3.
    for (const Caso &caso : {Caso{120, {50, 50, 20}, "171/4"}, Caso{100, {50, 50}, "151/3"}}) {
        SCOPED_TRACE(caso.notas);
        m.executar(QStringLiteral("delete from NFSE"));
        configurar({});
        notas(caso.notas);
        t.BtnExecutaPesquisa->click();
        for (qsizetype i = 0; i < caso.lotes.size(); ++i) {
            ServidorNfseTeste::Cenario c;
            c.protocolo = QStringLiteral("P%1").arg(i + 1);
            servidor.roteiro(c);
        }
        // The server keeps the calls of both cases, so this case's calls are counted and indexed
        // from here.
        const qsizetype antes = servidor.chamadas().size();
        dialogos.limpar();
        EsperaModal<TFrm_Cad_NFSESelecionaAgencia> escolha([](TFrm_Cad_NFSESelecionaAgencia &d) {
            d.LBAgencias->setCurrentRow(0);
            QTest::mouseClick(d.BtnConfirmar, Qt::LeftButton);
        });
        dialogos.responder(Dialogos::Sim);  // the agency dialog's own confirmation
        dialogos.responder(Dialogos::Sim);  // send everything
        dialogos.responder(Dialogos::Nao);  // refresh now?
        clicar(t.BtnEnviarTodos);
        ASSERT_TRUE(escolha.executou());
        // Exactly the three questions answered above. A further dialog, such as a refusal, would
        // mean that something went wrong on the way.
        ASSERT_EQ(dialogos.pedidos().size(), 3) << dialogos.textos().join(u'|').toStdString();
        EXPECT_TRUE(dialogos.pedidos()[0].texto.contains(QStringLiteral("001 - Centro - Quantidade de NFS-e: [ %1 ]").arg(caso.notas)));
        EXPECT_TRUE(dialogos.pedidos()[2].texto.startsWith("Lote(s) de NFS-e enviado(s) com sucesso."));
        EXPECT_EQ(contadores(), caso.contadores);
        ASSERT_EQ(servidor.chamadas().size() - antes, caso.lotes.size());
        // First RPS of the batch being checked; it moves on by the batch's size. For 120 notes the
        // batches start at 51, 101 and 151, and the last one must read "151-170/20".
        int rps = 51;
        for (qsizetype i = 0; i < caso.lotes.size(); ++i) {
            const ServidorNfseTeste::Chamada &c = servidor.chamadas()[antes + i];
            EXPECT_TRUE(c.assinaturaValida);
            EXPECT_EQ(c.assinaturas, caso.lotes[i] + 1);  // each RPS, then the batch
            EXPECT_TRUE(c.dados.contains(QStringLiteral("<NumeroLote>%1</NumeroLote>").arg(i + 1).toUtf8()));
            EXPECT_TRUE(c.dados.contains(QStringLiteral("<QuantidadeRps>%1</QuantidadeRps>").arg(caso.lotes[i]).toUtf8()));
            // The batch's numbers are its records' numbers, in the list's order.
            EXPECT_EQ(ler(QStringLiteral("select min(NF_RPS) || '-' || max(NF_RPS) || '/' || count(*) from NFSE where NF_LOTE = %1").arg(i + 1)),
                      QStringLiteral("%1-%2/%3").arg(rps).arg(rps + caso.lotes[i] - 1).arg(caso.lotes[i]));
            EXPECT_EQ(ler(QStringLiteral("select distinct NF_RETORNO_PROTOCOLO from NFSE where NF_LOTE = %1").arg(i + 1)),
                      QStringLiteral("P%1").arg(i + 1));
            rps += caso.lotes[i];
        }
        EXPECT_EQ(ler(QStringLiteral("select count(*) from NFSE where NF_SITUACAO = 'ENVIADA' and NF_RETORNO_DHRECEBIMENTO = '01/12/2026 10:00:00'")),
                  QString::number(caso.notas));
        EXPECT_EQ(nota(1, "NF_RPS"), "51");
        EXPECT_TRUE(danfse.isEmpty());  // nothing issued yet: the refresh brings the notes
    }
}

TEST_F(EnvioNFSeTeste, EnviarUnicaRecordsTheIssuedNoteAndItsDanfse)
{
    // The second note is there to show that only the current one is sent: it must still be waiting
    // at the end.
    notas(2);
    TFrm_Cad_NFSE &t = abrir();
    ServidorNfseTeste::Cenario recebido;
    recebido.protocolo = QStringLiteral("PU");
    servidor.roteiro(recebido);
    // A note sent alone is queried straight after its batch is received. Situation 4 with a note
    // for RPS 51 is what lets the record get its number within the same click.
    ServidorNfseTeste::Cenario processado;
    processado.tipo = ServidorNfseTeste::Tipo::Situacao;
    processado.situacao = 4;
    processado.notas = {{51, QStringLiteral("777")}};
    servidor.roteiro(processado);
    dialogos.responder(Dialogos::Ok);
    clicar(t.BtnEnviarUnica);
    EXPECT_EQ(dialogos.textos(), QStringList{"Lote Único de NFS-e enviado com sucesso."});
    EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || NF_RPS || '/' || NF_LOTE || '/' || NF_RETORNO_NUMERONFSE || '/' || NF_RETORNO_CODIGOVERIFICACAO"),
              "ENVIADA/51/1/777/CV777");
    EXPECT_EQ(nota(2, "NF_SITUACAO"), "AGUARDANDO");
    EXPECT_EQ(contadores(), "52/2");
    // The record keeps the path of the saved note file, and the DANFSE is asked for that very
    // path, once.
    const QString xml = nota(1, "NF_XML");
    EXPECT_TRUE(QFile::exists(xml)) << xml.toStdString();
    EXPECT_EQ(danfse, QStringList{xml});
    EXPECT_TRUE(t.MemoRetornoWS->toPlainText().contains("<Situacao>4</Situacao>") || t.MemoRetornoWS->toPlainText().contains("PU"));
    EXPECT_FALSE(t.MemoRespostas->toPlainText().isEmpty());
}

TEST_F(EnvioNFSeTeste, RefusalKeepsTheRecordAndALostAnswerIsFoundAgainByItsRps)
{
    notas(1);
    TFrm_Cad_NFSE &t = abrir();
    // Refused: nothing written to the note, the numbers are spent.
    ServidorNfseTeste::Cenario recusa;
    recusa.tipo = ServidorNfseTeste::Tipo::Recusado;
    recusa.codigo = QStringLiteral("E160");
    recusa.mensagem = QStringLiteral("CNPJ do prestador inválido");
    servidor.roteiro(recusa);
    dialogos.aceitarTodos();
    // No message stands behind the waiting panel.
    QList<bool> painel;
    // Each dialog shown notes whether the waiting panel was visible at that moment. The hook
    // refers to locals of this test, so it is removed as soon as the click is over.
    dialogos.aoMostrar = [&](const Dialogos::Pedido &) { painel << t.PnAguarde->isVisible(); };
    clicar(t.BtnEnviarUnica);
    dialogos.aoMostrar = nullptr;
    EXPECT_TRUE(dialogos.textos().join(u'|').contains("E160 - CNPJ do prestador inválido")) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(dialogos.textos().last(), "Houveram problemas no envio do(s) Lote(s) de NFS-e. Realize os ajustes necessários e envie novamente.");
    EXPECT_FALSE(painel.contains(true));
    // A refusal is a definite answer, so the note stays waiting and can be sent again. It keeps
    // RPS 51 from the refused batch, and the counters are not turned back.
    EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || NF_RPS"), "AGUARDANDO/51");
    EXPECT_EQ(contadores(), "52/2");
    // The list shows the numbers the refused batch spent.
    irPara(t, 1);
    EXPECT_EQ(t.dm().cds_NFSE.field(QStringLiteral("NF_RPS")).asString(), "51");
    EXPECT_EQ(t.dm().cds_NFSE.field(QStringLiteral("NF_LOTE")).asString(), "1");

    // The connection drops: the note becomes "ERRO".
    servidor.http().derrubarProxima();
    // The note is still waiting and not in error, so this attempt takes new numbers, RPS 52 and
    // batch 2, without asking about RPS 51. With the connection dropped nobody knows whether the
    // batch arrived, hence the different situation, "ERRO".
    dialogos.limpar();
    clicar(t.BtnEnviarUnica);
    EXPECT_TRUE(dialogos.textos().first().startsWith("Erro ao criar/imprimir NFSe!\rMensagem: ")) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || NF_RPS || '/' || NF_LOTE"), "ERRO/52/2");
    EXPECT_EQ(contadores(), "53/3");

    // The municipality had received it after all: asked by its RPS, it is recorded, not numbered again.
    ServidorNfseTeste::Cenario achada;
    achada.tipo = ServidorNfseTeste::Tipo::Situacao;
    achada.situacao = 4;
    // The issued note is given for RPS 52, the number the record kept when the answer was lost.
    // That number is the only link left, since no protocol was received.
    achada.notas = {{52, QStringLiteral("901")}};
    servidor.roteiro(achada);
    const int antes = envios();
    dialogos.limpar();
    clicar(t.BtnEnviarUnica);
    EXPECT_EQ(servidor.chamadas().last().operacao, "ConsultarNfsePorRps");
    EXPECT_EQ(envios(), antes);
    EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || NF_RPS || '/' || NF_RETORNO_NUMERONFSE"), "ENVIADA/52/901");
    EXPECT_EQ(contadores(), "53/3");
    EXPECT_EQ(danfse.size(), 1);
}

TEST_F(EnvioNFSeTeste, NothingIsNumberedOrSentWhenTheBatchCannotBeMade)
{
    const CertificadosTeste &c = CertificadosTeste::Da();
    // This schema declares the batch as a plain string, so a real batch with child elements is
    // bound to fail and the message names EnviarLoteRpsEnvio.
    QTemporaryDir esquemas;
    QFile xsd(esquemas.filePath(QStringLiteral("nfse_v2-04.xsd")));
    xsd.open(QIODevice::WriteOnly);
    xsd.write("<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://www.abrasf.org.br/nfse.xsd\">"
              "<xs:element name=\"EnviarLoteRpsEnvio\" type=\"xs:string\"/></xs:schema>");
    xsd.close();
    // Each case spoils one setting and gives a piece of the message it must lead to. "P" selects
    // the environment whose address column is empty in the municipality file.
    struct Caso
    {
        const char *nome;
        QVariantMap extra;
        const char *trecho;
    } casos[] = {
        {"senha errada", {{"NC_CERTIFICADOSENHA", "errada"}}, "senha"},
        {"vencido", {{"NC_CERTIFICADOCAMINHO", c.clienteVencido}}, "fora da validade"},
        {"sem endereço", {{"NC_WEBSERVICEAMBIENTE", "P"}}, "Não há endereço de web service da NFS-e para a cidade Americana/3501608/SP"},
        {"esquema", {{"NC_SCHEMAS", esquemas.path()}}, "EnviarLoteRpsEnvio"},
    };
    notas(1);
    TFrm_Cad_NFSE &t = abrir();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Replaces the whole settings row, so a case does not inherit what the previous one
        // spoiled.
        configurar(caso.extra);
        dialogos.limpar();
        dialogos.aceitarTodos();
        clicar(t.BtnEnviarUnica);
        ASSERT_FALSE(dialogos.textos().isEmpty());
        EXPECT_TRUE(dialogos.textos().join(u'|').contains(QString::fromUtf8(caso.trecho), Qt::CaseInsensitive))
            << dialogos.textos().join(u'|').toStdString();
        EXPECT_FALSE(dialogos.textos().join(u'|').contains(c.senha));
        // Numbers are taken only once the batch could be built, signed and checked. Untouched
        // counters and a null RPS, read as 0, show that the failure came before that.
        EXPECT_EQ(contadores(), "51/1");
        EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || coalesce(NF_RPS, 0)"), "AGUARDANDO/0");
    }
    EXPECT_EQ(envios(), 0);
}

TEST_F(EnvioNFSeTeste, TheAgencysOwnAddressServesWithoutAFileBesideTheIni)
{
    // Takes away the file the constructor wrote, leaving the columns of the settings row as the
    // only source. The environment is still "H", so the address goes into NC_ENDERECOHOMOLOGACAO.
    QFile::remove(m.inst.caminho(QStringLiteral("MunicipiosNFSe.tsv")));
    configurar({{"NC_PROVEDOR", "ABRASF"}, {"NC_ENDERECOHOMOLOGACAO", QString::fromUtf8(servidor.endereco())}});
    notas(1);
    TFrm_Cad_NFSE &t = abrir();
    ServidorNfseTeste::Cenario recebido;
    recebido.protocolo = QStringLiteral("PA");
    servidor.roteiro(recebido);
    dialogos.aceitarTodos();
    clicar(t.BtnEnviarUnica);
    EXPECT_EQ(envios(), 1);
    EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || NF_RETORNO_PROTOCOLO"), "ENVIADA/PA");
}

TEST_F(EnvioNFSeTeste, ServiceItemGoesInTheNationalListsFormOrIsRefusedBeforeNumbering)
{
    // "1005" can only be 10.05, so it is accepted and written with or without the dot as the flag
    // asks. "10.5" is not padded to a guess: it is refused under each of the flags.
    struct Caso
    {
        const char *item, *marcas;
        const char *enviado;  // empty: refused
    } casos[] = {
        {"10.05", "", "10.05"},          {"1005", "", "10.05"},          {"10.5", "", nullptr},
        {"10.05", "item-ponto", "10.05"}, {"1005", "item-ponto", "10.05"}, {"10.5", "item-ponto", nullptr},
        {"10.05", "item-sem-ponto", "1005"}, {"1005", "item-sem-ponto", "1005"}, {"10.5", "item-sem-ponto", nullptr},
    };
    notas(1);
    TFrm_Cad_NFSE &t = abrir();
    int numerados = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.item) + " " + caso.marcas);
        // The file is rewritten while the window stays open, so the flags have to be read again at
        // each send for the cases to differ.
        municipio(QString::fromLatin1(caso.marcas));
        // Puts the same note back to unsent and unnumbered. Without it a refused case would still
        // show the RPS of the case before, and the check for 0 would fail.
        m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'AGUARDANDO', NF_RPS = NULL, NF_LOTE = NULL, NF_ITEMLISTASERVICO = '%1'")
                       .arg(QLatin1String(caso.item)));
        t.dm().cds_NFSE.refresh();
        dialogos.limpar();
        dialogos.aceitarTodos();
        const QString antes = contadores();
        const qsizetype chamadas = servidor.chamadas().size();
        ServidorNfseTeste::Cenario recebido;
        recebido.protocolo = QStringLiteral("P");
        servidor.roteiro(recebido);
        clicar(t.BtnEnviarUnica);
        if (!caso.enviado) {
            EXPECT_TRUE(dialogos.textos().join(u'|').contains(
                QStringLiteral("O item da lista de serviço \"10.5\" da NFS-e 1 não está na forma da lista nacional (ex.: 10.05).")))
                << dialogos.textos().join(u'|').toStdString();
            EXPECT_EQ(contadores(), antes);
            EXPECT_EQ(servidor.chamadas().size(), chamadas);
            EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || coalesce(NF_RPS, 0)"), "AGUARDANDO/0");
            continue;
        }
        ++numerados;
        ASSERT_GT(servidor.chamadas().size(), chamadas);
        // Takes the first call made in this case and not the last, because sending a note alone is
        // followed by a query.
        const QByteArray lote = servidor.chamadas()[chamadas].dados;
        EXPECT_TRUE(lote.contains("<ItemListaServico>" + QByteArray(caso.enviado) + "</ItemListaServico>")) << lote.toStdString();
        if (QByteArray(caso.enviado) == "10.05") {
            const ValidacaoEsquema v = ValidarEsquemaXml(lote, esquemaPublicado().path());
            EXPECT_TRUE(v.ok()) << v.erro.toStdString();
            // The schema does look at the item: the undotted form fails it.
            QByteArray semPonto = lote;
            semPonto.replace("<ItemListaServico>10.05<", "<ItemListaServico>1005<");
            EXPECT_FALSE(ValidarEsquemaXml(semPonto, esquemaPublicado().path()).ok());
        }
    }
    // The counters are not reset in the loop. Six of the nine cases are sent, so they end at 57/7;
    // a refused case that had taken a number would push them further.
    EXPECT_EQ(contadores(), QStringLiteral("%1/%2").arg(51 + numerados).arg(1 + numerados));
}

TEST_F(EnvioNFSeTeste, ANoteWaitingForProcessingIsNotSentAgainAndNothingPendingIsSaid)
{
    notas(1);
    m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'NAO PROCES', NF_RETORNO_SITUACAO = '2'"));
    TFrm_Cad_NFSE &t = abrir();
    // "NAO PROCES" is not pending: the button stays off; the rule still holds if it is pressed.
    EXPECT_FALSE(t.BtnEnviarUnica->isEnabled());
    dialogos.responder(Dialogos::Ok);
    // The operation is called directly because the button is disabled and cannot be clicked. It
    // must refuse by itself, for the municipality already has the note and a second send could
    // issue it twice.
    EnviarUnicaNFSe(t);
    EXPECT_EQ(dialogos.ultimo().texto, "NFSE já foi enviada para a prefeitura, mas ainda não foi processada\r\nPor favor, tente atualizar a situação");
    dialogos.responder(Dialogos::Ok);
    // This button is enabled even with nothing waiting, so the operation has to say so itself. It
    // stops before the agency dialog: the message is the only thing answered here.
    clicar(t.BtnEnviarTodos);
    EXPECT_EQ(dialogos.ultimo().texto, "Não existe nenhuma NFS-e AGUARDANDO para ser enviada.");
    EXPECT_EQ(envios(), 0);
}

TEST_F(EnvioNFSeTeste, StatusRefreshWritesEachSituationAndClosesWhenNothingIsLeft)
{
    notas(4);
    // One note per batch: note 1 has RPS 51, batch 1 and protocol P1, and so on to note 4 with RPS
    // 54. Each batch is queried separately, so four replies are needed and their order decides
    // which batch gets which.
    for (int i = 1; i <= 4; ++i)
        m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'ENVIADA', NF_RPS = %1, NF_LOTE = %2, NF_RETORNO_PROTOCOLO = 'P%2' "
                                  "where NF_CODIGO = %2").arg(50 + i).arg(i));
    const auto situacao = [this](int s, QList<std::pair<int, QString>> emitidas = {}) {
        ServidorNfseTeste::Cenario c;
        c.tipo = ServidorNfseTeste::Tipo::Situacao;
        c.situacao = s;
        c.notas = emitidas;
        servidor.roteiro(c);
    };
    // In order: not received, not processed, processed with errors, processed with success. The
    // summary checked further down counts one batch of each.
    situacao(1);
    situacao(2);
    situacao(3);
    situacao(4, {{54, QStringLiteral("804")}, {99, QStringLiteral("999")}});  // RPS 99 is no note of the batch
    TFrm_Cad_NFSE &t = abrir();
    bool fechou = false;
    // The handler scripts more replies while the window is open, so it captures by reference. The
    // local name hides the fixture's own window pointer for the rest of this test.
    EsperaModal<TFrm_Cad_NFSE_Situacao> janela([&](TFrm_Cad_NFSE_Situacao &w) {
        EXPECT_EQ(w.GridLotes->rowCount(), 4);
        EXPECT_EQ(w.GridLotes->item(0, 0)->text(), "000001");
        capturar(w, "nfse_situacao");
        // Two answers: one for the summary and one for the warning about batches with errors,
        // which follows it.
        dialogos.responder(Dialogos::Ok);
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(w.BtnAtualizarTodas, Qt::LeftButton);
        // Only batch 4 was confirmed and leaves the grid. Rows 0, 1 and 2 are now batches 1, 2 and
        // 3, so row 2 below is the third batch, whose note has RPS 53.
        EXPECT_EQ(w.GridLotes->rowCount(), 3);
        // The third batch alone, then everything confirmed: the window closes itself.
        w.GridLotes->setCurrentCell(2, 0);
        situacao(4, {{53, QStringLiteral("803")}});
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(w.BtnAtualizarLote, Qt::LeftButton);
        EXPECT_EQ(w.GridLotes->rowCount(), 2);
        // The two batches left, 1 and 2, in the grid's order. Once both are confirmed there is no
        // row left and the window closes without a click.
        situacao(4, {{51, QStringLiteral("801")}});
        situacao(4, {{52, QStringLiteral("802")}});
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(w.BtnAtualizarTodas, Qt::LeftButton);
        fechou = !w.isVisible();
    });
    clicar(t.BtnAtualizarSituacao);
    ASSERT_TRUE(janela.executou());
    EXPECT_TRUE(fechou);
    const QStringList textos = dialogos.textos();
    ASSERT_GE(textos.size(), 4);
    // One record updated although the reply brought two notes: number 999 is for RPS 99, which no
    // record has, so it is not counted.
    EXPECT_EQ(textos[0], "Total de Lotes Processados: 4\rLotes Processados com Sucesso: 1\rRegistros Atualizados com Sucesso: 1\r"
                         "Lotes Não Recebidos: 1\rLotes Não Processados: 1\rLotes com Erros: 1");
    EXPECT_TRUE(textos[1].startsWith("Existem lotes processados com erros."));
    EXPECT_TRUE(textos[2].startsWith("Total de Lotes Processados: 1\rLotes Processados com Sucesso: 1\rRegistros Atualizados com Sucesso: 1"));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(nota(i, "NF_SITUACAO || '/' || NF_RETORNO_SITUACAO || '/' || NF_RETORNO_NUMERONFSE"), QStringLiteral("ENVIADA/4/80%1").arg(i));
    // Every note file written gets its DANFSE, also RPS 99's, which no record took.
    EXPECT_EQ(danfse.size(), 5);
    EXPECT_EQ(ler("select count(*) from NFSE where NF_RETORNO_NUMERONFSE = '999'"), "0");

    // Nothing left to ask.
    dialogos.responder(Dialogos::Ok);
    // With no batch left to ask about, the window does not open; a message takes its place.
    clicar(t.BtnAtualizarSituacao);
    EXPECT_EQ(dialogos.ultimo().texto, "Todas as NFS-e ENVIADAS estão devidamente atualizadas!\r\rNão é necessário realizar este procedimento.");
}

TEST_F(EnvioNFSeTeste, AFailedSituationQueryChangesNothing)
{
    notas(1);
    m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'ENVIADA', NF_RPS = 51, NF_LOTE = 1, NF_RETORNO_PROTOCOLO = 'P1'"));
    servidor.http().derrubarProxima();
    dialogos.aceitarTodos();
    // Calls the update without its window. The dropped query still counts as a batch dealt with,
    // but consultasOk turns false, which is how the caller learns that the figures are incomplete.
    const ResumoSituacaoNFSe r = AtualizarSituacaoLotesNFSe(m.dm.SQLConnect(), LotesPendentesSituacao(m.dm.SQLConnect()));
    EXPECT_FALSE(r.consultasOk);
    EXPECT_EQ(r.lotes, 1);
    EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || coalesce(NF_RETORNO_SITUACAO, '-')"), "ENVIADA/-");
}

TEST_F(EnvioNFSeTeste, QueriesShowTheirRepliesOnTheCommunicationPagesAndChangeNothing)
{
    notas(1);
    emitida(1, 51, 1, "801");
    // Clears the situation that emitida wrote. The replies below carry 4, 2 and 3, so a query that
    // stored its result would replace the null, and the last check expects it still to be there.
    m.executar(QStringLiteral("update NFSE set NF_RETORNO_SITUACAO = NULL"));
    TFrm_Cad_NFSE &t = abrir();
    dialogos.aceitarTodos();
    const auto situacao = [this](int s, QList<std::pair<int, QString>> emitidas = {}) {
        ServidorNfseTeste::Cenario c;
        c.tipo = ServidorNfseTeste::Tipo::Situacao;
        c.situacao = s;
        c.notas = emitidas;
        servidor.roteiro(c);
    };

    situacao(4, {{51, QStringLiteral("801")}});
    clicar(t.BtnConsultarNFSe);
    EXPECT_EQ(servidor.chamadas().last().operacao, "ConsultarNfsePorRps");
    EXPECT_TRUE(servidor.chamadas().last().dados.contains("<Numero>51</Numero>"));
    EXPECT_TRUE(t.MemoRetornoWS->toPlainText().contains("801"));
    EXPECT_TRUE(t.MemoXmlResposta->toPlainText().contains("801"));
    EXPECT_EQ(t.PageControl1->tabText(t.PageControl1->currentIndex()), "Comunicação");

    // A date that is none stops before anything is asked.
    const qsizetype antes = servidor.chamadas().size();
    dialogos.limpar();
    // The text given with an answer is what gets typed in the prompt. The second answer closes the
    // message about the invalid date.
    dialogos.responder(Dialogos::Ok, QStringLiteral("31/02/2026"));
    dialogos.responder(Dialogos::Ok);
    clicar(t.BtnConsultaPeriodo);
    EXPECT_EQ(dialogos.textos().last(), "'31/02/2026' não é uma data válida.");
    EXPECT_EQ(servidor.chamadas().size(), antes);
    situacao(4);
    dialogos.responder(Dialogos::Ok, QStringLiteral("01/11/2026"));
    dialogos.responder(Dialogos::Ok, QStringLiteral("30/11/2026"));
    clicar(t.BtnConsultaPeriodo);
    // Counted since the last clearing: 0 is the prompt with the bad date, 1 the message about it,
    // and 2 the first prompt of the second attempt.
    EXPECT_EQ(dialogos.pedidos()[2].titulo, "Consultar NFSe por Período");
    EXPECT_EQ(dialogos.pedidos()[2].texto, "Data Inicial (DD/MM/AAAA):");
    // Typed as day/month/year, the date must travel in ISO order: 01/11/2026 becomes 2026-11-01
    // and not January.
    EXPECT_TRUE(servidor.chamadas().last().dados.contains("<DataInicial>2026-11-01</DataInicial>"));
    // The published schema takes the period or a number, never both.
    const ValidacaoEsquema periodo = ValidarEsquemaXml(servidor.chamadas().last().dados, esquemaPublicado().path());
    // Checked apart from the result, so that a validation that did not take place cannot pass for
    // a valid document.
    EXPECT_TRUE(periodo.verificado);
    EXPECT_TRUE(periodo.ok()) << periodo.erro.toStdString();
    // Adds a note number beside the period in the same query. The schema must reject it, which
    // shows that the success above comes from a real check of that choice.
    QByteArray comNumero = servidor.chamadas().last().dados;
    comNumero.replace("<PeriodoEmissao>", "<NumeroNfse>801</NumeroNfse><PeriodoEmissao>");
    EXPECT_FALSE(ValidarEsquemaXml(comNumero, esquemaPublicado().path()).ok());

    situacao(2);
    clicar(t.BtnConsultarSituacao);
    EXPECT_EQ(servidor.chamadas().last().operacao, "ConsultarLoteRps");
    // The batch is asked for by the protocol stored in the record, 'P1' for batch 1.
    EXPECT_TRUE(servidor.chamadas().last().dados.contains("<Protocolo>P1</Protocolo>"));
    EXPECT_TRUE(t.MemoRespostas->toPlainText().contains("<Situacao>2</Situacao>"));
    situacao(3);
    t.BtnConsultar->click();  // hidden on the screen, as it always was
    EXPECT_TRUE(t.MemoRespostas->toPlainText().contains("<Situacao>3</Situacao>"));
    EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || coalesce(NF_RETORNO_SITUACAO, '-')"), "ENVIADA/-");
    capturarEmTelaPequena(t, "nfse_comunicacao");
}

TEST_F(EnvioNFSeTeste, CancellationRecordsSuccessOrE79AndNothingOnARefusal)
{
    // The expected text is situation/code/time. E79 means the note is already cancelled, so it
    // counts as done but brings no time of its own, hence "-". E790 begins with the same
    // characters and must still be taken as a refusal, so the codes have to be compared whole.
    struct Caso
    {
        const char *nome;
        ServidorNfseTeste::Cenario resposta;
        const char *esperado;
    };
    ServidorNfseTeste::Cenario ok;
    ok.tipo = ServidorNfseTeste::Tipo::Cancelada;
    const auto recusa = [](const char *codigo, const char *mensagem) {
        ServidorNfseTeste::Cenario c;
        c.tipo = ServidorNfseTeste::Tipo::Recusado;
        c.codigo = QString::fromUtf8(codigo);
        c.mensagem = QString::fromUtf8(mensagem);
        return c;
    };
    const ServidorNfseTeste::Cenario e79 = recusa("E79", "NFS-e já cancelada"), e790 = recusa("E790", "Outro erro");
    const Caso casos[] = {
        {"cancelada", ok, "CANCELADA/2/01/12/2026 11:00:00"},
        {"E79", e79, "CANCELADA/2/-"},
        {"E790 não é E79", e790, "ENVIADA/-/-"},
    };
    notas(3);
    // Notes 1 to 3 get RPS 51 to 53 and numbers 801 to 803 in batch 1. The temporary byte array
    // lives until the call ends, which is long enough for the pointer passed to it.
    for (int i = 0; i < 3; ++i)
        emitida(i + 1, 51 + i, 1, QByteArray::number(801 + i).constData());
    TFrm_Cad_NFSE &t = abrir();
    dialogos.aceitarTodos();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(casos[i].nome);
        irPara(t, i + 1);
        servidor.roteiro(casos[i].resposta);
        dialogos.limpar();
        EsperaModal<TFrm_CadNFSECancelamento> motivo([](TFrm_CadNFSECancelamento &d) {
            QTest::mouseClick(d.RGMotivo->button(2), Qt::LeftButton);
            QTest::mouseClick(d.BtnConfirmar, Qt::LeftButton);
        });
        clicar(t.BtnCancelarNFSe);
        ASSERT_TRUE(motivo.executou());
        EXPECT_TRUE(servidor.chamadas().last().assinaturaValida);
        EXPECT_TRUE(servidor.chamadas().last().dados.contains("<CodigoCancelamento>2</CodigoCancelamento>"));
        EXPECT_EQ(nota(i + 1, "NF_SITUACAO || '/' || coalesce(NF_RETORNO_CANCELAMENTO, '-') || '/' || coalesce(NF_RETORNO_DHCANCELAMENTO, '-')"),
                  casos[i].esperado);
        if (QString::fromLatin1(casos[i].esperado).startsWith("CANCELADA"))
            EXPECT_EQ(dialogos.textos().last(), QStringLiteral("NFS-e %1 cancelada com sucesso!").arg(801 + i));
        else
            EXPECT_TRUE(dialogos.textos().last().contains("E790 - Outro erro"));
        EXPECT_TRUE(t.MemoDados->toPlainText().startsWith("Arquivo Carregado de: "));
    }

    // Closing the reason dialog sends nothing.
    const qsizetype antes = servidor.chamadas().size();
    // Note 3 was refused in the loop and is therefore still "ENVIADA", the one note left that can
    // be cancelled.
    irPara(t, 3);
    EsperaModal<TFrm_CadNFSECancelamento> desiste([](TFrm_CadNFSECancelamento &d) { QTest::mouseClick(d.BtnCancelar, Qt::LeftButton); });
    clicar(t.BtnCancelarNFSe);
    EXPECT_TRUE(desiste.executou());
    EXPECT_EQ(servidor.chamadas().size(), antes);

    // A provider whose flag fixes the code sends and records "E506" whatever reason was chosen.
    QFile f(m.inst.caminho(QStringLiteral("MunicipiosNFSe.tsv")));
    f.open(QIODevice::WriteOnly);
    f.write("Americana/3501608/SP\tABRASF\tcancelamento-E506\t" + servidor.endereco() + "\t\n");
    // Closing writes the buffered line out; the click below reads the file and needs the new flag
    // there.
    f.close();
    servidor.roteiro(ok);
    // Only confirms, leaving the preselected reason. The flag decides the code in the request and
    // the code stored in the record, so the two agree.
    EsperaModal<TFrm_CadNFSECancelamento> fixo([](TFrm_CadNFSECancelamento &d) { QTest::mouseClick(d.BtnConfirmar, Qt::LeftButton); });
    clicar(t.BtnCancelarNFSe);
    EXPECT_TRUE(servidor.chamadas().last().dados.contains("<CodigoCancelamento>E506</CodigoCancelamento>"));
    EXPECT_EQ(nota(3, "NF_SITUACAO || '/' || NF_RETORNO_CANCELAMENTO"), "CANCELADA/E506");
}

TEST_F(EnvioNFSeTeste, DeletionTakesOnlyTheAgencysUnsentNotesOfTheBatchOrWithoutOne)
{
    m.executar(QStringLiteral("insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (2, 'Norte', 'NO')"));
    notas(5);
    // The setting-up gives each note its part. Note 1 failed and note 2 was sent, both in batch 5.
    // Note 3 waits without a batch; note 4 is the same but of agency 2, and note 5 has no batch
    // but was sent. Each deletion may therefore take exactly one: note 3 when no batch is meant,
    // note 1 for batch 5.
    m.executar(QStringLiteral("update NFSE set NF_LOTE = 5, NF_RPS = NF_CODIGO where NF_CODIGO in (1, 2)"));
    m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'ENVIADA' where NF_CODIGO in (2, 5)"));
    m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'ERRO' where NF_CODIGO = 1"));
    m.executar(QStringLiteral("update NFSE set NF_AGENCIA = 2 where NF_CODIGO = 4"));
    TFrm_Cad_NFSE &t = abrir();

    irPara(t, 3);
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    clicar(t.BtnExcluirLote);
    EXPECT_EQ(dialogos.pedidos()[0].titulo, "Atenção (Exclusão)");
    EXPECT_EQ(dialogos.pedidos()[0].texto, "Atenção!\r\rEste procedimento irá excluir TODAS as NFS-e que estão sem lote definido.\r\r"
                                           "Tem certeza de que deseja realizar este procedimento?\r\rNFS-e: 3");
    EXPECT_EQ(dialogos.textos().last(), "Todas as NFS-e sem lote foram excluídas com sucesso.");
    // The inner query sorts the codes before they are joined, so the text compared does not depend
    // on the order of storage.
    EXPECT_EQ(ler("select list(NF_CODIGO) from (select NF_CODIGO from NFSE order by NF_CODIGO)"), "1,2,4,5");

    irPara(t, 1);
    dialogos.limpar();
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    clicar(t.BtnExcluirLote);
    EXPECT_TRUE(dialogos.pedidos()[0].texto.startsWith("Atenção! \r\rEste procedimento irá excluir TODAS as NFS-e do lote \"5\""));
    EXPECT_EQ(dialogos.textos().last(), "Lote de NFS-e \"5\" excluído com sucesso.");
    EXPECT_EQ(ler("select list(NF_CODIGO) from (select NF_CODIGO from NFSE order by NF_CODIGO)"), "2,4,5");

    // A sent note's batch is not deleted: the button is off, and the rule stands.
    irPara(t, 2);
    EXPECT_FALSE(t.BtnExcluirLote->isEnabled());
    dialogos.limpar();
    dialogos.responder(Dialogos::Ok);
    // Called directly, past the disabled button. The refusal must come from the operation itself,
    // with the three remaining notes untouched.
    ExcluirLoteRegistro(t);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith("Desculpe, Lote não pode ser excluído!"));
    EXPECT_EQ(ler("select count(*) from NFSE"), "3");
}

TEST_F(EnvioNFSeTeste, CancelAllCancelsTheIssuedNotesAndPutsBackAFailedUnissuedOne)
{
    // Notes 1 and 2 are issued, 4 and 5 are waiting. Note 3 was sent and came back with situation
    // 3, an error, so nothing was issued and it can return to waiting. Note 6 is in situation 2,
    // not processed yet: it may still be issued, so it has to stay as it is.
    notas(6);
    emitida(1, 51, 1, "801");
    emitida(2, 52, 1, "802");
    m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'ENVIADA', NF_RETORNO_SITUACAO = '3' where NF_CODIGO = 3"));
    m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'ENVIADA', NF_RETORNO_SITUACAO = '2' where NF_CODIGO = 6"));
    TFrm_Cad_NFSE &t = abrir();
    ServidorNfseTeste::Cenario ok;
    ok.tipo = ServidorNfseTeste::Tipo::Cancelada;
    // Two replies for six listed notes, since only the issued ones are put to the municipality.
    servidor.roteiro(ok);
    servidor.roteiro(ok);
    ASSERT_TRUE(t.BtnMaisCancelar->isEnabled());
    dialogos.responder(Dialogos::Sim);
    dialogos.aceitarTodos();
    EsperaModal<TFrm_CadNFSECancelamento> motivo([](TFrm_CadNFSECancelamento &d) {
        EXPECT_TRUE(d.LblNumero->isHidden());
        EXPECT_TRUE(d.RGMotivo->button(2)->isChecked());
        QTest::mouseClick(d.BtnConfirmar, Qt::LeftButton);
    });
    // The reason is asked once and applied to both cancellations. The handler finds the number
    // hidden, as no single note is meant, and reason 2 already chosen.
    t.MenuCancelarSelecionadas->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(motivo.executou());
    EXPECT_EQ(dialogos.pedidos()[0].texto, "Deseja realmente cancelar todas as notas deste filtro?\r[6] notas listadas!");
    EXPECT_EQ(dialogos.textos().mid(1), QStringList({"NFS-e 801 cancelada com sucesso!", "NFS-e 802 cancelada com sucesso!"}));
    EXPECT_EQ(ler("select list(NF_SITUACAO || ':' || coalesce(NF_RETORNO_CANCELAMENTO, '-'), ' ') from "
                  "(select NF_SITUACAO, NF_RETORNO_CANCELAMENTO from NFSE order by NF_CODIGO)"),
              "CANCELADA:2 CANCELADA:2 AGUARDANDO:- AGUARDANDO:- AGUARDANDO:- ENVIADA:-");
    // A call adds one only if it is a cancellation and its signature is valid, so a total of two
    // covers both conditions.
    int cancelamentos = 0;
    for (const ServidorNfseTeste::Chamada &c : servidor.chamadas())
        cancelamentos += c.operacao == "CancelarNfse" && c.assinaturaValida;
    EXPECT_EQ(cancelamentos, 2);
}

TEST_F(EnvioNFSeTeste, EachNoteIsCheckedAloneForWhatTheSchemaRequiresOfItsTaker)
{
    // Columns that are wrong together are reported in one message, joined by semicolons. A null
    // message means that the batch is sent, and then the piece of XML must be in it. The UF is
    // checked in either case: 3501608 is in SP, so an empty UF is filled in and stored, while
    // 9999999 belongs to no state and leaves it empty.
    struct Caso
    {
        const char *nome, *colunas;
        const char *recusa;   // the message; empty: sent
        const char *trecho;   // what the batch carries when sent
        const char *uf;       // NF_TOMADORUF after the send
    } casos[] = {
        {"completo", "", nullptr, "<Bairro>Centro</Bairro><CodigoMunicipio>3501608</CodigoMunicipio><Uf>SP</Uf><Cep>13465100</Cep>", "SP"},
        {"sem bairro", "NF_TOMADORBAIRRO = NULL", "A NFS-e 1 não foi enviada: falta o Bairro do tomador.", nullptr, "SP"},
        {"sem número", "NF_TOMADORNUMERO = ' '", "A NFS-e 1 não foi enviada: falta o Número do tomador.", nullptr, "SP"},
        {"sem UF, Americana", "NF_TOMADORUF = NULL", nullptr, "<Uf>SP</Uf>", "SP"},
        {"sem UF, código de estado nenhum", "NF_TOMADORUF = NULL, NF_TOMADORCODIGOMUNICIPIO = '9999999'",
         "A NFS-e 1 não foi enviada: o Código do Município do tomador (9999999) não é de um município do IBGE; falta a UF do tomador.",
         nullptr, ""},
        {"município de outro estado", "NF_TOMADORCODIGOMUNICIPIO = '3304557'",
         "A NFS-e 1 não foi enviada: o Código do Município do tomador (3304557) é de Rio de Janeiro - RJ, não de SP.", nullptr, "SP"},
        {"UF inexistente", "NF_TOMADORUF = 'XX'",
         "A NFS-e 1 não foi enviada: a UF do tomador (XX) não é uma das 27 unidades da federação.", nullptr, "XX"},
        {"município curto", "NF_TOMADORCODIGOMUNICIPIO = '350160'",
         "A NFS-e 1 não foi enviada: o Código do Município do tomador (350160) não tem sete dígitos.", nullptr, "SP"},
        // A CEP cut by an older screen, short or of zeros never goes as eight zeros.
        {"CEP cortado", "NF_TOMADORCEP = '13465-10'", "A NFS-e 1 não foi enviada: o CEP do tomador (1346510) não tem oito dígitos.",
         nullptr, "SP"},
        {"CEP curto", "NF_TOMADORCEP = '1346'", "A NFS-e 1 não foi enviada: o CEP do tomador (1346) não tem oito dígitos.", nullptr, "SP"},
        {"CEP de zeros", "NF_TOMADORCEP = '00000000'", "A NFS-e 1 não foi enviada: o CEP do tomador (00000000) não tem oito dígitos.",
         nullptr, "SP"},
        {"CEP com letra", "NF_TOMADORCEP = '1346510A'",
         "A NFS-e 1 não foi enviada: o CEP do tomador (1346510A) não tem oito dígitos.", nullptr, "SP"},
        {"dois faltando", "NF_TOMADORENDERECO = NULL, NF_TOMADORBAIRRO = ''",
         "A NFS-e 1 não foi enviada: falta o Endereço do tomador; falta o Bairro do tomador.", nullptr, "SP"},
        {"item", "NF_ITEMLISTASERVICO = '10.5'",
         "O item da lista de serviço \"10.5\" da NFS-e 1 não está na forma da lista nacional (ex.: 10.05).", nullptr, "SP"},
    };
    notas(1);
    // With this schema in the settings a batch that gets past the program's own checks is also
    // validated before it is sent.
    configurar({{"NC_SCHEMAS", esquemaTomador().path()}});
    TFrm_Cad_NFSE &t = abrir();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        m.executar(QStringLiteral("delete from NFSE"));
        notas(1);
        // The complete case changes no column, and an update with an empty list would not be valid
        // SQL.
        if (*caso.colunas)
            m.executar(QStringLiteral("update NFSE set %1").arg(QString::fromUtf8(caso.colunas)));
        t.BtnExecutaPesquisa->click();
        dialogos.limpar();
        dialogos.aceitarTodos();
        const QString antes = contadores();
        const qsizetype chamadas = servidor.chamadas().size();
        const int enviados = envios();
        ServidorNfseTeste::Cenario recebido;
        recebido.protocolo = QStringLiteral("P");
        // A reply is scripted only if the case is expected to send. One left unused would be taken
        // by a later case.
        if (!caso.recusa)
            servidor.roteiro(recebido);
        clicar(t.BtnEnviarUnica);
        EXPECT_EQ(nota(1, "coalesce(NF_TOMADORUF, '')"), QString::fromLatin1(caso.uf));
        if (caso.recusa) {
            ASSERT_FALSE(dialogos.textos().isEmpty());
            EXPECT_EQ(dialogos.textos().first(), QString::fromUtf8(caso.recusa));
            // The refusal comes before numbering: the counters, the list of server calls and the
            // record's RPS are all as they were.
            EXPECT_EQ(contadores(), antes);
            EXPECT_EQ(servidor.chamadas().size(), chamadas);
            EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || coalesce(NF_RPS, 0)"), "AGUARDANDO/0");
            continue;
        }
        // Numbered, signed and sent: the schema took the batch.
        ASSERT_EQ(envios(), enviados + 1) << dialogos.textos().join(u'|').toStdString();
        // The batch is the first call made since the count was taken; the query that follows a
        // single send comes after it.
        const QByteArray lote = servidor.chamadas()[chamadas].dados;
        EXPECT_TRUE(lote.contains(caso.trecho)) << lote.toStdString();
        const ValidacaoEsquema v = ValidarEsquemaXml(lote, esquemaTomador().path());
        EXPECT_TRUE(v.verificado && v.ok()) << v.erro.toStdString();
        EXPECT_EQ(nota(1, "NF_SITUACAO"), "ENVIADA");
    }
}

TEST_F(EnvioNFSeTeste, ANoteThatCannotGoStaysAsItWasAndTheOthersGo)
{
    notas(3);
    // The faulty note is the middle one, so a gap in the numbering would show. The rest must get
    // consecutive numbers: 51 for note 1 and 52 for note 3.
    m.executar(QStringLiteral("update NFSE set NF_TOMADORBAIRRO = NULL where NF_CODIGO = 2"));
    configurar({{"NC_SCHEMAS", esquemaTomador().path()}});
    TFrm_Cad_NFSE &t = abrir();
    // One reply is enough: the two good notes travel together in a single batch.
    ServidorNfseTeste::Cenario recebido;
    recebido.protocolo = QStringLiteral("PT");
    servidor.roteiro(recebido);
    EsperaModal<TFrm_Cad_NFSESelecionaAgencia> escolha([](TFrm_Cad_NFSESelecionaAgencia &d) {
        d.LBAgencias->setCurrentRow(0);
        QTest::mouseClick(d.BtnConfirmar, Qt::LeftButton);
    });
    dialogos.responder(Dialogos::Sim);  // the agency dialog's own confirmation
    dialogos.responder(Dialogos::Sim);  // send everything
    dialogos.responder(Dialogos::Ok);   // the refused note
    dialogos.responder(Dialogos::Nao);  // refresh now?
    clicar(t.BtnEnviarTodos);
    ASSERT_TRUE(escolha.executou());
    ASSERT_EQ(dialogos.textos().size(), 4) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(dialogos.textos()[2], "A NFS-e 2 não foi enviada: falta o Bairro do tomador.");
    EXPECT_TRUE(dialogos.textos()[3].startsWith("Lote(s) de NFS-e enviado(s) com sucesso."));
    EXPECT_EQ(envios(), 1);
    EXPECT_TRUE(servidor.chamadas().last().assinaturaValida);
    EXPECT_TRUE(servidor.chamadas().last().dados.contains("<QuantidadeRps>2</QuantidadeRps>"));
    // Note 2 reads 0 in both places, so it holds neither an RPS nor a batch. The counters move by
    // two notes and one batch, from 51/1 to 53/2.
    EXPECT_EQ(ler("select list(NF_CODIGO || ':' || NF_SITUACAO || ':' || coalesce(NF_RPS, 0) || ':' || coalesce(NF_LOTE, 0), ' ') from "
                  "(select * from NFSE order by NF_CODIGO)"),
              "1:ENVIADA:51:1 2:AGUARDANDO:0:0 3:ENVIADA:52:1");
    EXPECT_EQ(contadores(), "53/2");

    // Alone, it numbers nothing either.
    irPara(t, 2);
    dialogos.limpar();
    dialogos.aceitarTodos();
    clicar(t.BtnEnviarUnica);
    EXPECT_EQ(dialogos.textos().first(), "A NFS-e 2 não foi enviada: falta o Bairro do tomador.");
    EXPECT_EQ(envios(), 1);
    EXPECT_EQ(contadores(), "53/2");
    EXPECT_EQ(nota(2, "NF_SITUACAO || '/' || coalesce(NF_RPS, 0)"), "AGUARDANDO/0");
}

TEST_F(EnvioNFSeTeste, ATypedMunicipalityCodeFillsAnEmptyUf)
{
    notas(1);
    m.executar(QStringLiteral("update NFSE set NF_TOMADORUF = NULL, NF_TOMADORCODIGOMUNICIPIO = NULL"));
    TFrm_Cad_NFSE &t = abrir();
    // The field has to be on the visible page to take the focus and the keys.
    t.PageControl1->setCurrentWidget(t.TSCadastro);
    QApplication::processEvents();
    auto *uf = t.findChild<QLineEdit *>(QStringLiteral("NF_TOMADORUF"));
    ASSERT_TRUE(uf);
    t.EdtCodigoMunicipio->setFocus();
    // The UF is expected as soon as the seventh digit is in, without leaving the field: 3304557 is
    // a municipality of RJ.
    QTest::keyClicks(t.EdtCodigoMunicipio, QStringLiteral("3304557"));
    EXPECT_EQ(uf->text(), "RJ");
    dialogos.aceitarTodos();
    clicar(t.BtnGravar);
    EXPECT_EQ(nota(1, "NF_TOMADORCODIGOMUNICIPIO || '/' || NF_TOMADORUF"), "3304557/RJ");
    // A UF already there stays.
    QTest::keyClick(t.EdtCodigoMunicipio, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(t.EdtCodigoMunicipio, QStringLiteral("3501608"));
    EXPECT_EQ(uf->text(), "RJ");
}

TEST_F(EnvioNFSeTeste, TheDanfseFollowsItsStoredNoteWhenAFullerCopyReplacesIt)
{
    // The first answer brings note 1005 thin; a later one, on another note's
    // business, brings it whole and cancelled: the stored note is replaced and
    // its DANFSE made again, whichever path brought it.
    enum class Caminho { Atualizacao, Envio, ConferenciaRps };
    // One flag drives two: the thin copy is not cancelled, the full one is. The word "CANCELADA"
    // in the PDF therefore tells which copy it was made from.
    const auto situacao4 = [this](QList<std::pair<int, QString>> emitidas, bool magra) {
        ServidorNfseTeste::Cenario c;
        c.tipo = ServidorNfseTeste::Tipo::Situacao;
        c.situacao = 4;
        c.notas = std::move(emitidas);
        c.magra = magra;
        c.cancelamento = !magra;
        servidor.roteiro(c);
    };
    const auto recebido = [this] {
        ServidorNfseTeste::Cenario c;
        c.protocolo = QStringLiteral("P1");
        servidor.roteiro(c);
    };
    // Installs the real PDF generator over the fixture's recorder, because this test reads the
    // text of the files produced.
    InstalarGeradorPdfDanfse();
    InstalarOperacoesImpressaoNFSe();
    TFrm_Cad_NFSE &t = abrir();
    for (const auto &[nome, caminho] : {std::pair{"atualização da situação", Caminho::Atualizacao}, {"consulta após o envio", Caminho::Envio},
                                        {"conferência pelo RPS", Caminho::ConferenciaRps}}) {
        SCOPED_TRACE(nome);
        m.executar(QStringLiteral("delete from NFSE"));
        // The cases use the same note numbers, so the stored notes and PDFs of the previous path
        // are removed. Otherwise a full copy would already be there when the thin one arrives.
        QDir(m.inst.caminho(QStringLiteral("xml"))).removeRecursively();
        configurar({});
        notas(2);
        m.executar(QStringLiteral("update NFSE set NF_TOMADOREMAIL = 'tomador@cliente.local'"));
        // Each path starts from a different state. The status update needs sent notes with a
        // protocol, and the RPS check needs notes in error that kept their numbers, 51 and 52. The
        // send itself starts from waiting notes and numbers them 51 and 52 from the counters.
        if (caminho == Caminho::Atualizacao)
            m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'ENVIADA', NF_LOTE = 1, NF_RPS = 50 + NF_CODIGO, NF_RETORNO_PROTOCOLO = 'P1'"));
        if (caminho == Caminho::ConferenciaRps)
            m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'ERRO', NF_LOTE = 1, NF_RPS = 50 + NF_CODIGO"));
        t.BtnExecutaPesquisa->click();
        dialogos.aceitarTodos();
        const QList<std::pair<int, QString>> ambas{{51, QStringLiteral("1005")}, {52, QStringLiteral("1006")}};
        // Step 1 brings note 1005 alone and thin. Step 2 works on the second record, but its reply
        // carries both notes, so 1005 comes again in full by way of another note's business.
        for (int passo = 1; passo <= 2; ++passo) {
            if (caminho == Caminho::Atualizacao) {
                situacao4(passo == 1 ? QList<std::pair<int, QString>>{{51, QStringLiteral("1005")}} : ambas, passo == 1);
                AtualizarSituacaoLotesNFSe(m.dm.SQLConnect(), LotesPendentesSituacao(m.dm.SQLConnect()));
            } else {
                // Only a real send needs the reply with a protocol before the situation. The check
                // by RPS goes straight to the query, and a reply too many would be taken in its
                // place.
                if (caminho == Caminho::Envio)
                    recebido();
                situacao4(passo == 1 ? QList<std::pair<int, QString>>{{51, QStringLiteral("1005")}} : ambas, passo == 1);
                t.BtnExecutaPesquisa->click();
                irPara(t, passo);
                clicar(t.BtnEnviarUnica);
            }
            if (passo == 1) {
                EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || NF_RETORNO_NUMERONFSE"), "ENVIADA/1005") << dialogos.textos().join(u'|').toStdString();
                // Establishes that the first PDF does not say so yet; finding it there after step
                // 2 then proves that the PDF was made again.
                EXPECT_FALSE(leitura::TextoPdf(NomeArquivoPdf(nota(1, "NF_XML"))).contains(QStringLiteral("CANCELADA")));
            }
        }
        const QString xml = nota(1, "NF_XML");
        QFile arquivo(xml);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        EXPECT_TRUE(arquivo.readAll().contains("<NfseCancelamento>"));
        const QString pdf = leitura::TextoPdf(NomeArquivoPdf(xml));
        guardarPdf(NomeArquivoPdf(xml), "danfse_substituida_cancelada");
        for (const char *trecho : {"José da Conceição Ltda", "1.434,56", "CANCELADA"})
            EXPECT_TRUE(pdf.contains(QString::fromUtf8(trecho))) << trecho << "\n" << pdf.toStdString();
    }

    // Mailing attaches the stored note as it is: a PDF older than the note is made again.
    const QString xml = nota(1, "NF_XML");
    const QString pdf = NomeArquivoPdf(xml);
    // Puts a file that is no real PDF in place, dated 60 seconds before the note. The text is
    // flushed first because a later write would renew the time, and the time is set before closing
    // because Qt needs the file open for it.
    const auto pdfVelho = [&] {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 antigo");
        f.flush();
        ASSERT_TRUE(f.setFileTime(QFileInfo(xml).lastModified().addSecs(-60), QFileDevice::FileModificationTime));
        f.close();
    };
    QStringList anexos;
    // Stands where the mail service would be and keeps the text of the attached PDF, not its path:
    // the path is the same before and after the PDF is made again. Returning true reports the mail
    // as sent.
    ServicoEmailProgramaNFSe() = [&](const QString &, const QString &, const QString &, const QStringList &arquivos, QString *) {
        for (const QString &a : arquivos)
            if (a == pdf)
                anexos << leitura::TextoPdf(a);
        return true;
    };
    // The service refers to locals of this test. The guard is declared after them, so it is
    // destroyed first and the global hook is empty by the time they go, even if an assertion
    // leaves early.
    const auto semServico = qScopeGuard([] { ServicoEmailProgramaNFSe() = {}; });
    t.BtnExecutaPesquisa->click();
    dialogos.limpar();
    dialogos.aceitarTodos();
    pdfVelho();
    irPara(t, 1);
    clicar(t.BtnEnviarEmail);
    // Mailing one note has just made the PDF again, so it is aged once more for the mailing to all
    // to face the same situation.
    pdfVelho();
    t.PageControl1->setCurrentWidget(t.TSConsulta);
    EsperaModal<TFrm_NFSeEmailTodas> todas([](TFrm_NFSeEmailTodas &w) {
        // The window may close itself after sending. If it is still open it is rejected, since the
        // click that opened it does not return before that.
        QTest::mouseClick(w.BtnEnviar, Qt::LeftButton);
        if (w.isVisible())
            w.reject();
    });
    t.MenuEmailTodos->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(todas.executou());
    // One attachment from the single mail and one from the mailing to all.
    ASSERT_EQ(anexos.size(), 2) << dialogos.textos().join(u'|').toStdString();
    for (const QString &anexo : anexos)
        EXPECT_TRUE(anexo.contains(QStringLiteral("José da Conceição Ltda")) && anexo.contains(QStringLiteral("CANCELADA")));

    // One that cannot be made stops that note's mail, named.
    QFile::remove(xml);
    dialogos.limpar();
    dialogos.aceitarTodos();
    irPara(t, 1);
    clicar(t.BtnEnviarEmail);
    EXPECT_TRUE(dialogos.textos().value(0).startsWith(QStringLiteral("PDF da nota não foi encontrado\r\rNFS-e 1: ")))
        << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(anexos.size(), 2);
}

TEST_F(EnvioNFSeTeste, CommunicationPagesShowTheWholeReplyInLinesOfAtMost4096Characters)
{
    notas(2);
    emitida(1, 51, 1, "801");
    TFrm_Cad_NFSE &t = abrir();
    dialogos.aceitarTodos();
    // Sends the body exactly as given, without the envelope the other scenarios put around it, so
    // that the shape of the reply can be chosen freely.
    const auto bruto = [this](const QByteArray &corpo) {
        ServidorNfseTeste::Cenario c;
        c.tipo = ServidorNfseTeste::Tipo::Bruto;
        c.bruto = corpo;
        servidor.roteiro(c);
    };
    const auto paginas = [&t] {
        return QList<QPlainTextEdit *>{t.MemoRespostas, t.MemoXmlResposta, t.MemoRetornoWS, t.MemoDados};
    };

    // Inline under a prefix, a text that begins with "<" is no reply of its own: the whole reply shows.
    bruto("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ConsultarNfsePorRpsResponse "
          "xmlns=\"http://nfse.abrasf.org.br\"><ns2:ConsultarNfseRpsResposta xmlns:ns2=\"http://www.abrasf.org.br/nfse.xsd\"><ns2:CompNfse>"
          "<ns2:Nfse><ns2:InfNfse><ns2:Numero>801</ns2:Numero><ns2:Discriminacao>&lt;&lt;Taxa&gt;&gt; jan/2026</ns2:Discriminacao>"
          "</ns2:InfNfse></ns2:Nfse></ns2:CompNfse></ns2:ConsultarNfseRpsResposta></ConsultarNfsePorRpsResponse></soap:Body></soap:Envelope>");
    irPara(t, 1);
    clicar(t.BtnConsultarNFSe);
    // The description must keep its escapes on the page. If it were unescaped and taken for an
    // answer of its own, the note number around it would be lost from view.
    for (QPlainTextEdit *pagina : {t.MemoRespostas, t.MemoXmlResposta}) {
        EXPECT_TRUE(pagina->toPlainText().contains("<ns2:Numero>801</ns2:Numero>")) << pagina->objectName().toStdString();
        EXPECT_TRUE(pagina->toPlainText().contains("&lt;&lt;Taxa&gt;&gt; jan/2026")) << pagina->toPlainText().toStdString();
    }

    // A reply 140 000 levels deep in one line: refused, and no page holds a line past 4 096 characters.
    QByteArray fundo;
    // Room for 140 000 opening tags of three characters and as many closing ones of four, 980 000
    // in all, plus the envelope.
    fundo.reserve(1000000);
    fundo += "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
    for (int i = 0; i < 140000; ++i)
        fundo += "<a>";
    for (int i = 0; i < 140000; ++i)
        fundo += "</a>";
    fundo += "</soap:Body></soap:Envelope>";
    bruto(fundo);
    irPara(t, 2);
    dialogos.limpar();
    clicar(t.BtnEnviarUnica);
    EXPECT_TRUE(dialogos.textos().join(u'|').contains("mais de 10000 níveis de elementos")) << dialogos.textos().join(u'|').left(300).toStdString();
    // The reply could not be read, but the batch was delivered. The note goes to "ERRO" and not
    // back to waiting, so that it is looked up by its RPS before being sent again.
    EXPECT_EQ(nota(2, "NF_SITUACAO"), "ERRO");
    for (QPlainTextEdit *pagina : paginas()) {
        qsizetype maior = 0;
        // A text block's length includes its separator, so one is taken off to count the
        // characters of the line.
        for (QTextBlock b = pagina->document()->firstBlock(); b.isValid(); b = b.next())
            maior = std::max<qsizetype>(maior, b.length() - 1);
        EXPECT_LE(maior, 4096) << pagina->objectName().toStdString();
        // Guards against a page that meets the limit only because it was left almost empty.
        EXPECT_GT(pagina->document()->characterCount(), 1000) << pagina->objectName().toStdString();
    }
    // A tab page's parent is the tab widget's inner stack, and the stack's parent is the tab
    // widget, hence two steps up.
    auto *comunicacao = qobject_cast<QTabWidget *>(t.MemoRespostas->parentWidget()->parentWidget());
    t.PageControl1->setCurrentWidget(comunicacao);
    comunicacao->setCurrentWidget(t.MemoRespostas);
    capturarEmTelaPequena(t, "nfse_comunicacao_funda");
    // Broken for display only: the saved reply is the one received.
    EXPECT_EQ(t.MemoRetornoWS->toPlainText().remove(u'\n'), QString::fromUtf8(fundo));
}

TEST_F(EnvioNFSeTeste, ABatchAnsweredWithNeitherProtocolNorMessageSaysSo)
{
    notas(1);
    TFrm_Cad_NFSE &t = abrir();
    ServidorNfseTeste::Cenario c;
    c.tipo = ServidorNfseTeste::Tipo::Bruto;
    // The inner answer is well-formed but empty, so neither acceptance nor refusal can be
    // concluded from it. It arrives escaped inside outputXML, and the page is expected to show it
    // unescaped.
    c.bruto = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><RecepcionarLoteRpsResponse "
              "xmlns=\"http://nfse.abrasf.org.br\"><outputXML>&lt;Resposta/&gt;</outputXML></RecepcionarLoteRpsResponse></soap:Body>"
              "</soap:Envelope>";
    servidor.roteiro(c);
    // Starts at batch 3 so that the number in the message can only come from this batch. The
    // window is already open, so the settings must be read when sending.
    configurar({{"NC_PROXIMOLOTE", 3}});
    dialogos.aceitarTodos();
    clicar(t.BtnEnviarUnica);
    ASSERT_FALSE(dialogos.textos().isEmpty());
    EXPECT_EQ(dialogos.textos().first(), "A prefeitura respondeu ao lote 3 sem protocolo e sem mensagem; as NFS-e ficaram em ERRO e serão "
                                         "conferidas pelo RPS antes de novo envio.");
    EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || NF_LOTE"), "ERRO/3");
    EXPECT_EQ(t.MemoRespostas->toPlainText(), "<Resposta/>");
}

TEST_F(EnvioNFSeTeste, ANoteAnotherWorkstationTookLeavesTheBatchNamedAndTheOthersGo)
{
    // Note 1 timed out before; while the municipality is asked for its RPS,
    // another workstation numbers note 2 and holds it while its batch goes.
    RegistroTransacoes::DefinirLimitePadrao([] { return std::chrono::seconds(1); });
    const auto limite = qScopeGuard([] { RegistroTransacoes::DefinirLimitePadrao({}); });
    notas(3);
    // A note in error makes the send begin with a query by RPS. That query gives the other
    // workstation its moment, before the batch is built.
    m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'ERRO', NF_RPS = 40, NF_LOTE = 9 where NF_CODIGO = 1"));
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    std::optional<TravaOutraEstacao> enviando;
    aoReceber("ConsultarNfsePorRps", [&] {
        // The update is committed before the row is locked. The other way round it would wait for
        // the lock held by this same test.
        EXPECT_FALSE(naOutraEstacao({QStringLiteral("update NFSE set NF_RPS = 90, NF_LOTE = 20 where NF_CODIGO = 2")}));
        enviando.emplace(dados, QStringLiteral("select NF_CODIGO from NFSE where NF_CODIGO = 2 with lock"));
    });
    // The municipality does not know RPS 40, so note 1 was not issued and may be numbered anew. It
    // then goes as RPS 51.
    ServidorNfseTeste::Cenario naoAchada;
    naoAchada.tipo = ServidorNfseTeste::Tipo::Recusado;
    naoAchada.codigo = QStringLiteral("E4");
    naoAchada.mensagem = QStringLiteral("RPS não encontrado");
    servidor.roteiro(naoAchada);
    recebe(QStringLiteral("P1"));
    TFrm_Cad_NFSE &t = abrir();
    enviarTodos(t);
    // Lets go of the row, which the statements further down delete along with the others.
    enviando.reset();
    EXPECT_TRUE(dialogos.textos().contains("A NFS-e 2 já foi enviada por outra estação.")) << dialogos.textos().join(u'|').toStdString();
    EXPECT_TRUE(dialogos.textos().last().startsWith("Lote(s) de NFS-e enviado(s) com sucesso."));
    ASSERT_EQ(envios(), 1);
    const QByteArray &dados1 = servidor.chamadas().last().dados;
    EXPECT_TRUE(dados1.contains("<QuantidadeRps>2</QuantidadeRps>"));
    EXPECT_FALSE(dados1.contains("Tomador 2"));
    EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || NF_RPS"), "ENVIADA/51");
    // Just as the other workstation left it: numbered 90 in batch 20, and not touched by this
    // send.
    EXPECT_EQ(nota(2, "NF_SITUACAO || '/' || NF_RPS || '/' || NF_LOTE"), "AGUARDANDO/90/20");
    EXPECT_EQ(nota(3, "NF_SITUACAO || '/' || NF_RPS"), "ENVIADA/52");
    EXPECT_EQ(contadores(), "53/2");

    // Numbered elsewhere between this workstation's reading and its claim:
    // the batch is made again without the note, with the next numbers.
    aoReceber({}, {});
    m.executar(QStringLiteral("delete from NFSE"));
    notas(3);
    const std::optional<ConfiguracaoNFSe> cfg = LerConfiguracaoNFSe(m.db(), 1);
    CarregamentoProvedor carregado = CarregarProvedorNFSe(*cfg, Relogio::Agora().toUTC());
    ASSERT_TRUE(carregado.provedor) << carregado.mensagem.toStdString();
    // The callback runs when the first XML is finished but the notes are not yet claimed in the
    // database, so the claim must notice that note 2 has changed since it was read.
    ProvedorNaMontagem provedor(*carregado.provedor, [&] {
        EXPECT_FALSE(naOutraEstacao({QStringLiteral("update NFSE set NF_RPS = 91, NF_LOTE = 21 where NF_CODIGO = 2")}));
    });
    QString erro;
    QList<int> tomadas;
    // The first build has all three notes. Note 2 can no longer be claimed, so it is reported in
    // tomadas and the batch is built again with 1 and 3. The abandoned attempt spends no numbers:
    // the counters stood at 53/2, the notes get 53 and 54 in batch 2, and the next values are
    // 55/3.
    std::optional<LoteNFSe> lote = NumerarLoteNFSe(m.db(), *cfg, provedor, {1, 2, 3}, &erro, &tomadas);
    ASSERT_TRUE(lote) << erro.toStdString();
    EXPECT_EQ(tomadas, QList<int>{2});
    EXPECT_EQ(lote->codigos, (QList<int>{1, 3}));
    EXPECT_EQ(provedor.montagens, 2);
    EXPECT_EQ(ler("select list(N, ',') from (select NF_CODIGO || ':' || NF_RPS || '/' || NF_LOTE as N from NFSE order by NF_CODIGO)"),
              "1:53/2,2:91/21,3:54/2");
    EXPECT_EQ(contadores(), "55/3");

    // Between the numbering and the send: the batch is signed again without
    // the note and goes with the rest; the spent numbers stay spent.
    EXPECT_FALSE(naOutraEstacao({QStringLiteral("update NFSE set NF_RPS = 92, NF_LOTE = 22 where NF_CODIGO = 3")}));
    recebe(QStringLiteral("P2"));
    const EnvioLoteNFSe envio = EnviarLoteNFSe(m.db(), *carregado.provedor, *lote, false);
    // Note 3 no longer has the RPS 54 it was given in this batch, which gives away the other
    // workstation. The XML is made and signed again for note 1 alone, and 54 is not used for
    // another note.
    EXPECT_EQ(envio.tomadas, QList<int>{3});
    EXPECT_TRUE(envio.aceito);
    EXPECT_TRUE(servidor.chamadas().last().assinaturaValida);
    EXPECT_TRUE(servidor.chamadas().last().dados.contains("<QuantidadeRps>1</QuantidadeRps>"));
    EXPECT_EQ(ler("select list(N, ',') from (select NF_CODIGO || ':' || NF_SITUACAO || '/' || NF_RPS as N from NFSE order by NF_CODIGO)"),
              "1:ENVIADA/53,2:AGUARDANDO/91,3:AGUARDANDO/92");

    // A note no longer pending when it is read for a batch stays out of it.
    tomadas.clear();
    // No batch, no error and the note in the list: that is how a caller tells "taken by someone
    // else" from a failure that has a message.
    EXPECT_FALSE(NumerarLoteNFSe(m.db(), *cfg, *carregado.provedor, {1}, &erro, &tomadas));
    EXPECT_TRUE(erro.isEmpty());
    EXPECT_EQ(tomadas, QList<int>{1});
    EXPECT_EQ(contadores(), "55/3");
}

TEST_F(EnvioNFSeTeste, TheBatchHoldsItsNotesUntilItsReplyIsRecordedAndTheRpsCheckWritesOnlyWhatItAsked)
{
    // Another workstation that read note 1 after it was numbered tries to
    // claim it while its batch is on its way: it waits, and gives up.
    notas(1);
    std::optional<ErroBanco> outra;
    // The condition repeats what the other workstation had read, situation and RPS 51, and both
    // still hold at this point. Only a lock on the row can stop the write, and with one second to
    // wait it gives up.
    aoReceber("RecepcionarLoteRps", [&] {
        outra = naOutraEstacao({QStringLiteral("update NFSE set NF_RPS = 90, NF_LOTE = 20 where NF_CODIGO = 1 and "
                                               "NF_SITUACAO = 'AGUARDANDO' and NF_RPS = 51")},
                               std::chrono::seconds(1));
    });
    recebe(QStringLiteral("P1"));
    // Queued after the protocol because the query comes next; it lets the record be completed once
    // the reply is in.
    responde(4, {{51, QStringLiteral("777")}});
    TFrm_Cad_NFSE &t = abrir();
    dialogos.aceitarTodos();
    clicar(t.BtnEnviarUnica);
    // An empty result would mean that the other workstation's write was committed, or that the
    // batch never went out.
    ASSERT_TRUE(outra);
    EXPECT_TRUE(outra->esperaEsgotada()) << outra->mensagem().toStdString();
    EXPECT_EQ(nota(1, "NF_SITUACAO || '/' || NF_RPS || '/' || NF_RETORNO_NUMERONFSE"), "ENVIADA/51/777");

    // Note 2 timed out with RPS 40; while the municipality is asked for it,
    // another workstation sends it again as RPS 95. The answer for RPS 40 is
    // not written over what that workstation recorded.
    notas(1, 2);
    m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'ERRO', NF_RPS = 40, NF_LOTE = 9 where NF_CODIGO = 2"));
    // Takes the place of the earlier action. This write can be committed: the note is not locked
    // while the municipality is only being asked about it.
    aoReceber("ConsultarNfsePorRps", [this] {
        EXPECT_FALSE(naOutraEstacao({QStringLiteral("update NFSE set NF_SITUACAO = 'ENVIADA', NF_RPS = 95, NF_LOTE = 21, "
                                                    "NF_RETORNO_PROTOCOLO = 'P21' where NF_CODIGO = 2")}));
    });
    // The reply does find RPS 40, as note 901. It would be recorded if the record still had that
    // number, so the RPS must be compared again when writing.
    responde(4, {{40, QStringLiteral("901")}});
    t.BtnExecutaPesquisa->click();
    irPara(t, 2);
    dialogos.limpar();
    const int antes = envios();
    clicar(t.BtnEnviarUnica);
    EXPECT_EQ(dialogos.textos().value(0), "A NFS-e 2 já foi enviada por outra estação.") << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(envios(), antes);
    // The record holds what the other workstation wrote, RPS 95 with its protocol, and no note
    // number: 901 belongs to a number the record no longer has.
    EXPECT_EQ(nota(2, "NF_SITUACAO || '/' || NF_RPS || '/' || NF_RETORNO_PROTOCOLO || '/' || coalesce(NF_RETORNO_NUMERONFSE, '-')"),
              "ENVIADA/95/P21/-");
}

TEST_F(EnvioNFSeTeste, AStatusRefreshLeavesABatchAnotherWorkstationHoldsForTheNextRefresh)
{
    notas(2);
    // Both notes belong to batch 1, with RPS 51 and 52, so a single query covers them.
    m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'NAO PROCES', NF_RETORNO_SITUACAO = '2', NF_RPS = 50 + NF_CODIGO, NF_LOTE = 1, "
                              "NF_RETORNO_PROTOCOLO = 'P1'"));
    RegistroTransacoes::DefinirLimitePadrao([] { return std::chrono::seconds(1); });
    const auto limite = qScopeGuard([] { RegistroTransacoes::DefinirLimitePadrao({}); });
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    // Locks note 2 only. Note 1 could be written, but the batch is recorded as a whole or not at
    // all, so both must keep their situation.
    TravaOutraEstacao trava(dados, QStringLiteral("select NF_CODIGO from NFSE where NF_CODIGO = 2 with lock"));
    responde(3, {});
    dialogos.aceitarTodos();
    const ResumoSituacaoNFSe r = AtualizarSituacaoLotesNFSe(m.db(), LotesPendentesSituacao(m.db()));
    EXPECT_EQ(r.lotes, 1);
    // The reply said situation 3, yet the batch is not counted among those with errors, because
    // nothing of it could be recorded.
    EXPECT_EQ(r.comErro, 0);
    EXPECT_EQ(ler("select list(NF_SITUACAO, ',') from NFSE"), "NAO PROCES,NAO PROCES");
    trava.liberar();

}

TEST_F(EnvioNFSeTeste, ANoteAnElementOfWhichPassesItsSchemaLimitIsNamedAndTheOthersGo)
{
    // The e-mail is 78 characters plus the 12 of "@exemplo.com", 90 against a limit of 80. The
    // description has 1 990 of its own and passes 2 000 only through the lines added to it; their
    // length is not pinned, so the expected text stops at "2.0".
    struct Caso
    {
        const char *nome, *colunas, *falha;
    } casos[] = {
        // The tax-burden lines appended to the typed text take it past 2 000 characters.
        {"discriminação", "NF_DISCRIMINACAO = rpad('', 1990, 'x')", "a Discriminação tem 2.0"},
        {"e-mail", "NF_TOMADOREMAIL = rpad('', 78, 'a') || '@exemplo.com'", "o E-mail do tomador tem 90 caracteres (máximo 80)"},
        {"valor negativo", "NF_VALORPIS = -5", "o PIS é negativo (-5,00)"},
    };
    configurar({{"NC_SCHEMAS", esquemaTomador().path()}});
    TFrm_Cad_NFSE &t = abrir();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        m.executar(QStringLiteral("delete from NFSE"));
        notas(3);
        m.executar(QStringLiteral("update NFSE set %1 where NF_CODIGO = 2").arg(QString::fromUtf8(caso.colunas)));
        recebe(QStringLiteral("P"));
        const qsizetype antes = servidor.chamadas().size();
        dialogos.limpar();
        enviarTodos(t);
        // The two confirmations of sending to all come first, so the third text is the refusal.
        const QString recusa = dialogos.textos().value(2);
        EXPECT_TRUE(recusa.startsWith(QStringLiteral("A NFS-e 2 não foi enviada: ") + QString::fromUtf8(caso.falha))) << recusa.toStdString();
        if (QByteArray(caso.nome) == "discriminação") {
            EXPECT_TRUE(recusa.endsWith(" caracteres (máximo 2.000).")) << recusa.toStdString();
        }
        ASSERT_EQ(servidor.chamadas().size(), antes + 1);
        const QByteArray &lote = servidor.chamadas().last().dados;
        EXPECT_TRUE(lote.contains("<QuantidadeRps>2</QuantidadeRps>"));
        // Validated once more here: with the faulty note left out, the other two make a valid
        // batch, and one bad note does not hold them back.
        EXPECT_TRUE(ValidarEsquemaXml(lote, esquemaTomador().path()).ok());
        EXPECT_EQ(ler("select list(NF_SITUACAO, ',') from (select NF_SITUACAO from NFSE order by NF_CODIGO)"), "ENVIADA,AGUARDANDO,ENVIADA");
    }
}

TEST_F(EnvioNFSeTeste, ASchemaFolderLaidOutAsPublishedChecksTheBatchAndOneWithoutItsSchemaSendsNothing)
{
    // The package's names: the messages' schema importing the signature's
    // beside it; this stand-in bounds the description to five characters.
    QTemporaryDir pasta;
    // The file is closed when the lambda returns, so its content is complete before the program
    // reads the folder.
    const auto escrever = [&pasta](const char *nome, const QByteArray &texto) {
        QFile f(pasta.filePath(QString::fromUtf8(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    // Only the signature's schema at first. The folder is not empty, but it has nothing to check a
    // batch with, and going on without the check must not be allowed.
    escrever("xmldsig-core-schema20020212.xsd",
             "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
             "targetNamespace=\"http://www.w3.org/2000/09/xmldsig#\" elementFormDefault=\"qualified\">"
             "<xs:element name=\"Signature\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\" minOccurs=\"0\" "
             "maxOccurs=\"unbounded\"/></xs:sequence><xs:anyAttribute processContents=\"skip\"/></xs:complexType></xs:element>"
             "</xs:schema>");
    configurar({{"NC_SCHEMAS", pasta.path()}});
    notas(1);
    TFrm_Cad_NFSE &t = abrir();
    dialogos.aceitarTodos();
    clicar(t.BtnEnviarUnica);
    const QString falta = QStringLiteral("A pasta de schemas \"%1\" não tem o schema das mensagens de envio.").arg(pasta.path());
    EXPECT_TRUE(dialogos.textos().join(u'|').contains(falta)) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(envios(), 0);
    // The same text comes from the function itself, so wherever it is asked the folder is judged
    // as it is when sending.
    EXPECT_EQ(ProblemaPastaEsquemas(pasta.path()), falta);

    // The file name has spaces, unlike the one the fixture writes, so the messages' schema has to
    // be recognised under either name. The description is declared as a global element, which the
    // lax batch type makes subject to its limit.
    escrever("schema nfse v2-04.xsd",
             "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
             "xmlns=\"http://www.abrasf.org.br/nfse.xsd\" targetNamespace=\"http://www.abrasf.org.br/nfse.xsd\" "
             "elementFormDefault=\"qualified\">"
             "<xs:import namespace=\"http://www.w3.org/2000/09/xmldsig#\" schemaLocation=\"xmldsig-core-schema20020212.xsd\"/>"
             "<xs:complexType name=\"qualquer\"><xs:sequence><xs:any processContents=\"lax\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
             "</xs:sequence><xs:anyAttribute processContents=\"skip\"/></xs:complexType>"
             "<xs:element name=\"EnviarLoteRpsEnvio\" type=\"qualquer\"/>"
             "<xs:element name=\"Discriminacao\"><xs:simpleType><xs:restriction base=\"xs:string\"><xs:maxLength value=\"5\"/>"
             "</xs:restriction></xs:simpleType></xs:element></xs:schema>");
    // The second file is enough for the same folder to be accepted, with the window still open.
    EXPECT_TRUE(ProblemaPastaEsquemas(pasta.path()).isEmpty());
    m.executar(QStringLiteral("update NFSE set NF_DISCRIMINACAO = rpad('', 100, 'y')"));
    dialogos.limpar();
    clicar(t.BtnEnviarUnica);
    // The refusal names the note, the element and the limit, and quotes the value's start only.
    const QString recusa = dialogos.textos().join(u'|');
    // The quotation stops after 60 of the 100 letters and ends in an ellipsis. The length is
    // matched loosely because more text is added to the description before it is sent.
    EXPECT_TRUE(recusa.contains(QRegularExpression(QStringLiteral("NFS-e 1 \\(RPS 51\\): Falha na validação do schema \\(schema nfse v2-04.xsd\\), "
                                                                  "linha \\d+: o valor \"y{60}…\" do elemento "
                                                                  "Discriminacao tem \\d+ caracteres \\(máximo 5 caracteres\\)\\."))))
        << recusa.toStdString();
    EXPECT_EQ(envios(), 0);
    // The message speaks of RPS 51, the number the batch was built with. The check fails before
    // the numbers are kept, so the counters still offer 51 and batch 1.
    EXPECT_EQ(contadores(), "51/1");
}
