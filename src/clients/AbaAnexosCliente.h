#pragma once

#include "common/forms/AbaAnexos.h"

// The client registry's "Anexos" tab: the shared attachments tab on kind "C".
class AbaAnexosCliente : public AbaAnexos
{
    Q_OBJECT

public:
    AbaAnexosCliente(const QString &banco, const QString &pastaUsuario, QWidget *parent = nullptr);

    // The client whose files the tab shows (0: none).
    void DefinirCliente(int codigo, const QString &nome);
    int cliente() const { return codigo(); }

    QPushButton *SpeedButton6;  // "Ver Pasta &Anexos"
    QPushButton *SpeedButton7;  // "&Importar Anexo"
    QPushButton *SpeedButton5;  // "Excluir Anexo"
};
