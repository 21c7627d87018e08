#pragma once

#include "common/forms/PesquisaRapida.h"

#include <QString>
#include <functional>

class ControleCadastro;
class TDM;

// The client registry's rules that are not the client table's own (those
// live in the data module's handlers): the required birth date, the save
// that asks about duplicates, archiving and the quick search. No widgets.
class ControleClientes
{
public:
    ControleClientes(TDM &dm, ControleCadastro &cadastro);

    // False, after the message, when the settings require a birth date and
    // the client has none; checked before any other rule of the save.
    bool NascimentoInformado() const;
    // Runs the registry's save (`gravarBase`: post and apply) with the
    // duplicate searches on; afterwards the linked prospect follows the
    // client and the list shows the saved client alone. True when saved.
    bool Gravar(const std::function<void()> &gravarBase);
    // Asks, then marks the current client archived and reads the list again.
    // No rule stops it: every reference to the client stays.
    bool Arquivar();

    // What the quick search looks for in the typed text: a client code
    // (a 32-bit number), a CPF or CNPJ with valid check digits, else part of
    // the name (blind to case and accents). Every value is bound.
    static PesquisaRapida MontarPesquisaCliente(const QString &texto);
    // The list narrowed by the typed text, ordered by code; an empty text
    // lists every client. A name search the collation refuses is tried again
    // with CONTAINING. A failure puts the base query back and tells the user
    // (a lost connection leaves the list closed). The rows found, or -1 when
    // the list stayed closed.
    int Pesquisar(const QString &texto);

private:
    TDM &m_dm;
    ControleCadastro &m_cadastro;
};
