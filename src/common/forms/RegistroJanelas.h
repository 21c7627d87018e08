#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QMainWindow;
class QWidget;

// Where each subsystem leaves the functions that create its windows, so the
// main window opens them without depending on the subsystems. Windows are
// registered under their class name (the one the action table names);
// routines of the main window (the reminders, the background picture) under
// the name of the action or item that runs them. An action whose window is
// not registered stays disabled.
class RegistroJanelas : public QObject
{
    Q_OBJECT

public:
    // Creates the window owned by `dono`; the caller shows it.
    using Fabrica = std::function<QWidget *(QWidget *dono)>;
    // A routine of the main window, run on the window whose action ran it.
    using Rotina = std::function<void(QMainWindow &janela)>;

    // The registry the program fills at start-up.
    static RegistroJanelas &Principal();

    void RegistrarJanela(const QString &classe, Fabrica fabrica);
    void RegistrarRotina(const QString &acao, Rotina rotina);
    // A window whose data module is gone.
    void RemoverJanela(const QString &classe) { m_fabricas.remove(classe); }
    void RemoverRotina(const QString &acao) { m_rotinas.remove(acao); }

    Fabrica FabricaDe(const QString &classe) const { return m_fabricas.value(classe); }
    Rotina RotinaDe(const QString &acao) const { return m_rotinas.value(acao); }
    bool TemJanela(const QString &classe) const { return m_fabricas.contains(classe); }
    bool TemRotina(const QString &acao) const { return m_rotinas.contains(acao); }
    // Everything registered, by name.
    const QHash<QString, Fabrica> &Janelas() const { return m_fabricas; }
    const QHash<QString, Rotina> &Rotinas() const { return m_rotinas; }

signals:
    void registrado();

private:
    QHash<QString, Fabrica> m_fabricas;
    QHash<QString, Rotina> m_rotinas;
};
