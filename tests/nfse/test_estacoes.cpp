// Two workstations sending one agency's pending notes at once, as two
// processes on one Firebird server, each with its own municipality whose RPS
// check is slow: every note goes once, every RPS sent is on its record, and
// a workstation names each note it left to the other.
#include "CertificadosTeste.h"
#include "InstalacaoTeste.h"
#include "ServidorFirebirdTeste.h"
#include "ServidorNfseTeste.h"

#include "common/library/ArquivosIni.h"
#include "common/library/Segredos.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/EnvioNFSe.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>

namespace estacoes_nfse {

// Codes run from 1 to 12. The counter reset in PrepararRodada starts at 13, the first number past
// them, so raising this number means looking at that reset too.
constexpr int Notas = 12;
constexpr int Rodadas = 20;
// Carries port, database, password and workstation name joined by '|'. The child reads them by
// position and insists on exactly four parts, so no field may contain that character.
const char *const VariavelEstacao = "VELQ_NFSE_ESTACAO";

// The notes of one round: 1 and 2 timed out in batch 1 (so each
// workstation asks the municipality for their RPS first), the others waiting.
void PrepararRodada(const QSqlDatabase &db)
{
    SqlQuery::executarDireto(db, QStringLiteral("delete from NFSE"));
    // Every round starts from the same counters: RPS 1 and 2 and batch 1 already belong to the two
    // failed notes, so new numbers must not repeat them.
    SqlQuery::executarDireto(db, QStringLiteral("update NFSECONFIGURACAO set NC_PROXIMORPS = 13, NC_PROXIMOLOTE = 2"));
    // The inner arg fills the RPS before the outer text takes it, so note 2 becomes "2, 1, 'ERRO',
    // 2, 1, ..." and note 3 "3, 1, 'AGUARDANDO', NULL, NULL, ...". The code is also put in the
    // taker's name, which is how RpsDoLote later tells which note an RPS was sent for.
    for (int i = 1; i <= Notas; ++i)
        SqlQuery::executarDireto(
            db, QStringLiteral("insert into NFSE (NF_CODIGO, NF_AGENCIA, NF_SITUACAO, NF_RPS, NF_LOTE, NF_DATA, NF_VALORTOTALSERVICOS, "
                               "NF_BASECALCULO, NF_ALIQUOTA, NF_ITEMLISTASERVICO, NF_DISCRIMINACAO, NF_TOMADORCPF, NF_TOMADORRAZAOSOCIAL, "
                               "NF_TOMADORENDERECO, NF_TOMADORNUMERO, NF_TOMADORBAIRRO, NF_TOMADORCODIGOMUNICIPIO, NF_TOMADORUF, "
                               "NF_TOMADORCEP, NF_TOTALLIQUIDONFSE) values (%1, 1, %2, CURRENT_DATE, 100, 100, 5, '10.05', 'Corretagem', "
                               "'12345678909', 'Tomador %1', 'Rua Um', '10', 'Centro', '3501608', 'SP', '13465100', 100)")
                    .arg(i)
                    .arg(i <= 2 ? QStringLiteral("'ERRO', %1, 1").arg(i) : QStringLiteral("'AGUARDANDO', NULL, NULL")));
}

// What one workstation said of one round.
struct Rodada
{
    QList<int> listadas;
    QList<std::pair<int, int>> enviadas;  // RPS, note
    // Notes it reported as left to the other workstation.
    QList<int> tomadas;
    // Empty when the round reached FIM without an ERRO line; otherwise the last error said, or the
    // report of a child that stopped.
    QString erro;
};

// The parent's end of one child process. Call iniciar once, then enviarApos and resultado in
// pairs: each "VAI" line is answered by LISTA, ENVIO, TOMADA or ERRO lines closed by FIM, and an
// unread answer would be taken for the next round's.
class Estacao
{
public:
    explicit Estacao(const QString &nome)
        : m_nome(nome)
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The child runs its one test whole, whatever shard the parent is.
        ambiente.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        ambiente.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        m_processo.setProcessEnvironment(ambiente);
        // Only standard output is parsed; what the child writes to standard error goes straight to
        // the parent's own.
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~Estacao()
    {
        if (m_processo.state() != QProcess::NotRunning) {
            // Any line that doesn't begin with "VAI " ends the child's loop, so it can close its
            // connection and finish its test. It is killed only if that takes more than 30
            // seconds.
            m_processo.write("SAI\n");
            if (!m_processo.waitForFinished(30000)) {
                m_processo.kill();
                m_processo.waitForFinished();
            }
        }
    }

    bool iniciar(const DadosConexao &dados)
    {
        QProcessEnvironment ambiente = m_processo.processEnvironment();
        ambiente.insert(QLatin1String(VariavelEstacao), QStringList{dados.porta, dados.banco, dados.senha, m_nome}.join(u'|'));
        m_processo.setProcessEnvironment(ambiente);
        // The child is this same test program, narrowed to the one test that is disabled in
        // ordinary runs, hence the flag that allows disabled tests.
        m_processo.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=EstacaoNFSe.DISABLED_Estacao")});
        // PRONTA comes after the child has connected and loaded its provider, so start-up time
        // doesn't distort the delays between the two workstations.
        return m_processo.waitForStarted() && !linhaAte(QStringLiteral("PRONTA")).isEmpty();
    }

    // Told at once: a write waits in the process's buffer until it is flushed.
    void enviarApos(int ms)
    {
        // The child does the waiting, for example 250 ms on "VAI 250", so the parent can tell both
        // workstations one right after the other.
        m_processo.write(QByteArray("VAI ") + QByteArray::number(ms) + '\n');
        m_processo.waitForBytesWritten();
    }

    Rodada resultado()
    {
        Rodada r;
        for (QString linha; (linha = linhaAte({})) != QLatin1String("FIM");) {
            const QStringList partes = linha.split(u' ');
            if (partes.value(0) == QLatin1String("LISTA")) {
                // A workstation that found nothing pending says "LISTA" and a blank, which
                // linhaAte trims; the split then gives one part and the list stays empty rather
                // than gaining a 0.
                for (const QString &c : partes.mid(1))
                    r.listadas << c.toInt();
            } else if (partes.value(0) == QLatin1String("ENVIO")) {
                r.enviadas.append({partes.value(1).toInt(), partes.value(2).toInt()});
            } else if (partes.value(0) == QLatin1String("TOMADA")) {
                r.tomadas << partes.value(1).toInt();
            } else if (linha.isEmpty()) {
                // No FIM will come after an empty line, so reading stops here. The child's other
                // output is added because it usually holds the failed assertion.
                r.erro = QStringLiteral("a estação %1 parou:\n%2").arg(m_nome, m_outras.join(u'\n'));
                break;
            } else {
                // An ERRO line doesn't end the round: reading goes on to FIM, so that nothing is
                // left over for the next one.
                r.erro = linha;
            }
        }
        return r;
    }

private:
    // The workstation's next line (without its prefix); empty when it ended.
    QString linhaAte(const QString &esperada)
    {
        for (;;) {
            // Data can arrive in pieces, so it waits until a whole line is there. The limit of 120
            // seconds applies to each wait, and silence that long also returns empty, as if the
            // child had ended.
            while (!m_processo.canReadLine())
                if (!m_processo.waitForReadyRead(120000))
                    return {};
            const QString linha = QString::fromUtf8(m_processo.readLine()).trimmed();
            if (!linha.startsWith(QLatin1String("ESTACAO "))) {
                m_outras << linha;  // the test framework's own lines, told when it stops
                continue;
            }
            // 8 is the length of "ESTACAO " with its blank.
            const QString texto = linha.mid(8);
            // With an expected text, other lines of the workstation are dropped until it appears;
            // with none, the next line is returned.
            if (esperada.isEmpty() || texto == esperada)
                return texto;
        }
    }

    QString m_nome;
    QProcess m_processo;
    QStringList m_outras;
};

// The prefix separates these lines from the test framework's, which share standard output.
// std::endl flushes; without that the line could sit in the pipe's buffer while the parent waits
// for it.
void Dizer(const QString &linha)
{
    std::cout << "ESTACAO " << linha.toStdString() << std::endl;
}

// Each RPS of a batch sent, with the note its taker names.
QList<std::pair<int, int>> RpsDoLote(const QByteArray &dados)
{
    QList<std::pair<int, int>> rps;
    static const QRegularExpression numero(QStringLiteral("<IdentificacaoRps><Numero>(\\d+)</Numero>"));
    static const QRegularExpression tomador(QStringLiteral("<RazaoSocial>Tomador (\\d+)</RazaoSocial>"));
    const QString texto = QString::fromUtf8(dados);
    // Splitting at each declaration's opening tag keeps an RPS number paired with its own taker;
    // mid(1) drops what precedes the first. A declaration with number 13 and "Tomador 3" gives
    // {13, 3}.
    for (const QString &parte : texto.split(QStringLiteral("<InfDeclaracaoPrestacaoServico")).mid(1)) {
        const QRegularExpressionMatch n = numero.match(parte), t = tomador.match(parte);
        // A part that can't be read still yields an entry with -1, which then fails the caller's
        // checks instead of vanishing.
        rps.append({n.hasMatch() ? n.captured(1).toInt() : -1, t.hasMatch() ? t.captured(1).toInt() : -1});
    }
    return rps;
}

} // namespace estacoes_nfse

using namespace estacoes_nfse;

TEST(EstacoesNFSe, TwoWorkstationsSendingAtOnceSendEachNoteOnceAndNameWhatTheyLeft)
{
    ServidorFirebirdTeste firebird;
    const DadosConexao dados = firebird.novoBanco(QStringLiteral("ESTACOES.FDB"), true);
    {
        const QSqlDatabase db = Conexao::Abrir(QStringLiteral("estacoes_nfse"), dados);
        SqlQuery::executarDireto(db, QStringLiteral("insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (1, 'Centro', 'CE')"));
        SqlQuery::executarDireto(db, QStringLiteral("insert into NFSECONFIGURACAO (NC_AGENCIA) values (1)"));
        // Declared inside the block so that both children have ended, and db is gone, before the
        // connection is closed by name below.
        Estacao a(QStringLiteral("A")), b(QStringLiteral("B"));
        ASSERT_TRUE(a.iniciar(dados));
        ASSERT_TRUE(b.iniciar(dados));
        std::random_device semente;
        const unsigned s = semente();
        std::mt19937 aleatorio(s);
        // A failure prints the seed, from which the same delays and starting order can be drawn
        // again.
        SCOPED_TRACE(s);
        for (int rodada = 0; rodada < Rodadas; ++rodada) {
            PrepararRodada(db);
            // The lead varies from 0 to 400 ms, and either workstation may have it, so the two
            // meet at different steps of sending. In the trace, -150 means B went first by 150 ms.
            const int atraso = std::uniform_int_distribution<int>(0, 400)(aleatorio);
            const bool aPrimeiro = aleatorio() % 2;
            SCOPED_TRACE(QStringLiteral("rodada %1: %2 ms").arg(rodada).arg(aPrimeiro ? atraso : -atraso).toStdString());
            a.enviarApos(aPrimeiro ? 0 : atraso);
            b.enviarApos(aPrimeiro ? atraso : 0);
            // Both must have reached FIM before the table is read here or emptied by the next
            // round.
            const Rodada ra = a.resultado(), rb = b.resultado();
            ASSERT_TRUE(ra.erro.isEmpty()) << ra.erro.toStdString();
            ASSERT_TRUE(rb.erro.isEmpty()) << rb.erro.toStdString();
            // Counts sends over both workstations together, so a note sent once by each shows as
            // 2.
            QMap<int, int> vezes;
            for (const Rodada *r : {&ra, &rb}) {
                QSet<int> enviadas;
                for (const auto &[rps, nota] : r->enviadas) {
                    ++vezes[nota];
                    enviadas << nota;
                    SqlQuery q(db);
                    // Gives for example "ENVIADA/13". A note without an RPS makes the whole
                    // expression null, so it fails the comparison as well.
                    q.setSql(QStringLiteral("select NF_SITUACAO || '/' || NF_RPS from NFSE where NF_CODIGO = :C"));
                    q.setParam(QStringLiteral("C"), nota);
                    q.open();
                    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ENVIADA/%1").arg(rps)) << "note " << nota;
                }
                // What it listed and did not send, it named; nothing it sent.
                QSet<int> deixadas(r->listadas.cbegin(), r->listadas.cend());
                // If it listed 1 to 12 and sent 1 to 5, it must have named exactly 6 to 12. Being
                // sets, they ignore a note named twice.
                deixadas -= enviadas;
                EXPECT_EQ(deixadas, QSet<int>(r->tomadas.cbegin(), r->tomadas.cend()));
            }
            for (int nota = 1; nota <= Notas; ++nota)
                EXPECT_EQ(vezes.value(nota), 1) << "note " << nota;
            // EXPECT doesn't stop the test, so this ends it at the first bad round instead of
            // piling up later ones.
            if (::testing::Test::HasFailure())
                break;
        }
    }
    Conexao::Fechar(QStringLiteral("estacoes_nfse"));
}

// One workstation, started by the test above as a process of its own: it
// sends the agency's pending notes each time it is told to, and says what
// it listed, sent and left.
TEST(EstacaoNFSe, DISABLED_Estacao)
{
    const QStringList partes = qEnvironmentVariable(VariavelEstacao).split(u'|');
    // Fails at once when the test is run by hand without the variable, since an empty text splits
    // into a single part.
    ASSERT_EQ(partes.size(), 4);
    InstalacaoTeste inst(InstalacaoTeste::Opcoes{false, false});
    const CertificadosTeste &c = CertificadosTeste::Da();
    QString nada;
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("NFSE"), QStringLiteral("ArquivoCA"), c.caArquivo, nada);
    ServidorNfseTeste municipio;
    int protocolo = 0;
    // The server's original handler is copied into the capture before being replaced, so the new
    // one can call it without calling itself.
    municipio.http().atender = [&, atender = municipio.http().atender](const ServidorHttpTeste::Requisicao &r) {
        ServidorNfseTeste::Cenario cenario;
        const bool rps = r.corpo.contains("ConsultarNfsePorRps");
        if (rps) {
            // Answering that the RPS is unknown leaves notes 1 and 2 to be sent again, as the
            // parent expects of every note.
            cenario.tipo = ServidorNfseTeste::Tipo::Recusado;
            cenario.codigo = QStringLiteral("E4");
            cenario.mensagem = QStringLiteral("RPS não encontrado");
        } else {
            // The workstation's name in front, as in "A1" and "B1", keeps the two municipalities
            // from giving out the same protocol.
            cenario.protocolo = QStringLiteral("%1%2").arg(partes[3]).arg(++protocolo);
        }
        municipio.roteiro(cenario);
        ServidorHttpTeste::Resposta resposta = atender(r);
        // The delay lengthens the time between listing the notes and numbering them, which is when
        // the other workstation can take them.
        if (rps)
            resposta.atrasoMs = 80;
        return resposta;
    };
    const ConfiguracaoNFSe cfg(1, {{"NC_CIDADE", "Americana/3501608/SP"},
                                   {"NC_PROVEDOR", "ABRASF"},
                                   {"NC_ENDERECOHOMOLOGACAO", QString::fromUtf8(municipio.endereco())},
                                   {"NC_CNPJ", "11222333000181"},
                                   {"NC_INSCRMUNICIPAL", "98765"},
                                   {"NC_CERTIFICADOCAMINHO", c.cliente},
                                   {"NC_CERTIFICADOSENHA", Segredos::Cifrar(c.senha)},
                                   {"NC_WEBSERVICEAMBIENTE", "H"},
                                   {"NC_PASTAARQUIVOS", inst.caminho(QStringLiteral("xml"))},
                                   {"NC_QUANTRPS_LOTE", 50}});
    const CarregamentoProvedor carregado = CarregarProvedorNFSe(cfg, Relogio::Agora().toUTC());
    ASSERT_TRUE(carregado.provedor) << carregado.mensagem.toStdString();
    ProvedorNFSe &provedor = *carregado.provedor;
    DadosConexao dados;
    dados.servidor = QStringLiteral("127.0.0.1");
    dados.porta = partes[0];
    dados.banco = partes[1];
    dados.senha = partes[2];
    const QSqlDatabase db = Conexao::Abrir(QStringLiteral("estacao"), dados);
    Dizer(QStringLiteral("PRONTA"));
    // Also ends when standard input closes, so the child doesn't outlive a parent that died.
    for (std::string linha; std::getline(std::cin, linha) && linha.rfind("VAI ", 0) == 0;) {
        QThread::msleep(std::stoul(linha.substr(4)));
        // As "Enviar Todos" does: the list, the RPS check, the notes that can go, the batch.
        SqlQuery lista(db);
        lista.setSql(QStringLiteral("select NF_CODIGO from NFSE where NF_AGENCIA = 1 and ") + QLatin1String(CondicaoPendenteNFSe)
                     + QStringLiteral(" order by NF_CODIGO"));
        QList<int> codigos;
        QStringList listadas;
        for (lista.open(); !lista.eof(); lista.next()) {
            codigos << lista.value(0).toInt();
            listadas << QString::number(codigos.last());
        }
        lista.close();
        // Said before the steps below narrow the list, because the parent accounts for every note
        // listed, sent or not.
        Dizer(QStringLiteral("LISTA ") + listadas.join(u' '));
        // The municipality's calls pile up over the rounds; this marks where the current one
        // begins.
        const qsizetype antes = municipio.chamadas().size();
        QStringList arquivos, recusas;
        QList<int> tomadas;
        QString erro;
        if (!ConferirNotasComErro(db, provedor, codigos, arquivos, &erro, &tomadas))
            Dizer(QStringLiteral("ERRO ") + erro);
        codigos = SeparaNotasProntas(db, cfg, provedor, codigos, recusas);
        // All the notes of a round are meant to be ready, so any refusal counts as an error.
        if (!recusas.isEmpty())
            Dizer(QStringLiteral("ERRO ") + recusas.join(u' '));
        if (!codigos.isEmpty()) {
            // No batch and no error text isn't a failure: the notes may have gone to the other
            // workstation, and tomadas then names them. The same list gathers those left at the
            // check, the numbering and the sending.
            if (const std::optional<LoteNFSe> lote = NumerarLoteNFSe(db, cfg, provedor, codigos, &erro, &tomadas))
                tomadas << EnviarLoteNFSe(db, provedor, *lote, false).tomadas;
            else if (!erro.isEmpty())
                Dizer(QStringLiteral("ERRO ") + erro);
        }
        // What was sent is read from the requests the municipality received, not from what the
        // sending code says it did, so a repeated batch would show up in the parent's count.
        for (qsizetype i = antes; i < municipio.chamadas().size(); ++i)
            if (municipio.chamadas()[i].operacao == "RecepcionarLoteRps")
                for (const auto &[rps, nota] : RpsDoLote(municipio.chamadas()[i].dados))
                    Dizer(QStringLiteral("ENVIO %1 %2").arg(rps).arg(nota));
        for (int codigo : std::as_const(tomadas))
            Dizer(QStringLiteral("TOMADA %1").arg(codigo));
        Dizer(QStringLiteral("FIM"));
    }
    Conexao::Fechar(QStringLiteral("estacao"));
}
