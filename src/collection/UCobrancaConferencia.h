#pragma once

#include "collection/AcoesTitulos.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// A title beside the tenant receipts that may hold it: the receipt made by
// settling it (same our-number and rental) and the receipt holding the rent
// of its rental and month (the document number in either form).
struct TituloConferencia
{
    ChaveTitulo chave;
    QString situacao, origem, mesRef, sacado;
    int locacao = 0;
    QDate vencimento, pagamento;
    Currency valor;
    int recibo = 0;        // the rent's receipt
    int codigoRecibo = 0;  // the title's own receipt

    // A liquidated rent title whose rent no receipt holds.
    bool pendente() const { return situacao == u"LIQUIDADO" && origem == u"LOCACAO" && recibo == 0 && codigoRecibo == 0; }
};

struct FiltroConferencia
{
    int exibir = 12;        // CBExibir's index; 12 the pending titles
    QString nossoNumero;    // alone when given
    QString locacao;
    int intervalo = 3;      // 0 none, 1 issue, 2 due, 3 payment date
    QDate de, ate;
};

// The listed titles; refused (std::invalid_argument) when a field is no
// our-number or rental.
QList<TituloConferencia> TitulosConferencia(const QSqlDatabase &db, const FiltroConferencia &filtro);

// "Velquora - Cobrança Bancária - Conferência de Quitações": the titles by
// the filter, the current one's receipt and lines, and the settlement of
// the current pending title or of every pending one, one transaction each;
// critics are shown in the criticism window at the end.
class TFrm_CobrancaConferencia : public QDialog
{
    Q_OBJECT
public:
    TFrm_CobrancaConferencia(QWidget *dono, const QSqlDatabase &db);

    void Filtrar();
    void QuitarTitulos(bool todos);

    QComboBox *CBExibir = nullptr;
    QLineEdit *EdtNossoNumero = nullptr;
    QLineEdit *EdtLocacao = nullptr;
    QComboBox *CBIntervalo = nullptr;
    QLineEdit *EdtDataIni = nullptr;
    QLineEdit *EdtDataFim = nullptr;
    QPushButton *BtnPesquisa = nullptr;
    QTableWidget *GridLista = nullptr;
    QLabel *LblReg = nullptr;
    QLabel *LblRecibo = nullptr;
    QTableWidget *GridRecibo = nullptr;
    QLabel *PnlNaoQuitado = nullptr;
    QPushButton *BtnQuitar = nullptr;
    QPushButton *BtnQuitarTodos = nullptr;
    QPushButton *BtnFechar = nullptr;

    const QList<TituloConferencia> &Titulos() const { return m_titulos; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void TituloAtual();
    void Mostrar(const std::optional<ChaveTitulo> &manter = std::nullopt);

    QSqlDatabase m_db;
    FiltroConferencia m_filtro;
    QList<TituloConferencia> m_titulos;
};
