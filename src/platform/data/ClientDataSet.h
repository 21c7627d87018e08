#pragma once

#include "platform/data/ErroBanco.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/Provider.h"

#include <QList>
#include <QVector>
#include <chrono>
#include <optional>

namespace ds {

// What the reconcile handler decides for a change the database refused:
// Skip keeps it pending, Cancel returns the row to its values as read and
// drops the change, Abort stops reconciling (the rest stay pending).
enum class ReconcileAction { Skip, Cancel, Abort };

struct UpdateError
{
    Delta delta;
    ErroBanco erro;
};

// The rows of a provider's query in memory, with a log of the changes made
// to them until they are applied. Without a provider it is a memory
// dataset. Rows are handed out in packets of packetRecords (below 1: all at
// once); the handler onBeforeGetRecords runs before each packet after the
// first.
class ClientDataSet : public MemDataSet
{
    Q_OBJECT

public:
    using Reconciliacao = std::function<ReconcileAction(ClientDataSet &, const UpdateError &)>;

    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    Provider *provider() const { return m_provider; }
    void setProvider(Provider *provider) { m_provider = provider; }
    // The SQL of the provider's query, for the chains whose text is set at run time.
    QString commandText() const;
    void setCommandText(const QString &sql);
    // The provider's query parameters, by name or by position.
    void setParam(const QString &nome, const QVariant &valor);
    void setParam(int indice, const QVariant &valor);
    QVariant param(const QString &nome) const;
    QStringList paramNames() const;

    int packetRecords() const { return m_pacote; }
    void setPacketRecords(int linhas) { m_pacote = linhas; }
    bool hasMoreRows() const override { return m_proximo < m_pendentes.size(); }

    // Sends every pending change in one transaction (a savepoint of the
    // caller's when one is open on the connection), each row with its
    // provider handlers' side writes or not at all. When more than
    // maxErrors changes are refused (-1: no limit) the transaction is rolled
    // back and every change stays pending; otherwise it is committed and the
    // applied changes leave the log. Each refusal then goes to the reconcile
    // handler. Returns the number of refusals.
    // A change another workstation's row lock holds up past the limit
    // rolls the whole transaction back (see esperaTrava).
    int applyUpdates(int maxErrors);
    // How long applyUpdates' own transaction waits for a row another
    // workstation holds; none: the workstation's limit.
    std::optional<std::chrono::seconds> esperaTrava() const { return m_esperaTrava; }
    void setEsperaTrava(std::optional<std::chrono::seconds> limite) { m_esperaTrava = limite; }
    void cancelUpdates();
    int changeCount() const { return contarAlteracoes(); }

    // Reads the rows again, staying on the same row (same key, else the same
    // position). Refused while changes are pending.
    void refresh() override;
    // Reads the current row's own columns again from the provider's table,
    // by its key: what the row holds after a save is what the table holds,
    // including what another workstation saved in other columns.
    void refreshRecord();

    Evento onBeforeGetRecords;
    Reconciliacao onReconcileError;

protected:
    void abrirDados() override;
    void fecharDados() override;
    bool buscarPacote() override;
    void buscarTudo() override;
    bool registraAlteracoes() const override { return m_provider != nullptr; }

private:
    SqlQuery &consulta() const;
    // Reads the query's rows: the first `imediatas` become rows at once,
    // the rest wait to be handed out.
    void lerResultado(qsizetype imediatas);
    void entregar(qsizetype quantidade);
    Delta delta(const Linha &linha) const;

    Provider *m_provider = nullptr;
    std::optional<std::chrono::seconds> m_esperaTrava;
    int m_pacote = -1;
    QList<QVector<QVariant>> m_pendentes;
    qsizetype m_proximo = 0;
};

} // namespace ds
