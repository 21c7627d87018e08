/*
 * Builds the title band of the contract dialogs and saves the contract for them, turning an
 * exception into a message and a false result so that the dialog can stay open.
 */
#include "contracts/ciclo/DialogoLocacao.h"

#include "platform/ui/TratamentoErro.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace DialogoLocacao {

QWidget *Cabecalho(const QString &titulo, const QString &produto)
{
    auto *painel = new QWidget;
    // Without this a child widget does not paint the palette's window colour.
    painel->setAutoFillBackground(true);
    QPalette cores = painel->palette();
    cores.setColor(QPalette::Window, Qt::white);
    painel->setPalette(cores);
    auto *layout = new QVBoxLayout(painel);
    auto *rotulo = new QLabel(titulo);
    QFont fonte = rotulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 3);
    rotulo->setFont(fonte);
    layout->addWidget(rotulo);
    layout->addWidget(new QLabel(produto));
    return painel;
}

bool GravarLocacao(Cadeia &locacoes, QList<ComandoLateral> comandos)
{
    // With neither an edit nor side writes there is nothing to save, which counts as success; side
    // writes alone still go through.
    if (!EmEdicao(locacoes) && comandos.isEmpty())
        return true;
    try {
        return GravarComComandos(locacoes, std::move(comandos));
    } catch (...) {
        TratarErro(std::current_exception());
    }
    return false;
}

} // namespace DialogoLocacao
