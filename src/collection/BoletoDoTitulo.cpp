/*
 * Fills a bank slip title from the caller's data and the settings of its collection account, for
 * printing or for a remittance file. ContaBoleto::Ler supplies the settings, and
 * MontarBoletoTitulo resets the title and then applies bank rules, parties, values, message lines
 * and wallet. The order is fixed because later steps overwrite earlier ones, and three caller
 * hooks run in between. For unregistered titles of bank 033, TaxasCIRTDaLocacao picks the rates
 * and LinhaCIRT encodes them as an extra line.
 */
#include "collection/BoletoDoTitulo.h"

#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoTitulo.h"
#include "collection/ArquivosRemessa.h"
#include "collection/NossoNumero.h"
#include "common/library/FuncoesTexto.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"

namespace {

QString Simples(const QString &texto) { return RemoveAcentos(texto).trimmed(); }

QString Reais(Currency valor) { return ds::Formato::FormatFloat(QStringLiteral("R$ #,##0.00"), valor.toSql(2)); }

// A number setting as the settings screen shows it ("2,50"); zero reads "0".
QString TextoDecimal(Currency valor) { return valor.isZero() ? QStringLiteral("0") : valor.toBr(); }

// An integer setting as text; a null or zero one is empty.
QString TextoInteiro(qint64 valor) { return valor == 0 ? QString() : QString::number(valor); }

// Both halves have a target width, 30 filled with dots and 10 filled with blanks, so that the
// amounts stand in one column.
QString LinhaItem(const QString &descricao, Currency valor)
{
    return AjustaTamanho(descricao, 30, QStringLiteral("D"), QStringLiteral("."), false) + u' ' +
           AjustaTamanho(Reais(valor), 10, QStringLiteral("E"), QStringLiteral(" "), false);
}

QStringList SemAcentos(const QStringList &linhas)
{
    QStringList l;
    l.reserve(linhas.size());
    for (const QString &s : linhas)
        l << RemoveAcentos(s);
    return l;
}

// The whole of a × b × 100 / c, halves away from zero, over Currency units.
qint64 Arredondado(Currency a, Currency b, qint64 c)
{
    // No days means no daily amount, and the test keeps the division below from dividing by zero.
    if (c == 0)
        return 0;
    // The product of two scaled values and 100 can outgrow 64 bits, hence the 128-bit integers.
    // Each factor carries Scale once, so the divisor holds it twice.
    const __int128 num = __int128(a.units()) * b.units() * 100;
    const __int128 den = __int128(Currency::Scale) * Currency::Scale * c;
    __int128 q = num / den;
    const __int128 r = num % den;
    // Integer division cuts toward zero, so the remainder decides the last step: 0.10 × 1000.00 ×
    // 100 / 30 = 333.33 stays 333, while a rest of half or more moves the result one away from
    // zero. The test counts on a positive c.
    if ((r < 0 ? -r : r) * 2 >= den)
        q += (num < 0) ? -1 : 1;
    return qint64(q);
}

// Gives exactly `largura` characters: in width 2, 7 becomes "07" and 123 becomes "23", because the
// leading digits are cut.
QString Digitos(qint64 valor, int largura) { return QString::number(valor).rightJustified(largura, u'0').right(largura); }

} // namespace

// Combines the account's own row with two fields of CONFIGURACOES. Without a row there both fields
// stay empty, and bank 033 then gets "00" as its instruction.
ContaBoleto ContaBoleto::Ler(const QSqlDatabase &db, int conta)
{
    ContaBoleto c{ConfiguracaoConta::Ler(db, conta), {}, {}};
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CF_RAZAOIMOB, CF_COBRANCABANCOINSTRUCAOBAIXA1 from CONFIGURACOES"));
    q.open();
    if (!q.eof()) {
        c.razaoPrincipal = q.value(0).toString();
        // An integer column: null is no instruction, not "0".
        c.instrucaoBaixa1 = q.value(1).isNull() ? QString() : q.value(1).toString();
    }
    return c;
}

void RedefinirBoletoTitulo(TBoletoTitulo &titulo)
{
    const TBoletoTitulo inicial;
    // Copies a fresh title over the old one, so it has to come before the design values below,
    // which it would otherwise overwrite.
    titulo.Assign(inicial);
    titulo.BoletoLayout = blCarne;
    titulo.PrintDialog = true;
    titulo.TipoOcorrencia = toRemessaRegistrar;
    titulo.LocalPagamento = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    titulo.Cedente.TipoInscricao = tiPessoaFisica;
    titulo.Sacado.TipoInscricao = tiPessoaFisica;
    titulo.AceiteDocumento = adNao;
    titulo.EspecieDocumento = edDuplicataMercantil;
    titulo.EmissaoBoleto = ebClienteEmite;
    titulo.TipoCarteira = tcRegistrada;
    titulo.LayoutNN = lnC7_N10;
}

// The rates come as one set, from the rental or from the account, never mixed: a zero in the
// rental's own set stays zero and is not filled from the account. Without a rental, its row or the
// "P" flag, the account's set applies.
TaxasCIRT TaxasCIRTDaLocacao(const QSqlDatabase &db, const ConfiguracaoConta &conta, int locacao)
{
    TaxasCIRT t;
    if (locacao > 0) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select LO_MULTAAPLICA, LO_JUROSMORA, LO_JUROSATEDIA, LO_MULTAFORMA, LO_MULTAPERC, LO_MULTADIAS, "
                                "LO_MULTAAODIA, LO_MULTAPERCDIA, LO_MULTALIMITE from LOCACOES where LO_CODIGO = :LOCACAO"));
        q.setParam(QStringLiteral("LOCACAO"), locacao);
        q.open();
        if (!q.eof() && q.asString(QStringLiteral("LO_MULTAAPLICA")).trimmed() == u"P") {
            t.jurosMora = q.asCurrency(QStringLiteral("LO_JUROSMORA"));
            t.jurosAteDia = q.value(QStringLiteral("LO_JUROSATEDIA")).toLongLong();
            t.multaForma = q.asString(QStringLiteral("LO_MULTAFORMA")).trimmed();
            t.multaPerc = q.asCurrency(QStringLiteral("LO_MULTAPERC"));
            t.multaDias = q.value(QStringLiteral("LO_MULTADIAS")).toLongLong();
            t.multaAoDia = q.asString(QStringLiteral("LO_MULTAAODIA")).trimmed();
            t.multaPercDia = q.asCurrency(QStringLiteral("LO_MULTAPERCDIA"));
            t.multaLimite = q.value(QStringLiteral("LO_MULTALIMITE")).toLongLong();
            return t;
        }
    }
    t.jurosMora = conta.decimal(QStringLiteral("JUROSMORA"));
    t.jurosAteDia = conta.inteiro(QStringLiteral("JUROSATEDIA"));
    t.multaForma = conta.texto(QStringLiteral("MULTAFORMA")).trimmed();
    t.multaPerc = conta.decimal(QStringLiteral("MULTAPERC"));
    t.multaDias = conta.inteiro(QStringLiteral("MULTADIAS"));
    t.multaAoDia = conta.texto(QStringLiteral("MULTAAODIA")).trimmed();
    t.multaPercDia = conta.decimal(QStringLiteral("MULTAPERCDIA"));
    t.multaLimite = conta.inteiro(QStringLiteral("MULTALIMITE"));
    return t;
}

// Builds digit strings of fixed width, V for the value, F for the due factor, J for the daily
// interest and M for the fine, plus two-digit day counts, and spreads them over six groups. The
// widths must hold, because the groups cut the strings by position.
QString LinhaCIRT(Currency valorDocumento, const QDate &vencimento, const TaxasCIRT &t)
{
    // The value in cents without a separator: 1234.56 becomes "0000123456".
    const QString V = Digitos(valorDocumento.rounded2().units() / 100, 10);
    const QString F = FormatarCampo(CalcularFatorVencimento(vencimento), 4, false, u'0');
    const bool semJuros = t.jurosMora.isZero() || t.jurosAteDia == 0;
    // The interest a day in the code's unit: rate ÷ days × value × 100.
    const QString J = semJuros ? QStringLiteral("000000000") : Digitos(Arredondado(t.jurosMora, valorDocumento, t.jurosAteDia), 9);
    const QString D = Digitos(t.jurosAteDia, 2);
    Currency multa;
    QString P;
    // Form "1" is a single percentage with its own number of days. Otherwise the daily percentage
    // is multiplied by 30 when multaAoDia is "N", or else by the limit, and P is fixed at "01":
    // 0.33 × 30 makes a fine of 9.90 percent.
    if (t.multaForma == u"1") {
        multa = ValorDoPercentual(valorDocumento, t.multaPerc);
        P = Digitos(t.multaDias, 2);
    } else {
        P = QStringLiteral("01");
        const qint64 dias = t.multaAoDia == u"N" ? 30 : t.multaLimite;
        multa = ValorDoPercentual(valorDocumento, t.multaPercDia * dias);
    }
    const QString M = Digitos(multa.rounded2().units() / 100, 9);
    // Positions counted from 1; every digit of V, F, J and M once.
    const auto p = [](const QString &s, int de, int ate) { return s.mid(de - 1, ate - de + 1); };
    // V = "0000123456" is spread as "000", "0", "12", "34" and "56" over groups one to five. The
    // groups are 8, 5, 6, 7, 5 and 9 digits long, 40 in all, and the loop below adds the six check
    // digits.
    const QStringList grupos = {
        QStringLiteral("10") + p(V, 1, 3) + p(F, 1, 2) + p(J, 1, 1),
        p(J, 2, 3) + p(F, 3, 4) + p(V, 4, 4),
        p(V, 5, 6) + QStringLiteral("1") + p(M, 1, 3),
        P + p(V, 7, 8) + p(J, 4, 6),
        p(J, 7, 7) + p(V, 9, 10) + p(M, 4, 5),
        QStringLiteral("1") + p(J, 8, 9) + D + p(M, 6, 9),
    };
    // Each check digit covers its own group alone, so it is worked out before the groups are
    // joined.
    QString codigo;
    for (const QString &g : grupos)
        codigo += g + Modulo11(g, 9);
    return QStringLiteral("CIRT: ") + codigo;
}

// The numbered steps depend on their order. The hooks run after the bank's own fields, before the
// message lines and at the very end, and each sees the title as filled so far. What the first two
// set can still be overwritten by a later step.
void MontarBoletoTitulo(TBoletoTitulo &titulo, const QSqlDatabase &db, const ContaBoleto &contaBoleto, const DadosBoleto &dados,
                        UsoBoleto uso, const VariacoesBoleto &variacoes)
{
    const ConfiguracaoConta &cfg = contaBoleto.conta;
    const auto texto = [&cfg](const char *chave) { return cfg.texto(QString::fromLatin1(chave)); };
    const auto aparado = [&cfg](const char *chave) { return cfg.texto(QString::fromLatin1(chave)).trimmed(); };
    const bool remessa = uso == UsoBoleto::Remessa;
    const QDate hoje = Relogio::Hoje();

    RedefinirBoletoTitulo(titulo);

    // 1-2. Layout and who prints.
    const QString layout = texto("COBRANCABOLETOLAYOUT");
    // The texts must match exactly, accents included; an empty or unknown layout keeps the value
    // given by the reset.
    if (layout == u"Carnê")
        titulo.BoletoLayout = blCarne;
    else if (layout == u"Padrão")
        titulo.BoletoLayout = blPadrao;
    else if (layout == u"Padrão F-V")
        titulo.BoletoLayout = blPadraoFV;
    else if (layout == u"Fatura")
        titulo.BoletoLayout = blFatura;
    else if (layout == u"Fatura F-V")
        titulo.BoletoLayout = blFaturaFV;
    titulo.EmissaoBoleto = texto("COBRANCAIMPRESSAO") == u"Banco" ? ebBancoEmite : ebClienteEmite;

    // 3. The beneficiary's account.
    const QString textoBanco = aparado("COBRANCACODIGOBANCO");
    TBoletoContaBancaria &contaBancaria = titulo.Cedente.ContaBancaria;
    contaBancaria.Banco.setCodigo(textoBanco.left(3));
    contaBancaria.CodigoAgencia = aparado("COBRANCACODIGOAGENCIA");
    contaBancaria.DigitoAgencia = aparado("COBRANCADIGITOAGENCIA");
    contaBancaria.NumeroConta = aparado("COBRANCABANCONUMEROCONTA");
    contaBancaria.DigitoConta = aparado("COBRANCABANCODIGITOCONTA");
    // The bank rules below go by these three characters, except for the AILOS layout, which
    // compares the whole text. Both provider entries share "000" and so match none of them.
    const QString banco = textoBanco.left(3);

    // 4. Payment place.
    if (banco == u"748")
        titulo.LocalPagamento = QStringLiteral("PAGÁVEL PREFERENCIALMENTE NAS COOPERATIVAS DE CRÉDITO DO SICREDI");

    // 5-6. Beneficiary code and agreement.
    const QString perfil = TextoInteiro(cfg.inteiro(QStringLiteral("PERFILCONVENIO")));
    // Bank 237 sends the profile number in place of the beneficiary code; a zero profile gives an
    // empty text.
    titulo.Cedente.CodigoCedente = banco == u"237" ? perfil : aparado("COBRANCACODIGOCEDENTE");
    const QString convenio = aparado("COBRANCAAILOSCONVENIO");
    // A filled agreement wins for any bank. Bank 104 alone has a fallback, first the profile
    // number and then the beneficiary code.
    if (!convenio.isEmpty())
        contaBancaria.Convenio = convenio;
    else if (banco == u"104")
        contaBancaria.Convenio = perfil.isEmpty() ? aparado("COBRANCACODIGOCEDENTE") : perfil;

    // 7-8. The banks' own fine fields and codes.
    const Currency multaBanco = cfg.decimal(QStringLiteral("MULTAPERCBANCO"));
    // Serves both the fine date and, in step 17, the interest date. There it must exceed
    // moraAcimaDeDias: with the default of 1, one day sets no interest date, while two days set
    // the due date plus two.
    const qint64 diasMulta = cfg.inteiro(QStringLiteral("MULTADIASBANCO"));
    const QString textoMulta = TextoDecimal(multaBanco);
    const bool multaDoBanco = textoMulta != u"0" && !textoMulta.isEmpty();
    if (banco == u"085" || banco == u"104") {
        if (multaDoBanco) {
            // Digits only, so "2,50" becomes "250". The first hook sees this form; step 18 puts
            // the text with its comma here when the percentage is positive.
            titulo.PercentualMulta = RemoveNaoNumericos(textoMulta);
            titulo.DataMulta = dados.dataVencimento.addDays(diasMulta);
        } else {
            // Without a fine the field holds zeros and the date lies before today. Step 18 is
            // skipped for a zero percentage, so both values remain.
            titulo.PercentualMulta = QStringLiteral("000000000000000");
            titulo.DataMulta = hoje.addDays(-12);
        }
    }
    if (banco == u"085")
        titulo.CodigoTransmissao = aparado("COBRANCAAILOSCEB");
    if (banco == u"999") {
        titulo.CodigoTransmissao = aparado("COBRANCAPREFIXONOSSONUMERO");
        titulo.CodAgenciaCobradora = aparado("COBRANCAAGENCIACOBRADORA");
    }
    if (banco == u"033") {
        if (multaDoBanco) {
            titulo.PercentualMulta = RemoveNaoNumericos(textoMulta);
            titulo.TemMulta = QStringLiteral("4");
            titulo.DataMulta = dados.dataVencimento.addDays(diasMulta);
        } else {
            titulo.TemMulta = QStringLiteral("0");
        }
        const QString agencia = texto("COBRANCACODIGOAGENCIA");
        const QString conta = texto("COBRANCABANCONUMEROCONTA");
        titulo.CodAgenciaCobradora = agencia + texto("COBRANCADIGITOAGENCIA");
        // The account number goes in without its last character: agency "1234", code "5678901" and
        // account "01300123" give "12340567890100130012". These texts are not trimmed here, so a
        // blank in a setting would end up inside the code. An empty account adds nothing.
        titulo.CodigoTransmissao = agencia + u'0' + texto("COBRANCACODIGOCEDENTE") + u'0' + conta.left(conta.size() - 1);
        const QString baixa = contaBoleto.instrucaoBaixa1.trimmed();
        titulo.InstrucoesTitulo1 = baixa.isEmpty() ? QStringLiteral("00") : baixa;
    }
    if (variacoes.depoisDoBanco)
        variacoes.depoisDoBanco(titulo, contaBoleto);

    // 9-12. Beneficiary and payer.
    titulo.Cedente.DigitoCodigoCedente = aparado("COBRANCADIGITOCODIGOCEDENTE");
    // Provisional: steps 27-28 replace it with the wallet setting, so the "1" is visible only to
    // the steps in between.
    titulo.Carteira = QStringLiteral("1");
    const QString cedente = texto("COBRANCACEDENTE").trimmed();
    // The account's own beneficiary name comes first; the name from the main settings stands in
    // when it is blank.
    const QString nomeCedente = !cedente.isEmpty() ? Simples(cedente) : Simples(contaBoleto.razaoPrincipal);
    contaBancaria.NomeCliente = nomeCedente;
    titulo.Cedente.Nome = nomeCedente;
    const QString cnpj = aparado("CNPJ");
    // The CNPJ decides the kind of beneficiary: a filled one means a company, an empty one a
    // natural person identified by the CPF.
    if (!cnpj.isEmpty()) {
        titulo.Cedente.TipoInscricao = tiPessoaJuridica;
        titulo.Cedente.NumeroCPFCGC = cnpj;
    } else {
        titulo.Cedente.TipoInscricao = tiPessoaFisica;
        titulo.Cedente.NumeroCPFCGC = aparado("CPFRESP");
    }
    TBoletoEndereco &endCedente = titulo.Cedente.Endereco;
    endCedente.Rua = Simples(texto("ENDERECOIMOB"));
    endCedente.Bairro = Simples(texto("BAIRROIMOB"));
    endCedente.CEP = aparado("CEPIMOB");
    endCedente.Cidade = Simples(texto("CIDADEIMOB"));
    endCedente.Estado = Simples(texto("UFIMOB"));

    titulo.Sacado.Nome = Simples(dados.sacadoNome);
    // Only "F" means a natural person; an empty or unknown type counts as a company.
    titulo.Sacado.TipoInscricao = dados.sacadoTipoPessoa.trimmed() == u"F" ? tiPessoaFisica : tiPessoaJuridica;
    titulo.Sacado.NumeroCPFCGC = dados.sacadoCpfCnpj.trimmed();
    TBoletoEndereco &endSacado = titulo.Sacado.Endereco;
    endSacado.Rua = Simples(dados.sacadoEndereco);
    endSacado.CEP = dados.sacadoCep.trimmed();
    endSacado.Cidade = Simples(dados.sacadoCidade);
    endSacado.Estado = Simples(dados.sacadoEstado);
    endSacado.Bairro = Simples(dados.sacadoBairro);
    endSacado.EMail = Simples(dados.sacadoEmail);
    titulo.Sacado.SacadorAvalista = Simples(texto("COBRANCASACADORAVALISTA"));

    // 13-15. Kind, numbers, values and dates.
    titulo.TipoOcorrencia = toRemessaRegistrar;
    titulo.EspecieDocumento = edDuplicataMercantil;
    // Bank 085 has its our-number formatted from account, account digit and number; the other
    // banks carry the number as the caller holds it.
    titulo.NossoNumero = banco == u"085" ? FormatarNossoNumero(QStringLiteral("AILOS"), texto("COBRANCABANCONUMEROCONTA") + texto("COBRANCABANCODIGITOCONTA"),
                                                               dados.nossoNumero.trimmed())
                                         : dados.nossoNumero.trimmed();
    titulo.SeuNumero = dados.numeroDocumento.trimmed();
    titulo.NumeroDocumento = dados.numeroDocumento.trimmed();
    titulo.ValorDocumento = dados.valorDocumento;
    titulo.ValorDesconto = dados.valorDesconto;
    if (dados.valorDesconto > Currency())
        titulo.DataDesconto = dados.dataVencimento;
    titulo.DataDocumento = dados.dataDocumento;
    titulo.DataProcessamento = hoje;
    titulo.DataVencimento = dados.dataVencimento;

    // 16. Interest: the percentage a day in every run; writers and the slip
    // work out the amount.
    const Currency juros = cfg.decimal(QStringLiteral("JUROSMORABANCO"));
    if (juros > Currency())
        titulo.ValorMoraJuros = juros;
    // 17.
    if (diasMulta > variacoes.moraAcimaDeDias)
        titulo.DataMoraJuros = titulo.DataVencimento.addDays(diasMulta);
    // 18. Fine.
    if (multaBanco > Currency()) {
        // With 2 percent on 1500.00, a file gets 2.00 and a slip gets 30.00.
        titulo.ValorMulta = remessa ? multaBanco : ValorDoPercentual(titulo.ValorDocumento, multaBanco);
        titulo.PercentualMulta = textoMulta;
        titulo.TipoMulta = QStringLiteral("percentual");
        titulo.DataMulta = dados.dataVencimento.addDays(diasMulta);
    }
    // 19. Protest.
    if (texto("COBRANCAPROTESTOAUTOMATICO") == u"S")
        titulo.DataProtesto = dados.dataVencimento.addDays(cfg.inteiro(QStringLiteral("COBRANCAPROTESTODIAS")));
    // 20-21.
    titulo.TipoCarteira = texto("COBRANCAREGISTRO") == u"Sem Registro" ? tcSemRegistro : tcRegistrada;
    // An empty setting keeps the our-number layout from the reset.
    const QString layoutNN = texto("COBRANCABOLETOLAYOUTNN");
    if (!layoutNN.isEmpty())
        AplicarLayoutNossoNumero(titulo, layoutNN);
    // Comes after the setting so that lnLIVRE wins for AILOS. The whole stored text is compared
    // here, not just the code.
    if (texto("COBRANCACODIGOBANCO") == u"085 - AILOS")
        titulo.LayoutNN = lnLIVRE;
    if (variacoes.antesDasLinhas)
        variacoes.antesDasLinhas(titulo, contaBoleto);

    // 22-24. Message and item lines: at most seven in the instructions, the
    // seventh summing the rest.
    QStringList semDetalhes, instrucoes, completo, informativo;
    // Decides when the instructions are full. With 4 messages and 5 items, the counts 4, 5 and 6
    // admit three items; the last two go to the full and informative lists only, show
    // valorAlemSeis and add valorOutros to the sum. linhasMensagem, when not negative, replaces
    // the count of the messages.
    int linhas = 0;
    for (const LinhaMensagemBoleto &m : dados.mensagens) {
        semDetalhes << m.texto;
        instrucoes << m.texto;
        completo << m.texto;
        if (m.informativo)
            informativo << m.texto;
        ++linhas;
    }
    if (dados.linhasMensagem >= 0)
        linhas = dados.linhasMensagem;
    Currency outros;
    for (const ItemBoleto &i : dados.itens) {
        if (linhas <= 6) {
            const QString l = LinhaItem(i.descricao, i.valor);
            instrucoes << l;
            completo << l;
            informativo << l;
        } else {
            const QString l = LinhaItem(i.descricao, i.valorAlemSeis);
            completo << l;
            informativo << l;
            outros += i.valorOutros;
        }
        ++linhas;
    }
    // The size test guards index 6, and without a sum the seventh line stays as it is.
    // semDetalhes.value(6) is the seventh message, or an empty text when there are fewer, so that
    // lookup cannot run out of range.
    if (outros > Currency() && instrucoes.size() > 6)
        instrucoes[6] = semDetalhes.value(6) + QStringLiteral(" - Outros: ") + Reais(outros);

    // 25. Bank 033 without registration: the CIRT line.
    if (banco == u"033" && texto("COBRANCAREGISTRO") == u"Sem Registro") {
        // Value and due date come from the title, not from `dados`, so changes made by the earlier
        // hooks count. The line is added after the items were limited, on top of their seven
        // lines, and stays out of the informative list.
        const QString cirt = LinhaCIRT(titulo.ValorDocumento, titulo.DataVencimento, TaxasCIRTDaLocacao(db, cfg, dados.locacao));
        semDetalhes << cirt;
        instrucoes << cirt;
        completo << cirt;
    }
    // 26.
    titulo.InstrucoesSemDetalhes = SemAcentos(semDetalhes);
    titulo.Instrucoes = SemAcentos(instrucoes);
    titulo.InstrucoesCompleto = SemAcentos(completo);
    titulo.InstrucoesInformativo = SemAcentos(informativo);

    // 27-28. Wallet and reference.
    titulo.Carteira = texto("COBRANCACARTEIRA");
    const QString carteiraEmail = aparado("COBRANCACARTEIRAEMAIL");
    if (!dados.sacadoEmail.trimmed().isEmpty() && !carteiraEmail.isEmpty())
        titulo.Carteira = texto("COBRANCACARTEIRAEMAIL");
    else if (remessa && !texto("COBRANCACARTEIRAREMESSA").isEmpty())
        titulo.Carteira = texto("COBRANCACARTEIRAREMESSA");
    titulo.VariacaoCarteira = texto("COBRANCABBVARIACAOCARTEIRA");
    titulo.Referencia = texto("COBRANCACODIGOFLASH");

    // 29. Bank 748: the tenant's codes.
    if (banco == u"748") {
        // Drops the reference set just above, so a title without a rental or a tenant row ends up
        // with none.
        titulo.Referencia = QString();
        if (dados.locacao > 0) {
            SqlQuery q(db);
            q.setSql(QStringLiteral("select CL.CL_CODIGO, CL.CL_CODIGOCEDENTENOBANCO from CLIENTES CL left outer join LOCACOES LO "
                                    "on LO.LO_LOCATARIO = CL.CL_CODIGO where LO.LO_CODIGO = :LOCACAO"));
            q.setParam(QStringLiteral("LOCACAO"), dados.locacao);
            q.open();
            if (!q.eof()) {
                QString ref;
                const QString codigo = q.value(0).toString().trimmed();
                const QString noBanco = q.value(1).toString().trimmed();
                if (!codigo.isEmpty()) {
                    // Each code is padded to five digits: 123 and 45 give "0012300045". Longer
                    // codes are kept whole, and the bank's code is used only behind a filled
                    // tenant code.
                    ref = codigo.rightJustified(5, u'0');
                    if (!noBanco.isEmpty())
                        ref += noBanco.rightJustified(5, u'0');
                }
                titulo.Referencia = ref;
            }
        }
    }
    if (variacoes.depoisDeMontar)
        variacoes.depoisDeMontar(titulo, contaBoleto);
}
