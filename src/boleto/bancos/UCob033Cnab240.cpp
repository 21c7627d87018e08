/*
 * Writes and reads bank 033's CNAB 240 files from tables of fields, each with a position, a width
 * and, where needed, a function that fetches or stores its value. Segments P, Q and U and the
 * trailers start from banco001's records and have fields replaced; the rest are spelled out here.
 * All of them sit in one Layouts240 built at first use. Writing carries a ContextoRegistro from
 * record to record, and its titulo and sequencial have to be set before the record that uses them.
 * Reading fills a title from segment T, then a callback turns its codes into types and texts, and
 * the handling of segment U depends on the type left by T.
 */
#include "boleto/bancos/UCob033.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab240.h"
#include "boleto/bancos/UCob001.h"

namespace {

using C = CampoRegistro;
using L = ContextoLeitura;
using V = ValorCampo;

// Needs titulo to be set, which holds while segments P and Q are written; the headers and trailers
// go out without it.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// The headers speak for the whole file but take their data from the first title. The list must not
// be empty, which GerarRemessaCNAB240 checks before it writes anything.
const TBoletoTitulo &primeiroTitulo(const ContextoRegistro &c) { return c.remessa->Titulos[0]; }
const TBoletoCedente &cedentePrimeiro(const ContextoRegistro &c) { return primeiroTitulo(c).Cedente; }
const TBoletoContaBancaria &contaTitulo(const ContextoRegistro &c) { return tituloDe(c).Cedente.ContaBancaria; }

// No width is given, so the text itself sets it and its leading zeros count: "0000" at 4 fills
// positions 4 to 7. The names go through UTF-8 for their accents.
C constante(const char *nome, int posicao, const char *texto)
{
    return C::Constante(QString::fromUtf8(nome), posicao, QString::fromLatin1(texto));
}

// Also among the replacements for the records taken from banco001, which would otherwise go out
// with that bank's code.
C banco() { return constante("Banco", 1, "033"); }

// The first title's instructions as one text, line breaks as blanks.
QString instrucoes(const ContextoRegistro &c)
{
    // Each character is swapped for one blank, so a line break becomes two: the lines "A" and "B"
    // give "A  B". The batch header cuts this text at 40 and 80 characters, wherever the lines
    // happen to end.
    return primeiroTitulo(c).Instrucoes.join(QStringLiteral("\r\n")).replace(u'\r', u' ').replace(u'\n', u' ');
}

// The fields cover positions 1 to 240 without gap or overlap, so a change of width means moving
// the fields after it. The beneficiary comes from the first title, the date and file number from
// the remittance.
LayoutRegistro cabecalhoArquivo()
{
    return {banco033::Codigo(),
            QStringLiteral("CNAB240 remessa header de arquivo"),
            240,
            {banco(), constante("Lote", 4, "0000"), constante("Tipo de registro", 8, "0"), C::Brancos(9, 8),
             C::Numero(QStringLiteral("Tipo de inscrição do beneficiário"), 17, 1,
                       [](const ContextoRegistro &c) { return cnab240::TipoInscricaoCabecalho(cedentePrimeiro(c).TipoInscricao); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 18, 15, [](const ContextoRegistro &c) { return cedentePrimeiro(c).NumeroCPFCGC; }),
             C::Numero(QStringLiteral("Agência"), 33, 4, [](const ContextoRegistro &c) { return cedentePrimeiro(c).ContaBancaria.CodigoAgencia; }),
             C::Numero(QStringLiteral("Código do beneficiário"), 37, 11, [](const ContextoRegistro &c) { return cedentePrimeiro(c).CodigoCedente; }),
             C::Brancos(48, 25),
             C::Texto(QStringLiteral("Nome do beneficiário"), 73, 30, [](const ContextoRegistro &c) { return cedentePrimeiro(c).Nome; }),
             C::Texto(QStringLiteral("Nome do banco"), 103, 30, [](const ContextoRegistro &) { return QStringLiteral("Banco Santander"); }),
             C::Brancos(133, 10), constante("Remessa", 143, "1"),
             C::Data(QStringLiteral("Data de geração"), 144, 8, FormatoData::DDMMAAAA,
                     [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
             C::Brancos(152, 6),
             C::Inteiro(QStringLiteral("Número do arquivo"), 158, 6, [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); }),
             constante("Versão do layout", 164, "040"), C::Brancos(167, 74)}};
}

// Repeats the file header's beneficiary, but at other positions: the inscription type is at 18
// here and at 17 there. The file number has eight positions here and six in the file header, so
// the file header sets its limit of 999999.
LayoutRegistro cabecalhoLote()
{
    return {banco033::Codigo(),
            QStringLiteral("CNAB240 remessa header de lote"),
            240,
            {banco(), constante("Lote", 4, "0001"), constante("Tipo de registro", 8, "1"), constante("Operação", 9, "R"),
             constante("Serviço", 10, "01"), C::Brancos(12, 2), constante("Versão do layout", 14, "030"), C::Brancos(17, 1),
             C::Numero(QStringLiteral("Tipo de inscrição do beneficiário"), 18, 1,
                       [](const ContextoRegistro &c) { return cnab240::TipoInscricaoCabecalho(cedentePrimeiro(c).TipoInscricao); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 19, 15, [](const ContextoRegistro &c) { return cedentePrimeiro(c).NumeroCPFCGC; }),
             C::Brancos(34, 20),
             C::Numero(QStringLiteral("Agência"), 54, 4, [](const ContextoRegistro &c) { return cedentePrimeiro(c).ContaBancaria.CodigoAgencia; }),
             C::Numero(QStringLiteral("Código do beneficiário"), 58, 11, [](const ContextoRegistro &c) { return cedentePrimeiro(c).CodigoCedente; }),
             C::Brancos(69, 5),
             C::Texto(QStringLiteral("Nome do beneficiário"), 74, 30, [](const ContextoRegistro &c) { return cedentePrimeiro(c).Nome; }),
             C::Texto(QStringLiteral("Mensagem 1"), 104, 40, [](const ContextoRegistro &c) { return instrucoes(c).left(40); }),
             C::Texto(QStringLiteral("Mensagem 2"), 144, 40, [](const ContextoRegistro &c) { return instrucoes(c).mid(40, 40); }),
             C::Inteiro(QStringLiteral("Número do arquivo"), 184, 8, [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); }),
             C::Data(QStringLiteral("Data de gravação"), 192, 8, FormatoData::DDMMAAAA,
                     [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
             C::Brancos(200, 41)}};
}

} // namespace

namespace banco033 {

// Both fields put the same question to temBaixa, so the code and the days cannot disagree. Due on
// 10 March and written off on 25 March gives "1" and 15 days; a write-off on the due date itself
// gives "2" and 0.
QList<CampoRegistro> PrazoDeBaixa()
{
    // Both dates have to be valid before they are compared. The field functions capture this test
    // by value because they are kept in the layout and run long after this call has returned.
    const auto temBaixa = [](const TBoletoTitulo &t) {
        return t.DataBaixa.isValid() && t.DataVencimento.isValid() && t.DataBaixa > t.DataVencimento;
    };
    return {C::Numero(QStringLiteral("Código de baixa"), 224, 1,
                      [temBaixa](const ContextoRegistro &c) { return temBaixa(tituloDe(c)) ? QStringLiteral("1") : QStringLiteral("2"); }),
            // More days than the field holds are refused, never cut.
            C::Inteiro(QStringLiteral("Dias para baixa"), 225, 3, [temBaixa](const ContextoRegistro &c) -> V {
                const TBoletoTitulo &t = tituloDe(c);
                return temBaixa(t) ? t.DataVencimento.daysTo(t.DataBaixa) : 0;
            })};
}

} // namespace banco033

namespace {

// Starts from banco001's segment P and replaces the positions listed; the others keep that bank's
// definition, so a change to its segment reaches this record too. Unlike the headers, the agency
// and account come from the title being written, not from the first one.
LayoutRegistro segmentoP()
{
    QList<C> trocas{
        banco(),
        C::Numero(QStringLiteral("Agência"), 18, 4, [](const ContextoRegistro &c) { return contaTitulo(c).CodigoAgencia; }),
        C::Numero(QStringLiteral("Dígito da agência"), 22, 1, [](const ContextoRegistro &c) { return contaTitulo(c).DigitoAgencia; }),
        C::Numero(QStringLiteral("Conta"), 23, 9, [](const ContextoRegistro &c) { return contaTitulo(c).NumeroConta; }),
        C::Numero(QStringLiteral("Dígito da conta"), 32, 1, [](const ContextoRegistro &c) { return contaTitulo(c).DigitoConta; }),
        C::Numero(QStringLiteral("Conta cobrança"), 33, 9, [](const ContextoRegistro &c) { return contaTitulo(c).NumeroConta; }),
        C::Numero(QStringLiteral("Dígito da conta cobrança"), 42, 1, [](const ContextoRegistro &c) { return contaTitulo(c).DigitoConta; }),
        C::Brancos(43, 2),
        C::Numero(QStringLiteral("Nosso número"), 45, 13,
                  [](const ContextoRegistro &c) {
                      // Seven digits and the check digit make eight, so five zeros go in front to
                      // fill the 13 positions.
                      const TBoletoTitulo &t = tituloDe(c);
                      return banco033::NossoNumero7(t) + t.GetDigitoNossoNumero();
                  }),
        C::Texto(QStringLiteral("Carteira"), 58, 1, [](const ContextoRegistro &c) { return tituloDe(c).Carteira.trimmed().left(1); }),
        C::Brancos(61, 2),
        C::Texto(QStringLiteral("Seu número"), 63, 15, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
        constante("Zeros", 101, "0000"),
        C::Numero(QStringLiteral("Dígito da agência"), 105, 1, [](const ContextoRegistro &c) { return contaTitulo(c).DigitoAgencia; }),
        // Santander codes the kinds the shared table leaves out as trade bills.
        C::Numero(QStringLiteral("Espécie"), 107, 2,
                  [](const ContextoRegistro &c) { return *cnab240::Especies().semLinha(QStringLiteral("02")).codigo(tituloDe(c).EspecieDocumento); }),
        C::Numero(QStringLiteral("Código de protesto"), 221, 1,
                  [](const ContextoRegistro &c) {
                      // The same strict comparison as for the write-off: a protest date on or
                      // before the due date, or a missing date, gives "0". The two positions that
                      // follow the code are left to the shared segment.
                      const TBoletoTitulo &t = tituloDe(c);
                      return t.DataProtesto.isValid() && t.DataVencimento.isValid() && t.DataProtesto > t.DataVencimento ? QStringLiteral("1")
                                                                                                                         : QStringLiteral("0");
                  }),
        constante("Moeda", 228, "00"),
        C::Brancos(230, 11),
    };
    // Fills positions 224 to 227, between the protest fields and the currency at 228.
    trocas += banco033::PrazoDeBaixa();
    return LayoutComCampos(banco001::SegmentoP(), banco033::Codigo(), trocas);
}

// Replaces the end of the shared segment, 210 to 240, with four groups of three zeros and 19
// blanks. The payer's data before that stays as banco001 defines it.
LayoutRegistro segmentoQ()
{
    return LayoutComCampos(banco001::SegmentoQ(), banco033::Codigo(),
                           {banco(), constante("Banco correspondente", 210, "000"), constante("Nosso número no correspondente", 213, "000"),
                            constante("Reservado", 216, "000"), constante("Reservado", 219, "000"), C::Brancos(222, 19)});
}

// The blanks from 24 to 240 take the place of the shared trailer's later fields. What stands
// before them stays, including the record count that the caller passes in sequencial.
LayoutRegistro trailerLote()
{
    return LayoutComCampos(banco001::TrailerLote240(), banco033::Codigo(), {banco(), C::Brancos(24, 217)});
}

LayoutRegistro trailerArquivo() { return LayoutComCampos(banco001::TrailerArquivo240(), banco033::Codigo(), {banco()}); }

// Not a mirror of the remittance header: where that one writes the beneficiary code, 37 to 47,
// this one reads the agency digit, the account and its digit. The values go into the beneficiary
// of c.titulo, so the caller has to supply a title even though the header describes none.
LayoutRegistro cabecalhoRetorno()
{
    // The reference return type is needed: left to deduction, the lambda would return a copy of
    // the beneficiary and the values read would not reach the title.
    const auto cedente = [](L &c) -> TBoletoCedente & { return c.titulo->Cedente; };
    return {banco033::Codigo(),
            QStringLiteral("CNAB240 retorno header de arquivo"),
            240,
            {C::Brancos(1, 16),
             C::Texto(QStringLiteral("Tipo de inscrição do beneficiário"), 17, 1)
                 .lendo([cedente](L &c, const V &v) { cedente(c).TipoInscricao = cnab240::TipoInscricaoLido(TextoDe(v)); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 18, 15).lendo([cedente](L &c, const V &v) { cedente(c).NumeroCPFCGC = TextoDe(v); }),
             C::Numero(QStringLiteral("Agência"), 33, 4).lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.CodigoAgencia = TextoDe(v); }),
             C::Texto(QStringLiteral("Dígito da agência"), 37, 1).lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.DigitoAgencia = TextoDe(v); }),
             C::Numero(QStringLiteral("Conta"), 38, 9).lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.NumeroConta = TextoDe(v); }),
             C::Texto(QStringLiteral("Dígito da conta"), 47, 1).lendo([cedente](L &c, const V &v) { cedente(c).ContaBancaria.DigitoConta = TextoDe(v); }),
             C::Brancos(48, 25),
             C::Texto(QStringLiteral("Nome do beneficiário"), 73, 30).lendo([cedente](L &c, const V &v) { cedente(c).Nome = TextoDe(v); }),
             C::Brancos(103, 41),
             C::Data(QStringLiteral("Data de gravação"), 144, 8, FormatoData::DDMMAAAA)
                 .lendo([](L &c, const V &v) { c.remessa->DataArquivo = QDateTime(DataDe(v), QTime(0, 0)); }),
             C::Brancos(152, 6),
             C::Inteiro(QStringLiteral("Número do arquivo"), 158, 6).lendo([](L &c, const V &v) { c.remessa->NumeroArquivo = int(InteiroDe(v)); }),
             C::Brancos(164, 77)}};
}

// The movement code at 16 has no reader here; the callback in LerRetornoCNAB240 takes it from the
// line and derives the type and texts together. The motive is stored by this table, and that
// callback relies on finding it there.
LayoutRegistro segmentoT()
{
    return {banco033::Codigo(),
            QStringLiteral("CNAB240 retorno segmento T"),
            240,
            {C::Brancos(1, 15), C::Texto(QStringLiteral("Código de movimento"), 16, 2), C::Brancos(18, 23),
             // The number without its digit, as the bank wrote it.
             C::Texto(QStringLiteral("Nosso número"), 41, 12).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
             C::Brancos(53, 2),
             C::Texto(QStringLiteral("Seu número"), 55, 15).lendo([](L &c, const V &v) { c.titulo->SeuNumero = TextoDe(v); }),
             C::Data(QStringLiteral("Vencimento"), 70, 8, FormatoData::DDMMAAAA).lendo([](L &c, const V &v) { c.titulo->DataVencimento = DataDe(v); }),
             C::Valor(QStringLiteral("Valor do título"), 78, 15).lendo([](L &c, const V &v) { c.titulo->ValorDocumento = ValorDe(v); }),
             C::Brancos(93, 35),
             C::Texto(QStringLiteral("Tipo de inscrição do pagador"), 128, 1)
                 .lendo([](L &c, const V &v) { c.titulo->Sacado.TipoInscricao = cnab240::TipoInscricaoLido(TextoDe(v)); }),
             C::Numero(QStringLiteral("CPF/CNPJ do pagador"), 129, 15).lendo([](L &c, const V &v) { c.titulo->Sacado.NumeroCPFCGC = TextoDe(v); }),
             C::Texto(QStringLiteral("Nome do pagador"), 144, 40).lendo([](L &c, const V &v) { c.titulo->Sacado.Nome = TextoDe(v); }),
             C::Brancos(184, 10),
             C::Valor(QStringLiteral("Despesa de cobrança"), 194, 15).lendo([](L &c, const V &v) { c.titulo->ValorDespesaCobranca = ValorDe(v); }),
             C::Texto(QStringLiteral("Motivo"), 209, 10).lendo([](L &c, const V &v) { c.titulo->MotivoRejeicaoComando = TextoDe(v); }),
             C::Brancos(219, 22)}};
}

// One definition of position and format for two uses: as text in the table of segment U and as a
// date in the callback. A change here moves both.
const CampoRegistro &dataCredito()
{
    static const CampoRegistro campo = C::Data(QStringLiteral("Data do crédito"), 146, 8, FormatoData::DDMMAAAA);
    return campo;
}

// The credit date is read for liquidations only, after the table.
LayoutRegistro segmentoU()
{
    // The copy is turned into text and has no reader, so the table passes over these eight
    // characters. Left as a date, they would be parsed for each occurrence, and an odd value on a
    // title that was not paid could stop the return.
    CampoRegistro semDestino = dataCredito();
    semDestino.tipo = TipoCampo::Texto;
    return LayoutComCampos(banco001::SegmentoU(), banco033::Codigo(), {semDestino});
}

// Some members share their name with the function that builds them. The leading :: reaches the
// function, as the bare name would mean the member being initialised.
struct Layouts240
{
    LayoutRegistro cabecalho = cabecalhoArquivo();
    LayoutRegistro lote = cabecalhoLote();
    LayoutRegistro p = segmentoP();
    LayoutRegistro q = segmentoQ();
    LayoutRegistro trailerLote = ::trailerLote();
    LayoutRegistro trailerArquivo = ::trailerArquivo();
    LayoutRegistro cabecalhoRetorno = ::cabecalhoRetorno();
    LayoutRegistro t = segmentoT();
    LayoutRegistro u = segmentoU();
};

const Layouts240 &layouts()
{
    // Built at the first call and kept until the process ends, so the addresses given out by
    // LayoutsCNAB240 and used by the callbacks stay valid.
    static const Layouts240 l;
    return l;
}

void conferirBanco(const TBoletoTitulo &t)
{
    cnab240::ConferirBancoDoTitulo(t, banco033::Codigo(), banco033::Nome());
}

} // namespace

namespace banco033 {

QList<const LayoutRegistro *> LayoutsCNAB240()
{
    // This has to stay a reference: pointers into a local copy would dangle once the function
    // returns.
    const Layouts240 &l = layouts();
    return {&l.cabecalho, &l.lote, &l.p, &l.q, &l.trailerLote, &l.trailerArquivo, &l.cabecalhoRetorno, &l.t, &l.u};
}

} // namespace banco033

bool TBoletoBanco033::GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    // Clearing keeps lines of an earlier call out of the file. A refusal further down leaves the
    // lines written so far in the list.
    Arquivo.clear();
    if (Remessa.LayoutArquivo != laCNAB240)
        throw EBoleto(QStringLiteral("CNAB240 é o único layout disponível para o banco 033 - BANESPA"));
    if (Remessa.Titulos.Count() == 0)
        throw EBoleto(QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    const Layouts240 &l = layouts();
    // The two headers are made from the first title, so its bank is checked before they are
    // written; the loop checks it again along with the rest.
    conferirBanco(Remessa.Titulos[0]);
    ContextoRegistro c;
    c.remessa = &Remessa;
    Arquivo.append(EscreverRegistro(l.cabecalho, c));
    Arquivo.append(EscreverRegistro(l.lote, c));
    // Records are numbered as written: a write-off has no segment Q, and a
    // gap in the numbers makes the bank refuse the batch.
    for (int k = 0; k < Remessa.Titulos.Count(); ++k) {
        c.titulo = &Remessa.Titulos[k];
        conferirBanco(*c.titulo);
        ++c.sequencial;
        Arquivo.append(EscreverRegistro(l.p, c));
        // The counter moves on only when a record is really written. A registration followed by a
        // write-off gives P, Q, P with three consecutive numbers.
        if (c.titulo->TipoOcorrencia != toRemessaBaixar) {
            ++c.sequencial;
            Arquivo.append(EscreverRegistro(l.q, c));
        }
    }
    c.titulo = nullptr;
    // The batch count covers the batch header, the segments and the batch trailer, but not the
    // file header. That trailer is not in the list yet and the file header is, so the two cancel
    // out: one registered title leaves 4 lines (file header, batch header, P, Q), and the batch
    // has 4 records.
    c.sequencial = int(Arquivo.size());
    Arquivo.append(EscreverRegistro(l.trailerLote, c));
    // The file count covers all lines and the trailer about to be written: 5 lines in the same
    // example, so 6.
    c.sequencial = int(Arquivo.size()) + 1;
    Arquivo.append(EscreverRegistro(l.trailerArquivo, c));
    return true;
}

bool TBoletoBanco033::LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    Retorno.Titulos.Clear();
    // Comes before any reading, because the first line is taken below without a test of its own
    // for an empty list.
    cnab240::ConferirRetorno(Retorno, Arquivo, banco033::Codigo(), banco033::Nome());
    const Layouts240 &l = layouts();

    // A scratch title that holds the header's beneficiary while the segments are read; it does not
    // join Retorno.Titulos.
    TBoletoTitulo cabecalho;
    ContextoLeitura leitura{Retorno.NomeArquivo, 1, &Retorno, &cabecalho};
    LerRegistro(l.cabecalhoRetorno, Arquivo.at(0), leitura);
    // The header table passes over positions 1 to 3, so the bank code is set by hand, before the
    // beneficiary is copied to the titles.
    cabecalho.Cedente.ContaBancaria.Banco.setCodigo(banco033::Codigo());

    cnab240::LerSegmentosTU(Retorno, Arquivo,
                            {l.t, l.u,
                             [&cabecalho](ContextoLeitura &c, const QString &linha) {
                                 TBoletoTitulo &t = *c.titulo;
                                 // mid counts from 0, so 15 is position 16 of the record. The two
                                 // characters are kept as text for the descriptions, while the
                                 // type is looked up by number: "06" becomes 6.
                                 t.OcorrenciaOriginal = linha.mid(15, 2);
                                 const int codigo = cnab240::CodigoLido(c, QStringLiteral("Código de movimento"), t.OcorrenciaOriginal);
                                 t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal, laCNAB240);
                                 // Dereferenced without a test, so the shared table must have an
                                 // answer for each code the bank may send.
                                 t.TipoOcorrencia = *cnab240::OcorrenciasRetorno().codigo(codigo);
                                 t.DescricaoMotivoRejeicaoComando =
                                     VerificaMotivoRejeicaoComando(t.OcorrenciaOriginal, t.MotivoRejeicaoComando, laCNAB240);
                                 // A segment T carries none of the beneficiary's data in its
                                 // table, so each title gets its own copy from the header.
                                 t.Cedente.Assign(cabecalho.Cedente);
                             },
                             [&l](ContextoLeitura &c, const QString &linha) {
                                 // A liquidation without a credit date (zeros) has none.
                                 TBoletoTitulo &t = *c.titulo;
                                 // The type was set when the title's segment T was read, which is
                                 // why T has to come before U. Other kinds of settlement get no
                                 // credit date here.
                                 if (t.TipoOcorrencia == toRetornoLiquidado) {
                                     t.DataCredito = DataDe(LerCampo(l.u, dataCredito(), linha, c));
                                     t.DataBaixa = t.DataCredito;
                                 }
                             }});
    return true;
}
