/*
 * Writes and reads Banco do Brasil's CNAB 400 collection files by describing records as tables of
 * positioned fields rather than slicing strings by hand. A remittance starts from the family's
 * common header, detail and trailer and replaces the columns this bank fills differently; the
 * shared writer then takes the values from the titles. A return is checked first, then its header
 * is read, then its details, each completed with the occurrence and motive texts. The five records
 * are built once and shared, and the reading routine takes bank code and records as parameters, so
 * another bank can run it with its own.
 */
#include "boleto/bancos/UCob001.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoRegistros.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab400Codigos.h"
#include "boleto/bancos/UCob000.h"

#include <QHash>

namespace {

// One shared string for the layouts and for the reader. Being a function static, it exists before
// its first use, whatever order other static objects are initialised in.
const QString &codigo001()
{
    static const QString c = QStringLiteral("001");
    return c;
}

using C = CampoRegistro;
using L = ContextoLeitura;
using V = ValorCampo;

// For detail fields: the context must carry a title, since the pointer is dereferenced unchecked.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// Header fields describe the whole file but take their values from the first title, so the list
// must hold at least one title when a header is written, and the titles of one file should share
// the same beneficiary.
const TBoletoTitulo &primeiroTitulo(const ContextoRegistro &c) { return c.remessa->Titulos[0]; }

// A number right-aligned and padded with blanks.
C numeroComBrancos(const QString &nome, int posicao, int tamanho, OrigemCampo origem)
{
    // Starts as an ordinary numeric field and changes only its fill character, so whatever else a
    // numeric field does still applies. A three-digit agency "123" in four columns becomes " 123".
    C c = C::Numero(nome, posicao, tamanho, std::move(origem));
    c.preenchimento = u' ';
    return c;
}

// The prefix of the wallet, read as a number (0 when it is none).
QString prefixoCarteira(const QString &carteira)
{
    // Text that is not a number makes toInt give 0 and lands in the default. So " 12 " gives
    // "AIU", "51" gives "SD " and "17" or an empty wallet gives "AI ". Every result is three
    // characters, the width of the prefix field.
    switch (carteira.trimmed().toInt()) {
    case 12: return QStringLiteral("AIU");
    case 31:
    case 51: return QStringLiteral("SD ");
    default: break;
    }
    return QStringLiteral("AI ");
}

// Decides both the protest days and the protest instruction, which must agree. Both dates have to
// be valid and the protest strictly later than the due date: a protest on the due date itself
// counts as none.
bool comProtesto(const TBoletoTitulo &t)
{
    return t.DataProtesto.isValid() && t.DataVencimento.isValid() && t.DataProtesto > t.DataVencimento;
}

LayoutRegistro cabecalhoRemessa()
{
    // Positions count from 1 and each field must start where the previous one ends. The last
    // blanks start at 137 and run 258 columns, to 394, which leaves 395 to 400 as the family's
    // header has them. Changing a width means moving its neighbours too.
    return LayoutComCampos(
        cnab400::CabecalhoRemessa(codigo001(), TBoletoBanco001().GetNomeBanco()), codigo001(),
        {numeroComBrancos(QStringLiteral("Agência"), 27, 4,
                          [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.ContaBancaria.CodigoAgencia; }),
         numeroComBrancos(QStringLiteral("Dígito da agência"), 31, 1,
                          [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.ContaBancaria.DigitoAgencia; }),
         C::Numero(QStringLiteral("Código do cedente"), 32, 8,
                   [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.CodigoCedente; }),
         C::Numero(QStringLiteral("Dígito do código do cedente"), 40, 1,
                   [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.DigitoCodigoCedente; }),
         C::Constante(QStringLiteral("Complemento"), 41, QStringLiteral("000000")),
         C::Inteiro(QStringLiteral("Número do arquivo"), 101, 7,
                    [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); }),
         C::Brancos(108, 22),
         C::Numero(QStringLiteral("Convênio"), 130, 7,
                   [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.ContaBancaria.Convenio; }),
         C::Brancos(137, 258)});
}

// The family's detail with the fields this bank writes otherwise.
LayoutRegistro detalheRemessa()
{
    // The return type is spelled out as a reference; without it the lambda would return by value
    // and copy the whole account for each field. The field lambdas capture it by value because
    // they outlive this function inside the layout.
    const auto conta = [](const ContextoRegistro &c) -> const TBoletoContaBancaria & { return tituloDe(c).Cedente.ContaBancaria; };
    // The replaced fields cover 22 to 110 without a gap, then only scattered columns; everything
    // else stays as the family defines it. The agreement is written twice, at 32 and at 64, where
    // with the ten-digit number at 71 it forms the seventeen digits of the our-number. That is the
    // form for which the record type becomes "7".
    return LayoutComCampos(
        cnab400::DetalheRemessa(codigo001()), codigo001(),
        {C::Texto(QStringLiteral("Tipo de registro"), 1, 1,
                  [](const ContextoRegistro &c) { return tituloDe(c).LayoutNN == lnC7_N10 ? QStringLiteral("7") : QStringLiteral("1"); }),
         C::Numero(QStringLiteral("Dígito da agência"), 22, 1, [conta](const ContextoRegistro &c) { return conta(c).DigitoAgencia; }),
         C::Numero(QStringLiteral("Código do cedente"), 23, 8,
                   [](const ContextoRegistro &c) { return tituloDe(c).Cedente.CodigoCedente; }),
         C::Numero(QStringLiteral("Dígito do código do cedente"), 31, 1,
                   [](const ContextoRegistro &c) { return tituloDe(c).Cedente.DigitoCodigoCedente; }),
         C::Numero(QStringLiteral("Convênio"), 32, 7, [conta](const ContextoRegistro &c) { return conta(c).Convenio; }),
         C::Texto(QStringLiteral("Número de controle"), 39, 25,
                  [](const ContextoRegistro &c) { return tituloDe(c).NumeroDocumento; }),
         C::Numero(QStringLiteral("Convênio do nosso número"), 64, 7, [conta](const ContextoRegistro &c) { return conta(c).Convenio; }),
         C::Numero(QStringLiteral("Nosso número"), 71, 10, [](const ContextoRegistro &c) { return tituloDe(c).NossoNumero; }),
         C::Constante(QStringLiteral("Número da prestação"), 81, QStringLiteral("0000")),
         C::Brancos(85, 4),
         C::Texto(QStringLiteral("Prefixo do título"), 89, 3,
                  [](const ContextoRegistro &c) { return prefixoCarteira(tituloDe(c).Carteira); }),
         C::Constante(QStringLiteral("Variação da carteira"), 92, QStringLiteral("019")),
         C::Constante(QStringLiteral("Conta caução"), 95, QStringLiteral("0")),
         C::Constante(QStringLiteral("Borderô"), 96, QStringLiteral("000000")),
         C::Brancos(102, 5),
         C::Texto(QStringLiteral("Carteira"), 107, 2, [](const ContextoRegistro &c) { return tituloDe(c).Carteira; }),
         C::Numero(QStringLiteral("Comando"), 109, 2,
                   [](const ContextoRegistro &c) { return CodigoMovimento(cnab400::Comandos(), tituloDe(c)); }),
         C::Numero(QStringLiteral("Espécie"), 148, 2,
                   [](const ContextoRegistro &c) { return *cnab400::Especies().codigo(tituloDe(c).EspecieDocumento); }),
         // Days after the due date; more than 99 is refused, never cut to
         // the last two digits (the bank would protest far too early).
         C::Inteiro(QStringLiteral("Dias de protesto"), 157, 2,
                    [](const ContextoRegistro &c) -> ValorCampo {
                        // Due on 10 March with protest on 15 March gives 5, and the instruction
                        // field below gives "01". Without a valid later protest date the pair is 0
                        // and "00".
                        const TBoletoTitulo &t = tituloDe(c);
                        return comProtesto(t) ? t.DataVencimento.daysTo(t.DataProtesto) : qint64(0);
                    }),
         C::Texto(QStringLiteral("Instrução de protesto"), 159, 2,
                  [](const ContextoRegistro &c) { return comProtesto(tituloDe(c)) ? QStringLiteral("01") : QStringLiteral("00"); }),
         C::Texto(QStringLiteral("Nome do pagador"), 235, 37, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Nome; }),
         C::Brancos(272, 3),
         C::Texto(QStringLiteral("Endereço do pagador"), 275, 37,
                  [](const ContextoRegistro &c) {
                      // The separating blanks are added even when a part is empty, so a street
                      // without number or complement ends in two blanks.
                      const TBoletoEndereco &e = tituloDe(c).Sacado.Endereco;
                      return e.Rua + u' ' + e.Numero + u' ' + e.Complemento;
                  }),
         C::Brancos(312, 15),
         C::Brancos(352, 43)});
}

// Only the date and the file number have a destination here, both in the file object rather than
// in a title. The beneficiary's name is located at 47 but stored by the reading routine, which
// copies it into each title.
LayoutRegistro cabecalhoDoRetorno()
{
    return {codigo001(),
            QStringLiteral("CNAB400 retorno header"),
            400,
            {C::Constante(QStringLiteral("Identificação"), 1, QStringLiteral("02RETORNO01COBRANCA")),
             C::Brancos(20, 27),
             C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30),
             C::Texto(QStringLiteral("Banco"), 77, 3),
             C::Brancos(80, 15),
             C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA)
                 .lendo([](L &c, const V &v) { c.remessa->DataArquivo = QDateTime(DataDe(v), QTime(0, 0)); }),
             C::Inteiro(QStringLiteral("Número do arquivo"), 101, 7)
                 .lendo([](L &c, const V &v) { c.remessa->NumeroArquivo = int(InteiroDe(v)); }),
             C::Brancos(108, 287),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6)}};
}

LayoutRegistro detalheDoRetorno()
{
    // The reference in the return type is essential: without it the assignments below would change
    // a temporary copy and the title's account would stay empty.
    const auto conta = [](L &c) -> TBoletoContaBancaria & { return c.titulo->Cedente.ContaBancaria; };
    // Shared reader for the money fields: the pointer to member says which amount of the title
    // receives the value. It is captured by value because the reader lives on in the layout after
    // this helper has returned.
    const auto valor = [](const QString &nome, int posicao, int tamanho, Currency TBoletoTitulo::*destino) {
        return C::Valor(nome, posicao, tamanho).lendo([destino](L &c, const V &v) { c.titulo->*destino = ValorDe(v); });
    };
    // The columns run without a gap from 1 to 400. The motive and occurrence codes are kept here
    // as text; turning them into a type and descriptions is left to the completion step of the
    // reading routine.
    return {codigo001(),
            QStringLiteral("CNAB400 retorno detalhe"),
            400,
            {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("7")),
             C::Texto(QStringLiteral("Tipo de inscrição do beneficiário"), 2, 2)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.TipoInscricao = cnab400::TipoInscricaoLido(TextoDe(v)); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.NumeroCPFCGC = TextoDe(v); }),
             C::Numero(QStringLiteral("Agência"), 18, 4).lendo([conta](L &c, const V &v) { conta(c).CodigoAgencia = TextoDe(v); }),
             C::Texto(QStringLiteral("Dígito da agência"), 22, 1).lendo([conta](L &c, const V &v) { conta(c).DigitoAgencia = TextoDe(v); }),
             C::Numero(QStringLiteral("Conta"), 23, 8).lendo([conta](L &c, const V &v) { conta(c).NumeroConta = TextoDe(v); }),
             C::Texto(QStringLiteral("Dígito da conta"), 31, 1).lendo([conta](L &c, const V &v) { conta(c).DigitoConta = TextoDe(v); }),
             C::Brancos(32, 32),
             C::Numero(QStringLiteral("Convênio"), 64, 7).lendo([conta](L &c, const V &v) { conta(c).Convenio = TextoDe(v); }),
             C::Numero(QStringLiteral("Nosso número"), 71, 10).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
             C::Texto(QStringLiteral("Motivo"), 81, 2).lendo([](L &c, const V &v) { c.titulo->MotivoRejeicaoComando = TextoDe(v); }),
             C::Brancos(83, 24),
             C::Texto(QStringLiteral("Carteira"), 107, 2).lendo([](L &c, const V &v) { c.titulo->Carteira = TextoDe(v); }),
             C::Texto(QStringLiteral("Ocorrência"), 109, 2).lendo([](L &c, const V &v) { c.titulo->OcorrenciaOriginal = TextoDe(v); }),
             C::Data(QStringLiteral("Data da ocorrência"), 111, 6, FormatoData::DDMMAA).lendo([](L &c, const V &v) {
                 // The record supplies one date for both, so the credit date is the same as the
                 // occurrence date.
                 c.titulo->DataOcorrencia = DataDe(v);
                 c.titulo->DataCredito = DataDe(v);
             }),
             C::Texto(QStringLiteral("Número do título"), 117, 10).lendo([](L &c, const V &v) {
                 // Both numbers come from the same ten columns, whereas the remittance writes the
                 // document number into a field of twenty-five at 39.
                 c.titulo->SeuNumero = TextoDe(v);
                 c.titulo->NumeroDocumento = TextoDe(v);
             }),
             C::Brancos(127, 26),
             valor(QStringLiteral("Valor do título"), 153, 13, &TBoletoTitulo::ValorDocumento),
             C::Brancos(166, 16),
             valor(QStringLiteral("Tarifa de cobrança"), 182, 7, &TBoletoTitulo::ValorDespesaCobranca),
             C::Brancos(189, 26),
             valor(QStringLiteral("Valor do IOF"), 215, 13, &TBoletoTitulo::ValorIOF),
             valor(QStringLiteral("Valor do abatimento"), 228, 13, &TBoletoTitulo::ValorAbatimento),
             valor(QStringLiteral("Valor do desconto"), 241, 13, &TBoletoTitulo::ValorDesconto),
             valor(QStringLiteral("Valor recebido"), 254, 13, &TBoletoTitulo::ValorRecebido),
             valor(QStringLiteral("Juros de mora"), 267, 13, &TBoletoTitulo::ValorMoraJuros),
             valor(QStringLiteral("Outros créditos"), 280, 13, &TBoletoTitulo::ValorOutrosCreditos),
             C::Brancos(293, 54),
             C::Texto(QStringLiteral("Nome do pagador"), 347, 30).lendo([](L &c, const V &v) { c.titulo->Sacado.Nome = TextoDe(v); }),
             C::Brancos(377, 18),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6)}};
}

// Keeps the five records together so that they are built once. The reader's parameters hold
// references to these members and LayoutsCNAB400 hands out their addresses, so the object must
// stay alive and in place.
struct Layouts001
{
    LayoutRegistro cabecalho = cabecalhoRemessa();
    LayoutRegistro detalhe = detalheRemessa();
    LayoutRegistro trailer = cnab400::TrailerRemessa(codigo001());
    LayoutRegistro cabecalhoRetorno = cabecalhoDoRetorno();
    LayoutRegistro detalheRetorno = detalheDoRetorno();
};

const Layouts001 &layouts()
{
    // Built on first call and constant from then on; initialisation of a function static is
    // thread-safe in C++.
    static const Layouts001 l;
    return l;
}

} // namespace

TTipoOcorrencia banco001::TipoOcorrenciaRetorno400(int codigo)
{
    // Several codes may share a type: 5 to 8 are all settlements, and 32 and 33 both cancel a
    // discount. Keys are integers, so "06" is looked up as 6. A code missing from the table, such
    // as 4, becomes toRetornoOutrasOcorrencias instead of an error.
    static const QHash<int, TTipoOcorrencia> tabela = {
        {2, toRetornoRegistroConfirmado},
        {3, toRetornoComandoRecusado},
        {5, toRetornoLiquidado},
        {6, toRetornoLiquidado},
        {7, toRetornoLiquidado},
        {8, toRetornoLiquidado},
        {9, toRetornoBaixado},
        {10, toRetornoBaixaSolicitada},
        {11, toRetornoTituloEmSer},
        {12, toRetornoAbatimentoConcedido},
        {13, toRetornoAbatimentoCancelado},
        {14, toRetornoVencimentoAlterado},
        {15, toRetornoLiquidadoEmCartorio},
        {19, toRetornoRecebimentoInstrucaoProtestar},
        {20, toRetornoDebitoEmConta},
        {21, toRetornoNomeSacadoAlterado},
        {22, toRetornoEnderecoSacadoAlterado},
        {23, toRetornoEncaminhadoACartorio},
        {24, toRetornoProtestoSustado},
        {25, toRetornoJurosDispensados},
        {28, toRetornoManutencaoTituloVencido},
        {31, toRetornoDescontoConcedido},
        {32, toRetornoDescontoCancelado},
        {33, toRetornoDescontoCancelado},
        {72, toRetornoTipoCobrancaAlterado},
        {96, toRetornoDespesasProtesto},
        {97, toRetornoDespesasSustacaoProtesto},
        {98, toRetornoDebitoCustasAntecipadas},
    };
    return tabela.value(codigo, toRetornoOutrasOcorrencias);
}

bool TBoletoBanco001::GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    // A refusal leaves as an EBoleto exception, so reaching the return below means the writer
    // finished.
    cnab400::GravarRemessa(Remessa, Arquivo, layouts().cabecalho.banco, GetNomeBanco(), layouts().cabecalho, layouts().detalhe,
                           layouts().trailer);
    return true;
}

bool TBoletoBanco001::LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // The last value selects the details to read: "7" must match the constant in the first column
    // of the detail layout passed with it.
    banco001::LerRetornoCNAB400(Retorno, Arquivo, {codigo001(), GetNomeBanco(), layouts().cabecalhoRetorno, layouts().detalheRetorno, u'7'});
    return true;
}

void banco001::LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo, const Retorno400 &Leitura)
{
    // Keep this check ahead of the next statement: first() requires a list that is not empty.
    cnab400::ConferirRetorno400(Retorno, Arquivo, Leitura.banco, Leitura.nomeBanco,
                                QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
    const QString &cabecalho = Arquivo.first();

    // The reading context needs a title even for the header, so a header layout with title fields
    // has somewhere to write. This one is thrown away on return; what must reach the details is
    // carried over separately.
    TBoletoTitulo vazio;
    ContextoLeitura leitura{Retorno.NomeArquivo, 1, &Retorno, &vazio};
    LerRegistro(Leitura.cabecalho, cabecalho, leitura);
    // mid counts from 0, so 46 is position 47 of the layout. The columns are fixed here, so a
    // header layout supplied by another bank must keep the name in the same place.
    const QString nomeCedente = cabecalho.mid(46, 30).trimmed();
    const QString banco = Leitura.banco;

    // Depends on the detail's fields having been read already, because it tests the motive the
    // layout stored in the title. The name is captured by reference, which holds while this
    // function is running.
    const auto completar = [&nomeCedente, banco](ContextoLeitura &c, const QString &linha) {
        TBoletoTitulo &t = *c.titulo;
        t.Cedente.Nome = nomeCedente;
        t.Cedente.ContaBancaria.Banco.setCodigo(banco);
        // Taken from the raw line at positions 109 and 110, so any detail layout used here must
        // keep the occurrence there; the motive below is likewise tied to 81 and 82. "06" becomes
        // 6 and then toRetornoLiquidado.
        const int ocorrencia = cnab400::CodigoNumerico(c, QStringLiteral("Ocorrência"), linha.mid(108, 2));
        t.TipoOcorrencia = TipoOcorrenciaRetorno400(ocorrencia);
        t.DescricaoOcorrenciaOriginal = cnab400::TextoOcorrencia(ocorrencia);
        // Two blanks: no motive.
        if (!t.MotivoRejeicaoComando.isEmpty())
            t.DescricaoMotivoRejeicaoComando =
                cnab400::TextoMotivo(cnab400::CodigoNumerico(c, QStringLiteral("Motivo"), linha.mid(80, 2)));
    };
    // Comes last because the completion step needs the name taken from the header.
    LerDetalhesCNAB400(Retorno, Arquivo, Leitura.detalhe, completar, Leitura.tipo);
}

QString TBoletoBanco001::VerificaOcorrenciaOriginal(const QString &Codigo)
{
    return cnab400::TextoOcorrencia(Codigo);
}

// Passes the code on as text, while the reading routine hands over a number it has already
// converted.
QString TBoletoBanco001::VerificaMotivoRejeicaoComando(const QString &Codigo)
{
    return cnab400::TextoMotivo(Codigo);
}

QList<const LayoutRegistro *> banco001::LayoutsCNAB400()
{
    // The pointers refer to the shared static records: they stay valid until the program ends, and
    // the caller must not delete them.
    const Layouts001 &l = layouts();
    return {&l.cabecalho, &l.detalhe, &l.trailer, &l.cabecalhoRetorno, &l.detalheRetorno};
}

LayoutRegistro banco001::DetalheRemessa400()
{
    // Returned by value, so a bank that adapts the record changes its own copy and leaves the
    // shared one as it was.
    return layouts().detalhe;
}

LayoutRegistro banco001::CabecalhoRetorno400()
{
    return layouts().cabecalhoRetorno;
}

// The copy still carries "7" as its record type; a bank whose details start with another character
// must replace that field and pass the same character as tipo.
LayoutRegistro banco001::DetalheRetorno400()
{
    return layouts().detalheRetorno;
}
