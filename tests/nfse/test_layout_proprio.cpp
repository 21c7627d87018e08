// The own-layout municipality: its invoice, cancellation and query files, the
// answers it gives, and "Enviar Única" uploading the note as a form to the
// local server's own-layout route and recording what came back.
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "ServidorNfseTeste.h"

#include "common/data/UDMSearch.h"
#include "common/library/ArquivosIni.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/EnvioNFSe.h"
#include "nfse/OperacoesNFSe.h"
#include "nfse/UCadNFSECancelamento.h"
#include "nfse/UCad_NFSESelecionaAgencia.h"
#include "nfse/UCad_NFSE.h"
#include "nfse/provedor/LayoutProprioIPM.h"
#include "platform/data/SqlQuery.h"

#include <QDir>
#include <QListWidget>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace layout_proprio_nfse {

// Settings built in memory, so the file tests need no database. The middle part of the city,
// 0008233, appears whole in the items, but as 8233 in the provider's data.
const ConfiguracaoNFSe Cfg(1, {{"NC_CIDADE", "Blumenau/0008233/SC"}, {"NC_CNPJ", "11222333000181"}});

// A note whose values each reach a special case. The CPF is only blanks, so the CNPJ counts; the
// e-mail has no "@" and is left out; the postal code has seven digits and becomes zeros; the
// municipality code has blanks around it; and the name holds markup characters and a euro sign.
QVariantMap Nota()
{
    return {{"NF_VALORTOTALSERVICOS", "1234.5"}, {"NF_VALORDEDUCOES", "10"}, {"NF_VALORIR", "0"}, {"NF_VALORINSS", "1.5"},
            {"NF_VALORCSLL", "0"}, {"NF_VALORPIS", "2"}, {"NF_VALORCOFINS", "3"}, {"NF_OBSERVACOES", "Obs 'a'"},
            {"NF_TOMADORCPF", "   "}, {"NF_TOMADORCNPJ", "11444777000161"}, {"NF_TOMADORRAZAOSOCIAL", QStringLiteral("Silva & Filhos <Ltda> São €")},
            {"NF_TOMADORENDERECO", "Rua A"}, {"NF_TOMADORNUMERO", "10"}, {"NF_TOMADOREMAIL", "semarroba"}, {"NF_TOMADORCOMPLEMENTO", "Sala 2"},
            {"NF_TOMADORBAIRRO", "Centro"}, {"NF_TOMADORCODIGOMUNICIPIO", " 8233 "}, {"NF_TOMADORCEP", "8900000"},
            {"NF_ITEMLISTASERVICO", "17.12"}, {"NF_DISCRIMINACAO", "Taxa de administração"}, {"NF_ALIQUOTA", "2"},
            {"NF_RETORNO_NUMERONFSE", "456"}, {"NF_RETORNO_CODIGOVERIFICACAO", "AB12CD"}};
}

// Fixture with one own-layout agency and five waiting notes. The upload address points to the
// local server, so the window's real sending code runs against scripted answers.
class LayoutProprioTeste : public ::testing::Test
{
protected:
    LayoutProprioTeste()
    {
        QString nada;
        // The server is a member, so it already exists when this body asks for its address.
        // Writing it to the ini file redirects the uploads before any window opens.
        LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("NFSE"), QStringLiteral("EnderecoIPM"),
                            QString::fromUtf8(servidor.enderecoProprio()), nada);
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (1, 'Centro', 'CE')",
                 "insert into NFSESERVICO (NS_CODIGO, NS_DESCRICAO) values (5, 'Administração')",
             })
            m.executar(QString::fromUtf8(sql));
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("insert into NFSECONFIGURACAO (NC_AGENCIA, NC_CIDADE, NC_CNPJ, NC_WEBSERVICEUSUARIO, NC_WEBSERVICESENHA, "
                                "NC_PASTAARQUIVOS) values (1, 'Blumenau/0008233/SC', '11222333000181', 'imob', 'segredo-ipm', :PASTA)"));
        // The agency's folder lies inside the test installation, and a test later reads the
        // uploaded file back from there.
        q.setParam(QStringLiteral("PASTA"), m.inst.caminho(QStringLiteral("ipm")));
        q.execSql();
        // The notes start alike, waiting and with NF_RPS 9. A 9 found later means that the answer
        // did not touch the field; another value means that it was overwritten.
        for (int codigo : {1, 2, 3, 4, 5}) {
            m.executar(QStringLiteral("insert into NFSE (NF_CODIGO, NF_AGENCIA, NF_SITUACAO, NF_DATA, NF_VALORTOTALSERVICOS, NF_ALIQUOTA, "
                                      "NF_ITEMLISTASERVICO, NF_DISCRIMINACAO, NF_TOMADORCPF, NF_TOMADORRAZAOSOCIAL, NF_RPS) values "
                                      "(%1, 1, 'AGUARDANDO', CURRENT_DATE, 100, 2, '17.12', 'Taxa', '12345678909', 'Tomador %1', 9)")
                           .arg(codigo));
            m.executar(QStringLiteral("insert into NFSE_ITEM (NFI_NFSECODIGO, NFI_ITEM, NFI_SERVICO, NFI_QUANTIDADE, NFI_VALORUNITARIO, "
                                      "NFI_VALORTOTAL) values (%1, 1, 5, 1, 100, 100)")
                           .arg(codigo));
        }
        InstalarOperacoesProvedorNFSe();
        // Unless a test queues other answers, dialogs are accepted, so none of them blocks a run.
        dialogos.aceitarTodos();
    }
    ~LayoutProprioTeste() override { OperacoesRegistroNFSe() = {}; }

    // Returns what sending can change as one text: status, RPS, number, time, verification code,
    // link and file. An untouched note reads "AGUARDANDO|9|-|-|-|-|-".
    QString nota(int codigo) const
    {
        // Joining with a null gives null in SQL, so each field that may be empty is replaced by
        // "-" first; otherwise one missing value would blank the whole text.
        return m.ler(QStringLiteral("select NF_SITUACAO || '|' || coalesce(NF_RPS, '-') || '|' || coalesce(NF_RETORNO_NUMERONFSE, '-') || '|' "
                                    "|| coalesce(NF_RETORNO_DHRECEBIMENTO, '-') || '|' || coalesce(NF_RETORNO_CODIGOVERIFICACAO, '-') || '|' "
                                    "|| coalesce(NF_LINKNFSE, '-') || '|' || coalesce(NF_XML, '-') from NFSE where NF_CODIGO = %1")
                         .arg(codigo))
            .toString();
    }

    GravadorDialogos dialogos;
    DataModuloTeste m;
    // Built from m.dm, so it must stay declared after `m`.
    TDMSearch busca{m.dm};
    ServidorNfseTeste servidor;
};

} // namespace layout_proprio_nfse
using namespace layout_proprio_nfse;

// Compares the generated files with full expected texts, because the order of the elements, the
// line ends and the encoding are all part of the format.
TEST(LayoutProprioArquivos, NotaCancelamentoEConsulta)
{
    const QList<QVariantMap> itens{{{"NFI_QUANTIDADE", "1"}, {"NFI_VALORUNITARIO", "1000"}},
                                   {{"NFI_QUANTIDADE", "2"}, {"NFI_VALORUNITARIO", "100.25"}},
                                   {{"NFI_QUANTIDADE", "3"}, {"NFI_VALORUNITARIO", "11.33"}}};
    const QByteArray xml = XmlNotaIPM(Nota(), itens, Cfg, false);
    const QList<QByteArray> linhas = xml.split('\n');
    EXPECT_TRUE(xml.endsWith("</nfse>\r\n"));
    // The file ends in LF, so split() leaves an empty last piece. The loop stops before it, as
    // that piece has no CR.
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i)
        ASSERT_TRUE(linhas.at(i).endsWith('\r')) << "line " << i << " ends in CR LF";
    // The bytes are Latin-1, so they are decoded as such. The CRs, already checked above, are
    // taken out to keep the expected texts readable.
    const QString texto = QString::fromLatin1(xml).remove(u'\r');
    // Amounts change from point to comma with two decimals: 1234.5 becomes 1.234,50. The customer
    // is "J" since the CPF is blank, 8900000 becomes 00000000, " 8233 " loses its blanks, and no
    // <email> element is written for an address without "@".
    const QString cabeca = QStringLiteral(
        "<?xml version='1.0' encoding='iso-8859-1'?>\n<nfse>\n<nf>\n<valor_total>1.234,50</valor_total>\n<valor_desconto>10,00</valor_desconto>\n"
        "<valor_ir>0,00</valor_ir>\n<valor_inss>1,50</valor_inss>\n<valor_contribuicao_social>0,00</valor_contribuicao_social>\n"
        "<valor_rps>0,00</valor_rps>\n<valor_pis>2,00</valor_pis>\n<valor_cofins>3,00</valor_cofins>\n<observacao>Obs 'a'</observacao>\n"
        "<prestador>\n<cpfcnpj>11222333000181</cpfcnpj>\n<cidade>8233</cidade>\n</prestador>\n<tomador>\n<tipo>J</tipo>\n"
        "<cpfcnpj>11444777000161</cpfcnpj>\n<ie></ie>\n<nome_razao_social>Silva &amp; Filhos &lt;Ltda&gt; São &#8364;</nome_razao_social>\n"
        "<sobrenome_nome_fantasia></sobrenome_nome_fantasia>\n<logradouro>Rua A 10</logradouro>\n<complemento>Sala 2</complemento>\n"
        "<ponto_referencia></ponto_referencia>\n<bairro>Centro</bairro>\n<cidade>8233</cidade>\n<cep>00000000</cep>\n"
        "<ddd_fone_comercial></ddd_fone_comercial>\n<fone_comercial></fone_comercial>\n<ddd_fone_residencial></ddd_fone_residencial>\n"
        "<fone_residencial></fone_residencial>\n<ddd_fax></ddd_fax>\n<fone_fax></fone_fax>\n</tomador>\n<itens>\n");
    EXPECT_TRUE(texto.startsWith(cabeca)) << texto.toStdString();
    // Only the quantity and the unit price differ from item to item; the rest comes from the note
    // and the settings, such as 17.12 written as 1712 and a rate of 2 as 2,00.
    const auto lista = [](const char *quantidade, const char *unitario) {
        return QStringLiteral("<lista>\n<codigo_local_prestacao_servico>0008233</codigo_local_prestacao_servico>\n"
                              "<codigo_item_lista_servico>1712</codigo_item_lista_servico>\n<descritivo>Taxa de administração</descritivo>\n"
                              "<aliquota_item_lista_servico>2,00</aliquota_item_lista_servico>\n<situacao_tributaria>00</situacao_tributaria>\n"
                              "<valor_tributavel>1.234,50</valor_tributavel>\n<valor_deducao>0,00</valor_deducao>\n<valor_issrf>0,00</valor_issrf>\n"
                              "<tributa_municipio_prestador>S</tributa_municipio_prestador>\n<unidade_codigo>1</unidade_codigo>\n"
                              "<unidade_quantidade>%1</unidade_quantidade>\n<unidade_valor_unitario>%2</unidade_valor_unitario>\n</lista>\n")
            .arg(QLatin1String(quantidade), QLatin1String(unitario));
    };
    // The items must follow in list order and close the file. With the header checked above, this
    // covers both ends of the text.
    EXPECT_TRUE(texto.endsWith(lista("1,00", "1.000,00") + lista("2,00", "100,25") + lista("3,00", "11,33") + QStringLiteral("</itens>\n</nf>\n</nfse>\n")))
        << texto.toStdString();
    // In ISO-8859-1 the letter ã is the single byte E3, while UTF-8 would take two. The escape
    // ends before the "o", which is not a hexadecimal digit.
    EXPECT_TRUE(xml.contains("S\xe3o")) << "ISO-8859-1 as declared";

    // A person: "F" with the CPF; an e-mail with "@" is written.
    QVariantMap pessoa = Nota();
    // insert() replaces the value under an existing key, so the rest of the note stays as it was,
    // CNPJ included; the filled CPF still decides the type.
    pessoa.insert(QStringLiteral("NF_TOMADORCPF"), QStringLiteral("12345678909"));
    pessoa.insert(QStringLiteral("NF_TOMADOREMAIL"), QStringLiteral("a@b.com"));
    const QString fisica = QString::fromLatin1(XmlNotaIPM(pessoa, {}, Cfg, false));
    EXPECT_TRUE(fisica.contains(QStringLiteral("<tipo>F</tipo>\r\n<cpfcnpj>12345678909</cpfcnpj>")));
    EXPECT_TRUE(fisica.contains(QStringLiteral("<email>a@b.com</email>")));

    // The last argument turns the same note into a cancellation: its number and "C" go in front of
    // the amounts.
    const QString cancelamento = QString::fromLatin1(XmlNotaIPM(Nota(), itens, Cfg, true)).remove(u'\r');
    EXPECT_TRUE(cancelamento.startsWith(QStringLiteral("<?xml version='1.0' encoding='iso-8859-1'?>\n<nfse>\n<nf>\n<numero>456</numero>\n"
                                                       "<situacao>C</situacao>\n<valor_total>")));
    // The query relies on the verification code alone; number, series and registration are written
    // as empty elements.
    EXPECT_EQ(QString::fromLatin1(XmlConsultaIPM(Nota())).remove(u'\r'),
              QStringLiteral("<?xml version='1.0' encoding='iso-8859-1'?>\n<nfse>\n<pesquisa>\n<codigo_autenticidade>AB12CD</codigo_autenticidade>\n"
                             "<numero></numero>\n<serie></serie>\n<cadastro></cadastro>\n</pesquisa>\n</nfse>\n"));
    // The name is prefix, then day, month, year, hour, minute and second without separators:
    // 10/05/2024 14:30:05 gives 10052024143005.
    EXPECT_EQ(NomeArquivoIPM(QStringLiteral("1_"), QDateTime(QDate(2024, 5, 10), QTime(14, 30, 5))),
              QStringLiteral("velquoraIPM_1_10052024143005.xml"));
    // Hour, minute and second keep their leading zeros, so 9:03:00 becomes 090300 and the names
    // have a fixed width after the prefix.
    EXPECT_EQ(NomeArquivoIPM(QStringLiteral("CONSULTA_"), QDateTime(QDate(2024, 5, 10), QTime(9, 3, 0))),
              QStringLiteral("velquoraIPM_CONSULTA_10052024090300.xml"));
}

// Covers the three results that callers must tell apart: read and accepted, read but refused, and
// not readable at all.
TEST(LayoutProprioArquivos, Respostas)
{
    const RespostaIPM aceita = LerRespostaIPM(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><numero_nfse>77</numero_nfse>"
        "<data_nfse>10/05/2024 extra</data_nfse><hora_nfse>14:30:00</hora_nfse><arquivo_gerador_nfse>a.xml</arquivo_gerador_nfse>"
        "<cod_verificador_autenticidade>X1</cod_verificador_autenticidade><link_nfse>https://n/x?a=1&amp;b=2</link_nfse>"
        "<situacao_descricao_nfse>CANCELADA</situacao_descricao_nfse></retorno>");
    EXPECT_TRUE(aceita.legivel && aceita.aceita);
    // The date loses the words after it and the time is joined with no blank, giving
    // 10/05/202414:30:00. The &amp; in the link is decoded to a plain &.
    EXPECT_EQ(QStringList({aceita.numero, aceita.dataHora, aceita.arquivo, aceita.codigoVerificacao, aceita.link, aceita.situacao}).join(u'|'),
              QStringLiteral("77|10/05/202414:30:00|a.xml|X1|https://n/x?a=1&b=2|CANCELADA"));
    const RespostaIPM recusada = LerRespostaIPM("<retorno><codigo>00064 - Tomador</codigo></retorno>");
    EXPECT_TRUE(recusada.legivel);
    // The code decides acceptance: only the number in front differs in kind from the reply above,
    // and the reply is still well-formed and readable.
    EXPECT_FALSE(recusada.aceita);
    // <numero_nfse> is never closed, so the text is not well-formed. The success code in front of
    // it must not count.
    const RespostaIPM quebrada = LerRespostaIPM("<retorno><codigo>00001 - Sucesso</codigo><numero_nfse>1</retorno>");
    EXPECT_FALSE(quebrada.legivel) << "accepted or not, a reply that is no XML is not read";
}

// "Enviar Única" uploads the note as the form and records the municipality's
// answer; each kind of answer.
TEST_F(LayoutProprioTeste, EnviarUnicaPeloLayoutProprio)
{
    auto *t = new TFrm_Cad_NFSE(nullptr, m.dm, busca);
    // Deletes the window however the test ends, also when an ASSERT returns early, and before the
    // fixture's database goes away.
    const auto fechar = qScopeGuard([t] { delete t; });
    t->show();
    QApplication::processEvents();
    Cadeia &nf = t->dm().cds_NFSE;
    // Selects the note, clicks, and clears the recorder in between, so the dialog checks after
    // each step see that step alone.
    const auto clicar = [&](QPushButton *botao, int codigo) {
        ASSERT_TRUE(nf.locate(QStringLiteral("NF_CODIGO"), codigo));
        ASSERT_TRUE(botao->isEnabled()) << botao->objectName().toStdString();
        dialogos.limpar();
        QTest::mouseClick(botao, Qt::LeftButton);
        QApplication::processEvents();
    };
    const auto enviar = [&](int codigo) { clicar(t->BtnEnviarUnica, codigo); };

    // Sets how the server will answer the next upload, so it has to come before the click.
    servidor.roteiroProprio(ServidorNfseTeste::RespostaProprio::Emitida, QStringLiteral("123"));
    enviar(1);
    EXPECT_EQ(dialogos.textos(), QStringList{"Lote Único de NFS-e enviado com sucesso."});
    // The number 123 is an integer, so it also replaces the 9 in NF_RPS. Date and time are stored
    // joined, as the reply reader delivers them.
    EXPECT_EQ(nota(1), QStringLiteral("ENVIADA|123|123|10/05/202414:30:00|AB12CD|https://nfse.exemplo/nota?id=123&cidade=8233|nfse_123.xml"));
    ASSERT_EQ(servidor.enviosProprios().size(), 1);
    const ServidorNfseTeste::EnvioProprio e = servidor.enviosProprios().first();
    EXPECT_EQ(e.caminho, "/datacenter/include/nfw/importa_nfw/nfw_import_upload.php?eletron=1");
    EXPECT_EQ(e.accept, "text/html, */*");
    EXPECT_EQ(e.agente, "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_TRUE(e.tipoConteudo.startsWith("multipart/form-data; boundary="));
    EXPECT_EQ(e.partes.keys(), (QList<QByteArray>{"cidade", "f1", "login", "senha"}));
    // The form takes user and password from the agency's settings and the city code without its
    // leading zeros.
    EXPECT_EQ(e.partes.value("login") + '|' + e.partes.value("senha") + '|' + e.partes.value("cidade"), "imob|segredo-ipm|8233");
    EXPECT_EQ(e.tipoArquivo, "plain/text");
    EXPECT_TRUE(e.nomeArquivo.startsWith("velquoraIPM_1_")) << e.nomeArquivo.toStdString();
    // The uploaded file is also kept in the agency's folder under the same name, and its bytes
    // must equal the form part "f1".
    QFile arquivo(m.inst.caminho(QStringLiteral("ipm/")) + QString::fromUtf8(e.nomeArquivo));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << "the file stays in the agency's folder";
    EXPECT_EQ(arquivo.readAll(), e.partes.value("f1"));
    EXPECT_TRUE(e.partes.value("f1").contains("<nome_razao_social>Tomador 1</nome_razao_social>"));
    EXPECT_TRUE(QDir(m.inst.caminho(QStringLiteral("ipm"))).entryList(QDir::Files).filter(QStringLiteral("velquoraIPM_")).size() == 1);
    EXPECT_TRUE(t->MemoRetornoWS->toPlainText().contains(QStringLiteral("00001 - Sucesso")));

    // Exactly "Cancelada" cancels; a number that is no integer leaves NF_RPS.
    servidor.roteiroProprio(ServidorNfseTeste::RespostaProprio::Cancelada, QStringLiteral("A-77"));
    enviar(2);
    // Only status, RPS and number are compared: the 9 stayed because "A-77" is not an integer,
    // while the number field took the text as it came.
    EXPECT_EQ(nota(2).section(u'|', 0, 2), QStringLiteral("CANCELADA|9|A-77"));

    // Refused: the error, the run's failure message, nothing recorded.
    servidor.roteiroProprio(ServidorNfseTeste::RespostaProprio::Recusada);
    enviar(3);
    // Two dialogs in this order: the refusal of this note, then the closing message of the run.
    EXPECT_EQ(dialogos.textos(), (QStringList{"Erro ao enviar lote!\rConsulte o retorno do servidor da prefeitura.",
                                              "Houveram problemas no envio do(s) Lote(s) de NFS-e. Realize os ajustes necessários e envie novamente."}));
    EXPECT_EQ(nota(3), QStringLiteral("AGUARDANDO|9|-|-|-|-|-"));

    // Not XML: the note may exist there, so nothing is recorded and the user is told.
    servidor.roteiroProprio(ServidorNfseTeste::RespostaProprio::NaoXml);
    enviar(4);
    // first() on an empty list is not allowed, so this has to stop the test before the next line.
    ASSERT_FALSE(dialogos.textos().isEmpty());
    EXPECT_TRUE(dialogos.textos().first().contains(QStringLiteral("não pôde ser lida"))) << dialogos.textos().first().toStdString();
    EXPECT_EQ(nota(4), QStringLiteral("AGUARDANDO|9|-|-|-|-|-"));

    // The query asks by the verification code and records the answer.
    servidor.roteiroProprio(ServidorNfseTeste::RespostaProprio::Emitida, QStringLiteral("123"));
    clicar(t->BtnConsultarNFSe, 1);
    EXPECT_EQ(dialogos.textos(), QStringList{"Consulta enviada com sucesso."});
    EXPECT_TRUE(servidor.enviosProprios().last().nomeArquivo.startsWith("velquoraIPM_CONSULTA_"));
    // The code AB12CD was recorded by the first sending of note 1, so the query depends on that
    // earlier step.
    EXPECT_TRUE(servidor.enviosProprios().last().partes.value("f1").contains("<codigo_autenticidade>AB12CD</codigo_autenticidade>"));

    // The cancellation sends the note with its number and "C".
    servidor.roteiroProprio(ServidorNfseTeste::RespostaProprio::Cancelada, QStringLiteral("123"));
    clicar(t->BtnCancelarNFSe, 1);
    EXPECT_EQ(dialogos.textos(), QStringList{"Lote Único de NFS-e enviado com sucesso."});
    // Checked on the raw bytes, hence the CR LF. The number is the one recorded when note 1 was
    // sent.
    EXPECT_TRUE(servidor.enviosProprios().last().partes.value("f1").contains("<nf>\r\n<numero>123</numero>\r\n<situacao>C</situacao>\r\n"));
    EXPECT_EQ(nota(1).section(u'|', 0, 0), QStringLiteral("CANCELADA"));

    // "Cancelar Selecionadas...": the sent own-layout notes through the same cancellation.
    m.executar(QStringLiteral("update NFSE set NF_SITUACAO = 'ENVIADA', NF_RETORNO_NUMERONFSE = '321' where NF_CODIGO = 5"));
    // The note was changed directly in the database, so the window must search again to list it as
    // sent.
    t->BtnExecutaPesquisa->click();
    QApplication::processEvents();
    servidor.roteiroProprio(ServidorNfseTeste::RespostaProprio::Cancelada, QStringLiteral("321"));
    // Confirms the window that asks for the reason. It must be armed before the trigger, which
    // does not return while that window is open.
    EsperaModal<TFrm_CadNFSECancelamento> motivo([](TFrm_CadNFSECancelamento &d) { QTest::mouseClick(d.BtnConfirmar, Qt::LeftButton); });
    dialogos.limpar();
    dialogos.responder(Dialogos::Sim);
    t->activateWindow();
    t->MenuCancelarSelecionadas->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(motivo.executou());
    EXPECT_TRUE(servidor.enviosProprios().last().partes.value("f1").contains("<numero>321</numero>"));
    EXPECT_EQ(nota(5).section(u'|', 0, 0), QStringLiteral("CANCELADA"));

    // The password travels over https or to this machine only; it is never shown.
    QString nada;
    // A plain http address that is not this machine. The ending .invalid is reserved and never
    // resolves, so the test cannot reach a real host.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("NFSE"), QStringLiteral("EnderecoIPM"), QStringLiteral("http://nfse.exemplo.invalid"),
                        nada);
    // Remembers the number of uploads, so that an unchanged count shows that nothing was sent.
    const int envios = int(servidor.enviosProprios().size());
    // Note 3 can be used again because its refusal left it waiting.
    enviar(3);
    EXPECT_EQ(servidor.enviosProprios().size(), envios);
    ASSERT_FALSE(dialogos.textos().isEmpty());
    EXPECT_TRUE(dialogos.textos().first().contains(QStringLiteral("precisa ser https"))) << dialogos.textos().first().toStdString();
    // The password from the fixture's settings must not turn up in any message of this attempt.
    for (const QString &texto : dialogos.textos())
        EXPECT_FALSE(texto.contains(QStringLiteral("segredo-ipm")));
    EXPECT_EQ(nota(3).section(u'|', 0, 0), QStringLiteral("AGUARDANDO"));
}

// "Enviar Todos": every waiting note of the agency, one file and upload each,
// numbered by the run in the files' names.
TEST_F(LayoutProprioTeste, EnviarTodosPeloLayoutProprio)
{
    auto *t = new TFrm_Cad_NFSE(nullptr, m.dm, busca);
    const auto fechar = qScopeGuard([t] { delete t; });
    t->show();
    QApplication::processEvents();
    // Queues five answers, numbered 201 to 205. The server gives them out in order of arrival, one
    // per upload.
    for (int i = 1; i <= 5; ++i)
        servidor.roteiroProprio(ServidorNfseTeste::RespostaProprio::Emitida, QString::number(200 + i));
    EsperaModal<TFrm_Cad_NFSESelecionaAgencia> escolha([](TFrm_Cad_NFSESelecionaAgencia &d) {
        // Row 0 is the only agency the fixture creates.
        d.LBAgencias->setCurrentRow(0);
        QTest::mouseClick(d.BtnConfirmar, Qt::LeftButton);
    });
    dialogos.responder(Dialogos::Sim);  // the agency dialog's own confirmation
    dialogos.responder(Dialogos::Sim);  // send everything
    dialogos.responder(Dialogos::Nao);  // refresh now?
    QTest::mouseClick(t->BtnEnviarTodos, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(escolha.executou());
    ASSERT_FALSE(dialogos.textos().isEmpty());
    EXPECT_TRUE(dialogos.textos().last().startsWith(QStringLiteral("Lote(s) de NFS-e enviado(s) com sucesso."))) << dialogos.textos().join(u'|').toStdString();
    QStringList nomes;
    // Fourteen characters cover "velquoraIPM_1_" and cut off the time stamp, which changes from
    // run to run.
    for (const ServidorNfseTeste::EnvioProprio &e : servidor.enviosProprios())
        nomes << QString::fromUtf8(e.nomeArquivo.left(14));
    // The digit is the position in the run. Here it equals the note's code, because the five notes
    // go out in code order.
    EXPECT_EQ(nomes, (QStringList{"velquoraIPM_1_", "velquoraIPM_2_", "velquoraIPM_3_", "velquoraIPM_4_", "velquoraIPM_5_"}));
    // Note 1 took answer 201 and note 5 took 205, so each answer was recorded on the note whose
    // upload it belongs to.
    EXPECT_EQ(m.ler(QStringLiteral("select list(NF_SITUACAO || ':' || NF_RETORNO_NUMERONFSE, ' ') from (select * from NFSE order by NF_CODIGO)")).toString(),
              QStringLiteral("ENVIADA:201 ENVIADA:202 ENVIADA:203 ENVIADA:204 ENVIADA:205"));
}
