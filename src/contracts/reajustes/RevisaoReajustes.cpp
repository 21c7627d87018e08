/*
 * Builds the in-memory review rows of a rent adjustment run, saves the chosen ones and reverses
 * them again. Gerar turns each unterminated contract of the list into a calculation and adicionar
 * stores a row when that gives a result; Aplicar and Estornar call the database first and change
 * the row's flags only after it succeeds. The unrounded percentage lives outside the dataset, in a
 * hash keyed by RJ_LOCACAO, so whatever writes RJ_PERCENTUALREAJ must write the hash too. The two
 * Alterar methods set fields without calling edit or post, which stay with their caller.
 */
#include "contracts/reajustes/RevisaoReajustes.h"

#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"

#include <QScopeGuard>

namespace {

using ds::FieldType;
// The set state of MARCADO and REAJUSTADO; a cleared field or other text counts as not set.
const QString S = QStringLiteral("S");

QString Texto(const ds::DataSet &d, const char *campo) { return d.field(QString::fromLatin1(campo)).asString(); }
ds::Field &Campo(ds::DataSet &d, const char *campo) { return d.field(QString::fromLatin1(campo)); }

} // namespace

// The text ends inside its where clause, so a caller can append an order by. CL_NOME is selected
// twice, tenant first and owner second, and adicionar reads the second as CL_NOME_1, so the order
// of these columns matters. The left joins keep contracts that have no tenant, index, condominium
// or group. LO_EXCLUIDA is tested for NULL as well because in SQL a NULL compared with 'S' is not
// true and the row would drop out.
QString SqlListaReajuste()
{
    return QStringLiteral(
        "select distinct LO.*, IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_PROPIETARIO, IM.IM_TAXASPROPRIETARIO, IM.IM_EXCLUIDO, "
        "CL.CL_CODIGO, CL.CL_NOME, CL2.CL_CODIGO, CL2.CL_NOME, CL2.CL_TAXASCONFIGURACOES, ID.ID_INDICE "
        "from IMOVEIS IM inner join LOCACOES LO on LO.LO_IMOVEL = IM.IM_CODIGO "
        "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
        "left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO "
        "left outer join INDICES ID on ID.ID_CODIGO = LO.LO_INDICE "
        "left outer join CONDOMINIOS CD on CD.CD_CODIGO = IM.IM_CONDOMINIO "
        "left outer join GRUPLOC GO on GO.GO_CODIGO = LO.LO_GRUPO "
        "where ((LO.LO_EXCLUIDA IS NULL) or (LO.LO_EXCLUIDA <> 'S'))");
}

RevisaoReajustes::RevisaoReajustes(const QSqlDatabase &db, QObject *dono)
    : QObject(dono)
    , m_db(db)
{
    CdsRecLocTemp.setObjectName(QStringLiteral("CdsRecLocTemp"));
    struct Def { const char *nome; FieldType tipo; int tamanho; const char *rotulo; const char *formato; };
    // One table drives two passes: the definitions before createDataSet, then labels and formats
    // on the fields it made. A size of 0 goes with the types that have no length.
    const Def defs[] = {
        {"MARCADO", FieldType::String, 1, "M", nullptr},
        {"REAJUSTADO", FieldType::String, 1, "R", nullptr},
        {"RJ_LOCACAO", FieldType::Integer, 0, "Locação", "0000"},
        {"RJ_VALORANTERIOR", FieldType::Currency, 0, "Valor Anterior", "###,###,##0.00"},
        {"RJ_PERCENTUALREAJ", FieldType::Currency, 0, "% Reajuste", "###,###,##0.00"},
        {"RJ_VALORREAJUSTADO", FieldType::Currency, 0, "Valor Reajustado", "###,###,##0.00"},
        {"RJ_DATA", FieldType::Date, 0, "Último Reajuste", nullptr},
        {"RJ_DATAREAJUSTE", FieldType::Date, 0, "Data Reajuste", nullptr},
        {"CL_NOME", FieldType::String, 35, "Locatário", nullptr},
        {"CL_NOMEPROP", FieldType::String, 50, "Proprietário", nullptr},
        {"IM_ENDERECO", FieldType::String, 35, "Endereço", nullptr},
        {"ID_INDICE", FieldType::String, 30, "Índice", nullptr},
        {"RJ_OBS", FieldType::String, 250, "Observações", nullptr},
        {"RJ_DATAREAJUSTEANTERIOR", FieldType::Date, 0, "Reajuste Anterior", nullptr},
        {"RJ_INDICE", FieldType::Integer, 0, "Código Índice", nullptr},
        {"CODIGOREAJUSTE", FieldType::Integer, 0, "Código Reajuste", nullptr},
    };
    for (const Def &d : defs)
        CdsRecLocTemp.addFieldDef(QString::fromLatin1(d.nome), d.tipo, d.tamanho);
    CdsRecLocTemp.createDataSet();
    for (const Def &d : defs) {
        ds::Field &f = Campo(CdsRecLocTemp, d.nome);
        f.setDisplayLabel(QString::fromUtf8(d.rotulo));
        if (d.formato)
            f.setDisplayFormat(QString::fromLatin1(d.formato));
    }
    // These columns carry data for later steps: the date Estornar puts back, the index code
    // Aplicar sends and the code of the saved adjustment.
    for (const char *oculto : {"RJ_DATAREAJUSTEANTERIOR", "RJ_INDICE", "CODIGOREAJUSTE"})
        Campo(CdsRecLocTemp, oculto).setVisible(false);
}

// Rows are appended to whatever the dataset already holds. Filtradas and Todas run alike here,
// since the list itself is already restricted; only Selecionada changes the walk.
void RevisaoReajustes::Gerar(ds::DataSet &lista, Selecao selecao, const CriteriosReajuste &criterios,
                             const std::function<void(int)> &progresso)
{
    const QHash<int, IndiceReajuste> indices = LerIndicesReajuste(m_db);
    // Kept at 1 or more so the progress division cannot hit zero. Row 50 of 200 reports 25.
    const int total = std::max(lista.recordCount(), 1);
    CdsRecLocTemp.disableControls();
    // The guard turns the controls back on even when reading or calculating throws.
    const auto fim = qScopeGuard([this] { CdsRecLocTemp.enableControls(); });
    for (lista.first(); !lista.eof(); lista.next()) {
        // A terminated contract is passed over before the Selecionada check at the end of the
        // loop, so it does not use up the single contract that mode allows.
        if (!Campo(lista, "LO_DATAFIMLOCACAO").isNull())
            continue;
        if (progresso)
            progresso(lista.recNo() * 100 / total);
        ContratoAReajustar c;
        const QDate ultimo = Campo(lista, "LO_ULTIMOREAJUSTE").asDate();
        // The period counts from the last adjustment, or from the start of the contract when it
        // has never been adjusted.
        c.base = ultimo.isValid() ? ultimo : Campo(lista, "LO_DATAINICIOCONTR").asDate();
        // A null period leaves the default of ContratoAReajustar in place.
        if (!Campo(lista, "LO_PERIODO").isNull())
            c.periodo = Campo(lista, "LO_PERIODO").asInteger();
        c.valor = Campo(lista, "LO_VALOR").asCurrency();
        c.temIndice = !Campo(lista, "LO_INDICE").isNull();
        c.tipoIndice = QStringLiteral("P");
        if (c.temIndice) {
            const auto i = indices.constFind(Campo(lista, "LO_INDICE").asInteger());
            // An index code missing from the table gives an empty type and no values, unlike a
            // contract without an index, which keeps "P". The pointer to the values stays valid
            // because the hash is constant and outlives the loop.
            c.tipoIndice = i == indices.cend() ? QString() : i->tipo;
            c.valores = i == indices.cend() ? nullptr : &i->valores;
        }
        if (const auto r = CalcularReajuste(c, criterios))
            adicionar(lista, c, *r);
        // Reached whether or not a row was added, so a selected contract that is not due leaves
        // the dataset empty.
        if (selecao == Selecao::Selecionada)
            break;
    }
    CdsRecLocTemp.first();
}

void RevisaoReajustes::adicionar(const ds::DataSet &lista, const ContratoAReajustar &contrato, const ResultadoReajuste &r)
{
    const int locacao = lista.field(QStringLiteral("LO_CODIGO")).asInteger();
    CdsRecLocTemp.append();
    Campo(CdsRecLocTemp, "RJ_LOCACAO").setAsInteger(locacao);
    Campo(CdsRecLocTemp, "RJ_VALORANTERIOR").setAsCurrency(contrato.valor);
    // Copied as a variant so that a null index stays null; Aplicar tests for that and sends no
    // index.
    Campo(CdsRecLocTemp, "RJ_INDICE").setValue(lista.field(QStringLiteral("LO_INDICE")).value());
    // Both dates start equal. Aplicar overwrites RJ_DATA with the new date, and
    // RJ_DATAREAJUSTEANTERIOR keeps the old one for Estornar.
    Campo(CdsRecLocTemp, "RJ_DATA").setValue(lista.field(QStringLiteral("LO_ULTIMOREAJUSTE")).value());
    Campo(CdsRecLocTemp, "RJ_DATAREAJUSTEANTERIOR").setValue(lista.field(QStringLiteral("LO_ULTIMOREAJUSTE")).value());
    Campo(CdsRecLocTemp, "RJ_DATAREAJUSTE").setValue(r.dataReajuste);
    Campo(CdsRecLocTemp, "RJ_PERCENTUALREAJ").setAsCurrency(r.percentual.emCentavos());
    Campo(CdsRecLocTemp, "RJ_VALORREAJUSTADO").setAsCurrency(r.valorReajustado);
    Campo(CdsRecLocTemp, "RJ_OBS").setValue(r.obs);
    // The names come with the list's row.
    for (const auto &[de, para] : {std::pair{"IM_ENDERECO", "IM_ENDERECO"}, std::pair{"CL_NOME", "CL_NOME"},
                                   std::pair{"CL_NOME_1", "CL_NOMEPROP"}, std::pair{"ID_INDICE", "ID_INDICE"}}) {
        ds::Field &campo = Campo(CdsRecLocTemp, para);
        // Text is cut to the size of the target field: a tenant name of 40 characters keeps its
        // first 35.
        campo.setValue(lista.field(QString::fromLatin1(de)).asString().left(campo.size()));
    }
    CdsRecLocTemp.post();
    // Insert replaces an existing entry, so two rows of the same contract would share one exact
    // percentage.
    m_percentuais.insert(locacao, r.percentual);
}

// Reads the row the cursor is on. A contract with no entry gives a default-constructed value.
DecimalExato RevisaoReajustes::Percentual() const
{
    return m_percentuais.value(CdsRecLocTemp.field(QStringLiteral("RJ_LOCACAO")).asInteger());
}

int RevisaoReajustes::Aplicar(Modo modo)
{
    ds::MemDataSet &d = CdsRecLocTemp;
    QList<ds::Bookmark> linhas;
    QList<ReajustePendente> pendentes;
    const auto escolher = [&] {
        // Applied rows are skipped in each mode, so the same row cannot be saved twice without a
        // reversal between.
        if (Texto(d, "REAJUSTADO") == S)
            return;
        // The two lists grow together, so position i names the same row in both. Percentual also
        // depends on the cursor, which is why the row is read while it is current.
        linhas << d.bookmark();
        pendentes << ReajustePendente{Campo(d, "RJ_LOCACAO").asInteger(),
                                      Campo(d, "RJ_DATAREAJUSTE").asDate(),
                                      Campo(d, "RJ_VALORANTERIOR").asCurrency(),
                                      Percentual(),
                                      Campo(d, "RJ_VALORREAJUSTADO").asCurrency(),
                                      Campo(d, "RJ_INDICE").isNull() ? std::nullopt
                                                                     : std::optional<int>(Campo(d, "RJ_INDICE").asInteger()),
                                      Texto(d, "RJ_OBS")};
    };
    if (modo == Modo::Selecionado) {
        if (!d.isEmpty())
            escolher();
    } else {
        const ds::Bookmark atual = d.bookmark();
        for (d.first(); !d.eof(); d.next())
            if (modo == Modo::Todos || Texto(d, "MARCADO") == S)
                escolher();
        d.gotoBookmark(atual);
    }
    if (pendentes.isEmpty())
        return 0;
    // When this throws, the flagging loop below is never reached and the rows keep their pending
    // state. The returned codes are matched to the rows by position.
    const QList<int> codigos = AplicarReajustes(m_db, pendentes, Relogio::Hoje());
    const ds::Bookmark atual = d.bookmark();
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        d.gotoBookmark(linhas[i]);
        d.edit();
        Campo(d, "REAJUSTADO").setValue(S);
        Campo(d, "RJ_DATA").setValue(Campo(d, "RJ_DATAREAJUSTE").value());
        // Estornar needs this code to find the saved adjustment.
        Campo(d, "CODIGOREAJUSTE").setAsInteger(codigos[i]);
        d.post();
    }
    d.gotoBookmark(atual);
    return int(codigos.size());
}

bool RevisaoReajustes::Estornar()
{
    ds::MemDataSet &d = CdsRecLocTemp;
    // The flag is tested first, so a pending row never reaches the database call.
    if (Texto(d, "REAJUSTADO") != S || !EstornarReajuste(m_db, Campo(d, "CODIGOREAJUSTE").asInteger(), DataSemAnterior::Vazia))
        return false;
    d.edit();
    Campo(d, "REAJUSTADO").clear();
    // The percentage and the adjusted rent stay in the row, so it can be applied again.
    Campo(d, "RJ_DATA").setValue(Campo(d, "RJ_DATAREAJUSTEANTERIOR").value());
    Campo(d, "CODIGOREAJUSTE").clear();
    d.post();
    return true;
}

void RevisaoReajustes::AlterarPercentual(Currency percentual)
{
    ds::MemDataSet &d = CdsRecLocTemp;
    // The work is done with a factor: 10 percent is 1.10, which takes a rent of 1000 to 1100.
    // Taking 1 away and multiplying by 100 gives back the exact 10 for the hash.
    const DecimalExato exato = DecimalExato::fatorDoPercentual(percentual);
    Campo(d, "RJ_PERCENTUALREAJ").setAsCurrency(percentual);
    Campo(d, "RJ_VALORREAJUSTADO").setAsCurrency(exato.aplicadoA(Campo(d, "RJ_VALORANTERIOR").asCurrency()));
    m_percentuais.insert(Campo(d, "RJ_LOCACAO").asInteger(), (exato - DecimalExato::deInteiro(1)) * 100);
}

void RevisaoReajustes::AlterarValor(Currency valor)
{
    ds::MemDataSet &d = CdsRecLocTemp;
    const Currency anterior = Campo(d, "RJ_VALORANTERIOR").asCurrency();
    // Written before the zero check, so the new rent is taken even when no percentage can be
    // derived from the old one.
    Campo(d, "RJ_VALORREAJUSTADO").setAsCurrency(valor);
    // A rent of zero leaves the percentage as it was.
    if (anterior.isZero())
        return;
    const DecimalExato p = PercentualManual(anterior, valor);
    // The row gets the percentage rounded to cents and the hash the exact one, which is what
    // Aplicar sends.
    Campo(d, "RJ_PERCENTUALREAJ").setAsCurrency(p.emCentavos());
    m_percentuais.insert(Campo(d, "RJ_LOCACAO").asInteger(), p);
}
