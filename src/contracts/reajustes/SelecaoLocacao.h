#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The contract choice the run and history windows share: the code edit
// with its look-up button (F3; Enter moves on from a typed code), the box
// "Selecionada", "Filtradas", "Todas", "Fi&ltrar" and the filter panel.
class SelecaoLocacao : public QObject
{
    Q_OBJECT

public:
    enum { Selecionada, Filtradas, Todas };

    // `titulo` heads the box; `modos` are the choices it offers.
    explicit SelecaoLocacao(QWidget *janela, const QString &titulo = QStringLiteral("Locação"),
                            const QList<int> &modos = {Selecionada, Filtradas, Todas});

    QLineEdit *EdtLocacao;
    QPushButton *BtnLocacao;
    QGroupBox *caixa;
    QButtonGroup *RGSelecao;
    QPushButton *btnFiltrar;
    QWidget *pnFiltro;
    QLabel *lblFiltro;
    QPushButton *btnRemover;

    // The typed code padded to four digits; nothing when it is not a number.
    std::optional<int> CodigoDigitado();
    int modo() const;
    void escolher(int modo);
    // The code edit and its look-up serve "Selecionada" only.
    void habilitarCodigo();
    void mostrarFiltro(const QString &descricao);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *m_janela;
};
