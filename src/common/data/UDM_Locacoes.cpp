// Rules of the rental-contract tables: a new contract's defaults, the checks
// of its post, the property typed with its values, fee cascade,
// availability and reservations, the fee value of a typed rent, the pay
// days, the hand-over of the property's pending entries and the property's
// status after a change; the group and secondary-tenant lines, the indexes
// and their monthly values.
#include "common/data/UDM_Locacoes.h"

#include "common/data/SqlContratos.h"
#include "common/data/TransferenciaLocacao.h"
#include "common/data/UDM.h"
#include "common/data/UDM_Reservas.h"
#include "common/data/UDMSearch.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/library/FuncoesData.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/ui/Dialogos.h"

#include <QScopeGuard>
#include <QSet>

#include <stdexcept>

using ds::DataSet;
using ds::FieldType;

// Each chain receives the owner object, its own name, the table it writes to and its select. The
// contract list appends its where clause to SqlListaContratos(), so that text must still accept
// one at its end. A row whose LO_EXCLUIDA is null fails the <> 'S' comparison and drops out of the
// list, so a new contract needs the "N" that its defaults write. The secondary tenants, guarantors
// and index values each load by one parameter, while the group lines load without one.
CadeiasLocacoes::CadeiasLocacoes(QObject *dono)
    : cds_locacoes(dono, QStringLiteral("cds_locacoes"), QStringLiteral("LOCACOES"),
                   SqlListaContratos() + QStringLiteral(" where LO.LO_EXCLUIDA <> 'S'"))
    , cds_locacoesgrupos(dono, QStringLiteral("cds_locacoesgrupos"), QStringLiteral("LOCACOESGRUPOS"),
                         QStringLiteral("select LG.*, LO.LO_CODIGO, LO.LO_IMOVEL, GO.GO_CODIGO, GO.GO_DESCRICAO from LOCACOESGRUPOS LG "
                                        "left outer join LOCACOES LO on LO.LO_CODIGO = LG.LG_LOCACAO "
                                        "left outer join GRUPLOC GO on GO.GO_CODIGO = LG.LG_GRUPO"))
    , cds_locacoesoutroslocatarios(dono, QStringLiteral("cds_locacoesoutroslocatarios"), QStringLiteral("LOCACOESOUTROSLOCATARIOS"),
                                   QStringLiteral("select LS.*, CL.CL_NOME, CL.CL_CODIGO from LOCACOESOUTROSLOCATARIOS LS "
                                                  "left outer join CLIENTES CL on CL.CL_CODIGO = LS.LS_LOCATARIOSECUNDARIO "
                                                  "where LS.LS_LOCACAO = :PLS_LOCACAO"))
    , cds_fiadloc(dono, QStringLiteral("cds_fiadloc"), QStringLiteral("FIADLOC"),
                  QStringLiteral("select FL.*, CL.CL_CODIGO, CL.CL_NOME from FIADLOC FL left outer join CLIENTES CL on CL.CL_CODIGO = FL.FL_FIADOR "
                                 "where FL.FL_LOCACAO = :PFL_LOCACAO"))
    , cds_indices(dono, QStringLiteral("cds_indices"), QStringLiteral("INDICES"), QStringLiteral("select * from INDICES"))
    , cds_indicevalor(dono, QStringLiteral("cds_indicevalor"), QStringLiteral("INDICEVALOR"),
                      QStringLiteral("select * from INDICEVALOR where IV_CODIGOINDICE = :PIV_CODIGOINDICE "
                                     "order by IV_CODIGOINDICE, IV_DATA"))
{
}

namespace {

// The data modules whose contract screen asked for the transfer before its
// save (TransferenciaEscolhidaAntes).
QSet<const TDM *> &EscolhidasAntes()
{
    // Created on first use and shared by all data modules. It holds plain pointers without owning
    // them, so a module has to leave the set before it is destroyed; the destructor of
    // TransferenciaEscolhidaAntes takes it out.
    static QSet<const TDM *> modulos;
    return modulos;
}

// The transfer window for the new contract `d`: shown when it lists
// something; its choice kept for the insert, or the post abandoned.
void EscolherTransferencia(TDM &dm, DataSet &d)
{
    // A choice left over from an earlier post that never completed is dropped first, otherwise its
    // entries could move to this contract.
    dm.TransferenciaPendente.reset();
    if (!dm.CriarTransferenciaLancamentos)
        return;
    // The window is made for a specific contract and property, so LO_CODIGO and LO_IMOVEL must
    // already be filled in the row.
    auto janela = dm.CriarTransferenciaLancamentos(CampoDe(d, "LO_CODIGO").asInteger(), CampoDe(d, "LO_IMOVEL").asInteger(), true);
    if (janela->Pendentes() > 0)
        janela->Mostrar();
    // The result is read even when the window was not shown. "NÃO_EFETUADO" stops the post,
    // "EFETUADO" keeps the window object alive because it holds the chosen entries until the
    // insert, and an empty result lets the post go on with no transfer.
    const QString resultado = janela->Resultado();
    if (resultado == QStringLiteral("NÃO_EFETUADO"))
        Abort();
    if (resultado == QStringLiteral("EFETUADO"))
        dm.TransferenciaPendente = std::move(janela);
}

constexpr auto Chave = DefCampo::Chave;
constexpr auto Obrigatorio = DefCampo::Obrigatorio;
constexpr auto Juntado = DefCampo::Juntado;

const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");

// Only the tail of a sentence: the post check and the typed-property check each put their own
// beginning before it, so it must keep reading on from both.
const QString Reservado = QStringLiteral("pois ele está reservado. Por favor, falta a baixa ou a liquidação da reserva antes de alugar.");
const QString DiaInvalido = QStringLiteral("Dia informado inválido! Por favor informe um dia entre 01 e 28.");




// Field names are passed as plain text, so the compiler cannot catch a misspelt one.
void definir(DataSet &d, const char *nome, const QVariant &valor)
{
    CampoDe(d, nome).setValue(valor);
}

// Carries the message as UTF-8 in a standard exception. It never returns, so callers may place it
// as the last step of a check without a return after it.
[[noreturn]] void recusar(const QString &mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

// The new-contract defaults: texts, numbers, then the settings row's values.
struct Padrao
{
    const char *campo;
    QVariant valor;
};

void aplicarPadroes(DataSet &d, std::initializer_list<Padrao> padroes)
{
    for (const Padrao &p : padroes)
        definir(d, p.campo, p.valor);
}

// The fields a refused property empties.
void limparImovel(DataSet &d)
{
    // These are the property code and the joined columns that ImovelDigitadoLocacao fills from it.
    // A column added to that filling belongs here too, or a refused property would leave part of
    // its data on the row.
    for (const char *nome : {"LO_IMOVEL", "IM_ENDERECO", "IM_ENDERECOCOMPL", "CL_CODIGO_1", "CL_NOME_1", "CD_CODIGO", "CD_NOME",
                             "AD_CODIGO", "AD_NOME", "AC_CODIGO", "AC_NOME"})
        CampoDe(d, nome).clear();
    // The rent was copied from the property only while editing, so it is emptied under the same
    // condition.
    if (EmEdicao(d))
        CampoDe(d, "LO_VALOR").clear();
}


// "S" unless the source of the guarantee says "N".
QString garantia(const QVariant &origem)
{
    // A null source turns into an empty text, which is not "N", and so gives "S".
    return origem.toString() == N ? N : S;
}

// A pay day typed: empty keeps the field, else a whole number 1 to 28.
std::optional<int> diaDigitado(const QString &digitado, bool &valido)
{
    // An empty result has two meanings, told apart by valido: "" returns nothing with valido true,
    // "31" or "abc" returns nothing with valido false, and " 05 " returns 5. The limit of 28 keeps
    // the day present in every month, February included.
    valido = true;
    const QString t = digitado.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int dia = t.toInt(&ok);
    valido = ok && dia >= 1 && dia <= 28;
    return valido ? std::optional<int>(dia) : std::nullopt;
}

} // namespace

// Sets up the contract chain in a fixed order: fields and provider first, then calculated fields
// and rules, then LigarCadeia, and last the lookups and the handlers on single fields. The detail
// chains follow at the end because two of them take cds_locacoes as their parent.
void TDM::ligarLocacoes()
{
    Cadeia &lo = cds_locacoes;
    lo.declarar({
        {"COD", FieldType::Integer, 0, "Código", Juntado, "00000"},
        {"SITUACAO", FieldType::String, 9, "Situação", Juntado},
        {"LO_CODIGO", FieldType::Integer, 0, "Código", Chave, "00000"},
        {"LO_IMOVEL", FieldType::Integer, 0, "Imóvel", Obrigatorio, "0000"},
        {"LO_LOCATARIO", FieldType::Integer, 0, "Locatário", Obrigatorio, "0000"},
        {"LO_VALOR", FieldType::Currency, 0, "Valor", Obrigatorio, FormatoValor},
        {"LO_DATALOCACAO", FieldType::Date, 0, "Data Cadastro", Obrigatorio},
        {"LO_DATAINICIOCONTR", FieldType::Date, 0, "Início Contrato", Obrigatorio},
        {"LO_DATAFIMCONTR", FieldType::Date, 0, "Fim Contrato", Obrigatorio},
        {"LO_DATAINICIOLOCACAO", FieldType::Date, 0, "Início Locação", Obrigatorio},
        {"LO_DIAPGTOLOC", FieldType::Integer, 0, "Dia Pgto Locatário", Obrigatorio, "00"},
        {"LO_DIAPGTOPROP", FieldType::Integer, 0, "Dia Pgto Proprietário", Obrigatorio, "00"},
        {"LO_DESCONTO", FieldType::Currency, 0, "Desconto %"},
        {"LO_DESCONTOVALOR", FieldType::Currency, 0, "Desconto"},
        {"LO_TAXAADM", FieldType::Currency, 0, "Taxa Adm %"},
        {"LO_TAXAADMVALOR", FieldType::Currency, 0, "Taxa Adm"},
        {"LO_CAUCAO", FieldType::Currency, 0, "Caução"},
        {"LO_OUTROSRAMOS", FieldType::Currency, 0, "Outros Ramos"},
        {"LO_RESCISAOVALOR", FieldType::Currency, 0, "Multa Rescisão"},
        {"LO_INDICE", FieldType::Integer, 0, "Índice", 0, "000"},
        {"LO_GRUPO", FieldType::Integer, 0, "Grupo", 0, "000"},
        {"LO_BANCO", FieldType::Integer, 0, "Banco", 0, "000"},
        {"LO_CHEQUEBANCO", FieldType::Integer, 0, "Banco Cheque", 0, "000"},
        {"LO_CIDADECORRESPONDENCIA", FieldType::Integer, 0, "Cidade Correspondência", 0, "0000"},
    });
    lo.setPacketRecords(30);
    lo.dsp().setUpdateMode(ds::Provider::UpdateMode::WhereChanged);
    CamposDinheiro(lo, {QStringLiteral("LO_VALOR"), QStringLiteral("LO_DESCONTO"), QStringLiteral("LO_DESCONTOVALOR"),
                        QStringLiteral("LO_TAXAADM"), QStringLiteral("LO_TAXAADMVALOR"), QStringLiteral("LO_CAUCAO")});
    CampoCalculado(lo, "LOC_VALORCOMBONUS", FieldType::Currency, 0, FormatoValor).setDisplayLabel(QStringLiteral("Valor Com Bônus"));
    CampoCalculado(lo, "PROPRIETARIOCODIGO", FieldType::Integer);
    CampoCalculado(lo, "PROPRIETARIONOME", FieldType::String, 51);
    CampoCalculado(lo, "PropTemp", FieldType::String, 35);
    lo.onCalcFields = [this](DataSet &d) {
        // The state is read once and the guard uses that same answer, so each disableControls is
        // matched by one enableControls even when the calculation throws.
        const bool consultando = d.state() == ds::DataSetState::Browse;
        if (consultando)
            d.disableControls();
        const auto reabilita = qScopeGuard([&d, consultando] {
            if (consultando)
                d.enableControls();
        });
        const ds::Field &valor = CampoDe(d, "LO_VALOR");
        const ds::Field &desconto = CampoDe(d, "LO_DESCONTOVALOR");
        // With either amount null the result stays empty instead of treating the missing one as
        // zero. A rent of 1000 with a discount of 50 shows 950.
        if (valor.isNull() || desconto.isNull())
            CampoDe(d, "LOC_VALORCOMBONUS").clear();
        else
            definir(d, "LOC_VALORCOMBONUS", QVariant::fromValue(valor.asCurrency() - desconto.asCurrency()));
        // While LO_DATAFIMLOCACAO is empty the contract shows the owner in the _1 columns, the
        // ones filled from the property's current owner. Once that date is set it shows the _2
        // columns instead.
        const bool emCurso = CampoDe(d, "LO_DATAFIMLOCACAO").isNull();
        definir(d, "PROPRIETARIOCODIGO", CampoDe(d, emCurso ? "CL_CODIGO_1" : "CL_CODIGO_2").value());
        definir(d, "PROPRIETARIONOME", CampoDe(d, emCurso ? "CL_NOME_1" : "CL_NOME_2").value());
        QString temporario = TextoDoCampo(d, "CL_NOME_1");
        // The callback exists only after the owner-change window has filled it, and calling an
        // empty std::function throws, hence the test. The carried name replaces the usual one only
        // on the row of the contract named by the callback and only when it is not empty.
        if (TrocaDeProprietario) {
            const ProprietarioEmTroca troca = TrocaDeProprietario();
            if (troca.locacao == CampoDe(d, "LO_CODIGO").asInteger() && !troca.nome.isEmpty())
                temporario = troca.nome;
        }
        definir(d, "PropTemp", temporario);
    };

    lo.regras.chave = ChaveNova{QStringLiteral("LO_CODIGO")};
    // Fixed values go in first and the settings row is applied over them, so the order decides
    // which one wins. Moving the settings part up would let the fixed numbers overwrite the
    // agency's own.
    lo.regras.padroes = [this](DataSet &d) {
        d.disableControls();
        const auto reabilita = qScopeGuard([&d] { d.enableControls(); });
        // Today's date is read once, so the registration date, the contract's start and end and
        // the first billing month all agree even if midnight passes meanwhile.
        const QDate hoje = Relogio::Hoje();
        definir(d, "LO_DATALOCACAO", hoje);
        definir(d, "LO_DATAINICIOCONTR", hoje);
        // 29 February gives 28 February of the next year.
        definir(d, "LO_DATAFIMCONTR", hoje.addYears(1));
        for (const char *nome : {"LO_ATIVA", "LO_EXCLUIDA", "LO_REPASSAMULTAPROP", "LO_COBRAALUGUELANTECIPADO", "LO_PROCESSOEXECUSSAO",
                                 "LO_PROCESSOSINISTRO", "LO_REPASSARMULTA", "LO_ALUGUELSEMIPTU", "LO_ALUGUELSEMSEMSEGURO",
                                 "LO_AVISODESOCUPACAO", "LO_TIPOPGTOCARTEIRADIVIDIR", "LO_ENVIARBOLETOPOREMAIL"})
            definir(d, nome, N);
        for (const char *nome : {"LO_GARANTIA", "LO_APLICARCM", "LO_COBRARTAXABANCARIA", "LO_TAXASIMOVEL", "LO_COBRANCAMENSCONF",
                                 "LO_RESCISAO_MULTA"})
            definir(d, nome, S);
        aplicarPadroes(d, {
                              {"LO_TIPOCOBRANCA", QStringLiteral("C")},
                              {"LO_ENVIOCORR", QStringLiteral("I")},
                              {"LO_MULTAAPLICA", QStringLiteral("C")},
                              {"LO_PAGAMENTOCLILOC", QStringLiteral("C")},
                              {"LO_TIPOPGTO", QStringLiteral("C")},
                              {"LO_MESVENCPROP", QStringLiteral("M")},
                              {"LO_BONIFICACAO_CODIGO", -1},
                              {"LO_PERIODO", 12},
                              {"LO_VALOR", 0},
                              {"LO_TAXAADM", 0},
                              {"LO_TAXAADMVALOR", 0},
                              {"LO_DESCONTO", 0},
                              {"LO_DESCONTOVALOR", 0},
                              {"LO_DIABASE", 1},
                              {"LO_DIAPGTOLOC", 5},
                              {"LO_DIAPGTOPROP", 10},
                              {"LO_TIPOPGTOCARTEIRADIVIDIRQUANT", 1},
                              {"LO_CONTASECUNDARIA_CODIGO", 1},
                              {"LO_QTDMESESCONTRATO", 12},
                              {"LO_INICIOCOBRANCA", DataParaReferencia(hoje)},
                          });
        // The settings chain is opened on demand, since the copies below read its current row.
        if (!cds_configuracoes.isActive())
            cds_configuracoes.open();
        // Each suffix names a pair of columns, LO_ in the contract and CF_ in the settings, so a
        // new entry needs both to exist. These penalty and interest values are copied as they are,
        // zero included.
        for (const char *sufixo : {"MULTAFORMA", "MULTAPERC", "MULTADIAS", "MULTAPERCDIA", "MULTAAODIA", "MULTALIMITE", "JUROSMORA",
                                   "JUROSATEDIA"})
            d.field(QStringLiteral("LO_") + QLatin1String(sufixo))
                .setValue(cds_configuracoes.field(QStringLiteral("CF_") + QLatin1String(sufixo)).value());
        // Only a setting above zero replaces the fixed default. With CF_DIAPGTOLOC at 8 the
        // tenant's pay day becomes 8; with 0 it stays at the 5 set above.
        for (const char *sufixo : {"TAXAADM", "DIAPGTOLOC", "DIAPGTOPROP"}) {
            const ds::Field &cf = cds_configuracoes.field(QStringLiteral("CF_") + QLatin1String(sufixo));
            if (cf.asCurrency() > Currency())
                d.field(QStringLiteral("LO_") + QLatin1String(sufixo)).setValue(cf.value());
        }
    };
    // The registry's mark of a contract picked into the selection file.
    lo.declarar({{"MARCADO", FieldType::String, 1, "a", DefCampo::Local}});
    lo.regras.antesDeGravar = [this](DataSet &d) { antesDeGravarLocacao(d); };
    // The key must match the name of the unique index in the database for this message to be used
    // when an auxiliary code is repeated.
    lo.regras.mensagensIndiceUnico = {{QStringLiteral("UNQ_LOCACOES_CODIGOAUXILIAR"), CodigoAuxiliarRepetido}};
    // The deleted row can no longer be read once the delete has been applied, so the property's
    // code is kept here for the status update in depoisDeAplicar.
    lo.beforeDelete = [this](DataSet &d) { CodigoImovelExcluido = CampoDe(d, "LO_IMOVEL").asInteger(); };
    // The chosen entries move to the contract in its own insert transaction.
    lo.regras.depoisDoRegistro = [this](const ds::Delta &delta) {
        // Runs for the row just written and hands over the chain's own database connection, so the
        // entries and the contract are saved or undone together. The contract code comes from the
        // delta, which describes the inserted row itself.
        if (delta.kind == ds::UpdateKind::Insert && TransferenciaPendente)
            TransferenciaPendente->EfetivarTransferencia(cds_locacoes.dst().database(),
                                                         delta.newValue(QStringLiteral("LO_CODIGO")).toInt());
    };
    lo.regras.depoisDeAplicar = [this](ds::UpdateKind tipo) {
        // The window is released only after the insert has been applied, because depoisDoRegistro
        // still needs it before that. For a delete the property code comes from the copy made in
        // beforeDelete, otherwise from the current row.
        if (tipo == ds::UpdateKind::Insert)
            TransferenciaPendente.reset();
        if (AtualizarStatusImovel)
            AtualizarStatusImovel(tipo == ds::UpdateKind::Delete ? CodigoImovelExcluido : cds_locacoes.field(QStringLiteral("LO_IMOVEL")).asInteger());
    };
    LigarCadeia(lo);

    // The extra condition limits the lookup to clients marked as tenants and not deleted.
    LigarConsulta(lo, {"LO_LOCATARIO", "clientes", "CL_CODIGO", "CL_NOME", "CLIENTES", nullptr, "CL_LOCATARIO = 'S' AND CL_EXCLUIDO <> 'S'"});
    LigarConsulta(lo, {"LO_INDICE", "indices", "ID_CODIGO", "ID_INDICE", "ÍNDICES"});
    LigarConsulta(lo, {"LO_GRUPO", "gruploc", "GO_CODIGO", "GO_DESCRICAO", "GRUPLOC"});
    LigarConsulta(lo, {"LO_BANCO", "bancos", "BN_CODIGO", "BN_DESCRICAO", "BANCOS"});
    // Both bank codes look up the same table, so this one names BN_DESCRICAO_1 for its
    // description, to stay apart from the BN_DESCRICAO that goes with LO_BANCO.
    LigarConsulta(lo, {"LO_CHEQUEBANCO", "bancos", "BN_CODIGO", "BN_DESCRICAO", "BANCOS", "BN_DESCRICAO_1"});
    LigarConsulta(lo, {"LO_CIDADECORRESPONDENCIA", "cidades", "CI_CODIGO", "CI_NOME", "CIDADES"});
    CampoDe(lo, "LO_IMOVEL").onSetText = [this](ds::Field &f, const QString &digitado) { ImovelDigitadoLocacao(*f.dataSet(), digitado); };
    // Brings in the commission of the property's owner as the contract's fee percentage. It works
    // only while editing and with a property present, so loading or clearing the field changes
    // nothing.
    CampoDe(lo, "LO_IMOVEL").onChange = [this](ds::Field &f) {
        DataSet &d = *f.dataSet();
        if (!EmEdicao(d) || f.isNull())
            return;
        SqlQuery q(SQLConnect());
        q.setSql(QStringLiteral("select CL.CL_COMISSAOLOCACAO FROM IMOVEIS IM left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                "WHERE IM.IM_CODIGO = :PIM_CODIGO"));
        q.setParam(QStringLiteral("PIM_CODIGO"), f.value());
        q.open();
        // An owner with a commission of zero leaves the percentage already in the contract, such
        // as the one from the settings. A property without an owner still returns a row, through
        // the outer join, but with a null commission.
        if (!q.eof() && q.asCurrency(QStringLiteral("CL_COMISSAOLOCACAO")) > Currency())
            definir(d, "LO_TAXAADM", q.value(0));
    };
    CampoDe(lo, "LO_VALOR").onSetText = [](ds::Field &f, const QString &digitado) {
        // The typed amount has to be stored before the fee is worked out, because the calculation
        // reads the rent back from the field, together with the discount amount and the fee
        // percentage.
        ValorDigitado(f, digitado);
        DataSet &d = *f.dataSet();
        definir(d, "LO_TAXAADMVALOR",
                QVariant::fromValue(TaxaSobreAluguel(f.asCurrency(), CampoDe(d, "LO_DESCONTOVALOR").asCurrency(),
                                                     CampoDe(d, "LO_TAXAADM").asCurrency())));
    };
    for (const char *nome : {"LO_OUTROSRAMOS", "LO_RESCISAOVALOR"}) {
        ds::Field &f = CampoDe(lo, nome);
        f.setDisplayFormat(QString::fromLatin1(FormatoValor));
        f.onGetText = ValorExibido;
    }
    // Both pay days share the same reading but refuse differently. For "31" the tenant's day
    // throws, while the owner's day shows a message and returns normally, keeping its earlier
    // value, for example 10. An empty text changes neither field and gives no message.
    for (const bool locatario : {true, false})
        CampoDe(lo, locatario ? "LO_DIAPGTOLOC" : "LO_DIAPGTOPROP").onSetText = [locatario](ds::Field &f, const QString &digitado) {
            bool valido = true;
            if (const auto dia = diaDigitado(digitado, valido))
                f.setValue(*dia);
            if (valido)
                return;
            if (locatario)
                recusar(DiaInvalido);
            RegistroTransacoes::QuandoLivre([] { Dialogos::MessageDlg(DiaInvalido, Dialogos::Tipo::Erro, Dialogos::BotaoOk); });
        };
    // On a new contract the first billing month follows the typed start date. An existing contract
    // keeps its billing start, since that month may already have been used.
    CampoDe(lo, "LO_DATAINICIOLOCACAO").onSetText = [](ds::Field &f, const QString &digitado) {
        DataDigitada(f, digitado);
        if (f.dataSet()->state() == ds::DataSetState::Insert && !f.isNull())
            definir(*f.dataSet(), "LO_INICIOCOBRANCA", DataParaReferencia(f.asDate()));
    };

    ligarLocacoesDetalhes();
}

// Runs before each post of a contract. The checks and the reservation test apply to new and edited
// rows alike; the rescission defaults, the billing month warning and the transfer window apply to
// new ones only. The window comes last so that nobody chooses entries for a contract that would
// then be refused.
void TDM::antesDeGravarLocacao(DataSet &d)
{
    const bool nova = d.state() == ds::DataSetState::Insert;
    // With "O" the street, city and postal code must all be present; a field holding only spaces
    // counts as empty.
    if (TextoDoCampo(d, "LO_ENVIOCORR") == QStringLiteral("O")
        && (TextoDoCampo(d, "LO_ENDERECOCORRESPONDENCIA").trimmed().isEmpty() || TextoDoCampo(d, "LO_CIDADECORRESPONDENCIA").trimmed().isEmpty()
            || TextoDoCampo(d, "LO_CEPCORRESPONDENCIA").trimmed().isEmpty()))
        recusar(QStringLiteral("Você informou que esta Locação possui outro endereço para envio de correspondências.\r\r"
                               "Por favor, informe o endereço para envio de correspondências corretamente."));
    // A settings chain that is not open counts as the option being off, so a rent of zero is
    // refused in that case.
    const bool outrosRamos = cds_configuracoes.isActive() && cds_configuracoes.field(QStringLiteral("CF_OUTROSRAMOS")).asString() == S;
    if (CampoDe(d, "LO_VALOR").asCurrency() <= Currency() && !outrosRamos) {
        // The focus moves before the exception is thrown, as nothing after it in this method would
        // run.
        CampoDe(d, "LO_VALOR").focusControl();
        recusar(QStringLiteral("Valor da Locação não pode ser menor ou igual a zero. Por favor, informe um valor válido."));
    }
    if (TextoDoCampo(d, "LO_MESVENCPROP").isEmpty())
        definir(d, "LO_MESVENCPROP", QStringLiteral("M"));
    // Fills what the user left out, after the rent has passed its check. A penalty that is null or
    // below 1 becomes three rents, so 1000 gives 3000. A minimum term that is null or not positive
    // becomes half the contract's months in whole numbers: 12 gives 6 and 15 gives 7.
    if (nova) {
        const ds::Field &rescisao = CampoDe(d, "LO_RESCISAOVALOR");
        if (rescisao.isNull() || rescisao.asCurrency() < Currency::fromInt(1))
            definir(d, "LO_RESCISAOVALOR", QVariant::fromValue(CampoDe(d, "LO_VALOR").asCurrency() * 3));
        const ds::Field &minimo = CampoDe(d, "LO_RESCISAOQTDEMESESMINIMO");
        if (minimo.isNull() || minimo.asInteger() <= 0)
            definir(d, "LO_RESCISAOQTDEMESESMINIMO", CampoDe(d, "LO_QTDMESESCONTRATO").asInteger() / 2);
    }
    // Tested here as well as when the property is typed, because a reservation may have been made
    // in between.
    if (ImovelReservado(SQLConnect(), CampoDe(d, "LO_IMOVEL").value()))
        recusar(QStringLiteral("Desculpe, não será possivel alugar este imóvel ") + Reservado);
    if (!nova)
        return;
    // A difference only warns and the post goes on, so billing may start in another month than the
    // rental itself.
    if (TextoDoCampo(d, "LO_INICIOCOBRANCA") != DataParaReferencia(CampoDe(d, "LO_DATAINICIOLOCACAO").asDate()))
        RegistroTransacoes::QuandoLivre(
            [] { Dialogos::ShowMessage(QStringLiteral("ATENÇÃO! Mês de início da cobrança diferente da data de início da Locação.")); });
    // When the screen has already asked, calling this again would begin by discarding the choice
    // it kept and would show the window a second time.
    if (!EscolhidasAntes().contains(this))
        EscolherTransferencia(*this, d);
}

TransferenciaEscolhidaAntes::TransferenciaEscolhidaAntes(TDM &dm, DataSet &contrato)
    : m_dm(dm)
{
    // The choice comes before the mark. If the user abandons it, the exception leaves the
    // constructor, the destructor does not run, and a mark set earlier would stay in the set.
    EscolherTransferencia(dm, contrato);
    EscolhidasAntes().insert(&dm);
}

TransferenciaEscolhidaAntes::~TransferenciaEscolhidaAntes()
{
    // The object has to live until the post is over, since the mark is what keeps
    // antesDeGravarLocacao from asking again. The set holds a module only once, so two such
    // objects for the same module must not overlap.
    EscolhidasAntes().remove(&m_dm);
}

// Handles a typed property in steps: validate the code, fill in its data, then test availability
// and reservation. The tests come after the filling, so each refusal first empties the row through
// limparImovel and then throws.
void TDM::ImovelDigitadoLocacao(DataSet &d, const QString &digitado)
{
    const QString tabela = QStringLiteral("imoveis");
    // The validation runs twice with the same code because each call names one description column,
    // first the address and then its complement.
    ValidarCodigoDigitado(d, tabela, QStringLiteral("LO_IMOVEL"), QStringLiteral("IM_CODIGO"), QStringLiteral("IM_ENDERECO"), {}, digitado,
                          QStringLiteral("IMOVEIS"));
    ValidarCodigoDigitado(d, tabela, QStringLiteral("LO_IMOVEL"), QStringLiteral("IM_CODIGO"), QStringLiteral("IM_ENDERECOCOMPL"), {}, digitado,
                          QStringLiteral("IMOVEIS"));
    ds::Field &imovel = CampoDe(d, "LO_IMOVEL");
    // With no property there is nothing to copy or test.
    if (imovel.isNull())
        return;
    SqlQuery q(SQLConnect());
    // The outer joins keep the property's row even when it has no owner, condominium or agency;
    // those columns are then null. The administrator is reached through the condominium.
    q.setSql(QStringLiteral("select IM.IM_VALORESPLOCACAO, IM.IM_ALUGUELSEMIPTU, IM.IM_ALUGUELSEMSEMSEGURO, IM.IM_TAXASPROPRIETARIO, "
                            "IM.IM_ALUGUELGARANTIA, CL.CL_CODIGO, CL.CL_NOME, CL.CL_TAXASCONFIGURACOES, CL.CL_ALUGUELGARANTIA, "
                            "CD.CD_CODIGO, CD.CD_NOME, AD.AD_CODIGO, AD.AD_NOME, AC.AC_CODIGO, AC.AC_NOME from IMOVEIS IM "
                            "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                            "left outer join CONDOMINIOS CD on CD.CD_CODIGO = IM.IM_CONDOMINIO "
                            "left outer join ADMINISTRADORAS AD on AD.AD_CODIGO = CD.CD_ADMINISTRADORA "
                            "left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA where IM.IM_CODIGO = :PIM_CODIGO"));
    q.setParam(QStringLiteral("PIM_CODIGO"), imovel.value());
    q.open();
    if (!q.eof()) {
        d.disableControls();
        const auto reabilita = qScopeGuard([&d] { d.enableControls(); });
        // The first name of each pair is the contract's field and the second the query's column.
        // The owner goes to the _1 columns, which the calculated owner fields read for a contract
        // still running.
        for (const auto &[destino, origem] : {std::pair{"CL_CODIGO_1", "CL_CODIGO"}, {"CL_NOME_1", "CL_NOME"}, {"CD_CODIGO", "CD_CODIGO"},
                                              {"CD_NOME", "CD_NOME"}, {"AD_CODIGO", "AD_CODIGO"}, {"AD_NOME", "AD_NOME"},
                                              {"AC_CODIGO", "AC_CODIGO"}, {"AC_NOME", "AC_NOME"}})
            definir(d, destino, q.value(QString::fromLatin1(origem)));
        // The joined columns above are for display and are filled in any state, but the contract's
        // own fields change only while it is being edited.
        if (EmEdicao(d)) {
            definir(d, "LO_VALOR", q.value(QStringLiteral("IM_VALORESPLOCACAO")));
            definir(d, "LO_ALUGUELSEMIPTU", q.value(QStringLiteral("IM_ALUGUELSEMIPTU")));
            definir(d, "LO_ALUGUELSEMSEMSEGURO", q.value(QStringLiteral("IM_ALUGUELSEMSEMSEGURO")));
            // The property's own fees, else its owner's, else the agency's.
            const QVariant origem = q.asString(QStringLiteral("IM_TAXASPROPRIETARIO")) == N ? q.value(QStringLiteral("IM_ALUGUELGARANTIA"))
                : q.asString(QStringLiteral("CL_TAXASCONFIGURACOES")) == N
                ? q.value(QStringLiteral("CL_ALUGUELGARANTIA"))
                : cds_configuracoes.field(QStringLiteral("CF_ALUGUELGARANTIA")).value();
            // An "N" in IM_TAXASPROPRIETARIO selects the property's guarantee. Otherwise an "N" in
            // the owner's CL_TAXASCONFIGURACOES selects the owner's, and failing both the settings
            // decide. If the property does not hold "N" but the owner does, and CL_ALUGUELGARANTIA
            // is "N", the contract gets "N".
            definir(d, "LO_GARANTIA", garantia(origem));
        }
    }
    Cadeia &oferta = *DMSearch->cds_ImoveisOferta;
    // The offer chain belongs to the search module and is shared, so the guard closes it on the
    // normal return and on both refusals.
    const auto fecha = qScopeGuard([&oferta] { oferta.close(); });
    if (!ImovelDisponivel(d, "LO_IMOVEL", oferta, {QStringLiteral("PIM_ENDERECO"), QStringLiteral("PCL_NOME"), QStringLiteral("PIM_CODIGO")})) {
        limparImovel(d);
        recusar(QStringLiteral("não foram encontrados IMÓVEIS com este código ou ele já está locado ou vendido. Por favor, informe outro imóvel"));
    }
    if (ImovelReservado(SQLConnect(), imovel.value())) {
        // The code's text is taken before limparImovel empties the field, otherwise the message
        // would show no code.
        const QString codigo = imovel.displayText();
        limparImovel(d);
        recusar(QStringLiteral("Desculpe, não será possivel alugar o imóvel código \"") + codigo + QStringLiteral("\" ") + Reservado);
    }
}

void TDM::ligarLocacoesDetalhes()
{
    Cadeia &lg = cds_locacoesgrupos;
    lg.declarar({
        {"LG_LOCACAO", FieldType::Integer, 0, "Locação", Chave | Obrigatorio, "00000"},
        {"LG_GRUPO", FieldType::Integer, 0, "Grupo", Chave | Obrigatorio, "000"},
    });
    // Ties the line's LG_LOCACAO to the LO_CODIGO of cds_locacoes, so that chain has to stand on
    // the right contract when a line is added.
    lg.regras.codigoDoPai = CodigoDoPai{QStringLiteral("LG_LOCACAO"), &cds_locacoes, QStringLiteral("LO_CODIGO")};
    LigarCadeia(lg);
    LigarConsulta(lg, {"LG_GRUPO", "GRUPLOC", "GO_CODIGO", "GO_DESCRICAO", "GRUPLOC"});

    Cadeia &ls = cds_locacoesoutroslocatarios;
    ls.declarar({
        {"LS_LOCACAO", FieldType::Integer, 0, "Locação", Chave | Obrigatorio, "00000"},
        {"LS_LOCATARIOSECUNDARIO", FieldType::Integer, 0, "Locatário", Chave | Obrigatorio, "0000"},
    });
    ParametroVazio(ls, "PLS_LOCACAO");
    ls.regras.codigoDoPai = CodigoDoPai{QStringLiteral("LS_LOCACAO"), &cds_locacoes, QStringLiteral("LO_CODIGO")};
    // Compares the line with the main tenant of the contract on which cds_locacoes currently
    // stands. A match queues the message and then aborts the post.
    ls.regras.antesDeGravar = [this](DataSet &d) {
        if (TextoDoCampo(d, "LS_LOCATARIOSECUNDARIO") != cds_locacoes.field(QStringLiteral("LO_LOCATARIO")).asString())
            return;
        RegistroTransacoes::QuandoLivre([] {
            Dialogos::MessageDlg(QStringLiteral("locatário Secundário não pode ser o mesmo que o locatário principal! Informe outro locatário."),
                                 Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        });
        Abort();
    };
    LigarCadeia(ls);

    Cadeia &fl = cds_fiadloc;
    // No parent rule is set for this chain, unlike the two above, so FL_LOCACAO has to be supplied
    // by whoever adds the line, as it is a required field.
    fl.declarar({
        {"FL_LOCACAO", FieldType::Integer, 0, "Locação", Chave | Obrigatorio, "00000"},
        {"FL_FIADOR", FieldType::Integer, 0, "Fiador", Chave | Obrigatorio, "0000"},
        {"FL_DESCRICAOGARANTIA", FieldType::String, 250, "Garantia do Fiador"},
    });
    ParametroVazio(fl, "PFL_LOCACAO");
    LigarCadeia(fl);

    Cadeia &id = cds_indices;
    id.declarar({
        {"ID_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"},
        {"ID_INDICE", FieldType::String, 30, "Índice", Obrigatorio},
        {"ID_TIPO", FieldType::String, 1, "Tipo", Obrigatorio},
    });
    id.regras.chave = ChaveNova{QStringLiteral("ID_CODIGO")};
    // The type is a required field, so a new index starts with one already filled in.
    id.regras.padroes = [](DataSet &d) { definir(d, "ID_TIPO", QStringLiteral("P")); };
    LigarCadeia(id);

    Cadeia &iv = cds_indicevalor;
    iv.declarar({
        {"IV_CODIGOINDICE", FieldType::Integer, 0, "Índice", Chave | Obrigatorio},
        {"IV_MES", FieldType::String, 5, "Mês", Chave},
        {"IV_VALOR", FieldType::Currency, 0, "Valor", 0, FormatoValor},
    });
    ParametroVazio(iv, "PIV_CODIGOINDICE");
    // The month's first day before the required fields.
    iv.regras.camposObrigatorios = false;
    iv.regras.antesDeGravar = [](DataSet &d) {
        // The month is text of up to five characters, so "03/24" becomes "01/03/24" and is stored
        // in IV_DATA, the column the select sorts by. An empty month leaves the date untouched.
        if (!TextoDoCampo(d, "IV_MES").isEmpty())
            CampoDe(d, "IV_DATA").setAsString(QStringLiteral("01/") + TextoDoCampo(d, "IV_MES"));
        // This call replaces the chain's own check, switched off above, and must stay after the
        // date is set; run earlier, it would look at a date not yet derived from the month.
        if (!VerificaCamposObrigatorios(d))
            Abort();
    };
    LigarCadeia(iv);
}
