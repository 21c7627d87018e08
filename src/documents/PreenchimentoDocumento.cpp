/*
 * Holds what the generators share: the agency's settings read from CONFIGURACOES, the placing of a
 * value in the current copy, and number formatting.
 */
#include "documents/PreenchimentoDocumento.h"

#include "common/library/FuncoesTexto.h"
#include "documents/docx/DocumentoDocx.h"
#include "platform/core/Currency.h"
#include "platform/data/SqlQuery.h"

OpcoesDocumento LerOpcoesDocumento(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT CF_DOCUMENTOSCHARCASE, CF_DOCUMENTOSSEMENDERECO, CF_CIDADEIMOB FROM CONFIGURACOES"));
    q.open();
    OpcoesDocumento opcoes;
    if (q.eof())
        return opcoes;
    opcoes.caixaNomes = q.asString(QStringLiteral("CF_DOCUMENTOSCHARCASE"));
    // Exactly "N" keeps addresses in and another value leaves them out, while a missing row keeps
    // the default, true.
    opcoes.comEndereco = q.asString(QStringLiteral("CF_DOCUMENTOSSEMENDERECO")) == u"N";
    opcoes.cidadeImobiliaria = q.asString(QStringLiteral("CF_CIDADEIMOB"));
    return opcoes;
}

void ContextoDocumento::Substituir(const QString &marcador, const QString &valor) const
{
    documento.SubstituirTodos(marcador, valor, docx::Escopo::CopiaAtual);
}

QString ContextoDocumento::Nome(const QString &nome) const
{
    return CaixaNome(nome, opcoes.caixaNomes);
}

void SubstituirEmPartes(const ContextoDocumento &ctx, const QString &texto, const QString &marcador)
{
    ctx.Substituir(marcador, texto);
}

QString NumeroGeral(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    // 1562.5 becomes "1.562,50", then "1562,50", then "1562,5". The ",00" test comes first because
    // 50 would otherwise lose one zero and read "50,0".
    QString texto = Currency::fromVariant(valor).toBr().remove(u'.');
    if (texto.endsWith(QLatin1String(",00")))
        texto.chop(3);
    else if (texto.endsWith(u'0'))
        texto.chop(1);
    return texto;
}
