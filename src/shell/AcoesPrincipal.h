#pragma once

#include "common/forms/RegistroJanelas.h"
#include "shell/TabelaAcoes.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;

// Builds the main window's actions (ActionList1), its menus (MainMenu1) and
// its two button rows from TabelaAcoes, and runs the actions: every run,
// whatever starts it, passes one check of the logged user's rights, then
// opens the action's window the way the table says. Windows come from the
// registry; an action whose window is not registered stays disabled.
class AcoesPrincipal : public QObject
{
    Q_OBJECT

public:
    // Builds on `janela`: its menu bar, and the rows "ToolBar1" and
    // "pnAtalhosSuperior" (found by name, made when missing). Child windows
    // open in `area`; `cadastroModal` is the main window's pick-mode flag.
    AcoesPrincipal(QMainWindow *janela, QMdiArea *area, bool &cadastroModal,
                   RegistroJanelas &registro = RegistroJanelas::Principal());

    QAction *Acao(const QString &nome) const { return m_acoes.value(nome); }
    // The menus with a component name ("Relatorios1", "Dimob2", "Configuracoes1").
    QMenu *Menu(const QString &nome) const { return m_menusNomeados.value(nome); }

    // Runs the action as a click on it does. Refused with a message when the
    // logged user's rights deny it; nothing happens while it is disabled.
    void Executar(const QString &nome);
    // Pick mode: CadastroModal is set while the action runs, so a registry
    // opens modally.
    void ExecutarCadastroModal(const QString &nome);
    bool CadastroModal() const { return m_cadastroModal; }

    // After the login: hides the actions, buttons and menus the logged
    // user's rights deny, for the rest of the run; after the maintenance
    // login shows the maintenance item instead and hides nothing.
    void AplicarDireitos();

    // The busy panel of the main window: shown with a text, hidden with an
    // empty one.
    void DefinirPainelBusca(std::function<void(const QString &texto)> painel) { m_painelBusca = std::move(painel); }

    // Disables an action for the rest of the run, whatever is registered for it.
    void Desabilitar(const QString &nome);

private:
    void criarAcoes();
    void criarMenus();
    void criarBarras();
    QAction *botaoProprio(QAction *acao, const QString &nomeBotao);
    QMenu *menuDoCaminho(const QString &caminho);
    void listarJanelasAbertas(QMenu *menu);
    void atualizarHabilitacao();
    bool habilitada(const TabelaAcoes::Acao &acao) const;

    void executarComando(TabelaAcoes::Comando comando);
    void abrirJanela(const TabelaAcoes::Acao &acao);
    void mostrarBusca(const QString &texto);
    // Says why the action gave no window: to the user, and a line in the diagnostic log.
    void avisarNaoAberta(const TabelaAcoes::Acao &acao, const QString &causa, const QString &motivo);

    QMainWindow *m_janela;
    QMdiArea *m_area;
    RegistroJanelas &m_registro;
    QHash<QString, QAction *> m_acoes;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QMenu *> m_menusNomeados;
    QList<QAction *> m_listaJanelas;
    QSet<QString> m_desabilitadas;
    std::function<void(const QString &)> m_painelBusca;
    bool &m_cadastroModal;
};

// Disables the named action of the window for the rest of the run: through
// its action list when it has one, else the action found by name.
void DesabilitarAcao(QMainWindow &janela, const QString &nome);
