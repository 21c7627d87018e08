/*
 * Looks up the abbreviation of a document kind in a constant hash that is filled on the first
 * call.
 */
#include "boleto/UBoletoEspecies.h"

#include <QHash>

QString SiglaEspecieDocumento(TEspecieDocumento Especie)
{
    // The enumerators serve as int keys. A kind that is to print an abbreviation needs an entry
    // here; nothing else has to change in this function.
    static const QHash<int, QString> siglas = {
        {edApoliceSeguro, QStringLiteral("AP")},
        {edCheque, QStringLiteral("CH")},
        {edDuplicataMercantil, QStringLiteral("DM")},
        {edDuplicataMercantialIndicacao, QStringLiteral("DMI")},
        {edDuplicataRural, QStringLiteral("DR")},
        {edDuplicataServico, QStringLiteral("DS")},
        {edDuplicataServicoIndicacao, QStringLiteral("DSI")},
        {edFatura, QStringLiteral("FAT")},
        {edLetraCambio, QStringLiteral("LC")},
        {edMensalidadeEscolar, QStringLiteral("ME")},
        {edNotaCreditoComercial, QStringLiteral("NCC")},
        {edNotaCreditoExportacao, QStringLiteral("NCE")},
        {edNotaCreditoIndustrial, QStringLiteral("NCI")},
        {edNotaCreditoRural, QStringLiteral("NCR")},
        {edNotaDebito, QStringLiteral("ND")},
        {edNotaPromissoria, QStringLiteral("NP")},
        {edNotaPromissoriaRural, QStringLiteral("NPR")},
        {edNotaSeguro, QStringLiteral("NS")},
        {edParcelaConsorcio, QStringLiteral("PC")},
        {edRecibo, QStringLiteral("RC")},
        {edTriplicataMercantil, QStringLiteral("TM")},
        {edTriplicataServico, QStringLiteral("TS")},
    };
    // value() returns an empty string for a kind without an entry and adds nothing to the hash.
    return siglas.value(Especie);
}
