/*
 * Checks the documents generated from a list of paid receipts: one page per receipt, filled from
 * the receipt, its items and the rental contract it points to. The fixture keeps receipts and
 * items in memory, reads contracts from a test database and writes a small docx template before
 * each test. A test adds rows with recibo() and item(), sets dados and calls gerar(), which runs
 * the generation and records the finished document from inside the editor callback. The assertions
 * read those recorded members, because the working copy is gone once the run ends. The last test
 * also generates the contract document itself.
 */
#include "DataModuloTeste.h"
#include "GeracaoDocumentoTeste.h"
#include "GravadorDialogos.h"
#include "LeituraDocx.h"
#include "LocacaoDocumentoTeste.h"
#include "common/data/UDMReport.h"
#include "generator/ExecucaoGeracao.h"
#include "generator/GeradorDebitos.h"
#include "generator/GeradorLocacao.h"
#include "platform/core/Relogio.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "documents/RegistroGeradores.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace teste_geradordebitos {

// Each string becomes one template paragraph, so entry n is also line n of the result as long as
// no placeholder expands to several lines. The slashes, bars and brackets keep an empty value
// visible: with no agency, account number or cheque name, the first line ends in three slashes,
// the holder and one more slash.
const QStringList Modelo = {
    QStringLiteral("Recibo @mesreferencia@ pago em @datapagamento@: @valorpago@ (@valorpagoext@) "
                   "@banco@/@agencia@/@conta@/@titularconta@/@chequenome@"),
    QStringLiteral("@descricoesitens@"),
    QStringLiteral("@vencimentositens@ | @valoresitens@ | @valorespagositens@ | @taxaadmitens@"),
    QStringLiteral("Contrato @codigolocacao@ de @nomelocatario@, bônus @valorbonificacao@, reajuste [@datareajuste@]"),
    QStringLiteral("#dadosfiador#"),
    QStringLiteral("[@cpffiador1@ @cepfiador1@ @nomefiador3@ @cpffiador10@]"),
};

// The receipts form's receipts and items as it hands them over; the items
// follow a receipt only through the hook, as with the form's controls off.
class GeradorDebitos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock source is shared by the whole process. Fixing it keeps anything generated from
        // the current time the same on every run.
        Relogio::DefinirFonte([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 5)); });
        LocacaoDocumentoTeste::Inserir(banco);
        for (const char *c : {"RL_CODIGO", "RL_LOCACAO"})
            recibos.addFieldDef(QLatin1String(c), ds::FieldType::Integer);
        recibos.addFieldDef(QStringLiteral("RL_DATAPGTO"), ds::FieldType::Date);
        recibos.addFieldDef(QStringLiteral("RL_VALORPAGO"), ds::FieldType::Currency);
        // recibo() leaves CL_AGENCIA, CL_CONTA and CL_CHEQUENOME unset, which is why their places
        // in the expected text are empty.
        for (const char *c : {"RL_MESREF", "BN_DESCRICAO", "CL_AGENCIA", "CL_CONTA", "CL_TITULARCONTA", "CL_CHEQUENOME"})
            recibos.addFieldDef(QLatin1String(c), ds::FieldType::String, 50);
        recibos.createDataSet();
        itens.addFieldDef(QStringLiteral("DRL_RECIBO"), ds::FieldType::Integer);
        itens.addFieldDef(QStringLiteral("DRL_DESCRICAO"), ds::FieldType::String, 50);
        itens.addFieldDef(QStringLiteral("DRL_VENCIMENTO"), ds::FieldType::Date);
        itens.addFieldDef(QStringLiteral("DRL_VALOR"), ds::FieldType::Currency);
        itens.addFieldDef(QStringLiteral("DRL_VALORPAGO"), ds::FieldType::Currency);
        itens.createDataSet();
        // The due dates are expected in this form, as in 10/03/2024.
        itens.field(QStringLiteral("DRL_VENCIMENTO")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));

        dados.db = banco.db();
        // Firebird's server:path form, naming the database that holds the stored documents.
        dados.bancoDocumentos = banco.dm.Servidor + u':' + banco.dm.CaminhoDocumentos;
        dados.pastaTrabalho = pasta.filePath(QStringLiteral("Documentos"));
        dados.usuario = QStringLiteral("MARIA");
        // Keeping documents is switched on, yet the first test expects LOCACOESDOCS to stay empty
        // after a receipts run.
        dados.salvarDocumentos = QStringLiteral("S");
        dados.deRecibos = true;
        dados.arquivoModelo = pasta.filePath(QStringLiteral("debitos.docx"));
        QString corpo;
        // The strings in Modelo contain no XML special characters, so they go into the body
        // without escaping.
        for (const QString &p : Modelo)
            corpo += leitura_docx::Paragrafo(p);
        leitura_docx::PacoteDocx{corpo, {}, {}, {}, {}}.Gravar(dados.arquivoModelo);
    }

    void TearDown() override
    {
        // An empty function drops the fixed clock, which would otherwise carry over to the next
        // test in the process.
        Relogio::DefinirFonte({});
        // What a test registered goes with it.
        RemoverGerador(QStringLiteral("L"));
        RemoverGerador(QStringLiteral("D"));
    }

    // codigo is also the day of payment in March 2024, so it must lie between 1 and 31: receipt 2
    // is paid on 02 de Março. pago is an amount written the Brazilian way, such as 1300 or
    // 1.500,00, and it must parse because the parsed value is dereferenced directly.
    void recibo(int codigo, int locacao, const char *pago)
    {
        recibos.append();
        recibos.field(QStringLiteral("RL_CODIGO")).setValue(codigo);
        recibos.field(QStringLiteral("RL_LOCACAO")).setValue(locacao);
        recibos.field(QStringLiteral("RL_DATAPGTO")).setValue(QDate(2024, 3, codigo));
        recibos.field(QStringLiteral("RL_VALORPAGO")).setAsCurrency(*Currency::parseBr(QLatin1String(pago)));
        recibos.field(QStringLiteral("RL_MESREF")).setValue(QStringLiteral("03/24"));
        recibos.field(QStringLiteral("BN_DESCRICAO")).setValue(QStringLiteral("Banco do Brasil"));
        recibos.field(QStringLiteral("CL_TITULARCONTA")).setValue(QStringLiteral("Gama Comércio"));
        recibos.post();
    }

    // DRL_RECIBO ties the item to its receipt and is the column the filter in gerar() compares.
    // valor and pago are given separately because @taxaadmitens@ shows their difference: 1500 less
    // 1300 gives 200,00. Both must parse, as in recibo().
    void item(int reciboCodigo, const char *descricao, const char *valor, const char *pago)
    {
        itens.append();
        itens.field(QStringLiteral("DRL_RECIBO")).setValue(reciboCodigo);
        itens.field(QStringLiteral("DRL_DESCRICAO")).setValue(QString::fromUtf8(descricao));
        itens.field(QStringLiteral("DRL_VENCIMENTO")).setValue(QDate(2024, 3, 10));
        itens.field(QStringLiteral("DRL_VALOR")).setAsCurrency(*Currency::parseBr(QLatin1String(valor)));
        itens.field(QStringLiteral("DRL_VALORPAGO")).setAsCurrency(*Currency::parseBr(QLatin1String(pago)));
        itens.post();
    }

    // One run over every receipt; the editor's text, pages split by "||".
    ExecucaoGeracao::Resultado gerar(int cancelarNoRecibo = 0)
    {
        // Built anew in each call, so the contracts opened below reflect whatever the test has
        // updated in the database since the previous run.
        TDMReport relatorios(banco.dm);
        ds::DataSet &contratos = relatorios.cds_locacoesdoc;
        contratos.open();
        // Cleared before the first possible return, so a refused or cancelled run leaves it empty
        // instead of showing the previous run's text.
        editado.clear();
        // A refusal returns before any ExecucaoGeracao exists, so the editor callback cannot have
        // run.
        if (!RecibosProntos(recibos, contratos))
            return ExecucaoGeracao::Resultado::NaoSalva;
        FonteDebitos fonte;
        fonte.itens = &itens;
        fonte.contratos = &contratos;
        // Narrows the items to the receipt that is current when the generator calls it. itens has
        // no link of its own to recibos, so without this hook every page would list the items of
        // all receipts. For receipt 1 the filter reads DRL_RECIBO = 1, which leaves two items in
        // the first test.
        fonte.filtrarItens = [this] {
            itens.setFilter(QStringLiteral("DRL_RECIBO = %1").arg(recibos.field(QStringLiteral("RL_CODIGO")).asInteger()));
            itens.setFiltered(true);
        };
        // This is a copy of the registered kind, so the filling function bound to this call's data
        // sets is not left in the registry after they go out of scope.
        GeradorDocumento gerador = *TipoGeracao(QStringLiteral("D"));
        gerador.PreencherRegistro = PreenchimentoDebitos(fonte);
        ExecucaoGeracao execucao(gerador, dados);
        int chamadas = 0;
        // The count is 1 at the first call, so the default 0 never matches and the run goes on to
        // the end; 2 cancels at the second call.
        execucao.CancelamentoPedido = [&] { return ++chamadas == cancelarNoRecibo; };
        // Takes the place of the editor. The document must be read here, while its file still
        // exists; the members filled in are what the tests check afterwards.
        execucao.Editar = [&](const QString &documento, bool perguntar, QString &) {
            const leitura_docx::TextoDocx texto = leitura_docx::LerTextoDocx(documento);
            editado = texto.paragrafos.join(u'\n');
            partesXml = geracao_documento_teste::PartesXml(documento);
            quebras = texto.quebrasPagina;
            perguntou = perguntar;
            // Tries to fetch the temporary document under the last sequence number handed out. An
            // empty path means there is none stored under it.
            temporario = !arquivo_Salvar(dados.bancoDocumentos, 50324, ultimoTemporario() , QStringLiteral("TEMPORARIO_DEBITO"),
                                         pasta.path()).isEmpty();
            return false;
        };
        // Appending rows leaves the cursor on the last receipt, so the run has to start from the
        // first again.
        recibos.first();
        const auto resultado = execucao.Executar(recibos, recibos);
        copia = execucao.CopiaTrabalho();
        return resultado;
    }

    // In Firebird, GEN_ID with a step of 0 reads the sequence without advancing it, so asking for
    // the last number does not change the next one.
    int ultimoTemporario() const
    {
        return banco.ler(QStringLiteral("SELECT GEN_ID(SEQ_DOCUMENTO_TEMPORARIO, 0) FROM RDB$DATABASE")).toInt();
    }

    // Declared first and therefore destroyed last, after dados, which takes its database from it.
    DataModuloTeste banco;
    GravadorDialogos dialogos;
    QTemporaryDir pasta;
    ds::MemDataSet recibos, itens;
    DadosGeracao dados;
    QString editado, copia, partesXml;
    int quebras = 0;
    // These start as the opposite of what the first test expects, so that test can pass only if
    // the editor callback has run.
    bool perguntou = true, temporario = false;
};

// The text of #dadosfiador# for contract 42: a married person with the spouse, a single person and
// a company, in that order. The comparison is exact, so the doubled spaces count.
const QString FiadoresContrato42 = QStringLiteral(
    "JOSÉ PEREIRA,  brasileiro,  Casado,  médico, portador(a) do CPF nº 390.533.447-05, RG nº 778899,  deixado "
    "como garantia  imóvel da Rua Cinco, e LÚCIA PEREIRA,  brasileira,  dentista, portador(a) do CPF nº "
    "153.509.460-56, RG nº 665544, ambos residentes e domiciliados na Rua Cinco, 5, em Campinas/SP e SÉRGIO "
    "D'ÁVILA,  brasileiro, portador(a) do CPF nº 862.883.667-57, em Curitiba/PR e DELTA GARANTIAS LTDA, CNPJ "
    "33.444.555/0001-90");

// Receipts 1 and 3 share contract 42 and must show the same contract and guarantor text. Receipt
// 2, whose contract 43 has no guarantor, stands between them, so values carried from one page to
// the next would show up.
TEST_F(GeradorDebitos, EachReceiptFillsItsOwnPageWithItsItemsAndContract)
{
    recibo(1, 42, "1300");
    recibo(2, 43, "900");
    recibo(3, 42, "0");
    item(1, "Aluguel", "1500", "1300");
    item(1, "Água", "80,5", "80,5");
    item(2, "Aluguel", "900", "900");
    // A description that looks like a placeholder or a paragraph code must come out as typed and
    // not be expanded again.
    item(3, "IPTU ^p @descricoesitens@", "120", "0");
    dados.escolha = 0;
    ASSERT_EQ(gerar(), ExecucaoGeracao::Resultado::Concluida);
    const QStringList paginas = editado.split(QStringLiteral("\n\n"));
    ASSERT_EQ(quebras, 2) << editado.toStdString();
    // Each list puts one item per line, so with two items the bars fall between the last value of
    // one list and the first of the next. A paid amount of zero has no words, giving 0,00 (),
    // while a zero bonus reads 0,00 (zero). Contract 43 leaves all four guarantor placeholders
    // empty, so only the three spaces between them remain inside the brackets.
    EXPECT_EQ(editado,
              QStringLiteral("Recibo 03/24 pago em 01 de Março de 2024: 1.300,00 (um mil e trezentos reais) "
                             "Banco do Brasil///GAMA COMÉRCIO/\nAluguel\nÁgua\n10/03/2024\n10/03/2024 | 1.500,00\n80,50 | "
                             "1.300,00\n80,50 | 200,00\n0,00\nContrato 0042 de GAMA COMÉRCIO LTDA, bônus 200,00 "
                             "(duzentos reais), reajuste [05/03/2023]\n")
                  + FiadoresContrato42
                  + QStringLiteral("\n[39053344705 13020000 DELTA GARANTIAS LTDA ]\n\n"
                                   "Recibo 03/24 pago em 02 de Março de 2024: 900,00 (novecentos reais) "
                                   "Banco do Brasil///GAMA COMÉRCIO/\nAluguel\n10/03/2024 | 900,00 | 900,00 | 0,00\n"
                                   "Contrato 0043 de TITO INQUILINO, bônus 0,00 (zero), reajuste []\n\n[   ]\n\n"
                                   "Recibo 03/24 pago em 03 de Março de 2024: 0,00 () Banco do Brasil///GAMA COMÉRCIO/\n"
                                   "IPTU ^p @descricoesitens@\n10/03/2024 | 120,00 | 0,00 | 120,00\n"
                                   "Contrato 0042 de GAMA COMÉRCIO LTDA, bônus 200,00 (duzentos reais), reajuste "
                                   "[05/03/2023]\n")
                  + FiadoresContrato42 + QStringLiteral("\n[39053344705 13020000 DELTA GARANTIAS LTDA ]"));
    // Shown without the save question, stored only while shown.
    EXPECT_FALSE(perguntou);
    EXPECT_TRUE(temporario);
    // The same lookup that succeeded in the callback must fail after the run, which shows that the
    // temporary document was removed.
    EXPECT_TRUE(arquivo_Salvar(dados.bancoDocumentos, 50324, ultimoTemporario(), QStringLiteral("TEMPORARIO_DEBITO"),
                               pasta.path())
                    .isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_EQ(banco.ler(QStringLiteral("SELECT COUNT(*) FROM LOCACOESDOCS")).toInt(), 0);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(GeradorDebitos, OneReceiptOnePageAndOtherSelectionsStoreNothing)
{
    // Takes away the company guarantor, the bonus and the adjustments of contract 42. With two
    // guarantors left, @nomefiador3@ becomes empty and the guarantor text ends with the single
    // person's city.
    banco.executar(QStringLiteral("DELETE FROM FIADLOC WHERE FL_FIADOR = 302"));
    banco.executar(QStringLiteral("UPDATE LOCACOES SET LO_DESCONTOVALOR = 0 WHERE LO_CODIGO = 42"));
    banco.executar(QStringLiteral("DELETE FROM REAJUSTE"));
    recibo(1, 42, "1500");
    dados.escolha = 2;
    ASSERT_EQ(gerar(), ExecucaoGeracao::Resultado::Concluida);
    EXPECT_EQ(quebras, 0);
    const QStringList linhas = editado.split(u'\n');
    // No value spans several lines here, so the six template paragraphs give six lines and each
    // index matches its entry in Modelo. The assertion also keeps at() within range.
    ASSERT_EQ(linhas.size(), 6) << editado.toStdString();
    // No items: the lists vanish.
    EXPECT_EQ(linhas.at(1), QString());
    EXPECT_EQ(linhas.at(2), QStringLiteral(" |  |  | "));
    EXPECT_EQ(linhas.at(3), QStringLiteral("Contrato 0042 de GAMA COMÉRCIO LTDA, bônus 0,00 (zero), reajuste []"));
    EXPECT_TRUE(linhas.at(4).endsWith(QStringLiteral("em Curitiba/PR")));
    EXPECT_EQ(linhas.at(5), QStringLiteral("[39053344705 13020000  ]"));
    EXPECT_FALSE(temporario);
}

TEST_F(GeradorDebitos, NoReceiptOrAReceiptOfAnArchivedContractStartsNothing)
{
    dialogos.aceitarTodos();
    EXPECT_EQ(gerar(), ExecucaoGeracao::Resultado::NaoSalva);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Não há recibos para gerar o documento.")});

    dialogos.limpar();
    // One archived contract refuses the whole run, even though the contract of receipt 1 is still
    // active. The message pads the code to four digits, 0043.
    banco.executar(QStringLiteral("UPDATE LOCACOES SET LO_EXCLUIDA = 'S' WHERE LO_CODIGO = 43"));
    recibo(1, 42, "10");
    recibo(2, 43, "10");
    EXPECT_EQ(gerar(), ExecucaoGeracao::Resultado::NaoSalva);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("A locação 0043 de um dos recibos")));
    EXPECT_TRUE(editado.isEmpty());

    // Cancelled after the first receipt: nothing is shown.
    dialogos.limpar();
    // Contract 43 is made active again so that the run gets past the check on the receipts and
    // reaches the cancellation.
    banco.executar(QStringLiteral("UPDATE LOCACOES SET LO_EXCLUIDA = 'N' WHERE LO_CODIGO = 43"));
    EXPECT_EQ(gerar(2), ExecucaoGeracao::Resultado::Cancelada);
    EXPECT_TRUE(editado.isEmpty());
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Processo encerrado.")});
}

// Whichever kind of person the owner and the tenant are, and whether the
// contract has no guarantor, a person or a company, a spouse or
// representative placeholder the chains did not fill is emptied after them:
// no placeholder of the help tab («#conjfia#» among them) is left in any part
// of the document.
TEST_F(GeradorDebitos, NenhumMarcadorDaAjudaFicaNoContratoOuNoDebito)
{
    RegistrarGeradoresLocacao();
    recibo(1, 42, "1.500,00");
    item(1, "Aluguel", "1.500,00", "1.500,00");
    struct Caso
    {
        const char *dono;
        const char *locatario;
        QList<int> fiadores; // the married person, the single person, the company
    };
    // The first four cases cross both kinds of owner and tenant with all three guarantors. The
    // last three have no guarantor, only the single person, and only the company.
    const Caso casos[] = {
        {"F", "F", {300, 301, 302}}, {"F", "J", {300, 301, 302}}, {"J", "F", {300, 301, 302}},
        {"J", "J", {300, 301, 302}}, {"F", "F", {}},              {"F", "J", {301}},
        {"J", "J", {302}},
    };
    for (const char *tipo : {"L", "D"})
        for (const Caso &c : casos) {
            QStringList codigos;
            for (int f : c.fiadores)
                codigos << QString::number(f);
            SCOPED_TRACE(std::string(tipo) + " proprietário " + c.dono + ", locatário " + c.locatario + ", fiadores "
                         + codigos.join(u',').toStdString());
            banco.executar(QStringLiteral("UPDATE CLIENTES SET CL_TIPOPESSOA = '%1' WHERE CL_CODIGO = 100").arg(QLatin1String(c.dono)));
            banco.executar(QStringLiteral("UPDATE CLIENTES SET CL_TIPOPESSOA = '%1' WHERE CL_CODIGO = 200").arg(QLatin1String(c.locatario)));
            // The guarantors are replaced for each case; otherwise those of earlier cases would
            // remain on the contract.
            banco.executar(QStringLiteral("DELETE FROM FIADLOC WHERE FL_LOCACAO = 42"));
            for (int f : c.fiadores)
                banco.executar(QStringLiteral("INSERT INTO FIADLOC (FL_LOCACAO, FL_FIADOR, FL_DESCRICAOGARANTIA) "
                                              "VALUES (42, %1, 'garantia')").arg(f));
            // Through string_view the characters are compared; comparing the two pointers would
            // compare addresses.
            const QString aba = tipo == std::string_view("L") ? QStringLiteral("Locações") : QStringLiteral("Débitos");
            QString xml;
            if (aba == u"Locações") {
                geracao_documento_teste::Geracao geracao(banco);
                geracao.modelo(geracao_documento_teste::ModeloDaAba(aba));
                geracao.gerar(QStringLiteral("L"), QStringLiteral("LO_CODIGO = 42"));
                xml = geracao.partesXml;
            } else {
                QString corpo;
                // The body is XML, so characters such as & and < in a line must be escaped. The
                // file replaces the template that SetUp wrote.
                for (const QString &linha : geracao_documento_teste::ModeloDaAba(aba))
                    corpo += leitura_docx::Paragrafo(linha.toHtmlEscaped());
                leitura_docx::PacoteDocx{corpo, {}, {}, {}, {}}.Gravar(dados.arquivoModelo);
                ASSERT_EQ(gerar(), ExecucaoGeracao::Resultado::Concluida);
                xml = partesXml;
            }
            // Empty text contains no placeholder, so without this check the next one would pass
            // with no document at all.
            ASSERT_FALSE(xml.isEmpty());
            EXPECT_EQ(geracao_documento_teste::MarcadoresRestantes(aba, xml), QStringList());
        }
}

} // namespace teste_geradordebitos
