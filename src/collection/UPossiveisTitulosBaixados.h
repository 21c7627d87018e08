#pragma once

#include "collection/BaixaManual.h"

#include <QDialog>
#include <QSqlDatabase>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// A confirmed title still open after its due date plus its account's
// write-off days (the main settings' when the account has none).
struct TituloParaBaixa
{
    ChaveTitulo chave;
    QDate vencimento, ultimoDia;
    QString origem, nome, mesRef;
    int locacao = 0;
    Currency valor;
};
// Latest due date first; `hoje` is compared with the last day to write off.
QList<TituloParaBaixa> TitulosParaBaixar(const QSqlDatabase &db, const QDate &hoje);

// "Cobrança Bancária - Posíveis títulso a serem baixados": the titles above,
// the current one's items, and the write-off, deletion or settlement of the
// current title or of all of them through BaixarTitulos (a write-off also
// records the instruction due at the bank). The list is read anew after
// every apply.
class TFrm_PossiveisTitulosBaixados : public QDialog, private InterlocutorBaixa
{
    Q_OBJECT
public:
    TFrm_PossiveisTitulosBaixados(QWidget *dono, const QSqlDatabase &db);

    // The two lines of the header, set by whoever opens the window.
    void DefinirCabecalho(const QString &titulo, const QString &texto);
    void Listar();

    QLabel *LblTitulo = nullptr;
    QLabel *LblTexto = nullptr;
    QTableWidget *GridTitulos = nullptr;
    QTableWidget *GridItens = nullptr;
    QRadioButton *RbSelecionado = nullptr;
    QRadioButton *RbTodos = nullptr;
    QRadioButton *RbBaixar = nullptr;
    QRadioButton *RbExcluir = nullptr;
    QRadioButton *RbLiquidar = nullptr;
    QGroupBox *Db3 = nullptr;
    QDateEdit *EdDataPgto = nullptr;
    QLineEdit *EdValorPago = nullptr;
    QRadioButton *RbContaCorrente = nullptr;
    QRadioButton *RbCaixa = nullptr;
    QPushButton *BtnBaixar = nullptr;
    QPushButton *BtnCancelarBaixas = nullptr;
    QPushButton *BtnFechar = nullptr;

    void reject() override;

private:
    void TituloAtual();
    void RgAcaoClick();
    void BtnBaixarClick();
    void Progresso(int atual, int total) override;
    bool Cancelado() override;

    QSqlDatabase m_db;
    QList<TituloParaBaixa> m_titulos;
    bool m_executando = false;
    bool m_cancelado = false;
};
