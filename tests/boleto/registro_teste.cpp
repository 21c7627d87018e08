#include "BancoTeste.h"

// The test banks join the registry before any test runs; the program itself
// never registers them.
namespace registro_teste {
const bool registrados = bancoteste::registrar();
} // namespace registro_teste
