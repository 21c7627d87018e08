#pragma once

#include "boleto/UBoletoTipos.h"
#include "boleto/UBoletoTitulo.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct ContextoLeitura;
struct LayoutRegistro;

// A remittance file written through the bank class of its first title, or a
// return file read back into titles.
class TBoletoRemessa : public QObject
{
    Q_OBJECT

public:
    explicit TBoletoRemessa(QObject *owner = nullptr);

    QString NomeArquivo;
    int NumeroArquivo = 0;
    QDateTime DataArquivo;
    TLayoutArquivo LayoutArquivo = laCNAB400;
    TTipoMovimento TipoMovimento = tmRetorno;
    TBoletoTituloList Titulos;
    // The length each line of the return being read had before it was
    // padded to the record's length; empty when no line was padded. A number
    // or date that reaches into the padding was cut off, not left blank.
    QList<qsizetype> ComprimentosLidos;

    // Writes every title through the first title's bank and saves the file
    // whole (a temporary name in the same folder, renamed at the end): any
    // failure raises EBoleto and leaves an existing file as it was.
    bool GerarRemessa();
    // Reads the whole file into Titulos or nothing: any failure raises
    // EBoleto with Titulos empty. False for a file of fewer than three lines.
    bool LerRetorno();

    // The file and its titles as the lines of a plain-text report (a return
    // shown before it is applied). A bank look-up that fails raises EBoleto:
    // no partial report.
    QStringList GerarRelatorio() const;
};

// 240 or 400 characters; 0 for laOutro.
int TamanhoRegistro(TLayoutArquivo Layout);
QString NomeLayoutArquivo(TLayoutArquivo Layout);

// The details of a CNAB 400 return: every line from the second to the last
// but one that starts with Tipo ("1" for most banks) is read into a fresh
// title through Layout, handed to Completar with its line (for what a table
// cannot say) and then appended; nothing passes from one line's title to the
// next. Lines of other types are passed over; a null Tipo reads every line.
void LerDetalhesCNAB400(TBoletoRemessa &Retorno, const QStringList &Linhas, const LayoutRegistro &Layout,
                        const std::function<void(ContextoLeitura &, const QString &)> &Completar = {},
                        QChar Tipo = u'1');

// A bank's return by the length of its first line: Ler240 or Ler400, with
// LayoutArquivo set; an empty file or another length raises EBoleto (laOutro).
bool LerRetornoPorTamanho(TBoletoRemessa &Retorno, const QStringList &Linhas,
                          const std::function<bool(TBoletoRemessa &, const QStringList &)> &Ler240,
                          const std::function<bool(TBoletoRemessa &, const QStringList &)> &Ler400);
