#pragma once

#include "platform/core/Currency.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>

// The small expression language of report templates: fields of the named
// datasets (Clientes."CL_NOME", "Vendas - Principal"."VE_VALOR"), literals
// ('texto', 12, 0,10 or 0.10, True, False, Null), + - * /, comparisons,
// and / or / not, and a fixed set of functions (IIf, FormatFloat,
// FormatDateTime, ValorPorExtenso, DataPorExtenso, Trim, UpperCase, Copy).
// Read once when the template loads; never a script.
namespace relusr {

class ErroExpressao : public std::runtime_error
{
public:
    ErroExpressao(const QString &mensagem, int posicao);
    QString mensagem() const { return m_mensagem; }
    // From 0, within the expression's text.
    int posicao() const { return m_posicao; }

private:
    QString m_mensagem;
    int m_posicao;
};

// A number as Currency, checked: past its range ErroExpressao "valor fora
// do intervalo" at `posicao`, never a wrapped value.
Currency ComoDinheiro(const QVariant &v, int posicao = 0);

// Where the fields an expression names are read.
class AmbienteExpressao
{
public:
    virtual ~AmbienteExpressao() = default;
    // Throws ErroExpressao for an unknown dataset; null for an empty field.
    virtual QVariant valor(const QString &conjunto, const QString &campo) const = 0;
    // The field as the user sees it (its display format).
    virtual QString texto(const QString &conjunto, const QString &campo) const = 0;
};

struct NoExpressao;

class Expressao
{
public:
    Expressao();
    // Throws ErroExpressao.
    static Expressao Ler(const QString &texto);

    QString texto() const { return m_texto; }
    bool vazia() const { return !m_raiz; }
    // Values are null, bool, qint64, Currency, QString, QDate or QDateTime.
    QVariant avaliar(const AmbienteExpressao &ambiente) const;
    // The value as a text: a bare field gives its display text.
    QString avaliarTexto(const AmbienteExpressao &ambiente) const;
    // Dataset and field of a bare field reference; empty otherwise.
    QPair<QString, QString> campoSimples() const;
    // Every dataset the expression reads.
    QStringList conjuntos() const;
    // Every field it reads, as (dataset, field).
    QList<QPair<QString, QString>> campos() const;

private:
    QString m_texto;
    std::shared_ptr<const NoExpressao> m_raiz;
};

// A text with [expression] parts ("Cliente: [Clientes."CL_NOME"]").
class TextoComExpressoes
{
public:
    // Throws ErroExpressao, its position within the whole text.
    static TextoComExpressoes Ler(const QString &texto);

    QString texto() const { return m_texto; }
    // Each part evaluated as text; `escapar` turns each value into HTML.
    QString avaliar(const AmbienteExpressao &ambiente, bool escapar = false) const;
    QStringList conjuntos() const;
    QList<QPair<QString, QString>> campos() const;

private:
    struct Parte
    {
        QString fixo;
        Expressao expressao;
        int inicio = 0;  // of the expression in the text
    };
    QString m_texto;
    QList<Parte> m_partes;
};

// A value as a text: money "1.234,56", whole numbers plain, dates
// dd/MM/yyyy, booleans "Sim"/"Não", null empty.
QString TextoDoValor(const QVariant &valor);
// Delphi's FormatDateTime ("dd/mm/yyyy", "hh:nn", "dddd, d 'de' mmmm").
QString FormatarDataHora(const QString &formato, const QDateTime &momento);

} // namespace relusr
