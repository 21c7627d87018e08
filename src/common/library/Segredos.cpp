#include "common/library/Segredos.h"

#include "common/library/ArquivosIni.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/log/Diagnostico.h"
#include "platform/ui/Dialogos.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMutex>
#include <QMutexLocker>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>

namespace Segredos {

namespace {

constexpr int TamanhoChave = 32;
constexpr int TamanhoNonce = 12;
constexpr int TamanhoTag = 16;

// What the check value holds, under the key.
const QByteArray TextoVerificacao = QByteArrayLiteral("Velquora: chave das senhas guardadas");

struct ColunaSegredo
{
    const char *tabela;
    const char *chave; // the row's key; none for the one-row table
    const char *coluna;
    int digitavel;     // the characters a user may type (the column's size before it held the stored form)
};

// Every column holding a secret the program sends on to a peer.
const ColunaSegredo Colunas[] = {
    {"CONFIGURACOES", nullptr, "CF_SITESENHA", 30},
    {"CONFIGURACOES", nullptr, "CF_SITESENHA_TESTE", 30},
    {"CONFIGURACOES", nullptr, "CF_PORTALCRECISPSENHA", 100},
    {"CONFIGURACOES", nullptr, "CF_PIX_SENHA", 50},
    {"CONFIGURACOES", nullptr, "CF_PIX_TOKEN", 2000},
    {"CONFIGURACOES", nullptr, "CF_CONSULTACPFSENHA", 30},
    {"CONFIGURACOES_COBRANCA", "CC_CODIGO", "CC_PIX_SENHA", 50},
    {"CONFIGURACOES_COBRANCA", "CC_CODIGO", "CC_PIX_TOKEN", 2000},
    {"CONFIGURACOES_COBRANCA", "CC_CODIGO", "CC_CONSULTACPFSENHA", 30},
    {"NFSECONFIGURACAO", "NC_AGENCIA", "NC_CERTIFICADOSENHA", 250},
    {"NFSECONFIGURACAO", "NC_AGENCIA", "NC_EMAILSENHA", 250},
    {"NFSECONFIGURACAO", "NC_AGENCIA", "NC_PROXYSENHA", 250},
    {"NFSECONFIGURACAO", "NC_AGENCIA", "NC_WEBSERVICESENHA", 250},
    {"CONFIGURACOES_EMAIL", "EC_CODIGO", "EC_SENHA", 200},
    {"CLIENTES", "CL_CODIGO", "CL_SENHASITE", 128},
};

// The database's check value as the last start read or recorded it, with
// the key file it was read beside: a key there that does not open it is not
// the database's.
QMutex TravaVerificacao;
QString ArquivoVerificado;
QString VerificacaoBanco;

QString verificacaoBanco()
{
    QMutexLocker trava(&TravaVerificacao);
    return ArquivoVerificado == CaminhoChave() ? VerificacaoBanco : QString();
}

void lembrarVerificacao(const QString &valor)
{
    QMutexLocker trava(&TravaVerificacao);
    ArquivoVerificado = CaminhoChave();
    VerificacaoBanco = valor;
}

const QString Copie = QStringLiteral(" Copie-o, com o Velquora.ini, da estação onde elas foram gravadas.");

ErroChave semChave()
{
    return ErroChave(
        QStringLiteral("Esta estação não tem o arquivo de chave \"%1\", que abre as senhas guardadas no banco.").arg(CaminhoChave())
        + Copie);
}

ErroChave outraChave()
{
    return ErroChave(
        QStringLiteral("O arquivo de chave \"%1\" desta estação não é o que cifrou as senhas deste banco.").arg(CaminhoChave())
        + Copie);
}

ErroChave danificado()
{
    return ErroChave(QStringLiteral("Uma senha guardada no banco foi alterada fora do programa e não pode ser aberta. "
                                    "Digite-a de novo na configuração em que foi gravada."));
}

// Why this user cannot read or write the key file, in Portuguese.
QString causa(int erro)
{
    switch (erro) {
    case EACCES:
    case EPERM: return QStringLiteral("permissão negada");
    case EISDIR: return QStringLiteral("há uma pasta com esse nome");
    case ELOOP: return QStringLiteral("o caminho dá voltas em atalhos");
    case EIO: return QStringLiteral("erro de leitura do disco");
    case ENOSPC: return QStringLiteral("disco cheio");
    case EROFS: return QStringLiteral("disco só de leitura");
    default: return QStringLiteral("erro %1 do sistema").arg(erro);
    }
}

ErroChave naoPodeLer(int erro)
{
    return ErroChave(QStringLiteral("Este usuário do sistema não pode ler o arquivo de chave \"%1\" (%2). "
                                    "Peça ao administrador do computador que lhe dê acesso de leitura a esse arquivo.")
                         .arg(CaminhoChave(), causa(erro)));
}

// None when the workstation has no key file; a file of another size is
// returned as read and opens nothing. One this user cannot read (a folder
// in its place, another user's owner-only file) throws naoPodeLer.
std::optional<QByteArray> lerChave()
{
    const QByteArray caminho = QFile::encodeName(CaminhoChave());
    struct stat info{};
    if (::stat(caminho.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw naoPodeLer(errno);
    }
    if (S_ISDIR(info.st_mode))
        throw naoPodeLer(EISDIR);
    const int fd = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw naoPodeLer(errno);
    QByteArray chave(TamanhoChave + 1, '\0');
    const ssize_t lidos = ::read(fd, chave.data(), size_t(chave.size()));
    const int erro = errno;
    ::close(fd);
    if (lidos < 0)
        throw naoPodeLer(erro);
    chave.truncate(qsizetype(lidos));
    return chave;
}

// At start a key this user cannot read or make counts as none: nothing is
// encrypted or recorded, and the start goes on. The users of a secret say
// why when they need one.
template <typename F>
auto semFalhaNaPartida(F passo) -> std::optional<decltype(passo())>
{
    try {
        return passo();
    } catch (const ErroChave &erro) {
        qCWarning(velqArquivos).noquote() << "Chave das senhas ignorada na partida:" << erro.mensagem();
        return std::nullopt;
    }
}

struct LiberaContexto
{
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using Contexto = std::unique_ptr<EVP_CIPHER_CTX, LiberaContexto>;

const unsigned char *bytes(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}

unsigned char *bytes(QByteArray &b)
{
    return reinterpret_cast<unsigned char *>(b.data());
}

QString cifrarCom(const QByteArray &chave, const QByteArray &claro)
{
    QByteArray saida(TamanhoNonce + claro.size() + TamanhoTag, '\0');
    if (RAND_bytes(bytes(saida), TamanhoNonce) != 1)
        throw std::runtime_error("RAND_bytes failed");
    Contexto c(EVP_CIPHER_CTX_new());
    int n = 0;
    int fim = 0;
    if (!c || EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, TamanhoNonce, nullptr) != 1
        || EVP_EncryptInit_ex(c.get(), nullptr, nullptr, bytes(chave), bytes(saida)) != 1
        || EVP_EncryptUpdate(c.get(), bytes(saida) + TamanhoNonce, &n, bytes(claro), int(claro.size())) != 1
        || EVP_EncryptFinal_ex(c.get(), bytes(saida) + TamanhoNonce + n, &fim) != 1
        || EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, TamanhoTag, bytes(saida) + TamanhoNonce + claro.size()) != 1)
        throw std::runtime_error("AES-256-GCM encryption failed");
    return Prefixo + QString::fromLatin1(saida.toBase64());
}

// None when the value does not open under the key (another key, an altered
// byte, a malformed text).
std::optional<QByteArray> abrirCom(const QByteArray &chave, const QString &guardado)
{
    if (chave.size() != TamanhoChave || !EstaCifrado(guardado))
        return std::nullopt;
    const auto lido = QByteArray::fromBase64Encoding(guardado.mid(Prefixo.size()).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!lido || lido.decoded.size() < TamanhoNonce + TamanhoTag)
        return std::nullopt;
    QByteArray dados = lido.decoded;
    const qsizetype tamanho = dados.size() - TamanhoNonce - TamanhoTag;
    QByteArray claro(qMax<qsizetype>(tamanho, 1), '\0');
    Contexto c(EVP_CIPHER_CTX_new());
    int n = 0;
    int fim = 0;
    if (!c || EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, TamanhoNonce, nullptr) != 1
        || EVP_DecryptInit_ex(c.get(), nullptr, nullptr, bytes(chave), bytes(dados)) != 1
        || EVP_DecryptUpdate(c.get(), bytes(claro), &n, bytes(dados) + TamanhoNonce, int(tamanho)) != 1
        || EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, TamanhoTag, bytes(dados) + TamanhoNonce + tamanho) != 1
        || EVP_DecryptFinal_ex(c.get(), bytes(claro) + n, &fim) != 1)
        return std::nullopt;
    claro.truncate(n + fim);
    return claro;
}

// The workstation's key, once it is known to be the database's when the
// database's check value is known.
QByteArray chaveConferida()
{
    const auto chave = lerChave();
    if (!chave)
        throw semChave();
    const QString verificacao = verificacaoBanco();
    if (chave->size() != TamanhoChave || (!verificacao.isEmpty() && !abrirCom(*chave, verificacao)))
        throw outraChave();
    return *chave;
}

// Writes the new key into a file of its own and links it in under the final
// name, which fails when that name exists: a key is never replaced, and a
// reader never meets a half-written one.
bool criarChave(const QString &caminho)
{
    const QByteArray destino = QFile::encodeName(caminho);
    const QByteArray temporario = destino + ".novo." + QByteArray::number(qint64(::getpid()));
    QByteArray chave(TamanhoChave, '\0');
    if (RAND_bytes(bytes(chave), TamanhoChave) != 1)
        throw std::runtime_error("RAND_bytes failed");
    const auto falha = [&caminho](int erro) {
        return ErroChave(QStringLiteral("Não foi possível gravar o arquivo de chave \"%1\": %2")
                             .arg(caminho, causa(erro)));
    };
    ::unlink(temporario.constData());
    const int fd = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw falha(errno);
    const bool escrito = ::write(fd, chave.constData(), size_t(chave.size())) == chave.size() && ::fsync(fd) == 0;
    const int erroEscrita = errno;
    ::close(fd);
    if (!escrito) {
        ::unlink(temporario.constData());
        throw falha(erroEscrita);
    }
    const int ligado = ::link(temporario.constData(), destino.constData());
    const int erroLigacao = errno;
    ::unlink(temporario.constData());
    if (ligado == 0)
        return true;
    if (erroLigacao == EEXIST)
        return false;
    throw falha(erroLigacao);
}

// The rows of a secret column that hold a value not yet encrypted.
QString condicaoClaros(const ColunaSegredo &c)
{
    return QStringLiteral("char_length(%1) > 0 and %1 not starting with :PREFIXO").arg(QString::fromLatin1(c.coluna));
}

// Encrypts the plain values of one column.
void cifrarColuna(const QSqlDatabase &db, const QByteArray &chave, const ColunaSegredo &c)
{
    const QString tabela = QString::fromLatin1(c.tabela);
    const QString coluna = QString::fromLatin1(c.coluna);
    const QString chaveLinha = c.chave ? QString::fromLatin1(c.chave) : coluna;
    SqlQuery leitura(db);
    leitura.setSql(QStringLiteral("select %1 as CHAVE_LINHA, %2 as VALOR from %3 where %4").arg(chaveLinha, coluna, tabela, condicaoClaros(c)));
    leitura.setParam(QStringLiteral("PREFIXO"), Prefixo);
    leitura.open();
    QList<std::pair<QVariant, QString>> claros;
    for (; !leitura.eof(); leitura.next()) {
        const QString valor = leitura.asString(QStringLiteral("VALOR"));
        if (!valor.isEmpty())
            claros.append({leitura.value(QStringLiteral("CHAVE_LINHA")), valor});
    }
    leitura.close();
    SqlQuery escrita(db);
    escrita.setSql(QStringLiteral("update %1 set %2 = :VALOR where %3 = :CHAVE").arg(tabela, coluna, chaveLinha));
    for (const auto &[linha, valor] : claros) {
        escrita.setParam(QStringLiteral("VALOR"), cifrarCom(chave, valor.toUtf8()));
        escrita.setParam(QStringLiteral("CHAVE"), linha);
        escrita.execSql();
    }
}

// Most starts find every secret already encrypted: one look over all the
// columns spares them a statement a column.
bool haClaros(const QSqlDatabase &db)
{
    QStringList existe;
    for (const ColunaSegredo &c : Colunas)
        existe << QStringLiteral("exists (select 1 from %1 where %2)").arg(QString::fromLatin1(c.tabela), condicaoClaros(c));
    SqlQuery q(db);
    q.setSql(QStringLiteral("select count(*) as CLAROS from RDB$DATABASE where ") + existe.join(QStringLiteral(" or ")));
    q.setParam(QStringLiteral("PREFIXO"), Prefixo);
    q.open();
    return q.asInteger(QStringLiteral("CLAROS")) > 0;
}

void cifrarGuardados(const QSqlDatabase &db)
{
    Transacao t(db);
    SqlQuery q(db);
    // The lock makes a second workstation starting meanwhile wait, then
    // read what the first one recorded.
    q.setSql(QStringLiteral("select SV_VERIFICACAO from SEGREDOS_VERIFICACAO with lock"));
    q.open();
    const bool haLinha = !q.eof();
    QString verificacao = q.asString(QStringLiteral("SV_VERIFICACAO"));
    q.close();
    QByteArray chave;
    if (verificacao.isEmpty()) {
        const auto lida = semFalhaNaPartida([] {
            CriarChave();
            return lerChave();
        });
        // A file of another size opens nothing: its users say so.
        if (!lida || !*lida || (*lida)->size() != TamanhoChave)
            return;
        chave = **lida;
        verificacao = cifrarCom(chave, TextoVerificacao);
        q.setSql(haLinha ? QStringLiteral("update SEGREDOS_VERIFICACAO set SV_VERIFICACAO = :V")
                         : QStringLiteral("insert into SEGREDOS_VERIFICACAO (SV_VERIFICACAO) values (:V)"));
        q.setParam(QStringLiteral("V"), verificacao);
        q.execSql();
    } else {
        lembrarVerificacao(verificacao);
        const auto lida = semFalhaNaPartida([] { return lerChave(); });
        // Without the database's key nothing is encrypted: the values stay
        // readable by the workstations that have it.
        if (!lida || !*lida || abrirCom(**lida, verificacao) != TextoVerificacao)
            return;
        chave = **lida;
    }
    if (haClaros(db))
        for (const ColunaSegredo &c : Colunas)
            cifrarColuna(db, chave, c);
    t.commit();
    lembrarVerificacao(verificacao);
}

} // namespace

QString CaminhoChave()
{
    return QFileInfo(CaminhoIniSistema()).absolutePath() + QStringLiteral("/Velquora.chave");
}

bool CriarChave()
{
    return criarChave(CaminhoChave());
}

bool EstaCifrado(const QString &guardado)
{
    return guardado.startsWith(Prefixo);
}

QString Cifrar(const QString &claro)
{
    if (claro.isEmpty())
        return {};
    return cifrarCom(chaveConferida(), claro.toUtf8());
}

QString Decifrar(const QString &guardado)
{
    if (!EstaCifrado(guardado))
        return guardado;
    const QByteArray chave = chaveConferida();
    const auto claro = abrirCom(chave, guardado);
    if (!claro)
        throw verificacaoBanco().isEmpty() ? outraChave() : danificado();
    return QString::fromUtf8(*claro);
}

bool Avisando(const std::function<void()> &passo)
{
    try {
        passo();
        return true;
    } catch (const ErroChave &erro) {
        Dialogos::MessageDlg(erro.mensagem(), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return false;
    }
}

bool GravarDigitada(const QString &digitada, ds::Field &campo)
{
    QString cifrada;
    if (digitada.isEmpty() || !Avisando([&] { cifrada = Cifrar(digitada); }))
        return digitada.isEmpty();
    campo.setValue(cifrada);
    return true;
}

std::optional<QList<std::pair<QString, QString>>> CifrarDigitadas(const QHash<QString, QLineEdit *> &caixas)
{
    QList<std::pair<QString, QString>> cifradas;
    if (!Avisando([&] {
            for (auto it = caixas.cbegin(); it != caixas.cend(); ++it)
                if (!it.value()->text().isEmpty())
                    cifradas.append({it.key(), Cifrar(it.value()->text())});
        }))
        return std::nullopt;
    return cifradas;
}

int TamanhoDigitavel(const QString &coluna)
{
    for (const ColunaSegredo &c : Colunas)
        if (coluna.compare(QLatin1String(c.coluna), Qt::CaseInsensitive) == 0)
            return c.digitavel;
    return 0;
}

int TamanhoGuardado(int caracteres)
{
    const int bytesClaros = TamanhoNonce + 3 * caracteres + TamanhoTag;
    return int(Prefixo.size()) + 4 * ((bytesClaros + 2) / 3);
}

void CifrarGuardados(const QSqlDatabase &db)
{
    // Two workstations starting together: the one that waited on the check
    // row finds its transaction spent and starts again.
    for (int tentativa = 1;; ++tentativa) {
        try {
            cifrarGuardados(db);
            return;
        } catch (const ErroBanco &erro) {
            if (!erro.conflito() || tentativa == 3)
                throw;
        }
    }
}

} // namespace Segredos
