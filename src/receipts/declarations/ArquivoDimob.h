#pragma once

#include "receipts/declarations/Dimob.h"

#include <functional>

// The DIMOB text file: its four records as layout tables walked by one
// writer, and the run that writes a prepared selection to the file.
namespace dimob {

// What one record is built from.
struct DadosRegistro
{
    const Declarante *declarante = nullptr;
    const Item *item = nullptr;  // the first item of an R02's run
    int sequencia = 0;
    std::array<Currency, 12> aluguel{};
    std::array<Currency, 12> comissao{};
};

enum class Alinhamento { Esquerda, Direita };

struct Campo
{
    int inicio;  // first position, from 1
    int largura;
    Alinhamento alinhamento;
    QChar preenchimento;
    std::function<QString(const DadosRegistro &)> fonte;
};

struct Layout
{
    QString nome;
    int tamanho;
    QList<Campo> campos;
};

const Layout &LayoutCabecalho();
const Layout &LayoutR01();
const Layout &LayoutR02();
const Layout &LayoutT9();

// One record: every field fitted to its width (cut, or filled on its side)
// and reduced to printable ASCII.
QString MontarRegistro(const Layout &layout, const DadosRegistro &dados);
// A month amount in centavos, fourteen digits; a negative one is never
// written (fourteen zeros).
QString ValorDimob(Currency valor);

// One R02 written: the item that starts its run, its line in the file and
// its findings.
struct RegistroGerado
{
    int item = 0;
    int linha = 0;
    QString criticas;  // the short texts joined, kept to 100 characters
};

struct ResultadoGeracao
{
    bool concluido = false;  // false: stopped, no file written
    QString caminho;
    QList<RegistroGerado> registros;
    QStringList criticas;  // one line per finding, for the critiques memo
};

// The file's name in the folder: DIMOB_ + year [+ _ + agency code] + .txt.
QString NomeArquivoDimob(const QString &pasta, const QString &ano, std::optional<int> agencia);

// Writes the file for the items in the order given (one R02 per run of equal
// rental, owner and tenant). `continuar` is asked before each R02 with its
// number; false stops the run and leaves no file (an earlier one stays as it
// was). The file is written under a temporary name and takes its own name
// only when whole. A file that cannot be written throws std::runtime_error
// naming the path.
ResultadoGeracao GerarArquivoDimob(const QString &caminho, const Declarante &declarante, const QList<Item> &itens, Periodo periodo,
                                   const std::function<bool(int registro)> &continuar = {});

} // namespace dimob
