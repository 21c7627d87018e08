/*
 * Writes and reads bank 104's CNAB 240 files from record layouts, lists of fields that each have a
 * position, a width and a function that takes the value from a title or stores it there. The
 * layouts of both systems are built once and shared. Writing moves one context through the
 * headers, the segments of each title and the trailers; its sequence is the segment number in the
 * details and a record count in the trailers. Reading puts the file header into a temporary title,
 * whose beneficiary is then copied into the titles made from segments T and U.
 */
#include "boleto/bancos/UCob104.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab240.h"
#include "boleto/bancos/Cnab240Motivos.h"
#include "boleto/bancos/UCob000.h"
#include "boleto/bancos/UCob001.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"

using banco104::Sistema;

namespace {

using C = CampoRegistro;
using L = ContextoLeitura;
using V = ValorCampo;

// Valid while a title's segments are written or read. The remittance's headers and trailers have
// no current title, so the header fields go through primeiroTitulo instead.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// Needs at least one title; GerarRemessaCNAB240 refuses an empty list before it writes the
// headers.
const TBoletoTitulo &primeiroTitulo(const ContextoRegistro &c) { return c.remessa->Titulos[0]; }
const TBoletoCedente &cedentePrimeiro(const ContextoRegistro &c) { return primeiroTitulo(c).Cedente; }
const TBoletoContaBancaria &contaPrimeiro(const ContextoRegistro &c) { return cedentePrimeiro(c).ContaBancaria; }

// Records are put together in a vector and copied into their layout once:
// a QList of fields grown in place is reported by the sanitizer build as
// writing past its buffer.
using Campos = std::vector<C>;

Campos &operator<<(Campos &campos, const C &campo)
{
    campos.push_back(campo);
    return campos;
}

// Adds a group of fields, such as those of codigoSICOB, in one step. The two lists must be
// different objects, since a vector cannot insert a range of its own elements.
Campos &operator<<(Campos &campos, const Campos &mais)
{
    campos.insert(campos.end(), mais.begin(), mais.end());
    return campos;
}

// The name is UTF-8 because field names have accents; the text is read as Latin-1, so it should
// stay ASCII. No width is given: the text's length is the width, and a zero dropped from "0001"
// would leave a position uncovered.
C constante(const char *nome, int posicao, const char *texto)
{
    return C::Constante(QString::fromUtf8(nome), posicao, QString::fromLatin1(texto));
}

// The last digit always stays, so "000" gives "0" and " 0045 " gives "45"; an empty text gives "0"
// too. The size is signed, so for an empty text size - 1 is -1 and the loop does not start.
QString semZerosAEsquerda(const QString &texto)
{
    QString numero = texto.trimmed();
    qsizetype zeros = 0;
    while (zeros < numero.size() - 1 && numero.at(zeros) == u'0')
        ++zeros;
    numero.remove(0, zeros);
    return numero.isEmpty() ? QStringLiteral("0") : numero;
}

// A number of the system written without cutting: its leading zeros go, and
// what is still wider than the field stops the file naming the field. A
// number without them is read in place.
C numeroInteiro(const QString &nome, int posicao, int tamanho, std::function<const QString &(const ContextoRegistro &)> origem)
{
    // The lambda names V as its return type because it returns either a pointer to the title's
    // string or a new string.
    return C::Inteiro(nome, posicao, tamanho, [origem](const ContextoRegistro &c) -> V {
        const QString &numero = origem(c);
        // A first character above '0' rules out a leading zero or blank, and a last one above the
        // space rules out a trailing blank. Such a number is passed by pointer, without a copy, so
        // origem must refer to a string that lives until the record is written, never to a
        // temporary.
        if (!numero.isEmpty() && numero.front() > u'0' && numero.back() > u' ')
            return &numero;
        return semZerosAEsquerda(numero);
    });
}

QString dv(const QString &numero) { return Modulo11(numero, 9, false); }

// The agency-and-account digit of the SICOB headers and segment P.
QString digitoAgenciaConta(const TBoletoContaBancaria &conta)
{
    // The digit is taken over 17 characters: agency 1234 and account 56789 give "01234" followed
    // by "000000056789". The agency's and the account's own digits take no part.
    return dv(FormatarCampo(conta.CodigoAgencia, 5, false, u'0') + FormatarCampo(conta.NumeroConta, 12, false, u'0'));
}

// Both characters go into one field, positions 61-62 of segment P. The systems differ when the
// bank or the client issues the slip; the reissue codes are the same. Without a default the
// compiler can warn about a new issue form, and the empty text at the end is reached just by a
// value outside the enumeration.
QString emissao(Sistema sistema, TEmissaoBoleto e)
{
    const bool sicob = sistema == Sistema::SICOB;
    switch (e) {
    case ebBancoEmite: return sicob ? QStringLiteral("11") : QStringLiteral("22");
    case ebClienteEmite: return sicob ? QStringLiteral("22") : QStringLiteral("20");
    case ebBancoReemite: return QStringLiteral("41");
    case ebBancoNaoReemite: return QStringLiteral("52");
    }
    return QString();
}

// These tests keep related fields of a record in step: the code, the date and the amount of a
// charge ask the same question, so a code for "no interest" cannot appear beside an amount.
bool temJuros(const TBoletoTitulo &t) { return t.ValorMoraJuros > Currency(); }
bool temDesconto(const TBoletoTitulo &t) { return t.ValorDesconto > Currency(); }
// Both dates must be valid and the protest strictly later than the due date, so a title with
// protest has at least one day to write; on the due date itself there is none. temBaixa follows
// the same rule.
bool temProtesto(const TBoletoTitulo &t) { return t.DataProtesto.isValid() && t.DataVencimento.isValid() && t.DataProtesto > t.DataVencimento; }
bool temBaixa(const TBoletoTitulo &t) { return t.DataBaixa.isValid() && t.DataVencimento.isValid() && t.DataBaixa > t.DataVencimento; }
// The limit itself counts as a fine, unlike interest and discount, which need more than zero.
bool temMulta(const TBoletoTitulo &t) { return t.ValorMulta >= Currency::fromUnits(10000); }

// Lines holding nothing but blanks count as no instructions, because the trim also removes the
// separators the join puts between them. SICOB then writes no segment S for the title.
bool temInstrucoes(const TBoletoTitulo &t) { return !t.Instrucoes.join(QStringLiteral("\r\n")).trimmed().isEmpty(); }

// Lines the title does not have are empty, so segment S can ask for four whatever the list's size.
QString linhaInstrucao(const TBoletoTitulo &t, int i) { return i < t.Instrucoes.size() ? t.Instrucoes.at(i) : QString(); }

// The first fields of every record: bank, batch and record type.
Campos inicio(const char *lote, const char *tipo)
{
    // Fills positions 1-8. The batch is "0000" in the file header, "9999" in the file trailer and
    // "0001" in between, as the file has a single batch.
    return {constante("Banco", 1, "104"), constante("Lote", 4, lote), constante("Tipo de registro", 8, tipo)};
}

// Sequence, segment letter, blank and the command: positions 9-17 of P, Q
// and S.
Campos detalhe(const char *segmento, bool comMovimento = true)
{
    Campos campos = inicio("0001", "3");
    // The sequence is read from the context when the record is written, so it must be advanced
    // before each segment.
    campos << C::Inteiro(QStringLiteral("Sequencial no lote"), 9, 5, [](const ContextoRegistro &c) { return qint64(c.sequencial); })
           << constante("Segmento", 14, segmento) << C::Brancos(15, 1);
    // Segment R passes false and puts its own constant at 16, so the position is not described
    // twice.
    if (comMovimento)
        campos << C::Numero(QStringLiteral("Código de movimento"), 16, 2,
                            [](const ContextoRegistro &c) { return cnab240::CodigoMovimento(cnab240::Movimentos(), tituloDe(c)); });
    return campos;
}

LayoutRegistro layout(Sistema sistema, const char *nome, const Campos &campos)
{
    // The suffix tells the two systems' records apart by name, since both variants of a record
    // share the rest of it.
    const QString sufixo = sistema == Sistema::SICOB ? QStringLiteral(" SICOB") : QStringLiteral(" SIGCB");
    return {banco104::Codigo(), QString::fromLatin1(nome) + sufixo, 240, QList<C>(campos.begin(), campos.end())};
}

// The beneficiary code, its digit and the agency-and-account digit, as the
// SICOB headers and segment P write them.
Campos codigoSICOB(int posicao, const std::function<const TBoletoCedente &(const ContextoRegistro &)> &cedente)
{
    // Fourteen positions in all, 12 + 1 + 1: 59-72 in the file header, 60-73 in the batch header
    // and 24-37 in segment P. The cedente function is copied into the fields, because the layout
    // outlives this call. The headers pass the first title's beneficiary, segment P the current
    // title's.
    return {numeroInteiro(QStringLiteral("Código do beneficiário"), posicao, 12,
                          [cedente](const ContextoRegistro &c) -> const QString & { return cedente(c).CodigoCedente; }),
            C::Inteiro(QStringLiteral("Dígito do código do beneficiário"), posicao + 12, 1,
                       [cedente](const ContextoRegistro &c) { return cedente(c).DigitoCodigoCedente.trimmed(); }),
            C::Numero(QStringLiteral("Dígito da agência e conta"), posicao + 13, 1,
                      [cedente](const ContextoRegistro &c) { return digitoAgenciaConta(cedente(c).ContaBancaria); })};
}

C codigoSIGCB(int posicao, const std::function<const TBoletoCedente &(const ContextoRegistro &)> &cedente)
{
    // Six positions after the leading zeros go: "0123456" is written as 123456, while a longer
    // code, such as that of a SICOB title in a file whose first title is SIGCB, stops the file.
    return numeroInteiro(QStringLiteral("Código do beneficiário"), posicao, 6,
                         [cedente](const ContextoRegistro &c) -> const QString & { return cedente(c).CodigoCedente; });
}

C convenio(int posicao)
{
    // Starts at 33 in the file header and at 34 in the batch header, because the CPF/CNPJ before
    // it has 14 positions in the first and 15 in the second.
    return C::Numero(QStringLiteral("Convênio"), posicao, 16, [](const ContextoRegistro &c) { return contaPrimeiro(c).Convenio; });
}

LayoutRegistro cabecalhoArquivo(Sistema s)
{
    const bool sicob = s == Sistema::SICOB;
    // The fields cover positions 1-240 without a gap. Where the systems differ, both branches fill
    // the same stretch, so what follows keeps its place: 33-52 here and 59-72 further down.
    Campos campos = inicio("0000", "0");
    campos << C::Brancos(9, 9)
           << C::Numero(QStringLiteral("Tipo de inscrição do beneficiário"), 18, 1,
                        [](const ContextoRegistro &c) { return cnab240::TipoInscricaoCabecalho(cedentePrimeiro(c).TipoInscricao); })
           << C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 19, 14, [](const ContextoRegistro &c) { return cedentePrimeiro(c).NumeroCPFCGC; });
    if (sicob)
        campos << convenio(33) << C::Brancos(49, 4);
    else
        campos << C::Zeros(33, 20);
    campos << C::Numero(QStringLiteral("Agência"), 53, 5, [](const ContextoRegistro &c) { return contaPrimeiro(c).CodigoAgencia; })
           << C::Numero(QStringLiteral("Dígito da agência"), 58, 1, [](const ContextoRegistro &c) { return contaPrimeiro(c).DigitoAgencia; });
    if (sicob)
        campos << codigoSICOB(59, cedentePrimeiro);
    else
        campos << codigoSIGCB(59, cedentePrimeiro) << C::Zeros(65, 8);
    // The generation time is the clock's for SICOB and that of DataArquivo for SIGCB, so a SICOB
    // file generated twice from the same data can differ in its header. The layout version matters
    // beyond this record: LerRetorno tells the systems apart by the same positions, 164-166, where
    // "050" means SIGCB.
    campos << C::Texto(QStringLiteral("Nome do beneficiário"), 73, 30, [](const ContextoRegistro &c) { return cedentePrimeiro(c).Nome; })
           << C::Texto(QStringLiteral("Nome do banco"), 103, 30, [](const ContextoRegistro &) { return QStringLiteral("CAIXA ECONOMICA FEDERAL"); })
           << C::Brancos(133, 10) << constante("Remessa", 143, "1")
           << C::Data(QStringLiteral("Data de geração"), 144, 8, FormatoData::DDMMAAAA,
                      [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); })
           << C::Hora(QStringLiteral("Hora de geração"), 152, 6, FormatoHora::HHMMSS,
                      sicob ? OrigemCampo([](const ContextoRegistro &) { return Relogio::Agora().time(); })
                            : OrigemCampo([](const ContextoRegistro &c) { return c.remessa->DataArquivo.time(); }))
           << C::Inteiro(QStringLiteral("Número do arquivo"), 158, 6, [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); })
           << constante("Versão do layout", 164, sicob ? "030" : "050") << C::Zeros(167, 5) << C::Brancos(172, 20)
           << C::Texto(QStringLiteral("Situação do arquivo"), 192, 20,
                       [sicob](const ContextoRegistro &c) {
                           // A test file is marked in both systems; a production file is named as
                           // such just by SIGCB, and SICOB leaves the field blank.
                           if (c.remessa->TipoMovimento == tmRemessaTeste)
                               return QStringLiteral("REMESSA-TESTE");
                           return sicob ? QString() : QStringLiteral("REMESSA-PRODUÇÃO");
                       })
           << C::Brancos(212, 29);
    return layout(s, "CNAB240 remessa header de arquivo", campos);
}

LayoutRegistro cabecalhoLote(Sistema s)
{
    const bool sicob = s == Sistema::SICOB;
    Campos campos = inicio("0001", "1");
    campos << constante("Operação", 9, "R") << constante("Serviço", 10, "01") << constante("Forma de lançamento", 12, "00")
           << constante("Versão do layout do lote", 14, sicob ? "020" : "060") << C::Brancos(17, 1)
           << C::Numero(QStringLiteral("Tipo de inscrição do beneficiário"), 18, 1,
                        [](const ContextoRegistro &c) { return cnab240::TipoInscricaoCabecalho(cedentePrimeiro(c).TipoInscricao); })
           << C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 19, 15, [](const ContextoRegistro &c) { return cedentePrimeiro(c).NumeroCPFCGC; });
    // Positions 34-53: SICOB has the 16-digit agreement and four blanks, SIGCB the six-digit
    // beneficiary code and zeros.
    if (sicob)
        campos << convenio(34) << C::Brancos(50, 4);
    else
        campos << codigoSIGCB(34, cedentePrimeiro) << C::Zeros(40, 14);
    campos << C::Numero(QStringLiteral("Agência"), 54, 5, [](const ContextoRegistro &c) { return contaPrimeiro(c).CodigoAgencia; });
    // SICOB writes a fixed "0" for the agency's digit in this record, while its file header takes
    // the digit from the account. Both branches end at 73, just before the name.
    if (sicob)
        campos << constante("Dígito da agência", 59, "0") << codigoSICOB(60, cedentePrimeiro);
    else
        campos << C::Numero(QStringLiteral("Dígito da agência"), 59, 1, [](const ContextoRegistro &c) { return contaPrimeiro(c).DigitoAgencia; })
               << codigoSIGCB(60, cedentePrimeiro) << C::Zeros(66, 8);
    campos << C::Texto(QStringLiteral("Nome do beneficiário"), 74, 30, [](const ContextoRegistro &c) { return cedentePrimeiro(c).Nome; })
           << C::Brancos(104, 80)
           << C::Inteiro(QStringLiteral("Número do arquivo"), 184, 8, [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); })
           << C::Data(QStringLiteral("Data de gravação"), 192, 8, FormatoData::DDMMAAAA,
                      [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); });
    // The stretch 200-207 has the same width in both systems and differs in its filler alone,
    // blanks or zeros.
    if (sicob)
        campos << C::Brancos(200, 8);
    else
        campos << C::Zeros(200, 8);
    campos << C::Brancos(208, 33);
    return layout(s, "CNAB240 remessa header de lote", campos);
}

LayoutRegistro segmentoP(Sistema s)
{
    const bool sicob = s == Sistema::SICOB;
    // Takes the beneficiary from the current title, not from the first. The reference in the
    // return type is needed: a deduced type would be a copy, and the fields that keep a reference
    // to its code would then refer to a temporary.
    const auto cedente = [](const ContextoRegistro &c) -> const TBoletoCedente & { return tituloDe(c).Cedente; };
    Campos campos = detalhe("P");
    // The agency and its digit are handed over as pointers into the title, which saves a copy of
    // each text per record.
    campos << C::Numero(QStringLiteral("Agência"), 18, 5, [](const ContextoRegistro &c) -> V { return &tituloDe(c).Cedente.ContaBancaria.CodigoAgencia; })
           << C::Numero(QStringLiteral("Dígito da agência"), 23, 1,
                        [](const ContextoRegistro &c) -> V { return &tituloDe(c).Cedente.ContaBancaria.DigitoAgencia; });
    // Positions 24-59 hold the same information in two arrangements. SICOB has a number of 11
    // digits at 47-57; SIGCB has the modality at 41-42 and the number in 15 digits at 43-57, the
    // 17 digits that FormataNossoNumero prints before the hyphen.
    if (sicob) {
        campos << codigoSICOB(24, cedente) << C::Brancos(38, 9)
               << numeroInteiro(QStringLiteral("Nosso número"), 47, 11, [](const ContextoRegistro &c) -> const QString & { return tituloDe(c).NossoNumero; })
               // The bank reads the wallet's last character ("SR" → "R").
               << C::Numero(QStringLiteral("Carteira"), 58, 1, [](const ContextoRegistro &c) -> V { return &tituloDe(c).Carteira; })
                      .comUltimosCaracteres()
               << C::Numero(QStringLiteral("Cadastramento"), 59, 1, [](const ContextoRegistro &c) {
                      return tituloDe(c).TipoCarteira == tcSemRegistro ? QStringLiteral("2") : QStringLiteral("1");
                  });
    } else {
        campos << codigoSIGCB(24, cedente) << C::Zeros(30, 11)
               // Without modality no number can be registered: the title
               // is refused rather than sent with two blanks.
               << C::Numero(QStringLiteral("Modalidade do nosso número"), 41, 2,
                            [](const ContextoRegistro &c) -> V {
                                // Evaluated for each title as its record is written, so a wallet
                                // without modality in a later title stops a file already begun.
                                const QString m = banco104::Modalidade(tituloDe(c));
                                if (m.isEmpty())
                                    throw cnab400::RecusaDeCampo(tituloDe(c), banco104::Codigo(), QStringLiteral("CNAB240 remessa segmento P SIGCB"),
                                                                 QStringLiteral("Modalidade do nosso número"),
                                                                 QStringLiteral("não tem valor para a carteira \"%1\" (só RG, CR ou SR)")
                                                                     .arg(tituloDe(c).Carteira));
                                return m;
                            })
               << numeroInteiro(QStringLiteral("Nosso número"), 43, 15, [](const ContextoRegistro &c) -> const QString & { return tituloDe(c).NossoNumero; })
               << constante("Carteira", 58, "1") << constante("Cadastramento", 59, "1");
    }
    // From here to the protest days the positions are common to both systems; the differences lie
    // in the values, which is why several functions capture sicob or s.
    campos << constante("Tipo de documento", 60, "2")
           << C::Numero(QStringLiteral("Emissão e distribuição"), 61, 2,
                        [s](const ContextoRegistro &c) { return emissao(s, tituloDe(c).EmissaoBoleto); })
           // SIGCB's own number has 19 characters: the bank takes its last 11.
           << C::Numero(QStringLiteral("Seu número"), 63, 11, [](const ContextoRegistro &c) -> V { return &tituloDe(c).SeuNumero; })
                  .comUltimosCaracteres()
           << C::Brancos(74, 4)
           << C::Data(QStringLiteral("Vencimento"), 78, 8, FormatoData::DDMMAAAA, [](const ContextoRegistro &c) { return tituloDe(c).DataVencimento; })
           << C::Valor(QStringLiteral("Valor do título"), 86, 15, [](const ContextoRegistro &c) { return tituloDe(c).ValorDocumento; })
           << C::Zeros(101, 5) << constante("Aceite do banco", 106, "0")
           << C::Numero(QStringLiteral("Espécie"), 107, 2, [](const ContextoRegistro &c) { return *cnab240::EspeciesComApolice().codigo(tituloDe(c).EspecieDocumento); })
           << C::Texto(QStringLiteral("Aceite"), 109, 1,
                       [](const ContextoRegistro &c) { return tituloDe(c).AceiteDocumento == adSim ? QStringLiteral("A") : QStringLiteral("N"); })
           << C::Data(QStringLiteral("Data de emissão"), 110, 8, FormatoData::DDMMAAAA, [](const ContextoRegistro &c) { return tituloDe(c).DataDocumento; })
           // Without interest SICOB writes "4", SIGCB "3".
           << C::Numero(QStringLiteral("Código de juros"), 118, 1,
                        [sicob](const ContextoRegistro &c) {
                            return temJuros(tituloDe(c)) ? QStringLiteral("1") : sicob ? QStringLiteral("4") : QStringLiteral("3");
                        })
           << C::Data(QStringLiteral("Data de juros"), 119, 8, FormatoData::DDMMAAAA,
                      [](const ContextoRegistro &c) -> V { return temJuros(tituloDe(c)) ? tituloDe(c).DataMoraJuros : QDate(); })
           // The title carries interest as a percentage a day; the field
           // holds the amount a day in both systems.
           << C::Valor(QStringLiteral("Juros por dia"), 127, 15,
                       [](const ContextoRegistro &c) -> V {
                           // For a document of 1000.00 with 0.1 percent a day the field gets 1.00.
                           // A title without interest writes zero, together with the code for no
                           // interest and an empty date.
                           const TBoletoTitulo &t = tituloDe(c);
                           return temJuros(t) ? ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros) : Currency();
                       })
           << C::Numero(QStringLiteral("Código de desconto"), 142, 1,
                        [](const ContextoRegistro &c) { return temDesconto(tituloDe(c)) ? QStringLiteral("1") : QStringLiteral("0"); })
           << C::Data(QStringLiteral("Data do desconto"), 143, 8, FormatoData::DDMMAAAA,
                      [sicob](const ContextoRegistro &c) -> V {
                          // Without a discount the date is empty whatever DataDesconto holds. With
                          // one, SIGCB falls back on the due date when the title has no valid
                          // discount date, while SICOB passes on the date as it is.
                          const TBoletoTitulo &t = tituloDe(c);
                          if (!temDesconto(t))
                              return QDate();
                          return t.DataDesconto.isValid() || sicob ? t.DataDesconto : t.DataVencimento;
                      })
           << C::Valor(QStringLiteral("Valor do desconto"), 151, 15,
                       [](const ContextoRegistro &c) -> V { return temDesconto(tituloDe(c)) ? tituloDe(c).ValorDesconto : Currency(); })
           << C::Valor(QStringLiteral("Valor do IOF"), 166, 15, [](const ContextoRegistro &c) { return tituloDe(c).ValorIOF; })
           << C::Valor(QStringLiteral("Valor do abatimento"), 181, 15, [](const ContextoRegistro &c) { return tituloDe(c).ValorAbatimento; })
           << C::Texto(QStringLiteral("Identificação do título na empresa"), 196, 25,
                       [sicob](const ContextoRegistro &c) -> V {
                           // SICOB writes the whole number. SIGCB keeps the last 11 characters,
                           // the same ones as in the field at 63: "14000000123456789-5" becomes
                           // "123456789-5". A number that is not shortened goes by pointer, a
                           // shortened one as a new string.
                           const QString &seu = tituloDe(c).SeuNumero;
                           if (sicob || seu.size() <= 11)
                               return &seu;
                           return seu.right(11);
                       })
           << C::Numero(QStringLiteral("Código de protesto"), 221, 1,
                        [](const ContextoRegistro &c) { return temProtesto(tituloDe(c)) ? QStringLiteral("1") : QStringLiteral("3"); })
           // Days that do not fit are refused: cut to their last digits the
           // bank would protest on another day.
           << C::Inteiro(QStringLiteral("Dias de protesto"), 222, 2, [](const ContextoRegistro &c) -> V {
                  // Counted from the due date: a protest five days after it writes 5. The field
                  // has two positions, so 99 days is the most it takes.
                  const TBoletoTitulo &t = tituloDe(c);
                  return temProtesto(t) ? t.DataVencimento.daysTo(t.DataProtesto) : 0;
              });
    // SICOB takes the write-off from the title, in up to 999 days after the due date. SIGCB writes
    // a fixed code and ten days, and does not look at DataBaixa.
    if (sicob) {
        campos << C::Numero(QStringLiteral("Código de baixa"), 224, 1,
                            [](const ContextoRegistro &c) { return temBaixa(tituloDe(c)) ? QStringLiteral("1") : QStringLiteral("2"); })
               << C::Inteiro(QStringLiteral("Dias de baixa"), 225, 3, [](const ContextoRegistro &c) -> V {
                      const TBoletoTitulo &t = tituloDe(c);
                      return temBaixa(t) ? t.DataVencimento.daysTo(t.DataBaixa) : 0;
                  });
    } else {
        campos << constante("Código de baixa", 224, "1") << constante("Dias de baixa", 225, "010");
    }
    // The currency closes the common part; the ten positions after it differ just in the filler.
    campos << constante("Moeda", 228, "09");
    if (sicob)
        campos << C::Brancos(230, 10);
    else
        campos << C::Zeros(230, 10);
    campos << C::Brancos(240, 1);
    return layout(s, "CNAB240 remessa segmento P", campos);
}

// The payer's segment is Banco do Brasil's with the bank and the tail blank.
LayoutRegistro segmentoQ(Sistema s)
{
    // The given fields take the place of the borrowed ones at the same positions, here 1-3 and
    // 170-240. The rest stays as banco001 defines it, so a change to its segment Q also changes
    // this record.
    LayoutRegistro q = LayoutComCampos(banco001::SegmentoQ(), banco104::Codigo(), {constante("Banco", 1, "104"), C::Brancos(170, 71)});
    q.nome += s == Sistema::SICOB ? QStringLiteral(" SICOB") : QStringLiteral(" SIGCB");
    return q;
}

// SICOB's instructions: the title's first four lines.
LayoutRegistro segmentoS()
{
    // The four messages start at 19, 59, 99 and 139 and end at 178, where the blanks take over. A
    // fifth instruction line and those after it are not written.
    Campos campos = detalhe("S");
    campos << constante("Tipo de impressão", 18, "3");
    // The index is captured by value because the functions run when a record is written, long
    // after the loop has ended.
    for (int i = 0; i < 4; ++i)
        campos << C::Texto(QStringLiteral("Mensagem %1").arg(i + 1), 19 + 40 * i, 40,
                           [i](const ContextoRegistro &c) { return linhaInstrucao(tituloDe(c), i); });
    campos << C::Brancos(179, 62);
    return layout(Sistema::SICOB, "CNAB240 remessa segmento S", campos);
}

// SIGCB's fine, as a percentage of the document value, dated when later than
// today.
LayoutRegistro segmentoR()
{
    // Written for every title of a SIGCB file, with or without a fine; without one it carries code
    // "3", an empty date and a zero amount.
    Campos campos = detalhe("R", false);
    campos << constante("Código de movimento", 16, "01") << C::Zeros(18, 48)
           << C::Numero(QStringLiteral("Código da multa"), 66, 1,
                        [](const ContextoRegistro &c) { return temMulta(tituloDe(c)) ? QStringLiteral("1") : QStringLiteral("3"); })
           << C::Data(QStringLiteral("Data da multa"), 67, 8, FormatoData::DDMMAAAA,
                      [](const ContextoRegistro &c) -> V {
                          // "Today" is asked from the clock as the record is written, not when the
                          // layout is built. An empty date does not cancel the fine: the code and
                          // the amount depend on temMulta alone.
                          const TBoletoTitulo &t = tituloDe(c);
                          return temMulta(t) && t.DataMulta.isValid() && t.DataMulta > Relogio::Hoje() ? t.DataMulta : QDate();
                      })
           << C::Valor(QStringLiteral("Valor da multa"), 75, 15,
                       [](const ContextoRegistro &c) -> V {
                           // A fine of 2 percent on 500.00 writes 10.00.
                           const TBoletoTitulo &t = tituloDe(c);
                           return temMulta(t) ? ValorDoPercentual(t.ValorDocumento, t.ValorMulta) : Currency();
                       })
           << C::Brancos(90, 151);
    return layout(Sistema::SIGCB, "CNAB240 remessa segmento R", campos);
}

LayoutRegistro trailerLote(Sistema s)
{
    // The counts come from the context, where GerarRemessaCNAB240 has by now put the number of
    // records of the batch in sequencial and added up titles and amounts.
    Campos campos = inicio("0001", "5");
    campos << C::Brancos(9, 9);
    // SICOB starts with the count of titles at 18; SIGCB has the count of records there and the
    // titles at 24. The total is 18 positions wide in the first and 17 in the second.
    if (s == Sistema::SICOB) {
        campos << C::Inteiro(QStringLiteral("Quantidade de títulos"), 18, 6, [](const ContextoRegistro &c) { return qint64(c.quantidadeTitulos); })
               << C::Valor(QStringLiteral("Valor dos títulos"), 24, 18, [](const ContextoRegistro &c) { return c.valorTotal; })
               << constante("Zero", 42, "0") << C::Brancos(43, 198);
    } else {
        campos << C::Inteiro(QStringLiteral("Quantidade de registros do lote"), 18, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })
               << C::Inteiro(QStringLiteral("Quantidade de títulos"), 24, 6, [](const ContextoRegistro &c) { return qint64(c.quantidadeTitulos); })
               << C::Valor(QStringLiteral("Valor dos títulos"), 30, 17, [](const ContextoRegistro &c) { return c.valorTotal; })
               << C::Zeros(47, 46) << C::Brancos(93, 148);
    }
    return layout(s, "CNAB240 remessa trailer de lote", campos);
}

LayoutRegistro trailerArquivo(Sistema s)
{
    // The count of batches is fixed at one, in line with the single "0001" of the other records.
    // sequencial now holds the lines of the whole file, this one included.
    Campos campos = inicio("9999", "9");
    campos << C::Brancos(9, 9) << constante("Quantidade de lotes", 18, "000001")
           << C::Inteiro(QStringLiteral("Quantidade de registros"), 24, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })
           << C::Brancos(30, 211);
    return layout(s, "CNAB240 remessa trailer de arquivo", campos);
}

// The return: the file header's beneficiary (into a title whose values every
// title read takes), the batch header's number and, for SIGCB, date.
LayoutRegistro cabecalhoRetorno()
{
    // The reference in the return type is essential here too: with a deduced type the readers
    // below would store their values in a copy, and the title would stay empty.
    const auto cedente = [](L &c) -> TBoletoCedente & { return c.titulo->Cedente; };
    // One layout serves both systems. The positions given as blanks are those from which nothing
    // is kept; 1-17, for example, hold the bank and batch in a real line.
    return {banco104::Codigo(),
            QStringLiteral("CNAB240 retorno header de arquivo"),
            240,
            {C::Brancos(1, 17),
             C::Texto(QStringLiteral("Tipo de inscrição do beneficiário"), 18, 1)
                 .lendo([cedente](L &c, const V &v) { cedente(c).TipoInscricao = cnab240::TipoInscricaoLido(VistaDe(v)); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 19, 14).lendo([cedente](L &c, const V &v) { cedente(c).NumeroCPFCGC = TextoDe(v); }),
             C::Texto(QStringLiteral("Código do beneficiário"), 33, 15).lendo([cedente](L &c, const V &v) { cedente(c).CodigoCedente = TextoDe(v); }),
             C::Texto(QStringLiteral("Dígito do código do beneficiário"), 48, 1)
                 .lendo([cedente](L &c, const V &v) { cedente(c).DigitoCodigoCedente = TextoDe(v); }),
             C::Brancos(49, 4),
             C::Numero(QStringLiteral("Agência"), 53, 5).lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.CodigoAgencia = TextoDe(v); }),
             C::Texto(QStringLiteral("Dígito da agência"), 58, 1).lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.DigitoAgencia = TextoDe(v); }),
             C::Numero(QStringLiteral("Conta"), 59, 12).lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.NumeroConta = TextoDe(v); }),
             C::Texto(QStringLiteral("Dígito da conta"), 71, 1).lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.DigitoConta = TextoDe(v); }),
             C::Brancos(72, 1),
             C::Texto(QStringLiteral("Nome do beneficiário"), 73, 30).lendo([cedente](L &c, const V &v) { cedente(c).Nome = TextoDe(v); }),
             C::Brancos(103, 138)}};
}

LayoutRegistro cabecalhoLoteRetorno(Sistema s)
{
    // The file's number and date go straight into the remittance object, not into a title.
    return {banco104::Codigo(),
            s == Sistema::SICOB ? QStringLiteral("CNAB240 retorno header de lote SICOB") : QStringLiteral("CNAB240 retorno header de lote SIGCB"),
            240,
            {C::Brancos(1, 183),
             C::Inteiro(QStringLiteral("Número do arquivo"), 184, 8).lendo([](L &c, const V &v) { c.remessa->NumeroArquivo = int(InteiroDe(v)); }),
             s == Sistema::SICOB ? C::Brancos(192, 8)
                                 : C::Data(QStringLiteral("Data de gravação"), 192, 8, FormatoData::DDMMAAAA).lendo([](L &c, const V &v) {
                                       // A date that is missing or not valid gives an empty
                                       // QDateTime, and a valid one is set to midnight, since the
                                       // record has no time here.
                                       c.remessa->DataArquivo = DataDe(v).isValid() ? QDateTime(DataDe(v), QTime(0, 0)) : QDateTime();
                                   }),
             C::Brancos(200, 41)}};
}

LayoutRegistro segmentoT(Sistema s)
{
    // The movement code and the rejection reason have no reader of their own; LerRetornoCNAB240
    // takes them from the raw line, because the reason counts for refusals alone. SICOB's due date
    // is treated the same way: it needs positions 74-83, which overlap the value's field at 82, so
    // it cannot be read as a field of this layout.
    return {banco104::Codigo(),
            s == Sistema::SICOB ? QStringLiteral("CNAB240 retorno segmento T SICOB") : QStringLiteral("CNAB240 retorno segmento T SIGCB"),
            240,
            {C::Brancos(1, 15),
             C::Texto(QStringLiteral("Código de movimento"), 16, 2),
             C::Brancos(18, 29),
             C::Texto(QStringLiteral("Nosso número"), 47, 10).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
             C::Brancos(57, 2),
             C::Texto(QStringLiteral("Seu número"), 59, 11).lendo([](L &c, const V &v) { c.titulo->SeuNumero = TextoDe(v); }),
             C::Brancos(70, 4),
             // SICOB's due date is read with the value's first digits.
             s == Sistema::SICOB ? C::Texto(QStringLiteral("Vencimento"), 74, 8)
                                 : C::Data(QStringLiteral("Vencimento"), 74, 8, FormatoData::DDMMAAAA)
                                       .lendo([](L &c, const V &v) { c.titulo->DataVencimento = DataDe(v); }),
             C::Valor(QStringLiteral("Valor do título"), 82, 15).lendo([](L &c, const V &v) { c.titulo->ValorDocumento = ValorDe(v); }),
             C::Brancos(97, 36),
             C::Texto(QStringLiteral("Tipo de inscrição do pagador"), 133, 1)
                 .lendo([](L &c, const V &v) { c.titulo->Sacado.TipoInscricao = cnab240::TipoInscricaoLido(VistaDe(v)); }),
             C::Brancos(134, 1),
             C::Numero(QStringLiteral("CPF/CNPJ do pagador"), 135, 14).lendo([](L &c, const V &v) { c.titulo->Sacado.NumeroCPFCGC = TextoDe(v); }),
             C::Texto(QStringLiteral("Nome do pagador"), 149, 40).lendo([](L &c, const V &v) { c.titulo->Sacado.Nome = TextoDe(v); }),
             C::Brancos(189, 10),
             C::Valor(QStringLiteral("Despesa de cobrança"), 199, 15).lendo([](L &c, const V &v) { c.titulo->ValorDespesaCobranca = ValorDe(v); }),
             C::Texto(QStringLiteral("Motivo de rejeição"), 214, 2),
             C::Brancos(216, 25)}};
}

LayoutRegistro segmentoU(Sistema s)
{
    // This base leaves 78-107 blank for the amount paid, which the two variants below put there.
    // ValorMoraJuros receives an amount from this record, whereas the remittance reads the same
    // member as a percentage a day.
    const LayoutRegistro u{banco104::Codigo(),
            s == Sistema::SICOB ? QStringLiteral("CNAB240 retorno segmento U SICOB") : QStringLiteral("CNAB240 retorno segmento U SIGCB"),
            240,
            {C::Brancos(1, 17),
             C::Valor(QStringLiteral("Juros de mora"), 18, 15).lendo([](L &c, const V &v) { c.titulo->ValorMoraJuros = ValorDe(v); }),
             C::Valor(QStringLiteral("Valor do desconto"), 33, 15).lendo([](L &c, const V &v) { c.titulo->ValorDesconto = ValorDe(v); }),
             C::Valor(QStringLiteral("Valor do abatimento"), 48, 15).lendo([](L &c, const V &v) { c.titulo->ValorAbatimento = ValorDe(v); }),
             C::Valor(QStringLiteral("Valor do IOF"), 63, 15).lendo([](L &c, const V &v) { c.titulo->ValorIOF = ValorDe(v); }),
             C::Brancos(78, 30),
             C::Valor(QStringLiteral("Outras despesas"), 108, 15).lendo([](L &c, const V &v) { c.titulo->ValorOutrasDespesas = ValorDe(v); }),
             C::Valor(QStringLiteral("Outros créditos"), 123, 15).lendo([](L &c, const V &v) { c.titulo->ValorOutrosCreditos = ValorDe(v); }),
             C::Data(QStringLiteral("Data da ocorrência"), 138, 8, FormatoData::DDMMAAAA).lendo([](L &c, const V &v) { c.titulo->DataOcorrencia = DataDe(v); }),
             C::Data(QStringLiteral("Data do crédito"), 146, 8, FormatoData::DDMMAAAA).lendo([](L &c, const V &v) { c.titulo->DataCredito = DataDe(v); }),
             C::Brancos(154, 87)}};
    // What the payer paid: SICOB writes it in 13 positions, SIGCB in the 15 of the common layout.
    const auto pago = [](const QString &nome, int posicao, int tamanho) {
        return C::Valor(nome, posicao, tamanho).lendo([](L &c, const V &v) { c.titulo->ValorRecebido = ValorDe(v); });
    };
    // The replacements must cover the 30 blank positions exactly: 2 + 13 + 15 for SICOB, 15 + 15
    // for SIGCB.
    if (s == Sistema::SICOB)
        return LayoutComCampos(u, banco104::Codigo(), {C::Brancos(78, 2), pago(QStringLiteral("Valor recebido"), 80, 13), C::Brancos(93, 15)});
    return LayoutComCampos(u, banco104::Codigo(), {pago(QStringLiteral("Valor pago"), 78, 15), C::Brancos(93, 15)});
}

// The records of one system, for remittance and return, so that the writer and the reader choose
// the system once and then use plain members. complemento is the third segment, S for SICOB and R
// for SIGCB. The "::" before trailerLote and trailerArquivo is needed because the members of the
// same names hide the functions.
struct Layouts240
{
    explicit Layouts240(Sistema s)
        : cabecalho(cabecalhoArquivo(s))
        , lote(cabecalhoLote(s))
        , p(segmentoP(s))
        , q(segmentoQ(s))
        , complemento(s == Sistema::SICOB ? segmentoS() : segmentoR())
        , trailerLote(::trailerLote(s))
        , trailerArquivo(::trailerArquivo(s))
        , loteRetorno(cabecalhoLoteRetorno(s))
        , t(segmentoT(s))
        , u(segmentoU(s))
    {
    }

    LayoutRegistro cabecalho, lote, p, q, complemento, trailerLote, trailerArquivo;
    LayoutRegistro loteRetorno, t, u;
};

const Layouts240 &layouts(Sistema s)
{
    // Both sets are built at the first call, whichever system is asked for, and live until the
    // program ends, so references and pointers to them stay valid. Initialization of local statics
    // is safe between threads.
    static const Layouts240 sicob(Sistema::SICOB), sigcb(Sistema::SIGCB);
    return s == Sistema::SICOB ? sicob : sigcb;
}

// Kept apart from Layouts240 because the return's file header does not depend on the system.
const LayoutRegistro &cabecalhoRetorno240()
{
    static const LayoutRegistro l = cabecalhoRetorno();
    return l;
}

// Raises EBoleto for a title of another bank.
void conferirBanco(const TBoletoTitulo &t)
{
    cnab240::ConferirBancoDoTitulo(t, banco104::Codigo(), banco104::Nome());
}

[[noreturn]] void erroData(const ContextoLeitura &c, const QString &campo, const QString &texto)
{
    // The message names the file and the line held by the context, so the caller must keep c.linha
    // at the line being read.
    throw EBoleto(MensagemErroLinha(c.arquivo, c.linha, campo, QStringLiteral("\"%1\" não é uma data").arg(texto)));
}

// SICOB's dates at 8 positions with the 2 that follow: all ten zeros are no
// date, otherwise the eight are ddmmyyyy.
QDate dataSICOB(const ContextoLeitura &c, const QString &campo, const QString &dez)
{
    // The two extra digits take part in this test alone. Eight zeros followed by other digits are
    // therefore not an empty date: "0000000012" goes on, "00000000" fails as a date and the file
    // is refused.
    if (dez.count(u'0') == dez.size())
        return QDate();
    const QString texto = dez.left(8);
    const QDate d = QDate::fromString(texto, QStringLiteral("ddMMyyyy"));
    if (!d.isValid())
        erroData(c, campo, texto);
    return d;
}

} // namespace

namespace banco104 {

QList<const LayoutRegistro *> LayoutsCNAB240()
{
    // The common return header goes in once, then ten records for each system, 21 in all. The
    // pointers lead to statics, so the caller must not delete them.
    QList<const LayoutRegistro *> todos{&cabecalhoRetorno240()};
    for (Sistema s : {Sistema::SICOB, Sistema::SIGCB}) {
        const Layouts240 &l = layouts(s);
        todos << &l.cabecalho << &l.lote << &l.p << &l.q << &l.complemento << &l.trailerLote << &l.trailerArquivo << &l.loteRetorno << &l.t << &l.u;
    }
    return todos;
}

} // namespace banco104

bool TBoletoBanco104::GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    // Cleared before the checks, so a refusal does not leave the lines of an earlier file in the
    // list.
    Arquivo.clear();
    // Must come before the first use of Titulos[0], here and in the header fields.
    if (Remessa.Titulos.Count() == 0)
        throw EBoleto(QStringLiteral("Não há títulos para gerar remessa"));
    // Checked before the system is chosen from the title's code and before a line is written; the
    // loop repeats the check for each title.
    conferirBanco(Remessa.Titulos[0]);
    // The first title's system is the file's.
    const Sistema sistema = banco104::SistemaDoTitulo(Remessa.Titulos[0]);
    const Layouts240 &l = layouts(sistema);
    // Three segments a title at most, plus two headers and two trailers; SICOB titles without
    // instructions need fewer.
    Arquivo.reserve(qsizetype(Remessa.Titulos.Count()) * 3 + 4);
    ContextoRegistro c;
    c.remessa = &Remessa;
    Arquivo.append(EscreverRegistro(l.cabecalho, c));
    Arquivo.append(EscreverRegistro(l.lote, c));
    // The segment writers are prepared once and used for each title; headers and trailers, written
    // a single time, go through EscreverRegistro.
    const EscritaRegistro p(l.p), q(l.q), complemento(l.complemento);
    // Runs through the whole batch without starting again at each title: in a SIGCB file the first
    // title takes 1, 2 and 3 and the second 4, 5 and 6.
    int sequencia = 0;
    for (int k = 0; k < Remessa.Titulos.Count(); ++k) {
        c.titulo = &Remessa.Titulos[k];
        Remessa.Titulos.Antecipar(k + 1);
        conferirBanco(*c.titulo);
        c.sequencial = ++sequencia;
        Arquivo.append(p(c));
        c.sequencial = ++sequencia;
        Arquivo.append(q(c));
        // SIGCB always has its segment R. A SICOB title without instructions takes two numbers
        // instead of three, and the next title goes on from there without a gap.
        if (sistema == Sistema::SIGCB || temInstrucoes(*c.titulo)) {
            c.sequencial = ++sequencia;
            Arquivo.append(complemento(c));
        }
        // Added after the segments are written; the batch trailer is the record that uses these
        // totals.
        ++c.quantidadeTitulos;
        c.valorTotal += c.titulo->ValorDocumento;
    }
    // The trailers belong to no title, and their fields take nothing from one.
    c.titulo = nullptr;
    // Before the batch trailer is added, the lines present are as many as the batch will have: the
    // file header, which is outside the batch, makes up for the trailer still to come. One SIGCB
    // title gives 2 headers and 3 segments, 5 lines, and the batch is its header, P, Q, R and
    // trailer, also 5.
    c.sequencial = int(Arquivo.size());
    Arquivo.append(EscreverRegistro(l.trailerLote, c));
    // Counts the lines so far and this trailer itself: 6 + 1 = 7 for the same example.
    c.sequencial = int(Arquivo.size()) + 1;
    Arquivo.append(EscreverRegistro(l.trailerArquivo, c));
    return true;
}

bool TBoletoBanco104::LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo, Sistema Sistema) const
{
    Retorno.Titulos.Clear();
    const bool sicob = Sistema == Sistema::SICOB;
    // The last two settings are on for SIGCB alone. The check comes before the headers are read,
    // so a file it refuses has stored nothing from them.
    cnab240::ConferirRetorno(Retorno, Arquivo, banco104::Codigo(), banco104::Nome(), {4, !sicob, !sicob});
    const Layouts240 &l = layouts(Sistema);

    // Holds the file header's beneficiary and is not part of Retorno.Titulos. The functions below
    // keep a reference to it, so it must live until LerSegmentosTU returns.
    TBoletoTitulo cabecalho;
    ContextoLeitura leitura{Retorno.NomeArquivo, 1, &Retorno, &cabecalho};
    LerRegistro(cabecalhoRetorno240(), Arquivo.at(0), leitura);
    // The header layout does not store the bank, so it is set here. beneficiarioU depends on it: a
    // bank code that is not empty is its sign that a title already has its beneficiary.
    cabecalho.Cedente.ContaBancaria.Banco.setCodigo(banco104::Codigo());
    if (sicob) {
        // SICOB's date comes from the file header, positions 144-153, because its batch header
        // layout has no date; SIGCB's is stored by the batch header below.
        const QDate data = dataSICOB(leitura, QStringLiteral("Data de geração"), Arquivo.at(0).mid(143, 10));
        Retorno.DataArquivo = data.isValid() ? QDateTime(data, QTime(0, 0)) : QDateTime();
    }
    // The context's line goes into error messages, so it moves on together with the record.
    leitura.linha = 2;
    LerRegistro(l.loteRetorno, Arquivo.at(1), leitura);

    const auto beneficiario = [&cabecalho](ContextoLeitura &c, const QString &) { c.titulo->Cedente.Assign(cabecalho.Cedente); };
    // A U after its T finds the beneficiary copied already.
    const auto beneficiarioU = [&cabecalho](ContextoLeitura &c, const QString &) {
        // A title begun by a U without its T still has no bank code and takes the beneficiary
        // here; for the others the copy is skipped.
        if (c.titulo->Cedente.ContaBancaria.Banco.Codigo().isEmpty())
            c.titulo->Cedente.Assign(cabecalho.Cedente);
    };
    cnab240::LeituraSegmentos leituraTU{
        l.t, l.u,
        [&](ContextoLeitura &c, const QString &linha) {
            TBoletoTitulo &t = *c.titulo;
            // The T always copies the beneficiary, and with it the bank code that beneficiarioU
            // looks for.
            beneficiario(c, linha);
            // Index 15 is position 16 of the record. The code is kept as the bank sent it, beside
            // the occurrence it is translated into on the next line.
            t.OcorrenciaOriginal = linha.mid(15, 2);
            t.TipoOcorrencia = *cnab240::OcorrenciasRetorno().codigo(cnab240::CodigoLido(c, QStringLiteral("Código de movimento"), t.OcorrenciaOriginal));
            // The reason at 214-215 is read just for a refused registration or a refused command;
            // with other occurrences those positions are not interpreted, and whatever they hold
            // cannot stop the reading.
            if (t.TipoOcorrencia == toRetornoRegistroRecusado || t.TipoOcorrencia == toRetornoComandoRecusado) {
                t.MotivoRejeicaoComando = cnab240::MotivoRecusaLido(c, QStringLiteral("Motivo de rejeição"), linha.mid(213, 2));
            }
            // Positions 74-83, the date and the value's first two digits. For SIGCB the layout has
            // its own reader for the date.
            if (sicob)
                t.DataVencimento = dataSICOB(c, QStringLiteral("Vencimento"), linha.mid(73, 10));
        },
        beneficiarioU};
    // The SICOB exceptions are set here and leave SIGCB with the common reading.
    if (sicob) {
        leituraTU.passarLinhaVaziaAposT = true;
        // The length is taken without the blanks at the ends, so a full line of 240 characters
        // with 40 or more blanks at its tail is passed over, and exactly 200 is still too short.
        leituraTU.lerU = [](const QString &linha) { return linha.trimmed().size() > 200; };
    }
    cnab240::LerSegmentosTU(Retorno, Arquivo, leituraTU);
    return true;
}
