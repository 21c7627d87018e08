#pragma once

#include <QString>

namespace ds {
class MemDataSet;
}

// The e-mail centre as other screens fill it before showing it modally: the
// kind of mail and the list of mails to send (CdsEMail). The centre registers
// under "TFrm_EMail" and implements this.
class CentralEnvioEmail
{
public:
    virtual ~CentralEnvioEmail() = default;
    virtual void DefinirTipoEnvio(const QString &tipo) = 0;
    virtual ds::MemDataSet &ListaEmails() = 0;
};
