#pragma once

#include <QString>

#include <memory>

namespace ds {
class MemDataSet;
}
class TBoletoBanco;
class TBoletoTitulo;

// The slip run's dataset: one record per slip, every text already formatted
// for the layouts to place.

// The empty dataset with the slip fields, in their order and sizes.
std::unique_ptr<ds::MemDataSet> CriarDadosBoletos();
// Appends the title as it is now. Everything is worked out first (digit,
// bank texts, barcode): a title that fails appends nothing.
void AdicionarRegistroBoleto(ds::MemDataSet &Boletos, TBoletoTitulo &Titulo);

// "237-2": code, hyphen, digit; AILOS ("085") prints "085-1".
QString NumeroBancoBoleto(const TBoletoBanco &Banco);

// The masks the slips and the file report print documents with.
QString MascaraCPF();
QString MascaraCNPJ();
QString MascaraCEP();
