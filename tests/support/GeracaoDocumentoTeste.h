#pragma once

#include "CaminhosTeste.h"
#include "DataModuloTeste.h"
#include "LeituraDocx.h"
#include "common/data/UDMReport.h"
#include "common/library/TagsDocumentos.h"
#include "documents/RegistroGeradores.h"
#include "documents/docx/ConversaoLibreOffice.h"
#include "generator/ExecucaoGeracao.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A kind's generation run as the generator window starts it, on a template
// written by the test, and what the editor would show.
namespace geracao_documento_teste {

// The agency's settings (`configuracoes`: an UPDATE's SET list) and the
// places every fixture's people live in: Campinas (1, district Cambuí 1),
// Valinhos (2), Curitiba (3); bank 1, subtype 1.
inline void InserirLugares(const DataModuloTeste &m, const char *configuracoes)
{
    m.executar(QStringLiteral("UPDATE CONFIGURACOES SET ") + QString::fromUtf8(configuracoes));
    for (const char *sql : {
             "INSERT INTO CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) VALUES (1, 'Campinas', 'SP')",
             "INSERT INTO CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) VALUES (2, 'Valinhos', 'SP')",
             "INSERT INTO CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) VALUES (3, 'Curitiba', 'PR')",
             "INSERT INTO BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) VALUES (1, 'Cambuí', 1)",
             "INSERT INTO BANCOS (BN_CODIGO, BN_DESCRICAO) VALUES (1, 'Banco do Brasil')",
             "INSERT INTO SUBTIPO (ST_CODIGO, ST_DESCRICAO) VALUES (1, 'Cobertura')",
         })
        m.executar(QString::fromUtf8(sql));
}

// A data file of tests/generator/dados, one line a paragraph.
inline QStringList LerLinhas(const QString &nome)
{
    QFile arquivo(QStringLiteral(VELQ_SOURCE_DIR "/tests/generator/dados/") + nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(u'\n');
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

inline void GravarLinhas(const QString &nome, const QStringList &linhas)
{
    QFile saida(QStringLiteral(VELQ_SOURCE_DIR "/tests/generator/dados/") + nome);
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly | QIODevice::Truncate));
    saida.write((linhas.join(u'\n') + u'\n').toUtf8());
}

inline const AbaTags *Aba(const QString &titulo)
{
    for (const AbaTags &aba : AbasTagsDocumentos())
        if (aba.titulo == titulo)
            return &aba;
    return nullptr;
}

// A placeholder of the help with "X" in place of its number, as numbered.
inline QString Numerado(const QString &tag, int numero)
{
    QString t = tag;
    return t.replace(t.size() - 2, 1, QString::number(numero));
}

inline bool ComNumero(const QString &tag)
{
    return tag.endsWith(QLatin1String("X@")) || tag.endsWith(QLatin1String("X#"));
}

// Every placeholder of the help tab, one a paragraph after its description;
// a numbered one as 1 to 4 and 10.
inline QStringList ModeloDaAba(const QString &titulo)
{
    QStringList linhas;
    for (const SecaoTags &secao : Aba(titulo)->secoes)
        for (const QString &tag : secao.tags) {
            if (!ComNumero(tag)) {
                linhas << DescricaoTag(tag) + QStringLiteral(": ") + tag;
                continue;
            }
            for (int n : {1, 2, 3, 4, 10})
                linhas << DescricaoTag(tag) + u' ' + QString::number(n) + QStringLiteral(": ") + Numerado(tag, n);
        }
    return linhas;
}

// The help tab's placeholders a text still holds (numbered ones 1 to 10).
inline QStringList MarcadoresRestantes(const QString &titulo, const QString &texto)
{
    QStringList restantes;
    for (const SecaoTags &secao : Aba(titulo)->secoes)
        for (const QString &tag : secao.tags) {
            if (!ComNumero(tag)) {
                if (texto.contains(tag))
                    restantes << tag;
                continue;
            }
            for (int n = 1; n <= 10; ++n)
                if (texto.contains(Numerado(tag, n)))
                    restantes << Numerado(tag, n);
        }
    restantes.removeDuplicates();
    return restantes;
}

// Every XML part of a package, one after another.
inline QString PartesXml(const QString &documento)
{
    QString xml;
    for (const QString &parte : leitura_docx::EntradasZip(documento))
        if (parte.endsWith(QLatin1String(".xml")) || parte.endsWith(QLatin1String(".rels")))
            xml += QString::fromUtf8(leitura_docx::EntradaZip(documento, parte));
    return xml;
}

// A fixture's run: the report module's list of the kind, narrowed by a
// filter, through the kind's registered generator.
class Geracao
{
public:
    explicit Geracao(DataModuloTeste &banco)
        : m_banco(banco)
    {
        Relogio::DefinirFonte([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 5)); });
        dados.db = banco.db();
        dados.bancoDocumentos = banco.dm.Servidor + u':' + banco.dm.CaminhoDocumentos;
        dados.pastaTrabalho = pasta.filePath(QStringLiteral("Documentos"));
        dados.usuario = QStringLiteral("MARIA");
        dados.sigla = QStringLiteral("SG");
        dados.salvarDocumentos = QStringLiteral("N");
    }
    ~Geracao() { Relogio::DefinirFonte({}); }

    void modelo(const QStringList &paragrafos)
    {
        dados.arquivoModelo = pasta.filePath(QStringLiteral("modelo.docx"));
        QString corpo;
        for (const QString &p : paragrafos)
            corpo += leitura_docx::Paragrafo(p.toHtmlEscaped());
        leitura_docx::PacoteDocx{corpo, {}, {}, {}, {}}.Gravar(dados.arquivoModelo);
    }

    // The paragraphs the editor shows; with VELQ_CAPTURAS set the document is
    // also kept there as a PDF to be looked at.
    QStringList gerar(const QString &tipo, const QString &filtro)
    {
        TDMReport relatorios(m_banco.dm);
        GeradorDocumento gerador = *TipoGeracao(tipo);
        gerador.PreencherRegistro = GeradorDoTipo(tipo);
        auto *lista = relatorios.findChild<ds::DataSet *>(gerador.lista);
        EXPECT_NE(lista, nullptr);
        if (!lista)
            return {};
        lista->open();
        lista->setFilter(filtro);
        lista->setFiltered(true);
        lista->first();
        ExecucaoGeracao execucao(gerador, dados);
        leitura_docx::TextoDocx editado;
        execucao.Editar = [&](const QString &documento, bool, QString &) {
            editado = leitura_docx::LerTextoDocx(documento);
            partesXml = PartesXml(documento);
            if (const QString capturas = qEnvironmentVariable("VELQ_CAPTURAS"); !capturas.isEmpty())
                docx::ConverterParaPdf(documento, capturas);
            nomeMostrado = QFileInfo(documento).fileName();
            return false;
        };
        EXPECT_EQ(execucao.Executar(*lista, *lista), ExecucaoGeracao::Resultado::Concluida);
        quebras = editado.quebrasPagina;
        return editado.paragrafos;
    }

    // The record's document from the whole help tab against the expected
    // file; VELQ_ATUALIZAR_ESPERADO=1 writes what the generator gave, to be
    // read and checked by eye before it is committed.
    void conferirAba(const QString &tipo, const QString &aba, const QString &filtro, const QString &esperado)
    {
        modelo(ModeloDaAba(aba));
        const QStringList obtido = gerar(tipo, filtro);
        if (qEnvironmentVariableIsSet("VELQ_ATUALIZAR_ESPERADO"))
            GravarLinhas(esperado, obtido);
        const QStringList linhas = LerLinhas(esperado);
        ASSERT_FALSE(linhas.isEmpty()) << esperado.toStdString();
        for (qsizetype i = 0; i < std::max(obtido.size(), linhas.size()); ++i)
            EXPECT_EQ(obtido.value(i), linhas.value(i)) << esperado.toStdString() << ", parágrafo " << i + 1;
        EXPECT_EQ(MarcadoresRestantes(aba, obtido.join(u'\n')), QStringList()) << esperado.toStdString();
    }

    DadosGeracao dados;
    QString nomeMostrado;
    // Every XML part of the document the editor was given, one after another.
    QString partesXml;
    int quebras = 0;
    QTemporaryDir pasta;

private:
    DataModuloTeste &m_banco;
};

} // namespace geracao_documento_teste
