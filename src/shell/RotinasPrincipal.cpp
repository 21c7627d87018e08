/*
 * Small routines that work on what the caller passes in: marking dataset rows, handing paths to
 * the desktop, turning an agency combo's choice into an SQL condition, and applying the configured
 * letter case. Marking goes through the dataset's own edit and post, row by row. The TDM overload
 * of AjustarCaixaTexto fetches the setting and hands over to the other one.
 */
#include "shell/RotinasPrincipal.h"

#include "common/library/FuncoesTexto.h"
#include "common/data/UDM.h"
#include "platform/data/DataSet.h"
#include "platform/ui/AreaTrabalho.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <stdexcept>

void MarcarRegistros(ds::DataSet &dataSet, bool marcar, bool todos)
{
    if (dataSet.isEmpty() || dataSet.state() != ds::DataSetState::Browse)
        return;
    dataSet.disableControls();
    // The guard runs on every way out, including an exception from edit or post, so
    // disableControls always gets its matching call.
    const auto reabilitar = qScopeGuard([&dataSet] { dataSet.enableControls(); });
    const QString marca = marcar ? QStringLiteral("a") : QString();
    const auto marcarAtual = [&] {
        dataSet.edit();
        dataSet.field(QStringLiteral("Marcado")).setAsString(marca);
        dataSet.post();
    };
    if (!todos) {
        marcarAtual();
        return;
    }
    for (dataSet.first(); !dataSet.eof(); dataSet.next())
        marcarAtual();
    dataSet.first();
}

void AbrirArquivoOuSite(const QString &caminho)
{
    AreaTrabalho::Abrir(caminho);
}

bool AbrirPastaExplorer(const QString &pasta)
{
    return AreaTrabalho::Abrir(pasta);
}

QString CondicaoAgenciaSQL(const QComboBox &comboAgencia)
{
    if (comboAgencia.currentIndex() < 0)
        throw std::out_of_range("nenhuma agência selecionada");
    // Three characters decide: "12 - Centro" gives "12 ", which is trimmed below and ends as " =
    // 12".
    const QString codigo = comboAgencia.currentText().left(3);
    if (codigo == QStringLiteral("TOD"))
        return QStringLiteral(" <> '-1'");
    if (codigo == QStringLiteral("SEM"))
        return QStringLiteral(" IS NULL");
    // The code goes into SQL text: only an agency number may pass.
    static const QRegularExpression numero(QStringLiteral("^[0-9]+$"));
    const QString agencia = codigo.trimmed();
    if (!numero.match(agencia).hasMatch())
        throw std::invalid_argument("código de agência inválido: " + agencia.toStdString());
    return QStringLiteral(" = ") + agencia;
}

QString AjustarCaixaTexto(const QString &texto, const QString &caixaDocumentos)
{
    return CaixaNome(texto, caixaDocumentos);
}

QString AjustarCaixaTexto(TDM &dm, const QString &texto)
{
    return AjustarCaixaTexto(texto, dm.cds_configuracoes.field(QStringLiteral("CF_DOCUMENTOSCHARCASE")).asString());
}
