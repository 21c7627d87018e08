/*
 * Creates the controls for choosing contracts and handles the keys of the code edit, while the
 * window places them and reacts to their signals. The enum values serve as button ids, so the mode
 * read, set and compared is the same number throughout. Enabling the code edit is a separate step
 * that the window asks for after a change of mode.
 */
#include "contracts/reajustes/SelecaoLocacao.h"

#include "common/forms/ControlesFiltro.h"
#include "common/library/FuncoesTexto.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Members are built in the order the class declares them, so caixa must stay before RGSelecao, and
// pnFiltro before its label and button.
SelecaoLocacao::SelecaoLocacao(QWidget *janela, const QString &titulo, const QList<int> &modos)
    : QObject(janela)
    , EdtLocacao(new QLineEdit(janela))
    , BtnLocacao(Botao(janela, QStringLiteral("...")))
    , caixa(new QGroupBox(titulo, janela))
    , RGSelecao(new QButtonGroup(caixa))
    , btnFiltrar(Botao(janela, QStringLiteral("Fi&ltrar")))
    , pnFiltro(new QWidget(janela))
    , lblFiltro(new QLabel(pnFiltro))
    , btnRemover(Botao(pnFiltro, QStringLiteral("Retira Filtro")))
    , m_janela(janela)
{
    EdtLocacao->setObjectName(QStringLiteral("EdtLocacao"));
    BtnLocacao->setObjectName(QStringLiteral("BtnLocacao"));
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    auto *opcoes = new QHBoxLayout(caixa);
    const QString nomes[] = {QStringLiteral("Selecionada"), QStringLiteral("Filtradas"), QStringLiteral("Todas")};
    for (int modo : modos) {
        // The mode is both the index into the names and the button's id.
        auto *r = new QRadioButton(nomes[modo], caixa);
        RGSelecao->addButton(r, modo);
        opcoes->addWidget(r);
    }
    // The modes passed in must include Selecionada, since button() returns null for an unknown id.
    RGSelecao->button(Selecionada)->setChecked(true);
    auto *filtro = new QHBoxLayout(pnFiltro);
    filtro->addWidget(new QLabel(QStringLiteral("Filtro Ativo:"), pnFiltro));
    filtro->addWidget(lblFiltro, 1);
    filtro->addWidget(btnRemover);
    pnFiltro->hide();
    EdtLocacao->installEventFilter(this);
}

std::optional<int> SelecaoLocacao::CodigoDigitado()
{
    // The padded text is written back to the edit: "7" becomes "0007" and the result is 7.
    EdtLocacao->setText(AjustaTamanho(EdtLocacao->text().trimmed(), 4, QStringLiteral("E"), QStringLiteral("0"), false));
    bool numero = false;
    const int codigo = EdtLocacao->text().toInt(&numero);
    return numero ? std::optional<int>(codigo) : std::nullopt;
}

int SelecaoLocacao::modo() const { return RGSelecao->checkedId(); }

// Checking a button from code does not emit idClicked, so the window's click handler does not run.
void SelecaoLocacao::escolher(int modo) { RGSelecao->button(modo)->setChecked(true); }

void SelecaoLocacao::habilitarCodigo()
{
    EdtLocacao->setEnabled(modo() == Selecionada);
    BtnLocacao->setEnabled(modo() == Selecionada);
}

void SelecaoLocacao::mostrarFiltro(const QString &descricao)
{
    lblFiltro->setText(descricao);
    pnFiltro->setVisible(!descricao.isEmpty());
}

bool SelecaoLocacao::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdtLocacao && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_F3) {
            BtnLocacao->click();
            return true;
        }
        // Swallowing Enter keeps it from pressing the dialog's default button; the loss of focus
        // makes the edit emit editingFinished. With an empty edit the key goes on as usual.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && !EdtLocacao->text().trimmed().isEmpty()) {
            EdtLocacao->nextInFocusChain()->setFocus();
            return true;
        }
    }
    return QObject::eventFilter(objeto, evento);
}
