#pragma once

// Kept for the titles agencies still hold: Banco Real no longer issues slips.

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"

#include <QString>

#include <memory>

class TBoletoTitulo;

// What sets Banco Real (275) and Real ABN AMRO (356) apart on one design.
struct VarianteReal
{
    QString codigo;
    QString nome;
    // The free field's twelfth character and the slip's beneficiary code end
    // with the title's check digit (else the account digit).
    bool digitoDoTitulo = false;
    // Slip texts: the our-number in 7 without its digit, the wallet in 2 and
    // the kind's abbreviation (else 15 and the digit, 1 and none).
    bool textosCurtos = false;
    // Positions 111-120 of the detail: the own number right-aligned and
    // zero-filled (else left-aligned and blank-filled).
    bool seuNumeroComZeros = false;
};

// Banco Real's slip and CNAB 400 files: a modulo-10 digit over our-number,
// agency and account, one remittance writer and one return reader for both
// codes, each difference taken from the variant.
class TBoletoBancoReal : public TBoletoBancoClasse
{
public:
    explicit TBoletoBancoReal(VarianteReal Variante);
    ~TBoletoBancoReal() override;

    OperacoesBanco Operacoes() const override;

    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;
    QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const override;
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const override;
    void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                        QString &EspecieDocumento) const override;
    bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const override;
    // Sets no occurrence: the bank's return lists titles, it does not settle them.
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;

    QList<const LayoutRegistro *> Layouts() const override;

    struct Tabelas;

private:
    VarianteReal m_variante;
    std::shared_ptr<const Tabelas> m_layouts;
};

class TBoletoBanco275 : public TBoletoBancoReal
{
public:
    TBoletoBanco275();
};

void RegistrarBanco275();
