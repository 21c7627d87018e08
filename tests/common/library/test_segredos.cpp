// Secrets kept encrypted at rest: the stored form, the key file beside the
// INI and the start-up step that encrypts what older workstations left plain.
#include "InstalacaoTeste.h"
#include "common/library/Segredos.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include "LinhasLog.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace segredos_teste {

// Returns the first column of the first row. No row gives an invalid QVariant, which reads as an
// empty text or 0, so an isEmpty check on the result cannot tell a missing row from a null.
QVariant lerValor(const QSqlDatabase &db, const QString &sql)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

// Values are bound by position, so their order has to follow the parameters in the statement; the
// parameter names play no part.
void executar(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {})
{
    SqlQuery q(db);
    q.setSql(sql);
    for (int i = 0; i < valores.size(); ++i)
        q.setParam(i, valores.at(i));
    q.execSql();
}

// A file that cannot be opened gives the same empty result as an empty file, so callers that need
// the content also check its size or compare it with a known one.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves only this function, not the calling test. The file is closed, and so
// flushed, when f goes out of scope, before the caller reads it.
void gravar(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// The message of the refusal `passo` throws; empty when it throws none.
template <typename F>
QString recusa(F passo)
{
    // Only a key refusal is caught. Another kind of exception passes through and fails the test
    // instead of being taken for a refusal.
    try {
        passo();
    } catch (const Segredos::ErroChave &erro) {
        return erro.mensagem();
    }
    return {};
}

// A plain text of `n` characters, accents and a three-byte character included.
QString textoDe(int n)
{
    // Every character here is a single UTF-16 unit, so cutting at any length cannot split one,
    // although the UTF-8 form is longer than the character count.
    const QString base = QString::fromUtf8("Çãé€ senha ü");
    QString t;
    while (t.size() < n)
        t += base;
    return t.left(n);
}

} // namespace segredos_teste
using namespace segredos_teste;

TEST(Segredos, RoundTripEveryLengthWithAFreshNonceEachTime)
{
    // These checks need no database: the installation supplies the folder, the INI and a key.
    InstalacaoTeste inst({.criarBanco = false});
    for (const QString &claro : {QStringLiteral("a"), QStringLiteral("senha123"), textoDe(30), textoDe(2000)}) {
        const QString um = Segredos::Cifrar(claro);
        const QString outro = Segredos::Cifrar(claro);
        EXPECT_TRUE(Segredos::EstaCifrado(um));
        EXPECT_NE(um, outro) << "a nonce of its own per value";
        // A text of a letter or two can occur in any base64 text by chance.
        if (claro.size() >= 8) {
            EXPECT_FALSE(um.contains(claro.left(8)));
        }
        // The bound is computed from the number of characters alone, so it has to leave room for
        // accents and the euro sign, which take two and three bytes in UTF-8.
        EXPECT_LE(um.size(), Segredos::TamanhoGuardado(int(claro.size()))) << "fits the widened column";
        EXPECT_EQ(Segredos::Decifrar(um), claro);
        EXPECT_EQ(Segredos::Decifrar(outro), claro);
    }
    EXPECT_EQ(Segredos::Cifrar(QString()), QString()) << "empty stays empty";
    EXPECT_EQ(Segredos::Decifrar(QString()), QString());
    EXPECT_EQ(Segredos::Decifrar(QStringLiteral("plana")), QStringLiteral("plana")) << "an older plain write is read as it is";
}

TEST(Segredos, AnAlteredValueOrAnotherKeyOpensNothing)
{
    InstalacaoTeste inst({.criarBanco = false});
    const QString guardado = Segredos::Cifrar(QStringLiteral("segredo-do-banco"));
    // What follows the prefix is base64 of the nonce, the ciphertext and the tag, in that order.
    const QByteArray dados = QByteArray::fromBase64(guardado.mid(Segredos::Prefixo.size()).toLatin1());
    // One byte changed in the nonce, in the ciphertext and in the tag; a
    // value cut short; a text that is not base64.
    QStringList alterados;
    for (qsizetype posicao : {qsizetype(0), qsizetype(14), dados.size() - 1}) {
        QByteArray b = dados;
        // Flipping the lowest bit always changes the byte, and the result is still well-formed
        // base64. The refusal therefore has to come from the authentication tag, not from the
        // decoding.
        b[posicao] = char(b.at(posicao) ^ 0x01);
        alterados << Segredos::Prefixo + QString::fromLatin1(b.toBase64());
    }
    // Eight base64 characters hold at most six bytes, taken off the end. The prefix alone marks a
    // value as encrypted with no data behind it, and it has to be refused rather than read as
    // empty.
    alterados << guardado.left(guardado.size() - 8) << Segredos::Prefixo + QStringLiteral("não*é*base64") << Segredos::Prefixo;
    for (const QString &alterado : alterados) {
        const QString motivo = recusa([&] { Segredos::Decifrar(alterado); });
        EXPECT_FALSE(motivo.isEmpty()) << alterado.toStdString();
        // The secret starts with this word, so finding it in the message would mean that the
        // decrypted text had leaked. A message may not use the word for another purpose either.
        EXPECT_FALSE(motivo.contains(QStringLiteral("segredo"))) << "no secret in a message";
    }

    const QString arquivo = Segredos::CaminhoChave();
    const QByteArray chave = conteudo(arquivo);
    // The old file has to go first, because CriarChave does not replace an existing key.
    ASSERT_TRUE(QFile::remove(arquivo));
    ASSERT_TRUE(Segredos::CriarChave());
    EXPECT_NE(conteudo(arquivo), chave);
    const QString outra = recusa([&] { Segredos::Decifrar(guardado); });
    EXPECT_TRUE(outra.contains(arquivo)) << outra.toStdString();
}

TEST(Segredos, TheKeyFileIsOwnerOnlyAndNeverReplaced)
{
    InstalacaoTeste inst({.criarBanco = false});
    const QString arquivo = inst.caminho(QStringLiteral("Velquora.chave"));
    EXPECT_EQ(Segredos::CaminhoChave(), arquivo) << "beside Velquora.ini";
    const QByteArray chave = conteudo(arquivo);
    EXPECT_EQ(chave.size(), 32);
    // Qt reports the rights of the owner and of the current user separately, so both pairs are
    // masked out. What remains would be rights for the group, for others or to execute, and there
    // must be none.
    EXPECT_EQ(QFile::permissions(arquivo) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadOwner | QFileDevice::WriteOwner),
              QFileDevice::Permissions());
    // False means that a key was already there; the content check below shows that it was left as
    // it was.
    EXPECT_FALSE(Segredos::CriarChave());
    EXPECT_EQ(conteudo(arquivo), chave);
    // The pattern and the Hidden flag also catch a temporary file whose name extends that of the
    // key.
    EXPECT_EQ(QDir(inst.pasta()).entryList({QStringLiteral("Velquora.chave*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Velquora.chave")})
        << "nothing half-written left behind";

    // The value has to be encrypted while the key still exists. Afterwards both directions refuse
    // with the same text, and Cifrar does not quietly make a new key.
    const QString guardado = Segredos::Cifrar(QStringLiteral("x"));
    ASSERT_TRUE(QFile::remove(arquivo));
    const QString esperado = QString::fromUtf8("Esta estação não tem o arquivo de chave \"%1\", que abre as senhas guardadas no banco. "
                                               "Copie-o, com o Velquora.ini, da estação onde elas foram gravadas.")
                                 .arg(arquivo);
    EXPECT_EQ(recusa([&] { Segredos::Decifrar(guardado); }), esperado);
    EXPECT_EQ(recusa([&] { Segredos::Cifrar(QStringLiteral("nova")); }), esperado) << "nothing stored without the key";
}

namespace segredos_teste {

// Table and column names cannot be bound as parameters, so they are pasted into the SQL text. The
// old size is counted in characters.
struct Coluna
{
    const char *tabela;
    const char *coluna;
    int tamanhoAntigo;
};

// guardados() returns its values in this order, and the tests match them to the columns by index.
// A column that becomes encrypted needs a row here, otherwise these tests do not cover it.
const Coluna Colunas[] = {
    {"CONFIGURACOES", "CF_SITESENHA", 30},
    {"CONFIGURACOES", "CF_SITESENHA_TESTE", 30},
    {"CONFIGURACOES", "CF_PORTALCRECISPSENHA", 100},
    {"CONFIGURACOES", "CF_PIX_SENHA", 50},
    {"CONFIGURACOES", "CF_PIX_TOKEN", 2000},
    {"CONFIGURACOES", "CF_CONSULTACPFSENHA", 30},
    {"CONFIGURACOES_COBRANCA", "CC_PIX_SENHA", 50},
    {"CONFIGURACOES_COBRANCA", "CC_PIX_TOKEN", 2000},
    {"CONFIGURACOES_COBRANCA", "CC_CONSULTACPFSENHA", 30},
    {"NFSECONFIGURACAO", "NC_CERTIFICADOSENHA", 250},
    {"NFSECONFIGURACAO", "NC_EMAILSENHA", 250},
    {"NFSECONFIGURACAO", "NC_PROXYSENHA", 250},
    {"NFSECONFIGURACAO", "NC_WEBSERVICESENHA", 250},
    {"CONFIGURACOES_EMAIL", "EC_SENHA", 200},
    {"CLIENTES", "CL_SENHASITE", 128},
};

// The value a column's row gets: its old maximum, different per column.
QString valorDe(const Coluna &c)
{
    // The column name in front makes each value different, so a value written to the wrong column
    // shows up. For CF_SITESENHA the name and the dash take 13 of the 30 characters and the filler
    // the other 17.
    return (QString::fromLatin1(c.coluna) + u'-' + textoDe(c.tamanhoAntigo)).left(c.tamanhoAntigo);
}

QString lerColuna(const QSqlDatabase &db, const Coluna &c)
{
    // There is no where clause, so this relies on the table having a single row.
    return lerValor(db, QStringLiteral("select %1 from %2").arg(QString::fromLatin1(c.coluna), QString::fromLatin1(c.tabela))).toString();
}

// One row in each table holding secrets, every secret plain at its old
// maximum length.
class CifraInicio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = inst.banco();
        executar(db, QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO) values (1)"));
        executar(db, QStringLiteral("insert into NFSECONFIGURACAO (NC_AGENCIA) values (1)"));
        executar(db, QStringLiteral("insert into CONFIGURACOES_EMAIL (EC_CODIGO) values (1)"));
        executar(db, QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Ana')"));
        // The schema may already bring a settings row. A second one is not added, because the
        // reads take the first row they get.
        if (lerValor(db, QStringLiteral("select count(*) from CONFIGURACOES")).toInt() == 0)
            executar(db, QStringLiteral("insert into CONFIGURACOES (CF_NOMEIMOB) values ('Nome')"));
        for (const Coluna &c : Colunas)
            executar(db, QStringLiteral("update %1 set %2 = :V").arg(QString::fromLatin1(c.tabela), QString::fromLatin1(c.coluna)),
                     {valorDe(c)});
    }

    // Reads the columns from the database again at each call, so comparing two lists compares the
    // state before and after a step.
    QStringList guardados()
    {
        QStringList r;
        for (const Coluna &c : Colunas)
            r << lerColuna(db, c);
        return r;
    }

    // Declared before db, so it is destroyed after it: the connection handle is released before
    // the installation behind it goes.
    InstalacaoTeste inst;
    QSqlDatabase db;
};

} // namespace segredos_teste

TEST_F(CifraInicio, EncryptsEveryPlainSecretOnceAndReadsItBack)
{
    // Checked before the start: a value cut by the column or already encrypted would make the
    // later comparisons meaningless.
    for (const Coluna &c : Colunas)
        ASSERT_EQ(lerColuna(db, c), valorDe(c)) << c.coluna << ": the plain value fits before";
    Segredos::CifrarGuardados(db);
    // The first encryption also records a check value for the key, in a single row.
    EXPECT_FALSE(lerValor(db, QStringLiteral("select SV_VERIFICACAO from SEGREDOS_VERIFICACAO")).toString().isEmpty());
    EXPECT_EQ(lerValor(db, QStringLiteral("select count(*) from SEGREDOS_VERIFICACAO")).toInt(), 1);
    const QStringList primeira = guardados();
    for (qsizetype i = 0; i < primeira.size(); ++i) {
        EXPECT_TRUE(Segredos::EstaCifrado(primeira.at(i))) << Colunas[i].coluna;
        EXPECT_EQ(Segredos::Decifrar(primeira.at(i)), valorDe(Colunas[i])) << Colunas[i].coluna;
    }
    const QByteArray chave = conteudo(Segredos::CaminhoChave());

    Segredos::CifrarGuardados(db);
    // Encrypting again would use a new nonce and give another text, so equal texts prove that the
    // stored values were not touched.
    EXPECT_EQ(guardados(), primeira) << "a second start changes nothing";
    EXPECT_EQ(conteudo(Segredos::CaminhoChave()), chave) << "nor the key";

    // An older workstation's plain write is encrypted by the next start.
    executar(db, QStringLiteral("update CLIENTES set CL_SENHASITE = 'escrita antiga'"));
    Segredos::CifrarGuardados(db);
    const QString novo = lerValor(db, QStringLiteral("select CL_SENHASITE from CLIENTES")).toString();
    EXPECT_TRUE(Segredos::EstaCifrado(novo));
    EXPECT_EQ(Segredos::Decifrar(novo), QStringLiteral("escrita antiga"));

    // Whichever column alone holds it: a start that checks all the columns at
    // once must not miss one.
    for (const Coluna &c : Colunas) {
        // At this point the other columns are already encrypted, so this one is the only reason
        // for the start to do any work.
        executar(db, QStringLiteral("update %1 set %2 = 'escrita antiga'").arg(QString::fromLatin1(c.tabela), QString::fromLatin1(c.coluna)));
        Segredos::CifrarGuardados(db);
        const QString guardado = lerColuna(db, c);
        EXPECT_TRUE(Segredos::EstaCifrado(guardado)) << c.coluna;
        EXPECT_EQ(Segredos::Decifrar(guardado), QStringLiteral("escrita antiga")) << c.coluna;
    }
}

TEST_F(CifraInicio, AFailureMidwayLeavesEverySecretPlain)
{
    // The last table refuses the update.
    executar(db, QStringLiteral("create exception E_RECUSA 'recusado'"));
    // Created only now, because the trigger would also refuse the update that SetUp makes on
    // CLIENTES. The exception has to exist before the trigger that names it.
    executar(db, QStringLiteral("create trigger RECUSA_CLIENTES for CLIENTES before update as begin exception E_RECUSA; end"));
    EXPECT_THROW(Segredos::CifrarGuardados(db), ErroBanco);
    // Tables updated before the refusal have to be back to plain as well, which holds only if the
    // whole step is undone together.
    for (const Coluna &c : Colunas)
        EXPECT_EQ(lerColuna(db, c), valorDe(c)) << c.coluna;
    EXPECT_TRUE(lerValor(db, QStringLiteral("select SV_VERIFICACAO from SEGREDOS_VERIFICACAO")).toString().isEmpty())
        << "nor a check value recorded";
}

TEST_F(CifraInicio, WithoutTheDatabasesKeyNothingChangesAndNothingOpens)
{
    Segredos::CifrarGuardados(db);
    const QStringList cifrados = guardados();
    // This plain value is the probe for both halves of the test: a start that encrypted with a
    // missing or wrong key would change it.
    executar(db, QStringLiteral("update CLIENTES set CL_SENHASITE = 'plana'"));
    const QString arquivo = Segredos::CaminhoChave();

    ASSERT_TRUE(QFile::remove(arquivo));
    // A missing key does not stop the start. Making a new one here would not help, since it could
    // not open the values already stored.
    Segredos::CifrarGuardados(db);
    EXPECT_FALSE(QFile::exists(arquivo)) << "a key is made only for a database without secrets";
    EXPECT_EQ(lerValor(db, QStringLiteral("select CL_SENHASITE from CLIENTES")).toString(), QStringLiteral("plana"));
    EXPECT_TRUE(recusa([&] { Segredos::Decifrar(cifrados.first()); }).startsWith(QString::fromUtf8("Esta estação não tem o arquivo de chave")));

    ASSERT_TRUE(Segredos::CriarChave()); // as a fresh INI on another workstation
    Segredos::CifrarGuardados(db);
    EXPECT_EQ(lerValor(db, QStringLiteral("select CL_SENHASITE from CLIENTES")).toString(), QStringLiteral("plana"));
    const QString esperado = QString::fromUtf8("O arquivo de chave \"%1\" desta estação não é o que cifrou as senhas deste banco. "
                                               "Copie-o, com o Velquora.ini, da estação onde elas foram gravadas.")
                                 .arg(arquivo);
    // Encrypting has to be refused too: a value stored under this key would leave the database
    // with secrets under two different keys.
    EXPECT_EQ(recusa([&] { Segredos::Decifrar(cifrados.first()); }), esperado);
    EXPECT_EQ(recusa([&] { Segredos::Cifrar(QStringLiteral("nova")); }), esperado) << "nothing stored under another key";
}

namespace segredos_teste {

// Files are read and written, on this thread, as another user of the system
// would: root takes the file-system identity of "nobody" (per thread; its
// override goes with it); another user loses the access to the INI's
// folder.
class OutroUsuarioDoSistema
{
public:
    explicit OutroUsuarioDoSistema(const QString &pasta)
        : m_pasta(QFile::encodeName(pasta))
    {
        // setfsuid changes only the identity used for file access. geteuid still answers 0
        // afterwards, so the destructor takes the same branch. For an ordinary user, a folder
        // without rights keeps even its owner from opening the files in it.
        if (::geteuid() == 0)
            ::setfsuid(65534);
        else
            ::chmod(m_pasta.constData(), 0);
    }
    ~OutroUsuarioDoSistema()
    {
        if (::geteuid() == 0)
            ::setfsuid(0);
        else
            ::chmod(m_pasta.constData(), 0700);
    }
    // A copy would give the rights back when it was destroyed, while the original still counted on
    // their being withheld.
    OutroUsuarioDoSistema(const OutroUsuarioDoSistema &) = delete;
    OutroUsuarioDoSistema &operator=(const OutroUsuarioDoSistema &) = delete;

private:
    // Kept in the encoded form chmod needs, because the destructor uses the path a second time.
    QByteArray m_pasta;
};

} // namespace segredos_teste

// A key this user cannot read or make is no key at start: the start goes on,
// nothing is encrypted or recorded, a diagnostic line names the file; where a
// secret is needed the refusal names the file and the cause.
TEST_F(CifraInicio, AKeyThisUserCannotReadCountsAsNoneAtStartAndIsNamedWhereNeeded)
{
    const QString arquivo = Segredos::CaminhoChave();
    const QString pasta = QFileInfo(arquivo).absolutePath();
    // Encrypted while the key is still readable, so that the blocks below have a value that needs
    // it.
    const QString certificado = Segredos::Cifrar(QStringLiteral("senha do certificado"));
    // The bytes are kept because the first block removes the file and the second writes the same
    // key back.
    const QByteArray chave = conteudo(arquivo);
    const QStringList planos = guardados();
    // No start in this test may encrypt anything, so each block compares with the same plain
    // values taken at the beginning.
    const auto semMudanca = [&] {
        EXPECT_EQ(guardados(), planos);
        EXPECT_TRUE(lerValor(db, QStringLiteral("select SV_VERIFICACAO from SEGREDOS_VERIFICACAO")).toString().isEmpty());
    };
    const QString naoPodeLer = QString::fromUtf8("Este usuário do sistema não pode ler o arquivo de chave \"%1\" (%2). "
                                                 "Peça ao administrador do computador que lhe dê acesso de leitura a esse arquivo.");

    {
        SCOPED_TRACE("a folder in the key's place");
        ASSERT_TRUE(QFile::remove(arquivo));
        // A folder with the key's name exists but cannot be read as a file, and no key can be
        // created in its place.
        ASSERT_TRUE(QDir().mkdir(arquivo));
        // The collector has to exist before the start, because the line it looks for is written
        // during that call.
        LinhasLog log("velq.arquivos");
        EXPECT_NO_THROW(Segredos::CifrarGuardados(db));
        semMudanca();
        EXPECT_TRUE(log.linhas().join(u'\n').contains(arquivo)) << log.linhas().join(u'\n').toStdString();
        EXPECT_EQ(recusa([&] { Segredos::Decifrar(certificado); }), naoPodeLer.arg(arquivo, QString::fromUtf8("há uma pasta com esse nome")));
        ASSERT_TRUE(QDir().rmdir(arquivo));
    }
    {
        SCOPED_TRACE("another user's owner-only file, also with no rights at all");
        gravar(arquivo, chave);
        ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0), 0);
        LinhasLog log("velq.arquivos");
        // Declared outside the inner scope so that the text outlives the borrowed identity. The
        // checks run after that scope, with normal access back.
        QString refusal;
        {
            OutroUsuarioDoSistema outro(pasta);
            EXPECT_NO_THROW(Segredos::CifrarGuardados(db));
            refusal = recusa([&] { Segredos::Decifrar(certificado); });
        }
        semMudanca();
        EXPECT_TRUE(log.linhas().join(u'\n').contains(arquivo)) << log.linhas().join(u'\n').toStdString();
        EXPECT_EQ(refusal, naoPodeLer.arg(arquivo, QString::fromUtf8("permissão negada")));
        ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0600), 0);
        // The earlier refusal is not remembered: once the rights are back, the same process reads
        // the key and opens the value.
        EXPECT_EQ(Segredos::Decifrar(certificado), QStringLiteral("senha do certificado")) << "its owner still reads it";
    }
    {
        SCOPED_TRACE("no key and a folder this user cannot write");
        ASSERT_TRUE(QFile::remove(arquivo));
        {
            OutroUsuarioDoSistema outro(pasta);
            // A database without secrets is the case in which a start would make a key. Here the
            // folder does not allow it, and the start must still go on without an exception.
            EXPECT_NO_THROW(Segredos::CifrarGuardados(db));
        }
        semMudanca();
        EXPECT_FALSE(QFileInfo::exists(arquivo));
    }
}
