/*
 * Ties two window names to functions that build the windows on demand.
 */
#include "documents/JanelasDocumentos.h"

#include "common/forms/RegistroJanelas.h"
#include "documents/UCad_Documentos.h"
#include "documents/UDocumentosGerados.h"

void RegistrarJanelasDocumentos(RegistroJanelas &registro, std::function<TDM *()> dm)
{
    // `dm` is copied into the lambda and asked at each creation, so a data module made after
    // registration is still found.
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Documentos"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_Cad_Documentos(dono, *m) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_DocumentosGerados"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_DocumentosGerados(dono, *m) : nullptr;
    });
}
