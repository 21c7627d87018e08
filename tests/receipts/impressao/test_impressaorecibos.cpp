#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "ServidorSmtpTeste.h"

#include "common/forms/RegistroJanelas.h"
#include "common/library/Instalacao.h"
#include "platform/data/MemDataSet.h"
#include "platform/textprint/TrabalhoTexto.h"
#include "receipt_run/ReciboEmMemoria.h"
#include "receipts/ImpressaoRecibos.h"
#include "shell/email/CentralEmail.h"
#include "shell/email/UEMail.h"

#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QScopeGuard>
#include <QWidget>

#include <gtest/gtest.h>

namespace impressaorecibos_teste {

// An ordinary function: the parenthesis after the name keeps the compiler from reading it as the
// u8 prefix of a string literal. Accented expected texts go through it so that they compare as
// UTF-8.
QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

// What reached the output: the receipts printed (contract or property code,
// in order), the preview option and the printer model.
struct Saida
{
    QStringList recibos;
    bool visualizar = false;
    txt::Modelo modelo = txt::Modelo::Epson;
    QString texto;
};

// Splits the text at form feeds and takes the code from the heading on each page. The dots in the
// pattern stand for letters that may be accented, so CÓDIGO and CODIGO both match and the same
// reading serves printers with and without accents.
QStringList RecibosDoTexto(const QString &texto)
{
    QStringList codigos;
    static const QRegularExpression codigo(QStringLiteral("^C.DIGO D[AO] (?:LOCA..O|IM.VEL): (\\d+)"),
                                           QRegularExpression::MultilineOption);
    // Starts null, which compares equal to the empty capture of a page with no heading, so such a
    // page adds nothing if it comes first. Later in the text it would add an empty code.
    QString anterior;
    for (const QString &pagina : texto.split(QChar(0x0C))) {
        const QString c = codigo.match(pagina).captured(1);
        // Adjacent pages with the same code count as one receipt. Two months of one contract in a
        // row would therefore show up once, which is why the e-mail tests, where contract 1 has
        // two months, compare item texts instead.
        if (c != anterior)
            codigos << c;
        anterior = c;
    }
    return codigos;
}

// One receipt of the fixture. A locacao of 0 makes a property receipt, which then carries its
// property in imovel; an imovel of 0 is stored as null. The pair of cliente and mes must be unique
// in a list, because the constructor finds the entry for a row by these two values.
struct DadosRecibo
{
    int locacao;
    int imovel;
    int cliente;
    const char *proprietario;
    const char *mes;
    bool quitado;
    bool marcado;
};

// Tenant receipts held in memory as the receipts form holds them; the
// output and the calculated-fields switch are recorded.
struct Impressao
{
    DataModuloTeste m;
    GravadorDialogos dialogos;
    ds::MemDataSet recibos;
    ds::MemDataSet itens;
    QList<Saida> saidas;
    QStringList calcula;
    // Declared after the datasets and the database module, so it is destroyed before the things it
    // was built on.
    std::unique_ptr<ImpressaoRecibos> impressao;
    // Handed to the object in criar(), so a test that changes it must call criar() afterwards.
    QString modo = QStringLiteral("LOCATARIO");

    // The default list suits most scopes at once: contracts 1 and 3 are paid, 2 is not, and only 1
    // is marked. The owner names sort as ANA, BETO, ZECA, giving 2, 3, 1, which differs from the
    // code order 1, 2, 3.
    explicit Impressao(const QList<DadosRecibo> &dados = {{1, 0, 20, "ZECA", "03/24", true, true},
                                                          {2, 0, 21, "ANA", "03/24", false, false},
                                                          {3, 0, 22, "BETO", "03/24", true, false}})
    {
        // Both the user name and the agency name below contain a slash, so the e-mail folder test
        // can show that a slash in a name does not open a further folder level.
        Instalacao::DefinirFonteUsuarioLogado([](const QString &) { return QStringLiteral("ANA/LUCIA"); });
        m.executar(QStringLiteral("update CONFIGURACOES set CF_NOMEIMOB = 'IMOB A/B', CF_CIDADEIMOB = 'CANOAS', "
                                  "CF_EMAILASSUNTORECIBO = 'Seu recibo', CF_EMAILMENSAGEM = 'Segue o recibo.'"));
        QList<ReciboEmMemoria> lista;
        for (const DadosRecibo &d : dados) {
            ReciboEmMemoria r;
            r.cabecalho.locacao = d.locacao;
            r.cabecalho.locatario = d.cliente;
            r.cabecalho.nomeLocatario = QStringLiteral("INQUILINO %1").arg(d.cliente);
            r.cabecalho.nomeProprietario = QString::fromUtf8(d.proprietario);
            r.cabecalho.mesRef = QString::fromLatin1(d.mes);
            r.cabecalho.dataPagamento = QDate(2024, 3, 5);
            ItemRecibo i;
            i.item = 1;
            i.locacao = d.locacao;
            // Holds the client's code, not an owner's, because the filter in criar() compares
            // DRL_PROPRIETARIO with RL_LOCATARIO. With another value the receipt would have no
            // items.
            i.proprietario = d.cliente;
            i.tipo = QStringLiteral("A");
            // Numbers the receipts from 1 in list order. The e-mail tests look for this number in
            // the files to tell which receipt each one holds.
            i.descricao = QStringLiteral("Lancamento do recibo %1").arg(lista.size() + 1);
            i.mesRef = QString::fromLatin1(d.mes);
            // The amount differs by contract: contract 1 gets 1001 and contract 3 gets 1003, while
            // property receipts get 1000.
            i.valor = i.valorPago = Currency::fromInt(1000 + d.locacao);
            r.itens = {i};
            lista << r;
        }
        CriarDataSetsRecibos(recibos, itens);
        // The calculated fields the e-mail reads.
        recibos.close();
        recibos.addField(QStringLiteral("CL_EMAIL"), ds::FieldType::String, 100);
        recibos.addField(QStringLiteral("IM_CODIGO"), ds::FieldType::Integer);
        recibos.open();
        CarregarRecibos(lista, recibos, itens);
        // Rows of one contract share the index key: edited in stored order.
        recibos.setIndexFieldNames(QString());
        for (recibos.first(); !recibos.eof(); recibos.next()) {
            // Goes back from the loaded row to its position in dados by client and month, since
            // the contract code alone repeats in the e-mail data. A row with no match would give n
            // equal to the list size, which is out of range for at() below.
            const int n = int(std::find_if(dados.begin(), dados.end(), [this](const DadosRecibo &d) {
                              return d.cliente == recibos.field(QStringLiteral("RL_LOCATARIO")).asInteger()
                                  && QLatin1String(d.mes) == recibos.field(QStringLiteral("RL_MESREF")).asString();
                          }) - dados.begin());
            const DadosRecibo &d = dados.at(n);
            recibos.edit();
            recibos.field(QStringLiteral("RP_IMOVEL")).setValue(d.imovel ? QVariant(d.imovel) : QVariant());
            recibos.field(QStringLiteral("QUITADO")).setValue(d.quitado ? QStringLiteral("S") : QString());
            // Only a paid receipt has a number, counted from 501 by list position: in the default
            // list contract 1 gets 501 and contract 3 gets 503. Contract 2 stays null, which the
            // test for the missing receipt number depends on.
            recibos.field(QStringLiteral("RL_CODIGO")).setValue(d.quitado ? QVariant(501 + n) : QVariant());
            recibos.field(QStringLiteral("MARCADO")).setValue(d.marcado ? QStringLiteral("S") : QString());
            recibos.field(QStringLiteral("CL_EMAIL")).setValue(QStringLiteral("cliente%1@teste.local").arg(d.cliente));
            // Gives a contract a property code that differs from its own code, so the two cannot
            // be confused: contract 1 has property 71. Property receipts leave it null and have
            // their property in RP_IMOVEL.
            recibos.field(QStringLiteral("IM_CODIGO")).setValue(d.locacao ? QVariant(70 + d.locacao) : QVariant());
            recibos.post();
        }
        // Tests start in code order on the lowest contract, so contract 1 is the current receipt
        // until a test moves the cursor.
        recibos.setIndexFieldNames(QStringLiteral("RL_LOCACAO"));
        recibos.first();
        criar();
    }

    // The source of the user name is not tied to this object, so it is reset here to keep it from
    // carrying over into the next test.
    ~Impressao() { Instalacao::DefinirFonteUsuarioLogado({}); }

    // After a change of the settings: the form reads them when created.
    void criar()
    {
        // Building a new object drops the hooks of the previous one together with values a test
        // set on it, such as EscopoImpressao or PastaEmail. That is why the three hooks are
        // installed again below, and why such values must be set after this call.
        impressao = std::make_unique<ImpressaoRecibos>(
            ImpressaoRecibos::Formulario{m.db(), recibos, itens, modo, 0, nullptr},
            LerConfiguracaoImpressao(m.db()));
        impressao->CalculaCamposRecibo = [this](bool ligado) { calcula << (ligado ? QStringLiteral("on") : QStringLiteral("off")); };
        // Narrows the items to the current receipt by contract, client and month. Contract 1 gives
        // "DRL_LOCACAO = 1 and DRL_PROPRIETARIO = 20 and DRL_MESREF = '03/24'". A property receipt
        // has no contract, reads as 0 here, and needs IS NULL, since comparing with 0 would not
        // match a null.
        impressao->FiltrarItens = [this] {
            const int locacao = recibos.field(QStringLiteral("RL_LOCACAO")).asInteger();
            itens.setFilter(QStringLiteral("%1 and DRL_PROPRIETARIO = %2 and DRL_MESREF = '%3'")
                                .arg(locacao ? QStringLiteral("DRL_LOCACAO = %1").arg(locacao) : QStringLiteral("DRL_LOCACAO IS NULL"))
                                .arg(recibos.field(QStringLiteral("RL_LOCATARIO")).asInteger())
                                .arg(recibos.field(QStringLiteral("RL_MESREF")).asString()));
            itens.setFiltered(true);
        };
        // Applied once by hand so that the items already match the current receipt before a
        // command runs.
        impressao->FiltrarItens();
        // Takes the place of the printer and the preview: the finished text is kept with the
        // option and the model it came with, and nothing is shown.
        impressao->Saida = [this](const txt::TrabalhoTexto &t, bool visualizar) {
            saidas << Saida{RecibosDoTexto(t.texto()), visualizar, t.modelo(), t.texto()};
        };
    }

    // Walks the receipts in their present order and leaves the cursor at the end, so a test that
    // checks the current receipt must do so before calling this.
    QString ordemDaGrade()
    {
        QStringList codigos;
        for (recibos.first(); !recibos.eof(); recibos.next())
            codigos << recibos.field(QStringLiteral("RL_LOCACAO")).asString();
        return codigos.join(QLatin1Char(','));
    }
};

// The question asked before a run. In these tests Dialogos::Sim gives the order by contract code
// and Dialogos::Nao the order by owner name.
const QString Ordenar = QStringLiteral("Deseja ordenar pelo código (YES) ou pelo nome (NO)");

} // namespace impressaorecibos_teste
using namespace impressaorecibos_teste;

// Runs each command from a given scope and checks four things: which receipts come out, whether it
// is a preview, how the calculated fields are switched, and the scope left behind.
// BtnImprimirClick uses the scope it finds, here QUITADOS, and keeps it. The previews go back to
// SELECIONADO, while MenuItem1Click to MenuItem3Click leave their own scope in place.
TEST(ImpressaoRecibos, ComandosComEscopoVisualizacaoCamposCalculadosEEscopoDepois)
{
    const struct
    {
        const char *handler;
        const char *escopoAntes;
        const char *recibos;
        bool visualizar;
        const char *escopoDepois;
    } casos[] = {
        {"BtnImprimirClick", "QUITADOS", "1,3", false, "QUITADOS"},
        {"BtnVisualizarClick", "TODOS", "1", true, "SELECIONADO"},
        {"Selecionado1Click", "TODOS", "1", true, "SELECIONADO"},
        {"Marcados1Click", "SELECIONADO", "1", true, "SELECIONADO"},
        {"odos1Click", "SELECIONADO", "1,2,3", true, "SELECIONADO"},
        {"ReciboLocaesQuitadas1Click", "SELECIONADO", "1,3", true, "SELECIONADO"},
        {"MenuItem1Click", "TODOS", "1", false, "SELECIONADO"},
        {"MenuItem2Click", "SELECIONADO", "1", false, "MARCADOS"},
        {"MenuItem3Click", "SELECIONADO", "1,2,3", false, "TODOS"},
    };
    for (const auto &c : casos) {
        // A new fixture for each row, because a command changes the scope, the order and the
        // recorded calls.
        Impressao t;
        t.impressao->EscopoImpressao = QString::fromLatin1(c.escopoAntes);
        t.dialogos.responder(Dialogos::Sim);
        ASSERT_TRUE(t.impressao->Executar(QString::fromLatin1(c.handler)));
        EXPECT_EQ(t.dialogos.textos(), QStringList{Ordenar}) << c.handler;
        ASSERT_EQ(t.saidas.size(), 1) << c.handler;
        EXPECT_EQ(t.saidas[0].recibos.join(QLatin1Char(',')), QString::fromLatin1(c.recibos)) << c.handler;
        EXPECT_EQ(t.saidas[0].visualizar, c.visualizar) << c.handler;
        // The calculated fields are switched on and off once for the whole run, even when three
        // receipts are printed.
        EXPECT_EQ(t.calcula, QStringList({QStringLiteral("on"), QStringLiteral("off")})) << c.handler;
        EXPECT_EQ(t.impressao->EscopoImpressao, QString::fromLatin1(c.escopoDepois)) << c.handler;
        // The preview choice lasts for one command; left on, it would turn the next print into a
        // preview.
        EXPECT_FALSE(t.impressao->Visualizar) << c.handler;
    }
    Impressao t;
    EXPECT_FALSE(t.impressao->Executar(QStringLiteral("Desconhecido")));
}

TEST(ImpressaoRecibos, AvisoDeNaoQuitadoEErrosSemMarcadosOuQuitados)
{
    {
        Impressao t;
        // Moves from contract 1 to contract 2, the unpaid one. The warning comes first and the
        // order question second, so the answers are queued in that order.
        t.recibos.next();
        t.dialogos.responder(Dialogos::Ok);
        t.dialogos.responder(Dialogos::Sim);
        t.impressao->Executar(QStringLiteral("BtnVisualizarClick"));
        ASSERT_EQ(t.dialogos.pedidos().size(), 2);
        EXPECT_EQ(t.dialogos.pedidos()[0].titulo, u8("Atenção (Recibo)"));
        EXPECT_EQ(t.dialogos.pedidos()[0].texto, u8("Este recibo ainda não foi quitado. Na impressão não constará o número do recibo."));
        ASSERT_EQ(t.saidas.size(), 1);
        EXPECT_EQ(t.saidas[0].recibos, QStringList{QStringLiteral("2")});
        // The unpaid receipt is still produced after the warning, but without its number line.
        EXPECT_FALSE(t.saidas[0].texto.contains(u8("REC. Nº")));
    }
    const struct
    {
        const char *handler;
        const char *mensagem;
    } erros[] = {
        {"MenuItem2Click", "Não foi possível gerar o recibo. Verifique as locações selecionadas."},
        {"ReciboLocaesQuitadas1Click", "Não foi possível gerar o recibo. Verifique as locações quitadas."},
    };
    for (const auto &e : erros) {
        // With nothing marked and nothing paid, both scopes are empty. Only one answer is queued
        // and only one text expected, because the error ends the command before the order
        // question.
        Impressao t({{1, 0, 20, "ZECA", "03/24", false, false}, {2, 0, 21, "ANA", "03/24", false, false}});
        t.dialogos.responder(Dialogos::Ok);
        t.impressao->Executar(QString::fromLatin1(e.handler));
        EXPECT_EQ(t.dialogos.textos(), QStringList{u8(e.mensagem)});
        EXPECT_EQ(t.dialogos.ultimo().titulo, QStringLiteral("Erro (Recibo)"));
        EXPECT_TRUE(t.saidas.isEmpty());
    }
}

TEST(ImpressaoRecibos, OrdemPeloNomeFicaNaGradeEMarcadosAntesDoAtualSaoImpressos)
{
    Impressao t({{1, 0, 20, "ZECA", "03/24", true, true},
                 {2, 0, 21, "ANA", "03/24", false, false},
                 {3, 0, 22, "BETO", "03/24", true, true}});
    t.dialogos.responder(Dialogos::Nao);
    t.impressao->Executar(QStringLiteral("odos1Click"));
    ASSERT_EQ(t.saidas.size(), 1);
    // By owner name the order is ANA, BETO, ZECA, which are contracts 2, 3 and 1.
    EXPECT_EQ(t.saidas[0].recibos, QStringList({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    // Read before ordemDaGrade(), which moves the cursor. The run ends on the first receipt of the
    // new order.
    EXPECT_EQ(t.recibos.field(QStringLiteral("RL_LOCACAO")).asInteger(), 2);
    EXPECT_EQ(t.ordemDaGrade(), QStringLiteral("2,3,1"));

    // In owner-name order BETO comes before ZECA, the first marked in the
    // run's order: both are printed.
    t.recibos.locate(QStringLiteral("RL_LOCACAO"), 1);
    // Drops the name order left by the first run, so the second run has to set it again itself.
    t.recibos.setIndexFieldNames(QString());
    t.dialogos.responder(Dialogos::Nao);
    t.impressao->Executar(QStringLiteral("Marcados1Click"));
    ASSERT_EQ(t.saidas.size(), 2);
    EXPECT_EQ(t.saidas[1].recibos, QStringList({QStringLiteral("3"), QStringLiteral("1")}));

    t.dialogos.responder(Dialogos::Sim);
    t.impressao->Executar(QStringLiteral("odos1Click"));
    EXPECT_EQ(t.saidas[2].recibos, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Answering by code replaces the name order in the grid as well, not just in the printed run.
    EXPECT_EQ(t.ordemDaGrade(), QStringLiteral("1,2,3"));
}

// Checks how the two printer settings reach the output. A printer value of "Personalizada" or an
// empty one falls back to the Epson model, and among the values tried only "C" keeps the accents.
TEST(ImpressaoRecibos, ModeloDaImpressoraEAcentos)
{
    const struct
    {
        const char *impressora;
        const char *acentuacao;
        txt::Modelo modelo;
        bool acentos;
    } casos[] = {
        {"Epson", "C", txt::Modelo::Epson, true},
        {"Personalizada", "S", txt::Modelo::Epson, false},
        {"", "", txt::Modelo::Epson, false},
        {"Grafico", "C", txt::Modelo::Grafico, true},
        {"Bobina", "N", txt::Modelo::Bobina, false},
    };
    for (const auto &c : casos) {
        Impressao t;
        t.m.executar(QStringLiteral("update CONFIGURACOES set CF_RECIBOSIMPRESSORA = '%1', CF_RECIBOSACENTUACAO = '%2'")
                         .arg(QString::fromLatin1(c.impressora), QString::fromLatin1(c.acentuacao)));
        // The fixture was built with the earlier settings, so without this call the update above
        // would have no effect on the run.
        t.criar();
        t.dialogos.responder(Dialogos::Sim);
        t.impressao->Executar(QStringLiteral("BtnImprimirClick"));
        ASSERT_EQ(t.saidas.size(), 1);
        EXPECT_EQ(t.saidas[0].modelo, c.modelo) << c.impressora;
        // The accented heading is found only when accents are kept; otherwise the same line is
        // printed with plain letters and the search fails.
        EXPECT_EQ(t.saidas[0].texto.contains(u8("LOCATÁRIO: INQUILINO")), c.acentos) << c.impressora;
    }
}

// The model menu's choice of two copies must hold for its own command and be gone at the next,
// which is seen by comparing the length of the two texts.
TEST(ImpressaoRecibos, DuasViasDoMenuDeModeloValemUmComando)
{
    Impressao t;
    t.dialogos.responder(Dialogos::Sim);
    t.dialogos.responder(Dialogos::Sim);
    t.impressao->ExecutarModelo(QStringLiteral("PrDefinido1Via1Click"));
    t.impressao->Executar(QStringLiteral("BtnImprimirClick"));
    ASSERT_EQ(t.saidas.size(), 2);
    EXPECT_TRUE(t.saidas[0].visualizar);
    // split() returns one piece more than there are line breaks, so these figures mean 68 breaks
    // for the menu command and 31 for the plain print that follows.
    EXPECT_EQ(t.saidas[0].texto.split(QStringLiteral("\r\n")).size(), 69);
    EXPECT_EQ(t.saidas[1].texto.split(QStringLiteral("\r\n")).size(), 32);
    EXPECT_EQ(t.impressao->DuasVias, QStringLiteral("N"));
    EXPECT_EQ(t.calcula, QStringList({QStringLiteral("on"), QStringLiteral("off"), QStringLiteral("on"), QStringLiteral("off")}));
}

namespace impressaorecibos_teste {

// The document and report generators as the receipts hand over to them:
// each call recorded, the personalised narrowing read on two receipts.
class GeradorGravado : public QWidget, public GeradorDocumentosRecibos, public relusr::JanelaGerador
{
public:
    // Static because the registry creates the windows itself and a test never holds one of them.
    // It outlives each window, so it has to be cleared between checks.
    static QStringList chamadas;

    // The record count is taken from the dataset as it was handed over, which shows whether the
    // generator got the full list or a part of it.
    void GerarRecibos(const QString &codigoModelo, ds::DataSet &recibos, ds::DataSet &, Selecao selecao, int locacao) override
    {
        chamadas << QStringLiteral("Word %1 seleção %2 locação %3 de %4 recibos")
                        .arg(codigoModelo)
                        .arg(int(selecao))
                        .arg(locacao)
                        .arg(recibos.recordCount());
    }
    void DocumentoDebito(ds::DataSet &, ds::DataSet &, int locacao) override
    {
        chamadas << QStringLiteral("Débito locação %1").arg(locacao);
    }
    // Recorded, never shown.
    bool Preparar(const relusr::AberturaRelatorios &abertura) override
    {
        QStringList restricoes;
        for (const relusr::ConjuntoColocado &c : abertura.conjuntos) {
            // Only the receipts set is walked; other sets, or one without data, add nothing to the
            // recorded line.
            if (c.nome != QLatin1String("Recibos") || !c.dados)
                continue;
            for (c.dados->first(); !c.dados->eof(); c.dados->next()) {
                // Asked again after each move of the cursor, because the answer depends on the
                // current receipt. A receipt with no restriction is recorded as "-".
                const auto r = abertura.restricao();
                restricoes << (r ? QStringLiteral("%1/%2/%3").arg(r->locacao).arg(r->imovel).arg(r->cliente) : QStringLiteral("-"));
            }
        }
        chamadas << abertura.grupo + QLatin1Char(' ') + restricoes.join(QLatin1Char(','));
        // Returning false after recording keeps the window from going on to open.
        return false;
    }
};
QStringList GeradorGravado::chamadas;

// Registers the double under both class names while it lives.
struct GeradoresRegistrados
{
    GeradoresRegistrados()
    {
        // The list is static and would otherwise still hold the calls of an earlier test.
        GeradorGravado::chamadas.clear();
        for (const QString &classe : {QStringLiteral("TFrm_Documentos"), QStringLiteral("TFrm_GeradorRelatorios")})
            RegistroJanelas::Principal().RegistrarJanela(classe, [](QWidget *) { return new GeradorGravado; });
    }
    // Removing both names matters to other tests, since availability is judged by the registry and
    // one test expects no generator to be there.
    ~GeradoresRegistrados()
    {
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Documentos"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_GeradorRelatorios"));
    }
};

} // namespace impressaorecibos_teste
using namespace impressaorecibos_teste;

// With no model code in the settings, the Word command from the menu stops at a warning. The
// failed command must not leave Word chosen, so the next print uses the model of the settings and
// prints as text.
TEST(ImpressaoRecibos, WordSemModeloAvisaEOImprimirSeguinteVoltaAoModeloDasConfiguracoes)
{
    Impressao t;
    t.m.executar(QStringLiteral("update CONFIGURACOES set CF_MODELORECIBOLOCCOD = NULL"));
    t.criar();
    t.dialogos.responder(Dialogos::Ok);
    t.impressao->ExecutarModelo(QStringLiteral("DefinidoviaWord1Click"));
    EXPECT_EQ(t.dialogos.textos(),
              QStringList{u8("Modelo de recibo não definido. Você deverá selecionar o modelo nas configurações do Velquora.")});
    EXPECT_EQ(t.dialogos.ultimo().titulo, u8("Atenção (Recibo)"));
    EXPECT_TRUE(t.saidas.isEmpty());

    // Clears the recorded dialogs so that the comparison below sees only those of the second
    // command.
    t.dialogos.limpar();
    t.dialogos.responder(Dialogos::Sim);
    t.impressao->Executar(QStringLiteral("BtnImprimirClick"));
    EXPECT_EQ(t.dialogos.textos(), QStringList{Ordenar});
    EXPECT_EQ(t.saidas.size(), 1);
}

TEST(ImpressaoRecibos, WordEGeradorDeRelatoriosSoPeloRegistroDeJanelas)
{
    Impressao t;
    t.m.executar(QStringLiteral("update CONFIGURACOES set CF_MODELORECIBOLOC = 'W', CF_MODELORECIBOLOCCOD = '7'"));
    t.criar();
    // Nothing is registered yet, so the Word model of the settings can only lead to the message
    // below.
    EXPECT_FALSE(ImpressaoRecibos::GeradorDocumentosDisponivel());
    t.dialogos.responder(Dialogos::Ok);
    t.impressao->Executar(QStringLiteral("BtnImprimirClick"));
    EXPECT_EQ(t.dialogos.textos(), QStringList{u8("O gerador de documentos não está disponível nesta instalação.")});

    {
        GeradoresRegistrados registrados;
        EXPECT_TRUE(ImpressaoRecibos::GeradorDocumentosDisponivel());
        EXPECT_TRUE(ImpressaoRecibos::GeradorRelatoriosDisponivel());
        t.impressao->ModeloRecibo = QStringLiteral("W");
        t.impressao->Executar(QStringLiteral("BtnImprimirClick"));
        // Model code 7 comes from CF_MODELORECIBOLOCCOD and contract 1 is the current receipt. The
        // dataset passed holds the three receipts, not just the chosen one.
        EXPECT_EQ(GeradorGravado::chamadas, QStringList{u8("Word 7 seleção 0 locação 1 de 3 recibos")});

        // The report generator: the group's catalogue first.
        t.dialogos.limpar();
        t.dialogos.responder(Dialogos::Ok);
        t.impressao->ExecutarModelo(QStringLiteral("DefinidoviaGeradordeRelatrios1Click"));
        // The group name ends with the mode of the form, LOCATARIO here. With no report listed for
        // that group in RELATORIOS, the command ends with this message even though a generator is
        // registered.
        EXPECT_EQ(t.dialogos.textos(), QStringList{u8("Desculpe, não existem relatórios configurados com o grupo 'RECIBOS LOCATARIO'.")});
        EXPECT_EQ(t.dialogos.ultimo().titulo, u8("Gerador de Relatórios"));

        // Personalised: only the receipts of the name the menu took narrow
        // the report to the run list's contract.
        t.m.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_NOME, RL_GRUPO) values (101, 'RECIBO', 'RECIBOS LOCATARIO')"));
        t.impressao->ContratoDaLista = [] { return relusr::Restricao{1, 4, 20}; };
        GeradorGravado::chamadas.clear();
        // The name is taken from the current receipt, so the cursor must be on contract 1 for it
        // to be INQUILINO 20.
        t.recibos.first();
        t.impressao->ExecutarModelo(QStringLiteral("DefinidoviaGeradordeRelatrios1Click"));
        // Only the first receipt belongs to INQUILINO 20 and gets the restriction 1/4/20; the
        // other two belong to clients 21 and 22 and get none.
        EXPECT_EQ(GeradorGravado::chamadas, QStringList{QStringLiteral("RECIBOS LOCATARIO 1/4/20,-,-")});
        EXPECT_EQ(t.impressao->NomePersonalizado, QStringLiteral("INQUILINO 20"));

        // The model lasts one command and a later report is not personalised.
        GeradorGravado::chamadas.clear();
        t.impressao->ModeloRecibo = QStringLiteral("G");
        t.impressao->Executar(QStringLiteral("BtnImprimirClick"));
        // ContratoDaLista is still set at this point, so the three dashes show that a command
        // outside the menu ignores it.
        EXPECT_EQ(GeradorGravado::chamadas, QStringList{QStringLiteral("RECIBOS LOCATARIO -,-,-")});
        EXPECT_EQ(t.impressao->ModeloRecibo, QStringLiteral("W"));
    }
    // The registrations ended with the block above, and availability follows at once.
    EXPECT_FALSE(ImpressaoRecibos::GeradorRelatoriosDisponivel());
}

// The generator is registered from the start, so the first message can only come from the lack of
// a document model for debits. Once a row with DC_TIPO 'D' exists, the document is made for the
// current receipt, here contract 3.
TEST(ImpressaoRecibos, DocumentoPedeModeloDeDebito)
{
    Impressao t;
    GeradoresRegistrados registrados;
    t.dialogos.responder(Dialogos::Ok);
    t.impressao->GerarDocumento();
    EXPECT_EQ(t.dialogos.textos(), QStringList{u8("Não será possível gerar o documento. Você deve cadastrar ao menos um modelo de "
                                                  "documento configurado para utilizar os dados de Débito.")});
    EXPECT_EQ(t.dialogos.ultimo().titulo, u8("Erro (Gerar Documento)"));
    EXPECT_TRUE(GeradorGravado::chamadas.isEmpty());

    t.m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_SIGLA, DC_TIPO) values (1, 'DB', 'D')"));
    t.recibos.last();
    t.impressao->GerarDocumento();
    EXPECT_EQ(GeradorGravado::chamadas, QStringList{u8("Débito locação 3")});
}

namespace impressaorecibos_teste {

// Two months of contract 1 and two property receipts.
const QList<DadosRecibo> RecibosEmail = {{1, 0, 20, "ZECA", "03/24", false, false},
                                         {1, 0, 20, "ZECA", "04/24", false, false},
                                         {0, 31, 40, "ANA", "03/24", false, false},
                                         {0, 32, 41, "ANA", "03/24", false, false}};

// A file that cannot be opened gives an empty text, so the caller's check on the content fails
// with the path in its message.
QString Conteudo(const QString &caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
}

// "Enviar Recibo..." with the real e-mail centre registered; `naCentral`
// runs on it while it is shown, then it is closed.
void EnviarRecibos(Impressao &t, const std::function<void(TFrm_EMail &)> &naCentral)
{
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_EMail"),
                                                 [&t](QWidget *dono) { return new TFrm_EMail(t.m.dm, dono); });
    // The registered creator refers to t, so it must not outlive this call; the guard removes it
    // on whichever way the function is left.
    const auto fim = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_EMail")); });
    EsperaModal<TFrm_EMail> central([&](TFrm_EMail &janela) {
        naCentral(janela);
        janela.reject();
    });
    t.dialogos.responder(Dialogos::Sim);
    t.impressao->EnviarRecibos();
    // Without this check, a centre that never opened would let the checks inside naCentral pass
    // unnoticed.
    EXPECT_TRUE(central.executou());
}

} // namespace impressaorecibos_teste
using namespace impressaorecibos_teste;

// Sending makes its own text file for each receipt, so the Word model in the settings must have no
// influence. The test reads the rows prepared in the centre and then opens each attached file.
TEST(ImpressaoRecibos, EnviarRecibosUmArquivoEUmaLinhaPorReciboMesmoComModeloWord)
{
    Impressao t(RecibosEmail);
    t.m.executar(QStringLiteral("update CONFIGURACOES set CF_MODELORECIBOLOC = 'W'"));
    t.criar();
    // The agency's and the user's names hold "/": each stays one folder.
    const QString pasta = QDir::tempPath() + QStringLiteral("/Velq/Temp/IMOB A B/ANA LUCIA/email/");
    EXPECT_EQ(t.impressao->PastaEmail, pasta);

    QStringList linhas, anexos;
    EnviarRecibos(t, [&](TFrm_EMail &janela) {
        EXPECT_EQ(janela.TipoEnvio, QStringLiteral("RECIBO"));
        ds::DataSet &lista = janela.CdsEMail;
        for (lista.first(); !lista.eof(); lista.next()) {
            QStringList valores;
            // Joined into one string per row so that a difference in a field shows up next to the
            // others. A null field leaves an empty place, as the contract does in the two property
            // rows.
            for (const char *campo : {"CE_CODIGO", "CE_CLIENTES", "CE_EMAIL", "CE_REFERENCIA", "CE_LOCACAO", "CE_IMOVEL",
                                      "CE_ASSUNTO", "CE_MENSAGEM", "CE_TIPO", "CL_NOME"})
                valores << lista.field(QString::fromLatin1(campo)).asString();
            linhas << valores.join(QLatin1Char('|'));
            anexos << lista.field(QStringLiteral("CE_ANEXO")).asString();
        }
    });
    // A contract's row names its property too.
    EXPECT_EQ(linhas, QStringList({"1|20|cliente20@teste.local|03/24|1|71|Seu recibo|Segue o recibo.|RECIBO LOC|INQUILINO 20",
                                   "1|20|cliente20@teste.local|04/24|1|71|Seu recibo|Segue o recibo.|RECIBO LOC|INQUILINO 20",
                                   "0|40|cliente40@teste.local|03/24||31|Seu recibo|Segue o recibo.|RECIBO LOC|INQUILINO 40",
                                   "0|41|cliente41@teste.local|03/24||32|Seu recibo|Segue o recibo.|RECIBO LOC|INQUILINO 41"}));
    ASSERT_EQ(anexos.size(), 4);
    // Four different paths, including the two months of contract 1.
    EXPECT_EQ(QSet<QString>(anexos.begin(), anexos.end()).size(), 4);
    for (int i = 0; i < anexos.size(); ++i) {
        EXPECT_TRUE(anexos[i].startsWith(pasta)) << anexos[i].toStdString();
        const QString texto = Conteudo(anexos[i]);
        EXPECT_TRUE(texto.contains(QStringLiteral("Lancamento do recibo %1").arg(i + 1))) << anexos[i].toStdString();
        // Exactly one item per file shows that the item filter followed the receipt; if it had
        // stayed behind or been left off, the file would hold another receipt's items.
        EXPECT_EQ(texto.count(QStringLiteral("Lancamento do recibo")), 1) << anexos[i].toStdString();
    }
    // Nothing may pass through the printing output while the files are being made.
    EXPECT_TRUE(t.saidas.isEmpty());
    EXPECT_EQ(t.calcula, QStringList({QStringLiteral("on"), QStringLiteral("off")}));
}

// Follows the receipts through to delivery: the centre's send button is clicked and the messages
// are read back from the local server, to prove that each client got the right file.
TEST(ImpressaoRecibos, EnviarRecibosPelaCentralAoServidorSmtpCadaUmComSeuArquivo)
{
    ServidorSmtpTeste smtp(ServidorSmtpTeste::Modo::Plain);
    ASSERT_TRUE(smtp.iniciado());
    Impressao t(RecibosEmail);
    Mail::Conta conta;
    conta.servidor = QStringLiteral("127.0.0.1");
    conta.porta = smtp.porta();
    conta.seguranca = Mail::Seguranca::Nenhuma;
    conta.remetente = QStringLiteral("agencia@imob.local");
    GravarContaSmtp(t.m.db(), conta, {}, false);
    // The sending form as a new installation has it: the account alone chooses SMTP.
    t.m.executar(QStringLiteral("update CONFIGURACOES set CF_EMAILFORMAENVIO = 'API'"));
    // The e-mail centre works with the data module, whose settings dataset was loaded before these
    // updates and must be read again.
    t.m.dm.cds_configuracoes.refresh();
    t.criar();

    EnviarRecibos(t, [&](TFrm_EMail &janela) {
        // Accepts whatever dialogs the sending raises, so that none of them stops the test.
        t.dialogos.aceitarTodos();
        QTest::mouseClick(janela.BtnEnviarTodos, Qt::LeftButton);
    });
    const QList<QJsonObject> mensagens = smtp.mensagens();
    ASSERT_EQ(mensagens.size(), 4);
    QStringList recebidos;
    for (const QJsonObject &m : mensagens) {
        const QJsonArray anexos = m.value(QStringLiteral("anexos")).toArray();
        // One attachment for each message, even for client 20, who receives two messages instead
        // of one with two files.
        ASSERT_EQ(anexos.size(), 1);
        const QString texto = QString::fromUtf8(
            QByteArray::fromBase64(anexos[0].toObject().value(QStringLiteral("base64")).toString().toLatin1()));
        static const QRegularExpression lancamento(QStringLiteral("Lancamento do recibo (\\d)"));
        recebidos << m.value(QStringLiteral("to")).toString() + QLatin1Char(' ') + lancamento.match(texto).captured(1);
    }
    // Sorted because the order of arrival is not part of what is tested.
    recebidos.sort();
    EXPECT_EQ(recebidos, QStringList({"cliente20@teste.local 1", "cliente20@teste.local 2", "cliente40@teste.local 3",
                                      "cliente41@teste.local 4"}));
}

TEST(ImpressaoRecibos, ArquivoQueNaoSeGravaParaOEnvioEDizSemLinhaParaEle)
{
    Impressao t(RecibosEmail);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ocupado"));
    QFile ocupado(arquivo);
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    // Opening for writing and closing leaves an empty file on disk, which the folder path below
    // then runs through.
    ocupado.close();
    // A folder below a file cannot be made.
    t.impressao->PastaEmail = arquivo + QStringLiteral("/email/");
    // Starts at -1 so that the 0 expected at the end can only come from the centre having been
    // opened and read.
    int linhas = -1;
    t.dialogos.aceitarTodos();
    EnviarRecibos(t, [&](TFrm_EMail &janela) { linhas = janela.CdsEMail.recordCount(); });
    // Two dialogs in total, the last being the error, so four receipts do not bring four error
    // messages.
    ASSERT_EQ(t.dialogos.pedidos().size(), 2);
    EXPECT_TRUE(t.dialogos.ultimo().texto.startsWith(u8("Não foi possível gravar o arquivo do recibo: ")));
    EXPECT_EQ(t.dialogos.ultimo().titulo, QStringLiteral("Erro (Recibo)"));
    // The centre still opens, but has no row pointing to a file that was not written.
    EXPECT_EQ(linhas, 0);
}

// Prints the receipt in owner mode, where the name, document and payment details come from the
// client, property and contract tables, so those rows are inserted first. They are tied together
// by client 10, property 1 and contract 1.
TEST(ImpressaoRecibos, RecibosDoProprietarioComLinhaDePagamentoEEmailDoProprietario)
{
    Impressao t({{1, 0, 10, "DONA MARIA", "03/24", true, false}});
    for (const char *sql : {"insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (10, 'DONA MARIA', 'F', '12345678909')",
                            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)",
                            "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_PAGAMENTOCLILOC, "
                            "LO_TIPOPGTO, LO_DIAPGTO) values (1, 1, 10, 'N', 'L', 'J', 15)"})
        t.m.executar(QString::fromLatin1(sql));
    t.recibos.edit();
    // Links the receipt to the owner's client row, the same code as in the insert above.
    t.recibos.field(QStringLiteral("CL_CODIGO_1")).setValue(10);
    t.recibos.post();
    t.modo = QStringLiteral("PROPRIETARIO");
    t.criar();
    t.dialogos.responder(Dialogos::Sim);
    t.impressao->Executar(QStringLiteral("BtnImprimirClick"));
    ASSERT_EQ(t.saidas.size(), 1);
    const QStringList linhas = t.saidas[0].texto.split(QStringLiteral("\r\n"));
    // value() counts from zero, so this is the sixth line, and it gives an empty string past the
    // end instead of failing. The document number is stored as bare digits and printed with its
    // punctuation.
    EXPECT_TRUE(linhas.value(5).contains(QStringLiteral("Documento Proprietario: 123.456.789-09"))) << linhas.value(5).toStdString();
    // The stored 'J' is printed as the word Juridica, and the day comes from LO_DIAPGTO.
    EXPECT_EQ(linhas.value(10), QStringLiteral("TIPO: Juridica  DIA PAGAMENTO: 15"));
    EXPECT_EQ(linhas.value(29).trimmed(), QStringLiteral("DONA MARIA"));

    QStringList tipos;
    EnviarRecibos(t, [&](TFrm_EMail &janela) {
        tipos << janela.CdsEMail.field(QStringLiteral("CE_TIPO")).asString() + QLatin1Char('|')
                     + janela.CdsEMail.field(QStringLiteral("CL_NOME")).asString();
    });
    // In owner mode the row's type ends in PRO instead of LOC, and the name is the owner's, not
    // the INQUILINO 10 that the fixture gave the receipt.
    EXPECT_EQ(tipos, QStringList{QStringLiteral("RECIBO PRO|DONA MARIA")});
}
