#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class Cadeia;
class QLineEdit;
class QPushButton;

// The installation's "Videos" folder, with "/".
QString PastaVideos();
// The file a video row names, always inside the Videos folder: only the last
// part of what IV_VIDEO holds (a bare name, or an old full path of either
// kind of separator); empty when it names no file.
QString ArquivoVideo(const QString &video);
// Hands the row's video to the desktop's player; says so and answers false
// when the file is not in the Videos folder.
bool AbrirVideoImovel(const QString &video);
// The video page address, when it is one the browser may open (http, https).
bool EnderecoVideoValido(const QString &endereco);

// The buttons of the registry's "Vídeos" page over the property's video rows:
// the folder, import, link, delete, the video page and the player.
class PainelVideosImovel : public QWidget
{
    Q_OBJECT

public:
    PainelVideosImovel(Cadeia &videos, QWidget *parent = nullptr);

    void DefinirImovel(int codigo) { m_imovel = codigo; }
    void DefinirSomenteLeitura(bool somenteLeitura);

    QLineEdit *EdtVideo;            // IM_URLVIDEO, bound by the registry
    QPushButton *SpeedButton7;      // "Ver Pasta Ví&deos"
    QPushButton *SpeedButton8;      // "&Importar Vídeo"
    QPushButton *SpeedButton9;      // "&Vincular Vídeo"
    QPushButton *BtnURLVideo;       // "Visualiza vídeo via URL"
    QPushButton *BtnExcluiVideo;    // "Exclui Vídeo"
    QPushButton *BtnExecutaVideo;   // "Executar com player"

    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void BtnURLVideoClick();
    void BtnExcluiVideoClick();
    void BtnExecutaVideoClick();
    void GridVideoDblClick();
    void DsImoveisVideosDataChange();

    // The file dialog, in a starting folder; tests replace it.
    std::function<QString(const QString &pasta)> EscolherArquivo;

private:
    bool vinculado(const QString &nome);
    void vincular(const QString &nome);
    bool copiar(const QString &origem, const QString &destino) const;
    bool podeGravar() const { return !m_somenteLeitura && m_imovel > 0; }

    Cadeia &m_videos;
    int m_imovel = 0;
    bool m_somenteLeitura = false;
};
