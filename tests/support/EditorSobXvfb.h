#pragma once

#include "Captura.h"
#include "GravadorDialogos.h"
#include "common/forms/UEditor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The editor handed to the desktop's launcher for real, under an X server
// without a window manager: a stand-in xdg-open first in PATH (or none at
// all). The test (the "parent") runs its own program again for each case
// under Xvfb, where a test of the same program (the "child", named by
// `filtro`) opens the editor as the user does and checks it with Conferir.
namespace editor_sob_xvfb {

struct Caso
{
    const char *nome;
    const char *xdgOpen; // the stand-in's script ("%1" is sleep); none when null
    bool aberto;         // the window says the document is open
    int esperaMs;        // how long the child waits before it looks
};

inline const Caso Casos[] = {
    {"sem-lancador", nullptr, false, 1000},
    {"sem-aplicativo", "echo 'xdg-open: no method available for opening' >&2\nexit 3", false, 1500},
    {"sem-aplicativo-depois", "%1 2\necho 'xdg-open: no method available for opening' >&2\nexit 3", false, 3500},
    {"rodando", "exec %1 6", true, 1500},
    {"entregue", "exit 0", true, 1500},
};

// In a child, the case it runs; null in the parent.
inline const Caso *CasoAtual()
{
    const QString nome = qEnvironmentVariable("VELQ_LANCADOR_CASO");
    for (const Caso &c : Casos)
        if (nome == QLatin1String(c.nome))
            return &c;
    return nullptr;
}

// The window as the X server has it: its size, or nothing while unmapped.
inline QSize TamanhoNoServidor(const QWidget &janela)
{
    QProcess xwininfo;
    xwininfo.start(qEnvironmentVariable("VELQ_XWININFO"), {QStringLiteral("-id"), QString::number(janela.winId())});
    if (!xwininfo.waitForFinished(10000))
        return {};
    const QString saida = QString::fromUtf8(xwininfo.readAllStandardOutput());
    if (!saida.contains(QStringLiteral("Map State: IsViewable")))
        return {};
    const auto medida = [&saida](const char *nome) {
        return QRegularExpression(QStringLiteral("\\b%1: *(\\d+)").arg(QLatin1String(nome))).match(saida).captured(1).toInt();
    };
    return {medida("Width"), medida("Height")};
}

// In the parent: each case through the child test `filtro`, under one Xvfb
// at 1366×768. False (nothing run) without Xvfb or xwininfo.
inline bool ExecutarCasos(const QString &filtro)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    if (xvfb.isEmpty() || xwininfo.isEmpty())
        return false;
    QProcess servidor;
    servidor.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    EXPECT_TRUE(servidor.waitForStarted());
    const auto parar = qScopeGuard([&servidor] {
        servidor.terminate();
        servidor.waitForFinished(5000);
    });
    QByteArray tela;
    for (int i = 0; i < 100 && !tela.endsWith('\n'); ++i) {
        servidor.waitForReadyRead(100);
        tela += servidor.readAllStandardOutput();
    }
    EXPECT_FALSE(tela.trimmed().isEmpty()) << "o Xvfb não disse a sua tela";
    for (const Caso &caso : Casos) {
        SCOPED_TRACE(caso.nome);
        // The child's PATH: the stand-in and the tools the fixtures run.
        QTemporaryDir caminho;
        for (const char *ferramenta : {"zip", "unzip"})
            if (const QString achada = QStandardPaths::findExecutable(QLatin1String(ferramenta)); !achada.isEmpty())
                QFile::link(achada, caminho.filePath(QLatin1String(ferramenta)));
        if (caso.xdgOpen) {
            QFile lancador(caminho.filePath(QStringLiteral("xdg-open")));
            EXPECT_TRUE(lancador.open(QIODevice::WriteOnly));
            lancador.write("#!/bin/sh\n" + QString::fromUtf8(caso.xdgOpen).replace(QStringLiteral("%1"), sleep).toUtf8() + '\n');
            lancador.close();
            lancador.setPermissions(lancador.permissions() | QFile::ExeOwner);
        }
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("PATH"), caminho.path());
        ambiente.insert(QStringLiteral("DISPLAY"), u':' + QString::fromUtf8(tela.trimmed()));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ambiente.insert(QStringLiteral("VELQ_LANCADOR_CASO"), QString::fromUtf8(caso.nome));
        ambiente.insert(QStringLiteral("VELQ_XWININFO"), xwininfo);
        ambiente.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        ambiente.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        QProcess filho;
        filho.setProcessEnvironment(ambiente);
        filho.setProcessChannelMode(QProcess::MergedChannels);
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
        EXPECT_TRUE(filho.waitForFinished(180000));
        const QString saida = QString::fromUtf8(filho.readAll());
        EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test."))) << saida.toStdString();
    }
    return true;
}

// In a child, once the case's wait is over: the window on the screen at
// 640×360 at least, its title and label naming the working copy of the
// document, "aberto" only when the launcher runs or ended well, else the
// refusal told once the window had its size (`naMensagem`, the size when the
// message came). Saved as "editor-<captura>-<case>".
inline void Conferir(TfrmEditor &editor, const GravadorDialogos &dialogos, const QSize &naMensagem, const char *captura)
{
    const Caso &caso = *CasoAtual();
    const QString arquivo = QFileInfo(editor.Arquivo).fileName();
    const QSize tamanho = TamanhoNoServidor(editor);
    EXPECT_GE(tamanho.width(), 640);
    EXPECT_GE(tamanho.height(), 360);
    const QRegularExpressionMatch titulo =
        QRegularExpression(QStringLiteral("^Editando Arquivo \\( (.*/%1) \\)$").arg(QRegularExpression::escape(arquivo)))
            .match(editor.windowTitle());
    ASSERT_TRUE(titulo.hasMatch()) << editor.windowTitle().toStdString();
    const QString copia = titulo.captured(1);
    const QString rotulo = editor.findChild<QLabel *>(QStringLiteral("lbEdicaoExterna"))->text();
    const QString aviso = QStringLiteral("Não foi possível abrir \"%1\" no aplicativo padrão do sistema. Abra o "
                                         "arquivo %2, salve-o e feche esta janela para gravar as alterações.")
                              .arg(arquivo, copia);
    if (caso.aberto) {
        EXPECT_TRUE(rotulo.startsWith(
            QStringLiteral("O arquivo \"%1\" está aberto para edição no aplicativo padrão do sistema.").arg(copia)))
            << rotulo.toStdString();
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
    } else {
        EXPECT_EQ(rotulo, aviso);
        EXPECT_EQ(dialogos.textos(), QStringList{aviso});
        EXPECT_GE(naMensagem.width(), 640);
        EXPECT_GE(naMensagem.height(), 360);
    }
    capturar(editor, (QStringLiteral("editor-%1-%2").arg(QLatin1String(captura), QLatin1String(caso.nome))).toUtf8().constData());
}

// In a child: `abrir` opens the editor modal as a caller does (a click); the
// editor is looked at with Conferir from its own event loop once the case's
// wait is over, then closed.
inline void ConferirAoAbrir(GravadorDialogos &dialogos, const char *captura, const std::function<void()> &abrir)
{
    QSize naMensagem;
    dialogos.aceitarTodos();
    dialogos.aoMostrar = [&](const Dialogos::Pedido &) {
        if (frmEditor)
            naMensagem = TamanhoNoServidor(*frmEditor);
    };
    bool conferido = false;
    // A refusal is looked at once its message came (a loaded machine may take
    // longer than the case's wait to see the launcher end), and any case once
    // its editor has the document and is on the screen (a loaded machine may
    // take longer to build the document), at most 30 s on.
    QElapsedTimer relogio;
    QTimer vigia;
    vigia.setInterval(100);
    const auto pronto = [] {
        return frmEditor && frmEditor->isVisible() && frmEditor->windowTitle().startsWith(QStringLiteral("Editando Arquivo"))
               && TamanhoNoServidor(*frmEditor).width() > 0;
    };
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        const Caso &caso = *CasoAtual();
        if (relogio.elapsed() < caso.esperaMs)
            return;
        if ((!pronto() || (!caso.aberto && dialogos.pedidos().isEmpty())) && relogio.elapsed() < caso.esperaMs + 30000)
            return;
        vigia.stop();
        ASSERT_NE(frmEditor, nullptr);
        Conferir(*frmEditor, dialogos, naMensagem, captura);
        conferido = true;
        frmEditor->PerguntarGravar = false;
        frmEditor->close();
    });
    relogio.start();
    vigia.start();
    abrir();
    vigia.stop();
    dialogos.aoMostrar = {};
    EXPECT_TRUE(conferido);
}

} // namespace editor_sob_xvfb
