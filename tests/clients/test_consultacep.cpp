// The postal-code look-up against a base the test creates and a local HTTP
// server standing for the two web services.
#include "BaseCepTeste.h"
#include "GravadorDialogos.h"
#include "ServidorHttpTeste.h"
#include "clients/UConsultaCEP.h"
#include "common/forms/AmbienteCadastros.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace consultacep_teste {

// Tests the postal-code dialog, BuscaCep by code and by address, against a local test base and a
// local HTTP server in place of the two web services. The fixture replaces the static hooks of the
// dialog and the agency settings, and puts them back when it ends. A test sets the base, the
// services and the queued answers first, because abrir() shows the dialog and that alone starts a
// search. It then compares the five address fields, the status text, the OK button and the
// recorded messages. The last test leaves the dialog out and calls the local base directly.
class ConsultaCepTest : public ::testing::Test
{
protected:
    ConsultaCepTest()
    {
        // Stands in for the connection probe: it notes each address asked about and answers with
        // `online`. It captures this and is stored in a static member, so it must not outlive the
        // fixture.
        TFrmConsultaCEP::Prova = [this](const QUrl &url) {
            provas.append(url);
            return online;
        };
        TFrmConsultaCEP::TempoLimiteWebMs = 5000;
        // Gives the agency's state as RS and, for any other column, the city as Porto Alegre. The
        // address tab takes its first values from here.
        Ambiente().Configuracao = [](const QString &coluna) {
            return coluna == QLatin1String("CF_UFIMOB") ? QStringLiteral("RS") : QStringLiteral("Porto Alegre");
        };
    }
    ~ConsultaCepTest() override
    {
        // The dialog goes first, while the hooks, the base and the server it works with still
        // exist. The QPointer is null if the test has already deleted it, and deleting null does
        // nothing.
        delete dialogo.data();
        TFrmConsultaCEP::Prova = {};
        // These are static and would carry over into the next test, so the time limit and the
        // probe are reset along with the environment.
        TFrmConsultaCEP::TempoLimiteWebMs = 10000;
        Ambiente() = {};
    }

    // The dialog shown with `cep`, after the search its showing runs.
    TFrmConsultaCEP &abrir(const QString &cep)
    {
        // An earlier dialog is not deleted here, only forgotten, so a test that calls this again
        // deletes the old one first. The code is set before show() because showing starts the
        // search with it.
        dialogo = new TFrmConsultaCEP;
        dialogo->setCEP(cep);
        dialogo->show();
        QApplication::processEvents();
        return *dialogo;
    }

    // Holds the five fields together so that one comparison checks them all. A field left over
    // from an earlier search fails the test just as a wrong one does.
    struct Resultado
    {
        QString cep, rua, bairro, cidade, uf;
        bool operator==(const Resultado &) const = default;
    };
    Resultado resultado() const
    {
        return {dialogo->CEP(), dialogo->edtLogradouro->text(), dialogo->edtBairro->text(), dialogo->edtCidade->text(),
                dialogo->EdtEstado->text()};
    }

    // Points both services at the local server. It is called before abrir() in the tests that use
    // it; without it no web service is configured and searches stay on the local base.
    void web()
    {
        base.definir(QStringLiteral("RepublicaVirtual"), servidor.endereco() + QStringLiteral("/cep"));
        base.definir(QStringLiteral("ViaCEP"), servidor.endereco() + QStringLiteral("/ws/"));
    }

    BaseCepTeste base;
    ServidorHttpTeste servidor;
    GravadorDialogos dialogos;
    QPointer<TFrmConsultaCEP> dialogo;
    bool online = false;
    QList<QUrl> provas;
};

} // namespace consultacep_teste
using namespace consultacep_teste;

// Covers codes that belong to a whole city, codes of a single street and codes absent from the
// base. An absent code is no error: the fields stay blank, OK stays off and no message appears.
TEST_F(ConsultaCepTest, SemInternetBuscaNaBaseLocal)
{
    struct Caso
    {
        const char *cep;
        const char *rua, *bairro, *cidade, *uf;
        const char *status;
        bool ok;
    };
    const Caso casos[] = {
        {"95670000", "", "", "Gramado", "RS", "Sucesso - cep único (base local)", true},
        {"90020000", "Rua dos Andradas", "Centro Histórico", "Porto Alegre", "RS", "Sucesso - cep completo (base local)", true},
        {"92310000", "Avenida Guilherme Schell", "Centro", "Canoas", "RS", "Sucesso - cep completo (base local)", true},
        {"01001000", "", "", "", "", "Aguarde, efetuando pesquisa...", false},
        {"60000000", "", "", "", "", "Aguarde, efetuando pesquisa...", false},
    };
    for (const Caso &c : casos) {
        TFrmConsultaCEP &d = abrir(QString::fromLatin1(c.cep));
        // The code typed is expected back in every case, found or not; only the other four fields
        // depend on the result.
        const Resultado esperado{QString::fromLatin1(c.cep), QString::fromUtf8(c.rua), QString::fromUtf8(c.bairro),
                                 QString::fromUtf8(c.cidade), QString::fromUtf8(c.uf)};
        EXPECT_EQ(resultado(), esperado) << c.cep;
        EXPECT_EQ(d.LblResultado->text(), QString::fromUtf8(c.status)) << c.cep;
        EXPECT_EQ(d.BtnOK->isEnabled(), c.ok) << c.cep;
        // A hit moves the focus to OK, so Enter can confirm at once; a miss leaves it on the code
        // to be corrected. The cast gives both branches one pointer type.
        EXPECT_EQ(QApplication::focusWidget(), c.ok ? static_cast<QWidget *>(d.BtnOK) : d.ECEP) << c.cep;
        delete dialogo.data();
    }
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    // Nothing configured for the web: no probe, and the dialog says so.
    EXPECT_TRUE(provas.isEmpty());
}

TEST_F(ConsultaCepTest, CepInvalidoEBaseAusente)
{
    dialogos.responder(Dialogos::Ok);
    // Four digits are too few for a code, so the search stops with a warning before looking
    // anything up.
    TFrmConsultaCEP &d = abrir(QStringLiteral("9567"));
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("CEP nulo ou inválido."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro - Aviso do Sistema"));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Aviso);
    EXPECT_FALSE(d.BtnOK->isEnabled());

    // A good search, then a missing base: the error reaches the handler and
    // OK does not stay on over the emptied fields.
    d.ECEP->clear();
    QTest::keyClicks(d.ECEP, QStringLiteral("95670000"));
    QTest::keyClick(d.ECEP, Qt::Key_Return);
    EXPECT_EQ(d.edtCidade->text(), QStringLiteral("Gramado"));
    EXPECT_TRUE(d.BtnOK->isEnabled());
    delete dialogo.data();
    base.definir(QStringLiteral("Caminho"), base.inst.caminho(QStringLiteral("NAOEXISTE.FDB")));
    dialogos.responder(Dialogos::Ok);
    TFrmConsultaCEP &ausente = abrir(QStringLiteral("95670000"));
    // The recorder was not cleared, so the two requests are the warning for "9567" and the error
    // for the missing base.
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    EXPECT_EQ(resultado(), (Resultado{QStringLiteral("95670000"), {}, {}, {}, {}}));
    EXPECT_FALSE(ausente.BtnOK->isEnabled());
    EXPECT_EQ(ausente.LblResultado->text(), QStringLiteral("Base local de CEP não disponível.")) << "the wait ends";
}

TEST_F(ConsultaCepTest, TeclasDoCep)
{
    // An empty CEP gets its message as the dialog opens.
    dialogos.responder(Dialogos::Ok);
    TFrmConsultaCEP &d = abrir(QString());
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("CEP nulo ou inválido.")});
    d.ECEP->setFocus();
    // Only the digits get through: the letters, the dot, the hyphen and the blank are dropped,
    // leaving 9567 and 0000.
    QTest::keyClicks(d.ECEP, QStringLiteral("9a5.6x7-0 000"));
    EXPECT_EQ(d.CEP(), QStringLiteral("95670000"));
    // Forgets the message from the opening, so that the empty list below speaks only for the Enter
    // key.
    dialogos.limpar();
    QTest::keyClick(d.ECEP, Qt::Key_Return);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(d.edtCidade->text(), QStringLiteral("Gramado"));
    EXPECT_TRUE(d.isVisible()) << "Enter in the CEP field searches, it does not confirm";
    // The digit filter must still let editing keys pass: one Backspace takes the code from eight
    // digits to seven.
    QTest::keyClick(d.ECEP, Qt::Key_Backspace);
    EXPECT_EQ(d.CEP(), QStringLiteral("9567000"));
}

// As the address screens reach it: the CEP in, the five texts out on OK only.
TEST_F(ConsultaCepTest, ChamadorLeOsCincoTextosNoOK)
{
    ConsultaCEP::Registrar(TFrmConsultaCEP::Consultar);
    enum class Fim { OK, Cancelar, Esc };
    for (const Fim fim : {Fim::OK, Fim::Cancelar, Fim::Esc}) {
        QPointer<TFrmConsultaCEP> vivo;
        // Consultar() blocks in a modal loop, so the timer is set beforehand and ends the dialog
        // from within, in a different way on each pass.
        QTimer::singleShot(50, [&vivo, fim] {
            auto *d = qobject_cast<TFrmConsultaCEP *>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            vivo = d;
            if (fim == Fim::Esc)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                QTest::mouseClick(fim == Fim::OK ? d->BtnOK : d->BtnCancelar, Qt::LeftButton);
        });
        // The code goes in with its hyphen and comes back as "90020000". The optional holds a
        // value only when OK closed the dialog.
        const std::optional<EnderecoCEP> e = ConsultaCEP::Consultar(nullptr, QStringLiteral("90020-000"));
        ASSERT_EQ(e.has_value(), fim == Fim::OK);
        if (e) {
            EXPECT_EQ(QStringList({e->cep, e->logradouro, e->bairro, e->cidade, e->estado}),
                      QStringList({"90020000", "Rua dos Andradas", QString::fromUtf8("Centro Histórico"), "Porto Alegre", "RS"}));
        }
        // Qt carries out a deferred delete only when an event loop gets to it. Sending those
        // events here makes the deletion happen now, so the pointer can be checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(vivo.isNull()) << "the dialog frees itself once closed";
    }
    // The registration is global, so it is emptied to keep the dialog from answering in later
    // tests.
    ConsultaCEP::Registrar({});
}

// Walks through the local address search: which fields are prefilled, which of the two lists is
// shown, and how the current row fills the result and is confirmed.
TEST_F(ConsultaCepTest, BuscaLocalPeloEndereco)
{
    TFrmConsultaCEP &d = abrir(QStringLiteral("01001000"));
    d.PageControl1->setCurrentWidget(d.TabEndereco);
    EXPECT_EQ(d.EdtEstadoEnd->text(), QStringLiteral("RS"));
    EXPECT_EQ(d.EdtCidadeEnd->text(), QStringLiteral("Porto Alegre"));
    // The agency's state comes back on every visit; a typed city stays.
    d.EdtEstadoEnd->setText(QStringLiteral("SP"));
    d.EdtCidadeEnd->setText(QStringLiteral("gram"));
    d.PageControl1->setCurrentWidget(d.TabCep);
    d.PageControl1->setCurrentWidget(d.TabEndereco);
    EXPECT_EQ(d.EdtEstadoEnd->text(), QStringLiteral("RS"));
    EXPECT_EQ(d.EdtCidadeEnd->text(), QStringLiteral("gram"));

    // Empty street: the single-CEP cities first.
    QTest::keyClick(d.EdtCidadeEnd, Qt::Key_Return);
    EXPECT_TRUE(d.gridcepunico->isVisibleTo(&d));
    EXPECT_FALSE(d.gridcep->isVisibleTo(&d));
    EXPECT_EQ(resultado(), (Resultado{"95670000", {}, {}, "Gramado", "RS"}));
    // The address search writes "sucesso" in lower case and the search by code writes "Sucesso",
    // so the exact text shows which of the two ran.
    EXPECT_EQ(d.LblResultado->text(), QString::fromUtf8("sucesso - cep único (base local)"));
    EXPECT_TRUE(d.BtnOK->isEnabled());

    // The button searches the CEP again.
    QTest::mouseClick(d.BtnPesquisar, Qt::LeftButton);
    EXPECT_EQ(d.LblResultado->text(), QString::fromUtf8("Sucesso - cep único (base local)"));

    // Accents or none: "sao jose" finds the city by its plain name.
    d.EdtCidadeEnd->setText(QStringLiteral("sao jose"));
    QTest::keyClick(d.EdtCidadeEnd, Qt::Key_Return);
    EXPECT_EQ(d.edtCidade->text(), QString::fromUtf8("São José do Sul"));

    // No single CEP: every street of the matching city.
    d.EdtCidadeEnd->setText(QStringLiteral("porto"));
    // Enter works from the street field too, and from the state field further down. "porto"
    // matches no single-code city, so the search goes on to the streets.
    QTest::keyClick(d.EdtEndereco, Qt::Key_Return);
    EXPECT_FALSE(d.gridcepunico->isVisibleTo(&d));
    EXPECT_TRUE(d.gridcep->isVisibleTo(&d));
    EXPECT_EQ(d.cds_cep.recordCount(), 2);
    EXPECT_EQ(d.edtCidade->text(), QStringLiteral("Porto Alegre"));
    EXPECT_EQ(d.LblResultado->text(), QStringLiteral("sucesso - cep completo (base local)"));
    // Moving the cursor is enough to refill the five fields; they follow the current row of the
    // list.
    d.cds_cep.last();
    EXPECT_EQ(resultado(), (Resultado{"90020020", "Avenida Borges de Medeiros", "Centro", "Porto Alegre", "RS"}));

    // Enter in the list confirms.
    QTest::keyClick(d.gridcep, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // A double click in the single-CEP list confirms as well.
    delete dialogo.data();
    TFrmConsultaCEP &outro = abrir(QStringLiteral("01001000"));
    outro.PageControl1->setCurrentWidget(outro.TabEndereco);
    outro.EdtCidadeEnd->setText(QStringLiteral("gramado"));
    QTest::keyClick(outro.EdtEstadoEnd, Qt::Key_Return);
    ASSERT_TRUE(outro.gridcepunico->isVisibleTo(&outro));
    // The signal is emitted directly, with a field of the current row, so the test does not depend
    // on where the grid draws its cells.
    emit outro.gridcepunico->cellDoubleClicked(&outro.cds_cepunico.field(QStringLiteral("NOME")));
    EXPECT_EQ(outro.result(), QDialog::Accepted);
    EXPECT_EQ(outro.edtCidade->text(), QStringLiteral("Gramado"));
}

// Covers a search that finds nothing and states that are refused. The order of the checks is shown
// by taking the base away: an error about the base would mean it had been reached too early.
TEST_F(ConsultaCepTest, BuscaLocalPeloEnderecoSemResultadoOuRecusada)
{
    web();
    TFrmConsultaCEP &d = abrir(QStringLiteral("01001000"));
    d.PageControl1->setCurrentWidget(d.TabEndereco);
    EXPECT_TRUE(d.BtnCompararCorreios->isVisibleTo(&d));
    d.EdtEndereco->setText(QStringLiteral("nenhuma"));
    QTest::keyClick(d.EdtEndereco, Qt::Key_Return);
    EXPECT_EQ(d.LblStatusEnd->text(), QStringLiteral("Status: nenhum CEP encontrado com estas caracteristicas"));
    EXPECT_FALSE(d.gridcep->isVisibleTo(&d));
    EXPECT_FALSE(d.gridcepunico->isVisibleTo(&d));
    // The button was visible before, as the web service is configured; a search without result
    // hides it together with both lists.
    EXPECT_FALSE(d.BtnCompararCorreios->isVisibleTo(&d));
    EXPECT_FALSE(d.BtnOK->isEnabled());
    // Enter in the hidden, empty list confirms nothing.
    QTest::keyClick(d.gridcep, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());

    // States that name no table of the base: refused before any SQL (the
    // base is gone, so a query would say so). The input holds two letters;
    // the engine refuses longer texts the same way (below).
    base.definir(QStringLiteral("Caminho"), base.inst.caminho(QStringLiteral("NAOEXISTE.FDB")));
    delete dialogo.data();
    // This answer is for the error raised on opening without a base. Each refusal in the loop
    // needs one of its own.
    dialogos.responder(Dialogos::Ok);
    TFrmConsultaCEP &outro = abrir(QStringLiteral("01001000"));
    const QString recusa = QStringLiteral("Voce deve informar o estado e parte do nome da cidade.");
    // One state holds a character that is not a letter, one is too short and one is empty. All get
    // the same message and send the focus back to the state.
    for (const QString &uf : {QStringLiteral("R;"), QStringLiteral("r"), QString()}) {
        dialogos.responder(Dialogos::Ok);
        outro.EdtEstadoEnd->setText(uf);
        outro.EdtCidadeEnd->setText(QStringLiteral("Porto"));
        QTest::keyClick(outro.EdtCidadeEnd, Qt::Key_Return);
        EXPECT_EQ(dialogos.ultimo().texto, recusa) << uf.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), outro.EdtEstadoEnd);
    }
    // A well-formed state reaches the base, whose absence is reported.
    dialogos.responder(Dialogos::Ok);
    outro.EdtEstadoEnd->setText(QStringLiteral("RS"));
    QTest::keyClick(outro.EdtCidadeEnd, Qt::Key_Return);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(
        QStringLiteral("Desculpe, para realizar busca pelo endereço voce deve ter a base local de CEP's instalada.\n")));

    // A state of the base's own ranges that has no row of UF is refused too.
    base.definir(QStringLiteral("Caminho"), base.caminho());
    delete dialogo.data();
    TFrmConsultaCEP &terceiro = abrir(QStringLiteral("01001000"));
    dialogos.responder(Dialogos::Ok);
    // "MG" has the right form and the base is back in place, so this refusal comes from the
    // look-up of the state and not from the check of its form.
    terceiro.EdtEstadoEnd->setText(QStringLiteral("MG"));
    terceiro.EdtCidadeEnd->setText(QStringLiteral("Belo"));
    QTest::keyClick(terceiro.EdtCidadeEnd, Qt::Key_Return);
    EXPECT_EQ(dialogos.ultimo().texto, recusa);
}

// Runs the search by code against prepared replies: 0 for not found, 1 for a full address, 2 for a
// city with a single code, then a server error and a body that is not JSON.
TEST_F(ConsultaCepTest, WebPorCep)
{
    web();
    online = true;
    struct Caso
    {
        const char *nome;
        QByteArray resposta;
        int status;
        QByteArray tipo;
        Resultado esperado;
        bool erro;
    };
    const QByteArray json = "application/json";
    // Not found empties even the code, while the two failures keep it and show a message. The
    // Latin-1 case sends the byte e3 without a charset, and it must still read as "São Bento".
    const Caso casos[] = {
        {"nenhum", R"({"resultado":"0","resultado_txt":"cep nao encontrado"})", 200, json, {}, false},
        {"completo",
         R"({"resultado":"1","uf":"RS","cidade":"Porto Alegre","bairro":"Centro Histórico","tipo_logradouro":"Rua","logradouro":"dos Andradas"})",
         200, "application/json; charset=utf-8", {"90020000", "dos Andradas", QString::fromUtf8("Centro Histórico"), "Porto Alegre", "RS"}, false},
        {"unico em Latin-1", "{\"resultado\":\"2\",\"uf\":\"SP\",\"cidade\":\"S\xe3o Bento\"}", 200, "text/html",
         {"90020000", {}, {}, QString::fromUtf8("São Bento"), "SP"}, false},
        {"HTTP 500", "falhou", 500, "text/plain", {"90020000", {}, {}, {}, {}}, true},
        {"resposta estranha", "<html>", 200, "text/html", {"90020000", {}, {}, {}, {}}, true},
    };
    for (const Caso &c : casos) {
        // The reply has to be in place before abrir(), because showing the dialog sends the
        // request.
        servidor.responder(c.resposta, c.status, c.tipo);
        dialogos.limpar();
        if (c.erro)
            dialogos.responder(Dialogos::Ok);
        TFrmConsultaCEP &d = abrir(QStringLiteral("90020000"));
        Resultado esperado = c.esperado;
        EXPECT_EQ(resultado(), esperado) << c.nome;
        // OK depends on a city having been found; the street may be missing, as in the case with a
        // single code.
        EXPECT_EQ(d.BtnOK->isEnabled(), !esperado.cidade.isEmpty()) << c.nome;
        EXPECT_EQ(dialogos.pedidos().size(), c.erro ? 1 : 0) << c.nome;
        if (!c.erro) {
            EXPECT_EQ(d.LblResultado->text(), QString::fromUtf8("Pesquisa Concluída - REPÚBLICA VIRTUAL")) << c.nome;
        }
        delete dialogo.data();
    }
    ASSERT_FALSE(servidor.requisicoes().isEmpty());
    EXPECT_EQ(servidor.requisicoes().first().metodo, QByteArray("GET"));
    // The code is sent as digits alone and the JSON format is asked for in the query.
    EXPECT_EQ(servidor.requisicoes().first().caminho, QByteArray("/cep?cep=90020000&formato=json"));
    EXPECT_EQ(provas.first().path(), QStringLiteral("/cep"));

    // Offline the same CEP comes from the local base, and the web hears nothing.
    online = false;
    // Counted before the offline search, so that an unchanged number proves no request was sent,
    // although the services are still configured.
    const auto antes = servidor.requisicoes().size();
    abrir(QStringLiteral("90020000"));
    EXPECT_EQ(dialogo->edtLogradouro->text(), QStringLiteral("Rua dos Andradas"));
    EXPECT_EQ(servidor.requisicoes().size(), antes);
}

TEST_F(ConsultaCepTest, WebSemRespostaOuDerrubada)
{
    web();
    online = true;
    // Shortened from 5000 so that the reply held back ends in a time-out soon.
    TFrmConsultaCEP::TempoLimiteWebMs = 400;
    for (const bool travar : {true, false}) {
        // The first pass gets no reply until the limit runs out, the second loses the connection.
        // Both must end in one error with OK off, but only the first has to speak of a time limit.
        travar ? servidor.travarProxima() : servidor.derrubarProxima();
        dialogos.limpar();
        dialogos.responder(Dialogos::Ok);
        TFrmConsultaCEP &d = abrir(QStringLiteral("90020000"));
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
        if (travar) {
            EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("Tempo limite"))) << dialogos.ultimo().texto.toStdString();
        }
        EXPECT_TRUE(d.edtCidade->text().isEmpty());
        EXPECT_FALSE(d.BtnOK->isEnabled());
        delete dialogo.data();
    }
}

TEST_F(ConsultaCepTest, WebPeloEndereco)
{
    web();
    // `online` stays false, so opening sends nothing to the server. The address search further
    // down is started by its button and goes out all the same.
    TFrmConsultaCEP &d = abrir(QStringLiteral("01001000"));
    d.PageControl1->setCurrentWidget(d.TabEndereco);
    // Missing inputs, in their order.
    struct Falta
    {
        const char *cidade, *rua, *uf, *mensagem;
    };
    // Each row leaves out one input and has the other two filled, so the message shows which check
    // stopped the search.
    const Falta faltas[] = {{"", "x", "RS", "Munícipio deve ser informado."},
                            {"Porto Alegre", "", "RS", "Endereço deve ser informado."},
                            {"Porto Alegre", "x", "", "UF deve ser informado."}};
    for (const Falta &f : faltas) {
        d.EdtCidadeEnd->setText(QString::fromUtf8(f.cidade));
        d.EdtEndereco->setText(QString::fromUtf8(f.rua));
        d.EdtEstadoEnd->setText(QString::fromUtf8(f.uf));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BtnCompararCorreios, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(f.mensagem));
    }
    // The inputs are checked before anything is sent, so three refusals leave no request behind.
    EXPECT_TRUE(servidor.requisicoes().isEmpty());

    d.EdtCidadeEnd->setText(QStringLiteral("Porto Alegre"));
    d.EdtEndereco->setText(QStringLiteral("Andradas"));
    d.EdtEstadoEnd->setText(QStringLiteral("RS"));
    servidor.responder(R"([{"cep":"90020-000","logradouro":"Rua dos Andradas","complemento":"até 500","bairro":"Centro","localidade":"Porto Alegre","uf":"RS"},
                           {"cep":"90020-001","logradouro":"Rua dos Andradas","complemento":"de 501 ao fim","bairro":"Centro Histórico","localidade":"Porto Alegre","uf":"RS"}])",
                       200, "application/json; charset=utf-8");
    QTest::mouseClick(d.BtnCompararCorreios, Qt::LeftButton);
    // State, city and street are parts of the path, in that order, so the blank in "Porto Alegre"
    // must travel as %20.
    EXPECT_EQ(servidor.requisicoes().last().caminho, QByteArray("/ws/RS/Porto%20Alegre/Andradas/json/"));
    EXPECT_EQ(d.cdsACBR_CEP.recordCount(), 2);
    // The grid of the local search is reused: its source now points at the web results, not at
    // cds_cep.
    EXPECT_EQ(d.gridcep->dataSource()->dataSet(), &d.cdsACBR_CEP);
    // Several: the last one, with its complement.
    EXPECT_EQ(resultado(), (Resultado{"90020001", QString::fromUtf8("Rua dos Andradas - de 501 ao fim"),
                                      QString::fromUtf8("Centro Histórico"), "Porto Alegre", "RS"}));
    EXPECT_TRUE(d.BtnOK->isEnabled());
    // A double click takes the current row without its complement, on the first tab.
    d.cdsACBR_CEP.first();
    // The first row has the complement "até 500", which must be missing from the street after the
    // double click, unlike the text filled in by the search.
    emit d.gridcep->cellDoubleClicked(&d.cdsACBR_CEP.field(QStringLiteral("CEP")));
    EXPECT_EQ(d.PageControl1->currentWidget(), d.TabCep);
    EXPECT_EQ(resultado(), (Resultado{"90020000", "Rua dos Andradas", "Centro", "Porto Alegre", "RS"}));

    // None: the fields and OK cleared, the status says the search ended.
    d.PageControl1->setCurrentWidget(d.TabEndereco);
    d.EdtEndereco->setText(QStringLiteral("Andradas"));
    // An empty array is a valid reply that found nothing, so no message is expected and even the
    // code is cleared.
    servidor.responder("[]", 200, "application/json");
    QTest::mouseClick(d.BtnCompararCorreios, Qt::LeftButton);
    EXPECT_EQ(resultado(), Resultado{});
    EXPECT_FALSE(d.BtnOK->isEnabled());
    EXPECT_EQ(d.LblResultado->text(), QString::fromUtf8("Pesquisa Concluída - REPÚBLICA VIRTUAL"));
}

// Checks which addresses count as configured. Plain http to an outside host is ignored, as if left
// blank; https is accepted, and so is http to the machine itself.
TEST_F(ConsultaCepTest, EnderecosDaWeb)
{
    struct Caso
    {
        const char *porCep, *porEndereco;
        bool porCepUsado, viaCep, naoConfigurada;
    };
    const Caso casos[] = {
        {"", "", false, false, true},
        {"http://cep.exemplo.com.br/web_cep.php", "http://viacep.exemplo.com.br/ws", false, false, true},
        {"https://cep.exemplo.com.br/web_cep.php", "", true, false, false},
        {"", "http://127.0.0.1:1/ws", false, true, false},
    };
    for (const Caso &c : casos) {
        base.definir(QStringLiteral("RepublicaVirtual"), QString::fromLatin1(c.porCep));
        base.definir(QStringLiteral("ViaCEP"), QString::fromLatin1(c.porEndereco));
        provas.clear();
        TFrmConsultaCEP &d = abrir(QStringLiteral("95670000"));
        // Only the service that searches by code is probed on opening. The probe answers false
        // here, so Gramado comes from the local base in all four cases.
        EXPECT_EQ(provas.size(), c.porCepUsado ? 1 : 0) << c.porCep;
        // isHidden() tells whether the dialog hid the widget itself. isVisible() would also be
        // false merely because its tab is not the current one.
        EXPECT_EQ(!d.BtnCompararCorreios->isHidden(), c.viaCep) << c.porEndereco;
        EXPECT_EQ(!d.LblWebNaoConfigurada->isHidden(), c.naoConfigurada) << c.porCep;
        EXPECT_EQ(d.edtCidade->text(), QStringLiteral("Gramado"));
        delete dialogo.data();
    }
}

TEST(BaseCepLocal, NomeDeEstadoRecusadoSemSql)
{
    // Must exist before Ler(), since the settings read there are expected to name this base.
    BaseCepTeste base;
    ConfiguracaoCep c = ConfiguracaoCep::Ler();
    EXPECT_EQ(c.caminho, base.caminho());
    EXPECT_EQ(c.usuario, QStringLiteral("SYSDBA"));
    EXPECT_EQ(c.senha, QStringLiteral("quillbrek"));
    EXPECT_TRUE(c.servidor.isEmpty());
    // The path leads to no file, so whatever reaches the base throws. That is how the loop below
    // tells a refusal by form from one by query.
    c.caminho = base.inst.caminho(QStringLiteral("NAOEXISTE.FDB"));
    BaseCepLocal ausente(c);
    ds::MemDataSet lista;
    BaseCepLocal::DefinirCamposEnderecos(lista);
    for (const char *uf : {"RS; x", "rs", "R", "RS\"", ""}) {
        // A badly formed state gives false here but an exception from Enderecos(), and
        // invalid_argument in particular, which sets it apart from a failure to open the base.
        EXPECT_FALSE(ausente.EstadoExiste(QString::fromLatin1(uf))) << uf;
        EXPECT_THROW(ausente.Enderecos(QString::fromLatin1(uf), QStringLiteral("Porto"), {}, lista), std::invalid_argument) << uf;
    }
    // "RS" passes the check of form and goes on to the missing base, which shows that the refusals
    // above came earlier.
    EXPECT_THROW(ausente.EstadoExiste(QStringLiteral("RS")), std::exception);
}
