#pragma once

#include "prospects/UCad_Agenda.h"

class QCheckBox;

// The visits to properties: concluded and reactivated, liquidated into the
// rental or sale registry, turned into a reservation, and their documents,
// over the registry visits share with reservations. A visit never changes
// the property's status.
class TFrm_Cad_Visitas : public TFrm_Cad_Agenda
{
    Q_OBJECT

public:
    TFrm_Cad_Visitas(QWidget *owner, TDM &dm);

    // The visit kind of the shared registry.
    static const TipoAgenda &Tipo();

    void AtualizarBotoes() override;

    void BtnReservarClick();
    void BtnDocumentosClick();

    QPushButton *BtnDocumentos = nullptr;
    QPushButton *BtnReservar = nullptr;
    QLineEdit *EdtDataVisita = nullptr;
    QLineEdit *EdtDataPrevista = nullptr;
    QLineEdit *EdtHoraPrevista = nullptr;
    QCheckBox *CBChaves = nullptr;
};
