/*
 * Checks the payment slip model: how a bank code is normalised, what a new title holds, how long
 * texts are cut, and how titles are copied into and kept by a list. The copy test fills a source
 * title with preencher, appends it, changes the source and compares the stored copy with a second
 * title filled the same way. The list tests then cover bounds, order and addresses that stay put
 * while the list grows. The remaining tests pin texts and numbers, such as bank check digits and
 * document kind abbreviations.
 */
#include "MensagemBoleto.h"

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoEspecies.h"
#include "boleto/UBoletoTitulo.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace titulo_teste {

// The code is trimmed, cut to its last three digits and padded with zeros, so "99237" gives "237"
// and " 41 " gives "041". Empty and "0" both mean no bank, with no digit either. The expected
// digits follow modulo 11 with weights 2, 3, 4 from the right: 237 gives 7*2 + 3*3 + 2*4 = 31,
// remainder 9, and 11 - 9 = 2.
TEST(BoletoBanco, CodigoComTresDigitosEDigitoVerificador)
{
    // Remainder 1 leads to 10, which is not one digit. 409 (sum 34) and 104 (sum 12) then expect
    // "0", while 748 (sum 56) expects "X", so the bank itself decides between the two.
    const struct {
        const char *escrito, *guardado, *digito;
    } casos[] = {
        {"237", "237", "2"}, {"1", "001", "9"}, {"", "", ""},     {"0", "", ""},      {"99237", "237", "2"},
        {"409", "409", "0"}, {"341", "341", "7"}, {"104", "104", "0"}, {"748", "748", "X"}, {" 41 ", "041", "8"},
    };
    for (const auto &c : casos) {
        TBoletoBanco banco;
        banco.setCodigo(QString::fromUtf8(c.escrito));
        // The written code is streamed into the failure text because the cases share one loop and
        // the line number alone would not tell them apart.
        EXPECT_EQ(banco.Codigo(), QLatin1String(c.guardado)) << c.escrito;
        EXPECT_EQ(banco.Digito(), QLatin1String(c.digito)) << c.escrito;
    }
}

// The image number depends on the order of calls: it stays 0 after setCodigo and becomes 7 once
// Nome has been read. A caller that needs the image has to read the name first.
TEST(BoletoBanco, NomeEImagemVemDaClasseDoBanco)
{
    TBoletoBanco banco;
    banco.setCodigo(QStringLiteral("990"));
    EXPECT_EQ(banco.ImagemBanco(), 0);
    EXPECT_EQ(banco.Nome(), QStringLiteral("BANCO TESTE"));
    EXPECT_EQ(banco.ImagemBanco(), 7);

    // Setting a code that cannot be used raises no complaint, which is why setCodigo stands
    // outside the lambda; the message is expected when the name is read. Bank 123 is not available
    // at all, while 992 lacks just its name, and the two texts keep these cases apart.
    banco.setCodigo(QStringLiteral("123"));
    EXPECT_EQ(mensagemDe([&] { banco.Nome(); }), QStringLiteral("O banco 123 não está disponível"));
    banco.setCodigo(QStringLiteral("992"));
    EXPECT_EQ(mensagemDe([&] { banco.Nome(); }), QStringLiteral("O nome do banco 992 não está disponível"));
}

// Pins the defaults that code creating a title may rely on without setting them. A null due date
// and a zero amount stand for "not filled in yet", and a new title has an empty bank code.
TEST(BoletoTitulo, TituloNovoTemOsValoresPadrao)
{
    TBoletoTitulo t;
    EXPECT_EQ(t.BoletoLayout, blPadrao);
    EXPECT_TRUE(t.PrintDialog);
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(t.LocalPagamento, QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
    EXPECT_EQ(t.AceiteDocumento, adNao);
    EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantil);
    EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(t.TipoCarteira, tcRegistrada);
    EXPECT_EQ(t.LayoutNN, lnN11);
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_TRUE(t.DataVencimento.isNull());
    EXPECT_TRUE(t.ValorDocumento.isZero());
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QString());
    // Ordinals are stored values.
    EXPECT_EQ(int(edWarrant), 30);
    // The numbers are written out so that inserting or reordering an enumerator fails here,
    // instead of giving values already stored a new meaning.
    EXPECT_EQ(int(toRetornoOutrasOcorrencias), 70);
    EXPECT_EQ(int(toRetornoRegistroConfirmado), 14);
    EXPECT_EQ(int(lnLIVRE), 6);

    // The setter accepts a value but does not change what is read back: after setting "2.0" the
    // version is still "1.1.5".
    t.setVersao(QStringLiteral("2.0"));
    EXPECT_EQ(t.Versao(), QStringLiteral("1.1.5"));
}

// Text beyond a field's limit is dropped from the end without an error. The state keeps 2
// characters, the CEP 8 and the reference 255, so "013101009" becomes "01310100" and 300 letters
// become 255.
TEST(BoletoTitulo, TextosLimitadosGuardamOsPrimeirosCaracteres)
{
    TBoletoTitulo t;
    t.Sacado.Endereco.Estado = QStringLiteral("SPX");
    t.Sacado.Endereco.CEP = QStringLiteral("013101009");
    t.Referencia = QString(300, u'R');
    EXPECT_EQ(QString(t.Sacado.Endereco.Estado), QStringLiteral("SP"));
    EXPECT_EQ(QString(t.Sacado.Endereco.CEP), QStringLiteral("01310100"));
    EXPECT_EQ(t.Referencia.texto().size(), 255);
}

// Gives a title recognisable values so that a field forgotten by the copy shows up as a
// difference. It is called for both the source and the expected title and must therefore give the
// same result each time. A field added to the title needs a line here and a comparison in the copy
// test, otherwise its loss goes unnoticed.
void preencher(TBoletoTitulo &t, const QImage &imagem)
{
    // The layout and the print flag are both moved off their defaults (blPadrao and true). The
    // copy is expected to drop the first and keep the second, and default values could not show
    // that difference.
    t.BoletoLayout = blCarne;
    t.PrintDialog = false;
    t.TipoOcorrencia = toRetornoLiquidado;
    t.OcorrenciaOriginal = QStringLiteral("06");
    t.DescricaoOcorrenciaOriginal = QStringLiteral("Liquidação");
    t.MotivoRejeicaoComando = QStringLiteral("A1");
    t.DescricaoMotivoRejeicaoComando = QStringLiteral("Motivo");
    t.LocalPagamento = QStringLiteral("EM QUALQUER AGÊNCIA");
    t.Cedente.Nome = QStringLiteral("IMOBILIÁRIA");
    t.Cedente.CodigoCedente = QStringLiteral("12345");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("6");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("990"));
    // Reading the name refreshes the image number of bank 990 to 7. The source then holds a number
    // other than 0, which makes the 0 expected in the copy meaningful.
    t.Cedente.ContaBancaria.Banco.Nome();
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("1234");
    t.Cedente.ContaBancaria.Convenio = QStringLiteral("998877");
    t.Cedente.Endereco.Cidade = QStringLiteral("Campinas");
    t.Cedente.Endereco.Estado = QStringLiteral("SP");
    t.Sacado.Nome = QStringLiteral("Locatário");
    t.Sacado.SacadorAvalista = QStringLiteral("Fiador Avalista");
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Endereco.CEP = QStringLiteral("13010000");
    t.SeuNumero = QStringLiteral("S1");
    t.NossoNumero = QStringLiteral("0000015");
    t.NumeroDocumento = QStringLiteral("D1");
    t.Carteira = QStringLiteral("17");
    t.VariacaoCarteira = QStringLiteral("019");
    t.AceiteDocumento = adSim;
    t.EspecieDocumento = edRecibo;
    t.DataProcessamento = QDate(2025, 1, 2);
    t.DataDocumento = QDate(2025, 1, 3);
    t.DataVencimento = QDate(2025, 2, 22);
    t.Referencia = QStringLiteral("01/2025");
    t.DataOcorrencia = QDate(2025, 2, 23);
    t.DataCredito = QDate(2025, 2, 24);
    t.DataAbatimento = QDate(2025, 2, 10);
    t.DataDesconto = QDate(2025, 2, 11);
    t.DataMoraJuros = QDate(2025, 2, 23);
    t.DataProtesto = QDate(2025, 3, 10);
    t.DataMulta = QDate(2025, 2, 25);
    t.DataBaixa = QDate(2025, 4, 1);
    t.ValorDocumento = Currency::fromCents(123456);
    // The amounts run from 1 to 9 cents, one value per field, so two amounts swapped in the copy
    // would not compare equal.
    t.ValorDespesaCobranca = Currency::fromCents(1);
    t.ValorAbatimento = Currency::fromCents(2);
    t.ValorDesconto = Currency::fromCents(3);
    t.ValorMoraJuros = Currency::fromCents(4);
    t.ValorMulta = Currency::fromCents(5);
    t.ValorIOF = Currency::fromCents(6);
    t.ValorOutrasDespesas = Currency::fromCents(7);
    t.ValorOutrosCreditos = Currency::fromCents(8);
    t.ValorRecebido = Currency::fromCents(9);
    t.Instrucoes = {QStringLiteral("linha 1"), QStringLiteral("linha 2")};
    t.InstrucoesSemDetalhes = {QStringLiteral("sem detalhes")};
    t.InstrucoesInformativo = {QStringLiteral("informativo")};
    t.InstrucoesCompleto = {QStringLiteral("completo")};
    t.InstrucoesTitulo1 = QStringLiteral("01");
    t.MostraInstrucaoTituloValorJurosMulta = QStringLiteral("N");
    t.TemMulta = QStringLiteral("S");
    t.CodigoTransmissao = QStringLiteral("T");
    t.CodAgenciaCobradora = QStringLiteral("0001");
    t.PercentualMulta = QStringLiteral("2,00");
    t.TipoMulta = QStringLiteral("fixo");
    t.EmissaoBoleto = ebBancoEmite;
    t.TipoCarteira = tcSemRegistro;
    t.LayoutNN = lnC6_N5;
    // The title keeps the address of the image, so the caller's image has to outlive the title.
    t.ImagemEmpresa = &imagem;
}

// Adicionar with a reference stores an independent copy. Two things do not come over as they are:
// the slip layout returns to its default, and the bank's image number starts again at 0.
TEST(BoletoTitulo, AdicionarGuardaUmaCopiaSemOLayoutDoBoleto)
{
    const QImage imagem(1, 1, QImage::Format_RGB32);
    TBoletoTitulo origem;
    preencher(origem, imagem);
    TBoletoTituloList lista;
    lista.Adicionar(origem);

    // The source is changed after the append, across a plain text, a string list, a date, the
    // nested bank and a length-limited text. Had the list kept a reference or shared one of these
    // parts, the comparisons below would see the new values.
    origem.SeuNumero = QStringLiteral("mudou");
    origem.Instrucoes.append(QStringLiteral("linha 3"));
    origem.DataVencimento = QDate(2030, 1, 1);
    origem.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("237"));
    origem.Sacado.Endereco.CEP = QStringLiteral("99999999");

    // The source can no longer serve as the reference, so a second title is filled with the same
    // values and the same image address.
    TBoletoTitulo esperado;
    preencher(esperado, imagem);
    const TBoletoTitulo &c = lista.GetItem(0);
    EXPECT_EQ(c.BoletoLayout, blPadrao);
    EXPECT_FALSE(c.PrintDialog);
    // The list frees its titles itself, so the copy is expected to have no parent that could also
    // claim it.
    EXPECT_EQ(c.parent(), nullptr);
    EXPECT_EQ(c.TipoOcorrencia, esperado.TipoOcorrencia);
    EXPECT_EQ(c.OcorrenciaOriginal, esperado.OcorrenciaOriginal);
    EXPECT_EQ(c.DescricaoOcorrenciaOriginal, esperado.DescricaoOcorrenciaOriginal);
    EXPECT_EQ(c.MotivoRejeicaoComando, esperado.MotivoRejeicaoComando);
    EXPECT_EQ(c.DescricaoMotivoRejeicaoComando, esperado.DescricaoMotivoRejeicaoComando);
    EXPECT_EQ(c.LocalPagamento, esperado.LocalPagamento);
    EXPECT_EQ(c.Cedente.Nome, esperado.Cedente.Nome);
    EXPECT_EQ(c.Cedente.CodigoCedente, esperado.Cedente.CodigoCedente);
    EXPECT_EQ(c.Cedente.DigitoCodigoCedente, esperado.Cedente.DigitoCodigoCedente);
    EXPECT_EQ(c.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(c.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("990"));
    EXPECT_EQ(c.Cedente.ContaBancaria.Banco.ImagemBanco(), 0);  // refreshed only by reading Nome
    EXPECT_EQ(c.Cedente.ContaBancaria.CodigoAgencia, esperado.Cedente.ContaBancaria.CodigoAgencia);
    EXPECT_EQ(c.Cedente.ContaBancaria.Convenio, esperado.Cedente.ContaBancaria.Convenio);
    EXPECT_EQ(c.Cedente.Endereco.Cidade, esperado.Cedente.Endereco.Cidade);
    EXPECT_EQ(c.Sacado.Nome, esperado.Sacado.Nome);
    EXPECT_EQ(c.Sacado.SacadorAvalista, esperado.Sacado.SacadorAvalista);
    EXPECT_EQ(c.Sacado.NumeroCPFCGC, esperado.Sacado.NumeroCPFCGC);
    EXPECT_EQ(QString(c.Sacado.Endereco.CEP), QStringLiteral("13010000"));
    EXPECT_EQ(c.SeuNumero, QStringLiteral("S1"));
    EXPECT_EQ(c.NossoNumero, esperado.NossoNumero);
    EXPECT_EQ(c.NumeroDocumento, esperado.NumeroDocumento);
    EXPECT_EQ(c.Carteira, esperado.Carteira);
    EXPECT_EQ(c.VariacaoCarteira, esperado.VariacaoCarteira);
    EXPECT_EQ(c.AceiteDocumento, adSim);
    EXPECT_EQ(c.EspecieDocumento, edRecibo);
    // Pointers to members let one check run over the dates: c.*data reads the same field in both
    // titles. The fields in such a braced list must share one type, or the loop variable cannot be
    // deduced, which is why dates, amounts, lists and texts have separate loops.
    for (auto data : {&TBoletoTitulo::DataProcessamento, &TBoletoTitulo::DataDocumento, &TBoletoTitulo::DataVencimento,
                      &TBoletoTitulo::DataOcorrencia, &TBoletoTitulo::DataCredito, &TBoletoTitulo::DataAbatimento,
                      &TBoletoTitulo::DataDesconto, &TBoletoTitulo::DataMoraJuros, &TBoletoTitulo::DataProtesto,
                      &TBoletoTitulo::DataMulta, &TBoletoTitulo::DataBaixa})
        EXPECT_EQ(c.*data, esperado.*data);
    EXPECT_EQ(c.Referencia, esperado.Referencia);
    for (auto valor : {&TBoletoTitulo::ValorDocumento, &TBoletoTitulo::ValorDespesaCobranca, &TBoletoTitulo::ValorAbatimento,
                       &TBoletoTitulo::ValorDesconto, &TBoletoTitulo::ValorMoraJuros, &TBoletoTitulo::ValorMulta,
                       &TBoletoTitulo::ValorIOF, &TBoletoTitulo::ValorOutrasDespesas, &TBoletoTitulo::ValorOutrosCreditos,
                       &TBoletoTitulo::ValorRecebido})
        EXPECT_EQ(c.*valor, esperado.*valor);
    // Inside this loop the name lista is a pointer to a member and hides the list of titles. The
    // reference c was taken earlier and still points at the stored copy.
    for (auto lista : {&TBoletoTitulo::Instrucoes, &TBoletoTitulo::InstrucoesSemDetalhes, &TBoletoTitulo::InstrucoesInformativo,
                       &TBoletoTitulo::InstrucoesCompleto})
        EXPECT_EQ(c.*lista, esperado.*lista);
    for (auto texto : {&TBoletoTitulo::InstrucoesTitulo1, &TBoletoTitulo::MostraInstrucaoTituloValorJurosMulta, &TBoletoTitulo::TemMulta,
                       &TBoletoTitulo::CodigoTransmissao, &TBoletoTitulo::CodAgenciaCobradora, &TBoletoTitulo::PercentualMulta,
                       &TBoletoTitulo::TipoMulta})
        EXPECT_EQ(c.*texto, esperado.*texto);
    EXPECT_EQ(c.EmissaoBoleto, ebBancoEmite);
    EXPECT_EQ(c.TipoCarteira, tcSemRegistro);
    EXPECT_EQ(c.LayoutNN, lnC6_N5);
    // The address is compared, not the picture: the copy points at the same image as the source
    // and makes none of its own.
    EXPECT_EQ(c.ImagemEmpresa, &imagem);
}

// Valid positions run from 0 to Count() - 1. Reusing one title for both appends also shows that
// the first entry is a copy, because changing the number adds a second title.
TEST(BoletoTitulo, ListaDonaDosTitulosRecusaPosicaoForaDela)
{
    TBoletoTituloList lista;
    TBoletoTitulo t;
    t.NossoNumero = QStringLiteral("1");
    lista.Adicionar(t);
    t.NossoNumero = QStringLiteral("2");
    lista.Adicionar(t);
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.GetItem(1).NossoNumero, QStringLiteral("2"));
    // Position 2 is the first one past the end of two titles, and -1 checks the lower bound. The
    // message repeats the position as given, counted from zero, together with the list's size.
    EXPECT_EQ(mensagemDe([&] { lista.GetItem(2); }), QStringLiteral("Título 2 fora da lista de títulos (2 títulos)"));
    EXPECT_EQ(mensagemDe([&] { lista.GetItem(-1); }), QStringLiteral("Título -1 fora da lista de títulos (2 títulos)"));
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
}

// Titles appended three ways, past several runs of the list's storage: each
// keeps its place, its values and its address while the list grows, and a
// cleared list fills again from nothing.
TEST(BoletoTitulo, ListaGuardaOsTitulosNaOrdemEnquantoCresce)
{
    TBoletoTituloList lista;
    // The second round runs on the cleared list. Numbers go from 0 to 99 in the first round and
    // from 1000 to 1099 in the second, so a title left over from before Clear could not pass for a
    // new one.
    for (int volta = 0; volta < 2; ++volta) {
        // Declared inside the round because Clear frees the titles, and the addresses noted before
        // it must not be used again.
        std::vector<const TBoletoTitulo *> enderecos;
        TBoletoTitulo modelo;
        for (int i = 0; i < 100; ++i) {
            const QString numero = QString::number(volta * 1000 + i);
            TBoletoTitulo *t = nullptr;
            // The remainder of i picks the way of appending, so the three ways alternate: 34
            // titles come from Novo, 33 are copied from the model and 33 are handed over by
            // pointer.
            if (i % 3 == 0) {
                t = &lista.Novo();
                t->NossoNumero = numero;
            } else if (i % 3 == 1) {
                // The same model is rewritten for later appends, so the earlier entries keep their
                // numbers only if Adicionar copies it.
                modelo.NossoNumero = numero;
                t = &lista.Adicionar(modelo);
            } else {
                auto proprio = std::make_unique<TBoletoTitulo>();
                proprio->NossoNumero = numero;
                // Ownership passes to the list and proprio is empty afterwards. The title is
                // reached from here on through the returned reference.
                t = &lista.Adicionar(std::move(proprio));
            }
            // Written through the returned reference and read back later by position, which shows
            // that the reference is to the stored title and not to a temporary one.
            t->Instrucoes = {numero, numero};
            enderecos.push_back(t);
        }
        // An assertion rather than an expectation, since the loop below would index past the end
        // if titles were missing.
        ASSERT_EQ(lista.Count(), 100);
        for (int i = 0; i < 100; ++i) {
            const QString numero = QString::number(volta * 1000 + i);
            EXPECT_EQ(&lista[i], enderecos[std::size_t(i)]) << i;
            EXPECT_EQ(lista[i].NossoNumero, numero) << i;
            EXPECT_EQ(lista[i].Instrucoes, QStringList({numero, numero})) << i;
            // The default text has to be present whichever way the title was appended, the copied
            // ones included.
            EXPECT_EQ(lista[i].LocalPagamento, QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO")) << i;
        }
        // The second fill is freed with the list itself.
        if (volta == 0) {
            lista.Clear();
            EXPECT_EQ(lista.Count(), 0);
        }
    }
}

// Kinds without an abbreviation give an empty text and no error, as edAluguel and edOutros do.
// Similar kinds must stay distinct: edDuplicataMercantil gives "DM" and its variant by indication
// "DMI".
TEST(BoletoEspecies, SiglasDasEspeciesDeDocumento)
{
    const struct {
        TEspecieDocumento especie;
        const char *sigla;
    } casos[] = {{edApoliceSeguro, "AP"}, {edDuplicataMercantil, "DM"}, {edDuplicataMercantialIndicacao, "DMI"},
                 {edFatura, "FAT"}, {edNotaPromissoriaRural, "NPR"}, {edRecibo, "RC"}, {edTriplicataServico, "TS"},
                 {edAluguel, ""}, {edContrato, ""}, {edOutros, ""}, {edWarrant, ""}, {edDividaAtivaUniao, ""}};
    for (const auto &c : casos)
        EXPECT_EQ(SiglaEspecieDocumento(c.especie), QLatin1String(c.sigla)) << int(c.especie);
}

} // namespace titulo_teste
