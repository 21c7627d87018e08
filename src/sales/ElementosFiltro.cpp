/*
 * Builds the date range box and the code-and-name item texts of the report filters, and reads a
 * typed date back. The box and the reader share one format, FormatoDataFiltro, so a text the box
 * fills in parses again under the same pattern.
 */
#include "sales/ElementosFiltro.h"

#include "common/forms/ControlesFiltro.h"
#include "platform/core/Relogio.h"
#include "platform/ui/FieldBinding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

QString ItemCodigoNome(int codigo, const QString &nome)
{
    return u' ' + QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0')) + QStringLiteral(" - ") + nome;
}

IntervaloDatas CriarIntervaloDatas(QWidget *dono)
{
    IntervaloDatas d;
    d.caixa = new QGroupBox(QStringLiteral("Intervalo de Data"), dono);
    d.marca = new QCheckBox(QStringLiteral("Intervalo de Data"), d.caixa);
    d.inicial = new QLineEdit(d.caixa);
    d.final = new QLineEdit(d.caixa);
    const QString mascara = ds::FieldBinding::mascaraQt(QStringLiteral("!99/99/9900;1;_"));
    const QDate hoje = Relogio::Hoje();
    // The start is 365 days back, not the same day of last year: from 31/12/2024 it is 01/01/2024.
    for (auto [e, data] : {std::pair{d.inicial, hoje.addDays(-365)}, std::pair{d.final, hoje}}) {
        e->setInputMask(mascara);
        e->setText(data.toString(FormatoDataFiltro));
        // Matches the unticked check box, since toggled fires only on a change.
        e->setEnabled(false);
        e->setFixedWidth(100);
    }
    auto *l = new QGridLayout(d.caixa);
    l->addWidget(d.marca, 0, 0, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Inicial"), d.caixa), 1, 0);
    l->addWidget(d.inicial, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Final"), d.caixa), 2, 0);
    l->addWidget(d.final, 2, 1);
    // Captures the two edits themselves, as `d` is gone by the time the slot runs.
    QObject::connect(d.marca, &QCheckBox::toggled, d.caixa, [inicial = d.inicial, final = d.final](bool marcado) {
        inicial->setEnabled(marcado);
        final->setEnabled(marcado);
    });
    return d;
}

QDate DataDigitada(const QLineEdit *caixa)
{
    return QDate::fromString(caixa->text(), FormatoDataFiltro);
}
