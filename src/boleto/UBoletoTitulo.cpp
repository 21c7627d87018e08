/*
 * Holds a title with its parties and bank account, works out its barcode and typeable line, and
 * gathers slips for preview or PDF. Bank rules come from the class found by the bank's code, while
 * the checks common to all banks are made here. Barcode and typeable line are worked out anew from
 * the current fields on each call. Slips pile up in m_boletos through AdicionarBoleto, which has
 * to run before Visualizar or Imprimir; both empty the set once they succeed. The title list
 * builds its titles inside blocks of raw memory or takes over ones allocated elsewhere, and
 * destroys each kind in its own way.
 */
#include "boleto/UBoletoTitulo.h"

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoCodBar.h"
#include "boleto/UBoletoDados.h"
#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoLayout.h"
#include "platform/core/Digitos.h"
#include "platform/data/MemDataSet.h"
#include "platform/report/Saidas.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <new>

namespace {

const QString &erroCodigoBarra()
{
    // Built on the first call and shared afterwards, so every refusal of a barcode carries the
    // same text.
    static const QString texto = QStringLiteral("Desculpe, não foi possível formular o código de barras deste boleto!");
    return texto;
}

// Cents of a non-negative value, halves to even.
qint64 centavosParaCodigoBarra(Currency valor)
{
    // One cent is 100 units. 10.125 is 101250 units: 1012 cents with 50 left over, and the even
    // 1012 stays. 10.135 gives 1013 and 50, and the odd 1013 becomes 1014. A negative value would
    // leave a negative remainder and never round, so the caller refuses it first.
    const qint64 unidades = valor.units();
    qint64 centavos = unidades / 100;
    const qint64 resto = unidades % 100;
    if (resto > 50 || (resto == 50 && centavos % 2))
        ++centavos;
    return centavos;
}

} // namespace

void TBoletoEndereco::Assign(const TBoletoEndereco &Origem)
{
    *this = Origem;
}

void TBoletoBanco::setCodigo(const QString &Valor)
{
    QString codigo = FormatarCampo(Valor, 3, false, QLatin1Char('0'));
    // A code of zeros means no bank and is kept as an empty string, the one form Digito tests for.
    if (codigo == QLatin1String("000"))
        codigo.clear();
    if (codigo != m_codigo)
        m_codigo = codigo;
}

QString TBoletoBanco::Digito() const
{
    // Without a bank there is no digit to work out, and the result is empty rather than an error.
    if (m_codigo.isEmpty())
        return QString();
    if (m_codigo == QLatin1String("748"))
        return QStringLiteral("X");
    return Modulo11(m_codigo, 9, false);
}

QString TBoletoBanco::Nome() const
{
    const QString codigo = CodigoBancoFormatado(m_codigo);
    const auto classe = ClasseComOperacao(codigo, OperacaoBanco::GetNomeBanco, "O banco %1 não está disponível",
                                          "O nome do banco %1 não está disponível");
    const QString nome = classe->GetNomeBanco();
    // Although the method is const, asking for the name also refreshes m_imagem, for banks whose
    // class offers an image.
    if (classe->Operacoes().testFlag(OperacaoBanco::GetImagem))
        m_imagem = classe->GetImagem();
    return nome;
}

void TBoletoBanco::Assign(const TBoletoBanco &Origem)
{
    // The code of a bank is kept already formatted.
    m_codigo = Origem.m_codigo;
}

void TBoletoContaBancaria::Assign(const TBoletoContaBancaria &Origem)
{
    // Fields are copied one by one here and in the other Assign methods below, so a new field
    // needs its own line or copies will lack it.
    Banco.Assign(Origem.Banco);
    CodigoAgencia = Origem.CodigoAgencia;
    DigitoAgencia = Origem.DigitoAgencia;
    NumeroConta = Origem.NumeroConta;
    DigitoConta = Origem.DigitoConta;
    Convenio = Origem.Convenio;
    NomeCliente = Origem.NomeCliente;
}

void TBoletoPessoa::Assign(const TBoletoPessoa &Origem)
{
    TipoInscricao = Origem.TipoInscricao;
    NumeroCPFCGC = Origem.NumeroCPFCGC;
    Nome = Origem.Nome;
    SacadorAvalista = Origem.SacadorAvalista;
    Endereco.Assign(Origem.Endereco);
    ContaBancaria.Assign(Origem.ContaBancaria);
}

void TBoletoCedente::Assign(const TBoletoCedente &Origem)
{
    // The base name must be spelled out: a plain Assign(Origem) would pick this same method and
    // recurse without end.
    TBoletoPessoa::Assign(Origem);
    CodigoCedente = Origem.CodigoCedente;
    DigitoCodigoCedente = Origem.DigitoCodigoCedente;
}

TBoletoTitulo::TBoletoTitulo(QObject *owner)
    : QObject(owner)
{
}

// Defined here, after the full headers, so that what m_boletos points to is a complete type when
// it is destroyed.
TBoletoTitulo::~TBoletoTitulo() = default;

// A QObject cannot be copied, so the title's data is carried over field by field into an existing
// object. The slips gathered in m_boletos are not part of the copy. Adicionar relies on this
// method for the titles it copies into a list.
void TBoletoTitulo::Assign(const TBoletoTitulo &o)
{
    Cedente.Assign(o.Cedente);
    Sacado.Assign(o.Sacado);
    PrintDialog = o.PrintDialog;
    OcorrenciaOriginal = o.OcorrenciaOriginal;
    DescricaoOcorrenciaOriginal = o.DescricaoOcorrenciaOriginal;
    TipoOcorrencia = o.TipoOcorrencia;
    MotivoRejeicaoComando = o.MotivoRejeicaoComando;
    DescricaoMotivoRejeicaoComando = o.DescricaoMotivoRejeicaoComando;
    LocalPagamento = o.LocalPagamento;
    SeuNumero = o.SeuNumero;
    LayoutNN = o.LayoutNN;
    NossoNumero = o.NossoNumero;
    NumeroDocumento = o.NumeroDocumento;
    Carteira = o.Carteira;
    VariacaoCarteira = o.VariacaoCarteira;
    AceiteDocumento = o.AceiteDocumento;
    EspecieDocumento = o.EspecieDocumento;
    DataProcessamento = o.DataProcessamento;
    DataDocumento = o.DataDocumento;
    DataVencimento = o.DataVencimento;
    DataOcorrencia = o.DataOcorrencia;
    DataCredito = o.DataCredito;
    DataAbatimento = o.DataAbatimento;
    DataDesconto = o.DataDesconto;
    DataMoraJuros = o.DataMoraJuros;
    DataProtesto = o.DataProtesto;
    DataMulta = o.DataMulta;
    DataBaixa = o.DataBaixa;
    Referencia = o.Referencia;
    InstrucoesTitulo1 = o.InstrucoesTitulo1;
    TemMulta = o.TemMulta;
    TipoMulta = o.TipoMulta;
    MostraInstrucaoTituloValorJurosMulta = o.MostraInstrucaoTituloValorJurosMulta;
    CodigoTransmissao = o.CodigoTransmissao;
    PercentualMulta = o.PercentualMulta;
    CodAgenciaCobradora = o.CodAgenciaCobradora;
    ValorDocumento = o.ValorDocumento;
    ValorDespesaCobranca = o.ValorDespesaCobranca;
    ValorAbatimento = o.ValorAbatimento;
    ValorDesconto = o.ValorDesconto;
    ValorMoraJuros = o.ValorMoraJuros;
    ValorMulta = o.ValorMulta;
    ValorIOF = o.ValorIOF;
    ValorOutrasDespesas = o.ValorOutrasDespesas;
    ValorOutrosCreditos = o.ValorOutrosCreditos;
    ValorRecebido = o.ValorRecebido;
    EmissaoBoleto = o.EmissaoBoleto;
    TipoCarteira = o.TipoCarteira;
    ImagemEmpresa = o.ImagemEmpresa;
    Instrucoes = o.Instrucoes;
    InstrucoesSemDetalhes = o.InstrucoesSemDetalhes;
    InstrucoesInformativo = o.InstrucoesInformativo;
    InstrucoesCompleto = o.InstrucoesCompleto;
}

QString TBoletoTitulo::GetDigitoNossoNumero() const
{
    const QString codigo = CodigoBancoFormatado(Cedente.ContaBancaria.Banco.Codigo());
    // The class is still looked up under 999; 001 goes along as a separate argument, which is
    // empty for every other bank.
    const QString mostrado = codigo == QLatin1String("999") ? QStringLiteral("001") : QString();
    const auto classe = ClasseComOperacao(codigo, OperacaoBanco::CalcularDigitoNossoNumero,
                                          "Os boletos para o banco %1 não estão disponíveis",
                                          "O cálculo do dígito do nosso número para o banco %1 não está disponível", mostrado);
    return classe->CalcularDigitoNossoNumero(*this);
}

// Refuses bad input before any digit is written, then fills the 44 positions: 1 to 3 bank, 4 a
// fixed 9, 5 the general digit, 6 to 9 the due date factor, 10 to 19 the cents, 20 to 44 the
// bank's free field. Each failed check raises EBoleto, so no partial barcode comes back.
TBoletoCodBar TBoletoTitulo::GerarCodigoBarra() const
{
    const QString banco = CodigoBancoFormatado(Cedente.ContaBancaria.Banco.Codigo());
    const auto classe = ClasseComOperacao(banco, OperacaoBanco::GetCampoLivreCodigoBarra,
                                          "Os boletos para o banco %1 não estão disponíveis",
                                          "A geração de código de barras para títulos do banco %1 não está disponível");
    // The barcode has room for ten digits of cents and nothing negative; any
    // other value, or a free field of other than 25 digits, would make a
    // barcode no bank reads.
    if (ValorDocumento < Currency())
        throw EBoleto(erroCodigoBarra());
    const qint64 centavos = centavosParaCodigoBarra(ValorDocumento);
    // The largest value that fits is 99,999,999.99; one cent more would lose its leading digit in
    // the loop below.
    if (centavos > Q_INT64_C(9999999999))
        throw EBoleto(erroCodigoBarra());
    // A negative factor would give negative remainders, and so characters below "0", when its
    // digits are written.
    const qint64 fator = FatorVencimento(DataVencimento);
    if (fator < 0)
        throw EBoleto(erroCodigoBarra());
    const QString campoLivre = classe->GetCampoLivreCodigoBarra(*this);
    // The length also protects the copy below, which reads exactly 25 characters.
    if (campoLivre.size() != 25 || !SoDigitos(campoLivre))
        throw EBoleto(erroCodigoBarra());

    // Position 5 holds the general digit, worked out last over the other 43.
    QString s(44, Qt::Uninitialized);
    // The string starts uninitialised, so each position must be written before it is read; index 4
    // is the last one filled, and the sum skips it.
    QChar *p = s.data();
    // Code 999 is Banco do Brasil's second collection variant: its slips are
    // Banco do Brasil's and paid as such, so the barcode carries 001.
    const QString bancoNoCodigo = banco == QLatin1String("999") ? QStringLiteral("001") : banco;
    for (int i = 0; i < 3; ++i)
        p[i] = bancoNoCodigo.at(i);
    // The other 41 are digits by their making: only the bank's need a look.
    if (!SoDigitos(QStringView(p, 3)))
        throw EBoleto(erroCodigoBarra());
    p[3] = u'9';
    // The factor has at most four digits and the cents ten, checked above.
    qint64 f = fator;
    // Filled from the right, which leaves leading zeros in place: a factor of 57 becomes 0057.
    for (int i = 8; i >= 5; --i, f /= 10)
        p[i] = QChar(char16_t(u'0' + f % 10));
    qint64 c = centavos;
    // In the same way 123.45, or 12345 cents, becomes 0000012345.
    for (int i = 18; i >= 9; --i, c /= 10)
        p[i] = QChar(char16_t(u'0' + c % 10));
    for (int i = 0; i < 25; ++i)
        p[19 + i] = campoLivre.at(i);
    // Modulo 11 with weights 2 to 9 from the right; 0, 10 and 11 give "1".
    int soma = 0;
    int peso = 2;
    // Index 43 weighs 2, index 36 weighs 9 and index 35 starts again at 2. The skipped index 4
    // uses up no weight: index 5 weighs 8 and index 3 weighs 9.
    for (int i = 43; i >= 0; --i) {
        if (i == 4)
            continue;
        soma += (p[i].unicode() - u'0') * peso;
        peso = peso >= 9 ? 2 : peso + 1;
    }
    // The remainder is 0 to 10, so digito is 1 to 11. A sum of 105 leaves 6 and gives 5; a sum of
    // 100 leaves 1 and gives 10, which is written as 1.
    const int digito = 11 - soma % 11;
    p[4] = QChar(char16_t(u'0' + (digito >= 10 ? 1 : digito)));
    return TBoletoCodBar{s};
}

QString TBoletoTitulo::GetCodigoBarra() const
{
    const QString codigo = GerarCodigoBarra().Codigo.trimmed();
    if (codigo.isEmpty())
        throw EBoleto(erroCodigoBarra());
    return codigo;
}

QString TBoletoTitulo::GetLinhaDigitavel() const
{
    // Starts from the same barcode, so a title that cannot have one raises the barcode's error
    // before the line is formatted.
    const QString linha = FormatarLinhaDigitavel(GerarCodigoBarra()).trimmed();
    if (linha.isEmpty())
        throw EBoleto(QStringLiteral("Desculpe, não foi possível formular a linha digitável deste boleto!"));
    return linha;
}

// Valid indices run from 0 to Count() - 1. The reference is to the title itself, not to a slot of
// the vector, so it stays good while the list grows and ends with Clear.
TBoletoTitulo &TBoletoTituloList::GetItem(int Indice) const
{
    if (Indice < 0 || Indice >= Count())
        throw EBoleto(QStringLiteral("Título %1 fora da lista de títulos (%2 títulos)").arg(Indice).arg(Count()));
    return *m_titulos[std::size_t(Indice)];
}

void TBoletoTituloList::Descartar::operator()(TBoletoTitulo *Titulo) const
{
    // A title built by Novo lies inside a block and was not allocated alone: its destructor runs,
    // but the memory goes with the block. One handed over as a unique_ptr is deleted.
    if (noBloco)
        Titulo->~TBoletoTitulo();
    else
        delete Titulo;
}

// Room for one more title before it is built, so appending it cannot fail.
void TBoletoTituloList::reservarUmTitulo()
{
    // Doubling keeps the moves few as the list grows: capacity goes 0, 16, 32, 64. Reserving just
    // one more place could reallocate on every title.
    if (m_titulos.size() == m_titulos.capacity())
        m_titulos.reserve(std::max<std::size_t>(16, 2 * m_titulos.capacity()));
}

TBoletoTitulo &TBoletoTituloList::Novo()
{
    // A block is never enlarged or moved; a full one is followed by another, so the titles in it
    // keep their addresses.
    if (m_blocos.empty() || m_blocos.back()->usados == Bloco::capacidade)
        m_blocos.push_back(std::make_unique_for_overwrite<Bloco>());
    // Has to come before the title is built: if memory runs out here, there is no title yet that
    // nobody owns.
    reservarUmTitulo();
    Bloco &bloco = *m_blocos.back();
    // The title is built in the next free slot: with two in use, the third starts 2 *
    // sizeof(TBoletoTitulo) bytes into the block.
    auto *titulo = new (bloco.espaco + std::size_t(bloco.usados) * sizeof(TBoletoTitulo)) TBoletoTitulo;
    // Counted after the constructor has returned, so one that throws leaves its slot free for the
    // next call.
    ++bloco.usados;
    m_titulos.emplace_back(titulo, Descartar{true});
    return *titulo;
}

TBoletoTitulo &TBoletoTituloList::Adicionar(const TBoletoTitulo &Titulo)
{
    TBoletoTitulo &copia = Novo();
    try {
        copia.Assign(Titulo);
    } catch (...) {
        // A copy that fails halfway is taken back: pop_back destroys the title through Descartar,
        // and the slot, the last one used in the last block, is free again.
        m_titulos.pop_back();
        --m_blocos.back()->usados;
        throw;
    }
    return copia;
}

TBoletoTitulo &TBoletoTituloList::Adicionar(std::unique_ptr<TBoletoTitulo> Titulo)
{
    if (!Titulo)
        throw EBoleto(QStringLiteral("Título vazio acrescentado à lista de títulos"));
    reservarUmTitulo();
    // The unique_ptr gives up its title after the room is reserved; had the reservation thrown, it
    // would still own it.
    m_titulos.emplace_back(Titulo.release(), Descartar{false});
    return *m_titulos.back();
}

// Every reference obtained from Novo, Adicionar or GetItem is invalid after this.
void TBoletoTituloList::Clear()
{
    // The titles before the blocks that hold them, each one's members
    // brought into the cache while the one before it is destroyed.
    for (std::size_t i = 0; i < m_titulos.size(); ++i) {
        Antecipar(int(i) + 1);
        m_titulos[i].reset();
    }
    m_titulos.clear();
    m_blocos.clear();
}

void TBoletoTitulo::AdicionarBoleto()
{
    // The set is created with the first slip. Later calls add to it, so one title object can be
    // refilled and added again to gather a run of slips.
    if (!m_boletos)
        m_boletos = CriarDadosBoletos();
    AdicionarRegistroBoleto(*m_boletos, *this);
}

void TBoletoTitulo::Visualizar(QWidget *Pai)
{
    if (!m_boletos || m_boletos->recordCount() == 0)
        throw EBoleto(QStringLiteral("Não há boletos para visualizar"));
    rel::Documento documento = TFrmBoletoLayout(*m_boletos).Gerar(BoletoLayout);
    rel::Visualizar(documento, Pai);
    // Reached when the preview returns without an error; a new preview then needs slips added
    // again.
    m_boletos->emptyDataSet();
}

void TBoletoTitulo::Imprimir(const QString &Destino)
{
    // The run is e-mailed as a slip: nothing but a PDF of at least one slip.
    if (QFileInfo(Destino).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        throw EBoleto(QStringLiteral("Os boletos são gravados somente em PDF: %1").arg(Destino));
    if (!m_boletos || m_boletos->recordCount() == 0)
        throw EBoleto(QStringLiteral("Não há boletos para gravar em %1").arg(Destino));
    const rel::Documento documento = TFrmBoletoLayout(*m_boletos).Gerar(BoletoLayout);
    // Written whole under a temporary name in the same folder, then renamed.
    QString temporario;
    {
        QTemporaryFile arquivo(QFileInfo(Destino).absolutePath() + QStringLiteral("/.boletos-XXXXXX.pdf"));
        // The file object serves to reserve a unique name and goes out of scope before the PDF is
        // written; with automatic removal on, the reserved file would be deleted with it.
        arquivo.setAutoRemove(false);
        if (!arquivo.open())
            throw EBoleto(QStringLiteral("Não foi possível gravar os boletos em %1: %2").arg(Destino, arquivo.errorString()));
        temporario = arquivo.fileName();
    }
    std::error_code erro;
    // From here on each failure removes the temporary file before raising, and Destino has not
    // been touched.
    if (!rel::SalvarPdf(documento, temporario)) {
        QFile::remove(temporario);
        throw EBoleto(QStringLiteral("Não foi possível gravar os boletos em %1").arg(Destino));
    }
    // Replaces an existing Destino in one step. The error code form reports failure without
    // throwing, which leaves room to remove the temporary file.
    std::filesystem::rename(temporario.toStdString(), Destino.toStdString(), erro);
    if (erro) {
        QFile::remove(temporario);
        throw EBoleto(QStringLiteral("Não foi possível gravar os boletos em %1: %2")
                          .arg(Destino, QString::fromStdString(erro.message())));
    }
    // Emptied after the rename has succeeded, so a failed run keeps its slips for another try.
    m_boletos->emptyDataSet();
}

void TBoletoTitulo::LimparBoletos()
{
    // Drops the set itself, not just its records; the next AdicionarBoleto creates a new one.
    m_boletos.reset();
}
