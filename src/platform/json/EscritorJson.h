#pragma once

#include "platform/core/Currency.h"

#include <QString>
#include <QVector>

// Writes JSON text in the order the calls come: members keep their order,
// every text is escaped, money is written exactly. Inside an object each
// value call names its member; inside a list names are left out.
class EscritorJson
{
public:
    EscritorJson &abrirObjeto(const QString &nome = {});
    EscritorJson &abrirLista(const QString &nome = {});
    // Ends the innermost open object or list.
    EscritorJson &fechar();

    EscritorJson &texto(const QString &nome, const QString &valor);
    EscritorJson &inteiro(const QString &nome, qint64 valor);
    EscritorJson &moeda(const QString &nome, Currency valor);

    const QString &json() const { return m_saida; }

    // A text as a JSON string, quotes included.
    static QString Texto(const QString &valor);
    // The shortest decimal text of the amount, with "." (10, 1500.5, 0.33).
    static QString Moeda(Currency valor);

private:
    void iniciarValor(const QString &nome);

    QString m_saida;
    struct Aberto
    {
        QChar fecho;
        bool vazio = true;
    };
    QVector<Aberto> m_abertos;
};
