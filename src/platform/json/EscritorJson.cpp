/*
 * Builds JSON text by appending to one string while a stack remembers which objects and lists are
 * open. Every value call goes through iniciarValor first, which writes the comma and the member
 * name, and then adds its own text. The caller has to close what it opens before taking json(), as
 * nothing is closed automatically.
 */
#include "platform/json/EscritorJson.h"

void EscritorJson::iniciarValor(const QString &nome)
{
    // The outermost value has no open parent and so gets no comma. In a parent, the first value
    // only clears vazio and each later one is preceded by a comma.
    if (!m_abertos.isEmpty()) {
        if (!m_abertos.last().vazio)
            m_saida += QLatin1Char(',');
        m_abertos.last().vazio = false;
    }
    if (!nome.isEmpty()) {
        m_saida += Texto(nome);
        m_saida += QLatin1Char(':');
    }
}

EscritorJson &EscritorJson::abrirObjeto(const QString &nome)
{
    iniciarValor(nome);
    m_saida += QLatin1Char('{');
    // Pushed after iniciarValor, so the comma is decided by the parent and not by the new object.
    m_abertos.append({QLatin1Char('}')});
    return *this;
}

EscritorJson &EscritorJson::abrirLista(const QString &nome)
{
    iniciarValor(nome);
    m_saida += QLatin1Char('[');
    m_abertos.append({QLatin1Char(']')});
    return *this;
}

EscritorJson &EscritorJson::fechar()
{
    if (!m_abertos.isEmpty())
        m_saida += m_abertos.takeLast().fecho;
    return *this;
}

EscritorJson &EscritorJson::texto(const QString &nome, const QString &valor)
{
    iniciarValor(nome);
    m_saida += Texto(valor);
    return *this;
}

EscritorJson &EscritorJson::inteiro(const QString &nome, qint64 valor)
{
    iniciarValor(nome);
    m_saida += QString::number(valor);
    return *this;
}

EscritorJson &EscritorJson::moeda(const QString &nome, Currency valor)
{
    iniciarValor(nome);
    m_saida += Moeda(valor);
    return *this;
}

QString EscritorJson::Texto(const QString &valor)
{
    QString saida;
    saida.reserve(valor.size() + 2);
    saida += QLatin1Char('"');
    for (const QChar c : valor) {
        switch (c.unicode()) {
        case '"': saida += QStringLiteral("\\\""); break;
        case '\\': saida += QStringLiteral("\\\\"); break;
        case '\b': saida += QStringLiteral("\\b"); break;
        case '\f': saida += QStringLiteral("\\f"); break;
        case '\n': saida += QStringLiteral("\\n"); break;
        case '\r': saida += QStringLiteral("\\r"); break;
        case '\t': saida += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                saida += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                saida += c;
        }
    }
    saida += QLatin1Char('"');
    return saida;
}

QString EscritorJson::Moeda(Currency valor)
{
    QString texto = valor.toSql(4);
    // "1500.5000" becomes "1500.5", and "10.0000" becomes "10." and then "10". The point stops the
    // loop before it reaches the zeros of the whole part.
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto == QLatin1String("-0") ? QStringLiteral("0") : texto;
}
