#include "DataModuloTeste.h"

#include "common/data/UDMRelatoriosFastReport.h"
#include "common/library/Instalacao.h"
#include "platform/report/FonteDataSet.h"
#include "platform/report/Relatorio.h"
#include "user_reports/AberturaRelatorios.h"
#include "user_reports/RelatorioUsuario.h"

#include <gtest/gtest.h>

using namespace relusr;

namespace testeconjuntos {

// The texts of every page, in order.
QStringList Textos(const rel::Documento &documento)
{
    QStringList textos;
    for (const rel::Pagina &p : documento.paginas) {
        for (const rel::BandaImpressa &b : p.bandas) {
            for (const rel::ItemImpresso &item : b.itens)
                textos << item.texto;
        }
    }
    return textos;
}

const QByteArray ModeloTitulo = R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio>
  <conjunto nome="Configurações"/>
  <conjunto nome="Usuarios"/>
  <conjunto nome="Clientes"/>
  <conjunto nome="Cidades"/>
  <banda tipo="titulo" altura="12">
    <texto x="0" y="0" largura="150" altura="5">[Configurações."Nome Imobiliária"] - [Configurações.CF_NOMEIMOB]</texto>
    <texto x="0" y="6" largura="150" altura="5">Emitido por [Usuarios.US_USUARIO]; primeira cidade [Cidades."Nome"]/[Cidades.Estado]</texto>
  </banda>
  <banda tipo="dados" altura="5" conjunto="Clientes">
    <campo x="0" y="0" largura="100" altura="5" expressao="Clientes.CL_NOME"/>
  </banda>
</relatorio>
)";

} // namespace testeconjuntos

using namespace testeconjuntos;

TEST(ConjuntosRelatorio, ConjuntosDoModuloComApelidosSemSegredos)
{
    DataModuloTeste m;
    TDMRelatoriosFastReport relatorios{m.dm};
    if (m.ler(QStringLiteral("select count(*) from CONFIGURACOES")).toInt() == 0)
        m.executar(QStringLiteral("insert into CONFIGURACOES (CF_NOMEIMOB) values ('IMOB')"));
    for (const char *sql : {"update CONFIGURACOES set CF_NOMEIMOB = 'IMOBILIÁRIA MODELO', CF_PIX_SENHA = 'segredo'",
                            "insert into USUARIO (US_CODIGO, US_USUARIO, US_SENHA) values (4, 'ANA', 'hash')",
                            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'SANTOS', 'SP')",
                            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'ARARAS', 'SP')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CIDADERES) values (1, 'BRUNO', 1)",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EXCLUIDO) values (2, 'ARQUIVADO', 'S')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'ALICE')"})
        m.executar(QString::fromUtf8(sql));
    Instalacao::DefinirFonteUsuarioLogado([](const QString &coluna) {
        return coluna == QLatin1String("US_CODIGO") ? QStringLiteral("4") : QString();
    });
    const auto limpar = qScopeGuard([] { Instalacao::DefinirFonteUsuarioLogado({}); });

    const auto conjuntos = relatorios.ConjuntosAbertos();
    QStringList nomes;
    for (const auto &[nome, conjunto] : conjuntos)
        nomes << nome;
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("Cidades"), QStringLiteral("Configurações"), QStringLiteral("Clientes"),
                                  QStringLiteral("Usuarios"), QStringLiteral("Imovel"), QStringLiteral("Locacoes"),
                                  QStringLiteral("Reservas"), QStringLiteral("Vendas - Principal"),
                                  QStringLiteral("Vendas - Todas Parcelas do Corretor na Venda"), QStringLiteral("Recibos"),
                                  QStringLiteral("Temporario - Campos")}));
    EXPECT_FALSE(relatorios.cds_configuracoes.findField(QStringLiteral("CF_PIX_SENHA")));
    EXPECT_FALSE(relatorios.cds_configuracoes.findField(QStringLiteral("CF_SITESENHA_TESTE")));
    EXPECT_TRUE(relatorios.cds_configuracoes.findField(QStringLiteral("CF_CIDADEIMOB")));
    EXPECT_FALSE(relatorios.cds_usuarios.findField(QStringLiteral("US_SENHA")));
    EXPECT_EQ(relatorios.CdsTemp.field(QStringLiteral("ValorTotalComissao")).type(), ds::FieldType::Currency);
    EXPECT_TRUE(relatorios.Cds_RecibosTemp.findField(QStringLiteral("Avalista_Cpf")));
    EXPECT_FALSE(relatorios.Cds_RecibosTemp.field(QStringLiteral("Pagante")).visible());

    std::vector<std::unique_ptr<rel::FonteDataSet>> fontes;
    ConjuntosRelatorio colocados;
    for (const auto &[nome, conjunto] : conjuntos) {
        fontes.push_back(std::make_unique<rel::FonteDataSet>(*conjunto));
        colocados.insert(nome, fontes.back().get());
    }
    RelatorioUsuario relatorio(LerModelo(ModeloTitulo), colocados);
    const QStringList textos = Textos(relatorio.gerar());
    EXPECT_EQ(textos, (QStringList{QStringLiteral("IMOBILIÁRIA MODELO - IMOBILIÁRIA MODELO"),
                                   QStringLiteral("Emitido por ANA; primeira cidade ARARAS/SP"), QStringLiteral("ALICE"),
                                   QStringLiteral("BRUNO")}));
}

TEST(ConjuntosRelatorio, AberturaColocaALinhaDaTelaERestauraAConsulta)
{
    DataModuloTeste m;
    TDMRelatoriosFastReport relatorios{m.dm};
    for (const char *sql : {"insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'SANTOS', 'SP')",
                            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'UBERABA', 'MG')",
                            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (3, 'ARAXA', 'MG')"})
        m.executar(QString::fromUtf8(sql));
    const QString original = relatorios.cds_cidades.commandText();

    // The list as the screen shows it: its own SQL, a bound value, its order.
    AberturaRelatorios abertura;
    abertura.grupo = QStringLiteral("CIDADES");
    abertura.condicao = AberturaRelatorios::Condicao::Igual;
    abertura.valorCondicao = QStringLiteral("CIDADES");
    rel::FonteMemoria itens({{QStringLiteral("ITEM"), {}, ds::FieldType::String}});
    itens.adicionar({QStringLiteral("ALUGUEL")});
    abertura.conjuntos = {
        {QStringLiteral("Cidades"), QStringLiteral("select * from CIDADES where CI_ESTADO = :PUF"),
         {{QStringLiteral("PUF"), QStringLiteral("MG")}}, QStringLiteral("CI_NOME"), nullptr},
        {QStringLiteral("Recibos - Itens"), {}, {}, {}, &itens},
    };
    const QByteArray modelo = R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio>
  <conjunto nome="Cidades"/>
  <conjunto nome="Recibos - Itens"/>
  <banda tipo="titulo" altura="5">
    <texto x="0" y="0" largura="50" altura="5">[&quot;Recibos - Itens&quot;.ITEM]</texto>
  </banda>
  <banda tipo="dados" altura="5" conjunto="Cidades">
    <campo x="0" y="0" largura="50" altura="5" expressao="Cidades.&quot;Nome&quot;"/>
  </banda>
</relatorio>
)";
    {
        ColocacaoConjuntos colocacao(relatorios, abertura);
        RelatorioUsuario relatorio(LerModelo(modelo), colocacao.conjuntos());
        EXPECT_EQ(Textos(relatorio.gerar()),
                  (QStringList{QStringLiteral("ALUGUEL"), QStringLiteral("ARAXA"), QStringLiteral("UBERABA")}));
    }
    EXPECT_EQ(relatorios.cds_cidades.commandText(), original);
    EXPECT_EQ(relatorios.cds_cidades.indexFieldNames(), QString());

    // A query the engine refuses: nothing stays replaced.
    abertura.conjuntos = {{QStringLiteral("Cidades"), QStringLiteral("select * from CIDADES where CI_NADA = 1"), {}, {}, nullptr}};
    EXPECT_ANY_THROW(ColocacaoConjuntos(relatorios, abertura));
    EXPECT_EQ(relatorios.cds_cidades.commandText(), original);
    abertura.conjuntos = {{QStringLiteral("Imoveis Inexistentes"), QStringLiteral("select 1 from RDB$DATABASE"), {}, {}, nullptr}};
    EXPECT_THROW(ColocacaoConjuntos(relatorios, abertura), std::runtime_error);

    // The catalogue condition, bound, over this case's rows only.
    m.executar(QStringLiteral("delete from RELATORIOS"));
    m.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_PAI, RL_NOME, RL_NOMEARQUIVO, RL_GRUPO) values "
                              "(101, 'RECIBOS', 'SEGUNDA VIA', 'SegundaVia', 'RECIBOS LOCATARIO 2ªVIA')"));
    m.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_PAI, RL_NOME, RL_NOMEARQUIVO, RL_GRUPO) values "
                              "(102, 'CIDADES', 'LISTA', 'Lista', 'CIDADES')"));
    const struct
    {
        AberturaRelatorios::Condicao condicao;
        const char *valor;
        int linhas;
    } casos[] = {
        {AberturaRelatorios::Condicao::Todos, "", 2},
        {AberturaRelatorios::Condicao::Igual, "CIDADES", 1},
        {AberturaRelatorios::Condicao::Igual, "CIDADES' or '1'='1", 0},
        {AberturaRelatorios::Condicao::Contendo, "RECIBOS LOCATARIO 2", 1},
        {AberturaRelatorios::Condicao::Contendo, "RECIBOS PROPRIETARIO 2", 0},
    };
    for (const auto &c : casos) {
        AberturaRelatorios a;
        a.condicao = c.condicao;
        a.valorCondicao = QString::fromUtf8(c.valor);
        SqlQuery q(m.db());
        q.setSql(a.sqlCatalogo());
        if (q.paramNames().contains(QStringLiteral("PGRUPO")))
            q.setParam(QStringLiteral("PGRUPO"), a.valorCatalogo());
        q.open();
        int linhas = 0;
        for (; !q.eof(); q.next())
            ++linhas;
        EXPECT_EQ(linhas, c.linhas) << c.valor;
    }
}
