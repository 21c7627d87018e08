/*
 * Keeps rows in memory behind a cursor and tells the attached DataSources what changed. m_linhas
 * owns the rows in stored order, m_visao points at those that pass the filter, in index order, and
 * m_atual is a position in m_visao. m_ativo points at the values in use: the edit buffer, the
 * current row or an empty row, so atualizarAtivo() must follow a change of state, position or
 * view. edit(), insert() and append() fill m_buffer, post() moves it into the row and logs the
 * change, cancel() drops it. Cursor moves first settle an open edit through checkBrowseMode().
 */
#include "platform/data/DataSet.h"

#include "platform/core/EAbort.h"
#include "platform/data/DataSource.h"

#include <QScopeGuard>

#include <algorithm>
#include <mutex>

#include <malloc.h>

namespace ds {

namespace {

DataSetError erro(const char *texto)
{
    return DataSetError(QString::fromLatin1(texto));
}

// A data set's rows are many small blocks (the row, its values, each text)
// freed together when it closes. Kept in the allocator's fast lists, they
// were merged later in one walk over the whole heap, out of cache order:
// about 6 % of the time of opening, walking and closing 20 000 rows went to
// that walk. Without the fast lists each block merges with its neighbours as
// it is freed, while they are still in the cache. The per-size caches in
// front still serve the short-lived blocks.
void LiberarLinhasDeUmaVez()
{
    // mallopt acts on the whole process, so one call serves all data sets.
    static std::once_flag feito;
    std::call_once(feito, [] { mallopt(M_MXFAST, 0); });
}

} // namespace

DataSet::DataSet(QObject *parent)
    : QObject(parent)
{
    LiberarLinhasDeUmaVez();
}

DataSet::~DataSet()
{
    // Grids still showing this dataset drop its fields before they go.
    for (const auto &fonte : std::as_const(m_fontes)) {
        if (fonte) {
            // Cleared before the signal, so a slot that asks the source for its dataset no longer
            // finds this one.
            fonte->m_dataSet = nullptr;
            emit fonte->dataSetDestroyed();
        }
    }
}

// ---- fields ---------------------------------------------------------------

Field &DataSet::addField(const FieldDef &def)
{
    // Rows are value vectors laid out by field index, so the list of fields may change only while
    // no rows are loaded.
    exigirFechado();
    // findField() also tries the upper-case name, so "Nome" is refused when "NOME" exists.
    if (findField(def.name))
        throw DataSetError(QStringLiteral("Duplicate field name '%1'").arg(def.name));
    m_campos.push_back(std::make_unique<Field>(this, def));
    Field &f = *m_campos.back();
    // Appended to the index as it stands: a query's hundreds of columns are
    // added one by one, and indexing them all again each time made opening a
    // wide table cost the square of its columns.
    indexarCampo(f);
    // The empty row needs one null per field, because field indexes are used on it as on a real
    // row.
    m_vazio.fill(QVariant(), fieldCount());
    m_ativo = &m_vazio;
    if (const auto rotulo = m_rotulosColunas.constFind(def.name.toUpper()); rotulo != m_rotulosColunas.cend())
        f.setDisplayLabel(*rotulo);
    return f;
}

Field &DataSet::addField(const QString &name, FieldType type, int size, FieldKind kind)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.kind = kind;
    return addField(def);
}

Field &DataSet::adicionarCampoDinamico(const FieldDef &def)
{
    Field &f = addField(def);
    f.m_dinamico = true;
    return f;
}

void DataSet::setColumnLabels(const QHash<QString, QString> &rotulos)
{
    m_rotulosColunas.clear();
    for (auto i = rotulos.cbegin(); i != rotulos.cend(); ++i)
        m_rotulosColunas.insert(i.key().toUpper(), i.value());
    // Only fields with no label of their own take one, so an explicit label survives.
    for (Field *f : m_listaCampos)
        if (f->m_displayLabel.isEmpty() && m_rotulosColunas.contains(f->name().toUpper()))
            f->setDisplayLabel(m_rotulosColunas.value(f->name().toUpper()));
}

void DataSet::removerCamposDinamicos(const QStringList &manter)
{
    exigirFechado();
    // Kept fields stay the same objects, so pointers to them remain valid; those to the removed
    // ones do not.
    std::erase_if(m_campos, [&](const std::unique_ptr<Field> &f) {
        return f->m_dinamico && !manter.contains(f->name(), Qt::CaseInsensitive);
    });
    reindexarCampos();
}

// Rebuilds the lists and numbers the fields anew: with A, B and C, removing B moves C from index 2
// to 1. Existing rows would then be read at the wrong columns, hence the closed dataset its caller
// requires.
void DataSet::reindexarCampos()
{
    ++m_geracaoCampos;
    m_listaCampos.clear();
    m_porNome.clear();
    m_temCalculados = false;
    for (const auto &f : m_campos)
        indexarCampo(*f);
    m_vazio = QVector<QVariant>(fieldCount());
    m_ativo = &m_vazio;
}

void DataSet::indexarCampo(Field &f)
{
    ++m_geracaoCampos;
    f.m_index = int(m_listaCampos.size());
    m_listaCampos << &f;
    m_porNome.insert(f.name().toUpper(), &f);
    m_temCalculados = m_temCalculados || f.kind() == FieldKind::Calculated;
}

Field *DataSet::findField(const QString &name) const
{
    // Names are mostly asked for as they are kept: found without building
    // an upper-case copy (rows read field by field ask for every row).
    if (Field *f = m_porNome.value(name))
        return f;
    return m_porNome.value(name.toUpper());
}

Field &DataSet::field(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
    return *f;
}

Field &DataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DataSetError(QStringLiteral("Field index out of range"));
    return *m_listaCampos.at(index);
}

// ---- opening and closing --------------------------------------------------

void DataSet::exigirAtivo() const
{
    if (!isActive())
        throw erro("Cannot perform this operation on a closed dataset");
}

void DataSet::exigirFechado() const
{
    if (isActive())
        throw erro("Cannot perform this operation on an open dataset");
}

QString DataSet::stateName(DataSetState estado)
{
    switch (estado) {
    case DataSetState::Inactive:
        return QStringLiteral("Fechado");
    case DataSetState::Browse:
        return QStringLiteral("Consultando");
    case DataSetState::Edit:
        return QStringLiteral("Alterando");
    case DataSetState::Insert:
        return QStringLiteral("Inserindo");
    }
    return {};
}

QString DataSet::stateName() const
{
    return stateName(m_estado);
}

void DataSet::open()
{
    if (isActive())
        return;
    // Whatever fails in here leaves the dataset closed and empty. The sources have heard nothing
    // yet, so no notice is needed.
    try {
        abrirDados();
        if (fieldCount() == 0)
            throw erro("Missing data provider or data packet");
        m_estado = DataSetState::Browse;
        // Index and filter set while closed were only stored as text; their field names can be
        // resolved now that the fields exist.
        m_camposIndice = camposIndice(m_indice);
        if (m_filtrado && !m_filtro.trimmed().isEmpty())
            m_expressao = compilarFiltro(m_filtro);
        aplicarIndiceEFiltro();
    } catch (...) {
        m_estado = DataSetState::Inactive;
        limparLinhas();
        fecharDados();
        throw;
    }
    moverPara(m_visao.isEmpty() ? -1 : 0);
    // Set after moverPara(), which clears both flags. With rows the cursor is at 0 and only bof
    // holds; without rows it is at -1 and both hold.
    m_bof = true;
    avisar(Aviso::Estado);
    avisar(Aviso::Conjunto);
    if (afterOpen)
        afterOpen(*this);
}

void DataSet::close()
{
    if (!isActive())
        return;
    // An open edit is dropped, not posted, and the change log goes with the rows.
    descartarEdicao();
    fecharDados();
    limparLinhas();
    m_estado = DataSetState::Inactive;
    m_expressao.reset();
    atualizarAtivo();
    avisar(Aviso::Estado);
    avisar(Aviso::Conjunto);
}

void DataSet::adicionarLinha(QVector<QVariant> valores)
{
    auto linha = std::make_unique<Linha>();
    linha->valores = std::move(valores);
    // Columns the caller did not supply, such as calculated ones at the end, become nulls.
    linha->valores.resize(fieldCount());
    // The counter is not reset when rows are cleared, so a bookmark taken before a close does not
    // match a row of the next opening.
    linha->id = ++m_proximoId;
    // With an index in force the row is stored but does not enter the view here: appending it
    // would break the order, and it appears when the view is rebuilt.
    if (isActive() && passaFiltro(*linha) && m_camposIndice.isEmpty())
        m_visao << linha.get();
    m_linhas.push_back(std::move(linha));
}

void DataSet::limparLinhas()
{
    m_visao.clear();
    m_linhas.clear();
    m_excluidas.clear();
    m_atual = -1;
    m_bof = m_eof = true;
    m_modificado = false;
    // The pointer may have been aimed at the values of a row just freed.
    m_ativo = &m_vazio;
}

// ---- cursor ---------------------------------------------------------------

void DataSet::atualizarAtivo()
{
    if (emEdicao())
        m_ativo = &m_buffer;
    else if (m_atual >= 0 && m_atual < m_visao.size())
        m_ativo = &m_visao[m_atual]->valores;
    else
        m_ativo = &m_vazio;
}

void DataSet::moverPara(int posicao)
{
    const bool mudou = posicao != m_atual;
    m_atual = posicao;
    // Both flags are cleared here, so first(), last() and open() set theirs after the call.
    m_bof = m_eof = false;
    if (m_atual < 0)
        m_bof = m_eof = true;
    atualizarAtivo();
    // Calculated before the notice, so controls that read the row on scrolling find its calculated
    // fields filled.
    calcularAtual();
    if (mudou)
        avisar(Aviso::Rolagem);
}

void DataSet::first()
{
    exigirAtivo();
    checkBrowseMode();
    moverPara(m_visao.isEmpty() ? -1 : 0);
    m_bof = true;
}

void DataSet::next()
{
    exigirAtivo();
    checkBrowseMode();
    // On the last loaded row another packet is asked for first: with 10 rows loaded and the cursor
    // at 9, eof is set only if no packet comes. The cursor then stays on the last row.
    if (m_atual + 1 >= m_visao.size() && !buscarPacote()) {
        m_eof = true;
        m_bof = m_visao.isEmpty();
        return;
    }
    moverPara(m_atual + 1);
}

void DataSet::prior()
{
    exigirAtivo();
    checkBrowseMode();
    if (m_atual <= 0) {
        m_bof = true;
        m_eof = m_visao.isEmpty();
        return;
    }
    moverPara(m_atual - 1);
}

void DataSet::last()
{
    exigirAtivo();
    checkBrowseMode();
    buscarTudo();
    moverPara(int(m_visao.size()) - 1);
    m_eof = true;
}

void DataSet::setRecNo(int numero)
{
    exigirAtivo();
    checkBrowseMode();
    // Record numbers start at 1. Asking for 25 with 20 rows loaded fetches packets until 25 are
    // visible or none is left; a number still out of range leaves the cursor alone.
    while (numero > m_visao.size() && buscarPacote()) {
    }
    if (numero >= 1 && numero <= m_visao.size())
        moverPara(numero - 1);
}

void DataSet::fetchMoreRows()
{
    if (isActive())
        buscarPacote();
}

Bookmark DataSet::bookmark() const
{
    // 0 stands for no row; rowOf() never finds it.
    return m_atual >= 0 ? m_visao.at(m_atual)->id : 0;
}

bool DataSet::gotoBookmark(Bookmark marca)
{
    exigirAtivo();
    checkBrowseMode();
    // Looked up after checkBrowseMode(), since posting can move rows to other positions or out of
    // the view.
    const int linha = rowOf(marca);
    if (linha < 0)
        return false;
    moverPara(linha);
    return true;
}

bool DataSet::bookmarkValid(Bookmark marca) const
{
    return rowOf(marca) >= 0;
}

Bookmark DataSet::bookmarkAt(int linha) const
{
    return linha >= 0 && linha < m_visao.size() ? m_visao.at(linha)->id : 0;
}

int DataSet::rowOf(Bookmark marca) const
{
    if (marca == 0)
        return -1;
    const auto it = std::find_if(m_visao.begin(), m_visao.end(), [marca](const Linha *l) { return l->id == marca; });
    return it == m_visao.end() ? -1 : int(it - m_visao.begin());
}

bool DataSet::locate(const QString &fieldName, const QVariant &valor, LocateOptions opcoes)
{
    exigirAtivo();
    checkBrowseMode();
    // The match may lie in rows not handed out yet.
    buscarTudo();
    const Field &campo = field(fieldName);
    const int i = campo.index();
    const bool texto = campo.isText();
    // Text fields are compared as strings; for the others the searched value is converted once to
    // the field's type.
    const QVariant procurado = texto ? QVariant(valor.toString()) : campo.converter(valor);
    const Qt::CaseSensitivity caixa = opcoes.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool parcial = opcoes.testFlag(LocateOption::PartialKey);
    for (int pos = 0; pos < m_visao.size(); ++pos) {
        const QVariant &v = m_visao.at(pos)->valores.at(i);
        bool achou;
        if (texto) {
            const QString s = v.toString(), p = procurado.toString();
            // A partial key matches the start of the text: "Mar" finds "Maria". Case and partial
            // options have no effect on fields that are not text.
            achou = parcial ? s.startsWith(p, caixa) : s.compare(p, caixa) == 0;
        } else {
            achou = valoresIguais(campo.type(), v, procurado);
        }
        if (achou) {
            moverPara(pos);
            return true;
        }
    }
    return false;
}

// ---- filter and index -----------------------------------------------------

std::optional<ExpressaoFiltro> DataSet::compilarFiltro(const QString &texto) const
{
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    const auto tipos = [this](const QString &nome) -> std::optional<FieldType> {
        const Field *f = findField(nome);
        // Calculated fields count as unknown to filters, because their values are filled in only
        // as rows are visited or read.
        if (!f || f->kind() == FieldKind::Calculated)
            return std::nullopt;
        return f->type();
    };
    try {
        return ExpressaoFiltro::Compilar(texto, tipos);
    } catch (const ExpressaoFiltro::Erro &e) {
        throw DataSetError(QString::fromUtf8(e.what()));
    }
}

bool DataSet::passaFiltro(const Linha &linha) const
{
    if (!m_expressao)
        return true;
    return m_expressao->Avaliar([this, &linha](const QString &nome) {
        const Field *f = findField(nome);
        return f ? linha.valores.at(f->index()) : QVariant();
    });
}

void DataSet::setFilter(const QString &texto)
{
    if (m_filtrado && isActive()) {
        // Compiled before anything changes: a filter with an error throws and leaves the old
        // filter, the view and an open edit as they were.
        auto expressao = compilarFiltro(texto);
        checkBrowseMode();
        m_filtro = texto;
        m_expressao = std::move(expressao);
        aplicarIndiceEFiltro();
        // The rebuilt view has no current row, so the cursor is put on the first one.
        first();
        avisar(Aviso::Conjunto);
    } else {
        m_filtro = texto;
    }
}

void DataSet::setFiltered(bool filtrado)
{
    if (filtrado == m_filtrado)
        return;
    if (isActive()) {
        auto expressao = filtrado ? compilarFiltro(m_filtro) : std::nullopt;
        // Settles the edit while the old filter still applies, so the posted row is placed by the
        // view it was edited in.
        checkBrowseMode();
        m_filtrado = filtrado;
        m_expressao = std::move(expressao);
        aplicarIndiceEFiltro();
        first();
        avisar(Aviso::Conjunto);
    } else {
        m_filtrado = filtrado;
    }
}

QVector<int> DataSet::camposIndice(const QString &nomes) const
{
    QVector<int> indices;
    // The order of the names is the sort priority: "UF;CIDADE" sorts by UF, then by CIDADE among
    // equals. Empty text gives no index, which means stored order.
    for (const QString &nome : nomes.split(u';', Qt::SkipEmptyParts)) {
        const Field &f = field(nome.trimmed());
        if (f.kind() == FieldKind::Calculated)
            throw DataSetError(QStringLiteral("Field '%1' cannot be used in an index").arg(f.name()));
        indices << f.index();
    }
    return indices;
}

void DataSet::setIndexFieldNames(const QString &nomes)
{
    if (!isActive()) {
        m_indice = nomes;
        return;
    }
    QVector<int> indices = camposIndice(nomes);
    checkBrowseMode();
    // Taken after checkBrowseMode(), which may free an unposted row. Sorting moves only pointers,
    // so this one still finds the same row afterwards.
    const Linha *atual = m_atual >= 0 ? m_visao.at(m_atual) : nullptr;
    m_indice = nomes;
    m_camposIndice = std::move(indices);
    aplicarIndiceEFiltro();
    moverPara(atual ? int(m_visao.indexOf(atual)) : -1);
    avisar(Aviso::Conjunto);
}

// The first field that differs decides. Full equals answer false both ways, as the sort requires,
// and stable_sort then leaves them in stored order.
bool DataSet::antes(const Linha *a, const Linha *b) const
{
    for (int i : m_camposIndice) {
        const int c = compararValores(m_listaCampos.at(i)->type(), a->valores.at(i), b->valores.at(i));
        if (c != 0)
            return c < 0;
    }
    return false;
}

void DataSet::aplicarIndiceEFiltro()
{
    // Ordering or filtering needs every row the source still holds.
    if (!m_camposIndice.isEmpty() || m_expressao)
        buscarTudo();
    reconstruirVisao(nullptr);
}

void DataSet::reconstruirVisao(const Linha *manter)
{
    m_visao.clear();
    m_visao.reserve(qsizetype(m_linhas.size()));
    for (const auto &l : m_linhas) {
        if (passaFiltro(*l))
            m_visao << l.get();
    }
    if (!m_camposIndice.isEmpty())
        std::stable_sort(m_visao.begin(), m_visao.end(), [this](const Linha *a, const Linha *b) { return antes(a, b); });
    // No row to keep, or one the filter now hides, gives -1; callers choose the new position.
    m_atual = manter ? int(m_visao.indexOf(manter)) : -1;
    atualizarAtivo();
}

void DataSet::reconstruir(Bookmark manter)
{
    const Linha *alvo = nullptr;
    for (const auto &l : m_linhas) {
        if (l->id == manter)
            alvo = l.get();
    }
    const int anterior = m_atual;
    reconstruirVisao(alvo);
    // When the row is gone the old position is kept within range: from position 7 in a view of 5
    // rows the cursor lands on 4, and from -1 on 0.
    if (m_atual < 0 && !m_visao.isEmpty())
        m_atual = qBound(0, anterior, int(m_visao.size()) - 1);
    m_bof = m_eof = m_visao.isEmpty();
    atualizarAtivo();
    calcularAtual();
}

// Where a posted row stands now: at its index position, or out of the
// visible rows when it no longer passes the filter (the next row is then
// the current one).
void DataSet::reposicionar(Linha *linha)
{
    const int pos = int(m_visao.indexOf(linha));
    if (m_camposIndice.isEmpty() && !m_expressao)
        return;
    // Taken out before the search below, because upper_bound needs the rest in order and this
    // row's values may have changed.
    if (pos >= 0)
        m_visao.remove(pos);
    if (!passaFiltro(*linha)) {
        // The next row has slid into the same position. If the hidden row was the last, at 4 of 5,
        // the cursor falls back to 3.
        m_atual = m_visao.isEmpty() ? -1 : qMin(qMax(pos, 0), int(m_visao.size()) - 1);
        return;
    }
    int destino = pos < 0 ? int(m_visao.size()) : pos;
    if (!m_camposIndice.isEmpty()) {
        // upper_bound puts the row after those with equal keys. With a filter but no index it
        // returns to the position it had.
        const auto it = std::upper_bound(m_visao.begin(), m_visao.end(), linha,
                                         [this](const Linha *a, const Linha *b) { return antes(a, b); });
        destino = int(it - m_visao.begin());
    }
    m_visao.insert(destino, linha);
    m_atual = destino;
}

int DataSet::posicaoArmazenada(const Linha *linha) const
{
    for (size_t i = 0; i < m_linhas.size(); ++i) {
        if (m_linhas[i].get() == linha)
            return int(i);
    }
    return -1;
}

// ---- calculated fields ----------------------------------------------------

void DataSet::calcular(QVector<QVariant> &valores)
{
    // The second test stops recursion, since the handler itself reads and writes fields of this
    // dataset.
    if (!temCalculados() || m_calculando)
        return;
    // A row read in passing (a grid painting it) is calculated while the
    // controls show the current one: whatever the handler does, they hear
    // nothing of that row.
    const bool outraLinha = m_atual < 0 || m_atual >= m_visao.size()
                            || &valores != (emEdicao() ? &m_buffer : &m_visao[m_atual]->valores);
    if (outraLinha)
        ++m_desabilitados;
    QVector<QVariant> *anterior = m_ativo;
    // Field access inside the handler now reaches this row, whichever row the cursor is on. The
    // guard puts everything back even if the handler throws.
    m_ativo = &valores;
    m_calculando = true;
    const auto restaura = qScopeGuard([&] {
        m_calculando = false;
        m_ativo = anterior;
        if (outraLinha)
            --m_desabilitados;
    });
    // Cleared first, so a field the handler leaves unset shows null rather than its previous
    // result.
    for (const Field *f : std::as_const(m_listaCampos)) {
        if (f->kind() == FieldKind::Calculated)
            valores[f->index()] = QVariant();
    }
    onCalcFields(*this);
}

void DataSet::calcularAtual()
{
    if (!temCalculados() || m_ativo == &m_vazio)
        return;
    calcular(*m_ativo);
    // Marks the row as calculated for this generation, so LeituraLinha does not repeat the work.
    // The buffer is not marked, since the stored row does not hold its results.
    if (m_ativo != &m_buffer && m_atual >= 0)
        m_visao[m_atual]->geracaoCalculo = m_geracaoCalculo;
}

void DataSet::recalc()
{
    // Makes the results of all rows stale at once without visiting them; the others are calculated
    // again when they are next read.
    ++m_geracaoCalculo;
    if (!isActive())
        return;
    calcularAtual();
    avisar(Aviso::Conjunto);
}

// Aims m_ativo at another row for the lifetime of this object, without moving the cursor or
// sending notices. The destructor restores what it found, so nested readings must end in reverse
// order.
DataSet::LeituraLinha::LeituraLinha(DataSet &ds, int linha)
    : m_ds(ds)
    , m_anterior(ds.m_ativo)
{
    if (linha < 0 || linha >= ds.m_visao.size()) {
        ds.m_ativo = &ds.m_vazio;
        return;
    }
    // The row being edited is read from the buffer, so what was typed shows before it is posted.
    if (linha == ds.m_atual && ds.emEdicao()) {
        ds.m_ativo = &ds.m_buffer;
        return;
    }
    Linha *l = ds.m_visao[linha];
    ds.m_ativo = &l->valores;
    if (ds.temCalculados() && l->geracaoCalculo != ds.m_geracaoCalculo) {
        l->geracaoCalculo = ds.m_geracaoCalculo;
        ds.calcular(l->valores);
    }
}

DataSet::LeituraLinha::~LeituraLinha()
{
    m_ds.m_ativo = m_anterior;
}

// ---- editing --------------------------------------------------------------

void DataSet::exigirEdicaoPossivel() const
{
    exigirAtivo();
    if (m_readOnly)
        throw erro("Cannot modify a read-only dataset");
}

void DataSet::edit()
{
    if (emEdicao())
        return;
    exigirEdicaoPossivel();
    if (m_visao.isEmpty() || m_atual < 0)
        throw erro("Cannot perform this operation on an empty dataset");
    // Runs before the state changes, so a handler that throws leaves the dataset in browse.
    if (beforeEdit)
        beforeEdit(*this);
    m_buffer = m_visao.at(m_atual)->valores;
    m_estado = DataSetState::Edit;
    m_modificado = false;
    atualizarAtivo();
    avisar(Aviso::Estado);
    if (afterEdit)
        afterEdit(*this);
}

void DataSet::insert()
{
    iniciarNovo(false);
}

void DataSet::append()
{
    iniciarNovo(true);
}

void DataSet::iniciarNovo(bool noFim)
{
    exigirEdicaoPossivel();
    checkBrowseMode();
    // With packets still waiting the new row would otherwise end up in the middle of the data.
    if (noFim)
        buscarTudo();
    auto nova = std::make_unique<Linha>();
    nova->valores = QVector<QVariant>(fieldCount());
    nova->id = ++m_proximoId;
    // The row is in both lists before it is posted; descartarEdicao() takes it out again on
    // cancel.
    nova->situacao = Situacao::Inserida;
    Linha *linha = nova.get();
    const int posVisao = noFim || m_atual < 0 ? int(m_visao.size()) : m_atual;
    // View and stored positions differ under a filter or index, so the new row goes in front of
    // the stored place of the row it precedes on screen. Inserting moves only the owning pointers,
    // so the view's pointers stay valid.
    const int posArmazenada = posVisao < m_visao.size() ? posicaoArmazenada(m_visao.at(posVisao)) : int(m_linhas.size());
    m_linhas.insert(m_linhas.begin() + posArmazenada, std::move(nova));
    m_visao.insert(posVisao, linha);
    m_atual = posVisao;
    m_buffer = linha->valores;
    m_estado = DataSetState::Insert;
    m_bof = m_eof = false;
    atualizarAtivo();
    try {
        calcularAtual();
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        // A handler that fails takes the new row with it, leaving no half-filled record.
        descartarEdicao();
        avisar(Aviso::Conjunto);
        throw;
    }
    // Defaults set by onNewRecord do not count as input: checkBrowseMode() cancels a new row
    // nobody has touched.
    m_modificado = false;
    avisar(Aviso::Conjunto);
    avisar(Aviso::Estado);
    if (afterInsert)
        afterInsert(*this);
}

void DataSet::atualizarDadosDosControles()
{
    if (m_desabilitados > 0)
        return;
    // Iterates over a copy, because a source may attach or detach while it is being called.
    const auto fontes = m_fontes;
    for (const auto &fonte : fontes) {
        if (fonte && fonte->enabled())
            fonte->atualizarDados();
    }
}

void DataSet::post()
{
    if (!emEdicao())
        return;
    atualizarDadosDosControles();
    // Runs before the required check, so the handler can still fill in mandatory fields.
    if (beforePost)
        beforePost(*this);
    for (Field *f : std::as_const(m_listaCampos)) {
        if (f->required() && f->kind() != FieldKind::Calculated && m_buffer.at(f->index()).isNull()) {
            // The throw leaves the edit open with the buffer intact, so the value can be completed
            // and posted again.
            f->focusControl();
            throw DataSetError(QStringLiteral("Field '%1' must have a value").arg(f->displayLabel()));
        }
    }
    Linha *linha = m_visao.at(m_atual);
    if (registraAlteracoes()) {
        if (m_estado == DataSetState::Insert) {
            linha->ordemAlteracao = ++m_proximaAlteracao;
        } else if (linha->situacao == Situacao::Inalterada) {
            // Only data fields count, so an edit that changes nothing stored is not logged. This
            // branch runs just for rows not yet logged: going from A to B and then C keeps A as
            // the original and the order number of the first change.
            const bool mudouDado = std::any_of(m_listaCampos.begin(), m_listaCampos.end(), [&](const Field *f) {
                return f->kind() == FieldKind::Data && !valoresIguais(f->type(), linha->valores.at(f->index()), m_buffer.at(f->index()));
            });
            if (mudouDado) {
                linha->originais = linha->valores;
                linha->situacao = Situacao::Modificada;
                linha->ordemAlteracao = ++m_proximaAlteracao;
            }
        }
    } else {
        // Without a log a posted insert becomes an ordinary row at once.
        linha->situacao = Situacao::Inalterada;
    }
    linha->valores = std::move(m_buffer);
    m_buffer.clear();
    // Forces the calculated fields to be worked out again from the new values.
    linha->geracaoCalculo = 0;
    m_estado = DataSetState::Browse;
    m_modificado = false;
    reposicionar(linha);
    // reposicionar() may have hidden the only row, so the flags follow the view as it is now.
    m_bof = m_eof = m_visao.isEmpty();
    atualizarAtivo();
    calcularAtual();
    dadosAlterados();
    avisar(Aviso::Conjunto);
    avisar(Aviso::Estado);
    if (afterPost)
        afterPost(*this);
}

void DataSet::descartarLinha(Linha *linha)
{
    // The view lets go of the pointer before the row it points to is freed.
    m_visao.removeAll(linha);
    std::erase_if(m_linhas, [linha](const std::unique_ptr<Linha> &l) { return l.get() == linha; });
}

// Leaves edit or insert without telling anyone: an inserted row goes away.
void DataSet::descartarEdicao()
{
    if (m_estado == DataSetState::Insert && m_atual >= 0) {
        descartarLinha(m_visao.at(m_atual));
        // Cancelling a row inserted at the end, at 4 of 5, leaves 4 rows and the cursor on 3. An
        // edited row needs no undoing, since only the buffer was written.
        if (m_atual >= m_visao.size())
            m_atual = int(m_visao.size()) - 1;
    }
    if (emEdicao())
        m_estado = DataSetState::Browse;
    m_buffer.clear();
    m_modificado = false;
    m_bof = m_eof = m_visao.isEmpty();
    atualizarAtivo();
}

void DataSet::cancel()
{
    if (!emEdicao())
        return;
    descartarEdicao();
    calcularAtual();
    avisar(Aviso::Conjunto);
    avisar(Aviso::Estado);
    if (afterCancel)
        afterCancel(*this);
}

void DataSet::checkBrowseMode()
{
    if (!emEdicao())
        return;
    // Done before m_modificado is read, so that what the sources write into the buffer here counts
    // as a change.
    atualizarDadosDosControles();
    if (!m_modificado) {
        cancel();
        return;
    }
    post();
    // An after-post step that put the record back into edit (a refused
    // apply) keeps the cursor on it: moving on would carry its values away.
    if (emEdicao())
        Abort();
}

void DataSet::reeditarAlteracao()
{
    exigirAtivo();
    if (emEdicao())
        return;
    Linha *linha = m_atual >= 0 ? m_visao.at(m_atual) : nullptr;
    if (!linha || linha->situacao == Situacao::Inalterada || !registraAlteracoes()) {
        edit();
        return;
    }
    // Reopens a posted change as if it had not been posted: the posted values go to the buffer and
    // the row returns to its originals. The next post() then compares with the values as read and
    // logs anew, and cancel() restores them.
    m_buffer = linha->valores;
    if (linha->situacao == Situacao::Modificada) {
        linha->valores = linha->originais;
        linha->originais.clear();
        linha->situacao = Situacao::Inalterada;
        m_estado = DataSetState::Edit;
    } else {
        // A logged insert goes back to insert state, so cancelling removes the row.
        m_estado = DataSetState::Insert;
    }
    linha->geracaoCalculo = 0;
    // The buffer holds values not yet posted again; unmarked, checkBrowseMode() would cancel and
    // lose them.
    m_modificado = true;
    atualizarAtivo();
    avisar(Aviso::Estado);
}

void DataSet::deleteRecord()
{
    exigirEdicaoPossivel();
    if (m_estado == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_visao.isEmpty() || m_atual < 0)
        throw erro("Cannot perform this operation on an empty dataset");
    if (beforeDelete)
        beforeDelete(*this);
    // An edit under way is dropped, so the originals saved below are not taken from half-typed
    // values.
    descartarEdicao();
    Linha *linha = m_visao.at(m_atual);
    const int posicao = posicaoArmazenada(linha);
    m_visao.remove(m_atual);
    auto it = m_linhas.begin() + posicao;
    // A logged insert is simply erased, with nothing left to send. Other rows move to m_excluidas;
    // one modified earlier keeps the originals of its first change.
    if (registraAlteracoes() && linha->situacao != Situacao::Inserida) {
        if (linha->situacao == Situacao::Inalterada)
            linha->originais = linha->valores;
        linha->situacao = Situacao::Excluida;
        linha->ordemAlteracao = ++m_proximaAlteracao;
        // Lets reverterLinha() put the row back where it was.
        linha->posicaoOriginal = posicao;
        m_excluidas.push_back(std::move(*it));
    }
    m_linhas.erase(it);
    if (m_atual >= m_visao.size())
        m_atual = int(m_visao.size()) - 1;
    m_bof = m_eof = m_visao.isEmpty();
    atualizarAtivo();
    calcularAtual();
    dadosAlterados();
    avisar(Aviso::Conjunto);
    if (afterDelete)
        afterDelete(*this);
}

void DataSet::gravarCampo(Field &campo, const QVariant &valor)
{
    // During a calculation the value goes straight into the row being calculated, with no edit
    // state, validation or notice.
    if (m_calculando) {
        (*m_ativo)[campo.index()] = campo.converter(valor);
        return;
    }
    exigirAtivo();
    if (campo.kind() == FieldKind::Calculated || campo.readOnly())
        throw DataSetError(QStringLiteral("Field '%1' cannot be modified").arg(campo.displayLabel()));
    if (!emEdicao())
        throw erro("Dataset not in edit or insert mode");
    const QVariant novo = campo.converter(valor);
    if (campo.onValidate) {
        // While onValidate runs the proposed value is reachable through m_validando and the buffer
        // still holds the old one. A handler that throws refuses the value and changes nothing.
        campo.m_validando = &novo;
        const auto limpa = qScopeGuard([&] { campo.m_validando = nullptr; });
        campo.onValidate(campo);
    }
    m_buffer[campo.index()] = novo;
    // Set before onChange, which may write further fields or look at the state of the edit.
    m_modificado = true;
    if (campo.onChange)
        campo.onChange(campo);
    if (m_autoCalc)
        calcular(m_buffer);
    avisar(Aviso::Campo, &campo);
}

// ---- change log -----------------------------------------------------------

QList<DataSet::Linha *> DataSet::linhasAlteradas() const
{
    QList<Linha *> lista;
    for (const auto &l : m_linhas) {
        if (l->situacao != Situacao::Inalterada)
            lista << l.get();
    }
    for (const auto &l : m_excluidas)
        lista << l.get();
    // Deleted rows come from their own list, so sorting is what restores the order the changes
    // were made in: a delete numbered 2 falls between an edit numbered 1 and an insert numbered 3.
    std::sort(lista.begin(), lista.end(), [](const Linha *a, const Linha *b) { return a->ordemAlteracao < b->ordemAlteracao; });
    return lista;
}

int DataSet::contarAlteracoes() const
{
    // A row still being inserted is counted too, since iniciarNovo() marks it as inserted before
    // it is posted.
    return int(std::count_if(m_linhas.begin(), m_linhas.end(), [](const auto &l) { return l->situacao != Situacao::Inalterada; })
               + m_excluidas.size());
}

void DataSet::confirmarLinha(Linha *linha)
{
    if (linha->situacao == Situacao::Excluida) {
        // This frees the row, so the caller's pointer to a confirmed delete is no longer valid.
        std::erase_if(m_excluidas, [linha](const std::unique_ptr<Linha> &l) { return l.get() == linha; });
        return;
    }
    linha->situacao = Situacao::Inalterada;
    linha->originais.clear();
}

void DataSet::recarregarAtual(const QList<std::pair<int, QVariant>> &valores)
{
    if (m_estado != DataSetState::Browse || m_atual < 0 || m_atual >= m_visao.size())
        return;
    Linha *linha = m_visao[m_atual];
    // A row with a logged change is left alone, otherwise the values read would overwrite what is
    // still to be sent.
    if (linha->situacao != Situacao::Inalterada)
        return;
    for (const auto &[indice, valor] : valores)
        linha->valores[indice] = valor;
    linha->geracaoCalculo = 0;
    // The new values may change the row's index position or whether it passes the filter, so the
    // view is built again around it.
    reconstruir(linha->id);
    avisar(Aviso::Conjunto);
}

// Undoes the logged change in the stored rows only. A restored delete is not yet in the view and a
// reverted row is not re-sorted, so the view has to be rebuilt afterwards. An inserted row is
// freed, and its pointer with it.
void DataSet::reverterLinha(Linha *linha)
{
    switch (linha->situacao) {
    case Situacao::Inalterada:
        return;
    case Situacao::Inserida:
        descartarLinha(linha);
        return;
    case Situacao::Modificada:
        linha->valores = linha->originais;
        break;
    case Situacao::Excluida: {
        auto it = std::find_if(m_excluidas.begin(), m_excluidas.end(), [linha](const auto &l) { return l.get() == linha; });
        linha->valores = linha->originais;
        // Other rows may have gone since the delete: a row once at 8 goes to the end, 6, when only
        // 6 are left.
        const auto pos = std::min<size_t>(size_t(linha->posicaoOriginal), m_linhas.size());
        m_linhas.insert(m_linhas.begin() + qsizetype(pos), std::move(*it));
        m_excluidas.erase(it);
        break;
    }
    }
    linha->situacao = Situacao::Inalterada;
    linha->originais.clear();
    linha->geracaoCalculo = 0;
}

// ---- controls -------------------------------------------------------------

void DataSet::disableControls()
{
    // Calls nest; only the first one remembers the state, to be compared when the last is undone.
    if (m_desabilitados++ == 0)
        m_estadoAoDesabilitar = m_estado;
}

void DataSet::enableControls()
{
    // An enable without a matching disable is ignored, so the count cannot go negative.
    if (m_desabilitados == 0 || --m_desabilitados > 0)
        return;
    // Notices are dropped while disabled, not queued. One state notice, if the state differs, and
    // one for the whole set make up for them.
    if (m_estado != m_estadoAoDesabilitar)
        avisar(Aviso::Estado);
    avisar(Aviso::Conjunto);
}

void DataSet::avisarConjunto()
{
    avisar(Aviso::Conjunto);
}

void DataSet::conectar(DataSource *fonte)
{
    if (!m_fontes.contains(fonte))
        m_fontes << fonte;
}

void DataSet::desconectar(DataSource *fonte)
{
    m_fontes.removeAll(fonte);
}

void DataSet::avisar(Aviso aviso, Field *campo)
{
    if (m_desabilitados > 0)
        return;
    // A slot may attach or detach sources, so the loop runs over a copy.
    const auto fontes = m_fontes;
    for (const auto &fonte : fontes) {
        if (!fonte || !fonte->enabled())
            continue;
        switch (aviso) {
        case Aviso::Estado:
            emit fonte->stateChanged();
            break;
        case Aviso::Campo:
            emit fonte->dataChanged(campo);
            break;
        case Aviso::Rolagem:
            emit fonte->scrolled();
            // A null field means that any field may have changed.
            emit fonte->dataChanged(nullptr);
            break;
        case Aviso::Conjunto:
            emit fonte->dataSetChanged();
            emit fonte->dataChanged(nullptr);
            break;
        }
    }
}

void DataSet::refresh()
{
    exigirAtivo();
    checkBrowseMode();
    // This only rebuilds the view from the rows in memory. The bookmark is read after
    // checkBrowseMode(), which may have changed the current row.
    reconstruir(bookmark());
    avisar(Aviso::Conjunto);
    if (afterRefresh)
        afterRefresh(*this);
}

} // namespace ds
