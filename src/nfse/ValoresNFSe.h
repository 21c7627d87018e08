#pragma once

#include "platform/core/Currency.h"

#include <QString>
#include <optional>

class QSqlDatabase;
namespace ds {
class DataSet;
}

// What decides an NFS-e's amounts, and the amounts, apart from any screen:
// the registry and the batch from owner receipts fill one from their record,
// compute, and write it back.
struct NotaNFSe
{
    std::optional<int> codigo;  // NF_CODIGO; none while the note was never numbered
    int agencia = 0;
    QString tipoServico;        // "L", "V", "O"
    QString cnpj;
    QString cpf;
    bool calculoManual = false; // "Preencher Valores/Impostos manualmente"

    Currency aliquota;          // ISS rate, percent
    Currency total;
    Currency deducoes;
    Currency pis;
    Currency cofins;
    Currency inss;
    Currency ir;
    Currency csll;
    Currency outrasRetencoes;
    Currency descontoIncondicionado;
    Currency descontoCondicionado;
    Currency base;
    Currency iss;
    Currency issRetidoValor;
    Currency liquido;
    QString issRetido = QStringLiteral("N");
    QString observacoes;
};

// The note's amounts and what decides them, from an NFSE record (cds_NFSE or
// a row of the same columns), and back. Writing puts nothing into edit.
NotaNFSe NotaDoRegistro(const ds::DataSet &registro);
void GravarNotaNoRegistro(const NotaNFSe &nota, ds::DataSet &registro);

// Applies the agency's advanced withholding defaults of `relacao` ("L", "V",
// "O" the kind of service, "F" a taker with a CPF, "J" with a CNPJ; a CNPJ or
// CPF taker wins over the kind when the agency switches it on). True when an
// advanced row was found and applied: only then may the user take the
// amounts over by hand. Rates give amounts rounded once to cents.
bool AplicarRetencoesAvancadas(const QSqlDatabase &db, NotaNFSe &nota, const QString &relacao);

// The note's total from its stored items, its advanced withholdings, ISS base,
// ISS and net total. Nothing is computed (no value) for a note the user fills
// by hand or one never numbered; otherwise whether an advanced row applied.
std::optional<bool> CalcularValoresNFSe(const QSqlDatabase &db, NotaNFSe &nota);
