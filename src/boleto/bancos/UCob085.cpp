/*
 * Handles bank 085 by adapting the record layouts of other banks: remittances in 240 columns start
 * from bank 756, those in 400 from bank 999, and returns from bank 001. Each layout is copied with
 * this bank's code and a short list of replaced fields, then kept in one shared set that the
 * writing and reading methods pass to common routines. Our-number digit and slip formatting are
 * delegated to bank 999, while the barcode's free field is put together here. Invalid data stops
 * the work with an exception; the methods that write or read files otherwise return true.
 */
#include "boleto/bancos/UCob085.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab240.h"
#include "boleto/bancos/UCob000.h"
#include "boleto/bancos/UCob001.h"
#include "boleto/bancos/UCob756.h"
#include "boleto/bancos/UCob999.h"
#include "platform/core/Digitos.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"

namespace {

using C = CampoRegistro;
using V = ValorCampo;

const QString &codigo085()
{
    static const QString c = QStringLiteral("085");
    return c;
}

const QString &nome085()
{
    static const QString n = QStringLiteral("AILOS");
    return n;
}

const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }

// The account's file agreement: six digits.
QString convenioArquivo(const TBoletoTitulo &t)
{
    // Surrounding spaces are forgiven, but the number is not padded: "12345" is refused rather
    // than turned into "012345". This agreement comes from CodigoTransmissao and is separate from
    // the account's Convenio, which goes into the free field.
    const QString v = t.CodigoTransmissao.trimmed();
    if (v.size() != 6 || !SoDigitos(v))
        throw EBoleto(QStringLiteral("Banco 085, título %1: o convênio do arquivo (CEB) \"%2\" não tem 6 dígitos").arg(t.NossoNumero, t.CodigoTransmissao));
    return v;
}

C convenio(int posicao)
{
    // File and batch headers have no title of their own, so both take the agreement from the first
    // one. The remittance must not be empty, and the agreements of later titles are not looked at
    // here.
    return C::Texto(QStringLiteral("Convênio"), posicao, 20, [](const ContextoRegistro &c) { return convenioArquivo(c.remessa->Titulos[0]); });
}

// A date the bank still has ahead: one on or before today is zeros.
QDate adiante(const QDate &data)
{
    // The comparison is strict, so a date equal to today is dropped too. The result depends on the
    // day the file is produced: the same title may carry the date today and zeros tomorrow.
    return data.isValid() && data > Relogio::Hoje() ? data : QDate();
}

bool temJuros(const TBoletoTitulo &t) { return t.ValorMoraJuros > Currency(); }
// A fine under 1 % is none.
bool temMulta(const TBoletoTitulo &t) { return t.ValorMulta >= Currency::fromCents(100); }

// Code, date and amount a day (or the fine) of a percentage of the value.
QList<C> grupoPercentual(int posicao, const char *nome, bool (*tem)(const TBoletoTitulo &), QDate TBoletoTitulo::*data,
                         Currency TBoletoTitulo::*percentual)
{
    // The group takes 24 columns in a row: code at posicao, date in the next 8, value in the 15
    // from posicao + 9. Started at 118 it ends at 141. The test and the two member pointers are
    // copied into the lambdas, so one function serves both interest and fine. When the date is no
    // longer ahead only the date becomes zeros; code and value stay. A fine of 2,00 % on 500,00 is
    // written as 10,00, or 000000000001000.
    const QString n = QString::fromUtf8(nome);
    return {C::Numero(QStringLiteral("Código de ") + n, posicao, 1,
                      [tem](const ContextoRegistro &c) { return tem(tituloDe(c)) ? QStringLiteral("1") : QStringLiteral("3"); }),
            C::Data(QStringLiteral("Data de ") + n, posicao + 1, 8, FormatoData::DDMMAAAA,
                    [tem, data](const ContextoRegistro &c) -> V {
                        const TBoletoTitulo &t = tituloDe(c);
                        return tem(t) ? adiante(t.*data) : QDate();
                    }),
            C::Valor(QStringLiteral("Valor de ") + n, posicao + 9, 15, [tem, percentual](const ContextoRegistro &c) -> V {
                const TBoletoTitulo &t = tituloDe(c);
                return tem(t) ? ValorDoPercentual(t.ValorDocumento, t.*percentual) : Currency();
            })};
}

C textoADireita(const QString &nome, int posicao, int tamanho, OrigemCampo origem)
{
    C c = C::Texto(nome, posicao, tamanho, std::move(origem));
    // Text fields are aligned left unless told otherwise; turning this off puts the filling before
    // the text.
    c.alinharEsquerda = false;
    return c;
}

LayoutRegistro cabecalhoArquivo240()
{
    // The return type is spelled out so that the beneficiary is referred to and not copied for
    // each field.
    const auto primeiro = [](const ContextoRegistro &c) -> const TBoletoCedente & { return c.remessa->Titulos[0].Cedente; };
    // Only the listed columns change. The beneficiary code and its digit go to separate fields, 59
    // to 70 and 71, with 72 left blank; everything else follows bank 756's header.
    return cnab240::NoBanco(
        banco756::CabecalhoArquivo240(), codigo085(),
        {convenio(33),
         C::Numero(QStringLiteral("Código do beneficiário"), 59, 12, [primeiro](const ContextoRegistro &c) { return primeiro(c).CodigoCedente; }),
         C::Numero(QStringLiteral("Dígito do código do beneficiário"), 71, 1,
                   [primeiro](const ContextoRegistro &c) { return primeiro(c).DigitoCodigoCedente; }),
         C::Brancos(72, 1), C::Texto(QStringLiteral("Nome do banco"), 103, 30, [](const ContextoRegistro &) { return nome085(); }),
         C::Constante(QStringLiteral("Versão do layout"), 164, QStringLiteral("087"))});
}

LayoutRegistro cabecalhoLote240()
{
    return cnab240::NoBanco(banco756::CabecalhoLote240(), codigo085(),
                            {C::Constante(QStringLiteral("Versão do layout"), 14, QStringLiteral("045")), convenio(34)});
}

LayoutRegistro segmentoP()
{
    // The title's own number is written twice, at 63 and at 196, from this one source.
    const auto seuNumero = [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; };
    // The list type is written out because a bare braced list can't be the left side of the + that
    // appends the interest group. Protest and write-off are constants, so what a title says about
    // them has no effect on these columns. The "111" at 58 fills three one-column fields at once.
    return cnab240::NoBanco(
        banco756::SegmentoP(), codigo085(),
        QList<C>{// "1X" is written "1": the first character, not the last.
                 C::Texto(QStringLiteral("Dígito da conta"), 36, 1,
                          [](const ContextoRegistro &c) { return tituloDe(c).Cedente.ContaBancaria.DigitoConta.trimmed().left(1); }),
                 C::Texto(QStringLiteral("Nosso número"), 38, 20, [](const ContextoRegistro &c) { return tituloDe(c).NossoNumero; }),
                 C::Constante(QStringLiteral("Carteira, cadastramento e documento"), 58, QStringLiteral("111")),
                 textoADireita(QStringLiteral("Seu número"), 63, 15, seuNumero),
                 textoADireita(QStringLiteral("Identificação do título na empresa"), 196, 25, seuNumero),
                 C::Constante(QStringLiteral("Código de protesto"), 221, QStringLiteral("3")),
                 C::Constante(QStringLiteral("Dias de protesto"), 222, QStringLiteral("00")),
                 C::Constante(QStringLiteral("Código de baixa"), 224, QStringLiteral("2")),
                 C::Brancos(225, 3)}
            + grupoPercentual(118, "juros", temJuros, &TBoletoTitulo::DataMoraJuros, &TBoletoTitulo::ValorMoraJuros));
}

LayoutRegistro segmentoR()
{
    // The movement code comes from the common 240-column table, looked up by the title's command.
    // The fine group starts at 66 and so reaches 89.
    return cnab240::NoBanco(banco756::SegmentoR(), codigo085(),
                            QList<C>{C::Numero(QStringLiteral("Código de movimento"), 16, 2,
                                               [](const ContextoRegistro &c) {
                                                   return cnab240::CodigoMovimento(cnab240::Movimentos(), tituloDe(c));
                                               })}
                                + grupoPercentual(66, "multa", temMulta, &TBoletoTitulo::DataMulta, &TBoletoTitulo::ValorMulta));
}

// The number the free field takes, the sequence from the ninth character,
// in ten digits.
LayoutRegistro detalhe400()
{
    // The first eight characters are left out and the rest is read as a number:
    // "12345678000000042" gives "000000042", written as 0000000042. A number of eight characters
    // or fewer leaves nothing, and "0" stands in so that the field still has a value to write.
    return LayoutComCampos(banco999::DetalheRemessa400(), codigo085(),
                            {C::Inteiro(QStringLiteral("Nosso número"), 71, 10,
                                        [](const ContextoRegistro &c) -> V {
                                            const QString n = tituloDe(c).NossoNumero.trimmed().mid(8);
                                            return n.isEmpty() ? QStringLiteral("0") : n;
                                        }),
                             C::Constante(QStringLiteral("Banco cobrador"), 140, codigo085())});
}

// One full set of this bank's layouts, each an independent copy, so the replacements don't touch
// the banks they come from. The batch trailer's record count is a fixed "000000" and is not
// computed. The file trailer is blank from column 30 to the end, 30 + 211 - 1 = 240. The return
// layouts change nothing but the bank code, hence their empty lists.
struct Layouts085
{
    LayoutRegistro cabecalho = cabecalhoArquivo240();
    LayoutRegistro lote = cabecalhoLote240();
    LayoutRegistro p = segmentoP();
    LayoutRegistro q = cnab240::NoBanco(banco756::SegmentoQ(), codigo085(), {C::Constante(QStringLiteral("Banco correspondente"), 210, QStringLiteral("0  "))});
    LayoutRegistro r = segmentoR();
    LayoutRegistro trailerLote = cnab240::NoBanco(banco756::TrailerLote240(), codigo085(),
                                                  {C::Constante(QStringLiteral("Quantidade de registros do lote"), 18, QStringLiteral("000000"))});
    LayoutRegistro trailerArquivo = cnab240::NoBanco(banco756::TrailerArquivo240(), codigo085(), {C::Brancos(30, 211)});
    LayoutRegistro cabecalho400 = LayoutComCampos(banco999::CabecalhoRemessa400(), codigo085(),
                                                  {C::Constante(QStringLiteral("Banco"), 77, codigo085())});
    LayoutRegistro detalhe = detalhe400();
    LayoutRegistro trailer400 = LayoutComCampos(banco999::TrailerRemessa400(), codigo085(), {});
    LayoutRegistro cabecalhoRetorno = LayoutComCampos(banco001::CabecalhoArquivoRetorno240(), codigo085(), {});
    LayoutRegistro loteRetorno = LayoutComCampos(banco001::CabecalhoLoteRetorno240(), codigo085(), {});
    LayoutRegistro t = LayoutComCampos(banco001::SegmentoT(), codigo085(), {});
    LayoutRegistro u = LayoutComCampos(banco001::SegmentoU(), codigo085(), {});
    LayoutRegistro cabecalhoRetorno400 = LayoutComCampos(banco001::CabecalhoRetorno400(), codigo085(), {});
    LayoutRegistro detalheRetorno400 = LayoutComCampos(banco001::DetalheRetorno400(), codigo085(), {});
};

const Layouts085 &layouts()
{
    // Created on first use and never destroyed before the program ends, which keeps the pointers
    // given out by Layouts() valid.
    static const Layouts085 l;
    return l;
}

void conferirBanco(const TBoletoTitulo &t)
{
    // Gives the common check the one-argument form that GravarLote takes, with this bank's code
    // and name filled in.
    cnab240::ConferirBancoDoTitulo(t, codigo085(), nome085());
}

} // namespace

OperacoesBanco TBoletoBanco085::Operacoes() const
{
    // The set has to follow the methods this class implements; adding or removing one means
    // changing it here as well.
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
}

QString TBoletoBanco085::GetNomeBanco() const
{
    return nome085();
}

quint8 TBoletoBanco085::GetImagem() const
{
    return 21;
}

QString TBoletoBanco085::CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const
{
    return TBoletoBanco999().CalcularDigitoNossoNumero(Titulo);
}

QString TBoletoBanco085::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    const TBoletoContaBancaria &conta = Titulo.Cedente.ContaBancaria;
    // Only the agreement is padded. Account, digit, sequence and wallet go in as they are and must
    // already have their full widths, for example 6 + 7 + 1 + 9 + 2 = 25. The sequence is the same
    // part, from the ninth character on, that detalhe400() sends to the bank.
    const QString campo = FormatarCampo(conta.Convenio, 6, false, u'0') + conta.NumeroConta + conta.DigitoConta
        + Titulo.NossoNumero.mid(8) + Titulo.Carteira;
    // Besides a wrong total length, this stops any character that isn't a digit, such as an
    // account digit "X", since the free field is numeric.
    if (campo.size() != 25 || !SoDigitos(campo))
        throw EBoleto(QStringLiteral("Banco 085, título %1: conta \"%2\", dígito \"%3\", nosso número \"%1\" e carteira \"%4\" não formam "
                                     "os 25 dígitos do campo livre")
                          .arg(Titulo.NossoNumero, conta.NumeroConta, conta.DigitoConta, Titulo.Carteira));
    return campo;
}

void TBoletoBanco085::FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero,
                                     QString &Carteira, QString &EspecieDocumento) const
{
    // Written into the caller's title, replacing any payment place it had, before bank 999 fills
    // in the remaining texts.
    Titulo.LocalPagamento = QStringLiteral("Pagável preferencialmente nas cooperativas do sistema Ailos.");
    TBoletoBanco999().FormatarBoleto(Titulo, AgenciaCodigoCedente, NossoNumero, Carteira, EspecieDocumento);
}

bool TBoletoBanco085::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    // The layout chosen for the remittance decides which of the two methods runs; the lambdas bind
    // them to this object for the length of the call.
    return banco001::GerarPorLayout(
        Remessa, Arquivo, [this](TBoletoRemessa &r, QStringList &a) { return GerarRemessaCNAB240(r, a); },
        [this](TBoletoRemessa &r, QStringList &a) { return GerarRemessaCNAB400(r, a); });
}

bool TBoletoBanco085::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // Here the size of the records in the file makes the choice, not a setting of the caller.
    return LerRetornoPorTamanho(
        Retorno, Arquivo, [this](TBoletoRemessa &r, const QStringList &a) { return LerRetornoCNAB240(r, a); },
        [this](TBoletoRemessa &r, const QStringList &a) { return LerRetornoCNAB400(r, a); });
}

bool TBoletoBanco085::GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    Arquivo.clear();
    // Checked before anything is written because the headers read Titulos[0]. The output was
    // cleared just above, so a failure doesn't leave lines of an earlier file.
    if (Remessa.Titulos.Count() == 0)
        throw EBoleto(QStringLiteral("Não há títulos para gerar remessa"));
    const Layouts085 &l = layouts();
    // The segments are given in the order P, Q, R, and the layouts go by pointer into the kept
    // set. conferirBanco goes along so that the titles are checked against this bank.
    cnab240::GravarLote(Remessa, Arquivo, {l.cabecalho, l.lote, {&l.p, &l.q, &l.r}, l.trailerLote, l.trailerArquivo, conferirBanco});
    return true;
}

bool TBoletoBanco085::GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    const Layouts085 &l = layouts();
    cnab400::GravarRemessa(Remessa, Arquivo, codigo085(), nome085(), l.cabecalho400, l.detalhe, l.trailer400);
    return true;
}

bool TBoletoBanco085::LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    const Layouts085 &l = layouts();
    // Reading is left to bank 001's routine, which gets this bank's code, name and layouts;
    // segments T and U describe the two detail lines of a title.
    banco001::LerRetornoCNAB240(Retorno, Arquivo, {codigo085(), nome085(), l.cabecalhoRetorno, l.loteRetorno, l.t, l.u, 48, 7});
    return true;
}

bool TBoletoBanco085::LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    const Layouts085 &l = layouts();
    banco001::LerRetornoCNAB400(Retorno, Arquivo, {codigo085(), nome085(), l.cabecalhoRetorno400, l.detalheRetorno400, u'7'});
    return true;
}

QList<const LayoutRegistro *> TBoletoBanco085::Layouts() const
{
    const Layouts085 &l = layouts();
    // Lists every member of Layouts085, remittance before return. A layout added to the struct
    // must be added here by hand to be seen by callers.
    return {&l.cabecalho, &l.lote, &l.p, &l.q, &l.r, &l.trailerLote, &l.trailerArquivo, &l.cabecalho400, &l.detalhe, &l.trailer400,
            &l.cabecalhoRetorno, &l.loteRetorno, &l.t, &l.u, &l.cabecalhoRetorno400, &l.detalheRetorno400};
}

void RegistrarBanco085()
{
    // The class name is derived from the bank code, and the factory makes a new object per
    // request. This has to run before anyone asks for the bank by that name.
    RegistrarClasseBanco(NomeClasseBanco(codigo085()), [] { return std::make_unique<TBoletoBanco085>(); });
}
