/*
 * Checks the owner statement by three routes: as a document built in memory, as PDFs saved from
 * the menu previews, and as PDFs listed and sent by the e-mail centre. The tests share the
 * Extratos fixture, so the same three owners and amounts come back on each route. Paginas and
 * PaginaDe cut a document into one text per page and pick one owner's page. The mail tests go
 * through EnviarExtratos, which opens the e-mail window from the form, hands it to a callback and
 * closes it again.
 */
#include "EsperaModal.h"
#include "LeituraArquivos.h"
#include "RecibosRelatorioTeste.h"
#include "ServidorSmtpTeste.h"
#include "common/library/ArquivosIni.h"
#include "common/library/Instalacao.h"
#include "platform/data/MemDataSet.h"
#include "platform/report/JanelaVisualizacao.h"
#include "platform/report/Saidas.h"
#include "receipts/relatorios/EnvioExtratos.h"
#include "shell/email/CentralEmail.h"
#include "shell/email/UEMail.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QFile>
#include <QJsonArray>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace extratoproprietario_teste {

using Teste = RecibosRelatorioTeste;

// Owner 10 "DONO": contract 1 (rent and fee) and contract 3 blocked; owner
// 11 "dono" (the same name but for case): a property receipt below zero;
// owner 12 "DONO" (a homonym of 10): contract 2.
struct Extratos : Teste
{
    // The client and property rows go in first, and carregar comes last because its receipts name
    // owners 10, 11 and 12.
    Extratos()
    {
        // Both site passwords start with SEGREDO, so one search over the pages catches either of
        // them.
        m.executar("update CLIENTES set CL_USUARIOSITE = 'dono10', CL_SENHASITE = 'SEGREDO10' where CL_CODIGO = 10");
        m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EMAIL, CL_SENHASITE) values (11, 'dono', 'minusculo@exemplo.com', 'SEGREDO11')");
        m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EMAIL) values (12, 'DONO', 'homonimo@exemplo.com')");
        // Properties 4 and 5 belong to owner 10 and make up the expected "Imóveis Vagos: 2".
        for (int i = 4; i <= 5; ++i)
            m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_STATUS, IM_EXCLUIDO) "
                                      "values (%1, 'RUA VAGA %1', 10, 'D', 'N')")
                           .arg(i));
        // Differs from 4 and 5 in IM_EXCLUIDO; were that column ignored, the vacant count would be
        // 3.
        m.executar("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_STATUS, IM_EXCLUIDO) "
                   "values (6, 'RUA EXCLUIDA', 10, 'D', 'S')");
        LigarRelatoriosProprietarios(form, m.dm);
        // A contract number of 0 marks a property receipt, here of property 7, and `true` marks a
        // blocked one. Owner 10 therefore has 1000,00 - 100,00 = 900,00 to receive, with another
        // 700,00 blocked.
        carregar("PROPRIETARIO", {{1, 10, {{"Aluguel", "1000,00"}, {"Taxa de administração", "-100,00"}}},
                                  {3, 10, {{"Aluguel", "700,00"}}, true},
                                  {0, 11, {{"IPTU", "-50,00"}}, false, 7, "dono", 11},
                                  {2, 12, {{"Aluguel", "500,00"}}, false, 0, "DONO", 12}});
    }
};

// Each page's texts joined, so lines a memo broke read whole again.
QStringList Paginas(const rel::Documento &d)
{
    QStringList paginas;
    for (const rel::Pagina &p : d.paginas) {
        // The copy keeps everything but the page list, because TextosDocumento takes a whole
        // document and not a page.
        rel::Documento uma = d;
        uma.paginas = {p};
        paginas << TextosDocumento(uma).join(QLatin1Char(' '));
    }
    return paginas;
}

// Gives the page only when exactly one matches. With no match or several it returns an empty text,
// so a check that expects something on the page fails. The code stands before the name in the
// search, which keeps "10 DONO" and "12 DONO" apart.
QString PaginaDe(const QStringList &paginas, const QString &proprietario)
{
    const QStringList achadas = paginas.filter(QStringLiteral("Proprietário: ") + proprietario);
    return achadas.size() == 1 ? achadas.first() : QString();
}

// Owner 10 covers the positive total with a blocked receipt and vacant properties, owner 11 the
// negative total of a property receipt, and owner 12 the separation of homonyms.
TEST(ExtratoProprietario, PortraitStatementPerOwnerCodeWithSumsReceiptBoxAndVacantProperties)
{
    Extratos t;
    const rel::Documento d = ExtratoDoFormulario(t.form, t.m.dm, false);
    const QStringList paginas = Paginas(d);
    ASSERT_EQ(paginas.size(), 3) << "one page per owner, homonyms and names differing in case apart";

    const QString dono = PaginaDe(paginas, "10 DONO");
    // The two totals differ on purpose: "Total do Proprietário" is 900,00 without the blocked
    // receipt, while "Total Locação" is 900,00 + 700,00 = 1.600,00.
    for (const char *esperado :
         {"Extrato de Aluguéis (Proprietário)", "Ref Mês 05/24", "Usuário Site: dono10", "Locação: 1", "Locatário: INQUILINO 1",
          "Aluguel", "Taxa de administração", "-100,00", "Total: 900,00", "Total do Proprietário: 900,00",
          "Recebi da empresa IMOBILIARIA TESTE LTDA a importância de novecentos reais", "Valor: 900,00",
          "Total Locação: 1.600,00", "Total Imóvel: 0,00", "Imóveis Vagos: 2", "4 - RUA VAGA 4", "5 - RUA VAGA 5", "Responsável"})
        EXPECT_TRUE(dono.contains(QString::fromUtf8(esperado))) << esperado << "\n" << dono.toStdString();
    EXPECT_FALSE(dono.contains("Locação: 3")) << "the blocked receipt prints nothing but counts in Total Locação";
    EXPECT_FALSE(dono.contains("RUA EXCLUIDA"));
    EXPECT_FALSE(dono.contains("Taxa Adm")) << "no fee column in the analytic view";
    EXPECT_EQ(CorDoTexto(d, "Total do Proprietário: 900,00"), QColor(Qt::black));

    const QString minusculo = PaginaDe(paginas, "11 dono");
    // A total below zero turns the receipt wording from "Recebi da empresa" to "Devo para a
    // empresa". The -50,00 comes from a property, so it goes to "Total Imóvel" and leaves "Total
    // Locação" at zero.
    for (const char *esperado : {"Imóvel: 7", "Total do Proprietário: -50,00", "Devo para a empresa IMOBILIARIA TESTE LTDA",
                                 "Total Locação: 0,00", "Total Imóvel: -50,00"})
        EXPECT_TRUE(minusculo.contains(QString::fromUtf8(esperado))) << esperado << "\n" << minusculo.toStdString();
    EXPECT_FALSE(minusculo.contains("Locatário:")) << "a property receipt has no tenant";
    EXPECT_FALSE(minusculo.contains("Imóveis Vagos")) << "no vacant property, no panel";
    EXPECT_EQ(CorDoTexto(d, "Total do Proprietário: -50,00"), QColor(Qt::red));

    EXPECT_TRUE(PaginaDe(paginas, "12 DONO").contains("Total do Proprietário: 500,00"));
    for (const QString &p : paginas)
        EXPECT_FALSE(p.contains("SEGREDO")) << "the site password is never printed";

    // The view is taken from the form when the document is built, so the statement has to be
    // generated again after the button changes.
    t.form.GrupoTipoRecibo->button(1)->setChecked(true);
    EXPECT_TRUE(Paginas(ExtratoDoFormulario(t.form, t.m.dm, false)).first().contains("Taxa Adm"));
}

// Each pass opens one preview, saves it and reads the PDF back. The preview is modal, so its
// watcher has to exist before the action is triggered, and the callback must close the window for
// trigger() to return.
TEST(ExtratoProprietario, MenusPreviewPortraitAndLandscapeTheLandscapeHoldingEveryTextTwice)
{
    Extratos t;
    t.form.show();
    QTemporaryDir pasta;
    struct Caso
    {
        // Position of the action in the reports menu.
        int acao;
        const char *arquivo;
        const char *tamanho;
        // How often each text is expected in the PDF: once in portrait, twice in landscape, where
        // a sheet holds two copies.
        int vezes;
    };
    for (const Caso &c : {Caso{0, "retrato.pdf", "595 x 842", 1}, Caso{1, "paisagem.pdf", "842 x 595", 2}}) {
        QAction *acao = t.form.MenuRelatorios->actions().at(c.acao);
        ASSERT_TRUE(acao->isEnabled());
        const QString arquivo = pasta.filePath(QString::fromLatin1(c.arquivo));
        EsperaModal<rel::JanelaVisualizacao> janela([&](rel::JanelaVisualizacao &v) {
            EXPECT_TRUE(v.salvarComo(arquivo));
            v.reject();
        });
        // Puts the cursor on a known receipt, so the check after the preview can tell whether
        // building the report moved it for good.
        t.form.CdsRecLocTemp().locate("RL_LOCACAO", 2);
        acao->trigger();
        ASSERT_TRUE(janela.executou());
        EXPECT_EQ(t.form.CdsRecLocTemp().field("RL_LOCACAO").asInteger(), 2) << "back on its receipt";
        EXPECT_EQ(leitura::PaginasPdf(arquivo), 3);
        EXPECT_EQ(leitura::TamanhoPaginaPdf(arquivo), c.tamanho);
        // The three pages are joined so that the counts do not depend on which page holds owner
        // 10.
        const QString pagina = leitura::TextoPdf(arquivo, 1) + leitura::TextoPdf(arquivo, 2) + leitura::TextoPdf(arquivo, 3);
        EXPECT_EQ(pagina.count("Proprietário: 10 DONO"), c.vezes) << c.arquivo;
        EXPECT_EQ(pagina.count("Total Locação: 1.600,00"), c.vezes) << c.arquivo;
        // Each occurrence of the company name must be followed by a line break or a space. One
        // that ran into the next text would be counted on the right but not on the left.
        EXPECT_EQ(pagina.count("IMOBILIARIA TESTE LTDA\n") + pagina.count("IMOBILIARIA TESTE LTDA "), pagina.count("IMOBILIARIA TESTE LTDA"));
        EXPECT_EQ(pagina.contains("Página:"), c.vezes == 1) << "no page number on the landscape copies";
        EXPECT_EQ(pagina.contains("Total do Proprietário"), c.vezes == 1);
    }
}

// The e-mail centre as the e-mail item opens it; `naCentral` runs in it.
void EnviarExtratos(Extratos &t, const std::function<void(TFrm_EMail &)> &naCentral)
{
    // The factory refers to `t`, while the registry is shared and outlives this call. The guard
    // below takes the entry out on every way out, including a failed assertion.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_EMail"),
                                                 [&t](QWidget *dono) { return new TFrm_EMail(t.m.dm, dono); });
    const auto fim = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_EMail")); });
    FormularioRecibos::Modo modo;
    modo.modo = QStringLiteral("PROPRIETARIO");
    t.form.DefinirModo(modo);
    // A failed ASSERT leaves just this helper, not the test that called it. The callback has not
    // run then, so the caller goes on with its starting values, such as an empty list or -1.
    ASSERT_TRUE(t.form.EnviarExtrato1->isEnabled());
    // The callback works on the window while it is open; reject() then ends the modal run so that
    // the trigger below can return.
    EsperaModal<TFrm_EMail> central([&](TFrm_EMail &janela) {
        naCentral(janela);
        janela.reject();
    });
    t.form.EnviarExtrato1->trigger();
    EXPECT_TRUE(central.executou());
}

TEST(ExtratoProprietario, EmailWritesOneWholePdfPerOwnerAndListsItForThatOwner)
{
    Extratos t;
    // Rows are copied out as plain texts, so they can be checked after the window has closed.
    QList<QStringList> linhas;
    EnviarExtratos(t, [&](TFrm_EMail &janela) {
        ds::MemDataSet &l = janela.CdsEMail;
        for (l.first(); !l.eof(); l.next()) {
            QStringList linha;
            // This order fixes the indexes used below: 0 client, 1 address, 2 type, 3 reference, 4
            // attachment path, 5 name.
            for (const char *campo : {"CE_CLIENTES", "CE_EMAIL", "CE_TIPO", "CE_REFERENCIA", "CE_ANEXO", "CL_NOME"})
                linha << l.field(QString::fromLatin1(campo)).asString();
            linhas << linha;
        }
    });
    ASSERT_EQ(linhas.size(), 3);
    QStringList clientes;
    for (const QStringList &l : linhas) {
        clientes << l[0];
        EXPECT_EQ(l[2], "RECIBO PRO");
        EXPECT_EQ(l[3], "05/24");
        // The file name joins owner name and code, so homonyms do not overwrite each other:
        // DONO_10.pdf and DONO_12.pdf. The slash of the reference becomes an underscore in the
        // folder, 05/24 giving 05_24.
        EXPECT_TRUE(l[4].endsWith(QStringLiteral("relTemp_%1/05_24/%2_%3.pdf").arg(Instalacao::LoginUsuarioLogado(), l[5], l[0])))
            << l[4].toStdString();
        const QString texto = leitura::TextoPdf(l[4]);
        EXPECT_TRUE(texto.contains(QStringLiteral("Proprietário: %1 %2").arg(l[0], l[5]))) << "each row with its own owner's file";
        // The anchor to the line start matters: "Total do Proprietário: 900,00" also has a digit
        // after "Proprietário: " and would be counted as a second owner without it.
        EXPECT_EQ(texto.count(QRegularExpression(QStringLiteral("^Proprietário: \\d"), QRegularExpression::MultilineOption)), 1) << "one owner a file";
        EXPECT_TRUE(texto.contains("Taxa Adm")) << "mailed in the synthetic view";
        EXPECT_FALSE(QFile::exists(l[4] + ".parcial"));
    }
    clientes.sort();
    EXPECT_EQ(clientes, QStringList({"10", "11", "12"}));
    EXPECT_EQ(linhas[0][1].isEmpty(), false);
    // The fixture starts in the analytic view, as the first test shows, so 1 here means the switch
    // made for mailing was not undone.
    EXPECT_EQ(t.form.GrupoTipoRecibo->checkedId(), 1) << "the view stays synthetic";
}

// Writing fails for all three owners, and the failures must end in one message naming them, not in
// one message each.
TEST(ExtratoProprietario, AStatementThatCannotBeWrittenGetsNoRowAndIsNamed)
{
    Extratos t;
    QTemporaryDir pasta;
    QFile ocupado(pasta.filePath("arquivo"));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    // A folder below a file cannot be made.
    QString valor = ocupado.fileName();
    // Makes the plain file the installation folder, so the folders for the PDFs would have to be
    // created below it.
    LerGravarIniPersonalizado(QStringLiteral("CONFIGURACAO"), QStringLiteral("GRAVA"), QStringLiteral("INSTALACAO"),
                              QStringLiteral("Caminho"), valor, valor);
    // Set before sending, because the message appears while EnviarExtratos is still running.
    t.dialogos.aceitarTodos();
    // -1 tells a callback that never ran from a window that opened with no rows.
    int linhas = -1;
    EnviarExtratos(t, [&](TFrm_EMail &janela) { linhas = janela.CdsEMail.recordCount(); });
    EXPECT_EQ(linhas, 0);
    ASSERT_EQ(t.dialogos.textos().size(), 1);
    EXPECT_TRUE(t.dialogos.textos().first().startsWith("Não foi possível gravar o extrato em PDF de:"));
    // The count respects case: owners 10 and 12 match, "dono" of owner 11 does not.
    EXPECT_EQ(t.dialogos.textos().first().count("DONO"), 2);
}

// Follows a statement all the way: form, e-mail window, SMTP, and the attachment decoded from the
// received message.
TEST(ExtratoProprietario, StatementsSentFromTheEmailCentreReachEachOwnerWithTheirOwnPdf)
{
    ServidorSmtpTeste smtp(ServidorSmtpTeste::Modo::Plain);
    ASSERT_TRUE(smtp.iniciado());
    Extratos t;
    Mail::Conta conta;
    conta.servidor = QStringLiteral("127.0.0.1");
    // The port comes from the running test server, and the account uses no encryption to match its
    // Plain mode.
    conta.porta = smtp.porta();
    conta.seguranca = Mail::Seguranca::Nenhuma;
    conta.remetente = QStringLiteral("agencia@imob.local");
    GravarContaSmtp(t.m.db(), conta, {}, false);
    t.m.executar(QStringLiteral("update CONFIGURACOES set CF_EMAILFORMAENVIO = 'API'"));
    // The row was changed directly in the database, so the dataset has to read it again before the
    // e-mail window uses it.
    t.m.dm.cds_configuracoes.refresh();
    EnviarExtratos(t, [&](TFrm_EMail &janela) {
        t.dialogos.aceitarTodos();
        QTest::mouseClick(janela.BtnEnviarTodos, Qt::LeftButton);
    });
    const QList<QJsonObject> mensagens = smtp.mensagens();
    ASSERT_EQ(mensagens.size(), 3);
    QTemporaryDir pasta;
    QStringList recebidos;
    for (const QJsonObject &m : mensagens) {
        const QJsonArray anexos = m.value(QStringLiteral("anexos")).toArray();
        ASSERT_EQ(anexos.size(), 1);
        // Named by the number of messages handled so far (0.pdf, 1.pdf, 2.pdf), so no attachment
        // overwrites another.
        const QString arquivo = pasta.filePath(QString::number(recebidos.size()) + ".pdf");
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromBase64(anexos[0].toObject().value(QStringLiteral("base64")).toString().toLatin1()));
        f.close();
        const QString texto = leitura::TextoPdf(arquivo);
        // Takes the first match, which is the owner heading; the totals that also match the
        // pattern come later in the text.
        static const QRegularExpression proprietario(QStringLiteral("Proprietário: (\\d+)"));
        recebidos << m.value(QStringLiteral("to")).toString() + QLatin1Char(' ') + proprietario.match(texto).captured(1);
    }
    recebidos.sort();
    // Pairing address with owner code shows that nobody got a homonym's statement. Sorting removes
    // any dependence on the sending order.
    EXPECT_EQ(recebidos, QStringList({"dono@exemplo.com 10", "homonimo@exemplo.com 12", "minusculo@exemplo.com 11"}));
}

} // namespace extratoproprietario_teste
