#pragma once

#include "clients/consultacpf.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// "Consulta CPF on-line": asks the credit-check service about a CPF with the
// agency's account, shows the answer, records each query in CONSULTACPF and
// lists the CPF's earlier queries. The password is sent to the service only.
class TFrm_ConsultaCPF : public QDialog
{
    Q_OBJECT

public:
    TFrm_ConsultaCPF(TDM &dm, QWidget *parent = nullptr);
    ~TFrm_ConsultaCPF() override;

    // The CPF a registry checks, in the box, which is then disabled.
    void DefinirCPF(const QString &cpf);

    void btnQueryCPFClick();
    void btnSinteseCadastralClick();
    void btnConsultaDetalhadaClick();

    // How long a call may take.
    int TempoLimiteMs = 30000;

    QLineEdit *meCPF;
    QLabel *stxNome;
    QLabel *stxDataNasc;
    QLabel *stxNomeMae;
    QLabel *stxMensagem;
    QLabel *stxSituacaoDocumento;
    QLabel *stxQtdePendencias;
    QLabel *ImgPositivo;
    QLabel *ImgNegativo;
    QPushButton *btnQueryCPF;
    QPushButton *btnSinteseCadastral;
    QPushButton *btnConsultaDetalhada;
    QPushButton *BtnFechar;
    QTabWidget *PageControl1;
    QWidget *TSHistorico;
    QWidget *TSConsultaAtual;
    QWidget *TSPacoteXml;
    ds::DbGrid *GridHistorico;
    QTableWidget *GridConsultaAtual;
    QPlainTextEdit *MemoXml;

    static const QString NaoDisponivel;

private:
    QString digitosCPF() const;
    void meCPFChange();
    // The steps the three buttons share; false when the box is empty.
    bool iniciarConsulta();
    consultacpf::Resposta chamar(consultacpf::Operacao operacao);
    void mostrarResultado(const consultacpf::Resposta &resposta, bool detalhada);
    void mostrarConsultaAtual(const consultacpf::Resposta &resposta);
    // The positive or negative picture; false (both hidden) when nothing came.
    bool escolherFigura();
    void gravar(bool detalhada);
    void ocultarFiguras();

    TDM &m_dm;
    ds::DataSource *m_fonte;
    QString m_sqlBase;
    bool m_gravando = false;
};
