#pragma once

#include "common/data/Cadeia.h"
#include "common/library/PalavrasCodigo.h"

#include <span>

// Reservations, visits and proposals of a property, its participants (the
// co-owners who share its income) and its dated news. Rules in
// UDM_Reservas.cpp.
struct CadeiasReservas
{
    explicit CadeiasReservas(QObject *dono);

    Cadeia cds_reservas;
    Cadeia cds_visitas;
    Cadeia cds_ImovelPropostas;
    Cadeia cds_imovelparticipantes;
    Cadeia cds_imovelnovidades;
};

// The words of a reservation's status and of a reservation's or visit's
// interest; the look-up lists show them too.
extern const PalavraCodigo StatusReserva[3];
extern const PalavraCodigo InteresseReserva[2];
// STATUS and INTERESSE of a reservation or visit row (`prefixo` "RE" or "VS").
void PalavrasReservaVisita(ds::DataSet &d, const char *prefixo, std::span<const PalavraCodigo> status);

// A typed property (code in `campoImovel`, address in IM_ENDERECO) is
// available when its own row is in the look-up module's `lista`, opened with
// the first 50 characters of its address in `parametros`: another property
// whose address contains them is no proof. The list stays on that row.
bool ImovelDisponivel(ds::DataSet &d, const char *campoImovel, Cadeia &lista, const QStringList &parametros);

// Whether the property has an active reservation.
bool ImovelReservado(const QSqlDatabase &db, const QVariant &imovel);
