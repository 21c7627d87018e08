/*
 * Keeps the window factories and routines by name, where a second registration replaces the first,
 * and emits registrado after each insertion.
 */
#include "common/forms/RegistroJanelas.h"

RegistroJanelas &RegistroJanelas::Principal()
{
    static RegistroJanelas registro;
    return registro;
}

void RegistroJanelas::RegistrarJanela(const QString &classe, Fabrica fabrica)
{
    m_fabricas.insert(classe, std::move(fabrica));
    emit registrado();
}

void RegistroJanelas::RegistrarRotina(const QString &acao, Rotina rotina)
{
    m_rotinas.insert(acao, std::move(rotina));
    emit registrado();
}
