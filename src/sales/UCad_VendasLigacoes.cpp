// The sale registry's doors to other screens: the property's and buyer's
// registries, the sale's documents, the commission and sales reports, the
// credits reports and the list's export.
#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/PassosCadastro.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/ExportacaoExcel.h"
#include "documents/RegistroGeradores.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "sales/AcoesTela.h"
#include "sales/UCad_Vendas.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// The same constant enables the button and opens the window, so the two cannot name different
// windows.
const QString JanelaFiltroVendas = QStringLiteral("TFrm_FiltroVendas");
const QString JanelaCreditos = QStringLiteral("Tfrm_RelVendaCreditoRecebido");

// The credits reports: submenu, item and what the report is given.
struct ItemCreditos
{
    const char *submenu;
    const char *item;
    // Becomes the action's object name, by which it can be found.
    const char *nome;
    bool detalhado;
    const char *tipo;      // ledger type: "C" commissions, "O" others
    const char *entrada;   // "M" realised, "P" forecast
    const char *informacao;
    const char *titulo;
};
// A row's position is its identity: the menu action passes it to RelatorioCreditos and
// ItensCreditos follows the same order. Rows of one submenu must stay adjacent, since
// montarLigacoes starts a new submenu whenever the text differs from the previous row's.
const ItemCreditos ItensDeCreditos[] = {
    {"Comissões", "Relatório Resumido...", "RelatrioResumido1", false, "C", "M", "REFERENTE À COMISSÕES", "Recebimentos - Resumido"},
    {"Comissões", "Relatório Detalhado...", "RelatrioDetalhado3", true, "C", "M", "REFERENTE À COMISSÕES", "Recebimentos - Detalhado"},
    {"Comissões", "Relatório de Previsão...", "RelatriodePreviso1", true, "C", "P", "PREVISÃO DAS COMISSÕES",
     "Previsão de Recebimentos - Detalhado"},
    {"Outras Movimentações", "Relatório Resumido...", "RelatrioResumido2", false, "O", "M", "REFERENTE À OUTRAS MOVIMENTAÇÕES",
     "Recebimentos - Resumido"},
    {"Outras Movimentações", "Relatório Detalhado...", "RelatrioDetalhado4", true, "O", "M", "REFERENTE À OUTRAS MOVIMENTAÇÕES",
     "Recebimentos - Detalhado"},
    {"Outras Movimentações", "Relatório Previsão...", "N9", true, "O", "P", "PREVISÃO DAS OUTRAS MOVIMENTAÇÕES",
     "Previsão de Recebimentos - Detalhado"},
};

} // namespace

// The click handler keeps the acao, classe and campo pointers, not copies of their text, so the
// caller must pass strings that live as long as the button, such as literals. The field is read at
// the click, so the button follows the current sale.
QPushButton *TFrm_Cad_Vendas::botaoConsultar(QWidget *pai, const char *nome, const char *dica, const char *acao, const char *classe,
                                             const char *campo)
{
    auto *b = new QPushButton(QStringLiteral("Consultar"), pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    // Without focus of its own, the button leaves the focus in the box being edited when clicked,
    // and no exit handling is set off by it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QString::fromUtf8(dica));
    connect(b, &QPushButton::clicked, this, [=, this] { Protegido([=, this] { abrirCadastroDoCampo(acao, classe, campo); }); });
    return b;
}

// Needs the search box, with a layout on its parent, and the documents, credits and report buttons
// to exist already. It wires them but does not set their enabled state; that is for
// atualizarLigacoes.
void TFrm_Cad_Vendas::montarLigacoes()
{
    // In the search bar, as the other registries keep it.
    BtnFuncoes = new QPushButton(QStringLiteral("Funções"), EdtPesquisa->parentWidget());
    BtnFuncoes->setObjectName(QStringLiteral("btnFuncoes"));
    BtnFuncoes->setFocusPolicy(Qt::NoFocus);
    EdtPesquisa->parentWidget()->layout()->addWidget(BtnFuncoes);
    PopupFuncoes = new QMenu(this);
    Exportaremailsparamaladireta1 = PopupFuncoes->addAction(QStringLiteral("Exportar Dados para Excel..."));
    Exportaremailsparamaladireta1->setObjectName(QStringLiteral("Exportaremailsparamaladireta1"));
    connect(BtnFuncoes, &QPushButton::clicked, this, [this] { PopupFuncoes->popup(QCursor::pos()); });
    connect(Exportaremailsparamaladireta1, &QAction::triggered, this, [this] { Protegido([this] { Exportaremailsparamaladireta1Click(); }); });

    PopupCreditos = new QMenu(this);
    // A disabled action serves as the menu's heading.
    PopupCreditos->addAction(QStringLiteral("[RELATÓRIOS]"))->setEnabled(false);
    QMenu *submenu = nullptr;
    for (int i = 0; i < int(std::size(ItensDeCreditos)); ++i) {
        const ItemCreditos &c = ItensDeCreditos[i];
        // Rows 0 to 2 share the first submenu; row 3 has a different title and opens the second,
        // which rows 4 and 5 then join.
        if (!submenu || submenu->title() != QString::fromUtf8(c.submenu))
            submenu = PopupCreditos->addMenu(QString::fromUtf8(c.submenu));
        QAction *a = submenu->addAction(QString::fromUtf8(c.item));
        a->setObjectName(QString::fromLatin1(c.nome));
        // The index is captured by value; by reference it would be gone by the time the action is
        // triggered.
        connect(a, &QAction::triggered, this, [this, i] { Protegido([this, i] { RelatorioCreditos(i); }); });
        ItensCreditos << a;
    }
    // Opens the menu just under the button, 5 pixels in from its left edge.
    connect(BtnCreditos, &QPushButton::clicked, this,
            [this] { PopupCreditos->popup(BtnCreditos->mapToGlobal(QPoint(5, BtnCreditos->height()))); });
    connect(BtnDocumentos, &QPushButton::clicked, this, [this] { Protegido([this] { BtnDocumentosClick(); }); });
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { Protegido([this] { BtnRelatorioClick(); }); });
    // A window may be registered after this one is built, so the buttons are judged again at each
    // registration. Naming this as context drops the connection when the form is destroyed.
    connect(&RegistroJanelas::Principal(), &RegistroJanelas::registrado, this, [this] { atualizarLigacoes(); });
}

// Each door opens only once its window (or the sale kind's document
// generator) is there.
void TFrm_Cad_Vendas::atualizarLigacoes()
{
    const RegistroJanelas &r = RegistroJanelas::Principal();
    // The window of already generated documents is no condition here, because BtnDocumentosClick
    // falls back to TFrm_Documentos without it.
    BtnDocumentos->setEnabled(GeradorRegistrado(QStringLiteral("V")) && r.TemJanela(QStringLiteral("TFrm_Documentos")));
    BtnRelatorio->setEnabled(r.TemJanela(JanelaFiltroVendas));
    BtnCreditos->setEnabled(r.TemJanela(JanelaCreditos));
}

void TFrm_Cad_Vendas::abrirCadastroDoCampo(const char *acao, const char *classe, const char *campo)
{
    const Cadeia &v = vendas();
    // A closed or empty list, or a field the dataset lacks, gives no field, and the registry is
    // then opened with an empty search text.
    const ds::Field *f = v.isActive() && !v.isEmpty() ? v.findField(QString::fromLatin1(campo)) : nullptr;
    AbrirCadastroPesquisando(QString::fromLatin1(acao), QString::fromLatin1(classe), f ? f->asString().trimmed() : QString());
}

void TFrm_Cad_Vendas::BtnDocumentosClick()
{
    // The button's state doubles as the test for the windows being registered, so a direct call
    // obeys it as well.
    if (!BtnDocumentos->isEnabled())
        return;
    const int venda = vendaAtual();
    // A sale still being inserted is not stored yet, so it is refused just like having no current
    // sale.
    if (venda <= 0 || inserindo()) {
        Dialogos::MessageDlg(QStringLiteral("Por Favor, selecione uma venda antes de gerar documentos!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    SqlQuery modelos(m_dm.SQLConnect());
    modelos.setSql(QStringLiteral("select count(*) from DOCUMENT where DC_TIPO = 'V'"));
    modelos.open();
    // A count returns one row even when nothing matches, so the value can be read without testing
    // for the end of the result.
    if (modelos.value(0).toInt() == 0) {
        Dialogos::MessageDlg(QStringLiteral("Não existe nenhum modelo de documento cadastrado para utilizar dados das vendas!"),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    SqlQuery gerados(m_dm.SQLConnect());
    gerados.setSql(QStringLiteral("select count(*) from VENDASDOCS where VD_VENDA = :PVENDA"));
    gerados.setParam(QStringLiteral("PVENDA"), venda);
    gerados.open();
    // With two documents generated and the list window registered, the list opens; with none, or
    // without that window, TFrm_Documentos opens to create one.
    const bool lista = gerados.value(0).toInt() > 0 && RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_DocumentosGerados"));
    // Both windows receive the same two properties, so this code needs neither window's class.
    ExibirJanelaRegistrada(this, lista ? QStringLiteral("TFrm_DocumentosGerados") : QStringLiteral("TFrm_Documentos"), [venda](QWidget &janela) {
        janela.setProperty("tipo", QStringLiteral("VENDA"));
        janela.setProperty("codigo", venda);
    });
}

void TFrm_Cad_Vendas::BtnRelatorioClick()
{
    if (!BtnRelatorio->isEnabled())
        return;
    ExibirJanelaRegistrada(this, JanelaFiltroVendas, [](QWidget &) {});
}

// Every sale of the search goes to the report: the list is read to its end
// here, and the user's fetch size stays as it is.
void TFrm_Cad_Vendas::RelatorioCreditos(int item)
{
    // Valid items are 0 to 5, the positions in the table; 6 or a negative number does nothing.
    if (!BtnCreditos->isEnabled() || item < 0 || item >= int(std::size(ItensDeCreditos)))
        return;
    const ItemCreditos &c = ItensDeCreditos[item];
    Cadeia &v = vendas();
    QVariantList codigos;
    if (v.isActive()) {
        // The walk moves the registry's own cursor, so the bookmark brings the user back to the
        // sale they were on. A list that is not open gives the report no sales.
        const ds::Bookmark atual = v.bookmark();
        for (v.first(); !v.eof(); v.next())
            codigos << v.field(QStringLiteral("VE_CODIGO")).asInteger();
        v.gotoBookmark(atual);
    }
    QString corretor;
    // Only a user tied to a broker gets a name looked up; for others the description ends with an
    // empty broker.
    if (const QString codigo = FlagUsuario("US_CORRETOR"); !codigo.isEmpty()) {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("select CO_NOME from CORRETOR where CO_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), codigo.toInt());
        q.open();
        corretor = q.value(0).toString();
    }
    // The period is printed from the header boxes as they stand at this moment.
    const QString periodo = QStringLiteral("IMÓVEIS VENDIDOS DURANTE O PERÍODO DE ") + EdtDataDE->text() + QStringLiteral(" E ") + EdtDataATE->text();
    const QString descricao = QStringLiteral("AGÊNCIA: ") + cbAgenciaNome->currentText() + QStringLiteral("  -  USUÁRIO: ") + FlagUsuario("US_USUARIO")
                              + QStringLiteral("  /  CORRETOR: ") + corretor;
    // The setup captures by reference, so it may run only while this method does. The property
    // names are the contract with the report window: renaming one here means renaming it there.
    ExibirJanelaRegistrada(this, JanelaCreditos, [&](QWidget &janela) {
        janela.setProperty("vendas", codigos);
        janela.setProperty("periodo", periodo);
        janela.setProperty("descricao", descricao);
        janela.setProperty("detalhado", c.detalhado);
        janela.setProperty("tipoLancamento", QString::fromLatin1(c.tipo));
        janela.setProperty("tipoEntrada", QString::fromLatin1(c.entrada));
        janela.setProperty("informacao", QString::fromUtf8(c.informacao));
        janela.setProperty("titulo", QString::fromUtf8(c.titulo));
    });
}

void TFrm_Cad_Vendas::Exportaremailsparamaladireta1Click()
{
    // A user flagged as a broker gets no export, and no message says so.
    if (FlagUsuario("US_USUARIOECORRETOR") == u"S")
        return;
    ds::ClientDataSet &d = controle().dados();
    // Bound controls stay still while the rows are read for the table. The guard turns them back
    // on even if the export throws; otherwise the form would stop following its data.
    d.disableControls();
    const auto reabilita = qScopeGuard([&d] { d.enableControls(); });
    ExportaExcel(QStringLiteral("Sistema Velq - Cadastro de Vendas"), TabelaDoDataSet(d));
}
