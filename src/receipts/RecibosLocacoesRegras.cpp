/*
 * Computes the receipts form's instalment texts, count label and layout choice from the arguments
 * alone. ParcelaCurta cuts its text out of TextoParcela's by position, so the two must change
 * together.
 */
#include "receipts/RecibosLocacoesRegras.h"

#include "platform/data/FormatoDelphi.h"

namespace {

// Takes YYYYMM numbers and leaves the first month uncounted: 202311 to 202402 is 12 + 2 - 11 = 3.
int MesesEntre(int anoMesInicial, int anoMesFinal)
{
    return (anoMesFinal / 100 - anoMesInicial / 100) * 12 + anoMesFinal % 100 - anoMesInicial % 100;
}

} // namespace

QString TextoParcela(const QDate &inicio, const QDate &fim, int diaBase, const QString &mesRef)
{
    bool okMes = false, okAno = false;
    const int mes = mesRef.left(2).toInt(&okMes);
    const int aa = mesRef.mid(3, 2).toInt(&okAno);
    if (!inicio.isValid() || !fim.isValid() || !okMes || !okAno || mesRef.size() != 5)
        return {};
    const int primeiro = inicio.year() * 100 + inicio.month();
    const int ultimo = fim.year() * 100 + fim.month();
    if (ultimo < primeiro)
        return {};
    // "12/49" gives 4912 and reads as 2049; "01/50" gives 5001 and reads as 1950.
    const int referencia = (aa * 100 + mes > 4999 ? 1900 + aa : 2000 + aa) * 100 + mes;
    const int total = MesesEntre(primeiro, ultimo) + (diaBase == 1 ? 1 : 0);
    const int parcela = referencia < primeiro || referencia > ultimo ? 1 : MesesEntre(primeiro, referencia) + 1;
    return QStringLiteral("P: ") + (parcela < 10 ? QStringLiteral("0") : QString()) + QString::number(parcela) +
           QStringLiteral(" de 0") + QString::number(total) + QStringLiteral(" | Em 20") + mesRef.mid(3, 2);
}

QString ParcelaCurta(const QString &texto)
{
    if (texto.isEmpty())
        return {};
    // A one-digit total makes a 21-character text: "P: 03 de 09 | Em 2024" gives "03/09". Longer
    // texts skip the fixed zero before the total.
    return texto.mid(3, 2) + QStringLiteral("/") + (texto.size() < 22 ? texto.mid(9, 2) : texto.mid(10, 3));
}

QString TextoQuantidadeRecibos(int quantidade)
{
    return ds::Formato::FormatFloat(QStringLiteral("###,###"), QString::number(quantidade)) +
           (quantidade < 2 ? QStringLiteral(" recibo") : QStringLiteral(" recibos"));
}

bool TelaPequena(const QSize &tela)
{
    return !(tela.width() > 1280 && tela.height() > 1024);
}
