#pragma once

#include <QString>

#include <ibase.h>

// The engine's messages of a status vector, joined with " - ".
QString TextoStatusMotor(const ISC_STATUS *status);
