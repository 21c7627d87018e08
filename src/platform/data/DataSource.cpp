/*
 * Links controls to one dataset and relays its changes as signals. Attaching, detaching and
 * enabling announce a full refresh, so listeners reread everything. Typing enters through edit();
 * text still pending is written later by the callbacks controls registered.
 */
#include "platform/data/DataSource.h"

namespace ds {

DataSource::DataSource(QObject *parent)
    : QObject(parent)
{
}

DataSource::DataSource(DataSet *dataSet, QObject *parent)
    : QObject(parent)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->desconectar(this);
}

void DataSource::setDataSet(DataSet *dataSet)
{
    // Setting the same dataset again emits nothing.
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->desconectar(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->conectar(this);
    emit stateChanged();
    emit dataSetChanged();
    emit dataChanged(nullptr);
}

DataSetState DataSource::state() const
{
    return m_dataSet ? m_dataSet->state() : DataSetState::Inactive;
}

void DataSource::setAutoEdit(bool autoEdit)
{
    if (autoEdit == m_autoEdit)
        return;
    m_autoEdit = autoEdit;
    emit stateChanged();  // controls become read-only or editable
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit stateChanged();
    emit dataSetChanged();
    emit dataChanged(nullptr);
}

bool DataSource::edit()
{
    if (!m_dataSet || !m_dataSet->isActive())
        return false;
    // With autoEdit off a browsing dataset stays put and the answer is false, yet one already in
    // Edit or Insert still gives true.
    if (m_dataSet->state() == DataSetState::Browse && m_autoEdit)
        m_dataSet->edit();
    const bool editando = m_dataSet->state() == DataSetState::Edit || m_dataSet->state() == DataSetState::Insert;
    if (editando)
        emit editadoPeloUsuario();
    return editando;
}

void DataSource::registrarGravacao(QObject *dono, std::function<void()> gravar)
{
    // Registering an owner twice makes both callbacks run.
    m_gravacoes.append({QPointer<QObject>(dono), std::move(gravar)});
}

void DataSource::atualizarDados()
{
    m_gravacoes.removeIf([](const auto &g) { return g.first.isNull(); });
    // Iterates a copy, so a callback may register another without invalidating the loop.
    const auto gravacoes = m_gravacoes;
    for (const auto &[dono, gravar] : gravacoes) {
        // An earlier callback may have destroyed this owner.
        if (dono)
            gravar();
    }
}

} // namespace ds
