#pragma once

#include <QString>

// The frames of the contract listings (defined with the report module's
// chains, whose columns they share).

// The contracts: what cds_locacoes reads, with the property's district,
// city and state as IMOVEL_BAIRRO, IMOVEL_CIDADE and IMOVEL_ESTADO (CI_NOME
// is the correspondence city), the joins every criterion of the special
// contract filter names, and neither WHERE nor ORDER BY.
QString SqlQuadroLocacoes();
// The same for the owner receipts (the receipt's owner as CL_…_1 with its
// CL_TIPOPGTO) and the tenant receipts (the tenant's CL_TIPOPGTO; archived
// contracts left out), each row a receipt with its contract.
QString SqlQuadroRecibosProprietario();
QString SqlQuadroRecibosLocatario();
// The columns of those frames for the receipts whose codes a derived table
// gives (`codigos`: its text, aliased LR, with a column CODIGO), without the
// filter's joins: a listing reads the filtered codes once and then only one
// row per receipt.
QString SqlRecibosProprietarioDe(const QString &codigos);
QString SqlRecibosLocatarioDe(const QString &codigos);

// A frame's text from its FROM on (its WHERE included, no ORDER BY) without
// the left outer joins that nothing else reads: neither the WHERE nor a join
// kept names their alias. Such a join never takes a row away from the tables
// before it, it can only repeat some, so the distinct keys of those tables
// read the same without it. A WHERE that names a column without its table's
// alias, or a join of another shape, leaves the text as it is.
QString SemJuncoesNaoUsadas(const QString &deOnde);
