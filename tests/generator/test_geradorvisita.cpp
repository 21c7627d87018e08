/*
 * Generates visit and prospect documents from seeded rows and compares their text with literals
 * and stored expected files. The fixture inserts the rows and registers the generator under the
 * key "S"; a test then sets a template, runs the generation through the shared harness and checks
 * the paragraphs that come back. Prospect documents take another road: the fixture drives the run
 * itself and catches the text in the edit callback. Tests of kept documents must switch saving on
 * in the shared data before they generate, and then look into the document store and VISITASDOC.
 */
#include "GeracaoDocumentoTeste.h"
#include "GravadorDialogos.h"
#include "common/data/Cadeia.h"
#include "generator/GeradorVisita.h"
#include "platform/filestore/ArmazemArquivos.h"

namespace teste_geradorvisita {

using geracao_documento_teste::Geracao;

// Visit 5: every code known, property 7 of a company owner holding its tax,
// in agency 1. Visit 6: codes outside their tables, no property, no value.
// Visit 7: property 8, whose tax another person holds. Prospect 12 has
// properties 8 and 7 selected (listed by address), prospect 13 none.
void Inserir(const DataModuloTeste &m)
{
    // The company's city differs from that of agency 1 below, and property 8's own commission of
    // 12 is none of these rates, so a text that took its value from the wrong row would show.
    geracao_documento_teste::InserirLugares(m, "CF_CIDADEIMOB = 'Campinas', CF_DOCUMENTOSCHARCASE = '2', "
             "CF_TAXAADM = 10, CF_TAXACONTR = 50, CF_TAXA13 = 8.5, CF_COMISSAOVENDA = 6");
    // Rows go from the referenced to the referencing: agency, clients, properties, prospects,
    // their selections, visits. Prospect 12 selects 7 before 8, but "Avenida Sete, 7" (8) sorts
    // before "Rua das Flores, 12" (7), so neither insertion order nor code order can pass for the
    // order by address.
    for (const char *sql : {
             "INSERT INTO AGENCIA (AC_CODIGO, AC_NOME, AC_CIDADEIMOB) VALUES (1, 'Agência Centro', 'Valinhos')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_CPF, CL_TAXASCONFIGURACOES) VALUES "
             "(100, 'J', 'Alfa Imóveis Ltda', '11222333000181', '12345678909', 'S')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CPF) VALUES (150, 'F', 'Cliente Visitante', "
             "'39053344705')",
             "INSERT INTO IMOVEIS (IM_CODIGO, IM_TIPO, IM_ENDERECO, IM_REFERENCIA, IM_BAIRRO, IM_PROPIETARIO, IM_AGENCIA, "
             "IM_DATACADASTRO, IM_QUANTCHAVES, IM_QUANTCONTROLES, IM_QUANTQUARTOS, IM_INSCRIMOB1, IM_INSCRIMOB3, "
             "IM_VALORESPLOCACAO, IM_VALORESPVENDA, IM_DESCRICAO, IM_OBSERVACAO, IM_IPTU_TITULAR, IM_TAXASPROPRIETARIO) "
             "VALUES (7, 'AP', 'Rua das Flores, 12', 'Perto da praça', 1, 100, 1, '2020-02-03', 2, 1, 3, '123.456', "
             "'789', 1500, 0, 'Apartamento de três quartos', 'Portaria 24h', 'P', 'S')",
             "INSERT INTO IMOVEIS (IM_CODIGO, IM_TIPO, IM_ENDERECO, IM_PROPIETARIO, IM_IPTU_TITULAR, IM_IPTU_NOMETITULAR, "
             "IM_IPTU_CPFCNPJ, IM_COMISSAOLOCACAO) VALUES (8, 'CA', 'Avenida Sete, 7', 100, 'O', 'Pedro Titular', "
             "'86288366757', 12)",
             "INSERT INTO INTERESSADOS (IN_CODIGO, IN_NOME, IN_CPF, IN_RG, IN_FONE, IN_CELULAR, IN_ENDERECO) VALUES "
             "(12, 'Marta Prado', '71428793860', '123456', '1932221111', '19988887777', 'Rua Nove, 9')",
             "INSERT INTO INTERESSADOS (IN_CODIGO, IN_NOME) VALUES (13, 'Sem Imóveis')",
             "INSERT INTO INTERESSADOIMOVEIS (II_INTERESSADO, II_IMOVEL) VALUES (12, 7)",
             "INSERT INTO INTERESSADOIMOVEIS (II_INTERESSADO, II_IMOVEL) VALUES (12, 8)",
             "INSERT INTO VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_FONE, VS_CELULAR, VS_RG, VS_CPF, VS_CONTATO, "
             "VS_TRABALHO, VS_ENDERECO, VS_DATAVISITA, VS_DATAATE, VS_HORAATE, VS_CHAVESRETIRADAS, VS_TIPOCLIENTE, "
             "VS_CLIENTE, VS_INTERESSADO, VS_TIPOINTERESSE, VS_VALORPROPOSTO, VS_GARANTIA, VS_FINALIDADE, VS_OBS, "
             "VS_STATUS) VALUES (5, 7, 'Marta Prado', '1932221111', '19988887777', '123456', '71428793860', "
             "'pelo marido', 'Banco Sul', 'Rua Nove, 9', '2024-03-04', '2024-03-06', '17:30:00', 'S', 'I', 150, 12, "
             "'C', 1500, 'C', 'moradia', 'Gostou da vista.', 'A')",
             "INSERT INTO VISITAS (VS_CODIGO, VS_NOME, VS_TIPOCLIENTE, VS_GARANTIA, VS_STATUS, VS_TIPOINTERESSE) VALUES "
             "(6, 'Sem Imóvel', 'X', '', 'Z', NULL)",
             "INSERT INTO VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_STATUS, VS_GARANTIA, VS_TIPOCLIENTE, "
             "VS_VALORPROPOSTO) VALUES (7, 8, 'Outro Visitante', 'B', 'F', 'S', 0)",
         })
        m.executar(QString::fromUtf8(sql));
}

class GeradorVisita : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Inserir(banco);
        RegistrarGeradorVisita();
    }
    // No member of the fixture holds the registration, so it is taken back by hand, under the same
    // key the tests generate with.
    void TearDown() override { RemoverGerador(QStringLiteral("S")); }

    // The prospect mode's run over the prospect's row, as the window starts it.
    QStringList gerarInteressado(int codigo)
    {
        // The prospect comes through a parameterised select, so both the connection and PIN_CODIGO
        // have to be set before open().
        Cadeia interessado(nullptr, QStringLiteral("cds_interessadodocumento"), QStringLiteral("INTERESSADOS"),
                           QStringLiteral("select * from INTERESSADOS where IN_CODIGO = :PIN_CODIGO"));
        interessado.dst().setDatabase(banco.db());
        interessado.dst().setParam(QStringLiteral("PIN_CODIGO"), codigo);
        interessado.open();
        // The run works on the harness's own data, which is how a salvarDocumentos set by a test
        // reaches this mode too.
        ExecucaoGeracao execucao(GeradorInteressado(), geracao.dados);
        leitura_docx::TextoDocx editado;
        // The run hands over the document's path here, so this is where the text is read and the
        // file name noted. If the run never gets this far, the list returned below is empty and
        // the caller's comparison fails.
        execucao.Editar = [&](const QString &documento, bool, QString &) {
            editado = leitura_docx::LerTextoDocx(documento);
            geracao.nomeMostrado = QFileInfo(documento).fileName();
            return false;
        };
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can't stand in a
        // function that returns one.
        EXPECT_EQ(execucao.Executar(interessado, interessado), ExecucaoGeracao::Resultado::Concluida);
        return editado.paragrafos;
    }

    // Declared ahead of geracao, which is built from it: members are constructed in this order and
    // destroyed in reverse.
    DataModuloTeste banco;
    GravadorDialogos dialogos;
    Geracao geracao{banco};
};

TEST_F(GeradorVisita, EachVisitReadsAsItsExpectedText)
{
    geracao.conferirAba(QStringLiteral("S"), QStringLiteral("Visitas"), QStringLiteral("VS_CODIGO = 5"),
                        QStringLiteral("visita5.txt"));
    geracao.conferirAba(QStringLiteral("S"), QStringLiteral("Visitas"), QStringLiteral("VS_CODIGO = 6"),
                        QStringLiteral("visita6.txt"));
    // Covers both runs: the unknown codes and the missing property of visit 6 must turn into text
    // without a question to the user.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(GeradorVisita, CodesTaxHolderAndMoneyFollowTheVisitAndItsProperty)
{
    // Code → words of the three coded columns; lower case, blank and
    // unknown codes give the empty text.
    struct Caso { QString (*palavra)(const QString &); const char *codigo, *esperado; };
    // The function is part of each case because a letter changes its meaning with the column: "A"
    // is "Em Visita" as a situation but "Avalista" as a guarantee, and "S" is "Seguro Fiança" or
    // "Cliente Não Cadastrado".
    const Caso casos[] = {
        {SituacaoVisita, "A", "Em Visita"},          {SituacaoVisita, "B", "Concluída"},
        {SituacaoVisita, "L", "Liquidada"},          {SituacaoVisita, "R", "Em Reserva"},
        {SituacaoVisita, "", ""},                    {SituacaoVisita, "a", ""},
        {GarantiaVisita, "N", "Nenhuma"},            {GarantiaVisita, "D", "Depósito"},
        {GarantiaVisita, "C", "Cheque Calção"},      {GarantiaVisita, "S", "Seguro Fiança"},
        {GarantiaVisita, "F", "Fiador"},             {GarantiaVisita, "A", "Avalista"},
        {GarantiaVisita, "Q", ""},                   {GarantiaVisita, " ", ""},
        {TipoClienteVisita, "C", "Cliente"},         {TipoClienteVisita, "I", "Cliente Interessado"},
        {TipoClienteVisita, "S", "Cliente Não Cadastrado"}, {TipoClienteVisita, "c", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.palavra(QLatin1String(c.codigo)), QString::fromUtf8(c.esperado)) << c.codigo;

    // Property 8's tax is another person's; a zero proposed value; a zero
    // asking price reads as zero, not «0,00 ()».
    geracao.modelo({QStringLiteral("@imovel_titulariptu@|@imovel_cpf/cnpjtitulariptu@|@visita_valorproposto@|"
                                   "@imovel_valorparavenda@|@imovel_taxacomissaolocacao@|@visitante_cpf@|"
                                   "@visitante_tipointeresse@|@visita_chavesretiradas@|@visita_codigo@")});
    // The row of visit 7 names no CPF, no interest and no key column: they read as the empty field
    // between two bars, "alugar" and "não". The holder and his CPF come from property 8, marked
    // 'O', and its own commission of 12 gives "12,00% (doze por cento)".
    EXPECT_EQ(geracao.gerar(QStringLiteral("S"), QStringLiteral("VS_CODIGO = 7")).join(u'\n'),
              QStringLiteral("Pedro Titular|86288366757|0,00|0,00 (zero)|12,00% (doze por cento)||alugar|não|7"));
}

// Two visits in one run: each page shows only its own visit; a kept
// document is named after the visitor.
TEST_F(GeradorVisita, TwoVisitsFillTheirOwnPagesAndAKeptOneHasItsRow)
{
    geracao.modelo({QStringLiteral("@visita_codigo@ @visitante_nome@ @imovel_codigo@ @imovel_tipo@ @visita_situacao@")});
    // An empty paragraph parts the two pages. Visit 6 has no property and the unknown situation
    // 'Z', so its last three markers vanish while the blanks before them stay: "6 Sem Imóvel" ends
    // in three spaces.
    EXPECT_EQ(geracao.gerar(QStringLiteral("S"), QStringLiteral("VS_CODIGO = 5 OR VS_CODIGO = 6")),
              (QStringList{QStringLiteral("5 Marta Prado 7 APARTAMENTO Em Visita"), QString(), QStringLiteral("6 Sem Imóvel   ")}));
    geracao.dados.salvarDocumentos = QStringLiteral("S");
    geracao.gerar(QStringLiteral("S"), QStringLiteral("VS_CODIGO = 5"));
    geracao.gerar(QStringLiteral("S"), QStringLiteral("VS_CODIGO = 5"));
    EXPECT_EQ(geracao.nomeMostrado, QStringLiteral("SG - Atendimento 5 - Marta Prado.docx"));
    // "1|5|1" is one row, for visit 5, with document code 1: the second run for the same visit
    // added none, and the run over two visits, made before saving was switched on, left none for
    // visit 6.
    EXPECT_EQ(banco.ler(QStringLiteral("SELECT COUNT(*) || '|' || MIN(VD_VISITA) || '|' || MIN(VD_CODIGO) FROM VISITASDOC"))
                  .toString(),
              QStringLiteral("1|5|1"));
}

// The prospect mode: the prospect's properties over the first "#imoveis#"
// (the second stays), his stored values, nothing of a visit.
TEST_F(GeradorVisita, TheProspectModeListsTheSelectedPropertiesOnce)
{
    QStringList modelo = geracao_documento_teste::ModeloDaAba(QStringLiteral("Visitas"));
    modelo << QStringLiteral("Segunda lista: #imoveis#");
    geracao.modelo(modelo);
    const QStringList obtido = gerarInteressado(12);
    // With this variable set, the expected file is rewritten from the current output first, so the
    // comparison below then passes by construction. Read the changed file before keeping it; the
    // checks after it still hold on their own.
    if (qEnvironmentVariableIsSet("VELQ_ATUALIZAR_ESPERADO"))
        geracao_documento_teste::GravarLinhas(QStringLiteral("interessado12.txt"), obtido);
    EXPECT_EQ(obtido, geracao_documento_teste::LerLinhas(QStringLiteral("interessado12.txt")));
    EXPECT_EQ(geracao_documento_teste::MarcadoresRestantes(QStringLiteral("Visitas"), obtido.join(u'\n')),
              QStringList{QStringLiteral("#imoveis#")});
    // The marker check above tells that one is left; this one tells that it is the appended
    // second, so the list went over the first.
    EXPECT_EQ(obtido.filter(QStringLiteral("#imoveis#")), QStringList{QStringLiteral("Segunda lista: #imoveis#")});
    EXPECT_EQ(ImoveisSelecionados(banco.db(), 12), 2);
    EXPECT_EQ(ImoveisSelecionados(banco.db(), 13), 0);
}

// Kept: named after the prospect, stored under his code and key 0 without a
// VISITASDOC row; a second run takes the first one's place.
TEST_F(GeradorVisita, AKeptProspectDocumentIsStoredUnderTheProspectWithoutARow)
{
    geracao.modelo({QStringLiteral("@visitante_nome@ #imoveis#")});
    geracao.dados.salvarDocumentos = QStringLiteral("S");
    gerarInteressado(12);
    EXPECT_EQ(geracao.nomeMostrado, QStringLiteral("SG - Interessado 12 - Marta Prado.docx"));
    // The document store is addressed as server, colon, path, the form arquivo_Salvar takes.
    const QString banco_ = banco.dm.Servidor + u':' + banco.dm.CaminhoDocumentos;
    QTemporaryDir saida;
    // A non-empty result is the path of the file written to the folder, so it proves that a
    // document is stored under prospect 12 and key 0.
    EXPECT_FALSE(arquivo_Salvar(banco_, 12, 0, QStringLiteral("DOCUMENTO_VISITA"), saida.path()).isEmpty());
    // Another template gives the second run a different text, which tells below whose document the
    // store holds.
    geracao.modelo({QStringLiteral("Segunda: @visitante_nome@")});
    gerarInteressado(12);
    const QString segundo = arquivo_Salvar(banco_, 12, 0, QStringLiteral("DOCUMENTO_VISITA"), saida.path());
    EXPECT_EQ(leitura_docx::LerTextoDocx(segundo).paragrafos, QStringList{QStringLiteral("Segunda: Marta Prado")});
    EXPECT_EQ(banco.ler(QStringLiteral("SELECT COUNT(*) FROM VISITASDOC")).toInt(), 0);
}

} // namespace teste_geradorvisita
