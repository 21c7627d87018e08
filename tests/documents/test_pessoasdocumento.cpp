/*
 * Checks the text that reaches a Word document when people (owner, tenant, guarantors,
 * participants) are written into its markers. A test supplies template paragraphs and a filling
 * callback; one helper builds the file, opens it, runs the callback, saves and reads the
 * paragraphs back as one string. Owners and tenants come from a row built in memory, while
 * guarantors and participants are inserted into a test database and read by the code under test.
 * Expected strings are compared to the letter, so double blanks and empty paragraphs in them
 * count.
 */
#include "DataModuloTeste.h"
#include "LeituraDocx.h"
#include "documents/PessoasDocumento.h"
#include "documents/docx/DocumentoDocx.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace teste_pessoasdocumento {

// The template's paragraphs filled by `preencher`; the result's paragraphs
// joined by "|" (a "\r" in a value starts a new paragraph).
QString Preenchido(const QSqlDatabase &db, const OpcoesDocumento &opcoes, const QStringList &modelo,
                   const std::function<void(const ContextoDocumento &)> &preencher)
{
    // Template and result both live in this folder, which is deleted on return, so the result has
    // to be read before the function ends.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("modelo.docx"));
    QString corpo;
    for (const QString &p : modelo)
        corpo += leitura_docx::Paragrafo(p);
    // Only the body is supplied; the other parts of the package stay empty, so these tests use no
    // styles, lists or footnotes of their own.
    leitura_docx::PacoteDocx{corpo, {}, {}, {}, {}}.Gravar(arquivo);
    docx::DocumentoDocx documento;
    documento.Abrir(arquivo);
    // The context is a temporary that exists for this one call, so a callback must finish its work
    // inside it and keep no reference to it.
    preencher(ContextoDocumento{documento, db, opcoes});
    const QString saida = pasta.filePath(QStringLiteral("saida.docx"));
    documento.Salvar(saida);
    // Empty paragraphs show up as neighbouring bars: a value "a\r\rb" reads back as "a||b". A bar
    // typed in a template looks the same as a join.
    return leitura_docx::LerTextoDocx(saida).paragrafos.join(u'|');
}

// As the expectations below show, `caixa` "0" puts names in capitals, "1" in small letters and "2"
// capitalises names but leaves "da" small. With `comEndereco` false the qualification ends before
// the residence clause.
OpcoesDocumento Opcoes(const char *caixa, bool comEndereco = true)
{
    return OpcoesDocumento{QString::fromLatin1(caixa), comEndereco, QStringLiteral("Campinas")};
}

// Each name becomes two fields of the row, one plain and one with "_1". A client column that a
// test sets through `com` has to be listed here first.
const char *const ColunasCliente[] = {
    "CL_CODIGO", "CL_TIPOPESSOA", "CL_NOME", "CL_NACIONALIDADE", "CL_ESTADOCIVIL", "CL_SEXO", "CL_PROFISSAO",
    "CL_CPF", "CL_CNPJ", "CL_RG", "CL_ORGAOEMISSOR", "CL_RGEMISSAO", "CL_NASCIMENTO", "CL_ENDERECORES",
    "CL_BAIRRORES", "CL_CEPRES", "CL_FONERES", "CL_CELULAR", "CL_EMAIL", "CL_AGENCIA", "CL_CONTA",
    "CL_TITULARCONTA", "CL_CHEQUENOME", "CL_CONJUGE", "CL_NACIONALIDADECONJ", "CL_PROFISSAOCONJ", "CL_CPFCONJ",
    "CL_RGCONJ", "CL_RESPONSAVEL", "CL_ENDERECOCOM", "CL_BAIRROCOM"};

// A rental list's row as the record list shows it: the owner's columns with
// "_1", the CPF, CNPJ and CEP masked; cities CI_NOME (owner's home) and
// CI_NOME_1 (owner's business).
class Linha
{
public:
    // The order matters: field definitions first, then the data set made from them, then the masks
    // on its fields, and last the row that `com` writes to.
    Linha()
    {
        for (const char *sufixo : {"", "_1"})
            for (const char *c : ColunasCliente) {
                const QString nome = QLatin1String(c) + QLatin1String(sufixo);
                // Matching by prefix lets one test serve both suffixes: "CL_NASCIMENTO" and
                // "CL_NASCIMENTO_1" are both dates. The same holds for the integer code below.
                const bool data = nome.startsWith(QLatin1String("CL_RGEMISSAO")) || nome.startsWith(QLatin1String("CL_NASCIMENTO"));
                lista.addFieldDef(nome, nome.startsWith(QLatin1String("CL_CODIGO")) ? ds::FieldType::Integer
                                        : data ? ds::FieldType::Date : ds::FieldType::String, 100);
            }
        for (const char *c : {"CI_NOME", "CI_ESTADO", "CI_NOME_1", "CI_ESTADO_1", "BN_DESCRICAO"})
            lista.addFieldDef(QLatin1String(c), ds::FieldType::String, 50);
        lista.createDataSet();
        for (const char *sufixo : {"", "_1"}) {
            // The "0" in the middle section of a mask means the stored value has no punctuation. A
            // test therefore sets "11122233344" and the masked text is "111.222.333-44".
            const auto mascara = [&](const char *c, const char *m) {
                lista.field(QLatin1String(c) + QLatin1String(sufixo)).setEditMask(QLatin1String(m));
            };
            mascara("CL_CPF", "999.999.999-99;0;_");
            mascara("CL_CPFCONJ", "999.999.999-99;0;_");
            mascara("CL_CNPJ", "99.999.999/9999-99;0;_");
            mascara("CL_CEPRES", "99999-999;0;_");
        }
        // The single row is left open for writing and is not posted here, so values can be set at
        // any time before the row is read.
        lista.append();
    }

    // Returns the row itself so that calls can be chained. Text given as a plain literal becomes a
    // QString from UTF-8, which keeps accents such as the one in "João".
    Linha &com(const char *campo, const QVariant &valor)
    {
        lista.field(QLatin1String(campo)).setValue(valor);
        return *this;
    }

    ds::MemDataSet lista;
};

// João, married, owner in "_1", living in Campinas/SP.
void ProprietarioCasado(Linha &l)
{
    // CPF and CEP are given as bare digits because the masks add the punctuation. The home city
    // and the bank go in without "_1", unlike the rest of the owner's data.
    l.com("CL_CODIGO_1", 1).com("CL_TIPOPESSOA_1", "F").com("CL_NOME_1", "João da Silva")
        .com("CL_NACIONALIDADE_1", "brasileiro").com("CL_ESTADOCIVIL_1", "C").com("CL_SEXO_1", "M")
        .com("CL_PROFISSAO_1", "engenheiro").com("CL_CPF_1", "11122233344").com("CL_RG_1", "7788")
        .com("CL_CONJUGE_1", "Maria da Silva").com("CL_NACIONALIDADECONJ_1", "brasileira")
        .com("CL_PROFISSAOCONJ_1", "professora").com("CL_CPFCONJ_1", "55566677788").com("CL_RGCONJ_1", "6655")
        .com("CL_ENDERECORES_1", "Rua A, 10").com("CL_CEPRES_1", "13010000").com("CL_RGEMISSAO_1", QDate(2001, 2, 3))
        .com("CI_NOME", "Campinas").com("CI_ESTADO", "SP").com("BN_DESCRICAO", "Banco X");
}

// The line to sign on, exactly 56 underscores; the comparisons fail if the length of the written
// line changes.
const QString Assinatura = QString(56, u'_');

TEST(PessoasDocumento, AMarriedOwnerIsQualifiedWithSpouseAndAddress)
{
    DataModuloTeste banco;
    Linha l;
    ProprietarioCasado(l);
    // The first suffix selects the owner's own columns. The city columns have suffixes of their
    // own, since the owner's home city sits in the plain CI_NOME and CI_ESTADO.
    const PessoaDocumento dono = PessoaDaLinha(l.lista, QStringLiteral("_1"), {}, QStringLiteral("_1"));
    const PapelPessoa &papel = PapelPessoa::Proprietario();
    // One callback serves every template in this test: a template holds just some of the markers,
    // and filling those it lacks does no harm.
    const auto preencher = [&](const ContextoDocumento &ctx) {
        PreencherValoresPessoa(ctx, papel, dono);
        PreencherQualificacao(ctx, papel, dono);
        ctx.Substituir(QStringLiteral("#assinaturaproprietario#"), TextoAssinatura(ctx, papel, dono));
    };
    // "Casado" comes from state "C" together with sex "M". Having a spouse adds the second person
    // and turns the residence clause into the plural "ambos residentes e domiciliados".
    EXPECT_EQ(Preenchido(banco.db(), Opcoes("0"), {QStringLiteral("#dadosproprietario#")}, preencher),
              QStringLiteral("JOÃO DA SILVA,  brasileiro,  Casado,  engenheiro, CPF 111.222.333-44, RG 7788, e MARIA DA "
                             "SILVA,  brasileira,  professora, CPF 555.666.777-88, RG 6655, ambos residentes e "
                             "domiciliados na Rua A, 10, em Campinas/SP"));
    // The date 2001-02-03 is written day first, as 03/02/2001, and the unset mobile number leaves
    // nothing before the full stop. The two signature blocks are separated by two empty
    // paragraphs, hence the three bars.
    EXPECT_EQ(Preenchido(banco.db(), Opcoes("0"),
                         {QStringLiteral("@cpfproprietario@/@cepproprietario@/@estadocivilproprietario@/"
                                         "@dataemissaorgproprietario@/@conjpropcpf@/@conjpropnome@/@bancoproprietario@/"
                                         "@celularproprietario@."),
                          QStringLiteral("#assinaturaproprietario#")},
                         preencher),
              QStringLiteral("111.222.333-44/13010-000/Casado/03/02/2001/555.666.777-88/MARIA DA SILVA/Banco X/.|")
                  + Assinatura + QStringLiteral("|Proprietário(a): JOÃO DA SILVA|||") + Assinatura
                  + QStringLiteral("|Proprietário(a) 2: MARIA DA SILVA"));

    // The agency's letter case reaches every name, accents included; addresses
    // stay out when the agency says so.
    EXPECT_EQ(Preenchido(banco.db(), Opcoes("2", false), {QStringLiteral("#dadosproprietario#")}, preencher),
              QStringLiteral("João da Silva,  brasileiro,  Casado,  engenheiro, CPF 111.222.333-44, RG 7788, e Maria da "
                             "Silva,  brasileira,  professora, CPF 555.666.777-88, RG 6655"));
    // The letter case applies to single name markers as well as to the qualification block, and to
    // the spouse as well as to the owner.
    EXPECT_EQ(Preenchido(banco.db(), Opcoes("1"), {QStringLiteral("@nomeproprietario@ @conjpropnome@")}, preencher),
              QStringLiteral("joão da silva maria da silva"));
}

TEST(PessoasDocumento, AMissingOrBlankTenantLeavesEmptyValuesNotMaskPunctuation)
{
    DataModuloTeste banco;
    Linha l;
    l.com("CL_CODIGO", 2).com("CL_TIPOPESSOA", "F").com("CL_NOME", "Rui Lima");
    const PapelPessoa &papel = PapelPessoa::Locatario();
    // The brackets make an empty value visible: mask punctuation left over from an unset CPF or
    // CEP would appear between them.
    const QStringList modelo = {QStringLiteral("[@cpflocatario@][@ceplocatario@][@conjloccpf@][@estadocivillocatario@]"),
                                QStringLiteral("#dadoslocatario#"), QStringLiteral("#assinaturalocatario#")};
    // The person is copied into the returned callback, so it doesn't depend on the argument's
    // lifetime. The role is held by reference and outlives the call.
    const auto preencherCom = [&](const PessoaDocumento &p) {
        return [&, p](const ContextoDocumento &ctx) {
            PreencherValoresPessoa(ctx, papel, p);
            PreencherQualificacao(ctx, papel, p);
            ctx.Substituir(QStringLiteral("#assinaturalocatario#"), TextoAssinatura(ctx, papel, p));
        };
    };
    // With only a name known, the qualification is just that name, with no trailing comma or
    // label, and the signature has one block.
    EXPECT_EQ(Preenchido(banco.db(), Opcoes("0"), modelo, preencherCom(PessoaDaLinha(l.lista, {}, {}, QStringLiteral("_1")))),
              QStringLiteral("[][][][]|RUI LIMA|") + Assinatura + QStringLiteral("|Locatário(a): RUI LIMA"));
    // No client code or name is set on this row. Even the signature line disappears, leaving the
    // second and third paragraphs empty.
    Linha semLocatario;
    EXPECT_EQ(Preenchido(banco.db(), Opcoes("0"), modelo,
                         preencherCom(PessoaDaLinha(semLocatario.lista, {}, {}, QStringLiteral("_1")))),
              QStringLiteral("[][][][]||"));
}

TEST(PessoasDocumento, ALongTextIsPlacedWholeWithoutContinuationMarkers)
{
    DataModuloTeste banco;
    // 600 characters, with the change from "a" to "b" in the middle, so a lost, repeated or
    // reordered piece would show. The template is a single paragraph whose bars are plain text;
    // its own "@1@" must survive, and both "#x#" must be filled.
    const QString longo = QString(300, u'a') + QString(300, u'b');
    EXPECT_EQ(Preenchido(banco.db(), Opcoes("0"), {QStringLiteral("#x#|@1@|#x#")},
                         [&](const ContextoDocumento &ctx) { SubstituirEmPartes(ctx, longo, QStringLiteral("#x#")); }),
              longo + QStringLiteral("|@1@|") + longo);
}

// Guarantors and participants come from the database, in client-code order.
class Numerados : public ::testing::Test
{
protected:
    // The rows that others point to: `cliente` uses city 1, `fiador` uses rental 1 and
    // `participante` uses property 1.
    void SetUp() override
    {
        for (const char *sql : {
                 "INSERT INTO CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) VALUES (1, 'Campinas', 'SP')",
                 "INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO) VALUES (1, 'Rua X')",
                 "INSERT INTO LOCACOES (LO_CODIGO, LO_IMOVEL) VALUES (1, 1)",
             })
            banco.executar(QString::fromUtf8(sql));
    }

    // `colunas` and `valores` must match in number and order, and text values bring their own
    // quotes. Both cities are always 1, which is why a company without an address still prints
    // "Campinas,  SP".
    void cliente(int codigo, const QString &colunas, const QString &valores)
    {
        banco.executar(QStringLiteral("INSERT INTO CLIENTES (CL_CODIGO, CL_CIDADERES, CL_CIDADECOM, %1) VALUES (%2, 1, 1, %3)")
                           .arg(colunas)
                           .arg(codigo)
                           .arg(valores));
    }

    // Everyone gets the same data apart from code, name and spouse. The state stays "S" even with
    // a spouse, so Ana Reis prints as "Solteiro" and still gets a spouse clause. Names go between
    // SQL quotes, so they can't contain an apostrophe.
    void pessoa(int codigo, const char *nome, const char *conjuge = "")
    {
        cliente(codigo,
                QStringLiteral("CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_ESTADOCIVIL, CL_SEXO, CL_PROFISSAO, CL_CPF, "
                               "CL_RG, CL_ENDERECORES, CL_CEPRES, CL_CONJUGE"),
                QStringLiteral("'F', '%1', 'brasileiro', 'S', 'M', 'comerciante', '11122233344', '7788', 'Rua B, 20', "
                               "'13010000', '%2'")
                    .arg(QString::fromUtf8(nome), QString::fromUtf8(conjuge)));
    }

    // The code fills both places in the statement, so `fiador(20)` stores the guarantee "Imóvel
    // 20", which a test can trace back to its guarantor.
    void fiador(int codigo)
    {
        banco.executar(QStringLiteral("INSERT INTO FIADLOC (FL_LOCACAO, FL_FIADOR, FL_DESCRICAOGARANTIA) VALUES (1, %1, 'Imóvel %1')")
                           .arg(codigo));
    }

    // The percentage goes into the SQL unquoted, so it needs a decimal point: "33.33" here is
    // printed as "33,33" in the document.
    void participante(int codigo, const char *percentual)
    {
        banco.executar(QStringLiteral("INSERT INTO IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) VALUES (1, %1, %2)")
                           .arg(codigo)
                           .arg(QLatin1String(percentual)));
    }

    // The guarantors are read again on each call, so rows have to be inserted before it, and one
    // test can compare the text before and after adding people.
    QString fiadores(const QStringList &modelo)
    {
        return Preenchido(banco.db(), Opcoes("0"), modelo, [&](const ContextoDocumento &ctx) {
            PreencherPapelNumerado(ctx, PapelPessoa::Fiador(), LerFiadores(banco.db(), 1));
        });
    }

    QString participantes(const QStringList &modelo)
    {
        return Preenchido(banco.db(), Opcoes("0"), modelo, [&](const ContextoDocumento &ctx) {
            PreencherPapelNumerado(ctx, PapelPessoa::Participante(), LerParticipantes(banco.db(), 1));
        });
    }

    // GoogleTest builds a new fixture for each test, so each one gets its own instance and `SetUp`
    // can insert the same codes again.
    DataModuloTeste banco;
};

TEST_F(Numerados, GuarantorsAreChainedIntoOneBlockAndSignWithTheirCounter)
{
    pessoa(20, "Ana Reis", "Caio Reis");
    pessoa(10, "Pedro Souza");
    // Inserted as 20 then 10, while Pedro (10) is expected first: the order must come from the
    // client code and not from the insertion.
    fiador(20);
    fiador(10);
    EXPECT_EQ(fiadores({QStringLiteral("#dadosfiador#")}),
              QStringLiteral("PEDRO SOUZA,  brasileiro,  Solteiro,  comerciante, portador(a) do CPF nº 111.222.333-44, RG "
                             "nº 7788, residente e domiciliado(a) na Rua B, 20, em Campinas/SP e ANA REIS,  brasileiro,  "
                             "Solteiro,  comerciante, portador(a) do CPF nº 111.222.333-44, RG nº 7788, e CAIO REIS, "
                             "ambos residentes e domiciliados na Rua B, 20, em Campinas/SP"));
    // A spouse takes a number of their own when signing, so Caio is 3 here. The numbered value
    // markers count guarantors alone: below, "@nomefiador3@" is empty and Caio is found under
    // "@conjfianome2@".
    EXPECT_EQ(fiadores({QStringLiteral("#assinaturafiador#")}),
              Assinatura + QStringLiteral("|Fiador(a) 1: PEDRO SOUZA|||") + Assinatura
                  + QStringLiteral("|Fiador(a) 2: ANA REIS|||") + Assinatura + QStringLiteral("|Fiador(a) 3: CAIO REIS"));
    // Free numbers are cleared, the RG's issuer and date and the guarantee too.
    EXPECT_EQ(fiadores({QStringLiteral("@nomefiador2@/@cpffiador1@/@cepfiador1@/@descricaogarantia2@/@conjfianome2@/"
                                       "[@nomefiador3@@orgraoemissorrgfiador3@@dataemissaorgfiador10@"
                                       "@descricaogarantia3@@conjfiacpf10@]@nomefiador11@")}),
              QStringLiteral("ANA REIS/111.222.333-44/13010-000/Imóvel 20/CAIO REIS/[]@nomefiador11@"));
}

TEST_F(Numerados, TwelveGuarantorsAreAllPlacedAndNoneLeavesTheMarkersEmpty)
{
    // Runs before anyone is inserted: with no guarantors the block, the signature and the numbered
    // values all become empty text.
    EXPECT_EQ(fiadores({QStringLiteral("(#dadosfiador#)(#assinaturafiador#)[@nomefiador1@@rgfiador10@]")}),
              QStringLiteral("()()[]"));
    // Twelve goes past the ten numbers that are cleared when free. With two guarantors
    // "@nomefiador11@" stays in the text, but here number 12 has a person and must be filled.
    for (int i = 1; i <= 12; ++i) {
        pessoa(100 + i, QStringLiteral("Fiador %1").arg(i).toUtf8().constData());
        fiador(100 + i);
    }
    // The two markers share a beginning, so the result "FIADOR 12/FIADOR 1" also shows that number
    // 1 isn't mistaken for the start of number 12.
    const QString texto = fiadores({QStringLiteral("#dadosfiador#"), QStringLiteral("@nomefiador12@/@nomefiador1@")});
    EXPECT_TRUE(texto.contains(QStringLiteral("Campinas/SP e FIADOR 12,"))) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("|FIADOR 12/FIADOR 1"))) << texto.toStdString();
    // Neither the template's block marker nor one used while building the long text in pieces may
    // remain.
    EXPECT_FALSE(texto.contains(u'#')) << texto.toStdString();
}

TEST_F(Numerados, CompaniesKeepTheChainWithRepresentativesResponsibleOrNeither)
{
    // 30: two representatives; 40: nobody who signs; 50: a person.
    cliente(30, QStringLiteral("CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_ENDERECOCOM, CL_BAIRROCOM"),
            QStringLiteral("'J', 'Empresa X Ltda', '12345678000190', 'Rua C, 5', 'Centro'"));
    // Code 2 goes in before code 1, yet Ana (1) is expected first. Carlos has an empty state and
    // NULL documents and address, so those pieces are dropped from his text, labels included.
    banco.executar(QStringLiteral(
        "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_NACIONALIDADE, CR_ESTADOCIVIL, CR_PROFISSAO, CR_CPF, "
        "CR_RG, CR_ENDERECO, CR_CIDADE) VALUES (2, 30, 'Carlos Lima', 'brasileiro', '', 'contador', NULL, NULL, NULL, NULL)"));
    banco.executar(QStringLiteral(
        "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_NACIONALIDADE, CR_ESTADOCIVIL, CR_PROFISSAO, CR_CPF, "
        "CR_RG, CR_ENDERECO, CR_CIDADE) VALUES (1, 30, 'Ana Lima', 'brasileira', 'C', 'advogada', '11122233344', '4455', "
        "'Rua D, 7', 1)"));
    // With neither a row in CLIRESP nor a CL_RESPONSAVEL, the "representada por" clause is left
    // out and the chain goes straight on to the next participant.
    cliente(40, QStringLiteral("CL_TIPOPESSOA, CL_NOME, CL_CNPJ"), QStringLiteral("'J', 'Bar Y', '98765432000110'"));
    pessoa(50, "Rita Paz");
    for (int c : {30, 40, 50})
        participante(c, c == 30 ? "33.33" : "50");
    // Ana Lima prints as "Casado(a)" because a representative's row gives no sex, whereas clients
    // with sex "M" print as "Solteiro" or "Casado".
    EXPECT_EQ(participantes({QStringLiteral("#dadosparticipante#")}),
              QStringLiteral("EMPRESA X LTDA, CNPJ 12.345.678/0001-90, empresa estabelecida a Rua C, 5,  Centro,  "
                             "Campinas,  SP, representada por ANA LIMA,  brasileira,  Casado(a),  advogada, CPF "
                             "111.222.333-44, RG 4455, residente e domiciliado(a) na Rua D, 7, em Campinas/SP e ,  CARLOS "
                             "LIMA,  brasileiro,  contador e BAR Y, CNPJ 98.765.432/0001-10,  Campinas,  SP e RITA PAZ,  brasileiro,  "
                             "Solteiro,  comerciante, portador(a) do CPF nº 111.222.333-44, RG nº 7788, residente e "
                             "domiciliado(a) na Rua B, 20, em Campinas/SP"));
    // Participants' documents and CEP are expected as bare digits, unlike the guarantors' masked
    // ones, and a company's CNPJ fills the CPF marker. Companies sign under their own name, so the
    // representatives add no signature lines.
    EXPECT_EQ(participantes({QStringLiteral("@porcentagemparticipante1@/@porcentagemparticipante3@/@cpfparticipante1@/"
                                            "@cepparticipante3@/@nomeparticipante4@."),
                             QStringLiteral("#assinaturaparticipante#")}),
              QStringLiteral("33,33/50/12345678000190/13010000/.|") + Assinatura
                  + QStringLiteral("|Coproprietário(a) 1: EMPRESA X LTDA|||") + Assinatura
                  + QStringLiteral("|Coproprietário(a) 2: BAR Y|||") + Assinatura
                  + QStringLiteral("|Coproprietário(a) 3: RITA PAZ"));
}

TEST_F(Numerados, ACompanyWithoutRepresentativesSignsThroughItsResponsible)
{
    // No CLIRESP row is added, so the personal columns describe Beto, the responsible person, and
    // his spouse. The residential address is therefore his; the company has no business address
    // and shows only its city.
    cliente(60, QStringLiteral("CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_RESPONSAVEL, CL_NACIONALIDADE, CL_ESTADOCIVIL, "
                               "CL_SEXO, CL_CPF, CL_RG, CL_CONJUGE, CL_CPFCONJ, CL_RGCONJ, CL_ENDERECORES"),
            QStringLiteral("'J', 'Loja Z', '12345678000190', 'Beto Dias', 'brasileiro', 'C', 'M', '11122233344', "
                           "'7788', 'Lia Dias', '55566677788', '6655', 'Rua E, 1'"));
    fiador(60);
    // The spouse piece of a responsible person keeps its labels' trailing blank.
    EXPECT_EQ(fiadores({QStringLiteral("#dadosfiador#")}),
              QStringLiteral("LOJA Z, CNPJ 12.345.678/0001-90,  Campinas,  SP, representada por BETO DIAS,  brasileiro,  "
                             "Casado, CPF 111.222.333-44, RG 7788, e LIA DIAS, "
                             "CPF  555.666.777-88, RG  6655, ambos residentes e domiciliados na Rua E, 1, em Campinas/SP"));
}

} // namespace teste_pessoasdocumento
