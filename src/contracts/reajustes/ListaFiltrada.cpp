#include "contracts/reajustes/ListaFiltrada.h"

#include "common/data/Cadeia.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/uFiltroDados.h"
#include "platform/ui/Dialogos.h"

#include <QLabel>

ListaFiltrada::ListaFiltrada(const QString &nome, const QString &tabela, const QString &sqlBase, const QSqlDatabase &db)
    : m_cadeia(std::make_unique<Cadeia>(nullptr, nome, tabela, sqlBase))
    , m_sqlBase(sqlBase)
{
    m_cadeia->dst().setDatabase(db);
}

ListaFiltrada::~ListaFiltrada() = default;

void ListaFiltrada::restaurarBase()
{
    m_cadeia->close();
    m_cadeia->dst().close();
    m_cadeia->dst().setSql(m_sqlBase);
}

void ListaFiltrada::reabrirBase()
{
    restaurarBase();
    m_cadeia->open();
}

void ListaFiltrada::reabrir(const QString &condicao, std::optional<int> codigo)
{
    restaurarBase();
    m_cadeia->dst().setSql(ControleCadastro::ComCondicao(m_sqlBase, QLatin1Char(' ') + condicao));
    if (codigo)
        m_cadeia->dst().setParam(QStringLiteral("PCODIGO"), *codigo);
    m_cadeia->open();
}

std::optional<QString> ListaFiltrada::filtrar(QWidget *dono, const QString &titulo)
{
    TfrmFiltroDados filtro(dono);
    filtro.DefinirDataSet(m_cadeia.get(), m_cadeia->dst().sql());
    filtro.LblTitulo->setText(QStringLiteral("Filtro ao ") + titulo);
    filtro.exec();
    if (filtro.GetCancelado())
        return std::nullopt;
    const QString condicao = filtro.GetFiltroSQL().trimmed();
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
