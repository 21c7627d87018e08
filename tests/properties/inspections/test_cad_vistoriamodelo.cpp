// The inspection templates registry as the agency keeps it: codes, the quick
// search, the items tab and its item editor, and a user who only consults.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "platform/ui/DbGrid.h"
#include "properties/JanelasImoveisComplementares.h"
#include "properties/inspections/UCad_VistoriaModelo.h"
#include "properties/inspections/UVistoria.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace teste_cad_vistoriamodelo {

// Works on three templates, of which only 12 has items. The codes and item numbers have gaps on
// purpose of the numbering test: the next code must be 21 and the next item of template 12 must be
// 5, where counting rows would give 4 for both.
class CadVistoriaModelo : public ::testing::Test
{
protected:
    CadVistoriaModelo()
    {
        // Rights are looked up in `direitos` at the time of the call, so a test can restrict the
        // user before abrir(). A column not inserted there reads as "S".
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna, QStringLiteral("S")); });
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        for (const char *sql : {"insert into VISTORIAMOD (VM_CODIGO, VM_DESCRICAO) values (3, 'Sala comercial')",
                                "insert into VISTORIAMOD (VM_CODIGO, VM_DESCRICAO) values (12, 'Casa')",
                                "insert into VISTORIAMOD (VM_CODIGO, VM_DESCRICAO) values (20, 'SALA E QUARTO')",
                                "insert into VISTORIAMODITEM (VT_MODELO, VT_ITEM, VT_DESCRITEM, VT_DESCRICAO) values (12, 1, 'SALA', 'Piso')",
                                "insert into VISTORIAMODITEM (VT_MODELO, VT_ITEM, VT_DESCRITEM, VT_DESCRICAO) values (12, 2, 'QUARTO', 'Teto')",
                                "insert into VISTORIAMODITEM (VT_MODELO, VT_ITEM, VT_DESCRITEM, VT_DESCRICAO) values (12, 4, 'COZINHA', 'Pia')"})
            m.executar(QString::fromUtf8(sql));
    }
    ~CadVistoriaModelo() override
    {
        // The window works on m.dm, so it has to go before the members do. QPointer does not own
        // it, and deleting a null pointer is harmless when a test opened none.
        delete janela.data();
        // The functions installed by the constructor capture this fixture, so they are taken out
        // before it disappears.
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    TFrm_Cad_VistoriaModelo &abrir()
    {
        janela = new TFrm_Cad_VistoriaModelo(nullptr, m.dm);
        // Closing the window must not delete it, because the test holds a reference to it and the
        // destructor does the deleting.
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        janela->activateWindow();
        // Typed keys and focus need an active window. EXPECT is used since ASSERT cannot stand in
        // a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }

    // Walks the window's own dataset to its end, so the current record is lost: search again
    // before relying on a selected template. Codes are sorted as text, which puts "3" after "20".
    QString listados() const
    {
        ds::DataSet &d = janela->controle().dados();
        QStringList t;
        for (d.first(); !d.eof(); d.next())
            t << d.field(QStringLiteral("VM_CODIGO")).asString();
        t.sort();
        return t.join(u',');
    }

    void pesquisar(const QString &texto)
    {
        janela->EdtPesquisa->setText(texto);
        QTest::mouseClick(janela->BtnExecutaPesquisa, Qt::LeftButton);
    }

    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    DataModuloTeste m;
    GravadorDialogos dialogos;
    QHash<QString, QString> direitos;
    QPointer<TFrm_Cad_VistoriaModelo> janela;
};

} // namespace teste_cad_vistoriamodelo

using namespace teste_cad_vistoriamodelo;

TEST_F(CadVistoriaModelo, RegistradoAbreAJanela)
{
    RegistroJanelas registro;
    RegistrarJanelasImoveisComplementares(registro, [this] { return &m.dm; });
    ASSERT_TRUE(registro.TemJanela(QStringLiteral("TFrm_Cad_VistoriaModelo")));
    // The factory gets no parent, so the unique_ptr is the sole owner of the window.
    std::unique_ptr<QWidget> w(registro.FabricaDe(QStringLiteral("TFrm_Cad_VistoriaModelo"))(nullptr));
    EXPECT_NE(qobject_cast<TFrm_Cad_VistoriaModelo *>(w.get()), nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VISTORIA - Modelo"));
}

TEST_F(CadVistoriaModelo, PesquisaPorCodigoOuNomeContido)
{
    TFrm_Cad_VistoriaModelo &j = abrir();
    EXPECT_EQ(listados(), QStringLiteral("12,20,3"));
    // A number is compared with the code as a whole; other text is looked for inside the name,
    // whatever its case, so "sala" finds 3 and 20. A lone quote must simply find nothing, and an
    // empty search lists the three again.
    const std::pair<const char *, const char *> casos[] = {
        {"12", "12"}, {"sala", "20,3"}, {"SALA", "20,3"}, {"'", ""}, {"", "12,20,3"},
    };
    for (const auto &[texto, esperado] : casos) {
        pesquisar(QString::fromUtf8(texto));
        EXPECT_EQ(listados(), QString::fromLatin1(esperado)) << texto;
    }
    pesquisar(QStringLiteral("12"));
    EXPECT_EQ(j.lblFiltro->text(), QStringLiteral("Código igual a 12"));
    pesquisar(QStringLiteral("sala"));
    EXPECT_EQ(j.lblFiltro->text(), QStringLiteral("Nome Contém sala"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(CadVistoriaModelo, NovoModeloEItensNumeradosPeloMaior)
{
    TFrm_Cad_VistoriaModelo &j = abrir();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    QTest::keyClicks(j.DBEdtDescricao, QStringLiteral("Kitnet"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    // The highest code is 20, so the new template gets 21; the gaps after 3 and 12 are not filled.
    EXPECT_EQ(ler(QStringLiteral("select VM_DESCRICAO from VISTORIAMOD where VM_CODIGO = 21")), QStringLiteral("Kitnet"));

    // Narrowing the list to template 12 makes it the current one, and the items grid follows it.
    pesquisar(QStringLiteral("12"));
    j.PageControl1->setCurrentWidget(j.TSItens);
    EXPECT_EQ(j.DBGridItens->dataSource()->dataSet()->recordCount(), 3);
    capturar(j, "modelo-vistoria");
    {
        // Set up before the click, because the item editor is modal: the lambda works in it while
        // the click is still running, and its BtnOK ends the wait.
        EsperaModal<TFrm_Vistoria> espera([](TFrm_Vistoria &e) {
            EXPECT_EQ(e.GBDescricao->title(), QStringLiteral("Modelo"));
            EXPECT_EQ(e.DBTDescricao->text(), QStringLiteral("Casa"));
            EXPECT_FALSE(e.DBTEndereco->isVisible());
            QTest::keyClicks(e.EdtDescr, QStringLiteral("varanda"));
            e.DBMemoDescricao->setFocus();
            e.DBMemoDescricao->insertPlainText(QStringLiteral("Piso cerâmico"));
            e.BtnOK->click();
        });
        j.BtnIncluirVistoria->click();
        EXPECT_TRUE(espera.executou());
    }
    // Items 1, 2 and 4 exist, so the new one is 5. The item's name is stored in capitals although
    // typed in small letters, while its description keeps its case.
    EXPECT_EQ(ler(QStringLiteral("select VT_DESCRITEM || '/' || VT_DESCRICAO from VISTORIAMODITEM where VT_MODELO = 12 and VT_ITEM = 5")),
              QStringLiteral("VARANDA/Piso cerâmico"));
    ASSERT_TRUE(j.DBGridItens->dataSource()->dataSet()->locate(QStringLiteral("VT_ITEM"), 1));
    EXPECT_EQ(j.DBMemoItem->toPlainText(), QStringLiteral("Piso"));
    {
        // Tries to delete the item while its editor is still open. The window refuses with a
        // message, and the change typed afterwards must still be saved.
        EsperaModal<TFrm_Vistoria> espera([&](TFrm_Vistoria &e) {
            dialogos.responder(Dialogos::Ok);
            j.BtnExcluirVistoria->click();
            e.EdtDescr->setFocus();
            e.EdtDescr->selectAll();
            QTest::keyClicks(e.EdtDescr, QStringLiteral("living"));
            e.BtnOK->click();
        });
        j.BtnAlterarVistoria->click();
    }
    EXPECT_EQ(ler(QStringLiteral("select VT_DESCRITEM from VISTORIAMODITEM where VT_MODELO = 12 and VT_ITEM = 1")), QStringLiteral("LIVING"));
    // The answer is queued before the click, since the question comes up during it.
    dialogos.responder(Dialogos::Sim);
    j.BtnExcluirVistoria->click();
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VISTORIAMODITEM where VT_MODELO = 12 and VT_ITEM = 1")), QStringLiteral("0"));
    // One recorder holds both messages: the refusal given during the editing, then the
    // confirmation of the real deletion.
    EXPECT_EQ(dialogos.textos(), (QStringList{QStringLiteral("Não foi possível excluir o registro. Por favor, grave ou cancele as alterações."),
                                              QStringLiteral("Deseja realmente excluir este registro?")}));
    pesquisar(QStringLiteral("3"));
    EXPECT_EQ(j.DBGridItens->dataSource()->dataSet()->recordCount(), 0) << "each template shows its own items";
}

TEST_F(CadVistoriaModelo, UsuarioDeConsultaNaoVeBotoesQueGravam)
{
    // Has to be in place before the window opens. "C" still allows searching and seeing the items.
    direitos.insert(QStringLiteral("US_CADMODVISTORIAS"), QStringLiteral("C"));
    TFrm_Cad_VistoriaModelo &j = abrir();
    pesquisar(QStringLiteral("12"));
    j.PageControl1->setCurrentWidget(j.TSItens);
    EXPECT_EQ(j.DBGridItens->dataSource()->dataSet()->recordCount(), 3);
    for (QPushButton *b : {j.BtnIncluir, j.BtnExcluir, j.BtnGravar, j.BtnCancelar, j.BtnIncluirVistoria, j.BtnAlterarVistoria, j.BtnExcluirVistoria})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    // The handlers are called directly because a hidden button cannot be clicked by the user: they
    // must refuse by themselves, without a question and without touching the three items.
    j.BtnIncluirVistoriaClick();
    j.BtnExcluirVistoriaClick();
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VISTORIAMODITEM")), QStringLiteral("3"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}
