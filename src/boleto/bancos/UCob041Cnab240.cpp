/*
 * Writes and reads the CNAB 240 files by means of record layouts: lists of fields that each know
 * their position, width and how to take or store a value. Some layouts are spelled out here,
 * others start from bank 001's and put this bank's fields over them. They are built together on
 * first use and shared by the writer, the reader and LayoutsCNAB240. When writing, a context
 * carries the remittance, the current title and a running number to the fields, so it must be set
 * before each record is written. When reading, the file header fills a scratch title whose
 * beneficiary is then given to the titles read.
 */
#include "boleto/bancos/UCob041.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab240.h"
#include "boleto/bancos/Cnab240Motivos.h"
#include "boleto/bancos/UCob001.h"
#include "boleto/bancos/UCob033.h"

namespace {

using C = CampoRegistro;
using L = ContextoLeitura;
using V = ValorCampo;

// Needs a title in the context. The headers and trailers are written without one, so their fields
// must not use this or contaTitulo.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// The headers name the beneficiary of the first title, so the remittance must hold at least one;
// GerarRemessaCNAB240 refuses an empty one before it writes.
const TBoletoCedente &cedentePrimeiro(const ContextoRegistro &c) { return c.remessa->Titulos[0].Cedente; }
const TBoletoContaBancaria &contaTitulo(const ContextoRegistro &c) { return tituloDe(c).Cedente.ContaBancaria; }

C constante(const char *nome, int posicao, const char *texto)
{
    // The name is decoded as UTF-8 because field names carry accents; the text that goes into the
    // file is plain ASCII. The field's width is the length of the text, so "0001" takes four
    // positions.
    return C::Constante(QString::fromUtf8(nome), posicao, QString::fromLatin1(texto));
}

C banco() { return constante("Banco", 1, "041"); }

// Left-aligned and zero-filled on the right.
C zerosADireita(C campo)
{
    campo.alinharEsquerda = true;
    return campo;
}

QString zeros(const QString &texto, int tamanho) { return FormatarCampo(texto, tamanho, false, u'0'); }

// The agency-and-account digit: modulo 11, weights 2 to 9.
QString digitoAgenciaConta(const TBoletoContaBancaria &conta, int larguraAgencia, int larguraConta)
{
    // The widths are part of the result, since padding the account moves the agency under other
    // weights. With an account of 8 digits, a four-digit agency weighs 2 to 5 from its right; with
    // 12 digits it weighs 6 to 9. Callers must pass the widths meant for their record.
    return Modulo11(zeros(conta.CodigoAgencia, larguraAgencia) + zeros(conta.NumeroConta, larguraConta), 9, false);
}

// Banrisul's commands: the shared rows but the discount ones and the
// interest waiver.
const cnab240::TabelaMovimentos &movimentos()
{
    // A command whose row is taken out here has no code, and a title that carries it makes the
    // remittance raise EBoleto.
    static const cnab240::TabelaMovimentos tabela =
        cnab240::Movimentos().sem(toRemessaConcederDesconto).sem(toRemessaCancelarDesconto).sem(toRemessaDispensarJuros);
    return tabela;
}

C movimento()
{
    // Segments P and Q both take this field, so the two records of a title carry the same command.
    return C::Numero(QStringLiteral("Código de movimento"), 16, 2,
                     [](const ContextoRegistro &c) { return cnab240::CodigoMovimento(movimentos(), tituloDe(c)); });
}

LayoutRegistro cabecalhoArquivo()
{
    // Positions count from 1 and each field starts where the one before it ends, up to 240: the
    // last one is 212 plus 29 blanks. Changing a width means moving all the fields after it.
    return {banco041::Codigo(),
            QStringLiteral("CNAB240 remessa header de arquivo"),
            240,
            {banco(), constante("Lote", 4, "0000"), constante("Tipo de registro", 8, "0"), C::Brancos(9, 9),
             C::Numero(QStringLiteral("Tipo de inscrição do beneficiário"), 18, 1,
                       [](const ContextoRegistro &c) { return cnab240::TipoInscricaoCabecalho(cedentePrimeiro(c).TipoInscricao); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 19, 14, [](const ContextoRegistro &c) { return cedentePrimeiro(c).NumeroCPFCGC; }),
             constante("Zero", 33, "0"),
             zerosADireita(C::Numero(QStringLiteral("Código do beneficiário"), 34, 19,
                                     [](const ContextoRegistro &c) { return cedentePrimeiro(c).CodigoCedente; })),
             constante("Zeros", 53, "00"),
             // The bank's file header has room for three digits of the agency.
             // A four-digit agency keeps its last three here; the batch header carries it whole.
             C::Numero(QStringLiteral("Agência"), 55, 3, [](const ContextoRegistro &c) { return cedentePrimeiro(c).ContaBancaria.CodigoAgencia; })
                 .comUltimosCaracteres(),
             C::Brancos(58, 1),
             C::Numero(QStringLiteral("Conta"), 59, 12, [](const ContextoRegistro &c) { return cedentePrimeiro(c).ContaBancaria.NumeroConta; }),
             C::Numero(QStringLiteral("Dígito da conta"), 71, 1, [](const ContextoRegistro &c) { return cedentePrimeiro(c).ContaBancaria.DigitoConta; }),
             C::Brancos(72, 1),
             C::Texto(QStringLiteral("Nome do beneficiário"), 73, 30, [](const ContextoRegistro &c) { return cedentePrimeiro(c).Nome; }),
             C::Texto(QStringLiteral("Nome do banco"), 103, 30, [](const ContextoRegistro &) { return banco041::Nome(); }),
             C::Brancos(133, 10), constante("Remessa", 143, "1"),
             C::Data(QStringLiteral("Data de geração"), 144, 8, FormatoData::DDMMAAAA,
                     [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
             C::Hora(QStringLiteral("Hora de geração"), 152, 6, FormatoHora::HHMMSS,
                     [](const ContextoRegistro &c) { return c.remessa->DataArquivo.time(); }),
             C::Inteiro(QStringLiteral("Número do arquivo"), 158, 6, [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); }),
             constante("Versão do layout", 164, "040"), C::Zeros(167, 5), C::Brancos(172, 20),
             C::Texto(QStringLiteral("Uso da empresa"), 192, 20,
                      [](const ContextoRegistro &c) {
                          // The kind of remittance changes this field alone in the record.
                          return c.remessa->TipoMovimento == tmRemessaTeste ? QStringLiteral("REMESSA-TESTE") : QString();
                      }),
             C::Brancos(212, 29)}};
}

LayoutRegistro cabecalhoLote()
{
    // Close to the file header, but not the same columns: the CPF/CNPJ has 15 digits instead of
    // 14, which moves the beneficiary's code from 34 to 35, and the agency has five digits
    // followed by its own check digit. The file holds a single batch, so its number is the
    // constant "0001". The recording date and the credit date are both the date of the file.
    return {banco041::Codigo(),
            QStringLiteral("CNAB240 remessa header de lote"),
            240,
            {banco(), constante("Lote", 4, "0001"), constante("Tipo de registro", 8, "1"), constante("Operação", 9, "R"),
             constante("Serviço", 10, "01"), constante("Forma de lançamento", 12, "00"), constante("Versão do layout", 14, "020"),
             C::Brancos(17, 1),
             C::Numero(QStringLiteral("Tipo de inscrição do beneficiário"), 18, 1,
                       [](const ContextoRegistro &c) { return cnab240::TipoInscricaoCabecalho(cedentePrimeiro(c).TipoInscricao); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 19, 15, [](const ContextoRegistro &c) { return cedentePrimeiro(c).NumeroCPFCGC; }),
             constante("Zero", 34, "0"),
             zerosADireita(C::Numero(QStringLiteral("Código do beneficiário"), 35, 19,
                                     [](const ContextoRegistro &c) { return cedentePrimeiro(c).CodigoCedente; })),
             C::Numero(QStringLiteral("Agência"), 54, 5, [](const ContextoRegistro &c) { return cedentePrimeiro(c).ContaBancaria.CodigoAgencia; }),
             C::Numero(QStringLiteral("Dígito da agência"), 59, 1, [](const ContextoRegistro &c) { return cedentePrimeiro(c).ContaBancaria.DigitoAgencia; }),
             C::Numero(QStringLiteral("Conta"), 60, 12, [](const ContextoRegistro &c) { return cedentePrimeiro(c).ContaBancaria.NumeroConta; }),
             C::Numero(QStringLiteral("Dígito da conta"), 72, 1, [](const ContextoRegistro &c) { return cedentePrimeiro(c).ContaBancaria.DigitoConta; }),
             C::Numero(QStringLiteral("Dígito da agência e conta"), 73, 1,
                       [](const ContextoRegistro &c) { return digitoAgenciaConta(cedentePrimeiro(c).ContaBancaria, 4, 8); }),
             C::Texto(QStringLiteral("Nome do beneficiário"), 74, 30, [](const ContextoRegistro &c) { return cedentePrimeiro(c).Nome; }),
             C::Brancos(104, 80),
             C::Inteiro(QStringLiteral("Número do arquivo"), 184, 8, [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); }),
             C::Data(QStringLiteral("Data de gravação"), 192, 8, FormatoData::DDMMAAAA,
                     [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
             C::Data(QStringLiteral("Data do crédito"), 200, 8, FormatoData::DDMMAAAA,
                     [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
             C::Brancos(208, 33)}};
}

// A default Currency is zero, so a zero or negative discount counts as none.
bool temDesconto(const TBoletoTitulo &t) { return t.ValorDesconto > Currency(); }

// Banco do Brasil's segment P with the fields Banrisul writes otherwise.
LayoutRegistro segmentoP()
{
    // These fields take the place of bank 001's; what is not listed stays as that bank writes it,
    // so a change to its segment P also reaches this record. The interest code is 1 when the title
    // has interest above zero and 4 otherwise.
    QList<C> trocas{
        banco(),
        movimento(),
        C::Numero(QStringLiteral("Dígito da agência e conta"), 37, 1,
                  [](const ContextoRegistro &c) { return digitoAgenciaConta(contaTitulo(c), 5, 12); }),
        // The number in its eight digits, then its two: a number as given
        // would read back as another one.
        zerosADireita(C::Numero(QStringLiteral("Nosso número"), 38, 20,
                                [](const ContextoRegistro &c) {
                                    // "00009274" with the digits "22" is written as
                                    // "00009274220000000000". The zeros must stay on the right:
                                    // segment T reads the number back from the first eight
                                    // positions of this same column, 38 to 45.
                                    const TBoletoTitulo &t = tituloDe(c);
                                    return banco041::NossoNumero8(t) + t.GetDigitoNossoNumero();
                                })),
        constante("Tipo de documento", 60, "2"),
        C::Numero(QStringLiteral("Seu número"), 63, 15, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
        constante("Zero", 106, "0"),
        C::Numero(QStringLiteral("Espécie"), 107, 2,
                  [](const ContextoRegistro &c) { return *cnab240::EspeciesComApolice().codigo(tituloDe(c).EspecieDocumento); }),
        C::Numero(QStringLiteral("Código de juros"), 118, 1,
                  [](const ContextoRegistro &c) { return tituloDe(c).ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("4"); }),
        C::Data(QStringLiteral("Data do desconto"), 143, 8, FormatoData::DDMMAAAA,
                [](const ContextoRegistro &c) {
                    const TBoletoTitulo &t = tituloDe(c);
                    // The discount's own date is used when there is both a discount and a valid
                    // date. A date left on a title without discount is ignored, and a discount
                    // without a valid date takes the due date.
                    return temDesconto(t) && t.DataDesconto.isValid() ? t.DataDesconto : t.DataVencimento;
                }),
        C::Brancos(230, 11),
    };
    // The write-off deadline is laid out as bank 033 does it, so a change there changes this
    // segment too.
    trocas += banco033::PrazoDeBaixa();
    return LayoutComCampos(banco001::SegmentoP(), banco041::Codigo(), trocas);
}

LayoutRegistro segmentoQ()
{
    // The blanks run from 170 to the end of the record, 170 + 71 - 1 = 240, and cover whatever
    // bank 001 has in those columns.
    return LayoutComCampos(banco001::SegmentoQ(), banco041::Codigo(), {banco(), movimento(), C::Brancos(170, 71)});
}

LayoutRegistro trailerLote()
{
    // Columns 24 to 107 are zeros and 108 to 240 blanks; before them, bank 001's fields stand
    // except for the bank code.
    return LayoutComCampos(banco001::TrailerLote240(), banco041::Codigo(), {banco(), C::Zeros(24, 84), C::Brancos(108, 133)});
}

LayoutRegistro trailerArquivo() { return LayoutComCampos(banco001::TrailerArquivo240(), banco041::Codigo(), {banco()}); }

LayoutRegistro cabecalhoRetorno()
{
    // In this record c.titulo is not a title of the return but the scratch one from
    // LerRetornoCNAB240. The lambda is captured by value because the readers outlive this
    // function, inside the static layouts.
    const auto cedente = [](L &c) -> TBoletoCedente & { return c.titulo->Cedente; };
    return LayoutComCampos(banco001::CabecalhoArquivoRetorno240(), banco041::Codigo(),
                           {C::Texto(QStringLiteral("Código do beneficiário"), 33, 15)
                                .lendo([cedente](L &c, const V &v) { cedente(c).CodigoCedente = TextoDe(v); }),
                            C::Texto(QStringLiteral("Dígito do código do beneficiário"), 48, 1)
                                .lendo([cedente](L &c, const V &v) { cedente(c).DigitoCodigoCedente = TextoDe(v); })});
}

// No field differs from bank 001's; the call gives the layout this bank's code.
LayoutRegistro cabecalhoLoteRetorno() { return LayoutComCampos(banco001::CabecalhoLoteRetorno240(), banco041::Codigo(), {}); }

LayoutRegistro segmentoT()
{
    // The movement code and the motive have no reader here: LerRetornoCNAB240 cuts them out of the
    // line itself, at 16 and 214. If either column moves, the offsets there must move with it.
    return {banco041::Codigo(),
            QStringLiteral("CNAB240 retorno segmento T"),
            240,
            {C::Brancos(1, 15), C::Texto(QStringLiteral("Código de movimento"), 16, 2), C::Brancos(18, 20),
             // The eight digits of the number; its check digits and the
             // filler after them are not the number.
             C::Texto(QStringLiteral("Nosso número"), 38, 8).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
             C::Brancos(46, 13),
             C::Texto(QStringLiteral("Seu número"), 59, 11).lendo([](L &c, const V &v) { c.titulo->SeuNumero = TextoDe(v); }),
             C::Brancos(70, 4),
             C::Data(QStringLiteral("Vencimento"), 74, 8, FormatoData::DDMMAAAA).lendo([](L &c, const V &v) { c.titulo->DataVencimento = DataDe(v); }),
             C::Valor(QStringLiteral("Valor do título"), 82, 15).lendo([](L &c, const V &v) { c.titulo->ValorDocumento = ValorDe(v); }),
             C::Brancos(97, 36),
             C::Texto(QStringLiteral("Tipo de inscrição do pagador"), 133, 1)
                 .lendo([](L &c, const V &v) { c.titulo->Sacado.TipoInscricao = cnab240::TipoInscricaoLido(TextoDe(v)); }),
             C::Brancos(134, 1),
             C::Numero(QStringLiteral("CPF/CNPJ do pagador"), 135, 14).lendo([](L &c, const V &v) { c.titulo->Sacado.NumeroCPFCGC = TextoDe(v); }),
             C::Texto(QStringLiteral("Nome do pagador"), 149, 40).lendo([](L &c, const V &v) { c.titulo->Sacado.Nome = TextoDe(v); }),
             C::Brancos(189, 10),
             C::Valor(QStringLiteral("Despesa de cobrança"), 199, 15).lendo([](L &c, const V &v) { c.titulo->ValorDespesaCobranca = ValorDe(v); }),
             C::Texto(QStringLiteral("Motivo"), 214, 2),
             C::Brancos(216, 25)}};
}

LayoutRegistro segmentoU()
{
    // The credit date at 146 is the one field set here; the rest of segment U is read as bank 001
    // reads it.
    return LayoutComCampos(banco001::SegmentoU(), banco041::Codigo(),
                           {C::Data(QStringLiteral("Data do crédito"), 146, 8, FormatoData::DDMMAAAA)
                                .lendo([](L &c, const V &v) { c.titulo->DataCredito = DataDe(v); })});
}

struct Layouts240
{
    LayoutRegistro cabecalho = cabecalhoArquivo();
    LayoutRegistro lote = cabecalhoLote();
    LayoutRegistro p = segmentoP();
    LayoutRegistro q = segmentoQ();
    // Inside the struct the plain name means the member being initialised, so the leading :: is
    // needed to reach the function of the same name.
    LayoutRegistro trailerLote = ::trailerLote();
    LayoutRegistro trailerArquivo = ::trailerArquivo();
    LayoutRegistro cabecalhoRetorno = ::cabecalhoRetorno();
    LayoutRegistro loteRetorno = cabecalhoLoteRetorno();
    LayoutRegistro t = segmentoT();
    LayoutRegistro u = segmentoU();
};

const Layouts240 &layouts()
{
    // Built once, on the first call, and kept until the program ends. LayoutsCNAB240 hands out
    // pointers into this object, so it must not become a temporary or be rebuilt.
    static const Layouts240 l;
    return l;
}

void conferirBanco(const TBoletoTitulo &t)
{
    cnab240::ConferirBancoDoTitulo(t, banco041::Codigo(), banco041::Nome());
}

} // namespace

namespace banco041 {

QList<const LayoutRegistro *> LayoutsCNAB240()
{
    const Layouts240 &l = layouts();
    // Remittance records first, then those of the return, each group in the order its records have
    // in a file.
    return {&l.cabecalho, &l.lote, &l.p, &l.q, &l.trailerLote, &l.trailerArquivo, &l.cabecalhoRetorno, &l.loteRetorno, &l.t, &l.u};
}

} // namespace banco041

bool TBoletoBanco041::GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    // Lines are appended as they are made, so an exception halfway leaves the ones already written
    // in Arquivo.
    Arquivo.clear();
    if (Remessa.Titulos.Count() == 0)
        throw EBoleto(QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    const Layouts240 &l = layouts();
    // The headers take their beneficiary from this title, so its bank is checked before they are
    // written; the loop checks it again along with the others.
    conferirBanco(Remessa.Titulos[0]);
    ContextoRegistro c;
    c.remessa = &Remessa;
    Arquivo.append(EscreverRegistro(l.cabecalho, c));
    Arquivo.append(EscreverRegistro(l.lote, c));
    for (int k = 0; k < Remessa.Titulos.Count(); ++k) {
        c.titulo = &Remessa.Titulos[k];
        conferirBanco(*c.titulo);
        // Each title takes two numbers in the batch, P odd and Q even: the first title gets 1 and
        // 2, the second 3 and 4.
        c.sequencial = 2 * k + 1;
        Arquivo.append(EscreverRegistro(l.p, c));
        c.sequencial = 2 * k + 2;
        Arquivo.append(EscreverRegistro(l.q, c));
    }
    // The trailers belong to no title, so the last one must not stay in the context.
    c.titulo = nullptr;
    // The lines so far count the file header, which is outside the batch, but not yet the batch
    // trailer, which is inside it; the two cancel out. Three titles give 8 lines here, and the
    // batch has 1 + 6 + 1 = 8 records.
    c.sequencial = int(Arquivo.size());
    Arquivo.append(EscreverRegistro(l.trailerLote, c));
    // Here the file header does count, and the trailer about to be written is added: 9 lines plus
    // 1 make 10 for three titles.
    c.sequencial = int(Arquivo.size()) + 1;
    Arquivo.append(EscreverRegistro(l.trailerArquivo, c));
    return true;
}

bool TBoletoBanco041::LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    Retorno.Titulos.Clear();
    if (Arquivo.size() < 4)
        throw EBoleto(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    cnab240::ConferirRetorno(Retorno, Arquivo, banco041::Codigo(), banco041::Nome());
    const Layouts240 &l = layouts();

    // Holds what the file header says of the beneficiary. It is not added to Retorno.Titulos.
    TBoletoTitulo cabecalho;
    ContextoLeitura leitura{Retorno.NomeArquivo, 1, &Retorno, &cabecalho};
    LerRegistro(l.cabecalhoRetorno, Arquivo.at(0), leitura);
    cabecalho.Cedente.ContaBancaria.Banco.setCodigo(banco041::Codigo());
    leitura.linha = 2;
    LerRegistro(l.loteRetorno, Arquivo.at(1), leitura);

    // The callback completes a title with what the layouts leave out: occurrence, motive of
    // refusal and beneficiary. It refers to cabecalho, which must therefore be filled before this
    // call.
    cnab240::LerSegmentosTU(Retorno, Arquivo,
                            {l.t, l.u, [&cabecalho](ContextoLeitura &c, const QString &linha) {
                                 TBoletoTitulo &t = *c.titulo;
                                 // mid counts from 0, so offset 15 is column 16 of the layout.
                                 t.OcorrenciaOriginal = linha.mid(15, 2);
                                 bool numero = false;
                                 const int codigo = t.OcorrenciaOriginal.toInt(&numero);
                                 // The code is looked up as a number, "06" as 6. Text that is not
                                 // a number is filed under other occurrences, and
                                 // OcorrenciaOriginal keeps it as it came.
                                 t.TipoOcorrencia = numero ? *cnab240::OcorrenciasRetorno().codigo(codigo) : toRetornoOutrasOcorrencias;
                                 // The motive is read just for the two refusals; with another
                                 // occurrence those columns are left alone, so their content
                                 // cannot raise an error. Offset 213 is column 214.
                                 if (t.TipoOcorrencia == toRetornoRegistroRecusado || t.TipoOcorrencia == toRetornoComandoRecusado)
                                     t.MotivoRejeicaoComando = cnab240::MotivoRecusaLido(c, QStringLiteral("Motivo"), linha.mid(213, 2));
                                 // Segment T's layout stores no beneficiary, so the title takes
                                 // the one from the file header, with the bank code set above.
                                 t.Cedente.Assign(cabecalho.Cedente);
                             }});
    return true;
}
