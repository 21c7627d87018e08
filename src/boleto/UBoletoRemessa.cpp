#include "boleto/UBoletoRemessa.h"

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRegistros.h"
#include "platform/core/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace {

const char *const semClasse = "Processamento de arquivos remessa / retorno para o banco %1 não está disponível";

// Lines split at CR LF, LF or CR, each decoded from the code page on its
// own; what ends the file after its last record (line ends, blank lines, a
// Ctrl-Z) is dropped. The code page keeps ASCII as it is, so the ends are
// found in the bytes, and so is each line's length without its trailing
// blanks (Uteis), while the line is at hand.
QStringList linhasDoArquivo(const QByteArray &bytes, QList<qsizetype> &Uteis)
{
    const char *dados = bytes.constData();
    qsizetype fim = bytes.size();
    while (fim > 0) {
        const char c = dados[fim - 1];
        if (c != '\r' && c != '\n' && c != '\x1a' && c != ' ')
            break;
        --fim;
    }
    QStringList linhas;
    if (fim == 0)
        return linhas;
    const auto linha = [dados, &Uteis](qsizetype de, qsizetype ate) {
        // The blanks a record ends with, eight at a time while there are.
        constexpr quint64 oitoBrancos = 0x2020202020202020ULL;
        qsizetype util = ate;
        while (util - de >= 8) {
            quint64 oito;
            std::memcpy(&oito, dados + util - 8, sizeof oito);
            if (oito != oitoBrancos)
                break;
            util -= 8;
        }
        while (util > de && dados[util - 1] == ' ')
            --util;
        Uteis.append(util - de);
        return Windows1252::decodificar(QByteArray::fromRawData(dados + de, ate - de));
    };
    // The line ends found by the library's search, not byte by byte.
    qsizetype quantas = 1;
    for (const char *p = dados; (p = static_cast<const char *>(std::memchr(p, '\n', std::size_t(dados + fim - p)))); ++p)
        ++quantas;
    linhas.reserve(quantas);
    Uteis.reserve(quantas);
    // Each line ends at the first CR before the next LF, or at that LF.
    qsizetype inicio = 0;
    qsizetype proximoLf = -1;
    for (;;) {
        if (proximoLf < inicio) {
            const void *lf = std::memchr(dados + inicio, '\n', std::size_t(fim - inicio));
            proximoLf = lf ? static_cast<const char *>(lf) - dados : fim;
        }
        const void *cr = std::memchr(dados + inicio, '\r', std::size_t(proximoLf - inicio));
        const qsizetype fimLinha = cr ? static_cast<const char *>(cr) - dados : proximoLf;
        linhas.append(linha(inicio, fimLinha));
        if (fimLinha >= fim)
            break;
        inicio = fimLinha + 1;
        if (cr && inicio < fim && dados[inicio] == '\n')
            ++inicio;
    }
    return linhas;
}

} // namespace

int TamanhoRegistro(TLayoutArquivo Layout)
{
    switch (Layout) {
    case laCNAB240: return 240;
    case laCNAB400: return 400;
    case laOutro: return 0;
    }
    return 0;
}

QString NomeLayoutArquivo(TLayoutArquivo Layout)
{
    switch (Layout) {
    case laCNAB240: return QStringLiteral("CNAB240");
    case laCNAB400: return QStringLiteral("CNAB400");
    case laOutro: return QStringLiteral("outro");
    }
    return QString();
}

TBoletoRemessa::TBoletoRemessa(QObject *owner)
    : QObject(owner)
{
}

bool TBoletoRemessa::GerarRemessa()
{
    if (Titulos.Count() == 0)
        throw EBoleto(QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    QStringList linhas;
    if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste)
        TipoMovimento = tmRemessa;
    const QString banco = CodigoBancoFormatado(Titulos[0].Cedente.ContaBancaria.Banco.Codigo());
    const auto classe = ClasseComOperacao(banco, OperacaoBanco::GerarRemessa, semClasse,
                                          "A geração de arquivo remessa para o banco %1 não está disponível");
    // One file holds one bank's titles.
    for (int i = 1; i < Titulos.Count(); ++i) {
        const QString outro = CodigoBancoFormatado(Titulos[i].Cedente.ContaBancaria.Banco.Codigo());
        if (outro != banco)
            throw EBoleto(QStringLiteral("O título %1 é do banco %2 e não pode ser gravado no arquivo remessa do banco %3")
                              .arg(Titulos[i].NossoNumero, outro, banco));
    }
    const auto indisponivel = [&] {
        return EBoleto(QStringLiteral("A geração de arquivo remessa no layout %1 para o banco %2 não está disponível")
                           .arg(NomeLayoutArquivo(LayoutArquivo), banco));
    };
    // A bank that does not write the layout answers false: that is an error
    // here, so no caller marks titles sent in a file that does not exist.
    if (!classe->GerarRemessa(*this, linhas) || linhas.isEmpty())
        throw indisponivel();
    // laOutro is a bank's own variant of one of the two record lengths (Itaú's
    // CNAB 400 with message records): its first record says which.
    int tamanho = TamanhoRegistro(LayoutArquivo);
    if (tamanho == 0) {
        tamanho = int(Windows1252::codificar(linhas.first()).size());
        if (tamanho != 240 && tamanho != 400)
            throw indisponivel();
    }

    QByteArray conteudo;
    conteudo.reserve(linhas.size() * (tamanho + 2));
    // One pass over each record: its bytes in the code page, and its length
    // and characters checked.
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString &linha = linhas.at(i);
        const bool naPagina = Windows1252::acrescentar(linha, conteudo);
        if (linha.size() != tamanho || !naPagina) {
            throw EBoleto(QStringLiteral("O registro %1 do arquivo remessa do banco %2 tem %3 caracteres%4; o layout %5 pede %6")
                              .arg(i + 1)
                              .arg(banco)
                              .arg(linha.size())
                              .arg(naPagina ? QString() : QStringLiteral(" e um caractere fora da página de código 1252"))
                              .arg(NomeLayoutArquivo(LayoutArquivo))
                              .arg(tamanho));
        }
        conteudo += "\r\n";
    }

    QSaveFile arquivo(NomeArquivo);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.commit())
        throw EBoleto(QStringLiteral("Não foi possível gravar o arquivo remessa %1: %2").arg(NomeArquivo, arquivo.errorString()));
    return true;
}

bool TBoletoRemessa::LerRetorno()
{
    Titulos.Clear();
    ComprimentosLidos.clear();
    const QFileInfo info(NomeArquivo);
    if (NomeArquivo.isEmpty() || !info.isFile())
        throw EBoleto(QStringLiteral("O arquivo %1 não foi localizado").arg(NomeArquivo));
    QFile arquivo(NomeArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EBoleto(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(NomeArquivo, arquivo.errorString()));
    QList<qsizetype> uteis;
    QStringList linhas = linhasDoArquivo(arquivo.readAll(), uteis);
    if (linhas.size() < 3)
        return false;

    const qsizetype primeira = uteis.first();
    const qsizetype comprimentoPrimeira = linhas.first().size();
    QString banco;
    if (primeira <= 240) {
        LayoutArquivo = laCNAB240;
        linhas.first() = linhas.first().leftJustified(240, u' ');
        if (!IsRetornoCNAB240(linhas))
            throw EBoleto(NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
        banco = linhas.first().left(3);
    } else if (primeira == 400) {
        LayoutArquivo = laCNAB400;
        if (!linhas.first().startsWith(QLatin1String("02RETORNO01COBRANCA")))
            throw EBoleto(NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
        banco = linhas.first().mid(76, 3);
    } else {
        LayoutArquivo = laOutro;
        throw EBoleto(NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400"));
    }
    TipoMovimento = tmRetorno;

    // Every record whole and of the layout's length: CNAB 240 lines may lose
    // their trailing blanks on the way, CNAB 400 lines end with their
    // sequence number; nothing but blanks may follow a record.
    const int tamanho = TamanhoRegistro(LayoutArquivo);
    const auto erro = [this](int linha, const QString &campo, const QString &motivo) {
        return EBoleto(MensagemErroLinha(NomeArquivo, linha, campo, motivo));
    };
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QString &linha = linhas[i];
        const qsizetype util = uteis.at(i);
        if (util == 0)
            throw erro(int(i + 1), QStringLiteral("registro"), QStringLiteral("linha vazia"));
        if (util > tamanho)
            throw erro(int(i + 1), QStringLiteral("registro"),
                       QStringLiteral("tem caracteres além da posição %1 do layout %2").arg(tamanho).arg(NomeLayoutArquivo(LayoutArquivo)));
        if (LayoutArquivo == laCNAB400 && util < tamanho)
            throw erro(int(i + 1), QStringLiteral("registro"),
                       QStringLiteral("tem %1 caracteres; o layout CNAB400 pede 400").arg(util));
        const qsizetype comprimento = i == 0 ? comprimentoPrimeira : linha.size();
        if (comprimento < tamanho) {
            if (ComprimentosLidos.isEmpty())
                ComprimentosLidos = QList<qsizetype>(linhas.size(), tamanho);
            ComprimentosLidos[i] = comprimento;
        }
        if (linha.size() != tamanho)
            linha = linha.left(tamanho).leftJustified(tamanho, u' ');
        // A detail without its segment code; the last two lines answer to the trailer checks below.
        if (LayoutArquivo == laCNAB240 && i < linhas.size() - 2 && linha.at(7) == u'3' && linha.at(13) == u' ')
            throw erro(int(i + 1), QStringLiteral("segmento"), QStringLiteral("o registro de detalhe não traz o código do segmento"));
    }
    const int ultima = int(linhas.size());
    if (LayoutArquivo == laCNAB400) {
        if (linhas.last().at(0) != u'9')
            throw erro(ultima, QStringLiteral("tipo de registro"), QStringLiteral("o último registro não é o trailer do arquivo (9)"));
    } else {
        if (linhas.last().at(7) != u'9')
            throw erro(ultima, QStringLiteral("tipo de registro"), QStringLiteral("o último registro não é o trailer do arquivo (9)"));
        if (linhas.at(ultima - 2).at(7) != u'5')
            throw erro(ultima - 1, QStringLiteral("tipo de registro"), QStringLiteral("o penúltimo registro não é o trailer do lote (5)"));
    }

    const auto classe = ClasseComOperacao(banco, OperacaoBanco::LerRetorno, semClasse,
                                          "O processamento de arquivo retorno do banco %1 não está disponível");
    try {
        classe->LerRetorno(*this, linhas);
    } catch (...) {
        Titulos.Clear();
        throw;
    }
    return true;
}

void LerDetalhesCNAB400(TBoletoRemessa &Retorno, const QStringList &Linhas, const LayoutRegistro &Layout,
                        const std::function<void(ContextoLeitura &, const QString &)> &Completar, QChar Tipo)
{
    for (qsizetype i = 1; i + 1 < Linhas.size(); ++i) {
        const QString &linha = Linhas.at(i);
        if (!Tipo.isNull() && !linha.startsWith(Tipo))
            continue;
        // The title is read in its place in the list, from a blank one.
        TBoletoTitulo &titulo = Retorno.Titulos.Novo();
        ContextoLeitura contexto{Retorno.NomeArquivo, int(i + 1), &Retorno, &titulo};
        LerRegistro(Layout, linha, contexto);
        if (Completar)
            Completar(contexto, linha);
    }
}

bool LerRetornoPorTamanho(TBoletoRemessa &Retorno, const QStringList &Linhas,
                          const std::function<bool(TBoletoRemessa &, const QStringList &)> &Ler240,
                          const std::function<bool(TBoletoRemessa &, const QStringList &)> &Ler400)
{
    Retorno.Titulos.Clear();
    if (Linhas.isEmpty())
        throw EBoleto(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const qsizetype tamanho = Linhas.first().size();
    if (tamanho == 240) {
        Retorno.LayoutArquivo = laCNAB240;
        return Ler240(Retorno, Linhas);
    }
    if (tamanho == 400) {
        Retorno.LayoutArquivo = laCNAB400;
        return Ler400(Retorno, Linhas);
    }
    Retorno.LayoutArquivo = laOutro;
    throw EBoleto(QStringLiteral("Tamanho de registro inválido: %1").arg(tamanho));
}
