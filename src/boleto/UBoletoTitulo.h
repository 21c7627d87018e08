#pragma once

#include "boleto/UBoletoTipos.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <vector>

class QImage;
class QWidget;
class TBoletoCodBar;
namespace ds {
class MemDataSet;
}

// A text that keeps at most N characters: a longer value keeps its first N.
template<int N>
class TextoLimitado
{
public:
    TextoLimitado() = default;
    TextoLimitado(const QString &texto) : m_texto(texto.left(N)) {}
    TextoLimitado &operator=(const QString &texto)
    {
        m_texto = texto.left(N);
        return *this;
    }
    operator const QString &() const { return m_texto; }
    const QString &texto() const { return m_texto; }
    bool operator==(const TextoLimitado &) const = default;

private:
    QString m_texto;
};

using TEstado = TextoLimitado<2>;
using TCEP = TextoLimitado<8>;

class TBoletoEndereco
{
public:
    QString Rua;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    TEstado Estado;
    TCEP CEP;
    QString EMail;

    void Assign(const TBoletoEndereco &Origem);
};

// A bank, known by its three-digit code; its name and logo come from the
// bank class of the code.
class TBoletoBanco
{
public:
    TBoletoBanco() = default;
    TBoletoBanco(const TBoletoBanco &) = delete;
    TBoletoBanco &operator=(const TBoletoBanco &) = delete;

    const QString &Codigo() const { return m_codigo; }
    // "1" is stored as "001", "99237" as "237"; "000" and "" as "".
    void setCodigo(const QString &Valor);
    // Empty without a code, "X" for 748, else the code's Modulo11.
    QString Digito() const;
    // The bank class's GetNomeBanco; refreshes ImagemBanco.
    QString Nome() const;
    quint8 ImagemBanco() const { return m_imagem; }

    void Assign(const TBoletoBanco &Origem);

private:
    QString m_codigo;
    mutable quint8 m_imagem = 0;
};

class TBoletoContaBancaria
{
public:
    TBoletoBanco Banco;
    QString CodigoAgencia;
    QString DigitoAgencia;
    QString NumeroConta;
    QString DigitoConta;
    QString Convenio;
    QString NomeCliente;

    void Assign(const TBoletoContaBancaria &Origem);
};

class TBoletoPessoa
{
public:
    virtual ~TBoletoPessoa() = default;

    TTipoInscricao TipoInscricao = tiPessoaFisica;
    QString NumeroCPFCGC;
    QString Nome;
    QString SacadorAvalista;
    TBoletoEndereco Endereco;
    TBoletoContaBancaria ContaBancaria;

    void Assign(const TBoletoPessoa &Origem);
};

// The beneficiary.
class TBoletoCedente : public TBoletoPessoa
{
public:
    QString CodigoCedente;
    QString DigitoCodigoCedente;

    void Assign(const TBoletoCedente &Origem);
};

// One collection title: what a slip prints and a remittance or return record
// carries. Dates are null when not set.
class TBoletoTitulo : public QObject
{
    Q_OBJECT

public:
    explicit TBoletoTitulo(QObject *owner = nullptr);
    ~TBoletoTitulo() override;

    TBoletoLayout BoletoLayout = blPadrao;
    bool PrintDialog = true;
    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    QString OcorrenciaOriginal;
    QString DescricaoOcorrenciaOriginal;
    QString MotivoRejeicaoComando;
    QString DescricaoMotivoRejeicaoComando;
    QString LocalPagamento = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    TBoletoCedente Cedente;
    TBoletoPessoa Sacado;
    QString SeuNumero;
    QString NossoNumero;
    QString NumeroDocumento;
    QString Carteira;
    QString VariacaoCarteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TEspecieDocumento EspecieDocumento = edDuplicataMercantil;
    QDate DataProcessamento;
    QDate DataDocumento;
    QDate DataVencimento;
    TextoLimitado<255> Referencia;
    QDate DataOcorrencia;
    QDate DataCredito;
    QDate DataAbatimento;
    QDate DataDesconto;
    QDate DataMoraJuros;
    QDate DataProtesto;
    QDate DataMulta;
    QDate DataBaixa;
    Currency ValorDocumento;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorMoraJuros;
    Currency ValorMulta;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    Currency ValorRecebido;
    QStringList Instrucoes;
    QStringList InstrucoesSemDetalhes;
    QStringList InstrucoesInformativo;
    QString InstrucoesTitulo1;
    QString MostraInstrucaoTituloValorJurosMulta;
    QString TemMulta;
    QString CodigoTransmissao;
    QString CodAgenciaCobradora;
    QString PercentualMulta;
    QString TipoMulta;
    QStringList InstrucoesCompleto;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    TTipoCarteira TipoCarteira = tcRegistrada;
    TLayoutNN LayoutNN = lnN11;
    // Referenced, never owned.
    const QImage *ImagemEmpresa = nullptr;

    static QString Versao() { return QStringLiteral("1.1.5"); }
    // The version is fixed: writing it changes nothing.
    void setVersao(const QString &) {}

    // Copies everything but BoletoLayout, the owner and the name.
    void Assign(const TBoletoTitulo &Origem);

    // The our-number check digit of the title's bank.
    QString GetDigitoNossoNumero() const;
    // The 44-digit barcode; refuses a title whose barcode would not have them.
    TBoletoCodBar GerarCodigoBarra() const;
    QString GetCodigoBarra() const;
    QString GetLinhaDigitavel() const;

    // The slip run the title owns: AdicionarBoleto appends the title as it is
    // now as one slip (nothing when it fails); Visualizar previews every slip
    // in the report of BoletoLayout, Imprimir saves them to a PDF file, and
    // both then empty the run (a failure keeps it). LimparBoletos drops it.
    void AdicionarBoleto();
    void Visualizar(QWidget *Pai = nullptr);
    void Imprimir(const QString &Destino);
    void LimparBoletos();
    // Null before the first AdicionarBoleto.
    ds::MemDataSet *Boletos() const { return m_boletos.get(); }

private:
    std::unique_ptr<ds::MemDataSet> m_boletos;
};

// An owning list of titles: Adicionar appends a copy, or takes the title
// itself; Novo appends a blank title for a reader to fill. Copies and blank
// titles are built in place in blocks of titles, so a long return costs one
// allocation per block rather than one per title. Clearing frees them.
class TBoletoTituloList
{
public:
    TBoletoTituloList() = default;
    TBoletoTituloList(const TBoletoTituloList &) = delete;
    TBoletoTituloList &operator=(const TBoletoTituloList &) = delete;
    ~TBoletoTituloList() { Clear(); }

    int Count() const { return int(m_titulos.size()); }
    // A position outside the list raises EBoleto.
    TBoletoTitulo &GetItem(int Indice) const;
    TBoletoTitulo &operator[](int Indice) const { return GetItem(Indice); }
    TBoletoTitulo &Adicionar(const TBoletoTitulo &Titulo);
    TBoletoTitulo &Adicionar(std::unique_ptr<TBoletoTitulo> Titulo);
    TBoletoTitulo &Novo();
    void Clear();
    // Starts bringing the title at Indice into the cache, if there is one: a
    // file writer reads a title's members out of their order, and a title is
    // large enough for each read to wait on memory otherwise.
    void Antecipar(int Indice) const
    {
        if (Indice < 0 || Indice >= Count())
            return;
        const auto *p = reinterpret_cast<const char *>(m_titulos[std::size_t(Indice)].get());
        for (std::size_t i = 0; i < sizeof(TBoletoTitulo); i += 64)
            __builtin_prefetch(p + i);
    }

private:
    // A title of a block is only destroyed: its block frees the memory.
    struct Descartar
    {
        bool noBloco = false;
        void operator()(TBoletoTitulo *Titulo) const;
    };
    // Room for a run of titles, built one by one as the list grows.
    struct Bloco
    {
        static constexpr int capacidade = 32;
        alignas(TBoletoTitulo) std::byte espaco[capacidade * sizeof(TBoletoTitulo)];
        int usados = 0;
    };

    void reservarUmTitulo();

    std::vector<std::unique_ptr<Bloco>> m_blocos;
    std::vector<std::unique_ptr<TBoletoTitulo, Descartar>> m_titulos;
};
