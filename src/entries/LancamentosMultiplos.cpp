/*
 * Stores a multiple entry and creates, rewrites or deletes the entries generated from it, one per
 * rental of a selection. A selection becomes SQL text through condicao in two forms: with literal
 * numbers for storage, and with bound parameters for running. A stored text is never executed:
 * ReconhecerSelecao turns it back into a selection, from which the query is built afresh.
 * GravarLancamentoMultiplo ties these together, writing the LANCMULT row first and then the
 * entries of the tenant or owner side.
 */
#include "entries/LancamentosMultiplos.h"

#include "common/data/RegrasLancamentos.h"
#include "platform/data/Conexao.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QRegularExpression>
#include <QSet>
#include <QVariantMap>

namespace {

// Stored selections begin with this exact text. Changing even a space here makes the texts already
// in LM_SQLLOCACOES unrecognisable, and saving those multiple entries again is then refused.
const QString BaseLocacoes = QStringLiteral(
    "SELECT LO.LO_CODIGO, CL.CL_NOME, IM.IM_ENDERECO, CL2.CL_NOME AS CL_NOME_1, LG.LG_GRUPO, LO.LO_TAXASIMOVEL FROM LOCACOES LO "
    "LEFT OUTER JOIN LOCACOESGRUPOS LG ON LG.LG_LOCACAO = LO.LO_CODIGO LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = LO.LO_IMOVEL "
    "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = LO.LO_PROPRIETARIO LEFT OUTER JOIN CLIENTES CL2 ON CL2.CL_CODIGO = LO.LO_LOCATARIO");

constexpr int GruposAlemDoPrimeiro = 20;

// The groups a "Grupos" selection joins: the first, then up to 20 more,
// stopping at one that repeats the group before it.
QList<int> gruposUnidos(const QList<int> &grupos)
{
    // Only neighbours are compared: 3, 5, 5, 7 gives 3, 5, while 3, 5, 3 stays whole. The size
    // test lets the list reach 21 groups and stops at the next.
    QList<int> unidos;
    for (int g : grupos) {
        if (!unidos.isEmpty() && (unidos.size() > GruposAlemDoPrimeiro || g == unidos.last()))
            break;
        unidos << g;
    }
    return unidos;
}

// The mode's condition. Its values are written as whole numbers, or, with
// `valores`, as parameters whose values are appended there.
QString condicao(const SelecaoLocacoes &s, QList<int> *valores)
{
    // Numbers the parameters from zero in the order their values are appended, so :PV0 belongs to
    // valores[0]. ListarLocacoes binds by the same index.
    int n = 0;
    const auto numero = [&](int v) {
        if (!valores)
            return QString::number(v);
        valores->append(v);
        return QStringLiteral(":PV%1").arg(n++);
    };
    if (s.semCondicao)
        return {};
    switch (s.modo) {
    case SelecaoLocacoes::Especiais:
        // These fragments are part of the stored text and are compared character by character,
        // uneven capitals included, so tidying the spelling would break the reading of saved
        // selections.
        return s.escolha == 0 ? QStringLiteral(" WHERE LO.LO_ATIVA = 'S' and LO.LO_EXCLUIDA <> 'S' order by Lo.LO_CODIGO, CL.CL_NOME")
                              : QStringLiteral(" WHERE LO.LO_ATIVA = 'N' and LO.LO_EXCLUIDA <> 'S' order by Lo.Lo_CODIGO, CL.CL_NOME");
    case SelecaoLocacoes::Grupos: {
        const QList<int> grupos = gruposUnidos(s.grupos);
        if (grupos.isEmpty())
            return {};
        QString c = QStringLiteral(" WHERE LG.LG_GRUPO = ") + numero(grupos.first());
        for (qsizetype i = 1; i < grupos.size(); ++i)
            c += QStringLiteral(" OR LG.LG_GRUPO = ") + numero(grupos.at(i));
        return c + QStringLiteral(" ORDER BY LO.LO_CODIGO");
    }
    case SelecaoLocacoes::Locacoes:
        if (s.escolha == 0)
            return QStringLiteral(" ORDER BY LO.LO_CODIGO");
        if (s.escolha == 1)
            return QStringLiteral(" WHERE LO.LO_EXCLUIDA <> 'S'") + QStringLiteral(" ORDER BY LO.LO_CODIGO");
        return s.codigo ? QStringLiteral(" WHERE LO.LO_CODIGO = ") + numero(*s.codigo) + QStringLiteral(" ORDER BY LO.LO_CODIGO") : QString();
    case SelecaoLocacoes::Proprietario:
        if (!s.codigo)
            return {};
        return QStringLiteral(" WHERE LO.LO_PROPRIETARIO = ") + numero(*s.codigo)
               + (s.escolha == 1 ? QStringLiteral(" AND LO.LO_EXCLUIDA <> 'S'") : QString()) + QStringLiteral(" ORDER BY LO.LO_CODIGO");
    }
    return {};
}

// A selection that names a rental or an owner it does not have lists nothing.
bool listaNada(const SelecaoLocacoes &s)
{
    // condicao gives no WHERE for these selections, which would list every rental, so
    // ListarLocacoes has to ask here before building its query.
    return !s.semCondicao
           && ((s.modo == SelecaoLocacoes::Locacoes && s.escolha == 2 && !s.codigo)
               || (s.modo == SelecaoLocacoes::Proprietario && !s.codigo));
}

// The map's keys are the parameter names without the colon.
void executar(const QSqlDatabase &db, const QString &sql, const QVariantMap &valores)
{
    SqlQuery q(db);
    q.setSql(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execSql();
}

// An absent number becomes an invalid QVariant, not a zero.
QVariant opcional(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// Keeps the value as a Currency inside the QVariant instead of passing through a floating-point
// number.
QVariant dinheiro(Currency v)
{
    return QVariant::fromValue(v);
}

// Any type other than "P" is handled as the tenant side.
bool proprietarios(const LancamentoMultiplo &l)
{
    return l.tipo == QStringLiteral("P");
}

// Has no transaction of its own and relies on the caller's block to undo a partial run. Each
// rental gets its own key and a row linked to the multiple entry by its MULTIPLOSCOD column.
void criarLancamentos(const QSqlDatabase &db, const LancamentoMultiplo &l, const QList<LocacaoListada> &locacoes,
                      const std::function<void(int, int)> &passo)
{
    EscritaLinha escrita(db);
    int feitas = 0;
    for (const LocacaoListada &locacao : locacoes) {
        // Reported before the row is written: three rentals give (1, 3), (2, 3), (3, 3). If the
        // enclosing block is run again, the count starts over from 1.
        if (passo)
            passo(++feitas, int(locacoes.size()));
        QVariantMap e;
        if (proprietarios(l)) {
            e = {{QStringLiteral("LP_CODIGO"), ChaveLancPro(db)},
                 {QStringLiteral("LP_MULTIPLOSCOD"), l.codigo},
                 {QStringLiteral("LP_LOCACAO"), locacao.locacao},
                 {QStringLiteral("LP_TIPO"), QStringLiteral("L")},
                 {QStringLiteral("LP_LANCIMOVEL"), QStringLiteral("N")},
                 {QStringLiteral("LP_DIVIDIRPART"), QStringLiteral("N")},
                 {QStringLiteral("LP_DESCRICAO"), l.descricao},
                 {QStringLiteral("LP_VALOR"), dinheiro(l.valor)},
                 {QStringLiteral("LP_VENCIMENTO"), l.vencimento},
                 {QStringLiteral("LP_MESREF"), l.mesRef},
                 {QStringLiteral("LP_OBS"), l.obs},
                 {QStringLiteral("LP_DEBCRED"), l.debCred},
                 {QStringLiteral("LP_TAXAADMOPCAO"), l.taxaAdmOpcao},
                 {QStringLiteral("LP_TAXAADMPORCENTAGEM"), dinheiro(l.taxaAdmPorcentagem)},
                 {QStringLiteral("LP_LANCARDIMOB"), l.lancarDimob},
                 {QStringLiteral("LP_TAXACONTR"), l.taxaContr},
                 {QStringLiteral("LP_TAXAADM"), l.taxaAdm},
                 {QStringLiteral("LP_TAXAADMSO"), l.taxaAdmSo}};
            // Runs on the complete map just before the insert, so that what it derives is part of
            // the row written.
            DerivarNovoLancPro(e);
            escrita.Inserir(QStringLiteral("LANCPRO"), e);
        } else {
            // The tenant row carries a fine, stored as zero when none was given. The DIMOB and
            // contract-fee choices go only to the owner row.
            e = {{QStringLiteral("LL_CODIGO"), ChaveLancLoc(db)},
                 {QStringLiteral("LL_MULTIPLOSCOD"), l.codigo},
                 {QStringLiteral("LL_LOCACAO"), locacao.locacao},
                 {QStringLiteral("LL_TIPO"), QStringLiteral("L")},
                 {QStringLiteral("LL_DESCRICAO"), l.descricao},
                 {QStringLiteral("LL_VALOR"), dinheiro(l.valor)},
                 {QStringLiteral("LL_VENCIMENTO"), l.vencimento},
                 {QStringLiteral("LL_MESREF"), l.mesRef},
                 {QStringLiteral("LL_MULTA"), dinheiro(l.multa.value_or(Currency()))},
                 {QStringLiteral("LL_OBS"), l.obs},
                 {QStringLiteral("LL_DEBCRED"), l.debCred},
                 {QStringLiteral("LL_TAXAADMOPCAO"), l.taxaAdmOpcao},
                 {QStringLiteral("LL_TAXAADMPORCENTAGEM"), dinheiro(l.taxaAdmPorcentagem)}};
            DerivarNovoLancLoc(e);
            escrita.Inserir(QStringLiteral("LANCLOC"), e);
        }
    }
}

// Counts the generated entries still in the table of the entry's side. Zero makes the save create
// entries; anything above zero makes it rewrite them.
int pendentes(const QSqlDatabase &db, const LancamentoMultiplo &l)
{
    SqlQuery q(db);
    q.setSql(proprietarios(l) ? QStringLiteral("select count(*) from LANCPRO where LP_MULTIPLOSCOD = :PCODIGO")
                              : QStringLiteral("select count(*) from LANCLOC where LL_MULTIPLOSCOD = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), l.codigo);
    q.open();
    return q.value(0).toInt();
}

} // namespace

ErroSelecao::ErroSelecao()
    : std::runtime_error("Seleção de locações deste lançamento múltiplo não reconhecida.")
{
}

// Passing no value list makes condicao write the numbers into the text, so that the stored text is
// complete in itself.
QString TextoSelecao(const SelecaoLocacoes &selecao)
{
    return BaseLocacoes + condicao(selecao, nullptr);
}

// Works by trial: it collects the numbers in the text, builds each selection they could belong to,
// and accepts the one whose own TextoSelecao equals the text exactly. The text is thus never
// parsed as SQL, and any extra character makes it unrecognised. A new mode or choice in condicao
// needs a candidate here too.
std::optional<SelecaoLocacoes> ReconhecerSelecao(const QString &texto)
{
    if (!texto.startsWith(BaseLocacoes))
        return std::nullopt;
    // The base statement has digits of its own, as in CL2 and CL_NOME_1, so only the part after it
    // is searched.
    const QString resto = texto.mid(BaseLocacoes.size());
    QList<int> numeros;
    // Nine digits at most always fit an int. A longer run is split into two numbers, and the
    // rebuilt text then no longer matches.
    static const QRegularExpression Numero(QStringLiteral("\\d{1,9}"));
    for (auto it = Numero.globalMatch(resto); it.hasNext();)
        numeros << it.next().captured().toInt();
    // The base statement alone reads back as this selection, whichever mode it was stored from.
    QList<SelecaoLocacoes> candidatas{SelecaoLocacoes{SelecaoLocacoes::Locacoes, 0, true, {}, {}}};
    for (int escolha : {0, 1})
        candidatas << SelecaoLocacoes{SelecaoLocacoes::Especiais, escolha, false, {}, {}}
                   << SelecaoLocacoes{SelecaoLocacoes::Locacoes, escolha, false, {}, {}};
    // One number may be a rental, an owner or a group. The candidates name different columns, so
    // for " WHERE LO.LO_CODIGO = 7 ORDER BY LO.LO_CODIGO" only the rental candidate rebuilds the
    // same text.
    if (numeros.size() == 1)
        for (const auto &[modo, escolha] : {std::pair{SelecaoLocacoes::Locacoes, 2}, {SelecaoLocacoes::Proprietario, 0},
                                            {SelecaoLocacoes::Proprietario, 1}})
            candidatas << SelecaoLocacoes{modo, escolha, false, {}, numeros.first()};
    // Groups pass through gruposUnidos again when rebuilt, so a text repeating a group next to
    // itself, or joining more than 21, does not match.
    if (!numeros.isEmpty())
        candidatas << SelecaoLocacoes{SelecaoLocacoes::Grupos, 0, false, numeros, {}};
    for (const SelecaoLocacoes &s : candidatas)
        if (TextoSelecao(s) == texto)
            return s;
    return std::nullopt;
}

QList<LocacaoListada> ListarLocacoes(const QSqlDatabase &db, const SelecaoLocacoes &selecao)
{
    if (listaNada(selecao))
        return {};
    QList<int> valores;
    SqlQuery q(db);
    // The values travel as parameters here, so this statement differs from the stored text only in
    // having :PV0, :PV1 and so on in place of the numbers.
    q.setSql(BaseLocacoes + condicao(selecao, &valores));
    for (qsizetype i = 0; i < valores.size(); ++i)
        q.setParam(QStringLiteral("PV%1").arg(i), valores.at(i));
    q.open();
    // One row per rental-group link: a rental in two groups comes once.
    QList<LocacaoListada> locacoes;
    QSet<int> vistas;
    for (; !q.eof(); q.next()) {
        const int codigo = q.asInteger(QStringLiteral("LO_CODIGO"));
        if (vistas.contains(codigo))
            continue;
        vistas.insert(codigo);
        // Filled by position, so the order must follow the struct: CL_NOME is the owner's name and
        // CL_NOME_1 the tenant's, from the second join to CLIENTES.
        locacoes << LocacaoListada{codigo, q.asString(QStringLiteral("CL_NOME")), q.asString(QStringLiteral("IM_ENDERECO")),
                                   q.asString(QStringLiteral("CL_NOME_1")), q.asString(QStringLiteral("LO_TAXASIMOVEL"))};
    }
    return locacoes;
}

// No value means the text was not recognised and the user has been told; an empty list means a
// valid selection without rentals.
std::optional<QList<LocacaoListada>> ListarLocacoesGravadas(const QSqlDatabase &db, const QString &texto)
{
    const auto selecao = ReconhecerSelecao(texto);
    if (!selecao) {
        // The message is taken from the exception, so this dialog and a refused save use the same
        // words.
        Dialogos::MessageBox(QString::fromUtf8(ErroSelecao().what()), QStringLiteral("Atenção"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return std::nullopt;
    }
    return ListarLocacoes(db, *selecao);
}

int ChaveLancMult(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select max(LM_CODIGO) from LANCMULT"));
    q.open();
    // On an empty table max gives one row holding null, which reads as 0, so the first key is 1;
    // after 41 comes 42. Deleting the highest entry makes its number available again.
    return q.value(0).toInt() + 1;
}

// Whether l.codigo already exists in LANCMULT decides between insert and update, so the caller
// must set it beforehand, with ChaveLancMult for a new entry.
GravacaoMultiplo GravarLancamentoMultiplo(const QSqlDatabase &db, const LancamentoMultiplo &l, const SelecaoLocacoes &selecao,
                                          const std::function<void(int, int)> &passo)
{
    GravacaoMultiplo feito = GravacaoMultiplo::Criados;
    GravarComChaves(db, [&] {
        SqlQuery gravado(db);
        gravado.setSql(QStringLiteral("select LM_SQLLOCACOES from LANCMULT where LM_CODIGO = :PCODIGO"));
        gravado.setParam(QStringLiteral("PCODIGO"), l.codigo);
        gravado.open();
        // These columns are written on both paths. Those added below for a new row, such as its
        // type, date and group, are not touched by a later save.
        const QVariantMap colunas{{QStringLiteral("LM_CODIGO"), l.codigo},
                                  {QStringLiteral("LM_DESCRICAO"), l.descricao},
                                  {QStringLiteral("LM_VALOR"), dinheiro(l.valor)},
                                  {QStringLiteral("LM_VENCIMENTO"), l.vencimento},
                                  {QStringLiteral("LM_MESREF"), l.mesRef},
                                  {QStringLiteral("LM_MULTA"), dinheiro(l.multa.value_or(Currency()))},
                                  {QStringLiteral("LM_OBS"), l.obs},
                                  {QStringLiteral("LM_DEBCRED"), l.debCred},
                                  {QStringLiteral("LM_TAXAADMOPCAO"), l.taxaAdmOpcao},
                                  {QStringLiteral("LM_TAXAADMPORCENTAGEM"), dinheiro(l.taxaAdmPorcentagem)}};
        SelecaoLocacoes escolhida = selecao;
        if (gravado.eof()) {
            QVariantMap novo = colunas;
            novo.insert({{QStringLiteral("LM_TIPO"), l.tipo},
                         {QStringLiteral("LM_LANCAMENTO"), int(selecao.modo)},
                         {QStringLiteral("LM_SQLLOCACOES"), TextoSelecao(selecao)},
                         {QStringLiteral("LM_DATA"), l.data},
                         {QStringLiteral("LM_GRUPO"), opcional(l.grupo)},
                         {QStringLiteral("LM_LANCARDIMOB"), l.lancarDimob},
                         {QStringLiteral("LM_TAXACONTR"), l.taxaContr},
                         {QStringLiteral("LM_TAXAADM"), l.taxaAdm},
                         {QStringLiteral("LM_TAXAADMSO"), l.taxaAdmSo}});
            InserirLinha(db, QStringLiteral("LANCMULT"), novo);
        } else {
            // Checked before the first write of this path. For a stored entry the selection passed
            // in is ignored and the stored one decides the rentals.
            const auto guardada = ReconhecerSelecao(gravado.asString(QStringLiteral("LM_SQLLOCACOES")));
            if (!guardada)
                throw ErroSelecao();
            escolhida = *guardada;
            QVariantMap mudancas = colunas;
            // The key only identifies the row, so it is taken out of the columns to set.
            mudancas.remove(QStringLiteral("LM_CODIGO"));
            AtualizarLinha(db, QStringLiteral("LANCMULT"), mudancas, {{QStringLiteral("LM_CODIGO"), l.codigo}});
        }
        if (pendentes(db, l) > 0) {
            feito = GravacaoMultiplo::Reescritos;
            // Only the columns named in the statement change. The rental of each entry, and on the
            // owner side the DIMOB and fee choices, stay as they were created.
            executar(db,
                     proprietarios(l)
                         ? QStringLiteral("update LANCPRO set LP_DESCRICAO = :LM_DESCRICAO, LP_VALOR = :LM_VALOR, LP_VENCIMENTO = :LM_VENCIMENTO, "
                                          "LP_MESREF = :LM_MESREF, LP_OBS = :LM_OBS, LP_DEBCRED = :LM_DEBCRED, "
                                          "LP_TAXAADMOPCAO = :LM_TAXAADMOPCAO, LP_TAXAADMPORCENTAGEM = :LM_TAXAADMPORCENTAGEM "
                                          "where LP_MULTIPLOSCOD = :LM_CODIGO")
                         : QStringLiteral("update LANCLOC set LL_DESCRICAO = :LM_DESCRICAO, LL_VALOR = :LM_VALOR, LL_VENCIMENTO = :LM_VENCIMENTO, "
                                          "LL_MESREF = :LM_MESREF, LL_MULTA = :LM_MULTA, LL_OBS = :LM_OBS, LL_DEBCRED = :LM_DEBCRED, "
                                          "LL_TAXAADMOPCAO = :LM_TAXAADMOPCAO, LL_TAXAADMPORCENTAGEM = :LM_TAXAADMPORCENTAGEM "
                                          "where LL_MULTIPLOSCOD = :LM_CODIGO"),
                     colunas);
            // Leaves only this block, not the function; GravarComChaves still has to finish the
            // work.
            return;
        }
        // Set again because an earlier attempt of the block may have left Reescritos here.
        feito = GravacaoMultiplo::Criados;
        criarLancamentos(db, l, ListarLocacoes(db, escolhida), passo);
    });
    return feito;
}

// The type chooses the one table cleared, so it must be the type the entry was saved with.
void ExcluirLancamentoMultiplo(const QSqlDatabase &db, int codigo, const QString &tipo)
{
    Transacao t(db);
    const QVariantMap chave{{QStringLiteral("PCODIGO"), codigo}};
    executar(db,
             tipo == QStringLiteral("P") ? QStringLiteral("delete from LANCPRO where LP_MULTIPLOSCOD = :PCODIGO")
                                         : QStringLiteral("delete from LANCLOC where LL_MULTIPLOSCOD = :PCODIGO"),
             chave);
    executar(db, QStringLiteral("delete from LANCMULT where LM_CODIGO = :PCODIGO"), chave);
    // Both deletes take effect only here; an exception before this point leaves the entry and its
    // rows in place.
    t.commit();
}
