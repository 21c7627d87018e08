/*
 * Undoes a settled receipt in the database, for tenants and owners alike, with one routine that
 * takes its table and column names from a Lado. Estornar runs the internal estornar inside
 * GravarComChaves; that one locks the header, checks for a later receipt depending on it, undoes
 * the posting, turns consumed items back into entries and then deletes the carried difference, the
 * items and the header. The deletes come last because the steps before them read those rows. The
 * origin decides between deleting the posting and counter-booking it, how an owner entry is
 * rebuilt, and whether a row is queued for the website. An exception at a step abandons the whole
 * reversal.
 */
#include "receipts/EstornoRecibos.h"

#include "common/data/ExclusaoSite.h"
#include "common/data/RegrasLancamentos.h"
#include "common/library/EsperaTrava.h"
#include "common/library/FuncoesData.h"
#include "entries/ParcelasProprietario.h"
#include "ledger/Livro.h"
#include "platform/core/Relogio.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <QVariantMap>

namespace EstornoRecibos {

// toStdString writes UTF-8 and mensagem() decodes what() as UTF-8, so accented text survives the
// trip; both ends must keep the same encoding.
ErroEstorno::ErroEstorno(const QString &mensagem)
    : std::runtime_error(mensagem.toStdString())
{
}

namespace {

constexpr int ConflitoBloqueio = -901;

// The tables and columns of one side of the receipts.
struct Lado
{
    bool proprietario;
    const char *cabecalho;   // RECIBLOC, RECIBPRO
    const char *pc;          // RL_, RP_
    const char *itens;       // DRELOC, DREPRO
    const char *pi;          // DRL_, DREPRO's DRP_
    const char *recOrigem;   // the receipt a carried difference came from
    const char *lancamentos; // LANCLOC, LANCPRO
    const char *lancRecibo;  // the entry column naming the receipt that carried it
    const char *livro;       // the posting's link kind
};

// Both sides are initialised by position, so a field added to or moved in Lado must be changed in
// these two lines as well. The names are pasted into the SQL text, which is why they are
// constants, while values travel as parameters.
const Lado Locatario{false, "RECIBLOC", "RL_", "DRELOC", "DRL_", "DRL_RECLOC", "LANCLOC", "LL_RECLOC", "L"};
const Lado Proprietario{true, "RECIBPRO", "RP_", "DREPRO", "DRP_", "DRP_RECPRO", "LANCPRO", "LP_RECPRO", "P"};

// A property receipt lives in RECIBPRO too, so the property history counts as an owner origin.
bool doProprietario(Origem o)
{
    return o == Origem::FormularioProprietario || o == Origem::HistoricoProprietario || o == Origem::HistoricoImovel;
}

bool doFormulario(Origem o) { return o == Origem::FormularioLocatario || o == Origem::FormularioProprietario; }

// Joins a side's prefix to a bare column name: "DRL_" and "RECIBO" give DRL_RECIBO, "DRP_" and
// "RECIBO" give DRP_RECIBO.
QString col(const char *prefixo, const char *nome) { return QLatin1String(prefixo) + QLatin1String(nome); }

// Null, empty and blank text count as empty, but a zero does not: its text is "0", so a code of 0
// is treated as filled in.
bool vazio(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Copies the row out of the query, so it outlives the cursor and the later delete of the row
// itself. A column the table lacks reads as an invalid QVariant, which vazio takes for empty;
// looking up an RP_ column in a tenant header relies on that.
QVariantMap linhaAtual(const SqlQuery &q)
{
    QVariantMap m;
    for (const QString &c : q.fieldNames())
        m.insert(c, q.value(c));
    return m;
}

// Returns the first column of the first row. A missing row and a stored null both come back as a
// null QVariant, so callers cannot tell them apart.
QVariant lerUm(const QSqlDatabase &db, const QString &sql, const QVariant &parametro)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("P"), parametro);
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

// The header, locked against a reversal at another workstation.
QVariantMap bloquearCabecalho(const QSqlDatabase &db, const Lado &lado, int recibo)
{
    const QString naoExiste = QStringLiteral("O recibo %1 não existe mais: já foi estornado em outra estação de trabalho.\r"
                                             "Nada foi alterado.")
                                  .arg(recibo);
    SqlQuery q(db);
    // The lock lasts until the transaction ends, so this must run inside the one opened by
    // GravarComChaves and before the other reads: a second workstation reversing the same receipt
    // then waits here instead of restoring its entries twice.
    q.setSql(QStringLiteral("select * from %1 where %2 = :P with lock").arg(QLatin1String(lado.cabecalho), col(lado.pc, "CODIGO")));
    q.setParam(QStringLiteral("P"), recibo);
    try {
        q.open();
    } catch (const ErroBanco &e) {
        // A reversal the other workstation committed while this one waited
        // is a conflict: the save starts over and then finds no header.
        if (e.codigo() == ConflitoBloqueio && !e.esperaEsgotada())
            throw ErroEstorno(naoExiste);
        // Other errors, and a wait that ran out, go on as ErroBanco for Estornar to translate.
        throw;
    }
    if (q.eof())
        throw ErroEstorno(naoExiste);
    return linhaAtual(q);
}

// A later receipt that settled the difference this one carried: reversing
// this one first would take away an entry that receipt already consumed.
void recusarDiferencaJaQuitada(const QSqlDatabase &db, const Lado &lado, int recibo)
{
    SqlQuery q(db);
    // Looks for an item that names this receipt as its origin but sits on another one. If receipt
    // 10 carried a difference that receipt 12 settled, the item has DRL_RECLOC 10 and DRL_RECIBO
    // 12, so reversing 10 is refused and the message names 12. With several such receipts the
    // lowest number is named.
    q.setSql(QStringLiteral("select first 1 %1 from %2 where %3 = :P and %1 <> :P order by %1")
                 .arg(col(lado.pi, "RECIBO"), QLatin1String(lado.itens), QLatin1String(lado.recOrigem)));
    q.setParam(QStringLiteral("P"), recibo);
    q.open();
    if (!q.eof())
        throw ErroEstorno(QStringLiteral("O recibo %1 não pode ser estornado: a diferença que ele lançou já foi quitada no recibo %2.\r"
                                         "Estorne primeiro o recibo %2.")
                              .arg(recibo)
                              .arg(q.value(0).toInt()));
}

QList<QVariantMap> itens(const QSqlDatabase &db, const Lado &lado, int recibo)
{
    SqlQuery q(db);
    // Ordered by item number so that entries are restored in the order of the receipt's lines. The
    // whole list is read before the caller starts inserting and deleting.
    q.setSql(QStringLiteral("select * from %1 where %2 = :P order by %3")
                 .arg(QLatin1String(lado.itens), col(lado.pi, "RECIBO"), col(lado.pi, "ITEM")));
    q.setParam(QStringLiteral("P"), recibo);
    QList<QVariantMap> lista;
    for (q.open(); !q.eof(); q.next())
        lista << linhaAtual(q);
    return lista;
}

// Entries ("L") and differences brought from an earlier receipt come back;
// an instalment of a schedule never does (its item marked it done).
bool restaura(const Lado &lado, const QVariantMap &item)
{
    // A "P" item with DRL_RECLOC 10 was a difference from receipt 10 and comes back; with 0 or
    // null it did not arrive from another receipt and does not. Either type stays out once LANCPRG
    // is 1 or more. A null reads as 0 in both tests.
    const QString tipo = item.value(col(lado.pi, "TIPO")).toString();
    const bool entrada = tipo == u"L" || (tipo == u"P" && item.value(QLatin1String(lado.recOrigem)).toInt() >= 1);
    return entrada && item.value(col(lado.pi, "LANCPRG")).toInt() < 1;
}

// Inserts the key even when the item's value is null, so the entry column is written explicitly as
// null.
void copiar(QVariantMap &destino, const QVariantMap &item, std::initializer_list<std::pair<const char *, const char *>> pares)
{
    for (const auto &[lanc, campo] : pares)
        destino.insert(QLatin1String(lanc), item.value(QLatin1String(campo)));
}

// Leaves the key out when the item's value is empty, so the column is not named by this copy at
// all, unlike copiar, which would write the null.
void copiarSePreenchido(QVariantMap &destino, const QVariantMap &item, std::initializer_list<std::pair<const char *, const char *>> pares)
{
    for (const auto &[lanc, campo] : pares)
        if (!vazio(item.value(QLatin1String(campo))))
            destino.insert(QLatin1String(lanc), item.value(QLatin1String(campo)));
}

int restaurarLancLoc(const QSqlDatabase &db, const QVariantMap &item)
{
    const Currency valor = Currency::fromVariant(item.value(QStringLiteral("DRL_VALOR")));
    QVariantMap l;
    copiar(l, item,
           {{"LL_LOCACAO", "DRL_LOCACAO"}, {"LL_TIPO", "DRL_TIPO"}, {"LL_GRUPO", "DRL_GRUPO"}, {"LL_DESCRICAO", "DRL_DESCRICAO"},
            {"LL_CODLANCREPASSE", "DRL_CODLANCREPASSE"}, {"LL_VENCIMENTO", "DRL_VENCIMENTO"}, {"LL_MESREF", "DRL_MESREF"},
            {"LL_MULTA", "DRL_MULTA"}, {"LL_OBS", "DRL_OBS"}, {"LL_RECLOC", "DRL_RECLOC"}});
    copiarSePreenchido(l, item, {{"LL_CONTAPAGAR", "DRL_CONTAPAGAR"}, {"LL_FORNECEDOR", "DRL_FORNECEDOR"}});
    if (!vazio(item.value(QStringLiteral("DRL_TAXAADMPORCENTAGEM"))))
        copiar(l, item, {{"LL_TAXAADMPORCENTAGEM", "DRL_TAXAADMPORCENTAGEM"}, {"LL_TAXAADMOPCAO", "DRL_TAXAADMOPCAO"}});
    // A tenant item keeps its sign, whereas the entry holds a positive amount and a letter: -50.00
    // becomes 50.00 with "C", 50.00 stays 50.00 with "D", and zero goes to "D".
    l.insert(QStringLiteral("LL_VALOR"), (valor < Currency() ? -valor : valor).toVariant());
    l.insert(QStringLiteral("LL_DEBCRED"), valor < Currency() ? QStringLiteral("C") : QStringLiteral("D"));
    // Called once the copied columns, amount and letter are in the map, and before the column list
    // is taken from it, so the insert below covers the map as this call leaves it.
    DerivarNovoLancLoc(l);
    const int codigo = ChaveLancLoc(db);
    l.insert(QStringLiteral("LL_CODIGO"), codigo);
    QStringList colunas;
    for (auto it = l.cbegin(); it != l.cend(); ++it)
        colunas << it.key();
    SqlQuery q(db);
    // Columns and parameters come from the same map keys, so the two lists cannot drift apart. The
    // template supplies the first colon and the join the others: LL_A and LL_B give "LL_A, LL_B"
    // and ":LL_A, :LL_B".
    q.setSql(QStringLiteral("insert into LANCLOC (%1) values (:%2)").arg(colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :"))));
    for (const QString &c : colunas)
        q.setParam(c, l.value(c));
    q.execSql();
    return codigo;
}

// How an owner entry comes back: from the form (the item's own link and
// co-owner flag), or from a history, a rental receipt's or a property
// receipt's (co-owner by the property's owner).
enum class RegraProprietario { Formulario, Locacao, Imovel };

// Facts about the receipt and settings, read once in estornar and shared by its items. locacao is
// the header's contract, which restaurarLancPro uses for the guarantee; the entry's own link comes
// from the item.
struct ContextoProprietario
{
    RegraProprietario regra;
    QString garantiaConfig; // CF_LANCPROPGARANTIA
    QVariant locacao;       // RP_LOCACAO of the receipt
};

int restaurarLancPro(const QSqlDatabase &db, const ContextoProprietario &ctx, const QVariantMap &item)
{
    const Currency valor = Currency::fromVariant(item.value(QStringLiteral("DRP_VALOR")));
    QVariantMap l;
    copiar(l, item,
           {{"LP_TIPO", "DRP_TIPO"}, {"LP_GRUPO", "DRP_GRUPO"}, {"LP_DESCRICAO", "DRP_DESCRICAO"},
            {"LP_CODLANCREPASSE", "DRP_CODLANCREPASSE"}, {"LP_VENCIMENTO", "DRP_VENCIMENTO"}, {"LP_MESREF", "DRP_MESREF"},
            {"LP_OBS", "DRP_OBS"}, {"LP_GARANTIA", "DRP_GARANTIA"}, {"LP_LANCLOC", "DRP_LANCLOC"}, {"LP_TAXAADM", "DRP_TAXAADM"},
            {"LP_TAXAADMSO", "DRP_TAXAADMSO"}, {"LP_RECPRO", "DRP_RECPRO"}, {"LP_LANCARDIMOB", "DRP_LANCARDIMOB"},
            {"LP_TAXACONTR", "DRP_TAXACONTR"}});
    copiarSePreenchido(l, item, {{"LP_FORNECEDOR", "DRP_FORNECEDOR"}, {"LP_CONTAPAGAR", "DRP_CONTAPAGAR"}});
    // Unlike the tenant side, the amount keeps its sign and the letters are reversed: -50.00 is
    // stored as -50.00 with "D", 50.00 as 50.00 with "C".
    l.insert(QStringLiteral("LP_VALOR"), valor.toVariant());
    l.insert(QStringLiteral("LP_DEBCRED"), valor < Currency() ? QStringLiteral("D") : QStringLiteral("C"));

    const QVariant locacao = item.value(QStringLiteral("DRP_LOCACAO"));
    const QVariant imovel = item.value(QStringLiteral("DRP_IMOVEL"));
    const QVariant dono = item.value(QStringLiteral("DRP_PROPRIETARIO"));
    QVariant donoDoImovel;
    if (ctx.regra == RegraProprietario::Formulario) {
        // The contract wins when an item names both a contract and a property. With neither, no
        // link and no LP_LANCIMOVEL are set here.
        if (!vazio(locacao)) {
            l.insert(QStringLiteral("LP_LOCACAO"), locacao);
            l.insert(QStringLiteral("LP_LANCIMOVEL"), QStringLiteral("N"));
        } else if (!vazio(imovel)) {
            l.insert(QStringLiteral("LP_IMOVEL"), imovel);
            l.insert(QStringLiteral("LP_LANCIMOVEL"), QStringLiteral("S"));
        }
        if (!vazio(item.value(QStringLiteral("DRP_TAXAADMPORCENTAGEM"))))
            copiar(l, item, {{"LP_TAXAADMPORCENTAGEM", "DRP_TAXAADMPORCENTAGEM"}, {"LP_TAXAADMOPCAO", "DRP_TAXAADMOPCAO"}});
        copiar(l, item, {{"LP_DIVIDIRPART", "DRP_DIVIDIRPART"}});
        // The form trusts the item's own flag, and the participant is the owner the item names. If
        // it names none, the check before the insert refuses the reversal.
        if (item.value(QStringLiteral("DRP_DIVIDIRPART")).toString() == u"S")
            l.insert(QStringLiteral("LP_PARTICIPANTE"), dono);
    } else {
        copiar(l, item, {{"LP_TAXAADMOPCAO", "DRP_TAXAADMOPCAO"}, {"LP_MULTIPLOSCOD", "DRP_MULTIPLOSCOD"}});
        const QVariant taxa = item.value(QStringLiteral("DRP_TAXAADMPORCENTAGEM"));
        // From a history an empty percentage becomes 0, whereas the form's branch leaves both the
        // percentage and its option out.
        l.insert(QStringLiteral("LP_TAXAADMPORCENTAGEM"), vazio(taxa) ? QVariant(0) : taxa);
        if (ctx.regra == RegraProprietario::Locacao) {
            l.insert(QStringLiteral("LP_LOCACAO"), locacao);
            l.insert(QStringLiteral("LP_LANCIMOVEL"), QStringLiteral("N"));
            // The contract does not hold the owner itself, so the lookup goes from the contract to
            // its property and takes that property's owner for the comparison below.
            if (!vazio(locacao))
                donoDoImovel = lerUm(db,
                                     QStringLiteral("select IM.IM_PROPIETARIO from IMOVEIS IM left outer join LOCACOES LO on "
                                                    "LO.LO_IMOVEL = IM.IM_CODIGO where LO.LO_CODIGO = :P"),
                                     locacao);
        } else {
            copiarSePreenchido(l, item, {{"LP_LOCACAO", "DRP_LOCACAO"}, {"LP_IMOVEL", "DRP_IMOVEL"}});
            l.insert(QStringLiteral("LP_LANCIMOVEL"), QStringLiteral("S"));
            if (!vazio(imovel))
                donoDoImovel = lerUm(db, QStringLiteral("select IM_PROPIETARIO from IMOVEIS where IM_CODIGO = :P"), imovel);
        }
        // A co-owner's item goes back to that co-owner; an item naming no owner is the main owner's.
        if (ctx.regra == RegraProprietario::Imovel ? !vazio(imovel) : !vazio(locacao)) {
            // With the property owned by client 7, an item naming 9 gives "S" and participant 9;
            // an item naming 7, or nobody, gives "N". If the lookup found no owner it reads as 0,
            // so an item naming a nonzero owner counts as a co-owner's.
            const bool coproprietario = !vazio(dono) && dono.toInt() != donoDoImovel.toInt();
            l.insert(QStringLiteral("LP_DIVIDIRPART"), coproprietario ? QStringLiteral("S") : QStringLiteral("N"));
            if (coproprietario)
                l.insert(QStringLiteral("LP_PARTICIPANTE"), dono);
        }
    }

    const QString garantia = ctx.garantiaConfig;
    // "S" and "N" apply to the entry as they stand. "P" decides per receipt: a property receipt
    // from a history gets "S", otherwise the header's contract is asked, and anything but "S"
    // there means "N". With "P" and no contract, or with another setting, LP_COMGARANTIA is left
    // out of the map.
    if (garantia == u"S" || garantia == u"N") {
        l.insert(QStringLiteral("LP_COMGARANTIA"), garantia);
    } else if (garantia == u"P") {
        if (ctx.regra == RegraProprietario::Imovel)
            l.insert(QStringLiteral("LP_COMGARANTIA"), QStringLiteral("S"));
        else if (!vazio(ctx.locacao))
            l.insert(QStringLiteral("LP_COMGARANTIA"),
                     lerUm(db, QStringLiteral("select LO_GARANTIA from LOCACOES where LO_CODIGO = :P"), ctx.locacao).toString().trimmed() == u"S"
                         ? QStringLiteral("S")
                         : QStringLiteral("N"));
    }

    // Checked after the branches have filled the map. The histories set "S" only together with a
    // named owner, so this stops a form item that is marked for a participant but names none;
    // throwing here also abandons the entries already restored for the same receipt.
    if (l.value(QStringLiteral("LP_DIVIDIRPART")).toString() == u"S" && vazio(l.value(QStringLiteral("LP_PARTICIPANTE"))))
        throw ErroEstorno(QStringLiteral("Você deve indicar o participante ou desmarcar a operação de lançar ao participante."));
    return ParcelasProprietario::InserirLancPro(db, l);
}

// The bank titles the settlement wrote off come back as they were, every
// column it changed, unless something else changed them since.
void devolverTitulos(const QSqlDatabase &db, int recibo)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select RT_CONTA, RT_NOSSONUMERO, RT_SITUACAO, RT_ENVIADOSITE, RT_RECIBOBAIXAMANUAL, RT_DATAPGTO, "
                            "RT_VALORPAGO from RECIBLOCTITULOS where RT_RECIBO = :P"));
    q.setParam(QStringLiteral("P"), recibo);
    for (q.open(); !q.eof(); q.next()) {
        SqlQuery u(db);
        // The condition on RM_SITUACAO makes the restore conditional: a title whose state has
        // moved on from the manual write-off matches no row and is silently left alone. The saved
        // values are read by position, so the select list above and the indexes below must change
        // together.
        u.setSql(QStringLiteral("update REMESSA set RM_SITUACAO = :PSITUACAO, RM_ENVIADOSITE = :PENVIADO, "
                                "RM_RECIBOBAIXAMANUAL = :PBAIXAMANUAL, RM_DATAPGTO = :PDATAPGTO, RM_VALORPAGO = :PVALORPAGO "
                                "where RM_CONTA = :PCONTA and RM_NOSSONUMERO = :PNOSSO and RM_SITUACAO = 'BAIXADOMAN'"));
        u.setParam(QStringLiteral("PSITUACAO"), q.value(2));
        u.setParam(QStringLiteral("PENVIADO"), q.value(3));
        u.setParam(QStringLiteral("PBAIXAMANUAL"), q.value(4));
        u.setParam(QStringLiteral("PDATAPGTO"), q.value(5));
        u.setParam(QStringLiteral("PVALORPAGO"), q.value(6));
        u.setParam(QStringLiteral("PCONTA"), q.value(0));
        u.setParam(QStringLiteral("PNOSSO"), q.value(1));
        u.execSql();
    }
}

// The counter-entry of the settlement's posting, in each book that holds one.
void contrapartida(const QSqlDatabase &db, const Lado &lado, bool deImovel, const QVariantMap &cabecalho, int recibo)
{
    const QString mes = cabecalho.value(col(lado.pc, "MESREF")).toString();
    Razao::Estorno e;
    e.origem = QLatin1String(lado.livro);
    e.codigo = recibo;
    e.semCodigo = true;
    // The counter-entry takes "E" for an owner receipt and "S" for a tenant one, with the paid
    // amount copied from the header unchanged.
    e.tipo = lado.proprietario ? QStringLiteral("E") : QStringLiteral("S");
    e.valor = Currency::fromVariant(cabecalho.value(col(lado.pc, "VALORPAGO")));
    // The document and history name the property and its owner, or the contract and its tenant.
    const QVariant codigo = cabecalho.value(deImovel ? QStringLiteral("RP_IMOVEL") : col(lado.pc, "LOCACAO"));
    const QString nome =
        lerUm(db,
              deImovel ? QStringLiteral("select CL.CL_NOME from IMOVEIS IM left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                        "where IM.IM_CODIGO = :P")
                       : QStringLiteral("select CL.CL_NOME from LOCACOES LO left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
                                        "where LO.LO_CODIGO = :P"),
              codigo)
            .toString();
    // Contract 120 gives "Loc 120-" followed by the reference month, property 45 gives "Imv 45-"
    // and the month. A client that cannot be found leaves the history text without a name but does
    // not stop the reversal.
    e.documento = (deImovel ? QStringLiteral("Imv ") : QStringLiteral("Loc ")) + codigo.toString() + u'-' + mes;
    e.historico = (deImovel ? QStringLiteral("Estorno Rec Imóvel ") : QStringLiteral("Estorno Rec Aluguel ")) + nome;
    Razao::Estornar(db, e);
}

QString garantiaDaConfiguracao(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 CF_LANCPROPGARANTIA from CONFIGURACOES"));
    q.open();
    // Trimmed because restaurarLancPro compares the setting exactly; a missing settings row gives
    // an empty string, which matches none of its cases.
    return q.eof() ? QString() : q.value(0).toString().trimmed();
}

// One statement over the receipt's number.
void executar(const QSqlDatabase &db, const QString &sql, int recibo)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("P"), recibo);
    q.execSql();
}

Resultado estornar(const QSqlDatabase &db, Origem origem, int recibo)
{
    const Lado &lado = doProprietario(origem) ? Proprietario : Locatario;
    // Comes first so that the checks and copies that follow work on a receipt no other workstation
    // can reverse meanwhile.
    const QVariantMap cabecalho = bloquearCabecalho(db, lado, recibo);
    recusarDiferencaJaQuitada(db, lado, recibo);
    // A property receipt (listed by the owner history too) comes back as the property history brings it.
    const bool deImovel = lado.proprietario && vazio(cabecalho.value(QStringLiteral("RP_LOCACAO")))
                          && !vazio(cabecalho.value(QStringLiteral("RP_IMOVEL")));

    if (!lado.proprietario)
        devolverTitulos(db, recibo);
    // The form removes the posting as if the settlement had not been made; the histories leave it
    // in the books and add an opposite entry, which needs the header's month, amount and contract
    // or property.
    if (doFormulario(origem))
        Razao::ExcluirDaOrigem(db, QLatin1String(lado.livro), recibo);
    else
        contrapartida(db, lado, deImovel, cabecalho, recibo);

    // The form's rule wins even for a property receipt. From a history the receipt decides, not
    // the origin: one with a property and no contract uses Imovel, whichever owner history asked.
    const ContextoProprietario ctx{doFormulario(origem) ? RegraProprietario::Formulario
                                   : deImovel            ? RegraProprietario::Imovel
                                                         : RegraProprietario::Locacao,
                                   garantiaDaConfiguracao(db), cabecalho.value(QStringLiteral("RP_LOCACAO"))};
    Resultado r;
    for (const QVariantMap &item : itens(db, lado, recibo)) {
        if (!restaura(lado, item))
            continue;
        LancamentoRestaurado l;
        l.item = item.value(col(lado.pi, "ITEM")).toInt();
        l.tipo = item.value(col(lado.pi, "TIPO")).toString();
        l.descricao = item.value(col(lado.pi, "DESCRICAO")).toString();
        l.mesRef = item.value(col(lado.pi, "MESREF")).toString();
        // Type, texts and signed value are kept as the item has them, not as written to the entry:
        // EstornoFormulario matches its lines on these, and a tenant line of -50.00 would not
        // match the entry's 50.00.
        l.valor = Currency::fromVariant(item.value(col(lado.pi, "VALOR")));
        // A restored difference keeps the number of the receipt it originally came from. With
        // origin 10 on receipt 12 it is written with LL_RECLOC 10, so the delete below, which
        // looks for type "P" and receipt 12, does not remove it again.
        l.codigo = lado.proprietario ? restaurarLancPro(db, ctx, item) : restaurarLancLoc(db, item);
        r.restaurados << l;
    }

    // The difference this receipt carried to a later month, whether or not an item brought one back.
    executar(db,
            QStringLiteral("delete from %1 where %2 = :P and %3 = 'P'")
                .arg(QLatin1String(lado.lancamentos), QLatin1String(lado.lancRecibo), lado.proprietario ? QStringLiteral("LP_TIPO")
                                                                                                           : QStringLiteral("LL_TIPO")),
            recibo);
    // Items go before the header they belong to, and only after the loop above has copied them
    // into entries.
    executar(db, QStringLiteral("delete from %1 where %2 = :P").arg(QLatin1String(lado.itens), col(lado.pi, "RECIBO")), recibo);
    executar(db, QStringLiteral("delete from %1 where %2 = :P").arg(QLatin1String(lado.cabecalho), col(lado.pc, "CODIGO")), recibo);

    // Only these two histories queue a row here; the form's origins and the tenant history queue
    // none. The property history inserts directly, with the number cast to text because executar
    // binds it as an integer.
    if (origem == Origem::HistoricoProprietario)
        IncluirExclusaoSite(db, QString(), QString::number(recibo), QStringLiteral("RECIBO ESTORNADO - FRM_ESTORNAQUITSACAOPROPRIETARIO"));
    else if (origem == Origem::HistoricoImovel)
        executar(db, QStringLiteral("insert into EXCLUIRDOSITE (RECIBO) values (cast(:P as varchar(20)))"), recibo);
    return r;
}

} // namespace

Resultado Estornar(const QSqlDatabase &db, Origem origem, int recibo)
{
    Resultado r;
    try {
        // The result is assigned whole from a fresh Resultado, not appended to, so if the save
        // runs the lambda again the list holds only the entries of the last run.
        GravarComChaves(db, [&] { r = estornar(db, origem, recibo); });
    } catch (const ErroBanco &e) {
        // Only database errors are handled here; an ErroEstorno thrown during the reversal passes
        // straight through. Of what RecusarGravacao throws, an exhausted wait is turned into
        // ErroEstorno, so the form shows it like its other refusals, and the rest goes on to the
        // caller.
        try {
            RecusarGravacao(e, QStringLiteral("Estorno do recibo %1").arg(recibo), QStringLiteral("Recibo %1").arg(recibo),
                            QStringLiteral("este recibo"));
        } catch (const EsperaEsgotada &espera) {
            throw ErroEstorno(espera.mensagem());
        }
    }
    return r;
}

} // namespace EstornoRecibos
