/*
 * Keeps the videos of a property: files in one videos folder, and dataset rows that link them by
 * file name. Importing copies a file into the folder and then links it; linking uses a file
 * already there, or offers to import it. Playing goes the other way, from the current row's name
 * to a path in the folder and on to the desktop. The video URL is separate text, checked and
 * opened without touching the rows.
 */
#include "properties/photos/VideosImovel.h"

#include "common/data/Cadeia.h"
#include "common/library/ArquivosIni.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/Dialogos.h"
#include "properties/FichaImovel.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString Importado = QStringLiteral("Vídeo importado com sucesso!");
const QString FalhaImportacao =
    QStringLiteral("Falha ao importar vídeo!\rVerifique se o arquivo é somente leitura ou se a pasta Anexos não existe no servidor.");

// Takes the part after the last separator of either kind, so "C:\Filmes\casa.mp4" gives "casa.mp4"
// on every platform. A path ending in a separator gives an empty name.
QString NomeFinal(const QString &caminho)
{
    QString n = caminho.trimmed();
    n.replace(u'\\', u'/');
    return n.section(u'/', -1);
}

} // namespace

QString PastaVideos()
{
    QString pasta;
    PastaSistema(QStringLiteral("Videos"), pasta);
    // Cleaning drops a trailing slash the setting may have, so that exactly one is added and
    // callers can append a file name directly.
    return QDir::cleanPath(pasta) + u'/';
}

// Any directories in the stored value are ignored; the file is looked for directly in the videos
// folder. An empty result means there is no usable name: "." and ".." would point at a folder, not
// a video.
QString ArquivoVideo(const QString &video)
{
    const QString nome = NomeFinal(video);
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        return {};
    return PastaVideos() + nome;
}

bool AbrirVideoImovel(const QString &video)
{
    const QString arquivo = ArquivoVideo(video);
    // isFile also turns away a folder that happens to have the video's name.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
        Dialogos::MessageDlg(QStringLiteral("O vídeo \"%1\" não foi encontrado na pasta Vídeos.").arg(NomeFinal(video)),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return false;
    }
    return AreaTrabalho::Abrir(arquivo);
}

// Strict parsing rejects a malformed address instead of repairing it. The scheme must be typed
// out, since text without "http" or "https" fails, and so does an address with no host.
bool EnderecoVideoValido(const QString &endereco)
{
    const QUrl url(endereco.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    return url.isValid() && (esquema == QLatin1String("http") || esquema == QLatin1String("https")) && !url.host().isEmpty();
}

PainelVideosImovel::PainelVideosImovel(Cadeia &videos, QWidget *parent)
    : QWidget(parent)
    , m_videos(videos)
{
    setObjectName(QStringLiteral("PainelVideos"));
    EdtVideo = new QLineEdit(this);
    EdtVideo->setObjectName(QStringLiteral("EdtVideo"));
    EdtVideo->setMaxLength(250);
    SpeedButton7 = BotaoImovel(this, "SpeedButton7", QStringLiteral("Ver Pasta Ví&deos"));
    SpeedButton8 = BotaoImovel(this, "SpeedButton8", QStringLiteral("&Importar Vídeo"));
    SpeedButton9 = BotaoImovel(this, "SpeedButton9", QStringLiteral("&Vincular Vídeo"));
    BtnURLVideo = BotaoImovel(this, "BtnURLVideo", QStringLiteral("Ver vídeo"), QStringLiteral("Visualiza vídeo via URL"));
    BtnExcluiVideo = BotaoImovel(this, "BtnExcluiVideo", QStringLiteral("Exclui Vídeo"));
    BtnExecutaVideo = BotaoImovel(this, "BtnExecutaVideo", QStringLiteral("Executar com player"));
    auto *url = new QHBoxLayout;
    url->addWidget(new QLabel(QStringLiteral("URL Vídeo do Imóvel:"), this));
    url->addWidget(EdtVideo, 1);
    url->addWidget(BtnURLVideo);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {SpeedButton7, SpeedButton8, SpeedButton9, BtnExcluiVideo, BtnExecutaVideo})
        botoes->addWidget(b);
    botoes->addStretch();
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(url);
    v->addLayout(botoes);

    // Kept as a replaceable function; an empty result means the user cancelled.
    EscolherArquivo = [this](const QString &pasta) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Vídeo"), pasta);
    };
    connect(SpeedButton7, &QPushButton::clicked, this, &PainelVideosImovel::SpeedButton7Click);
    connect(SpeedButton8, &QPushButton::clicked, this, &PainelVideosImovel::SpeedButton8Click);
    connect(SpeedButton9, &QPushButton::clicked, this, &PainelVideosImovel::SpeedButton9Click);
    connect(BtnURLVideo, &QPushButton::clicked, this, &PainelVideosImovel::BtnURLVideoClick);
    connect(BtnExcluiVideo, &QPushButton::clicked, this, &PainelVideosImovel::BtnExcluiVideoClick);
    connect(BtnExecutaVideo, &QPushButton::clicked, this, &PainelVideosImovel::BtnExecutaVideoClick);
    // Gives the buttons their first state; they must already exist at this point.
    DsImoveisVideosDataChange();
}

void PainelVideosImovel::DefinirSomenteLeitura(bool somenteLeitura)
{
    m_somenteLeitura = somenteLeitura;
    // Only the buttons that change the links or the folder are hidden; opening the folder, the URL
    // and the player stays possible.
    for (QPushButton *b : {SpeedButton8, SpeedButton9, BtnExcluiVideo})
        b->setVisible(!somenteLeitura);
    EdtVideo->setReadOnly(somenteLeitura);
}

void PainelVideosImovel::DsImoveisVideosDataChange()
{
    // A closed dataset counts as having no video, and is tested before its contents.
    const bool comVideo = m_videos.isActive() && !m_videos.isEmpty();
    BtnExcluiVideo->setEnabled(comVideo);
    BtnExecutaVideo->setEnabled(comVideo);
}

void PainelVideosImovel::SpeedButton7Click()
{
    // The folder is created first, so that there is something to open before the first import.
    QDir().mkpath(PastaVideos());
    if (!AreaTrabalho::Abrir(PastaVideos()))
        Dialogos::MessageDlg(QStringLiteral("Desculpe, a versão do seu sistema operacional não permite executar este procedimento!"),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

// Written whole under a temporary name, then put in the target's place.
bool PainelVideosImovel::copiar(const QString &origem, const QString &destino) const
{
    // Choosing the file that is already the target counts as success with nothing copied. The
    // existence test matters because missing files all have an empty canonical path and would
    // compare as equal.
    if (QFileInfo(origem).canonicalFilePath() == QFileInfo(destino).canonicalFilePath() && QFileInfo::exists(destino))
        return true;
    QDir().mkpath(PastaVideos());
    const QString temporario = destino + QStringLiteral(".copiando");
    // QFile::copy does not overwrite, so a leftover from an interrupted copy would block this one.
    QFile::remove(temporario);
    if (!QFile::copy(origem, temporario))
        return false;
    // Rename does not overwrite either. The old video goes only after the new copy is complete, so
    // a failed copy leaves it untouched. If it cannot be removed, the rename fails and the result
    // is false.
    QFile::remove(destino);
    if (!QFile::rename(temporario, destino)) {
        QFile::remove(temporario);
        return false;
    }
    return true;
}

// Linked rows are compared by their file's name, whatever path an older
// row kept.
bool PainelVideosImovel::vinculado(const QString &nome)
{
    if (!m_videos.isActive())
        return false;
    const ds::Bookmark atual = m_videos.bookmark();
    bool achou = false;
    // The scan moves the current row, so the controls are held still until the bookmark has put it
    // back. The row must be restored before they are enabled again.
    m_videos.disableControls();
    // Stops at the first match, ignoring case: "Casa.MP4" and "casa.mp4" are the same video.
    for (m_videos.first(); !achou && !m_videos.eof(); m_videos.next())
        achou = NomeFinal(m_videos.field(QStringLiteral("IV_VIDEO")).asString()).compare(nome, Qt::CaseInsensitive) == 0;
    m_videos.gotoBookmark(atual);
    m_videos.enableControls();
    return achou;
}

// Adds a row without looking for duplicates; callers ask vinculado first. Only the file name is
// stored, never its path.
void PainelVideosImovel::vincular(const QString &nome)
{
    m_videos.append();
    m_videos.field(QStringLiteral("IV_IMOVEL")).setValue(m_imovel);
    m_videos.field(QStringLiteral("IV_VIDEO")).setValue(nome);
    m_videos.post();
}

void PainelVideosImovel::SpeedButton8Click()
{
    if (!podeGravar())
        return;
    const QString escolhido = EscolherArquivo(QString());
    if (escolhido.isEmpty())
        return;
    const QString nome = QFileInfo(escolhido).fileName();
    const QString alvo = PastaVideos() + nome;
    // Answering no to the replacement keeps the stored file and still links it below. A failed
    // copy returns early, so that no row is added for it.
    if (QFileInfo::exists(alvo)) {
        if (Dialogos::MessageDlg(QStringLiteral("Vídeo já existente.\r\rDeseja substituir?"), Dialogos::Tipo::Confirmacao,
                                 Dialogos::BotaoSim | Dialogos::BotaoNao)
            == Dialogos::Sim) {
            if (!copiar(escolhido, alvo)) {
                Dialogos::MessageDlg(FalhaImportacao, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
                return;
            }
            Dialogos::ShowMessage(Importado);
        }
    } else {
        if (!copiar(escolhido, alvo)) {
            Dialogos::MessageDlg(FalhaImportacao, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            return;
        }
        Dialogos::ShowMessage(Importado);
    }
    if (!vinculado(nome))
        vincular(nome);
}

void PainelVideosImovel::SpeedButton9Click()
{
    if (!podeGravar())
        return;
    const QString escolhido = EscolherArquivo(PastaVideos());
    if (escolhido.isEmpty())
        return;
    const QString nome = QFileInfo(escolhido).fileName();
    // Only the name is compared: a file picked elsewhere whose name is already in the folder links
    // the stored video, and nothing is copied.
    if (QFileInfo::exists(PastaVideos() + nome)) {
        if (vinculado(nome)) {
            Dialogos::ShowMessage(QStringLiteral("Vídeo já está vinculado!"));
            return;
        }
        vincular(nome);
        Dialogos::ShowMessage(QStringLiteral("Vídeo vinculado com sucesso!"));
        return;
    }
    if (Dialogos::MessageDlg(QStringLiteral("Vídeo não existente na pasta Vídeos.\r\rDeseja importar?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    if (!copiar(escolhido, PastaVideos() + nome)) {
        Dialogos::MessageDlg(FalhaImportacao, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    // A row may already exist although its file was missing; the import then restores the file
    // without adding a second row.
    if (!vinculado(nome))
        vincular(nome);
    Dialogos::ShowMessage(Importado);
}

void PainelVideosImovel::BtnURLVideoClick()
{
    const QString endereco = EdtVideo->text().trimmed();
    // The desktop is asked only once the address has passed the check; a refusal at any step gives
    // the same message.
    if (endereco.isEmpty() || !EnderecoVideoValido(endereco) || !AreaTrabalho::Abrir(endereco))
        Dialogos::MessageBox(QStringLiteral("Não será possivel abrir o link do vídeo.\r\rInforme a URL corretamente."),
                             QStringLiteral("Erro (Vídeo)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
}

void PainelVideosImovel::BtnExcluiVideoClick()
{
    if (!podeGravar() || !m_videos.isActive() || m_videos.isEmpty())
        return;
    // Removes the current row only; the file stays in the videos folder.
    m_videos.deleteRecord();
}

void PainelVideosImovel::BtnExecutaVideoClick()
{
    // Checked here as well because a double click on the grid arrives without passing through the
    // button's enabled state.
    if (m_videos.isActive() && !m_videos.isEmpty())
        AbrirVideoImovel(m_videos.field(QStringLiteral("IV_VIDEO")).asString());
}

void PainelVideosImovel::GridVideoDblClick()
{
    BtnExecutaVideoClick();
}
