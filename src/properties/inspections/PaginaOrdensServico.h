#pragma once

#include "properties/inspections/UCad_ImovelOrdemServico.h"

#include <QWidget>

class Cadeia;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// The "Ordens de Serviço" page of the registry's "Vistoria" tab: the
// property's orders, newest first, the selected one's texts and situation,
// and the buttons that add, change, delete and print them.
class PaginaOrdensServico : public QWidget
{
    Q_OBJECT

public:
    PaginaOrdensServico(TDM &dm, QWidget *parent = nullptr);

    void DefinirImovel(const ImovelOrdem &imovel);
    void DefinirSomenteLeitura(bool somenteLeitura);
    void AtualizarOrdens();
    // The printed order's preview; tests put a stand-in here.
    std::function<void(class TFrm_RelImoveisOrdemServico &)> Visualizar;

    ds::DbGrid *GridOrdens;
    QPlainTextEdit *MemoDescricao;
    QPlainTextEdit *MemoAvaliacao;
    QLabel *PnOsSitu;
    QPushButton *BitBtn1;  // "&Incluir"
    QPushButton *BitBtn2;  // "&Alterar"
    QPushButton *BitBtn3;  // "&Excluir"
    QPushButton *BitBtn4;  // "&Gerar"

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

private:
    void dsImoveisOrdemdeServicoDataChange();
    void mostrarColunas();
    void abrirJanela();

    TDM &m_dm;
    Cadeia &m_ordens;
    ds::DataSource *m_fonte;
    ImovelOrdem m_imovel;
    bool m_somenteLeitura = false;
};
