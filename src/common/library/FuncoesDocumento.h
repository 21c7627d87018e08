#pragma once

#include <QString>

// CPF and CNPJ masks and check digits, state codes, e-mail address checks and
// marital status and property types in words.

// 999.999.999-99 and 99.999.999/9999-99 put over the characters as they are;
// an empty text for a blank one.
QString FormataCPF(const QString &texto);
QString FormataCNPJ(const QString &texto);
// The digits of the text, masked as a CPF (11) or a CNPJ (14), else bare.
QString FormataCPFCNPJ(const QString &texto);
// True only for exactly 11 (CPF) or 14 (CNPJ) digits, without mask, whose
// check digits are right.
bool ValidaCPF(const QString &texto);
bool ValidaCNPJ(const QString &texto);
// True for an empty text, a state code, "FN" or "EX".
bool ValidaUF(const QString &texto);
// One address or several separated by ";". A single text with no "@" or
// with two shows the user how to separate addresses.
bool ValidaEmails(const QString &texto);
// "Casada", "Solteiro", "Viúvo(a)", "União Estável": the stem of the code
// with the ending of the sex ("F", "M", any other both).
QString DescricaoEstadoCivil(const QString &estadoCivil, const QString &sexo);
// "AP" → "APARTAMENTO" … "GL" → "GALPÃO", the code compared exactly; `atual`
// for any other code.
QString DescricaoTipoImovel(const QString &tipo, const QString &atual = {});
