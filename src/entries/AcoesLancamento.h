#pragma once

#include "entries/ContaPagarRepasse.h"
#include "platform/ui/Dialogos.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QWidget;
class QSqlDatabase;
struct DadosRecibo;
namespace ds {
class DataSet;
}

// What the tenant and owner entries registries do alike on a stored entry.
namespace AcoesLancamento {

// The message boxes of both registries: a notice, and a Yes/No question
// (the confirmation dialog when no title is given).
void Aviso(const QString &texto, const QString &titulo, unsigned icone = Dialogos::MB_ICONWARNING);
bool Pergunta(const QString &texto, const QString &titulo = {});

// The first column of the first row of `sql` with parameter :P.
QVariant Ler(const QSqlDatabase &db, const QString &sql, const QVariant &p);

// A control with its object name.
template<class W>
W *Nomeado(W *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// A check box with its object name; radio buttons side by side in a box,
// numbered in order.
QCheckBox *Caixa(QWidget *pai, const char *nome, const char *texto);
QButtonGroup *GrupoOpcoes(QGroupBox *caixa, const QStringList &textos);

// The notice of a reference month replaced by the rental's start month.
void AvisoMesSubstituido();

// The question before deleting an entry passed on to supplier payable
// `contaPagar`: whether to go on.
bool ConfirmaExclusaoComContaPagar(const QSqlDatabase &db, const QString &contaPagar, const QVariant &fornecedor);

// The payables dialog for the entries `pagar` marks, its instalments split
// from `pagar.totalCredito` over `parcelas` from `primeiro`.
void ContaPagar(QWidget *dono, const QSqlDatabase &db, ContaPagarRepasse::Dados pagar, const QDate &primeiro, int parcelas);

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
