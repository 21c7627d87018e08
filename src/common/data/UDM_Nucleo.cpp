// The steps every chain of the main data module shares: new keys, code
// look-ups, apply after post and delete, the reconcile step and the typing
// and display of money and dates.
#include "common/forms/FuncoesDataSet.h"
#include "common/data/UDM.h"
#include "common/library/EsperaTrava.h"
#include "platform/core/EAbort.h"
#include "platform/data/Conexao.h"
#include "platform/data/Field.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/data/TextoDecimal.h"
#include "platform/log/Diagnostico.h"
#include "platform/ui/Dialogos.h"

#include <QScopeGuard>

#include <limits>
#include <stdexcept>

namespace {

// Attempts at a new row whose key another workstation took in between.
constexpr int TentativasChave = 3;

const QString DuasQuebras = QStringLiteral("\r\r");

bool editando(const ds::DataSet &d)
{
    return d.state() == ds::DataSetState::Edit || d.state() == ds::DataSetState::Insert;
}

// Messages of a refused value or row: said at once, or once the caller's
// transaction (if any) ended.
void erro(const QString &texto)
{
    // The text is copied into the step, which may run after the caller has returned. Showing the
    // message stops nothing by itself, so callers still have to abort or throw.
    RegistroTransacoes::QuandoLivre([texto] { Dialogos::MessageDlg(texto, Dialogos::Tipo::Erro, Dialogos::BotaoOk); });
}

void avisar(const QString &texto)
{
    RegistroTransacoes::QuandoLivre([texto] { Dialogos::ShowMessage(texto); });
}

// The referencing table of a foreign-key refusal: what lies between the
// double quotes after the first "table" of the database's text.
QString tabelaDoErro(const QString &texto)
{
    // Each search starts from the last hit, and a miss hands -1 down to the return, which then
    // gives an empty name. From: on table "RESERVAS" is, it takes RESERVAS.
    const qsizetype t = texto.indexOf(QStringLiteral("table"));
    const qsizetype a = t < 0 ? -1 : texto.indexOf(u'"', t);
    const qsizetype b = a < 0 ? -1 : texto.indexOf(u'"', a + 1);
    return b < 0 ? QString() : texto.mid(a + 1, b - a - 1);
}

// The column of a missing-value refusal: Firebird names it as
// "TABLE"."COLUMN" before the first comma.
QString colunaDoErro(const QString &texto)
{
    // From "RESERVAS"."RE_NOME", value this leaves RE_NOME: the part before the comma, then what
    // follows the last dot, without quotes. With no comma or no dot, left and mid keep the whole
    // text.
    QString nome = texto.left(texto.indexOf(u','));
    nome = nome.mid(nome.lastIndexOf(u'.') + 1);
    nome.remove(u'"');
    return nome.trimmed();
}

} // namespace

// Hangs the shared life of a row on a chain: new record, insert, post, apply, and the reconcile
// step when the database refuses. It assigns these handlers anew, so one set on the chain earlier
// is lost, while beforeDelete and the fields' own handlers are untouched. The lambdas hold the
// chain by reference and read its rules when they run; aplicarAoGravar alone is read here, so it
// has to be set before the call.
void TDM::LigarCadeia(Cadeia &c)
{
    using ds::DataSet;
    c.onNewRecord = [this, &c](DataSet &d) {
        // The order matters: a key numbered within its parent filters on the parent's code, so
        // that code goes in first, then the defaults, and the key last.
        if (const auto &pai = c.regras.codigoDoPai)
            d.field(pai->campo).setValue(pai->pai->field(pai->campoPai).value());
        if (c.regras.padroes)
            c.regras.padroes(d);
        if (c.regras.chave && c.regras.chave->inicio == ChaveNova::Inicio::NosPadroes)
            DefinirChave(c);
    };
    c.afterInsert = [this, &c](DataSet &d) {
        // With blank registration switched on, a key marked emBranco is not proposed, and
        // aoIniciar is left out as well.
        if (c.regras.chave && c.regras.chave->emBranco && CadastrosEmBranco())
            return;
        if (c.regras.chave && c.regras.chave->inicio == ChaveNova::Inicio::AoIniciar)
            DefinirChave(c);
        if (c.regras.aoIniciar)
            c.regras.aoIniciar(d);
    };
    c.beforePost = [this, &c](DataSet &d) {
        // A row marked in a list (the tag set around the mark) changes no
        // column of the table: its checks and rules stay out.
        if (d.tag() != 0)
            return;
        if (c.regras.camposObrigatorios && !VerificaCamposObrigatorios(d))
            Abort();
        // The key proposed at the start may have been taken meanwhile, so an inserted row reads it
        // again. This stands before antesDeGravar, which can then work with the key about to be
        // posted.
        if (c.regras.chave && c.regras.chave->antesDeGravar && d.state() == ds::DataSetState::Insert)
            DefinirChave(c, true);
        if (c.regras.antesDeGravar)
            c.regras.antesDeGravar(d);
    };
    if (c.regras.aplicarAoGravar)
        c.afterPost = [this, &c](DataSet &) { AplicarAlteracoes(c); };
    else
        c.afterRefresh = [this, &c](DataSet &) { AplicarAlteracoes(c); };
    c.afterDelete = [this, &c](DataSet &) { AplicarExclusao(c); };
    c.dsp().beforeUpdateRecord = [&c](const ds::Delta &delta) {
        if (c.regras.antesDoRegistro)
            c.regras.antesDoRegistro(delta);
    };
    c.dsp().afterUpdateRecord = [&c](const ds::Delta &delta) {
        if (c.regras.depoisDoRegistro)
            c.regras.depoisDoRegistro(delta);
        c.executarComandosLaterais(delta);
        // Set last, so that it stays empty when a rule or side command throws; AplicarAlteracoes
        // and depoisDeAplicar take an empty value to mean that no record was written.
        c.m_aplicada = delta.kind;
    };
    c.onReconcileError = [this, &c](ds::ClientDataSet &, const ds::UpdateError &e) { return ReconciliarErro(c, e); };
    c.setEsperaTrava(EsperaTrava());
    c.onBeforeGetRecords = [this](DataSet &) {
        if (MostrarCarregando)
            MostrarCarregando();
    };
}

bool TDM::CadastrosEmBranco() const
{
    const ds::Field *f = cds_configuracoes.isActive() ? cds_configuracoes.findField(QStringLiteral("CF_CADASTROSEMBRANCO")) : nullptr;
    return f && f->asString() == QStringLiteral("S");
}

// Writes the next key into the current row: from the rule's own function when the row is being
// posted and has one, otherwise the highest stored key plus one. Nothing here reserves the number,
// so another workstation can read the same one; AplicarAlteracoes deals with that refusal.
void TDM::DefinirChave(Cadeia &c, bool aoGravar)
{
    const ChaveNova &chave = *c.regras.chave;
    if (aoGravar && chave.aoGravar) {
        c.field(chave.campo).setValue(chave.aoGravar(c));
        return;
    }
    QString sql = QStringLiteral("select max(%1) from %2").arg(chave.campo, c.tabela());
    QStringList condicoes;
    // Group values are read from the row, so those columns must be filled by now; a null one
    // matches no row and the key starts at 1.
    for (const QString &g : chave.grupo)
        condicoes << g + QStringLiteral(" = :") + g;
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and "));
    SqlQuery q(c.dst().database());
    q.setSql(sql);
    for (const QString &g : chave.grupo)
        q.setParam(g, c.field(g).value());
    q.open();
    const QVariant maior = q.value(0);
    // With no rows max is null and the first key is 1; with 41 stored it is 42.
    c.field(chave.campo).setValue(maior.isNull() ? 1 : maior.toLongLong() + 1);
}

// Looks a typed code up and writes its name and key into the row. Text that is no integer, or a
// code that is not found, leaves by exception, so lines after a call run only for an accepted
// code, an emptied one or a row that is not being edited.
void TDM::ValidarCodigoDigitado(ds::DataSet &DataSet, const QString &Tabela, const QString &CampoCodigo,
                                const QString &CampoChave, const QString &CampoNome, const QString &CampoNomeDestino,
                                const QString &Texto, const QString &NomeCadastro, const QString &Condicao)
{
    CodigoInteiro(Texto);
    if (!editando(DataSet))
        return;
    if (Texto.isEmpty()) {
        DataSet.field(CampoNome).clear();
        DataSet.field(CampoCodigo).clear();
        return;
    }
    SqlQuery q(SQLConnect());
    QString sql = QStringLiteral("SELECT %1,%2 FROM %3 WHERE %1=:PDIGITADO").arg(CampoChave, CampoNome, Tabela);
    if (!Condicao.isEmpty())
        sql += QStringLiteral("\nand ") + Condicao;
    q.setSql(sql);
    q.setParam(QStringLiteral("PDIGITADO"), Texto);
    q.open();
    if (q.isEmpty()) {
        erro(QStringLiteral("não foram encontrados registros com este código no cadastro de ") + NomeCadastro + u'.');
        Abort();
    }
    const QVariant chave = q.value(0);
    const QVariant nome = q.value(1);
    DataSet.disableControls();
    const auto reabilita = qScopeGuard([&DataSet] { DataSet.enableControls(); });
    DataSet.field(CampoNomeDestino.isEmpty() ? CampoNome : CampoNomeDestino).setValue(nome);
    DataSet.field(CampoCodigo).setValue(chave);
}

void TDM::CodigoInteiro(const QString &texto)
{
    if (texto.isEmpty())
        return;
    bool inteiro = false;
    // Read as 64 bits so that a number too large for the key can be seen: 4294967301 cut to 32
    // bits would become 5.
    const qint64 numero = texto.toLongLong(&inteiro);
    // Beyond an INTEGER key the number would be cut into another record's code.
    if (inteiro && (numero < std::numeric_limits<qint32>::min() || numero > std::numeric_limits<qint32>::max()))
        throw ds::EntradaRecusada(QStringLiteral("O valor %1 não é válido.").arg(texto.trimmed()));
    if (inteiro)
        return;
    // Both texts end in an abort and differ only in wording: "12,5" is told it is not an integer,
    // "abc" that the code is not valid.
    const bool decimal = ds::SepararDecimal(texto.trimmed(), u',').has_value();
    erro((decimal ? QStringLiteral("Desculpe, o valor informado não é um valor inteiro válido.")
                  : QStringLiteral("Por Favor, informe um código válido."))
         + DuasQuebras + QStringLiteral("Valor: ") + texto);
    Abort();
}

int TDM::ProximaPrioridadeReserva(int CodigoImovel)
{
    SqlQuery q(SQLConnect());
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM RESERVAS WHERE (RE_STATUS = 'A') AND RE_IMOVEL = :RE_IMOVEL"));
    q.setParam(QStringLiteral("RE_IMOVEL"), CodigoImovel);
    q.open();
    // The new reservation goes behind the active ones: with two stored it gets 3. Counting gives
    // the next free place as long as the active ones hold 1, 2 and so on without gaps.
    return q.value(0).toInt() + 1;
}

void TDM::AplicarAlteracoes(Cadeia &c)
{
    // A retry posts again from inside this step.
    if (c.m_aplicando)
        return;
    // Set for the whole step: it stops the nested call that a retry's post makes through
    // afterPost, and ReconciliarErro reads it to choose between undoing a refused row and leaving
    // it for editing. The guard clears it on every way out.
    c.m_aplicando = true;
    c.m_recusaAvisada = false;
    const auto fim = qScopeGuard([&c] {
        c.m_aplicando = false;
        c.m_podeRepetirChave = false;
        c.m_repetirChave = false;
    });
    for (int tentativa = 1;; ++tentativa) {
        // With three attempts the first two may ask for a new key; on the third ReconciliarErro no
        // longer offers it and reports the refusal.
        c.m_podeRepetirChave = tentativa < TentativasChave;
        c.m_repetirChave = false;
        int erros;
        c.m_aplicada.reset();
        try {
            erros = c.applyUpdates(0);
        } catch (...) {
            c.reeditarAlteracao();
            throw;
        }
        if (erros == 0) {
            // What another workstation saved in other columns shows at once,
            // and the next save compares against what the table holds.
            if (c.m_aplicada && *c.m_aplicada != ds::UpdateKind::Delete
                && c.dsp().updateMode() == ds::Provider::UpdateMode::WhereChanged)
                c.refreshRecord();
            depoisDeAplicar(c);
            return;
        }
        c.reeditarAlteracao();
        if (!c.m_repetirChave)
            return;
        // The record passed its checks with these values: only the key is new.
        DefinirChave(c, true);
        // With the handler taken away, checks and warnings do not run a second time and the key
        // just read is not read again; the guard puts it back even when the post throws. The post
        // applies nothing itself, because this step is marked as running; the next turn of the
        // loop does.
        const auto antes = std::exchange(c.beforePost, {});
        const auto restaura = qScopeGuard([&c, &antes] { c.beforePost = antes; });
        c.post();
    }
}

void TDM::AplicarExclusao(Cadeia &c)
{
    // Asked before applying: a refused deletion is put back, and the chain would then no longer be
    // empty.
    const bool ignorarErro = c.regras.ignorarErroAoEsvaziar && c.isEmpty();
    c.m_aplicada.reset();
    try {
        if (c.applyUpdates(0) > 0)
            c.edit();
        else
            depoisDeAplicar(c);
    } catch (...) {
        if (!ignorarErro)
            throw;
    }
}

void TDM::depoisDeAplicar(Cadeia &c)
{
    if (!c.m_aplicada || !c.regras.depoisDeAplicar)
        return;
    // The step and the kind are copied, since another save may reset m_aplicada before a waiting
    // step has run.
    Transacao::AoConfirmar(c.dst().database(), [passo = c.regras.depoisDeAplicar, tipo = *c.m_aplicada] { passo(tipo); });
}

ds::ReconcileAction TDM::ReconciliarErro(Cadeia &c, const ds::UpdateError &e)
{
    const QString &texto = e.erro.mensagem();
    // Inside the after-post step a refused post comes back into editing with
    // what the user typed; a refused deletion is always undone.
    const ds::ReconcileAction desfazer = e.delta.kind == ds::UpdateKind::Delete || !c.m_aplicando ? ds::ReconcileAction::Cancel
                                                                                                  : ds::ReconcileAction::Skip;
    RegistrarRecusaBanco(QStringLiteral("Gravação em ") + c.tabela(), e.erro);
    if (e.erro.esperaEsgotada()) {
        avisar(EsperaEsgotada(QStringLiteral("Tabela \"%1\"").arg(c.tabela()), QStringLiteral("este registro")).mensagem());
        return desfazer;
    }
    // A rule's message for a named unique index comes before the key retry, because a new key
    // would not cure a duplicate in another column. The exception passes through
    // AplicarAlteracoes, which puts the row back into editing.
    if (e.erro.codigo() == -803)
        for (const auto &[indice, mensagem] : c.regras.mensagensIndiceUnico)
            if (texto.contains(indice, Qt::CaseInsensitive))
                throw std::runtime_error(mensagem.toStdString());
    // Two workstations that both read 41 as the highest key both insert 42; the second is refused,
    // and the flag makes AplicarAlteracoes read the key again and post 43. Skip keeps the row for
    // that. Edits, spent attempts and keys not read before the post go on to the general message.
    if (e.erro.codigo() == -803 && e.delta.kind == ds::UpdateKind::Insert && c.m_podeRepetirChave && c.regras.chave
        && c.regras.chave->antesDeGravar) {
        c.m_repetirChave = true;
        return ds::ReconcileAction::Skip;
    }
    if (texto == ds::Provider::MensagemRegistroAlterado) {
        avisar(texto);
        c.m_recusaAvisada = c.m_aplicando;
        return desfazer;
    }
    if (e.erro.codigo() == -530) {
        avisar(QStringLiteral("Operação não permitida, registro vinculado em outra tabela.") + DuasQuebras + QStringLiteral("Tabela \"")
               + tabelaDoErro(texto) + u'"');
        return desfazer;
    }
    if (e.erro.codigo() == -625 && c.regras.erroCampoObrigatorio)
        throw std::runtime_error(
            (QStringLiteral("Campo ") + colunaDoErro(texto) + QStringLiteral(" é obrigatório e esta em branco!")).toStdString());
    avisar(QStringLiteral("Desculpe, não foi possível realizar esta Operação.") + DuasQuebras + QStringLiteral("Mensagem nativa: \r\"")
           + texto + u'"');
    NovoImovel = QStringLiteral("N");
    return desfazer;
}

std::optional<Currency> TDM::ConferirValorDigitado(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    const auto valor = Currency::parseBr(texto);
    if (!valor) {
        erro(QStringLiteral("O valor \"%1\" não é válido.").arg(texto));
        throw ds::ValorRecusado();
    }
    return valor;
}

void TDM::ValorDigitado(ds::Field &campo, const QString &texto)
{
    // An emptied amount keeps the field's value, written again so that the
    // edit shows it.
    const auto valor = ConferirValorDigitado(texto);
    campo.setValue(valor ? QVariant::fromValue(*valor) : campo.value());
}

// A null or unreadable value reads as zero, so it shows as "0,00".
QString TDM::ValorExibido(ds::Field &campo, bool)
{
    return campo.formatarExibicao(campo.asDecimal());
}

void TDM::DataDigitada(ds::Field &campo, const QString &texto)
{
    // An untouched date mask, two blanks between its slashes, is "/  /" once trimmed and means no
    // date, so the field becomes null.
    if (texto.trimmed() == QStringLiteral("/  /"))
        campo.clear();
    else
        campo.setAsString(texto);
}

void TDM::CamposDinheiro(Cadeia &cadeia, const QStringList &campos)
{
    for (const QString &nome : campos) {
        ds::Field &f = cadeia.field(nome);
        // A format declared for the field is kept; FormatoValor only fills a gap. The fields must
        // be declared before this call, which looks them up by name.
        if (f.displayFormat().isEmpty())
            f.setDisplayFormat(QString::fromLatin1(FormatoValor));
        f.onSetText = ValorDigitado;
        f.onGetText = ValorExibido;
    }
}

void TDM::LigarConsulta(Cadeia &cadeia, const ConsultaCodigo &consulta, std::function<void(ds::DataSet &)> depois)
{
    // The look-up data is copied into the handler, but its texts stay pointers, so they must
    // outlive the chain, as literals do. The handler takes the place of one set earlier on the
    // field.
    cadeia.field(QString::fromLatin1(consulta.campo)).onSetText = [this, consulta, depois](ds::Field &f, const QString &texto) {
        ds::DataSet &d = *f.dataSet();
        ValidarCodigoDigitado(d, QString::fromLatin1(consulta.tabela), f.name(), QString::fromLatin1(consulta.chave),
                              QString::fromLatin1(consulta.nome), QString::fromLatin1(consulta.destino),
                              texto, QString::fromUtf8(consulta.cadastro), QString::fromLatin1(consulta.condicao));
        if (depois && !texto.isEmpty() && editando(d))
            depois(d);
    };
}
