#pragma once

#include <QDialog>
#include <functional>

class QButtonGroup;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDM;

// "SGQ - Sistema de Gestão da Qualidade": the tree of numbered quality
// folders, the documents of the chosen one, and the doors to the
// non-conformities and the meeting minutes. Documents live in the quality
// database; opening one fetches it below the local folder "SGQ".
class TFrm_SGQ : public QDialog
{
    Q_OBJECT

public:
    TFrm_SGQ(QWidget *owner, TDM &dm);

    // Rebuilds the tree from the store's folder list, fully expanded.
    void MontarEstrutura();
    // The local quality folder beside the executable.
    static QString PastaLocal();

    // The file chosen for a new document (a dialog in the local folder);
    // tests replace it.
    std::function<QString(const QString &pasta)> EscolherArquivo;

    QTreeWidget *tvwEstrutura;
    QListWidget *LBArquivo;
    QButtonGroup *RgAbrir;
    QPushButton *btnCadastrarDoc, *btnAtualizarDocumento, *BitBtn3, *btnRemoverPastaSelecionada, *BitBtn1, *BitBtn2, *BtnCancelar;

    void tvwEstruturaClick();
    void LBArquivoDblClick();
    void btnCadastrarDocClick();
    void btnAtualizarDocumentoClick();
    void BitBtn3Click();
    void btnRemoverPastaSelecionadaClick();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    // The selected document's code and its local path (empty when the store
    // gives a path outside the local folder).
    QString documentoSelecionado() const;
    QString caminhoLocal(const QString &codigo) const;
    // Tells the user that the store refused the file.
    void falhou(const QString &mensagem, const QString &arquivo) const;
    void selecionarPasta(const QString &texto);

    TDM &m_dm;
    bool m_mostrado = false;
};
