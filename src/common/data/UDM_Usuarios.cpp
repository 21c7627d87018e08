// Rules of the users, log, protocol, quality, type and inspection-template
// chains: keys and new-record defaults, the broker-user refusal, the password
// hash, and the log's and protocols' display texts.
#include "common/data/UDM_Usuarios.h"

#include "common/library/Instalacao.h"
#include "common/library/Senhas.h"
#include "common/data/UDM.h"
#include "platform/core/Relogio.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/data/SqlQuery.h"
#include "platform/log/Diagnostico.h"
#include "platform/ui/Dialogos.h"

#include <stdexcept>
#include <tuple>

using ds::DataSet;
using ds::FieldType;

namespace {

// Flags are one-character text. The comparison in verificarCorretor is exact, so a lower-case "s"
// or a blank does not count as yes.
const QString Sim = QStringLiteral("S");
const QString Nao = QStringLiteral("N");

// The flags a new user starts with; every other right stays empty.
constexpr const char *DireitosIniciais[] = {
    "US_OPLANCLOCATARIOSCRED", "US_OPLANCLOCATARIOSDEB", "US_OPLANCPROGRAMADOSCRED", "US_OPLANCPROGRAMADOSDEB",
    "US_OPLANCPROPRIETARIOSCRED", "US_OPLANCPROPRIETARIOSDEB", "US_SITEEXPORTACAO",
};

void definir(DataSet &d, const char *campo, const QVariant &valor)
{
    d.field(QString::fromLatin1(campo)).setValue(valor);
}

// The key of a table with no other rule: max + 1 when begun (nothing while
// the registries open blank), and read again before posting when asked.
ChaveNova chaveSimples(const char *campo, bool antesDeGravar)
{
    // Members not set here, such as inicio and emBranco, keep ChaveNova's own defaults. A chain
    // that needs other values changes them on its regras.chave after assigning this result.
    ChaveNova chave{QString::fromLatin1(campo)};
    chave.antesDeGravar = antesDeGravar;
    return chave;
}

// Runs as the padroes rule of cds_usuarios. Seven rights start as "S" and two flags as "N".
// Starting US_USUARIOECORRETOR at "N" is what lets a new user be saved without naming a broker,
// since verificarCorretor only objects when that flag is "S".
void novoUsuario(DataSet &d)
{
    for (const char *campo : DireitosIniciais)
        definir(d, campo, Sim);
    definir(d, "US_USUARIOECORRETOR", Nao);
    definir(d, "US_GERENTE_AGENCIA", Nao);
}

// Called before a user is posted; the exception stops the save. A user marked as broker must name
// the matching CORRETOR row, while a user not marked may still carry a broker code, which is left
// as it is.
void verificarCorretor(DataSet &d)
{
    ds::Field &corretor = d.field(QStringLiteral("US_CORRETOR"));
    if (d.field(QStringLiteral("US_USUARIOECORRETOR")).asString() == Sim && corretor.asString().trimmed().isEmpty()) {
        // The focus moves before the throw, so the user is already on the field to fill when the
        // message appears.
        corretor.focusControl();
        throw std::runtime_error("Se o usuário é corretor Você deverá informar o corretor correspondente.");
    }
}

// The login finds a user by this name: two rows with one name would log in
// as whichever comes first.
void verificarNomeUnico(const QSqlDatabase &db, DataSet &d)
{
    // Counts the other users with the typed name. Leaving out the row's own US_CODIGO lets an
    // existing user be saved again under an unchanged name. The check relies on US_CODIGO being
    // filled by then: in SQL a comparison with null is never true, so a null code would make the
    // count 0 whatever the name.
    ds::Field &nome = d.field(QStringLiteral("US_USUARIO"));
    SqlQuery q(db);
    q.setSql(QStringLiteral("select count(*) from USUARIO where US_USUARIO = :NOME and US_CODIGO <> :CODIGO"));
    q.setParam(QStringLiteral("NOME"), nome.value());
    q.setParam(QStringLiteral("CODIGO"), d.field(QStringLiteral("US_CODIGO")).value());
    q.open();
    // A count(*) without grouping returns one row even when nothing matches, so the value can be
    // read without testing for an empty result.
    if (q.value(0).toInt() == 0)
        return;
    nome.focusControl();
    throw std::runtime_error(
        (QStringLiteral("Já existe um usuário com o nome \"") + nome.asString() + QStringLiteral("\". Informe outro nome de usuário."))
            .toStdString());
}

// The typed password is never kept: only its salted hash, and an empty text
// clears it.
void senhaDigitada(ds::Field &campo, const QString &texto)
{
    // Installed as onSetText of US_SENHA, so it receives the text as typed. An empty text stores
    // null rather than the hash of an empty string, which keeps "no password" distinguishable from
    // a real one. The hash has to fit the 128 characters declared for the field.
    campo.setValue(texto.isEmpty() ? QVariant() : QVariant(GerarHashSenha(texto)));
}

} // namespace

// Returns the message to show when the group does not exist, and an empty string when there is
// nothing to object to. Callers therefore test the result with isEmpty() and can show it
// unchanged.
QString GrupoProtocoloInexistente(const QSqlDatabase &db, const QVariant &grupo)
{
    // The group is optional in a protocol: null or only spaces passes without a query.
    if (grupo.isNull() || grupo.toString().trimmed().isEmpty())
        return {};
    SqlQuery q(db);
    q.setSql(QStringLiteral("select count(*) from GRUPPROT where GP_CODIGO = :PGRUPO"));
    q.setParam(QStringLiteral("PGRUPO"), grupo);
    q.open();
    if (q.value(0).toInt() > 0)
        return {};
    return QStringLiteral("O grupo %1 não existe. Escolha um grupo da lista (\"...\") ou deixe o campo em branco.").arg(grupo.toString());
}

// Turns the one-letter event of a log row into the word shown for it. The table is built once, on
// the first call. A letter outside I, A and E gives an empty text instead of an error. The longest
// word, "Alteração", has 9 characters and so fits the 10 of the EVENTODESCR field that receives
// it.
QString DescricaoEvento(const QString &evento)
{
    static const QHash<QString, QString> descricoes = {
        {QStringLiteral("I"), QStringLiteral("Inclusão")},
        {QStringLiteral("A"), QStringLiteral("Alteração")},
        {QStringLiteral("E"), QStringLiteral("Exclusão")},
    };
    return descricoes.value(evento);
}

// Gives each chain its owner, its name, the table it writes to and the select it reads with;
// fields and rules come later, in TDM::ligarUsuarios. The joins are left outer joins, so a user
// without a broker, or a protocol without a registered sender, recipient or user, still appears.
// The selects of cds_SGQNaoConformidades_Acao and cds_vistoriamoditem take a parameter and list
// only the rows of one parent.
CadeiasUsuarios::CadeiasUsuarios(QObject *dono)
    : cds_usuarios(dono, QStringLiteral("cds_usuarios"), QStringLiteral("USUARIO"),
                   QStringLiteral("select US.*, CO.CO_CODIGO, CO.CO_NOME, CO.CO_CODAGENCIA from USUARIO US "
                                  "left outer join CORRETOR CO on CO.CO_CODIGO = US.US_CORRETOR"))
    , cds_log(dono, QStringLiteral("cds_log"), QStringLiteral("LOG"), QStringLiteral("select * from LOG"))
    , cds_protocolos(dono, QStringLiteral("cds_protocolos"), QStringLiteral("PROTOCOLOS"),
                     QStringLiteral("SELECT PR.*, cl.cl_nome, cl2.cl_nome, us.us_usuario FROM PROTOCOLOS PR "
                                    "left outer join clientes cl on cl.cl_codigo = pr.pr_destinatario "
                                    "left outer join clientes cl2 on cl2.cl_codigo = pr.pr_remetente "
                                    "left outer join usuario us on us.us_codigo = pr.pr_usuario"))
    , cds_SGQAtas(dono, QStringLiteral("cds_SGQAtas"), QStringLiteral("SGQ_ATAREUNIAO"), QStringLiteral("select * from SGQ_ATAREUNIAO"))
    , cds_SGQNaoConformidades(dono, QStringLiteral("cds_SGQNaoConformidades"), QStringLiteral("SGQ_NAOCONFORMIDADE"),
                              QStringLiteral("select * from SGQ_NAOCONFORMIDADE SN"))
    , cds_SGQNaoConformidades_Acao(dono, QStringLiteral("cds_SGQNaoConformidades_Acao"), QStringLiteral("SGQ_NAOCONFORMIDADE_ACAO"),
                                   QStringLiteral("select * from SGQ_NAOCONFORMIDADE_ACAO where SNA_CODIGONC = :PSNA_CODIGONC"))
    , cds_TipoImoveis(dono, QStringLiteral("cds_TipoImoveis"), QStringLiteral("TIPOIMOVEL"), QStringLiteral("select * from TIPOIMOVEL"))
    , cds_subtipo(dono, QStringLiteral("cds_subtipo"), QStringLiteral("SUBTIPO"), QStringLiteral("select * from SUBTIPO"))
    , cds_tipocontato(dono, QStringLiteral("cds_tipocontato"), QStringLiteral("TIPOCONTATO"), QStringLiteral("select * from TIPOCONTATO"))
    , cds_veiculos(dono, QStringLiteral("cds_veiculos"), QStringLiteral("VEICULO"), QStringLiteral("select * from VEICULO"))
    , cds_vistoriamod(dono, QStringLiteral("cds_vistoriamod"), QStringLiteral("VISTORIAMOD"), QStringLiteral("select * from VISTORIAMOD"))
    , cds_vistoriamoditem(dono, QStringLiteral("cds_vistoriamoditem"), QStringLiteral("VISTORIAMODITEM"),
                          QStringLiteral("select * from VISTORIAMODITEM where VT_MODELO = :PVT_MODELO order by VT_MODELO, VT_ITEM"))
{
    // The protocol groups: a chain of the module that no screen but their
    // registry names.
    new Cadeia(dono, QStringLiteral("cds_grupprot"), QStringLiteral("GRUPPROT"), QStringLiteral("SELECT * from GRUPPROT"));
}

// Prepares each chain in the same order: declare the fields, set the rules, then call LigarCadeia.
// Handlers that replace or wrap those of the chain are assigned after that call, because they
// capture whatever the chain holds at that moment. Many lambdas keep `this` or a chain by
// reference, so the module has to outlive any use of them.
void TDM::ligarUsuarios()
{
    using D = DefCampo;
    // These six chains fetch their rows in packets of 30 instead of all at once; the other chains
    // keep the packet size they already have.
    for (Cadeia *c : {&cds_usuarios, &cds_protocolos, &cds_TipoImoveis, &cds_subtipo, &cds_tipocontato, &cds_veiculos})
        c->setPacketRecords(30);
    // Edit masks: 9 is an optional digit, 0 a required one, the 1 keeps the separators in the text
    // and _ marks an empty position. A date thus needs all four digits of the year, and an hour
    // may have a single digit, as in 9:30.
    const char *Data = "!99/99/0000;1;_";
    const char *Hora = "!90:00;1;_";

    cds_usuarios.declarar({
        {"US_CODIGO", FieldType::Integer, 0, nullptr, D::Chave, "0000"},
        {"US_USUARIO", FieldType::String, 10, "Nome Usuário", D::Obrigatorio},
        {"US_SENHA", FieldType::String, 128},
        {"US_USUARIOECORRETOR", FieldType::String, 1},
        {"US_CORRETOR", FieldType::Integer, 0, nullptr, 0, "0000"},
        {"US_GERENTE_AGENCIA", FieldType::String, 1},
    });
    ds::Field &senha = cds_usuarios.field(QStringLiteral("US_SENHA"));
    // The three settings make the password write-only on screen: the column is hidden, typed text
    // goes through senhaDigitada, and reading the field as text gives an empty string, so the
    // stored hash is never displayed. Code that needs the hash has to read the value, not the
    // text.
    senha.setVisible(false);
    senha.onSetText = senhaDigitada;
    senha.onGetText = [](ds::Field &, bool) { return QString(); };
    cds_usuarios.regras.chave = chaveSimples("US_CODIGO", true);
    // The key rule is reached through ->, so it must be assigned before this refinement.
    cds_usuarios.regras.chave->emBranco = false;
    cds_usuarios.regras.padroes = novoUsuario;
    // The broker check needs no query and comes first; if it throws, the name is not looked up.
    // The name check runs on the connection this chain itself uses.
    cds_usuarios.regras.antesDeGravar = [this](DataSet &d) {
        verificarCorretor(d);
        verificarNomeUnico(cds_usuarios.dst().database(), d);
    };
    LigarCadeia(cds_usuarios);
    LigarConsulta(cds_usuarios, {"US_CORRETOR", "corretor", "CO_CODIGO", "CO_NOME", "CORRETORES"});

    cds_log.declarar({
        {"ID", FieldType::Integer, 0, "Registro", D::Chave | D::Obrigatorio},
        {"TABELA", FieldType::String, 50, nullptr, D::Obrigatorio},
        {"EVENTO", FieldType::String, 1, nullptr, D::Obrigatorio},
        {"TERMINAL", FieldType::String, 40, "Estação", D::Obrigatorio},
        {"USUARIO", FieldType::String, 40, nullptr, D::Obrigatorio},
        {"EMPRESA", FieldType::Integer, 0, nullptr, D::Obrigatorio},
        {"TEXTO", FieldType::Memo},
        {"DATA_ALTERACAO", FieldType::DateTime, 0, nullptr, D::Obrigatorio},
    });
    CampoCalculado(cds_log, "EVENTODESCR", FieldType::String, 10).setDisplayLabel(QStringLiteral("Evento"));
    // EVENTODESCR is not a column of LOG: it is worked out from EVENTO for each row, so it cannot
    // be used in a SQL filter or order.
    cds_log.onCalcFields = [](DataSet &d) {
        d.field(QStringLiteral("EVENTODESCR")).setValue(DescricaoEvento(d.field(QStringLiteral("EVENTO")).asString()));
    };
    LigarCadeia(cds_log);

    cds_protocolos.declarar({
        {"PR_CODIGO", FieldType::Integer, 0, nullptr, D::Chave, "0000"},
        {"PR_NOMEREMETENTE", FieldType::String, 100},
        {"PR_NOMEDESTINATARIO", FieldType::String, 100},
    });
    // Mind the underscore: PR_NOMEREMETENTE is the stored name of up to 100 characters,
    // PR_NOME_REMETENTE the calculated one of 35. The same holds for the recipient's pair.
    CampoCalculado(cds_protocolos, "PR_NOME_REMETENTE", FieldType::String, 35);
    CampoCalculado(cds_protocolos, "PR_NOME_DESTINATARIO", FieldType::String, 35);
    cds_protocolos.onCalcFields = [](DataSet &d) {
        // Cut to the calculated fields' size.
        d.field(QStringLiteral("PR_NOME_REMETENTE")).setValue(d.field(QStringLiteral("PR_NOMEREMETENTE")).value());
        d.field(QStringLiteral("PR_NOME_DESTINATARIO")).setValue(d.field(QStringLiteral("PR_NOMEDESTINATARIO")).value());
    };
    // Updates and deletes find the row by PR_CODIGO alone. Comparing old values as well would
    // refuse a save whenever another workstation had changed the row meanwhile; with the key
    // alone, the later save of a column prevails.
    cds_protocolos.dsp().setUpdateMode(ds::Provider::UpdateMode::KeyOnly);
    LigarCadeia(cds_protocolos);
    // The registry applies the protocols' changes itself.
    cds_protocolos.afterPost = {};
    cds_protocolos.afterDelete = {};
    // A refused save keeps what was typed: the registry puts it back into
    // editing. A group deleted by another workstation since it was chosen
    // is told as the registry tells an unknown group.
    cds_protocolos.onReconcileError = [this, comum = cds_protocolos.onReconcileError](ds::ClientDataSet &d, const ds::UpdateError &e) {
        // `comum` is a copy of the handler taken before this assignment; calling
        // cds_protocolos.onReconcileError here instead would call this lambda again without end.
        // Failed deletions are left wholly to it, including the action it returns.
        if (e.delta.kind == ds::UpdateKind::Delete)
            return comum(d, e);
        // -530 is the foreign-key refusal, but PR_GRUPO need not be the key at fault. The group is
        // therefore looked up again: if it exists, is blank, or the error is another one, the text
        // stays empty and the common handler reports the failure.
        const QString grupo = e.erro.codigo() == -530 ? GrupoProtocoloInexistente(SQLConnect(), e.delta.newValue(QStringLiteral("PR_GRUPO")))
                                                      : QString();
        if (grupo.isEmpty()) {
            comum(d, e);
        } else {
            RegistrarRecusaBanco(QStringLiteral("Gravação em PROTOCOLOS"), e.erro);
            // The text is captured by value because the message may be shown after this handler
            // has returned and its locals are gone.
            RegistroTransacoes::QuandoLivre([grupo] {
                Dialogos::MessageBox(grupo, QStringLiteral("Gravar PROTOCOLO"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
            });
        }
        // Skip is returned on both paths, whatever `comum` answered, so the typed change stays
        // pending instead of being undone.
        return ds::ReconcileAction::Skip;
    };

    // The protocol groups' registry finds its chain by name on the module.
    Cadeia &cds_grupprot = *findChild<Cadeia *>(QStringLiteral("cds_grupprot"), Qt::FindDirectChildrenOnly);
    // The constructor keeps no member for this chain. The look-up above depends on it having been
    // created there as a direct child of this module, under exactly this name; renaming it in one
    // place alone would leave a null pointer to dereference.
    cds_grupprot.declarar({
        {"GP_CODIGO", FieldType::Integer, 0, "Código", D::Chave | D::Obrigatorio, "0000"},
        {"GP_DESCRICAO", FieldType::String, 51, "Descrição"},
    });
    cds_grupprot.regras.chave = ChaveNova{QStringLiteral("GP_CODIGO")};
    LigarCadeia(cds_grupprot);
    // A group that protocols name stays: the table's foreign key refuses its
    // deletion inside the delete's own transaction, and the refusal is told
    // with the group and how many protocols use it.
    cds_grupprot.onReconcileError = [this, comum = cds_grupprot.onReconcileError](ds::ClientDataSet &d, const ds::UpdateError &e) {
        // Only a foreign-key refusal of a deletion gets the special message; other errors and
        // other kinds of change go to the handler the chain had before.
        if (e.erro.codigo() != -530 || e.delta.kind != ds::UpdateKind::Delete)
            return comum(d, e);
        // A deleted row has no new values, so its code and description are read from the old ones.
        const QVariant grupo = e.delta.oldValue(QStringLiteral("GP_CODIGO"));
        SqlQuery q(SQLConnect());
        q.setSql(QStringLiteral("select count(*) from PROTOCOLOS where PR_GRUPO = :PGRUPO"));
        q.setParam(QStringLiteral("PGRUPO"), grupo);
        q.open();
        const int protocolos = q.value(0).toInt();
        // With no protocol using the group, the message below would be untrue, so the common
        // handler reports the error.
        if (protocolos == 0)
            return comum(d, e);
        // Group 7, "Contratos", used by 3 protocols gives: O grupo "0007 - Contratos" está em uso
        // em 3 protocolos e não pode ser excluído. The three texts are passed in a single arg
        // call, so a "%1" typed inside a description is not taken for a placeholder.
        const QString texto =
            QStringLiteral("O grupo \"%1 - %2\" está em uso em %3 e não pode ser excluído.")
                .arg(QStringLiteral("%1").arg(grupo.toInt(), 4, 10, QLatin1Char('0')),
                     e.delta.oldValue(QStringLiteral("GP_DESCRICAO")).toString().trimmed(),
                     protocolos == 1 ? QStringLiteral("1 protocolo") : QStringLiteral("%1 protocolos").arg(protocolos));
        RegistroTransacoes::QuandoLivre([texto] { Dialogos::ShowMessage(texto); });
        // Cancel undoes the pending deletion, so the group returns to the list; the protocols'
        // handler uses Skip instead because there the typed data must survive.
        return ds::ReconcileAction::Cancel;
    };
    // The group a refused deletion brings back is as it was: nothing to edit.
    cds_grupprot.afterDelete = [&cds_grupprot, aplicar = cds_grupprot.afterDelete](DataSet &d) {
        // The earlier handler may be empty, hence the test. It has to run first, because the state
        // examined next is the one it leaves behind.
        if (aplicar)
            aplicar(d);
        // Only an edit with no changes is cancelled, so anything already typed is kept.
        if (cds_grupprot.state() == ds::DataSetState::Edit && !cds_grupprot.modified())
            cds_grupprot.cancel();
    };

    cds_SGQAtas.declarar({
        {"SA_CODIGO", FieldType::Integer, 0, nullptr, D::Chave | D::Obrigatorio},
        {"SA_DATA", FieldType::Date, 0, nullptr, 0, nullptr, Data},
        {"SA_HORAINI", FieldType::Time, 0, nullptr, 0, nullptr, Hora},
        {"SA_HORAFIM", FieldType::Time, 0, nullptr, 0, nullptr, Hora},
        {"SA_CONVOCADOS", FieldType::String, 250},
        {"SA_PRESENTES", FieldType::String, 250},
        {"SA_PROXIMAREUNIAODATA", FieldType::Date, 0, nullptr, 0, nullptr, Data},
        {"SA_PROXIMAREUNIAOHORA", FieldType::Time, 0, nullptr, 0, nullptr, Hora},
        {"SA_ENTRADAS", FieldType::Memo},
        {"SA_SAIDAS", FieldType::Memo},
    });
    cds_SGQAtas.regras.padroes = [](DataSet &d) { definir(d, "SA_DATA", Relogio::Hoje()); };
    // Keys of minutes and actions are read again before posting, so two
    // workstations adding at once never draw the same one.
    cds_SGQAtas.regras.chave = chaveSimples("SA_CODIGO", true);
    cds_SGQAtas.regras.chave->emBranco = false;
    LigarCadeia(cds_SGQAtas);

    cds_SGQNaoConformidades.declarar({
        {"SN_CODIGO", FieldType::Integer, 0, "Código", D::Chave | D::Obrigatorio, "00000"},
        {"SN_DATA", FieldType::Date, 0, "Data", 0, nullptr, Data},
        {"SN_TIPO", FieldType::String, 1, "Tipo"},
        {"SN_USUARIO_NC", FieldType::String, 10, "Usuário"},
        {"SN_RESP_SETOR_NC", FieldType::String, 30, "Resposável"},
        {"SN_DESCRICAO_NC", FieldType::String, 250, "Descrição"},
        {"SN_DESCRICAO_CAUSA", FieldType::String, 250, "Causa"},
        {"SN_USUARIO_CAUSA", FieldType::String, 10, "Usuário Causa"},
        {"SN_RESPONSAVEL_CAUSA", FieldType::String, 30, "Resposável Causa"},
        {"SN_DESCRICAO_EFICACIA", FieldType::String, 250, "Eficácia"},
        {"SN_USUARIO_EFICACIA", FieldType::String, 10, "Usuário Eficácia"},
        {"SN_RESPONSAVEL_EFICACIA", FieldType::String, 30, "Resposável Eficácia"},
        {"SN_DATA_CAUSA", FieldType::Date, 0, "Data Causa", 0, nullptr, Data},
        {"SN_DATA_EFICACIA", FieldType::Date, 0, "Data Eficácia", 0, nullptr, Data},
        {"SN_EFEITO_EFICACIA_SIM", FieldType::String, 1, "Efeito Eficácia Sim"},
        {"SN_EFEITO_EFICACIA_NAO", FieldType::String, 1, "Efeito Eficácia Não"},
        {"SN_DISPOSICAO_NC", FieldType::String, 250, "Disposição"},
        {"SN_CONCLUIDO", FieldType::String, 1, "Concluído"},
    });
    cds_SGQNaoConformidades.regras.chave = chaveSimples("SN_CODIGO", true);
    // The two SN_EFEITO_EFICACIA flags are separate columns, so both can be "N" at once: a new
    // record starts with neither answer given. The user comes from the current login, and
    // SN_USUARIO_NC has the same 10 characters as US_USUARIO.
    cds_SGQNaoConformidades.regras.padroes = [](DataSet &d) {
        definir(d, "SN_TIPO", QStringLiteral("I"));
        definir(d, "SN_DATA", Relogio::Hoje());
        definir(d, "SN_USUARIO_NC", Instalacao::LoginUsuarioLogado());
        definir(d, "SN_EFEITO_EFICACIA_SIM", Nao);
        definir(d, "SN_EFEITO_EFICACIA_NAO", Nao);
        definir(d, "SN_CONCLUIDO", Nao);
    };
    LigarCadeia(cds_SGQNaoConformidades);

    cds_SGQNaoConformidades_Acao.declarar({
        {"SNA_CODIGO", FieldType::Integer, 0, "Código", D::Chave | D::Obrigatorio},
        {"SNA_CODIGONC", FieldType::Integer, 0, "Código NC", D::Obrigatorio},
        {"SNA_TIPO", FieldType::String, 1, "Tipo"},
        {"SNA_DESCRICAO", FieldType::String, 250, "Descrição"},
        {"SNA_USUARIO", FieldType::String, 10, "Responsável"},
        {"SNA_DATA", FieldType::Date, 0, "Data", 0, nullptr, Data},
        {"SNA_SITUACAO", FieldType::String, 30, "Situação"},
    });
    // SNA_CODIGONC is required but gets no value from these defaults, so it has to be filled
    // before the action is posted.
    cds_SGQNaoConformidades_Acao.regras.padroes = [](DataSet &d) {
        definir(d, "SNA_TIPO", QStringLiteral("P"));
        definir(d, "SNA_DATA", Relogio::Hoje());
        definir(d, "SNA_USUARIO", Instalacao::LoginUsuarioLogado());
    };
    cds_SGQNaoConformidades_Acao.regras.chave = chaveSimples("SNA_CODIGO", true);
    cds_SGQNaoConformidades_Acao.regras.chave->emBranco = false;
    // The select filters by this parameter, so the chain shows the actions of one nonconformity at
    // a time and must be reopened with another value to show those of the next.
    ParametroVazio(cds_SGQNaoConformidades_Acao, "PSNA_CODIGONC");
    LigarCadeia(cds_SGQNaoConformidades_Acao);

    cds_TipoImoveis.declarar({
        {"TI_CODIGO", FieldType::Integer, 0, "Tipo", D::Chave, "000"},
        {"TI_DESCRICAO", FieldType::String, 30, "Descrição"},
        {"TI_TIPO", FieldType::String, 2, "Tipo"},
    });
    cds_subtipo.declarar({
        {"ST_CODIGO", FieldType::Integer, 0, nullptr, D::Chave, "000"},
        {"ST_DESCRICAO", FieldType::String, 30, "Descrição"},
        {"ST_DESCRICAORESUMIDA", FieldType::String, 10, "Descrição Resumida"},
        {"ST_TIPO", FieldType::String, 2, "Tipo"},
    });
    // Property types and sub-types start as apartments, with their key.
    for (const auto &[cadeia, chave, tipo] : {std::tuple{&cds_TipoImoveis, "TI_CODIGO", "TI_TIPO"}, {&cds_subtipo, "ST_CODIGO", "ST_TIPO"}}) {
        // With false, the key is not read again before posting, unlike the keys of users or
        // vehicles. The lambda below copies only the pointer to the field name; it points to a
        // string literal, so it stays valid after the loop ends.
        cadeia->regras.chave = chaveSimples(chave, false);
        cadeia->regras.aoIniciar = [tipo](DataSet &d) { definir(d, tipo, QStringLiteral("AP")); };
        LigarCadeia(*cadeia);
    }

    cds_tipocontato.declarar({
        {"TC_CODIGO", FieldType::Integer, 0, nullptr, D::Chave, "00"},
        {"TC_DESCRICAO", FieldType::String, 30, "Descrição"},
    });
    cds_tipocontato.regras.chave = chaveSimples("TC_CODIGO", false);
    // The only chain in this method whose key is drawn at NosPadroes; the setting has to follow
    // the assignment of the rule above.
    cds_tipocontato.regras.chave->inicio = ChaveNova::Inicio::NosPadroes;
    cds_tipocontato.regras.chave->emBranco = false;
    LigarCadeia(cds_tipocontato);

    cds_veiculos.declarar({
        {"VI_CODIGO", FieldType::Integer, 0, nullptr, D::Chave, "00"},
        {"VI_NOME", FieldType::String, 100, "Nome"},
    });
    // The key is read again before posting. Its "00" format only pads the display: code 7 shows as
    // 07, and 123 shows in full.
    cds_veiculos.regras.chave = chaveSimples("VI_CODIGO", true);
    LigarCadeia(cds_veiculos);

    cds_vistoriamod.declarar({
        {"VM_CODIGO", FieldType::Integer, 0, "Código", D::Chave | D::Obrigatorio, "00"},
        {"VM_DESCRICAO", FieldType::String, 30, "Descrição"},
    });
    cds_vistoriamod.regras.chave = chaveSimples("VM_CODIGO", true);
    // The template screen adds items at once, to whichever template the
    // item list was last opened for.
    cds_vistoriamod.regras.aoIniciar = [this](DataSet &) {
        // A list that is already open is left alone: reopening it here would discard its current
        // position. A closed one opens with the parameter value it last received.
        if (!cds_vistoriamoditem.isActive())
            cds_vistoriamoditem.open();
    };
    LigarCadeia(cds_vistoriamod);

    // The key is the pair of template and item: templates 3 and 4 can each have an item 1. That is
    // why the key rule below names VT_MODELO beside VT_ITEM, and why the template must be set
    // before an item number is drawn. Inicio::Nenhum leaves the number undrawn when the item is
    // begun.
    cds_vistoriamoditem.declarar({
        {"VT_MODELO", FieldType::Integer, 0, "Modelo", D::Chave | D::Obrigatorio, "00"},
        {"VT_ITEM", FieldType::Integer, 0, "Item", D::Chave | D::Obrigatorio, "00"},
        {"VT_DESCRITEM", FieldType::String, 30, "Peça"},
        {"VT_DESCRICAO", FieldType::Memo, 0, "Situação"},
    });
    ParametroVazio(cds_vistoriamoditem, "PVT_MODELO");
    // A number another workstation took meanwhile gives the next one.
    cds_vistoriamoditem.regras.chave = ChaveNova{QStringLiteral("VT_ITEM"), {QStringLiteral("VT_MODELO")}, ChaveNova::Inicio::Nenhum, false};
    LigarCadeia(cds_vistoriamoditem);
}
