/*
 * Composes the texts and the send address that pass a provider title's link on to its payer, and
 * looks up what the sharing screen needs around them. The two message builders share the phrase
 * that closes their first sentence and differ in line breaks and in where the link stands. A
 * finished message goes with the payer's mobile number into the address builder, which encodes it.
 * The lookups read the database or the ini file on each call and keep nothing between calls.
 */
#include "collection/CompartilharTitulo.h"

#include "collection/BancosCobranca.h"
#include "common/library/ArquivosIni.h"
#include "pix/Pixapay.h"
#include "platform/data/SqlQuery.h"

#include <QUrl>

namespace {

const QString EnderecoEnvio = QStringLiteral("https://api.whatsapp.com/send?");

// Ends the message's first sentence: a rental adds its code and reference month, any other origin
// gets just the period, and `depois` follows in both cases.
QString Referente(const TituloCompartilhado &t, const QString &depois)
{
    if (t.origem.trimmed() == QLatin1String("LOCACAO"))
        return QStringLiteral("referente a locação *#") + t.locacao + QStringLiteral("* e mês de referência *") + t.mesRef + QStringLiteral("*.")
               + depois;
    return QStringLiteral(".") + depois;
}

QString SomenteDigitos(const QString &texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

} // namespace

QString MensagemWhatsApp(const TituloCompartilhado &t)
{
    const QString quebra = QStringLiteral("\n\n");
    return QStringLiteral("Olá, *") + t.pagador + QStringLiteral("*.") + quebra + QStringLiteral("Segue o link para acesso da cobrança com vencimento em *")
           + t.vencimento + QStringLiteral("* ") + Referente(t, quebra) + QStringLiteral("Qualquer dúvida, entre em contato.") + quebra + t.link;
}

QString MensagemCopiada(const TituloCompartilhado &t)
{
    const QString quebra = QStringLiteral("\r\n\r\n");
    // The space is added here for rentals alone, so with another origin the period follows the
    // date directly.
    const bool locacao = t.origem.trimmed() == QLatin1String("LOCACAO");
    return QStringLiteral("Olá, *") + t.pagador + QStringLiteral("*.") + quebra + QStringLiteral("Segue o link para acesso da cobrança com vencimento em *")
           + t.vencimento + QStringLiteral("*") + (locacao ? QStringLiteral(" ") : QString()) + Referente(t, quebra)
           + QStringLiteral("*Link de acesso*: ") + t.link + quebra + QStringLiteral("Qualquer dúvida, entre em contato.");
}

QString EnderecoWhatsApp(const QString &celular, const QString &mensagem)
{
    const QString digitos = SomenteDigitos(celular);
    const QString texto = QStringLiteral("text=") + QString::fromLatin1(QUrl::toPercentEncoding(mensagem));
    // A mobile of "(11) 98765-4321" gives "phone=5511987654321&text=..."; without digits the
    // address goes on with "&text=...".
    return EnderecoEnvio + (digitos.isEmpty() ? QStringLiteral("&") + texto : QStringLiteral("phone=55") + digitos + QStringLiteral("&") + texto);
}

QString CelularDoPagador(const QSqlDatabase &db, const QString &origem, int locacao, int contaReceber)
{
    SqlQuery q(db);
    if (origem.trimmed() == QLatin1String("LOCACAO")) {
        q.setSql(QStringLiteral("select CL.CL_CELULAR from LOCACOES LO join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
                                "where LO.LO_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), locacao);
    } else {
        q.setSql(QStringLiteral("select CL.CL_CELULAR from CONTASRECEBER CR join CLIENTES CL on CL.CL_CODIGO = CR.CR_CLIENTE "
                                "where CR.CR_CONTA = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), contaReceber);
    }
    // The inner joins give no row when the rental, receivable or client is missing, and the answer
    // is then an empty text.
    q.open();
    return q.eof() ? QString() : q.asString(QStringLiteral("CL_CELULAR")).trimmed();
}

std::optional<int> ContaPainelProvedor(const QSqlDatabase &db, std::optional<int> contaTitulo)
{
    // Presence is tested, not value: account 0 is the main account and a valid answer, while
    // nullopt means there is none.
    if (contaTitulo)
        return contaTitulo;
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CF_COBRANCACODIGOBANCO from CONFIGURACOES"));
    q.open();
    if (!q.eof() && BancoPixapay(q.asString(QStringLiteral("CF_COBRANCACODIGOBANCO"))))
        return 0;
    // Ordering by code makes the first match the lowest; accounts not set to generate charges are
    // left out.
    q.setSql(QStringLiteral("select CC_CODIGO, CC_COBRANCACODIGOBANCO from CONFIGURACOES_COBRANCA where CC_GERARCOBRANCA = 'S' "
                            "order by CC_CODIGO"));
    q.open();
    for (; !q.eof(); q.next())
        if (BancoPixapay(q.asString(QStringLiteral("CC_COBRANCACODIGOBANCO"))))
            return q.asInteger(QStringLiteral("CC_CODIGO"));
    return std::nullopt;
}

QString SiteProvedor() { return LerIniSistema(TPixapay::Secao, QStringLiteral("Site")).trimmed(); }
