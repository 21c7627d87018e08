#pragma once

#include "common/data/Cadeia.h"

#include <QSqlDatabase>

// The data module's chains of users, the audit log, protocols, quality
// records (minutes, non-conformities and their actions), property types and
// sub-types, contact types, capture channels and inspection templates with
// their items. Their rules are in UDM_Usuarios.cpp.
struct CadeiasUsuarios
{
    explicit CadeiasUsuarios(QObject *dono);

    // USUARIO with the user's broker. The password is kept as a salted hash:
    // typing into US_SENHA stores the hash of the typed text, and the field
    // never shows anything.
    Cadeia cds_usuarios;
    Cadeia cds_log;
    Cadeia cds_protocolos;
    Cadeia cds_SGQAtas;
    Cadeia cds_SGQNaoConformidades;
    Cadeia cds_SGQNaoConformidades_Acao;
    Cadeia cds_TipoImoveis;
    Cadeia cds_subtipo;
    Cadeia cds_tipocontato;
    Cadeia cds_veiculos;
    Cadeia cds_vistoriamod;
    Cadeia cds_vistoriamoditem;
};

// Why a protocol cannot name the group `grupo`: no such group (the text
// names the code as typed); empty for an existing group or none.
QString GrupoProtocoloInexistente(const QSqlDatabase &db, const QVariant &grupo);

// The word shown for a log row's event letter ("I", "A", "E"); empty for any other.
QString DescricaoEvento(const QString &evento);
