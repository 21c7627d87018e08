#include "LeituraArquivos.h"
#include "RelatorioExemplo.h"
#include "RelogioTeste.h"

#include "platform/core/Currency.h"
#include "platform/report/Saidas.h"

#include <gtest/gtest.h>

using namespace rel;
using namespace leitura;

namespace {

QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Where each text starts in the lines, -1 when absent.
QList<qsizetype> posicoes(const QStringList &linhas, const QStringList &textos)
{
    QList<qsizetype> p;
    for (const QString &t : textos) {
        qsizetype achada = -1;
        for (qsizetype i = 0; i < linhas.size() && achada < 0; ++i) {
            if (linhas.at(i).contains(t))
                achada = i;
        }
        p << achada;
    }
    return p;
}

} // namespace

TEST(Relatorio, ListaEmDuasPaginasComGruposTotaisENumeracao)
{
    RelogioTeste relogio(QDate(2025, 3, 5));
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(60, 25);
    const QString pdf = exemplo.pdf(pasta);

    ASSERT_EQ(PaginasPdf(pdf), 2);
    const QStringList p1 = LinhasPdf(pdf, 1);
    const QStringList p2 = LinhasPdf(pdf, 2);

    // The page frame on both pages, numbered with the final count.
    for (const QStringList &pagina : {p1, p2}) {
        EXPECT_TRUE(pagina.filter(u8("Relatório de Clientes")).size() == 1) << pagina.join('\n').toStdString();
        EXPECT_EQ(pagina.filter(u8("IMOBILIÁRIA MODELO")).size(), 1);
        EXPECT_EQ(pagina.filter(u8("quarta-feira, 5 de março de 2025")).size(), 1);
        EXPECT_EQ(pagina.filter(u8("Código Nome Saldo")).size(), 1);
        EXPECT_EQ(pagina.filter(u8("Imobiliária Modelo Ltda.")).size(), 1);
    }
    EXPECT_TRUE(p1.last().endsWith(u8("Página: 1/2"))) << p1.last().toStdString();
    EXPECT_TRUE(p2.last().endsWith(u8("Página: 2/2"))) << p2.last().toStdString();

    // Every client once, in order, under its city, and each city closed by
    // its own count and total.
    QStringList todas = p1 + p2;
    QStringList ordem;
    for (int i = 1; i <= 60; ++i) {
        if (i % 25 == 1)
            ordem << QStringLiteral("Cidade: CIDADE %1").arg(char('A' + i / 25));
        ordem << QStringLiteral("%1 %2").arg(i).arg(NomeCliente(i));
        if (i % 25 == 0 || i == 60)
            ordem << QStringLiteral("Clientes em CIDADE %1").arg(char('A' + (i - 1) / 25));
    }
    const QList<qsizetype> p = posicoes(todas, ordem);
    for (qsizetype i = 0; i < p.size(); ++i) {
        ASSERT_GE(p.at(i), 0) << ordem.at(i).toStdString();
        if (i > 0) {
            EXPECT_GT(p.at(i), p.at(i - 1)) << ordem.at(i).toStdString();
        }
    }
    EXPECT_EQ(todas.filter(QStringLiteral("CLIENTE 001")).constFirst(), u8("1 CLIENTE 001 1.000,25"));
    // Clients 1..25: 25 × 0,25 + 1000 × (1 + … + 25) = 325.006,25.
    EXPECT_EQ(todas.filter(QStringLiteral("Clientes em CIDADE A")).constFirst(), u8("Clientes em CIDADE A 25 325.006,25"));
    // Clients 51..60: 10 × 0,25 + 1000 × (51 + … + 60).
    EXPECT_EQ(todas.filter(QStringLiteral("Clientes em CIDADE C")).constFirst(), u8("Clientes em CIDADE C 10 555.002,50"));
    EXPECT_EQ(p2.filter(QStringLiteral("Total de registros:")).constFirst(), u8("Total de registros: 60 Total geral: 1.830.015,00"));
}

TEST(Relatorio, UmaPaginaNumeradaUmDeUm)
{
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(3);
    const QString pdf = exemplo.pdf(pasta);
    ASSERT_EQ(PaginasPdf(pdf), 1);
    const QStringList linhas = LinhasPdf(pdf);
    EXPECT_TRUE(linhas.last().endsWith(u8("Página: 1/1")));
    EXPECT_EQ(linhas.filter(QStringLiteral("Total de registros:")).constFirst(), u8("Total de registros: 3 Total geral: 6.000,75"));
}

TEST(Relatorio, SemRegistrosImprimeMolduraEResumoZerado)
{
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(0);
    const QString pdf = exemplo.pdf(pasta);
    ASSERT_EQ(PaginasPdf(pdf), 1);
    const QStringList linhas = LinhasPdf(pdf);
    EXPECT_EQ(linhas.filter(QStringLiteral("Cidade:")).size(), 0);
    EXPECT_EQ(linhas.filter(QStringLiteral("Total de registros:")).constFirst(), u8("Total de registros: 0 Total geral: 0,00"));
}
