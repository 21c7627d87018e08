/*
 * Registers the factories of two windows under fixed names and installs the callback that prints
 * the rental synthesis. The centre's factory asks `modulo` for the data module and gives null
 * without one. The list's factory takes its data from the open centre, found through the global
 * pointer, so it gives null when no centre is open. For the synthesis, control comes back from the
 * centre with its generated movements, which are reduced to rental codes, computed into a report
 * and previewed.
 */
#include "finance/centre/JanelasCentral.h"

#include "common/data/UDM.h"
#include "common/forms/RegistroJanelas.h"
#include "finance/centre/UCentralMovimentacoes.h"
#include "finance/centre/UMovimentacoes.h"
#include "finance/centre/URelLocacoes_Sintese.h"
#include "finance/movements/SinteseFinanceira.h"
#include "platform/data/ErroBanco.h"
#include "platform/ui/Dialogos.h"
#include "receipt_run/ExecucaoComum.h"
#include "receipt_run/GeracaoLocatario.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Text that does not parse, such as an unfilled mask, gives an invalid QDate and no error.
QDate Data(const QLineEdit *e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); }

// The synthesis of the centre's rental records, previewed.
void ImprimirSintese(Tfrm_CentralMovimentacoes &c, TDM &dm)
{
    Sintese sintese;
    try {
        QList<int> locacoes;
        QSet<int> vistas;
        // One rental can have several movements: the set drops repeats while the list keeps the
        // order of first appearance, so codes 7, 3, 7 give 7, 3.
        for (const Movimento &m : c.Movimentos())
            if (m.informacoesSobre == u"LOCACAO" && !vistas.contains(m.codigo)) {
                vistas.insert(m.codigo);
                locacoes.append(m.codigo);
            }
        const ConfiguracaoRecibos cfg = LerConfiguracaoRecibos(c.Banco());
        ParametrosSintese p;
        p.de = Data(c.edtDe1);
        p.ate = Data(c.edtAte1);
        p.taxaBancaria = cfg.taxaBancaria;
        p.porte = cfg.porte;
        p.diaPgtoLoc = cfg.diaPgtoLoc;
        // Entry 0 stands for every city, so the parameter keeps its default there.
        if (c.cbCidades->currentIndex() > 0)
            p.cidade = c.cbCidades->currentText();
        sintese = GerarSintese(c.Movimentos(), LerLocacoesSintese(c.Banco(), locacoes), p);
    } catch (const ErroBanco &e) {
        Dialogos::MessageBox(e.mensagem(), c.windowTitle(), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    Tfrm_relLocacao_Sintese relatorio(&c, dm, sintese);
    relatorio.LblDescr->setTexto(QStringLiteral("Analise do Período entre ") + c.edtDe1->text() + QStringLiteral(" até ") +
                                 c.edtAte1->text());
    Tfrm_relLocacao_Sintese::Emissao()(relatorio, &c);
}

} // namespace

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
        return new Tfrm_Movimentacoes(dono, {c->Banco(), c->Movimentos(), c->SaldosIniciais(), Data(c->edtDe), Data(c->edtAte),
                                             c->Gerados()});
    });
    Tfrm_CentralMovimentacoes::Sintese() = [modulo](Tfrm_CentralMovimentacoes &c) {
        if (TDM *dm = modulo())
            ImprimirSintese(c, *dm);
    };
}
