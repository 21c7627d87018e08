// Kept for the titles agencies still hold: Banco Real no longer issues slips.

#include "boleto/bancos/UCob275.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoEspecies.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob000.h"
#include "platform/core/Dinheiro.h"

namespace {

using C = CampoRegistro;

// Dereferences the context's title without a check, so it belongs to the detail layout, where each
// record has a title. Header and trailer fields go through the remittance instead.
const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }
// The header speaks for a single beneficiary, taken from the first title. Index 0 must therefore
// exist when the header is built.
const TBoletoTitulo &primeiroTitulo(const ContextoRegistro &c) { return c.remessa->Titulos[0]; }
// Right-aligns and fills with zeros on the left: "123" in 7 becomes "0000123". The digit
// calculation, the barcode and the printed texts rely on these fixed widths.
QString zeros(const QString &texto, int tamanho) { return FormatarCampo(texto, tamanho, false, u'0'); }

// Turns the title's movement into the two digits at position 109 of the detail. The variant is
// needed only to name the bank in the error.
QString codigoMovimento(const TBoletoTitulo &t, const VarianteReal &v)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("07");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaConcederDesconto: return QStringLiteral("17");
    default: break;
    }
    // An unlisted movement stops the remittance with an exception instead of falling back to a
    // code: a wrong movement would ask the bank for a different operation. A new movement needs
    // its own case above.
    throw EBoleto(QStringLiteral("Ocorrência de remessa inválida ou não disponível para o banco %1 - %2").arg(v.codigo, v.nome));
}

// Several species share a code, so the mapping cannot be reversed: the mercantile, indication and
// rural duplicates all give "01". Unlike a movement, an unlisted species is accepted and goes as
// "99".
QString codigoEspecie(TEspecieDocumento especie)
{
    switch (especie) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao:
    case edDuplicataRural: return QStringLiteral("01");
    case edNotaPromissoria:
    case edNotaPromissoriaRural: return QStringLiteral("02");
    case edNotaSeguro: return QStringLiteral("03");
    case edRecibo: return QStringLiteral("05");
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: return QStringLiteral("08");
    default: break;
    }
    return QStringLiteral("99");
}

// A person's CPF goes as its first nine digits, "000" and its two check
// digits; any other number right-aligned in 14. Only the digits of the stored
// number count (dots and dashes would shift the field); a number with more
// digits than its kind has is refused.
C inscricao(const QString &nome, int posicao, const VarianteReal &v, const TBoletoPessoa &(*pessoa)(const TBoletoTitulo &))
{
    // The lambda keeps its own copies of the name and the variant because it lives on in the
    // layout long after this function has returned. The function pointer selects the person, so
    // one builder serves both the beneficiary and the payer.
    return C::Numero(nome, posicao, 14, [nome, v, pessoa](const ContextoRegistro &c) {
        const TBoletoPessoa &p = pessoa(tituloDe(c));
        QString digitos;
        for (QChar ch : p.NumeroCPFCGC) {
            // isDigit alone also accepts the decimal digits of other scripts; the limit of 128
            // leaves just 0 to 9.
            if (ch.isDigit() && ch.unicode() < 128)
                digitos += ch;
        }
        const bool cpf = p.TipoInscricao == tiPessoaFisica;
        const int largura = cpf ? 11 : 14;
        // Leading zeros do not count towards the width: "00012345678901" has 14 digits but eleven
        // significant ones, so it passes as a CPF, while twelve significant digits are refused.
        qsizetype zerosIniciais = 0;
        while (zerosIniciais < digitos.size() && digitos.at(zerosIniciais) == u'0')
            ++zerosIniciais;
        if (digitos.size() - zerosIniciais > largura) {
            throw cnab400::RecusaDeCampo(tituloDe(c), v.codigo, QStringLiteral("CNAB400 remessa detalhe"), nome,
                                         QStringLiteral("não comporta %1 em %2 dígitos").arg(p.NumeroCPFCGC).arg(largura));
        }
        if (!cpf)
            return digitos;
        // Filling to eleven first keeps the split in the right place when leading zeros were lost:
        // "1234567890" becomes "01234567890" and goes out as "012345678", "000", "90", which is 14
        // digits in total.
        const QString onze = zeros(digitos, 11);
        return onze.left(9) + QStringLiteral("000") + onze.right(2);
    });
}

// Plain functions rather than lambdas in the table, so that their addresses can be passed to
// inscricao. Both return a reference into the title, not a copy.
const TBoletoPessoa &cedente(const TBoletoTitulo &t) { return t.Cedente; }
const TBoletoPessoa &sacado(const TBoletoTitulo &t) { return t.Sacado; }

// Days from due date to protest, either way round; fewer than four: none.
QString diasProtesto(const TBoletoTitulo &t)
{
    if (!t.DataProtesto.isValid())
        return QStringLiteral("00");
    // A protest date five days after or five days before the due date gives "5"; three days give
    // "00". With no valid due date daysTo returns 0, which also ends as "00".
    const qint64 dias = std::abs(t.DataVencimento.daysTo(t.DataProtesto));
    return dias >= 4 ? QString::number(dias) : QStringLiteral("00");
}

// Positions count from 1 and the fields follow one another without gaps: the 286 blanks at 109 end
// at 394 and the six digits at 395 close the record at 400. Changing one width means moving what
// follows. The sequence number is constant because the header is the first record.
LayoutRegistro cabecalhoRemessa(const VarianteReal &v)
{
    // The explicit return type makes this a reference to the account inside the title; without it
    // the lambda would return a copy of the whole account for each field.
    const auto conta = [](const ContextoRegistro &c) -> const TBoletoContaBancaria & { return primeiroTitulo(c).Cedente.ContaBancaria; };
    return {v.codigo,
            QStringLiteral("CNAB400 remessa header"),
            400,
            {C::Constante(QStringLiteral("Identificação"), 1, QStringLiteral("0")),
             C::Texto(QStringLiteral("Serviço"), 2, 25, [](const ContextoRegistro &) { return QStringLiteral("1REMESSA01COBRANCA"); }),
             C::Constante(QStringLiteral("Zero"), 27, QStringLiteral("0")),
             C::Numero(QStringLiteral("Agência"), 28, 4, [conta](const ContextoRegistro &c) { return conta(c).CodigoAgencia; }),
             C::Constante(QStringLiteral("Zero"), 32, QStringLiteral("0")),
             C::Numero(QStringLiteral("Conta"), 33, 7, [conta](const ContextoRegistro &c) { return conta(c).NumeroConta; }),
             C::Brancos(40, 7),
             C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30,
                      [](const ContextoRegistro &c) { return primeiroTitulo(c).Cedente.Nome; }),
             C::Constante(QStringLiteral("Banco"), 77, v.codigo),
             C::Texto(QStringLiteral("Nome do banco"), 80, 15, [nome = v.nome](const ContextoRegistro &) { return nome; }),
             C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA,
                     [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
             C::Constante(QStringLiteral("Densidade"), 101, QStringLiteral("01600BPI")),
             C::Brancos(109, 286),
             C::Constante(QStringLiteral("Sequencial"), 395, QStringLiteral("000001"))}};
}

// One record for each title, again with contiguous positions up to 400. The fields whose alignment
// or filler differs from what their factory gives are prepared first as local variables and then
// placed in the list by position.
LayoutRegistro detalheRemessa(const VarianteReal &v)
{
    const auto conta = [](const ContextoRegistro &c) -> const TBoletoContaBancaria & { return tituloDe(c).Cedente.ContaBancaria; };
    // The same number goes out twice: here in 10 positions and at position 38 in 25. The variant's
    // switch changes the filling of this one alone.
    C seuNumero = C::Texto(QStringLiteral("Número do documento"), 111, 10, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; });
    // With the switch on, "123" goes as "0000000123"; with it off, as "123" followed by seven
    // blanks.
    if (v.seuNumeroComZeros) {
        seuNumero.alinharEsquerda = false;
        seuNumero.preenchimento = u'0';
    }
    // Numeric by content but filled like text: five days go as "5" and a blank, not as "05". The
    // "00" of a title without protest already takes both positions.
    C protesto = C::Numero(QStringLiteral("Dias de protesto"), 157, 2, [](const ContextoRegistro &c) { return diasProtesto(tituloDe(c)); });
    protesto.alinharEsquerda = true;
    protesto.preenchimento = u' ';
    // Text keeps its left alignment here, so the zeros go on the right: a short "01310" becomes
    // "01310000".
    C cep = C::Texto(QStringLiteral("CEP"), 327, 8, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.CEP.texto(); });
    cep.preenchimento = u'0';
    // Right-aligned, which shows only when the state has fewer than two letters: the blank then
    // comes first.
    C estado = C::Texto(QStringLiteral("Estado"), 350, 2, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Estado.texto(); });
    estado.alinharEsquerda = false;
    return {
        v.codigo,
        QStringLiteral("CNAB400 remessa detalhe"),
        400,
        {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
         C::Numero(QStringLiteral("Tipo de inscrição do beneficiário"), 2, 2,
                   [](const ContextoRegistro &c) { return cnab400::TipoInscricao(tituloDe(c).Cedente.TipoInscricao); }),
         inscricao(QStringLiteral("CPF/CNPJ do beneficiário"), 4, v, cedente),
         C::Constante(QStringLiteral("Zero"), 18, QStringLiteral("0")),
         C::Numero(QStringLiteral("Agência"), 19, 4, [conta](const ContextoRegistro &c) { return conta(c).CodigoAgencia; }),
         C::Constante(QStringLiteral("Zero"), 23, QStringLiteral("0")),
         C::Numero(QStringLiteral("Conta"), 24, 7, [conta](const ContextoRegistro &c) { return conta(c).NumeroConta; }),
         C::Brancos(31, 7),
         C::Texto(QStringLiteral("Seu número"), 38, 25, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
         C::Constante(QStringLiteral("Zeros"), 63, QStringLiteral("00")),
         cnab400::NossoNumero(QStringLiteral("Nosso número"), 65, 7),
         C::Zeros(72, 4),
         C::Zeros(76, 13),
         C::Brancos(89, 7),
         C::Zeros(96, 9),
         C::Brancos(105, 3),
         C::Texto(QStringLiteral("Carteira"), 108, 1,
                  [](const ContextoRegistro &c) {
                      // The field has one position, so a longer wallet is cut to its last
                      // character: "109" goes as "9". A blank wallet goes as "0".
                      const QString carteira = tituloDe(c).Carteira.trimmed();
                      return carteira.isEmpty() ? QStringLiteral("0") : carteira.right(1);
                  }),
         C::Numero(QStringLiteral("Ocorrência"), 109, 2, [v](const ContextoRegistro &c) { return codigoMovimento(tituloDe(c), v); }),
         seuNumero,
         C::Data(QStringLiteral("Vencimento"), 121, 6, FormatoData::DDMMAA,
                 [](const ContextoRegistro &c) { return tituloDe(c).DataVencimento; }),
         C::Valor(QStringLiteral("Valor do título"), 127, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorDocumento; }),
         C::Constante(QStringLiteral("Banco cobrador"), 140, v.codigo),
         C::Zeros(143, 5),
         C::Numero(QStringLiteral("Espécie"), 148, 2, [](const ContextoRegistro &c) { return codigoEspecie(tituloDe(c).EspecieDocumento); }),
         C::Texto(QStringLiteral("Aceite"), 150, 1,
                  [](const ContextoRegistro &c) { return tituloDe(c).AceiteDocumento == adSim ? QStringLiteral("A") : QStringLiteral("N"); }),
         C::Data(QStringLiteral("Data de emissão"), 151, 6, FormatoData::DDMMAA,
                 [](const ContextoRegistro &c) { return tituloDe(c).DataDocumento; }),
         protesto,
         C::Brancos(159, 2),
         C::Constante(QStringLiteral("Zero"), 161, QStringLiteral("0")),
         // The title carries interest as a percentage a day; the field holds
         // the amount a day.
         C::Valor(QStringLiteral("Juros por dia"), 162, 12,
                  [](const ContextoRegistro &c) {
                      // The percentage applies to the face value: 1000.00 at 0.1% a day goes as
                      // 1.00 a day. A title without interest yields zero.
                      const TBoletoTitulo &t = tituloDe(c);
                      return ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros);
                  }),
         C::Numero(QStringLiteral("Data do desconto"), 174, 6,
                   [](const ContextoRegistro &c) {
                       // The field is numeric rather than a date because "999999", written when
                       // the title has no valid discount date, is not a calendar date. A valid one
                       // goes as day, month and two-digit year: 5 March 2024 is "050324".
                       const QDate d = tituloDe(c).DataDesconto;
                       return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("999999");
                   }),
         C::Valor(QStringLiteral("Valor do desconto"), 180, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorDesconto; }),
         C::Valor(QStringLiteral("Valor do IOF"), 193, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorIOF; }),
         C::Valor(QStringLiteral("Valor do abatimento"), 206, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorAbatimento; }),
         C::Numero(QStringLiteral("Tipo de inscrição do pagador"), 219, 2,
                   [](const ContextoRegistro &c) { return cnab400::TipoInscricao(tituloDe(c).Sacado.TipoInscricao); }),
         inscricao(QStringLiteral("CPF/CNPJ do pagador"), 221, v, sacado),
         C::Texto(QStringLiteral("Nome do pagador"), 235, 40, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Nome; }),
         C::Texto(QStringLiteral("Endereço do pagador"), 275, 40,
                  [](const ContextoRegistro &c) {
                      // The three parts share 40 positions, each separated by one blank. The
                      // blanks stay even when a part is empty, so a missing number leaves two
                      // together.
                      const TBoletoEndereco &e = tituloDe(c).Sacado.Endereco;
                      return e.Rua + u' ' + e.Numero + u' ' + e.Complemento;
                  }),
         C::Texto(QStringLiteral("Bairro"), 315, 12, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Bairro; }),
         cep,
         C::Texto(QStringLiteral("Cidade"), 335, 15, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Endereco.Cidade; }),
         estado,
         C::Brancos(352, 40),
         C::Constante(QStringLiteral("Zero"), 392, QStringLiteral("0")),
         C::Constante(QStringLiteral("Moeda"), 393, QStringLiteral("07")),
         C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
}

// Count and total cover the whole remittance, whatever each title's movement: a write-off or a due
// date change counts just like a new registration. The sequence number comes from the context,
// since it depends on how many records came before.
LayoutRegistro trailerRemessa(const VarianteReal &v)
{
    return {v.codigo,
            QStringLiteral("CNAB400 remessa trailer"),
            400,
            {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("9")),
             C::Inteiro(QStringLiteral("Quantidade de títulos"), 2, 6,
                        [](const ContextoRegistro &c) { return qint64(c.remessa->Titulos.Count()); }),
             C::Valor(QStringLiteral("Valor total"), 8, 13,
                      [](const ContextoRegistro &c) {
                          // Adds face values only; discounts, rebates and tax are not taken off.
                          Currency total;
                          for (int i = 0; i < c.remessa->Titulos.Count(); ++i)
                              total += c.remessa->Titulos[i].ValorDocumento;
                          return total;
                      }),
             C::Brancos(21, 374),
             C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
}

// Describes the header for reading. Only the fields with a lendo action store something, here the
// file date and the file number, both in the remittance. The beneficiary's name has no action:
// LerRetorno cuts it out of the line itself. Inside the actions, v is the value read and hides the
// variant.
LayoutRegistro cabecalhoRetorno(const VarianteReal &v)
{
    return {v.codigo,
            QStringLiteral("CNAB400 retorno header"),
            400,
            {C::Constante(QStringLiteral("Identificação"), 1, QStringLiteral("02RETORNO01COBRANCA")),
             C::Brancos(20, 27),
             C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30),
             C::Texto(QStringLiteral("Banco"), 77, 3),
             C::Brancos(80, 15),
             C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA)
                 .lendo([](ContextoLeitura &c, const ValorCampo &v) { c.remessa->DataArquivo = QDateTime(DataDe(v), QTime(0, 0)); }),
             C::Brancos(101, 8),
             C::Inteiro(QStringLiteral("Número do arquivo"), 109, 8)
                 .lendo([](ContextoLeitura &c, const ValorCampo &v) { c.remessa->NumeroArquivo = int(InteiroDe(v)); }),
             C::Brancos(117, 284)}};
}

// Each action writes into the title the context points to, so that pointer must be set before a
// line is read. The positions are not those of the remittance: the bank's number, for example, has
// 15 digits at 45 here, against 7 at 65 when sent.
LayoutRegistro detalheRetorno(const VarianteReal &v)
{
    using L = ContextoLeitura;
    using V = ValorCampo;
    return {v.codigo,
            QStringLiteral("CNAB400 retorno detalhe"),
            400,
            {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
             C::Texto(QStringLiteral("Tipo de inscrição do beneficiário"), 2, 2)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.TipoInscricao = cnab400::TipoInscricaoLido(TextoDe(v)); }),
             C::Numero(QStringLiteral("CPF/CNPJ do beneficiário"), 4, 14)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.NumeroCPFCGC = TextoDe(v); }),
             C::Brancos(18, 1),
             C::Numero(QStringLiteral("Agência"), 19, 4)
                 .lendo([](L &c, const V &v) { c.titulo->Cedente.ContaBancaria.CodigoAgencia = TextoDe(v); }),
             C::Brancos(23, 1),
             C::Numero(QStringLiteral("Conta"), 24, 7).lendo([](L &c, const V &v) {
                 // The record has no separate beneficiary code, so the account number fills both
                 // fields with the same text.
                 c.titulo->Cedente.ContaBancaria.NumeroConta = TextoDe(v);
                 c.titulo->Cedente.CodigoCedente = TextoDe(v);
             }),
             C::Brancos(31, 14),
             C::Numero(QStringLiteral("Nosso número"), 45, 15).lendo([](L &c, const V &v) { c.titulo->NossoNumero = TextoDe(v); }),
             C::Brancos(60, 48),
             C::Texto(QStringLiteral("Carteira"), 108, 1).lendo([](L &c, const V &v) { c.titulo->Carteira = TextoDe(v); }),
             C::Brancos(109, 2),
             C::Data(QStringLiteral("Data da ocorrência"), 111, 6, FormatoData::DDMMAA)
                 .lendo([](L &c, const V &v) { c.titulo->DataOcorrencia = DataDe(v); }),
             C::Brancos(117, 36),
             C::Valor(QStringLiteral("Valor do título"), 153, 13).lendo([](L &c, const V &v) { c.titulo->ValorDocumento = ValorDe(v); }),
             C::Brancos(166, 49),
             C::Valor(QStringLiteral("Valor do IOF"), 215, 13).lendo([](L &c, const V &v) { c.titulo->ValorIOF = ValorDe(v); }),
             C::Valor(QStringLiteral("Valor do abatimento"), 228, 13).lendo([](L &c, const V &v) { c.titulo->ValorAbatimento = ValorDe(v); }),
             C::Valor(QStringLiteral("Valor do desconto"), 241, 13).lendo([](L &c, const V &v) { c.titulo->ValorDesconto = ValorDe(v); }),
             C::Brancos(254, 13),
             C::Valor(QStringLiteral("Juros de mora"), 267, 13).lendo([](L &c, const V &v) { c.titulo->ValorMoraJuros = ValorDe(v); }),
             C::Valor(QStringLiteral("Outros créditos"), 280, 13)
                 .lendo([](L &c, const V &v) { c.titulo->ValorOutrosCreditos = ValorDe(v); }),
             C::Brancos(293, 3),
             C::Data(QStringLiteral("Data do crédito"), 296, 6, FormatoData::DDMMAA)
                 .lendo([](L &c, const V &v) { c.titulo->DataCredito = DataDe(v); }),
             C::Brancos(302, 99)}};
}

} // namespace

// The five record layouts of one variant, built together and constant afterwards. The fields hold
// lambdas that copied what they need from the variant, so the tables do not depend on the variant
// object that built them.
struct TBoletoBancoReal::Tabelas
{
    // The two return members have the same names as the functions that build them. Within the
    // constructor the bare name would find the member, so the leading :: is needed to reach the
    // function.
    explicit Tabelas(const VarianteReal &v)
        : cabecalho(cabecalhoRemessa(v)),
          detalhe(detalheRemessa(v)),
          trailer(trailerRemessa(v)),
          cabecalhoRetorno(::cabecalhoRetorno(v)),
          detalheRetorno(::detalheRetorno(v))
    {
    }
    // The three layouts for writing, which GerarRemessa hands over together.
    LayoutRegistro cabecalho;
    LayoutRegistro detalhe;
    LayoutRegistro trailer;
    // The two layouts for reading, used by LerRetorno: this one for the first line, the next for
    // the titles.
    LayoutRegistro cabecalhoRetorno;
    LayoutRegistro detalheRetorno;
};

// The tables are built from the member, not from the parameter, which has already been moved from
// and may be empty. This works only while m_variante is declared before m_layouts in the class,
// because members are initialized in declaration order.
TBoletoBancoReal::TBoletoBancoReal(VarianteReal Variante)
    : m_variante(std::move(Variante)),
      m_layouts(std::make_shared<const Tabelas>(m_variante))
{
}

TBoletoBancoReal::~TBoletoBancoReal() = default;

// Announces the operations this class implements. The list is kept by hand, so overriding another
// operation or dropping one means changing the flags too.
OperacoesBanco TBoletoBancoReal::Operacoes() const
{
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
}

QString TBoletoBancoReal::GetNomeBanco() const
{
    return m_variante.nome;
}

quint8 TBoletoBancoReal::GetImagem() const
{
    return 8;
}

QString TBoletoBancoReal::CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const
{
    const TBoletoContaBancaria &conta = Titulo.Cedente.ContaBancaria;
    // The digit covers 26 digits in this order: number (15), agency (4), account (7). Number 123,
    // agency 1234 and account 567890 give "000000000000123" + "1234" + "0567890". Modulo 10 weighs
    // digits by place, so another width or order gives another check digit.
    return Modulo10(zeros(Titulo.NossoNumero, 15) + zeros(conta.CodigoAgencia, 4) + zeros(conta.NumeroConta, 7));
}

// The parts add up to the 25 positions of a barcode's free field: 4 + 7 + 1 + 13. The bank's
// number is filled to 13 here but to 15 for its check digit, so the two strings cannot be shared.
QString TBoletoBancoReal::GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const
{
    const TBoletoContaBancaria &conta = Titulo.Cedente.ContaBancaria;
    QString digito;
    // The variant decides which digit follows the account: the title's own check digit or the
    // account's.
    if (m_variante.digitoDoTitulo) {
        digito = Titulo.GetDigitoNossoNumero();
    } else {
        // Exactly one character must come out, or the number after it would shift: blank gives "0"
        // and "12" gives "2".
        const QString d = conta.DigitoConta.trimmed();
        digito = d.isEmpty() ? QStringLiteral("0") : d.right(1);
    }
    return zeros(conta.CodigoAgencia, 4) + zeros(conta.NumeroConta, 7) + digito + zeros(Titulo.NossoNumero, 13);
}

// Fills the four output texts for the printed slip and only reads the title.
void TBoletoBancoReal::FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                                      QString &EspecieDocumento) const
{
    const TBoletoContaBancaria &conta = Titulo.Cedente.ContaBancaria;
    // Agency 1234, account 567890 and digit 5 print as "1234/0567890-5". The digit comes from the
    // same source as in the free field, as the variant chooses.
    AgenciaCodigoCedente = zeros(conta.CodigoAgencia, 4) + u'/' + zeros(conta.NumeroConta, 7) + u'-'
        + (m_variante.digitoDoTitulo ? Titulo.GetDigitoNossoNumero() : conta.DigitoConta);
    // Number 123 in wallet 20 prints as "0000123" and "20" in the short form. The long form shows
    // the number in 15 digits, a dash and its check digit, with the wallet filled to at least one
    // position.
    if (m_variante.textosCurtos) {
        NossoNumero = zeros(Titulo.NossoNumero, 7);
        Carteira = zeros(Titulo.Carteira, 2);
        EspecieDocumento = SiglaEspecieDocumento(Titulo.EspecieDocumento);
    } else {
        NossoNumero = zeros(Titulo.NossoNumero, 15) + u'-' + Titulo.GetDigitoNossoNumero();
        Carteira = zeros(Titulo.Carteira, 1);
        // The caller's string may already hold a text; clearing it leaves the species empty on the
        // slip.
        EspecieDocumento.clear();
    }
}

bool TBoletoBancoReal::GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const
{
    // Refused before the output list is touched, so a wrong layout leaves no partial file.
    if (Remessa.LayoutArquivo != laCNAB400) {
        throw EBoleto(QStringLiteral("CNAB400 é o único layout de cobrança disponível para o banco %1 - %2")
                          .arg(m_variante.codigo, m_variante.nome));
    }
    // The shared writer does the work; this class contributes the bank's identity and its three
    // layouts. Errors such as an unavailable movement arrive as exceptions, and the result is true
    // whenever the call returns.
    cnab400::GravarRemessa(Remessa, Arquivo, m_variante.codigo, m_variante.nome, m_layouts->cabecalho, m_layouts->detalhe,
                           m_layouts->trailer);
    return true;
}

bool TBoletoBancoReal::LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const
{
    // Has to come before first(), which requires a list with at least one line.
    cnab400::ConferirRetorno400(Retorno, Arquivo, m_variante.codigo, m_variante.nome,
                                QStringLiteral(" não é um arquivo de retorno de cobrança"));
    const QString &cabecalho = Arquivo.first();

    // The reading context takes a title, but the header belongs to none. This empty one fills the
    // place and is dropped at the end, as the header's actions write to the remittance only.
    TBoletoTitulo vazio;
    ContextoLeitura leitura{Retorno.NomeArquivo, 1, &Retorno, &vazio};
    LerRegistro(m_layouts->cabecalhoRetorno, cabecalho, leitura);
    // mid counts from 0, so 46 is position 47, where the header layout has the beneficiary's name.
    // Moving that field means changing this line too.
    const QString nomeCedente = cabecalho.mid(46, 30).trimmed();
    // The detail lines carry neither the beneficiary's name nor a bank code that the layout
    // stores, so the callback adds to each title the name from the header and this variant's code.
    LerDetalhesCNAB400(Retorno, Arquivo, m_layouts->detalheRetorno, [&](ContextoLeitura &c, const QString &) {
        c.titulo->Cedente.Nome = nomeCedente;
        c.titulo->Cedente.ContaBancaria.Banco.setCodigo(m_variante.codigo);
    });
    return true;
}

// The pointers lead into the shared tables and stay valid only while those live; the caller must
// not delete them. Remittance layouts come first, then those of the return.
QList<const LayoutRegistro *> TBoletoBancoReal::Layouts() const
{
    const Tabelas &l = *m_layouts;
    return {&l.cabecalho, &l.detalhe, &l.trailer, &l.cabecalhoRetorno, &l.detalheRetorno};
}

// With the three switches off, the barcode and the account line use the account's own digit, the
// slip shows the long texts and the document number is filled with blanks.
TBoletoBanco275::TBoletoBanco275()
    : TBoletoBancoReal({QStringLiteral("275"), QStringLiteral("Banco Real S.A."), false, false, false})
{
}

// Registers a factory under the class name derived from the code. The bank object and its layouts
// are built only when the factory runs, a new set for each call.
void RegistrarBanco275()
{
    RegistrarClasseBanco(NomeClasseBanco(QStringLiteral("275")), [] { return std::make_unique<TBoletoBanco275>(); });
}
