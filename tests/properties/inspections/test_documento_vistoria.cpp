// The inspection's Word document: the template filled with the items and the
// property's, rental's and parties' data, stored under the property and the
// inspection's date and shown in the editor, from the "&Documento" buttons
// of the registry's "Vistoria" tab.
#include "../TelaImoveisTeste.h"
#include "GravadorDialogos.h"
#include "LeituraDocx.h"
#include "RelogioTeste.h"
#include "common/data/UDMReport.h"
#include "common/forms/UEditor.h"
#include "common/library/Utilitarios.h"
#include "documents/PreenchimentoDocumento.h"
#include "documents/docx/ConversaoLibreOffice.h"
#include "documents/docx/DocumentoDocx.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "properties/inspections/AbaVistoria.h"
#include "properties/inspections/DocumentoVistoria.h"
#include "properties/inspections/PaginaVistoria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace teste_documento_vistoria {

// The line expected above a signatory's name.
const QString Linha = QString(56, u'_');

// A paragraph whose text the word processor split into runs of three
// characters, so that no placeholder lies in one run.
QString Partido(const QString &texto)
{
    QString xml = QStringLiteral("<w:p>");
    // "#data#" becomes "#da" and "ta#", so filling must join runs to find it. The text is cut
    // first and escaped afterwards, so an entity such as "&amp;" is never split between runs.
    for (int i = 0; i < texto.size(); i += 3)
        xml += QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(texto.mid(i, 3).toHtmlEscaped());
    return xml + QStringLiteral("</w:p>");
}

// Writes a package with body paragraphs only; the other parts are left empty.
void GravarModelo(const QString &arquivo, const QStringList &paragrafos)
{
    QString corpo;
    for (const QString &p : paragrafos)
        corpo += Partido(p);
    leitura_docx::PacoteDocx{corpo, {}, {}, {}, {}}.Gravar(arquivo);
}

// Owner 1 married, tenant 2; guarantors: 10 married, 11 single, 12 a company
// with two representatives, 13 a company with neither representative nor
// responsible person, 14 and 15 single. Property 12 rented with 10 and 11
// (rental 7, after an older rental 3 of another tenant); 13 with 12; 14 with
// 10, 11, 14, 15; 15 with 13 then 14; 16 never rented.
class DocumentoVistoriaTeste : public TelaImoveisTeste
{
protected:
    // The base class runs these statements in order, before the properties and rentals below are
    // added. The settings start with "S", which keeps inspection documents without asking, and
    // with addresses left out of documents, which the inspection must not follow.
    DocumentoVistoriaTeste()
        : TelaImoveisTeste({
              "UPDATE CONFIGURACOES SET CF_NOMEIMOB = 'Imobiliária Teste', CF_CIDADEIMOB = 'Campinas', "
              "CF_SALVARVISTORIAS = 'S', CF_DOCUMENTOSSEMENDERECO = 'S'",
              "INSERT INTO CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) VALUES (1, 'Campinas', 'SP')",
              "INSERT INTO CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) VALUES (2, 'Valinhos', 'SP')",
              "INSERT INTO BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) VALUES (1, 'Cambuí', 1)",
              "INSERT INTO TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) VALUES (1, 'Apartamento padrão', 'AP')",
              "INSERT INTO INDICES (ID_CODIGO, ID_INDICE) VALUES (1, 'IGP-M')",
              "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_ESTADOCIVIL, CL_SEXO, "
              "CL_PROFISSAO, CL_CPF, CL_RG, CL_ENDERECORES, CL_BAIRRORES, CL_CIDADERES, CL_CEPRES, CL_EMAIL, CL_CONJUGE, "
              "CL_NACIONALIDADECONJ, CL_PROFISSAOCONJ, CL_CPFCONJ, CL_RGCONJ, CL_PROPIETARIO, CL_EXCLUIDO) VALUES "
              "(1, 'F', 'João da Silva', 'brasileiro', 'C', 'M', 'engenheiro', '12345678909', '111', 'Rua Um, 1', "
              "'Centro', 1, '13010000', 'joao@exemplo.com.br', 'Marta da Silva', 'brasileira', 'professora', "
              "'98765432100', '222', 'S', 'N')",
              "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_ESTADOCIVIL, CL_SEXO, "
              "CL_PROFISSAO, CL_CPF, CL_ENDERECORES, CL_CIDADERES, CL_EXCLUIDO) VALUES "
              "(2, 'F', 'MARIA DA SILVA SANTOS DE OLIVEIRA E SOUZA', 'brasileira', 'S', 'F', 'advogada', '11144477735', "
              "'Rua Dois, 2', 2, 'N')",
              "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_EXCLUIDO) VALUES (3, 'F', 'Inquilino Antigo', 'N')",
              "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_ESTADOCIVIL, CL_SEXO, "
              "CL_PROFISSAO, CL_CPF, CL_RG, CL_ENDERECORES, CL_CIDADERES, CL_CEPRES, CL_CONJUGE, CL_NACIONALIDADECONJ, "
              "CL_CPFCONJ, CL_EXCLUIDO) VALUES (10, 'F', 'Pedro Souza', 'brasileiro', 'C', 'M', 'comerciante', "
              "'39053344705', '778899', 'Rua Cinco, 5', 1, '13020000', 'Ana Souza', 'brasileira', '52998224725', 'N')",
              "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_ESTADOCIVIL, CL_SEXO, CL_EXCLUIDO) "
              "VALUES (11, 'F', 'Rui Lima', 'brasileiro', 'S', 'M', 'N')",
              "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_ENDERECOCOM, CL_CIDADECOM, CL_EXCLUIDO) "
              "VALUES (12, 'J', 'Ômega Garantias Ltda', '11222333000181', 'Av. Norte, 9', 1, 'N')",
              "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_NACIONALIDADE, CR_ESTADOCIVIL, CR_CPF, "
              "CR_ENDERECO) VALUES (1, 12, 'Carla Alves', 'brasileira', 'C', '12345678909', 'Rua Sete, 7')",
              "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_NACIONALIDADE) VALUES "
              "(2, 12, 'Davi Alves', 'brasileiro')",
              "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_EXCLUIDO) VALUES "
              "(13, 'J', 'Beta Ltda', '44555666000172', 'N')",
              "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_EXCLUIDO) VALUES (14, 'F', 'Caio Reis', 'N')",
              "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_EXCLUIDO) VALUES (15, 'F', 'Davi Reis', 'N')",
          })
    {
        // The five properties differ only in code and address. Property 12 has a long address so
        // that the document's name has something to cut; the others are simply "RUA 13" and so on.
        for (int codigo : {12, 13, 14, 15, 16})
            m.executar(QStringLiteral("INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_TIPO, "
                                      "IM_TIPOIMOVEL, IM_DESCRICAO, IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_STATUS, IM_ESTADO, "
                                      "IM_DATACADASTRO) VALUES (%1, '%2', 1, 1, 'AP', 1, 'Sala e dois quartos', 'N', 'S', "
                                      "'D', 'D', '2024-01-01')")
                           .arg(codigo)
                           .arg(codigo == 12 ? QStringLiteral("AV BRASIL 500 APTO 12 BLOCO B")
                                             : QStringLiteral("RUA %1").arg(codigo)));
        // Rentals share value, index and end date, so a test tells them apart by code, tenant and
        // guarantors. Guarantors are given in ascending code, so the order of insertion and the
        // order of codes agree.
        const auto locacao = [this](int codigo, int imovel, int locatario, std::initializer_list<int> fiadores) {
            m.executar(QStringLiteral("INSERT INTO LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, "
                                      "LO_INDICE, LO_DATAFIMCONTR) VALUES (%1, %2, %3, 'N', 1500, 1, '2026-01-31')")
                           .arg(codigo)
                           .arg(imovel)
                           .arg(locatario));
            for (int fiador : fiadores)
                m.executar(QStringLiteral("INSERT INTO FIADLOC (FL_LOCACAO, FL_FIADOR) VALUES (%1, %2)").arg(codigo).arg(fiador));
        };
        // The older rental of property 12 has another tenant and guarantor. Any of their data in a
        // document shows that the wrong rental was taken; the expected one is 7.
        locacao(3, 12, 3, {14});
        locacao(7, 12, 2, {10, 11});
        locacao(8, 13, 2, {12});
        locacao(9, 14, 2, {10, 11, 14, 15});
        locacao(10, 15, 2, {13, 14});
        // Closed and opened again so that the dataset holds the settings row as changed by the
        // SQL.
        m.dm.cds_configuracoes.close();
        m.dm.cds_configuracoes.open();
    }

    // This body runs before the members and the base class's database are destroyed, so the
    // store's connections are closed while the database is still there.
    ~DocumentoVistoriaTeste() override { armazem::FecharConexoes(); }

    // The store's functions take the database as server and path joined by a colon.
    QString banco() const { return m.dm.Servidor + u':' + m.dm.CaminhoDocumentos; }

    // The template's paragraphs filled with the property's data.
    QStringList preencher(int imovel, const QStringList &modelo)
    {
        const QString arquivo = pasta.filePath(QStringLiteral("modelo.docx"));
        GravarModelo(arquivo, modelo);
        // The parameter takes effect on opening, so the dataset is closed first; otherwise a
        // second call in the same test would keep the former property.
        rel.cds_imoveisVistoria.close();
        rel.cds_imoveisVistoria.setParam(QStringLiteral("PIM_CODIGO"), imovel);
        rel.cds_imoveisVistoria.open();
        docx::DocumentoDocx documento;
        documento.Abrir(arquivo);
        // Works without the registry window: the property comes from the open dataset, and the
        // options are read again from the database in each call.
        PreencherDadosVistoria(ContextoDocumento{documento, m.db(), LerOpcoesDocumento(m.db())}, rel.cds_imoveisVistoria);
        const QString saida = pasta.filePath(QStringLiteral("saida.docx"));
        // Saved and read back, so the tests compare what really lands in the file and not the
        // document in memory.
        documento.Salvar(saida);
        return leitura_docx::LerTextoDocx(saida).paragrafos;
    }

    // The kind's template stored as the settings screen stores it.
    void guardarModelo(int numero, const QStringList &paragrafos)
    {
        // The same number serves as code and number of the stored file: 1 is the entry template, 2
        // the exit one. Storing again under a number replaces the template, which the failure test
        // uses.
        const QString arquivo = pasta.filePath(QStringLiteral("modelo %1.docx").arg(numero));
        GravarModelo(arquivo, paragrafos);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(arquivo_Incluir(banco(), numero, numero, QStringLiteral("MODELO_VISTORIA"), arquivo));
    }

    // The document stored under the key: its name and paragraphs.
    std::pair<QString, QStringList> guardado(const char *tipo, int imovel, int numero)
    {
        // The folder vanishes on return, so name and paragraphs are read before that. The number
        // in the key is the inspection's date as day, month and year without a leading zero:
        // 2024-02-01 gives 1022024 and 2024-05-31 gives 31052024.
        QTemporaryDir destino;
        const QString arquivo = arquivo_Salvar(banco(), imovel, numero, QString::fromLatin1(tipo), destino.path());
        // Nothing stored under the key gives an empty name, which the failure tests check.
        if (arquivo.isEmpty())
            return {};
        return {QFileInfo(arquivo).fileName(), leitura_docx::LerTextoDocx(arquivo).paragrafos};
    }

    // An inspection is the set of rows sharing property and code; the date is repeated in each
    // row. `prefixo` goes before the column names and must belong to the table: VI for VISTORIA,
    // VS for VISTORIASAIDA.
    void vistoria(const char *tabela, const char *prefixo, int imovel, int codigo, const char *data,
                  std::initializer_list<std::pair<const char *, const char *>> itens)
    {
        int n = 0;
        // Items are numbered from 1 in the order given. The date brings its own quotes, so that a
        // null pointer can become a bare NULL. Texts go into the SQL as they are and must not
        // contain a quote.
        for (const auto &[peca, situacao] : itens)
            m.executar(QStringLiteral("INSERT INTO %1 (%2_IMOVEL, %2_CODIGO, %2_ITEM, %2_DATA, %2_DESCRITEM, %2_DESCRICAO) "
                                      "VALUES (%3, %4, %5, %6, '%7', '%8')")
                           .arg(QLatin1String(tabela), QLatin1String(prefixo))
                           .arg(imovel)
                           .arg(codigo)
                           .arg(++n)
                           .arg(data ? QStringLiteral("'%1'").arg(QLatin1String(data)) : QStringLiteral("NULL"),
                                QString::fromUtf8(peca), QString::fromUtf8(situacao)));
    }

    // What the editor was given.
    struct Mostrado
    {
        // Copied while the editor has the document, because the working file is gone once the run
        // ends.
        QString nome;
        QStringList paragrafos;
        bool perguntarGravar = false;
    };

    // "&Documento" of the kind's page on the property's inspection `codigo`;
    // the editor keeps the document unchanged unless `alterar` is given.
    std::optional<Mostrado> gerar(int imovel, const TipoVistoria &tipo, int codigo, const QString &alterar = {})
    {
        // Stays empty when the editor is never reached, which is how the tests see that a run was
        // stopped. A failed ASSERT inside the lambda leaves it empty too.
        std::optional<Mostrado> mostrado;
        usar([&](TFrm_Cad_Imoveis &t) {
            // The property is located in the list first, and only then is the inspections tab
            // opened, so that the tab shows that property's inspections.
            t.PageControl1->setCurrentWidget(t.TSConsulta);
            ASSERT_TRUE(t.DtSrc->dataSet()->locate(QStringLiteral("IM_CODIGO"), imovel));
            t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSVistoria")));
            // Exit inspections, letter "S", are on TabSheet3 and entry ones on TabSheet2.
            PaginaVistoria *p = tipo.letra == QLatin1String("S") ? t.AbaVistorias->TabSheet3 : t.AbaVistorias->TabSheet2;
            t.AbaVistorias->PageControlVistoria->setCurrentWidget(p);
            // The code's column has a different name in each table, so the kind supplies it.
            ASSERT_TRUE(p->DBGridVistorias->dataSource()->dataSet()->locate(tipo.coluna("CODIGO"), codigo));
            ASSERT_TRUE(p->BtnDocumento->isEnabled());
            ASSERT_NE(t.AbaVistorias->Documentos(), nullptr);
            // Stands in for running the editor and is called during the click below, so nothing
            // waits for a user. It must be set before the click, on the object the page really
            // uses.
            t.AbaVistorias->Documentos()->ExecutarEditor = [&](TfrmEditor &editor) {
                Mostrado visto{QFileInfo(editor.Arquivo).fileName(), leitura_docx::LerTextoDocx(editor.Arquivo).paragrafos,
                               editor.PerguntarGravar};
                // With the variable set, the document is also converted to PDF into that folder,
                // to be looked at by eye.
                if (const QString capturas = qEnvironmentVariable("VELQ_CAPTURAS"); !capturas.isEmpty())
                    docx::ConverterParaPdf(editor.Arquivo, capturas);
                // Plays a user who saves a change: the new text is in a file of its own, and
                // ArquivoGravado with Gravado tell the caller to store that one.
                if (!alterar.isEmpty()) {
                    editor.ArquivoGravado = pasta.filePath(QStringLiteral("gravado.docx"));
                    GravarModelo(editor.ArquivoGravado, {alterar});
                    editor.Gravado = true;
                }
                mostrado = visto;
            };
            // Cleared first so that an earlier run's result does not remain. It is read while the
            // window is still open, and from the entry page's button, so it tells nothing about an
            // exit inspection.
            focoModelo = false;
            QTest::mouseClick(p->BtnDocumento, Qt::LeftButton);
            focoModelo = t.AbaVistorias->TabSheet2->BtnModelos->hasFocus();
        });
        return mostrado;
    }

    // The settings row as the configuration screen leaves it.
    void salvarVistorias(const char *modo)
    {
        // The modes used are "S" to keep the document, "P" to ask and "N" not to keep it. The
        // dataset is reopened because an update by SQL does not reach rows already loaded.
        m.executar(QStringLiteral("UPDATE CONFIGURACOES SET CF_SALVARVISTORIAS = '%1'").arg(QLatin1String(modo)));
        m.dm.cds_configuracoes.close();
        m.dm.cds_configuracoes.open();
    }

    // What a run left in the user's working folder, subfolders included. The agency and user names
    // must be those of the fixture, or the list would be empty for the wrong reason.
    QStringList arquivosDeTrabalho() const
    {
        return QDir(PastaTrabalhoUsuario(QStringLiteral("Imobiliária Teste"), QStringLiteral("ana"), QStringLiteral("Vistoria/")))
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // Uses the data module of the base class, which is built before this member and destroyed
    // after it.
    TDMReport rel{m.dm};
    QTemporaryDir pasta;
    GravadorDialogos dialogos;
    // Fixes today's date, which the templates print as "03/06/2024" and "03 de Junho de 2024".
    RelogioTeste relogio{QDate(2024, 6, 3)};
    bool focoModelo = false;
};

} // namespace teste_documento_vistoria

using namespace teste_documento_vistoria;

// ---------------------------------------------------------------- placeholders

TEST_F(DocumentoVistoriaTeste, DadosDaLocacaoDoProprietarioDoLocatarioEDoImovel)
{
    // Property 12 brings together its latest rental 7, a married owner with full data and a single
    // tenant with no RG or CEP, so both the long and the short form of a person's text are seen.
    const QStringList texto = preencher(12, {
        QStringLiteral("#data# | @codigolocacao@ | @datafimlocacao@ | @valorlocacao@ | @indicecorrecao@"),
        QStringLiteral("@nomeproprietario@ | @estadocivilproprietario@ | @cpfproprietario@ | @cepproprietario@ | "
                       "@cidadeproprietario@ | @conjpropnome@ | @conjpropcpf@"),
        QStringLiteral("#dadosproprietario#"),
        QStringLiteral("@nomelocatario@ | @estadocivillocatario@ | @cidadelocatario@"),
        QStringLiteral("#dadoslocatario#"),
        QStringLiteral("@enderecoimovel@ | @bairroimovel@ | @cidadeimovel@/@estadoimovel@ | @tipoimovel@ | @subtipoimovel@ | "
                       "@descricaoimovel@"),
        QStringLiteral("@cidade@, @dataatual@"),
        QStringLiteral("#assinaturaproprietario#"),
        QStringLiteral("#assinaturalocatario#"),
    });
    // Codes are padded to four digits, the value is followed by its words, and CPF and CEP get
    // their punctuation: 12345678909 becomes 123.456.789-09. The owner's signature placeholder
    // grows into two blocks, with the spouse's after two empty paragraphs; the single tenant gets
    // one block.
    const QStringList esperado = {
        QStringLiteral("03/06/2024 | 0007 | 31 de Janeiro de 2026 | 1.500,00 (um mil e quinhentos reais) | IGP-M"),
        QStringLiteral("João da Silva | C | 123.456.789-09 | 13010-000 | Campinas | Marta da Silva | 987.654.321-00"),
        // The address is written although the agency leaves it out of other
        // documents; the spouse follows "e seu conjuge".
        QStringLiteral("João da Silva,  brasileiro,  C,  engenheiro, CPF 123.456.789-09, RG 111, e seu conjuge Marta da Silva,  "
                       "brasileira,  professora, CPF 987.654.321-00, RG 222, ambos residentes e domiciliados na Rua Um, 1, "
                       "em Campinas/SP"),
        QStringLiteral("MARIA DA SILVA SANTOS DE OLIVEIRA E SOUZA | S | Valinhos"),
        QStringLiteral("MARIA DA SILVA SANTOS DE OLIVEIRA E SOUZA,  brasileira,  S,  advogada, CPF 111.444.777-35, "
                       "residente e domiciliado(a) na Rua Dois, 2, em Valinhos/SP"),
        QStringLiteral("AV BRASIL 500 APTO 12 BLOCO B | Cambuí | Campinas/SP | APARTAMENTO | Apartamento padrão | "
                       "Sala e dois quartos"),
        QStringLiteral("Campinas, 03 de Junho de 2024"),
        Linha, QStringLiteral("Proprietário(a): João da Silva"), {}, {}, Linha,
        QStringLiteral("Conjuge Proprietário(a): Marta da Silva"),
        Linha, QStringLiteral("Locatário(a): MARIA DA SILVA SANTOS DE OLIVEIRA E SOUZA"),
    };
    // The lists are compared whole, so a paragraph too many or too few also fails.
    EXPECT_EQ(texto, esperado);
}

// Each guarantor's text brings the next one's placeholder; the signatures
// count spouses; the numbers nobody takes up to 10 are emptied.
TEST_F(DocumentoVistoriaTeste, FiadoresEncadeadosAssinaturasEVaziosAteDez)
{
    // The middle paragraph mixes numbers 1, 4, 5 and 10: a guarantor who is there, one present
    // only in the case of four, and numbers beyond the last guarantor.
    const QStringList modelo = {
        QStringLiteral("#dadosfiador#"),
        QStringLiteral("[@nomefiador1@|@cpffiador1@|@conjfianome1@] [@nomefiador4@] [@nomefiador5@|@conjfianome10@|@cepfiador5@]"),
        QStringLiteral("#assinaturafiador#"),
    };
    // No case has more than four guarantors, so the third pair of brackets is always emptied. The
    // blank before it belongs to the template.
    const QString vazio5 = QStringLiteral(" [||]");
    struct Caso
    {
        int imovel;
        QStringList esperado;
    };
    // Two countings must not be confused. Placeholders number the guarantors alone, signatures
    // number the spouses too: for property 14, Davi Reis is @nomefiador4@ but signs as "Fiador(a)
    // 5", because Ana Souza takes number 2. Representatives of a company are named in its text but
    // get no signature of their own.
    const Caso casos[] = {
        {12,
         {QStringLiteral("Pedro Souza,  brasileiro,  Casado,  comerciante, portador(a) do CPF nº 390.533.447-05, RG nº 778899, "
                         "e Ana Souza,  brasileira, portador(a) do CPF nº 529.982.247-25 e Rui Lima,  brasileiro,  Solteiro"),
          QStringLiteral("[Pedro Souza|39053344705|Ana Souza] []") + vazio5,
          Linha, QStringLiteral("Fiador(a) 1: Pedro Souza"), {}, {}, Linha, QStringLiteral("Fiador(a) 2: Ana Souza"), {}, {},
          Linha, QStringLiteral("Fiador(a) 3: Rui Lima")}},
        // A company and its two representatives, the second after " e ".
        {13,
         {QStringLiteral("Ômega Garantias Ltda, CNPJ 11.222.333/0001-81, representada por Carla Alves,  brasileira,  Casado(a), "
                         "CPF 123.456.789-09 e ,  Davi Alves,  brasileiro"),
          QStringLiteral("[Ômega Garantias Ltda|11222333000181|] []") + vazio5,
          Linha, QStringLiteral("Fiador(a) 1: Ômega Garantias Ltda")}},
        // Four guarantors: the fourth filled, 5 to 10 emptied.
        {14,
         {QStringLiteral("Pedro Souza,  brasileiro,  Casado,  comerciante, portador(a) do CPF nº 390.533.447-05, RG nº 778899, "
                         "e Ana Souza,  brasileira, portador(a) do CPF nº 529.982.247-25 e Rui Lima,  brasileiro,  Solteiro e "
                         "Caio Reis e Davi Reis"),
          QStringLiteral("[Pedro Souza|39053344705|Ana Souza] [Davi Reis]") + vazio5,
          Linha, QStringLiteral("Fiador(a) 1: Pedro Souza"), {}, {}, Linha, QStringLiteral("Fiador(a) 2: Ana Souza"), {}, {},
          Linha, QStringLiteral("Fiador(a) 3: Rui Lima"), {}, {}, Linha, QStringLiteral("Fiador(a) 4: Caio Reis"), {}, {},
          Linha, QStringLiteral("Fiador(a) 5: Davi Reis")}},
        // A company with nobody to sign for it does not drop the next guarantor.
        {15,
         {QStringLiteral("Beta Ltda, CNPJ 44.555.666/0001-72 e Caio Reis"),
          QStringLiteral("[Beta Ltda|44555666000172|] []") + vazio5,
          Linha, QStringLiteral("Fiador(a) 1: Beta Ltda"), {}, {}, Linha, QStringLiteral("Fiador(a) 2: Caio Reis")}},
        // Never rented: nothing of a guarantor stays raw.
        {16, {QString(), QStringLiteral("[||] [] [||]"), QString()}},
    };
    for (const Caso &c : casos) {
        // Names the property in a failure, since the cases share one comparison.
        SCOPED_TRACE(c.imovel);
        EXPECT_EQ(preencher(c.imovel, modelo), c.esperado);
    }
    // The help's block carries its own «#conjfia#»: with no person guarantor
    // to take it (a company, no rental) it goes empty too.
    for (int imovel : {13, 15, 16})
        EXPECT_EQ(preencher(imovel, {QStringLiteral("#dadosfiador#"), QStringLiteral("[#conjfia#]")}).value(1),
                  QStringLiteral("[]"))
            << imovel;
}

TEST_F(DocumentoVistoriaTeste, SemLocacaoOsDadosDaLocacaoEDoLocatarioFicamVazios)
{
    // The bars and brackets are fixed text, so "[|||]" proves that four placeholders were emptied
    // with nothing left raw. The owner comes from the property and not from the rental, and is
    // still filled in.
    EXPECT_EQ(preencher(16, {QStringLiteral("[@codigolocacao@|@valorlocacao@|@datafimlocacao@|@indicecorrecao@]"),
                             QStringLiteral("[@nomelocatario@|@cpflocatario@|#dadoslocatario#|#assinaturalocatario#]"),
                             QStringLiteral("@nomeproprietario@")}),
              (QStringList{QStringLiteral("[|||]"), QStringLiteral("[|||]"), QStringLiteral("João da Silva")}));
}

// ---------------------------------------------------------------- the document

// The entry and exit documents of property 12 by the pages' buttons: named
// after the property, its tenant and the inspection, stored under the date,
// shown in the editor (which asks to save) and stored again when changed.
TEST_F(DocumentoVistoriaTeste, DocumentoDeEntradaESaidaNomeadoGuardadoEMostrado)
{
    // The items' placeholder is alone in its paragraph here, while the exit template below has
    // text on both sides of it.
    guardarModelo(1, {QStringLiteral("Vistoria de entrada de @nomelocatario@"), QStringLiteral("#vistoria#"),
                      QStringLiteral("@cidade@, @dataatual@")});
    guardarModelo(2, {QStringLiteral("Saída: #vistoria# fim")});
    // The line break in the first item's text must become two paragraphs, and the blank item must
    // leave two empty ones, for its name and its description.
    vistoria("VISTORIA", "VI", 12, 1, "2024-02-01", {{"Sala", "Paredes boas\r\nPiso riscado"}, {"", ""}, {"Cozinha", "Boa"}});
    vistoria("VISTORIA", "VI", 12, 2, "2024-05-31", {{"Quarto", "Bom"}});
    // Same property and date as the second entry inspection: only the type of the stored document
    // keeps the two apart.
    vistoria("VISTORIASAIDA", "VS", 12, 1, "2024-05-31", {{"Sala", "Furo na parede"}});

    const auto entrada = gerar(12, VistoriaDeEntrada(), 1);
    ASSERT_TRUE(entrada);
    // The name carries the letter of the kind, the property in four digits and the address cut to
    // 20 characters, which turns "APTO 12 BLOCO B" into "APTO 1". In an entry document the
    // tenant's name is cut as well, here after "OLIVEIRA E".
    EXPECT_EQ(entrada->nome, QStringLiteral("VISTORIA E - 0012 - AV BRASIL 500 APTO 1 - MARIA DA SILVA SANTOS DE OLIVEIRA E.docx"));
    EXPECT_TRUE(entrada->perguntarGravar);
    // The empty paragraph after the first line and the one before the city are what remains of the
    // placeholder's own paragraph, before and after the items.
    const QStringList esperado = {
        QStringLiteral("Vistoria de entrada de MARIA DA SILVA SANTOS DE OLIVEIRA E SOUZA"), {},
        QStringLiteral("Sala"), QStringLiteral("Paredes boas"), QStringLiteral("Piso riscado"),
        // The blank first item of a fresh inspection.
        {}, {},
        QStringLiteral("Cozinha"), QStringLiteral("Boa"), {},
        QStringLiteral("Campinas, 03 de Junho de 2024"),
    };
    EXPECT_EQ(entrada->paragrafos, esperado);
    EXPECT_EQ(guardado("VISTORIA_ENTRADA", 12, 1022024), std::make_pair(entrada->nome, esperado));
    // The working copy is removed once the document is stored.
    EXPECT_TRUE(arquivosDeTrabalho().isEmpty()) << arquivosDeTrabalho().join(u',').toStdString();

    // The second inspection: " - Cod 2"; the editor's changes are stored.
    const auto segunda = gerar(12, VistoriaDeEntrada(), 2, QStringLiteral("alterado pelo usuário"));
    ASSERT_TRUE(segunda);
    EXPECT_EQ(segunda->nome, QStringLiteral("VISTORIA E - 0012 - AV BRASIL 500 APTO 1 - MARIA DA SILVA SANTOS DE OLIVEIRA E - Cod 2.docx"));
    // Under this date the editor's text has replaced the generated one, while the first
    // inspection's document, under another date, is untouched.
    EXPECT_EQ(guardado("VISTORIA_ENTRADA", 12, 31052024).second, QStringList{QStringLiteral("alterado pelo usuário")});
    EXPECT_EQ(guardado("VISTORIA_ENTRADA", 12, 1022024).second, esperado) << "the first one's stays";

    // The exit document keeps the tenant's whole name.
    const auto saida = gerar(12, VistoriaDeSaida(), 1);
    ASSERT_TRUE(saida);
    EXPECT_EQ(saida->nome, QStringLiteral("VISTORIA S - 0012 - AV BRASIL 500 APTO 1 - MARIA DA SILVA SANTOS DE OLIVEIRA E SOUZA.docx"));
    // Text around the placeholder is kept: "Saída: " stays before the items and " fim" becomes a
    // paragraph after them.
    EXPECT_EQ(saida->paragrafos, (QStringList{QStringLiteral("Saída: "), QStringLiteral("Sala"), QStringLiteral("Furo na parede"),
                                              QStringLiteral(" fim")}));
    EXPECT_EQ(guardado("VISTORIA_SAIDA", 12, 31052024).first, saida->nome);
    // Mode "S" with nothing stored yet for the date asks no question.
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    EXPECT_TRUE(arquivosDeTrabalho().isEmpty());
}

// The settings decide whether the document is kept under its own name: "P"
// asks, "N" does not keep it; a document already stored for the day is
// replaced, or reopened as it was when the user says No.
TEST_F(DocumentoVistoriaTeste, ModosDeGuardarEDocumentoJaGerado)
{
    // Property 16 was never rented, so the tenant's name is empty both in the text and in the
    // file's name.
    guardarModelo(1, {QStringLiteral("Entrada de @nomelocatario@: #vistoria#")});
    vistoria("VISTORIA", "VI", 16, 1, "2024-02-01", {{"Sala", "Boa"}});

    salvarVistorias("P");
    // Answers are queued before the run and used in the order of the questions.
    dialogos.responder(Dialogos::Nao);
    auto mostrado = gerar(16, VistoriaDeEntrada(), 1);
    ASSERT_TRUE(mostrado);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Deseja salvar esta vistoria?")});
    // Answering No does not stop the document: it is made, shown without asking to save, and
    // stored under the plain name "VISTORIA.docx" for that date.
    EXPECT_EQ(mostrado->nome, QStringLiteral("VISTORIA.docx"));
    EXPECT_FALSE(mostrado->perguntarGravar);
    EXPECT_EQ(guardado("VISTORIA_ENTRADA", 16, 1022024).first, QStringLiteral("VISTORIA.docx"));

    // Kept: never rented, so no tenant in the name; a document of the day
    // is there: Yes makes it again from the template.
    dialogos.limpar();
    // The first Yes keeps the document under its own name, the second allows replacing the one
    // stored by the run above.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Sim);
    mostrado = gerar(16, VistoriaDeEntrada(), 1);
    ASSERT_TRUE(mostrado);
    EXPECT_EQ(dialogos.textos(), (QStringList{QStringLiteral("Deseja salvar esta vistoria?"),
                                              QStringLiteral("Documento já gerado anteriormente. Deseja excluir e gera-lo novamente?")}));
    EXPECT_EQ(mostrado->nome, QStringLiteral("VISTORIA E - 0016 - RUA 16.docx"));
    EXPECT_EQ(mostrado->paragrafos, (QStringList{QStringLiteral("Entrada de : "), QStringLiteral("Sala"), QStringLiteral("Boa"), {}}));

    // No: the stored document comes back as it was and is stored again.
    arquivo_Incluir(banco(), 16, 1022024, QStringLiteral("VISTORIA_ENTRADA"), [&] {
        // Puts a text in the store that the template could not produce, so reopening and
        // generating again can be told apart. The lambda writes the file and gives its path to the
        // call.
        const QString antigo = pasta.filePath(QStringLiteral("VISTORIA E - 0016 - RUA 16.docx"));
        GravarModelo(antigo, {QStringLiteral("Vistoria revisada à mão")});
        return antigo;
    }());
    salvarVistorias("S");
    dialogos.limpar();
    // In mode "S" the only question left is about the document already stored, so this No means
    // keeping it.
    dialogos.responder(Dialogos::Nao);
    mostrado = gerar(16, VistoriaDeEntrada(), 1);
    ASSERT_TRUE(mostrado);
    EXPECT_EQ(mostrado->paragrafos, QStringList{QStringLiteral("Vistoria revisada à mão")});
    EXPECT_EQ(guardado("VISTORIA_ENTRADA", 16, 1022024).second, QStringList{QStringLiteral("Vistoria revisada à mão")});

    // "N": replaced without a question.
    salvarVistorias("N");
    dialogos.limpar();
    mostrado = gerar(16, VistoriaDeEntrada(), 1);
    ASSERT_TRUE(mostrado);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    // The document kept by hand is replaced by a newly generated one, and its name goes back to
    // the plain one: there is one document per type, property and date.
    EXPECT_EQ(guardado("VISTORIA_ENTRADA", 16, 1022024),
              std::make_pair(QStringLiteral("VISTORIA.docx"),
                             QStringList{QStringLiteral("Entrada de : "), QStringLiteral("Sala"), QStringLiteral("Boa"), {}}));
    EXPECT_TRUE(arquivosDeTrabalho().isEmpty());
}

// What stops a run, and what it leaves: no template (focus on "&Modelos"),
// an inspection without a date, a damaged template, a store that refuses
// the document; a template without "#vistoria#" still gets its data.
TEST_F(DocumentoVistoriaTeste, FalhasParamAntesDoEditorSemDeixarArquivos)
{
    vistoria("VISTORIA", "VI", 12, 1, "2024-02-01", {{"Sala", "Boa"}});
    // Without a date there is no number under which the document could be stored.
    vistoria("VISTORIA", "VI", 12, 2, nullptr, {{"Quarto", "Bom"}});
    // Messages are accepted as they come, so the test only has to look at what was recorded.
    dialogos.aceitarTodos();

    // No template has been stored yet. An empty result means that the editor was not reached.
    EXPECT_FALSE(gerar(12, VistoriaDeEntrada(), 1));
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Não será possivel gerar o documento. Arquivo \"modelo\" não encontrado."
                                                            "\r\rVerifique o modelo nas configurações do sistema.")});
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Gerar Vistoria)"));
    EXPECT_TRUE(focoModelo);

    dialogos.limpar();
    guardarModelo(1, {QStringLiteral("Sem itens, locatário @nomelocatario@")});
    // The template exists by now, so the missing date is the only thing left to stop the run.
    EXPECT_FALSE(gerar(12, VistoriaDeEntrada(), 2));
    EXPECT_EQ(dialogos.textos(),
              QStringList{QStringLiteral("A vistoria 2 não tem data: informe a data da vistoria para gerar o documento.")});

    const auto semItens = gerar(12, VistoriaDeEntrada(), 1);
    ASSERT_TRUE(semItens);
    // Without the items' placeholder the run still goes on: the other data is filled in and the
    // items are left out.
    EXPECT_EQ(semItens->paragrafos, QStringList{QStringLiteral("Sem itens, locatário MARIA DA SILVA SANTOS DE OLIVEIRA E SOUZA")});

    // A template that is no Word document: the engine's message, nothing stored.
    arquivo_Apagar(banco(), 12, 1022024, QStringLiteral("VISTORIA_ENTRADA"));
    // Has the extension of a Word document but plain text inside, so it can be stored as a
    // template and fails only when opened.
    const QString danificado = pasta.filePath(QStringLiteral("danificado.docx"));
    {
        QFile f(danificado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é um documento");
    }
    ASSERT_TRUE(arquivo_Incluir(banco(), 1, 1, QStringLiteral("MODELO_VISTORIA"), danificado));
    // Emptied before each run, so that the count of one below speaks of this run alone.
    dialogos.limpar();
    EXPECT_FALSE(gerar(12, VistoriaDeEntrada(), 1));
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.textos().constFirst().contains(QStringLiteral("danificado"))) << dialogos.textos().join(u'|').toStdString();
    // The document stored by the earlier good run was deleted before this one, so an empty name
    // proves that the failed run stored nothing.
    EXPECT_TRUE(guardado("VISTORIA_ENTRADA", 12, 1022024).first.isEmpty());

    // A store that refuses the document: the user is told why, no editor.
    guardarModelo(1, {QStringLiteral("#vistoria#")});
    // The trigger touches only rows of type VISTORIA_ENTRADA, so the template can still be read
    // and the run gets as far as storing the document. It is created after the template was put
    // back.
    ASSERT_TRUE(armazem::Executar(banco(), {}, [](QSqlDatabase &db) {
        SqlQuery::executarDireto(db, QStringLiteral("CREATE TRIGGER RECUSA_VISTORIA FOR ARQUIVOS BEFORE INSERT OR UPDATE AS "
                                                    "BEGIN IF (NEW.AR_TIPO = 'VISTORIA_ENTRADA') THEN NEW.AR_CODIGO = NULL; END"));
    })) << armazem::UltimoErro().toStdString();
    dialogos.limpar();
    EXPECT_FALSE(gerar(12, VistoriaDeEntrada(), 1));
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    // Only the beginning is compared, because the reason given by the database follows it.
    EXPECT_TRUE(dialogos.textos().constFirst().startsWith(QStringLiteral("Não foi possível guardar a vistoria no banco de documentos.")));
    EXPECT_TRUE(guardado("VISTORIA_ENTRADA", 12, 1022024).first.isEmpty());
    // Checked once at the end, so it covers the failed runs as well as the one that reached the
    // editor.
    EXPECT_TRUE(arquivosDeTrabalho().isEmpty()) << arquivosDeTrabalho().join(u',').toStdString();
}
