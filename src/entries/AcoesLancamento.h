#pragma once

#include <QString>
#include <functional>

class QWidget;
class QSqlDatabase;
struct DadosRecibo;
namespace ds {
class DataSet;
}

// What the tenant and owner entries registries do alike on a stored entry.
namespace AcoesLancamento {

// The refusal of a direction the user's right forbids, for a registry whose
// rights are `direito` ("S" full), `direito` + "DEB" and `direito` + "CRED".
bool PodeDirecao(const QString &direito, const QString &debCred, bool excluir);

// Posting needs the books' posting dialog: whether it is registered.
bool PodeLancar();

// The stand-alone receipt of the current entry of `d`: refused while it is
// edited, asked for an entry posted to no book (link kind `recLocPro`), then
// the documents window filled by `dados`.
void Recibo(QWidget *dono, ds::DataSet &d, const QSqlDatabase &db, const QString &recLocPro, int codigo,
            const std::function<DadosRecibo()> &dados);

} // namespace AcoesLancamento
