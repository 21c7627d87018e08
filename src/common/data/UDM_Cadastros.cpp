// The base registries: keys, defaults, look-ups that also fill the postal
// code, the state check and the suppliers' CPF and CNPJ checks.
#include "common/library/FuncoesDocumento.h"
#include "common/data/UDM.h"
#include "platform/core/EAbort.h"
#include "platform/ui/Dialogos.h"

#include <stdexcept>

using ds::FieldType;

// Builds the registry chains, each from an owner, a name, a table and the select that feeds it,
// and then gives them their rules in TDM::ligarCadastros. That method works in a fixed order:
// columns and hooks first, then the numeric keys, then LigarCadeia for every chain, and the
// look-ups last. Before a save, two hooks can stop the record: suppliers have their document
// checked and states their abbreviation. The look-ups for places pass the current record to
// CepDaCidade or CidadeDoBairro, which query the database again and write the postal code, city
// and state into that same record. The joined names in the selects are for display, while the
// codes are what the tables store.
CadeiasCadastros::CadeiasCadastros(QObject *dono)
    : cds_administradoras(dono, QStringLiteral("cds_administradoras"), QStringLiteral("ADMINISTRADORAS"),
                          QStringLiteral("select AD.*, CI.CI_CODIGO, CI.CI_NOME from ADMINISTRADORAS AD "
                                         "left outer join CIDADES CI on CI.CI_CODIGO = AD.AD_CIDADE"))
    , cds_Agencias(dono, QStringLiteral("cds_Agencias"), QStringLiteral("AGENCIA"), QStringLiteral("select AC.* from AGENCIA AC"))
    , cds_agendatelefonica(dono, QStringLiteral("cds_agendatelefonica"), QStringLiteral("AGENDATELEFONICA"),
                           QStringLiteral("select AG.* from AGENDATELEFONICA AG"))
    , cds_bairros(dono, QStringLiteral("cds_bairros"), QStringLiteral("BAIRROS"),
                  QStringLiteral("select BA.*, CI.CI_CODIGO, CI.CI_NOME from BAIRROS BA "
                                 "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE"))
    , cds_cidades(dono, QStringLiteral("cds_cidades"), QStringLiteral("CIDADES"),
                  QStringLiteral("select CI.*, CB.CODIGO, CB.CIDADE, CB.MUNICIPIO from CIDADES CI "
                                 "left outer join CIDADE_IBGE CB on CB.MUNICIPIO = CI.CI_CODIBGE"))
    , cds_condominios(dono, QStringLiteral("cds_condominios"), QStringLiteral("CONDOMINIOS"),
                      QStringLiteral("select CD.*, BA.BA_CODIGO, BA.BA_NOME, BA.BA_CIDADE, AD.AD_CODIGO, AD.AD_NOME, "
                                     "CI.CI_CODIGO, CI.CI_NOME from CONDOMINIOS CD "
                                     "left outer join BAIRROS BA on BA.BA_CODIGO = CD.CD_BAIRRO "
                                     "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE "
                                     "left outer join ADMINISTRADORAS AD on AD.AD_CODIGO = CD.CD_ADMINISTRADORA"))
    , cds_corretores(dono, QStringLiteral("cds_corretores"), QStringLiteral("CORRETOR"),
                     QStringLiteral("select CO.*, CI.CI_CODIGO, CI.CI_NOME, AC.AC_NOME from CORRETOR CO "
                                    "left outer join AGENCIA AC on AC.AC_CODIGO = CO.CO_CODAGENCIA "
                                    "left outer join CIDADES CI on CI.CI_CODIGO = CO.CO_CIDADE"))
    , cds_empreendimentos(dono, QStringLiteral("cds_empreendimentos"), QStringLiteral("EMPREEND"),
                          QStringLiteral("select EM.*, CI.CI_CODIGO, CI.CI_NOME, CO.CO_CODIGO, CO.CO_NOME from EMPREEND EM "
                                         "left outer join CIDADES CI on CI.CI_CODIGO = EM.EM_CIDADE "
                                         "left outer join CORRETOR CO on CO.CO_CODIGO = EM.EM_AGENCIADOR"))
    , cds_estados(dono, QStringLiteral("cds_estados"), QStringLiteral("ESTADOS"), QStringLiteral("select * from ESTADOS"))
    , cds_fornecedores(dono, QStringLiteral("cds_fornecedores"), QStringLiteral("FORNECEDORES"),
                       QStringLiteral("select FO.*, CI.CI_CODIGO, CI.CI_NOME from FORNECEDORES FO "
                                      "left outer join CIDADES CI on CI.CI_CODIGO = FO.FO_CIDADE"))
    , cds_grupcli(dono, QStringLiteral("cds_grupcli"), QStringLiteral("GRUPCLI"), QStringLiteral("select * from GRUPCLI"))
    , cds_grupimo(dono, QStringLiteral("cds_grupimo"), QStringLiteral("GRUPIMO"), QStringLiteral("select * from GRUPIMO"))
    , cds_gruploc(dono, QStringLiteral("cds_gruploc"), QStringLiteral("GRUPLOC"), QStringLiteral("select * from GRUPLOC"))
    , cds_NFSEServicos(dono, QStringLiteral("cds_NFSEServicos"), QStringLiteral("NFSESERVICO"), QStringLiteral("select * from NFSESERVICO"))
{
}

namespace {

constexpr auto Chave = DefCampo::Chave;
constexpr auto Obrigatorio = DefCampo::Obrigatorio;
// The digit places in this mask match the length of the fields that use it: five and three make
// the 8 characters of a CEP. The two phone masks below likewise hold 2 + 4 + 4 = 10 digits, so a
// change in a mask has to go together with the declared field size.
const char *const MascaraCep = "99999-999;0;_";
const char *const MascaraTelefone = "!(99) c999-9999;0;_";
const char *const MascaraData = "!99/99/0000;1;_";
const char *const MascaraFoneAgenda = "(99)9999-9999;0;_";

// Fixed values a new record starts with.
ds::DataSet::Evento valoresIniciais(QList<std::pair<const char *, const char *>> valores)
{
    // The list is captured by value because the hook runs long after the initializer list at the
    // call has gone. The pairs hold plain pointers, so callers must pass string literals or other
    // text that lives as long as the program.
    return [valores](ds::DataSet &d) {
        // Values are written as text and in list order, whatever the type of the column. A column
        // named here that the data set lacks would only show up when a record is started, not when
        // the hook is built.
        for (const auto &[campo, valor] : valores)
            d.field(QString::fromLatin1(campo)).setValue(QString::fromLatin1(valor));
    };
}

// One call to arg fills both %1 marks, so the same word, CPF or CNPJ, appears in the question's
// first and second sentence. The box has only an OK button and returns nothing: it informs and
// cannot stop the save.
void avisarSemDocumento(const QString &documento)
{
    Dialogos::MessageBox(QStringLiteral("%1 não informado para este cliente.\rFornecedor será gravado sem o %1!").arg(documento),
                         QStringLiteral("ATENÇÃO"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

// A person's CPF or a company's CNPJ: a typed one must be valid; a new
// supplier without one is saved after a notice.
void documentoDoFornecedor(ds::DataSet &d)
{
    // The type is compared exactly with F and J. A blank or different type leaves the hook at
    // once, so neither document is looked at and no notice appears.
    const QString tipo = d.field(QStringLiteral("FO_TIPOPESSOA")).asString();
    if (tipo != QStringLiteral("F") && tipo != QStringLiteral("J"))
        return;
    const bool pessoa = tipo == QStringLiteral("F");
    const QString documento = pessoa ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    // The column name is put together from the document's name, giving FO_CPF for a person and
    // FO_CNPJ for a company. The document of the other kind is not checked, even when it is filled
    // in.
    const QString numero = d.field(QStringLiteral("FO_") + documento).asString().trimmed();
    if (numero.isEmpty()) {
        // The notice belongs to the first save of a supplier. Editing an old record that still has
        // no document passes silently, so the user isn't told again at every change.
        if (d.state() == ds::DataSetState::Insert)
            avisarSemDocumento(documento);
        return;
    }
    // An invalid number ends the hook with an exception that carries the message, unlike the
    // missing number above, which merely returns. The %1 is replaced before the conversion to a
    // standard string.
    if (!(pessoa ? ValidaCPF(numero) : ValidaCNPJ(numero)))
        throw std::runtime_error(
            QStringLiteral("Você informou um %1 inválido.\rPor favor, informe corretamente.").arg(documento).toStdString());
}

// Unlike the supplier's document, a state abbreviation that fails the check is open to the user's
// decision: Yes lets the save continue, and every other answer ends in Abort.
void estadoValido(ds::DataSet &d)
{
    if (ValidaUF(d.field(QStringLiteral("ES_UF")).asString()))
        return;
    // The comparison is with Sim and not with No, so closing the box by some other way also counts
    // as a refusal.
    if (Dialogos::MessageBox(QStringLiteral("Estado inválido. Deseja gravar assim mesmo?"), QStringLiteral("ATENÇÃO (Estados)"),
                             Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        Abort();
}

} // namespace

// Prepares every registry chain and belongs before their first use. Within it, hooks and keys are
// assigned before LigarCadeia receives the chain, and the look-ups are attached after that; keep
// this order when adding a registry. A new numeric-keyed table needs a declaration, a row in the
// key table and a place in the LigarCadeia list.
void TDM::ligarCadastros()
{
    cds_administradoras.declarar({
        {"AD_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"},
        {"AD_NOME", FieldType::String, 51, "Nome", Obrigatorio},
        {"AD_ENDERECO", FieldType::String, 100, "Endereço", Obrigatorio},
        {"AD_CIDADE", FieldType::Integer, 0, "Cidade", Obrigatorio},
        {"AD_CEP", FieldType::String, 8, "CEP", 0, nullptr, MascaraCep},
        {"AD_FONE", FieldType::String, 10, "Fone", 0, nullptr, MascaraTelefone},
        {"AD_CELULAR", FieldType::String, 10, "Celular", 0, nullptr, MascaraTelefone},
        {"AD_FAX", FieldType::String, 10, "Fax", 0, nullptr, MascaraTelefone},
    });
    cds_Agencias.declarar({
        {"AC_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"},
        {"AC_NOME", FieldType::String, 51, "Nome", Obrigatorio},
        {"AC_SIGLA", FieldType::String, 2, "Sigla", Obrigatorio},
        {"AC_CNPJ", FieldType::String, 14, "CNPJ", 0, nullptr, MascaraCnpj},
        {"AC_CPFRESP", FieldType::String, 11, "CPF Responsável", 0, nullptr, MascaraCpf},
    });
    // AC_GERAAUXILIAR isn't among the columns declared above. It comes with AC.* in the select and
    // is reached by name when the hook runs, so the select must keep bringing it.
    cds_Agencias.regras.aoIniciar = valoresIniciais({{"AC_GERAAUXILIAR", "N"}});
    cds_agendatelefonica.declarar({
        {"AG_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"AG_NOME", FieldType::String, 51, "Nome", Obrigatorio},
        {"AG_FONECOMERCIAL", FieldType::String, 10, "Fone Comercial", 0, nullptr, MascaraFoneAgenda},
        {"AG_FONERESIDENCIAL", FieldType::String, 10, "Fone Residencial", 0, nullptr, MascaraFoneAgenda},
        {"AG_FONECELULAR", FieldType::String, 11, "Fone Celular", 0, nullptr, "(99)99999-9999;0;_"},
        {"AG_FONEFAX", FieldType::String, 10, "Fone Fax", 0, nullptr, MascaraFoneAgenda},
    });
    cds_bairros.declarar({
        {"BA_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"BA_NOME", FieldType::String, 50, "Nome", Obrigatorio},
        {"BA_CIDADE", FieldType::Integer, 0, "Código Cidade", Obrigatorio, "0000"},
    });
    // The three shared columns come first and the registry's own follow in a second call. A change
    // to code, name or state therefore belongs in CamposCidade, where other users of the same
    // definition will receive it too.
    cds_cidades.declarar(CamposCidade());
    cds_cidades.declarar({
        {"CI_CEP", FieldType::String, 8, "CEP", 0, nullptr, MascaraCep},
        {"CI_CODDIMOB", FieldType::Integer, 0, "Código DIMOB"},
        {"CI_CODIBGE", FieldType::String, 10, "Código IBGE"},
    });
    cds_condominios.declarar({
        {"CD_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"},
        {"CD_NOME", FieldType::String, 51, "Nome", Obrigatorio},
        {"CD_ENDERECO", FieldType::String, 100, "Endereço", Obrigatorio},
        {"CD_BAIRRO", FieldType::Integer, 0, "Bairro", 0, "0000"},
        {"CD_CEP", FieldType::String, 8, "CEP", 0, nullptr, MascaraCep},
        {"CD_ADMINISTRADORA", FieldType::Integer, 0, "Administradora", 0, "000"},
        {"CD_FONESINDICO", FieldType::String, 10, "Fone Síndico", 0, nullptr, MascaraTelefone},
        {"CD_FONEZELADOR", FieldType::String, 10, "Fone Zelador", 0, nullptr, MascaraTelefone},
    });
    cds_corretores.declarar({
        {"CO_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"CO_NOME", FieldType::String, 50, "Nome", Obrigatorio},
        {"CO_TIPO", FieldType::String, 1, "Tipo", Obrigatorio},
        {"CO_ENDERECO", FieldType::String, 50, "Endereço", Obrigatorio},
        {"CO_CIDADE", FieldType::Integer, 0, "Cidade", Obrigatorio},
        {"CO_CPF", FieldType::String, 11, "CPF", 0, nullptr, "999.999.999-99;0;_"},
        {"CO_CNPJ", FieldType::String, 14, "CNPJ", 0, nullptr, "99.999.999/9999-99;0;_"},
        {"CO_TELEFONE", FieldType::String, 10, "Telefone", 0, nullptr, MascaraTelefone},
        {"CO_CEP", FieldType::String, 8, "CEP", 0, nullptr, MascaraCep},
        {"CO_COMISSAO", FieldType::Currency, 0, "Comissão", 0, "###,###,###,##0.00"},
    });
    cds_corretores.field(QStringLiteral("CO_COMISSAO")).onGetText = ValorExibido;
    // CO_TIPO is required, and starting it with C means a new broker already meets that
    // requirement before the user touches the field.
    cds_corretores.regras.padroes = valoresIniciais({{"CO_PESSOA", "F"}, {"CO_TIPO", "C"}, {"CO_STATUS", "A"}});
    cds_empreendimentos.declarar({
        {"EM_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"},
        {"EM_NOME", FieldType::String, 51, "Nome", Obrigatorio},
        {"EM_ENDERECO", FieldType::String, 51, "Endereço", Obrigatorio},
        {"EM_CIDADE", FieldType::Integer, 0, "Cidade", 0, "000"},
        {"EM_CEP", FieldType::String, 8, "CEP", 0, nullptr, MascaraCep},
        {"EM_PROPIETARIO", FieldType::String, 51, "Proprietário", Obrigatorio},
        {"EM_AGENCIADOR", FieldType::Integer, 0, "Agenciador", 0, "000"},
        {"EM_DATACADASTRO", FieldType::Date, 0, "Data Cadastro", 0, nullptr, MascaraData},
        {"EM_DATAEXCLUISIVIDADE", FieldType::Date, 0, "Data Exclusividade", 0, nullptr, MascaraData},
    });
    cds_empreendimentos.regras.padroes =
        valoresIniciais({{"EM_ATIVO", "N"}, {"EM_EXCLUSIVIDADE", "N"}, {"EM_TIPO", "P"}, {"EM_ELEVADOR", "N"}});
    // The key of a state is its two-letter abbreviation, typed by the user, and not a number. That
    // is why it is marked required as well as key and why this chain has no row in the key table
    // further down.
    cds_estados.declarar({
        {"ES_UF", FieldType::String, 2, "Unidade Federação", Chave | Obrigatorio},
        {"ES_NOME", FieldType::String, 50, "Nome", Obrigatorio},
    });
    cds_estados.regras.antesDeGravar = estadoValido;
    cds_fornecedores.declarar({
        {"FO_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"},
        {"FO_TIPOPESSOA", FieldType::String, 1, "Pessoa"},
        {"FO_CPF", FieldType::String, 11, "CPF", 0, nullptr, MascaraCpf},
        {"FO_CNPJ", FieldType::String, 14, "CNPJ", 0, nullptr, MascaraCnpj},
        {"FO_CEP", FieldType::String, 8, "CEP", 0, nullptr, MascaraCep},
        {"FO_FONE", FieldType::String, 10, "Fone", 0, nullptr, MascaraTelefone},
        {"FO_CELULAR", FieldType::String, 10, "Celular", 0, nullptr, MascaraTelefone},
        {"FO_FAX", FieldType::String, 10, "Fax", 0, nullptr, MascaraTelefone},
    });
    // New suppliers start as companies, so documentoDoFornecedor looks at FO_CNPJ unless the type
    // is changed to F before saving.
    cds_fornecedores.regras.padroes = valoresIniciais({{"FO_TIPOPESSOA", "J"}, {"FO_CONTA_TIPO", "C"}});
    cds_fornecedores.regras.antesDeGravar = documentoDoFornecedor;
    cds_grupcli.declarar({{"GC_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"}});
    cds_grupimo.declarar({{"GI_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"}});
    cds_gruploc.declarar({{"GO_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"}});
    cds_NFSEServicos.declarar({{"NS_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"}});

    const struct
    {
        // This is a reference, so the loop below writes the rule into the module's own chain and
        // not into a copy of it.
        Cadeia &cadeia;
        const char *chave;
    } chaves[] = {
        {cds_administradoras, "AD_CODIGO"}, {cds_Agencias, "AC_CODIGO"},   {cds_agendatelefonica, "AG_CODIGO"},
        {cds_bairros, "BA_CODIGO"},         {cds_cidades, "CI_CODIGO"},    {cds_condominios, "CD_CODIGO"},
        {cds_corretores, "CO_CODIGO"},      {cds_empreendimentos, "EM_CODIGO"}, {cds_fornecedores, "FO_CODIGO"},
        {cds_grupcli, "GC_CODIGO"},         {cds_grupimo, "GI_CODIGO"},    {cds_gruploc, "GO_CODIGO"},
        {cds_NFSEServicos, "NS_CODIGO"},
    };
    // Gives the 13 numbered registries their key column. The fourteenth, cds_estados, is left out
    // because its key is text.
    for (const auto &c : chaves)
        c.cadeia.regras.chave = ChaveNova{QString::fromLatin1(c.chave)};
    // This list has all 14 chains, the states included. It runs after the hooks and keys are in
    // place, so LigarCadeia meets each chain with its rules already set.
    for (Cadeia *c : {&cds_administradoras, &cds_Agencias, &cds_agendatelefonica, &cds_bairros, &cds_cidades, &cds_condominios,
                      &cds_corretores, &cds_empreendimentos, &cds_estados, &cds_fornecedores, &cds_grupcli, &cds_grupimo,
                      &cds_gruploc, &cds_NFSEServicos})
        LigarCadeia(*c);

    // The callback reads AD_CIDADE from the record itself, so the chosen code must already be
    // stored there when it runs. It captures this because CepDaCidade needs the module's
    // connection.
    LigarConsulta(cds_administradoras, {"AD_CIDADE", "cidades", "CI_CODIGO", "CI_NOME", "CIDADES"},
                  [this](ds::DataSet &d) { CepDaCidade(d, "AD_CIDADE", "AD_CEP"); });
    LigarConsulta(cds_bairros, {"BA_CIDADE", "cidades", "CI_CODIGO", "CI_NOME", "CIDADES"});
    LigarConsulta(cds_cidades, {"CI_CODIBGE", "cidade_ibge", "MUNICIPIO", "CIDADE", "CIDADES IBGE"});
    LigarConsulta(cds_condominios, {"CD_ADMINISTRADORA", "administradoras", "AD_CODIGO", "AD_NOME", "ADMINISTRADORAS"});
    // A condominium stores no city of its own: its select reaches CIDADES through the
    // neighbourhood. CidadeDoBairro therefore writes the joined CI_CODIGO and CI_NOME, so the
    // screen shows the new city without the chain being opened again.
    LigarConsulta(cds_condominios, {"CD_BAIRRO", "bairros", "BA_CODIGO", "BA_NOME", "BAIRROS"},
                  [this](ds::DataSet &d) { CidadeDoBairro(d, "CD_BAIRRO", {"CI_CODIGO"}, "CD_CEP"); });
    LigarConsulta(cds_corretores, {"CO_CIDADE", "cidades", "CI_CODIGO", "CI_NOME", "CIDADES"});
    LigarConsulta(cds_empreendimentos, {"EM_AGENCIADOR", "corretor", "CO_CODIGO", "CO_NOME", "CORRETORES"});
    LigarConsulta(cds_empreendimentos, {"EM_CIDADE", "cidades", "CI_CODIGO", "CI_NOME", "CIDADES"},
                  [this](ds::DataSet &d) { CepDaCidade(d, "EM_CIDADE", "EM_CEP"); });
}

// Brings the postal code of the city held in campoCidade into campoCep. It queries CIDADES
// directly because the registries' selects join the city's code and name but not its CI_CEP.
void TDM::CepDaCidade(ds::DataSet &d, const char *campoCidade, const char *campoCep)
{
    SqlQuery q(SQLConnect());
    q.setSql(QStringLiteral("select CI_CEP from CIDADES where CI_CODIGO = :CI_CODIGO"));
    q.setParam(QStringLiteral("CI_CODIGO"), d.field(QString::fromLatin1(campoCidade)).value());
    q.open();
    // A city that isn't found and a city without a postal code both give an empty text here, and
    // the field is then left as it was. A null city code also ends this way, since an SQL equality
    // with null matches no row.
    const QString cep = q.eof() ? QString() : q.value(0).toString().trimmed();
    // A postal code already typed is the user's: the city only fills an empty one.
    ds::Field &campo = d.field(QString::fromLatin1(campoCep));
    if (!cep.isEmpty() && campo.asString().trimmed().isEmpty())
        campo.setValue(cep);
}

// Finds the city of a neighbourhood and copies its code into each column of camposCidade, then
// name, state and postal code. campoCep may be null when the caller has no postal code to fill,
// but CI_NOME must exist in the data set because it is fetched without a test.
void TDM::CidadeDoBairro(ds::DataSet &d, const char *campoBairro, std::initializer_list<const char *> camposCidade,
                         const char *campoCep, bool cepVazio)
{
    SqlQuery q(SQLConnect());
    q.setSql(QStringLiteral("select BA.BA_CIDADE, CI.CI_NOME, CI.CI_CEP, CI.CI_ESTADO from BAIRROS BA "
                            "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE where BA.BA_CODIGO = :PBAIRRO"));
    q.setParam(QStringLiteral("PBAIRRO"), d.field(QString::fromLatin1(campoBairro)).value());
    q.open();
    const QVariant cidade = q.eof() ? QVariant() : q.value(0);
    // The code is written even when it is null, so choosing a neighbourhood without a city clears
    // the city left by the previous choice.
    for (const char *campo : camposCidade)
        d.field(QString::fromLatin1(campo)).setValue(cidade);
    // Covers both an unknown neighbourhood and one with no city. It must come before the reads
    // below, which need a row; state and postal code keep their values on this path.
    if (cidade.isNull()) {
        d.field(QStringLiteral("CI_NOME")).clear();
        return;
    }
    const QString nome = q.value(1).toString().trimmed();
    const QString cep = q.value(2).toString().trimmed();
    const QString estado = q.value(3).toString().trimmed();
    if (!nome.isEmpty())
        d.field(QStringLiteral("CI_NOME")).setValue(nome);
    // The state is optional in the target: cds_condominios, for one, selects CI_CODIGO and CI_NOME
    // but no CI_ESTADO. findField lets such data sets go through where field would demand the
    // column.
    if (ds::Field *f = d.findField(QStringLiteral("CI_ESTADO")); f && !estado.isEmpty())
        f->setValue(estado);
    // With cepVazio set, a code already in the field stays; without it the city's code replaces
    // it. For a field holding 11111111 and a city with 22222222, the result is 11111111 in the
    // first case and 22222222 in the second. An empty city code never overwrites anything.
    if (campoCep && !cep.isEmpty() && !(cepVazio && !d.field(QString::fromLatin1(campoCep)).asString().isEmpty()))
        d.field(QString::fromLatin1(campoCep)).setValue(cep);
}

// The array is static because the returned span only points at it; a local array would be gone by
// the time the caller read the columns.
std::span<const DefCampo> TDM::CamposCidade()
{
    static const DefCampo campos[] = {
        {"CI_CODIGO", FieldType::Integer, 0, "Código", DefCampo::Chave, "0000"},
        {"CI_NOME", FieldType::String, 51, "Nome", DefCampo::Obrigatorio},
        {"CI_ESTADO", FieldType::String, 2, "Estado", DefCampo::Obrigatorio},
    };
    return campos;
}
