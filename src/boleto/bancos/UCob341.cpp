/*
 * Describes bank 341's CNAB 400 records as tables of fields, each with its position, width and a
 * function that takes its value from the context. The tables are built together on first use and
 * then shared unchanged by the bank's objects. A remittance enters at GerarRemessa, which picks a
 * plain file or one with message records and gives the shared writer the tables plus a function
 * naming the records that follow each title. A return is checked for size and then read through
 * the return tables.
 */
#include "boleto/bancos/UCob341.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "platform/core/Currency.h"

namespace {

using C = CampoRegistro;

const QString &codigo341()
{
    static const QString c = QStringLiteral("341");
    return c;
}

const QString &nome341()
{
    static const QString n = QStringLiteral("Banco Itaú SA");
    return n;
}

// The pointer is followed with no test, so this may be used only in fields of records that belong
// to a title, not in a header or trailer.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }

// The fine percentage typed in the account's settings, read the Brazilian way
// whatever the process locale; none when it is no number.
std::optional<Currency> percentualMulta(const TBoletoTitulo &t)
{
    return Currency::parseBr(t.PercentualMulta.trimmed());
}

// Decides whether the title gets a fine record: a text that is no number, a zero or a negative
// percentage gives none.
bool temMulta(const TBoletoTitulo &t)
{
    const auto p = percentualMulta(t);
    return p && *p > Currency();
}

LayoutRegistro detalheSimples()
{
    // The family's detail with four fields of the plain file: blanks at 30-33, zeros at 34-37, 94
    // at 157-158 and one instruction line at 352-391.
    return cnab400::ComCampos(
        cnab400::DetalheRemessa(codigo341()),
        {C::Brancos(30, 4), C::Zeros(34, 4), C::Constante(QStringLiteral("Instrução 1"), 157, QStringLiteral("94")),
         C::Texto(QStringLiteral("Primeira instrução"), 352, 40, [](const ContextoRegistro &c) {
             // first() needs a list that is not empty; a title with no instructions sends an empty
             // text.
             const QStringList &linhas = tituloDe(c).Instrucoes;
             return linhas.isEmpty() ? QString() : linhas.first();
         })});
}

LayoutRegistro registroEmail()
{
    // The widths must add up to the record: 1 + 120 + 273 + 6 = 400.
    return {codigo341(),
            QStringLiteral("CNAB400 remessa e-mail"),
            400,
            {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("5")),
             C::Texto(QStringLiteral("E-mail do pagador"), 2, 120,
                      [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.EMail; }),
             C::Brancos(122, 273),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
}

// The same fine percentage whatever TipoMulta says: the bank reads the kind
// from position 2.
LayoutRegistro registroMulta()
{
    return {codigo341(),
            QStringLiteral("CNAB400 remessa multa"),
            400,
            {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("2")),
             C::Texto(QStringLiteral("Tipo de multa"), 2, 1,
                      [](const ContextoRegistro &c) {
                          // Anything but "fixo" is sent as 2, an empty kind too.
                          return tituloDe(c).TipoMulta == QLatin1String("fixo") ? QStringLiteral("1") : QStringLiteral("2");
                      }),
             C::Data(QStringLiteral("Data da multa"), 3, 8, FormatoData::DDMMAAAA,
                     [](const ContextoRegistro &c) { return tituloDe(c).DataMulta; }),
             C::Valor(QStringLiteral("Percentual de multa"), 11, 13,
                      [](const ContextoRegistro &c) { return percentualMulta(tituloDe(c)).value_or(Currency()); }),
             C::Brancos(24, 371),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
}

// One name for both message records, also used in the refusal of the flash code so that the error
// names the record it came from.
const QString &nomeMensagem()
{
    static const QString n = QStringLiteral("CNAB400 remessa mensagem");
    return n;
}

// Message record n (0 or 1): instruction lines 3n+1 to 3n+3 under the labels
// 07-09 or 10-12, after the account's three-character flash code.
LayoutRegistro registroMensagem(int n)
{
    // Returns a function that keeps its own copy of the line index, since the table calls it long
    // after this method has ended.
    const auto linha = [](int i) {
        return [i](const ContextoRegistro &c) {
            const QStringList &linhas = tituloDe(c).Instrucoes;
            // A title with four lines still gets the whole second record: index 3 has its text,
            // while 4 and 5 come out empty.
            return i < linhas.size() ? linhas.at(i) : QString();
        };
    };
    // Two digits with a leading zero: n = 0, k = 0 gives 07 and n = 1, k = 2 gives 7 + 3 + 2 = 12.
    const auto rotulo = [n](int k) { return QStringLiteral("%1").arg(7 + 3 * n + k, 2, 10, QLatin1Char('0')); };
    // The third message has 127 positions against 128 for the other two, as it must end at 393 to
    // leave room for the blank at 394 and the sequence number.
    return {codigo341(),
            nomeMensagem(),
            400,
            {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("7")),
             C::Texto(QStringLiteral("Código flash"), 2, 3,
                      [](const ContextoRegistro &c) {
                          const TBoletoTitulo &t = tituloDe(c);
                          // The length must be exactly three, so an empty code is refused as well.
                          // The test sits in the field, so it concerns titles that get a message
                          // record.
                          if (t.Referencia.texto().size() != 3)
                              throw cnab400::RecusaDeCampo(t, codigo341(), nomeMensagem(), QStringLiteral("Código flash"),
                                                           QStringLiteral("pede três caracteres e recebeu \"%1\"")
                                                               .arg(t.Referencia.texto()));
                          return t.Referencia.texto();
                      }),
             C::Constante(QStringLiteral("Campo 1"), 5, rotulo(0)),
             C::Texto(QStringLiteral("Mensagem 1"), 7, 128, linha(3 * n)),
             C::Constante(QStringLiteral("Campo 2"), 135, rotulo(1)),
             C::Texto(QStringLiteral("Mensagem 2"), 137, 128, linha(3 * n + 1)),
             C::Constante(QStringLiteral("Campo 3"), 265, rotulo(2)),
             C::Texto(QStringLiteral("Mensagem 3"), 267, 127, linha(3 * n + 2)),
             C::Brancos(394, 1),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
}

struct Layouts341
{
    LayoutRegistro cabecalho = cnab400::CabecalhoRemessa(codigo341(), nome341());
    LayoutRegistro detalhe = detalheSimples();
    LayoutRegistro email = registroEmail();
    LayoutRegistro multa = registroMulta();
    // The family's detail as it stands is the one sent with messages.
    LayoutRegistro detalheComMensagem = cnab400::DetalheRemessa(codigo341());
    LayoutRegistro mensagem1 = registroMensagem(0);
    LayoutRegistro mensagem2 = registroMensagem(1);
    LayoutRegistro trailer = cnab400::TrailerRemessa(codigo341());
    LayoutRegistro cabecalhoRetorno = cnab400::CabecalhoRetorno(codigo341());
    LayoutRegistro detalheRetorno = cnab400::DetalheRetorno341();
};

// Built on the first call and kept until the program ends, which lets Layouts() and the writer's
// functions hand out pointers to its members.
const Layouts341 &layouts()
{
    static const Layouts341 l;
    return l;
}

} // namespace

LayoutRegistro cnab400::DetalheRetorno341()
{
    // The order of reading matters: with a fee of 2,50 already on the title, a credit of 97,50
    // gives 100,00 received.
    return ComCampos(DetalheRetorno(codigo341()),
                     {C::Valor(QStringLiteral("Valor pago"), 254, 13).lendo([](ContextoLeitura &c, const ValorCampo &v) {
                         // Read after the collection fee at 176-188: the bank
                         // credits the amount net of it.
                         c.titulo->ValorRecebido = ValorDe(v) + c.titulo->ValorDespesaCobranca;
                     })});
}

QString TBoletoBanco341::GetNomeBanco() const
{
    return nome341();
}

quint8 TBoletoBanco341::GetImagem() const
{
    return 10;
}

bool TBoletoBanco341::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    // CNAB 240 returns false and leaves Arquivo as it came.
    switch (Remessa.LayoutArquivo) {
    case laCNAB400: return GerarRemessaCNAB400(Remessa, Arquivo);
    case laOutro: return GerarRemessaCNAB400COMMENSAGEM(Remessa, Arquivo);
    case laCNAB240: break;
    }
    return false;
}

bool TBoletoBanco341::GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    const Layouts341 &l = layouts();
    cnab400::GravarRemessa(Remessa, Arquivo, codigo341(), nome341(), l.cabecalho, l.detalhe, l.trailer,
                           [&l](const TBoletoTitulo &t) {
                               // Asked for the records that go after a title's detail: e-mail
                               // first, then fine, either one or none.
                               QList<const LayoutRegistro *> depois;
                               if (!t.Sacado.Endereco.EMail.isEmpty())
                                   depois << &l.email;
                               if (temMulta(t))
                                   depois << &l.multa;
                               return depois;
                           });
    return true;
}

bool TBoletoBanco341::GerarRemessaCNAB400COMMENSAGEM(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    const Layouts341 &l = layouts();
    cnab400::GravarRemessa(Remessa, Arquivo, codigo341(), nome341(), l.cabecalho, l.detalheComMensagem, l.trailer,
                           [&l](const TBoletoTitulo &t) -> QList<const LayoutRegistro *> {
                               // Each message record holds three lines: two lines need one record,
                               // five need both. Outside 1 to 6 the title goes out with its detail
                               // alone.
                               const qsizetype linhas = t.Instrucoes.size();
                               if (linhas >= 1 && linhas <= 3)
                                   return {&l.mensagem1};
                               if (linhas >= 4 && linhas <= 6)
                                   return {&l.mensagem1, &l.mensagem2};
                               return {};
                           });
    return true;
}

bool TBoletoBanco341::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // The size check must come before the fields are cut by position; a direct call to
    // LerRetornoCNAB400 goes without it.
    cnab400::ConferirTamanhoRetorno(Retorno, Arquivo, codigo341());
    return LerRetornoCNAB400(Retorno, Arquivo);
}

bool TBoletoBanco341::LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    cnab400::LerRetorno(Retorno, Arquivo, codigo341(), nome341(), layouts().cabecalhoRetorno, layouts().detalheRetorno,
                        cnab400::CreditoNaOcorrencia);
    return true;
}

QList<const LayoutRegistro *> TBoletoBanco341::Layouts() const
{
    // The pointers belong to the shared tables, so the caller must not delete them. Both details
    // are listed, though a file uses one or the other.
    const Layouts341 &l = layouts();
    return {&l.cabecalho, &l.detalhe, &l.email, &l.multa, &l.detalheComMensagem, &l.mensagem1, &l.mensagem2,
            &l.trailer, &l.cabecalhoRetorno, &l.detalheRetorno};
}

void RegistrarBanco341()
{
    // Must run before the bank can be created by its class name; each creation gives a new object
    // owned by the caller.
    RegistrarClasseBanco(NomeClasseBanco(codigo341()), [] { return std::make_unique<TBoletoBanco341>(); });
}
