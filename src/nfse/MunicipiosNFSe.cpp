#include "nfse/MunicipiosNFSe.h"

#include "common/library/ArquivosIni.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QTextStream>

static MunicipioNFSe LinhaMunicipio(const QStringList &colunas)
{
    return {colunas.value(0), colunas.value(1).trimmed(), colunas.value(2).trimmed(), colunas.value(3).trimmed(),
            colunas.value(4).trimmed()};
}

static void CarregarRecursoMunicipios()
{
    Q_INIT_RESOURCE(Municipios);
}

const QList<MunicipioNFSe> &MunicipiosNFSe()
{
    static const QList<MunicipioNFSe> lista = [] {
        CarregarRecursoMunicipios();
        QList<MunicipioNFSe> municipios;
        QFile arquivo(QStringLiteral(":/nfse/MunicipiosNFSe.tsv"));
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

std::optional<MunicipioNFSe> ProvedorMunicipioNFSe(const QString &codigo)
{
    const QString procurado = codigo.trimmed();
    if (procurado.isEmpty())
        return std::nullopt;
    std::optional<MunicipioNFSe> achado;
    for (const MunicipioNFSe &m : MunicipiosNFSe())
        if (CodigoMunicipioNFSe(m.cidade) == procurado && !m.provedor.isEmpty())
            achado = m;
    QFile agencia(QFileInfo(CaminhoIniSistema()).absolutePath() + QStringLiteral("/MunicipiosNFSe.tsv"));
    if (agencia.open(QIODevice::ReadOnly)) {
        QTextStream leitura(&agencia);
        leitura.setEncoding(QStringConverter::Utf8);
        while (!leitura.atEnd()) {
            const QString linha = leitura.readLine();
            if (linha.isEmpty() || linha.startsWith(u'#'))
                continue;
            const MunicipioNFSe m = LinhaMunicipio(linha.split(u'\t'));
            if (CodigoMunicipioNFSe(m.cidade) == procurado && !m.provedor.isEmpty())
                achado = m;
        }
    }
    return achado;
}

QString CodigoMunicipioNFSe(const QString &cidade)
{
    const QString texto = cidade.trimmed();
    if (texto.size() < 10)
        return {};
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

QString ProvedorDoMunicipio(const QString &codigo)
{
    const QString procurado = codigo.trimmed();
    if (!procurado.isEmpty())
        for (const MunicipioNFSe &m : MunicipiosNFSe())
            if (CodigoMunicipioNFSe(m.cidade) == procurado && !m.provedor.isEmpty())
                return m.provedor;
    return QStringLiteral("Provedor Não Definido");
}
