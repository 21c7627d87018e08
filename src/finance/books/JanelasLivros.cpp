/*
 * Registers, under their class names, functions that build the books' windows, and hands
 * LancamentoFinanceiro the two entry points of the posting dialog. Nothing is built at
 * registration: each function looks for its data module when it is called, and gives a null window
 * or an empty result if there is none.
 */
#include "finance/books/JanelasLivros.h"

#include "common/data/UDM.h"
#include "common/forms/LancamentoFinanceiro.h"
#include "common/forms/RegistroJanelas.h"
#include "finance/books/UCad_Livro.h"
#include "finance/books/UConsultaSaldos.h"
#include "finance/books/UFiltroLivros.h"
#include "finance/books/UFiltroTaxasRecebidas.h"
#include "common/data/UDMReport.h"
#include "finance/books/ULancaCaixaouCC.h"
#include "finance/forecast/UFiltroPrevisaoFinanceiraAlugueis.h"

void RegistrarJanelasLivros(RegistroJanelas &registro, const std::function<TDM *()> &modulo)
{
    // `modulo` is captured by copy because the stored function outlives this call. It is asked
    // again at every opening, so the window gets the module of that moment and not the one present
    // at registration.
    registro.RegistrarJanela(QStringLiteral("TFrm_ConsultaSaldoCaixa"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_ConsultaSaldoCaixa(dono, dm->SQLConnect()) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_ConsultaSaldoContaCorrente"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_ConsultaSaldoContaCorrente(dono, dm->SQLConnect()) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Caixa"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Cad_Caixa(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_ContaCorrente"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Cad_ContaCorrente(dono, *dm) : nullptr;
    });
    // The report windows take the global DMReport instead of `modulo`, and it too is read at
    // opening time.
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroLivroCaixa"), [](QWidget *dono) -> QWidget * {
        return DMReport ? new TFrm_FiltroLivroCaixa(dono, *DMReport) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroContaCorrente"), [](QWidget *dono) -> QWidget * {
        return DMReport ? new TFrm_FiltroContaCorrente(dono, *DMReport) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroTaxasRecebidas"), [](QWidget *dono) -> QWidget * {
        return DMReport ? new TFrm_FiltroTaxasRecebidas(dono, *DMReport) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroPrevisaoFinanceiraAlugueis"), [](QWidget *dono) -> QWidget * {
        return DMReport ? new TFrm_FiltroPrevisaoFinanceiraAlugueis(dono, *DMReport) : nullptr;
    });
    LancamentoFinanceiro::Registrar(
        [modulo](QWidget *dono, const PedidoLancamento &pedido, bool mostrar) {
            TDM *dm = modulo();
            if (!dm)
                return ResultadoLancamento{};
            // The connection is taken from the module at each call, so it is not held between two
            // postings.
            return TFrm_LancaCaixaouCC::Executar(dono, dm->SQLConnect(), pedido, mostrar);
        },
        [modulo](QWidget *dono, const PedidoLancamento &pedido) {
            TDM *dm = modulo();
            // Without a module the choice comes back as SemMovimento, a value the caller can
            // handle like any other answer.
            return dm ? TFrm_LancaCaixaouCC::Escolher(dono, dm->SQLConnect(), pedido) : EscolhaLancamento::SemMovimento();
        });
}
