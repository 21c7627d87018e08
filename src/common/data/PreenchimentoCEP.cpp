/*
 * Turns a looked-up postal address into city and district codes of the database, adding missing
 * states, cities and districts once the user agrees. Both fills follow the same path: check that
 * the needed parts are there, search by normalised name, ask, and only then open a transaction in
 * which the garantir functions search again and insert. LocalCEP travels through these steps and
 * collects a letter for each inclusion, from which the closing message is chosen. The look-up
 * itself is a function registered from outside and kept in one static.
 */
#include "common/data/PreenchimentoCEP.h"

#include "common/library/FuncoesTexto.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QHash>
#include <algorithm>

namespace {

// A static inside the function is built on first use, so a registration made early at start-up
// finds it ready.
ConsultaCEP::Consulta &consultaRegistrada()
{
    static ConsultaCEP::Consulta consulta;
    return consulta;
}

struct Lugar
{
    qint64 codigo = 0;
    QString nome;
};

// The cities of the state whose name is `nome`, the oldest first.
std::optional<Lugar> procurarCidade(const QSqlDatabase &db, const QString &uf, const QString &nome)
{
    SqlQuery q(db);
    // Names are compared in code and not in SQL, because ChaveNomeLugar also drops accents and
    // extra blanks. `uf` must arrive in upper case to match; both fills see to that.
    q.setSql(QStringLiteral("select CI_CODIGO, CI_NOME from CIDADES where UPPER(CI_ESTADO) = :UF order by CI_CODIGO"));
    q.setParam(QStringLiteral("UF"), uf);
    q.open();
    const QString chave = ChaveNomeLugar(nome);
    for (; !q.eof(); q.next())
        if (ChaveNomeLugar(q.asString(QStringLiteral("CI_NOME"))) == chave)
            return Lugar{q.value(0).toLongLong(), q.asString(QStringLiteral("CI_NOME"))};
    return std::nullopt;
}

// The city travels with the district, so that the two codes handed back belong together.
struct BairroAchado
{
    Lugar bairro;
    Lugar cidade;
};

// The district of that name in a city of that name within the state: a
// same-named district of another city is not it.
std::optional<BairroAchado> procurarBairro(const QSqlDatabase &db, const QString &uf, const QString &cidade,
                                           const QString &bairro)
{
    SqlQuery q(db);
    // The inner join leaves out districts whose BA_CIDADE matches no city.
    q.setSql(QStringLiteral("select BA.BA_CODIGO, BA.BA_NOME, CI.CI_CODIGO, CI.CI_NOME from BAIRROS BA "
                            "join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE "
                            "where UPPER(CI.CI_ESTADO) = :UF order by BA.BA_CODIGO"));
    q.setParam(QStringLiteral("UF"), uf);
    q.open();
    const QString chaveCidade = ChaveNomeLugar(cidade);
    const QString chaveBairro = ChaveNomeLugar(bairro);
    for (; !q.eof(); q.next())
        if (ChaveNomeLugar(q.asString(QStringLiteral("BA_NOME"))) == chaveBairro
            && ChaveNomeLugar(q.asString(QStringLiteral("CI_NOME"))) == chaveCidade)
            return BairroAchado{{q.value(0).toLongLong(), q.asString(QStringLiteral("BA_NOME"))},
                                {q.value(2).toLongLong(), q.asString(QStringLiteral("CI_NOME"))}};
    return std::nullopt;
}

// Inserts a row keyed by the table's maximum plus one. Another workstation
// may take the same key meanwhile: a duplicate key is tried again with the
// next one, three attempts in all.
qint64 inserirComChaveNova(const QSqlDatabase &db, const QString &tabela, const QString &chave, const QString &sql,
                           const QHash<QString, QVariant> &valores)
{
    // The last key that failed; 0 before the first attempt.
    qint64 tentada = 0;
    for (int tentativa = 1;; ++tentativa) {
        SqlQuery maximo(db);
        maximo.setSql(QStringLiteral("select max(%1) from %2").arg(chave, tabela));
        maximo.open();
        // An empty table gives a null maximum, read as 0, so its first key is 1. After a duplicate
        // the maximum may still read the same, as the other row need not be visible here;
        // `tentada` then forces progress: with a maximum of 40 the attempts are 41, 42 and 43.
        const qint64 nova = std::max(maximo.value(0).toLongLong() + 1, tentada + 1);
        SqlQuery inserir(db);
        inserir.setSql(sql);
        // `sql` must name its key parameter :CODIGO; the other parameters take the names used in
        // `valores`.
        inserir.setParam(QStringLiteral("CODIGO"), nova);
        for (auto v = valores.cbegin(); v != valores.cend(); ++v)
            inserir.setParam(v.key(), v.value());
        try {
            inserir.execSql();
            return nova;
        } catch (const ErroBanco &erro) {
            // Other errors, and a duplicate on the third attempt, end the loop by going to the
            // caller.
            if (erro.codigo() != -803 || tentativa == 3)
                throw;
            tentada = nova;
        }
    }
}

// The state's row, included (its name is its code) when missing.
void garantirEstado(const QSqlDatabase &db, const QString &uf, LocalCEP &local)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select ES_UF from ESTADOS where UPPER(ES_UF) = :UF"));
    q.setParam(QStringLiteral("UF"), uf);
    q.open();
    if (!q.isEmpty())
        return;
    SqlQuery inserir(db);
    inserir.setSql(QStringLiteral("insert into ESTADOS (ES_UF, ES_NOME) values (:UF, :NOME)"));
    inserir.setParam(QStringLiteral("UF"), uf);
    inserir.setParam(QStringLiteral("NOME"), RemoveAcentos(uf).toUpper());
    inserir.execSql();
    // The letters must be added in the order state, city, district, since informarInclusoes looks
    // the whole string up: "EC" is known there, "CE" is not.
    local.inclusoes += u'E';
}

// The city of that name in the state, included when missing.
Lugar garantirCidade(const QSqlDatabase &db, const QString &uf, const QString &nome, const QString &cep, LocalCEP &local)
{
    // Searched again although the caller may have just done so: another workstation can have added
    // the city while the question was on screen.
    if (const auto achada = procurarCidade(db, uf, nome))
        return *achada;
    // A missing postal code is stored as null, not as an empty text.
    const qint64 codigo = inserirComChaveNova(
        db, QStringLiteral("CIDADES"), QStringLiteral("CI_CODIGO"),
        QStringLiteral("insert into CIDADES (CI_CODIGO, CI_ESTADO, CI_NOME, CI_CEP) values (:CODIGO, :UF, :NOME, :CEP)"),
        {{QStringLiteral("UF"), uf}, {QStringLiteral("NOME"), nome}, {QStringLiteral("CEP"), cep.isEmpty() ? QVariant() : cep}});
    local.inclusoes += u'C';
    return {codigo, nome};
}

bool confirmarInclusao(const QString &oQue, const QString &lugar)
{
    return Dialogos::MessageDlg(oQue + QStringLiteral(": \"") + lugar
                                    + QStringLiteral("\"\rDeseja que o sistema cadastre automaticamente?"),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
           == Dialogos::Sim;
}

void informarInclusoes(const QString &inclusoes)
{
    static const QHash<QString, QString> palavras = {
        {QStringLiteral("E"), QStringLiteral("estado")},
        {QStringLiteral("C"), QStringLiteral("cidade")},
        {QStringLiteral("B"), QStringLiteral("bairro")},
        {QStringLiteral("EC"), QStringLiteral("estado e cidade")},
        {QStringLiteral("EB"), QStringLiteral("estado e bairro")},
        {QStringLiteral("CB"), QStringLiteral("cidade e bairro")},
        {QStringLiteral("ECB"), QStringLiteral("estado, cidade e bairro")},
    };
    // No inclusion gives an empty string, which the table does not hold, so no message appears.
    const QString oQue = palavras.value(inclusoes);
    if (oQue.isEmpty())
        return;
    // One letter takes the singular ending, two or three the plural.
    const QString fim = inclusoes.size() == 1 ? QStringLiteral(" efetuado com sucesso.") : QStringLiteral(" efetuados com sucesso.");
    Dialogos::MessageBox(QStringLiteral("Inclusão de \"") + oQue + u'"' + fim, QStringLiteral("Atenção (Inclusão)"),
                         Dialogos::MB_ICONINFORMATION);
}

// An address without the parts a fill needs includes nothing.
bool enderecoCompleto(std::initializer_list<QString> partes, const QString &faltando)
{
    // Parts made of blanks count as missing. `faltando` names everything the fill needs, not just
    // the part that is absent.
    if (std::none_of(partes.begin(), partes.end(), [](const QString &p) { return p.trimmed().isEmpty(); }))
        return true;
    Dialogos::MessageDlg(QStringLiteral("A consulta do CEP não informou ") + faltando
                             + QStringLiteral(". Nenhum estado, cidade ou bairro foi cadastrado."),
                         Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
    return false;
}

} // namespace

void ConsultaCEP::Registrar(Consulta consulta)
{
    consultaRegistrada() = std::move(consulta);
}

bool ConsultaCEP::Registrada()
{
    return bool(consultaRegistrada());
}

std::optional<EnderecoCEP> ConsultaCEP::Consultar(QWidget *dono, const QString &cepDigitado)
{
    // Calling an empty std::function would throw, so without a registered look-up the answer is
    // the same as for a cancelled one.
    if (!Registrada())
        return std::nullopt;
    return consultaRegistrada()(dono, cepDigitado);
}

QString ChaveNomeLugar(const QString &nome)
{
    // simplified() also reduces inner runs of blanks to one, so "São  João" with two blanks still
    // gives "SAO JOAO".
    return RemoveAcentos(nome).toUpper().simplified();
}

LocalCEP LocalizarCidadeCEP(const EnderecoCEP &endereco, const QSqlDatabase &db)
{
    LocalCEP local;
    const QString uf = endereco.estado.trimmed().toUpper();
    if (!enderecoCompleto({endereco.cidade, uf}, QStringLiteral("a cidade e o estado")))
        return local;
    const std::optional<Lugar> achada = procurarCidade(db, uf, endereco.cidade);
    // A city already stored keeps its stored spelling; a new one is prepared as it will be
    // inserted, "São Paulo" as "SAO PAULO", and the question shows that form.
    local.nomeCidade = achada ? achada->nome : RemoveAcentos(endereco.cidade).toUpper().trimmed();
    // The question is put only when the search failed. If it is declined, the result carries the
    // city's name but no code, so callers must test `cidade`.
    const bool incluirCidade = !achada && confirmarInclusao(QStringLiteral("Cidade não cadastrada"),
                                                            local.nomeCidade + QStringLiteral(" - ") + uf);
    // A declined city includes nothing, not even its state.
    if (!achada && !incluirCidade)
        return local;
    // Opened after the answer, so that no transaction waits on the user.
    Transacao transacao(db);
    // Runs for a city that was found, too: its state's row may be missing and is then added
    // without a question.
    garantirEstado(db, uf, local);
    const Lugar cidade = garantirCidade(db, uf, local.nomeCidade, ApenasDigitos(endereco.cep), local);
    local.cidade = cidade.codigo;
    local.nomeCidade = cidade.nome;
    transacao.commit();
    // Told after the commit, so the message speaks of rows that are stored and holds no
    // transaction open.
    informarInclusoes(local.inclusoes);
    return local;
}

LocalCEP LocalizarBairroCEP(const EnderecoCEP &endereco, const QSqlDatabase &db, const QStringList &avisar)
{
    LocalCEP local;
    const QString uf = endereco.estado.trimmed().toUpper();
    // Accents go but the case stays, unlike in LocalizarCidadeCEP: a new city is stored here as
    // "Sao Paulo". The district keeps its accents as well.
    const QString cidade = RemoveAcentos(endereco.cidade).trimmed();
    const QString bairro = endereco.bairro.trimmed();
    if (!enderecoCompleto({bairro, cidade, uf}, QStringLiteral("o bairro, a cidade e o estado")))
        return local;
    const auto guardar = [&local](const BairroAchado &achado) {
        local.bairro = achado.bairro.codigo;
        local.nomeBairro = achado.bairro.nome;
        local.cidade = achado.cidade.codigo;
        local.nomeCidade = achado.cidade.nome;
    };
    // A district already there ends the fill at once: no question, no transaction and no check of
    // the state's row.
    if (const auto achado = procurarBairro(db, uf, cidade, bairro)) {
        guardar(*achado);
        return local;
    }
    if (!confirmarInclusao(QStringLiteral("Bairro não cadastrado"),
                           bairro + QStringLiteral(" - ") + cidade + QStringLiteral(" - ") + uf))
        return local;
    Transacao transacao(db);
    garantirEstado(db, uf, local);
    // The city must exist before the district, whose row stores its code in BA_CIDADE.
    const Lugar daCidade = garantirCidade(db, uf, cidade, ApenasDigitos(endereco.cep), local);
    // The second search catches a district added elsewhere while the user was deciding; without it
    // a second one of the same name would be inserted.
    if (const auto achado = procurarBairro(db, uf, cidade, bairro)) {
        guardar(*achado);
    } else {
        const qint64 codigo = inserirComChaveNova(
            db, QStringLiteral("BAIRROS"), QStringLiteral("BA_CODIGO"),
            QStringLiteral("insert into BAIRROS (BA_CODIGO, BA_CIDADE, BA_NOME) values (:CODIGO, :CIDADE, :NOME)"),
            {{QStringLiteral("CIDADE"), daCidade.codigo}, {QStringLiteral("NOME"), bairro}});
        local.inclusoes += u'B';
        // The new district is paired with the city it was inserted under, found or new.
        guardar({{codigo, bairro}, daCidade});
    }
    transacao.commit();
    // The whole string of letters must be listed: with `avisar` holding just "B", the inclusion
    // "CB" is made but not announced.
    if (avisar.isEmpty() || avisar.contains(local.inclusoes))
        informarInclusoes(local.inclusoes);
    return local;
}
