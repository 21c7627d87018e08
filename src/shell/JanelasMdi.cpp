/*
 * Opens, finds and arranges the child windows of the QMdiArea that the caller passes in; the
 * functions keep no state of their own between calls. AbrirUnica asks Procurar for a window of the
 * class before it builds one, then frames it, enlarges it through abrirInteira and leaves a
 * CrescimentoJanela filter on it, which repeats the enlarging when its layout changes. Tiling and
 * cascade share abertas to pick the windows they may move, while the two icon functions walk the
 * area's full list.
 */
#include "shell/JanelasMdi.h"

#include "common/library/ExecucaoAcoes.h"
#include "common/forms/RegistroJanelas.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>

namespace JanelasMdi {
namespace {

// Hidden and minimised children are left out, so a caller can divide the area by the size of this
// list.
QList<QMdiSubWindow *> abertas(QMdiArea *area)
{
    QList<QMdiSubWindow *> lista;
    for (QMdiSubWindow *sub : area->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            lista.append(sub);
    return lista;
}

// Lays the open windows out in equal bands along one direction.
void emFaixas(QMdiArea *area, bool empilhadas)
{
    const QList<QMdiSubWindow *> lista = abertas(area);
    if (lista.isEmpty())
        return;
    const QRect util = area->viewport()->rect();
    const int n = int(lista.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *sub = lista.at(i);
        // Takes a maximised window back to normal first, so that the band's geometry applies to
        // it.
        sub->showNormal();
        if (empilhadas) {
            // Whole-number division: three windows in a height of 800 get 266 each, at 0, 266 and
            // 532, and 2 pixels stay uncovered.
            const int altura = util.height() / n;
            sub->setGeometry(0, i * altura, util.width(), altura);
        } else {
            const int largura = util.width() / n;
            sub->setGeometry(i * largura, 0, largura, util.height());
        }
    }
}

// A window saved or designed smaller than its controls need is shown whole,
// as far as the area allows; a maximised or minimised one is left alone.
void abrirInteira(QMdiArea *area, QMdiSubWindow *sub)
{
    if (sub->isMaximized() || sub->isMinimized())
        return;
    const QRect util = area->viewport()->rect();
    // In an area of 800 x 600, a 300 x 200 window at (500, 100) with a hint of 400 x 250 grows to
    // 400 x 250. Its right edge would fall at 899, so it is pulled back to 799 and x becomes 400.
    const QSize tamanho = sub->size().expandedTo(sub->minimumSizeHint()).boundedTo(util.size());
    if (tamanho == sub->size())
        return;
    QRect g(sub->pos(), tamanho);
    g.moveRight(qMin(g.right(), util.right()));
    g.moveBottom(qMin(g.bottom(), util.bottom()));
    sub->setGeometry(g);
}

// Parented to the child window it resizes, so Qt frees the filter together with that window.
class CrescimentoJanela : public QObject
{
public:
    CrescimentoJanela(QMdiArea *area, QMdiSubWindow *sub) : QObject(sub), m_area(area), m_sub(sub) {}

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Queued, so the resize runs after the layout request has been handled and not inside it;
        // with `this` as context, the call is dropped if the filter is destroyed first.
        if (evento->type() == QEvent::LayoutRequest && m_sub->isVisible())
            QMetaObject::invokeMethod(this, [this] { abrirInteira(m_area, m_sub); }, Qt::QueuedConnection);
        return QObject::eventFilter(objeto, evento);
    }

private:
    QMdiArea *m_area;
    QMdiSubWindow *m_sub;
};

} // namespace

QMdiSubWindow *Procurar(QMdiArea *area, const QString &classe)
{
    QMdiSubWindow *achada = nullptr;
    // The loop runs on past a match: in creation order the last hit is the newest window.
    for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder))
        if (ExecucaoAcoes::DaClasse(sub->widget(), classe))
            achada = sub;
    return achada;
}

QWidget *AbrirUnica(QMdiArea *area, const QString &classe, const std::function<QWidget *()> &criar)
{
    if (QMdiSubWindow *sub = Procurar(area, classe)) {
        // show() alone would leave a minimised window as an icon.
        if (sub->isMinimized())
            sub->showNormal();
        sub->show();
        area->setActiveSubWindow(sub);
        return sub->widget();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on each way out, the null return and an exception from `criar` included.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    QWidget *janela = criar();
    if (!janela)
        return nullptr;
    janela->setProperty(ExecucaoAcoes::PropriedadeClasse, classe);
    QMdiSubWindow *sub = area->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes itself takes its frame along, so the area never
    // keeps an empty child listed under "Janelas".
    QObject::connect(janela, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
    janela->show();
    sub->show();
    abrirInteira(area, sub);
    // A page or panel shown later (the record page's own buttons) can need
    // more room than the window opened with: it grows to it.
    janela->installEventFilter(new CrescimentoJanela(area, sub));
    area->setActiveSubWindow(sub);
    janela->setFocus();
    return janela;
}

void LadoALadoHorizontal(QMdiArea *area)
{
    emFaixas(area, true);
}

void LadoALadoVertical(QMdiArea *area)
{
    emFaixas(area, false);
}

void Cascata(QMdiArea *area)
{
    area->cascadeSubWindows();
    const QRect util = area->viewport()->rect();
    for (QMdiSubWindow *sub : abertas(area)) {
        QRect g(sub->pos(), sub->size().boundedTo(util.size()));
        g.moveRight(qMin(g.right(), util.right()));
        g.moveBottom(qMin(g.bottom(), util.bottom()));
        sub->setGeometry(g);
    }
}

void MinimizarTodas(QMdiArea *area)
{
    for (QMdiSubWindow *sub : area->subWindowList())
        sub->showMinimized();
}

void AlinharIcones(QMdiArea *area)
{
    const QRect util = area->viewport()->rect();
    int x = 0;
    int base = util.bottom() + 1;
    for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize tamanho = sub->size();
        // With 200 x 30 icons in an area 500 wide and 400 high, two fit at y 370 and the third
        // starts a new row at y 340. Testing x > 0 keeps an icon wider than the area from leaving
        // an empty row below it.
        if (x > 0 && x + tamanho.width() > util.width()) {
            x = 0;
            base -= tamanho.height();
        }
        sub->move(x, base - tamanho.height());
        x += tamanho.width();
    }
}

} // namespace JanelasMdi
