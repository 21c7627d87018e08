// The collection side dialogs, each on its own.
#include "Captura.h"
#include "CobrancaTeste.h"
#include "GravadorDialogos.h"
#include "Reais.h"
#include "RelogioTeste.h"

#include "collection/UBoletoInstrucao.h"
#include "collection/UCobrancaBancariaArquivos.h"
#include "collection/UCobrancaBancariaSegudaVia.h"
#include "collection/UCobrancaBancaria_SelecionaConta.h"
#include "common/data/ContaCobranca.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace dialogoscobranca_teste {

// A click runs the button's handler to its end, message box included, so the answer has to be
// queued with responder before each click. The loop takes the confirmed path for two lines, and
// the dialog after it goes through the two refusals, no line selected and No to the confirmation.
TEST(SelecionaConta, KeepsTheAccountCodeOfTheChosenLine)
{
    GravadorDialogos dialogos;
    // The first of each pair is the code the dialog must return, the second the text it lists.
    // 1234 has four digits where the other texts are padded to three, so a code cut from the first
    // three characters would come out as 123.
    const QList<QPair<int, QString>> contas = {{0, QStringLiteral("000 - 001-1234-5678")},
                                               {7, QStringLiteral("007 - 341-0001-99")},
                                               {1234, QStringLiteral("1234 - 756-3003-1")}};
    for (int linha : {1, 2}) {
        TFrm_CobrancaBancaria_SelecionaConta d(contas);
        d.show();
        EXPECT_EQ(d.LBConta->currentRow(), 0) << "the first line chosen on showing";
        d.LBConta->setCurrentRow(linha);
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto.toStdString(), "Será efetuado a geração do arquivo de remessa.\r\nConfirma a geração neste instante?");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.ContaRemessa, linha == 1 ? 7 : 1234);
        capturar(d, "dialogo_seleciona_conta");
    }
    TFrm_CobrancaBancaria_SelecionaConta recusada(contas);
    recusada.show();
    // In Qt clearSelection removes the highlight but leaves the current row where it was, at 0.
    // The dialog must therefore look at the selection; a test on currentRow would find a line and
    // go on to the confirmation.
    recusada.LBConta->clearSelection();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(recusada.BtnOK, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto.toStdString(), "Por favor, selecione uma conta para emissão.");
    // The warning keeps the dialog open, so the same object is used again for the next refusal.
    EXPECT_TRUE(recusada.isVisible());
    recusada.LBConta->setCurrentRow(1);
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(recusada.BtnOK, Qt::LeftButton);
    EXPECT_EQ(recusada.result(), QDialog::Rejected);
    // A line was selected before the No, yet no code is left behind: -1 tells the caller that no
    // account was chosen.
    EXPECT_EQ(recusada.ContaRemessa, -1);
}

// Runs each pair of date and value through a new dialog. A refused pair must show its message and
// keep the dialog open; the accepted one must close it and hand back the parsed date and value.
TEST(SegundaVia, TodayOrLaterAndNotBelowTheOriginalValue)
{
    GravadorDialogos dialogos;
    // Today is held at 10/03/2025, which makes 09/03/2025 yesterday and 10/03/2025 the earliest
    // date allowed.
    RelogioTeste relogio{QDate(2025, 3, 10)};
    struct Caso
    {
        // A null mensagem marks the pair that must be accepted without a message.
        const char *data, *valor, *mensagem;
    };
    // Each refused row breaks one rule and keeps the other field good, so its message can come
    // from that rule alone. 499,99 is one cent under the limit, 31/02 is a day that does not
    // exist, and the blanks in the fourth row are what a half-filled date mask leaves.
    const Caso casos[] = {
        {"09/03/2025", "500,00", "Data de vencimento não pode ser menor do que a data atual."},
        {"10/03/2025", "499,99", "Valor não pode ser menor do que a o valor original."},
        {"31/02/2025", "500,00", "Data Inválida. Por favor, informe uma data válida."},
        {"12/  /2025", "500,00", "Data Inválida. Por favor, informe uma data válida."},
        {"10/03/2025", "500,00", nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.data) + " " + c.valor);
        // 500,00 is the original value and so the lower limit; 512,35 is the value proposed in the
        // field. The old due date, 10/02/2025, has passed, and the field opens with today instead.
        TFrm_CobrancaBancaria_SegundaVia d(Reais("500,00"), QDate(2025, 2, 10), Reais("512,35"));
        d.show();
        EXPECT_EQ(d.EdtVencimento->text().toStdString(), "10/03/2025");
        EXPECT_EQ(d.EdtValor->text().toStdString(), "512,35");
        capturar(d, "dialogo_segunda_via");
        d.EdtVencimento->setText(QString::fromLatin1(c.data));
        d.EdtValor->setText(QString::fromLatin1(c.valor));
        // An answer is queued only for the rows that expect a message.
        if (c.mensagem)
            dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        if (c.mensagem) {
            EXPECT_EQ(dialogos.ultimo().texto.toStdString(), c.mensagem);
            EXPECT_TRUE(d.isVisible());
        } else {
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.DataVencimento, QDate(2025, 3, 10));
            // 500,00 is less than the proposed 512,35 and still passes, because the comparison is
            // with the original value and equality is allowed.
            EXPECT_EQ(d.ValorDocumento, Reais("500,00"));
        }
    }
}

// Files 7 and 8 of account 0, file 3 of account 5 under the same name as 7;
// titles of each with one item; the main file counter at 9, account 5's at 4.
struct Arquivos
{
    // Declared first, so it is destroyed last, after the dialog recorder.
    DataModuloTeste m;
    GravadorDialogos dialogos;

    Arquivos()
    {
        PrepararLocacoesCobranca(m);
        // An update of an empty table sets nothing and raises no error, so the settings row must
        // exist by now. The counter holds the next number to give out: at 9, the last number used
        // is 8.
        m.executar("update CONFIGURACOES set CF_COBRANCANUMARQ = 9, CF_COBRANCACODIGOBANCO = '001 - Banco do Brasil'");
        // The counter at 4 makes file 3 this account's last number, which is what allows its step
        // back later.
        m.executar("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCANUMARQ, CC_COBRANCACODIGOBANCO, "
                   "CC_COBRANCABANCONUMEROCONTA) values (5, 'S', 4, '756 - Sicoob', '777')");
        arquivo(0, "CB0107.TXT", 7);
        arquivo(0, "CB0108.TXT", 8);
        arquivo(5, "CB0107.TXT", 3);
        titulo(0, "11", "CB0107.TXT", "ATIVO");
        // The one title of file CB0107.TXT in account 0 that is no longer active; it brings up the
        // third question when that file is deleted.
        titulo(0, "12", "CB0107.TXT", "LIQUIDADO");
        titulo(0, "13", "CB0108.TXT", "ATIVO");
        // Same number and same file name as a title of account 0, so a deletion that forgets the
        // account would take this one too.
        titulo(5, "11", "CB0107.TXT", "ATIVO");
    }
    void arquivo(int conta, const char *nome, int seq)
    {
        // The number is padded to two digits because %3 is used twice: 7 becomes 07, read as the
        // sequence number 7 and as the day in 2025-01-07. That limits seq to the days of January,
        // 1 to 31.
        m.executar(QStringLiteral("insert into REMESSANOME (RN_CONTA, RN_NOMEARQ, RN_SEQUENCIAL, RN_ANO, RN_DATAGERACAO) values "
                                  "(%1, '%2', %3, '25', '2025-01-%3')")
                       .arg(conta)
                       .arg(QString::fromLatin1(nome))
                       .arg(seq, 2, 10, QLatin1Char('0')));
    }
    void titulo(int conta, const char *numero, const char *nome, const char *situacao)
    {
        InserirTituloGravado(m, conta, numero, situacao, 1, "01/25", QDate(2025, 2, 10));
        // The stored title is tied to its file in a second step. Account and number are both
        // needed in the condition, since number 11 exists in accounts 0 and 5.
        m.executar(QStringLiteral("update REMESSA set RM_REMESSANOME = '%1' where RM_CONTA = %2 and RM_NOSSONUMERO = '%3'")
                       .arg(QString::fromLatin1(nome))
                       .arg(conta)
                       .arg(QString::fromLatin1(numero)));
    }
    // Gives the single value of a query as text, so counts are compared with quoted numbers too.
    QString contar(const char *sql) const { return m.ler(QString::fromLatin1(sql)).toString(); }
};

TEST(DialogoArquivos, DeletesTheFilesTitlesOfItsAccountWithTheirItemsAndStepsItsCounterBack)
{
    // Declared before the dialog, so the database outlives the dialog that works on it.
    Arquivos t;
    TFrm_CobrancaBancariaArquivos d(t.m.db());
    d.show();
    capturar(d, "dialogo_arquivos");
    // The files of both accounts are listed together: two of account 0 and one of account 5.
    EXPECT_EQ(d.Remessas.recordCount(), 3);
    EXPECT_EQ(d.Remessas.field(QStringLiteral("RN_SEQUENCIAL")).asInteger(), 8) << "opens on the newest";

    // Any No stops before anything is deleted.
    for (int naoEm : {0, 1, 2}) {
        // Round 0 answers No at once, round 1 Yes and No, round 2 Yes, Yes and No, so each of the
        // three questions about file 7 is refused once.
        for (int i = 0; i < naoEm; ++i)
            t.dialogos.responder(Dialogos::Sim);
        t.dialogos.responder(Dialogos::Nao);
        // An assert, because going on with the cursor on another file would delete the wrong one.
        ASSERT_TRUE(d.Remessas.locate(QStringLiteral("RN_SEQUENCIAL"), 7));
        QTest::mouseClick(d.BtnExcluir, Qt::LeftButton);
        EXPECT_EQ(t.contar("select count(*) from REMESSA"), "4");
        EXPECT_EQ(t.contar("select count(*) from REMESSANOME"), "3");
    }
    // This is the third question, reached in the last round. The one title it counts is number 12,
    // which is LIQUIDADO.
    EXPECT_TRUE(t.dialogos.ultimo().texto.startsWith(QStringLiteral("Esta remessa tem 1 título(s) que não estão mais ativos")));

    // File 7 of account 0, not the last number: no step back, its file not found.
    ASSERT_TRUE(d.Remessas.locate(QStringLiteral("RN_SEQUENCIAL"), 7));
    // Three Yes for the three questions, then the Ok below for the message that the file is
    // missing on disk. With the counter at 9 and the file at 7 there is no question about stepping
    // back.
    for (int i = 0; i < 3; ++i)
        t.dialogos.responder(Dialogos::Sim);
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(d.BtnExcluir, Qt::LeftButton);
    EXPECT_TRUE(t.dialogos.ultimo().texto.startsWith(QStringLiteral("O arquivo 'CB0107.TXT' não foi encontrado na pasta")));
    // Titles 11 and 12 of account 0 are gone. 5/11 stays although its number and file name are the
    // same. The inner order by fixes the order of the joined list.
    EXPECT_EQ(t.contar("select list(T) from (select RM_CONTA || '/' || RM_NOSSONUMERO as T from REMESSA order by 1)"), "0/13,5/11");
    EXPECT_EQ(t.contar("select list(T) from (select RI_CONTA || '/' || RI_NOSSONUMERO as T from REMESSAITEM order by 1)"), "0/13,5/11");
    EXPECT_EQ(t.contar("select CF_COBRANCANUMARQ from CONFIGURACOES"), "9");
    // The dialog's own list has dropped the file without being opened again.
    EXPECT_EQ(d.Remessas.recordCount(), 2);

    // File 3 of account 5 is that account's last number: its own counter steps back, its file goes.
    const QString pasta = TFrm_CobrancaBancariaArquivos::PastaDoArquivo(QStringLiteral("756 - Sicoob"), QStringLiteral("777"), QStringLiteral("25"));
    QDir().mkpath(pasta);
    QFile arquivo(pasta + QStringLiteral("/CB0107.TXT"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // Closed before the deletion, since some systems do not remove a file that is still open. Its
    // content does not matter, only that it exists.
    arquivo.close();
    ASSERT_TRUE(d.Remessas.locate(QStringLiteral("RN_CONTA"), 5));
    // This file's title is active, so the question about inactive titles does not come up; the
    // third Yes answers the one about the counter.
    for (int i = 0; i < 3; ++i)
        t.dialogos.responder(Dialogos::Sim);
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(d.BtnExcluir, Qt::LeftButton);
    // The last entry is the closing message, so the question about the counter is the one before
    // it. It offers 3 because the counter stands at 4 and the deleted file was number 3.
    EXPECT_EQ(t.dialogos.pedidos().at(t.dialogos.pedidos().size() - 2).texto.toStdString(),
              "Remessa excluída. \r\rPróximo número sequencial de arquivo a ser gerado: 4\r\rDeseja atualizar próximo número sequencial para 3 ?");
    EXPECT_EQ(t.dialogos.ultimo().texto.toStdString(), "Número sequencial atualizado com sucesso.");
    EXPECT_EQ(t.contar("select CC_COBRANCANUMARQ from CONFIGURACOES_COBRANCA where CC_CODIGO = 5"), "3");
    EXPECT_EQ(t.contar("select CF_COBRANCANUMARQ from CONFIGURACOES"), "9") << "the main counter is another account's";
    EXPECT_EQ(t.contar("select list(T) from (select RM_CONTA || '/' || RM_NOSSONUMERO as T from REMESSA order by 1)"), "0/13");
    // The file on disk goes together with its rows.
    EXPECT_FALSE(QFile::exists(arquivo.fileName()));
    QTest::mouseClick(d.BtnFechar, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
}

} // namespace dialogoscobranca_teste

namespace dialogoscobranca_teste {

// The dialog is opened three times over the same list: to save the current title, to save all
// those listed, and to cancel. Each save is checked in the REMESSA table itself.
TEST(InstrucaoBoleto, EmptyLinesFromTheAccountAndEveryListedTitleOrTheCurrentOne)
{
    Arquivos t;
    // Sets the first and third default lines of the main account; the second is to come from the
    // title.
    t.m.executar("update CONFIGURACOES set CF_COBRANCAMENSAGEM = 'NAO RECEBER APOS 30 DIAS', CF_COBRANCAMENSAGEM3 = 'LINHA TRES'");
    t.m.executar("update REMESSA set RM_INSTRUCAO_2 = 'PROPRIA' where RM_CONTA = 0 and RM_NOSSONUMERO = '11'");
    ds::MemDataSet lista;
    lista.addFieldDef(QStringLiteral("RM_CONTA"), ds::FieldType::Integer);
    lista.addFieldDef(QStringLiteral("RM_NOSSONUMERO"), ds::FieldType::String, 20);
    for (int n = 1; n <= 3; ++n)
        lista.addFieldDef(QStringLiteral("RM_INSTRUCAO_%1").arg(n), ds::FieldType::String, 100);
    lista.createDataSet();
    // "011" must find the stored title "11", so numbers are not matched as plain text. Title 99 is
    // in the list but not in the database, which makes it the one that cannot be updated.
    for (const auto &[conta, numero, segunda] : {std::tuple{0, "011", "PROPRIA"}, std::tuple{5, "11", ""}, std::tuple{0, "99", ""}}) {
        lista.append();
        lista.field(QStringLiteral("RM_CONTA")).setAsInteger(conta);
        lista.field(QStringLiteral("RM_NOSSONUMERO")).setAsString(QString::fromLatin1(numero));
        lista.field(QStringLiteral("RM_INSTRUCAO_2")).setAsString(QString::fromLatin1(segunda));
        lista.post();
    }
    // After the appends the cursor is on the last row, 99; the dialog works from the current row,
    // so it goes back to the first.
    lista.first();
    {
        TFrm_CobrancaBancaria_Instrucao d(t.m.db(), lista);
        d.show();
        capturar(d, "dialogo_instrucao");
        EXPECT_EQ(d.Linha1->text().toStdString(), "NAO RECEBER APOS 30 DIAS");
        // A line the title already has wins over the account's default.
        EXPECT_EQ(d.Linha2->text().toStdString(), "PROPRIA");
        EXPECT_EQ(d.Linha3->text().toStdString(), "LINHA TRES");
        t.dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(t.dialogos.ultimo().texto.toStdString(), "Instruções Salvas com Sucesso!");
        // What was filled in from the account is saved with the title. 5/11 is listed but not
        // current, and it stays without a third line.
        EXPECT_EQ(t.contar("select list(RM_CONTA || '/' || RM_NOSSONUMERO || '=' || RM_INSTRUCAO_3) from REMESSA where RM_INSTRUCAO_3 is not null"),
                  "0/11=LINHA TRES");
    }
    {
        TFrm_CobrancaBancaria_Instrucao d(t.m.db(), lista);
        d.Linha3->setText(QStringLiteral("TODOS"));
        // The save now goes through the whole list instead of the current row.
        d.ChkTodos->setChecked(true);
        t.dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(t.dialogos.ultimo().texto.toStdString(), "Instruções atualizadas em 2 dos 3 títulos listados.\rNão foram atualizados: 99.");
        // Titles 12 and 13 are stored but not listed, so they keep their lines.
        EXPECT_EQ(t.contar("select list(T) from (select RM_CONTA || '/' || RM_NOSSONUMERO as T from REMESSA where RM_INSTRUCAO_3 = 'TODOS' order by 1)"), "0/11,5/11");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    TFrm_CobrancaBancaria_Instrucao voltar(t.m.db(), lista);
    voltar.show();
    voltar.Linha1->setText(QStringLiteral("NADA"));
    QTest::mouseClick(voltar.BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(voltar.result(), QDialog::Rejected);
    // The typed text reached no title, as Cancel leaves without saving.
    EXPECT_EQ(t.contar("select count(*) from REMESSA where RM_INSTRUCAO_1 = 'NADA'"), "0");
}

} // namespace dialogoscobranca_teste
