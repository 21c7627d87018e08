/*
 * Writes and reads bank 033's CNAB 400 files from tables of fields kept in one Layouts400. For a
 * remittance, cnab400::GravarRemessa gets the header, detail and trailer tables and a callback
 * that picks the message records each title needs. For a return, LerRetornoCNAB400 checks and
 * reads the header itself, then LerDetalhesCNAB400 fills a title from each detail and calls back
 * for the fields that depend on one another. Those fields stand in the table without a reader, so
 * table and callback have to agree on their positions.
 */
#include "boleto/bancos/UCob033.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab240.h"
#include "boleto/bancos/UCob000.h"

#include <array>

namespace {

using C = CampoRegistro;
using L = ContextoLeitura;
using V = ValorCampo;

const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// Used for the header, which has no title of its own; it needs at least one title in the
// remittance.
const TBoletoTitulo &primeiroTitulo(const ContextoRegistro &c) { return c.remessa->Titulos[0]; }

// The text sets the width, so "000000" at 71 fills six positions and its zeros cannot be
// shortened.
C constante(const char *nome, int posicao, const char *texto)
{
    return C::Constante(QString::fromUtf8(nome), posicao, QString::fromLatin1(texto));
}

// Takes the field by value and returns the changed copy, so it can wrap a field right where a
// table lists it. A shorter text then gets its blanks in front instead of behind.
C alinhadoDireita(C campo)
{
    campo.alinharEsquerda = false;
    return campo;
}

// The name written in the file header. It differs from banco033::Nome(), "BANESPA", which goes
// into the slip and the error messages.
const QString &nomeArquivo()
{
    static const QString n = QStringLiteral("SANTANDER");
    return n;
}

// The commands and kinds the bank lists; the callers send registrations of
// trade bills, and anything else is refused rather than sent as another
// command.
const TabelaCodigos<TTipoOcorrencia, QString> &comandos()
{
    static const TabelaCodigos<TTipoOcorrencia, QString> tabela{{{toRemessaRegistrar, QStringLiteral("01")},
                                                                 {toRemessaBaixar, QStringLiteral("02")},
                                                                 {toRemessaConcederAbatimento, QStringLiteral("04")},
                                                                 {toRemessaCancelarAbatimento, QStringLiteral("05")},
                                                                 {toRemessaAlterarVencimento, QStringLiteral("06")},
                                                                 {toRemessaProtestar, QStringLiteral("09")}},
                                                                std::nullopt};
    return tabela;
}

// With no default, a kind outside these two yields no value, and the detail's "Espécie" field
// turns that into a refusal.
const TabelaCodigos<TEspecieDocumento, QString> &especies()
{
    static const TabelaCodigos<TEspecieDocumento, QString> tabela{
        {{edDuplicataMercantil, QStringLiteral("01")}, {edOutros, QStringLiteral("07")}}, std::nullopt};
    return tabela;
}

// The default makes each lookup give a value, which the reader relies on when it dereferences the
// result: an unlisted 99 becomes toRetornoOutrasOcorrencias. Some codes share a type, such as 15
// and 25 or 22 and 24, so the bank's own code cannot be recovered from the type;
// OcorrenciaOriginal keeps it.
const TabelaCodigos<int, TTipoOcorrencia> &ocorrencias()
{
    static const TabelaCodigos<int, TTipoOcorrencia> tabela{{{1, toRemessaOutrasOcorrencias},
                                                             {16, toRemessaOutrasOcorrencias},
                                                             {38, toRemessaOutrasOcorrencias},
                                                             {2, toRetornoRegistroConfirmado},
                                                             {3, toRetornoRegistroRecusado},
                                                             {6, toRetornoLiquidado},
                                                             {7, toRetornoLiquidadoPorConta},
                                                             {8, toRetornoLiquidadoSaldoRestante},
                                                             {9, toRetornoBaixado},
                                                             {10, toRetornoRecebimentoInstrucaoBaixar},
                                                             {11, toRetornoTituloEmSer},
                                                             {12, toRetornoRecebimentoInstrucaoConcederAbatimento},
                                                             {13, toRetornoRecebimentoInstrucaoCancelarAbatimento},
                                                             {14, toRetornoRecebimentoInstrucaoAlterarVencimento},
                                                             {15, toRetornoRecebimentoInstrucaoProtestar},
                                                             {25, toRetornoRecebimentoInstrucaoProtestar},
                                                             {17, toRetornoLiquidadoEmCartorio},
                                                             {21, toRetornoEncaminhadoACartorio},
                                                             {22, toRetornoRetiradoDeCartorio},
                                                             {24, toRetornoRetiradoDeCartorio},
                                                             {26, toRetornoRecebimentoInstrucaoSustarProtesto}},
                                                            toRetornoOutrasOcorrencias};
    return tabela;
}

// Names the record in the refusals raised from percentualMulta and from the "Espécie" field.
const char *const detalhe = "CNAB400 remessa detalhe";

// The fine percentage as the account's settings hold it ("2,00"), whatever
// the process locale; a text that is no number stops the file.
V percentualMulta(const TBoletoTitulo &t)
{
    const QString texto = t.PercentualMulta.trimmed();
    // An empty setting means no fine and is written as zero, unlike a text that cannot be parsed.
    if (texto.isEmpty())
        return Currency();
    // Parsed in the Brazilian form, with a comma before the decimals. The refusal below quotes the
    // setting as it was typed, before trimming.
    const auto p = Currency::parseBr(texto);
    if (!p)
        throw cnab400::RecusaDeCampo(t, banco033::Codigo(), QString::fromLatin1(detalhe), QStringLiteral("Percentual de multa"),
                                     QStringLiteral("não aceita \"%1\": não é um número").arg(t.PercentualMulta));
    return *p;
}

// Account letter and digit of positions 383-385, blank when empty.
QList<C> conta(int posicao)
{
    // The account number gives its last character and the digit its first: number "0130012" and
    // digit "5" make "I25". Both are trimmed first, or a trailing blank would be taken for the
    // last digit. The detail and the message records share these fields.
    return {constante("Código da conta", posicao, "I"),
            C::Texto(QStringLiteral("Último dígito da conta"), posicao + 1, 1,
                     [](const ContextoRegistro &c) { return tituloDe(c).Cedente.ContaBancaria.NumeroConta.trimmed().right(1); }),
            C::Texto(QStringLiteral("Dígito da conta"), posicao + 2, 1,
                     [](const ContextoRegistro &c) { return tituloDe(c).Cedente.ContaBancaria.DigitoConta.trimmed().left(1); })};
}

// The header passes true and takes the first title's code at position 27; the detail and message
// records pass false and take their own title's code at 18. The flag is captured by value because
// the field outlives this call.
C codigoTransmissao(int posicao, bool doPrimeiro)
{
    return C::Numero(QStringLiteral("Código de transmissão"), posicao, 20, [doPrimeiro](const ContextoRegistro &c) {
        return (doPrimeiro ? primeiroTitulo(c) : tituloDe(c)).CodigoTransmissao;
    });
}

// Positions 395 to 400, the end of the record, for the message records and the trailer.
C sequencial() { return C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); }); }

// Replaces fields of the common CNAB 400 header. The date is the first title's processing date,
// not the remittance's DataArquivo that the CNAB 240 headers use.
LayoutRegistro cabecalhoRemessa()
{
    return cnab400::ComCampos(cnab400::CabecalhoRemessa(banco033::Codigo(), nomeArquivo()),
                              {codigoTransmissao(27, true),
                               C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA,
                                       [](const ContextoRegistro &c) { return primeiroTitulo(c).DataProcessamento; }),
                               C::Zeros(101, 16), C::Brancos(117, 275), constante("Versão", 392, "000")});
}

// Starts from the common detail and replaces the positions listed, so the others follow any change
// made in cnab400::DetalheRemessa. The replacements may stand in any order of origin, but their
// positions must not run into one another.
LayoutRegistro detalheRemessa()
{
    QList<C> trocas{
        codigoTransmissao(18, false),
        alinhadoDireita(C::Texto(QStringLiteral("Seu número"), 38, 25, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; })),
        C::Numero(QStringLiteral("Nosso número"), 63, 8,
                  [](const ContextoRegistro &c) {
                      // Seven digits and the check digit fill the eight positions exactly, which
                      // is why NossoNumero7 must refuse a longer number.
                      const TBoletoTitulo &t = tituloDe(c);
                      return banco033::NossoNumero7(t) + t.GetDigitoNossoNumero();
                  }),
        constante("Data do segundo desconto", 71, "000000"),
        C::Brancos(77, 1),
        C::Texto(QStringLiteral("Multa"), 78, 1, [](const ContextoRegistro &c) { return tituloDe(c).TemMulta; }),
        C::Valor(QStringLiteral("Percentual de multa"), 79, 4, [](const ContextoRegistro &c) { return percentualMulta(tituloDe(c)); }),
        constante("Moeda", 83, "00"),
        C::Zeros(85, 13),
        C::Brancos(98, 4),
        C::Data(QStringLiteral("Data da multa"), 102, 6, FormatoData::DDMMAA,
                [](const ContextoRegistro &c) -> V {
                    // The fine date is sent when both dates are valid and it falls after the due
                    // date; otherwise an empty date goes out. The fine flag and percentage are
                    // written whatever the outcome here.
                    const TBoletoTitulo &t = tituloDe(c);
                    return t.DataMulta.isValid() && t.DataVencimento.isValid() && t.DataMulta > t.DataVencimento ? t.DataMulta : QDate();
                }),
        constante("Carteira", 108, "5"),
        C::Numero(QStringLiteral("Ocorrência"), 109, 2, [](const ContextoRegistro &c) { return CodigoMovimento(comandos(), tituloDe(c)); }),
        alinhadoDireita(C::Texto(QStringLiteral("Seu número"), 111, 10, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; })),
        C::Numero(QStringLiteral("Agência cobradora"), 143, 5, [](const ContextoRegistro &c) { return tituloDe(c).CodAgenciaCobradora; }),
        C::Numero(QStringLiteral("Espécie"), 148, 2,
                  [](const ContextoRegistro &c) {
                      // The table lists trade bills and edOutros. Another kind stops the file,
                      // with the title and the field named in the error.
                      const TBoletoTitulo &t = tituloDe(c);
                      if (const auto codigo = especies().codigo(t.EspecieDocumento))
                          return *codigo;
                      throw cnab400::RecusaDeCampo(t, banco033::Codigo(), QString::fromLatin1(detalhe), QStringLiteral("Espécie"),
                                                   QStringLiteral("não tem código para a espécie do título"));
                  }),
        C::Numero(QStringLiteral("Instrução 1"), 157, 2, [](const ContextoRegistro &c) { return tituloDe(c).InstrucoesTitulo1; }),
        C::Texto(QStringLiteral("Nome do pagador"), 235, 40, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Nome; }),
        C::Brancos(352, 31),
    };
    // Adds 383 to 385, and the blanks then run from 386 to 391.
    trocas += conta(383);
    trocas += C::Brancos(386, 6);
    return cnab400::ComCampos(cnab400::DetalheRemessa(banco033::Codigo()), trocas);
}

// The informative lines, each followed by a line break, in pieces of 50.
QString textoInformativo(const TBoletoTitulo &t)
{
    // Each line adds its own length plus two for the break, and that total decides how many
    // message records a title gets. Without lines the text is empty and no record is written.
    QString texto;
    for (const QString &linha : t.InstrucoesInformativo)
        texto += linha + QStringLiteral("\r\n");
    return texto;
}

// Cuts by character count, not by line: piece 0 takes characters 0 to 49, piece 1 takes 50 to 99.
// Past the end of the text the result is empty.
QString pedacoInformativo(const TBoletoTitulo &t, int pedaco) { return textoInformativo(t).mid(pedaco * 50, 50); }

// Six pieces of 50 hold 300 characters, line breaks included; text beyond that is not sent.
constexpr int pedacosInformativo = 6;

// The piece number counts from 0, while the record and field names shown to people count from 1.
// It is captured by value, as the function stays in the layout after this call.
LayoutRegistro mensagem(int pedaco)
{
    QList<C> campos{constante("Tipo de registro", 1, "2"), C::Brancos(2, 16), codigoTransmissao(18, false), C::Brancos(38, 10),
                    constante("Mensagem", 48, "01"),
                    alinhadoDireita(C::Texto(QStringLiteral("Mensagem %1").arg(pedaco + 1), 50, 50,
                                             [pedaco](const ContextoRegistro &c) {
                                                 // The breaks become blanks after the cut, one for
                                                 // one, so the pieces keep the lengths by which
                                                 // GerarRemessaCNAB400 counted them.
                                                 QString p = pedacoInformativo(tituloDe(c), pedaco);
                                                 p.replace(u'\r', u' ').replace(u'\n', u' ');
                                                 return p;
                                             })),
                    C::Brancos(100, 283)};
    campos += conta(383);
    campos += C::Brancos(386, 9);
    campos += sequencial();
    return {banco033::Codigo(), QStringLiteral("CNAB400 remessa mensagem %1").arg(pedaco + 1), 400, campos};
}

// The record count and the sequence number both come from sequencial: the trailer is the last
// record, so its own number is also the number of records.
LayoutRegistro trailerRemessa()
{
    return {banco033::Codigo(),
            QStringLiteral("CNAB400 remessa trailer"),
            400,
            {constante("Tipo de registro", 1, "9"),
             C::Inteiro(QStringLiteral("Quantidade de registros"), 2, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); }),
             C::Valor(QStringLiteral("Valor total"), 8, 13,
                      [](const ContextoRegistro &c) {
                          // Adds up each title of the remittance whatever its command, so
                          // write-offs and changes count as well as registrations.
                          Currency total;
                          for (int i = 0; i < c.remessa->Titulos.Count(); ++i)
                              total += c.remessa->Titulos[i].ValorDocumento;
                          return total;
                      }),
             C::Zeros(21, 374), sequencial()}};
}

// The return's years are all of this century.
LayoutRegistro comAnosDesteSeculo(LayoutRegistro layout)
{
    // Works on a copy, so a layout handed in from elsewhere keeps its own pivot. The pivot decides
    // the century of two-digit years: with 99, a year "31" reads as 2031.
    layout.anoPivo = 99;
    return layout;
}

LayoutRegistro cabecalhoRetorno()
{
    LayoutRegistro l = cnab400::CabecalhoRetorno(banco033::Codigo());
    // The whole field list of the common header is replaced, while the rest of the layout is kept.
    // The beneficiary's name and the bank code have no reader: LerRetornoCNAB400 takes them from
    // the line, the code to check it and the name to copy it to the titles.
    l.campos = {constante("Identificação", 1, "02RETORNO01COBRANCA"),
                C::Brancos(20, 27),
                C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30),
                C::Texto(QStringLiteral("Banco"), 77, 3),
                C::Brancos(80, 15),
                C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA)
                    .lendo([](L &c, const V &v) { c.remessa->DataArquivo = QDateTime(DataDe(v), QTime(0, 0)); }),
                C::Brancos(101, 300)};
    return comAnosDesteSeculo(l);
}

// Every line between header and trailer is a detail, whatever its first
// character; the codes are read after the table (occurrence first).
LayoutRegistro detalheRetorno()
{
    // Returns a reference on purpose; a deduced return type would give a copy, and the values read
    // would be lost with it.
    const auto cedente = [](L &c) -> TBoletoCedente & { return c.titulo->Cedente; };
    return comAnosDesteSeculo(
        {banco033::Codigo(),
         QStringLiteral("CNAB400 retorno detalhe"),
         400,
         {C::Brancos(1, 2),
          C::Texto(QStringLiteral("Tipo de inscrição do beneficiário"), 3, 1)
              .lendo([cedente](L &c, const V &v) { cedente(c).TipoInscricao = cnab240::TipoInscricaoLido(TextoDe(v)); }),
          C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14).lendo([cedente](L &c, const V &v) { cedente(c).NumeroCPFCGC = TextoDe(v); }),
          C::Numero(QStringLiteral("Agência"), 18, 4).lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.CodigoAgencia = TextoDe(v); }),
          C::Brancos(22, 8),
          C::Numero(QStringLiteral("Conta"), 30, 8).lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.NumeroConta = TextoDe(v); }),
          C::Brancos(38, 25),
          // Number and digit as the bank wrote them: the title is found by
          // its first seven characters.
          C::Texto(QStringLiteral("Nosso número"), 63, 8).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
          C::Brancos(71, 38),
          C::Texto(QStringLiteral("Ocorrência"), 109, 2),
          C::Data(QStringLiteral("Data da ocorrência"), 111, 6, FormatoData::DDMMAA)
              .lendo([](L &c, const V &v) { c.titulo->DataOcorrencia = DataDe(v); }),
          C::Texto(QStringLiteral("Seu número"), 117, 10).lendo([](L &c, const V &v) { c.titulo->SeuNumero = TextoDe(v); }),
          C::Brancos(127, 8),
          C::Texto(QStringLiteral("Motivo"), 135, 12),
          C::Data(QStringLiteral("Vencimento"), 147, 6, FormatoData::DDMMAA)
              .lendo([](L &c, const V &v) { c.titulo->DataVencimento = DataDe(v); }),
          C::Valor(QStringLiteral("Valor do título"), 153, 13).lendo([](L &c, const V &v) { c.titulo->ValorDocumento = ValorDe(v); }),
          C::Brancos(166, 10),
          C::Valor(QStringLiteral("Despesa de cobrança"), 176, 13)
              .lendo([](L &c, const V &v) { c.titulo->ValorDespesaCobranca = ValorDe(v); }),
          C::Valor(QStringLiteral("Outras despesas"), 189, 13).lendo([](L &c, const V &v) { c.titulo->ValorOutrasDespesas = ValorDe(v); }),
          C::Brancos(202, 13),
          C::Valor(QStringLiteral("Valor do IOF"), 215, 13).lendo([](L &c, const V &v) { c.titulo->ValorIOF = ValorDe(v); }),
          C::Valor(QStringLiteral("Valor do abatimento"), 228, 13).lendo([](L &c, const V &v) { c.titulo->ValorAbatimento = ValorDe(v); }),
          C::Valor(QStringLiteral("Valor do desconto"), 241, 13).lendo([](L &c, const V &v) { c.titulo->ValorDesconto = ValorDe(v); }),
          C::Brancos(254, 13),
          C::Valor(QStringLiteral("Juros de mora"), 267, 13).lendo([](L &c, const V &v) { c.titulo->ValorMoraJuros = ValorDe(v); }),
          C::Valor(QStringLiteral("Outros créditos"), 280, 13).lendo([](L &c, const V &v) { c.titulo->ValorOutrosCreditos = ValorDe(v); }),
          C::Brancos(293, 3),
          C::Texto(QStringLiteral("Data do crédito"), 296, 6),
          C::Texto(QStringLiteral("Nome do pagador"), 302, 36).lendo([](L &c, const V &v) { c.titulo->Sacado.Nome = TextoDe(v); }),
          C::Brancos(338, 63)}});
}

// The array takes its size from pedacosInformativo, but its six entries are written out. Raising
// the constant alone would leave empty layouts at the end, so a mensagem call has to be added for
// each new piece.
struct Layouts400
{
    LayoutRegistro cabecalho = cabecalhoRemessa();
    LayoutRegistro detalhe = detalheRemessa();
    std::array<LayoutRegistro, pedacosInformativo> mensagens{mensagem(0), mensagem(1), mensagem(2), mensagem(3), mensagem(4), mensagem(5)};
    LayoutRegistro trailer = trailerRemessa();
    LayoutRegistro cabecalhoRetorno = ::cabecalhoRetorno();
    LayoutRegistro detalheRetorno = ::detalheRetorno();
};

const Layouts400 &layouts()
{
    // Created on first use and never destroyed before the process ends, so pointers to these
    // layouts can be kept by LayoutsCNAB400 and the callbacks.
    static const Layouts400 l;
    return l;
}

} // namespace

namespace banco033 {

QList<const LayoutRegistro *> LayoutsCNAB400()
{
    const Layouts400 &l = layouts();
    QList<const LayoutRegistro *> lista{&l.cabecalho, &l.detalhe, &l.trailer, &l.cabecalhoRetorno, &l.detalheRetorno};
    // The loop variable has to be a reference: with a copy, the list would hold the address of a
    // local variable instead of the stored layout.
    for (const LayoutRegistro &m : l.mensagens)
        lista << &m;
    return lista;
}

} // namespace banco033

bool TBoletoBanco033::GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    const Layouts400 &l = layouts();
    cnab400::GravarRemessa(Remessa, Arquivo, banco033::Codigo(), banco033::Nome(), l.cabecalho, l.detalhe, l.trailer,
                           [&l](const TBoletoTitulo &t) {
                               QList<const LayoutRegistro *> mensagens;
                               const qsizetype tamanho = textoInformativo(t).size();
                               // One record for each 50 characters begun, up to six: 62 characters
                               // pass at 0 and 50 and stop at 100, giving two records. An empty
                               // text gives none, and 301 characters still give six.
                               for (int i = 0; i < pedacosInformativo && i * 50 < tamanho; ++i)
                                   mensagens << &l.mensagens.at(size_t(i));
                               return mensagens;
                           });
    return true;
}

bool TBoletoBanco033::LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // Done before the checks, so a file refused below does not leave titles of an earlier reading
    // behind.
    Retorno.Titulos.Clear();
    if (Arquivo.isEmpty())
        throw EBoleto(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const QString &cabecalho = Arquivo.first();
    if (cabecalho.size() != 400) {
        // The layout is reset before the error is raised, so the caller does not keep a value from
        // an earlier file.
        Retorno.LayoutArquivo = laOutro;
        throw EBoleto(QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes").arg(cabecalho.size()));
    }
    Retorno.LayoutArquivo = laCNAB400;
    const Layouts400 &l = layouts();
    // A title that the reading context needs but that is not added to the return; the header's
    // table stores nothing in it.
    TBoletoTitulo vazio;
    ContextoLeitura leitura{Retorno.NomeArquivo, 1, &Retorno, &vazio};
    LerRegistro(l.cabecalhoRetorno, cabecalho, leitura);
    // Position 77 counted from 0 is 76. The check comes after the header has been read, so
    // DataArquivo may already be set when a return of another bank is refused.
    if (cabecalho.mid(76, 3) != banco033::Codigo())
        throw EBoleto(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2").arg(banco033::Codigo(), banco033::Nome()));
    // The details do not carry the beneficiary's name, so it is taken once from positions 47 to 76
    // and copied to each title below.
    const QString nomeCedente = cabecalho.mid(46, 30).trimmed();

    LerDetalhesCNAB400(
        Retorno, Arquivo, l.detalheRetorno,
        [&](ContextoLeitura &c, const QString &linha) {
            TBoletoTitulo &t = *c.titulo;
            t.Cedente.Nome = nomeCedente;
            t.Cedente.ContaBancaria.Banco.setCodigo(banco033::Codigo());
            // Positions 109 and 110. The text serves the descriptions and the number serves the
            // type, so "06" is looked up as 6.
            t.OcorrenciaOriginal = linha.mid(108, 2);
            const int ocorrencia = cnab240::CodigoLido(c, QStringLiteral("Ocorrência"), t.OcorrenciaOriginal);
            t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal, laCNAB400);
            t.TipoOcorrencia = *ocorrencias().codigo(ocorrencia);
            // The first two of the twelve motive positions tell whether a motive follows: with
            // "00" both fields stay as they are in the fresh title. Otherwise the ten characters
            // from 137 are the motive, without the two in front, and its text is looked up
            // together with the occurrence.
            if (linha.mid(134, 2) != QLatin1String("00")) {
                t.MotivoRejeicaoComando = linha.mid(136, 10).trimmed();
                t.DescricaoMotivoRejeicaoComando = VerificaMotivoRejeicaoComando(t.OcorrenciaOriginal, t.MotivoRejeicaoComando, laCNAB400);
            }
            // A liquidation without a credit date (zeros) has none.
            if (t.TipoOcorrencia == toRetornoLiquidado) {
                // The table holds these six characters as plain text, so a date is parsed for
                // liquidations alone. Position and width repeat the table's entry and have to
                // change with it; the layout passed along brings the year pivot.
                t.DataCredito = DataDe(LerCampo(l.detalheRetorno, C::Data(QStringLiteral("Data do crédito"), 296, 6, FormatoData::DDMMAA), linha, c));
                // For a liquidation the title counts as written off on the day the money is
                // credited.
                t.DataBaixa = t.DataCredito;
            }
        },
        QChar());
    return true;
}
