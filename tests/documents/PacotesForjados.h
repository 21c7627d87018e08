#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Packages of many empty stored entries, with the end records a zip tool
// writes or with ones forged to be read two ways (the tests' and the
// benchmark's).
namespace pacotes_forjados {

enum class Final {
    // A zip64 record and its locator, the plain record saying "see zip64".
    Zip64,
    // The plain record's counts say 5 beside an untouched zip64 record.
    Zip64ComContagemPequena,
    // A plain record of the last 5 entries inside the real one's comment.
    FinalFalsoNoComentario,
    // No zip64 record: the plain record's counts modulo 65 536.
    ContagemModulo,
};

inline void Numero(QByteArray &bytes, quint64 valor, int largura)
{
    for (int b = 0; b < largura; ++b)
        bytes.append(b < 8 ? char((valor >> (8 * b)) & 0xFF) : char(0));
}

// A plain end record.
inline QByteArray RegistroFinal(quint64 entradas, quint64 tamanhoDiretorio, quint64 inicioDiretorio, const QByteArray &comentario = {})
{
    QByteArray r("PK\x05\x06", 4);
    Numero(r, 0, 4);
    Numero(r, entradas, 2);
    Numero(r, entradas, 2);
    Numero(r, tamanhoDiretorio, 4);
    Numero(r, inicioDiretorio, 4);
    Numero(r, quint64(comentario.size()), 2);
    return r + comentario;
}

// A zip64 end record at `registro` and its locator.
inline QByteArray RegistrosZip64(quint64 entradas, quint64 tamanhoDiretorio, quint64 inicioDiretorio, quint64 registro)
{
    QByteArray r("PK\x06\x06", 4);
    Numero(r, 44, 8);
    Numero(r, 45, 2);
    Numero(r, 45, 2);
    Numero(r, 0, 8);
    Numero(r, entradas, 8);
    Numero(r, entradas, 8);
    Numero(r, tamanhoDiretorio, 8);
    Numero(r, inicioDiretorio, 8);
    r.append("PK\x06\x07", 4);
    Numero(r, 0, 4);
    Numero(r, registro, 8);
    Numero(r, 1, 4);
    return r;
}

// Entries named by 8 digits: a local header of 38 bytes and a central one of
// 54 each. With `esparso` the headers are a hole of zeros in the file, so a
// million entries take no time to write; only the end records are there.
// False when the file could not be written.
inline bool GravarPacote(const QString &arquivo, quint64 entradas, Final final, bool esparso = false)
{
    constexpr quint64 Local = 38;
    constexpr quint64 Central = 54;
    QByteArray locais;
    QByteArray diretorio;
    if (!esparso) {
        locais.reserve(qsizetype(entradas * Local));
        diretorio.reserve(qsizetype(entradas * Central));
        for (quint64 i = 0; i < entradas; ++i) {
            const QByteArray nome = QByteArray::number(i).rightJustified(8, '0');
            const quint64 posicao = quint64(locais.size());
            locais.append("PK\x03\x04", 4);
            Numero(locais, 10, 2);
            Numero(locais, 0, 20);
            Numero(locais, 8, 2);
            Numero(locais, 0, 2);
            locais.append(nome);
            diretorio.append("PK\x01\x02", 4);
            Numero(diretorio, 20, 2);
            Numero(diretorio, 10, 2);
            Numero(diretorio, 0, 20);
            Numero(diretorio, 8, 2);
            Numero(diretorio, 0, 12);
            Numero(diretorio, posicao, 4);
            diretorio.append(nome);
        }
    }
    const quint64 inicioDiretorio = entradas * Local;
    const quint64 tamanhoDiretorio = entradas * Central;
    const quint64 registro64 = inicioDiretorio + tamanhoDiretorio;
    QByteArray fim;
    if (final == Final::ContagemModulo) {
        fim = RegistroFinal(entradas % 0x10000, tamanhoDiretorio, inicioDiretorio);
    } else {
        fim = RegistrosZip64(entradas, tamanhoDiretorio, inicioDiretorio, registro64);
        const quint64 plano = final == Final::Zip64ComContagemPequena ? 5 : 0xFFFF;
        const QByteArray falso = final == Final::FinalFalsoNoComentario
                                     ? RegistroFinal(5, 5 * Central, inicioDiretorio + tamanhoDiretorio - 5 * Central)
                                     : QByteArray();
        fim += RegistroFinal(plano, 0xFFFFFFFF, 0xFFFFFFFF, falso);
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (esparso ? !f.resize(qint64(registro64)) || !f.seek(qint64(registro64))
                : f.write(locais) != locais.size() || f.write(diretorio) != diretorio.size())
        return false;
    return f.write(fim) == fim.size();
}

} // namespace pacotes_forjados
