/*
 * Lists the collection accounts whose stored titles still wait for a remittance file, and writes
 * that file for one account. Both routines select titles with the same Pendentes condition, so the
 * choice list and the file agree on what is waiting. The file routine works through a callback
 * given to GerarRemessaConta: it reads the waiting numbers, then builds, marks and adds the titles
 * one by one, and last raises the account's our-number counter. The mark repeats the condition,
 * which catches a title changed between the reading and the marking.
 */
#include "collection/RemessaCobranca.h"

#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "collection/CorridaBoletos.h"
#include "collection/QuitacaoTitulos.h"
#include "common/data/ChaveNossoNumero.h"
#include "common/data/ContaCobranca.h"
#include "common/library/FuncoesTexto.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"

#include <QFileInfo>

#include <stdexcept>

namespace {

// The titles a file holds: bank titles still without a file, neither
// written off nor settled.
const QString Pendentes = QStringLiteral("coalesce(RM.RM_REMESSANOME, '') = '' and RM.RM_SITUACAO not starting with 'BAIXADO' "
                                         "and RM.RM_SITUACAO <> 'LIQUIDADO'");

} // namespace

QList<ContaRemessaPendente> ContasComRemessaPendente(const QSqlDatabase &db)
{
    SqlQuery q(db);
    // A null file name counts as waiting through the coalesce, but a title with a null RM_SITUACAO
    // is left out, since both comparisons on it are then unknown.
    q.setSql(QStringLiteral("select RM.RM_CONTA, count(*) as QUANTIDADE, sum(RM.RM_DOCUMENTOVALOR) as TOTAL from REMESSA RM where ") + Pendentes
             + QStringLiteral(" group by RM.RM_CONTA order by RM.RM_CONTA"));
    q.open();
    QList<ContaRemessaPendente> contas;
    for (; !q.eof(); q.next()) {
        ContaRemessaPendente c;
        c.conta = q.asInteger(QStringLiteral("RM_CONTA"));
        c.quantidade = q.asInteger(QStringLiteral("QUANTIDADE"));
        c.total = q.asCurrency(QStringLiteral("TOTAL"));
        const QString banco = ContaCobranca::LerConfiguracao(db, c.conta, QStringLiteral("COBRANCACODIGOBANCO")).toString();
        const QString numero = ContaCobranca::LerConfiguracao(db, c.conta, QStringLiteral("COBRANCABANCONUMEROCONTA")).toString();
        // The main account's line has no dash before the count.
        c.texto = QString::number(c.conta).rightJustified(3, u'0') + QStringLiteral(" - ") + banco + QStringLiteral(" - ") + numero
                  + (c.conta == ContaCobranca::Principal ? QStringLiteral(" ") : QStringLiteral(" - ")) + QStringLiteral("Quantidade de boletos: [ ")
                  + QString::number(c.quantidade) + QStringLiteral(" ] ") + QStringLiteral("Valor Total: R$ ") + c.total.toBr();
        contas << c;
    }
    return contas;
}

std::optional<ArquivoRemessaConta> GerarRemessaCobranca(const QSqlDatabase &db, int conta, InterlocutorGeracao &fala, QWidget *dono)
{
    // The question comes before anything is read or written for the file, so a "no" ends here with
    // nothing to undo.
    if (const auto doDia = RemessaGeradaNoDia(db, conta, Relogio::Hoje()); doDia && !fala.perguntar(PerguntaRemessaDoDia(*doDia)))
        return std::nullopt;
    const ContaBoleto contaBoleto = ContaBoleto::Ler(db, conta);
    const bool ailos = contaBoleto.conta.texto(QStringLiteral("COBRANCACODIGOBANCO")) == QLatin1String("085 - AILOS");
    CorridaBoletos corrida(db, dono);
    const auto arquivo = GerarRemessaConta(
        db, contaBoleto,
        [&](const ArquivoRemessaConta &arq, TBoletoRemessa &remessa) {
            SqlQuery q(db);
            q.setSql(QStringLiteral("select RM.RM_NOSSONUMERO from REMESSA RM where RM.RM_CONTA = :PCONTA and ") + Pendentes
                     + QStringLiteral(" order by ") + ChaveNossoNumeroSql(QStringLiteral("RM.RM_NOSSONUMERO")));
            q.setParam(QStringLiteral("PCONTA"), conta);
            q.open();
            // The numbers are copied out and the query closed before the first update, because
            // that update fills the very column the query filters on. The list also gives the
            // total for the progress.
            QStringList numeros;
            for (; !q.eof(); q.next())
                numeros << q.asString(QStringLiteral("RM_NOSSONUMERO")).trimmed();
            q.close();
            SqlQuery marcar(db);
            marcar.setSql(QStringLiteral("update REMESSA RM set RM.RM_REMESSANOME = :PNOME where ")
                          + CondicaoChaveTitulo(QStringLiteral("RM.RM_CONTA"), QStringLiteral("RM.RM_NOSSONUMERO")) + QStringLiteral(" and ") + Pendentes);
            qint64 proximo = 0;
            TBoletoTitulo titulo;
            for (int i = 0; i < numeros.size(); ++i) {
                const QString &numero = numeros.at(i);
                corrida.MontarTitulo(titulo, {conta, numero}, UsoBoleto::Remessa);
                marcar.setParam(QStringLiteral("PNOME"), arq.nome);
                marcar.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo({conta, numero}));
                // Pendentes in the update makes a title that was settled, written off or put in
                // another file meanwhile match no row. The exception then leaves the callback
                // before the title is added to the file.
                if (marcar.execSql() != 1)
                    throw std::runtime_error(QStringLiteral("o título %1 foi alterado em outra estação").arg(numero).toStdString());
                remessa.Titulos.Adicionar(titulo);
                const QString digitos = RemoveNaoNumericos(numero);
                // The highest number plus one is kept: "00000123" gives 124. With `ailos` set just
                // the last six digits count, so "12345670000045" gives 46. Digits that do not
                // convert count as 0 and propose 1.
                proximo = qMax(proximo, (ailos ? digitos.right(6) : digitos).toLongLong() + 1);
                fala.progresso(i + 1, int(numeros.size()));
            }
            // Without titles `proximo` is still 0 and the counter is left alone.
            if (proximo > 0)
                ContaCobranca::ElevarContadorCobranca(db, conta, QStringLiteral("COBRANCANUMREG"), proximo);
        },
        fala);
    if (!arquivo)
        return std::nullopt;
    fala.informar(MensagemRemessaGerada(db, *arquivo));
    fala.abrir(QFileInfo(arquivo->caminho).absolutePath());
    return arquivo;
}
