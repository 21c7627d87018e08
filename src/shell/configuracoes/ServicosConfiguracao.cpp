/*
 * Holds the single shared set of configuration hooks, created on first use.
 */
#include "shell/configuracoes/ServicosConfiguracao.h"

ServicosConfiguracao &Servicos()
{
    static ServicosConfiguracao servicos;
    return servicos;
}
