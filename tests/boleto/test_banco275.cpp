/*
 * Runs the same tests over banks 275 and 356, whose files share one layout and differ in a few
 * fields. The bank record chosen at the top of each loop supplies the code, names and reference
 * file, and tituloReal and preencherRemessa build the same titles for either bank. The reference
 * files are compared with the layout column by column before the writer's output is compared with
 * them byte by byte. Return files come from one record changed case by case, and a final round
 * trip feeds a written remittance back as the bank's answer.
 */
#include "RegistrosCnab.h"
#include "Reais.h"

#include "boleto/bancos/UCob275.h"
#include "boleto/bancos/UCob356.h"

namespace banco275_teste {

using namespace cnabteste;

// Banco Real and Real ABN AMRO: one design, the differences checked side by
// side.
struct Real
{
    // Also completes the class name when the slip test creates the bank class by name, so it has
    // to match the number in that name.
    const char *codigo;
    const char *nome;          // as the messages name the bank
    const char *nomeCabecalho; // positions 80-94 of the remittance header
    const char *referencia;    // the golden remittance in tests/boleto/dados
};

// The header name has exactly 15 characters in both: the second is cut after ABN and keeps its
// trailing blank. One test tells the banks apart by the address of these objects, so they are
// passed by pointer or reference and not copied.
const Real real275{"275", "Banco Real S.A.", "BANCO REAL S.A.", "remessa275.txt"};
const Real real356{"356", "Banco Real ABN AMRO", "BANCO REAL ABN ", "remessa356.txt"};

void tituloReal(TBoletoTitulo &t, const char *banco)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    // Typed with punctuation, while the record must hold the 14 digits alone. The payer's number
    // below is treated the same way.
    t.Cedente.NumeroCPFCGC = QStringLiteral("12.345.678/0001-99");
    t.Cedente.ContaBancaria.Banco.setCodigo(QString::fromLatin1(banco));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("357");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("24680");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("5");
    t.Carteira = QStringLiteral("8");
    t.NossoNumero = QStringLiteral("123");
    t.SeuNumero = QStringLiteral("ALUGUEL 03/2025");
    t.EspecieDocumento = edRecibo;
    t.DataVencimento = QDate(2025, 3, 10);
    t.DataDocumento = QDate(2025, 3, 1);
    t.ValorDocumento = Reais("100,00");
    t.ValorMoraJuros = Reais("0,033");  // per cent a day
    // Ten days after the due date, written as 10 in the record.
    t.DataProtesto = QDate(2025, 3, 20);
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("987.654.321-00");
    t.Sacado.Nome = QStringLiteral("José Inquilino da Conceição");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.CEP = QStringLiteral("13010100");
    t.Sacado.Endereco.Cidade = QStringLiteral("Campinas");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
}

// One table row per bank puts the differences next to each other: what follows the account, the
// width of the printed number and wallet, and whether the document kind is printed.
TEST(BancoReal, DigitoCampoLivreTextosEBoletoImpresso)
{
    // Modulo 10 over 000000000000123, 0357 and 0024680: 2, the same for both.
    // The free field is agency, account, one character and the number in 13:
    // the account digit for 275, the check digit for 356. Factor 1016 for
    // 10/03/2025, value 0000010000 × 10; general digits worked by hand.
    const struct {
        const Real &banco;
        // 25 digits: 0357, 0024680, one digit, 0000000000123. Only the twelfth digit differs
        // between the rows, 5 against 2.
        const char *campoLivre;
        const char *codigo;
        const char *linha;
        // The digit after the dash follows the free field: the account digit 5 for 275, the check
        // digit 2 for 356, although both titles carry the same account.
        const char *agencia;
        const char *nossoNumero;
        const char *carteira;
        const char *especie;
        const char *bancoImpresso;
    } casos[] = {
        {real275, "0357002468050000000000123", "27598101600001000000357002468050000000000123",
         "27590.35708 02468.050006 00000.001230 8 10160000100000", "0357/0024680-5", "000000000000123-2", "8", "", "275-"},
        {real356, "0357002468020000000000123", "35697101600001000000357002468020000000000123",
         "35690.35706 02468.020009 00000.001230 7 10160000100000", "0357/0024680-2", "0000123", "08", "RC", "356-"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.banco.codigo);
        TBoletoTitulo t;
        tituloReal(t, c.banco.codigo);
        // Raised from the 100,00 of tituloReal, because the codes in the table were worked out for
        // 0000100000.
        t.ValorDocumento = Reais("1.000,00");
        // The weights 2 and 1 alternate from the right over number, agency and account, and
        // products above 9 have their digits added. The sum is 38, so 2 completes the next ten.
        EXPECT_EQ(t.GetDigitoNossoNumero(), QStringLiteral("2"));
        const auto classe = CriarClasseBanco(QStringLiteral("TBoletoBanco") + QString::fromLatin1(c.banco.codigo));
        // Stops the test here, since the pointer is used on the next lines.
        ASSERT_TRUE(classe);
        EXPECT_EQ(classe->GetNomeBanco(), QString::fromUtf8(c.banco.nome));
        EXPECT_EQ(classe->GetImagem(), 8);
        EXPECT_EQ(classe->GetCampoLivreCodigoBarra(t), QString::fromLatin1(c.campoLivre));
        // The kind starts as x so that the empty text expected for 275 proves the call wrote it;
        // an untouched string would otherwise pass as empty.
        QString agencia, nosso, carteira, especie = QStringLiteral("x");
        classe->FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, QString::fromLatin1(c.agencia));
        EXPECT_EQ(nosso, QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(carteira, QString::fromLatin1(c.carteira));
        EXPECT_EQ(especie, QString::fromLatin1(c.especie));
        EXPECT_EQ(t.GetCodigoBarra(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(t.GetLinhaDigitavel(), QString::fromLatin1(c.linha));
        conferirBoletoImpresso(t, QString::fromLatin1(c.codigo), QString::fromLatin1(c.linha),
                               {QString::fromLatin1(c.bancoImpresso), QString::fromLatin1(c.agencia), QString::fromLatin1(c.nossoNumero)});
    }
}

// Sets everything except the file name, which the caller has to provide. Titles are added to
// whatever the remittance already holds.
void preencherRemessa(TBoletoRemessa &r, const Real &banco)
{
    r.NumeroArquivo = 12;
    r.DataArquivo = QDateTime(QDate(2025, 3, 2), QTime(9, 30));
    r.LayoutArquivo = laCNAB400;
    TBoletoTitulo t;
    tituloReal(t, banco.codigo);
    r.Titulos.Adicionar(t);

    // From here the same variable becomes the second title. Due date, wallet, name and address
    // stay as they were, which is why the expected second record lists only the changed columns.
    t.NossoNumero = QStringLiteral("0000456");
    t.SeuNumero = QStringLiteral("A-77");
    // Written as 17 in the record. The discount date and value below go with it; the first title
    // has neither, and its date columns show 999999.
    t.TipoOcorrencia = toRemessaConcederDesconto;
    // Together with the 100,00 of the first title this makes the 350,50 expected in the trailer.
    t.ValorDocumento = Reais("250,50");
    // Interest and protest date are emptied because the variable still holds the first title's,
    // and the second record must show zeros there.
    t.ValorMoraJuros = Currency();
    t.DataProtesto = QDate();
    t.DataDesconto = QDate(2025, 3, 5);
    t.ValorDesconto = Reais("5,00");
    t.EspecieDocumento = edNotaPromissoriaRural;
    t.AceiteDocumento = adSim;
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    r.Titulos.Adicionar(t);
}

// Checks the stored files only, without running the writer. Both banks share the expected columns,
// apart from the code, the header name and the field at column 111.
TEST(RemessaBancoReal, ArquivosDeReferenciaConferemComAsPosicoesDoBanco)
{
    for (const Real *banco : {&real275, &real356}) {
        SCOPED_TRACE(banco->codigo);
        // Compares addresses, which works because the loop walks over pointers to the two
        // constants.
        const bool abn = banco == &real356;
        const QList<QByteArray> registros = registrosDe(arquivoDeReferencia(banco->referencia));
        ASSERT_EQ(registros.size(), 4);
        conferirRegistro(registros[0],
                         {{1, "0"}, {2, "1REMESSA01COBRANCA       "}, {27, "0"}, {28, "0357"}, {32, "0"}, {33, "0024680"}, {40, brancos(7)},
                          {47, "IMOBILIARIA EXEMPLO LTDA      "}, {77, banco->codigo}, {80, banco->nomeCabecalho}, {95, "020325"},
                          {101, "01600BPI"}, {109, brancos(286)}, {395, "000001"}},
                         "cabeçalho");
        // The texts join without gaps from column 1 to 400. The CPF is split, nine digits, three
        // zeros and the two check digits, so 98765432100 becomes 98765432100000 and a reader
        // cannot take it for a number padded on the left. District, city and state have columns of
        // their own, so the address is not cut.
        const Posicoes detalhe = {
            {1, "1"}, {2, "02"}, {4, "12345678000199"}, {18, "0"}, {19, "0357"}, {23, "0"}, {24, "0024680"}, {31, brancos(7)},
            {38, "ALUGUEL 03/2025          "}, {63, "00"}, {65, "0000123"}, {72, "0000"}, {76, zeros(13)}, {89, brancos(7)},
            {96, zeros(9)}, {105, brancos(3)}, {108, "8"}, {109, "01"},
            // The own number again: 275 keeps its first ten characters, 356
            // its last ten, zero-filled.
            {111, abn ? "EL 03/2025" : "ALUGUEL 03"},
            {121, "100325"}, {127, "0000000010000"}, {140, banco->codigo}, {143, "00000"}, {148, "05"}, {150, "N"},
            {151, "010325"}, {157, "10"}, {159, "  "}, {161, "0"},
            {162, "000000000003"},  // 100,00 × 0,033 % a day
            {174, "999999"}, {180, zeros(13)}, {193, zeros(13)}, {206, zeros(13)}, {219, "01"},
            {221, "987654321" "000" "00"},
            {235, "JOSE INQUILINO DA CONCEICAO             "}, {275, "RUA DAS FLORES 120 APTO 3               "},
            {315, "CENTRO      "}, {327, "13010100"}, {335, "CAMPINAS       "}, {350, "SP"}, {352, brancos(40)}, {392, "0"},
            {393, "07"}, {395, "000002"}};
        conferirRegistro(registros[1], detalhe, "detalhe 1");
        // Replaces just the columns in which the second title differs. Its own number has four
        // characters, so 275 fills column 111 with blanks on the right and 356 with zeros on the
        // left.
        conferirRegistro(registros[2],
                         com(detalhe, {{38, "A-77                     "}, {65, "0000456"}, {109, "17"},
                                       {111, abn ? "000000A-77" : "A-77      "}, {127, "0000000025050"}, {148, "02"}, {150, "A"},
                                       {157, "00"}, {162, zeros(12)}, {174, "050325"}, {180, "0000000000500"}, {219, "02"},
                                       {221, "98765432000110"}, {395, "000003"}}),
                         "detalhe 2");
        // The trailer carries the number of titles, 2, and their total, 100,00 + 250,50 = 350,50,
        // so a new title in preencherRemessa changes this record as well.
        conferirRegistro(registros[3], {{1, "9"}, {2, "000002"}, {8, "0000000035050"}, {21, brancos(374)}, {395, "000004"}},
                         "trailer");
    }
}

TEST(RemessaBancoReal, GravaOArquivoDeReferenciaOuNenhum)
{
    QTemporaryDir pasta;
    for (const Real *banco : {&real275, &real356}) {
        SCOPED_TRACE(banco->codigo);
        TBoletoRemessa r;
        r.NomeArquivo = pasta.filePath(QStringLiteral("CB%1.REM").arg(QString::fromLatin1(banco->codigo)));
        preencherRemessa(r, *banco);
        // Comparing the message instead of a plain success flag makes a failure show why the
        // writer refused.
        ASSERT_EQ(mensagemDe([&] { r.GerarRemessa(); }), QStringLiteral("(sem erro)"));
        EXPECT_EQ(lerArquivo(r.NomeArquivo), arquivoDeReferencia(banco->referencia));

        const QString nome = QString::fromLatin1(banco->codigo) + QStringLiteral(" - ") + QString::fromUtf8(banco->nome);
        // The middle part shared by the messages about a field; each case puts the title number
        // before it and the field, value and width after it.
        const QString detalhe = QStringLiteral("não pode ser gravado no arquivo do banco %1 (layout CNAB400 remessa detalhe)")
                                    .arg(QString::fromLatin1(banco->codigo));
        // Each case spoils one thing in a good remittance. The number 012345678 has nine
        // characters, but its leading zero does not count: the message speaks of 12345678, eight
        // digits for 7 columns. The CPF and CNPJ cases are counted in digits, without the
        // punctuation, though the message quotes the number as typed.
        const struct {
            const char *caso;
            std::function<void(TBoletoRemessa &)> preparar;
            // A QString built inside the loop, because the text contains the code or name of the
            // bank under test.
            QString mensagem;
        } casos[] = {
            {"CNAB 240", [](TBoletoRemessa &r) { r.LayoutArquivo = laCNAB240; },
             QStringLiteral("CNAB400 é o único layout de cobrança disponível para o banco ") + nome},
            {"outro layout", [](TBoletoRemessa &r) { r.LayoutArquivo = laOutro; },
             QStringLiteral("CNAB400 é o único layout de cobrança disponível para o banco ") + nome},
            {"comando sem código", [](TBoletoRemessa &r) { r.Titulos[1].TipoOcorrencia = toRemessaDispensarJuros; },
             QStringLiteral("Ocorrência de remessa inválida ou não disponível para o banco ") + nome},
            {"outro banco", [](TBoletoRemessa &r) { r.Titulos[1].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341")); },
             QStringLiteral("O título 0000456 é do banco 341 e não pode ser gravado no arquivo remessa do banco %1")
                 .arg(QString::fromLatin1(banco->codigo))},
            {"nosso número de oito dígitos", [](TBoletoRemessa &r) { r.Titulos[1].NossoNumero = QStringLiteral("012345678"); },
             QStringLiteral("O título 012345678 ") + detalhe + QStringLiteral(": o campo \"Nosso número\" não comporta 12345678 em 7 posições")},
            {"CPF de doze dígitos", [](TBoletoRemessa &r) { r.Titulos[0].Sacado.NumeroCPFCGC = QStringLiteral("987.654.321-001"); },
             QStringLiteral("O título 123 ") + detalhe
                 + QStringLiteral(": o campo \"CPF/CNPJ do pagador\" não comporta 987.654.321-001 em 11 dígitos")},
            {"CNPJ de quinze dígitos", [](TBoletoRemessa &r) { r.Titulos[0].Cedente.NumeroCPFCGC = QStringLiteral("112345678000199"); },
             QStringLiteral("O título 123 ") + detalhe
                 + QStringLiteral(": o campo \"CPF/CNPJ do beneficiário\" não comporta 112345678000199 em 14 dígitos")},
            // The first two digits would protest after twelve days.
            {"protesto em 120 dias", [](TBoletoRemessa &r) { r.Titulos[0].DataProtesto = QDate(2025, 7, 8); },
             QStringLiteral("O título 123 ") + detalhe + QStringLiteral(": o campo \"Dias de protesto\" não comporta 120 em 2 posições")},
        };
        for (const auto &c : casos) {
            TBoletoRemessa recusada;
            recusada.NomeArquivo = pasta.filePath(QStringLiteral("recusada.rem"));
            preencherRemessa(recusada, *banco);
            c.preparar(recusada);
            EXPECT_EQ(mensagemDe([&] { recusada.GerarRemessa(); }).toStdString(), c.mensagem.toStdString()) << c.caso;
            // No file may remain after a refusal. The cases of both banks share this name, so a
            // file left by one would also be seen by those after it.
            EXPECT_FALSE(QFile::exists(recusada.NomeArquivo)) << c.caso;
        }
    }
}

// Varies one property of a single title and looks only at the columns it affects, using bank 275
// for all cases.
TEST(RemessaBancoReal, CamposQueDependemDoTitulo)
{
    const struct {
        const char *caso;
        std::function<void(TBoletoTitulo &)> preparar;
        // Columns and texts expected in the detail. Three days of protest give 00, five give a 5
        // followed by a blank and not 05, and a date before the due date gives 10, while no date
        // gives 00. A CPF of ten digits is first filled to 01234567890 and then split, which gives
        // 01234567800090.
        Posicoes esperado;
    } casos[] = {
        {"protesto em 3 dias", [](TBoletoTitulo &t) { t.DataProtesto = QDate(2025, 3, 13); }, {{157, "00"}}},
        {"protesto em 5 dias", [](TBoletoTitulo &t) { t.DataProtesto = QDate(2025, 3, 15); }, {{157, "5 "}}},
        {"protesto antes do vencimento", [](TBoletoTitulo &t) { t.DataProtesto = QDate(2025, 2, 28); }, {{157, "10"}}},
        {"sem protesto", [](TBoletoTitulo &t) { t.DataProtesto = QDate(); }, {{157, "00"}}},
        {"juros de 1.000,00 a 0,033 % ao dia", [](TBoletoTitulo &t) { t.ValorDocumento = Reais("1.000,00"); },
         {{127, "0000000100000"}, {162, "000000000033"}}},
        {"CPF curto", [](TBoletoTitulo &t) { t.Sacado.NumeroCPFCGC = QStringLiteral("1234567890"); }, {{221, "012345678" "000" "90"}}},
        {"empresa de outro tipo", [](TBoletoTitulo &t) {
             // Neither a person nor a company: the kind becomes 03 and the number is simply filled
             // with zeros to 14 digits, without the split used for a CPF.
             t.Sacado.TipoInscricao = tiOutro;
             t.Sacado.NumeroCPFCGC = QStringLiteral("123");
         },
         {{219, "03"}, {221, "00000000000123"}}},
        {"carteira vazia", [](TBoletoTitulo &t) { t.Carteira.clear(); }, {{108, "0"}}},
    };
    QTemporaryDir pasta;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoRemessa r;
        r.NomeArquivo = pasta.filePath(QStringLiteral("um.rem"));
        r.LayoutArquivo = laCNAB400;
        TBoletoTitulo t;
        tituloReal(t, "275");
        // The change comes before the title is added, so the record is written from the changed
        // values.
        c.preparar(t);
        r.Titulos.Adicionar(t);
        ASSERT_EQ(mensagemDe([&] { r.GerarRemessa(); }), QStringLiteral("(sem erro)"));
        const QList<QByteArray> registros = registrosDe(lerArquivo(r.NomeArquivo));
        // Header, one detail and trailer. The check must stop the test, as record 1 is read next.
        ASSERT_EQ(registros.size(), 3);
        // The length compared is that of the expected text, so a trailing blank in it is checked
        // too. Columns count from 1 and mid from 0, hence the subtraction.
        for (const auto &[posicao, texto] : c.esperado)
            EXPECT_EQ(registros[1].mid(posicao - 1, texto.size()), texto) << "posição " << posicao;
    }
}

// The bank code appears only in this header and not in the detail, so the header alone decides
// which bank the file belongs to.
QByteArray cabecalhoRetorno(const char *banco)
{
    return registro({{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA EXEMPLO LTDA"}, {77, banco}, {95, "150325"}, {109, "00000012"},
                     {395, "000001"}});
}

// The title number fills 15 columns here, against 7 in the remittance. Column 109 holds 06, which
// the test below expects the reader to ignore. The amounts all differ, so a mix-up of columns
// shows in the checks.
QByteArray detalheRetorno()
{
    return registro({{1, "1"}, {2, "02"}, {4, "12345678000199"}, {19, "0357"}, {24, "0024680"}, {45, "000000000000123"},
                     {108, "8"}, {109, "06"}, {111, "140325"}, {153, "0000000010000"}, {215, "0000000000038"},
                     {228, "0000000001000"}, {241, "0000000002000"}, {267, "0000000000132"}, {280, "0000000000050"},
                     {296, "170325"}, {395, "000002"}});
}

const QByteArray trailerRetorno = registro({{1, "9"}, {395, "000003"}});

// Reads one good file field by field, then blank and zero credit dates, then files that must be
// refused, and last a file of the other bank.
TEST(RetornoBancoReal, LeOsTitulosSemOcorrencia)
{
    QTemporaryDir pasta;
    TBoletoRemessa retorno;
    ASSERT_EQ(lerRetorno(retorno, pasta, {cabecalhoRetorno("275"), detalheRetorno(), trailerRetorno}), QStringLiteral("(sem erro)"));
    EXPECT_EQ(retorno.NumeroArquivo, 12);
    EXPECT_EQ(retorno.DataArquivo.date(), QDate(2025, 3, 15));
    ASSERT_EQ(retorno.Titulos.Count(), 1);
    const TBoletoTitulo &t = retorno.Titulos[0];
    // Taken from the header, since the detail names no bank.
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("275"));
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("12345678000199"));
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, QStringLiteral("0357"));
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, QStringLiteral("0024680"));
    // The account number is expected here as well, so the reader fills two fields from the same
    // columns.
    EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("0024680"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("000000000000123"));
    EXPECT_EQ(t.Carteira, QStringLiteral("8"));
    EXPECT_EQ(t.SeuNumero, QString());
    // The bank's return states no occurrence: the title keeps a new one's.
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    // Empty even though the record has 06 in the occurrence columns.
    EXPECT_EQ(t.OcorrenciaOriginal, QString());
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
    EXPECT_EQ(t.ValorDocumento, Reais("100,00"));
    EXPECT_EQ(t.ValorIOF, Reais("0,38"));
    EXPECT_EQ(t.ValorAbatimento, Reais("10,00"));
    EXPECT_EQ(t.ValorDesconto, Reais("20,00"));
    EXPECT_EQ(t.ValorMoraJuros, Reais("1,32"));
    EXPECT_EQ(t.ValorOutrosCreditos, Reais("0,50"));

    // A blank or zero credit date is no date, not a refusal.
    for (const QByteArray &credito : {QByteArray("      "), QByteArray("000000")}) {
        // Reads into the same object again, which replaces its titles; the reference taken above
        // must not be used from here on.
        ASSERT_EQ(lerRetorno(retorno, pasta, {cabecalhoRetorno("275"), trocar(detalheRetorno(), {{296, credito}}), trailerRetorno}),
                  QStringLiteral("(sem erro)"));
        ASSERT_EQ(retorno.Titulos.Count(), 1);
        EXPECT_FALSE(retorno.Titulos[0].DataCredito.isValid());
    }

    // Must be the path lerRetorno writes to, because the messages quote it.
    const QString arquivo = pasta.filePath(QStringLiteral("RETORNO.RET"));
    // Column 217 is the third character of the amount that starts at 215, hence 00A0000000038 in
    // the message. The letter is tried with a header of 356 and the impossible day with one of
    // 275, so both banks meet a refusal. Records of 240 characters are turned away for their
    // length.
    const struct {
        const char *caso;
        QList<QByteArray> registros;
        QString mensagem;
    } recusados[] = {
        {"letra num valor", {cabecalhoRetorno("356"), trocar(detalheRetorno(), {{217, "A"}}), trailerRetorno},
         QStringLiteral("Arquivo %1, linha 2, campo \"Valor do IOF\": \"00A0000000038\" não é um valor").arg(arquivo)},
        {"data impossível", {cabecalhoRetorno("275"), trocar(detalheRetorno(), {{111, "320325"}}), trailerRetorno},
         QStringLiteral("Arquivo %1, linha 2, campo \"Data da ocorrência\": \"320325\" não é uma data").arg(arquivo)},
        {"CNAB 240",
         {registro({{1, "275"}, {8, "0"}, {143, "2"}}, 240), registro({{1, "275"}, {8, "3"}, {14, "T"}}, 240),
          registro({{1, "275"}, {8, "5"}}, 240), registro({{1, "275"}, {8, "9"}}, 240)},
         QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes")},
    };
    for (const auto &c : recusados) {
        EXPECT_EQ(lerRetorno(retorno, pasta, c.registros).toStdString(), c.mensagem.toStdString()) << c.caso;
        // The previous loop left a title in this object, so zero shows that a refused file also
        // clears what was there.
        EXPECT_EQ(retorno.Titulos.Count(), 0) << c.caso;
    }

    // A Real ABN AMRO file handed to Banco Real's reader.
    QStringList linhas;
    for (const QByteArray &r : {cabecalhoRetorno("356"), detalheRetorno(), trailerRetorno})
        linhas << QString::fromLatin1(r);
    TBoletoRemessa outro;
    // The reader of 275 is called directly. Through lerRetorno a file with a 356 header is read as
    // one of bank 356, as the round trip shows, and this refusal would not be reached.
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco275().LerRetorno(outro, linhas); }),
              QStringLiteral("Este não é um retorno de cobrança do banco 275 - Banco Real S.A."));
    EXPECT_EQ(outro.Titulos.Count(), 0);
}

// For each bank, writes a remittance, answers it and reads the answer, so writer and reader are
// checked against each other's columns.
TEST(RetornoBancoReal, RemessaRespondidaPeloBancoVoltaComOsMesmosTitulos)
{
    for (const Real *banco : {&real275, &real356}) {
        SCOPED_TRACE(banco->codigo);
        QTemporaryDir pasta;
        TBoletoRemessa remessa;
        remessa.NomeArquivo = pasta.filePath(QStringLiteral("ida.rem"));
        preencherRemessa(remessa, *banco);
        ASSERT_TRUE(remessa.GerarRemessa());
        // The bank lists each title paid: its number in 15, value and dates.
        const QList<QByteArray> resposta =
            respostaDoBanco(lerArquivo(remessa.NomeArquivo), cabecalhoRetorno(banco->codigo), [](const QByteArray &d, int sequencia) {
                // Moves fields from the remittance to their return columns; mid counts from 0. The
                // 7 digits of the number at column 65 get eight zeros in front to fill the 15 at
                // column 45. No occurrence is written.
                return registro({{1, "1"}, {2, d.mid(1, 2)}, {4, d.mid(3, 14)}, {19, d.mid(18, 4)}, {24, d.mid(23, 7)},
                                 {45, zeros(8) + d.mid(64, 7)}, {108, d.mid(107, 1)}, {111, "120325"}, {153, d.mid(126, 13)},
                                 {296, "130325"}, {395, QByteArray::number(sequencia).rightJustified(6, '0')}});
            });
        TBoletoRemessa retorno;
        ASSERT_EQ(lerRetorno(retorno, pasta, resposta), QStringLiteral("(sem erro)"));
        ASSERT_EQ(retorno.Titulos.Count(), remessa.Titulos.Count());
        for (int i = 0; i < remessa.Titulos.Count(); ++i) {
            const TBoletoTitulo &ida = remessa.Titulos[i], &volta = retorno.Titulos[i];
            EXPECT_EQ(volta.Cedente.ContaBancaria.Banco.Codigo(), QString::fromLatin1(banco->codigo));
            // Compared without regard to width, since 123 comes back as 000000000000123.
            EXPECT_EQ(numeroDeBusca(volta.NossoNumero), numeroDeBusca(ida.NossoNumero));
            EXPECT_EQ(volta.ValorDocumento, ida.ValorDocumento);
            EXPECT_EQ(volta.DataCredito, QDate(2025, 3, 13));
            // Compared with the constant and not with the title sent, because the second one went
            // out as a discount and still comes back with the value a new title has.
            EXPECT_EQ(volta.TipoOcorrencia, toRemessaRegistrar);
        }
    }
}

} // namespace banco275_teste
