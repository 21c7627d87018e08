/*
 * Builds the input controls of the filter dialogs with their limits, masks and starting state
 * already set, so a dialog only places them and reads them. GrupoOpcoes wraps PreencherOpcoes in a
 * titled box, and both number the options from zero in the order of the texts.
 */
#include "common/forms/ControlesFiltro.h"

#include "platform/ui/FieldBinding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QRegularExpressionValidator>

QLineEdit *EditNumero(QWidget *pai, int digitos)
{
    auto *e = new QLineEdit(pai);
    e->setMaxLength(digitos);
    // For 4 digits the pattern is \d{0,4}, so an empty edit is valid and callers must expect it;
    // the width below becomes 4 * 12 + 14 = 62 pixels.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digitos)), e));
    e->setFixedWidth(digitos * 12 + 14);
    return e;
}

QLineEdit *EditData(QWidget *pai, const QString &mascara)
{
    auto *e = new QLineEdit(pai);
    e->setInputMask(ds::FieldBinding::mascaraQt(mascara));
    e->setFixedWidth(90);
    return e;
}

QComboBox *Escolha(QWidget *pai, const char *nome, const QStringList &itens)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    return c;
}

QPushButton *Botao(QWidget *pai, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setAutoDefault(false);
    return b;
}

QLabel *Titulo(QWidget *pai, const QString &texto)
{
    auto *titulo = new QLabel(texto, pai);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPixelSize(17);
    titulo->setFont(negrito);
    return titulo;
}

QCheckBox *CaixaTodos(const QString &texto, QComboBox *escolha, QWidget *pai)
{
    auto *caixa = new QCheckBox(texto, pai);
    // The choice is the connection's context object, so the handler is dropped if the choice is
    // destroyed before the box.
    QObject::connect(caixa, &QCheckBox::toggled, escolha, [escolha](bool marcada) { escolha->setEnabled(!marcada); });
    // Ticked after the connection is made, so the handler already runs for the starting state.
    caixa->setChecked(true);
    escolha->setEnabled(false);
    return caixa;
}

QButtonGroup *PreencherOpcoes(QGroupBox *caixa, const QStringList &textos, int marcado, Qt::Orientation sentido)
{
    auto *grupo = new QButtonGroup(caixa);
    // A layout built with the box as parent installs itself on it, so the box must not have a
    // layout yet.
    QBoxLayout *linhas = sentido == Qt::Vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(caixa)) : new QHBoxLayout(caixa);
    for (int i = 0; i < textos.size(); ++i) {
        auto *b = new QRadioButton(textos.at(i), caixa);
        // The id is the text's index: with three texts, checkedId() gives 0, 1 or 2, and -1 while
        // none is checked.
        grupo->addButton(b, i);
        linhas->addWidget(b);
    }
    // The index must be below the number of texts, as button() returns null for an unknown id.
    if (marcado >= 0)
        grupo->button(marcado)->setChecked(true);
    return grupo;
}

QButtonGroup *GrupoOpcoes(QWidget *dono, const QString &titulo, const QStringList &textos, int marcado, QLayout *destino)
{
    auto *caixa = new QGroupBox(titulo, dono);
    QButtonGroup *grupo = PreencherOpcoes(caixa, textos, marcado);
    destino->addWidget(caixa);
    return grupo;
}
