// The registry's DANFSE print, print-all and e-mail of one note, and the
// e-mail of every listed note, against the local SMTP server on an embedded
// database.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "ServidorSmtpTeste.h"
#include "ServidorNfseTeste.h"

#include "common/data/UDMSearch.h"
#include "common/library/ArquivosIni.h"
#include "common/library/CaminhosArquivos.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/DanfseNFSe.h"
#include "nfse/ImpressaoNFSe.h"
#include "nfse/OperacoesNFSe.h"
#include "nfse/UCad_NFSE.h"
#include "nfse/UNFSeEmailTodas.h"
#include "platform/report/Saidas.h"
#include "platform/ui/DbGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace impressao_nfse {

// The number fills three places: the note's own number, the verification code and the RPS number.
// Nota(801, ...) therefore carries CV801, which a print test looks for. The name goes in without
// XML escaping, so callers must pass text free of & and <.
QByteArray Nota(int numero, const QString &tomador)
{
    // arg() replaces the lowest-numbered marker wherever it occurs, so the first call fills each
    // %1 and the second call then finds %2.
    return QStringLiteral("<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse><InfNfse><Numero>%1</Numero>"
                          "<CodigoVerificacao>CV%1</CodigoVerificacao><DataEmissao>2026-12-01T10:05:00</DataEmissao>"
                          "<ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>5.00</Aliquota><ValorIss>5.00</ValorIss>"
                          "<ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico>"
                          "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>%1</Numero><Serie>UNICA</Serie><Tipo>1</Tipo>"
                          "</IdentificacaoRps></Rps><Servico><Valores><ValorServicos>100.00</ValorServicos></Valores>"
                          "<Discriminacao>Corretagem</Discriminacao></Servico><TomadorServico><RazaoSocial>%2</RazaoSocial>"
                          "</TomadorServico></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>")
        .arg(numero)
        .arg(tomador)
        .toUtf8();
}

// The pictures a document draws, in order.
QList<QImage> Imagens(const rel::Documento &d)
{
    QList<QImage> imagens;
    // The walk goes page, band, item, so the list keeps drawing order. The logo test relies on
    // this when it takes the first picture as the logo.
    for (const rel::Pagina &p : d.paginas)
        for (const auto &banda : p.bandas)
            for (const rel::ItemImpresso &item : banda.itens)
                if (item.tipo == rel::ItemImpresso::Tipo::Imagem)
                    imagens << item.imagem;
    return imagens;
}

// Fixture that runs the real registry window on a test database but swaps the printer for a hook.
// The hook saves each document as a PDF and reads its text back, so a test can assert what the
// page says. Dialogs are answered and recorded by `dialogos`, and files live in a temporary
// folder.
class ImpressaoNFSeTeste : public ::testing::Test
{
protected:
    ImpressaoNFSeTeste()
    {
        m.executar(QStringLiteral("insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (1, 'Centro', 'CE')"));
        // Gives agency 1 the base settings. A test that needs others calls configurar() again,
        // which replaces this row.
        configurar({});
        InstalarOperacoesImpressaoNFSe();
        // Stands in for the printer. It captures `this` and fills the fixture's lists, so tests
        // see the text, the dialog flag and the pictures of each print.
        ImpressoraDanfseInstalada() = [this](const rel::Documento &d, bool comDialogo, QWidget *) {
            // Throws before anything is recorded, so a failed print leaves the three lists as they
            // were. The flag is read at each call, so a test can switch it halfway.
            if (falharImpressao)
                throw std::runtime_error("impressora desligada");
            // The file number comes from the list's size: the first print is impresso0.pdf, the
            // next impresso1.pdf. Clearing `impressos` starts the count again at 0.
            const QString pdf = pasta.filePath(QStringLiteral("impresso%1.pdf").arg(impressos.size()));
            EXPECT_TRUE(rel::SalvarPdf(d, pdf));
            impressos << leitura::TextoPdf(pdf);
            // The three lists grow together, so the same index means the same print as long as a
            // test does not clear one of them alone.
            dialogosImpressao << comDialogo;
            imagensImpressas << Imagens(d);
            return true;
        };
    }
    ~ImpressaoNFSeTeste() override
    {
        // The window goes first because it works on m.dm and `busca`, which are destroyed only
        // after this body ends. The QPointer is null if no window was opened or it is already
        // gone, and deleting null does nothing.
        delete janela.data();
        // These hooks are shared by the whole program. Some tests set the mail service to a lambda
        // that captures their own locals, so it must be emptied before another test can call it.
        OperacoesRegistroNFSe() = {};
        GeradorPdfDanfseInstalado() = {};
        ServicoEmailProgramaNFSe() = {};
    }

    // Replaces the agency's whole settings row with the base values plus `extra`, where `extra`
    // wins on the same key. Nothing carries over from an earlier call: calling this after smtp()
    // drops the mail server settings again.
    void configurar(const QVariantMap &extra, int agencia = 1)
    {
        QVariantMap v{{"NC_CIDADE", "Americana/3501608/SP"}, {"NC_RAZAOSOCIAL", "Imobiliária Modelo"},
                      {"NC_NOMEPREFEITURA", "Prefeitura de Americana"}, {"NC_EMAILASSUNTO", "Sua NFS-e"},
                      {"NC_EMAILMENSAGEM", "Segue a nota fiscal."}};
        for (auto i = extra.cbegin(); i != extra.cend(); ++i)
            v.insert(i.key(), i.value());
        // Deleting first keeps one row per agency, whether or not the agency had one.
        m.executar(QStringLiteral("delete from NFSECONFIGURACAO where NC_AGENCIA = %1").arg(agencia));
        QStringList colunas, marcas;
        // Columns and markers come from one pass over the same map, so they pair up by position:
        // NC_CIDADE stands where :NC_CIDADE stands in the other list.
        for (auto i = v.cbegin(); i != v.cend(); ++i) {
            colunas << i.key();
            marcas << QLatin1Char(':') + i.key();
        }
        SqlQuery q(m.dm.SQLConnect());
        // The two-text arg() fills %1 and %2 in one pass and the last one fills %3 with the
        // agency. Only the column names become SQL text; the values are bound as parameters below.
        q.setSql(QStringLiteral("insert into NFSECONFIGURACAO (NC_AGENCIA, %1) values (%3, %2)").arg(colunas.join(u','), marcas.join(u',')).arg(agencia));
        for (auto i = v.cbegin(); i != v.cend(); ++i)
            q.setParam(i.key(), i.value());
        q.execSql();
    }
    // Points agency 1 at the local mail server. The server must already be running, because its
    // port and certificate are read here, and the call replaces any settings made before it.
    void smtp(const ServidorSmtpTeste &s)
    {
        configurar({{"NC_EMAILSMTP", "127.0.0.1"}, {"NC_EMAILPORTA", QString::number(s.porta())}, {"NC_EMAILCONEXAOSEGURATLS", "S"},
                    {"NC_EMAILUSUARIO", ServidorSmtpTeste::Usuario}, {"NC_EMAILSENHA", ServidorSmtpTeste::Senha},
                    {"NC_EMAILREMETENTE", "nfse@imob.local"}});
        QString nada;
        // The certificate is not part of the agency's row: it goes into the system ini file.
        // `nada` only satisfies the output parameter.
        LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("NFSE"), QStringLiteral("ArquivoCAEmail"), s.certificado(), nada);
    }

    // An issued note with its XML file (none when `comArquivo` is false).
    QString nota(int codigo, const QString &email, bool comArquivo = true, const char *situacao = "ENVIADA")
    {
        // The path is stored in NF_XML and returned even when no file is written. That is how a
        // test gets a note whose XML is missing and still knows the path a message should show.
        const QString xml = pasta.filePath(QStringLiteral("%1-nfse.xml").arg(codigo));
        if (comArquivo) {
            QFile f(xml);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // The NFS-e number is 800 plus the code, in the file as well as in
            // NF_RETORNO_NUMERONFSE below: note 1 is 801. Tests can thus tell a code from a
            // number. The file closes at the end of this block, so its content is on disk before a
            // window reads it.
            f.write(Nota(800 + codigo, QStringLiteral("Tomador %1").arg(codigo)));
        }
        SqlQuery q(m.dm.SQLConnect());
        q.setSql(QStringLiteral("insert into NFSE (NF_CODIGO, NF_AGENCIA, NF_SITUACAO, NF_DATA, NF_VALORTOTALSERVICOS, NF_TOMADORCPF, "
                                "NF_TOMADORRAZAOSOCIAL, NF_TOMADOREMAIL, NF_RETORNO_NUMERONFSE, NF_XML) values (:C, 1, :S, CURRENT_DATE, 100, "
                                "'12345678909', :T, :E, :N, :X)"));
        q.setParam(QStringLiteral("C"), codigo);
        q.setParam(QStringLiteral("S"), QString::fromLatin1(situacao));
        q.setParam(QStringLiteral("T"), QStringLiteral("Tomador %1").arg(codigo));
        q.setParam(QStringLiteral("E"), email);
        q.setParam(QStringLiteral("N"), QString::number(800 + codigo));
        q.setParam(QStringLiteral("X"), xml);
        q.execSql();
        return xml;
    }

    // Opens the registry on the rows present now. Tests that change rows afterwards press
    // BtnExecutaPesquisa to load them again. The fixture keeps ownership and deletes the window at
    // the end.
    TFrm_Cad_NFSE &abrir()
    {
        janela = new TFrm_Cad_NFSE(nullptr, m.dm, busca);
        janela->show();
        QApplication::processEvents();
        return *janela;
    }
    // Makes the note current in the window's dataset, since the print and mail buttons act on the
    // current record. A failed ASSERT leaves only this helper; the test goes on with the failure
    // recorded.
    void irPara(TFrm_Cad_NFSE &t, int codigo)
    {
        ASSERT_TRUE(t.dm().cds_NFSE.locate(QStringLiteral("NF_CODIGO"), codigo));
        QApplication::processEvents();
    }
    void clicar(QPushButton *b)
    {
        // A click on a disabled button does nothing in Qt. Without this check the test would fail
        // later, on a missing result, instead of naming the button.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }
    QString emails() const
    {
        return ler(QStringLiteral("select list(NE_NFSECODIGO || '>' || NE_EMAIL, ' ') from (select * from NFSEEMAIL order by NE_NFSECODIGO)"));
    }
    void semSenhaNosDialogos() const
    {
        // Goes through each dialog still held by the recorder, so it is called at the end of a
        // test, after the messages that could have quoted the server settings.
        for (const Dialogos::Pedido &p : dialogos.pedidos())
            EXPECT_FALSE(p.texto.contains(QString::fromLatin1(ServidorSmtpTeste::Senha))) << p.texto.toStdString();
    }

    // The order of these members matters: `busca` is built from m.dm, so `m` has to come before it
    // and is destroyed after it.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    QTemporaryDir pasta;
    QPointer<TFrm_Cad_NFSE> janela;
    QStringList impressos;
    QList<bool> dialogosImpressao;
    QList<QList<QImage>> imagensImpressas;
    bool falharImpressao = false;
};

} // namespace impressao_nfse
using namespace impressao_nfse;

// One note for each outcome: 1 prints plainly, 3 prints with the cancelled mark, and 2 has no
// file, so it gives a message and no print.
TEST_F(ImpressaoNFSeTeste, DanfseDeUmaNota)
{
    // The logo path names a file that does not exist, so the prints below also show that a missing
    // logo does not stop a DANFSE.
    m.executar(QStringLiteral("update CONFIGURACOES set CF_LOGOREL_CAMINHO = '%1'").arg(pasta.filePath(QStringLiteral("sem-logo.png"))));
    nota(1, QStringLiteral("a@x.com"));
    const QString sumida = nota(2, QStringLiteral("b@x.com"), false);
    nota(3, QStringLiteral("c@x.com"));
    // The file of note 3 says nothing of a cancellation. This field is its only difference from
    // note 1, so the "CANCELADA" found below has to come from the database.
    m.executar(QStringLiteral("update NFSE set NF_RETORNO_CANCELAMENTO = '2' where NF_CODIGO = 3"));
    TFrm_Cad_NFSE &t = abrir();
    dialogos.aceitarTodos();

    irPara(t, 1);
    clicar(t.BtnDanfse);
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("801")));
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("Tomador 1")));
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("Prefeitura de Americana")));
    EXPECT_FALSE(impressos[0].contains(QStringLiteral("CANCELADA")));
    // Printing one note asks for the printer dialog; the print-all test expects false for its
    // notes.
    EXPECT_EQ(dialogosImpressao, QList<bool>{true});
    // The angle brackets tie the match to element content, so this finds the note's XML in the
    // memo and not merely the code somewhere in a text.
    EXPECT_TRUE(t.MemoXmlResposta->toPlainText().contains(QStringLiteral(">CV801<")));

    irPara(t, 3);
    clicar(t.BtnDanfse);
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_TRUE(impressos[1].contains(QStringLiteral("CANCELADA")));

    irPara(t, 2);
    clicar(t.BtnDanfse);
    EXPECT_EQ(impressos.size(), 2);
    // The list holds the dialogs of the whole test, so equality with one message also shows that
    // the two earlier prints asked nothing.
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Desculpe, DANFSE não encontrada.\r\n\r\nCaminho: ") + sumida});
}

TEST_F(ImpressaoNFSeTeste, DanfseDoLayoutProprioAbreOLink)
{
    // The city setting alone switches agency 1 to the own layout; the other base settings stay.
    configurar({{"NC_CIDADE", "Provedor IPM - Municipio IPM (layout proprio)/0008233/SC"}});
    // No XML file is written. Had the window gone the usual way it would have shown the
    // missing-file message, so the empty dialog list below proves that the link is used instead.
    nota(1, QStringLiteral("a@x.com"), false);
    m.executar(QStringLiteral("update NFSE set NF_LINKNFSE = 'https://nfse.municipio.local/nota/1' where NF_CODIGO = 1"));
    // Collects the addresses handed to the desktop so that the test can read them. It has to exist
    // before the click.
    GravadorAreaTrabalho area;
    TFrm_Cad_NFSE &t = abrir();
    clicar(t.BtnDanfse);
    ASSERT_EQ(area.abertos.size(), 1);
    EXPECT_EQ(area.abertos[0].toString(), QStringLiteral("https://nfse.municipio.local/nota/1"));
    EXPECT_TRUE(impressos.isEmpty());
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(ImpressaoNFSeTeste, ImprimirTodasPulaArquivoAusente)
{
    nota(1, QStringLiteral("a@x.com"));
    nota(2, QStringLiteral("b@x.com"), false);
    nota(3, QStringLiteral("c@x.com"));
    TFrm_Cad_NFSE &t = abrir();
    ASSERT_TRUE(t.BtnMaisDanfse->isEnabled());

    // Answers are queued ahead because the trigger does not return until its dialogs are closed.
    // No to the opening warning must print nothing.
    dialogos.responder(Dialogos::Nao);
    t.MenuImprimirTodas->trigger();
    EXPECT_TRUE(impressos.isEmpty());

    dialogos.limpar();
    dialogos.responder(Dialogos::Sim);
    t.MenuImprimirTodas->trigger();
    // Two prints from three notes: note 2 has no file and is passed over. The single dialog
    // checked below is the opening warning, so the skip is silent.
    ASSERT_EQ(impressos.size(), 2);
    // The run prints without the printer dialog, which would otherwise come up once per note.
    EXPECT_EQ(dialogosImpressao, (QList<bool>{false, false}));
    EXPECT_EQ(dialogos.textos().size(), 1);
    EXPECT_TRUE(dialogos.textos()[0].startsWith(QStringLiteral("Atenção, todas as DANFSES filtradas")));
    EXPECT_TRUE(t.PnProgresso->isHidden());

    // A printer error asks; No ends the run at that note.
    impressos.clear();
    dialogos.limpar();
    falharImpressao = true;
    // The answers are used in order: Yes to the opening warning, then No to the question raised
    // when note 1 fails to print.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Nao);
    t.MenuImprimirTodas->trigger();
    // Two dialogs mean that the run stopped at note 1. Had it gone on, note 3 would have failed
    // too and asked again.
    ASSERT_EQ(dialogos.textos().size(), 2);
    EXPECT_EQ(dialogos.textos()[1], QStringLiteral("XML da Nota Com Código \"1\" não Foi Encontrado.\r\rDeseja prosseguir mesmo assim?"));
}

TEST_F(ImpressaoNFSeTeste, EmailDeUmaNotaPeloServidorDaAgencia)
{
    ServidorSmtpTeste servidor(ServidorSmtpTeste::Modo::StartTls);
    // The settings take the port from the server, so a server that did not start must end the test
    // here.
    ASSERT_TRUE(servidor.iniciado());
    smtp(servidor);
    const QString xml = nota(1, QStringLiteral("tomador@cliente.local"));
    // The test server refuses this address, which gives a failure on the recipient while
    // connection and login still work.
    nota(2, QString::fromLatin1(ServidorSmtpTeste::Recusado));
    nota(3, QStringLiteral("c@x.com"), false);
    // Freezes the program's clock at 10:30:15 today. Both mails to note 1 then fall in the same
    // second, and the logged time can be compared exactly.
    RelogioTeste relogio(QDateTime(QDate::currentDate(), QTime(10, 30, 15)));
    TFrm_Cad_NFSE &t = abrir();
    const QString pdf = NomeArquivoPdf(xml);

    // The PDF is made when missing, then reused.
    irPara(t, 1);
    clicar(t.BtnEnviarEmail);
    ASSERT_TRUE(QFile::exists(pdf));
    const QDateTime feito = QFileInfo(pdf).lastModified();
    // Lets real time pass, so that a PDF written a second time would show a later modification
    // time than `feito`.
    QTest::qWait(20);
    // The menu entry sends the current note just as the button does, so this is the second mail
    // for note 1.
    t.MenuEmailSelecionado->trigger();
    QApplication::processEvents();
    EXPECT_EQ(QFileInfo(pdf).lastModified(), feito);
    // Kept in a local because `primeira` below is a reference into this list.
    const QList<QJsonObject> chegaram = servidor.mensagens();
    ASSERT_EQ(chegaram.size(), 2);
    const QJsonObject &primeira = chegaram.first();
    EXPECT_EQ(primeira.value(QStringLiteral("to")).toString(), QStringLiteral("tomador@cliente.local"));
    EXPECT_EQ(primeira.value(QStringLiteral("subject")).toString(), QStringLiteral("Sua NFS-e"));
    // The sender joins two settings: NC_RAZAOSOCIAL as the display name and NC_EMAILREMETENTE as
    // the address.
    EXPECT_EQ(primeira.value(QStringLiteral("from")).toString(), QStringLiteral("Imobiliária Modelo <nfse@imob.local>"));
    EXPECT_EQ(primeira.value(QStringLiteral("texto")).toString().trimmed(), QStringLiteral("Segue a nota fiscal."));
    const QJsonArray anexos = primeira.value(QStringLiteral("anexos")).toArray();
    ASSERT_EQ(anexos.size(), 1);
    EXPECT_EQ(anexos[0].toObject().value(QStringLiteral("nome")).toString(), QStringLiteral("1-nfse.pdf"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    // Two mails in one second log one row, its time in one fixed form.
    EXPECT_EQ(emails(), QStringLiteral("1>tomador@cliente.local"));
    // The column holds the time as text, day first, so the comparison is on the exact string, with
    // one blank between date and time.
    EXPECT_EQ(ler(QStringLiteral("select NE_DATAHORA from NFSEEMAIL")), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 10:30:15"));

    // A refused recipient: the reason, no row.
    dialogos.aceitarTodos();
    irPara(t, 2);
    clicar(t.BtnEnviarEmail);
    // Still one dialog in the whole test: the two mails to note 1 were sent without a message, and
    // the refusal gave one.
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Erro ao enviar NFSe!\rMensagem: "))) << dialogos.ultimo().texto.toStdString();
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from NFSEEMAIL where NE_NFSECODIGO = 2")), QStringLiteral("0"));

    // No XML, so no PDF.
    irPara(t, 3);
    clicar(t.BtnEnviarEmail);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("PDF da nota não foi encontrado\r\rNFS-e 3: Arquivo XML da NFS-e não encontrado: ")
                                           + pasta.filePath(QStringLiteral("3-nfse.xml")));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Velq"));
    // The count has not moved from the two mails of note 1, so neither the refused recipient nor
    // the note without XML left a message on the server.
    EXPECT_EQ(servidor.mensagens().size(), 2);
    // After the failures the window is still in its browsing mode, ready for the next note.
    EXPECT_EQ(t.Modo, QStringLiteral("TSCONSULTA"));
    semSenhaNosDialogos();
}

// In the own layout the mail carries the link in its text instead of a PDF. No mail server is set
// for the agency here, and the message goes through the program's mail service.
TEST_F(ImpressaoNFSeTeste, EmailDoLayoutProprioLevaOLinkPeloServicoDoPrograma)
{
    configurar({{"NC_CIDADE", "Provedor IPM - Municipio IPM (layout proprio)/0008233/SC"}});
    nota(1, QStringLiteral("a@x.com"), false);
    m.executar(QStringLiteral("update NFSE set NF_LINKNFSE = 'https://nfse.municipio.local/nota/1' where NF_CODIGO = 1"));
    QStringList recebidos;
    // Starts with a dummy entry so that the empty list checked below can only come from the
    // service having been called with no attachments.
    QStringList anexosRecebidos{QStringLiteral("-")};
    ServicoEmailProgramaNFSe() = [&](const QString &para, const QString &assunto, const QString &texto, const QStringList &anexos, QString *) {
        recebidos << para << assunto << texto;
        anexosRecebidos = anexos;
        // Reporting success is what lets the window log the mail, which the last check reads back.
        return true;
    };
    TFrm_Cad_NFSE &t = abrir();
    clicar(t.BtnEnviarEmail);
    // The link goes on a line of its own after the configured message, with CR LF between them.
    EXPECT_EQ(recebidos, (QStringList{"a@x.com", "Sua NFS-e", "Segue a nota fiscal.\r\nhttps://nfse.municipio.local/nota/1"}));
    EXPECT_TRUE(anexosRecebidos.isEmpty());
    EXPECT_EQ(emails(), QStringLiteral("1>a@x.com"));
}

// Walks through the checks made before the mail window opens: a note not sent yet stops it, a
// cancelled note asks, and agency 0 set to the own layout refuses. Once these are cleared the
// window opens.
TEST_F(ImpressaoNFSeTeste, TodosVerificaALista)
{
    nota(1, QStringLiteral("a@x.com"));
    nota(2, QStringLiteral("b@x.com"));
    nota(3, QStringLiteral("c@x.com"), true, "AGUARDANDO");
    TFrm_Cad_NFSE &t = abrir();
    dialogos.aceitarTodos();
    bool abriu = false;
    // Armed once for the whole test. It closes the window as soon as it appears, and `abriu` tells
    // after each attempt whether it did.
    EsperaModal<TFrm_NFSeEmailTodas> janelaEmail([&](TFrm_NFSeEmailTodas &w) {
        abriu = true;
        w.reject();
    });
    t.MenuEmailTodos->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(abriu);
    EXPECT_EQ(dialogos.textos(), QStringList{"Atenção, Nota Com o Código  \"3\"  Não Foi Enviada. Revise o Filtro e Tente Novamente."});

    // A cancelled note asks; No stops, Yes opens the window.
    m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'CANCELADA' where NF_CODIGO = 3"));
    // The update went straight to the database, so the window has to search again before its list
    // shows note 3 as cancelled.
    t.BtnExecutaPesquisa->click();
    QApplication::processEvents();
    dialogos.limpar();
    dialogos.responder(Dialogos::Nao);
    t.MenuEmailTodos->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(abriu);
    EXPECT_EQ(dialogos.textos(), QStringList{"Atenção, Nota Com o Código  \"3\"  Foi Cancelada. Deseja Prosseguir Mesmo Assim?"});

    // Agency 0 of the own layout refuses the window.
    configurar({{"NC_CIDADE", "Provedor IPM - Municipio IPM (layout proprio)/0008233/SC"}}, 0);
    dialogos.limpar();
    // Note 3 is still cancelled, so its question comes first and needs a Yes. The refusal for
    // agency 0 follows, which is why the check reads the last text.
    dialogos.responder(Dialogos::Sim);
    t.MenuEmailTodos->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(abriu);
    EXPECT_EQ(dialogos.textos().last(), QStringLiteral("Para a agência selecionada esta rotina não está disponível."));

    // With the row of agency 0 gone, the same list and the same answer now lead to the window, so
    // that row alone caused the refusal.
    m.executar(QStringLiteral("delete from NFSECONFIGURACAO where NC_AGENCIA = 0"));
    dialogos.limpar();
    dialogos.responder(Dialogos::Sim);
    t.MenuEmailTodos->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(abriu);
}

TEST_F(ImpressaoNFSeTeste, JanelaDeEmailDeTodas)
{
    ServidorSmtpTeste servidor(ServidorSmtpTeste::Modo::StartTls);
    ASSERT_TRUE(servidor.iniciado());
    smtp(servidor);
    for (int i = 1; i <= 5; ++i)
        nota(i, QStringLiteral("n%1@cliente.local").arg(i));
    TFrm_Cad_NFSE &t = abrir();
    dialogos.aceitarTodos();

    // Opens the mail window from the menu and runs `passo` inside it. The trigger blocks while the
    // modal window is open, so the steps must be armed beforehand and do their checks from within.
    const auto rodar = [&](const std::function<void(TFrm_NFSeEmailTodas &)> &passo) {
        EsperaModal<TFrm_NFSeEmailTodas> janelaEmail([&](TFrm_NFSeEmailTodas &w) {
            passo(w);
            // A step may leave the window already closed. It is rejected only if still open, so
            // that the trigger can return.
            if (w.isVisible())
                w.reject();
        });
        t.MenuEmailTodos->trigger();
        QApplication::processEvents();
        // If the window never appeared, the checks inside `passo` would be skipped without a
        // sound; this turns that into a failure.
        ASSERT_TRUE(janelaEmail.executou());
    };

    // Five notes: five sent, five rows.
    rodar([&](TFrm_NFSeEmailTodas &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Envio Por E-mail - TODAS NFSE"));
        EXPECT_EQ(w.Grade->rowCount(), 5);
        EXPECT_TRUE(w.RbTodos->isChecked());
        EXPECT_EQ(w.EdtAssunto->text(), QStringLiteral("Sua NFS-e"));
        // The button names the PDF after the NFS-e number, 801, not after the stored file, which
        // is 1-nfse.
        EXPECT_EQ(w.BtnDanfe->text(), QStringLiteral("801.pdf"));
        capturar(w, "nfse_email_todas");
        QTest::mouseClick(w.BtnEnviar, Qt::LeftButton);
        EXPECT_EQ(w.LstEnviados->count(), 5);
        EXPECT_EQ(w.Enviados, 5);
        EXPECT_EQ(w.Recusados, 0);
        EXPECT_TRUE(w.LblAguarde->isHidden());
    });
    EXPECT_EQ(servidor.mensagens().size(), 5);
    // Success message and totals are the last two dialogs. Earlier ones are left out of the
    // comparison by mid().
    EXPECT_EQ(dialogos.textos().mid(dialogos.textos().size() - 2),
              (QStringList{"Emails enviados com sucesso.", "Enviados: 5  Recusados: 0"}));
    EXPECT_EQ(emails(), QStringLiteral("1>n1@cliente.local 2>n2@cliente.local 3>n3@cliente.local 4>n4@cliente.local 5>n5@cliente.local"));

    // The third without "@" ends the run there; one refused is counted.
    m.executar(QStringLiteral("delete from NFSEEMAIL"));
    m.executar(QStringLiteral("update NFSE set NF_TOMADOREMAIL = '%1' where NF_CODIGO = 2").arg(QString::fromLatin1(ServidorSmtpTeste::Recusado)));
    m.executar(QStringLiteral("update NFSE set NF_TOMADOREMAIL = 'sem-arroba' where NF_CODIGO = 3"));
    t.BtnExecutaPesquisa->click();
    QApplication::processEvents();
    dialogos.limpar();
    rodar([&](TFrm_NFSeEmailTodas &w) {
        QTest::mouseClick(w.BtnEnviar, Qt::LeftButton);
        // Note 1 is sent and counts 1, note 2 is refused and counts 1, note 3 stops the run. Notes
        // 4 and 5 have good addresses but are not reached, so the log below holds note 1 alone.
        EXPECT_EQ(w.Enviados, 1);
        EXPECT_EQ(w.Recusados, 1);
        EXPECT_EQ(w.LstRecusados->item(0)->text(), QString::fromLatin1(ServidorSmtpTeste::Recusado));
    });
    EXPECT_EQ(dialogos.textos().last(), QStringLiteral("Por favor, informe um email válido e envie novamente."));
    EXPECT_TRUE(dialogos.textos().first().startsWith(QStringLiteral("Erro ao enviar NFSe!\rMensagem: ")));
    EXPECT_EQ(emails(), QStringLiteral("1>n1@cliente.local"));

    // "Para" edits the note; "&Tirar do Filtro" drops a row from the window only;
    // "Selecionado" logs its mail; "DANFE" prints the current note.
    m.executar(QStringLiteral("delete from NFSEEMAIL"));
    dialogos.limpar();
    rodar([&](TFrm_NFSeEmailTodas &w) {
        // Rows count from 0 in code order, so row 2 is note 3.
        w.Grade->setCurrentCell(2, 0);
        w.EdtPara->setText(QStringLiteral("novo@cliente.local"));
        // setText() does not emit editingFinished; Qt does that on Enter or loss of focus. The
        // test emits it so that the window stores the address at once.
        emit w.EdtPara->editingFinished();
        EXPECT_EQ(ler(QStringLiteral("select NF_TOMADOREMAIL from NFSE where NF_CODIGO = 3")), QStringLiteral("novo@cliente.local"));
        // Row 1 is note 2. Once it is dropped, note 3 moves up from row 2 to row 1, which the next
        // checks rely on.
        w.Grade->setCurrentCell(1, 0);
        dialogos.responder(Dialogos::Sim);
        w.AcTirarDoFiltro->trigger();
        EXPECT_EQ(w.Grade->rowCount(), 4);
        EXPECT_EQ(w.notas().at(1).codigo, 3);
        w.Grade->setCurrentCell(1, 0);
        QTest::mouseClick(w.RbSelecionado, Qt::LeftButton);
        // Ctrl+K puts the choice back on all notes. "Selecionado" is picked again afterwards, as
        // otherwise the send would go to all four.
        QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
        EXPECT_TRUE(w.RbTodos->isChecked());
        QTest::mouseClick(w.RbSelecionado, Qt::LeftButton);
        QTest::mouseClick(w.BtnEnviar, Qt::LeftButton);
        EXPECT_EQ(w.Enviados, 1);
        EXPECT_EQ(w.PbGeral->value(), 100);
        QTest::mouseClick(w.BtnDanfe, Qt::LeftButton);
        ASSERT_FALSE(impressos.isEmpty());
        // Note 3 carries number 803, so this shows that the print follows the current row.
        EXPECT_TRUE(impressos.last().contains(QStringLiteral("803")));
    });
    EXPECT_EQ(emails(), QStringLiteral("3>novo@cliente.local"));
    // All five notes are still in the table: dropping a row from the window deleted nothing.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from NFSE")), QStringLiteral("5"));
    EXPECT_TRUE(dialogos.textos().contains(QStringLiteral("Emails enviados com sucesso.")));
    semSenhaNosDialogos();
}

// Prints from a fuller stored XML and checks two things: which logo is drawn, first without and
// then with the agency's own, and how amounts, municipality and description read on the page.
TEST_F(ImpressaoNFSeTeste, DanfseLeANotaGuardadaComAliquotaMunicipioEOLogoDaPrefeitura)
{
    const QString xml = nota(1, QStringLiteral("a@x.com"));
    {
        // WriteOnly truncates, so the short note written by nota() is fully replaced. The inner
        // block closes the file before the window reads it.
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ServidorNfseTeste::NotaCompleta(7, QStringLiteral("801"), false));
    }
    // The municipality's logo where the agency sets one, else the installation's report logo: print and PDF alike.
    QImage imagem(24, 12, QImage::Format_RGB32);
    imagem.fill(Qt::darkGreen);
    const QString logoRelatorio = pasta.filePath(QStringLiteral("relatorio.png"));
    ASSERT_TRUE(imagem.save(logoRelatorio));
    // The second logo differs from the first in size and colour, so the two cannot be confused in
    // the print.
    imagem = imagem.scaled(30, 30);
    imagem.fill(Qt::darkBlue);
    const QString logoPrefeitura = pasta.filePath(QStringLiteral("prefeitura.png"));
    ASSERT_TRUE(imagem.save(logoPrefeitura));
    m.executar(QStringLiteral("update CONFIGURACOES set CF_LOGOREL_CAMINHO = '%1'").arg(logoRelatorio));
    TFrm_Cad_NFSE &t = abrir();
    dialogos.aceitarTodos();
    // The order matters: the report logo is tested while the agency has no logo of its own, and
    // the second pass then sets one, which must win.
    for (const QString &logo : {logoRelatorio, logoPrefeitura}) {
        SCOPED_TRACE(logo.toStdString());
        if (logo == logoPrefeitura)
            configurar({{"NC_LOGOPREFEITURA", logo}});
        // Reads the options straight from the saved settings, the same ones the PDF uses, so that
        // print and PDF are held to the same logo. The row for agency 1 must exist, as the result
        // is dereferenced.
        const OpcoesDanfse pdf = OpcoesDanfseDaConfiguracao(*LerConfiguracaoNFSe(m.db(), 1));
        EXPECT_EQ(pdf.logoPrefeitura, logo);
        irPara(t, 1);
        clicar(t.BtnDanfse);
        ASSERT_FALSE(imagensImpressas.isEmpty());
        ASSERT_FALSE(imagensImpressas.last().isEmpty());
        const QImage impressa = imagensImpressas.last().first();
        // Each logo is one solid colour, so the centre of the printed picture can be compared with
        // any source pixel, whatever the scaling. (5, 5) lies inside both the 24x12 and the 30x30
        // picture.
        EXPECT_EQ(impressa.pixelColor(impressa.width() / 2, impressa.height() / 2), QImage(logo).pixelColor(5, 5));
    }
    const QString texto = impressos.last();
    EXPECT_TRUE(texto.contains(QStringLiteral("José da Conceição Ltda"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1.434,56")));
    EXPECT_TRUE(texto.contains(QStringLiteral("5,00")));
    // Together with the line above: the number has to be rewritten with a decimal comma, not
    // copied as the XML writes it.
    EXPECT_FALSE(texto.contains(QStringLiteral("5.00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Município: Americana - SP")));
    // The angle brackets of the description must come out as plain text, neither dropped as markup
    // nor left as entities.
    EXPECT_TRUE(texto.contains(QStringLiteral("Aluguel de março <<Taxa>>")));
    // 2.04 lists no items: no table made up from the description.
    EXPECT_FALSE(texto.contains(QStringLiteral("Quantidade")));
}

// A PDF made before the cancellation has no mark. Both ways of mailing must attach one that shows
// "CANCELADA", even though a PDF already lies at the expected path.
TEST_F(ImpressaoNFSeTeste, NotaCanceladaVaiPorEmailComAMarcaPelasDuasJanelas)
{
    const QString xml = nota(1, QStringLiteral("a@x.com"), true, "CANCELADA");
    m.executar(QStringLiteral("update NFSE set NF_RETORNO_CANCELAMENTO = '2' where NF_CODIGO = 1"));
    const QString pdf = NomeArquivoPdf(xml);
    // Puts an unmarked PDF in place, made with default options, and checks that the mark is really
    // absent. Otherwise the later checks could pass without the PDF being made again.
    const auto pdfDaEmissao = [&] {
        ASSERT_TRUE(SalvarPdfDanfse(xml, pdf, {}));
        ASSERT_FALSE(leitura::TextoPdf(pdf).contains(QStringLiteral("CANCELADA")));
    };
    QStringList anexos;
    ServicoEmailProgramaNFSe() = [&](const QString &, const QString &, const QString &, const QStringList &arquivos, QString *) {
        // The text is read during the call, because the same path is written again later in the
        // test.
        for (const QString &a : arquivos)
            anexos << leitura::TextoPdf(a);
        return true;
    };
    TFrm_Cad_NFSE &t = abrir();
    dialogos.aceitarTodos();

    pdfDaEmissao();
    irPara(t, 1);
    clicar(t.BtnEnviarEmail);
    ASSERT_EQ(anexos.size(), 1);
    EXPECT_TRUE(anexos[0].contains(QStringLiteral("CANCELADA")));
    // The mail just logged is on the "EMail" page.
    EXPECT_EQ(t.PageControl1->currentWidget(), t.TSEmail);
    EXPECT_EQ(t.DBGridEmail->model()->rowCount(), 1);

    // Puts the unmarked PDF back, so that the second window cannot pass on the strength of what
    // the first one left behind.
    pdfDaEmissao();
    // "Todos" is asked from the list.
    t.PageControl1->setCurrentWidget(t.TSConsulta);
    QApplication::processEvents();
    EsperaModal<TFrm_NFSeEmailTodas> janelaEmail([&](TFrm_NFSeEmailTodas &w) {
        QTest::mouseClick(w.BtnEnviar, Qt::LeftButton);
        if (w.isVisible())
            w.reject();
    });
    // The list holds a cancelled note: the user is asked and goes on.
    dialogos.responder(Dialogos::Sim);
    t.MenuEmailTodos->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogos.textos().contains(
        QStringLiteral("Atenção, Nota Com o Código  \"1\"  Foi Cancelada. Deseja Prosseguir Mesmo Assim?")));
    ASSERT_TRUE(janelaEmail.executou());
    // Exactly two mails, one from each window; the second attachment is then checked for the mark
    // on its own.
    ASSERT_EQ(anexos.size(), 2);
    EXPECT_TRUE(anexos[1].contains(QStringLiteral("CANCELADA")));
}

// The stored link comes from the note's record. One with a scheme other than http or https is not
// handed to the desktop, and the user gets a message that quotes it.
TEST_F(ImpressaoNFSeTeste, OLinkDaNotaSoAbreSeForHttpOuHttps)
{
    configurar({{"NC_CIDADE", "Provedor IPM - Municipio IPM (layout proprio)/0008233/SC"}});
    nota(1, QStringLiteral("a@x.com"), false);
    m.executar(QStringLiteral("update NFSE set NF_LINKNFSE = 'file:///etc/passwd' where NF_CODIGO = 1"));
    GravadorAreaTrabalho area;
    TFrm_Cad_NFSE &t = abrir();
    dialogos.aceitarTodos();
    clicar(t.BtnDanfse);
    EXPECT_TRUE(area.abertos.isEmpty());
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("O link da NFS-e não é um endereço http ou https e foi recusado: file:///etc/passwd"));
}
