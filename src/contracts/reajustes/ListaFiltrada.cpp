/*
 * Runs a list query, gives its fields their titles and lets the user narrow it with the filter
 * dialog. The list works on a Cadeia that it owns or on one lent by the caller, and keeps the
 * query's first SQL as the base. Each reopening closes the data, starts again from that base, adds
 * at most one condition and ends in abrir, so filters replace one another instead of piling up.
 */
#include "contracts/reajustes/ListaFiltrada.h"

#include "common/forms/FuncoesDataSet.h"

#include "common/data/Cadeia.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/uFiltroDados.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"

#include <QLabel>

// `m_cadeia` takes its pointer from `m_propria`, so the class must declare `m_propria` first.
ListaFiltrada::ListaFiltrada(const QString &nome, const QString &tabela, const QString &sqlBase, const QSqlDatabase &db,
                             QList<Coluna> colunas)
    : m_propria(std::make_unique<Cadeia>(nullptr, nome, tabela, sqlBase))
    , m_cadeia(m_propria.get())
    , m_colunas(std::move(colunas))
    , m_sqlBase(sqlBase)
{
    m_cadeia->dst().setDatabase(db);
}

// A lent Cadeia must outlive the list; its SQL at this moment becomes the base.
ListaFiltrada::ListaFiltrada(Cadeia &cadeia, QList<Coluna> colunas)
    : m_cadeia(&cadeia)
    , m_colunas(std::move(colunas))
    , m_sqlBase(cadeia.dst().sql())
{
}

ListaFiltrada::~ListaFiltrada() = default;

QStringList ListaFiltrada::campos() const
{
    QStringList nomes;
    for (const Coluna &c : m_colunas)
        nomes << QString::fromLatin1(c.campo);
    return nomes;
}

void MostrarSoCampos(ds::DbGrid *grade, const QStringList &campos)
{
    const auto aplicar = [grade, campos] { MostrarSoColunas(*grade, campos); };
    // The grid is the connection's context, so the link ends with it; the field names are held by
    // copy.
    QObject::connect(grade->dataSource(), &ds::DataSource::dataSetChanged, grade, aplicar);
    aplicar();
}

void ListaFiltrada::abrir()
{
    m_cadeia->open();
    for (const Coluna &c : m_colunas)
        if (ds::Field *f = m_cadeia->findField(QString::fromLatin1(c.campo))) {
            f->setDisplayLabel(QString::fromUtf8(c.titulo));
            if (c.alinhamento)
                f->setAlignment(c.alinhamento);
        }
}

void ListaFiltrada::restaurarBase()
{
    m_cadeia->close();
    m_cadeia->dst().close();
    m_cadeia->dst().setSql(m_sqlBase);
}

void ListaFiltrada::reabrirBase()
{
    restaurarBase();
    abrir();
}

void ListaFiltrada::reabrir(const QString &condicao, const QList<std::pair<QString, QVariant>> &valores)
{
    restaurarBase();
    m_cadeia->dst().setSql(ControleCadastro::ComCondicao(m_sqlBase, QLatin1Char(' ') + condicao));
    // Values go in after the new SQL, which names the parameters, and before the opening runs it.
    for (const auto &[nome, valor] : valores)
        m_cadeia->dst().setParam(nome, valor);
    abrir();
}

// No value means the user cancelled and the list is untouched; a failed filter returns an empty
// text after reopening the base list.
std::optional<QString> ListaFiltrada::filtrar(QWidget *dono, const QString &titulo, const QString &condicaoFixa)
{
    TfrmFiltroDados filtro(dono);
    filtro.DefinirDataSet(m_cadeia, m_cadeia->dst().sql());
    filtro.LblTitulo->setText(QStringLiteral("Filtro ao ") + titulo);
    filtro.exec();
    if (filtro.GetCancelado())
        return std::nullopt;
    QString condicao = filtro.GetFiltroSQL().trimmed();
    if (!condicaoFixa.isEmpty())
        condicao = condicao.isEmpty() ? condicaoFixa : condicaoFixa + QStringLiteral(" and  ") + condicao;
    try {
        if (condicao.isEmpty())
            reabrirBase();
        else
            reabrir(condicao);
        return filtro.GetDescricaoFiltro();
    } catch (const std::exception &erro) {
        Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        reabrirBase();
        return QString();
    }
}
