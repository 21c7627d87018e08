// Rules of the prospect chains: key and defaults, the duplicate questions,
// the calculated words and last attendance, the client copy and the look-ups
// of the wish lists.
#include "common/data/UDM_Interessados.h"

#include "common/data/UDM.h"
#include "common/data/UDM_Configuracoes.h"
#include "common/library/Instalacao.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QScopeGuard>

#include <stdexcept>

using ds::DataSet;
using ds::FieldType;

namespace {

constexpr auto Chave = DefCampo::Chave;
constexpr auto Obrigatorio = DefCampo::Obrigatorio;

// The kinds of property a prospect may want, "N" on a new prospect.
constexpr const char *TiposProcurados[] = {"IN_TIPO_CC", "IN_TIPO_CR", "IN_TIPO_AP", "IN_TIPO_LJ", "IN_TIPO_SL",
                                           "IN_TIPO_GL", "IN_TIPO_TR", "IN_TIPO_RR", "IN_TIPO_OU"};

QString texto(const DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString();
}

void definir(DataSet &d, const char *campo, const QVariant &valor)
{
    d.field(QString::fromLatin1(campo)).setValue(valor);
}

// Serves as the prospect chain's padroes rule. The key is not set here, as IN_CODIGO has its own
// rule in regras.chave. IN_EXCLUIDO is written as "N" although the searches also read a null there
// as not archived.
void novoInteressado(DataSet &d)
{
    // The fifteen assignments below run with the bound controls switched off. The guard switches
    // them on again on every way out, so an exception from one of the fields cannot leave the
    // screen dead.
    d.disableControls();
    const auto reabilita = qScopeGuard([&d] { d.enableControls(); });
    definir(d, "IN_SITUACAO", QStringLiteral("A"));
    definir(d, "IN_DATA", Relogio::Hoje());
    definir(d, "IN_TIPO_INTERESSE", QStringLiteral("V"));
    for (const char *campo : TiposProcurados)
        definir(d, campo, QStringLiteral("N"));
    definir(d, "IN_CLIENTECADASTRADO", QStringLiteral("N"));
    definir(d, "IN_ATENDIMENTOAGENDADO", QStringLiteral("N"));
    definir(d, "IN_EXCLUIDO", QStringLiteral("N"));
}

// "code - name" of the prospect's first broker, empty when it has none.
QString primeiroCorretor(const QSqlDatabase &db, const QVariant &interessado)
{
    // There is no order by, so "first" is whichever link row the database returns first. The outer
    // join keeps a link whose broker no longer exists, and such a row gives just " - ".
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CO.CO_CODIGO, CO.CO_NOME from INTERESSADOCORRETORES IC "
                            "left outer join CORRETOR CO on CO.CO_CODIGO = IC.IC_CORRETOR where IC.IC_INTERESSADO = :PIC_INTERESSADO"));
    q.setParam(QStringLiteral("PIC_INTERESSADO"), interessado);
    q.open();
    // Code 7 with the name "Ana   " gives "7 - Ana"; the trim drops the padding of the name
    // column.
    return q.eof() ? QString() : q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString().trimmed();
}

// Adds the closing question to the caller's text. Any answer other than Sim comes back as false,
// and both callers then abort the save.
bool gravarAssimMesmo(const QString &texto)
{
    return Dialogos::MessageBox(texto + QStringLiteral("\r\rDeseja gravar assim mesmo?"), QStringLiteral("ATENÇÃO (Cadastro Duplicado)"),
                                Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        == Dialogos::Sim;
}

// The column is passed in because the two searches select IN_DATA at different positions, 3 in
// mesmoCpf and 5 in dadosSemelhantes. A null date leaves the label with nothing after it.
QString dataCadastro(const SqlQuery &q, int coluna)
{
    return QStringLiteral("Data Cadastro do Interessado: ") + q.value(coluna).toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Another prospect, not archived, other than this one. A prospect never
// archived has no IN_EXCLUIDO at all: it counts as not archived.
const char *const OutroInteressado = "coalesce(IN_EXCLUIDO, 'N') <> 'S' and IN_CODIGO <> :PIN_CODIGO";

// Same CPF: true when another prospect has it (then the similar-data check is
// skipped); a user who is a broker is not asked.
bool mesmoCpf(const QSqlDatabase &db, DataSet &d, bool perguntar)
{
    // A blank CPF ends the check with false, so prospects without a CPF are not taken for
    // duplicates of one another and the similar-data check still gets its turn.
    const QString cpf = texto(d, "IN_CPF").trimmed();
    if (cpf.isEmpty())
        return false;
    SqlQuery q(db);
    q.setSql(QStringLiteral("select IN_CODIGO, IN_NOME, IN_CPF, IN_DATA from INTERESSADOS where ") + QLatin1String(OutroInteressado)
             + QStringLiteral(" and IN_CPF = :PIN_CPF"));
    // The prospect's code must already be set here. In SQL a comparison with null is never true,
    // so with a null code the "other than this one" condition would reject every row and no
    // duplicate would be found.
    q.setParam(QStringLiteral("PIN_CODIGO"), d.field(QStringLiteral("IN_CODIGO")).value());
    q.setParam(QStringLiteral("PIN_CPF"), cpf);
    q.open();
    if (q.eof())
        return false;
    // Only the first match is shown, even when several prospects share the CPF. The broker looked
    // up is the one of the prospect found, not of the one being saved.
    const QString corretor = primeiroCorretor(db, q.value(0));
    // With perguntar false the && stops before the dialog, so nobody is asked and nothing is
    // aborted. With it true, a refusal aborts and the return below is not reached.
    if (perguntar
        && !gravarAssimMesmo(QStringLiteral("Existe outro interessado cadastrado com o mesmo CPF.\rPor favor, verifique para não cadastrar em "
                                            "duplicidade.\r\rcódigo: ")
                             + q.value(0).toString() + QStringLiteral("\rNome: ") + q.value(1).toString().trimmed()
                             + QStringLiteral("\rCPF: ") + q.value(2).toString().trimmed() + QStringLiteral("\r\r") + dataCadastro(q, 3)
                             + QStringLiteral("\rCorretor: ") + corretor))
        Abort();
    // Reached when the user chose to save anyway or was not asked; in both cases a prospect with
    // this CPF exists.
    return true;
}

// Same name, or a phone or e-mail this prospect has; a mobile is compared
// with the other's phone too, so the values are not held to either width.
void dadosSemelhantes(const QSqlDatabase &db, DataSet &d)
{
    // The condition starts with the name and grows by one "or" group for each contact detail that
    // is filled in. Blank details are left out, otherwise an empty phone would match all prospects
    // whose phone is also empty.
    QString condicao = QStringLiteral("upper(IN_NOME) = :PIN_NOME");
    const QString fone = texto(d, "IN_FONE").trimmed();
    const QString celular = texto(d, "IN_CELULAR").trimmed();
    const QString email = texto(d, "IN_EMAIL").trimmed();
    if (!fone.isEmpty())
        condicao += QStringLiteral(" or IN_FONE = cast(:PFONE as varchar(20)) or IN_CELULAR = cast(:PFONE as varchar(20))");
    if (!celular.isEmpty())
        condicao += QStringLiteral(" or IN_FONE = cast(:PCELULAR as varchar(20)) or IN_CELULAR = cast(:PCELULAR as varchar(20))");
    if (!email.isEmpty())
        condicao += QStringLiteral(" or IN_EMAIL = :PEMAIL");
    SqlQuery q(db);
    // The brackets around the condition are needed because "and" binds tighter than "or". Without
    // them a match by phone or e-mail would ignore the exclusions and bring back archived
    // prospects, or the very prospect being saved.
    q.setSql(QStringLiteral("select IN_CODIGO, IN_NOME, IN_FONE, IN_CELULAR, IN_EMAIL, IN_DATA from INTERESSADOS where ")
             + QLatin1String(OutroInteressado) + QStringLiteral(" and (") + condicao + u')');
    q.setParam(QStringLiteral("PIN_CODIGO"), d.field(QStringLiteral("IN_CODIGO")).value());
    // Upper case here pairs with upper(IN_NOME) in the statement, so "Ana Lima" finds "ANA LIMA".
    q.setParam(QStringLiteral("PIN_NOME"), texto(d, "IN_NOME").toUpper());
    // These tests must stay the same as those that built the condition, so that a parameter is set
    // exactly when the statement names it. PFONE and PCELULAR are set once though each appears
    // twice.
    if (!fone.isEmpty())
        q.setParam(QStringLiteral("PFONE"), fone);
    if (!celular.isEmpty())
        q.setParam(QStringLiteral("PCELULAR"), celular);
    if (!email.isEmpty())
        q.setParam(QStringLiteral("PEMAIL"), email);
    q.open();
    if (q.eof())
        return;
    const QString corretor = primeiroCorretor(db, q.value(0));
    if (!gravarAssimMesmo(QStringLiteral("Existe outro interessado com informações semelhantes.\rPor favor, verifique para não cadastrar "
                                         "em duplicidade.\r\rcódigo: ")
                          + q.value(0).toString() + QStringLiteral("\rNome: ") + q.value(1).toString().trimmed()
                          + QStringLiteral("\rFone Residencial: ") + q.value(2).toString().trimmed()
                          + QStringLiteral("\rFone Celular: ") + q.value(3).toString().trimmed() + QStringLiteral("\rE-Mail: ")
                          + q.value(4).toString().trimmed() + QStringLiteral("\r\r") + dataCadastro(q, 5)
                          + QStringLiteral("\rCorretor: ") + corretor))
        Abort();
}

} // namespace

// Looks up a person by the typed code, among clients or prospects, and copies code, name, contacts
// and documents into the record under the given prefix. All checks and the query come before the
// first assignment, so a code that is refused or not found leaves the record as it was.
void CopiarDadosPessoa(const QSqlDatabase &db, DataSet &d, OrigemPessoa origem, const QString &digitado, const char *prefixo,
                       const char *campoCodigo)
{
    // Empty text changes nothing: the code and any data copied earlier stay in the record.
    if (digitado.isEmpty())
        return;
    // A whole number beyond 32 bits is refused as every code box refuses it;
    // any other text is a code not found.
    bool numero = false;
    // The 64-bit parse only tells whether the text is a number. For example 3000000000 passes it
    // but does not fit 32 bits, so CodigoInteiro gets to refuse it; "abc" skips that call.
    digitado.trimmed().toLongLong(&numero);
    if (numero)
        TDM::CodigoInteiro(digitado.trimmed());
    // Both selects must list their columns in the order of the names in the copying loop below, as
    // the values are taken by position.
    SqlQuery q(db);
    q.setSql(origem == OrigemPessoa::Cliente
                 ? QStringLiteral("SELECT CL_CODIGO, CL_NOME, CL_FONERES, CL_CELULAR, CL_ENDERECORES, CL_RG, CL_CPF, CL_LOCALTRAB "
                                  "FROM CLIENTES WHERE CL_CODIGO = :PCODIGO")
                 : QStringLiteral("SELECT IN_CODIGO, IN_NOME, IN_FONE, IN_CELULAR, IN_ENDERECO, IN_RG, IN_CPF, IN_TRABALHO "
                                  "FROM INTERESSADOS WHERE IN_CODIGO = :PCODIGO"));
    bool inteiro = false;
    const int codigo = digitado.trimmed().toInt(&inteiro);
    // Text that is not a number is sent as a null integer. "CODIGO = null" matches no row, so
    // "abc" ends in the same not-found error as an unused code.
    q.setParam(QStringLiteral("PCODIGO"), inteiro ? QVariant(codigo) : QVariant(QMetaType::fromType<int>()));
    q.open();
    if (q.eof())
        throw std::runtime_error("não foram encotrados registros com este código no cadastro de Clientes.");
    // The code stored is the one read from the row, not the typed text, so " 12 " ends up as 12.
    definir(d, campoCodigo, q.value(0));
    // Column 0 was the code, so the copy starts at 1. With the prefix "IN_", column 1 goes to
    // IN_NOME, column 2 to IN_FONE and column 7 to IN_TRABALHO.
    int coluna = 1;
    for (const char *campo : {"NOME", "FONE", "CELULAR", "ENDERECO", "RG", "CPF", "TRABALHO"})
        d.field(QLatin1String(prefixo) + QLatin1String(campo)).setValue(q.value(coluna++));
}

// Each chain gets its name, its table and its select. The joined columns, such as VI_NOME or
// BA_NOME, are the ones the look-ups in ligarInteressados refer to, so the two must change
// together. The main select reaches prospects through an inner join on their brokers: a prospect
// with no broker link is not listed, while one whose vehicle is missing still is.
CadeiasInteressados::CadeiasInteressados(QObject *dono)
    : cds_interessados(dono, QStringLiteral("cds_interessados"), QStringLiteral("INTERESSADOS"),
                       QStringLiteral("select IR.*, VI.VI_CODIGO, VI.VI_NOME, (select max(ATD.AT_DATA) from ATENDIMENTOS ATD "
                                      "where ATD.AT_INTERESSADO = IR.IN_CODIGO) as DATAULTIMOATENDIMENTO from INTERESSADOS IR "
                                      "left outer join VEICULO VI on VI.VI_CODIGO = IR.IN_VEICULO "
                                      "inner join INTERESSADOCORRETORES IC on IC.IC_INTERESSADO = IR.IN_CODIGO "
                                      "where coalesce(IR.IN_EXCLUIDO, 'N') <> 'S' and IC.IC_CORRETOR = :PIC_CORRETOR"))
    , cds_interessadoBairros(dono, QStringLiteral("cds_interessadoBairros"), QStringLiteral("INTERESSADOBAIRROS"),
                             QStringLiteral("select IB.*, BA.BA_CODIGO, BA.BA_NOME, BA.BA_CIDADE, CI.CI_CODIGO, CI.CI_NOME "
                                            "from INTERESSADOBAIRROS IB left outer join BAIRROS BA on BA.BA_CODIGO = IB.IB_BAIRRO "
                                            "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE "
                                            "where IB.IB_INTERESSADO = :PIB_INTERESSADO order by BA.BA_NOME, CI.CI_NOME"))
    , cds_interessadoCidades(dono, QStringLiteral("cds_interessadoCidades"), QStringLiteral("INTERESSADOCIDADES"),
                             QStringLiteral("select IC.*, CI.CI_CODIGO, CI.CI_NOME from INTERESSADOCIDADES IC "
                                            "left outer join CIDADES CI on CI.CI_CODIGO = IC.IC_CIDADE "
                                            "where IC.IC_INTERESSADO = :PIC_INTERESSADO order by CI.CI_NOME"))
    , cds_interessadocorretores(dono, QStringLiteral("cds_interessadocorretores"), QStringLiteral("INTERESSADOCORRETORES"),
                                QStringLiteral("select IC.*, CO.CO_CODIGO, CO.CO_NOME from INTERESSADOCORRETORES IC "
                                               "left outer join CORRETOR CO on CO.CO_CODIGO = IC.IC_CORRETOR "
                                               "where IC.IC_INTERESSADO = :PIC_INTERESSADO order by CO.CO_NOME"))
    , cds_interessadoimoveis(dono, QStringLiteral("cds_interessadoimoveis"), QStringLiteral("INTERESSADOIMOVEIS"),
                             QStringLiteral("select II.*, IM.*, CL.CL_CODIGO, CL.CL_NOME, BA.BA_CODIGO, BA.BA_NOME, CI.CI_CODIGO, "
                                            "CI.CI_NOME from INTERESSADOIMOVEIS II "
                                            "left outer join IMOVEIS IM on IM.IM_CODIGO = II.II_IMOVEL "
                                            "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                            "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
                                            "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE "
                                            "where II.II_INTERESSADO = :PII_INTERESSADO order by IM.IM_ENDERECO"))
{
}

// Sets up the chains built by the constructor above: fields, calculated values and saving rules of
// the prospect, then the four wish and broker lists in one loop.
void TDM::ligarInteressados()
{
    Cadeia &in = cds_interessados;
    // Not the whole record: novoInteressado also sets columns that are not declared here. Without
    // their punctuation the two phone masks hold 2+1+3+4 = 10 and 2+1+4+4 = 11 characters, which
    // are the sizes of IN_FONE and IN_CELULAR.
    in.declarar({
        {"IN_CODIGO", FieldType::Integer, 0, "Código", Chave | Obrigatorio, "0000"},
        {"IN_NOME", FieldType::String, 51, "Nome", Obrigatorio},
        {"IN_VEICULO", FieldType::Integer, 0, "Veículo", Obrigatorio},
        {"IN_FONE", FieldType::String, 10, "Fone", 0, nullptr, "!(99) c999-9999;0;_"},
        {"IN_CELULAR", FieldType::String, 11, "Celular", 0, nullptr, "!(99) c 9999-9999;0;_"},
        {"IN_CPF", FieldType::String, 11, "CPF", 0, nullptr, MascaraCpf},
        {"IN_EMAIL", FieldType::String, 100, "E-Mail"},
        {"IN_CLIENTE", FieldType::Integer, 0, "Cliente"},
        {"IN_VALOR_MIN", FieldType::Currency, 0, "Valor Mínimo"},
        {"IN_VALOR_MAX", FieldType::Currency, 0, "Valor Máximo"},
    });
    CamposDinheiro(in, {QStringLiteral("IN_VALOR_MIN"), QStringLiteral("IN_VALOR_MAX")});
    ParametroVazio(in, "PIC_CORRETOR");
    in.setPacketRecords(30);
    in.dsp().setUpdateMode(ds::Provider::UpdateMode::KeyOnly);
    CampoCalculado(in, "INTERESSE", FieldType::String, 10);
    CampoCalculado(in, "SITUACAO", FieldType::String, 15);
    CampoCalculado(in, "UltimoAtendimento", FieldType::Date).setDisplayLabel(QStringLiteral("Últ Atendimento"));
    in.onCalcFields = [this](DataSet &d) {
        PalavrasInteressado(d);
        // The words above are worked out in every state, the date only in Browse and Edit. A
        // prospect still being inserted therefore costs no query.
        if (d.state() != ds::DataSetState::Browse && d.state() != ds::DataSetState::Edit)
            return;
        // The lists read it with their rows; a statement without it asks per row.
        if (const ds::Field *ultimo = d.findField(QStringLiteral("DATAULTIMOATENDIMENTO"))) {
            // A null means the prospect has no attendance, and the calculated field is left unset.
            // The return below applies to that case too, so a list does not query again for each
            // such row.
            if (!ultimo->isNull())
                definir(d, "UltimoAtendimento", ultimo->value());
            return;
        }
        // max without a group by gives exactly one row even when nothing matches, so the value is
        // tested for null and not the query for eof.
        SqlQuery q(SQLConnect());
        q.setSql(QStringLiteral("select max(AT_DATA) from ATENDIMENTOS where AT_INTERESSADO = :PAT_INTERESSADO"));
        q.setParam(QStringLiteral("PAT_INTERESSADO"), d.field(QStringLiteral("IN_CODIGO")).value());
        q.open();
        if (!q.value(0).isNull())
            definir(d, "UltimoAtendimento", q.value(0));
    };
    in.regras.chave = ChaveNova{QStringLiteral("IN_CODIGO")};
    in.regras.padroes = novoInteressado;
    in.regras.aplicarAoGravar = false;
    // Runs the duplicate checks before a save; a refusal in either one aborts from inside this
    // rule.
    in.regras.antesDeGravar = [this](DataSet &d) {
        // A broker registering prospects is neither asked about a shared CPF
        // nor held up by similar data.
        const bool corretor = Instalacao::CampoUsuarioLogado(QStringLiteral("US_USUARIOECORRETOR")) == QStringLiteral("S");
        // The CPF check comes first, and its true result skips the second check, so a user answers
        // at most one question per save. For a broker the last test keeps dadosSemelhantes from
        // running at all.
        if (!mesmoCpf(SQLConnect(), d, !corretor) && !corretor)
            dadosSemelhantes(SQLConnect(), d);
    };
    LigarCadeia(in);
    LigarConsulta(in, {"IN_VEICULO", "veiculo", "VI_CODIGO", "VI_NOME", "VEICULO"});
    // Typing client code 12 copies that client's name, phones, address and documents over the
    // prospect's own and puts 12 in IN_CLIENTE.
    in.field(QStringLiteral("IN_CLIENTE")).onSetText = [this](ds::Field &f, const QString &digitado) {
        CopiarDadosPessoa(SQLConnect(), *f.dataSet(), OrigemPessoa::Cliente, digitado, "IN_", "IN_CLIENTE");
    };

    // One row per list: the chain, the field pointing to the prospect, the select's parameter and
    // the look-up of the listed item. The chain is held by reference so that the loop sets up the
    // member itself. Each parameter name must match the placeholder in that chain's select.
    const struct
    {
        Cadeia &cadeia;
        const char *interessado;
        const char *parametro;
        ConsultaCodigo consulta;
    } listas[] = {
        {cds_interessadoBairros, "IB_INTERESSADO", "PIB_INTERESSADO", {"IB_BAIRRO", "bairros", "BA_CODIGO", "BA_NOME", "BAIRROS"}},
        {cds_interessadoCidades, "IC_INTERESSADO", "PIC_INTERESSADO", {"IC_CIDADE", "cidades", "CI_CODIGO", "CI_NOME", "CIDADES"}},
        {cds_interessadocorretores, "IC_INTERESSADO", "PIC_INTERESSADO", {"IC_CORRETOR", "corretor", "CO_CODIGO", "CO_NOME", "CORRETOR"}},
        {cds_interessadoimoveis, "II_INTERESSADO", "PII_INTERESSADO", {"II_IMOVEL", "imoveis", "IM_CODIGO", "IM_ENDERECO", "IMOVEIS"}},
    };
    for (const auto &l : listas) {
        // Prospect and item together form the key. Prospect 12 wanting districts 3 and 5 has the
        // rows (12, 3) and (12, 5), and neither number alone identifies one.
        l.cadeia.declarar({
            {l.interessado, FieldType::Integer, 0, "Interessado", Chave},
            {l.consulta.campo, FieldType::Integer, 0, "Código", Chave},
        });
        ParametroVazio(l.cadeia, l.parametro);
        LigarCadeia(l.cadeia);
        LigarConsulta(l.cadeia, l.consulta);
    }
}
