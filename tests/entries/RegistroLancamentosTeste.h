#pragma once

#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QPushButton>
#include <functional>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

// The database with a clock (15/03/2024 unless a test sets it) and the
// dialog recorder.
class ModuloLancamentos : public DataModuloTeste
{
public:
    RelogioTeste relogio{QDate(2024, 3, 15)};
    GravadorDialogos dialogos;
};

// One entries registry window of type `Janela` on `Modulo`'s database, the
// logged user's rights read from `direitos` ("S" where not set). The window
// goes before the recorder, so nothing it says on closing reaches a real box.
template<class Janela, class Modulo = ModuloLancamentos>
class RegistroLancamentosTeste : public ::testing::Test
{
protected:
    RegistroLancamentosTeste()
    {
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna, QStringLiteral("S")); });
    }
    ~RegistroLancamentosTeste() override
    {
        delete janela.data();
        DireitosUsuario::DefinirFonte({});
    }

    Janela &abrir()
    {
        janela = new Janela(nullptr, m.dm);
        janela->show();
        QApplication::processEvents();
        return *janela;
    }

    // Typed into the edit as a user types, then left with Tab.
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }

    int contar(const char *tabela) const { return m.ler(QStringLiteral("select count(*) from ") + QLatin1String(tabela)).toInt(); }

    Modulo m;
    QHash<QString, QString> direitos;
    QPointer<Janela> janela;
};

// For EsperaModal: the look-up dialog, after checking its title, chooses the
// row whose `coluna` is `codigo`.
inline std::function<void(TFrm_Con_Pai &)> escolherNaConsulta(const char *titulo, const char *coluna, int codigo)
{
    return [=](TFrm_Con_Pai &c) {
        EXPECT_EQ(c.windowTitle(), QString::fromUtf8(titulo));
        ds::DataSet &lista = *c.DBGridLista->dataSource()->dataSet();
        if (lista.state() == ds::DataSetState::Inactive || lista.isEmpty())
            c.BtnExecutaPesquisa->click();
        ASSERT_TRUE(lista.locate(QString::fromLatin1(coluna), codigo));
        c.BtnSelecionar->click();
    };
}
