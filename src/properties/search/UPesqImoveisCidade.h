#pragma once

#include <QDialog>

class QPushButton;
class TFrmPesquisaImoveis;
namespace ds {
class DbGrid;
}

// "CIDADES E BAIRROS - Seleção": the search window's own city and district
// lists in larger grids; a mark made here is the search's mark.
class TFrmPesqImoveisCidade : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPesqImoveisCidade(TFrmPesquisaImoveis &pesquisa);

    ds::DbGrid *GridCidades;
    ds::DbGrid *GridBairros;
    QPushButton *BtnCancelar;
};
