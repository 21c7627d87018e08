/*
 * Builds the rows, buttons and list header of the small editing dialogs, and wraps their handlers
 * so that an exception ends in the application's error handler. The widgets belong to the parent
 * passed in, but the row layouts come back unattached: the caller has to add them to its own
 * layout.
 */
#include "common/forms/ControlesEdicao.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <memory>

QLineEdit *EditLigado(QWidget *pai, const char *nome, ds::DataSource *fonte, const char *campo)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // The test admits a null name too, which CriarLinhaCodigo passes for the name edit that stays
    // unbound.
    if (campo && *campo)
        ds::FieldBinding::ligar(e, fonte, QString::fromLatin1(campo));
    return e;
}

LinhaCodigo CriarLinhaCodigo(QWidget *pai, ds::DataSource *fonte, const char *campo, const char *edtCodigo, const char *edtNome,
                             const char *botao)
{
    LinhaCodigo l{EditLigado(pai, edtCodigo, fonte, campo), EditLigado(pai, edtNome, nullptr, nullptr), new QPushButton(QStringLiteral("..."), pai),
                  new QHBoxLayout};
    l.codigo->setFixedWidth(70);
    l.botao->setObjectName(QString::fromLatin1(botao));
    // Buttons in a QDialog are auto-default, so without this Enter in an edit could open the
    // look-up.
    l.botao->setAutoDefault(false);
    l.linha->addWidget(l.codigo);
    l.linha->addWidget(l.nome, 1);
    l.linha->addWidget(l.botao);
    return l;
}

BotoesEdicao CriarBotoesEdicao(QWidget *pai)
{
    auto *linha = new QHBoxLayout;
    const auto botao = [pai, linha](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, pai);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        linha->addWidget(b);
        return b;
    };
    // Braced initialisers run left to right, so the buttons enter the row in this order. The close
    // button stays null until the stretch is in, which pushes it to the far end.
    BotoesEdicao b{botao("BtnIncluir", QStringLiteral("&Incluir")), botao("BtnGravar", QStringLiteral("&Gravar")),
                   botao("BtnExcluir", QStringLiteral("&Excluir")), nullptr, linha};
    linha->addStretch();
    b.fechar = botao("BtnFechar", QStringLiteral("&Fechar"));
    return b;
}

CabecalhoLista CriarCabecalhoLista(QWidget *pai, QVBoxLayout *v, ds::DataSource *fonte)
{
    CabecalhoLista c{new QLabel(pai), new ds::DbGrid(pai)};
    c.cliente->setObjectName(QStringLiteral("LblCliente"));
    QFont negrito = pai->font();
    negrito.setBold(true);
    c.cliente->setFont(negrito);
    c.grade->setObjectName(QStringLiteral("DBGrid1"));
    c.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (fonte)
        c.grade->setDataSource(fonte);
    v->addWidget(c.cliente);
    v->addWidget(c.grade, 1);
    return c;
}

std::function<void()> Seguro(std::function<void()> passo, std::function<void()> depois)
{
    return [passo = std::move(passo), depois = std::move(depois)] {
        try {
            passo();
        } catch (...) {
            TratarErro(std::current_exception());
        }
        // Runs after a failed step as well as a good one, so a refresh given here also follows an
        // error.
        if (depois)
            depois();
    };
}

std::function<void()> ConferenciaAoSair(std::function<void()> passo)
{
    // The flag is shared because std::function copies its target: every copy of the handler then
    // sees the same run in progress.
    return [seguro = Seguro(std::move(passo)), rodando = std::make_shared<bool>(false)] {
        if (*rodando)
            return;
        // The flag falls back to false on leaving the scope, even by an exception, so the next
        // check is not blocked.
        const QScopedValueRollback marca(*rodando, true);
        seguro();
    };
}

void MarcarFiltroEspecial(QPushButton *botao)
{
    QPalette vermelho = botao->palette();
    vermelho.setColor(QPalette::ButtonText, Qt::red);
    botao->setPalette(vermelho);
    botao->setToolTip(QStringLiteral("Aplica filtro especial"));
}
