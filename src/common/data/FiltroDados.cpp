/*
 * Builds an SQL condition and its wording from filter lines, each made of a column, an operation,
 * a value and a connector to the line before. DefinirDataSet must come first: it fills
 * MapaColunas, through which the column positions in the lines are turned into dataset fields.
 * MontarFiltro then checks the lines in order, has ValorSQL turn each value into a literal that
 * suits the operation and field type, and joins the pieces. The results are stored only when all
 * lines pass, so a refused attempt leaves the previous filter in place.
 */
#include "common/data/FiltroDados.h"

#include "common/library/FuncoesData.h"
#include "platform/data/DataSet.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/LiteralSql.h"
#include "platform/ui/Dialogos.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

enum Operacao { Igual, Diferente, ComecaCom, TerminaCom, Contem, MaiorQue, MenorQue };

struct DefOperacao
{
    QString nome;
    QString operador;
    QString antes;  // LIKE pattern around the text
    QString depois;
};

const QList<DefOperacao> &Operacoes()
{
    // A line's `operacao` is an index into this table, and PreencherOperacoes lists the names in
    // the same order. The last two comparisons include the limit itself.
    static const QList<DefOperacao> tabela = {
        {QStringLiteral("igual"), QStringLiteral("="), {}, {}},
        {QStringLiteral("diferente"), QStringLiteral("<>"), {}, {}},
        {QStringLiteral("começa com"), QStringLiteral("LIKE"), {}, QStringLiteral("%")},
        {QStringLiteral("termina com"), QStringLiteral("LIKE"), QStringLiteral("%"), {}},
        {QStringLiteral("contém"), QStringLiteral("LIKE"), QStringLiteral("%"), QStringLiteral("%")},
        {QStringLiteral("maior que"), QStringLiteral(">="), {}, {}},
        {QStringLiteral("menor que"), QStringLiteral("<="), {}, {}},
    };
    return tabela;
}

bool EhData(ds::FieldType tipo)
{
    return tipo == ds::FieldType::Date || tipo == ds::FieldType::DateTime;
}

// The typed number with "." as the decimal point, or empty when it is not
// one or does not fit the column (the engine would refuse the literal, or
// compare another number).
QString NumeroSQL(const QString &texto, ds::FieldType tipo)
{
    // One separator at most, comma or point: "12,50" becomes 12.50, while "1.234,5" is refused. A
    // whole-number column refuses a decimal part, even ",0".
    static const QRegularExpression numero(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    const bool inteiro = tipo == ds::FieldType::Integer || tipo == ds::FieldType::LargeInt;
    const QString limpo = texto.trimmed();
    const auto m = numero.match(limpo);
    if (!m.hasMatch() || (inteiro && m.capturedLength(1) > 0))
        return {};
    if (inteiro) {
        bool ok = false;
        const qint64 n = limpo.toLongLong(&ok);
        if (!ok || (tipo == ds::FieldType::Integer && (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())))
            return {};
    } else if (std::count_if(limpo.cbegin(), limpo.cend(), [](QChar c) { return c.isDigit(); }) > 18) {
        return {};
    }
    return QString(limpo).replace(u',', u'.');
}

} // namespace

void ModeloFiltro::DefinirDataSet(ds::DataSet *dataSet)
{
    m_dataSet = dataSet;
    // Cleared before the null test, so without a dataset the map is empty and PreencherColunas
    // does not reach the pointer.
    MapaColunas.clear();
    if (!dataSet)
        return;
    for (ds::Field *f : dataSet->fields())
        if (f->tag() >= 0 && f->visible())
            MapaColunas.append(f->index());
}

QStringList ModeloFiltro::PreencherColunas() const
{
    QStringList rotulos;
    for (int indice : MapaColunas)
        rotulos.append(m_dataSet->field(indice).displayLabel());
    return rotulos;
}

const QStringList &ModeloFiltro::PreencherOperacoes()
{
    static const QStringList nomes = [] {
        QStringList l;
        for (const DefOperacao &op : Operacoes())
            l.append(op.nome);
        return l;
    }();
    return nomes;
}

ds::Field &ModeloFiltro::campo(int coluna) const
{
    return m_dataSet->field(MapaColunas.at(coluna));
}

bool ModeloFiltro::ehColunaData(int coluna) const
{
    // The range test comes first because a line with no column chosen holds a negative position,
    // which campo cannot look up.
    return coluna >= 0 && coluna < MapaColunas.size() && EhData(campo(coluna).type());
}

int ModeloFiltro::AdicionarLinha(const QString &conector)
{
    Linha nova;
    nova.conector = conector.trimmed();
    m_linhas.append(nova);
    return int(m_linhas.size()) - 1;
}

bool ModeloFiltro::LinhaCompleta(int i) const
{
    const Linha &l = m_linhas.at(i);
    if (l.coluna < 0 || l.operacao < 0)
        return false;
    // A date column counts as complete without looking at its value; the date itself is checked in
    // MontarFiltro.
    return ehColunaData(l.coluna) || !l.valor.trimmed().isEmpty();
}

bool ModeloFiltro::ConectorClick(int i, const QString &conector)
{
    if (!LinhaCompleta(i))
        return false;
    AdicionarLinha(conector);
    return true;
}

void ModeloFiltro::RemoverLinha(int i)
{
    m_linhas.removeAt(i);
    // The list is never left empty here: removing the last line puts a blank one in its place.
    // Otherwise the line that is now first loses its connector, having nothing before it to join.
    if (m_linhas.isEmpty()) {
        PartesSQL.clear();
        PartesDescricao.clear();
        AdicionarLinha({});
    } else {
        m_linhas.first().conector.clear();
    }
}

QString ModeloFiltro::LiteralLike(const QString &antes, const QString &texto, const QString &depois)
{
    QString t = texto;
    // The backslash must be doubled first, or the ones added for % and _ would be doubled too.
    // Typed text then matches literally: "50%" under "contém" gives the pattern %50\%%, where only
    // the outer signs are wildcards.
    t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return ds::LiteralSql(antes + t + depois) + QStringLiteral(" ESCAPE '\\'");
}

// Needs a line whose column and operation are already chosen, since both are used as indexes. On
// failure it returns false with the reason in `mensagem`.
bool ModeloFiltro::ValorSQL(const Linha &linha, QString &valor, QString &mensagem) const
{
    const DefOperacao &op = Operacoes().at(linha.operacao);
    // Decided before the field type, so a pattern search treats the value as text even on a
    // numeric column: "12" under "começa com" becomes '12%'.
    if (op.operador == QLatin1String("LIKE")) {
        valor = LiteralLike(op.antes, linha.valor, op.depois);
        return true;
    }
    const ds::Field &f = campo(linha.coluna);
    if (EhData(f.type())) {
        const auto data = ds::Formato::LerData(linha.valor.trimmed());
        if (!data) {
            mensagem = QStringLiteral("Data a pesquisar inválida!");
            return false;
        }
        valor = ds::LiteralSql(DataParaSQL(*data));
        return true;
    }
    if (f.isNumeric()) {
        valor = NumeroSQL(linha.valor, f.type());
        if (valor.isEmpty()) {
            mensagem = QStringLiteral("Número a pesquisar inválido!");
            return false;
        }
        return true;
    }
    // Text goes in as typed, outer spaces included; trimming serves only the test for an empty
    // value.
    valor = ds::LiteralSql(linha.valor);
    return true;
}

bool ModeloFiltro::MontarFiltro()
{
    // Gathered in local lists, so that returning early on a bad line changes no member.
    QStringList sql;
    QStringList descricao;
    for (const Linha &l : std::as_const(m_linhas)) {
        QString mensagem;
        if (l.coluna < 0)
            mensagem = QStringLiteral("A coluna deve ser informada!");
        else if (l.operacao < 0)
            mensagem = QStringLiteral("A operação deve ser informada!");
        else if (!ehColunaData(l.coluna) && l.valor.trimmed().isEmpty())
            mensagem = QStringLiteral("A dado a pesquisar deve ser informado!");
        else if (ehColunaData(l.coluna) && l.valor.trimmed().size() != 10)
            mensagem = QStringLiteral("Data a pesquisar inválida!");
        QString valor;
        // Called only when the line passed the tests above, which guarantees valid indexes. Its
        // result is not needed because a failure fills `mensagem`, tested next.
        if (mensagem.isEmpty())
            ValorSQL(l, valor, mensagem);
        if (!mensagem.isEmpty()) {
            Dialogos::MessageDlg(mensagem, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
            return false;
        }
        // The pieces are joined without inner parentheses, so AND binds tighter than OR: A OR B
        // AND C is read as A OR (B AND C). A connector other than "E" counts as OR.
        if (!l.conector.isEmpty() && !sql.isEmpty()) {
            const bool e = l.conector == QLatin1String("E");
            sql.append(e ? QStringLiteral("AND") : QStringLiteral("OR"));
            descricao.append(e ? QStringLiteral("E") : QStringLiteral("OU"));
        }
        const ds::Field &f = campo(l.coluna);
        // The field's origin names the column in the SQL when it is filled in, else the field's
        // own name. The wording uses the display label.
        const QString nome = f.origin().trimmed().isEmpty() ? f.name() : f.origin().trimmed();
        sql.append(nome + u' ' + Operacoes().at(l.operacao).operador + u' ' + valor);
        descricao.append(f.displayLabel() + u' ' + Operacoes().at(l.operacao).nome + u' ' + l.valor);
    }
    PartesSQL = sql;
    PartesDescricao = descricao;
    FiltroSQL.clear();
    for (const QString &parte : std::as_const(PartesSQL))
        FiltroSQL += parte + u'\n';
    // The outer parentheses keep the ORs together when the filter is joined to another condition.
    if (!FiltroSQL.isEmpty())
        FiltroSQL = u'(' + FiltroSQL + u')';
    DescricaoFiltro.clear();
    for (const QString &parte : std::as_const(PartesDescricao))
        DescricaoFiltro += u' ' + parte;
    Cancelado = false;
    return true;
}
