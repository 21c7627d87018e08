/*
 * Lets the user pick which agency's batch of NFS-e to send, and asks for confirmation before
 * accepting. LinhaAgenciaNFSe formats one agency's number, name, note count and total as a line of
 * text, and the dialog lists the lines it is given. The chosen number is read back from the line's
 * first three characters, so the text is both display and data, and the two ends must change
 * together.
 */
#include "nfse/UCad_NFSESelecionaAgencia.h"

#include "common/forms/CabecalhoJanela.h"
#include "platform/ui/Dialogos.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Zero-pads the number to three digits, so agency 7 starts the line with "007 - "; agency 0
// ignores `nome` and shows the sole-issuer label.
QString LinhaAgenciaNFSe(int agencia, const QString &nome, int quantidade, Currency total)
{
    return QStringLiteral("%1").arg(agencia, 3, 10, QLatin1Char('0')) + QStringLiteral(" - ")
           + (agencia == 0 ? QStringLiteral("EMITENTE ÚNICO") : nome) + QStringLiteral(" - Quantidade de NFS-e: [ ")
           + QString::number(quantidade) + QStringLiteral(" ] ") + QStringLiteral("Total: R$") + total.toBr();
}

TFrm_Cad_NFSESelecionaAgencia::TFrm_Cad_NFSESelecionaAgencia(const QStringList &linhas, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Cad_NFSESelecionaAgencia"));
    setWindowTitle(QStringLiteral("Agências com NFS-e disponíveis para envio"));
    auto *layout = new QVBoxLayout(this);
    auto *faixa = new QHBoxLayout;
    CabecalhoJanela(this, faixa, QStringLiteral("Agência para Emissão"), QStringLiteral("Velquora"));
    layout->addLayout(faixa);
    layout->addWidget(new QLabel(QStringLiteral("Selecione a Agência:"), this));
    LBAgencias = new QListWidget(this);
    LBAgencias->setObjectName(QStringLiteral("LBAgencias"));
    LBAgencias->addItems(linhas);
    // An accented capital (the Ú of «EMITENTE ÚNICO») rises above the font's
    // line height, the list's row height: the rows leave room for it.
    const QFontMetrics metricas = LBAgencias->fontMetrics();
    for (int i = 0; i < LBAgencias->count(); ++i)
        LBAgencias->item(i)->setSizeHint(QSize(metricas.horizontalAdvance(LBAgencias->item(i)->text()) + 8, metricas.height() + 8));
    // Preselects the first line so Confirmar works at once; an empty list leaves no current item.
    if (LBAgencias->count() > 0)
        LBAgencias->setCurrentRow(0);
    layout->addWidget(LBAgencias);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFrm_Cad_NFSESelecionaAgencia::BtnConfirmarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 300);
}

void TFrm_Cad_NFSESelecionaAgencia::BtnConfirmarClick()
{
    QListWidgetItem *item = LBAgencias->currentItem();
    // An item can stay current after Ctrl+click deselects it, so both conditions are checked.
    if (!item || !item->isSelected()) {
        Dialogos::MessageDlg(QStringLiteral("Por favor, selecione uma agência para emissão."), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    const QString linha = item->text();
    if (Dialogos::MessageDlg(QStringLiteral("Será realizado o envio do seguinte lote:\r\r") + linha + QStringLiteral("\r\r")
                                 + QStringLiteral("Confirma o envio neste instante?"),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim) {
        // Answering no closes the whole dialog as cancelled instead of returning to the list.
        reject();
        return;
    }
    // "007 - ..." yields 7 and "000 - ..." yields 0; set before accept() so it is ready when the
    // dialog closes.
    m_agencia = linha.left(3).toInt();
    accept();
}
