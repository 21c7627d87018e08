#pragma once

#include "common/forms/UCad_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "platform/ui/TratamentoErro.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QString>
#include <exception>
#include <functional>

// What the sales windows share around their handlers.

// The logged user's column, trimmed.
inline QString FlagUsuario(const char *coluna)
{
    return DireitosUsuario::Flag(QString::fromLatin1(coluna)).trimmed();
}

// Runs a handler; what it throws goes to the application's handler.
template<typename F>
void Protegido(F &&passo)
{
    try {
        passo();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

// The text a box showed when it got the focus.
class TextoDeEntrada : public QObject
{
public:
    explicit TextoDeEntrada(QLineEdit *caixa)
        : QObject(caixa)
        , m_caixa(caixa)
    {
        caixa->installEventFilter(this);
    }
    QString texto;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == m_caixa && evento->type() == QEvent::FocusIn)
            texto = m_caixa->text();
        return QObject::eventFilter(objeto, evento);
    }

private:
    QLineEdit *m_caixa;
};

// Runs `passo` (protected) when the user leaves the box after typing in it:
// a box passed through, or filled by the program, runs nothing. With
// `soMudada`, neither does a box left showing what it showed when entered,
// as one whose typed text its field refused does.
inline void AoSairDigitada(QLineEdit *caixa, std::function<void()> passo, bool soMudada = false)
{
    static constexpr const char *Digitada = "digitada";
    TextoDeEntrada *entrada = soMudada ? new TextoDeEntrada(caixa) : nullptr;
    QObject::connect(caixa, &QLineEdit::textEdited, caixa, [caixa] { caixa->setProperty(Digitada, true); });
    QObject::connect(caixa, &QLineEdit::editingFinished, caixa, [caixa, entrada, passo = std::move(passo)] {
        if (!caixa->property(Digitada).toBool())
            return;
        caixa->setProperty(Digitada, false);
        if (entrada && caixa->text() == entrada->texto)
            return;
        Protegido(passo);
    });
}

// A read-only grid of whole rows, one selected at a time.
inline QTableWidget *GradeLeitura(QWidget *pai, const char *nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

inline QTableWidgetItem *CelulaGrade(QTableWidget *g, int linha, int coluna, const QString &texto, bool direita = false)
{
    auto *item = new QTableWidgetItem(texto);
    if (direita)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(linha, coluna, item);
    return item;
}

// A busy panel (CriarPainelBusca) shown for as long as this lives, with
// `texto` when one is given; then it gets its text back and hides, unless an
// outer step had it showing.
class PainelEspera
{
public:
    PainelEspera(QWidget *painel, QLabel *interior, const QString &texto = {})
        : m_painel(painel)
        , m_interior(interior)
        , m_anterior(interior->text())
        , m_jaVisivel(!painel->isHidden())
    {
        if (!texto.isEmpty())
            m_interior->setText(texto);
        CentralizarPainel(m_painel);
        m_painel->show();
        m_painel->repaint();
    }
    ~PainelEspera()
    {
        m_interior->setText(m_anterior);
        if (!m_jaVisivel)
            m_painel->hide();
    }
    PainelEspera(const PainelEspera &) = delete;
    PainelEspera &operator=(const PainelEspera &) = delete;

private:
    QWidget *m_painel;
    QLabel *m_interior;
    QString m_anterior;
    bool m_jaVisivel;
};
