/*
 * Cancels the charge behind a provider title and reports the outcome to the caller. The remittance
 * name and the account's bank text decide whether a call is needed; the factory then builds the
 * client, and a failure from there on becomes a refusal with a text for the user.
 */
#include "collection/CancelamentoProvedor.h"

#include "common/data/ContaCobranca.h"
#include "pix/Pixapay.h"
#include "pix/ProvedorCobranca.h"

// Handed out by reference, so an assignment replaces the factory for later calls.
FabricaProvedorConta &FabricaProvedorTitulos()
{
    static FabricaProvedorConta fabrica = [](int conta) -> std::unique_ptr<ProvedorCobranca> {
        CredenciaisPixapay credenciais;
        if (!LerCredenciaisPixapay(conta, credenciais).ok())
            return nullptr;
        return std::make_unique<TPixapay>(credenciais);
    };
    return fabrica;
}

CancelamentoTitulo CancelarTituloNoProvedor(const QSqlDatabase &db, const ChaveTitulo &titulo, const QString &remessaNome)
{
    CancelamentoTitulo c;
    if (remessaNome.trimmed() != RemessaProvedor)
        return c;
    const QString banco = ContaCobranca::LerConfiguracao(db, titulo.conta, QStringLiteral("COBRANCACODIGOBANCO")).toString();
    const bool pix = banco.contains(QStringLiteral("Pixapay Pix Cobranca"));
    if (!pix && !banco.contains(QStringLiteral("Pixapay Boleto")))
        return c;
    const QString recusa = QStringLiteral("Não foi possivel excluir esta conta no Pixapay!\r\n Revise as configurações na conta bancária em "
                                          "Configurações\\Cobrança Bancária");
    // Set before the id and the client are checked, so a non-numeric our-number or unreadable
    // credentials count as a refusal, not as a title that needs no call.
    c.chamado = true;
    bool ok = false;
    const qint64 id = titulo.nossoNumero.trimmed().toLongLong(&ok);
    std::unique_ptr<ProvedorCobranca> provedor = ok ? FabricaProvedorTitulos()(titulo.conta) : nullptr;
    if (!provedor) {
        c.recusado = true;
        c.mensagem = recusa;
        return c;
    }
    QString resposta;
    const Desfecho d = pix ? provedor->CancelarPix(id, resposta) : provedor->CancelarBoleto(id, resposta);
    if (!d.ok()) {
        c.recusado = true;
        c.mensagem = recusa + QStringLiteral("\r\n\r\n") + d.mensagem;
    } else if (resposta.trimmed() == u"erro") {
        // A call can succeed and still answer "erro".
        c.recusado = true;
        c.mensagem = recusa;
    }
    return c;
}
