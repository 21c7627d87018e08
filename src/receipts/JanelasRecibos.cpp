/*
 * Registers the receipt windows as factories that fetch the data module on each request and return
 * null when something they need is absent. Some build a window from the data module and the owner
 * widget as it comes; the others first cast the owner to the receipts form and work over its data.
 * The report entries lay the report out at once and give the result to a preview window.
 */
#include "receipts/JanelasRecibos.h"

#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/forms/RegistroJanelas.h"
#include "receipts/UBloqueio.h"
#include "receipts/declarations/UDimob.h"
#include "receipts/declarations/UFiltroIR.h"
#include "receipts/URecibosLocacoes.h"
#include "receipts/URecibosLocacoesAlteraData.h"
#include "receipts/relatorios/EnvioExtratos.h"
#include "receipts/relatorios/URelAlugueisAtraso.h"
#include "receipts/relatorios/URelatorioExtrato.h"
#include "receipts/relatorios/URelAlugueisReceber.h"
#include "platform/report/JanelaVisualizacao.h"
#include "platform/ui/Dialogos.h"

namespace {

// A report of the receipts form opens as its preview over the form.
template<class Relatorio>
QWidget *Visualizacao(QWidget *dono, Relatorio &relatorio)
{
    // Callers pass a report that is a local of their factory and dies when it returns, so the
    // preview must rest on what Gerar() returns and not on the report itself.
    return new rel::JanelaVisualizacao(relatorio.Gerar(), dono);
}

} // namespace

void RegistrarJanelasRecibos(RegistroJanelas &registro, std::function<TDM *()> dm, TFrm_FiltroRecibos::Lembretes lembretes)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroRecibos"), [dm, lembretes](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_FiltroRecibos(dono, *m, lembretes) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_RecibosLocacoes"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        if (!m)
            return nullptr;
        auto *form = new TFrm_RecibosLocacoes(dono, m->SQLConnect());
        // Runs on each form made here before the caller sees it, and gives it the data module, of
        // which the constructor gets only the connection.
        LigarRelatoriosProprietarios(*form, *m);
        return form;
    });
    registro.RegistrarJanela(QStringLiteral("TFrmBloqueio"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrmBloqueio(dono, m->SQLConnect()) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Dimob"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_Dimob(dono, *m) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroIR"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        // DMReport is a global read at request time, so the window can be refused now and open
        // later.
        return m && DMReport ? new TFrm_FiltroIR(dono, *m, *DMReport) : nullptr;
    });
    // Over the receipts form that asks for it: its receipts, its mode and its "Recebido pelo".
    registro.RegistrarJanela(QStringLiteral("TFrmRecibosLocacoesAlteraData"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        // The cast gives null for a null owner as well as for one of another type, so both are
        // refused before `dono` is read below.
        auto *recibos = dynamic_cast<FormularioRecibos *>(dono);
        if (!m || !recibos)
            return nullptr;
        // A property the owner has not set reads as an invalid QVariant, giving an empty mode and
        // false; the form must set both before it asks for this window.
        return new TFrmRecibosLocacoesAlteraData(dono, m->SQLConnect(), recibos->CdsRecLocTemp(), dono->property("ModoRecibo").toString(),
                                                 dono->property("RecebidoPeloBanco").toBool());
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_RelAlugueisReceber"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        auto *recibos = dynamic_cast<TFrm_RecibosLocacoes *>(dono);
        if (!m || !recibos)
            return nullptr;
        TFrm_RelAlugueisReceber relatorio(nullptr, *m, *recibos);
        return Visualizacao(dono, relatorio);
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_RelAlugueisAtraso"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        auto *recibos = dynamic_cast<TFrm_RecibosLocacoes *>(dono);
        if (!m || !recibos)
            return nullptr;
        // The overdue list is reckoned from the run's base date, so without one the user is told
        // why and no report is built.
        if (!recibos->execucao().data.isValid()) {
            Dialogos::MessageBox(QStringLiteral("Informe a data base da geração dos recibos para listar os aluguéis em atraso."),
                                 QStringLiteral("Aluguéis em Atraso"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
            return nullptr;
        }
        TFrm_RelAlugueisAtraso relatorio(nullptr, *m, *recibos, recibos->execucao().data);
        return Visualizacao(dono, relatorio);
    });
    // Both orientations share one factory. `paisagem` is captured by value because the factory
    // runs long after the loop variable is gone.
    for (const bool paisagem : {false, true}) {
        const QString classe = paisagem ? QStringLiteral("TFrm_RelAlugueisPagarPorProprietarioPaisagem")
                                        : QStringLiteral("TFrm_RelAlugueisPagarPorProprietario");
        registro.RegistrarJanela(classe, [dm, paisagem](QWidget *dono) -> QWidget * {
            TDM *m = dm();
            auto *recibos = dynamic_cast<TFrm_RecibosLocacoes *>(dono);
            if (!m || !recibos)
                return nullptr;
            return new rel::JanelaVisualizacao(ExtratoDoFormulario(*recibos, *m, paisagem), dono);
        });
    }
    registro.RegistrarJanela(QStringLiteral("Tfrm_RelatorioExtrato"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new Tfrm_RelatorioExtrato(dono, *m) : nullptr;
    });
}
