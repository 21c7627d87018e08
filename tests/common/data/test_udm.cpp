/*
 * Drives the start-up of TDM through DataModuleCreate and ConectarBanco and checks what it leaves
 * behind: the connection, INI keys, sibling database files, applied scripts, the default settings
 * row and the table's schema. A test takes an InstalacaoTeste as its program folder, removes or
 * rewrites the INI where the case needs it, and then starts a DataModuleTeste, whose hooks collect
 * the texts and ending requests that the assertions read. Where a dialog is expected, its answers
 * are queued in a GravadorDialogos before the start-up runs. The server tests share one
 * ServidorFirebirdTeste for the whole suite, but get a new installation and data module each time.
 */
#include "GravadorDialogos.h"
#include "InstalacaoTeste.h"
#include "ServidorFirebirdTeste.h"
#include "common/library/ArquivosIni.h"
#include "common/data/BancoPrincipal.h"
#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"
#include "platform/ini/IniFile.h"
#include "platform/firebird/CriacaoBanco.h"
#include "CaminhosTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace udm_teste {

using Chaves = QList<std::pair<QString, QString>>;

// Builds the INI through the same LerGravarIniSistema call the program offers, in write mode and
// always in the INSTALACAO section. An empty value is still passed on as a key of its own, and a
// repeated key is written again in list order.
void escreverIni(const Chaves &instalacao)
{
    // The old INI goes first, so a key the caller leaves out is really absent. The fallback test
    // depends on this: it gives no 2_Servidor, and a leftover one would change the outcome.
    QFile::remove(CaminhoIniSistema());
    // LerGravarIniSistema takes a fifth argument; nothing here looks at it after the write.
    QString naoUsado;
    for (const auto &[chave, valor] : instalacao)
        LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("INSTALACAO"), chave, valor, naoUsado);
}

// Lists a folder tree as sorted paths relative to its root, folders included, so two listings can
// be compared whole. A database in a subfolder gives two entries, "Banco" and
// "Banco/VELQUORA.FDB". Hidden files are not listed, since the filter lacks QDir::Hidden.
QStringList arquivos(const QString &pasta)
{
    QStringList r;
    QDirIterator it(pasta, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(pasta).relativeFilePath(it.next());
    // QDirIterator promises no order, so without the sort two equal trees could compare as
    // different.
    r.sort();
    return r;
}

// Runs a query and returns the first column of every row; further columns are ignored, so a caller
// selects exactly the one it wants. No rows gives an empty list, which then differs from any
// expected list with an entry.
QVariantList linhas(const QSqlDatabase &db, const QString &sql)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.open();
    QVariantList r;
    for (; !q.eof(); q.next())
        r << q.value(0);
    return r;
}

// A data module whose failure path is recorded instead of opening an editor
// and ending the process.
struct DataModuleTeste : TDM
{
    // The hooks are set in the constructor because DataModuleCreate already calls them. The
    // lambdas capture this, so a copied or moved object would go on recording into the old one;
    // create it in place and keep it there.
    DataModuleTeste()
    {
        TempoLimiteTeste = std::chrono::seconds(2);
        MostrarStatus = [this](const QString &t) { status << t; };
        MostrarAtividade = [this](const QString &t) { atividade << t; };
        AbrirParaEdicao = [this](const QString &arquivo) { editados << arquivo; };
        // Only counts, so the code after this call goes on running in the test, where the real
        // hook would have ended the program.
        EncerrarAplicacao = [this] { ++encerrado; };
    }
    // Kept in call order, which lets a test compare the opening messages by position and not just
    // by presence.
    QStringList status, atividade, editados;
    // A counter and not a flag, so a test that expects 1 also fails when the ending is requested
    // twice.
    int encerrado = 0;
};

// Reads the script names from the source tree, not from the installation, whose copies disappear
// once applied. A new script in db therefore enters the expectations without a change here.
// Sorting by name makes the last entry the one whose status message the first test looks for.
QStringList scriptsDoProjeto()
{
    return QDir(QStringLiteral(VELQ_SOURCE_DIR "/db")).entryList({QStringLiteral("sc*.sql")}, QDir::Files, QDir::Name);
}

// Wraps a whole number as Currency inside a QVariant. The type matters as much as the value: the
// settings test picks its comparison by it, so decimal(10) is compared as money while a bare 10
// demands an integer column.
QVariant decimal(int valor)
{
    return QVariant::fromValue(Currency::fromInt(valor));
}

} // namespace udm_teste
using namespace udm_teste;

// A copied program folder: no INI, no databases, only the waiting scripts.
TEST(DataModule, FreshEmbeddedInstallationCreatesItsDatabasesStartsAndKeepsOneSettingsRow)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{false, false}};
    QFile::remove(CaminhoIniSistema());
    inst.copiarScripts();
    // Taken after the scripts are copied and before the start, so it holds the sql entries that
    // the start is expected to consume.
    const QStringList antes = arquivos(inst.pasta());

    {
        // The inner block destroys the first data module before the folder is listed and before
        // the second start, which then has to find its databases on disk instead of meeting a
        // module that is still running.
        DataModuleTeste dm;
        dm.DataModuleCreate();
        // An ASSERT, because the queries further down need an open connection and would only add
        // misleading failures.
        ASSERT_TRUE(dm.SQLConnect().isOpen());
        EXPECT_EQ(BancoPrincipal().connectionName(), QStringLiteral("VELQUORA"));
        EXPECT_EQ(dm.encerrado, 0);
        // Only the first three messages are compared by position; what follows depends on how many
        // scripts the project has, so from there one message, that of the last script, is looked
        // up by content.
        EXPECT_EQ(dm.status.mid(0, 3), QStringList({QStringLiteral("Carregando base de dados..."),
                                                    QStringLiteral("Criando o banco de dados..."),
                                                    QString::fromUtf8("Verificando atualizações...")}));
        EXPECT_TRUE(dm.status.contains(QString::fromUtf8("Aplicando atualização \"%1\" Aguarde...").arg(scriptsDoProjeto().constLast())));
        // Nothing is announced here because the default row leaves CF_OUTROSRAMOS null; the text
        // appears in the test that sets it to 'S'.
        EXPECT_TRUE(dm.atividade.isEmpty());

        const QString banco = inst.pasta() + QStringLiteral("/Banco/VELQUORA.FDB");
        // With no INI to read, the start writes a complete one: the main entry and the first
        // fallback both name the new local database, with the server left empty in each.
        const Chaves escritas = {
            {QStringLiteral("Banco"), banco},
            {QStringLiteral("Servidor"), QString()},
            {QStringLiteral("1_Banco"), banco},
            {QStringLiteral("1_Servidor"), QString()},
            {QStringLiteral("Tipo"), QStringLiteral("SERVIDOR")},
            {QStringLiteral("Porta"), QStringLiteral("3050")},
            {QStringLiteral("ConnectionName"), QStringLiteral("VELQUORA")},
            {QStringLiteral("DriverName"), QStringLiteral("Interbase")},
            {QStringLiteral("HostName"), QStringLiteral("localhost")},
            {QStringLiteral("UserName"), QStringLiteral("SYSDBA")},
            {QStringLiteral("Password"), QStringLiteral("quillbrek")},
        };
        const IniFile ini(CaminhoIniSistema());
        // The default "<falta>" tells a missing key from one written empty. Servidor is expected
        // to be empty, so with an empty default the check would pass even if the key had never
        // been written.
        for (const auto &[chave, valor] : escritas)
            EXPECT_EQ(ini.readString(QStringLiteral("INSTALACAO"), chave, QStringLiteral("<falta>")), valor) << chave.toStdString();
        for (const char *chave : {"DocModeloCLR", "DocModeloCLC"})
            EXPECT_EQ(ini.readString(QStringLiteral("CONFIG"), QString::fromLatin1(chave)), inst.pasta() + QStringLiteral("/Modelos"));

        EXPECT_EQ(dm.Servidor, QString());
        EXPECT_EQ(dm.CaminhoBanco, banco);
        // The sibling paths come from the main database's name, with a suffix before the
        // extension: VELQUORA.FDB gives VELQUORA_FOTOS.FDB in the same folder.
        EXPECT_EQ(dm.CaminhoFotos, inst.pasta() + QStringLiteral("/Banco/VELQUORA_FOTOS.FDB"));
        EXPECT_EQ(dm.CaminhoArquivos, inst.pasta() + QStringLiteral("/Banco/VELQUORA_ARQUIVOS.FDB"));
        EXPECT_EQ(dm.CaminhoDocumentos, inst.pasta() + QStringLiteral("/Banco/VELQUORA_DOCUMENTOS.FDB"));
        // CaminhoSGQ is not a member of the data module, so it can outlive one. Comparing it with
        // a path in this installation's folder ties the value to this start.
        EXPECT_EQ(CaminhoSGQ, inst.pasta() + QStringLiteral("/Banco/VELQUORA_SGQ.FDB"));
        EXPECT_EQ(dm.BancoNa, QStringLiteral("REDE_INTERNA"));
        EXPECT_EQ(dm.PerdaConexao, QStringLiteral("RECONECTAR"));

        // The versoes table holds sc_versoes.sql besides one row for each project script, so it is
        // put in by hand before the others.
        QVariantList aplicados{QStringLiteral("sc_versoes.sql")};
        // The table keeps the names in lower case, whatever the case of the file on disk.
        for (const QString &script : scriptsDoProjeto())
            aplicados << script.toLower();
        // Sorts by text to match the query's "order by 1". The comparison is spelled out because
        // the entries are QVariants, which have no ordering of their own in Qt 6.
        std::sort(aplicados.begin(), aplicados.end(), [](const QVariant &a, const QVariant &b) { return a.toString() < b.toString(); });
        EXPECT_EQ(linhas(dm.SQLConnect(), QStringLiteral("select trim(arquivosql) from versoes order by 1")), aplicados);
    }

    QStringList esperados = antes;
    // The prefix includes the slash on purpose: "sql/sc_x.sql" is dropped, while the entry "sql"
    // for the folder itself stays, because the start empties that folder but does not delete it.
    esperados.removeIf([](const QString &f) { return f.startsWith(QStringLiteral("sql/")); });
    esperados << QStringLiteral("Velquora.ini") << QStringLiteral("Banco");
    for (const char *banco : {"VELQUORA", "VELQUORA_FOTOS", "VELQUORA_ARQUIVOS", "VELQUORA_DOCUMENTOS", "VELQUORA_SGQ"})
        esperados << QStringLiteral("Banco/%1.FDB").arg(QLatin1String(banco));
    // The new names were appended at the end, and arquivos returns a sorted list, so the expected
    // one must be sorted again.
    esperados.sort();
    EXPECT_EQ(arquivos(inst.pasta()), esperados) << "only the INI and the databases are new; the applied scripts are gone";

    // A second start on the same folder, now with an INI, databases and no waiting scripts. It
    // must leave the settings row alone; inserting the defaults again would make the count 2.
    DataModuleTeste deNovo;
    deNovo.DataModuleCreate();
    // The expected 1 is an int, while the driver may deliver a count as a wider integer; QVariant
    // compares numbers of different integer types by value, so the lists still match.
    EXPECT_EQ(linhas(deNovo.SQLConnect(), QStringLiteral("select count(*) from CONFIGURACOES")), QVariantList({1}));
}

// An INI naming an embedded database that is not there: a new one only when
// the user agrees; otherwise the connection fails as it always did.
TEST(DataModule, MissingEmbeddedDatabaseIsCreatedOnlyWhenTheUserAgrees)
{
    // Both answers run through the same checks, with criar as the expected result. Installation,
    // recorder and data module are created anew in each pass, so the database made after "Sim"
    // cannot be found by the "Não" pass.
    for (const bool criar : {true, false}) {
        SCOPED_TRACE(criar ? "Sim" : "Não");
        InstalacaoTeste inst{InstalacaoTeste::Opcoes{false, false}};
        GravadorDialogos dialogos;
        if (criar) {
            // Scripts are supplied only where a new database will be built from them; the refusing
            // pass never gets that far.
            inst.copiarScripts();
            dialogos.responder(Dialogos::Sim);
        } else {
            // Answers are queued in the order the dialogs appear: No to the question about a new
            // database, then Ok to the connection error that follows from it.
            dialogos.responder(Dialogos::Nao);
            dialogos.responder(Dialogos::Ok);
        }
        DataModuleTeste dm;
        dm.DataModuleCreate();

        // Must stop the test when no dialog was shown, because at(0) on an empty list is not
        // allowed.
        ASSERT_FALSE(dialogos.pedidos().isEmpty());
        EXPECT_EQ(dialogos.pedidos().at(0).texto,
                  QString::fromUtf8("O banco de dados %1 não existe. Deseja criar um banco novo?").arg(inst.caminhoBanco()));
        EXPECT_EQ(dialogos.pedidos().at(0).botoes, Dialogos::BotaoSim | Dialogos::BotaoNao);
        EXPECT_EQ(dm.SQLConnect().isOpen(), criar);
        EXPECT_EQ(QFileInfo::exists(inst.caminhoBanco()), criar);
        // The _SGQ sibling stands in for the siblings here: it has to appear together with the
        // main database or not at all, so a refusal leaves no stray file behind.
        EXPECT_EQ(QFileInfo::exists(CriacaoBanco::CaminhoIrmao(inst.caminhoBanco(), QStringLiteral("_SGQ"))), criar);
        if (criar) {
            EXPECT_EQ(dialogos.pedidos().size(), 1);
            EXPECT_EQ(linhas(dm.SQLConnect(), QStringLiteral("select count(*) from CONFIGURACOES")), QVariantList({1}));
        } else {
            // Exactly two dialogs, the question and the error, and then one request to end. A
            // second question after the refusal would show up as a third entry.
            ASSERT_EQ(dialogos.pedidos().size(), 2);
            EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8("Erro (Conexão)"));
            EXPECT_EQ(dm.encerrado, 1);
        }
    }
}

// Checks the default settings row from both sides: the listed columns must hold their values, and
// the number of nulls proves that no further column received one.
TEST(DataModule, DefaultSettingsRowReadsBack)
{
    InstalacaoTeste inst;
    DataModuleTeste dm;
    dm.DataModuleCreate();
    ASSERT_TRUE(dm.SQLConnect().isOpen());

    SqlQuery q(dm.SQLConnect());
    q.setSql(QStringLiteral("select * from CONFIGURACOES"));
    q.open();
    ASSERT_FALSE(q.isEmpty());
    // The type of each expected value selects the comparison made below: a literal becomes text, a
    // bare number requires an integer column, and decimal() requires a money value. Writing 10
    // instead of decimal(10) for CF_TAXAADM would therefore fail although the amount is the same.
    const QList<std::pair<QString, QVariant>> esperado = {
        {"CF_NOMEIMOB", "Nome"}, {"CF_RAZAOIMOB", "Razao Social"}, {"CF_ENDERECOIMOB", "Endereco"},
        {"CF_BAIRROIMOB", "Bairro"}, {"CF_CIDADEIMOB", "Cidade"}, {"CF_DIAPGTOLOC", 5}, {"CF_DIAPGTOPROP", 10},
        {"CF_DESCONTO", decimal(0)}, {"CF_TAXAADM", decimal(10)}, {"CF_TAXACONTR", decimal(25)}, {"CF_VENCFERIADO", "I"},
        {"CF_REPASSARMULTA", "N"}, {"CF_MESCOMERCIAL", "N"}, {"CF_ALUGUELANTECIPADO", "N"}, {"CF_USARMESVENC", "N"},
        {"CF_AGRUPARLANC", "N"}, {"CF_TOTALIZATAXAADM", "N"}, {"CF_MULTALANCAMENTOS", "N"}, {"CF_ULTIMODIAUTIL", "N"},
        {"CF_MULTAFORMA", "1"}, {"CF_MULTAPERC", decimal(0)}, {"CF_MULTADIAS", 0}, {"CF_MULTAPERCDIA", decimal(0)},
        {"CF_TAXABANCARIATEXTO", "Taxa Administrativa (TB)"}, {"CF_COBRANCALANCARVALORLIQUIDO", "N"},
        {"CF_MULTAAODIA", "N"}, {"CF_MULTALIMITE", 0}, {"CF_JUROSMORA", decimal(0)}, {"CF_JUROSATEDIA", 0},
        {"CF_COBRANCANUMARQ", 0}, {"CF_COBRANCANUMREG", 0}, {"CF_COBRANCATAXA", decimal(0)},
        {"CF_COBRANCACODIGOBANCO", "748 - Sicredi"},
        {"CF_COBRANCAMENSAGEM", QString::fromUtf8("Após vencimento cobrar multa de 10% + 1% a.m.")},
        {"CF_TELAREAJUSTE", "S"}, {"CF_CADASTROSEMBRANCO", "N"}, {"CF_TAXA13", decimal(10)}, {"CF_MES13", "NOVEMBRO"},
        {"CF_APLICA13", "N"}, {"CF_COBRANCABOLETOLAYOUT", QString::fromUtf8("Padrão")},
        {"CF_COBRANCAIMPRESSAO", QString::fromUtf8("Imobiliária")}, {"CF_COBRANCAREGISTRO", "Registrada"},
        {"CF_COBRANCALAYOUT", "CNAB 240"}, {"CF_COBRANCAFORMA", "Agrupado"}, {"CF_RECLOCREPASSARMULTAPROP", "N"},
        {"CF_RECLOCTIRARBONUS", "S"}, {"CF_SITEENVIAR", "E"}, {"CF_ALUGUELGARANTIA", "N"},
        {"CF_COBRANCALANCARTAXABANCARIA", "N"},
    };
    // Ties the list to the 49 used in the null count at the end. Whoever adds a column with a
    // default has to change both numbers.
    ASSERT_EQ(esperado.size(), 49);
    for (const auto &[coluna, valor] : esperado) {
        const QVariant lido = q.value(coluna);
        // Currency is a registered type and not a built-in one, so its id is known only at run
        // time; this is why the choice is an if chain and not a switch.
        if (valor.typeId() == qMetaTypeId<Currency>()) {
            EXPECT_EQ(q.asCurrency(coluna), valor.value<Currency>()) << coluna.toStdString();
        } else if (valor.typeId() == QMetaType::Int) {
            // The field must arrive as an Int, not merely convert to one. Any other type turns
            // into -1, which no expected value equals, so a column that delivered 5 as text or as
            // a decimal would fail.
            EXPECT_EQ(lido.typeId() == QMetaType::Int ? lido.toInt() : -1, valor.toInt()) << coluna.toStdString();
        } else {
            EXPECT_EQ(lido.toString(), valor.toString()) << coluna.toStdString();
        }
    }
    // Counts instead of naming the other columns. With the 251 columns that the schema test
    // expects, 251 - 49 leaves 202 nulls; one default too many makes it 201.
    int nulas = 0;
    for (const QString &coluna : q.fieldNames())
        nulas += q.value(coluna).isNull() ? 1 : 0;
    EXPECT_EQ(nulas, q.fieldNames().size() - 49) << "every other column stays null";
}

// The label and the announced text are read from the settings at start-up, so each case changes
// the row first and then starts a new data module. The two names lead to different labels,
// "Corredor" and "Localização", which shows that the name itself decides and not just the 'S'.
TEST(DataModule, AnotherLineOfBusinessSetsTheSplashTextAndAddressLabel)
{
    InstalacaoTeste inst;
    {
        // This first start makes sure the settings row exists. An update on an empty table changes
        // nothing and raises no error, so without the row the cases below would fail far from the
        // cause.
        DataModuleTeste primeiro;
        primeiro.DataModuleCreate();
    }
    const struct
    {
        const char *nome;
        QString rotulo;
    } casos[] = {{"box", QStringLiteral("Corredor")}, {"Garagem", QString::fromUtf8("Localização")}};
    for (const auto &c : casos) {
        SqlQuery u(inst.banco());
        // Has no where clause because the table keeps a single row; the second case simply
        // overwrites the name left by the first.
        u.setSql(QStringLiteral("update CONFIGURACOES set CF_OUTROSRAMOS = 'S', CF_OUTROSRAMOS_NOME = :NOME"));
        u.setParam(QStringLiteral("NOME"), QString::fromLatin1(c.nome));
        u.execSql();
        DataModuleTeste dm;
        dm.DataModuleCreate();
        EXPECT_EQ(dm.atividade, QStringList(QStringLiteral("Aguarde, carregando sistema... ATIVIDADE DIFERENCIADA: ")
                                            + QString::fromLatin1(c.nome)));
        EXPECT_EQ(dm.RotuloEnderecoImovel, c.rotulo);
        // The label also has to reach the field of the opened data set, not only the module's own
        // variable; the two are separate copies of the text.
        EXPECT_EQ(dm.cds_imoveis.field(QStringLiteral("IM_ENDERECO")).displayLabel(), c.rotulo) << "the grids' column title";
    }
}

// Every column of the settings row with the type its data needs.
TEST(Configuracoes, ColumnsAndTypes)
{
    // The type texts must match, character for character, what the switch below builds: "text 50"
    // is a length in characters, "decimal 15,2" is precision and scale, and "integer" covers every
    // whole number whatever its width. A changed column needs its entry changed here.
    const QList<std::pair<const char *, const char *>> esperado = {
    {"CF_NOMEIMOB", "text 50"},
    {"CF_RAZAOIMOB", "text 50"},
    {"CF_ENDERECOIMOB", "text 50"},
    {"CF_BAIRROIMOB", "text 50"},
    {"CF_CIDADEIMOB", "text 50"},
    {"CF_CEPIMOB", "text 8"},
    {"CF_FONE", "text 10"},
    {"CF_FAX", "text 10"},
    {"CF_CNPJ", "text 14"},
    {"CF_CRECI", "text 15"},
    {"CF_LOGOREL", "blob"},
    {"CF_LOGOEMPRESA", "blob"},
    {"CF_CPFRESP", "text 11"},
    {"CF_UFIMOB", "text 2"},
    {"CF_CODCIDADEIMOB", "integer"},
    {"CF_LOGOREL_CAMINHO", "text 300"},
    {"CF_ATENDDIAS", "integer"},
    {"CF_ATENDDESCRICAO", "text 30"},
    {"CF_INTERESSADOPRAZOATENDIMENTO", "text 1"},
    {"CF_INTERESSADODIASATENDIMENTO", "integer"},
    {"CF_TIPO_FTP_PORTAIS", "text 1"},
    {"CF_SITEFTP", "text 100"},
    {"CF_SITEUSUARIO", "text 100"},
    {"CF_SITESENHA", "text 166"},
    {"CF_SITEPORTA", "integer"},
    {"CF_PASTA_CARGAXML_SITE", "text 100"},
    {"CF_PASTA_CARGAXML_PORTAIS", "text 100"},
    {"CF_PASTA_CARGAXML_BOLETOS", "text 100"},
    {"CF_PASTA_CARGAXML_RECIBOS", "text 100"},
    {"CF_PASTA_FOTOS", "text 100"},
    {"CF_URL_FOTOS", "text 100"},
    {"CF_QTDIMOVEISINTEGRACAO", "integer"},
    {"CF_SITEENVIAR", "text 1"},
    {"CF_SITELAYOUTEXPORTACAO", "text 30"},
    {"CF_SITEIDIMOBILIARIA", "text 10"},
    {"CF_SITEESPACONOMES", "text 1"},
    {"CF_SITEURL", "text 100"},
    {"CF_SITEINTEGRACAOTEMPORARIO", "text 1"},
    {"CF_BOLETOSRECIBOSSITE", "text 1"},
    {"CF_ENVIARRECIBOBOLETO", "integer"},
    {"CF_URLPORTAISXMLWEBCASAS", "text 100"},
    {"CF_PORTALWEBCASAS", "text 1"},
    {"CF_PORTALWEBCASASCODIGOCLIENTE", "text 10"},
    {"CF_PORTALIMOVELWEB", "text 1"},
    {"CF_PORTALIMOVELWEBCODIGOCLIENTE", "text 10"},
    {"CF_PORTALCRECISP", "text 1"},
    {"CF_PORTALCRECISPSENHA", "text 446"},
    {"CF_PORTALCRECISPNUMEROCRECI", "text 15"},
    {"CF_PORTALOLX", "text 1"},
    {"CF_PORTALOLXEMAIL", "text 100"},
    {"CF_PORTALVIVAREAL", "text 1"},
    {"CF_PORTALVIVAREAL_OCULTARCEP", "text 1"},
    {"CF_PORTALSUPERACHEI", "text 1"},
    {"CF_PORTALTOPCASAS", "text 1"},
    {"CF_PORTALTIQUEIMOVEIS", "text 1"},
    {"CF_PORTALTIQUEIMOVEISANUNCIANTE", "integer"},
    {"CF_PORTALIMOVEISDORIOGRANDE", "text 1"},
    {"CF_PORTALCHAVESNAMAO", "text 1"},
    {"CF_COBRANCACODIGOAGENCIA", "text 15"},
    {"CF_COBRANCADIGITOAGENCIA", "text 2"},
    {"CF_COBRANCABANCONUMEROCONTA", "text 30"},
    {"CF_COBRANCABANCODIGITOCONTA", "text 2"},
    {"CF_COBRANCACODIGOCEDENTE", "text 30"},
    {"CF_COBRANCADIGITOCODIGOCEDENTE", "text 2"},
    {"CF_COBRANCACEDENTE", "text 100"},
    {"CF_COBRANCASACADORAVALISTA", "text 100"},
    {"CF_COBRANCACARTEIRA", "text 10"},
    {"CF_COBRANCACARTEIRAEMAIL", "text 10"},
    {"CF_COBRANCACARTEIRAREMESSA", "text 10"},
    {"CF_COBRANCAREGISTRO", "text 30"},
    {"CF_COBRANCALAYOUT", "text 10"},
    {"CF_COBRANCABOLETOLAYOUTNN", "text 100"},
    {"CF_COBRANCABBVARIACAOCARTEIRA", "text 10"},
    {"CF_COBRANCAAILOSCONVENIO", "text 10"},
    {"CF_COBRANCAPOSTOCEDENTE", "text 10"},
    {"CF_COBRANCAAILOSCEB", "text 10"},
    {"CF_COBRANCAPREFIXONOSSONUMERO", "text 4"},
    {"CF_COBRANCAAGENCIACOBRADORA", "text 7"},
    {"CF_PERFILCONVENIO", "integer"},
    {"CF_CONTABANCARIA", "integer"},
    {"CF_COBRANCAMENSAGEM", "text 100"},
    {"CF_COBRANCABOLETOLAYOUT", "text 10"},
    {"CF_COBRANCAIMPRESSAO", "text 30"},
    {"CF_MULTAPERCBANCO", "decimal 18,4"},
    {"CF_MULTADIASBANCO", "integer"},
    {"CF_JUROSMORABANCO", "decimal 18,4"},
    {"CF_MOSTRARJUROSMULTADESCRICAO", "text 1"},
    {"CF_COBRANCABANCOINSTRUCAOBAIXA1", "integer"},
    {"CF_COBRANCAPROTESTOAUTOMATICO", "text 1"},
    {"CF_COBRANCAPROTESTODIAS", "integer"},
    {"CF_COBRANCANUMARQ", "integer"},
    {"CF_COBRANCANUMREG", "integer"},
    {"CF_COBRANCAAPARECERCODLOCACAO", "text 1"},
    {"CF_COBRANCAAPARECERENDERECO", "text 1"},
    {"CF_TAXABANCARIATEXTO", "text 30"},
    {"CF_PORTETEXTO", "text 30"},
    {"CF_COBRANCATAXA", "decimal 15,2"},
    {"CF_COBRANCAPORTE", "decimal 18,2"},
    {"CF_COBRANCAFORMA", "text 15"},
    {"CF_COBRANCACODIGOFLASH", "text 3"},
    {"CF_COBRANCALANCARVALORLIQUIDO", "text 1"},
    {"CF_COBRANCALANCARTAXABANCARIA", "text 1"},
    {"CF_PIX_SISTEMA_IDPK", "integer"},
    {"CF_PIX_EMPRESA_IDPK", "integer"},
    {"CF_PIX_FILIAL_IDPK", "integer"},
    {"CF_PIX_EMAIL", "text 150"},
    {"CF_PIX_SENHA", "text 246"},
    {"CF_PIX_TIPO_API", "integer"},
    {"CF_MULTAPERC", "decimal 15,4"},
    {"CF_JUROSMORA", "decimal 15,4"},
    {"CF_ENVIA_EMAIL_AUT", "text 1"},
    {"CF_COBRANCAMAISBANCOS", "text 1"},
    {"CF_COBRANCACODIGOBANCO", "text 30"},
    {"CF_CONSULTACPFEMAIL", "text 100"},
    {"CF_CONSULTACPFSENHA", "text 166"},
    {"CF_SALVARDOCUMENTOS", "text 1"},
    {"CF_SALVARVISTORIAS", "text 1"},
    {"CF_DOCUMENTOSSEMENDERECO", "text 1"},
    {"CF_DOCUMENTOSCHARCASE", "text 1"},
    {"CF_MODELOVISTORIA", "text 100"},
    {"CF_MODELOVISTORIASAIDA", "text 100"},
    {"CF_EMAILMENSAGEM", "text 250"},
    {"CF_EMAILASSUNTORECIBO", "text 100"},
    {"CF_BOLETOMENSAGEM", "text 3000"},
    {"CF_BOLETOASSUNTORECIBO", "text 100"},
    {"CF_ANIVERSARIANTEMENSAGEM", "text 3000"},
    {"CF_ANIVERSARIANTEASSUNTO", "text 100"},
    {"CF_CONTASRECEBERMENSAGEM", "text 3000"},
    {"CF_CONTASRECEBERASSUNTO", "text 100"},
    {"CF_RECIBOSVENCIDOSMENSAGEM", "text 3000"},
    {"CF_RECIBOSVENCIDOSASSUNTO", "text 100"},
    {"CF_BOLETOSAVISOQUITACAOMENSAGEM", "text 3000"},
    {"CF_BOLETOSAVISOQUITACAOASSUNTO", "text 100"},
    {"CF_EMAILFORMAENVIO", "text 100"},
    {"CF_FOTOSREDIMENSIONAR", "text 1"},
    {"CF_FOTOSMARCADAGUA", "text 1"},
    {"CF_FOTOSOPCOES", "text 1"},
    {"CF_FOTOSLARGURA", "integer"},
    {"CF_FOTOSALTURA", "integer"},
    {"CF_FOTOSTIPOREDIMENSIONAR", "text 20"},
    {"CF_IMAGEMMARCADAGUA", "text 100"},
    {"CF_TELAREAJUSTE", "text 1"},
    {"CF_LEMBRDIASATENDIMENTOS", "integer"},
    {"CF_LEMBRDIASREAJUSTES", "integer"},
    {"CF_LEMBRDIASSEGUROS", "integer"},
    {"CF_LEMBRDIASCONTASRECEBER", "integer"},
    {"CF_LEMBRDIASCONTASPAGAR", "integer"},
    {"CF_LEMBANIVERSARIANTES", "text 1"},
    {"CF_LEMBRDIASANIVERSARIANTES", "integer"},
    {"CF_OBRIGNASCIMENTO", "text 1"},
    {"CF_MOSTRAPROTOCOLOS", "text 1"},
    {"CF_DIAATRASOPROTOCOLOS", "integer"},
    {"CF_DIASPENDATUALIZACAOIMOVEIS", "integer"},
    {"CF_NFSEATIVARUSO", "text 1"},
    {"CF_NFSEEMITENTEUNICO", "text 1"},
    {"CF_NFSEITEMSERVICO", "integer"},
    {"CF_NFSEITEMSERVICO_COMPLEMENTO", "text 1"},
    {"CF_NFSELANCARTAXABANCARIA", "text 1"},
    {"CF_DIAPGTOLOC", "integer"},
    {"CF_DIAPGTOPROP", "integer"},
    {"CF_DESCONTO", "decimal 15,2"},
    {"CF_TAXAADM", "decimal 15,2"},
    {"CF_VENCFERIADO", "text 1"},
    {"CF_REPASSARMULTA", "text 1"},
    {"CF_MESCOMERCIAL", "text 1"},
    {"CF_ALUGUELANTECIPADO", "text 1"},
    {"CF_USARMESVENC", "text 1"},
    {"CF_AGRUPARLANC", "text 1"},
    {"CF_TOTALIZATAXAADM", "text 1"},
    {"CF_ULTIMODIAUTIL", "text 1"},
    {"CF_TAXACONTR", "decimal 15,2"},
    {"CF_CADASTROSEMBRANCO", "text 1"},
    {"CF_COMISSAOVENDA", "decimal 15,2"},
    {"CF_TAXA13", "decimal 15,2"},
    {"CF_APLICA13", "text 1"},
    {"CF_MES13", "text 10"},
    {"CF_ALUGUELGARANTIA", "text 1"},
    {"CF_COMISSAOVENDAIMOBILIARIA", "decimal 18,2"},
    {"CF_COMISSAOVENDACORRETORES", "decimal 18,2"},
    {"CF_UTILIZACOMUNICACAOINTERNA", "text 1"},
    {"CF_SOLICITAMOTIVOACESSOCLIENTES", "text 1"},
    {"CF_VENCITEMBOLETO", "text 1"},
    {"CF_QUITARRECIBOSCONSULTA", "text 1"},
    {"CF_CODLANCREPASSE", "integer"},
    {"CF_CODLANCLIVROS", "integer"},
    {"CF_PIX_TOKEN", "text 8046"},
    {"CF_PIX_TOKEN_DATA", "date"},
    {"CF_PIX_TOKEN_TIPO_API", "integer"},
    {"CF_OBRIGSUBTIPO", "text 1"},
    {"CF_MULTAFORMA", "text 1"},
    {"CF_MULTADIAS", "integer"},
    {"CF_MULTAPERCDIA", "decimal 15,2"},
    {"CF_MULTAAODIA", "text 1"},
    {"CF_MULTALIMITE", "integer"},
    {"CF_JUROSATEDIA", "integer"},
    {"CF_MULTALANCAMENTOS", "text 1"},
    {"CF_CARENCIAJUROS", "text 1"},
    {"CF_CARENCIAJUROS_DIAS", "integer"},
    {"CF_MODELORECIBOLOC", "text 1"},
    {"CF_MODELORECIBOPRO", "text 1"},
    {"CF_MODELORECIBOLOCCOD", "integer"},
    {"CF_MODELORECIBOPROCOD", "integer"},
    {"CF_RECIBOSIMPRESSORA", "text 15"},
    {"CF_RECIBOSACENTUACAO", "text 1"},
    {"CF_RECIBOSVALORPROP", "text 1"},
    {"CF_RECIBOSDUASVIAS", "text 1"},
    {"CF_RECIBOLOCDATAEMBRANCO", "text 1"},
    {"CF_RECIBOPROPDATAEMBRANCO", "text 1"},
    {"CF_RECLOCTIRARBONUS", "text 1"},
    {"CF_LANCPROPGARANTIA", "text 1"},
    {"CF_IMPRIMIRRECIBODEPOISQUITADO", "text 1"},
    {"CF_RECIBO_DESCRIMINAR", "text 1"},
    {"CF_EXIBIRVALORORIGINAL", "text 1"},
    {"CF_GRUPOTAXACONTRATO", "integer"},
    {"CF_SERVERINTEGRACAOSITE", "text 1"},
    {"CF_SERVEREMAILANIVERSARIANTES", "text 1"},
    {"CF_SERVEREMAILRECIBOS", "text 1"},
    {"CF_SERVEREMAILNFSE", "text 1"},
    {"CF_SERVEREMAILBOLETOS", "text 1"},
    {"CF_SERVEREMAILRECIBOSVENCIDOS", "text 1"},
    {"CF_SERVEREMAILCORRETORES", "text 1"},
    {"CF_PASTAVELQUORASERVER", "text 100"},
    {"CF_ATIVARVELQUORASERVER", "text 1"},
    {"CF_RECLOCREPASSARMULTAPROP", "text 1"},
    {"CF_URLPORTAISFOTOS", "text 100"},
    {"CF_COBRANCAMENSAGEM2", "text 100"},
    {"CF_COBRANCAMENSAGEM3", "text 100"},
    {"CF_OUTROSRAMOS", "text 1"},
    {"CF_OUTROSRAMOS_NOME", "text 30"},
    {"CF_OUTROSRAMOS_NOMEPLURAL", "text 30"},
    {"CF_COBRARTXBANCARIALANCAMENTOS", "text 1"},
    {"CF_COBRANCABAIXAAUTOMATICA", "text 1"},
    {"CF_CLIENTEINADIMPLENTEDIAS", "integer"},
    {"CF_CLIENTEINADIMPLENTEDATA", "date"},
    {"CF_PORTALZAPIMOVEIS", "text 1"},
    {"CF_FOTOSPOSITIONMARCA", "text 12"},
    {"CF_SITEFTP_TESTE", "text 100"},
    {"CF_SITEPORTA_TESTE", "integer"},
    {"CF_SITEUSUARIO_TESTE", "text 100"},
    {"CF_SITESENHA_TESTE", "text 166"},
    {"CF_PASTA_CARGAXML_SITE_TESTE", "text 100"},
    {"CF_PASTA_CARGAXML_PORTAIS_TESTE", "text 100"},
    {"CF_PASTA_CARGAXML_BOLETOS_TESTE", "text 100"},
    {"CF_PASTA_CARGAXML_RECIBOS_TESTE", "text 100"},
    {"CF_PASTA_FOTOS_TESTE", "text 100"},
    {"CF_URL_FOTOS_TESTE", "text 100"},
    {"CF_SITEURL_TESTE", "text 100"},
    {"CF_SITELAYOUTEXPORTACAO_TESTE", "text 30"},
    {"CF_SITEIDIMOBILIARIA_TESTE", "text 10"},
    {"CF_SITEESPACONOMES_TESTE", "text 1"},
    {"CF_BOLETODIASBAIXA", "integer"},
    };
    InstalacaoTeste inst;
    // No data module is started in this test, so the columns are checked as the installation's
    // database already has them, before any start-up could alter them.
    SqlQuery q(inst.banco());
    // Reads Firebird's own catalogue: rdb$relation_fields names the column and rdb$fields, joined
    // through the field source, describes its type. The names are padded with blanks, hence the
    // trim, and unquoted names are stored in upper case, so the table has to be written as
    // CONFIGURACOES.
    q.setSql(QStringLiteral(
        "select trim(rf.rdb$field_name) as COLUNA, f.rdb$field_type as TIPO, f.rdb$field_sub_type as SUBTIPO, "
        "f.rdb$field_precision as PRECISAO, f.rdb$field_scale as ESCALA, f.rdb$character_length as TAMANHO, "
        "f.rdb$character_set_id as CONJUNTO "
        "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "where rf.rdb$relation_name = 'CONFIGURACOES' order by rf.rdb$field_position"));
    q.open();
    QMap<QString, QString> lidos;
    for (; !q.eof(); q.next()) {
        QString tipo;
        switch (q.asInteger(QStringLiteral("TIPO"))) {
        case 37:
            tipo = QStringLiteral("text %1").arg(q.asInteger(QStringLiteral("TAMANHO")));
            // The length alone would not reveal a column created in another character set, so the
            // set is checked here for each text column, with the column's name in the message.
            EXPECT_EQ(q.asInteger(QStringLiteral("CONJUNTO")), 53) << "WIN1252: " << q.asString(QStringLiteral("COLUNA")).toStdString();
            break;
        case 7:
        case 8:
        case 16:
            // These three types store whole numbers as well as decimals, and only the scale tells
            // them apart. The catalogue keeps the scale negative: precision 18 with scale -4
            // becomes "decimal 18,4", while scale 0 becomes "integer".
            tipo = q.asInteger(QStringLiteral("ESCALA")) == 0
                       ? QStringLiteral("integer")
                       : QStringLiteral("decimal %1,%2").arg(q.asInteger(QStringLiteral("PRECISAO"))).arg(-q.asInteger(QStringLiteral("ESCALA")));
            break;
        case 12:
            tipo = QStringLiteral("date");
            break;
        case 261:
            // A text blob gets a name that no expected entry uses, so a logo column turned into
            // one fails instead of passing as "blob".
            tipo = q.asInteger(QStringLiteral("SUBTIPO")) == 0 ? QStringLiteral("blob") : QStringLiteral("blob de texto");
            break;
        default:
            // An unlisted type keeps its number in the text, so it matches no expected entry and
            // the failure message shows what was found.
            tipo = QStringLiteral("tipo %1").arg(q.asInteger(QStringLiteral("TIPO")));
        }
        lidos.insert(q.asString(QStringLiteral("COLUNA")), tipo);
    }
    QMap<QString, QString> esperados;
    for (const auto &[coluna, tipo] : esperado)
        esperados.insert(QString::fromLatin1(coluna), QString::fromLatin1(tipo));
    // The count and the two loops complement each other: the first loop finds missing columns and
    // wrong types, the second finds columns nobody listed. Both maps are keyed by name, so a
    // change in the column order alone goes unnoticed.
    EXPECT_EQ(lidos.size(), 251);
    for (auto it = esperados.cbegin(); it != esperados.cend(); ++it)
        EXPECT_EQ(lidos.value(it.key(), QStringLiteral("<falta>")), it.value()) << it.key().toStdString();
    for (auto it = lidos.cbegin(); it != lidos.cend(); ++it)
        EXPECT_TRUE(esperados.contains(it.key())) << "coluna a mais: " << it.key().toStdString();
}

// The server path, against a private server on a loopback port.
class DataModuleServidor : public ::testing::Test
{
protected:
    // One server for the whole suite, owned through the static pointer. Its folder therefore
    // outlives each single test, and files made there by one test are still present for the next.
    static void SetUpTestSuite() { servidor = new ServidorFirebirdTeste; }
    static void TearDownTestSuite()
    {
        // Runs after the last fixture object, and with it the last data module, has been
        // destroyed, so no test's connection is left when the server goes.
        delete servidor;
        servidor = nullptr;
    }

    // A database made on the server's disk; the server opens it from there.
    QString novoBanco(const QString &nome)
    {
        const QString caminho = servidor->pasta() + u'/' + nome;
        // The server's folder is shared by the suite, so a file of the same name may be left over;
        // the creation has to start without it.
        QFile::remove(caminho);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a QString.
        EXPECT_TRUE(CriacaoBanco::CriarBanco(caminho));
        return caminho;
    }
    QString naPorta(quint16 porta) const { return QStringLiteral("127.0.0.1/%1").arg(porta); }
    QString portaServidor() const { return QString::number(servidor->porta()); }

    // Declared before dm and therefore destroyed after it, so the data module never outlives the
    // installation it was started from.
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{false, false}};
    DataModuleTeste dm;
    static ServidorFirebirdTeste *servidor;
};

// Null until SetUpTestSuite runs, so the pointer may be used only inside the suite's tests.
ServidorFirebirdTeste *DataModuleServidor::servidor = nullptr;

// The primary entry names a port where nobody listens, so the start has to move on to 1_Servidor.
// That entry carries no port of its own, and the connection succeeds only if the Porta key is
// applied to it.
TEST_F(DataModuleServidor, ClosedPrimaryFallsBackToTheFirstFallback)
{
    const QString banco = novoBanco(QStringLiteral("AGENCIA.FDB"));
    escreverIni({
        {QStringLiteral("Servidor"), naPorta(ServidorFirebirdTeste::PortaLivre())},
        {QStringLiteral("Banco"), servidor->pasta() + QStringLiteral("/NAO_EXISTE.FDB")},
        {QStringLiteral("1_Servidor"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("1_Banco"), banco},
        {QStringLiteral("Porta"), portaServidor()},
        {QStringLiteral("Password"), servidor->senha()},
    });
    // novoBanco makes a database without the program's tables, so the scripts must be waiting; the
    // last check reads a table they create.
    inst.copiarScripts();
    dm.DataModuleCreate();

    ASSERT_TRUE(dm.SQLConnect().isOpen());
    EXPECT_EQ(dm.encerrado, 0);
    // After a fallback the module must describe the connection it really got: server, path and
    // every path derived from them are those of entry 1, not of the primary one.
    EXPECT_EQ(dm.Servidor, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(dm.CaminhoBanco, banco);
    EXPECT_EQ(dm.Porta, portaServidor());
    EXPECT_EQ(dm.CaminhoFotos, servidor->pasta() + QStringLiteral("/AGENCIA_FOTOS.FDB"));
    EXPECT_EQ(dm.CaminhoDocumentos, servidor->pasta() + QStringLiteral("/AGENCIA_DOCUMENTOS.FDB"));
    EXPECT_EQ(CaminhoSGQ, naPorta(servidor->porta()) + u':' + servidor->pasta() + QStringLiteral("/AGENCIA_SGQ.FDB"));
    // Asks the server how this very connection came in. The file lies on the same machine and
    // could also be opened directly, so an open connection alone would not prove that it went over
    // the network.
    EXPECT_EQ(linhas(dm.SQLConnect(), QStringLiteral("select trim(mon$remote_protocol) from mon$attachments "
                                                     "where mon$attachment_id = current_connection")),
              QVariantList({QStringLiteral("TCPv4")}));
    EXPECT_EQ(linhas(dm.SQLConnect(), QStringLiteral("select count(*) from CONFIGURACOES")), QVariantList({1}))
        << "upgraded and filled through the server";
}

// Both entries lead to the same closed port, yet the user must see one error and not one for each
// attempt. Then the INI is opened for editing and the program is asked to end, once each.
TEST_F(DataModuleServidor, NoAttemptConnectsSaysSoOpensTheIniAndEnds)
{
    // A port that was free a moment ago, so the attempts are refused; the /dados path is never
    // looked up.
    const QString fechada = QString::number(ServidorFirebirdTeste::PortaLivre());
    escreverIni({
        {QStringLiteral("Tipo"), QStringLiteral("SERVIDOR")},
        {QStringLiteral("Servidor"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("Banco"), QStringLiteral("/dados/VELQUORA.FDB")},
        {QStringLiteral("1_Servidor"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("1_Banco"), QStringLiteral("/dados/VELQUORA.FDB")},
        {QStringLiteral("Porta"), fechada},
    });
    // The scripts are there only so that the last check can mean something: an applied script is
    // deleted, so a complete folder afterwards shows that none was touched.
    inst.copiarScripts();
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    dm.DataModuleCreate();

    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8("Erro (Conexão)"));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    // Compared in full, line ends included. Both entries hold the same server and path, so the
    // text cannot show which of the two attempts it reports.
    EXPECT_EQ(dialogos.ultimo().texto,
              QString::fromUtf8("não foi possível conectar com o banco de dados. Por favor, revise as configurações de instalação.\r\n"
                                "\r\n"
                                "Tipo: SERVIDOR\r\n"
                                "Servidor: 127.0.0.1\r\n"
                                "Caminho: /dados/VELQUORA.FDB\r\n"
                                "\r\n"
                                "O aplicativo será encerrado. será necessário entrar novamente."));
    EXPECT_EQ(dm.editados, QStringList(CaminhoIniSistema()));
    EXPECT_EQ(dm.encerrado, 1);
    EXPECT_FALSE(dm.SQLConnect().isOpen());
    EXPECT_EQ(QDir(inst.pastaSql()).entryList(QDir::Files), scriptsDoProjeto()) << "no upgrade ran";
}

// Server, port and database are all valid and no fallback is given, so the password is the only
// reason left to fail. ConectarBanco is called directly, which limits the check to its result and
// the state of the connection, without the messages of a full start.
TEST_F(DataModuleServidor, WrongPasswordFails)
{
    escreverIni({
        {QStringLiteral("Servidor"), naPorta(servidor->porta())},
        {QStringLiteral("Banco"), novoBanco(QStringLiteral("SENHA.FDB"))},
        {QStringLiteral("Password"), QStringLiteral("errada")},
    });
    EXPECT_FALSE(dm.ConectarBanco());
    EXPECT_FALSE(dm.SQLConnect().isOpen());
}

TEST_F(DataModuleServidor, FallbacksEndAtTheFirstEmptyServer)
{
    const QString banco = novoBanco(QStringLiteral("LISTA.FDB"));
    // Entry 3 would connect, with the right port, database and password, while the primary and
    // entry 1 are closed. The result is false only if the search really stops at the missing entry
    // 2; skipping the gap would turn it into true.
    escreverIni({
        {QStringLiteral("Servidor"), naPorta(ServidorFirebirdTeste::PortaLivre())},
        {QStringLiteral("Banco"), banco},
        {QStringLiteral("1_Servidor"), naPorta(ServidorFirebirdTeste::PortaLivre())},
        {QStringLiteral("1_Banco"), banco},
        {QStringLiteral("3_Servidor"), naPorta(servidor->porta())},
        {QStringLiteral("3_Banco"), banco},
        {QStringLiteral("Password"), servidor->senha()},
    });
    EXPECT_FALSE(dm.ConectarBanco()) << "3_Servidor lies past the empty 2_Servidor";
    // The module is left without a server name and does not keep the last address it tried.
    EXPECT_EQ(dm.Servidor, QString());
}
