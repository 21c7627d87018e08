/*
 * Turns instalments of a receivable into collection titles and prepares the e-mails that carry
 * their slips. For a bank account each instalment takes the next our-number, and its title, item
 * and mark are written in one transaction; for a provider account the charge is requested first
 * and then stored under its identifier. A run that stops keeps the titles already committed, and
 * ResultadoTitulos tells the caller what was made, skipped or refused. The e-mail half finds the
 * stored titles again by the text in RM_CODCONTARECEBER, so both halves must build that text
 * alike. It produces one PDF per title and queues it in the e-mail window's list, which the user
 * then sees.
 */
#include "collection/TitulosParcelas.h"

#include "collection/ArquivosRemessa.h"
#include "collection/BancosCobranca.h"
#include "collection/BoletoDoTitulo.h"
#include "collection/CobrancasProvedor.h"
#include "collection/NossoNumero.h"
#include "common/data/Cadeia.h"
#include "boleto/UBoletoTitulo.h"
#include "common/data/ContaCobranca.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/CentralEnvioEmail.h"
#include "common/library/Instalacao.h"
#include "platform/data/MemDataSet.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "pix/ValidacaoCobranca.h"
#include "platform/core/EAbort.h"
#include "platform/ui/Dialogos.h"

#include <QDialog>
#include <QFile>

#include <map>
#include <memory>

namespace {

// Firebird's update conflict: another transaction changed the row first.
constexpr int ConflitoAtualizacao = -913;

// Account and number are padded with zeros on both sides, so a stored "123" and a given "00123"
// are the same title. The number is also trimmed, as stored values may carry blanks.
bool TituloExiste(const QSqlDatabase &db, int conta, const QString &numero)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 1 from REMESSA where LPAD(RM_CONTA, 10, '0') || LPAD(TRIM(RM_NOSSONUMERO), 20, '0') = "
                            "LPAD(cast(:CONTA as varchar(10)), 10, '0') || LPAD(cast(:NUMERO as varchar(20)), 20, '0')"));
    q.setParam(QStringLiteral("CONTA"), conta);
    q.setParam(QStringLiteral("NUMERO"), numero.trimmed());
    q.open();
    return !q.eof();
}

// Any type other than exactly "F", an empty one included, takes the CNPJ.
QString Documento(const SqlQuery &c)
{
    return (c.asString(QStringLiteral("CL_TIPOPESSOA")) != u"F" ? c.asString(QStringLiteral("CL_CNPJ")) : c.asString(QStringLiteral("CL_CPF")))
        .trimmed();
}

// The instalment's mark, value and due date; `travar` holds its row for the
// caller's transaction.
void LerParcela(SqlQuery &p, int conta, int parcela, bool travar)
{
    p.setSql(QStringLiteral("select CP_BOLETOGERADO, CP_VALOR, CP_VENCIMENTO from CONTASRECEBERPARC where CP_CONTA = :CONTA and "
                            "CP_PARCELA = :PARCELA") +
             (travar ? QStringLiteral(" with lock") : QString()));
    p.setParam(QStringLiteral("CONTA"), conta);
    p.setParam(QStringLiteral("PARCELA"), parcela);
    // The query is left open on its row: the caller tests eof() for an instalment that does not
    // exist and reads the columns from `p`.
    p.open();
}

// The instalments marked "a" in the chain, in its order, and their receivable.
QList<int> Marcadas(Cadeia &parcelas, int &contaReceber)
{
    // `contaReceber` is set from each marked row, so the last one decides and the marked rows are
    // taken to belong to one receivable. With nothing marked it keeps the caller's value. The
    // chain is left at its end.
    QList<int> marcadas;
    for (parcelas.first(); !parcelas.eof(); parcelas.next())
        if (parcelas.field(QStringLiteral("MARCADO")).asString() == u"a") {
            marcadas << parcelas.field(QStringLiteral("CP_PARCELA")).asInteger();
            contaReceber = parcelas.field(QStringLiteral("CP_CONTA")).asInteger();
        }
    return marcadas;
}

// A stored bank title as the slip builder takes it: its instruction lines
// as the slip's messages, its items with their values.
DadosBoleto DadosTituloGravado(const QSqlDatabase &db, const SqlQuery &t)
{
    const auto texto = [&](const char *c) { return t.asString(QString::fromLatin1(c)); };
    DadosBoleto d;
    d.nossoNumero = texto("RM_NOSSONUMERO").trimmed();
    d.sacadoNome = texto("RM_SACADONOME");
    d.sacadoTipoPessoa = texto("RM_SACADOTIPOPESSOA");
    d.sacadoCpfCnpj = texto("RM_SACADOCPFCNPJ");
    d.sacadoEndereco = texto("RM_SACADOENDERECO");
    d.sacadoCep = texto("RM_SACADOCEP");
    d.sacadoCidade = texto("RM_SACADOCIDADE");
    d.sacadoEstado = texto("RM_SACADOESTADO");
    d.sacadoBairro = texto("RM_SACADOBAIRRO");
    d.sacadoEmail = texto("RM_SACADOEMAIL");
    d.valorDocumento = t.asCurrency(QStringLiteral("RM_DOCUMENTOVALOR"));
    d.valorDesconto = t.asCurrency(QStringLiteral("RM_DOCUMENTODESCONTO"));
    d.dataDocumento = t.asDate(QStringLiteral("RM_DOCUMENTODATA"));
    d.dataVencimento = t.asDate(QStringLiteral("RM_DATAVENCIMENTO"));
    d.numeroDocumento = texto("RM_DOCUMENTONUMERO");
    // Blank instructions are dropped instead of leaving a gap: with the first and third filled,
    // the slip gets two messages.
    for (const char *m : {"RM_INSTRUCAO_1", "RM_INSTRUCAO_2", "RM_INSTRUCAO_3"})
        if (!texto(m).trimmed().isEmpty())
            d.mensagens << LinhaMensagemBoleto{texto(m)};
    SqlQuery itens(db);
    itens.setSql(QStringLiteral("select RI_DESCRICAO, RI_VALOR from REMESSAITEM where RI_CONTA = :CONTA and RI_NOSSONUMERO = :NUMERO "
                                "order by RI_ITEM"));
    // The title's own stored account and number are bound untouched, so the items must hold the
    // number in the same written form; the zero-padded comparison used elsewhere is not applied
    // here.
    itens.setParam(QStringLiteral("CONTA"), t.value(QStringLiteral("RM_CONTA")));
    itens.setParam(QStringLiteral("NUMERO"), t.value(QStringLiteral("RM_NOSSONUMERO")));
    itens.open();
    for (; !itens.eof(); itens.next()) {
        const Currency valor = itens.asCurrency(QStringLiteral("RI_VALOR"));
        // The item's one stored value fills all three amounts of the slip line.
        d.itens << ItemBoleto{itens.asString(QStringLiteral("RI_DESCRICAO")), valor, valor, valor};
    }
    return d;
}

} // namespace

// Works through the instalments in the given order, each with a transaction of its own, so a stop
// loses nothing already made. In the result `gerados` and `numeros` run in parallel, and
// `interrompido` tells that the run ended before its last instalment was dealt with.
ResultadoTitulos GerarTitulosParcelas(const QSqlDatabase &db, const ContaTitulos &conta, int contaReceber, const QList<int> &parcelas)
{
    ResultadoTitulos r;
    const QString convenio = ContaCobranca::LerConfiguracao(db, conta.conta, QStringLiteral("COBRANCAAILOSCONVENIO")).toString().trimmed();
    // The rule takes the bank's name, the stored text after "NNN - ".
    const QString nomeBanco = conta.banco.section(QStringLiteral(" - "), 1).trimmed();
    // One formatter serves both the number that is stored and the one the duplicate check looks
    // ahead to, so the two are compared in the same form.
    const auto texto = [&](qint64 n) { return FormatarNossoNumero(nomeBanco, convenio, QString::number(n)); };
    // Read once for the whole run and kept open on its row, from which both kinds of step take the
    // payer. The outer joins keep the receivable's row when its client or city is missing.
    // TELEFONE is the first of the three phones that is not null.
    SqlQuery cliente(db);
    cliente.setSql(QStringLiteral("select CR.CR_DOCUMENTO, CR.CR_OBSERVACOES, CL.CL_NOME, CL.CL_EMAIL, CL.CL_TIPOPESSOA, CL.CL_CPF, "
                                  "CL.CL_CNPJ, CL.CL_ENDERECORES, CL.CL_CEPRES, CL.CL_BAIRRORES, CI.CI_NOME, CI.CI_ESTADO, "
                                  "coalesce(CL.CL_FONERES, CL.CL_FONECOM, CL.CL_CELULAR) as TELEFONE "
                                  "from CONTASRECEBER CR left outer join CLIENTES CL on CL.CL_CODIGO = CR.CR_CLIENTE "
                                  "left outer join CIDADES CI on CI.CI_CODIGO = CL.CL_CIDADERES where CR.CR_CONTA = :CONTA"));
    cliente.setParam(QStringLiteral("CONTA"), contaReceber);
    cliente.open();

    // The title, its one item and the instalment's mark, inside the caller's
    // transaction: a bank title under its our-number, a provider title under
    // the charge's identifier with the charge's columns.
    const auto gravar = [&](int parcela, const SqlQuery &p, const QString &nosso, const QString &documento, const QString &nomeRemessa,
                            const QList<std::pair<QString, QVariant>> &outras) {
        const QVariant valor = p.asCurrency(QStringLiteral("CP_VALOR")).toVariant();
        const QDate vencimento = p.asDate(QStringLiteral("CP_VENCIMENTO"));
        // The charge's columns extend the insert: a pair (A, v) adds ", A" to the names and ", :A"
        // to the values. The names go into the SQL text as they are, while the values are bound
        // further down. Both lists are empty for a bank title.
        QString colunas, valores;
        for (const auto &[coluna, v] : outras) {
            colunas += QStringLiteral(", ") + coluna;
            valores += QStringLiteral(", :") + coluna;
        }
        SqlQuery titulo(db);
        titulo.setSql(QStringLiteral(
            "insert into REMESSA (RM_CONTA, RM_REMESSANOME, RM_SEQUENCIAL, RM_NOSSONUMERO, RM_SACADONOME, RM_SACADOEMAIL, "
            "RM_SACADOTIPOPESSOA, RM_SACADOCPFCNPJ, RM_SACADOENDERECO, RM_SACADOCEP, RM_SACADOCIDADE, RM_SACADOESTADO, RM_SACADOBAIRRO, "
            "RM_DOCUMENTOVALOR, RM_DOCUMENTODESCONTO, RM_DOCUMENTODATA, RM_DOCUMENTONUMERO, RM_DATAVENCIMENTO, RM_SITUACAO, "
            "RM_ENVIADOSITE, RM_ORIGEM, RM_CODCONTARECEBER, RM_INSTRUCAO_1, RM_INSTRUCAO_2, RM_INSTRUCAO_3, RM_CONTARECEBER%1) values "
            "(:CONTA, :REMESSANOME, 0, :NOSSO, :NOME, :EMAIL, :TIPO, :DOC, :ENDERECO, :CEP, :CIDADE, :ESTADO, :BAIRRO, :VALOR, 0, :HOJE, :NUMERO, "
            ":VENCIMENTO, 'ATIVO', 'N', 'CONTA REC', :CODCONTA, :I1, :I2, :I3, :RECEBER%2)")
                          .arg(colunas, valores));
        // This name decides the title's later path: an empty one leaves a bank title waiting for a
        // remittance file, and the provider's name keeps its titles out of that selection.
        titulo.setParam(QStringLiteral("REMESSANOME"), nomeRemessa);
        titulo.setParam(QStringLiteral("CONTA"), conta.conta);
        titulo.setParam(QStringLiteral("NOSSO"), nosso);
        titulo.setParam(QStringLiteral("NOME"), cliente.value(QStringLiteral("CL_NOME")));
        titulo.setParam(QStringLiteral("EMAIL"), cliente.value(QStringLiteral("CL_EMAIL")));
        titulo.setParam(QStringLiteral("TIPO"), cliente.value(QStringLiteral("CL_TIPOPESSOA")));
        titulo.setParam(QStringLiteral("DOC"), Documento(cliente));
        titulo.setParam(QStringLiteral("ENDERECO"), cliente.asString(QStringLiteral("CL_ENDERECORES")).trimmed());
        titulo.setParam(QStringLiteral("CEP"), cliente.asString(QStringLiteral("CL_CEPRES")).trimmed());
        titulo.setParam(QStringLiteral("CIDADE"), cliente.asString(QStringLiteral("CI_NOME")).trimmed());
        titulo.setParam(QStringLiteral("ESTADO"), cliente.asString(QStringLiteral("CI_ESTADO")).trimmed());
        titulo.setParam(QStringLiteral("BAIRRO"), cliente.asString(QStringLiteral("CL_BAIRRORES")).trimmed());
        titulo.setParam(QStringLiteral("VALOR"), valor);
        titulo.setParam(QStringLiteral("HOJE"), Relogio::Hoje());
        titulo.setParam(QStringLiteral("NUMERO"), documento);
        titulo.setParam(QStringLiteral("VENCIMENTO"), vencimento);
        // Instalment 3 of receivable 120 is stored as "3  120", with two blanks.
        // EnviarBoletosParcelas searches for exactly this text, and the settlement reads the
        // instalment from the part before the blanks, so the format must not change in one place
        // alone.
        titulo.setParam(QStringLiteral("CODCONTA"), QStringLiteral("%1  %2").arg(parcela).arg(contaReceber));
        for (int i = 0; i < 3; ++i)
            titulo.setParam(QStringLiteral("I%1").arg(i + 1), conta.linhas[i]);
        titulo.setParam(QStringLiteral("RECEBER"), contaReceber);

        SqlQuery item(db);
        // The item number is one above the highest already stored for this account and number, or
        // 1 for the first. The subselect has its own parameters, CONTA2 and NOSSO2, which must get
        // the same values as CONTA and NOSSO or the count would be taken from another title.
        item.setSql(QStringLiteral(
            "insert into REMESSAITEM (RI_CONTA, RI_REMESSANOME, RI_SEQUENCIAL, RI_NOSSONUMERO, RI_ITEM, RI_GRUPO, RI_TIPO, RI_DESCRICAO, "
            "RI_VALOR, RI_VALORPAGO, RI_VENCIMENTO, RI_MULTA, RI_CODLANC, RI_RECLOC, RI_GARANTIA, RI_LANCLOC, RI_TAXAADM, RI_TAXAADMSO, "
            "RI_RECPRO, RI_LANCPRG, RI_OBS) values (:CONTA, :REMESSANOME, 0, :NOSSO, (select coalesce(max(RI_ITEM), 0) + 1 from REMESSAITEM where "
            "RI_CONTA = :CONTA2 and LPAD(TRIM(RI_NOSSONUMERO), 20, '0') = LPAD(cast(:NOSSO2 as varchar(20)), 20, '0')), 0, 'C', :DESCRICAO, :VALOR, :VALOR2, "
            ":VENCIMENTO, 0, 0, 0, 0, 0, '0', '0', 0, 0, :OBS)"));
        item.setParam(QStringLiteral("CONTA"), conta.conta);
        item.setParam(QStringLiteral("CONTA2"), conta.conta);
        item.setParam(QStringLiteral("REMESSANOME"), nomeRemessa);
        item.setParam(QStringLiteral("NOSSO"), nosso);
        item.setParam(QStringLiteral("NOSSO2"), nosso);
        // The description is limited to 50 characters, cut from the end: with " Parc: " taking 7,
        // a document of up to 42 characters keeps a one-digit instalment number whole.
        item.setParam(QStringLiteral("DESCRICAO"), (cliente.asString(QStringLiteral("CR_DOCUMENTO")) + QStringLiteral(" Parc: ")
                                                    + QString::number(parcela)).left(50));
        item.setParam(QStringLiteral("VALOR"), valor);
        item.setParam(QStringLiteral("VALOR2"), valor);
        item.setParam(QStringLiteral("VENCIMENTO"), vencimento);
        item.setParam(QStringLiteral("OBS"), cliente.value(QStringLiteral("CR_OBSERVACOES")));

        // This mark is what later runs test before making a title. It is written in the title's
        // transaction, so neither can be stored without the other.
        SqlQuery marca(db);
        marca.setSql(QStringLiteral("update CONTASRECEBERPARC set CP_BOLETOGERADO = 'S' where CP_CONTA = :CONTA and CP_PARCELA = :PARCELA"));
        marca.setParam(QStringLiteral("CONTA"), contaReceber);
        marca.setParam(QStringLiteral("PARCELA"), parcela);
        // The extra values can be bound only now that the statement holding their placeholders is
        // set.
        for (const auto &[coluna, v] : outras)
            titulo.setParam(coluna, v);
        // Nothing is committed here. If any of the three statements throws, the caller's
        // transaction still covers those already run and must not be committed.
        titulo.execSql();
        item.execSql();
        marca.execSql();
    };

    // How one instalment ended: after Ignorado or Recusado the run goes on with the next, Parar
    // ends it, and Gerado means that `numero` holds the number of the new title.
    enum class Fim { Gerado, Ignorado, Recusado, Parar };
    // Shared with both steps: each sets it before returning Gerado, and the loop below copies it
    // into the result.
    qint64 numero = 0;
    const auto passo = [&](int parcela) {
        Transacao t(db);
        SqlQuery p(db);
        // The row is locked before its mark is read, so no other transaction can mark the
        // instalment between this check and the commit.
        LerParcela(p, contaReceber, parcela, true);
        if (p.eof() || p.asString(QStringLiteral("CP_BOLETOGERADO")) == u"S") {
            r.ignorados << parcela;
            return Fim::Ignorado;
        }
        // Taken only once the instalment has proved free, so that a skipped one uses up no number.
        numero = ContaCobranca::TomarContadorCobranca(db, conta.conta, QStringLiteral("COBRANCANUMREG"));
        const QString nosso = texto(numero);
        // The number after the one taken is tested too: when the counter gives 45, a stored 46
        // also stops the run, since the counter is then behind the titles already made. Going on
        // would soon reach a number in use.
        if (TituloExiste(db, conta.conta, nosso) || TituloExiste(db, conta.conta, texto(numero + 1))) {
            // Rolled back before the message, so that the instalment's lock does not last while
            // the user reads it.
            t.rollback();
            r.interrompido = true;
            Dialogos::MessageBox(QStringLiteral("Sequencial do \"Nosso Número\" já gerado anteriormente.\r\rVerifique o campo \"Nosso Número "
                                                "(próximo)\" aba \"Cobrança Bancária\" nas Configurações do Velquora.\r\rApós repita este "
                                                "procedimento de geração."),
                                 QStringLiteral("Erro (Nosso Número)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            return Fim::Parar;
        }
        try {
            // The document number is the bare counter value, while the our-number is the form the
            // bank's rule gives it. The empty file name leaves the title waiting for the
            // remittance.
            gravar(parcela, p, nosso, QString::number(numero), QString(), {});
            t.commit();
        } catch (const ErroBanco &e) {
            // A conflict is not reported here but passed to the loop below, which runs the whole
            // step again in a new transaction, with the instalment and the counter read afresh.
            if (e.codigo() == ConflitoAtualizacao)
                throw;
            r.interrompido = true;
            t.rollback();
            Dialogos::MessageDlg(QStringLiteral("A geração parou na parcela %1: %2").arg(parcela).arg(e.mensagem()), Dialogos::Tipo::Erro,
                                 Dialogos::BotaoOk);
            return Fim::Parar;
        }
        return Fim::Gerado;
    };
    // A provider account: the charge is checked and asked of the provider
    // before the instalment's transaction, so a refusal writes nothing and a
    // charge the database then refuses is named for cancelling.
    const bool provedor = BancoPixapay(conta.banco);
    // Chooses the kind of charge asked of the provider, and whether the receivable's document goes
    // along as its number.
    const bool pix = conta.banco.contains(QStringLiteral("Pixapay Pix Cobranca"));
    // The account's charges are read once and applied to each instalment of the run; a bank
    // account has no use for them here.
    const TaxasCobranca taxas = provedor ? LerTaxasCobranca(ConfiguracaoConta::Ler(db, conta.conta), {}) : TaxasCobranca{};
    const auto campo = [&](const char *nome) { return cliente.asString(QString::fromLatin1(nome)).trimmed(); };
    const auto passoProvedor = [&](int parcela) {
        // This first reading takes no lock, because the provider's answer is awaited after it and
        // a lock would make other workstations wait as well. The mark is therefore checked a
        // second time, under lock, before storing.
        SqlQuery antes(db);
        LerParcela(antes, contaReceber, parcela, false);
        if (antes.eof() || antes.asString(QStringLiteral("CP_BOLETOGERADO")) == u"S") {
            r.ignorados << parcela;
            return Fim::Ignorado;
        }
        const Currency valor = antes.asCurrency(QStringLiteral("CP_VALOR"));
        const QDate vencimento = antes.asDate(QStringLiteral("CP_VENCIMENTO"));
        // Data that fails the check leaves by EAbort, before the provider is asked for anything.
        // The loop below takes that as the end of the run, not just of this instalment.
        ValidarDadosCobranca(campo("CL_ENDERECORES"), campo("CL_BAIRRORES"), campo("CI_NOME"), valor, vencimento, campo("CL_CEPRES"),
                             campo("CL_NOME"), Documento(cliente));
        DadosCobranca dados;
        dados.SacadoNome = campo("CL_NOME");
        dados.SacadoCnpjCpf = Documento(cliente);
        dados.Endereco = campo("CL_ENDERECORES");
        // The client query brings no house number apart from the address, so a fixed text goes in
        // its place.
        dados.Numero = QStringLiteral("S/N");
        dados.Bairro = campo("CL_BAIRRORES");
        dados.Cep = campo("CL_CEPRES");
        dados.Cidade = campo("CI_NOME");
        dados.Uf = campo("CI_ESTADO");
        dados.Email = campo("CL_EMAIL");
        dados.Telefone = campo("TELEFONE");
        if (!pix)
            dados.NumeroDocumento = cliente.asString(QStringLiteral("CR_DOCUMENTO"));
        dados.Valor = valor;
        // The due date travels as text, day first: 5 March 2024 becomes "05/03/2024".
        dados.Vencimento = vencimento.toString(QStringLiteral("dd/MM/yyyy"));
        dados.Instrucao = taxas.instrucao;
        dados.DescontoTipo = QStringLiteral("$");
        dados.JurosMensal = taxas.jurosMensal;
        dados.Multa = taxas.multa;
        dados.TemplateId = QStringLiteral("EMPRESA_PADRAO");
        const QString rotulo = cliente.asString(QStringLiteral("CR_DOCUMENTO")).trimmed() + QStringLiteral(" Parc: ") + QString::number(parcela);
        CobrancaCriada c;
        // A refusal concerns this instalment alone: its reason is kept for the summary, nothing is
        // stored and the run continues.
        if (const Desfecho d = EnviarCobranca(conta.conta, pix, dados, c); !d.ok()) {
            r.recusadas << parcela;
            r.mensagens << MensagemCobrancaNaoCriada(rotulo, d);
            return Fim::Recusado;
        }
        // From here on the charge exists at the provider, so it must either be stored or be named
        // to the user. The reason for a failure is carried out of the block so that the message
        // appears after the transaction has ended.
        QString falha;
        try {
            Transacao t(db);
            SqlQuery p(db);
            LerParcela(p, contaReceber, parcela, true);
            if (p.eof() || p.asString(QStringLiteral("CP_BOLETOGERADO")) == u"S") {
                t.rollback();
                falha = QStringLiteral("a parcela recebeu um boleto em outra estação.");
            } else {
                // The title is stored under the charge's identifier, without a document number,
                // and with the columns the charge brought. Value and due date come from the locked
                // row, not from the first reading.
                gravar(parcela, p, c.idpk, QString(), QStringLiteral("Pixapay"), c.colunas());
                t.commit();
            }
        } catch (const ErroBanco &e) {
            // Conflicts are held here too, unlike in the bank step: passing one to the retry loop
            // would run this step from its start and ask the provider for a second charge.
            falha = e.mensagem();
        }
        if (!falha.isEmpty()) {
            r.interrompido = true;
            Dialogos::MessageDlg(MensagemCobrancaNaoGravada(c.idpk, rotulo, falha), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            return Fim::Parar;
        }
        // The title keeps the identifier as text; the result carries it as a number, which is 0
        // when the text is not one.
        numero = c.idpk.toLongLong();
        return Fim::Gerado;
    };
    for (int parcela : parcelas) {
        Fim fim = Fim::Parar;
        // Another workstation that took the account's counter while this one
        // waited for it: the instalment's step runs again after it.
        for (int tentativa = 1;; ++tentativa) {
            try {
                fim = provedor ? passoProvedor(parcela) : passo(parcela);
                break;
            } catch (const EAbort &) {
                // The check said why; the titles made so far stay.
                r.interrompido = true;
                return r;
            } catch (const ErroBanco &e) {
                // Just the update conflict earns another try: the first and second attempts go
                // round again, and a third conflict is reported like any other database error.
                if (e.codigo() != ConflitoAtualizacao || tentativa == 3) {
                    r.interrompido = true;
                    Dialogos::MessageDlg(QStringLiteral("A geração parou na parcela %1: %2").arg(parcela).arg(e.mensagem()),
                                         Dialogos::Tipo::Erro, Dialogos::BotaoOk);
                    return r;
                }
            }
        }
        if (fim == Fim::Parar)
            return r;
        if (fim == Fim::Ignorado || fim == Fim::Recusado)
            continue;
        // Both lists grow together, so that position i means the same instalment in each;
        // GerarTitulosMarcados relies on this.
        r.gerados << parcela;
        r.numeros << numero;
    }
    return r;
}

// Makes the titles of the marked instalments, shows their numbers in the chain and tells the user
// the outcome. The numbers are written back before any message, also after a stopped run, for the
// titles that were made.
void GerarTitulosMarcados(QWidget *dono, const QSqlDatabase &db, const ContaTitulos &conta, Cadeia &parcelas)
{
    int contaReceber = 0;
    const QList<int> marcadas = Marcadas(parcelas, contaReceber);
    if (marcadas.isEmpty())
        return;
    const ResultadoTitulos r = GerarTitulosParcelas(db, conta, contaReceber, marcadas);
    // The chain's own number of each instalment titled, once stored.
    for (qsizetype i = 0; i < r.gerados.size(); ++i)
        if (parcelas.locate(QStringLiteral("CP_PARCELA"), r.gerados.at(i))) {
            parcelas.edit();
            parcelas.field(QStringLiteral("NOSSONUMERO")).setValue(r.numeros.at(i));
            parcelas.post();
        }
    // Equal counts mean that no marked instalment was skipped, refused or left behind by a stop,
    // so the plain success message is enough.
    if (r.gerados.size() == marcadas.size()) {
        Dialogos::MessageDlg(QStringLiteral("Títulos gerados com sucesso."), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        if (Dialogos::MessageDlg(QStringLiteral("Deseja Abrir os Boletos na Tela de Cobrança Bancária?"), Dialogos::Tipo::Confirmacao,
                                 Dialogos::BotaoSim | Dialogos::BotaoNao)
            == Dialogos::Sim)
            ExibirJanelaRegistrada(dono, QStringLiteral("TFrm_CobrancaBancaria"), {});
        return;
    }
    // With three marked and one already titled, the text starts "Títulos gerados: 2 de 3 parcelas
    // marcadas." and then counts the one skipped. Refusals follow with the provider's reasons, one
    // per line.
    QString texto = QStringLiteral("Títulos gerados: %1 de %2 parcelas marcadas.").arg(r.gerados.size()).arg(marcadas.size());
    if (!r.ignorados.isEmpty())
        texto += QStringLiteral("\rParcelas que já tinham boleto: %1.").arg(r.ignorados.size());
    if (!r.recusadas.isEmpty())
        texto += QStringLiteral("\rCobranças recusadas pelo provedor: %1.\r").arg(r.recusadas.size()) + r.mensagens.join(u'\r');
    if (r.interrompido)
        texto += QStringLiteral("\rA geração foi interrompida.");
    Dialogos::MessageDlg(texto, Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
}

// Prepares the slips of the instalments' open titles and queues an e-mail line for each in the
// list of `central`; nothing is sent here. The result counts titles, not instalments: one with
// open titles in two accounts adds two.
int EnviarBoletosParcelas(const QSqlDatabase &db, int contaReceber, const QList<int> &parcelas, CentralEnvioEmail &central)
{
    SqlQuery cfg(db);
    cfg.setSql(QStringLiteral("select CF_NOMEIMOB, CF_BOLETOASSUNTORECIBO, CF_BOLETOMENSAGEM from CONFIGURACOES"));
    cfg.open();
    SqlQuery cliente(db);
    cliente.setSql(QStringLiteral("select CL.CL_CODIGO, CL.CL_NOME, CL.CL_EMAIL from CONTASRECEBER CR join CLIENTES CL on CL.CL_CODIGO = "
                                  "CR.CR_CLIENTE where CR.CR_CONTA = :CONTA"));
    cliente.setParam(QStringLiteral("CONTA"), contaReceber);
    cliente.open();
    // Folder and file name are joined directly below, so the folder must come with its closing
    // separator.
    const QString pasta = PastaEmailBoletos(cfg.asString(QStringLiteral("CF_NOMEIMOB")).trimmed(), Instalacao::LoginUsuarioLogado());
    // Each account's slip settings are read on its first title and reused for the rest of the
    // call.
    std::map<int, ContaBoleto> contas;
    int enviados = 0;
    for (int parcela : parcelas) {
        SqlQuery t(db);
        t.setSql(QStringLiteral("select * from REMESSA where RM_CONTARECEBER = :RECEBER and RM_CODCONTARECEBER = :CODIGO and "
                                "RM_ORIGEM = 'CONTA REC' and RM_SITUACAO not in ('LIQUIDADO', 'BAIXADO', 'BAIXADOMAN') "
                                "order by RM_CONTA, RM_NOSSONUMERO"));
        t.setParam(QStringLiteral("RECEBER"), contaReceber);
        // The same "instalment, two blanks, receivable" text that the title was stored with; one
        // blank less would find nothing.
        t.setParam(QStringLiteral("CODIGO"), QStringLiteral("%1  %2").arg(parcela).arg(contaReceber));
        for (t.open(); !t.eof(); t.next()) {
            const QString numero = t.asString(QStringLiteral("RM_NOSSONUMERO")).trimmed();
            const QDate vencimento = t.asDate(QStringLiteral("RM_DATAVENCIMENTO"));
            const QString pdf = pasta + NomePdfBoletoConta(vencimento, numero);
            if (t.asString(QStringLiteral("RM_REMESSANOME")).trimmed() == u"Pixapay") {
                bool pix = false;
                const QString gravado = PdfCobrancaGravada(db, numero, pix);
                // A provider title whose PDF cannot be had is passed over: it gets no e-mail line
                // and is not counted.
                if (gravado.isEmpty())
                    continue;
                // QFile::copy does not overwrite, so a PDF left from an earlier mailing has to go
                // first.
                QFile::remove(pdf);
                if (!QFile::copy(gravado, pdf))
                    continue;
            } else {
                const int conta = t.asInteger(QStringLiteral("RM_CONTA"));
                auto cb = contas.find(conta);
                if (cb == contas.end())
                    cb = contas.emplace(conta, ContaBoleto::Ler(db, conta)).first;
                TBoletoTitulo boleto;
                MontarBoletoTitulo(boleto, db, cb->second, DadosTituloGravado(db, t), UsoBoleto::Impressao);
                boleto.AdicionarBoleto();
                boleto.Imprimir(pdf);
                // The lines the payer got stay with a title stored without them.
                QString digitavel, barras;
                // The PDF is already printed at this point, so a failure to give the lines does
                // not hold back the e-mail. The update below is skipped when no typed line was
                // obtained.
                try {
                    digitavel = boleto.GetLinhaDigitavel();
                    barras = boleto.GetCodigoBarra();
                } catch (const std::exception &) {
                }
                SqlQuery linhas(db);
                // The last condition limits the update to a title whose typed line is blank, so
                // lines stored earlier are not replaced by the ones just computed.
                linhas.setSql(QStringLiteral("update REMESSA set RM_LINHADIGITAVEL = :LINHA, RM_NUMEROCODIGODEBARRAS = :BARRAS where RM_CONTA = "
                                             ":CONTA and RM_NOSSONUMERO = :NUMERO and coalesce(trim(RM_LINHADIGITAVEL), '') = ''"));
                linhas.setParam(QStringLiteral("LINHA"), digitavel);
                linhas.setParam(QStringLiteral("BARRAS"), barras);
                linhas.setParam(QStringLiteral("CONTA"), conta);
                linhas.setParam(QStringLiteral("NUMERO"), t.value(QStringLiteral("RM_NOSSONUMERO")));
                if (!digitavel.isEmpty())
                    linhas.execSql();
            }
            ds::MemDataSet &lista = central.ListaEmails();
            lista.append();
            lista.field(QStringLiteral("CE_CODIGO")).setValue(contaReceber);
            lista.field(QStringLiteral("CE_ASSUNTO")).setValue(cfg.value(QStringLiteral("CF_BOLETOASSUNTORECIBO")));
            lista.field(QStringLiteral("CE_MENSAGEM")).setValue(cfg.value(QStringLiteral("CF_BOLETOMENSAGEM")));
            // Without a client row the line is still queued and counted, just with no recipient
            // filled in.
            if (!cliente.eof()) {
                lista.field(QStringLiteral("CE_CLIENTES")).setValue(cliente.value(QStringLiteral("CL_CODIGO")));
                lista.field(QStringLiteral("CL_NOME")).setValue(cliente.value(QStringLiteral("CL_NOME")));
                lista.field(QStringLiteral("CE_EMAIL")).setValue(cliente.asString(QStringLiteral("CL_EMAIL")).trimmed());
            }
            // The reference is the due month: a title due on 5 March 2024 shows "03/24".
            lista.field(QStringLiteral("CE_REFERENCIA")).setValue(vencimento.toString(QStringLiteral("MM/yy")));
            // The list holds the path, not the content, so the PDF has to stay in the folder until
            // the e-mail has gone.
            lista.field(QStringLiteral("CE_ANEXO")).setValue(pdf);
            lista.field(QStringLiteral("CE_TIPO")).setValue(QStringLiteral("BOLETO"));
            lista.post();
            ++enviados;
        }
    }
    return enviados;
}

// Queues the slips of the marked instalments and opens the e-mail window over them. The window is
// created first because its list receives the lines, but it is shown only when at least one was
// queued.
void EnviarEmailMarcadas(QWidget *dono, const QSqlDatabase &db, Cadeia &parcelas)
{
    int contaReceber = 0;
    const QList<int> marcadas = Marcadas(parcelas, contaReceber);
    if (marcadas.isEmpty())
        return;
    const CentralBoletos c = CriarCentralBoletos(dono);
    if (!c.central)
        return;
    if (EnviarBoletosParcelas(db, contaReceber, marcadas, *c.central) == 0) {
        Dialogos::MessageDlg(QStringLiteral("Nenhuma das parcelas marcadas tem título gerado para enviar."), Dialogos::Tipo::Aviso,
                             Dialogos::BotaoOk);
        return;
    }
    // Appending leaves the list on its last line; the window should open on the first.
    c.central->ListaEmails().first();
    // `c` holds the window, and exec() returns only when it is closed, so the window and its list
    // live as long as they are in use. A window that is not a QDialog gives null and is not
    // opened.
    if (auto *dialogo = qobject_cast<QDialog *>(c.janela.get()))
        dialogo->exec();
}
