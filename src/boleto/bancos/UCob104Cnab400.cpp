/*
 * Describes the 400-column remittance and return records of bank 104 as tables of fields, then
 * writes and reads whole files through them. Going out, GerarRemessaCNAB400 hands the header,
 * detail and trailer layouts to the shared writer, and the lambda stored with a field fetches its
 * value from the title or the remittance. Coming in, LerRetornoCNAB400 checks the header as raw
 * text, lets the layouts fill the remittance and its titles through their lendo setters, and
 * finishes each title in a callback. The layouts are built once and kept in a static that both
 * directions share. SICOB and SIGCB part ways only in the return detail.
 */
#include "boleto/bancos/UCob104.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/TabelaCodigos.h"
#include "boleto/bancos/UCob000.h"
#include "platform/core/Digitos.h"

using banco104::Sistema;

namespace {

using C = CampoRegistro;
using L = ContextoLeitura;
using V = ValorCampo;

// Dereferences the pointer unchecked, so it belongs in the lambdas of detail records, where the
// context carries a title.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// Header fields have no title of their own and borrow from the first one, so the remittance must
// hold at least one title before the header layout is used.
const TBoletoTitulo &primeiroTitulo(const ContextoRegistro &c) { return c.remessa->Titulos[0]; }

// Gives the two digits that the detail record holds for the kind of taxpayer, for the beneficiary
// and the payer alike.
QString tipoInscricao(TTipoInscricao tipo)
{
    switch (tipo) {
    case tiPessoaFisica: return QStringLiteral("01");
    case tiPessoaJuridica: return QStringLiteral("02");
    case tiOutro: break;
    }
    // Reached by tiOutro and by any value outside the enum, so the field gets a two-digit code in
    // every case.
    return QStringLiteral("03");
}

// The file registers titles only: "01" written for a write-off would register
// the title again.
const TabelaCodigos<TTipoOcorrencia, QString> &comandos()
{
    // The std::nullopt leaves the table without a default, so a command other than
    // toRemessaRegistrar finds no code here. A default would bring back the silent registration
    // described above.
    static const TabelaCodigos<TTipoOcorrencia, QString> tabela{{{toRemessaRegistrar, QStringLiteral("01")}}, std::nullopt};
    return tabela;
}

// Turns the number in the occurrence column of a return detail into the engine's type. Several
// numbers share one type: 6 to 12 and 30 all become toRetornoDadosAlterados.
const TabelaCodigos<int, TTipoOcorrencia> &ocorrencias()
{
    // The last argument is the default for numbers that are not listed: 5 gives
    // toRetornoVencimentoAlterado, while 50 gives toRetornoOutrasOcorrencias. LerRetornoCNAB400
    // dereferences the lookup result directly and depends on this default.
    static const TabelaCodigos<int, TTipoOcorrencia> tabela{{{1, toRetornoRegistroConfirmado},
                                                             {2, toRetornoBaixado},
                                                             {3, toRetornoAbatimentoConcedido},
                                                             {4, toRetornoAbatimentoCancelado},
                                                             {5, toRetornoVencimentoAlterado},
                                                             {6, toRetornoDadosAlterados},
                                                             {7, toRetornoDadosAlterados},
                                                             {8, toRetornoDadosAlterados},
                                                             {9, toRetornoDadosAlterados},
                                                             {10, toRetornoDadosAlterados},
                                                             {11, toRetornoDadosAlterados},
                                                             {12, toRetornoDadosAlterados},
                                                             {30, toRetornoDadosAlterados},
                                                             {20, toRetornoTituloEmSer},
                                                             {21, toRetornoLiquidado},
                                                             {22, toRetornoLiquidadoEmCartorio},
                                                             {23, toRetornoBaixadoPorDevolucao},
                                                             {24, toRetornoBaixadoFrancoPagamento},
                                                             {25, toRetornoBaixaPorProtesto},
                                                             {26, toRetornoEncaminhadoACartorio},
                                                             {27, toRetornoProtestoSustado},
                                                             {28, toRetornoProtestoOuSustacaoEstornado},
                                                             {29, toRetornoProtestoOuSustacaoEstornado},
                                                             {31, toRetornoManutencaoTituloVencido},
                                                             {32, toRetornoDebitoTarifas},
                                                             {33, toRetornoBaixaOuLiquidacaoEstornada},
                                                             {99, toRetornoRegistroRecusado}},
                                                            toRetornoOutrasOcorrencias};
    return tabela;
}

// Reasons for a refusal, looked up by number when a detail reports a refused record.
const QHash<int, QString> &motivos()
{
    // No separate keys are passed, so the number that opens a text is the only source of its key.
    // Keep that number and the dash in front when adding an entry.
    static const QHash<int, QString> tabela = TextosPorCodigo({
        "01 - Movimento sem Cedente Correspondente",
        "02 - Movimento sem Titulo Correspondente",
        "08 - Movimento para Titulo já com Movimentacao no dia",
        "09 - Nosso Numero nao Pertence ao Cedente",
        "10 - Inclusao de Titulo ja Existente",
        "12 - Movimento  Duplicado",
        "13 - Entrada Invalida para Cobranca Caucionada (Cedente nao possui conta Caucao)",
        "20 - CEP do Sacado nao Encontrado (Nao foi possivel a Determinacao da Agencia Cobradora para o Titulo)",
        "21 - Agencia Cobradora nao Encontrada (Agencia Designada para Cobradora nao Cadastrada no Sistema)",
        "45 - Data de Vencimento com prazo mais de 1 ano",
        "49 - Movimento Invalido para Titulo Baixado/Liquidado",
        "50 - Movimento Invalido para Titulo Protestado",
        "54 - Faixa de CEP da Agencia Cobradora nao Abrange CEP do Sacado",
        "55 - Titulo ja com Opcao de Devolucao",
        "56 - Processo de Protesto em Andamento",
        "57 - Titulo ja com Opcao de Protesto",
        "58 - Processo de Devolucao em Andamento",
        "59 - Novo Prazo p/ Protesto/ Devolucao Invalido",
        "76 - Alteracao de Prazo de Protesto Invalida",
        "77 - Alteracao de  Prazo  de  Devolução  Inválida",
        "81 - CEP  do  Sacado  Inválido",
        "82 - CGC/CPF  do  Sacado  Inválido  (Dígito  não  Confere)",
    });
    return tabela;
}

// Builds the first record of the outgoing file. Branch, account and beneficiary name come from the
// first title, so titles of different accounts in one file would still go out under the first
// one's header.
LayoutRegistro cabecalhoRemessa()
{
    // The spelled-out reference return type avoids copying the account on each call. The field
    // lambdas capture this helper by value because they live on inside the layout after the
    // function has returned.
    const auto conta = [](const ContextoRegistro &c) -> const TBoletoContaBancaria & { return primeiroTitulo(c).Cedente.ContaBancaria; };
    // Columns count from 1 and each field starts where the previous one ends: the constant takes 1
    // to 11, the service text 12 to 26, the branch 27 to 30, and so on up to 400. Changing one
    // length means moving the starts that follow. The sequence number can be a constant because
    // the header is the first record.
    return {banco104::Codigo(),
            QStringLiteral("CNAB400 remessa header"),
            400,
            {C::Constante(QStringLiteral("Identificação"), 1, QStringLiteral("01REMESSA01")),
             C::Texto(QStringLiteral("Serviço"), 12, 15, [](const ContextoRegistro &) { return QStringLiteral("COBRANCA"); }),
             C::Numero(QStringLiteral("Agência"), 27, 4, [conta](const ContextoRegistro &c) { return conta(c).CodigoAgencia; }),
             C::Numero(QStringLiteral("Conta"), 31, 11, [conta](const ContextoRegistro &c) { return conta(c).NumeroConta; }),
             C::Texto(QStringLiteral("Dígito da conta"), 42, 1, [conta](const ContextoRegistro &c) { return conta(c).DigitoConta; }),
             C::Brancos(43, 4),
             C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30, [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.Nome; }),
             C::Numero(QStringLiteral("Banco"), 77, 3, [conta](const ContextoRegistro &c) { return conta(c).Banco.Codigo(); }),
             C::Texto(QStringLiteral("Nome do banco"), 80, 15, [](const ContextoRegistro &) { return QStringLiteral("C ECON FEDERAL"); }),
             C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA,
                     [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
             C::Brancos(101, 289),
             C::Inteiro(QStringLiteral("Número do arquivo"), 390, 5, [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); }),
             C::Constante(QStringLiteral("Sequencial"), 395, QStringLiteral("000001"))}};
}

// Builds the record written for a title. The lambdas do not run here but when a record is
// formatted, each time with the context of that title.
LayoutRegistro detalheRemessa()
{
    // Same helper as in the header, but on the record's own title: each detail carries the account
    // of its title and not that of the first one.
    const auto conta = [](const ContextoRegistro &c) -> const TBoletoContaBancaria & { return tituloDe(c).Cedente.ContaBancaria; };
    // Built apart from the list below because its padding is changed before it goes in.
    C cep = C::Texto(QStringLiteral("CEP"), 327, 8, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.CEP.texto(); });
    // Makes zeros the fill of this text field, so that a short CEP still occupies its eight
    // columns with digits.
    cep.preenchimento = u'0';
    C estado = C::Texto(QStringLiteral("Estado"), 350, 2, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Estado.texto(); });
    // Alignment matters only when the text is shorter than the two columns; a two-letter state
    // fills the field either way.
    estado.alinharEsquerda = false;
    // SeuNumero is sent twice, in the 25 columns from 38 and in the 10 from 111. Kind of document
    // and acceptance are constants, so whatever the title holds for them does not reach the file.
    // The instructions are joined with line breaks into a single field of 30 columns. Sequencial
    // comes from the context, since it counts records of the file and not titles.
    return {banco104::Codigo(),
            QStringLiteral("CNAB400 remessa detalhe"),
            400,
            {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
             C::Numero(QStringLiteral("Tipo de inscrição do beneficiário"), 2, 2,
                       [](const ContextoRegistro &c) { return tipoInscricao(tituloDe(c).Cedente.TipoInscricao); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14, [](const ContextoRegistro &c) { return tituloDe(c).Cedente.NumeroCPFCGC; }),
             C::Numero(QStringLiteral("Agência"), 18, 4, [conta](const ContextoRegistro &c) { return conta(c).CodigoAgencia; }),
             C::Numero(QStringLiteral("Conta"), 22, 11, [conta](const ContextoRegistro &c) { return conta(c).NumeroConta; }),
             C::Texto(QStringLiteral("Dígito da conta"), 33, 1, [conta](const ContextoRegistro &c) { return conta(c).DigitoConta; }),
             C::Brancos(34, 2),
             C::Constante(QStringLiteral("Taxa de permanência"), 36, QStringLiteral("00")),
             C::Texto(QStringLiteral("Seu número"), 38, 25, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
             cnab400::NossoNumero(QStringLiteral("Nosso número"), 63, 10),
             // The SIGCB digit is the one over "24", whatever the modality
             // printed on the slip.
             C::Numero(QStringLiteral("Dígito do nosso número"), 73, 1,
                       [](const ContextoRegistro &c) { return TBoletoBanco104().CalcularDigitoNossoNumero(tituloDe(c)); }),
             C::Brancos(74, 3),
             C::Texto(QStringLiteral("Mensagem"), 77, 30,
                      [](const ContextoRegistro &c) { return tituloDe(c).Instrucoes.join(QStringLiteral("\r\n")); }),
             C::Numero(QStringLiteral("Carteira"), 107, 2, [](const ContextoRegistro &c) { return tituloDe(c).Carteira; }),
             C::Numero(QStringLiteral("Ocorrência"), 109, 2, [](const ContextoRegistro &c) { return CodigoMovimento(comandos(), tituloDe(c)); }),
             C::Texto(QStringLiteral("Número do documento"), 111, 10, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
             C::Data(QStringLiteral("Vencimento"), 121, 6, FormatoData::DDMMAA, [](const ContextoRegistro &c) { return tituloDe(c).DataVencimento; }),
             C::Valor(QStringLiteral("Valor do título"), 127, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorDocumento; }),
             C::Numero(QStringLiteral("Banco cobrador"), 140, 3, [conta](const ContextoRegistro &c) { return conta(c).Banco.Codigo(); }),
             C::Zeros(143, 5),
             C::Constante(QStringLiteral("Espécie"), 148, QStringLiteral("09")),
             C::Constante(QStringLiteral("Aceite"), 150, QStringLiteral("N")),
             C::Data(QStringLiteral("Data de emissão"), 151, 6, FormatoData::DDMMAA, [](const ContextoRegistro &c) { return tituloDe(c).DataDocumento; }),
             C::Brancos(157, 4),
             // Interest, discount, IOF and rebate are not sent in this file.
             C::Zeros(161, 58),
             C::Numero(QStringLiteral("Tipo de inscrição do pagador"), 219, 2,
                       [](const ContextoRegistro &c) { return tipoInscricao(tituloDe(c).Sacado.TipoInscricao); }),
             C::Numero(QStringLiteral("CPF/CNPJ do pagador"), 221, 14, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.NumeroCPFCGC; }),
             C::Texto(QStringLiteral("Nome do pagador"), 235, 40, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Nome; }),
             C::Texto(QStringLiteral("Endereço do pagador"), 275, 40,
                      [](const ContextoRegistro &c) {
                          // The separating blanks stay even when a part is empty: a street without
                          // number or complement ends in two blanks. District, city and state have
                          // columns of their own and stay out of this text.
                          const TBoletoEndereco &e = tituloDe(c).Sacado.Endereco;
                          return e.Rua + u' ' + e.Numero + u' ' + e.Complemento;
                      }),
             C::Texto(QStringLiteral("Bairro"), 315, 12, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Bairro; }),
             cep,
             C::Texto(QStringLiteral("Cidade"), 335, 15, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Cidade; }),
             estado,
             C::Zeros(352, 16),
             C::Brancos(368, 22),
             C::Constante(QStringLiteral("Prazos"), 390, QStringLiteral("0000")),
             C::Constante(QStringLiteral("Moeda"), 394, QStringLiteral("1")),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
}

// Describes the header of the incoming file. Only the file date and the file number are stored,
// both in the remittance, so reading this record touches no title.
LayoutRegistro cabecalhoRetorno()
{
    // A field without lendo has no setter and stores nothing. Name and bank are such fields:
    // LerRetornoCNAB400 takes them from the raw line. When there is no valid date the setter
    // assigns a null QDateTime, since one built from an invalid date and midnight would not count
    // as null.
    return {banco104::Codigo(),
            QStringLiteral("CNAB400 retorno header"),
            400,
            {C::Constante(QStringLiteral("Identificação"), 1, QStringLiteral("02RETORNO01COBRANCA")),
             C::Brancos(20, 27),
             C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30),
             C::Texto(QStringLiteral("Banco"), 77, 3),
             C::Brancos(80, 15),
             C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA)
                 .lendo([](L &c, const V &v) { c.remessa->DataArquivo = DataDe(v).isValid() ? QDateTime(DataDe(v), QTime(0, 0)) : QDateTime(); }),
             C::Brancos(101, 289),
             C::Inteiro(QStringLiteral("Número do arquivo"), 390, 5).lendo([](L &c, const V &v) { c.remessa->NumeroArquivo = int(InteiroDe(v)); }),
             C::Brancos(395, 6)}};
}

// The systems' details differ in two fields: SIGCB reads neither the due
// date nor the amount received.
LayoutRegistro detalheRetorno(Sistema sistema)
{
    // Decides the layout's name and the field at 254. Both choices for that field are 13 columns
    // wide, so the fields from 267 on are the same for the two systems. Anything but SICOB gets
    // the SIGCB form.
    const bool sicob = sistema == Sistema::SICOB;
    return {
        banco104::Codigo(),
        sicob ? QStringLiteral("CNAB400 retorno detalhe SICOB") : QStringLiteral("CNAB400 retorno detalhe SIGCB"),
        400,
        {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
         C::Texto(QStringLiteral("Tipo de inscrição do beneficiário"), 2, 2)
             .lendo([](L &c, const V &v) { c.titulo->Cedente.TipoInscricao = cnab400::TipoInscricaoLido(TextoDe(v)); }),
         C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14).lendo([](L &c, const V &v) { c.titulo->Cedente.NumeroCPFCGC = TextoDe(v); }),
         C::Numero(QStringLiteral("Agência"), 18, 4)
             .lendo([](L &c, const V &v) { c.titulo->Cedente.ContaBancaria.CodigoAgencia = TextoDe(v); }),
         C::Numero(QStringLiteral("Conta"), 22, 11).lendo([](L &c, const V &v) { c.titulo->Cedente.ContaBancaria.NumeroConta = TextoDe(v); }),
         C::Texto(QStringLiteral("Dígito da conta"), 33, 1)
             .lendo([](L &c, const V &v) { c.titulo->Cedente.ContaBancaria.DigitoConta = TextoDe(v); }),
         C::Brancos(34, 4),
         C::Texto(QStringLiteral("Número do documento"), 38, 25).lendo([](L &c, const V &v) { c.titulo->NumeroDocumento = TextoDe(v); }),
         C::Numero(QStringLiteral("Nosso número"), 63, 10).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
         C::Brancos(73, 7),
         C::Texto(QStringLiteral("Motivo de rejeição"), 80, 3),
         C::Brancos(83, 24),
         C::Texto(QStringLiteral("Carteira"), 107, 2).lendo([](L &c, const V &v) { c.titulo->Carteira = TextoDe(v); }),
         C::Texto(QStringLiteral("Ocorrência"), 109, 2),
         C::Data(QStringLiteral("Data da ocorrência"), 111, 6, FormatoData::DDMMAA).lendo([](L &c, const V &v) { c.titulo->DataOcorrencia = DataDe(v); }),
         C::Brancos(117, 30),
         C::Texto(QStringLiteral("Vencimento"), 147, 6),
         C::Valor(QStringLiteral("Valor do título"), 153, 13).lendo([](L &c, const V &v) { c.titulo->ValorDocumento = ValorDe(v); }),
         C::Brancos(166, 10),
         C::Valor(QStringLiteral("Despesa de cobrança"), 176, 13).lendo([](L &c, const V &v) { c.titulo->ValorDespesaCobranca = ValorDe(v); }),
         C::Brancos(189, 26),
         C::Valor(QStringLiteral("Valor do IOF"), 215, 13).lendo([](L &c, const V &v) { c.titulo->ValorIOF = ValorDe(v); }),
         C::Valor(QStringLiteral("Valor do abatimento"), 228, 13).lendo([](L &c, const V &v) { c.titulo->ValorAbatimento = ValorDe(v); }),
         C::Valor(QStringLiteral("Valor do desconto"), 241, 13).lendo([](L &c, const V &v) { c.titulo->ValorDesconto = ValorDe(v); }),
         sicob ? C::Valor(QStringLiteral("Valor recebido"), 254, 13).lendo([](L &c, const V &v) { c.titulo->ValorRecebido = ValorDe(v); })
               : C::Brancos(254, 13),
         C::Valor(QStringLiteral("Juros de mora"), 267, 13).lendo([](L &c, const V &v) { c.titulo->ValorMoraJuros = ValorDe(v); }),
         C::Valor(QStringLiteral("Outros créditos"), 280, 13).lendo([](L &c, const V &v) { c.titulo->ValorOutrosCreditos = ValorDe(v); }),
         C::Brancos(293, 1),
         C::Data(QStringLiteral("Data do crédito"), 294, 6, FormatoData::DDMMAA).lendo([](L &c, const V &v) { c.titulo->DataCredito = DataDe(v); }),
         C::Brancos(300, 101)}};
}

// Holds the layouts together so that one static builds them all. The return detail appears twice,
// once per system, and the reader picks one.
struct Layouts400
{
    LayoutRegistro cabecalho = cabecalhoRemessa();
    LayoutRegistro detalhe = detalheRemessa();
    LayoutRegistro trailer = cnab400::TrailerRemessa(banco104::Codigo());
    // The leading :: is needed: inside the struct the plain name means the member being
    // initialised, which hides the function.
    LayoutRegistro cabecalhoRetorno = ::cabecalhoRetorno();
    LayoutRegistro detalheSICOB = detalheRetorno(Sistema::SICOB);
    LayoutRegistro detalheSIGCB = detalheRetorno(Sistema::SIGCB);
};

const Layouts400 &layouts()
{
    // Built on the first call and kept until the program ends, which is what lets other functions
    // hand out references and pointers to its members.
    static const Layouts400 l;
    return l;
}

// dd/mm/yy with the engine's rule for the century; a text that is no date
// leaves the title without one.
QDate vencimentoSICOB(const QString &texto, int anoPivo)
{
    // Checking digits and length first means that the three conversions below cannot fail. Blanks
    // end here and give no date.
    if (!SoDigitos(texto) || texto.size() != 6)
        return QDate();
    // The text is ddmmyy, so the year sits in the last two characters.
    const int aa = texto.mid(4, 2).toInt();
    // Years above the pivot belong to the 1900s, the pivot itself and those below to the 2000s.
    // With a pivot of 50, for example, 311299 becomes 31 December 1999 and 150325 becomes 15 March
    // 2025.
    const QDate d(aa > anoPivo ? 1900 + aa : 2000 + aa, texto.mid(2, 2).toInt(), texto.left(2).toInt());
    // Six digits can still be no date: 000000 has month zero and 310225 names a 31 February. Both
    // return a null date instead of raising an error.
    return d.isValid() ? d : QDate();
}

} // namespace

namespace banco104 {

// Exposes the layouts of both directions. The pointers refer to the static, so the caller must not
// delete them and they stay valid after the call.
QList<const LayoutRegistro *> LayoutsCNAB400()
{
    const Layouts400 &l = layouts();
    return {&l.cabecalho, &l.detalhe, &l.trailer, &l.cabecalhoRetorno, &l.detalheSICOB, &l.detalheSIGCB};
}

} // namespace banco104

// Has no argument for the system, as SICOB and SIGCB share the outgoing layouts. True means only
// that the writer came back without an exception.
bool TBoletoBanco104::GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    const Layouts400 &l = layouts();
    cnab400::GravarRemessa(Remessa, Arquivo, banco104::Codigo(), banco104::Nome(), l.cabecalho, l.detalhe, l.trailer);
    return true;
}

// Reads a whole return file into Retorno. The header checks run from the general to the specific,
// so the message names the first thing that does not fit, and each failure leaves as an EBoleto.
bool TBoletoBanco104::LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo, Sistema Sistema) const
{
    // Cleared before any check, so a file rejected below leaves an empty list and not the titles
    // of an earlier read.
    Retorno.Titulos.Clear();
    // A header, one detail and a trailer make three lines; a file with nothing between header and
    // trailer is refused as empty.
    if (Arquivo.size() < 3)
        throw EBoleto(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const QString &cabecalho = Arquivo.first();
    if (cabecalho.size() != 400) {
        // Set before the throw so that a caller who catches the error can still see that the
        // layout was not recognised.
        Retorno.LayoutArquivo = laOutro;
        throw EBoleto(QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes").arg(cabecalho.size()));
    }
    // The length alone decides this, so the value stays laCNAB400 even when one of the next two
    // checks throws.
    Retorno.LayoutArquivo = laCNAB400;
    if (!cabecalho.startsWith(QLatin1String("02RETORNO01COBRANCA")))
        throw EBoleto(Retorno.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
    // mid counts from 0 and the layout from 1: offset 76 is column 77, the field called Banco in
    // the header layout.
    if (cabecalho.mid(76, 3) != banco104::Codigo())
        throw EBoleto(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2").arg(banco104::Codigo(), banco104::Nome()));

    const Layouts400 &l = layouts();
    // The reading context wants a title, but the header belongs to none. This placeholder fills
    // the pointer and is thrown away; it must outlive the context declared next.
    TBoletoTitulo vazio;
    // The 1 is the line number of the header within the file.
    ContextoLeitura leitura{Retorno.NomeArquivo, 1, &Retorno, &vazio};
    LerRegistro(l.cabecalhoRetorno, cabecalho, leitura);
    // Details do not carry the beneficiary's name, so it is taken once from columns 47 to 76 and
    // copied into each title below.
    const QString nomeCedente = cabecalho.mid(46, 30).trimmed();
    // The parameter has the name of its type; before :: the compiler looks only for types and
    // namespaces, so Sistema::SICOB still finds the enum.
    const LayoutRegistro &detalhe = Sistema == Sistema::SICOB ? l.detalheSICOB : l.detalheSIGCB;

    // The callback supplies what the detail layout has no setter for: name, bank, occurrence,
    // reason and due date. It captures locals by reference, so it may be used only while this call
    // is running.
    LerDetalhesCNAB400(Retorno, Arquivo, detalhe, [&](ContextoLeitura &c, const QString &linha) {
        TBoletoTitulo &t = *c.titulo;
        t.Cedente.Nome = nomeCedente;
        t.Cedente.ContaBancaria.Banco.setCodigo(banco104::Codigo());
        // Keeps the two characters of columns 109 and 110 as they came, next to the type derived
        // from them.
        t.OcorrenciaOriginal = linha.mid(108, 2);
        // The dereference relies on the default in ocorrencias(), which gives numbers outside the
        // table a type too.
        t.TipoOcorrencia = *ocorrencias().codigo(cnab400::CodigoNumerico(c, QStringLiteral("Ocorrência"), t.OcorrenciaOriginal));
        // The reason is converted to a number only for refusals, so blanks in those columns do no
        // harm on other occurrences. Occurrence 99 is the number that the table turns into
        // toRetornoRegistroRecusado.
        if (t.TipoOcorrencia == toRetornoRegistroRecusado || t.TipoOcorrencia == toRetornoComandoRecusado) {
            const QString motivo = linha.mid(79, 3);
            t.MotivoRejeicaoComando = MotivoOuOutros(motivos(), cnab400::CodigoNumerico(c, QStringLiteral("Motivo de rejeição"), motivo), motivo);
        }
        // For SIGCB the due date stays as the title was created. The pivot comes from the layout
        // being read, so this date follows the century setting of that layout.
        if (Sistema == Sistema::SICOB)
            t.DataVencimento = vencimentoSICOB(linha.mid(146, 6), detalhe.anoPivo);
    });
    return true;
}
