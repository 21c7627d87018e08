/*
 * Masks and checks Brazilian document numbers, state codes and e-mail texts, and turns short codes
 * into words. Both document validators first demand an exact count of bare digits and then
 * recompute the two check digits with a shared modulo 11 sum, so masked text must go through
 * ApenasDigitos beforehand. The functions work on their arguments alone, except that ValidaEmails
 * may also show the user a message.
 */
#include "common/library/FuncoesDocumento.h"

#include "common/library/FuncoesTexto.h"
#include "platform/core/Digitos.h"
#include "platform/ui/Dialogos.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// The validators call this first: it ensures that each position they read exists and holds a
// digit.
bool soDigitos(const QString &texto, qsizetype quantidade)
{
    return texto.size() == quantidade && SoDigitos(texto);
}

// The position must exist and hold a character from 0 to 9; nothing is checked here.
int digito(const QString &texto, qsizetype pos)
{
    return texto.at(pos).unicode() - u'0';
}

// Weighted sum of the first digits; remainder below 2 gives 0, else 11 − remainder.
int digitoModulo11(const QString &texto, std::span<const int> pesos)
{
    int soma = 0;
    // The number of weights sets how many leading digits are summed.
    for (size_t i = 0; i < pesos.size(); ++i)
        soma += digito(texto, qsizetype(i)) * pesos[i];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

QString FormataCPF(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return {};
    // Pieces past the end are empty, so a short text does not fail: "12345" gives "123.45.-".
    return texto.mid(0, 3) + u'.' + texto.mid(3, 3) + u'.' + texto.mid(6, 3) + u'-' + texto.mid(9, 2);
}

QString FormataCNPJ(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return {};
    return texto.mid(0, 2) + u'.' + texto.mid(2, 3) + u'.' + texto.mid(5, 3) + u'/' + texto.mid(8, 4) + u'-'
         + texto.mid(12, 2);
}

QString FormataCPFCNPJ(const QString &texto)
{
    const QString digitos = ApenasDigitos(texto);
    if (digitos.size() == 11)
        return FormataCPF(digitos);
    if (digitos.size() == 14)
        return FormataCNPJ(digitos);
    return digitos;
}

bool ValidaCPF(const QString &texto)
{
    if (!soDigitos(texto, 11))
        return false;
    // The first check digit weighs nine digits by 10 to 2, the second weighs ten by 11 to 2, the
    // first check digit included. For 111444777 the sum is 162, remainder 8, digit 3; with that 3
    // added the sum is 204, remainder 6, digit 5.
    static constexpr std::array<int, 10> pesos = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return digitoModulo11(texto, std::span(pesos).subspan(1)) == digito(texto, 9)
        && digitoModulo11(texto, pesos) == digito(texto, 10);
}

bool ValidaCNPJ(const QString &texto)
{
    if (!soDigitos(texto, 14))
        return false;
    // The weights fall to 2 and start again at 9. For 112223330001 the first sum is 102, remainder
    // 3, digit 8; the second is 120, remainder 10, digit 1.
    static constexpr std::array<int, 13> pesos = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return digitoModulo11(texto, std::span(pesos).subspan(1)) == digito(texto, 12)
        && digitoModulo11(texto, pesos) == digito(texto, 13);
}

bool ValidaUF(const QString &texto)
{
    if (texto.isEmpty())
        return true;
    static const QString estados = QStringLiteral("SPMGRJRSSCPRESDFMTMSGOTOBASEALPBPEMARNCEPIPAAMAPFNACRRROEX");
    const qsizetype pos = estados.indexOf(MaiusculasSimples(texto));
    // Codes sit in pairs, so a match at an odd position straddles two of them: "PM" is found at 1,
    // between SP and MG, and refused. As just the first match is tested, a code added to the list
    // must not appear earlier across two neighbours.
    return pos >= 0 && pos % 2 == 0;
}

bool ValidaEmails(const QString &texto)
{
    if (texto.size() <= 7)
        return false;
    if (!texto.contains(u';') && texto.count(u'@') != 1) {
        Dialogos::ShowMessage(QStringLiteral("Por favor, separe os e-mails com ponto e vírgula (;)."));
        return false;
    }
    if (!texto.contains(u'.'))
        return false;
    const auto pontoOuArroba = [](QChar c) { return c == u'.' || c == u'@'; };
    if (pontoOuArroba(texto.front()) || pontoOuArroba(texto.back()))
        return false;
    const qsizetype arroba = texto.indexOf(u'@');
    // The check of the last character above ensures that something follows the "@", so reading
    // arroba + 1 stays within the text.
    if (arroba > 0 && (texto.at(arroba - 1) == u'.' || texto.at(arroba + 1) == u'.'))
        return false;
    static const QString proibidos = QStringLiteral("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*:\u2044\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³");
    return std::none_of(texto.cbegin(), texto.cend(), [](QChar c) { return proibidos.contains(c); });
}

QString DescricaoEstadoCivil(const QString &estadoCivil, const QString &sexo)
{
    // Returned before the stems because this wording takes no ending for the sex.
    if (estadoCivil == u"U")
        return QStringLiteral("União Estável");
    struct Radical { const char16_t *codigo; const char16_t *radical; };
    static constexpr Radical radicais[] = {
        {u"S", u"Solteir"}, {u"C", u"Casad"}, {u"V", u"Viúv"}, {u"D", u"Divorciad"}, {u"P", u"Separad"},
    };
    QString descricao;
    for (const Radical &r : radicais)
        if (estadoCivil == QStringView(r.codigo))
            descricao = QString::fromUtf16(r.radical);
    const QString terminacao = sexo == u"F" ? QStringLiteral("a") : sexo == u"M" ? QStringLiteral("o") : QStringLiteral("o(a)");
    return descricao + terminacao;
}

QString DescricaoTipoImovel(const QString &tipo, const QString &atual)
{
    static const std::pair<const char *, const char *> descricoes[] = {
        {"AP", "APARTAMENTO"}, {"CR", "CASA RESIDENCIAL"}, {"CC", "CASA COMERCIAL"},
        {"LJ", "LOJA"},        {"SL", "SALA COMERCIAL"},   {"GL", "GALPÃO"},
        {"TR", "TERRENO"},     {"RR", "RURAL"},            {"OU", "OUTROS"},
    };
    for (const auto &[codigo, descricao] : descricoes)
        if (tipo == QLatin1String(codigo))
            return QString::fromUtf8(descricao);
    return atual;
}
