#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace rel {
class Documento;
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

// The stand-alone documents window: the "Recibos" tab, printed through the
// band reports with the amount in words ("Gerar &Documento").
class TFrm_PreencheDocumentos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_PreencheDocumentos(QWidget *owner = nullptr);

    void Preencher(const DadosRecibo &dados);
    // The receipt as the fields now read.
    rel::Documento GerarRecibo() const;

    QTabWidget *PageControl1;
    QLineEdit *EdtPagante;
    QButtonGroup *RGPessoa;
    QLineEdit *EdtPaganteCPF;
    QLineEdit *EdtValor;
    QLineEdit *EdtData;
    QLineEdit *EdtReferente;
    QLineEdit *EdtEmitente;
    QButtonGroup *RGPessoaEmitente;
    QLineEdit *EdtCPF;
    QLineEdit *EdtEndereco;
    QLineEdit *EdtCEP;
    QLineEdit *EdtBairro;
    QLineEdit *EdtCidade;
    QLineEdit *EdtEstado;
    QPushButton *BtnGerar;

private:
    void BtnGerarClick();
};

class RegistroJanelas;
// Registers the documents window (also as "Ut_PreencheDocumentos").
void RegistrarJanelasDocumentos(RegistroJanelas &registro);
