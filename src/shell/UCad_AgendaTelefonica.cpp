/*
 * Runs the phone book's registry window and adds a button that opens the report filter modally.
 * The filter is reached by name through the window registry, so this code does not depend on its
 * class.
 */
#include "shell/UCad_AgendaTelefonica.h"

#include "common/data/UDM.h"
#include "shell/JanelasMdi.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/RegistroJanelas.h"

#include <QPointer>
#include <QPushButton>

namespace {
const QString Filtro = QStringLiteral("TFrm_FiltroAgendaTelefonica");
}

TFrm_Cad_AgendaTelefonica::TFrm_Cad_AgendaTelefonica(QWidget *owner, TDM &dm, const DefRegistro &def)
    : TFrm_Cad_Basico(owner, dm.cds_agendatelefonica, def)
{
    BtnRelacao = AdicionarBotao("BtnRelacao", QStringLiteral("&Relação"), QStringLiteral("Relação|Relação de Interesses"));
    connect(BtnRelacao, &QPushButton::clicked, this, &TFrm_Cad_AgendaTelefonica::BtnRelacaoClick);
    const auto habilitar = [this] { BtnRelacao->setEnabled(RegistroJanelas::Principal().TemJanela(Filtro)); };
    // The filter may be registered after this window is built, so each registration checks again
    // whether the button can work.
    connect(&RegistroJanelas::Principal(), &RegistroJanelas::registrado, this, habilitar);
    habilitar();
}

void TFrm_Cad_AgendaTelefonica::BtnRelacaoClick()
{
    const RegistroJanelas::Fabrica criar = RegistroJanelas::Principal().FabricaDe(Filtro);
    if (!criar)
        return;
    // The QPointer turns null if the filter is destroyed while it is shown, and deleting null does
    // nothing.
    QPointer<QWidget> filtro = criar(this);
    ExibirModal(filtro);
    delete filtro.data();
}
