#pragma once

#include "platform/core/Currency.h"

#include <QString>
#include <QStringList>

// Text routines of the function library: fixed-width fields, picking parts of
// a text, removing and replacing characters, name capitalisation. Texts hold
// characters of the system's code page (Windows-1252); the character tables
// are kept as the Unicode code points of those characters. A blank is the
// space character.

// The fixed-width field of the bank files and declarations. Side "E" puts the
// fill in front, "D" after the text, "M" alternately in front (while the
// running length is odd) and after; the fill is added once per missing
// character, so a longer fill overshoots. A longer text is cut to the width
// only when `cortar` is true.
QString AjustaTamanho(const QString &texto, int largura, const QString &lado, const QString &preenchimento, bool cortar);
// Prepends the fill until the text is at least the width long.
QString PreencheEsquerda(const QString &texto, const QString &preenchimento, int largura);
// "12.50" for 12.5 with two decimals; "0" prepended up to the width.
QString NumeroComZeros(Currency valor, int largura, int decimais);
QString DireitaTexto(const QString &texto, int quantidade);
// The text before the first delimiter, or the whole text.
QString TextoAte(QChar delimitador, const QString &texto);
// The text between the first start marker and the first end marker; empty
// when either is missing or the end marker comes first.
QString TextoEntre(const QString &texto, const QString &marcaInicio, const QString &marcaFim);
QString EscolheTexto(bool condicao, const QString &seVerdadeiro, const QString &seFalso);
QString ZeroSeVazio(const QString &texto);
bool ExisteNaLista(const QString &texto, const QStringList &lista);
// The word as passed when the text holds it, compared with the plain letters
// upper-cased; otherwise empty.
QString LocalizaPalavra(const QString &texto, const QString &palavra);
// Upper-cases the plain letters a–z only, as the system's keyword tests do.
QString MaiusculasSimples(const QString &texto);
// Lower-cases the plain letters A–Z only.
QString MinusculasSimples(const QString &texto);

QString RemoveEspacos(const QString &texto);
QString RemovePontuacao(const QString &texto);
QString LimpaEmail(const QString &texto);
QString RemoveNaoNumericos(const QString &texto);
QString ApenasDigitos(const QString &texto);
QString RemoveAcentos(const QString &texto);
// Symbols and a few foreign letters become blanks; the length is kept.
QString TrocaCaracteresEspeciais(const QString &texto);
// Characters a file name cannot hold become blanks; cut to 130 characters.
QString AjustaNomeArquivo(const QString &texto);
// Scans as many positions as the text had at the start, replacing each
// occurrence of the character where it stands; so characters pushed past
// that count by a longer replacement are not scanned.
QString SubstituiCaractere(const QString &texto, QChar caractere, const QString &substituto);
// Every occurrence of the searched text replaced; a replacement that holds
// the searched text is not searched again.
QString SubstituiTexto(const QString &texto, const QString &procurado, const QString &substituto);
QString TrocaVirgulaPorPonto(const QString &texto);
// Runs of the character cut to limite − 1 occurrences.
QString RemoveRepeticoes(const QString &texto, QChar caractere, int limite);

// A labelled piece of a qualification text: ", <label> <shown>", or
// "/<tested>" for the label "/"; empty when the tested value is blank.
QString MontaRotuloValor(const QString &valorTestado, const QString &rotulo, const QString &valorMostrado);
// "JOSÉ DA SILVA E SOUZA" → "José da Silva e Souza".
QString CapitalizaNome(const QString &texto);
// A person's name in the letter case the agency chose for documents
// (CF_DOCUMENTOSCHARCASE): "0" upper case, "1" lower case, "2" CapitalizaNome,
// any other value unchanged; accented letters change case too. A blank text
// gives the empty text; any other text keeps its blanks.
QString CaixaNome(const QString &texto, const QString &caixaDocumentos);
