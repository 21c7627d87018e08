/*
 * Fetches a slip PDF to disk, trying twice before telling the user, and cuts pieces of text
 * counted from the right.
 */
#include "collection/BaixarArquivo.h"

#include "platform/http/PostHttp.h"
#include "platform/ui/Dialogos.h"

#include <QSaveFile>
#include <QUrl>

namespace {

// Given to each fetch separately, so two tries may wait 120 seconds.
constexpr int TempoLimiteMs = 60000;

// One fetch; the error text when it gave no whole PDF file.
QString Baixar(const QUrl &endereco, const QString &arquivo)
{
    const Http::Resposta resposta = Http::Get(endereco, TempoLimiteMs);
    if (resposta.falha != Http::Falha::Nenhuma)
        return resposta.erro;
    if (!resposta.corpo.startsWith("%PDF-"))
        return QStringLiteral("a resposta não é um arquivo PDF");
    // Without a commit QSaveFile discards its temporary file, so a failed write leaves an earlier
    // file at that path intact.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(resposta.corpo) != resposta.corpo.size() || !saida.commit())
        return saida.errorString();
    return {};
}

} // namespace

bool BaixarArquivoUrl(const QString &url, const QString &arquivo)
{
    const QUrl endereco(url);
    QString erro;
    // A refused address is not tried again.
    if (!Http::EnderecoPermitido(endereco)) {
        erro = QStringLiteral("endereço não permitido: ") + url;
    } else {
        erro = Baixar(endereco, arquivo);
        if (!erro.isEmpty())
            erro = Baixar(endereco, arquivo);
    }
    if (erro.isEmpty())
        return true;
    Dialogos::ShowMessage(QStringLiteral("Erro ao baixar o PDF do boleto: ") + erro + QStringLiteral("\r\nTente novamente!"));
    return false;
}

QString CopiarDaDireita(const QString &texto, int inicio, int quantidade)
{
    // For "abcdefgh", 3, 2: desde = 2, fim = 6, comeco = 4, which gives "ef".
    const int desde = qMax(inicio, 1) - 1;
    if (quantidade <= 0 || desde >= texto.size())
        return {};
    const int fim = int(texto.size()) - desde;
    const int comeco = qMax(0, fim - quantidade);
    return texto.mid(comeco, fim - comeco);
}
