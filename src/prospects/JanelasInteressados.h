#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <functional>

class RegistroJanelas;
class TDM;
class QWidget;

// The windows of later subsystems the prospect registry opens, by the class
// they register; their buttons stay disabled until they are registered.
namespace JanelasEsperadas {
inline const QString FiltroEspecial = QStringLiteral("TFrm_FiltroInteressadosEspecial");
inline const QString ConsultaClientes = QStringLiteral("TFrm_ConsultaClientesInteressados");
inline const QString AtendimentosEmAtraso = QStringLiteral("TFrm_AtendimentosEmAtraso");
inline const QString AtendimentosAgendados = QStringLiteral("TFrm_ConAtendimentos");
inline const QString Relacao = QStringLiteral("TFrm_FiltroInteressadosRelacao");
inline const QString Proposta = QStringLiteral("TFrm_Proposta");
inline const QString Visitas = QStringLiteral("TFrm_Cad_Visitas");
inline const QString PesquisaImoveis = QStringLiteral("TFrmPesquisaImoveis");
} // namespace JanelasEsperadas

// The document generator as the registry reaches it by default: its window
// ("TFrm_Documentos") and the kind's generator registered; opened with the
// mode `tipo` and the prospect's code.
bool GeradorDocumentosRegistrado(const QString &kind);
void AbrirGeradorDocumentos(QWidget *dono, const QString &kind, const QString &tipo, const QVariant &codigo);

// What the shell and the document generator fill for the registry.
struct GanchosInteressados
{
    // The prospect code the reminders left for the registry, taken once
    // (empty when none).
    std::function<QString()> tomarCodigoPendente;
    // Whether the document generator has the kind registered ("S": visits),
    // and its run for the prospect `codigo` in mode `tipo` ("INTERESSADO").
    std::function<bool(const QString &kind)> geradorRegistrado = GeradorDocumentosRegistrado;
    std::function<void(QWidget *dono, const QString &kind, const QString &tipo, const QVariant &codigo)> abrirGerador =
        AbrirGeradorDocumentos;
};
GanchosInteressados &GanchosDeInteressados();

// Registers the prospect registry.
void RegistrarJanelasInteressados(RegistroJanelas &registro, const std::function<TDM *()> &modulo);

// Creates the window registered as `classe`, gives it `entrada` as
// properties, shows it modally and reads back the properties named in
// `saidas`; false when no such window is registered.
bool AbrirJanelaComPropriedades(QWidget *dono, const QString &classe, const QVariantHash &entrada, const QStringList &saidas = {},
                                QVariantHash *respostas = nullptr);
