/*
 * Keeps two process-wide values behind functions: the fillers by kind and the receipts of the
 * current run. Each is a function-local static, built on first use, so registration works even
 * during static initialisation.
 */
#include "documents/RegistroGeradores.h"

#include <QHash>

namespace {

QHash<QString, PreenchimentoRegistro> &Geradores()
{
    static QHash<QString, PreenchimentoRegistro> geradores;
    return geradores;
}

} // namespace

void RegistrarGerador(const QString &tipo, PreenchimentoRegistro preencher)
{
    Geradores().insert(tipo, std::move(preencher));
}

void RemoverGerador(const QString &tipo)
{
    Geradores().remove(tipo);
}

bool GeradorRegistrado(const QString &tipo)
{
    return Geradores().contains(tipo);
}

PreenchimentoRegistro GeradorDoTipo(const QString &tipo)
{
    // An unregistered kind yields an empty std::function, which throws when called.
    return Geradores().value(tipo);
}

namespace {

RecibosGeracao &RecibosAtuais()
{
    static RecibosGeracao recibos;
    return recibos;
}

} // namespace

const RecibosGeracao &RecibosEmGeracao()
{
    return RecibosAtuais();
}

void DefinirRecibosEmGeracao(const RecibosGeracao &recibos)
{
    RecibosAtuais() = recibos;
}
