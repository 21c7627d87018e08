/*
 * Stores photos, typed files and numbered quality documents as blobs in database tables, and
 * writes them back to disk. An operation hands armazem::Executar the tables it needs and a lambda
 * with its SQL; the lambda refuses by throwing through recusar, which undoes the transaction.
 * Files to be stored are read before Executar is called, and stored ones are written after it
 * returns, with a Conteudo carrying bytes, time and name between the two sides. Names from the
 * database pass through NomeSeguro or TextoParaNome before they become part of a path. Failures
 * found here leave their message in armazem::DefinirErro, and the caller gets false, an empty
 * string or nullopt.
 */
#include "platform/filestore/ArmazemArquivos.h"

#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ini/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

using armazem::Tabela;

namespace {

// ---- layout ----

const Tabela Fotos{"FOTOS",
                   "CREATE TABLE FOTOS (FT_IMOVEL INTEGER NOT NULL, FT_NUMERO INTEGER NOT NULL, "
                   "FT_DESCRICAO VARCHAR(255) CHARACTER SET UTF8, FT_ARQUIVO VARCHAR(255) CHARACTER SET UTF8, "
                   "FT_DATAHORA TIMESTAMP, FT_CONTEUDO BLOB SUB_TYPE 0, "
                   "CONSTRAINT PK_FOTOS PRIMARY KEY (FT_IMOVEL, FT_NUMERO))"};
// The key is kind, code and number together, so the same code and number can exist once under each
// AR_TIPO.
const Tabela Arquivos{"ARQUIVOS",
                      "CREATE TABLE ARQUIVOS (AR_TIPO VARCHAR(100) CHARACTER SET UTF8 NOT NULL, "
                      "AR_CODIGO INTEGER NOT NULL, AR_NUMERO INTEGER NOT NULL, "
                      "AR_NOME VARCHAR(255) CHARACTER SET UTF8, AR_DATAHORA TIMESTAMP, AR_CONTEUDO BLOB SUB_TYPE 0, "
                      "CONSTRAINT PK_ARQUIVOS PRIMARY KEY (AR_TIPO, AR_CODIGO, AR_NUMERO))"};
const Tabela SgqPastas{"SGQ_PASTAS",
                       "CREATE TABLE SGQ_PASTAS (SP_CODIGO VARCHAR(100) NOT NULL, "
                       "SP_NOME VARCHAR(255) CHARACTER SET UTF8, CONSTRAINT PK_SGQ_PASTAS PRIMARY KEY (SP_CODIGO))"};
// SD_PASTA holds a folder code, but no foreign key ties it to SGQ_PASTAS. The code keeps the two
// in step itself: SGQ_Incluir adds the folders along with the document, and SGQ_ApagarPasta
// deletes from both tables.
const Tabela SgqDocumentos{"SGQ_DOCUMENTOS",
                           "CREATE TABLE SGQ_DOCUMENTOS (SD_NUMERO INTEGER NOT NULL, SD_PASTA VARCHAR(100) NOT NULL, "
                           "SD_NOME VARCHAR(255) CHARACTER SET UTF8, SD_DATAHORA TIMESTAMP, SD_CONTEUDO BLOB SUB_TYPE 0, "
                           "CONSTRAINT PK_SGQ_DOCUMENTOS PRIMARY KEY (SD_NUMERO))"};

// Width of the name and description columns. Longer text is cut with left() before it is bound;
// QString counts UTF-16 units, never fewer than the characters the column counts, so the cut text
// fits.
constexpr int TamanhoTexto = 255;
// Width of AR_TIPO and of the folder codes. These are keys, so longer values are refused instead
// of cut: two long kinds with the same beginning would otherwise become one.
constexpr int TamanhoTipo = 100;

using Parametros = std::initializer_list<std::pair<const char *, QVariant>>;

// Names in `parametros` come without the colon the SQL uses. The query is returned so that open()
// or execSql() can be chained; it is the caller's own object, which must outlive the rows read
// from it.
SqlQuery &preparar(SqlQuery &q, const char *sql, Parametros parametros)
{
    q.setSql(QString::fromLatin1(sql));
    for (const auto &[nome, valor] : parametros)
        q.setParam(QString::fromLatin1(nome), valor);
    return q;
}

// Returns what execSql() reports as affected rows. Callers that must hit an existing row compare
// it with 0 and call recusar.
int executar(QSqlDatabase &db, const char *sql, Parametros parametros)
{
    SqlQuery q(db);
    return preparar(q, sql, parametros).execSql();
}

// A failure of the store's own making: rolls the transaction back.
[[noreturn]] void recusar(const QString &motivo)
{
    // toStdString() encodes as UTF-8, so the accents of the message survive the trip through
    // what(). Call it only inside a lambda run by armazem::Executar.
    throw std::runtime_error(motivo.toStdString());
}

// ---- local files ----

struct Conteudo
{
    // The whole file is held in memory, on the way in as well as on the way out.
    QByteArray bytes;
    // May be invalid when the column is null; gravarArquivo then leaves the file with the time of
    // writing.
    QDateTime dataHora;
    // Bare file name without folders when read from disk. Empty when the query did not select a
    // name.
    QString nome;
};

// Fills `conteudo` only on success of every step; a caller must not use it after false.
bool lerArquivo(const QString &caminho, Conteudo &conteudo)
{
    QFile f(caminho);
    const QFileInfo info(caminho);
    // isFile() turns folders away, which would otherwise fail less clearly or differently per
    // platform.
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        armazem::DefinirErro(QStringLiteral("Não foi possível ler o arquivo %1.").arg(caminho));
        return false;
    }
    conteudo.bytes = f.readAll();
    // readAll() has no failure result of its own: a broken read returns the bytes it got so far.
    // Without this check a truncated file would be stored as if it were complete.
    if (f.error() != QFileDevice::NoError) {
        armazem::DefinirErro(QStringLiteral("Não foi possível ler o arquivo %1.").arg(caminho));
        return false;
    }
    conteudo.dataHora = info.lastModified();
    conteudo.nome = info.fileName();
    return true;
}

// Written whole or not at all; the stored time becomes the file's.
bool gravarArquivo(const QString &caminho, const Conteudo &conteudo)
{
    const QFileInfo info(caminho);
    QSaveFile f(caminho);
    // The order matters: the folder must exist before QSaveFile can create its temporary file
    // there, and only commit() puts the new contents in the place of the old. A short write stops
    // the chain before commit(), so an existing file stays as it was.
    const bool ok = QDir().mkpath(info.absolutePath()) && f.open(QIODevice::WriteOnly)
                    && f.write(conteudo.bytes) == conteudo.bytes.size() && f.commit();
    if (!ok) {
        armazem::DefinirErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho));
        return false;
    }
    // The time is set after commit(), on the final file, through a second handle, since
    // setFileTime() needs an open one. ReadWrite opens without truncating. A time that cannot be
    // set does not make the save fail, because the contents are already in place.
    if (conteudo.dataHora.isValid()) {
        QFile gravado(caminho);
        if (gravado.open(QIODevice::ReadWrite))
            gravado.setFileTime(conteudo.dataHora, QFileDevice::FileModificationTime);
    }
    return true;
}

// A stored name becomes a file name inside the caller's folder: only its last
// part, no control characters, never "." nor "..".
QString NomeSeguro(const QString &nome, const QString &padrao)
{
    // Backslashes are turned first so that names stored from Windows paths are cut on every
    // platform: "C:\docs\a.pdf" gives "a.pdf". A name that ends in a slash has an empty last part
    // and falls back to `padrao`.
    QString n = nome;
    n.replace(u'\\', u'/');
    n = n.section(u'/', -1);
    n.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    // Trimmed before the tests below, so that a name of blanks or " .. " also ends in the
    // fallback.
    n = n.trimmed();
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String(".."))
        return padrao;
    return n;
}

// Part of a file name made from a description: separators become "-".
QString TextoParaNome(const QString &texto)
{
    // Unlike NomeSeguro this keeps the whole text: "Sala/Cozinha" becomes "Sala-Cozinha" and not
    // "Cozinha". It does not handle an empty text or "..", so the result must be joined to
    // something else, as NomeFoto and SGQ_CaminhoDoc do.
    QString n = texto;
    n.replace(u'/', u'-').replace(u'\\', u'-');
    n.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return n;
}

// "NNN" + description + ".jpg", the description cut by whole characters so
// that the name's UTF-8 bytes keep within the file system's 255.
QString NomeFoto(int numero, const QString &descricao)
{
    constexpr qsizetype Limite = 255;
    const QString prefixo = QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0'));
    const QString extensao = QStringLiteral(".jpg");
    QString texto = TextoParaNome(descricao);
    // For photo 7 the fixed part is "007" and ".jpg", 7 bytes, which leaves 248 for the
    // description. Numbers above 999 take more digits and leave less.
    const qsizetype fixo = prefixo.toUtf8().size() + extensao.size();
    // Measured in UTF-8 bytes and not in characters: 200 letters "ã" take 400 bytes and are cut to
    // 124.
    while (!texto.isEmpty() && fixo + texto.toUtf8().size() > Limite) {
        texto.chop(1);
        // chop(1) removes one UTF-16 unit. If that was the second half of a surrogate pair, the
        // first half must go too, or the name would end in an invalid character.
        if (!texto.isEmpty() && texto.back().isHighSurrogate())
            texto.chop(1);
    }
    return prefixo + texto + extensao;
}

// Reads the current row of `q`, so the query must be open and on a row. `nome` stays null for
// queries that do not select a name column.
Conteudo conteudoDe(const SqlQuery &q, const char *bytes, const char *dataHora, const char *nome = nullptr)
{
    return {q.value(QString::fromLatin1(bytes)).toByteArray(), q.value(QString::fromLatin1(dataHora)).toDateTime(),
            nome ? q.asString(QString::fromLatin1(nome)) : QString()};
}

// Sets the error itself, so callers just return on false. It runs before the database or a file is
// touched.
bool tipoValido(const QString &tipo)
{
    if (!tipo.isEmpty() && tipo.size() <= TamanhoTipo)
        return true;
    armazem::DefinirErro(QStringLiteral("Tipo de arquivo inválido: \"%1\".").arg(tipo));
    return false;
}

// ---- quality folders ----

const QRegularExpression &CodigoPasta()
{
    // Digits in groups joined by single dots: "4" and "4.2.10" match, while "", "4." and "4.a" do
    // not.
    static const QRegularExpression re(QStringLiteral("^\\d+(\\.\\d+)*$"));
    return re;
}

const QRegularExpression &NomePasta()
{
    // Group 1 is the code and group 2 the name. "4.2 - Compras - 2" splits at the first " - ",
    // since the code can hold only digits and dots, and the name keeps the rest.
    static const QRegularExpression re(QStringLiteral("^(\\d+(?:\\.\\d+)*) - (.+)$"));
    return re;
}

// "4.2" before "4.10": the parts compared as numbers.
bool AntesNaArvore(const QString &a, const QString &b)
{
    const QStringList pa = a.split(u'.');
    const QStringList pb = b.split(u'.');
    // Only the parts both codes have are compared. 4.2 and 4.10 agree on 4 and then 2 < 10
    // decides.
    for (qsizetype i = 0; i < std::min(pa.size(), pb.size()); ++i) {
        const qlonglong x = pa[i].toLongLong();
        const qlonglong y = pb[i].toLongLong();
        if (x != y)
            return x < y;
    }
    // With all shared parts equal the shorter code goes first, which puts "4" ahead of "4.1" and
    // so a folder ahead of its subfolders.
    return pa.size() < pb.size();
}

struct PastaSgq
{
    QString codigo;
    QString nome;
};

} // namespace

// ---- photos ----

bool foto_Incluir(const QString &banco, int imovel, int numero, const QString &arquivo, const QString &descricao)
{
    Conteudo c;
    // Numbers start at 1 because foto_AlterarSequencia uses the negative ones as a temporary
    // place.
    if (numero < 1) {
        armazem::DefinirErro(QStringLiteral("Número de foto inválido: %1.").arg(numero));
        return false;
    }
    if (!lerArquivo(arquivo, c))
        return false;
    // The file is already in memory here, so an unreadable one never starts a database operation.
    // UPDATE OR INSERT with MATCHING replaces a photo that has the same property and number.
    return armazem::Executar(banco, {Fotos}, [&](QSqlDatabase &db) {
        executar(db,
                 "UPDATE OR INSERT INTO FOTOS (FT_IMOVEL, FT_NUMERO, FT_DESCRICAO, FT_ARQUIVO, FT_DATAHORA, FT_CONTEUDO) "
                 "VALUES (:IMOVEL, :NUMERO, :DESCRICAO, :ARQUIVO, :DATAHORA, :CONTEUDO) MATCHING (FT_IMOVEL, FT_NUMERO)",
                 {{"IMOVEL", imovel}, {"NUMERO", numero}, {"DESCRICAO", descricao.left(TamanhoTexto)},
                  {"ARQUIVO", c.nome.left(TamanhoTexto)}, {"DATAHORA", c.dataHora}, {"CONTEUDO", c.bytes}});
    });
}

QString foto_ArquivoSalvar(const QString &banco, int imovel, int numero, const QString &destino)
{
    // Optional, to tell a missing photo from one stored with empty contents.
    std::optional<Conteudo> c;
    const bool ok = armazem::Executar(banco, {Fotos}, [&](QSqlDatabase &db) {
        SqlQuery q(db);
        preparar(q, "SELECT FT_CONTEUDO, FT_DATAHORA FROM FOTOS WHERE FT_IMOVEL = :IMOVEL AND FT_NUMERO = :NUMERO",
                 {{"IMOVEL", imovel}, {"NUMERO", numero}})
            .open();
        if (!q.isEmpty())
            c = conteudoDe(q, "FT_CONTEUDO", "FT_DATAHORA");
    });
    // Only for a query that worked and found nothing; after a failed Executar this message would
    // be the wrong one.
    if (ok && !c)
        armazem::DefinirErro(QStringLiteral("Nenhuma foto %1 do imóvel %2.").arg(numero).arg(imovel));
    // Written after the database work is over. The returned path is `destino` itself, and an empty
    // string means failure.
    return ok && c && gravarArquivo(destino, *c) ? destino : QString();
}

bool foto_Apagar(const QString &banco, int imovel, int numero)
{
    return armazem::Executar(banco, {Fotos}, [&](QSqlDatabase &db) {
        // No row deleted counts as a failure, unlike fotos_Apagar, where a property without photos
        // is fine.
        if (executar(db, "DELETE FROM FOTOS WHERE FT_IMOVEL = :IMOVEL AND FT_NUMERO = :NUMERO",
                     {{"IMOVEL", imovel}, {"NUMERO", numero}})
            == 0)
            recusar(QStringLiteral("Nenhuma foto %1 do imóvel %2.").arg(numero).arg(imovel));
    });
}

bool foto_AlterarSequencia(const QString &banco, int imovel, int numero1, int numero2)
{
    if (numero1 < 1 || numero2 < 1) {
        armazem::DefinirErro(QStringLiteral("Número de foto inválido."));
        return false;
    }
    return armazem::Executar(banco, {Fotos}, [&](QSqlDatabase &db) {
        // The key is checked row by row: one photo waits on a number no photo
        // uses (a negative one) while the other takes its place.
        const auto mover = [&](int de, int para) {
            return executar(db, "UPDATE FOTOS SET FT_NUMERO = :PARA WHERE FT_IMOVEL = :IMOVEL AND FT_NUMERO = :DE",
                            {{"PARA", para}, {"IMOVEL", imovel}, {"DE", de}});
        };
        // Swapping 2 and 5 goes 2 to -2, 5 to 2, -2 to 5. Both numbers are at least 1, so -numero1
        // cannot meet a regular photo.
        const int espera = -numero1;
        const int primeiro = mover(numero1, espera);
        // With equal numbers the middle step is skipped: the photo goes to its waiting number and
        // straight back, and `primeiro` still tells whether it exists.
        const int segundo = numero1 == numero2 ? 0 : mover(numero2, numero1);
        mover(espera, numero2);
        // One existing photo is enough. If only numero2 exists it simply moves to numero1, and the
        // other way round; the call is refused only when neither was found.
        if (primeiro + segundo == 0)
            recusar(QStringLiteral("Nenhuma foto %1 ou %2 do imóvel %3.").arg(numero1).arg(numero2).arg(imovel));
    });
}

bool fotos_ArquivosSalvar(const QString &banco, int imovel, const QString &pasta, int)
{
    struct Foto
    {
        int numero;
        QString descricao;
        Conteudo conteudo;
    };
    // Collected in full before the folder is touched, so a failed query leaves the files of an
    // earlier call where they are.
    QList<Foto> fotos;
    const bool ok = armazem::Executar(banco, {Fotos}, [&](QSqlDatabase &db) {
        SqlQuery q(db);
        preparar(q,
                 "SELECT FT_NUMERO, FT_DESCRICAO, FT_CONTEUDO, FT_DATAHORA FROM FOTOS WHERE FT_IMOVEL = :IMOVEL "
                 "ORDER BY FT_NUMERO",
                 {{"IMOVEL", imovel}})
            .open();
        for (; !q.eof(); q.next())
            fotos.append({q.asInteger(QStringLiteral("FT_NUMERO")), q.asString(QStringLiteral("FT_DESCRICAO")),
                          conteudoDe(q, "FT_CONTEUDO", "FT_DATAHORA")});
    });
    if (!ok)
        return false;
    QDir dir(pasta);
    if (!dir.mkpath(QStringLiteral("."))) {
        armazem::DefinirErro(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));
        return false;
    }
    // Readers load every file of the folder: the photos an earlier call wrote
    // (of this or another property) go first.
    static const QRegularExpression nomeFoto(QStringLiteral("^\\d{3}.*\\.jpg$"), QRegularExpression::CaseInsensitiveOption);
    // Matches by name alone: every file that begins with three digits and ends in .jpg, in either
    // case, is removed. The folder should therefore be one meant for these exports. A property
    // without photos still gets this clearing and returns true.
    for (const QString &nome : dir.entryList(QDir::Files)) {
        if (nomeFoto.match(nome).hasMatch())
            dir.remove(nome);
    }
    bool todas = true;
    QString erro;
    for (const Foto &f : std::as_const(fotos)) {
        const QString nome = NomeFoto(f.numero, f.descricao);
        // One photo that cannot be written does not stop the others. The message is kept aside and
        // set again at the end, so the caller sees the last failure together with false.
        if (!gravarArquivo(dir.filePath(nome), f.conteudo)) {
            todas = false;
            erro = armazem::UltimoErro();
        }
    }
    if (!todas)
        armazem::DefinirErro(erro);
    return todas;
}

bool foto_AlterarDescricao(const QString &banco, int imovel, int numero, const QString &descricao)
{
    return armazem::Executar(banco, {Fotos}, [&](QSqlDatabase &db) {
        if (executar(db, "UPDATE FOTOS SET FT_DESCRICAO = :DESCRICAO WHERE FT_IMOVEL = :IMOVEL AND FT_NUMERO = :NUMERO",
                     {{"DESCRICAO", descricao.left(TamanhoTexto)}, {"IMOVEL", imovel}, {"NUMERO", numero}})
            == 0)
            recusar(QStringLiteral("Nenhuma foto %1 do imóvel %2.").arg(numero).arg(imovel));
    });
}

// nullopt means the query failed; an empty list means the property has no photos. Contents are not
// selected, which keeps the listing light.
std::optional<QList<FotoArmazenada>> fotos_Listar(const QString &banco, int imovel)
{
    QList<FotoArmazenada> fotos;
    const bool ok = armazem::Executar(banco, {Fotos}, [&](QSqlDatabase &db) {
        SqlQuery q(db);
        preparar(q, "SELECT FT_NUMERO, FT_DESCRICAO FROM FOTOS WHERE FT_IMOVEL = :IMOVEL ORDER BY FT_NUMERO", {{"IMOVEL", imovel}})
            .open();
        for (; !q.eof(); q.next())
            fotos.append({q.asInteger(QStringLiteral("FT_NUMERO")), q.asString(QStringLiteral("FT_DESCRICAO"))});
    });
    if (!ok)
        return std::nullopt;
    return fotos;
}

bool fotos_Apagar(const QString &banco, int imovel)
{
    return armazem::Executar(banco, {Fotos}, [&](QSqlDatabase &db) {
        executar(db, "DELETE FROM FOTOS WHERE FT_IMOVEL = :IMOVEL", {{"IMOVEL", imovel}});
    });
}

bool fotos_Clonar(const QString &banco, int origem, int destino)
{
    // Needed before the delete below: with equal properties it would remove the very photos that
    // are to be copied.
    if (origem == destino)
        return true;
    return armazem::Executar(banco, {Fotos}, [&](QSqlDatabase &db) {
        // The destination's photos are replaced, not merged, so numbers cannot collide. An origin
        // without photos leaves the destination empty and still succeeds, unlike arquivo_Clonar,
        // which refuses a missing source.
        executar(db, "DELETE FROM FOTOS WHERE FT_IMOVEL = :DESTINO", {{"DESTINO", destino}});
        // The copy stays inside the database, blobs included. The CAST gives the parameter a type,
        // which Firebird cannot infer for a bare parameter in a select list.
        executar(db,
                 "INSERT INTO FOTOS (FT_IMOVEL, FT_NUMERO, FT_DESCRICAO, FT_ARQUIVO, FT_DATAHORA, FT_CONTEUDO) "
                 "SELECT CAST(:DESTINO AS INTEGER), FT_NUMERO, FT_DESCRICAO, FT_ARQUIVO, FT_DATAHORA, FT_CONTEUDO "
                 "FROM FOTOS WHERE FT_IMOVEL = :ORIGEM",
                 {{"DESTINO", destino}, {"ORIGEM", origem}});
    });
}

// ---- files ----

bool arquivo_Incluir(const QString &banco, int codigo, int numero, const QString &tipo, const QString &arquivo)
{
    Conteudo c;
    // The kind is tested first, so a bad one is reported without reading the file.
    if (!tipoValido(tipo) || !lerArquivo(arquivo, c))
        return false;
    return armazem::Executar(banco, {Arquivos}, [&](QSqlDatabase &db) {
        executar(db,
                 "UPDATE OR INSERT INTO ARQUIVOS (AR_TIPO, AR_CODIGO, AR_NUMERO, AR_NOME, AR_DATAHORA, AR_CONTEUDO) "
                 "VALUES (:TIPO, :CODIGO, :NUMERO, :NOME, :DATAHORA, :CONTEUDO) MATCHING (AR_TIPO, AR_CODIGO, AR_NUMERO)",
                 {{"TIPO", tipo}, {"CODIGO", codigo}, {"NUMERO", numero}, {"NOME", c.nome.left(TamanhoTexto)},
                  {"DATAHORA", c.dataHora}, {"CONTEUDO", c.bytes}});
    });
}

QString arquivo_Salvar(const QString &banco, int codigo, int numero, const QString &tipo, const QString &pasta)
{
    std::optional<Conteudo> c;
    if (!tipoValido(tipo))
        return {};
    const bool ok = armazem::Executar(banco, {Arquivos}, [&](QSqlDatabase &db) {
        SqlQuery q(db);
        preparar(q,
                 "SELECT AR_NOME, AR_CONTEUDO, AR_DATAHORA FROM ARQUIVOS "
                 "WHERE AR_TIPO = :TIPO AND AR_CODIGO = :CODIGO AND AR_NUMERO = :NUMERO",
                 {{"TIPO", tipo}, {"CODIGO", codigo}, {"NUMERO", numero}})
            .open();
        if (!q.isEmpty())
            c = conteudoDe(q, "AR_CONTEUDO", "AR_DATAHORA", "AR_NOME");
    });
    if (ok && !c)
        armazem::DefinirErro(QStringLiteral("Nenhum arquivo %1 %2/%3.").arg(tipo).arg(codigo).arg(numero));
    if (!ok || !c)
        return {};
    // `pasta` is the caller's, but the file name comes from the database, hence NomeSeguro. A file
    // of the same name already in the folder is replaced.
    const QString caminho = QDir(pasta).filePath(NomeSeguro(c->nome, QStringLiteral("arquivo")));
    return gravarArquivo(caminho, *c) ? caminho : QString();
}

bool arquivo_Apagar(const QString &banco, int codigo, int numero, const QString &tipo)
{
    return tipoValido(tipo) && armazem::Executar(banco, {Arquivos}, [&](QSqlDatabase &db) {
        if (executar(db, "DELETE FROM ARQUIVOS WHERE AR_TIPO = :TIPO AND AR_CODIGO = :CODIGO AND AR_NUMERO = :NUMERO",
                     {{"TIPO", tipo}, {"CODIGO", codigo}, {"NUMERO", numero}})
            == 0)
            recusar(QStringLiteral("Nenhum arquivo %1 %2/%3.").arg(tipo).arg(codigo).arg(numero));
    });
}

bool arquivos_Apagar(const QString &banco, int codigo, const QString &tipo)
{
    // Deletes every number of this kind and code. Finding none is not an error, so it can be
    // called without asking first.
    return tipoValido(tipo) && armazem::Executar(banco, {Arquivos}, [&](QSqlDatabase &db) {
        executar(db, "DELETE FROM ARQUIVOS WHERE AR_TIPO = :TIPO AND AR_CODIGO = :CODIGO", {{"TIPO", tipo}, {"CODIGO", codigo}});
    });
}

bool arquivo_Clonar(const QString &banco, int codigoOrigem, int numeroOrigem, int codigoDestino, int numeroDestino,
                    const QString &tipoOrigem, const QString &tipoDestino)
{
    if (!tipoValido(tipoOrigem) || !tipoValido(tipoDestino))
        return false;
    // Copying a file onto itself must end here; the delete below would take away its only row
    // before the copy reads it.
    if (codigoOrigem == codigoDestino && numeroOrigem == numeroDestino && tipoOrigem == tipoDestino)
        return true;
    return armazem::Executar(banco, {Arquivos}, [&](QSqlDatabase &db) {
        // The target's old file goes only when the copy is in: one transaction.
        executar(db, "DELETE FROM ARQUIVOS WHERE AR_TIPO = :TIPO AND AR_CODIGO = :CODIGO AND AR_NUMERO = :NUMERO",
                 {{"TIPO", tipoDestino}, {"CODIGO", codigoDestino}, {"NUMERO", numeroDestino}});
        const int copiados = executar(
            db,
            "INSERT INTO ARQUIVOS (AR_TIPO, AR_CODIGO, AR_NUMERO, AR_NOME, AR_DATAHORA, AR_CONTEUDO) "
            "SELECT CAST(:TIPO_DESTINO AS VARCHAR(100) CHARACTER SET UTF8), CAST(:CODIGO_DESTINO AS INTEGER), "
            "CAST(:NUMERO_DESTINO AS INTEGER), AR_NOME, AR_DATAHORA, AR_CONTEUDO FROM ARQUIVOS "
            "WHERE AR_TIPO = :TIPO AND AR_CODIGO = :CODIGO AND AR_NUMERO = :NUMERO",
            {{"TIPO_DESTINO", tipoDestino}, {"CODIGO_DESTINO", codigoDestino}, {"NUMERO_DESTINO", numeroDestino},
             {"TIPO", tipoOrigem}, {"CODIGO", codigoOrigem}, {"NUMERO", numeroOrigem}});
        // Throwing here also undoes the delete above, so a missing source leaves the target's old
        // file in place.
        if (copiados == 0)
            recusar(QStringLiteral("Nenhum arquivo %1 %2/%3.").arg(tipoOrigem).arg(codigoOrigem).arg(numeroOrigem));
    });
}

namespace {

struct ItemArquivo
{
    int numero;
    Conteudo conteudo;
};

// The code's files of one kind, in number order; contents only when asked.
bool listarArquivos(const QString &banco, int codigo, const QString &tipo, bool comConteudo, QList<ItemArquivo> &itens)
{
    // `itens` is appended to and not cleared, so callers pass an empty list.
    return tipoValido(tipo) && armazem::Executar(banco, {Arquivos}, [&](QSqlDatabase &db) {
        SqlQuery q(db);
        // The blob column is left out of the second query altogether, so listing names does not
        // load the contents.
        if (comConteudo)
            preparar(q,
                     "SELECT AR_NUMERO, AR_NOME, AR_CONTEUDO, AR_DATAHORA FROM ARQUIVOS "
                     "WHERE AR_TIPO = :TIPO AND AR_CODIGO = :CODIGO ORDER BY AR_NUMERO",
                     {{"TIPO", tipo}, {"CODIGO", codigo}});
        else
            preparar(q,
                     "SELECT AR_NUMERO, AR_NOME FROM ARQUIVOS WHERE AR_TIPO = :TIPO AND AR_CODIGO = :CODIGO "
                     "ORDER BY AR_NUMERO",
                     {{"TIPO", tipo}, {"CODIGO", codigo}});
        q.open();
        for (; !q.eof(); q.next()) {
            ItemArquivo item{q.asInteger(QStringLiteral("AR_NUMERO")), {}};
            if (comConteudo)
                item.conteudo = conteudoDe(q, "AR_CONTEUDO", "AR_DATAHORA", "AR_NOME");
            else
                item.conteudo.nome = q.asString(QStringLiteral("AR_NOME"));
            itens.append(item);
        }
    });
}

// "nome.ext", then "nome (2).ext", "nome (3).ext" … for names already given.
QString NomeLivre(const QString &nome, QSet<QString> &usados)
{
    const QFileInfo info(nome);
    const QString base = info.completeBaseName();
    const QString extensao = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString candidato = nome;
    // Names are compared in lower case, since "A.pdf" and "a.pdf" are one file on case-insensitive
    // systems. After "a.pdf", a second "A.pdf" becomes "A (2).pdf". Only the last suffix counts as
    // the extension: "x.tar.gz" gives "x.tar (2).gz".
    for (int n = 2; usados.contains(candidato.toLower()); ++n)
        candidato = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extensao);
    // The generated name is recorded as well, so a later file really called "a (2).pdf" does not
    // overwrite it.
    usados.insert(candidato.toLower());
    return candidato;
}

} // namespace

bool arquivos_Salvar(const QString &banco, int codigo, const QString &tipo, const QString &pasta, int)
{
    QList<ItemArquivo> itens;
    if (!listarArquivos(banco, codigo, tipo, true, itens))
        return false;
    const QDir dir(pasta);
    // Knows just the names given in this call. Files already in the folder are not looked at and
    // are replaced when the names agree.
    QSet<QString> usados;
    for (const ItemArquivo &item : std::as_const(itens)) {
        const QString nome = NomeLivre(NomeSeguro(item.conteudo.nome, QStringLiteral("arquivo")), usados);
        // Stops at the first file that fails, whereas fotos_ArquivosSalvar goes on; files written
        // before it stay in the folder.
        if (!gravarArquivo(dir.filePath(nome), item.conteudo))
            return false;
    }
    return true;
}

QString arquivos_NomesINI(const QString &banco, int codigo, const QString &tipo, const QString &caminhoIni)
{
    QList<ItemArquivo> itens;
    // With no files nothing is written and an existing INI is not touched, so the caller must go
    // by the returned string and not by the file being there.
    if (!listarArquivos(banco, codigo, tipo, false, itens) || itens.isEmpty())
        return {};
    try {
        // An old INI is removed first, or sections of a longer earlier list would stay behind the
        // new ones. The exception only leads to the handler below, which sets the message.
        if (QFileInfo::exists(caminhoIni) && !QFile::remove(caminhoIni))
            throw std::runtime_error("remove");
        QDir().mkpath(QFileInfo(caminhoIni).absolutePath());
        IniFile ini(caminhoIni);
        for (qsizetype i = 0; i < itens.size(); ++i) {
            // Sections are positions from 0, not stored numbers: files 3 and 8 become section 0
            // with SEQUENCIAL 3 and section 1 with SEQUENCIAL 8.
            const QString secao = QString::number(i);
            ini.writeString(secao, QStringLiteral("SEQUENCIAL"), QString::number(itens[i].numero));
            ini.writeString(secao, QStringLiteral("NOME"), NomeSeguro(itens[i].conteudo.nome, QStringLiteral("arquivo")));
        }
    } catch (const std::exception &) {
        armazem::DefinirErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminhoIni));
        return {};
    }
    return caminhoIni;
}

// ---- quality documents ----

QString SGQ_Listar(const QString &banco)
{
    QList<PastaSgq> pastas;
    armazem::Executar(banco, {SgqPastas, SgqDocumentos}, [&](QSqlDatabase &db) {
        SqlQuery q(db);
        preparar(q, "SELECT SP_CODIGO, SP_NOME FROM SGQ_PASTAS", {}).open();
        for (; !q.eof(); q.next())
            pastas.append({q.asString(QStringLiteral("SP_CODIGO")), q.asString(QStringLiteral("SP_NOME"))});
    });
    // Sorted here because the database would order the codes as text, with "4.10" ahead of "4.2".
    std::sort(pastas.begin(), pastas.end(), [](const PastaSgq &a, const PastaSgq &b) { return AntesNaArvore(a.codigo, b.codigo); });
    QStringList entradas;
    for (const PastaSgq &p : std::as_const(pastas))
        entradas << p.codigo + QStringLiteral(" - ") + p.nome;
    return entradas.join(u';');
}

QString SGQ_ListarDocs(const QString &banco, const QString &pasta)
{
    QStringList entradas;
    armazem::Executar(banco, {SgqPastas, SgqDocumentos}, [&](QSqlDatabase &db) {
        SqlQuery q(db);
        // Takes the bare code, not "code - name", and matches it exactly: documents of subfolders
        // are not listed.
        preparar(q, "SELECT SD_NUMERO, SD_NOME FROM SGQ_DOCUMENTOS WHERE SD_PASTA = :PASTA ORDER BY SD_NUMERO",
                 {{"PASTA", pasta.trimmed()}})
            .open();
        for (; !q.eof(); q.next())
            entradas << q.asString(QStringLiteral("SD_NUMERO")) + QStringLiteral(" - ") + q.asString(QStringLiteral("SD_NOME"));
    });
    return entradas.join(u';');
}

QString SGQ_CaminhoDoc(const QString &banco, int documento)
{
    QString caminho;
    armazem::Executar(banco, {SgqPastas, SgqDocumentos}, [&](QSqlDatabase &db) {
        SqlQuery q(db);
        // The left join keeps a document whose folder code has no row in SGQ_PASTAS; an inner join
        // would make it look nonexistent.
        preparar(q,
                 "SELECT D.SD_PASTA, D.SD_NOME, P.SP_NOME FROM SGQ_DOCUMENTOS D "
                 "LEFT JOIN SGQ_PASTAS P ON P.SP_CODIGO = D.SD_PASTA WHERE D.SD_NUMERO = :NUMERO",
                 {{"NUMERO", documento}})
            .open();
        if (q.isEmpty())
            return;
        // The folder's name goes through TextoParaNome first, so that a slash in it becomes "-".
        // NomeSeguro alone would cut at that slash and lose the code in front.
        const QString pasta = NomeSeguro(q.asString(QStringLiteral("SD_PASTA")) + QStringLiteral(" - ")
                                             + TextoParaNome(q.asString(QStringLiteral("SP_NOME"))),
                                         QStringLiteral("SGQ"));
        // A relative path such as "4.2 - Compras/17/manual.pdf". The document number gets a folder
        // of its own, so equal file names do not clash and SGQ_Incluir can read the number back.
        // An unknown document gives an empty string.
        caminho = pasta + u'/' + QString::number(documento) + u'/'
                  + NomeSeguro(q.asString(QStringLiteral("SD_NOME")), QStringLiteral("documento"));
    });
    return caminho;
}

bool SGQ_Salvar(const QString &banco, int documento, const QString &, const QString &destino)
{
    std::optional<Conteudo> c;
    const bool ok = armazem::Executar(banco, {SgqPastas, SgqDocumentos}, [&](QSqlDatabase &db) {
        SqlQuery q(db);
        preparar(q, "SELECT SD_CONTEUDO, SD_DATAHORA FROM SGQ_DOCUMENTOS WHERE SD_NUMERO = :NUMERO", {{"NUMERO", documento}})
            .open();
        // Refusing inside the lambda makes `ok` imply that `c` is filled, which the dereference
        // after it depends on.
        if (q.isEmpty())
            recusar(QStringLiteral("Nenhum documento %1.").arg(documento));
        c = conteudoDe(q, "SD_CONTEUDO", "SD_DATAHORA");
    });
    return ok && gravarArquivo(destino, *c);
}

bool SGQ_Incluir(const QString &banco, const QString &, const QString &arquivo, const QString &pastaLocal)
{
    // canonicalFilePath() resolves links and "..", and is empty for a path that does not exist.
    // Comparing the resolved forms keeps a file from passing as inside the folder through either
    // of them.
    const QString raiz = QFileInfo(pastaLocal).canonicalFilePath();
    const QString caminho = QFileInfo(arquivo).canonicalFilePath();
    // The slash is part of the comparison: without it "/dados/sgq2/x" would count as inside
    // "/dados/sgq".
    if (raiz.isEmpty() || caminho.isEmpty() || !caminho.startsWith(raiz + u'/')) {
        armazem::DefinirErro(QStringLiteral("O arquivo %1 não está na pasta %2.").arg(arquivo, pastaLocal));
        return false;
    }
    QStringList partes = caminho.mid(raiz.size() + 1).split(u'/');
    partes.removeLast();
    // SGQ_CaminhoDoc's path: "<code> - <name>/<number>/<file>".
    std::optional<int> numero;
    static const QRegularExpression soNumero(QStringLiteral("^\\d{1,9}$"));
    // Only the last folder can be the number, and only with another folder above it. "4.2 -
    // Compras/17/manual.pdf" gives number 17 and one folder; a file directly in "4.2 - Compras"
    // has no number and is treated as new. Nine digits at most always fit an int.
    if (partes.size() >= 2 && soNumero.match(partes.last()).hasMatch())
        numero = partes.takeLast().toInt();
    QList<PastaSgq> pastas;
    for (const QString &parte : std::as_const(partes)) {
        const QRegularExpressionMatch m = NomePasta().match(parte);
        // Every level between the root and the file must have the form "code - name"; a single one
        // that does not refuses the whole file before anything is stored.
        if (!m.hasMatch() || m.captured(1).size() > TamanhoTipo) {
            armazem::DefinirErro(QStringLiteral("A pasta \"%1\" não tem o nome no formato \"código - nome\".").arg(parte));
            return false;
        }
        pastas.append({m.captured(1), m.captured(2).trimmed().left(TamanhoTexto)});
    }
    if (pastas.isEmpty()) {
        armazem::DefinirErro(QStringLiteral("O arquivo %1 deve estar numa pasta \"código - nome\".").arg(arquivo));
        return false;
    }
    Conteudo c;
    if (!lerArquivo(caminho, c))
        return false;
    return armazem::Executar(banco, {SgqPastas, SgqDocumentos}, [&](QSqlDatabase &db) {
        // Adds the folders still missing, from the outermost in. A code that exists keeps its
        // stored name, even when the local folder is called something else.
        for (const PastaSgq &p : std::as_const(pastas))
            executar(db,
                     "MERGE INTO SGQ_PASTAS P USING RDB$DATABASE ON P.SP_CODIGO = :CODIGO "
                     "WHEN NOT MATCHED THEN INSERT (SP_CODIGO, SP_NOME) VALUES (:CODIGO_NOVO, :NOME)",
                     {{"CODIGO", p.codigo}, {"CODIGO_NOVO", p.codigo}, {"NOME", p.nome}});
        // The document goes to the innermost folder. NUMERO is left out because both statements
        // below set it on their own. An initializer_list only refers to its elements, which live
        // as long as this variable, so it must not be kept beyond this lambda.
        const Parametros valores = {{"PASTA", pastas.last().codigo},
                                    {"NOME", c.nome.left(TamanhoTexto)},
                                    {"DATAHORA", c.dataHora},
                                    {"CONTEUDO", c.bytes}};
        const auto gravar = [&](int n) {
            SqlQuery q(db);
            preparar(q,
                     "UPDATE OR INSERT INTO SGQ_DOCUMENTOS (SD_NUMERO, SD_PASTA, SD_NOME, SD_DATAHORA, SD_CONTEUDO) "
                     "VALUES (:NUMERO, :PASTA, :NOME, :DATAHORA, :CONTEUDO) MATCHING (SD_NUMERO)",
                     valores);
            q.setParam(QStringLiteral("NUMERO"), n);
            q.execSql();
        };
        // A number found in the path updates that document, its folder included, or creates it
        // again under the same number if it is gone.
        if (numero) {
            gravar(*numero);
            return;
        }
        // A new number is the largest plus one; another workstation may take
        // the same one at the same moment, so it is read again and retried.
        for (int tentativa = 1;; ++tentativa) {
            SqlQuery q(db);
            preparar(q, "SELECT COALESCE(MAX(SD_NUMERO), 0) + 1 FROM SGQ_DOCUMENTOS", {}).open();
            // COALESCE makes the first number 1 when the table is empty.
            const int novo = q.value(0).toInt();
            try {
                SqlQuery ins(db);
                preparar(ins,
                         "INSERT INTO SGQ_DOCUMENTOS (SD_NUMERO, SD_PASTA, SD_NOME, SD_DATAHORA, SD_CONTEUDO) "
                         "VALUES (:NUMERO, :PASTA, :NOME, :DATAHORA, :CONTEUDO)",
                         valores);
                ins.setParam(QStringLiteral("NUMERO"), novo);
                ins.execSql();
                return;
            } catch (const ErroBanco &erro) {
                // -803 is Firebird's SQL code for a duplicate key, here a number taken in the
                // meantime. Other errors, and a third collision in a row, go on to Executar. The
                // loop has no condition of its own: it ends by the return or by this throw.
                if (erro.codigo() != -803 || tentativa == 3)
                    throw;
            }
        }
    });
}

bool SGQ_Apagar(const QString &banco, int documento, const QString &)
{
    return armazem::Executar(banco, {SgqPastas, SgqDocumentos}, [&](QSqlDatabase &db) {
        // Removes the document only; its folder stays listed even when this was the last one in
        // it.
        if (executar(db, "DELETE FROM SGQ_DOCUMENTOS WHERE SD_NUMERO = :NUMERO", {{"NUMERO", documento}}) == 0)
            recusar(QStringLiteral("Nenhum documento %1.").arg(documento));
    });
}

bool SGQ_ApagarPasta(const QString &banco, const QString &pasta)
{
    const QString codigo = pasta.trimmed();
    // The tree's root has no code: removing "everything" is not a folder.
    if (!CodigoPasta().match(codigo).hasMatch()) {
        armazem::DefinirErro(QStringLiteral("Código de pasta inválido: \"%1\".").arg(pasta));
        return false;
    }
    // The dot limits the prefix to real subfolders: "4" takes "4.1" and "4.1.2" along but leaves
    // "40" and "41" alone.
    const QString abaixo = codigo + u'.';
    return armazem::Executar(banco, {SgqPastas, SgqDocumentos}, [&](QSqlDatabase &db) {
        // Documents and folders go in one transaction, so a failure in the second delete brings
        // the documents back. A code that matches nothing is not an error.
        executar(db, "DELETE FROM SGQ_DOCUMENTOS WHERE SD_PASTA = :CODIGO OR SD_PASTA STARTING WITH :ABAIXO",
                 {{"CODIGO", codigo}, {"ABAIXO", abaixo}});
        executar(db, "DELETE FROM SGQ_PASTAS WHERE SP_CODIGO = :CODIGO OR SP_CODIGO STARTING WITH :ABAIXO",
                 {{"CODIGO", codigo}, {"ABAIXO", abaixo}});
    });
}
