/*
 * Holds a dataset's rows in memory and moves them to and from an XML packet. Opening turns the
 * definitions into fields, then loads the file; closing saves the rows when the changed flag is
 * set or the file is not there. Two flags steer this: one records unsaved changes, the other keeps
 * createDataSet from reading an existing file while it opens.
 */
#include "platform/data/MemDataSet.h"

#include "platform/data/PacoteXml.h"

#include <QFile>
#include <QScopeGuard>

namespace ds {

MemDataSet::MemDataSet(QObject *parent)
    : DataSet(parent)
{
}

MemDataSet::~MemDataSet() = default;

void MemDataSet::addFieldDef(const QString &name, FieldType type, int size, bool required)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.required = required;
    m_defs << def;
}

void MemDataSet::criarCamposDasDefinicoes()
{
    // Fields already present are kept, so declared ones win over the definitions and opening again
    // adds no duplicates.
    if (fieldCount() > 0)
        return;
    for (const FieldDef &def : std::as_const(m_defs))
        addField(def);
}

void MemDataSet::createDataSet()
{
    close();
    m_criando = true;
    // The guard lowers the flag even when open() throws; otherwise a later plain open would skip
    // the file.
    const auto fim = qScopeGuard([this] { m_criando = false; });
    open();
}

void MemDataSet::emptyDataSet()
{
    exigirAtivo();
    cancel();
    limparLinhas();
    // Without this mark, closing would leave the old rows in the file.
    m_alterado = true;
    reconstruir(0);
    avisarConjunto();
}

void MemDataSet::abrirDados()
{
    criarCamposDasDefinicoes();
    m_alterado = false;
    if (!m_criando && !m_arquivo.isEmpty() && QFile::exists(m_arquivo))
        carregar(LerPacoteXml(m_arquivo));
}

void MemDataSet::fecharDados()
{
    if (!m_arquivo.isEmpty() && (m_alterado || !QFile::exists(m_arquivo)))
        saveToFile(m_arquivo);
}

void MemDataSet::carregar(const Pacote &pacote)
{
    // The packet describes the fields only when there are none yet. Otherwise its columns are
    // matched by name: a column with no field is dropped, and a field with no column stays null.
    if (fieldCount() == 0) {
        for (const CampoPacote &c : pacote.campos) {
            FieldDef def;
            def.name = c.nome;
            def.type = c.tipo;
            // A decimal's width in the file is its number of decimals.
            (c.tipo == FieldType::Decimal ? def.scale : def.size) = c.tamanho;
            def.required = c.obrigatorio;
            addField(def);
        }
    }
    QVector<Field *> destino;
    for (const CampoPacote &c : pacote.campos)
        destino << findField(c.nome);
    for (const QVector<QVariant> &linha : pacote.linhas) {
        QVector<QVariant> valores(fieldCount());
        for (int i = 0; i < destino.size() && i < linha.size(); ++i) {
            if (destino.at(i) && destino.at(i)->kind() != FieldKind::Calculated)
                valores[destino.at(i)->index()] = destino.at(i)->doBanco(linha.at(i));
        }
        adicionarLinha(std::move(valores));
    }
}

void MemDataSet::saveToFile(const QString &caminho)
{
    Pacote pacote;
    QVector<int> indices;
    for (const Field *f : fields()) {
        if (f->kind() == FieldKind::Calculated)
            continue;
        const int largura = f->type() == FieldType::Decimal ? f->scale() : f->size();
        pacote.campos << CampoPacote{f->name(), f->type(), largura, f->required()};
        indices << f->index();
    }
    for (const auto &linha : linhas()) {
        QVector<QVariant> valores;
        valores.reserve(indices.size());
        for (int i : std::as_const(indices))
            valores << linha->valores.at(i);
        pacote.linhas << valores;
    }
    GravarPacoteXml(caminho, pacote);
    // Saving under another name leaves the flag set, because the dataset's own file still lacks
    // the changes.
    if (caminho == m_arquivo)
        m_alterado = false;
}

} // namespace ds
