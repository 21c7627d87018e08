/*
 * Stands in for the user at program dialogs: atender logs the request, checks for open
 * transactions, runs the hook, then answers from the script, the accept-all flag or a failing
 * cancel, in that order. The installed handler captures this, so nested recorders must end in
 * reverse order of creation.
 */
#include "GravadorDialogos.h"

#include <utility>

#include "platform/data/RegistroTransacoes.h"

#include <gtest/gtest.h>

GravadorDialogos::GravadorDialogos()
    : m_anterior(Dialogos::InstalarManipulador([this](const Dialogos::Pedido &p) { return atender(p); }))
{
}

GravadorDialogos::~GravadorDialogos()
{
    EXPECT_TRUE(m_respostas.isEmpty()) << "respostas roteirizadas não usadas: " << m_respostas.size();
    Dialogos::InstalarManipulador(std::move(m_anterior));
}

void GravadorDialogos::responder(int resultado, const QString &texto)
{
    m_respostas.append({resultado, texto});
}

QStringList GravadorDialogos::textos() const
{
    QStringList t;
    for (const auto &p : m_pedidos)
        t << p.texto;
    return t;
}

Dialogos::Resposta GravadorDialogos::atender(const Dialogos::Pedido &pedido)
{
    m_pedidos.append(pedido);
    // Asked before the transaction begins, told after it ends: a dialog
    // waits on the user while the transaction holds its rows.
    if (RegistroTransacoes::AlgumaAberta())
        ADD_FAILURE() << "diálogo com uma transação aberta: [" << pedido.titulo.toStdString() << "] " << pedido.texto.toStdString();
    // Runs before an answer is taken, so the hook can still script this dialog's own; a dialog
    // nested inside it takes the first queued answer.
    if (aoMostrar)
        aoMostrar(pedido);
    if (!m_respostas.isEmpty())
        return m_respostas.takeFirst();
    // Returns the initial value, as if Ok were pressed without typing.
    if (m_aceitarTodos)
        return {Dialogos::Ok, pedido.valorInicial};
    ADD_FAILURE() << "diálogo inesperado: [" << pedido.titulo.toStdString() << "] " << pedido.texto.toStdString();
    return {Dialogos::Cancelar, QString()};
}

void InstalarDialogosProibidos()
{
    Dialogos::InstalarManipulador([](const Dialogos::Pedido &p) {
        ADD_FAILURE() << "diálogo sem gravador: [" << p.titulo.toStdString() << "] " << p.texto.toStdString();
        return Dialogos::Resposta{Dialogos::Cancelar, QString()};
    });
}

void GravadorDialogos::tomarFocoAoMostrar(QLineEdit *caixa)
{
    m_focoTomado = false;
    // The flag turns true before the signal goes out, so a second dialog raised by it emits
    // nothing instead of recursing.
    aoMostrar = [this, caixa](const Dialogos::Pedido &) {
        if (!std::exchange(m_focoTomado, true))
            emit caixa->editingFinished();
    };
}
