/*
 * Runs GerarRemessa and LerRetorno on real files in a temporary folder and checks bytes, titles
 * and error texts. For writing, adicionarTitulo fills the remittance, the bank turns titles into
 * records, and a file already there must survive a failure. For reading, small builders place
 * fields in blank lines, juntar adds the line ends, and LerRetorno has to deliver all titles or
 * none. The bank code decides which class does the work: 990 writes CNAB 400 and reads both
 * layouts, 991 does neither, 123 has no class, and 993 is registered here with a writer that
 * returns a short record.
 */
#include "BancoTeste.h"

#include "MensagemBoleto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace remessa_teste {

QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    // A file that cannot be opened yields a marker text instead of empty bytes, so a failed
    // comparison tells it apart from an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sem arquivo)");
}

void gravarArquivo(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    // On failure ASSERT_TRUE leaves only this helper, and the calling test goes on. Opening for
    // writing alone truncates an existing file; f is flushed and closed when it goes out of scope.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Titles differ in number, amount and bank; the rest is fixed, and some of it is compared in the
// file. The due date of 10/03/2025 is the base for the protest days, and the names carry accents
// that the written records must not have.
void adicionarTitulo(TBoletoRemessa &r, const QString &nossoNumero, Currency valor, const QString &banco = QStringLiteral("990"))
{
    TBoletoTitulo t;
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo");
    t.Cedente.CodigoCedente = QStringLiteral("445566");
    t.Cedente.ContaBancaria.Banco.setCodigo(banco);
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("1234");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("7654321");
    t.NossoNumero = nossoNumero;
    t.SeuNumero = QStringLiteral("ALUGUEL 03/2025");
    t.DataVencimento = QDate(2025, 3, 10);
    t.ValorDocumento = valor;
    t.Sacado.Nome = QStringLiteral("José Inquilino");
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    r.Titulos.Adicionar(t);
}

// gtest builds a new fixture for each test, so folder and remittance are not shared, and the
// folder is deleted with the fixture. SetUp leaves LayoutArquivo alone: tests that choose no
// layout rely on the default, which the 400-byte records show to be CNAB400.
class RemessaTeste : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    TBoletoRemessa remessa;

    void SetUp() override
    {
        remessa.NomeArquivo = pasta.filePath(QStringLiteral("CB100301.REM"));
        remessa.NumeroArquivo = 31;
        remessa.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(14, 30, 5));
        remessa.TipoMovimento = tmRemessa;
    }
};

TEST_F(RemessaTeste, GravaRegistrosDoBancoComCrLfDepoisDeCadaUm)
{
    adicionarTitulo(remessa, QStringLiteral("15"), Currency::parseBr(QStringLiteral("0,29")).value());
    adicionarTitulo(remessa, QStringLiteral("16"), Currency::parseBr(QStringLiteral("1.234,56")).value());
    // GerarRemessa has to turn this movement into tmRemessa, while tmRemessaTeste, tried at the
    // end, must stay as it is.
    remessa.TipoMovimento = tmRetorno;
    ASSERT_TRUE(remessa.GerarRemessa());
    EXPECT_EQ(remessa.TipoMovimento, tmRemessa);

    const QByteArray conteudo = lerArquivo(remessa.NomeArquivo);
    // Header, two details and trailer, each 400 bytes plus CR LF: 4 x 402 = 1608. Splitting at LF
    // then gives a fifth, empty piece, because the last record is terminated too.
    ASSERT_EQ(conteudo.size(), 4 * 402);
    const QList<QByteArray> registros = conteudo.split('\n');
    ASSERT_EQ(registros.size(), 5);
    EXPECT_TRUE(registros.last().isEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(registros.at(i).endsWith('\r')) << i;
    const QByteArray cabecalho = registros.at(0);
    EXPECT_EQ(cabecalho.left(26), "01REMESSA01COBRANCA       ");
    EXPECT_EQ(cabecalho.mid(46, 30), "IMOBILIARIA EXEMPLO           ");
    EXPECT_EQ(cabecalho.mid(94, 19), "010325" "143005" "0000031");
    EXPECT_EQ(cabecalho.mid(394, 6), "000001");
    const QByteArray detalhe = registros.at(1);
    EXPECT_EQ(detalhe.mid(12, 11), "00000000015");
    EXPECT_EQ(detalhe.mid(48, 6), "100325");
    // Amounts are written as whole cents. The value 0,29 is a sharp test: in binary floating point
    // 0.29 * 100 falls just below 29, and cutting off the fraction would write 28.
    EXPECT_EQ(detalhe.mid(54, 13), "0000000000029");
    EXPECT_EQ(detalhe.mid(67, 2), "00");           // no protest date: no days
    EXPECT_EQ(detalhe.mid(82, 6), "000000");       // no discount date: zeros, never 30/12/1899
    EXPECT_EQ(detalhe.mid(88, 14), "JOSE INQUILINO");
    EXPECT_EQ(detalhe.mid(394, 6), "000002");
    EXPECT_EQ(registros.at(2).mid(54, 13), "0000000123456");
    // The trailer holds the number of titles and their sum in cents, 29 + 123456 = 123485. Its own
    // sequence number is 4, because that count includes the header.
    EXPECT_EQ(registros.at(3).left(20), "9" "000002" "0000000123485");
    EXPECT_EQ(registros.at(3).mid(394, 6), "000004");

    remessa.TipoMovimento = tmRemessaTeste;
    ASSERT_TRUE(remessa.GerarRemessa());
    EXPECT_EQ(remessa.TipoMovimento, tmRemessaTeste);
}

TEST_F(RemessaTeste, SemTitulosSemBancoOuSemOperacao)
{
    remessa.TipoMovimento = tmRetorno;
    EXPECT_EQ(mensagemDe([&] { remessa.GerarRemessa(); }),
              QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    EXPECT_EQ(remessa.TipoMovimento, tmRetorno);  // failed before anything else

    adicionarTitulo(remessa, QStringLiteral("15"), Currency::fromCents(100), QStringLiteral("123"));
    EXPECT_EQ(mensagemDe([&] { remessa.GerarRemessa(); }),
              QStringLiteral("Processamento de arquivos remessa / retorno para o banco 123 não está disponível"));
    // The first title's bank decides who writes the file, so the title of bank 123 has to go
    // before bank 991 can be reached.
    remessa.Titulos.Clear();
    adicionarTitulo(remessa, QStringLiteral("15"), Currency::fromCents(100), QStringLiteral("991"));
    EXPECT_EQ(mensagemDe([&] { remessa.GerarRemessa(); }),
              QStringLiteral("A geração de arquivo remessa para o banco 991 não está disponível"));

    // The test bank writes no CNAB 240: an error naming bank and layout, and no file.
    remessa.Titulos.Clear();
    adicionarTitulo(remessa, QStringLiteral("15"), Currency::fromCents(100));
    remessa.LayoutArquivo = laCNAB240;
    EXPECT_EQ(mensagemDe([&] { remessa.GerarRemessa(); }),
              QStringLiteral("A geração de arquivo remessa no layout CNAB240 para o banco 990 não está disponível"));
    EXPECT_FALSE(QFile::exists(remessa.NomeArquivo));
}

TEST_F(RemessaTeste, TituloQueNaoPodeSerGravadoDeixaOArquivoAnteriorIntacto)
{
    const QByteArray anterior = "REMESSA ANTERIOR\r\n";
    gravarArquivo(remessa.NomeArquivo, anterior);
    const struct {
        std::function<void(TBoletoRemessa &)> segundo;
        QString erro;
    } casos[] = {
        {[](TBoletoRemessa &r) { adicionarTitulo(r, QStringLiteral("16"), Currency::fromCents(Q_INT64_C(10000000000000))); },
         QStringLiteral("O título 16 não pode ser gravado no arquivo do banco 990 (layout CNAB400 detalhe): o campo \"Valor do título\" "
                        "não comporta 100.000.000.000,00 em 13 posições")},
        {[](TBoletoRemessa &r) {
             adicionarTitulo(r, QStringLiteral("17"), Currency::fromCents(100));
             // Index 1 is the title just added. Its protest date falls 120 days after the due
             // date, and a field of two digits ends at 99.
             r.Titulos[1].DataProtesto = r.Titulos[1].DataVencimento.addDays(120);
         },
         QStringLiteral("O título 17 não pode ser gravado no arquivo do banco 990 (layout CNAB400 detalhe): o campo \"Dias para protesto\" "
                        "não comporta 120 em 2 posições")},
        {[](TBoletoRemessa &r) { adicionarTitulo(r, QStringLiteral("18"), Currency::fromCents(100), QStringLiteral("237")); },
         QStringLiteral("O título 18 é do banco 237 e não pode ser gravado no arquivo remessa do banco 990")},
    };
    for (const auto &c : casos) {
        remessa.Titulos.Clear();
        // A valid title comes first, so the failure strikes when one record could already have
        // been written. It also makes 990 the bank of the file, which the title of bank 237 then
        // contradicts.
        adicionarTitulo(remessa, QStringLiteral("15"), Currency::fromCents(100));
        c.segundo(remessa);
        EXPECT_EQ(mensagemDe([&] { remessa.GerarRemessa(); }), c.erro);
        EXPECT_EQ(lerArquivo(remessa.NomeArquivo), anterior);
        // The listing shows that no temporary or partial file is left beside the old one.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("CB100301.REM")});
    }
}

// A bank whose writer leaves one character out of a record.
class BancoRegistroCurto : public bancoteste::Banco
{
public:
    using Banco::Banco;
    // The digits are filler: only the lengths matter, and the same three records come back
    // whatever the layout. Returning true reports success, so it is up to the caller to notice the
    // wrong length.
    bool GerarRemessa(TBoletoRemessa &, QStringList &linhas) const override
    {
        linhas = {QString(400, u'0'), QString(399, u'1'), QString(400, u'9')};
        return true;
    }
    QList<const LayoutRegistro *> Layouts() const override { return {}; }
};

TEST_F(RemessaTeste, RegistroDeTamanhoErradoNaoEGravado)
{
    // The registered name ends in the bank code, and the class must be registered before bank 993
    // is used. Its constructor receives the writing operation, so the request gets past the
    // refusal that bank 991 meets.
    RegistrarClasseBanco(QStringLiteral("TBoletoBanco993"), [] { return std::make_unique<BancoRegistroCurto>(OperacaoBanco::GerarRemessa); });
    adicionarTitulo(remessa, QStringLiteral("15"), Currency::fromCents(100), QStringLiteral("993"));
    EXPECT_EQ(mensagemDe([&] { remessa.GerarRemessa(); }),
              QStringLiteral("O registro 2 do arquivo remessa do banco 993 tem 399 caracteres; o layout CNAB400 pede 400"));
    // With 240 expected, the first record of 400 is already wrong, so the message names record 1
    // and not the short second one.
    remessa.LayoutArquivo = laCNAB240;
    EXPECT_EQ(mensagemDe([&] { remessa.GerarRemessa(); }),
              QStringLiteral("O registro 1 do arquivo remessa do banco 993 tem 400 caracteres; o layout CNAB240 pede 240"));
    EXPECT_FALSE(QFile::exists(remessa.NomeArquivo));
}

QString posicionar(int tamanho, std::initializer_list<std::pair<int, QString>> campos)
{
    // Positions count from 1. A field has to end within tamanho, or the line grows and no longer
    // has the length of a record.
    QString linha(tamanho, u' ');
    for (const auto &[posicao, texto] : campos)
        linha.replace(posicao - 1, texto.size(), texto);
    return linha;
}

QString cabecalho400(const QString &banco = QStringLiteral("990"))
{
    // The word RETORNO from position 3 marks the file as a return, and the code at position 77
    // picks the bank class that reads it.
    return posicionar(400, {{1, QStringLiteral("02RETORNO01COBRANCA")}, {77, banco}, {395, QStringLiteral("000001")}});
}

QString detalhe400(const QString &nossoNumero, const QString &valor, int sequencia)
{
    return posicionar(400, {{1, QStringLiteral("1")},
                            {13, nossoNumero},
                            {49, QStringLiteral("050325")},
                            {55, valor},
                            {83, QStringLiteral("070325")},
                            {395, QStringLiteral("%1").arg(sequencia, 6, 10, QLatin1Char('0'))}});
}

QString trailer400(int sequencia)
{
    return posicionar(400, {{1, QStringLiteral("9")}, {395, QStringLiteral("%1").arg(sequencia, 6, 10, QLatin1Char('0'))}});
}

QStringList retorno400()
{
    return {cabecalho400(), detalhe400(QStringLiteral("00000000015"), QStringLiteral("0000000000029"), 2),
            detalhe400(QStringLiteral("00000000016"), QStringLiteral("0000000123456"), 3), trailer400(4)};
}

// CNAB 240 lines lose their trailing blanks here, as some banks' files do.
QStringList retorno240(const QString &loteFinal = QStringLiteral("5"))
{
    const auto aparado = [](QString s) {
        while (s.endsWith(u' '))
            s.chop(1);
        return s;
    };
    // File header, lot header, segments T and U of a single title, lot trailer and file trailer.
    // Position 8 holds the record type, so passing "3" as loteFinal leaves the lot without its
    // trailer. Trimmed, the first line is just 143 characters long and must still be recognised as
    // CNAB 240.
    return {aparado(posicionar(240, {{1, QStringLiteral("9900000")}, {143, QStringLiteral("2")}})),
            aparado(posicionar(240, {{1, QStringLiteral("9900001")}, {8, QStringLiteral("1")}})),
            aparado(posicionar(240, {{1, QStringLiteral("9900001")}, {8, QStringLiteral("3")}, {14, QStringLiteral("T")},
                                     {38, QStringLiteral("00000000000000000015")}, {82, QStringLiteral("000000000000029")}})),
            aparado(posicionar(240, {{1, QStringLiteral("9900001")}, {8, QStringLiteral("3")}, {14, QStringLiteral("U")}})),
            aparado(posicionar(240, {{1, QStringLiteral("9900001")}, {8, loteFinal}})),
            aparado(posicionar(240, {{1, QStringLiteral("9909999")}, {8, QStringLiteral("9")}}))};
}

QByteArray juntar(const QStringList &linhas, const char *fim = "\r\n", bool ultimo = true)
{
    QByteArray r = linhas.join(QString::fromLatin1(fim)).toLatin1();
    if (ultimo)
        r += fim;
    return r;
}

TEST_F(RemessaTeste, RetornoLidoInteiroOuNada)
{
    const QString arquivo = pasta.filePath(QStringLiteral("RET.TXT"));
    // Each variant is a copy of the good file with one change, so an expected error has a single
    // cause. Blanks after position 400 are tolerated, as in longo, but other characters there are
    // not.
    QStringList longo = retorno400();
    longo[2] += QStringLiteral("     ");
    QStringList sujo = retorno400();
    sujo[2] += QStringLiteral("   X");
    QStringList cortado = retorno400();
    cortado.removeLast();
    QStringList curto = retorno400();
    curto[1].chop(1);
    QStringList valorRuim = retorno400();
    // Index 60 lies inside the amount that starts at index 54: "0000000123456" becomes
    // "00000012A3456" and keeps its 13 characters.
    valorRuim[2].replace(60, 3, QStringLiteral("12A"));
    QStringList vazia = retorno400();
    vazia.insert(2, QString());
    // Blanks are measured eight at a time: text just inside the last eight
    // and a line of nothing but blanks.
    QStringList sujoAntesDosBrancos = retorno400();
    sujoAntesDosBrancos[2] += QStringLiteral("X") + QString(12, u' ');
    QStringList soBrancos = retorno400();
    soBrancos.insert(2, QString(21, u' '));
    QStringList primeira399 = retorno400();
    primeira399[0].chop(1);
    QStringList semCobranca = retorno400();
    // Both words have seven letters, so the line keeps its 400 characters and the word alone is
    // the reason for the refusal.
    semCobranca[0].replace(2, 7, QStringLiteral("REMESSA"));
    QStringList banco123 = retorno400();
    banco123[0] = cabecalho400(QStringLiteral("123"));
    QStringList banco991 = retorno400();
    banco991[0] = cabecalho400(QStringLiteral("991"));
    QStringList nao240 = retorno240();
    nao240[0] = posicionar(240, {{1, QStringLiteral("9900000")}, {143, QStringLiteral("1")}});

    const auto naLinha = [&](int linha, const char *campo, const char *motivo) {
        return QStringLiteral("Arquivo %1, linha %2, campo \"%3\": %4").arg(arquivo).arg(linha).arg(QString::fromUtf8(campo), QString::fromUtf8(motivo));
    };
    const struct {
        const char *caso;
        QByteArray conteudo;
        int titulos;  // read, or -1 for the error
        QString erro;
        // The LayoutArquivo expected after the read, in failing rows too: it is set from the first
        // line before the other records are checked. laOutro means that the first line fits
        // neither layout.
        TLayoutArquivo layout;
    } casos[] = {
        {"CR LF", juntar(retorno400()), 2, {}, laCNAB400},
        {"LF", juntar(retorno400(), "\n"), 2, {}, laCNAB400},
        {"CR", juntar(retorno400(), "\r"), 2, {}, laCNAB400},
        {"sem quebra final", juntar(retorno400(), "\r\n", false), 2, {}, laCNAB400},
        {"linhas vazias e Ctrl-Z no fim", juntar(retorno400()) + "\r\n\r\n\x1a", 2, {}, laCNAB400},
        {"brancos além do registro", juntar(longo), 2, {}, laCNAB400},
        {"CNAB 240 com linhas aparadas", juntar(retorno240(), "\n"), 1, {}, laCNAB240},
        {"texto além do registro", juntar(sujo), -1, naLinha(3, "registro", "tem caracteres além da posição 400 do layout CNAB400"), laCNAB400},
        {"sem trailer", juntar(cortado), -1, naLinha(3, "tipo de registro", "o último registro não é o trailer do arquivo (9)"), laCNAB400},
        {"registro de 399", juntar(curto), -1, naLinha(2, "registro", "tem 399 caracteres; o layout CNAB400 pede 400"), laCNAB400},
        {"linha vazia no meio", juntar(vazia), -1, naLinha(3, "registro", "linha vazia"), laCNAB400},
        {"texto e brancos além do registro", juntar(sujoAntesDosBrancos), -1,
         naLinha(3, "registro", "tem caracteres além da posição 400 do layout CNAB400"), laCNAB400},
        {"linha só de brancos no meio", juntar(soBrancos), -1, naLinha(3, "registro", "linha vazia"), laCNAB400},
        {"valor com letra", juntar(valorRuim), -1, naLinha(3, "Valor pago", "\"00000012A3456\" não é um valor"), laCNAB400},
        {"CNAB 240 sem trailer de lote", juntar(retorno240(QStringLiteral("3"))), -1,
         naLinha(5, "tipo de registro", "o penúltimo registro não é o trailer do lote (5)"), laCNAB240},
        {"primeira linha de 399", juntar(primeira399), -1,
         arquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400"), laOutro},
        {"CNAB 400 que não é retorno", juntar(semCobranca), -1,
         arquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"), laCNAB400},
        {"CNAB 240 que não é retorno", juntar(nao240), -1,
         arquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"), laCNAB240},
        {"banco sem classe", juntar(banco123), -1,
         QStringLiteral("Processamento de arquivos remessa / retorno para o banco 123 não está disponível"), laCNAB400},
        {"banco sem leitura", juntar(banco991), -1,
         QStringLiteral("O processamento de arquivo retorno do banco 991 não está disponível"), laCNAB400},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        gravarArquivo(arquivo, c.conteudo);
        TBoletoRemessa retorno;
        retorno.NomeArquivo = arquivo;
        adicionarTitulo(retorno, QStringLiteral("99"), Currency::fromCents(1));  // from an earlier read
        if (c.titulos < 0) {
            EXPECT_EQ(mensagemDe([&] { retorno.LerRetorno(); }), c.erro);
            EXPECT_EQ(retorno.Titulos.Count(), 0);
        } else {
            ASSERT_TRUE(retorno.LerRetorno());
            ASSERT_EQ(retorno.Titulos.Count(), c.titulos);
            EXPECT_EQ(retorno.TipoMovimento, tmRetorno);
            EXPECT_EQ(retorno.Titulos[0].NossoNumero, c.layout == laCNAB400 ? QStringLiteral("00000000015") : QStringLiteral("00000000000000000015"));
            if (c.layout == laCNAB400) {
                EXPECT_EQ(retorno.Titulos[0].ValorRecebido, Currency::fromCents(29));
                EXPECT_EQ(retorno.Titulos[0].DataOcorrencia, QDate(2025, 3, 5));
                EXPECT_EQ(retorno.Titulos[1].ValorRecebido, Currency::fromCents(123456));
                EXPECT_EQ(retorno.Titulos[1].DataCredito, QDate(2025, 3, 7));
            } else {
                EXPECT_EQ(retorno.Titulos[0].ValorDocumento, Currency::fromCents(29));
            }
        }
        EXPECT_EQ(retorno.LayoutArquivo, c.layout);
    }
}

TEST_F(RemessaTeste, RetornoCurtoOuAusente)
{
    const QString arquivo = pasta.filePath(QStringLiteral("RET.TXT"));
    gravarArquivo(arquivo, juntar({cabecalho400(), trailer400(2)}));
    TBoletoRemessa retorno;
    retorno.NomeArquivo = arquivo;
    retorno.LayoutArquivo = laCNAB240;
    retorno.TipoMovimento = tmRemessa;
    adicionarTitulo(retorno, QStringLiteral("99"), Currency::fromCents(1));
    // With no detail between header and trailer the result is false, not an error. The old title
    // is dropped, but layout and movement keep the values set above, which differ from the CNAB400
    // and tmRetorno that a full read of such a file would leave.
    EXPECT_FALSE(retorno.LerRetorno());
    EXPECT_EQ(retorno.Titulos.Count(), 0);
    EXPECT_EQ(retorno.LayoutArquivo, laCNAB240);
    EXPECT_EQ(retorno.TipoMovimento, tmRemessa);

    retorno.NomeArquivo = pasta.filePath(QStringLiteral("NAOEXISTE.TXT"));
    // A file that does not exist, unlike one without titles, raises an error.
    EXPECT_EQ(mensagemDe([&] { retorno.LerRetorno(); }), QStringLiteral("O arquivo %1 não foi localizado").arg(retorno.NomeArquivo));
}

} // namespace remessa_teste
