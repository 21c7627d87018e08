#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class Cadeia;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The account and the instruction lines the titles of a receivable's marked
// instalments will carry: the main account (code 0) or a further collection
// account, its bank text as stored, the three lines as typed.
struct ContaTitulos
{
    int conta = 0;
    QString banco;
    QString linhas[3];
};

// "Selecionar Conta Bancária": the collection account for the titles of the
// marked instalments (the instalment chain the receivables registry hands
// over, ordered marked first). "Gerar &Títulos" hands the chosen account and
// lines to the title run, "&Email..." the instalments to the e-mail run of
// their stored titles' slips; the collection library fills both, and until
// it does their buttons stay disabled.
class TFrm_SelecionaContaBancaria : public QDialog
{
    Q_OBJECT

public:
    using Geracao = std::function<void(QWidget *dono, const ContaTitulos &conta, Cadeia &parcelas)>;
    static Geracao &GerarTitulos();
    using Envio = std::function<void(QWidget *dono, Cadeia &parcelas)>;
    static Envio &EnviarEmail();

    TFrm_SelecionaContaBancaria(QWidget *pai, const QSqlDatabase &db, Cadeia &parcelas);

    // The choice as it stands; empty bank text when the account has none.
    ContaTitulos ContaEscolhida() const;

    QButtonGroup *RgContaBancaria;
    QGroupBox *GbContaPrincipal;
    QLineEdit *EdtAgencia;
    QLineEdit *EdtConta;
    QComboBox *CbBanco;
    QTableWidget *DBGCobrancaBancaria;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QPushButton *BtnGerarTitulos;
    QPushButton *BtnEmail;
    QPushButton *BtnCancelar;

private:
    void lerContas();
    void RgContaBancariaClick(int indice);
    void mostrarMensagens();
    void BtnGerarTitulosClick();

    QSqlDatabase m_db;
    Cadeia &m_parcelas;
};
