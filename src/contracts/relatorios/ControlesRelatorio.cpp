/*
 * Reads the typed dates of the listing filters, shows their shared warnings, and lends a Cadeia
 * another statement for as long as a QuadroTrocado lives.
 */
#include "contracts/relatorios/ControlesRelatorio.h"

#include "common/data/Cadeia.h"
#include "platform/ui/Dialogos.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>

QList<QRadioButton *> BotoesDoGrupo(QButtonGroup *grupo)
{
    QList<QRadioButton *> botoes;
    // Stops at the first id without a button, so the ids must run from 0 without gaps.
    for (int i = 0; grupo->button(i); ++i)
        botoes << static_cast<QRadioButton *>(grupo->button(i));
    return botoes;
}

QDate LerData(const QLineEdit *caixa)
{
    // The calendar is checked too: 31/02/2024 gives a null date.
    return QDate::fromString(caixa->text(), QStringLiteral("dd/MM/yyyy"));
}

void AvisarDataInvalida(QLineEdit *caixa)
{
    Dialogos::MessageBox(QStringLiteral("Data Inválida. Por favor, informe uma data válida"), QStringLiteral("Atenção (Data)"),
                         Dialogos::MB_ICONERROR);
    caixa->setFocus();
}

bool LerPeriodo(QLineEdit *edtIni, QLineEdit *edtFim, QDate &inicio, QDate &fim)
{
    inicio = LerData(edtIni);
    fim = LerData(edtFim);
    if (!inicio.isValid() || !fim.isValid()) {
        AvisarDataInvalida(edtIni);
        return false;
    }
    if (fim < inicio) {
        const QString texto = edtIni->text();
        edtIni->setText(edtFim->text());
        edtFim->setText(texto);
        std::swap(inicio, fim);
    }
    return true;
}

void AvisarSemLinhas()
{
    Dialogos::MessageBox(QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia."),
                         QStringLiteral("Atenção (Filtro)"), Dialogos::MB_ICONERROR);
}

QuadroTrocado::QuadroTrocado(Cadeia &cadeia, const QString &quadro)
    : m_cadeia(cadeia)
    , m_anterior(cadeia.dst().sql())
{
    // The old text was already kept by the initializer list; the chain and its query are closed
    // before the text changes.
    m_cadeia.close();
    m_cadeia.dst().close();
    m_cadeia.dst().setSql(quadro);
}

QuadroTrocado::~QuadroTrocado()
{
    m_cadeia.close();
    // An order set meanwhile names columns of the frame, which the previous statement need not
    // have.
    m_cadeia.setIndexFieldNames({});
    m_cadeia.dst().close();
    m_cadeia.dst().setSql(m_anterior);
}
