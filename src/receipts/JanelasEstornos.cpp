/*
 * Registers three window factories through one shared template. Each looks up the data module when
 * a window is asked for, not at registration, and returns null unless both data modules exist and
 * the user's right permits the window.
 */
#include "receipts/JanelasEstornos.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "receipts/UEstornaQuitacaoImovel.h"
#include "receipts/UEstornaQuitacaoLocatario.h"
#include "receipts/UEstornaQuitacaoProprietario.h"

namespace {

template <class Janela>
void registrar(RegistroJanelas &registro, const char *classe, const char *direito, std::function<TDM *()> dm)
{
    // `direito` is kept as a bare pointer, so it must outlive the registry entry, as the string
    // literals below do.
    registro.RegistrarJanela(QString::fromLatin1(classe), [dm, direito](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        if (!m || !DMSearch || !TFrm_EstornaQuitacao::Permitido(direito))
            return nullptr;
        return new Janela(dono, *DMSearch, m->SQLConnect());
    });
}

} // namespace

void RegistrarJanelasEstornos(RegistroJanelas &registro, std::function<TDM *()> dm)
{
    registrar<TFrm_EstornaQuitacaoLocatario>(registro, "TFrm_EstornaQuitacaoLocatario", "US_OPESTLOCATARIOS", dm);
    registrar<TFrm_EstornaQuitacaoProprietario>(registro, "TFrm_EstornaQuitacaoProprietario", "US_OPESTPROPRIETARIOS", dm);
    registrar<TFrm_EstornaQuitacaoImovel>(registro, "TFrm_EstornaQuitacaoImovel", "US_OPESTPROPRIETARIOS", dm);
}
