#pragma once

#include "ImpressaoQt.h"
#include "common/library/DireitosUsuario.h"
#include "shell/AcoesPrincipal.h"
#include "shell/RegistroJanelas.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

// A main window with the actions built on it, and a registry whose windows
// are plain widgets titled with their class name (counted as they are made).
class JanelaAcoesTeste
{
public:
    enum Registro { TodasAsJanelas, NenhumaJanela };

    explicit JanelaAcoesTeste(Registro registro = TodasAsJanelas)
    {
        m_area = new QMdiArea(&m_janela);
        m_janela.setCentralWidget(m_area);
        if (registro == TodasAsJanelas)
            registrarTodas();
        m_acoes = new AcoesPrincipal(&m_janela, m_area, m_cadastroModal, m_registro);
        m_janela.resize(1000, 700);
        m_janela.show();
    }

    ~JanelaAcoesTeste()
    {
        DireitosUsuario::DefinirFonte({});
        DireitosUsuario::DefinirLoginManutencao(false);
    }

    QMainWindow &janela() { return m_janela; }
    QMdiArea *area() { return m_area; }
    AcoesPrincipal &acoes() { return *m_acoes; }
    RegistroJanelas &registro() { return m_registro; }
    QAction *acao(const QString &nome) { return m_janela.findChild<QAction *>(nome); }
    int criadas(const QString &classe) const { return m_criadas.value(classe); }

    void registrarJanela(const QString &classe)
    {
        m_registro.RegistrarJanela(classe, [this, classe](QWidget *dono) {
            ++m_criadas[classe];
            auto *w = new QWidget(dono);
            w->setWindowTitle(classe);
            w->resize(300, 200);
            return w;
        });
    }

    // Every flag of the logged user reads `padrao`, except those given.
    static void definirDireitos(const QString &padrao, const QHash<QString, QString> &flags = {})
    {
        DireitosUsuario::DefinirFonte([padrao, flags](const QString &coluna) { return flags.value(coluna, padrao); });
    }

private:
    void registrarTodas()
    {
        for (const TabelaAcoes::Acao &a : TabelaAcoes::Acoes()) {
            if (*a.janela)
                registrarJanela(QString::fromLatin1(a.janela));
            if (a.abertura == TabelaAcoes::Abertura::Rotina)
                m_registro.RegistrarRotina(QString::fromLatin1(a.nome), [](QMainWindow &) {});
        }
    }

    bool m_cadastroModal = false;
    QMainWindow m_janela;
    QMdiArea *m_area = nullptr;
    RegistroJanelas m_registro;
    AcoesPrincipal *m_acoes = nullptr;
    QHash<QString, int> m_criadas;
};

// Expects a modal window while it lives: runs `inspecionar` on it once it is
// up, then closes it, so that the action that showed it returns.
class ModalEsperado
{
public:
    explicit ModalEsperado(std::function<void(QWidget *)> inspecionar = {})
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this, inspecionar] {
            // As a user would: once the window is up and active.
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isActiveWindow())
                return;
            m_timer.stop();
            m_visto = true;
            if (inspecionar)
                inspecionar(modal);
            modal->close();
            if (modal->isVisible()) {
                // A refused close (a failed step left a record in edit) would
                // leave the action waiting for good.
                ADD_FAILURE() << "a janela modal recusou o fechamento";
                modal->hide();
            }
        });
        m_timer.start();
    }
    ~ModalEsperado() { EXPECT_TRUE(m_visto) << "nenhuma janela modal apareceu"; }
    ModalEsperado(const ModalEsperado &) = delete;
    ModalEsperado &operator=(const ModalEsperado &) = delete;

private:
    QTimer m_timer;
    bool m_visto = false;
};
