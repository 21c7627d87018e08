/*
 * Gives the bank its slip data and its CNAB 240 and 400 files, mostly by taking the layouts of
 * banco001 and cnab400 and replacing the fields this bank fills in or reads otherwise.
 * GerarRemessa and LerRetorno hand over to a routine for each format, which passes the finished
 * layouts to the shared writers and readers. Those layouts sit in one static Layouts756, built on
 * first use. DigitoNossoNumero is the one source of the check digit for slip, bar code and segment
 * P, so the three agree. RegistrarBanco756 makes the class available under the name derived from
 * its code.
 */
#include "boleto/bancos/UCob756.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoEspecies.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab240.h"
#include "boleto/bancos/Codigos756.h"
#include "boleto/bancos/UCob000.h"
#include "boleto/bancos/UCob001.h"
#include "platform/core/Digitos.h"
#include "platform/core/Dinheiro.h"

namespace {

using C = CampoRegistro;
using V = ValorCampo;

// A static inside the function is built on first use, so the code is ready even for another static
// that needs it while starting up. The reference stays valid for the rest of the program; nome756
// works the same way.
const QString &codigo756()
{
    static const QString c = QStringLiteral("756");
    return c;
}

const QString &nome756()
{
    static const QString n = QStringLiteral("SICOOB");
    return n;
}

// Pads on the left: "21" in seven places is "0000021", and an empty text becomes all zeros.
QString zeros(const QString &texto, int tamanho) { return FormatarCampo(texto, tamanho, false, u'0'); }

const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// Reads the first title without a check, so the remittance must have one before a header is
// written.
const TBoletoTitulo &primeiroTitulo(const ContextoRegistro &c) { return c.remessa->Titulos[0]; }

// The number without its leading zeros, as a field that refuses what it
// cannot hold takes it.
QString semZerosAEsquerda(const QString &numero)
{
    // Blanks go first, otherwise a leading one would hide the zeros behind it.
    QString n = numero.trimmed();
    // Stops at one character, so "000" becomes "0" and not an empty text; "0012345" becomes
    // "12345".
    while (n.size() > 1 && n.startsWith(u'0'))
        n.remove(0, 1);
    return n.isEmpty() ? QStringLiteral("0") : n;
}

// True only for a date strictly after the due date; the same day, or either date missing, gives
// false. A caller that gets true can count on daysTo being at least 1.
bool depoisDoVencimento(const TBoletoTitulo &t, const QDate &data)
{
    return data.isValid() && t.DataVencimento.isValid() && data > t.DataVencimento;
}

// Makes a one-column flag, "1" when the test holds for the title and "0" otherwise. The test is
// copied into the lambda because the layout outlives this call.
C codigo(const char *nome, int posicao, std::function<bool(const TBoletoTitulo &)> tem)
{
    return C::Numero(QString::fromUtf8(nome), posicao, 1,
                     [tem](const ContextoRegistro &c) { return tem(tituloDe(c)) ? QStringLiteral("1") : QStringLiteral("0"); });
}

// Zero and negative amounts both count as no interest; temMulta treats the fine alike.
bool temJuros(const TBoletoTitulo &t) { return t.ValorMoraJuros > Currency(); }
bool temMulta(const TBoletoTitulo &t) { return t.ValorMulta > Currency(); }
// Decides the protest flag of segment P: a protest date on or before the due date is sent as "0".
bool temProtesto(const TBoletoTitulo &t) { return depoisDoVencimento(t, t.DataProtesto); }
// Serves both the write-off code at 224 and the days at 225, so one is never filled in without the
// other.
bool temBaixa(const TBoletoTitulo &t) { return depoisDoVencimento(t, t.DataBaixa); }

} // namespace

QString banco756::DigitoNossoNumero(const TBoletoTitulo &Titulo)
{
    const TBoletoCedente &cedente = Titulo.Cedente;
    // Always the same order and widths: agency 4, beneficiary code 9, its digit 1 and our-number
    // 7, 21 digits when each part fits. Moving or widening a part shifts the weights and changes
    // the digit.
    const QString numero = zeros(cedente.ContaBancaria.CodigoAgencia, 4) + zeros(cedente.CodigoCedente, 9)
        + zeros(cedente.DigitoCodigoCedente, 1) + zeros(Titulo.NossoNumero, 7);
    // Must come before the sum, since digitValue() gives -1 for a character that is no digit and
    // would spoil the total unnoticed.
    if (!SoDigitos(numero))
        throw EBoleto(QStringLiteral("Banco 756, título %1: agência, código do beneficiário e nosso número \"%2\" não são só dígitos")
                          .arg(Titulo.NossoNumero, numero));
    // The weights go from right to left, 3 for the last digit, then 7, 9, 1 and again 3. Agency 1,
    // code 1 with digit 9 and number 21 give 3 + 14 + 9 + 3 + 7 = 36.
    static const int pesos[] = {3, 7, 9, 1};
    int soma = 0;
    for (qsizetype i = numero.size() - 1, k = 0; i >= 0; --i, ++k)
        soma += numero.at(i).digitValue() * pesos[k % 4];
    // For the sum 36 the remainder is 3 and the digit 8. Remainders 0 and 1 would give 11 and 10,
    // which do not fit one place and become 0.
    const int digito = 11 - soma % 11;
    return QString::number(digito >= 10 ? 0 : digito);
}

OperacoesBanco TBoletoBanco756::Operacoes() const
{
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
}

QString TBoletoBanco756::GetNomeBanco() const
{
    return nome756();
}

quint8 TBoletoBanco756::GetImagem() const
{
    return 22;
}

QString TBoletoBanco756::CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const
{
    return banco756::DigitoNossoNumero(Titulo);
}

QString TBoletoBanco756::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    const QString carteira = Titulo.Carteira.trimmed();
    // Checked before the conversion, which would turn a text that is no number into 0 and so into
    // a wrong bar code.
    if (carteira.isEmpty() || !SoDigitos(carteira))
        throw EBoleto(QStringLiteral("Banco 756, título %1: a carteira \"%2\" não é um número").arg(Titulo.NossoNumero, Titulo.Carteira));
    const TBoletoCedente &cedente = Titulo.Cedente;
    // The parts make up 25 digits: 1 + 4 + 2 + 6 + 1 + 7 + 1 + 3. The conversion drops leading
    // zeros before the first digit is taken, so portfolio "01" gives "1" and not "0". Portfolio 1
    // with agency 1, code 1-9 and number 21 gives 1000101000001900000218001.
    return QString::number(carteira.toLongLong()).left(1) + zeros(cedente.ContaBancaria.CodigoAgencia, 4) + QStringLiteral("01")
        + zeros(cedente.CodigoCedente, 6) + zeros(cedente.DigitoCodigoCedente, 1) + zeros(Titulo.NossoNumero, 7)
        + banco756::DigitoNossoNumero(Titulo) + QStringLiteral("001");
}

void TBoletoBanco756::FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero,
                                     QString &Carteira, QString &EspecieDocumento) const
{
    const TBoletoCedente &cedente = Titulo.Cedente;
    // Here the beneficiary code has seven places, against six in the free field and nine in the
    // check digit. Agency 1 without a digit and code 1 give "0001-00 / 0000001".
    AgenciaCodigoCedente = zeros(cedente.ContaBancaria.CodigoAgencia, 4) + u'-' + zeros(cedente.ContaBancaria.DigitoAgencia, 2)
        + QStringLiteral(" / ") + zeros(cedente.CodigoCedente, 7);
    // Number 21 of the example in DigitoNossoNumero is printed as "0000021-8". DigitoNossoNumero
    // raises EBoleto when a part is not numeric, so Carteira and EspecieDocumento are then left
    // unset.
    NossoNumero = zeros(Titulo.NossoNumero, 7) + u'-' + banco756::DigitoNossoNumero(Titulo);
    Carteira = Titulo.Carteira;
    EspecieDocumento = SiglaEspecieDocumento(Titulo.EspecieDocumento);
}

namespace banco756 {

// The listed fields take the place of banco001's at the same positions, and the other columns keep
// its meaning, so a change there reaches this bank too. The last one runs from 172 to the end of
// the record, 172 + 69 = 241.
LayoutRegistro CabecalhoArquivo240()
{
    return cnab240::NoBanco(banco001::CabecalhoArquivo240(), codigo756(),
                            {C::Brancos(33, 20), C::Constante(QStringLiteral("Uso do banco"), 72, QStringLiteral("0")),
                             C::Texto(QStringLiteral("Nome do banco"), 103, 30, [](const ContextoRegistro &) { return nome756(); }),
                             C::Constante(QStringLiteral("Versão do layout"), 164, QStringLiteral("081")), C::Brancos(172, 69)});
}

// Only the layout version and two stretches left blank differ from banco001's batch header.
LayoutRegistro CabecalhoLote240()
{
    return cnab240::NoBanco(banco001::CabecalhoLote240(), codigo756(),
                            {C::Brancos(12, 2), C::Constante(QStringLiteral("Versão do layout"), 14, QStringLiteral("040")),
                             C::Brancos(34, 20)});
}

LayoutRegistro SegmentoP()
{
    // Write-off days blank-filled, refused when wider than the field.
    C diasBaixa = C::Texto(QStringLiteral("Dias de baixa"), 225, 3, [](const ContextoRegistro &c) -> V {
        // The days are counted from the due date, and temBaixa has already made sure that both
        // dates are valid and in order.
        const TBoletoTitulo &t = tituloDe(c);
        // An empty text, not "0", goes with the code "0" at 224.
        if (!temBaixa(t))
            return QString();
        const qint64 dias = t.DataVencimento.daysTo(t.DataBaixa);
        // 999 days still fit; from 1000 on the title is refused, as a shortened number would write
        // it off far too early.
        if (dias > 999)
            throw cnab400::RecusaDeCampo(t, codigo756(), QStringLiteral("CNAB240 remessa segmento P"), QStringLiteral("Dias de baixa"),
                                         QStringLiteral("não comporta %1 em 3 posições").arg(dias));
        return QString::number(dias);
    });
    // Text fields sit at the left; turning that off puts 30 days as " 30" while keeping the blank
    // fill that a numeric field would not have.
    diasBaixa.alinharEsquerda = false;
    return cnab240::NoBanco(
        banco001::SegmentoP(), codigo756(),
        {// Number and digit without their leading zeros; what is still wider
         // than ten digits would be another title.
         C::Inteiro(QStringLiteral("Nosso número"), 38, 10,
                    [](const ContextoRegistro &c) {
                        // The digit is joined on after the zeros are dropped: "0000021" with digit
                        // 8 gives 218, and the field of ten adds its own zeros again. The digit
                        // itself comes from the number padded to seven, so the trimming does not
                        // alter it.
                        const TBoletoTitulo &t = tituloDe(c);
                        return semZerosAEsquerda(t.NossoNumero) + banco756::DigitoNossoNumero(t);
                    }),
         C::Constante(QStringLiteral("Parcela"), 48, QStringLiteral("01")),
         C::Constante(QStringLiteral("Modalidade"), 50, QStringLiteral("01")),
         C::Constante(QStringLiteral("Tipo de formulário"), 52, QStringLiteral("1")),
         C::Brancos(53, 5),
         C::Constante(QStringLiteral("Cadastramento"), 59, QStringLiteral("0")),
         C::Brancos(60, 1),
         C::Numero(QStringLiteral("Seu número"), 63, 15, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
         codigo("Código de juros", 118, temJuros),
         codigo("Código de protesto", 221, temProtesto),
         codigo("Código de baixa", 224, temBaixa),
         diasBaixa});
}

// Takes banco001's segment as it is, with no field replaced; only the bank passed in differs.
LayoutRegistro SegmentoQ()
{
    return cnab240::NoBanco(banco001::SegmentoQ(), codigo756());
}

// Written out in full and not derived from banco001, so changes to that bank's segments do not
// reach it. Its fields run from 1 to 240 without a gap, and one that grows pushes on those after
// it.
LayoutRegistro SegmentoR()
{
    return {codigo756(),
            QStringLiteral("CNAB240 remessa segmento R"),
            240,
            {C::Constante(QStringLiteral("Banco"), 1, codigo756()),
             C::Constante(QStringLiteral("Lote"), 4, QStringLiteral("0001")),
             C::Constante(QStringLiteral("Tipo de registro"), 8, QStringLiteral("3")),
             C::Inteiro(QStringLiteral("Sequencial no lote"), 9, 5, [](const ContextoRegistro &c) { return qint64(c.sequencial); }),
             C::Constante(QStringLiteral("Segmento"), 14, QStringLiteral("R")),
             C::Brancos(15, 1),
             C::Constante(QStringLiteral("Código de movimento"), 16, QStringLiteral("01")),
             C::Constante(QStringLiteral("Desconto 2"), 18, QStringLiteral("0") + QString(23, u'0')),
             C::Constante(QStringLiteral("Desconto 3"), 42, QStringLiteral("0") + QString(23, u'0')),
             codigo("Código de multa", 66, temMulta),
             C::Data(QStringLiteral("Data da multa"), 67, 8, FormatoData::DDMMAAAA,
                     [](const ContextoRegistro &c) -> V {
                         // The date is sent only with a fine, even if DataMulta is filled in, so
                         // that it agrees with the code at 66.
                         const TBoletoTitulo &t = tituloDe(c);
                         return temMulta(t) ? t.DataMulta : QDate();
                     }),
             // The title carries the fine as a percentage of its value.
             C::Valor(QStringLiteral("Valor da multa"), 75, 15,
                      [](const ContextoRegistro &c) -> V {
                          // The field takes an amount: 2 percent on a title of 500,00 is sent as
                          // 10,00. Without a fine it is zero, whatever the title's value.
                          const TBoletoTitulo &t = tituloDe(c);
                          return temMulta(t) ? ValorDoPercentual(t.ValorDocumento, t.ValorMulta) : Currency();
                      }),
             C::Brancos(90, 110),
             C::Zeros(200, 16),
             C::Brancos(216, 1),
             C::Zeros(217, 12),
             C::Brancos(229, 2),
             C::Zeros(231, 1),
             C::Brancos(232, 9)}};
}

LayoutRegistro TrailerLote240()
{
    return cnab240::NoBanco(banco001::TrailerLote240(), codigo756());
}

// The zeros at 30-35 and the blanks from 36 to 240 replace what banco001 has there; the columns
// before them stay as that bank has them.
LayoutRegistro TrailerArquivo240()
{
    return cnab240::NoBanco(banco001::TrailerArquivo240(), codigo756(),
                            {C::Constante(QStringLiteral("Quantidade de contas"), 30, QStringLiteral("000000")), C::Brancos(36, 205)});
}

} // namespace banco756

namespace {

// A numeric field whose free places are blanks instead of zeros, so agency "12" goes out as "
// 12".
C numeroComBrancos(const QString &nome, int posicao, int tamanho, OrigemCampo origem)
{
    C c = C::Numero(nome, posicao, tamanho, std::move(origem));
    c.preenchimento = u' ';
    return c;
}

LayoutRegistro cabecalhoRemessa400()
{
    // Returns a reference to the account inside the first title; without the stated type each
    // field would copy the whole account.
    const auto conta = [](const ContextoRegistro &c) -> const TBoletoContaBancaria & { return primeiroTitulo(c).Cedente.ContaBancaria; };
    // Replaces 27-46 and 95-394 of the shared header. The blanks stop at 394, as 108 + 287 = 395,
    // and so leave the last six columns to the shared layout.
    return LayoutComCampos(
        cnab400::CabecalhoRemessa(codigo756(), nome756()), codigo756(),
        {numeroComBrancos(QStringLiteral("Agência"), 27, 4, [conta](const ContextoRegistro &c) { return conta(c).CodigoAgencia; }),
         numeroComBrancos(QStringLiteral("Dígito da agência"), 31, 1, [conta](const ContextoRegistro &c) { return conta(c).DigitoAgencia; }),
         C::Texto(QStringLiteral("Código do cedente"), 32, 15, [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.CodigoCedente; }),
         C::Data(QStringLiteral("Data de processamento"), 95, 6, FormatoData::DDMMAA,
                 [](const ContextoRegistro &c) { return primeiroTitulo(c).DataProcessamento; }),
         C::Inteiro(QStringLiteral("Número do arquivo"), 101, 7, [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); }),
         C::Brancos(108, 287)});
}

LayoutRegistro detalheRemessa400()
{
    // The number left-aligned and zero-filled at the right, as the bank reads it.
    C nossoNumero = C::Texto(QStringLiteral("Nosso número"), 63, 16, [](const ContextoRegistro &c) { return tituloDe(c).NossoNumero; });
    // The fill goes to the right of the text: "0000021" becomes "0000021000000000", while "21"
    // would become "2100000000000000", so leading zeros in the title's number matter here.
    nossoNumero.preenchimento = u'0';
    // Columns 22 to 110 are replaced without a gap; from there on only the kind, the payer's name
    // and address and two blank stretches differ. Name and address have 37 columns each, and the
    // blanks after them clear what is left of the shared fields.
    return LayoutComCampos(
        cnab400::DetalheRemessa(codigo756()), codigo756(),
        {C::Numero(QStringLiteral("Dígito da agência"), 22, 1,
                   [](const ContextoRegistro &c) { return tituloDe(c).Cedente.ContaBancaria.DigitoAgencia; }),
         C::Texto(QStringLiteral("Código do cedente"), 23, 15, [](const ContextoRegistro &c) { return tituloDe(c).Cedente.CodigoCedente; }),
         C::Texto(QStringLiteral("Dígito do código do cedente"), 38, 25,
                  [](const ContextoRegistro &c) { return tituloDe(c).Cedente.DigitoCodigoCedente; }),
         nossoNumero,
         C::Brancos(79, 4),
         C::Constante(QStringLiteral("Prefixo do título"), 83, QStringLiteral("AI ")),
         C::Constante(QStringLiteral("Variação da carteira"), 86, QStringLiteral("019")),
         C::Constante(QStringLiteral("Conta caução"), 89, QStringLiteral("0")),
         C::Constante(QStringLiteral("Código do responsável"), 90, QStringLiteral("00000")),
         C::Constante(QStringLiteral("Dígito do responsável"), 95, QStringLiteral("0")),
         C::Constante(QStringLiteral("Borderô"), 96, QStringLiteral("000000")),
         C::Brancos(102, 5),
         C::Texto(QStringLiteral("Carteira"), 107, 2, [](const ContextoRegistro &c) { return tituloDe(c).Carteira; }),
         C::Numero(QStringLiteral("Comando"), 109, 2,
                   [](const ContextoRegistro &c) { return *codigos756::Comandos400().codigo(tituloDe(c).TipoOcorrencia); }),
         C::Numero(QStringLiteral("Espécie"), 148, 2,
                   [](const ContextoRegistro &c) { return *codigos756::Especies400().codigo(tituloDe(c).EspecieDocumento); }),
         C::Texto(QStringLiteral("Nome do pagador"), 235, 37, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Nome; }),
         C::Brancos(272, 3),
         C::Texto(QStringLiteral("Endereço do pagador"), 275, 37,
                  [](const ContextoRegistro &c) {
                      // Both separating blanks are kept when a part is empty, so an address
                      // without a complement ends in a blank.
                      const TBoletoEndereco &e = tituloDe(c).Sacado.Endereco;
                      return e.Rua + u' ' + e.Numero + u' ' + e.Complemento;
                  }),
         C::Brancos(312, 15),
         C::Brancos(352, 43)});
}

// Banco do Brasil's return detail with the positions this bank reads
// otherwise: type "1", own number at 38-62, our-number at 71-78, document
// number at 117-126, collection fee at 189-201.
LayoutRegistro detalheRetorno400()
{
    using L = ContextoLeitura;
    // The Brancos entries take their columns out of the reading, so that nothing is stored from
    // places that mean something else in this bank's file. Positions not listed are still read as
    // banco001 reads them, and a change to its detail has to be checked against this one.
    return LayoutComCampos(
        banco001::DetalheRetorno400(), codigo756(),
        {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
         C::Brancos(23, 15),
         C::Texto(QStringLiteral("Seu número"), 38, 25).lendo([](L &c, const V &v) { c.titulo->SeuNumero = TextoDe(v); }),
         C::Brancos(63, 8),
         C::Numero(QStringLiteral("Nosso número"), 71, 8).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
         C::Brancos(79, 2),
         C::Texto(QStringLiteral("Número do documento"), 117, 10).lendo([](L &c, const V &v) { c.titulo->NumeroDocumento = TextoDe(v); }),
         C::Brancos(182, 7),
         C::Valor(QStringLiteral("Despesa de cobrança"), 189, 13).lendo([](L &c, const V &v) { c.titulo->ValorDespesaCobranca = ValorDe(v); }),
         C::Brancos(202, 13)});
}

// Every layout of the bank in one object, remittance and return, built once. The writers and
// readers get references to these members, so the object must outlive each call, which the static
// in layouts() sees to.
struct Layouts756
{
    LayoutRegistro cabecalho = banco756::CabecalhoArquivo240();
    LayoutRegistro lote = banco756::CabecalhoLote240();
    LayoutRegistro p = banco756::SegmentoP();
    LayoutRegistro q = banco756::SegmentoQ();
    LayoutRegistro r = banco756::SegmentoR();
    LayoutRegistro trailerLote = banco756::TrailerLote240();
    LayoutRegistro trailerArquivo = banco756::TrailerArquivo240();
    // An empty list replaces no field: the return records are read at banco001's positions, under
    // this bank's code.
    LayoutRegistro cabecalhoRetorno = LayoutComCampos(banco001::CabecalhoArquivoRetorno240(), codigo756(), {});
    LayoutRegistro loteRetorno = LayoutComCampos(banco001::CabecalhoLoteRetorno240(), codigo756(), {});
    LayoutRegistro t = LayoutComCampos(banco001::SegmentoT(), codigo756(), {});
    LayoutRegistro u = LayoutComCampos(banco001::SegmentoU(), codigo756(), {});
    LayoutRegistro cabecalho400 = cabecalhoRemessa400();
    LayoutRegistro detalhe400 = detalheRemessa400();
    LayoutRegistro trailer400 = cnab400::TrailerRemessa(codigo756());
    LayoutRegistro cabecalhoRetorno400 = LayoutComCampos(banco001::CabecalhoRetorno400(), codigo756(), {});
    // The :: reaches the function, which the member of the same name hides.
    LayoutRegistro detalheRetorno400 = ::detalheRetorno400();
};

// The first call builds the object and later ones share it; it is const, so generating a file
// cannot alter a layout for the next.
const Layouts756 &layouts()
{
    static const Layouts756 l;
    return l;
}

// Given to GravarLote as the check on a title, with this bank's code and name already filled in.
void conferirBanco(const TBoletoTitulo &t)
{
    cnab240::ConferirBancoDoTitulo(t, codigo756(), nome756());
}

} // namespace

// The layout set in Remessa decides which of the two lambdas runs; they capture this only to call
// the member routines.
bool TBoletoBanco756::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    return banco001::GerarPorLayout(
        Remessa, Arquivo, [this](TBoletoRemessa &r, QStringList &a) { return GerarRemessaCNAB240(r, a); },
        [this](TBoletoRemessa &r, QStringList &a) { return GerarRemessaCNAB400(r, a); });
}

bool TBoletoBanco756::GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    // Emptied before the check on titles, so a refusal does not leave an earlier file's lines in
    // the list.
    Arquivo.clear();
    // Has to come before the layouts are used, as header fields may read the first title.
    if (Remessa.Titulos.Count() == 0)
        throw EBoleto(QStringLiteral("Não há títulos para gerar remessa"));
    const Layouts756 &l = layouts();
    // P, Q and R are given in the order they must have in the file. R is in the list for every
    // title, with or without a fine; without one its code and amount are zero.
    cnab240::GravarLote(Remessa, Arquivo, {l.cabecalho, l.lote, {&l.p, &l.q, &l.r}, l.trailerLote, l.trailerArquivo, conferirBanco});
    return true;
}

bool TBoletoBanco756::GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    const Layouts756 &l = layouts();
    // One detail layout serves all titles, and no further records follow it.
    cnab400::GravarRemessa(Remessa, Arquivo, codigo756(), nome756(), l.cabecalho400, l.detalhe400, l.trailer400);
    return true;
}

// The length of the records chooses the reading, not Retorno.LayoutArquivo, so the caller need not
// know the format beforehand.
bool TBoletoBanco756::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    return LerRetornoPorTamanho(
        Retorno, Arquivo, [this](TBoletoRemessa &r, const QStringList &a) { return LerRetornoCNAB240(r, a); },
        [this](TBoletoRemessa &r, const QStringList &a) { return LerRetornoCNAB400(r, a); });
}

bool TBoletoBanco756::LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    const Layouts756 &l = layouts();
    // Positions 38-46: the number the bank registered, without its digit.
    banco001::LerRetornoCNAB240(Retorno, Arquivo, {codigo756(), nome756(), l.cabecalhoRetorno, l.loteRetorno, l.t, l.u, 38, 9});
    return true;
}

bool TBoletoBanco756::LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    const Layouts756 &l = layouts();
    // The last value is the character that marks a detail line, and it must agree with the
    // constant "1" that detalheRetorno400 puts at column 1.
    banco001::LerRetornoCNAB400(Retorno, Arquivo, {codigo756(), nome756(), l.cabecalhoRetorno400, l.detalheRetorno400, u'1'});
    return true;
}

QString TBoletoBanco756::VerificaOcorrenciaOriginal(const QString &Codigo)
{
    return codigos756::VerificaOcorrenciaOriginal(Codigo);
}

QString TBoletoBanco756::VerificaMotivoRejeicaoComando(const QString &Codigo)
{
    return codigos756::VerificaMotivoRejeicaoComando(Codigo);
}

// The pointers lead into the static object and stay valid until the program ends; the caller does
// not own them. A layout added to Layouts756 has to be added here as well to appear in the list.
QList<const LayoutRegistro *> TBoletoBanco756::Layouts() const
{
    const Layouts756 &l = layouts();
    return {&l.cabecalho, &l.lote, &l.p, &l.q, &l.r, &l.trailerLote, &l.trailerArquivo, &l.cabecalhoRetorno, &l.loteRetorno,
            &l.t, &l.u, &l.cabecalho400, &l.detalhe400, &l.trailer400, &l.cabecalhoRetorno400, &l.detalheRetorno400};
}

void RegistrarBanco756()
{
    // Registers a factory and not an object, so each request gets a new instance owned by whoever
    // asked for it.
    RegistrarClasseBanco(NomeClasseBanco(codigo756()), [] { return std::make_unique<TBoletoBanco756>(); });
}
