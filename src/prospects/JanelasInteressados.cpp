#include "prospects/JanelasInteressados.h"

#include "common/data/UDM.h"
#include "common/data/UDM_2.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/RegistroJanelas.h"
#include "prospects/UCad_Interessados.h"

#include <QPointer>
#include <QScopeGuard>
#include <QVariant>

GanchosInteressados &GanchosDeInteressados()
{
    static GanchosInteressados ganchos;
    return ganchos;
}

void RegistrarJanelasInteressados(RegistroJanelas &registro, const std::function<TDM *()> &modulo)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Interessados"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm && DM_2 ? new TFrm_Cad_Interessados(dono, *dm, *DM_2) : nullptr;
    });
}

bool AbrirJanelaComPropriedades(QWidget *dono, const QString &classe, const QVariantHash &entrada, const QStringList &saidas,
                                QVariantHash *respostas)
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(classe);
    if (!fabrica)
        return false;
    QPointer<QWidget> janela = fabrica(dono);
    if (!janela)
        return false;
    const auto libera = qScopeGuard([&janela] { delete janela.data(); });
    for (auto i = entrada.cbegin(); i != entrada.cend(); ++i)
        janela->setProperty(i.key().toUtf8().constData(), i.value());
    ExibirModal(janela);
    if (janela && respostas)
        for (const QString &s : saidas)
            respostas->insert(s, janela->property(s.toUtf8().constData()));
    return true;
}
