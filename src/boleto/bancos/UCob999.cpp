/*
 * Writes Banco do Brasil remittances for titles on a collection account of code 999 by taking bank
 * 001's CNAB 240 and CNAB 400 records and replacing a few fields. The settings that differ come
 * from the title and are checked as digits when a barcode or record asks for them, so a bad one
 * raises EBoleto at that moment. The finished records are built once, on first use, and shared by
 * both writers, by Layouts() and by the banco999 functions. Slip texts start from bank 001's, and
 * returns are read entirely by its reader.
 */
#include "boleto/bancos/UCob999.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab240.h"
#include "boleto/bancos/Codigos756.h"
#include "boleto/bancos/UCob000.h"
#include "boleto/bancos/UCob001.h"
#include "platform/core/Digitos.h"

namespace {

using C = CampoRegistro;
using V = ValorCampo;

// Names the derived records and registers the class; the codes inside the files stay those of bank
// 001.
const QString &codigo999()
{
    static const QString c = QStringLiteral("999");
    return c;
}

const QString &codigo001()
{
    static const QString c = QStringLiteral("001");
    return c;
}

const QString &nome999()
{
    static const QString n = QStringLiteral("BANCO DO BRASIL");
    return n;
}

QString zeros(const QString &texto, int tamanho) { return FormatarCampo(texto, tamanho, false, u'0'); }

// Segment and detail fields read the context's own title, so titulo must be set there.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// Headers describe the whole file, so they take the first title's beneficiary data; the remittance
// must hold at least one title.
const TBoletoTitulo &primeiroTitulo(const ContextoRegistro &c) { return c.remessa->Titulos[0]; }

// A setting of the title's collection account: exactly Tamanho digits
// (separators typed with them set aside).
QString ajuste(const TBoletoTitulo &t, const QString &valor, int tamanho, const char *nome)
{
    // Works on a copy so that the refusal below can quote the setting exactly as typed. With a
    // size of 6, "12.345-6" becomes "123456".
    QString v = valor.trimmed();
    v.remove(u'-');
    v.remove(u'.');
    // The size is compared after the separators are gone, and a short setting is refused rather
    // than zero-filled. A space between digits is not removed and is refused too.
    if (v.size() != tamanho || !SoDigitos(v))
        throw EBoleto(QStringLiteral("Banco 999, título %1: %2 \"%3\" não tem %4 dígitos")
                          .arg(t.NossoNumero, QString::fromUtf8(nome), valor)
                          .arg(tamanho));
    return v;
}

QString convenioCodigoBarra(const TBoletoTitulo &t)
{
    return ajuste(t, t.Cedente.ContaBancaria.Convenio, 7, "o convênio do código de barras");
}

// Feeds the barcode, segment P and the CNAB 400 detail, so the three carry the same prefix.
QString prefixo(const TBoletoTitulo &t)
{
    return ajuste(t, t.CodigoTransmissao, 4, "o prefixo do nosso número");
}

// Only segment P writes the collecting agency; the barcode and CNAB 400 detail do not depend on
// it.
QString agenciaCobradora(const TBoletoTitulo &t)
{
    return ajuste(t, t.CodAgenciaCobradora, 6, "a agência cobradora com seu dígito");
}

// The number in the six digits of the barcode; a wider one is another title.
QString numero6(const TBoletoTitulo &t)
{
    QString n = t.NossoNumero.trimmed();
    // Leading zeros go first so that a number typed wide still fits: "0000001234" becomes "1234",
    // then "001234". The size test keeps the last digit, so "000" ends as "000000".
    while (n.size() > 1 && n.startsWith(u'0'))
        n.remove(0, 1);
    // Seven significant digits raise an error instead of being cut, because a cut number would
    // match some other title.
    if (n.size() > 6 || !SoDigitos(n))
        throw EBoleto(QStringLiteral("Banco 999, título %1: o nosso número não cabe em 6 dígitos").arg(t.NossoNumero));
    return zeros(n, 6);
}

} // namespace

OperacoesBanco TBoletoBanco999::Operacoes() const
{
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
}

QString TBoletoBanco999::GetNomeBanco() const
{
    return nome999();
}

quint8 TBoletoBanco999::GetImagem() const
{
    return 0;
}

QString TBoletoBanco999::CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const
{
    // The agreement enters the digit only for this layout, as 7 + 10 digits; other layouts use the
    // number alone, filled to 11.
    if (Titulo.LayoutNN == lnC7_N10)
        return Modulo11(Titulo.Cedente.ContaBancaria.Convenio + zeros(Titulo.NossoNumero, 10));
    return Modulo11(zeros(Titulo.NossoNumero, 11));
}

QString TBoletoBanco999::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    // The parts add up to the 25 digits of the free field: 6 zeros + 7 agreement + 4 prefix + 6
    // number + 2 for "18".
    return QStringLiteral("000000") + convenioCodigoBarra(Titulo) + prefixo(Titulo) + numero6(Titulo) + QStringLiteral("18");
}

// Banco do Brasil's slip texts but for two shapes of the our-number.
void TBoletoBanco999::FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero,
                                     QString &Carteira, QString &EspecieDocumento) const
{
    // Must run first: it fills all four texts, and the branches below then overwrite only
    // NossoNumero. Other layouts keep bank 001's text.
    TBoletoBanco001().FormatarBoleto(Titulo, AgenciaCodigoCedente, NossoNumero, Carteira, EspecieDocumento);
    const QString &convenio = Titulo.Cedente.ContaBancaria.Convenio;
    // Agreement "1234567" and number "42" give "1234567000042", six digits of number and not the
    // ten used for the check digit.
    if (Titulo.LayoutNN == lnC7_N10)
        NossoNumero = zeros(convenio, 7) + zeros(Titulo.NossoNumero, 6);
    else if (Titulo.LayoutNN == lnC6_N5)
        NossoNumero = zeros(convenio, 6) + zeros(Titulo.NossoNumero, 5) + QStringLiteral(".X");
}

namespace {

// Agreement (left-aligned, blank-filled), beneficiary code and its digit of
// the headers, where bank 001 writes agreement, wallet and account.
QList<C> cedenteCabecalho(int posicaoConvenio, int posicaoCodigo)
{
    // The positions are parameters because the batch header holds the same block one column
    // further on: the agreement starts at 33 in the file header and at 34 in the batch header. The
    // digit directly follows the 12 columns of the code.
    return {C::Texto(QStringLiteral("Convênio"), posicaoConvenio, 20,
                     [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.ContaBancaria.Convenio; }),
            C::Numero(QStringLiteral("Código do beneficiário"), posicaoCodigo, 12,
                      [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.CodigoCedente; }),
            C::Numero(QStringLiteral("Dígito do código do beneficiário"), posicaoCodigo + 12, 1,
                      [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.DigitoCodigoCedente; })};
}

// Bank 001's record, named for this bank (its refusals name 999) and still
// carrying "001".
LayoutRegistro doBancoDoBrasil(const LayoutRegistro &Base, const QList<C> &Trocas)
{
    // An empty Trocas changes no field and only puts the record under this bank's code.
    return LayoutComCampos(Base, codigo999(), Trocas);
}

LayoutRegistro cabecalhoArquivo240()
{
    // The blanks run from 172 to 240, the end of the record.
    return doBancoDoBrasil(banco001::CabecalhoArquivo240(),
                           cedenteCabecalho(33, 59)
                               + QList<C>{C::Constante(QStringLiteral("Versão do layout"), 164, QStringLiteral("030")), C::Brancos(172, 69)});
}

LayoutRegistro cabecalhoLote240()
{
    return doBancoDoBrasil(banco001::CabecalhoLote240(),
                           QList<C>{C::Brancos(12, 2), C::Constante(QStringLiteral("Versão do layout"), 14, QStringLiteral("042"))}
                               + cedenteCabecalho(34, 60));
}

// Each title's own number and document: the block the barcode carries.
LayoutRegistro segmentoP()
{
    // Agreement (38-44), prefix (45-48) and number (49-54) are contiguous, so changing one width
    // means moving its neighbours.
    C documento = C::Texto(QStringLiteral("Número do documento"), 63, 15, [](const ContextoRegistro &c) { return tituloDe(c).NumeroDocumento; });
    return doBancoDoBrasil(
        banco001::SegmentoP(),
        {C::Numero(QStringLiteral("Código do beneficiário"), 24, 12, [](const ContextoRegistro &c) { return tituloDe(c).Cedente.CodigoCedente; }),
         C::Numero(QStringLiteral("Dígito do código do beneficiário"), 36, 1,
                   [](const ContextoRegistro &c) { return tituloDe(c).Cedente.DigitoCodigoCedente; }),
         C::Texto(QStringLiteral("Convênio"), 38, 7, [](const ContextoRegistro &c) { return tituloDe(c).Cedente.ContaBancaria.Convenio; }),
         C::Numero(QStringLiteral("Prefixo do nosso número"), 45, 4, [](const ContextoRegistro &c) { return prefixo(tituloDe(c)); }),
         C::Numero(QStringLiteral("Nosso número"), 49, 6, [](const ContextoRegistro &c) { return numero6(tituloDe(c)); }),
         documento,
         C::Numero(QStringLiteral("Agência cobradora"), 101, 6, [](const ContextoRegistro &c) { return agenciaCobradora(tituloDe(c)); }),
         C::Numero(QStringLiteral("Código de juros"), 118, 1,
                   [](const ContextoRegistro &c) {
                       // Code 1 goes out only when the title has a positive interest amount;
                       // otherwise the field says 0.
                       return tituloDe(c).ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("0");
                   }),
         C::Brancos(196, 25),
         C::Constante(QStringLiteral("Código de protesto"), 221, QStringLiteral("3")),
         C::Constante(QStringLiteral("Dias de protesto"), 222, QStringLiteral("00")),
         C::Constante(QStringLiteral("Código de baixa"), 224, QStringLiteral("2")),
         C::Brancos(225, 3)});
}

LayoutRegistro segmentoQ()
{
    return doBancoDoBrasil(banco001::SegmentoQ(), {C::Brancos(210, 3)});
}

LayoutRegistro trailerLote240()
{
    // The four fields cover 24 to 240 without a gap, replacing everything bank 001 writes there.
    return doBancoDoBrasil(banco001::TrailerLote240(), {C::Zeros(24, 23), C::Brancos(47, 23), C::Zeros(70, 23), C::Brancos(93, 148)});
}

// Bank 001's detail with the codes answering "00" and the barcode's ten
// digits, prefix and number, at 71-80.
LayoutRegistro detalhe400()
{
    // Prefix "1234" and number "56" give "1234000056". The code lookups are dereferenced directly,
    // so both tables must answer for whatever occurrence or species a title brings.
    return doBancoDoBrasil(
        banco001::DetalheRemessa400(),
        {C::Numero(QStringLiteral("Nosso número"), 71, 10,
                   [](const ContextoRegistro &c) { return prefixo(tituloDe(c)) + numero6(tituloDe(c)); }),
         C::Numero(QStringLiteral("Comando"), 109, 2,
                   [](const ContextoRegistro &c) { return *codigos756::Comandos400().codigo(tituloDe(c).TipoOcorrencia); }),
         C::Numero(QStringLiteral("Espécie"), 148, 2,
                   [](const ContextoRegistro &c) { return *codigos756::Especies400().codigo(tituloDe(c).EspecieDocumento); })});
}

struct Layouts999
{
    // Members hold copies, so changing these records leaves bank 001's own untouched.
    LayoutRegistro cabecalho = cabecalhoArquivo240();
    LayoutRegistro lote = cabecalhoLote240();
    LayoutRegistro p = segmentoP();
    LayoutRegistro q = segmentoQ();
    LayoutRegistro trailerLote = trailerLote240();
    LayoutRegistro trailerArquivo = doBancoDoBrasil(banco001::TrailerArquivo240(), {});
    // Header and trailer are picked by their place in bank 001's list, 0 and 2, so they depend on
    // its order.
    LayoutRegistro cabecalho400 = doBancoDoBrasil(*banco001::LayoutsCNAB400().at(0), {});
    LayoutRegistro detalhe = detalhe400();
    LayoutRegistro trailer400 = doBancoDoBrasil(*banco001::LayoutsCNAB400().at(2), {});
};

const Layouts999 &layouts()
{
    // Built on the first call and kept until the program ends, which keeps the pointers given out
    // by Layouts() valid.
    static const Layouts999 l;
    return l;
}

bool contaDoBancoDoBrasil(const TBoletoTitulo &t)
{
    // The code is formatted before comparing because both constants are three-digit texts.
    const QString banco = CodigoBancoFormatado(t.Cedente.ContaBancaria.Banco.Codigo());
    return banco == codigo001() || banco == codigo999();
}

// Handed to the CNAB 240 writer as its check of a title's bank; it raises instead of skipping the
// title.
void conferirBanco(const TBoletoTitulo &t)
{
    if (!contaDoBancoDoBrasil(t))
        throw EBoleto(QStringLiteral("O título (Nosso Número: %1) não pertence ao banco %2 (%3)").arg(t.NossoNumero, codigo001(), nome999()));
}

} // namespace

bool TBoletoBanco999::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    // Passes both writers as callbacks, and GerarPorLayout chooses between them.
    return banco001::GerarPorLayout(
        Remessa, Arquivo, [this](TBoletoRemessa &r, QStringList &a) { return GerarRemessaCNAB240(r, a); },
        [this](TBoletoRemessa &r, QStringList &a) { return GerarRemessaCNAB400(r, a); });
}

bool TBoletoBanco999::GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    Arquivo.clear();
    // Tested before any record is written, since the headers read the first title. Arquivo is
    // already empty when this raises.
    if (Remessa.Titulos.Count() == 0)
        throw EBoleto(QStringLiteral("Não há títulos para gerar remessa"));
    const Layouts999 &l = layouts();
    cnab240::GravarLote(Remessa, Arquivo, {l.cabecalho, l.lote, {&l.p, &l.q}, l.trailerLote, l.trailerArquivo, conferirBanco});
    return true;
}

bool TBoletoBanco999::GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    const Layouts999 &l = layouts();
    // Here the accepted banks go in as codes, 001 as the main one and 999 as an extra, in place of
    // conferirBanco.
    cnab400::GravarRemessa(Remessa, Arquivo, codigo001(), nome999(), l.cabecalho400, l.detalhe, l.trailer400, {}, {codigo999()});
    return true;
}

bool TBoletoBanco999::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    return TBoletoBanco001().LerRetorno(Retorno, Arquivo);
}

QList<const LayoutRegistro *> TBoletoBanco999::Layouts() const
{
    const Layouts999 &l = layouts();
    return {&l.cabecalho, &l.lote, &l.p, &l.q, &l.trailerLote, &l.trailerArquivo, &l.cabecalho400, &l.detalhe, &l.trailer400};
}

LayoutRegistro banco999::CabecalhoRemessa400()
{
    // Returns a copy, so a bank that changes fields in it does not alter the shared record.
    return layouts().cabecalho400;
}

LayoutRegistro banco999::DetalheRemessa400()
{
    return layouts().detalhe;
}

LayoutRegistro banco999::TrailerRemessa400()
{
    return layouts().trailer400;
}

void RegistrarBanco999()
{
    // The class name is derived from "999", and each call of the factory creates a new object.
    RegistrarClasseBanco(NomeClasseBanco(codigo999()), [] { return std::make_unique<TBoletoBanco999>(); });
}
