/*
 * Turns the agency combo's selection into an SQL condition and a locked agency, runs the broker
 * look-up modally and copies the chosen row out of the shared look-up dataset. The result is held
 * by value because that dataset is closed on the way out, whichever exit is taken.
 */
#include "common/forms/ConsultaCorretores.h"

#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UCad_Pai.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <memory>

QString CondicaoAgenciaCorretores(const QComboBox *agencias)
{
    // Index 0 stands for every agency, and so does a combo with nothing selected (-1).
    if (!agencias || agencias->currentIndex() <= 0)
        return {};
    // The text counts only in position 1, so an item of the same text further down still goes by
    // its data.
    if (agencias->currentIndex() == 1 && agencias->currentText() == QStringLiteral("SEM AGÊNCIA"))
        return QStringLiteral("(CO_CODAGENCIA IS NULL)");
    bool ok = false;
    const int codigo = agencias->currentData().toInt(&ok);
    // An item without a numeric code narrows to brokers with no agency instead of widening to all
    // of them.
    if (!ok)
        return QStringLiteral("(CO_CODAGENCIA IS NULL)");
    // Item data 12 gives "(CO_CODAGENCIA = 12)"; being an int, it needs no quoting.
    return QStringLiteral("(CO_CODAGENCIA = %1)").arg(codigo);
}

std::optional<CorretorEscolhido> AbrirConsultaCorretores(QWidget *dono, const QComboBox *agencias, const QString &nome, bool pesquisarJa)
{
    TDMSearch *busca = ::DMSearch;
    if (!busca)
        return std::nullopt;
    Cadeia &corretores = *busca->cds_corretores;
    const QString condicao = CondicaoAgenciaCorretores(agencias);
    // Every agency: a code that is no number locks the look-up's agency list.
    const QString agencia = condicao.isEmpty() ? QStringLiteral("PRENC P/ FICAR ENABLED FALSE") : CodigoAgencia(agencias->currentText());
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateListaQueryAgencia(
        dono, corretores, corretores.dst(), QStringLiteral("S"), agencia, DireitosUsuario::Flag(QStringLiteral("US_GERENTE_AGENCIA")).trimmed(),
        condicao.isEmpty() ? QString() : u' ' + condicao));
    // Closed before the look-up goes: its destructor reads the list again with its own text.
    const auto fecha = qScopeGuard([&corretores] { corretores.close(); });
    consulta->setWindowTitle(QStringLiteral("CORRETORES - Consulta"));
    if (pesquisarJa || !nome.trimmed().isEmpty()) {
        consulta->EdtPesquisa->setText(nome);
        consulta->BtnExecutaPesquisaClick();
    }
    if (consulta->exec() != QDialog::Accepted || !corretores.isActive() || corretores.isEmpty())
        return std::nullopt;
    const ds::Field &codigo = corretores.field(QStringLiteral("CO_CODIGO"));
    if (codigo.isNull())
        return std::nullopt;
    CorretorEscolhido escolhido{codigo.value(), corretores.field(QStringLiteral("CO_NOME")).asString(), {}};
    // The column is optional in the list: without it the agency stays an invalid QVariant, which
    // reads as null.
    if (ds::Field *a = corretores.findField(QStringLiteral("CO_CODAGENCIA")))
        escolhido.agencia = a->value();
    return escolhido;
}
