#pragma once

#include "finance/movements/CentralMovimentos.h"

#include <QDialog>
#include <QSqlDatabase>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The movements centre: the period and kinds of a forecast, its generation
// over the engine with both progress bars, and the movements screen after it.
class Tfrm_CentralMovimentacoes : public QDialog
{
    Q_OBJECT

public:
    Tfrm_CentralMovimentacoes(QWidget *parent, const QSqlDatabase &db);
    ~Tfrm_CentralMovimentacoes() override;

    // The last generation's records, which the movements screen reads.
    const QList<Movimento> &Movimentos() const { return m_movimentos; }
    // … its opening balances and the kinds it generated.
    const QList<SaldoInicial> &SaldosIniciais() const { return m_saldos; }
    const QSet<PassoCentral> &Gerados() const { return m_gerados; }
    QSqlDatabase Banco() const { return m_db; }

    // The synthesis of a rental month (printed report); while none is
    // registered the synthesis view stays disabled.
    static std::function<void(Tfrm_CentralMovimentacoes &)> &Sintese();

    void AlternarProcessamento(bool ocioso);
    void BtnLocClick();
    void rgPrevisaoSaldoClick();
    void SpeedButton1Click();

    QRadioButton *rgPrevisaoSaldo;
    QRadioButton *rgSintese;
    QFrame *pnPeriodo;
    QLineEdit *edtDe;
    QLineEdit *edtAte;
    QFrame *pnPeriodoSintese;
    QLineEdit *edtDe1;
    QLineEdit *edtAte1;
    QPushButton *SpeedButton1;
    QFrame *pnTipos;
    QCheckBox *cbContaPagar;
    QCheckBox *cbContaReceber;
    QCheckBox *cbImoveis;
    QCheckBox *cbLocacoes;
    QCheckBox *cbVendas;
    QFrame *pnCidades;
    QComboBox *cbCidades;
    QFrame *pnVisualizar;
    QPushButton *BtnLoc;
    QPushButton *btnCancelar;
    QFrame *pngerando;
    QLabel *lbGerando;
    QProgressBar *pb1;
    QFrame *pnGerandoTudo;
    QProgressBar *pb2;

protected:
    void showEvent(QShowEvent *evento) override;
    bool event(QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void reject() override;

private:
    void VerificarPermissao();
    void ListarCidades();
    void Falhar(const QString &mensagem, const QString &titulo, unsigned icone);

    QSqlDatabase m_db;
    QList<Movimento> m_movimentos;
    QList<SaldoInicial> m_saldos;
    QSet<PassoCentral> m_gerados;
    bool m_ocupado = false;
    bool m_cancelar = false;
    bool m_semPermissao = false;
};

// The open centre (null when none is), as the movements screen finds it.
extern Tfrm_CentralMovimentacoes *frm_CentralMovimentacoes;
