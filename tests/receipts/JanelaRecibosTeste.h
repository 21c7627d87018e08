/*
 * Sets up what a receipt window test needs, from database to dialog recorder and clock, and ties
 * the window registration to the lifetime of one object.
 */
#pragma once

#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/Instalacao.h"
#include "receipts/JanelasRecibos.h"

#include <QDate>

// The receipt windows registered over a fresh database, on 15/06/2024;
// unregistered after.
struct JanelaRecibosTeste
{
    // Declared first because busca is built from m.dm; members are destroyed in reverse, so the
    // database goes last.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    RelogioTeste relogio{QDate(2024, 6, 15)};

    JanelaRecibosTeste()
    {
        // The lambda keeps this, so the object must stay in place while the windows are
        // registered.
        RegistrarJanelasRecibos(RegistroJanelas::Principal(), [this] { return &m.dm; }, {});
    }
    ~JanelaRecibosTeste()
    {
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_FiltroRecibos"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_RecibosLocacoes"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_RelAlugueisReceber"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_RelAlugueisAtraso"));
        Instalacao::DefinirFonteUsuarioLogado({});
    }
};
