// Rules of the entry tables: defaults and keys, positive amounts, the link
// a new entry derives, the contract or property typed, the names shown in
// the lists, and the entries linked on the other side deleted with an entry
// in its own delete transaction.
#include "common/data/UDM_Lancamentos.h"

#include "common/data/RegrasLancamentos.h"
#include "common/data/UDM.h"
#include "common/data/UDM_Reservas.h"
#include "common/library/FuncoesData.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QScopeGuard>

#include <memory>
#include <stdexcept>

using ds::DataSet;
using ds::FieldType;

namespace {

// The contract of an entry with its property (or, for an entry made on a
// property, that property) and its tenant and owner.
QString locacaoDoLancamento(const char *locacao, const char *imovelSemLocacao = nullptr)
{
    // With `imovelSemLocacao` given as LLP.LLP_IMOVEL, the property joined is
    // coalesce(LO.LO_IMOVEL, LLP.LLP_IMOVEL): the contract's property wins, and the entry's own
    // column counts when there is no contract or the contract has no property.
    const QString imovel = imovelSemLocacao ? QStringLiteral("coalesce(LO.LO_IMOVEL, %1)").arg(QLatin1String(imovelSemLocacao))
                                            : QStringLiteral("LO.LO_IMOVEL");
    // The aliases are a contract with the select lists below: LO the contract, IM its property, CL
    // the tenant, CL2 the property's owner. The order matters, since IM is joined through LO and
    // CL2 through IM. All are outer joins, so an entry without a contract still appears, with
    // those columns null.
    return QStringLiteral(" left outer join LOCACOES LO on LO.LO_CODIGO = %1"
                          " left outer join IMOVEIS IM on IM.IM_CODIGO = %2"
                          " left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO"
                          " left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO")
        .arg(QLatin1String(locacao), imovel);
}

QString grupoDoLancamento(const char *grupo)
{
    return QStringLiteral(" left outer join GRUPLANC GL on GL.GL_CODIGO = %1").arg(QLatin1String(grupo));
}

} // namespace

// Several people are joined in one select, so their names repeat as CL_NOME and get a suffix by
// position: CL_NOME, CL_NOME_1, CL_NOME_2, CL_NOME_3. In cds_lancpro these are tenant, contract
// property's owner, participant and entry property's owner, and the second address is
// IM_ENDERECO_1. Moving a name column in a select changes which person the handlers and labels
// below refer to.
CadeiasLancamentos::CadeiasLancamentos(QObject *dono)
    : cds_LancLoc(dono, QStringLiteral("cds_LancLoc"), QStringLiteral("LANCLOC"),
                  QStringLiteral("select LL.*, LO.LO_CODIGO, LO.LO_IMOVEL, IM.IM_ENDERECO, GL.GL_CODIGO, GL.GL_DESCRICAO, CL.CL_NOME, "
                                 "CL.CL_TIPOPESSOA, CL.CL_CPF, CL.CL_CNPJ, CL.CL_ENDERECORES, CL.CL_BAIRRORES, CL.CL_CEPRES, "
                                 "CI.CI_NOME, CI.CI_ESTADO, CL2.CL_NOME from LANCLOC LL")
                      + locacaoDoLancamento("LL.LL_LOCACAO") + grupoDoLancamento("LL.LL_GRUPO")
                      + QStringLiteral(" left outer join CIDADES CI on CI.CI_CODIGO = CL.CL_CIDADERES order by LL.LL_LOCACAO, LL.LL_VENCIMENTO"))
    , cds_lancpro(dono, QStringLiteral("cds_lancpro"), QStringLiteral("LANCPRO"),
                  QStringLiteral("select LP.*, LO.LO_CODIGO, LO.LO_IMOVEL, IM.IM_ENDERECO, GL.GL_CODIGO, GL.GL_DESCRICAO, CL.CL_NOME, "
                                 "CL2.CL_NOME, CL2.CL_TIPOPESSOA, CL2.CL_CPF, CL2.CL_CNPJ, CL2.CL_ENDERECORES, CL2.CL_BAIRRORES, "
                                 "CL2.CL_CEPRES, CI.CI_NOME, CI.CI_ESTADO, CLP.CL_CODIGO, CLP.CL_NOME, IM2.IM_ENDERECO, "
                                 "IM2.IM_PROPIETARIO, CL4.CL_NOME, CL4.CL_TIPOPESSOA, CL4.CL_CPF, CL4.CL_CNPJ, CL4.CL_ENDERECORES, "
                                 "CL4.CL_BAIRRORES, CL4.CL_CEPRES, CI4.CI_NOME, CI4.CI_ESTADO from LANCPRO LP")
                      + locacaoDoLancamento("LP.LP_LOCACAO") + grupoDoLancamento("LP.LP_GRUPO")
                      + QStringLiteral(" left outer join CIDADES CI on CI.CI_CODIGO = CL2.CL_CIDADERES"
                                       " left outer join CLIENTES CLP on CLP.CL_CODIGO = LP.LP_PARTICIPANTE"
                                       " left outer join IMOVEIS IM2 on IM2.IM_CODIGO = LP.LP_IMOVEL"
                                       " left outer join CLIENTES CL4 on CL4.CL_CODIGO = IM2.IM_PROPIETARIO"
                                       " left outer join CIDADES CI4 on CI4.CI_CODIGO = CL4.CL_CIDADERES"))
    , cds_LancPrg(dono, QStringLiteral("cds_LancPrg"), QStringLiteral("LANCPRG"),
                  // The owner named is the contract property's, or the entry property's without contract.
                  QStringLiteral("select LLP.*, LO.LO_CODIGO, IM.IM_ENDERECO, GL.GL_CODIGO, GL.GL_DESCRICAO, CL.CL_NOME, CL2.CL_NOME, "
                                 "CLP.CL_NOME from LANCPRG LLP")
                      + locacaoDoLancamento("LLP.LLP_LOCACAO", "LLP.LLP_IMOVEL") + grupoDoLancamento("LLP.LLP_GRUPO")
                      + QStringLiteral(" left outer join CLIENTES CLP on CLP.CL_CODIGO = LLP.LLP_PARTICIPANTE"
                                       " order by LLP.LLP_LOCACAO, LLP.LLP_VENCIMENTO"))
    , Cds_LancMult(dono, QStringLiteral("Cds_LancMult"), QStringLiteral("LANCMULT"),
                   QStringLiteral("select LM.*, LO.LO_CODIGO, IM.IM_ENDERECO, GL.GL_CODIGO, GL.GL_DESCRICAO, CL2.CL_NOME, CL.CL_NOME "
                                  "from LANCMULT LM")
                       + locacaoDoLancamento("LM.LM_LOCACAO") + grupoDoLancamento("LM.LM_GRUPO")
                       + QStringLiteral(" order by LM.LM_CODIGO"))
{
}

namespace {

constexpr auto Chave = DefCampo::Chave;
constexpr auto Obrigatorio = DefCampo::Obrigatorio;

QString texto(const DataSet &d, const QString &nome)
{
    return d.field(nome).asString();
}

// The handlers that change many fields set the tag so that the calculated
// names are not worked out for each one.
struct Marcado
{
    // The destructor writes 0 and does not restore the earlier tag, so leaving a mark also lifts
    // one set before it, such as the one a typed tenant contract leaves. Being a scope object, it
    // clears the tag on an exception too.
    explicit Marcado(DataSet &d) : d(d) { d.setTag(1); }
    ~Marcado() { d.setTag(0); }
    DataSet &d;
};

// The columns of one entry table.
struct ColunasLancamento
{
    QString prefixo;
    QString locacao;
    QString descricao;
    QString valor;

    // From "LL_" this builds LL_LOCACAO, LL_DESCRICAO and LL_VALOR. The prefix must stay the first
    // member declared, because members are initialised in declaration order and the other three
    // are built from it.
    explicit ColunasLancamento(const char *p)
        : prefixo(QString::fromLatin1(p))
        , locacao(prefixo + QStringLiteral("LOCACAO"))
        , descricao(prefixo + QStringLiteral("DESCRICAO"))
        , valor(prefixo + QStringLiteral("VALOR"))
    {
    }
};

// The derived columns of a new entry, through the shared rule on its values.
void derivar(DataSet &d, const ColunasLancamento &c, void (*regra)(QVariantMap &))
{
    // Just the entry's own columns go to the rule. The underscore in the prefix matters: "LL_"
    // takes LL_VALOR but not LLP_VALOR, and joined columns such as CL_NOME or calculated ones stay
    // out.
    QVariantMap valores;
    for (const ds::Field *f : d.fields())
        if (f->name().startsWith(c.prefixo))
            valores.insert(f->name(), f->value());
    // The copy is kept so the rule's result can be compared with what it was given.
    const QVariantMap antes = valores;
    regra(valores);
    // Columns the rule left alone are not written again. A key the rule adds is missing from the
    // copy, compares as an invalid value and is therefore written too, so it must name a field of
    // the dataset.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (antes.value(it.key()) != it.value())
            d.field(it.key()).setValue(it.value());
}

void valorAbsoluto(DataSet &d, const ColunasLancamento &c)
{
    // An amount typed as -350 is turned into 350; zero and positive amounts are not written at
    // all.
    ds::Field &valor = d.field(c.valor);
    if (valor.asCurrency() < Currency())
        valor.setValue(QVariant::fromValue(-valor.asCurrency()));
}

// The linked deletes chosen for the entry being deleted, run in its delete
// transaction.
using ExclusaoVinculada = std::shared_ptr<std::function<void(const QSqlDatabase &)>>;

// Every statement passed here must name its single parameter PCODIGO, whatever column it is
// compared with.
void executar(const QSqlDatabase &db, const QString &sql, const QVariant &codigo)
{
    // The query runs on the connection it is handed, not on the one the questions used, which is
    // what puts the linked change in the same transaction as the entry's delete.
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.execSql();
}


// A contract typed on an entry fills the contract and its property's
// address, tenant and owner. The tenant entries check the integer first and
// refuse with a box, and leave the tag set (their property is not worked
// out again); the others raise the error, in its own spelling.
void ligarLocacaoLancamento(TDM &dm, Cadeia &c, const QString &locacao, bool locatario)
{
    // The handler outlives this call, so `locatario` is captured by value, while `dm` is held by
    // reference and must live as long as the chain.
    c.field(locacao).onSetText = [&dm, locatario](ds::Field &f, const QString &digitado) {
        DataSet &d = *f.dataSet();
        if (locatario) {
            d.setTag(1);
            // The result is not used: the call is made for its check, which has to stop a text
            // that is no integer before it reaches the query.
            TDM::CodigoInteiro(digitado);
        }
        // A row that is not being edited is left as it is, and the contract is not looked up.
        if (!EmEdicao(d))
            return;
        if (digitado.isEmpty()) {
            f.clear();
            d.field(QStringLiteral("IM_ENDERECO")).clear();
            return;
        }
        SqlQuery q(dm.SQLConnect());
        // Both names come back as CL_NOME, so the results are read by position: 0 code, 1 address,
        // 2 tenant, 3 owner. The outer joins let a contract without property or tenant still be
        // found, with those values null.
        q.setSql(QStringLiteral("SELECT LO.LO_CODIGO, IM.IM_ENDERECO, CL.CL_NOME, CL2.CL_NOME FROM LOCACOES LO "
                                "left outer join IMOVEIS IM on IM.IM_CODIGO=LO.LO_IMOVEL "
                                "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
                                "left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO WHERE LO.LO_CODIGO=:PDescricao"));
        q.setParam(QStringLiteral("PDescricao"), digitado);
        q.open();
        if (q.eof()) {
            if (!locatario)
                throw std::runtime_error("não foram encotrados registros com este código no cadastro de LOCAÇÕES.");
            Dialogos::MessageDlg(QStringLiteral("não foram encontrados registros com este código no cadastro de LOCAÇÕES."),
                                 Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            // Abort leaves the handler here, so the assignments below are not reached without a
            // row.
            Abort();
        }
        // The code stored is the one read from the contract, not the text typed. The names rely on
        // the tenant being CL_NOME and the owner CL_NOME_1, which holds for the three chains wired
        // to this handler; Cds_LancMult selects them the other way round and could not use it as
        // it stands.
        f.setValue(q.value(0));
        d.field(QStringLiteral("IM_ENDERECO")).setValue(q.value(1));
        d.field(QStringLiteral("CL_NOME")).setValue(q.value(2));
        d.field(QStringLiteral("CL_NOME_1")).setValue(q.value(3));
        d.field(QStringLiteral("LO_CODIGO")).setValue(q.value(0));
    };
}

// The entry group typed: an empty description takes the group's.
void ligarGrupoLancamento(TDM &dm, Cadeia &c, const char *grupo, const QString &descricao)
{
    // A description already typed is kept, and a group without a description leaves the field
    // empty. For example, with an empty LL_DESCRICAO the group's GL_DESCRICAO is copied in, and
    // choosing another group afterwards does not replace it, since the field is no longer empty.
    dm.LigarConsulta(c, {grupo, "gruplanc", "GL_CODIGO", "GL_DESCRICAO", "GRUPOS"}, [descricao](DataSet &d) {
        Marcado m(d);
        const QString doGrupo = d.field(QStringLiteral("GL_DESCRICAO")).asString();
        if (d.field(descricao).asString().isEmpty() && !doGrupo.isEmpty())
            d.field(descricao).setValue(doGrupo);
    });
}

bool confirmar(const QString &pergunta)
{
    // Anything other than Yes counts as a refusal, including a box closed without an answer if
    // that returns another value.
    return Dialogos::MessageDlg(pergunta, Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao) == Dialogos::Sim;
}

// Linked deletes asked before an entry is deleted and run, when chosen, in
// the entry's own delete transaction: a refused delete keeps them all.
void ligarExclusaoVinculada(Cadeia &c, std::function<void(DataSet &, ExclusaoVinculada &)> perguntar)
{
    // One holder is shared by the two handlers: the question fills it before the delete, and the
    // record step reads it during the delete. It holds a single choice, that of the last delete
    // asked.
    auto escolhida = std::make_shared<ExclusaoVinculada::element_type>();
    c.beforeDelete = [perguntar, escolhida](DataSet &d) {
        // Each question starts from an empty function that then replaces the held one, so when
        // nothing is chosen the choice of an earlier delete is wiped and not run again.
        ExclusaoVinculada e = std::make_shared<ExclusaoVinculada::element_type>();
        perguntar(d, e);
        *escolhida = *e;
    };
    // This step is called for other kinds of change as well, hence the test for Delete; an empty
    // function means nothing linked was chosen. The chain is captured by reference and must
    // outlive its own rules.
    c.regras.depoisDoRegistro = [&c, escolhida](const ds::Delta &delta) {
        if (delta.kind == ds::UpdateKind::Delete && *escolhida)
            (*escolhida)(c.dst().database());
    };
}

// A tenant entry's owner entries: those of its pass-on code (listed, even
// none), else those of the older link.
void perguntarExclusaoLancLoc(TDM &dm, DataSet &d, ExclusaoVinculada &exclusao)
{
    // Both codes are read now and later captured by value, because the linked statement runs after
    // the entry's row has been deleted.
    const QVariant codigo = d.field(QStringLiteral("LL_CODIGO")).value();
    const QVariant repasse = d.field(QStringLiteral("LL_CODLANCREPASSE")).value();
    SqlQuery q(dm.SQLConnect());
    if (TemCodigoRepasse(repasse)) {
        // Each owner entry is listed with the person it goes to: its participant if it has one,
        // else the owner of the contract's property, else the owner of the property the entry
        // itself names.
        q.setSql(QStringLiteral("select LP.LP_CODIGO, coalesce(CLP.CL_NOME, CL2.CL_NOME) from LANCPRO LP "
                                "left outer join LOCACOES LO on LO.LO_CODIGO = LP.LP_LOCACAO "
                                "left outer join IMOVEIS IM on IM.IM_CODIGO = coalesce(LO.LO_IMOVEL, LP.LP_IMOVEL) "
                                "left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO "
                                "left outer join CLIENTES CLP on CLP.CL_CODIGO = LP.LP_PARTICIPANTE "
                                "where LP.LP_CODLANCREPASSE = :PCODIGO order by LP.LP_CODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), repasse);
        q.open();
        QString lista = QStringLiteral("Proprietários");
        // Each row adds a line such as "Lançamento: 41, " followed by the name; \r is the line
        // break inside the box.
        for (; !q.eof(); q.next())
            lista += QStringLiteral("\rLançamento: ") + q.value(0).toString() + QStringLiteral(", ") + q.value(1).toString();
        // Answering No leaves `exclusao` empty: the owner entries stay and keep their pass-on
        // code. This differs from the older link below, where a No still changes the owner
        // entries.
        if (confirmar(QStringLiteral("ATENÇÃO, Existe o Repasse deste Lançamento com o mesmo código de repasse - ") + repasse.toString()
                      + QStringLiteral(".\r\r") + lista + QStringLiteral("\rDeseja Excluir também todos os repasses aos Proprietários?")))
            *exclusao = [repasse](const QSqlDatabase &db) {
                executar(db, QStringLiteral("DELETE FROM LANCPRO WHERE LP_CODLANCREPASSE = :PCODIGO"), repasse);
            };
        // The older link is not looked at for an entry with a pass-on code, so two questions are
        // never asked for one delete.
        return;
    }
    q.setSql(QStringLiteral("select LP_LANCLOC FROM LANCPRO WHERE LP_LANCLOC = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.open();
    // No owner entry carries the older link, so there is nothing to ask and the delete goes on
    // alone.
    if (q.eof())
        return;
    // The answer is taken now but both outcomes do something: Yes deletes the owner entries, No
    // sets their LP_LANCLOC to 0 so that they do not point at a deleted tenant entry. Zero reads
    // as "no link" in perguntarExclusaoLancPro, which ignores values up to 0.
    const bool excluir = confirmar(QStringLiteral("Deseja excluir também o Lançamento de repasse ao proprietário?"));
    *exclusao = [codigo, excluir](const QSqlDatabase &db) {
        executar(db, excluir ? QStringLiteral("delete from LANCPRO where LP_LANCLOC = :PCODIGO")
                             : QStringLiteral("update LANCPRO set LP_LANCLOC = 0 where LP_LANCLOC = :PCODIGO"),
                 codigo);
    };
}

// The tenant entry an owner entry came from, when it still exists.
void perguntarExclusaoLancPro(TDM &dm, DataSet &d, ExclusaoVinculada &exclusao)
{
    // A null link converts to 0 and is treated like the 0 written when a tenant entry was deleted
    // and its owner entry kept: no question.
    const QVariant lancloc = d.field(QStringLiteral("LP_LANCLOC")).value();
    if (lancloc.toInt() <= 0)
        return;
    SqlQuery q(dm.SQLConnect());
    // The tenant entry may be gone although the link still holds its code, so it is looked up
    // before the user is asked about it.
    q.setSql(QStringLiteral("select LL_CODIGO FROM LANCLOC WHERE LL_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), lancloc);
    q.open();
    // The tenant entry is removed by a direct statement, not through cds_LancLoc, so that chain's
    // own question about linked owner entries is not asked in turn. On No the tenant entry stays
    // untouched.
    if (!q.eof() && confirmar(QStringLiteral("Deseja excluir também o Lançamento ao locatário?")))
        *exclusao = [lancloc](const QSqlDatabase &db) { executar(db, QStringLiteral("delete from LANCLOC where LL_CODIGO = :PCODIGO"), lancloc); };
}

// A property typed on a programmed entry: not sold, and without a running
// contract (an ended but rescinded one asks).
void imovelDigitadoLancPrg(TDM &dm, DataSet &d, const QString &digitado)
{
    if (!EmEdicao(d))
        return;
    ds::Field &imovel = d.field(QStringLiteral("LLP_IMOVEL"));
    // An emptied property is a valid answer, as LLP_IMOVEL is not mandatory; the address goes with
    // it and no lookup is made.
    if (digitado.isEmpty()) {
        imovel.clear();
        d.field(QStringLiteral("IM_ENDERECO")).clear();
        return;
    }
    // Shows the box and then aborts. The checks below count on it not returning: none of them has
    // a return of its own after the call.
    const auto caixaErro = [](const QString &texto) {
        Dialogos::MessageDlg(texto, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        Abort();
    };
    SqlQuery q(dm.SQLConnect());
    q.setSql(QStringLiteral("SELECT IM.IM_CODIGO, IM.IM_STATUS, IM.IM_ENDERECO, CL.CL_NOME FROM IMOVEIS IM left outer join CLIENTES CL "
                            "on CL.CL_CODIGO = IM.IM_PROPIETARIO WHERE IM.IM_CODIGO=:PDescricao"));
    q.setParam(QStringLiteral("PDescricao"), digitado);
    q.open();
    if (q.eof())
        throw std::runtime_error("não foram encotrados registros com este código no cadastro de IMÓVEIS.");
    // Status V refuses the property before its contracts are looked at, and the field keeps what
    // it had.
    if (q.asString(QStringLiteral("IM_STATUS")) == QStringLiteral("V"))
        caixaErro(QStringLiteral("O imóvel ") + digitado + QStringLiteral(" está vendido e não pode ser utilizado para realizar Lançamentos..."));
    SqlQuery lo(dm.SQLConnect());
    // Contracts marked as excluded do not count. The highest code comes first and only that row is
    // read below, so an older contract of the same property has no influence.
    lo.setSql(QStringLiteral("SELECT LO_CODIGO, LO_DATAFIMLOCACAO, LO_CONTRATORESCINDIDO, LO_EXCLUIDA FROM LOCACOES "
                             "WHERE (LO_IMOVEL = :PIMOVEL AND LO_EXCLUIDA <> 'S') ORDER BY LO_CODIGO DESC"));
    lo.setParam(QStringLiteral("PIMOVEL"), q.value(0));
    lo.open();
    if (!lo.eof()) {
        // A contract without an end date is a running one. The field is cleared before the box
        // because caixaErro does not come back; the entry must then be made on the contract
        // instead.
        if (lo.value(1).isNull()) {
            imovel.clear();
            caixaErro(QStringLiteral("ATENÇÃO, este imóvel possui um contrato de Locação ativo.\r\r"
                                     "Selecione a Locação em vigor para efetuar este Lançamento!"));
        }
        // Here the contract has an end date. If it is also marked rescinded the user decides, and
        // No aborts before anything is written; an ended contract without that mark passes without
        // a question.
        if (lo.asString(QStringLiteral("LO_CONTRATORESCINDIDO")) == QStringLiteral("S")
            && !confirmar(QStringLiteral("ATENÇÃO, este imóvel possui um contrato de Locação com o código ") + lo.value(0).toString()
                          + QStringLiteral(" encerrado mas rescindido.\r\rDeseja prosseguir com este Lançamento mesmo assim?")))
            Abort();
    }
    // Written last, after all the checks, with the code read from IMOVEIS. The owner goes into
    // CL_NOME_1, the place cds_LancPrg's select gives the owner's name.
    imovel.setValue(q.value(0));
    d.field(QStringLiteral("IM_ENDERECO")).setValue(q.value(2));
    d.field(QStringLiteral("CL_NOME_1")).setValue(q.value(3));
}

} // namespace

// Each chain is wired in the same order: fields declared, calculated fields and rules set, then
// LigarCadeia, and after it the handlers for the typed contract and group. Cds_LancMult stops at
// LigarCadeia. A new rule belongs before that call, beside the others of its chain.
void TDM::ligarLancamentos()
{
    // Adapts a key function that takes a connection to the rule's form, which takes the chain. The
    // connection is asked for when the entry is saved, not when the rule is wired, and the
    // function pointer is copied so the rule can outlive this method.
    const auto chaveAoGravar = [](int (*regra)(const QSqlDatabase &)) {
        return [regra](Cadeia &c) { return regra(c.dst().database()); };
    };

    // Tenant entries.
    Cadeia &ll = cds_LancLoc;
    const ColunasLancamento LL("LL_");
    ll.declarar({
        {"LL_CODIGO", FieldType::Integer, 0, "Código", Chave, "00000"},
        {"LL_LOCACAO", FieldType::Integer, 0, "Locação", Obrigatorio, "00000"},
        {"LL_DESCRICAO", FieldType::String, 51, "Descrição", Obrigatorio},
        {"LL_VENCIMENTO", FieldType::Date, 0, "Vencimento", Obrigatorio},
        {"LL_MESREF", FieldType::String, 5, "Mês Ref.", Obrigatorio},
        {"LL_VALOR", FieldType::Currency, 0, "Valor", Obrigatorio, FormatoImovel},
        {"LL_MULTA", FieldType::Currency, 0, "Multa", 0, FormatoImovel},
        {"LL_GRUPO", FieldType::Integer, 0, "Grupo", 0, "000"},
        {"MARCADO", FieldType::String, 1, "a", DefCampo::Local},
        {"LL_REPASSARPARA", FieldType::String, 100, "Vinculado com"},
        {"LL_DEBCRED", FieldType::String, 1, "D/C"},
        {"LL_OBS", FieldType::String, 3000, "Observações"},
        {"CL_NOME", FieldType::String, 50, "Locatário", DefCampo::Juntado},
        {"CL_NOME_1", FieldType::String, 50, "Proprietário", DefCampo::Juntado},
        {"IM_ENDERECO", FieldType::String, 100, "Endereço", DefCampo::Juntado},
        {"GL_DESCRICAO", FieldType::String, 51, "Grupo", DefCampo::Juntado},
    });
    CamposDinheiro(ll, {QStringLiteral("LL_VALOR"), QStringLiteral("LL_MULTA")});
    CampoCalculado(ll, "Imovel", FieldType::Integer);
    // The property comes from the joined LO_IMOVEL, which the typed-contract handler does not
    // refresh. That is why it leaves the tag set: working this out again would bring back the
    // property of the row's earlier contract.
    ll.onCalcFields = [](DataSet &d) {
        if (d.tag() == 0 && !d.field(QStringLiteral("LL_LOCACAO")).isNull())
            d.field(QStringLiteral("Imovel")).setValue(d.field(QStringLiteral("LO_IMOVEL")).value());
    };
    ll.regras.chave = ChaveNova{QStringLiteral("LL_CODIGO"), {}, ChaveNova::Inicio::AoIniciar, false};
    // The new code comes from ChaveLancLoc on the chain's own connection when the entry is saved.
    ll.regras.chave->aoGravar = chaveAoGravar(ChaveLancLoc);
    // Starting values of a tenant entry: no fine, debit column D, and the reference month of
    // today. The mark keeps the five writes from each working out the property.
    ll.regras.padroes = [](DataSet &d) {
        Marcado m(d);
        d.field(QStringLiteral("LL_TIPO")).setValue(QStringLiteral("L"));
        d.field(QStringLiteral("LL_MULTA")).setValue(0);
        d.field(QStringLiteral("LL_DEBCRED")).setValue(QStringLiteral("D"));
        d.field(QStringLiteral("LL_REPASSARPARA")).setValue(QStringLiteral("IMOBILIARIA"));
        d.field(QStringLiteral("LL_MESREF")).setValue(DataParaReferencia(Relogio::Hoje()));
    };
    // The order matters: the amount is made positive first, so the derivation sees 350 and not
    // -350. Derivation is for inserts; an edited entry keeps the derived columns it was saved
    // with.
    ll.regras.antesDeGravar = [LL](DataSet &d) {
        valorAbsoluto(d, LL);
        if (d.state() == ds::DataSetState::Insert)
            derivar(d, LL, DerivarNovoLancLoc);
    };
    ligarExclusaoVinculada(ll, [this](DataSet &d, ExclusaoVinculada &e) { perguntarExclusaoLancLoc(*this, d, e); });
    LigarCadeia(ll);
    // True selects the tenant form of the handler: integer check, error box and the tag left set.
    // The owner and programmed entries below pass false.
    ligarLocacaoLancamento(*this, ll, LL.locacao, true);
    ligarGrupoLancamento(*this, ll, "LL_GRUPO", LL.descricao);

    // Owner entries.
    Cadeia &lp = cds_lancpro;
    const ColunasLancamento LP("LP_");
    // The contract is not mandatory here, because an owner entry can be made on a property alone
    // (LP_IMOVEL); the calculated fields below cover both cases.
    lp.declarar({
        {"LP_CODIGO", FieldType::Integer, 0, "Código", Chave | Obrigatorio, "00000"},
        {"LP_LOCACAO", FieldType::Integer, 0, "Locação", 0, "00000"},
        {"LP_DESCRICAO", FieldType::String, 51, "Descrição", Obrigatorio},
        {"LP_VALOR", FieldType::Currency, 0, "Valor", Obrigatorio, FormatoValor},
        {"LP_VENCIMENTO", FieldType::Date, 0, "Vencimento", Obrigatorio},
        {"LP_MESREF", FieldType::String, 5, "Mês Ref.", Obrigatorio},
        {"LP_GRUPO", FieldType::Integer, 0, "Grupo", 0, "000"},
        {"LP_PARTICIPANTE", FieldType::Integer, 0, "Participante", 0, "0000"},
        {"MARCADO", FieldType::String, 1, "a", DefCampo::Local},
    });
    CamposDinheiro(lp, {QStringLiteral("LP_VALOR")});
    CampoCalculado(lp, "LOCACAOIMOVEL", FieldType::Integer);
    CampoCalculado(lp, "Proprietario", FieldType::String, 50);
    CampoCalculado(lp, "Endereco", FieldType::String, 70);
    lp.onCalcFields = [](DataSet &d) {
        if (d.tag() != 0)
            return;
        // Takes the first column unless it is empty, then the second. An entry on contract 12
        // shows 12 in LOCACAOIMOVEL; one without contract on property 7 shows 7.
        const auto primeiro = [&d](const char *a, const char *b) {
            const ds::Field &f = d.field(QString::fromLatin1(a));
            return f.asString().isEmpty() ? d.field(QString::fromLatin1(b)).value() : f.value();
        };
        d.field(QStringLiteral("LOCACAOIMOVEL")).setValue(primeiro("LP_LOCACAO", "LP_IMOVEL"));
        // An entry for a participant leaves the owner blank. Otherwise the name is the contract
        // property's owner (CL_NOME_1) or, failing that, the owner of the property on the entry
        // (CL_NOME_3).
        d.field(QStringLiteral("Proprietario"))
            .setValue(texto(d, QStringLiteral("LP_PARTICIPANTE")).isEmpty() ? primeiro("CL_NOME_1", "CL_NOME_3") : QVariant());
        d.field(QStringLiteral("Endereco")).setValue(primeiro("IM_ENDERECO", "IM_ENDERECO_1"));
    };
    lp.regras.chave = ChaveNova{QStringLiteral("LP_CODIGO"), {}, ChaveNova::Inicio::AoIniciar, false};
    lp.regras.chave->aoGravar = chaveAoGravar(ChaveLancPro);
    lp.regras.padroes = [](DataSet &d) {
        Marcado m(d);
        for (const char *nome : {"LP_DIVIDIRPART", "LP_LANCARDIMOB", "LP_LANCIMOVEL"})
            d.field(QString::fromLatin1(nome)).setValue(QStringLiteral("N"));
        d.field(QStringLiteral("LP_TIPO")).setValue(QStringLiteral("L"));
        d.field(QStringLiteral("LP_DEBCRED")).setValue(QStringLiteral("D"));
        d.field(QStringLiteral("LP_REPASSARPARA")).setValue(QStringLiteral("IMOBILIARIA"));
        d.field(QStringLiteral("LP_MESREF")).setValue(DataParaReferencia(Relogio::Hoje()));
    };
    // LP_DIVIDIRPART and LP_LANCARDIMOB are also in the defaults above with the same N, so it does
    // not matter which of the two rules runs last; a change to one value has to be made in both.
    lp.regras.aoIniciar = [](DataSet &d) {
        Marcado m(d);
        for (const char *nome : {"LP_TAXAADM", "LP_TAXAADMSO", "LP_DIVIDIRPART", "LP_LANCARDIMOB", "LP_TAXACONTR"})
            d.field(QString::fromLatin1(nome)).setValue(QStringLiteral("N"));
    };
    lp.regras.antesDeGravar = [LP](DataSet &d) {
        // Checked before the amount or the derived columns are touched, so a refused save leaves
        // the row as typed. The focus is moved before Abort, since nothing after it runs.
        if (texto(d, QStringLiteral("LP_DIVIDIRPART")) == QStringLiteral("S") && texto(d, QStringLiteral("LP_PARTICIPANTE")).isEmpty()) {
            Dialogos::MessageBox(QStringLiteral("Você deve indicar o participante ou desmarcar a operação de lançar ao participante."),
                                 QStringLiteral("ATENÇÃO (Participante)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            d.field(QStringLiteral("LP_PARTICIPANTE")).focusControl();
            Abort();
        }
        // Same order as for tenant entries: positive amount first, then the derivation, which is
        // for inserts.
        valorAbsoluto(d, LP);
        if (d.state() == ds::DataSetState::Insert)
            derivar(d, LP, DerivarNovoLancPro);
    };
    // The database's refusal names what it refused, without the required-field case.
    lp.regras.erroCampoObrigatorio = false;
    ligarExclusaoVinculada(lp, [this](DataSet &d, ExclusaoVinculada &e) { perguntarExclusaoLancPro(*this, d, e); });
    LigarCadeia(lp);
    ligarLocacaoLancamento(*this, lp, LP.locacao, false);
    ligarGrupoLancamento(*this, lp, "LP_GRUPO", LP.descricao);

    ligarLancamentosProgramados();

    Cadeia &lm = Cds_LancMult;
    lm.declarar({
        {"LM_CODIGO", FieldType::Integer, 0, "Código", Chave, "00000"},
        {"LM_SQLLOCACOES", FieldType::String, 3000, "Locações", Obrigatorio},
        {"LM_VALOR", FieldType::Currency, 0, "Valor", 0, FormatoValor},
        {"LM_MULTA", FieldType::Currency, 0, "Multa", 0, FormatoValor},
    });
    // Just the display is formatted; unlike LLP_VALOR below, no handler for typed text is set
    // here.
    for (const char *nome : {"LM_VALOR", "LM_MULTA"})
        lm.field(QString::fromLatin1(nome)).onGetText = ValorExibido;
    // The stored selection is the program's own query text, not for the list.
    lm.field(QStringLiteral("LM_SQLLOCACOES")).setVisible(false);
    // In this chain CL_NOME is the owner and CL_NOME_1 the tenant, the reverse of the other entry
    // chains, because its select names CL2 before CL. The two labels at the end must follow that
    // order.
    lm.setColumnLabels({
        {QStringLiteral("LM_DATA"), QStringLiteral("Data")},
        {QStringLiteral("LM_DEBCRED"), QStringLiteral("D/C")},
        {QStringLiteral("LM_DESCRICAO"), QStringLiteral("Descrição")},
        {QStringLiteral("LM_GRUPO"), QStringLiteral("Grupo")},
        {QStringLiteral("LM_LANCAMENTO"), QStringLiteral("Lançamentos Para")},
        {QStringLiteral("LM_LANCARDIMOB"), QStringLiteral("DIMOB")},
        {QStringLiteral("LM_LOCACAO"), QStringLiteral("Locação")},
        {QStringLiteral("LM_MESREF"), QStringLiteral("Mês Ref.")},
        {QStringLiteral("LM_OBS"), QStringLiteral("Observações")},
        {QStringLiteral("LM_PARTICIPANTE"), QStringLiteral("Participante")},
        {QStringLiteral("LM_TAXAADM"), QStringLiteral("Taxa Adm.")},
        {QStringLiteral("LM_TAXAADMOPCAO"), QStringLiteral("Opção Taxa Adm.")},
        {QStringLiteral("LM_TAXAADMPORCENTAGEM"), QStringLiteral("Taxa Adm. (%)")},
        {QStringLiteral("LM_TAXAADMSO"), QStringLiteral("Só Taxa Adm.")},
        {QStringLiteral("LM_TAXACONTR"), QStringLiteral("Taxa Contrato")},
        {QStringLiteral("LM_TIPO"), QStringLiteral("Tipo")},
        {QStringLiteral("LM_VENCIMENTO"), QStringLiteral("Vencimento")},
        {QStringLiteral("LO_CODIGO"), QStringLiteral("Contrato")},
        {QStringLiteral("IM_ENDERECO"), QStringLiteral("Endereço")},
        {QStringLiteral("GL_CODIGO"), QStringLiteral("Cód. Grupo")},
        {QStringLiteral("GL_DESCRICAO"), QStringLiteral("Descrição Grupo")},
        {QStringLiteral("CL_NOME"), QStringLiteral("Proprietário")},
        {QStringLiteral("CL_NOME_1"), QStringLiteral("Locatário")},
    });
    LigarCadeia(lm);
}

// Programmed entries get the same wiring as the others but no linked delete question, and they add
// handlers for the typed property and the number of instalments.
void TDM::ligarLancamentosProgramados()
{
    Cadeia &lg = cds_LancPrg;
    const ColunasLancamento LLP("LLP_");
    lg.declarar({
        {"LLP_CODIGO", FieldType::Integer, 0, "Código", Chave | Obrigatorio, "00000"},
        {"LLP_LOCACAO", FieldType::Integer, 0, "Locação", 0, "00000"},
        {"LLP_IMOVEL", FieldType::Integer, 0, "Imóvel", 0, "0000"},
        {"LLP_DESCRICAO", FieldType::String, 51, "Descrição", Obrigatorio},
        {"LLP_VALOR", FieldType::Currency, 0, "Valor", Obrigatorio, FormatoValor},
        {"LLP_MESANOINI", FieldType::String, 5, "Mês Inicial", Obrigatorio},
        {"LLP_QUANTPARC", FieldType::Integer, 0, "Parcelas", Obrigatorio},
        {"LLP_LOCPROP", FieldType::String, 1, "Lado", Obrigatorio},
        {"LLP_REPASSAR", FieldType::String, 1, "Repassar", Obrigatorio},
        {"LLP_VENCIMENTO", FieldType::Date, 0, "Vencimento", Obrigatorio},
        {"LLP_GRUPO", FieldType::Integer, 0, "Grupo", 0, "000"},
        {"MARCADO", FieldType::String, 1, "a", DefCampo::Local},
    });
    lg.field(QStringLiteral("LLP_VALOR")).onGetText = ValorExibido;
    lg.field(QStringLiteral("LLP_VALOR")).onSetText = ValorDigitado;
    CampoCalculado(lg, "LANC_LOC", FieldType::String, 45);
    CampoCalculado(lg, "LANC_PRO", FieldType::String, 45);
    // Works out who the entry falls on. Side L without pass-on fills LANC_LOC alone, side P
    // without pass-on fills LANC_PRO alone, and LLP_REPASSAR = S fills both whatever the side.
    lg.onCalcFields = [](DataSet &d) {
        if (d.tag() != 0)
            return;
        const bool repassado = texto(d, QStringLiteral("LLP_REPASSAR")) == QStringLiteral("S");
        const QString lado = texto(d, QStringLiteral("LLP_LOCPROP"));
        // The tenant is known through the contract, so an entry made on a property alone shows no
        // tenant even on side L.
        const bool comLocacao = !texto(d, QStringLiteral("LLP_LOCACAO")).isEmpty();
        d.field(QStringLiteral("LANC_LOC"))
            .setValue((lado == QStringLiteral("L") || repassado) && comLocacao ? d.field(QStringLiteral("CL_NOME")).value() : QVariant());
        QVariant proprietario;
        if (lado == QStringLiteral("P") || repassado) {
            // "All owners" comes before a participant, and a participant before the property's
            // owner. If neither side P nor pass-on applies, the value stays invalid and blanks the
            // field.
            if (texto(d, QStringLiteral("LLP_TODOSPROPRIETARIOS")) == QStringLiteral("S"))
                proprietario = QStringLiteral("TODOS OS Proprietários");
            else if (!texto(d, QStringLiteral("LLP_PARTICIPANTE")).isEmpty())
                proprietario = d.field(QStringLiteral("CL_NOME_2")).value();
            else
                proprietario = d.field(QStringLiteral("CL_NOME_1")).value();
        }
        d.field(QStringLiteral("LANC_PRO")).setValue(proprietario);
    };
    lg.regras.chave = ChaveNova{QStringLiteral("LLP_CODIGO"), {}, ChaveNova::Inicio::AoIniciar, false};
    lg.regras.chave->aoGravar = [](Cadeia &c) { return ChaveLancPrg(c.dst().database()); };
    // An edited row keeps its values: these defaults are for an insert.
    lg.regras.padroes = [](DataSet &d) {
        if (d.state() != ds::DataSetState::Insert)
            return;
        Marcado m(d);
        // Naming std::pair in the first element fixes the type of the whole list; the bare braces
        // after it are read as the same pair. Removing it would leave the list without a type to
        // deduce.
        for (const auto &[nome, valor] : {std::pair{"LLP_LOCPROP", "L"}, {"LLP_REPASSAR", "N"}, {"LLP_CONTRPARC", "N"}, {"LLP_DEBCRED", "D"},
                                          {"LLP_REPASSARPARA", "IMOBILIARIA"}, {"LLP_LANCIMOVEL", "N"}, {"LLP_TODOSPROPRIETARIOS", "N"},
                                          {"LLP_QUALPROPRIETARIO", "P"}})
            d.field(QString::fromLatin1(nome)).setValue(QString::fromLatin1(valor));
        d.field(QStringLiteral("LLP_QUANTPARC")).setValue(2);
        d.field(QStringLiteral("LLP_MESANOINI")).setValue(DataParaReferencia(Relogio::Hoje()));
    };
    // Clearing the participant comes before the derivation, so the rule does not receive one that
    // "all owners" overrides. It is done on edits as well, while the derivation is for inserts.
    lg.regras.antesDeGravar = [LLP](DataSet &d) {
        if (texto(d, QStringLiteral("LLP_TODOSPROPRIETARIOS")) == QStringLiteral("S"))
            d.field(QStringLiteral("LLP_PARTICIPANTE")).clear();
        valorAbsoluto(d, LLP);
        if (d.state() == ds::DataSetState::Insert)
            derivar(d, LLP, DerivarNovoLancPrg);
    };
    LigarCadeia(lg);
    // False leaves the tag alone, so LANC_LOC and LANC_PRO can be worked out from the tenant and
    // owner names the handler has just filled in.
    ligarLocacaoLancamento(*this, lg, LLP.locacao, false);
    ligarGrupoLancamento(*this, lg, "LLP_GRUPO", LLP.descricao);
    // 0 and negative numbers are refused and 1 is the smallest accepted. A null passes here
    // because the field is declared mandatory, and that is the rule meant to catch it.
    lg.field(QStringLiteral("LLP_QUANTPARC")).onValidate = [](ds::Field &f) {
        if (!f.isNull() && f.asInteger() < 1)
            throw std::runtime_error("Numero de parcelas deve ser maior que zero. Por favor, informe um valor válido.");
    };
    // Set after LigarCadeia like the contract and group handlers. The lambda keeps `this` for its
    // connection, so the module must outlive the chain's field.
    lg.field(QStringLiteral("LLP_IMOVEL")).onSetText = [this](ds::Field &f, const QString &digitado) { imovelDigitadoLancPrg(*this, *f.dataSet(), digitado); };
}

