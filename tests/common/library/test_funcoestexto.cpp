/*
 * Checks the text helpers declared in FuncoesTexto.h: padding, cutting, searching, removing,
 * replacing and setting the case of names. Functions with many edge cases are driven by a table of
 * rows, with the expected text in the last field and the input printed when a row fails; the
 * others are checked by single calls. Accented literals pass through one UTF-8 helper on their way
 * to the functions. The tests share no state, so a row can be added or dropped without affecting
 * another test.
 */
#include "ImpressaoQt.h"
#include "common/library/FuncoesTexto.h"

#include <gtest/gtest.h>

namespace funcoestexto_teste {

QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

} // namespace funcoestexto_teste
using namespace funcoestexto_teste;

TEST(FuncoesTexto, AjustaTamanhoFillsCutsAndLeavesAtTheEdges)
{
    struct Caso { const char *texto; int largura; const char *lado; const char *fill; bool cortar; const char *esperado; };
    // The side "M" puts each fill in front while the running length is odd and after it while it
    // is even. "abc" to 6 goes "*abc" (3 is odd), "*abc*" (4 is even), "**abc*" (5 is odd). The
    // fill "ab" is added once for each of the three missing characters, so that result has 8
    // characters, beyond the width of 5.
    const Caso casos[] = {
        {"123", 6, "E", "0", false, "000123"},
        {"123", 6, "D", "0", false, "123000"},
        {"abc", 6, "M", "*", false, "**abc*"},   // odd running length: in front; even: after
        {"ab", 5, "M", "*", false, "*ab**"},
        {"", 3, "E", " ", false, "   "},
        {"123456", 6, "E", "0", true, "123456"},  // exactly the width
        {"1234567", 6, "E", "0", true, "123456"},
        {"1234567", 6, "E", "0", false, "1234567"},
        {"abc", 0, "D", " ", true, ""},
        {"12", 5, "E", "ab", false, "ababab12"},  // one fill per missing character
        {"12", 5, "X", "0", false, "12"},         // unknown side adds nothing
        {"12", 5, "e", "0", false, "12"},         // the side is compared exactly
    };
    for (const Caso &c : casos)
        EXPECT_EQ(AjustaTamanho(u(c.texto), c.largura, u(c.lado), u(c.fill), c.cortar), u(c.esperado))
            << c.texto << " " << c.largura << " " << c.lado;
}

TEST(FuncoesTexto, PreencheEsquerdaAndNumeroComZeros)
{
    // A text already longer than the width comes back whole, never cut.
    EXPECT_EQ(PreencheEsquerda("4321", "0", 3), "4321");
    EXPECT_EQ(PreencheEsquerda("7", "0", 3), "007");
    // Unlike AjustaTamanho, the length is measured again after each fill: "7" has 1 character,
    // "ab7" has 3, still under 4, and "abab7" has 5, which ends it.
    EXPECT_EQ(PreencheEsquerda("7", "ab", 4), "abab7");
    EXPECT_EQ(PreencheEsquerda("7", "", 5), "7") << "an empty fill must not loop forever";

    struct Caso { const char *valor; int largura; int decimais; const char *esperado; };
    // The width counts the whole number, point and decimals included: "12.50" has 5 characters, so
    // a width of 8 adds three zeros. A width of 0, or one smaller than the number, adds nothing.
    const Caso casos[] = {
        {"12.5", 0, 2, "12.50"},
        {"12.5", 8, 2, "00012.50"},
        {"7", 3, 0, "007"},
        {"1.235", 0, 2, "1.24"},     // halves away from zero
        {"0.5", 0, 6, "0.500000"},   // more decimals than money keeps
        {"1234.5", 3, 1, "1234.5"},
    };
    // The parsed value is dereferenced at once, so a new row needs a valor that parseSql accepts,
    // written with a decimal point.
    for (const Caso &c : casos)
        EXPECT_EQ(NumeroComZeros(*Currency::parseSql(c.valor), c.largura, c.decimais), u(c.esperado)) << c.valor;
}

TEST(FuncoesTexto, PicksPartsOfATextAndStopsAtMissingMarkers)
{
    EXPECT_EQ(DireitaTexto("abcdef", 2), "ef");
    EXPECT_EQ(DireitaTexto("ab", 5), "ab");
    EXPECT_EQ(DireitaTexto("ab", 0), "");

    // The result stops at the first marker. Without a marker the whole text comes back, while a
    // marker in front gives an empty text.
    EXPECT_EQ(TextoAte(u'-', "abc-def-g"), "abc");
    EXPECT_EQ(TextoAte(u'-', "abc"), "abc");
    EXPECT_EQ(TextoAte(u'-', "-a"), "");

    struct Caso { const char *texto; const char *inicio; const char *fim; const char *esperado; };
    // A missing or empty marker gives an empty result, not the rest of the text. In "a]b[c]" the
    // end marker at index 1 comes before the start marker at index 3, and the later "]" is not
    // tried.
    const Caso entre[] = {
        {"x[abc]y", "[", "]", "abc"},
        {"<<a>>b>>", "<<", ">>", "a"},
        {"[]", "[", "]", ""},
        {"a]b[c]", "[", "]", ""},  // the first end marker comes first
        {"abc]", "[", "]", ""},
        {"[abc", "[", "]", ""},
        {"[abc]", "", "]", ""},
    };
    for (const Caso &c : entre)
        EXPECT_EQ(TextoEntre(u(c.texto), u(c.inicio), u(c.fim)), u(c.esperado)) << c.texto;

    EXPECT_EQ(EscolheTexto(true, "S", "N"), "S");
    EXPECT_EQ(EscolheTexto(false, "S", "N"), "N");
    // Blanks count as empty for the test, but a text with content comes back with its own blanks.
    EXPECT_EQ(ZeroSeVazio("  "), "0");
    EXPECT_EQ(ZeroSeVazio(""), "0");
    EXPECT_EQ(ZeroSeVazio(" 5 "), " 5 ");
    EXPECT_TRUE(ExisteNaLista("SP", {"RJ", "SP"}));
    EXPECT_FALSE(ExisteNaLista("sp", {"RJ", "SP"}));
}

TEST(FuncoesTexto, LocalizaPalavraComparesPlainLettersOnlyInUpperCase)
{
    // The result is the searched word as the caller spelled it, not as it stands in the text; an
    // empty result means not found.
    EXPECT_EQ(LocalizaPalavra("Rua das Flores", "FLORES"), "FLORES");
    EXPECT_EQ(LocalizaPalavra("RUA DAS FLORES", "flores"), "flores");
    // Only a to z are raised, so "ação" becomes "AçãO", which does not contain "AÇÃO".
    EXPECT_EQ(LocalizaPalavra("ação", "AÇÃO"), "") << "accented letters keep their case";
    EXPECT_EQ(LocalizaPalavra("abc", ""), "");
    EXPECT_EQ(LocalizaPalavra("abc", "x"), "");
}

TEST(FuncoesTexto, RemovesCharactersOfEachList)
{
    EXPECT_EQ(RemoveEspacos(" a b  c "), "abc");
    EXPECT_EQ(RemovePontuacao("A.-B"), "AB");
    EXPECT_EQ(RemovePontuacao("12.345.678/0001-90"), "12345678000190");
    // The blank is not punctuation here and stays, while the parentheses, semicolon and comma go.
    EXPECT_EQ(RemovePontuacao("(11) 9;8,7"), "11 987");
    EXPECT_EQ(LimpaEmail(u("\"João\" <joao@x.com>; (a)[b]\\:")), u("Joãojoao@x.comab"));
    // The superscript two is a number character in Unicode but not one of 0 to 9, so it is removed
    // as well.
    EXPECT_EQ(RemoveNaoNumericos(u("R$ 1.234,56 ²")), "123456");
    EXPECT_EQ(ApenasDigitos(u("CPF: 123.456.789-09")), "12345678909");
}

TEST(FuncoesTexto, RemoveAcentosCoversItsWholeTableAndNothingElse)
{
    EXPECT_EQ(RemoveAcentos(u("áàãâäÁÀÃÂÄéèÉÈíìÍÌóòöõôÓÒÖÕÔúùüÚÙÜçÇñÑ")), u("aaaaaAAAAAeeEEiiIIoooooOOOOOuuuUUUcCnN"));
    EXPECT_EQ(RemoveAcentos(u("Ação São Paulo")), u("Acao Sao Paulo"));
    // Letters the table leaves out stay as they are.
    EXPECT_EQ(RemoveAcentos(u("êÊëîÎïûÛýÿ")), u("êÊëîÎïûÛýÿ"));
}

TEST(FuncoesTexto, SpecialCharactersAndFileNamesBecomeBlanks)
{
    const QString especiais = u("'\"`<>!@#$%¨&*()_+={}[]?;:|~^´æÆø£Øƒªº°¿®½¼ßµþýÝ");
    // Each listed character becomes exactly one blank, so the length of the text does not change.
    EXPECT_EQ(TrocaCaracteresEspeciais(especiais), QString(especiais.size(), u' '));
    EXPECT_EQ(TrocaCaracteresEspeciais(u("José-Maria, 1º/2ª")), u("José-Maria, 1 /2 "));

    EXPECT_EQ(AjustaNomeArquivo("a/b\\c:d*e?f\"g>h<i|j"), "a b c d e f g h i j");
    // A long name is cut to 130 characters; accents, hyphens and points are kept.
    EXPECT_EQ(AjustaNomeArquivo(QString(200, u'x')).size(), 130);
    EXPECT_EQ(AjustaNomeArquivo(u("Relatório - Março.pdf")), u("Relatório - Março.pdf"));
}

TEST(FuncoesTexto, ReplaceRoutinesEndAndKeepTheirScanningRules)
{
    EXPECT_EQ(SubstituiCaractere("1.234,56", u',', "."), "1.234.56");
    EXPECT_EQ(SubstituiCaractere("1.234.567", u'.', ""), "1234567");
    // Only as many positions as the text had at the start are scanned: the
    // last point is pushed beyond them by the longer replacements.
    EXPECT_EQ(SubstituiCaractere("a.b.c.d", u'.', "xxx"), "axxxbxxxc.d");

    EXPECT_EQ(SubstituiTexto("1.234.567", ".", ""), "1234567");
    // The search has to go on after the inserted text; starting again from the front would find
    // the new blanks for ever.
    EXPECT_EQ(SubstituiTexto("a b c", " ", "  "), "a  b  c") << "a replacement holding the searched text ends";
    EXPECT_EQ(SubstituiTexto("a.b", ".", ".."), "a..b");
    EXPECT_EQ(SubstituiTexto("abc", "", "x"), "abc");
    EXPECT_EQ(SubstituiTexto("R$ 10", "R$", "BRL"), "BRL 10");
    EXPECT_EQ(TrocaVirgulaPorPonto("1,5;2,5"), "1.5;2.5");

    // The number is the shortest run that is not allowed, so longer runs shrink to one less: with
    // 3, four blanks become two and a run of two stays.
    EXPECT_EQ(RemoveRepeticoes("A   B", u' ', 2), "A B");
    EXPECT_EQ(RemoveRepeticoes(" A", u' ', 2), " A");
    EXPECT_EQ(RemoveRepeticoes("a    b  c", u' ', 3), "a  b  c");
    EXPECT_EQ(RemoveRepeticoes("xx--y", u'-', 2), "xx-y");
}

TEST(FuncoesTexto, MontaRotuloValorBuildsQualificationPieces)
{
    // The first argument decides whether anything is written, and the third is the value shown.
    // The label "/" is the exception: it takes no comma or blank and shows the tested value
    // itself.
    EXPECT_EQ(MontaRotuloValor("12.345", u("RG nº"), "12.345"), u(", RG nº 12.345"));
    EXPECT_EQ(MontaRotuloValor("   ", "RG", "12.345"), "");
    EXPECT_EQ(MontaRotuloValor("SSP", "/", "ignorado"), "/SSP");
    EXPECT_EQ(MontaRotuloValor("x", "CPF", " "), ", CPF");
}

TEST(FuncoesTexto, MontarComSeparadorMostraOValorTestado)
{
    // The tested text is also the one shown. An empty separator still gets its blank on both
    // sides, hence the two blanks after the comma.
    EXPECT_EQ(MontarComSeparador(u("brasileiro"), ""), u(",  brasileiro"));
    EXPECT_EQ(MontarComSeparador(u("Rua A, 10"), u("residente e domiciliado(a) na")),
              u(", residente e domiciliado(a) na Rua A, 10"));
    EXPECT_EQ(MontarComSeparador("SP", "/"), "/SP");
    EXPECT_EQ(MontarComSeparador("  ", "RG"), "");
}

TEST(FuncoesTexto, CapitalizaNomeKeepsParticlesInLowerCase)
{
    struct Caso { const char *texto; const char *esperado; };
    // Particles are lowered only between blanks or the ends of the text, even as the first word.
    // The lone "s" rule needs a letter before the apostrophe: "'S BAR S'S" keeps its first S and
    // lowers its last.
    const Caso casos[] = {
        {"JOSÉ DA SILVA E SOUZA", "José da Silva e Souza"},
        {"EDUARDO DOS SANTOS", "Eduardo dos Santos"},
        {"maria DE lourdes DAS dores", "Maria de Lourdes das Dores"},
        {"DE SOUZA", "de Souza"},
        {"ÂNGELA  ÉLIDA", "Ângela  Élida"},
        {"DASILVA EDO", "Dasilva Edo"},
        {"ÁUREA ÇOBAN", "Áurea Çoban"},
        {"µ SÃO", "µ São"},  // a letter without a capital in the code page stays
        {"", ""},
        // A word starts after any character that is neither letter nor digit.
        {"JOÃO CONCEIÇÃO D'ÁVILA", "João Conceição D'Ávila"},
        {"PADARIA & CONFEITARIA <PÃO QUENTE> LTDA", "Padaria & Confeitaria <Pão Quente> Ltda"},
        {"MARIA SANT'ANA D’ÁVILA", "Maria Sant'Ana D’Ávila"},
        {"\"CASA BRANCA\" (FILIAL) S/A-J.R.", "\"Casa Branca\" (Filial) S/A-J.R."},
        {"SOUZA-E-SILVA DA COSTA", "Souza-E-Silva da Costa"},  // particles only as whole words
        {"2ª VARA DE FAMÍLIA", "2ª Vara de Família"},
        {"  JOÃO  DE  DEUS ", "  João  de  Deus "},
        // A possessive's lone "s" after the apostrophe stays in lower case.
        {"BOB'S LANCHONETE  E  CIA LTDA", "Bob's Lanchonete  e  Cia Ltda"},
        {"HABIB’S", "Habib’s"},
        {"D'SOUZA E SANT'ANA", "D'Souza e Sant'Ana"},
        {"JOSÉ D’ÁVILA-NETO (2ª VIA)", "José D’Ávila-Neto (2ª Via)"},
        {"'S BAR S'S", "'S Bar S's"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CapitalizaNome(u(c.texto)), u(c.esperado)) << c.texto;
}

TEST(FuncoesTexto, CaixaNomeFollowsTheAgencysSettingAccentsIncluded)
{
    struct Caso { const char *caixa, *texto, *esperado; };
    // "0" gives capitals, "1" small letters and "2" the rules of CapitalizaNome; the other
    // settings tried leave the name alone. A name of blanks only becomes empty, although blanks
    // around a real name stay. Full Unicode rules would turn ß into "SS" and µ into a Greek
    // capital, so these two rows guard against them.
    const Caso casos[] = {
        {"0", "joão da silva", "JOÃO DA SILVA"},
        {"0", " rua são josé, 12 ", " RUA SÃO JOSÉ, 12 "},  // blanks around a name stay
        {"0", "ação ÿ µ ß", "AÇÃO Ÿ µ ß"},                   // no capital in the code page: kept
        {"1", "JOÃO DA SILVA", "joão da silva"},
        {"1", "ÂNGELA ÉLIDA", "ângela élida"},
        {"2", "JOÃO DA SILVA", "João da Silva"},
        {"3", "João da SILVA", "João da SILVA"},
        {"", "João", "João"},
        {"0", "   ", ""},
        {"2", "", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CaixaNome(u(c.texto), QString::fromLatin1(c.caixa)), u(c.esperado)) << c.caixa << " " << c.texto;
}
