#include "common/data/ContaCobranca.h"

#include "common/data/Contador.h"
#include "platform/data/SqlQuery.h"

#include <stdexcept>

namespace {

// The only settings the program writes through these routines.
QString Contador(const QString &campo)
{
    if (campo != QLatin1String("COBRANCANUMREG") && campo != QLatin1String("COBRANCANUMARQ"))
        throw std::invalid_argument("contador de cobrança desconhecido: " + campo.toStdString());
    return campo;
}

[[noreturn]] void Recusar(const QString &mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

void AbrirLinha(SqlQuery &q, int conta)
{
    if (conta == ContaCobranca::Principal) {
        q.setSql(QStringLiteral("SELECT * FROM CONFIGURACOES"));
    } else {
        q.setSql(QStringLiteral("SELECT * FROM CONFIGURACOES_COBRANCA WHERE CC_CODIGO = :PCC_CODIGO"));
        q.setParam(QStringLiteral("PCC_CODIGO"), conta);
    }
    q.open();
}

bool Numerica(ds::FieldType tipo)
{
    using ds::FieldType;
    return tipo == FieldType::Integer || tipo == FieldType::LargeInt || tipo == FieldType::Float || tipo == FieldType::Currency
           || tipo == FieldType::Decimal;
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
    q.setParam(QStringLiteral("PLO_CODIGO"), Locacao.trimmed().toInt());
    q.open();
    if (q.eof())
        Recusar(QStringLiteral("Locação %1 não cadastrada.").arg(Locacao.trimmed()));
    if (q.asString(QStringLiteral("LO_CONTAPADRAO")) == QLatin1String("P"))
        return Principal;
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
    if (conta == m_conta)
        return false;
    SqlQuery q(m_conexao());
    AbrirLinha(q, conta);
    if (q.eof())
        Recusar(conta == Principal ? QStringLiteral("Configurações do sistema não encontradas.")
                                   : QStringLiteral("Conta de cobrança %1 não cadastrada.").arg(conta));
    m_conta = conta;
    return true;
}

QVariant ContaCobranca::ValorConfiguracaoCobranca(const QString &Campo) const
{
    if (m_conta == Nenhuma)
        return {};
    SqlQuery q(m_conexao());
    AbrirLinha(q, m_conta);
    if (q.eof())
        return {};
    const QString coluna = (m_conta == Principal ? QStringLiteral("CF_") : QStringLiteral("CC_")) + Campo.trimmed().toUpper();
    const QVariant valor = q.value(coluna);
    if (!valor.isNull() && !valor.toString().trimmed().isEmpty())
        return valor;
    return Numerica(q.colunas().at(q.fieldIndex(coluna)).tipo) ? QVariant(0) : QVariant(QString());
}

void ContaCobranca::GravarConfiguracaoCobranca(const QString &Locacao, const QString &Campo, const QString &Valor) const
{
    const QString campo = Contador(Campo);
    bool numero = false;
    const qint64 valor = Valor.trimmed().toLongLong(&numero);
    if (!numero)
        Recusar(QStringLiteral("Valor inválido para o contador de cobrança: %1").arg(Valor));
    int conta = Principal;
    if (!Locacao.trimmed().isEmpty()) {
        conta = ContaDaLocacao(Locacao);
    } else {
        SqlQuery q(m_conexao());
        q.setSql(QStringLiteral("Select RM_CONTA FROM REMESSA WHERE RM_NOSSONUMERO = :PRM_NOSSONUMERO"));
        q.setParam(QStringLiteral("PRM_NOSSONUMERO"), Valor.trimmed());
        q.open();
        if (q.eof())
            Recusar(QStringLiteral("Nosso número %1 não encontrado nas remessas.").arg(Valor.trimmed()));
        conta = q.asInteger(QStringLiteral("RM_CONTA"));
    }
    SqlQuery q(m_conexao());
    if (conta == Principal) {
        q.setSql(QStringLiteral("update CONFIGURACOES set CF_") + campo + QStringLiteral(" = :PVALOR"));
    } else {
        q.setSql(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_") + campo
                 + QStringLiteral(" = :PVALOR where CC_CODIGO = :PCC_CODIGO"));
        q.setParam(QStringLiteral("PCC_CODIGO"), conta);
    }
    q.setParam(QStringLiteral("PVALOR"), valor);
    if (q.execSql() == 0)
        Recusar(QStringLiteral("Conta de cobrança %1 não cadastrada.").arg(conta));
}

qint64 ContaCobranca::AvancarContadorCobranca(int conta, const QString &Campo) const
{
    const QString campo = Contador(Campo);
    if (conta == Principal)
        return AvancarContador(m_conexao(), QStringLiteral("CONFIGURACOES"), QStringLiteral("CF_") + campo);
    return AvancarContador(m_conexao(), QStringLiteral("CONFIGURACOES_COBRANCA"), QStringLiteral("CC_") + campo,
                           QStringLiteral("CC_CODIGO"), conta);
}
