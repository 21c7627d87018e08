/*
 * Lays out the client's instalment sheet and supplies the right alignment for money columns that
 * the receivables and payables list uses too. Columns are added from left to right, each money
 * column being aligned before the next is added.
 */
#include "finance/receivables/URelContasReceberFicha.h"

#include "common/data/Cadeia.h"

void AlinharValorADireita(TFrm_RelPai &relatorio)
{
    // Both bands must already hold an element, since back() is undefined on an empty list. A last
    // element that is not text is left alone.
    for (rel::Banda *banda : {relatorio.RLBand4, relatorio.RLDetailGrid1})
        if (auto *texto = dynamic_cast<rel::ElementoTexto *>(banda->elementos().back().get()))
            texto->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
}

TFrm_RelContasReceberFicha::TFrm_RelContasReceberFicha(QObject *owner, TDM &dm)
    : TFrm_RelPai(owner, dm)
{
    SetTitulo(QStringLiteral("Ficha Contas a Receber"));
    LblDescr->setTexto(QString());
    const QString formato = QString::fromLatin1(FormatoValor);
    AdicionarColuna(QStringLiteral("Conta"), QStringLiteral("CP_CONTA"), 0, 90);
    AdicionarColuna(QStringLiteral("Vencimento"), QStringLiteral("CP_VENCIMENTO"), 100, 110);
    AdicionarColuna(QStringLiteral("Valor"), QStringLiteral("CP_VALOR"), 220, 120, formato);
    AlinharValorADireita(*this);
    AdicionarColuna(QStringLiteral("Quitado"), QStringLiteral("CP_VALORQUITADO"), 350, 120, formato);
    AlinharValorADireita(*this);

    // Rows are grouped by the client's code, while the heading shows the name, so namesakes stay
    // apart.
    rel::Grupo *cliente = Rep1.adicionarGrupo(QStringLiteral("CL_CODIGO"));
    rel::Banda *cabecalho = cliente->adicionarCabecalho(20);
    cabecalho->adicionar<rel::Rotulo>(QRectF(0, 3, 60, 16), QStringLiteral("Cliente:"));
    cabecalho->adicionar<rel::TextoCampo>(QRectF(64, 3, 500, 16), QStringLiteral("CL_NOME"));

    RLBand3->adicionar<rel::Rotulo>(QRectF(160, 5, 50, 16), QStringLiteral("Total: "));
    // Left edge 220 and width 120 repeat those of the "Valor" column, and must change with it.
    RLTotal = RLBand3->adicionar<rel::Agregado>(QRectF(220, 5, 120, 16), rel::Agregado::Funcao::Soma, QStringLiteral("CP_VALOR"), formato);
    RLTotal->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
}
