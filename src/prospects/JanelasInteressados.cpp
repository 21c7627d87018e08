/*
 * Registers the prospects' windows by class name and opens registered windows for callers that
 * know only that name. A registered factory runs each time its window is asked for, and a null
 * result means that a data module it needs is not there. Callers exchange data with a window
 * through Qt properties, set before it is shown and read after it closes.
 */
#include "prospects/JanelasInteressados.h"

#include "common/data/UDM.h"
#include "common/data/UDM_2.h"
#include "common/data/UDMReport.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/RegistroJanelas.h"
#include "documents/RegistroGeradores.h"
#include "prospects/UArq_Interessados.h"
#include "prospects/UCad_Interessados.h"
#include "prospects/UConAtendimentos.h"
#include "prospects/U_AtendimentosEmAtraso.h"
#include "prospects/UConsultaClientesInteressados.h"
#include "prospects/UFiltroInteressadosEspecial.h"
#include "prospects/UFiltroInteressadosRelacao.h"

#include <QPointer>
#include <QScopeGuard>
#include <QVariant>

// Both halves are needed: the window to show and a generator for this kind.
bool GeradorDocumentosRegistrado(const QString &kind)
{
    return RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_Documentos")) && GeradorRegistrado(kind);
}

// The kind is not used here; it is only part of the hook's signature. The window receives the mode
// and the code as properties.
void AbrirGeradorDocumentos(QWidget *dono, const QString &, const QString &tipo, const QVariant &codigo)
{
    ExibirJanelaRegistrada(dono, QStringLiteral("TFrm_Documentos"), [&](QWidget &janela) {
        janela.setProperty("tipo", tipo);
        janela.setProperty("codigo", codigo);
    });
}

GanchosInteressados &GanchosDeInteressados()
{
    // Created at the first call and shared by all callers, so a hook filled in once holds for the
    // whole program.
    static GanchosInteressados ganchos;
    return ganchos;
}

void RegistrarJanelasInteressados(RegistroJanelas &registro, const std::function<TDM *()> &modulo)
{
    // `modulo` is copied into the factory and called when the window opens, so registration can
    // come before the data module exists.
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Interessados"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm && DM_2 ? new TFrm_Cad_Interessados(dono, *dm, *DM_2) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Arq_Interessados"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Arq_Interessados(*dm, dono) : nullptr;
    });
    registro.RegistrarJanela(JanelasEsperadas::FiltroEspecial,
                             [](QWidget *dono) -> QWidget * { return new TFrm_FiltroInteressadosEspecial(dono); });
    registro.RegistrarJanela(JanelasEsperadas::ConsultaClientes, [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_ConsultaClientesInteressados(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(JanelasEsperadas::AtendimentosAgendados,
                             [](QWidget *dono) -> QWidget * { return new TFrm_ConAtendimentos(dono); });
    registro.RegistrarJanela(JanelasEsperadas::Relacao, [](QWidget *dono) -> QWidget * {
        return DMReport ? new TFrm_FiltroInteressadosRelacao(dono, *DMReport) : nullptr;
    });
    registro.RegistrarJanela(JanelasEsperadas::AtendimentosEmAtraso, [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_AtendimentosEmAtraso(dono, *dm) : nullptr;
    });
}

bool AbrirJanelaComPropriedades(QWidget *dono, const QString &classe, const QVariantHash &entrada, const QStringList &saidas,
                                QVariantHash *respostas)
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(classe);
    if (!fabrica)
        return false;
    // The window may be destroyed while it is shown; QPointer then turns null instead of dangling.
    QPointer<QWidget> janela = fabrica(dono);
    if (!janela)
        return false;
    // Frees the window on every way out, exceptions included; deleting a null pointer does
    // nothing.
    const auto libera = qScopeGuard([&janela] { delete janela.data(); });
    for (auto i = entrada.cbegin(); i != entrada.cend(); ++i)
        janela->setProperty(i.key().toUtf8().constData(), i.value());
    ExibirModal(janela);
    // Answers are read only if the window still exists. A caller has to read the outcome from
    // them, as the result true says that the window was shown, not that the user confirmed.
    if (janela && respostas)
        for (const QString &s : saidas)
            respostas->insert(s, janela->property(s.toUtf8().constData()));
    return true;
}
