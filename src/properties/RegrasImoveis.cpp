/*
 * Gathers the rules about properties that need no window of their own: fixed tables and free
 * functions that keep no data from one call to the next. The tables turn a stored letter or status
 * into a right, a banner or a detail chain. The query builders return a statement with its
 * parameters and leave running it to the caller, while the other database functions work at once
 * on the connection or chains they are given. Reading a sale's instalments is the longest path: a
 * ladder of attempts in LerParcelasDaVenda, fed with the steps that LerParcelasVenda defines.
 */
#include "properties/RegrasImoveis.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM_Configuracoes.h"
#include "common/forms/PesquisaRapida.h"
#include "common/forms/UCad_Pai.h"
#include "common/library/FuncoesSql.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QRegularExpression>
#include <stdexcept>

#include <limits>

namespace {

// Pairs a tab's name with the user right that governs it; EfeitoDoDireito gives the meaning of the
// letter such a right holds.
const DireitoAba DireitosAbas[] = {
    {"TSGeral", "US_CADIMOVEISDADOSGERAIS"},
    {"TSDadosComplementares", "US_CADIMOVEISDADOSCOMPLEMENTAR"},
    {"TabSheet1", "US_CADIMOVEISSITE"},
    {"TSValores", "US_CADIMOVEISVALORES"},
    {"TSAguaLuz", "US_CADIMOVEISCONTAAGUAELUZ"},
    {"TSObservacoes", "US_CADIMOVEISOBSERVACOES"},
    {"TSParticipantes", "US_CADIMOVEISPARTICIPANTES"},
    {"TSVistoria", "US_CADIMOVEISVISTORIA"},
    {"TSFotos", "US_CADIMOVEISFOTOS"},
    {"TSAnexos", "US_CADIMOVEISANEXOS"},
    {"TSVideos", "US_CADIMOVEISVIDEOS"},
    {"TSNovidades", "US_CADIMOVEISNOVIDADES"},
    {"TSInteressados", "US_CADIMOVEISINTERESSADOS"},
    {"TSReservas", "US_CADIMOVEISRESERVAS"},
    {"TSVisitas", "US_CADIMOVEISVISITAS"},
    {"TsPropostas", "US_CADIMOVEISPROPOSTAS"},
    {"TSLocacoes", "US_CADIMOVEISLOCACOES"},
    {"TSVendas", "US_CADIMOVEISVENDAS"},
};

// The banner for a property whose state letter was set by hand in its record, outside any lease or
// sale of the agency's own.
struct EstadoExtra
{
    const char *estado;
    // Begins with a space because it is joined straight to the property's name.
    const char *texto;
    const char *ocupante;
    const char *previsao;
};
const EstadoExtra EstadosExtra[] = {
    {"O", " Ocupado  (Extra Imobiliária)", "Ocupante:", "Previsão de Entrega:"},
    {"L", " Locado  (Extra Imobiliária)", "Locado por:", "Data:"},
    {"R", " Reservado  (Extra Imobiliária)", "Reservado por:", "Reservado até:"},
    {"V", " Vendido  (Extra Imobiliária)", "Vendido por:", "Data:"},
};

// The banner for a status word; in FaixaDoImovel it overrides the one from EstadoExtra.
struct StatusProprio
{
    const char *status;
    const char *texto;
    QRgb cor;
};
const StatusProprio StatusProprios[] = {
    {"RESERVADO", " Reservado", qRgb(255, 0, 0)},
    {"LOCADO", " Locado", qRgb(0, 0, 255)},
    {"VENDIDO", " Vendido", qRgb(0, 128, 0)},
};

// Type code, detail chain, mask of the tabs and caption of the land tab. "CR" and "CC" share the
// house chain and its tabs. "RR" shows the land tab but names no chain, and "OU" has neither, so
// the chain must be tested for null.
const TipoDetalhe TiposDetalhe[] = {
    {"AP", &CadeiasConfiguracoes::cds_dadaptos, AbaApartamento | AbaPredio | AbaOutrosApto, nullptr},
    {"CR", &CadeiasConfiguracoes::cds_DadCasas, AbaCasa | AbaOutrosCasa | AbaAreaCasa, nullptr},
    {"CC", &CadeiasConfiguracoes::cds_DadCasas, AbaCasa | AbaOutrosCasa | AbaAreaCasa, nullptr},
    {"SL", &CadeiasConfiguracoes::cds_DadSalas, AbaSala | AbaOutrosSala, nullptr},
    {"LJ", &CadeiasConfiguracoes::cds_DadLojas, AbaLoja | AbaOutrosLoja, nullptr},
    {"GL", &CadeiasConfiguracoes::cds_dadGalpao, AbaGalpao, nullptr},
    {"TR", &CadeiasConfiguracoes::cds_dadterrenos, AbaTerreno, "Terreno"},
    {"RR", nullptr, AbaTerreno, "Terras"},
    {"OU", nullptr, 0, nullptr},
};

// Each chain stands here once, although several types and tabs share one; a second entry would
// make PaginasTipoImovel create a second source for it.
const CadeiaDetalhe OrdemDetalhes[] = {
    &CadeiasConfiguracoes::cds_dadaptos, &CadeiasConfiguracoes::cds_DadCasas, &CadeiasConfiguracoes::cds_dadGalpao,
    &CadeiasConfiguracoes::cds_DadLojas, &CadeiasConfiguracoes::cds_DadSalas, &CadeiasConfiguracoes::cds_dadterrenos,
};

// Where the statement's own ORDER BY begins (one outside parentheses and
// literals), or its end.
qsizetype inicioDaOrdem(const QString &sql)
{
    static const QRegularExpression ordem(QStringLiteral("\\sORDER\\s+BY\\s"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = ordem.globalMatch(sql); it.hasNext();) {
        // This is the blank before ORDER, so the tail cut off here keeps its own separator.
        const qsizetype inicio = it.next().capturedStart();
        int nivel = 0;
        bool literal = false;
        for (qsizetype i = 0; i < inicio; ++i) {
            const QChar c = sql.at(i);
            // A doubled quote inside a literal flips the flag twice and so leaves it as it was.
            if (c == u'\'')
                literal = !literal;
            else if (!literal && c == u'(')
                ++nivel;
            else if (!literal && c == u')')
                --nivel;
        }
        if (nivel == 0 && !literal)
            return inicio;
    }
    return sql.size();
}

// The condition goes after a WHERE the text already holds, else opens one,
// and before the statement's ORDER BY.
void acrescentar(QString &sql, const QString &condicao)
{
    // WHERE is looked for only in the part before the cut. With no ORDER BY the cut is the text's
    // end and the tail is empty.
    const qsizetype corte = inicioDaOrdem(sql);
    const QString corpo = sql.left(corte);
    // The condition is not wrapped here, so callers bring it in parentheses; a bare OR would bind
    // more loosely than the AND in front. "SELECT A FROM B ORDER BY C" with "(X = 1)" becomes
    // "SELECT A FROM B WHERE (X = 1) ORDER BY C".
    sql = corpo + (ContemPalavraSQL(QStringLiteral("WHERE"), corpo) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + condicao
          + sql.mid(corte);
}

// The whole part of a price, for the prospects' whole-number ranges.
qint64 parteInteira(const Currency &valor)
{
    // The integer division drops the cents: 1234.56 gives 1234. Zero and negative prices give 0.
    return valor > Currency() ? valor.units() / Currency::Scale : 0;
}

} // namespace

std::span<const DireitoAba> DireitosAbasImoveis()
{
    return DireitosAbas;
}

// Only "N" and "C" restrict; an empty flag or any other letter leaves the tab free.
EfeitoDireito EfeitoDoDireito(const QString &flag)
{
    const QString f = flag.trimmed();
    if (f == QLatin1String("N"))
        return EfeitoDireito::Oculta;
    return f == QLatin1String("C") ? EfeitoDireito::Desabilitada : EfeitoDireito::Livre;
}

// The state is applied first and the status second, so the status wins. State "L" with status
// "VENDIDO" ends as the name plus " Vendido", green and centred, with `ocupante` false. When
// neither matches, the default banner is returned.
FaixaImovel FaixaDoImovel(const QString &estado, const QString &status, const QString &nomeImovel)
{
    FaixaImovel f;
    for (const EstadoExtra &e : EstadosExtra)
        if (estado.trimmed() == QLatin1String(e.estado)) {
            f = {true, nomeImovel + QString::fromUtf8(e.texto), QColor(Qt::red), false, true,
                 QString::fromUtf8(e.ocupante), QString::fromUtf8(e.previsao)};
            break;
        }
    for (const StatusProprio &s : StatusProprios)
        if (status == QString::fromUtf8(s.status)) {
            f.visivel = true;
            f.texto = nomeImovel + QString::fromUtf8(s.texto);
            f.cor = QColor(s.cor);
            f.centralizada = true;
            f.ocupante = false;
            break;
        }
    return f;
}

// The pointer leads into a static table: it stays valid and must not be freed. An unknown or empty
// type gives null.
const TipoDetalhe *DetalheDoTipo(const QString &tipo)
{
    for (const TipoDetalhe &t : TiposDetalhe)
        if (tipo.trimmed() == QLatin1String(t.tipo))
            return &t;
    return nullptr;
}

std::span<const CadeiaDetalhe> CadeiasDetalhe()
{
    return OrdemDetalhes;
}

// The key is by convention the chain's first field. The parameter name and the column prefix in
// PaginasTipoImovel derive from it, so reordering the fields would break both.
QString ChaveDetalhe(const Cadeia &detalhe)
{
    return detalhe.field(0).name();
}

bool PossuiLocacaoAtiva(const QSqlDatabase &db, int imovel)
{
    return LocacaoAtiva(db, imovel).has_value();
}

// A lease is active when it has no end date and is not marked as excluded; a null mark counts as
// not excluded. With several active leases the highest code is returned.
std::optional<int> LocacaoAtiva(const QSqlDatabase &db, int imovel)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT MAX(LO_CODIGO) FROM LOCACOES WHERE (LO_IMOVEL = :PIMOVEL) AND (LO_DATAFIMLOCACAO IS NULL) "
                            "AND (COALESCE(LO_EXCLUIDA, 'N') <> 'S')"));
    q.setParam(QStringLiteral("PIMOVEL"), imovel);
    q.open();
    // MAX without GROUP BY returns one row even when nothing matches, so a null value, not an
    // empty result, means no lease.
    if (q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toInt();
}

// Unlike LocacaoAtiva this has no test of the end date, so a finished lease blocks as well. The
// lease is checked before the sale and the first hit gives the message; an empty string means
// nothing stands in the way.
QString ImpedimentoArquivamento(const QSqlDatabase &db, int imovel, const QString &nomeImovel)
{
    const std::pair<const char *, const char *> verificacoes[] = {
        {"select first 1 LO_CODIGO from LOCACOES where LO_IMOVEL = :PIMOVEL and COALESCE(LO_EXCLUIDA, 'N') <> 'S'", "uma locação"},
        {"select first 1 VE_CODIGO from VENDAS where VE_IMOVEL = :PIMOVEL", "uma venda"},
    };
    for (const auto &[sql, oque] : verificacoes) {
        SqlQuery q(db);
        q.setSql(QString::fromLatin1(sql));
        q.setParam(QStringLiteral("PIMOVEL"), imovel);
        q.open();
        if (!q.eof())
            return QStringLiteral("Registro não pode ser excluído. Existe ") + QString::fromUtf8(oque) + QStringLiteral(" para este ")
                   + nomeImovel + u'.';
    }
    return {};
}

// Archiving marks the row and deletes nothing. ImpedimentoArquivamento is not called here, so the
// check rests with the caller.
void ArquivarImovel(const QSqlDatabase &db, int imovel, const QString &motivo, const QString &usuario, const QDate &hoje,
                    const QString &situacaoSite, const QString &situacaoCreciSp)
{
    // Only the situations "P" and "A" turn into 'E'; with any other value the column is left out
    // of the statement and keeps what it holds.
    const auto retirar = [](const QString &situacao) {
        return situacao.trimmed() == QLatin1String("P") || situacao.trimmed() == QLatin1String("A");
    };
    // One statement carries the archive marks and both situations, so they are stored together or
    // not at all.
    QString sql = QStringLiteral("update IMOVEIS set IM_EXCLUIDO = 'S', IM_EXCLUSAOMOTIVO = :PMOTIVO, "
                                 "IM_EXCLUSAOUSUARIO = :PUSUARIO, IM_EXCLUSAODATA = :PDATA");
    if (retirar(situacaoSite))
        sql += QStringLiteral(", IM_SITESITUACAO = 'E'");
    if (retirar(situacaoCreciSp))
        sql += QStringLiteral(", IM_PORTALCRECISPSITUACAO = 'E'");
    sql += QStringLiteral(" where IM_CODIGO = :PCODIGO");
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("PMOTIVO"), motivo.trimmed());
    // Only the first 30 characters of the user name are stored.
    q.setParam(QStringLiteral("PUSUARIO"), usuario.left(30));
    q.setParam(QStringLiteral("PDATA"), hoje);
    q.setParam(QStringLiteral("PCODIGO"), imovel);
    q.execSql();
}

// Adds the filters to the base statement and builds the caption that describes them. Item 1 asks
// for properties with no agency, a higher item for the agency in the text, and 0 or less for no
// agency filter. The base must use the aliases IM and, for a search by text, CL.
ConsultaMontada MontarPesquisaImoveis(const QString &sqlBase, int itemAgencia, const QString &textoAgencia, const QString &texto)
{
    ConsultaMontada m{sqlBase, {}, {}};
    if (itemAgencia == 1) {
        acrescentar(m.sql, QStringLiteral("(IM.IM_AGENCIA IS NULL)"));
        m.rotulo = QStringLiteral("Agência igual a ") + textoAgencia + QStringLiteral(" / ");
    } else if (itemAgencia > 1) {
        acrescentar(m.sql, QStringLiteral("(IM.IM_AGENCIA = :PAGENCIA)"));
        m.parametros.append({QStringLiteral("PAGENCIA"), CodigoAgencia(textoAgencia).toInt()});
        m.rotulo = QStringLiteral("Agência igual a ") + textoAgencia + QStringLiteral(" / ");
    }
    const QString t = texto.trimmed();
    if (!t.isEmpty()) {
        // A text that reads as a code is compared for equality with the code and the sign numbers;
        // other text is searched inside the address and the owner's name, while the signs still
        // need the whole number.
        const auto numero = CodigoDeChave(t);
        // Sign numbers are compared as text of any length: a typed text longer
        // than the column must not break the statement.
        const QString placa = QStringLiteral("cast(:%1 as varchar(100))");
        if (numero) {
            // Both fragments go into one arg() call, which replaces %1 and %2 in a single pass and
            // never scans the inserted text again.
            acrescentar(m.sql, QStringLiteral("(IM.IM_CODIGO = :PCODIGO OR IM.IM_PLACAVENDE_NUMERO = %1 OR IM.IM_PLACAALUGA_NUMERO = %2)")
                                   .arg(placa.arg(QStringLiteral("PPLACAVENDE")), placa.arg(QStringLiteral("PPLACAALUGA"))));
            m.parametros.append({QStringLiteral("PCODIGO"), qint32(*numero)});
            m.parametros.append({QStringLiteral("PPLACAVENDE"), t});
            m.parametros.append({QStringLiteral("PPLACAALUGA"), t});
            m.rotulo += QStringLiteral("Código ou Placa igual a ") + texto;
        } else {
            // The column side goes through Upper() in the statement, so the typed text must be in
            // capitals to match.
            const QString maiusculo = t.toUpper();
            acrescentar(m.sql, QStringLiteral("((%1 OR %2) OR ((Upper(IM.IM_PLACAVENDE_NUMERO) = %3) OR (Upper(IM.IM_PLACAALUGA_NUMERO) = %4)))")
                                   .arg(CondicaoNome(QStringLiteral("Upper(IM.IM_ENDERECO)"), BuscaNome::Cast, QStringLiteral("PENDERECO")),
                                        CondicaoNome(QStringLiteral("Upper(CL.CL_NOME)"), BuscaNome::Cast, QStringLiteral("PPROPRIETARIO")),
                                        placa.arg(QStringLiteral("PPLACAVENDE")), placa.arg(QStringLiteral("PPLACAALUGA"))));
            m.parametros.append({QStringLiteral("PENDERECO"), PadraoContem(maiusculo)});
            m.parametros.append({QStringLiteral("PPROPRIETARIO"), PadraoContem(maiusculo)});
            m.parametros.append({QStringLiteral("PPLACAVENDE"), maiusculo});
            m.parametros.append({QStringLiteral("PPLACAALUGA"), maiusculo});
            m.rotulo += QStringLiteral("Endereço, Proprietário ou Placa Contém ") + texto;
        }
    }
    // Comes after the filters and only fills a gap: a base with its own order keeps it.
    if (!ContemPalavraSQL(QStringLiteral("ORDER BY"), m.sql.toUpper(), true))
        m.sql += QStringLiteral(" ORDER BY IM_CODIGO");
    return m;
}

// Selects the prospects whose type, price range and bedrooms fit the property. The conditions are
// joined with AND, and there are at least two of them, so the WHERE is not left empty.
ConsultaMontada MontarInteressadosCompativeis(const PerfilImovel &imovel)
{
    ConsultaMontada m;
    QStringList condicoes;
    // An empty or unknown type fits no prospect.
    const QString tipo = imovel.tipo.trimmed().toLower();
    // The type becomes part of a column name, "AP" giving in_tipo_ap, and cannot be a parameter.
    // Testing it against the table first means that only listed codes reach the statement's text.
    condicoes << (DetalheDoTipo(imovel.tipo) ? QStringLiteral("(it.in_tipo_%1 = 'S')").arg(tipo) : QStringLiteral("(1 = 0)"));
    // Cutting off the cents matters at the upper limit: 350000.75 is compared as 350000 and still
    // fits a maximum of 350000. The second argument names the parameters, "VENDA" giving
    // :PVENDAMIN and :PVENDAMAX.
    const QString faixa = QStringLiteral("(it.in_tipo_interesse = '%1' and it.in_valor_min <= :P%2MIN and it.in_valor_max >= :P%2MAX)");
    QStringList ofertas;
    if (imovel.venda) {
        ofertas << faixa.arg(QStringLiteral("V"), QStringLiteral("VENDA"));
        m.parametros.append({QStringLiteral("PVENDAMIN"), parteInteira(imovel.valorVenda)});
        m.parametros.append({QStringLiteral("PVENDAMAX"), parteInteira(imovel.valorVenda)});
    }
    if (imovel.locacao) {
        ofertas << faixa.arg(QStringLiteral("L"), QStringLiteral("LOCACAO"));
        m.parametros.append({QStringLiteral("PLOCACAOMIN"), parteInteira(imovel.valorLocacao)});
        m.parametros.append({QStringLiteral("PLOCACAOMAX"), parteInteira(imovel.valorLocacao)});
    }
    // A property for both sale and rent fits by either range. One on offer for neither gets no
    // price condition, which also avoids empty parentheses.
    if (!ofertas.isEmpty())
        condicoes << u'(' + ofertas.join(QStringLiteral(" or ")) + u')';
    condicoes << QStringLiteral("(it.in_quant_quartos = :PQUARTOS or it.in_quant_quartos is null)");
    // An unknown number of bedrooms is compared as 0, so it finds prospects who asked for 0 or
    // left the number open.
    m.parametros.append({QStringLiteral("PQUARTOS"), imovel.quartos.value_or(0)});
    m.sql = QStringLiteral("select it.* from interessados it where ") + condicoes.join(QStringLiteral(" and "));
    return m;
}

namespace {

// Returns the raw value because SUM over no rows is null, which lets the callers tell no
// participants from a sum of zero.
QVariant somaParticipantes(const QSqlDatabase &db, const QVariant &imovel)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select sum(IP_PERCENTUAL) from IMOVELPARTICIPANTES where IP_IMOVEL = :PIMOVEL"));
    q.setParam(QStringLiteral("PIMOVEL"), imovel);
    q.open();
    return q.value(0);
}

} // namespace

// No participants count as zero here, where PercentualProprietarioPrincipal treats them apart.
Currency SomaParticipantes(const QSqlDatabase &db, const QVariant &imovel)
{
    const QVariant soma = somaParticipantes(db, imovel);
    return soma.isNull() ? Currency() : Currency::fromVariant(soma);
}

// The main owner holds what the participants leave: a sum of 30 gives 70 with two decimals.
// Without participants the text is the fixed "100%".
QString PercentualProprietarioPrincipal(const QSqlDatabase &db, const QVariant &imovel)
{
    const QVariant soma = somaParticipantes(db, imovel);
    if (soma.isNull())
        return QStringLiteral("100%");
    return ds::Formato::FormatFloat(QStringLiteral("###,###,##0.00"), (Currency::fromInt(100) - Currency::fromVariant(soma)).toSql(2)) + u'%';
}

// Exclusion wins over the dates. After that one live date is enough for blue: a proposal past its
// own date stays blue while the counter-proposal runs. A missing date counts as expired, and a
// date equal to `hoje` does not.
QColor CorDaProposta(const QString &excluido, const QDate &validade, const QDate &validadeContraproposta, const QDate &hoje)
{
    if (excluido == QLatin1String("S"))
        return Qt::red;
    const auto vencida = [&hoje](const QDate &d) { return !d.isValid() || d < hoje; };
    return vencida(validade) && vencida(validadeContraproposta) ? QColor(Qt::black) : QColor(Qt::blue);
}

// Zero takes the singular as well; the plural begins at 2.
QString RotuloRecibos(int recibos)
{
    return QString::number(recibos) + (recibos < 2 ? QStringLiteral(" Recibo Referente ao Imóvel") : QStringLiteral(" Recibos Referentes ao Imóvel"));
}

QString RotuloItensRecibo(int itens)
{
    return QString::number(itens) + (itens < 2 ? QStringLiteral(" Item Pertencente ao Recibo") : QStringLiteral(" Itens Pertencentes ao Recibo"));
}

// A failure ends in a message to the user and not in an exception, so the caller's work goes on. A
// blank code does nothing.
void MarcarPendenteSincronizacaoSite(const QSqlDatabase &db, const QString &imovel)
{
    if (imovel.trimmed().isEmpty())
        return;
    try {
        bool ok = false;
        const int codigo = imovel.trimmed().toInt(&ok);
        // Thrown to reach the handler below, so a bad code and a database error give the same
        // message.
        if (!ok)
            throw std::runtime_error("'" + imovel.toStdString() + "' is not a valid integer value");
        for (const char *coluna : {"IM_SITESITUACAO", "IM_PORTALCRECISPSITUACAO"}) {
            SqlQuery q(db);
            // Rows already at 'N', 'A' or 'I' keep their situation. COALESCE is needed because
            // null NOT IN (...) is not true, and a row with no situation would be skipped.
            q.setSql(QStringLiteral("UPDATE IMOVEIS SET %1 = 'A' WHERE IM_CODIGO = :PCODIGO AND COALESCE(%1, '') NOT IN ('N', 'A', 'I')")
                         .arg(QLatin1String(coluna)));
            q.setParam(QStringLiteral("PCODIGO"), codigo);
            q.execSql();
        }
    } catch (const std::exception &erro) {
        Dialogos::ShowMessage(QStringLiteral("[CENTRAL INTEGRAÇÃO]\r\n\r\nNão foi possível deixar o imóvel com código ") + imovel
                              + QStringLiteral(" pendente para sincronização com o site!\r\nVá até a aba de publicação com o site deste "
                                               "imóvel e clique no botão de forçar atualização com o site (botão com raio amarelo)."
                                               "\r\n\r\nMensagem: ")
                              + QString::fromUtf8(erro.what()));
    }
}

// Needs both a situation other than "N" and a filled FTP setting.
bool SitePublicadoDisponivel(const QString &situacaoSite, const QString &siteFtp)
{
    return situacaoSite.trimmed() != QLatin1String("N") && !siteFtp.trimmed().isEmpty();
}

// Without a base address the result is empty and not a bare path. Base "X" and code " 12 " give
// "X/list.php?codigo=12".
QString EnderecoImovelNoSite(const QString &siteUrl, const QString &codigoExibido)
{
    const QString base = siteUrl.trimmed();
    return base.isEmpty() ? QString() : base + QStringLiteral("/list.php?codigo=") + codigoExibido.trimmed();
}

// Tries the steps in order and stops at the first that does not throw: read by sale, reopen, read
// by account, reopen again. Without an account the ladder ends after the second step. The result
// tells which step worked.
ResultadoParcelas LerParcelasDaVenda(const std::function<void(LeituraParcelas)> &ler, const std::function<void()> &reabrir, bool temConta)
{
    const auto tentar = [](const std::function<void()> &passo) {
        try {
            passo();
            // Any exception counts only as a failed step; its message is dropped.
            return true;
        } catch (...) {
            return false;
        }
    };
    if (tentar([&] { ler(LeituraParcelas::PelaVenda); }))
        return ResultadoParcelas::Lidas;
    if (tentar(reabrir))
        return ResultadoParcelas::Reaberta;
    if (!temConta)
        return ResultadoParcelas::Falhou;
    if (tentar([&] { ler(LeituraParcelas::PelaConta); }))
        return ResultadoParcelas::LidasPelaConta;
    return tentar(reabrir) ? ResultadoParcelas::ReabertaAposConta : ResultadoParcelas::Falhou;
}

bool LerParcelasVenda(Cadeia &vendas, Cadeia &parcelas, const std::function<void(Cadeia &)> &aplicar)
{
    // Both values are copied before the ladder starts, because `ler` may clear the link in the row
    // while the later attempt by account still needs it.
    const QVariant venda = vendas.field(QStringLiteral("VE_CODIGO")).value();
    const QVariant conta = vendas.field(QStringLiteral("VE_CODCONTARECEBER")).value();
    const auto ler = [&](LeituraParcelas por) {
        const bool pelaConta = por == LeituraParcelas::PelaConta;
        // The set is closed first, as its statement and parameter are about to change.
        parcelas.close();
        parcelas.dst().setSql(QStringLiteral("select CP.*, CR.CR_CONTA, CR.CR_VENDA from CONTASRECEBERPARC CP left outer join CONTASRECEBER CR "
                                             "ON CR.CR_CONTA = CP.CP_CONTA where ")
                              + (pelaConta ? QStringLiteral("CR.CR_CONTA = :PCONTA") : QStringLiteral("CR.CR_VENDA = :PVENDA")));
        parcelas.setParam(pelaConta ? QStringLiteral("PCONTA") : QStringLiteral("PVENDA"), pelaConta ? conta : venda);
        parcelas.open();
        const ds::Field &link = vendas.field(QStringLiteral("VE_CODCONTARECEBER"));
        // An empty result with a link set raises the question whether the account still exists.
        // Rows found, or a link already null, leave nothing to mend.
        if (!parcelas.isEmpty() || link.isNull())
            return;
        SqlQuery existe(vendas.dst().database());
        existe.setSql(QStringLiteral("select count(*) from CONTASRECEBER where CR_CONTA = :PCONTA"));
        existe.setParam(QStringLiteral("PCONTA"), link.value());
        existe.open();
        if (existe.value(0).toInt() > 0)
            return;
        // If the sale is already being edited, the link is only cleared within that edit and is
        // stored when the user saves. Otherwise the edit is opened, posted and applied here.
        const bool editando = vendas.state() != ds::DataSetState::Browse;
        if (!editando)
            vendas.edit();
        vendas.field(QStringLiteral("VE_CODCONTARECEBER")).clear();
        if (editando)
            return;
        vendas.post();
        try {
            aplicar(vendas);
        } catch (...) {
            // a refused apply leaves the stale link as the database holds it
            vendas.cancelUpdates();
            throw;
        }
        // Changes still pending show that the apply did not go through even though nothing was
        // thrown. They are undone, and the exception turns this into a failed step for the ladder.
        if (vendas.changeCount() > 0) {
            vendas.cancelUpdates();
            throw std::runtime_error("VE_CODCONTARECEBER");
        }
    };
    // Runs the statement the last `ler` left in place, without the check of the link.
    const auto reabrir = [&parcelas] {
        parcelas.close();
        parcelas.open();
    };
    // The ladder's result is not used; the state of `parcelas` afterwards decides, so true means
    // open with at least one row.
    LerParcelasDaVenda(ler, reabrir, !conta.isNull() && !conta.toString().trimmed().isEmpty());
    return parcelas.isActive() && !parcelas.isEmpty();
}

// An empty value adds nothing, so the pieces can be joined without a test. The label "/" gives
// "/12", while "Ap." gives ", Ap. 12".
QString ComplementoTexto(const QString &valor, const QString &rotulo)
{
    if (valor.trimmed().isEmpty())
        return {};
    if (rotulo == QLatin1String("/"))
        return QStringLiteral("/") + valor;
    return QStringLiteral(", ") + rotulo + u' ' + valor;
}
