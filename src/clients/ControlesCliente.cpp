#include "clients/ControlesCliente.h"

#include "common/forms/FuncoesDataSet.h"

#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include "platform/ui/DbGrid.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

QLineEdit *EditLigado(QWidget *pai, const char *nome, ds::DataSource *fonte, const char *campo)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (campo && *campo)
        ds::FieldBinding::ligar(e, fonte, QString::fromLatin1(campo));
    return e;
}

QLineEdit *EditDoCampo(QWidget *pai, ds::DataSource *fonte, const char *campo)
{
    return EditLigado(pai, (QByteArray("Edt") + QByteArray(campo).mid(3)).constData(), fonte, campo);
}

QWidget *AdicionarAba(QTabWidget *abas, const char *nome, const QString &titulo)
{
    auto *w = new QWidget;
    w->setObjectName(QString::fromLatin1(nome));
    abas->addTab(w, titulo);
    return w;
}

QPushButton *Botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QButtonGroup *Radios(QWidget *pai, const char *nome, QHBoxLayout *linha, const QStringList &textos)
{
    auto *g = new QButtonGroup(pai);
    g->setObjectName(QString::fromLatin1(nome));
    for (int i = 0; i < textos.size(); ++i) {
        auto *r = new QRadioButton(textos.at(i), pai);
        r->setObjectName(QString::fromLatin1(nome) + QString::number(i));
        g->addButton(r, i);
        linha->addWidget(r);
    }
    linha->addStretch();
    return g;
}

GradeCampos::GradeCampos(QWidget *aba)
    : m_aba(aba)
    , m_grade(new QGridLayout)
{
    auto *v = new QVBoxLayout(aba);
    v->addLayout(m_grade);
    v->addStretch();
    m_grade->setColumnStretch(1, 1);
    m_grade->setColumnStretch(3, 1);
}

QLabel *GradeCampos::par(const QString &rotulo, QWidget *controle, bool inteira)
{
    if (inteira && m_coluna != 0)
        quebrar();
    auto *l = new QLabel(rotulo, m_aba);
    l->setBuddy(controle);
    m_grade->addWidget(l, m_linha, m_coluna);
    m_grade->addWidget(controle, m_linha, m_coluna + 1, 1, inteira ? 3 : 1);
    m_coluna = inteira ? 4 : m_coluna + 2;
    if (m_coluna >= 4)
        quebrar();
    return l;
}

QLabel *GradeCampos::par(const QString &rotulo, QLayout *controles, bool inteira)
{
    auto *w = new QWidget(m_aba);
    controles->setContentsMargins(0, 0, 0, 0);
    w->setLayout(controles);
    return par(rotulo, w, inteira);
}

void GradeCampos::linha(QWidget *w)
{
    if (m_coluna != 0)
        quebrar();
    m_grade->addWidget(w, m_linha, 0, 1, 4);
    quebrar();
}

void GradeCampos::quebrar()
{
    ++m_linha;
    m_coluna = 0;
}

ds::DbGrid *GradeColunas(QWidget *pai, ds::DataSource *fonte, const QStringList &colunas)
{
    auto *grade = new ds::DbGrid(pai);
    grade->setDataSource(fonte);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->setProperty("colunas", colunas);
    return grade;
}

void MostrarColunas(ds::DbGrid *grade)
{
    MostrarSoColunas(*grade, grade->property("colunas").toStringList());
    grade->resizeColumnsToContents();
}

LinhaCodigo CriarLinhaCodigo(QWidget *pai, ds::DataSource *fonte, const char *campo, const char *edtCodigo, const char *edtNome,
                             const char *botao)
{
    LinhaCodigo l{EditLigado(pai, edtCodigo, fonte, campo), EditLigado(pai, edtNome, nullptr, nullptr), new QPushButton(QStringLiteral("..."), pai),
                  new QHBoxLayout};
    l.codigo->setFixedWidth(70);
    l.botao->setObjectName(QString::fromLatin1(botao));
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
        if (depois)
            depois();
    };
}
