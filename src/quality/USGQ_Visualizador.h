#pragma once

#include <QDialog>
#include <QTemporaryDir>
#include <functional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;

// "SGQ - Visualizador de Documentos ": a quality document inside the
// program. PDF and pictures are shown as they are; any other document as a
// PDF converted from it (LibreOffice); without LibreOffice it goes to the
// desktop's program instead, with a message. Printing asks first.
class TFrm_SGQ_Visualizador : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_SGQ_Visualizador(QWidget *owner = nullptr);

    // False (after telling the user) when the file cannot be shown here.
    bool Abrir(const QString &arquivo);
    // The file shown (the converted PDF for an office document).
    QString ArquivoMostrado() const { return m_mostrado; }

    // The default printer, without asking; tests replace it.
    std::function<bool(const QString &arquivo)> ImprimirNaImpressoraPadrao;

    QWidget *PnDocumento;
    QStackedWidget *WebBrowser1;
    QPushButton *BtnImprimir, *BtnFechar;
    QAction *Imprimir1, *Redimensionar1;
    QWidget *PnRedimensionar;
    QButtonGroup *RgRedimensionamento;
    QLineEdit *EdtBaixo, *EdtDireita;
    QPushButton *BtnAplicar, *BtnVoltar;

    void ImprimirClick();
    void RedimensionarClick();
    void AplicarClick();

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QString m_mostrado;
    QTemporaryDir m_pastaConversao;
};
