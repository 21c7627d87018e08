// The NFS-e settings window driven as a user drives it: a new row for the
// single issuer and for an agency, the city, the tax-code picker per kind,
// the advanced defaults, the pickers, and passwords that are never shown.
#include "Captura.h"
#include "RotinasNFSePreservadas.h"
#include "CertificadosTeste.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "TitulosGrade.h"

#include "common/data/UDM_2.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/Segredos.h"
#include "nfse/UDM_NFSe.h"
#include "nfse/JanelasNFSe.h"
#include "nfse/UIBPT.h"
#include "nfse/UNFSeConfiguracao.h"
#include "nfse/UNFSeConfiguracaoAvancada.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FieldBinding.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace configuracao_nfse {

// Fixture for the settings-window tests. Each test gets its own data module, the second module
// built over it, and a recorder that answers and remembers message dialogs. The helpers act on the
// widgets through Qt events, so the window's own handlers run, and `ler` then checks what reached
// the database rather than what the window shows.
class ConfiguracaoNFSeTeste : public ::testing::Test
{
protected:
    QVariant ler(const char *sql) const { return m.ler(QString::fromUtf8(sql)); }

    // Types as a person would, replacing what the box held. The ASSERT returns from this helper
    // alone: a wrong control marks the test failed, but the calling test carries on. An empty
    // `texto` would not clear the box, since no key replaces the selection.
    static void digitar(QWidget *controle, const QString &texto)
    {
        auto *e = qobject_cast<QLineEdit *>(controle);
        ASSERT_TRUE(e);
        // The box may sit on a tab that is not in front, and a hidden widget cannot take the focus
        // at once.
        ds::MostrarPaginas(e);
        e->setFocus();
        // Lets pending focus events be handled before the selection is made, so they cannot undo
        // it.
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, texto);
        // Tab moves the focus away, which ends the edit and makes a QLineEdit emit
        // `editingFinished`; handlers tied to leaving the box run here.
        QTest::keyClick(e, Qt::Key_Tab);
    }

    // Sends a real press and release to the middle of the control, so a disabled button stays
    // unpressed just as it does for a user.
    static void clicar(QWidget *controle)
    {
        ASSERT_TRUE(controle);
        ds::MostrarPaginas(controle);
        QTest::mouseClick(controle, Qt::LeftButton);
    }

    // A flag box toggled as a click on it does, wherever the layout put it.
    static void marcar(QWidget *caixa)
    {
        auto *b = qobject_cast<QCheckBox *>(caixa);
        ASSERT_TRUE(b);
        ds::MostrarPaginas(b);
        // `click()` needs no position. A mouse click on the middle of a check box stretched wider
        // than its caption can fall outside the part that reacts.
        b->click();
    }

    static void escolherCidade(TFrm_NFSeConfiguracao &f, const QString &cidade)
    {
        // `findText` matches the whole item by default, spaces included, and gives -1 when nothing
        // matches. Callers must therefore pass the text exactly as listed, such as "Urussanga/
        // 4219002/SC".
        const int i = f.CBCidades->findText(cidade);
        ASSERT_GE(i, 0);
        f.CBCidades->setCurrentIndex(i);
        // `setCurrentIndex` does not emit `activated`, which Qt reserves for a choice made by the
        // user, so the signal is emitted by hand to complete the simulated choice.
        emit f.CBCidades->activated(i);
    }

    // The order of these members matters: `dm2` is constructed from `m.dm`, so `m` has to come
    // first and, being destroyed in reverse order, outlives it.
    DataModuloTeste m;
    TDM_2 dm2{m.dm};
    GravadorDialogos dialogos;
};

} // namespace configuracao_nfse

using namespace configuracao_nfse;

// Follows one configuration row through its life: refused, stored, reopened, changed, cancelled
// and refused again. Each stage relies on the row the previous one left, so the stages cannot be
// reordered.
TEST_F(ConfiguracaoNFSeTeste, SingleIssuerBeginsANewRowStoredOnlyWithAValidBatchSize)
{
    // Held by pointer because the test destroys the window and opens new ones over the same
    // database.
    auto f = std::make_unique<TFrm_NFSeConfiguracao>(m.dm, dm2, 0);
    f->show();
    EXPECT_EQ(f->LblAgencia->text(), QString::fromUtf8("Emitente Único"));
    EXPECT_TRUE(f->LblAgencia->font().bold());
    EXPECT_TRUE(f->LblNomeAgencia->isHidden());
    EXPECT_EQ(f->PageControl1->tabText(0), "Emitente");
    const QStringList abas = {"Emitente", "Certificado", "Geral", "WebService", QString::fromUtf8("Tributação"),
                              QString::fromUtf8("Tributação 2"), QString::fromUtf8("Configurações Avançadas"), "E-mail"};
    // Compares the tabs by position, so a moved page fails as well as a renamed one.
    for (int i = 0; i < abas.size(); ++i)
        EXPECT_EQ(f->PageControl1->tabText(i), abas.at(i));
    EXPECT_EQ(f->LblProvedor->text(), QString::fromUtf8("Provedor Não Definido"));
    for (int i = 0; i < f->PageControl1->count(); ++i) {
        f->PageControl1->setCurrentIndex(i);
        capturar(*f, ("nfse_configuracao_" + std::to_string(i)).c_str());
    }
    f->PageControl1->setCurrentIndex(0);

    // The item carries name, code and state separated by slashes. The code comes out as "4219002",
    // without the space that follows the first slash in this item.
    escolherCidade(*f, QStringLiteral("Urussanga/ 4219002/SC"));
    EXPECT_EQ(f->EdtCodCidade->text(), "4219002");
    EXPECT_EQ(f->EdtUF->text(), "SC");
    // The last item has a code with leading zeros, "0008233"; handling it as a number anywhere on
    // the way would lose them.
    escolherCidade(*f, f->CBCidades->itemText(f->CBCidades->count() - 1));
    EXPECT_EQ(f->EdtCodCidade->text(), "0008233");
    EXPECT_FALSE(f->CBCidades->isEditable());

    digitar(f->controle(QStringLiteral("NC_RAZAOSOCIAL")), QStringLiteral("Imobiliaria Teste"));
    digitar(f->controle(QStringLiteral("NC_WEBSERVICESENHA")), QStringLiteral("s3nh@"));
    // A batch of 0 notes must be refused. The name and password typed just before are not typed
    // again later, so their presence in the stored row also shows that a refusal keeps the user's
    // input.
    digitar(f->controle(QStringLiteral("NC_QUANTRPS_LOTE")), QStringLiteral("0"));
    // Automatic answers are switched on just around the refused save and off again after it, so an
    // unexpected dialog later does not pass by unnoticed.
    dialogos.aceitarTodos();
    clicar(f->BtnGravar);
    ASSERT_FALSE(dialogos.pedidos().isEmpty());
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("RPS por lote")));
    // The refusal must come before anything is written: the table is still empty and the window
    // still open for the correction.
    EXPECT_TRUE(ler("select count(*) from NFSECONFIGURACAO").toInt() == 0);
    EXPECT_TRUE(f->isVisible());
    dialogos.aceitarTodos(false);

    digitar(f->controle(QStringLiteral("NC_QUANTRPS_LOTE")), QStringLiteral("25"));
    clicar(f->BtnGravar);
    EXPECT_FALSE(f->isVisible());
    // The window is gone before the row is read, so the checks below depend on the database alone.
    f.reset();
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("select * from NFSECONFIGURACAO"));
    q.open();
    ASSERT_FALSE(q.eof());
    // Only the batch size and the company name were typed; the other values are what a new row
    // receives by default, such as environment "H" and 1 for the next batch and the next RPS.
    // Trimming keeps padding in fixed-width columns from mattering.
    const std::pair<const char *, const char *> esperados[] = {
        {"NC_AGENCIA", "0"},
        {"NC_WEBSERVICEAMBIENTE", "H"},
        {"NC_PROXIMOLOTE", "1"},
        {"NC_PROXIMORPS", "1"},
        {"NC_QUANTRPS_LOTE", "25"},
        {"NC_NATUREZAOPERACAO", "TributacaoNoMunicipio"},
        {"NC_REGIMEESPECIALTRIBUTACAO", "MicroempresaMunicipal"},
        {"NC_OPTANTESIMPLESNACIONAL", "S"},
        {"NC_SALVARARQUIVOS", "N"},
        {"NC_RAZAOSOCIAL", "Imobiliaria Teste"},
    };
    for (const auto &[coluna, valor] : esperados)
        EXPECT_EQ(q.asString(QString::fromLatin1(coluna)).trimmed(), QString::fromUtf8(valor)) << coluna;
    EXPECT_EQ(q.asCurrency(QStringLiteral("NC_ALIQUOTAISS")), Currency::fromInt(2));
    // The column keeps the chosen list item, code and state included, not just the name of the
    // city.
    EXPECT_TRUE(q.asString(QStringLiteral("NC_CIDADE")).endsWith(QStringLiteral("/0008233/SC")));
    EXPECT_TRUE(Segredos::EstaCifrado(q.asString(QStringLiteral("NC_WEBSERVICESENHA")))) << "stored encrypted";
    // Looking encrypted is not enough: decrypting must give back exactly what was typed.
    EXPECT_EQ(Segredos::Decifrar(q.asString(QStringLiteral("NC_WEBSERVICESENHA"))), "s3nh@");

    // Open again: the password box is empty, and left empty keeps the stored one.
    f = std::make_unique<TFrm_NFSeConfiguracao>(m.dm, dm2, 0);
    auto *senha = qobject_cast<QLineEdit *>(f->controle(QStringLiteral("NC_WEBSERVICESENHA")));
    EXPECT_TRUE(senha->text().isEmpty());
    EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
    // With nothing changed there is nothing to store, so "Gravar" stays disabled until the edit of
    // the trade name below.
    EXPECT_FALSE(f->BtnGravar->isEnabled());
    digitar(f->controle(QStringLiteral("NC_FANTASIA")), QStringLiteral("Teste"));
    EXPECT_TRUE(f->BtnGravar->isEnabled());
    clicar(f->BtnGravar);
    EXPECT_EQ(ler("select NC_FANTASIA from NFSECONFIGURACAO").toString(), "Teste");
    // The blank password box went through a save of another field, and the stored password must
    // survive that.
    EXPECT_EQ(Segredos::Decifrar(ler("select NC_WEBSERVICESENHA from NFSECONFIGURACAO").toString()), "s3nh@");

    // Cancelling drops what was typed.
    f = std::make_unique<TFrm_NFSeConfiguracao>(m.dm, dm2, 0);
    digitar(f->controle(QStringLiteral("NC_FANTASIA")), QStringLiteral("Outra"));
    clicar(f->BtnCancelar);
    EXPECT_EQ(ler("select NC_FANTASIA from NFSECONFIGURACAO").toString(), "Teste");
    // The one dialog so far is the refusal of the batch size. The two good saves and the cancel
    // added none, so cancelling asks no confirmation here.
    EXPECT_TRUE(dialogos.pedidos().size() == 1);

    // A schema folder where no file declares the messages sent is named, and not stored.
    QTemporaryDir esquemas;
    // The new window is constructed before the assignment destroys the cancelled one, so for a
    // moment both exist over the same data module.
    f = std::make_unique<TFrm_NFSeConfiguracao>(m.dm, dm2, 0);
    f->show();
    // The temporary folder exists but is empty, which separates a folder without the needed schema
    // from a path that does not exist.
    digitar(f->controle(QStringLiteral("NC_SCHEMAS")), esquemas.path());
    dialogos.responder(Dialogos::Ok);
    clicar(f->BtnGravar);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("A pasta de schemas \"%1\" não tem o schema das mensagens de envio.").arg(esquemas.path()));
    EXPECT_EQ(f->PageControl1->tabText(f->PageControl1->currentIndex()), "Geral");
    EXPECT_TRUE(f->isVisible());
    clicar(f->BtnCancelar);
    // `coalesce` turns a null into an empty string, so the check accepts either form of "no folder
    // stored".
    EXPECT_TRUE(ler("select coalesce(NC_SCHEMAS, '') from NFSECONFIGURACAO").toString().isEmpty());
}

// Works on agency 3 with one window open throughout. Most checks read the data set behind the
// window before anything is saved; the main row is written by the click on "Gravar" at the very
// end, while the advanced row is stored by its own form midway.
TEST_F(ConfiguracaoNFSeTeste, AgencyPicksTaxCodesPerKindAndKeepsItsAdvancedDefaults)
{
    // Prepares the data the window looks up, plus a trigger that rejects an advanced row whose
    // note is "RECUSAR". That gives the test a failure raised by the database itself, on demand,
    // which a later attempt with another note does not meet.
    for (const char *sql : {
             "insert into AGENCIA (AC_CODIGO, AC_NOME) values (3, 'Centro')",
             "insert into IBPT (IB_ID, IB_CNAE, IB_CODIGO, IB_DESCRICAO, IB_ALIQUOTA_FEDERAL, IB_ALIQUOTA_MUNICIPAL) "
             "values (1, '6821-8/01', '10.05', 'Corretagem', 13.45, 2)",
             "insert into IBPT (IB_ID, IB_CNAE, IB_CODIGO, IB_DESCRICAO, IB_ALIQUOTA_FEDERAL, IB_ALIQUOTA_MUNICIPAL) "
             "values (2, '6822-6/00', '17.12', 'Administração', 16.33, 5)",
             "insert into CIDADE_IBGE (CIDADE, UF, MUNICIPIO) values ('Americana', 'SP', '3501608')",
             "create exception E_RECUSA 'recusada'",
             "create trigger T_RECUSA for NFSECONFIGURACAO_AVANCADA before insert or update as begin "
             "if (new.NCA_OBS = 'RECUSAR') then exception E_RECUSA; end",
         })
        m.executar(QString::fromUtf8(sql));
    TFrm_NFSeConfiguracao f(m.dm, dm2, 3);
    f.show();
    EXPECT_EQ(f.LblAgencia->text(), QString::fromUtf8("Agência:"));
    EXPECT_EQ(f.LblNomeAgencia->text(), "Centro");

    // The sale kind's picker writes only the sale columns, the CNAE as digits.
    {
        // The wait is set up before the click because the click does not return until the modal
        // picker closes; the callback acts while it is open. `executou()` is checked afterwards,
        // or a picker that never opened would silently skip the steps inside.
        EsperaModal<TFrm_IBPT> escolha([](TFrm_IBPT &p) {
            capturar(p, "nfse_ibpt");
            // One step down goes from the first row, 6821-8/01, to the second, 6822-6/00, so the
            // values checked below cannot come from a picker that just returns its first row.
            QTest::keyClick(p.DBGrid1, Qt::Key_Down);
            QTest::mouseClick(p.BtnSelecionar, Qt::LeftButton);
        });
        clicar(f.botao(QStringLiteral("BtnIBPT_NC_IBPT_ALIQUOTA_FEDERAL_VEN")));
        EXPECT_TRUE(escolha.executou());
    }
    // A reference to the data set the window edits, so the checks see values not yet saved.
    ds::DataSet &nc = ModuloNFSe(m.dm).cds_NFSeConfiguracao;
    // "6822-6/00" loses its hyphen and slash and becomes "6822600". The service item keeps its
    // dot, because there it is part of the code.
    EXPECT_EQ(nc.field(QStringLiteral("NC_CNAE_VENDA")).asString(), "6822600");
    EXPECT_EQ(nc.field(QStringLiteral("NC_ITEMLISTASERVICO_VENDA")).asString(), "17.12");
    EXPECT_EQ(nc.field(QStringLiteral("NC_IBPT_ALIQUOTA_FEDERAL_VEN")).asCurrency(), *Currency::parseBr(QStringLiteral("16,33")));
    EXPECT_EQ(nc.field(QStringLiteral("NC_IBPT_ALIQUOTA_MUNICIPAL_VEN")).asCurrency(), Currency::fromInt(5));
    // The column without the sale suffix must stay null: a choice made for one kind must not leak
    // into another.
    EXPECT_TRUE(nc.field(QStringLiteral("NC_CNAE")).isNull());
    // The picker's table is closed again once the choice has been made.
    EXPECT_FALSE(ModuloNFSe(m.dm).cds_IBPT.isActive());
    {
        EsperaModal<TFrm_IBPT> fecha([](TFrm_IBPT &p) { QTest::mouseClick(p.BtnFechar, Qt::LeftButton); });
        // Closing the picker without selecting must leave the field null, not fill it with the row
        // the cursor was on.
        clicar(f.botao(QStringLiteral("BtnIBPT_NC_CNAE")));
        EXPECT_TRUE(fecha.executou());
    }
    EXPECT_TRUE(nc.field(QStringLiteral("NC_CNAE")).isNull());

    // Availability names the city of the code and the provider.
    dialogos.responder(Dialogos::Ok, QStringLiteral("3501608"));
    dialogos.responder(Dialogos::Ok);
    // Two dialogs follow this click: the first takes the city code as typed text, the second shows
    // the result. Their answers are queued beforehand in that order.
    clicar(f.botao(QStringLiteral("BtnVerificarDisponibilidade")));
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.pedidos()[0].texto, QStringLiteral("Informe o código IBGE da cidade com 7 digitos:"));
    // Only the end of the message is compared. "Americana" comes from the CIDADE_IBGE row inserted
    // above, found by the code typed; no provider is set, so the text says where to enter one.
    EXPECT_TRUE(dialogos.ultimo().texto.endsWith(
        QString::fromUtf8("\rCidade: Americana\rProvedor: Provedor Não Definido\rInforme-o em Configurar NFS-e, aba WebService.")))
        << dialogos.ultimo().texto.toStdString();

    // Pickers of files and folders.
    f.EscolherArquivo = [](const QString &titulo, const QString &, const QString &filtro) {
        EXPECT_TRUE(filtro.startsWith(QStringLiteral("Arquivos BMP")) || filtro.startsWith(QStringLiteral("Certificados")));
        return QStringLiteral("/tmp/") + titulo + QStringLiteral(".bmp");
    };
    // The folder holds the schema of the messages sent, as "Gravar" asks of a schema folder.
    QTemporaryDir pasta;
    QFile xsd(pasta.filePath(QStringLiteral("nfse.xsd")));
    ASSERT_TRUE(xsd.open(QIODevice::WriteOnly));
    // One declared element, `EnviarLoteRpsEnvio`, is enough for the folder to be accepted when the
    // window is saved at the end of the test; an empty folder is refused.
    xsd.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://www.abrasf.org.br/nfse.xsd\">"
              "<xs:element name=\"EnviarLoteRpsEnvio\"/></xs:schema>");
    // Closing flushes the file, so the check made on saving reads it complete.
    xsd.close();
    f.EscolherPasta = [&pasta](const QString &) { return pasta.path(); };
    for (const char *b : {"BtnLogoPrefeitura", "BtnLogoEmpresa", "BtnSchemas", "BtnPastaArquivos", "BtnCertificadoCaminho"})
        clicar(f.botao(QString::fromLatin1(b)));
    EXPECT_EQ(nc.field(QStringLiteral("NC_LOGOPREFEITURA")).asString(), "/tmp/Selecione a Logomarca.bmp");
    EXPECT_EQ(nc.field(QStringLiteral("NC_LOGOEMPRESA")).asString(), "/tmp/Selecione o Logo.bmp");
    EXPECT_EQ(nc.field(QStringLiteral("NC_SCHEMAS")).asString(), pasta.path());
    EXPECT_EQ(nc.field(QStringLiteral("NC_PASTAARQUIVOS")).asString(), pasta.path());
    EXPECT_EQ(nc.field(QStringLiteral("NC_CERTIFICADOCAMINHO")).asString(), "/tmp/Selecione o Certificado.bmp");

    // "Ler Certificado": a wrong password is named and fills nothing; the right one fills the serial.
    const CertificadosTeste &certificados = CertificadosTeste::Da();
    // Replaces the made-up path left by the file picker with a real test certificate, so from here
    // the password alone decides the outcome.
    nc.field(QStringLiteral("NC_CERTIFICADOCAMINHO")).setValue(certificados.cliente);
    auto *senha = qobject_cast<QLineEdit *>(f.controle(QStringLiteral("NC_CERTIFICADOSENHA")));
    QTest::keyClicks(senha, QStringLiteral("errada"));
    dialogos.responder(Dialogos::Ok);
    clicar(f.botao(QStringLiteral("BtnLerCertificado")));
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("A senha do certificado digital não confere.")));
    // The message shown must not repeat the password that was typed.
    EXPECT_FALSE(dialogos.ultimo().texto.contains(QStringLiteral("errada")));
    EXPECT_TRUE(nc.field(QStringLiteral("NC_CERTIFICADONUMEROSERIE")).asString().isEmpty());
    // Unlike `digitar`, `keyClicks` alone adds to the text already there, so the wrong password
    // has to be cleared first.
    senha->clear();
    QTest::keyClicks(senha, certificados.senha);
    // The dialog count is taken just before the second reading, so equality afterwards means the
    // right password raised no message.
    const qsizetype antes = dialogos.pedidos().size();
    clicar(f.botao(QStringLiteral("BtnLerCertificado")));
    EXPECT_EQ(dialogos.pedidos().size(), antes);
    EXPECT_FALSE(nc.field(QStringLiteral("NC_CERTIFICADONUMEROSERIE")).asString().isEmpty());
    EXPECT_TRUE(f.findChild<QLabel *>(QStringLiteral("LblCertificado"))->text().startsWith(
        QStringLiteral("Titular: IMOBILIARIA TESTE LTDA:12345678000195\nVálido de ")));
    if (auto *abas = f.findChild<QTabWidget *>())
        for (int i = 0; i < abas->count(); ++i)
            if (abas->tabText(i) == QStringLiteral("Certificado"))
                abas->setCurrentIndex(i);
    capturar(f, "nfse_configuracao_certificado");

    // "Informar" follows its check box; its row is the agency's.
    QPushButton *informar = f.botao(QStringLiteral("BtnInformarL"));
    EXPECT_FALSE(informar->isEnabled());
    clicar(f.controle(QStringLiteral("NC_LOCACAOAVANCADA")));
    EXPECT_TRUE(informar->isEnabled());
    {
        // Saves twice from the same open form: the first attempt is rejected by the trigger, the
        // second succeeds with just the note changed. The rate of 0,65 is not typed again, so
        // finding it in the stored row proves the refused form kept it.
        EsperaModal<TFrm_NFSeConfiguracaoAvancada> avancada([this](TFrm_NFSeConfiguracaoAvancada &a) {
            EXPECT_EQ(a.LblTipo->text(), QString::fromUtf8("Locação"));
            capturar(a, "nfse_avancada");
            digitar(a.controle(QStringLiteral("NCA_PIS")), QStringLiteral("0,65"));
            digitar(a.controle(QStringLiteral("NCA_OBS")), QStringLiteral("RECUSAR"));
            dialogos.aceitarTodos();
            QTest::mouseClick(a.BtnGravar, Qt::LeftButton);
            // Refused: the reason shown, the form and what was typed kept.
            EXPECT_TRUE(a.isVisible());
            dialogos.aceitarTodos(false);
            // Drops the dialogs recorded for the refusal, so the success message checked after the
            // form closes cannot be confused with them.
            dialogos.limpar();
            digitar(a.controle(QStringLiteral("NCA_OBS")), QStringLiteral("Padrao"));
            dialogos.responder(Dialogos::Ok);
            QTest::mouseClick(a.BtnGravar, Qt::LeftButton);
        });
        clicar(informar);
        EXPECT_TRUE(avancada.executou());
    }
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Configurações Salvas com Sucesso!"));
    // The pieces join as agency 3, relation L, then the rate and the note. The rate typed with a
    // comma, "0,65", reads back as 0.65. The window behind has not been saved yet, so the form
    // stores its row on its own.
    EXPECT_EQ(ler("select NCA_AGENCIA || NCA_RELACAO || ':' || NCA_PIS || ':' || NCA_OBS from NFSECONFIGURACAO_AVANCADA").toString(),
              QStringLiteral("3L:0.65:Padrao"));
    EXPECT_EQ(dm2.cds_nfseconfiguracoesavancadas->recordCount(), 1);
    clicar(f.controle(QStringLiteral("NC_LOCACAOAVANCADA")));
    // Clearing the box disables the button but does not delete the stored row, as the count after
    // the next answer shows.
    EXPECT_FALSE(informar->isEnabled());

    // Answering no must keep the row and answering yes must delete it; the same menu action is
    // triggered both times, so the answer is the only difference.
    dialogos.responder(Dialogos::Nao);
    f.PopupAvancadas->actions().first()->trigger();
    EXPECT_EQ(ler("select count(*) from NFSECONFIGURACAO_AVANCADA").toInt(), 1);
    dialogos.responder(Dialogos::Sim);
    f.PopupAvancadas->actions().first()->trigger();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente excluir a configuração selecionada?"));
    EXPECT_EQ(ler("select count(*) from NFSECONFIGURACAO_AVANCADA").toInt(), 0);

    clicar(f.BtnGravar);
    // The flag was ticked and then cleared before saving, so "N" is stored, next to the sale CNAE
    // chosen with the picker much earlier.
    EXPECT_EQ(ler("select NC_AGENCIA || ':' || NC_CNAE_VENDA || ':' || NC_LOCACAOAVANCADA from NFSECONFIGURACAO").toString(), "3:6822600:N");
}

// Reaches the window through the function that registration hands out, instead of constructing it,
// and shows that the single issuer uses 0 in the main table but 999 in the advanced one.
TEST_F(ConfiguracaoNFSeTeste, SingleIssuersAdvancedRowStandsUnder999AndTheConfigurationButtonOpensTheWindow)
{
    const RotinasNFSePreservadas rotinas;
    std::function<void(QWidget *, int)> configurar;
    RegistroJanelas registro;
    // `configurar` goes in empty and is filled by the registration. The lambda hands over pointers
    // to the fixture's modules, which outlive the calls made here.
    RegistrarJanelasNFSe(registro, [this] { return ModulosNFSe{&m.dm, &dm2}; }, configurar);
    // Calling an empty `std::function` would throw, so the test stops here if none was set.
    ASSERT_TRUE(configurar);
    // Two modal windows are nested. This callback runs while `configurar` is blocked further down,
    // and it sets up a second wait before the click that opens the inner form.
    EsperaModal<TFrm_NFSeConfiguracao> janela([this](TFrm_NFSeConfiguracao &f) {
        clicar(f.controle(QStringLiteral("NC_CNPJAVANCADA")));
        EsperaModal<TFrm_NFSeConfiguracaoAvancada> avancada([this, &f](TFrm_NFSeConfiguracaoAvancada &a) {
            EXPECT_EQ(a.LblTipo->text(), QString::fromUtf8("Jurídica para Jurídica"));
            EXPECT_EQ(TitulosCrus(*f.DBGridAvancadas), QStringList{}) << "the list behind the form";
            digitar(a.controle(QStringLiteral("NCA_IR")), QStringLiteral("1,5"));
            dialogos.responder(Dialogos::Ok);
            QTest::mouseClick(a.BtnGravar, Qt::LeftButton);
        });
        QTest::mouseClick(f.botao(QStringLiteral("BtnInformarJ")), Qt::LeftButton);
        EXPECT_TRUE(avancada.executou());
        // The list shows "00" for the single issuer, although the stored agency number is 999, as
        // the query at the end confirms.
        EXPECT_EQ(f.DBGridAvancadas->model()->index(0, 0).data().toString(), "00");
        EXPECT_EQ(TitulosVisiveis(*f.DBGridAvancadas),
                  QStringList({"Agência", "Relação", "PIS", "INSS", "CSLL", "COFINS", "IR", "DEDUCOES"}));
        QTest::mouseClick(f.BtnGravar, Qt::LeftButton);
    });
    // Blocks until the callback's click on "Gravar" closes the window, so the queries that follow
    // see the finished save.
    configurar(nullptr, 0);
    EXPECT_TRUE(janela.executou());
    // Reads as agency 999, relation "J" and a CPF/CNPJ kind of "J", run together; trimming removes
    // padding from the last column. The next query finds the main row under 0 with its flag set to
    // "S".
    EXPECT_EQ(ler("select NCA_AGENCIA || NCA_RELACAO || trim(NCA_CPFCNPJ) from NFSECONFIGURACAO_AVANCADA").toString(), "999JJ");
    EXPECT_EQ(ler("select NC_AGENCIA || NC_CNPJAVANCADA from NFSECONFIGURACAO").toString(), "0S");
}

// Goes from typed provider settings to the stored row and back into a reopened window, then checks
// the priority between the agency's own settings and the municipalities file.
TEST_F(ConfiguracaoNFSeTeste, WebServiceTabSetsTheProviderFlagsAndAddressesTheActionsUse)
{
    m.executar(QStringLiteral("insert into AGENCIA (AC_CODIGO, AC_NOME) values (3, 'Centro')"));
    m.executar(QStringLiteral("insert into CIDADE_IBGE (CIDADE, UF, MUNICIPIO) values ('Americana', 'SP', '3501608')"));
    // Belongs to the data module, not to a window, so the reference stays good after the first
    // window is destroyed at the end of its block.
    ds::DataSet &nc = ModuloNFSe(m.dm).cds_NFSeConfiguracao;
    {
        TFrm_NFSeConfiguracao f(m.dm, dm2, 3);
        f.show();
        escolherCidade(f, QStringLiteral("Americana/3501608/SP"));
        digitar(f.controle(QStringLiteral("NC_PROVEDOR")), QStringLiteral("ABRASF"));
        // The label names the provider together with where it came from; the same label shows a
        // different source once the file exists.
        EXPECT_EQ(f.LblProvedor->text(), QString::fromUtf8("ABRASF (configuração da agência)"));

        // Each address that is no https URL, or that carries a user, is refused naming its box; nothing is stored.
        struct Caso
        {
            const char *endereco;
            const char *mensagem;
        } recusados[] = {
            {"http://exemplo.gov.br/nfse", "O \"Endereço de Homologação\" deve usar https:// (http:// somente para 127.0.0.1, ::1 ou localhost)."},
            {"https://u:s@exemplo.gov.br/nfse", "O \"Endereço de Homologação\" não pode conter usuário ou senha."},
            {"exemplo.gov.br", "O \"Endereço de Homologação\" não é um endereço de web service (ex.: https://nfse.prefeitura.gov.br/servico)."},
        };
        // The three cases are plain http to a public host, credentials inside the address, and a
        // text with no scheme. All run in the same window, so a refusal must also leave it usable
        // for the next attempt.
        for (const Caso &c : recusados) {
            SCOPED_TRACE(c.endereco);
            digitar(f.controle(QStringLiteral("NC_ENDERECOHOMOLOGACAO")), QString::fromLatin1(c.endereco));
            dialogos.responder(Dialogos::Ok);
            clicar(f.BtnGravar);
            EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(f.PageControl1->tabText(f.PageControl1->currentIndex()), "WebService");
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(ler("select count(*) from NFSECONFIGURACAO").toInt(), 0);
        }
        // Plain http passes here because the host is the loopback address, the exception spelled
        // out in the first refusal message.
        digitar(f.controle(QStringLiteral("NC_ENDERECOHOMOLOGACAO")), QStringLiteral("http://127.0.0.1:8080/nfse"));
        digitar(f.controle(QStringLiteral("NC_ENDERECOPRODUCAO")), QStringLiteral("https://nfse.americana.sp.gov.br/ws"));
        marcar(f.controle(QStringLiteral("ChkMarca_item-sem-ponto")));
        marcar(f.controle(QStringLiteral("ChkMarca_soap12")));
        digitar(f.controle(QStringLiteral("EdtQuebraLinha")), QStringLiteral("|"));
        capturar(f, "nfse_configuracao_webservice");

        // The check names city, provider and the address of the chosen environment.
        clicar(f.controle(QStringLiteral("RBAmbienteH")));
        dialogos.responder(Dialogos::Ok, QStringLiteral("3501608"));
        dialogos.responder(Dialogos::Ok);
        clicar(f.botao(QStringLiteral("BtnVerificarDisponibilidade")));
        EXPECT_EQ(dialogos.ultimo().texto,
                  QString::fromUtf8("Cidade está habilitada para integração da NFS-e.\rEntre em contato com o suporte do Sistema Velquora e "
                                    "solicite a ativação.\rCidade: Americana\rProvedor: ABRASF (configuração da agência)\r"
                                    "Endereço: http://127.0.0.1:8080/nfse"));
        clicar(f.BtnGravar);
        EXPECT_FALSE(f.isVisible());
    }
    // The flags are stored as one list separated by semicolons, with the line break as "quebra=|".
    // That value ends in the same character this query uses as separator, hence the double "||"
    // expected before the first address.
    EXPECT_EQ(ler("select NC_PROVEDOR || '|' || NC_PARTICULARIDADES || '|' || NC_ENDERECOHOMOLOGACAO || '|' || NC_ENDERECOPRODUCAO "
                  "from NFSECONFIGURACAO where NC_AGENCIA = 3")
                  .toString(),
              "ABRASF|item-sem-ponto;soap12;quebra=||http://127.0.0.1:8080/nfse|https://nfse.americana.sp.gov.br/ws");

    // Reopened, the boxes show what was stored; the agency's file beside Velquora.ini wins, and the label says so.
    QFile arquivo(m.inst.caminho(QStringLiteral("MunicipiosNFSe.tsv")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // Fields are separated by tabs: city item, provider, an empty field, the homologation address
    // and an empty last field. It names GINFES while the row names ABRASF, so the label shows
    // which source wins. The file is closed before the second window is built.
    arquivo.write("Americana/3501608/SP\tGINFES\t\thttps://homologacao.ginfes.com.br/ws\t\n");
    arquivo.close();
    TFrm_NFSeConfiguracao f(m.dm, dm2, 3);
    f.show();
    EXPECT_TRUE(qobject_cast<QCheckBox *>(f.controle(QStringLiteral("ChkMarca_item-sem-ponto")))->isChecked());
    EXPECT_TRUE(qobject_cast<QCheckBox *>(f.controle(QStringLiteral("ChkMarca_soap12")))->isChecked());
    // A flag that was not ticked must read back unticked, or the two checks above could pass with
    // every box set.
    EXPECT_FALSE(qobject_cast<QCheckBox *>(f.controle(QStringLiteral("ChkMarca_sha256")))->isChecked());
    EXPECT_EQ(f.EdtQuebraLinha->text(), "|");
    // The file wins for the provider in use, but the boxes still show the agency's stored values,
    // and `NC_PROVEDOR` stays "ABRASF"; opening the window must not copy the file into the row.
    EXPECT_EQ(qobject_cast<QLineEdit *>(f.controle(QStringLiteral("NC_ENDERECOHOMOLOGACAO")))->text(), "http://127.0.0.1:8080/nfse");
    EXPECT_EQ(f.LblProvedor->text(), QString::fromUtf8("GINFES (arquivo MunicipiosNFSe.tsv junto ao Velquora.ini)"));
    EXPECT_EQ(nc.field(QStringLiteral("NC_PROVEDOR")).asString(), "ABRASF");
    // Clearing one flag rewrites the list without it and keeps the others, the line break
    // included. This is read from the data set, before any save.
    marcar(f.controle(QStringLiteral("ChkMarca_soap12")));
    EXPECT_EQ(nc.field(QStringLiteral("NC_PARTICULARIDADES")).asString(), "item-sem-ponto;quebra=|");
}
