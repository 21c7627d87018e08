#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The CNAB 240 returns the benchmarks' bare loops split by hand: segment T
// by the bank's positions, then the segment U after it.
namespace namao {

struct Lido
{
    QString nossoNumero, seuNumero, ocorrencia, motivo, cpf, nome;
    QDate vencimento, dataOcorrencia, credito;
    Currency valor, despesa, juros, desconto, abatimento, iof, outrasDespesas, outrosCreditos;
};

// DDMMYYYY; eight zeros are no date.
inline QDate lerData(const QString &l, int posicao)
{
    const QStringView d = QStringView(l).mid(posicao - 1, 8);
    if (d == u"00000000")
        return QDate();
    return QDate(d.mid(4, 4).toInt(), d.mid(2, 2).toInt(), d.left(2).toInt());
}

inline Currency lerValor(const QString &l, int posicao) { return Currency::fromCents(QStringView(l).mid(posicao - 1, 15).toLongLong()); }

// Every T between the two headers and the two trailers read by LerT, and
// the U after it.
inline std::vector<Lido> lerSegmentosTU(const QStringList &linhas, int quantidade,
                                        const std::function<void(Lido &, const QString &)> &LerT)
{
    std::vector<Lido> titulos;
    titulos.reserve(size_t(quantidade));
    for (qsizetype i = 2; i + 2 < linhas.size(); ++i) {
        const QString &t = linhas.at(i);
        if (t.at(13) != u'T')
            continue;
        Lido b;
        b.ocorrencia = t.mid(15, 2);
        b.vencimento = lerData(t, 74);
        b.valor = lerValor(t, 82);
        b.nome = t.mid(148, 40).trimmed();
        b.despesa = lerValor(t, 199);
        LerT(b, t);
        if (i + 3 < linhas.size() && linhas.at(i + 1).at(13) == u'U') {
            const QString &u = linhas.at(++i);
            b.juros = lerValor(u, 18);
            b.desconto = lerValor(u, 33);
            b.abatimento = lerValor(u, 48);
            b.iof = lerValor(u, 63);
            b.outrasDespesas = lerValor(u, 108);
            b.outrosCreditos = lerValor(u, 123);
            b.dataOcorrencia = lerData(u, 138);
            b.credito = lerData(u, 146);
        }
        titulos.push_back(std::move(b));
    }
    return titulos;
}

} // namespace namao
