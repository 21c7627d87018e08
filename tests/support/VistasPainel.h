#pragma once

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QStringList>
#include <QWidget>

// The busy panel's first line each time the panel is shown.
class VistasPainel : public QObject
{
public:
    VistasPainel(QWidget *painel, QLabel *interior)
        : m_interior(interior)
    {
        painel->installEventFilter(this);
    }
    QStringList textos;

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show)
            textos << m_interior->text();
        return false;
    }

private:
    QLabel *m_interior;
};
