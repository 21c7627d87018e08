#pragma once

#include "platform/data/DataSet.h"
#include "platform/data/PacoteXml.h"

namespace ds {

// A dataset of its own rows, made from field definitions or read from an
// XML packet file. With a file name, open loads the file (or starts empty
// when it is missing) and close writes it back when the rows changed or the
// file is missing.
class MemDataSet : public DataSet
{
    Q_OBJECT

public:
    explicit MemDataSet(QObject *parent = nullptr);
    ~MemDataSet() override;

    QList<FieldDef> &fieldDefs() { return m_defs; }
    void addFieldDef(const QString &name, FieldType type, int size = 0, bool required = false);
    // Creates the fields from the definitions (unless fields were declared)
    // and opens with no rows.
    void createDataSet();
    // Drops every row, staying open.
    void emptyDataSet();

    QString fileName() const { return m_arquivo; }
    void setFileName(const QString &caminho) { m_arquivo = caminho; }
    void saveToFile(const QString &caminho);

protected:
    void abrirDados() override;
    void fecharDados() override;
    void dadosAlterados() override { m_alterado = true; }

private:
    void criarCamposDasDefinicoes();
    void carregar(const Pacote &pacote);

    QList<FieldDef> m_defs;
    QString m_arquivo;
    bool m_alterado = false;
    bool m_criando = false;
};

} // namespace ds
