#pragma once

#include "ImpressaoQt.h"
#include "platform/ui/Dialogos.h"

#include <QLineEdit>
#include <QList>
#include <QString>

#include <functional>

// Records every dialog the program shows and answers it from a script.
// A dialog shown while a Transacao is open fails the test (ask before the
// transaction begins, tell after it ends), and so does a dialog with no
// scripted answer, which is answered with
// Cancelar (or an empty input), so nothing ever waits for a click. A recorder
// made while another is active (the schema runner inside a test's fixture)
// gives the dialogs back to the outer one when it goes.
class GravadorDialogos
{
public:
    GravadorDialogos();
    ~GravadorDialogos();
    GravadorDialogos(const GravadorDialogos &) = delete;
    GravadorDialogos &operator=(const GravadorDialogos &) = delete;

    // Answers for the next dialogs, in order.
    void responder(int resultado, const QString &texto = {});
    // Any dialog without a scripted answer is answered Ok and not failed.
    void aceitarTodos(bool aceitar = true) { m_aceitarTodos = aceitar; }

    const QList<Dialogos::Pedido> &pedidos() const { return m_pedidos; }
    QStringList textos() const;
    const Dialogos::Pedido &ultimo() const { return m_pedidos.constLast(); }
    void limpar() { m_pedidos.clear(); }

    // Runs as each dialog shows, before it is answered: a check of the
    // program's state at that moment (no transaction holding a row, …).
    std::function<void(const Dialogos::Pedido &)> aoMostrar;
    // A real message box takes the focus: the box being left ends its editing
    // once more while the first dialog shows (a check must not stack a
    // second message). It takes the place of aoMostrar.
    void tomarFocoAoMostrar(QLineEdit *caixa);

private:
    bool m_focoTomado = false;

private:
    Dialogos::Resposta atender(const Dialogos::Pedido &pedido);

    QList<Dialogos::Pedido> m_pedidos;
    QList<Dialogos::Resposta> m_respostas;
    bool m_aceitarTodos = false;
    Dialogos::Manipulador m_anterior;
};

// Installed by the test program when no recorder is active.
void InstalarDialogosProibidos();
