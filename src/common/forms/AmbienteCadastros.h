#pragma once

#include <QString>
#include <functional>

// What the registry and look-up forms need from the main window and the
// logged user, set once at start-up by the shell (tests set their own).
struct AmbienteCadastros
{
    // Whether the registries open blank (the settings row's CF_CADASTROSEMBRANCO).
    std::function<bool()> CadastrosEmBranco;
    // Height taken at the top of the screen by the main window's tool bar
    // and shortcut bar, for placing a registry.
    std::function<int()> AlturaBarrasPrincipal;
    // A field of the current record of a data module's dataset
    // ("cds_cidades", "CI_NOME"), read after the registry closed.
    std::function<QString(const QString &dataSet, const QString &campo)> ValorCampo;
    // The main window's plural word for properties ("Imóveis", or the word
    // of the agency's other trade).
    std::function<QString()> NomeImoveis;
    // A column of the settings row ("CF_OUTROSRAMOS").
    std::function<QString(const QString &coluna)> Configuracao;
};

AmbienteCadastros &Ambiente();
