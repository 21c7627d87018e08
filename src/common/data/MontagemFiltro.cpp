/*
 * Builds the SQL condition of a filter and its wording side by side in m_r, then reports the
 * outcome to the user. The criterion methods check typed text through valor and append through
 * juntar, except that grupo writes its own parenthesised form. A refusal goes through recusar,
 * which marks the result invalid; nothing here resets that mark, so an object serves one filter.
 * resultado comes last: it settles the state and drops the texts unless a filter was made.
 */
#include "common/data/MontagemFiltro.h"

#include "common/library/FuncoesData.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/ui/Dialogos.h"

#include <QRegularExpression>

namespace {

// An empty date edit shows its mask only.
bool DataVazia(const QString &texto)
{
    // "  /  /    " loses its slashes and leaves blanks only, so it counts as empty.
    return QString(texto).remove(u'/').trimmed().isEmpty();
}

} // namespace

QString ResultadoFiltro::MensagemVazio()
{
    return QStringLiteral("Por favor, informe algum campo antes de aplicar o filtro.");
}

QString ResultadoFiltro::TituloVazio()
{
    return QStringLiteral("Atenção (Campos do Filtro)");
}

bool ResultadoAceito(const ResultadoFiltro &resultado)
{
    switch (resultado.estado) {
    case ResultadoFiltro::Montado:
        return true;
    case ResultadoFiltro::Vazio:
        Dialogos::MessageBox(ResultadoFiltro::MensagemVazio(), ResultadoFiltro::TituloVazio(),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        break;
    case ResultadoFiltro::Invalido:
        Dialogos::MessageDlg(resultado.mensagem, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        break;
    }
    return false;
}

// The pattern admits digits only, so signs, separators and empty text are refused. Going through a
// number drops leading zeros: "007" becomes 7. The zeros still count towards `digitos`.
bool MontagemFiltro::Inteiro(const QString &texto, int digitos, QString &sql)
{
    static const QRegularExpression numero(QStringLiteral("^\\d+$"));
    const QString t = texto.trimmed();
    if (t.size() > digitos || !numero.match(t).hasMatch())
        return false;
    sql = QString::number(t.toLongLong());
    return true;
}

void MontagemFiltro::juntar(const QString &sql, const QString &descricao)
{
    if (!m_r.filtroSQL.isEmpty())
        m_r.filtroSQL += QStringLiteral(" AND ");
    // A criterion without words (a condition alone) leaves no joiner behind.
    if (!m_r.descricao.isEmpty() && !descricao.isEmpty())
        m_r.descricao += QStringLiteral(" e ");
    m_r.filtroSQL += sql;
    m_r.descricao += descricao;
}

// No box checked and all boxes checked both mean no restriction, so neither adds anything. A box
// without an entry in `marcadas` counts as unchecked.
void MontagemFiltro::grupo(const QList<Caixa> &caixas, const QList<bool> &marcadas)
{
    QStringList sql;
    QStringList descricao;
    for (qsizetype i = 0; i < caixas.size(); ++i)
        if (marcadas.value(i)) {
            sql << caixas.at(i).condicao;
            descricao << caixas.at(i).descricao;
        }
    if (sql.isEmpty() || sql.size() == caixas.size())
        return;
    // Of two boxes exactly one is checked at this point, so the first collected condition is the
    // only one and needs no parentheses.
    if (caixas.size() < 3) {
        juntar(sql.constFirst(), descricao.constFirst());
        return;
    }
    if (m_r.filtroSQL.isEmpty()) {
        m_r.filtroSQL += u'(';
    } else {
        m_r.filtroSQL += QStringLiteral(" AND (");
        // The condition may already hold text while the description is empty, after a criterion
        // without words, so the joiner is tested separately. With the first and third of three
        // boxes checked, the condition gains " AND (a OR c ) ".
        if (!m_r.descricao.isEmpty())
            m_r.descricao += QStringLiteral(" e ");
    }
    m_r.filtroSQL += sql.join(QStringLiteral(" OR ")) + QStringLiteral(" ) ");
    m_r.descricao += descricao.join(QStringLiteral(" ou "));
}

bool MontagemFiltro::faixa(const Faixa &def, const QString &de, const QString &ate, Valor tipo, const Moldura &m)
{
    const auto vazio = [tipo](const QString &t) { return tipo == Valor::Data ? DataVazia(t) : t.trimmed().isEmpty(); };
    // A range with only one end filled is skipped without a message; true here means that nothing
    // was refused, not that something was added.
    if (vazio(de) || vazio(ate))
        return true;
    QString sqlDe;
    QString sqlAte;
    if (!valor(def.rotulo, de, tipo, sqlDe) || !valor(def.rotulo, ate, tipo, sqlAte))
        return false;
    // Both ends have passed by now, so a bad second value never leaves half a range behind. The
    // condition takes the checked literals and the words take the text as typed. With the default
    // frame the result is "col >= a and col <= b".
    juntar(m.antes + def.coluna + QStringLiteral(" >= ") + sqlDe + m.e + def.coluna + QStringLiteral(" <= ") + sqlAte + m.depois,
           def.descricao + QStringLiteral(" maior que ") + de.trimmed() + QStringLiteral(" e ") + def.descricao
               + QStringLiteral(" menor que ") + ate.trimmed() + m.sufixo);
    return true;
}

bool MontagemFiltro::faixa(const Faixa &def, const QString &de, const QString &ate, Valor tipo)
{
    return faixa(def, de, ate, tipo, Moldura());
}

bool MontagemFiltro::codigo(const QString &rotulo, const QString &condicao, const QString &descricao, const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return true;
    QString sql;
    if (!valor(rotulo, texto, Valor::Codigo, sql))
        return false;
    // For "007" the condition receives 7 while the description keeps 007.
    juntar(condicao.arg(sql), descricao + texto.trimmed());
    return true;
}

ResultadoFiltro MontagemFiltro::resultado()
{
    // A refusal outlasts criteria added after it; otherwise the state depends only on whether a
    // condition was built.
    if (m_r.estado != ResultadoFiltro::Invalido)
        m_r.estado = m_r.filtroSQL.isEmpty() ? ResultadoFiltro::Vazio : ResultadoFiltro::Montado;
    if (m_r.estado != ResultadoFiltro::Montado) {
        m_r.filtroSQL.clear();
        m_r.descricao.clear();
    }
    return m_r;
}

// Returns false so that valor can chain it after a failed check with ||. A later refusal replaces
// the message of an earlier one.
bool MontagemFiltro::recusar(const QString &mensagem, const QString &rotulo, const QString &texto)
{
    m_r.estado = ResultadoFiltro::Invalido;
    m_r.mensagem = mensagem + QStringLiteral("\r\n") + rotulo + QStringLiteral(": ") + texto.trimmed();
    return false;
}

// Writes `sql` only on success. Codes may have up to nine digits and days up to two; dates leave
// the switch and are parsed below.
bool MontagemFiltro::valor(const QString &rotulo, const QString &texto, Valor tipo, QString &sql)
{
    switch (tipo) {
    case Valor::Codigo:
        return Inteiro(texto, 9, sql) || recusar(QStringLiteral("Código inválido, proceda a correção."), rotulo, texto);
    case Valor::Dia:
        return Inteiro(texto, 2, sql) || recusar(QStringLiteral("Dia inválido, proceda a correção."), rotulo, texto);
    case Valor::Data:
        break;
    }
    const auto data = ds::Formato::LerData(texto.trimmed());
    if (!data || !data->isValid())
        return recusar(QStringLiteral("Data inválida, proceda a correção."), rotulo, texto);
    sql = u'\'' + DataParaSQL(*data) + u'\'';
    return true;
}
