/*
 * Shows archived clients in a list and a record, with tabs for their properties and sent e-mails,
 * and restores or deletes them for good. The base window gets the archive chain and the key field;
 * the constructor builds the record over the same data source, so moving in the list refreshes the
 * record through the source's signals. The two extra lists have chains of their own, filtered by
 * client. Restoring and deleting run SQL directly on CLIENTES for the current key.
 */
#include "clients/UArq_Clientes.h"

#include "clients/AnexosCliente.h"
#include "clients/ControleClientes.h"
#include "clients/ControlesCliente.h"
#include "clients/FichaCliente.h"
#include "clients/UCad_ClienteRepresentantes.h"
#include "common/data/UDM.h"
#include "common/library/FuncoesSql.h"
#include "platform/data/DataSource.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"

#include <QFrame>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Serves both as the key field given to the base window and as the parameter name bound in the
// restore and delete statements, so it must match the :CL_CODIGO written in them.
const QString CodigoCliente = QStringLiteral("CL_CODIGO");

// The list's columns, in order, with the titles of those the chain leaves
// under their column names.
const std::pair<const char *, const char *> ColunasLista[] = {
    {"CL_CODIGO", nullptr},          {"CL_NOME", nullptr},           {"CL_ATIVO", nullptr},
    {"CL_LOCATARIO", nullptr},       {"CL_FIADOR", nullptr},         {"CL_INTERESSADO", nullptr},
    {"CL_PROPIETARIO", nullptr},     {"CL_COMPRADOR", nullptr},      {"CL_ENDERECORES", "Endereço"},
    {"CL_BAIRRORES", "Bairro"},      {"CI_NOME", nullptr},           {"CL_CEPRES", "CEP"},
    {"CL_ENDERECOCOM", "Endereço Comercial"}, {"CL_BAIRROCOM", "Bairro Comercial"}, {"CI_NOME_1", nullptr},
    {"CL_CEPCOM", "CEP Comercial"},  {"CL_FONERES", nullptr},        {"CL_FONECOM", nullptr},
    {"CL_CELULAR", nullptr},         {"CL_FAX", "Fax"},              {"CL_CPF", nullptr},
    {"CL_CNPJ", nullptr},            {"CL_RG", "RG"},                {"CL_NASCIMENTO", nullptr},
    {"CL_PROFISSAO", "Profissão"},   {"CL_ESTADOCIVIL", "Estado Civil"}, {"CL_CONJUGE", "Cônjuge"},
    {"CL_PAI", "Pai"},               {"CL_MAE", "Mãe"},              {"CL_ENVIOCORR", "Correspondência"},
    {"CL_EMAIL", nullptr},           {"BN_DESCRICAO", nullptr},      {"CL_AGENCIA", "Agência"},
    {"CL_CONTA", "Conta"},           {"CL_TIPOPGTO", "Pagamento"},   {"CL_COMISSAOLOCACAO", nullptr},
    {"CL_COMISSAOVENDA", nullptr},   {"CO_NOME", nullptr},           {"CL_CPFCONJ", "CPF Cônjuge"},
    {"CL_RGCONJ", "RG Cônjuge"},
};

} // namespace

// The order of the steps matters: the record is built first, then the bank boxes are added to it,
// then its look-ups are locked, and the signals are connected once the controls they touch exist.
// The two chains created here select by :PCLIENTE, the parameter name passed later to their tabs.
TFrm_Arq_Clientes::TFrm_Arq_Clientes(TDM &dm, QWidget *owner)
    : TFrm_Arq_Pai(owner, CreateDataSet(dm.cds_arqclientes.dst()), dm.cds_arqclientes, QStringLiteral("Frm_Arq_Clientes"),
                   CodigoCliente, QStringLiteral("US_OPARQMORTO"))
    , cds_imoveiscliente(new Cadeia(this, QStringLiteral("cds_imoveiscliente"), QStringLiteral("IMOVEIS"),
                         QStringLiteral("select IM.*, CL.CL_CODIGO, CL.CL_NOME, BA.BA_CODIGO, BA.BA_NOME, BA.BA_CIDADE, "
                                        "CO.CO_CODIGO, CO.CO_NOME, CI.CI_CODIGO, CI.CI_NOME from IMOVEIS IM "
                                        "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                        "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
                                        "left outer join CORRETOR CO on CO.CO_CODIGO = IM.IM_AGENCIADOR "
                                        "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE "
                                        "where IM.IM_PROPIETARIO = :PCLIENTE")))
    , cds_emailscliente(new Cadeia(this, QStringLiteral("cds_emailscliente"), QStringLiteral("CLIEMAIL"),
                                   QStringLiteral("select * from CLIEMAIL where CE_CLIENTE = :PCLIENTE order by CE_DATA")))
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("CLIENTES - Arquivo Morto"));
    LblTitulo->setText(QStringLiteral("Cadastro de Clientes - Arquivo Morto"));
    DBGridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The record in the registry's layout: its fields change as the user's
    // right allows, the registry's look-ups and buttons stay out.
    auto *rolagem = new QScrollArea(TSCadastro);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    (new QVBoxLayout(TSCadastro))->addWidget(rolagem);
    // The null source leaves the group of other phones out. The representatives come from the data
    // module's cds_cliresp, which is opened further down when their tab comes up.
    Ficha = new FichaCliente(rolagem, DtSrc, nullptr, new ds::DataSource(&dm.cds_cliresp, this));
    Ficha->PageControl2->setTabText(Ficha->PageControl2->indexOf(Ficha->TSConjuge), QStringLiteral("Conjuge/Filiação"));
    // The registry keeps the bank on its payout tab; the archive shows it
    // with the complementary data.
    auto *banco = new QHBoxLayout;
    banco->addWidget(EditLigado(Ficha->TSComplementares, "EdtBanco", DtSrc, "CL_BANCO"));
    EdtBancoNome = new QLineEdit(Ficha->TSComplementares);
    EdtBancoNome->setObjectName(QStringLiteral("EdtBancoNome"));
    banco->addWidget(EdtBancoNome, 1);
    if (auto *grade = qobject_cast<QGridLayout *>(Ficha->TSComplementares->layout())) {
        // Rows count from 0, so rowCount() is the first row below the existing ones. The label
        // takes column 0 and the boxes span the rest: 3 columns in a grid of 4, and never fewer
        // than 1, since a span of 0 would be invalid.
        const int linha = grade->rowCount();
        grade->addWidget(new QLabel(QStringLiteral("Banco"), Ficha->TSComplementares), linha, 0);
        grade->addLayout(banco, linha, 1, 1, std::max(1, grade->columnCount() - 1));
    }
    // Kept after the bank boxes, so they are already part of the record when it is locked; nothing
    // else here makes EdtBancoNome read-only.
    Ficha->SoCamposDoRegistro();
    rolagem->setWidget(Ficha);
    // EdtBancoNome isn't bound to the data source, so the joined bank name is copied into it by
    // hand. Without a current row it is blanked, which keeps the previous client's bank from
    // staying on screen.
    const auto mostrar = [this] {
        Ficha->MostrarDados();
        const ds::DataSet &d = *DtSrc->dataSet();
        EdtBancoNome->setText(d.isActive() && !d.isEmpty() ? d.field(QStringLiteral("BN_DESCRICAO")).asString() : QString());
    };
    // Ficha is the context object of these connections, so Qt drops them when the record is
    // destroyed and the lambda can't run on deleted boxes.
    connect(DtSrc, &ds::DataSource::dataChanged, Ficha, mostrar);
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(DtSrc, sinal, Ficha, mostrar);
    // The representatives are read when their tab is selected, not for each client passed in the
    // list. A null key means there is no current client, and nothing is opened.
    connect(Ficha->PageControl2, &QTabWidget::currentChanged, this, [this] {
        const QVariant cliente = chaveAtual();
        if (Ficha->PageControl2->currentWidget() == Ficha->TSResponsaveis && !cliente.isNull())
            Seguro([this, cliente] { AbrirRepresentantes(m_dm, cliente); })();
    });
    // These chains belong to the window and not to the data module, so they need its connection
    // before the tabs below can open them.
    for (Cadeia *lista : {cds_imoveiscliente, cds_emailscliente})
        lista->dst().setDatabase(dm.SQLConnect());
    TSImoveis = AdicionarAbaLista(QStringLiteral("Imóveis do Cliente"), *cds_imoveiscliente, QStringLiteral("PCLIENTE"),
                                  {"IM_CODIGO", "IM_TIPO", "IM_ENDERECO", "IM_REFERENCIA", "IM_BAIRRO", "IM_QUANTQUARTOS"});
    TSEmails = AdicionarAbaLista(QStringLiteral("E-Mail Enviados"), *cds_emailscliente, QStringLiteral("PCLIENTE"),
                                 {"CE_DATA", "CE_TIPO", "CE_REFERENCIA", "CE_EMAIL"});
    // Lays the list out again from ColunasLista. Titles go onto the chain's fields before the
    // columns are chosen; a null title, or a column the chain lacks, leaves the label alone.
    // CL_NOME is then searched for among the columns actually shown, because its position in the
    // grid decides which one gets the width.
    const auto colunas = [this] {
        QStringList nomes;
        for (const auto &[coluna, titulo] : ColunasLista) {
            nomes << QString::fromLatin1(coluna);
            if (ds::Field *f = titulo ? m_dm.cds_arqclientes.findField(nomes.last()) : nullptr)
                f->setDisplayLabel(QString::fromUtf8(titulo));
        }
        MostrarSoColunas(nomes);
        for (int i = 0; DBGridLista->fieldAt(i); ++i)
            if (DBGridLista->fieldAt(i)->name() == QLatin1String("CL_NOME"))
                DBGridLista->setColumnWidth(i, 260);
    };
    // Run after each model reset, so that the choice of columns, the titles and the width are
    // applied again. It isn't called directly here, so it first takes effect at the next reset.
    connect(DBGridLista->modelo(), &QAbstractItemModel::modelReset, this, colunas);
}

TFrm_Arq_Clientes::~TFrm_Arq_Clientes() = default;

QList<PesquisaRapida> TFrm_Arq_Clientes::Pesquisas(const QString &texto) const
{
    return PesquisasCliente(texto);
}

bool TFrm_Arq_Clientes::Restaurar()
{
    // An archived client is still a row of CLIENTES, so clearing the mark is enough to bring him
    // back; no data is copied. The result is that of the statement.
    return ExecutaSQL(QStringLiteral("update CLIENTES set CL_EXCLUIDO = 'N' where CL_CODIGO = :CL_CODIGO"),
                      {{CodigoCliente, chaveAtual()}});
}

QString TFrm_Arq_Clientes::MensagemRestaurado() const
{
    return QStringLiteral("Cliente restaurado com sucesso.");
}

// The client's attached files go with him: a new client given the code
// later would find them.
bool TFrm_Arq_Clientes::ExcluirDefinitivamente()
{
    // The key is read before the delete and kept, because the files are looked up by the same code
    // after the row is gone.
    const QVariant codigo = chaveAtual();
    // The row goes first: if the database refuses the delete, the method stops here and the client
    // keeps his attachments.
    if (!ExecutaSQL(QStringLiteral("DELETE FROM CLIENTES WHERE CL_CODIGO = :CL_CODIGO"), {{CodigoCliente, codigo}}))
        return false;
    // A failure to remove the files is reported with the store's last error but doesn't change the
    // result. The client is already deleted by then, so the method still returns true.
    if (!arquivos_Apagar(m_dm.Servidor + u':' + m_dm.CaminhoArquivos, codigo.toInt(), AnexosCliente::Tipo))
        Dialogos::MessageDlg(QStringLiteral("O cliente foi excluído, mas não foi possível excluir os seus anexos: ") + armazem::UltimoErro(),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    return true;
}
