#include "user_reports/ConsultasRelatorio.h"

#include "common/data/UDMRelatoriosFastReport.h"
#include "platform/core/Currency.h"
#include "platform/data/SqlQuery.h"
#include "platform/firebird/InicioTransacao.h"
#include "platform/firebird/TipoComando.h"
#include "platform/report/FonteDados.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace relusr {

namespace {

QString ProtegidaNoTexto(const QString &sql)
{
    for (const QString &coluna : ColunasProtegidasRelatorios()) {
        const QRegularExpression palavra(QStringLiteral("\\b%1\\b").arg(coluna), QRegularExpression::CaseInsensitiveOption);
        if (palavra.match(sql).hasMatch())
            return coluna;
    }
    return {};
}

QString Protegida(const QString &nome, const QString &coluna)
{
    return QStringLiteral("A consulta \"%1\" do relatório lê um dado protegido (%2).").arg(nome, coluna);
}

QVariant ValorParaBanco(const QVariant &v)
{
    if (v.typeId() == qMetaTypeId<Currency>())
        return v.value<Currency>().toVariant();
    return v;
}

} // namespace

QString RecusaConsulta(const QSqlDatabase &db, const ConsultaModelo &consulta)
{
    if (const QString coluna = ProtegidaNoTexto(consulta.sql); !coluna.isEmpty())
        return Protegida(consulta.nome, coluna);
    const TipoComando::Resultado tipo = TipoComando::Ler(db, consulta.sql);
    // The engine calls "select … with lock" a plain select; the read-only
    // transaction would refuse it when run, but a template saved with it
    // would fail on every run.
    static const QRegularExpression comTrava(QStringLiteral("\\bwith\\s+lock\\b"), QRegularExpression::CaseInsensitiveOption);
    switch (tipo.tipo) {
    case TipoComando::Tipo::Select:
        if (comTrava.match(consulta.sql).hasMatch())
            return QStringLiteral("A consulta \"%1\" do relatório não pode travar registros.").arg(consulta.nome);
        return {};
    case TipoComando::Tipo::SelectComTrava:
        return QStringLiteral("A consulta \"%1\" do relatório não pode travar registros.").arg(consulta.nome);
    case TipoComando::Tipo::Outro:
        return QStringLiteral("A consulta \"%1\" do relatório deve ser um único SELECT.").arg(consulta.nome);
    case TipoComando::Tipo::Invalido:
        break;
    }
    return QStringLiteral("A consulta \"%1\" do relatório deve ser um único SELECT: %2").arg(consulta.nome, tipo.erro);
}

std::unique_ptr<rel::FonteDados> ExecutarConsulta(const QSqlDatabase &db, const ConsultaModelo &consulta,
                                                  const QVariantList &valores)
{
    if (const QString recusa = RecusaConsulta(db, consulta); !recusa.isEmpty())
        throw std::runtime_error(recusa.toStdString());
    QSqlDatabase banco = db;
    InicioTransacao::MarcarSomenteLeitura(banco);
    const bool iniciada = banco.transaction();
    // A mark still there was not used: the driver had a transaction open.
    if (InicioTransacao::DesmarcarLimite(banco) || !iniciada) {
        if (iniciada)
            banco.rollback();
        throw std::runtime_error(
            QStringLiteral("A consulta \"%1\" do relatório não pôde abrir uma transação só de leitura.").arg(consulta.nome).toStdString());
    }
    const auto desfazer = qScopeGuard([&banco] { banco.rollback(); });

    SqlQuery q(banco);
    q.setSql(consulta.sql);
    for (qsizetype i = 0; i < consulta.parametros.size(); ++i)
        q.setParam(consulta.parametros.at(i).nome, ValorParaBanco(valores.value(i)));
    q.open();
    QList<rel::Campo> campos;
    for (const SqlQuery::Coluna &c : q.colunas()) {
        if (ColunasProtegidasRelatorios().contains(c.nome.toUpper()))
            throw std::runtime_error(Protegida(consulta.nome, c.nome.toUpper()).toStdString());
        campos.append({c.nome, c.nome, c.tipo});
    }
    auto fonte = std::make_unique<rel::FonteMemoria>(campos);
    for (; !q.eof(); q.next()) {
        QVariantList linha;
        for (int i = 0; i < campos.size(); ++i)
            linha.append(q.value(i));
        fonte->adicionar(linha);
    }
    return fonte;
}

ExecutorConsulta ExecutorDoBanco(const QSqlDatabase &db)
{
    return [db](const ConsultaModelo &consulta, const QVariantList &valores) { return ExecutarConsulta(db, consulta, valores); };
}

} // namespace relusr
