/*
 * Checks a typed period before a generation and counts the reference months it spans.
 * ValidarPeriodo stops at the first failed check and returns its message and title; ContarMeses
 * works on the month and year cut from the texts by position, so it needs the full dd/MM/yyyy
 * form.
 */
#include "finance/movements/PeriodoCentral.h"

#include "common/library/FuncoesData.h"

namespace {

QDate Data(const QString &texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

// "MM/YY" of a typed date, by its characters.
QString Mes(const QString &texto) { return texto.mid(3, 3) + texto.mid(8, 2); }

} // namespace

PeriodoValidado ValidarPeriodo(const QString &de, const QString &ate, bool previsao, bool algumMarcado)
{
    PeriodoValidado r;
    const QString falta = QStringLiteral("[FALTA DE INFORMAÇÃO]");
    QDate inicio = Data(de), fim = Data(ate);
    r.de = de;
    r.ate = ate;
    if (!inicio.isValid()) {
        r.mensagem = QStringLiteral("Atenção, data inicial não é uma data válida!");
        r.titulo = falta;
        return r;
    }
    if (!fim.isValid()) {
        r.mensagem = QStringLiteral("Atenção, data final não é uma data válida!");
        r.titulo = falta;
        return r;
    }
    // Texts and dates are exchanged together, so the message below and the returned period run in
    // the same order as the compared dates.
    if (fim < inicio) {
        std::swap(r.de, r.ate);
        std::swap(inicio, fim);
    }
    // From 01/03 to 01/04 is 31 days and passes; to 02/04 is 32 and is refused.
    if (previsao && inicio.daysTo(fim) > 31) {
        r.mensagem = QStringLiteral("Desculpe, informe um período com margem de até um mês entre o início e fim.\n\nInício: ") +
                     r.de + QStringLiteral("\n Final: ") + r.ate;
        r.titulo = QStringLiteral("[PERÍODO INVÁLIDO]");
        return r;
    }
    if (!algumMarcado) {
        r.mensagem = QStringLiteral("Atenção, marque ao menos um item para gerarmos as informações desejadas!");
        r.titulo = falta;
        return r;
    }
    r.valido = true;
    return r;
}

int ContarMeses(const QString &de, const QString &ate)
{
    QString m = Mes(de);
    const QDate ultimo = PrimeiroDiaReferencia(Mes(ate));
    if (!PrimeiroDiaReferencia(m).isValid() || !ultimo.isValid())
        return 0;
    // Days do not matter: 31/01 to 01/02 of one year counts 2. An end month before the start gives
    // 0.
    int n = 0;
    for (; PrimeiroDiaReferencia(m) <= ultimo; m = ProximaReferencia(m))
        ++n;
    return n;
}
