#pragma once

#include "CaminhosTeste.h"
#include "CodigosPdf.h"
#include "LeituraArquivos.h"
#include "MensagemBoleto.h"

#include "boleto/UBoletoDados.h"
#include "boleto/UBoletoLayout.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "platform/data/MemDataSet.h"
#include "platform/report/Saidas.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// What the bank tests share: records checked against position tables taken
// from a bank's layout, golden remittance files, hand-made return files and
// slips printed through every layout.
namespace cnabteste {

using Posicoes = std::vector<std::pair<int, QByteArray>>;

// A table with some entries replaced (same position) or added.
inline Posicoes com(Posicoes base, const Posicoes &trocas)
{
    for (const auto &[posicao, texto] : trocas) {
        bool trocou = false;
        for (auto &entrada : base) {
            if (entrada.first == posicao) {
                entrada.second = texto;
                trocou = true;
            }
        }
        if (!trocou)
            base.emplace_back(posicao, texto);
    }
    std::sort(base.begin(), base.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return base;
}

inline Posicoes sem(Posicoes base, int posicao)
{
    std::erase_if(base, [posicao](const auto &e) { return e.first == posicao; });
    return base;
}

// The record checked field by field; the table must tile all its positions.
inline void conferirRegistro(const QByteArray &registro, const Posicoes &esperado, const char *qual, int tamanho = 400)
{
    SCOPED_TRACE(qual);
    ASSERT_EQ(registro.size(), tamanho);
    int proxima = 1;
    for (const auto &[posicao, campo] : esperado) {
        ASSERT_EQ(posicao, proxima) << "tabela do teste";
        EXPECT_EQ(registro.mid(posicao - 1, campo.size()), campo) << "posição " << posicao;
        proxima = posicao + int(campo.size());
    }
    ASSERT_EQ(proxima, tamanho + 1) << "tabela do teste";
}

inline QByteArray brancos(int n) { return QByteArray(n, ' '); }
inline QByteArray zeros(int n) { return QByteArray(n, '0'); }

inline QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The records of a file written with CR LF after each, none after the last.
inline QList<QByteArray> registrosDe(const QByteArray &arquivo)
{
    QList<QByteArray> linhas = arquivo.split('\n');
    EXPECT_EQ(linhas.takeLast(), QByteArray());
    for (QByteArray &l : linhas) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return linhas;
}

// tests/boleto/dados/<nome>: a remittance whose bytes were checked against the
// bank's position tables.
inline QByteArray arquivoDeReferencia(const char *nome)
{
    return lerArquivo(QStringLiteral(VELQ_SOURCE_DIR "/tests/boleto/dados/") + QString::fromLatin1(nome));
}

// A record blank but for the texts at their positions.
inline QByteArray registro(const Posicoes &campos, int tamanho = 400)
{
    QByteArray r(tamanho, ' ');
    for (const auto &[posicao, texto] : campos)
        r.replace(posicao - 1, texto.size(), texto);
    return r;
}

inline QByteArray registroCom(const Posicoes &campos, int tamanho = 400) { return registro(campos, tamanho); }

inline QByteArray trocar(QByteArray r, const Posicoes &campos)
{
    for (const auto &[posicao, texto] : campos)
        r.replace(posicao - 1, texto.size(), texto);
    return r;
}

// Header, details and trailer written as a return file in the folder and
// read; the error message or "(sem erro)".
inline QString lerRetorno(TBoletoRemessa &retorno, const QTemporaryDir &pasta, const QList<QByteArray> &registros)
{
    QByteArray conteudo;
    for (const QByteArray &r : registros)
        conteudo += r + "\r\n";
    retorno.NomeArquivo = pasta.filePath(QStringLiteral("RETORNO.RET"));
    QFile f(retorno.NomeArquivo);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("(não gravou)");
    f.write(conteudo);
    f.close();
    return mensagemDe([&] { retorno.LerRetorno(); });
}

// The number the return application looks a title up by: the integer value
// of the our-number read (leading zeros dropped).
inline QString numeroDeBusca(const QString &nossoNumero)
{
    bool ok = false;
    const qint64 n = nossoNumero.toLongLong(&ok);
    return ok ? QString::number(n) : nossoNumero;
}

// A stand-in for the bank: one return detail per remittance detail ("1"),
// built by Responder from it, between the header and a trailer.
inline QList<QByteArray> respostaDoBanco(const QByteArray &remessa, const QByteArray &cabecalho,
                                         const std::function<QByteArray(const QByteArray &, int)> &Responder)
{
    QList<QByteArray> retorno{cabecalho};
    for (const QByteArray &linha : registrosDe(remessa)) {
        if (linha.startsWith('1'))
            retorno << Responder(linha, int(retorno.size()) + 1);
    }
    retorno << registro({{1, "9"}, {395, QByteArray::number(retorno.size() + 1).rightJustified(6, '0')}});
    return retorno;
}

// The title printed through each of the five slip layouts: every page's bars
// read back as the barcode, and its text holds the digitable line and Textos.
inline void conferirBoletoImpresso(TBoletoTitulo &titulo, const QString &codigoBarra, const QString &linhaDigitavel,
                                   const QStringList &textos)
{
    QTemporaryDir pasta;
    for (TBoletoLayout layout : {blPadrao, blPadraoFV, blCarne, blFatura, blFaturaFV}) {
        SCOPED_TRACE(int(layout));
        auto dados = CriarDadosBoletos();
        AdicionarRegistroBoleto(*dados, titulo);
        const QString pdf = pasta.filePath(QStringLiteral("boleto-%1.pdf").arg(int(layout)));
        ASSERT_TRUE(rel::SalvarPdf(TFrmBoletoLayout(*dados).Gerar(layout), pdf));
        EXPECT_EQ(decodificarPagina(pdf, 1, pasta.path()), QStringList{codigoBarra});
        const QString texto = leitura::TextoPdf(pdf, 1).simplified();
        for (const QString &t : QStringList{linhaDigitavel} + textos)
            EXPECT_TRUE(texto.contains(t.simplified())) << t.toStdString() << "\n" << texto.toStdString();
    }
}

// Header, details and trailer written as the return file Caminho (CR LF after
// each) and read by the engine into Retorno: the refusal's message or
// "(sem erro)".
inline QString lerRetornoGravado(TBoletoRemessa &Retorno, const QString &Caminho, const QByteArray &Cabecalho,
                                 const QList<QByteArray> &Detalhes, const QByteArray &Trailer)
{
    QByteArray conteudo = Cabecalho + "\r\n";
    for (const QByteArray &d : Detalhes)
        conteudo += d + "\r\n";
    conteudo += Trailer + "\r\n";
    Retorno.NomeArquivo = Caminho;
    QFile f(Caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
        return QStringLiteral("(não gravou)");
    f.close();
    return mensagemDe([&] { Retorno.LerRetorno(); });
}

} // namespace cnabteste
