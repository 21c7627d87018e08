// Rules of the collection-title chains: the our-number's key kept beside the
// text as it is typed, the account label and the row found by key and the
// changed columns.
#include "common/data/UDM_Cobranca.h"

#include "common/data/ChaveNossoNumero.h"
#include "common/data/UDM.h"

#include <QHash>

#include <memory>

using ds::DataSet;
using ds::FieldType;

namespace {

// Sets up the four collection chains in one constructor: it declares their columns, hooks the
// field events and binds them to the module's connection. On the titles, NOSSONUMERO is kept in
// step with RM_NOSSONUMERO twice, leniently while the text is typed and strictly before the row is
// saved. The account label CONTA is calculated per row through a small cache that lasts from one
// opening of the list to the next. CadeiasCobranca finds the object again among the children of
// TDM, so TDMCobranca must have been built on that module first.
constexpr auto Chave = DefCampo::Chave;
constexpr auto Obrigatorio = DefCampo::Obrigatorio;
constexpr auto Juntado = DefCampo::Juntado;

// Used twice in the constructor, to declare the columns as Currency and to pass them to
// CamposDinheiro; a money column added here gets both.
const QStringList ValoresTitulo = {QStringLiteral("RM_DOCUMENTOVALOR"),          QStringLiteral("RM_DOCUMENTODESCONTO"),
                                   QStringLiteral("RM_VALORPAGO"),               QStringLiteral("RM_RETVALORDOCUMENTO"),
                                   QStringLiteral("RM_RETVALORDESPESACOBRANCA"), QStringLiteral("RM_RETVALORABATIMENTO"),
                                   QStringLiteral("RM_RETVALORDESCONTO"),        QStringLiteral("RM_RETVALORIOF"),
                                   QStringLiteral("RM_RETVALOROUTRASDESPESAS"),  QStringLiteral("RM_RETVALORMORAJUROS"),
                                   QStringLiteral("RM_RETVALOROUTROSCREDITOS")};

const QStringList ValoresItem = {QStringLiteral("RI_VALOR"), QStringLiteral("RI_VALORPAGO"), QStringLiteral("RI_MULTA")};

// The local byte array keeps the Latin-1 name alive while declarar reads it through the pointer.
void declararDinheiro(Cadeia &c, const QStringList &campos)
{
    for (const QString &nome : campos) {
        const QByteArray n = nome.toLatin1();
        c.declarar({{n.constData(), FieldType::Currency}});
    }
}

} // namespace

// NOSSONUMERO exists only as this alias; the constructor declares it under the same name and
// orders the titles by it.
QString SqlTitulosRemessa()
{
    return QStringLiteral("select RM.*, %1 AS NOSSONUMERO from REMESSA RM").arg(ChaveNossoNumeroSql(QStringLiteral("RM.RM_NOSSONUMERO")));
}

// Bank 001, agency 1234 and account 567 give "001-1234-567". An account that exists but has its
// three columns empty gives "--", so only a missing row yields an empty label.
QString RotuloContaCobranca(const QSqlDatabase &db, int conta)
{
    SqlQuery q(db);
    if (conta == 0) {
        q.setSql(QStringLiteral("select CF_COBRANCACODIGOBANCO, CF_COBRANCACODIGOAGENCIA, CF_COBRANCABANCONUMEROCONTA from CONFIGURACOES"));
    } else {
        q.setSql(QStringLiteral("select CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, CC_COBRANCABANCONUMEROCONTA "
                                "from CONFIGURACOES_COBRANCA where CC_CODIGO = :PCONTA"));
        q.setParam(QStringLiteral("PCONTA"), conta);
    }
    q.open();
    if (q.eof())
        return {};
    return QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}.join(u'-');
}

// Passing the module as QObject parent ties this object's life to it and lets CadeiasCobranca find
// it. Columns are declared before CampoDe reaches for them by name.
TDMCobranca::TDMCobranca(TDM &dm)
    : QObject(&dm)
    , cds_Remessa(this, QStringLiteral("cds_Remessa"), QStringLiteral("REMESSA"), SqlTitulosRemessa() + QStringLiteral(" order by NOSSONUMERO"))
    , cds_RemessaItem(this, QStringLiteral("cds_RemessaItem"), QStringLiteral("REMESSAITEM"),
                      QStringLiteral("select * from REMESSAITEM order by RI_ITEM"))
    , cds_remessanome(this, QStringLiteral("cds_remessanome"), QStringLiteral("REMESSANOME"),
                      QStringLiteral("select * from REMESSANOME order by RN_DATAGERACAO, RN_SEQUENCIAL"))
    , cds_RetornoApropriado(this, QStringLiteral("cds_RetornoApropriado"), QStringLiteral("RETORNOAPROPRIADOS"),
                            QStringLiteral("select * from RETORNOAPROPRIADOS"))
    , m_dm(dm)
{
    setObjectName(QStringLiteral("DMCobranca"));
    Cadeia &rm = cds_Remessa;
    rm.declarar({
        {"RM_CONTA", FieldType::Integer, 0, "Conta", Chave | Obrigatorio},
        {"RM_NOSSONUMERO", FieldType::String, LarguraNossoNumero, "Nosso Número", Chave | Obrigatorio},
        {"NOSSONUMERO", FieldType::String, LarguraNossoNumero, "Nosso Número", Juntado},
    });
    declararDinheiro(rm, ValoresTitulo);
    TDM::CamposDinheiro(rm, ValoresTitulo);
    CampoCalculado(rm, "CONTA", FieldType::String, 40);
    // One read per account while the list is open; opened again, it reads anew.
    auto rotulos = std::make_shared<QHash<int, QString>>();
    // Emptying the cache alone would leave labels already worked out from the earlier reading, so
    // the rows are calculated again.
    rm.afterOpen = [rotulos](DataSet &d) {
        rotulos->clear();
        d.recalc();
    };
    // 200 titles of account 3 cost one query. The empty label of an account that does not exist is
    // cached too, so it is not asked for again on each row.
    rm.onCalcFields = [this, rotulos](DataSet &d) {
        const ds::Field &conta = CampoDe(d, "RM_CONTA");
        if (conta.isNull())
            return;
        const int codigo = conta.asInteger();
        auto i = rotulos->constFind(codigo);
        if (i == rotulos->constEnd())
            i = rotulos->insert(codigo, RotuloContaCobranca(m_dm.SQLConnect(), codigo));
        CampoDe(d, "CONTA").setValue(*i);
    };
    // The key follows the text as typed; a text that is no our-number is
    // refused before it reaches the table.
    CampoDe(rm, "RM_NOSSONUMERO").onChange = [](ds::Field &f) {
        QString chave;
        // A half-typed number makes ChaveNossoNumero throw; swallowing that here leaves the key
        // empty and lets the typing go on.
        try {
            chave = ChaveNossoNumero(f.asString());
        } catch (const std::invalid_argument &) {
        }
        CampoDe(*f.dataSet(), "NOSSONUMERO").setValue(chave);
    };
    // Here the exception is not caught, so it stops the save.
    rm.regras.antesDeGravar = [](DataSet &d) { CampoDe(d, "NOSSONUMERO").setValue(ChaveNossoNumero(TextoDoCampo(d, "RM_NOSSONUMERO"))); };

    Cadeia &ri = cds_RemessaItem;
    ri.declarar({
        {"RI_CONTA", FieldType::Integer, 0, "Conta", Chave | Obrigatorio},
        {"RI_NOSSONUMERO", FieldType::String, 30, "Nosso Número", Chave | Obrigatorio},
        {"RI_ITEM", FieldType::Integer, 0, "Item", Chave | Obrigatorio},
    });
    declararDinheiro(ri, ValoresItem);
    TDM::CamposDinheiro(ri, ValoresItem);

    // Four columns identify a file row, but only the account and the file name are required.
    cds_remessanome.declarar({
        {"RN_CONTA", FieldType::Integer, 0, "Conta", Chave | Obrigatorio},
        {"RN_NOMEARQ", FieldType::String, 53, "Arquivo", Chave | Obrigatorio},
        {"RN_SEQUENCIAL", FieldType::Integer, 0, "Sequencial", Chave},
        {"RN_ANO", FieldType::String, 2, "Ano", Chave},
        {"RN_DATAGERACAO", FieldType::Date, 0, "Data Geração"},
    });

    Cadeia &ra = cds_RetornoApropriado;
    ra.declarar({
        {"RA_CONTA", FieldType::Integer, 0, "Conta", Chave | Obrigatorio},
        {"RA_ARQUIVO", FieldType::String, 30, "Arquivo", Chave | Obrigatorio},
        {"RA_DATA", FieldType::Date, 0, "Data", Obrigatorio},
    });
    // The statement has no order by, so this index is what lists the files by date.
    ra.setIndexFieldNames(QStringLiteral("RA_DATA"));

    // If two workstations open one title and both change RM_VALORPAGO, the second save is refused;
    // if the second changes only RM_DOCUMENTODESCONTO, it passes.
    for (Cadeia *c : {&cds_Remessa, &cds_RemessaItem, &cds_remessanome, &cds_RetornoApropriado}) {
        c->dsp().setUpdateMode(ds::Provider::UpdateMode::WhereChanged);
        dm.LigarCadeia(*c);
    }
    // On the module's connection, now and after every reconnect.
    LigarCadeias(*this, dm.SQLConnect());
    // With this as context, the connection ends together with the object.
    connect(&dm, &TDM::conexaoTrocada, this, [this] { LigarCadeias(*this, m_dm.SQLConnect()); });
}

// Searches by type and only among direct children; the result is dereferenced untested.
TDMCobranca &CadeiasCobranca(TDM &dm)
{
    return *dm.findChild<TDMCobranca *>(QString(), Qt::FindDirectChildrenOnly);
}
