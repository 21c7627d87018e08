#include "finance/centre/JanelasCentral.h"

#include "common/data/UDM.h"
#include "common/forms/RegistroJanelas.h"
#include "finance/centre/UCentralMovimentacoes.h"
#include "finance/centre/UMovimentacoes.h"

#include <QLineEdit>

void RegistrarJanelasCentral(RegistroJanelas &registro, const std::function<TDM *()> &modulo)
{
    registro.RegistrarJanela(QStringLiteral("Tfrm_CentralMovimentacoes"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new Tfrm_CentralMovimentacoes(dono, dm->SQLConnect()) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("Tfrm_Movimentacoes"), [](QWidget *dono) -> QWidget * {
        const Tfrm_CentralMovimentacoes *c = frm_CentralMovimentacoes;
        if (!c)
            return nullptr;
        const auto data = [](const QLineEdit *e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); };
        return new Tfrm_Movimentacoes(dono, {c->Banco(), c->Movimentos(), c->SaldosIniciais(), data(c->edtDe), data(c->edtAte),
                                             c->Gerados()});
    });
}
