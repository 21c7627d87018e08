/*
 * Holds the one shared settings object, created on the first call.
 */
#include "common/forms/AmbienteCadastros.h"

AmbienteCadastros &Ambiente()
{
    static AmbienteCadastros ambiente;
    return ambiente;
}
