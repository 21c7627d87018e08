#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TBoletoRemessa;
class TBoletoTitulo;
struct LayoutRegistro;

enum class OperacaoBanco : unsigned {
    GetNomeBanco = 0x01,
    GetImagem = 0x02,
    CalcularDigitoNossoNumero = 0x04,
    GetCampoLivreCodigoBarra = 0x08,
    FormatarBoleto = 0x10,
    GerarRemessa = 0x20,
    LerRetorno = 0x40,
};
Q_DECLARE_FLAGS(OperacoesBanco, OperacaoBanco)
Q_DECLARE_OPERATORS_FOR_FLAGS(OperacoesBanco)

// What differs between banks. One class per bank code, registered under
// "TBoletoBanco" + the three-digit code; it keeps no state (an instance lives
// for one call) and states which operations it offers: the engine asks only
// for those and reports the others as not available.
class TBoletoBancoClasse
{
public:
    virtual ~TBoletoBancoClasse() = default;

    virtual OperacoesBanco Operacoes() const = 0;

    virtual QString GetNomeBanco() const;
    virtual quint8 GetImagem() const;
    virtual QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const;
    // The 25 digits of the barcode's free field.
    virtual QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const;
    // The four slip texts arrive as the engine prints them by default; the
    // bank replaces what it shows otherwise, and may change LocalPagamento.
    virtual void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero,
                                QString &Carteira, QString &EspecieDocumento) const;
    // The records of Remessa.LayoutArquivo in file order; false when the bank
    // does not write that layout (the engine then raises an error).
    virtual bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Linhas) const;
    // Lines already checked whole by the engine; appends one title per detail.
    virtual bool LerRetorno(TBoletoRemessa &Remessa, const QStringList &Linhas) const;

    // Every record layout the class writes or reads.
    virtual QList<const LayoutRegistro *> Layouts() const { return {}; }
};

using FabricaBanco = std::function<std::unique_ptr<TBoletoBancoClasse>()>;

// Registers a class under its name ("TBoletoBanco237"); a second registration
// of the name replaces the first.
void RegistrarClasseBanco(const QString &Nome, FabricaBanco Fabrica);
// The class registered under that exact name, or null.
std::unique_ptr<TBoletoBancoClasse> CriarClasseBanco(const QString &Nome);
QStringList ClassesBancoRegistradas();

// The code as the engine looks it up: three digits, "000" for an empty code.
QString CodigoBancoFormatado(const QString &Codigo);
QString NomeClasseBanco(const QString &CodigoTresDigitos);

// The class of the bank code (three digits) offering the operation; otherwise
// EBoleto with semClasse or semOperacao, their %1 the code shown (the code
// itself unless another is given). The registry keeps the instance.
const TBoletoBancoClasse *ClasseComOperacao(const QString &CodigoTresDigitos, OperacaoBanco Operacao, const char *semClasse,
                                            const char *semOperacao, const QString &CodigoMostrado = QString());
