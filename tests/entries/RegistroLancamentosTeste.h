#pragma once

#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "entries/ULancRepasseContasPagar.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QPushButton>
#include <functional>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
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

    // The quick search for `texto`, answered with the listed entries' `chave`s.
    QString buscar(const QString &texto, const char *chave)
    {
        janela->EdtPesquisa->setText(texto);
        QTest::keyClick(janela->EdtPesquisa, Qt::Key_Return);
        ds::DataSet &lista = janela->controle().dados();
        QStringList codigos;
        for (lista.first(); !lista.eof(); lista.next())
            codigos << lista.field(QString::fromLatin1(chave)).asString();
        return codigos.join(u',');
    }

    // Numbers too long for a code (past 32 bits, past 64 bits) searched:
    // the search by name lists nothing, says so once and opens the look-up
    // with the number, which lists nothing either.
    void buscarNumerosLongosSemCodigo(const char *chave)
    {
        for (const char *numero : {"4294967297", "12345678901234567890"}) {
            SCOPED_TRACE(numero);
            m.dialogos.limpar();
            int listadas = -1;
            EsperaModal<TFrm_Con_Pai> consulta([&](TFrm_Con_Pai &c) {
                listadas = c.DBGridLista->dataSource()->dataSet()->recordCount();
                c.BtnCancelar->click();
            });
            m.dialogos.responder(Dialogos::Ok);
            EXPECT_EQ(buscar(QString::fromLatin1(numero), chave), QString());
            EXPECT_EQ(m.dialogos.textos(), QStringList{QStringLiteral("Nenhum registro encontrado!")});
            EXPECT_TRUE(consulta.executou());
            EXPECT_EQ(listadas, 0);
        }
    }

    // Every listed entry marked and deleted at once, the hint answered.
    void excluirTodosMarcados()
    {
        m.dialogos.responder(Dialogos::Ok); // the multi-delete's hint
        janela->BtnExcMultiplos->click();
        janela->BtnMarcar->click();
        m.dialogos.responder(Dialogos::Ok);
        janela->BtnExcluirMarcados1->click();
    }

    // A consult-only user sees none of the writing and look-up buttons.
    static void conferirSomenteConsulta(Janela &j)
    {
        for (QPushButton *b : {j.BtnIncluir, j.BtnExcluir, j.BtnGravar, j.BtnCancelar, j.BtnLocacao, j.BtnGrupo})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    }

    // The web address of "Ver Tutorial" under CONFIG/`chave` of the settings file.
    static void definirTutorial(const char *chave, const QString &endereco)
    {
        QString ignorado;
        LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QString::fromLatin1(chave), endereco, ignorado);
    }

    // For EsperaModal: the payables dialog, after checking its credit total
    // (and its instalments' total when `parcelas` is given), saves; `visto` says it came.
    std::function<void(Tfrm_DadosRepasseContaPagar &)> aceitarContaPagar(bool &visto, const char *credito, const char *parcelas = nullptr)
    {
        return [this, &visto, credito, parcelas](Tfrm_DadosRepasseContaPagar &d) {
            visto = true;
            EXPECT_EQ(d.LblTotalCredito->text(), QString::fromLatin1(credito));
            if (parcelas) {
                EXPECT_EQ(d.LblTotalParcelas->text(), QString::fromLatin1(parcelas));
            }
            m.dialogos.responder(Dialogos::Ok);
            QTest::mouseClick(d.Panel2, Qt::LeftButton);
        };
    }

    Modulo m;
    QHash<QString, QString> direitos;
    QPointer<Janela> janela;
};

// For EsperaModal: the look-up dialog chooses the row whose `coluna` is `codigo`.
inline std::function<void(TFrm_Con_Pai &)> escolherNaConsulta(const char *coluna, int codigo)
{
    return [=](TFrm_Con_Pai &c) {
        ds::DataSet &lista = *c.DBGridLista->dataSource()->dataSet();
        if (lista.state() == ds::DataSetState::Inactive || lista.isEmpty())
            c.BtnExecutaPesquisa->click();
        ASSERT_TRUE(lista.locate(QString::fromLatin1(coluna), codigo));
        c.BtnSelecionar->click();
    };
}

// The same after checking its title.
inline std::function<void(TFrm_Con_Pai &)> escolherNaConsulta(const char *titulo, const char *coluna, int codigo)
{
    return [titulo, escolher = escolherNaConsulta(coluna, codigo)](TFrm_Con_Pai &c) {
        EXPECT_EQ(c.windowTitle(), QString::fromUtf8(titulo));
        escolher(c);
    };
}

// The actions the registries run (`ExecutarAcao`), recorded instead of run.
class GravadorAcoes
{
public:
    GravadorAcoes() { ExecucaoAcoes::DefinirExecutor([this](const QString &acao, bool) { acoes << acao; }); }
    ~GravadorAcoes() { ExecucaoAcoes::DefinirExecutor({}); }
    GravadorAcoes(const GravadorAcoes &) = delete;
    GravadorAcoes &operator=(const GravadorAcoes &) = delete;

    QStringList acoes;
};
