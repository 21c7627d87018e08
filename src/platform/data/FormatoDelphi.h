#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

// Display formats, edit masks and typed-text conversions as the screens were
// written against them, with Brazilian separators ("," decimal, "." thousands,
// dates dd/MM/yyyy, times HH:mm:ss).
namespace ds::Formato {

// FormatFloat: sections separated by ";" (positive;negative;zero), "0" digit,
// "#" optional digit, "." decimal point, "," thousands grouping, literals in
// quotes and other characters copied ("R$ #,##0.00", "###,###,###,##0.00",
// "0000", "#########0.00"). The value is an exact decimal text with a point
// ("-1234.5"), so money never passes through a double; rounding is half away
// from zero. An empty format gives the shortest plain text ("1234,5").
QString FormatFloat(const QString &formato, const QString &valorDecimal);

struct SecoesNumericas;

// A FormatFloat format read once, for formatting many values with it (a
// field's display format over a grid's rows). Copies share what was read.
class FormatoNumerico
{
public:
    explicit FormatoNumerico(const QString &formato = QString());
    // The same text FormatFloat(formato, valorDecimal) gives.
    QString formatar(const QString &valorDecimal) const;

private:
    std::shared_ptr<const SecoesNumericas> m_secoes;  // null for the empty format
};

// Edit masks "mascara;salvarLiterais;branco" ("!99/99/0000;1;_",
// "999.999.999-99;0;_", "99999-999;0;_", "!(99) c999-9999;0;_"):
// "0" required digit, "9" optional digit, "c" optional character, "L"/"l"
// letter, "A"/"a" alphanumeric, "!" drop leading blanks, "\" literal next
// character, other characters are literals.
// The value as it is stored (without literals when salvarLiterais is 0) put
// into the mask for display, blanks shown with the blank character.
QString FormatMaskText(const QString &mascara, const QString &valor);

struct MascaraLida;

// An edit mask read once, for showing many values through it. Copies share
// what was read.
class MascaraEdicao
{
public:
    explicit MascaraEdicao(const QString &mascara = QString());
    // The same text FormatMaskText(mascara, valor) gives.
    QString formatar(const QString &valor) const;

private:
    std::shared_ptr<const MascaraLida> m_mascara;
};

// Whether a text typed through the mask meets it (required positions filled).
bool MascaraAtendida(const QString &mascara, const QString &textoDigitado);
// What is stored from a text typed through the mask: the literals removed
// when salvarLiterais is 0, blank characters turned to spaces, trimmed.
QString ValorDaMascara(const QString &mascara, const QString &textoDigitado);

// Typed numbers: "1.234,56", "1234,56", "-0,5"; nullopt when not a number.
// The result is an exact decimal text with a point ("1234.56").
std::optional<QString> LerDecimal(const QString &texto);
// Typed dates "dd/MM/yyyy" or "dd/MM/yy" (two-digit years: 00-49 → 20xx, 50-99 → 19xx).
std::optional<QDate> LerData(const QString &texto);
std::optional<QDateTime> LerDataHora(const QString &texto);

} // namespace ds::Formato
