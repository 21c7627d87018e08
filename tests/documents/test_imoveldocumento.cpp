#include "DataModuloTeste.h"
#include "LeituraDocx.h"
#include "documents/ImovelDocumento.h"
#include "documents/PreenchimentoDocumento.h"
#include "documents/docx/DocumentoDocx.h"
#include "platform/core/Relogio.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace teste_imoveldocumento {

TEST(ImovelDocumento, TextoDinheiroWritesTheValueAndItsWords)
{
    EXPECT_EQ(TextoDinheiro(Currency::fromCents(123456)),
              QStringLiteral("1.234,56 (um mil, duzentos e trinta e quatro reais e cinqüenta e seis centavos)"));
    EXPECT_EQ(TextoDinheiro(Currency::fromInt(1)), QStringLiteral("1,00 (um real)"));
    // Zero reads as null does, never "0,00 ()".
    EXPECT_EQ(TextoDinheiro(Currency()), QStringLiteral("0,00 (zero)"));
    EXPECT_EQ(TextoDinheiro(std::nullopt), QStringLiteral("0,00 (zero)"));
}

// Property 1 sets its own rates, property 2 takes its owner's, property 3 the
// agency's (its owner says so), property 4 the owner's though the owner has
// none of its own.
class TaxasImovel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *sql : {
                 "UPDATE CONFIGURACOES SET CF_TAXAADM = 10, CF_COMISSAOVENDA = 6, CF_TAXACONTR = NULL, CF_TAXA13 = 8.5",
                 "INSERT INTO CLIENTES (CL_CODIGO, CL_NOME, CL_TAXASCONFIGURACOES, CL_COMISSAOLOCACAO, CL_COMISSAOVENDA, "
                 "CL_TAXACONTRATO, CL_TAXA13) VALUES (7, 'Maria Souza', 'N', 12, 5.25, 100, NULL)",
                 "INSERT INTO CLIENTES (CL_CODIGO, CL_NOME, CL_TAXASCONFIGURACOES) VALUES (8, 'Ana Lima', 'S')",
                 "INSERT INTO CLIENTES (CL_CODIGO, CL_NOME) VALUES (9, 'Bruno Reis')",
                 "INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO, "
                 "IM_COMISSAOVENDA, IM_TAXACONTR, IM_TAXA13) VALUES (1, 'Rua A, 10', 7, 'N', 8.05, 0, NULL, 1)",
                 "INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO) "
                 "VALUES (2, 'Rua B, 20', 7, 'S', 99)",
                 "INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO) VALUES (3, 'Rua C', 8, 'S')",
                 "INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO) VALUES (4, 'Rua D', 9, 'S')",
             })
            banco.executar(QString::fromUtf8(sql));
    }

    DataModuloTeste banco;
};

TEST_F(TaxasImovel, EachFeeComesFromWhoSetsThePropertysRates)
{
    struct Caso { int imovel; const char *tipo, *esperado; };
    const Caso casos[] = {
        {1, "LOCACAO", "8,05% (oito vírgula zero cinco por cento)"},
        {1, "VENDA", "0,00% (zero por cento)"},
        {1, "CONTRATO", "0,00% (zero por cento)"},
        {1, "13", "1,00% (um por cento)"},
        {2, "LOCACAO", "12,00% (doze por cento)"},
        {2, "VENDA", "5,25% (cinco vírgula vinte e cinco por cento)"},
        {2, "CONTRATO", "100,00% (cem por cento)"},
        {2, "13", "0,00% (zero por cento)"},
        {3, "LOCACAO", "10,00% (dez por cento)"},
        {3, "VENDA", "6,00% (seis por cento)"},
        {3, "CONTRATO", "0,00% (zero por cento)"},
        {3, "13", "8,50% (oito vírgula cinqüenta por cento)"},
        {4, "LOCACAO", "0,00% (zero por cento)"},
        {1, "ALUGUEL", ""},
        {1, "", ""},
        {55, "LOCACAO", "0,00 (zero)"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoTaxaComissao(banco.db(), QString::fromLatin1(c.tipo), c.imovel), QString::fromUtf8(c.esperado))
            << c.imovel << " " << c.tipo;
}

TEST_F(TaxasImovel, ADatabaseFailureIsNotHiddenAsZero)
{
    banco.executar(QStringLiteral("ALTER TABLE IMOVEIS DROP IM_TAXA13"));
    EXPECT_ANY_THROW(TextoTaxaComissao(banco.db(), QStringLiteral("13"), 1));
}

// A template of one paragraph filled by `preencher`, read back.
QString Preenchido(const QSqlDatabase &db, const QString &modelo, const std::function<void(const ContextoDocumento &)> &preencher)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("modelo.docx"));
    leitura_docx::PacoteDocx{leitura_docx::Paragrafo(modelo), {}, {}, {}, {}}.Gravar(arquivo);
    docx::DocumentoDocx documento;
    documento.Abrir(arquivo);
    preencher(ContextoDocumento{documento, db, OpcoesDocumento{QStringLiteral("0"), true, QStringLiteral("Valinhos")}});
    documento.Salvar(arquivo);
    return leitura_docx::LerTextoDocx(arquivo).paragrafos.join(u'|');
}

// A rental list's row with the property's columns, no masks but the owner's.
struct LinhaImovel
{
    LinhaImovel()
    {
        using ds::FieldType;
        const std::pair<const char *, FieldType> colunas[] = {
            {"IM_CODIGO", FieldType::Integer}, {"IM_TIPO", FieldType::String}, {"ST_DESCRICAO", FieldType::String},
            {"IM_ENDERECO", FieldType::String}, {"BA_NOME", FieldType::String}, {"CI_NOME_4", FieldType::String},
            {"CI_ESTADO_4", FieldType::String}, {"IM_CEP", FieldType::String}, {"IM_REFERENCIA", FieldType::String},
            {"IM_DATACADASTRO", FieldType::Date}, {"IM_INSCRIMOB1", FieldType::String},
            {"IM_INSCRIMOB2", FieldType::String}, {"IM_INSCRIMOB3", FieldType::String},
            {"IM_OBSERVACAO", FieldType::String}, {"IM_VALORAPROXCONDOMINIO", FieldType::Currency},
            {"IM_IPTU_TITULAR", FieldType::String}, {"IM_IPTU_NOMETITULAR", FieldType::String},
            {"IM_IPTU_CPFCNPJ", FieldType::String}, {"IM_QUANTQUARTOS", FieldType::Integer},
            {"IM_VALORESPLOCACAO", FieldType::Currency}, {"IM_DESCRICAO", FieldType::String},
            {"IM_VALORESPVENDA", FieldType::Currency}, {"CL_NOME_1", FieldType::String},
            {"CL_CNPJ_1", FieldType::String}, {"CL_CPF_1", FieldType::String},
        };
        for (const auto &[nome, tipo] : colunas)
            lista.addFieldDef(QLatin1String(nome), tipo, 100);
        lista.createDataSet();
        lista.field(QStringLiteral("CL_CPF_1")).setEditMask(QStringLiteral("999.999.999-99;0;_"));
        lista.field(QStringLiteral("CL_CNPJ_1")).setEditMask(QStringLiteral("99.999.999/9999-99;0;_"));
        lista.append();
    }

    LinhaImovel &com(const char *campo, const QVariant &valor)
    {
        lista.field(QLatin1String(campo)).setValue(valor);
        return *this;
    }

    ds::MemDataSet lista;
};

TEST(ImovelDocumento, ThePropertySetTakesTheListsValuesInOrder)
{
    DataModuloTeste banco;
    LinhaImovel l;
    l.com("IM_CODIGO", 42).com("IM_TIPO", "AP").com("ST_DESCRICAO", "Cobertura").com("IM_ENDERECO", "Rua A, 10")
        .com("BA_NOME", "Centro").com("CI_NOME_4", "Campinas").com("CI_ESTADO_4", "SP").com("IM_CEP", "13010000")
        .com("IM_DATACADASTRO", QDate(2024, 3, 5)).com("IM_INSCRIMOB2", "998").com("IM_VALORAPROXCONDOMINIO", QVariant::fromValue(Currency::fromCents(98750)))
        .com("IM_QUANTQUARTOS", 3).com("IM_VALORESPLOCACAO", QVariant::fromValue(Currency::fromInt(1500)))
        .com("IM_VALORESPVENDA", QVariant::fromValue(Currency())).com("CL_NOME_1", "João Dias");
    const auto preencher = [&](const ContextoDocumento &ctx) { PreencherImovel(ctx, l.lista); };
    EXPECT_EQ(Preenchido(banco.db(), QStringLiteral("@codigoimovel@|@tipoimovel@|@subtipoimovel@|@enderecoimovel@|"
                                                    "@bairroimovel@|@cidadeimovel@/@estadoimovel@|@cepimovel@|"
                                                    "@datacadastroimovel@|@insricaoimobiliaria2@|@valorcondominio@|"
                                                    "@quartosimovel@|@titulariptu@|[@descricaoimovel@]"),
                         preencher),
              QStringLiteral("42|APARTAMENTO|Cobertura|Rua A, 10|Centro|Campinas/SP|13010000|05/03/2024|998|987,5|3|"
                             "João Dias|[ ]"));
    EXPECT_EQ(Preenchido(banco.db(), QStringLiteral("@valorparalocacao@ / @valorparavenda@"), preencher),
              QStringLiteral("1.500,00 (um mil e quinhentos reais) / 0,00 (zero)"));

    l.com("IM_TIPO", "XX").com("IM_VALORESPLOCACAO", QVariant());
    EXPECT_EQ(Preenchido(banco.db(), QStringLiteral("[@tipoimovel@]@valorparalocacao@"), preencher),
              QStringLiteral("[]0,00 (zero)"));
}

TEST(ImovelDocumento, TheIptuHolderIsDecidedOnStoredValues)
{
    DataModuloTeste banco;
    struct Caso { const char *titular, *cnpj, *cpf, *esperado; };
    const Caso casos[] = {
        {"", "12345678000190", "11122233344", "JOÃO DIAS|12.345.678/0001-90"},
        {"P", "", "11122233344", "JOÃO DIAS|111.222.333-44"},
        {"P", "", "", "JOÃO DIAS|"},
        {"O", "12345678000190", "", "Rita Paz|98765432100"},
    };
    for (const Caso &c : casos) {
        LinhaImovel l;
        l.com("IM_IPTU_TITULAR", c.titular).com("CL_NOME_1", "JOÃO DIAS").com("CL_CNPJ_1", c.cnpj).com("CL_CPF_1", c.cpf)
            .com("IM_IPTU_NOMETITULAR", "Rita Paz").com("IM_IPTU_CPFCNPJ", "98765432100");
        EXPECT_EQ(Preenchido(banco.db(), QStringLiteral("@titulariptu@|@cpf/cnpjtitulariptu@"),
                             [&](const ContextoDocumento &ctx) { PreencherImovel(ctx, l.lista); }),
                  QString::fromUtf8(c.esperado))
            << c.titular << " " << c.cnpj << " " << c.cpf;
    }
}

TEST_F(TaxasImovel, FeesAndClosingArePlacedForTheirPlaceholders)
{
    Relogio::DefinirFonte([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 5)); });
    const QString texto = Preenchido(banco.db(), QStringLiteral("@taxacontratolocacao@|@taxa13@|@taxacomissaovenda@|"
                                                                "@taxacomissaolocacao@|@dataatual@|@horaatual@|@cidade@"),
                                     [](const ContextoDocumento &ctx) {
                                         PreencherTaxas(ctx, 2);
                                         PreencherFechamento(ctx);
                                     });
    Relogio::DefinirFonte({});
    EXPECT_EQ(texto, QStringLiteral("100,00% (cem por cento)|0,00% (zero por cento)|5,25% (cinco vírgula vinte e cinco "
                                    "por cento)|12,00% (doze por cento)|05 de Março de 2024|09:07:05|Valinhos"));
}

} // namespace teste_imoveldocumento
