/*
 * Holds the protocol rules that need no window: filling in the agency, reading dates, building
 * search conditions, numbering, and changing the situation. Both condition builders return SQL
 * text together with its bound parameters, and both pass their dates through the same parser,
 * which throws when a date is blank or invalid. The record functions work on the data set they are
 * given and do not post it; only the situation update writes to the database.
 */
#include "quality/RegrasProtocolos.h"

#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"

#include <QVariant>

#include <algorithm>
#include <stdexcept>

namespace protocolos {

namespace {

void Definir(ds::DataSet &d, const char *campo, const QVariant &valor)
{
    d.field(QString::fromLatin1(campo)).setValue(valor);
}

QString Texto(const ds::DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString();
}

// One side of the hand-over by its columns.
struct Parte
{
    // Naming the columns per side lets the same code fill the agency in as sender or recipient.
    const char *nome, *fone, *email, *tipo;
};
const Parte Remetente{"PR_NOMEREMETENTE", "PR_REMETENTEFONE", "PR_REMETENTEEMAIL", "PR_TIPOREMETENTE"};
const Parte Destinatario{"PR_NOMEDESTINATARIO", "PR_DESTINATARIOFONE", "PR_DESTINATARIOEMAIL", "PR_TIPODESTINATARIO"};

} // namespace

void AplicarImobiliaria(ds::DataSet &protocolo, const Imobiliaria &imobiliaria)
{
    // Any type other than "S", an empty one included, puts the agency on the recipient's side.
    const bool saida = Texto(protocolo, "PR_TIPO") == Saida;
    const Parte &agencia = saida ? Remetente : Destinatario;
    const Parte &outra = saida ? Destinatario : Remetente;
    Definir(protocolo, agencia.nome, imobiliaria.nome);
    Definir(protocolo, agencia.fone, imobiliaria.fone);
    Definir(protocolo, agencia.email, QString());
    Definir(protocolo, agencia.tipo, QStringLiteral("O"));
    // After a change from "E" to "S" the agency's name would otherwise remain as recipient while
    // also being the sender. The empty-name test matters: without it, an unnamed agency would
    // match a blank party and erase that party's phone and e-mail. The other party's kind is left
    // alone.
    if (!imobiliaria.nome.isEmpty() && Texto(protocolo, outra.nome) == imobiliaria.nome)
        for (const char *campo : {outra.nome, outra.fone, outra.email})
            Definir(protocolo, campo, QString());
}

bool DataDoPeriodoEmBranco(const QString &texto)
{
    // An untouched mask such as "  /  /    " has no letter or digit and counts as blank, as does
    // an empty text.
    return std::none_of(texto.begin(), texto.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

std::optional<QDate> DataValidaDoPeriodo(const QString &texto)
{
    const QString t = texto.trimmed();
    QDate data = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        data = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
        // Qt reads a two-digit year as 19yy, so "05/03/24" parses as 1924 and is moved to 2024.
        if (data.isValid())
            data = data.addYears(100);
    }
    if (!data.isValid())
        return std::nullopt;
    return data;
}

QDate DataDoPeriodo(const QString &texto)
{
    // Tested first so that an untouched mask gets its own message instead of being quoted as an
    // invalid date.
    if (DataDoPeriodoEmBranco(texto))
        throw std::runtime_error("A data do período está em branco.");
    const auto data = DataValidaDoPeriodo(texto);
    if (!data)
        throw std::runtime_error(QStringLiteral("\"%1\" não é uma data válida.").arg(texto.trimmed()).toStdString());
    return *data;
}

PesquisaRapida MontarPesquisa(const QString &texto, const QString &de, const QString &ate)
{
    PesquisaRapida p;
    const QString t = texto.trimmed();
    // A number beyond the code's 32 bits is no code: it is looked for in the situation.
    if (const auto numero = CodigoDeChave(t)) {
        // The conditions for number and situation end in AND because the period condition is
        // always appended after them.
        p.condicao = QStringLiteral(" (PR_CODIGO = :PPR_CODIGO) AND ");
        p.parametros.append({QStringLiteral("PPR_CODIGO"), *numero});
    } else if (!t.isEmpty()) {
        // Cast: a text longer than the column is looked for, not refused by the parameter's size.
        p.condicao = QStringLiteral(" (cast(PR_SITUACAO as varchar(100)) LIKE :PPR_SITUACAO ESCAPE '\\') AND ");
        // Situations are stored in capitals, so the typed text is raised to match: "aber" finds
        // "ABERTO".
        p.parametros.append({QStringLiteral("PPR_SITUACAO"), PadraoContem(t.toUpper())});
    }
    p.condicao += QStringLiteral(" (PR_DATA >= :PDATAINI AND PR_DATA <= :PDATAFIM)");
    // Both ends of the period are inclusive. An unusable date throws here, so the caller gets no
    // partly built search.
    p.parametros.append({QStringLiteral("PDATAINI"), DataDoPeriodo(de)});
    p.parametros.append({QStringLiteral("PDATAFIM"), DataDoPeriodo(ate)});
    p.descricao = QStringLiteral("De ") + de + QStringLiteral(" até ") + ate;
    return p;
}

int ProximoCodigo(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select Max (PR_CODIGO) FROM PROTOCOLOS"));
    q.open();
    // On an empty table Max still returns one row, holding NULL, which reads as 0 and gives 1; a
    // largest number of 41 gives 42.
    return q.value(0).toInt() + 1;
}

QString FaltaParaGravar(const ds::DataSet &protocolo)
{
    const std::pair<const char *, const char *> exigidos[] = {
        {"PR_DESCRICAO", "Por Favor, antes de gravar este registro preencha a Descrição."},
        {"PR_NOMEREMETENTE", "Por Favor, antes de gravar este registro, informe o Remetente."},
        {"PR_NOMEDESTINATARIO", "Por Favor, antes de gravar este registro, informe o Destinatário."},
    };
    // The order of the table decides which message appears first when several fields are missing.
    // A field of blanks only counts as missing.
    for (const auto &[campo, mensagem] : exigidos)
        if (Texto(protocolo, campo).trimmed().isEmpty())
            return QString::fromUtf8(mensagem);
    return {};
}

QString PerguntaSituacao(const QString &situacao, const QString &descricao, const QDate &data)
{
    // The same comparison as in NovaSituacao; the two must stay alike, or the user would confirm
    // one change and get the other.
    const QString pergunta = situacao == Aberto ? QStringLiteral("Deseja realmente finalizar este protocolo?")
                                                : QStringLiteral("Deseja abrir novamente este protocolo?");
    return pergunta + QStringLiteral("\rProtocolo de ") + descricao + QStringLiteral("\rCom início em ")
           + data.toString(QStringLiteral("dd/MM/yyyy")) + u'.';
}

QString NovaSituacao(const QString &situacao)
{
    return situacao == Aberto ? Fechado : Aberto;
}

void GravarSituacao(const QSqlDatabase &db, int codigo, const QString &situacao)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("Update Protocolos set PR_SITUACAO = :PR_SITUACAO Where PR_CODIGO = :PR_CODIGO"));
    q.setParam(QStringLiteral("PR_SITUACAO"), situacao);
    q.setParam(QStringLiteral("PR_CODIGO"), codigo);
    q.execSql();
}

QString FoneContato(const QString &celular, const QString &fone)
{
    // A mobile made of blanks counts as none; otherwise the number is returned as stored, without
    // trimming.
    return celular.trimmed().isEmpty() ? fone : celular;
}

QStringList DeclaracoesFicha(const QString &tipo)
{
    if (tipo == Saida)
        return {QStringLiteral("Declaro Ter Entregue os documentos acima descritos."),
                QStringLiteral("Declaro Ter Entregue os documentos acima descritos.")};
    return {QStringLiteral("Declaro Ter Recebido os documentos acima descritos."),
            QStringLiteral("Declaro Ter Recebido os documentos a cima descritos.")};
}

// Builds the report's condition piece by piece, leaving out filters that are not set. The column
// prefix requires the query that takes this text to name the protocols table PR.
PesquisaRapida CondicoesRelatorio(const FiltroRelatorio &f)
{
    PesquisaRapida p;
    QStringList condicoes, descricao;
    // Keeps each condition and its parameter together, so none is bound without its placeholder in
    // the text; an empty parameter name is for conditions that take no value.
    const auto condicao = [&](const QString &texto, const QString &parametro, const QVariant &valor) {
        condicoes << texto;
        if (!parametro.isEmpty())
            p.parametros.append({parametro, valor});
    };
    if (f.situacao == 1 || f.situacao == 2) {
        condicao(QStringLiteral("PR.PR_SITUACAO = :PSITUACAO"), QStringLiteral("PSITUACAO"), f.situacao == 1 ? Aberto : Fechado);
        descricao << (f.situacao == 1 ? QStringLiteral("Abertos") : QStringLiteral("Fechados"));
    }
    // An invalid QVariant means no filter, which is different from a group of 0. The latter needs
    // "is null", since an equality test never matches NULL in SQL.
    if (f.grupo.isValid()) {
        if (f.grupo.toInt() == 0)
            condicao(QStringLiteral("PR.PR_GRUPO is null"), {}, {});
        else
            condicao(QStringLiteral("PR.PR_GRUPO = :PGRUPO"), QStringLiteral("PGRUPO"), f.grupo.toInt());
    }
    if (f.usuario.isValid())
        condicao(QStringLiteral("PR.PR_USUARIO = :PUSUARIO"), QStringLiteral("PUSUARIO"), f.usuario.toInt());
    // Blank ends are skipped before this is called, so only text that was actually typed can raise
    // the error.
    const auto codigo = [](const QString &texto) {
        const auto n = CodigoDeChave(texto.trimmed());
        if (!n)
            throw std::runtime_error(QStringLiteral("'%1' não é um código de protocolo.").arg(texto).toStdString());
        return *n;
    };
    if (!f.codigoIni.trimmed().isEmpty())
        condicao(QStringLiteral("PR.PR_CODIGO >= :PCODIGOINI"), QStringLiteral("PCODIGOINI"), codigo(f.codigoIni));
    if (!f.codigoFim.trimmed().isEmpty())
        condicao(QStringLiteral("PR.PR_CODIGO <= :PCODIGOFIM"), QStringLiteral("PCODIGOFIM"), codigo(f.codigoFim));
    condicao(QStringLiteral("PR.PR_DATA >= :PDATAINI"), QStringLiteral("PDATAINI"), DataDoPeriodo(f.de));
    condicao(QStringLiteral("PR.PR_DATA <= :PDATAFIM"), QStringLiteral("PDATAFIM"), DataDoPeriodo(f.ate));
    descricao << QStringLiteral("De ") + f.de + QStringLiteral(" até ") + f.ate;
    // The period is always present, so the joined text is never empty, and unlike the quick search
    // it ends without AND.
    p.condicao = u' ' + condicoes.join(QStringLiteral(" AND "));
    // Open protocols for January 2024 read "Abertos | De 01/01/2024 até 31/01/2024"; group, user
    // and code range filter the rows but are not mentioned.
    p.descricao = descricao.join(QStringLiteral(" | "));
    return p;
}

} // namespace protocolos
