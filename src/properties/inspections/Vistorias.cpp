/*
 * Runs the same operations on the entry and the exit inspections, which live in two tables with
 * the same columns under different prefixes. A TipoVistoria supplies the table and builds the
 * column names for the SQL text, while the values travel as parameters. An inspection has no
 * header row: it is the set of items that share a property and a code, so creating one means
 * inserting its first item, and deleting its items removes it. ItensVistoria offers those rows as
 * an editable dataset; the functions in `vistorias` work on the table directly.
 */
#include "properties/inspections/Vistorias.h"

#include "common/data/Cadeia.h"
#include "common/data/ComandosSql.h"
#include "common/data/UDM.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"

namespace {

// Counts the first attempt too: the third duplicate in a row reaches the caller.
constexpr int TentativasCodigo = 3;

} // namespace

const TipoVistoria &VistoriaDeEntrada()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The values are positional and must follow the order of the members of TipoVistoria.
    static const TipoVistoria tipo{
        QStringLiteral("E"), QStringLiteral("VISTORIA"), QStringLiteral("VI"),
        QStringLiteral("Não foi possível gerar o item pois não existe nenhuma vistoria criada para este imóvel."), 1,
        QStringLiteral("VISTORIA_ENTRADA"), 35};
    return tipo;
}

const TipoVistoria &VistoriaDeSaida()
{
    static const TipoVistoria tipo{
        QStringLiteral("S"), QStringLiteral("VISTORIASAIDA"), QStringLiteral("VS"),
        QStringLiteral("Não foi possível gerar o item pois não existe nenhuma vistoria de saida criada para este imóvel."), 2,
        QStringLiteral("VISTORIA_SAIDA"), -1};
    return tipo;
}

const TipoVistoria &TipoVistoriaDe(const QString &letra)
{
    return letra == QLatin1String("S") ? VistoriaDeSaida() : VistoriaDeEntrada();
}

Cadeia &ItensVistoria(TDM &dm, const TipoVistoria &tipo)
{
    const QString nome = tipo.letra == QLatin1String("S") ? QStringLiteral("cds_vistoriasaida") : QStringLiteral("cds_vistoria");
    // The name is also the key of the search: later calls return the same object, which belongs to
    // the data module and must not be deleted by the caller.
    if (auto *existente = dm.findChild<Cadeia *>(nome, Qt::FindDirectChildrenOnly))
        return *existente;
    const auto c = [&tipo](const char *coluna) { return tipo.coluna(coluna).toLatin1(); };
    // Named variables on purpose: the declarations below take raw pointers into them, which would
    // dangle if these were temporaries.
    const QByteArray imovel = c("IMOVEL"), codigo = c("CODIGO"), item = c("ITEM"), data = c("DATA"), peca = c("DESCRITEM"),
                     situacao = c("DESCRICAO");
    // For the entry kind this gives "select * from VISTORIA where VI_IMOVEL = :PVI_IMOVEL and
    // VI_CODIGO = :PVI_CODIGO order by VI_ITEM". The parameter names therefore change with the
    // kind.
    auto *itens = new Cadeia(&dm, nome, tipo.tabela,
                             QStringLiteral("select * from %1 where %2 = :P%2 and %3 = :P%3 order by %4")
                                 .arg(tipo.tabela, QLatin1String(imovel), QLatin1String(codigo), QLatin1String(item)));
    // The item is part of the key but not marked as required, because its number is assigned
    // during the post.
    itens->declarar({
        {imovel.constData(), ds::FieldType::Integer, 0, "Imóvel", DefCampo::Chave | DefCampo::Obrigatorio},
        {codigo.constData(), ds::FieldType::Integer, 0, "Vistoria", DefCampo::Chave | DefCampo::Obrigatorio},
        {item.constData(), ds::FieldType::Integer, 0, "Item", DefCampo::Chave, "000"},
        {data.constData(), ds::FieldType::Date, 0, "Data"},
        {peca.constData(), ds::FieldType::String, 30, "Peça"},
        {situacao.constData(), ds::FieldType::Memo, 0, "Situação"},
    });
    ParametroVazio(*itens, ("P" + imovel).constData());
    ParametroVazio(*itens, ("P" + codigo).constData());
    // The two columns after the item limit the numbering to one property and one inspection, so
    // each inspection counts its own items.
    itens->regras.chave = ChaveNova{QString::fromLatin1(item), {QString::fromLatin1(imovel), QString::fromLatin1(codigo)}, ChaveNova::Inicio::Nenhum, false};
    dm.LigarCadeia(*itens);
    itens->dst().setDatabase(dm.SQLConnect());
    return *itens;
}

namespace vistorias {

// Returns the code given to the new inspection. Two workstations can read the same maximum; the
// table's unique key then refuses the second insert, and the loop tries again.
int Criar(const QSqlDatabase &db, const TipoVistoria &tipo, int imovel, const QDate &data)
{
    const QString maior = QStringLiteral("select max(%1) from %2 where %3 = :PIMOVEL").arg(tipo.coluna("CODIGO"), tipo.tabela, tipo.coluna("IMOVEL"));
    const QString inserir = QStringLiteral("insert into %1 (%2, %3, %4, %5) values (:PIMOVEL, :PCODIGO, 1, :PDATA)")
                                .arg(tipo.tabela, tipo.coluna("IMOVEL"), tipo.coluna("CODIGO"), tipo.coluna("ITEM"), tipo.coluna("DATA"));
    for (int tentativa = 1;; ++tentativa) {
        // Made anew for each attempt, so the maximum is read again after the failed transaction
        // has ended.
        Transacao t(db);
        try {
            // With 7 as the highest code the new one is 8. Without inspections the maximum is
            // null, which toInt turns into 0, giving 1.
            const int codigo = LerValorSql(db, maior, {{QStringLiteral("PIMOVEL"), imovel}}).toInt() + 1;
            ExecutarSql(db, inserir, {{QStringLiteral("PIMOVEL"), imovel}, {QStringLiteral("PCODIGO"), codigo}, {QStringLiteral("PDATA"), data}});
            t.commit();
            return codigo;
        } catch (const ErroBanco &e) {
            // -803 is Firebird's code for a duplicate key. Any other error is passed on at once,
            // since trying again would not help.
            if (e.codigo() != -803 || tentativa >= TentativasCodigo)
                throw;
        }
    }
}

// Opens no transaction of its own, which lets AplicarModelo run it inside the one it holds.
void Excluir(const QSqlDatabase &db, const TipoVistoria &tipo, int imovel, int codigo)
{
    ExecutarSql(db, QStringLiteral("delete from %1 where %2 = :PIMOVEL and %3 = :PCODIGO").arg(tipo.tabela, tipo.coluna("IMOVEL"), tipo.coluna("CODIGO")),
                {{QStringLiteral("PIMOVEL"), imovel}, {QStringLiteral("PCODIGO"), codigo}});
}

// The other items keep their numbers, so a gap may remain. Once its last item is deleted, the
// inspection no longer exists for Ultima.
void ExcluirItem(const QSqlDatabase &db, const TipoVistoria &tipo, int imovel, int codigo, int item)
{
    ExecutarSql(db,
                QStringLiteral("delete from %1 where %2 = :PIMOVEL and %3 = :PCODIGO and %4 = :PITEM")
                    .arg(tipo.tabela, tipo.coluna("IMOVEL"), tipo.coluna("CODIGO"), tipo.coluna("ITEM")),
                {{QStringLiteral("PIMOVEL"), imovel}, {QStringLiteral("PCODIGO"), codigo}, {QStringLiteral("PITEM"), item}});
}

std::optional<Vistoria> Ultima(const QSqlDatabase &db, const TipoVistoria &tipo, int imovel)
{
    const QVariant codigo = LerValorSql(
        db, QStringLiteral("select max(%1) from %2 where %3 = :PIMOVEL").arg(tipo.coluna("CODIGO"), tipo.tabela, tipo.coluna("IMOVEL")),
        {{QStringLiteral("PIMOVEL"), imovel}});
    // The maximum over no rows is null, and that is how a property without inspections is
    // recognized.
    if (codigo.isNull())
        return std::nullopt;
    // The date is repeated on the items, so the one on the lowest-numbered item stands for the
    // inspection.
    const QVariant data = LerValorSql(db,
                                      QStringLiteral("select first 1 %1 from %2 where %3 = :PIMOVEL and %4 = :PCODIGO order by %5")
                                          .arg(tipo.coluna("DATA"), tipo.tabela, tipo.coluna("IMOVEL"), tipo.coluna("CODIGO"), tipo.coluna("ITEM")),
                                      {{QStringLiteral("PIMOVEL"), imovel}, {QStringLiteral("PCODIGO"), codigo}});
    return Vistoria{codigo.toInt(), data.toDate()};
}

int ItensDoModelo(const QSqlDatabase &db, int modelo)
{
    return LerValorSql(db, QStringLiteral("select count(*) from VISTORIAMODITEM where VT_MODELO = :PMODELO"), {{QStringLiteral("PMODELO"), modelo}})
        .toInt();
}

bool AplicarModelo(const QSqlDatabase &db, const TipoVistoria &tipo, int imovel, const Vistoria &vistoria, int modelo)
{
    // Covers the count, the delete and the insert together: if the insert fails, the old items are
    // not lost.
    Transacao t(db);
    if (ItensDoModelo(db, modelo) == 0)
        return false;
    // Must come before the insert, because the template's item numbers would clash with existing
    // ones under the same property and code.
    Excluir(db, tipo, imovel, vistoria.codigo);
    // The items come from the template, while the property, the code and the date are the same for
    // each copied row. The inspection therefore keeps its identity and its date.
    ExecutarSql(db,
                QStringLiteral("insert into %1 (%2, %3, %4, %5, %6, %7) "
                               "select :PIMOVEL, :PCODIGO, VT_ITEM, :PDATA, VT_DESCRITEM, VT_DESCRICAO from VISTORIAMODITEM "
                               "where VT_MODELO = :PMODELO")
                    .arg(tipo.tabela, tipo.coluna("IMOVEL"), tipo.coluna("CODIGO"), tipo.coluna("ITEM"), tipo.coluna("DATA"),
                         tipo.coluna("DESCRITEM"), tipo.coluna("DESCRICAO")),
                {{QStringLiteral("PIMOVEL"), imovel},
                 {QStringLiteral("PCODIGO"), vistoria.codigo},
                 {QStringLiteral("PDATA"), vistoria.data},
                 {QStringLiteral("PMODELO"), modelo}});
    t.commit();
    return true;
}

} // namespace vistorias
