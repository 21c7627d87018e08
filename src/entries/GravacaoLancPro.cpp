/*
 * Saves a new owner entry together with the rows it multiplies into, and checks whether a property
 * can take an entry. Gravar prepares the typed columns, has the ParcelasProprietario functions
 * build the further rows, by co-owner division or as plain instalments, and inserts the lot inside
 * one GravarComChaves block. ConferirImovel only reads, looking at the property first and then at
 * its latest rental.
 */
#include "entries/GravacaoLancPro.h"

#include "common/data/RegrasLancamentos.h"
#include "platform/data/SqlQuery.h"

namespace GravacaoLancPro {

Gravado Gravar(const QSqlDatabase &db, const Novo &novo)
{
    using namespace ParcelasProprietario;
    QVariantMap salvo = novo.colunas;
    PrepararLancPro(salvo);
    // Taken from the prepared columns, so this must come after PrepararLancPro.
    const Mantidos mantidos = MantidosDe(salvo);
    Gravado gravado;
    GravarComChaves(db, [&] {
        // The block can run again after a key clash, so the result is emptied first; otherwise
        // codes of a failed attempt would stay in the lists.
        gravado = {};
        Resultado linhas;
        if (novo.dividir) {
            const bool doImovel = salvo.value(QStringLiteral("LP_LANCIMOVEL")).toString() == u"S";
            const Cotas cotas = doImovel ? CotasDoImovel(db, salvo.value(QStringLiteral("LP_IMOVEL")).toInt())
                                         : CotasDaLocacao(db, salvo.value(QStringLiteral("LP_LOCACAO")).toInt());
            linhas = Divisao(salvo, cotas, novo.pedido, mantidos);
        } else {
            linhas = Parcelas(salvo, novo.pedido, mantidos);
        }
        // The entry itself goes in front, so its code comes first in codigos: with two further
        // instalments, three codes are returned.
        linhas.novas.prepend(linhas.atual);
        for (QVariantMap linha : linhas.novas) {
            PrepararLancPro(linha);
            const int codigo = InserirLancPro(db, linha);
            gravado.codigos << codigo;
            if (linha.value(QStringLiteral("LP_CONTAPAGAR")).toInt() == -1)
                gravado.contaPagar << codigo;
        }
    });
    return gravado;
}

ConferenciaImovel ConferirImovel(const QSqlDatabase &db, int imovel)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select IM.IM_ENDERECO, IM.IM_STATUS, IM.IM_EXCLUIDO, CL.CL_NOME from IMOVEIS IM "
                            "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO where IM.IM_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), imovel);
    q.open();
    ConferenciaImovel c;
    if (q.eof()) {
        c.recusa = QStringLiteral("Nenhum imóvel encontrado com o código informado.\r\n\r\nPreencha corretamente com um código existente e "
                                  "tente novamente!");
        return c;
    }
    if (q.asString(QStringLiteral("IM_EXCLUIDO")).trimmed() == u"S") {
        c.recusa = QStringLiteral("O imóvel encontra-se no arquivo morto.\r\n\r\nPara efetuar lançamento para ele, será necessário reativa-lo.");
        return c;
    }
    if (q.asString(QStringLiteral("IM_STATUS")).trimmed() == u"V") {
        c.recusa = QStringLiteral("O imóvel %1 está vendido e não pode ser utilizado para realizar lançamentos...").arg(imovel);
        return c;
    }
    // Filled before the rental is looked at, so a refusal or question about the rental still comes
    // with address and owner.
    c.endereco = q.asString(QStringLiteral("IM_ENDERECO"));
    c.proprietario = q.asString(QStringLiteral("CL_NOME"));
    // Only the rental with the highest code counts. A null LO_EXCLUIDA is read as 'N', so such a
    // rental is not skipped.
    SqlQuery lo(db);
    lo.setSql(QStringLiteral("select first 1 LO_CODIGO, LO_DATAFIMLOCACAO, LO_CONTRATORESCINDIDO from LOCACOES "
                             "where LO_IMOVEL = :PCODIGO and coalesce(LO_EXCLUIDA, 'N') <> 'S' order by LO_CODIGO desc"));
    lo.setParam(QStringLiteral("PCODIGO"), imovel);
    lo.open();
    if (lo.eof())
        return c;
    // No end date means the rental is still running. One that ended without being rescinded leaves
    // both texts empty, which accepts the property.
    if (lo.value(QStringLiteral("LO_DATAFIMLOCACAO")).isNull())
        c.recusa = QStringLiteral("Atenção, este imóvel possui um contrato de locação ativo.\r\n\r\nSelecione a locação em vigor para efetuar "
                                  "este lançamento!");
    else if (lo.asString(QStringLiteral("LO_CONTRATORESCINDIDO")).trimmed() == u"S")
        c.pergunta = QStringLiteral("Atenção, este imóvel possui um contrato de locação com o código %1 encerrado mas rescindido."
                                    "\r\n\r\nDeseja prosseguir com este lançamento mesmo assim?")
                         .arg(lo.asInteger(QStringLiteral("LO_CODIGO")));
    return c;
}

} // namespace GravacaoLancPro
