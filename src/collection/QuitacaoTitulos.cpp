#include "collection/QuitacaoTitulos.h"

#include "collection/NossoNumero.h"
#include "common/library/EsperaTrava.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"
#include "platform/log/Diagnostico.h"
#include "receipts/QuitacaoRecibos.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

constexpr int ChaveDuplicada = -803;
constexpr int LarguraDocumentoLivro = 15;
const QString TituloGravar = QStringLiteral("Erro (Gravar)");
const QString TituloAtencao = QStringLiteral("Atenção (Cobrança Bancária)");
const QString Separador = QString(65, u'-');

QString Valor(const QVariant &v)
{
    return ds::Formato::FormatFloat(QStringLiteral("#########0.00"), Currency::fromVariant(v).toSql(4));
}

// The title's columns this unit reads, found by account and our-number key.
QVariantMap LerTitulo(const QSqlDatabase &db, const ChaveTitulo &t, const QString &colunas)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select %1 from REMESSA where %2").arg(colunas, CondicaoChaveTitulo(QStringLiteral("RM_CONTA"), QStringLiteral("RM_NOSSONUMERO"))));
    q.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(t));
    q.open();
    QVariantMap linha;
    if (q.eof())
        return linha;
    for (int i = 0; i < q.fieldNames().size(); ++i)
        linha.insert(q.fieldNames().at(i), q.value(i));
    return linha;
}

ResultadoQuitacaoTitulo Recusa(RecusaQuitacao tipo, const QString &mensagem, const QString &titulo = TituloAtencao)
{
    ResultadoQuitacaoTitulo r;
    r.recusa = tipo;
    r.mensagem = mensagem;
    r.tituloMensagem = titulo;
    return r;
}

ResultadoQuitacaoTitulo TituloDesconhecido(const ChaveTitulo &t)
{
    return Recusa(RecusaQuitacao::Dados, QStringLiteral("Título \"%1\" da conta %2 não encontrado.").arg(t.nossoNumero).arg(t.conta));
}

struct ItemTitulo
{
    QVariantMap c;
    QVariant operator[](const char *nome) const { return c.value(QLatin1String(nome)); }
    QString texto(const char *nome) const { return c.value(QLatin1String(nome)).toString().trimmed(); }
    int inteiro(const char *nome) const { return c.value(QLatin1String(nome)).toInt(); }
};

QList<ItemTitulo> ItensDoTitulo(const QSqlDatabase &db, const ChaveTitulo &t)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select RI_ITEM, RI_NOSSONUMERO, RI_LOCACAO, RI_GRUPO, RI_TIPO, RI_DESCRICAO, RI_VALOR, RI_VENCIMENTO, "
                            "RI_MESREF, RI_VALORPAGO, RI_MULTA, RI_OBS, RI_RECLOC, RI_LANCPRG, RI_CODLANC from REMESSAITEM "
                            "where %1 order by RI_ITEM")
                 .arg(CondicaoChaveTitulo(QStringLiteral("RI_CONTA"), QStringLiteral("RI_NOSSONUMERO"))));
    q.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(t));
    QList<ItemTitulo> itens;
    for (q.open(); !q.eof(); q.next()) {
        ItemTitulo i;
        for (int k = 0; k < q.fieldNames().size(); ++k)
            i.c.insert(q.fieldNames().at(k), q.value(k));
        itens.append(i);
    }
    return itens;
}

// The bank text of a collection account (0 the main settings), read alone:
// the settings reader takes the whole row, too much once per title.
QString BancoDaConta(const QSqlDatabase &db, int conta)
{
    SqlQuery q(db);
    if (conta == 0) {
        q.setSql(QStringLiteral("select first 1 CF_COBRANCACODIGOBANCO from CONFIGURACOES"));
    } else {
        q.setSql(QStringLiteral("select CC_COBRANCACODIGOBANCO from CONFIGURACOES_COBRANCA where CC_CODIGO = :P"));
        q.setParam(QStringLiteral("P"), conta);
    }
    q.open();
    return q.eof() ? QString() : q.value(0).toString();
}

// The settlement of one rent title, inside its savepoint.
class QuitacaoRecibo
{
public:
    QuitacaoRecibo(const QSqlDatabase &db, const ChaveTitulo &t, const QVariantMap &titulo, const DocumentoTitulo &doc)
        : m_db(db), m_t(t), m_titulo(titulo), m_doc(doc)
    {
        const QString numero = titulo.value(QStringLiteral("RM_DOCUMENTONUMERO")).toString().trimmed();
        m_locacaoTexto = numero.left(numero.contains(u'.') ? 5 : 4);
        m_mes = doc.mes + u'/' + doc.ano;
    }

    ResultadoQuitacaoTitulo r;
    bool depoisDoCabecalho = false;
    int numero = 0;

    // False when a month is settled already (critics and refusal in r).
    bool Verificar(const QList<ItemTitulo> &itens)
    {
        for (const ItemTitulo &i : itens) {
            if (i.inteiro("RI_LOCACAO") != m_doc.locacao)
                continue;
            const QString mes = mesDoItem(i);
            if (i.texto("RI_TIPO") == u"A") {
                if (const auto n = ReciboLocatarioDoAluguel(m_db, m_doc.locacao, mes)) {
                    r.criticas << QStringLiteral("NÃO FOI POSSÍVEL LANÇAR RECIBO! Aluguel já está quitado.")
                               << LinhaCritica(QStringLiteral("Nosso Numero"), i.texto("RI_NOSSONUMERO"))
                               << LinhaCritica(QStringLiteral("Locação"), m_locacaoTexto)
                               << LinhaCritica(QStringLiteral("Mês Ref."), mes)
                               << LinhaCritica(QStringLiteral("Valor Emitido"), Valor(i["RI_VALOR"]))
                               << LinhaCritica(QStringLiteral("Recibo"), QString::number(*n).rightJustified(5, u'0')) << Separador;
                    recusar(QStringLiteral("Locação \"%1\" mês \"%2\" já foi quitada no recibo %3.")
                                .arg(m_locacaoTexto, mes, QString::number(*n).rightJustified(5, u'0')));
                }
            }
            if (i.inteiro("RI_LANCPRG") > 0) {
                if (const auto n = ReciboLocatarioDaParcela(m_db, i.inteiro("RI_LANCPRG"), mes))
                    recusar(QStringLiteral("Locação \"%1\" mês \"%2\": a parcela do lançamento programado %3 já foi quitada no recibo %4.")
                                .arg(m_locacaoTexto, mes)
                                .arg(i.inteiro("RI_LANCPRG"))
                                .arg(QString::number(*n).rightJustified(5, u'0')));
            }
        }
        return r.recusa == RecusaQuitacao::Nenhuma;
    }

    void GravarCabecalho()
    {
        SqlQuery seq(m_db);
        seq.setSql(QStringLiteral("select next value for SEQ_RECIBLOC from RDB$DATABASE"));
        seq.open();
        numero = seq.value(0).toInt();
        SqlQuery loc(m_db);
        loc.setSql(QStringLiteral("select LO_LOCATARIO from LOCACOES where LO_CODIGO = :P"));
        loc.setParam(QStringLiteral("P"), m_doc.locacao);
        loc.open();
        m_locatario = loc.eof() ? 0 : loc.value(0).toInt();
        const QString banco = BancoDaConta(m_db, m_t.conta);
        InserirLinha(m_db, QStringLiteral("RECIBLOC"),
                     {{QStringLiteral("RL_CODIGO"), numero},
                      {QStringLiteral("RL_LOCACAO"), m_doc.locacao},
                      {QStringLiteral("RL_LOCATARIO"), m_locatario},
                      {QStringLiteral("RL_MESREF"), m_mes},
                      {QStringLiteral("RL_DATAPGTO"), m_titulo.value(QStringLiteral("RM_DATAPGTO"))},
                      {QStringLiteral("RL_VALORPAGO"), Currency::fromVariant(m_titulo.value(QStringLiteral("RM_VALORPAGO"))).toVariant()},
                      {QStringLiteral("RL_OBS"), QStringLiteral("LIQUIDADO VIA BOLETO")},
                      {QStringLiteral("RL_RECEBIDOVIA"), (QStringLiteral("APROPRIAÇÃO - ") + banco).left(30)},
                      {QStringLiteral("RL_NOSSONUMERO"), m_titulo.value(QStringLiteral("RM_NOSSONUMERO"))}});
        depoisDoCabecalho = true;
    }

    void GravarItens(const QList<ItemTitulo> &itens)
    {
        EscritaLinha escrita(m_db);
        int contador = 0;
        for (const ItemTitulo &i : itens) {
            if (i.inteiro("RI_LOCACAO") != m_doc.locacao)
                continue;
            const QString codigo = i.texto("RI_CODLANC");
            const bool temLancamento = !codigo.isEmpty() && codigo != u"0";
            if (i.texto("RI_TIPO") == u"L" && !codigo.isEmpty())
                criticarLancamento(i, codigo);
            QVariantMap l{{QStringLiteral("DRL_RECIBO"), numero},
                          {QStringLiteral("DRL_ITEM"), ++contador},
                          {QStringLiteral("DRL_LOCACAO"), i["RI_LOCACAO"]},
                          {QStringLiteral("DRL_TIPO"), i["RI_TIPO"]},
                          {QStringLiteral("DRL_DESCRICAO"), i["RI_DESCRICAO"]},
                          {QStringLiteral("DRL_VALOR"), i["RI_VALOR"]},
                          {QStringLiteral("DRL_VENCIMENTO"), i["RI_VENCIMENTO"]},
                          {QStringLiteral("DRL_MESREF"), mesDoItem(i)},
                          {QStringLiteral("DRL_VALORPAGO"), i["RI_VALORPAGO"]},
                          {QStringLiteral("DRL_MULTA"), i["RI_MULTA"]},
                          {QStringLiteral("DRL_OBS"), i["RI_OBS"]},
                          {QStringLiteral("DRL_RECLOC"), i["RI_RECLOC"]},
                          {QStringLiteral("DRL_LANCPRG"), i["RI_LANCPRG"]}};
            if (i.inteiro("RI_GRUPO") > 0)
                l.insert(QStringLiteral("DRL_GRUPO"), i["RI_GRUPO"]);
            escrita.Inserir(QStringLiteral("DRELOC"), l);
            // A scheduled instalment stays scheduled: its stored line marks the month done.
            if (temLancamento && i.inteiro("RI_LANCPRG") <= 0)
                escrita.Executar(QStringLiteral("delete from LANCLOC where LL_CODIGO = :PCODIGO"), {{QStringLiteral("PCODIGO"), codigo.toInt()}});
        }
    }

    void GuardarTitulo(const std::optional<EstadoTitulo> &antes)
    {
        const EstadoTitulo e = antes ? *antes
                                     : EstadoTitulo{m_titulo.value(QStringLiteral("RM_SITUACAO")), m_titulo.value(QStringLiteral("RM_ENVIADOSITE")),
                                                    m_titulo.value(QStringLiteral("RM_RECIBOBAIXAMANUAL")),
                                                    m_titulo.value(QStringLiteral("RM_DATAPGTO")), m_titulo.value(QStringLiteral("RM_VALORPAGO"))};
        InserirLinha(m_db, QStringLiteral("RECIBLOCTITULOS"),
                     {{QStringLiteral("RT_RECIBO"), numero},
                      {QStringLiteral("RT_CONTA"), m_t.conta},
                      {QStringLiteral("RT_NOSSONUMERO"), m_titulo.value(QStringLiteral("RM_NOSSONUMERO"))},
                      {QStringLiteral("RT_SITUACAO"), e.situacao},
                      {QStringLiteral("RT_ENVIADOSITE"), e.enviadoSite},
                      {QStringLiteral("RT_RECIBOBAIXAMANUAL"), e.baixaManual},
                      {QStringLiteral("RT_DATAPGTO"), e.dataPagamento},
                      {QStringLiteral("RT_VALORPAGO"), e.valorPago.isNull() ? QVariant() : Currency::fromVariant(e.valorPago).toVariant()}});
    }

    QString FalhaCabecalho() const
    {
        const QDate data = m_titulo.value(QStringLiteral("RM_DATAPGTO")).toDate();
        return QStringLiteral("Não foi possível quitar o recibo.\r\n\r\nCODIGO: %1\r\nLOCAÇÃO: %2\r\nMÊS REF.: %3\r\nLOCATÁRIO: %4\r\n"
                              "DATA PGTO: %5\r\nVALOR PAGO: %6\r\nNOSSO NÚM.: %7\r\nRECIBO VIA: APROPRIAÇÃO\r\nVerifique os dados.")
            .arg(numero)
            .arg(m_doc.locacao)
            .arg(m_mes)
            .arg(m_locatario)
            .arg(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString())
            .arg(Currency::fromVariant(m_titulo.value(QStringLiteral("RM_VALORPAGO"))).toBr())
            .arg(m_titulo.value(QStringLiteral("RM_NOSSONUMERO")).toString().trimmed());
    }

private:
    // Each item counts in its own month; an item without one in the title's.
    QString mesDoItem(const ItemTitulo &i) const
    {
        const QString mes = i.texto("RI_MESREF");
        return mes.isEmpty() ? m_mes : mes;
    }

    void recusar(const QString &mensagem)
    {
        if (r.recusa != RecusaQuitacao::Nenhuma)
            return;
        r.recusa = RecusaQuitacao::JaQuitado;
        r.mensagem = mensagem;
        r.tituloMensagem = TituloAtencao;
    }

    // An entry item whose pending entry is gone or of another value is still
    // written with the title's value; the critic says so.
    void criticarLancamento(const ItemTitulo &i, const QString &codigo)
    {
        SqlQuery q(m_db);
        q.setSql(QStringLiteral("select LL_VALOR from LANCLOC where LL_CODIGO = :P"));
        q.setParam(QStringLiteral("P"), codigo.toInt());
        q.open();
        const Currency valor = Currency::fromVariant(i["RI_VALOR"]);
        const auto absoluto = [](const Currency &c) { return c < Currency() ? -c : c; };
        QString primeira = QStringLiteral("Item não encontrado no cadastro de lançamentos.");
        QList<std::pair<QString, QString>> valores{{QStringLiteral("Valor Emitido"), Valor(i["RI_VALOR"])}};
        if (!q.eof() && codigo != u"0") {
            if (absoluto(Currency::fromVariant(q.value(0))) == absoluto(valor))
                return;
            primeira = QStringLiteral("Item com valor diferente ao encontrado no cadastro de lançamentos.");
            valores = {{QStringLiteral("Valor na Cobrança"), Valor(i["RI_VALOR"])}, {QStringLiteral("Valor nos Lançamentos"), Valor(q.value(0))}};
        }
        r.criticas << primeira << QStringLiteral("Lançado no recibo normalmente pelo valor constante na cobrança.")
                   << LinhaCritica(QStringLiteral("Nosso Numero"), i.texto("RI_NOSSONUMERO"))
                   << LinhaCritica(QStringLiteral("Locação"), m_locacaoTexto) << LinhaCritica(QStringLiteral("Mês Ref."), mesDoItem(i))
                   << LinhaCritica(QStringLiteral("Descrição"), i.texto("RI_DESCRICAO"));
        for (const auto &[rotulo, texto] : valores)
            r.criticas << LinhaCritica(rotulo, texto);
        r.criticas << LinhaCritica(QStringLiteral("Código do Lançamento"), codigo) << Separador;
    }

    const QSqlDatabase &m_db;
    const ChaveTitulo &m_t;
    const QVariantMap &m_titulo;
    const DocumentoTitulo &m_doc;
    QString m_locacaoTexto, m_mes;
    int m_locatario = 0;
};

std::optional<int> ReciboDoTitulo(const QSqlDatabase &db, const ChaveTitulo &t)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 RT_RECIBO from RECIBLOCTITULOS where %1")
                 .arg(CondicaoChaveTitulo(QStringLiteral("RT_CONTA"), QStringLiteral("RT_NOSSONUMERO"))));
    q.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(t));
    q.open();
    return q.eof() ? std::nullopt : std::optional<int>(q.value(0).toInt());
}

ResultadoQuitacaoTitulo JaQuitado(const ChaveTitulo &t, int recibo)
{
    return Recusa(RecusaQuitacao::JaQuitado,
                  QStringLiteral("O título \"%1\" já foi quitado no recibo %2.").arg(t.nossoNumero, QString::number(recibo).rightJustified(5, u'0')));
}

bool NossoNumeroValido(const QString &nossoNumero)
{
    try {
        ChaveNossoNumero(nossoNumero);
        return true;
    } catch (const std::invalid_argument &) {
        return false;
    }
}

// "Cont <receivable> - P <instalment>" in the book's 15 characters: blanks
// give way before any digit does.
QString DocumentoParcela(int conta, std::optional<int> parcela)
{
    const QString numero = parcela ? QString::number(*parcela).rightJustified(2, u'0') : QString();
    QString documento = QStringLiteral("Cont %1 - P %2").arg(conta).arg(numero);
    if (documento.size() > LarguraDocumentoLivro)
        documento = QStringLiteral("Cont %1-P %2").arg(conta).arg(numero);
    if (documento.size() > LarguraDocumentoLivro)
        documento.remove(u' ');
    return documento;
}

} // namespace

QString CondicaoChaveTitulo(const QString &colunaConta, const QString &colunaNossoNumero)
{
    return QStringLiteral("LPAD(%1, 10, '0') || %2 = :PCHAVETITULO").arg(colunaConta, ChaveNossoNumeroSql(colunaNossoNumero));
}

QString ValorChaveTitulo(const ChaveTitulo &titulo)
{
    return QString::number(titulo.conta).rightJustified(10, u'0') + ChaveNossoNumero(titulo.nossoNumero);
}

QString LinhaCritica(const QString &rotulo, const QString &valor)
{
    return (rotulo + QStringLiteral(": ")).rightJustified(57) + valor;
}

std::optional<EstadoTitulo> LerEstadoTitulo(const QSqlDatabase &db, const ChaveTitulo &titulo)
{
    if (!NossoNumeroValido(titulo.nossoNumero))
        return std::nullopt;
    const QVariantMap t =
        LerTitulo(db, titulo, QStringLiteral("RM_SITUACAO, RM_ENVIADOSITE, RM_RECIBOBAIXAMANUAL, RM_DATAPGTO, RM_VALORPAGO"));
    if (t.isEmpty())
        return std::nullopt;
    return EstadoTitulo{t.value(QStringLiteral("RM_SITUACAO")), t.value(QStringLiteral("RM_ENVIADOSITE")),
                        t.value(QStringLiteral("RM_RECIBOBAIXAMANUAL")), t.value(QStringLiteral("RM_DATAPGTO")),
                        t.value(QStringLiteral("RM_VALORPAGO"))};
}

ResultadoQuitacaoTitulo QuitarReciboDoTitulo(const QSqlDatabase &db, const ChaveTitulo &t, const std::optional<EstadoTitulo> &antes)
{
    if (!NossoNumeroValido(t.nossoNumero))
        return TituloDesconhecido(t);
    const QVariantMap titulo = LerTitulo(db, t,
                                         QStringLiteral("RM_NOSSONUMERO, RM_DOCUMENTONUMERO, RM_DATAPGTO, RM_VALORPAGO, RM_SITUACAO, "
                                                        "RM_ENVIADOSITE, RM_RECIBOBAIXAMANUAL"));
    if (titulo.isEmpty())
        return TituloDesconhecido(t);
    const QString numeroDocumento = titulo.value(QStringLiteral("RM_DOCUMENTONUMERO")).toString().trimmed();
    const auto doc = LerNumeroDocumentoTitulo(numeroDocumento);
    if (!doc)
        return Recusa(RecusaQuitacao::Dados, QStringLiteral("O número do documento \"%1\" do título \"%2\" não indica a locação e o mês "
                                                            "do aluguel. Nada foi quitado.")
                                                 .arg(numeroDocumento, t.nossoNumero));

    QuitacaoRecibo q(db, t, titulo, *doc);
    Transacao transacao(db);
    try {
        TravarLocacaoRecibo(db, doc->locacao);
        if (const auto recibo = ReciboDoTitulo(db, t))
            return JaQuitado(t, *recibo);
        const QList<ItemTitulo> itens = ItensDoTitulo(db, t);
        if (!q.Verificar(itens))
            return q.r;
        q.GravarCabecalho();
        q.GravarItens(itens);
        q.GuardarTitulo(antes);
        transacao.commit();
    } catch (const ErroBanco &e) {
        if (e.conflito())
            throw;
        transacao.rollback();
        RegistrarRecusaBanco(QStringLiteral("Quitação do recibo do título"), e);
        if (e.esperaEsgotada())
            return Recusa(RecusaQuitacao::OutraEstacao,
                          EsperaEsgotada(QStringLiteral("Locação \"%1\"").arg(doc->locacao), QStringLiteral("esta locação")).mensagem(),
                          TituloGravar);
        // The settled-month and settled-title indexes: settled meanwhile.
        if (e.codigo() == ChaveDuplicada && q.depoisDoCabecalho) {
            ResultadoQuitacaoTitulo r = Recusa(RecusaQuitacao::JaQuitado,
                                               QStringLiteral("O título \"%1\" ou o mês \"%2/%3\" da locação já foi quitado.")
                                                   .arg(t.nossoNumero, doc->mes, doc->ano));
            return r;
        }
        return Recusa(RecusaQuitacao::Banco,
                      q.depoisDoCabecalho ? QStringLiteral("Não foi possível quitar o recibo. Verifique os itens.") : q.FalhaCabecalho(),
                      TituloGravar);
    }
    q.r.recibo = q.numero;
    return q.r;
}

ResultadoQuitacaoTitulo QuitarParcelaDoTitulo(const QSqlDatabase &db, int conta, int parcela, const QDate &data, const Currency &valor,
                                              const QString &observacao)
{
    Transacao transacao(db);
    try {
        EscritaLinha escrita(db);
        const int alteradas = escrita.Atualizar(
            QStringLiteral("CONTASRECEBERPARC"),
            {{QStringLiteral("CP_DATAQUITACAO"), data}, {QStringLiteral("CP_VALORQUITADO"), valor.toVariant()},
             {QStringLiteral("CP_OBSERVACAO"), observacao}},
            {{QStringLiteral("CP_CONTA"), conta}, {QStringLiteral("CP_PARCELA"), parcela}},
            {{QStringLiteral("CP_DATAQUITACAO"), QVariant(), ds::FieldType::Date}});
        if (alteradas == 0) {
            SqlQuery q(db);
            q.setSql(QStringLiteral("select CP_DATAQUITACAO from CONTASRECEBERPARC where CP_CONTA = :PCONTA and CP_PARCELA = :PPARCELA"));
            q.setParam(QStringLiteral("PCONTA"), conta);
            q.setParam(QStringLiteral("PPARCELA"), parcela);
            q.open();
            transacao.rollback();
            if (q.eof())
                return Recusa(RecusaQuitacao::Dados, QStringLiteral("A parcela %1 da conta a receber %2 não existe.").arg(parcela).arg(conta));
            return Recusa(RecusaQuitacao::JaQuitado, QStringLiteral("A parcela %1 da conta a receber %2 já foi quitada em %3.")
                                                         .arg(parcela)
                                                         .arg(conta)
                                                         .arg(q.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy"))));
        }
        SqlQuery abertas(db);
        abertas.setSql(QStringLiteral("select count(*) from CONTASRECEBERPARC where CP_CONTA = :PCONTA and CP_DATAQUITACAO is null"));
        abertas.setParam(QStringLiteral("PCONTA"), conta);
        abertas.open();
        if (abertas.value(0).toInt() < 1)
            escrita.Atualizar(QStringLiteral("CONTASRECEBER"), {{QStringLiteral("CR_SITUACAO"), QStringLiteral("FINALIZADA")}},
                              {{QStringLiteral("CR_CONTA"), conta}});
        transacao.commit();
    } catch (const ErroBanco &e) {
        if (e.conflito())
            throw;
        transacao.rollback();
        RegistrarRecusaBanco(QStringLiteral("Quitação da parcela do título"), e);
        if (e.esperaEsgotada())
            return Recusa(RecusaQuitacao::OutraEstacao,
                          EsperaEsgotada(QStringLiteral("Conta a receber %1").arg(conta), QStringLiteral("esta parcela")).mensagem(),
                          TituloGravar);
        return Recusa(RecusaQuitacao::Banco, QStringLiteral("Não foi possível quitar a parcela %1 da conta a receber %2.").arg(parcela).arg(conta),
                      TituloGravar);
    }
    return {};
}

std::optional<int> ParcelaDoTitulo(const QSqlDatabase &db, const ChaveTitulo &titulo)
{
    if (!NossoNumeroValido(titulo.nossoNumero))
        return std::nullopt;
    const auto numero = [](const QString &texto) -> std::optional<int> {
        bool ok = false;
        const int n = texto.trimmed().toInt(&ok);
        return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
    };
    const QVariantMap t = LerTitulo(db, titulo, QStringLiteral("RM_CODCONTARECEBER"));
    const QString codigo = t.value(QStringLiteral("RM_CODCONTARECEBER")).toString().trimmed();
    if (const qsizetype brancos = codigo.indexOf(QStringLiteral("  ")); brancos > 0)
        if (const auto n = numero(codigo.left(brancos)))
            return n;
    const QList<ItemTitulo> itens = ItensDoTitulo(db, titulo);
    if (itens.isEmpty())
        return std::nullopt;
    const QString descricao = itens.first()["RI_DESCRICAO"].toString().trimmed();
    static const QRegularExpression parc(QStringLiteral(" Parc: *(\\d+)$"));
    if (const auto m = parc.match(descricao); m.hasMatch())
        return numero(m.captured(1));
    return numero(descricao.right(2));
}

int LancarTituloQuitado(const QSqlDatabase &db, const ChaveTitulo &titulo, const LancamentoTitulo &opcoes)
{
    if (!NossoNumeroValido(titulo.nossoNumero))
        throw Razao::LancamentoRecusado(QStringLiteral("Título \"%1\" não encontrado.").arg(titulo.nossoNumero));
    const QVariantMap t = LerTitulo(db, titulo,
                                    QStringLiteral("RM_ORIGEM, RM_LOCACAO, RM_MESREF, RM_DOCUMENTONUMERO, RM_CONTARECEBER, RM_SACADONOME, "
                                                   "RM_DATAPGTO, RM_VALORPAGO"));
    if (t.isEmpty())
        throw Razao::LancamentoRecusado(QStringLiteral("Título \"%1\" não encontrado.").arg(titulo.nossoNumero));
    Razao::Lancamento l;
    l.livro = opcoes.livro;
    l.data = t.value(QStringLiteral("RM_DATAPGTO")).toDate();
    l.tipo = QStringLiteral("E");
    l.valor = Currency::fromVariant(t.value(QStringLiteral("RM_VALORPAGO")));
    l.codigo = opcoes.recibo;
    const QString nome = t.value(QStringLiteral("RM_SACADONOME")).toString().trimmed();
    if (t.value(QStringLiteral("RM_ORIGEM")).toString().trimmed() == u"LOCACAO") {
        QString mes = t.value(QStringLiteral("RM_MESREF")).toString().trimmed();
        int locacao = t.value(QStringLiteral("RM_LOCACAO")).toInt();
        if (const auto doc = LerNumeroDocumentoTitulo(t.value(QStringLiteral("RM_DOCUMENTONUMERO")).toString())) {
            if (mes.isEmpty())
                mes = doc->mes + u'/' + doc->ano;
            if (locacao == 0)
                locacao = doc->locacao;
        }
        l.documento = QStringLiteral("Loc %1-%2").arg(locacao).arg(mes);
        l.historico = QStringLiteral("Rec Aluguél ") + nome;
    } else {
        l.documento = DocumentoParcela(t.value(QStringLiteral("RM_CONTARECEBER")).toInt(), opcoes.parcela);
        l.historico = QStringLiteral("Rec Conta ") + nome;
    }
    if (l.livro == Razao::Livro::ContaCorrente) {
        SqlQuery q(db);
        if (titulo.conta != 0) {
            q.setSql(QStringLiteral("select CC_CONTABANCARIA from CONFIGURACOES_COBRANCA where CC_CODIGO = :P"));
            q.setParam(QStringLiteral("P"), titulo.conta);
        } else {
            q.setSql(QStringLiteral("select first 1 CF_CONTABANCARIA from CONFIGURACOES"));
        }
        q.open();
        l.conta = q.eof() ? 0 : q.value(0).toString().trimmed().toInt();
    }
    if (!opcoes.documento.isEmpty())
        l.documento = opcoes.documento;
    if (!opcoes.historico.isEmpty())
        l.historico = opcoes.historico;
    if (opcoes.valor)
        l.valor = *opcoes.valor;
    l.origem = opcoes.origem;
    return Razao::Lancar(db, l);
}
