/*
 * Builds the fixed-width DIMOB text file from table-driven record layouts. Each layout is a list
 * of fields whose functions read a DadosRegistro; MontarRegistro walks the list, reduces each
 * value to ASCII, fits it to its width and checks positions. GerarArquivoDimob drives the run:
 * header and R01 first, one R02 per run of adjacent items sharing rental, owner and tenant, then
 * T9. Month amounts are summed into the DadosRegistro before its R02 is laid out. Output goes
 * through a QSaveFile, so the target path changes only at the final commit.
 */
#include "receipts/declarations/ArquivoDimob.h"

#include "common/library/FuncoesTexto.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>

namespace dimob {

namespace {

using Fonte = std::function<QString(const DadosRegistro &)>;

// Captures the text by value because the returned function lives on in a static layout, long after
// the argument is gone.
Fonte Fixo(const QString &texto)
{
    return [texto](const DadosRegistro &) { return texto; };
}

Campo Texto(int inicio, int largura, const QString &texto)
{
    return {inicio, largura, Alinhamento::Esquerda, u' ', Fixo(texto)};
}

Campo Brancos(int inicio, int largura)
{
    return Texto(inicio, largura, QString());
}

// The text already fills the field, so the blank filler passed by Texto is not used.
Campo Zeros(int inicio, int largura)
{
    return Texto(inicio, largura, QString(largura, u'0'));
}

// A CPF stands left-aligned in a document field with blanks after it; a
// CNPJ fills it from the right.
QString DocumentoDe(const Pessoa &p)
{
    if (p.tipoPessoa == u"F")
        return AjustaTamanho(RemovePontuacao(p.cpf.trimmed()), 14, QStringLiteral("D"), QStringLiteral(" "), true);
    return AjustaTamanho(RemovePontuacao(p.cnpj.trimmed()), 14, QStringLiteral("E"), QStringLiteral(" "), true);
}

// Shared start of R01 and R02, covering positions 1 to 21 (3 + 14 + 4); the fields appended after
// it must therefore begin at 22.
QList<Campo> CamposDeclarante(const QString &registro)
{
    return {
        Texto(1, 3, registro),
        {4, 14, Alinhamento::Direita, u' ', [](const DadosRegistro &d) { return RemovePontuacao(d.declarante->cnpj); }},
        {18, 4, Alinhamento::Esquerda, u' ', [](const DadosRegistro &d) { return d.declarante->ano; }},
    };
}

QList<Campo> CamposMeses()
{
    QList<Campo> campos;
    for (int m = 0; m < 12; ++m) {
        // Each month takes 42 positions: rent, commission and a block of zeros, 14 each. January
        // starts at 189, February at 231, and December at 651 ends at 692, just before the field
        // at 693.
        const int inicio = 189 + 42 * m;
        // The month index is captured by value, since these functions run after the loop has
        // ended.
        campos << Campo{inicio, 14, Alinhamento::Direita, u'0', [m](const DadosRegistro &d) { return ValorDimob(d.aluguel[m]); }}
               << Campo{inicio + 14, 14, Alinhamento::Direita, u'0', [m](const DadosRegistro &d) { return ValorDimob(d.comissao[m]); }}
               << Zeros(inicio + 28, 14);
    }
    return campos;
}

// Only printable ASCII goes to the authority: accents dropped, anything else
// a blank.
QString Ascii(const QString &texto)
{
    QString r = RemoveAcentos(texto);
    for (QChar &c : r)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            c = u' ';
    return r;
}

// Text that is too long loses its right end whatever the alignment; the alignment only decides on
// which side the filler goes. The result is exactly campo.largura characters, which the position
// check in MontarRegistro relies on.
QString Encaixar(const QString &texto, const Campo &campo)
{
    const QString cortado = texto.left(campo.largura);
    const QString enchimento(campo.largura - cortado.size(), campo.preenchimento);
    return campo.alinhamento == Alinhamento::Esquerda ? cortado + enchimento : enchimento + cortado;
}

// The owner is part of the key, so a rental whose items belong to two owners gives one R02 for
// each of them.
bool MesmaLocacao(const Item &a, const Item &b)
{
    return a.locacao == b.locacao && a.proprietario.codigo == b.proprietario.codigo && a.locatario.codigo == b.locatario.codigo;
}

// Throwing unwinds through GerarArquivoDimob, where the uncommitted QSaveFile is destroyed and its
// temporary file discarded.
[[noreturn]] void FalhaGravacao(const QString &caminho, const QString &motivo)
{
    throw std::runtime_error(
        (QStringLiteral("Não foi possível gravar o arquivo ") + QDir::toNativeSeparators(caminho) + QStringLiteral(".\n\n") + motivo)
            .toStdString());
}

} // namespace

const Layout &LayoutCabecalho()
{
    static const Layout l{QStringLiteral("Header"), 374, {Texto(1, 5, QStringLiteral("DIMOB")), Brancos(6, 369)}};
    return l;
}

// The table is built once, on the first call, and holds no declarant data; the functions read that
// from the DadosRegistro of each record.
const Layout &LayoutR01()
{
    static const Layout l = [] {
        Layout r{QStringLiteral("R01"), 270, CamposDeclarante(QStringLiteral("R01"))};
        r.campos << Zeros(22, 1) << Zeros(23, 10) << Zeros(33, 1) << Zeros(34, 8) << Zeros(42, 2)
                 << Campo{44, 60, Alinhamento::Esquerda, u' ', [](const DadosRegistro &d) { return d.declarante->razao; }}
                 << Campo{104, 11, Alinhamento::Direita, u' ', [](const DadosRegistro &d) { return RemovePontuacao(d.declarante->cpf); }}
                 << Campo{115, 120, Alinhamento::Esquerda, u' ',
                          [](const DadosRegistro &d) { return TrocaCaracteresEspeciais(d.declarante->endereco); }}
                 << Campo{235, 2, Alinhamento::Direita, u' ', [](const DadosRegistro &d) { return d.declarante->uf.trimmed(); }}
                 << Campo{237, 4, Alinhamento::Direita, u'0', [](const DadosRegistro &d) { return d.declarante->cidade.trimmed(); }}
                 << Zeros(241, 30);
        return r;
    }();
    return l;
}

// Its functions dereference d.item, so the record needs an item, unlike the other three layouts.
// An empty value still fills its field: a missing codigoDimob becomes "0000" at 762, while an
// empty estado becomes two blanks at 786.
const Layout &LayoutR02()
{
    static const Layout l = [] {
        Layout r{QStringLiteral("R02"), 797, CamposDeclarante(QStringLiteral("R02"))};
        r.campos << Campo{22, 5, Alinhamento::Direita, u'0', [](const DadosRegistro &d) { return QString::number(d.sequencia); }}
                 << Campo{27, 14, Alinhamento::Esquerda, u' ', [](const DadosRegistro &d) { return DocumentoDe(d.item->proprietario); }}
                 << Campo{41, 60, Alinhamento::Esquerda, u' ', [](const DadosRegistro &d) { return d.item->proprietario.nome; }}
                 << Campo{101, 14, Alinhamento::Esquerda, u' ', [](const DadosRegistro &d) { return DocumentoDe(d.item->locatario); }}
                 << Campo{115, 60, Alinhamento::Esquerda, u' ', [](const DadosRegistro &d) { return d.item->locatario.nome; }}
                 << Campo{175, 6, Alinhamento::Esquerda, u' ', [](const DadosRegistro &d) { return d.item->locacao; }}
                 << Campo{181, 8, Alinhamento::Esquerda, u' ',
                          [](const DadosRegistro &d) { return d.item->inicioContrato.toString(QStringLiteral("ddMMyyyy")); }}
                 << CamposMeses() << Texto(693, 1, QStringLiteral("U"))
                 << Campo{694, 60, Alinhamento::Esquerda, u' ', [](const DadosRegistro &d) { return TrocaCaracteresEspeciais(d.item->endereco); }}
                 << Campo{754, 8, Alinhamento::Direita, u'0', [](const DadosRegistro &d) { return d.item->cep; }}
                 << Campo{762, 4, Alinhamento::Direita, u'0',
                          [](const DadosRegistro &d) { return d.item->codigoDimob ? QString::number(*d.item->codigoDimob) : QString(); }}
                 << Brancos(766, 20)
                 << Campo{786, 2, Alinhamento::Direita, u' ', [](const DadosRegistro &d) { return d.item->estado; }} << Brancos(788, 10);
        return r;
    }();
    return l;
}

const Layout &LayoutT9()
{
    static const Layout l{QStringLiteral("T9"), 102, {Texto(1, 2, QStringLiteral("T9")), Brancos(3, 100)}};
    return l;
}

QString MontarRegistro(const Layout &layout, const DadosRegistro &dados)
{
    QString linha;
    linha.reserve(layout.tamanho);
    for (const Campo &campo : layout.campos) {
        // A gap or overlap in the table stops here instead of shifting all later columns. With 21
        // characters written, for example, the next field must declare position 22.
        if (campo.inicio != linha.size() + 1)
            throw std::logic_error(QStringLiteral("Layout %1: campo na posição %2 fora de ordem").arg(layout.nome).arg(campo.inicio).toStdString());
        // Characters are cleaned before fitting, so the width is counted on the final text and
        // each character becomes one byte in toLatin1.
        linha += Encaixar(Ascii(campo.fonte(dados)), campo);
    }
    // The position check cannot notice a missing or wrongly sized last field; the total length
    // does.
    if (linha.size() != layout.tamanho)
        throw std::logic_error(QStringLiteral("Layout %1 com %2 posições").arg(layout.nome).arg(linha.size()).toStdString());
    return linha;
}

// Rounding comes first so that the integer division drops nothing: 1234.56 holds 12345600 units,
// which gives 123456 and "00000000123456".
QString ValorDimob(Currency valor)
{
    const Currency centavos = valor.rounded2();
    if (centavos < Currency())
        return QString(14, u'0');
    return QString::number(centavos.units() / 100).rightJustified(14, u'0');
}

// With year 2023 and agency 7 the name is DIMOB_2023_0007.txt; without an agency it is
// DIMOB_2023.txt.
QString NomeArquivoDimob(const QString &pasta, const QString &ano, std::optional<int> agencia)
{
    QString nome = QStringLiteral("DIMOB_") + ano.trimmed();
    if (agencia)
        nome += u'_' + AjustaTamanho(QString::number(*agencia), 4, QStringLiteral("E"), QStringLiteral("0"), false);
    return QDir(pasta).filePath(nome + QStringLiteral(".txt"));
}

ResultadoGeracao GerarArquivoDimob(const QString &caminho, const Declarante &declarante, const QList<Item> &itens, Periodo periodo,
                                   const std::function<bool(int)> &continuar)
{
    ResultadoGeracao resultado;
    resultado.caminho = caminho;
    // Opened without the text flag, so the "\r\n" added to each record reaches the file unchanged
    // on every platform.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        FalhaGravacao(caminho, arquivo.errorString());
    auto gravar = [&](const Layout &layout, const DadosRegistro &dados) {
        const QByteArray linha = MontarRegistro(layout, dados).toLatin1() + "\r\n";
        if (arquivo.write(linha) != linha.size())
            FalhaGravacao(caminho, arquivo.errorString());
    };

    // Header, R01 and T9 share this record, whose item stays null; their layouts read the
    // declarant at most.
    DadosRegistro dados;
    dados.declarante = &declarante;
    gravar(LayoutCabecalho(), dados);
    gravar(LayoutR01(), dados);

    for (qsizetype i = 0; i < itens.size();) {
        // Numbers follow the R02 records written so far, from 1, and not the item index, which
        // advances by whole runs.
        const int sequencia = int(resultado.registros.size()) + 1;
        if (continuar && !continuar(sequencia)) {
            arquivo.cancelWriting();
            // The records collected so far describe lines of a discarded file, so they are dropped
            // and concluido stays false.
            resultado.registros.clear();
            resultado.criticas.clear();
            return resultado;
        }
        const Item &primeiro = itens.at(i);
        DadosRegistro r;
        r.declarante = &declarante;
        // Points into the caller's list, which must stay unchanged during the run.
        r.item = &primeiro;
        r.sequencia = sequencia;
        bool taxaInvalida = false;
        qsizetype j = i;
        // Only neighbours are joined: items of the same rental, owner and tenant that are not
        // adjacent would start a second R02. The first item matches itself, so j passes i and the
        // outer loop advances.
        for (; j < itens.size() && MesmaLocacao(itens.at(j), primeiro); ++j) {
            const int mes = MesDoItem(itens.at(j), periodo);
            // Month 0 means the item adds no amount, yet it still belongs to the run; a run made
            // up of such items is written with zero amounts.
            if (mes == 0)
                continue;
            const Valores v = ValoresDoItem(itens.at(j));
            r.aluguel[mes - 1] += v.aluguel;
            r.comissao[mes - 1] += v.comissao;
            taxaInvalida = taxaInvalida || v.taxaInvalida;
        }

        // Registration data is checked on the run's first item alone, the same one that fills the
        // R02; the fee and sign findings below cover the sums of the whole run.
        Criticas c = CriticarRegistroDIMOB(primeiro);
        const QString naLocacao = QStringLiteral(" - Locação: ") + primeiro.locacao;
        if (taxaInvalida) {
            const QString curta = QStringLiteral("Taxa de administração de 100% ou mais");
            c.adicionar(curta, curta + naLocacao);
        }
        // Tests the totals after the same rounding as ValorDimob, so each month written as zeros
        // for being negative gets a finding. March is reported as "03".
        for (int m = 0; m < 12; ++m)
            if (r.aluguel[m].rounded2() < Currency() || r.comissao[m].rounded2() < Currency()) {
                const QString curta = QStringLiteral("Valor negativo no mês %1").arg(m + 1, 2, 10, QLatin1Char('0'));
                c.adicionar(curta, curta + naLocacao);
            }

        gravar(LayoutR02(), r);
        resultado.registros.append({int(i), sequencia + 2, c.texto.left(100)});
        resultado.criticas << c.linhas;
        i = j;
    }
    gravar(LayoutT9(), dados);
    // Buffered writes can still fail here, so success is reported only after the commit has put
    // the file under its own name.
    if (!arquivo.commit())
        FalhaGravacao(caminho, arquivo.errorString());
    resultado.concluido = true;
    return resultado;
}

} // namespace dimob
