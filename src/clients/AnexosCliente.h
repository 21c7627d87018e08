#pragma once

#include <QString>

// A client's attached files, kept in the attachments database under the
// kind "C" and the client's code (the shared tab in common/forms/AbaAnexos.h).
namespace AnexosCliente {

inline const QString Tipo = QStringLiteral("C");

} // namespace AnexosCliente
