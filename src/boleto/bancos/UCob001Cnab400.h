#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TBoletoRemessa;
struct LayoutRegistro;

// Banco do Brasil's 400-character remittance and return.
namespace banco001 {

// Header, one detail per title (type "7" for a seven-digit agreement's
// our-number, "1" otherwise) and trailer into Arquivo. A title of another
// bank, a command the bank has no code for, or protest days that do not fit
// two digits raise EBoleto; Arquivo is then incomplete and nothing is saved.
bool GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo);
// The "7" details between header and trailer into fresh titles; other
// detail types are passed over. A header or field that cannot be read
// raises EBoleto (naming file, line and field for a detail).
bool LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo);

// "06" → "06-Liquidação Normal"; two blanks or a code the bank does not list:
// empty.
QString VerificaOcorrenciaOriginal(const QString &Codigo);
QString VerificaMotivoRejeicaoComando(const QString &Codigo);

QList<const LayoutRegistro *> LayoutsCNAB400();

} // namespace banco001
