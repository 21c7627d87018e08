/*
 * Builds the frame the item dialogs start from, returning pointers to widgets the dialog itself
 * owns, and reaches the current item's fields through the form's item dataset.
 */
#include "receipts/DialogoItemRecibo.h"

#include "receipts/URecibosLocacoes.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *BotaoItem(QDialog *dialogo, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, dialogo);
    b->setObjectName(QString::fromLatin1(nome));
    // Inside a QDialog a push button is auto-default unless told otherwise, so Enter in an edit
    // would press one and save or cancel a half-typed item.
    b->setAutoDefault(false);
    return b;
}

} // namespace

DialogoItemRecibo MontarDialogoItem(QDialog *dialogo, const QString &nome, const QString &titulo, const QString &cabecalho,
                                    const QString &dicaDescricao)
{
    dialogo->setObjectName(nome);
    dialogo->setWindowTitle(titulo);
    auto *rotulo = new QLabel(cabecalho, dialogo);
    rotulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    DialogoItemRecibo d;
    // Created here but put in no layout: the caller adds it to campos at the row it wants.
    d.EdtDescr = EditItem(dialogo, "EdtDescr", dicaDescricao);
    d.BtnOK = BotaoItem(dialogo, "BtnOK", QStringLiteral("&Gravar"));
    d.BtnCancelar = BotaoItem(dialogo, "BtnCancelar", QStringLiteral("&Cancelar"));
    d.campos = new QFormLayout;
    d.caixas = new QVBoxLayout;
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(d.BtnOK);
    botoes->addWidget(d.BtnCancelar);
    // With the dialog as parent this becomes its main layout, so the dialog must not have one yet;
    // addLayout then takes over campos, caixas and botoes.
    auto *v = new QVBoxLayout(dialogo);
    v->addWidget(rotulo);
    v->addLayout(d.campos);
    v->addLayout(d.caixas);
    v->addLayout(botoes);
    return d;
}

QLineEdit *EditItem(QDialog *dialogo, const char *nome, const QString &dica)
{
    auto *e = new QLineEdit(dialogo);
    e->setObjectName(QString::fromLatin1(nome));
    e->setToolTip(dica);
    return e;
}

ds::Field &CampoItem(TFrm_RecibosLocacoes &recibos, const char *campo)
{
    return recibos.CdsDRecLocTemp().field(QString::fromLatin1(campo));
}
