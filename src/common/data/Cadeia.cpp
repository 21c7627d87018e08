#include "common/data/Cadeia.h"

Cadeia::Cadeia(QObject *dono, const QString &nome, const QString &tabela, const QString &sql)
    : ds::ClientDataSet(dono)
    , m_dst(QSqlDatabase())
    , m_dsp(&m_dst, tabela)
{
    setObjectName(nome);
    m_dst.setSql(sql);
    setProvider(&m_dsp);
}

void Cadeia::declarar(std::span<const DefCampo> campos)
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
        if (d.opcoes & DefCampo::Chave)
            f.setProviderFlags(ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey);
        else if (d.opcoes & DefCampo::Juntado)
            f.setProviderFlags({});
    }
}

void LigarCadeias(QObject &dono, const QSqlDatabase &db)
{
    for (Cadeia *c : dono.findChildren<Cadeia *>(Qt::FindDirectChildrenOnly))
        c->dst().setDatabase(db);
}

ds::Field &CampoCalculado(Cadeia &c, const char *nome, ds::FieldType tipo, int tamanho, const char *formato)
{
    ds::Field &f = c.addField(QString::fromLatin1(nome), tipo, tamanho, ds::FieldKind::Calculated);
    if (formato)
        f.setDisplayFormat(QString::fromLatin1(formato));
    return f;
}

void ParametroVazio(Cadeia &c, const char *nome)
{
    c.setParam(QString::fromLatin1(nome), QVariant(QMetaType::fromType<int>()));
}

QString FonesCliente(const ds::DataSet &d, const char *sufixo)
{
    QStringList textos;
    for (const char *coluna : {"CL_FONERES", "CL_FONECOM", "CL_CELULAR"})
        textos << d.field(QString::fromLatin1(coluna) + QLatin1String(sufixo)).displayText();
    return textos.join(u'/');
}
