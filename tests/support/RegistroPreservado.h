#pragma once

#include "common/forms/RegistroJanelas.h"

// Puts the window registry back as it was when this was made: the windows
// and routines registered since go away, those replaced or removed come
// back. A fixture holds one as its first member, so that it is put back
// after the fixture's windows are gone, whatever its tests registered.
class RegistroPreservado
{
public:
    explicit RegistroPreservado(RegistroJanelas &registro = RegistroJanelas::Principal())
        : m_registro(registro)
        , m_janelas(registro.Janelas())
        , m_rotinas(registro.Rotinas())
    {
    }
    ~RegistroPreservado() { restaurar(); }
    RegistroPreservado(const RegistroPreservado &) = delete;
    RegistroPreservado &operator=(const RegistroPreservado &) = delete;

    void restaurar()
    {
        for (const QString &classe : m_registro.Janelas().keys())
            if (!m_janelas.contains(classe))
                m_registro.RemoverJanela(classe);
        for (const QString &acao : m_registro.Rotinas().keys())
            if (!m_rotinas.contains(acao))
                m_registro.RemoverRotina(acao);
        for (auto i = m_janelas.cbegin(); i != m_janelas.cend(); ++i)
            m_registro.RegistrarJanela(i.key(), i.value());
        for (auto i = m_rotinas.cbegin(); i != m_rotinas.cend(); ++i)
            m_registro.RegistrarRotina(i.key(), i.value());
    }

private:
    RegistroJanelas &m_registro;
    const QHash<QString, RegistroJanelas::Fabrica> m_janelas;
    const QHash<QString, RegistroJanelas::Rotina> m_rotinas;
};
