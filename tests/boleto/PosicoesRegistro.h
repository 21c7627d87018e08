#pragma once

#include "MensagemBoleto.h"

#include "boleto/UBoletoRemessa.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// A record's expected texts by position, taken from the bank's layout and not
// from the writer: (position from 1, text).
using Posicoes = std::vector<std::pair<int, QByteArray>>;

// The record checked field by field; the table itself must cover every
// position of the record, in order, so a field the test forgot is a failure.
inline void conferirRegistro(const QByteArray &registro, const Posicoes &esperado, const char *qual, int tamanho = 400)
{
    SCOPED_TRACE(qual);
    ASSERT_EQ(registro.size(), tamanho);
    int proxima = 1;
    for (const auto &[posicao, texto] : esperado) {
        ASSERT_EQ(posicao, proxima) << "tabela do teste";
        EXPECT_EQ(registro.mid(posicao - 1, texto.size()), texto) << "posição " << posicao;
        proxima = posicao + int(texto.size());
    }
    ASSERT_EQ(proxima, tamanho + 1) << "tabela do teste";
}

// A record of the given length, blank but for the texts at their positions.
inline QByteArray registroCom(const Posicoes &campos, int tamanho = 400)
{
    QByteArray r(tamanho, ' ');
    for (const auto &[posicao, texto] : campos)
        r.replace(posicao - 1, texto.size(), texto);
    return r;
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
