// The remittance's account choice shows each account line whole, however
// long its count and total make it.
#include "Captura.h"

#include "collection/UCobrancaBancaria_SelecionaConta.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace selecionacontalinhas_teste {

TEST(SelecionaConta, LongAccountLinesAreShownWhole)
{
    const QList<QPair<int, QString>> contas = {
        {0, QStringLiteral("000 - 001 - 5678 Quantidade de boletos: [ 3 ] Valor Total: R$ 3.000,00")},
        {3, QStringLiteral("003 - 756 - Sicoob - 1234567890 - Quantidade de boletos: [ 1250 ] Valor Total: R$ 1.250.000,50")}};
    TFrm_CobrancaBancaria_SelecionaConta d(contas);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    capturar(d, "dialogo_seleciona_conta_linhas");
    EXPECT_EQ(d.LBConta->horizontalScrollBar()->maximum(), 0) << "a line is cut";
}

} // namespace selecionacontalinhas_teste
