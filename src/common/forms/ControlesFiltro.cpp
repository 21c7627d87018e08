#include "common/forms/ControlesFiltro.h"

#include "platform/ui/FieldBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

QLineEdit *EditNumero(QWidget *pai, int digitos)
{
    auto *e = new QLineEdit(pai);
    e->setMaxLength(digitos);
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
    QObject::connect(caixa, &QCheckBox::toggled, escolha, [escolha](bool marcada) { escolha->setEnabled(!marcada); });
    caixa->setChecked(true);
    escolha->setEnabled(false);
    return caixa;
}
