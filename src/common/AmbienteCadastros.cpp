/*
 * Hands every caller the same process-wide instance, built on first use.
 */
#include "common/AmbienteCadastros.h"

AmbienteCadastros &Ambiente()
{
    static AmbienteCadastros ambiente;
    return ambiente;
}
