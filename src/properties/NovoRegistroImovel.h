#pragma once

#include <QString>
#include <QVariant>

class TFrm_Cad_Pai;

// A new record of another registry (rental, sale, reservation, visit) begun
// for a property, from the property registry or from the offer search alike:
// "Incluir" is clicked, the property's address shown and its code run
// through the link field's own rules (the owner, the interest, the priority
// and whatever else they bring). Nothing when the registry began no record.
void IniciarRegistroDoImovel(TFrm_Cad_Pai &registro, const QString &campoImovel, const QVariant &codigo, const QVariant &endereco);
