/*
 * Connects the program's modules to the main window: it registers window factories and routines by
 * name, and fills the hooks through which other modules reach the data module, the reminders,
 * e-mail and the user's rights. InstalarMontagemPrincipal does the general part; its lambdas that
 * use the main window look Frm_Principal up when they run and give null, an empty value or no
 * action while it is not set. It also hands over MontarAcoes as a hook, which receives a main
 * window and sets up what depends on that one object.
 */
#include "shell/MontagemPrincipal.h"

#include "clients/JanelasClientes.h"
#include "report_generator/UGeradorRelatorios.h"
#include "bank_return/UApropriaRetorno.h"
#include "collection/JanelasCobranca.h"
#include "collection/ProcessamentoTitulos.h"
#include "collection/TitulosParcelas.h"
#include "collection/USelecionaContaBancaria.h"
#include "properties/JanelasImoveisComplementares.h"
#include "properties/reports/JanelasRelatoriosImoveis.h"
#include "contracts/ciclo/JanelasCicloLocacao.h"
#include "contracts/reajustes/JanelasReajustes.h"
#include "entries/JanelasLancamentos.h"
#include "receipts/JanelasEstornos.h"
#include "receipts/JanelasRecibos.h"
#include "receipts/USegundaViaRecibo.h"
#include "receipts/relatorios/UFiltroIPTU.h"
#include "entries/JanelasLancamentosProprietario.h"
#include "clients/UArq_Clientes.h"
#include "clients/UConsultaCEP.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/data/Cadeia.h"
#include "common/library/DireitosUsuario.h"
#include "common/data/UDM.h"
#include "common/data/UDM_2.h"
#include "common/data/UDMSearch.h"
#include "nfse/ImpressaoNFSe.h"
#include "nfse/JanelasNFSe.h"
#include "common/data/UDMReport.h"
#include "common/forms/UEditor.h"
#include "contracts/JanelasLocacoes.h"
#include "generator/GeradorLocacao.h"
#include "generator/GeradoresCadastro.h"
#include "contracts/JanelasVinculosLocacao.h"
#include "documents/JanelasDocumentos.h"
#include "generator/UDocumentos.h"
#include "entries/JanelasLancamentosGerais.h"
#include "finance/books/JanelasLivros.h"
#include "finance/centre/JanelasCentral.h"
#include "finance/receivables/JanelasContas.h"
#include "finance/receivables/UCad_Contas.h"
#include "properties/UCad_Imoveis.h"
#include "prospects/JanelasInteressados.h"
#include "prospects/JanelasReservas.h"
#include "quality/JanelasQualidade.h"
#include "sales/JanelasVendas.h"
#include "shell/AcoesPrincipal.h"
#include "common/forms/RegistroJanelas.h"
#include "shell/UAreasdeAcesso.h"
#include "shell/UCad_Basico.h"
#include "shell/UCad_Usuarios.h"
#include "shell/ULogin.h"
#include "shell/UPrincipal.h"
#include "shell/UCalendario.h"
#include "shell/UCamposObrigatorios.h"
#include "shell/UDocumentosAjuda.h"
#include "shell/ULog.h"
#include "shell/UManutencaoBaseDados.h"
#include "shell/USobre.h"
#include "shell/configuracoes/ServicosConfiguracao.h"
#include "shell/configuracoes/UConfiguracoes.h"
#include "shell/email/EmailController.h"
#include "shell/email/UEMail.h"
#include "shell/email/URelEmail.h"
#include "shell/fechamento/UFecharSistema.h"
#include "shell/lembretes/UMensagemReajuste.h"
#include "shell/mensagens/UComunicacaoInterna.h"

#include <QLabel>
#include <QPointer>
#include <QToolBar>

#include <utility>

namespace {

// The string is the key under which a factory is registered, and `dono` becomes the parent of the
// window it makes. The factories run later than this function, so those that need the data module
// test Frm_Principal at that point and return null without it; a caller has to expect that null.
void RegistrarJanelasShell(RegistroJanelas &registro)
{
    registro.RegistrarJanela(QStringLiteral("TFrmSobre"), [](QWidget *dono) { return new TFrmSobre(dono); });
    // This window works on the users data set alone, so it is given that set and not the whole
    // module.
    registro.RegistrarJanela(QStringLiteral("TFrm_AreasdeAcesso"), [](QWidget *dono) -> QWidget * {
        return Frm_Principal ? new TFrm_AreasdeAcesso(Frm_Principal->DM().cds_usuarios, dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_LOG"), [](QWidget *dono) -> QWidget * {
        return Frm_Principal ? new TFrm_LOG(Frm_Principal->DM(), dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_ManutencaoBaseDados"), [](QWidget *dono) -> QWidget * {
        return Frm_Principal ? new TFrm_ManutencaoBaseDados(Frm_Principal->DM(), dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrmConfiguracoes"), [](QWidget *dono) -> QWidget * {
        return Frm_Principal ? new TFrmConfiguracoes(Frm_Principal->DM(), dono) : nullptr;
    });
    // The remittance screen's "Atualizar Configurações Bancárias".
    registro.RegistrarJanela(QStringLiteral("AtualizarConfiguracoesBancarias"), [](QWidget *dono) -> QWidget * {
        // Makes the same kind of window as the TFrmConfiguracoes key. The second key exists so
        // that this way in can call DestacarNossoNumero before the window is handed back.
        if (!Frm_Principal)
            return nullptr;
        auto *configuracoes = new TFrmConfiguracoes(Frm_Principal->DM(), dono);
        configuracoes->DestacarNossoNumero();
        return configuracoes;
    });
    // Needs just the database connection, which still comes from the main window's data module,
    // hence the same test.
    registro.RegistrarJanela(QStringLiteral("TFrm_CamposObrigatorios"), [](QWidget *dono) -> QWidget * {
        return Frm_Principal ? new TFrm_CamposObrigatorios(Frm_Principal->DM().SQLConnect(), dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Imoveis"), [](QWidget *dono) -> QWidget * {
        return Frm_Principal ? new TFrm_Cad_Imoveis(dono, Frm_Principal->DM()) : nullptr;
    });
    // This window and the next two are built without the data module, so they can be made even
    // when there is no main window.
    registro.RegistrarJanela(QStringLiteral("TFrm_DocumentosAjuda"), [](QWidget *dono) { return new TFrm_DocumentosAjuda(dono); });
    registro.RegistrarJanela(QStringLiteral("TFrmCalendario"), [](QWidget *dono) { return new TFrmCalendario(dono); });
    registro.RegistrarJanela(QStringLiteral("TFrmConsultaCEP"), [](QWidget *dono) { return new TFrmConsultaCEP(dono); });
    registro.RegistrarJanela(QStringLiteral("TFrm_Arq_Clientes"), [](QWidget *dono) -> QWidget * {
        return Frm_Principal ? new TFrm_Arq_Clientes(Frm_Principal->DM(), dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_EMail"), [](QWidget *dono) -> QWidget * {
        return Frm_Principal ? new TFrm_EMail(Frm_Principal->DM(), dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TfrmRelEmail"), [](QWidget *dono) -> QWidget * {
        return Frm_Principal ? new TfrmRelEmail(Frm_Principal->DM(), dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_ComunicacaoInterna"), [](QWidget *dono) -> QWidget * {
        // Two conditions here: the window needs the data module and also the code of the logged-in
        // user, which is out of reach while the CampoUsuarioLogado hook is not set.
        if (!Frm_Principal || !Ganchos().CampoUsuarioLogado)
            return nullptr;
        // The code is read when the window is made, so it belongs to the user logged in at that
        // moment. Text that is not a number becomes 0.
        return new TFrm_ComunicacaoInterna(Frm_Principal->DM(), Ganchos().CampoUsuarioLogado(QStringLiteral("US_CODIGO")).toInt(),
                                           dono);
    });
    // A routine acts on the window it is given and makes none for the registry to show. The cast
    // means that any QMainWindow other than a TFrm_Principal is ignored. AbrirLembretes is also
    // installed as the MostrarLembretes hook, so both ways lead to the same function.
    registro.RegistrarRotina(QStringLiteral("BtnLembretes"), [](QMainWindow &janela) {
        if (auto *principal = qobject_cast<TFrm_Principal *>(&janela))
            AbrirLembretes(*principal);
    });
    registro.RegistrarRotina(QStringLiteral("Nova1"), [](QMainWindow &janela) {
        if (auto *principal = qobject_cast<TFrm_Principal *>(&janela))
            principal->Nova1Click();
    });
    registro.RegistrarRotina(QStringLiteral("LimparImagem2"), [](QMainWindow &janela) {
        if (auto *principal = qobject_cast<TFrm_Principal *>(&janela))
            principal->LimparImagem2Click();
    });
}

// Uses the `principal` it receives and never Frm_Principal, so it does not depend on that global
// being set yet. It is called through the Ganchos().MontarAcoes hook.
void MontarAcoes(TFrm_Principal &principal)
{
    // This registration takes the data module itself and not a lambda that finds it, so it has to
    // wait until a main window exists.
    RegistrarJanelasLancamentosGerais(RegistroJanelas::Principal(), principal.DM());
    auto *acoes = new AcoesPrincipal(&principal, principal.MdiArea, principal.CadastroModal);
    // The Ambiente() hooks may be called after the window or its module is gone. They hold
    // QPointers, which turn null when the object is destroyed, and then answer with false, 0 or an
    // empty string.
    const QPointer<TDM> modulo(&principal.DM());
    Ambiente().CadastrosEmBranco = [modulo] { return modulo && modulo->CadastrosEmBranco(); };
    Ambiente().AlturaBarrasPrincipal = [janela = QPointer<TFrm_Principal>(&principal)] {
        return janela ? janela->ToolBar1->height() + janela->pnAtalhosSuperior->height() : 0;
    };
    // Finds the data set by its object name among the module's children, so `dataSet` has to match
    // that name exactly. An unknown name, a closed set and an empty one all give an empty string;
    // the field is read only when the set is open and has rows.
    Ambiente().ValorCampo = [modulo](const QString &dataSet, const QString &campo) {
        const Cadeia *cadeia = modulo ? modulo->findChild<Cadeia *>(dataSet) : nullptr;
        return cadeia && cadeia->isActive() && !cadeia->isEmpty() ? cadeia->field(campo).asString() : QString();
    };
    Ambiente().NomeImoveis = [janela = QPointer<TFrm_Principal>(&principal)] { return janela ? janela->NomeImoveis : QString(); };
    // Reads the field again on each call and keeps no copy, so callers see the data set's current
    // value.
    Ambiente().Configuracao = [modulo](const QString &coluna) {
        return modulo ? modulo->cds_configuracoes.field(coluna).asString() : QString();
    };
    // One callback both shows and hides the panel: empty text closes it, and any other text
    // replaces the message and opens it.
    acoes->DefinirPainelBusca([&principal](const QString &texto) {
        if (texto.isEmpty()) {
            principal.pnBuscandoRegistros->hide();
            return;
        }
        // The message goes in before the panel is centred, and raise() puts it above its sibling
        // widgets, which could otherwise cover it.
        principal.pnBuscandoRegistrosInterior->setText(texto);
        principal.CentralizarPainelBusca();
        principal.pnBuscandoRegistros->show();
        principal.pnBuscandoRegistros->raise();
    });
}

} // namespace

// Registers the factories first and then fills the hooks. Where a call passes a lambda for the
// data module, the module is fetched each time the lambda runs; passing the pointer itself would
// fix the value it had during this call.
void InstalarMontagemPrincipal()
{
    RegistrarJanelasShell(RegistroJanelas::Principal());
    RegistrarJanelasGeradorRelatorios(RegistroJanelas::Principal());
    RegistrarCadastrosBasicos(RegistroJanelas::Principal());
    RegistrarCadastroUsuarios(RegistroJanelas::Principal());
    // The struct is filled each time the lambda runs, so DM_2 and DMReport are also read at that
    // moment. Its first member is null while there is no main window.
    RegistrarJanelasClientes(RegistroJanelas::Principal(), [] {
        return ModulosClientes{Frm_Principal ? &Frm_Principal->DM() : nullptr, DM_2, DMReport};
    });
    RegistrarJanelasLocacoes(RegistroJanelas::Principal(), [] {
        return ModulosLocacoes{Frm_Principal ? &Frm_Principal->DM() : nullptr, DM_2, DMReport};
    });
    RegistrarJanelasCicloLocacao(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    RegistrarJanelasReajustes(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    RegistrarJanelasDocumentos(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    RegistrarGeradoresLocacao();
    RegistrarGeradoresCadastro();
    RegistrarJanelasGerador(RegistroJanelas::Principal(), [] {
        return ModulosGerador{Frm_Principal ? &Frm_Principal->DM() : nullptr, DMReport, DMSearch};
    });
    RegistrarJanelasCobranca(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    // This one hands out a connection by value and not a pointer, so the answer without a main
    // window is a default QSqlDatabase, which is not valid.
    RegistrarJanelasRetorno([] { return Frm_Principal ? Frm_Principal->DM().SQLConnect() : QSqlDatabase(); });
    RegistrarJanelasVinculosLocacao(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    RegistrarJanelasImoveisComplementares(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    RegistrarJanelasRelatoriosImoveis(
        RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; }, [] { return DMReport; });
    RegistrarJanelasLancamentos(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    // The last lambda runs the adjustment message as a modal dialogue over the given rows and
    // answers true unless it was rejected. Without a main window the && stops before the dialogue
    // is built, and the answer is false.
    RegistrarJanelasRecibos(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; }, [](QWidget *dono, ds::DataSet &reajustes) { return Frm_Principal && TFrm_MensagemReajuste(Frm_Principal->DM(), QStringLiteral("RECIBOS"), &reajustes, dono).exec() != QDialog::Rejected; });
    RegistrarJanelasLancamentosProprietario(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    RegistrarJanelasEstornos(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    RegistrarJanelasSegundaVia(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    RegistrarRelatorioIPTU(RegistroJanelas::Principal(), [] { return DMReport; });
    RegistrarJanelasLivros(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    RegistrarJanelasCentral(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    RegistrarJanelasContas(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    // The modules are looked up each time the lambda runs, whereas Servicos().ConfigurarNFSe is
    // evaluated once, during this call.
    RegistrarJanelasNFSe(
        RegistroJanelas::Principal(), [] { return ModulosNFSe{Frm_Principal ? &Frm_Principal->DM() : nullptr, DM_2, DMSearch}; },
        Servicos().ConfigurarNFSe);
    RegistrarJanelasVendas(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    RegistrarJanelasInteressados(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    RegistrarJanelasReservas(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    RegistrarJanelasQualidade(RegistroJanelas::Principal(), [] { return Frm_Principal ? &Frm_Principal->DM() : nullptr; });
    // The prospect the reminders asked for, taken once by the registry.
    GanchosDeInteressados().tomarCodigoPendente = [] {
        if (!Frm_Principal)
            return QString();
        // Returns the code and leaves an empty string in its place in one step, so a second
        // request finds nothing pending and does not open the same prospect again.
        return std::exchange(Frm_Principal->InteressadoAbrir, QString());
    };
    // Copies the state reported by the accounts form into the main window's field of the same
    // name.
    TFrm_Cad_Contas::PendenciaAberta() = [](bool aberta) {
        if (Frm_Principal)
            Frm_Principal->PendenciaAberta = aberta;
    };
    // First link of a chain: the accounts form opens the bank account dialogue on its instalments,
    // and that dialogue has its own two callbacks, set below, for making the titles and sending
    // the e-mails. `parcelas` is passed by reference throughout, so each step works on the same
    // data set.
    TFrm_Cad_Contas::SelecionarContaBancaria() = [](QWidget *dono, Cadeia &parcelas) {
        if (!Frm_Principal)
            return;
        // The dialogue lives on the stack and is modal, so it is destroyed as soon as exec()
        // returns; its result is not passed on.
        TFrm_SelecionaContaBancaria dialogo(dono, Frm_Principal->DM().SQLConnect(), parcelas);
        dialogo.exec();
    };
    // The connection is taken from the main window when the titles are asked for; without one,
    // nothing is made and the caller is not told.
    TFrm_SelecionaContaBancaria::GerarTitulos() = [](QWidget *dono, const ContaTitulos &conta, Cadeia &parcelas) {
        if (Frm_Principal)
            GerarTitulosMarcados(dono, Frm_Principal->DM().SQLConnect(), conta, parcelas);
    };
    TFrm_SelecionaContaBancaria::EnviarEmail() = [](QWidget *dono, Cadeia &parcelas) {
        if (Frm_Principal)
            EnviarEmailMarcadas(dono, Frm_Principal->DM().SQLConnect(), parcelas);
    };
    // Passes the message on unchanged to EnviarEmailServico and returns its result; `motivo` is
    // the caller's pointer.
    ServicoEmailProgramaNFSe() = [](const QString &para, const QString &assunto, const QString &texto, const QStringList &anexos,
                                    QString *motivo) { return EnviarEmailServico(para, assunto, texto, anexos, motivo); };
    // MontarAcoes sits in an unnamed namespace, so other source files can reach it only through
    // this hook.
    Ganchos().MontarAcoes = MontarAcoes;
    ConsultaCEP::Registrar(TFrmConsultaCEP::Consultar);
    // The help window needs no data module, so there is no test for a main window here. It is
    // modal and gone when the callback returns.
    TfrmEditor::AbrirAjudaTags = [](QWidget *dono) {
        TFrm_DocumentosAjuda ajuda(dono);
        ajuda.exec();
    };
    Ganchos().VerificarFechamentoSistema = VerificarFechamentoSistema;
    Ganchos().MostrarLembretes = AbrirLembretes;
    InstalarProcessarTitulos();
    InstalarLogin();
    // The hook is looked up at each question and not captured now, so this source may be installed
    // before CampoUsuarioLogado is set. Until then each column reads as empty text.
    DireitosUsuario::DefinirFonte([](const QString &coluna) {
        return Ganchos().CampoUsuarioLogado ? Ganchos().CampoUsuarioLogado(coluna) : QString();
    });
}
