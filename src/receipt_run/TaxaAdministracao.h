#pragma once

#include "platform/core/Currency.h"

#include <QString>
#include <QVariant>
#include <stdexcept>

// The administration fee an owner's rent and entries pay the agency, and
// the yearly extra fee. A contract's fees are its own ("N" in
// LO_TAXASIMOVEL) or come from its property, the property's owner
// (IM_TAXASPROPRIETARIO "S") or the agency (CL_TAXASCONFIGURACOES "S").
// Percentages are numbers such as 10 for 10 %; an empty one is null.
struct FontesTaxa
{
    // The contract.
    QString taxasImovel;    // LO_TAXASIMOVEL
    QVariant taxaAdm;       // LO_TAXAADM
    QVariant taxaAdmValor;  // LO_TAXAADMVALOR
    Currency valor;         // LO_VALOR
    Currency desconto;      // LO_DESCONTO, a percentage
    Currency descontoValor; // LO_DESCONTOVALOR
    int proprietarioContrato = 0;  // LO_PROPRIETARIO, 0 when empty
    // Its property.
    QString imTaxasProprietario;
    QVariant imComissao;    // IM_COMISSAOLOCACAO
    QVariant imTaxa13;
    // The property's owner.
    QString clTaxasConfiguracoes;
    QVariant clComissao;    // CL_COMISSAOLOCACAO
    QVariant clTaxa13;
    // The contract's owner (LO_PROPRIETARIO).
    QString donoTaxasConfiguracoes;
    QVariant donoComissao;
    // The agency.
    QVariant cfTaxaAdm;
    QVariant cfTaxa13;
    QString cfAplica13;
};

// "MARÇO" → 3; 0 for a name that is no month.
int NumeroMesTaxa13(const QString &nome);

// Whether month `mes` ("MM/YY") is the extra-fee month `nomeMes` (CF_MES13)
// and the level that defines the contract's fees has an extra fee.
bool MesDecimaTerceiraTaxa(const FontesTaxa &f, const QString &nomeMes, const QString &mes);

// The cascade: the percentage in use after the level's rate (when the
// contract takes its property's, LO_TAXASIMOVEL "S") and its extra fee (in
// an extra-fee month). `atual` is left as it is otherwise.
Currency PercentualTaxaAdministracao(const FontesTaxa &f, bool mesTaxa13, Currency atual);

// A contract whose property defers to an owner it does not name.
class ErroSemProprietario : public std::runtime_error
{
public:
    explicit ErroSemProprietario(int contrato);
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The contract's fee percentage shown on its owner receipt when the bonus
// is not valid. Throws ErroSemProprietario.
Currency TaxaAdministracaoContrato(const FontesTaxa &f, int contrato);

// The owner's rent net of the fee and bonus.
struct AluguelLiquido
{
    Currency liquido;       // the owner's net before proration
    Currency taxaAdmValor;  // the fee
    Currency percTaxaAdm;   // the percentage in use afterwards
};
// `a` is the rent valid in the month plus the fine passed on, `bonus` the
// bonus granted (0 when not valid), `p` the contract's percentage.
AluguelLiquido TaxaSobreAluguel(const FontesTaxa &f, Currency a, bool reajustado, bool valida, Currency bonus,
                                Currency p, bool mesTaxa13);

// The fee on an owner entry of paid value `v` (LP_TAXAADM "S"): the
// entry's own percentage (option "P", rounded to a whole number, halves to
// even), else the contract's in use, found by the cascade when there is
// none yet (`percTaxaAdm` is updated). Null `percTaxaAdm` pointer: no
// contract (a property's entry), the entry's own percentage whatever its
// option.
struct TaxaLancamento
{
    QVariant porcentagem;   // LP_TAXAADMPORCENTAGEM
    QString opcao;          // LP_TAXAADMOPCAO
};
Currency TaxaSobreLancamento(const TaxaLancamento &l, Currency v, const FontesTaxa *f, Currency *percTaxaAdm,
                             bool mesTaxa13);
