#pragma once

#include <QDialog>
#include <functional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class TDM;
class TFrm_RelPaiSimples;
class TFrmPesquisaImoveis;

// "IMVÓVEIS EM OFERTA - Relatório": the offers search's result printed or
// previewed as a normal or simplified listing, two two-column listings
// grouped by purpose, the sheet of the selected property, or the other
// line of business's consultation listing.
class TFrm_FiltroImoveisOferta : public QDialog
{
    Q_OBJECT

public:
    enum Tipo { Normal, Simplificado, Ficha, DuasColunas8, DuasColunas6, Consulta };

    TFrm_FiltroImoveisOferta(TFrmPesquisaImoveis &pesquisa, TDM &dm);

    QLineEdit *EdtNomeRel;
    QButtonGroup *RGTipo;
    QPushButton *BtnVisualizar;
    QPushButton *BtnImprimir;
    QPushButton *BtnFechar;
    bool Visualizar = false;

    void BtnImprimirClick();

    // Previews or prints a report (tests keep it instead).
    static std::function<void(TFrm_RelPaiSimples &relatorio, bool visualizar, QWidget *dono)> &Emissao();

private:
    void listagemNormal();
    void listagemSimplificada();
    void duasColunas(bool seisPorPagina);
    void ficha();
    void consulta();
    void EmitirRelatorio(TFrm_RelPaiSimples &relatorio, bool visualizar);
    QString configuracao(const char *coluna) const;

    TFrmPesquisaImoveis &m_pesquisa;
    TDM &m_dm;
};
