// Rules of the reservation, visit, proposal, participant and news chains:
// keys and defaults with the logged user, the availability of a typed
// property, the interest it locks, the reservation queue, the warnings about
// other active rows, the participants' history and the news numbering.
#include "common/data/UDM_Reservas.h"

#include "common/data/FilaReservas.h"
#include "common/data/UDM.h"
#include "common/data/UDM_Interessados.h"
#include "common/data/UDMSearch.h"
#include "common/library/Instalacao.h"
#include "platform/data/ErroBanco.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QScopeGuard>

#include <stdexcept>

using ds::DataSet;
using ds::FieldType;

// Connects the reservation, visit, proposal, participant and news chains to their queries, fields
// and rules. ligarReservas sets up the first three and ends by calling ligarParticipantesNovidades
// for the two that hang on the current property in cds_imoveis. Typing a property takes one path
// for reservations and visits: look up the code, fetch its owner, check that it is on offer, then
// fix the interest. Saving a reservation goes further than saving a visit: the period check, the
// queue and the property's status follow from its per-record and after-apply rules. Helpers shared
// by the two tell them apart by column prefix.
const PalavraCodigo StatusReserva[3] = {{"A", "ATIVA"}, {"B", "BAIXADA"}, {"L", "LIQUIDADA"}};
const PalavraCodigo InteresseReserva[2] = {{"A", "ALUGAR"}, {"C", "COMPRAR"}};

// Fills the calculated STATUS and INTERESSE from the codes in the row. The prefix picks the
// columns, so "VS" reads VS_STATUS and VS_TIPOINTERESSE; the status list comes from the caller
// because the two kinds of row word their codes differently, while the interest words are common
// to both.
void PalavrasReservaVisita(DataSet &d, const char *prefixo, std::span<const PalavraCodigo> status)
{
    const QString p = QString::fromLatin1(prefixo);
    d.field(QStringLiteral("STATUS")).setValue(PalavraDoCodigo(status, d.field(p + QStringLiteral("_STATUS")).asString()));
    d.field(QStringLiteral("INTERESSE")).setValue(PalavraDoCodigo(InteresseReserva, d.field(p + QStringLiteral("_TIPOINTERESSE")).asString()));
}

namespace {

constexpr auto Chave = DefCampo::Chave;
constexpr auto Obrigatorio = DefCampo::Obrigatorio;
// Stored without the mask's characters: a phone has ten places, a mobile
// eleven.
const char *const MascaraFone = "!(99) c999-9999;0;_";
const char *const MascaraCelular = "!(99) c 9999-9999;0;_";

// Visits have a code "R" of their own and word "L" otherwise than StatusReserva, so the two lists
// cannot stand in for each other.
const PalavraCodigo StatusVisita[] = {{"A", "ATIVA"}, {"B", "BAIXADA"}, {"L", "LIQUIDAÇÃO"}, {"R", "RESERVA"}};

const QString NaoDisponivel =
    QStringLiteral("não foram encontrados IMÓVEIS com este código ou ele já está locado/vendido. Por favor, informe outro imóvel");

bool editando(const DataSet &d)
{
    return d.state() == ds::DataSetState::Edit || d.state() == ds::DataSetState::Insert;
}

QString texto(const DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString();
}

void definir(DataSet &d, const char *campo, const QVariant &valor)
{
    d.field(QString::fromLatin1(campo)).setValue(valor);
}

// What a reservation and a visit share, by their column prefix.
struct Agendamento
{
    const char *prefixo;        // "RE", "VS"
    const char *palavraTabela;  // the warning's word: "reserva", "visita"
    const char *plural;         // "reservas", "visitas"
    const char *titulo;
    const char *editada;        // the warning's first words for an edited row
};

const Agendamento Reserva{"RE", "reserva", "reservas", "ATENÇÃO (Reserva imóvel)", "Este imóvel possui"};
const Agendamento Visita{"VS", "visita", "visitas", "ATENÇÃO (Visita imóvel)", "Este Você possui"};

QString campoDe(const Agendamento &a, const char *sufixo)
{
    return QLatin1String(a.prefixo) + u'_' + QLatin1String(sufixo);
}

// The property, its address and its owner emptied after a refusal.
void limparImovel(DataSet &d, const Agendamento &a)
{
    // Called after the look-up and the owner query have already written these columns; without it
    // the refused property's address and owner would stay in the row.
    d.field(campoDe(a, "IMOVEL")).clear();
    for (const char *campo : {"IM_ENDERECO", "CL_CODIGO", "CL_NOME"})
        d.field(QString::fromLatin1(campo)).clear();
}

// Offered one way only, the interest is fixed and locked.
void fixarInteresse(DataSet &d, const Agendamento &a, const DataSet &imovel)
{
    ds::Field &interesse = d.field(campoDe(a, "TIPOINTERESSE"));
    // Unlocked first, as the property typed before may have left the field locked. A property
    // offered both ways, or neither, leaves it unlocked with the interest it had.
    interesse.setReadOnly(false);
    const QString venda = imovel.field(QStringLiteral("IM_OFERTA_VENDA")).asString();
    const QString locacao = imovel.field(QStringLiteral("IM_OFERTA_LOCACAO")).asString();
    // Sale only gives "C" and rent only gives "A", the codes of InteresseReserva. The value is
    // written before the lock is set.
    if (venda == QStringLiteral("S") && locacao == QStringLiteral("N")) {
        interesse.setValue(QStringLiteral("C"));
        interesse.setReadOnly(true);
    } else if (venda == QStringLiteral("N") && locacao == QStringLiteral("S")) {
        interesse.setValue(QStringLiteral("A"));
        interesse.setReadOnly(true);
    }
}

// The warning about the property's other active rows (the row itself never
// counts, wherever it comes in the table); the post goes on.
void avisarOutrosAtivos(const QSqlDatabase &db, DataSet &d, const Agendamento &a)
{
    SqlQuery q(db);
    // The cast requires d to be one of the chains, whose table name goes into the query. For a
    // visit the text becomes a select of VS_CODIGO from VISITAS by VS_IMOVEL and VS_STATUS.
    q.setSql(QStringLiteral("SELECT %1_CODIGO FROM %2 WHERE %1_IMOVEL = :PIMOVEL AND %1_STATUS = 'A' AND %1_CODIGO <> :PCODIGO")
                 .arg(QLatin1String(a.prefixo), static_cast<Cadeia &>(d).tabela()));
    q.setParam(QStringLiteral("PIMOVEL"), d.field(campoDe(a, "IMOVEL")).value());
    // A null code would match no row in this comparison and silence the warning. The shared
    // before-post step sees to the key before it calls antesDeGravar, and that order must stay.
    q.setParam(QStringLiteral("PCODIGO"), d.field(campoDe(a, "CODIGO")).value());
    q.open();
    if (q.eof())
        return;
    const bool nova = d.state() == ds::DataSetState::Insert;
    const QString inicio = nova ? QStringLiteral("Este imóvel possui") : QString::fromUtf8(a.editada);
    Dialogos::MessageBox(inicio + QStringLiteral(" uma %1 ativa para outro cliente!\rPorém, Você pode efetuar várias %2 para um imóvel.")
                                      .arg(QLatin1String(a.palavraTabela), QLatin1String(a.plural)),
                         QString::fromUtf8(a.titulo), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

// The logged user registers the row.
void definirUsuario(DataSet &d, const char *campo)
{
    // Without a code for the logged user the column becomes null rather than 0, which would point
    // to a user numbered 0. US_USUARIO is a joined column, filled so that the login shows before
    // the row is read again.
    const QString codigo = Instalacao::CampoUsuarioLogado(QStringLiteral("US_CODIGO"));
    definir(d, campo, codigo.isEmpty() ? QVariant() : QVariant(codigo.toInt()));
    definir(d, "US_USUARIO", Instalacao::LoginUsuarioLogado());
}

} // namespace

// A typed property must be available: its own row in the look-up module's
// list opened with the first 50 characters of its address (another property
// whose address contains them is no proof), whose offer fixes the interest.
bool ImovelDisponivel(ds::DataSet &d, const char *campoImovel, Cadeia &lista, const QStringList &parametros)
{
    // Needs IM_ENDERECO already filled by the code look-up, as the list is searched by that
    // address and the typed property is then located in the result by its code.
    const QVariant codigo = d.field(QString::fromLatin1(campoImovel)).value();
    const QString busca = d.field(QStringLiteral("IM_ENDERECO")).asString().left(50);
    // An open list is used again only when every parameter already holds this address; one that
    // differs forces a new query. The parameters all get the same text.
    bool reabrir = !lista.isActive();
    for (const QString &p : parametros)
        reabrir = reabrir || lista.param(p).toString() != busca;
    if (reabrir) {
        lista.close();
        for (const QString &p : parametros)
            lista.setParam(p, busca);
        lista.open();
    }
    // On success the list is left standing on the property found; fixarInteresse reads the offer
    // from that row, so a caller must not move or close the list in between.
    return lista.locate(QStringLiteral("IM_CODIGO"), codigo);
}

// True as soon as one active reservation exists for the property; those with status B or L do not
// count. A null property matches nothing and gives false.
bool ImovelReservado(const QSqlDatabase &db, const QVariant &imovel)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT RE_IMOVEL, RE_STATUS FROM RESERVAS WHERE RE_IMOVEL = :PIMOVEL AND RE_STATUS = 'A'"));
    q.setParam(QStringLiteral("PIMOVEL"), imovel);
    q.open();
    return !q.eof();
}

// In reservations and visits CL_CODIGO and CL_NOME are the property's owner, joined through
// IM_PROPIETARIO; the person who reserves or visits stands in the row's own RE_ or VS_ columns. In
// cds_imovelparticipantes the same names mean the participant.
CadeiasReservas::CadeiasReservas(QObject *dono)
    : cds_reservas(dono, QStringLiteral("cds_reservas"), QStringLiteral("RESERVAS"),
                   QStringLiteral("select RE.*, IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_OFERTA_VENDA, IM.IM_OFERTA_LOCACAO, CL.CL_CODIGO, "
                                  "CL.CL_NOME, US.US_USUARIO from RESERVAS RE "
                                  "left outer join IMOVEIS IM on IM.IM_CODIGO = RE.RE_IMOVEL "
                                  "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                  "left outer join USUARIO US on US.US_CODIGO = RE.RE_USUARIO"))
    , cds_visitas(dono, QStringLiteral("cds_visitas"), QStringLiteral("VISITAS"),
                  QStringLiteral("select VS.*, IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_OFERTA_VENDA, IM.IM_OFERTA_LOCACAO, "
                                 "IM.IM_VISITASACOMPANHADAS, CL.CL_CODIGO, CL.CL_NOME, US.US_USUARIO from VISITAS VS "
                                 "left outer join IMOVEIS IM on IM.IM_CODIGO = VS.VS_IMOVEL "
                                 "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                 "left outer join USUARIO US on US.US_CODIGO = VS.VS_USUARIO"))
    , cds_ImovelPropostas(dono, QStringLiteral("cds_ImovelPropostas"), QStringLiteral("IMOVELPROPOSTAS"),
                          QStringLiteral("select IR.*, IM.IM_CODIGO, IM.IM_ENDERECO, ITR.IN_CODIGO, ITR.IN_NOME, CO.CO_CODIGO, "
                                         "CO.CO_NOME from IMOVELPROPOSTAS IR "
                                         "left outer join IMOVEIS IM on IM.IM_CODIGO = IR.IR_IMOVEL "
                                         "left outer join INTERESSADOS ITR on ITR.IN_CODIGO = IR.IR_INTERESSADO "
                                         "left outer join CORRETOR CO on CO.CO_CODIGO = IR.IR_CORRETOR "
                                         "order by IR.IR_INTERESSADO, IR.IR_IMOVEL, IR.IR_DATAPROPOSTA"))
    , cds_imovelparticipantes(dono, QStringLiteral("cds_imovelparticipantes"), QStringLiteral("IMOVELPARTICIPANTES"),
                              QStringLiteral("select IP.*, CL.CL_NOME, CL.CL_CODIGO from IMOVELPARTICIPANTES IP "
                                             "left outer join CLIENTES CL on CL.CL_CODIGO = IP.IP_CLIENTE where IP.IP_IMOVEL = :PIP_IMOVEL"))
    , cds_imovelnovidades(dono, QStringLiteral("cds_imovelnovidades"), QStringLiteral("IMOVELNOVIDADES"),
                          QStringLiteral("select * from IMOVELNOVIDADES where IN_IMOVEL = :PIN_IMOVEL order by IN_SEQUENCIAL"))
{
}

void TDM::ligarReservas()
{
    // Shared by the property handlers of reservations and visits: writes the owner into the row
    // and returns IM_VISITASACOMPANHADAS, which only the visit uses. It reads the property code
    // from the row, so the look-up must have stored it.
    const auto dono = [this](DataSet &d, const char *campoImovel) {
        SqlQuery q(SQLConnect());
        q.setSql(QStringLiteral("SELECT IM.IM_CODIGO, IM.IM_VISITASACOMPANHADAS, CL.CL_CODIGO, CL.CL_NOME FROM IMOVEIS IM "
                                "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO WHERE IM.IM_CODIGO = :PIM_CODIGO"));
        q.setParam(QStringLiteral("PIM_CODIGO"), d.field(QString::fromLatin1(campoImovel)).value());
        q.open();
        definir(d, "CL_CODIGO", q.value(2));
        definir(d, "CL_NOME", q.value(3));
        return q.value(1).toString();
    };

    // Reservations.
    Cadeia &re = cds_reservas;
    re.declarar({
        {"RE_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"RE_IMOVEL", FieldType::Integer, 0, "Imóvel", Obrigatorio, "0000"},
        {"RE_NOME", FieldType::String, 51, "Nome", Obrigatorio},
        {"RE_DATARESERVA", FieldType::Date, 0, "Data Reserva", Obrigatorio},
        {"RE_DATAATE", FieldType::Date, 0, "Data Até", Obrigatorio},
        {"RE_PRIORIDADE", FieldType::Integer, 0, "Prioridade", Obrigatorio},
        {"RE_VALORPROPOSTO", FieldType::Currency, 0, "Valor Proposto", 0, FormatoValor},
        {"RE_CLIENTE", FieldType::Integer, 0, "Cliente"},
        {"RE_INTERESSADO", FieldType::Integer, 0, "Interessado"},
        {"RE_FONE", FieldType::String, 11, "Fone", 0, nullptr, MascaraFone},
        {"RE_CELULAR", FieldType::String, 11, "Celular", 0, nullptr, MascaraCelular},
    });
    re.field(QStringLiteral("RE_VALORPROPOSTO")).onGetText = ValorExibido;
    CampoCalculado(re, "STATUS", FieldType::String, 15);
    CampoCalculado(re, "INTERESSE", FieldType::String, 15);
    CampoCalculado(re, "Prioridade", FieldType::String, 5);
    re.onCalcFields = [](DataSet &d) {
        PalavrasReservaVisita(d, "RE", StatusReserva);
        // RE_PRIORIDADE is the stored place in the queue and Prioridade its text: 2 shows as "2",
        // while 0 or less shows as "-".
        const int prioridade = d.field(QStringLiteral("RE_PRIORIDADE")).asInteger();
        definir(d, "Prioridade", prioridade > 0 ? QString::number(prioridade) : QStringLiteral("-"));
    };
    re.regras.chave = ChaveNova{QStringLiteral("RE_CODIGO")};
    re.regras.padroes = [](DataSet &d) {
        definir(d, "RE_TIPOCLIENTE", QStringLiteral("S"));
        definir(d, "RE_STATUS", QStringLiteral("A"));
        // A property offered one way only may have locked the interest while an earlier row was
        // edited. The lock belongs to the field and not to the row, so it is lifted before the
        // default is written.
        d.field(QStringLiteral("RE_TIPOINTERESSE")).setReadOnly(false);
        definir(d, "RE_TIPOINTERESSE", QStringLiteral("A"));
        definir(d, "RE_GARANTIA", QStringLiteral("N"));
        definir(d, "RE_DATARESERVA", Relogio::Hoje());
        definir(d, "RE_DATAATE", Relogio::Hoje());
        definirUsuario(d, "RE_USUARIO");
    };
    re.regras.antesDeGravar = [this](DataSet &d) { avisarOutrosAtivos(SQLConnect(), d, Reserva); };
    // After the deletion the chain no longer stands on this row, so its property is kept here for
    // depoisDeAplicar below. LigarCadeia assigns no beforeDelete, so this handler lasts.
    re.beforeDelete = [this](DataSet &d) { CodigoImovelExcluido = d.field(QStringLiteral("RE_IMOVEL")).asInteger(); };
    // Each write holds the property first: a new or moved period is checked
    // again against what is stored now, and the queue read after the wait.
    re.regras.antesDoRegistro = [this](const ds::Delta &delta) { ConferirReservaAoGravar(cds_reservas.dst().database(), delta); };
    // The queue moves in the transaction of the row that moves it.
    re.regras.depoisDoRegistro = [this](const ds::Delta &delta) { AjustarFilaPrioridade(cds_reservas.dst().database(), delta); };
    // The property's status is worked out again once the change is saved.
    re.regras.depoisDeAplicar = [this](ds::UpdateKind tipo) {
        // The hook may be unset, and then no status is worked out. For a deletion the code kept by
        // beforeDelete is used; otherwise it is read from the row the chain stands on.
        if (AtualizarStatusImovel)
            AtualizarStatusImovel(tipo == ds::UpdateKind::Delete ? CodigoImovelExcluido
                                                                 : cds_reservas.field(QStringLiteral("RE_IMOVEL")).asInteger());
    };
    LigarCadeia(re);
    // The steps lean on each other: the look-up stores code and address, dono reads the code, the
    // availability check reads the address and leaves the list on the property, and the interest
    // comes from that row. The priority comes last, for a property that passed.
    re.field(QStringLiteral("RE_IMOVEL")).onSetText = [this, dono](ds::Field &f, const QString &digitado) {
        DataSet &d = *f.dataSet();
        ValidarCodigoDigitado(d, QStringLiteral("imoveis"), f.name(), QStringLiteral("IM_CODIGO"), QStringLiteral("IM_ENDERECO"), {},
                              digitado, QStringLiteral("IMOVEIS"));
        if (!editando(d) || f.isNull())
            return;
        dono(d, "RE_IMOVEL");
        Cadeia &lista = *DMSearch->cds_reservaimoveis;
        // Set before the check, so the list is closed on a refusal as well as on success; it
        // closes only after fixarInteresse has read from it.
        const auto fecha = qScopeGuard([&lista] { lista.close(); });
        if (!ImovelDisponivel(d, "RE_IMOVEL", lista, {QStringLiteral("PIM_ENDERECO"), QStringLiteral("PCL_NOME")})) {
            limparImovel(d, Reserva);
            throw std::runtime_error(NaoDisponivel.toStdString());
        }
        fixarInteresse(d, Reserva, lista);
        // A property with two active reservations gives 3, the place behind them. This is the
        // proposed place; the queue itself is adjusted when the row is saved.
        definir(d, "RE_PRIORIDADE", ProximaPrioridadeReserva(f.asInteger()));
    };
    re.field(QStringLiteral("RE_CLIENTE")).onSetText = [this](ds::Field &f, const QString &digitado) {
        CopiarDadosPessoa(SQLConnect(), *f.dataSet(), OrigemPessoa::Cliente, digitado, "RE_", "RE_CLIENTE");
    };
    re.field(QStringLiteral("RE_INTERESSADO")).onSetText = [this](ds::Field &f, const QString &digitado) {
        CopiarDadosPessoa(SQLConnect(), *f.dataSet(), OrigemPessoa::Interessado, digitado, "RE_", "RE_INTERESSADO");
    };

    // Visits.
    Cadeia &vs = cds_visitas;
    vs.declarar({
        {"VS_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"VS_IMOVEL", FieldType::Integer, 0, "Imóvel", Obrigatorio, "0000"},
        {"VS_NOME", FieldType::String, 51, "Nome", Obrigatorio},
        {"VS_HORAATE", FieldType::Time, 0, "Horário Previsto", 0, nullptr, "90:00;1;_"},
        {"VS_VALORPROPOSTO", FieldType::Currency, 0, "Valor Proposto", 0, FormatoValor},
        {"VS_CLIENTE", FieldType::Integer, 0, "Cliente"},
        {"VS_INTERESSADO", FieldType::Integer, 0, "Interessado"},
        {"VS_FONE", FieldType::String, 10, "Fone", 0, nullptr, MascaraFone},
        {"VS_CELULAR", FieldType::String, 11, "Celular", 0, nullptr, MascaraCelular},
    });
    vs.field(QStringLiteral("VS_VALORPROPOSTO")).onGetText = ValorExibido;
    CampoCalculado(vs, "STATUS", FieldType::String, 15);
    CampoCalculado(vs, "INTERESSE", FieldType::String, 15);
    vs.onCalcFields = [](DataSet &d) { PalavrasReservaVisita(d, "VS", StatusVisita); };
    vs.regras.chave = ChaveNova{QStringLiteral("VS_CODIGO")};
    // A visit begins with sale as its interest ("C"), a reservation with rent ("A"); a property
    // offered one way only replaces either when its code is typed.
    vs.regras.padroes = [](DataSet &d) {
        definir(d, "VS_TIPOCLIENTE", QStringLiteral("S"));
        definir(d, "VS_STATUS", QStringLiteral("A"));
        d.field(QStringLiteral("VS_TIPOINTERESSE")).setReadOnly(false);
        definir(d, "VS_TIPOINTERESSE", QStringLiteral("C"));
        definir(d, "VS_GARANTIA", QStringLiteral("N"));
        definir(d, "VS_CHAVESRETIRADAS", QStringLiteral("S"));
        definir(d, "VS_DATAVISITA", Relogio::Hoje());
        definir(d, "VS_DATAATE", Relogio::Hoje());
        definirUsuario(d, "VS_USUARIO");
    };
    vs.regras.antesDeGravar = [this](DataSet &d) { avisarOutrosAtivos(SQLConnect(), d, Visita); };
    LigarCadeia(vs);
    vs.field(QStringLiteral("VS_IMOVEL")).onSetText = [this, dono](ds::Field &f, const QString &digitado) {
        DataSet &d = *f.dataSet();
        ValidarCodigoDigitado(d, QStringLiteral("imoveis"), f.name(), QStringLiteral("IM_CODIGO"), QStringLiteral("IM_ENDERECO"), {},
                              digitado, QStringLiteral("IMOVEIS"));
        if (!editando(d) || f.isNull())
            return;
        // The call does two things: it fills the owner and tells whether visits must be
        // accompanied. The message only informs and comes before the availability check, so it can
        // also appear for a property refused just after.
        if (dono(d, "VS_IMOVEL") == QStringLiteral("S"))
            Dialogos::MessageBox(QStringLiteral("ATENÇÃO! Este imóvel permite visitas somente acompanhadas."),
                                 QStringLiteral("ATENÇÃO (Visitas ao imóvel)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        Cadeia &lista = *DMSearch->cds_ImoveisOferta;
        const auto fecha = qScopeGuard([&lista] { lista.close(); });
        if (!ImovelDisponivel(d, "VS_IMOVEL", lista,
                              {QStringLiteral("PIM_ENDERECO"), QStringLiteral("PCL_NOME"), QStringLiteral("PIM_CODIGO")})) {
            // The row is emptied before the message opens, so no refused property stands behind
            // the dialog. The abort then ends the typing; a reservation instead puts the same text
            // into an exception.
            limparImovel(d, Visita);
            Dialogos::MessageBox(NaoDisponivel, QString(), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
            Abort();
        }
        fixarInteresse(d, Visita, lista);
    };
    // A typed visitor code fills the name and the rest, as a reservation's does.
    vs.field(QStringLiteral("VS_CLIENTE")).onSetText = [this](ds::Field &f, const QString &digitado) {
        CopiarDadosPessoa(SQLConnect(), *f.dataSet(), OrigemPessoa::Cliente, digitado, "VS_", "VS_CLIENTE");
    };
    vs.field(QStringLiteral("VS_INTERESSADO")).onSetText = [this](ds::Field &f, const QString &digitado) {
        CopiarDadosPessoa(SQLConnect(), *f.dataSet(), OrigemPessoa::Interessado, digitado, "VS_", "VS_INTERESSADO");
    };

    // Proposals.
    Cadeia &ir = cds_ImovelPropostas;
    ir.declarar({
        {"IR_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"IR_IMOVEL", FieldType::Integer, 0, "Imóvel", Obrigatorio},
        {"IR_INTERESSADO", FieldType::Integer, 0, "Interessado", Obrigatorio},
        {"IR_CORRETOR", FieldType::Integer, 0, "Corretor"},
        {"IR_DATAPROPOSTA", FieldType::Date, 0, "Data", 0, nullptr, "!99/99/0000;1;_"},
        {"IR_VALIDADEPROPOSTADATA", FieldType::Date, 0, "Até Dia", 0, nullptr, "!99/99/0000;1;_"},
        {"IR_DATACONTRAPROPOSTA", FieldType::Date, 0, "Data", 0, nullptr, "!99/99/0000;1;_"},
        {"IR_VALIDADECONTRAPROPOSTADATA", FieldType::Date, 0, "Até Dia", 0, nullptr, "!99/99/0000;1;_"},
        {"IR_HORAPROPOSTA", FieldType::Time, 0, "Hora", 0, nullptr, "90:00;1;_"},
        {"IR_HORACONTRAPROPOSTA", FieldType::Time, 0, "Hora", 0, nullptr, "90:00;1;_"},
        {"IR_VALORPROPOSTA", FieldType::Currency, 0, "Valor", 0, FormatoValor},
        {"IR_VALORCONTRAPROPOSTA", FieldType::Currency, 0, "Valor", 0, FormatoValor},
    });
    for (const char *valor : {"IR_VALORPROPOSTA", "IR_VALORCONTRAPROPOSTA"})
        ir.field(QString::fromLatin1(valor)).onGetText = ValorExibido;
    // With AoIniciar the number is set in the shared after-insert step, when the defaults below
    // are already in the row.
    ir.regras.chave = ChaveNova{QStringLiteral("IR_CODIGO"), {}, ChaveNova::Inicio::AoIniciar, false};
    ir.regras.padroes = [](DataSet &d) {
        // The clock is read once so that date, time and limit belong to the same moment; two
        // readings around midnight could pair one day with the other's hour.
        const QDateTime agora = Relogio::Agora();
        definir(d, "IR_DATAPROPOSTA", agora.date());
        definir(d, "IR_HORAPROPOSTA", agora.time());
        // The five days are stored twice, as a count and as a date, and the two must agree: a
        // proposal of 28 March is valid until 2 April.
        definir(d, "IR_VALIDADEPROPOSTADIAS", 5);
        definir(d, "IR_VALIDADEPROPOSTADATA", agora.date().addDays(5));
    };
    LigarCadeia(ir);
    // Each look-up writes the code and also the joined name, so the row shows property, interested
    // person and broker before it is read again.
    LigarConsulta(ir, {"IR_IMOVEL", "imoveis", "IM_CODIGO", "IM_ENDERECO", "IMOVEIS"});
    LigarConsulta(ir, {"IR_INTERESSADO", "interessados", "IN_CODIGO", "IN_NOME", "INTERESSADOS"});
    LigarConsulta(ir, {"IR_CORRETOR", "corretor", "CO_CODIGO", "CO_NOME", "CORRETOR"});

    ligarParticipantesNovidades();
}

void TDM::ligarParticipantesNovidades()
{
    // Participants: every change is recorded in the property's owner-change
    // history and dates it, in the transaction of the row itself.
    Cadeia &ip = cds_imovelparticipantes;
    ip.declarar({
        {"IP_IMOVEL", FieldType::Integer, 0, "Imóvel", Chave},
        {"IP_CLIENTE", FieldType::Integer, 0, "Participante", Chave | Obrigatorio},
        {"IP_PERCENTUAL", FieldType::Currency, 0, "Percentual", 0, FormatoValor},
    });
    ParametroVazio(ip, "PIP_IMOVEL");
    // The property comes from the row cds_imoveis stands on, so that chain must be on the property
    // whose participants are being edited, both when a row begins and when antesDeGravar compares
    // the owner.
    ip.regras.codigoDoPai = CodigoDoPai{QStringLiteral("IP_IMOVEL"), &cds_imoveis, QStringLiteral("IM_CODIGO")};
    ip.regras.antesDeGravar = [this](DataSet &d) {
        // The owner is tested first, and only the first reason for refusing is told. Codes are
        // compared as text. A percentage of 0,00 or below is refused; 0,01 passes.
        const QString erroTexto = cds_imoveis.field(QStringLiteral("IM_PROPIETARIO")).asString() == texto(d, "IP_CLIENTE")
            ? QStringLiteral("Participante não pode ser o proprietário principal! Informe outro participante.")
            : d.field(QStringLiteral("IP_PERCENTUAL")).asCurrency() <= Currency()
            ? QStringLiteral("ATENÇÃO, percentual deve ser maior que zero.")
            : QString();
        if (erroTexto.isEmpty())
            return;
        Dialogos::MessageDlg(erroTexto, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        Abort();
    };
    ip.regras.depoisDoRegistro = [this](const ds::Delta &delta) {
        // A deleted row is described by its old values, so code and name are taken from there;
        // inserts and edits use the new ones.
        const bool excluido = delta.kind == ds::UpdateKind::Delete;
        const auto valor = [&delta, excluido](const char *nome) {
            return excluido ? delta.oldValue(QString::fromLatin1(nome)) : delta.newValue(QString::fromLatin1(nome));
        };
        const QVariant imovel = valor("IP_IMOVEL");
        const QSqlDatabase db = cds_imovelparticipantes.dst().database();
        try {
            SqlQuery h(db);
            // %1 is the same beginning for both columns: a removal fills IAP_PARTEXCLUIDOCODIGO
            // and IAP_PARTEXCLUIDONOME, and another change fills the IAP_PARTADICIONADO pair, so
            // an edited percentage is entered there too.
            h.setSql(QStringLiteral("insert into IMOVEISALTPROPRIETARIO(IAP_IMOVEL, IAP_DATA, IAP_USUARIO, %1CODIGO, %1NOME) "
                                    "values (:PIMOVEL, :PDATA, :PUSUARIO, :PCODIGO, :PNOME)")
                         .arg(excluido ? QStringLiteral("IAP_PARTEXCLUIDO") : QStringLiteral("IAP_PARTADICIONADO")));
            h.setParam(QStringLiteral("PIMOVEL"), imovel);
            h.setParam(QStringLiteral("PDATA"), Relogio::Hoje());
            h.setParam(QStringLiteral("PUSUARIO"), Instalacao::LoginUsuarioLogado());
            h.setParam(QStringLiteral("PCODIGO"), valor("IP_CLIENTE"));
            h.setParam(QStringLiteral("PNOME"), valor("CL_NOME"));
            h.execSql();
        } catch (const ErroBanco &) {
            // The history never stops the participant's change.
        }
        // This stands outside the try, so unlike the history entry its failure is not swallowed
        // and goes on to the caller. It uses the same connection as the participant's row.
        SqlQuery u(db);
        u.setSql(QStringLiteral("update IMOVEIS SET IM_PROPRIETARIOALTDATA = :PDATA where IM_CODIGO = :PIM_CODIGO"));
        u.setParam(QStringLiteral("PDATA"), Relogio::Hoje());
        u.setParam(QStringLiteral("PIM_CODIGO"), imovel);
        u.execSql();
    };
    LigarCadeia(ip);
    LigarConsulta(ip, {"IP_CLIENTE", "clientes", "CL_CODIGO", "CL_NOME", "CLIENTES"});

    // News of a property, numbered within it.
    Cadeia &nv = cds_imovelnovidades;
    nv.declarar({
        {"IN_IMOVEL", FieldType::Integer, 0, "Imóvel", Chave},
        {"IN_SEQUENCIAL", FieldType::Integer, 0, "Sequencial", Chave},
    });
    ParametroVazio(nv, "PIN_IMOVEL");
    nv.regras.codigoDoPai = CodigoDoPai{QStringLiteral("IN_IMOVEL"), &cds_imoveis, QStringLiteral("IM_CODIGO")};
    // In a property with news 1 to 4 the next gets 5, and another property starts at 1. The number
    // is read in the after-insert step, by when the new-record step has copied IN_IMOVEL from
    // cds_imoveis; without that code the group would match nothing.
    nv.regras.chave = ChaveNova{QStringLiteral("IN_SEQUENCIAL"), {QStringLiteral("IN_IMOVEL")}, ChaveNova::Inicio::AoIniciar, false};
    nv.regras.aoIniciar = [](DataSet &d) {
        definir(d, "IN_DATA", Relogio::Hoje());
        definir(d, "IN_FUNCIONARIO", Instalacao::LoginUsuarioLogado());
    };
    nv.regras.antesDeGravar = [](DataSet &d) {
        // Text of spaces alone counts as no description. The early return is the accepted case;
        // what follows refuses the post and leaves the row as typed.
        if (!texto(d, "IN_DESCRICAO").trimmed().isEmpty())
            return;
        Dialogos::MessageDlg(QStringLiteral("Por favor, informe o campo \"descrição da novidade\" antes de gravar este registro!"),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        Abort();
    };
    LigarCadeia(nv);
}
