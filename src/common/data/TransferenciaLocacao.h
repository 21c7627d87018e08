#pragma once

class TDM;

namespace ds {
class DataSet;
}

// The transfer of a property's pending entries to the new contract
// `contrato` (the window of CriarTransferenciaLancamentos), asked by the
// contract screen before its save's transaction begins, so that the window
// never waits on the user while the save holds rows: shown when it lists
// something, its choice kept for the contract's insert, a cancel abandons the
// save (Abort). While this lives, the post of the contract chain takes that
// choice and does not ask again; a post without it asks itself.
class TransferenciaEscolhidaAntes
{
public:
    TransferenciaEscolhidaAntes(TDM &dm, ds::DataSet &contrato);
    ~TransferenciaEscolhidaAntes();
    TransferenciaEscolhidaAntes(const TransferenciaEscolhidaAntes &) = delete;
    TransferenciaEscolhidaAntes &operator=(const TransferenciaEscolhidaAntes &) = delete;

private:
    TDM &m_dm;
};
