// The finance tables: day sequences of the two books, the defaults and
// look-ups of payables and receivables, the instalment rule, the payment
// methods' schedules.
#include "common/data/PortaLivros.h"
#include "common/data/UDM.h"
#include "platform/core/Relogio.h"

#include <stdexcept>

using ds::FieldType;

// Sets up the datasets behind the cash book, the bank book, payables, receivables and the small
// registries. Each one is built with its name, its table and the select that fills it, and
// TDM::ligarFinanceiro then declares columns and attaches rules before linking it. The two books
// share one set of rules, told apart by the column prefix, and leave their checks and day sequence
// to PortaLivros. The two kinds of instalment share another set in the same way. The settlement
// selects start from the supplier or client with outer joins, so one without accounts still gives
// a row whose account columns are null.
CadeiasFinanceiro::CadeiasFinanceiro(QObject *dono)
    : cds_bancos(dono, QStringLiteral("cds_bancos"), QStringLiteral("BANCOS"), QStringLiteral("select BN.* from BANCOS BN"))
    , cds_caixa(dono, QStringLiteral("cds_caixa"), QStringLiteral("CAIXA"), QStringLiteral("select * from CAIXA"))
    , cds_centrocustos(dono, QStringLiteral("cds_centrocustos"), QStringLiteral("CENTROCUSTO"), QStringLiteral("select * from CENTROCUSTO"))
    , cds_contacorrente(dono, QStringLiteral("cds_contacorrente"), QStringLiteral("CONTACORRENTE"),
                        QStringLiteral("select CC.*, CF.CC_AGENCIA from CONTACORRENTE CC "
                                       "left outer join CONFIGURACOES_COBRANCA CF on CF.CC_CODIGO = CC.CC_COBRANCA"))
    , cds_contaspagar(dono, QStringLiteral("cds_contaspagar"), QStringLiteral("CONTASPAGAR"),
                      QStringLiteral("select CG.*, FO.FO_CODIGO, FO.FO_NOME, FO.FO_CPF, FO.FO_CNPJ, FO.FO_ENDERECO, FO.FO_TIPOPESSOA, "
                                     "FO.FO_BAIRRO, FO.FO_CIDADE, FO.FO_CEP, FP.FP_CODIGO, FP.FP_DESCRICAO, CC.CC_CODIGO, "
                                     "CC.CC_DESCRICAO, CI.CI_NOME, CI.CI_ESTADO from CONTASPAGAR CG "
                                     "left outer join FORNECEDORES FO on FO.FO_CODIGO = CG.CG_FORNECEDOR "
                                     "left outer join FORMAPAGAMENTO FP on FP.FP_CODIGO = CG.CG_FORMAPGTO "
                                     "left outer join CENTROCUSTO CC on CC.CC_CODIGO = CG.CG_CENTROCUSTO "
                                     "left outer join CIDADES CI on CI.CI_CODIGO = FO.FO_CIDADE"))
    , cds_contaspagarparc(dono, QStringLiteral("cds_contaspagarparc"), QStringLiteral("CONTASPAGARPARC"),
                          QStringLiteral("select CGP.* from CONTASPAGARPARC CGP"))
    , cds_ContasPagConsulta(dono, QStringLiteral("cds_ContasPagConsulta"), QStringLiteral("CONTASPAGARPARC"),
                            QStringLiteral("select CG.CG_CONTA, CG.CG_DOCUMENTO, CG.CG_DATA, FP.FP_DESCRICAO, CG.CG_VALORTOTAL, CG.CG_ENTRADA, "
                                           "CGP.*, FO.*, CC.CC_CODIGO, CC.CC_DESCRICAO, CI.CI_CODIGO, CI.CI_NOME, CI.CI_ESTADO "
                                           "from FORNECEDORES FO "
                                           "left outer join CIDADES CI on CI.CI_CODIGO = FO.FO_CIDADE "
                                           "left outer join CONTASPAGAR CG on CG.CG_FORNECEDOR = FO.FO_CODIGO "
                                           "left outer join CONTASPAGARPARC CGP on CGP.CGP_CONTA = CG.CG_CONTA "
                                           "left outer join FORMAPAGAMENTO FP on FP.FP_CODIGO = CG.CG_FORMAPGTO "
                                           "left outer join CENTROCUSTO CC on CC.CC_CODIGO = CG.CG_CENTROCUSTO"))
    , cds_contasconsulta(dono, QStringLiteral("cds_contasconsulta"), QStringLiteral("CONTASRECEBERPARC"),
                         QStringLiteral("select CR.CR_CONTA, CR.CR_DOCUMENTO, CR.CR_DATA, FP.FP_DESCRICAO, CR.CR_VALORTOTAL, CR.CR_ENTRADA, "
                                        "CP.*, IM.IM_CODIGO, IM.IM_ENDERECO, CL.CL_CODIGO, CL.CL_NOME, CL.CL_TIPOPESSOA, CL.CL_CPF, "
                                        "CL.CL_CNPJ, CC.CC_CODIGO, CC.CC_DESCRICAO "
                                        "from CLIENTES CL "
                                        "left outer join CONTASRECEBER CR on CR.CR_CLIENTE = CL.CL_CODIGO "
                                        "left outer join CONTASRECEBERPARC CP on CP.CP_CONTA = CR.CR_CONTA "
                                        "left outer join IMOVEIS IM on IM.IM_CODIGO = CR.CR_IMOVEL "
                                        "left outer join FORMAPAGAMENTO FP on FP.FP_CODIGO = CR.CR_FORMAPGTO "
                                        "left outer join CENTROCUSTO CC on CC.CC_CODIGO = CR.CR_CENTROCUSTO"))
    , cds_contasreceber(dono, QStringLiteral("cds_contasreceber"), QStringLiteral("CONTASRECEBER"),
                        QStringLiteral("select CR.*, CL.CL_CODIGO, CL.CL_TIPOPESSOA, CL.CL_NOME, CL.CL_CPF, CL.CL_CNPJ, "
                                       "CL.CL_ENDERECORES, CL.CL_EMAIL, CL.CL_CEPRES, CL.CL_BAIRRORES, "
                                       "coalesce(CL.CL_FONERES, CL.CL_FONECOM, CL.CL_CELULAR) as TELEFONE, IM.IM_CODIGO, "
                                       "IM.IM_ENDERECO, FP.FP_CODIGO, FP.FP_DESCRICAO, CC.CC_CODIGO, CC.CC_DESCRICAO, "
                                       "CI.CI_CODIGO, CI.CI_NOME, CI.CI_ESTADO from CONTASRECEBER CR "
                                       "left outer join CLIENTES CL on CL.CL_CODIGO = CR.CR_CLIENTE "
                                       "left outer join IMOVEIS IM on IM.IM_CODIGO = CR.CR_IMOVEL "
                                       "left outer join FORMAPAGAMENTO FP on FP.FP_CODIGO = CR.CR_FORMAPGTO "
                                       "left outer join CENTROCUSTO CC on CC.CC_CODIGO = CR.CR_CENTROCUSTO "
                                       "left outer join CIDADES CI on CI.CI_CODIGO = CL.CL_CIDADERES"))
    , cds_contasreceberparc(dono, QStringLiteral("cds_contasreceberparc"), QStringLiteral("CONTASRECEBERPARC"),
                            QStringLiteral("select CP.* from CONTASRECEBERPARC CP"))
    , cds_formapagamentoparc(dono, QStringLiteral("cds_formapagamentoparc"), QStringLiteral("FORMAPAGAMENTOPARC"),
                             QStringLiteral("select * from FORMAPAGAMENTOPARC"))
    , cds_formaspagamento(dono, QStringLiteral("cds_formaspagamento"), QStringLiteral("FORMAPAGAMENTO"),
                          QStringLiteral("select * from FORMAPAGAMENTO"))
    , cds_grupolanc(dono, QStringLiteral("cds_grupolanc"), QStringLiteral("GRUPLANC"), QStringLiteral("select * from GRUPLANC"))
    , cds_historicos(dono, QStringLiteral("cds_historicos"), QStringLiteral("HISTORICOS"), QStringLiteral("select * from HISTORICOS"))
{
}

namespace {

// Flags of the column tables below; they are combined with |, as in a key column that must also be
// filled in.
constexpr auto Chave = DefCampo::Chave;
constexpr auto Obrigatorio = DefCampo::Obrigatorio;

void definir(ds::DataSet &d, const QString &campo, const QVariant &valor)
{
    d.field(campo).setValue(valor);
}

// A line of one of the two books: dated today, an entry, the next sequence of the day.
ds::DataSet::Evento novaLinhaDoLivro(TDM &dm, Cadeia &livro, const QString &prefixo)
{
    // The handler outlives this call, so the prefix is copied into it, while dm and the book are
    // held by reference and must live as long as the handler does.
    return [&dm, &livro, prefixo](ds::DataSet &d) {
        definir(d, prefixo + QStringLiteral("DATA"), Relogio::Hoje());
        definir(d, prefixo + QStringLiteral("TIPO"), QStringLiteral("E"));
        // The key comes last because the sequence is counted within the line's date, which has to
        // be in the row by then.
        dm.DefinirChave(livro, true);
    };
}

// The book lines the screens edit follow the ledger's rules: its day
// sequence, and its checks of date, direction, value, origin and account
// before a line is stored (an empty bank account becomes the default one);
// a stored line changes, or goes, only on its own date and when no
// operation keeps it.
void regrasDoLivro(Cadeia &livro, const QString &prefixo)
{
    // Not each dataset need carry the RECLOCPRO column, so it is searched for with findField;
    // without it the origin handed to the ledger is an empty string.
    const auto origem = [prefixo](const ds::DataSet &d) {
        const ds::Field *f = d.findField(prefixo + QStringLiteral("RECLOCPRO"));
        return f ? f->asString() : QString();
    };
    // The ledger is asked while the row still holds its stored date, before the user can type
    // another one. A tag other than 0 lets the edit begin without this question.
    livro.beforeEdit = [prefixo, origem](ds::DataSet &d) {
        if (d.tag() == 0)
            PortaLivros::Instalada().verificarAlteracao(d.field(prefixo + QStringLiteral("DATA")).asDate(), origem(d));
    };
    // Unlike the edit check, this one does not look at the tag, so a deletion is put to the ledger
    // whatever the tag holds.
    livro.beforeDelete = [prefixo, origem](ds::DataSet &d) {
        PortaLivros::Instalada().verificarExclusao(d.field(prefixo + QStringLiteral("DATA")).asDate(), origem(d));
    };
    livro.regras.chave = ChaveNova{prefixo + QStringLiteral("SEQ"), {prefixo + QStringLiteral("DATA")}, ChaveNova::Inicio::Nenhum};
    // The date is read from the row when the number is asked for, not when the line was begun, so
    // a line whose date was changed meanwhile gets a number of its new day.
    livro.regras.chave->aoGravar = [prefixo](Cadeia &c) {
        return PortaLivros::Instalada().sequenciaDoDia(c.dst().database(), c.tabela(), c.field(prefixo + QStringLiteral("DATA")).asDate());
    };
    // The ledger checks a plain map of the line and not the dataset. Columns are picked by prefix
    // alone, so names joined from other tables stay out unless they share it, as CC_AGENCIA does
    // in the bank book.
    livro.regras.antesDeGravar = [&livro, prefixo](ds::DataSet &d) {
        QVariantMap linha;
        for (const ds::Field *f : d.fields())
            if (f->name().startsWith(prefixo))
                linha.insert(f->name(), f->type() == FieldType::Currency ? f->asCurrency().toVariant() : f->value());
        // The map is filled completely before this call, since the checks see nothing else of the
        // line. If one of them throws, the copying back below does not happen.
        PortaLivros::Instalada().verificar(livro.dst().database(), livro.tabela(), linha);
        const QString conta = QStringLiteral("CC_COBRANCA");
        // The account is taken back from the map because the default one is put there, not in the
        // dataset. In the cash book the map holds CX_ columns, so the test fails and nothing is
        // written.
        if (linha.contains(conta) && d.findField(conta))
            definir(d, conta, linha.value(conta));
    };
}

// An instalment needs its account, number, due date and value; the library's
// required-field check is not used here.
ds::DataSet::Evento parcelaCompleta(const QString &prefixo)
{
    // The prefix selects the table: with "CP_" the columns tested are CP_CONTA, CP_PARCELA,
    // CP_VENCIMENTO and CP_VALOR. The first null one ends the save with the exception.
    return [prefixo](ds::DataSet &d) {
        for (const char *campo : {"CONTA", "PARCELA", "VENCIMENTO", "VALOR"}) {
            // Null is what counts as missing, so a value of 0 passes. The message names the due
            // date and the value, the two columns a user types, even when the account or the
            // number is the one missing.
            if (d.field(prefixo + QString::fromLatin1(campo)).isNull())
                throw std::runtime_error(QStringLiteral("Campos obrigatórios não informados.\rPor favor, preencha os campos "
                                                        "\"Vencimento\" e \"Valor\".")
                                             .toStdString());
        }
    };
}

// A new payable or receivable: dated today, no down payment, expected through the cash book.
ds::DataSet::Evento novaConta(const QString &prefixo)
{
    // Works for both kinds of account because their columns differ in the prefix alone; a column
    // added here must exist in CONTASPAGAR and CONTASRECEBER alike.
    return [prefixo](ds::DataSet &d) {
        definir(d, prefixo + QStringLiteral("DATA"), Relogio::Hoje());
        definir(d, prefixo + QStringLiteral("ENTRADA"), 0);
        definir(d, prefixo + QStringLiteral("CAIXACONTABANCARIA"), QStringLiteral("C"));
    };
}

// Builds the money column names of an instalment table, so that "CGP_" gives CGP_VALOR,
// CGP_VALORQUITADO, CGP_ACRESCIMO and CGP_DESCONTO. The list goes to CamposDinheiro, and each name
// must be declared in the table's columns.
QStringList valoresDaParcela(const QString &prefixo)
{
    QStringList campos;
    for (const char *campo : {"VALOR", "VALORQUITADO", "ACRESCIMO", "DESCONTO"})
        campos << prefixo + QString::fromLatin1(campo);
    return campos;
}

} // namespace

// The array is static because a span owns nothing: it points at these entries, which must still
// exist after the return. Date and sequence together make the key.
std::span<const DefCampo> TDM::CamposCaixa()
{
    static const DefCampo campos[] = {
        {"CX_DATA", FieldType::Date, 0, "Data Lançamento", Chave | Obrigatorio},
        {"CX_SEQ", FieldType::Integer, 0, "Sequencial", Chave, "000"},
        {"CX_VALOR", FieldType::Currency, 0, "Valor", 0, FormatoValor},
    };
    return campos;
}

// Built like the cash book's list, with a static array behind the span. CC_COBRANCA is not part of
// it and is declared apart in ligarFinanceiro.
std::span<const DefCampo> TDM::CamposContaCorrente()
{
    static const DefCampo campos[] = {
        {"CC_DATA", FieldType::Date, 0, "Data Lançamento", Chave | Obrigatorio},
        {"CC_SEQ", FieldType::Integer, 0, "Sequencial", Chave, "00000"},
        {"CC_VALOR", FieldType::Currency, 0, "Valor", 0, FormatoValor},
    };
    return campos;
}

// Runs in a fixed order: columns are declared, handlers and rules are put on them, LigarCadeia
// links each dataset, and the look-ups come last. A rule for a new column belongs after its
// declaration, because field() is asked for it by name.
void TDM::ligarFinanceiro()
{
    // For these registries the key is the column that needs a label and a format here; the other
    // columns of their selects are not listed.
    cds_bancos.declarar({{"BN_CODIGO", FieldType::Integer, 0, "Código", Chave, "00"}});
    cds_centrocustos.declarar({{"CC_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"}});
    cds_historicos.declarar({{"HS_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"}});
    cds_grupolanc.declarar({
        {"GL_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"GL_DESCRICAO", FieldType::String, 51, "Descrição", Obrigatorio},
    });

    cds_caixa.declarar(CamposCaixa());
    // The cash book's value gets a display handler alone, while the bank book's goes through
    // CamposDinheiro a few lines down.
    cds_caixa.field(QStringLiteral("CX_VALOR")).onGetText = ValorExibido;
    cds_contacorrente.declarar(CamposContaCorrente());
    cds_contacorrente.declarar({{"CC_COBRANCA", FieldType::Integer, 0, "Conta", 0, "000"}});
    CamposDinheiro(cds_contacorrente, {QStringLiteral("CC_VALOR")});
    // The books are paired by pointer so that the rules land on the members themselves and not on
    // copies. The prefix is all that differs between the two passes.
    for (const auto &[livro, prefixo] : {std::pair{&cds_caixa, QStringLiteral("CX_")}, std::pair{&cds_contacorrente, QStringLiteral("CC_")}}) {
        regrasDoLivro(*livro, prefixo);
        // The starting handler is set beside the key rule made by regrasDoLivro just before; it
        // relies on that rule when it asks for the new line's sequence.
        livro->regras.aoIniciar = novaLinhaDoLivro(*this, *livro, prefixo);
        livro->setPacketRecords(120);
        // For the cash book this gives "CX_DATA;CX_SEQ", so lines are ordered by day and, within a
        // day, by their sequence.
        livro->setIndexFieldNames(prefixo + QStringLiteral("DATA;") + prefixo + QStringLiteral("SEQ"));
        livro->setColumnLabels({{prefixo + QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
                                {prefixo + QStringLiteral("HISTORICO"), QStringLiteral("Histórico")},
                                {prefixo + QStringLiteral("TIPO"), QStringLiteral("Tipo")}});
    }

    // Apart from the key no column is marked required here, in contrast with the receivables
    // below, where client, date, document, payment method and total must be filled in.
    cds_contaspagar.declarar({
        {"CG_CONTA", FieldType::Integer, 0, "Código", Chave, "00000"},
        {"CG_FORNECEDOR", FieldType::Integer, 0, "Fornecedor", 0, "000"},
        {"CG_FORMAPGTO", FieldType::Integer, 0, "Forma Pagamento", 0, "000"},
        {"CG_VALORTOTAL", FieldType::Currency, 0, "Valor Total"},
        {"CG_ENTRADA", FieldType::Currency, 0, "Entrada"},
        {"CG_CENTROCUSTO", FieldType::Integer, 0, "Centro Custo", 0, "00"},
    });
    cds_contaspagar.regras.padroes = novaConta(QStringLiteral("CG_"));
    CamposDinheiro(cds_contaspagar, {QStringLiteral("CG_VALORTOTAL"), QStringLiteral("CG_ENTRADA")});

    // TELEFONE is no column of the table: the select takes the first of home, work and mobile
    // number that is not null, hence the Juntado flag.
    cds_contasreceber.declarar({
        {"CR_CONTA", FieldType::Integer, 0, "Código", Chave, "00000"},
        {"CR_CLIENTE", FieldType::Integer, 0, "Cliente", Obrigatorio, "0000"},
        {"CR_DATA", FieldType::Date, 0, "Data", Obrigatorio},
        {"CR_DOCUMENTO", FieldType::String, 30, "Documento", Obrigatorio},
        {"CR_FORMAPGTO", FieldType::Integer, 0, "Forma Pagamento", Obrigatorio, "000"},
        {"CR_VALORTOTAL", FieldType::Currency, 0, "Valor Total", Obrigatorio},
        {"CR_ENTRADA", FieldType::Currency, 0, "Entrada"},
        {"CR_IMOVEL", FieldType::Integer, 0, "Imóvel", 0, "0000"},
        {"CR_CENTROCUSTO", FieldType::Integer, 0, "Centro Custo", 0, "00"},
        {"TELEFONE", FieldType::String, 11, "Telefone", DefCampo::Juntado},
    });
    // The common defaults are built once and kept inside the handler; they run first, and the open
    // state is added because receivables have a CR_SITUACAO column to start.
    cds_contasreceber.regras.padroes = [padroes = novaConta(QStringLiteral("CR_"))](ds::DataSet &d) {
        padroes(d);
        definir(d, QStringLiteral("CR_SITUACAO"), QStringLiteral("ABERTA"));
    };
    // Switched off for receivables and, further down, for payment methods, while payables keep the
    // default. Code that saves both kinds of account cannot treat them alike.
    cds_contasreceber.regras.aplicarAoGravar = false;
    CamposDinheiro(cds_contasreceber, {QStringLiteral("CR_VALORTOTAL"), QStringLiteral("CR_ENTRADA")});

    // Account and instalment number form the key. Due date and value carry no required flag
    // because parcelaCompleta tests them.
    cds_contaspagarparc.declarar({
        {"CGP_CONTA", FieldType::Integer, 0, "Conta", Chave, "00000"},
        {"CGP_PARCELA", FieldType::Integer, 0, "Parcela", Chave, "00"},
        {"CGP_VENCIMENTO", FieldType::Date, 0, "Vencimento"},
        {"CGP_VALOR", FieldType::Currency, 0, "Valor"},
        {"CGP_VALORQUITADO", FieldType::Currency},
        {"CGP_ACRESCIMO", FieldType::Currency},
        {"CGP_DESCONTO", FieldType::Currency},
        {"CGP_DATAQUITACAO", FieldType::Date},
        {"CGP_OBSERVACAO", FieldType::String, 30},
    });
    // MARCADO and NOSSONUMERO are flagged Local: they stand beside the CP_ columns of the select
    // without being part of the table.
    cds_contasreceberparc.declarar({
        {"CP_CONTA", FieldType::Integer, 0, "Conta", Chave, "00000"},
        {"CP_PARCELA", FieldType::Integer, 0, "Parcela", Chave, "00"},
        {"CP_VENCIMENTO", FieldType::Date, 0, "Vencimento"},
        {"CP_VALOR", FieldType::Currency, 0, "Valor"},
        {"CP_VALORQUITADO", FieldType::Currency},
        {"CP_ACRESCIMO", FieldType::Currency},
        {"CP_DESCONTO", FieldType::Currency},
        {"CP_DATAQUITACAO", FieldType::Date},
        {"CP_OBSERVACAO", FieldType::String, 30},
        {"CP_BOLETOGERADO", FieldType::String, 1},
        {"CP_CONTAINTERROMPIDA", FieldType::String, 1},
        {"MARCADO", FieldType::String, 2, nullptr, DefCampo::Local},
        {"NOSSONUMERO", FieldType::Integer, 0, "Nosso Número", DefCampo::Local},
    });
    for (const auto &[parcelas, prefixo] :
         {std::pair{&cds_contaspagarparc, QStringLiteral("CGP_")}, std::pair{&cds_contasreceberparc, QStringLiteral("CP_")}}) {
        // Both lines belong together: with the general check off, parcelaCompleta is what stops an
        // incomplete instalment, so removing one without restoring the other changes what can be
        // stored.
        parcelas->regras.camposObrigatorios = false;
        parcelas->regras.antesDeGravar = parcelaCompleta(prefixo);
        CamposDinheiro(*parcelas, valoresDaParcela(prefixo));
    }

    cds_formaspagamento.declarar({
        {"FP_CODIGO", FieldType::Integer, 0, "Código", Chave, "000"},
        {"FP_PARCELAS", FieldType::Integer, 0, "Pacelas", Obrigatorio},
    });
    // Both flags start as an explicit "N", so a new method has a definite answer in each even when
    // the user leaves them alone.
    cds_formaspagamento.regras.padroes = [](ds::DataSet &d) {
        definir(d, QStringLiteral("FP_VENCPRIMEIRO"), QStringLiteral("N"));
        definir(d, QStringLiteral("FP_VENCAUTOMATICO"), QStringLiteral("N"));
    };
    // The schedule shown is the new method's own.
    cds_formaspagamento.regras.aoIniciar = [this](ds::DataSet &d) {
        // The order matters: the dataset is closed before its text is replaced, and the parameter
        // is set after the text that introduces it. The unfiltered select given in the constructor
        // is gone from then on.
        cds_formapagamentoparc.close();
        cds_formapagamentoparc.setCommandText(
            QStringLiteral("select * from FORMAPAGAMENTOPARC where FC_FORMAPAGAMENTO = :FC_FORMAPAGAMENTO"));
        // The code is taken as it stands at this moment. A method with no schedule rows yet opens
        // an empty list instead of showing the rows of the method seen before.
        cds_formapagamentoparc.setParam(QStringLiteral("FC_FORMAPAGAMENTO"), d.field(QStringLiteral("FP_CODIGO")).value());
        cds_formapagamentoparc.open();
    };
    cds_formaspagamento.regras.aplicarAoGravar = false;
    cds_formapagamentoparc.declarar({
        {"FC_FORMAPAGAMENTO", FieldType::Integer, 0, "Forma", Chave | Obrigatorio},
        {"FC_PARCELA", FieldType::Integer, 0, "Parcela", Chave | Obrigatorio},
        {"FC_PRAZO", FieldType::Integer, 0, "Prazo"},
    });

    // The struct holds references, so the loop sets the rule on the real members. The books are
    // absent because regrasDoLivro gave them their key, and the instalment and schedule tables
    // because theirs is made of two columns.
    const struct
    {
        Cadeia &cadeia;
        const char *chave;
    } chaves[] = {
        {cds_bancos, "BN_CODIGO"},      {cds_centrocustos, "CC_CODIGO"},  {cds_historicos, "HS_CODIGO"},
        {cds_grupolanc, "GL_CODIGO"},   {cds_contaspagar, "CG_CONTA"},    {cds_contasreceber, "CR_CONTA"},
        {cds_formaspagamento, "FP_CODIGO"},
    };
    for (const auto &c : chaves)
        c.cadeia.regras.chave = ChaveNova{QString::fromLatin1(c.chave)};
    // Lists all the members of CadeiasFinanceiro, the read-only ones too; a dataset added to the
    // struct has to be added here as well.
    for (Cadeia *c : {&cds_bancos, &cds_caixa, &cds_centrocustos, &cds_contacorrente, &cds_contaspagar, &cds_contaspagarparc,
                      &cds_ContasPagConsulta, &cds_contasconsulta,
                      &cds_contasreceber, &cds_contasreceberparc, &cds_formapagamentoparc, &cds_formaspagamento, &cds_grupolanc,
                      &cds_historicos})
        LigarCadeia(*c);

    // Each entry names the account's column, the look-up, the key and description columns and the
    // table. The description columns, such as FO_NOME, are also brought by the joins in the
    // constructor, so a rename has to be made in both places.
    LigarConsulta(cds_contaspagar, {"CG_FORNECEDOR", "fornecedores", "FO_CODIGO", "FO_NOME", "FORNECEDORES"});
    LigarConsulta(cds_contaspagar, {"CG_FORMAPGTO", "formapagamento", "FP_CODIGO", "FP_DESCRICAO", "FORMAPAGAMENTO"});
    LigarConsulta(cds_contaspagar, {"CG_CENTROCUSTO", "centrocusto", "CC_CODIGO", "CC_DESCRICAO", "CENTROCUSTO"});
    // The receivables' look-ups need the same care: CL_NOME, IM_ENDERECO, FP_DESCRICAO and
    // CC_DESCRICAO must remain in their select.
    LigarConsulta(cds_contasreceber, {"CR_CLIENTE", "clientes", "CL_CODIGO", "CL_NOME", "CLIENTES"});
    LigarConsulta(cds_contasreceber, {"CR_IMOVEL", "imoveis", "IM_CODIGO", "IM_ENDERECO", "IMOVEIS"});
    LigarConsulta(cds_contasreceber, {"CR_FORMAPGTO", "formapagamento", "FP_CODIGO", "FP_DESCRICAO", "FORMAPAGAMENTO"});
    LigarConsulta(cds_contasreceber, {"CR_CENTROCUSTO", "centrocusto", "CC_CODIGO", "CC_DESCRICAO", "CENTROCUSTO"});
}
