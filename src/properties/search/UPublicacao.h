#pragma once

#include <QDialog>
#include <functional>

class QPushButton;
class TDM;
class TFrmPesquisaImoveis;
namespace ds {
class DbGrid;
}
namespace rel {
struct Documento;
}

// "Publicação de Imóveis em Oferta": the offers search's result with a mark
// column; the marked rows (every row when none is marked), by agency, type,
// district and bedrooms, printed through the agency's template
// "Relatorios/publicacao.vrel" (delivered with the program, the dataset
// "ImoveisPublicacao"), previewed, exported to a PDF or its layout edited.
class TFrm_Publicacao : public QDialog
{
    Q_OBJECT

public:
    TFrm_Publicacao(TFrmPesquisaImoveis &pesquisa, TDM &dm);
    ~TFrm_Publicacao() override;

    ds::DbGrid *DBGrid1;
    QPushButton *BtnOK;    // "&Visualizar"
    QPushButton *BitBtn1;  // "&Alterar"
    QPushButton *BitBtn2;  // "&Exportar"
    QPushButton *BtnCancelar;
    QString PastaInstalacao;

    void PrepararPublicacao();
    void BtnOKClick();
    void BitBtn1Click();
    void BitBtn2Click();
    QString CaminhoModelo() const;

    // The preview and the save dialog (tests answer them).
    static std::function<void(const rel::Documento &documento, QWidget *dono)> &Visualizacao();
    static std::function<QString(const QString &sugerido, QWidget *dono)> &EscolhaArquivo();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    rel::Documento gerar();
    void restaurar();

    TFrmPesquisaImoveis &m_pesquisa;
    TDM &m_dm;
    QString m_ordem;
    bool m_restaurado = false;
};
