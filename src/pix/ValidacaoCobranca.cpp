/*
 * Guards the creation of a charge and reduces typed text to its digits. The checks form a table
 * walked in order: the first row that failed is shown and ends the operation, so the user learns
 * of one problem per attempt.
 */
#include "pix/ValidacaoCobranca.h"

#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

void ValidarDadosCobranca(const QString &Endereco, const QString &Bairro, const QString &Cidade, Currency Valor,
                          const QDate &Vencimento, const QString &Cep, const QString &Nome, const QString &CpfCnpj)
{
    // The limits themselves pass: exactly R$10,00 is accepted, and so is a charge due today. Row
    // order decides which message wins when several checks fail.
    const std::pair<bool, const char *> regras[] = {
        {Valor < Currency::fromInt(10), "Não é permitido valor da cobrança menor que R$10,00."},
        {Relogio::Hoje() > Vencimento, "Não é permitido vencimento da cobrança menor que a data atual!"},
        {Endereco.isEmpty(), "Preencher ENDEREÇO do cliente!"},
        {Bairro.isEmpty(), "Preencher BAIRRO do cliente!"},
        {Cidade.isEmpty(), "Preencher CIDADE do cliente!"},
        {Cep.isEmpty(), "Preencher CEP do cliente!"},
        {Nome.isEmpty(), "Preencher NOME do cliente!"},
        {CpfCnpj.isEmpty(), "Preencher CPF/CNPJ do cliente!"},
    };
    for (const auto &[falhou, mensagem] : regras) {
        if (!falhou)
            continue;
        Dialogos::MessageBox(QString::fromUtf8(mensagem), QStringLiteral("ATENÇÃO"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        // Leaves by exception, so no later row is shown and the caller's next statements do not
        // run.
        Abort();
    }
}

void SomenteDigitos(const QString &Texto, bool PermitirSinal, QString &Resultado)
{
    // Emptied before `Texto` is read, so the two must not be the same string.
    Resultado.clear();
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const QChar c = Texto.at(i);
        // The sign counts only at index 0 of the raw text: "-1.2" gives "-12", but " -12" gives
        // "12".
        if ((c >= u'0' && c <= u'9') || (PermitirSinal && i == 0 && c == u'-'))
            Resultado += c;
    }
}

QString SomenteDigitos(const QString &Texto, bool PermitirSinal)
{
    QString resultado;
    SomenteDigitos(Texto, PermitirSinal, resultado);
    return resultado;
}
