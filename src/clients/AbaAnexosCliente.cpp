/*
 * Sets up the shared attachments tab for clients, handing the base class its texts and button
 * names and keeping three extra pointers to the base's own buttons.
 */
#include "clients/AbaAnexosCliente.h"

#include "clients/AnexosCliente.h"

AbaAnexosCliente::AbaAnexosCliente(const QString &banco, const QString &pastaUsuario, QWidget *parent)
    : AbaAnexos({AnexosCliente::Tipo, QStringLiteral("Cliente_Anexos.ini"), QStringLiteral("cliente"),
                 QStringLiteral("Tabela de preços, Matrículas, Escrituras, Documentos Anexos:"), "SpeedButton6", "SpeedButton7",
                 "SpeedButton5"},
                banco, pastaUsuario, parent)
    , SpeedButton6(BtnPastaAnexos)
    , SpeedButton7(BtnImportarAnexo)
    , SpeedButton5(BtnExcluirAnexo)
{
    setObjectName(QStringLiteral("TbAnexos"));
}

void AbaAnexosCliente::DefinirCliente(int codigo, const QString &nome)
{
    // Code 7 with the name "Ana" gives the title "Ana (7)"; zero or a negative code gives a null
    // text.
    DefinirCodigo(codigo, codigo > 0 ? nome + QStringLiteral(" (") + QString::number(codigo) + u')' : QString());
}
