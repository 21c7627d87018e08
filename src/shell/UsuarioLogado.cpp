/*
 * Loads the user rows at construction, marks one as current at login and hands its fields to the
 * rest of the program. Posicionar must succeed before Campo returns anything, and Instalar
 * connects Campo to its two readers.
 */
#include "shell/UsuarioLogado.h"

#include "common/library/Instalacao.h"
#include "shell/UPrincipal.h"

#include <QPointer>

UsuarioLogado::UsuarioLogado(const QSqlDatabase &banco, QObject *parent)
    : QObject(parent)
    , dst_usuariologado(banco)
    , dsp_usuariologado(&dst_usuariologado, QStringLiteral("USUARIO"))
{
    setObjectName(QStringLiteral("UsuarioLogado"));
    cds_usuariologado.setObjectName(QStringLiteral("cds_usuariologado"));
    dst_usuariologado.setSql(QStringLiteral("select US.*, CO.CO_NOME from USUARIO US "
                                            "left outer join CORRETOR CO on CO.CO_CODIGO = US.US_CORRETOR "
                                            "order by US.US_USUARIO"));
    cds_usuariologado.setProvider(&dsp_usuariologado);
    cds_usuariologado.setReadOnly(true);
    cds_usuariologado.open();
}

bool UsuarioLogado::Posicionar(const QVariant &codigo)
{
    // A failed search leaves m_logado as it was, so it doesn't undo an earlier login.
    if (!cds_usuariologado.locate(QStringLiteral("US_CODIGO"), codigo))
        return false;
    m_logado = true;
    return true;
}

QString UsuarioLogado::Campo(const QString &coluna) const
{
    if (!m_logado)
        return {};
    // An unknown column reads as empty, just like a missing login.
    const ds::Field *campo = cds_usuariologado.findField(coluna);
    return campo ? campo->asString() : QString();
}

void UsuarioLogado::Instalar()
{
    // The installed functions can outlive this object; the QPointer turns null with it, and they
    // then return empty text.
    QPointer<UsuarioLogado> registro(this);
    Ganchos().CampoUsuarioLogado = [registro](const QString &coluna) {
        return registro ? registro->Campo(coluna) : QString();
    };
    Instalacao::DefinirFonteUsuarioLogado([registro](const QString &coluna) {
        return registro ? registro->Campo(coluna) : QString();
    });
}
