/*
 * Lays out a landscape protocol list whose columns are bound by field name; the constructor
 * attaches no rows.
 */
#include "quality/URelProtocolos.h"

TFrm_RelProtocolos::TFrm_RelProtocolos(QObject *owner, TDM &dm)
    : TFrm_RelPai(owner, dm)
{
    SetPaisagem();
    SetTitulo(QStringLiteral("Relatório de Protocolos"));
    // The two numbers are left edge and width, with 5 units between columns: 0 + 60 then 65, 655 +
    // 260 = 915 then 920. The last ends at 1000, so widening one means moving those after it.
    AdicionarColuna(QStringLiteral("Protocolo"), QStringLiteral("PR_CODIGO"), 0, 60, QStringLiteral("0000"));
    AdicionarColuna(QStringLiteral("Situação"), QStringLiteral("PR_SITUACAO"), 65, 65);
    AdicionarColuna(QStringLiteral("Tipo"), QStringLiteral("PR_TIPO"), 135, 30);
    AdicionarColuna(QStringLiteral("Data"), QStringLiteral("PR_DATA"), 170, 70);
    AdicionarColuna(QStringLiteral("Remetente"), QStringLiteral("PR_NOMEREMETENTE"), 245, 200);
    AdicionarColuna(QStringLiteral("Destinatário"), QStringLiteral("PR_NOMEDESTINATARIO"), 450, 200);
    AdicionarColuna(QStringLiteral("Descrição"), QStringLiteral("PR_DESCRICAO"), 655, 260);
    AdicionarColuna(QStringLiteral("Usuário"), QStringLiteral("US_USUARIO"), 920, 80);
}
