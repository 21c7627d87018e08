#pragma once

#include "boleto/UBoletoTipos.h"

#include <QHash>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

class TBoletoTitulo;

// A code table: rows in the bank's order and the answer for what is not
// listed (none: the caller refuses it).
template <typename Chave, typename Codigo>
struct TabelaCodigos
{
    QList<std::pair<Chave, Codigo>> linhas;
    std::optional<Codigo> outros;

    std::optional<Codigo> codigo(Chave chave) const
    {
        for (const auto &[k, c] : linhas) {
            if (k == chave)
                return c;
        }
        return outros;
    }

    // The same table with the row of Chave set to Codigo (added when missing).
    TabelaCodigos com(Chave chave, Codigo valor) const
    {
        TabelaCodigos t = *this;
        for (auto &linha : t.linhas) {
            if (linha.first == chave) {
                linha.second = std::move(valor);
                return t;
            }
        }
        t.linhas.append({chave, std::move(valor)});
        return t;
    }

    // The same rows with another answer for what is not listed.
    TabelaCodigos semLinha(std::optional<Codigo> resposta) const
    {
        TabelaCodigos t = *this;
        t.outros = std::move(resposta);
        return t;
    }
};

// The title's command through Tabela; a command without a code raises
// EBoleto naming the title's our-number and own number.
QString CodigoMovimento(const TabelaCodigos<TTipoOcorrencia, QString> &Tabela, const TBoletoTitulo &Titulo);

// Texts that each begin with their code's number, by that number.
QHash<int, QString> TextosPorCodigo(std::initializer_list<const char *> Textos);

// The text of motive Numero, or Codigo as the file holds it followed by
// " - Outros motivos" when Textos lacks it.
QString MotivoOuOutros(const QHash<int, QString> &Textos, int Numero, const QString &Codigo);
