#pragma once

#include "bank_return/RetornoProvedor.h"
#include "boleto/UBoletoRemessa.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QString>

class QComboBox;
class QDateTimeEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

// The return application screen: the collection account, the return file
// chosen and read (its text dump, "&Abrir Arquivo" writes it to
// APROPRIACAO.TXT), and "&Apropriar", which applies it and ends the run with
// its message, the criticisms and the last application list. A provider
// account shows its date range instead of the file.
class TFrm_ApropriaRetorno : public QDialog
{
    Q_OBJECT
public:
    TFrm_ApropriaRetorno(QWidget *dono, const QSqlDatabase &db);

    // The part of a path after its last folder separator ("\" or "/").
    static void NomeArquivoSemPasta(const QString &caminho, QString &nome);
    // The bank code a return's first line names; `codigo` unchanged when none.
    static void CodigoBancoPeloNome(const QString &linha, QString &codigo);
    static QString ArquivoRelatorio();

    QString ContaSelecionada;
    TBoletoRemessa BoletoRemessa1;

    QComboBox *CBConta = nullptr;
    QLabel *LblArquivo = nullptr;
    QLineEdit *txtNomeArquivoRetorno = nullptr;
    QToolButton *BtnBuscaRetorno = nullptr;
    QLabel *LblRetornosDe = nullptr;
    QLabel *LblAte = nullptr;
    QDateTimeEdit *dtRetornosDe = nullptr;
    QDateTimeEdit *dtRetornosAte = nullptr;
    QPushButton *btnLerRetorno = nullptr;
    QPlainTextEdit *txtRelatorioRetorno = nullptr;
    QTableWidget *DBGrid1 = nullptr;
    QWidget *PnlProcessando = nullptr;
    QLabel *LblAguarde = nullptr;
    QProgressBar *ProgressGeral = nullptr;
    QPushButton *BtnTexto = nullptr;
    QPushButton *BtnApropriar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    // The file dialog "BtnBuscaRetorno" shows (the program's own, not the desktop's).
    QFileDialog *OpenDialog = nullptr;

    bool ModoProvedor() const;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void CBContaChange();
    void BtnBuscaRetornoClick();
    void BtnTextoClick();
    void btnLerRetornoClick();
    void BtnApropriarClick();
    void ApropriarProvedor();
    // The settled charges of the chosen account; a failure is said here.
    bool LerProvedor(TipoContaProvedor tipo, LeituraProvedor &leitura);
    void CarregarApropriados();

    QSqlDatabase m_db;
    QString m_arquivo;
};

// The last application list (Apropriados.xml of the data folder): shown
// modally over `dono`; with no rows only the message is said.
void MostrarUltimaApropriacao(QWidget *dono, const QSqlDatabase &db);

// Installs the return screen and the last application list as the bank
// collection screen's "&Retorno" and "&Apropriação".
void RegistrarJanelasRetorno(std::function<QSqlDatabase()> conexao);
