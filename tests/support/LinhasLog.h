#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

// The diagnostic lines of one category (velq.esquema, velq.arquivos, …)
// written while this object lives, as their text; the handler that was
// installed before comes back when it goes. Lines of other categories pass
// on to that handler.
class LinhasLog
{
public:
    explicit LinhasLog(const char *categoria)
        : m_categoria(QString::fromLatin1(categoria))
    {
        QMutexLocker trava(&mutex());
        ativo() = this;
        m_anterior = qInstallMessageHandler(&LinhasLog::guardar);
    }
    ~LinhasLog()
    {
        QMutexLocker trava(&mutex());
        qInstallMessageHandler(m_anterior);
        ativo() = nullptr;
    }
    LinhasLog(const LinhasLog &) = delete;
    LinhasLog &operator=(const LinhasLog &) = delete;

    QStringList linhas() const
    {
        QMutexLocker trava(&mutex());
        return m_linhas;
    }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static LinhasLog *&ativo()
    {
        static LinhasLog *a = nullptr;
        return a;
    }
    static void guardar(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
    {
        QtMessageHandler anterior = nullptr;
        {
            QMutexLocker trava(&mutex());
            LinhasLog *a = ativo();
            if (!a)
                return;
            if (contexto.category && a->m_categoria == QLatin1String(contexto.category)) {
                a->m_linhas << texto;
                return;
            }
            anterior = a->m_anterior;
        }
        if (anterior)
            anterior(tipo, contexto, texto);
    }

    QString m_categoria;
    QStringList m_linhas;
    QtMessageHandler m_anterior = nullptr;
};
