#pragma once

#include "boleto/UBoletoTipos.h"
#include "boleto/bancos/TabelaCodigos.h"

#include <QString>

// The codes that Sicoob (756), Banco do Brasil's second variant (999) and
// AILOS (085) write and read alike: Banco do Brasil's CNAB 240 tables as they
// are, its CNAB 400 tables answering "00" for what they do not list, and its
// CNAB 400 return texts.
namespace codigos756 {

// Positions 16-17 of segments P and Q (and R of 085); a command without a
// code is refused.
const TabelaCodigos<TTipoOcorrencia, QString> &Movimentos240();
// Positions 107-108 of segment P; "99" for kinds not listed.
const TabelaCodigos<TEspecieDocumento, QString> &Especies240();
// Positions 16-17 of segment T read as a number.
const TabelaCodigos<int, TTipoOcorrencia> &OcorrenciasRetorno240();
// Positions 109-110 and 148-149 of a CNAB 400 detail; "00" for what is not
// listed.
const TabelaCodigos<TTipoOcorrencia, QString> &Comandos400();
const TabelaCodigos<TEspecieDocumento, QString> &Especies400();

// The CNAB 400 return's texts: two blanks or an unlisted code give the empty
// text; a code that is not a number raises EBoleto.
QString VerificaOcorrenciaOriginal(const QString &Codigo);
QString VerificaMotivoRejeicaoComando(const QString &Codigo);

} // namespace codigos756
