/*
 * Reads a zip package held in memory and writes a changed copy of it through libzip. Loading first
 * judges the end records from the raw bytes and only then lets libzip open them; the open archive
 * then answers lookups, gives part sizes and contents, and supplies the unchanged parts of a save.
 * The archive reads from the byte array kept beside it, so the two must be replaced and released
 * in the right order. A failed load is reported by a return value and a text, while failures in
 * reading a part or saving are thrown as std::runtime_error with a Portuguese reason.
 */
#include "documents/docx/PacoteZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <filesystem>
#include <stdexcept>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <zip.h>

namespace docx {

namespace pacote_zip {

// libzip's reason in the user's words.
QString MotivoZip(int codigo)
{
    switch (codigo) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("não é um arquivo compactado (zip)");
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("o arquivo está incompleto ou inconsistente");
    case ZIP_ER_CRC:
        return QStringLiteral("uma parte não confere com a sua verificação (CRC)");
    case ZIP_ER_EXISTS:
        return QStringLiteral("duas partes têm o mesmo nome");
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("usa compressão ou criptografia não suportada");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("os dados compactados de uma parte estão danificados");
    case ZIP_ER_MEMORY:
        return QStringLiteral("memória insuficiente");
    default:
        return QStringLiteral("erro %1 da biblioteca zip").arg(codigo);
    }
}

QString MotivoZip(const zip_error_t *erro)
{
    return MotivoZip(zip_error_code_zip(erro));
}

// Why a file could not be written into `pasta`, by the system's error code.
QString MotivoGravacao(int codigo, const QString &pasta, const QString &nome)
{
    const QString local = QDir::toNativeSeparators(pasta);
    switch (codigo) {
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("sem permissão para gravar na pasta \"%1\"").arg(local);
    // An exhausted quota (EDQUOT) is told as a full disk.
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("o disco da pasta \"%1\" está cheio").arg(local);
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta \"%1\" não existe").arg(local);
    case EISDIR:
        // Both texts go in through one arg call, so a "%2" inside the file name stays literal
        // instead of being filled with the folder.
        return QStringLiteral("já existe uma pasta chamada \"%1\" em \"%2\"").arg(nome, local);
    default:
        return QStringLiteral("erro %1 do sistema ao gravar na pasta \"%2\"").arg(codigo).arg(local);
    }
}

QString MotivoGravacao(const zip_error_t *erro, const QString &pasta, const QString &nome)
{
    // libzip's own code says only which operation failed; the errno beneath it tells why. A write
    // error carrying ENOSPC thus becomes the full disk message, and an error without an errno
    // falls back to the library's reason.
    if (zip_error_system_type(erro) == ZIP_ET_SYS && zip_error_code_system(erro) != 0)
        return MotivoGravacao(zip_error_code_system(erro), pasta, nome);
    return MotivoZip(erro);
}

// Never returns, which the callers rely on: the code after a failed check goes on as if the check
// had passed.
[[noreturn]] void falhar(const QString &motivo)
{
    throw std::runtime_error(motivo.toStdString());
}

} // namespace pacote_zip

using namespace pacote_zip;

PacoteZip::PacoteZip() = default;

PacoteZip::~PacoteZip()
{
    // Discarding here, in the destructor's body, comes before the members are destroyed, so the
    // archive is gone before the bytes it reads from.
    if (m_zip)
        zip_discard(m_zip);
}

// Returns false with the reason in `erro` and leaves no archive open. The former archive is closed
// first, even when the new bytes are then refused, because assigning m_bytes would otherwise
// release the buffer it still reads.
bool PacoteZip::Carregar(const QByteArray &bytes, QString &erro)
{
    if (m_zip) {
        zip_discard(m_zip);
        m_zip = nullptr;
    }
    // Two end records libzip would both read, say, are not left to its
    // choice.
    if (const auto diretorio = DeclaracaoDoDiretorio(bytes); diretorio && !diretorio->coerente) {
        erro = MotivoZip(ZIP_ER_INCONS);
        return false;
    }
    // The source made below doesn't copy the data (its free flag is 0), so this member must stay
    // unchanged for as long as m_zip is open.
    m_bytes = bytes;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *fonte = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &ze);
    if (fonte)
        m_zip = zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!m_zip) {
        // A zip's start without its end: the file was cut short.
        erro = zip_error_code_zip(&ze) == ZIP_ER_NOZIP && bytes.startsWith("PK\x03\x04") ? MotivoZip(ZIP_ER_EOF)
                                                                                          : MotivoZip(&ze);
        // libzip takes over the source only when the open succeeds; after a failure it is still
        // ours to free.
        if (fonte)
            zip_source_free(fonte);
    }
    zip_error_fini(&ze);
    return m_zip != nullptr;
}

// Scans raw bytes for end records without opening an archive, and gives nullopt when the searched
// tail has none. `bytes` may be just a stretch of the file starting at `inicio`: 70,000 bytes from
// position 930,000 imply a file of 1,000,000 unless `tamanhoArquivo` says otherwise.
std::optional<PacoteZip::DiretorioDeclarado> PacoteZip::DeclaracaoDoDiretorio(const QByteArray &bytes, quint64 inicio,
                                                                                std::optional<quint64> tamanhoArquivo)
{
    // Positions are the file's; what lies outside `bytes` reads as nothing.
    const qsizetype tamanho = qsizetype(tamanhoArquivo.value_or(inicio + quint64(bytes.size())));
    // Written with subtractions because `i` may be any 64-bit number read from the file, and `i +
    // largura` could wrap round to a small value that passes.
    const auto dentro = [&](quint64 i, quint64 largura) {
        return i >= inicio && i - inicio <= quint64(bytes.size()) && quint64(bytes.size()) - (i - inicio) >= largura;
    };
    // Little-endian, as zip stores its numbers: the bytes 2C 01 give 0x012C, or 300. A field not
    // wholly inside `bytes` gives 0.
    const auto numero = [&](quint64 i, int largura) {
        quint64 valor = 0;
        if (!dentro(i, quint64(largura)))
            return valor;
        for (int b = largura - 1; b >= 0; --b)
            valor = valor << 8 | quint8(bytes[qsizetype(i - inicio) + b]);
        return valor;
    };
    const auto assinatura = [&](quint64 i, const char *esperada) {
        return dentro(i, 4) && std::memcmp(bytes.constData() + (i - inicio), esperada, 4) == 0;
    };
    constexpr qsizetype LocalizadorZip64 = 20;
    constexpr quint64 CabecalhoCentral = 46;
    std::optional<DiretorioDeclarado> declarado;
    int finais = 0;
    // The library looks for end records in the file's last 64 KB and some (a
    // comment's room, the record and a zip64 locator), and reads the
    // directory of every record whose comment reaches the end of the file.
    const qsizetype limite = std::max<qsizetype>(qsizetype(inicio), tamanho - TamanhoCauda);
    // Signed positions matter here: a file shorter than an end record starts below `limite`, and
    // the loop doesn't run.
    for (qsizetype fim = tamanho - Fim; fim >= limite; --fim) {
        if (!assinatura(quint64(fim), "PK\x05\x06"))
            continue;
        if (!declarado)
            declarado.emplace();
        DiretorioDeclarado &d = *declarado;
        quint64 total = numero(quint64(fim) + 10, 2);
        quint64 noDisco = numero(quint64(fim) + 8, 2);
        quint64 tamanhoDiretorio = numero(quint64(fim) + 12, 4);
        quint64 inicioDiretorio = numero(quint64(fim) + 16, 4);
        // True when the record and its comment end exactly where the file does. In a 1,000-byte
        // file, a record at 978 with an empty comment qualifies, since 978 + 22 + 0 = 1,000.
        const bool final = fim + Fim + qsizetype(numero(quint64(fim) + 20, 2)) == tamanho;
        const bool zip64 = fim >= LocalizadorZip64 && assinatura(quint64(fim - LocalizadorZip64), "PK\x06\x07");
        if (zip64) {
            // Its counts and directory come from the zip64 record, whatever
            // the plain record says; a record missing where the locator
            // points is refused by the library before it reads anything.
            const quint64 registro = numero(quint64(fim - LocalizadorZip64) + 8, 8);
            if (!assinatura(registro, "PK\x06\x06") || !dentro(registro, 56))
                continue;
            const quint64 total64 = numero(registro + 32, 8);
            const quint64 noDisco64 = numero(registro + 24, 8);
            // 0xFFFF in the plain record means "see the zip64 record"; any other count there must
            // agree with the zip64 one.
            if (final && ((total != 0xFFFF && total != total64) || (noDisco != 0xFFFF && noDisco != noDisco64)))
                d.coerente = false;
            total = total64;
            noDisco = noDisco64;
            tamanhoDiretorio = numero(registro + 40, 8);
            inicioDiretorio = numero(registro + 48, 8);
        }
        // The largest count of the records seen, including those whose comment does not reach the
        // end of the file; those have no say in `coerente` below.
        d.entradas = std::max(d.entradas, total);
        if (!final)
            continue;
        ++finais;
        // The entries on this disk must be all the entries, and the directory must have room for
        // them at 46 bytes a header or more. A directory of 400 bytes holds at most 8 headers, so
        // a count of 10 is refused. Dividing avoids the overflow that multiplying a 64-bit count
        // could bring.
        if (noDisco != total || tamanhoDiretorio / CabecalhoCentral < total) {
            d.coerente = false;
        } else if (!zip64 && tamanhoDiretorio / CabecalhoCentral > total) {
            // A plain count is taken as the entries modulo 65 536: the
            // library goes on reading headers as long as the directory has
            // them, and so are they counted here.
            quint64 cabecalhos = 0;
            // Both numbers come from 4-byte fields in this branch, so the 64-bit sum can't
            // overflow.
            const quint64 fimDiretorio = inicioDiretorio + tamanhoDiretorio;
            // Each step passes the fixed header plus its name, extra field and comment. With
            // 65,537 entries the plain count reads 1, but the directory has at least 3,014,702
            // bytes, so the walk runs and finds the real number.
            for (quint64 i = inicioDiretorio; i + CabecalhoCentral <= fimDiretorio && assinatura(i, "PK\x01\x02"); ++cabecalhos)
                i += CabecalhoCentral + numero(i + 28, 2) + numero(i + 30, 2) + numero(i + 32, 2);
            d.entradas = std::max(d.entradas, cabecalhos);
        }
    }
    // Two records can both end with the file when one lies inside the other's comment; they may
    // describe different directories.
    if (finais > 1)
        declarado->coerente = false;
    return declarado;
}

bool PacoteZip::Contem(const QString &nome) const
{
    return m_zip && zip_name_locate(m_zip, nome.toUtf8().constData(), 0) >= 0;
}

QStringList PacoteZip::Entradas() const
{
    QStringList nomes;
    const zip_int64_t total = m_zip ? zip_get_num_entries(m_zip, 0) : 0;
    for (zip_int64_t i = 0; i < total; ++i)
        nomes << QString::fromUtf8(zip_get_name(m_zip, zip_uint64_t(i), 0));
    return nomes;
}

// The uncompressed size the package states, not yet checked against the data. It throws when the
// part is absent, or when no package is loaded.
quint64 PacoteZip::Tamanho(const QString &nome) const
{
    const zip_int64_t indice = m_zip ? zip_name_locate(m_zip, nome.toUtf8().constData(), 0) : -1;
    if (indice < 0)
        falhar(QStringLiteral("a parte \"%1\" não existe no pacote").arg(nome));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(indice), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        falhar(QStringLiteral("a parte \"%1\" está danificada").arg(nome));
    return st.size;
}

QByteArray PacoteZip::Ler(const QString &nome) const
{
    // Also the guard for the lines below: it throws without a package or without the part, so
    // m_zip and the index are usable after it.
    const quint64 tamanho = Tamanho(nome);
    const zip_int64_t indice = zip_name_locate(m_zip, nome.toUtf8().constData(), 0);
    zip_file_t *arquivo = zip_fopen_index(m_zip, zip_uint64_t(indice), 0);
    if (!arquivo)
        falhar(QStringLiteral("a parte \"%1\" está danificada: %2").arg(nome, MotivoZip(zip_get_error(m_zip))));
    // Callers bound the stated size; a part holding more than it states is
    // damaged, and reading one byte past it is also what makes libzip check
    // the part's CRC.
    QByteArray dados(qsizetype(tamanho), Qt::Uninitialized);
    const zip_int64_t lidos = zip_fread(arquivo, dados.data(), tamanho);
    char alem = 0;
    // Only 0 is a good end: 1 means more data than stated, and -1 a short read, a failed check or
    // a read error. An empty part passes with 0 in both reads.
    const zip_int64_t sobra = lidos == zip_int64_t(tamanho) ? zip_fread(arquivo, &alem, 1) : -1;
    // Taken before zip_fclose, which frees the error along with the file.
    const int codigo = zip_error_code_zip(zip_file_get_error(arquivo));
    zip_fclose(arquivo);
    if (sobra != 0)
        falhar(codigo == ZIP_ER_OK ? QStringLiteral("a parte \"%1\" está danificada").arg(nome)
                                   : QStringLiteral("a parte \"%1\" está danificada: %2").arg(nome, MotivoZip(codigo)));
    return dados;
}

// Writes the package with the parts in `alteradas` replaced or added, keeping the order of the
// existing entries. Everything goes to a temporary file first, so an existing `destino` stays as
// it was until the final rename.
void PacoteZip::Gravar(const QString &destino, const QHash<QString, Pedacos> &alteradas) const
{
    const QFileInfo info(destino);
    const QString pasta = info.absolutePath();
    // In the same folder as `destino`, so that the rename stays within one file system.
    // "carta.docx" gives ".carta.docx.", 32 hexadecimal digits and ".tmp".
    const QString temporario =
        QDir(pasta).filePath(QStringLiteral(".%1.%2.tmp").arg(info.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    int codigo = 0;
    zip_t *saida = zip_open(QFile::encodeName(temporario).constData(), ZIP_CREATE | ZIP_EXCL, &codigo);
    if (!saida) {
        zip_error_t ze;
        // For a system error this picks up the current errno, so nothing that may change errno
        // belongs between the failed open and here.
        zip_error_init_with_code(&ze, codigo);
        const QString motivo = MotivoGravacao(&ze, pasta, info.fileName());
        zip_error_fini(&ze);
        falhar(motivo);
    }
    // Ends in a throw, so the callers go on only after success. The reason must be built before
    // the call, since the error it is read from belongs to `saida`.
    auto descartar = [&](const QString &motivo) {
        zip_discard(saida);
        QFile::remove(temporario);
        falhar(motivo);
    };
    // libzip owns the source once it is added; after a failure it is freed here, where a null
    // source does no harm.
    auto adicionar = [&](const QString &nome, zip_source_t *fonte) {
        const zip_int64_t indice = fonte ? zip_file_add(saida, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8) : -1;
        if (indice < 0) {
            const QString motivo = MotivoGravacao(zip_get_error(saida), pasta, info.fileName());
            zip_source_free(fonte);
            descartar(motivo);
        }
        return zip_uint64_t(indice);
    };
    auto escrever = [&](const QString &nome, const Pedacos &pedacos) {
        std::vector<zip_buffer_fragment_t> fragmentos;
        // The fragments point into the caller's byte arrays without copying them, and libzip reads
        // them only in zip_close. `alteradas` must therefore stay untouched until then.
        for (const QByteArray &p : pedacos)
            fragmentos.push_back({reinterpret_cast<zip_uint8_t *>(const_cast<char *>(p.constData())), zip_uint64_t(p.size())});
        const zip_uint64_t indice =
            adicionar(nome, zip_source_buffer_fragment(saida, fragmentos.data(), zip_uint64_t(fragmentos.size()), 0));
        if (zip_set_file_compression(saida, indice, ZIP_CM_DEFLATE, NivelDeflate) != 0)
            descartar(MotivoGravacao(zip_get_error(saida), pasta, info.fileName()));
    };
    // Starts with every changed part and loses those that replace an existing entry; what remains
    // is new to the package and is added at the end.
    QStringList novas = alteradas.keys();
    const zip_int64_t total = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        const QString nome = QString::fromUtf8(zip_get_name(m_zip, zip_uint64_t(i), 0));
        const auto alterada = alteradas.constFind(nome);
        if (alterada != alteradas.cend()) {
            escrever(nome, *alterada);
            novas.removeOne(nome);
        } else {
            // Copied as it is: libzip would deflate a stored entry anew.
            const zip_uint64_t indice = adicionar(nome, zip_source_zip(saida, m_zip, zip_uint64_t(i), 0, 0, -1));
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_COMP_METHOD)
                && st.comp_method == ZIP_CM_STORE && zip_set_file_compression(saida, indice, ZIP_CM_STORE, 0) != 0)
                descartar(MotivoGravacao(zip_get_error(saida), pasta, info.fileName()));
        }
    }
    // Hash order varies, so sorting gives the added parts a fixed order.
    novas.sort();
    for (const QString &nome : std::as_const(novas)) {
        escrever(nome, *alteradas.constFind(nome));
    }
    // The entries are compressed and written here, so a full disk shows up at this point. A failed
    // close leaves `saida` open, and `descartar` still has to release it.
    if (zip_close(saida) != 0)
        descartar(MotivoGravacao(zip_get_error(saida), pasta, info.fileName()));
    std::error_code erro;
    std::filesystem::rename(QFile::encodeName(temporario).toStdString(), QFile::encodeName(destino).toStdString(), erro);
    // `saida` was freed by the successful close, so `descartar` must not be used any more; only
    // the temporary file is left to remove.
    if (erro) {
        QFile::remove(temporario);
        falhar(MotivoGravacao(erro.value(), pasta, info.fileName()));
    }
}

} // namespace docx
