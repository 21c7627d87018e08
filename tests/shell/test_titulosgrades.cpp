// Every grid of every registered window and of every look-up, opened in the
// program's own main window on a small agency: no column title is a
// database column name.
#include "BancoIniciado.h"
#include "Captura.h"
#include "GravadorDialogos.h"
#include "TitulosGrade.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMRelatoriosFastReport.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCad_Pai.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "platform/data/DataSource.h"
#include "platform/data/RotulosColunas.h"
#include "platform/ui/DbGrid.h"
#include "shell/TabelaAcoes.h"
#include "shell/UPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <exception>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <memory>

#include <gtest/gtest.h>

namespace titulosgrades_teste {

// An agency with one of each: owner, tenant and guarantor, a property let
// and one for sale, a broker, a prospect with a call, a reservation, a visit.
const char *const Agencia[] = {
    "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'CURITIBA', 'PR')",
    "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CENTRO', 1)",
    "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO, CO_BAIRRO, CO_CIDADE, CO_PESSOA, CO_CPF, CO_STATUS) "
    "values (1, 'CELSO CORRETOR', 'C', 'CENTRO', 1, 'F', '11144477735', 'A')",
    "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF, CL_CIDADERES, CL_PROPIETARIO, CL_ATIVO, CL_EXCLUIDO) "
    "values (1, 'ANA DONA', 'F', '11144477735', 1, 'S', 'S', 'N')",
    "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CIDADERES, CL_LOCATARIO, CL_COMPRADOR, CL_ATIVO, CL_EXCLUIDO) "
    "values (2, 'BRUNO INQUILINO', 'F', 1, 'S', 'S', 'S', 'N')",
    "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CIDADERES, CL_FIADOR, CL_ATIVO, CL_EXCLUIDO) "
    "values (3, 'CARLA FIADORA', 'F', 1, 'S', 'S', 'N')",
    "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_VALORESPLOCACAO, IM_ATIVO, IM_EXCLUIDO, IM_BAIRRO) "
    "values (1, 'RUA A, 1', 1, 1000, 'S', 'N', 1)",
    "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_VALORESPVENDA, IM_ATIVO, IM_EXCLUIDO, IM_BAIRRO) "
    "values (2, 'RUA B, 2', 1, 250000, 'S', 'N', 1)",
    "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DATAINICIOLOCACAO, LO_DATAINICIOCONTR, "
    "LO_DATAFIMCONTR, LO_DATALOCACAO, LO_QTDMESESCONTRATO, LO_TAXAADM, LO_DIABASE, LO_DIAPGTOLOC, LO_DIAPGTOPROP) "
    "values (1, 1, 2, 'N', 1000, '2024-01-10', '2024-01-10', '2026-07-10', '2024-01-10', 30, 10, 10, 10, 15)",
    "insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (1, 3)",
    "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_ATIVA) "
    "values (1, 2, 2, 1, '2024-03-01', 250000, 'S')",
    "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_DATA, IN_TIPO_INTERESSE, IN_SITUACAO, IN_EXCLUIDO) values (1, 'DIEGO INTERESSADO', '2024-02-01', 'L', 'A', 'N')",
    "insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA, AT_DESCRICAO, AT_IMOVEL) values (1, 1, '2024-02-02', 'LIGOU', 1)",
    "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_INTERESSADO, RE_STATUS) "
    "values (1, 1, 'DIEGO INTERESSADO', '2024-02-03', 1, 'A')",
    "insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_DATAVISITA, VS_INTERESSADO, VS_STATUS) "
    "values (1, 1, 'DIEGO INTERESSADO', '2024-02-04', 1, 'A')",
};

// Windows registered for other windows to open (a record's side dialogs,
// a report's options), reached from no menu item.
const char *const JanelasDeOutras[] = {
    "AtualizarConfiguracoesBancarias", "TFrmBloqueio", "TFrmConsultaCEP", "TFrmImoveisAltValor",
    "TFrmRecibosLocacoesAlteraData", "TFrm_AreasdeAcesso", "TFrm_AtendimentosEmAtraso", "TFrm_AvisoDesocupacao",
    "TFrm_BoletoMensagem", "TFrm_Cad_Locacao_CalculaData", "TFrm_Cad_LocacoesBonificacao", "TFrm_Cad_LocacoesGarantia",
    "TFrm_CamposObrigatorios", "TFrm_ConAtendimentos", "TFrm_ConfiguracoesOutrosBancos", "TFrm_ConsultaClientesInteressados",
    "TFrm_DadosLocacao", "TFrm_DocumentosAjuda", "TFrm_DocumentosGerados", "TFrm_EMail", "TFrm_EncerraLocacao",
    "TFrm_EstornaQuitacaoImovel", "TFrm_FiltroImoveisEspecial", "TFrm_FiltroInteressadosEspecial",
    "TFrm_FiltroInteressadosRelacao", "TFrm_Grupos_Imoveis", "TFrm_Grupos_Locacoes", "TFrm_IncluiLocatarios",
    "TFrm_MostraTaxas", "TFrm_MultaRescisoria", "TFrm_PossiveisTitulosBaixados", "TFrm_Proposta", "TFrm_ReajusteManual",
    "TFrm_RecibosLocacoes", "TFrm_RelAlugueisAtraso", "TFrm_RelAlugueisPagarPorProprietario",
    "TFrm_RelAlugueisPagarPorProprietarioPaisagem", "TFrm_RelAlugueisReceber", "TFrm_RemessaBanco",
    "TFrm_RescisaoLocacao", "TFrm_TaxaContrato", "TFrm_Venda_Comissao", "Tfrm_Movimentacoes",
    "Tfrm_RelVendaCreditoRecebido", "Tfrm_RelatorioExtrato", "Tfrm_Transfere_Lancamento_LocacaoParaImovel",
};

QString NomeDe(const QObject *o)
{
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

// The titles a user sees on the grids and trees under `janela` that are
// column names, as "onde › grade › título". A grid's closed dataset is
// opened first: many grids get their columns only then.
void ColetarTitulos(QWidget *janela, const QString &onde, QSet<QString> &achados)
{
    for (QAbstractItemView *vista : janela->findChildren<QAbstractItemView *>()) {
        QHeaderView *cabecalho = nullptr;
        if (auto *tabela = qobject_cast<QTableView *>(vista))
            cabecalho = tabela->horizontalHeader();
        else if (auto *arvore = qobject_cast<QTreeView *>(vista))
            cabecalho = arvore->header();
        if (!cabecalho || cabecalho->isHidden())
            continue;
        if (auto *grade = qobject_cast<ds::DbGrid *>(vista)) {
            ds::DataSet *dados = grade->dataSource() ? grade->dataSource()->dataSet() : nullptr;
            if (dados && !dados->isActive()) {
                try {
                    dados->open();
                } catch (...) {
                    // A detail list whose master is not there: it shows no columns either.
                }
            }
        }
        const QAbstractItemModel *modelo = vista->model();
        for (int c = 0; modelo && c < modelo->columnCount(); ++c) {
            if (cabecalho->isSectionHidden(c) || cabecalho->sectionSize(c) == 0)
                continue;
            const QString titulo = modelo->headerData(c, Qt::Horizontal).toString();
            if (RotulosColunas::EhNomeDeColuna(titulo))
                achados.insert(onde + QStringLiteral(" › ") + NomeDe(vista) + QStringLiteral(" › ") + titulo);
        }
    }
}

// Windows whose grids are looked at in pictures, page by page, when the run saves them.
const char *const Fotografadas[] = {"TFrm_MensagemReajuste", "TFrm_Cad_Corretores", "TFrm_Cad_Bairros", "TFrm_Cad_Imoveis",
                                    "TFrm_Cad_Locacoes", "Frm_Con_Pai"};

void Fotografar(QWidget *janela, const QString &pagina)
{
    const QString classe = QString::fromLatin1(janela->metaObject()->className());
    for (const char *f : Fotografadas)
        if (classe == QLatin1String(f) || janela->objectName() == QLatin1String(f))
            capturar(*janela, qPrintable(QStringLiteral("titulos_%1_%2").arg(qobject_cast<TFrm_Con_Pai *>(janela) ? janela->windowTitle() : classe, pagina)));
}

// The window's grids on each page of each of its tabs, as the user would
// turn them (a page often opens its lists when it shows).
void Examinar(QWidget *janela, const QString &onde, QSet<QString> &achados)
{
    QPointer<QWidget> viva(janela);
    QApplication::processEvents();
    if (!viva)
        return;
    ColetarTitulos(janela, onde, achados);
    Fotografar(janela, QStringLiteral("0"));
    for (const QPointer<QTabWidget> abas : janela->findChildren<QTabWidget *>()) {
        for (int i = 0; abas && viva && i < abas->count(); ++i) {
            if (!abas->isTabEnabled(i) || !abas->isTabVisible(i))
                continue;
            abas->setCurrentIndex(i);
            QApplication::processEvents();
            if (!viva)
                return;
            ColetarTitulos(janela, onde, achados);
            Fotografar(janela, NomeDe(abas) + QString::number(i));
        }
    }
}

class TitulosGrades : public ::testing::Test
{
protected:
    TitulosGrades()
    {
        for (const char *sql : Agencia)
            banco.executar(QString::fromUtf8(sql));
        // A user logged in, for the windows that work on the user's own rows.
        banco.executar(QStringLiteral("insert into USUARIO (US_CODIGO, US_USUARIO) values (1, 'ANA')"));
        Ganchos().CampoUsuarioLogado = [](const QString &campo) {
            return campo == QLatin1String("US_CODIGO") ? QStringLiteral("1") : QString();
        };
        dialogos.aceitarTodos();
        p.show();
        // A window that comes up modally is examined once, then closed; one that
        // comes up over it while it is examined is closed.
        inspetor.setInterval(5);
        QObject::connect(&inspetor, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || emExame || vistas.contains(modal))
                return;
            vistas << modal;
            ++examinadas;
            QPointer<QWidget> janela(modal);
            emExame = modal;
            Examinar(modal, onde + QStringLiteral(" / ") + NomeDe(modal), achados);
            emExame = nullptr;
            fechar(janela);
        });
        fechaModais.setInterval(5);
        QObject::connect(&fechaModais, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (emExame && modal && modal != emExame)
                fechar(modal);
        });
    }
    ~TitulosGrades() override
    {
        p.MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.close();
        DireitosUsuario::DefinirLoginManutencao(false);
    }

    static void fechar(QPointer<QWidget> janela)
    {
        if (janela)
            janela->close();
        // A window that refuses to close (a record left in edit) is hidden all the same.
        if (janela && janela->isVisible())
            janela->hide();
    }

    // Runs `abrir` (named `nome`) and examines what it brings up: each window
    // shown modally while it runs, then the windows it left in the main
    // window's area or on their own; then closes them. False when no window
    // came up.
    bool abrirEExaminar(const QString &nome, const std::function<void()> &abrir)
    {
        onde = nome;
        vistas.clear();
        const int antes = examinadas;
        const QList<QMdiSubWindow *> filhas = p.MdiArea->subWindowList();
        const QWidgetList soltas = QApplication::topLevelWidgets();
        inspetor.start();
        fechaModais.start();
        abrir();
        QApplication::processEvents();
        bool abriu = examinadas > antes;
        QList<QPointer<QWidget>> deixadas;
        for (QMdiSubWindow *sub : p.MdiArea->subWindowList())
            if (!filhas.contains(sub) && sub->widget())
                deixadas << sub->widget();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &p && w->isVisible() && !soltas.contains(w))
                deixadas << w;
        for (const QPointer<QWidget> &janela : std::as_const(deixadas)) {
            if (!janela)
                continue;
            abriu = true;
            // What it shows modally while its pages turn is closed unexamined.
            emExame = janela;
            Examinar(janela, nome, achados);
            emExame = nullptr;
            if (janela && janela->isWindow())
                fechar(janela);
        }
        p.MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        inspetor.stop();
        fechaModais.stop();
        return abriu;
    }

    // Fails on every title found, all of them in one message; names the windows
    // that did not open and why, from the messages they showed.
    void relatar(const QStringList &naoAbertas)
    {
        for (const QString &n : naoAbertas)
            std::cout << "[ não aberta ] " << n.toStdString() << '\n';
        QStringList lista(achados.cbegin(), achados.cend());
        lista.sort();
        EXPECT_TRUE(lista.isEmpty()) << "títulos que são nomes de coluna (" << lista.size() << "):\n"
                                     << lista.join(u'\n').toStdString();
    }

    // The menu actions of the given ways of opening, triggered as the user clicks
    // them, each window examined with every window it shows.
    void percorrerMenu(std::initializer_list<TabelaAcoes::Abertura> aberturas)
    {
        QStringList naoAbertas;
        for (const TabelaAcoes::Acao &a : TabelaAcoes::Acoes()) {
            const bool lembretes = QLatin1String(a.nome) == QLatin1String("BtnLembretes");
            if ((!*a.janela && !lembretes) || std::find(aberturas.begin(), aberturas.end(), a.abertura) == aberturas.end())
                continue;
            const QString nome = QString::fromLatin1(a.nome) + u' ' + QString::fromLatin1(*a.janela ? a.janela : "Lembretes");
            QAction *acao = p.findChild<QAction *>(QString::fromLatin1(a.nome));
            if (!acao || !acao->isEnabled()) {
                naoAbertas << nome + QStringLiteral(": ação ausente ou desabilitada (janela não registrada)");
                continue;
            }
            const qsizetype mensagens = dialogos.pedidos().size();
            if (!abrirEExaminar(nome, [acao] { acao->trigger(); }))
                naoAbertas << nome + QStringLiteral(": ") + motivo(mensagens);
        }
        relatar(naoAbertas);
    }

    QString motivo(qsizetype desde) const
    {
        const QStringList textos = dialogos.textos().mid(desde);
        return textos.isEmpty() ? QStringLiteral("não deu janela, sem mensagem") : textos.join(QStringLiteral(" | "));
    }

    BancoIniciado banco;
    TDM_2 dm2{banco.dm};
    TDMSearch busca{banco.dm};
    TDMReport relatorios{banco.dm};
    TDMRelatoriosFastReport relatoriosUsuario{banco.dm};
    bool montagem = InstalarMontagemSemLembretes();
    // No right hides or refuses a window, and the maintenance item shows.
    bool manutencao = (DireitosUsuario::DefinirLoginManutencao(true), true);
    GravadorDialogos dialogos;
    TFrm_Principal p{banco.dm};
    QTimer inspetor;
    QTimer fechaModais;
    QPointer<QWidget> emExame;
    // The windows examined in this run, gone ones null (a new window may take a freed one's address).
    QList<QPointer<QWidget>> vistas;
    int examinadas = 0;
    QString onde;
    QSet<QString> achados;
};

} // namespace titulosgrades_teste
using namespace titulosgrades_teste;

TEST(RotulosDeColunas, NomeDeColunaECaptionDoArquivo)
{
    struct
    {
        const char *texto;
        bool nome;
    } casos[] = {{"CL_NOME", true}, {"VE_VALOR2", true}, {"CO_CPF", true}, {"Nome", false},
                 {"CPF", false},    {"Valor R$", false}, {"DT_", true},     {"US_usuario", false}};
    for (const auto &c : casos)
        EXPECT_EQ(RotulosColunas::EhNomeDeColuna(QString::fromLatin1(c.texto)), c.nome) << c.texto;
    EXPECT_EQ(RotulosColunas::Rotulo(QStringLiteral("cl_nome")), QStringLiteral("Nome"));
    EXPECT_EQ(RotulosColunas::Rotulo(QStringLiteral("IM_ENDERECO")), QStringLiteral("Endereço"));
    EXPECT_EQ(RotulosColunas::Rotulo(QStringLiteral("CL_NOME_1")), QStringLiteral("Nome")) << "a column named twice";
    EXPECT_EQ(RotulosColunas::Rotulo(QStringLiteral("XX_NADA_1")), QString());
    EXPECT_EQ(RotulosColunas::Rotulo(QStringLiteral("CO_CPF")), QStringLiteral("CPF"));
    EXPECT_EQ(RotulosColunas::Rotulo(QStringLiteral("NAO_EXISTE_X")), QString());
}

TEST_F(TitulosGrades, CadastrosDoMenu)
{
    using TabelaAcoes::Abertura;
    percorrerMenu({Abertura::Cadastro, Abertura::CadastroSemCentralizar, Abertura::ModalCentrado});
}

TEST_F(TitulosGrades, JanelasFilhasDoMenu)
{
    percorrerMenu({TabelaAcoes::Abertura::Filha});
}

// The reports' and tools' windows, and the reminders.
TEST_F(TitulosGrades, JanelasModaisDoMenu)
{
    using TabelaAcoes::Abertura;
    percorrerMenu({Abertura::Modal, Abertura::ModalSemLiberar, Abertura::Rotina});
}

// The windows other windows open, each shown from the registry as they show it.
TEST_F(TitulosGrades, JanelasAbertasPorOutras)
{
    QStringList naoAbertas;
    for (const char *classe : JanelasDeOutras) {
        const QString nome = QString::fromLatin1(classe);
        EXPECT_TRUE(RegistroJanelas::Principal().TemJanela(nome)) << classe << " não está registrada";
        const qsizetype mensagens = dialogos.pedidos().size();
        QString erro;
        const bool abriu = abrirEExaminar(nome, [this, &nome, &erro] {
            try {
                ExibirJanelaRegistrada(&p, nome, {});
            } catch (const std::exception &e) {
                // It works on the record its opener has open.
                erro = QString::fromUtf8(e.what());
            }
        });
        if (!erro.isEmpty())
            naoAbertas << nome + QStringLiteral(": sem o registro da janela que a abre (") + erro + u')';
        else if (!abriu)
            naoAbertas << nome + QStringLiteral(": ") + motivo(mensagens);
    }
    relatar(naoAbertas);
}

// Every list of the look-up module in the look-up dialog, searched with an
// empty text as the dialog does when it opens.
TEST_F(TitulosGrades, Consultas)
{
    QStringList naoAbertas;
    for (Cadeia *lista : busca.findChildren<Cadeia *>()) {
        std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(&p, *lista));
        consulta->setWindowTitle(lista->objectName());
        consulta->show();
        try {
            consulta->BtnExecutaPesquisaClick();
        } catch (...) {
            // A record's side list takes its record's code: with none it still shows its columns.
            try {
                lista->close();
                for (int i = 0; i < lista->paramNames().size(); ++i)
                    lista->setParam(i, QVariant());
                lista->open();
            } catch (...) {
                naoAbertas << lista->objectName() + QStringLiteral(": a lista não abre");
            }
        }
        Examinar(consulta.get(), QStringLiteral("Consulta ") + lista->objectName(), achados);
        consulta.reset();
        lista->close();
    }
    relatar(naoAbertas);
}

// The lists that join a city or an agency to their own rows name whose code
// and name each column holds: no two shown columns of one list alike.
TEST_F(TitulosGrades, BairrosECorretoresNomeiamCidadeEAgencia)
{
    const auto repetidos = [](const QStringList &titulos) {
        QStringList r;
        for (const QString &t : titulos)
            if (titulos.count(t) > 1 && !r.contains(t))
                r << t;
        return r;
    };
    const auto lista = [this](const char *acao) {
        p.findChild<QAction *>(QString::fromLatin1(acao))->trigger();
        QMdiSubWindow *sub = p.MdiArea->activeSubWindow();
        auto *tela = sub ? qobject_cast<TFrm_Cad_Pai *>(sub->widget()) : nullptr;
        if (!tela)
            return QStringList{QStringLiteral("não abriu")};
        tela->EdtPesquisa->clear();
        tela->BtnExecutaPesquisa->click();
        QApplication::processEvents();
        const QStringList titulos = TitulosVisiveis(*tela->DBGridLista);
        capturar(*tela, acao);
        p.MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return titulos;
    };

    EXPECT_EQ(lista("Cad_Bairros"),
              (QStringList{QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Nome Cidade"), QStringLiteral("Código Cidade")}));

    const QStringList corretores = lista("Cad_Corretores");
    EXPECT_EQ(repetidos(corretores), QStringList{}) << corretores.join(u',').toStdString();
    for (const char *t : {"Código Cidade", "Nome Cidade", "Nome Agência"})
        EXPECT_TRUE(corretores.contains(QString::fromUtf8(t))) << t << ": " << corretores.join(u',').toStdString();

    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(&p, *busca.cds_procura_bairros));
    consulta->show();
    consulta->BtnExecutaPesquisaClick();
    const QStringList bairros = TitulosVisiveis(*consulta->DBGridLista);
    EXPECT_EQ(repetidos(bairros), QStringList{}) << bairros.join(u',').toStdString();
    EXPECT_EQ(bairros.mid(0, 3), (QStringList{QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Cidade")}));
    EXPECT_TRUE(bairros.contains(QStringLiteral("Nome Cidade"))) << bairros.join(u',').toStdString();
    consulta.reset();
    busca.cds_procura_bairros->close();
}
