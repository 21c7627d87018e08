// The generation routine over assembled titles: titles stored with numbers
// from the counters, remittance files written whole per account, slips.
#include "CobrancaTeste.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "LinhasLog.h"
#include "Reais.h"
#include "RelogioTeste.h"
#include "TravaOutraEstacao.h"
#include "CodigosPdf.h"

#include "boleto/UBoletoTitulo.h"
#include "collection/ArquivosRemessa.h"
#include "collection/MontagemTitulos.h"
#include "collection/ProcessamentoTitulos.h"
#include "common/forms/CentralEnvioEmail.h"
#include "common/data/ContaCobranca.h"
#include "platform/data/MemDataSet.h"

#include <QDir>
#include <QRegularExpression>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace processamentotitulos_teste {

// What the screen would be told, without a screen.
struct Fala : InterlocutorGeracao
{
    // Paths the run asked to have opened, kept in call order instead of being handed to a viewer.
    QStringList abertos;
    int previas = 0;
    int slips = 0;
    bool gerados = false;
    void abrir(const QString &caminho) override { abertos << caminho; }
    // Adds the slips of this preview to the running total, counting a missing slip set as 0. The
    // slips are cleared after the count, so the same object coming back with new slips would not
    // have its old ones counted again.
    void visualizar(TBoletoTitulo &b) override
    {
        ++previas;
        slips += b.Boletos() ? b.Boletos()->recordCount() : 0;
        b.LimparBoletos();
    }
    void progresso(int, int) override {}
    void titulosGerados() override { gerados = true; }
};

// Member order matters here: montagem is built from m's database and from the two data sets, so it
// must stand after them. The clock is fixed because its day, 15 January 2025, ends up in the file
// names, in the year folder and in the stored generation dates.
struct Geracao : ::testing::Test
{
    DataModuloTeste m;
    GravadorDialogos dialogos;
    RelogioTeste relogio{QDate(2025, 1, 15)};
    ds::MemDataSet titulos, itens;
    MontagemTitulos montagem{m.db(), titulos, itens};
    Fala fala;

    Geracao()
    {
        // The data sets get their fields here, before a test assembles titles into them.
        CriarTitulosTemp(titulos, itens);
        PrepararLocacoesCobranca(m);
        // Main account: Itaú 341, CNAB 400. Account 2: Bradesco 237, CNAB 400;
        // rental 3 is collected through it.
        m.executar("update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '341 - Itau', CF_COBRANCACODIGOAGENCIA = '1234', "
                   "CF_COBRANCABANCONUMEROCONTA = '56789', CF_COBRANCABANCODIGITOCONTA = '0', CF_COBRANCACARTEIRA = '109', "
                   "CF_COBRANCALAYOUT = 'CNAB 400', CF_COBRANCANUMREG = 0, CF_COBRANCANUMARQ = 7, CF_RAZAOIMOB = 'IMOBILIARIA', "
                   "CF_CNPJ = '11222333000181'");
        m.executar("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, "
                   "CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA, CC_COBRANCACARTEIRA, CC_COBRANCALAYOUT, "
                   "CC_PERFILCONVENIO, CC_COBRANCANUMREG, CC_COBRANCANUMARQ, CC_CNPJ) values (2, 'S', '237 - Bradesco', '3456', "
                   "'7654321', '1', '09', 'CNAB 400', 4567, 100, 30, '11222333000181')");
        // Sends rental 3 through account 2; the other rentals stay with the main account. A test
        // that assembles rentals 1, 2 and 3 therefore has two groups, of two titles and of one.
        m.executar("update LOCACOES set LO_CONTAPADRAO = 'S', LO_CONTASECUNDARIA_CODIGO = 2 where LO_CODIGO = 3");
    }

    // Builds a paid receipt of three items worth 100, 200 and 300, so its total is 600.00, the
    // value the tests later expect on the title and as the sum of its items. Item 1 is of type A,
    // the other two of type L.
    static ReciboParaTitulo recibo(int locacao)
    {
        ReciboParaTitulo r;
        r.locacao = locacao;
        r.mesRef = QStringLiteral("01/25");
        for (int n = 1; n <= 3; ++n) {
            const Currency valor = Reais("100,00") * n;
            // The totals are summed from the same values the items carry, so the receipt cannot
            // disagree with its own lines.
            r.valor += valor;
            r.valorPago += valor;
            r.itens << QHash<QString, QVariant>{{QStringLiteral("DRL_ITEM"), n},
                                                {QStringLiteral("DRL_LOCACAO"), locacao},
                                                {QStringLiteral("DRL_TIPO"), n == 1 ? QStringLiteral("A") : QStringLiteral("L")},
                                                {QStringLiteral("DRL_DESCRICAO"), QStringLiteral("ITEM %1").arg(n)},
                                                {QStringLiteral("DRL_MESREF"), r.mesRef},
                                                {QStringLiteral("DRL_VALOR"), QVariant::fromValue(valor)},
                                                {QStringLiteral("DRL_VALORPAGO"), QVariant::fromValue(valor)},
                                                {QStringLiteral("DRL_VENCIMENTO"), QDate(2025, 2, 10)}};
        }
        return r;
    }

    // Assembles one receipt per rental and leaves the set on its first title, which is the one a
    // run over the selected title works on. A second call replaces the earlier titles instead of
    // adding to them.
    void montar(const QList<int> &locacoes)
    {
        QList<ReciboParaTitulo> r;
        for (int l : locacoes)
            r << recibo(l);
        montagem.MontarTitulos(r);
        titulos.first();
    }

    void executar(ModoGeracao modo)
    {
        // The fifth value is the e-mail centre, left null here; the e-mail test fills the
        // structure itself to pass one.
        ExecucaoGeracaoTitulos e{modo, titulos, itens, nullptr, nullptr, {}, {}, m.db(), &fala};
        ExecutarProcessarTitulos(e);
    }

    QString ler(const QString &sql) const { return m.ler(sql).toString(); }
    // Number and file counters of the main account, a space, then those of account 2. The fixture
    // starts at "0/7 100/30", so a test that must not move a counter compares with that text.
    QString contadores() const
    {
        return ler("select CF_COBRANCANUMREG || '/' || CF_COBRANCANUMARQ from CONFIGURACOES") + u' ' +
               ler("select CC_COBRANCANUMREG || '/' || CC_COBRANCANUMARQ from CONFIGURACOES_COBRANCA where CC_CODIGO = 2");
    }
    // The title set's our-numbers in its order.
    QString numerosDoConjunto()
    {
        // The walk leaves the set past its last title, so a caller that reads a field afterwards
        // has to call first() again. A title without a number gives an empty entry: two such
        // titles read ",".
        QStringList l;
        for (titulos.first(); !titulos.eof(); titulos.next())
            l << titulos.field(QStringLiteral("RM_NOSSONUMERO")).asString();
        return l.join(u',');
    }
    QString gravados() const
    {
        // Each stored title reads account/number/file name/file sequence. The coalesce is needed
        // because a null file name would turn the whole concatenation null and drop the title from
        // the list.
        return ler("select list(RM_CONTA || '/' || RM_NOSSONUMERO || '/' || coalesce(RM_REMESSANOME, '') || '/' || RM_SEQUENCIAL, ',') from "
                   "(select * from REMESSA order by RM_CONTA, RM_NOSSONUMERO)");
    }
    static QStringList arquivos()
    {
        // Paths are relative to the remittance folder and sorted, since a directory walk promises
        // no order and the tests compare whole lists.
        QStringList l;
        QDirIterator it(PastaBaseRemessas(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            l << QDir(PastaBaseRemessas()).relativeFilePath(it.next());
        l.sort();
        return l;
    }
};

// Both rentals belong to the main account, whose number counter goes from 0 to 3 after giving 1
// and 2. The file counter stays at 7 because this mode writes no file, and the stored titles keep
// an empty file name and sequence 0.
TEST_F(Geracao, TitlesRunStoresEachTitleWithACounterNumberAndNoFile)
{
    montar({1, 2});
    dialogos.aceitarTodos();
    executar(ModoGeracao::Titulos);
    EXPECT_EQ(numerosDoConjunto(), QStringLiteral("1,2")) << "counter 0 gives 1";
    EXPECT_EQ(gravados(), QStringLiteral("0/1//0,0/2//0"));
    EXPECT_EQ(contadores(), QStringLiteral("3/7 100/30"));
    // The items of the second title: three rows numbered 1 to 3, adding up to 100 + 200 + 300.
    EXPECT_EQ(ler("select count(*) || '/' || sum(RI_VALOR) || '/' || max(RI_SEQUENCIAL) || '/' || min(RI_ITEM) || '-' || max(RI_ITEM) "
                  "from REMESSAITEM where RI_NOSSONUMERO = '2'"),
              QStringLiteral("3/600.00/0/1-3"));
    // The document number joins the rental in five digits with the month and year, so rental 1 in
    // 01/25 gives 00001.0125.
    EXPECT_EQ(ler("select RM_SITUACAO || '/' || RM_ORIGEM || '/' || RM_ENVIADOSITE || '/' || RM_DOCUMENTONUMERO || '/' || RM_LOCACAO || "
                  "'/' || RM_DOCUMENTOVALOR || '/' || RM_SACADONOME from REMESSA where RM_NOSSONUMERO = '1'"),
              QStringLiteral("ATIVO/LOCACAO/N/00001.0125/1/600.00/INQUILINO 1"));
    EXPECT_FALSE(ler("select RM_LINHADIGITAVEL from REMESSA where RM_NOSSONUMERO = '1'").isEmpty());
    // Two messages: the one with the account's next number, then the closing one of the run.
    EXPECT_EQ(dialogos.textos(), (QStringList{QStringLiteral("Títulos gerados com sucesso.\r\rSequencial nosso número (próximo): 3"),
                                              QStringLiteral("Títulos gerados com sucesso.")}));
    EXPECT_TRUE(fala.gerados);
    EXPECT_TRUE(arquivos().isEmpty());
}

// Numbers already stored are passed over; a counter saved for AILOS keeps
// its last six digits.
TEST_F(Geracao, StoredNumbersArePassedOverAndAilosKeepsSixDigits)
{
    // Numbers 41 and 42 are taken while the counter still says 41. The run has to step over both,
    // store 43 and leave 44 as the next number.
    InserirTituloGravado(m, 0, "41", "ATIVO", 1, "12/24", QDate(2025, 1, 10));
    InserirTituloGravado(m, 0, "42", "ATIVO", 1, "11/24", QDate(2025, 1, 10));
    m.executar("update CONFIGURACOES set CF_COBRANCANUMREG = 41");
    montar({1});
    dialogos.aceitarTodos();
    executar(ModoGeracao::Titulos);
    EXPECT_EQ(numerosDoConjunto(), QStringLiteral("43"));
    EXPECT_EQ(ler("select CF_COBRANCANUMREG from CONFIGURACOES"), QStringLiteral("44"));

    // The seven-digit counter is used whole for the title. Only the saved successor is cut:
    // 2500416 + 1 is 2500417, whose last six digits are 500417.
    m.executar("update CONFIGURACOES_COBRANCA set CC_COBRANCACODIGOBANCO = '085 - AILOS', CC_COBRANCANUMREG = 2500416");
    montar({3});
    executar(ModoGeracao::Titulos);
    EXPECT_EQ(numerosDoConjunto(), QStringLiteral("2500416"));
    EXPECT_EQ(ler("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA"), QStringLiteral("500417"));
}

// Positions of CNAB 400 files: the detail's our-number and the header's file
// number where the bank has one.
struct Posicoes
{
    // Path below the remittance folder, in the form arquivos() returns.
    const char *arquivo;
    // Starts are counted from 1, as in the layouts, so the reading code subtracts 1 before cutting
    // the field out.
    int inicioNumero, tamanhoNumero;
    // A length of 0 means that the header's file number is not checked for this bank.
    int inicioArquivo, tamanhoArquivo;
};

// Covers the whole chain for two groups: files on disk, counters, stored titles, file records,
// messages, and then the bytes of each file against the titles stored under its name.
TEST_F(Geracao, RemittanceOverTwoAccountsWritesOneWholeFilePerAccount)
{
    montar({1, 2, 3});
    dialogos.aceitarTodos();
    executar(ModoGeracao::Remessa);
    // The path is made of the bank label, the account number and the two-digit year. The file name
    // is the account number followed by 115, for 15 January: 56789 gives 56789115.TXT.
    const QStringList esperados = {QStringLiteral("237 - Bradesco/7654321/25/7654321115.TXT"), QStringLiteral("341 - Itau/56789/25/56789115.TXT")};
    ASSERT_EQ(arquivos(), esperados);
    // Each account moves its own counters: two titles and one file take the main account from 0/7
    // to 3/8, one title and one file take account 2 from 100/30 to 101/31.
    EXPECT_EQ(contadores(), QStringLiteral("3/8 101/31"));
    // Titles keep the sequence their file was written with, 7 and 30, not the next one the
    // counters now hold.
    EXPECT_EQ(gravados(), QStringLiteral("0/1/56789115.TXT/7,0/2/56789115.TXT/7,2/100/7654321115.TXT/30"));
    EXPECT_EQ(ler("select list(RN_CONTA || '/' || RN_NOMEARQ || '/' || RN_SEQUENCIAL || '/' || RN_ANO || '/' || RN_DATAGERACAO, ',') from "
                  "(select * from REMESSANOME order by RN_CONTA)"),
              QStringLiteral("0/56789115.TXT/7/25/2025-01-15,2/7654321115.TXT/30/25/2025-01-15"));
    // One message per account and the closing one. The size is asserted first because the lines
    // below index the list.
    ASSERT_EQ(dialogos.textos().size(), 3);
    // Accounts in the order of their labels.
    const QString itau = dialogos.textos().at(1), bradesco = dialogos.textos().at(0);
    EXPECT_TRUE(itau.startsWith(QStringLiteral("O arquivo de remessa foi gerado com sucesso.\r\rConta: 341 - Itau\r\n\r\n\r\n")));
    EXPECT_TRUE(itau.endsWith(QStringLiteral("56789115.TXT\r\rSequencial do arquivo: 7\rSequencial Nosso Número (próximo): 3"
                                                                "\r\rSequencial do arquivo atualizado. Próximo arquivo de remessa será de nº 8")));
    EXPECT_TRUE(bradesco.contains(QStringLiteral("Sequencial do arquivo: 30\rSequencial Nosso Número (próximo): 101")));
    EXPECT_EQ(dialogos.textos().at(2), QStringLiteral("Títulos gerados com sucesso."));
    EXPECT_EQ(fala.abertos.size(), 2);

    const Posicoes posicoes[] = {{"341 - Itau/56789/25/56789115.TXT", 63, 8, 0, 0},
                                 {"237 - Bradesco/7654321/25/7654321115.TXT", 71, 11, 111, 7}};
    for (const Posicoes &p : posicoes) {
        SCOPED_TRACE(p.arquivo);
        QFile f(QDir(PastaBaseRemessas()).filePath(QString::fromUtf8(p.arquivo)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray tudo = f.readAll();
        // Splitting on the line feed leaves the carriage return on each record and, when the file
        // ends with a line break, one empty piece at the end, which is dropped before the count.
        QList<QByteArray> linhas = tudo.split('\n');
        ASSERT_TRUE(linhas.constLast().isEmpty()) << "the last line ends with CRLF";
        linhas.removeLast();
        for (QByteArray &l : linhas) {
            // 400 positions plus the carriage return make 401.
            EXPECT_TRUE(l.size() == 401 && l.endsWith('\r')) << l.size();
            l.chop(1);
        }
        const QString nome = QFileInfo(f.fileName()).fileName();
        const QStringList numeros = ler(QStringLiteral("select list(RM_NOSSONUMERO, ',') from (select RM_NOSSONUMERO from REMESSA where "
                                                       "RM_REMESSANOME = '%1' order by RM_NOSSONUMERO)").arg(nome)).split(u',');
        // The two titles of the main account need 4 records, the single one of account 2 needs 3.
        // This must hold before the loop, which takes record i + 1 for title i to skip the header.
        ASSERT_EQ(linhas.size(), numeros.size() + 2) << "header, one detail per stored title, trailer";
        for (int i = 0; i < numeros.size(); ++i)
            EXPECT_EQ(linhas.at(i + 1).mid(p.inicioNumero - 1, p.tamanhoNumero).toInt(), numeros.at(i).toInt());
        if (p.tamanhoArquivo) {
            // Sequence 30 of account 2, padded with zeros to the seven positions of the field.
            EXPECT_EQ(linhas.at(0).mid(p.inicioArquivo - 1, p.tamanhoArquivo), QByteArray("0000030"));
        }
    }
}

TEST_F(Geracao, SameDayNoEndsTheRunWithNothingWritten)
{
    // A file record of the main account dated on the test clock's day, which is what brings up the
    // question.
    m.executar("insert into REMESSANOME (RN_CONTA, RN_NOMEARQ, RN_SEQUENCIAL, RN_ANO, RN_DATAGERACAO) values (0, 'A.TXT', 6, '25', '2025-01-15')");
    montar({1, 2});
    dialogos.responder(Dialogos::Nao);
    executar(ModoGeracao::Remessa);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Já foi gerado um aquivo de remessa nesta data.\rRemessa \"A.TXT\" de número sequencial "
                                                            "\"6\".\r\rDeseja gerar outra remessa nesta data?")});
    EXPECT_EQ(ler("select count(*) from REMESSA"), QStringLiteral("0"));
    EXPECT_EQ(ler("select count(*) from REMESSAITEM"), QStringLiteral("0"));
    EXPECT_EQ(ler("select count(*) from REMESSANOME"), QStringLiteral("1"));
    EXPECT_EQ(contadores(), QStringLiteral("0/7 100/30"));
    // Both titles are still without a number: the refusal comes before the set is touched. The one
    // file record counted above is the seeded one.
    EXPECT_EQ(numerosDoConjunto(), QStringLiteral(","));
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_FALSE(fala.gerados);
}

// A group that cannot be written whole leaves nothing of it: no title, no
// counter moved, no file nor temporary file, and the set as it was. The
// groups before it stay.
TEST_F(Geracao, AGroupThatFailsLeavesNothingOfItAndStopsTheRun)
{
    struct Caso
    {
        const char *nome;
        const char *preparo;
        const char *mensagem;
    };
    // The order of the cases matters. The second sends every rental to account 2 and nothing puts
    // that back, while the first needs rentals 1 and 2 on the main account, so that a group
    // succeeds before the failing one.
    const Caso casos[] = {
        {"Sicredi has no CNAB 240 writer",
         "update CONFIGURACOES_COBRANCA set CC_COBRANCACODIGOBANCO = '748 - Sicredi', CC_COBRANCALAYOUT = 'CNAB 240'",
         "O arquivo de remessa da conta 748 - Sicredi no layout CNAB 240 não foi gerado: "},
        {"the database refuses the group's second title",
         "update CONFIGURACOES_COBRANCA set CC_COBRANCACODIGOBANCO = '237 - Bradesco', CC_COBRANCALAYOUT = 'CNAB 400';"
         "update LOCACOES set LO_CONTAPADRAO = 'S', LO_CONTASECUNDARIA_CODIGO = 2",
         "O arquivo de remessa da conta 237 - Bradesco no layout CNAB 400 não foi gerado: "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        m.executar("delete from REMESSAITEM");
        m.executar("delete from REMESSA");
        m.executar("delete from REMESSANOME");
        // Only the main account's counters are put back. Those of account 2 must still be 100/30
        // after a failed round, so a reset here would hide a counter moved by the round before.
        m.executar("update CONFIGURACOES set CF_COBRANCANUMREG = 0, CF_COBRANCANUMARQ = 7");
        // A case may hold several statements separated by semicolons; they are run one at a time.
        for (const QString &sql : QString::fromUtf8(c.preparo).split(u';'))
            m.executar(sql);
        QDir(PastaBaseRemessas()).removeRecursively();
        montar({1, 2, 3});
        if (QString::fromUtf8(c.nome).contains(u"database")) {
            // Every title goes to account 2; the second's state is too long for its column.
            titulos.first();
            titulos.next();
            titulos.edit();
            // The first title of the group can be stored and the second cannot, so the check for
            // zero titles of account 2 proves that the first was taken back too.
            titulos.field(QStringLiteral("RM_SACADOESTADO")).setAsString(QString(60, u'X'));
            titulos.post();
        }
        const QString antes = numerosDoConjunto();
        dialogos.limpar();
        dialogos.aceitarTodos();
        // Starts listening after the preparation, so the single expected line belongs to the run.
        LinhasLog log("velq.arquivos");
        executar(ModoGeracao::Remessa);
        const QStringList textos = dialogos.textos();
        ASSERT_FALSE(textos.isEmpty());
        // The failure must be the last thing said. The message is compared by its beginning, since
        // the reason follows the colon.
        EXPECT_TRUE(textos.constLast().startsWith(QString::fromUtf8(c.mensagem))) << textos.constLast().toStdString();
        // One line naming the account and the file, with the reason.
        ASSERT_EQ(log.linhas().size(), 1) << log.linhas().join(u'\n').toStdString();
        EXPECT_TRUE(log.linhas().first().startsWith(QStringLiteral("remessa da conta 2 não gerada: "))) << log.linhas().first().toStdString();
        EXPECT_EQ(ler("select count(*) from REMESSA where RM_CONTA = 2"), QStringLiteral("0"));
        EXPECT_EQ(ler("select count(*) from REMESSAITEM where RI_CONTA = 2"), QStringLiteral("0"));
        EXPECT_EQ(ler("select count(*) from REMESSANOME where RN_CONTA = 2"), QStringLiteral("0"));
        EXPECT_EQ(ler("select CC_COBRANCANUMREG || '/' || CC_COBRANCANUMARQ from CONFIGURACOES_COBRANCA"), QStringLiteral("100/30"));
        // Files left from the main account's group are allowed; anything in another folder would
        // belong to the failed group.
        for (const QString &a : arquivos())
            EXPECT_TRUE(a.startsWith(QStringLiteral("341"))) << a.toStdString();
        // Checked for this case alone: in the other one the main account's titles have rightly
        // received their numbers, so the set no longer matches the earlier text.
        if (QString::fromUtf8(c.nome).contains(u"database")) {
            EXPECT_EQ(numerosDoConjunto(), antes);
        }
        EXPECT_FALSE(textos.contains(QStringLiteral("Títulos gerados com sucesso.")));
    }
}

// Another workstation has taken the account's next number and stored its
// title, not yet committed: this run waits for it, then takes the number
// after it.
TEST_F(Geracao, TwoWorkstationsNeverStoreOneNumberTwice)
{
    montar({1});
    {
        DadosConexao dados;
        dados.banco = m.inst.caminhoBanco();
        // The block moves the counter and stores title 1 in one open transaction, as another run
        // would halfway through. A run that did not wait would read counter 0 and also take number
        // 1.
        TravaOutraEstacao outra(dados, QStringLiteral("execute block returns (N integer) as begin "
                                                      "update CONFIGURACOES set CF_COBRANCANUMREG = 2; "
                                                      "insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO) values (0, '1', 'ATIVO'); "
                                                      "N = 1; suspend; end"));
        // Lets go after 300 ms from a second thread, because this thread is by then blocked inside
        // the run.
        std::thread liberar([&outra] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            outra.liberar(true);
        });
        dialogos.aceitarTodos();
        executar(ModoGeracao::Titulos);
        // The thread holds a reference to the other station, so it must end before that object
        // leaves the scope.
        liberar.join();
    }
    EXPECT_EQ(numerosDoConjunto(), QStringLiteral("2"));
    EXPECT_EQ(ler("select CF_COBRANCANUMREG from CONFIGURACOES"), QStringLiteral("3"));
}

TEST_F(Geracao, SlipRunShowsTheNextNumberWithoutTakingIt)
{
    // Account 2's title comes first in the set, since 237 sorts before 341, and is therefore the
    // current one for the single slip.
    montar({1, 2, 3});
    executar(ModoGeracao::BoletoSelecionado);
    EXPECT_EQ(fala.previas, 1);
    EXPECT_EQ(fala.slips, 1);
    EXPECT_EQ(numerosDoConjunto(), QStringLiteral("100,,")) << "the current title, of account 2";
    // Collecting the numbers ran the set to its end; the digitable line has to be read from the
    // first title.
    titulos.first();
    EXPECT_FALSE(titulos.field(QStringLiteral("RM_LINHADIGITAVEL")).asString().isEmpty());
    EXPECT_EQ(contadores(), QStringLiteral("0/7 100/30"));
    EXPECT_EQ(ler("select count(*) from REMESSA"), QStringLiteral("0"));

    // Gives account 2 a slip layout other than the main account's, so the three titles split into
    // two previews, one with one slip and one with two.
    m.executar("update CONFIGURACOES_COBRANCA set CC_COBRANCABOLETOLAYOUT = 'Fatura'");
    fala.previas = fala.slips = 0;
    executar(ModoGeracao::BoletosTodos);
    EXPECT_EQ(fala.previas, 2) << "one preview per slip layout";
    EXPECT_EQ(fala.slips, 3);
}

// The e-mail centre's list as the run fills it.
struct CentralTeste : CentralEnvioEmail
{
    // A plain memory set with the columns the run fills; the test reads the e-mail rows straight
    // from it.
    ds::MemDataSet lista;
    CentralTeste()
    {
        for (const char *c : {"CE_ASSUNTO", "CE_MENSAGEM", "CL_NOME", "CE_EMAIL", "CE_REFERENCIA", "CE_ANEXO", "CE_TIPO"})
            lista.addFieldDef(QString::fromLatin1(c), ds::FieldType::String, 1024);
        for (const char *c : {"CE_CODIGO", "CE_CLIENTES", "CE_LOCACAO"})
            lista.addFieldDef(QString::fromLatin1(c), ds::FieldType::Integer);
        lista.createDataSet();
    }
    void DefinirTipoEnvio(const QString &) override {}
    ds::MemDataSet &ListaEmails() override { return lista; }
};

// "Todos..." of "&Email...": one PDF of one slip per title, each holding the
// title's digitable line and barcode, and one e-mail row per title.
TEST_F(Geracao, EmailRunMakesOnePdfAndOneRowPerTitle)
{
    m.executar("update CONFIGURACOES set CF_NOMEIMOB = 'Imob Modelo', CF_BOLETOASSUNTORECIBO = 'Seu boleto', CF_BOLETOMENSAGEM = 'Segue'");
    // Rental 2 has an address of its own for bank slips, which must win over the client's address
    // used for rentals 1 and 3.
    m.executar("update LOCACOES set LO_EMAILPELOBANCOENDERECO = 'banco@mail.invalid' where LO_CODIGO = 2");
    m.executar("update CLIENTES set CL_EMAIL = 'cliente@mail.invalid'");
    montar({1, 2, 3});
    CentralTeste central;
    ExecucaoGeracaoTitulos e{ModoGeracao::EmailTodos, titulos, itens, nullptr, &central, {}, {}, m.db(), &fala};
    ExecutarProcessarTitulos(e);
    EXPECT_EQ(fala.previas, 0);
    EXPECT_EQ(ler("select count(*) from REMESSA"), QStringLiteral("0"));
    ASSERT_EQ(central.lista.recordCount(), 3);
    QTemporaryDir pasta;
    int n = 0;
    for (central.lista.first(); !central.lista.eof(); central.lista.next(), ++n) {
        const auto campo = [&](const char *c) { return central.lista.field(QString::fromLatin1(c)).asString(); };
        const int locacao = central.lista.field(QStringLiteral("CE_LOCACAO")).asInteger();
        SCOPED_TRACE(locacao);
        // Finds the title by the row's rental, so the check does not depend on both sets having
        // the same order. It also moves the title set to the record the next lines read from.
        ASSERT_TRUE(titulos.locate(QStringLiteral("RM_LOCACAO"), locacao));
        const QString linha = titulos.field(QStringLiteral("RM_LINHADIGITAVEL")).asString();
        const QString barras = titulos.field(QStringLiteral("RM_NUMEROCODIGODEBARRAS")).asString();
        ASSERT_FALSE(linha.isEmpty());
        EXPECT_EQ(QStringList({campo("CE_TIPO"), campo("CE_ASSUNTO"), campo("CE_MENSAGEM"), campo("CE_REFERENCIA")}).join(u'|'),
                  QStringLiteral("BOLETO|Seu boleto|Segue|01/25"));
        EXPECT_EQ(campo("CE_EMAIL"), locacao == 2 ? QStringLiteral("banco@mail.invalid") : QStringLiteral("cliente@mail.invalid"));
        const QString pdf = campo("CE_ANEXO");
        EXPECT_TRUE(pdf.endsWith(QStringLiteral("/BOLETO") + titulos.field(QStringLiteral("RM_DOCUMENTONUMERO")).asString() +
                                 QStringLiteral(".PDF")));
        QProcess info;
        // Needs the pdfinfo and pdftotext programs on the path; without them the output is empty
        // and the checks below fail.
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished();
        // The line break after the 1 keeps a count such as 10 or 12 from matching.
        EXPECT_TRUE(QString::fromLatin1(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        texto.waitForFinished();
        EXPECT_TRUE(QString::fromUtf8(texto.readAllStandardOutput()).contains(linha)) << linha.toStdString();
        // Exactly one barcode on the page, equal to the title's, so a slip of another title in the
        // same PDF would fail here.
        EXPECT_EQ(decodificarPagina(pdf, 1, pasta.path()), QStringList{barras});
    }
    EXPECT_EQ(n, 3);
    // Sending slips by e-mail shows the next numbers without taking them, as the preview does.
    EXPECT_EQ(contadores(), QStringLiteral("0/7 100/30"));
}

} // namespace processamentotitulos_teste
