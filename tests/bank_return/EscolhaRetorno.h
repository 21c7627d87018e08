#pragma once

#include "bank_return/UApropriaRetorno.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include <gtest/gtest.h>

// Presses the return screen's search button and answers its own file dialog
// with `caminho` as soon as the dialog shows.
inline void EscolherArquivoRetorno(TFrm_ApropriaRetorno &f, const QString &caminho)
{
    bool escolhido = false;
    QTimer vigia;
    vigia.setInterval(1);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (!f.OpenDialog->isVisible())
            return;
        vigia.stop();
        escolhido = true;
        f.OpenDialog->setDirectory(QFileInfo(caminho).absolutePath());
        f.OpenDialog->selectFile(QFileInfo(caminho).fileName());
        // Typed over what an earlier choice left in the name field.
        if (auto *nome = f.OpenDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nome->setText(QFileInfo(caminho).fileName());
        static_cast<QDialog *>(f.OpenDialog)->accept();
    });
    vigia.start();
    QTest::mouseClick(f.BtnBuscaRetorno, Qt::LeftButton);
    EXPECT_TRUE(escolhido);
}
