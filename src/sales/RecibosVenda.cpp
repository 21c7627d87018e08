/*
 * Gathers the data sets a sale receipt prints from and hands them over in one object.
 * Participants, the selected entry and the commission total are read at once into memory, while
 * the sale and its entries go along as SQL with parameters. The opening points at the memory
 * sources without owning them, so the returned object must outlive every use of its opening.
 * Having a broker or not decides the filters and one set's name.
 */
#include "sales/RecibosVenda.h"

#include "platform/data/SqlQuery.h"
#include "sales/ConsultaLancamentosVenda.h"

namespace {

// The rows of a statement as memory rows, one field per column.
std::unique_ptr<rel::FonteMemoria> Linhas(const QSqlDatabase &db, const QString &sql, const QVariantMap &parametros)
{
    SqlQuery q(db);
    q.setSql(sql);
    for (auto p = parametros.cbegin(); p != parametros.cend(); ++p)
        q.setParam(p.key(), p.value());
    q.open();
    QList<rel::Campo> campos;
    // The column name serves as both strings of the field, and the values below are added in this
    // same order.
    for (const QString &nome : q.fieldNames())
        campos.append({nome, nome});
    auto fonte = std::make_unique<rel::FonteMemoria>(campos);
    for (; !q.eof(); q.next()) {
        QVariantList linha;
        for (int i = 0; i < campos.size(); ++i)
            linha << q.value(i);
        // The values are gathered row by row, so the rows no longer need the query once this
        // returns.
        fonte->adicionar(linha);
    }
    return fonte;
}

} // namespace

std::unique_ptr<RecibosVenda> AbrirRecibosVenda(const QSqlDatabase &db, int venda, int lancamento, std::optional<int> corretor,
                                                Currency valorTotalComissao)
{
    auto r = std::make_unique<RecibosVenda>();
    relusr::AberturaRelatorios &a = r->abertura;
    a.grupo = QStringLiteral("RECIBOS VENDAS");
    a.condicao = relusr::AberturaRelatorios::Condicao::Igual;
    a.valorCondicao = QStringLiteral("VENDAS");
    a.mensagemVazio = QStringLiteral("Desculpe, não existem recibos de vendas cadastrados.");
    a.tituloVazio = QStringLiteral("Gerador de Relatórios");

    // PCORRETOR is bound only when the statement below names it; the two conditions on the broker
    // must change together.
    QVariantMap doCorretor{{QStringLiteral("PVENDA"), venda}};
    if (corretor)
        doCorretor.insert(QStringLiteral("PCORRETOR"), *corretor);
    r->participantes = Linhas(db,
                              QStringLiteral("SELECT VP.*, CO.CO_NOME FROM VENDAPARTICIPANTES VP LEFT OUTER JOIN CORRETOR CO ON CO.CO_CODIGO = "
                                             "VP.VP_CORRETOR WHERE VP.VP_VENDA = :PVENDA")
                                  + (corretor ? QStringLiteral(" AND VP.VP_CORRETOR = :PCORRETOR") : QString())
                                  + QStringLiteral(" ORDER BY VP.VP_SEQUENCIA"),
                              doCorretor);
    // Filtered by the entry's key alone, not by sale or broker; an unknown key leaves this set
    // empty.
    r->selecionada = Linhas(db, SqlLancamentosVenda + QStringLiteral(" where VL.VL_CODDIGO = :PCODIGO"), {{QStringLiteral("PCODIGO"), lancamento}});
    // A single row with a single field, carrying a figure the caller worked out.
    r->temporario = std::make_unique<rel::FonteMemoria>(QList<rel::Campo>{{QStringLiteral("ValorTotalComissao"), QStringLiteral("ValorTotalComissao"),
                                                                             ds::FieldType::Currency}});
    r->temporario->adicionar({valorTotalComissao.toVariant()});

    // A set with SQL has a null source; the memory sets below have empty SQL and a source instead.
    relusr::ConjuntoColocado vendas{QStringLiteral("Vendas - Principal"), SqlVendasRecibo + QStringLiteral(" WHERE VE_CODIGO = :PVENDA"),
                                    {{QStringLiteral("PVENDA"), venda}}, {}, nullptr};
    // With a broker, his entries on the sale; without one, the entries whose payer is "C".
    relusr::ConjuntoColocado lancamentos{QStringLiteral("Vendas - Todas Parcelas do Corretor na Venda"),
                                         SqlLancamentosVenda + QStringLiteral(" WHERE VL_VENDA = :PVENDA and ")
                                             + (corretor ? QStringLiteral("VL_CORRETOR = :PCORRETOR") : QStringLiteral("VL_PAGADOR = 'C'")),
                                         {{QStringLiteral("PVENDA"), venda}},
                                         {},
                                         nullptr};
    if (corretor)
        lancamentos.parametros.append({QStringLiteral("PCORRETOR"), *corretor});
    // The sources have to exist by now, since their raw pointers are taken here. Participants go
    // under a broker's or a buyer's name, depending on the receipt.
    a.conjuntos = {vendas,
                   lancamentos,
                   {QStringLiteral("Temporario - Campos"), {}, {}, {}, r->temporario.get()},
                   {corretor ? QStringLiteral("Vendas - Corretor Dados das Parcelas") : QStringLiteral("Vendas - Comprador Dados das Parcelas"), {},
                    {}, {}, r->participantes.get()},
                   {QStringLiteral("Vendas - Parcela Selecionada Comissão"), {}, {}, {}, r->selecionada.get()}};
    return r;
}
