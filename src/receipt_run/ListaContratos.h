#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

// The receipt run's contract list: every non-archived property with each of
// its contracts (or none), and the conditions the run window appends after
// " AND ". Every value is bound.
QString SqlBaseListaRecibos();

struct CondicaoContratos
{
    QString texto;
    QList<std::pair<QString, QVariant>> valores;
};

// Kinds of receipt: "Locação" lists contracts, "Imóvel" properties with all
// their contracts.
enum class TipoLista { Locacao, Imovel };

// "Todas".
CondicaoContratos CondicaoTodas(TipoLista tipo);
// "Pgto Banco Locatário" up to pay day `dia` (0: any).
CondicaoContratos CondicaoBancoLocatario(TipoLista tipo, int dia);
// "Pgto Banco Proprietário": `banco` "TODOS" or a bank code; up to owner pay day `dia`.
CondicaoContratos CondicaoBancoProprietario(TipoLista tipo, const QString &banco, int dia);
// "Pgto Carteira Proprietário": `carteira` "TODOS", "DINHEIRO", "CHEQUE" or a cheque bank code.
CondicaoContratos CondicaoCarteiraProprietario(TipoLista tipo, const QString &carteira);
// A typed contract (with its property `imovel` when found) or property code.
CondicaoContratos CondicaoCodigo(TipoLista tipo, int codigo, const QVariant &imovel);
// The marked properties (of the marked contracts, or marked themselves).
CondicaoContratos CondicaoImoveis(const QList<int> &imoveis);
// Every non-archived contract of a tenant.
CondicaoContratos CondicaoLocatario(int locatario);
// Every contract of a property's main owner, and those where the owner is
// a co-owner of the property.
CondicaoContratos CondicaoProprietario(TipoLista tipo, int proprietario);
// Non-archived contracts, for the filters and marked lists.
QString CondicaoNaoArquivadas();
