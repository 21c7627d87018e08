/*
 * Settles which provider and web service addresses serve a municipality, and words the result for
 * display. Entries are matched by the code cut from their first column, and the agency's file and
 * the program's table share one row parser. The table is loaded on first use and kept, while the
 * agency's file is read again at each choice. Choosing an entry does not run the address check,
 * which callers must ask for themselves.
 */
#include "nfse/MunicipiosNFSe.h"

#include "common/library/ArquivosIni.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QTextStream>
#include <QUrl>

static MunicipioNFSe LinhaMunicipio(const QStringList &colunas)
{
    // value() gives an empty string for a missing column, so a short row is accepted. The first
    // column stays untrimmed because the functions that cut it trim it themselves.
    return {colunas.value(0), colunas.value(1).trimmed(), colunas.value(2).trimmed(), colunas.value(3).trimmed(),
            colunas.value(4).trimmed()};
}

static void CarregarRecursoMunicipios()
{
    // Registers the compiled-in data explicitly, since a linker may drop a resource that sits in a
    // static library.
    Q_INIT_RESOURCE(Municipios);
}

const QList<MunicipioNFSe> &MunicipiosNFSe()
{
    static const QList<MunicipioNFSe> lista = [] {
        CarregarRecursoMunicipios();
        QList<MunicipioNFSe> municipios;
        QFile arquivo(QStringLiteral(":/nfse/MunicipiosNFSe.tsv"));
        // A failed open leaves the list empty for the rest of the run, because the static is
        // initialised only once.
        if (!arquivo.open(QIODevice::ReadOnly))
            return municipios;
        QTextStream leitura(&arquivo);
        leitura.setEncoding(QStringConverter::Utf8);
        while (!leitura.atEnd()) {
            const QString linha = leitura.readLine();
            if (linha.isEmpty() || linha.startsWith(u'#'))
                continue;
            const QStringList colunas = linha.split(u'\t');
            municipios.append(LinhaMunicipio(colunas));
        }
        return municipios;
    }();
    return lista;
}

static std::optional<MunicipioNFSe> LinhaDoArquivoDaAgencia(const QString &codigo)
{
    QFile agencia(QFileInfo(CaminhoIniSistema()).absolutePath() + QStringLiteral("/MunicipiosNFSe.tsv"));
    if (!agencia.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<MunicipioNFSe> achado;
    QTextStream leitura(&agencia);
    leitura.setEncoding(QStringConverter::Utf8);
    while (!leitura.atEnd()) {
        const QString linha = leitura.readLine();
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        const MunicipioNFSe m = LinhaMunicipio(linha.split(u'\t'));
        // The loop goes on after a match, so the last of several lines with the same code wins.
        if (CodigoMunicipioNFSe(m.cidade) == codigo)
            achado = m;
    }
    return achado;
}

EntradaMunicipioNFSe EscolherMunicipioNFSe(const QString &codigo, const MunicipioNFSe &daAgencia)
{
    const QString procurado = codigo.trimmed();
    // Entries too short to hold a code yield an empty one, which an empty search would match.
    if (procurado.isEmpty())
        return {};
    if (std::optional<MunicipioNFSe> arquivo = LinhaDoArquivoDaAgencia(procurado))
        return {*arquivo, OrigemMunicipioNFSe::Arquivo};
    if (!daAgencia.provedor.trimmed().isEmpty() || !daAgencia.enderecoProducao.trimmed().isEmpty()
        || !daAgencia.enderecoHomologacao.trimmed().isEmpty())
        return {daAgencia, OrigemMunicipioNFSe::Agencia};
    // Rows without a provider are passed over, and the first remaining match wins.
    for (const MunicipioNFSe &m : MunicipiosNFSe())
        if (CodigoMunicipioNFSe(m.cidade) == procurado && !m.provedor.isEmpty())
            return {m, OrigemMunicipioNFSe::Programa};
    return {};
}

QString DescricaoProvedorNFSe(const EntradaMunicipioNFSe &entrada)
{
    const QString provedor = entrada.municipio.provedor.trimmed().isEmpty() ? QStringLiteral("Provedor Não Definido")
                                                                            : entrada.municipio.provedor.trimmed();
    switch (entrada.origem) {
    case OrigemMunicipioNFSe::Arquivo:
        return provedor + QStringLiteral(" (arquivo MunicipiosNFSe.tsv junto ao Velquora.ini)");
    case OrigemMunicipioNFSe::Agencia:
        return provedor + QStringLiteral(" (configuração da agência)");
    case OrigemMunicipioNFSe::Programa:
        return provedor + QStringLiteral(" (tabela do programa)");
    case OrigemMunicipioNFSe::Nenhuma:
        break;
    }
    return QStringLiteral("Provedor Não Definido");
}

QString ProblemaEnderecoNFSe(const QString &endereco)
{
    const QString texto = endereco.trimmed();
    // Blank counts as no problem, so a caller that needs an address must test for that separately.
    if (texto.isEmpty())
        return {};
    const QUrl url(texto, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("https") && esquema != QLatin1String("http")))
        return QStringLiteral("não é um endereço de web service (ex.: https://nfse.prefeitura.gov.br/servico)");
    if (!url.userInfo().isEmpty())
        return QStringLiteral("não pode conter usuário ou senha");
    const QString host = url.host().toLower();
    if (esquema == QLatin1String("http") && host != QLatin1String("127.0.0.1") && host != QLatin1String("::1")
        && host != QLatin1String("localhost"))
        return QStringLiteral("deve usar https:// (http:// somente para 127.0.0.1, ::1 ou localhost)");
    return {};
}

QString CodigoMunicipioNFSe(const QString &cidade)
{
    const QString texto = cidade.trimmed();
    if (texto.size() < 10)
        return {};
    // Counting from the end makes the length of the name irrelevant: "Americana/3501608/SP" has 20
    // characters, so the cut starts at index 10 and gives "3501608".
    return texto.mid(texto.size() - 10, 7);
}

QString UFMunicipioNFSe(const QString &cidade)
{
    return cidade.trimmed().right(2);
}

bool EhLayoutProprio(const QString &cidade)
{
    return CodigoMunicipioNFSe(cidade) == QLatin1String(CodigoLayoutProprio);
}
