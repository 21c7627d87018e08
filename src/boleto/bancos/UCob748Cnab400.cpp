/*
 * Builds and reads the bank's CNAB 400 files from tables of fields, one LayoutRegistro for each
 * record kind, in which a field knows its position, its width and either the lambda that supplies
 * its text or the one that stores what was read. On the way out, GerarRemessaCNAB400 hands the
 * tables to cnab400::GravarRemessa, choosing the detail by collection kind and adding the records
 * that follow it. On the way back, LerRetornoCNAB400 goes through the lines and lets LerRegistro
 * fill one title for each accepted line. The tables live in a single static Layouts748, built on
 * first use and only read afterwards. The list of titles must not be empty when writing, because
 * header and trailer take their data from the first one.
 */
#include "boleto/bancos/UCob748.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab240.h"
#include "boleto/bancos/Cnab400Codigos.h"
#include "boleto/bancos/TabelaCodigos.h"
#include "boleto/bancos/UCob000.h"
#include "platform/core/Digitos.h"
#include "platform/core/Dinheiro.h"

#include <deque>

namespace {

using C = CampoRegistro;
using L = ContextoLeitura;
using V = ValorCampo;

// Dereferences without a check, so a field built on it belongs only in records written for a
// title; header and trailer fields use primeiroTitulo instead.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// Needs at least one title in the remittance, which GerarRemessaCNAB400 makes sure of before any
// record is built.
const TBoletoTitulo &primeiroTitulo(const ContextoRegistro &c) { return c.remessa->Titulos[0]; }

// Every kind other than tcSemRegistro counts as registered. The choice of detail layout and the
// fields that differ between the two kinds all ask here, so they cannot disagree.
bool registrada(const TBoletoTitulo &t) { return t.TipoCarteira != tcSemRegistro; }

// The width of the field is the length of the text, so trailing blanks in the literals count:
// "COBRANCA" with its seven blanks fills 15 columns, 12 to 26, and the next field starts at 27.
C constante(const char *nome, int posicao, const char *texto)
{
    return C::Constante(QString::fromUtf8(nome), posicao, QString::fromLatin1(texto));
}

// Columns 395 to 400, the end of every remittance record in this file; the fields before it must
// therefore stop at 394.
C sequencial() { return C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); }); }

// A text by the title's collection kind: registered, unregistered.
C porCarteira(const char *nome, int posicao, int tamanho, const char *comRegistro, const char *semRegistro)
{
    // The lambda keeps the bare pointers, and the layouts live as long as the program, so callers
    // must pass string literals.
    return C::Texto(QString::fromUtf8(nome), posicao, tamanho, [comRegistro, semRegistro](const ContextoRegistro &c) {
        return QString::fromLatin1(registrada(tituloDe(c)) ? comRegistro : semRegistro);
    });
}

// Header and trailer speak for the whole file and take the account of the first title (doPrimeiro
// true); the informative record takes that of its own title.
C contaBeneficiario(int posicao, bool doPrimeiro)
{
    return C::Numero(QStringLiteral("Código do beneficiário"), posicao, 5, [doPrimeiro](const ContextoRegistro &c) {
        return (doPrimeiro ? primeiroTitulo(c) : tituloDe(c)).Cedente.ContaBancaria.NumeroConta;
    });
}

// Used at 48 in the detail and at 13 in the instruction record, so both carry the same nine digits
// for a title.
C nossoNumero(int posicao)
{
    return C::Numero(QStringLiteral("Nosso número"), posicao, 9, [](const ContextoRegistro &c) { return banco748::NossoNumero9(tituloDe(c)); });
}

// The two payer codes Referencia carries: the agency's (characters 1-5) and
// the bank's (6-10), each only when the text reaches it.
C codigoDoPagador(const char *nome, int posicao, int inicio, int minimo)
{
    // The test is on length, not on content: with inicio 5 and minimo 7 a text of eight
    // characters, "12345678", gives "678", while one of seven gives nothing. With inicio 0 and
    // minimo 3, four characters are enough.
    return C::Numero(QString::fromUtf8(nome), posicao, 5, [inicio, minimo](const ContextoRegistro &c) {
        const QString &referencia = tituloDe(c).Referencia;
        return referencia.size() > minimo ? referencia.mid(inicio, 5) : QString();
    });
}

// Shared by both detail layouts and by the refusal in instrucaoProtesto, so an error names the
// record as the layout does.
const char *const detalhe = "CNAB400 remessa detalhe";

// Turns a title's TipoOcorrencia into the command at 109-110. The row "00" is taken out of the
// shared table, so no title is written with that command.
const TabelaCodigos<TTipoOcorrencia, QString> &comandos()
{
    static const auto tabela = cnab400::Comandos().semLinha(QStringLiteral("00"));
    return tabela;
}

// "06" and the days from due date to protest, at least three; more than the
// two digits hold is refused, never cut.
QString instrucaoProtesto(const TBoletoTitulo &t)
{
    // Without both dates, or with a protest date on or before the due date, there is nothing to
    // protest and the field is four zeros.
    if (!t.DataVencimento.isValid() || !t.DataProtesto.isValid() || t.DataVencimento >= t.DataProtesto)
        return QStringLiteral("0000");
    // A protest date one day after the due date is raised to three days and gives "0603"; ten days
    // give "0610".
    const qint64 dias = std::max<qint64>(3, t.DataVencimento.daysTo(t.DataProtesto));
    // 99 days is the last value that fits; from 100 on the title is refused, since a shortened
    // number would order the protest on another day.
    if (dias > 99)
        throw cnab400::RecusaDeCampo(t, banco748::Codigo(), QString::fromLatin1(detalhe), QStringLiteral("Instrução de protesto"),
                                     QStringLiteral("não comporta %1 dias em 2 posições").arg(dias));
    // Padded on the left, so that "06" and the days always make up the four columns.
    return QStringLiteral("06") + FormatarCampo(QString::number(dias), 2, false, u'0');
}

// The discount's date, the due date when it has none or a later one.
QDate dataDesconto(const TBoletoTitulo &t)
{
    // A title without a discount sends no date either, even when DataDesconto is filled in, so
    // date and value agree.
    if (t.ValorDesconto == Currency())
        return QDate();
    // With the due date on the 20th, a discount date of the 10th is kept and one of the 25th
    // becomes the 20th.
    return t.DataDesconto.isValid() && t.DataDesconto <= t.DataVencimento ? t.DataDesconto : t.DataVencimento;
}

// The fields follow one another without a gap from 1 to 400 (118 + 273 = 391, then four columns of
// version and six of sequence). Widening one means moving those after it.
LayoutRegistro cabecalhoRemessa()
{
    return {banco748::Codigo(),
            QStringLiteral("CNAB400 remessa header"),
            400,
            {constante("Identificação", 1, "01REMESSA01"), constante("Serviço", 12, "COBRANCA       "), contaBeneficiario(27, true),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 32, 14,
                       [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.NumeroCPFCGC; }),
             C::Brancos(46, 31), constante("Banco", 77, "748SICREDI        "),
             C::Data(QStringLiteral("Data de processamento"), 95, 8, FormatoData::AAAAMMDD,
                     [](const ContextoRegistro &c) { return primeiroTitulo(c).DataProcessamento; }),
             C::Brancos(103, 8),
             C::Inteiro(QStringLiteral("Número do arquivo"), 111, 7, [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); }),
             C::Brancos(118, 273), constante("Versão", 391, "2.00"), sequencial()}};
}

// Positions 1-334, the same for both kinds but for the fields that say so.
QList<C> detalheComum()
{
    // The list ends at column 334, because detalheRegistrada and detalheSemRegistro both go on
    // from 335. A field that depends on the collection kind decides that inside its own lambda and
    // returns an empty text where the kind does not use it.
    return {
        constante("Tipo de registro", 1, "1"),
        porCarteira("Tipo de cobrança", 2, 2, "AA", "C"),
        C::Texto(QStringLiteral("Tipo de carteira"), 4, 1,
                 [](const ContextoRegistro &c) { return tituloDe(c).BoletoLayout == blCarne ? QStringLiteral("B") : QStringLiteral("A"); }),
        C::Brancos(5, 12),
        constante("Moeda", 17, "AAA"),
        C::Brancos(20, 28),
        nossoNumero(48),
        C::Brancos(57, 1),
        porCarteira("Sem registro", 58, 1, "", "B"),
        C::Brancos(59, 4),
        C::Texto(QStringLiteral("Data de emissão"), 63, 8,
                 [](const ContextoRegistro &c) {
                     // An unregistered title leaves this date empty, but still sends its issue
                     // date at 151 in the six-digit form.
                     const TBoletoTitulo &t = tituloDe(c);
                     return registrada(t) ? t.DataDocumento.toString(QStringLiteral("yyyyMMdd")) : QString();
                 }),
        C::Brancos(71, 1),
        C::Texto(QStringLiteral("Postagem"), 72, 1,
                 [](const ContextoRegistro &c) { return tituloDe(c).EmissaoBoleto == ebBancoEmite ? QStringLiteral("S") : QStringLiteral("N"); }),
        C::Brancos(73, 1),
        C::Texto(QStringLiteral("Emissão do boleto"), 74, 1,
                 [](const ContextoRegistro &c) {
                     // Empty for an unregistered title, unlike the posting flag at 72, which both
                     // kinds fill in. For a registered one the answer follows the same
                     // EmissaoBoleto: bank issue gives "S" there and "A" here, otherwise "N" and
                     // "B".
                     const TBoletoTitulo &t = tituloDe(c);
                     if (!registrada(t))
                         return QString();
                     return t.EmissaoBoleto == ebBancoEmite ? QStringLiteral("A") : QStringLiteral("B");
                 }),
        constante("Parcelas", 75, "0000"),
        C::Brancos(79, 4),
        C::Valor(QStringLiteral("Desconto por dia"), 83, 10, [](const ContextoRegistro &c) { return tituloDe(c).ValorDesconto; }),
        // The title carries the fine as a percentage: "2,00" is "0200".
        C::Valor(QStringLiteral("Multa"), 93, 4, [](const ContextoRegistro &c) { return tituloDe(c).ValorMulta; }),
        C::Brancos(97, 12),
        C::Numero(QStringLiteral("Ocorrência"), 109, 2, [](const ContextoRegistro &c) { return *comandos().codigo(tituloDe(c).TipoOcorrencia); }),
        C::Texto(QStringLiteral("Seu número"), 111, 10, [](const ContextoRegistro &c) { return tituloDe(c).NumeroDocumento; }),
        C::Data(QStringLiteral("Vencimento"), 121, 6, FormatoData::DDMMAA, [](const ContextoRegistro &c) { return tituloDe(c).DataVencimento; }),
        C::Valor(QStringLiteral("Valor do título"), 127, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorDocumento; }),
        C::Brancos(140, 9),
        C::Texto(QStringLiteral("Espécie"), 149, 1,
                 [](const ContextoRegistro &c) { return banco748::LetraEspecie(tituloDe(c).EspecieDocumento); }),
        C::Texto(QStringLiteral("Aceite"), 150, 1,
                 [](const ContextoRegistro &c) {
                     // Any value other than adSim is sent as "N"; an unregistered title sends
                     // nothing.
                     const TBoletoTitulo &t = tituloDe(c);
                     if (!registrada(t))
                         return QString();
                     return t.AceiteDocumento == adSim ? QStringLiteral("A") : QStringLiteral("N");
                 }),
        C::Data(QStringLiteral("Data de emissão"), 151, 6, FormatoData::DDMMAA, [](const ContextoRegistro &c) { return tituloDe(c).DataDocumento; }),
        C::Texto(QStringLiteral("Instrução de protesto"), 157, 4,
                 [](const ContextoRegistro &c) {
                     // instrucaoProtesto runs only for registered titles, so an unregistered one
                     // is never refused for a protest date too far away.
                     const TBoletoTitulo &t = tituloDe(c);
                     return registrada(t) ? instrucaoProtesto(t) : QString();
                 }),
        // The title carries interest as a percentage a day; the field holds
        // the amount a day.
        C::Valor(QStringLiteral("Juros por dia"), 161, 13,
                 [](const ContextoRegistro &c) {
                     // A title of 1.000,00 with 0,03 percent a day is sent as 0,30 a day. The
                     // percentage must not go out as it stands, as it does for the fine at 93.
                     const TBoletoTitulo &t = tituloDe(c);
                     return ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros);
                 }),
        C::Data(QStringLiteral("Data do desconto"), 174, 6, FormatoData::DDMMAA, [](const ContextoRegistro &c) { return dataDesconto(tituloDe(c)); }),
        C::Valor(QStringLiteral("Valor do desconto"), 180, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorDesconto; }),
        C::Zeros(193, 13),
        C::Valor(QStringLiteral("Abatimento"), 206, 13,
                 [](const ContextoRegistro &c) {
                     // An unregistered title sends a zero amount whatever ValorAbatimento holds,
                     // rather than an empty text, since this is a value field.
                     const TBoletoTitulo &t = tituloDe(c);
                     return registrada(t) ? t.ValorAbatimento : Currency();
                 }),
        C::Texto(QStringLiteral("Tipo de pessoa do pagador"), 219, 1,
                 [](const ContextoRegistro &c) {
                     // Only tiPessoaFisica gives "1"; any other kind of registration, an unset one
                     // included, goes out as "2".
                     return tituloDe(c).Sacado.TipoInscricao == tiPessoaFisica ? QStringLiteral("1") : QStringLiteral("2");
                 }),
        porCarteira("Zero", 220, 1, "0", ""),
        C::Numero(QStringLiteral("CPF/CNPJ do pagador"), 221, 14, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.NumeroCPFCGC; }),
        C::Texto(QStringLiteral("Nome do pagador"), 235, 40, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Nome; }),
        C::Texto(QStringLiteral("Endereço do pagador"), 275, 40,
                 [](const ContextoRegistro &c) {
                     // The separating blanks are written even when a part is empty, so a missing
                     // number leaves two blanks in a row, and they count towards the 40 columns.
                     const TBoletoEndereco &e = tituloDe(c).Sacado.Endereco;
                     return e.Rua + u' ' + e.Numero + u' ' + e.Complemento;
                 }),
        codigoDoPagador("Código do pagador no banco", 315, 5, 7),
        constante("Filler", 320, "000000"),
        C::Brancos(326, 1),
        [] {
            // Left-aligned and zero-filled on the right.
            C cep = C::Texto(QStringLiteral("CEP"), 327, 8, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.CEP.texto(); });
            // Only the fill changes, the text stays at the left: "1234567" goes out as "12345670".
            cep.preenchimento = u'0';
            return cep;
        }(),
    };
}

// Goes on from column 335 with the agency's payer code and the guarantor: 335 + 5 = 340, 340 + 14
// = 354, 354 + 41 = 395, where the sequence begins.
LayoutRegistro detalheRegistrada()
{
    QList<C> campos = detalheComum();
    campos += QList<C>{codigoDoPagador("Código do pagador na imobiliária", 335, 0, 3), C::Brancos(340, 14),
                       C::Texto(QStringLiteral("Sacador/avalista"), 354, 41, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.SacadorAvalista; }),
                       sequencial()};
    return {banco748::Codigo(), QString::fromLatin1(detalhe), 400, campos};
}

// From 335 this kind has the payer's city and state in place of the guarantor, which moves the
// agency's payer code to 362. The layout keeps the same name as the registered one, so messages do
// not tell the two apart.
LayoutRegistro detalheSemRegistro()
{
    QList<C> campos = detalheComum();
    campos += QList<C>{C::Texto(QStringLiteral("Cidade"), 335, 25, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Cidade; }),
                       C::Texto(QStringLiteral("Estado"), 360, 2, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Estado.texto(); }),
                       codigoDoPagador("Código do pagador na imobiliária", 362, 0, 3), C::Brancos(367, 28), sequencial()};
    return {banco748::Codigo(), QString::fromLatin1(detalhe), 400, campos};
}

// Lines after the fourth are not written.
LayoutRegistro instrucoes()
{
    // The our-number at 13-21 ties the record to its detail; the four texts of 80 then fill 22 to
    // 341.
    QList<C> campos{constante("Tipo de registro", 1, "2"), C::Brancos(2, 11), nossoNumero(13)};
    // The index is captured by value, since the lambda runs long after the loop.
    // Instrucoes.value(i) gives an empty text past the end, so a title with two lines leaves the
    // third and fourth without text.
    for (int i = 0; i < 4; ++i)
        campos << C::Texto(QStringLiteral("Instrução %1").arg(i + 1), 22 + 80 * i, 80,
                           [i](const ContextoRegistro &c) { return tituloDe(c).Instrucoes.value(i); });
    campos << C::Texto(QStringLiteral("Seu número"), 342, 10, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; })
           << C::Brancos(352, 43) << sequencial();
    return {banco748::Codigo(), QStringLiteral("CNAB400 remessa instrução"), 400, campos};
}

// Informative record k: the title's lines 4k+1 to 4k+4, each after its
// number; a missing line keeps its number.
LayoutRegistro informativo(int k)
{
    // Two columns of type and five of account bring the identification to column 8; its twelve
    // characters end at 19, just before the first line number at 20.
    QList<C> campos{constante("Tipo de registro", 1, "5E"), contaBeneficiario(3, false),
                    C::Texto(QStringLiteral("Identificação do título"), 8, 12, [](const ContextoRegistro &c) {
                        // Both forms come to exactly twelve characters: ten of SeuNumero and " A",
                        // or nine of our-number and "  C". "ABC1" gives "ABC1", six blanks and "
                        // A". Changing one part means changing the padding too.
                        const TBoletoTitulo &t = tituloDe(c);
                        return registrada(t) ? FormatarCampo(t.SeuNumero, 10, true, u' ') + QStringLiteral(" A")
                                             : banco748::NossoNumero9(t) + QStringLiteral("  C");
                    })};
    for (int i = 0; i < 4; ++i) {
        // Record k = 1 and i = 2 give linha 6, the seventh line: its number "07" stands at 184 and
        // its text at 186.
        const int linha = 4 * k + i;
        campos << C::Constante(QStringLiteral("Número da linha"), 20 + 82 * i, QStringLiteral("%1").arg(linha + 1, 2, 10, QChar(u'0')))
               << C::Texto(QStringLiteral("Informativo %1").arg(linha + 1), 22 + 82 * i, 80,
                           [linha](const ContextoRegistro &c) { return tituloDe(c).InstrucoesInformativo.value(linha); });
    }
    // Four blocks of 82 columns from 20 end at 347, which leaves 47 blanks before the sequence.
    campos << C::Brancos(348, 47) << sequencial();
    return {banco748::Codigo(), QStringLiteral("CNAB400 remessa informativo"), 400, campos};
}

// Five records of four lines make the limit of twenty lines. The constructor of Layouts748 builds
// this many and GerarRemessaCNAB400 caps its count with it, so at(k) stays within the deque.
constexpr int RegistrosInformativos = 5;

// Takes the account of the first title, as the header does, so both ends of the file name the same
// beneficiary.
LayoutRegistro trailerRemessa()
{
    return {banco748::Codigo(),
            QStringLiteral("CNAB400 remessa trailer"),
            400,
            {constante("Identificação", 1, "91748"), contaBeneficiario(6, true), C::Brancos(11, 384), sequencial()}};
}

// Takes only the file's date and number, both into the remittance and not into a title. The date
// has no time of day and is stored as midnight.
LayoutRegistro cabecalhoRetorno()
{
    return {banco748::Codigo(),
            QStringLiteral("CNAB400 retorno header"),
            400,
            {C::Brancos(1, 94),
             C::Data(QStringLiteral("Data do arquivo"), 95, 8, FormatoData::AAAAMMDD)
                 .lendo([](L &c, const V &v) { c.remessa->DataArquivo = QDateTime(DataDe(v), QTime(0, 0)); }),
             C::Brancos(103, 8),
             C::Inteiro(QStringLiteral("Número do arquivo"), 111, 7).lendo([](L &c, const V &v) { c.remessa->NumeroArquivo = int(InteiroDe(v)); }),
             C::Brancos(118, 283)}};
}

// The full reading; "B" and "C" lines leave the collection fee unread.
LayoutRegistro detalheRetorno(bool completo)
{
    // The column stays in the layout in both readings, but without a lendo its value goes nowhere,
    // and the title keeps the fee it was created with.
    C despesa = C::Valor(QStringLiteral("Despesa de cobrança"), 176, 13);
    if (completo)
        despesa = despesa.lendo([](L &c, const V &v) { c.titulo->ValorDespesaCobranca = ValorDe(v); });
    // The Brancos entries stand for columns that are not taken, not for columns that must be
    // blank: 1-14 holds the record type and the letter, which LerRetornoCNAB400 tests itself. The
    // occurrence at 109 and the motive at 319 are likewise cut from the line there. NossoNumero
    // receives only the five characters at 51-55, without year or check digit.
    LayoutRegistro l{banco748::Codigo(),
                     QStringLiteral("CNAB400 retorno detalhe"),
                     400,
                     {C::Brancos(1, 14),
                      C::Texto(QStringLiteral("Referência"), 15, 10).lendo([](L &c, const V &v) { c.titulo->Referencia = TextoDe(v); }),
                      C::Brancos(25, 26),
                      C::Texto(QStringLiteral("Nosso número"), 51, 5).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
                      C::Brancos(56, 55),
                      // Always this century.
                      C::Data(QStringLiteral("Data da ocorrência"), 111, 6, FormatoData::DDMMAA)
                          .lendo([](L &c, const V &v) { c.titulo->DataOcorrencia = DataDe(v); }),
                      C::Texto(QStringLiteral("Seu número"), 117, 10).lendo([](L &c, const V &v) { c.titulo->SeuNumero = TextoDe(v); }),
                      C::Brancos(127, 26),
                      C::Valor(QStringLiteral("Valor do título"), 153, 13).lendo([](L &c, const V &v) { c.titulo->ValorDocumento = ValorDe(v); }),
                      C::Brancos(166, 10),
                      despesa,
                      C::Brancos(189, 39),
                      C::Valor(QStringLiteral("Abatimento"), 228, 13).lendo([](L &c, const V &v) { c.titulo->ValorAbatimento = ValorDe(v); }),
                      C::Valor(QStringLiteral("Desconto"), 241, 13).lendo([](L &c, const V &v) { c.titulo->ValorDesconto = ValorDe(v); }),
                      C::Valor(QStringLiteral("Valor recebido"), 254, 13).lendo([](L &c, const V &v) { c.titulo->ValorRecebido = ValorDe(v); }),
                      C::Valor(QStringLiteral("Juros de mora"), 267, 13).lendo([](L &c, const V &v) { c.titulo->ValorMoraJuros = ValorDe(v); }),
                      C::Valor(QStringLiteral("Outros créditos"), 280, 13)
                          .lendo([](L &c, const V &v) { c.titulo->ValorOutrosCreditos = ValorDe(v); }),
                      C::Brancos(293, 36),
                      C::Data(QStringLiteral("Data do crédito"), 329, 8, FormatoData::AAAAMMDD)
                          .lendo([](L &c, const V &v) { c.titulo->DataCredito = DataDe(v); }),
                      C::Brancos(337, 64)}};
    // With this pivot every two-digit year falls in 20YY, so "99" is read as 2099 and not as 1999.
    // The credit date has four digits for its year and does not need it.
    l.anoPivo = 99;
    return l;
}

// Chooses by the same flag as the layout, so one code can give two results: 9 is toRetornoBaixado
// on a full line and toRetornoOutrasOcorrencias on a "B" or "C" line.
const TabelaCodigos<int, TTipoOcorrencia> &ocorrencias(bool completo)
{
    // The second argument is the answer for any code not in the rows.
    static const TabelaCodigos<int, TTipoOcorrencia> curta{
        {{2, toRetornoRegistroConfirmado}, {3, toRetornoRegistroRecusado}, {6, toRetornoLiquidado}}, toRetornoOutrasOcorrencias};
    // Starts as a copy of curta, which must therefore be declared first, and keeps its three rows
    // and its fallback.
    static const TabelaCodigos<int, TTipoOcorrencia> completa = [] {
        auto t = curta;
        // com returns the enlarged table instead of changing its own, hence the assignment in each
        // round.
        for (const auto &[codigo, tipo] : std::initializer_list<std::pair<int, TTipoOcorrencia>>{
                 {9, toRetornoBaixado}, {10, toRetornoBaixado}, {12, toRetornoAbatimentoConcedido}, {17, toRetornoLiquidado},
                 {19, toRetornoProtestado}, {20, toRetornoProtestoSustado}, {23, toRetornoEncaminhadoACartorio},
                 {24, toRetornoRegistroRecusado}, {29, toRetornoRegistroRecusado}, {28, toRetornoDebitoTarifas}})
            t = t.com(codigo, tipo);
        return t;
    }();
    return completo ? completa : curta;
}

// "B" and "C" lines refused for these motives carry no title.
bool ignorada(const QString &linha)
{
    // Compared as text, since some motives carry a letter.
    static const QStringList motivos{QStringLiteral("28"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("08"),
                                     QStringLiteral("A9"), QStringLiteral("B1"), QStringLiteral("B3"), QStringLiteral("F5")};
    // Index 13 is column 14, so the line must have at least 14 characters. The motive is at
    // 319-320, and an "A" line with the same motive is not passed over.
    const QChar letra = linha.at(13);
    return (letra == u'B' || letra == u'C') && motivos.contains(linha.mid(318, 2));
}

// Holds every layout of the bank in one object, so that they are built together and their
// addresses stay fixed. The members are built in the order written, and the constructor then adds
// the informative records, which differ only in k.
struct Layouts748
{
    LayoutRegistro cabecalho = cabecalhoRemessa();
    LayoutRegistro registrada = detalheRegistrada();
    LayoutRegistro semRegistro = detalheSemRegistro();
    LayoutRegistro instrucao = instrucoes();
    // A deque leaves its elements where they are when one is added at the end, so a pointer to an
    // informative layout stays good.
    std::deque<LayoutRegistro> informativos;
    LayoutRegistro trailer = trailerRemessa();
    // The :: is needed because the member hides the function of the same name.
    LayoutRegistro cabecalhoRetorno = ::cabecalhoRetorno();
    LayoutRegistro retornoCompleto = detalheRetorno(true);
    LayoutRegistro retornoCurto = detalheRetorno(false);

    Layouts748()
    {
        for (int k = 0; k < RegistrosInformativos; ++k)
            informativos.push_back(informativo(k));
    }
};

// Built on the first call and kept until the program ends, so the pointers given out by Layouts()
// and by the lambdas of GerarRemessaCNAB400 do not dangle.
const Layouts748 &layouts()
{
    static const Layouts748 l;
    return l;
}

} // namespace

bool TBoletoBanco748::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    // Returns before Arquivo is touched, so the caller's list keeps whatever it held.
    if (Remessa.LayoutArquivo != laCNAB400)
        return false;
    return GerarRemessaCNAB400(Remessa, Arquivo);
}

bool TBoletoBanco748::GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    // Cleared before the first check, so a refusal for lack of titles does not leave the lines of
    // an earlier file behind.
    Arquivo.clear();
    // Must come before any record is built: primeiroTitulo reads Titulos[0].
    if (Remessa.Titulos.Count() == 0)
        throw EBoleto(QStringLiteral("Não há títulos para gerar remessa"));
    const Layouts748 &l = layouts();
    // The chooser states its return type as a reference; a deduced one would return a copy of the
    // layout, gone once the call is over.
    cnab400::GravarRemessa(
        Remessa, Arquivo, banco748::Codigo(), banco748::Nome(), l.cabecalho,
        [&l](const TBoletoTitulo &t) -> const LayoutRegistro & { return registrada(t) ? l.registrada : l.semRegistro; }, l.trailer,
        [&l](const TBoletoTitulo &t) {
            // The order of this list is the order in the file: the instruction record first, then
            // the informative ones from k = 0 up.
            QList<const LayoutRegistro *> depois;
            if (!t.Instrucoes.isEmpty())
                depois << &l.instrucao;
            // Adding 3 rounds up: no lines give 0 records, 1 to 4 give one, 5 give two. With 23
            // lines the division gives 6 and the cap brings it back to 5, so the last three lines
            // are not written.
            const int informativos = std::min(RegistrosInformativos, int((t.InstrucoesInformativo.size() + 3) / 4));
            for (int k = 0; k < informativos; ++k)
                depois << &l.informativos.at(size_t(k));
            return depois;
        });
    return true;
}

bool TBoletoBanco748::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // Titles of an earlier reading go before anything can fail, so after an error the caller does
    // not find old ones.
    Retorno.Titulos.Clear();
    if (Arquivo.isEmpty())
        throw EBoleto(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    // Only the first line is measured here. The layout is marked laOutro before the throw, so a
    // caller that catches the error can still see that the file was not recognised.
    if (Arquivo.first().size() != 400) {
        Retorno.LayoutArquivo = laOutro;
        throw EBoleto(QStringLiteral("Tamanho de registro inválido: %1").arg(Arquivo.first().size()));
    }
    return LerRetornoCNAB400(Retorno, Arquivo);
}

bool TBoletoBanco748::LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // Checks the file before any line is interpreted; it comes before the header is read because
    // Arquivo.first() needs a line to be there.
    cnab400::ConferirRetorno400(Retorno, Arquivo, banco748::Codigo(), banco748::Nome(),
                                QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
    const Layouts748 &l = layouts();
    // The reading context wants a title, though the header layout stores only in the remittance;
    // this one is thrown away.
    TBoletoTitulo vazio;
    ContextoLeitura leitura{Retorno.NomeArquivo, 1, &Retorno, &vazio};
    LerRegistro(l.cabecalhoRetorno, Arquivo.first(), leitura);

    // Each line is read into a fresh title in its place in the list.
    const TBoletoTitulo novo{};
    // Starts after the header and stops before the last line: with five lines, those at index 1, 2
    // and 3 are read. A file of header and trailer alone gives no titles and is not an error.
    for (qsizetype i = 1; i + 1 < Arquivo.size(); ++i) {
        const QString &linha = Arquivo.at(i);
        // The order of the tests matters: an empty line fails the first one and never reaches
        // at(13) in ignorada.
        if (!linha.startsWith(u'1') || ignorada(linha))
            continue;
        // Any letter but "B" and "C", a blank included, gets the full reading.
        const bool completo = linha.at(13) != u'B' && linha.at(13) != u'C';
        // The title is already in the list when its fields are read, so if LerRegistro throws,
        // this title stays there partly filled, along with those before it.
        TBoletoTitulo &t = Retorno.Titulos.Adicionar(novo);
        ContextoLeitura c{Retorno.NomeArquivo, int(i + 1), &Retorno, &t};
        LerRegistro(completo ? l.retornoCompleto : l.retornoCurto, linha, c);
        // Columns 109-110, kept as they came, blanks included; only the copy below is trimmed.
        t.OcorrenciaOriginal = linha.mid(108, 2);
        const QString ocorrencia = t.OcorrenciaOriginal.trimmed();
        if (!ocorrencia.isEmpty()) {
            // On a full line "09" becomes toRetornoBaixado; a number in neither table takes the
            // fallback. The type depends on the letter of the line, while the description below
            // depends on the code alone.
            t.TipoOcorrencia = *ocorrencias(completo).codigo(cnab240::CodigoLido(c, QStringLiteral("Ocorrência"), ocorrencia));
            t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        } else {
            // Blank occurrence columns are accepted: the type becomes the general one and no
            // description is set.
            t.TipoOcorrencia = toRetornoOutrasOcorrencias;
        }
        // Columns 319-320. A motive that is not a number only leaves the description empty and
        // does not stop the reading, unlike an occurrence.
        t.MotivoRejeicaoComando = linha.mid(318, 2);
        t.DescricaoMotivoRejeicaoComando = VerificaMotivoRejeicaoComando(t.MotivoRejeicaoComando);
    }
    return true;
}

QString TBoletoBanco748::VerificaOcorrenciaOriginal(const QString &Codigo)
{
    // Banco do Brasil's texts, but for the rows where this bank's differ or
    // it has more.
    static const QHash<int, QString> proprios = TextosPorCodigo({
        "24-Entrada rejeitada por CEP irregular",
        "27-Baixa rejeitada",
        "28-Tarifa",
        "29-Rejeição do pagador",
        "30-Alteração rejeitada",
        "32-Instrução rejeitada",
        "33-Confirmação de pedido de alteração de outros dados",
        "34-Retirado de cartório e manutenção em carteira",
        "35-Aceite do pagador",
    });
    // Blanks around the code do not count, so "9 " and "09" find the same text.
    const QString codigo = Codigo.trimmed();
    if (codigo.isEmpty())
        return QString();
    // Must come before toInt, which gives 0 for a text that is no number and would pass it off as
    // code 0.
    if (!SoDigitos(codigo))
        throw EBoleto(QStringLiteral("O código \"%1\" não é um número").arg(Codigo));
    const int numero = codigo.toInt();
    // The bank's own text wins; code 24 gives the CEP text even if the shared table has one for
    // it.
    return proprios.value(numero, cnab400::TextoOcorrencia(numero));
}

QString TBoletoBanco748::VerificaMotivoRejeicaoComando(const QString &Codigo)
{
    // Keyed by number, so "07" and "7" find the same row. Motives with a letter have no place
    // here, although ignorada compares some of them.
    static const QHash<int, QString> motivos = TextosPorCodigo({
        "00-Sem Motivos",
        "01-Código do Banco Inválido",
        "02-Código do Registro Detalhe Inválido",
        "03-Código da Ocorrência Inválido",
        "04-Código da Ocorrência não Permitida para a Carteira",
        "05-Código da Ocorrência não numérico",
        "07-Cooperativa/Conta/Agência ou Dígito Inválidos",
        "08-Nosso Número Inválido",
        "09-Nosso Número Duplicado",
        "10-Carteira Inválida",
        "14-Título Protestado",
        "15-Cooperativa/Carteira/Conta/Agência/Nosso Número Inválidos",
        "16-Data de Vencimento Inválida",
        "17-Data de Vencimento Anterior a Data de Emissão",
        "18-Vencimento fora do prazo de operação",
        "20-Valor do Título Inválido",
        "21-Espécie do título inválida",
        "22-Espécie não permitida para a carteira",
        "24-Data de emissão inválida",
        "29-Valor do desconto maior ou igual ao valor do título",
        "31-Concessão de desconto - existe desconto anterior",
        "33-Valor abatimento inválido",
        "34-Valor abatimento maior/igual ao valor do título",
        "38-Prazo para protesto inválido",
        "39-Pedido de protesto não permitido para o título",
        "40-Título com ordem de protesto emitida",
        "41-Pedido de cancelamento/sustação sem instrução de protesto",
        "44-Cooperativa de crédito/agência cedente não prevista",
        "45-Nome do sacado inválido",
        "46-Tipo/Número de inscrição do sacado inválidos",
        "47-Endereço do sacado não informado",
        "48-CEP irregular",
        "49-Número de inscrição do sacado/avalista inválido",
        "50-Sacador/Avalista não informado",
        "60-Movimento para o título não cadastrado",
        "63-Entrada para o título já cadastrado",
        "99-Outros motivos",
    });
    // A motive such as "A9" ends here with an empty text; the caller still has the raw code in
    // MotivoRejeicaoComando.
    const QString codigo = Codigo.trimmed();
    if (codigo.isEmpty() || !SoDigitos(codigo))
        return QString();
    // An unlisted number, 6 for instance, gives an empty text, with no general description in its
    // place.
    return motivos.value(codigo.toInt());
}

// Remittance records first, in file order, then those of the return. The pointers belong to the
// static object, so the caller must not delete them.
QList<const LayoutRegistro *> TBoletoBanco748::Layouts() const
{
    const Layouts748 &l = layouts();
    QList<const LayoutRegistro *> todos{&l.cabecalho, &l.registrada, &l.semRegistro, &l.instrucao};
    for (const LayoutRegistro &i : l.informativos)
        todos << &i;
    return todos + QList<const LayoutRegistro *>{&l.trailer, &l.cabecalhoRetorno, &l.retornoCompleto, &l.retornoCurto};
}
