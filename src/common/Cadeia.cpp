/*
 * Builds a client dataset together with its own query and provider, and turns compact field tables
 * into field definitions; the query starts on an empty connection, so the owner must set a
 * database through dst() before opening.
 */
#include "common/Cadeia.h"

Cadeia::Cadeia(QObject *dono, const QString &nome, const QString &tabela, const QString &sql)
    : ds::ClientDataSet(dono)
    , m_dst(QSqlDatabase())
    , m_dsp(&m_dst, tabela)
{
    setObjectName(nome);
    m_dst.setSql(sql);
    setProvider(&m_dsp);
}

void Cadeia::declarar(std::initializer_list<DefCampo> campos)
{
    using ds::ProviderFlag;
    for (const DefCampo &d : campos) {
        ds::FieldDef def;
        def.name = QString::fromLatin1(d.nome);
        def.type = d.tipo;
        def.size = d.tamanho;
        def.required = d.opcoes & DefCampo::Obrigatorio;
        def.kind = d.opcoes & DefCampo::Local ? ds::FieldKind::Local : ds::FieldKind::Data;
        ds::Field &f = addField(def);
        if (d.rotulo)
            f.setDisplayLabel(QString::fromUtf8(d.rotulo));
        if (d.formato)
            f.setDisplayFormat(QString::fromUtf8(d.formato));
        if (d.mascara)
            f.setEditMask(QString::fromUtf8(d.mascara));
        // The key bit wins when both are set; a joined column gets no flags at all, which keeps it
        // out of the provider's updates and where clauses.
        if (d.opcoes & DefCampo::Chave)
            f.setProviderFlags(ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey);
        else if (d.opcoes & DefCampo::Juntado)
            f.setProviderFlags({});
    }
}
