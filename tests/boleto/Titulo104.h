/*
 * Fills a title supplied by the caller with one fixed, complete example, so that a test can call
 * it first and then change just the fields its case is about. It assigns fields without resetting
 * the title, so anything it doesn't set, such as discount, interest or protest date, keeps the
 * value it had before.
 */
#pragma once

#include "Reais.h"

#include "boleto/UBoletoTitulo.h"

// A Caixa title of the SIGCB system: agency 0357, account 24680-5,
// beneficiary 870215-3, our-number 123, wallet SR, 1.000,00 due 10/03/2025.
// A SICOB title takes a beneficiary code of more than six characters.
inline void tituloCaixa(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("870215");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("3");
    TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
    conta.Banco.setCodigo(QStringLiteral("104"));
    // Stored without the leading zero, which leaves filling the four positions to the code that
    // formats the agency.
    conta.CodigoAgencia = QStringLiteral("357");
    conta.DigitoAgencia = QStringLiteral("1");
    conta.NumeroConta = QStringLiteral("24680");
    conta.DigitoConta = QStringLiteral("5");
    conta.Convenio = QStringLiteral("3570870012");
    t.Carteira = QStringLiteral("SR");
    t.NossoNumero = QStringLiteral("123");
    t.SeuNumero = QStringLiteral("ALUGUEL 03/2025");
    t.NumeroDocumento = QStringLiteral("1001");
    t.EspecieDocumento = edRecibo;
    t.DataVencimento = QDate(2025, 3, 10);
    t.DataDocumento = QDate(2025, 3, 1);
    t.DataProcessamento = QDate(2025, 3, 1);
    t.ValorDocumento = Reais("1.000,00");
    t.Sacado.TipoInscricao = tiPessoaFisica;
    // Eleven digits, a person's CPF, in step with tiPessoaFisica above; the beneficiary is a
    // company with a CNPJ of fourteen.
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Nome = QStringLiteral("José Inquilino da Conceição");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.CEP = QStringLiteral("13010100");
    t.Sacado.Endereco.Cidade = QStringLiteral("Campinas");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
}
