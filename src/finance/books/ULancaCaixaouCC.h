#pragma once

#include "common/forms/LancamentoFinanceiro.h"

#include <QDialog>
#include <QSqlDatabase>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "LANÇAMENTO FINANCEIRO": one movement of money into the cash book or a
// bank account. The caller fills it from a request (Preencher); "&Lançar"
// posts one line through the ledger and closes only once it is stored.
class TFrm_LancaCaixaouCC : public QDialog
{
    Q_OBJECT

public:
    TFrm_LancaCaixaouCC(QWidget *dono, const QSqlDatabase &db);
    ~TFrm_LancaCaixaouCC() override;

    // The caller's steps: the book (a change of book runs its choice), then
    // type, value, document, history, date and cost centre when given, the
    // account (else the default one) and the origin.
    void Preencher(const PedidoLancamento &pedido);
    const ResultadoLancamento &Resultado() const { return m_resultado; }

    // Shown modally, or "&Lançar" pressed without showing it.
    static ResultadoLancamento Executar(QWidget *dono, const QSqlDatabase &db, const PedidoLancamento &pedido, bool mostrar);
    // Shown modally as a chooser: "&Lançar" checks the line and closes with
    // it unwritten; closing it, the question answered "Sim" is "no
    // movement", "Não" gives the operation up.
    static EscolhaLancamento Escolher(QWidget *dono, const QSqlDatabase &db, const PedidoLancamento &pedido);

    QGroupBox *RGLancar;
    QButtonGroup *GrupoLancar;
    QRadioButton *RbCaixa;
    QRadioButton *RbContaCorrente;
    QLineEdit *EdtTipo;
    QLineEdit *EdtData;
    QLineEdit *EdtValor;
    QLineEdit *EdtHistorico;
    QLineEdit *EdtDocumento;
    QLabel *LblCentro;
    QLineEdit *EdtCodCentro;
    QLineEdit *EdtCentro;
    QPushButton *BtnCentro;
    QLabel *LblConta;
    QLineEdit *edtContaBancaria;
    QLineEdit *edtConta;
    QPushButton *BtnConta;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

    QString TipoOrigem;
    int CodigoOrigem = 0;

    void RGLancarClick();
    void BtnOKClick();
    void BtnCentroClick();
    void BtnContaClick();
    void edtContaBancariaExit();

public slots:
    void reject() override;

private:
    void mostrarConta(int codigo, const QString &rotulo);
    void mostrarCentro(const QVariant &codigo, const QString &descricao);
    PedidoLancamento pedido() const;

    QSqlDatabase m_db;
    Currency m_valor;
    // The caller's cost centre, which a cash posting shows.
    QVariant m_centroPedido;
    QString m_descricaoCentroPedido;
    bool m_silencioso = false;
    bool m_escolher = false;
    ResultadoLancamento m_resultado;
    EscolhaLancamento m_escolha = EscolhaLancamento::Cancelada();
};
