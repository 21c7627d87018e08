#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
class TFrm_Fotos;

// The property registry's "Fotos" tab: the property's photos in 20 slots
// (7 columns of 3), their descriptions, the selection to delete or swap, the
// viewer, the import, the watermark on all photos and the photo folder. Each
// slot carries the number of the photo it shows; every change goes to that
// number.
class AbaFotosImovel : public QWidget
{
    Q_OBJECT

public:
    AbaFotosImovel(TDM &dm, QWidget *parent = nullptr);

    // The property shown (0: none) and the business nouns of the captions.
    void DefinirImovel(int codigo, const QString &endereco);
    void DefinirNomes(const QString &singular, const QString &plural);
    // A user who may only consult: nothing that writes photos is offered or runs.
    void DefinirSomenteLeitura(bool somenteLeitura);
    bool somenteLeitura() const { return m_somenteLeitura; }
    int imovel() const { return m_imovel; }

    struct Quadro
    {
        int slot = 0;
        int foto = 0;  // the photo's number in the store; 0: an empty slot
        bool selecionado = false;
        QFrame *Pn = nullptr;
        QLabel *ImgFoto = nullptr;
        QLineEdit *edtFoto = nullptr;
    };
    QList<Quadro> Quadros;

    QWidget *PnTotal;
    QList<QWidget *> Colunas;
    QCheckBox *cbFotoExcluir;
    QCheckBox *cbFotosReordenar;
    QPushButton *btnAplicar;
    QPushButton *BtnImportar;
    QPushButton *BtnAplicarMarca;
    QPushButton *BtnPastaFotos;
    QLabel *PnlMarca;

    void TSFotosShow();
    void AtualizaFotos();
    void DimensionarQuadrosFotos();
    void LimparSelecaoFotos();
    void cbFotoExcluirClick();
    void cbFotosReordenarClick();
    void ImgFotoDblClick(int slot);
    bool AlterarDescricaoFoto(int imovel, int foto, const QString &descricao);
    void BtnImportarClick();
    void BtnPastaFotosClick();
    void BtnAplicarMarcaClick();
    void btnAplicarClick();
    // The viewer on the photo of that number.
    void AbrirFotoPasta(int foto);
    QString PastaFotos() const;

    // True while the property's record is being edited: its photos are then
    // neither deleted nor reordered (the row's site state would go stale).
    std::function<bool()> RegistroEmEdicao;

signals:
    // The tab was left (the publication frees the property then).
    void TSFotosExit();
    // Photos were stored, replaced, deleted or swapped: the registry marks the
    // property for the site.
    void FotosAlteradas();
    // The property's site state was written here: the registry re-reads its row.
    void SituacaoSiteMarcada();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void clicarSelecao(QCheckBox *clicada, QCheckBox *outra);
    void pintar(Quadro &q);
    bool recusarSeConsulta() const;
    void marcarSituacaoSite();
    QString banco() const;
    Quadro *quadroDe(const QObject *controle);

    TDM &m_dm;
    int m_imovel = 0;
    QString m_endereco;
    QString m_singular = QStringLiteral("Imóvel");
    QString m_plural = QStringLiteral("Imóveis");
    bool m_somenteLeitura = false;
    QString DescricaoFotoAnterior;
};
