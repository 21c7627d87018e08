#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace ds {
class DataSource;
class DbGrid;
}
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
// band reports with the amount in words ("Gerar &Documento"); in the mode
// "CHEQUES" only the cheque page, whose records (`Cds_RecibosTemp`, emptied
// when the window is made) go to the user report templates of
// "DOCUMENTOS AVULSOS".
class TFrm_PreencheDocumentos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_PreencheDocumentos(QWidget *owner = nullptr);

    void Preencher(const DadosRecibo &dados);
    // "NORMAL" (on creation) or "CHEQUES": the other pages hidden, the
    // documents are the cheque records the caller appended.
    void DefinirModo(const QString &modo);
    QString Modo() const { return m_modo; }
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
    QWidget *TSRecibos;
    QWidget *TSCheques;
    ds::DbGrid *GridCheques;
    QPushButton *BtnGerar;
    QPushButton *BtnSair;

protected:
    void done(int resultado) override;

private:
    void BtnGerarClick();

    QString m_modo = QStringLiteral("NORMAL");
    ds::DataSource *m_fonteCheques = nullptr;
};

class RegistroJanelas;
// Registers the documents window (also as "Ut_PreencheDocumentos").
void RegistrarJanelasDocumentos(RegistroJanelas &registro);
