/*
 * The constructor builds the whole report: it lays out the receipt and total bands, declares the
 * fields their text elements read, then adds one entry per receipt and finishes with Concluir. A
 * single flag, owner or tenant mode, picks the title, the name label and the field used both for
 * sorting and for the printed name.
 */
#include "receipts/relatorios/URelAlugueisReceber.h"

#include "platform/data/DataSet.h"
#include "receipts/URecibosLocacoes.h"

TFrm_RelAlugueisReceber::TFrm_RelAlugueisReceber(QObject *owner, TDM &dm, TFrm_RecibosLocacoes &recibos)
    : RelatorioItensRecibos(owner, dm, recibos)
{
    const bool proprietario = recibos.ModoProprietario();
    const QString campoNome = proprietario ? QStringLiteral("CL_NOME_1") : QStringLiteral("CL_NOME");
    SetTitulo(proprietario ? QStringLiteral("Relatório de Valores a Pagar") : QStringLiteral("Relatório de Aluguéis a Receber"));
    LblDescr->setTexto(QStringLiteral("Ref Mês ") + recibos.execucao().mes);

    const QFont negrito = FonteRelatorio(12, true);
    BandaRecibo->adicionar<rel::TextoCampo>(QRectF(0, 3, 150, 16), QStringLiteral("CABECALHO"))->setFonte(negrito);
    LblNome = BandaRecibo->adicionar<rel::Rotulo>(QRectF(160, 3, 90, 16),
                                                  proprietario ? QStringLiteral("Proprietário:") : QStringLiteral("Locatário:"));
    LblNome->setFonte(negrito);
    auto *nome = BandaRecibo->adicionar<rel::TextoCampo>(QRectF(250, 3, 250, 16), QStringLiteral("NOME"));
    nome->setAjustarLargura(false);
    LblCobranca = BandaRecibo->adicionar<rel::TextoCampo>(QRectF(510, 3, 208, 16), QStringLiteral("COBRANCA"));
    LblCobranca->setVisible(!proprietario);
    BandaRecibo->adicionar<rel::TextoCampo>(QRectF(0, 20, 718, 16), QStringLiteral("ENDERECO"))->setAjustarLargura(false);
    AdicionarTitulosItens(40);
    auto *total = BandaTotal->adicionar<rel::TextoCampo>(QRectF(518, 3, 200, 16), QStringLiteral("TOTAL"));
    total->setFonte(negrito);
    total->setAlinhamento(Qt::AlignRight | Qt::AlignTop);

    // The order of these names is the order of the values AdicionarRecibo passes below, so a field
    // added, removed or moved here has to change there too.
    DefinirCamposRecibo({{QStringLiteral("CABECALHO"), {}},
                         {QStringLiteral("NOME"), {}},
                         {QStringLiteral("ENDERECO"), {}},
                         {QStringLiteral("COBRANCA"), {}},
                         {QStringLiteral("TOTAL"), {}}});
    // Set before the walk, so that the receipts are added in the order of the name they print.
    recibos.CdsRecLocTemp().setIndexFieldNames(campoNome);
    PercorrerRecibos(recibos, [&](const ds::DataSet &r, const QList<LinhaItemRecibo> &itens) {
        // Returning ends this receipt's call only; the lambda has no way to stop the walk, which
        // goes on to the next one.
        if (r.field(QStringLiteral("BLOQUEADO")).asString() == u"S")
            return;
        AdicionarRecibo({CabecalhoLocacaoImovel(r), r.field(campoNome).asString(),
                         QStringLiteral("Endereço: ") + r.field(QStringLiteral("IM_ENDERECO")).asString(),
                         TextoCobranca(r.field(QStringLiteral("LO_TIPOCOBRANCA")).asString()),
                         QStringLiteral("Total: ") + r.field(QStringLiteral("RL_VALORPAGO")).asCurrency().toBr()},
                        itens);
    });
    Concluir();
}
