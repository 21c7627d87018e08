#pragma once

#include <QString>

// The reply address of the agency's mails: Zovir77.ini [Email] From beside
// the executable; empty when the file or the key is missing.
QString LerEmailResposta();
