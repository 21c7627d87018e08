// The client tables: defaults and keys, the duplicate questions while a new
// client is typed and when the registry saves, the address, bank and
// document checks, payout methods with their month ranges and the accounts
// each method splits into.
#include "common/data/UDM.h"
#include "common/library/FuncoesData.h"
#include "common/library/FuncoesDocumento.h"
#include "common/library/PalavrasCodigo.h"
#include "common/library/Segredos.h"
#include "common/library/Utilitarios.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QScopeGuard>

#include <stdexcept>

using ds::FieldType;

// Sets up the client chains and holds the rules that run while their records are typed, saved and
// deleted. TDM::ligarClientes attaches everything: typing into certain fields of a new client
// searches for duplicates at once, and each save passes through a hook that may refuse it with a
// message, ask the user, or complete the record. The wider duplicate search depends on the flag
// GravandoCliente, which is consumed by the first save after it is set. Guarantors, groups and
// payout methods take their client from the current record of cds_clientes, and the payout
// accounts take their keys from the current method. Those parent records must therefore be
// positioned before a detail row is started.
CadeiasClientes::CadeiasClientes(QObject *dono)
    : cds_clientes(dono, QStringLiteral("cds_clientes"), QStringLiteral("CLIENTES"),
                   QStringLiteral("select CL.*, CI.CI_NOME, CI2.CI_NOME, CI3.CI_NOME, BN.BN_DESCRICAO, BN2.BN_DESCRICAO, "
                                  "CO.CO_NOME from CLIENTES CL "
                                  "left outer join CIDADES CI on CI.CI_CODIGO = CL.CL_CIDADERES "
                                  "left outer join CIDADES CI2 on CI2.CI_CODIGO = CL.CL_CIDADECOM "
                                  "left outer join CIDADES CI3 on CI3.CI_CODIGO = CL.CL_CIDADECORRESPONDENCIA "
                                  "left outer join BANCOS BN on BN.BN_CODIGO = CL.CL_BANCO "
                                  "left outer join BANCOS BN2 on BN2.BN_CODIGO = CL.CL_CHEQUEBANCO "
                                  "left outer join CORRETOR CO on CO.CO_CODIGO = CL.CL_CORRETOR "
                                  "where coalesce(CL.CL_EXCLUIDO, 'N') <> 'S'"))
    , cds_cliresp(dono, QStringLiteral("cds_cliresp"), QStringLiteral("CLIRESP"),
                  QStringLiteral("select CR.*, CL.CL_NOME, CI.CI_NOME from CLIRESP CR "
                                 "left outer join CLIENTES CL on CL.CL_CODIGO = CR.CR_CLIENTE "
                                 "left outer join CIDADES CI on CI.CI_CODIGO = CR.CR_CIDADE "
                                 "where CR.CR_CLIENTE = :PCR_CLIENTE"))
    , cds_clientesgrupos(dono, QStringLiteral("cds_clientesgrupos"), QStringLiteral("CLIENTESGRUPOS"),
                         QStringLiteral("select CG.*, CL.CL_NOME, GC.GC_DESCRICAO from CLIENTESGRUPOS CG "
                                        "left outer join CLIENTES CL on CL.CL_CODIGO = CG.CG_CLIENTE "
                                        "left outer join GRUPCLI GC on GC.GC_CODIGO = CG.CG_GRUPO"))
    , cds_cliformapag(dono, QStringLiteral("cds_cliformapag"), QStringLiteral("CLIFORMAPAG"),
                      QStringLiteral("select CF.*, CL.CL_NOME from CLIFORMAPAG CF "
                                     "left outer join CLIENTES CL on CL.CL_CODIGO = CF.CF_CLIENTE "
                                     "where CF.CF_CLIENTE = :PCF_CLIENTE order by CF.CF_FIXO, CF.CF_CODIGO"))
    , cds_cliformapagconta(dono, QStringLiteral("cds_cliformapagconta"), QStringLiteral("CLIFORMAPAGCONTA"),
                           QStringLiteral("select CFC.*, BN.BN_DESCRICAO from CLIFORMAPAGCONTA CFC "
                                          "left outer join BANCOS BN on BN.BN_CODIGO = CFC.CFC_BANCO "
                                          "where CFC.CFC_CODIGOFORMAPAG = :PCFC_CODIGOFORMAPAG "
                                          "and CFC.CFC_CLIENTEFORMAPAG = :PCFC_CLIENTEFORMAPAG "
                                          "order by CFC.CFC_CODIGOFORMAPAG, CFC.CFC_SEQUENCIAL"))
    , cds_arqclientes(dono, QStringLiteral("cds_arqclientes"), QStringLiteral("CLIENTES"),
                      QStringLiteral("select CL.*, CI.CI_CODIGO, CI.CI_NOME, CI2.CI_CODIGO, CI2.CI_NOME, CO.CO_CODIGO, CO.CO_NOME, "
                                     "BN.BN_CODIGO, BN.BN_DESCRICAO from CLIENTES CL "
                                     "left outer join CIDADES CI on CI.CI_CODIGO = CL.CL_CIDADERES "
                                     "left outer join CIDADES CI2 on CI2.CI_CODIGO = CL.CL_CIDADECOM "
                                     "left outer join CORRETOR CO on CO.CO_CODIGO = CL.CL_CORRETOR "
                                     "left outer join BANCOS BN on BN.BN_CODIGO = CL.CL_BANCO "
                                     "where CL.CL_EXCLUIDO = 'S' order by CL.CL_NOME"))
    , cds_clientesacessos(dono, QStringLiteral("cds_clientesacessos"), QStringLiteral("CLIENTES_ACESSOS"),
                          QStringLiteral("select CA.*, CL.CL_NOME from CLIENTES_ACESSOS CA "
                                         "left outer join CLIENTES CL on CL.CL_CODIGO = CA.IA_CLIENTE"))
{
}

namespace {

constexpr auto Chave = DefCampo::Chave;
constexpr auto Obrigatorio = DefCampo::Obrigatorio;
constexpr auto Juntado = DefCampo::Juntado;

const QString Duplicado = QStringLiteral("ATENÇÃO (Cadastro Duplicado)");
// The text begins with a line break and ends with two, so it can be placed directly between the
// reason for the question and the details of the client found.
const QString VerifiqueDuplicidade = QStringLiteral("\rPor favor, verifique para não cadastrar em duplicidade.\r\r");

// Trims the value, so a field holding nothing but spaces counts as empty in all the checks that
// use this helper. Code that needs the value exactly as stored reads the field directly.
QString texto(const ds::DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString().trimmed();
}

void definir(ds::DataSet &d, const char *campo, const QVariant &valor)
{
    d.field(QString::fromLatin1(campo)).setValue(valor);
}

// The noreturn mark matters to callers: a check can end with recusar and the lines after it may
// rely on the condition having been met.
[[noreturn]] void recusar(const QString &mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

// True for Yes alone. Any other way out of the box is a No, which the callers turn into Abort.
bool confirmar(const QString &pergunta, const QString &titulo)
{
    return Dialogos::MessageBox(pergunta, titulo, Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION) == Dialogos::Sim;
}

// Reads the name as UTF-8 because the field titles passed here have accents, as in "Mês Inicial";
// a Latin-1 reading would garble them.
QString entreAspas(const char *nome)
{
    return u'"' + QString::fromUtf8(nome) + u'"';
}

// The client a duplicate search found, as its question shows it.
QString clienteEncontrado(const SqlQuery &q, const QString &detalhe)
{
    // Needs the query to stand on a row and its select to include CL_CODIGO and CL_NOME. When
    // several clients match, the question describes just the first row returned.
    return QStringLiteral("código: ") + q.asString(QStringLiteral("CL_CODIGO")) + QStringLiteral("\rNome: ")
        + q.asString(QStringLiteral("CL_NOME")) + u'\r' + detalhe;
}

QString fonesEncontrados(const SqlQuery &q)
{
    return QStringLiteral("Fone Residencial: ") + q.asString(QStringLiteral("CL_FONERES")) + QStringLiteral("\r\rFone Comercial: ")
        + q.asString(QStringLiteral("CL_FONECOM")) + QStringLiteral("\r\rFone Celular: ") + q.asString(QStringLiteral("CL_CELULAR"));
}

// A value typed into a new client that another client already has: the
// columns compared, the word of the question and what it shows of the
// client found.
struct BuscaDuplicado
{
    // Names the field whose typing starts the search, and is also the column duplicadosAoGravar
    // reads the value from.
    const char *campo;
    // Goes into the SQL as it stands, so it must remain fixed text; what the user typed travels
    // separately as the parameter.
    const char *condicao;  // on :PTEXTO
    const char *palavra;
    const char *coluna;    // shown after `legenda`; none: the three phones
    const char *legenda;
};

// The order counts: duplicadosAoGravar takes CPF and CNPJ by their positions 1 and 2. The phone
// rows compare one number with all three phone columns, so a number typed as mobile is also found
// when another client has it as the home phone.
constexpr BuscaDuplicado BuscasDigitando[] = {
    {"CL_NOME", "upper(CL_NOME) = upper(:PTEXTO)", "NOME", "CL_CPF", "CPF: "},
    {"CL_CPF", "CL_CPF = :PTEXTO", "CPF", "CL_CPF", "CPF: "},
    {"CL_CNPJ", "CL_CNPJ = :PTEXTO", "CNPJ", "CL_CNPJ", "CNPJ: "},
    {"CL_EMAIL", "upper(CL_EMAIL) = upper(:PTEXTO)", "e-mail", "CL_EMAIL", "e-mail: "},
    {"CL_FONERES", "(CL_FONERES = :PTEXTO) OR (CL_FONECOM = :PTEXTO) OR (CL_CELULAR = :PTEXTO)", "TELEFONE", nullptr, nullptr},
    {"CL_FONECOM", "(CL_FONERES = :PTEXTO) OR (CL_FONECOM = :PTEXTO) OR (CL_CELULAR = :PTEXTO)", "TELEFONE", nullptr, nullptr},
    {"CL_CELULAR", "(CL_FONERES = :PTEXTO) OR (CL_FONECOM = :PTEXTO) OR (CL_CELULAR = :PTEXTO)", "TELEFONE", nullptr, nullptr},
};

// Looks for another client with `valor` and asks whether to go on; No
// abandons the post. True when one was found and the user went on.
bool outroClienteCom(const QSqlDatabase &db, const BuscaDuplicado &b, const QString &valor, const QVariant &codigo,
                     const QString &fim)
{
    SqlQuery q(db);
    // The brackets around the condition are needed for the phone rows, which are joined with OR.
    // Without them the exclusion added below would bind to the last comparison alone, and the
    // client could be reported as a duplicate of itself.
    QString sql = QStringLiteral("select CL_CODIGO, CL_NOME, CL_CPF, CL_CNPJ, CL_EMAIL, CL_FONERES, CL_FONECOM, CL_CELULAR "
                                 "FROM CLIENTES WHERE (")
        + QString::fromLatin1(b.condicao) + u')';
    // A null code means the record being typed has none to exclude, so the condition is left out.
    // Comparing with a null parameter would make the SQL condition unknown for every row and hide
    // all duplicates.
    if (!codigo.isNull())
        sql += QStringLiteral(" and CL_CODIGO <> :PCODIGO");
    q.setSql(sql);
    q.setParam(QStringLiteral("PTEXTO"), valor);
    if (!codigo.isNull())
        q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.open();
    if (q.eof())
        return false;
    // The phone rows have no column of their own to show. They list all three numbers instead, as
    // the match may be in a different one from the field typed.
    const QString detalhe = b.coluna ? QString::fromLatin1(b.legenda) + q.asString(QString::fromLatin1(b.coluna)) : fonesEncontrados(q);
    // `fim` is the closing question, which differs between typing (go on) and saving (save
    // anyway). A No leaves through Abort, so the return below is reached only after a Yes.
    if (!confirmar(QStringLiteral("Existe outro cliente cadastrado com o mesmo ") + QString::fromLatin1(b.palavra) + u'.'
                       + VerifiqueDuplicidade + clienteEncontrado(q, detalhe) + QStringLiteral("\r\r") + fim,
                   Duplicado))
        Abort();
    return true;
}

// Asked only when the registry's save button posts: the same CPF or CNPJ in
// another client, else another client with the same name, a phone or the
// e-mail. The client itself never counts.
void duplicadosAoGravar(const QSqlDatabase &db, ds::DataSet &d)
{
    const QVariant codigo = d.field(QStringLiteral("CL_CODIGO")).value();
    const QString gravar = QStringLiteral("Deseja gravar assim mesmo?");
    bool confirmado = false;
    // CPF and CNPJ are both searched, whatever the type of person, and a match in each brings its
    // own question. Blank documents are skipped, otherwise all clients without one would match
    // each other.
    for (const BuscaDuplicado &b : {BuscasDigitando[1], BuscasDigitando[2]}) {
        const QString valor = texto(d, b.campo);
        if (!valor.isEmpty() && outroClienteCom(db, b, valor, codigo, gravar))
            confirmado = true;
    }
    // Someone who has just accepted a repeated CPF or CNPJ isn't asked again about a similar name
    // or phone, which would most likely point to the same client.
    if (confirmado)
        return;

    // The name is the condition that is always present; phones and e-mail join it only when filled
    // in. With all four blank, the search is by name alone, and with a mobile typed it becomes the
    // name OR that mobile.
    QStringList condicoes{QStringLiteral("UPPER(CL_NOME) = :PCL_NOME")};
    QList<std::pair<QString, QString>> valores;
    for (const char *coluna : {"CL_FONERES", "CL_CELULAR", "CL_FONECOM", "CL_EMAIL"}) {
        const QString valor = texto(d, coluna);
        if (valor.isEmpty())
            continue;
        // The parameter is named after its column, so CL_FONERES gives :PCL_FONERES. The pairs are
        // kept until the SQL is set, because the parameters can only be given values once the full
        // text is known.
        const QString parametro = QStringLiteral("P") + QString::fromLatin1(coluna);
        condicoes << QString::fromLatin1(coluna) + QStringLiteral(" = :") + parametro;
        valores.append({parametro, valor});
    }
    SqlQuery q(db);
    // The OR list sits in brackets so that the exclusion of the client's own code applies to every
    // alternative. Here each phone is compared with its own column, not across the three as in the
    // search while typing.
    q.setSql(QStringLiteral("select * FROM CLIENTES WHERE (") + condicoes.join(QStringLiteral(" OR "))
             + QStringLiteral(") and CL_CODIGO <> :PCODIGO"));
    // The column is raised to upper case in the SQL and the typed name here, so the two sides
    // compare without regard to case.
    q.setParam(QStringLiteral("PCL_NOME"), d.field(QStringLiteral("CL_NOME")).asString().toUpper());
    for (const auto &[parametro, valor] : std::as_const(valores))
        q.setParam(parametro, valor);
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.open();
    if (q.eof())
        return;
    const QString detalhe = QStringLiteral("Fone Residencial: ") + q.asString(QStringLiteral("CL_FONERES"))
        + QStringLiteral("\rFone Celular: ") + q.asString(QStringLiteral("CL_CELULAR")) + QStringLiteral("\rFone Comercial: ")
        + q.asString(QStringLiteral("CL_FONECOM")) + QStringLiteral("\rE-Mail: ") + q.asString(QStringLiteral("CL_EMAIL"));
    if (!confirmar(QStringLiteral("Existe outro cliente com informações semelhantes.") + VerifiqueDuplicidade
                       + clienteEncontrado(q, detalhe) + QStringLiteral("\r\r") + gravar,
                   Duplicado))
        Abort();
}

// A person's CPF or a company's CNPJ: a typed one must be valid; a new
// client without one is saved after a notice.
void documentoDoCliente(ds::DataSet &d)
{
    // Types other than F and J leave without a check. A new client starts as F, so the CPF is what
    // counts until the type is changed.
    const bool pessoa = texto(d, "CL_TIPOPESSOA") == QStringLiteral("F");
    if (!pessoa && texto(d, "CL_TIPOPESSOA") != QStringLiteral("J"))
        return;
    const QString documento = pessoa ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    const QString numero = d.field(QStringLiteral("CL_") + documento).asString().trimmed();
    if (numero.isEmpty()) {
        // The notice appears on the first save only; later edits of a client who still has no
        // document go through without it.
        if (d.state() == ds::DataSetState::Insert)
            Dialogos::MessageBox(QStringLiteral("%1 não informado para este cliente.\rCliente será gravado sem o %1!").arg(documento),
                                 QStringLiteral("ATENÇÃO"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    if (!(pessoa ? ValidaCPF(numero) : ValidaCNPJ(numero)))
        recusar(QStringLiteral("Você informou um %1 inválido.\rPor favor, informe corretamente.").arg(documento));
}

// The order of the steps is deliberate: refusals that need no answer come first, then the question
// about roles, then the date of change, and the duplicate search last. Site user and password are
// made only after all of these have passed. A throw or Abort along the way leaves the remaining
// steps undone.
void clienteAntesDeGravar(TDM &dm, ds::DataSet &d)
{
    // The registry's save asks once: a refusal before the searches leaves no
    // flag behind for a later post made elsewhere.
    const bool gravando = std::exchange(dm.GravandoCliente, false);
    // An archived client is saved as it is: no checks, no questions and no new date of change. The
    // flag has already been taken above, so it doesn't remain set for another client's save.
    if (texto(d, "CL_EXCLUIDO") == QStringLiteral("S"))
        return;
    const auto algumEmBranco = [&d](std::initializer_list<const char *> campos) {
        // True as soon as one of the named fields is blank, so the address and bank checks below
        // demand all their fields together.
        return std::any_of(campos.begin(), campos.end(), [&d](const char *c) { return texto(d, c).isEmpty(); });
    };
    // A separate mailing address is required only for the code O. New clients start with R and so
    // pass here.
    if (texto(d, "CL_ENVIOCORR") == QStringLiteral("O")
        && algumEmBranco({"CL_ENDERECOCORRESPONDENCIA", "CL_CIDADECORRESPONDENCIA", "CL_CEPCORRESPONDENCIA"}))
        recusar(QStringLiteral("Você informou que este cliente possui outro endereço para envio de correspondências.\r\r"
                               "Por favor, informe o endereço para envio de correspondências corretamente."));
    // Bank details are required only for payment type B. The default is C, which lets a new client
    // be saved without an account.
    if (texto(d, "CL_TIPOPGTO") == QStringLiteral("B") && algumEmBranco({"CL_BANCO", "CL_AGENCIA", "CL_CONTA"}))
        recusar(QStringLiteral("Você informou que o Tipo de Pagamento deste cliente é via banco.\r\r"
                               "Por favor, informe os dados da conta corretamente."));
    documentoDoCliente(d);
    const auto papeis = {"CL_LOCATARIO", "CL_PROPIETARIO", "CL_FIADOR", "CL_INTERESSADO", "CL_COMPRADOR"};
    // The five role flags all start as N, so a new client brings up this question unless at least
    // one is set to S. Having no role is allowed, but only after a Yes.
    if (std::none_of(papeis.begin(), papeis.end(), [&d](const char *c) { return texto(d, c) == QStringLiteral("S"); })
        && !confirmar(QStringLiteral("Você não informou o \"Tipo de Cliente\" para este cliente. Deseja gravar assim mesmo?"),
                      QStringLiteral("ATENÇÃO (Tipo de Cliente)")))
        Abort();
    // The date is written on every save that gets this far, including those made outside the
    // registry's save button, as the flag is tested only afterwards.
    definir(d, "CL_DATAALTERACAO", Relogio::Hoje());
    if (!gravando)
        return;
    duplicadosAoGravar(dm.SQLConnect(), d);
    // Builds the site user from the first three characters of the name in capitals followed by the
    // client's code: a name starting with Maria gives MAR and then the code. The code keeps users
    // apart when names begin alike. An existing user is left alone, even if the name changes
    // later.
    if (texto(d, "CL_USUARIOSITE").isEmpty())
        definir(d, "CL_USUARIOSITE", d.field(QStringLiteral("CL_NOME")).asString().toUpper().left(3) + texto(d, "CL_CODIGO"));
    // Without the key the password is left for a later save to make.
    if (texto(d, "CL_SENHASITE").isEmpty()) {
        // Only a missing or unusable key is tolerated here; other exceptions still stop the save.
        // Since the field stays empty after such a failure, the next save from the registry enters
        // this block again.
        try {
            definir(d, "CL_SENHASITE", Segredos::Cifrar(GeraTextoAleatorio(6, true, true, true)));
        } catch (const Segredos::ErroChave &) {
        }
    }
}

// "MM/YY" as the first day of its month.
QDate inicioDoMes(const QString &referencia)
{
    // Putting the day in front gives fixed positions: "03/24" becomes "01/03/24", the month is
    // read at position 3 and the year at 6, and the result is 1 March 2024. The two-digit year
    // always falls in 2000 to 2099.
    const QString texto = QStringLiteral("01/") + referencia.trimmed();
    bool mesOk = false, anoOk = false;
    const int mes = texto.mid(3, 2).toInt(&mesOk);
    const int ano = texto.mid(6, 2).toInt(&anoOk);
    // The length must be exactly 8, so "3/24" is refused for its missing zero. "13/24" has the
    // right length but gives a month that doesn't exist; QDate is then invalid and it is refused
    // as well.
    const QDate data = texto.size() == 8 && mesOk && anoOk ? QDate(2000 + ano, mes, 1) : QDate();
    if (!data.isValid())
        throw ds::EntradaRecusada(QStringLiteral("Data inválida, proceda a correção."));
    return data;
}

// Another temporary method of the client whose dates meet `condicao`.
bool outraProgramacao(const QSqlDatabase &db, const ds::DataSet &d, const char *condicao, const QDate &inicio, const QDate &fim)
{
    SqlQuery q(db);
    // Limited to methods marked T of the same client, and leaves out the method being saved, which
    // would otherwise overlap with its own stored dates.
    q.setSql(QStringLiteral("select CF_CODIGO from CLIFORMAPAG where CF_FIXO = 'T' and CF_CLIENTE = :PCLIENTE "
                            "and CF_CODIGO <> :PCODIGO and ")
             + QString::fromLatin1(condicao));
    q.setParam(QStringLiteral("PCLIENTE"), d.field(QStringLiteral("CF_CLIENTE")).value());
    q.setParam(QStringLiteral("PCODIGO"), d.field(QStringLiteral("CF_CODIGO")).value());
    // The conditions passed in don't all use both dates, so each parameter is given a value only
    // if the SQL contains it.
    if (q.paramNames().contains(QStringLiteral("PINICIO")))
        q.setParam(QStringLiteral("PINICIO"), inicio);
    if (q.paramNames().contains(QStringLiteral("PFIM")))
        q.setParam(QStringLiteral("PFIM"), fim);
    q.open();
    return !q.eof();
}

void formaPagamentoAntesDeGravar(const QSqlDatabase &db, ds::DataSet &d)
{
    // Every method other than a temporary one takes this path: it has no month range, and it is
    // refused while the client has a different method marked P. The period checks below don't
    // apply to it.
    if (texto(d, "CF_FIXO") != QStringLiteral("T")) {
        // The defaults fill both months with the current one, so they must be emptied when the
        // user turns the method into a permanent one.
        d.field(QStringLiteral("CF_MESINI")).clear();
        d.field(QStringLiteral("CF_MESFIM")).clear();
        SqlQuery q(db);
        q.setSql(QStringLiteral("select CF_CODIGO, CF_CLIENTE from CLIFORMAPAG where CF_CLIENTE = :PCLIENTE and CF_FIXO = 'P' "
                                "and CF_CODIGO <> :PCODIGO"));
        q.setParam(QStringLiteral("PCLIENTE"), d.field(QStringLiteral("CF_CLIENTE")).value());
        // Leaving out the method's own code lets the existing permanent method be edited and saved
        // again.
        q.setParam(QStringLiteral("PCODIGO"), d.field(QStringLiteral("CF_CODIGO")).value());
        q.open();
        if (!q.eof())
            recusar(QStringLiteral("Desculpe, Você pode cadastrar apenas uma programação permanente."));
        return;
    }
    // Both months are required before either is converted, so an empty field gets a message with
    // its title and not the general one about an invalid date.
    for (const auto &[campo, nome] : {std::pair{"CF_MESINI", "Mês Inicial"}, std::pair{"CF_MESFIM", "Mês Final"}})
        if (texto(d, campo).isEmpty())
            recusar(QStringLiteral("Por favor, preencha o campo ") + entreAspas(nome));
    const QDate inicio = inicioDoMes(texto(d, "CF_MESINI"));
    const QDate fim = inicioDoMes(texto(d, "CF_MESFIM"));
    // Equal months are accepted, giving a range of a single month. Only a start later than the end
    // is refused.
    if (inicio > fim)
        recusar(QStringLiteral("Desculpe, ") + entreAspas("Mês Final") + QStringLiteral(" deve ser maior que o ") + entreAspas("Mês Inicial"));
    // Three cases find an overlap. Against a stored 03/24 to 05/24, a new 05/24 to 07/24 starts
    // inside it, 01/24 to 03/24 ends inside it, and 01/24 to 12/24 encloses it. The third case is
    // needed because neither end of the enclosing range lies within the stored one.
    const struct
    {
        const char *condicao;
        QString informe;
    } sobreposicoes[] = {
        {"CF_DATAINI <= :PINICIO and CF_DATAFIM >= :PINICIO", entreAspas("Mês Inicial")},
        {"CF_DATAINI <= :PFIM and CF_DATAFIM >= :PFIM", entreAspas("Mês Final")},
        {"CF_DATAINI >= :PINICIO and CF_DATAFIM <= :PFIM", QStringLiteral("intervalo de meses.")},
    };
    for (const auto &s : sobreposicoes)
        if (outraProgramacao(db, d, s.condicao, inicio, fim))
            recusar(QStringLiteral("Desculpe, este intervalo de meses já esta cadastrado em outra programação.\rInforme outro ") + s.informe);
    // The real dates are kept beside the typed months because the overlap conditions compare them
    // in SQL; the text "MM/YY" would not sort by time.
    definir(d, "CF_DATAINI", inicio);
    // The end is stretched to the last day of its month, so 05/24 is stored as 31 May 2024. The
    // overlap test relies on this: a new range beginning on 1 May still finds the stored end later
    // than its start.
    definir(d, "CF_DATAFIM", UltimoDiaMes(fim));
}

// Checks one account of a payout method. The method is passed in because the percentage rule
// depends on its CF_TIPO, which is read from whatever record that chain stands on, so it must be
// the account's own method.
void contaAntesDeGravar(const ds::DataSet &formaPagamento, ds::DataSet &d)
{
    if (texto(d, "CFC_TIPOPAG") != QStringLiteral("B")) {
        // An account that isn't paid through a bank loses its bank data, including what the
        // defaults copied from the client. This way no leftover account number is stored with it.
        for (const char *c : {"CFC_BANCO", "CFC_AGENCIA", "CFC_CONTA", "CFC_TITULAR", "CFC_TIPOCONTA"})
            d.field(QString::fromLatin1(c)).clear();
    } else {
        // Bank, branch and account number are required; the holder and the account type may stay
        // blank.
        for (const auto &[campo, nome] : {std::pair{"CFC_BANCO", "Banco"}, std::pair{"CFC_AGENCIA", "Agência"}, std::pair{"CFC_CONTA", "Conta"}})
            if (texto(d, campo).isEmpty())
                recusar(QStringLiteral("Por favor, preencha o campo ") + entreAspas(nome) + u'.');
    }
    // For a method of type P each account needs a percentage above zero, so zero and negative
    // values are refused. Other types are saved without looking at this field.
    if (texto(formaPagamento, "CF_TIPO") == QStringLiteral("P") && d.field(QStringLiteral("CFC_PERCENTUAL")).asCurrency() <= Currency())
        recusar(QStringLiteral("Por favor, informe um valor para o campo ") + entreAspas("Percentual") + u'.');
}

// Lists just the code with a word of its own. Everything else, a blank included, gets the fallback
// word passed to palavraOu; the account and payment types below work the same way.
constexpr PalavraCodigo Programacoes[] = {{"P", "Permanente"}};
constexpr PalavraCodigo TiposConta[] = {{"C", "Corrente"}, {"P", "Poupança"}};
constexpr PalavraCodigo TiposPagamento[] = {{"B", "Bancário"}};

// The word of the code, or `outra` for any other code.
QString palavraOu(std::span<const PalavraCodigo> palavras, const QString &codigo, const char *outra)
{
    // An empty result stands for a code that isn't in the list, so no entry in these tables may
    // have an empty word, or it would be replaced by the fallback.
    const QString palavra = PalavraDoCodigo(palavras, codigo);
    return palavra.isEmpty() ? QString::fromUtf8(outra) : palavra;
}

// The client's own columns as the registry and the archive type and show
// them: keys, masks, money typed and shown in the display format, blank dates.
const DefCampo CamposCliente[] = {
    {"CL_CODIGO", FieldType::Integer, 0, "Código", Chave, "00000"},
    {"CL_NOME", FieldType::String, 51, "Nome", Obrigatorio},
    {"CL_CPF", FieldType::String, 11, "CPF", 0, nullptr, MascaraCpf},
    {"CL_CNPJ", FieldType::String, 14, "CNPJ", 0, nullptr, MascaraCnpj},
    {"CL_NASCIMENTO", FieldType::Date, 0, "Nascimento"},
    {"CL_RGEMISSAO", FieldType::Date, 0, "Emissão RG"},
    {"CL_NASCCONJ", FieldType::Date, 0, "Nascimento Cônjuge"},
    {"CL_RGEMISSAOCONJ", FieldType::Date, 0, "Emissão RG Cônjuge"},
    {"CL_TAXAADM", FieldType::Currency, 0, "Taxa Administração", 0, FormatoValor},
    {"CL_TAXACONTRATO", FieldType::Currency, 0, "Taxa Contrato", 0, FormatoValor},
    {"CL_COMISSAOVENDA", FieldType::Currency, 0, "Comissão Venda", 0, FormatoValor},
    {"CL_COMISSAOLOCACAO", FieldType::Currency, 0, "Comissão Locação", 0, FormatoValor},
    {"CL_RENDA", FieldType::Currency, 0, "Renda", 0, FormatoValor},
    {"CL_RENDACONJ", FieldType::Currency, 0, "Renda Cônjuge", 0, FormatoValor},
    {"CL_TAXA13", FieldType::Currency, 0, "Taxa 13º", 0, FormatoValor},
    {"CL_BANCO", FieldType::Integer, 0, "Banco", 0, "000"},
    {"CL_CHEQUEBANCO", FieldType::Integer, 0, "Banco Cheque", 0, "000"},
    {"CL_CIDADERES", FieldType::Integer, 0, "Cidade", 0, "0000"},
    {"CL_CIDADECOM", FieldType::Integer, 0, "Cidade Comercial", 0, "0000"},
    {"CL_CIDADECORRESPONDENCIA", FieldType::Integer, 0, "Cidade Correspondência", 0, "0000"},
    {"CL_CORRETOR", FieldType::Integer, 0, "Corretor", 0, "0000"},
    {"CL_EMAIL", FieldType::String, 100, "E-mail"},
    {"CL_FONERES", FieldType::String, 10, "Fone Residencial"},
    {"CL_FONECOM", FieldType::String, 10, "Fone Comercial"},
    {"CL_CELULAR", FieldType::String, 11, "Celular"},
};

// Titles of the other columns the client lists show.
const QHash<QString, QString> RotulosCliente = {
    {QStringLiteral("CL_ATIVO"), QStringLiteral("Ativo")},
    {QStringLiteral("CL_LOCATARIO"), QStringLiteral("Locatário")},
    {QStringLiteral("CL_FIADOR"), QStringLiteral("Fiador")},
    {QStringLiteral("CL_INTERESSADO"), QStringLiteral("Interessado")},
    {QStringLiteral("CL_PROPIETARIO"), QStringLiteral("Proprietário")},
    {QStringLiteral("CL_COMPRADOR"), QStringLiteral("Comprador")},
    {QStringLiteral("CL_ENDERECORES"), QStringLiteral("Endereço")},
    {QStringLiteral("CL_TIPOPESSOA"), QStringLiteral("Pessoa")},
    {QStringLiteral("CL_BAIRRORES"), QStringLiteral("Bairro")},
    {QStringLiteral("CL_CEPRES"), QStringLiteral("CEP")},
    {QStringLiteral("CL_RESPONSAVEL"), QStringLiteral("Responsável")},
    {QStringLiteral("CL_CARGO"), QStringLiteral("Cargo")},
    {QStringLiteral("CL_LOCALTRAB"), QStringLiteral("Local de Trabalho")},
    {QStringLiteral("CL_PROFISSAO"), QStringLiteral("Profissão")},
    {QStringLiteral("CL_ENDERECOCOM"), QStringLiteral("Endereço Comercial")},
    {QStringLiteral("CL_BAIRROCOM"), QStringLiteral("Bairro Comercial")},
    {QStringLiteral("CL_CEPCOM"), QStringLiteral("CEP Comercial")},
    {QStringLiteral("CL_FAX"), QStringLiteral("Fax")},
    {QStringLiteral("CL_OBS"), QStringLiteral("Observações")},
    {QStringLiteral("CL_ESTADOCIVIL"), QStringLiteral("Estado Civil")},
    {QStringLiteral("CL_NATURALIDADE"), QStringLiteral("Naturalidade")},
    {QStringLiteral("CL_NACIONALIDADE"), QStringLiteral("Nacionalidade")},
    {QStringLiteral("CL_RG"), QStringLiteral("RG")},
    {QStringLiteral("CL_ORGAOEMISSOR"), QStringLiteral("Órgão Emissor")},
    {QStringLiteral("CL_CONJUGE"), QStringLiteral("Cônjuge")},
    {QStringLiteral("CL_PROFISSAOCONJ"), QStringLiteral("Profissão Cônjuge")},
    {QStringLiteral("CL_NATURALIDADECONJ"), QStringLiteral("Naturalidade Cônjuge")},
    {QStringLiteral("CL_NACIONALIDADECONJ"), QStringLiteral("Nacionalidade Cônjuge")},
    {QStringLiteral("CL_PAI"), QStringLiteral("Pai")},
    {QStringLiteral("CL_MAE"), QStringLiteral("Mãe")},
    {QStringLiteral("CL_ENVIOCORR"), QStringLiteral("Envio Correspondência")},
    {QStringLiteral("CL_AGENCIA"), QStringLiteral("Agência")},
    {QStringLiteral("CL_CONTA"), QStringLiteral("Conta")},
    {QStringLiteral("CL_CHEQUENOME"), QStringLiteral("Nome no Cheque")},
    {QStringLiteral("CL_DIAPGTO"), QStringLiteral("Dia Pagamento")},
    {QStringLiteral("CL_TITULARCONTA"), QStringLiteral("Titular da Conta")},
    {QStringLiteral("CL_TIPOPGTO"), QStringLiteral("Tipo Pagamento")},
    {QStringLiteral("CL_CPFCONJ"), QStringLiteral("CPF Cônjuge")},
    {QStringLiteral("CL_RGCONJ"), QStringLiteral("RG Cônjuge")},
};

// Used for both the registry and the archive, so the two show and accept the client's columns
// alike. The fields must be declared before the loops below fetch them by name to attach their
// handlers.
void DeclararCamposCliente(Cadeia &c)
{
    c.declarar(CamposCliente);
    c.setColumnLabels(RotulosCliente);
    c.dsp().setUpdateMode(ds::Provider::UpdateMode::WhereChanged);
    // These are the columns declared as Date in CamposCliente. A new date column has to be added
    // here too, or it will not go through DataDigitada like the others.
    for (const char *data : {"CL_NASCIMENTO", "CL_RGEMISSAO", "CL_NASCCONJ", "CL_RGEMISSAOCONJ"})
        c.field(QString::fromLatin1(data)).onSetText = TDM::DataDigitada;
    // The same seven columns that CamposCliente declares as Currency; both lists have to be kept
    // in step.
    for (const char *valor : {"CL_TAXAADM", "CL_TAXACONTRATO", "CL_COMISSAOVENDA", "CL_COMISSAOLOCACAO", "CL_RENDA", "CL_RENDACONJ", "CL_TAXA13"})
        c.field(QString::fromLatin1(valor)).onGetText = TDM::ValorExibido;
}

} // namespace

QString PalavraProgramacao(const QString &fixo)
{
    // P gives Permanente, while T, a blank or an unknown code gives Temporária.
    return palavraOu(Programacoes, fixo, "Temporária");
}

QString PalavraTipoConta(const QString &tipoConta)
{
    return palavraOu(TiposConta, tipoConta, "Carteira");
}

QString PalavraTipoPagamento(const QString &tipoPagamento)
{
    return palavraOu(TiposPagamento, tipoPagamento, "Carteira");
}

// Prepares the chains one after another, beginning with cds_clientes because most of the others
// refer to it as their parent. For each of the chains given to LigarCadeia, the declarations and
// hooks come first and the look-ups after it.
void TDM::ligarClientes()
{
    cds_clientes.declarar({{"MARCADO", FieldType::String, 1, "a", DefCampo::Local}});
    DeclararCamposCliente(cds_clientes);
    // The select brings three columns called CI_NOME and two called BN_DESCRICAO, told apart here
    // by the suffixes _1 and _2 in the order of the select. Reordering those columns in the SQL
    // would put, for example, the commercial city under the title of the mailing city.
    cds_clientes.declarar({
        {"CI_NOME", FieldType::String, 51, "Cidade", Juntado},
        {"CI_NOME_1", FieldType::String, 51, "Cidade Comercial", Juntado},
        {"CI_NOME_2", FieldType::String, 51, "Cidade Correspondência", Juntado},
        {"BN_DESCRICAO", FieldType::String, 50, "Banco", Juntado},
        {"BN_DESCRICAO_1", FieldType::String, 50, "Banco Cheque", Juntado},
        {"CO_NOME", FieldType::String, 50, "Corretor", Juntado},
    });
    cds_clientes.regras.chave = ChaveNova{QStringLiteral("CL_CODIGO")};
    // These starting codes let a new client pass the address and bank checks: the mailing code
    // isn't O and the payment type isn't B. The type of person F means the CPF is the document
    // examined.
    cds_clientes.regras.padroes = [](ds::DataSet &d) {
        for (const char *s : {"CL_ATIVO", "CL_ESTADOCIVIL", "CL_TAXASCONFIGURACOES"})
            definir(d, s, QStringLiteral("S"));
        // CL_EXCLUIDO starts as N because the save hook skips all its checks for S and the
        // registry's select leaves those records out.
        for (const char *n : {"CL_LOCATARIO", "CL_PROPIETARIO", "CL_FIADOR", "CL_INTERESSADO", "CL_COMPRADOR", "CL_EXCLUIDO",
                              "CL_ALUGUELGARANTIA", "CL_NEGATIVADOSPC"})
            definir(d, n, QStringLiteral("N"));
        definir(d, "CL_TIPOPESSOA", QStringLiteral("F"));
        definir(d, "CL_ENVIOCORR", QStringLiteral("R"));
        definir(d, "CL_TIPOPGTO", QStringLiteral("C"));
        definir(d, "CL_SEXO", QStringLiteral("M"));
        definir(d, "CL_CONTATIPO", QStringLiteral("C"));
        definir(d, "CL_DATACADASTRO", Relogio::Hoje());
    };
    cds_clientes.regras.aoIniciar = [](ds::DataSet &d) { definir(d, "CL_NACIONALIDADE", QStringLiteral("brasileira")); };
    cds_clientes.regras.antesDeGravar = [this](ds::DataSet &d) { clienteAntesDeGravar(*this, d); };
    for (const BuscaDuplicado &b : BuscasDigitando) {
        // The row is captured by value together with this, since the handler runs long after the
        // loop. Assigning onSetText replaces the field's own handling of typed text, which is why
        // the handler has to store the text itself.
        cds_clientes.field(QString::fromLatin1(b.campo)).onSetText = [this, b](ds::Field &f, const QString &digitado) {
            // The text is stored before the search, so the field already holds it when the
            // question appears.
            f.setAsString(digitado);
            // Searches only while a client is being created; changes to an existing one are
            // compared when the registry saves. No code is passed, so nothing is excluded from the
            // search.
            if (f.dataSet()->state() == ds::DataSetState::Insert && !digitado.isEmpty())
                outroClienteCom(SQLConnect(), b, digitado, {}, QStringLiteral("Deseja prosseguir assim mesmo?"));
        };
    }
    LigarCadeia(cds_clientes);
    LigarConsulta(cds_clientes, {"CL_BANCO", "bancos", "BN_CODIGO", "BN_DESCRICAO", "BANCOS"});
    // The sixth value names the column that receives the description. It is needed because the
    // plain BN_DESCRICAO belongs to the client's main bank, and the cheque's bank has to go into
    // BN_DESCRICAO_1.
    LigarConsulta(cds_clientes, {"CL_CHEQUEBANCO", "bancos", "BN_CODIGO", "BN_DESCRICAO", "BANCOS", "BN_DESCRICAO_1"});
    const struct
    {
        const char *cidade;
        // Null for the home city, whose name goes by the look-up's own column name, CI_NOME. The
        // other two cities need the suffixed columns.
        const char *nome;
        const char *cep;
    } cidades[] = {
        {"CL_CIDADERES", nullptr, "CL_CEPRES"},
        {"CL_CIDADECOM", "CI_NOME_1", "CL_CEPCOM"},
        {"CL_CIDADECORRESPONDENCIA", "CI_NOME_2", "CL_CEPCORRESPONDENCIA"},
    };
    // Each city fills the postal code of its own address, and CepDaCidade does so only while that
    // one is empty. The row is captured by value because the local array is gone by the time a
    // city is picked.
    for (const auto &c : cidades)
        LigarConsulta(cds_clientes, {c.cidade, "cidades", "CI_CODIGO", "CI_NOME", "CIDADES", c.nome},
                      [this, c](ds::DataSet &d) { CepDaCidade(d, c.cidade, c.cep); });
    LigarConsulta(cds_clientes, {"CL_CORRETOR", "corretor", "CO_CODIGO", "CO_NOME", "CORRETORES"});

    // Archived clients: changed fields are applied as the record is left.
    DeclararCamposCliente(cds_arqclientes);
    // The archive's select joins two cities and one bank, so there is no CI_NOME_2 or
    // BN_DESCRICAO_1 here. No keys, defaults or save hooks are set for this chain in this method.
    cds_arqclientes.declarar({
        {"CL_ATIVO", FieldType::String, 1, "Ativo"},
        {"CL_LOCATARIO", FieldType::String, 1, "Locatário"},
        {"CL_FIADOR", FieldType::String, 1, "Fiador"},
        {"CL_INTERESSADO", FieldType::String, 1, "Interessado"},
        {"CL_PROPIETARIO", FieldType::String, 1, "Proprietário"},
        {"CL_COMPRADOR", FieldType::String, 1, "Comprador"},
        {"CI_NOME", FieldType::String, 51, "Cidade", Juntado},
        {"CI_NOME_1", FieldType::String, 51, "Cidade Comercial", Juntado},
        {"CO_NOME", FieldType::String, 50, "Corretor", Juntado},
        {"BN_DESCRICAO", FieldType::String, 50, "Banco", Juntado},
    });
    LigarCadeia(cds_arqclientes);

    cds_clientesacessos.declarar({
        {"IA_DATA", FieldType::DateTime, 0, "Data"},
        {"IA_USUARIO", FieldType::Integer, 0, "Usuário"},
        {"IA_USUARIONOME", FieldType::String, 40, "Nome"},
        {"IA_CLIENTE", FieldType::Integer, 0, "Cliente"},
        {"CL_NOME", FieldType::String, 100, "Nome", Juntado},
    });

    cds_cliresp.declarar({
        {"CR_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"CR_CPF", FieldType::String, 11, "CPF", 0, nullptr, MascaraCpf},
        {"CR_CIDADE", FieldType::Integer, 0, "Cidade", 0, "0000"},
    });
    // The select compares CR_CLIENTE with this parameter. While it is null the comparison matches
    // no row, so a real client code is needed before guarantors can appear.
    ParametroVazio(cds_cliresp, "PCR_CLIENTE");
    cds_cliresp.regras.chave = ChaveNova{QStringLiteral("CR_CODIGO"), {}, ChaveNova::Inicio::Nenhum};
    // Ties a new row to the client that cds_clientes currently stands on, so that chain must be on
    // the right record when a row is added.
    cds_cliresp.regras.codigoDoPai = CodigoDoPai{QStringLiteral("CR_CLIENTE"), &cds_clientes, QStringLiteral("CL_CODIGO")};
    cds_cliresp.regras.padroes = [](ds::DataSet &d) { definir(d, "CR_ESTADOCIVIL", QStringLiteral("S")); };
    // The CPF is optional here and, unlike the client's own, can be missing without a notice. One
    // that is filled in must be valid.
    cds_cliresp.regras.antesDeGravar = [](ds::DataSet &d) {
        const QString cpf = texto(d, "CR_CPF");
        if (!cpf.isEmpty() && !ValidaCPF(cpf))
            recusar(QStringLiteral("Você informou um CPF inválido.\rPor favor, informe corretamente."));
    };
    LigarCadeia(cds_cliresp);
    LigarConsulta(cds_cliresp, {"CR_CIDADE", "cidades", "CI_CODIGO", "CI_NOME", "CIDADES"});

    // Group and client form the key together: one client can belong to several groups, and each
    // pairing is a row of its own.
    cds_clientesgrupos.declarar({
        {"CG_GRUPO", FieldType::Integer, 0, "Grupo", Chave | Obrigatorio, "000"},
        {"CG_CLIENTE", FieldType::Integer, 0, "Cliente", Chave | Obrigatorio, "00000"},
        {"GC_DESCRICAO", FieldType::String, 51, "Descrição", Juntado},
    });
    cds_clientesgrupos.regras.codigoDoPai = CodigoDoPai{QStringLiteral("CG_CLIENTE"), &cds_clientes, QStringLiteral("CL_CODIGO")};
    LigarCadeia(cds_clientesgrupos);

    // The months are text of 5 characters, exactly the "MM/YY" that inicioDoMes can read. The two
    // dates beside them are derived from that text when the method is saved.
    cds_cliformapag.declarar({
        {"CF_CLIENTE", FieldType::Integer, 0, "Cliente", Chave, "00000"},
        {"CF_CODIGO", FieldType::Integer, 0, "Código", Chave, "00"},
        {"CF_MESINI", FieldType::String, 5, "Mês Inicial"},
        {"CF_MESFIM", FieldType::String, 5, "Mês Final"},
        {"CF_DATAINI", FieldType::Date, 0, "Data Inicial"},
        {"CF_DATAFIM", FieldType::Date, 0, "Data Final"},
        {"CF_TIPO", FieldType::String, 1, "Tipo"},
    });
    // Ten characters is just enough: both Permanente and Temporária have ten letters. A longer
    // word would need a larger field.
    CampoCalculado(cds_cliformapag, "Programacao", FieldType::String, 10).setDisplayLabel(QStringLiteral("Programação"));
    cds_cliformapag.onCalcFields = [](ds::DataSet &d) {
        definir(d, "Programacao", PalavraProgramacao(texto(d, "CF_FIXO")));
    };
    ParametroVazio(cds_cliformapag, "PCF_CLIENTE");
    cds_cliformapag.regras.codigoDoPai = CodigoDoPai{QStringLiteral("CF_CLIENTE"), &cds_clientes, QStringLiteral("CL_CODIGO")};
    // CF_CODIGO is paired with CF_CLIENTE, the other half of the key, so the same method number
    // may occur under different clients.
    cds_cliformapag.regras.chave =
        ChaveNova{QStringLiteral("CF_CODIGO"), {QStringLiteral("CF_CLIENTE")}, ChaveNova::Inicio::NosPadroes, false};
    // A new method starts as temporary and covers the current month only. Such a range passes the
    // check on order because start and end are equal, but it is still refused if another temporary
    // method includes that month.
    cds_cliformapag.regras.padroes = [](ds::DataSet &d) {
        definir(d, "CF_FIXO", QStringLiteral("T"));
        definir(d, "CF_TIPO", QStringLiteral("P"));
        definir(d, "CF_MESINI", DataParaReferencia(Relogio::Hoje()));
        definir(d, "CF_MESFIM", DataParaReferencia(Relogio::Hoje()));
    };
    cds_cliformapag.regras.antesDeGravar = [this](ds::DataSet &d) { formaPagamentoAntesDeGravar(SQLConnect(), d); };
    // The method's accounts go in the same transaction as the method.
    cds_cliformapag.regras.antesDoRegistro = [this](const ds::Delta &delta) {
        // Runs for every kind of change, but only a deletion has accounts to remove; inserted and
        // edited methods pass through untouched.
        if (delta.kind != ds::UpdateKind::Delete)
            return;
        SqlQuery q(SQLConnect());
        q.setSql(QStringLiteral("delete from CLIFORMAPAGCONTA where CFC_CLIENTEFORMAPAG = :PCLIENTE\n and CFC_CODIGOFORMAPAG = :PCODIGO"));
        // The keys come from the old values of the change, because a deleted record has no current
        // ones to read.
        q.setParam(QStringLiteral("PCLIENTE"), delta.oldValue(QStringLiteral("CF_CLIENTE")));
        q.setParam(QStringLiteral("PCODIGO"), delta.oldValue(QStringLiteral("CF_CODIGO")));
        q.execSql();
    };
    cds_cliformapag.regras.depoisDeAplicar = [this](ds::UpdateKind tipo) {
        // The accounts were removed by direct SQL, which an open account list knows nothing about.
        // Refreshing makes the deleted rows disappear from it; a closed list needs nothing.
        if (tipo == ds::UpdateKind::Delete && cds_cliformapagconta.isActive())
            cds_cliformapagconta.refresh();
    };
    // Deleting the client's last method still reports what went wrong after it.
    cds_cliformapag.regras.ignorarErroAoEsvaziar = false;
    LigarCadeia(cds_cliformapag);

    cds_cliformapagconta.declarar({
        {"CFC_CLIENTEFORMAPAG", FieldType::Integer, 0, "Cliente", Chave},
        {"CFC_CODIGOFORMAPAG", FieldType::Integer, 0, "Programação", Chave},
        {"CFC_SEQUENCIAL", FieldType::Integer, 0, "Cód", Chave, "00"},
        {"CFC_BANCO", FieldType::Integer, 0, "Banco", 0, "000"},
        {"CFC_AGENCIA", FieldType::String, 10, "Agência"},
        {"CFC_CONTA", FieldType::String, 30, "Conta"},
        {"CFC_TITULAR", FieldType::String, 30, "Titular"},
        {"CFC_PERCENTUAL", FieldType::Currency, 0, "Percentual", 0, FormatoValor},
        {"BN_DESCRICAO", FieldType::String, 50, "Banco", Juntado},
    });
    CampoCalculado(cds_cliformapagconta, "TIPOCONTA", FieldType::String, 10).setDisplayLabel(QStringLiteral("Tipo Conta"));
    CampoCalculado(cds_cliformapagconta, "TIPOPAGAMENTO", FieldType::String, 10).setDisplayLabel(QStringLiteral("Tipo Pagamento"));
    cds_cliformapagconta.onCalcFields = [](ds::DataSet &d) {
        definir(d, "TIPOCONTA", PalavraTipoConta(texto(d, "CFC_TIPOCONTA")));
        definir(d, "TIPOPAGAMENTO", PalavraTipoPagamento(texto(d, "CFC_TIPOPAG")));
    };
    ParametroVazio(cds_cliformapagconta, "PCFC_CODIGOFORMAPAG");
    ParametroVazio(cds_cliformapagconta, "PCFC_CLIENTEFORMAPAG");
    // The sequence number counts within one client and one method. Its start is Nenhum because the
    // defaults hook below calls DefinirChave itself, at the moment when both of those columns are
    // filled.
    cds_cliformapagconta.regras.chave = ChaveNova{QStringLiteral("CFC_SEQUENCIAL"),
                                                  {QStringLiteral("CFC_CLIENTEFORMAPAG"), QStringLiteral("CFC_CODIGOFORMAPAG")},
                                                  ChaveNova::Inicio::Nenhum, false};
    // The order matters: client and method are copied from the current method first, then the key
    // is set within them, and only then can the number tell whether this is the first account.
    cds_cliformapagconta.regras.padroes = [this](ds::DataSet &d) {
        definir(d, "CFC_CLIENTEFORMAPAG", cds_cliformapag.field(QStringLiteral("CF_CLIENTE")).value());
        definir(d, "CFC_CODIGOFORMAPAG", cds_cliformapag.field(QStringLiteral("CF_CODIGO")).value());
        DefinirChave(cds_cliformapagconta);
        // The method's first account starts with the client's own bank account.
        if (d.field(QStringLiteral("CFC_SEQUENCIAL")).asInteger() == 1) {
            // Copies bank, branch, account and holder from the client record currently open.
            // Accounts with a number above 1 start without these, as they are meant to be
            // different from the first.
            for (const auto &[cliente, conta] : {std::pair{"CL_BANCO", "CFC_BANCO"}, std::pair{"CL_AGENCIA", "CFC_AGENCIA"},
                                                 std::pair{"CL_CONTA", "CFC_CONTA"}, std::pair{"CL_TITULARCONTA", "CFC_TITULAR"}})
                definir(d, conta, cds_clientes.field(QString::fromLatin1(cliente)).value());
            // The bank's description comes from a join, so a new row doesn't have it until the
            // list is read again. It is fetched here for display, and becomes null when the client
            // has no bank or the code isn't found.
            SqlQuery q(SQLConnect());
            q.setSql(QStringLiteral("select BN_DESCRICAO from BANCOS where BN_CODIGO = :PBANCO"));
            q.setParam(QStringLiteral("PBANCO"), d.field(QStringLiteral("CFC_BANCO")).value());
            q.open();
            definir(d, "BN_DESCRICAO", q.eof() ? QVariant() : q.value(0));
        }
        // With B as the starting type, bank, branch and account must be filled in before saving
        // unless the user chooses another type. This applies to the later accounts as well, which
        // begin with those fields empty.
        definir(d, "CFC_TIPOPAG", QStringLiteral("B"));
        definir(d, "CFC_TIPOCONTA", QStringLiteral("C"));
    };
    // Passes the chain of methods along, so the percentage rule reads the type from the method
    // selected at the moment of saving.
    cds_cliformapagconta.regras.antesDeGravar = [this](ds::DataSet &d) { contaAntesDeGravar(cds_cliformapag, d); };
    LigarCadeia(cds_cliformapagconta);
    LigarConsulta(cds_cliformapagconta, {"CFC_BANCO", "bancos", "BN_CODIGO", "BN_DESCRICAO", "BANCOS"});
}
