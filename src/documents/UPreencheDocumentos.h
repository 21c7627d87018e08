#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace ds {
class DataSet;
class DataSource;
class DbGrid;
}

// A person on a receipt: name, person or company, CPF or CNPJ.
struct PessoaRecibo
{
    QString nome;
    bool juridica = false;
    QString documento;
};

// What a caller fills in the "Recibos" tab.
struct DadosRecibo
{
    PessoaRecibo pagante;
    std::optional<Currency> valor;
    QDate data;
    QString referente;
    PessoaRecibo emitente;
    QString endereco;
    QString cep;
    QString bairro;
    QString cidade;
    QString estado;
};

// One cheque record of the documents dataset.
struct DocumentoCheque
{
    QString valor;  // as printed
    Currency quantia;  // in words
    QDate data;
    QString local;
    QString nominal;
    QString referente;
    QString banco;
    QString agencia;
    QString conta;
    bool cruzado = false;
};
// Appends it to the documents dataset (`Cds_RecibosTemp`) and posts it.
void AcrescentarDocumentoCheque(ds::DataSet &documentos, const DocumentoCheque &cheque);

// The stand-alone documents window: a receipt, a series of promissory notes
// or cheques written as records of the documents dataset (`Cds_RecibosTemp`,
// emptied when the window is made) and printed through the user report
// templates of "DOCUMENTOS AVULSOS", which read them as "Recibos". In the
// mode "CHEQUES" only the cheque page shows, over the records the caller
// appended.
class TFrm_PreencheDocumentos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_PreencheDocumentos(QWidget *owner = nullptr);

    void Preencher(const DadosRecibo &dados);
    // "NORMAL" (on creation) or "CHEQUES": the other pages hidden, every
    // document made is a cheque.
    void DefinirModo(const QString &modo);
    QString Modo() const { return m_modo; }

    QTabWidget *PageControl1;
    // "Recibos"
    QWidget *TSRecibos;
    QLineEdit *EdtPagante;
    QButtonGroup *RGPessoa;
    QLabel *LblPaganteCPF;
    QLineEdit *EdtPaganteCPF;
    QLineEdit *EdtValor;
    QLineEdit *EdtData;
    QLineEdit *EdtLocal;
    QLineEdit *EdtReferente;
    QLineEdit *EdtEmitente;
    QButtonGroup *RGPessoaEmitente;
    QLabel *LblCPF;
    QLineEdit *EdtCPF;
    QLineEdit *EdtEndereco;
    QLineEdit *EdtCEP;
    QLineEdit *EdtBairro;
    QLineEdit *EdtCidade;
    QLineEdit *EdtEstado;
    // "Notas Promissórias": "Modelo" and "Parcelas" inside
    QWidget *TSPromissorias;
    QTabWidget *PageControlPromissorias;
    QWidget *TSModelo;
    QWidget *TSParcelas;
    QLineEdit *EdtValorProm;
    QLineEdit *EdtQtdeParcelas;
    QLineEdit *EdtDataEmissao;
    QLineEdit *EdtPrimeiroVencimento;
    QLineEdit *EdtLocalProm;
    QLineEdit *EdtBeneficiario;
    QButtonGroup *RGPessoaBeneficiario;
    QLabel *LblBeneficiarioCPF;
    QLineEdit *EdtBeneficiarioCPF;
    QLineEdit *EdtAvalista;
    QLineEdit *EdtAvalistaCPF;
    QLineEdit *EdtEmitenteProm;
    QButtonGroup *RGPessoaEmitenteProm;
    QLabel *LblEmitentePromCPF;
    QLineEdit *EdtEmitentePromCPF;
    QLineEdit *EdtEnderecoProm;
    QLineEdit *EdtCEPProm;
    QLineEdit *EdtBairroProm;
    QLineEdit *EdtCidadeProm;
    QLineEdit *EdtEstadoProm;
    QPushButton *BtnGerarParcelas;
    ds::DbGrid *GridParcelas;
    // "Cheques"
    QWidget *TSCheques;
    QLineEdit *EdtValorCheque;
    QLineEdit *EdtDataCheque;
    QLineEdit *EdtLocalCheque;
    QLineEdit *EdtNominal;
    QLineEdit *EdtReferenteCheque;
    QLineEdit *EdtBanco;
    QLineEdit *EdtAgencia;
    QLineEdit *EdtConta;
    QCheckBox *CkCruzado;
    QPushButton *BtnIncluirCheque;
    QPushButton *BtnExcluirCheque;
    ds::DbGrid *GridCheques;

    QPushButton *BtnGerar;
    QPushButton *BtnSair;

protected:
    void done(int resultado) override;

private:
    struct Padroes
    {
        QString nome, endereco, cep, bairro, cidade, estado, cnpj;
        QString banco, agencia, conta;
    };

    void BtnGerarClick();
    void BtnGerarParcelasClick();
    void BtnIncluirChequeClick();
    void BtnExcluirChequeClick();
    // False (after telling the user) when the count is no whole number.
    bool gerarParcelas();
    void gerarRecibo();
    void incluirCheque();
    void padroesCheque();
    void abrirGerador();
    void atualizarBotoes();
    ds::DataSet *documentos() const;

    QString m_modo = QStringLiteral("NORMAL");
    Padroes m_padroes;
    ds::DataSource *m_fonte = nullptr;
};

class RegistroJanelas;
// Registers the documents window (also as "Ut_PreencheDocumentos").
void RegistrarJanelasDocumentos(RegistroJanelas &registro);
