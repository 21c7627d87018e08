// The property tables: defaults and key, the offer, status and publication
// states kept consistent on each save, the value and owner histories with
// the user's reason, the sign-number question, the look-ups that carry a
// district's city or a condominium's address, and what follows a save
// (the brokers' notice, the photos of a clone).
#include "common/data/SqlContratos.h"
#include "common/data/UDM.h"
#include "common/library/Instalacao.h"
#include "common/library/PalavrasCodigo.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/ui/Dialogos.h"

#include <QScopeGuard>

using ds::FieldType;

// Keeps properties and their service orders, videos and groups, and runs the rules around saving a
// property. Starting an edit stores the old owner and values in TDM members; the save then settles
// states, asks the user for reasons and confirmations, and collects history rows. Those rows are
// inserted when the changed record itself is written, and notices and photo copies follow once it
// is applied. A refusal at a question calls Abort, which stops the save before that point.
// NovoImovel and the ClonarFotos members carry requests from one step to a later one.
CadeiasImoveis::CadeiasImoveis(QObject *dono)
    : cds_imoveis(dono, QStringLiteral("cds_imoveis"), QStringLiteral("IMOVEIS"),
                  SqlListaImoveis() + QStringLiteral(" where (IM.IM_EXCLUIDO <> 'S')"))
    , cds_imoveisordemdeservico(dono, QStringLiteral("cds_imoveisordemdeservico"), QStringLiteral("IMOVEISORDEMSERVICO"),
                                QStringLiteral("select IO.* from IMOVEISORDEMSERVICO IO where IO.IO_IMOVEL = :PIO_IMOVEL "
                                               "order by IO.IO_DATA desc"))
    , cds_imoveisvideos(dono, QStringLiteral("cds_imoveisvideos"), QStringLiteral("IMOVEISVIDEOS"),
                        QStringLiteral("select IV.* from IMOVEISVIDEOS IV where IV.IV_IMOVEL = :PIV_IMOVEL"))
    , cds_imoveis_grupos(dono, QStringLiteral("cds_imoveis_grupos"), QStringLiteral("IMOVEISGRUPOS"),
                         QStringLiteral("select IG.*, IM.IM_CODIGO, IM.IM_ENDERECO, GI.GI_CODIGO, GI.GI_DESCRICAO from IMOVEISGRUPOS IG "
                                        "left outer join IMOVEIS IM on IM.IM_CODIGO = IG.IG_IMOVEL "
                                        "left outer join GRUPIMO GI on GI.GI_CODIGO = IG.IG_GRUPO"))
{
}

namespace {

constexpr auto Chave = DefCampo::Chave;
constexpr auto Obrigatorio = DefCampo::Obrigatorio;
constexpr auto Juntado = DefCampo::Juntado;
// The hyphen is shown but is not part of the value: IM_CEP holds 8 characters, as in the default
// 99999999.
const char *const MascaraCep = "99999-999;0;_";

const QString S = QStringLiteral("S");

// Trimmed so that padding around a stored code does not upset comparisons with one-letter values.
QString texto(const ds::DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString().trimmed();
}

void definir(ds::DataSet &d, const char *campo, const QVariant &valor)
{
    d.field(QString::fromLatin1(campo)).setValue(valor);
}

// Anything other than "S" counts as not set, an empty value as much as "N".
bool marcado(const ds::DataSet &d, const char *campo)
{
    return texto(d, campo) == S;
}

// The letters have a meaning per table: "I" is waiting for inclusion here but not offered in
// StatusImovel, and "E" is to be excluded here but in progress in SituacoesOrdem. A code must be
// looked up in the table of its own column.
constexpr PalavraCodigo SituacoesSite[] = {
    {"N", "NOVO"}, {"P", "PUBLICADO"}, {"E", "PARA EXCLUIR"}, {"A", "PARA ALTERAR"}, {"I", "PARA INCLUIR"},
};
constexpr PalavraCodigo StatusImovel[] = {
    {"D", "DISPONÍVEL"}, {"L", "LOCADO"}, {"R", "RESERVADO"}, {"I", "NÃO OFERTA"}, {"V", "VENDIDO"},
};
constexpr PalavraCodigo SituacoesOrdem[] = {
    {"A", "AGUARDANDO"}, {"E", "EM ANDAMENTO"}, {"C", "CANCELADA"}, {"F", "FINALIZADA"},
};

// Flags a new property starts with as "S"; a flag in neither this list nor the next gets no
// default from these loops.
constexpr const char *FlagsSim[] = {"IM_ATIVO", "IM_ACEITAFINANCIAMENTO", "IM_TAXASPROPRIETARIO"};
// An explicit "N" matters for filters. The property list asks for IM_EXCLUIDO <> 'S', and in SQL a
// null compared this way is not true, so a property saved without the flag would be missing from
// the list.
constexpr const char *FlagsNao[] = {
    "IM_EXCLUSIVIDADE",      "IM_OFERTA_VENDA",     "IM_OFERTA_LOCACAO",       "IM_PLACA_VENDE",         "IM_PLACA_ALUGA",
    "IM_GARAGEM",            "IM_GARAGEMTRANCADA",  "IM_EXCLUIDO",             "IM_SITENORMAL",          "IM_SITEDESTAQUE",
    "IM_VISITASACOMPANHADAS", "IM_NOVO",            "IM_ACEITAPERMUTA",        "IM_SITEMAPA",            "IM_SITEVALOR",
    "IM_SITESITUACAO",       "IM_SITEENDERECO",     "IM_AVISODESOCUPACAO",     "IM_PORTALWEBCASAS",      "IM_PORTALIMOVELWEB",
    "IM_PORTALCRECISP",      "IM_PORTALCRECISPSITUACAO", "IM_PORTALOLX",       "IM_PORTALVIVAREAL",      "IM_PORTALSUPERACHEI",
    "IM_PORTALTOPCASAS",     "IM_ALUGUELGARANTIA",  "IM_ALUGUELSEMIPTU",       "IM_ALUGUELSEMSEMSEGURO", "IM_ALUGUELSEMSEMCONDOMINIO",
};
// Columns that get the full money treatment from CamposDinheiro. IM_VALORAVALIACAOVENDA is left
// out and receives a typing handler alone in ligarImoveis.
constexpr const char *CamposValor[] = {
    "IM_COMISSAOLOCACAO", "IM_COMISSAOVENDA",  "IM_TAXA13",          "IM_TAXACONTR",      "IM_VALORAPROXCONDOMINIO",
    "IM_VALORAPROXIPTU",  "IM_VALORAPROXSEGURO", "IM_VALORESPLOCACAO", "IM_VALORESPVENDA",
};

// A property's new-record defaults; with CF_OUTROSRAMOS the agency serves
// another line of business and a property starts filled in for it.
void padroesImovel(ds::DataSet &d, bool outrosRamos)
{
    // Dozens of fields are set in a row, so the bound controls are held still meanwhile. The guard
    // switches them on again on each way out, the early return and an exception included.
    d.disableControls();
    const auto reabilita = qScopeGuard([&d] { d.enableControls(); });
    for (const char *c : FlagsSim)
        definir(d, c, S);
    for (const char *c : FlagsNao)
        definir(d, c, QStringLiteral("N"));
    // One-letter and two-letter codes: the property starts as an available "AP", which matches "D"
    // in StatusImovel.
    for (const auto &[campo, valor] : {std::pair{"IM_TIPO", "AP"}, std::pair{"IM_CHAVESCOM", "I"}, std::pair{"IM_STATUS", "D"},
                                       std::pair{"IM_FINALIDADE", "R"}, std::pair{"IM_ESTADO", "D"}, std::pair{"IM_IPTU_TITULAR", "P"}})
        definir(d, campo, QString::fromLatin1(valor));
    definir(d, "IM_TIPOIMOVEL", 1);
    definir(d, "IM_DATACADASTRO", Relogio::Hoje());
    // The defaults above hold for each agency; those below are added for the other line of
    // business alone.
    if (!outrosRamos)
        return;
    // Owner, district and CEP are required columns, so filling them here leaves the address as the
    // required one still to be typed. The codes make the property point at client 1 and district
    // 1.
    definir(d, "IM_PROPIETARIO", 1);
    definir(d, "IM_BAIRRO", 1);
    definir(d, "IM_CEP", QStringLiteral("99999999"));
    // Has to come after the loop over FlagsNao, which has just set this flag to "N". With it on,
    // the question about a property offered neither way does not come up.
    definir(d, "IM_OFERTA_LOCACAO", S);
}

// Offered neither way: asked, then not offered (and unlisted); offered
// again: available.
void ofertaEStatus(ds::DataSet &d)
{
    // One ticked offer is enough to skip the question. With both off, the question comes before
    // any change, so a refusal leaves status and listing as they were.
    if (!marcado(d, "IM_OFERTA_VENDA") && !marcado(d, "IM_OFERTA_LOCACAO")) {
        if (Dialogos::MessageBox(QStringLiteral("Este imóvel não esta disponível para venda nem para Locação.\r"
                                                "Para isso Você deve marcar os campos \"Oferta Venda\" e/ou \"Oferta Locação\".\r\r"
                                                "Deseja gravar assim mesmo?"),
                                 QStringLiteral("ATENÇÃO (Oferta imóvel)"), Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
            != Dialogos::Sim)
            Abort();
        // Only an available property turns into not offered; rented, reserved and sold ones keep
        // their status, since those say more than the missing offer.
        if (texto(d, "IM_STATUS") == QStringLiteral("D"))
            definir(d, "IM_STATUS", QStringLiteral("I"));
        // Taking it off the site sets the state to "E" whatever it was before, new included.
        // situacoesPublicacao runs next, finds the property unlisted and leaves that "E" alone.
        if (marcado(d, "IM_SITENORMAL")) {
            definir(d, "IM_SITENORMAL", QStringLiteral("N"));
            definir(d, "IM_SITESITUACAO", QStringLiteral("E"));
        }
    } else if (texto(d, "IM_STATUS") == QStringLiteral("I")) {
        // Undoes the change above once an offer is ticked again: "I" goes back to "D", and other
        // statuses stay.
        definir(d, "IM_STATUS", QStringLiteral("D"));
    }
}

// A published state follows the listing: to alter while listed, to exclude
// once unlisted or archived; new and to-include stay.
void situacoesPublicacao(ds::DataSet &d)
{
    // An archived property is unlisted whatever its site flag says. For the others anything but
    // "N" counts as listed, an empty flag too.
    const bool listado = texto(d, "IM_EXCLUIDO") != S && texto(d, "IM_SITENORMAL") != QStringLiteral("N");
    // Both states follow the same listing test, so the CRECISP one also depends on IM_SITENORMAL
    // and not on its own portal flag.
    for (const char *campo : {"IM_SITESITUACAO", "IM_PORTALCRECISPSITUACAO"}) {
        // The old state is read once, so one pass makes one step. Listed, "P" and "E" become "A";
        // unlisted, "P" and "A" become "E". A published property that is archived thus goes from
        // "P" to "E", and to "A" if it is restored still listed.
        const QString antes = texto(d, campo);
        if (listado && (antes == QStringLiteral("P") || antes == QStringLiteral("E")))
            definir(d, campo, QStringLiteral("A"));
        else if (!listado && (antes == QStringLiteral("P") || antes == QStringLiteral("A")))
            definir(d, campo, QStringLiteral("E"));
    }
}

// Another property, archived ones included, carrying one of this one's sign numbers.
void placasDuplicadas(const QSqlDatabase &db, ds::DataSet &d)
{
    // Gathers the sale and rental sign numbers that are filled in, so the list holds none, one or
    // two.
    QStringList numeros;
    for (const char *c : {"IM_PLACAVENDE_NUMERO", "IM_PLACAALUGA_NUMERO"})
        if (!texto(d, c).isEmpty())
            numeros << d.field(QString::fromLatin1(c)).asString();
    // Without numbers there is nothing to compare, and an empty list inside "in ()" would not be
    // valid SQL.
    if (numeros.isEmpty())
        return;
    QStringList marcas;
    // One marker per number keeps the typed text out of the SQL: two numbers give ":PPLACA0,
    // :PPLACA1".
    for (qsizetype i = 0; i < numeros.size(); ++i)
        marcas << QStringLiteral(":PPLACA%1").arg(i);
    const QString lista = marcas.join(QStringLiteral(", "));
    SqlQuery q(db);
    // The same list is tested against both columns, so a number on this property's sale sign is
    // also found on another one's rental sign. The property's own row is left out, or each later
    // save would report itself.
    q.setSql(QStringLiteral("select IM_CODIGO from IMOVEIS where IM_CODIGO <> :PCODIGO and (IM_PLACAVENDE_NUMERO in (%1) "
                            "or IM_PLACAALUGA_NUMERO in (%1))")
                 .arg(lista));
    q.setParam(QStringLiteral("PCODIGO"), d.field(QStringLiteral("IM_CODIGO")).value());
    // Numbered in the same way as the markers above; the two loops must stay in step.
    for (qsizetype i = 0; i < numeros.size(); ++i)
        q.setParam(QStringLiteral("PPLACA%1").arg(i), numeros.at(i));
    q.open();
    if (q.eof())
        return;
    // The message names the first property found, even when several share the number. Any answer
    // but yes stops the save.
    if (Dialogos::MessageBox(QStringLiteral("Existe outro imóvel cadastrado com o mesmo número de placa.\r"
                                            "Por favor, verifique para não cadastrar em duplicidade.\r\rcódigo imóvel: ")
                                 + q.value(0).toString() + QStringLiteral("\rDeseja gravar assim mesmo?"),
                             QStringLiteral("ATENÇÃO (Cadastro Duplicado)"), Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        Abort();
}

// The reason for a changed value, asked until one is given; Cancel
// abandons the post.
QString motivoAlteracao(const QString &titulo)
{
    for (;;) {
        // Declared inside the loop, so each new prompt starts with an empty box.
        QString motivo;
        if (!Dialogos::InputQuery(titulo, QStringLiteral("Informe o motivo da Alteração"), motivo))
            Abort();
        // Trimming comes before the test, so a reason made of blanks is asked for again.
        motivo = motivo.trimmed();
        // The text is cut to its first 30 characters without telling the user.
        if (!motivo.isEmpty())
            return motivo.left(30);
    }
}

// Null and 0 compare as equal this way, so a value going from empty to 0 asks for no reason and
// leaves no history row.
Currency valorOuZero(const ds::DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).isNull() ? Currency() : d.field(QString::fromLatin1(campo)).asCurrency();
}

// Gives a property without an owner the code 0, so that gaining or losing one shows up as a change
// of number.
int codigoOuZero(const ds::DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).isNull() ? 0 : d.field(QString::fromLatin1(campo)).asInteger();
}

// The history rows of one save, written with the property's own row.
struct HistoricosImovel
{
    // One changed price: a save that alters both sale and rent adds two of these, each with its
    // own reason.
    struct Valor
    {
        QString tipo;  // "V" sale, "L" rent
        Currency antes;
        Currency depois;
        QString motivo;
    };
    QList<Valor> valores;
    // Code and name of the old and the new owner. The two must be filled in together, because
    // gravar tests donoDepois and then reads both.
    std::optional<std::pair<int, QString>> donoAntes, donoDepois;

    // Called at the start of each save. Without it, rows collected by a save the user gave up
    // would be written with the next one.
    void limpar()
    {
        valores.clear();
        donoAntes.reset();
        donoDepois.reset();
    }

    // Inserts what the save collected, using the connection it is given. The property's code is
    // passed in because the rows themselves do not hold it.
    void gravar(const QSqlDatabase &db, const QVariant &imovel) const
    {
        // Read once, so that all rows of one save bear the same user.
        const QString usuario = Instalacao::CampoUsuarioLogado(QStringLiteral("US_USUARIO"));
        for (const Valor &v : valores) {
            SqlQuery q(db);
            q.setSql(QStringLiteral("insert into IMOVEISALTVALOR(IA_IMOVEL, IA_DATA, IA_LOCVENDA, IA_VALORANT, IA_VALORNOVO, IA_USUARIO, "
                                    "IA_MOTIVO)\nVALUES (:PIMOVEL, :PDATA, :PTIPO, :PVALORANT, :PVALOR, :PUSUARIO, :PMOTIVO)"));
            q.setParam(QStringLiteral("PIMOVEL"), imovel);
            q.setParam(QStringLiteral("PDATA"), Relogio::Hoje());
            q.setParam(QStringLiteral("PTIPO"), v.tipo);
            // The Currency is wrapped in the QVariant as it is, not turned into a floating-point
            // number first.
            q.setParam(QStringLiteral("PVALORANT"), QVariant::fromValue(v.antes));
            q.setParam(QStringLiteral("PVALOR"), QVariant::fromValue(v.depois));
            q.setParam(QStringLiteral("PUSUARIO"), usuario);
            q.setParam(QStringLiteral("PMOTIVO"), v.motivo);
            q.execSql();
        }
        // No new owner means no owner row; the price rows above have been inserted by then.
        if (!donoDepois)
            return;
        SqlQuery q(db);
        q.setSql(QStringLiteral("insert into IMOVEISALTPROPRIETARIO(IAP_IMOVEL, IAP_DATA, IAP_USUARIO, IAP_PROPANTCODIGO, "
                                "IAP_PROPANTNOME, IAP_PROPATCODIGO, IAP_PROPATNOME)\nVALUES (:PIMOVEL, :PDATA, :PUSUARIO, "
                                ":PANTCODIGO, :PANTNOME, :PATCODIGO, :PATNOME)"));
        q.setParam(QStringLiteral("PIMOVEL"), imovel);
        q.setParam(QStringLiteral("PDATA"), Relogio::Hoje());
        q.setParam(QStringLiteral("PUSUARIO"), usuario);
        q.setParam(QStringLiteral("PANTCODIGO"), donoAntes->first);
        q.setParam(QStringLiteral("PANTNOME"), donoAntes->second);
        q.setParam(QStringLiteral("PATCODIGO"), donoDepois->first);
        q.setParam(QStringLiteral("PATNOME"), donoDepois->second);
        q.execSql();
    }
};

} // namespace

// Declares the columns of the four property datasets, then attaches rules and look-ups. The order
// of the save depends on the handlers set here: beforeEdit, antesDeGravar, antesDoRegistro and
// depoisDeAplicar pass state to one another through TDM members and one shared history object.
void TDM::ligarImoveis()
{
    // Columns flagged Juntado come from joins, yet they are written as well: the look-ups put the
    // new name or city there so the row shows it without being read again.
    cds_imoveis.declarar({
        {"COD", FieldType::Integer, 0, "Código", Juntado, "0000"},
        {"IM_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"IM_ENDERECO", FieldType::String, 100, "Endereço", Obrigatorio},
        {"IM_ENDERECOCOMPL", FieldType::String, 10, "Complemento"},
        {"IM_PROPIETARIO", FieldType::Integer, 0, "Proprietário", Obrigatorio, "00000"},
        {"IM_BAIRRO", FieldType::Integer, 0, "Bairro", Obrigatorio, "0000"},
        {"IM_CEP", FieldType::String, 8, "CEP", Obrigatorio, nullptr, MascaraCep},
        {"IM_DATACADASTRO", FieldType::Date, 0, "Data Cadastro", Obrigatorio, nullptr, "!99/99/0000;1;_"},
        {"IM_TIPO", FieldType::String, 2, "Tipo"},
        {"IM_SUBTIPO", FieldType::Integer, 0, "SubTipo", 0, "000"},
        {"IM_AGENCIADOR", FieldType::Integer, 0, "Agenciador"},
        {"IM_AGENCIA", FieldType::Integer, 0, "Agência"},
        {"IM_CONDOMINIO", FieldType::Integer, 0, "Condomínio"},
        {"IM_EMPREENDIMENTO", FieldType::Integer, 0, "Empreendimento"},
        {"IM_COMISSAOLOCACAO", FieldType::Currency, 0, "Comissão Locação"},
        {"IM_COMISSAOVENDA", FieldType::Currency, 0, "Comissão Venda"},
        {"IM_TAXA13", FieldType::Currency, 0, "Taxa 13º"},
        {"IM_TAXACONTR", FieldType::Currency, 0, "Taxa Contrato"},
        {"IM_VALORAPROXCONDOMINIO", FieldType::Currency, 0, "Valor Condomínio"},
        {"IM_VALORAPROXIPTU", FieldType::Currency, 0, "Valor IPTU"},
        {"IM_VALORAPROXSEGURO", FieldType::Currency, 0, "Valor Seguro"},
        {"IM_VALORAVALIACAOVENDA", FieldType::Currency, 0, "Valor Avaliação"},
        {"IM_VALORESPLOCACAO", FieldType::Currency, 0, "Valor Locação"},
        {"IM_VALORESPVENDA", FieldType::Currency, 0, "Valor Venda"},
        {"CL_CODIGO", FieldType::Integer, 0, "Código Proprietário", Juntado},
        {"CL_NOME", FieldType::String, 51, "Proprietário", Juntado},
        {"BA_CODIGO", FieldType::Integer, 0, "Código Bairro", Juntado},
        {"BA_NOME", FieldType::String, 50, "Bairro", Juntado},
        {"BA_CIDADE", FieldType::Integer, 0, "Cidade do Bairro", Juntado},
        {"CI_CODIGO", FieldType::Integer, 0, "Código Cidade", Juntado},
        {"CI_NOME", FieldType::String, 51, "Cidade", Juntado},
        {"CI_ESTADO", FieldType::String, 2, "Estado", Juntado},
        {"CO_CODIGO", FieldType::Integer, 0, "Código Corretor", Juntado},
        {"CO_NOME", FieldType::String, 50, "Agenciador", Juntado},
        {"VE_CODIGO", FieldType::Integer, 0, "Venda", Juntado},
        {"AC_CODIGO", FieldType::Integer, 0, "Código Agência", Juntado},
        {"AC_NOME", FieldType::String, 51, "Agência", Juntado},
        {"AC_SIGLA", FieldType::String, 2, "Sigla", Juntado},
        {"CD_CODIGO", FieldType::Integer, 0, "Código Condomínio", Juntado},
        {"CD_NOME", FieldType::String, 51, "Condomínio", Juntado},
        {"CD_ADMINISTRADORA", FieldType::Integer, 0, "Administradora", Juntado},
        {"AD_CODIGO", FieldType::Integer, 0, "Código Administradora", Juntado},
        {"AD_NOME", FieldType::String, 51, "Administradora", Juntado},
        {"EM_CODIGO", FieldType::Integer, 0, "Código Empreendimento", Juntado},
        {"EM_NOME", FieldType::String, 51, "Empreendimento", Juntado},
        {"ST_CODIGO", FieldType::Integer, 0, "Código SubTipo", Juntado},
        {"ST_DESCRICAORESUMIDA", FieldType::String, 30, "SubTipo", Juntado},
        {"IG_GRUPO", FieldType::Integer, 0, "Grupo", Juntado},
        {"MARCADO", FieldType::String, 1, nullptr, DefCampo::Local},
    });
    CampoCalculado(cds_imoveis, "STATUS", FieldType::String, 10);
    CampoCalculado(cds_imoveis, "SITE_SITUACAO", FieldType::String, 15);
    // Both words are worked out from the stored letter, so a status of "L" reads LOCADO; they
    // follow the code and are not to be set by hand.
    cds_imoveis.onCalcFields = [](ds::DataSet &d) {
        definir(d, "SITE_SITUACAO", PalavraDoCodigo(SituacoesSite, texto(d, "IM_SITESITUACAO")));
        definir(d, "STATUS", PalavraDoCodigo(StatusImovel, texto(d, "IM_STATUS")));
    };
    cds_imoveis.setPacketRecords(30);
    // An update finds its row by the key and the old values of the columns that changed. Two users
    // changing different columns do not block each other, while changes to the same column do
    // collide.
    cds_imoveis.dsp().setUpdateMode(ds::Provider::UpdateMode::WhereChanged);
    // Dates the program stamps itself (a participant's change stamps the
    // owner's on the row too): no user's typing to protect.
    cds_imoveis.afterOpen = [](ds::DataSet &d) {
        // With InUpdate as the sole flag the stamp is written but not compared. Otherwise a stamp
        // renewed by another save would make this one miss its row. Columns absent from the opened
        // select are skipped.
        for (const char *carimbo : {"IM_DATAATUALIZACAO", "IM_PROPRIETARIOALTDATA", "IM_VALORLOCACAOALTDATA", "IM_VALORVENDAALTDATA"})
            if (ds::Field *f = d.findField(QString::fromLatin1(carimbo)))
                f->setProviderFlags(ds::ProviderFlags(ds::ProviderFlag::InUpdate));
    };
    // The lambda is called on the spot, to turn the constant names into the list CamposDinheiro
    // takes.
    CamposDinheiro(cds_imoveis, [] {
        QStringList nomes;
        for (const char *c : CamposValor)
            nomes << QString::fromLatin1(c);
        return nomes;
    }());
    cds_imoveis.field(QStringLiteral("IM_VALORAVALIACAOVENDA")).onSetText = ValorDigitado;

    cds_imoveis.regras.chave = ChaveNova{QStringLiteral("IM_CODIGO")};
    // The settings may not be open, or may lack the column; either way the property gets the
    // ordinary defaults.
    cds_imoveis.regras.padroes = [this](ds::DataSet &d) {
        const ds::Field *outros = cds_configuracoes.isActive() ? cds_configuracoes.findField(QStringLiteral("CF_OUTROSRAMOS")) : nullptr;
        padroesImovel(d, outros && outros->asString() == S);
    };
    // Marks the row as new until it has been applied. depoisDeAplicar needs the mark for the
    // brokers' notice.
    cds_imoveis.regras.aoIniciar = [this](ds::DataSet &d) {
        definir(d, "IM_PONTOSFORTES", S);
        NovoImovel = S;
    };
    // Takes the picture that antesDeGravar compares with. It has to happen before editing starts,
    // and the owner's name is kept as well because a look-up will overwrite CL_NOME.
    cds_imoveis.beforeEdit = [this](ds::DataSet &d) {
        ProprietarioAnterior = codigoOuZero(d, "IM_PROPIETARIO");
        NomeProprietarioAnterior = d.field(QStringLiteral("CL_NOME")).asString();
        ValorVendaAnterior = valorOuZero(d, "IM_VALORESPVENDA");
        ValorLocacaoAnterior = valorOuZero(d, "IM_VALORESPLOCACAO");
    };
    // An abandoned new property must not leave the mark behind, or the next property saved would
    // be announced as new.
    cds_imoveis.afterCancel = [this](ds::DataSet &) { NovoImovel = QStringLiteral("N"); };

    // Shared by the two handlers below and kept alive by them after this function returns: one
    // fills it, the other writes it.
    auto historicos = std::make_shared<HistoricosImovel>();
    // States are settled first, then reasons are asked, and the sign numbers are checked last. An
    // Abort in any of these ends the save before a history row is written.
    cds_imoveis.regras.antesDeGravar = [this, historicos](ds::DataSet &d) {
        historicos->limpar();
        ofertaEStatus(d);
        situacoesPublicacao(d);
        definir(d, "IM_DATAATUALIZACAO", Relogio::Hoje());
        // A new property has no earlier values; the Anterior members would still hold those of the
        // property edited before.
        if (d.state() == ds::DataSetState::Edit) {
            const struct
            {
                const char *campo;
                const char *tipo;
                const char *titulo;
                const char *data;
                Currency antes;
            } valores[] = {
                {"IM_VALORESPVENDA", "V", "Alteração no valor de VENDA", "IM_VALORVENDAALTDATA", ValorVendaAnterior},
                {"IM_VALORESPLOCACAO", "L", "Alteração no valor de Locação", "IM_VALORLOCACAOALTDATA", ValorLocacaoAnterior},
            };
            for (const auto &v : valores) {
                // Going from 250000 to 240000 for sale, with the rent untouched, gives a single
                // "V" row and a new sale date; the rent pass ends at the comparison.
                const Currency agora = valorOuZero(d, v.campo);
                if (agora == v.antes)
                    continue;
                // The reason is asked while the row is being built, so cancelling the prompt adds
                // no row and leaves the date below unstamped.
                historicos->valores.append({QString::fromLatin1(v.tipo), v.antes, agora, motivoAlteracao(QString::fromUtf8(v.titulo))});
                definir(d, v.data, Relogio::Hoje());
            }
            // Owners are compared by code, so a client who was merely renamed does not count as a
            // change.
            const int dono = codigoOuZero(d, "IM_PROPIETARIO");
            if (dono != ProprietarioAnterior) {
                historicos->donoAntes = {ProprietarioAnterior, NomeProprietarioAnterior};
                // By now CL_NOME holds the name the look-up brought with the new owner, while the
                // old name comes from the copy made in beforeEdit.
                historicos->donoDepois = {dono, d.field(QStringLiteral("CL_NOME")).asString()};
                definir(d, "IM_PROPRIETARIOALTDATA", Relogio::Hoje());
            }
        }
        placasDuplicadas(SQLConnect(), d);
    };
    // Runs with the property's own record, so the history goes in beside the change it describes.
    // Inserted and deleted records write none.
    cds_imoveis.regras.antesDoRegistro = [this, historicos](const ds::Delta &delta) {
        if (delta.kind == ds::UpdateKind::Modify)
            historicos->gravar(SQLConnect(), delta.newValue(QStringLiteral("IM_CODIGO")));
    };
    // New and changed properties both come through here; after a deletion there is nobody to
    // notify and nothing to copy.
    cds_imoveis.regras.depoisDeAplicar = [this](ds::UpdateKind tipo) {
        if (tipo == ds::UpdateKind::Delete)
            return;
        const QString codigo = cds_imoveis.field(QStringLiteral("IM_CODIGO")).asString();
        // A closed settings dataset or a missing column reads as switched off.
        const auto ligado = [this](const char *campo) {
            const ds::Field *f = cds_configuracoes.isActive() ? cds_configuracoes.findField(QString::fromLatin1(campo)) : nullptr;
            return f && f->asString() == S;
        };
        // Both settings and the new mark are needed. The mark is dropped even when no notice
        // function is installed, so a later save of the same property is not announced.
        if (ligado("CF_ATIVARVELQUORASERVER") && ligado("CF_SERVEREMAILCORRETORES") && NovoImovel == S) {
            if (AvisarCorretoresNovoImovel)
                AvisarCorretoresNovoImovel(codigo);
            NovoImovel = QStringLiteral("N");
        }
        // The copy needs the request and both codes. With a server the folder is given as server,
        // colon and path, otherwise as the path alone.
        if (ClonarFotos == S && !ClonarFotosOrigem.trimmed().isEmpty() && !ClonarFotosDestino.trimmed().isEmpty()) {
            // Its result is not looked at: the codes are emptied whatever it did.
            fotos_Clonar(Servidor.isEmpty() ? CaminhoFotos : Servidor + u':' + CaminhoFotos, ClonarFotosOrigem.toInt(),
                         ClonarFotosDestino.toInt());
            // Emptied so that the next save, of this property or another, does not copy the same
            // photos again.
            ClonarFotos = QStringLiteral("N");
            ClonarFotosOrigem.clear();
            ClonarFotosDestino.clear();
        }
    };
    LigarCadeia(cds_imoveis);

    // Each entry names the property's column, the look-up, the key and name columns and the table.
    // The name columns have to be among those declared above.
    LigarConsulta(cds_imoveis, {"IM_AGENCIADOR", "corretor", "CO_CODIGO", "CO_NOME", "CORRETORES"});
    LigarConsulta(cds_imoveis, {"IM_AGENCIA", "agencia", "AC_CODIGO", "AC_NOME", "AGENCIA"});
    LigarConsulta(cds_imoveis, {"IM_EMPREENDIMENTO", "empreend", "EM_CODIGO", "EM_NOME", "EMPREENDIMENTOS"});
    // Here the clients are narrowed to owners that are not archived.
    LigarConsulta(cds_imoveis, {"IM_PROPIETARIO", "clientes", "CL_CODIGO", "CL_NOME", "CLIENTES", nullptr,
                                "CL_PROPIETARIO = 'S' AND CL_EXCLUIDO <> 'S'"});
    // A district brings its city along, so this look-up has a step of its own, with the controls
    // held still while several fields change.
    LigarConsulta(cds_imoveis, {"IM_BAIRRO", "bairros", "BA_CODIGO", "BA_NOME", "BAIRROS"}, [this](ds::DataSet &d) {
        d.disableControls();
        const auto reabilita = qScopeGuard([&d] { d.enableControls(); });
        CidadeDoBairro(d, "IM_BAIRRO", {"BA_CIDADE", "CI_CODIGO"}, "IM_CEP", true);
    });
    LigarConsulta(cds_imoveis, {"IM_CONDOMINIO", "condominios", "CD_CODIGO", "CD_NOME", "CONDOMINIOS"},
                  [this](ds::DataSet &d) { EnderecoDoCondominio(d); });
    // Subtypes are checked here and not through LigarConsulta because the valid codes depend on
    // the property's type as well as on the number typed.
    cds_imoveis.field(QStringLiteral("IM_SUBTIPO")).onSetText = [this](ds::Field &f, const QString &digitado) {
        ds::DataSet &d = *f.dataSet();
        CodigoInteiro(digitado);
        // An empty entry or 0 ends here, before any query and before any field is written.
        if (digitado.trimmed().isEmpty() || digitado.trimmed() == QStringLiteral("0"))
            return;
        // A subtype belongs to a property type.
        SqlQuery q(SQLConnect());
        // Both conditions are needed: a code that exists for one type is refused for a property of
        // another.
        q.setSql(QStringLiteral("SELECT ST.* from SUBTIPO ST where ST.ST_TIPO = :PTIPO and ST.ST_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PTIPO"), d.field(QStringLiteral("IM_TIPO")).asString());
        q.setParam(QStringLiteral("PCODIGO"), digitado.trimmed());
        q.open();
        // Nothing has been written to the row yet, so the Abort leaves code and description as
        // they were.
        if (q.eof()) {
            Dialogos::MessageDlg(QStringLiteral("não foram encontrados registros com/para este tipo de imóvel no cadastro de SubTipos."),
                                 Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            Abort();
        }
        // Code and description change together, so the controls wait for all three fields, and the
        // guard restores them even if a write fails.
        d.disableControls();
        const auto reabilita = qScopeGuard([&d] { d.enableControls(); });
        definir(d, "IM_SUBTIPO", q.value(QStringLiteral("ST_CODIGO")));
        definir(d, "ST_CODIGO", q.value(QStringLiteral("ST_CODIGO")));
        definir(d, "ST_DESCRICAORESUMIDA", q.value(QStringLiteral("ST_DESCRICAORESUMIDA")));
    };

    cds_imoveisordemdeservico.declarar({
        {"IO_CODIGO", FieldType::Integer, 0, "Código", Chave | Obrigatorio, "0000"},
        {"IO_IMOVEL", FieldType::Integer, 0, "Imóvel", Obrigatorio},
        {"IO_FORNECEDOR", FieldType::Integer, 0, "Fornecedor", 0, "000"},
        {"IO_VALOR", FieldType::Currency, 0, "Valor", 0, FormatoValor},
        {"IO_LOCATARIO", FieldType::Integer, 0, "Locatário", 0, "0000"},
        {"IO_LOCACAO", FieldType::Integer, 0, "Locação", 0, "0000"},
        {"IO_TELEFONE", FieldType::String, 11, "Telefone", 0, nullptr, "!(99) c999-9999;0;_"},
        {"IO_CELULAR", FieldType::String, 11, "Celular", 0, nullptr, "!(99) c 9999-9999;0;_"},
    });
    CampoCalculado(cds_imoveisordemdeservico, "SITUACAO", FieldType::String, 15);
    // The word is derived from IO_SITUACAO, so "F" shows as FINALIZADA.
    cds_imoveisordemdeservico.onCalcFields = [](ds::DataSet &d) {
        definir(d, "SITUACAO", PalavraDoCodigo(SituacoesOrdem, texto(d, "IO_SITUACAO")));
    };
    cds_imoveisordemdeservico.field(QStringLiteral("IO_VALOR")).onGetText = ValorExibido;
    ParametroVazio(cds_imoveisordemdeservico, "PIO_IMOVEL");
    // The code is given when the order is begun, as with the videos below; the property's own key
    // uses the default start.
    cds_imoveisordemdeservico.regras.chave = ChaveNova{QStringLiteral("IO_CODIGO"), {}, ChaveNova::Inicio::AoIniciar, false};
    cds_imoveisordemdeservico.regras.camposObrigatorios = false;
    cds_imoveisordemdeservico.regras.padroes = [](ds::DataSet &d) {
        // The clock is read once so that date and time belong to the same moment, even around
        // midnight.
        const QDateTime agora = Relogio::Agora();
        definir(d, "IO_DATA", agora.date());
        definir(d, "IO_HORA", agora.time());
        definir(d, "IO_FORMAPGTO", QStringLiteral("A"));
        definir(d, "IO_COBRANCA", QStringLiteral("L"));
    };
    LigarCadeia(cds_imoveisordemdeservico);

    // Code and property are required; the select lists the videos of the one property given in
    // PIV_IMOVEL.
    cds_imoveisvideos.declarar({
        {"IV_CODIGO", FieldType::Integer, 0, "Código", Chave | Obrigatorio},
        {"IV_IMOVEL", FieldType::Integer, 0, "Imóvel", Obrigatorio},
        {"IV_VIDEO", FieldType::String, 250, "Vídeo"},
    });
    ParametroVazio(cds_imoveisvideos, "PIV_IMOVEL");
    cds_imoveisvideos.regras.chave = ChaveNova{QStringLiteral("IV_CODIGO"), {}, ChaveNova::Inicio::AoIniciar, false, false};
    LigarCadeia(cds_imoveisvideos);

    // Property and group together form the key, so a property can be in several groups but once in
    // each.
    cds_imoveis_grupos.declarar({
        {"IG_IMOVEL", FieldType::Integer, 0, "Imóvel", Chave | Obrigatorio, "0000"},
        {"IG_GRUPO", FieldType::Integer, 0, "Grupo", Chave | Obrigatorio, "000"},
        {"IM_CODIGO", FieldType::Integer, 0, "Código", Juntado},
        {"IM_ENDERECO", FieldType::String, 100, "Endereço", Juntado},
        {"GI_CODIGO", FieldType::Integer, 0, "Código Grupo", Juntado},
        {"GI_DESCRICAO", FieldType::String, 51, "Grupo", Juntado},
    });
    cds_imoveis_grupos.setPacketRecords(30);
    // IG_IMOVEL is tied to the IM_CODIGO of cds_imoveis, so that dataset must be on the right
    // property when a group is added.
    cds_imoveis_grupos.regras.codigoDoPai = CodigoDoPai{QStringLiteral("IG_IMOVEL"), &cds_imoveis, QStringLiteral("IM_CODIGO")};
    LigarCadeia(cds_imoveis_grupos);
    LigarConsulta(cds_imoveis_grupos, {"IG_GRUPO", "GRUPIMO", "GI_CODIGO", "GI_DESCRICAO", "GRUPIMO"});
}

// Carries a chosen condominium's data into the property: the administrator at once, the address
// after a question if it would replace a different one. It runs from the IM_CONDOMINIO look-up and
// reads the code from the row, so the code must be there first.
void TDM::EnderecoDoCondominio(ds::DataSet &d)
{
    d.disableControls();
    const auto reabilita = qScopeGuard([&d] { d.enableControls(); });
    SqlQuery q(SQLConnect());
    q.setSql(QStringLiteral("SELECT CD.* , BA.BA_CODIGO, BA.BA_NOME, BA_CIDADE, CI.CI_CODIGO, CI.CI_NOME, AD.AD_CODIGO, AD.AD_NOME "
                            "from CONDOMINIOS CD\nleft outer join BAIRROS BA on BA.BA_CODIGO=CD.CD_BAIRRO "
                            "left outer join CIDADES CI on CI.CI_CODIGO=BA.BA_CIDADE\n left outer join ADMINISTRADORAS AD "
                            "on AD.AD_CODIGO=CD.CD_ADMINISTRADORA where CD.CD_CODIGO = :PCONDOMINIO"));
    q.setParam(QStringLiteral("PCONDOMINIO"), d.field(QStringLiteral("IM_CONDOMINIO")).value());
    q.open();
    // An unknown or empty condominium changes nothing in the property.
    if (q.eof())
        return;
    // The condominium's administrator, as read now (the joined one may be
    // the previous condominium's).
    definir(d, "CD_ADMINISTRADORA", q.value(QStringLiteral("CD_ADMINISTRADORA")));
    definir(d, "AD_CODIGO", q.value(QStringLiteral("AD_CODIGO")));
    // The name is replaced when there is one to put in its place; the two codes above are written
    // even when empty.
    if (!q.asString(QStringLiteral("AD_NOME")).trimmed().isEmpty())
        definir(d, "AD_NOME", q.value(QStringLiteral("AD_NOME")));
    const QString endereco = q.asString(QStringLiteral("CD_ENDERECO")).trimmed();
    const QString atual = d.field(QStringLiteral("IM_ENDERECO")).asString();
    // The question comes up when both addresses exist and differ; an empty property address is
    // filled in without asking. Answering no keeps address, CEP and district, but the
    // administrator has been updated by then.
    if (!atual.isEmpty() && !endereco.isEmpty() && atual.trimmed() != endereco
        && Dialogos::MessageDlg(QStringLiteral("Deseja substituir o endereço do imóvel pelo endereço do C?"), Dialogos::Tipo::Confirmacao,
                                Dialogos::BotaoSim | Dialogos::BotaoNao)
               != Dialogos::Sim)
        return;
    // Columns empty in the condominium are skipped, so a missing CEP does not wipe the property's.
    // The district's name travels with its code, because the screen shows the joined name.
    for (const auto &[origem, destino] : {std::pair{"CD_ENDERECO", "IM_ENDERECO"}, std::pair{"CD_CEP", "IM_CEP"},
                                          std::pair{"CD_BAIRRO", "IM_BAIRRO"}, std::pair{"BA_NOME", "BA_NOME"}, std::pair{"CI_NOME", "CI_NOME"}})
        if (!q.asString(QString::fromLatin1(origem)).trimmed().isEmpty())
            definir(d, destino, q.value(QString::fromLatin1(origem)));
    // The street address is now the condominium's, so the cursor goes to the complement, which
    // this copy does not fill.
    d.field(QStringLiteral("IM_ENDERECOCOMPL")).focusControl();
}
