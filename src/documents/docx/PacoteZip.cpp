#include "documents/docx/PacoteZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <zip.h>

namespace docx {

namespace pacote_zip {

QString textoErro(zip_error_t *erro)
{
    return QString::fromLocal8Bit(zip_error_strerror(erro));
}

[[noreturn]] void falhar(const QString &motivo)
{
    throw std::runtime_error(motivo.toStdString());
}

} // namespace pacote_zip

using namespace pacote_zip;

PacoteZip::PacoteZip() = default;

PacoteZip::~PacoteZip()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool PacoteZip::Carregar(const QByteArray &bytes, QString &erro)
{
    if (m_zip) {
        zip_discard(m_zip);
        m_zip = nullptr;
    }
    m_bytes = bytes;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *fonte = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &ze);
    if (fonte)
        m_zip = zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!m_zip) {
        erro = textoErro(&ze);
        if (fonte)
            zip_source_free(fonte);
    }
    zip_error_fini(&ze);
    return m_zip != nullptr;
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

QByteArray PacoteZip::Ler(const QString &nome) const
{
    const QByteArray nomeUtf8 = nome.toUtf8();
    const zip_int64_t indice = m_zip ? zip_name_locate(m_zip, nomeUtf8.constData(), 0) : -1;
    if (indice < 0)
        falhar(QStringLiteral("a parte \"%1\" não existe no pacote").arg(nome));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(indice), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        falhar(QStringLiteral("a parte \"%1\" está danificada").arg(nome));
    zip_file_t *arquivo = zip_fopen_index(m_zip, zip_uint64_t(indice), 0);
    if (!arquivo)
        falhar(QStringLiteral("a parte \"%1\" está danificada: %2").arg(nome, QString::fromLocal8Bit(zip_strerror(m_zip))));
    QByteArray dados(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t lidos = zip_fread(arquivo, dados.data(), st.size);
    const bool inteiro = lidos == zip_int64_t(st.size);
    zip_fclose(arquivo);
    if (!inteiro)
        falhar(QStringLiteral("a parte \"%1\" está danificada").arg(nome));
    return dados;
}

void PacoteZip::Gravar(const QString &destino, const QHash<QString, QByteArray> &alteradas) const
{
    const QFileInfo info(destino);
    const QString pasta = info.absolutePath();
    const QString temporario =
        QDir(pasta).filePath(QStringLiteral(".%1.%2.tmp").arg(info.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    int codigo = 0;
    zip_t *saida = zip_open(QFile::encodeName(temporario).constData(), ZIP_CREATE | ZIP_EXCL, &codigo);
    if (!saida) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, codigo);
        const QString motivo = textoErro(&ze);
        zip_error_fini(&ze);
        falhar(motivo);
    }
    auto descartar = [&](const QString &motivo) {
        zip_discard(saida);
        QFile::remove(temporario);
        falhar(motivo);
    };
    auto adicionar = [&](const QString &nome, zip_source_t *fonte) {
        if (!fonte || zip_file_add(saida, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8) < 0) {
            const QString motivo = QString::fromLocal8Bit(zip_strerror(saida));
            zip_source_free(fonte);
            descartar(motivo);
        }
    };
    QStringList novas = alteradas.keys();
    const zip_int64_t total = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        const QString nome = QString::fromUtf8(zip_get_name(m_zip, zip_uint64_t(i), 0));
        const auto alterada = alteradas.constFind(nome);
        if (alterada != alteradas.cend()) {
            adicionar(nome, zip_source_buffer(saida, alterada->constData(), zip_uint64_t(alterada->size()), 0));
            novas.removeOne(nome);
        } else {
            adicionar(nome, zip_source_zip(saida, m_zip, zip_uint64_t(i), 0, 0, -1));
        }
    }
    novas.sort();
    for (const QString &nome : std::as_const(novas)) {
        const QByteArray &dados = *alteradas.constFind(nome);
        adicionar(nome, zip_source_buffer(saida, dados.constData(), zip_uint64_t(dados.size()), 0));
    }
    if (zip_close(saida) != 0)
        descartar(QString::fromLocal8Bit(zip_strerror(saida)));
    std::error_code erro;
    std::filesystem::rename(QFile::encodeName(temporario).toStdString(), QFile::encodeName(destino).toStdString(), erro);
    if (erro) {
        QFile::remove(temporario);
        falhar(QString::fromLocal8Bit(erro.message().c_str()));
    }
}

} // namespace docx
