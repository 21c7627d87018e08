// 1 000 NFS-e records numbered into 20 signed batches of 50 as the sending
// does before it transmits (each note read, mapped onto its RPS, the batch
// written and signed with the agency's certificate, counters and numbers
// stored in one transaction per batch), against xmlsec signing the same
// 1 000 RPS and their 20 batches in a plain loop over the batches' XML built
// beforehand ("nfse/bare", target at most 1.5×).
#include "CertificadosTeste.h"
#include "DataModuloTeste.h"
#include "../ExecutarBenchmarks.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/EnvioNFSe.h"
#include "nfse/provedor/AssinaturaXml.h"
#include "nfse/provedor/CertificadoA1.h"
#include "nfse/provedor/RpsAbrasf.h"
#include "platform/data/SqlQuery.h"

#include <QDateTime>
#include <QFile>

namespace benchrespostanfse {
// The module the "Comunicação" pages' registry is built on (bench_respostanfse.cpp).
extern DataModuloTeste *moduloComunicacao;
} // namespace benchrespostanfse

namespace benchlotesnfse {

// preparar writes the city table, the agency's configuration and the notes, loads provider and
// certificate, and builds each batch's XML unsigned. One benchmark signs those prepared texts; the
// other calls the numbering with the codes of the same notes, so its extra time is the database
// and mapping work around the signing. The state lives in namespace variables that preparar has to
// fill before either runs. main also sets the module for other NFS-e benchmarks and lists their
// pairs.
constexpr int Notas = 1000;
// Notas has to be a multiple of this, as Notas / PorLote drops a remainder: 1000 / 50 gives 20
// batches. The configuration row below repeats the 50 as a literal, so both must change together.
constexpr int PorLote = 50;

// Visible outside this file: bench_recibosnfse.cpp declares it extern and works on the same
// module.
DataModuloTeste *modulo = nullptr;
std::optional<ConfiguracaoNFSe> configuracao;
std::unique_ptr<ProvedorNFSe> provedor;
// The batches' XML before signing, and the certificate that signs them.
QList<QByteArray> lotesSemAssinatura;
std::optional<CertificadoA1> certificado;

void preparar(DataModuloTeste &m)
{
    const CertificadosTeste &c = CertificadosTeste::Da();
    QFile f(m.inst.caminho(QStringLiteral("MunicipiosNFSe.tsv")));
    f.open(QIODevice::WriteOnly);
    // Nothing is sent: the address is never reached.
    f.write("Americana/3501608/SP\tABRASF\t\thttps://127.0.0.1:9/nfse\t\n");
    // Closed before the provider is loaded, so that the buffered line is on disk by then. Its
    // first field is the same text as NC_CIDADE in the configuration row.
    f.close();
    m.executar(QStringLiteral("insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (1, 'Centro', 'CE')"));
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("insert into NFSECONFIGURACAO (NC_AGENCIA, NC_CIDADE, NC_CNPJ, NC_INSCRMUNICIPAL, NC_CERTIFICADOCAMINHO, "
                            "NC_CERTIFICADOSENHA, NC_WEBSERVICEAMBIENTE, NC_PASTAARQUIVOS, NC_QUANTRPS_LOTE, NC_PROXIMORPS, NC_PROXIMOLOTE) "
                            "values (1, 'Americana/3501608/SP', '11222333000181', '98765', :CERT, :SENHA, 'H', :PASTA, 50, 1, 1)"));
    q.setParam(QStringLiteral("CERT"), c.cliente);
    q.setParam(QStringLiteral("SENHA"), c.senha);
    q.setParam(QStringLiteral("PASTA"), m.inst.caminho(QStringLiteral("xml")));
    q.execSql();
    QSqlDatabase banco = m.db();
    banco.transaction();
    QSqlQuery nota(banco);
    nota.prepare(QStringLiteral("insert into NFSE (NF_CODIGO, NF_AGENCIA, NF_SITUACAO, NF_DATA, NF_VALORTOTALSERVICOS, NF_BASECALCULO, "
                                "NF_ALIQUOTA, NF_ITEMLISTASERVICO, NF_DISCRIMINACAO, NF_TOMADORCPF, NF_TOMADORRAZAOSOCIAL, "
                                "NF_TOMADORENDERECO, NF_TOMADORNUMERO, NF_TOMADORBAIRRO, NF_TOMADORCODIGOMUNICIPIO, NF_TOMADORUF, "
                                "NF_TOMADORCEP, NF_TOTALLIQUIDONFSE) values (?, 1, 'AGUARDANDO', CURRENT_DATE, 1350.75, 1350.75, 5, "
                                "'10.05', ?, '12345678909', ?, 'Rua das Flores', '10', 'Centro', '3501608', 'SP', '13465100', 1350.75)"));
    for (int i = 1; i <= Notas; ++i) {
        nota.addBindValue(i);
        nota.addBindValue(QStringLiteral("Corretagem na locação do imóvel da Rua das Flores, %1 - comissão de administração do mês").arg(i));
        nota.addBindValue(QStringLiteral("Tomador %1 D'Ávila & Filhos").arg(i));
        nota.exec();
    }
    banco.commit();

    configuracao = LerConfiguracaoNFSe(m.db(), 1);
    CarregamentoProvedor carregado = CarregarProvedorNFSe(*configuracao, QDateTime::currentDateTimeUtc());
    if (!carregado.provedor)
        throw std::runtime_error(carregado.mensagem.toStdString());
    provedor = std::move(carregado.provedor);
    certificado = LerCertificadoA1(c.cliente, c.senha, QDateTime::currentDateTimeUtc()).certificado;

    // The same batches as the numbering builds, unsigned.
    for (int l = 0; l < Notas / PorLote; ++l) {
        QList<RpsAbrasf> rps;
        for (int i = 1; i <= PorLote; ++i) {
            // Batch l covers the codes l * 50 + 1 to l * 50 + 50: the first takes 1 to 50, the
            // last 951 to 1000.
            const int codigo = l * PorLote + i;
            SqlQuery n(m.db());
            n.setSql(QStringLiteral("select * from NFSE where NF_CODIGO = :C"));
            n.setParam(QStringLiteral("C"), codigo);
            n.open();
            QVariantMap valores;
            // Keys are put in upper case, so a lookup does not depend on how the driver spells the
            // column names.
            for (const QString &campo : n.fieldNames())
                valores.insert(campo.toUpper(), n.value(campo));
            // The code doubles as the RPS number, which fits a configuration whose next RPS is 1;
            // the batch number l + 1 below likewise starts at 1.
            rps << MontarRps(valores, *configuracao, codigo, provedor->peculiaridades());
        }
        lotesSemAssinatura << XmlLoteRps(l + 1, rps, configuracao->texto(QStringLiteral("NC_CNPJ")),
                                         configuracao->texto(QStringLiteral("NC_INSCRMUNICIPAL")));
    }
}

void BareAssinatura(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QByteArray &xml : std::as_const(lotesSemAssinatura)) {
            // The prepared XML stays unsigned, because the signed text comes back in r, so each
            // iteration signs the same input.
            const ResultadoXml r = AssinarXml(xml, ElementosAssinadosLote(), *certificado, provedor->peculiaridades().algoritmo());
            if (!r.ok())
                state.SkipWithError(r.erro.toStdString().c_str());
            // Keeps the compiler from dropping a result nothing else reads.
            benchmark::DoNotOptimize(r.xml.data());
        }
    }
}

void LotesAssinados(benchmark::State &state)
{
    const QSqlDatabase db = modulo->db();
    for (auto _ : state) {
        for (int l = 0; l < Notas / PorLote; ++l) {
            QList<int> codigos;
            for (int i = 1; i <= PorLote; ++i)
                codigos << l * PorLote + i;
            QString erro;
            // One call per batch, with the codes the unsigned XML was built from; a failure ends
            // the benchmark with the text left in erro.
            if (!NumerarLoteNFSe(db, *configuracao, *provedor, codigos, &erro))
                state.SkipWithError(erro.toStdString().c_str());
        }
    }
}

BENCHMARK(BareAssinatura)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(LotesAssinados)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace benchlotesnfse

int main(int argc, char **argv)
{
    using namespace benchlotesnfse;
    // Each entry names the bare benchmark, the measured one, the limit of their ratio and a label.
    // BENCHMARK registers at program start, so benchmarks from other source files linked into this
    // program, such as BareNotasRecibos, are run and reported here as well.
    RelatorioRazao relatorio({{"BareAssinatura", "LotesAssinados", 1.5, "nfse"},
                              {"BareNotasRecibos", "NotasDosRecibos", 2.0, "nfse-recibos"},
                              {"BareResposta", "LeituraResposta", 3.0, "nfse-resposta"},
                              {"BareVista", "VistaResposta", 3.0, "nfse-resposta-vista"},
                              {"BarePrefixoRepetido", "LeituraPrefixoRepetido", 3.0, "nfse-prefixos-repetido"},
                              {"BarePrefixosDistintos", "LeituraPrefixosDistintos", 3.0, "nfse-prefixos-distintos"},
                              {"BareDezPorNivel", "LeituraDezPorNivel", 3.0, "nfse-prefixos-dez-por-nivel"},
                              {"BareVistaLarga", "VistaLargaIndentada", 3.0, "nfse-vista-larga"},
                              {"BareComunicacaoEmLinha", "ComunicacaoEmLinhaMostrada", 3.0, "nfse-comunicacao-em-linha"},
                              {"BareComunicacaoEscapada", "ComunicacaoEscapadaMostrada", 3.0, "nfse-comunicacao-escapada"}});
    return ExecutarBenchmarksComAplicacao(
        argc, argv,
        [] {
            auto m = std::make_shared<DataModuloTeste>();
            modulo = m.get();
            benchrespostanfse::moduloComunicacao = m.get();
            preparar(*m);
            // The void pointer still shares ownership, so the module that the raw pointers refer
            // to lives as long as the caller keeps it.
            return std::static_pointer_cast<void>(m);
        },
        &relatorio);
}
