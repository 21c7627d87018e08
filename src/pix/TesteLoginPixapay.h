#pragma once

#include "pix/Pixapay.h"

#include <QString>

// The connection test of the provider's settings screens ("Testar
// Configurações"): logs in with the credentials as typed (nothing is cached
// for them) and shows the outcome under `titulo`: success, or the fields and
// the reason. Neither the password nor the token is ever shown.
void TestarLoginPixapay(const CredenciaisPixapay &credenciais, const QString &filial, const QString &empresa,
                        const QString &titulo);

// The message of a finished test.
void MostrarTesteLoginPixapay(const Desfecho &desfecho, const CredenciaisPixapay &credenciais, const QString &filial,
                              const QString &empresa, const QString &titulo);
