/*
 * Follows a slip from title to paper: AdicionarBoleto turns a title into a record of ready-made
 * texts in the title's run, and Imprimir or Visualizar prints the run and empties it. The first
 * tests check those texts and what happens to the run on success and on failure. The layout tests
 * skip the run: they fill a data set directly, save it as PDF in five layouts and read back text,
 * page count and barcodes. tituloAluguel supplies the common title, and each test changes only
 * what it needs.
 */
#include "CodigosPdf.h"
#include "EsperaModal.h"
#include "LeituraArquivos.h"
#include "MensagemBoleto.h"

#include "boleto/UBoletoDados.h"
#include "boleto/UBoletoLayout.h"
#include "boleto/UBoletoTitulo.h"
#include "platform/data/MemDataSet.h"
#include "platform/report/JanelaVisualizacao.h"
#include "platform/report/Saidas.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace boletos_teste {

// Takes Brazilian notation, with a dot for thousands and a comma for cents: 1.000,00 is one
// thousand.
Currency reais(const char *texto)
{
    return Currency::parseBr(QString::fromLatin1(texto)).value();
}

// A rent title of the generic bank (agency 0357, account 24680-5).
void tituloAluguel(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("24680");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("5");
    t.Cedente.Endereco.Rua = QStringLiteral("Av. Paulista, 1000");
    t.Cedente.Endereco.Bairro = QStringLiteral("Bela Vista");
    t.Cedente.Endereco.CEP = QStringLiteral("01310100");
    t.Cedente.Endereco.Cidade = QStringLiteral("São Paulo");
    t.Cedente.Endereco.Estado = QStringLiteral("SP");
    // Stored without the leading zero; the slip must print it as 0357.
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("357");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("24680");
    t.Carteira = QStringLiteral("109");
    t.NossoNumero = QStringLiteral("42");
    t.NumeroDocumento = QStringLiteral("00917/03");
    t.EspecieDocumento = edRecibo;
    t.DataVencimento = QDate(2025, 3, 10);
    t.DataProcessamento = QDate(2025, 3, 1);
    t.ValorDocumento = reais("1.000,00");
    t.Sacado.Nome = QStringLiteral("José Inquilino");
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.CEP = QStringLiteral("13010100");
    t.Sacado.Endereco.Cidade = QStringLiteral("Campinas");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
    t.Instrucoes = QStringList{QStringLiteral("Aluguel de março")};
    t.InstrucoesInformativo = QStringList{QStringLiteral("Condomínio incluso")};
    t.InstrucoesCompleto = QStringList{QStringLiteral("Aluguel 03/2025 ........ 950,00"), QStringLiteral("IPTU 03/2025 ........... 50,00")};
}

// Reads the current record of the run, so a test that adds more than one slip has to call last()
// first. Boletos() must not be null, as it is on a copied title.
QString campo(TBoletoTitulo &t, const char *nome)
{
    return t.Boletos()->field(QString::fromLatin1(nome)).asString();
}

TEST(BoletoDados, RegistroDoBoletoComTextosProntos)
{
    TBoletoTitulo t;
    tituloAluguel(t);
    // These fields each produce one generated instruction. The expected order is protest,
    // abatement, discount, interest, fine, which is not the order in which they are set here.
    t.DataProtesto = QDate(2025, 3, 25);
    t.ValorAbatimento = reais("10,00");
    t.ValorDesconto = reais("20,00");
    t.DataDesconto = QDate(2025, 3, 5);
    t.ValorMoraJuros = reais("0,033");  // per cent a day
    t.ValorMulta = reais("20,00");
    t.AdicionarBoleto();
    ASSERT_EQ(t.Boletos()->recordCount(), 1);

    // The interest is printed as an amount: 0,033 % of 1.000,00 is 0,33 a day. The abatement has
    // no date of its own and uses the due date, 10/03/2025.
    const QString geradas = QStringLiteral("Protestar em 25/03/2025\r\n"
                                           "Conceder abatimento de R$ 10,00 para pagamento até 10/03/2025\r\n"
                                           "Conceder desconto de R$ 20,00 para pagamento até 05/03/2025\r\n"
                                           "Cobrar juros de R$ 0,33 por dia de atraso\r\n"
                                           "Cobrar multa de R$ 20,00 após o vencimento\r\n");
    // The title's own lines follow the generated ones, and each line ends in a line break, the
    // last one included.
    EXPECT_EQ(campo(t, "Instrucoes"), geradas + QStringLiteral("Aluguel de março\r\n"));
    EXPECT_EQ(campo(t, "InstrucoesSemDetalhes"), geradas);
    EXPECT_EQ(campo(t, "InstrucoesCompleto"),
              geradas + QStringLiteral("Aluguel 03/2025 ........ 950,00\r\nIPTU 03/2025 ........... 50,00\r\n"));
    EXPECT_EQ(campo(t, "InstrucoesInformativo"), QStringLiteral("Condomínio incluso\r\n"));
    EXPECT_EQ(campo(t, "CodigoCedente"), QStringLiteral("0357/24680-5"));
    // The final 2 agrees with a modulo 10 over agency 0357, account 24680, wallet 109 and number
    // 00000042: the weighted digits sum to 58, and 2 more reach 60.
    EXPECT_EQ(campo(t, "NossoNumero"), QStringLiteral("109/00000042-2"));
    EXPECT_EQ(campo(t, "CodigoBaixa"), QStringLiteral("109/00000042-2"));
    EXPECT_EQ(campo(t, "Carteira"), QStringLiteral("109"));
    EXPECT_EQ(campo(t, "EspecieDoc"), QStringLiteral("RC"));
    EXPECT_EQ(campo(t, "ValorDocumento"), QStringLiteral("1.000,00"));
    EXPECT_EQ(campo(t, "DataVencimento"), QStringLiteral("10/03/2025"));
    EXPECT_EQ(campo(t, "DataDocumento"), QString());  // unset: empty, never 30/12/1899
    EXPECT_EQ(campo(t, "LocalPagamento"), QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
    EXPECT_EQ(campo(t, "NomeCedente"), QStringLiteral("IMOBILIÁRIA EXEMPLO LTDA"));
    EXPECT_EQ(campo(t, "CNPJCedente"), QStringLiteral("CNPJ: 12.345.678/0001-99"));
    // The address keeps double blanks between its parts, so the comparison is sensitive to
    // spacing.
    EXPECT_EQ(campo(t, "EnderecoCedente"), QStringLiteral("AV. PAULISTA, 1000  BELA VISTA  01310-100  SÃO PAULO  SP"));
    EXPECT_EQ(campo(t, "CpfCnpjSacado"), QStringLiteral("CPF: 123.456.789-01"));
    EXPECT_EQ(campo(t, "EnderecoSacado"), QStringLiteral("RUA DAS FLORES, 120   APTO 3"));
    EXPECT_EQ(campo(t, "CidadeSacado"), QStringLiteral("13010-100    CENTRO    CAMPINAS    SP"));
    EXPECT_EQ(campo(t, "Aceite"), QStringLiteral("N"));
    EXPECT_EQ(campo(t, "ImagemBanco"), QStringLiteral("0"));
    EXPECT_EQ(campo(t, "CodigoBarraDigitos"), t.GetCodigoBarra());
    EXPECT_EQ(campo(t, "LinhaDigitavel"), t.GetLinhaDigitavel());
    QImage barras;
    // CodigoBarra holds an encoded picture and CodigoBarraDigitos the digits as text. Loading the
    // bytes proves that the field contains a readable image.
    ASSERT_TRUE(barras.loadFromData(t.Boletos()->field(QStringLiteral("CodigoBarra")).asBytes()));
    EXPECT_EQ(barras.height(), 50);

    // "N" leaves out only interest and fine; a fine date is named.
    t.MostraInstrucaoTituloValorJurosMulta = QStringLiteral("N");
    // With the title's own lines gone, the field shows the generated instructions alone.
    t.Instrucoes.clear();
    t.AdicionarBoleto();
    t.Boletos()->last();
    // section returns the first three lines without the final break, which is therefore added
    // back: protest, abatement and discount remain.
    EXPECT_EQ(campo(t, "Instrucoes"), geradas.section(QStringLiteral("\r\n"), 0, 2) + QStringLiteral("\r\n"));
    t.MostraInstrucaoTituloValorJurosMulta.clear();
    // With this date set, the fine is announced from 11/03/2025 instead of simply after the due
    // date.
    t.DataMoraJuros = QDate(2025, 3, 11);
    t.AdicionarBoleto();
    t.Boletos()->last();
    EXPECT_TRUE(campo(t, "Instrucoes").contains(QStringLiteral("Cobrar multa de R$ 20,00 para pagamento a partir de 11/03/2025\r\n")));
    // Adding the same title again appends a record each time and never replaces the earlier one.
    EXPECT_EQ(t.Boletos()->recordCount(), 3);
}

TEST(BoletoDados, DocumentosNumerosDoBancoETextosLongos)
{
    // The beneficiary's label follows the length of the number: its type is never set here, and
    // the tiOutro row still expects CNPJ. The payer's follows TipoInscricao, so tiOutro prints the
    // bare digits.
    const struct {
        TTipoInscricao tipo;
        const char *numero;
        const char *cedente;
        const char *sacado;
    } documentos[] = {
        {tiPessoaFisica, "12345678901", "CPF: 123.456.789-01", "CPF: 123.456.789-01"},
        {tiPessoaJuridica, "12345678000199", "CNPJ: 12.345.678/0001-99", "CNPJ: 12.345.678/0001-99"},
        {tiOutro, "12345678000199", "CNPJ: 12.345.678/0001-99", "12345678000199"},
    };
    for (const auto &d : documentos) {
        TBoletoTitulo t;
        tituloAluguel(t);
        t.Cedente.NumeroCPFCGC = QString::fromLatin1(d.numero);
        t.Sacado.TipoInscricao = d.tipo;
        t.Sacado.NumeroCPFCGC = QString::fromLatin1(d.numero);
        t.AdicionarBoleto();
        EXPECT_EQ(campo(t, "CNPJCedente"), QString::fromUtf8(d.cedente)) << d.numero;
        EXPECT_EQ(campo(t, "CpfCnpjSacado"), QString::fromUtf8(d.sacado)) << d.numero;
    }

    // The digit uses weights 2, 3, 4 from the right and modulo 11. For 237 that is 14 + 9 + 8 =
    // 31, remainder 9, digit 2. Both 104 and 085 leave remainder 1 and so 10, yet expect 0 and 1,
    // which makes 085 a case of its own. Code 1 is padded to 001.
    const struct {
        const char *codigo;
        const char *numero;
    } bancos[] = {{"085", "085-1"}, {"237", "237-2"}, {"1", "001-9"}, {"104", "104-0"}};
    for (const auto &b : bancos) {
        TBoletoBanco banco;
        banco.setCodigo(QString::fromLatin1(b.codigo));
        EXPECT_EQ(NumeroBancoBoleto(banco), QString::fromLatin1(b.numero)) << b.codigo;
    }

    // The longest our-number and agency/code texts of the generic bank fit
    // their fields whole.
    TBoletoTitulo t;
    tituloAluguel(t);
    t.NossoNumero = QStringLiteral("99999999");
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("9999");
    t.Cedente.CodigoCedente = QStringLiteral("99999");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("9");
    t.AdicionarBoleto();
    QString agencia, nosso, carteira, especie;
    TBoletoTitulo copia;
    copia.Assign(t);
    EXPECT_EQ(campo(t, "NossoNumero"), QStringLiteral("109/99999999-") + t.GetDigitoNossoNumero());
    EXPECT_EQ(campo(t, "CodigoCedente"), QStringLiteral("9999/99999-9"));
    EXPECT_EQ(copia.Boletos(), nullptr);  // a copy never takes the run
}

TEST(BoletoDados, TituloQueFalhaNaoEntraNaCorrida)
{
    // One good slip goes in first, so that the final count shows the failures neither added a
    // record nor removed one.
    TBoletoTitulo t;
    tituloAluguel(t);
    t.AdicionarBoleto();
    t.ValorDocumento = reais("-1,00");
    EXPECT_EQ(mensagemDe([&] { t.AdicionarBoleto(); }),
              QStringLiteral("Desculpe, não foi possível formular o código de barras deste boleto!"));
    // The amount is made valid again so that the next failure can come only from the bank code.
    t.ValorDocumento = reais("1,00");
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("123"));
    EXPECT_EQ(mensagemDe([&] { t.AdicionarBoleto(); }), QStringLiteral("Os boletos para o banco 123 não estão disponíveis"));
    EXPECT_EQ(t.Boletos()->recordCount(), 1);
    // Back in Browse, the data set has no half-filled record left open for a later call to post.
    EXPECT_EQ(t.Boletos()->state(), ds::DataSetState::Browse);
}

TEST(BoletoDados, ImprimirGravaPdfInteiroESoDeBoletos)
{
    QTemporaryDir pasta;
    TBoletoTitulo t;
    tituloAluguel(t);
    const QString pdf = pasta.filePath(QStringLiteral("boletos.pdf"));
    // An empty run is refused before any file is written.
    EXPECT_EQ(mensagemDe([&] { t.Imprimir(pdf); }), QStringLiteral("Não há boletos para gravar em %1").arg(pdf));
    t.AdicionarBoleto();
    t.NossoNumero = QStringLiteral("43");
    t.AdicionarBoleto();

    const QString planilha = pasta.filePath(QStringLiteral("boletos.xlsx"));
    EXPECT_EQ(mensagemDe([&] { t.Imprimir(planilha); }), QStringLiteral("Os boletos são gravados somente em PDF: %1").arg(planilha));
    const QString semPasta = pasta.filePath(QStringLiteral("nao-existe/boletos.pdf"));
    EXPECT_TRUE(mensagemDe([&] { t.Imprimir(semPasta); }).startsWith(QStringLiteral("Não foi possível gravar os boletos em ")));
    // All slips must survive a failed print, so that the user can try again with another path.
    EXPECT_EQ(t.Boletos()->recordCount(), 2);  // a failure keeps the run

    ASSERT_EQ(mensagemDe([&] { t.Imprimir(pdf); }), QStringLiteral("(sem erro)"));
    EXPECT_EQ(leitura::PaginasPdf(pdf), 2);
    EXPECT_EQ(t.Boletos()->recordCount(), 0);
    // Hidden files are listed too, so a temporary file left behind by the writing or by the failed
    // attempts would show up here.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("boletos.pdf")});
    const QString segundo = pasta.filePath(QStringLiteral("segundo.pdf"));
    // The successful print emptied the run, so a second one finds nothing and must not leave an
    // empty file.
    EXPECT_EQ(mensagemDe([&] { t.Imprimir(segundo); }), QStringLiteral("Não há boletos para gravar em %1").arg(segundo));
    EXPECT_FALSE(QFile::exists(segundo));
}

TEST(BoletoDados, VisualizarMostraAsPaginasEEsvaziaACorrida)
{
    TBoletoTitulo t;
    tituloAluguel(t);
    t.AdicionarBoleto();
    t.NossoNumero = QStringLiteral("43");
    t.AdicionarBoleto();
    // Stays at -1 if the callback never runs, which no page index can match.
    int ultima = -1;
    // Has to exist before Visualizar is called: the window is modal, so the calling code gets no
    // turn until the callback has accepted it.
    EsperaModal<rel::JanelaVisualizacao> espera([&](rel::JanelaVisualizacao &janela) {
        // Asks for a page beyond the end on purpose. Pages count from 0, so with two slips the
        // window must stop at 1.
        janela.irParaPagina(9);
        ultima = janela.pagina();
        janela.accept();
    });
    t.Visualizar();
    EXPECT_TRUE(espera.executou());
    EXPECT_EQ(ultima, 1);  // two pages
    EXPECT_EQ(t.Boletos()->recordCount(), 0);
}

TEST(BoletoLayout, AbreviarTextoELocacao)
{
    // In the first row only the E gives way to the two dots. The last text first has CONDOMINIO
    // shortened to COND, which leaves 39 characters; that is still over 35, so RIO is replaced by
    // dots as well. A text within the limit comes back unchanged.
    const struct {
        const char *texto;
        int maximo;
        const char *resultado;
    } casos[] = {
        {"ABCDEFGHIJ", 8, "ABCD..FGHIJ"},
        {"ALUGUEL DE MARCO", 35, "ALUGUEL DE MARCO"},
        {"CONDOMINIO MES ANTERIOR E TAXA EXTRA DE OBRAS", 35, "COND MES ANTE..R E TAXA EXTRA DE OBRAS"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(TFrmBoletoLayout::AbreviarTexto(QString::fromLatin1(c.texto), c.maximo), QString::fromLatin1(c.resultado))
            << c.texto;
    }
    // The part after the slash is dropped. The all-digit number keeps five characters, the one
    // with a letter only four.
    EXPECT_EQ(TFrmBoletoLayout::Locacao(QStringLiteral("00917/03")), QStringLiteral("00917"));
    EXPECT_EQ(TFrmBoletoLayout::Locacao(QStringLiteral("12A45/03")), QStringLiteral("12A4"));
}

// Four slips filled directly, as the banks of the service lines print them.
std::unique_ptr<ds::MemDataSet> quatroBoletos(QStringList &codigos)
{
    // The caller receives the data set, and the barcodes are appended to codigos in record order.
    auto dados = CriarDadosBoletos();
    const char *const bancos[] = {"001-9", "041-8", "104-0", "237-2"};
    for (int i = 0; i < 4; ++i) {
        TBoletoTitulo t;
        tituloAluguel(t);
        // A different number and one more cent per slip give four different barcodes, so a mix-up
        // between slips cannot go unnoticed.
        t.NossoNumero = QString::number(42 + i);
        t.ValorDocumento = reais("1.000,00") + Currency::fromCents(i);
        t.InstrucoesInformativo = QStringList{QStringLiteral("CIRT: 123"), QStringLiteral("CONDOMINIO MES ANTERIOR E TAXA EXTRA DE OBRAS")};
        // Alternates the two document shapes, so both forms of Locacao reach the printed booklet.
        t.NumeroDocumento = i % 2 ? QStringLiteral("12A45/03") : QStringLiteral("00917/03");
        AdicionarRegistroBoleto(*dados, t);
        dados->edit();
        // Only the printed bank number changes, and it selects the service lines. The barcode
        // remains the one computed for the generic bank, so the codes saved below are still right.
        dados->field(QStringLiteral("NumeroBanco")).setAsString(QString::fromLatin1(bancos[i]));
        dados->post();
        codigos << t.GetCodigoBarra();
    }
    return dados;
}

TEST(BoletoLayout, CincoLayoutsEmPdf)
{
    QTemporaryDir pasta;
    // The page counts follow from four slips: one a page gives 4, the FV layouts add a back to
    // each and give 8, and the booklet fits three on a page and gives 2. passo is 2 where every
    // second page is a back.
    const struct {
        TBoletoLayout layout;
        int paginas;
        int boletosPorPagina;
        int passo;  // pages per slip
        QStringList textos;
    } casos[] = {
        {blPadrao, 4, 1, 1,
         {"Comprovante de Entrega", "Motivos de não entrega", "(   ) Não existe n.º indicado", "Recebi(emos) o bloqueto",
          "Recibo do Pagador", "Instruções de responsabilidade do beneficiário.", "( = ) Valor do Documento",
          "Esta quitação só terá validade após o pagamento do cheque pelo banco sacado.",
          "Autenticação Mecânica - Ficha de Compensação", "Sacador/Avalista:", "Código de Baixa", "109/00000042-2",
          "IMOBILIÁRIA EXEMPLO LTDA", "CNPJ: 12.345.678/0001-99", "RUA DAS FLORES, 120   APTO 3", "CONDOMINIO MES ANTERIOR E TAXA EXTRA DE OBRAS"}},
        {blPadraoFV, 8, 1, 2, {"Comprovante de Entrega", "Autenticação Mecânica - Ficha de Compensação"}},
        {blCarne, 2, 3, 1, {"Recibo do Pagador", "Locação", "00917", "Ficha de Compensação", "COND MES ANTE..R E TAXA EXTRA DE OBRAS"}},
        {blFatura, 4, 1, 1, {"Recibo do Pagador", "IPTU 03/2025 ........... 50,00", "Autenticação Mecânica - Ficha de Compensação"}},
        {blFaturaFV, 8, 1, 2, {"Recibo do Pagador", "Autenticação Mecânica - Ficha de Compensação"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.layout));
        QStringList codigos;
        // Rebuilt for each layout, so no case depends on where the previous one left the cursor.
        // It must outlive the report, which gets it by reference.
        auto dados = quatroBoletos(codigos);
        const QString pdf = pasta.filePath(QStringLiteral("layout-%1.pdf").arg(int(c.layout)));
        ASSERT_TRUE(rel::SalvarPdf(TFrmBoletoLayout(*dados).Gerar(c.layout), pdf));
        ASSERT_EQ(leitura::PaginasPdf(pdf), c.paginas);
        // No embedded pictures: the bars have to be drawn in the page itself, unlike the
        // CodigoBarra picture in the record.
        EXPECT_EQ(leitura::ImagensPdf(pdf), 0);

        // pdftotext keeps one blank of several.
        const QString frente = leitura::TextoPdf(pdf, 1).simplified();
        for (const QString &texto : c.textos)
            EXPECT_TRUE(frente.contains(texto.simplified())) << texto.toStdString() << "\n" << frente.toStdString();

        // Every slip's bars read back as its record's digits.
        std::multiset<QString> lidos;
        // A step of 2 visits pages 1, 3, 5 and 7 of the FV layouts and passes over the backs,
        // which are checked separately below.
        for (int p = 1; p <= c.paginas; p += c.passo) {
            for (const QString &l : decodificarPagina(pdf, p, pasta.path()))
                lidos.insert(l);
        }
        // A multiset ignores the order on the page but counts repeats, so a missing bar or one
        // printed twice fails.
        EXPECT_EQ(lidos, std::multiset<QString>(codigos.cbegin(), codigos.cend()));

        if (c.passo == 2) {
            // Page 2 is the back of the first slip. Its text is reduced to single blanks in the
            // same way, so the expected strings are written with one.
            const QString verso = leitura::TextoPdf(pdf, 2).simplified();
            for (const char *t : {"PARA USO DO CORREIO", "[ ] INFORMAÇÃO ESCRITA PELO PORTEIRO/SÍNDICO", "REINTEGRADO AO SERVIÇO POSTAL",
                                  "Remetente:", "VENCIMENTO:", "JOSÉ INQUILINO", "13010-100 CENTRO CAMPINAS SP"})
                EXPECT_TRUE(verso.contains(QString::fromUtf8(t))) << t;
        }
        if (c.layout == blPadrao || c.layout == blFatura) {
            // With one page per slip, pages 2, 3 and 4 belong to banks 041, 104 and 237 in the
            // order quatroBoletos adds them. This does not hold for the other layouts, hence the
            // condition.
            const QString banrisul = leitura::TextoPdf(pdf, 2), caixa = leitura::TextoPdf(pdf, 3), outro = leitura::TextoPdf(pdf, 4);
            EXPECT_TRUE(banrisul.contains(QStringLiteral("SAC BANRISUL-0800 646 1515")));
            EXPECT_TRUE(banrisul.contains(QStringLiteral("OUVIDORIA BANRISUL-0800 644 2200")));
            EXPECT_FALSE(banrisul.contains(QStringLiteral("CAIXA")));
            for (const char *t : {"SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)",
                                  "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492", "Ouvidoria: 0800 725 7474",
                                  "www.caixa.gov.br"})
                EXPECT_TRUE(caixa.contains(QString::fromUtf8(t))) << t;
            // The first page, bank 001, and the last, bank 237, must show no service numbers:
            // those lines belong to the two banks between them.
            EXPECT_FALSE(frente.contains(QStringLiteral("0800")));
            EXPECT_FALSE(outro.contains(QStringLiteral("0800")));
        }
        // Page 1 holds three slips, so the text must appear three times; six would mean that the
        // stubs print it too.
        if (c.layout == blCarne) {
            // The stub blanks its "CIRT:" lines; the clearing slip beside it
            // keeps the informative text whole.
            EXPECT_EQ(frente.count(QStringLiteral("CIRT: 123")), 3);
            // Comes from the second slip, whose document is 12A45/03 and which shares this first
            // page.
            EXPECT_TRUE(frente.contains(QStringLiteral("Locação 12A4")));
        }
    }
}

} // namespace boletos_teste
