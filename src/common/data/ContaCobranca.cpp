/*
 * Finds which collection account a contract uses, then reads that account's settings or changes
 * its counters. A setting is read by checking the key against a type table, fetching the account's
 * row and converting the column by its kind. The object remembers only the number of the loaded
 * account, so values come from the database on each read. Counters are either overwritten by a
 * plain UPDATE or moved through MoverContador on the caller's connection. Account 0 lives in
 * another table with another column prefix, which is why the account number is tested before SQL
 * is built.
 */
#include "common/data/ContaCobranca.h"

#include "common/data/ChaveNossoNumero.h"
#include "common/data/Contador.h"
#include "platform/data/SqlQuery.h"

#include <stdexcept>

namespace {

using Tipo = TipoConfiguracaoCobranca;

// The collection settings: each is a CF_ column of CONFIGURACOES and a CC_
// column of CONFIGURACOES_COBRANCA with the same name after the prefix.
const QHash<QString, Tipo> &TabelaChaves()
{
    // Built once, on first use, and only read afterwards. The list a name stands in decides which
    // typed getter accepts it, so moving a name to another list makes calls to its former getter
    // throw.
    static const QHash<QString, Tipo> tabela = [] {
        QHash<QString, Tipo> t;
        for (const char *c : {"RAZAOIMOB", "ENDERECOIMOB", "BAIRROIMOB", "CIDADEIMOB", "UFIMOB", "CEPIMOB", "CNPJ", "CPFRESP",
                              "COBRANCACODIGOBANCO", "COBRANCACODIGOAGENCIA", "COBRANCADIGITOAGENCIA", "COBRANCABANCONUMEROCONTA",
                              "COBRANCABANCODIGITOCONTA", "COBRANCACODIGOCEDENTE", "COBRANCADIGITOCODIGOCEDENTE",
                              "COBRANCAPOSTOCEDENTE", "TAXABANCARIATEXTO", "COBRANCALANCARTAXABANCARIA",
                              "COBRANCALANCARVALORLIQUIDO", "COBRANCAMENSAGEM", "COBRANCAMENSAGEM2", "COBRANCAMENSAGEM3",
                              "COBRANCABOLETOLAYOUT", "COBRANCAIMPRESSAO", "COBRANCAREGISTRO", "COBRANCALAYOUT", "COBRANCAFORMA",
                              "COBRANCABOLETOLAYOUTNN", "COBRANCACARTEIRA", "COBRANCACARTEIRAEMAIL", "COBRANCACARTEIRAREMESSA",
                              "COBRANCACEDENTE", "COBRANCASACADORAVALISTA", "COBRANCAAILOSCONVENIO", "COBRANCAAILOSCEB",
                              "COBRANCABBVARIACAOCARTEIRA", "COBRANCAPREFIXONOSSONUMERO", "COBRANCAAGENCIACOBRADORA", "COBRANCACODIGOFLASH", "COBRANCAPROTESTOAUTOMATICO",
                              "COBRANCAAPARECERCODLOCACAO", "COBRANCAAPARECERENDERECO", "COBRANCABAIXAAUTOMATICA", "MULTAFORMA",
                              "MULTAAODIA", "PIX_EMAIL", "PIX_SENHA", "ENVIA_EMAIL_AUT", "CONSULTACPFEMAIL", "CONSULTACPFSENHA"})
            t.insert(QString::fromLatin1(c), Tipo::Texto);
        for (const char *c : {"CONTABANCARIA", "COBRANCANUMARQ", "COBRANCANUMREG", "COBRANCAPROTESTODIAS", "MULTADIASBANCO",
                              "BOLETODIASBAIXA", "MULTADIAS", "MULTALIMITE", "JUROSATEDIA", "PIX_SISTEMA_IDPK", "PIX_EMPRESA_IDPK",
                              "PIX_FILIAL_IDPK", "PIX_TIPO_API", "PERFILCONVENIO"})
            t.insert(QString::fromLatin1(c), Tipo::Inteiro);
        for (const char *c : {"COBRANCATAXA", "MULTAPERCBANCO", "JUROSMORABANCO", "MULTAPERC", "MULTAPERCDIA", "JUROSMORA"})
            t.insert(QString::fromLatin1(c), Tipo::Decimal);
        return t;
    }();
    return tabela;
}

Tipo TipoConhecido(const QString &chave)
{
    const auto tipo = ContaCobranca::TipoChave(chave);
    if (!tipo)
        throw std::invalid_argument("configuração de cobrança desconhecida: " + chave.toStdString());
    return *tipo;
}

// The only settings the program writes through these routines.
QString Contador(const QString &campo)
{
    // The returned name is joined into SQL as part of a column name, where a bound value cannot
    // stand, so other names must be stopped here.
    if (campo != QLatin1String("COBRANCANUMREG") && campo != QLatin1String("COBRANCANUMARQ"))
        throw std::invalid_argument("contador de cobrança desconhecido: " + campo.toStdString());
    return campo;
}

[[noreturn]] void Recusar(const QString &mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

// The account's settings row, whole or only the key `chave`; refused when
// the account has none.
void AbrirLinha(SqlQuery &q, int conta, const QString &chave = {})
{
    // The main table is read without a WHERE, so its first row is the account; further accounts
    // are found by CC_CODIGO. On return the query is open and standing on that row.
    if (conta == ContaCobranca::Principal) {
        // With the key COBRANCACODIGOBANCO this reads SELECT CF_COBRANCACODIGOBANCO FROM
        // CONFIGURACOES; with no key it selects every column.
        q.setSql(QStringLiteral("SELECT %1 FROM CONFIGURACOES").arg(chave.isEmpty() ? QStringLiteral("*") : QStringLiteral("CF_") + chave));
    } else {
        q.setSql(QStringLiteral("SELECT %1 FROM CONFIGURACOES_COBRANCA WHERE CC_CODIGO = :PCC_CODIGO")
                     .arg(chave.isEmpty() ? QStringLiteral("*") : QStringLiteral("CC_") + chave));
        q.setParam(QStringLiteral("PCC_CODIGO"), conta);
    }
    q.open();
    if (q.eof())
        Recusar(conta == ContaCobranca::Principal ? QStringLiteral("Configurações do sistema não encontradas.")
                                                  : QStringLiteral("Conta de cobrança %1 não cadastrada.").arg(conta));
}

} // namespace

ContaCobranca::ContaCobranca(std::function<QSqlDatabase()> conexao)
    : m_conexao(std::move(conexao))
{
}

int ContaCobranca::ContaDaLocacao(const QString &Locacao) const
{
    SqlQuery q(m_conexao());
    q.setSql(QStringLiteral("select LO_CONTAPADRAO, LO_CONTASECUNDARIA_CODIGO from LOCACOES where LO_CODIGO = :PLO_CODIGO"));
    // Empty or non-numeric text converts to 0 and is searched as contract 0.
    q.setParam(QStringLiteral("PLO_CODIGO"), Locacao.trimmed().toInt());
    q.open();
    if (q.eof())
        Recusar(QStringLiteral("Locação %1 não cadastrada.").arg(Locacao.trimmed()));
    if (q.asString(QStringLiteral("LO_CONTAPADRAO")) == QLatin1String("P"))
        return Principal;
    // The code must be positive because 0 is the main account's own number and -1 means nothing
    // loaded; passing either on would name something other than a further account.
    const QVariant conta = q.value(QStringLiteral("LO_CONTASECUNDARIA_CODIGO"));
    if (conta.isNull() || conta.toInt() <= 0)
        Recusar(QStringLiteral("A locação %1 não usa a conta de cobrança padrão e não informa a outra conta de cobrança.")
                    .arg(Locacao.trimmed()));
    return conta.toInt();
}

bool ContaCobranca::CarregarConfiguracaoCobranca(const QString &Locacao)
{
    return CarregarConta(ContaDaLocacao(Locacao));
}

bool ContaCobranca::CarregarConta(int conta)
{
    // The loaded account is accepted again without a query. Nothing goes stale by this, since only
    // its number is kept.
    if (conta == m_conta)
        return false;
    SqlQuery q(m_conexao());
    AbrirLinha(q, conta);
    // Assigned only once AbrirLinha has found the row: when that throws, the previous account
    // stays loaded.
    m_conta = conta;
    return true;
}

QVariant ContaCobranca::ValorConfiguracaoCobranca(const QString &Campo) const
{
    if (m_conta == Nenhuma)
        return {};
    return LerConfiguracao(m_conexao(), m_conta, Campo);
}

std::optional<TipoConfiguracaoCobranca> ContaCobranca::TipoChave(const QString &chave)
{
    const auto i = TabelaChaves().constFind(chave);
    if (i == TabelaChaves().constEnd())
        return std::nullopt;
    return *i;
}

QStringList ContaCobranca::Chaves()
{
    QStringList chaves = TabelaChaves().keys();
    chaves.sort();
    return chaves;
}

QVariant ContaCobranca::LerConfiguracao(const QSqlDatabase &db, int conta, const QString &chave)
{
    // Checked before the read, so that an unknown key throws without a query; valor checks again,
    // but only after the row has been fetched.
    TipoConhecido(chave);
    return ConfiguracaoConta::Ler(db, conta).valor(chave);
}

// Keeps the columns that carry the account's prefix, filed under the name without it: CF_MULTAPERC
// and CC_MULTAPERC both become MULTAPERC, so the getters work alike for either table. The values
// are copied out of the query, and later changes to the row are not seen.
ConfiguracaoConta ConfiguracaoConta::Ler(const QSqlDatabase &db, int conta)
{
    SqlQuery q(db);
    AbrirLinha(q, conta);
    ConfiguracaoConta c;
    c.m_conta = conta;
    const QString prefixo = conta == ContaCobranca::Principal ? QStringLiteral("CF_") : QStringLiteral("CC_");
    const QStringList nomes = q.fieldNames();
    for (int i = 0; i < nomes.size(); ++i)
        if (nomes.at(i).startsWith(prefixo))
            c.m_colunas.insert(nomes.at(i).mid(prefixo.size()), q.value(i));
    return c;
}

// A key unknown or asked for as the wrong kind is a programming error and throws invalid_argument.
// A known key whose column this account's table lacks throws a runtime_error with a message.
QVariant ConfiguracaoConta::bruto(const QString &chave, TipoConfiguracaoCobranca tipo) const
{
    if (TipoConhecido(chave) != tipo)
        throw std::invalid_argument("configuração de cobrança de outro tipo: " + chave.toStdString());
    const auto i = m_colunas.constFind(chave);
    if (i == m_colunas.constEnd())
        Recusar(QStringLiteral("A configuração de cobrança %1 não existe para a conta %2.").arg(chave).arg(m_conta));
    return *i;
}

QString ConfiguracaoConta::texto(const QString &chave) const
{
    const QVariant v = bruto(chave, Tipo::Texto);
    return v.isNull() ? QString() : v.toString();
}

qint64 ConfiguracaoConta::inteiro(const QString &chave) const
{
    const QVariant v = bruto(chave, Tipo::Inteiro);
    // Null and blank both count as 0, so a column that holds its number as text may be left empty.
    return v.isNull() || v.toString().trimmed().isEmpty() ? 0 : v.toLongLong();
}

Currency ConfiguracaoConta::decimal(const QString &chave) const
{
    return Currency::fromVariant(bruto(chave, Tipo::Decimal));
}

QVariant ConfiguracaoConta::valor(const QString &chave) const
{
    // Each case calls the getter of the key's own kind, so the kind test in bruto holds here.
    switch (TipoConhecido(chave)) {
    case Tipo::Texto:
        return texto(chave);
    case Tipo::Inteiro:
        return inteiro(chave);
    case Tipo::Decimal:
        return QVariant::fromValue(decimal(chave));
    }
    return {};
}

void ContaCobranca::GravarConfiguracaoCobranca(const QString &Locacao, const QString &Campo, const QString &Valor) const
{
    Contador(Campo);
    bool numero = false;
    // The flag is needed because toLongLong returns 0 for empty text or letters, and that 0 would
    // otherwise be stored as the counter.
    const qint64 valor = Valor.trimmed().toLongLong(&numero);
    if (!numero)
        Recusar(QStringLiteral("Valor inválido para o contador de cobrança: %1").arg(Valor));
    int conta = Principal;
    if (!Locacao.trimmed().isEmpty()) {
        conta = ContaDaLocacao(Locacao);
    } else {
        SqlQuery q(m_conexao());
        // Without a contract, Valor serves twice: as the number to store and as the our-number
        // that finds the account. Column and value are both turned into keys before they are
        // compared.
        q.setSql(QStringLiteral("Select distinct RM_CONTA FROM REMESSA WHERE ") + ChaveNossoNumeroSql(QStringLiteral("RM_NOSSONUMERO"))
                 + QStringLiteral(" = :PCHAVE"));
        q.setParam(QStringLiteral("PCHAVE"), ChaveNossoNumero(Valor));
        q.open();
        if (q.eof())
            Recusar(QStringLiteral("Nosso número %1 não encontrado nas remessas.").arg(Valor.trimmed()));
        // Read before next moves off the first row. As the select is distinct, a second row means
        // a second account, not a second title of the same one.
        conta = q.asInteger(QStringLiteral("RM_CONTA"));
        q.next();
        if (!q.eof())
            Recusar(QStringLiteral("Nosso número %1 pertence a mais de uma conta de cobrança.").arg(Valor.trimmed()));
    }
    GravarContadorCobranca(m_conexao(), conta, Campo, valor);
}

void ContaCobranca::GravarContadorCobranca(const QSqlDatabase &db, int conta, const QString &Campo, qint64 valor)
{
    const QString campo = Contador(Campo);
    SqlQuery q(db);
    // CONFIGURACOES is treated as a one-row table, so the main account's update needs no WHERE.
    if (conta == Principal) {
        q.setSql(QStringLiteral("update CONFIGURACOES set CF_") + campo + QStringLiteral(" = :PVALOR"));
    } else {
        q.setSql(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_") + campo
                 + QStringLiteral(" = :PVALOR where CC_CODIGO = :PCC_CODIGO"));
        q.setParam(QStringLiteral("PCC_CODIGO"), conta);
    }
    q.setParam(QStringLiteral("PVALOR"), valor);
    // An UPDATE that matches no row is no database error, so the count is what reveals a missing
    // account.
    if (q.execSql() == 0)
        Recusar(QStringLiteral("Conta de cobrança %1 não cadastrada.").arg(conta));
}

namespace {

// The counter's table, column and row of an account.
struct LinhaContador
{
    // An empty colunaChave makes MoverContador leave out the key condition and the bound key,
    // which is how the single main row is addressed.
    QString tabela, coluna, colunaChave;
    QVariant chave;
};

LinhaContador LinhaDoContador(int conta, const QString &Campo)
{
    const QString campo = Contador(Campo);
    if (conta == ContaCobranca::Principal)
        return {QStringLiteral("CONFIGURACOES"), QStringLiteral("CF_") + campo, {}, {}};
    return {QStringLiteral("CONFIGURACOES_COBRANCA"), QStringLiteral("CC_") + campo, QStringLiteral("CC_CODIGO"), conta};
}

// AILOS keeps only the last six digits of its next our-number.
constexpr qint64 ModuloAilos = 1'000'000;

PassoContador PassoDoContador(const QSqlDatabase &db, int conta, const QString &Campo)
{
    PassoContador passo;
    if (Campo == QLatin1String("COBRANCANUMREG")) {
        // A stored 0 is handed out as 1 and the column becomes 2. COBRANCANUMARQ keeps the default
        // minimum of 0, so a stored 0 is handed out as 0.
        passo.minimo = 1;
        // The bank alone: the whole settings row is too much once per title.
        SqlQuery q(db);
        AbrirLinha(q, conta, QStringLiteral("COBRANCACODIGOBANCO"));
        // Taking 999999 leaves 1000000 mod 1000000 = 0, and the minimum makes the next take return
        // 1 and leave 2. The comparison needs the stored text to match exactly.
        if (q.value(0).toString() == QLatin1String("085 - AILOS"))
            passo.modulo = ModuloAilos;
    }
    return passo;
}

} // namespace

qint64 ContaCobranca::TomarContadorCobranca(const QSqlDatabase &db, int conta, const QString &Campo)
{
    const LinhaContador l = LinhaDoContador(conta, Campo);
    // The result can be dereferenced because no esperado is set: MoverContador returns none only
    // for an unmet esperado and throws when no row matched.
    return *MoverContador(db, l.tabela, l.coluna, l.colunaChave, l.chave, PassoDoContador(db, conta, Campo));
}

bool ContaCobranca::DevolverContadorCobranca(const QSqlDatabase &db, int conta, const QString &Campo, qint64 numero)
{
    const LinhaContador l = LinhaDoContador(conta, Campo);
    PassoContador passo = PassoDoContador(db, conta, Campo);
    // This is what taking `numero` left behind: 42 after 41, or 0 after 999999 under the AILOS
    // modulus. Any other stored value means the counter has moved on, and the update then matches
    // no row.
    passo.esperado = passo.modulo > 0 ? (numero + 1) % passo.modulo : numero + 1;
    passo.passo = -1;
    passo.minimo = 0;
    // Stepping down from 0 would store -1, and an empty column also compares as 0, so after the
    // AILOS wrap the number is not given back.
    if (*passo.esperado == 0)
        return false;
    return MoverContador(db, l.tabela, l.coluna, l.colunaChave, l.chave, passo).has_value();
}

void ContaCobranca::ElevarContadorCobranca(const QSqlDatabase &db, int conta, const QString &Campo, qint64 valor)
{
    // The stored value counts as at least `valor` and moves no further.
    const LinhaContador l = LinhaDoContador(conta, Campo);
    // With a step of 0 the column becomes the larger of its own value and `valor`: for 100, a
    // stored 80 rises to 100 and a stored 120 stays. No modulus is set, so the result is stored
    // whole.
    PassoContador passo;
    passo.passo = 0;
    passo.minimo = valor;
    MoverContador(db, l.tabela, l.coluna, l.colunaChave, l.chave, passo);
}
