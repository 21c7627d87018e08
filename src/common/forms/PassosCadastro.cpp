/*
 * Shared steps for registry screens built on TFrm_Cad_Pai: searching, including and showing a
 * record, laying out a page and opening another registry with a search. The data steps work on a
 * Cadeia and its source query, dst(): the search swaps the SQL with both closed and then reopens
 * the chain, while the blank-mode steps narrow the list through the screen's AplicarFiltroQuery.
 * Filter state lives in the screen's ControleCadastro.
 */
#include "common/forms/PassosCadastro.h"

#include "common/data/Cadeia.h"
#include "common/forms/UCad_Pai.h"
#include "common/library/ConexaoPerdida.h"
#include "common/library/ExecucaoAcoes.h"
#include "common/data/BancoPrincipal.h"
#include "platform/ui/Dialogos.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QLineEdit>

void AplicarPesquisaRapida(TFrm_Cad_Pai &tela, Cadeia &cadeia, const QString &sqlPesquisa, const PesquisaRapida &pesquisa,
                           bool conexaoPerdidaAoTratador)
{
    ControleCadastro &c = tela.controle();
    cadeia.close();
    SqlQuery &query = cadeia.dst();
    try {
        query.close();
        const QString condicao = pesquisa.condicao.trimmed();
        // Each search starts again from `sqlPesquisa`, so conditions replace one another and do
        // not pile up; a blank condition gives the whole list.
        query.setSql(condicao.isEmpty() ? sqlPesquisa : ControleCadastro::ComCondicao(sqlPesquisa, condicao));
        for (const auto &[nome, valor] : pesquisa.parametros)
            query.setParam(nome, valor);
        cadeia.open();
        // Set only after open succeeds, so a failing statement never labels the list with its
        // filter.
        c.lblFiltro = pesquisa.descricao;
        c.filtroAtivo = true;
    } catch (const std::exception &erro) {
        // Returns without reopening, since that would need the lost connection; the base SQL is
        // put back for a later open.
        if (conexaoPerdidaAoTratador && EntregarConexaoPerdida(erro)) {
            cadeia.close();
            query.close();
            query.setSql(sqlPesquisa);
            return;
        }
        Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        c.lblFiltro.clear();
        c.filtroAtivo = false;
        cadeia.close();
        query.close();
        query.setSql(sqlPesquisa);
        // Outside the try: if the whole list fails to open as well, that exception reaches the
        // caller.
        cadeia.open();
    }
    if (c.filtroMudou)
        c.filtroMudou();
    tela.EdtPesquisa->setFocus();
    tela.EdtPesquisa->selectAll();
    tela.StsBr1->setText(c.TotalRegistros());
}

void IncluirComChaveNova(TFrm_Cad_Pai &tela, Cadeia &cadeia, const QString &chave)
{
    SqlQuery q(BancoPrincipal());
    q.setSql(QStringLiteral("select max(%1) FROM %2").arg(chave, cadeia.tabela()));
    q.open();
    // On an empty table max is null, which converts to 0, so the first key is 1; with a largest
    // key of 41 the new one is 42.
    const qint64 nova = q.value(0).toLongLong() + 1;
    // No row has this key yet, so the list is empty before the append.
    tela.AplicarFiltroQuery(cadeia.dst(), chave, QString::number(nova));
    if (!cadeia.isActive())
        cadeia.open();
    cadeia.append();
    cadeia.field(chave).setAsLargeInt(nova);
    tela.AtualizarBotoes();
}

void MostrarSoGravado(TFrm_Cad_Pai &tela, Cadeia &cadeia, const QString &chave)
{
    // Acts only in blank mode and in Browse state, when no edit is pending; the key is taken from
    // the current row, hence the check for an empty list.
    if (tela.controle().emBranco() && cadeia.state() == ds::DataSetState::Browse && !cadeia.isEmpty())
        tela.AplicarFiltroQuery(cadeia.dst(), chave, cadeia.field(chave).asString());
}

QWidget *CorpoRolavel(QWidget *pagina, const char *nome)
{
    auto *rolagem = new QScrollArea(pagina);
    rolagem->setObjectName(QString::fromLatin1(nome));
    rolagem->setFocusPolicy(Qt::NoFocus);
    // Lets the body grow with the page; it scrolls only when the page is smaller than the body's
    // minimum.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto *corpo = new QWidget;
    rolagem->setWidget(corpo);
    // Installs itself as the page's layout, so `pagina` must not have one already.
    auto *externo = new QVBoxLayout(pagina);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(rolagem);
    return corpo;
}

void AbrirCadastroPesquisando(const QString &acao, const QString &classe, const QString &valor)
{
    if (valor.isEmpty() || valor == QLatin1String("0")) {
        Dialogos::MessageDlg(QStringLiteral("Nenhum registro para exibir com esta característica!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    // The registry searches once it is open and shown.
    QPointer<TFrm_Cad_Pai> cadastro;
    // The cast leaves `cadastro` null for a window of another kind, and QPointer clears it if the
    // window is destroyed before the call returns; either way no search is made.
    ExecucaoAcoes::ExecutarAcaoPreparando(acao, classe, [&cadastro](QWidget *janela) { cadastro = qobject_cast<TFrm_Cad_Pai *>(janela); });
    if (!cadastro)
        return;
    cadastro->EdtPesquisa->setText(valor);
    // Clicking the button runs the same search as when the user presses it.
    cadastro->BtnExecutaPesquisa->click();
}
