/*
 * Builds the birthday list from the shared client columns plus two labels whose text is computed
 * while printing. A hook on the detail band runs before each row prints, reads the birth date of
 * the current row and fills both labels.
 */
#include "clients/URelClientesAniversariantes.h"

#include "clients/AniversariosClientes.h"
#include "clients/URelClientes.h"
#include "platform/report/FonteDados.h"

TFrm_RelClientesAniversariantes::TFrm_RelClientesAniversariantes(QObject *owner, TDM &dm, const QDate &inicioIntervalo)
    : TFrm_RelPai(owner, dm)
    , m_inicio(inicioIntervalo)
{
    TFrm_RelClientes::AdicionarColunasCliente(*this, QStringLiteral("UF"));
    // These headings name no field; their positions and widths must match the two labels below, or
    // the values drift away from them.
    AdicionarColuna(QStringLiteral("Aniversário"), QString(), 850, 80);
    AdicionarColuna(QStringLiteral("Idade"), QString(), 935, 50);
    // The two computed columns, filled row by row.
    LblAniversario = RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(850, 3, 80, 12));
    LblIdade = RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(935, 3, 50, 12));
    for (rel::Rotulo *r : {LblAniversario, LblIdade})
        r->setAjustarLargura(false);
    RLDetailGrid1->antesImprimir = [this](rel::Banda &, bool &) { RLDetailGrid1BeforePrint(); };
}

void TFrm_RelClientesAniversariantes::RLDetailGrid1BeforePrint()
{
    const QDate nascimento = Rep1.dados()->valor(QStringLiteral("CL_NASCIMENTO")).toDate();
    // The same labels serve all rows, so a missing birth date has to blank them, or the previous
    // client's values would print again.
    LblAniversario->setTexto(nascimento.isValid() ? nascimento.toString(QStringLiteral("dd/MM")) : QString());
    LblIdade->setTexto(nascimento.isValid() ? QString::number(AniversariosClientes::IdadeNoAniversario(nascimento, m_inicio))
                                            : QString());
}
