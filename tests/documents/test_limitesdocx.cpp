#include "LeituraDocx.h"
#include "PacotesForjados.h"
#include "documents/docx/ConversaoLibreOffice.h"
#include "documents/docx/DocumentoDocx.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <tuple>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

namespace teste_limitesdocx {

using docx::DocumentoDocx;
using docx::ErroDocumento;
using docx::Escopo;
using leitura_docx::LerTextoDocx;
using leitura_docx::PacoteDocx;
using leitura_docx::Paragrafo;

constexpr qsizetype MB = qsizetype(1) << 20;

QByteArray LerBytes(const QString &arquivo)
{
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    return f.readAll();
}

void GravarBytes(const QString &arquivo, const QByteArray &bytes)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << arquivo.toStdString();
    f.write(bytes);
}

// Puts `dados` in the package as the part `nome` (added or replaced) through
// libzip, deflated or stored.
void GravarParte(const QString &arquivo, const char *nome, const QByteArray &dados, zip_int32_t metodo = ZIP_CM_DEFLATE)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), 0, &erro);
    ASSERT_NE(z, nullptr) << erro;
    zip_source_t *fonte = zip_source_buffer(z, dados.constData(), zip_uint64_t(dados.size()), 0);
    zip_int64_t indice = zip_name_locate(z, nome, 0);
    if (indice < 0)
        indice = zip_file_add(z, nome, fonte, 0);
    else if (zip_file_replace(z, zip_uint64_t(indice), fonte, 0) < 0)
        indice = -1;
    ASSERT_GE(indice, 0) << zip_strerror(z);
    zip_set_file_compression(z, zip_uint64_t(indice), metodo, metodo == ZIP_CM_DEFLATE ? 1 : 0);
    ASSERT_EQ(zip_close(z), 0) << zip_strerror(z);
}

// The main part with `texto` as the whole text of one run.
QByteArray DocumentoComTexto(const QByteArray &texto)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document ") + leitura_docx::NamespacesWord
           + "><w:body><w:p><w:r><w:t>" + texto + "</w:t></w:r></w:p></w:body></w:document>";
}

// A field of the part's local and central headers rewritten in place, as a
// damaged or forged file has it: `local` and `central` are the field's offsets
// in each header, `largura` its size in bytes (little-endian).
void Remendar(QByteArray &zip, const QByteArray &parte, int local, int central, quint32 valor, int largura)
{
    const auto u16 = [&](qsizetype i) { return quint16(quint8(zip[i]) | quint8(zip[i + 1]) << 8); };
    const auto escrever = [&](qsizetype i) {
        for (int b = 0; b < largura; ++b)
            zip[i + b] = char((valor >> (8 * b)) & 0xFF);
    };
    int remendos = 0;
    for (const auto &[assinatura, tamanhoNome, nome, campo] :
         {std::tuple{QByteArray("PK\x03\x04", 4), 26, 30, local}, std::tuple{QByteArray("PK\x01\x02", 4), 28, 46, central}})
        for (qsizetype i = zip.indexOf(assinatura); i >= 0; i = zip.indexOf(assinatura, i + 4))
            if (zip.mid(i + nome, u16(i + tamanhoNome)) == parte) {
                escrever(i + campo);
                ++remendos;
            }
    ASSERT_EQ(remendos, 2) << parte.constData();
}

class LimitesDocx : public ::testing::Test
{
protected:
    QString caminho(const char *nome) const { return pasta.filePath(QString::fromUtf8(nome)); }
    // A package of one paragraph, written by the zip command.
    QString modelo(const char *nome, const QString &corpo = Paragrafo(QStringLiteral("@x@"))) const
    {
        PacoteDocx pacote{corpo, {}, {}, {}, {}};
        pacote.estilos = QStringLiteral("<w:style w:type=\"paragraph\" w:styleId=\"Normal\"/>");
        pacote.Gravar(caminho(nome));
        return caminho(nome);
    }
    // Abrir's refusal, empty when it opened.
    static QString recusa(const QString &arquivo)
    {
        try {
            DocumentoDocx documento;
            documento.Abrir(arquivo);
        } catch (const ErroDocumento &e) {
            return e.Mensagem();
        }
        return {};
    }
    QTemporaryDir pasta;
};

// Sizes are judged from what the package states before anything is inflated:
// a part over its limit, the parts together, the package file.
TEST_F(LimitesDocx, PartesGrandesDemaisSaoRecusadasAntesDeInflar)
{
    const qsizetype marcacao = DocumentoComTexto({}).size();
    // 65 MB of one letter: about 65 KB zipped.
    const QString uma = modelo("uma.docx");
    GravarParte(uma, "word/document.xml", DocumentoComTexto(QByteArray(65 * MB - marcacao, 'a')));
    // A forged size with 20 KB behind it.
    const QString forjada = modelo("forjada.docx");
    GravarParte(forjada, "word/document.xml", DocumentoComTexto(QByteArray(20 * 1024, 'a')), ZIP_CM_STORE);
    QByteArray bytes = LerBytes(forjada);
    Remendar(bytes, "word/document.xml", 22, 24, 0xFFFFFFF0u, 4);
    GravarBytes(forjada, bytes);
    // Parts each under the part limit, together over the sum's (two parts
    // cannot be: at most 64 MB each, they make the 128 MB of the sum).
    const QString soma = caminho("soma.docx");
    PacoteDocx tres{Paragrafo(QStringLiteral("@x@")), {}, QStringLiteral("<w:abstractNum w:abstractNumId=\"0\"/>"), {}, {}};
    tres.estilos = QStringLiteral("<w:style w:type=\"paragraph\" w:styleId=\"Normal\"/>");
    tres.Gravar(soma);
    // `raiz` padded with blanks to `tamanho` bytes in all.
    const auto parteCheia = [](const char *raiz, qsizetype tamanho) {
        const QByteArray abre = QByteArray("<") + raiz + " " + leitura_docx::NamespacesWord + ">";
        const QByteArray fecha = QByteArray("</") + raiz + ">";
        return abre + QByteArray(tamanho - abre.size() - fecha.size(), ' ') + fecha;
    };
    GravarParte(soma, "word/document.xml", DocumentoComTexto(QByteArray(63 * MB - marcacao, 'a')));
    GravarParte(soma, "word/styles.xml", parteCheia("w:styles", 63 * MB));
    GravarParte(soma, "word/numbering.xml", parteCheia("w:numbering", 3 * MB));
    // A package file over its own limit (sparse: nothing to read).
    const QString pacote = caminho("pacote.docx");
    {
        QFile f(pacote);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(257 * MB));
    }

    const std::pair<QString, QString> casos[] = {
        {uma, QStringLiteral("O arquivo \"uma.docx\" é grande demais: a parte \"word/document.xml\" tem 65 MB (máximo 64 MB).")},
        {forjada, QStringLiteral("O arquivo \"forjada.docx\" é grande demais: a parte \"word/document.xml\" tem 4.096 MB "
                                 "(máximo 64 MB).")},
        {soma, QStringLiteral("O arquivo \"soma.docx\" é grande demais: as partes de texto somam 129 MB (máximo 128 MB).")},
        {pacote, QStringLiteral("O arquivo \"pacote.docx\" é grande demais: tem 257 MB (máximo 256 MB).")},
    };
    for (const auto &[arquivo, mensagem] : casos)
        EXPECT_EQ(recusa(arquivo), mensagem);
}

// Entries are counted from the package's tail as libzip reads it, before it
// reads the directory: 10 000 open, one more is refused; so are a zip64
// record's count whatever the plain record says, a second end record in the
// first one's comment, and a directory holding more headers than its plain
// count (kept modulo 65 536). A tail read two ways is refused as damaged.
TEST_F(LimitesDocx, EntradasContadasComoABibliotecaAsLe)
{
    using pacotes_forjados::Final;
    using pacotes_forjados::GravarPacote;
    const auto comEntradas = [this](const char *nome, zip_int64_t total) {
        const QString arquivo = modelo(nome);
        int erro = 0;
        zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), 0, &erro);
        EXPECT_NE(z, nullptr) << erro;
        // Stored: ten thousand deflate streams of nothing take seconds to write.
        for (zip_int64_t i = zip_get_num_entries(z, 0); i < total; ++i)
            zip_set_file_compression(
                z, zip_uint64_t(zip_file_add(z, QByteArray("vazias/" + QByteArray::number(i)).constData(), zip_source_buffer(z, nullptr, 0, 0), 0)),
                ZIP_CM_STORE, 0);
        EXPECT_EQ(zip_close(z), 0);
        return arquivo;
    };
    const auto forjado = [this](const char *nome, quint64 entradas, Final final, bool esparso = false) {
        EXPECT_TRUE(GravarPacote(caminho(nome), entradas, final, esparso)) << nome;
        return caminho(nome);
    };
    // A zip64 end record and its locator, then the plain end record saying
    // "see zip64": no entry at all behind them.
    const QString milhao = caminho("milhao.docx");
    GravarBytes(milhao, pacotes_forjados::RegistrosZip64(1000000, 0, 0, 0)
                            + pacotes_forjados::RegistroFinal(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF));
    const QString inconsistente = QStringLiteral(
        "O arquivo \"%1\" está danificado ou não é um documento do Word (.docx): o arquivo está incompleto ou inconsistente");
    const std::pair<QString, QString> casos[] = {
        {comEntradas("dezmil.docx", 10000), QString()},
        {comEntradas("demais.docx", 10001), QStringLiteral("O arquivo \"demais.docx\" tem 10.001 partes (máximo 10.000).")},
        {milhao, QStringLiteral("O arquivo \"milhao.docx\" tem 1.000.000 partes (máximo 10.000).")},
        {forjado("cinco.docx", 10010, Final::Zip64ComContagemPequena),
         QStringLiteral("O arquivo \"cinco.docx\" tem 10.010 partes (máximo 10.000).")},
        {forjado("falso.docx", 10010, Final::FinalFalsoNoComentario),
         QStringLiteral("O arquivo \"falso.docx\" tem 10.010 partes (máximo 10.000).")},
        {forjado("modulo.docx", 65546, Final::ContagemModulo),
         QStringLiteral("O arquivo \"modulo.docx\" tem 65.546 partes (máximo 10.000).")},
        // Their directories a hole of zeros: refused from the tail alone.
        {forjado("cinco-milhao.docx", 1000010, Final::Zip64ComContagemPequena, true),
         QStringLiteral("O arquivo \"cinco-milhao.docx\" tem 1.000.010 partes (máximo 10.000).")},
        {forjado("falso-milhao.docx", 1000010, Final::FinalFalsoNoComentario, true),
         QStringLiteral("O arquivo \"falso-milhao.docx\" tem 1.000.010 partes (máximo 10.000).")},
        // Few entries, read two ways.
        {forjado("dois-finais.docx", 8, Final::FinalFalsoNoComentario), inconsistente.arg(u"dois-finais.docx")},
        {forjado("contagens.docx", 8, Final::Zip64ComContagemPequena), inconsistente.arg(u"contagens.docx")},
    };
    for (const auto &[arquivo, mensagem] : casos)
        EXPECT_EQ(recusa(arquivo), mensagem);
}

// What a run builds is bounded apart from the template: the main part once
// per copy, up to what the engine reads back (64 MB). The copy that would pass
// it is refused, whoever asks for it.
TEST_F(LimitesDocx, CopiasAlemDoTextoMaximoSaoRecusadas)
{
    const QString arquivo = modelo("grande.docx");
    // 20 MB of the main part in a comment after the body, which copies leave.
    const QByteArray documento = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document ") + leitura_docx::NamespacesWord
                                 + "><w:body><w:p><w:r><w:t>@x@</w:t></w:r></w:p></w:body><!--" + QByteArray(20 * MB, 'x')
                                 + "--></w:document>";
    GravarParte(arquivo, "word/document.xml", documento);
    const QString mensagem = QStringLiteral("O modelo \"grande.docx\" não pode gerar 4 cópias de uma vez: o texto chegaria a "
                                            "80 MB (máximo 64 MB). Gere com menos registros.");
    DocumentoDocx documentoDocx;
    documentoDocx.Abrir(arquivo);
    EXPECT_NO_THROW(documentoDocx.ConferirCopias(3));
    try {
        documentoDocx.ConferirCopias(4);
        ADD_FAILURE() << "4 cópias aceitas";
    } catch (const ErroDocumento &e) {
        EXPECT_EQ(e.Mensagem(), mensagem);
    }
    documentoDocx.GuardarModelo();
    for (int c = 2; c <= 3; ++c)
        ASSERT_NO_THROW(documentoDocx.NovaCopia()) << c;
    try {
        documentoDocx.NovaCopia();
        ADD_FAILURE() << "a quarta cópia foi feita";
    } catch (const ErroDocumento &e) {
        EXPECT_EQ(e.Mensagem(), mensagem);
    }
    EXPECT_EQ(documentoDocx.Copias(), 3);
    EXPECT_EQ(documentoDocx.SubstituirTodos(QStringLiteral("@x@"), QStringLiteral("V")), 3);
}

// What copies add to the other parts counts too: a note once per copy however
// many times the template refers to it, and for each list the restart of
// every level of its definition. Templates small on disk that once grew
// without bound are refused before the first copy.
TEST_F(LimitesDocx, NotasEListasDeCadaCopiaContam)
{
    // One note of 4 MB referred to 100 times.
    PacoteDocx notas;
    for (int i = 0; i < 100; ++i)
        notas.corpo += QStringLiteral("<w:p><w:r><w:t>Cláusula %1</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>").arg(i);
    notas.notasRodape = QStringLiteral("<w:footnote w:id=\"1\"><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:footnote>")
                            .arg(QString(4 * MB, u'n'));
    notas.Gravar(caminho("notas.docx"));
    // One list definition of 20 000 levels, 200 lists of it, a paragraph in
    // each.
    PacoteDocx listas;
    QString niveis;
    for (int i = 0; i < 20000; ++i)
        niveis += QStringLiteral("<w:lvl w:ilvl=\"%1\"/>").arg(i);
    listas.numeracao = QStringLiteral("<w:abstractNum w:abstractNumId=\"0\">") + niveis + QStringLiteral("</w:abstractNum>");
    for (int i = 1; i <= 200; ++i) {
        listas.numeracao += QStringLiteral("<w:num w:numId=\"%1\"><w:abstractNumId w:val=\"0\"/></w:num>").arg(i);
        listas.corpo += QStringLiteral("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"%1\"/></w:numPr></w:pPr>"
                                       "<w:r><w:t>Item</w:t></w:r></w:p>")
                            .arg(i);
    }
    listas.Gravar(caminho("listas.docx"));

    const auto recusa = [](const QString &arquivo, int copias) {
        DocumentoDocx documento;
        documento.Abrir(arquivo);
        try {
            documento.ConferirCopias(copias);
        } catch (const ErroDocumento &e) {
            return e.Mensagem();
        }
        return QString();
    };
    const std::tuple<QString, int, QString> casos[] = {
        {caminho("notas.docx"), 4, QString()},
        {caminho("notas.docx"), 20,
         QStringLiteral("O modelo \"notas.docx\" não pode gerar 20 cópias de uma vez: a parte \"word/footnotes.xml\" chegaria a "
                        "80 MB (máximo 64 MB). Gere com menos registros.")},
        {caminho("listas.docx"), 1, QString()},
        {caminho("listas.docx"), 2,
         QStringLiteral("O modelo \"listas.docx\" não pode gerar 2 cópias de uma vez: a parte \"word/numbering.xml\" chegaria a "
                        "323 MB (máximo 64 MB). Gere com menos registros.")},
        {caminho("listas.docx"), 4,
         QStringLiteral("O modelo \"listas.docx\" não pode gerar 4 cópias de uma vez: a parte \"word/numbering.xml\" chegaria a "
                        "967 MB (máximo 64 MB). Gere com menos registros.")},
    };
    for (const auto &[arquivo, copias, mensagem] : casos)
        EXPECT_EQ(recusa(arquivo, copias), mensagem) << copias;

    // The copy that would pass the bound is refused as it is asked for,
    // before anything of it is made.
    DocumentoDocx documento;
    documento.Abrir(caminho("listas.docx"));
    documento.GuardarModelo();
    EXPECT_THROW(documento.NovaCopia(), ErroDocumento);
    EXPECT_EQ(documento.Copias(), 1);
    EXPECT_EQ(leitura_docx::EntradaZip(caminho("listas.docx"), QStringLiteral("word/document.xml")).count("<w:p>"), 200);
}

// A note the template refers to many times is copied once for each copy, and
// every reference of the copy names that one copy.
TEST_F(LimitesDocx, NotaReferidaMuitasVezesECopiadaUmaVezPorCopia)
{
    PacoteDocx pacote;
    for (int i = 0; i < 100; ++i)
        pacote.corpo += QStringLiteral("<w:p><w:r><w:t>Cláusula %1</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>").arg(i);
    pacote.notasRodape = QStringLiteral("<w:footnote w:id=\"1\"><w:p><w:r><w:t>Conforme a Lei 8.245.</w:t></w:r></w:p></w:footnote>");
    pacote.Gravar(caminho("notas.docx"));
    DocumentoDocx documento;
    documento.Abrir(caminho("notas.docx"));
    documento.ConferirCopias(4);
    documento.GuardarModelo();
    for (int c = 2; c <= 4; ++c)
        documento.NovaCopia();
    documento.Salvar(caminho("saida.docx"));

    const QByteArray notas = leitura_docx::EntradaZip(caminho("saida.docx"), QStringLiteral("word/footnotes.xml"));
    EXPECT_EQ(notas.count("Conforme a Lei 8.245."), 4);
    const QString corpo = QString::fromUtf8(leitura_docx::EntradaZip(caminho("saida.docx"), QStringLiteral("word/document.xml")));
    QStringList ids;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("<w:footnoteReference w:id=\"(\\d+)\"")).globalMatch(corpo))
        ids << m.captured(1);
    ASSERT_EQ(ids.size(), 400);
    for (int copia = 0; copia < 4; ++copia) {
        const QStringList daCopia = ids.mid(copia * 100, 100);
        EXPECT_EQ(daCopia.count(daCopia.first()), 100) << copia;
        EXPECT_EQ(ids.count(daCopia.first()), 100) << copia;
        EXPECT_TRUE(notas.contains("<w:footnote w:id=\"" + daCopia.first().toUtf8() + "\">")) << copia;
    }
    DocumentoDocx reaberto;
    EXPECT_NO_THROW(reaberto.Abrir(caminho("saida.docx")));
    ASSERT_FALSE(docx::ProgramaLibreOffice().isEmpty());
    EXPECT_FALSE(docx::ConverterParaPdf(caminho("saida.docx"), caminho("pdf")).isEmpty());
}

// Values may grow the main text past what the engine reads back: the save is
// refused before anything is written.
TEST_F(LimitesDocx, ParteQueCresceuAlemDoLimiteNaoEGravada)
{
    QString corpo;
    for (int i = 0; i < 70; ++i)
        corpo += Paragrafo(QStringLiteral("@x@"));
    DocumentoDocx documento;
    documento.Abrir(modelo("valores.docx", corpo));
    EXPECT_EQ(documento.SubstituirTodos(QStringLiteral("@x@"), QString(MB, u'v')), 70);
    try {
        documento.Salvar(caminho("saida.docx"));
        ADD_FAILURE() << "gravou";
    } catch (const ErroDocumento &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O modelo \"valores.docx\" não pode gerar 1 cópia de uma vez: o texto chegaria a "
                                               "70 MB (máximo 64 MB). Gere com menos registros."));
    }
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("valores.docx")});
}

// Entries the engine does not change are copied as they are: stored ones stay
// stored (an image is not deflated again on every save), the others keep
// their compression.
TEST_F(LimitesDocx, PartesNaoAlteradasSaemComoEstavam)
{
    const QString arquivo = modelo("guardadas.docx");
    QByteArray imagem(300 * 1024, '\0');
    for (qsizetype i = 0; i < imagem.size(); ++i)
        imagem[i] = char((i * 7919) % 251);
    GravarParte(arquivo, "word/media/foto.png", imagem, ZIP_CM_STORE);
    GravarParte(arquivo, "word/media/vazia.bin", QByteArray(), ZIP_CM_STORE);
    GravarParte(arquivo, "word/media/texto.txt", QByteArray(4096, 't'));
    DocumentoDocx documento;
    documento.Abrir(arquivo);
    documento.SubstituirTodos(QStringLiteral("@x@"), QStringLiteral("V"));
    documento.Salvar(caminho("saida.docx"));
    const auto metodos = [](const QString &pacote) {
        QMap<QString, int> m;
        zip_t *z = zip_open(QFile::encodeName(pacote).constData(), ZIP_RDONLY, nullptr);
        EXPECT_NE(z, nullptr);
        for (zip_int64_t i = 0; z && i < zip_get_num_entries(z, 0); ++i) {
            zip_stat_t st;
            zip_stat_index(z, zip_uint64_t(i), 0, &st);
            m.insert(QString::fromUtf8(st.name), st.comp_method);
        }
        zip_discard(z);
        return m;
    };
    const auto antes = metodos(arquivo);
    const auto depois = metodos(caminho("saida.docx"));
    EXPECT_EQ(depois.value(QStringLiteral("word/media/foto.png")), ZIP_CM_STORE);
    EXPECT_EQ(depois.value(QStringLiteral("word/media/vazia.bin")), ZIP_CM_STORE);
    EXPECT_EQ(depois.value(QStringLiteral("word/media/texto.txt")), ZIP_CM_DEFLATE);
    EXPECT_EQ(depois.value(QStringLiteral("word/document.xml")), ZIP_CM_DEFLATE);
    EXPECT_EQ(depois.keys(), antes.keys());
    EXPECT_EQ(leitura_docx::EntradaZip(caminho("saida.docx"), QStringLiteral("word/media/foto.png")), imagem);
}

TEST_F(LimitesDocx, ParteLogoAbaixoDoLimiteAbre)
{
    const QString arquivo = modelo("limite.docx");
    GravarParte(arquivo, "word/document.xml", DocumentoComTexto(QByteArray(64 * MB - DocumentoComTexto({}).size(), 'a')));
    DocumentoDocx documento;
    ASSERT_NO_THROW(documento.Abrir(arquivo));
    EXPECT_EQ(documento.SubstituirTodos(QStringLiteral("aaaa@"), QStringLiteral("V")), 0);
}

// The containers a word processor nests: content controls in the body,
// hyperlinks and insertions inside one paragraph.
TEST_F(LimitesDocx, AninhamentoProfundoPassaPorCopiasEGravacao)
{
    constexpr int Niveis = 100000;
    const auto aninhar = [](const QString &abre, const QString &fecha, const QString &miolo) {
        QString texto;
        texto.reserve((abre.size() + fecha.size()) * Niveis + miolo.size());
        for (int i = 0; i < Niveis; ++i)
            texto += abre;
        texto += miolo;
        for (int i = 0; i < Niveis; ++i)
            texto += fecha;
        return texto;
    };
    const QString run = QStringLiteral("<w:r><w:t>Nome: @x@</w:t></w:r>");
    const std::pair<const char *, QString> casos[] = {
        {"controles.docx", aninhar(QStringLiteral("<w:sdt><w:sdtContent>"), QStringLiteral("</w:sdtContent></w:sdt>"),
                                   QStringLiteral("<w:p>") + run + QStringLiteral("</w:p>"))},
        {"vinculos.docx", QStringLiteral("<w:p>")
                              + aninhar(QStringLiteral("<w:hyperlink w:anchor=\"a\"><w:ins w:id=\"1\" w:author=\"a\">"),
                                        QStringLiteral("</w:ins></w:hyperlink>"), run)
                              + QStringLiteral("</w:p>")},
    };
    for (const auto &[nome, corpo] : casos) {
        SCOPED_TRACE(nome);
        const QString arquivo = modelo(nome, corpo);
        DocumentoDocx documento;
        documento.Abrir(arquivo);
        documento.GuardarModelo();
        for (const QString &valor : {QStringLiteral("UM"), QStringLiteral("DOIS"), QStringLiteral("TRÊS")}) {
            if (valor != u"UM")
                documento.NovaCopia();
            EXPECT_EQ(documento.SubstituirTodos(QStringLiteral("@x@"), valor, Escopo::CopiaAtual), 1);
        }
        documento.Salvar(caminho("saida.docx"));
        EXPECT_EQ(LerTextoDocx(caminho("saida.docx")).paragrafos.filter(QStringLiteral("Nome:")),
                  (QStringList{QStringLiteral("Nome: UM"), QStringLiteral("Nome: DOIS"), QStringLiteral("Nome: TRÊS")}));
        DocumentoDocx reaberto;
        ASSERT_NO_THROW(reaberto.Abrir(caminho("saida.docx")));
        EXPECT_EQ(reaberto.SubstituirTodos(QStringLiteral("Nome: "), QString()), 3);
    }
}

// libzip's and the system's own texts, which must never reach the user.
QStringList TextosEmIngles()
{
    QStringList textos;
    for (int codigo = 1; codigo <= ZIP_ER_CANCELLED; ++codigo) {
        zip_error_t erro;
        zip_error_init_with_code(&erro, codigo);
        textos << QString::fromLocal8Bit(zip_error_strerror(&erro));
        zip_error_fini(&erro);
    }
    for (int codigo : {EACCES, EROFS, ENOSPC, ENOENT, EISDIR, ENOTDIR})
        textos << QString::fromLocal8Bit(std::strerror(codigo));
    return textos;
}

TEST_F(LimitesDocx, MotivosEmPortugues)
{
    const QByteArray valido = LerBytes(modelo("valido.docx"));
    const auto remendado = [&](int local, int central, quint32 valor, int largura) {
        QByteArray bytes = valido;
        Remendar(bytes, "word/document.xml", local, central, valor, largura);
        return bytes;
    };
    // A second part named as the main one: written under a name of the same
    // length, then renamed in both headers.
    const QString duplicada = modelo("duplicada.docx");
    GravarParte(duplicada, "word/documenX.xml", DocumentoComTexto("outro"));
    QByteArray duasPartes = LerBytes(duplicada);
    duasPartes.replace("word/documenX.xml", "word/document.xml");
    // The stored main part with one letter changed after its CRC was taken.
    const QString crc = modelo("crc.docx");
    GravarParte(crc, "word/document.xml", DocumentoComTexto("conteudo"), ZIP_CM_STORE);
    QByteArray crcErrado = LerBytes(crc);
    crcErrado.replace("conteudo", "conteuda");

    const std::pair<const char *, QByteArray> arquivos[] = {
        {"texto.docx", QByteArray("apenas texto")},
        {"cortado.docx", valido.left(valido.size() / 2)},
        {"duplicada.docx", duasPartes},
        {"crc.docx", crcErrado},
        {"compressao.docx", remendado(8, 10, 6, 2)},  // imploded, a method no one writes any more
    };
    const QString motivos[] = {
        QStringLiteral(": não é um arquivo compactado (zip)"),
        QStringLiteral(": o arquivo está incompleto ou inconsistente"),
        QStringLiteral(": duas partes têm o mesmo nome"),
        QStringLiteral(": a parte \"word/document.xml\" está danificada: uma parte não confere com a sua verificação (CRC)"),
        QStringLiteral(": a parte \"word/document.xml\" está danificada: usa compressão ou criptografia não suportada"),
    };
    const QStringList ingles = TextosEmIngles();
    for (size_t i = 0; i < std::size(arquivos); ++i) {
        const QString arquivo = caminho(arquivos[i].first);
        GravarBytes(arquivo, arquivos[i].second);
        const QString mensagem = recusa(arquivo);
        EXPECT_EQ(mensagem, QStringLiteral("O arquivo \"%1\" está danificado ou não é um documento do Word (.docx)")
                                .arg(QString::fromUtf8(arquivos[i].first))
                                + motivos[i]);
        for (const QString &texto : ingles)
            EXPECT_FALSE(mensagem.contains(texto, Qt::CaseInsensitive)) << mensagem.toStdString();
    }

    // Saving: a folder no one may write into (as root, the kernel's), a
    // missing folder, a target that is a folder.
    DocumentoDocx documento;
    documento.Abrir(caminho("valido.docx"));
    documento.SubstituirTodos(QStringLiteral("@x@"), QStringLiteral("V"));
    QString somenteLeitura = QStringLiteral("/sys");
    if (geteuid() != 0) {
        somenteLeitura = caminho("trancada");
        QDir().mkpath(somenteLeitura);
        QFile::setPermissions(somenteLeitura, QFile::ReadOwner | QFile::ExeOwner);
    }
    QDir().mkpath(caminho("saida/s.docx"));
    const std::pair<QString, QString> gravacoes[] = {
        {somenteLeitura + QStringLiteral("/s.docx"), QStringLiteral("sem permissão para gravar na pasta \"%1\"").arg(somenteLeitura)},
        {caminho("falta/s.docx"), QStringLiteral("a pasta \"%1\" não existe").arg(caminho("falta"))},
        {caminho("saida/s.docx"), QStringLiteral("já existe uma pasta chamada \"s.docx\" em \"%1\"").arg(caminho("saida"))},
    };
    for (const auto &[destino, motivo] : gravacoes) {
        try {
            documento.Salvar(destino);
            ADD_FAILURE() << "gravou em " << destino.toStdString();
        } catch (const ErroDocumento &e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Não foi possível gravar o documento \"s.docx\": ") + motivo);
            for (const QString &texto : ingles)
                EXPECT_FALSE(e.Mensagem().contains(texto, Qt::CaseInsensitive)) << e.what();
        }
    }
    EXPECT_EQ(QDir(caminho("saida")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("s.docx")});
}

} // namespace teste_limitesdocx
