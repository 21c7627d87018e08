#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The banks a collection account may use, as stored: the three-digit code,
// " - " and the name. The two "000 - Pixapay" entries are the payment
// provider's boletos and Pix charges. Readers compare the whole text.
inline constexpr const char *BancosCobranca = "001 - Banco do Brasil|033 - Santander Banespa|041 - Banrisul|085 - AILOS|"
                                              "104 - Caixa Economica|237 - Bradesco|275 - Real|341 - Itau|399 - HSBC|"
                                              "409 - Unibanco|748 - Sicredi|756 - Sicoob|000 - Pixapay Boleto|"
                                              "000 - Pixapay Pix Cobranca";
QStringList ListaBancosCobranca();
// Banco do Brasil's second variant, which a further account may use with its
// our-number prefix and collecting agency.
inline constexpr const char *Banco999 = "999 - CECRED (Banco do Brasil)";
// A provider account: "Pixapay Boleto" or "Pixapay Pix Cobranca" in its bank text.
bool BancoPixapay(const QString &banco);

// Asks "Esse processo é irreversível, deseja continuar?" and on Yes moves
// every rental collected through a bank (LO_TIPOCOBRANCA "B") to the account:
// `contaPadrao` "P" the main one, else the further account `contaSecundaria`.
void TrocarBancoLocacoes(const QSqlDatabase &db, const QString &contaPadrao, int contaSecundaria);

// Why a further account cannot be deleted (titles or rentals name it), or none.
std::optional<QString> ContaCobrancaEmUso(const QSqlDatabase &db, int conta);
