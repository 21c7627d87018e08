/*
 * Turns titles into CNAB 400 remittance lines and CNAB 400 return lines back into titles, and
 * works out the digits and printed texts of a slip for bank 000. Record layouts are data: each
 * field has a position, a width and a small function that fetches or stores its value, and the
 * generic record writer and reader walk them. The cnab400 functions take the bank code, its name
 * and the layouts as arguments, so the class at the end only joins them to its own set. Writing
 * goes header, titles, trailer with one running number; reading checks the first line, then fills
 * one title per detail line. Bad input ends in EBoleto, so a caller must not count on the bool
 * results alone.
 */
#include "boleto/bancos/UCob000.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoEspecies.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "platform/core/Digitos.h"
#include "platform/core/Dinheiro.h"

#include <QHash>

#include <algorithm>

namespace {

// Built on first use, so its value does not depend on the order in which static objects of other
// translation units start up. The layouts, the ownership check and the return checks below all
// compare against this one string.
const QString &codigo000()
{
    static const QString c = QStringLiteral("000");
    return c;
}

// These four give the parts that the check digits, the barcode field and the printed number share,
// at widths 4, 5, 3 and 8. Changing a width here moves all three together, which they need in
// order to agree with each other.
QString agencia4(const TBoletoTitulo &t) { return FormatarCampo(t.Cedente.ContaBancaria.CodigoAgencia, 4, false, u'0'); }
QString conta5(const TBoletoTitulo &t) { return FormatarCampo(t.Cedente.ContaBancaria.NumeroConta, 5, false, u'0'); }
QString carteira3(const TBoletoTitulo &t) { return FormatarCampo(t.Carteira, 3, false, u'0'); }
QString numero8(const TBoletoTitulo &t) { return FormatarCampo(t.NossoNumero, 8, false, u'0'); }

// Only for detail records and those that follow them: GravarRemessa sets the pointer to null
// before it writes the trailer, so a trailer field that used this would dereference null.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// The file header has no title of its own and takes the beneficiary from the first one. The list
// must therefore hold at least one title by the time the header is written.
const TBoletoTitulo &primeiroTitulo(const ContextoRegistro &c) { return c.remessa->Titulos[0]; }

[[noreturn]] void naoPertence(const QString &banco, const QString &nome)
{
    throw EBoleto(QStringLiteral("Titulo não pertence ao banco %1 - %2").arg(banco, nome));
}

} // namespace

namespace cnab400 {

using C = CampoRegistro;

// Positions count from 1 and each field starts where the one before it ends: the 11 characters of
// "01REMESSA01" fill 1 to 11, so the service starts at 12, and 294 blanks from 101 lead to the
// number at 395. That number is a constant because the header is the first line. NomeBanco is
// captured by value since the layout outlives this call.
LayoutRegistro CabecalhoRemessa(const QString &Banco, const QString &NomeBanco)
{
    return {Banco,
            QStringLiteral("CNAB400 remessa header"),
            400,
            {C::Constante(QStringLiteral("Identificação"), 1, QStringLiteral("01REMESSA01")),
             C::Texto(QStringLiteral("Serviço"), 12, 15, [](const ContextoRegistro &) { return QStringLiteral("COBRANCA"); }),
             C::Numero(QStringLiteral("Agência"), 27, 4,
                       [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.ContaBancaria.CodigoAgencia; }),
             C::Constante(QStringLiteral("Complemento"), 31, QStringLiteral("00")),
             C::Numero(QStringLiteral("Conta"), 33, 5,
                       [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.ContaBancaria.NumeroConta; }),
             C::Texto(QStringLiteral("Dígito da conta"), 38, 1,
                      [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.ContaBancaria.DigitoConta; }),
             C::Brancos(39, 8),
             C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30,
                      [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.Nome; }),
             C::Constante(QStringLiteral("Banco"), 77, Banco),
             C::Texto(QStringLiteral("Nome do banco"), 80, 15, [NomeBanco](const ContextoRegistro &) { return NomeBanco; }),
             C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA,
                     [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
             C::Brancos(101, 294),
             C::Constante(QStringLiteral("Sequencial"), 395, QStringLiteral("000001"))}};
}

// One line per title, with its fields read from the title at the moment of writing, so one layout
// serves every title. When a field is moved or widened, its neighbours or the blanks beside it
// have to give way, or the record no longer tiles positions 1 to 400.
LayoutRegistro DetalheRemessa(const QString &Banco)
{
    // The explicit return type keeps this a reference; plain deduction would copy the whole
    // account each time a field asks for it. The field functions below capture the lambda by
    // value, as they are still called after this function has returned.
    const auto conta = [](const ContextoRegistro &c) -> const TBoletoContaBancaria & { return tituloDe(c).Cedente.ContaBancaria; };
    C cep = C::Texto(QStringLiteral("CEP"), 327, 8, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.CEP.texto(); });
    // A postcode shorter than eight characters is filled with zeros, so no blanks end up in a
    // column meant for digits.
    cep.preenchimento = u'0';
    C estado = C::Texto(QStringLiteral("Estado"), 350, 2,
                        [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Estado.texto(); });
    // Aligned to the right, so a value shorter than two characters ends at position 351 instead of
    // starting at 350.
    estado.alinharEsquerda = false;
    return {Banco,
            QStringLiteral("CNAB400 remessa detalhe"),
            400,
            {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
             C::Numero(QStringLiteral("Tipo de inscrição do beneficiário"), 2, 2,
                       [](const ContextoRegistro &c) { return TipoInscricao(tituloDe(c).Cedente.TipoInscricao); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14,
                       [](const ContextoRegistro &c) { return tituloDe(c).Cedente.NumeroCPFCGC; }),
             C::Numero(QStringLiteral("Agência"), 18, 4, [conta](const ContextoRegistro &c) { return conta(c).CodigoAgencia; }),
             C::Constante(QStringLiteral("Complemento"), 22, QStringLiteral("00")),
             C::Numero(QStringLiteral("Conta"), 24, 5, [conta](const ContextoRegistro &c) { return conta(c).NumeroConta; }),
             C::Texto(QStringLiteral("Dígito da conta"), 29, 1, [conta](const ContextoRegistro &c) { return conta(c).DigitoConta; }),
             C::Brancos(30, 8),
             C::Texto(QStringLiteral("Seu número"), 38, 25, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
             NossoNumero(QStringLiteral("Nosso número"), 63, 8),
             C::Zeros(71, 13),
             C::Numero(QStringLiteral("Carteira"), 84, 3, [](const ContextoRegistro &c) { return tituloDe(c).Carteira; }),
             C::Brancos(87, 21),
             C::Constante(QStringLiteral("Código da carteira"), 108, QStringLiteral("I")),
             C::Numero(QStringLiteral("Ocorrência"), 109, 2, [](const ContextoRegistro &c) { return CodigoMovimento(tituloDe(c)); }),
             C::Texto(QStringLiteral("Número do documento"), 111, 10,
                      [](const ContextoRegistro &c) { return tituloDe(c).NumeroDocumento; }),
             C::Data(QStringLiteral("Vencimento"), 121, 6, FormatoData::DDMMAA,
                     [](const ContextoRegistro &c) { return tituloDe(c).DataVencimento; }),
             C::Valor(QStringLiteral("Valor do título"), 127, 13,
                      [](const ContextoRegistro &c) { return tituloDe(c).ValorDocumento; }),
             C::Constante(QStringLiteral("Banco cobrador"), 140, Banco),
             C::Zeros(143, 5),
             C::Numero(QStringLiteral("Espécie"), 148, 2,
                       [](const ContextoRegistro &c) { return CodigoEspecie(tituloDe(c).EspecieDocumento); }),
             C::Texto(QStringLiteral("Aceite"), 150, 1,
                      [](const ContextoRegistro &c) {
                          // Only adSim gives "A"; whatever else the title holds is written as "N".
                          return tituloDe(c).AceiteDocumento == adSim ? QStringLiteral("A") : QStringLiteral("N");
                      }),
             C::Data(QStringLiteral("Data de emissão"), 151, 6, FormatoData::DDMMAA,
                     [](const ContextoRegistro &c) { return tituloDe(c).DataDocumento; }),
             C::Constante(QStringLiteral("Instrução 1"), 157, QStringLiteral("00")),
             C::Constante(QStringLiteral("Instrução 2"), 159, QStringLiteral("00")),
             // The title carries interest as a percentage a day; the field
             // holds the amount a day.
             C::Valor(QStringLiteral("Juros por dia"), 161, 13,
                      [](const ContextoRegistro &c) {
                          // Example: with ValorDocumento 1000,00 and ValorMoraJuros 0,1 the field
                          // carries 1,00 a day.
                          const TBoletoTitulo &t = tituloDe(c);
                          return ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros);
                      }),
             C::Data(QStringLiteral("Data do desconto"), 174, 6, FormatoData::DDMMAA,
                     [](const ContextoRegistro &c) { return tituloDe(c).DataDesconto; }),
             C::Valor(QStringLiteral("Valor do desconto"), 180, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorDesconto; }),
             C::Valor(QStringLiteral("Valor do IOF"), 193, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorIOF; }),
             C::Valor(QStringLiteral("Valor do abatimento"), 206, 13,
                      [](const ContextoRegistro &c) { return tituloDe(c).ValorAbatimento; }),
             C::Numero(QStringLiteral("Tipo de inscrição do pagador"), 219, 2,
                       [](const ContextoRegistro &c) { return TipoInscricao(tituloDe(c).Sacado.TipoInscricao); }),
             C::Numero(QStringLiteral("CPF/CNPJ do pagador"), 221, 14,
                       [](const ContextoRegistro &c) { return tituloDe(c).Sacado.NumeroCPFCGC; }),
             C::Texto(QStringLiteral("Nome do pagador"), 235, 30, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Nome; }),
             C::Brancos(265, 10),
             C::Texto(QStringLiteral("Endereço do pagador"), 275, 40,
                      [](const ContextoRegistro &c) {
                          // The three parts share one 40-column field, joined by single blanks
                          // that are added even when a part is empty: "Rua A", "10" and no
                          // complement give "Rua A 10 " with a blank at the end.
                          const TBoletoEndereco &e = tituloDe(c).Sacado.Endereco;
                          return e.Rua + u' ' + e.Numero + u' ' + e.Complemento;
                      }),
             C::Texto(QStringLiteral("Bairro"), 315, 12, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Bairro; }),
             cep,
             C::Texto(QStringLiteral("Cidade"), 335, 15, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Cidade; }),
             estado,
             C::Brancos(352, 34),
             C::Constante(QStringLiteral("Data de multa"), 386, QStringLiteral("000000")),
             C::Constante(QStringLiteral("Dias de protesto"), 392, QStringLiteral("00")),
             C::Brancos(394, 1),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
}

// Uses only the running number, as no title is set in the context at this point. The 393 blanks
// from position 2 reach exactly to the number at 395.
LayoutRegistro TrailerRemessa(const QString &Banco)
{
    return {Banco,
            QStringLiteral("CNAB400 remessa trailer"),
            400,
            {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("9")), C::Brancos(2, 393),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
}

// A field without lendo has no reader, so this layout stores nothing from it. LerRetorno takes the
// beneficiary's name and checks the bank code straight from the raw line instead. The file date
// carries no time of day and is stored as midnight.
LayoutRegistro CabecalhoRetorno(const QString &Banco)
{
    return {Banco,
            QStringLiteral("CNAB400 retorno header"),
            400,
            {C::Constante(QStringLiteral("Identificação"), 1, QStringLiteral("02RETORNO01COBRANCA")),
             C::Brancos(20, 27),
             C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30),
             C::Texto(QStringLiteral("Banco"), 77, 3),
             C::Brancos(80, 15),
             C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA)
                 .lendo([](ContextoLeitura &c, const ValorCampo &v) { c.remessa->DataArquivo = QDateTime(DataDe(v), QTime(0, 0)); }),
             C::Brancos(101, 8),
             C::Inteiro(QStringLiteral("Número do arquivo"), 109, 5)
                 .lendo([](ContextoLeitura &c, const ValorCampo &v) { c.remessa->NumeroArquivo = int(InteiroDe(v)); }),
             C::Brancos(114, 281),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6)}};
}

// Each lendo function writes its field into the title being read. The occurrence and the refusal
// motives have none: LerRetorno cuts them from the raw line, because they need checking and a
// description as well. After reading, ValorMoraJuros holds an amount of money, not the daily
// percentage that DetalheRemessa starts from.
LayoutRegistro DetalheRetorno(const QString &Banco)
{
    using L = ContextoLeitura;
    using V = ValorCampo;
    return {
        Banco,
        QStringLiteral("CNAB400 retorno detalhe"),
        400,
        {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
         C::Texto(QStringLiteral("Tipo de inscrição do beneficiário"), 2, 2)
             .lendo([](L &c, const V &v) { c.titulo->Cedente.TipoInscricao = TipoInscricaoLido(TextoDe(v)); }),
         C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14)
             .lendo([](L &c, const V &v) { c.titulo->Cedente.NumeroCPFCGC = TextoDe(v); }),
         C::Numero(QStringLiteral("Agência"), 18, 4)
             .lendo([](L &c, const V &v) { c.titulo->Cedente.ContaBancaria.CodigoAgencia = TextoDe(v); }),
         C::Brancos(22, 2),
         C::Numero(QStringLiteral("Conta"), 24, 5).lendo([](L &c, const V &v) {
             // The account also stands in for the beneficiary code, since the record has no
             // separate field for it. FormatarBoleto prints CodigoCedente while the barcode uses
             // NumeroConta, so filling both from one field keeps the two in step for a title that
             // was read back.
             c.titulo->Cedente.ContaBancaria.NumeroConta = TextoDe(v);
             c.titulo->Cedente.CodigoCedente = TextoDe(v);
         }),
         C::Texto(QStringLiteral("Dígito da conta"), 29, 1).lendo([](L &c, const V &v) {
             // Goes with the pair above: the printed beneficiary code takes its digit from
             // DigitoCodigoCedente.
             c.titulo->Cedente.ContaBancaria.DigitoConta = TextoDe(v);
             c.titulo->Cedente.DigitoCodigoCedente = TextoDe(v);
         }),
         C::Brancos(30, 8),
         C::Texto(QStringLiteral("Seu número"), 38, 25).lendo([](L &c, const V &v) { c.titulo->SeuNumero = TextoDe(v); }),
         C::Numero(QStringLiteral("Nosso número"), 63, 8).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
         C::Brancos(71, 37),
         C::Texto(QStringLiteral("Carteira"), 108, 1).lendo([](L &c, const V &v) { c.titulo->Carteira = TextoDe(v); }),
         C::Texto(QStringLiteral("Ocorrência"), 109, 2),
         C::Data(QStringLiteral("Data da ocorrência"), 111, 6, FormatoData::DDMMAA)
             .lendo([](L &c, const V &v) { c.titulo->DataOcorrencia = DataDe(v); }),
         C::Brancos(117, 30),
         C::Data(QStringLiteral("Vencimento"), 147, 6, FormatoData::DDMMAA)
             .lendo([](L &c, const V &v) { c.titulo->DataVencimento = DataDe(v); }),
         C::Valor(QStringLiteral("Valor do título"), 153, 13).lendo([](L &c, const V &v) { c.titulo->ValorDocumento = ValorDe(v); }),
         C::Brancos(166, 8),
         C::Inteiro(QStringLiteral("Espécie"), 174, 2)
             .lendo([](L &c, const V &v) { c.titulo->EspecieDocumento = EspecieRetorno(int(InteiroDe(v))); }),
         C::Valor(QStringLiteral("Despesa de cobrança"), 176, 13)
             .lendo([](L &c, const V &v) { c.titulo->ValorDespesaCobranca = ValorDe(v); }),
         C::Brancos(189, 26),
         C::Valor(QStringLiteral("Valor do IOF"), 215, 13).lendo([](L &c, const V &v) { c.titulo->ValorIOF = ValorDe(v); }),
         C::Valor(QStringLiteral("Valor do abatimento"), 228, 13).lendo([](L &c, const V &v) { c.titulo->ValorAbatimento = ValorDe(v); }),
         C::Valor(QStringLiteral("Valor do desconto"), 241, 13).lendo([](L &c, const V &v) { c.titulo->ValorDesconto = ValorDe(v); }),
         C::Brancos(254, 13),
         C::Valor(QStringLiteral("Juros de mora"), 267, 13).lendo([](L &c, const V &v) { c.titulo->ValorMoraJuros = ValorDe(v); }),
         C::Valor(QStringLiteral("Outros créditos"), 280, 13)
             .lendo([](L &c, const V &v) { c.titulo->ValorOutrosCreditos = ValorDe(v); }),
         C::Brancos(293, 3),
         C::Data(QStringLiteral("Data do crédito"), 296, 6, FormatoData::DDMMAA)
             .lendo([](L &c, const V &v) { c.titulo->DataCredito = DataDe(v); }),
         C::Brancos(302, 23),
         C::Texto(QStringLiteral("Nome do pagador"), 325, 30).lendo([](L &c, const V &v) {
             // This layout has no field for the payer's kind of registration, so it is set to
             // tiOutro and nothing left in the title can pass for a value that was read.
             c.titulo->Sacado.Nome = TextoDe(v);
             c.titulo->Sacado.TipoInscricao = tiOutro;
         }),
         C::Brancos(355, 23),
         C::Texto(QStringLiteral("Motivos de rejeição"), 378, 8),
         C::Brancos(386, 9),
         C::Inteiro(QStringLiteral("Sequencial"), 395, 6)}};
}

// Accepts only the occurrences that have a remittance code here; any other, return occurrences
// included, raises EBoleto with both numbers of the title. It runs from a field function of
// DetalheRemessa, so the refusal comes while the file is being built, after earlier lines have
// been added.
QString CodigoMovimento(const TBoletoTitulo &Titulo)
{
    switch (Titulo.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("18");
    case toRemessaDispensarJuros: return QStringLiteral("47");
    default: break;
    }
    throw EBoleto(QStringLiteral("Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2")
                      .arg(Titulo.NossoNumero, Titulo.SeuNumero));
}

// Several species share a code, so the way back through EspecieRetorno does not always give the
// same species: edDuplicataMercantialIndicacao goes out as "01" and code 1 comes back as
// edDuplicataMercantil.
QString CodigoEspecie(TEspecieDocumento Especie)
{
    switch (Especie) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao: return QStringLiteral("01");
    case edNotaPromissoria:
    case edNotaPromissoriaRural: return QStringLiteral("02");
    case edNotaSeguro: return QStringLiteral("03");
    case edMensalidadeEscolar: return QStringLiteral("04");
    case edRecibo: return QStringLiteral("05");
    case edContrato: return QStringLiteral("06");
    case edCosseguros: return QStringLiteral("07");
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: return QStringLiteral("08");
    case edLetraCambio: return QStringLiteral("09");
    case edNotaDebito: return QStringLiteral("13");
    default: break;
    }
    // A species without a code of its own does not stop the file; it goes out as "99", which
    // EspecieRetorno reads as edOutros.
    return QStringLiteral("99");
}

// Sorts the bank's codes into the program's occurrence types and never fails: a code not named
// here becomes toRetornoOutrasOcorrencias. That includes codes that do have a description, such as
// 10, 15 and 47, so for those the original code and its text tell more than the type.
TTipoOcorrencia TipoOcorrenciaRetorno(int Codigo)
{
    switch (Codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6:
    case 8: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 16:
    case 17: return toRetornoComandoRecusado;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 32: return toRetornoProtestado;
    case 34:
    case 45: return toRetornoDespesasProtesto;
    case 35:
    case 46: return toRetornoDespesasSustacaoProtesto;
    default: break;
    }
    // The charges are mostly runs of codes, hence ranges. The gaps matter: 34, 35, 45 and 46 were
    // already answered above as protest expenses, and 31, 47, 49 and 50 fall through to the
    // general type.
    if ((Codigo >= 26 && Codigo <= 30) || Codigo == 33 || (Codigo >= 36 && Codigo <= 44) || Codigo == 48
        || (Codigo >= 51 && Codigo <= 56))
        return toRetornoDebitoTarifas;
    return toRetornoOutrasOcorrencias;
}

// Reads the codes that CodigoEspecie writes. Where two species share a code, the one returned here
// is the plain one, not the "Indicacao" or "Rural" variant. Unknown codes, zero among them, give
// edOutros without an error.
TEspecieDocumento EspecieRetorno(int Codigo)
{
    switch (Codigo) {
    case 1: return edDuplicataMercantil;
    case 2: return edNotaPromissoria;
    case 3: return edNotaSeguro;
    case 4: return edMensalidadeEscolar;
    case 5: return edRecibo;
    case 6: return edContrato;
    case 7: return edCosseguros;
    case 8: return edDuplicataServico;
    case 9: return edLetraCambio;
    case 13: return edNotaDebito;
    default: break;
    }
    return edOutros;
}


// Base comes by value, so the caller's layout stays as it was and can serve as the start for
// several variants. The bank code is copied out first and passed on unchanged, so the variant
// belongs to the same bank.
LayoutRegistro ComCampos(LayoutRegistro Base, const QList<CampoRegistro> &Novos)
{
    const QString banco = Base.banco;
    return LayoutComCampos(Base, banco, Novos);
}

// Leading zeros are dropped before the number reaches the field, so a number stored wider than its
// column can still fit: "000012345678" has 12 characters but becomes "12345678", which fills 8
// positions. The field itself is an integer one of the width given by the caller.
CampoRegistro NossoNumero(const QString &Nome, int Posicao, int Tamanho)
{
    return C::Inteiro(Nome, Posicao, Tamanho, [](const ContextoRegistro &c) {
        QString numero = tituloDe(c).NossoNumero.trimmed();
        qsizetype zeros = 0;
        // Stops before the last character, so "00000000" keeps one zero. For an empty number the
        // size is signed and the bound is -1, so the loop does not run.
        while (zeros < numero.size() - 1 && numero.at(zeros) == u'0')
            ++zeros;
        numero.remove(0, zeros);
        // Reached as empty only when the title has no number or just blanks; the field then gets a
        // zero.
        return numero.isEmpty() ? QStringLiteral("0") : numero;
    });
}

// Strict reading of a code cut from a return line: blanks around the digits are accepted, so " 6"
// gives 6, but a blank or non-numeric text raises EBoleto with file, line and field. Without the
// check a blank would quietly turn into 0. toInt also answers 0 for a number too big for int; the
// callers here pass two characters, so that does not arise.
int CodigoNumerico(const ContextoLeitura &Contexto, const QString &Campo, const QString &Texto)
{
    const QString t = Texto.trimmed();
    if (t.isEmpty() || !SoDigitos(t))
        throw EBoleto(MensagemErroLinha(Contexto.arquivo, Contexto.linha, Campo, QStringLiteral("\"%1\" não é um número").arg(Texto)));
    return t.toInt();
}

// Returns the exception and does not raise it, so the caller has to write throw in front. Motivo
// follows the field name in the sentence and should read as its continuation. The five texts go in
// through a single arg call, so a percent sign in a title's number is not taken for a placeholder.
EBoleto RecusaDeCampo(const TBoletoTitulo &Titulo, const QString &Banco, const QString &Layout, const QString &Campo,
                      const QString &Motivo)
{
    return EBoleto(QStringLiteral("O título %1 não pode ser gravado no arquivo do banco %2 (layout %3): o campo \"%4\" %5")
                       .arg(Titulo.NossoNumero, Banco, Layout, Campo, Motivo));
}

// For banks whose titles all use one detail layout: it wraps that layout in a function that
// ignores the title and passes on to the general writer. The return type has to be spelled out,
// since otherwise the lambda would hand back a copy of the layout. Capturing Detalhe by reference
// is enough because the function is used only during this call.
void GravarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo, const QString &Banco, const QString &NomeBanco,
                   const LayoutRegistro &Cabecalho, const LayoutRegistro &Detalhe, const LayoutRegistro &Trailer,
                   const RegistrosDoTitulo &Depois, const QStringList &OutrosBancos)
{
    GravarRemessa(
        Remessa, Arquivo, Banco, NomeBanco, Cabecalho, [&Detalhe](const TBoletoTitulo &) -> const LayoutRegistro & { return Detalhe; },
        Trailer, Depois, OutrosBancos);
}

// Writes header, then for each title its detail and any further records, then the trailer. With
// two titles that have one further record each, the numbers run 1 for the header, 2 and 3, 4 and
// 5, and 6 for the trailer. A title refused halfway raises EBoleto while Arquivo still holds the
// lines written so far, so after an exception its content is no complete file.
void GravarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo, const QString &Banco, const QString &NomeBanco,
                   const LayoutRegistro &Cabecalho, const DetalheDoTitulo &Detalhe, const LayoutRegistro &Trailer,
                   const RegistrosDoTitulo &Depois, const QStringList &OutrosBancos)
{
    Arquivo.clear();
    ContextoRegistro c;
    c.remessa = &Remessa;
    // Must stay in step with the constant 000001 in the header layout, which does not read this
    // counter.
    c.sequencial = 1;
    // No title has been set in the context yet, so header fields must go through remessa, as
    // primeiroTitulo does.
    Arquivo.append(EscreverRegistro(Cabecalho, c));
    for (int i = 0; i < Remessa.Titulos.Count(); ++i) {
        c.titulo = &Remessa.Titulos[i];
        // The code is brought to its formatted text first, as Banco and OutrosBancos hold texts
        // such as "000". Each title is checked just before its own line is written, and
        // OutrosBancos names the other banks whose titles may go in the same file.
        const QString banco = CodigoBancoFormatado(c.titulo->Cedente.ContaBancaria.Banco.Codigo());
        if (banco != Banco && !OutrosBancos.contains(banco))
            naoPertence(Banco, NomeBanco);
        // Raised before each record, never after, so the counter always holds the number of the
        // last line written and the trailer simply takes the next one.
        ++c.sequencial;
        Arquivo.append(EscreverRegistro(Detalhe(*c.titulo), c));
        if (Depois) {
            // The layouts are borrowed, not owned: each pointer must be non-null and stay valid
            // until its line is written. They see the same title as the detail record but have
            // their own number.
            for (const LayoutRegistro *registro : Depois(*c.titulo)) {
                ++c.sequencial;
                Arquivo.append(EscreverRegistro(*registro, c));
            }
        }
    }
    // Leaves no title behind for the trailer, so a trailer field cannot silently pick up data of
    // the last one.
    c.titulo = nullptr;
    ++c.sequencial;
    Arquivo.append(EscreverRegistro(Trailer, c));
}

// The switch has no default, so a compiler that warns about unhandled enum values will point here
// when the enum grows. Until then a new value would go out as "03", like tiOutro.
QString TipoInscricao(TTipoInscricao Tipo)
{
    switch (Tipo) {
    case tiPessoaFisica: return QStringLiteral("01");
    case tiPessoaJuridica: return QStringLiteral("02");
    case tiOutro: break;
    }
    return QStringLiteral("03");
}

// Compares text and not numbers, so only exactly "01" and "02" count; "1", blanks or "03" all give
// tiOutro and never an error.
TTipoInscricao TipoInscricaoLido(const QString &Codigo)
{
    if (Codigo == QLatin1String("01"))
        return tiPessoaFisica;
    if (Codigo == QLatin1String("02"))
        return tiPessoaJuridica;
    return tiOutro;
}

// Checks a return's first line and reads nothing from it, for a bank that goes through the lines
// in its own way. Titles are cleared before any check, so a refused file leaves an empty list and
// not the titles of an earlier one. NaoRetorno is added directly to the file name and so has to
// bring its own leading blank.
void ConferirRetorno400(TBoletoRemessa &Retorno, const QStringList &Arquivo, const QString &Banco, const QString &NomeBanco,
                        const QString &NaoRetorno)
{
    Retorno.Titulos.Clear();
    if (Arquivo.isEmpty())
        throw EBoleto(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const QString &cabecalho = Arquivo.first();
    // The length comes first, so LayoutArquivo tells the caller what was found even though an
    // exception follows. An empty file leaves LayoutArquivo as it was.
    if (cabecalho.size() != 400) {
        Retorno.LayoutArquivo = laOutro;
        throw EBoleto(QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes").arg(cabecalho.size()));
    }
    Retorno.LayoutArquivo = laCNAB400;
    if (!cabecalho.startsWith(QLatin1String("02RETORNO01COBRANCA")))
        throw EBoleto(Retorno.NomeArquivo + NaoRetorno);
    // mid counts from 0, so 76 is position 77 of the header layout, where the three digits of the
    // bank code stand.
    if (cabecalho.mid(76, 3) != Banco)
        throw EBoleto(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2").arg(Banco, NomeBanco));
}

// Returns normally only for a first line of 400 characters. A line of 240 is recognised and marked
// laCNAB240 but still refused, with a message that names the layout instead of a mere wrong
// length. The later lines are not measured here.
void ConferirTamanhoRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo, const QString &Banco)
{
    Retorno.Titulos.Clear();
    if (Arquivo.isEmpty())
        throw EBoleto(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const qsizetype tamanho = Arquivo.first().size();
    if (tamanho == 240) {
        Retorno.LayoutArquivo = laCNAB240;
        throw EBoleto(QStringLiteral("A leitura de arquivo retorno no layout CNAB240 para o banco %1 não está disponível").arg(Banco));
    }
    if (tamanho != 400) {
        Retorno.LayoutArquivo = laOutro;
        throw EBoleto(QStringLiteral("Tamanho de registro inválido: %1").arg(tamanho));
    }
    Retorno.LayoutArquivo = laCNAB400;
}

// Checks the header, reads it, then turns each detail line into a title. Unlike ConferirRetorno400
// it looks at the identification before the length, so a short line that is no return at all is
// reported as such and LayoutArquivo is left alone. Completar is optional and lets a bank adjust
// each title from the raw line.
void LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo, const QString &Banco, const QString &NomeBanco,
                const LayoutRegistro &Cabecalho, const LayoutRegistro &Detalhe, const CompletarTitulo &Completar)
{
    Retorno.Titulos.Clear();
    if (Arquivo.isEmpty())
        throw EBoleto(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const QString &cabecalho = Arquivo.first();
    if (!cabecalho.startsWith(QLatin1String("02RETORNO01COBRANCA")))
        throw EBoleto(Retorno.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança"));
    if (cabecalho.size() != 400) {
        Retorno.LayoutArquivo = laOutro;
        throw EBoleto(QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes").arg(cabecalho.size()));
    }
    Retorno.LayoutArquivo = laCNAB400;
    if (cabecalho.mid(76, 3) != Banco)
        throw EBoleto(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2").arg(Banco, NomeBanco));

    // The reading context takes a title even for the header. The header fields store into the
    // remittance only, so this one is just a target to point at and is dropped at the end.
    TBoletoTitulo vazio;
    ContextoLeitura leitura{Retorno.NomeArquivo, 1, &Retorno, &vazio};
    LerRegistro(Cabecalho, cabecalho, leitura);
    // Positions 47 to 76 of the header. The detail lines do not carry the beneficiary's name, so
    // it is kept here and copied into each title.
    const QString nomeCedente = cabecalho.mid(46, 30).trimmed();

    // Adds to each title what the field functions of the detail layout do not store. The captures
    // are references to locals, which is fine as long as the function is used only during this
    // call.
    LerDetalhesCNAB400(Retorno, Arquivo, Detalhe, [&](ContextoLeitura &c, const QString &linha) {
        TBoletoTitulo &t = *c.titulo;
        t.Cedente.Nome = nomeCedente;
        t.Cedente.ContaBancaria.Banco.setCodigo(Banco);
        // Positions 109 and 110. The text is kept as it stands in the file beside the type derived
        // from it, because several codes end up as the same type.
        t.OcorrenciaOriginal = linha.mid(108, 2);
        t.DescricaoOcorrenciaOriginal = TBoletoBanco000::VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        // The description lookup above just answers with an empty text for a code that is no
        // number; this line is the one that rejects it, naming file, line and field.
        t.TipoOcorrencia = TipoOcorrenciaRetorno(CodigoNumerico(c, QStringLiteral("Ocorrência"), t.OcorrenciaOriginal));
        // Eight characters from position 378, read as four motives of two digits. Blank pairs are
        // unused places and skipped, and they may stand between used ones: "03  05  " holds 03 and
        // 05. The numbers are thrown away, as the loop is there only to raise EBoleto for a pair
        // such as "A3".
        const QString motivos = linha.mid(377, 8);
        for (int i = 0; i < 8; i += 2) {
            if (motivos.mid(i, 2) != QLatin1String("  "))
                CodigoNumerico(c, QStringLiteral("Motivos de rejeição"), motivos.mid(i, 2));
        }
        // Kept with its blanks, since trimming at the front would shift the pairs that the
        // description below cuts by position.
        t.MotivoRejeicaoComando = motivos;
        t.DescricaoMotivoRejeicaoComando = TBoletoBanco000::VerificaMotivoRejeicaoComando(motivos);
        // Runs last, so a bank's own function finds occurrence, type and motives already set and
        // may replace them.
        if (Completar)
            Completar(c, linha);
    });
}

// A Completar function: when the credit date is blank, the date of the occurrence takes its place.
// Only blanks count, so "000000" is left as it was read.
void CreditoNaOcorrencia(ContextoLeitura &Contexto, const QString &Linha)
{
    if (Linha.mid(295, 6).trimmed().isEmpty()) {
        const QString d = Linha.mid(110, 6);
        // Day, month and two-digit year, always in the 2000s: "150324" gives 15 March 2024 and a
        // year of "99" gives 2099. If the occurrence date is blank too, the parts convert to 0 and
        // the result is an invalid QDate, not an error.
        Contexto.titulo->DataCredito = QDate(2000 + d.mid(4, 2).toInt(), d.mid(2, 2).toInt(), d.left(2).toInt());
    }
}

} // namespace cnab400

namespace {

// The whole set of bank 000, built together from the shared layouts. The members are initialised
// from functions that depend only on their arguments, so their order here is free.
struct Layouts000
{
    LayoutRegistro cabecalho = cnab400::CabecalhoRemessa(codigo000(), QString());
    LayoutRegistro detalhe = cnab400::DetalheRemessa(codigo000());
    LayoutRegistro trailer = cnab400::TrailerRemessa(codigo000());
    LayoutRegistro cabecalhoRetorno = cnab400::CabecalhoRetorno(codigo000());
    LayoutRegistro detalheRetorno = cnab400::DetalheRetorno(codigo000());
};

const Layouts000 &layouts()
{
    // Built once, on the first call, and kept until the program ends. Initialisation of a local
    // static is thread-safe and the object is const, so the references and pointers handed out may
    // be held for as long as the program runs.
    static const Layouts000 l;
    return l;
}

} // namespace

// Announces the seven operations implemented below. When one is added or taken away, this set has
// to change with it, or what the class announces no longer matches what it does.
OperacoesBanco TBoletoBanco000::Operacoes() const
{
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
}

QString TBoletoBanco000::GetNomeBanco() const
{
    return QString();
}

quint8 TBoletoBanco000::GetImagem() const
{
    return 0;
}

// The digit covers branch, account, wallet and number in that order, 20 digits with the widths
// above. GetCampoLivreCodigoBarra computes the same digit by itself from the same order, so a
// change in one has to be made in the other.
QString TBoletoBanco000::CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const
{
    return Modulo10(agencia4(Titulo) + conta5(Titulo) + carteira3(Titulo) + numero8(Titulo));
}

// Wallet 109, number 42, branch 1234 and account 56789 give 109, 00000042, a digit, 1234, 56789, a
// digit and 000. With one digit from each Modulo10 call that is 3+8+1+4+5+1+3 = 25, the length of
// the free field in a Brazilian bank slip's barcode.
QString TBoletoBanco000::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    const QString agencia = agencia4(Titulo);
    const QString conta = conta5(Titulo);
    const QString carteira = carteira3(Titulo);
    const QString numero = numero8(Titulo);
    // The first digit is computed with branch and account in front, although they are written
    // after it; the second covers branch and account alone. The order inside the calls and the
    // order of output are therefore not interchangeable.
    return carteira + numero + Modulo10(agencia + conta + carteira + numero) + agencia + conta + Modulo10(agencia + conta)
        + QStringLiteral("000");
}

// Fills the four texts for the printed slip and overwrites whatever the caller had in them. The
// beneficiary appears as branch/code-digit, taken from CodigoCedente and not from NumeroConta,
// which the barcode uses; the title must hold both.
void TBoletoBanco000::FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero,
                                     QString &Carteira, QString &EspecieDocumento) const
{
    AgenciaCodigoCedente = agencia4(Titulo) + u'/' + FormatarCampo(Titulo.Cedente.CodigoCedente, 5, false, u'0') + u'-'
        + Titulo.Cedente.DigitoCodigoCedente;
    // Wallet 109 and number 42 print as "109/00000042-" and the digit. The digit is asked of the
    // title and not computed here, so the slip shows the one the title itself gives.
    NossoNumero = carteira3(Titulo) + u'/' + numero8(Titulo) + u'-' + Titulo.GetDigitoNossoNumero();
    Carteira = carteira3(Titulo);
    EspecieDocumento = SiglaEspecieDocumento(Titulo.EspecieDocumento);
}

// Knows only CNAB 400. For another layout it answers false and leaves Arquivo untouched, so here
// false means "not supported", while bad data raises EBoleto.
bool TBoletoBanco000::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    if (Remessa.LayoutArquivo == laCNAB400)
        return GerarRemessaCNAB400(Remessa, Arquivo);
    return false;
}

// The result is always true; a title that cannot be written ends in an exception raised by the
// shared writer.
bool TBoletoBanco000::GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    cnab400::GravarRemessa(Remessa, Arquivo, codigo000(), GetNomeBanco(), layouts().cabecalho, layouts().detalhe,
                           layouts().trailer);
    return true;
}

// The length is checked first so that a 240-column file gets its own message and layout mark; the
// reader behind it would only call it no return or a wrong length. Both steps clear the titles, so
// repeating the checks does no harm.
bool TBoletoBanco000::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    cnab400::ConferirTamanhoRetorno(Retorno, Arquivo, codigo000());
    return LerRetornoCNAB400(Retorno, Arquivo);
}

// Passes CreditoNaOcorrencia as the last step for each title, so one whose line has no credit date
// gets the date of its occurrence.
bool TBoletoBanco000::LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    cnab400::LerRetorno(Retorno, Arquivo, codigo000(), GetNomeBanco(), layouts().cabecalhoRetorno, layouts().detalheRetorno,
                        cnab400::CreditoNaOcorrencia);
    return true;
}

// Looks the code up by number, so "06" and "6" find the same text. Blank, non-numeric and unlisted
// codes, such as 22 or 31, give an empty text and no error; refusing a bad code is left to
// CodigoNumerico in LerRetorno. The table is built on the first call and shared by later ones.
QString TBoletoBanco000::VerificaOcorrenciaOriginal(const QString &Codigo)
{
    static const QHash<int, QString> textos = {
        {2, QStringLiteral("02-ENTRADA CONFIRMADA")},
        {3, QStringLiteral("03-ENTRADA REJEITADA (NOTA 20 - TABELA 1)")},
        {4, QStringLiteral("04-ALTERAÇÃO DE DADOS - NOVA ENTRADA")},
        {5, QStringLiteral("05-ALTERAÇÃO DE DADOS - BAIXA")},
        {6, QStringLiteral("06-LIQUIDAÇÃO NORMAL")},
        {8, QStringLiteral("08-LIQUIDAÇÃO EM CARTÓRIO")},
        {9, QStringLiteral("09-BAIXA SIMPLES")},
        {10, QStringLiteral("10-BAIXA POR TER SIDO LIQUIDADO")},
        {11, QStringLiteral("11-EM SER (SÓ NO RETORNO MENSAL)")},
        {12, QStringLiteral("12-ABATIMENTO CONCEDIDO")},
        {13, QStringLiteral("13-ABATIMENTO CANCELADO")},
        {14, QStringLiteral("14-VENCIMENTO ALTERADO")},
        {15, QStringLiteral("15-BAIXAS REJEITADAS (NOTA 20 - TABELA 4)")},
        {16, QStringLiteral("16-INSTRUÇÕES REJEITADAS (NOTA 20 - TABELA 3)")},
        {17, QStringLiteral("17-ALTERAÇÃO DE DADOS REJEITADOS (NOTA 20 - TABELA 2)")},
        {18, QStringLiteral("18-COBRANÇA CONTRATUAL - ABATIMENTO E BAIXA BLOQUEADOS(NOTA 20 - TABELA 5)")},
        {19, QStringLiteral("19-CONFIRMA RECEBIMENTO DE INSTRUÇÃO DE PROTESTO")},
        {20, QStringLiteral("20-CONFIRMA RECEBIMENTO DE INSTRUÇÃO DE SUSTAÇÃO DE PROTESTO /TARIFA")},
        {21, QStringLiteral("21-CONFIRMA RECEBIMENTO DE INSTRUÇÃO DE NÃO PROTESTAR")},
        {23, QStringLiteral("23-PROTESTO ENVIADO A CARTÓRIO/TARIFA")},
        {24, QStringLiteral("24-INSTRUÇÃO DE PROTESTO REJEITADA / SUSTADA / PENDENTE (NOTA 20 - TABELA 7)")},
        {25, QStringLiteral("25-ALEGAÇÕES DO SACADO (NOTA 20 - TABELA 6)")},
        {26, QStringLiteral("26-TARIFA DE AVISO DE COBRANÇA")},
        {27, QStringLiteral("27-TARIFA DE EXTRATO POSIÇÃO (B40X)")},
        {28, QStringLiteral("28-TARIFA DE RELAÇÃO DAS LIQUIDAÇÕES")},
        {29, QStringLiteral("29-TARIFA DE MANUTENÇÃO DE TÍTULOS VENCIDOS")},
        {30, QStringLiteral("30-DÉBITO MENSAL DE TARIFAS (PARA ENTRADAS E BAIXAS)")},
        {32, QStringLiteral("32-BAIXA POR TER SIDO PROTESTADO")},
        {33, QStringLiteral("33-CUSTAS DE PROTESTO")},
        {34, QStringLiteral("34-CUSTAS DE SUSTAÇÃO")},
        {35, QStringLiteral("35-CUSTAS DE CARTÓRIO DISTRIBUIDOR")},
        {36, QStringLiteral("36-CUSTAS DE EDITAL")},
        {37, QStringLiteral("37-TARIFA DE EMISSÃO DE BLOQUETO/TARIFA DE ENVIO DE DUPLICATA")},
        {38, QStringLiteral("38-TARIFA DE INSTRUÇÃO")},
        {39, QStringLiteral("39-TARIFA DE OCORRÊNCIAS")},
        {40, QStringLiteral("40-TARIFA MENSAL DE EMISSÃO DE BLOQUETO/TARIFA MENSAL DE ENVIO DE DUPLICATA")},
        {41, QStringLiteral("41-DÉBITO MENSAL DE TARIFAS - EXTRATO DE POSIÇÃO (B4EP/B4OX)")},
        {42, QStringLiteral("42-DÉBITO MENSAL DE TARIFAS - OUTRAS INSTRUÇÕES")},
        {43, QStringLiteral("43-DÉBITO MENSAL DE TARIFAS - MANUTENÇÃO DE TÍTULOS VENCIDOS")},
        {44, QStringLiteral("44-DÉBITO MENSAL DE TARIFAS - OUTRAS OCORRÊNCIAS")},
        {45, QStringLiteral("45-DÉBITO MENSAL DE TARIFAS - PROTESTO")},
        {46, QStringLiteral("46-DÉBITO MENSAL DE TARIFAS - SUSTAÇÃO DE PROTESTO")},
        {47, QStringLiteral("47-BAIXA COM TRANSFERÊNCIA PARA DESCONTO")},
        {48, QStringLiteral("48-CUSTAS DE SUSTAÇÃO JUDICIAL")},
        {51, QStringLiteral("51-TARIFA MENSAL REF A ENTRADAS BANCOS CORRESPONDENTES NA CARTEIRA")},
        {52, QStringLiteral("52-TARIFA MENSAL BAIXAS NA CARTEIRA")},
        {53, QStringLiteral("53-TARIFA MENSAL BAIXAS EM BANCOS CORRESPONDENTES NA CARTEIRA")},
        {54, QStringLiteral("54-TARIFA MENSAL  DE LIQUIDAÇÕES NA CARTEIRA")},
        {55, QStringLiteral("55-TARIFA MENSAL DE LIQUIDAÇÕES EM BANCOS CORRESPONDENTES NA CARTEIRA")},
        {56, QStringLiteral("56-CUSTAS DE IRREGULARIDADE")},
        {57, QStringLiteral("57-INSTRUÇÃO CANCELADA(NOTA 20 - TABELA 8)")},
    };
    const QString t = Codigo.trimmed();
    if (t.isEmpty() || !SoDigitos(t))
        return QString();
    return textos.value(t.toInt());
}

// Takes up to four two-digit motives in one string and returns a single text: that of the last
// pair the table knows. "0308" gives the text of 08, while "0301" gives that of 03, because 01 is
// not in the table and does not erase what was found. Without any known pair the result is empty.
QString TBoletoBanco000::VerificaMotivoRejeicaoComando(const QString &Codigo)
{
    static const QHash<int, QString> textos = {
        {3, QStringLiteral("AG. COBRADORA - NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA  PELO CEP OU CEP INVÁLIDO")},
        {4, QStringLiteral("ESTADO - SIGLA DO ESTADO INVÁLIDA")},
        {5, QStringLiteral("DATA VENCIMENTO - PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO")},
        {7, QStringLiteral("VALOR DO TÍTULO - VALOR DO TÍTULO MAIOR QUE 10.000.000,00")},
        {8, QStringLiteral("NOME DO SACADO - NÃO INFORMADO OU DESLOCADO")},
        {9, QStringLiteral("AGÊNCIA/CONTA - AGÊNCIA ENCERRADA")},
        {10, QStringLiteral("LOGRADOURO - NÃO INFORMADO OU DESLOCADO")},
        {11, QStringLiteral("CEP\t- CEP NÃO NUMÉRICO")},
        {12, QStringLiteral("SACADOR / AVALISTA - NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)")},
        {13, QStringLiteral("ESTADO/CEP - CEP INCOMPATÍVEL COM A SIGLA DO ESTADO")},
        {14, QStringLiteral("NOSSO NÚMERO - NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA")},
        {15, QStringLiteral("NOSSO NÚMERO - NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO")},
        {18, QStringLiteral("DATA DE ENTRADA - DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA")},
        {19, QStringLiteral("OCORRÊNCIA - OCORRÊNCIA INVÁLIDA")},
        {21, QStringLiteral("AG. COBRADORA - CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE/ESTADO DA AGÊNCIA DIFERENTE DO ESTADO DO SACADO/AG. COBRADORA NÃO CONSTA NO CADASTRO OU  ENCERRANDO")},
        {22, QStringLiteral("CARTEIRA - CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)")},
        {27, QStringLiteral("CGC INAPTO - CGC DO CEDENTE INAPTO")},
        {29, QStringLiteral("CÓDIGO EMPRESA - CATEGORIA DA CONTA INVÁLIDA")},
        {35, QStringLiteral("VALOR DO IOF - IOF MAIOR QUE 5%")},
        {36, QStringLiteral("QTDADE DE MOEDA - QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO")},
        {37, QStringLiteral("CGC/CPF DO SACADO - NÃO NUMÉRICO OU IGUAL A ZEROS")},
        {42, QStringLiteral("NOSSO NÚMERO - NOSSO NÚMERO FORA DE FAIXA")},
        {52, QStringLiteral("AG. COBRADORA - EMPRESA NÃO ACEITA BANCO CORRESPONDENTE")},
        {53, QStringLiteral("AG. COBRADORA - EMPRESA NÃO ACEITA BANCO CORRESPONDENTE  - COBRANÇA MENSAGEM")},
        {54, QStringLiteral("DATA DE VENCTO - BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS")},
        {55, QStringLiteral("DEP/BCO CORRESP - CEP NÃO PERTENCE A DEPOSITÁRIA INFORMADA")},
        {56, QStringLiteral("DT VENCTO/BCO CORRESP - VENCTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA")},
        {57, QStringLiteral("DATA DE VENCTO - CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCTO INFERIOR A 8 DIAS")},
        {60, QStringLiteral("ABATIMENTO - VALOR DO ABATIMENTO INVÁLIDO")},
        {61, QStringLiteral("JUROS DE MORA - JUROS DE MORA MAIOR QUE O PERMITIDO")},
        {62, QStringLiteral("DESCONTO - VALOR DO DESCONTO MAIOR QUE O VALOR DO TÍTULO")},
        {63, QStringLiteral("IMPORTÂNCIA POR DIA DE DESCONTO - NÃO PERMITIDO")},
        {64, QStringLiteral("EMISSÃO DO TÍTULO - DATA DE EMISSÃO DO TÍTULO INVÁLIDA (VENDOR)")},
        {65, QStringLiteral("TAXA FINANCTO - TAXA INVÁLIDA (VENDOR)")},
        {66, QStringLiteral("DATA DE VENCTO - INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO OU MÁXIMO)")},
        {67, QStringLiteral("VALOR/QTIDADE - VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO")},
        {68, QStringLiteral("CARTEIRA - CARTEIRA INVÁLIDA")},
        {98, QStringLiteral("FLASH INVÁLIDO - REGISTRO MENSAGEM SEM FLASH CADASTRADO OU FLASH INFORMADO DIFERENTE DO CADASTRADO")},
        {99, QStringLiteral("FLASH INVÁLIDO - CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE")},
    };
    // Pads a short code to eight characters and cuts a long one, so the loop always has four full
    // pairs to look at.
    const QString campo = Codigo.leftJustified(8, u' ', true);
    QString texto;
    for (int i = 0; i < 8; i += 2) {
        const QString par = campo.mid(i, 2);
        // Blank or non-numeric pairs are passed over without an error, so this can also be called
        // with a text that LerRetorno has not checked.
        if (par == QLatin1String("  ") || !SoDigitos(par.trimmed()))
            continue;
        const auto it = textos.constFind(par.trimmed().toInt());
        if (it != textos.cend())
            texto = *it;
    }
    return texto;
}

// The pointers lead into the static set, so they stay valid until the program ends and the caller
// must not delete them. They come in file order, remittance first and then return.
QList<const LayoutRegistro *> TBoletoBanco000::Layouts() const
{
    const Layouts000 &l = layouts();
    return {&l.cabecalho, &l.detalhe, &l.trailer, &l.cabecalhoRetorno, &l.detalheRetorno};
}

// Has to run before the bank can be found under its class name. The registry receives a function
// and not an object: each call of it makes a new TBoletoBanco000 owned by the caller, while the
// layouts stay shared among them.
void RegistrarBanco000()
{
    RegistrarClasseBanco(NomeClasseBanco(QStringLiteral("000")), [] { return std::make_unique<TBoletoBanco000>(); });
}
