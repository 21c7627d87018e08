/*
 * Applies payment records, from a bank's return or a payment provider, to the titles stored in
 * REMESSA. AplicarRetorno passes them one by one to an Execucao, which finds the title, asks about
 * a differing value, changes the row and settles it in one transaction per title. The row read in
 * that transaction travels on as a TituloLido to the settlement and the list, sparing further
 * reads. Conflicts, engine errors and refusals arrive as exceptions that Tentar turns into a retry
 * or a stop. Committed titles form the new Apropriados.xml, written once the loop has ended.
 */
#include "bank_return/ApropriacaoRetorno.h"

#include "boleto/UBoletoRemessa.h"
#include "collection/LeituraCurta.h"
#include "collection/NossoNumero.h"
#include "common/data/ChaveNossoNumero.h"
#include "common/data/ExclusaoSite.h"
#include "common/data/RegrasLancamentos.h"
#include "common/data/SituacaoTitulo.h"
#include "common/library/EsperaTrava.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/PacoteXml.h"
#include "platform/data/SqlQuery.h"
#include "platform/log/Diagnostico.h"
#include "platform/ui/Dialogos.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace {

// Counts the first try as well, so a title is applied again at most twice.
constexpr int Tentativas = 3;
// Firebird's SQLCODE for a duplicate value in a primary or unique key; Tentar also looks at the
// constraint's name before it retries.
constexpr int ChaveDuplicada = -803;
// Closes a block of criticism lines, so that the blocks stay apart in the list.
const QString Tracos(65, u'-');

// The settlement's refusal that rolls the title back: the run says it and stops.
class RecusaRetorno : public std::runtime_error
{
public:
    // The text is kept as a QString beside the std::string of the base, so Parar shows it without
    // converting it back.
    explicit RecusaRetorno(const QString &m) : std::runtime_error(m.toStdString()), mensagem(m) {}
    QString mensagem;
};

// Another workstation changed the title since it was read.
struct TituloMudou
{
};

// Pads the label on the left so that the colons of lines with the same width align: "Nosso Numero:
// " has 14 characters and gets 32 blanks at width 46. A label longer than the width is not cut.
QString Rotulo(int largura, const QString &rotulo, const QString &valor)
{
    return (rotulo + QStringLiteral(": ")).rightJustified(largura) + valor;
}

// "#########0.00" with the decimal comma.
QString Valor(const Currency &c)
{
    return c.rounded2().toSql(2).replace(u'.', u',');
}

// A title as one read found it. Texts used for comparing are trimmed, while the number and the
// remittance name stay as stored because they are written back or used as keys.
struct Titulo
{
    ChaveTitulo chave;
    QString nossoNumero;  // as stored
    // The raw state, with any padding or null, which Alterar demands to find unchanged in the row;
    // situacao is its trimmed form for comparisons.
    QVariant situacaoLida;
    QString situacao, reciboBaixaManual, origem, documentoNumero, sacadoNome, tipoPessoa, cpfCnpj, remessaNome, primeiraDescricao;
    int locacao = 0, contaReceber = 0, sequencial = 0;
    Currency documentoValor, valorPago;
    QDate dataPagamento;
    // Rental, month and year taken from the document number; empty when that number can't be read
    // as such, which bars a rent title from settlement.
    std::optional<DocumentoTitulo> documento;
    // The row as read, for the settlement while the transaction it was read
    // in (`transacao`, the run's count of them; 0 when read outside one) lasts.
    std::optional<TituloLido> lido;
    quint64 transacao = 0;
};

// Builds the title from a row's columns. A column absent from the map reads as empty text, zero or
// a null date, so a narrower row raises no error here.
Titulo DaLinha(int conta, const QVariantMap &linha, const QString &primeiraDescricao)
{
    const auto texto = [&](const QString &c) { return linha.value(c).toString(); };
    const auto inteiro = [&](const QString &c) { return linha.value(c).toInt(); };
    const auto dinheiro = [&](const QString &c) { return Currency::fromVariant(linha.value(c)); };
    Titulo t;
    t.chave = ChaveTitulo{conta, texto(QStringLiteral("RM_NOSSONUMERO"))};
    t.nossoNumero = t.chave.nossoNumero;
    t.situacaoLida = linha.value(QStringLiteral("RM_SITUACAO"));
    t.situacao = t.situacaoLida.toString().trimmed();
    t.reciboBaixaManual = texto(QStringLiteral("RM_RECIBOBAIXAMANUAL")).trimmed();
    t.origem = texto(QStringLiteral("RM_ORIGEM")).trimmed();
    t.documentoNumero = texto(QStringLiteral("RM_DOCUMENTONUMERO")).trimmed();
    t.sacadoNome = texto(QStringLiteral("RM_SACADONOME")).trimmed();
    t.tipoPessoa = texto(QStringLiteral("RM_SACADOTIPOPESSOA")).trimmed();
    t.cpfCnpj = texto(QStringLiteral("RM_SACADOCPFCNPJ")).trimmed();
    t.remessaNome = texto(QStringLiteral("RM_REMESSANOME"));
    t.sequencial = inteiro(QStringLiteral("RM_SEQUENCIAL"));
    t.locacao = inteiro(QStringLiteral("RM_LOCACAO"));
    t.contaReceber = inteiro(QStringLiteral("RM_CONTARECEBER"));
    t.documentoValor = dinheiro(QStringLiteral("RM_DOCUMENTOVALOR"));
    t.valorPago = dinheiro(QStringLiteral("RM_VALORPAGO"));
    t.dataPagamento = linha.value(QStringLiteral("RM_DATAPGTO")).toDate();
    t.primeiraDescricao = primeiraDescricao;
    t.documento = LerNumeroDocumentoTitulo(t.documentoNumero);
    return t;
}

// Text as the engine compares it: trailing blanks do not count.
QString SemBrancosFinais(QString texto)
{
    // trimmed() would not do: it also removes leading blanks, and those do count in the
    // comparison.
    while (texto.endsWith(u' '))
        texto.chop(1);
    return texto;
}

// What the run reads of a title beyond the settlement's own columns: the
// rest of the last application list's, the payer's e-mail (a rent title's
// rental's bank address, else its tenant's; a receivable's client's) and the
// name of the client with the payer's CPF (a person) or CNPJ.
const QString &ColunasRetorno()
{
    // nullif turns a blank bank address into null, so coalesce moves on to the tenant's own
    // e-mail. A title with both a rental and a receivable is treated as rent, and one with neither
    // gets null. "first 1" keeps the name subselects to a single row when several clients share a
    // document.
    static const QString colunas = QStringLiteral(
        "REMESSA.RM_SACADOENDERECO, REMESSA.RM_SACADOCEP, REMESSA.RM_SACADOCIDADE, REMESSA.RM_SACADOESTADO, REMESSA.RM_SACADOBAIRRO, "
        "REMESSA.RM_DOCUMENTODATA, REMESSA.RM_DATAVENCIMENTO, "
        "case when coalesce(REMESSA.RM_LOCACAO, 0) <> 0 then (select coalesce(nullif(trim(LO.LO_EMAILPELOBANCOENDERECO), ''), trim(CL.CL_EMAIL)) "
        "from LOCACOES LO left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO where LO.LO_CODIGO = REMESSA.RM_LOCACAO) "
        "when coalesce(REMESSA.RM_CONTARECEBER, 0) <> 0 then (select trim(CL.CL_EMAIL) from CONTASRECEBER CR "
        "join CLIENTES CL on CL.CL_CODIGO = CR.CR_CLIENTE where CR.CR_CONTA = REMESSA.RM_CONTARECEBER) end as EMAIL_PAGADOR, "
        "case when trim(REMESSA.RM_SACADOTIPOPESSOA) = 'F' "
        "then (select first 1 CL.CL_NOME from CLIENTES CL where CL.CL_CPF = trim(coalesce(REMESSA.RM_SACADOCPFCNPJ, ''))) "
        "else (select first 1 CL.CL_NOME from CLIENTES CL where CL.CL_CNPJ = trim(coalesce(REMESSA.RM_SACADOCPFCNPJ, ''))) end as NOME_PAGADOR");
    return colunas;
}

// Reads always ask for the same extra columns, so a row can serve the settlement, NomePagador and
// RegistroApropriado alike.
std::optional<TituloLido> LerLinha(const QSqlDatabase &db, const ChaveTitulo &chave)
{
    return TituloLido::Ler(db, chave, ColunasRetorno());
}

// Returns nothing when no row matches. The short read is ended explicitly before the title is
// handed back.
std::optional<Titulo> LerTitulo(const QSqlDatabase &db, int conta, const QString &nosso)
{
    const ChaveTitulo chave{conta, nosso};
    LeituraCurta leitura(db);
    std::optional<Titulo> t;
    // By the title index's own expression, with the row and items the
    // settlement takes; the first item's description for the criticisms is
    // that of the first item stored under the title's own number.
    if (std::optional<TituloLido> lido = LerLinha(db, chave)) {
        const QString numero = SemBrancosFinais(lido->valor(QStringLiteral("RM_NOSSONUMERO")).toString());
        QString descricao;
        for (const QVariantMap &item : *lido->itens()) {
            if (SemBrancosFinais(item.value(QStringLiteral("RI_NOSSONUMERO")).toString()) == numero) {
                descricao = item.value(QStringLiteral("RI_DESCRICAO")).toString().trimmed();
                break;
            }
        }
        // The title has to be built before the next line moves the row into it, since it is built
        // from that row's columns.
        t = DaLinha(conta, lido->colunas(), descricao);
        t->lido = std::move(lido);
    }
    leitura.Fim();
    return t;
}

// Month and year as "03/25", or empty when the document number could not be read.
QString Mes(const Titulo &t)
{
    return t.documento ? t.documento->mes + u'/' + t.documento->ano : QString();
}

// The rental inside the document number wins over the RM_LOCACAO column, which serves only when
// that number is unreadable.
int Locacao(const Titulo &t)
{
    return t.documento ? t.documento->locacao : t.locacao;
}

// The payer's name as the run's read brought it; read here for a row read without it.
QString NomePagador(const QSqlDatabase &db, const Titulo &t, const TituloLido &lido)
{
    // Looks for the column itself, not for a value: a null name means that no client matched, and
    // gives an empty text without a second query.
    if (const auto nome = lido.colunas().constFind(QStringLiteral("NOME_PAGADOR")); nome != lido.colunas().cend())
        return nome->toString().trimmed();
    SqlQuery q(db);
    q.setSql(t.tipoPessoa == u"F" ? QStringLiteral("select first 1 CL_NOME from CLIENTES where CL_CPF = :P")
                                  : QStringLiteral("select first 1 CL_NOME from CLIENTES where CL_CNPJ = :P"));
    q.setParam(QStringLiteral("P"), t.cpfCnpj);
    q.open();
    return q.eof() ? QString() : q.value(0).toString().trimmed();
}

// One item to be stored for a value the bank reported. The amount carries its sign, negative when
// it lowers the title, and the description is UTF-8.
struct ItemBanco
{
    const char *tipo;
    const char *descricao;
    Currency valor;
};

} // namespace

// Copies what the run needs from the parsed return into plain records. It fills neither the charge
// identifier nor the due date, which only the provider path reads.
QList<TituloRetorno> TitulosDoRetorno(const TBoletoRemessa &retorno)
{
    QList<TituloRetorno> r;
    for (int i = 0; i < retorno.Titulos.Count(); ++i) {
        const TBoletoTitulo &b = retorno.Titulos.GetItem(i);
        TituloRetorno t;
        t.nossoNumero = b.NossoNumero;
        t.banco = b.Cedente.ContaBancaria.Banco.Codigo();
        t.ocorrencia = b.TipoOcorrencia;
        // Filled by position, so the order has to follow the fields of ValoresRetorno; swapping
        // two amounts would still compile. The occurrence date becomes the payment date.
        t.valores = {b.ValorDocumento, b.ValorDespesaCobranca, b.ValorAbatimento, b.ValorDesconto, b.ValorMoraJuros, b.ValorIOF,
                     b.ValorOutrasDespesas, b.ValorOutrosCreditos, b.ValorRecebido, b.DataOcorrencia};
        r.append(t);
    }
    return r;
}

// Lists the numbers under which a title may be stored, in the order in which they are tried;
// ProcessarArquivo takes the first that finds one.
QStringList NumerosConsulta(const QString &nossoNumero, const QString &banco, TLayoutArquivo layoutArquivo, const QString &prefixo999)
{
    const QString n = nossoNumero.trimmed();
    // This layout has a single candidate, the first seven characters, with no fallback to the full
    // number.
    if (banco == u"033" && layoutArquivo == laCNAB400)
        return {n.left(7)};
    QStringList r;
    // The configured prefix is dropped only if something remains after it. With prefix "12",
    // "12000345" is tried as "000345" and then in full.
    if (banco == u"999" && !prefixo999.trimmed().isEmpty() && n.startsWith(prefixo999.trimmed()) && n.size() > prefixo999.trimmed().size())
        r << n.mid(prefixo999.trimmed().size());
    r << n;
    bool digitos = !n.isEmpty();
    for (const QChar c : n)
        digitos = digitos && c.isDigit();
    // Long or non-numeric numbers may wrap the stored one, so a slice is tried last. For bank 001,
    // "12345670000000042" gives "0000000042"; for another bank, "10900012345" gives "00012".
    if (!digitos || n.size() > 10)
        r << (banco == u"001" ? n.mid(7, 10) : n.mid(3, 5));
    // A number too short for the slice yields an empty candidate, which is removed, so a blank
    // number can leave the list empty.
    r.removeAll(QString());
    r.removeDuplicates();
    return r;
}

// Settles a title whose row already says it is paid. It begins and commits no transaction of its
// own: the caller's must be open, and a RecusaRetorno has to undo everything written here. The
// order matters, since the items and the corrected paid value come first and the receipt, the
// posting and the instalment are based on them.
ResultadoQuitacaoRetorno QuitarTituloRetorno(const QSqlDatabase &db, const ChaveTitulo &chave, const ValoresRetorno &v,
                                             const OpcoesQuitacaoRetorno &opcoes)
{
    // Read once, as the title's change left it; the settlement routines take this row.
    std::optional<TituloLido> lido = opcoes.lido ? std::optional<TituloLido>(*opcoes.lido) : LerLinha(db, chave);
    if (!lido)
        throw RecusaRetorno(QStringLiteral("Título \"%1\" não encontrado.").arg(chave.nossoNumero));
    const Titulo t = DaLinha(chave.conta, lido->colunas(), lido->primeiraDescricao());
    // Stands in when the caller brings no ContasQuitacao; the run passes the same one for all its
    // titles.
    ContasQuitacao contasProprias;
    // Points at the local row instead of copying it, so the settlement routines see the items
    // forgotten and the values altered further down.
    const LidosQuitacao lidos{&*lido, opcoes.contas ? opcoes.contas : &contasProprias};
    ResultadoQuitacaoRetorno r;
    const int locacao = Locacao(t);
    const QString mes = Mes(t);
    static const QString condicao = CondicaoChaveTitulo(QStringLiteral("RI_CONTA"), QStringLiteral("RI_NOSSONUMERO"));
    // Dates the difference items and a tenant's credit: a provider's by the charge's due date, a
    // bank's by the payment.
    const QDate dataDiferenca = opcoes.provedor ? opcoes.vencimento : v.pagamento;

    // The bank's values as items, numbered after the title's last one.
    if (opcoes.itensBanco) {
        // Finds the highest item number in use, from the items already in memory or else from the
        // table. A title whose last item is 3 gets its first bank item as 4, and one without items
        // starts at 1.
        int item = 0;
        if (lido->itens()) {
            for (const QVariantMap &i : *lido->itens())
                item = std::max(item, i.value(QStringLiteral("RI_ITEM")).toInt());
        } else {
            SqlQuery q(db);
            q.setSql(QStringLiteral("select coalesce(max(RI_ITEM), 0) from REMESSAITEM where %1").arg(condicao));
            q.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(t.chave));
            q.open();
            item = q.value(0).toInt();
        }
        // Deductions are stored negative, interest and credits positive. Only amounts above zero
        // make an item, so the zero or negative discount and interest that a provider settlement
        // brings make none.
        QList<ItemBanco> itens;
        if (v.despesaCobranca > Currency() && opcoes.lancarTaxaBancaria)
            itens.append({"B", "Despesa de Cobrança (Banco)", -v.despesaCobranca});
        if (v.abatimento > Currency())
            itens.append({"M", "Valor de Abatimento (Banco)", -v.abatimento});
        if (v.desconto > Currency())
            itens.append({"D", "Valor de Desconto (Banco)", -v.desconto});
        if (v.outrasDespesas > Currency())
            itens.append({"O", "Outras Despesas (Banco)", -v.outrasDespesas});
        if (v.iof > Currency())
            itens.append({"I", "Valor IOF (Banco)", -v.iof});
        if (v.moraJuros > Currency())
            itens.append({"J", "Juros de Mora (Banco)", v.moraJuros});
        if (v.outrosCreditos > Currency())
            itens.append({"C", "Outros Créditos (Banco)", v.outrosCreditos});
        // What the bank paid beyond or short of the value with no reason given;
        // a shortfall lowers the title like the bank's own abatement.
        Currency diferenca;
        // Applies only when no named item was made. For a document of 1000,00, a receipt of
        // 1010,00 gives a credit of 10,00 and one of 980,00 a reduction of -20,00.
        if (itens.isEmpty() && v.recebido > v.documento) {
            diferenca = v.recebido - v.documento;
            itens.append({"C", "Crédito não especificado (Banco)", diferenca});
        } else if (itens.isEmpty() && v.recebido < v.documento) {
            diferenca = v.recebido - v.documento;
            itens.append({"M", "Abatimento não especificado (Banco)", diferenca});
        }
        EscritaLinha escrita(db);
        // The settlement reads the items again, with these.
        if (!itens.isEmpty())
            lido->EsquecerItens();
        // The items go under the title's number as stored, and their paid value equals their
        // value, so the sum of paid items further down takes them in.
        for (const ItemBanco &i : itens) {
            escrita.Inserir(QStringLiteral("REMESSAITEM"),
                            {{QStringLiteral("RI_CONTA"), t.chave.conta},
                             {QStringLiteral("RI_REMESSANOME"), t.remessaNome},
                             {QStringLiteral("RI_SEQUENCIAL"), t.sequencial},
                             {QStringLiteral("RI_NOSSONUMERO"), t.nossoNumero},
                             {QStringLiteral("RI_ITEM"), ++item},
                             {QStringLiteral("RI_LOCACAO"), locacao ? QVariant(locacao) : QVariant()},
                             {QStringLiteral("RI_TIPO"), QString::fromLatin1(i.tipo)},
                             {QStringLiteral("RI_DESCRICAO"), QString::fromUtf8(i.descricao)},
                             {QStringLiteral("RI_VALOR"), i.valor.toVariant()},
                             {QStringLiteral("RI_VALORPAGO"), i.valor.toVariant()},
                             {QStringLiteral("RI_MESREF"), mes},
                             {QStringLiteral("RI_VENCIMENTO"), dataDiferenca},
                             {QStringLiteral("RI_MULTA"), 0},
                             {QStringLiteral("RI_CODLANC"), 0},
                             {QStringLiteral("RI_LANCPRG"), 0}});
        }
        // The difference moves the stored value to what came in; the receipt and the posting take it.
        if (!diferenca.isZero() && !opcoes.provedor) {
            // For 1000,00 stored and a difference of -20,00 the row becomes 980,00. A provider's
            // title skips this because its stored value already is the amount received. An update
            // that doesn't hit exactly one row refuses the settlement.
            const QVariantMap valor{{QStringLiteral("RM_VALORPAGO"), (t.valorPago + diferenca).toVariant()}};
            if (escrita.Atualizar(QStringLiteral("REMESSA"), valor,
                                  {{QStringLiteral("RM_CONTA"), t.chave.conta}, {QStringLiteral("RM_NOSSONUMERO"), t.nossoNumero}})
                != 1)
                throw RecusaRetorno(QStringLiteral("O valor pago do título \"%1\" não foi gravado.").arg(t.nossoNumero.trimmed()));
            // Keeps the row in memory level with the table, since the paid value is read from it
            // just below.
            lido->Alterar(valor);
        }
    }
    // Read after the correction above, so it already includes an unexplained difference.
    const Currency valorPago = Currency::fromVariant(lido->valor(QStringLiteral("RM_VALORPAGO")));

    // The liquidation rule: only a bank's abatement or discount asks what the items add up to.
    const bool reduzido = !v.abatimento.isZero() || !v.desconto.isZero();
    // Stays zero and unused unless there is a reduction; the branch below asks for `reduzido`
    // first.
    Currency pago;
    if (reduzido) {
        SqlQuery q(db);
        // The sum is limited to the title's rental when it has one.
        q.setSql(QStringLiteral("select sum(RI_VALORPAGO) from REMESSAITEM where %1%2")
                     .arg(condicao, t.locacao ? QStringLiteral(" and RI_LOCACAO = :PLOC") : QString()));
        q.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(t.chave));
        if (t.locacao)
            q.setParam(QStringLiteral("PLOC"), t.locacao);
        q.open();
        pago = Currency::fromVariant(q.value(0));
        // With no items the sum is null, and it may also be negative; the stored paid value then
        // takes its place.
        if (pago <= Currency())
            pago = valorPago;
    }
    // A provider's net is its charge less what came in short of it.
    const Currency liquido = opcoes.provedor ? std::min(v.documento, v.recebido) : v.documento - v.abatimento - v.desconto;
    // Titles of any other origin take the receivable's wording in the book, while an instalment is
    // settled only for "CONTA REC".
    const bool aluguel = t.origem == u"LOCACAO";
    LancamentoTitulo l;
    l.livro = Razao::Livro::ContaCorrente;
    // Whatever the branch, the book gets the stored paid value: what came in.
    l.valor = valorPago;
    const QString pagador = NomePagador(db, t, *lido);
    // A net below what the items add up to doesn't cover the rent, so the tenant is credited and
    // the receipt stays open. A provider charge of 800,00, paid in full, against items of 1000,00
    // gives a net of 800,00 and a credit of 800,00.
    if (reduzido && liquido < pago) {
        if (aluguel) {
            // The credit and the book's document both need the rental and month from the document
            // number.
            if (!t.documento)
                throw RecusaRetorno(QStringLiteral("Número do documento \"%1\" inválido.").arg(t.documentoNumero));
            // Taking the key and inserting the row are separate steps, so another workstation can
            // use the key in between; the duplicate it causes is what Tentar retries.
            const int chaveCredito = ChaveLancLoc(db);
            // A provider's credit is what came in, its excess over the charge included.
            const Currency credito = opcoes.provedor ? valorPago : (liquido < Currency() ? -liquido : liquido);
            // The reference month is that of the credit's date, not the month the title charges.
            InserirLinha(db, QStringLiteral("LANCLOC"),
                         {{QStringLiteral("LL_CODIGO"), chaveCredito},
                          {QStringLiteral("LL_LOCACAO"), locacao},
                          {QStringLiteral("LL_TIPO"), QStringLiteral("L")},
                          {QStringLiteral("LL_DESCRICAO"), QStringLiteral("Pgto Bancario em ") + dataDiferenca.toString(QStringLiteral("dd/MM/yyyy"))},
                          {QStringLiteral("LL_VALOR"), credito.rounded2().toVariant()},
                          {QStringLiteral("LL_DEBCRED"), QStringLiteral("C")},
                          {QStringLiteral("LL_VENCIMENTO"), dataDiferenca},
                          {QStringLiteral("LL_MESREF"), dataDiferenca.toString(QStringLiteral("MM/yy"))},
                          {QStringLiteral("LL_MULTA"), 0},
                          {QStringLiteral("LL_RECLOC"), 0}});
            // The book entry names the credit's key as its receipt, because no receipt is settled
            // on this path.
            r.creditoLocatario = true;
            l.recibo = chaveCredito;
            l.historico = QStringLiteral("Rec Aluguel (Parcial) ") + pagador;
        }
    } else if (aluguel) {
        // Settles the receipt itself. A refusal by the engine or by another workstation undoes the
        // title; bad data or a receipt already settled is only reported, and the payment still
        // goes to the book.
        const ResultadoQuitacaoTitulo q = QuitarReciboDoTitulo(db, t.chave, std::nullopt, lidos);
        r.criticas << q.criticas;
        if (q.recusa == RecusaQuitacao::Banco || q.recusa == RecusaQuitacao::OutraEstacao)
            throw RecusaRetorno(q.mensagem);
        // The routine's general message is used only when it gave no criticisms of its own, so a
        // reason isn't listed twice.
        if ((q.recusa == RecusaQuitacao::Dados || q.recusa == RecusaQuitacao::JaQuitado) && q.criticas.isEmpty())
            r.criticas << q.mensagem << Rotulo(46, QStringLiteral("Nosso Numero"), t.nossoNumero.trimmed()) << Tracos;
        r.recibo = q.recibo;
    }

    if (aluguel) {
        // The partial credit has already set its own history, which must not be replaced here.
        if (l.historico.isEmpty())
            l.historico = QStringLiteral("Rec Aluguel ") + pagador;
        // Gives, for example, "Loc 12-03/25".
        l.documento = QStringLiteral("Loc %1-%2").arg(locacao).arg(mes);
        l.origem = QStringLiteral("A");
    } else {
        l.historico = QStringLiteral("Conta a Receber - ") + pagador;
        l.origem = QString();
        // Looked up before the posting, which records it, and used again below to settle the
        // instalment.
        l.parcela = ParcelaDoTitulo(db, t.chave, lidos.titulo);
    }
    // A zero or negative payment makes no book entry, and `lancado` is then left as it was.
    if (*l.valor > Currency()) {
        LancarTituloQuitado(db, t.chave, l, lidos);
        r.lancado = *l.valor;
    }

    // A receivable's instalment is settled after the book entry. If none is found, the default
    // result stands in and the criticism is added, while the title stays settled.
    if (t.origem == u"CONTA REC") {
        const ResultadoQuitacaoTitulo q =
            l.parcela ? QuitarParcelaDoTitulo(db, t.contaReceber, *l.parcela, v.pagamento, valorPago, opcoes.observacaoParcela)
                      : ResultadoQuitacaoTitulo{};
        // These two refusals throw, so the book entry just made is undone with the rest; others
        // end as criticisms.
        if (q.recusa == RecusaQuitacao::Banco || q.recusa == RecusaQuitacao::OutraEstacao)
            throw RecusaRetorno(q.mensagem);
        r.criticas << q.criticas;
        if (!l.parcela || !q.quitado())
            r.criticas << QStringLiteral("Não foi possível quitar a parcela referente ao título. Nosso Numero: ") + t.nossoNumero.trimmed()
                       << Rotulo(46, QStringLiteral("Conta a Receber"), QString::number(t.contaReceber))
                       << Rotulo(46, QStringLiteral("Descrição"), t.primeiraDescricao) << Tracos;
    }
    const QString site = QStringLiteral("BOLETO LIQUIDADO - FRM_APROPRIARETORNO");
    // The run hands over its queue for the site; a call without one inserts the entry at once.
    if (opcoes.site)
        opcoes.site->Incluir(t.nossoNumero, QString(), site);
    else
        IncluirExclusaoSite(db, t.nossoNumero, QString(), site);
    // The caller needs this value to bring its own copy of the row up to date.
    r.valorPago = valorPago;
    return r;
}

namespace {

// The order here is the order of the columns in the stored list and of the values in every row
// built for it. A field added here is taken from the title's column of the same name unless
// OrigensApropriados gives it another source.
const QList<ds::CampoPacote> &CamposApropriados()
{
    using ds::FieldType;
    static const QList<ds::CampoPacote> campos{
        {QStringLiteral("RM_CONTA"), FieldType::Integer},
        {QStringLiteral("RM_REMESSANOME"), FieldType::String, 53},
        {QStringLiteral("RM_SEQUENCIAL"), FieldType::Integer},
        {QStringLiteral("RM_NOSSONUMERO"), FieldType::String, 20},
        {QStringLiteral("RM_SACADONOME"), FieldType::String, 51},
        {QStringLiteral("RM_SACADOTIPOPESSOA"), FieldType::String, 1},
        {QStringLiteral("RM_SACADOCPFCNPJ"), FieldType::String, 14},
        {QStringLiteral("RM_SACADOENDERECO"), FieldType::String, 100},
        {QStringLiteral("RM_SACADOCEP"), FieldType::String, 8},
        {QStringLiteral("RM_SACADOCIDADE"), FieldType::String, 51},
        {QStringLiteral("RM_SACADOESTADO"), FieldType::String, 51},
        {QStringLiteral("RM_SACADOBAIRRO"), FieldType::String, 51},
        {QStringLiteral("RM_DOCUMENTOVALOR"), FieldType::Currency},
        {QStringLiteral("RM_DOCUMENTODATA"), FieldType::Date},
        {QStringLiteral("RM_DOCUMENTONUMERO"), FieldType::String, 10},
        {QStringLiteral("RM_DATAVENCIMENTO"), FieldType::Date},
        {QStringLiteral("RM_SITUACAO"), FieldType::String, 10},
        {QStringLiteral("RM_DATAPGTO"), FieldType::Date},
        {QStringLiteral("RM_VALORPAGO"), FieldType::Currency},
        {QStringLiteral("RM_QUITADOVALORDIFERENTE"), FieldType::String, 1},
        {QStringLiteral("VALOR_ABATIMENTO"), FieldType::Currency},
        {QStringLiteral("VALOR_DESCONTO"), FieldType::Currency},
        {QStringLiteral("VALOR_OUTRASDESPESAS"), FieldType::Currency},
        {QStringLiteral("VALOR_MORAJUROS"), FieldType::Currency},
        {QStringLiteral("VALOR_OUTROSCREDITOS"), FieldType::Currency},
        {QStringLiteral("RM_SACADOEMAIL"), FieldType::String, 100},
        {QStringLiteral("RM_MESREF"), FieldType::String, 5},
        {QStringLiteral("RM_LOCACAO"), FieldType::Integer},
    };
    return campos;
}

// A value as the list's field keeps it: text cut to the field's size.
QVariant NoTamanho(const ds::CampoPacote &c, QVariant valor)
{
    // Other types and fields without a size pass unchanged. A document number of 12 characters is
    // kept as its first 10.
    if (c.tamanho > 0 && valor.typeId() == QMetaType::QString)
        valor = valor.toString().left(c.tamanho);
    return valor;
}

// Where each of the list's fields comes from: the run's own values, else the title's row.
enum class OrigemApropriado { Conta, Email, ValorDiferente, Abatimento, Desconto, OutrasDespesas, MoraJuros, OutrosCreditos, Linha };

// Holds one source per field, at the same index as in CamposApropriados. It is worked out once, so
// building a row compares no field names.
const QList<OrigemApropriado> &OrigensApropriados()
{
    static const QList<OrigemApropriado> origens = [] {
        const QList<std::pair<QString, OrigemApropriado>> proprias{
            {QStringLiteral("RM_CONTA"), OrigemApropriado::Conta},
            {QStringLiteral("RM_SACADOEMAIL"), OrigemApropriado::Email},
            {QStringLiteral("RM_QUITADOVALORDIFERENTE"), OrigemApropriado::ValorDiferente},
            {QStringLiteral("VALOR_ABATIMENTO"), OrigemApropriado::Abatimento},
            {QStringLiteral("VALOR_DESCONTO"), OrigemApropriado::Desconto},
            {QStringLiteral("VALOR_OUTRASDESPESAS"), OrigemApropriado::OutrasDespesas},
            {QStringLiteral("VALOR_MORAJUROS"), OrigemApropriado::MoraJuros},
            {QStringLiteral("VALOR_OUTROSCREDITOS"), OrigemApropriado::OutrosCreditos},
        };
        QList<OrigemApropriado> r;
        for (const ds::CampoPacote &c : CamposApropriados()) {
            const auto propria = std::find_if(proprias.cbegin(), proprias.cend(), [&c](const auto &p) { return p.first == c.nome; });
            // A field that isn't among the run's own values falls back to the title's row.
            r << (propria == proprias.cend() ? OrigemApropriado::Linha : propria->second);
        }
        return r;
    }();
    return origens;
}

// The list's row of a title, in the list's field order, from its row as the run left it.
QVector<QVariant> RegistroApropriado(const TituloLido &linha, int conta, const ValoresRetorno &v, const QString &valorDiferente)
{
    // The two lists are walked with one index, which is valid because the second is derived from
    // the first.
    const QList<ds::CampoPacote> &campos = CamposApropriados();
    const QList<OrigemApropriado> &origens = OrigensApropriados();
    QVector<QVariant> r;
    r.reserve(campos.size());
    for (qsizetype i = 0; i < campos.size(); ++i) {
        const ds::CampoPacote &c = campos.at(i);
        QVariant valor;
        switch (origens.at(i)) {
        case OrigemApropriado::Conta:
            valor = conta;
            break;
        case OrigemApropriado::Email:
            // Comes from the computed column of the read, not from a column named like the list's
            // field.
            valor = linha.texto(QStringLiteral("EMAIL_PAGADOR"));
            break;
        case OrigemApropriado::ValorDiferente:
            valor = valorDiferente;
            break;
        case OrigemApropriado::Abatimento:
            valor = v.abatimento.toVariant();
            break;
        case OrigemApropriado::Desconto:
            valor = v.desconto.toVariant();
            break;
        case OrigemApropriado::OutrasDespesas:
            valor = v.outrasDespesas.toVariant();
            break;
        case OrigemApropriado::MoraJuros:
            valor = v.moraJuros.toVariant();
            break;
        case OrigemApropriado::OutrosCreditos:
            valor = v.outrosCreditos.toVariant();
            break;
        case OrigemApropriado::Linha:
            valor = linha.valor(c.nome);
            // Blanks are removed before the cut to size, so leading ones don't use up the field's
            // length.
            if (valor.typeId() == QMetaType::QString)
                valor = valor.toString().trimmed();
            break;
        }
        r.append(NoTamanho(c, std::move(valor)));
    }
    return r;
}

// The values of a row are matched to the fields by position only, so both callers build them in
// the order of CamposApropriados.
void GravarLinhasApropriadas(const QString &pastaDados, QList<QVector<QVariant>> linhas)
{
    ds::Pacote p;
    p.campos = CamposApropriados();
    p.linhas = std::move(linhas);
    ds::GravarPacoteXml(ArquivoApropriados(pastaDados), p);
}

} // namespace

QString ArquivoApropriados(const QString &pastaDados)
{
    return QDir(pastaDados).filePath(QStringLiteral("Apropriados.xml"));
}

// Reads the last list back by field name. A list that the XML reader rejects gives an empty
// result, which a caller can't tell from a list without titles.
QList<TituloApropriado> LerApropriados(const QString &pastaDados)
{
    QList<TituloApropriado> r;
    ds::Pacote p;
    try {
        p = ds::LerPacoteXml(ArquivoApropriados(pastaDados));
    } catch (const ds::ErroPacoteXml &) {
        return r;
    }
    for (const QVector<QVariant> &linha : p.linhas) {
        TituloApropriado a;
        // Stops at the shorter of fields and values, so a short row merely lacks its last fields.
        for (int i = 0; i < p.campos.size() && i < linha.size(); ++i)
            a.campos.insert(p.campos.at(i).nome, linha.at(i));
        r.append(a);
    }
    return r;
}

// Rebuilds the rows in field order from the named values: a name missing from a title becomes an
// invalid value, and a name outside the list's fields is dropped.
void GravarApropriados(const QString &pastaDados, const QList<TituloApropriado> &titulos)
{
    QList<QVector<QVariant>> linhas;
    linhas.reserve(titulos.size());
    for (const TituloApropriado &a : titulos) {
        QVector<QVariant> linha;
        linha.reserve(CamposApropriados().size());
        for (const ds::CampoPacote &c : CamposApropriados())
            linha.append(NoTamanho(c, a.campos.value(c.nome)));
        linhas.append(std::move(linha));
    }
    GravarLinhasApropriadas(pastaDados, std::move(linhas));
}

QString MensagemFimRetorno(const QString &arquivo, int atualizados)
{
    return QStringLiteral("Arquivo de retorno '%1' apropriado com sucesso.\r\r%2 título(s) atualizado(s).").arg(arquivo).arg(atualizados);
}

namespace {

// Ties an occurrence that isn't a payment to the state it stores and to the criticism given when
// the title is past it.
struct Estado
{
    TTipoOcorrencia ocorrencia;
    const char *situacao;
    const char *anteriormente;
};
// States are written as given here and fit the ten characters the list keeps for them, hence
// "RETCARTORI". Occurrences absent from this table that aren't payments leave the title untouched.
const Estado Estados[] = {
    {toRetornoRegistroConfirmado, "CONFIRMADO", "Título confirmado anteriormente. Nosso Numero: "},
    {toRetornoComandoRecusado, "RECUSADO", "Título recusado anteriormente. Nosso Numero: "},
    {toRetornoRegistroRecusado, "BAIXADO", "Título baixado anteriormente. Nosso Numero: "},
    {toRetornoEncaminhadoACartorio, "EMCARTORIO", "Título em cartório anteriormente. Nosso Numero: "},
    {toRetornoRetiradoDeCartorio, "RETCARTORI", "Título retirado do cartório anteriormente. Nosso Numero: "},
    {toRetornoProtestado, "PROTESTADO", "Título protestado anteriormente. Nosso Numero: "},
};
// Kept out of the table because two occurrences mean a payment and because the other states use it
// too, on a title already paid.
const char *const Liquidado = "Título liquidado anteriormente. Nosso Numero: ";

// The state of one run. Preparar must come before the first Processar, since it reads the fee
// setting and the number prefix. The connection and the request are held by reference and have to
// outlive the object.
class Execucao
{
public:
    // The workstation's wait limit is read once for the run.
    Execucao(const QSqlDatabase &db, const PedidoRetorno &p) : m_db(db), m_p(p), m_espera(EsperaTrava()), m_site(db) {}

    ResultadoRetorno r;
    // The last application list's rows, in its field order.
    QList<QVector<QVariant>> apropriados;

    void Preparar()
    {
        SqlQuery q(m_db);
        q.setSql(QStringLiteral("select first 1 CF_COBRANCALANCARTAXABANCARIA, CF_COBRANCAPREFIXONOSSONUMERO from CONFIGURACOES"));
        q.open();
        m_taxa = q.value(0).toString().trimmed() == u"S";
        m_prefixo = q.value(1).toString().trimmed();
        // An account has its own prefix, which replaces the general one even when it is blank;
        // NumerosConsulta then strips nothing.
        if (m_p.conta != 0) {
            SqlQuery c(m_db);
            c.setSql(QStringLiteral("select CC_COBRANCAPREFIXONOSSONUMERO from CONFIGURACOES_COBRANCA where CC_CODIGO = :P"));
            c.setParam(QStringLiteral("P"), m_p.conta);
            c.open();
            m_prefixo = c.value(0).toString().trimmed();
        }
    }

    // False when the run must stop.
    bool Processar(int indice, const TituloRetorno &rt)
    {
        // The title is read in the transaction that changes it; a question
        // ends that transaction first, and the change begins a new one.
        Comecar();
        const bool seguir = m_p.provedor ? ProcessarProvedor(indice, rt) : ProcessarArquivo(indice, rt);
        // Ends the transaction of a title that was left as it was; after a commit there is none
        // any more.
        m_transacao.reset();
        return seguir;
    }

private:
    // Finds the title of a bank record and compares its value with the one issued. An unknown
    // title or a refused difference is skipped and the run goes on; only Tentar can stop it.
    bool ProcessarArquivo(int indice, const TituloRetorno &rt)
    {
        const QStringList numeros = NumerosConsulta(rt.nossoNumero, rt.banco, m_p.layoutArquivo, m_prefixo);
        std::optional<Titulo> t;
        // The criticism needs a number even when nothing is found: the first candidate, or the
        // bank's own text if there are none.
        QString n = numeros.value(0, rt.nossoNumero.trimmed());
        for (const QString &numero : numeros) {
            if ((t = Ler(numero))) {
                n = numero;
                break;
            }
        }
        if (!t) {
            r.criticas << QStringLiteral("Título não localizado. Nosso Numero: ") + n << Tracos;
            return true;
        }
        const ValoresRetorno &v = rt.valores;
        // The document value is compared, not the amount received, so fees or interest raise no
        // question here.
        if (v.documento != t->documentoValor && !ValorConfirmado(*t, n, v.documento))
            return true;
        return Tentar(indice, std::move(*t), n, rt);
    }

    // A provider record: its title by the account and the charge's identifier.
    bool ProcessarProvedor(int indice, const TituloRetorno &rt)
    {
        // No charge is paid a negative amount: the record is damaged, and none of it reaches the title.
        if (rt.valores.documento < Currency() || rt.valores.recebido < Currency()) {
            r.criticas << QStringLiteral("Valor negativo informado pelo provedor (valor %1, recebido %2). Cobrança: %3")
                              .arg(rt.valores.documento.rounded2().toBr(), rt.valores.recebido.rounded2().toBr(), rt.idpk.trimmed())
                       << Tracos;
            return true;
        }
        QString n;
        bool ok = false;
        // An identifier that isn't a number leaves n empty and ends as a title not found.
        const qint64 idpk = rt.idpk.trimmed().toLongLong(&ok);
        if (ok) {
            // The inner block destroys the query before the short read is ended.
            LeituraCurta leitura(m_db);
            {
                SqlQuery q(m_db);
                q.setSql(QStringLiteral("select first 1 RM_NOSSONUMERO from REMESSA where RM_CONTA = :C and PIX_IDPK = :I"));
                q.setParam(QStringLiteral("C"), m_p.conta);
                q.setParam(QStringLiteral("I"), idpk);
                q.open();
                if (!q.eof())
                    n = q.value(0).toString();
            }
            leitura.Fim();
        }
        std::optional<Titulo> t = n.isEmpty() ? std::nullopt : Ler(n);
        if (!t) {
            r.criticas << QStringLiteral("Título não localizado. Nosso Numero: ") + n.trimmed() << Tracos;
            return true;
        }
        // From here on messages show the title's stored number, since the record itself only
        // brought the charge's identifier.
        n = t->nossoNumero.trimmed();
        // The criticism quotes the text received, as an invalid date has nothing to show.
        if (!rt.valores.pagamento.isValid()) {
            r.criticas << QStringLiteral("Data de pagamento inválida (%1). Nosso Numero: ").arg(rt.pagamentoTexto) + n << Tracos;
            return true;
        }
        // A difference is dated by the due date: an item, or a tenant credit below the title's value.
        const bool diferenca = rt.valores.recebido != rt.valores.documento || rt.valores.recebido < t->documentoValor;
        // A payment of exactly the charge and not below the title needs no due date: 1000,00 on
        // all three passes without one, while 990,00 received doesn't.
        if (diferenca && !rt.vencimento.isValid()) {
            r.criticas << QStringLiteral("Data de vencimento inválida (%1). Nosso Numero: ").arg(rt.vencimentoTexto) + n << Tracos;
            return true;
        }
        // Here the amount received is compared with the title, unlike a bank record, where the
        // document value is.
        if (rt.valores.recebido != t->documentoValor && !ValorConfirmado(*t, n, rt.valores.recebido))
            return true;
        return Tentar(indice, std::move(*t), n, rt);
    }

    // Applies the title until it succeeds, is answered or runs out of tries. In each handler the
    // transaction is dropped first, so a new read doesn't see the failed try's changes and no lock
    // is held while a message is open.
    bool Tentar(int indice, Titulo titulo, const QString &n, const TituloRetorno &rt)
    {
        std::optional<Titulo> t = std::move(titulo);
        for (int tentativa = 1;; ++tentativa) {
            try {
                return Aplicar(*t, n, rt);
            } catch (const TituloMudou &) {
                m_transacao.reset();
                // Judged again from its new state.
                if (tentativa < Tentativas && (t = Ler(t->nossoNumero)))
                    continue;
                // The title no longer exists, so there is nothing to change and the run goes on
                // with the next.
                if (!t)
                    return true;
                Parar(indice, n, QStringLiteral("o título foi alterado em outra estação de trabalho."));
                return false;
            } catch (const ErroBanco &e) {
                m_transacao.reset();
                // The tenant credit's key is the largest plus one: another
                // workstation may have taken it meanwhile, and the title is
                // applied again as after a conflict. Any other duplicate (a
                // settled month) is an answer, not a collision.
                const bool chaveTomada = e.codigo() == ChaveDuplicada && e.mensagem().contains(QLatin1String("PK_LANCLOC"));
                // A conflict or a taken credit key may go away by itself; any other engine error,
                // or the third failure, stops the run.
                if ((e.conflito() || chaveTomada) && tentativa < Tentativas) {
                    t = Ler(t->nossoNumero);
                    if (t)
                        continue;
                    return true;
                }
                // The engine's error goes to the log in full, while the user is shown a message: a
                // special one when the wait for a lock ran out, else the engine's text.
                RegistrarRecusaBanco(QStringLiteral("Apropriação do retorno"), e);
                Parar(indice, n, e.esperaEsgotada() ? EsperaEsgotada(QStringLiteral("Título \"%1\"").arg(n), QStringLiteral("este título")).mensagem()
                                                    : e.mensagem());
                return false;
            } catch (const RecusaRetorno &e) {
                m_transacao.reset();
                Parar(indice, n, e.mensagem);
                return false;
            }
        }
    }

    // Ends the run at this title and says how far it got. The index starts at zero, so index 4 of
    // 10 reads as "5 de 10" with 4 titles before it. Callers have already dropped the transaction.
    void Parar(int indice, const QString &n, const QString &motivo)
    {
        r.interrompido = true;
        Dialogos::MessageBox(QStringLiteral("Não foi possível apropriar o título %1 (%2 de %3): %4\r\n\r\nO título não foi alterado e a "
                                            "apropriação foi interrompida. %5 título(s) anterior(es) foram processados.")
                                 .arg(n)
                                 .arg(indice + 1)
                                 .arg(m_p.titulos.size())
                                 .arg(motivo)
                                 .arg(indice),
                             QStringLiteral("Erro (Apropriação)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    }

    // Cuts the rental and month out of the text instead of using `documento`, so a line can be
    // shown even for a number that couldn't be read. "01234.0325" gives 01234 and 03/25, and
    // "12340325" gives 1234 and 03/25.
    QStringList LinhasTitulo(const Titulo &t) const
    {
        if (t.origem == u"LOCACAO") {
            const bool ponto = t.documentoNumero.contains(u'.');
            const QString loc = t.documentoNumero.left(ponto ? 5 : 4);
            const QString mes = ponto ? t.documentoNumero.mid(6, 2) + u'/' + t.documentoNumero.mid(8, 2)
                                      : t.documentoNumero.mid(4, 2) + u'/' + t.documentoNumero.mid(6, 2);
            return {Rotulo(46, QStringLiteral("Locação"), loc), Rotulo(46, QStringLiteral("Mês Ref."), mes)};
        }
        return {Rotulo(46, QStringLiteral("Conta a Receber"), QString::number(t.contaReceber)), Rotulo(46, QStringLiteral("Descrição"), t.primeiraDescricao)};
    }

    // Asks outside the title's transaction, which it ends.
    bool ValorConfirmado(const Titulo &t, const QString &n, const Currency &retorno)
    {
        // No lock is held while the user decides. The row read in that transaction is thereby out
        // of date, and Aplicar begins a new one without it.
        m_transacao.reset();
        // The criticism is recorded before the question and stays whatever the answer.
        r.criticas << QStringLiteral("Valor do título não confere com o emitido. Nosso Numero: ") + n << LinhasTitulo(t)
                   << Rotulo(57, QStringLiteral("Valor Emitido"), Valor(t.documentoValor))
                   << Rotulo(57, QStringLiteral("Valor Retorno do Banco"), Valor(retorno)) << Tracos;
        QString detalhe;
        if (t.origem == u"LOCACAO") {
            const QStringList l = LinhasTitulo(t);
            // Takes the text after the first colon, which drops the label's padding for the
            // dialog.
            detalhe = QStringLiteral("Locação: ") + l.at(0).section(QStringLiteral(": "), 1) + u'\r' + QStringLiteral("Mês Ref.: ") +
                      l.at(1).section(QStringLiteral(": "), 1);
        } else {
            detalhe = QStringLiteral("Conta a Receber: %1\rDescrição: %2").arg(t.contaReceber).arg(t.primeiraDescricao);
        }
        return Dialogos::MessageDlg(QStringLiteral("Valor do título não confere com o emitido. \r\rValor Emitido: %1\r%2\rValor Retorno do "
                                                   "Banco: %3\r\rDeseja processar este registro assim mesmo?")
                                        .arg(Valor(t.documentoValor), detalhe, Valor(retorno)),
                                    Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
               == Dialogos::Sim;
    }

    // Serves the criticisms only. A rent title names the tenant of its rental; any other names a
    // client called exactly like the payer, or gives an empty text when there is none.
    QString Nome(const Titulo &t) const
    {
        SqlQuery q(m_db);
        if (t.origem == u"LOCACAO") {
            q.setSql(QStringLiteral("select CL.CL_NOME from LOCACOES LO left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
                                    "where LO.LO_CODIGO = :P"));
            q.setParam(QStringLiteral("P"), Locacao(t));
        } else {
            q.setSql(QStringLiteral("select first 1 CL.CL_NOME from CLIENTES CL where CL.CL_NOME = :P"));
            q.setParam(QStringLiteral("P"), t.sacadoNome);
        }
        q.open();
        return q.eof() ? QString() : q.value(0).toString().trimmed();
    }

    // Reports that the title had already reached or passed the state the bank announces; nothing
    // is written to it.
    void Anteriormente(const Titulo &t, const QString &n, const char *mensagem)
    {
        r.criticas << QString::fromUtf8(mensagem) + n << LinhasTitulo(t)
                   << Rotulo(46, t.origem == u"LOCACAO" ? QStringLiteral("Locatário") : QStringLiteral("Cliente"), Nome(t)) << Tracos;
    }

    // The bank's payment of a title settled by hand with its money: the same
    // payment, already in the books; the bank's date and value are shown
    // beside it and nothing is written.
    void BaixadoManualmente(const Titulo &t, const QString &n, const ValoresRetorno &v)
    {
        r.criticas << QStringLiteral("Título baixado manualmente anteriormente. Nosso Numero: ") + n << LinhasTitulo(t)
                   << Rotulo(57, QStringLiteral("Data Pagamento Retorno do Banco"), v.pagamento.toString(QStringLiteral("dd/MM/yyyy")))
                   << Rotulo(57, QStringLiteral("Valor Retorno do Banco"), Valor(v.recebido)) << Tracos;
    }

    // Uses the number as stored, since the spelling in the bank's record may differ.
    static QVariantMap Chave(const Titulo &t)
    {
        return {{QStringLiteral("RM_CONTA"), t.chave.conta}, {QStringLiteral("RM_NOSSONUMERO"), t.nossoNumero}};
    }

    // Throws ErroBanco or RecusaRetorno with the title rolled back.
    // Takes the title's row read with it (`t.lido`) for the change.
    bool Aplicar(Titulo &t, const QString &n, const TituloRetorno &rt)
    {
        // A copy, because the values are completed or replaced below and a retry must start from
        // the record as received.
        ValoresRetorno v = rt.valores;
        // A reader whose layout carries no received value leaves it zero:
        // the bank then paid what its own values add up to.
        if (v.recebido.isZero() && !m_p.provedor)
            v.recebido = v.documento - v.abatimento - v.desconto - v.outrasDespesas - v.iof + v.moraJuros + v.outrosCreditos;
        const bool liquidacao = rt.ocorrencia == toRetornoLiquidado || rt.ocorrencia == toRetornoLiquidadoSemRegistro;
        const Estado *estado = nullptr;
        for (const Estado &e : Estados)
            if (e.ocorrencia == rt.ocorrencia)
                estado = &e;
        // Occurrences that aren't a payment and aren't in the table are passed over without a
        // criticism.
        if (!liquidacao && !estado)
            return true;
        // DecidirMovimentoTitulo judges whether this state still takes a bank payment. A title
        // settled by hand gets its own report, with the bank's date and value.
        if (liquidacao && DecidirMovimentoTitulo(t.situacao, t.reciboBaixaManual, MovimentoTitulo::LiquidacaoBanco) != DecisaoTitulo::Permitido) {
            if (t.situacao == u"BAIXADOMAN")
                BaixadoManualmente(t, n, v);
            else
                Anteriormente(t, n, Liquidado);
            return true;
        }
        if (estado) {
            const QString nova = QString::fromLatin1(estado->situacao);
            const bool confirmacao = rt.ocorrencia == toRetornoRegistroConfirmado;
            // A confirmation acts only on an active title, so a refused one is reported as
            // confirmed before. The other occurrences act from any state but their own, save the
            // paid one stopped next.
            if (confirmacao ? t.situacao != u"ATIVO" : t.situacao == nova) {
                Anteriormente(t, n, estado->anteriormente);
                return true;
            }
            // A paid title stays paid whatever the bank says later.
            if (t.situacao == u"LIQUIDADO") {
                Anteriormente(t, n, Liquidado);
                return true;
            }
        }

        // Without its rental and month a rent title cannot be settled: it is left as it is.
        if (liquidacao && t.origem == u"LOCACAO" && !t.documento) {
            r.criticas << QStringLiteral("Número do documento inválido (%1). Nosso Numero: ").arg(t.documentoNumero) + n << Tracos;
            return true;
        }

        // The row read in this same transaction serves the settlement.
        std::optional<TituloLido> lido;
        // No transaction is open after the question about the value. A row read earlier is then
        // not taken over, and it is read again inside the new transaction.
        if (!m_transacao)
            Comecar();
        else if (t.transacao == m_transacoes)
            lido = std::move(t.lido);
        // The change, the settlement and the read for the list all happen before this
        // transaction's commit; an exception on the way leaves it uncommitted for Tentar to drop.
        Transacao &transacao = *m_transacao;
        // The title's row as this change left it, for the list; none: read again.
        const TituloLido *linha = nullptr;
        // The same map updates the table and the copy in memory, so the two can't drift apart.
        QVariantMap colunas;
        QString valorDiferente;
        // Kept apart from the run's criticisms until the commit, so a try that is rolled back and
        // repeated doesn't list them twice.
        QStringList criticas;
        if (liquidacao && m_p.provedor) {
            // The charge's shortfall against the title, never positive.
            const Currency desconto = v.recebido < t.documentoValor ? v.recebido - t.documentoValor : Currency();
            // A provider's paid value is what came in, and the shortfall goes into the discount
            // column: 950,00 for a title of 1000,00 stores -50,00.
            colunas = {{QStringLiteral("RM_SITUACAO"), QStringLiteral("LIQUIDADO")},
                       {QStringLiteral("RM_ENVIADOSITE"), QStringLiteral("N")},
                       {QStringLiteral("RM_DATAPGTO"), v.pagamento},
                       {QStringLiteral("RM_VALORPAGO"), v.recebido.toVariant()},
                       {QStringLiteral("RM_RETVALORDOCUMENTO"), v.documento.toVariant()},
                       {QStringLiteral("RM_RETVALORDESPESACOBRANCA"), 0},
                       {QStringLiteral("RM_RETVALORABATIMENTO"), 0},
                       {QStringLiteral("RM_RETVALORDESCONTO"), desconto.toVariant()},
                       {QStringLiteral("RM_RETVALORIOF"), 0},
                       {QStringLiteral("RM_RETVALOROUTRASDESPESAS"), 0},
                       {QStringLiteral("RM_RETVALOROUTROSCREDITOS"), 0}};
            // Compares with the charge, not with the title, whose own difference has been put to
            // the user already.
            valorDiferente = v.recebido != v.documento ? QStringLiteral("S") : QStringLiteral("N");
            Alterar(t, colunas);
            // Starts from zeros so that only these values reach the settlement. With no positive
            // deduction or interest it makes no named item, and a difference goes in as
            // unspecified.
            ValoresRetorno q{};
            q.documento = v.documento;
            q.recebido = v.recebido;
            q.desconto = desconto;
            // Never positive either: it only reaches the last application list.
            q.moraJuros = v.recebido > t.documentoValor ? t.documentoValor - v.recebido : Currency();
            q.pagamento = v.pagamento;
            v = q;
            OpcoesQuitacaoRetorno o;
            // Items are needed only when the amount received differs from the charge.
            o.itensBanco = v.recebido != v.documento;
            o.observacaoParcela = m_p.observacaoParcela;
            o.provedor = true;
            o.contas = &m_contas;
            o.site = &m_site;
            o.vencimento = rt.vencimento;
            // Comes after Alterar, which would have thrown if the row had changed, so the copy
            // takes on only values really stored.
            o.lido = Alterado(lido, colunas);
            linha = Quitado(QuitarTituloRetorno(m_db, t.chave, v, o), lido, o.lido, criticas);
        } else if (liquidacao) {
            // The paid value is worked out from the bank's parts: 1000,00 less an abatement of
            // 50,00 plus interest of 5,00 is 955,00. With fee posting on, a fee of 3,00 on a rent
            // title brings it to 952,00.
            Currency pago = v.documento - v.abatimento - v.desconto - v.outrasDespesas - v.iof + v.moraJuros + v.outrosCreditos;
            if (m_taxa && v.despesaCobranca > Currency() && t.origem == u"LOCACAO")
                pago -= v.despesaCobranca;
            colunas = {{QStringLiteral("RM_SITUACAO"), QStringLiteral("LIQUIDADO")},
                       {QStringLiteral("RM_ENVIADOSITE"), QStringLiteral("N")},
                       {QStringLiteral("RM_DATAPGTO"), v.pagamento},
                       {QStringLiteral("RM_VALORPAGO"), pago.toVariant()},
                       {QStringLiteral("RM_RETVALORDOCUMENTO"), v.documento.toVariant()},
                       {QStringLiteral("RM_RETVALORDESPESACOBRANCA"), v.despesaCobranca.toVariant()},
                       {QStringLiteral("RM_RETVALORABATIMENTO"), v.abatimento.toVariant()},
                       {QStringLiteral("RM_RETVALORDESCONTO"), v.desconto.toVariant()},
                       {QStringLiteral("RM_RETVALORIOF"), v.iof.toVariant()},
                       {QStringLiteral("RM_RETVALOROUTRASDESPESAS"), v.outrasDespesas.toVariant()},
                       {QStringLiteral("RM_RETVALORMORAJUROS"), v.moraJuros.toVariant()},
                       {QStringLiteral("RM_RETVALOROUTROSCREDITOS"), v.outrosCreditos.toVariant()}};
            // The collection fee alone doesn't mark the title as paid with a different value.
            const bool diferente = v.abatimento > Currency() || v.desconto > Currency() || v.outrasDespesas > Currency()
                                   || v.moraJuros > Currency() || v.outrosCreditos > Currency() || v.recebido != v.documento;
            valorDiferente = diferente ? QStringLiteral("S") : QStringLiteral("N");
            Alterar(t, colunas);
            OpcoesQuitacaoRetorno o;
            // A deducted fee also makes the paid value differ from the document, so its item is
            // stored even though the amount received matches.
            o.itensBanco = !(pago == v.documento && v.recebido == v.documento);
            o.lancarTaxaBancaria = m_taxa;
            o.observacaoParcela = m_p.observacaoParcela;
            o.contas = &m_contas;
            o.site = &m_site;
            o.lido = Alterado(lido, colunas);
            linha = Quitado(QuitarTituloRetorno(m_db, t.chave, v, o), lido, o.lido, criticas);
        } else {
            // The remaining occurrences only change the state. A confirmation keeps its date; the
            // others clear the sent mark and put the title in the site's queue.
            colunas = {{QStringLiteral("RM_SITUACAO"), QString::fromLatin1(estado->situacao)}};
            if (rt.ocorrencia == toRetornoRegistroConfirmado)
                colunas.insert(QStringLiteral("RM_DATACONFIRMACAO"), v.pagamento);
            else
                colunas.insert(QStringLiteral("RM_ENVIADOSITE"), QStringLiteral("N"));
            Alterar(t, colunas);
            // Nothing is settled here, so the row in memory with these columns already is what the
            // list needs.
            if (lido) {
                lido->Alterar(colunas);
                linha = &*lido;
            }
            if (rt.ocorrencia != toRetornoRegistroConfirmado)
                m_site.Incluir(t.nossoNumero, QString(), QStringLiteral("BOLETO %1 - FRM_APROPRIARETORNO").arg(QString::fromLatin1(estado->situacao)));
        }
        // Else read as changed, before the commit: the transaction sees its own change.
        std::optional<TituloLido> relido;
        // Reached when no copy of the row could be relied on, for instance after a question or
        // with an amount finer than a cent.
        if (!linha) {
            relido = LerLinha(m_db, t.chave);
            if (!relido)
                throw RecusaRetorno(QStringLiteral("Título \"%1\" não encontrado.").arg(t.nossoNumero.trimmed()));
            linha = &*relido;
        }
        // Copies the values out of the row before the commit, and joins the list only once the
        // commit has succeeded.
        QVector<QVariant> apropriado = RegistroApropriado(*linha, t.chave.conta, v, valorDiferente);
        transacao.commit();
        m_transacao.reset();
        r.criticas << criticas;
        ++r.atualizados;
        // The first title applied starts a new list; as long as none is, the stored one keeps its
        // contents.
        if (!r.listaNova) {
            r.listaNova = true;
            apropriados.clear();
        }
        apropriados.append(std::move(apropriado));
        return true;
    }

    // emplace ends a transaction still open before it begins the next. Raising the count makes
    // rows read earlier stop matching, so they are never reused.
    void Comecar()
    {
        m_transacao.emplace(m_db, m_espera);
        ++m_transacoes;
    }

    std::optional<Titulo> Ler(const QString &nossoNumero)
    {
        std::optional<Titulo> t = LerTitulo(m_db, m_p.conta, nossoNumero);
        // Marks the row with the transaction it belongs to. Outside one the mark stays 0, which no
        // transaction has because the count starts at 1.
        if (t && m_transacao)
            t->transacao = m_transacoes;
        return t;
    }

    // The title's row as this change leaves it, for the settlement; none
    // (read again there) when the row was not read in this transaction or
    // the engine would store a value other than the one given (a fraction
    // of a cent, no date).
    static const TituloLido *Alterado(std::optional<TituloLido> &lido, const QVariantMap &colunas)
    {
        // A cent is 100 units: 10,005 is 100050 units, leaves a remainder of 50 and so forces a
        // new read.
        const bool centavos = Currency::fromVariant(colunas.value(QStringLiteral("RM_VALORPAGO"))).units() % 100 == 0;
        if (!lido || !centavos || !colunas.value(QStringLiteral("RM_DATAPGTO")).toDate().isValid())
            return nullptr;
        lido->Alterar(colunas);
        return &*lido;
    }

    // The settlement's criticisms added to `criticas`; the row as the settlement
    // left it when the run's row served it (`dado`, held in `lido`) and the paid
    // value it stored is in cents, as the engine keeps it.
    static const TituloLido *Quitado(const ResultadoQuitacaoRetorno &q, std::optional<TituloLido> &lido, const TituloLido *dado,
                                     QStringList &criticas)
    {
        criticas << q.criticas;
        // The settlement may have corrected the paid value, so its result is tested again even
        // though the first one passed.
        if (!dado || q.valorPago.units() % 100 != 0)
            return nullptr;
        // The settlement worked on its own copy of the row, so the run's copy still has the paid
        // value from before any correction.
        lido->Alterar({{QStringLiteral("RM_VALORPAGO"), q.valorPago.toVariant()}});
        return &*lido;
    }

    // Updates the row only if its state is still the one read. No row hit means that another
    // workstation was quicker, and Tentar judges the title anew. Running it before the settlement
    // keeps the later writes from resting on an old state.
    void Alterar(const Titulo &t, const QVariantMap &colunas)
    {
        if (EscritaLinha(m_db).Atualizar(QStringLiteral("REMESSA"), colunas, Chave(t), {{QStringLiteral("RM_SITUACAO"), t.situacaoLida}}) != 1)
            throw TituloMudou{};
    }

    const QSqlDatabase &m_db;
    const PedidoRetorno &m_p;
    const std::chrono::seconds m_espera;
    // Whether the bank's collection fee is deducted from rent titles and stored as an item.
    bool m_taxa = false;
    QString m_prefixo;
    // Shared by the settlements of the whole run, as is the queue for the site.
    ContasQuitacao m_contas;
    FilaExclusaoSite m_site;
    // The current title's transaction while it is open, and how many were begun.
    std::optional<Transacao> m_transacao;
    quint64 m_transacoes = 0;
};

} // namespace

// Entry point of a run. Titles are committed one at a time, so a stop keeps those before it, and
// they still reach the list written at the end. A request without an arquivo, such as one that
// doesn't come from a file, skips the check for repetition.
ResultadoRetorno AplicarRetorno(const QSqlDatabase &db, const PedidoRetorno &pedido, InterlocutorRetorno &interlocutor)
{
    Execucao e(db, pedido);
    if (!pedido.arquivo.isEmpty()) {
        // The check and the insert use the same first 30 characters, so a longer name is still
        // recognised the second time.
        const QString nome = pedido.arquivo.left(30);
        SqlQuery q(db);
        q.setSql(QStringLiteral("select count(*) from RETORNOAPROPRIADOS where RA_CONTA = :C and RA_DATA = :D and RA_ARQUIVO = :A"));
        q.setParam(QStringLiteral("C"), pedido.conta);
        q.setParam(QStringLiteral("D"), Relogio::Hoje());
        q.setParam(QStringLiteral("A"), nome);
        q.open();
        // Asks only for the same account, day and name. A refusal returns before `executado` is
        // set, which tells the caller that nothing ran; consent adds no second record.
        if (q.value(0).toInt() > 0) {
            if (Dialogos::MessageDlg(QStringLiteral("Arquivo '%1' já apropriado. Deseja apropriá-lo novamente?").arg(pedido.arquivo),
                                     Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
                != Dialogos::Sim)
                return e.r;
        } else {
            // Committed on its own before the titles, so the file counts as applied even if the
            // run stops at the first one.
            Transacao t(db, EsperaTrava());
            InserirLinha(db, QStringLiteral("RETORNOAPROPRIADOS"),
                         {{QStringLiteral("RA_CONTA"), pedido.conta}, {QStringLiteral("RA_DATA"), Relogio::Hoje()}, {QStringLiteral("RA_ARQUIVO"), nome}});
            t.commit();
        }
    }
    e.r.executado = true;
    e.Preparar();
    const int total = int(pedido.titulos.size());
    for (int i = 0; i < total; ++i) {
        // Reported before the title is handled, counting from 1.
        interlocutor.Progresso(i + 1, total);
        if (!e.Processar(i, pedido.titulos.at(i)))
            break;
    }
    // Runs after an interrupted loop as well; without any title applied, the stored list is left
    // alone.
    if (e.r.listaNova)
        GravarLinhasApropriadas(pedido.pastaDados, std::move(e.apropriados));
    return e.r;
}
