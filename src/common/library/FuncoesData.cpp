/*
 * Parses, completes and formats date texts, steps through reference months and decides which days
 * are working days. Typed texts go through one strict digit parser, and complete dates through
 * converterData, which yields a real date or nothing. The functions that word a date or step a
 * reference read fixed character positions instead, so they depend on two-digit days and months.
 * The working-day searches rest on EhDiaUtil, which asks EhFeriado, which in turn derives the
 * movable holidays from DataPascoa. Nothing is kept between calls; the current date comes from
 * Relogio.
 */
#include "common/library/FuncoesData.h"

#include "common/library/FuncoesTexto.h"
#include "platform/core/Digitos.h"
#include "platform/core/FormatosProcesso.h"
#include "platform/core/Relogio.h"
#include "platform/data/LiteralSql.h"

#include <array>
#include <optional>
#include <stdexcept>

namespace {

constexpr QChar Separador = u'/';

constexpr std::array<QStringView, 12> NomesMeses = {
    u"Janeiro", u"Fevereiro", u"Março",    u"Abril",   u"Maio",     u"Junho",
    u"Julho",   u"Agosto",    u"Setembro", u"Outubro", u"Novembro", u"Dezembro",
};

// A holiday on the same day each year, counted from the year desdeAno on; 0 means there is no
// starting year.
struct FeriadoFixo
{
    int dia;
    int mes;
    int desdeAno;
};

constexpr FeriadoFixo FeriadosFixos[] = {
    {1, 1, 0}, {21, 4, 0}, {1, 5, 0}, {7, 9, 0}, {12, 10, 0}, {2, 11, 0}, {15, 11, 0}, {25, 12, 0},
    {20, 11, 2024},  // Consciência Negra, Lei 14.759/2023
};

// Days from Easter Sunday: Carnival Tuesday, Good Friday, Easter, Corpus Christi.
constexpr int FeriadosMoveis[] = {-47, -2, 0, 60};

// A non-negative number written only with digits.
bool inteiro(QStringView texto, int &valor)
{
    // Nine digits at most keep the value within an int (999999999 is below 2147483647), so toInt
    // cannot overflow. On failure valor is left as it was.
    if (texto.isEmpty() || texto.size() > 9 || !SoDigitos(texto))
        return false;
    valor = texto.toInt();
    return true;
}

bool ehNumero(QStringView texto)
{
    int ignorado = 0;
    return inteiro(texto, ignorado);
}

// A year typed with one or two digits lies within 50 years before or after
// the current year.
int anoCompleto(int anoCurto)
{
    // In 2024 the window starts at 1974: 74 gives 1974, while 73 gives 1973, which falls before
    // the window and becomes 2073. A typed 24 goes from 1924 to 2024.
    const int inicioJanela = Relogio::Hoje().year() - 50;
    const int ano = inicioJanela / 100 * 100 + anoCurto;
    return ano < inicioJanela ? ano + 100 : ano;
}

// A date text in the short format: day, month and year between separators.
std::optional<QDate> converterData(const QString &texto)
{
    const QList<QStringView> partes = QStringView(texto).split(Separador);
    int dia = 0;
    int mes = 0;
    int ano = 0;
    if (partes.size() != 3 || !inteiro(partes[0], dia) || !inteiro(partes[1], mes) || !inteiro(partes[2], ano))
        return std::nullopt;
    // The number of characters decides, not the value: "24" is completed to a full year, but
    // "0024" stays the year 24.
    if (partes[2].size() <= 2)
        ano = anoCompleto(ano);
    const QDate data(ano, mes, dia);
    // QDate accepts years outside four digits, so the range is checked apart; isValid refuses days
    // such as 30 February.
    if (ano < 1 || ano > 9999 || !data.isValid())
        return std::nullopt;
    return data;
}

QString porExtenso(const QString &modelo, const QString &dataTexto)
{
    if (dataTexto.isEmpty())
        return {};
    // In "05/03/2024" the day is at 0-1 and the year at 6-9. The month goes through NomeMes, which
    // throws when it cannot be read.
    return modelo.arg(dataTexto.mid(0, 2), NomeMes(dataTexto), dataTexto.mid(6, 4));
}

// One month forward (passo 1) or back (-1); the year turns at the month
// `virada` ("12" forward, "01" back).
QString passoReferencia(const QString &referencia, int passo, QStringView virada, QStringView mesAposVirada)
{
    int mes = 0;
    int ano = 0;
    if (!inteiro(referencia.mid(0, 2), mes) || !inteiro(referencia.mid(3, 2), ano))
        return referencia;
    // Away from the turn only the month changes: "03/24" forward gives "04/24".
    if (QStringView(referencia).left(2) != virada)
        return ZerosEsquerda(mes + passo, 2) + Separador + referencia.mid(3, 2);
    // Adding 100 before the remainder keeps it from going negative: back from "01/00" gives (0 - 1
    // + 100) % 100 = 99, and forward from "12/99" gives 200 % 100 = 0.
    return mesAposVirada.toString() + Separador + ZerosEsquerda((ano + passo + 100) % 100, 2);
}

// The starting date itself may be the answer. Forward from Good Friday, 29/03/2024, it passes
// Saturday and Easter Sunday and stops on Monday 01/04; backward it stops on Thursday 28/03. An
// invalid date comes back at once, since EhDiaUtil does not reject it and the loop would otherwise
// have no end.
QDate primeiroDiaUtil(QDate data, int passo)
{
    while (!EhDiaUtil(data, false))
        data = data.addDays(passo);
    return data;
}

} // namespace

QString DataParaSQL(const QDate &data)
{
    if (!data.isValid())
        return {};
    // The month name comes from a fixed table indexed from 0, so the system's language cannot
    // change the SQL text.
    return ZerosEsquerda(data.day(), 2) + u'-' + ds::MesesSql[data.month() - 1].toString() + u'-' + ZerosEsquerda(data.year(), 4);
}

QString ZerosEsquerda(qint64 valor, int digitos)
{
    return PreencheEsquerda(QString::number(valor), QStringLiteral("0"), digitos);
}

QDate UltimoDiaMes(const QDate &data)
{
    if (!data.isValid())
        return data;
    return QDate(data.year(), data.month(), data.daysInMonth());
}

QDateTime UltimoDiaMes(const QDateTime &dataHora)
{
    QDateTime resultado = dataHora;
    resultado.setDate(UltimoDiaMes(dataHora.date()));
    return resultado;
}

int CalculaIdade(const QDate &nascimento, const QDate &referencia)
{
    // Pairs compare the month first and then the day. Someone born on 29/02/2000 is 22 on
    // 28/02/2023 and turns 23 on 01/03/2023.
    const bool antesDoAniversario = std::pair(nascimento.month(), nascimento.day())
                                    > std::pair(referencia.month(), referencia.day());
    return referencia.year() - nascimento.year() - (antesDoAniversario ? 1 : 0);
}

QString DataPadrao(const QString &codigo)
{
    const QString c = codigo.toUpper();
    const QDate hoje = Relogio::Hoje();
    QDate data;
    if (c == u"H")
        data = hoje;
    else if (c == u"P")
        data = QDate(hoje.year(), hoje.month(), 1);
    else if (c == u"U")
        data = UltimoDiaMes(hoje);
    else
        return {};
    return FormatosProcesso::DataCurta(data);
}

QString ParteData(const QString &parte, const QDate &data)
{
    if (data.isValid()) {
        if (parte == u"DIA")
            return ZerosEsquerda(data.day(), 2);
        if (parte == u"MES")
            return ZerosEsquerda(data.month(), 2);
        if (parte == u"ANO")
            return QString::number(data.year());
    }
    // Reached both for an unknown part and for an invalid date, whatever the part.
    throw std::invalid_argument(
        QStringLiteral("ParteData: parte \"%1\" de \"%2\" inválida").arg(parte, FormatosProcesso::DataCurta(data)).toStdString());
}

bool AnoBissexto(int ano)
{
    // 2024 and 2000 are leap years; 1900, divisible by 100 but not by 400, is not.
    return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
}

QString NomeMes(const QString &dataTexto)
{
    int mes = 0;
    // The day must have two digits for the month to be at position 3: "1/3/2024" yields "/2" there
    // and throws. A text that is too short yields an empty month and throws as well.
    if (!inteiro(dataTexto.mid(3, 2), mes) || mes < 1 || mes > 12)
        throw std::invalid_argument(QStringLiteral("Mês inválido na data \"%1\"").arg(dataTexto).toStdString());
    return NomesMeses[mes - 1].toString();
}

QString DataPorExtenso(const QString &dataTexto)
{
    return porExtenso(QStringLiteral("%1 de %2 de %3"), dataTexto);
}

QString DataPorExtensoAos(const QString &dataTexto)
{
    return porExtenso(QStringLiteral("Aos %1 dias do mês de %2 de %3"), dataTexto);
}

bool DataValida(const QString &texto)
{
    QString completa;
    // Shorter forms are completed to a full date, so that a single parser judges them all.
    switch (texto.size()) {
    case 10:
        completa = texto;
        break;
    case 7:
        completa = QStringLiteral("01") + Separador + texto;
        break;
    case 5:
        // "02/24" becomes "01/02/2024".
        completa = QStringLiteral("01") + Separador + texto.left(3) + QStringLiteral("20") + texto.mid(3, 2);
        break;
    case 2:
        // January has 31 days, so any day from 01 to 31 passes.
        completa = texto + Separador + QStringLiteral("01") + Separador + QStringLiteral("2016");
        break;
    default:
        return true;
    }
    return converterData(completa).has_value();
}

QString CompletaData(const QString &texto)
{
    // Each part is padded only once the user has begun typing it.
    QString r = texto;
    // The day must be fixed first, because the steps below count on its two digits: "1/2/2024"
    // becomes "01/2/2024". A lone "1" is already a number and is left alone.
    if (!r.isEmpty() && !ehNumero(r.mid(0, 2)))
        r.prepend(u'0');
    if (r.size() >= 4) {
        // In "01/2/2024" the two characters here are "2/", not a number, so a zero goes in front
        // of the month: "01/02/2024".
        const QString mes = r.mid(3, 2);
        if (mes.size() < 2 || !ehNumero(mes))
            r.insert(3, u'0');
    }
    if (r.size() >= 7) {
        const QString ano = r.mid(6, 4);
        if (ano.size() < 4 || !ehNumero(ano))
            r.insert(std::min<qsizetype>(8, r.size()), u'0');
    }
    return r;
}

QString DataParaReferencia(const QDate &data)
{
    if (!data.isValid())
        return QStringLiteral("0");
    return ZerosEsquerda(data.month(), 2) + Separador + ZerosEsquerda(data.year() % 100, 2);
}

QDate PrimeiroDiaReferencia(const QString &referencia)
{
    if (referencia.size() != 5 || referencia.at(2) != Separador)
        return {};
    const QString mes = referencia.left(2);
    const QString ano = referencia.mid(3, 2);
    if (!ehNumero(mes) || !ehNumero(ano))
        return {};
    // The year is taken as 20YY without the sliding window of converterData. A month such as 13
    // makes QDate invalid, which is the null result.
    return QDate(2000 + ano.toInt(), mes.toInt(), 1);
}

QString NormalizaReferencia(const QString &digitado)
{
    const QString anoAtual = QString::number(Relogio::Hoje().year());
    QString mesAno;
    if (!digitado.contains(Separador)) {
        // Without a separator the length tells the parts: in 2024, "3" becomes "3/2024", "032"
        // becomes "03/2" and "0324" becomes "03/24". Other lengths leave mesAno empty, which fails
        // to parse below.
        switch (digitado.size()) {
        case 1:
        case 2:
            mesAno = digitado + Separador + anoAtual;
            break;
        case 3:
            mesAno = digitado.left(2) + Separador + digitado.mid(2, 1);
            break;
        case 4:
            mesAno = digitado.left(2) + Separador + digitado.right(2);
            break;
        default:
            break;
        }
    } else {
        mesAno = digitado.endsWith(Separador) ? digitado + anoAtual : digitado;
    }
    // Day 01 makes it a full date, so month and year are checked by the common parser. "3/2024"
    // comes out as "03/24"; whatever fails gives today's month.
    const std::optional<QDate> data = converterData(QStringLiteral("01") + Separador + mesAno);
    return DataParaReferencia(data.value_or(Relogio::Hoje()));
}

QString ProximaReferencia(const QString &referencia)
{
    return passoReferencia(referencia, 1, u"12", u"01");
}

QString ReferenciaAnterior(const QString &referencia)
{
    return passoReferencia(referencia, -1, u"01", u"12");
}

// The well-known integer algorithm for the Gregorian Easter: h places the full moon, l moves on to
// the Sunday and m corrects the rare late cases. For 2024, a = 10, h = 4, l = 5 and m = 0, so n =
// 123; 123 / 31 = 3 and 123 % 31 + 1 = 31, that is 31 March.
QDate DataPascoa(int ano)
{
    const int a = ano % 19;
    const int b = ano / 100;
    const int c = ano % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return QDate(ano, n / 31, n % 31 + 1);
}

bool EhFeriado(const QDate &data)
{
    if (!data.isValid())
        return false;
    for (const FeriadoFixo &f : FeriadosFixos) {
        // The starting year matters for 20 November: a working weekday in 2023, a holiday in 2024.
        if (f.dia == data.day() && f.mes == data.month() && data.year() >= f.desdeAno)
            return true;
    }
    const QDate pascoa = DataPascoa(data.year());
    // With Easter on 31/03/2024, the offsets -47 and 60 give 13 February and 30 May.
    for (const int dias : FeriadosMoveis) {
        if (pascoa.addDays(dias) == data)
            return true;
    }
    return false;
}

bool EhDiaUtil(const QDate &data, bool sabadoConta)
{
    if (EhFeriado(data) || data.dayOfWeek() == Qt::Sunday)
        return false;
    return data.dayOfWeek() != Qt::Saturday || sabadoConta;
}

QDate ProximoDiaUtil(const QDate &data)
{
    return primeiroDiaUtil(data, 1);
}

QDate DiaUtilAnterior(const QDate &data)
{
    return primeiroDiaUtil(data, -1);
}
