#pragma once

#include <QDialog>
#include <QImage>
#include <QList>

class QAction;
class QLabel;
class QMenu;
class TDM;

// The large picture of the viewer: stretched to its area or at its own size,
// keeping its proportions when stretched if asked.
class ImagemFotoGrande : public QWidget
{
    Q_OBJECT

public:
    explicit ImagemFotoGrande(QWidget *parent = nullptr);
    void DefinirImagem(const QImage &imagem);
    const QImage &imagem() const { return m_imagem; }
    bool Esticada = true;
    bool Proporcional = true;
    // Where the picture is drawn in the widget.
    QRect AreaDesenho() const;

signals:
    void clicada();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;

private:
    QImage m_imagem;
};

// The photos of one property large, with a strip of up to 20 thumbnails, from
// the files its opener has just written into the photo working folder.
class TFrmFotos : public QDialog
{
    Q_OBJECT

public:
    TFrmFotos(QWidget *parent, const QString &pasta);

    QLabel *LblCodigo;
    QLabel *LblEndereco;
    QList<QLabel *> ImgFoto;  // ImgFoto1 … ImgFoto20
    QList<QLabel *> lb;       // lb1 … lb20
    ImagemFotoGrande *Image1;
    QMenu *PopupMenu;
    QAction *Mudaformatodevisualizacao1;
    QAction *AlteraformatodevisualizaoNormalouProporciona1;

    // The n-th photo file of the folder (from 1), empty when there are fewer.
    QString CaminhoFoto(int n) const;
    void MostrarFoto(int n);
    // The opener's photo, shown large before the strip is filled.
    void CarregarFotoGrande(const QString &arquivo);
    // "001Sala.jpg" gives "Sala".
    static QString Legenda(const QString &nomeArquivo);

protected:
    void showEvent(QShowEvent *evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void FormShow();
    QStringList arquivos() const;

    QString m_pasta;
};

// Writes the property's photos into the user's photo folder and shows them in
// the viewer, photo `foto` large (0: the first). The registry's photo tab and
// the offers search open the viewer through here.
void MostrarFotosImovel(QWidget *dono, TDM &dm, int codigo, const QString &endereco, int foto);
