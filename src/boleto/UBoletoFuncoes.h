#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstring>

// Check digits and fixed-width text helpers that every bank class and file
// writer of the slip engine uses.

// Weights 2, 1, 2, 1, … from the last digit, the digits of the products
// summed; the empty text when Numero holds anything but digits.
QString Modulo10(const QString &Numero);
// The same digit as a number; -1 for a character that is no digit.
int DigitoModulo10(QStringView Numero);
// Weights 2 up to PesoMaximo from the last digit, again from 2; the check
// digit (11 - r, 10 and 11 become 0) or with RetornarResto the remainder r.
// A character that is no digit raises EBoleto naming the text.
QString Modulo11(const QString &Numero, int PesoMaximo = 9, bool RetornarResto = false);
// Weights 9 down to 2 from the last digit, again from 9; the remainder as
// one character, "X" for 10.
QString Modulo11X(const QString &Numero);

// The due factor of the barcode: days from 07/10/1997; from 1000 on it runs
// 1000 … 9999 and restarts at 1000 (22/02/2025 is 1000 again). No date: "0".
QString CalcularFatorVencimento(const QDate &Data);
qint64 FatorVencimento(const QDate &Data);
QString CalcularFatorVencimento(const QDateTime &Data);

// The text cleaned for a bank file and brought to exactly Tamanho characters:
// upper case by a fixed table (never the process locale), accented capitals
// folded to their plain letters, any other character outside the allowed set
// made a blank; Alinhamento true keeps the first characters and fills on the
// right, false keeps the last and fills on the left. A filler that is no
// letter or digit is a blank.
QString FormatarCampo(const QString &Texto, int Tamanho, bool Alinhamento, QChar Preenchimento = QLatin1Char(' '));
// The same, written over the Tamanho characters at Destino.
void FormatarCampoEm(QChar *Destino, QStringView Texto, int Tamanho, bool Alinhamento, QChar Preenchimento);
// Quantidade characters at Destino set to Caractere, and the characters of
// Texto copied to Destino: four characters a store. The library's memmove
// measured slower for a record's short copies than these loops, and a call
// costs as much as the few characters a field fills: they are inline.
inline void PreencherEm(QChar *Destino, qsizetype Quantidade, QChar Caractere)
{
    const quint64 quatro = 0x0001000100010001ULL * Caractere.unicode();
    qsizetype i = 0;
    for (; i + 4 <= Quantidade; i += 4)
        std::memcpy(static_cast<void *>(Destino + i), &quatro, sizeof quatro);
    for (; i < Quantidade; ++i)
        Destino[i] = Caractere;
}

inline void CopiarEm(QChar *Destino, QStringView Texto)
{
    const QChar *origem = Texto.data();
    const qsizetype n = Texto.size();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 quatro;
        std::memcpy(&quatro, origem + i, sizeof quatro);
        std::memcpy(static_cast<void *>(Destino + i), &quatro, sizeof quatro);
    }
    for (; i < n; ++i)
        Destino[i] = origem[i];
}

QString FormatarMascara(const QString &Mascara, const QString &Valor);
// Position 143 of the first line is "2", "3", "4" or "5".
bool IsRetornoCNAB240(const QStringList &Linhas);
// Texto prefixed with Caractere until it is Tamanho long; a longer text or an
// empty filler leaves it as it is.
QString PreencherEsquerda(const QString &Texto, const QString &Caractere, int Tamanho);
QString InteiroComZeros(qint64 Numero, int Tamanho);
QString SeEntao(bool Condicao, const QString &SeVerdadeiro, const QString &SeFalso);
QString Espacos(int Quantidade);
