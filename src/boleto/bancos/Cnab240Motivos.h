#pragma once

#include "boleto/UBoletoRegistros.h"

#include <QHash>
#include <QString>

// The texts of the motives of a refused entry or command in the CNAB 240
// returns of Banrisul and Caixa, each "NN - …"; both readers share them.
namespace cnab240 {

// By motive number; a number they lack has no text.
const QHash<int, QString> &MotivosRecusa();

// A refused title's motive as the reader keeps it: its text, or the code as
// the record holds it followed by " - Outros motivos". A code that is no
// number raises EBoleto naming file, line and field.
QString MotivoRecusaLido(const ContextoLeitura &Contexto, const QString &Campo, const QString &Codigo);

} // namespace cnab240
